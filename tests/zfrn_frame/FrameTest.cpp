// The main frame and the page window started through the framework's entry, over the
// platform double and a window manager that makes no windows: the frame operations' slots,
// the start's folder and configuration rules, the frame page, the single instance, the
// command line, the frame's exit and the page window's layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostCtx.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingZwnd.h"
#include "support/TempDir.h"
#include "support/VtableSlot.h"
#include "zfrn/elements/BaseE.h"
#include "zfrn/elements/history/Hist.h"
#include "zfrn/pages/root/GrpP.h"
#include "zfrn/windows/frame/FrnEntry.h"
#include "zfrn/windows/frame/VntFrm.h"
#include "zfrn/windows/page/VntP.h"

namespace {

// ==== Slots ==================================================================================

TEST(VntFSlots, TheTwelveFrameOperationsFollowTheCallbacks) {
  struct Row {
    const char* name;
    int entry;
  };
// The macro turns one operation list into rows holding the name as text and its position in the
// vtable, so a failure names the operation that moved.
#define ZELV_VNTF_ROW(name) Row{#name, VtableEntry(&VntF::name)},
  const Row rows[] = {ZELV_VNTF_OPS(ZELV_VNTF_ROW)};
#undef ZELV_VNTF_ROW
  // Checked first and fatal, because the positions below mean something only when the list has the
  // full count.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(kVntFOps));
  // The operations start right after the slots of VntZ, so a virtual method added there or a
  // change in their order shifts the numbers compared here.
  int slot = VntZ::kSlots;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // With slot at kSlots the first operation is expected at entry kSlots + 1, the next at kSlots
    // + 2. The extra one is there because the slot count takes the destructor once, while the
    // vtable has two entries for it.
    EXPECT_EQ(r.entry, slot++ + 1) << "the destructor takes two entries";
  }
}

// ==== Start helpers ===========================================================================

TEST(PagStart, TheLocalFolderStandsAloneOnlyWithADriveOrFromTheRoot) {
  struct Case {
    const char16_t* local;
    const char16_t* want;
    const char* note;
  };
  // A drive needs its colon: "p" alone is a folder name and is joined to the program folder.
  // Joining keeps the dots of "../../examples" as written, and an empty folder adds no trailing
  // separator.
  const Case cases[] = {
      {u"C:\\pages", u"C:\\pages", "a drive letter"},
      {u"/srv/examples", u"/srv/examples", "an absolute folder of this system"},
      {u"../../examples", u"/opt/z/../../examples", "relative to the program folder"},
      {u"p", u"/opt/z/p", "one letter, no drive"},
      {u"", u"/opt/z", "none: the program folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(VntP::LocalFolder(c.local, u"/opt/z"), c.want);
  }
}

TEST(PagStart, TheFramePageNameLosesItsLeadingUnderscore) {
  struct Case {
    const char16_t* folder;
    const char16_t* frame;
    const char16_t* want;
    const char* note;
  };
  // The separator follows the folder's own style, so "C:\f" is continued with a backslash. The
  // result has no extension, although the page on disk is zs_frame.zpl.
  const Case cases[] = {
      {u"/f", u"_zs_frame", u"/f/zs_frame", "with '_'"},
      {u"/f", u"zs_frame", u"/f/zs_frame", "without: the same page"},
      {u"C:\\f", u"_zs_frame", u"C:\\f\\zs_frame", "a folder written with '\\'"},
      {u"", u"_zs_frame", u"/prog/zs_frame", "no folder: the program folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(VntP::FramePath(c.folder, u"/prog", c.frame), c.want);
  }
}

TEST(PagStart, CommandLineWordsKeepQuotedBlanks) {
  struct Case {
    const char16_t* line;
    std::vector<std::u16string> want;
    const char* note;
  };
  // A word in quotes loses them only when the same quote closes it. In the fourth row the single
  // quote lies inside double quotes and is plain text. An empty line gives no words at all, not
  // one empty word.
  const Case cases[] = {
      {u"/p/Z \"my page.zpl\" x", {u"/p/Z", u"my page.zpl", u"x"}, "double quotes"},
      {u"Z  'a b'  c", {u"Z", u"a b", u"c"}, "single quotes, blanks between words"},
      {u"Z \"open", {u"Z", u"\"open"}, "a quote nobody closes stays"},
      {u"Z \"a 'b\" c", {u"Z", u"a 'b", u"c"}, "only the same quote ends the word"},
      {u"", {}, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(VntP::SplitCmdLine(c.line), c.want);
  }
}

// ==== The start through the entry =============================================================

VntFrm* made = nullptr;  // the frame of the run, while it runs

// A window manager with a command line. It makes no windows, except a recording frame
// window when one is given; closing that records whether the page window's step still ran.
class CmdWin : public RecordingMnjWin {
public:
  std::u16string line;
  // Not owned. While it is null, NvoVntFrm hands out no window; a test that sets it must keep the
  // window alive until Run returns.
  RecordingZwnd* frame = nullptr;
  std::vector<int> closedInStep;
  // The pointer refers to the buffer of line, so a test sets line before Run and leaves it alone
  // during the run.
  const zchar* GetCmdLine() override { return line.c_str(); }
  Zwnd* NvoVntFrm(int, const zchar*, int, int, int, int, Menu*, VntZ*, Zwnd*) override {
    return frame;
  }
  void CloseVnt(Zwnd*) override {
    // Maker assigns made only after NvoMainFrm has returned. A close before that, or one without a
    // page window, is recorded as -1, which keeps it apart from 0, a close outside a step.
    Vnt2* pag = made ? made->GetPagVnt() : nullptr;
    closedInStep.push_back(pag ? pag->InStep() : -1);
  }
};

std::vector<int> ends;  // the codes the process would have ended with
// What the test reads of the frame before the run shuts down.
void (*inspect)(VntFrm* frame) = nullptr;

// Stands in for the frame maker of the entry. The frame page has been loaded by the time
// NvoMainFrm returns, so inspect sees a started frame and runs before the entry goes on. Tests
// whose start ends early leave inspect null, since the lambdas use the frame unchecked.
VntZ* Maker(MnjWin* win, HostCtx* host) {
  made = static_cast<VntFrm*>(NvoMainFrm(win, host));
  if (inspect) inspect(made);
  return made;
}

// Left open on purpose: Cfg appends the test's own elements and the closing tag. The start names
// carry an underscore that the files on disk do not have.
const char kCfgHead[] =
    "<?xml version=\"1.0\"?>\n<config xmlns=\"http://www.zelvarine.com/2003/ZSchema\">\n"
    "<start frame=\"_zs_frame\" page=\"_zs_ini.zpl\"/>\n";
// The page element is the holder without which the start ends. The colour and the status bar are
// what a test later looks for on the root group.
const char kFramePag[] =
    "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><grp dim=\"1,-1,10,20\" "
    "bclr=\"1,2,3\"><page dim=\"-1,-1,10,10\"/><statusBar dim=\"-1,1,10,17\"><sttMnsj/><sttNote id=\"time\"/>"
    "</statusBar></grp></pag>";
// A start page without script: the run loads no script engine and shows no message.
const char kStartPag[] =
    "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" dim=\"-1,-1,10,20\">"
    "<grp dim=\"-1,1,10,20\"><txt>start</txt></grp></pag>";

class StartTest : public ::testing::Test {
public:
  StartTest() {
    // The global context is set aside and replaced by an empty one, so no lock, host or frame
    // maker of an earlier test reaches this run. The hooks have to be set after that replacement,
    // or it would wipe them.
    saved_ = Frn();
    Frn() = FrnCtx{};
    ends.clear();
    made = nullptr;
    inspect = nullptr;
    // Recording the code instead of ending the process lets Run return, so a test can check both
    // the entry's result and the code.
    Frn().procEnd = [](int code) { ends.push_back(code); };
    SetFrameMaker(Maker);
    // The program path decides the program folder, so pointing it into the temporary folder makes
    // the run find its configuration and pages there. The quotes keep the blank inside the first
    // argument.
    win.line = u"\"" + FromUtf8(dir.Path()) + u"/Zelvarine95\" \"first arg.zpl\" x";
  }
  ~StartTest() override {
    // The lock of a run stays for the process; here the next test's run must take its own.
    if (Frn().instanceLock) api.tbl.FileClose(Frn().instanceLock);
    // Comes last because the assignment overwrites instanceLock, the handle closed just before.
    Frn() = saved_;
  }

  void Cfg(const std::string& body) { dir.Write("config.zpl", kCfgHead + body + "</config>\n"); }
  // Performs one complete start and shutdown. Everything the run reads, namely configuration,
  // pages and command line, has to be in place before the call; a test may call it again after
  // rewriting the configuration.
  int Run(int startFlag = 1) {
    Param(startFlag);
    return Principal(nullptr, &win, api.Tbl(), nullptr);
  }

  TempDir dir;
  ApiTblDouble api;
  CmdWin win;

private:
  FrnCtx saved_;
};

TEST_F(StartTest, AMissingFramePageSaysSoAndEndsWithZero) {
  Cfg("<server local=\"\"/>");
  EXPECT_EQ(Run(), 1) << "the entry itself returns as always";
  // This message goes through the platform table, whereas the second instance's message goes
  // through the window manager. The test without a page holder therefore checks both channels for
  // silence.
  EXPECT_EQ(api.messages, std::vector<std::u16string>{u"Frame no encontrado"});
  EXPECT_EQ(ends, std::vector<int>{0});
}

TEST_F(StartTest, AFramePageWithoutPageHolderEndsWithZeroAndNoMessage) {
  // The same layout as the usual frame page but without its page element, so the file is found and
  // only the missing holder can end the start.
  dir.Write("zs_frame.zpl",
            "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><grp dim=\"1,-1,10,20\">"
            "<statusBar dim=\"-1,1,10,17\"><sttMnsj/></statusBar></grp></pag>");
  Cfg("");
  Run();
  EXPECT_TRUE(api.messages.empty());
  EXPECT_EQ(win.Count(RecordingMnjWin::kShowMsg), 0);
  EXPECT_EQ(ends, std::vector<int>{0});
}

TEST_F(StartTest, TheFramePageFillsTheRootGroupFromTheLocalFolder) {
  std::filesystem::create_directory(dir.Sys("pages"));
  dir.Write("pages/zs_frame.zpl", kFramePag);
  // A relative folder, joined to the program folder. The frame page exists only below "pages", so
  // a start without a message shows that it was read from there.
  Cfg("<server local=\"pages\"/>");
  static std::u16string bclr;
  static bool bar;
  inspect = [](VntFrm* f) {
    auto* root = static_cast<VntP*>(f->GetPagVnt())->GetRoot();
    // The placeholder text makes a missing root or attribute show as a failed comparison instead
    // of reading through null.
    bclr = root && root->OwnAtt(u"bclr") ? root->OwnAtt(u"bclr") : u"<none>";
    bar = root && root->StatusBar;
  };
  Run();
  EXPECT_TRUE(api.messages.empty());
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(bclr, u"1,2,3");
  EXPECT_TRUE(bar) << "the frame page's status bar is the root's";
}

TEST_F(StartTest, AnAbsoluteLocalFolderIsUsedAsItStands) {
  // A second temporary folder: the program folder holds no frame page here, so joining the
  // absolute path to it would end in the missing-page message.
  TempDir pages;
  pages.Write("zs_frame.zpl", kFramePag);
  Cfg("<server local=\"" + pages.Path() + "\"/>");
  Run();
  EXPECT_TRUE(api.messages.empty());
  EXPECT_TRUE(ends.empty());
}

TEST_F(StartTest, ASecondInstanceShowsItsMessageAndEndsWithoutWaiting) {
  dir.Write("zs_frame.zpl", kFramePag);
  // Created empty, so that any marker written by the refused instance would show in the comparison
  // after the run.
  dir.Write("mono", "");
  Cfg("<win oneinstance=\"Y\" file=\"mono\"/>");
  // The first instance: another open file holds the lock.
  void* first = api.tbl.FileOpen(dir.Wide("mono").c_str(), 1, 1);
  ASSERT_NE(first, nullptr);
  // A nonzero answer means the lock was taken. It is held until after Run, so the start meets a
  // locked file all the way through.
  ASSERT_NE(api.tbl.FileTryLock(first, 0, -1), 0);
  Run();
  EXPECT_EQ(win.Count(RecordingMnjWin::kShowMsg), 1);
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_EQ(dir.Read("mono"), "") << "the first instance's file is left alone";
  api.tbl.FileClose(first);
}

TEST_F(StartTest, TheOnlyInstanceTakesTheLockAndWritesItsMarker) {
  dir.Write("zs_frame.zpl", kFramePag);
  dir.Write("zs_ini.zpl", kStartPag);
  // Without a first argument, which the start page would be read from first.
  win.line = u"\"" + FromUtf8(dir.Path()) + u"/Zelvarine95\"";
  // No file name is given, so the lock file falls back to "fileMono". The value "Yes" turns the
  // switch on just as "Y" does in the test before.
  Cfg("<win oneinstance=\"Yes\"/>");
  Run();
  EXPECT_EQ(win.Count(RecordingMnjWin::kShowMsg), 0);
  EXPECT_TRUE(ends.empty());
  // The marker is four characters of two bytes each, low byte first. The length 8 is passed
  // explicitly because the text would otherwise end at its first zero byte.
  EXPECT_EQ(dir.Read("fileMono"), std::string("a\0l\0g\0o\0", 8)) << "the default name";
  void* second = api.tbl.FileOpen(dir.Wide("fileMono").c_str(), 1, 1);
  // Asked after Run has returned: the answer 0 shows that the shutdown leaves the lock in place.
  // The fixture's destructor closes it.
  EXPECT_EQ(api.tbl.FileTryLock(second, 0, -1), 0) << "held for the life of the process";
  api.tbl.FileClose(second);
}

TEST_F(StartTest, StartValuesOfTheConfiguration) {
  dir.Write("zs_frame.zpl", kFramePag);
  struct Case {
    const char* win;
    int topmost, max;
    int dim[4];
    const char* note;
  };
  // The first letter decides topmost in either case, and "0" turns it off. For max only "1" counts
  // here, as "2" gives 0. A short dim keeps the numbers it has: "5,6" sets x and y and leaves
  // width and height at 0.
  const Case cases[] = {
      {"<win topmost=\"Si\" dim=\"1,2,300,200\"/>", 1, 0, {1, 2, 300, 200}, "S as in Si"},
      {"<win topmost=\"yes\" max=\"1\"/>", 1, 1, {0, 0, 0, 0}, "y as in yes; no dim: zeros"},
      {"<win topmost=\"0\" max=\"2\" dim=\"5,6\"/>", 0, 0, {5, 6, 0, 0}, "missing numbers"},
      {"<win/>", 0, 0, {0, 0, 0, 0}, "absent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Each row rewrites the configuration and starts again; seen is static but is overwritten by
    // every run's inspect.
    Cfg(c.win);
    static PagStartCfg seen;
    inspect = [](VntFrm* f) { seen = static_cast<VntP*>(f->GetPagVnt())->ReadStartCfg(); };
    Run();
    EXPECT_EQ(seen.topmost, c.topmost);
    EXPECT_EQ(seen.max, c.max);
    EXPECT_EQ((std::vector<int>{seen.x, seen.y, seen.w, seen.h}),
              (std::vector<int>(c.dim, c.dim + 4)));
    // The names come back as configured, with the underscore; it is dropped only when the path is
    // built.
    EXPECT_EQ(seen.frame, u"_zs_frame");
    EXPECT_EQ(seen.page, u"_zs_ini.zpl");
  }
}

TEST_F(StartTest, CommandLineAnswers) {
  dir.Write("zs_frame.zpl", kFramePag);
  Cfg("");
  static std::vector<std::u16string> got;
  got.clear();
  inspect = [](VntFrm* f) {
    Vnt2* p = f->GetPagVnt();
    // Answer 0 is the program folder, 1 the first argument without its extension, 2 and 3 that
    // argument in full. From 10 on the answers are the words of the command line, so 10 is the
    // program, 12 is "x" and 13 is past the end.
    for (int what : {0, 1, 2, 3, 4, 9, 10, 11, 12, 13}) {
      const zchar* a = p->GetCmdArg(what);
      // Null is stored as a visible text because it differs from an empty answer: 4 and 9 give an
      // empty text, 13 gives null.
      got.push_back(a ? a : u"(null)");
    }
  };
  Run();
  const std::u16string prog = FromUtf8(dir.Path());
  const std::vector<std::u16string> want = {
      prog,          u"first arg",  u"first arg.zpl", u"first arg.zpl", u"", u"",
      prog + u"/Zelvarine95", u"first arg.zpl", u"x", u"(null)"};
  EXPECT_EQ(got, want);
}

TEST_F(StartTest, TheFirstArgumentKeepsBackslashesAndLosesOnlyARealExtension) {
  dir.Write("zs_frame.zpl", kFramePag);
  Cfg("");
  win.line = u"\"" + FromUtf8(dir.Path()) + u"/Z\" a.b/c";
  static std::u16string a1, a2;
  inspect = [](VntFrm* f) {
    a1 = f->GetPagVnt()->GetCmdArg(1);
    a2 = f->GetPagVnt()->GetCmdArg(2);
  };
  Run();
  // The slash of "a.b/c" comes back as a backslash. Answer 1 then looks for a dot only after that
  // separator and finds none, while "first arg.zpl" does lose its ending.
  EXPECT_EQ(a2, u"a.b\\c");
  EXPECT_EQ(a1, u"a.b\\c") << "the dot lies before the last separator";
}

TEST_F(StartTest, WithoutAFirstArgumentAnswerOneIsTheProgramFolder) {
  dir.Write("zs_frame.zpl", kFramePag);
  Cfg("");
  win.line = u"\"" + FromUtf8(dir.Path()) + u"/Z\"";
  static std::u16string a1;
  inspect = [](VntFrm* f) { a1 = f->GetPagVnt()->GetCmdArg(1); };
  Run();
  EXPECT_EQ(a1, FromUtf8(dir.Path()));
}

TEST_F(StartTest, TheFrameExitsOnlyWithFlagZeroAndCodeOne) {
  dir.Write("zs_frame.zpl", kFramePag);
  Cfg("");
  static int a, b, c;
  static uint32_t codeBefore, codeAfter;
  static Vnt2* pagAfter;
  inspect = [](VntFrm* f) {
    // The two refused calls come first, because the accepted one deletes the page window and sets
    // the exit code, which would hide whether they had any effect.
    a = f->Exit(1, 1);
    b = f->Exit(0, 0);
    codeBefore = Frn().host->ExitCode;
    c = f->Exit(0, 1);
    codeAfter = Frn().host->ExitCode;
    pagAfter = f->GetPagVnt();
  };
  Run();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(codeBefore, 0u) << "the run went on";
  EXPECT_EQ(c, 1);
  EXPECT_EQ(codeAfter, 1u);
  EXPECT_EQ(pagAfter, nullptr) << "the page window was deleted";
  // The process still ends with 0: the 1 is the run's ExitCode in the host context, not the code
  // passed to procEnd.
  EXPECT_EQ(ends, std::vector<int>{0});
}

TEST_F(StartTest, TheFrameFreesTheNavigationHistoryWithIt) {
  dir.Write("zs_frame.zpl", kFramePag);
  Cfg("");
  static bool listed;
  inspect = [](VntFrm*) {
    // The entry is added while the frame is alive and counted at once, so the null after the run
    // shows that a filled list was released.
    HistInsert(u"_pag2", -1, 0);
    listed = HistLst && HistLst->Items.size() == 1;
  };
  Run();
  EXPECT_TRUE(listed);
  EXPECT_EQ(HistLst, nullptr) << "freed with the frame at the end of the run";
}

TEST_F(StartTest, ClosingFromInsideThePageWindowsStepWaitsUntilTheStepHasEnded) {
  dir.Write("zs_frame.zpl", kFramePag);
  Cfg("");
  RecordingZwnd frame;
  win.frame = &frame;
  static CmdWin* w;
  static std::vector<int> before, after;
  w = &win;
  inspect = [](VntFrm* f) {
    Vnt2* pag = f->GetPagVnt();
    // Menu command 21 closes the window through Vnt2::Close.
    pag->PostAction(0, 0, u"21", nullptr, nullptr);
    int r = 0;
    // PostAction only queues the command; this call runs the step in which it closes the window.
    // The recorded 0 means InStep was already over when the window manager was told.
    pag->OnUser(&r, 0, 0);
    before = w->closedInStep;
    // The recording window manager destroys nothing, so the page window can be closed a second
    // time, now outside a step, which adds the second 0.
    pag->Close(0, 0);
    after = w->closedInStep;
  };
  Run();
  EXPECT_EQ(before, std::vector<int>{0}) << "destroyed once, after the step's last stage";
  EXPECT_EQ(after, (std::vector<int>{0, 0})) << "outside a step at once";
}


// ==== Layouts of the page window ==============================================================

// Two framed sections of cards: narrowing the window narrows the sections, whose cards keep
// their boxes; the first card's rows are spaced by "hSpace".
const char kCardsPag[] =
    "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" dim=\"-1,-1,10,20\"><grp dim=\"-1,-1,10,20\">"
    "<grp dim=\"-1,6,10,20\" brdr=\"2,1\"><txt>Section one</txt><br/>"
    "<grp id=\"c1\" dim=\"8,3,10,20\" brdr=\"1,1\"><txt>Customer</txt><br/><txt>12.50</txt></grp>"
    "<grp dim=\"8,3,10,20\" brdr=\"1,1\"><txt>Invoice</txt><br/><txt>7</txt></grp>"
    "<grp dim=\"8,3,10,20\" brdr=\"1,1\"><txt>Due</txt><br/><txt>tomorrow</txt></grp></grp><br/>"
    "<grp dim=\"-1,6,10,20\" brdr=\"2,1\"><txt>Section two with a longer title that wraps</txt>"
    "<grp dim=\"8,3,10,20\" brdr=\"1,1\"><txt>Owner</txt><br/><txt>A. N. Other</txt></grp>"
    "</grp></grp></pag>";

struct Box {
  int x, y, w, h;
  // Member-wise equality lets two whole layouts be compared as vectors, which relies on Boxes
  // listing the elements in the same order each time.
  bool operator==(const Box&) const = default;
};

// Every element's box under the root, depth first.
void Boxes(Base* e, std::vector<Box>* out) {
  out->push_back({e->X, e->Y, e->W, e->H});
  for (size_t i = 0; i < e->GetChildCnt(); ++i) {
    if (Base* c = e->GetChildAt(i)) Boxes(c, out);
  }
}

// Looks at the element itself before its children, so with duplicate ids the first one in page
// order wins. Only an own id counts, not one inherited or taken from a style.
Base* FindId(Base* e, const zchar* id) {
  if (const zchar* own = e->OwnAtt(u"id"); own && TxtCmp(own, id) == 0) return e;
  for (size_t i = 0; i < e->GetChildCnt(); ++i) {
    Base* c = e->GetChildAt(i);
    if (Base* f = c ? FindId(c, id) : nullptr) return f;
  }
  return nullptr;
}

// What one paint of the whole client area did: the layouts it ran and the groups it measured
// (a group's layout measures its frame as a control face that is not drawn).
struct PaintRun {
  unsigned layouts = 0;
  int groupsLaidOut = 0;
  std::vector<Box> boxes;
  bool drew = false;
};

PaintRun PaintAll(VntP* p, RecordingZwnd* frame) {
  RecordingDevCon dc;
  // Layouts is a running total, so the value from before the paint is subtracted to get the
  // layouts of this paint alone.
  const unsigned before = p->Layouts();
  p->OnPaint(&dc, 0, 0, frame->clientW, frame->clientH);
  PaintRun r;
  r.layouts = p->Layouts() - before;
  for (const auto& c : dc.ctls) r.groupsLaidOut += c.draw == 0;
  // Read after the paint, so the boxes include whatever layout the paint itself ran.
  Boxes(p->GetRoot(), &r.boxes);
  r.drew = !dc.texts.empty();
  return r;
}

TEST_F(StartTest, ThePageIsLaidOutOncePerChangeAndAResizeKeepsTheGroupsWhoseBoxStayed) {
  std::filesystem::create_directory(dir.Sys("pages"));
  dir.Write("pages/zs_frame.zpl", kFramePag);
  dir.Write("pages/zs_ini.zpl", kCardsPag);
  Cfg("<server local=\"pages\"/>");
  // Without a first argument, which the start page would be read from first.
  win.line = u"\"" + FromUtf8(dir.Path()) + u"/Zelvarine95\"";
  static RecordingZwnd frame;
  // The client size is set before Run because the start already lays the page out at it; the first
  // paint at the same size then needs no layout.
  frame.clientW = 400;
  frame.clientH = 300;
  win.frame = &frame;
  static unsigned startLayouts;
  static PaintRun first, exposed, afterInput, resized, full, changedResized, fullAgain;
  inspect = [](VntFrm* f) {
    auto* p = static_cast<VntP*>(f->GetPagVnt());
    startLayouts = p->Layouts();
    first = PaintAll(p, &frame);
    exposed = PaintAll(p, &frame);
    // Input marks the page as possibly changed, so the next paint does a full layout at an
    // unchanged size. The test uses this to get a reference for each width.
    p->NoteInput();
    afterInput = PaintAll(p, &frame);
    // Only the width changes and no input is noted, so this paint takes the resize path. The one
    // after it repeats width 250 as a full layout for comparison.
    frame.clientW = 250;
    resized = PaintAll(p, &frame);
    p->NoteInput();
    full = PaintAll(p, &frame);
    // A script's change of the first card's spacing repaints the card, then the window
    // widens again: the card is laid out anew although its box stays.
    Base* card = FindId(p->GetRoot(), u"c1");
    // A failure here leaves only the lambda; the run goes on and the last two results stay empty.
    ASSERT_NE(card, nullptr);
    Base::AsE(card)->SetAttById(u"c1", u"hSpace", u"9", nullptr, nullptr, nullptr);
    frame.clientW = 400;
    changedResized = PaintAll(p, &frame);
    p->NoteInput();
    fullAgain = PaintAll(p, &frame);
  };
  Run();
  EXPECT_EQ(startLayouts, 1u) << "the start's pages wait for one layout at the placed size";
  EXPECT_EQ(first.layouts, 0u) << "the first paint draws what the start laid out";
  EXPECT_TRUE(first.drew);
  EXPECT_EQ(exposed.layouts, 0u) << "painting again without a change only draws";
  EXPECT_EQ(afterInput.layouts, 1u) << "input may have changed the page";

  EXPECT_EQ(resized.layouts, 1u);
  EXPECT_EQ(full.layouts, 1u);
  EXPECT_EQ(resized.boxes, full.boxes) << "a resize alone places everything as a full layout";
  EXPECT_NE(resized.boxes, afterInput.boxes) << "the sections follow the width";
  EXPECT_GT(resized.groupsLaidOut, 0);
  // Both paints ran one layout at width 250, so the smaller count can only come from groups that
  // were skipped.
  EXPECT_LT(resized.groupsLaidOut, full.groupsLaidOut) << "the cards kept their layout";

  EXPECT_EQ(changedResized.layouts, 1u);
  // The same resize path as before, but now without skipped groups: the script's change rules out
  // reusing earlier layouts, so the count equals that of a full layout.
  EXPECT_EQ(changedResized.groupsLaidOut, fullAgain.groupsLaidOut)
      << "after a change every group is laid out";
  EXPECT_EQ(changedResized.boxes, fullAgain.boxes);
  // Both were taken at width 400, so the new spacing alone accounts for the difference.
  EXPECT_NE(changedResized.boxes, afterInput.boxes) << "the card's rows moved apart";
}

}  // namespace
