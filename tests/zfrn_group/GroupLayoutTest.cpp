// Grid layout of groups: column and row measures, row spacing, frame insets, centring of a
// page's main group, wrapping below the page, scrolling into view through nested groups,
// cell sizes of 0 and the Page Up / Page Down rows.
#include "zfrn_elements/ElmFixture.h"

namespace {

// Positions of elements are relative to their parent, so these helpers ask for window coordinates,
// in which frames, centring and scrolling of the groups above are included. The width and height
// are not wanted and go in as null.
class GroupLayoutTest : public ElmTest {
protected:
  int WndX(Base* e) {
    int x, y;
    Base::GetWndBox(e, &x, &y, nullptr, nullptr);
    return x;
  }
  int WndY(Base* e) {
    int x, y;
    Base::GetWndBox(e, &x, &y, nullptr, nullptr);
    return y;
  }
};

TEST_F(GroupLayoutTest, ColumnWidthsFromTheTableAndTheCellWidth) {
  Grupo g(nullptr, &wnd, nullptr, 10, 10);
  int b, a;
  EXPECT_EQ(g.MeasureCols(0, 3, &b, &a, 400), 30);  // an empty table: every column one cell
  // With 400 pixels available, column 0 is fixed at 100, column 1 (-1) takes what column 0 leaves,
  // 400 - 100 = 300, and column 2 (-2) is one cell, 10. Columns 3 and 4 have no entry and count
  // one cell each, 20. The rest makes no allowance for later columns, so columns 0 to 2 add up to
  // 410, more than the 400 available.
  g.Cols.SetCol(0, 100, 0, 0);
  g.Cols.SetCol(1, -1, 0, 0);
  g.Cols.SetCol(2, -2, 0, 0);
  const struct {
    int first, count, width;
  } rows[] = {{0, 1, 100}, {1, 1, 300}, {2, 1, 10}, {3, 2, 20}, {0, 3, 410}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.first << "+" << r.count);
    EXPECT_EQ(g.MeasureCols(r.first, r.count, &b, &a, 400), r.width);
  }
  // Here 50 - 100 would leave -50.
  EXPECT_EQ(g.MeasureCols(1, 1, &b, &a, 50), 0);  // the rest is never negative
  // A cell width of -7 would make the two columns without an entry -14 wide.
  g.SetDim(0, 0, -7, 10);
  EXPECT_EQ(g.MeasureCols(3, 2, &b, &a, 400), 0);  // sums stay at least 0
}

TEST_F(GroupLayoutTest, RowSizesAgainstTheAvailableHeight) {
  // Row 1 always holds a cell of 40, so 500 - 40 = 460 is left for row 0 under rule -1, and half
  // of that, 230, under -3. Rule -4 gives 230 + 40 = 270. Once a cell of 20 is placed in a -1 row,
  // the row measures 20 and no longer takes the rest. A -2 row without a cell is one cell high,
  // 10.
  const struct {
    int spec, held;  // the row's size rule and a cell placed in it (-99 none)
    int size;
  } rows[] = {{-1, -99, 460}, {-3, -99, 230}, {-4, -99, 270}, {-1, 20, 20}, {-2, -99, 10}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.spec << " holding " << r.held);
    Grupo g(nullptr, &wnd, nullptr, 10, 10);
    g.Rows.SetRow(0, r.spec, 0, 0, 0);
    g.Rows.SetRow(1, -2, 0, 0, 0);
    // The cells must be entered before measuring, because the size of row 0 depends on what row 1
    // holds.
    g.AddCellExtent(1, 40, -99, -99, -99, 1);
    if (r.held != -99) g.AddCellExtent(0, r.held, -99, -99, -99, 1);
    int a, b, c, s;
    EXPECT_EQ(g.MeasureRows(0, 1, &a, &b, &c, &s, 500), r.size);
  }
}

TEST_F(GroupLayoutTest, CellExtentsShareTheBaseline) {
  Grupo g(nullptr, &wnd, nullptr, 10, 10);
  // The first cell reaches 15 above the baseline and 5 below it, the second 5 above and 18 - 5 =
  // 13 below. The row needs the larger of each, 15 + 13 = 28, which is more than either cell
  // alone.
  g.AddCellExtent(0, 20, -99, 15, -99, 2);
  g.AddCellExtent(0, 18, -99, 5, -99, 4);
  EXPECT_EQ(g.Rows.Get(0)->mSize, 28);
  EXPECT_EQ(g.Rows.Get(0)->mLim[1], 15);
  EXPECT_EQ(g.Rows.Get(0)->endCol, 4);
}

TEST_F(GroupLayoutTest, RowSpacingIsInheritedExceptInPlainEditors) {
  auto pag = GPage(u"<pag><grp hSpace='3' dim='-1,8,10,10'><grp dim='-1,4,10,10'><sp/><br/>"
                   u"<sp/></grp></grp></pag>");
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0)->GetChildAt(0));
  // The spacing starts at -1, so a call that left it unset would not pass as 3 or 0. The inner
  // group has no hSpace of its own; the 3 comes from its parent.
  int a, b, c, s = -1;
  g->MeasureRows(0, 1, &a, &b, &c, &s, 100);
  EXPECT_EQ(s, 3);
  pag->W = 200;
  pag->H = 100;
  pag->Layout(nullptr);
  // The second blank stands in row 1, below one row of 10 pixels and two spacings: 16.
  EXPECT_EQ(g->GetChildAt(2)->Y, 10 + 2 * 3);
  // The parent still has its hSpace of 3; the flag alone turns the spacing off.
  g->PlainEdt = 1;
  g->MeasureRows(0, 1, &a, &b, &c, &s, 100);
  EXPECT_EQ(s, 0);
}

TEST_F(GroupLayoutTest, FrameInsetsMoveTheContent) {
  auto pag = GLaidOut(u"<pag><grp dim='-1,5,10,10' brdr='3,4'><sp/></grp></pag>", 200, 100);
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  // The first number of brdr is the frame's thickness on each side checked here, and the content
  // starts that far in. The centring offsets are added because this group lies directly under the
  // page.
  EXPECT_EQ(g->MarginL, 3);
  EXPECT_EQ(g->MarginB, 3);
  Base* sp = g->GetChildAt(0);
  EXPECT_EQ(WndY(sp), WndY(g) + 3 + g->CenterY);
  EXPECT_EQ(WndX(sp), WndX(g) + 3 + g->CenterX);
}

TEST_F(GroupLayoutTest, MainGroupIsCentredAcrossAndOneThirdDown) {
  // The group under the page is 400 x 300; its content is 50 x 20.
  const std::u16string body = u"<grp dim='-1,15,10,20'><sp n='5'/></grp></pag>";
  // Across, 400 - 50 = 350 is split into 175 and 175. Down, 300 - 20 = 280 is split into 280 / 3 =
  // 93 above and the other 187 below. A ruler takes a 22-pixel band from both directions and stops
  // the centring, so all that is left goes after the content: 400 - 22 - 50 = 328 and 300 - 22 -
  // 20 = 258.
  const struct {
    const char* note;
    const char16_t* pag;
    int caret;  // the page holds the design caret
    int before, after, above, below;
  } rows[] = {
      {"run mode", u"<pag dim='0,0,10,300'>", 0, 175, 175, 93, 187},
      {"with a ruler", u"<pag dim='0,0,10,300' scale='40'>", 0, 0, 328, 0, 258},
      {"while the page has the caret", u"<pag dim='0,0,10,300'>", 1, 0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto pag = GPage(r.pag + body);
    auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
    // The caret state has to be set before Layout, which chooses between centring and no centring.
    g->GetChildAt(0)->CaretState = r.caret;
    pag->W = 400;
    pag->H = 300;
    pag->Layout(nullptr);
    ASSERT_EQ(g->W, 400);
    ASSERT_EQ(g->H, 300);
    EXPECT_EQ(g->CenterX, r.before);
    EXPECT_EQ(g->CenterX2, r.after);
    EXPECT_EQ(g->CenterY, r.above);
    EXPECT_EQ(g->CenterY2, r.below);
    EXPECT_EQ(WndX(g->GetChildAt(0)), g->Frame + r.before);
    EXPECT_EQ(WndY(g->GetChildAt(0)), g->Frame + r.above);
  }
}

TEST_F(GroupLayoutTest, NoScrHrzIsReadOnTheGroupUnderThePage) {
  // The inner group is 100 wide; two blanks of 60 fit only when the second wraps.
  const struct {
    const char16_t* xml;
    // This is the row index expected for the second blank: 1 when it wraps, 0 when it stays beside
    // the first.
    int wrapped;
  } rows[] = {
      {u"<pag><grp dim='-1,4,10,10' NoScrHrz='1'><grp dim='10,2,10,10'><sp n='6'/><sp n='6'/>"
       u"</grp></grp></pag>", 1},
      {u"<pag><grp dim='-1,4,10,10'><grp dim='10,2,10,10' NoScrHrz='1'><sp n='6'/><sp n='6'/>"
       u"</grp></grp></pag>", 0},
      {u"<pag><grp dim='-1,4,10,10'><grp dim='10,2,10,10'><sp n='6'/><sp n='6'/></grp></grp>"
       u"</pag>", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.xml));
    auto pag = GLaidOut(r.xml, 300, 200);
    Base* inner = pag->GetChildAt(0)->GetChildAt(0);
    ASSERT_EQ(inner->W, 100);
    EXPECT_EQ(inner->GetChildAt(1)->Row, r.wrapped);
  }
}

TEST_F(GroupLayoutTest, ScrollIntoViewMovesBothGroupLevels) {
  std::u16string xml = u"<pag dim='0,0,10,10'><grp dim='-1,20,10,10'>";
  for (int i = 0; i < 40; ++i) xml += u"<br/>";
  xml += u"</grp><sp/><br/><sp/></pag>";
  auto pag = GPage(xml);
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  // The bars are added before Layout because NeedV is read from its result: 41 rows of 10 pixels
  // in a group 200 high, and that group in a page 100 high.
  pag->AddScrollBars(1, 0);
  g->AddScrollBars(1, 0);
  pag->W = 100;
  pag->H = 100;
  pag->Layout(nullptr);
  ASSERT_EQ(g->H, 200);
  ASSERT_TRUE(g->NeedV);
  ASSERT_TRUE(pag->NeedV);
  // Row 35 of the inner group: beyond its 200 pixels and beyond the page's 100.
  Base* row35 = g->GetChildAt(35);
  int x, y, w, h;
  Base::GetWndBox(row35, &x, &y, &w, &h);
  // The point goes in as window coordinates of a 3 x 10 box and comes back moved by as much as the
  // row itself moved.
  EXPECT_EQ(g->ScrollIntoView(&x, &y, 3, 10), 1);
  EXPECT_GT(g->FirstRow, 0);
  EXPECT_GT(pag->FirstRow, 0);
  int nx, ny;
  Base::GetWndBox(row35, &nx, &ny, nullptr, nullptr);
  EXPECT_EQ(ny, y);  // the point followed both scrolls
  EXPECT_GE(ny, 0);
  // The whole row must end above the space kept for the page's horizontal bar.
  EXPECT_LE(ny + 10, 100 - pag->HBarSpace());
}

TEST_F(GroupLayoutTest, CellSizesOfZeroLayOutAndPaint) {
  // With cells of 0 x 0, any division by the cell size would fail in layout, paint or paging. The
  // test asks only that all three finish and give an answer, not for particular positions.
  auto pag = GLaidOut(u"<pag dim='0,0,0,0'><grp dim='-1,-1,0,0' brdr='1,4'><sp n='3'/>"
                      u"<tab n='2'/><br/><grp dim='2,2,0,0'/></grp><sp/></pag>",
                      300, 200);
  RecordingDevCon dc;
  pag->Paint(0, 0, &dc, 0, 0, 299, 199);
  EXPECT_FALSE(dc.ctls.empty());
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  int x = 0, y = 100;
  EXPECT_EQ(g->GetPgUpDnPos(34, 1, &x, &y), 1);
}

TEST_F(GroupLayoutTest, PageUpAndPageDownRows) {
  // Twelve rows of 20 pixels in a 100-pixel view scrolled by two rows: rows 2-6 show.
  std::u16string xml = u"<pag dim='0,0,10,20'>";
  for (int i = 0; i < 11; ++i) xml += u"<sp/><br/>";
  xml += u"<sp/></pag>";
  auto pag = GPage(xml);
  pag->AddScrollBars(1, 0);
  pag->W = 200;
  pag->H = 100;
  pag->Layout(nullptr);
  pag->Scroll(1, 5, 2);
  ASSERT_EQ(pag->ScrollY, 40);
  // The y values are relative to the view, whose five rows start at 0, 20, 40, 60 and 80. One view
  // is a step of four rows: from 80 the key leads to 160, row 10. Going up from the first shown
  // row stops at -40, since that is where row 0 lies and nothing is above it.
  const struct {
    const char* note;
    int key, kind, y, result;
  } rows[] = {
      {"up from below the first shown row goes to it", 33, 1, 65, 0},
      {"up from the first shown row goes one view up", 33, 1, 5, -40},
      {"down from the first shown row goes to the last row inside", 34, 1, 5, 80},
      {"down from the last row inside goes one view down", 34, 1, 85, 160},
      {"a key up counts as down", 33, 2, 5, 80},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // The row's y is both input and result; x starts at -1 so that the 0 must have been written.
    int x = -1, y = r.y;
    pag->GetPgUpDnPos(r.key, r.kind, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, r.result);
  }
}

}  // namespace
