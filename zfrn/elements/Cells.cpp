// Blanks and tab stops: counts, editing keys, removal with undo records, copies, splits,
// caret positions and the text and HTML forms.
#include <algorithm>
#include <string>

#include "shared/ztext.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/pages/group/VirtGrp.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/xml/Elmn.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

// Keeps a run of blanks or tab stops in one element as a count in attribute "n", with the caret
// and the selection anchor as indices from 0 to that count. Key and selection removals meet in
// RemoveCells, which records the undo event, stores the smaller count, lays out the parent again
// and clamps the caret. ApplyEvnt takes a recorded event and works on the count and caret
// directly. Blanco maps an index straight to a grid column, while Tab converts it through
// CaretCols, since the width of a tab depends on the column where it starts.
enum : int { kChrBackspace = 8, kChrCtrlT = 20, kVkDelete = 46, kVkPgUp = 33, kVkUp = 38 };

// A null element or a missing "n" counts as 1, but an "n" that is present and empty counts as 0,
// and negative numbers are raised to 0.
int CountOf(const Elm* e) {
  const Att* a = e ? e->FindAtt(u"n") : nullptr;
  if (!a) return 1;
  const zchar* v = a->GetStr(kSlotText);
  if (!v || !*v) return 0;
  return std::max(TxtToInt(v), 0);
}

}  // namespace

CellElm::CellElm(EvntLst* lst, Vnt2* wnd, Base* parent) : BaseE(lst, wnd, parent) {
  MarkAs(this, true);
}

CellElm::~CellElm() { MarkAs(this, false); }

// ---- Loading ----------------------------------------------------------------------------

void LoadKeepInvisible(BaseE* e, Elm* src) {
  if (!e) return;
  // Clearing comes before the test of src, so a null source leaves the element emptied rather than
  // unchanged.
  e->Elm::Clear();
  e->ClrFntCache();
  if (!src) return;
  e->Obj::Copy(src);
  e->CopyAtts(src);
  for (size_t i = 0; i < src->GetChildCnt(); ++i) {
    // Each source child is wrapped in an Invisible, so child nodes are carried along with the
    // element instead of being dropped on loading.
    e->InsChild(e->GetChildCnt(), new Invisible(src->GetChild(i), e->Evnts, e->Wnd, e));
  }
}

// ---- Counts and edits -------------------------------------------------------------------

int CellElm::GetN() { return CountOf(this); }

void CellElm::SetN(int n) { SetAttNum(u"n", std::max(n, 0)); }

void CellElm::LoadXml(Elm* src, int) { LoadKeepInvisible(this, src); }

// Returns 1 only for a non-empty range. The anchor may lie on either side of the caret and both
// ends are clamped to the count: anchor 5 and caret 2 in a run of 4 give 2 to 4. Without an anchor
// the outputs stay unwritten, so callers must test the result before reading them.
int CellElm::SelRange(int all, int* a, int* b) {
  const int n = GetN();
  if (all) {
    *a = 0;
    *b = n;
  } else {
    if (Anchor < 0) return 0;
    *a = std::clamp(std::min(Anchor, CaretIdx), 0, n);
    *b = std::clamp(std::max(Anchor, CaretIdx), 0, n);
  }
  return *b > *a;
}

void CellElm::RemoveCells(int record, int pos, int count) {
  const int n = GetN();
  const int left = std::max(n - count, 0);
  if (record) {
    // The event has to be made while "n" still holds the old count, because events copy the
    // element's content as it was before the change.
    if (VirtGrp* g = dynamic_cast<VirtGrp*>(Parent)) g->NvoEvntElm(this, left > 0, pos, 0, count);
  }
  SetN(left);
  if (Parent) {
    Parent->Layout(nullptr);
    Parent->SetCaretState(0);
  }
  // Comes after SetN so that the caret is clamped to the new count, and after the parent's
  // SetCaretState(0) because it turns this element's caret state on again.
  SetCaretPos(CaretIdx);
}

int CellElm::DelTxt(int record, int pos, int count) {
  RemoveCells(record, pos, count);
  return 1;
}

int CellElm::DelSel(int all) {
  int a, b;
  if (!SelRange(all, &a, &b)) return 0;
  // The selection is dropped and the caret moved to its start before the removal, so the clamping
  // at the end of RemoveCells leaves the caret there. Anchor 1 and caret 4 in a run of 6 leave 3
  // cells with the caret at 1.
  Anchor = -1;
  Selected = 0;
  CaretIdx = a;
  RemoveCells(1, a, b - a);
  return 1;
}

int CellElm::CopyXml(Elm* list, int selOnly) {
  int a, b;
  if (!list || !SelRange(!selOnly, &a, &b)) return 0;
  Elmn* copy = new Elmn(GetElmType(), this, list);
  // The copy gets the length of the range, not the full count: a selection from 2 to 5 is written
  // as 3.
  copy->SetAttNum(u"n", b - a);
  list->AddElm(copy);
  return 1;
}

int CellElm::SplitAtCaret(int index, int) {
  const int n = GetN();
  // Only a caret strictly inside the run splits it, so neither half can be empty.
  if (!(CaretIdx > 0 && CaretIdx < n) || !Parent) return 0;
  // Trust the index only when it names this element.
  size_t at = static_cast<size_t>(std::max(index, 0));
  if (Parent->GetChild(at) != this) {
    for (at = 0; at < Parent->GetChildCnt() && Parent->GetChild(at) != this; ++at) {}
  }
  CellElm* rest = NvoSame();
  rest->SetAttsFrom(this, 0);
  // Must follow SetAttsFrom, which brings over the full count. With 5 cells and the caret at 2,
  // the new right-hand element gets 3 and this one keeps 2.
  rest->SetN(n - CaretIdx);
  Parent->InsChild(at + 1, rest);
  SetN(CaretIdx);
  SetCaretPos(-1);
  return 1;
}

int CellElm::ApplyEvnt(int undo, Evento* ev) {
  // An event recorded for another element kind is refused before anything changes.
  if (!ev || ev->Kind != GetElmType()) return 0;
  const int n = GetN();
  const int m = CountOf(ev);
  int p = undo ? ev->UndoPos : ev->RedoPos;
  // A negative position counts back from the end of the run as it was before the count changes: -1
  // with 5 cells becomes 4.
  if (p < 0) p += n;
  SetN(std::max(n - m, 0));
  CaretIdx = std::max(p, 0);
  Invalidate(this);
  SetCaretPos(CaretIdx);
  return 1;
}

// ---- Keys and mouse ---------------------------------------------------------------------

int CellElm::HandleKey(VnEvntK* key, int design, Base**) {
  if (!key || !design || !GetCaretState()) return 0;
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  const int n = GetN();
  if (kind == kKeyChar && code == kChrBackspace) {
    if (CaretIdx <= 0) return 0;
    // The caret is saved because RemoveCells may already clamp it. At 3 of 3 the clamp moves it to
    // 2, at 2 of 3 it stays at 2; setting at - 1 gives the right place in both cases.
    const int at = CaretIdx;
    DelTxt(1, at - 1, 1);
    Invalidate(Parent);
    SetCaretPos(at - 1);
  } else if (kind == kKeyDown && code == kVkDelete && !ctrl) {
    // With nothing to the right of the caret, the key is returned unhandled and not marked as
    // done.
    if (CaretIdx >= n) return 0;
    DelTxt(1, CaretIdx, 1);
    Invalidate(Parent);
  } else if ((kind == kKeyDown && code == kVkDelete && ctrl) ||
             (kind == kKeyChar && code == kChrCtrlT && ctrl)) {
    if (GetElmType() == kKindTab && CaretIdx >= n) return 0;
    // Removes from the caret to the end of the run: caret 2 of 5 deletes 3 cells.
    DelTxt(1, CaretIdx, std::max(n - CaretIdx, 0));
    Invalidate(Parent);
  } else {
    return 0;
  }
  MarkDone(key);
  return 1;
}

int CellElm::HandleMouseLDown(VnEvntM* m) { return DsgnMouseDown(m); }
int CellElm::HandleMouseLUp(VnEvntM* m) { return DsgnMouseUp(m); }
int CellElm::HandleMouseMove(VnEvntM* m) { return DsgnMouseMove(m); }

// ---- Caret ------------------------------------------------------------------------------

int CellElm::GetCaretPos(int raw) {
  if (raw) return CaretIdx;
  const int n = GetN();
  if (CaretIdx >= n && n > 0) return -1;
  if (CaretIdx == n - 1 && n > 1) return -2;
  return CaretIdx;
}

int CellElm::SetCaretPos(int pos) {
  const int n = GetN();
  switch (pos) {
    case -1: case -6: CaretIdx = n; break;
    case -2: CaretIdx = std::max(n - 1, 0); break;
    case -4: CaretIdx = 1; break;
    case -5: case -7: CaretIdx = 0; break;
    // Collapses the selection onto its anchor: the caret jumps there and the anchor is cleared.
    case -8:
      CaretIdx = std::max(Anchor, 0);
      Anchor = -1;
      Selected = 0;
      break;
    default:
      if (pos >= 0) CaretIdx = pos;
      else CaretIdx = std::max(CaretIdx, 0);
      break;
  }
  // One upper clamp serves all cases, so code -4, which asks for index 1, ends at 0 in an empty
  // run.
  CaretIdx = std::min(CaretIdx, n);
  // Must be set before ShowCaret, because ShowCellCaret returns at once while the state is 0.
  CaretState = 1;
  ShowCaret(1);
  return 1;
}

void CellElm::CaretRectAt(int i, int* x, int* y, int* w, int* h) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  *x = bx + GetAbsColX(Parent, Col + CaretCols(i)) - GetAbsColX(Parent, Col);
  *y = by;
  *h = bh;
  *w = 3;
  // In overwrite mode the caret widens from 3 to the measured width of the grid column that
  // follows it.
  if (Wnd && Wnd->IsOverwrite()) {
    if (BaseP* p = ParentP()) {
      int b0, a0;
      *w = std::max(p->MeasureCols(Col + CaretCols(i), 1, &b0, &a0, p->W), 0);
    }
  }
}

void CellElm::ShowCellCaret(int scroll) {
  if (!CaretState) return;
  int x, y, w, h;
  CaretRectAt(CaretIdx, &x, &y, &w, &h);
  ShowCaretAt(x, y, w, h, scroll);
}

int CellElm::GetCaretDist(int key, int kind, int x, int y, int* dx, int* dy) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  return CaretDistBox(key, kind, x, y, dx, dy, bx, by, bw, bh);
}

int CellElm::MoveCaret(int key, int kind, int shift, int ctrl, int) {
  return MoveCaretIn(key, kind, shift, ctrl);
}

int CellElm::GetCaretExitPt(int key, int kind, int* x, int* y) {
  int bx, by, bw, bh;
  GetWndBox(this, &bx, &by, &bw, &bh);
  int b0 = 0, a0 = 0, cols = 0;
  // Without an enclosing paragraph the width stays 0 and the caret counts as standing at the
  // element's left edge.
  if (BaseP* p = ParentP()) cols = std::max(p->MeasureCols(Col, CaretCols(CaretIdx), &b0, &a0, p->W), 0);
  return CaretExitBox(key, kind, x, y, bx + cols, bx, by, bw, bh, ParentSpacing());
}

int CellElm::GetIndent(int* count) {
  if (count) *count = 0;
  return 0;
}

// The caret index nearest to the point: boundary i lies where the grid columns from the
// element's own column over CaretCols(i) columns end.
static int NearestIndex(CellElm* e, int px, int n, int (*cols)(CellElm*, int), bool skipFar) {
  BaseP* p = e->ParentP();
  int bx;
  Base::GetWndBox(e, &bx, nullptr, nullptr, nullptr);
  int best = 0, bestDist = -1;
  for (int i = 0; i <= n; ++i) {
    int b0 = 0, a0 = 0;
    const int c = cols(e, i);
    const int sx = bx + (p ? std::max(p->MeasureCols(e->Col, c, &b0, &a0, p->W), 0) : 0);
    // Drops a boundary that lies to the right of the point by more than half the width of the
    // column just before it. With that column 10 wide and the boundary at 80, a point at 75 may
    // still choose it but one at 74 may not. Index 0 is exempt, so there is always a result.
    if (skipFar && i > 0 && p) {
      const int before = std::max(p->MeasureCols(e->Col + c - 1, 1, &b0, &a0, p->W), 0);
      if (sx - px > before / 2) continue;
    }
    const int d = std::abs(sx - px);
    // The strict comparison keeps the lower index when two boundaries are equally near.
    if (bestDist < 0 || d < bestDist) {
      best = i;
      bestDist = d;
    }
    if (d == 0) break;
  }
  return best;
}

// ---- Blanco -----------------------------------------------------------------------------

Blanco::Blanco(EvntLst* lst, Vnt2* wnd, Base* parent, int n) : CellElm(lst, wnd, parent) {
  SetStr(kSlotName, u"sp");
  SetN(n);
}

Blanco* NvoBlanco(EvntLst* lst, Vnt2* wnd, Base* parent, int n) {
  return new Blanco(lst, wnd, parent, n);
}

CellElm* Blanco::NvoSame() { return new Blanco(Evnts, Wnd, Parent, 1); }

void Blanco::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                         DevCon*) {
  PlaceCell(col, row, right, avail, scroll, wrap, GetN(), -99, 0, 0);
}

void Blanco::ShowCaret(int scroll) { ShowCellCaret(scroll); }

void Blanco::Paint(int inverse, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  GrpCells* g = dynamic_cast<GrpCells*>(Parent);
  const int n = GetN();
  if (!g || n <= 0) return;
  const bool sel = Anchor != -1 && Anchor != CaretIdx;
  const int lo = std::min(Anchor, CaretIdx), hi = std::max(Anchor, CaretIdx);
  int start = 0;
  while (start < n) {
    int end = start + 1;  // runs end at the last cell or before a selection boundary
    while (end < n && !(sel && (end == lo || end == hi))) ++end;
    // Runs break at both selection ends, so each lies wholly inside or outside and testing its two
    // ends is enough. Six blanks with 2 to 4 selected are painted as 0-2, 2-4 and 4-6, the middle
    // one highlighted.
    const bool hilite = inverse || (sel && start >= lo && end <= hi);
    g->PaintCells(Col + start, Row, end - start, 1, design, 1, hilite ? 1 : 2, dc, cl, ct, cr, cb);
    start = end;
  }
}

void Blanco::SetAttsFrom(Elm* src, int mode) {
  BaseE::SetAttsFrom(src, mode);
  const int n = CountOf(src);
  // A source count of 0 becomes 1 here, whereas Tab::SetAttsFrom keeps it at 0.
  SetN(n == 0 ? 1 : n);
}

void CellElm::WriteTxt(TxtBuf* buf, int selOnly) {
  if (!buf) return;
  if (selOnly && (Anchor == -1 || Anchor == CaretIdx)) return;
  for (int i = GetN(); i > 0; --i) buf->AddChr(u' ');
}

void CellElm::WriteHtmlCell(TxtBuf* buf) {
  if (!buf) return;
  buf->AddTxt(u"<TD COLSPAN=");
  buf->AddInt(GetN());
  buf->AddTxt(u">\r");
}

void Blanco::WriteTxtIdx(TxtBuf* buf) {
  if (!buf) return;
  for (int i = GetN(); i > 0; --i) buf->AddChr(u' ');
  // Taken after the characters are added, so the offset marks the end of this element's text.
  TxtOff = static_cast<int>(buf->TxtChars());
}

int Blanco::SetCaretAt(int, int, int x, int) {
  return SetCaretPos(NearestIndex(this, x, GetN(), [](CellElm*, int i) { return i; }, false));
}

// Adds to the column passed in: up to the caret with result 1 if the caret is here, otherwise the
// full width with result 0, so that a caller can add up several elements.
int Blanco::GetCaretLnCol(int* col, int*) {
  if (CaretState) {
    if (col) *col += CaretIdx;
    return 1;
  }
  if (col) *col += GetN();
  return 0;
}

// ---- Tab --------------------------------------------------------------------------------

Tab::Tab(EvntLst* lst, Vnt2* wnd, Base* parent, int n) : CellElm(lst, wnd, parent) {
  SetIdRole(IdRole::kLeaf);  // answers no lookup by id (slots 81-84 left as they are)
  SetStr(kSlotName, u"tab");
  SetN(n ? n : 1);
}

CellElm* Tab::NvoSame() { return new Tab(Evnts, Wnd, Parent, 1); }

// Tab stop i stands at the next multiple of kStep at or after Col + kStep * i, never before
// the element's own column.
int Tab::CaretCols(int i) {
  // Integer division rounds down to a multiple of kStep. For a step of 8 and Col 3, index 1 lands
  // on column 8 and gives 5 columns, index 2 lands on 16 and gives 13. Index 0 would land on 0,
  // before the element, so the max raises it to Col and gives 0.
  const int c = std::max(Col, (Col + kStep * i) / kStep * kStep);
  return c - Col;
}

void Tab::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                      DevCon*) {
  const int c = col ? *col : 0;
  // The first stop takes only what is left of the current step: with a step of 8, column 3 and two
  // stops, the span is 16 - 3 = 13. A count of 0 would go negative and is held at 0.
  Span = std::max(kStep * GetN() - c % kStep, 0);
  PlaceCell(col, row, right, avail, scroll, wrap, Span, -99, 0, 0);
}

void Tab::ShowCaret(int scroll) { ShowCellCaret(scroll); }

void Tab::Paint(int inverse, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  GrpCells* g = dynamic_cast<GrpCells*>(Parent);
  const int n = GetN();
  if (!g) return;
  const int span = kStep * n - (Col + kStep * n) % kStep;
  if (Anchor == -1) {
    if (span > 0) g->PaintCells(Col, Row, span, 1, design, 1, inverse ? 1 : 2, dc, cl, ct, cr, cb);
    return;
  }
  const int lo = Col + CaretCols(std::min(Anchor, CaretIdx));
  const int hi = Col + CaretCols(std::max(Anchor, CaretIdx));
  const int last = Col + CaretCols(n);
  for (int c = Col; c < last; ++c) {
    // The highlight covers lo up to but not including hi, in grid columns. With a step of 8, Col 3
    // and indices 0 to 1 selected, columns 3 to 7 are highlighted.
    const bool hilite = inverse || (Anchor != CaretIdx && c >= lo && c < hi);
    g->PaintCells(c, Row, 1, 1, design, 1, hilite ? 1 : 2, dc, cl, ct, cr, cb);
  }
}

void Tab::SetAttsFrom(Elm* src, int mode) {
  BaseE::SetAttsFrom(src, mode);
  SetN(CountOf(src));
}

void Tab::WriteTxtIdx(TxtBuf* buf) {
  if (!buf) return;
  for (int i = GetN(); i > 0; --i) buf->AddChr(u'\t');
  TxtOff = static_cast<int>(buf->TxtChars());
}

int Tab::SetCaretAt(int, int, int x, int) {
  // Passing true makes a point inside a wide tab fall to the stop on its left unless it is close
  // to the next one. The cast in the lambda holds because NearestIndex hands back the same element
  // it was given.
  return SetCaretPos(NearestIndex(this, x, GetN(),
                                  [](CellElm* e, int i) { return static_cast<Tab*>(e)->CaretCols(i); },
                                  true));
}

int Tab::GetCaretLnCol(int* col, int*) {
  if (CaretState) {
    if (col) *col += kStep * CaretIdx;
    return 1;
  }
  if (col) *col += kStep * GetN();
  return 0;
}
