// The text area's mouse: presses place the caret, drags select, double clicks start the
// editing or select a word, the wheel scrolls or spaces the lines.
#include "tests/zfrn_textarea/AreaFixture.h"

namespace {

class AreaMouse : public AreaTest {
protected:
  int Down(int x, int y) { return Mouse(&TxtEdt::HandleMouseLDown, kMouseLDown, x, y); }
  int Up(int x, int y) { return Mouse(&TxtEdt::HandleMouseLUp, kMouseLUp, x, y); }
  int Dbl(int x, int y) { return Mouse(&TxtEdt::HandleMouseDblClk, kMouseDblClk, x, y); }
  // Moves reach the area as element slot 30, as the host hands them on.
  int Move(int x, int y) {
    TestMouseEvnt e(kMouseMove, x, y);
    Base* elm = area.get();
    return elm->HandleMouseMove(&e);
  }
  int Wheel(int delta) { return Mouse(&TxtEdt::HandleMouseWheel, kMouseWheel, 0, delta); }
  // The window point of a character: text starts 2 pixels right of the origin.
  static int Cx(int col) { return 2 + col * kCw; }
  static int Ly(int line) { return line * kLh + 4; }
  // n lines "a", "b", ..., each ended by a CR.
  static std::u16string Letters(int n) {
    std::u16string t;
    for (int i = 0; i < n; ++i) t += std::u16string(1, static_cast<zchar>(u'a' + i)) + u"\r";
    return t;
  }
  // The line drawn whole at the top of the area.
  std::u16string TopLine() {
    RecordingDevCon dc;
    Paint(&dc);
    for (const auto& t : dc.texts) {
      if (t.y == 1) return t.text;
    }
    return u"(none)";
  }
};

TEST_F(AreaMouse, PressPlacesTheCaretAndReleaseIsTaken) {
  Start(u"hello\rworld");
  Paint();
  EXPECT_EQ(Down(Cx(2) + 1, Ly(1)), 0) << "a press is not consumed";
  TestMouseEvnt* up = nullptr;
  EXPECT_EQ(Mouse(&TxtEdt::HandleMouseLUp, kMouseLUp, 0, 0, &up), 1);
  EXPECT_EQ(up->State, kEvntDone);
  EXPECT_EQ(up->dones, 1);
  delete up;
  EXPECT_EQ(WithCaret(), u"hello\rwo|rld");
  Down(1000, Ly(0));
  EXPECT_EQ(WithCaret(), u"hello\rwo|rld") << "outside the text nothing moves";
}

TEST_F(AreaMouse, DragSelectsFromThePressEitherWay) {
  Start(u"hello world");
  Paint();
  Down(Cx(2), Ly(0));
  Move(Cx(3), Ly(0));
  Move(Cx(8), Ly(0));
  Up(Cx(8), Ly(0));
  EXPECT_EQ(Sel(), u"llo wo");
  Down(Cx(8), Ly(0));
  Move(Cx(1), Ly(0));
  Up(Cx(1), Ly(0));
  EXPECT_EQ(Sel(), u"ello wo") << "backwards from the press";
  Move(Cx(4), Ly(0));
  EXPECT_EQ(Sel(), u"ello wo") << "after the release a move selects nothing";
  Down(Cx(4), Ly(0));
  EXPECT_EQ(Sel(), u"") << "a press clears the selection";
}

TEST_F(AreaMouse, DoubleClickStartsEditingOrSelectsAWord) {
  ed->SetTxt(u"one two three");
  Place(400, 300);
  Paint();
  TestMouseEvnt* e = nullptr;
  EXPECT_EQ(Mouse(&TxtEdt::HandleMouseDblClk, kMouseDblClk, Cx(5), Ly(0), &e), 1);
  EXPECT_EQ(e->State, kEvntDone);
  delete e;
  EXPECT_EQ(ed->GetCaretState(), 1);
  EXPECT_EQ(WithCaret(), u"one t|wo three");
  EXPECT_EQ(Dbl(Cx(9), Ly(0)), 0) << "while editing it is not consumed";
  EXPECT_EQ(Sel(), u"three");
  Dbl(Cx(4), Ly(0));
  EXPECT_EQ(Sel(), u"one") << "at the start of a word after a space: the word before";
}

TEST_F(AreaMouse, WheelScrollsThreeLinesAndCtrlWheelSpacesThem) {
  Start(Letters(20), 200, 5 * kLh);
  EXPECT_EQ(TopLine(), u"a");
  EXPECT_EQ(Wheel(120), 1);
  EXPECT_EQ(TopLine(), u"d") << "three lines on";
  EXPECT_EQ(Wheel(-120), 1);
  EXPECT_EQ(TopLine(), u"a");
  EXPECT_EQ(Wheel(-120), 0) << "at the top nothing moves and the event stays";
  wnd.zwnd.ctrl = 1;
  EXPECT_EQ(Wheel(120), 1);
  RecordingDevCon closer;
  Paint(&closer);
  ASSERT_GE(closer.texts.size(), 2u);
  EXPECT_EQ(closer.texts[1].y - closer.texts[0].y, kLh - 1) << "Ctrl+wheel: lines closer";
}

TEST_F(AreaMouse, PressOnTheScrollBarGoesToTheBar) {
  Start(Letters(20), 200, 5 * kLh);
  Paint();
  EXPECT_EQ(ed->IsOnScrollBar(195, 40), 1);
  EXPECT_EQ(ed->IsOnScrollBar(20, 40), 0);
  Down(195, 5 * kLh - 3);  // the bar's forward button
  Up(195, 5 * kLh - 3);
  EXPECT_EQ(TopLine(), u"b");
  EXPECT_EQ(WithCaret().substr(0, 2), u"a|") << "the caret stayed";
}

}  // namespace
