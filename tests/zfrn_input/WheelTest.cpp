// The wheel in groups (children first, and the outer-first variant of embedded pages) and
// the page-scrolling keys of an edit root.
#include "zfrn_input/InputFixture.h"

namespace {

class WheelTest : public InputTest {
protected:
  // A page of two 100 x 40 groups with a vertical bar each: the first holds one line, the
  // second `lines` lines of 20 pixels; the page itself holds `pageLines` lines below them.
  std::unique_ptr<GrpPag> TwoGroups(int lines, int pageLines, int pageH) {
    std::u16string xml = u"<pag dim='0,0,10,20'><grp dim='10,2,10,20'><f/></grp>"
                         u"<grp dim='10,2,10,20'>";
    for (int i = 0; i < lines; ++i) xml += i ? u"<br/><f/>" : u"<f/>";
    xml += u"</grp>";
    for (int i = 0; i < pageLines; ++i) xml += u"<br/><f/>";
    xml += u"</pag>";
    auto pag = Pag(xml);
    pag->AddScrollBars(1, 0);
    for (size_t i = 0; i < 2; ++i) G(pag.get(), i)->AddScrollBars(1, 0);
    pag->W = 300;
    pag->H = pageH;
    pag->Layout(nullptr);
    return pag;
  }
  static Grupo* G(Base* pag, size_t i) { return static_cast<Grupo*>(pag->GetChildAt(i)); }
};

TEST_F(WheelTest, TheFirstChildGroupThatCanMoveScrollsNotThePage) {
  const struct {
    int lines, pageLines;
    int first, second, page;  // first visible rows after one turn towards the user
    const char* note;
  } rows[] = {
      {6, 20, 0, 3, 0, "the second group moves three rows; the page waits"},
      {2, 20, 0, 0, 3, "no child can move: the page scrolls"},
      {2, 0, 0, 0, 0, "nothing can move: the wheel stays undone"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto pag = TwoGroups(r.lines, r.pageLines, 100);
    TestMouseEvnt m(kMouseWheel, 5, 1);
    pag->HandleMouseWheel(&m);
    EXPECT_EQ(G(pag.get(), 0)->FirstRow, r.first);
    EXPECT_EQ(G(pag.get(), 1)->FirstRow, r.second);
    EXPECT_EQ(pag->FirstRow, r.page);
    EXPECT_EQ(m.State == kEvntDone, r.second + r.page > 0);
    if (r.second) {
      EXPECT_EQ(G(pag.get(), 1)->LastWheel, 1);
    }
  }
}

TEST_F(WheelTest, OuterFirstWheelScrollsThePageBeforeItsGroups) {
  auto pag = TwoGroups(6, 20, 100);
  TestMouseEvnt down(kMouseWheel, 5, 1);
  Grupo::WheelScroll(pag.get(), &down);
  EXPECT_EQ(pag->FirstRow, 3);
  EXPECT_EQ(G(pag.get(), 1)->FirstRow, 0) << "the page moved and took the turn";

  auto fits = TwoGroups(6, 0, 300);
  TestMouseEvnt again(kMouseWheel, 5, 1);
  Grupo::WheelScroll(fits.get(), &again);
  EXPECT_EQ(fits->FirstRow, 0);
  EXPECT_EQ(G(fits.get(), 1)->FirstRow, 3) << "then each child group in order";
  EXPECT_EQ(again.State, kEvntDone);
}

TEST_F(WheelTest, PageKeysScrollTheEditRootsFirstChild) {
  // The page's first child is a group of 30 lines in a 100 x 40 box; the focus is in the
  // second child.
  const struct {
    int code, ctrl;
    int row;    // first visible row of the scrolled group afterwards
    bool done;
    const char* note;
  } rows[] = {
      {34, 0, 2, true, "Page Down: one view"},
      {40, 0, 0, false, "Down without Ctrl while a child holds the focus: not a scroll key"},
      {40, 1, 1, true, "Ctrl+Down: one row"},
      {35, 1, 28, true, "Ctrl+End: the last view"},
      {33, 0, 0, false, "Page Up at the top does not move and stays undone"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    std::u16string xml = u"<pag dim='0,0,10,20'><grp dim='10,2,10,20'>";
    for (int i = 0; i < 30; ++i) xml += i ? u"<br/><f can='0'/>" : u"<f can='0'/>";
    xml += u"</grp><f id='h'/></pag>";
    auto pag = Pag(xml);
    G(pag.get(), 0)->AddScrollBars(1, 0);
    pag->W = 300;
    pag->H = 100;
    pag->Layout(nullptr);
    Leaf(pag.get(), u"h")->Focus = 1;
    EXPECT_EQ(Send(pag.get(), r.code, kKeyDown, 0, r.ctrl), r.done);
    EXPECT_EQ(G(pag.get(), 0)->FirstRow, r.row);
    EXPECT_EQ(Leaf(pag.get(), u"h")->Focus, 1) << "scrolling moves no focus";
  }
}

}  // namespace
