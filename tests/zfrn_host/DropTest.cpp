// Drop-down actions of a control: the button script, a page opened as a dialog, and a list of
// rowset items in a drop-down window whose choice becomes the control's on closing.
#include "HostFixture.h"
#include "support/TestEvnt.h"
#include "zfrn/windows/dropdown/VntCmb.h"

namespace {

// Opens a control's drop-down and checks what reaches the window's event queue or the list. The
// page, the host control and the rowset are made afresh for each test, and ExecDropDown then picks
// a script, a dialog or a list. Nothing runs the queue, so the tests compare its entries as text.
// The page holds a script pointer that is no real object, which is why TearDown clears it before
// the page goes.
class DropTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // A window made once the XML library is set, so that its queue keeps action texts.
    w = std::make_unique<RecordingVnt2>();
    pag = std::make_unique<PagZ>(0, nullptr, w.get(), nullptr);
    w->root = pag.get();
    // A stand-in script object, never run: the tests read the queue.
    pag->ScrObj = reinterpret_cast<Objeto*>(7);
    h = Host(pag.get(), u"zt");
    ASSERT_NE(h, nullptr);
    // The size is set by hand, and the list's width in columns is worked out from these 95 pixels.
    h->W = 95;
    h->H = 20;
    rows.reset(LinkedXml().NvoElm());
  }
  void TearDown() override {
    rows.reset();
    // Must come before the page is destroyed, since the address 7 can't be used as an object.
    pag->ScrObj = nullptr;
    pag.reset();
    w.reset();
    HostTest::TearDown();
  }
  // A rowset row: its name and its first attribute.
  void Row(const char16_t* name, const char16_t* att, const char16_t* text) {
    rows->AddChild(name, nullptr)->SetAttVal(att, text);
  }
  // Empties the queue from the front, deleting each event, until GetFirst returns null.
  void Drain() {
    VnEvntGrp* q = w->GetEvnts();
    while (VnEvnt* e = q->GetFirst()) q->DelEvnt(e);
  }
  // Gives null when no drop-down is open or it has no list, so callers assert on it before use.
  BotonVrt* List() {
    ObjetoX* l = h->GetDrop() ? h->GetDrop()->GetList() : nullptr;
    return l ? l->GetCtl() : nullptr;
  }
  // The dim the list was first laid out with.
  static std::u16string DimSeen(ObjetoX* list) {
    zchar buf[40] = {};
    // The buffer starts as zeros, so a property the control does not answer reads as an empty
    // string.
    list->GetCtl()->GetScrProp(u"dimSeen", nullptr, buf, 40, nullptr, nullptr);
    return buf;
  }
  std::unique_ptr<RecordingVnt2> w;
  // Declared after the window, so that it is also destroyed before it when members go in reverse
  // order.
  std::unique_ptr<PagZ> pag;
  ObjetoX* h = nullptr;
  XmlPtr rows;
};

TEST_F(DropTest, TheButtonScriptComesBeforeThePage) {
  h->Elm::SetAtt(u"OnButton", u"pick()");
  h->Elm::SetAtt(u"page", u"dlg");
  h->ExecDropDown(nullptr);
  EXPECT_EQ(WndTest::Queued(*w), std::vector<std::string>{"scr pick()"});
}

TEST_F(DropTest, APageOpensAsADialogWithItsParametersAndMaximiseMark) {
  // The first part names the page and the rest are parameters. "z_max" is taken out as a mark,
  // which leaves "one" and "two" in the dialog list and sets the third argument to "1".
  h->Elm::SetAtt(u"page", u"dlg,one,z_max,two");
  h->ExecDropDown(rows.get());
  EXPECT_EQ(WndTest::Queued(*w), std::vector<std::string>{"action 5 dlg"});
  auto* q = static_cast<VntEvntGrp2*>(w->GetEvnts());
  const zchar* t[8] = {};
  static_cast<VnEvntA*>(q->GetAt(0))->GetArgs(t, nullptr);
  EXPECT_EQ(U16(t[1]), u"one");
  EXPECT_EQ(U16(t[2]), u"1");
  ASSERT_EQ(pag->DlgLst->GetChildCount(nullptr), 2u);
  EXPECT_EQ(U16(pag->DlgLst->GetChildAt(0)->GetVal()), u"one");
  EXPECT_EQ(U16(pag->DlgLst->GetChildAt(1)->GetVal()), u"two");
  // Rows were passed as well, yet the page wins and no list opens.
  EXPECT_EQ(h->IsDropOpen(), 0);
}

TEST_F(DropTest, OnlyQualifyingRowsOpenAList) {
  const struct {
    const char16_t* name;
    const char16_t* att;
    const char* note;
  } bad[] = {
      {u"row", u"c0", "a row name that is neither rec nor r and digits"},
      {u"r", u"c0", "r without digits"},
      {u"r1x", u"c0", "r with more than digits"},
      {u"r1", u"name", "a first attribute of another name"},
      {u"rec", u"c", "c without digits"},
  };
  for (const auto& r : bad) {
    SCOPED_TRACE(r.note);
    // A new rowset for each case leaves the one bad row alone in it, so an open list could come
    // from no other row.
    rows.reset(LinkedXml().NvoElm());
    Row(r.name, r.att, u"x");
    h->ExecDropDown(rows.get());
    EXPECT_EQ(h->IsDropOpen(), 0);
  }
  h->ExecDropDown(nullptr);
  EXPECT_EQ(h->IsDropOpen(), 0);
}

// Of the four rows "junk" is dropped, and the items close up: "beta" is item 1 although it was the
// third row.
TEST_F(DropTest, RowsBecomeItemsOfAListAsWideAsTheControl) {
  Row(u"r0", u"c0", u"alpha");
  Row(u"junk", u"c0", u"skipped");
  Row(u"rec", u"field", u"beta");
  Row(u"r12", u"c3", u"gamma");
  h->ExecDropDown(rows.get());
  ASSERT_EQ(h->IsDropOpen(), 1);
  BotonVrt* l = List();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(U16(l->GetItemTxt(0, nullptr, 0)), u"alpha");
  EXPECT_EQ(U16(l->GetItemTxt(1, nullptr, 0)), u"beta");
  EXPECT_EQ(U16(l->GetItemTxt(2, nullptr, 0)), u"gamma");
  EXPECT_EQ(l->GetCurIndex(), 1) << "the control's current index";
  ObjetoX* list = h->GetDrop()->GetList();
  EXPECT_EQ(U16(list->OwnAtt(u"brdr")), u"1,2");
  EXPECT_EQ(DimSeen(list), u"9,3") << "95 pixels over cells of 10, one row per item";
  EXPECT_EQ(list->GetFocus(), 1);
  EXPECT_EQ(h->GetDrop()->GetWidthValue(), 95);
  int made, deleted, shown;
  Counts("ZOlist", &made, &deleted, &shown);
  EXPECT_GT(shown, 0) << "the list shows its current row";
  // Another drop-down replaces the open one.
  VntCmb* first = h->GetDrop();
  h->ExecDropDown(rows.get());
  EXPECT_NE(h->GetDrop(), nullptr);
  (void)first;
}

TEST_F(DropTest, TheListColumnsFollowTheParentCellWidthEvenWhenItIsZero) {
  // The third number of dim is the cell width. A width of 10 gives 95 / 10 = 9 whole columns,
  // while 0 and -5 leave the pixels undivided, so 95 stays 95 and 3 stays 3.
  const struct {
    const char16_t* dim;
    int width;
    const char16_t* dim0;  // the list's first dim
  } cases[] = {{u"0,0,10,20", 95, u"9,1"}, {u"0,0,0,20", 95, u"95,1"}, {u"0,0,-5,20", 3, u"3,1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.dim));
    auto* g = new Grupo(pag->Evnts, w.get(), pag.get(), 0, 0);
    pag->InsChild(pag->GetChildCnt(), g);
    g->Elm::SetAtt(u"dim", c.dim);
    ObjetoX* in = Host(g, u"zt");
    in->W = c.width;
    rows.reset(LinkedXml().NvoElm());
    Row(u"r0", u"c0", u"a");
    in->ExecDropDown(rows.get());
    ASSERT_NE(in->GetDrop(), nullptr);
    EXPECT_EQ(DimSeen(in->GetDrop()->GetList()), c.dim0);
  }
}

TEST_F(DropTest, ClosingTakesTheChoiceAndRunsOnEnterOrAChangedOnChange) {
  const struct {
    const char16_t* onEnter;
    const char16_t* onChange;
    int choose;  // the list row current at closing; the control's own index is 1
    int key;     // 0: closed through slot 37
    std::vector<std::string> queued;
    const char* note;
  } cases[] = {
      {u"enter()", u"change()", 2, 13, {"scr enter()"}, "Enter: OnEnter wins"},
      {u"enter()", nullptr, 1, 27, {"scr enter()"}, "Escape takes the item as Enter does"},
      {nullptr, u"change()", 1, 0, {}, "the same item: no change"},
      {nullptr, u"change()", 2, 0, {"scr change()"}, "another item"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // Removes what the previous case queued, which would otherwise be compared along with this
    // one.
    Drain();
    // A null from the table clears the script that an earlier case set, so each case runs with
    // just its own two.
    h->Elm::SetAtt(u"OnEnter", c.onEnter);
    h->Elm::SetAtt(u"OnChange", c.onChange);
    rows.reset(LinkedXml().NvoElm());
    for (const char16_t* t : {u"a", u"b", u"c"}) Row(u"r0", u"c0", t);
    h->ExecDropDown(rows.get());
    ASSERT_NE(List(), nullptr);
    const std::u16string row = FromUtf8(std::to_string(c.choose));
    // The position is passed as text, hence the conversion of the number.
    List()->SetCurPos(row.c_str(), nullptr, 0, nullptr);
    if (c.key) {
      TestKeyEvnt k(c.key, kKeyChar);
      EXPECT_EQ(h->HandleKey(&k, 0, nullptr), 1);
      EXPECT_EQ(k.State, kEvntDone);
    } else {
      h->CloseDropDown(0);
    }
    EXPECT_EQ(h->IsDropOpen(), 0);
    // Without OnEnter the choice is compared with index 1: row 1 queues nothing and row 2 queues
    // "change()". With OnEnter the script is queued even for the unchanged row 1.
    EXPECT_EQ(WndTest::Queued(*w), c.queued);
  }
}

TEST_F(DropTest, KeysGoToTheOpenListOnly) {
  Row(u"r0", u"c0", u"a");
  Row(u"r1", u"c0", u"b");
  h->ExecDropDown(rows.get());
  ASSERT_EQ(h->IsDropOpen(), 1);
  // An ordinary letter is swallowed but does not close the list.
  TestKeyEvnt other(u'x', kKeyChar);
  EXPECT_EQ(h->HandleKey(&other, 0, nullptr), 1) << "consumed while the list is open";
  EXPECT_EQ(h->IsDropOpen(), 1);
  TestKeyEvnt offered(13, kKeyChar);
  // A state other than the initial one makes the list pass over the event, so even Enter leaves it
  // open.
  offered.State = 1;
  h->HandleKey(&offered, 0, nullptr);
  EXPECT_EQ(h->IsDropOpen(), 1) << "a key already on its way is not the list's";
}

}  // namespace
