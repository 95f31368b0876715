// The scroll bar: its range and thumb, the mouse through its owner, and painting.
#include "ElmFixture.h"
#include "zfrn/elements/Scroll.h"

namespace {

class ScrollTest : public ElmTest {
protected:
  // A page of 31 rows of 10 pixels in a 100 x 100 box with its vertical bar laid out:
  // the bar is at x 88, 12 wide, its track 76 pixels.
  void SetUp() override {
    ElmTest::SetUp();
    std::u16string xml = u"<pag dim='0,0,10,10'>";
    for (int i = 0; i < 30; ++i) xml += u"<br/>";
    pag = Page(xml + u"</pag>");
    pag->W = pag->H = 100;
    pag->AddScrollBars(1, 0);
    pag->Layout(nullptr);
    bar = pag->VBar;
  }
  int Click(int x, int y) {
    TestMouseEvnt m(kMouseLDown, x, y);
    const int r = bar->HandleMouseLDown(&m);
    EXPECT_EQ(m.State, kEvntDone);
    EXPECT_EQ(m.dones, 1);
    EXPECT_EQ(m.Target, bar);
    return r;
  }
  std::unique_ptr<TestPag> pag;
  Scroll* bar = nullptr;
};

TEST_F(ScrollTest, LaidOutBarKnowsItsRange) {
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->X, 88);
  EXPECT_EQ(bar->H, 100);
  EXPECT_EQ(bar->Total, 31);
  EXPECT_EQ(bar->Visible, 10);
  EXPECT_EQ(bar->Full, 310);
  EXPECT_EQ(bar->View, 100);
  EXPECT_EQ(bar->ThumbOff, 0);
}

TEST_F(ScrollTest, SetRangeWithTheSameRangeKeepsEvenTheExtents) {
  bar->SetRange(31, 10, 0, 999, 1);
  EXPECT_EQ(bar->Full, 310);
  EXPECT_EQ(bar->View, 100);
  bar->SetRange(31, 10, 21, 310, 100);
  EXPECT_EQ(bar->ThumbOff, 76 - 24);  // the thumb at the end of the track
}

TEST_F(ScrollTest, ThumbArithmeticAndItsShownLength) {
  Scroll s(&wnd, pag.get(), Scroll::kVert);
  s.W = 12;
  s.H = 100;
  s.SetRange(10, 10, 5, 100, 100);
  EXPECT_EQ(s.ThumbOff, 0);  // everything visible: the thumb at the start
  s.SetRange(20, 10, 10, 0, 50);
  EXPECT_EQ(s.ThumbOff, 76 - 5);  // no full extent: 5 pixels in the arithmetic
  int x, y, w, h;
  ASSERT_TRUE(s.GetArea(2, &x, &y, &w, &h));
  EXPECT_EQ(h, 15);  // but 15 on screen, kept inside the track
  EXPECT_EQ(y - pag->Y, 12 + 76 - 15);
}

TEST_F(ScrollTest, ForwardButtonAtTheEndTakesTheMouseButMovesNothing) {
  pag->Scroll(1, 5, 99);
  const int layouts = pag->layouts;
  wnd.zwnd.Clear();
  EXPECT_EQ(Click(94, 95), 1);
  EXPECT_EQ(bar->FwdDown, 1);
  EXPECT_EQ(wnd.captured, bar);
  EXPECT_EQ(pag->layouts, layouts);
  EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kInvalidate), 0);
  TestMouseEvnt up(kMouseLUp, 94, 95);
  bar->HandleMouseLUp(&up);
  EXPECT_EQ(bar->FwdDown, 0);
  EXPECT_EQ(wnd.releases, 1);
  EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kInvalidate), 1);
}

TEST_F(ScrollTest, ButtonsAndTrackMoveTheOwner) {
  const struct {
    const char* note;
    int y;
    int first;
  } rows[] = {{"forward button", 95, 1}, {"track after the thumb", 80, 11},
              {"track before the thumb", 14, 1}, {"back button", 3, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    const int layouts = pag->layouts;
    Click(94, r.y);
    EXPECT_EQ(pag->FirstRow, r.first);
    EXPECT_EQ(pag->layouts, layouts + 1);
    TestMouseEvnt up(kMouseLUp, 94, r.y);
    bar->HandleMouseLUp(&up);
  }
}

TEST_F(ScrollTest, DraggingPastTheEndStopsAtTheLastPosition) {
  Click(94, 14);  // on the thumb, which starts at 12
  EXPECT_EQ(bar->DragStart, 0);
  EXPECT_EQ(bar->Dragging, 1);
  TestMouseEvnt far(kMouseMove, 94, 500);
  bar->HandleMouseMove(&far);
  EXPECT_EQ(bar->ThumbOff, 76 - 24);
  EXPECT_EQ(bar->Position, 21);
  EXPECT_EQ(pag->FirstRow, 21);
  TestMouseEvnt above(kMouseMove, 94, 40000);  // left the window upwards
  bar->HandleMouseMove(&above);
  EXPECT_EQ(bar->ThumbOff, 0);
  EXPECT_EQ(pag->FirstRow, 0);
  TestMouseEvnt up(kMouseLUp, 94, 0);
  bar->HandleMouseLUp(&up);
  EXPECT_EQ(bar->DragStart, -1);
  EXPECT_EQ(bar->Dragging, 0);
  TestMouseEvnt after(kMouseMove, 94, 300);
  EXPECT_EQ(bar->HandleMouseMove(&after), 0);  // no drag, no move
}

TEST_F(ScrollTest, PaintsButtonsTrackAndThumbInGreyTones) {
  RecordingDevCon dc;
  bar->Paint(0, 0, &dc, 0, 0, 199, 199);
  ASSERT_EQ(dc.rounds.size(), 1u);
  EXPECT_EQ(dc.rounds[0].brush, u"215,215,215");
  EXPECT_EQ(dc.rounds[0].y, 12);
  EXPECT_EQ(dc.rounds[0].h, 24);
  // Arrow tips: dark on the light buttons, the back one pointing up.
  EXPECT_EQ(dc.Pixel(93, 4), 0x606060);
  EXPECT_EQ(dc.Pixel(90, 4), -1);
  EXPECT_EQ(dc.Pixel(90, 7), 0x606060);
  EXPECT_EQ(dc.Pixel(93, 100 - 5), 0x606060);  // the forward tip points down
  dc.Clear();
  bar->Paint(0, 0, &dc, 0, 0, 50, 50);  // the clip misses the bar
  EXPECT_TRUE(dc.fills.empty());
  EXPECT_TRUE(dc.rounds.empty());
}

}  // namespace
