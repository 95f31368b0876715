// The report viewer as a real window on its own 1920 x 1080 X server: its place and size
// as another program reads them, one viewer after a second opening, and the placement its
// file keeps.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "WinTest.h"
#include "support/ApiTblDouble.h"
#include "support/RecordingVnt2.h"
#include "support/TempDir.h"
#include "support/TestText.h"
#include "support/XmlTree.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/report/VntRep.h"
#include "zfrn/xml/SchemaText.h"

namespace {

// An X server of the size the viewer is placed for, for this test program alone: started
// once, before the platform first opens a display, and ended when the program ends.
class OwnXServer {
public:
  OwnXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
             "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[16] = {0};
    const ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
    close(fds[0]);
    if (n > 0) display_ = ":" + std::string(buf, buf[n - 1] == '\n' ? n - 1 : n);
  }
  ~OwnXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

private:
  pid_t pid_ = -1;
  std::string display_;
};

// The page window of the test: its captioned windows are real tool windows.
class RealOwner : public RecordingVnt2 {
public:
  Zwnd* NvoWndDlg(int, const zchar* caption, int x, int y, int w, int h, VntZ* sink) override {
    return Frn().win->NvoVntTool(caption, x, y, w, h, sink, nullptr);
  }
  GrpR* GetRepGrp(int) override { return rep; }
  GrpR* rep = nullptr;
};

// The display of the program's own server; empty when none could start.
const std::string& OwnDisplay() {
  static OwnXServer server;
  static const bool set = !server.Display().empty() &&
                          setenv("DISPLAY", server.Display().c_str(), 1) == 0;
  static const std::string none;
  return set ? server.Display() : none;
}

class RepViewWinTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo")) GTEST_SKIP() << "Xvfb or xwininfo is missing";
    if (OwnDisplay().empty()) GTEST_SKIP() << "no X server of our own";
    started_ = true;
    dog_ = std::make_unique<Watchdog>(60);
    if (!WinInit()) GTEST_SKIP() << "no display";
    RegVntCls(nullptr);
    mgr_ = std::make_unique<MnjWin2>(nullptr, nullptr);
    saved_ = Frn();
    Frn().xml = &LinkedXml();
    Frn().api = api.Tbl();
    Frn().win = mgr_.get();
    owner = std::make_unique<RealOwner>();
    owner->progDir = FromUtf8(dir.Path());
    page = std::make_unique<PagZ>(0, nullptr, owner.get(), nullptr);
  }
  void TearDown() override {
    if (owner) owner->DelRepVnt();
    RunFor(20);
    page.reset();
    owner.reset();
    mgr_.reset();
    if (started_) Frn() = saved_;
    dog_.reset();
  }
  // A report of one page whose content is 600 x 800 with the rulers of its scale.
  void Report() {
    const std::u16string def = u"<pag xmlns='" + std::u16string(kPageNamespace) +
                               u"' scale='50' tit='Sales'><grp dim='-1,-1,10,20'>"
                               u"<txt>row</txt><br exe='row'/></grp></pag>";
    delete page->RepGrp;
    page->RepGrp = new GrpR(def.c_str(), owner.get(), page.get());
    page->RepGrp->SetRepPage(nullptr, 0, 578, 778, 0, 0, 0, 0, 50, 50, 0, 0, 0, 0, 0, 0, 0, 0,
                             0, nullptr);
    page->RepGrp->RunSec(u"row");
    page->RepGrp->StorePag(0);
    owner->rep = page->RepGrp;
  }
  Zwnd2* Open() {
    owner->Vnt2::OpenRep();
    auto* z = owner->GetRepVnt() ? static_cast<Zwnd2*>(owner->GetRepVnt()->GetZwnd()) : nullptr;
    GtkWindow* t = z ? z->TopWindow() : nullptr;
    if (t) RunUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(t)); });
    RunFor(50);
    return z;
  }
  // A number xwininfo reports after the label, -1 when missing.
  static int Field(const std::string& info, const std::string& label) {
    const size_t at = info.find(label);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
  }
  // The top-level windows named "Sales".
  static int SalesWindows() {
    const std::string tree = RunToolServed({"xwininfo", "-root", "-tree"});
    int n = 0;
    for (size_t at = tree.find("\"Sales\""); at != std::string::npos; at = tree.find("\"Sales\"", at + 1)) ++n;
    return n;
  }

  bool started_ = false;
  std::unique_ptr<Watchdog> dog_;
  std::unique_ptr<MnjWin2> mgr_;
  FrnCtx saved_;
  ApiTblDouble api;
  TempDir dir;
  std::unique_ptr<RealOwner> owner;
  std::unique_ptr<PagZ> page;
};

TEST_F(RepViewWinTest, OpensCentredOnTheScreenAndASecondOpeningLeavesOne) {
  Report();
  Zwnd2* z = Open();
  ASSERT_NE(z, nullptr);
  const std::string info = RunToolServed({"xwininfo", "-id", std::to_string(XidOf(z))});
  EXPECT_EQ(Field(info, "Absolute upper-left X:"), 635) << info;
  EXPECT_EQ(Field(info, "Absolute upper-left Y:"), 112);
  EXPECT_EQ(Field(info, "Width:"), 650);
  EXPECT_EQ(Field(info, "Height:"), 856);
  EXPECT_EQ(SalesWindows(), 1);

  Report();
  ASSERT_NE(Open(), nullptr);
  RunFor(100);
  EXPECT_EQ(SalesWindows(), 1) << "the first viewer closed";
}

TEST_F(RepViewWinTest, ThePlacementIsKeptForTheNextOpening) {
  Report();
  Zwnd2* z = Open();
  ASSERT_NE(z, nullptr);
  z->SetPlace(0, 100, 60, 900, 760);
  RunFor(50);
  owner->DelRepVnt();
  RunFor(50);
  Report();
  z = Open();
  ASSERT_NE(z, nullptr);
  const std::string info = RunToolServed({"xwininfo", "-id", std::to_string(XidOf(z))});
  EXPECT_EQ(Field(info, "Absolute upper-left X:"), 100) << info;
  EXPECT_EQ(Field(info, "Absolute upper-left Y:"), 60);
  EXPECT_EQ(Field(info, "Width:"), 800);
  EXPECT_EQ(Field(info, "Height:"), 700);
}

}  // namespace
