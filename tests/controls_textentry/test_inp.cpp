// The input field: focus and mouse, paste and delete, records, the linked item, the form
// value, its layout and its web and report output.
#include <algorithm>
#include <sstream>

#include "EdtFixture.h"
#include "shared/ztext.h"
#include "support/RecordingDevCon.h"
#include "xml/AXml.h"
#include "xml/EXml.h"

namespace {

using Texts = std::vector<std::u16string>;

// The x replaces "abc" and opens an edit, so leaving the field has two scripts to run. "OnLeave"
// comes first, and the edit is closed with the new text kept.
TEST_F(InpTest, LeavingAnEditedFieldRunsOnLeaveBeforeTheChangeScript) {
  Make({{u"OnLeave", u"L()"}, {u"OnChange", u"C()"}});
  inp->SetFocusState(1, 0, 0);
  Text(u"abc");
  Type(Ch('x'));
  inp->SetFocusState(0, 0, 0);
  EXPECT_EQ(Scripts(), (Texts{u"L()", u"C()"}));
  EXPECT_EQ(inp->GetFocusState(), 0);
  EXPECT_EQ(ed.editing, 0);
  EXPECT_EQ(ed.text, u"x");
  // Not edited: only "OnLeave"; not focused: nothing at all.
  inp->SetFocusState(1, 0, 0);
  // Of the two calls that follow only the first really leaves the field. One "OnLeave" in the list
  // therefore shows that the second call did nothing.
  host.calls.clear();
  inp->SetFocusState(0, 0, 0);
  inp->SetFocusState(0, 0, 0);
  EXPECT_EQ(Scripts(), Texts{u"L()"});
}

TEST_F(InpTest, AnotherElementTakingTheInputKeepsTheTextWithoutAScript) {
  Make({{u"OnChange", u"C()"}});
  inp->SetFocusState(1, 0, 0);
  Text(u"abc");
  Type(Ch('x'));
  // The notification closes the edit and keeps the x, but also takes it as the new starting value.
  // The later loss of focus then finds no difference and "OnChange" stays silent, unlike in the
  // test above.
  inp->RecvNotify(nullptr, 0, 0);
  EXPECT_EQ(ed.editing, 0);
  EXPECT_EQ(ed.text, u"x");
  inp->SetFocusState(0, 0, 0);
  EXPECT_EQ(Scripts(), Texts{}) << "the text counts as committed";
}

// A click is first a request for focus and only on a focused field a start of editing. Both clicks
// are marked done and passed on to the editor, so the caret is in place by the time editing
// starts.
TEST_F(InpTest, TheFirstClickFocusesAndTheSecondEdits) {
  Make();
  host.focused = 0;
  Text(u"abc");
  TestMouseEvnt first(kMouseLDown, 5, 5);
  inp->OnMouseDown(&first);
  EXPECT_EQ(first.State, kEvntDone);
  EXPECT_EQ(host.Count(u"SetFocus"), 1);
  EXPECT_EQ(inp->GetFocusState(), 1);
  EXPECT_EQ(ed.editing, 0) << "the first click only focuses";
  // The test sets the host's focus flag itself before the second click, and the SetFocus count
  // must then stay at one.
  host.focused = 1;
  TestMouseEvnt second(kMouseLDown, 5, 5);
  inp->OnMouseDown(&second);
  EXPECT_EQ(ed.editing, 1) << "the second click starts editing";
  EXPECT_EQ(host.Count(u"SetFocus"), 1);
  EXPECT_EQ(ed.Count(u"MouseLDown"), 2) << "the editor places its caret at the point";
  // A click on the editor's scroll bar does not start editing.
  Text(u"abc");
  // The click now lands on the scroll bar. The text was set anew just before, which also closed
  // the edit, so an open edit afterwards could only come from this click.
  ed.onBar = 1;
  TestMouseEvnt bar(kMouseLDown, 5, 5);
  inp->OnMouseDown(&bar);
  EXPECT_EQ(ed.editing, 0);
  // A field that cannot take the focus only takes the click.
  host.atts[u"available"] = u"N";
  host.calls.clear();
  TestMouseEvnt off(kMouseLDown, 5, 5);
  inp->OnMouseDown(&off);
  EXPECT_EQ(off.State, kEvntDone);
  EXPECT_EQ(host.Count(u"NotifyAll"), 0);
}

// The old text is replaced as a whole, and what remains of the pasted text depends on the
// attributes. With nr "2,5" there is room for two lines of five, so "abcdefgh" becomes "abcde", a
// return and "fgh"; with "PartePaste" N the part that did not fit the first line is dropped.
TEST_F(InpTest, PasteReplacesTheTextByTheFieldsRules) {
  const struct {
    const char* note;
    Atts atts;
    std::u16string paste, want;
  } rows[] = {
      {"a number rounds at nd", {{u"type", u"number"}, {u"nd", u"2"}}, u"12.3456", u"12.35"},
      {"a number keeps only its digits", {{u"type", u"number"}}, u"Total: -1,234.5", u"-1234.5"},
      {"nc 2 cuts", {{u"nc", u"2"}}, u"abc", u"ab"},
      {"one row keeps the first line", {}, u"ab\rcd", u"ab"},
      {"several rows keep the lines", {{u"dim", u"5,3"}}, u"ab\rcd", u"ab\rcd"},
      {"nr 2,5 wraps the line", {{u"nr", u"2,5"}}, u"abcdefgh", u"abcde\rfgh"},
      {"PartePaste N drops the rest", {{u"nr", u"2,5"}, {u"PartePaste", u"N"}}, u"abcdefgh",
       u"abcde"},
      {"nr turns tabs into blanks and drops line feeds", {{u"nr", u"2,0"}}, u"a\tb\r\nc",
       u"a   b\rc"},
      {"a return on the last line is copied", {{u"nr", u"1,0"}}, u"ab\rc", u"ab\rc"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(r.atts);
    inp->SetFocusState(1, 0, 0);
    Text(u"old");
    EXPECT_EQ(inp->PasteTxt(r.paste.c_str()), 1);
    EXPECT_EQ(ed.text, r.want);
    EXPECT_EQ(ed.editing, 1);
    // Returns count as characters here, so after "abcde", a return and "fgh" the caret stands at
    // 9.
    EXPECT_EQ(ed.caret, static_cast<int>(r.want.size())) << "the caret at the end";
  }
  Make();
  Text(u"old");
  EXPECT_EQ(inp->PasteTxt(u"x"), 0) << "not focused";
  inp->SetFocusState(1, 0, 0);
  host.modifiable = 0;
  // The result 1 means that the field took the paste, not that its text changed: a focused
  // read-only field answers 1 and keeps "old", while an unfocused one answers 0.
  EXPECT_EQ(inp->PasteTxt(u"x"), 1);
  EXPECT_EQ(ed.text, u"old") << "read-only";
}

TEST_F(InpTest, PastedNumbersRoundHalfUpAsPythonsDecimalDoes) {
  // The fixed seed gives the same 400 numbers on each run. Each has one to five decimals more than
  // the field keeps, so rounding is needed every time, and Decimal works without binary
  // floating-point error.
  const std::string rows = RunPython(
      "import decimal, random\n"
      "random.seed(7)\n"
      "for i in range(400):\n"
      "    nd = random.randint(0, 4)\n"
      "    digits = random.randint(nd + 1, nd + 5)\n"
      "    v = decimal.Decimal(random.randint(0, 10**9)) / (10 ** digits)\n"
      "    if random.random() < 0.3: v = -v\n"
      "    s = format(v, 'f')\n"
      "    r = v.quantize(decimal.Decimal(1).scaleb(-nd), rounding=decimal.ROUND_HALF_UP)\n"
      "    print(nd, s, format(r, 'f'))\n");
  ASSERT_FALSE(rows.empty()) << "python3 wrote no numbers";
  std::istringstream in(rows);
  std::string nd, text, want;
  int n = 0;
  while (in >> nd >> text >> want) {
    SCOPED_TRACE(text + " nd " + nd);
    Make({{u"type", u"number"}, {u"nd", FromUtf8(nd)}});
    inp->SetFocusState(1, 0, 0);
    inp->PasteTxt(FromUtf8(text).c_str());
    // A rounded zero may keep its sign in the text; its value is zero either way.
    std::string got = ToUtf8(ed.text);
    // A text made only of minus signs, zeros and points is a zero. The comparison yields 1 or 0,
    // so erase takes off exactly a leading minus or nothing, and "-0.00" equals "0.00".
    if (got.find_first_not_of("-0.") == std::string::npos) got.erase(0, got[0] == '-');
    if (want.find_first_not_of("-0.") == std::string::npos) want.erase(0, want[0] == '-');
    EXPECT_EQ(got, want);
    ++n;
  }
  EXPECT_EQ(n, 400);
}

// Without focus DelSel answers 0 and leaves the text alone. With focus it empties the whole field,
// not just a marked part, and leaves it in editing.
TEST_F(InpTest, DeleteEmptiesAFocusedField) {
  Make();
  Text(u"abc");
  EXPECT_EQ(inp->DelSel(), 0);
  EXPECT_EQ(ed.text, u"abc");
  inp->SetFocusState(1, 0, 0);
  EXPECT_EQ(inp->DelSel(), 1);
  EXPECT_EQ(ed.text, u"");
  EXPECT_EQ(ed.editing, 1);
}

// A record element for the record slots.
XmlPtr Rec(const zchar* text = nullptr) {
  // The caller owns the new element through the returned pointer. With a null text no value is set
  // at all.
  XmlPtr e(LinkedXml().NvoElm());
  if (text) e->SetVal(text);
  return e;
}

TEST_F(InpTest, ValueRecordsReadAndWriteTheStoredValue) {
  Make();
  inp->SetVal(u"a\rb");
  XmlPtr out = Rec();
  const struct {
    int kind;
    const zchar* line;
    const zchar* want;
  } reads[] = {{1, nullptr, u"2"}, {5, u"1", u"b"}, {5, u"2", u""}, {2, nullptr, u"a\rb"}};
  for (const auto& r : reads) {
    SCOPED_TRACE(r.kind);
    EXPECT_EQ(inp->WriteValRec(out.get(), r.line, 0, r.kind, nullptr), 1);
    EXPECT_EQ(Str(out->GetVal()), r.want);
  }
  // Kind 3 is the value the last edit started from.
  inp->SetFocusState(1, 0, 0);
  Text(u"x");
  // The y replaces the x, so kind 3 must still answer "x" although the field now shows "y".
  Type(Ch('y'));
  inp->WriteValRec(out.get(), nullptr, 0, 3, nullptr);
  EXPECT_EQ(Str(out->GetVal()), u"x");

  // Mode 1 puts a return between the old and the new text, but only if there is old text. A
  // backslash followed by n and a real line feed both end up as a return, and 2.25 with one
  // decimal rounds up at the half to 2.3.
  const struct {
    const char* note;
    Atts atts;
    const zchar* before;
    const zchar* incoming;
    int mode;
    const zchar* after;
  } writes[] = {
      {"mode 1 appends a line", {}, u"x", u"y", 1, u"x\ry"},
      {"mode 1 into an empty field", {}, u"", u"y", 1, u"y"},
      {"mode 0 replaces", {}, u"x", u"y", 0, u"y"},
      {"escapes and line feeds become returns", {}, u"", u"a\\nb\nc", 0, u"a\rb\rc"},
      {"mode -1 replaces and cuts to nc", {{u"nc", u"2"}}, u"x", u"abc", -1, u"ab"},
      {"a number rounds at nd", {{u"type", u"number"}, {u"nd", u"1"}}, u"", u"2.25", 0, u"2.3"},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.note);
    Make(w.atts);
    inp->SetVal(w.before);
    XmlPtr rec = Rec(w.incoming);
    EXPECT_EQ(inp->ReadValRec(0, 0, 0, 0, 0, rec.get(), 0, 0, 1, nullptr, 0, w.mode), 1);
    EXPECT_EQ(Stored(), w.after);
  }
}

// Mode -1 reads the value from the record and also keeps the fields of its first row, so that
// AddFormVal can send them along later.
TEST_F(InpTest, ModeMinusOneKeepsTheRecordsFieldsForTheForm) {
  Make({{u"id", u"name"}});
  XmlPtr rec = Rec(u"v");
  EXml* first = rec->AddChild(u"row", nullptr);
  first->AddChild(u"code", u"7");
  first->AddChild(u"", u"anon");
  first->AddChild(u"late", u"");  // ends the fields
  first->AddChild(u"after", u"x");
  inp->ReadValRec(0, 0, 0, 0, 0, rec.get(), 0, 0, 1, nullptr, 0, -1);
  XmlPtr form = Rec();
  inp->AddFormVal(form.get(), 0, 0);
  ASSERT_EQ(form->GetChildCount(nullptr), 1u);
  EXml* sent = form->GetChildAt(0);
  EXPECT_EQ(Str(sent->GetName()), u"name");
  EXPECT_EQ(Str(sent->GetVal()), u"v");
  // Two of the four fields are sent. A field without a name still counts, but the empty "late"
  // stops the reading, so "after" is left out although it has a value.
  ASSERT_EQ(sent->GetChildCount(nullptr), 2u);
  EXPECT_EQ(Str(sent->GetChildAt(0)->GetName()), u"code");
  EXPECT_EQ(Str(sent->GetChildAt(0)->GetVal()), u"7");
  EXPECT_EQ(Str(sent->GetChildAt(1)->GetVal()), u"anon");
  // No id: nothing is sent.
  host.atts.erase(u"id");
  XmlPtr none = Rec();
  // The id is the name of the element sent, so without one the form stays as it was.
  inp->AddFormVal(none.get(), 0, 0);
  EXPECT_EQ(none->GetChildCount(nullptr), 0u);
}

TEST_F(InpTest, ALinkedItemGivesTheValue) {
  XmlPtr item = Rec();
  item->SetAttVal(u"c0", u"first");
  item->SetAttVal(u"code", u"K");
  const struct {
    const char* note;
    const zchar* column;
    const zchar* want;
  } rows[] = {{"by position", u"0", u"first"},
              {"by name", u"code", u"K"},
              {"a missing column empties", u"none", u""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make();
    // The field starts with a value so that the missing column can be seen to empty it and not
    // just to leave it alone.
    inp->SetVal(u"old");
    inp->RecvLinkData(0, 0, 0, 0, 0, item.get(), r.column);
    EXPECT_EQ(Stored(), r.want);
  }
  // Without a column, the item's first row with its fields.
  XmlPtr list = Rec();
  // A null column makes the control look inside the item: column c0 of the first row becomes the
  // value, and the row's children are kept as fields for the form, as mode -1 does with a record.
  EXml* r0 = list->AddChild(u"r0", nullptr);
  r0->SetAttVal(u"c0", u"row text");
  r0->AddChild(u"field", u"f1");
  Make({{u"id", u"x"}});
  inp->RecvLinkData(0, 0, 0, 0, 0, list.get(), nullptr);
  EXPECT_EQ(Stored(), u"row text");
  XmlPtr form = Rec();
  inp->AddFormVal(form.get(), 0, 0);
  ASSERT_EQ(form->GetChildAt(0)->GetChildCount(nullptr), 1u);
  EXPECT_EQ(Str(form->GetChildAt(0)->GetChildAt(0)->GetVal()), u"f1");
}

// The code chooses the separators: 0 gives "1,234.50", 2 gives "1 234,50" and 3 groups with
// apostrophes. Extra decimals are cut and not rounded, so ".5" with none gives "0", and -1 keeps
// the decimals that the text has. A zero loses its minus sign.
TEST_F(InpTest, TheNumberTextOfTheOutputFollowsItsSeparatorCode) {
  const struct {
    const zchar* text;
    int decimals, code;
    const zchar* want;
  } rows[] = {
      {u"1234.5", 2, 0, u"1,234.50"}, {u"1234.5", 2, 2, u"1 234,50"},  {u"-0", -1, 0, u"0"},
      {u"-0.00", 2, 1, u"0,00"},      {u"1234567.891", -1, 3, u"1'234'567.891"},
      {u".5", 0, 0, u"0"},            {u"1234.5", 2, 5, u"1234"},      {u"12.30", 0, 0, u"12"},
      {u"", 2, 0, u"0.00"},           {u"-1234", 0, 4, u"-1'234"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.text) + " code " + std::to_string(r.code));
    zchar out[kNumCodeSize];
    FmtNumCode(out, 0, r.text, r.decimals, r.code);
    EXPECT_EQ(Str(out), r.want);
  }
  // A digit is taken as the code itself, null gives 0, and a sample number is judged by the
  // separators it contains.
  EXPECT_EQ(NumFmtCode(u"2"), 2);
  EXPECT_EQ(NumFmtCode(nullptr), 0);
  EXPECT_EQ(NumFmtCode(u"1,000.00"), 0) << "a sample gives the code of its separators";
  EXPECT_EQ(NumFmtCode(u"1.000,00"), 1);
  EXPECT_EQ(NumFmtCode(u"1 000,00"), 2);
}

// The web and report output of one field, as the serialised children of the output.
std::u16string Html(ObjInp& inp, int mode) {
  XmlPtr out(LinkedXml().NvoElm());
  out->SetName(u"out");
  // A failed call gets a text of its own, because an empty result is a valid answer for a hidden
  // field.
  if (!inp.WriteHtml(mode, 0, out.get())) return u"(failed)";
  std::u16string s;
  // The lambda has to call itself for the children, which needs a named std::function captured by
  // reference.
  std::function<void(EXml*)> dump = [&](EXml* e) {
    s += u"<" + Str(e->GetName());
    // Attributes are written in the order in which the element holds them, so the expected strings
    // also fix the order in which the control adds them.
    for (size_t i = 0; i < e->GetAttCount(); ++i)
      s += u" " + Str(e->GetAttName(i)) + u"='" + Str(e->GetAttValAt(i)) + u"'";
    s += u">" + Str(e->GetVal());
    for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) dump(e->GetChildAt(i));
    s += u"</" + Str(e->GetName()) + u">";
  };
  for (size_t i = 0; i < out->GetChildCount(nullptr); ++i) dump(out->GetChildAt(i));
  return s;
}

TEST_F(InpTest, WebAndReportOutputWriteTheFieldsElements) {
  host.paintDim.x = 10, host.paintDim.y = 20, host.paintDim.w = 50, host.paintDim.h = 16;
  const std::u16string css = u"color:rgb(50,50,50); background-color:rgb(255,255,255); ";
  const struct {
    const char* note;
    Atts atts;
    std::u16string text;
    int mode;
    std::u16string want;
  } rows[] = {
      {"a password's form value", {{u"type", u"password"}}, u"abc", 1,
       u"<password style='" + css + u"' value='***' type='text' x='10' y='20' w='50' h='16'></password>"},
      {"a disabled text field", {{u"modify", u"N"}}, u"hi", 1,
       u"<input style='" + css + u"' value='hi' type='text' disabled='disabled' x='10' y='20' "
       u"w='50' h='16'></input>"},
      {"a number in the report", {{u"type", u"number"}, {u"nd", u"2"}}, u"1234,5", 2,
       u"<font style='" + css + u"' _style='background-color:rgb(255,255,255); ' _align='right' "
       u"x='10' y='20' w='50' h='16'>1,234.50</font>"},
      {"a hidden field writes nothing", {{u"visible", u"N"}}, u"x", 2, u""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(r.atts);
    // The host double holds this state in a flag of its own, so the test derives it from the row's
    // "modify" attribute.
    host.modifiable = host.Att(u"modify") ? 0 : 1;
    Text(r.text);
    // The password row must give stars in place of its text even in the form value. The number row
    // starts from a typed decimal comma, "1234,5", and must come out in the display format as
    // "1,234.50".
    EXPECT_EQ(Html(*inp, r.mode), r.want);
  }
}

TEST_F(InpTest, ReportLinesAreFontsAndBreaksOnePerRow) {
  host.paintDim.x = 0, host.paintDim.y = 100, host.paintDim.w = 40, host.paintDim.h = 64;
  Make({{u"dim", u"5,4"}, {u"bclr", u"#102030"}});
  RecordingDevCon dc;
  inp->CalcLayout(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &dc);
  ASSERT_EQ(inp->GetTxtHeight(), 64) << "four lines of 16";
  // The text has three lines, the middle one empty, in a field of four rows. This covers a line
  // with text, an empty line and a row beyond the end of the text.
  Text(u"a\r\rb");
  const std::u16string css = u"color:rgb(50,50,50); background-color:#102030; ";
  // Each row moves down by one line height from 100, so row 2 stands at 132, while the written
  // height stays that of the whole field.
  auto at = [&](int n) {
    return u" x='0' y='" + FromUtf8(std::to_string(100 + 16 * n)) + u"' w='40' h='64'";
  };
  // A line with text gives a font element and a break, and an empty line gives just the break. The
  // fourth row gets a break too, so the output keeps the height of the field.
  EXPECT_EQ(Html(*inp, 2),
            u"<div style='" + css + u"' _style='background-color:#102030; ' x='0' y='100' w='40' h='64'>"
            u"<font style='" + css + u"'" + at(0) + u">a</font><br" + at(0) + u"></br>" +
            u"<br" + at(1) + u"></br>" + u"<font style='" + css + u"'" + at(2) + u">b</font><br" +
            at(2) + u"></br>" + u"<br" + at(3) + u"></br></div>");
}

TEST_F(InpTest, LayoutMeasuresTheFaceAndTheRows) {
  Make({{u"dim", u"8,2"}, {u"brdr", u"3,1"}});
  RecordingDevCon dc;
  // The values start at -1, so an output that CalcLayout did not write would be noticed.
  int l = -1, t = -1, r = -1, b = -1, cols = -1, height = -1, kept = -1;
  inp->CalcLayout(&l, &t, &r, &b, &cols, &height, &kept, &dc);
  ASSERT_EQ(dc.ctls.size(), 1u);
  EXPECT_EQ(dc.ctls[0].kind, 11);
  EXPECT_EQ(dc.ctls[0].draw, 0) << "measured only";
  EXPECT_EQ(l, 3);
  EXPECT_EQ(t, 3);
  EXPECT_EQ(cols, 8);
  // The border of 3 counts at the top and at the bottom, with two rows of 16 between them, which
  // makes 38.
  EXPECT_EQ(height, 3 + 2 * 16 + 3);
  EXPECT_EQ(kept, 3 + 16 + 3) << "border, one more line, descent";
  // The editor is placed inside the margins with the control's font and colours.
  host.paintDim.w = 100, host.paintDim.h = 50;
  inp->MeasureContent(nullptr, nullptr, &dc, 0);
  EXPECT_NE(std::find(ed.calls.begin(), ed.calls.end(), u"SetCellH|16"), ed.calls.end());
  // The last number is the height of the two text rows, 2 * 16, without the border.
  EXPECT_NE(std::find(ed.calls.begin(), ed.calls.end(), u"Place|0|12|95|32"), ed.calls.end());
  EXPECT_NE(std::find(ed.calls.begin(), ed.calls.end(), u"SetAtt|fnt|Arial,16"), ed.calls.end());
}

TEST_F(InpTest, AppliedAttributesTakeTheChildTextAsTheValue) {
  Make({{u"type", u"number"}, {u"dim", u"5,3"}});
  // The child text is in the displayed form, so the grouping comma and the trailing zero must be
  // gone from the stored value: "1,234.50" becomes "1234.5".
  host.children.push_back({u"#text", u"1,234.50", {}});
  inp->ApplyAtts();
  EXPECT_EQ(Stored(), u"1234.5");
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), u"AddTxtScrollBars|2|0"),
            host.calls.end());
}

}  // namespace
