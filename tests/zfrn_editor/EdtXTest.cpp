// The source editor element: construction from the owner, keys, clipboard, wheel, mouse,
// the caret, help and painting.
#include <string>
#include <vector>

#include "EdtFixture.h"
#include "zfrn/windows/debug/ScrDebug2.h"

namespace {

// Three lines parted by single CRs with none at the end. Open adds the closing CR, which is why
// the tests compare Txt() with the text plus one "\r".
const std::u16string kThree = u"<pag>\r<a/>\r</pag>";

// ---- Construction -------------------------------------------------------------------------

TEST_F(EdtTest, Open_TakesTheOwnersTextBreakpointsNameAndPath) {
  owner.breaks = {0, 1, 0};
  Open(kThree);
  EXPECT_EQ(Txt(), kThree + u"\r") << "the document ends with an empty line";
  EXPECT_EQ(edt->GetDoc2()->Line(1).mark, 1);
  EXPECT_EQ(edt->GetPagName(), u"sales/order");
  EXPECT_EQ(edt->GetPagPath(), u"//127.0.0.1/sales/order.zpl");
  EXPECT_EQ(edt->GetFntSize(), 27) << "fontSize defaults to 27";
}

TEST_F(EdtTest, Open_WithAnIdSelectsItsAttributeOrNothing) {
  struct Row {
    const zchar* id;
    const zchar* sel;  // null: nothing selected
    const char* note;
  } rows[] = {
      {u"b2", u"id=\"b2\"", "the first id=\"b2\" is selected"},
      {u"zz", nullptr, "no such attribute selects nothing"},
  };
  // The editor is opened anew for each row, so the selection of the first row cannot leak into the
  // second, which expects none at all.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The element with b1 stands in front of the one with b2, so picking the first id attribute in
    // the text would give the wrong selection.
    Open(u"<pag>\r<b id=\"b1\"/><b id=\"b2\"/>\r</pag>", 0, 400, 160, r.id);
    const zchar* sel = edt->GetDoc()->GetSelText();
    if (r.sel) {
      ASSERT_NE(sel, nullptr);
      EXPECT_EQ(std::u16string(sel), r.sel);
    } else {
      EXPECT_EQ(sel, nullptr);
    }
  }
}

TEST_F(EdtTest, Open_TheConfiguredFontSizeIsRead) {
  // The size is stored as text and has to be in place before Open. The assertion runs right after
  // construction, with no other call that could pick it up.
  wnd.cfg[u"edtxml/fontSize"] = u"15";
  Open(kThree);
  EXPECT_EQ(edt->GetFntSize(), 15);
}

// ---- Keys ---------------------------------------------------------------------------------

TEST_F(EdtTest, ShiftDelete_CutsWithCrLfOnTheClipboardAndShiftInsertPastesBack) {
  Open(u"ab\rcd\ref");
  // Offsets count the CRs too: a is 0, b is 1, the CRs are 2 and 5, e is 6 and f is 7. The end is
  // exclusive, so 1 to 7 takes "b\rcd\re" and leaves "a" and "f", which join to "af".
  edt->GetDoc()->Select(1, 7);  // "b\rcd\re"
  EXPECT_EQ(Key(kDel, kKeyDown, 1), 1);
  // Line ends are converted on the way out and back: the document holds a single CR, the clipboard
  // CR LF. Without the second conversion the paste would leave LFs in the text.
  EXPECT_EQ(wnd.zwnd.clip, u"b\r\ncd\r\ne");
  EXPECT_EQ(Txt(), u"af\r");
  // No caret call comes between: the cut leaves the caret where the selection began, between a and
  // f, so the paste restores the old text.
  EXPECT_EQ(Key(kIns, kKeyDown, 1), 1);
  EXPECT_EQ(Txt(), u"ab\rcd\ref\r") << "pasted with single CR line ends";
}

TEST_F(EdtTest, CtrlInsert_CopiesOnlyWithASelection) {
  Open(u"abc");
  // Cleared first, so that a true value later could only come from the key press under test.
  wnd.zwnd.hasClip = false;
  EXPECT_EQ(Key(kIns, kKeyDown, 0, 1), 0) << "nothing selected: not consumed";
  EXPECT_FALSE(wnd.zwnd.hasClip);
  edt->GetDoc()->Select(0, 2);
  EXPECT_EQ(Key(kIns, kKeyDown, 0, 1), 1);
  EXPECT_EQ(wnd.zwnd.clip, u"ab");
}

// The caret width shows the mode: 3 pixels for the bar while inserting, one character cell of kCw
// by kLh while overwriting. A second Insert has to bring back the bar.
TEST_F(EdtTest, Insert_SwitchesTheCaretBetweenABarAndACharacterBlock) {
  Open(u"abc");
  int x, y, w, h;
  edt->GetCaretRect(&x, &y, &w, &h);
  EXPECT_EQ(w, 3);
  Key(kIns);
  edt->GetCaretRect(&x, &y, &w, &h);
  EXPECT_EQ(w, kCw);
  EXPECT_EQ(h, kLh);
  // The caret still stands in front of the a, so overwriting turns "abc" into "Xbc"; in insert
  // mode it would have become "Xabc".
  Type(u"X");
  EXPECT_EQ(Txt(), u"Xbc\r") << "overwrite mode replaces the character";
  Key(kIns);
  edt->GetCaretRect(&x, &y, &w, &h);
  EXPECT_EQ(w, 3);
}

TEST_F(EdtTest, DebugMode_TypingIsOffButBreakpointsSearchAndCopyWork) {
  ScrDebug2 dbg;
  // The stop state is filled before Open, which receives it as its last argument together with the
  // 1 that asks for debug mode.
  dbg.SetStopLine(1);
  const std::u16string text = u"<pag>\r<script>\rx=1;\r</script>\r</pag>";
  Open(text, 1, 400, 160, nullptr, &dbg);
  EXPECT_EQ(edt->IsDebug(), 1);
  EXPECT_EQ(edt->GetStopLine(), 1);
  // Three ways to change the text are tried in a row: typed characters, Delete and Alt+Backspace.
  // One comparison at the end covers them all, since a change by one of them would show in the
  // text.
  Type(u"zz");
  Key(kDel);
  Key(kBack, kKeySysDown, 0, 0, 1);
  EXPECT_EQ(Txt(), text + u"\r") << "no edit in debug mode";
  EXPECT_EQ(Key(kIns, kKeyDown, 1), 0) << "no paste";
  EXPECT_EQ(Key(kF9), 1);
  EXPECT_EQ(edt->GetDoc2()->Line(0).mark, 1) << "F9 still toggles a breakpoint";
  edt->GetDoc()->SetSrchOpt(0, u"x=1", u"N", u"N", u"N", u"");
  // The match starts at offset 15, after "<pag>\r" with 6 characters and "<script>\r" with 9.
  // Searching from 0 therefore finds it going forward.
  edt->GetDoc()->SetCaret(0);
  EXPECT_EQ(Key(kF3), 1);
  ASSERT_NE(edt->GetDoc()->GetSelText(), nullptr) << "F3 still searches";
  EXPECT_EQ(std::u16string(edt->GetDoc()->GetSelText()), u"x=1");
  // This copies what F3 has just selected, so the order of the two keys matters: without the
  // search there would be no selection and the key would not be consumed.
  EXPECT_EQ(Key(kIns, kKeyDown, 0, 1), 1);
  EXPECT_EQ(wnd.zwnd.clip, u"x=1") << "Ctrl+Insert still copies";
}

TEST_F(EdtTest, ApplyAtts_InDebugModeMarksTheStopLineAndPutsTheCaretThere) {
  ScrDebug2 dbg;
  // Lines count from 0, so 2 is the indented line "  x=1;". The caret is expected in column 0 and
  // not at the x in column 2.
  dbg.SetStopLine(2);
  Open(u"<pag>\r<script>\r  x=1;\r</script>\r</pag>", 1, 400, 160, nullptr, &dbg);
  edt->ApplyAtts();
  EXPECT_EQ(edt->GetDoc2()->Line(2).exec, 1);
  // Both start at -1, a value no caret position has, so a call that failed to fill them would not
  // pass by chance.
  int col = -1, line = -1;
  edt->GetDoc()->GetCaretPos(&col, &line);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(line, 2);
}

TEST_F(EdtTest, KeysThatAreNotTheEditorsStayForTheWindow) {
  Open(u"abc");
  struct Row {
    int key, kind, shift, ctrl, alt;
    const char* note;
  } rows[] = {
      {0, kKeyChar, 0, 0, 0, "key 0"},
      {kShiftKey, kKeyDown, 1, 0, 0, "Shift alone"},
      {222, kKeyDown, 0, 0, 0, "key 222"},
      {112, kKeyDown, 0, 0, 0, "F1"},
      {kF2, kKeyDown, 0, 0, 0, "F2 on no word"},
  };
  // Behind the last letter there is no word under the caret, which the F2 row depends on. With the
  // caret inside "abc" F2 would be consumed even without help entries.
  edt->GetDoc()->SetCaret(3);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The event is built here and handed straight to HandleKey, because the test needs to look at
    // it afterwards: besides the return value 0, its dones has to stay 0 for the window to go on
    // with the key.
    TestKeyEvnt e(r.key, r.kind, r.shift, r.ctrl, r.alt);
    EXPECT_EQ(edt->HandleKey(&e, 0, nullptr), 0);
    EXPECT_EQ(e.dones, 0);
  }
}

TEST_F(EdtTest, CtrlDown_ScrollsOneLineAndKeepsTheCaretInView) {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"line\r";
  // Ten rows and 2 pixels are far less than 40 lines, so there is room to scroll in steps of a
  // line.
  Open(text, 0, 400, 10 * kLh + 2);
  edt->GetDoc()->SetCaret(0);
  EXPECT_EQ(Key(kDown, kKeyDown, 0, 1), 1);
  EXPECT_EQ(edt->ScrollY, kLh);
  int col = -1, line = -1;
  edt->GetDoc()->GetCaretPos(&col, &line);
  EXPECT_EQ(line, 1) << "the caret moves down with the first visible line";
  EXPECT_EQ(Key(kUp, kKeyDown, 0, 1), 1);
  EXPECT_EQ(edt->ScrollY, 0);
}

// ---- Wheel --------------------------------------------------------------------------------

TEST_F(EdtTest, CtrlWheel_StepsTheFontBy2Within13And29) {
  // The editor is opened once and the rows build on each other: 27 less 5 times 2 is 17, three
  // more steps would give 11 but stop at 13, and 20 steps back would give 53 but stop at 29.
  // Reordering the rows changes the expected sizes.
  Open(kThree);
  struct Row {
    int wheel, times, size;
    const char* note;
  } rows[] = {
      {120, 5, 17, "five times forward from 27"},
      {120, 3, 13, "stops at 13"},
      {-120, 20, 29, "turned back it stops at 29"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    for (int i = 0; i < r.times; ++i) {
      // For a wheel event the third argument carries the turn and not a y position; the 1 near the
      // end is Ctrl. A positive turn makes the font smaller here.
      Mouse m(kMouseWheel, 0, r.wheel, 0, 1, 0);
      EXPECT_EQ(edt->HandleMouseWheel(&m), 1);
      // This holds at the limits too: a turn that can no longer change the size is still taken, so
      // that it does not go on to scroll something else.
      EXPECT_EQ(m.dones, 1) << "always consumed";
    }
    EXPECT_EQ(edt->GetFntSize(), r.size);
    // The editor and its document both report a font size, and the two have to agree after the
    // change.
    EXPECT_EQ(edt->GetDoc2()->FntSize(), r.size);
  }
}

TEST_F(EdtTest, Wheel_ScrollsThreeLinesAndShiftWheelThreeColumns) {
  std::u16string text;
  // 40 lines of 100 characters exceed the view in both directions, so the vertical and the
  // horizontal part of the test each have room to move.
  for (int i = 0; i < 40; ++i) text += std::u16string(100, u'x') + u"\r";
  Open(text, 0, 300, 10 * kLh);
  // A positive turn scrolls down, towards larger ScrollY, and a negative one back up.
  Mouse down(kMouseWheel, 0, 120);
  EXPECT_EQ(edt->HandleMouseWheel(&down), 1);
  EXPECT_EQ(edt->ScrollY, 3 * kLh);
  Mouse back(kMouseWheel, 0, -120);
  EXPECT_EQ(edt->HandleMouseWheel(&back), 1);
  EXPECT_EQ(edt->ScrollY, 0);
  // The view is at the top again, so a turn upwards has nowhere to go. Returning 0 leaves the
  // event for whoever else may want to scroll.
  Mouse top(kMouseWheel, 0, -120);
  EXPECT_EQ(edt->HandleMouseWheel(&top), 0) << "nothing moved: not consumed";
  Mouse right(kMouseWheel, 4, 120, 1, 0, 0);
  EXPECT_EQ(edt->HandleMouseWheel(&right), 1);
  EXPECT_EQ(edt->ScrollX, 3 * kCw);
}

// ---- Mouse --------------------------------------------------------------------------------

TEST_F(EdtTest, Click_PutsTheCaretAtTheColumnAndLineAndTheGutterAtColumn0) {
  Open(u"abcdef\rghijkl\r");
  struct Row {
    int x, y, offset;
    const char* note;
  } rows[] = {
      {Px(3), Py(1), 10, "column 3 of line 1"},
      {5, Py(1), 7, "the gutter gives column 0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Mouse press(kMouseLDown, r.x, r.y);
    EXPECT_EQ(edt->HandleMouseLDown(&press), 1);
    // The press makes the editor both the event's target and the window's mouse capture, so that a
    // drag keeps reaching it. The release must give the capture back, or later mouse events would
    // still go there.
    EXPECT_EQ(press.Target, edt.get());
    EXPECT_EQ(wnd.captured, edt.get());
    Mouse up(kMouseLUp, r.x, r.y);
    edt->HandleMouseLUp(&up);
    EXPECT_EQ(wnd.captured, nullptr);
    EXPECT_EQ(Caret(), r.offset);
    EXPECT_FALSE(edt->GetDoc()->HasSel()) << "an empty selection is dropped on release";
  }
}

TEST_F(EdtTest, Drag_SelectsFromThePressToThePointer) {
  Open(u"abcdef\rghijkl");
  Mouse press(kMouseLDown, Px(1), Py(0));
  edt->HandleMouseLDown(&press);
  Mouse move(kMouseMove, Px(2), Py(1));
  EXPECT_EQ(edt->HandleMouseMove(&move), 1);
  Mouse up(kMouseLUp, Px(2), Py(1));
  edt->HandleMouseLUp(&up);
  ASSERT_NE(edt->GetDoc()->GetSelText(), nullptr);
  EXPECT_EQ(std::u16string(edt->GetDoc()->GetSelText()), u"bcdef\rgh");
  // The pointer is still over the text, so the 0 comes from the drag having ended and not from the
  // position.
  Mouse after(kMouseMove, Px(4), Py(1));
  EXPECT_EQ(edt->HandleMouseMove(&after), 0) << "moves after the release are not the editor's";
}

TEST_F(EdtTest, DoubleClick_SelectsTheWordWithTheBlanksAfterIt) {
  Open(u"var  name = 1;");
  // The caret is put inside the word, after the v, because no press comes before the double click
  // here. The selection still has to begin at the word's start.
  edt->GetDoc()->SetCaret(1);
  Mouse dbl(kMouseDblClk, Px(1), Py(0));
  edt->HandleMouseDblClk(&dbl);
  ASSERT_NE(edt->GetDoc()->GetSelText(), nullptr);
  EXPECT_EQ(std::u16string(edt->GetDoc()->GetSelText()), u"var  ");
}

// ---- Caret --------------------------------------------------------------------------------

TEST_F(EdtTest, CaretRect_FollowsTheTextAreaTheGutterAndTheScroll) {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"\t\tabc\r";
  Open(text, 0, 400, 10 * kLh);
  edt->GetDoc()->SetCaret(7 * 6 + 3);  // line 7, after the two tabs and one letter
  int x, y, w, h;
  edt->GetCaretRect(&x, &y, &w, &h);
  EXPECT_EQ(x, 1 + EdtX::kGutter + 7 * kCw) << "tabs count three columns";
  EXPECT_EQ(y, 1 + 7 * kLh);
  edt->GetDoc()->SetCaret(30 * 6);
  edt->ShowCaret(1);
  EXPECT_GT(edt->ScrollY, 0) << "showing a caret below the view scrolls";
  edt->GetCaretRect(&x, &y, &w, &h);
  EXPECT_GE(y, 1);
  EXPECT_LE(y + h, 10 * kLh);
}

// ---- Help ---------------------------------------------------------------------------------

TEST_F(EdtTest, F2_ShowsTheHelpEntriesOfTheClassMethodInTurn) {
  EXml* help = LinkedXml().NvoElm();
  // The entries are named class, dot, method. Two share FRNT.get with FRNT.set between them, so
  // the lookup has to go past an entry of another method, and the count in the message has to be 2
  // and not 3.
  help->AddChild(u"FRNT.get", u"first get")->SetAtt(u"tx2", u"get(id)");
  help->AddChild(u"FRNT.set", u"set it");
  help->AddChild(u"FRNT.get", u"second get");
  // The class is not written at the call. It comes from the assignment frn=new FRNT further up,
  // from which frn.get becomes FRNT.get.
  Open(u"<pag><script>\rfrn=new FRNT;\rx=frn.get(1);\r</script></pag>");
  edt->SetHelp(help);
  // Five characters after the start of "frn.get" is between the g and the e, so the caret is
  // inside the method name and not on the variable.
  const int at = static_cast<int>(Txt().find(u"frn.get")) + 5;
  edt->GetDoc()->SetCaret(at);
  edt->GetDoc()->UpdCaretPos();
  // The third press wraps round to the first entry, which is what "in turn" asks for.
  for (const zchar* want : {u"(1/2) first get", u"(2/2) second get", u"(1/2) first get"}) {
    EXPECT_EQ(Key(kF2), 1);
    ASSERT_FALSE(wnd.msgBar.empty());
    EXPECT_EQ(wnd.msgBar.back(), want);
  }
  EXPECT_EQ(Key(kF2, kKeyDown, 0, 1), 1) << "Ctrl+F2 copies";
  // Both matching entries are copied, not just the one on show: the first by its tx2 text, the
  // second, which has no tx2, by its own text. The copy lands in win.clip, unlike Ctrl+Insert,
  // which fills wnd.zwnd.clip.
  EXPECT_EQ(win.clip, u"\rget(id)\rsecond get\r\r");
  // The test took this tree from LinkedXml and gives it back there itself.
  LinkedXml().DelElm(help);
}

TEST_F(EdtTest, F2_WithoutHelpEntriesEmptiesTheMessageBar) {
  Open(u"<pag>word</pag>");
  // Offset 6 is inside "word", which starts at 5. F2 is consumed on a word even when there is
  // nothing to tell, and the empty message replaces whatever stood in the bar.
  edt->GetDoc()->SetCaret(6);
  edt->GetDoc()->UpdCaretPos();
  EXPECT_EQ(Key(kF2), 1);
  ASSERT_FALSE(wnd.msgBar.empty());
  EXPECT_EQ(wnd.msgBar.back(), u"");
}

TEST(FindVarClass, FindsTheFirstNewOfTheVariable) {
  struct Row {
    const zchar* var;
    const zchar* text;
    const zchar* cls;  // null: not found
    const char* note;
  } rows[] = {
      {u"frn", u"var frn; frn=new FRNT;", u"FRNT", "the plain form"},
      {u"d", u"d = \r\t new  ZDB(x);", u"ZDB", "blanks and line breaks around = and new"},
      {u"frn", u"frn=old FRNT; frn=new SYS;", u"SYS", "only an assignment with new counts"},
      {u"frn", u"xfrn=new A; frn=new B;", u"B", "whole words only"},
      {u"frn", u"frn=new A; frn=new B;", u"A", "the first assignment wins"},
      {u"frn", u"frn = 3;", nullptr, "no new"},
      {u"frn", u"frn=new ", nullptr, "no class name"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // A zeroed buffer for each row, so a class name found earlier cannot be mistaken for the
    // current answer.
    zchar cls[300] = {};
    EXPECT_EQ(FindVarClass(cls, r.var, r.text), r.cls ? 1 : 0);
    if (r.cls) {
      EXPECT_EQ(std::u16string(cls), r.cls);
    }
  }
  zchar cls[300] = {};
  // With its terminator the name would take 299 of the 300 places, so it is refused although it
  // would fit: the limit lies below the size of the buffer.
  const std::u16string longName = u"v=new " + std::u16string(298, u'C') + u";";
  EXPECT_EQ(FindVarClass(cls, u"v", longName.c_str()), 0) << "a name of 298 characters is too long";
}

// ---- Painting -----------------------------------------------------------------------------

TEST_F(EdtTest, Paint_DrawsTheFaceThenTheTextInTheConfiguredColours) {
  // The colour is unlike the default one, so text drawn in 1,2,3 can only have got it from the
  // configuration. It is set before Open, like the font size.
  wnd.cfg[u"edtxml/clrfntScript1"] = u"1,2,3";
  Open(u"<pag>\rtext\r</pag>");
  RecordingDevCon dc;
  edt->Paint(0, 0, &dc, 0, 0, 399, 159);
  ASSERT_FALSE(dc.ctls.empty());
  // The face has to be the first control drawn, since anything painted before it would be covered.
  EXPECT_EQ(dc.ctls[0].kind, 1);
  EXPECT_EQ(dc.ctls[0].draw, 1);
  bool tag = false, plain = false;
  for (const auto& t : dc.texts) {
    // The tag is looked for inside the drawn pieces, because a piece may hold brackets as well as
    // the name; the plain text has to be drawn as one piece of its own.
    tag = tag || (t.text.find(u"pag") != std::u16string::npos && t.fg == u"1,2,3");
    plain = plain || (t.text == u"text" && t.fg == u"0,0,0");
  }
  EXPECT_TRUE(tag) << "tags in the configured colour 1";
  EXPECT_TRUE(plain) << "text in the default text colour";
  EXPECT_EQ(dc.font, u"Courier New");
}

}  // namespace

namespace {

// Each number follows one blank and is padded on the left to four places: 999 becomes " 999". A
// longer number widens its field and is not cut. The values are printed as given, with no 1 added.
TEST(LnColTxt, NumbersStayWholeAndRightAligned) {
  struct Row {
    int line, col;
    const zchar* text;
    const char* note;
  } rows[] = {
      {0, 7, u"Ln    0, Col    7", "one digit each: four blanks before"},
      {999, 1234, u"Ln  999, Col 1234", "up to four digits fill the field"},
      {12345, 7, u"Ln 12345, Col    7", "five digits start right after Ln and a blank"},
      {7, 123456, u"Ln    7, Col 123456", "a long column widens the text"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(LnColTxt(r.line, r.col), r.text);
  }
}

}  // namespace
