// The menu bar: its items, shortcuts, Alt mode and keys.
#include "zfrn/pages/menu/GrpMenu.h"

#include "zfrn/pages/menu/MenuNav.h"
#include "zfrn/pages/menu/UMenu.h"
#include "zfrn/pages/menu/menu.h"
#include "zfrn/windows/base/VnEvnt.h"

namespace {

enum : int { kVkShift = 16, kVkCtrl = 17, kVkAlt = 18, kVkEscape = 27, kVkLeft = 37, kVkRight = 39 };

}  // namespace

GrpMenu::GrpMenu(EvntLst* lst, Vnt2* wnd, Base* parent)
    : Grupo(lst, wnd, parent, 10, -1), tree_(new menu) {
  SetStr(kSlotName, u"menuBar");
  SetDim(-1, 1, 10, 25);
}

GrpMenu::~GrpMenu() {
  DelChildren();
  delete tree_;
  tree_ = nullptr;
}

void GrpMenu::LoadXml(Elm* src, int valFlag) {
  Grupo::LoadXml(src, valFlag);
  if (!FindAtt(u"dim")) SetDim(-1, 1, 10, 25);
}

void GrpMenu::BuildItems() {
  DelChildren();
  const zchar* fg = GetAttUp(this, u"clr", 0);
  const zchar* bk = GetAttUp(this, u"bclr", 0);
  // Without colours of its own or above, the bar takes the defaults of positioned elements.
  const std::u16string txt = fg ? fg : GetAtt(u"clr") ? GetAtt(u"clr") : u"";
  const std::u16string back = bk ? bk : GetAtt(u"bclr") ? GetAtt(u"bclr") : u"";
  for (size_t i = 0; tree_ && i < tree_->GetChildCnt(); ++i) {
    menu* node = tree_->GetNode(i);
    if (!node) continue;
    auto* title = new UMenuG(Evnts, Wnd, this, node, txt.c_str(), back.c_str());
    title->Col = static_cast<int>(GetChildCnt());
    InsChild(GetChildCnt(), title);
  }
  auto* last = new UMenuI(Evnts, Wnd, this, txt.c_str(), back.c_str());
  last->Col = static_cast<int>(GetChildCnt());
  InsChild(GetChildCnt(), last);
  Invalidate(this);
}

void GrpMenu::TakeInput() {
  BaseP* p = ParentP();
  if (!p) return;
  p->NotifyAll(nullptr, 0, 0);
  p->KillFocusChild(nullptr, 0, this);
  p->SetFocusChild(nullptr, 1, this);
}

void GrpMenu::SuspendFocus(int design) {
  if (altMode_) {
    SetFocus(0, 0, 0);
    altMode_ = 0;
  }
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (Base* c = GetChildAt(i)) c->SuspendFocus(design);
  }
}

int GrpMenu::SetFocus(int state, int dir, int flag) {
  return MenuNav::SetGroupFocus(this, state, dir, flag);
}

int GrpMenu::HandleKey(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);

  // 1. Ctrl leaves the Alt mode and the bar.
  if (ctrl && altMode_) {
    SetFocus(0, 0, 0);
    altMode_ = 0;
    MarkDone(key);
    return 1;
  }
  // 2. Releasing Alt over a hot title only clears the hover highlight.
  if (code == kVkAlt && kind == kKeySysUp) {
    bool anyHot = false;
    for (size_t i = 0; i < GetChildCnt(); ++i) {
      auto* t = dynamic_cast<UMenu*>(GetChildAt(i));
      if (t && t->IsHot()) {
        anyHot = true;
        t->ClrHot();
      }
    }
    if (anyHot) {
      Invalidate(this);
      return 0;
    }
  }
  // 3. Shortcuts anywhere in the tree.
  if (code != kVkShift && code != kVkCtrl && code != kVkAlt && tree_) {
    const int k = NormScutKey(code, ctrl);
    for (size_t i = 0; i < tree_->GetChildCnt(); ++i) {
      if (menu* hit = MenuFindScut(tree_->GetNode(i), shift, ctrl, alt, k)) {
        MenuPostActions(hit, Wnd, MenuPost::kOwnQueue);
        MarkDone(key);
        return 1;
      }
    }
  }
  // 4. The Alt mode: a lone Alt tap selects the first title; pressing Alt over an open menu
  // closes it, and its release is swallowed.
  const int held = MenuNav::HolderState(this);
  if (code == kVkAlt && kind == kKeySysDown) {
    if (altMode_ || !held) {
      altMode_ = 0;
    } else {
      SetFocus(0, 0, 0);
      altMode_ = 1;
    }
    MarkDone(key);
    return 1;
  }
  if (code == kVkAlt && kind == kKeySysUp && !held) {
    if (altMode_) {
      altMode_ = 0;
      MarkDone(key);
      return 1;
    }
    altMode_ = 1;
  } else {
    altMode_ = 0;
  }
  // 5. The titles in order.
  key->State = 1;
  const bool dsgn = design && GetCaretState() && !(code == kVkEscape && kind == kKeyChar);
  if (dsgn ? Grupo::HandleKey(key, 1, out) : MenuNav::OfferToChildren(this, key, 0, out)) return 1;
  if (key->Keep || key->State == kEvntDone) return key->State == kEvntDone;
  // 6. Left and Right along the bar, round at the ends; an open menu stays open.
  const int st = MenuNav::HolderState(this);
  if (kind == kKeyDown && (code == kVkRight || code == kVkLeft) && st) {
    if (code == kVkRight ? MenuNav::FocusNext(this, 1, 0) : MenuNav::FocusPrev(this, 1, 0)) {
      MarkDone(key);
      return 1;
    }
  }
  // 7. While a title is selected or open the bar keeps every key.
  if (!st) return 0;
  if (kind == kKeyDown && code == kVkLeft) MenuNav::FocusLast(this);
  if (kind == kKeyDown && code == kVkRight) MenuNav::FocusFirst(this);
  MarkDone(key);
  return 1;
}
