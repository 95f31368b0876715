// The report viewer: its counter, its placement, page navigation by keys, wheel and
// numbered commands, the report commands with the export, and opening, closing and
// reopening through the window that holds the report.
#include <memory>
#include <string>
#include <vector>

#include "support/GoneMark.h"
#include "support/TempDir.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/pages/status/ObjStt.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"
#include "zfrn/windows/report/GrpVntRep.h"
#include "zfrn/windows/report/VntRep.h"
#include "zfrn/xml/SchemaText.h"
#include "zfrn_menu/MenuFixture.h"

namespace {

// Key codes handed to Key: the first four go with kKeyDown and 27 goes with kKeyChar.
enum : int { kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36, kChrEscape = 27 };

// A platform window that keeps its placement and caption.
class ViewZwnd : public PlacedZwnd {
public:
  int max = 0;
  int place[4] = {0, 0, 0, 0};  // left, top, right, bottom
  std::u16string caption;
  // The edges go into place as given, while dim takes them as position and size: edges 635, 112,
  // 1285, 968 give dim 635, 112, 650, 856.
  int SetPlace(int maximized, int l, int t, int r, int b) override {
    max = maximized;
    place[0] = l, place[1] = t, place[2] = r, place[3] = b;
    dim[0] = l, dim[1] = t, dim[2] = r - l, dim[3] = b - t;
    return 1;
  }
  // Answers from place and not from dim, so a test can move the window just by writing place and
  // the viewer then saves those edges.
  int GetPlace(int* maximized, int* l, int* t, int* r, int* b) override {
    *maximized = max;
    *l = place[0], *t = place[1], *r = place[2], *b = place[3];
    return 1;
  }
  int SetTxt(const zchar* text) override {
    caption = text ? text : u"";
    return 1;
  }
};

// The window that holds the page with the report: its captioned windows keep their
// placement.
class RepOwner : public MenuWnd {
public:
  explicit RepOwner(MenuTestWin* win) : MenuWnd(win), win_(win) {}
  // Stands in for the platform's window creation: the new window is listed in made and counted in
  // liveWnds, which the closing tests expect back at 0. Its place stays at zeros until SetPlace is
  // called.
  Zwnd* NvoWndDlg(int, const zchar*, int x, int y, int w, int h, VntZ*) override {
    auto* z = new ViewZwnd;
    z->dim[0] = x, z->dim[1] = y, z->dim[2] = w, z->dim[3] = h;
    win_->made.push_back(z);
    ++win_->liveWnds;
    return z;
  }
  // The argument is ignored, since the owner has a single report. Null until Report has run, which
  // is the case that must open no viewer.
  GrpR* GetRepGrp(int) override { return rep; }
  // Not owned: the page's RepGrp holds the same object, and Report sets this again after it
  // replaces that one.
  GrpR* rep = nullptr;

private:
  MenuTestWin* win_;
};

class RepViewTest : public MenuTest {
protected:
  // The screen size is what the expected placement rests on: a window of 650 x 856 centred on 1920
  // x 1080 starts at 635, 112. The program directory is the temporary one, so configRep.zpl and
  // zs_print.zpl are found there and no placement carries over between tests.
  void SetUp() override {
    win.screen[0] = 1920;
    win.screen[1] = 1080;
    owner.progDir = FromUtf8(dir.Path());
    page = std::make_unique<PagZ>(0, nullptr, &owner, nullptr);
  }
  // The viewer goes first, while the page and the report it shows still exist; the page goes last.
  void TearDown() override {
    owner.DelRepVnt();
    for (EXml* e : elms_) xml_->DelElm(e);
    page.reset();
  }
  // A report of n pages, one row each, on a paper of 578 x 778 units: with the rulers of
  // its scale, a content of 600 x 800.
  GrpR* Report(int pages) {
    const std::u16string def = u"<pag xmlns='" + std::u16string(kPageNamespace) +
                               u"' scale='50' tit='Sales'><grp dim='-1,-1,10,20'>"
                               u"<txt>row</txt><br exe='row'/></grp></pag>";
    // The old report is deleted even if a viewer is showing it; the last test relies on this to
    // check that the viewer lets go of it.
    delete page->RepGrp;
    page->RepGrp = new GrpR(def.c_str(), &owner, page.get());
    GrpR* rep = page->RepGrp;
    // The width 578 set here is what getParamRep later reads back as sizeX.
    rep->SetRepPage(nullptr, 0, 578, 778, 0, 0, 0, 0, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    for (int i = 0; i < pages; ++i) {
      rep->RunSec(u"row");
      // Pages are added only between rows, so Report(3) adds two to the one already there and
      // Report(1) adds none.
      if (i + 1 < pages) rep->AddPag();
    }
    // No AddPag follows the last page, so it is stored here by its index: 4 for a report of five.
    rep->StorePag(rep->PagCount() - 1);
    owner.rep = rep;
    return rep;
  }
  // The viewer opened by the owner and given the focus, as the platform does once shown.
  VntRep* Open() {
    // The qualified name runs the Vnt2 version directly, without virtual dispatch.
    owner.Vnt2::OpenRep();
    auto* v = dynamic_cast<VntRep*>(owner.GetRepVnt());
    // Without a report there is no viewer to focus, and Open then returns null.
    if (v) v->OnSetFocus(0, 0, 0);
    return v;
  }
  // The cast holds because RepOwner makes every captioned window a ViewZwnd.
  static ViewZwnd* Z(VntRep* v) { return static_cast<ViewZwnd*>(v->GetZwnd()); }
  static std::u16string Counter(VntRep* v) {
    auto* note = dynamic_cast<NotaDePie*>(v->GetRoot()->Stts->FindItem(u"sttNote"));
    return note ? U16(note->GetTxt()) : u"<none>";
  }
  // A report command: the name, then the arguments.
  EXml* Cmd(const std::vector<std::u16string>& parts) {
    EXml* c = xml_->NvoElm();
    elms_.push_back(c);
    for (const auto& p : parts) c->AddChild(u"a", p.c_str());
    return c;
  }
  // Each run gets a new result element, so an answer left by an earlier command cannot be read as
  // this one's.
  std::u16string Run(VntRep* v, const std::vector<std::u16string>& parts) {
    EXml* result = Cmd({});
    v->ExecFrnCmdLst(nullptr, Cmd(parts), result);
    return U16(result->GetVal());
  }
  // A text file as the platform reads it.
  std::u16string ReadTxt(const std::string& name) {
    const std::u16string path = dir.Wide(name);
    const int n = api.tbl.TxtGetLen(path.c_str());
    // An empty file also counts as missing, since both give no positive length.
    if (n <= 0) return u"<missing>";
    std::u16string t(static_cast<size_t>(n), u'\0');
    api.tbl.TxtLoad(path.c_str(), t.data(), t.size(), nullptr);
    // Going through c_str cuts the text at its first null, so unused room at the end of the buffer
    // does not reach the comparisons.
    return t.c_str();
  }
  static int Count(const std::u16string& text, const std::u16string& piece) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches count too.
    for (size_t at = text.find(piece); at != std::u16string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  }
  static void Key(VntRep* v, int code, int kind, int ctrl) {
    VnEvntK2 k(code, kind, 0, ctrl, 0);
    v->OnKeyEvnt(&k);
  }

  // Declared before owner so that it is destroyed after it, and the directory outlasts the window
  // that uses it.
  TempDir dir;
  RepOwner owner{&win};
  std::unique_ptr<PagZ> page;
  std::vector<EXml*> elms_;
};

// The text is nine characters with the bar in the fifth place. Up to three digits are aligned to
// the right before the bar with a space after them; a fourth digit takes that space. Longer
// numbers lose their last digits: 12345 of 123456 shows as 1234/1234.
TEST(RepViewCounter, NumberBeforeTheBarCountAfterIt) {
  const struct {
    int number, count;
    const char16_t* text;
  } rows[] = {
      {1, 5, u"  1 / 5  "},
      {12, 120, u" 12 / 120"},
      {1234, 5678, u"1234/5678"},
      {12345, 123456, u"1234/1234"},
      {999, 1000, u"999 /1000"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.text));
    EXPECT_EQ(GrpVntRep::PageNoTxt(r.number, r.count), r.text);
  }
}

// The window is the page plus 50 across and 56 down, so 600 x 800 gives 650 x 856 at (1920 - 650)
// / 2 = 635 and (1080 - 856) / 2 = 112. An oversized page would start left of the screen, so it is
// moved to 20 and its width becomes 1920 - 20 - 40 = 1860. On a screen of 120 the same rule leaves
// 60.
TEST(RepViewPlace, SizedToThePageAndCentredOnTheScreen) {
  const struct {
    int w, h, sw, sh;
    int x, y, width, height;
    const char* note;
  } rows[] = {
      {600, 800, 1920, 1080, 635, 112, 650, 856, "centred"},
      {2000, 2000, 1920, 1080, 20, 20, 1860, 1020, "cut 40 from the right and bottom edges"},
      {100, 100, 120, 120, 20, 20, 60, 60, "at least 20 from the top left"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    int x, y, w, h;
    FitRepVnt(r.w, r.h, r.sw, r.sh, &x, &y, &w, &h);
    EXPECT_EQ(x, r.x);
    EXPECT_EQ(y, r.y);
    EXPECT_EQ(w, r.width);
    EXPECT_EQ(h, r.height);
  }
}

TEST_F(RepViewTest, OpensOnThePlaceOfItsFirstPage) {
  Report(5);
  VntRep* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Counter(v), u"  1 / 5  ");
  ViewZwnd* z = Z(v);
  EXPECT_EQ(z->caption, u"Sales");
  EXPECT_EQ(z->max, 0);
  EXPECT_EQ(z->place[0], 635);
  EXPECT_EQ(z->place[1], 112);
  // The window was given its right and bottom edges, so the size is the difference between
  // opposite edges.
  EXPECT_EQ(z->place[2] - z->place[0], 650);
  EXPECT_EQ(z->place[3] - z->place[1], 856);
  EXPECT_EQ(z->shown, 1);
}

TEST_F(RepViewTest, WithoutAReportNoViewerOpens) {
  Open();
  EXPECT_EQ(owner.GetRepVnt(), nullptr);
}

// The steps share one viewer, and each starts from the page the step before left: Ctrl+End reaches
// index 4, the next key must stay there, and Ctrl+Home returns to 0.
TEST_F(RepViewTest, KeysMoveBetweenPagesWithinTheReport) {
  Report(5);
  VntRep* v = Open();
  GrpVntRep* root = v->GetRoot();
  const struct {
    int code, kind, ctrl;
    int index;
    const char* note;
  } steps[] = {
      {kVkNext, kKeyDown, 1, 1, "Ctrl+Page Down"},
      {kVkNext, kKeyDown, 1, 2, "again"},
      {kVkPrior, kKeyDown, 1, 1, "Ctrl+Page Up"},
      {kVkEnd, kKeyDown, 1, 4, "Ctrl+End"},
      {kVkNext, kKeyDown, 1, 4, "no page after the last"},
      {kVkHome, kKeyDown, 1, 0, "Ctrl+Home"},
      {kVkPrior, kKeyDown, 1, 0, "no page before the first"},
      {kVkNext, kKeyDown, 0, 1, "Page Down the page leaves"},
      {kVkPrior, kKeyDown, 0, 0, "Page Up the page leaves"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.note);
    Key(v, s.code, s.kind, s.ctrl);
    EXPECT_EQ(root->Index, s.index);
    // Index counts from 0 and the counter from 1.
    EXPECT_EQ(Counter(v), GrpVntRep::PageNoTxt(s.index + 1, 5));
  }
}

TEST_F(RepViewTest, CtrlEndOnTheLastPageRebuildsIt) {
  Report(3);
  VntRep* v = Open();
  GrpVntRep* root = v->GetRoot();
  Key(v, kVkEnd, kKeyDown, 1);
  // The mark tells whether this very group was destroyed. Comparing pointers would not be enough,
  // since a new group may get the old one's address.
  const auto gone = GoneMark::In(root->View->EdtGrp);
  Key(v, kVkNext, kKeyDown, 1);
  EXPECT_FALSE(*gone) << "nothing after the last page";
  Key(v, kVkEnd, kKeyDown, 1);
  EXPECT_TRUE(*gone) << "built again";
}

TEST_F(RepViewTest, TheWheelAndTheNumberedCommands) {
  Report(4);
  VntRep* v = Open();
  GrpVntRep* root = v->GetRoot();
  // Values below 1 go back and 1 goes forward. The result tells whether the page changed, so going
  // back from the first page gives 0.
  EXPECT_EQ(root->WheelPage(-1), 0) << "before the first";
  EXPECT_EQ(root->WheelPage(1), 1);
  EXPECT_EQ(root->Index, 1);
  EXPECT_EQ(root->WheelPage(0), 1) << "below 1 goes back";
  EXPECT_EQ(root->Index, 0);
  const struct {
    // At either end the index stays put, as with kRepNext on page index 3, yet the page is still
    // rebuilt. Ctrl+Page Down differs: past the last page it leaves the group alone.
    int cmd, index;
  } cmds[] = {{kRepLast, 3}, {kRepNext, 3}, {kRepPrev, 2}, {kRepFirst, 0}, {kRepPrev, 0}};
  for (const auto& c : cmds) {
    SCOPED_TRACE(c.cmd);
    // Marked anew in each round, because the command before has replaced the group.
    const auto gone = GoneMark::In(root->View->EdtGrp);
    EXPECT_EQ(v->ExecMenuCmd(c.cmd, 0, nullptr), 1);
    EXPECT_EQ(root->Index, c.index);
    EXPECT_TRUE(*gone) << "always built again";
  }
  // An unknown command is reported as not handled.
  EXPECT_EQ(v->ExecMenuCmd(99, 0, nullptr), 0);
}

TEST_F(RepViewTest, ReportCommands) {
  GrpR* rep = Report(5);
  VntRep* v = Open();
  GrpVntRep* root = v->GetRoot();
  EXPECT_EQ(Run(v, {u"PagRep"}), u"5");
  EXPECT_EQ(Run(v, {u"getParamRep", u"sizeX"}), u"578");
  Run(v, {u"setParamRep", u"sizeX", u"2100"});
  EXPECT_EQ(rep->GetPrm(u"sizeX"), 2100);
  Run(v, {u"setParamRep", u"sizeX"});
  // The 0 is not kept as such: sizeX reads 1800 afterwards, while the 2100 above was kept
  // unchanged.
  EXPECT_EQ(rep->GetPrm(u"sizeX"), 1800) << "a missing value is 0";
  EXPECT_EQ(Run(v, {u"getParamRep", u"nothing"}), u"-1");

  // Page numbers in commands count from 1, and one past the end is brought back to the last: 9 of
  // 5 shows index 4.
  Run(v, {u"GoToRep", u"9"});
  EXPECT_EQ(root->Index, 4) << "the last page";
  const Grupo* shown = root->View->EdtGrp;
  Run(v, {u"GoToRep", u"5"});
  EXPECT_EQ(root->View->EdtGrp, shown) << "the page shown: nothing";
  Run(v, {u"GoToRep", u"2"});
  EXPECT_EQ(root->Index, 1);
  EXPECT_EQ(Counter(v), u"  2 / 5  ");
}

TEST_F(RepViewTest, PrintExePromptsOnlyForTheExactWord) {
  Report(1);
  VntRep* v = Open();
  const struct {
    std::vector<std::u16string> cmd;
    int calls, prompt;
    const char* note;
  } rows[] = {
      {{u"printExe", u"lp", u"x", u"prompt"}, 1, 1, "prompt anywhere after the printer"},
      {{u"printExe", u"lp", u"Prompt"}, 1, 0, "another case is no prompt"},
      {{u"printExe"}, 0, 0, "no printer: nothing"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // Cleared for each row, so the count covers that row's command alone.
    win.calls.clear();
    Run(v, r.cmd);
    ASSERT_EQ(win.Count(11), r.calls);
    for (const auto& c : win.calls) {
      if (c.slot == 11) {
        EXPECT_EQ(c.arg, r.prompt);
      }
    }
  }
}

TEST_F(RepViewTest, ExportWritesEveryPageAndLeavesTheViewAlone) {
  Report(3);
  VntRep* v = Open();
  GrpVntRep* root = v->GetRoot();
  Run(v, {u"GoToRep", u"2"});
  // Kept to show that the export goes through all the pages without rebuilding the one on view.
  const Grupo* shown = root->View->EdtGrp;
  const std::u16string file = FromUtf8(dir.Sys("rep.txt"));
  Run(v, {u"export", u"file:" + file});
  EXPECT_EQ(root->Index, 1);
  EXPECT_EQ(root->View->EdtGrp, shown);
  // Each page holds one row, so three matches mean that each page was written once.
  EXPECT_EQ(Count(ReadTxt("rep.txt"), u"row"), 3);

  win.calls.clear();
  Run(v, {u"export", u"format:html", u"clipboard"});
  EXPECT_EQ(win.Count(RecordingMnjWin::kSetClipTxt), 1);

  // The untagged form: mode, path, element.
  Run(v, {u"export", u"1", FromUtf8(dir.Sys("plain.txt"))});
  EXPECT_TRUE(dir.Exists("plain.txt"));
  win.calls.clear();
  Run(v, {u"export", u"format:html"});
  EXPECT_EQ(win.Count(RecordingMnjWin::kSetClipTxt), 0) << "no target: nothing";
}

TEST_F(RepViewTest, EscapeAsksTheOwnerToCloseAndClosingEmptiesTheReport) {
  GrpR* rep = Report(3);
  VntRep* v = Open();
  // Escape only queues a request with the owner; the viewer stays open until DelRepVnt is called
  // below.
  Key(v, kChrEscape, kKeyChar, 0);
  bool closeRep = false;
  auto* q = static_cast<VntEvntGrp2*>(owner.GetEvnts());
  // GetAt gives null past the last event, which ends the loop.
  for (int i = 0; VnEvnt* e = q->GetAt(i); ++i) closeRep |= e->GetType() == kEvntCloseRep;
  EXPECT_TRUE(closeRep);
  owner.DelRepVnt();
  EXPECT_EQ(owner.GetRepVnt(), nullptr);
  // Closing empties the report but does not delete it, so the page can fill it again.
  ASSERT_EQ(rep->PagCount(), 1) << "a new empty first page";
  EXPECT_EQ(rep->PagTxts[0], nullptr);
  EXPECT_NE(rep->CurPag, nullptr);
  EXPECT_EQ(win.liveWnds, 0);
}

TEST_F(RepViewTest, ASecondOpenClosesTheFirstAndThePlacementIsKept) {
  Report(2);
  VntRep* first = Open();
  ViewZwnd* z = Z(first);
  // Stands for the user moving the window; these edges are what GetPlace reports when the viewer
  // closes.
  z->place[0] = 100, z->place[1] = 50, z->place[2] = 900, z->place[3] = 650;
  Report(2);
  VntRep* second = Open();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(win.liveWnds, 1) << "one viewer";
  ViewZwnd* z2 = Z(second);
  EXPECT_EQ(z2->place[0], 100);
  EXPECT_EQ(z2->place[1], 50);
  EXPECT_EQ(z2->place[2], 900);
  EXPECT_EQ(z2->place[3], 650);
  z2->max = 1;
  owner.DelRepVnt();
  const std::u16string cfg = ReadTxt("configRep.zpl");
  // The file keeps position and size, not edges: 900 - 100 = 800 and 650 - 50 = 600.
  EXPECT_EQ(Count(cfg, u"dim=\"100,50,800,600\""), 1) << ToUtf8(cfg);
  EXPECT_EQ(Count(cfg, u"max=\"1\""), 1) << ToUtf8(cfg);
}

// The opener's exit destroys the viewer without asking it: its destroy callback keeps the
// placement, since nothing else would.
TEST_F(RepViewTest, TheOpenersExitDestroysTheViewerAndKeepsItsPlacement) {
  Report(2);
  VntRep* v = Open();
  ASSERT_NE(v, nullptr);
  ViewZwnd* z = Z(v);
  z->place[0] = 60, z->place[1] = 30, z->place[2] = 760, z->place[3] = 530;
  owner.DestroySecondary();
  EXPECT_EQ(owner.GetRepVnt(), nullptr);
  EXPECT_EQ(win.liveWnds, 0);
  const std::u16string cfg = ReadTxt("configRep.zpl");
  // Edges 60, 30, 760, 530 are saved as a size of 700 x 500.
  EXPECT_EQ(Count(cfg, u"dim=\"60,30,700,500\""), 1) << ToUtf8(cfg);
}

TEST_F(RepViewTest, TheFramePageFillsTheBarsAndItsNoteShowsTheCounter) {
  const std::u16string page =
      u"<pag xmlns='" + std::u16string(kPageNamespace) + u"'>"
      u"<menu><menu name='Page' hk='P'><menu name='First' macro='31'/>"
      u"<menu name='Next' macro='33'/></menu></menu>"
      u"<tools><tool name='first' macro='31'/><tool name='next' macro='33'/>"
      u"<tool name='last' macro='34'/></tools>"
      u"<statusBar><sttMnsj/><sttNote id='coord' txt=''/><sttFig/></statusBar></pag>";
  // Written before Open, since the viewer fills its bars while opening.
  api.tbl.TxtSave(dir.Wide("zs_print.zpl").c_str(), page.c_str(), 0);
  Report(5);
  VntRep* v = Open();
  GrpVntRep* root = v->GetRoot();
  ASSERT_NE(root->MenuBar, nullptr);
  EXPECT_EQ(root->MenuBar->GetChildCnt(), 2u) << "one title and the last item";
  ASSERT_NE(root->ToolBar, nullptr);
  EXPECT_EQ(root->ToolBar->GetChildCnt(), 3u);
  // Three and not five: the frame page's items replace the two a viewer has without one.
  EXPECT_EQ(root->Stts->GetChildCnt(), 3u) << "the frame page's items";
  EXPECT_EQ(Counter(v), u"  1 / 5  ");
  v->ExecMenuCmd(kRepNext, 0, nullptr);
  EXPECT_EQ(Counter(v), u"  2 / 5  ");
}

TEST_F(RepViewTest, WithoutAFramePageTheStatusBarKeepsTheCounter) {
  Report(2);
  VntRep* v = Open();
  GrpVntRep* root = v->GetRoot();
  EXPECT_EQ(root->MenuBar->GetChildCnt(), 1u) << "the last item alone";
  EXPECT_EQ(root->ToolBar->GetChildCnt(), 0u);
  EXPECT_EQ(root->Stts->GetChildCnt(), 2u) << "the message and the counter";
  EXPECT_EQ(Counter(v), u"  1 / 2  ");
  v->SetMsgBar(1, u"Printed");
  auto* msg = dynamic_cast<MensajeDePie*>(root->Stts->FindItem(u"sttMnsj"));
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(U16(msg->GetMsg()), u"Printed") << "the message bar is the viewer's own";
}

TEST_F(RepViewTest, AScriptsPendingCommandRunsAsAReportCommand) {
  Report(5);
  VntRep* v = Open();
  EXml* result = Cmd({});
  EXml* args = Cmd({u"3"});
  v->SetCmdName(u"GoToRep");
  // The argument is the child holding "3", so GoToRep shows the third page, index 2.
  v->AddCmdArg(args->GetChildAt(0));
  EXPECT_EQ(v->ExecFrnCmd(0, 0, nullptr, nullptr, nullptr, nullptr, result), 1);
  EXPECT_EQ(v->GetRoot()->Index, 2);
  v->SetCmdName(u"PagRep");  // the arguments go with the name
  v->ExecFrnCmd(0, 0, nullptr, nullptr, nullptr, nullptr, result);
  EXPECT_EQ(U16(result->GetVal()), u"5");
  EXPECT_EQ(v->GetRoot()->Index, 2);
}

}  // namespace

namespace {

TEST_F(RepViewTest, AReportBuiltAgainWhileShownLeavesTheViewerWithNone) {
  Report(2);
  VntRep* v = Open();
  Report(3);  // the page's report is deleted and made anew
  // The viewer must drop its pointer when the report dies, or the command and the key below would
  // reach a deleted object. With none it counts 0 pages and stays at index 0.
  EXPECT_EQ(v->GetRoot()->Rep, nullptr);
  EXPECT_EQ(Run(v, {u"PagRep"}), u"0");
  Key(v, kVkNext, kKeyDown, 1);
  EXPECT_EQ(v->GetRoot()->Index, 0);
  owner.DelRepVnt();
  // Closing normally leaves one empty page, so three pages here show that the new report was not
  // touched.
  EXPECT_EQ(owner.rep->PagCount(), 3) << "the new report is not the viewer's";
}

}  // namespace
