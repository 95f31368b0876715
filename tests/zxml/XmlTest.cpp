// Helpers for the XML tree tests.
#include "zxml/XmlTest.h"

#include "shared/ztext.h"

namespace {

// An unset text shows as "~", which keeps null apart from an empty string in the expected lines.
std::string Show(const zchar* s) { return s ? ToUtf8(s) : std::string("~"); }

}  // namespace

// A null argument skips its setter, so the name or value stays unset instead of becoming empty.
Elm NewElm(const char16_t* name, const char16_t* val) {
  Elm e(Xml().NvoElm());
  if (name) e->SetName(name);
  if (val) e->SetVal(val);
  return e;
}

std::string Atts(EXml* e) {
  std::string s;
  for (size_t i = 0; i < e->GetAttCount(); ++i) {
    AXml* a = e->GetAttAt(i);
    if (i) s += ' ';
    s += Show(a->GetNameOrNull()) + "=" + Show(a->GetValOrNull());
  }
  return s;
}

std::string Kids(EXml* e) {
  std::string s;
  for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) {
    EXml* k = e->GetChildAt(i);
    if (i) s += ' ';
    s += Show(k->GetNameOrNull());
    // Tests for null, not for emptiness, so a child c with an empty value gives "c=" and one
    // without a value gives "c".
    if (k->GetValOrNull()) s += "=" + ToUtf8(k->GetValOrNull());
  }
  return s;
}

std::string Tree(EXml* e) {
  std::string s = Show(e->GetNameOrNull());
  if (e->GetValOrNull()) s += "=" + ToUtf8(e->GetValOrNull());
  if (e->GetAttCount()) s += "[" + Atts(e) + "]";
  if (size_t n = e->GetChildCount(nullptr)) {
    s += "{";
    // Each child is written by the same function, so nesting shows as nested braces: r with
    // attribute a=1 and children b and c=2 gives "r[a=1]{b c=2}".
    for (size_t i = 0; i < n; ++i) s += (i ? " " : "") + Tree(e->GetChildAt(i));
    s += "}";
  }
  return s;
}

void AddKids(EXml* e, std::initializer_list<const char16_t*> names) {
  for (const char16_t* n : names) e->AddChild(n, nullptr);
}
