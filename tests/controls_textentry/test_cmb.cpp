// The edit and combo box: choosing by text and by typed prefix, the Ctrl keys, Space, the
// drop button, positioning by id with value lists, records, links, paste and output.
#include <algorithm>

#include "EdtFixture.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {


// Drives the edit and combo box by direct calls and typed keys, then checks the current index, the
// value, the item XML and the calls the host double recorded. Combo and Edit destroy the previous
// control, build a new one over fresh host children, focus it and clear the records, so table rows
// that rebuild it start afresh. Tests that position the control and then count calls clear
// host.calls in between, or the positioning could be counted too. Column 0 of an item is its text,
// and further columns are cells added through GetItemTxt.
enum : int { kVkPgDn = 34, kVkEnd = 35, kVkHome = 36, kVkUp = 38, kVkDown = 40 };

TEST_F(CmbTest, TextChoosesTheLastEqualItemAndMatchesAndListsTheFirst) {
  // The equal texts sit at 0 and 2, so the index alone tells which of them a search settled on.
  Combo({u"Same", u"Other", u"Same"});
  cmb->SetVal(u"Same");
  EXPECT_EQ(cmb->GetCurIndex(), 2) << "the last equal item";
  cmb->SetCurPos(nullptr, nullptr, 0, u"Same");
  EXPECT_EQ(cmb->GetCurIndex(), 0) << "a value list: the first";
  Edit({u"Same", u"Other", u"Same"});
  // This changes only the editor double; host.calls is still empty from Edit, so the single
  // NotifyLinks below belongs to MatchItem.
  Text(u"Same");
  cmb->MatchItem();
  EXPECT_EQ(cmb->GetCurIndex(), 0) << "a committed text: the first";
  EXPECT_EQ(host.Count(u"NotifyLinks"), 1);
}

TEST_F(CmbTest, AnUnmatchedTextChoosesNothingOrTheFirstItem) {
  Combo({u"a", u"b"});
  cmb->SetVal(u"zz");
  EXPECT_EQ(cmb->GetCurIndex(), -1);
  EXPECT_EQ(cmb->GetVal(0, 0, 0), nullptr);
  // The attribute is set on the host after the control was made and without ApplyAtts, so it has
  // to count at the time of the next SetVal.
  host.atts[u"Null"] = u"N";
  cmb->SetVal(u"zz");
  EXPECT_EQ(cmb->GetCurIndex(), 0);
  EXPECT_EQ(Str(cmb->GetVal(0, 0, 0)), u"a");
}

// Keys typed in a row build one search text: b gives index 1, r makes it br and gives 2, and
// Backspace returns to b and 1. The digit row guards the case folding: '1' is 0x31 and 'Q' is
// 0x51, 0x20 apart just like the two cases of a letter, so folding by that bit alone would choose
// Q1 at 0 instead of 10 at 1.
TEST_F(CmbTest, TypedCharactersChooseByPrefix) {
  const struct {
    const char* note;
    Texts items;
    int start;
    std::vector<Key> keys;
    int want;
  } rows[] = {
      {"b chooses Beta", {u"Alpha", u"Beta", u"Bravo"}, 0, {Ch('b')}, 1},
      {"br chooses Bravo", {u"Alpha", u"Beta", u"Bravo"}, 0, {Ch('b'), Ch('r')}, 2},
      {"Backspace searches b again", {u"Alpha", u"Beta", u"Bravo"}, 0,
       {Ch('b'), Ch('r'), Ch(kBack)}, 1},
      {"ABC passes the current AB by", {u"AB", u"ABC"}, -1, {Ch('a'), Ch('b'), Ch('c')}, 1},
      {"ABC stops at AB's end", {u"XY", u"AB"}, 0, {Ch('a'), Ch('b'), Ch('c')}, 1},
      {"a digit matches only itself", {u"Q1", u"10"}, -1, {Ch('1')}, 1},
      {"a letter matches lower case", {u"zeta", u"echo"}, 0, {Ch('E')}, 1},
      {"nothing matches: the choice stays", {u"Alpha"}, 0, {Ch('x')}, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Combo(r.items);
    // SetCurPos turns -1 into 0, so a row that starts with no choice is first put on 0 and then
    // cleared by a text that no item has.
    cmb->SetCurPos(r.start < 0 ? u"0" : FromUtf8(std::to_string(r.start)).c_str(), nullptr, 0,
                   nullptr);
    if (r.start < 0) cmb->SetVal(u"none");
    KeyRun run;
    // Only the last key's outcome is kept, so the check below covers that key; it must be taken
    // even when nothing matches.
    for (const Key& k : r.keys) run = Type(k);
    EXPECT_EQ(cmb->GetCurIndex(), r.want);
    EXPECT_TRUE(run.Taken());
  }
}

TEST_F(CmbTest, ASearchKeepsAtMostThirtyCharacters) {
  // The items differ only in their 41st character, so a search would have to hold all 41 typed
  // keys to single out item 1. With thirty As both items match, and the result is 0.
  const std::u16string longText(40, u'A');
  Combo({longText, longText + u"B"});
  for (int i = 0; i < 40; ++i) Type(Ch('a'));
  Type(Ch('b'));
  EXPECT_EQ(cmb->GetCurIndex(), 0) << "the B beyond thirty characters is not stored";
}

TEST_F(CmbTest, SpaceClearsTheChoiceUnlessNullIsOff) {
  Combo({u"a", u"b"}, {{u"OnChange", u"C()"}});
  cmb->SetCurPos(u"1", nullptr, 0, nullptr);
  // Drops what the positioning recorded, so the script and the link notice below come from the
  // Space key.
  host.calls.clear();
  const KeyRun run = Type(Ch(' '));
  EXPECT_EQ(cmb->GetCurIndex(), -1);
  EXPECT_EQ(cmb->GetVal(0, 0, 0), nullptr);
  EXPECT_FALSE(run.Taken()) << "the key goes on";
  EXPECT_EQ(Scripts(), Texts{u"C()"});
  EXPECT_EQ(host.Count(u"NotifyLinks"), 1);
  host.atts[u"Null"] = u"N";
  cmb->SetCurPos(u"1", nullptr, 0, nullptr);
  Type(Ch(' '));
  EXPECT_EQ(cmb->GetCurIndex(), 1);
}

TEST_F(CmbTest, CtrlKeysStepThroughTheItems) {
  const struct {
    const char* note;
    Atts atts;
    int start;
    Key key;
    int want;
    bool taken;
  } rows[] = {
      {"Ctrl+Down steps on", {}, 0, Down(kVkDown, 1), 1, true},
      {"Ctrl+Down on the last item stays but is taken", {}, 2, Down(kVkDown, 1), 2, true},
      {"Ctrl+PageDown steps on", {}, 0, Down(kVkPgDn, 1), 1, true},
      {"Ctrl+Up steps back", {}, 2, Down(kVkUp, 1), 1, true},
      {"Ctrl+Up on the first item", {}, 0, Down(kVkUp, 1), 0, true},
      {"Ctrl+End", {}, 0, Down(kVkEnd, 1), 2, true},
      {"Ctrl+Home", {}, 2, Down(kVkHome, 1), 0, true},
      {"with page Ctrl+Down is the page's", {{u"page", u"dlg"}}, 0, Down(kVkDown, 1), 0, false},
      {"with page Ctrl+Up still steps", {{u"page", u"dlg"}}, 2, Down(kVkUp, 1), 1, true},
      {"Down alone is the page's", {}, 0, Down(kVkDown), 0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Combo({u"a", u"b", u"c"}, r.atts);
    cmb->SetCurPos(FromUtf8(std::to_string(r.start)).c_str(), nullptr, 0, nullptr);
    host.calls.clear();
    const KeyRun run = Type(r.key);
    EXPECT_EQ(cmb->GetCurIndex(), r.want);
    EXPECT_EQ(run.Taken(), r.taken);
    // Being taken and changing the choice are separate: Ctrl+Down on index 2 of three items is
    // taken but stays on 2 and notifies nobody, while a step from 0 to 1 notifies once.
    EXPECT_EQ(host.Count(u"NotifyLinks"), r.want != r.start ? 1 : 0);
  }
}

TEST_F(CmbTest, ShiftWithAnArrowOpensTheDropDown) {
  Combo({u"a"});
  // The Down helper has no shift argument, so the key is spelled out as code, kind, shift, ctrl,
  // alt.
  const KeyRun run = Type({kVkDown, kKeyDown, 1, 0, 0});
  EXPECT_TRUE(run.Taken());
  EXPECT_EQ(host.Count(u"ExecDropDown"), 1);
}

TEST_F(CmbTest, ThePressOnTheDropButtonOpensTheListOnRelease) {
  Combo({u"a"});
  // The box spans x 10 to 110. A press at 100, ten pixels from the right edge, is on the button
  // and one at 95 is not, so the button's left edge lies between them.
  host.paintDim.x = 10, host.paintDim.y = 5, host.paintDim.w = 100, host.paintDim.h = 20;
  const struct {
    const char* note;
    int x, dropOpen;
    int opens;
  } rows[] = {{"on the button", 100, 0, 1},
              {"left of the button", 95, 0, 0},
              {"on the button while the list is open: it only closes", 100, 1, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    host.calls.clear();
    host.dropOpen = r.dropOpen;
    TestMouseEvnt down(kMouseLDown, r.x, 10);
    cmb->OnMouseDown(&down);
    EXPECT_EQ(down.State, kEvntDone);
    // At the release the host already reports a closed list, so the third row can only pass if the
    // control remembers from the press that the list was open.
    host.dropOpen = 0;  // the press closed it
    TestMouseEvnt up(kMouseLUp, r.x, 10);
    cmb->OnMouseUp(&up);
    EXPECT_EQ(host.Count(u"ExecDropDown"), r.opens);
  }
  // The next click opens it again.
  host.calls.clear();
  // The last row's press found the list open; that memory must not outlive its release, or this
  // click would open nothing.
  TestMouseEvnt down(kMouseLDown, 100, 10), up(kMouseLUp, 100, 10);
  cmb->OnMouseDown(&down);
  cmb->OnMouseUp(&up);
  EXPECT_EQ(host.Count(u"ExecDropDown"), 1);
}

TEST_F(CmbTest, PositioningTakesAnIndexOrAValueList) {
  const struct {
    const char* note;
    const zchar* index;
    const zchar* column;
    const zchar* values;
    int want;
  } rows[] = {
      {"an index", u"2", nullptr, nullptr, 2},
      {"-1 gives 0", u"-1", nullptr, nullptr, 0},
      {"beyond the list gives 0", u"99", nullptr, nullptr, 0},
      {"quoted commas stay in a value", nullptr, nullptr, u"'a,b',c", 1},
      {"values from a start column", nullptr, u"1", u"c", 1},
      {"a value by attribute name", nullptr, u"code", u"K3", 2},
      {"no match clears", nullptr, nullptr, u"nothing", -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Combo({u"x", u"a,b", u"y"});
    // Row 1 now holds "a,b" and "c" in columns 0 and 1. The list 'a,b',c splits into those two
    // values and matches from column 0, while the single value c with start column 1 is compared
    // with column 1 and finds the same row.
    cmb->GetItemTxt(1, u"c", 1);
    cmb->GetItemTxt(0, u"z", 1);
    items()->GetChildAt(2)->SetAttVal(u"code", u"K3");
    // Starting from a real choice lets the last row show that an unmatched value clears it.
    cmb->SetCurPos(u"0", nullptr, 0, nullptr);
    cmb->SetCurPos(r.index, r.column, 0, r.values);
    EXPECT_EQ(cmb->GetCurIndex(), r.want);
  }
  // A value that begins with an escaped quote keeps both characters.
  Combo({u"\\'x"});
  cmb->SetCurPos(nullptr, nullptr, 0, u"\\'x");
  EXPECT_EQ(cmb->GetCurIndex(), 0);
}

TEST_F(CmbTest, RowsBeyondTheListLimitAreRefused) {
  Combo({u"a"});
  EXPECT_EQ(cmb->GetItemTxt(1000001, u"x", 0), nullptr);
  EXPECT_EQ(cmb->GetItemTxt(-1, u"x", 0), nullptr);
  EXPECT_EQ(items()->GetChildCount(nullptr), 1u) << "nothing made";
  // Writing row 3 into a list of one item makes rows 1, 2 and 3, taking the count from 1 to 4. A
  // row number without a bound would cost that many elements.
  EXPECT_EQ(Str(cmb->GetItemTxt(3, u"d", 0)), u"d");
  EXPECT_EQ(items()->GetChildCount(nullptr), 4u) << "the rows before it are made";
}

// A record element with the given children texts.
XmlPtr Params(std::initializer_list<const zchar*> texts) {
  // All children share the name p, so a parameter is known by its position alone, and an empty
  // text is needed to hold the place of one that is left out.
  XmlPtr e(LinkedXml().NvoElm());
  for (const zchar* t : texts) e->AddChild(u"p", t);
  return e;
}

TEST_F(CmbTest, RecordsReadTheItemsAndTheirCells) {
  Combo({u"a", u"b"});
  cmb->GetItemTxt(1, u"B1", 1);
  // The attribute is literally named "-1", so a column given as -1 is looked up as a name and not
  // as a number. Only row 1, the current one, has it, and the row given as -1 must lead there.
  items()->GetChildAt(1)->SetAttVal(u"-1", u"named");
  cmb->SetCurPos(u"1", nullptr, 0, nullptr);
  XmlPtr out(LinkedXml().NvoElm());
  const struct {
    const char* note;
    int mode;
    std::initializer_list<const zchar*> params;
    const zchar* want;
  } rows[] = {
      {"the count", 1, {}, u"2"},
      {"the current index", 8, {}, u"1"},
      {"the current cell", 2, {}, u"b"},
      {"a cell of a row", 2, {u"", u"1", u"1"}, u"B1"},
      {"a missing cell writes nothing", 2, {u"", u"0", u"1"}, u"old"},
      {"column -1 is a name", 2, {u"", u"-1", u"-1"}, u"named"},
      {"a name the row lacks", 2, {u"", u"0", u"none"}, u""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    XmlPtr p = Params(r.params);
    // The preset value separates two outcomes: a missing numbered cell leaves "old" in place,
    // while a missing named one overwrites it with an empty text. Both calls still return 1.
    out->SetVal(u"old");
    EXPECT_EQ(cmb->WriteValRec(out.get(), nullptr, 0, r.mode, p.get()), 1);
    EXPECT_EQ(Str(out->GetVal()), r.want);
  }
}

TEST_F(CmbTest, RecordsWriteValuesRowsetsAndCells) {
  Combo({u"a", u"b", u"c"}, {{u"default", u"c"}});
  // A rowset rebuilds the items and chooses "default".
  XmlPtr rs(LinkedXml().NvoElm());
  // The default c was at index 2 in the old items and is at 1 in x, c, y, so the index 1 below
  // shows that the choice was made anew among the rebuilt items.
  for (const zchar* t : {u"x", u"c", u"y"}) rs->AddChild(u"row", nullptr)->SetAttVal(u"txt", t);
  cmb->ReadValRec(0, 0, 0, 0, 0, rs.get(), 0, 0, 1, nullptr, 0, 0);
  EXPECT_EQ(items()->GetChildCount(nullptr), 3u);
  EXPECT_EQ(cmb->GetCurIndex(), 1);
  // "_z_last" chooses the last item; the previous value is kept for mode 3.
  XmlPtr last(LinkedXml().NvoElm());
  last->SetVal(u"_z_last");
  cmb->ReadValRec(0, 0, 0, 0, 0, last.get(), 0, 0, 1, nullptr, 0, 0);
  EXPECT_EQ(cmb->GetCurIndex(), 2);
  XmlPtr out(LinkedXml().NvoElm());
  // The choice went from c at index 1 to y at index 2, so the value before the last change is c.
  cmb->WriteValRec(out.get(), nullptr, 0, 3, nullptr);
  EXPECT_EQ(Str(out->GetVal()), u"c");
  // Mode 7 writes one cell; mode 9 empties the list.
  XmlPtr p = Params({u"new", u"", u"0", u"2"});
  // The parameters are the new text, an empty place, row 0 and column 2. The null text in the next
  // GetItemTxt call makes it read that cell instead of writing it.
  cmb->ReadValRec(0, 0, 0, 0, 0, nullptr, 0, 0, 7, p.get(), 0, 0);
  EXPECT_EQ(Str(cmb->GetItemTxt(0, nullptr, 2)), u"new");
  XmlPtr plain(LinkedXml().NvoElm());
  cmb->ReadValRec(0, 0, 0, 0, 0, plain.get(), 0, 0, 9, nullptr, 0, 0);
  EXPECT_EQ(items()->GetChildCount(nullptr), 0u);
  // Counted since Combo cleared the records, so neither "_z_last" nor the single-cell write may
  // empty the list.
  EXPECT_EQ(host.Count(u"DelItems"), 2) << "the rowset and mode 9";
}

TEST_F(CmbTest, ALinkedItemBecomesTheItemList) {
  XmlPtr item(LinkedXml().NvoElm());
  // The attribute order matters: a comes before z_ColName and is copied, b comes after it and is
  // not.
  for (const zchar* t : {u"one", u"two", u"three"}) {
    EXml* c = item->AddChild(u"rec", nullptr);
    c->SetAttVal(u"a", t);
    c->SetAttVal(u"z_ColName", u"x");
    c->SetAttVal(u"b", u"skipped");
  }
  const struct {
    const char* note;
    Atts atts;
    size_t count;
    const zchar* first;
  } rows[] = {{"three items", {}, 3, u"one"}, {"agrNull puts an empty one first", {{u"agrNull", u"Y"}}, 4, nullptr}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Combo({u"old"}, r.atts);
    cmb->RecvLinkData(0, 0, 0, 0, 0, item.get(), nullptr);
    ASSERT_EQ(items()->GetChildCount(nullptr), r.count);
    EXPECT_EQ(cmb->GetCurIndex(), 0);
    EXPECT_EQ(cmb->GetVal(0, 0, 0) ? std::u16string(cmb->GetVal(0, 0, 0)) : std::u16string(u"(null)"),
              r.first ? r.first : u"(null)");
    // The first linked item is at 0 of three, or at 1 of four when agrNull has put the empty item
    // before it; its new name r0 or r1 follows that place.
    EXml* one = items()->GetChildAt(r.count - 3);
    EXPECT_EQ(Str(one->GetName()), r.count == 4 ? u"r1" : u"r0") << "renamed in order";
    EXPECT_EQ(Str(one->GetAttValOrNull(u"c0")), u"one");
    EXPECT_EQ(Str(one->GetAttValOrNull(u"a")), u"one");
    EXPECT_EQ(one->GetAttValOrNull(u"b"), nullptr) << "z_ColName ends the copy";
    EXPECT_EQ(one->GetAttValOrNull(u"c2"), nullptr);
  }
}

TEST_F(CmbTest, PasteTakesTheFirstLineWithinNc) {
  const struct {
    Atts atts;
    const zchar* paste;
    const zchar* want;
  } rows[] = {{{}, u"ab\r\ncd", u"ab"}, {{{u"nc", u"1"}}, u"ab\r\ncd", u"a"}, {{{u"nc", u"0"}}, u"ab", u""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.paste));
    Edit({u"a"}, r.atts);
    cmb->SetFocusState(1, 0, 0);
    EXPECT_EQ(cmb->PasteTxt(r.paste), 1);
    // The line break cuts "ab\r\ncd" to "ab" and nc then limits what is left: 1 keeps "a". An nc
    // of 0 is a real limit, not the absence of one; nothing is put in, yet the paste returns 1 and
    // editing starts.
    EXPECT_EQ(ed.text, r.want);
    EXPECT_EQ(ed.editing, 1);
  }
  Edit({u"a"});
  cmb->SetFocusState(0, 0, 0);
  EXPECT_EQ(cmb->PasteTxt(u"x"), 0) << "not focused";
}

TEST_F(CmbTest, FormValuesCarryTheCurrentItemsCells) {
  Combo({u"a", u"b"}, {{u"id", u"pick"}});
  cmb->GetItemTxt(1, u"B1", 1);
  cmb->SetCurPos(u"1", nullptr, 0, nullptr);
  XmlPtr form(LinkedXml().NvoElm());
  cmb->AddFormVal(form.get(), 0, 0);
  ASSERT_EQ(form->GetChildCount(nullptr), 1u);
  EXml* sent = form->GetChildAt(0);
  EXPECT_EQ(Str(sent->GetName()), u"pick");
  EXPECT_EQ(Str(sent->GetVal()), u"b");
  std::u16string names;
  for (size_t i = 0; i < sent->GetChildCount(nullptr); ++i)
    names += Str(sent->GetChildAt(i)->GetName()) + u"=" + Str(sent->GetChildAt(i)->GetVal()) + u" ";
  // Each cell is sent twice, first under the c names and then under the r names. The number is the
  // column in both, so r1 is column 1 of the chosen item, not row 1.
  EXPECT_EQ(names, u"c0=b c1=B1 r0=b r1=B1 ");
}

TEST_F(CmbTest, TheChangeTestRunsOnEnterAlwaysAndOnChangeOnAChange) {
  Combo({u"a", u"b"}, {{u"OnChange", u"C()"}});
  cmb->SetCurPos(u"0", nullptr, 0, nullptr);
  host.calls.clear();
  Type(Down(kVkDown, 1));
  EXPECT_EQ(Scripts(), Texts{u"C()"});
  host.calls.clear();
  Type(Down(kVkDown, 1));  // the last item: nothing changes
  EXPECT_EQ(Scripts(), Texts{});
  Combo({u"a", u"b"}, {{u"OnEnter", u"E()"}, {u"OnChange", u"C()"}});
  cmb->SetCurPos(u"1", nullptr, 0, nullptr);
  host.calls.clear();
  Type(Down(kVkUp, 1));
  // The step from 1 to 0 is a change, yet C() is not queued: with both attributes set, only
  // OnEnter's script runs.
  EXPECT_EQ(Scripts(), Texts{u"E()"});
}

TEST_F(CmbTest, TheScriptColoursReadMinusOneUntilRead) {
  Combo({u"a"});
  zchar buf[16] = {};
  // Only one part of the colour is given. The other two still hold -1, whose low byte is 255, and
  // so the whole attribute becomes 10,255,255.
  cmb->SetScrProp(u"setObjColor", u"rPn", u"10", nullptr);
  EXPECT_EQ(Str(host.Att(u"clr")), u"10,255,255") << "the other two were never read";
  cmb->GetScrProp(u"ObjColor", u"gBk", buf, 16, nullptr, nullptr);
  // A missing colour reads as -1 because 0 would be a valid colour part.
  EXPECT_EQ(Str(buf), u"-1") << "no bclr";
}

}  // namespace
