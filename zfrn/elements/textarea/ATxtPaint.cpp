// The text area's mouse (press, drag selection, release, double click, wheel) and painting.
#include <algorithm>

#include "draw/DevCon.h"
#include "draw/color.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "win/Zwnd.h"
#include "zfrn/elements/Scroll.h"
#include "zfrn/elements/textarea/ATxt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Turns mouse positions into caret and selection changes, and paints the wrapped text. A press
// sets Dragging and, while editing, places the caret; moves then stretch SelStart and SelEnd
// between SelAnchor and the caret until the release clears Dragging. A double click starts editing
// or, when editing already, selects a word. The mouse handlers draw nothing themselves but call
// Invalidate; painting derives the origin from the scroll offsets, walks the lines of a TxtWrap
// and hands those that reach the clip to PaintLine.
bool IsDelim(zchar c) { return c == u' ' || c == u'"' || c == u'\'' || c == u'/'; }

// The window manager's display context, for the mouse's hit tests.
struct HitDc {
  // MeasureTxt runs before the context is used, so the hit test sees the same text measurements as
  // painting. Without a window manager dc stays null and is handed on as null.
  explicit HitDc(BaseP* e) : win(Frn().win) {
    if (win) dc = win->NvoDevCon(nullptr);
    if (dc) e->MeasureTxt(dc);
  }
  ~HitDc() {
    if (dc) win->DelDevCon(dc);
  }
  // A copy would delete the same context a second time.
  HitDc(const HitDc&) = delete;
  HitDc& operator=(const HitDc&) = delete;
  MnjWin* win;
  DevCon* dc = nullptr;
};

}  // namespace

// ==== Mouse =================================================================================

int ATxt::EdtMouseLDown(VnEvntM* m) {
  if (!m) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  DsgnMouseDown(m);
  // Scroll bars come before the content test, and a press on one leaves caret, selection and
  // Dragging as they were.
  if (Base* bar = GetScrollBarAt(x, y)) {
    bar->HandleMouseLDown(m);
    return m->State == kEvntDone;
  }
  if (!InContent(x, y)) return 0;
  Dragging = 1;
  if (Editing) {
    {
      HitDc hd(this);
      Caret = HitTest(hd.dc, x, y);
    }
    ColMemory = x;
    PlaceCaretBox(1);
    ClrSel();
  }
  Base::SetCaretState(Editing);
  Invalidate(Host());
  // With no anchor, the first move of the coming drag takes the caret position left by this press.
  SelAnchor = -1;
  return 0;
}

int ATxt::HandleMouseMove(VnEvntM* m) {
  if (!m || !Editing || !Dragging) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  if (!InContent(x, y)) return 0;
  // Read before the hit test overwrites Caret, since the first move of a drag needs the old
  // position as its anchor.
  const int64_t from = Caret;
  {
    HitDc hd(this);
    Caret = HitTest(hd.dc, x, y);
  }
  PlaceCaretBox(0);
  Base::SetCaretState(Editing);
  Invalidate(Host());
  // The selection runs from where the drag began (the press left the caret there) to the
  // caret, either way round.
  if (SelAnchor < 0) SelAnchor = from;
  // A press at 5 dragged back to 2 gives 2 to 5; returning to 5 makes both ends equal, which
  // becomes -1, no selection.
  SelStart = std::min(SelAnchor, Caret);
  SelEnd = std::max(SelAnchor, Caret);
  if (SelStart == SelEnd) SelStart = SelEnd = -1;
  return 0;
}

int ATxt::EdtMouseLUp(VnEvntM* m) {
  Dragging = 0;
  MarkDone(m, this);
  return 1;
}

int ATxt::EdtMouseDblClk(VnEvntM* m) {
  if (!m) return 0;
  int kind = 0, x = 0, y = 0;
  m->GetMouse(&kind, &x, &y);
  // The first double click only opens the editor: selection, overwrite mode and undo history start
  // afresh, and no word is selected.
  if (!Editing) {
    Editing = 1;
    ClrSel();
    Overwrite = 0;
    Caret = 0;
    Undos.Clear();
    int64_t at;
    {
      HitDc hd(this);
      at = HitTest(hd.dc, x, y);
    }
    MoveCaretTo(at);
    PlaceCaretBox(1);
    Base::SetCaretState(1);
    Invalidate(Host());
    // The press sets Dragging even when not editing, so with Editing now on, the next move would
    // otherwise start a selection.
    Dragging = 0;
    MarkDone(m, this);
    return 1;
  }
  if (!InContent(x, y)) return 0;
  int64_t s;
  {
    HitDc hd(this);
    s = HitTest(hd.dc, x, y);
  }
  while (s > 0 && Text[s - 1] == u' ') --s;
  while (s > 0 && !IsDelim(Text[s - 1])) --s;
  // In "one two" a hit at 5 backs up to 4 and runs on to 7, selecting "two". After a closing slash
  // at the end of the text nothing is left to run over, so the selection is cleared.
  int64_t e = s;
  while (e < Len() && !IsDelim(Text[e])) ++e;
  Caret = s;
  if (e > s) {
    SelStart = s;
    SelEnd = e;
  } else {
    SelStart = SelEnd = -1;
  }
  Invalidate(Host());
  return 0;
}

int ATxt::EdtMouseWheel(VnEvntM* m) {
  if (!m) return 0;
  int kind = 0, x = 0, delta = 0;
  // The third value is read as the wheel delta here, where the other handlers read y.
  m->GetMouse(&kind, &x, &delta);
  Zwnd* z = Host()->Wnd ? Host()->Wnd->GetZwnd() : nullptr;
  if (z && z->IsKeyDown(-2)) {
    // Ctrl+wheel spaces the lines closer or wider until the next measuring.
    if (delta > 0) {
      // The height never shrinks below 13 here; growing has no limit.
      if (LineH > 13) --LineH;
    } else {
      ++LineH;
    }
    Invalidate(this);
    MarkDone(m, this);
    return 1;
  }
  // Up to three scroll steps are tried, and one that moves is enough. At the limit the event stays
  // unmarked and 0 is returned.
  const int sy = ScrollY;
  int moved = 0;
  for (int i = 0; i < 3; ++i) moved |= Scroll(1, delta > 0 ? 1 : 0, 0);
  if (!moved) return 0;
  // Keeps the origin in step with ScrollY before the next paint: scrolling from 0 to 48 lowers
  // OriginY by 48.
  OriginY -= ScrollY - sy;
  LastWheel = delta;
  Invalidate(this);
  MarkDone(m, this);
  return 1;
}

// ==== Painting ==============================================================================

void ATxt::EdtPaintArea(int left, int top, int right, int bottom, color* txtClr, color* bkClr,
                        DevCon* dc, int clipLeft, int clipTop, int clipRight, int clipBottom) {
  if (!dc) return;
  OriginX = left - ScrollX;
  OriginY = top - ScrollY;
  // The host's font: the widths drawn are the widths every layout query measures.
  MeasureTxt(dc);
  int bx, by, bw, bh;
  GetCaretBox(dc, &bx, &by, &bw, &bh);
  // Caret state is touched only when the box has changed; a box whose top left corner lies outside
  // the clip turns the caret off.
  if (bx != CaretX || by != CaretY || bw != CaretW || bh != CaretH) {
    CaretX = bx;
    CaretY = by;
    CaretW = bw;
    CaretH = bh;
    const bool inside = bx >= clipLeft && bx <= clipRight && by >= clipTop && by <= clipBottom;
    Base::SetCaretState(inside ? Editing : 0);
  }
  HBRUSH bkBrush = dc->GetBrush(bkClr);
  dc->SelBrush(bkBrush);
  dc->SetTxtClr(txtClr);
  dc->SetBkClr(bkClr);

  const int reserve = VBarSpace();
  const int textRight = right - reserve;  // text and fills stop at the scroll bar
  const int lh = LineHeight(dc);
  // With left 0, right 200, no scroll and a reserve of 16 the wrap width is 181: text starts at 2
  // and ends by 183, one pixel short of textRight.
  TxtWrap wrap(dc, Text, right - OriginX - reserve - 3);
  TxtLine line;
  int lines = 0;
  while (wrap.Next(&line)) {
    const int y = OriginY + line.Index * lh + 1;
    // Lines below the clip, and all after them, show nothing.
    if (y > clipBottom) break;
    // Counted before the skip below, because lines above the clip still push down the area under
    // the text.
    lines = line.Index + 1;
    if (y + lh <= clipTop) continue;
    const int x = OriginX + 2;
    // PaintLine returns where the text ended, and the fill after it covers the rest of the row, so
    // old pixels go without erasing the whole area first.
    const int end = PaintLine(dc, wrap, line, x, y, clipLeft, clipTop,
                              std::min(clipRight, textRight - 1), clipBottom, txtClr, bkClr,
                              bkBrush);
    dc->FillRect(end, y, textRight - end, lh, clipLeft, clipTop, clipRight, clipBottom);
  }
  // The strips left of and above the text, and what lies below the last line.
  dc->FillRect(OriginX, OriginY, 2, lines * lh + 1, clipLeft, clipTop, clipRight, clipBottom);
  dc->FillRect(OriginX, OriginY, textRight - OriginX, 1, clipLeft, clipTop, clipRight, clipBottom);
  // When the loop stopped at the clip, this is the top of the first line past it, so the fill
  // falls outside the clip.
  const int below = OriginY + 1 + lines * lh;
  dc->FillRect(OriginX, below, textRight - OriginX, bottom - below, clipLeft, clipTop, clipRight,
               clipBottom);
  PaintScrollBars(dc, clipLeft, clipTop, clipRight, clipBottom);
}

int ATxt::PaintLine(DevCon* dc, const TxtWrap& wrap, const TxtLine& line, int x, int y,
                    int clipLeft, int clipTop, int clipRight, int clipBottom, color* txtClr,
                    color* bkClr, HBRUSH bkBrush) {
  // Draws one piece and moves x past it, so successive calls join up; empty pieces are skipped.
  auto run = [&](int64_t from, int64_t to) {
    if (to <= from) return;
    dc->DrawTxt(Text.c_str() + from, x, y, clipLeft, clipTop, clipRight, clipBottom,
                static_cast<int>(to - from), 0);
    x += wrap.Width(from, to);
  };
  // A selection of 5 to 12 on a line of 10 to 18 clamps to 10 to 12; one that misses the line
  // clamps to an empty range and the line is drawn in one piece.
  const int64_t s = std::clamp(SelStart, line.Start, line.End);
  const int64_t e = std::clamp(SelEnd, line.Start, line.End);
  if (!Editing || !HasSel() || s >= e) {
    run(line.Start, line.End);
    return x;
  }
  run(line.Start, s);
  dc->SetTxtClrRgb(255, 255, 255);
  dc->SetBkClrRgb(10, 36, 106);
  run(s, e);
  // Back to the area's own colours for the rest.
  dc->SetTxtClr(txtClr);
  dc->SetBkClr(bkClr);
  dc->SelBrush(bkBrush);
  run(e, line.End);
  return x;
}
