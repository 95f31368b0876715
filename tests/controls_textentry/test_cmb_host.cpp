// The edit and combo box on pages: a link chain through the real plug-in hosts, and the
// host's drop-down list (the tests' list library) opened with Shift+Down.
#include "EntryHostFixture.h"

#include <tuple>
#include <utility>

#include "HostCtx.h"
#include "controls/common/CtlLib.h"
#include "controls/textentry/ObjCmbBx.h"
#include "controls/textentry/ObjInp.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingObjBs.h"
#include "support/CtlPlugin.h"
#include "support/TestPlugins.h"
#include "zfrn/windows/dropdown/VntCmb.h"

namespace {

using CmbHostTest = EntryHostTest;

// Each item of "kind" holds the items of "name", which carry a code.
const char16_t kChain[] =
    u"<cmb id=\"kind\"><rec txt=\"Fruit\"><rec txt=\"Apple\" c1=\"A1\"/><rec txt=\"Pear\" c1=\"P1\"/></rec>"
    u"<rec txt=\"Veg\"><rec txt=\"Leek\" c1=\"L1\"/></rec></cmb>"
    u"<cmb id=\"name\" link=\"kind\"/><inp id=\"code\" link=\"name,c1\"/>";

// Selecting a row in "kind" has to pass through both links before any value is read: the row's
// child records become the items of "name", "name" takes its first item, and that item's c1 column
// goes into "code".
TEST_F(CmbHostTest, ALinkChainRenewsTheItemsAndTheValuesInOrder) {
  PagZ* pag = Page(kChain);
  ObjetoX* kind = Elm(pag, u"kind");
  ObjetoX* name = Elm(pag, u"name");
  ObjetoX* code = Elm(pag, u"code");
  ASSERT_TRUE(kind && name && code) << "ZOcmb.so and ZOinp.so beside the test program";
  // Row 1 is Veg, which has one child, so "name" must hold Leek alone and a read of index 1 must
  // give null. A leftover Pear there would mean that the new items were laid over the old ones.
  kind->GetCtl()->SetCurPos(u"1", nullptr, 0, nullptr);
  EXPECT_EQ(U16(kind->GetCtl()->GetVal(0, 0, 0)), u"Veg");
  EXPECT_EQ(U16(name->GetCtl()->GetItemTxt(0, nullptr, 0)), u"Leek") << "the second box's items";
  EXPECT_EQ(name->GetCtl()->GetItemTxt(1, nullptr, 0), nullptr);
  EXPECT_EQ(U16(name->GetCtl()->GetVal(0, 0, 0)), u"Leek");
  EXPECT_EQ(U16(code->GetCtl()->GetVal(0, 0, 0)), u"L1") << "the field takes the column of the link";
  // Going back to the longer row shows that the list grows again: Pear is back at index 1, while
  // "code" takes A1 from Apple, the item at index 0.
  kind->GetCtl()->SetCurPos(u"0", nullptr, 0, nullptr);
  EXPECT_EQ(U16(name->GetCtl()->GetItemTxt(1, nullptr, 0)), u"Pear");
  EXPECT_EQ(U16(code->GetCtl()->GetVal(0, 0, 0)), u"A1");
}

// The recording host's link chain: each control renewed once, each redrawn once.
TEST(CmbLinks, AChainThroughTheRecordingHostsRedrawsEachControlOnce) {
  RecordingMnjWin win;
  HostCtx ctx{};
  ctx.Xml = &LinkedXml();
  CtlSetGlobals(&win, &ctx);
  RecordingObjBs ha, hb, hc;
  TxtEdtDouble ea, eb, ec;
  // The hosts get their tree and their editor double before the controls below are built on them,
  // because each constructor is handed its host.
  for (auto [h, e] : {std::pair{&ha, &ea}, {&hb, &eb}, {&hc, &ec}}) {
    h->xml = &LinkedXml();
    h->txtEdt = e;
  }
  ObjCmbBx a(&ha, 0), b(&hb, 0);
  ObjInp c(&hc);
  ha.control = &a;
  hb.control = &b;
  hc.control = &c;
  // These two links mirror the page's chain: an empty column hands over the item with its rows, as
  // link="kind" does, and c1 picks one column, as link="name,c1" does.
  ha.linked = {{&hb, u""}};
  hb.linked = {{&hc, u"c1"}};
  XmlPtr rows(LinkedXml().NvoElm());
  for (const auto& [kindTxt, nameTxt, codeTxt] :
       {std::tuple{u"Fruit", u"Apple", u"A1"}, {u"Veg", u"Leek", u"L1"}}) {
    // The row is named after the number of children so far, so the loop makes r0 (Fruit, holding
    // Apple with A1) and then r1 (Veg, holding Leek with L1).
    std::u16string rowName(1, u'r');
    rowName += FromUtf8(std::to_string(rows->GetChildCount(nullptr)));
    EXml* r = rows->AddChild(rowName.c_str(), nullptr);
    r->SetAttVal(u"c0", kindTxt);
    EXml* item = r->AddChild(u"r0", nullptr);
    item->SetAttVal(u"c0", nameTxt);
    item->SetAttVal(u"c1", codeTxt);
  }
  a.SetItems(rows.get());
  // Filling the first box may already record calls in the hosts, so the lists are emptied here and
  // the counts below belong to the one SetCurPos that follows.
  for (RecordingObjBs* h : {&ha, &hb, &hc}) h->calls.clear();
  a.SetCurPos(u"1", nullptr, 0, nullptr);
  EXPECT_EQ(U16(b.GetVal(0, 0, 0)), u"Leek");
  EXPECT_EQ(U16(c.GetVal(0, 0, 0)), u"L1");
  for (RecordingObjBs* h : {&ha, &hb, &hc}) EXPECT_EQ(h->Count(u"Redraw"), 1);
  EXPECT_EQ(hb.Count(u"DelItems"), 1) << "the second box's own items go";
}

// The drop-down list from the tests' list library (with the combo box in the test plug-in
// folder) and from the real one beside the test program.
enum class ListLib { kStub, kReal };

// Runs each test on a page with one combo box of three items, with item1 current and the focus on
// the box. The parameter chooses the folder from which the list library is loaded. The page is
// built on the window double, so the window has to outlive it.
class CmbDropTest : public EntryHostTest, public ::testing::WithParamInterface<ListLib> {
protected:
  void SetUp() override {
    EntryHostTest::SetUp();
    if (GetParam() == ListLib::kStub) {
      UseTestPlugins(api);
    } else {
      // The folder is set in this fixture's table and also in the current table double, if there
      // is one, so that both name the same place.
      api.libDir = TestProgramDir();
      if (ApiTblDouble* current = ApiTblDouble::Current()) current->libDir = TestProgramDir();
    }
    w = std::make_unique<RecordingVnt2>();
    pag = std::make_unique<PagZ>(0, nullptr, w.get(), nullptr);
    w->root = pag.get();
    // The value 7 is only a non-null mark with no object behind it, so nothing may dereference it.
    // TearDown sets it back to null before the page is destroyed.
    pag->ScrObj = reinterpret_cast<Objeto*>(7);
    h = static_cast<ObjetoX*>(pag->NvoCtl(-1, u"cmb", u"ZOcmb"));
    ASSERT_NE(h, nullptr);
    h->W = 95;
    h->H = 20;
    for (int i = 0; i < 3; ++i) {
      const std::u16string t = u"item" + FromUtf8(std::to_string(i));
      // With a text as its second argument GetItemTxt writes the item. The tests read an item by
      // passing null there.
      h->GetCtl()->GetItemTxt(i, t.c_str(), 0);
    }
    h->GetCtl()->SetCurPos(u"1", nullptr, 0, nullptr);
    h->SetFocus(1, 0, 0);
  }
  void TearDown() override {
    // The order matters: first the false script object goes, then the page, then the window that
    // the page points to, and the base fixture comes last.
    pag->ScrObj = nullptr;
    pag.reset();
    w.reset();
    EntryHostTest::TearDown();
  }
  // Sends one hand-made key event to the element and returns 1 if the event came back as done,
  // else 0.
  int Key(int code, int kind, int shift = 0) {
    VnEvntK2 key(code, kind, shift, 0, 0);
    Base* out = nullptr;
    h->HandleKey(&key, 0, &out);
    return key.State == kEvntDone;
  }
  // Gives null while no drop-down exists or while it has no list, so a test has to check the
  // result before using it.
  BotonVrt* List() {
    ObjetoX* l = h->GetDrop() ? h->GetDrop()->GetList() : nullptr;
    return l ? l->GetCtl() : nullptr;
  }
  std::unique_ptr<RecordingVnt2> w;
  std::unique_ptr<PagZ> pag;
  ObjetoX* h = nullptr;
};

enum : int { kVkDown = 40, kEnter = 13, kEsc = 27 };

TEST_P(CmbDropTest, ShiftDownListsTheItemsAndEnterTakesTheNextOne) {
  // The qualified call runs Elm's own SetAtt, without virtual dispatch to an override in a derived
  // class.
  h->Elm::SetAtt(u"OnChange", u"change()");
  EXPECT_EQ(Key(kVkDown, kKeyDown, 1), 1);
  ASSERT_EQ(h->IsDropOpen(), 1);
  BotonVrt* l = List();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(U16(l->GetItemTxt(2, nullptr, 0)), u"item2");
  EXPECT_EQ(l->GetCurIndex(), 1) << "the combo's current item is chosen";
  // One Down moves the list from index 1 to 2, and Enter, sent as a character, closes it and hands
  // item2 to the combo box.
  Key(kVkDown, kKeyDown);
  Key(kEnter, kKeyChar);
  EXPECT_EQ(h->IsDropOpen(), 0);
  EXPECT_EQ(h->GetCtl()->GetCurIndex(), 2);
  EXPECT_EQ(U16(h->GetCtl()->GetVal(0, 0, 0)), u"item2");
  EXPECT_EQ(WndTest::Queued(*w), Queue{"scr change()"}) << "queued once";
}

TEST_P(CmbDropTest, AButtonScriptOrAPageComesInsteadOfTheList) {
  h->Elm::SetAtt(u"OnButton", u"pick()");
  Key(kVkDown, kKeyDown, 1);
  EXPECT_EQ(h->IsDropOpen(), 0);
  EXPECT_EQ(WndTest::Queued(*w), Queue{"scr pick()"});
  h->Elm::SetAtt(u"OnButton", nullptr);
  h->Elm::SetAtt(u"page", u"dlg");
  // Empties the queue so that the next comparison sees only what the page attribute causes. The
  // first event is fetched anew after each deletion, so no pointer to a deleted event is used.
  VnEvntGrp* q = w->GetEvnts();
  while (VnEvnt* e = q->GetFirst()) q->DelEvnt(e);
  Key(kVkDown, kKeyDown, 1);
  EXPECT_EQ(h->IsDropOpen(), 0);
  EXPECT_EQ(WndTest::Queued(*w), Queue{"action 5 dlg"});
}

// The real list box moves only its cursor on Down: Escape closes the list on the active
// item, which is still the combo's.
TEST_P(CmbDropTest, DownThenEscapeKeepsTheOldItem) {
  if (GetParam() == ListLib::kStub) GTEST_SKIP() << "the tests' list has no cursor of its own";
  h->Elm::SetAtt(u"OnChange", u"change()");
  Key(kVkDown, kKeyDown, 1);
  ASSERT_EQ(h->IsDropOpen(), 1);
  Key(kVkDown, kKeyDown);
  Key(kEsc, kKeyChar);
  EXPECT_EQ(h->IsDropOpen(), 0);
  EXPECT_EQ(h->GetCtl()->GetCurIndex(), 1);
  EXPECT_EQ(U16(h->GetCtl()->GetVal(0, 0, 0)), u"item1");
  EXPECT_TRUE(WndTest::Queued(*w).empty()) << "nothing changed";
}

INSTANTIATE_TEST_SUITE_P(Lists, CmbDropTest, ::testing::Values(ListLib::kStub, ListLib::kReal),
                         [](const auto& info) {
                           // The text becomes the suffix of the test's name, where GoogleTest
                           // accepts only letters, digits and underscores.
                           return std::string(info.param == ListLib::kStub ? "TestList" : "ZOlist");
                         });

}  // namespace
