// ItemTexts: a long sorted item list for list and combo searches, as texts and as the rows
// a host hands a list control.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"

// count texts: "Item 00000" up, and "Zebra" last.
inline std::vector<std::u16string> ItemTexts(int count) {
  std::vector<std::u16string> v;
  char buf[24];
  for (int i = 0; i < count - 1; ++i) {
    snprintf(buf, sizeof buf, "Item %05d", i);
    v.push_back(FromUtf8(buf));
  }
  v.push_back(u"Zebra");
  return v;
}

// The texts as the host hands them over: rows "r<i>" with the text in "c0".
inline XmlPtr ItemRows(const std::vector<std::u16string>& texts) {
  XmlPtr rows(LinkedXml().NvoElm());
  for (size_t i = 0; i < texts.size(); ++i) {
    std::u16string name(1, u'r');
    name += FromUtf8(std::to_string(i));
    rows->AddChild(name.c_str(), nullptr)->SetAttVal(u"c0", texts[i].c_str());
  }
  return rows;
}
