// Wizard tests: definitions written as short XML texts, the wizards run with the platform
// double's measurer and the linked XML library, and the checks every generated page must
// pass (well-formed for xmllint, valid for the built-in page schema).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/FrnRestore.h"
#include "support/TempDir.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

// The element of an XML text's top-level element (owned by the holder).
inline XmlPtr XmlOf(const std::u16string& xml) {
  XmlPtr holder(LinkedXml().NvoElm());
  ParseTxtExml(xml.c_str(), holder.get());
  return holder;
}

// The wizard argument list: the kind, then each argument's top-level element.
inline XmlPtr WzrdArgs(const std::u16string& kind, const std::u16string& arg1 = u"") {
  XmlPtr args(LinkedXml().NvoElm());
  args->AddChild(u"r0", kind.c_str());
  if (!arg1.empty()) {
    XmlPtr a = XmlOf(arg1);
    if (EXml* top = a->GetChildAt(0)) args->AddChildCopy(top, 0);
  }
  return args;
}

// A tree in one line: name, "=" value, [attribute=value] ..., {children joined by ","}.
inline std::u16string Compact(EXml* e) {
  if (!e) return u"(null)";
  std::u16string s = e->GetName();
  if (*e->GetVal()) s += u"=" + std::u16string(e->GetVal());
  for (size_t i = 0; i < e->GetAttCount(); ++i)
    s += u"[" + std::u16string(e->GetAttName(i)) + u"=" + e->GetAttValAt(i) + u"]";
  if (size_t n = e->GetChildCount(nullptr)) {
    s += u"{";
    for (size_t i = 0; i < n; ++i) s += (i ? u"," : u"") + Compact(e->GetChildAt(i));
    s += u"}";
  }
  return s;
}

// The lines of a generated text (CR alone ends a line).
inline std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> out;
  size_t at = 0;
  for (size_t cr; (cr = text.find(u'\r', at)) != std::u16string::npos; at = cr + 1) out.push_back(text.substr(at, cr - at));
  if (at < text.size()) out.push_back(text.substr(at));
  return out;
}

// Empty when xmllint reads the text (written UTF-16LE with a byte-order mark) as
// well-formed; else its complaint.
inline std::string XmlLint(const std::u16string& text) {
  TempDir dir;
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) bytes += static_cast<char>(c & 0xFF), bytes += static_cast<char>(c >> 8);
  dir.Write("page.zpl", bytes);
  std::string out;
  if (FILE* f = popen(("xmllint --noout " + dir.Sys("page.zpl") + " 2>&1").c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    if (pclose(f) != 0 && out.empty()) out = "xmllint failed";
  }
  return out;
}

// 1 when the page parses and validates against the built-in page schema.
inline int PageValid(const std::u16string& text) {
  XmlDct doc;
  if (!doc.Parse(text.c_str(), 1)) return 0;
  return XmlDct::Validate(&doc);
}

class WzrdTest : public ::testing::Test {
  // The linked XML library's own platform double is made before this test's, so that the
  // test's double is the current one that the measuring slots record into.
  XmlTbl& linked_ = LinkedXml();

protected:
  void SetUp() override {
    saved_ = Frn();
    Frn().api = api.Tbl();
    Frn().xml = &LinkedXml();
  }
  void TearDown() override { RestoreFrn(saved_); }

  ApiTblDouble api;

private:
  FrnCtx saved_;
};
