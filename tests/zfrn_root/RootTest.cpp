// The page window's root group: its parts and defaults from the frame page, the start page
// or pages, opening pages through the holder, the bars rebuilt from the pages shown, the
// five key stages and the caret's line and column in the status bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "support/RecordingVnt2.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/history/Hist.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/elements/toolbar/Tool.h"
#include "zfrn/pages/holder/PagP2.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/menu.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/root/GrpP.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// A string cannot be built from a null pointer, so null gets a visible text. This also keeps null
// and empty apart in the recorded calls.
std::u16string Txt(const zchar* t) { return t ? t : u"(null)"; }

// A holder that records what the root asks of it and answers the key as told.
class RecHolder : public PagP2 {
public:
  // The name is set here so that a holder placed by Build and one placed by hand in a test are
  // alike.
  RecHolder(Vnt2* wnd, Base* parent) : PagP2(0, nullptr, wnd, parent) {
    SetStr(kSlotName, u"page");
  }
  // One text per call in the order made: the kind, then the arguments divided by bars. Tests
  // compare these texts whole, so a change to the format below changes the expected rows too.
  std::vector<std::u16string> calls;
  // What OpenPag returns; 0 plays a page that failed to open.
  int openAnswer = 1;
  int holdKeys = 0;     // keys kept (neither taken nor passed) before passing them
  int takeKeys = 0;     // the key is taken
  int keys = 0;
  Base* first = nullptr;   // what OpenEditor hands out; the held page without
  Base* second = nullptr;
  int noPage = 0;          // OpenEditor hands out no page at all

  // Only recorded, so no page has to exist under the names the tests use.
  void LoadPagByName(const zchar* name) override { calls.push_back(u"load|" + Txt(name)); }
  // The unnamed parameters are left out of the record, so no test here notices a change in how the
  // root passes them.
  int OpenPag(const zchar* name, const zchar* second2, int a3, int useSecond, int repaint,
              Base**, int level, const zchar* host, const zchar*, const zchar*, const zchar*,
              const zchar*, const zchar*, int keepPrm) override {
    // The order is name, second name, a3, useSecond, repaint, level, host, keepPrm. So
    // "open|_b|_a|0|0|1|1|(null)|0" is _b opened beside _a with a repaint, at level 1, with no
    // host and parameters not kept.
    calls.push_back(u"open|" + Txt(name) + u"|" + Txt(second2) + u"|" + Num(a3) + u"|" +
                    Num(useSecond) + u"|" + Num(repaint) + u"|" + Num(level) + u"|" + Txt(host) +
                    u"|" + Num(keepPrm));
    return openAnswer;
  }
  void OpenIdxPag(const zchar* name, int flag, Base**) override {
    calls.push_back(u"idx|" + Txt(name) + u"|" + Num(flag));
  }
  // noPage wins over both pointers. Otherwise first falls back to the held page, while second is
  // handed out as it is, null meaning no inner page. The third output is left untouched.
  void OpenEditor(Base** page, Base** elm, Base**) override {
    calls.push_back(u"editor");
    *page = noPage ? nullptr : first ? first : GetPag();
    *elm = noPage ? nullptr : second;
  }
  // The return is 0 on every path, so what happened to the key travels in the key itself: MarkDone
  // for taken, Keep for held, neither for passed on.
  int HandleKey(VnEvntK* key, int, Base**) override {
    ++keys;
    if (holdKeys > 0) {
      // Each hold is used up by one offer, so holdKeys of 1 keeps the key once and lets takeKeys
      // decide at the next offer.
      --holdKeys;
      key->Keep = 1;
      key->SetKeep();
    } else if (takeKeys) {
      MarkDone(key);
    }
    return 0;
  }
  // Compares beginnings, so a kind such as "open" selects its calls whatever their arguments are.
  std::vector<std::u16string> CallsOf(const std::u16string& what) const {
    std::vector<std::u16string> out;
    for (const auto& c : calls) {
      if (c.rfind(what, 0) == 0) out.push_back(c);
    }
    return out;
  }

private:
  // The digits and the minus sign are plain ASCII, so widening them one by one gives the right
  // UTF-16 text.
  static std::u16string Num(int n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  }
};

// A bar that counts the keys it is offered and holds the focus while told.
class RecBar : public Grupo {
public:
  RecBar(Vnt2* wnd, Base* parent) : Grupo(nullptr, wnd, parent, 10, 20) {}
  int focus = 0;
  int keys = 0;
  int take = 0;
  int GetFocus() override { return focus; }
  // As with the holder, a taken key is told through MarkDone and not through the return value. The
  // count goes up even when the bar declines.
  int HandleKey(VnEvntK* key, int, Base**) override {
    ++keys;
    if (take) MarkDone(key);
    return 0;
  }
};

class RootTest : public ::testing::Test {
protected:
  // HistRecNext is a global that outlives the fixture, so it is cleared on both sides of a test.
  // In TearDown that comes after the root is gone, which also wipes anything its destruction sets.
  void SetUp() override { HistRecNext = 0; }
  void TearDown() override {
    root.reset();
    HistRecNext = 0;
  }
  // A root whose frame group holds a status bar and a recording holder, as ApplyAtts finds
  // them, with the start page text given.
  RecHolder* Build(const std::u16string& start, const std::u16string& clr = u"") {
    // Replaces any earlier root, so a holder pointer from a previous Build must not be used
    // afterwards.
    root = std::make_unique<GrpP>(&wnd);
    root->StartPag = start;
    // The qualified call runs Elm's own version even if GrpP overrides it. An empty clr is not set
    // at all, which is how a frame without the attribute is played.
    if (!clr.empty()) root->Elm::SetAtt(u"clr", clr.c_str());
    root->InsChild(0, new GrpStts(nullptr, &wnd, root.get()));
    auto* grp = new Grupo(nullptr, &wnd, root.get(), 0, 0);
    grp->SetStr(kSlotName, u"grp");
    root->InsChild(1, grp);
    auto* h = new RecHolder(&wnd, grp);
    grp->InsChild(0, h);
    // This must come last: it looks for the parts among the children and opens the start page
    // through the holder. The calls list is therefore not empty when Build returns.
    root->ApplyAtts();
    return h;
  }
  RecordingVnt2 wnd;
  std::unique_ptr<GrpP> root;
};

// ==== Parts and the start page ================================================================

TEST_F(RootTest, DefaultColoursAndFontOnlyWhereTheFrameGivesNone) {
  // Only clr varies. No row gives bclr or fnt, so both must show their defaults beside a clr that
  // was kept.
  struct {
    const char16_t* clr;
    const char16_t* expected;
    const char* note;
  } rows[] = {
      {u"", u"50,50,50", "no clr"},
      {u"1,2,3", u"1,2,3", "clr kept"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Build(u"_a", r.clr);
    EXPECT_EQ(Txt(root->OwnAtt(u"clr")), r.expected);
    EXPECT_EQ(Txt(root->OwnAtt(u"bclr")), u"255,255,255");
    EXPECT_EQ(Txt(root->OwnAtt(u"fnt")), u"Arial,16");
  }
}

TEST_F(RootTest, PartsAreTakenOnlyFromElementsOfTheirClass) {
  root = std::make_unique<GrpP>(&wnd);
  // A status bar the factory kept as an invisible copy is no status bar.
  XmlDct doc;
  ASSERT_EQ(doc.Parse(u"<statusBar/>", 1), 1);
  auto* copy = new Invisible(doc.GetChild(0), nullptr, &wnd, root.get());
  root->InsChild(0, copy);
  // Proves the copy really carries the name statusBar, so the null StatusBar below comes from its
  // class and not from a name that failed to match.
  ASSERT_EQ(Txt(copy->GetName()), u"statusBar");
  auto* h = new RecHolder(&wnd, root.get());
  // Here the holder sits directly under the root and not inside a group as in Build, and it must
  // be found all the same.
  root->InsChild(1, h);
  root->ApplyAtts();
  EXPECT_EQ(root->StatusBar, nullptr);
  EXPECT_EQ(root->MenuBar, nullptr) << "a missing menu bar stays empty";
  EXPECT_EQ(root->ToolBar, nullptr);
  EXPECT_EQ(root->GetPagHolder(), h);
  EXPECT_EQ(root->UpdateBars(), 1) << "bars missing: nothing to rebuild, the page is there";
}

// The statement runs in a child process, since reaching the end of the process would take the test
// program with it. The root has a status bar, so the holder is the only part it lacks. If
// ApplyAtts came back, the test would fail.
TEST_F(RootTest, FramePageWithoutHolderEndsTheProcess) {
  EXPECT_EXIT(
      {
        GrpP r(&wnd);
        r.InsChild(0, new GrpStts(nullptr, &wnd, &r));
        r.ApplyAtts();
      },
      ::testing::ExitedWithCode(0), "");
}

// The percent sign divides the names: _a is loaded as the held page, then _b is opened at level 1
// with _a as its second name. StartPag shrinks to _a, so later opens pass one name and not the
// pair.
TEST_F(RootTest, StartTextOfTwoPagesOpensBothAndKeepsTheLeftOne) {
  RecHolder* h = Build(u"_a%_b");
  EXPECT_EQ(h->calls, (std::vector<std::u16string>{u"load|_a", u"open|_b|_a|0|0|1|1|(null)|0"}));
  EXPECT_EQ(root->StartPag, u"_a");
  // A single name is loaded and nothing is opened after it.
  RecHolder* one = Build(u"_ini.zpl");
  EXPECT_EQ(one->calls, (std::vector<std::u16string>{u"load|_ini.zpl"}));
}

// ==== Opening pages ===========================================================================

TEST_F(RootTest, OpenPagRoutesNamesToTheHolder) {
  // The call below passes 7 and 5. For a single page 5 is recorded as a3 and 7 as its level. For a
  // pair the levels are 0 and 1 instead, and the host and the keep flag are dropped. With index
  // set, 7 goes along as the flag.
  struct {
    const zchar* name;
    int index;
    std::vector<std::u16string> opens;
    bool bars;
    const char* note;
  } rows[] = {
      {u"_x", 0, {u"open|_x|_ini|5|0|1|7|h|1"}, true, "one page: level a3, the login texts, keep"},
      {kLogoutPag, 0, {u"open|$%$%logout%$%$|_ini|5|1|1|7|h|1"}, true,
       "the marker with the logout flag, though it holds a percent sign"},
      {u"_l%_r", 0, {u"open|_l|_ini|5|0|1|0|(null)|0", u"open|_r|_ini|5|0|1|1|(null)|0"}, true,
       "two pages, left at level 0 and right at 1"},
      {u"_l%_r", 1, {u"idx|_l%_r|7"}, false, "the index part gets the whole name, no bars"},
      {nullptr, 0, {}, false, "no name"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    RecHolder* h = Build(u"_ini");
    // Build has already recorded the load of the start page, which is no part of what the row
    // checks.
    h->calls.clear();
    Base* out = nullptr;
    root->OpenPag(r.name, 7, 5, r.index, &out, u"h", nullptr, nullptr, nullptr, nullptr, nullptr);
    // Page and index calls are joined into one list, which loses their relative order. That does
    // no harm, as no row expects both kinds.
    std::vector<std::u16string> opens = h->CallsOf(u"open");
    for (const auto& c : h->CallsOf(u"idx")) opens.push_back(c);
    EXPECT_EQ(opens, r.opens);
    // The root asks the holder for its pages when it rebuilds the bars, so one "editor" call
    // stands for one rebuild. A pair of pages must cause one and not two.
    EXPECT_EQ(h->CallsOf(u"editor").size(), r.bars ? 1u : 0u);
  }
}

// The flag has to go when the open fails, or it would still be set for whatever page opens next.
// The bars are rebuilt either way. The second half sets it again and shows that a successful open
// leaves it at 1.
TEST_F(RootTest, FailedOpenClearsTheRecordNextFlagAndStillRebuilds) {
  RecHolder* h = Build(u"_ini");
  h->openAnswer = 0;
  HistRecNext = 1;
  root->OpenPag(u"_x", 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(HistRecNext, 0);
  EXPECT_EQ(h->CallsOf(u"editor").size(), 1u);
  h->openAnswer = 1;
  HistRecNext = 1;
  root->OpenPag(u"_x", 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(HistRecNext, 1) << "a page that opened leaves it to the address tool";
}

// ==== Bars ====================================================================================

class RootBarsTest : public RootTest {
protected:
  // A page with a menu of the given top names and tools of the given names.
  std::unique_ptr<PagZ> PagWith(const std::u16string& atts, std::vector<std::u16string> menus,
                                std::vector<std::u16string> tools) {
    // The attributes follow the tag name directly, so atts must start with a blank or be empty.
    std::u16string text = u"<pag" + atts + u"><grp/><menu>";
    for (const auto& m : menus) text += u"<menu name='" + m + u"'/>";
    text += u"</menu><tools>";
    for (const auto& t : tools) text += u"<tool name='" + t + u"' img='x.png'/>";
    text += u"</tools></pag>";
    XmlDct doc;
    EXPECT_EQ(doc.Parse(text.c_str(), 1), 1);
    auto p = std::make_unique<PagZ>(0, nullptr, &wnd, nullptr);
    p->LoadXml(doc.GetChild(0), 0);
    // The menu and tools elements are looked up and stored by hand, so the root finds them on a
    // page that was never opened through a holder.
    p->MenuElm = Base::FindElmByTag(p.get(), u"menu");
    p->ToolsElm = Base::FindElmByTag(p.get(), u"tools");
    return p;
  }
  // The bars are added after Build, when ApplyAtts has already run and found none, so MenuBar and
  // ToolBar have to be set by hand. The base definitions come last and are taken by position:
  // child 0 is the menu and child 1 the tools.
  RecHolder* BuildWithBars() {
    RecHolder* h = Build(u"_ini");
    menu_ = new GrpMenu(nullptr, &wnd, root.get());
    root->InsChild(0, menu_);
    tool_ = new GrpTool(nullptr, &wnd, root.get());
    root->InsChild(1, tool_);
    root->MenuBar = menu_;
    root->ToolBar = tool_;
    XmlDct doc;
    EXPECT_EQ(doc.Parse(u"<x><menu><menu name='Base'/></menu><tools><tool name='home' img='h.png'/></tools></x>", 1), 1);
    root->SetBaseDefs(doc.GetChild(0)->GetChild(0), doc.GetChild(0)->GetChild(1));
    return h;
  }
  // Reads the top level of the tree only. A missing node or name appears as "(null)", so it shows
  // up in a comparison and does not shorten the list.
  std::vector<std::u16string> MenuNames() {
    std::vector<std::u16string> out;
    menu* tree = menu_->GetTree();
    for (size_t i = 0; i < tree->GetChildCnt(); ++i) {
      const Att* a = tree->GetNode(i) ? tree->GetNode(i)->FindAtt(u"name") : nullptr;
      out.push_back(Txt(a ? a->GetStr(kSlotText) : nullptr));
    }
    return out;
  }
  std::vector<std::u16string> ToolNames() {
    std::vector<std::u16string> out;
    for (size_t i = 0; i < tool_->GetChildCnt(); ++i) {
      // Children that are no Tool are passed over, so the list tells nothing about them.
      if (auto* t = dynamic_cast<Tool*>(tool_->GetChildAt(i))) out.push_back(Txt(t->OwnAtt(u"name")));
    }
    return out;
  }
  GrpMenu* menu_ = nullptr;
  GrpTool* tool_ = nullptr;
};

// The definitions stack up as base, first page, second page, and a page marked 'base' throws away
// what lies before it. Menu and tools are decided apart: in the second row the second page's menu
// drops Base and M1 and leaves M2, while the tools remain home, t1, t2. The last row shows that
// the value is compared with its case.
TEST_F(RootBarsTest, BaseOnAPageReplacesEverythingAboveIt) {
  struct {
    const char16_t* atts1;
    bool hasSecond;
    const char16_t* atts2;
    std::vector<std::u16string> menus;
    std::vector<std::u16string> tools;
    const char* note;
  } rows[] = {
      {u"", false, u"", {u"Base", u"M1"}, {u"home", u"t1"}, "base, then the page's"},
      {u"", true, u" menu='base'", {u"M2"}, {u"home", u"t1", u"t2"}, "second page's menu alone"},
      {u"", true, u" tool='base'", {u"Base", u"M1", u"M2"}, {u"t2"}, "second page's tools alone"},
      {u" tool='base'", false, u"", {u"Base", u"M1"}, {u"t1"}, "first page's tools without the base"},
      {u" menu='base'", false, u"", {u"M1"}, {u"home", u"t1"}, "first page's menu without the base"},
      {u" menu='base'", true, u"", {u"M1", u"M2"}, {u"home", u"t1", u"t2"},
       "first page's base keeps the second page's menu below it"},
      {u"", true, u" menu='base' tool='base'", {u"M2"}, {u"t2"}, "second page's bars alone"},
      {u" menu='Base'", false, u"", {u"Base", u"M1"}, {u"home", u"t1"}, "only exactly base counts"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    RecHolder* h = BuildWithBars();
    auto p1 = PagWith(r.atts1, {u"M1"}, {u"t1"});
    auto p2 = PagWith(r.atts2, {u"M2"}, {u"t2"});
    h->first = p1.get();
    // Both pages are built for every row, but the second takes part only when the holder hands it
    // out.
    h->second = r.hasSecond ? p2.get() : nullptr;
    EXPECT_EQ(root->UpdateBars(), 1);
    EXPECT_EQ(MenuNames(), r.menus);
    EXPECT_EQ(ToolNames(), r.tools);
    // The root ends here while the two pages still exist, as they are destroyed only at the end of
    // the turn.
    root.reset();
  }
}

TEST_F(RootBarsTest, WithoutAPageTheBarsStayAsTheyAre) {
  RecHolder* h = BuildWithBars();
  auto p1 = PagWith(u"", {u"M1"}, {u"t1"});
  h->first = p1.get();
  // Fills the bars first, so the check after the failed rebuild has something other than the base
  // definitions to keep.
  ASSERT_EQ(root->UpdateBars(), 1);
  // The holder hands out no page at all: neither the held one nor one inside it.
  h->noPage = 1;
  EXPECT_EQ(root->UpdateBars(), 0);
  EXPECT_EQ(MenuNames(), (std::vector<std::u16string>{u"Base", u"M1"}));
  EXPECT_EQ(ToolNames(), (std::vector<std::u16string>{u"home", u"t1"}));
}

// The return is 0 as in the test before, but no rebuild has ever succeeded here, so the bars must
// fall back to the base and not stay empty. Together the two tests separate "keep what is shown"
// from "show the base".
TEST_F(RootBarsTest, BeforeAnyPageTheBarsShowTheBaseDefinitions) {
  // A book whose index holds the input hands out no page from the start.
  RecHolder* h = BuildWithBars();
  h->noPage = 1;
  EXPECT_EQ(root->UpdateBars(), 0);
  EXPECT_EQ(MenuNames(), (std::vector<std::u16string>{u"Base"}));
  EXPECT_EQ(ToolNames(), (std::vector<std::u16string>{u"home"}));
}

// ==== Keys and the caret position =============================================================

TEST(CaretCoord, LineAndColumnRightAlignedInThreeCharacters) {
  struct {
    int line, col;
    const char16_t* text;
    const char* note;
  } rows[] = {
      {12, 123, u"Ln  12, Col 123", "blank-filled"},
      {12, 1234, u"Ln  12, Col 123", "first three digits of a longer number"},
      {0, 7, u"Ln   0, Col   7", "counted from 0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // The text is 15 characters and its terminator fills the 16th place, so there is no room to
    // spare. That is why a number of four digits is cut, 1234 to 123, and does not widen its
    // field.
    zchar out[16];
    FmtCaretCoord(r.line, r.col, out);
    EXPECT_EQ(std::u16string(out), r.text);
  }
}

// State remembers the stage at which a key goes on. On the first offer the focused menu bar
// declines and the holder keeps the key, which leaves State at 2. The second offer starts there,
// so the menu bar's count stays at 1 while the holder's goes to 2.
TEST_F(RootTest, HeldKeyResumesAtTheHolderStage) {
  RecHolder* h = Build(u"_ini");
  // The bar lives on the stack and is no child of the root, which only gets a pointer to it.
  RecBar menuBar(&wnd, nullptr);
  menuBar.focus = 1;
  root->MenuBar = &menuBar;
  h->holdKeys = 1;
  VnEvntK2 key(u'a', kKeyChar, 0, 0, 0);
  EXPECT_EQ(root->HandleKey(&key, 0, nullptr), 0);
  EXPECT_EQ(menuBar.keys, 1) << "stage 0: the focused menu bar";
  EXPECT_EQ(h->keys, 1);
  EXPECT_EQ(key.Keep, 1);
  EXPECT_EQ(key.State, 2);

  // Whoever offers a held key again has to clear Keep first; State is left alone, as it marks
  // where to resume.
  key.Keep = 0;
  h->takeKeys = 1;
  EXPECT_EQ(root->HandleKey(&key, 0, nullptr), 1);
  EXPECT_EQ(menuBar.keys, 1) << "the menu bar does not see it again";
  EXPECT_EQ(h->keys, 2);
  EXPECT_EQ(key.State, kEvntDone);
  // The root outlives this local bar until TearDown, so the pointer is cleared before the bar goes
  // out of scope.
  root->MenuBar = nullptr;
}

// With focus at 0 the bars are skipped in the early stages, so the count of 1 for each comes from
// the shortcut stage, after the holder has passed the key on.
TEST_F(RootTest, KeyNobodyTakesReachesTheShortcutStages) {
  RecHolder* h = Build(u"_ini");
  RecBar menuBar(&wnd, nullptr), toolBar(&wnd, nullptr);
  root->MenuBar = &menuBar;
  root->ToolBar = &toolBar;
  VnEvntK2 key(u'a', kKeyChar, 0, 0, 0);
  EXPECT_EQ(root->HandleKey(&key, 0, nullptr), 0);
  EXPECT_EQ(h->keys, 1);
  EXPECT_EQ(menuBar.keys, 1) << "unfocused: only the shortcut stage";
  EXPECT_EQ(toolBar.keys, 1);
  // Now the tool bar takes the key after the holder and the menu bar have declined, and the root
  // must answer 1.
  toolBar.take = 1;
  VnEvntK2 second(u'b', kKeyChar, 0, 0, 0);
  EXPECT_EQ(root->HandleKey(&second, 0, nullptr), 1);
  root->MenuBar = root->ToolBar = nullptr;
}

}  // namespace
