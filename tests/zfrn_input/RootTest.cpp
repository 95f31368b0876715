// The window content root: press targets, the input part, the bars' focus, the fitted bars
// and separator lines, moves and double clicks, and the status bar's message item.
#include "zfrn/elements/toolbar/Tool.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/UMenu.h"
#include "zfrn/pages/root/GrpBaseP2.h"
#include "zfrn/pages/status/ObjStt.h"
#include "zfrn_input/InputFixture.h"

namespace {

// The tests build a window root of 400 x 200 from a short text, call its mouse, focus, layout and
// message functions, and check its fields, the leaves and the calls recorded by the window. Root()
// does the common work: it fills the root, finds the bars and the page holder, sets the size and
// lays everything out. The page holder is a virtual question of the root, which this class answers
// with a pointer the test sets. Mouse() then calls the handler for one kind of event and returns
// the event, so that its State can be read.
class TestRoot : public GrpBaseP2 {
public:
  using GrpBaseP2::GrpBaseP2;
  Base* holder = nullptr;  // not owned
  Base* GetPagHolder() override { return holder; }
};

// A menu title the test can put under the mouse.
class HotTitle : public UMenu {
public:
  HotTitle(EvntLst* lst, Vnt2* wnd, GrpMenu* bar)
      : UMenu(lst, wnd, bar, nullptr, u"0,0,0", u"9,9,9") {}
  // Sets the mark directly, so that a title can be hot without a layout and a mouse move that hits
  // it.
  void Hover() { hot_ = 1; }
  void PlaceInFlow(int*, int*, int*, int, int, int, int, DevCon*) override {}
  void Paint(int, int, DevCon*, int, int, int, int) override {}
};

class RootTest : public InputTest {
protected:
  // A root of 400 x 200 built from the children of a "root" text, its bar references set
  // from the children tagged menuBar, toolBar and statusBar, its page holder the child with
  // the id "holder".
  std::unique_ptr<TestRoot> Root(const std::u16string& xml) {
    // The caller owns the root, while the window gets only the plain pointer below. The result
    // must therefore be kept for as long as the window uses its root.
    auto root = std::make_unique<TestRoot>(&wnd);
    XmlDct doc;
    EXPECT_TRUE(doc.Parse(xml.c_str(), 1)) << "bad test root";
    for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
      if (U16(doc.GetChild(i)->GetName()) == u"root") Fill(doc.GetChild(i), root.get());
    }
    // The children are known by their tags, which Fill copies from the text. Only direct children
    // are looked at, and of two bars with the same tag the later one counts.
    for (size_t i = 0; i < root->GetChildCnt(); ++i) {
      Base* c = root->GetChildAt(i);
      const std::u16string tag = U16(c->GetName());
      if (tag == u"menuBar") root->MenuBar = c;
      if (tag == u"toolBar") root->ToolBar = c;
      // Fill makes a GrpStts for this tag, which is what makes the cast valid.
      if (tag == u"statusBar") root->StatusBar = static_cast<GrpStts*>(c);
    }
    root->holder = Base::FindElmById(root.get(), u"holder");
    root->W = 400;
    root->H = 200;
    // Layout comes after the bar references and the size, because it fits the bars and their
    // separator lines, as the test of the empty bars reads right after Root().
    root->Layout(nullptr);
    wnd.root = root.get();
    return root;
  }
  // Sends a mouse event of the kind at the point to the root's handler of that kind.
  TestMouseEvnt Mouse(GrpBaseP2* root, int kind, int x, int y) {
    // The results of the handlers are dropped. What a test needs to know, done or not, is in the
    // State of the returned event.
    TestMouseEvnt m(kind, x, y);
    switch (kind) {
      case kMouseLDown: root->HandleMouseLDown(&m); break;
      case kMouseLUp: root->HandleMouseLUp(&m); break;
      case kMouseDblClk: root->HandleMouseDblClk(&m); break;
      case kMouseRDown: root->HandleMouseRDown(&m); break;
      case kMouseRUp: root->HandleMouseRUp(&m); break;
      default: root->HandleMouseMove(&m); break;
    }
    return m;
  }
};

TEST_F(RootTest, ReleasesGoOnlyToTheElementThatTookThePress) {
  // a, b and c are 50 pixels wide side by side.
  auto root = Root(u"<root><grp dim='-1,10,10,20'><f id='a' n='5' press='1'/>"
                   u"<f id='b' n='5' keepPress='1'/><f id='c' n='5'/></grp></root>");
  auto* a = Leaf(root.get(), u"a");
  auto* b = Leaf(root.get(), u"b");
  auto* c = Leaf(root.get(), u"c");
  const struct {
    // With 50 pixels each, a covers x 0 to 49, b 50 to 99 and c 100 to 149, so the points 10, 60
    // and 120 hit a, b and c.
    int kind, x;
    Base* lpress;  // the left-press target afterwards
    bool done;
    const char* note;
  } rows[] = {
      {kMouseLUp, 120, nullptr, true, "a release without a press reaches no element"},
      {kMouseLDown, 10, a, true, "a takes the press"},
      {kMouseLDown, 60, a, false, "a press that is kept leaves the target and stays undone"},
      {kMouseLUp, 120, nullptr, true, "the release goes to a alone, over c"},
      {kMouseLDown, 120, nullptr, true, "a press nobody takes clears the target"},
  };
  // The rows are one sequence on one root, and the press target lives on from row to row. The
  // press that b keeps leaves a as the target, so the release at 120 goes to a although the
  // pointer is over c, and it clears the target.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    TestMouseEvnt m = Mouse(root.get(), r.kind, r.x, 5);
    EXPECT_EQ(root->LPress, r.lpress);
    EXPECT_EQ(m.State == kEvntDone, r.done);
  }
  // The two entries are the press of the second row and the release of the fourth. The release of
  // the first row had no target and does not appear.
  EXPECT_EQ(a->mouse, (std::vector<int>{kMouseLDown, kMouseLUp}));
  EXPECT_EQ(b->mouse, std::vector<int>{kMouseLDown});
  EXPECT_EQ(c->mouse, std::vector<int>{kMouseLDown}) << "no release reached c";

  Mouse(root.get(), kMouseRDown, 10, 5);
  EXPECT_EQ(root->RPress, a);
  // The right button has a target of its own, RPress. The point 300 is beyond the three leaves,
  // which end at 150, and the release still reaches a.
  Mouse(root.get(), kMouseRUp, 300, 5);
  EXPECT_EQ(root->RPress, nullptr);
  EXPECT_EQ(a->mouse.back(), kMouseRUp);
}

TEST_F(RootTest, SetFocusChildPicksThePartCode) {
  const struct {
    bool tool, menu;
    const char16_t* elm;  // "tool", "menu", "holder" or null
    int on;
    int part;
    const char* note;
  } rows[] = {
      {false, true, nullptr, 1, kPartTool, "a null element matches the missing tool bar"},
      {true, false, nullptr, 1, kPartMenu, "then the missing menu bar"},
      {true, true, nullptr, 1, kPartPag, "with both bars: the page"},
      {true, true, u"tool", 1, kPartTool, "the tool bar"},
      {true, true, u"menu", 1, kPartMenu, "the menu bar"},
      {true, true, u"tool", 0, kPartPag, "giving up the input returns it to the page"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    std::u16string xml = u"<root>";
    if (r.menu) xml += u"<menuBar id='menu'><f/></menuBar>";
    if (r.tool) xml += u"<toolBar id='tool'><f/></toolBar>";
    xml += u"<grp id='holder'><f/></grp></root>";
    auto root = Root(xml);
    // Building the root may already have called the window, and only the calls of SetFocusChild
    // are to be compared.
    wnd.calls.clear();
    Base* elm = r.elm ? Base::FindElmById(root.get(), r.elm) : nullptr;
    // With a null element the order of the comparisons decides. A missing tool bar is a null
    // reference and equals the element, which gives kPartTool. If only the menu bar is missing,
    // the element matches that one, and with both bars present it matches neither and the page is
    // chosen.
    root->SetFocusChild(elm, r.on, nullptr);
    EXPECT_EQ(root->Part, r.part);
    // The last character is the digit of the state: on = 1 with an element gives "SetFocus|ptr|1".
    // This holds only for values of one digit.
    EXPECT_EQ(wnd.CallsOf("SetFocus"),
              std::vector<std::u16string>{elm ? u"SetFocus|ptr|" + std::u16string(1, u'0' + r.on)
                                              : u"SetFocus|null|" + std::u16string(1, u'0' + r.on)});
  }
}

TEST_F(RootTest, IsFocusChildNeedsTheWindowsFocusAndTheMatchingPart) {
  auto root = Root(u"<root><menuBar id='menu'><f/></menuBar><toolBar id='tool'><f/></toolBar>"
                   u"<grp id='holder'><f/></grp></root>");
  root->SetFocusChild(root->ToolBar, 1, nullptr);
  // The part is already the tool bar at this point, so the 0 below can only come from the window's
  // missing focus.
  wnd.SetFocusMark(0);
  EXPECT_EQ(root->IsFocusChild(root->ToolBar, 0, 0), 0) << "no element while the window lacks the focus";
  wnd.SetFocusMark(1);
  EXPECT_EQ(root->IsFocusChild(root->ToolBar, 0, 0), 1);
  EXPECT_EQ(root->IsFocusChild(root->MenuBar, 0, 0), 0);
  EXPECT_EQ(root->IsFocusChild(root->holder, 0, 0), 0);
  root->SetFocusChild(root->holder, 1, nullptr);
  EXPECT_EQ(root->IsFocusChild(root->holder, 0, 0), 1);
}

TEST_F(RootTest, ResumePartFocusResumesTheBarThatHoldsTheInput) {
  const struct {
    const char16_t* focused;  // the leaf that holds the focus, or null
    bool childWnd;
    const char16_t* resumed;  // the leaves that resume: m menu, t tool, p page
    const char* note;
  } rows[] = {
      {u"m", false, u"m", "the menu bar holds the focus"},
      {u"t", false, u"t", "the tool bar holds the focus"},
      {nullptr, false, u"p", "neither: the page"},
      {u"m", true, u"", "a child window open: everything only suspends"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto root = Root(u"<root><menuBar><f id='m'/></menuBar><toolBar><f id='t'/></toolBar>"
                     u"<grp id='holder'><f id='p'/></grp></root>");
    if (r.focused) Leaf(root.get(), r.focused)->Focus = 1;
    RecordingVnt2 child;
    if (r.childWnd) wnd.SetChild(&child);
    root->ResumePartFocus();
    for (const char16_t* id : {u"m", u"t", u"p"}) {
      // The ids are single letters looked up in the row's text. The empty text of the last row
      // contains none of them, so each leaf is then expected to suspend.
      const bool resumed = std::u16string(r.resumed).find(id) != std::u16string::npos;
      EXPECT_EQ(Leaf(root.get(), id)->resumes, resumed ? 1 : 0) << ToUtf8(id);
      // A leaf gets exactly one of the two calls, once: those that do not resume must be told to
      // suspend.
      EXPECT_EQ(Leaf(root.get(), id)->suspends, resumed ? 0 : 1) << ToUtf8(id);
    }
    // The child window is a local of this loop pass, so the window must let go of it before it is
    // destroyed.
    wnd.SetChild(nullptr);
  }
}

TEST_F(RootTest, EmptyBarsAndTheirSeparatorLinesTakeNoSpace) {
  const struct {
    const char16_t* children;
    const char16_t* lineDim;  // null: the line's own "dim" is removed and it spans its row
    const char16_t* barDim;
    const char* note;
  } rows[] = {
      {u"<hLine dim='1,1,10,2'/><toolBar dim='-1,1,32,32'/>", u"0,0,10,2", u"-1,0,32,32",
       "an empty tool bar after a line"},
      {u"<hLine dim='1,1,10,2'/><toolBar dim='-1,0,32,32'><f/></toolBar>", nullptr,
       u"-1,1,32,32", "once it has items both appear"},
      {u"<hLine dim='1,1,10,2'/><br/><menuBar dim='-1,1,10,25'/>", u"0,0,10,2", u"-1,0,10,25",
       "a line, a break and an empty menu bar"},
      {u"<hLine dim='1,1,10,2'/><br/><menuBar dim='-1,1,10,25'><f/></menuBar>", nullptr,
       u"-1,1,10,25", "a line, a break and a menu bar with titles"},
      {u"<hLine dim='1,1,10,2'/><f/><menuBar dim='-1,1,10,25'/>", nullptr, u"-1,0,10,25",
       "a line before an element that is no bar stays"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto root = Root(u"<root>" + std::u16string(r.children) + u"</root>");
    Base* line = root->GetChildAt(0);
    // Each row has one bar, either a tool bar or a menu bar, and the reference that is set tells
    // which.
    Base* bar = root->ToolBar ? root->ToolBar : root->MenuBar;
    // The second number of the bar's dim follows its content: 1 becomes 0 for an empty bar, and 0
    // becomes 1 once it has an item. The line goes along, from 1,1,10,2 to 0,0,10,2 before an
    // empty bar. In the last row a leaf stands between the two, so the line is treated as if there
    // were no empty bar.
    if (r.lineDim) {
      EXPECT_EQ(U16(line->OwnAtt(u"dim")), r.lineDim);
    } else {
      EXPECT_EQ(line->FindAtt(u"dim"), nullptr);
    }
    EXPECT_EQ(U16(bar->OwnAtt(u"dim")), r.barDim);
    EXPECT_EQ(bar->H > 0, bar->GetChildCnt() > 0) << "an empty bar takes no rows";
  }
}

TEST_F(RootTest, MovesGoToTheCaptureOrTheElementUnderThePointer) {
  auto root = Root(u"<root><menuBar dim='-1,1,10,20'><f id='title' kind='11' n='5'/></menuBar>"
                   u"<toolBar dim='-1,1,10,20'><f id='tool' kind='22' n='5'/></toolBar>"
                   u"<grp dim='-1,1,10,20'><f id='x' n='5' tip='hint'/></grp></root>");
  auto* title = Leaf(root.get(), u"title");
  auto* tool = Leaf(root.get(), u"tool");
  auto* x = Leaf(root.get(), u"x");
  int tx, ty, tw, th;
  Base::GetWndBox(title, &tx, &ty, &tw, &th);

  // The focus is set on the leaf itself, and the same point is used for both moves. The focus in
  // the tool bar is therefore the only difference between the move that title misses and the one
  // it gets.
  tool->Focus = 1;  // the tool bar holds the keyboard
  TestMouseEvnt m = Mouse(root.get(), kMouseMove, tx + 1, ty + 1);
  EXPECT_TRUE(title->mouse.empty()) << "the menu title does not hover";
  EXPECT_EQ(m.State, kEvntDone);
  tool->Focus = 0;
  Mouse(root.get(), kMouseMove, tx + 1, ty + 1);
  EXPECT_EQ(title->mouse, std::vector<int>{kMouseMove});

  // The pointer is still over title, so only the capture can bring this move to x. It is removed
  // afterwards, because the next move is to be judged by its position.
  root->Capture = x;
  Mouse(root.get(), kMouseMove, tx + 1, ty + 1);
  EXPECT_EQ(x->mouse, std::vector<int>{kMouseMove}) << "the capture takes every move";
  root->Capture = nullptr;

  wnd.zwnd.Clear();
  // The root is 400 x 200, so this point lies in no element.
  Mouse(root.get(), kMouseMove, 900, 900);
  EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kReleaseMouse), 1) << "outside the root";
}

TEST_F(RootTest, DoubleClickOpensThePropertyPageOfADesignElementOfAPage) {
  auto root = Root(u"<root><pag dim='-1,1,10,20'><f id='in' n='5' edt='_props'/></pag>"
                   u"<grp dim='-1,1,10,20'><f id='out' n='5' edt='_props'/></grp></root>");
  // Both leaves name the same property page and differ only in their parent, a plain group for
  // "out" and a page for "in". Both double clicks count as done, so the State does not show
  // whether a dialog was opened.
  for (const char16_t* id : {u"out", u"in"}) {
    int x, y;
    Base::GetWndBox(Leaf(root.get(), id), &x, &y, nullptr, nullptr);
    TestMouseEvnt m = Mouse(root.get(), kMouseDblClk, x + 1, y + 1);
    EXPECT_EQ(m.State, kEvntDone);
  }
  EXPECT_EQ(wnd.CallsOf("OpenDlg"), std::vector<std::u16string>{u"OpenDlg|_props|(null)|0|null"})
      << "only the element whose edit root is a page";
}

TEST_F(RootTest, ClrBarHiliteClearsTheTitlesAndTheTools) {
  auto root = Root(u"<root/>");
  // The menu, its title and the tool are built by hand, because Fill would turn these tags into
  // plain groups and focus leaves, which lack the marks that ClrBarHilite clears.
  auto* menu = new GrpMenu(root->Evnts, &wnd, root.get());
  root->InsChild(0, menu);
  root->MenuBar = menu;
  auto* title = new HotTitle(root->Evnts, &wnd, menu);
  menu->InsChild(0, title);
  title->Hover();
  auto* tools = new Grupo(root->Evnts, &wnd, root.get(), 10, -1);
  root->InsChild(1, tools);
  root->ToolBar = tools;
  auto* tool = new Tool(root->Evnts, &wnd, tools);
  tools->InsChild(0, tool);
  tool->Hover = 1;
  // Clearing the record here makes the count of 0 below speak of ClrBarHilite alone and not of the
  // building above.
  wnd.zwnd.Clear();
  root->ClrBarHilite();
  EXPECT_EQ(title->IsHot(), 0);
  EXPECT_EQ(tool->Hover, 0);
  EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kInvalidate), 0) << "nothing is repainted here";
}

TEST_F(RootTest, MessageItemShowsWaitOnceAndClearsItOnlyWhileShown) {
  auto root = Root(u"<root><statusBar dim='-1,1,10,17'><sttMnsj/><sttFig/></statusBar></root>");
  auto* item = static_cast<MensajeDePie*>(root->StatusBar->FindItem(u"sttMnsj"));
  ASSERT_NE(item, nullptr);
  const struct {
    int mode;
    const char16_t* text;
    const char16_t* shown;
    int hilite;
    int repaints;
    const char* note;
  } rows[] = {
      {999, u"Wait", u"Wait", 1, 1, "shown highlighted"},
      {999, u"Wait", u"Wait", 1, 0, "the same text again: nothing"},
      {998, u"Other", u"Wait", 1, 0, "another text does not clear it"},
      {998, u"Wait", u"", 1, 1, "the shown text is cleared"},
      {0, u"plain", u"plain", 0, 1, "other modes are the highlight flag"},
      {1, u"plain", u"plain", 1, 1, "the flag alone changed"},
      {1, u"plain", u"plain", 1, 0, "nothing changed"},
  };
  // All rows work on one item, so each starts from the text and highlight of the row before. Mode
  // 998 with "Other" changes nothing because "Wait" is shown; with "Wait" it empties the text but
  // leaves the highlight at 1, which the row with mode 0 then turns to 0.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // The record is cleared for each row, so the expected repaints are those of one call and not a
    // running total.
    wnd.zwnd.Clear();
    root->SetSttMsg(r.mode, r.text);
    EXPECT_EQ(U16(item->GetMsg()), r.shown);
    EXPECT_EQ(item->Hilite, r.hilite);
    EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kInvalidate), r.repaints);
  }
  auto bare = Root(u"<root><statusBar><sttFig/></statusBar></root>");
  bare->SetSttMsg(999, u"Wait");  // no message item: nothing happens
  // No expectation follows: the check is that both calls return on a status bar without the
  // message item.
  bare->SetSttProgress(1);
}

}  // namespace
