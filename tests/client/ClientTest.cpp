// The whole client under Xvfb: the real program started from a test program folder whose
// config.zpl is the example configuration with server/local set to the example folder. The
// screen is read through GDK's root window, keys go in through xdotool, the window manager's
// close box is a WM_DELETE_WINDOW message from a small Xlib helper, and the saved
// configuration is read back with xmllint. Every wait is bounded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtk/gtk.h>

namespace {

const std::string kDir = ZELV_CLIENT_DIR;
const std::string kProg = kDir + "/prog";
const std::string kExamples = ZELV_EXAMPLES_DIR;

std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Standard output of a shell command, without its last line break.
std::string Sh(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The value of the first attribute of that name in the text replaced.
void SetAttTxt(std::string* text, const std::string& name, const std::string& value) {
  const size_t at = text->find(" " + name + "=\"");
  if (at == std::string::npos) return;
  const size_t start = at + name.size() + 3;
  text->replace(start, text->find('"', start) - start, value);
}

// examples/config.zpl with its relative server/local made the absolute example folder, and
// what a test changes in it.
void WriteCfg(const std::string& extra = "", const std::string& frame = "_zs_frame") {
  std::string cfg = Slurp(kExamples + "/config.zpl");
  SetAttTxt(&cfg, "local", kExamples);
  SetAttTxt(&cfg, "frame", frame);
  if (const size_t win = cfg.find("<win "); win != std::string::npos && !extra.empty()) {
    cfg.insert(win + 5, extra + " ");
  }
  std::ofstream(kProg + "/config.zpl", std::ios::binary) << cfg;
  unlink((kProg + "/fileMono").c_str());
}

// One run of the program, its standard error kept in a file. The program goes with the test:
// a run that has not ended when the test does is killed, and so is one whose test process
// dies.
class Client {
public:
  explicit Client(const std::string& name) : err_(kDir + "/" + name + ".err") {
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      FILE* e = freopen(err_.c_str(), "w", stderr);
      (void)e;
      // The program must not depend on the folder it was started from.
      if (chdir("/") != 0) _exit(127);
      const std::string prog = kProg + "/Zelvarine95";
      execl(prog.c_str(), prog.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Client() {
    if (pid_ > 0 && status_ == -2) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The exit code, or -1 when the run did not end by itself within the time.
  int Wait(int seconds = 30) {
    for (int i = 0; i < seconds * 20 && status_ == -2; ++i) {
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return status_ == -2 ? -1 : status_;
  }
  bool Running() {
    int st = 0;
    return status_ == -2 && waitpid(pid_, &st, WNOHANG) == 0;
  }
  // The frame window of this run, once it is visible; "" after the time.
  std::string Frame(int seconds = 30) {
    return Sh("timeout " + std::to_string(seconds) +
              " sh -c 'until xdotool search --onlyvisible --pid " + std::to_string(pid_) +
              " 2>/dev/null; do sleep 0.2; done' | head -n 1");
  }
  // Reports of the sanitizers in standard error; the suppressed libraries leave none.
  std::string SanitizerReport() {
    const std::string e = Slurp(err_);
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                             "LeakSanitizer has encountered a fatal error", "runtime error"}) {
      if (e.find(mark) != std::string::npos) return e;
    }
    return "";
  }

private:
  std::string err_;
  pid_t pid_ = -1;
  int status_ = -2;
};

struct Geometry {
  int x = 0, y = 0, w = 0, h = 0;
};

Geometry GeometryOf(const std::string& window) {
  Geometry g;
  const std::string s = "\n" + Sh("xdotool getwindowgeometry --shell " + window);
  auto num = [&](const char* key) {
    const size_t at = s.find("\n" + std::string(key) + "=");
    return at == std::string::npos ? 0 : std::atoi(s.c_str() + at + std::strlen(key) + 2);
  };
  g.x = num("X");
  g.y = num("Y");
  g.w = num("WIDTH");
  g.h = num("HEIGHT");
  return g;
}

// The colour of a screen pixel as 0xRRGGBB, read through the root window.
uint32_t Pixel(int x, int y) {
  GdkWindow* root = gdk_get_default_root_window();
  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf* pb = gdk_pixbuf_get_from_window(root, x, y, 1, 1);
  if (!pb) return 0xFFFFFFFF;
  const guchar* p = gdk_pixbuf_get_pixels(pb);
  const uint32_t rgb = (p[0] << 16) | (p[1] << 8) | p[2];
  g_object_unref(pb);
  return rgb;
}

// The window's screen area into a PNG beside the test folder, to look at after a run.
void Shot(const Geometry& g, const std::string& name) {
  GdkWindow* root = gdk_get_default_root_window();
  if (GdkPixbuf* pb = gdk_pixbuf_get_from_window(root, g.x, g.y, g.w, g.h)) {
    gdk_pixbuf_save(pb, (kDir + "/" + name + ".png").c_str(), "png", nullptr, nullptr);
    g_object_unref(pb);
  }
}

// Waits until the pixel has the colour; the colour it had last otherwise.
uint32_t WaitPixel(int x, int y, uint32_t want, int seconds = 15) {
  uint32_t got = 0;
  for (int i = 0; i < seconds * 10; ++i) {
    got = Pixel(x, y);
    if (got == want) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return got;
}

// Waits for the message box of that caption and presses Enter in it; false when none shows.
bool AnswerBox(const std::string& caption) {
  const std::string box = Sh("timeout 30 sh -c 'until xdotool search --onlyvisible --name \"" +
                             caption + "\" 2>/dev/null; do sleep 0.2; done' | head -n 1");
  if (box.empty()) return false;
  Sh("xdotool windowfocus --sync " + box + " key --window " + box + " Return");
  return true;
}

std::string XPath(const std::string& expr) {
  return Sh("xmllint --xpath \"" + expr + "\" '" + kProg + "/config.zpl' 2>/dev/null");
}

// What either end of the run writes to config.zpl: the frame's rectangle, no `temp` section
// and an empty password.
void ExpectSavedCfg(const Geometry& g) {
  EXPECT_EQ(XPath("string(/*/*[local-name()='win']/@dim)"), std::to_string(g.x) + "," +
                                                                 std::to_string(g.y) + ",900,600");
  EXPECT_EQ(XPath("count(//*[local-name()='temp'])"), "0");
  EXPECT_EQ(XPath("string(//*[local-name()='user']/@password)"), "");
  EXPECT_EQ(XPath("count(//*[local-name()='user']/@password)"), "1") << "password=\"\"";
}

class ClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    WriteCfg();
  }
};

constexpr uint32_t kFrameBack = 0xECEEF2;  // the frame page's group: 236,238,242
// The start page's red box and, once F1 ran its script, green (the page's frn.setAtt); the
// second page's yellow box after F2; the red box again after Alt+Left. All at one point of
// the window, inside both pages' first box.
constexpr uint32_t kRed = 0xC82828, kGreen = 0x28AA3C, kYellow = 0xF0BE28;
constexpr int kBoxX = 300, kBoxY = 300;

TEST_F(ClientTest, TheFramePaintsAndItsCloseBoxEndsTheRunWithOneAndSavesThePlacement) {
  Client c("closebox");
  const std::string w = c.Frame();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(g.w, 900);
  EXPECT_EQ(g.h, 600);
  // The status bar at the bottom takes the frame page's colour; the start page fills the rest.
  EXPECT_EQ(WaitPixel(g.x + 3, g.y + g.h - 8, kFrameBack), kFrameBack) << "the frame page's colour";
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY, kRed), kRed) << "the start page's framed group";
  Shot(g, "closebox");

  ASSERT_EQ(system((kDir + "/tools/xclose " + w).c_str()), 0);
  EXPECT_EQ(c.Wait(), 1) << "the loop ended and the shut-down ran";
  EXPECT_EQ(c.SanitizerReport(), "");
  ExpectSavedCfg(g);
}

TEST_F(ClientTest, AMaximisedFrameSavesItsRestoredRectangle) {
  WriteCfg("max=\"1\"");
  Client c("maximised");
  const std::string w = c.Frame();
  ASSERT_FALSE(w.empty());
  ASSERT_EQ(system((kDir + "/tools/xclose " + w).c_str()), 0);
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(XPath("string(/*/*[local-name()='win']/@dim)"), "40,40,900,600");
  EXPECT_EQ(XPath("string(/*/*[local-name()='win']/@max)"), "1");
}

TEST_F(ClientTest, ASecondInstanceShowsItsMessageAndEndsWithZeroWithoutWaiting) {
  WriteCfg("oneinstance=\"Y\"");
  Client first("first");
  ASSERT_FALSE(first.Frame().empty());
  Client second("second");
  ASSERT_TRUE(AnswerBox("No more than one instance allowed")) << "the message box shows";
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(second.SanitizerReport(), "");
  EXPECT_TRUE(first.Running()) << "the first instance goes on";
  const std::string w = first.Frame();
  ASSERT_EQ(system((kDir + "/tools/xclose " + w).c_str()), 0);
  EXPECT_EQ(first.Wait(), 1);
}

TEST_F(ClientTest, KeysRunThePagesScriptsOpenTheSecondPageAndGoBack) {
  Client c("pages");
  const std::string w = c.Frame();
  ASSERT_FALSE(w.empty());
  const Geometry g = GeometryOf(w);
  const int bx = g.x + kBoxX, by = g.y + kBoxY;
  EXPECT_EQ(WaitPixel(bx, by, kRed), kRed) << "the start page's framed group";
  Shot(g, "pages-start");
  Sh("xdotool windowfocus --sync " + w + " key F1");
  EXPECT_EQ(WaitPixel(bx, by, kGreen), kGreen) << "OnF1 set the group's bclr";
  Shot(g, "pages-f1");
  Sh("xdotool key F2");
  EXPECT_EQ(WaitPixel(bx, by, kYellow), kYellow) << "the second page";
  Shot(g, "pages-f2");
  Sh("xdotool key alt+Left");
  EXPECT_EQ(WaitPixel(bx, by, kRed), kRed) << "back on the start page, built anew";
  Shot(g, "pages-back");
  // F3 ends the program through frn.exit("frame"): the placement saved, exit code 0.
  Sh("xdotool key F3");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
  ExpectSavedCfg(g);
}

TEST_F(ClientTest, APageHolderBelowTheBarsTakesTheHeightTheyLeave) {
  // The example pages in a folder of the test's own, whose frame page puts its menu and tool
  // bar in the rows above the page holder.
  const std::string pages = kDir + "/barpages";
  std::filesystem::create_directories(pages);
  std::filesystem::copy_file(kExamples + "/zs_ini.zpl", pages + "/zs_ini.zpl",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(pages + "/zs_frame.zpl", std::ios::binary)
      << "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><grp dim=\"1,-1,10,20\" "
         "bclr=\"236,238,242\"><menuBar dim=\"-1,1,10,25\"/><toolBar dim=\"-1,1,48,48\"/>"
         "<page dim=\"-1,-1,10,10\"/><statusBar dim=\"-1,1,10,17\"><sttMnsj/></statusBar>"
         "</grp><menu><menu name=\"File\"><menu name=\"Exit\" macro=\"1\"/></menu></menu>"
         "<tools><tool name=\"home\" img=\"_home\" macro=\"2\"/></tools></pag>";
  std::string cfg = Slurp(kProg + "/config.zpl");
  SetAttTxt(&cfg, "local", pages);
  std::ofstream(kProg + "/config.zpl", std::ios::binary) << cfg;
  Client c("barframe");
  const std::string w = c.Frame();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + 3, g.y + g.h - 8, kFrameBack), kFrameBack) << "the status bar at the bottom";
  EXPECT_EQ(WaitPixel(g.x + kBoxX, g.y + kBoxY + 60, kRed), kRed) << "the start page below the bars";
  Shot(g, "barframe");
  ASSERT_EQ(system((kDir + "/tools/xclose " + w).c_str()), 0);
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(c.SanitizerReport(), "");
}

TEST_F(ClientTest, AFramePageWithoutPageHolderEndsWithZeroAndNoWindow) {
  WriteCfg("", "_zs_second");  // a page, but no page holder in it
  Client c("noholder");
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(Sh("xdotool search --onlyvisible --name . 2>/dev/null"), "") << "no window";
}

TEST_F(ClientTest, AMissingFramePageSaysSoAndEndsWithZero) {
  WriteCfg("", "_no_such_frame");
  Client c("noframe");
  ASSERT_TRUE(AnswerBox("Frame no encontrado")) << "the message box shows";
  EXPECT_EQ(c.Wait(), 0);
  EXPECT_EQ(c.SanitizerReport(), "");
}

}  // namespace
