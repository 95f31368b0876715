// Element operations: children, attributes, copies, searches and indentation.
#include "zfrn/xml/Elm.h"

#include <algorithm>
#include <string>

#include "shared/ztext.h"

namespace {

bool IsBlankTab(zchar c) { return c == u' ' || c == u'\t'; }

// The attributes an element's id is read from.
bool IsIdName(const zchar* name) {
  // SetAtt asks this after changing a value, because a new id counts as a change of the tree while
  // another value does not.
  return name && (TxtCmp(name, u"id") == 0 || TxtCmp(name, u"var") == 0);
}

// held and value are the same text and value holds no reference ('&'): one pass.
bool SameWithoutRefs(const zchar* held, const zchar* value) {
  // The value must not be null. The scan stops at the first '&', so a value with a reference
  // counts as different even when the held text matches it character for character, and SetAtt
  // stores it again.
  if (!held) return false;
  while (*value && *value == *held && *value != u'&') ++value, ++held;
  return !*value && !*held;
}

bool HasNonBlank(const zchar* s) {
  for (; s && *s; ++s) {
    if (!IsBlankTab(*s)) return true;
  }
  return false;
}

}  // namespace

// The last colon decides: xs:schema gives schema, a:b:c gives c and a: gives the empty text. The
// result points into the given name and lives only as long as that does.
const zchar* LocalName(const zchar* name) {
  if (!name) return nullptr;
  const zchar* local = name;
  for (const zchar* p = name; *p; ++p) {
    if (*p == u':') local = p + 1;
  }
  return local;
}

Elm::~Elm() { Clear(); }

// The element owns the child from here on, as DelElm and Clear delete what the list holds; the
// caller must not delete it as well.
Elm* Elm::AddElm(Elm* child) {
  if (!child) return nullptr;
  TouchTree();
  kids_.push_back(child);
  return child;
}

// An index past the end is cut to the number of children, so the child is appended. Ownership
// passes as in AddElm.
Elm* Elm::InsElm(size_t index, Elm* child) {
  if (!child) return nullptr;
  TouchTree();
  kids_.insert(kids_.begin() + static_cast<std::ptrdiff_t>(std::min(index, kids_.size())), child);
  return child;
}

// The pointer leaves the list before the child is destroyed, so the list never holds a dead
// element. An index out of range is ignored.
void Elm::DelElm(size_t index) {
  if (index >= kids_.size()) return;
  TouchTree();
  Elm* child = kids_[index];
  kids_.erase(kids_.begin() + static_cast<std::ptrdiff_t>(index));
  delete child;
}

// The target is the child's index after the move, and the children between shift by one. With A B
// C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
void Elm::MoveKid(size_t from, size_t to) {
  if (from >= kids_.size() || to >= kids_.size() || from == to) return;
  TouchTree();
  const auto first = kids_.begin();
  if (from < to) std::rotate(first + static_cast<std::ptrdiff_t>(from), first + static_cast<std::ptrdiff_t>(from) + 1,
                             first + static_cast<std::ptrdiff_t>(to) + 1);
  else std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                   first + static_cast<std::ptrdiff_t>(from) + 1);
}

void Elm::DelAtt(size_t index) {
  if (index >= atts_.size()) return;
  TouchTree();
  Att* att = atts_[index];
  atts_.erase(atts_.begin() + static_cast<std::ptrdiff_t>(index));
  delete att;
}

// Blanks and tabs around the searched name are ignored, so " id " finds a stored id. A null or
// all-blank name finds nothing, and of several matches the first wins.
Att* Elm::FindAtt(const zchar* name) const {
  if (!name) return nullptr;
  while (IsBlankTab(*name)) ++name;
  if (!*name) return nullptr;
  // Every style climb asks here at each level: compared in place, the first letter first,
  // without measuring the name. A stored name matches when it is the name less its trailing
  // blanks: it ends where the name has only blanks left, after a letter that is no blank.
  for (Att* a : atts_) {
    const zchar* n = a->GetName();
    // The searched name is not empty here, so an empty stored name fails this test as well, and
    // the comparison can start at index 1.
    if (!n || n[0] != name[0]) continue;
    size_t i = 1;
    while (n[i] && n[i] == name[i]) ++i;
    if (n[i] || IsBlankTab(name[i - 1])) continue;
    const zchar* rest = name + i;
    while (IsBlankTab(*rest)) ++rest;
    // Anything but blanks left over means that the searched name is longer than the stored one, so
    // id2 does not match a stored id.
    if (!*rest) return a;
  }
  return nullptr;
}

Att* Elm::InsAtt(size_t index, Att* att) {
  if (!att) return nullptr;
  TouchTree();
  atts_.insert(atts_.begin() + static_cast<std::ptrdiff_t>(std::min(index, atts_.size())), att);
  return att;
}

// A null, empty or all-blank value means removal, and the call then returns null. Otherwise the
// attribute is created or changed in place, and the returned pointer still belongs to the element.
Att* Elm::SetAtt(const zchar* name, const zchar* value) {
  if (!name) return nullptr;
  if (HasNonBlank(value)) {
    Att* a = FindAtt(name);
    if (!a) {
      a = new Att;
      atts_.push_back(a);
      a->SetStr(kSlotName, name);
      TouchTree();
    }
    // A value without references that the attribute holds already is left as it is: a
    // script setting one colour over and over copies nothing.
    if (SameWithoutRefs(a->GetStr(kSlotText), value)) return a;
    a->SetTxt(1, value, TxtLen(value));
    // A new attribute has already been reported above; this covers an existing one whose id value
    // changes.
    if (IsIdName(a->GetName())) TouchTree();
    return a;
  }
  // The index stays put after a deletion because the next attribute has moved into its place. The
  // loop goes on to the end, so duplicates of the name are removed too.
  for (size_t i = 0; i < atts_.size();) {
    if (TxtCmp(atts_[i]->GetName(), name) == 0 && atts_[i]->GetName()) DelAtt(i);
    else ++i;
  }
  return nullptr;
}

void Elm::SetAttInt(Elm* element, const zchar* name, int64_t value) {
  if (!element) return;
  std::u16string text;
  // Negating in unsigned arithmetic keeps the most negative value defined. For -45 the text grows
  // from 5 to 45 to -45, and 0 is written as one digit.
  uint64_t v = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    text.insert(text.begin(), static_cast<zchar>(u'0' + v % 10));
    v /= 10;
  } while (v);
  if (value < 0) text.insert(text.begin(), u'-');
  element->SetAtt(name, text.c_str());
}

// The value 1 is expressed by having no attribute, so setting it removes an existing one, while 0
// is written out. A reader has to take a missing attribute as 1.
void Elm::SetAttNum(const zchar* name, int64_t value) {
  if (value == 1) SetAtt(name, nullptr);
  else SetAttInt(this, name, value);
}

// The source must be another element, since the own attributes are deleted before its list is
// read. A null source leaves the attributes as they are.
void Elm::CopyAtts(const Elm* src) {
  if (!src) return;
  TouchTree();
  for (Att* a : atts_) delete a;
  atts_.clear();
  for (const Att* a : src->atts_) {
    Att* copy = new Att;
    copy->Copy(a);
    atts_.push_back(copy);
  }
}

// Clearing comes before the null test, so a null source leaves an empty element. The source must
// not be this element or lie below it, as it would be destroyed before it is read.
void Elm::Copy(const Elm* src, int noChildren) {
  Clear();
  if (!src) return;
  Obj::Copy(src);
  CopyAtts(src);
  if (!noChildren) CopyChildren(src, 0);
}

// Children at kMaxXmlDepth or deeper are left out without notice, which bounds the recursion.
void Elm::CopyChildren(const Elm* src, int depth) {
  if (depth >= kMaxXmlDepth) return;
  for (const Elm* child : src->kids_) {
    Elm* copy = new Elm;
    copy->Obj::Copy(child);
    copy->CopyAtts(child);
    copy->parent_ = this;
    // The document has to be set before the recursion below, because each level hands its own doc_
    // on to its children.
    copy->doc_ = doc_;
    TouchTree();
    kids_.push_back(copy);
    copy->CopyChildren(child, depth + 1);
  }
}

// Deletes the attributes and children it owns, and each child clears its own subtree through its
// destructor. An element that has neither does not report a change.
void Elm::Clear() {
  Obj::Clear();
  if (!atts_.empty() || !kids_.empty()) TouchTree();
  for (Att* a : atts_) delete a;
  atts_.clear();
  atts_.shrink_to_fit();
  for (Elm* e : kids_) delete e;
  kids_.clear();
  kids_.shrink_to_fit();
}

// Looks at two levels at most: all direct children first, then the children of each. A direct
// child therefore wins over a grandchild that stands earlier in the document.
Elm* Elm::FindElm(const zchar* name, int directOnly) const {
  for (Elm* e : kids_) {
    if (e->GetName() && TxtCmp(e->GetName(), name) == 0) return e;
  }
  if (directOnly) return nullptr;
  for (Elm* e : kids_) {
    if (Elm* found = e->FindElm(name, 1)) return found;
  }
  return nullptr;
}

// Searches each child's subtree before the next sibling. Started at depth 0, a maxDepth of 1
// covers the direct children and 2 adds the grandchildren. The limited flag is set to 1 when a
// child with children of its own is not entered, and it is never reset here, so the caller has to
// clear it first.
Elm* Elm::FindElmDepth(int maxDepth, int depth, const zchar* name, int* limited) const {
  for (Elm* e : kids_) {
    if (e->GetName() && TxtCmp(e->GetName(), name) == 0) return e;
    if (depth + 1 < maxDepth && depth + 1 < kMaxXmlDepth) {
      if (Elm* found = e->FindElmDepth(maxDepth, depth + 1, name, limited)) return found;
    } else if (limited && e->GetChildCnt()) {
      *limited = 1;
    }
  }
  return nullptr;
}

void Elm::SetIndent(int depth) { SetIndentAt(depth, 0); }

// The depth gives the number of tabs, while level counts the recursion from the starting element
// and stops it at kMaxXmlDepth. Depth 1 writes CR and one tab here and CR and two tabs at the
// children; depth 0 or less writes empty text.
void Elm::SetIndentAt(int depth, int level) {
  if (level >= kMaxXmlDepth) return;
  std::u16string ws;
  if (depth > 0) {
    ws.push_back(u'\r');
    ws.append(static_cast<size_t>(depth), u'\t');
  }
  SetStr(kSlotWsStart, ws.c_str(), ws.size());
  if (!kids_.empty()) SetStr(kSlotWsEnd, ws.c_str(), ws.size());
  for (Elm* e : kids_) e->SetIndentAt(depth + 1, level + 1);
}

// The walk begins with the element itself, so a schema element counts as inside, whatever its
// prefix.
int Elm::IsInSchema() const {
  for (const Elm* e = this; e; e = e->parent_) {
    if (e->GetName() && TxtCmp(LocalName(e->GetName()), u"schema") == 0) return 1;
  }
  return 0;
}

int Elm::GetDepth() const {
  int depth = 0;
  for (const Elm* e = parent_; e; e = e->parent_) ++depth;
  return depth;
}

// Outputs are zeroed first, so numbers that are not given read as 0, and a null output is skipped
// while its number is still consumed. "1,-1,10,20" fills all four; "5,,7" sets x to 5 and stops at
// the gap, leaving the rest 0.
void ParseDim(const zchar* text, int* x, int* y, int* w, int* h) {
  int* out[4] = {x, y, w, h};
  for (int* p : out) {
    if (p) *p = 0;
  }
  const zchar* s = text;
  for (int i = 0; s && i < 4; ++i) {
    const zchar* end = nullptr;
    long v = TxtToLong(s, &end, 10);
    if (end == s) break;
    if (out[i]) *out[i] = static_cast<int>(v);
    if (*end != u',') break;
    s = end + 1;
  }
}
