// Scroll metrics and scroll bars of scrollable elements: counting cells, clamping, moving,
// placing and painting the bars, and scrolling a rectangle into view.
#include "zfrn/elements/BaseScr.h"

#include <algorithm>
#include <string>

#include "shared/ztext.h"
#include "zfrn/elements/Scroll.h"

namespace {

// Cell counts and searches stop here.
constexpr int kMaxCells = 1000000;
// Scroll normally leaves its clamp loop much earlier, once a recalculation no longer changes the
// total and visible counts.
constexpr int kMaxClampRounds = 999;

}  // namespace

BaseScr::BaseScr(EvntLst* lst, Vnt2* wnd, Base* parent) : BaseP(lst, wnd, parent) {
  MarkAs(this, true);
  BarSize = kBarSize;
  // Both bars start as visible but take no space yet, because VBarSpace and HBarSpace stay 0 until
  // the matching needed flag is set too.
  ShowV = 1;
  ShowH = 1;
}

BaseScr::~BaseScr() {
  // Bars are created on demand, so each pointer may still be null here, which delete accepts.
  delete VBar;
  delete HBar;
  delete Corner;
  VBar = HBar = Corner = nullptr;
  MarkAs(this, false);
}

void BaseScr::SetAttXY(const zchar* name, int a, int b) {
  const std::string v = std::to_string(a) + "," + std::to_string(b);
  SetAtt(name, FromUtf8(v).c_str());
}

// A pure virtual with a body still leaves a class abstract, so this forwarding override and the
// next one make slots 113 and 114 concrete.
void BaseScr::SetCaret(int x, int y, int w, int h) { BaseP::SetCaret(x, y, w, h); }

int BaseScr::ScrollIntoView(int* x, int* y, int w, int h) {
  return BaseP::ScrollIntoView(x, y, w, h);
}

// An empty range never reaches the virtual call, and a negative width counts as 0, so the running
// sums in the scroll code cannot shrink.
int BaseScr::ColW(int first, int count) {
  if (count <= 0) return 0;
  return std::max(GetColsWidth(first, count), 0);
}

// Fixed-step mode wins over the real heights: 3 rows are 45 pixels, whatever GetRowsHeight would
// say.
int BaseScr::RowH(int first, int count) {
  if (count <= 0) return 0;
  if (FixedStep) return kFixedStep * count;
  return std::max(GetRowsHeight(first, count, nullptr), 0);
}

void BaseScr::AddScrollBars(int which, int hidden) {
  if (which != 0) {
    ShowV = !hidden;
    if (!VBar) VBar = NvoScroll(Wnd, this, ::Scroll::kVert);
    NeedV = 1;
  }
  if (which == 0 || which == 2) {
    ShowH = !hidden;
    if (!HBar) HBar = NvoScroll(Wnd, this, ::Scroll::kHorz);
    NeedH = 1;
  }
  // Two separate calls, one for each direction, also end up with a corner, because the second call
  // finds both bars present.
  if (!Corner && ((VBar && HBar) || which == 2)) Corner = NvoScroll(Wnd, this, ::Scroll::kCorner);
}

void BaseScr::CalcHScroll() {
  int count = KnownCols;
  // Without a known count, columns are added until they cover the content: with ContentW 250 and
  // columns of 100 the count is 3. The cell cap ends the loop when columns have no width.
  if (count == 0) {
    int sum = 0;
    while (sum < ContentW && count < kMaxCells) sum += ColW(count++, 1);
  }
  const int fl = FixLeadCols;
  TotCols = std::max(count - fl - FixTrailCols, 0);
  TotW = ColW(fl, TotCols);
  VisW = W - VBarSpace() - Frame - MarginR - MarginL - ColW(0, fl);
  // The last columns fill the view: the first visible column is pulled back to where they do.
  int lastFit = TotCols, acc = 0;
  // Walks back from the last column while the sum still fits. With 10 columns of 50 and VisW 220,
  // four fit, so lastFit is 6 and FirstCol is held within 0..6.
  for (int c = TotCols - 1; c >= 0; --c) {
    const int cw = ColW(fl + c, 1);
    if (acc + cw > VisW) break;
    acc += cw;
    lastFit = c;
  }
  FirstCol = std::clamp(FirstCol, 0, std::max(lastFit, 0));
  // The pixel offset is derived from the cell position, starting after the fixed leading columns
  // because those do not move.
  ScrollX = ColW(fl, FirstCol);
  VisCols = 0;
  acc = 0;
  for (int c = FirstCol; c < TotCols; ++c) {
    acc += ColW(fl + c, 1);
    if (acc >= VisW) break;
    ++VisCols;
  }
}

void BaseScr::CalcVScroll() {
  int count = KnownRows;
  if (count == 0) {
    int sum = 0, least = 0, most = 0, last = 0;
    while (sum < ContentH && count < kMaxCells) {
      // Only the rows before the last one counted are compared.
      if (count > 0 && last > 0) {
        least = least ? std::min(least, last) : last;
        most = std::max(most, last);
      }
      last = RowH(count++, 1);
      sum += last;
    }
    // Very uneven rows switch to fixed steps: heights 20 and 50 qualify, since 50 is more than
    // twice 20. The count so far used real heights, so it is redone in steps of 15; content of 90
    // pixels then gives 6 rows. Nothing here switches the mode off again.
    if (!FixedStep && least > 0 && most > 2 * least) {
      FixedStep = 1;
      Invalidate(this);
      count = 0;
      sum = 0;
      while (sum < ContentH && count < kMaxCells) sum += RowH(count++, 1);
    }
  }
  const int fl = FixLeadRows;
  // Trailing fixed rows are set apart only when the row count is known, not when it is estimated
  // from the content height.
  const int ft = KnownRows ? FixTrailRows : 0;
  TotRows = std::max(count - fl - ft, 0);
  TotH = RowH(fl, TotRows);
  // HBarSpace reads NeedH, so that flag must be settled before this runs. With H 200, a 12 pixel
  // bar, Frame 2, margins of 3 and no fixed rows, 180 pixels remain.
  VisH = H - HBarSpace() - Frame - MarginB - MarginT - RowH(fl + TotRows, ft) - RowH(0, fl);
  int lastFit = TotRows, acc = 0;
  for (int r = TotRows - 1; r >= 0; --r) {
    const int rh = RowH(fl + r, 1);
    if (acc + rh > VisH) break;
    acc += rh;
    lastFit = r;
  }
  FirstRow = std::clamp(FirstRow, 0, std::max(lastFit, 0));
  ScrollY = RowH(fl, FirstRow);
  VisRows = 0;
  acc = 0;
  // Counts only rows that fit completely: rows of 20 in a view of 50 give VisRows 2.
  for (int r = FirstRow; r < TotRows; ++r) {
    acc += RowH(fl + r, 1);
    if (acc > VisH) break;
    ++VisRows;
  }
}

// Turns the cell position into pixels and passes the new range to the bar. It does no clamping, so
// callers settle FirstRow or FirstCol first.
void BaseScr::ApplyOffset(int vertical) {
  if (vertical) {
    ScrollY = RowH(FixLeadRows, FirstRow);
    if (VBar) VBar->SetRange(TotRows, VisRows, FirstRow, TotH, VisH);
  } else {
    ScrollX = ColW(FixLeadCols, FirstCol);
    if (HBar) HBar->SetRange(TotCols, VisCols, FirstCol, TotW, VisW);
  }
}

int BaseScr::Scroll(int vertical, int code, int pos) {
  if (vertical ? !(VBar && NeedV) : !(HBar && NeedH)) return 0;
  // A reference to the member itself, so the recalculations below change it as well.
  int& first = vertical ? FirstRow : FirstCol;
  const int oldFirst = first;
  const int oldOff = vertical ? ScrollY : ScrollX;
  const int vis = vertical ? VisRows : VisCols;
  switch (code) {
    case 0: first -= 1; break;
    case 1: first += 1; break;
    case 2: first -= vis; break;
    case 3: first += vis; break;
    case 5: first = pos; break;
    // Other codes leave the position alone, and the call then only clamps it again.
    default: break;
  }
  const int wanted = first;
  if (!vertical) CalcHScroll();
  // CalcHScroll has just clamped FirstCol through the same reference; the requested position is
  // put back so that the loop below decides the limit.
  first = wanted;
  for (int i = 0; i < kMaxClampRounds; ++i) {
    const int tot = vertical ? TotRows : TotCols;
    const int v = vertical ? VisRows : VisCols;
    // With 20 rows and 5 visible, a page forward from 13 asks for 18 and is cut to 15. The rows
    // visible from there may differ in number, so the counts are recalculated and checked again.
    if (first <= tot - v) break;
    first = tot - v;
    if (vertical) CalcVScroll();
    else CalcHScroll();
    if (tot == (vertical ? TotRows : TotCols) && v == (vertical ? VisRows : VisCols)) break;
  }
  // Covers steps back past the start as well as views that hold more cells than there are.
  if (first < 0) first = 0;
  ApplyOffset(vertical);
  return (vertical ? ScrollY : ScrollX) != oldOff || first != oldFirst;
}

int BaseScr::UpdScrollBars(DevCon* dc) {
  const int oldV = NeedV, oldH = NeedH;
  const int innerW = W - MarginR - MarginL - Frame;
  const int innerH = H - MarginB - MarginT - Frame;
  NeedV = VBar && innerH < ContentH;
  NeedH = HBar && innerW - VBarSpace() < ContentW;
  // Each bar takes room from the other direction. With an inner area of 100 by 100, content of 110
  // by 95 and bars of 12, the height fits at first; the horizontal bar leaves 88, so the vertical
  // bar becomes needed too.
  if (NeedH) {
    NeedV = VBar && innerH - HBarSpace() < ContentH;
    NeedH = HBar && innerW - VBarSpace() < ContentW;
  }
  if (NeedH) {
    CalcHScroll();
    HBar->SetRange(TotCols, VisCols, FirstCol, TotW, VisW);
    HBar->X = 0;
    // The frame and both margins come off, so H 200, a bar of 12, no frame and margins of 4 give Y
    // 180.
    HBar->Y = std::max(H - BarSize - Frame - MarginB - MarginT, 0);
    HBar->W = std::max(W - VBarSpace() - Frame - MarginR - MarginL, 0);
    HBar->H = std::max(BarSize, 0);
    HBar->Layout(dc);
  } else {
    // Content that fits has only the first position.
    ScrollX = 0;
    FirstCol = 0;
  }
  if (NeedV) {
    CalcVScroll();
    VBar->SetRange(TotRows, VisRows, FirstRow, TotH, VisH);
    VBar->X = std::max(W - BarSize - Frame - MarginR - MarginL, 0);
    VBar->Y = 0;
    VBar->W = std::max(BarSize, 0);
    VBar->H = std::max(H - HBarSpace() - Frame - MarginB - MarginT, 0);
    VBar->Layout(dc);
  } else {
    ScrollY = 0;
    FirstRow = 0;
  }
  if (Corner && NeedV && ShowV && NeedH && ShowH) {
    Corner->X = W - BarSize - MarginR - MarginL - Frame;
    Corner->Y = H - BarSize - MarginB - MarginT - Frame;
    Corner->W = BarSize;
    Corner->H = BarSize;
    Corner->Layout(dc);
  }
  return NeedV != oldV || NeedH != oldH;
}

void BaseScr::PaintScrollBars(DevCon* dc, int clipLeft, int clipTop, int clipRight,
                              int clipBottom) {
  const bool v = VBar && NeedV && ShowV;
  const bool h = HBar && NeedH && ShowH;
  if (v) VBar->Paint(0, 0, dc, clipLeft, clipTop, clipRight, clipBottom);
  if (h) HBar->Paint(0, 0, dc, clipLeft, clipTop, clipRight, clipBottom);
  if (v && h && Corner) Corner->Paint(0, 0, dc, clipLeft, clipTop, clipRight, clipBottom);
}

Base* BaseScr::GetScrollBarAt(int x, int y) {
  // The corner is not a hit target, so a point on it gives null.
  for (::Scroll* bar : {VBar, HBar}) {
    const bool shown = bar == VBar ? NeedV && ShowV : NeedH && ShowH;
    if (bar && shown && HasPoint(bar, x, y)) {
      Base* sub = bar->GetElmAt(x, y);
      return sub ? sub : bar;
    }
  }
  return nullptr;
}

namespace {

// The first visible cell that shows the span [pos, pos + len) of scrollable content: the
// cell holding pos when it starts before the view; when it ends beyond the view, cells are
// skipped until it fits, never past its start. cell(i) is the size of scrollable cell i.
template <class Cell>
int ShowSpan(int pos, int len, int first, int total, int view, Cell cell) {
  int start = 0;
  for (int c = 0; c < first; ++c) start += cell(c);
  // Scrolling back: with cells of 20, first 4 and pos 30, cell 1 is returned because it covers 20
  // to 40.
  if (pos < start) {
    int c = 0, acc = 0;
    while (c < total && c < kMaxCells && acc + cell(c) <= pos) acc += cell(c++);
    return c;
  }
  // Scrolling forward: with cells of 20, first 0, a view of 60 and a span from 80 to 100, two
  // cells are skipped and the view covers 40 to 100.
  int c = first, off = start;
  while (c < total && c < kMaxCells && pos + len > off + view && off + cell(c) <= pos) off += cell(c++);
  return c;
}

}  // namespace

int BaseScr::ScrollToShow(int x, int y, int w, int h) {
  const int oldCol = FirstCol, oldRow = FirstRow;
  if (NeedH) {
    const int fl = FixLeadCols;
    // The fixed leading cells are subtracted because ShowSpan counts from the first scrollable
    // one. TotCols and VisW must be current from the last layout.
    FirstCol = ShowSpan(x - ColW(0, fl), w, FirstCol, TotCols, VisW,
                        [&](int c) { return ColW(fl + c, 1); });
    ApplyOffset(0);
  }
  if (NeedV) {
    const int fl = FixLeadRows;
    FirstRow = ShowSpan(y - RowH(0, fl), h, FirstRow, TotRows, VisH,
                        [&](int r) { return RowH(fl + r, 1); });
    ApplyOffset(1);
  }
  return FirstCol != oldCol || FirstRow != oldRow;
}
