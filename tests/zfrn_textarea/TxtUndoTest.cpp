// The undo stack: which edits merge into one record, the redo history a new edit drops,
// growth of the record array, clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zfrn/elements/textarea/TxtUndo.h"

namespace {

// The arguments of one Add() call. A replaced value of 0 means a plain insertion or deletion;
// otherwise it is the character that was overwritten.
struct Edit {
  int kind;
  int64_t pos;
  const zchar* text;
  zchar replaced;
};

// A copy of a stored record that owns its strings, so results and expectations compare by value.
struct Rec {
  int kind;
  int64_t pos;
  std::u16string text;
  std::u16string replaced;
  int overwrite;
};

// Reads the records below Pos, those that can be undone; anything kept for redo lies at Pos or
// above and is left out.
std::vector<Rec> Records(const TxtUndo& u) {
  std::vector<Rec> out;
  for (int i = 0; i < u.Pos; ++i) {
    const TxtUndoRec* r = u.Entry(i);
    out.push_back({r->Kind, r->Pos, r->Text, r->Replaced, r->Overwrite});
  }
  return out;
}

// An insertion merges if it is one character, starts where the record ends and agrees with it on
// overwriting. After "xy" at 2, the "z" at 4 fits by position (2 + 2 = 4) but replaces nothing, so
// it starts a new record.
TEST(TxtUndo, MergesOnlyTypingThatContinuesTheRecord) {
  constexpr int I = TxtUndo::kInsert, D = TxtUndo::kDelete;
  struct Case {
    std::vector<Edit> edits;
    std::vector<Rec> want;
    const char* note;
  } cases[] = {
      {{{I, 0, u"a", 0}, {I, 1, u"b", 0}, {I, 2, u"c", 0}, {I, 3, u"d", 0}},
       {{I, 0, u"abcd", u"", 0}},
       "four characters typed in a row make one record"},
      {{{I, 0, u"a", 0}, {I, 1, u"b", 0}, {I, 5, u"c", 0}},
       {{I, 0, u"ab", u"", 0}, {I, 5, u"c", u"", 0}},
       "typing elsewhere starts a record"},
      {{{I, 2, u"x", u'c'}, {I, 3, u"y", u'd'}, {I, 4, u"z", 0}},
       {{I, 2, u"xy", u"cd", 1}, {I, 4, u"z", u"", 0}},
       "overwriting keeps what it replaced in order; past the end a plain record starts"},
      {{{I, 0, u"ab", 0}, {I, 2, u"c", 0}},
       {{I, 0, u"abc", u"", 0}},
       "a character typed right after a paste joins it"},
      {{{I, 0, u"a", 0}, {I, 1, u"bc", 0}},
       {{I, 0, u"a", u"", 0}, {I, 1, u"bc", u"", 0}},
       "a paste of two characters never merges"},
      {{{D, 5, u"x", 0}, {D, 5, u"y", 0}, {D, 6, u"z", 0}, {D, 4, u"w", 0}},
       {{D, 5, u"x", u"", 0}, {D, 5, u"y", u"", 0}, {D, 6, u"z", u"", 0}, {D, 4, u"w", u"", 0}},
       "deletions never merge, not even where the positions line up"},
      {{{I, 0, u"a", 0}, {D, 1, u"b", 0}}, {{I, 0, u"a", u"", 0}, {D, 1, u"b", u"", 0}},
       "kinds do not mix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    TxtUndo u;
    // A count of 0 takes the whole string, as the expected texts show.
    for (const Edit& e : c.edits) u.Add(e.kind, e.pos, e.text, 0, e.replaced);
    const std::vector<Rec> got = Records(u);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.want[i].kind);
      EXPECT_EQ(got[i].pos, c.want[i].pos);
      EXPECT_EQ(got[i].text, c.want[i].text);
      EXPECT_EQ(got[i].replaced, c.want[i].replaced);
      EXPECT_EQ(got[i].overwrite, c.want[i].overwrite);
    }
  }
}

// With a nonzero count, 2 here, only that many characters are stored.
TEST(TxtUndo, CountTakesThePrefixOfTheText) {
  TxtUndo u;
  u.Add(TxtUndo::kInsert, 3, u"abcdef", 2, 0);
  ASSERT_NE(u.Below(), nullptr);
  EXPECT_EQ(u.Below()->Text, u"ab");
}

TEST(TxtUndo, NewEditAfterUndoDropsTheRedoHistory) {
  TxtUndo u;
  u.Add(TxtUndo::kInsert, 0, u"ab", 0, 0);
  // The positions 9 and 20 are far from the end of the record before, so three separate records
  // result.
  u.Add(TxtUndo::kInsert, 9, u"cd", 0, 0);
  u.Add(TxtUndo::kInsert, 20, u"ef", 0, 0);
  // Undoing is shown here by lowering Pos alone: from 3 to 1, which leaves two records to redo.
  // The new edit takes the place at index 1 and makes Pos 2.
  u.Pos -= 2;  // two undos
  ASSERT_NE(u.At(), nullptr);
  u.Add(TxtUndo::kDelete, 1, u"b", 0, 0);
  EXPECT_EQ(u.Pos, 2);
  EXPECT_EQ(u.At(), nullptr) << "nothing left to redo";
  EXPECT_EQ(u.Below()->Text, u"b");
}

TEST(TxtUndo, GrowsByAHundredEntriesAndClearKeepsThem) {
  TxtUndo u;
  EXPECT_EQ(u.Capacity(), 0);
  u.Clear();
  EXPECT_EQ(u.Pos, 0) << "clearing an empty stack does nothing";
  // Deletions never merge, so every call adds a record and the count equals the number of calls.
  for (int i = 0; i < 100; ++i) u.Add(TxtUndo::kDelete, i, u"x", 0, 0);
  EXPECT_EQ(u.Capacity(), 100);
  u.Add(TxtUndo::kDelete, 100, u"x", 0, 0);
  EXPECT_EQ(u.Capacity(), 200) << "the 101st record";
  EXPECT_EQ(u.Pos, 101);
  // Clearing resets the position but keeps the array, so At() and Below() must both give null
  // although 200 entries remain allocated.
  u.Clear();
  EXPECT_EQ(u.Pos, 0);
  EXPECT_EQ(u.Capacity(), 200);
  EXPECT_EQ(u.At(), nullptr);
  EXPECT_EQ(u.Below(), nullptr);
}

}  // namespace
