// Pages that cannot be had, and a server that does not answer, in the real client under
// Xvfb: the built-in error pages, the window that stays live (it paints, its menus open)
// while a page load or a page script's request waits on the tests' own server, the bound that
// ends the wait, Escape that ends it earlier, and a window that draws nothing while nothing
// happens.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ClientRun.h"
#include "support/SrvPeer.h"

namespace {

using namespace client_run;
using Clock = std::chrono::steady_clock;

// The built-in error pages: the outer group's colour, and a point that lies inside the inner
// framed group of the server page (38 columns) but left of the frame page's (33 columns),
// both centred on the page part.
constexpr uint32_t kErrBack = 0xDADDE5;  // 218,221,229
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kFailed = 0x7828A0;  // 120,40,160: the asking page's box after a failed exec
constexpr int kWideX = 275, kWideY = 300;
const char kAddress[] = "400 48";   // in the example frame page's address tool
const char kFileTitle[] = "16 14";  // the menu bar's File title

// A port on which nothing listens: one the system handed out and took back.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  close(fd);
  return port;
}

// The example configuration with server/pages naming the port.
void ServerCfg(int port, const std::string& page = "_zs_second.zpl") {
  WriteCfg("", "_zs_frame", page);
  std::string cfg = Slurp(kProg + "/config.zpl");
  SetAttTxt(&cfg, "pages", "127.0.0.1:" + std::to_string(port));
  Spit(kProg + "/config.zpl", cfg);
}

class PageClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    unsetenv("ZELV_DB_WAIT_MS");
  }
  void TearDown() override { unsetenv("ZELV_DB_WAIT_MS"); }
  // The second example page (it has no OnExit, so a press on the address tool takes the
  // input), then a page name typed into the address tool and Enter.
  static void OpenTyped(const Client& c, const std::string& w, const std::string& name) {
    Sh("xdotool mousemove --window " + w + " " + kAddress + " click 1");
    Sh("xdotool type --delay 60 " + name);
    c.Keys(w, "Return");
  }
  // The run on the second page with the tests' server holding every answer and the server
  // clients' bound shortened to boundMs; "orders" typed into the address tool has reached
  // the server when it returns.
  void StartHeld(const char* name, const char* boundMs) {
    srv = std::make_unique<SrvPeer>();
    // Once released, the server answers with a page of its own.
    srv->onPage = [](const PeerSession&, const PeerReq&) {
      PeerTree t;
      t.Add(u"ok", u"1");
      return std::make_pair(std::u16string(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><pag xmlns=\""
                                           u"http://www.zelvarine.com/2003/ZSchema\" tit=\"Orders\">"
                                           u"<grp dim=\"1,-1,10,20\"/></pag>"),
                            t);
    };
    srv->Hold();
    ServerCfg(srv->Port());
    setenv("ZELV_DB_WAIT_MS", boundMs, 1);
    c = std::make_unique<Client>(name);
    w = c->FrameShown();
    ASSERT_FALSE(w.empty());
    g = GeometryOf(w);
    asked = Clock::now();
    OpenTyped(*c, w, "orders");
    ASSERT_TRUE(srv->WaitFor([&] { return srv->SessionCount() > 0; })) << "the load reached the server";
  }
  long long Since(Clock::time_point t) const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
  }

  std::unique_ptr<SrvPeer> srv;
  std::unique_ptr<Client> c;  // goes before the server it talks to
  std::string w;
  Geometry g;
  Clock::time_point asked;
};

TEST_F(PageClientTest, AMissingLocalPageShowsTheFramePagesErrorPage) {
  WriteCfg("", "_zs_frame", "_nosuch");
  Client c("err-local");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + 100, g.y + 150, kErrBack), kErrBack) << "the error page's group";
  EXPECT_EQ(WaitPixel(g.x + kWideX, g.y + kWideY, kErrBack), kErrBack)
      << "the frame page's narrower box: \"Página no encontrada\"";
  EXPECT_EQ(WaitPixel(g.x + 580, g.y + kWideY, kWhite), kWhite) << "inside its box, right of its button";
  Shot(g, "err-local");
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

TEST_F(PageClientTest, AServerPageWithNoServerListeningShowsTheServerErrorPage) {
  ServerCfg(FreePort());
  Client c("err-stopped");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  const Geometry g = GeometryOf(w);
  OpenTyped(c, w, "orders");
  EXPECT_EQ(WaitPixel(g.x + kWideX, g.y + kWideY, kWhite), kWhite)
      << "the wider box: \"Servidor o página no encontrada\"";
  EXPECT_EQ(WaitPixel(g.x + 100, g.y + 150, kErrBack), kErrBack);
  Shot(g, "err-stopped");
  c.Keys(w, "ctrl+q");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// While the server holds its answer the window goes on: the File menu opens; the load ends
// with the server error page at the bound (shortened to 3 s), not before.
TEST_F(PageClientTest, AServerThatHoldsItsAnswerLeavesTheWindowLiveUntilTheBound) {
  ASSERT_NO_FATAL_FAILURE(StartHeld("wait-bound", "3000"));
  const std::vector<std::string> known = c->Windows();
  Sh("xdotool mousemove --window " + w + " " + kFileTitle + " click 1");
  EXPECT_FALSE(c->NewWindow(known, 3).empty()) << "the File menu opened while the load waited";
  EXPECT_NE(Pixel(g.x + kWideX, g.y + kWideY), kWhite) << "no error page yet";
  Shot(g, "wait-menu");
  EXPECT_EQ(WaitPixel(g.x + kWideX, g.y + kWideY, kWhite, 10), kWhite) << "the error page";
  EXPECT_GE(Since(asked), 2500) << "not before the bound";
  Shot(g, "wait-bound");
  srv->Release();
  c->Keys(w, "ctrl+q");
  EXPECT_EQ(c->Wait(), 0);
  EXPECT_EQ(c->SanitizerReport(), "");
}

// Escape gives the wait up at once, long before the bound (8 s); the page the server sends
// afterwards is not kept as a local copy. The run ends at once.
TEST_F(PageClientTest, EscapeGivesAWaitingLoadUpAtOnceAndStoresNothing) {
  std::filesystem::remove(kProg + "/temp/orders.zpl");
  ASSERT_NO_FATAL_FAILURE(StartHeld("wait-escape", "8000"));
  const auto pressed = Clock::now();
  c->Keys(w, "Escape");
  EXPECT_EQ(WaitPixel(g.x + kWideX, g.y + kWideY, kWhite, 6), kWhite) << "the error page";
  EXPECT_LT(Since(pressed), 4000) << "well before the bound";
  srv->Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(Exists(kProg + "/temp/orders.zpl")) << "no copy of a page given up";
  EXPECT_TRUE(WaitWindow("Orders", 1).empty()) << "the page given up is not shown";
  c->Keys(w, "ctrl+q");
  EXPECT_EQ(c->Wait(5), 0) << "the run ends at once";
  EXPECT_EQ(c->SanitizerReport(), "");
}

// A page script's request to the server while the server holds its answer: F1 on a copy of
// the start page connects to the tests' server and execs; the box turns green when the exec
// answers 1, purple when it fails. The window stays live meanwhile, and no script runs.
class ScriptWaitTest : public PageClientTest {
public:
  void SetUp() override {
    PageClientTest::SetUp();
    if (IsSkipped()) return;
    srv = std::make_unique<SrvPeer>();
    const std::string pages = kDir + "/askpages";
    std::filesystem::create_directories(pages);
    for (const char* f : {"zs_frame.zpl", "zs_second.zpl"}) {
      std::filesystem::copy_file(kExamples + "/" + f, pages + "/" + f,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::string page = Slurp(kExamples + "/zs_ini.zpl");
    const size_t from = page.find("fun Paint()"), to = page.find('\n', from);
    ASSERT_NE(from, std::string::npos);
    page.replace(from, to - from,
                 "fun Paint() { db=new ZDB9; db.connect(\"srv:127.0.0.1\",\"prt:" +
                     std::to_string(srv->Port()) +
                     "\"); if (db.exec()==1) frn.setAtt(\"box\", \"bclr\", \"40,170,60\"); "
                     "else frn.setAtt(\"box\", \"bclr\", \"120,40,160\"); }");
    page.replace(page.find("var frn;"), 8, "var frn, db;");
    Spit(pages + "/ask.zpl", page);
    WriteCfg("", "_zs_frame", "_ask.zpl");
    std::string cfg = Slurp(kProg + "/config.zpl");
    SetAttTxt(&cfg, "local", pages);
    Spit(kProg + "/config.zpl", cfg);
  }
  // The run with the server holding its answers and the bound shortened to boundMs; F1 has
  // sent the exec when it returns.
  void StartAsking(const char* name, const char* boundMs) {
    srv->Hold();
    setenv("ZELV_DB_WAIT_MS", boundMs, 1);
    c = std::make_unique<Client>(name);
    w = c->FrameShown();
    ASSERT_FALSE(w.empty());
    g = GeometryOf(w);
    ASSERT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kRed), kRed) << "the page's box";
    const size_t before = Execs();
    asked = Clock::now();
    Sh("xdotool windowfocus --sync " + w + " key F1");
    ASSERT_TRUE(srv->WaitFor([&] { return Execs() > before; })) << "the exec reached the server";
  }
  size_t Execs() {
    size_t n = 0;
    for (const PeerSession& s : srv->Sessions())
      for (const PeerReq& r : s.reqs) n += r.tree.name == u"exec";
    return n;
  }
  uint32_t Box() const { return Pixel(g.x + kBoxX, g.y + kBoxY); }
  void Quit() {
    c->Keys(w, "ctrl+q");
    EXPECT_EQ(c->Wait(5), 0);
    EXPECT_EQ(c->SanitizerReport(), "");
  }
};

// While the script waits the File menu opens and the box stays as it was; once the server
// answers, the script goes on with the exec's 1.
TEST_F(ScriptWaitTest, TheWindowStaysLiveWhileAScriptWaitsAndTheScriptSeesTheAnswer) {
  ASSERT_NO_FATAL_FAILURE(StartAsking("ask-answer", "8000"));
  const std::vector<std::string> known = c->Windows();
  Sh("xdotool mousemove --window " + w + " " + kFileTitle + " click 1");
  EXPECT_FALSE(c->NewWindow(known, 3).empty()) << "the File menu opened while the script waited";
  EXPECT_EQ(Box(), kRed) << "the script has not gone on";
  Shot(g, "ask-menu");
  srv->Release();
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kGreen, 6), kGreen) << "the exec answered 1";
  EXPECT_LT(Since(asked), 7000) << "at the answer, not at the bound";
  Quit();
}

// A key for the page while its script waits runs no script then: F2 (the second page) waits
// in the queue and is served once the script has had its answer.
TEST_F(ScriptWaitTest, KeysForThePageWaitUntilTheScriptHasItsAnswer) {
  ASSERT_NO_FATAL_FAILURE(StartAsking("ask-keys", "8000"));
  c->Keys(w, "F2");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(Box(), kRed) << "neither script went on";
  srv->Release();
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kYellow, 6), kYellow) << "F2 served after the wait";
  Shot(g, "ask-keys");
  Quit();
}

// Unanswered, the exec fails at the bound (3 s), not before; Escape ends it at once (the bound
// is 8 s), and the answer the server sends later changes nothing.
TEST_F(ScriptWaitTest, TheWaitEndsWithTheRequestsFailureAtTheBoundOrOnEscape) {
  struct Case {
    const char* name;
    const char* boundMs;
    bool escape;
  };
  for (const Case k : {Case{"ask-bound", "3000", false}, Case{"ask-escape", "8000", true}}) {
    SCOPED_TRACE(k.name);
    ASSERT_NO_FATAL_FAILURE(StartAsking(k.name, k.boundMs));
    const auto pressed = Clock::now();
    if (k.escape) c->Keys(w, "Escape");
    EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kFailed, 10), kFailed) << "the exec failed";
    if (k.escape) {
      EXPECT_LT(Since(pressed), 4000) << "well before the bound";
    } else {
      EXPECT_GE(Since(asked), 2500) << "not before the bound";
    }
    Shot(g, k.name);
    srv->Release();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(Box(), kFailed) << "the late answer changes nothing";
    Quit();
    c.reset();
  }
}

// A frame page whose page holder and status bar share one flow line, the message item alone
// in the bar (the frame of the page-window benchmark): idle, the window draws nothing.
TEST_F(PageClientTest, AnIdleWindowDrawsNothing) {
  const std::string pages = kDir + "/idlepages";
  std::filesystem::create_directories(pages);
  std::filesystem::copy_file(kExamples + "/zs_ini.zpl", pages + "/zs_ini.zpl",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(pages + "/zs_frame.zpl", std::ios::binary)
      << "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><grp dim=\"1,-1,10,20\">"
         "<page dim=\"-1,-1,10,10\"/><statusBar dim=\"-1,1,10,17\"><sttMnsj/></statusBar>"
         "</grp></pag>";
  WriteCfg("", "_zs_frame", "_zs_ini.zpl");
  std::string cfg = Slurp(kProg + "/config.zpl");
  SetAttTxt(&cfg, "local", pages);
  Spit(kProg + "/config.zpl", cfg);
  Client c("idle");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  // The start page settles: its first paints, the message item's first layout.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const int paints = std::atoi(Sh(kDir + "/tools/xpaints " + w + " 2000").c_str());
  EXPECT_LE(paints, 1) << "paints in two idle seconds (the clock may change once)";
  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
