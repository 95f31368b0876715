// Line devices on a pseudo-terminal: settings, lines, strip, simulation, notices, close.
#include <string>
#include <thread>
#include <vector>

#include <glib.h>
#include <termios.h>

#include <gtest/gtest.h>

#include "Pty.h"
#include "devices/DevNotice.h"
#include "devices/LineDev.h"
#include "devices/LineSettings.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/TestText.h"
#include "tables/CodePage.h"
#include "tables/Slots.h"

namespace {

using zapi::LineDev;

// Receives the reader's notices on this thread's default main context, as the message loop
// would, and (like a script's handler) takes the device's line at each one when asked to.
class NoticeLoop {
public:
  NoticeLoop() {
    self = this;
    zapi::SetDevNotify(&NoticeLoop::Record);
  }
  ~NoticeLoop() {
    // Notices still queued are delivered here, then the bridge route comes back.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    zapi::SetDevNotify(nullptr);
    self = nullptr;
  }

  // Runs the loop until count notices arrived; false when the watchdog ran out first.
  bool RunUntil(size_t count, int ms = 5000) {
    if (calls.size() >= count) return true;
    want = count;
    loop = g_main_loop_new(nullptr, FALSE);
    guint dog = g_timeout_add(static_cast<guint>(ms), &NoticeLoop::Watchdog, this);
    g_main_loop_run(loop);
    g_source_remove(dog);
    g_main_loop_unref(loop);
    loop = nullptr;
    return calls.size() >= count;
  }

  void* takeFrom = nullptr;              // the device whose line each notice takes
  std::vector<std::u16string> calls;     // handler names, in order
  std::vector<std::u16string> lines;     // lines taken at the notices
  std::vector<void*> objects, contexts;
  std::thread::id thread;                // where the last notice ran

private:
  static void Record(void* object, void* context, const zchar* call) {
    NoticeLoop* l = self;
    l->calls.push_back(call);
    l->objects.push_back(object);
    l->contexts.push_back(context);
    l->thread = std::this_thread::get_id();
    if (l->takeFrom) {
      zchar* line = zapi::DevGetLine(l->takeFrom);
      l->lines.push_back(line);
      delete[] line;
    }
    if (l->loop && l->calls.size() >= l->want) g_main_loop_quit(l->loop);
  }
  static gboolean Watchdog(gpointer data) {
    g_main_loop_quit(static_cast<NoticeLoop*>(data)->loop);
    return G_SOURCE_REMOVE;
  }

  static inline NoticeLoop* self = nullptr;
  GMainLoop* loop = nullptr;
  size_t want = 0;
};

int page;                   // stands for the notify context (a page)
RecordingMnjFrnScr bridge;  // the notify object

struct OpenArgs {
  int port = 1;
  int bufferChars = 64;
  int baud = 9600, dataBits = 8, parity = 'N', stopBits = 1;
  int strip = 0, simulate = 0, parallel = 0;
};

void* Open(const OpenArgs& a, int* failed = nullptr) {
  int dummy = -1;
  return zapi::DevOpen(a.port, failed ? failed : &dummy, a.bufferChars, a.baud, a.dataBits,
                       a.parity, a.stopBits, a.strip, a.simulate, a.parallel, &page, &bridge);
}

// A device on a fresh pseudo-terminal bound as COM1, listening, with a notice loop that
// takes the line at each notice (or, with take false, only counts the notices).
struct Listening {
  Listening(const zchar* handler, int t1, int t2, const OpenArgs& a = {}, bool take = true) {
    pty.BindAs("COM1");
    dev = Open(a);
    if (take) loop.takeFrom = dev;
    listening = dev && zapi::DevListen(dev, handler, t1, t2) == 1;
  }
  ~Listening() { zapi::DevClose(dev); }

  Pty pty;
  NoticeLoop loop;
  void* dev = nullptr;
  bool listening = false;
};

termios Attr(void* dev) {
  termios t{};
  tcgetattr(static_cast<LineDev*>(dev)->Fd(), &t);
  return t;
}

TEST(PortPath, DefaultsAndSettings) {
  for (const char* v : {"ZELV_COM3", "ZELV_LPT2", "ZELV_LPT3"}) ::unsetenv(v);
  EXPECT_EQ(zapi::PortPath(false, 3), "/dev/ttyS2");
  EXPECT_EQ(zapi::PortPath(true, 2), "/dev/lp1");
  ::setenv("ZELV_COM3", "/dev/pts/77", 1);
  EXPECT_EQ(zapi::PortPath(false, 3), "/dev/pts/77");
  EXPECT_EQ(zapi::PortPath(true, 3), "/dev/lp2") << "the setting is per port";
  ::unsetenv("ZELV_COM3");
}

TEST(DevOpen, MissingBusyAndReopenedPorts) {
  ::setenv("ZELV_COM4", "/nonexistent/tty", 1);
  int failed = 0;
  OpenArgs a;
  a.port = 4;
  EXPECT_EQ(Open(a, &failed), nullptr);
  EXPECT_EQ(failed, 1);

  Pty pty;
  pty.BindAs("COM1");
  a.port = 1;
  void* dev = Open(a, &failed);
  ASSERT_TRUE(dev);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(Open(a, &failed), nullptr) << "a port is held exclusively";
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(zapi::DevClose(dev), 1);
  dev = Open(a, &failed);
  EXPECT_TRUE(dev) << "closing releases the port";
  zapi::DevClose(dev);
  EXPECT_EQ(zapi::DevClose(nullptr), 1);
}

TEST(DevOpen, PortNumbersOutsideOneToNineMeanOne) {
  Pty pty;
  pty.BindAs("COM1");
  for (int port : {0, 10, -3}) {
    SCOPED_TRACE(port);
    OpenArgs a;
    a.port = port;
    void* dev = Open(a);
    EXPECT_TRUE(dev);
    zapi::DevClose(dev);
  }
  Pty lpt;
  lpt.BindAs("LPT2");
  OpenArgs a;
  a.port = 2;
  a.parallel = 1;
  void* dev = Open(a);
  EXPECT_TRUE(dev) << "parallel ports are LPTn";
  zapi::DevClose(dev);
}

TEST(DevOpen, LineSettingsReadBack) {
  struct Case {
    const char* note;
    int baud, dataBits, parity, stopBits;
    int wantBaud;
    tcflag_t wantSize, wantParity;  // wantParity: PARENB, PARODD, CMSPAR bits
    bool twoStop;
  };
  const Case cases[] = {
      {"plain 8N1", 9600, 8, 'N', 1, 9600, CS8, 0, false},
      {"unknown rate is 9600", 100, 8, 'N', 1, 9600, CS8, 0, false},
      {"even, two stop", 115200, 7, 'E', 2, 115200, CS7, PARENB, true},
      {"odd", 1200, 5, 'O', 1, 1200, CS5, PARENB | PARODD, false},
      {"mark, one and a half stop as two", 2400, 6, 'M', 0, 2400, CS6, PARENB | PARODD | CMSPAR, true},
      {"space", 4800, 8, 'S', 2, 4800, CS8, PARENB | CMSPAR, true},
      {"bad letter and bits", 38400, 9, 'X', 1, 38400, CS8, 0, false},
      {"rate without a constant", 14400, 8, 'N', 1, 14400, CS8, 0, false},
      {"56000", 56000, 8, 'N', 1, 56000, CS8, 0, false},
      {"128000", 128000, 8, 'N', 1, 128000, CS8, 0, false},
      {"256000", 256000, 8, 'N', 1, 256000, CS8, 0, false},
  };
  Pty pty;
  pty.BindAs("COM1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    OpenArgs a;
    a.baud = c.baud;
    a.dataBits = c.dataBits;
    a.parity = c.parity;
    a.stopBits = c.stopBits;
    void* dev = Open(a);
    ASSERT_TRUE(dev);
    termios t = Attr(dev);
    EXPECT_EQ(zapi::ReadBaud(static_cast<LineDev*>(dev)->Fd()), c.wantBaud);
    // A pseudo-terminal keeps 8 bits without parity whatever it is told; the settings
    // themselves are checked before they reach it.
    termios asked{};
    zapi::LineTermios({c.baud, c.dataBits, c.parity, c.stopBits}, &asked);
    EXPECT_EQ(asked.c_cflag & CSIZE, c.wantSize);
    EXPECT_EQ(asked.c_cflag & (PARENB | PARODD | CMSPAR), c.wantParity);
    EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR), c.wantParity & (PARODD | CMSPAR));
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStop);
    // Every line: raw, receiver on, modem lines ignored, XON/XOFF both ways, no RTS/CTS.
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL | CRTSCTS), CREAD | CLOCAL);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY | INPCK | ICRNL | ISTRIP), IXON | IXOFF | INPCK);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_cc[VSTART], 0x11);
    EXPECT_EQ(t.c_cc[VSTOP], 0x13);
    zapi::DevClose(dev);
  }
}

// Lines as a script's handler sees them: one notice per line, the line taken at each.
TEST(DevListen, TerminatorsCutLines) {
  struct Case {
    const char* note;
    int t1, t2;
    std::vector<std::string> sends;  // each waits for the lines it completes
    std::vector<size_t> linesAfter;  // lines complete after each send
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {"CR LF", 13, 10, {"12.5 kg\r\n13.0 kg\r\n"}, {2}, {u"12.5 kg", u"13.0 kg"}},
      {"CR alone: B ends at the next CR", 13, 0, {"A\rB", "\r"}, {1, 2}, {u"A", u"B"}},
      {"a lone CR inside a CR LF line", 13, 10, {"a\rb\r\n"}, {1}, {u"a\rb"}},
      {"terminator pair split across reads", 13, 10, {"x\r", "\ny\r\n"}, {0, 2}, {u"x", u"y"}},
      {"empty lines count", 10, 0, {"\n\nz\n"}, {3}, {u"", u"", u"z"}},
      {"no terminators: everything read is a line", 0, 0, {"xyz"}, {1}, {u"xyz"}},
      {"ANSI bytes become characters", 10, 0, {"\xe9t\xe9 \x80\n"}, {1}, {u"\u00e9t\u00e9 \u20ac"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Listening l(u"OnWeight", c.t1, c.t2);
    ASSERT_TRUE(l.listening);
    for (size_t i = 0; i < c.sends.size(); ++i) {
      l.pty.Send(c.sends[i]);
      EXPECT_TRUE(l.loop.RunUntil(c.linesAfter[i])) << "send " << i;
    }
    EXPECT_EQ(l.loop.lines, c.lines);
    EXPECT_EQ(l.loop.calls, std::vector<std::u16string>(c.lines.size(), u"OnWeight"));
  }
}

TEST(DevListen, NoticesCarryTheDeviceContextAndRunOnTheLoopThread) {
  Listening l(u"OnLine", 13, 0);
  l.pty.Send("1\r");
  ASSERT_TRUE(l.loop.RunUntil(1));
  EXPECT_EQ(l.loop.objects[0], &bridge);
  EXPECT_EQ(l.loop.contexts[0], &page);
  EXPECT_EQ(l.loop.thread, std::this_thread::get_id());
}

// Without a recording function the notice goes where the framework needs it: to the
// bridge's AddScrCall, on the thread that runs the main loop.
TEST(DevListen, NoticeReachesTheBridgeOnTheLoopThread) {
  struct QuittingBridge : RecordingMnjFrnScr {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    ~QuittingBridge() override { g_main_loop_unref(loop); }
    void AddScrCall(ScrPage p, const zchar* call) override {
      RecordingMnjFrnScr::AddScrCall(p, call);
      g_main_loop_quit(loop);
    }
  } own;
  Pty pty;
  pty.BindAs("COM1");
  int failed = 0;
  void* dev = zapi::DevOpen(1, &failed, 64, 9600, 8, 'N', 1, 0, 0, 0, &page, &own);
  ASSERT_TRUE(dev);
  zapi::DevListen(dev, u"OnScale", 13, 0);
  pty.Send("7\r");
  guint dog = g_timeout_add(5000, [](gpointer l) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(l));
    return G_SOURCE_REMOVE;
  }, own.loop);
  g_main_loop_run(own.loop);
  g_source_remove(dog);
  zapi::DevClose(dev);
  auto calls = own.ScrCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].page, &page);
  EXPECT_EQ(calls[0].call, u"OnScale");
  EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
}

TEST(DevListen, WithoutHandlerOrContextNoNotice) {
  Pty pty;
  pty.BindAs("COM1");
  int failed = 0;
  // A device without a notify context keeps lines but asks for no handler.
  void* quiet = zapi::DevOpen(1, &failed, 64, 9600, 8, 'N', 1, 0, 0, 0, nullptr, &bridge);
  ASSERT_TRUE(quiet);
  NoticeLoop loop;
  zapi::DevListen(quiet, u"OnLine", 13, 0);
  pty.Send("q\r");
  for (int i = 0; i < 500 && zapi::DevGetLineLen(quiet) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(zapi::DevGetLineLen(quiet), 1);
  zapi::DevClose(quiet);
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_TRUE(loop.calls.empty());

  // A null handler name is the empty name: no notice either.
  void* dev = Open(OpenArgs{});
  zapi::DevListen(dev, nullptr, 13, 0);
  pty.Send("r\r");
  for (int i = 0; i < 500 && zapi::DevGetLineLen(dev) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  zchar* line = zapi::DevGetLine(dev);
  EXPECT_EQ(U16(line), u"r");
  delete[] line;
  zapi::DevClose(dev);
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_TRUE(loop.calls.empty());
}

TEST(DevListen, OnlyTheLastLineIsKeptWhenNotTaken) {
  Listening l(u"OnWeight", 13, 10, {}, false);  // counts notices but takes nothing
  l.pty.Send("12.5 kg\r\n13.0 kg\r\n");
  ASSERT_TRUE(l.loop.RunUntil(2));
  EXPECT_EQ(zapi::DevGetLineLen(l.dev), 7);
  zchar* line = zapi::DevGetLine(l.dev);
  EXPECT_EQ(U16(line), u"13.0 kg");
  delete[] line;
  line = zapi::DevGetLine(l.dev);
  EXPECT_EQ(U16(line), u"") << "taking clears the line";
  delete[] line;
}

TEST(DevGetLineBuf, CopiesOnlyWhenTheLineFits) {
  Listening l(u"h", 13, 0, {}, false);
  void* dev = l.dev;
  l.pty.Send("abcd\r");
  ASSERT_TRUE(l.loop.RunUntil(1));
  zchar buf[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(zapi::DevGetLineBuf(dev, buf, 4), 0) << "no room for the terminator";
  EXPECT_EQ(buf[0], u'x');
  EXPECT_EQ(zapi::DevGetLineLen(dev), 4);
  EXPECT_EQ(zapi::DevGetLineBuf(dev, buf, 5), 1);
  EXPECT_EQ(U16(buf), u"abcd");
  EXPECT_EQ(zapi::DevGetLineLen(dev), 0);
  EXPECT_EQ(zapi::DevGetLineBuf(dev, buf, 8), 0) << "nothing kept";
}

TEST(DevListen, StripClearsBitSevenBeforeTheCodePage) {
  OpenArgs a;
  a.strip = 1;
  Listening l(u"h", 10, 0, a);
  // 0xb1 0xb2 are "12" with bit 7; 0x8a is LF with bit 7 (in the code page it would be S
  // with caron, so stripping after the conversion would miss the terminator).
  l.pty.Send("\xb1\xb2\x8a" "A\xe2\x8a");
  ASSERT_TRUE(l.loop.RunUntil(2));
  EXPECT_EQ(l.loop.lines, (std::vector<std::u16string>{u"12", u"Ab"}));
}

TEST(DevListen, SimulationGivesTheFixedReading) {
  struct Case {
    const char* note;
    int strip, t1, t2;
    std::u16string line;
  };
  std::string raw(reinterpret_cast<const char*>(zapi::kSimulatedLine), sizeof zapi::kSimulatedLine);
  const Case cases[] = {
      {"stripped, cut at CR LF", 1, 13, 10, u"\x02  +30000 kg BRUTO"},
      {"as received, one line", 0, 0, 0, zapi::CpToWideStr(raw, kCpAnsi)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    OpenArgs a;
    a.strip = c.strip;
    a.simulate = 1;
    Listening l(u"h", c.t1, c.t2, a);
    l.pty.Send("anything");
    ASSERT_TRUE(l.loop.RunUntil(1));
    EXPECT_EQ(l.loop.lines[0], c.line);
  }
}

TEST(DevListen, LineLongerThanTheBufferIsDroppedAndReadingGoesOn) {
  OpenArgs a;
  a.bufferChars = 8;
  Listening l(u"h", 13, 0, a);
  l.pty.Send("0123456789ABCDEF\rok\r");
  ASSERT_TRUE(l.loop.RunUntil(2));
  // The overlong line's tail is all that survives of it; the next line is whole.
  EXPECT_EQ(l.loop.lines.back(), u"ok");
}

TEST(DevListen, ListenAgainReplacesTerminatorsAndHandler) {
  Listening l(u"First", 13, 0);
  l.pty.Send("a\r");
  ASSERT_TRUE(l.loop.RunUntil(1));
  zapi::DevListen(l.dev, u"Second", 10, 0);
  l.pty.Send("b\n");
  ASSERT_TRUE(l.loop.RunUntil(2));
  EXPECT_EQ(l.loop.calls, (std::vector<std::u16string>{u"First", u"Second"}));
  EXPECT_EQ(l.loop.lines, (std::vector<std::u16string>{u"a", u"b"}));
}

TEST(DevClose, WakesAReaderThatWaitsForItsLineToBeTaken) {
  Listening l(u"h", 13, 0, {}, false);
  l.pty.Send("1\r2\r3\r");
  ASSERT_TRUE(l.loop.RunUntil(1));
  // The reader now waits for line 1 to be taken; closing must not wait that out per line.
  zapi::DevClose(l.dev);
  l.dev = nullptr;
  void* again = Open(OpenArgs{});
  EXPECT_TRUE(again);
  zapi::DevClose(again);
}

TEST(DevWrite, WritesTheCharactersThenEachEndCharacter) {
  struct Case {
    const char* note;
    const zchar* text;
    int length, end1, end2;
    std::string wire;
  };
  const Case cases[] = {
      {"both ends", u"AB", 2, 13, 10, "AB\r\n"},
      {"only the second end", u"AB", 2, 0, 10, "AB\n"},
      {"length past the text", u"ABC", 10, 0, 0, "ABC"},
      {"part of the text", u"ABC", 1, 13, 0, "A\r"},
      {"whole text for a negative length", u"xyz", -1, 0, 0, "xyz"},
      {"ANSI code page", u"\u00e9\u20ac", 2, 0, 0, "\xe9\x80"},
      {"character the code page lacks", u"\u4e2d", 1, 0, 0, "?"},
  };
  Pty pty;
  pty.BindAs("COM1");
  void* dev = Open(OpenArgs{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(zapi::DevWrite(dev, c.text, c.length, c.end1, c.end2), static_cast<int>(c.wire.size()));
    EXPECT_EQ(pty.Receive(c.wire.size()), c.wire);
    EXPECT_TRUE(pty.Quiet(20));
  }
  EXPECT_EQ(zapi::DevWrite(dev, u"", 0, 0, 0), 0);
  EXPECT_EQ(zapi::DevWrite(nullptr, u"A", 1, 0, 0), 0);
  zapi::DevClose(dev);
}

TEST(DevSlots, NullDeviceAnswersEmpty) {
  EXPECT_EQ(zapi::DevListen(nullptr, u"h", 13, 10), 0);
  EXPECT_EQ(zapi::DevGetLineLen(nullptr), 0);
  zchar buf[4];
  EXPECT_EQ(zapi::DevGetLineBuf(nullptr, buf, 4), 0);
  zchar* line = zapi::DevGetLine(nullptr);
  ASSERT_TRUE(line);
  EXPECT_EQ(line[0], 0);
  delete[] line;
}

}  // namespace
