// The menu tree's keys and mouse: moves, walks, hot keys, node keys, the search box, view
// scrolling, clicks, double clicks and the wheel.
#include <string>

#include "shared/ztext.h"
#include "zfrn/elements/Scroll.h"
#include "zfrn/elements/tree/TreeScr.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

enum : int {
  kVkInsert = 45, kVkPgUp = 33, kVkPgDn = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37,
  kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkC = 67,
};

// kNone also means that no stage moved anything, so the final step is skipped. kTree lays out this
// element alone; kPage goes through LayoutKind(1), for changes that can alter the height of the
// tree.
enum class Relayout { kNone, kTree, kPage };

}  // namespace

// ---- Layout requests --------------------------------------------------------------------

void TreeV2::LayoutKind(int page) {
  // With page set, the parent itself is tried as edit root first, then the nearest one above it.
  // If neither exists the direct parent is laid out, and an element without a parent falls back to
  // itself.
  Base* target = this;
  if (page && Parent) {
    BaseP* p = ParentP();
    if (p && p->EdtRootFlag) target = p;
    else if (Base* r = Parent->Parent ? GetEdtRoot(Parent->Parent) : nullptr) target = r;
    else target = Parent;
  }
  target->Layout(nullptr);
  Invalidate(target);
}

// ---- Keys -------------------------------------------------------------------------------

int TreeV2::HandleKey(VnEvntK* e, int, Base**) {
  // The key passes through a chain of stages: moves, walks, hot keys, node keys, view scrolling. A
  // stage that takes it sets handled, which bars the later ones, and records the layout it needs;
  // layout, caret and page request are then dealt with once at the end.
  arbol2* root = Root();
  if (!e || !root) return 0;
  int key, kind, shift, ctrl, alt;
  e->GetKeyAll(&key, &kind, &shift, &ctrl, &alt);
  const bool single = TreeScr::SingleBranch(this);
  const bool active = IsActive();
  const bool editing = IsEditing();
  const bool none = !shift && !ctrl && !alt;
  bool handled = false;
  Relayout relayout = Relayout::kNone;
  TreePagReq req;
  int show = 1;

  // Moves of the current node.
  if (kind == kKeyDown && none && active && !editing) {
    auto down = [&] {
      if (arbol2* n = arbol2::NextVis(root, CurNode)) CurNode = n;
    };
    auto up = [&] {
      if (arbol2* n = arbol2::PrevVis(root, CurNode)) CurNode = n;
    };
    // One row less than fits, so that a row of the old view stays in sight: a parent 400 high with
    // rows of 16 gives 25 - 1 = 24 steps. A parent lower than one row gives -1 and the loops below
    // do nothing.
    const int page = Parent && RowH > 0 ? Parent->H / RowH - 1 : 0;
    switch (key) {
      case kVkHome:
        if (arbol2* n = arbol2::FirstVis(root)) CurNode = n;
        relayout = Relayout::kTree;
        break;
      case kVkEnd:
        if (arbol2* n = arbol2::LastVis(root)) CurNode = n;
        relayout = Relayout::kTree;
        break;
      case kVkDown:
        down();
        relayout = Relayout::kTree;
        break;
      case kVkUp:
        up();
        relayout = Relayout::kTree;
        break;
      case kVkPgUp:
        for (int i = 0; i < page; ++i) up();
        relayout = Relayout::kTree;
        break;
      case kVkPgDn:
        for (int i = 0; i < page; ++i) down();
        relayout = Relayout::kPage;
        break;
      default:
        break;
    }
    handled = relayout != Relayout::kNone;
  }
  // The walks through every node, opening branches on the way.
  if (!handled && kind == kKeySysDown && alt && !shift && !ctrl && (key == kVkDown || key == kVkUp)) {
    if (key == kVkDown) WalkNext(&req);
    else WalkPrev(&req);
    show = active ? 0 : 1;
    relayout = Relayout::kPage;
    handled = true;
  }

  // Hot keys.
  if (kind == kKeyChar && key >= u'a' && key <= u'z') key -= 32;
  // Letters have been raised to capitals by now, as HotKey expects. Without a match it answers
  // null, handled stays false and the character still reaches NavKey.
  if (!handled && kind == kKeyChar && none && active && !editing &&
      ((key >= u'A' && key <= u'Z') || (key >= u'0' && key <= u'9'))) {
    if (arbol2* n = arbol2::HotKey(root, key, CurNode, &req)) {
      CurNode = n;
      handled = true;
      relayout = Relayout::kPage;
    }
  }

  // Copying the page name runs whatever took the key before.
  if (kind == kKeyDown && (key == kVkInsert || key == kVkC) && ctrl && !shift && !alt &&
      GetFocusElm(0) == this && !editing && ExecCopy()) {
    MarkDone(e);
  }

  // The current node's own keys, the search box first.
  if (!handled && active) {
    int nav = 0;
    TreePagReq navReq;
    if (arbol2::NavKey(root, key, kind, shift, ctrl, alt, &CurNode, root, FocusSt, &nav, &navReq, e)) {
      handled = true;
      relayout = Relayout::kPage;
      // A search result only points at a node, so it is selected in the tree and req stays empty;
      // any other node's request is passed on to OpenReq below.
      if (navReq.produced && navReq.hit) {
        SelectHit(CurNode);
      } else {
        req = navReq;
      }
    }
  }

  // View scrolling that leaves the current node where it is.
  if (!handled && active && !editing && kind == kKeyDown && ctrl && !alt) {
    // Two separate answers: the return value asks for a layout, take claims the key. relayout
    // stays kNone, because the final step would scroll the current node back into view and undo
    // the scrolling.
    bool take = false;
    if (TreeScr::CtrlScroll(this, key, shift, &take)) LayoutKind(1);
    if (take) MarkDone(e);
  }

  // The order matters: closing branches changes which rows exist, the layout then places them, and
  // only after that does the caret rectangle hold positions that ScrollIntoView can use.
  if (relayout != Relayout::kNone) {
    if (single && CurNode) arbol2::CloseOthers(root, CurNode);
    LayoutKind(relayout == Relayout::kPage);
    int x, y, w, h;
    GetCaretRect(&x, &y, &w, &h);
    if (CurNode) ScrollIntoView(&x, &y, w, h);
    OpenReq(req, show);
  }
  if (handled || req.produced) MarkDone(e);
  // Read from the event and not from handled, since copying and view scrolling mark the event done
  // without setting handled.
  return e->State == kEvntDone;
}

// ---- Mouse ------------------------------------------------------------------------------

int TreeV2::HandleMouseLDown(VnEvntM* m) {
  arbol2* root = Root();
  int x, y;
  if (!TreeScr::MouseAt(this, m, root, &x, &y)) return 0;
  if (Base* bar = GetScrollBarAt(x, y)) return bar->HandleMouseLDown(m);
  TreeScr::TakeInput(this);
  int bx;
  GetWndBox(this, &bx, nullptr, nullptr, nullptr);
  // HitTest moves CurNode in place, so the old value must be kept to notice a new selection.
  // Opening a branch by its expander leaves CurNode alone and therefore closes no other branch.
  arbol2* old = CurNode;
  const int changed = arbol2::HitTest(root, x, y, 0, bx, W, &CurNode);
  if (CurNode != old && TreeScr::SingleBranch(this) && CurNode) arbol2::CloseOthers(root, CurNode);
  if (changed) TreeScr::HitChanged(this, 1);
  MarkDone(m, this);
  return 1;
}

int TreeV2::HandleMouseDblClk(VnEvntM* m) {
  arbol2* root = Root();
  int x, y;
  if (!TreeScr::MouseAt(this, m, root, &x, &y)) return 0;
  if (Base* bar = GetScrollBarAt(x, y)) return bar->HandleMouseDblClk(m);
  int bx;
  GetWndBox(this, &bx, nullptr, nullptr, nullptr);
  const int changed = arbol2::HitTest(root, x, y, 1, bx, W, &CurNode);
  const bool single = TreeScr::SingleBranch(this);
  auto relayParent = [&] {
    if (Parent) {
      Parent->Layout(nullptr);
      Invalidate(Parent);
    } else {
      Layout(nullptr);
      Invalidate(this);
    }
  };
  if (CurNode && CurNode->Logo) {
    // The children are closed one by one because CloseAll on the root would clear the root's own
    // Open, and FirstVis and LastVis would then answer the root, which is no row.
    for (size_t i = 0; i < root->KidCnt(); ++i) arbol2::CloseAll(root->Kid(i));
    relayParent();
    return 0;
  }
  if (!CurNode) return 0;
  if (CurNode->Hit) {
    SelectHit(CurNode);
    int cx, cy, cw, ch;
    GetCaretRect(&cx, &cy, &cw, &ch);
    ScrollIntoView(&cx, &cy, cw, ch);
    if (single && CurNode) arbol2::CloseOthers(root, CurNode);
    relayParent();
    return 0;
  }
  TreePagReq req;
  req.From(CurNode, 0);
  OpenReq(req, 1);
  if (changed) TreeScr::HitChanged(this, 0);
  if (single && CurNode) arbol2::CloseOthers(root, CurNode);
  return 0;
}

int TreeV2::HandleMouseWheel(VnEvntM* m) {
  int x, amount;
  // The second coordinate that MouseAt delivers is used here as the wheel amount, where the click
  // handlers read y. If the view does not move, the event stays unmarked and LastWheel keeps its
  // value.
  if (!TreeScr::MouseAt(this, m, Root(), &x, &amount)) return 0;
  if (!TreeScr::WheelScroll(this, amount)) return 0;
  LastWheel = amount;
  Invalidate(this);
  MarkDone(m, this);
  return 1;
}
