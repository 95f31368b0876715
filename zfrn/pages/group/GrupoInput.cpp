// Run-mode input of groups: keys offered to the children first, the key scripts, focus
// navigation and page scrolling, the focus moves themselves, lookups by id, the default
// action of Enter, the focus checks and the outer-first wheel.
//
// Sections:
//   Key scripts
//   Queued script calls
//   Keys
//   Focus state and moves
//   Ids, the default action and the wheel
#include <climits>
#include <cstdlib>
#include <vector>

#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "zfrn/elements/BaseScr.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

enum : int {
  kVkTab = 9, kVkEnter = 13, kVkShift = 16, kVkCtrl = 17, kVkAlt = 18, kVkPgUp = 33,
  kVkPgDn = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
  kVkDown = 40, kVkInsert = 45, kVkDelete = 46, kVkF1 = 112, kVkF10 = 121, kVkF12 = 123,
};

// Directions handed to SetFocus: backward and forward.
constexpr int kDirBack = 37;
constexpr int kDirFwd = 38;

bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

// ============================================================================
// Key scripts
// ============================================================================

// The own attribute a key runs, by key and kind, with its Ctrl form. Pages spell the Right
// arrow's attributes with a double r. Enter has no Ctrl form: Ctrl+Enter runs nothing.
struct KeyScr {
  int key;
  int kind;
  const zchar* att;
  const zchar* ctrlAtt;
};

// ORDER KeyScr: the keys in the order of their codes, F1 to F12 last.
constexpr KeyScr kKeyScr[] = {
    {kVkEnter, kKeyChar, u"OnEnter", nullptr},
    {kVkPgUp, kKeyDown, u"OnPgUp", u"OnCtrPgUp"},
    {kVkPgDn, kKeyDown, u"OnPgDn", u"OnCtrPgDn"},
    {kVkEnd, kKeyDown, u"OnEnd", u"OnCtrEnd"},
    {kVkHome, kKeyDown, u"OnIni", u"OnCtrIni"},
    {kVkLeft, kKeyDown, u"OnLeft", u"OnCtrLeft"},
    {kVkUp, kKeyDown, u"OnUp", u"OnCtrUp"},
    {kVkRight, kKeyDown, u"OnRright", u"OnCtrRright"},
    {kVkDown, kKeyDown, u"OnDown", u"OnCtrDown"},
    {kVkInsert, kKeyDown, u"OnIns", u"OnCtrIns"},
    {kVkDelete, kKeyDown, u"OnDel", u"OnCtrDel"},
    {112, kKeyDown, u"OnF1", u"OnCtrF1"},
    {113, kKeyDown, u"OnF2", u"OnCtrF2"},
    {114, kKeyDown, u"OnF3", u"OnCtrF3"},
    {115, kKeyDown, u"OnF4", u"OnCtrF4"},
    {116, kKeyDown, u"OnF5", u"OnCtrF5"},
    {117, kKeyDown, u"OnF6", u"OnCtrF6"},
    {118, kKeyDown, u"OnF7", u"OnCtrF7"},
    {119, kKeyDown, u"OnF8", u"OnCtrF8"},
    {120, kKeyDown, u"OnF9", u"OnCtrF9"},
    {kVkF10, kKeySysDown, u"OnF10", u"OnCtrF10"},  // the platform delivers F10 as a system key
    {122, kKeyDown, u"OnF11", u"OnCtrF11"},
    {kVkF12, kKeyDown, u"OnF12", u"OnCtrF12"},
};
static_assert(sizeof(kKeyScr) / sizeof(kKeyScr[0]) == 11 + (kVkF12 - kVkF1 + 1),
              "Enter, ten movement and editing keys and the twelve function keys");

// The attribute name for the key, or null when the key runs none.
const zchar* KeyScrAtt(int key, int kind, int ctrl) {
  for (const KeyScr& k : kKeyScr) {
    if (k.key != key) continue;
    if (k.kind != kind) return nullptr;
    if (key == kVkEnter) return ctrl ? nullptr : k.att;
    return ctrl ? k.ctrlAtt : k.att;
  }
  return nullptr;
}

// The page a group's scripts run in: the parent when it is a page, else the nearest page
// above it.
Base* ScrPag(Base* g) { return g->Parent ? Base::GetPag(g->Parent) : nullptr; }

// The group itself when it is a page, else the nearest page at or above its parent.
Base* OwnPag(Grupo* g) { return g->PageFlag ? g : (g->Parent ? Base::GetPag(g->Parent) : nullptr); }

}  // namespace

// ============================================================================
// Queued script calls
// ============================================================================

void Grupo::CheckPagFocus(Base* pag) {
  auto* g = Base::As<Grupo>(pag);
  if (!g) return;
  Base* f = g->GetFocusElm(1);
  if (f && !f->CanFocus(0)) g->CheckFocus();
}

int Grupo::CallScr(Base* pag, const zchar* call) {
  if (!pag) return 1;
  if (auto* page = dynamic_cast<PagZ*>(pag)) return page->CallScr(call);
  // Any other page: its window knows the script.
  int bpCount = 0;
  const int* bps = nullptr;
  Objeto* scr = pag->Wnd ? pag->Wnd->GetElmScr(pag, &bpCount, &bps) : nullptr;
  return QueueScr(pag, scr, call, bpCount, bps);
}

int Grupo::QueueScr(Base* pag, Objeto* scr, const zchar* call, int bpCount, const int* bps) {
  if (!pag) return 1;
  Vnt2* wnd = pag->Wnd;
  if (scr && wnd && wnd->GetEvnts()) {
    wnd->GetEvnts()->AddScr(scr, call, bpCount, bps);
    if (Zwnd* z = wnd->GetZwnd()) z->Wake(0);
  }
  CheckPagFocus(pag);
  Invalidate(pag);
  return 1;
}

// ============================================================================
// Keys
// ============================================================================

int Grupo::OfferKey(Base* to, VnEvntK* key, int design, Base** out) {
  VnEvntK* copy = key->GetCopy();
  to->HandleKey(copy, design, out);
  // A copy passes its marks one level up; each group hands them on to its own event, so
  // that they reach the window's event however deep the element sits.
  if (copy->DfltReq && copy != key) key->SetDfltReq();
  if (copy->Keep) {
    key->Keep = 1;
    key->SetKeep();
    return -1;
  }
  if (Done(copy)) {
    MarkDone(key);
    return 1;
  }
  key->DelCopy();
  return 0;
}

int Grupo::HandleKeyRun(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  // 1. The children first. The dispatch position lives in the event, so that a kept event
  // comes back to the same child with the same copy.
  if (key->State < 2) {
    if (key->State == 0) {
      key->State = 1;
      key->Progress = 0;
    }
    for (; key->Progress >= 0 && static_cast<size_t>(key->Progress) < GetChildCnt(); ++key->Progress) {
      Base* c = GetChildAt(static_cast<size_t>(key->Progress));
      if (!c) continue;
      const int r = OfferKey(c, key, design, out);
      if (r != 0) return r > 0 ? 1 : 0;
    }
    key->State = 2;
  }
  if (key->State != 2) return Done(key);

  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  // The focus state walks the children: it is asked only for keys that can use it.
  int focus = -1;
  auto focused = [&] {
    if (focus < 0) focus = GetFocus();
    return focus != 0;
  };

  // 2. The group's own key script, queued for its page.
  const zchar* att = code >= kVkShift && code <= kVkAlt ? nullptr : KeyScrAtt(code, kind, ctrl);
  const zchar* scr = att ? OwnAtt(att) : nullptr;
  if (scr) {
    Base* pag = OwnPag(this);
    if (focused() || (pag && pag->CanFocus(1))) {
      if (Base* sp = ScrPag(this)) CallScr(sp, scr);
      MarkDone(key);
      return 1;
    }
  }

  // 3. Focus navigation between the children.
  const bool downKey = kind == kKeyDown;
  auto activeEnter = [&] {
    const zchar* ae = OwnAtt(u"ActiveEnter");
    return ae && ae[0] == u'Y';
  };
  const bool nav = (code == kVkTab && kind == kKeyChar && !ctrl) ||
                   (code == kVkEnter && kind == kKeyChar && activeEnter()) ||
                   ((code == kVkHome || code == kVkEnd) && downKey && EdtRootFlag) ||
                   ((code == kVkUp || code == kVkDown) && downKey) ||
                   ((code == kVkLeft || code == kVkRight) && downKey && !ArrowLock);
  if (nav && !ctrl && !OwnFocus && focused()) {
    Grupo* page = Base::As<Grupo>(OwnPag(this));
    if (page && page->PosByScr) {
      MarkDone(key);
      return 1;
    }
    bool moved = false;
    if (code == kVkTab || code == kVkEnter) {
      Base* old = GetFocusElm(1);
      if (shift) FocusPrev(EdtRootFlag, 1);
      else FocusNext(EdtRootFlag, 1);
      moved = GetFocusElm(1) != old;
    } else if (EdtRootFlag && (code == kVkEnd || code == kVkHome)) {
      moved = (code == kVkEnd ? FocusLast() : FocusFirst()) != nullptr;
      if (auto* first = Base::As<BaseScr>(GetChildAt(0))) {
        first->Scroll(1, code == kVkEnd ? 3 : 2, 0);
      }
    } else if (!shift) {
      Base* to = nullptr;
      switch (code) {
        case kVkLeft: to = FocusPrev(0, 1); break;
        case kVkRight: to = FocusNext(0, 1); break;
        case kVkUp: to = FocusUp(0, 1); break;
        case kVkDown: to = FocusDown(0, 1); break;
        default: break;
      }
      moved = to != nullptr;
    }
    if (moved) {
      MarkDone(key);
      Base* holder = GetFocusElm(0);
      const zchar* act = holder ? holder->OwnAtt(u"OnActive") : nullptr;
      if (act) {
        if (Base* sp = ScrPag(this)) CallScr(sp, act);
      }
      ShowFocus();
      return 1;
    }
  }

  // 4. Page scrolling in an edit root that holds the focus, through its first child.
  const bool scrollKey = downKey && code >= kVkPgUp && code <= kVkDown;
  if (!scrollKey || !EdtRootFlag || !focused()) return Done(key);
  const bool pageKey = code == kVkPgUp || code == kVkPgDn;
  if (!ctrl && !OwnFocus && !pageKey) return Done(key);
  auto* first = Base::As<BaseScr>(GetChildAt(0));
  int moved = 0;
  if (first) {
    switch (code) {
      case kVkPgUp: moved = first->Scroll(1, 2, 0); break;
      case kVkPgDn: moved = first->Scroll(1, 3, 0); break;
      case kVkEnd:
      case kVkHome: {
        const int to = code == kVkHome ? 0 : INT_MAX / 2;
        if (first->HBar && first->ShowH) moved |= first->Scroll(0, 5, to);
        if (first->VBar && first->ShowV) moved |= first->Scroll(1, 5, to);
        break;
      }
      case kVkLeft: moved = first->Scroll(0, 0, 0); break;
      case kVkRight: moved = first->Scroll(0, 1, 0); break;
      case kVkUp: moved = shift ? 0 : first->Scroll(1, 0, 0); break;
      case kVkDown: moved = shift ? 0 : first->Scroll(1, 1, 0); break;
      default: break;
    }
  }
  if (moved) {
    Base* at = this;
    if (Parent) {
      Base* up = GetEdtRoot(Parent);
      at = up ? up : Parent;
    }
    at->Layout(nullptr);
    Invalidate(at);
  }
  if (!pageKey || moved) MarkDone(key);
  return Done(key);
}

int Grupo::HandleTxtKey(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  HandleKey(key, design, out);
  if (!Done(key)) return 0;
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const bool moveKey = (code >= kVkPgUp && code <= kVkRight) || (code == kVkDown && !alt);
  if (shift && kind == kKeyDown && moveKey) {
    CalcSel(this);
    return 1;
  }
  // Ctrl+Insert copies: the selection stays.
  if (!(code == kVkInsert && kind == kKeyDown && ctrl && !shift)) BaseE::ClrSel(this);
  return 1;
}

// ============================================================================
// Focus state and moves
// ============================================================================

void Grupo::ResumeFocus(int design) {
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (Base* c = GetChildAt(i)) c->ResumeFocus(design);
  }
}

void Grupo::SuspendFocus(int design) {
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (Base* c = GetChildAt(i)) c->SuspendFocus(design);
  }
}

namespace {

bool ChildHolds(Grupo* g) {
  for (size_t i = 0; i < g->GetChildCnt(); ++i) {
    Base* c = g->GetChildAt(i);
    if (c && c->GetFocus()) return true;
  }
  return false;
}

// The state a moved focus keeps: none becomes focused, suspended becomes open.
int MappedState(Base* holder) {
  const int s = holder->GetFocus();
  return s == 0 ? 1 : s == 2 ? 3 : s;
}

// The holder gives the focus up and c takes it with the state, in the move's direction.
Base* HandOver(Grupo* g, Base* holder, Base* c, int st, int dir) {
  holder->SetFocus(0, dir, 1);
  c->SetFocus(st, dir, 1);
  Base::Invalidate(g);
  return c;
}

}  // namespace

int Grupo::SetFocus(int state, int key, int flag) {
  const bool back = key == kDirBack && flag == 1;
  if (state == 1 && !ChildHolds(this)) {
    if (back ? FocusLast() != nullptr : FocusFirst() != nullptr) return 1;
  }
  bool took = false;
  const int n = static_cast<int>(GetChildCnt());
  for (int k = 0; k < n && !(took && state); ++k) {
    Base* c = GetChildAt(static_cast<size_t>(back ? n - 1 - k : k));
    if (!c) continue;
    if (back ? c->SetFocus(state, kDirBack, flag) : c->SetFocus(state, key, flag)) took = true;
  }
  if (!took && EdtRootFlag && state) {
    OwnFocus = state;
    return 1;
  }
  OwnFocus = 0;
  return took && state ? 1 : 0;
}

Base* Grupo::FocusFirst() {
  Base* old = GetFocusElm(0);
  const int st = old ? old->GetFocus() : 1;
  if (old) old->SetFocus(0, kDirFwd, 1);
  Base* to = nullptr;
  for (size_t i = 0; i < GetChildCnt() && !to; ++i) {
    Base* c = GetChildAt(i);
    if (c && c->CanFocus(st)) {
      c->SetFocus(st, kDirFwd, 1);
      to = c;
    }
  }
  Invalidate(this);
  return to;
}

Base* Grupo::FocusLast() {
  Base* old = GetFocusElm(0);
  const int st = old ? old->GetFocus() : 1;
  if (old) old->SetFocus(0, kDirBack, 1);
  Base* to = nullptr;
  for (size_t i = GetChildCnt(); i-- > 0 && !to;) {
    Base* c = GetChildAt(i);
    if (c && c->CanFocus(st)) {
      c->SetFocus(st, kDirBack, 1);
      to = c;
    }
  }
  Invalidate(this);
  return to && ChildHolds(this) ? to : nullptr;
}

Base* Grupo::FocusNext(int wrap, int takeFirst) {
  Base* holder = GetFocusElm(0);
  if (!holder) return takeFirst ? FocusFirst() : nullptr;
  const int st = MappedState(holder);
  const int n = static_cast<int>(GetChildCnt());
  for (int i = IndexInGrp(this, holder) + 1; i < n; ++i) {
    Base* c = GetChildAt(static_cast<size_t>(i));
    if (c && c->CanFocus(st)) return HandOver(this, holder, c, st, kDirFwd);
  }
  return wrap ? FocusFirst() : nullptr;
}

Base* Grupo::FocusPrev(int wrap, int takeLast) {
  Base* holder = GetFocusElm(0);
  if (!holder) return takeLast ? FocusLast() : nullptr;
  const int st = MappedState(holder);
  for (int i = IndexInGrp(this, holder) - 1; i >= 0; --i) {
    Base* c = GetChildAt(static_cast<size_t>(i));
    if (c && c->CanFocus(st)) return HandOver(this, holder, c, st, kDirBack);
  }
  return wrap ? FocusLast() : nullptr;
}

namespace {

// The children as lines ended by line breaks, with each child's start column in its line.
struct LinePos {
  int line;
  int col;
};

std::vector<LinePos> Lines(Grupo* g) {
  std::vector<LinePos> out(g->GetChildCnt());
  int line = 0, col = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    Base* c = g->GetChildAt(i);
    out[i] = {line, col};
    if (!c) continue;
    if (c->GetElmType() == kKindCrLf) {
      ++line;
      col = 0;
    } else {
      col += c->GetLineCols();
    }
  }
  return out;
}

// Up: the last line before the holder's that has candidates; Down: the first one after it.
// Within that line the nearest start column, the first on ties.
int VerticalCandidate(Grupo* g, int holderIdx, bool down) {
  const std::vector<LinePos> pos = Lines(g);
  const LinePos at = pos[static_cast<size_t>(holderIdx)];
  const int n = static_cast<int>(pos.size());
  int best = -1, bestLine = -1, bestDist = 0;
  auto consider = [&](int i) {
    Base* c = g->GetChildAt(static_cast<size_t>(i));
    const LinePos p = pos[static_cast<size_t>(i)];
    if (!c || p.line == at.line || !c->CanFocus(1)) return;
    if (best >= 0 && p.line != bestLine) return;  // only the nearest line with candidates
    const int dist = std::abs(p.col - at.col);
    if (best < 0 || dist < bestDist || (dist == bestDist && i < best)) {
      best = i;
      bestLine = p.line;
      bestDist = dist;
    }
  };
  if (down) {
    for (int i = holderIdx + 1; i < n; ++i) consider(i);
  } else {
    for (int i = holderIdx - 1; i >= 0; --i) consider(i);
  }
  return best;
}

// Up or Down to the candidate line; with none, the last (Up) or first (Down) child when wrap
// is set.
Base* FocusLine(Grupo* g, bool down, int wrap, int noFirst) {
  Base* holder = g->GetFocusElm(0);
  if (!holder) return noFirst ? nullptr : g->FocusFirst();
  const int st = MappedState(holder);
  const int idx = VerticalCandidate(g, IndexInGrp(g, holder), down);
  if (idx < 0) return wrap ? (down ? g->FocusFirst() : g->FocusLast()) : nullptr;
  return HandOver(g, holder, g->GetChildAt(static_cast<size_t>(idx)), st, down ? kDirFwd : kDirBack);
}

}  // namespace

Base* Grupo::FocusUp(int wrap, int noFirst) { return FocusLine(this, false, wrap, noFirst); }

Base* Grupo::FocusDown(int wrap, int noFirst) { return FocusLine(this, true, wrap, noFirst); }

int Grupo::CheckFocus() {
  // Walks down the chain of focused groups with a loop, so that depth costs no stack.
  Grupo* g = this;
  for (int depth = 0; g && depth < kMaxElmDepth; ++depth) {
    Base* holder = g->GetFocusElm(0);
    if (!holder) break;
    if (!holder->CanFocus(0)) {
      if (!g->FocusNext(0, 0)) g->FocusPrev(0, 0);
      break;
    }
    g = Base::As<Grupo>(holder);
  }
  return 1;
}

int Grupo::ShowFocus() {
  std::vector<std::pair<Grupo*, int>> todo{{this, 0}};
  while (!todo.empty()) {
    auto [g, depth] = todo.back();
    todo.pop_back();
    for (size_t i = 0; i < g->GetChildCnt(); ++i) {
      Base* c = g->GetChildAt(i);
      if (!c || !c->GetFocus()) continue;
      if (auto* cg = Base::As<Grupo>(c)) {
        if (depth + 1 < kMaxElmDepth) todo.push_back({cg, depth + 1});
        continue;
      }
      BaseE* e = Base::AsE(c);
      if (!e) continue;
      int x = 0, y = 0, w = 0, h = 0;
      e->GetCaretRect(&x, &y, &w, &h);
      if (g->ScrollIntoView(&x, &y, w, h)) Invalidate(g);
    }
  }
  return 1;
}

// ============================================================================
// Ids, the default action and the wheel
// ============================================================================

int Grupo::ExecById(const zchar* id, const zchar* row, const zchar* col, int internal,
                    const zchar* val) {
  if (!id) return 0;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    Base* c = GetChildAt(i);
    if (!c) continue;
    if (c->GetElmType() == kKindGroup && c->ExecById(id, row, col, internal, val)) return 1;
    const zchar* own = c->GetId();
    if (!own || TxtCmp(own, id) != 0) continue;
    if (internal) return c->ExecById(id, row, col, internal, val);
    if (!c->CanFocus(1)) continue;  // a namesake that cannot take the focus is passed over
    if (!c->GetFocus()) {
      if (Base* pag = OwnPag(this)) pag->SetFocus(0, 0, 0);
    }
    c->SetFocus(1, 0, 0);
    return c->ExecById(id, row, col, internal, val);
  }
  return 0;
}

int Grupo::ExecDefault(int flag) {
  int last = 0;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    BaseE* e = Base::AsE(GetChildAt(i));
    last = e ? e->ExecDefault(flag) : 0;
  }
  if (last) return last;
  if (!Parent && !PageFlag) return 1;
  const zchar* scr = OwnAtt(u"OnEnter");
  if (!scr) return 0;
  if (Base* sp = ScrPag(this)) CallScr(sp, scr);
  return 1;
}

namespace {

void WheelAt(Base* e, VnEvntM* m, int depth) {
  if (!e || !m || depth >= kMaxElmDepth) return;
  if (auto* s = Base::As<BaseScr>(e)) {
    int kind, x, amount;
    m->GetMouse(&kind, &x, &amount);
    int moved = 0;
    for (int i = 0; i < 3; ++i) moved |= s->Scroll(1, amount > 0 ? 1 : 0, 0);
    if (moved) {
      if (auto* g = Base::As<Grupo>(e)) g->LastWheel = amount;
      Base::Invalidate(e);
      MarkDone(m);
    }
  }
  for (size_t i = 0; i < e->GetChildCnt() && !Done(m); ++i) {
    Base* c = e->GetChildAt(i);
    if (c && c->GetElmType() == kKindGroup) WheelAt(c, m, depth + 1);
  }
}

}  // namespace

void Grupo::WheelScroll(Base* e, VnEvntM* m) { WheelAt(e, m, 0); }
