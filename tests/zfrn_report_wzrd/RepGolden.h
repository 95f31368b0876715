// Golden lines of the report writers: each line as its tabs and its text, compared one by
// one so that a failure names the line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zfrn_table/TableFixture.h"

struct RepLine {
  int tabs;
  std::u16string text;
};

inline void ExpectLines(const std::u16string& text, const std::vector<RepLine>& golden) {
  const std::vector<std::u16string> got = Lines(text);
  ASSERT_EQ(got.size(), golden.size()) << ToUtf8(text);
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(ToUtf8(got[i]), ToUtf8(std::u16string(static_cast<size_t>(golden[i].tabs), u'\t') + golden[i].text))
        << "line " << i + 1;
}

// A column entry of a definition from its fields ("<col>a</col><data>A</data>" ...).
inline std::u16string RepC(const std::u16string& fields) { return u"<c>" + fields + u"</c>"; }
