// The book element: its parts from the page, the three layouts, the splitter drag, the
// index and page part taking the input by Tab and Escape, pages chosen in the index opening
// in the page part, and the page-holder operations answered by the page part's page.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEvnt.h"
#include "xml/EXml.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/elements/tree/arbol2.h"
#include "zfrn/pages/book/ZBook.h"
#include "zfrn/pages/holder/PagP2.h"
#include "zfrn/pages/root/GrpP.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn_book/PagTit.h"
#include "zfrn_load/PagFixture.h"

namespace {

// The group a book sits in: it keeps the part that holds the window's input.
class BookHost : public Grupo {
public:
  explicit BookHost(Vnt2* wnd) : Grupo(nullptr, wnd, nullptr, 10, 20) {
    SetStr(kSlotName, u"grp");
  }
  // A null child never matches, even while nothing holds the input, so a book asking about a part
  // it doesn't have gets 0.
  int IsFocusChild(Base* child, int, int) override { return child && child == focus; }
  // Switching off clears the holder whichever child is named; only switching on looks at the
  // pointer.
  void SetFocusChild(Base* child, int on, Base*) override { focus = on ? child : nullptr; }
  // Null drops the input unconditionally, while a named child drops it only if it is the holder,
  // so a part that lost the input earlier can't take it from the present one.
  void KillFocusChild(Base* child, int, Base*) override {
    if (!child || child == focus) focus = nullptr;
  }
  Base* focus = nullptr;  // not owned
};

// "Quotes" lies inside the folder "Sales" and "Stock" beside it. While "Sales" is closed the index
// shows two rows, which the key test below counts on.
constexpr char16_t kTree[] =
    u"<tree><f txt='Sales'><p txt='Quotes' pag='_b'/></f><p txt='Stock' pag='_c'/></tree>";

// Every test works on a book inside a BookHost that is the window's root. Make builds and lays out
// the book but doesn't start it: a test calls ExecStart itself when it needs rpage opened, and can
// so check the state before.
class BookTest : public PagLoadTest {
protected:
  void SetUp() override {
    PagLoadTest::SetUp();
    Page();
    for (const char* n : {"a", "b", "c"}) PutTitled(n);
    EXml* roles = wnd->GetMainXml();
    // The role list is emptied first, so the one added next is the only role in force. The example
    // page's test swaps it for another in the same way.
    roles->DelChildren();
    roles->AddChild(u"rol", u"%%%Superintendnt%%%");
    host = std::make_unique<BookHost>(wnd.get());
    wnd->root = host.get();
  }
  void TearDown() override {
    // The host and the book in it were built on the base fixture's window, so they go before the
    // base tears down.
    host.reset();
    PagLoadTest::TearDown();
  }
  // A book loaded from its page text, laid out 800 x 400, its host holding the input.
  ZBook* Make(const std::u16string& atts = u"", const std::u16string& parts = kTree +
                                                                            std::u16string(u"<vLine/><page/>")) {
    // Each call replaces the book of the call before, so a test that calls Make twice must not use
    // the first pointer again.
    host->DelChildren();
    XmlDct doc;
    EXPECT_EQ(doc.Parse((u"<Book" + atts + u">" + parts + u"</Book>").c_str(), 1), 1);
    auto* b = NvoZBook(nullptr, wnd.get(), host.get());
    host->InsChild(0, b);
    b->LoadXml(doc.GetChild(0), 0);
    host->focus = b;
    // The size is set by hand, as no parent lays the book out. With the split at 275 and a
    // splitter 3 wide, the page part gets 800 - 278 = 522. This layout runs before ExecStart, so a
    // test that needs the split view with a page lays out again.
    b->W = 800;
    b->H = 400;
    b->Layout(nullptr);
    return b;
  }
  // A key through the book as the window hands it on.
  int Key(ZBook* b, int code, int kind, int ctrl = 0) {
    VnEvntK2 k(code, kind, 0, ctrl, 0);
    return b->HandleKey(&k, 0, nullptr);
  }
  static int StepWnd(Vnt2& w) {
    int r = -1;
    w.OnUser(&r, 0, 0);
    return r;
  }
  // Steps the window until the page part shows the title (or ten seconds pass).
  bool PartShows(ZBook* b, const char16_t* tit) {
    // Pages chosen in the index arrive in the background and only come in as the window is
    // stepped, so the wait has to drive the window itself. The steady clock keeps the limit
    // independent of changes to the system time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (TitOf(b->PartPag()) != tit && std::chrono::steady_clock::now() < until) {
      StepWnd(*wnd);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The title is compared once more, so a page that came in with the last step before the
    // deadline still counts.
    return TitOf(b->PartPag()) == tit;
  }
  // Gives x and width of the index, the splitter and the page part, in that order, as six numbers.
  // A missing part gives -1 twice, which differs from a hidden part with width 0.
  static std::vector<int> Boxes(ZBook* b) {
    std::vector<int> v;
    for (Base* e : {b->Idx, static_cast<Base*>(b->Split), static_cast<Base*>(b->Part)}) {
      v.push_back(e ? e->X : -1);
      v.push_back(e ? e->W : -1);
    }
    return v;
  }

  std::unique_ptr<BookHost> host;
};

// ==== Building ================================================================================

TEST_F(BookTest, TheFactoryMakesABookForItsThreeTagsOnly) {
  // The last row shows that the tags are matched by exact spelling: "Book" and "book" are both
  // known, yet "BOOK" is not, so case isn't simply ignored.
  struct {
    const char16_t* tag;
    bool book;
  } rows[] = {{u"Book", true}, {u"book", true}, {u"ZBook", true}, {u"BOOK", false}};
  for (const auto& r : rows) {
    const std::u16string tag = r.tag;
    SCOPED_TRACE(std::string(tag.begin(), tag.end()));
    // The text must load with result 1 for the unknown tag too: a tag that makes no book doesn't
    // fail the page.
    ASSERT_EQ(pag->SetPagTxt(Pag(u"<grp dim=\"-1,-1,10,20\"><" + tag + u" dim=\"-1,-1,10,20\">" +
                                 kTree + u"<vLine/><page/></" + tag + u"></grp>")
                                 .c_str(),
                             0, 0),
              1);
    // The cast gives null both when no element has the tag and when the element is of another
    // kind, so the refused row passes either way.
    auto* b = dynamic_cast<ZBook*>(Base::FindElmByTag(pag.get(), r.tag));
    EXPECT_EQ(b != nullptr, r.book);
    if (!b) continue;
    EXPECT_EQ(b->GetElmType(), kKindBook);
    EXPECT_EQ(std::u16string(b->GetName()), tag) << "the page's tag replaces \"vSplit\"";
    // These are the values before any layout or start: the split at 275, no drag under way (-1
    // twice), one column, both parts shown and the index active.
    EXPECT_EQ(std::vector<int>({b->SplitPos, b->DragX, b->DragW, b->Cols, b->Single, b->PagActive}),
              std::vector<int>({275, -1, -1, 1, 0, 0}));
    ASSERT_NE(dynamic_cast<TreeV2*>(b->Idx), nullptr);
    ASSERT_NE(b->Split, nullptr);
    EXPECT_EQ(std::u16string(b->Split->GetName()), u"vLine");
    ASSERT_NE(b->PartPag(), nullptr);
    EXPECT_EQ(b->PartPag()->RightPag, 1) << "the page part is a right-hand page";
    EXPECT_EQ(b->GetChildCnt(), 3u);
  }
  // This book has no parent to delete it, so the test owns it. It was never loaded from a tag and
  // thus still has its first name.
  std::unique_ptr<ZBook> fresh(NvoZBook(nullptr, wnd.get(), nullptr));
  EXPECT_EQ(std::u16string(fresh->GetName()), u"vSplit") << "the factory's own name";
}

TEST_F(BookTest, TheFramePagesRootTakesALoadedBookAsItsPageHolder) {
  GrpP root(wnd.get());
  root.InsChild(0, new GrpStts(nullptr, wnd.get(), &root));
  auto* grp = new Grupo(nullptr, wnd.get(), &root, 0, 0);
  grp->SetStr(kSlotName, u"grp");
  root.InsChild(1, grp);
  XmlDct doc;
  ASSERT_EQ(doc.Parse(u"<Book><tree/><vLine/><page/></Book>", 1), 1);
  auto* b = NvoZBook(nullptr, wnd.get(), grp);
  grp->InsChild(0, b);
  b->LoadXml(doc.GetChild(0), 0);
  root.ApplyAtts();
  EXPECT_EQ(root.GetPagHolder(), b) << "the book, not its page part";
  // The local root dies with the test, so the window is left with the fixture's host as its root.
  wnd->root = host.get();
}

// The frame page is no page: the page window loads its group into the root and nothing runs
// the start-up actions a page load runs. The root's start-page request is what starts the
// book, or its index would stand alone.
TEST_F(BookTest, AFramePagesBookShowsItsStartPageInThePagePart) {
  // The start page may name two pages parted by "%". In the last row "_a%_c" gives the book "_c",
  // and this beats rpage; a single name such as "_b" only serves when the book has no rpage.
  struct {
    const char16_t* atts;
    const char16_t* start;
    const char16_t* want;
    const char* note;
  } rows[] = {
      {u" rpage='_a'", u"_b", u"a", "rpage opens; the configured start page gives way"},
      {u"", u"_b", u"b", "without rpage the configured start page opens"},
      {u" rpage='_a'", u"_a%_c", u"c", "the right page of two opens over rpage"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    GrpP root(wnd.get());
    // The start page must be set before LoadXml, because the request that opens it is made during
    // the load.
    root.StartPag = r.start;
    XmlDct doc;
    ASSERT_EQ(doc.Parse((u"<grp><Book" + std::u16string(r.atts) + u">" + kTree +
                         u"<vLine/><page/></Book><statusBar><sttMnsj/></statusBar></grp>")
                            .c_str(),
                        1),
              1);
    root.LoadXml(doc.GetChild(0), 0);
    auto* b = dynamic_cast<ZBook*>(root.GetPagHolder());
    ASSERT_NE(b, nullptr);
    // The title is read without stepping the window: the start page is already open when LoadXml
    // returns.
    EXPECT_EQ(TitOf(b->PartPag()), r.want);
    b->W = 800;
    b->H = 400;
    b->Layout(nullptr);
    EXPECT_EQ(Boxes(b), std::vector<int>({0, 275, 275, 3, 278, 522})) << "the split view";
    EXPECT_EQ(b->PagActive, 0) << "the index takes the input first";
    EXPECT_EQ(b->Idx->GetFocus(), 1);
    wnd->SetFocusMark(1);
    EXPECT_EQ(root.Part, kPartPag) << "the book holds the window's input";
    EXPECT_EQ(static_cast<TreeV2*>(b->Idx)->IsActive(), 1) << "keys walk the index at once";
    wnd->SetFocusMark(0);
  }
  wnd->root = host.get();
}

// ==== Layout and the splitter =================================================================

TEST_F(BookTest, LayoutShowsBothPartsOrOneAtFullWidth) {
  // Hidden parts keep a box of width 0 at the edge where the visible part ends or begins. In the
  // last row the page part would get 200 - 278 = -78 and is held at 0, while the index and the
  // splitter keep their full widths.
  struct {
    int single, pagActive, content, w;
    std::vector<int> boxes;  // x and width of the index, the splitter and the page part
    const char* note;
  } rows[] = {
      {0, 0, 1, 800, {0, 275, 275, 3, 278, 522}, "split view"},
      {0, 1, 1, 800, {0, 275, 275, 3, 278, 522}, "split view, page part active"},
      {0, 0, 0, 800, {0, 800, 800, 0, 800, 0}, "an empty page part hides itself"},
      {1, 1, 1, 800, {0, 0, 0, 0, 0, 800}, "single part: the page part"},
      {1, 0, 1, 800, {0, 800, 800, 0, 800, 0}, "single part: the index"},
      {1, 1, 0, 800, {0, 800, 800, 0, 800, 0}, "single part, empty page: the index"},
      {0, 0, 1, 200, {0, 275, 275, 3, 278, 0}, "narrower than the split: no negative width"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    ZBook* b = Make(r.content ? u" rpage=\"_a\"" : u"");
    b->ExecStart();
    // Checks the row's premise first: without rpage, ExecStart leaves the page part empty, and the
    // expected boxes depend on that.
    ASSERT_EQ(b->PartHasContent(), r.content);
    // These are set after ExecStart, which makes the index active and would undo the row's choice
    // of part.
    b->Single = r.single;
    b->PagActive = r.pagActive;
    b->W = r.w;
    b->Layout(nullptr);
    EXPECT_EQ(Boxes(b), r.boxes);
    for (Base* e : {b->Idx, static_cast<Base*>(b->Split), static_cast<Base*>(b->Part)}) {
      EXPECT_EQ(e->H, 400);
    }
  }
}

TEST_F(BookTest, TheSplitterDragStaysBetweenTheLeftEdgeAndAHundredPixelsFromTheRight) {
  // The split moves by the pointer's travel: 275 + (326 - 276) = 325. The second row would reach
  // 275 + 1724 = 1999 and is held at 800 - 100 = 700; the third would reach -501 and is held at 0.
  struct {
    int from, to, split;
    const char* note;
  } rows[] = {
      {276, 326, 325, "follows the pointer"},
      {276, 2000, 700, "stops at the width less 100"},
      {276, -500, 0, "stops at the left edge"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    ZBook* b = Make(u" rpage=\"_a\"");
    b->ExecStart();
    // With the page now open the splitter lies at 275 to 277. In the layout for an empty page part
    // it has no width and sits at 800, where a press at 276 would miss it.
    b->Layout(nullptr);
    TestMouseEvnt down(kMouseLDown, r.from, 5), move(kMouseMove, r.to, 5), up(kMouseLUp, r.to, 5);
    EXPECT_EQ(b->HandleMouseLDown(&down), 1);
    EXPECT_EQ(down.Target, b->Split) << "the press falls on the splitter";
    EXPECT_EQ(b->DragX, r.from);
    b->Split->HandleMouseMove(&move);  // the splitter holds the capture
    b->Split->HandleMouseLUp(&up);
    EXPECT_EQ(b->SplitPos, r.split);
    EXPECT_EQ(b->Part->X, r.split + 3) << "laid out again";
    EXPECT_EQ(std::vector<int>({b->DragX, b->DragW}), std::vector<int>({-1, -1}));
    // After the release DragX is -1, and DragSplit must then leave the split alone, or plain
    // pointer moves would shift it.
    b->DragSplit(r.from);  // no drag: nothing moves
    EXPECT_EQ(b->SplitPos, r.split);
  }
}

// ==== Start, keys and the active part =========================================================

TEST_F(BookTest, StartOpensRpageInAPagePartMadeWhenMissing) {
  // The book text has only the index, so the page part has to be made by ExecStart, which appends
  // it as the last child.
  ZBook* b = Make(u" rpage=\"_a\"", kTree);
  ASSERT_EQ(b->Part, nullptr);
  b->ExecStart();
  ASSERT_NE(b->Part, nullptr);
  EXPECT_EQ(b->GetChildAt(b->GetChildCnt() - 1), b->Part);
  EXPECT_EQ(TitOf(b->PartPag()), u"a");
  EXPECT_EQ(b->PagName, u"_a");
  EXPECT_EQ(b->PagActive, 0) << "the index is active";
  EXPECT_EQ(b->Idx->GetFocus(), 1);
  EXPECT_EQ(b->GetPag(), nullptr) << "no page while the index is active";
  // With 1 the call gives a page only while the page part is active; with 0 it gives the part's
  // page whichever part has the input.
  EXPECT_EQ(b->GetActivePag(1), nullptr);
  EXPECT_EQ(b->GetActivePag(0), b->PartPag());
  EXPECT_EQ(b->IsFocusChild(b->Idx, 0, 0), 1);
  EXPECT_EQ(b->IsFocusChild(b->Part, 0, 0), 0);

  ZBook* none = Make(u"", kTree);
  none->ExecStart();
  EXPECT_EQ(none->Part, nullptr) << "without rpage nothing is made";
}

TEST_F(BookTest, TabAndEscapeMoveTheInputBetweenTheParts) {
  struct Step {
    int code, kind, ctrl;
    int active;
  };
  // Each key must come back as handled (1), even in the last row, where Tab finds no content to
  // move to and the index stays active.
  struct {
    bool content;
    std::vector<Step> keys;
    const char* note;
  } rows[] = {
      {true, {{9, kKeyChar, 0, 1}, {27, kKeyChar, 0, 0}}, "tab to the page, escape back"},
      {true, {{9, kKeyDown, 1, 1}}, "ctrl+tab as a key press"},
      {true, {{9, kKeyChar, 0, 1}, {9, kKeyChar, 0, 0}}, "tab from a page without OnExit"},
      {false, {{9, kKeyChar, 0, 0}}, "tab to an empty page does not switch"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    ZBook* b = Make(r.content ? u" rpage=\"_a\"" : u"");
    b->ExecStart();
    for (const Step& s : r.keys) {
      EXPECT_EQ(Key(b, s.code, s.kind, s.ctrl), 1);
      EXPECT_EQ(b->PagActive, s.active);
    }
  }
}

TEST_F(BookTest, TabFromAPageWithAnExitScriptQueuesItAndKeepsThePage) {
  // The page is opened through rpage like the others; its OnExit attribute alone makes Tab behave
  // differently from the table above, where Tab went straight back to the index.
  Put("pages/x.zpl", Pag(u"<grp dim=\"1,1,10,20\"><txt>x</txt></grp>", u" tit=\"x\" OnExit=\"Leave()\""));
  ZBook* b = Make(u" rpage=\"_x\"");
  b->ExecStart();
  ASSERT_EQ(Key(b, 9, kKeyChar), 1);
  ASSERT_EQ(b->PagActive, 1);
  EXPECT_EQ(b->ExecOnExit(), 1) << "asked by a click elsewhere";
  EXPECT_EQ(Key(b, 9, kKeyChar), 1);
  EXPECT_EQ(b->PagActive, 1) << "the script decides";
  b->PagActive = 0;
  EXPECT_EQ(b->ExecOnExit(), 0) << "not while the index is active";
}

// ==== Pages from the index ====================================================================

TEST_F(BookTest, ANodeChosenInTheIndexOpensItsPageInThePagePart) {
  ZBook* b = Make(u" rpage=\"_a\"");
  b->ExecStart();
  // Down to "Stock" (the closed branch first), Enter opens its page.
  ASSERT_EQ(Key(b, 40, kKeyDown), 1);
  // The first press lands on "Sales" and this one on "Stock", as "Quotes" is not a row while its
  // folder is closed.
  ASSERT_EQ(Key(b, 40, kKeyDown), 1);
  ASSERT_EQ(Key(b, 13, kKeyChar), 1);
  ASSERT_TRUE(PartShows(b, u"c"));
  EXPECT_EQ(b->PagActive, 1) << "shown with the input";
  EXPECT_EQ(TitOf(b->PartPag()->OvlPag), u"<none>");

  // The second row starts with the page part active from the show-1 call that ended the first, so
  // it proves that show 0 gives the input back to the index.
  struct {
    int show;
    int active;
  } rows[] = {{1, 1}, {0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.show);
    EXPECT_EQ(b->OpenPag(u"_b", u"", nullptr, r.show), 1);
    // Checked before waiting for the page: the active part changes with the call itself, not when
    // the page arrives.
    EXPECT_EQ(b->PagActive, r.active);
    ASSERT_TRUE(PartShows(b, u"b"));
    // Going back to "_a" makes the next row's wait real; with "b" still showing it would pass at
    // once.
    ASSERT_EQ(b->OpenPag(u"_a", u"", nullptr, 1), 1);
    ASSERT_TRUE(PartShows(b, u"a"));
  }
}

TEST_F(BookTest, APageOpenedInTheIndexLiesOverThePagePartsPage) {
  ZBook* b = Make(u" rpage=\"_a\"");
  b->ExecStart();
  Base* out = nullptr;
  b->OpenIdxPag(u"_b", 0, &out);
  EXPECT_EQ(out, nullptr) << "flag 0: nothing";
  EXPECT_EQ(b->PartPag()->OvlPag, nullptr);
  b->OpenIdxPag(u"_b", 1, &out);
  // The caller gets the page below, not the one laid over it; that one is reached through OvlPag.
  EXPECT_EQ(out, b->PartPag());
  ASSERT_NE(b->PartPag()->OvlPag, nullptr);
  EXPECT_EQ(TitOf(b->PartPag()->OvlPag), u"b");
  EXPECT_EQ(TitOf(b->PartPag()), u"a") << "the page below stays";
}

// ==== Page-holder operations ==================================================================

TEST_F(BookTest, WithoutAPagePartTheOperationsAnswerTheirEmptyValues) {
  // The texts come back empty rather than null, so they can be made into strings directly. The
  // count, and later the column and line, start from other values so that the zeros are seen to be
  // written by the calls.
  ZBook* b = Make(u"", kTree);
  Base* out = nullptr;
  int count = 7;
  EXPECT_EQ(std::u16string(b->GetTit()), u"");
  EXPECT_EQ(std::u16string(b->GetPagAtt(u"tit", 0, 0)), u"");
  EXPECT_EQ(std::u16string(b->GetPagName(0, 0)), u"");
  EXPECT_EQ(b->GetPagXml(0, 0), nullptr);
  EXPECT_EQ(b->ReloadPag(0, 1, 0), 0);
  EXPECT_EQ(b->OpenPag(u"_a", u"", 0, 0, 1, &out, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, 0),
            0);
  EXPECT_EQ(b->GetScrObj(&count, 0, 0), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(b->SetPagData(u"n", u"t", u"p", nullptr, 0, 0, 0, 1), 0);
  EXPECT_EQ(b->RunDebug(0, nullptr, 0), 0);
  EXPECT_EQ(b->OpenPag(u"_a", u"", nullptr, 1), 0);
  int col = 5, line = 5;
  b->GetCaretLnCol(&col, &line);
  EXPECT_EQ(std::vector<int>({col, line}), std::vector<int>({0, 0}));
}

TEST_F(BookTest, ThePagePartsPageAnswersTheHolderOperations) {
  ZBook* b = Make(u" rpage=\"_a\"");
  b->ExecStart();
  ASSERT_NE(b->GetTit(), nullptr);
  EXPECT_EQ(std::u16string(b->GetTit()), u"a");
  // With a page present an absent attribute is null, unlike the empty text a book without a page
  // part gives, so callers must handle both.
  EXPECT_EQ(b->GetPagAtt(u"nothing", 0, 0), nullptr) << "absent: null";
  b->SetPagAtt(u"scale", u"2", 0);
  EXPECT_EQ(std::u16string(b->GetPagAtt(u"scale", 0, 0)), u"2");
  EXPECT_EQ(b->ReloadPag(0, 0, 0), 0) << "kind 0 reloads nothing";

  Base* out = nullptr;
  EXPECT_EQ(b->OpenPag(u"_b", u"_c", 0, 0, 1, &out, 0, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, 0),
            0)
      << "level 0: nothing";
  EXPECT_EQ(TitOf(b->PartPag()), u"a");
  EXPECT_EQ(b->OpenPag(u"_b", u"_c", 0, 0, 1, &out, 1, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, 0),
            1);
  // This longer OpenPag has the page in place when it returns, so no stepping is needed, unlike
  // the four-argument one used from the index.
  EXPECT_EQ(TitOf(b->PartPag()), u"b");
  EXPECT_EQ(out, b->PartPag());
  EXPECT_EQ(b->OpenPag(u"_b", u"_c", 0, 1, 1, &out, 1, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, 0),
            1);
  EXPECT_EQ(TitOf(b->PartPag()), u"c") << "the second name when asked";

  // Value and edit commands reach the page only while it is active.
  EXPECT_EQ(b->LoadXmlVals(nullptr), 1);
  EXPECT_EQ(b->GetVar(0, nullptr, nullptr), 0);
  EXPECT_EQ(b->UndoEdt(0, 0, 0), 1);

  // Reloading the book's page, with and without auto-activate.
  struct {
    const zchar* name;
    int autoAct;
    int active;
    const char* note;
  } rows[] = {
      {u"_a", 0, 0, "the active part stays"},
      {u"_a", 1, 1, "a page with content becomes active"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // The part still shows "c" in the first row; the reload goes by the book's own PagName and so
    // brings back "a".
    b->PagName = r.name;
    b->AutoAct = r.autoAct;
    // Reset in each row, so that an active page part can only come from auto-activate.
    b->PagActive = 0;
    EXPECT_EQ(b->ReloadPag(0, 1, 0), b->Part->GetFocus());
    EXPECT_EQ(TitOf(b->PartPag()), u"a");
    EXPECT_EQ(b->PagActive, r.active);
  }
  EXPECT_EQ(b->GetPag(), b->PartPag());

  // Save-as keeps the name by mode and ends auto-activate.
  int exists = 0;
  // Mode 0 stores the new name as SecName and leaves PagName at "_a"; mode 1 below changes
  // PagName. AutoAct is still 1 from the last row, so its fall to 0 is the save's doing.
  b->SavePagAs(u"_k", 0, 1, &exists);
  EXPECT_EQ(b->SecName, u"_k");
  EXPECT_EQ(b->PagName, u"_a");
  EXPECT_EQ(b->AutoAct, 0);
  b->SavePagAs(u"_m", 1, 1, &exists);
  EXPECT_EQ(b->PagName, u"_m");
}

TEST_F(BookTest, HomeEmptiesThePagePartAndOpensRpageAgain) {
  ZBook* b = Make(u" rpage=\"_a\"");
  b->ExecStart();
  Base* out = nullptr;
  b->OpenPag(u"_b", u"", 0, 0, 1, &out, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ASSERT_EQ(TitOf(b->PartPag()), u"b");
  // Set by hand so that the check below shows OpenHome handing the input back to the index.
  b->PagActive = 1;
  EXPECT_EQ(b->OpenHome(), 1);
  EXPECT_EQ(TitOf(b->PartPag()), u"a");
  EXPECT_EQ(b->PagActive, 0);
  EXPECT_EQ(b->Idx->GetFocus(), 1);
}

// ==== The example frame page ==================================================================

TEST_F(BookTest, TheExampleFramePageHoldsABookWithItsIndex) {
  std::ifstream in(std::string(ZELV_EXAMPLES_DIR) + "/zs_book.zpl", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::u16string text = FromUtf8(bytes.str());
  // A file that can't be opened also ends here, since it leaves the text empty.
  ASSERT_FALSE(text.empty());
  EXml* roles = wnd->GetMainXml();
  // The fixture's role is replaced by an ordinary one, so that nodes limited to other roles are
  // hidden.
  roles->DelChildren();
  roles->AddChild(u"rol", u"clerk");
  ASSERT_EQ(pag->SetPagTxt(text.c_str(), 0, 0), 1);
  auto* b = dynamic_cast<ZBook*>(Base::FindElmByTag(pag->EdtGrp, u"Book"));
  ASSERT_NE(b, nullptr);
  auto* tree = dynamic_cast<TreeV2*>(b->Idx);
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(b->Part, nullptr);
  std::u16string shown;
  // Only the top level is walked. Nodes the user may not see stay in the tree with Hidden set, so
  // they are left out here by that flag and not by their absence.
  for (size_t i = 0; i < tree->Root()->KidCnt(); ++i) {
    arbol2* n = tree->Root()->Kid(i);
    const zchar* t = n->Att(u"txt");
    if (t && !n->Hidden) shown += std::u16string(t) + u",";
  }
  EXPECT_EQ(shown, u"Find,Examples,") << "Administration needs the admin role";
  EXPECT_EQ(std::u16string(b->OwnAtt(u"rpage")), u"_zs_ini.zpl");
}

}  // namespace
