// Items of sub-menu popups: measuring, focus, keys, mouse, opening and painting.
#include "zfrn/pages/menu/USubMenu.h"

#include <algorithm>
#include <string>

#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/pages/menu/GrpSubMenu.h"
#include "zfrn/pages/menu/MenuNav.h"
#include "zfrn/pages/menu/VntSubMenu.h"
#include "zfrn/pages/menu/menu.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Runs the items of a popup: an item whose node has children opens a further popup beside it, one
// without children starts an action. Keys and mouse both work through SetFocus, which selects the
// item or calls OpenPopup, and GetFocus derives the state from popup_ and selected_. A key first
// travels down to the innermost open popup and comes back up level by level until an item marks it
// done. The constructor reports the size that Paint later lays out.
enum : int { kVkEnter = 13, kVkEscape = 27, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40 };
constexpr int kKindSubMenuWnd = 2;  // the window kind of a popup
constexpr int kItemH = 19;
constexpr int kSepH = 8;

const zchar* Val(Elm* e, const zchar* name) {
  Att* a = e ? e->FindAtt(name) : nullptr;
  const zchar* v = a ? a->GetStr(kSlotText) : nullptr;
  return v && *v ? v : nullptr;
}

const zchar* ClrTxt(color* c) { return c ? c->GetTxt() : nullptr; }

int TxtW(DevCon* dc, const zchar* t, int* h = nullptr) {
  int w = 0, hh = 0;
  if (dc && t && *t) dc->GetTxtDim(&w, &hh, t, -1);
  if (h) *h = hh;
  return w;
}

// Where the first occurrence of the hot key stands in the label; -1 when it is not there.
int HotIndex(const zchar* label, const zchar* hk) {
  if (!label || !hk || !*hk) return -1;
  const zchar* at = TxtChr(label, hk[0]);
  return at ? static_cast<int>(at - label) : -1;
}

}  // namespace

// The texts are measured here, before any painting, on a temporary device context. A label of 60
// and a shortcut of 40 give 60 + 32 + 40 + 18 = 150 by 19; a separator gives 0 by 8. The colours
// are kept as pointers and not deleted by the item.
USubMenu::USubMenu(EvntLst* lst, Vnt2* wnd, GrpSubMenu* grp, int row, menu* node, color* text,
                   color* back, color* dark, color* /*always null*/, color* light, color* sel,
                   int* width, int* height)
    : UMenuMedio(lst, wnd, grp), row_(row), text_(text), back_(back), dark_(dark),
      light_(light), sel_(sel), node_(node) {
  SetStr(kSlotName, u"item");
  int w = 0, h = kSepH;
  if (const zchar* name = Val(node_, u"name")) {
    h = kItemH;
    MnjWin* win = Frn().win;
    DevCon* dc = win ? win->NvoDevCon(nullptr) : nullptr;
    if (dc) {
      dc->SelFnt(dc->GetFnt(u"Arial", 16, 0, 0, 0, 0));
      w = TxtW(dc, name) + 32;
      if (const zchar* scut = Val(node_, u"scut")) w += TxtW(dc, scut) + 18;
      win->DelDevCon(dc);
    }
  }
  if (width) *width = w;
  if (height) *height = h;
}

USubMenu::~USubMenu() { CloseDropDown(0); }

GrpSubMenu* USubMenu::Grp() const { return static_cast<GrpSubMenu*>(Parent); }

// A missing node, a missing name and an empty one all make a separator, which then refuses every
// state above 0.
int USubMenu::IsSeparator() const { return Val(node_, u"name") == nullptr; }

// The position handed in is not used: the item goes to column 0 of its own row_, and the caller is
// sent on to the row after it.
void USubMenu::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int,
                           DevCon*) {
  int c = 0, r = row_;
  PlaceByCols(this, &c, &r, right, avail, 0);
  if (col) *col = 0;
  if (row) *row = row_ + 1;
}

int USubMenu::GetFocus() {
  if (!popup_) return selected_ ? 1 : 0;
  GrpSubMenu* g = popup_->GetGrp();
  return g && g->GetFocus() ? 3 : 2;
}

// Separators refuse flags above 0, which lets the focus moves of MenuNav pass over them.
int USubMenu::CanFocus(int flag) { return flag <= 0 || !IsSeparator() ? 1 : 0; }

Base* USubMenu::GetFocusElm(int) { return selected_ || popup_ ? this : nullptr; }

int USubMenu::SetFocus(int state, int, int) {
  if (state >= 1 && IsSeparator()) return 0;
  const int wasSel = selected_;
  const VntSubMenu* wasPopup = popup_;
  const bool hasKids = node_ && node_->GetChildCnt() > 0;
  // Focus moves carry the holder's state along with 2 raised to 3, so a leaf reached from an open
  // sub-menu gets 3. Taken as 1 it is selected; left at 3 it would reach OpenPopup and run its
  // macro. State 2 on a leaf does reach it, which is how a click runs the macro.
  if (state == 3 && !hasKids) state = 1;
  if (state == 0 || state == 1) {
    if (popup_) CloseDropDown(0);
    selected_ = state;
  } else {
    selected_ = 0;
    if (!popup_) OpenPopup();
    if (popup_) MenuNav::FocusFirst(popup_->GetGrp());
  }
  if (wasSel != selected_ || wasPopup != popup_) Invalidate(this);
  lastX_ = lastY_ = 0;
  return state ? 1 : 0;
}

void USubMenu::OpenPopup() {
  if (popup_ || !node_ || !Wnd) return;
  if (node_->GetChildCnt() > 0) {
    int zx = 0, zy = 0, zw = 0, zh = 0, ox = 0, oy = 0, bx = 0, by = 0, bw = 0, bh = 0;
    if (Zwnd* z = Wnd->GetZwnd()) z->GetDim(&zx, &zy, &zw, &zh);
    Wnd->GetTipOffset(&ox, &oy);
    GetWndBox(this, &bx, &by, &bw, &bh);
    popup_ = new VntSubMenu(zx + ox + bx + bw, zy + oy + by, node_, GetAttUp(this, u"clr", 0),
                            GetAttUp(this, u"bclr", 0), this, Wnd);
    return;
  }
  const zchar* macro = Val(node_, u"macro");
  const int n = macro ? TxtToInt(macro) : 0;
  if (!n) return;
  Vnt2* w = Wnd;
  // Climbs from popup to owner until a window of another kind is found, since the action goes into
  // that window's queue. If the climb runs out of owners or reaches the depth limit still on a
  // popup, nothing is queued.
  for (int i = 0; w && w->GetKind() == kKindSubMenuWnd && i < kMaxElmDepth; ++i) w = w->GetOwner();
  if (!w || w->GetKind() == kKindSubMenuWnd) return;
  if (VnEvntGrp* q = w->GetEvnts()) {
    q->AddAction(0, n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr);
  }
  if (Zwnd* z = w->GetZwnd()) z->Wake(0);
}

void USubMenu::CloseDropDown(int) {
  VntSubMenu* p = popup_;
  if (!p) return;
  // Cleared first, so that calls made while the popup closes find nothing left to close. selected_
  // stays as it is; SetFocus sets it afterwards.
  popup_ = nullptr;
  if (GrpSubMenu* g = p->GetGrp()) g->SetFocus(0, 0, 0);
  Vnt2::CloseAndDelete(p);
  Invalidate(this);
}

void USubMenu::DetachPopup() { popup_ = nullptr; }

// ---- Keys ----------------------------------------------------------------------------------

int USubMenu::HotKeyMatch(int code, int kind) const {
  const zchar* hk = Val(node_, u"hk");
  if (!hk) return 0;
  const int h = hk[0];
  // A capital also takes its small letter as a character, and a small letter its capital as a
  // system key. "S" (83) takes the characters 83 and 115, "s" (115) only the character 115, and
  // both take system key 83.
  const bool lower = h >= 'a' && h <= 'z';
  const bool upper = h + 32 >= 'a' && h + 32 <= 'z';
  if (kind == kKeyChar && code == h) return 1;
  if (kind == kKeySysDown && (code == h || (lower && code == h - 32))) return 1;
  return kind == kKeyChar && upper && code == h + 32;
}

int USubMenu::HandleKey(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  // The innermost popup sees a key first.
  if (popup_) {
    if (GrpSubMenu* g = popup_->GetGrp()) {
      // The nested group works on a copy. If that is kept, the mark moves to this key and the copy
      // stays; otherwise its State is read before DelCopy removes it.
      VnEvntK* copy = key->GetCopy();
      g->HandleKey(copy, design, out);
      if (copy->Keep) {
        key->Keep = 1;
        key->SetKeep();
        return 0;
      }
      const bool done = copy->State == kEvntDone;
      key->DelCopy();
      if (done) {
        MarkDone(key);
        return 1;
      }
    }
  }
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  // Up and Down belong to the open popup even where it cannot move: its selection stays,
  // and this level's does too.
  if (popup_ && kind == kKeyDown && (code == kVkUp || code == kVkDown)) {
    MarkDone(key);
    return 1;
  }
  // With d at 2 or 3 a popup of this level is open, and letters belong to the items in it.
  const int d = Grp() ? MenuNav::HolderState(Grp()) : 0;
  const bool hot = d < 2 && HotKeyMatch(code, kind);
  const bool enter = code == kVkEnter && kind == kKeyChar && selected_;
  const bool hasKids = node_ && node_->GetChildCnt() > 0;
  if (!hasKids && (enter || hot)) {
    if (node_ && Wnd) MenuPostActions(node_, Wnd, MenuPost::kPostAction);
    MarkDone(key);
    return 1;
  }
  if (hasKids && (enter || hot || (code == kVkRight && kind == kKeyDown && selected_))) {
    if (GrpSubMenu* g = Grp()) {
      for (size_t i = 0; i < g->GetChildCnt(); ++i) {
        Base* s = g->GetChildAt(i);
        if (s && s != this && s->GetFocus()) s->SetFocus(0, 0, 0);
      }
    }
    SetFocus(2, 0, 0);
    if (popup_) {
      if (GrpSubMenu* pg = popup_->GetGrp()) pg->SetFocus(1, 0, 0);
    }
    MarkDone(key);
    return 1;
  }
  const bool back = (code == kVkEscape && kind == kKeyChar) || (code == kVkLeft && kind == kKeyDown);
  // Closes one level per key: the item that owns the popup selects itself again. An item without a
  // popup returns 0 and leaves the key to the level above.
  if (back && popup_) {
    SetFocus(1, 0, 0);
    MarkDone(key);
    return 1;
  }
  return 0;
}

// ---- Mouse ---------------------------------------------------------------------------------

int USubMenu::HandleMouseLDown(VnEvntM* m) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (!HasPoint(this, x, y)) return 0;
  if (!popup_) {
    SetFocus(2, 0, 0);
    // A leaf's "macro" went through OpenPopup; otherwise its first page action.
    if (node_ && !node_->FindAtt(u"macro") && Wnd) {
      for (int code : {3, 4, 5, 6}) {
        if (MenuPostAction(node_, Wnd, MenuPost::kPostAction, code)) break;
      }
    }
  }
  MarkDone(m, this);
  return 1;
}

int USubMenu::HandleMouseMove(VnEvntM* m) {
  if (!m) return 0;
  int kind, x, y;
  m->GetMouse(&kind, &x, &y);
  if (!HasPoint(this, x, y)) {
    if (hot_) {
      hot_ = 0;
      Invalidate(this);
      if (Wnd) Wnd->RelCapture();
    }
    return 0;
  }
  // The first move after a focus change is only noted, so a popup that opens under a resting
  // pointer selects nothing by itself.
  if (lastX_ == 0 && lastY_ == 0) {
    lastX_ = x;
    lastY_ = y;
    return 0;
  }
  if (x == lastX_ && y == lastY_) return 0;
  lastX_ = x;
  lastY_ = y;
  if (GrpSubMenu* g = Grp()) {
    for (size_t i = 0; i < g->GetChildCnt(); ++i) {
      Base* s = g->GetChildAt(i);
      if (s && s != this && s->GetFocus()) s->SetFocus(0, 0, 0);
    }
  }
  hot_ = 0;
  const bool hasKids = node_ && node_->GetChildCnt() > 0;
  if (!IsSeparator()) {
    if (hasKids) {
      if (!popup_) SetFocus(2, 0, 0);
    } else if (!selected_) {
      // State 1 only: with state 2 the mere passing of the mouse would run a leaf's macro.
      SetFocus(1, 0, 0);
    }
    // The moves SetFocus made reset the position; this one counts as seen.
    lastX_ = x;
    lastY_ = y;
  }
  if (Wnd) Wnd->SetCapture(this);
  MarkDone(m, this);
  return 1;
}

// ---- Painting ------------------------------------------------------------------------------

void USubMenu::Paint(int, int, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!dc) return;
  int x, y, w, h;
  GetWndBox(this, &x, &y, &w, &h);
  const zchar* name = Val(node_, u"name");
  if (!name) {
    // A separator: a dark and a light line in its middle, the margins in the background.
    dc->SelBrush(dc->GetBrushStr(ClrTxt(back_)));
    // In a height of 8 the background takes rows 0 to 3 and 6 to 7, the dark line row 4 and the
    // light line row 5; both lines stop 2 pixels short of the sides.
    dc->FillRect(x, y, w, 4, cl, ct, cr, cb);
    dc->FillRect(x, y + 6, w, h - 6, cl, ct, cr, cb);
    dc->FillRect(x, y + 4, 2, 2, cl, ct, cr, cb);
    dc->FillRect(x + w - 2, y + 4, 2, 2, cl, ct, cr, cb);
    dc->SelPen(dc->GetPenStr(1, ClrTxt(dark_)));
    dc->DrawLineH(x + 2, y + 4, w - 4, cl, ct, cr, cb);
    dc->SelPen(dc->GetPenStr(1, ClrTxt(light_)));
    dc->DrawLineH(x + 2, y + 5, w - 4, cl, ct, cr, cb);
    return;
  }
  HFONT normal = dc->GetFnt(u"Arial", 16, 0, 0, 0, 0);
  HFONT under = dc->GetFnt(u"Arial", 16, 0, 0, 0, 1);
  // SetFocus clears selected_ when it opens a popup, so popup_ is what keeps the parent item lit.
  const bool lit = selected_ || popup_;
  color* fg = lit ? light_ : text_;
  color* bg = lit ? sel_ : back_;
  const std::u16string fgTxt = ClrTxt(fg) ? ClrTxt(fg) : u"";
  const std::u16string bgTxt = ClrTxt(bg) ? ClrTxt(bg) : u"";
  dc->SelFnt(normal);
  dc->SetTxtClrStr(fgTxt.c_str());
  dc->SetBkClrStr(bgTxt.c_str());
  int th = 0;
  const int lw = TxtW(dc, name, &th);
  const zchar* scut = Val(node_, u"scut");
  const int sw = scut ? TxtW(dc, scut) : 0;
  const int top = y + (h - th + 1) / 2;
  // Pushes the shortcut to the right: in a width of 150, 150 - (60 + 40 + 23) = 27, so it ends at
  // 10 + 60 + 27 + 40 = 137 and leaves 13 for the arrow. In a narrower box the gap stays at 10.
  const int gap = std::max(10, w - (lw + sw + 23));
  const int tx = x + 10;
  dc->SelBrush(dc->GetBrushStr(bgTxt.c_str()));
  // Around the texts: left, above, below, the gap after the label and the rest on the right.
  dc->FillRect(x, y, 10, h, cl, ct, cr, cb);
  dc->FillRect(tx, y, w - 10, top - y, cl, ct, cr, cb);
  dc->FillRect(tx, top + th, w - 10, y + h - top - th, cl, ct, cr, cb);
  dc->FillRect(tx + lw, top, gap, th, cl, ct, cr, cb);
  const int after = tx + lw + gap + sw;
  dc->FillRect(after, top, x + w - after, th, cl, ct, cr, cb);
  dc->DrawTxt(name, tx, top, cl, ct, cr, cb, -1, 0);
  if (scut) dc->DrawTxt(scut, tx + lw + gap, top, cl, ct, cr, cb, -1, 0);
  if (node_->GetChildCnt() > 0) {
    // The arrow: columns of 7, 5, 3 and 1 pixels, centred on the label.
    const int ax = x + lw + gap + sw + 14;
    const int ay = top + (th - 7 + 1) / 2;
    for (int c = 0; c < 4; ++c) {
      for (int py = top; py < top + th; ++py) {
        const bool on = py >= ay + c && py < ay + 7 - c;
        dc->DrawPixelStr(ax + c, py, on ? fgTxt.c_str() : bgTxt.c_str(), cl, ct, cr + 1, cb + 1);
      }
    }
  }
  const int hi = HotIndex(name, Val(node_, u"hk"));
  if (hi >= 0) {
    // At index 0 nothing stands before the hot key and the measuring is skipped; otherwise the
    // width of the preceding characters places the underlined letter over its plain copy.
    const int before = hi > 0 ? [&] {
      int bw = 0, bh = 0;
      dc->GetTxtDim(&bw, &bh, name, hi);
      return bw;
    }() : 0;
    dc->SelFnt(under);
    dc->DrawTxt(name + hi, tx + before, top, cl, ct, cr, cb, 1, 0);
    dc->SelFnt(normal);
  }
}
