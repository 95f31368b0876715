// The shared defaults of slots 5-44 and the tree helpers of every element.
#include "zfrn/elements/Base.h"

#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/elements/BaseE.h"
#include "zfrn/elements/BaseP.h"

// Supplies the neutral answers an element gives unless its own type does otherwise, and the
// searches through the element tree. Upward searches use FindUp or Switch, downward ones
// FindByIdAt or FindByTagAt, and kMaxElmDepth bounds them all. The constructor records the parent
// and takes over its document but does not enter the element among the parent's children; InsChild
// does that. The destructor undoes the constructor's MarkPagElm call.
Base::Base(Vnt2* wnd, Base* parent) : Parent(parent), Wnd(wnd) {
  MarkPagElm(true);
  if (parent) SetDoc(parent->GetDoc());
}

Base::~Base() { MarkPagElm(false); }

// ---- Shared defaults --------------------------------------------------------------------

void Base::ExecStart() {}
void Base::Reload() {}
int Base::GetLineCols() { return GetCols(); }
int Base::GetCaretState() { return CaretState; }
int Base::IsDsgnElm() { return 1; }
Base* Base::GetElmAt(int, int) { return nullptr; }
void Base::Layout(DevCon*) {}
void Base::PlaceRow(int* bottom, int, int avail, int, DevCon*) { PlaceCellRow(bottom, avail); }
int Base::GetFocus() { return 0; }
int Base::SetFocus(int, int, int) { return 0; }
int Base::CanFocus(int) { return 0; }
void Base::RecvNotify(Base*) {}
// Answers 1, where the key, mouse and command defaults answer 0.
int Base::ExecById(const zchar*, const zchar*, const zchar*, int, const zchar*) { return 1; }
Base* Base::GetFocusElm(int) { return nullptr; }
int Base::HandleKey(VnEvntK*, int, Base**) { return 0; }
int Base::HandleMouseLDown(VnEvntM*) { return 0; }
int Base::HandleMouseLUp(VnEvntM*) { return 0; }
int Base::HandleMouseDblClk(VnEvntM*) { return 0; }
int Base::HandleMouseRDown(VnEvntM*) { return 0; }
int Base::HandleMouseRUp(VnEvntM*) { return 0; }
int Base::HandleMouseMove(VnEvntM*) { return 0; }
int Base::HandleMouseWheel(VnEvntM*) { return 0; }
void Base::ShowCaret(int) {}
// An empty text rather than null, so callers can compare it directly.
const zchar* Base::GetId() { return u""; }
const zchar* Base::GetVal(int, int, int) { return u""; }
void Base::SetValXml(EXml*) {}
void Base::SetVal(const zchar*) {}
void Base::CloseDropDown(int) {}
Base* Base::GetActivePag(int) { return nullptr; }
int Base::OpenHome() { return 0; }
void Base::LoadXml(Elm*, int) {}
int Base::ExecCmd(int, int, const zchar*) { return 0; }
const zchar* Base::GetToolTip(int*, int*) { return nullptr; }
int Base::SetImgData(const zchar*, int, const void*) { return 0; }

// ---- Tree helpers -----------------------------------------------------------------------

BaseE* Base::AsE(Base* e) { return As<BaseE>(e); }

BaseP* Base::AsP(Base* e) { return As<BaseP>(e); }

BaseP* Base::ParentP() const { return AsP(Parent); }

namespace {

// Every walk up the parent chain stops after kMaxElmDepth steps, so that a broken chain
// cannot loop.
template <class Pred>
Base* FindUp(Base* e, Pred pred) {
  for (int i = 0; e && i < kMaxElmDepth; ++i, e = e->Parent) {
    if (pred(e)) return e;
  }
  return nullptr;
}

}  // namespace

Base* Base::GetEdtRoot(Base* e) {
  // The search begins with the element itself, so an edit root is its own root. The result is null
  // when nothing on the chain qualifies.
  return FindUp(e, [](Base* b) {
    BaseP* p = AsP(b);
    return p && p->EdtRootFlag;
  });
}

Base* Base::GetPag(Base* e) {
  return FindUp(e, [](Base* b) {
    BaseP* p = AsP(b);
    return p && p->PageFlag;
  });
}

const zchar* Base::GetAttUp(Base* e, const zchar* name, int skipSelf) {
  if (!e) return nullptr;
  Base* start = skipSelf ? e->Parent : e;
  const zchar* value = nullptr;
  FindUp(start, [&](Base* b) {
    value = b->OwnAtt(name);
    // An attribute that is present but empty is not null, so it ends the walk and hides the same
    // attribute higher up.
    return value != nullptr;
  });
  return value;
}

namespace {

Base* FindByIdAt(Base* e, const zchar* id, int depth) {
  if (!e || depth >= kMaxElmDepth) return nullptr;
  const int kind = e->GetElmType();
  // Only these three kinds are searched inside; the children of other kinds are not looked at.
  if (kind == kKindGroup || kind == kKindBook || kind == kKindPagHolder) {
    // An embedded-page holder keeps its page as its child as well.
    for (size_t i = 0; i < e->GetChildCnt(); ++i) {
      if (Base* found = FindByIdAt(e->GetChildAt(i), id, depth + 1)) return found;
    }
  }
  // The element's own id is tested after its children, so a match inside a container wins over the
  // container itself. Searching for an empty id matches the first element that has none.
  const zchar* own = e->GetId();
  return own && TxtCmp(own, id) == 0 ? e : nullptr;
}

Base* FindByTagAt(Base* e, const zchar* tag, int depth) {
  if (!e || depth >= kMaxElmDepth) return nullptr;
  for (size_t i = 0; i < e->GetChildCnt(); ++i) {
    Base* c = e->GetChildAt(i);
    // All direct children are tested before any group is entered: a second child with the tag wins
    // over one inside a group that comes first. The starting element itself is not tested.
    if (c && c->GetName() && TxtCmp(c->GetName(), tag) == 0) return c;
  }
  for (size_t i = 0; i < e->GetChildCnt(); ++i) {
    Base* c = e->GetChildAt(i);
    // Unlike the search by id, this one enters groups only, not books or page holders.
    if (!c || c->GetElmType() != kKindGroup) continue;
    if (Base* found = FindByTagAt(c, tag, depth + 1)) return found;
  }
  return nullptr;
}

}  // namespace

Base* Base::FindElmById(Base* e, const zchar* id) { return id ? FindByIdAt(e, id, 0) : nullptr; }

Base* Base::FindElmByTag(Base* e, const zchar* tag) { return tag ? FindByTagAt(e, tag, 0) : nullptr; }

// The index tells three cases apart: -1 when this is not a group, the child's position when one
// has the caret, and the child count when none has. A group of 3 without a caret gives 3.
Base* Base::GetCaretChild(Base* grp, int* index) {
  if (!grp || grp->GetElmType() != kKindGroup) {
    if (index) *index = -1;
    return nullptr;
  }
  const size_t n = grp->GetChildCnt();
  for (size_t i = 0; i < n; ++i) {
    Base* c = grp->GetChildAt(i);
    if (c && c->GetCaretState()) {
      if (index) *index = static_cast<int>(i);
      return c;
    }
  }
  if (index) *index = static_cast<int>(n);
  return nullptr;
}

Base* Base::InsChild(size_t index, Base* child) {
  if (!child) return nullptr;
  // Parent and document are set before InsElm, so the child is already connected when it enters
  // the list.
  child->Parent = this;
  child->SetParent(this);
  child->SetDoc(GetDoc());
  InsElm(index, child);
  return child;
}

void Base::SetDim(int a, int b, int c, int d) {
  // The four numbers become one comma-separated attribute: 1, 2, 3, 4 gives "1,2,3,4".
  const std::string s = std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) +
                        "," + std::to_string(d);
  SetAtt(u"dim", FromUtf8(s).c_str());
}

namespace {

// Answers 1 unless an "N" is found on the element or above it. The walk stops before the nearest
// edit root above, whose own attribute is not read; if the element is an edit root itself, its
// attribute still counts.
int Switch(Base* e, const zchar* name) {
  if (!e) return 1;
  Base* root = e;
  for (int i = 0; root && i < kMaxElmDepth; ++i) {
    if (root != e) {
      BaseP* p = Base::AsP(root);
      if (p && p->EdtRootFlag) break;
    }
    const zchar* v = root->OwnAtt(name);
    // Only the first character matters, and only as a capital: "N" and "No" switch off, "n" does
    // not.
    if (v && v[0] == u'N') return 0;
    root = root->Parent;
  }
  return 1;
}

}  // namespace

int Base::IsModifiable(Base* e) { return Switch(e, u"modify"); }
int Base::IsAvailable(Base* e) { return Switch(e, u"available"); }
int Base::IsVisible(Base* e) { return Switch(e, u"visible"); }

void Base::EdtRootReleaseCaret(Base* e) {
  if (Base* root = GetEdtRoot(e)) root->SetCaretState(0);
}

// ---- Small parsers ----------------------------------------------------------------------

void ParseInt2(const zchar* text, int* a, int* b) {
  // ParseDim wants four targets, so the last two values are read and dropped.
  int c = 0, d = 0;
  ParseDim(text, a, b, &c, &d);
}

int GetAttDim(Base* e, const zchar* name, int* a, int* b, int* c, int* d) {
  const zchar* v = e ? e->OwnAtt(name) : nullptr;
  // FindAtt separates a missing attribute from a present one. The outputs go through ParseDim
  // either way, and the return value tells which case it was.
  if (!e || !e->FindAtt(name)) {
    ParseDim(nullptr, a, b, c, d);
    return 0;
  }
  ParseDim(v, a, b, c, d);
  return 1;
}

int GetLstInt(EXml* list, int index) {
  // The sign is tested before the cast, which would turn -1 into a huge index. A result of 0 can
  // mean a missing item as well as a stored 0.
  if (!list || index < 0 || static_cast<size_t>(index) >= list->GetChildCount(nullptr)) return 0;
  EXml* item = list->GetChildAt(static_cast<size_t>(index));
  return item ? item->GetValInt() : 0;
}
