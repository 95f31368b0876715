// The scrolling and input steps both trees share.
#include "zfrn/elements/tree/TreeScr.h"

#include "zfrn/elements/BaseScr.h"
#include "zfrn/windows/base/VnEvnt.h"

namespace {

// Moves the view for Ctrl keys and the wheel, and holds the steps the trees share around mouse
// input and focus. The scroll helpers go through BaseScr::Scroll, with 1 for the rows and 0 for
// the columns, and fold its results into one moved value. The steps that need the parent check for
// it first and go on without it.
enum : int {
  kVkPgUp = 33, kVkPgDn = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
  kVkDown = 40,
};

// Scroll codes of BaseScr::Scroll.
enum : int { kBack = 0, kOn = 1, kPageBack = 2, kPageOn = 3, kTo = 5 };

}  // namespace

namespace TreeScr {

int CtrlScroll(BaseScr* e, int key, int shift, bool* take) {
  int moved = 0;
  bool t = true;
  switch (key) {
    case kVkPgUp: moved = e->Scroll(1, kPageBack, 0); t = moved != 0; break;
    case kVkPgDn: moved = e->Scroll(1, kPageOn, 0); t = moved != 0; break;
    case kVkLeft: moved = e->Scroll(0, kBack, 0); break;
    case kVkRight: moved = e->Scroll(0, kOn, 0); break;
    case kVkUp: t = !shift; if (t) moved = e->Scroll(1, kBack, 0); break;
    case kVkDown: t = !shift; if (t) moved = e->Scroll(1, kOn, 0); break;
    // The bitwise or runs both scrolls; a logical or would skip the return to the first column
    // once the rows had moved.
    case kVkEnd: moved = e->Scroll(1, kTo, e->TotRows) | e->Scroll(0, kTo, 0); break;
    case kVkHome: moved = e->Scroll(1, kTo, 0) | e->Scroll(0, kTo, 0); break;
    default: t = false; break;
  }
  if (take) *take = t;
  return moved;
}

int WheelScroll(BaseScr* e, int amount) {
  int moved = 0;
  // One step that moves is enough for the result, as when the view reaches its end after the first
  // line.
  for (int i = 0; i < 3; ++i) moved |= e->Scroll(1, amount > 0 ? kOn : kBack, 0);
  return moved;
}

void TakeInput(BaseScr* e) {
  if (BaseP* p = e->ParentP()) {
    p->KillFocusChild(nullptr, 0, e);
    p->SetFocusChild(e, 1, e);
  }
  e->NotifyAll(e, 0, 0);
  e->SetFocus(1, 0, 0);
  Base::EdtRootReleaseCaret(e->Parent);
}

bool MouseAt(BaseScr* e, VnEvntM* m, bool hasTree, int* x, int* y) {
  if (!m || !hasTree) return false;
  BaseP* p = e->ParentP();
  if (p && p->ExecOnExit()) return false;
  int kind;
  m->GetMouse(&kind, x, y);
  return true;
}

void HitChanged(BaseScr* e, int showIdx) {
  e->SyncBookPart(showIdx);
  e->Layout(nullptr);
  Base::Invalidate(e->Parent ? e->Parent : e);
}

bool SingleBranch(BaseScr* e) {
  const zchar* close = e->OwnAtt(u"close");
  // Only the first character counts, and its case matters: "Yes" works like "Y", "y" does not.
  return close && close[0] == u'Y';
}

void DefFnt(BaseScr* e, const zchar** face, int* size, int* bold, int* italic, int* underline) {
  if (BaseP* p = e->ParentP()) {
    p->GetDefFnt(face, size, bold, italic, underline);
    return;
  }
  if (face) *face = u"Arial";
  if (size) *size = 16;
  if (bold) *bold = 0;
  if (italic) *italic = 0;
  if (underline) *underline = 0;
}

}  // namespace TreeScr
