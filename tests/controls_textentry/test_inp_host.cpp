// The input field on a page, hosted by the real plug-in element with its real editor.
#include "EntryHostFixture.h"

namespace {

using InpHostTest = EntryHostTest;
using Texts = Queue;

// The example page passes the page schema, and its fields and boxes come from the libraries.
TEST_F(InpHostTest, TheTextEntryExamplePageValidatesAndHostsItsFields) {
  const std::u16string text = ReadExample("zs_entry.zpl");
  XmlDct doc;
  ASSERT_TRUE(doc.Parse(text.c_str(), 1)) << "well formed";
  // A result of 1 means the page is valid; on failure the code and position read from the same
  // document say where it broke.
  EXPECT_EQ(XmlDct::Validate(&doc), 1) << "code " << doc.GetErrCode() << " at " << doc.GetErrPos();
  // Built without its script, which would need the script engine.
  std::u16string noScript = text;
  const size_t from = noScript.find(u"<script");
  // The 9 is the length of the closing tag, so the erased range runs from the opening tag through
  // the end of the closing one. A page with no script is used as it is.
  if (from != std::u16string::npos) noScript.erase(from, noScript.find(u"</script>") + 9 - from);
  auto pag = ZPage(noScript);
  for (const zchar* id : {u"name", u"amount", u"locked"}) {
    SCOPED_TRACE(ToUtf8(id));
    ObjetoX* h = ObjetoX::From(Base::FindElmById(pag.get(), id));
    // The assertion must come before any use of h: a missing id ends the whole test here instead
    // of dereferencing null below.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(U16(h->GetCtl()->GetTypeName()), u"inp");
  }
  ObjetoX* locked = ObjetoX::From(Base::FindElmById(pag.get(), u"locked"));
  EXPECT_EQ(U16(locked->GetCtl()->GetVal(0, 0, 0)), u"read only");
  const struct {
    const zchar* id;
    const zchar* type;
  } boxes[] = {{u"note", u"edt"}, {u"size", u"cmb"}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(ToUtf8(b.id));
    ObjetoX* h = ObjetoX::From(Base::FindElmById(pag.get(), b.id));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(U16(h->GetCtl()->GetTypeName()), b.type);
    // The first letter of the type selects the expected text for item 2: 'e' (edt) expects Done,
    // otherwise (cmb) Large.
    EXPECT_EQ(U16(h->GetCtl()->GetItemTxt(2, nullptr, 0)), b.type[0] == 'e' ? u"Done" : u"Large");
  }
}

TEST_F(InpHostTest, TheFactoryHostsTheFieldFromTheProgramFolder) {
  ObjetoX* h = Field(u"");
  ASSERT_NE(h, nullptr) << "ZOinp.so beside the test program";
  EXPECT_EQ(U16(h->GetCtl()->GetTypeName()), u"inp");
  EXPECT_EQ(U16(h->OwnAtt(u"dim")), u"5,1") << "the field's default";
  EXPECT_GT(h->H, 0);
}

TEST_F(InpHostTest, TheElementsOwnTextIsTheFieldsFirstValue) {
  // The argument ends the first tag itself, gives it a body and closes it, then leaves a second
  // inp tag open for the fixture to finish.
  ObjetoX* h = Field(u"type=\"number\" nd=\"2\">1,234.50</inp><inp id=\"g\"");
  ASSERT_NE(h, nullptr);
  // The body is normalised as a number: 1,234.50 loses its grouping comma and its trailing zero,
  // even with nd at 2.
  EXPECT_EQ(U16(h->GetCtl()->GetVal(0, 0, 0)), u"1234.5");
  EXPECT_EQ(h->GetChildCnt(), 1u) << "only the text is kept";
}

// Codes mean something only together with their kind: 46 sent as kKeyDown is Del, while '.' has
// the same code and is sent as kKeyChar.
enum : int { kEnter = 13, kEsc = 27, kVkF5 = 116, kVkDel = 46 };

TEST_F(InpHostTest, KeysEditCommitAndAbandonTheFieldInTheRealEditor) {
  struct K {
    int code, kind, shift = 0, ctrl = 0, alt = 0;
  };
  // text is what the editor shows, stored is what GetVal returns, and scripts is the complete
  // queue expected after the last key.
  const struct {
    const char* note;
    std::u16string atts, value;
    std::vector<K> keys;
    std::u16string text, stored;
    int taken;
    Texts scripts;
  } rows[] = {
      {"typing 7 replaces the value", u"type=\"number\"", u"12", {{'7', kKeyChar}}, u"7", u"7", 1, {}},
      {"a blank empties a date field", u"type=\"date\" fmt=\"DD/MM/CCYY\"", u"2024-03-05",
       {{' ', kKeyChar}}, u"", u"", 1, {}},
      {"Esc gives the kept text back", u"", u"abc", {{'x', kKeyChar}, {'y', kKeyChar}, {kEsc, kKeyChar}},
       u"abc", u"abc", 1, {}},
      {"Enter without scripts is the page's", u"", u"abc", {{'x', kKeyChar}, {kEnter, kKeyChar}},
       u"x", u"x", 0, {}},
      {"Enter with OnEnter comes back and is taken", u"OnEnter=\"E()\"", u"abc",
       {{'x', kKeyChar}, {kEnter, kKeyChar}}, u"x", u"x", 1, {"scr E()"}},
      {"salta 1 changes nothing", u"salta=\"1\"", u"abc", {{'x', kKeyChar}, {kVkDel, kKeyDown}},
       u"abc", u"abc", 1, {}},
      {"nd 2 refuses a third decimal", u"type=\"number\" nd=\"2\"", u"",
       {{'1', kKeyChar}, {'.', kKeyChar}, {'2', kKeyChar}, {'3', kKeyChar}, {'4', kKeyChar}},
       u"1.23", u"1.23", 0, {}},
      {"a password refuses a leading blank", u"type=\"password\"", u"",
       {{'a', kKeyChar}, {kVkF5, kKeyDown}}, u"a", u"a", 0, {}},
      {"a key script ends the edit and runs", u"OnF5=\"F()\"", u"abc",
       {{'x', kKeyChar}, {kVkF5, kKeyDown}}, u"x", u"x", 1, {"scr F()"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    ObjetoX* h = Field(r.atts);
    ASSERT_NE(h, nullptr);
    h->GetCtl()->SetVal(r.value.c_str());
    int taken = 0;
    // Each key overwrites taken, so only the last one's answer is checked. In the nd 2 row 1, ., 2
    // and 3 build 1.23, and the 0 belongs to the refused 4.
    for (const K& k : r.keys) taken = Type(h, k.code, k.kind, k.shift, k.ctrl, k.alt);
    EXPECT_EQ(Text(h), r.text);
    EXPECT_EQ(U16(h->GetCtl()->GetVal(0, 0, 0)), r.stored);
    EXPECT_EQ(taken, r.taken);
    // The queue is compared whole, so an unexpected script fails too. The loop below then deletes
    // the events, or they would count against the next row.
    EXPECT_EQ(WndTest::Queued(wnd), r.scripts);
    while (VnEvnt* e = wnd.GetEvnts()->GetFirst()) wnd.GetEvnts()->DelEvnt(e);
  }
}

TEST_F(InpHostTest, TheFirstClickFocusesAndTheSecondEditsAtThePoint) {
  ObjetoX* h = Field(u"OnChange=\"C()\"");
  ASSERT_NE(h, nullptr);
  // Focus is taken away first so that the first click finds the field unfocused; otherwise it
  // could already count as the editing click.
  h->SetFocus(0, 0, 0);
  h->GetCtl()->SetVal(u"abc");
  int bx = 0, by = 0, bw = 0, bh = 0;
  Base::GetWndBox(h, &bx, &by, &bw, &bh);
  // The point is 5 in from the left edge and halfway down: a box at 10,20 with height 18 gives
  // 15,29.
  const int x = bx + 5, y = by + bh / 2;
  TestMouseEvnt first(kMouseLDown, x, y);
  h->HandleMouseLDown(&first);
  EXPECT_EQ(h->GetCtl()->GetFocusState(), 1);
  EXPECT_EQ(h->GetTxtEdt(0)->GetCaretState(), 0) << "the first click only focuses";
  TestMouseEvnt second(kMouseLDown, x, y);
  h->HandleMouseLDown(&second);
  EXPECT_NE(h->GetTxtEdt(0)->GetCaretState(), 0) << "the second click edits";
  Type(h, 'z', kKeyChar);
  // Only the presence of z is checked, because its place in abc depends on where the click put the
  // caret.
  EXPECT_NE(Text(h).find(u'z'), std::u16string::npos) << ToUtf8(Text(h));
  // The focus leaving commits the edit and runs the change script.
  h->SetFocus(0, 0, 0);
  // Nothing empties the queue earlier in this test, so exactly one entry also shows that SetVal
  // and the clicks ran no change script.
  EXPECT_EQ(WndTest::Queued(wnd), Texts{"scr C()"});
}

}  // namespace
