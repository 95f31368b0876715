// The reference tree's keys and mouse: edit mode, the label editor first, moves, commands,
// walks, hot keys, copy and save, view scrolling, clicks with drag selection and the wheel.
#include <algorithm>

#include "win/Zwnd.h"
#include "zfrn/elements/Scroll.h"
#include "zfrn/elements/tree/Ref2.h"
#include "zfrn/elements/tree/TreeScr.h"
#include "zfrn/elements/tree/arbol2.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

// Turns the tree's key and mouse events into changes of the current node, open states, label text
// and page requests. A key passes through a chain of steps, and one that sets handled shuts out
// the later ones, save copying. Steps that change the tree note the needed layout in relayout and
// a page to open in req, and one block near the end of HandleKey acts on both. A mouse press
// stores the anchor and DragSel in the edited node; moves extend the selection from them until the
// release clears DragSel.
enum : int {
  kVkEnter = 13, kVkPgUp = 33, kVkPgDn = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38,
  kVkRight = 39, kVkDown = 40, kVkInsert = 45, kVkDelete = 46, kVkC = 67, kVkS = 83,
  kCodeEdit = 123,
};

// How far a key's effect reaches: kTree lays out only this element, kPage starts at the edit root
// of the parent, and kNone skips layout, caret, scrolling and page opening altogether.
enum class Relayout { kNone, kTree, kPage };

}  // namespace

// With page set, the target is the edit root found from Parent, or Parent itself when there is no
// such root; without a parent the element lays out itself.
void Ref2::LayoutKind(int page) {
  Base* target = this;
  if (page && Parent) {
    Base* r = GetEdtRoot(Parent);
    target = r ? r : Parent;
  }
  target->Layout(nullptr);
  Invalidate(target);
}

int Ref2::HandleKey(VnEvntK* e, int, Base**) {
  RefTre* root = Root();
  if (!e || !root) return 0;
  int key, kind, shift, ctrl, alt;
  e->GetKeyAll(&key, &kind, &shift, &ctrl, &alt);
  // F12, or the character "{" of the same code, switches edit mode: only where the window
  // allowed editing, since a save would otherwise go out from a read-only tree.
  if (key == kCodeEdit && EdtAllowed) {
    EdtOn = !EdtOn;
    if (!EdtOn && CurNode && CurNode->Edt) CurNode->SetEdt(0);
    Invalidate(this);
    MarkDone(e);
    return 1;
  }
  const bool single = TreeScr::SingleBranch(this);
  const bool active = IsActive();
  const bool none = !shift && !ctrl && !alt;
  const bool onlyCtrl = ctrl && !shift && !alt;
  RefTre* cur = CurNode && CurNode != root ? CurNode : nullptr;
  bool handled = false;
  Relayout relayout = Relayout::kNone;
  TreePagReq req;
  int show = 1;

  if (EdtOn && cur && cur->EdtKey(key, kind, shift, ctrl, alt, ClientRight()) && active) {
    handled = true;
    relayout = Relayout::kTree;
  }

  if (!handled && kind == kKeyDown) {
    // One row less than fits: a parent height of 400 with rows of 16 gives 400 / 16 - 1 = 24
    // steps. Testing RowH keeps the division from running with zero.
    const int page = Parent && RowH > 0 ? Parent->H / RowH - 1 : 0;
    auto down = [&] {
      // With nothing or only the hidden root current, down and up both start at the first shown
      // node. A null result, as after the last node, leaves CurNode where it is.
      RefTre* n = CurNode && CurNode != root ? root->NextVis(CurNode) : root->FirstVis();
      if (n) CurNode = n;
    };
    auto up = [&] {
      RefTre* n = CurNode && CurNode != root ? root->PrevVis(CurNode) : root->FirstVis();
      if (n) CurNode = n;
    };
    auto take = [&](Relayout r) {
      handled = true;
      relayout = r;
    };
    if (key == kVkEnter && shift && !ctrl && !alt && EdtOn) {
      ExecCmd(53, 0, nullptr);
      take(Relayout::kPage);
    } else if (key == kVkEnter && onlyCtrl && EdtOn) {
      ExecCmd(54, 0, nullptr);
      take(Relayout::kPage);
    } else if (none && active && key == kVkHome) {
      if (RefTre* n = root->FirstVis()) CurNode = n;
      take(Relayout::kTree);
    } else if (none && active && key == kVkEnd) {
      if (root->KidCnt()) CurNode = root->LastVis();
      take(Relayout::kTree);
    } else if (none && active && key == kVkDown) {
      down();
      take(Relayout::kTree);
    } else if (onlyCtrl && active && EdtOn && (key == kVkDown || key == kVkUp)) {
      ExecCmd(key == kVkDown ? 71 : 72, 0, nullptr);
      take(Relayout::kPage);
    } else if (none && active && key == kVkUp) {
      up();
      take(Relayout::kTree);
    } else if (none && active && key == kVkPgUp) {
      for (int i = 0; i < page; ++i) up();
      take(Relayout::kTree);
    } else if (none && active && key == kVkPgDn) {
      for (int i = 0; i < page; ++i) down();
      take(Relayout::kPage);
    } else if (onlyCtrl && EdtOn && key == kVkS) {
      Save();
      handled = true;
    }
  }
  if (!handled && kind == kKeySysDown && alt && !shift && !ctrl && (key == kVkDown || key == kVkUp)) {
    if (key == kVkDown) WalkNext(&req);
    else WalkPrev(&req);
    show = active ? 0 : 1;
    handled = true;
    relayout = Relayout::kPage;
  }

  // Only characters are folded, 'a' 97 becoming 'A' 65; as key-down codes the values 97 to 122
  // stand for number pad and function keys.
  if (kind == kKeyChar && key >= u'a' && key <= u'z') key -= 32;
  if (!handled && kind == kKeyChar && none && active &&
      ((key >= u'A' && key <= u'Z') || (key >= u'0' && key <= u'9'))) {
    if (RefTre* n = RefTre::HotKey(root, key, cur, &req)) {
      CurNode = n;
      handled = true;
      relayout = Relayout::kPage;
    }
  }

  // Copying marks the event but leaves handled unset, so no layout follows; the navigation below
  // ignores the key because Ctrl is down.
  if (kind == kKeyDown && (key == kVkInsert || key == kVkC) && onlyCtrl && GetFocusElm(0) == this &&
      EdtOn && ExecCopy()) {
    MarkDone(e);
  }

  if (!handled) {
    if (kind == kKeyDown && key == kVkDelete && onlyCtrl && EdtOn) {
      ExecCmd(56, 0, nullptr);
      handled = true;
      relayout = Relayout::kPage;
    } else if (active) {
      int nav = 0;
      if (RefTre::NavKey(root, key, kind, shift, ctrl, alt, &CurNode, root, FocusSt, &nav, &req)) {
        handled = true;
        relayout = Relayout::kPage;
      }
    }
  }

  if (!handled && active && kind == kKeyDown && ctrl && !alt) {
    bool take = false;
    if (TreeScr::CtrlScroll(this, key, shift, &take)) LayoutKind(1);
    if (take) MarkDone(e);
  }

  if (relayout != Relayout::kNone) {
    // Order matters here: branches must be closed before the layout places the nodes, and the
    // caret rectangle depends on where the layout has put them.
    if (single && CurNode && CurNode != root) root->CloseOthers(CurNode);
    LayoutKind(relayout == Relayout::kPage);
    UpdCaret();
    int x = CaretX, y = CaretY, w = CaretW, h = CaretH;
    if (w && h) ScrollIntoView(&x, &y, w, h);
    OpenReq(req, show);
  }
  if (handled) MarkDone(e);
  // The event's state decides, not handled, because copying and Ctrl scrolling mark the event
  // without setting handled.
  return e->State == kEvntDone;
}

// ---- Mouse ------------------------------------------------------------------------------

int Ref2::HandleMouseLDown(VnEvntM* m) {
  RefTre* root = Root();
  int x, y;
  if (!TreeScr::MouseAt(this, m, root, &x, &y)) return 0;
  if (Base* bar = GetScrollBarAt(x, y)) return bar->HandleMouseLDown(m);
  TreeScr::TakeInput(this);
  RefTre* old = CurNode;
  const int right = ClientRight();
  const int changed = RefTre::HitTest(root, x, y, 0, right, &CurNode);
  // A press on the node that is already current places its label caret; one that changes the
  // current node ends the old node's label edit instead.
  if (CurNode == old && CurNode && CurNode != root) CurNode->SetCaretAt(x, y, right);
  if (CurNode != old) {
    if (old && old->Edt) old->SetEdt(0);
    if (TreeScr::SingleBranch(this) && CurNode && CurNode != root) root->CloseOthers(CurNode);
  }
  if (changed) TreeScr::HitChanged(this, 1);
  MarkDone(m, this);
  if (Wnd) Wnd->SetCapture(this);
  if (CurNode && CurNode->Edt) {
    CurNode->SetCaretAt(x, y, right);
    // The anchor must be read after SetCaretAt has moved Caret. The selection starts empty as -1,
    // -1, and DragSel lets HandleMouseMove widen it from the anchor.
    CurNode->SelAnchor = CurNode->Caret;
    CurNode->SelBeg = CurNode->SelEnd = -1;
    CurNode->DragSel = 1;
    UpdCaret();
  }
  return 1;
}

int Ref2::HandleMouseLUp(VnEvntM* m) {
  int x, y;
  if (!TreeScr::MouseAt(this, m, Root(), &x, &y)) return 0;
  if (Wnd) Wnd->RelCapture();
  if (CurNode && CurNode->Edt) {
    CurNode->DragSel = 0;
    Invalidate(this);
  }
  return 0;
}

int Ref2::HandleMouseMove(VnEvntM* m) {
  int x, y;
  if (!TreeScr::MouseAt(this, m, Root(), &x, &y)) return 0;
  RefTre* n = CurNode;
  if (!n || !n->Edt || !n->DragSel) return 0;
  n->SetCaretAt(x, y, ClientRight());
  // Dragging can run either way: anchor 5 with caret 2 gives SelBeg 2 and SelEnd 5. Equal ends
  // turn into -1, -1, the value for no selection.
  n->SelBeg = std::min(n->SelAnchor, n->Caret);
  n->SelEnd = std::max(n->SelAnchor, n->Caret);
  if (n->SelBeg == n->SelEnd) n->SelBeg = n->SelEnd = -1;
  UpdCaret();
  Invalidate(this);
  return 1;
}

int Ref2::HandleMouseDblClk(VnEvntM* m) {
  RefTre* root = Root();
  int x, y;
  if (!TreeScr::MouseAt(this, m, root, &x, &y)) return 0;
  if (Base* bar = GetScrollBarAt(x, y)) return bar->HandleMouseDblClk(m);
  const int right = ClientRight();
  if (RefTre::HitTest(root, x, y, 1, right, &CurNode)) TreeScr::HitChanged(this, 0);
  if (CurNode && CurNode->Edt) {
    CurNode->SelectWordAt(x, y, right);
    UpdCaret();
    Invalidate(this);
  }
  return 0;
}

int Ref2::HandleMouseWheel(VnEvntM* m) {
  int x, amount;
  if (!TreeScr::MouseAt(this, m, Root(), &x, &amount)) return 0;
  Zwnd* z = Wnd ? Wnd->GetZwnd() : nullptr;
  if (z && z->IsKeyDown(-2)) {
    // An amount of zero or less raises the zoom level; a positive one lowers it but stops at
    // kBaseZoom, 13. At that floor the event is still taken.
    if (amount <= 0) SetZoom(ZoomLvl + 1);
    else if (ZoomLvl > kBaseZoom) SetZoom(ZoomLvl - 1);
    Invalidate(this);
    MarkDone(m, this);
    return 1;
  }
  if (!TreeScr::WheelScroll(this, amount)) return 0;
  LastWheel = amount;
  Invalidate(this);
  MarkDone(m, this);
  return 1;
}
