// Documents and XML-library trees: conversions both ways, and the script check.
#include <string>
#include <string_view>
#include <unordered_map>

#include "scr/MnjScr.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/xml/XmlDct.h"

namespace {

GetMnjScrFn g_getMnjScr = nullptr;

constexpr zchar kNoEngine[] = u"No hay motor de scripts disponible";

bool IsBlankOrEmpty(const zchar* s) {
  for (; s && *s; ++s) {
    if (*s != u' ' && *s != u'\t') return false;
  }
  return true;
}

// Attribute counts up to this are looked up one by one.
constexpr size_t kIndexFrom = 16;

// The name as Elm::FindAtt compares it: without leading and trailing blanks and tabs.
std::u16string_view TrimBlankTab(const zchar* name) {
  std::u16string_view v(name);
  while (!v.empty() && (v.front() == u' ' || v.front() == u'\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == u' ' || v.back() == u'\t')) v.remove_suffix(1);
  return v;
}

bool IsPlainText(const Elm* e) {
  return (!e->GetName() || !*e->GetName()) && e->GetStr(kSlotText) && !e->GetChildCnt() && !e->GetAttCnt();
}

// <!DOCTYPE ...> and its kind: markup, not data (comments are data of their own).
bool IsDeclaration(const Elm* e) {
  const zchar* n = e->GetName();
  return n && n[0] == u'!' && TxtCmpN(n, u"!--", 3) != 0;
}

}  // namespace

void SetGetMnjScr(GetMnjScrFn fn) { g_getMnjScr = fn; }

// ---- Document to tree --------------------------------------------------------------------

void Elm::WriteExml(Elm* element, EXml* dst) {
  if (element && dst) WriteExmlAt(element, dst, 0);
}

void Elm::WriteExmlAt(Elm* e, EXml* dst, int depth) {
  if (depth > kMaxXmlDepth) return;
  for (size_t i = 0; i < e->GetAttCnt(); ++i) {
    Att* a = e->GetAtt(i);
    dst->SetAttVal(a->GetName(), a->GetStr(kSlotText));
  }
  for (size_t i = 0; i < e->GetChildCnt(); ++i) {
    Elm* child = e->GetChild(i);
    if (i == 0 && IsPlainText(child)) {
      dst->SetVal(child->GetStr(kSlotText));
      continue;
    }
    if (child->GetInt(kIntPI) || IsDeclaration(child)) continue;
    EXml* sub = dst->AddChild(child->GetName(), child->GetStr(kSlotText));
    if (sub) WriteExmlAt(child, sub, depth + 1);
  }
}

void ParseTxtExml(const zchar* text, EXml* dst) {
  if (!dst) return;
  dst->Clear();
  if (!text) return;
  XmlDct doc(nullptr);
  doc.Parse(text, 1);
  Elm::WriteExml(&doc, dst);
}

// ---- Tree to document --------------------------------------------------------------------

void Elm::ReadExml(EXml* src) {
  if (src) ReadExmlAt(src, 0);
}

void Elm::ReadExmlAt(EXml* src, int depth) {
  SetStr(kSlotName, src->GetName());
  SetStr(kSlotText, src->GetVal());
  // Tree values are plain text: they are stored as they are (entity-like text in a value
  // stays what it says); blank values are dropped as SetAtt drops them. A repeated name
  // sets the first attribute of that name; past a few attributes the names are looked up
  // in an index (the first attribute of each name), so that wide elements stay linear.
  size_t count = src->GetAttCount();
  std::unordered_map<std::u16string_view, Att*> index;
  bool indexed = count > kIndexFrom;
  if (indexed) {
    for (size_t i = 0; i < GetAttCnt(); ++i) {
      if (const zchar* n = GetAtt(i)->GetName()) index.emplace(n, GetAtt(i));
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const zchar* name = src->GetAttName(i);
    const zchar* value = src->GetAttValAt(i);
    if (!name || IsBlankOrEmpty(value)) continue;
    Att* a = nullptr;
    if (indexed) {
      std::u16string_view key = TrimBlankTab(name);
      auto hit = key.empty() ? index.end() : index.find(key);
      if (hit != index.end()) a = hit->second;
    } else {
      a = FindAtt(name);
    }
    if (!a) {
      a = InsAtt(GetAttCnt(), new Att);
      const zchar* stored = a->SetStr(kSlotName, name);
      if (indexed && stored) index.emplace(stored, a);
    }
    a->SetTxt(0, value, TxtLen(value));
  }
  // Children stop where the parser would refuse the written text; the document says so.
  if (depth + 1 >= kMaxXmlDepth) {
    if (src->GetChildCount(nullptr)) XmlDct::SetErr(this, kErrMisplaced, 0);
    return;
  }
  XmlObj* self = dynamic_cast<XmlObj*>(this);
  for (size_t i = 0; i < src->GetChildCount(nullptr); ++i) {
    EXml* child = src->GetChildAt(i);
    if (!child) continue;
    Elm* dst = nullptr;
    if (self) {
      dst = self->NvoElm();
    } else {
      dst = AddElm(new Elm);
      dst->SetParent(this);
      dst->SetDoc(GetDoc());
    }
    dst->ReadExmlAt(child, depth + 1);
  }
}

const zchar* XmlDct::GetExmlTxt(EXml* src, int keepLayout) {
  ReadExml(src);
  if (!keepLayout) SetIndent(0);
  return WriteTxt();
}

// ---- Scripts -----------------------------------------------------------------------------

namespace {

int VerifyAt(Elm* e, XmlSch* owner, int* errId, size_t* pos, const zchar** errText,
             int depth) {
  if (!e || depth > kMaxXmlDepth) return 1;
  if (e->GetName() && TxtCmp(e->GetName(), u"script") == 0) {
    Elm* first = e->GetChild(0);
    if (!first) return 1;
    MnjScr* mgr = g_getMnjScr ? g_getMnjScr() : nullptr;
    if (!mgr) {
      if (errText) *errText = kNoEngine;
      return 0;
    }
    const zchar* source = first->GetStr(kSlotText);
    int id = 0;
    int at = pos ? static_cast<int>(*pos) : 0;
    const zchar* msg = u"";
    int ok = mgr->ParseScr(source ? source : u"", owner, &id, &at, &msg);
    if (errId) *errId = id;
    if (pos) *pos = static_cast<size_t>(at) + static_cast<size_t>(first->GetPos());
    if (errText) *errText = msg;
    return ok;
  }
  for (size_t i = 0; i < e->GetChildCnt(); ++i) {
    if (!VerifyAt(e->GetChild(i), owner, errId, pos, errText, depth + 1)) return 0;
  }
  return 1;
}

}  // namespace

int XmlDct::VerifyScripts(Elm* element, int* errId, size_t* pos, const zchar** errText) {
  return VerifyAt(element, owner_, errId, pos, errText, 0);
}
