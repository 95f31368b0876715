// The list box's keys, clicks, positions, records, links and form values, on the recording
// host; and ZOlist.so as the host loads it.
#include "ListFixture.h"

#include "support/CtlPlugin.h"
#include "support/RecordingMnjWin.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {

// Gives the list both scripts, so one choice that runs them adds 2 to Scripts().
const Atts kScripts = {{u"OnEnter", u"enter()"}, {u"OnChange", u"change()"}};

TEST(ListLib, ZOlistMakesTheListBoxWithItsDefaults) {
  const CtlPlugin lib("ZOlist");
  ASSERT_TRUE(lib.ok()) << lib.path();
  EXPECT_FALSE(DefinedDynSymbols(lib.path()).empty()) << "nm reads it";
  EXPECT_EQ(StrayCtlSymbols(lib.path()), std::vector<std::string>{});
  RecordingMnjWin win;
  HostCtx ctx{};
  ctx.Xml = &LinkedXml();
  RecordingObjBs host;
  host.xml = &LinkedXml();
  BotonVrt* c = lib.Nvo(u"list", &host, &win, &ctx);
  ASSERT_NE(c, nullptr);
  // The control needs the host to be made and the host needs the control afterwards, so this link
  // can be set only once Nvo has returned.
  host.control = c;
  EXPECT_EQ(U(c->GetTypeName()), u"list");
  EXPECT_EQ(U(c->GetEdtPagName()), u"_zs_edtlist");
  EXPECT_EQ(U(host.Att(u"id")), u"list");
  EXPECT_EQ(U(host.Att(u"dim")), u"10,5");
  EXPECT_EQ(host.Count(u"AddScrollBars"), 1);
  EXPECT_EQ(c->GetCurIndex(), -1) << "no item is active";
  EXPECT_EQ(U(c->GetAtt(u"brdr")), u"2,1");
  EXPECT_EQ(U(c->GetAtt(u"clr")), u"10,40,100");
  // A rec child turns into an item only when ApplyAtts reads the host's children; its txt
  // attribute ends up in cell 0. GetItemTxt with a null text reads a cell, with a text it writes
  // one.
  host.children.push_back({u"rec", u"", {{u"txt", u"one"}, {u"code", u"1"}}});
  c->ApplyAtts();
  EXPECT_EQ(U(c->GetItemTxt(0, nullptr, 0)), u"one");
  // What the library's Nvo made goes back through the library's Del, while host and win still
  // exist. The second call requires Del to accept null.
  lib.Del(c);
  lib.Del(nullptr);
}

using ListKeys = ListTest;

// Both "beta" (1) and "bet" (2) begin with the typed text, so index 1 shows that the search runs
// from the top. A choice made by searching runs no scripts and tells no links, unlike the one made
// with Space or Enter.
TEST_F(ListKeys, TypeAheadChoosesTheFirstMatchWithoutScripts) {
  Make({u"alpha", u"beta", u"bet"}, kScripts);
  EXPECT_EQ(Type(u"be"), 2);
  EXPECT_EQ(list->Cursor(), 1);
  EXPECT_EQ(list->GetCurIndex(), 1) << "cursor and active item";
  EXPECT_EQ(Scripts(), 0);
  EXPECT_EQ(host.Count(u"NotifyLinks"), 0);
  // As long as there is search text, Enter and Space belong to the search. They act as choosing
  // keys only when nothing has been typed, as in the Space and Enter test below.
  EXPECT_EQ(Key(kChEnter, kKeyChar), 1) << "Enter only searches again";
  EXPECT_EQ(Scripts(), 0);
  EXPECT_EQ(Key(kChSpace, kKeyChar), 0) << "\"BE \" matches nothing, nothing to choose";
  EXPECT_EQ(list->GetCurIndex(), 1);
  // A character that matches nothing still joins the search text: its length goes from 2 to 3 with
  // the blank, and Backspace brings it to 2 again.
  EXPECT_EQ(Key(kChBack, kKeyChar), 1) << "Backspace takes the blank back: BE again";
  EXPECT_EQ(Key(kVkDown, kKeyDown), 1);
  EXPECT_EQ(list->SearchLength(), 0) << "a navigation key starts a new search";
}

TEST_F(ListKeys, TheSearchKeepsAHundredCharacters) {
  Make({u"a"});
  // More presses than the search text can hold: the surplus is dropped, and the length stops at
  // kSearchMax.
  for (int i = 0; i < 120; ++i) Key('a', kKeyChar);
  EXPECT_EQ(list->SearchLength(), ObjListBx::kSearchMax);
  Key(kChBack, kKeyChar);
  EXPECT_EQ(list->SearchLength(), ObjListBx::kSearchMax - 1) << "Backspace still works";
}

TEST_F(ListKeys, SpaceAndEnterChooseTheCursorItemAndTellTheLinks) {
  for (const int key : {static_cast<int>(kChSpace), static_cast<int>(kChEnter)}) {
    SCOPED_TRACE(key);
    // Making the list inside the loop gives each key a fresh start. Otherwise the second key would
    // find item 1 already active, and the counts would run on.
    Make({u"one", u"two"}, kScripts);
    Key(kVkDown, kKeyDown);
    EXPECT_EQ(list->GetCurIndex(), -1) << "Down moves only the cursor";
    EXPECT_EQ(Key(key, kKeyChar), 1);
    EXPECT_EQ(list->GetCurIndex(), 1);
    EXPECT_EQ(host.Count(u"NotifyLinks"), 1);
    EXPECT_EQ(Scripts(), 2) << "OnEnter, then OnChange";
    // Cursor and active item are now the same, so there is nothing to choose and the key is handed
    // back as not consumed.
    EXPECT_EQ(Key(key, kKeyChar), 0) << "already chosen";
  }
}

TEST_F(ListKeys, NavigationMovesByOneToTheEndsAndByVisibleRows) {
  // Five rows in view; twelve items. F is the first row in view (vertical offset / 16).
  const struct {
    // "from" is the cursor before the key, "first" the top row in view, "to" the cursor afterwards
    // and "taken" what OnKey has to return. With five rows in view the last one is first + 4: for
    // first 6 that is row 10, and PgDn from there aims at 14 and is cut to 11. PgUp from 3 aims at
    // -1 and is cut to 0.
    int key, from, first, to, taken;
    const char* note;
  } rows[] = {
      {kVkDown, 0, 0, 1, 1, "Down"},
      {kVkDown, 11, 0, 11, 0, "Down on the last item"},
      {kVkUp, 0, 0, 0, 0, "Up on the first item: the page may move the focus"},
      {kVkEnd, 3, 0, 11, 1, "End"},
      {kVkHome, 3, 0, 0, 1, "Home"},
      {kVkPgDn, 4, 0, 8, 1, "PgDn on the last row in view: four rows on"},
      {kVkPgDn, 1, 0, 4, 1, "PgDn elsewhere: to the last row in view"},
      {kVkPgDn, 10, 6, 11, 1, "PgDn past the end: the last item"},
      {kVkPgUp, 5, 5, 1, 1, "PgUp on the first row in view: four rows back"},
      {kVkPgUp, 3, 3, 0, 1, "PgUp on the first row in view near the top: at most item 0"},
      {kVkPgUp, 8, 5, 5, 1, "PgUp elsewhere: to the first row in view"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make({u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11"});
    // SetCurPos moves the cursor and the active item together. That is why GetCurIndex must still
    // give "from" after the key: the key moves the cursor alone.
    list->SetCurPos(FromUtf8(std::to_string(r.from)).c_str(), nullptr, 0, nullptr);
    // The offset is in pixels, so a first row of 6 is 6 * 16 = 96.
    host.scroll.vOff = r.first * RecordingDevCon::kLineHeight;
    EXPECT_EQ(Key(r.key, kKeyDown), r.taken);
    EXPECT_EQ(list->Cursor(), r.to);
    EXPECT_EQ(list->GetCurIndex(), r.from) << "without \"active\" nothing is chosen";
  }
}

TEST_F(ListKeys, WithActiveTheChoiceFollowsTheCursorEvenWhenItStays) {
  Make({u"one", u"two"}, {{u"active", u"Y"}, {u"OnChange", u"change()"}});
  EXPECT_EQ(list->GetCurIndex(), 0) << "\"active\" chooses the first item at once";
  EXPECT_EQ(Key(kVkUp, kKeyDown), 0) << "not consumed";
  // Only OnChange is set here, so one choice counts 1. The choice that Make ends with is not in
  // the counts: one script after Up, two link notices after Up and Down.
  EXPECT_EQ(Scripts(), 1) << "but chosen again";
  EXPECT_EQ(Key(kVkDown, kKeyDown), 1);
  EXPECT_EQ(list->GetCurIndex(), 1);
  EXPECT_EQ(host.Count(u"NotifyLinks"), 2);
  // The attribute changes in the host without another ApplyAtts, so the list must look it up when
  // the key arrives. A value kept from Make would let Up choose item 0.
  host.atts[u"active"] = u"No";
  Key(kVkUp, kKeyDown);
  EXPECT_EQ(list->GetCurIndex(), 1) << "\"N...\" is off";
}

TEST_F(ListKeys, AnUnfocusedListTakesOnlyItsHotKey) {
  Make({u"one", u"two"}, {{u"hk", u"l"}});
  list->SetFocusState(0, 0, 0);
  EXPECT_EQ(Key(kVkDown, kKeyDown), 0);
  EXPECT_EQ(Type(u"t"), 0);
  // The hot key is the one key that gets through without the focus. It brings the focus, after
  // which the same Down that was refused above is taken.
  TestKeyEvnt hot('L', kKeySysDown, 0, 0, 1);
  EXPECT_EQ(list->OnKey(&hot, 0, nullptr), 1);
  EXPECT_EQ(list->GetFocusState(), 1);
  EXPECT_EQ(host.Count(u"SetFocus"), 1);
  EXPECT_EQ(Key(kVkDown, kKeyDown), 1);
}

using ListMouse = ListTest;

TEST_F(ListMouse, AClickChoosesTheRowUnderItWithoutTellingTheLinks) {
  const struct {
    // A code rather than a coordinate: 0 stands for row 1, -1 for row 4 and -2 for the frame's
    // last pixel above row 0. It is turned into a position after Make.
    int y;
    int cursor;
    const char* note;
  } rows[] = {
      {0, 1, "on the second row"},
      {-1, 2, "below the last item but inside the rows of dim: the last item"},
      {-2, 1, "on the frame above the first row: the cursor stays, and is chosen"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make({u"one", u"two", u"three"}, kScripts);
    // Puts the cursor on item 1 with nothing active, so a click on the frame can show that it
    // chooses the cursor's item without moving it.
    Key(kVkDown, kKeyDown);
    // Row 4 is the fifth row, past the three items, so the click is cut to item 2. The control's
    // top is at 20, so 20 + margin is the first pixel of row 0.
    const int y = r.y == 0 ? RowY(1) : r.y == -1 ? RowY(4) : 20 + margin - 1;
    Click(y);
    EXPECT_EQ(list->Cursor(), r.cursor);
    EXPECT_EQ(list->GetCurIndex(), r.cursor);
    EXPECT_EQ(Scripts(), 2);
    // A click runs both scripts as Space and Enter do, but the link notice belongs to the keys.
    EXPECT_EQ(host.Count(u"NotifyLinks"), 0);
  }
}

TEST_F(ListMouse, AReadOnlyListOnlyTakesTheFocus) {
  Make({u"one", u"two"}, kScripts);
  // The focus is taken away first, so that the state checked below can only come from the click.
  list->SetFocusState(0, 0, 0);
  host.modifiable = 0;
  Click(RowY(1));
  EXPECT_EQ(list->GetFocusState(), 1);
  EXPECT_EQ(list->GetCurIndex(), -1);
  EXPECT_EQ(Scripts(), 0);
}

using ListItems = ListTest;

TEST_F(ListItems, SetCurPosTakesAnIndexOrTheFirstEqualCell) {
  const struct {
    const zchar *row, *col, *search;
    int cursor;
    const char* note;
  } rows[] = {
      {u"2", nullptr, nullptr, 2, "an index"},
      {u"-1", nullptr, nullptr, 0, "a negative index: item 0"},
      {u"9", nullptr, nullptr, 0, "past the end: item 0"},
      {nullptr, u"1", u"B", 1, "the first item whose second cell is B"},
      {nullptr, nullptr, u"three", 2, "the first cell"},
      {nullptr, nullptr, u"none", 1, "no match leaves it"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make({u"one", u"two", u"three"});
    // Starting at 1 tells the outcomes apart: a bad index goes to 0, while a search without a
    // match stays at 1.
    list->SetCurPos(u"1", nullptr, 0, nullptr);
    // Rows 1 and 2 get the same second cell, so the search has to stop at the first of them.
    list->GetItemTxt(1, u"B", 1);
    list->GetItemTxt(2, u"B", 1);
    list->SetCurPos(r.row, r.col, 0, r.search);
    EXPECT_EQ(list->Cursor(), r.cursor);
    EXPECT_EQ(list->GetCurIndex(), r.cursor);
  }
}

TEST_F(ListItems, SetValWithoutAnActiveItemLeavesTheItemsAsTheyAre) {
  Make({u"one", u"two"});
  // Nothing is active after Make, so both setters meet index -1 and must neither write nor add a
  // row. Once SetCurPos has made row 1 active, the same SetVal writes its first cell.
  list->SetVal(u"new");
  list->SetValEx(u"new", 1, 1);
  EXPECT_EQ(list->Items()->GetChildCount(nullptr), 2u) << "no row for index -1";
  EXPECT_EQ(U(list->GetVal(0, 0, 0)), u"");
  list->SetCurPos(u"1", nullptr, 0, nullptr);
  list->SetVal(u"new");
  EXPECT_EQ(Cell(1), u"new");
}

TEST_F(ListItems, RowsOutsideTheLimitAreRefused) {
  Make({u"one"});
  // A refused row gives null and creates nothing; SelItem with such a row also leaves the cursor
  // alone.
  EXPECT_EQ(list->GetItemTxt(1000001, u"x", 0), nullptr);
  EXPECT_EQ(list->GetItemTxt(-1, u"x", 0), nullptr);
  list->SelItem(1000001, 0, u"x", 1);
  EXPECT_EQ(list->Items()->GetChildCount(nullptr), 1u);
  EXPECT_EQ(list->Cursor(), 0);
  // An accepted row past the end fills the gap: with one item, asking for row 2 adds rows 1 and 2,
  // which makes 3, and row 2 becomes active.
  list->SelItem(2, 0, u"x", 1);
  EXPECT_EQ(list->Items()->GetChildCount(nullptr), 3u) << "rows up to it are made";
  EXPECT_EQ(list->GetCurIndex(), 2);
}

TEST_F(ListItems, ALinkedItemsChildrenBecomeItemsWithNumberedCells) {
  Make({u"old"});
  list->SetCurPos(u"0", nullptr, 0, nullptr);
  // The test owns this element and only lends it to the list. Each child becomes a row and its
  // attributes become cells in their order: name is cell 0, code is cell 1.
  XmlPtr item(LinkedXml().NvoElm());
  for (const auto& [name, code] : {std::pair{u"Ann", u"A"}, {u"Bob", u"B"}}) {
    EXml* c = item->AddChild(u"person", nullptr);
    c->SetAttVal(u"name", name);
    c->SetAttVal(u"code", code);
  }
  EXPECT_EQ(list->RecvLinkData(0, 0, 0, 0, 0, item.get(), u"code"), 1);
  EXPECT_EQ(host.Count(u"DelItems"), 1);
  EXPECT_EQ(Cell(0), u"Ann");
  EXPECT_EQ(Cell(1, 1), u"B");
  EXPECT_EQ(list->Cursor(), 0);
  // The active item is kept as an index, not as a text: 0 meant "old" before and means "Ann" now.
  EXPECT_EQ(list->GetCurIndex(), 0) << "the active item stays as it was";
}

using ListRecords = ListTest;

// A record of children with the given texts.
XmlPtr Rec(std::initializer_list<const zchar*> texts) {
  // The list reads these children by place, not by name, so an empty text holds a place that the
  // test does not use. An empty list gives an element without children.
  XmlPtr r(LinkedXml().NvoElm());
  for (const zchar* t : texts) r->AddChild(u"p", t);
  return r;
}

TEST_F(ListRecords, ReadTypeOneChoosesTheLastEqualItemOrRebuildsFromARowset) {
  Make({u"beta", u"alpha", u"beta"});
  // Child 1 carries the text to look for. Items 0 and 2 both hold it and 2 wins, whereas SetCurPos
  // stops at the first match.
  XmlPtr byText = Rec({u"", u"beta"});
  EXPECT_EQ(list->ReadValRec(0, 0, 0, 0, 0, byText.get(), 0, 0, 1, nullptr, 0, 0), 1);
  EXPECT_EQ(list->GetCurIndex(), 2) << "the last match wins";
  XmlPtr rows = Rec({u""});
  // Here child 1 has children of its own, and each of them becomes a row: "a" gives X0 and Y0, "b"
  // gives Z1 in cell 0. The two rows replace the three old items.
  EXml* set = rows->AddChild(u"set", nullptr);
  EXml* r0 = set->AddChild(u"a", nullptr);
  r0->SetAttVal(u"x", u"X0");
  r0->SetAttVal(u"y", u"Y0");
  set->AddChild(u"b", nullptr)->SetAttVal(u"z", u"Z1");
  list->ReadValRec(0, 0, 0, 0, 0, rows.get(), 0, 0, 5, nullptr, 0, 0);
  EXPECT_EQ(list->Items()->GetChildCount(nullptr), 2u);
  EXPECT_EQ(Cell(0, 1), u"Y0") << "attributes by place, their names do not count";
  EXPECT_EQ(Cell(1, 0), u"Z1");
}

TEST_F(ListRecords, ReadTypesThreeAndSevenWriteCellsAndNineClears) {
  Make({u"a", u"b"});
  // Child 0 is the new text, child 2 the row and child 3 the column; without child 3 the text goes
  // to column 0.
  XmlPtr three = Rec({u"X", u"", u"1"});
  list->ReadValRec(0, 0, 0, 0, 0, three.get(), 0, 0, 3, nullptr, 0, 0);
  EXPECT_EQ(Cell(1), u"X") << "three children: the first cell of row 1";
  XmlPtr four = Rec({u"Y", u"", u"0", u"2"});
  list->ReadValRec(0, 0, 0, 0, 0, four.get(), 0, 0, 7, nullptr, 0, 0);
  EXPECT_EQ(Cell(0, 2), u"Y");
  XmlPtr far = Rec({u"Z", u"", u"2000000", u"0"});
  list->ReadValRec(0, 0, 0, 0, 0, far.get(), 0, 0, 7, nullptr, 0, 0);
  EXPECT_EQ(list->Items()->GetChildCount(nullptr), 2u) << "a row past the limit makes nothing";
  // Types 8 and 9 come without a record: 8 returns 0, while 9 needs none to empty the list.
  EXPECT_EQ(list->ReadValRec(0, 0, 0, 0, 0, nullptr, 0, 0, 8, nullptr, 0, 0), 0);
  list->ReadValRec(0, 0, 0, 0, 0, nullptr, 0, 0, 9, nullptr, 0, 0);
  EXPECT_EQ(list->Items()->GetChildCount(nullptr), 0u);
}

TEST_F(ListRecords, WriteGivesTheCountOrOneCell) {
  Make({u"a", u"b", u"c"});
  list->GetItemTxt(2, u"C2", 2);
  list->SetCurPos(u"1", nullptr, 0, nullptr);
  const struct {
    int type;
    // Child 1 of the request is the row and child 2 the column. Without a row the active item
    // answers, and without a column cell 0 does.
    std::initializer_list<const zchar*> req;
    const zchar* want;
    const char* note;
  } rows[] = {
      {1, {}, u"3", "the number of items"},
      {2, {}, u"b", "the active item"},
      {2, {u"", u"-1"}, u"b", "row -1: the active item"},
      {2, {u"", u"-5"}, u"a", "below -1: row 0"},
      {2, {u"", u"2", u"2"}, u"C2", "row and column"},
      {2, {u"", u"7"}, u"", "no such row"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    XmlPtr out(LinkedXml().NvoElm());
    XmlPtr req = Rec(r.req);
    // The call returns 1 even for a row that does not exist; only the empty value tells.
    EXPECT_EQ(list->WriteValRec(out.get(), nullptr, 0, r.type, req.get()), 1);
    EXPECT_EQ(U(out->GetVal()), r.want);
  }
}

TEST_F(ListRecords, TheFormValueComesFromTheActiveRowAlone) {
  Make({u"one", u"two"}, {{u"id", u"pick"}});
  list->GetItemTxt(0, u"1", 1);
  list->GetItemTxt(1, u"2", 1);
  list->SetCurPos(u"0", nullptr, 0, nullptr);
  // Parts the cursor (1) from the active row (0), so the form value shows which of the two it was
  // taken from. The assertion below guards that premise.
  Key(kVkDown, kKeyDown);
  ASSERT_NE(list->Cursor(), list->GetCurIndex());
  XmlPtr form(LinkedXml().NvoElm());
  list->AddFormVal(form.get(), 0, 0);
  // The child is named after the control's id; its value is the active row's first cell, and its
  // own children are that row's cells in order.
  EXml* v = form->GetChild(u"pick", 0, 0, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(U(v->GetVal()), u"one");
  ASSERT_EQ(v->GetChildCount(nullptr), 2u);
  EXPECT_EQ(U(v->GetChildAt(1)->GetVal()), u"1") << "the active row's cells, not the cursor's";
  XmlPtr none(LinkedXml().NvoElm());
  list->ReadValRec(0, 0, 0, 0, 0, nullptr, 0, 0, 9, nullptr, 0, 0);
  list->AddFormVal(none.get(), 0, 0);
  EXPECT_EQ(none->GetChildCount(nullptr), 0u) << "no value, no child";
}

}  // namespace
