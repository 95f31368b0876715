// TestGrp and TestPag: the grid, flow layout and caret forwarding of a stand-in group.
#include "support/TestGrp.h"

#include <algorithm>

#include "shared/ztext.h"

// Provides a group element and a page for element tests on top of VirtGrp. The grid sizes live in
// the "dim" attribute alone, so the getters parse it and the setters rewrite it whole. Layout
// clears the row measures, sends the children through the flow, row and own-layout passes and ends
// with the scroll bars, while Paint and GetElmAt walk the same children in opposite directions.
// Painted cells and removal events are recorded for the tests to read, and the page answers style
// queries from its rule list.
TestGrp::TestGrp(EvntLst* lst, Vnt2* wnd, Base* parent, int cellW, int cellH)
    : VirtGrp(lst, wnd, parent) {
  if (!lst) {
    ownLst_ = std::make_unique<EvntLst>();
    Evnts = ownLst_.get();
  }
  SetStr(kSlotName, u"grp");
  SetDim(0, 0, cellW, cellH);
}

TestGrp::~TestGrp() {
  // The children may still reach the list while they are deleted with the group.
  Elm::Clear();
}

int TestGrp::Dim(int i) {
  // i runs from 0 to 3: columns, rows, cell width, cell height.
  int d[4];
  ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  return d[i];
}

int TestGrp::GetCols() { return Dim(0); }
int TestGrp::GetRows() { return Dim(1); }
int TestGrp::GetCellW() { return Dim(2); }
int TestGrp::GetCellH() { return Dim(3); }
void TestGrp::SetRows(int r) { SetDim(Dim(0), r, Dim(2), Dim(3)); }
void TestGrp::SetCols(int c) { SetDim(c, Dim(1), Dim(2), Dim(3)); }
void TestGrp::SetId(const zchar* id) { SetAtt(u"id", id); }
const zchar* TestGrp::GetId() { return OwnAtt(u"id"); }

int TestGrp::GetBrdr() {
  int a, b;
  ParseInt2(OwnAtt(u"brdr"), &a, &b);
  return a;
}

int TestGrp::GetCaretState() {
  int i;
  if (Base* c = GetCaretChild(this, &i)) return c->GetCaretState();
  return CaretState;
}

int TestGrp::SetCaretState(int code) {
  int i;
  Base* holder = GetCaretChild(this, &i);
  // Codes 3 and 4 concern only the child that holds the caret; without one the answer is 0.
  if (code == 3 || code == 4) return holder ? holder->SetCaretState(code) : 0;
  if (code == 1 || code == 2) {
    // Codes 1 and 2 go to the first child, whichever child holds the caret now; an empty group
    // handles them itself through the base class.
    Base* first = GetChildAt(0);
    return first ? first->SetCaretState(code) : Base::SetCaretState(code);
  }
  if (holder) holder->SetCaretState(code);
  CaretState = 0;
  return 0;
}

Base* TestGrp::GetElmAt(int x, int y) {
  if (Base* bar = GetScrollBarAt(x, y)) return bar;
  // Backwards, because Paint draws in ascending order: where children overlap, the one drawn last
  // is hit. The bars are drawn after the children and so are tested before them.
  for (size_t i = GetChildCnt(); i-- > 0;) {
    Base* c = GetChildAt(i);
    if (!c || !HasPoint(c, x, y)) continue;
    Base* deeper = c->GetElmAt(x, y);
    return deeper ? deeper : c;
  }
  return nullptr;
}

void TestGrp::Layout(DevCon* dc) {
  ++layouts;
  // AddCellExtent adds to these rows, so measures left by an earlier layout must go first.
  rows.ResetMeasures();
  // Clamped so that margins, bars and frame larger than the group leave 0, not a negative size.
  const int availW = std::max(W - VBarSpace() - MarginL - MarginR - Frame, 0);
  const int availH = std::max(H - HBarSpace() - MarginT - MarginB - Frame, 0);
  int col = 0, row = 0, right = 0, bottom = 0;
  // col, row and right carry over from child to child, so the order of the children decides their
  // cells. Each pass covers all children before the next one starts.
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (Base* c = GetChildAt(i)) c->PlaceInFlow(&col, &row, &right, 0, availW, ScrollX, 0, dc);
  }
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (Base* c = GetChildAt(i)) c->PlaceRow(&bottom, 0, availH, ScrollY, dc);
  }
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (Base* c = GetChildAt(i)) c->Layout(dc);
  }
  ContentW = right;
  ContentH = bottom;
  UpdScrollBars(dc);
}

void TestGrp::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                          DevCon*) {
  const int n = Dim(0);
  // A row count of -1 is passed on as -99 in place of a height; otherwise 3 rows of 20 give 60.
  const int height = Dim(1) == -1 ? -99 : Dim(1) * Dim(3);
  PlaceCell(col, row, right, avail, scroll, wrap, n, height, 0, n == -1);
}

void TestGrp::Paint(int inverse, int design, DevCon* dc, int cl, int ct, int cr, int cb) {
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (Base* c = GetChildAt(i)) c->Paint(inverse, design, dc, cl, ct, cr, cb);
  }
  PaintScrollBars(dc, cl, ct, cr, cb);
}

void TestGrp::GetDefFnt(const zchar** face, int* size, int* bold, int* italic, int* underline) {
  if (face) *face = u"Arial";
  if (size) *size = 16;
  for (int* p : {bold, italic, underline}) {
    if (p) *p = 0;
  }
}

int TestGrp::MeasureCols(int first, int count, int* before, int* after, int avail) {
  if (cols.Count() == 0) {
    // Without column entries every column is one cell wide.
    if (before) *before = 0;
    if (after) *after = 0;
    return std::max(count, 0) * GetCellW();
  }
  return cols.Measure(first, count, before, after, avail, GetCellW());
}

int TestGrp::MeasureRows(int first, int count, int* above, int* baseline, int* below,
                         int* spacing, int avail) {
  // The spacing comes from the group's own attribute, not from the row table.
  if (spacing) *spacing = TxtToInt(OwnAtt(u"hSpace"));
  return rows.Measure(first, count, above, baseline, below, avail, GetCellH());
}

void TestGrp::AddCellExtent(int row, int height, int above, int ascent, int below, int extra) {
  rows.AddExtent(row, height, above, ascent, below, extra);
}

int TestGrp::GetColsWidth(int first, int count) {
  int b, a;
  return MeasureCols(first, count, &b, &a, W);
}

int TestGrp::GetRowsHeight(int first, int count, int*) {
  int a, b, c, s;
  return MeasureRows(first, count, &a, &b, &c, &s, H);
}

int TestGrp::NvoEvntElm(Base* child, int atIndex, int pos, int start, int len) {
  // Recorded ahead of the check, so calls without a list or child show up too.
  evntElm.push_back({child, atIndex, pos, start, len});
  if (!Evnts || !child) return 0;
  // Ends as the child's index, or as the child count when the child is not in this group.
  int i = 0;
  while (static_cast<size_t>(i) < GetChildCnt() && GetChild(static_cast<size_t>(i)) != child) ++i;
  int undoIdx = i, undoPos = pos;
  // Without atIndex the undo place is the end of the previous sibling: a child at 2 after a BaseE
  // of length 5 gives 1 and 5. The first child gives 0 and 0.
  if (!atIndex) {
    BaseE* prev = i > 0 ? dynamic_cast<BaseE*>(GetChildAt(static_cast<size_t>(i - 1))) : nullptr;
    undoIdx = i > 0 ? i - 1 : 0;
    undoPos = prev ? prev->GetLen() : 0;
  }
  // The root takes NewAction before it is reset to 0 below, and becomes the head of the undo
  // chain.
  auto* root = new EvntGrp(Evnts->NewAction);
  root->Next = Evnts->UndoChain;
  Evnts->UndoChain = root;
  Evnts->ClrRedo();
  Evnts->NewAction = 0;
  root->NvoEvnt(1, i, pos, undoIdx, undoPos, child, start, len);
  return 1;
}

void TestGrp::PaintCells(int col, int row, int ncols, int nrows, int grid, int rowEnd, int kind,
                         DevCon*, int, int, int, int) {
  painted.push_back({col, row, ncols, nrows, grid, rowEnd, kind});
}

TestPag::TestPag(EvntLst* lst, Vnt2* wnd, Base* parent, int cellW, int cellH)
    : TestGrp(lst, wnd, parent, cellW, cellH) {
  SetStr(kSlotName, u"pag");
  PageFlag = 1;
  EdtRootFlag = 1;
}

const zchar* TestPag::GetCssAtt(const zchar* name, const zchar* tag, const zchar* style,
                                int mode) {
  return CssRuleAtt(rules, name, tag, style, mode);
}

// The order here is bold, underline, italic, unlike GetDefFnt, which has italic before underline.
void TestPag::GetCssFnt(zchar* face, int* size, int* bold, int* underline, int* italic, int* j,
                        const zchar* tag, const zchar* style, int mode) {
  CssRuleFnt(rules, face, size, bold, underline, italic, j, tag, style, mode);
}
