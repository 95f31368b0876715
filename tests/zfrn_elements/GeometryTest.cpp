// Window coordinates, hit tests, repaint requests, flow and row placement, the grid tables,
// scroll bars and scroll metrics, the caret clip and scrolling into view.
#include <functional>
#include <vector>

#include "ElmFixture.h"
#include "zfrn/elements/Scroll.h"

namespace {

// Checks where elements end up on screen and how much of them shows. Some tests set boxes, margins
// and scrolls by hand to isolate one calculation, while others run a full layout and then scroll.
// Row and column tables turn size specs and measured cells into pixels; flow placement feeds the
// row table, and scroll bars and scroll metrics follow from the content size. Window boxes, the
// caret clip and the view rectangle walk up through the parents, so they depend on each level's
// origin and scroll. Rows and scroll metrics need Layout to have run before Scroll is called.
class GeometryTest : public ElmTest {
protected:
  // A page of n line breaks, one grid row each, in a box of w x h with both bars possible.
  std::unique_ptr<GrpPag> Rows(int n, int w, int h, int cell = 10) {
    // The last two numbers of dim set the grid column and row size. A page of n breaks has n + 1
    // rows, since the last break opens an empty one.
    std::u16string xml = u"<pag dim='0,0," + FromUtf8(std::to_string(cell)) + u"," +
                         FromUtf8(std::to_string(cell)) + u"'>";
    for (int i = 0; i < n; ++i) xml += u"<br/>";
    xml += u"</pag>";
    auto pag = GPage(xml);
    // Only the box is set here. Callers add the scroll bars first and then call Layout, so that
    // the bars take part in it.
    pag->W = w;
    pag->H = h;
    return pag;
  }
};

TEST_F(GeometryTest, WindowBoxFollowsParentsAndFixedElementsIgnoreTheScroll) {
  auto pag = GPage(u"<pag><grp><sp/><sp/></grp></pag>");
  pag->X = 2;
  pag->Y = 3;
  pag->Frame = 1;
  pag->MarginL = 4;
  pag->MarginT = 5;
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  g->X = 10;
  g->Y = 20;
  g->W = 80;
  g->H = 40;
  g->MarginL = 2;
  // A group's scroll moves its children, not the group: the group's own box below is 17, 29
  // whatever these values are.
  g->ScrollX = 7;
  g->ScrollY = 1;
  g->CenterX = 3;
  Base* a = g->GetChildAt(0);
  Base* b = g->GetChildAt(1);
  // Both children have the same place, so any difference between their boxes comes from this flag:
  // x is 45 for the moving one and 49 for the fixed one.
  a->X = b->X = 30;
  a->Y = b->Y = 6;
  b->Fixed = 1;
  int x, y;
  Base::GetWndBox(g, &x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 2 + 1 + 4 + 10);
  EXPECT_EQ(y, 3 + 1 + 5 + 20);
  Base::GetWndBox(a, &x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 17 + 2 + 30 - (7 - 3));  // net scroll: scroll less centring
  EXPECT_EQ(y, 29 + 6 - 1);
  Base::GetWndBox(b, &x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 17 + 2 + 30);
  EXPECT_EQ(y, 29 + 6);
}

// Three levels of groups with frames, margins, scrolls and centring, fixed and moving
// children: every element's window box is its parent's content origin plus its place, less
// the parent's net scroll unless it is fixed.
TEST_F(GeometryTest, WindowBoxIsTheParentsOriginPlusThePlaceAtEveryDepth) {
  auto pag = GPage(u"<pag><grp><grp><sp/><sp/></grp><sp/></grp><sp/></pag>");
  std::vector<Base*> all;
  int k = 0;
  // A std::function, because the lambda has to call itself. It numbers the tree from the top down,
  // parent before children, and derives the values from that number k so that no two elements
  // share a place.
  std::function<void(Base*)> each = [&](Base* e) {
    ++k;
    e->X = 3 * k;
    e->Y = 5 * k + 1;
    // Elements 3 and 6 are fixed. The third is the inner group, so moving children inside a fixed
    // group are covered as well.
    e->Fixed = k % 3 == 0;
    if (BaseP* p = Base::AsP(e)) {
      p->Frame = k % 2;
      p->MarginL = k;
      p->MarginT = 2 * k;
      p->ScrollX = 7 * k;
      p->ScrollY = 11 * k;
      p->CenterX = k;
    }
    all.push_back(e);
    for (size_t i = 0; i < e->GetChildCnt(); ++i) each(e->GetChildAt(i));
  };
  each(pag.get());
  ASSERT_EQ(all.size(), 7u);
  for (Base* e : all) {
    SCOPED_TRACE(testing::Message() << "element at " << e->X);
    int x, y, w, h;
    Base::GetWndBox(e, &x, &y, &w, &h);
    EXPECT_EQ(w, e->W);
    EXPECT_EQ(h, e->H);
    BaseP* p = e->ParentP();
    if (!p) {
      EXPECT_EQ(x, e->X);
      EXPECT_EQ(y, e->Y);
      continue;
    }
    int ox, oy;
    BaseP::GetOrigin(p, &ox, &oy);
    EXPECT_EQ(x, ox + e->X - (e->Fixed ? 0 : p->NetScrollX()));
    EXPECT_EQ(y, oy + e->Y - (e->Fixed ? 0 : p->NetScrollY()));
  }
}

TEST_F(GeometryTest, HasPointIncludesTheLeftAndTopEdgesOnly) {
  auto pag = GPage(u"<pag/>");
  pag->X = 10;
  pag->Y = 10;
  pag->W = 5;
  pag->H = 5;
  const struct {
    // The box covers 10 to 14 on both axes: 10 + 5 = 15 is already outside, so neighbouring boxes
    // never share a point.
    int x, y, in;
  } rows[] = {{10, 10, 1}, {14, 14, 1}, {15, 10, 0}, {10, 15, 0}, {9, 12, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
    EXPECT_EQ(Base::HasPoint(pag.get(), r.x, r.y), r.in);
  }
}

TEST_F(GeometryTest, InvalidateAsksForTheBoxWherePaintedAndNothingWithoutWindow) {
  auto pag = Rows(30, 100, 100);
  pag->AddScrollBars(1, 0);
  pag->Layout(nullptr);
  ASSERT_TRUE(pag->NeedV);
  // Row 4 goes to the top, which is 40 pixels at 10 a row. The child in row 5, at 50 in the
  // content, is therefore painted at 10.
  pag->Scroll(1, 5, 4);
  ASSERT_EQ(pag->ScrollY, 40);
  // Drops the calls recorded during layout and scrolling, so that the two requests below are the
  // only ones counted.
  wnd.zwnd.Clear();
  Base::Invalidate(pag->GetChildAt(5));  // row 5 moved up by four rows
  Base::Invalidate(pag->VBar);           // the bar stays where it is painted
  auto calls = wnd.zwnd.Of(RecordingZwnd::kInvalidate);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].b, 50 - 40);
  EXPECT_EQ(calls[1].a, 88);
  EXPECT_EQ(calls[1].b, 0);
  EXPECT_EQ(calls[1].d, 100);
  Blanco loose(nullptr, nullptr, nullptr, 1);
  Base::Invalidate(&loose);
  // The count is still two: an element without a window asks for no repaint.
  EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kInvalidate), 2);
}

TEST_F(GeometryTest, CellFillingTheRowTakesTheRestOfTheWidth) {
  auto pag = GLaidOut(u"<pag><sp n='3'/><grp dim='-1,1,10,20'/><sp/></pag>", 200, 100);
  Base* g = pag->GetChildAt(1);
  EXPECT_EQ(g->X, 30);
  // The cell starts after three columns of 10 and takes 200 - 30.
  EXPECT_EQ(g->W, 170);
  EXPECT_EQ(g->Row, 0);
  Base* after = pag->GetChildAt(2);
  EXPECT_EQ(after->Row, 1);  // the full row ended it
  EXPECT_EQ(after->Col, 0);
}

TEST_F(GeometryTest, WrapMovesOnlyCellsThatDoNotStartAtTheLeft) {
  auto pag = GPage(u"<pag><sp/><sp/></pag>");
  auto* a = static_cast<BaseE*>(pag->GetChildAt(0));
  auto* b = static_cast<BaseE*>(pag->GetChildAt(1));
  // The running column, row and right edge are carried from one cell to the next, which is how the
  // second cell learns that the first has used up the row.
  int col = 0, row = 0, right = 0;
  a->PlaceCell(&col, &row, &right, 50, 0, 1, 8, -99, 0, 0);  // wider than the width, at x 0
  // Moving a cell that already starts at the left would gain no room, so it keeps row 0 and its
  // full 80 pixels although the width is 50.
  EXPECT_EQ(a->Row, 0);
  EXPECT_EQ(a->W, 80);
  b->PlaceCell(&col, &row, &right, 50, 0, 1, 3, -99, 0, 0);
  EXPECT_EQ(b->Row, 1);
  EXPECT_EQ(b->Col, 0);
  EXPECT_EQ(b->X, 0);
  EXPECT_EQ(col, 3);
  // The right edge is the furthest one reached so far, so the narrower second row does not lower
  // it.
  EXPECT_EQ(right, 80);
  // The cell's extent reached the row table with its end column.
  EXPECT_EQ(pag->Rows.Get(1)->endCol, 3);
}

TEST_F(GeometryTest, GrowingCellsStopBeyondTheWidthOrWhenColumnsStopGrowing) {
  auto pag = GPage(u"<pag><sp/></pag>");
  auto* b = static_cast<BaseE*>(pag->GetChildAt(0));
  int col = 0, row = 0, right = 0;
  b->PlaceCell(&col, &row, &right, 50, 0, 0, -2, -99, 0, 0);
  EXPECT_EQ(b->W, 140);  // 15 columns would end 100 past the width
  EXPECT_EQ(col, 13);
  pag->Cols.SetCol(0, 10, 0, 0);
  // With zero width for further columns the cell would stay at 10 pixels however many it took, and
  // the limit on the width alone would never end the search.
  pag->SetDim(0, 0, 0, 20);  // columns beyond the table have no width
  col = row = right = 0;
  b->PlaceCell(&col, &row, &right, 50, 0, 0, -2, -99, 0, 0);
  EXPECT_EQ(b->W, 10);
  EXPECT_EQ(col, 6);  // five steps of the same width end the search
}

TEST_F(GeometryTest, RowPlacementAddsTheRowSpacing) {
  auto pag = GLaidOut(u"<pag hSpace='4'><sp/><br/><sp/></pag>", 200, 200);
  Base* second = pag->GetChildAt(2);
  EXPECT_EQ(second->Row, 1);
  // The spacing counts above and below each row: 4 + 20 + 4 puts the second row at 28.
  EXPECT_EQ(second->Y, 20 + 2 * 4);
  EXPECT_EQ(second->H, 20);
}

TEST(GridTblTest, RowSizesFromSpecsAndMeasures) {
  const struct {
    const char* note;
    // The second row measures 40, so the rest of 500 is 460 and half of it 230. Spec -4 gives 500
    // - 230 = 270. With 47 available the rest is 7 and its half is cut to 3. A measured size of
    // -99 means that no cell is added to the row.
    int spec, measured, avail, size;
  } rows[] = {
      {"rest", -1, -99, 500, 460},
      {"half the rest", -3, -99, 500, 230},
      {"rest less half", -4, -99, 500, 270},
      {"measured beats the rest", -1, 20, 500, 20},
      {"default", -2, -99, 500, 7},
      {"half of seven", -3, -99, 47, 3},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    RowTbl t;
    // Limits of -2 leave the choice to the defaults passed to GetRow, which is why l1 comes back
    // as 1.
    t.SetRow(0, r.spec, -2, -2, -2);
    if (r.measured != -99) t.AddExtent(0, r.measured, -99, -99, -99, 0);
    t.AddExtent(1, 40, -99, -99, -99, 0);
    int size = 0, l1, l2, l3, end;
    t.GetRow(0, &size, &l1, &l2, &l3, 7, 1, 2, r.avail, &end);
    EXPECT_EQ(size, r.size);
    EXPECT_EQ(l1, 1);
    EXPECT_EQ(l3, 0);
  }
  RowTbl t;
  int size = 0;
  // A row that was never set takes the default size, and outputs the caller does not need may be
  // null.
  t.GetRow(5, &size, nullptr, nullptr, nullptr, 9, 0, 0, 100, nullptr);
  EXPECT_EQ(size, 9);
}

TEST(GridTblTest, CellExtentsAlignOnTheBaseline) {
  RowTbl t;
  t.AddExtent(0, 20, 0, 15, 0, 3);
  t.AddExtent(0, 18, 0, 5, 0, 2);
  // The first cell has 15 above the baseline and 5 below, the second 5 above and 13 below. The row
  // needs the larger of each, 15 + 13 = 28, which is more than either cell alone.
  EXPECT_EQ(t.Get(0)->mSize, 28);
  EXPECT_EQ(t.Get(0)->mLim[1], 15);
  EXPECT_EQ(t.Get(0)->endCol, 3);
  t.ResetMeasures();
  EXPECT_EQ(t.Get(0)->mSize, kMeasureUnset);
  EXPECT_EQ(t.Get(0)->endCol, 0);
}

TEST(GridTblTest, ColumnWidthsFromSpecs) {
  ColTbl t;
  t.SetCol(0, 100, 1, 2);
  t.SetCol(1, -1, 3, 4);
  t.SetCol(2, -2, -5, 6);
  int before = 0, after = 0;
  EXPECT_EQ(t.Measure(0, 1, &before, &after, 400, 10), 100);
  // The rest is 400 less the fixed 100. The default column is not set aside, so the total over
  // five columns is 100 + 300 + 3 * 10 = 430, more than the 400 available.
  EXPECT_EQ(t.Measure(1, 1, &before, &after, 400, 10), 300);
  EXPECT_EQ(t.Measure(2, 1, &before, &after, 400, 10), 10);
  EXPECT_EQ(t.Measure(0, 5, &before, &after, 400, 10), 430);
  // The space before comes from the first column of the range and the space after from the last
  // one.
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);  // past the table
  t.Measure(2, 1, &before, &after, 400, 10);
  EXPECT_EQ(before, 0);  // below -1 reads as the default
  EXPECT_EQ(after, 6);
  EXPECT_EQ(ColTbl().Measure(0, 3, nullptr, nullptr, 400, 10), 0);
}

TEST_F(GeometryTest, ScrollBarsNeededAreDecidedAgainOnceTheOtherTakesSpace) {
  const struct {
    // A bar takes 12 of the 100 pixels. Content of 95 x 101 needs the vertical bar for its height,
    // and the 88 pixels then left are too few for 95, so the horizontal bar is needed too. A width
    // of 80 still fits into 88.
    int contentW, contentH;
    int needV, needH;
  } rows[] = {{95, 101, 1, 1}, {80, 101, 1, 0}, {100, 100, 0, 0}, {101, 95, 1, 1},
              {101, 80, 0, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.contentW << "x" << r.contentH);
    Grupo g(nullptr, &wnd, nullptr, 10, 10);
    g.W = g.H = 100;
    g.AddScrollBars(2, 0);
    g.ContentW = r.contentW;
    g.ContentH = r.contentH;
    // The result is 0 only when both bars are needed; it is 1 even when neither is.
    EXPECT_EQ(g.UpdScrollBars(nullptr), !(r.needV && r.needH));
    EXPECT_EQ(g.NeedV, r.needV);
    EXPECT_EQ(g.NeedH, r.needH);
    if (r.needV) {
      EXPECT_EQ(g.VBar->X, 88);
      EXPECT_EQ(g.VBar->H, r.needH ? 88 : 100);
    }
  }
}

TEST_F(GeometryTest, ScrollingByPagesClampsToTheContent) {
  auto pag = Rows(29, 100, 100);  // 29 breaks: 30 rows of 10 pixels
  pag->AddScrollBars(1, 0);
  pag->Layout(nullptr);
  ASSERT_EQ(pag->TotRows, 30);
  ASSERT_EQ(pag->VisRows, 10);
  const struct {
    // The steps run in order on one page, each from where the last one ended. The first row can be
    // at most 30 - 10 = 20, so a third page down and a jump to 25 change nothing and return 0.
    // Going up, 9 less a page of 10 stops at 0.
    int code, pos, first, moved;
  } steps[] = {{3, 0, 10, 1}, {3, 0, 20, 1}, {3, 0, 20, 0}, {5, 25, 20, 0},
               {0, 0, 19, 1}, {2, 0, 9, 1},  {2, 0, 0, 1},  {2, 0, 0, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "code " << s.code << " to " << s.first);
    EXPECT_EQ(pag->Scroll(1, s.code, s.pos), s.moved);
    EXPECT_EQ(pag->FirstRow, s.first);
    EXPECT_EQ(pag->ScrollY, 10 * s.first);
    EXPECT_EQ(pag->VBar->Position, s.first);
  }
  EXPECT_EQ(pag->Scroll(0, 1, 0), 0);  // no horizontal bar
}

TEST_F(GeometryTest, UnevenRowsSwitchToFixedSteps) {
  const struct {
    int h0, h1, h2;
    int fixed;
  } rows[] = {{10, 40, 12, 1}, {10, 15, 40, 0}, {10, 10, 10, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.h0 << "," << r.h1 << "," << r.h2);
    Grupo g(nullptr, &wnd, nullptr, 10, 10);
    g.W = g.H = 30;
    g.Rows.SetRow(0, r.h0, 0, 0, 0);
    g.Rows.SetRow(1, r.h1, 0, 0, 0);
    g.Rows.SetRow(2, r.h2, 0, 0, 0);
    g.ContentH = r.h0 + r.h1 + r.h2;
    g.CalcVScroll();
    EXPECT_EQ(g.FixedStep, r.fixed);
    if (r.fixed) {
      // Rounded up, so that the last partial step counts: rows of 10, 40 and 12 make 62 pixels,
      // and (62 + 14) / 15 gives 5 steps.
      EXPECT_EQ(g.TotRows, (g.ContentH + 14) / 15);
    }
  }
}

TEST_F(GeometryTest, SetCaretClipsToEachContentAreaAndHidesWhatFallsOutside) {
  auto pag = GPage(u"<pag><grp/></pag>");
  pag->W = pag->H = 200;
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  g->X = 10;
  g->Y = 10;
  g->W = 50;
  g->H = 30;
  const struct {
    const char* note;
    // The group covers x from 10 up to 60. A caret at 58 with width 5 would reach 63 and keeps
    // only 2 pixels. The one at 100 lies inside the page but outside the group, so none is made.
    int x, y, w, h;
    int shown;  // 0: hidden
    int cx, cy, cw, ch;
  } rows[] = {
      {"inside", 20, 15, 3, 10, 1, 20, 15, 3, 10},
      {"cut at the right edge", 58, 15, 5, 10, 1, 58, 15, 2, 10},
      {"outside", 100, 15, 3, 10, 0, 0, 0, 0, 0},
      {"empty", 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    wnd.zwnd.Clear();
    g->SetCaret(r.x, r.y, r.w, r.h);
    // The old caret is deleted on every call, also when no new one follows; otherwise it would
    // stay at its former place.
    EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kDelCaret), 1);
    auto made = wnd.zwnd.Of(RecordingZwnd::kNvoCaret);
    auto moved = wnd.zwnd.Of(RecordingZwnd::kMoveCaret);
    ASSERT_EQ(made.size(), static_cast<size_t>(r.shown));
    if (!r.shown) continue;
    EXPECT_EQ(made[0].a, r.cw);
    EXPECT_EQ(made[0].b, r.ch);
    EXPECT_EQ(moved[0].a, r.cx);
    EXPECT_EQ(moved[0].b, r.cy);
  }
}

TEST_F(GeometryTest, ScrollIntoViewMovesTheScrollingElementAndReportsIt) {
  auto pag = Rows(29, 100, 100);
  pag->AddScrollBars(1, 0);
  pag->Layout(nullptr);
  // The rectangle is given in window coordinates and rewritten in place, so that the caller can go
  // on with its position after the scroll: 250 becomes 250 - 160 = 90.
  int x = 5, y = 250;
  EXPECT_EQ(pag->ScrollIntoView(&x, &y, 3, 10), 1);
  EXPECT_EQ(pag->FirstRow, 16);  // rows 16-25 show the rectangle's last pixel
  EXPECT_EQ(y, 250 - pag->ScrollY);
  EXPECT_LT(y + 10, 101);
  int x2 = 5, y2 = y;
  EXPECT_EQ(pag->ScrollIntoView(&x2, &y2, 3, 10), 0);
  EXPECT_EQ(y2, y);
  // 15 pixels into the content falls in row 1. That row becomes the first and starts at 10, which
  // leaves the rectangle at 5.
  y = -pag->ScrollY + 15;  // content row 1, above the view
  EXPECT_EQ(pag->ScrollIntoView(&x, &y, 3, 10), 1);
  EXPECT_EQ(pag->FirstRow, 1);
  EXPECT_EQ(y, 5);
}

TEST_F(GeometryTest, ViewRectIsClippedByTheEnclosingElements) {
  auto pag = GPage(u"<pag><grp/></pag>");
  pag->W = pag->H = 100;
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  g->X = 60;
  g->Y = 70;
  g->W = g->H = 80;
  g->ScrollY = 9;
  int ox, oy, vw, vh, sx, sy;
  BaseScr::GetViewRect(g, &ox, &oy, &vw, &vh, &sx, &sy);
  EXPECT_EQ(ox, 60);
  EXPECT_EQ(oy, 70);
  // The group would reach from 60 to 140, but the page ends at 100, which leaves 40. Vertically,
  // 70 to 100 leaves 30.
  EXPECT_EQ(vw, 40);
  EXPECT_EQ(vh, 30);
  // The scroll is returned on its own and is not taken off the origin, which stays at 70.
  EXPECT_EQ(sy, 9);
}

}  // namespace
