// Trees made through the XML tree library linked into a test program (zxml_core): its
// factory table, filled once with the in-memory connection table and a platform double
// that lives as long as the program, and an owning pointer that deletes through it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "support/ApiTblDouble.h"
#include "support/CncPipe.h"
#include "xml/XmlTbl.h"

inline ApiTblDouble& LinkedApi() {
  static ApiTblDouble api;
  return api;
}

inline XmlTbl& LinkedXml() {
  static XmlTbl tbl = [] {
    XmlTbl t{};
    OpenXmlH(&t, CncPipe::Tbl(), LinkedApi().Tbl());
    return t;
  }();
  return tbl;
}

struct XmlDel {
  void operator()(EXml* e) const { LinkedXml().DelElm(e); }
};
using XmlPtr = std::unique_ptr<EXml, XmlDel>;

// Fills an empty element from a short XML text of one root: elements, quoted attributes,
// text, and the five predefined entities; no comments, declarations or CDATA. The root's
// name, attributes, text and children go into the element. False on a malformed text.
inline bool ParseInto(EXml* into, std::u16string_view xml) {
  size_t p = 0;
  auto ws = [&] {
    while (p < xml.size() && (xml[p] == u' ' || xml[p] == u'\n' || xml[p] == u'\t' || xml[p] == u'\r')) ++p;
  };
  auto name = [&] {
    const size_t b = p;
    while (p < xml.size() && xml[p] != u' ' && xml[p] != u'>' && xml[p] != u'/' && xml[p] != u'=' &&
           xml[p] != u'\n' && xml[p] != u'\t')
      ++p;
    return std::u16string(xml.substr(b, p - b));
  };
  auto text = [&](zchar stop) {
    std::u16string out;
    while (p < xml.size() && xml[p] != stop && !(stop == u'<' && xml[p] == u'<')) {
      if (xml[p] == u'&') {
        const size_t semi = xml.find(u';', p);
        if (semi == std::u16string_view::npos) return out;
        const std::u16string_view ent = xml.substr(p + 1, semi - p - 1);
        out += ent == u"lt" ? u'<' : ent == u"gt" ? u'>' : ent == u"quot" ? u'"' : ent == u"apos" ? u'\'' : u'&';
        p = semi + 1;
      } else {
        out += xml[p++];
      }
    }
    return out;
  };
  // element -> "<" name (name "=" quoted)* ("/>" | ">" (text | element)* "</" name ">")
  // The root is the element itself; a child is added under its name, so that the
  // parent's name index knows it.
  auto element = [&](auto& self, EXml* parent, int depth) -> bool {
    if (depth > 64 || p >= xml.size() || xml[p] != u'<') return false;
    ++p;
    const std::u16string tag = name();
    EXml* e = depth == 0 ? parent : parent->AddChild(tag.c_str(), nullptr);
    if (!e) return false;
    if (depth == 0) e->SetName(tag.c_str());
    for (;;) {
      ws();
      if (p >= xml.size()) return false;
      if (xml[p] == u'/') {
        p += 2;
        return p <= xml.size() && xml[p - 1] == u'>';
      }
      if (xml[p] == u'>') break;
      const std::u16string att = name();
      ws();
      if (p + 1 >= xml.size() || xml[p] != u'=') return false;
      ++p;
      ws();
      const zchar q = xml[p++];
      if (q != u'\'' && q != u'"') return false;
      const std::u16string val = text(q);
      ++p;
      e->SetAttVal(att.c_str(), val.c_str());
    }
    ++p;
    std::u16string body;
    for (;;) {
      body += text(u'<');
      if (p + 1 >= xml.size()) return false;
      if (xml[p + 1] == u'/') {
        p += 2;
        name();
        ws();
        if (p >= xml.size() || xml[p] != u'>') return false;
        ++p;
        break;
      }
      if (!self(self, e, depth + 1)) return false;
    }
    if (body.find_first_not_of(u" \n\t\r") != std::u16string::npos) e->SetVal(body.c_str());
    return true;
  };
  ws();
  return into && element(element, into, 0);
}
