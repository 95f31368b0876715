// Helpers of the document-model tests: parse a literal, write it back, show a tree.
#pragma once

#include <memory>
#include <string>

#include "support/TestText.h"
#include "zfrn/xml/XmlDct.h"

struct Parsed {
  std::unique_ptr<XmlDct> doc = std::make_unique<XmlDct>();
  int ok = 0;
};

inline Parsed ParseXml(const std::u16string& text, int decode = 1) {
  Parsed p;
  p.ok = p.doc->Parse(text.c_str(), decode);
  return p;
}

inline std::u16string WriteXml(XmlDct& doc) { return U16(doc.WriteTxt()); }

// A one-line picture of a tree: name, attributes (name=value), then children in brackets;
// text nodes as "text". Two trees with the same picture hold the same data.
inline void Picture(const Elm* e, std::u16string& out) {
  if (e->GetName()) out += e->GetName();
  for (size_t i = 0; i < e->GetAttCnt(); ++i) {
    out += u" ";
    out += U16(e->GetAtt(i)->GetName());
    out += u"=";
    out += U16(e->GetAtt(i)->GetStr(kSlotText));
  }
  if (e->GetStr(kSlotText)) {
    out += u"\"";
    out += e->GetStr(kSlotText);
    out += u"\"";
  }
  if (e->GetChildCnt()) {
    out += u"[";
    for (size_t i = 0; i < e->GetChildCnt(); ++i) {
      if (i) out += u",";
      Picture(e->GetChild(i), out);
    }
    out += u"]";
  }
}

inline std::u16string Picture(const Elm* e) {
  std::u16string out;
  Picture(e, out);
  return out;
}
