// SYS: clock texts, ports, line devices, programs, services, printers, files and mail.
#include "SysObj.h"

#include <unistd.h>

#include <atomic>

#include "ObjTest.h"
#include "support/SmtpPeer.h"
#include "support/TempDir.h"

namespace {

using Calls = std::vector<std::u16string>;

// Runs the SYS object against a platform double that records device, program and printer calls in
// api_.calls, while calls to the owner page land in bridge_.calls. Each test gets its own object,
// and the mail library is released before and after it, so a library bound by one test does not
// serve the next.
class Sys : public ObjTest {
protected:
  ObjExtern* sys_ = nullptr;
  void SetUp() override {
    ObjTest::SetUp();
    SysMailFree();  // each test binds the mail library afresh
    sys_ = Make(NvoClsSystem);
    ASSERT_NE(sys_, nullptr);
  }
  void TearDown() override {
    // The objects go first, because one may still hold a mail session that needs the library to
    // end. The base TearDown clears the list again, which does nothing once it is empty.
    objs_.clear();
    SysMailFree();
    ObjTest::TearDown();
  }
  void Clock(int y, int mo, int d, int h, int mi, int s) {
    api_.fixedTime = ApiTblDouble::Time{y, mo, d, 2, h, mi, s, 0};
  }
};

TEST_F(Sys, KnowsExactlyItsFifteenMethods) {
  ClsExtern* cls = sys_->GetCls();
  for (const zchar* m : {u"date", u"error", u"file", u"lpt", u"mail", u"path", u"printers",
                         u"printdlg", u"printparam", u"shell", u"sound", u"time", u"delay",
                         u"com", u"SCM"}) {
    SCOPED_TRACE(ToUtf8(m));
    EXPECT_EQ(cls->IsMethod(m), 1);
  }
  // Method names match exactly, including case: SCM is known and scm is not.
  for (const zchar* m : {u"scm", u"Date", u"files", u""}) EXPECT_EQ(cls->IsMethod(m), 0);
  int ret = 1;
  EXPECT_EQ(Call(sys_, u"reboot", {}, &ret), u"untouched");
  EXPECT_EQ(ret, 0);
}

TEST_F(Sys, DatesFromTheClockFromPartsAndFromTexts) {
  // A fixed clock makes the rows that read today's date repeatable.
  Clock(2024, 3, 5, 9, 5, 7);
  // Three numbers make a date; a word picks a part of the text after it, or of today if there is
  // none. Parts out of range move to the nearest valid one: February 30 becomes 29 because 2024 is
  // a leap year, and month 13 becomes 12. Year 0 gives no date.
  struct Case {
    std::vector<std::u16string> args;
    std::u16string expected;
    const char* note;
  } cases[] = {
      {{}, u"2024/03/05", "today"},
      {{u"2024", u"2", u"30"}, u"2024/02/29", "the day is clamped to the month"},
      {{u"5", u"1", u"1"}, u"2005/01/01", "two-digit year"},
      {{u"2023", u"13", u"1"}, u"2023/12/01", "the month is clamped"},
      {{u"0", u"5", u"5"}, u"", "no year: no date"},
      {{u"day", u"2024-02-30"}, u"29", "a part of a date text"},
      {{u"month"}, u"3", "a part of today"},
      {{u"year", u"2023.12/31"}, u"2023", "any mix of separators"},
      {{u"day", u"0/4/5"}, u"0", "a text without a year gives no day"},
      {{u"day", u"10/4"}, u"1", "year 10 is 2010; day 0 is clamped to the first"},
      {{u"day", u"junk"}, u"0", "no numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(Call(sys_, u"date", c.args), c.expected);
  }
}

TEST_F(Sys, TimesCarrySixtyAndMidnightIsAClockText) {
  // A second or minute of 60 moves into the next unit: 10:59:60 becomes 11:00:00. The hour does
  // not wrap to 0, so 23:60:05 reads 24:00:05, but it stops at 24: 24:59:60 reads 24:00:00.
  struct Case {
    int h, mi, s;
    std::u16string expected;
  } clocks[] = {
      {9, 5, 7, u"09:05:07"}, {0, 0, 0, u"00:00:00"}, {0, 0, 60, u"00:01:00"},
      {10, 59, 60, u"11:00:00"}, {23, 60, 5, u"24:00:05"}, {24, 59, 60, u"24:00:00"},
  };
  for (const Case& c : clocks) {
    SCOPED_TRACE(ToUtf8(c.expected));
    Clock(2024, 1, 1, c.h, c.mi, c.s);
    EXPECT_EQ(Call(sys_, u"time"), c.expected);
  }
  Clock(2024, 1, 1, 9, 5, 7);
  // Any separators split the text, so "seg" takes 3 from "1.2,3". Without a text the part comes
  // from the clock set above. An unknown word such as "minute" gives an empty text.
  struct Part {
    std::vector<std::u16string> args;
    std::u16string expected;
  } parts[] = {
      {{u"min", u"10:25:07"}, u"25"}, {{u"seg", u"1.2,3"}, u"3"}, {{u"hour", u"7"}, u"7"},
      {{u"hour"}, u"9"},              {{u"seg"}, u"7"},           {{u"minute"}, u""},
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(ToUtf8(p.args[0]));
    EXPECT_EQ(Call(sys_, u"time", p.args), p.expected);
  }
}

TEST_F(Sys, RawPortsAreOpenedWrittenAndClosedPerCall) {
  // With CAR the second argument is a character code, so 27 is sent as the single character 1B
  // hex. Without it the argument is the text, and its escapes are kept. A port that fails to open
  // is neither written nor closed.
  struct Case {
    std::vector<std::u16string> args;
    Calls calls;
    const char* note;
  } cases[] = {
      {{u"3", u""}, {}, "no text, no port"},
      {{u"3"}, {}, "no text at all"},
      {{u"3", u"27", u"CAR"}, {u"PortOpen|3", u"PortWrite|3|\x1b", u"PortClose|3"}, "one character"},
      {{u"0", u"ab\\\"c"}, {u"PortOpen|0", u"PortWrite|0|ab\\\"c", u"PortClose|0"},
       "the text as it stands"},
      {{u"9", u"x"}, {u"PortOpen|9"}, "a port that does not open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    api_.calls.clear();
    int ret = 0;
    // The method leaves the result element alone; success shows only in the answer of Invoke.
    EXPECT_EQ(Call(sys_, u"lpt", c.args, &ret), u"untouched");
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(api_.calls, c.calls);
  }
}

TEST_F(Sys, ALineDeviceOpensListensWritesReadsAndStops) {
  // Before INI there is no device, so GET answers with an empty text and the platform is not
  // called.
  EXPECT_EQ(Call(sys_, u"com", {u"COM1", u"GET"}), u"");  // no device yet
  EXPECT_TRUE(api_.calls.empty());

  // The port number comes from the digit in the name, so LPT2 opens port 2.
  Call(sys_, u"com", {u"LPT2", u"INI", u"9600", u"8", u"78", u"1"});
  EXPECT_EQ(api_.calls, Calls{u"DevOpen|2|1000|9600|8|78|1|0|0|1"});
  EXPECT_EQ(api_.devContext, kPage);
  // The platform takes the bridge as void*. The inner cast first selects the MnjFrnScr part, whose
  // address may differ from that of the whole object, so the comparison is made on the right
  // pointer.
  EXPECT_EQ(api_.devNotify, static_cast<void*>(static_cast<MnjFrnScr*>(&bridge_)));

  api_.calls.clear();
  Call(sys_, u"com", {u"LPT2", u"LISTEN", u"OnPeso", u"13", u"10"});
  Call(sys_, u"com", {u"LPT2", u"SET", u"W", u"13"});
  Call(sys_, u"com", {u"LPT2", u"SET"});
  api_.devLine = u"12.5 kg \\ \"ok\"";
  // A received line is handed out once, with its backslashes and quotes escaped; the next GET
  // finds nothing.
  EXPECT_EQ(Call(sys_, u"com", {u"LPT2", u"GET"}), u"12.5 kg \\\\ \\\"ok\\\"");
  EXPECT_EQ(Call(sys_, u"com", {u"LPT2", u"GET"}), u"");
  Call(sys_, u"com", {u"LPT2", u"BOGUS"});
  Call(sys_, u"com", {u"LPT2"});
  Call(sys_, u"com", {u"LPT2", u"STOP"});
  // Comes after STOP, so the expected calls end with DevClose and "late" is not written.
  Call(sys_, u"com", {u"LPT2", u"SET", u"late"});
  EXPECT_EQ(api_.calls, (Calls{u"DevListen|OnPeso|13|10", u"DevWrite|W|1|13|0",
                               u"DevWrite||0|0|0", u"DevClose|2"}));
}

TEST_F(Sys, DeviceSettingsAndFailedOpens) {
  // A second INI closes the first device; strip is on only for 128; short names are port 0.
  Call(sys_, u"com", {u"COM3", u"INI", u"4800", u"7", u"69", u"2", u"128", u"1"});
  Call(sys_, u"com", {u"CO", u"INI"});
  // The old device is closed before the new one is opened, not after. CO is too short to hold a
  // digit, and its missing settings are passed as 0.
  EXPECT_EQ(api_.calls, (Calls{u"DevOpen|3|1000|4800|7|69|2|1|1|0", u"DevClose|3",
                               u"DevOpen|0|1000|0|0|0|0|0|0|0"}));
  api_.calls.clear();
  api_.devFails = true;
  Call(sys_, u"com", {u"COM4", u"INI", u"9600"});
  Call(sys_, u"com", {u"COM4", u"LISTEN", u"f"});
  EXPECT_EQ(Call(sys_, u"com", {u"COM4", u"GET"}), u"");
  // The device on port 0, still open from the step before, is closed first. The failed open leaves
  // no device, so LISTEN and GET reach nothing and there is no DevClose for port 4.
  EXPECT_EQ(api_.calls, (Calls{u"DevClose|0", u"DevOpen|4|1000|9600|0|0|0|0|0|0"}));
}

TEST_F(Sys, ProgramsServicesSoundsAndDelays) {
  // ThrSleep takes a plain function, so the lambda cannot capture a local; a static variable can
  // be used without a capture. The start value -1 tells "not called" from a delay of 0.
  static std::atomic<int> slept{-1};
  api_.tbl.ThrSleep = [](int ms) { slept = ms; };
  // Shell arguments reach the platform with their escapes still in them, while the display name
  // given to SCM loses its own. Missing arguments become empty texts or 0.
  Call(sys_, u"shell", {u"C:\\prg\\a.exe", u"-f \\\"x\\\"", u"C:\\w", u"1", u"HIDE"});
  Call(sys_, u"shell", {u"b"});
  Call(sys_, u"SCM", {u"install", u"Zsvc", u"Mi \\\"servicio\\\"", u"/opt/z/zsvc"});
  // 999 plays the named file through the platform; another number is passed to the bridge as a
  // beep.
  Call(sys_, u"sound", {u"999", u"ding.wav", u"1"});
  Call(sys_, u"sound", {u"2"});
  EXPECT_EQ(Call(sys_, u"delay", {u"250"}), u"untouched");
  EXPECT_EQ(slept.load(), 250);
  EXPECT_EQ(api_.calls, (Calls{u"ProcRun|C:\\prg\\a.exe|-f \\\"x\\\"|C:\\w|1|4", u"ProcRun|b|||0|0",
                               u"SvcCtl|install|Zsvc|Mi \"servicio\"|/opt/z/zsvc",
                               u"SndPlay|ding.wav|1"}));
  EXPECT_EQ(bridge_.calls, Calls{u"PlayBeep|2"});

  // The words match exactly, so lower-case "hide" falls back to mode 0 like an absent word.
  struct Show {
    const zchar* word;
    int mode;
  } shows[] = {{u"NOACTIVE", 1}, {u"MAXIMIZE", 2}, {u"MINIMIZE", 3}, {u"HIDE", 4}, {u"hide", 0}};
  for (const Show& s : shows) {
    api_.calls.clear();
    Call(sys_, u"shell", {u"p", u"", u"", u"0", s.word});
    // at() throws if no call was recorded, which fails the test instead of reading past the end.
    EXPECT_EQ(api_.calls.at(0), u"ProcRun|p|||0|" + FromUtf8(std::to_string(s.mode)));
  }

  host_.SrvMode = 1;  // a server plays nothing
  api_.calls.clear();
  bridge_.calls.clear();
  Call(sys_, u"sound", {u"999", u"x.wav"});
  Call(sys_, u"sound", {u"1"});
  EXPECT_TRUE(api_.calls.empty());
  EXPECT_TRUE(bridge_.calls.empty());
}

TEST_F(Sys, PathAndPrinterNamesComeBackInBackslashForm) {
  // Stands in for the platform's current folder, with quotes and a backslash in the name, so the
  // escaping has something to work on.
  api_.tbl.DirGetCur = [](zchar* buf, int chars) {
    const std::u16string cur = u"/home/ana/\"obras\"\\x";
    TxtCpyN(buf, cur.c_str(), static_cast<size_t>(chars));
    return static_cast<int>(cur.size());
  };
  EXPECT_EQ(Call(sys_, u"path"), u"/home/ana/\\\"obras\\\"\\\\x");

  api_.printerNames = {u"Caja \\ 1", u"PDF"};
  Call(sys_, u"printers");
  // Fatal, because the lines below use both children without checking for null. Each printer is a
  // child named r and its index, with the printer name in the attribute c0.
  ASSERT_EQ(result_->GetChildCount(nullptr), 2u);
  EXPECT_EQ(U16(result_->GetChildName(0)), u"r0");
  EXPECT_EQ(U16(result_->GetChildAt(0)->GetAttVal(u"c0")), u"Caja \\\\ 1");
  EXPECT_EQ(U16(result_->GetChildName(1)), u"r1");
  EXPECT_EQ(U16(result_->GetChildAt(1)->GetAttVal(u"c0")), u"PDF");
}

TEST_F(Sys, ThePrintDialogKeepsTheChosenSettings) {
  // Before any dialog has been shown, each of these settings reads 0, as do an unknown name and a
  // missing one.
  for (const zchar* s : {u"paper", u"sizeX", u"copies", u"other"}) EXPECT_EQ(Call(sys_, u"printparam", {s}), u"0");
  EXPECT_EQ(Call(sys_, u"printparam"), u"0");

  // What the user picks in the dialog, in the dialog's own order: landscape, paper, width, length,
  // quality, monochrome, collate, copies. The values differ from the arguments given below, so
  // printparam must answer paper 9 and not the 2 that was passed in.
  api_.prnChosen = std::array<int, 8>{1, 9, 2100, 2970, 3, 1, 1, 4};
  api_.prnAnswer = 1;
  int ret = 0;
  // printer, paper, width, length, copies, landscape, collate, monochrome
  Call(sys_, u"printdlg", {u"Caja \\\"1\\\"", u"2", u"100", u"200", u"3", u"0", u"1", u"0"}, &ret);
  EXPECT_EQ(ret, 1);
  // The dialog gets landscape, paper, width, length, quality, monochrome, collate, copies.
  EXPECT_EQ(api_.calls, Calls{u"PrnShowSetup|Caja \"1\"|0|2|100|200|0|0|1|3"});
  EXPECT_EQ(bridge_.calls, Calls{u"GetZwnd|1"});
  struct Case {
    const zchar* name;
    std::u16string value;
  } cases[] = {{u"paper", u"9"},    {u"sizeX", u"2100"}, {u"sizeY", u"2970"}, {u"landscape", u"1"},
               {u"color", u"1"},    {u"copies", u"4"},   {u"collate", u"1"},  {u"quality", u"0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    EXPECT_EQ(Call(sys_, u"printparam", {c.name}), c.value);
  }
  api_.prnAnswer = 0;
  Call(sys_, u"printdlg", {}, &ret);
  EXPECT_EQ(ret, 0);  // the dialog's answer is the call's
}

TEST_F(Sys, FileMethodTakesScriptTextsAndHandsLinesBack) {
  TempDir dir;
  std::u16string path = dir.Wide("notas.txt");
  Call(sys_, u"file", {u"open", path});
  // Writing removes the script escapes, so the file gets plain quotes and one backslash. Reading
  // the line back adds them again, and the script sees the form it wrote.
  Call(sys_, u"file", {u"write", u"dijo \\\"hola\\\" en C:\\\\tmp", u"13_10"});
  Call(sys_, u"file", {u"close"});
  std::string bytes = dir.Read("notas.txt");
  std::u16string text(bytes.size() / 2, 0);
  // Rebuilds UTF-16 from byte pairs, low byte first. The casts to unsigned char keep a byte of 80
  // hex or more from turning negative and spoiling the other half.
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  EXPECT_EQ(text, u"dijo \"hola\" en C:\\tmp\r\n");
  Call(sys_, u"file", {u"open", path});
  EXPECT_EQ(Call(sys_, u"file", {u"read"}), u"dijo \\\"hola\\\" en C:\\\\tmp");
  EXPECT_EQ(Call(sys_, u"file", {u"listNext"}), u"_EOF_");
  EXPECT_EQ(Call(sys_, u"file", {u"listIni", dir.Wide("*.txt")}), u"notas.txt");
  EXPECT_EQ(Call(sys_, u"file"), u"");
}

TEST_F(Sys, DeletingTheObjectClosesWhatItHolds) {
  TempDir dir;
  dir.Write("a.txt", "x");
  Call(sys_, u"com", {u"COM1", u"INI"});
  Call(sys_, u"file", {u"open", dir.Wide("a.txt")});
  Call(sys_, u"file", {u"listIni", dir.Wide("*")});
  // Drops the record of the open, so that only what the deletion does is compared. The file and
  // the listing leave no entry in it; the device leaves one.
  api_.calls.clear();
  // sys_ points to a deleted object from here on and must not be used again.
  Delete(sys_);
  EXPECT_EQ(api_.calls, Calls{u"DevClose|1"});
}

// ---- Mail through the mail library and a test SMTP peer ---------------------------------------

TEST_F(Sys, MailGoesThroughTheMailLibrary) {
  SmtpPeer peer;
  int ret = 0;
  // The test server chooses its own port, so the object has to be told the number before it
  // connects.
  Call(sys_, u"mail", {u"port", FromUtf8(std::to_string(peer.Port()))}, &ret);
  EXPECT_EQ(ret, 1);
  struct Step {
    std::vector<std::u16string> args;
    std::u16string result;
  } steps[] = {
      {{u"server", u"127.0.0.1"}, u"1"},
      {{u"timeout", u"10"}, u"1"},
      {{u"from", u"Caja <caja@example.com>"}, u"1"},
      {{u"to", u"ana@example.com"}, u"1"},
      {{u"subject", u"A\u00f1o \\\"2024\\\""}, u"1"},
      {{u"body", u"L\u00ednea 1"}, u"1"},
      {{u"send"}, u"1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(ToUtf8(s.args[0]));
    EXPECT_EQ(Call(sys_, u"mail", s.args, &ret), s.result);
    EXPECT_EQ(ret, 1);
    // Each step that succeeds must leave the error text empty.
    EXPECT_EQ(Call(sys_, u"error"), u"");
  }
  auto mails = peer.Mails();
  ASSERT_EQ(mails.size(), 1u);
  // The sender was given with a display name, but the envelope carries only the address between
  // the angle brackets.
  EXPECT_EQ(mails[0].from, "caja@example.com");
  // The subject crossed as 1252 with its escapes removed: "Año \"2024\"" in UTF-8.
  EXPECT_NE(mails[0].data.find("Subject: =?UTF-8?B?QcOxbyAiMjAyNCI=?="), std::string::npos)
      << mails[0].data;

  // A refusal answers "0" and leaves its reason for "error".
  EXPECT_EQ(Call(sys_, u"mail", {u"to", u"no es correo"}), u"0");
  EXPECT_EQ(Call(sys_, u"error"), u"invalid address: no es correo");
  // Ends the session explicitly. The wait that follows confirms that the server saw its connection
  // close, within ten seconds.
  EXPECT_EQ(Call(sys_, u"mail", {u"end"}), u"1");
  EXPECT_TRUE(peer.WaitClosed(1, 10000));
  EXPECT_EQ(api_.exits, 0);
}

// The steps stop after "send", without "end", so the session is still open when the object is
// deleted. Deletion alone has to close it, and the message already sent must have arrived once.
TEST_F(Sys, DeletingTheObjectEndsItsMailSession) {
  SmtpPeer peer;
  Call(sys_, u"mail", {u"port", FromUtf8(std::to_string(peer.Port()))});
  for (std::vector<std::u16string> a : {std::vector<std::u16string>{u"server", u"127.0.0.1"},
                                        {u"from", u"a@example.com"}, {u"to", u"b@example.com"},
                                        {u"send"}})
    EXPECT_EQ(Call(sys_, u"mail", a), u"1");
  Delete(sys_);
  EXPECT_TRUE(peer.WaitClosed(1, 10000));  // the session said goodbye
  EXPECT_EQ(peer.Mails().size(), 1u);
}

TEST_F(Sys, MailWithoutArgumentsOrWithoutTheLibraryFails) {
  int ret = 1;
  Call(sys_, u"mail", {}, &ret);
  EXPECT_EQ(ret, 0);

  TempDir empty;
  // SetUp released the mail library, so the next mail call has to look for it again, this time in
  // an empty folder.
  api_.libDir = empty.Path();  // no ZMail.so here
  EXPECT_EQ(Call(sys_, u"mail", {u"to", u"a@example.com"}, &ret), u"untouched");
  EXPECT_EQ(ret, 0);
  // The reason is kept in the object although the call itself failed, so a script can still ask
  // for it.
  EXPECT_EQ(Call(sys_, u"error"), u"mail is not available: the mail library ZMail is missing");
  EXPECT_EQ(api_.exits, 0);  // the client goes on
  EXPECT_TRUE(api_.messages.empty());
}

TEST_F(Sys, WithoutAPlatformEveryMethodFails) {
  // The object already exists at this point: the platform is looked up at the call, and without
  // one Invoke answers 0.
  host_.Api = nullptr;
  int ret = 1;
  Call(sys_, u"date", {}, &ret);
  EXPECT_EQ(ret, 0);
}

}  // namespace
