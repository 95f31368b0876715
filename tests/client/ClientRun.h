// Running the real client in tests: the program folder with a configuration made from the
// example one, one run of the program with its standard error kept, an X server of a test's
// own, shell commands, windows found through xdotool and screen pixels read through GDK's
// root window. Every wait is bounded.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtk/gtk.h>

#include "support/ScreenPixel.h"
namespace client_run {

inline const std::string kDir = ZELV_CLIENT_DIR;
inline const std::string kProg = kDir + "/prog";
inline const std::string kExamples = ZELV_EXAMPLES_DIR;

// In the example frame page: the start page's red box and, once F1 ran its script, green
// (the page's frn.setAtt); the second page's yellow box after F2. All at one point of the
// window, inside both pages' first box below their texts, with the pages placed under the
// frame page's menu bar and tool bar (rows 0 to 72): the red box spans 145-444 by 278-397,
// the yellow one 245-444 by 285-384.
inline constexpr uint32_t kRed = 0xC82828, kGreen = 0x28AA3C, kYellow = 0xF0BE28;
inline constexpr int kBoxX = 300, kBoxY = 360;

inline std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void Spit(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Standard output of a shell command, without its last line break.
inline std::string Sh(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Waits until the shell condition holds; false after the time.
inline bool WaitSh(const std::string& cond, int seconds = 20) {
  return system(("timeout " + std::to_string(seconds) + " sh -c 'until " + cond +
                 "; do sleep 0.2; done'").c_str()) == 0;
}

// The value of the first attribute of that name in the text replaced.
inline void SetAttTxt(std::string* text, const std::string& name, const std::string& value) {
  const size_t at = text->find(" " + name + "=\"");
  if (at == std::string::npos) return;
  const size_t start = at + name.size() + 3;
  text->replace(start, text->find('"', start) - start, value);
}

// examples/config.zpl with its relative server/local made the absolute example folder, the
// frame page and the start page given ("" keeps the example's), and what a test adds to
// its `win`.
inline void WriteCfg(const std::string& extra = "", const std::string& frame = "_zs_frame",
                     const std::string& page = "") {
  std::string cfg = Slurp(kExamples + "/config.zpl");
  SetAttTxt(&cfg, "local", kExamples);
  SetAttTxt(&cfg, "frame", frame);
  if (!page.empty()) SetAttTxt(&cfg, "page", page);
  if (const size_t win = cfg.find("<win "); win != std::string::npos && !extra.empty()) {
    cfg.insert(win + 5, extra + " ");
  }
  Spit(kProg + "/config.zpl", cfg);
  unlink((kProg + "/fileMono").c_str());
}

// The first visible window whose name holds the text, waited for; "" after the time.
inline std::string WaitWindow(const std::string& name, int seconds = 30) {
  return Sh("timeout " + std::to_string(seconds) +
            " sh -c 'until xdotool search --onlyvisible --name \"" + name +
            "\" 2>/dev/null; do sleep 0.2; done' | head -n 1");
}

// True once no visible window's name holds the text any more, within the time.
inline bool WaitGone(const std::string& name, int seconds = 15) {
  return Sh("timeout " + std::to_string(seconds) +
            " sh -c 'while xdotool search --onlyvisible --name \"" + name +
            "\" >/dev/null 2>&1; do sleep 0.2; done; echo gone'") == "gone";
}

// Waits for the message box of that caption and presses Enter in it; false when none shows.
inline bool AnswerBox(const std::string& caption) {
  const std::string box = WaitWindow(caption);
  if (box.empty()) return false;
  Sh("xdotool windowfocus --sync " + box + " key --window " + box + " Return");
  return true;
}

inline std::string XPathIn(const std::string& file, const std::string& expr) {
  return Sh("xmllint --xpath \"" + expr + "\" '" + file + "' 2>/dev/null");
}

// A page file as UTF-8: the client writes page text as UTF-16.
inline std::string Utf8Of(const std::string& path) {
  return Sh("iconv -f UTF-16 -t UTF-8 '" + path + "' 2>/dev/null");
}

// An X server of a test's own, at the size given.
class OwnX {
public:
  explicit OwnX(const char* screen = "1920x1080x24") {
    for (int n = 71; n < 99 && display_.empty(); ++n) {
      if (Exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
          Exists("/tmp/.X" + std::to_string(n) + "-lock")) {
        continue;
      }
      pid_ = fork();
      if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!freopen("/dev/null", "w", stderr)) _exit(127);
        const std::string d = ":" + std::to_string(n);
        execlp("Xvfb", "Xvfb", d.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      if (WaitSh("test -S /tmp/.X11-unix/X" + std::to_string(n), 15)) {
        display_ = ":" + std::to_string(n);
      }
    }
  }
  ~OwnX() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  OwnX(const OwnX&) = delete;
  OwnX& operator=(const OwnX&) = delete;

  const std::string& Display() const { return display_; }
  // The command run against this server.
  std::string On(const std::string& cmd) const { return "DISPLAY=" + display_ + " " + cmd; }

private:
  std::string display_;
  pid_t pid_ = -1;
};

// One run of the program on a display ("" for the test's own), started in the folder given,
// from the program folder given, its standard error kept in a file. The program goes with
// the test: a run that has not ended when the object goes is killed, and so is one whose
// test process dies.
class Client {
public:
  explicit Client(const std::string& name, const std::string& display = "",
                  const std::string& folder = "/", const std::string& progDir = kProg)
      : err_(kDir + "/" + name + ".err"), display_(display) {
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      if (!freopen(err_.c_str(), "w", stderr)) _exit(127);
      if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
      // The program must not depend on the folder it was started from ("/" unless a test
      // needs the files it writes there, such as the navigation history).
      if (chdir(folder.c_str()) != 0) _exit(127);
      const std::string prog = progDir + "/Zelvarine95";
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
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  int Pid() const { return pid_; }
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
  // The command run against this run's display.
  std::string X(const std::string& cmd) const {
    return display_.empty() ? cmd : "DISPLAY=" + display_ + " " + cmd;
  }
  // The visible windows of this run, in the order the server lists them.
  std::vector<std::string> Windows() const {
    std::vector<std::string> out;
    std::stringstream s(
        Sh(X("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null")));
    for (std::string line; std::getline(s, line);) {
      if (!line.empty()) out.push_back(line);
    }
    return out;
  }
  bool Shown(const std::string& w) const {
    for (const std::string& v : Windows()) {
      if (v == w) return true;
    }
    return false;
  }
  // A visible window other than those given, once there is one; "" after the time.
  std::string NewWindow(const std::vector<std::string>& known, int seconds = 30) const {
    for (int i = 0; i < seconds * 5; ++i) {
      for (const std::string& w : Windows()) {
        bool seen = false;
        for (const std::string& k : known) seen = seen || k == w;
        if (!seen) return w;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return "";
  }
  // The frame window of this run, once it is visible; "" after the time.
  std::string Frame(int seconds = 30) const { return NewWindow({}, seconds); }
  // The frame window once it shows and has settled; "" after the time.
  std::string FrameShown() const {
    const std::string w = Frame();
    if (!w.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(800));
    return w;
  }
  // Keys typed into the window, with a pause for the program to take them.
  void Keys(const std::string& window, const std::string& keys) const {
    Sh(X("xdotool windowfocus --sync " + window + " key --delay 80 " + keys));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  // The window that keys typed into the frame open; "" when none shows.
  std::string Opened(const std::string& frame, const std::string& keys) const {
    Keys(frame, keys);
    return NewWindow({frame});
  }
  // True once the window is no longer shown, within ten seconds.
  bool Closed(const std::string& w) const {
    for (int i = 0; i < 50 && Shown(w); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return !Shown(w);
  }
  // The window manager's close box: a WM_DELETE_WINDOW message to the window.
  bool CloseBox(const std::string& w) const {
    return system(X(kDir + "/tools/xclose " + w).c_str()) == 0;
  }
  // Reports of the sanitizers in standard error; the suppressed libraries leave none.
  std::string SanitizerReport() const {
    const std::string e = Slurp(err_);
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error",
                             "has encountered a fatal error"}) {
      if (e.find(mark) != std::string::npos) return e;
    }
    return "";
  }

private:
  std::string err_, display_;
  pid_t pid_ = -1;
  int status_ = -2;
};

struct Geometry {
  int x = 0, y = 0, w = 0, h = 0;
};

// The window's place on the screen and its size, by xdotool.
inline Geometry GeometryOf(const std::string& window) {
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

// The absolute place and size xwininfo gives for a window of the run: x, y, w, h.
inline std::vector<int> WinInfo(const Client& c, const std::string& w) {
  const std::string s = Sh(c.X("xwininfo -id " + w));
  std::vector<int> out;
  for (const char* key :
       {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"}) {
    const size_t at = s.find(key);
    out.push_back(at == std::string::npos ? -1 : std::atoi(s.c_str() + at + std::strlen(key)));
  }
  return out;
}

// The colour of a screen pixel as 0xRRGGBB, read through the root window (gdk_init first).
inline uint32_t Pixel(int x, int y) { return WindowPixel(gdk_get_default_root_window(), x, y); }

// Waits until the pixel has the colour; the colour it had last otherwise.
inline uint32_t WaitPixel(int x, int y, uint32_t want, int seconds = 15) {
  uint32_t got = 0;
  for (int i = 0; i < seconds * 10; ++i) {
    got = Pixel(x, y);
    if (got == want) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return got;
}

// The window's screen area into a PNG beside the test folder, to look at after a run.
inline void Shot(const Geometry& g, const std::string& name) {
  GdkWindow* root = gdk_get_default_root_window();
  if (GdkPixbuf* pb = gdk_pixbuf_get_from_window(root, g.x, g.y, g.w, g.h)) {
    gdk_pixbuf_save(pb, (kDir + "/" + name + ".png").c_str(), "png", nullptr, nullptr);
    g_object_unref(pb);
  }
}

}  // namespace client_run
