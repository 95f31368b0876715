// SYS: the system object's methods over the platform table and the script bridge.
//
// Sections: method table - dates and times - the class - the object - ports and devices -
// mail - printers.
#include "SysObj.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "HostCtx.h"
#include "ScrCtx.h"
#include "api/ApiTbl.h"
#include "mail/ZMail.h"
#include "scr/MnjFrnScr.h"
#include "shared/Dates.h"
#include "shared/Escape.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

// ===== Method table ===========================================================================

namespace {

// ORDER SysMethod
enum SysMethod : int {
  // Each value is also the index of the method's name in kSysMethods, because FindMethod returns
  // that index and Invoke switches on it. A new method goes in at the same place in both lists,
  // ahead of kSysMethodCount.
  kDate, kError, kFile, kLpt, kMail, kPath, kPrinters, kPrintDlg, kPrintParam, kShell, kSound,
  kTime, kDelay, kCom, kScm, kSysMethodCount
};
const zchar* const kSysMethods[] = {u"date",  u"error",    u"file",     u"lpt",
                                    u"mail",  u"path",     u"printers", u"printdlg",
                                    u"printparam", u"shell", u"sound",  u"time",
                                    u"delay", u"com",      u"SCM"};
// Compares the lengths only. Two names swapped in the table would still compile and would run each
// other's method.
static_assert(sizeof(kSysMethods) / sizeof(kSysMethods[0]) == kSysMethodCount);

const zchar kEmpty[] = u"";

// IsMethod and Invoke both look names up here, so a name accepted by one is known to the other.
// Null and unknown names give -1.
int FindMethod(const zchar* name) {
  if (!name) return -1;
  for (int i = 0; i < kSysMethodCount; ++i)
    if (TxtCmp(name, kSysMethods[i]) == 0) return i;
  return -1;
}

// A missing argument arrives as a null a and simply matches nothing, so callers need no check of
// their own; b must not be null.
bool Is(const zchar* a, const zchar* b) { return a && TxtCmp(a, b) == 0; }

std::u16string Decimal(long long v) { return FromUtf8(std::to_string(v)); }

void SetResult(EXml* result, const zchar* text) {
  if (result) result->SetVal(text);
}

void Now(int* year, int* month, int* day, int* hour, int* minute, int* second) {
  int y = 0, mo = 0, d = 0, dow = 0, h = 0, mi = 0, s = 0, ms = 0;
  // The platform clock comes first; without a platform table, or with one that has no TimeGet, the
  // local clock serves.
  if (ApiTbl* api = ScrApi(); api && api->TimeGet) api->TimeGet(&y, &mo, &d, &dow, &h, &mi, &s, &ms);
  else LocalTimeGet(&y, &mo, &d, &dow, &h, &mi, &s, &ms);
  // Callers pass null for the parts they do not want.
  if (year) *year = y;
  if (month) *month = mo;
  if (day) *day = d;
  if (hour) *hour = h;
  if (minute) *minute = mi;
  if (second) *second = s;
}

// Day number of a date, 0 without a year; and back to parts, all 0 for day number 0 (no
// date) rather than a day of year 0.
void Normalise(int* year, int* month, int* day) {
  // Stays 0 when the year is 0, so a month and day alone are never turned into a date.
  int num = 0;
  if (*year) {
    DateVal v;
    v.SetYmd(*year, *month, *day);
    num = v.DayNumber();
  }
  if (!num) {
    *year = *month = *day = 0;
    return;
  }
  // The parts come back in the order day, month, year, the reverse of this function's own
  // parameters.
  SplitDayNum(num, day, month, year);
}

// Up to three decimal parts of a text split at any of the separators.
void SplitParts(const zchar* text, const zchar* seps, int out[3]) {
  // Parts that the text does not supply stay 0: "10:30" split at ":" gives 10, 30, 0, and a null
  // text gives three zeros.
  out[0] = out[1] = out[2] = 0;
  const zchar* p = text;
  for (int i = 0; i < 3 && p; ++i) {
    // Gets the whole rest of the text, not just one part, so it relies on the conversion stopping
    // at the separator.
    out[i] = TxtToInt(p);
    while (*p && !TxtChr(seps, *p)) ++p;
    // Steps over one separator; at the end of the text the null ends the loop.
    p = *p ? p + 1 : nullptr;
  }
}

// ===== Mail library ===========================================================================

// The process-wide binding of the mail library, made on first need.
struct MailLib {
  void* module = nullptr;
  // Points into the loaded module, so it must not outlive it.
  SendMailFn send = nullptr;
};
MailLib& MailBinding() {
  static MailLib lib;
  return lib;
}

// A missing library is no fatal matter: mail is simply not available then.
SendMailFn BindMail() {
  MailLib& lib = MailBinding();
  // Only success is remembered. After a failed load the next call tries again, and a module that
  // loaded without yielding "sendMail" is kept and only the lookup is repeated.
  if (lib.send) return lib.send;
  ApiTbl* api = ScrApi();
  if (!api || !api->LibLoad || !api->LibGetProc) return nullptr;
  if (!lib.module) lib.module = api->LibLoad(u"ZMail", 0);
  if (lib.module) lib.send = reinterpret_cast<SendMailFn>(api->LibGetProc(lib.module, "sendMail"));
  return lib.send;
}

// UTF-16 to the ANSI code page through the platform.
std::string ToAnsi(ApiTbl* api, const zchar* text) {
  if (!text) text = kEmpty;
  // The first call only measures; the second converts into a buffer of that size.
  int need = api->CpToMb(text, nullptr, static_cast<size_t>(-1), 0, kCpAnsi);
  if (need <= 0) return std::string();
  std::string out(static_cast<size_t>(need), '\0');
  int n = api->CpToMb(text, out.data(), static_cast<size_t>(-1), need, kCpAnsi);
  // Cuts the string at its first terminator, so a terminator counted in the measured size does not
  // become part of the text. A failed conversion gives the empty string.
  out.resize(n > 0 ? std::strlen(out.c_str()) : 0);
  return out;
}

}  // namespace

void SysMailFree() {
  MailLib& lib = MailBinding();
  if (lib.module)
    if (ApiTbl* api = ScrApi()) api->LibFree(lib.module);
  // Clears both fields together, so that the next BindMail loads the library afresh instead of
  // returning a function pointer into an unloaded module.
  lib = MailLib{};
}

// ===== Dates and times ========================================================================

void ParseYmdTxt(const zchar* text, int* year, int* month, int* day) {
  // Null means today, while an empty text is read as a date without parts and gives 0, 0, 0.
  if (!text) {
    Now(year, month, day, nullptr, nullptr, nullptr);
    return;
  }
  int p[3];
  SplitParts(text, u"-./", p);
  *year = p[0], *month = p[1], *day = p[2];
  if (!p[0] && !p[1] && !p[2]) return;
  Normalise(year, month, day);
}

// Unlike ParseYmdTxt, null does not mean now here but gives 0, 0, 0; Time puts in the clock
// itself. The parts are not checked for range.
void ParseTimeTxt(const zchar* text, int* hour, int* minute, int* second) {
  int p[3];
  SplitParts(text ? text : kEmpty, u":.,", p);
  *hour = p[0], *minute = p[1], *second = p[2];
}

// Carries surplus seconds and minutes upward before limiting the hour: 1, 59, 75 becomes
// "02:00:15". An hour above 24 is shown as 24 with its minutes kept, so 25, 10, 0 gives
// "24:10:00".
void FmtClockTxt(int hour, int minute, int second, zchar out[9]) {
  minute += second / 60;
  second %= 60;
  hour += minute / 60;
  minute %= 60;
  if (hour > 24) hour = 24;
  char buf[16];
  // The remainder of a negative number is negative in C++, so each part is raised to 0 here. That
  // also keeps the text at exactly eight characters.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour < 0 ? 0 : hour, minute < 0 ? 0 : minute,
                second < 0 ? 0 : second);
  // Nine units: the eight characters and the terminator.
  for (int i = 0; i < 9; ++i) out[i] = static_cast<zchar>(buf[i]);
}

// ===== The class ==============================================================================

ClsExtern* NvoClsSystem(ScrPage) { return new ClsSystem; }

// The argument list is made first and handed to the object, whose destructor deletes it. Without a
// list there is no object.
ObjExtern* ClsSystem::NvoObj(ScrPage page) {
  EXml* args = NvoArgList();
  return args ? new (std::nothrow) ObjSystem(page, this, args) : nullptr;
}

int ClsSystem::IsMethod(const zchar* name) { return FindMethod(name) >= 0 ? 1 : 0; }

// ===== The object =============================================================================

ObjSystem::ObjSystem(ScrPage page, ClsSystem* cls, EXml* args)
    : page_(page), args_(args), cls_(cls) {
  // The file state writes its answers into this object's own buffer, so the object must stay where
  // it was built; a copy would still point at the old buffer.
  file_.answer = answer_;
}

ObjSystem::~ObjSystem() {
  ApiTbl* api = ScrApi();
  // A session still open is ended here. One the script ended itself has left mail_ null and is not
  // ended twice.
  if (mail_)
    if (SendMailFn send = BindMail()) send("end", "", mail_, 0, nullptr);
  if (api) {
    SysFileEnd(api, &file_);
    if (dev_) api->DevClose(dev_);
  }
  DelArgList(args_);
}

// Starts a call: the old arguments go, AddArg then appends the new ones in order, and Invoke runs
// the method. A null name becomes empty, which Invoke answers with 0.
void ObjSystem::BeginCall(const zchar* method) {
  method_ = method ? method : u"";
  args_->Clear();
}

void ObjSystem::AddArg(EXml* arg) {
  EXml* child = args_->GetOrAddChildAt(args_->GetChildCount(nullptr));
  // Only the text is kept. A null argument is stored as the empty text, so that later arguments
  // keep their positions.
  if (child) child->SetVal(arg ? arg->GetVal() : kEmpty);
}

int ObjSystem::Count() { return static_cast<int>(args_->GetChildCount(nullptr)); }

// Null tells a missing argument from an empty one, a difference that Date, Time and the file
// method depend on. The index must not be negative, as only the upper end is checked.
const zchar* ObjSystem::Text(int i) {
  EXml* e = i < Count() ? args_->GetChildAt(static_cast<size_t>(i)) : nullptr;
  return e ? e->GetVal() : nullptr;
}

// A missing argument reads as 0 and cannot be told from a given 0.
int ObjSystem::Number(int i) {
  EXml* e = i < Count() ? args_->GetChildAt(static_cast<size_t>(i)) : nullptr;
  return e ? e->GetValInt() : 0;
}

int ObjSystem::Invoke(int, int, int* ok, int*, int*, ScrDebug*, const zchar*, EXml* result) {
  // Set before anything can fail, so it is 1 even when the return value is 0.
  if (ok) *ok = 1;
  // Keeps an answer of the previous call from showing up as the result of this one.
  answer_[0] = 0;
  int m = FindMethod(method_.c_str());
  if (m < 0) return 0;
  ApiTbl* api = ScrApi();
  MnjFrnScr* bridge = ScrBridge();
  if (!api) return 0;  // no platform: nothing a method could do
  switch (m) {
    case kDate: Date(result); break;
    case kTime: Time(result); break;
    case kDelay: api->ThrSleep(Number(0)); break;
    case kSound: {
      HostCtx* host = GetScrCtx().host;
      if (host && host->SrvMode) break;
      // A first argument of 999 plays the sound named by the second; any other number goes to the
      // bridge as a beep, and without a bridge nothing is heard.
      if (Number(0) == 999) api->SndPlay(Text(1) ? Text(1) : kEmpty, Number(2));
      else if (bridge) bridge->PlayBeep(Number(0));
      break;
    }
    case kShell: {
      const zchar* show = Text(4);
      int mode = Is(show, u"NOACTIVE") ? 1 : Is(show, u"MAXIMIZE") ? 2
               : Is(show, u"MINIMIZE") ? 3 : Is(show, u"HIDE") ? 4 : 0;
      // The texts go as they stand: the platform builds the program's arguments itself.
      api->ProcRun(Text(0) ? Text(0) : kEmpty, Text(1) ? Text(1) : kEmpty,
                   Text(2) ? Text(2) : kEmpty, Number(3), mode);
      break;
    }
    case kLpt: Lpt(); break;
    case kCom: Com(result); break;
    case kPath: {
      zchar cur[kSysAnswerChars] = {};
      api->DirGetCur(cur, kSysAnswerChars - 1);
      cur[kSysAnswerChars - 1] = 0;
      zchar esc[400];
      EscTxt(cur, esc, 400);
      SetResult(result, esc);
      break;
    }
    case kMail: return Mail(result);
    // Reports on mail only, since no other method sets this text. The escaped copy lives until the
    // end of the statement, long enough for SetResult.
    case kError: SetResult(result, hasMailErr_ ? EscCopy(mailErr_.c_str()).c_str() : kEmpty); break;
    case kPrinters: Printers(result); break;
    case kPrintDlg: return PrintDlg();
    case kPrintParam: PrintParam(result); break;
    case kScm: {
      std::u16string t[4];
      for (int i = 0; i < 4; ++i) t[i] = UnescCopy(Text(i));
      api->SvcCtl(t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(), answer_);
      SetResult(result, answer_);
      break;
    }
    case kFile: {
      std::u16string t[3];
      const zchar* p[3];
      for (int i = 0; i < 3; ++i) {
        t[i] = UnescCopy(Text(i));
        // Missing texts stay null because SysFileOp treats null as absent. The pointers refer to
        // t, which must therefore outlive the call.
        p[i] = Text(i) ? t[i].c_str() : nullptr;
      }
      const zchar* out = SysFileOp(api, p[0], p[1], p[2], &file_);
      if (!out) return 0;
      SetResult(result, out);
      break;
    }
  }
  return 1;
}

void ObjSystem::Date(EXml* result) {
  int y = 0, mo = 0, d = 0;
  const zchar* part = Text(0);
  // Three forms: no argument gives today, a part name picks one number out of a date text or of
  // today, and anything else is read as year, month and day numbers. So "month" with "2024-3-15"
  // gives 3.
  if (Count() > 0 && (Is(part, u"day") || Is(part, u"month") || Is(part, u"year"))) {
    ParseYmdTxt(Text(1), &y, &mo, &d);
    int v = Is(part, u"day") ? d : Is(part, u"month") ? mo : y;
    SetResult(result, Decimal(v).c_str());
    return;
  }
  if (Count() == 0) {
    Now(&y, &mo, &d, nullptr, nullptr, nullptr);
  } else {
    y = Number(0), mo = Number(1), d = Number(2);
    Normalise(&y, &mo, &d);
  }
  zchar out[16];
  FmtDateTxt(out, y, mo, d, 2, '/', 1);
  SetResult(result, out);
}

void ObjSystem::Time(EXml* result) {
  int h = 0, mi = 0, s = 0;
  if (Count() == 0) {
    Now(nullptr, nullptr, nullptr, &h, &mi, &s);
    zchar out[9];
    FmtClockTxt(h, mi, s, out);
    SetResult(result, out);
    return;
  }
  const zchar* part = Text(0);
  // An unknown part name gives the empty text, whereas Date would go on to read it as a number.
  if (!Is(part, u"hour") && !Is(part, u"min") && !Is(part, u"seg")) {
    SetResult(result, kEmpty);
    return;
  }
  if (Text(1)) ParseTimeTxt(Text(1), &h, &mi, &s);
  else Now(nullptr, nullptr, nullptr, &h, &mi, &s);
  int v = Is(part, u"hour") ? h : Is(part, u"min") ? mi : s;
  SetResult(result, Decimal(v).c_str());
}

// ===== Ports and line devices =================================================================

void ObjSystem::Lpt() {
  ApiTbl* api = ScrApi();
  const zchar* data = Text(1);
  if (!data || !*data) return;
  void* port = api->PortOpen(Text(0) ? TxtToInt(Text(0)) : 0);
  if (!port) return;
  // With "CAR" the data is a character code: "27" sends the single character 27, not the digits.
  if (Is(Text(2), u"CAR")) {
    zchar one[2] = {static_cast<zchar>(TxtToInt(data)), 0};
    api->PortWrite(port, one, 1);
  } else {
    api->PortWrite(port, data, -1);
  }
  api->PortClose(port);
}

void ObjSystem::Com(EXml* result) {
  ApiTbl* api = ScrApi();
  const zchar* name = Text(0);
  const zchar* cmd = Text(1);
  if (!cmd) return;
  int number = 0, parallel = 0;
  if (name && TxtLen(name) >= 4) {
    // The number follows a three-letter prefix: "COM3" gives 3, and "LPT1" gives 1 with parallel
    // set. A name shorter than four characters leaves both at 0.
    number = TxtToInt(name + 3);
    parallel = TxtCmpN(name, u"LPT", 3) == 0;
  }
  auto num = [&](int i) { return Text(i) ? TxtToInt(Text(i)) : 0; };
  if (Is(cmd, u"INI")) {
    // An object holds one device at a time, so a new "INI" closes the earlier one first.
    if (dev_) api->DevClose(dev_);
    dev_ = nullptr;
    int failed = 0;
    dev_ = api->DevOpen(number, &failed, 1000, num(2), num(3), num(4), num(5), num(6) == 128,
                        num(7), parallel, page_, ScrBridge());
    // The open can report failure and still return a handle; it is closed and dropped, so the
    // other commands only need to test dev_ for null.
    if (failed && dev_) api->DevClose(dev_);
    if (failed) dev_ = nullptr;
  } else if (Is(cmd, u"LISTEN")) {
    if (dev_) api->DevListen(dev_, Text(2) ? Text(2) : kEmpty, num(3), num(4));
  } else if (Is(cmd, u"SET")) {
    const zchar* data = Text(2) ? Text(2) : kEmpty;
    if (dev_) api->DevWrite(dev_, data, static_cast<int>(TxtLen(data)), num(3), num(4));
  } else if (Is(cmd, u"GET")) {
    zchar* line = dev_ ? api->DevGetLine(dev_) : nullptr;
    SetResult(result, line ? EscCopy(line).c_str() : kEmpty);
    // The line belongs to this method once returned, and is freed only after its text has been set
    // as the result.
    delete[] line;
  } else if (Is(cmd, u"STOP")) {
    if (dev_) api->DevClose(dev_);
    dev_ = nullptr;
  }
}

// ===== Mail ===================================================================================

int ObjSystem::Mail(EXml* result) {
  ApiTbl* api = ScrApi();
  if (Count() == 0) return 0;
  const zchar* cmd = Text(0);
  if (Is(cmd, u"port")) {
    // Handled before the library is needed. The port is read only when a session is opened, so it
    // does not affect one already running.
    mailPort_ = Text(1) ? TxtToInt(Text(1)) : 0;
    return 1;
  }
  SendMailFn send = BindMail();
  if (!send) {
    mailErr_ = u"mail is not available: the mail library ZMail is missing";
    hasMailErr_ = true;
    return 0;
  }
  if (!mail_) {
    char port[16];
    // Without a positive port set by the script, the usual SMTP port 25 is used.
    std::snprintf(port, sizeof port, "%d", mailPort_ > 0 ? mailPort_ : 25);
    // Whichever command comes first opens the session, so a script may send without an explicit
    // "ini".
    mail_ = send("ini", port, nullptr, 0, nullptr);
    if (!mail_) return 0;
  }
  // The session exists now; a second "ini" would only leak one.
  if (Is(cmd, u"ini")) {
    SetResult(result, u"1");
    return 1;
  }
  std::string command = ToAnsi(api, cmd);
  std::string data = ToAnsi(api, UnescCopy(Text(1)).c_str());
  const char* err = nullptr;
  void* answer = send(command.c_str(), data.c_str(), mail_, Number(2), &err);
  // The error is replaced after each command that reaches the library, so "error" speaks of the
  // latest one only.
  mailErr_.clear();
  hasMailErr_ = false;
  if (err) {
    int need = api->CpToWide(err, nullptr, static_cast<size_t>(-1), 0, kCpAnsi);
    if (need > 0) {
      mailErr_.assign(static_cast<size_t>(need) + 1, 0);
      api->CpToWide(err, mailErr_.data(), static_cast<size_t>(-1), need + 1, kCpAnsi);
      // Cuts the spare room off at the terminator.
      mailErr_.resize(TxtLen(mailErr_.c_str()));
    }
    hasMailErr_ = true;
  }
  SetResult(result, answer ? u"1" : u"0");
  // The library has been told to end the session, so the handle is dropped; a later command then
  // opens a new one.
  if (Is(cmd, u"end")) mail_ = nullptr;
  return 1;
}

// ===== Printers ===============================================================================

void ObjSystem::Printers(EXml* result) {
  ApiTbl* api = ScrApi();
  unsigned bytes = 0, count = 0;
  // Asks for the size and the count first, then fills a zeroed buffer with a little room to spare.
  api->PrnEnumSize(&bytes, &count);
  std::unique_ptr<char[]> buf(new (std::nothrow) char[bytes + 4]());
  if (!buf || !result) return;
  api->PrnEnum(buf.get(), static_cast<int>(bytes + 4), static_cast<int>(count));
  for (unsigned i = 0; i < count; ++i) {
    const zchar* name = api->PrnGetName(static_cast<int>(i), static_cast<int>(count), buf.get());
    // One row per printer, numbered from 0: r0, r1 and so on, each with the name in attribute c0.
    std::u16string tag = u"r";
    tag += Decimal(i);
    EXml* row = result->AddChild(tag.c_str(), nullptr);
    if (row) row->SetAttVal(u"c0", EscCopy(name ? name : kEmpty).c_str());
  }
}

int ObjSystem::PrintDlg() {
  ApiTbl* api = ScrApi();
  MnjFrnScr* bridge = ScrBridge();
  // The arguments fill the fields, the dialog changes them through the pointers, and PrintParam
  // reads them later. Each call overwrites the earlier choices, with 0 for a missing argument;
  // quality_ alone carries over.
  paper_ = Number(1), width_ = Number(2), length_ = Number(3), copies_ = Number(4);
  landscape_ = Number(5), collate_ = Number(6), monochrome_ = Number(7);
  std::u16string printer = UnescCopy(Text(0));
  void* window = bridge ? bridge->GetZwnd(page_) : nullptr;
  return api->PrnShowSetup(window, printer.c_str(), &landscape_, &paper_, &width_, &length_,
                           &quality_, &monochrome_, &collate_, &copies_);
}

void ObjSystem::PrintParam(EXml* result) {
  const zchar* name = Text(0);
  struct {
    const zchar* name;
    int value;
  } const settings[] = {{u"paper", paper_},         {u"sizeX", width_},   {u"sizeY", length_},
                        {u"landscape", landscape_}, {u"color", monochrome_},
                        {u"copies", copies_},       {u"collate", collate_}};
  // Stays the answer for a missing or unknown name.
  int v = 0;
  for (const auto& s : settings)
    if (Is(name, s.name)) v = s.value;
  SetResult(result, Decimal(v).c_str());
}
