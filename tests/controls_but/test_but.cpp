// ZObut.so: the button's keys, mouse, toggle, default button, layout, painting and HTML.
//
// The recording context measures 8 pixels a character and 16 a line (descent 3): with the
// default "brdr" of 5 a caption "Save" is 32 by 16, the face 25 high.
#include <algorithm>
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "support/SmallCtl.h"
#include "support/TestEvnt.h"
#include "zapi_draw/Canvas.h"

namespace {

// The width given to paints. With the default margins of 5 on both sides it leaves 90 pixels for
// the caption, a number the caption test works with.
constexpr int kW = 100;
constexpr int kTab = 9;

// Each test drives one button through ctl against a recording host and reads the results from
// host.calls and dc. The button follows changes to host.atts made in mid-test, so most steps just
// set or erase an attribute and go on.
class ButTest : public SmallCtlTest {
protected:
  ButTest() : SmallCtlTest("ZObut", u"but") {}
  void SetUp() override {
    // The attributes are laid over what the base set-up prepares. OnEnter is always there at the
    // start, and it wins over OnChange, so a test that wants OnChange to run must erase OnEnter
    // first.
    SmallCtlTest::SetUp();
    host.atts[u"text"] = u"Save";
    host.atts[u"OnEnter"] = u"Saved()";
  }
  // The face kind of a paint.
  int Face(int mode = 0) {
    // Paints afresh and takes the last face drawn, or -1 when none was. In these tests 0 is the
    // plain face, 20 the idle default button, 21 the focused one, 22 the pressed one or a toggle
    // that is on, and 4 the flat look.
    Paint(kW, 0, mode);
    return dc.ctls.empty() ? -1 : dc.ctls.back().kind;
  }
  // Returns 1 when the button consumed the key, read from the event's State and not from what
  // OnKey returns.
  int Key(int code, int kind, int ctrl = 0, int alt = 0, int flag = 0) {
    TestKeyEvnt k(code, kind, 0, ctrl, alt);
    ctl->OnKey(&k, flag, nullptr);
    return k.State == kEvntDone ? 1 : 0;
  }
  // Counts from the last host.calls.clear(), so a test that checks a single step clears the calls
  // just before it.
  int Scripts() const { return host.Count(u"RunScr"); }
  std::u16string Val() { return Str(ctl->GetVal(0, 0, 0)); }
};

TEST_F(ButTest, LibraryDefinesOnlyItsExportsAndTheInterfacesTypeInfo) {
  // This guards the next check: if nm gave no symbols at all, the list of stray ones would be
  // empty too and would pass without having looked at anything.
  EXPECT_FALSE(DefinedDynSymbols(lib().path()).empty()) << "nm reads the library";
  EXPECT_EQ(StrayCtlSymbols(lib().path()), std::vector<std::string>{});
}

TEST_F(ButTest, DefaultsAndTheGroupsBackground) {
  EXPECT_EQ(Str(host.Att(u"id")), u"but");
  EXPECT_EQ(Str(host.Att(u"dim")), u"7");
  EXPECT_EQ(Str(ctl->GetTypeName()), u"but");
  EXPECT_EQ(Str(ctl->GetEdtPagName()), u"_zs_edtbut");
  EXPECT_EQ(Val(), u"0");
  EXPECT_EQ(Str(ctl->GetAtt(u"brdr")), u"5");
  EXPECT_EQ(Str(ctl->GetAtt(u"clr")), u"50,50,50");
  EXPECT_EQ(Str(ctl->GetAtt(u"bclr")), u"210,210,210");
  // The background is looked up in three steps: the button's own style, then the group's, then the
  // built-in 210,210,210. The styles are added from the weakest up, so each new one has to beat
  // the one before.
  host.grpStyles[u"bclr"] = u"1,2,3";
  EXPECT_EQ(Str(ctl->GetAtt(u"bclr")), u"1,2,3") << "without its own, the group's background";
  host.styles[u"bclr"] = u"4,5,6";
  EXPECT_EQ(Str(ctl->GetAtt(u"bclr")), u"4,5,6");
  EXPECT_EQ(ctl->DsgnSetStr(7, u"1", nullptr), 1);
  EXPECT_EQ(Str(host.Att(u"step")), u"1") << "designer code 7 sets the step";
}

TEST_F(ButTest, SpacePressesAndItsKeyUpClicks) {
  ctl->SetFocusState(1, 0, 0);
  EXPECT_EQ(Face(), 21);
  // Setting the focus and painting also call the host. Clearing here leaves only the calls of the
  // key press in the list checked below.
  host.calls.clear();
  EXPECT_EQ(Key(' ', kKeyChar), 1);
  EXPECT_EQ(Face(), 22) << "focused and pressed";
  EXPECT_EQ(Scripts(), 0) << "the press runs nothing";
  EXPECT_EQ(CallsOf({u"SetFocus", u"SetKeyHold", u"ShowFocus"}),
            (std::vector<std::u16string>{u"SetFocus", u"SetKeyHold|1", u"ShowFocus"}));
  host.calls.clear();
  EXPECT_EQ(Key(' ', kKeyUp), 1);
  // The release gives back the key hold that the press took, and the script belongs to the release
  // alone. A button that ran its script on the press would already fail the count of 0 above.
  EXPECT_EQ(CallsOf({u"SetKeyHold", u"RunScr"}),
            (std::vector<std::u16string>{u"SetKeyHold|0", u"RunScr|Saved()"}));
  EXPECT_EQ(Face(), 21) << "up again";
  host.atts.erase(u"OnEnter");
  host.atts[u"OnChange"] = u"Changed()";
  Key(' ', kKeyChar);
  host.calls.clear();
  Key('A', kKeyUp);
  EXPECT_EQ(CallsOf({u"RunScr"}), std::vector<std::u16string>{u"RunScr|Changed()"})
      << "without OnEnter, OnChange; any key's release lifts a plain button";
}

TEST_F(ButTest, EnterPressesTheDefaultButtonWhileNoButtonOfItsGroupHasTheFocus) {
  host.atts[u"default"] = u"1";
  struct Row {
    int btnFocused, ctrl, focused;
    int taken;
    const char* note;
  } rows[] = {
      {0, 0, 0, 1, "the default button without the focus"},
      {1, 0, 0, 0, "another button holds the focus"},
      {1, 0, 1, 1, "it holds the focus itself"},
      {0, 1, 0, 0, "Ctrl+Enter presses nothing"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // A new control for each row, since a row that was taken leaves its button pressed and would
    // spoil the next. Make keeps host.atts, so the "default" set before the loop holds for all
    // rows.
    Make();
    host.btnFocused = r.btnFocused;
    if (r.focused) ctl->SetFocusState(1, 0, 0);
    EXPECT_EQ(Key(13, kKeyChar, r.ctrl), r.taken);
    // A press that was taken shows 22. Otherwise the face tells the focus, and a default button
    // without it still shows 20, which sets it apart from the plain 0 expected after the loop.
    EXPECT_EQ(Face(), r.taken ? 22 : r.focused ? 21 : 20);
  }
  host.atts.erase(u"default");
  Make();
  host.btnFocused = 0;
  EXPECT_EQ(Key(13, kKeyChar), 0) << "a button that is not the default needs the focus";
  EXPECT_EQ(Face(), 0);
}

TEST_F(ButTest, TheHotKeyIsAltWithItsLetterWhileThePageHasAFocus) {
  host.atts[u"hk"] = u"s";
  host.pageFocus = 1;
  EXPECT_EQ(Key('S', kKeySysDown, 0, 1), 1);
  EXPECT_EQ(ctl->GetFocusState(), 1);
  // The release carries no Alt and is still taken, because the button is down from the press
  // before. The "s" of the attribute matches the key 'S', so the case of the letter does not
  // matter.
  EXPECT_EQ(Key('S', kKeySysUp), 1);
  EXPECT_EQ(Scripts(), 1);
  EXPECT_EQ(Key('S', kKeyDown, 0, 1), 0) << "only as a system key";
  host.pageFocus = 0;
  EXPECT_EQ(Key('S', kKeySysDown, 0, 1), 0) << "no element of the page holds the focus";
  // The page's focus is put back first, so that the caret alone can be the reason for the last
  // refusal.
  host.pageFocus = 1;
  host.caretState = 1;
  EXPECT_EQ(Key('S', kKeySysDown, 0, 1), 0) << "not while the element has a caret";
}

TEST_F(ButTest, AClickFocusesFirstAndPressesOnTheNextPassRunningOnlyOnEnter) {
  // Both scripts are set, so the single Saved() after the release proves that OnChange does not
  // run as well.
  host.atts[u"OnChange"] = u"Changed()";
  TestMouseEvnt down(kMouseLDown, 10, 10);
  // The first pass only moves the focus. It returns 0, asks through Keep for the event to be kept,
  // and leaves 1 in State, by which the button knows the second pass when the same event comes
  // again.
  EXPECT_EQ(ctl->OnMouseDown(&down), 0);
  EXPECT_EQ(down.dones, 0) << "not consumed on its first pass";
  EXPECT_EQ(down.Keep, 1);
  EXPECT_EQ(down.keeps, 1);
  EXPECT_EQ(down.State, 1);
  EXPECT_EQ(down.delCopies, 1);
  // SetMouseHold is in the filter although it is not expected: its absence shows that the hold is
  // not taken before the second pass.
  EXPECT_EQ(CallsOf({u"SetFocus", u"SetMouseHold"}), std::vector<std::u16string>{u"SetFocus"});
  EXPECT_EQ(Face(), 0) << "the face is still up";
  EXPECT_EQ(ctl->OnMouseDown(&down), 1);
  EXPECT_EQ(down.State, kEvntDone) << "consumed on its second pass";
  EXPECT_EQ(Face(), 22);
  host.calls.clear();
  TestMouseEvnt up(kMouseLUp, 10, 10);
  EXPECT_EQ(ctl->OnMouseUp(&up), 1);
  EXPECT_EQ(CallsOf({u"SetMouseHold", u"RunScr"}),
            (std::vector<std::u16string>{u"SetMouseHold|0", u"RunScr|Saved()"}));
  // A negative state counts as a later pass; a button that cannot take the focus only
  // takes the press.
  TestMouseEvnt again(kMouseLDown, 10, 10);
  again.State = -1;
  EXPECT_EQ(ctl->OnMouseDown(&again), 1);
  EXPECT_EQ(again.delCopies, 1);
  host.atts[u"available"] = u"N";
  host.calls.clear();
  TestMouseEvnt off(kMouseLDown, 10, 10);
  EXPECT_EQ(ctl->OnMouseDown(&off), 1);
  // The press is taken with a return of 1, yet the host hears nothing: no focus, no hold and no
  // script.
  EXPECT_TRUE(host.calls.empty());
  host.available = 0;
  TestMouseEvnt upOff(kMouseLUp, 10, 10);
  ctl->OnMouseUp(&upOff);
  EXPECT_EQ(upOff.State, 0) << "an unusable button lifts its hold and leaves the event";
}

TEST_F(ButTest, AToggleAlternatesItsValueAndGivesItToForms) {
  host.atts[u"step"] = u"1";
  host.atts[u"id"] = u"bold";
  ctl->SetFocusState(1, 0, 0);
  std::vector<std::u16string> values;
  for (int i = 0; i < 4; ++i) {
    Key(' ', kKeyChar);
    // The value changes at the release, so during a press the face still shows the old one. In
    // round 0 the value is 0 and the face 21; the release makes it 1, and round 1 therefore shows
    // 22 while the key is down.
    EXPECT_EQ(Face(), i % 2 ? 22 : 21) << "a press keeps the toggle's look";
    Key(' ', kKeyUp);
    values.push_back(Val());
  }
  EXPECT_EQ(values, (std::vector<std::u16string>{u"1", u"0", u"1", u"0"}));
  EXPECT_EQ(Scripts(), 4);
  // The four rounds end at 0, so the value is set to 1 here to tell a value really given to the
  // form from the resting one.
  ctl->SetVal(u"1");
  XmlPtr form(LinkedXml().NvoElm());
  ctl->AddFormVal(form.get(), 0, 0);
  ASSERT_EQ(form->GetChildCount(nullptr), 1u);
  EXPECT_EQ(Str(form->GetChildName(0)), u"bold");
  EXPECT_EQ(Str(form->GetChildAt(0)->GetVal()), u"1");
  // Records read and write the value; a plain button gives none to forms.
  EXPECT_EQ(Str(Back()->GetVal()), u"1");
  GiveTxt(u"0");
  EXPECT_EQ(Val(), u"0");
  GiveTxt(u"7");
  EXPECT_EQ(Val(), u"1") << "any number but 0 is on";
  // Without "step" the same control is a plain button from now on, and the form stays empty
  // instead of getting a 0.
  host.atts.erase(u"step");
  XmlPtr plainForm(LinkedXml().NvoElm());
  ctl->AddFormVal(plainForm.get(), 0, 0);
  EXPECT_EQ(plainForm->GetChildCount(nullptr), 0u);
}

// A key that brought the focus here and is released there (Tab, Alt) is no press of the
// toggle: its value and script stay.
TEST_F(ButTest, ReleasingTheKeyThatMovedTheFocusLeavesAToggle) {
  host.atts[u"step"] = u"1";
  ctl->SetFocusState(1, 0, 0);
  // No press came before this release, so the toggle leaves the event alone. A plain button is
  // less strict: there any key's release lifts it.
  EXPECT_EQ(Key(kTab, kKeyUp), 0);
  EXPECT_EQ(Key(18, kKeySysUp), 0) << "nor Alt's";
  EXPECT_EQ(Val(), u"0");
  EXPECT_EQ(Scripts(), 0);
  // Its own press's release switches it, even of the hot key or the default button.
  host.atts[u"hk"] = u"b";
  host.pageFocus = 1;
  Key('B', kKeySysDown, 0, 1);
  EXPECT_EQ(Key('B', kKeySysUp), 1);
  EXPECT_EQ(Val(), u"1");
  host.atts[u"default"] = u"1";
  // The press comes here without a key event, and the Enter release that follows still completes
  // it. The value has gone from 0 to 1 by the hot key and goes back to 0 by this one.
  EXPECT_EQ(ctl->ExecDefault(0), 1);
  EXPECT_EQ(Key(13, kKeyUp), 1);
  EXPECT_EQ(Val(), u"0");
  EXPECT_EQ(Key(13, kKeyUp), 0) << "one release per press";
  // A mouse release switches it as it comes.
  TestMouseEvnt up(kMouseLUp, 1, 1);
  // Unlike a key release, this one needs no press before it: no mouse button went down in this
  // test, and the value still goes from 0 to 1.
  EXPECT_EQ(ctl->OnMouseUp(&up), 1);
  EXPECT_EQ(Val(), u"1");
}

TEST_F(ButTest, TheDefaultButtonPressedByTheFrameClicksAtTheKeyRelease) {
  // Without "default" the call is refused and presses nothing. The frame can tell from the 0 that
  // this button did not take it.
  EXPECT_EQ(ctl->ExecDefault(0), 0);
  host.atts[u"default"] = u"1";
  host.calls.clear();
  EXPECT_EQ(ctl->ExecDefault(0), 1);
  EXPECT_EQ(CallsOf({u"SetFocus", u"SetKeyHold"}),
            (std::vector<std::u16string>{u"SetFocus", u"SetKeyHold|1"}));
  EXPECT_EQ(Face(), 22);
  EXPECT_EQ(Key(13, kKeyUp), 1);
  EXPECT_EQ(Scripts(), 1);
  // Losing the focus ends the key hold and runs OnLeave.
  host.atts[u"OnLeave"] = u"Left()";
  host.calls.clear();
  // The click is already over, and the hold is still given up once more. Leaving does not depend
  // on a press being under way.
  ctl->SetFocusState(0, 0, 0);
  EXPECT_EQ(CallsOf({u"RunScr", u"SetKeyHold"}),
            (std::vector<std::u16string>{u"RunScr|Left()", u"SetKeyHold|0"}));
  EXPECT_EQ(ctl->GetBtnFocus(), 0);
}

// A "dim" of 0 or more gives the columns directly; the negative ones make the button fit its
// caption. "Save!" is 40 pixels, so with cells of 8 the fitted width is 4 + 5 + 16 + 5 + 40 = 70,
// which is 8 whole columns. In the last row the 13 columns run from x 100 to 204 and the face
// starts 72 before that end, at 132; the middle of that stretch is 168, about 30 short of the
// view's middle at 200.
TEST_F(ButTest, LayoutWidths) {
  struct Row {
    const zchar* dim;
    const zchar* text;
    int cellW, viewX, viewW, x;
    int cols, indent;
    const char* note;
  } rows[] = {
      {u"7", u"Save", 8, 0, 0, 0, 7, 0, "columns as given"},
      {u"-2", u"Save!", 8, 0, 0, 0, (4 + 5 + 16 + 5 + 40) / 8, 0, "fitted: half a cell, margins, two cells"},
      {u"-2", u"Save!", 0, 0, 0, 0, (0 + 5 + 2 + 5 + 40) / 1, 0, "no cell width counts as 1"},
      {u"-1", u"Save!", 8, 0, 400, 100, 13, 13 * 8 - 72, "centred 30 left of the view's middle"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    host.atts[u"dim"] = r.dim;
    host.atts[u"text"] = r.text;
    host.parentView.cellW = r.cellW;
    host.parentView.x = r.viewX;
    host.parentView.w = r.viewW;
    host.paintDim.x = r.x;
    host.paintDim.w = 200;
    // The record is emptied for each row, so that dc.ctls[0] below is the face of this row and not
    // of an earlier one.
    dc.Clear();
    int l, t, rt, b, cols, height, descent;
    ctl->CalcLayout(&l, &t, &rt, &b, &cols, &height, &descent, &dc);
    EXPECT_EQ(cols, r.cols);
    ASSERT_FALSE(dc.ctls.empty());
    EXPECT_EQ(dc.ctls[0].x, r.x + r.indent);
    EXPECT_EQ(dc.ctls[0].kind, 0);
    EXPECT_EQ(height, 16 - 1 + 5 + 5);
    // The height is 25 and the descent 8: the font's descent of 3 and the bottom margin of 5. The
    // left edge of the content is the margin as well.
    EXPECT_EQ(descent, 3 + 5 + 0);
    EXPECT_EQ(l, 5);
  }
}

TEST_F(ButTest, TheHotKeysLetterIsUnderlinedInEitherCase) {
  struct Row {
    const zchar* hk;
    const zchar* text;
    int at;  // -1: no underline
  } rows[] = {{u"s", u"Save", 0}, {u"x", u"Save", -1}, {u"v", u"Save", 2}, {u"A", u"save", 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.hk));
    host.atts[u"hk"] = r.hk;
    host.atts[u"text"] = r.text;
    Paint(kW);
    std::vector<RecordingDevCon::Fill> lines;
    // The underline is the only fill in the text colour, so the brush is enough to pick it out of
    // the paint's other fills.
    for (const auto& f : dc.fills)
      if (f.brush == u"50,50,50") lines.push_back(f);
    if (r.at < 0) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    const auto* caption = &dc.texts.back();
    // The underline stands below the first letter that matches, at 8 pixels a character: "v" in
    // "Save" has index 2 and starts 16 to the right of the caption. It is one character wide and
    // (15 + 15) / 15 + 1 = 3 high.
    EXPECT_EQ(lines[0].x, caption->x + r.at * 8);
    EXPECT_EQ(lines[0].w, 8);
    EXPECT_EQ(lines[0].y, caption->y + 1 + 15 - 3 - 0 + 1) << "under the baseline";
    EXPECT_EQ(lines[0].h, (15 + 15) / 15 + 1);
  }
}

TEST_F(ButTest, TheCaptionIsCentredAndShiftsWhilePressed) {
  Paint(kW);
  ASSERT_EQ(dc.texts.size(), 1u);
  // Content 90 wide from x 5: the caption 29 in, the face's 25 rows less the caption's 15.
  EXPECT_EQ(dc.texts[0].x, 5 + (90 - 32) / 2);
  EXPECT_EQ(dc.texts[0].y, 5 + (25 - 15 - 10) / 2 - 1);
  EXPECT_TRUE(dc.texts[0].opaque);
  ctl->SetFocusState(1, 0, 0);
  Key(' ', kKeyChar);
  Paint(kW);
  EXPECT_EQ(dc.texts[0].x, 5 + 1 + (90 - 32) / 2) << "one pixel right and down";
  EXPECT_EQ(dc.texts[0].y, 5 + 1 + (25 - 15 - 10) / 2 - 1);
  // A caption wider than the face is cut at the right margin.
  host.atts[u"text"] = u"A very long caption";
  Paint(kW);
  // The 19 characters need 152 pixels and the content has 90, so the last column drawn is 100 - 5
  // - 1 = 94. The right end of the clip counts as inside.
  EXPECT_EQ(dc.texts[0].cr, kW - 5 - 1);
}

TEST_F(ButTest, APaintModeDrawsThePlainFaceAndTheStandardBox) {
  ctl->SetFocusState(1, 0, 0);
  Key(' ', kKeyChar);
  // The button is down here, which an ordinary paint shows as 22. A paint mode leaves out that
  // state and the caption, and has the host draw the standard box.
  EXPECT_EQ(Face(1), 0) << "whatever Pressed holds";
  EXPECT_EQ(host.Count(u"PaintStdBox"), 1);
  EXPECT_TRUE(dc.texts.empty());
}

TEST_F(ButTest, TheFlatLookShowsADottedFocusRectangleTwoPixelsInside) {
  host.atts[u"no3D"] = u"Y";
  ctl->SetFocusState(1, 0, 0);
  Paint(kW);
  ASSERT_EQ(dc.ctls.size(), 1u);
  EXPECT_EQ(dc.ctls[0].kind, 4);
  EXPECT_EQ(dc.ctls[0].face, u"195,195,195") << "the border colour darkened under the focus look";
  ASSERT_EQ(dc.focusRects.size(), 1u);
  EXPECT_EQ(dc.focusRects[0].x, 2);
  EXPECT_EQ(dc.focusRects[0].y, 2);
  EXPECT_EQ(dc.focusRects[0].w, kW - 4);
  EXPECT_EQ(dc.focusRects[0].h, 25 - 4);
  EXPECT_EQ(dc.focusRects[0].colour, u"50,50,50");
  ctl->SetFocusState(0, 0, 0);
  Paint(kW);
  EXPECT_TRUE(dc.focusRects.empty()) << "only under the focus look";
  // The two negative cases change one condition each: first the focus goes while the flat look
  // stays, then the focus returns without the flat look. The rectangle needs both.
  host.atts.erase(u"no3D");
  ctl->SetFocusState(1, 0, 0);
  Paint(kW);
  EXPECT_TRUE(dc.focusRects.empty()) << "the 3-D face draws no rectangle";

  // The same through the platform's context: every other pixel of the edges in 50,50,50.
  host.atts[u"no3D"] = u"Y";
  Canvas canvas(kW, 40);
  int l, t, r, b, cols, height, descent;
  // The layout is done again with the canvas's own context, whose font need not measure like the
  // recording one, and its height goes to the host before the paint that relies on it.
  ctl->CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, &canvas.dc());
  host.paintDim.w = kW;
  host.paintDim.h = height;
  ctl->Paint(0, 0, &canvas.dc(), 0, 0, kW - 1, 39);
  const int dark = Rgb3(50, 50, 50);
  int dots = 0;
  for (int x = 2; x < kW - 2; ++x) dots += canvas.At(x, 2) == dark;
  // The edge has 96 pixels, so 48 dots, give or take one for where the pattern begins. The count
  // alone would also fit a half-length solid line; the check of two neighbours rules that out.
  EXPECT_GE(dots, (kW - 4) / 2 - 1);
  EXPECT_LE(dots, (kW - 4) / 2 + 1);
  EXPECT_NE(canvas.At(2, 2) == dark, canvas.At(3, 2) == dark) << "dotted";
}

TEST_F(ButTest, HtmlAsAFormInputOrAFramedText) {
  host.atts[u"fnt"] = u"Arial,20b";
  host.paintDim = {0, 0, 10, 20, 80, 25, 0};
  XmlPtr parent(LinkedXml().NvoElm());
  // The first argument chooses the form: 1 writes an input element, 0 a framed text. Both are
  // added to the same parent in the order of the calls.
  EXPECT_EQ(ctl->WriteHtml(1, 0, parent.get()), 1);
  EXPECT_EQ(ctl->WriteHtml(0, 0, parent.get()), 1);
  ASSERT_EQ(parent->GetChildCount(nullptr), 2u);
  EXml* input = parent->GetChildAt(0);
  EXPECT_EQ(Str(input->GetName()), u"input");
  EXPECT_EQ(Str(input->GetAttVal(u"type")), u"button");
  EXPECT_EQ(Str(input->GetAttVal(u"value")), u"Save");
  EXPECT_EQ(Str(input->GetAttVal(u"style")), u"width:80px; ") << "the width replaces the CSS";
  EXPECT_EQ(Str(input->GetAttVal(u"x")), u"10");
  EXPECT_EQ(Str(input->GetAttVal(u"h")), u"25");
  // The framed text carries the caption as its content and not in a "value" attribute, and its
  // style goes into "_style", where the input uses "style".
  EXml* font = parent->GetChildAt(1);
  EXPECT_EQ(Str(font->GetName()), u"font");
  EXPECT_EQ(Str(font->GetVal()), u"Save");
  EXPECT_EQ(Str(font->GetAttVal(u"_style")), u"text-align:center; ");
  EXPECT_EQ(Str(font->GetAttVal(u"w")), u"80");
}

}  // namespace
