// The message box: its lines, size and place, its buttons with their hot keys, keys and the
// mouse, and the answer it leaves with its opener.
#include "zfrn_menu/MenuFixture.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"
#include "zfrn/windows/dialogs/VntMnsj.h"

namespace {

// Asks the fixture's opener window for a message box and feeds keys and mouse events into the
// box's own queue, one OnUser pass at a time. An answer is read from the opener, as the string
// GetVntRet gives and as an event of type 5 in its queue. The box stays alive until the opener
// runs an OnUser pass of its own, so a test can still look at it after it has answered.
class MsgBoxTest : public MenuTest {
protected:
  MsgBoxTest() {
    wnd.zwnd.dim[0] = 100;
    wnd.zwnd.dim[1] = 50;
    wnd.zwnd.dim[2] = 800;
    wnd.zwnd.dim[3] = 600;
  }
  // The Vnt2:: qualifier switches off virtual dispatch, so the base's own OpenMsgBox runs even
  // where the fixture's window overrides it. The result is null if the child is not a message box.
  VntMnsj* Open(const zchar* text, const zchar* l1 = u"&Yes", const zchar* l2 = u"&No",
                const zchar* l3 = u"") {
    EXPECT_EQ(wnd.Vnt2::OpenMsgBox(text, u"Question", l1, l2, l3), 1);
    return dynamic_cast<VntMnsj*>(wnd.GetChild());
  }
  // One pass of the box's event step.
  static void Step(Vnt2* w) {
    int r = 0;
    w->OnUser(&r, 0, 0);
  }
  // The second pass runs only if the first left an event in the box's queue, so a caller sees the
  // state after both passes. A test that needs the state in between calls Step itself.
  static void Type(VntMnsj* box, int code, int kind, int alt = 0) {
    box->GetEvnts()->AddKey(code, kind, 0, 0, alt);
    Step(box);
    if (box->GetEvnts()->GetFirst()) Step(box);  // a hot key answers in its second pass
  }
  std::vector<std::string> OpenerQueue() { return Queue(wnd); }
  static std::vector<std::string> Queue(Vnt2& w) {
    std::vector<std::string> out;
    // The cast is unchecked and relies on the window's queue being a VntEvntGrp2. GetAt gives null
    // past the last event, which ends the loop.
    auto* q = static_cast<VntEvntGrp2*>(w.GetEvnts());
    for (int i = 0; VnEvnt* e = q->GetAt(i); ++i) out.push_back(std::to_string(e->GetType()));
    return out;
  }
};

TEST_F(MsgBoxTest, TheTextIsCutIntoAtMostTenLines) {
  const struct {
    const char16_t* text;
    std::vector<std::u16string> lines;
    const char* note;
  } rows[] = {
      {u"one|two", {u"one", u"two"}, "a bar ends a line"},
      {u"one\\|two", {u"one|two"}, "a backslash keeps the bar and goes"},
      {u"one\rtwo", {u"one", u"two"}, "so does a carriage return"},
      {u"1|2|3|4|5|6|7|8|9|10|11", {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"},
       "the eleventh line is not shown"},
      {u"", {u""}, "an empty text is one empty line"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    VntMnsj box(r.text, nullptr, u"", nullptr, nullptr, nullptr, nullptr, &wnd);
    EXPECT_EQ(box.GetLines(), r.lines);
  }
}

// "Hi" is 2 * 8 = 16 wide, and 116 with the added 100. The box is widened to 350, yet x is centred
// for 116: 100 + 684 / 2 = 442. In the second row 40 * 8 + 100 = 420 exceeds 350, so size and
// place agree, and two lines of 16 make the height 232.
TEST_F(MsgBoxTest, TheBoxIsAtLeast350WideButPlacedAsIfOnlyTheTextWidthAnd100) {
  const struct {
    std::u16string text;
    int w, h, x, y;
    const char* note;
  } rows[] = {
      {u"Hi", 350, 216, 100 + (800 - 116) / 2, 50 + (600 - 216) / 2, "a short text"},
      {std::u16string(40, u'x') + u"|y", 420, 232, 100 + (800 - 420) / 2, 50 + (600 - 232) / 2,
       "the widest line and 100; 200 and the line heights"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    VntMnsj box(r.text.c_str(), u"Q", u"&Yes", nullptr, nullptr, nullptr, nullptr, &wnd);
    const PlacedZwnd* z = win.made.back();
    EXPECT_EQ(z->dim[0], r.x);
    EXPECT_EQ(z->dim[1], r.y);
    EXPECT_EQ(z->dim[2], r.w);
    EXPECT_EQ(z->dim[3], r.h);
    EXPECT_EQ(z->shown, 1);
  }
  ASSERT_EQ(wnd.dialogs.size(), 2u);
  // The 20 characters end just after the position. The window is asked for at the opener's corner,
  // 100, 50, and has its centred place by the time the constructor returns.
  EXPECT_EQ(wnd.CallsOf("NvoWndDlg")[0].substr(0, 20), u"NvoWndDlg|1|Q|100|50") << "a tool window";
}

TEST_F(MsgBoxTest, AHotKeyInAnyCaseOrWithAltAnswersItsButton) {
  // A negative value stands for the key with Alt: it is sent as a system key-down with the
  // positive code, the others as plain characters.
  for (int k : {int{'n'}, int{'N'}, -int{'N'}}) {
    SCOPED_TRACE(k);
    VntMnsj* box = Open(u"Save?");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBtnCount(), 2);
    EXPECT_EQ(wnd.IsModal(), 0) << "the opener itself is not modal";
    box->GetEvnts()->AddKey(k < 0 ? -k : k, k < 0 ? kKeySysDown : kKeyChar, 0, 0, k < 0);
    Step(box);
    EXPECT_EQ(box->GetBtn(1).pressed, 1) << "shown pressed in the first pass";
    EXPECT_EQ(U16(wnd.GetVntRet()), u"");
    Step(box);
    // The answer is the button's index plus one, as text.
    EXPECT_EQ(U16(wnd.GetVntRet()), u"2");
    EXPECT_EQ(OpenerQueue(), std::vector<std::string>{"5"}) << "the opener closes its child";
    int r = 0;
    // This pass deletes the box, so the pointer is dead from here on. It also frees the opener for
    // the next round, since a second box is refused while one is open.
    wnd.OnUser(&r, 0, 0);
    EXPECT_EQ(wnd.GetChild(), nullptr);
    EXPECT_EQ(win.liveWnds, 0);
  }
}

TEST_F(MsgBoxTest, ArrowsGoRoundAndEnterAnswersTheFocusedButtonWhenReleased) {
  VntMnsj* box = Open(u"Pick", u"One", u"Two", u"Three");
  ASSERT_EQ(box->GetBtnCount(), 3);
  Type(box, 37, kKeyDown);
  EXPECT_EQ(box->GetFocused(), 2) << "Left on the first goes to the last";
  Type(box, 40, kKeyDown);
  EXPECT_EQ(box->GetFocused(), 0);
  // The focus has gone from 0 to 2, back to 0 and now to 1, so Enter presses the second button.
  Type(box, 39, kKeyDown);
  Type(box, 13, kKeyDown);
  EXPECT_EQ(box->GetBtn(1).pressed, 1);
  EXPECT_EQ(U16(wnd.GetVntRet()), u"");
  Type(box, 13, kKeyUp);
  EXPECT_EQ(U16(wnd.GetVntRet()), u"2");
}

TEST_F(MsgBoxTest, AnEmptyFirstLabelLeavesNoButtonsAndOnlyEscapeCloses) {
  VntMnsj* box = Open(u"Wait", u"", u"A", u"B");
  EXPECT_EQ(box->GetBtnCount(), 0);
  Type(box, 13, kKeyDown);
  Type(box, 13, kKeyUp);
  Type(box, 'a', kKeyChar);
  EXPECT_TRUE(OpenerQueue().empty());
  Type(box, 27, kKeyChar);
  EXPECT_EQ(OpenerQueue(), std::vector<std::string>{"5"});
  EXPECT_EQ(U16(wnd.GetVntRet()), u"") << "closing without a choice leaves the answer empty";
}

TEST_F(MsgBoxTest, APressOnAButtonAnswersItWhereverTheButtonIsReleased) {
  VntMnsj* box = Open(u"Save?");
  RecordingDevCon dc;
  // Painting gives the buttons their positions, so it must come before the mouse events that aim
  // at them.
  box->OnPaint(&dc, 0, 0, 1000, 1000);
  const BtnMnsj& no = box->GetBtn(1);
  ASSERT_GT(no.x, 0);
  box->GetEvnts()->AddMouse(kMouseLDown, no.x + 3, no.y + 3, 0, 0, 0);
  Step(box);
  EXPECT_EQ(box->GetFocused(), 1);
  box->GetEvnts()->AddMouse(kMouseLUp, 1, 1, 0, 0, 0);
  Step(box);
  EXPECT_EQ(U16(wnd.GetVntRet()), u"2");
}

TEST_F(MsgBoxTest, ButtonsArePaintedInARowUnderTheText) {
  VntMnsj* box = Open(u"Save?");
  RecordingDevCon dc;
  box->OnPaint(&dc, 0, 0, 1000, 1000);
  // Client 350 wide: "Yes" 24 and "No" 16 wide; the row is 24 + 30 + 16 + 30 + 80 - 20.
  const int row = 24 + 30 + 16 + 30 + 80 - 20;
  // The row is 160 wide, so x0 is 95 and the buttons start at 115 and 189.
  const int x0 = (350 - row) / 2;
  EXPECT_EQ(box->GetBtn(0).x, x0 + 20);
  EXPECT_EQ(box->GetBtn(1).x, x0 + 24 + 50 + 20);
  EXPECT_EQ(box->GetBtn(0).y, 50 + 16 + 70 - 5) << "70 below the text";
  ASSERT_EQ(dc.ctls.size(), 2u);
  EXPECT_EQ(dc.ctls[0].borderClr, u"28,128,255") << "the focused button's frame";
  EXPECT_EQ(dc.ctls[1].borderClr, u"173,173,173");
}

// The direct call is refused with 0, while the queued request survives the opener's pass and is
// neither run nor dropped.
TEST_F(MsgBoxTest, ADialogAskedForWhileTheBoxIsOpenWaitsInTheQueue) {
  Open(u"Busy");
  EXPECT_EQ(wnd.Vnt2::OpenMsgBox(u"again", nullptr, u"Ok", nullptr, nullptr), 0);
  wnd.GetEvnts()->AddAction(12, 0, u"second", nullptr, u"Ok", nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
  int r = 0;
  wnd.OnUser(&r, 0, 0);
  EXPECT_EQ(OpenerQueue(), std::vector<std::string>{"4"}) << "the action stays queued";
}

}  // namespace
