// RecordingMnjFrnScr: the records and the answers of every slot.
#include "support/RecordingMnjFrnScr.h"

#include <cstdint>

#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {

// The bridge's slots turn their arguments into text with the small helpers below, hand that text
// to Rec as one joined line, and then answer from a public setting or a hook the test has filled
// in. The record is made before a hook runs, so a call shows up even if its hook changes the
// result or calls back into the bridge. A mutex guards the call list and the AddScrCall list,
// because slots may be called from several threads; the settings and hooks are read without it, so
// set them before other threads start calling.
std::u16string T(const zchar* s) { return s ? std::u16string(s) : std::u16string(u"(null)"); }
// Takes long long so that int, unsigned and pointer values all pass through the one conversion.
std::u16string N(long long v) { return FromUtf8(std::to_string(v)); }
// A fake page made from the number 1 is recorded as "1"; a null handle becomes "0", not "(null)".
std::u16string P(const void* p) { return N(static_cast<long long>(reinterpret_cast<intptr_t>(p))); }

std::u16string Elm(EXml* e) { return e ? std::u16string(e->GetVal()) : u"(null)"; }

// The children's values of an argument list, "{a,b}".
std::u16string List(EXml* e) {
  // A null element and one without children stay apart in the record: "(null)" against "{}".
  if (!e) return u"(null)";
  std::u16string out = u"{";
  for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) {
    if (i) out += u",";
    EXml* c = e->GetChildAt(i);
    // A null child still keeps its place, so the values a, null, b give "{a,,b}".
    out += c ? c->GetVal() : u"";
  }
  return out + u"}";
}

// The flag lets a test tell an empty text from a null one. The result points into s, so pass a
// member and not a temporary; it holds only until that member is changed or destroyed.
const zchar* Opt(bool has, const std::u16string& s) { return has ? s.c_str() : nullptr; }

}  // namespace

// Joins the fields with "|". The separator depends on the line built so far and not on the field,
// so an empty argument after the slot's name keeps its position: "GetCfg", "1", "", "k" gives
// "GetCfg|1||k".
void RecordingMnjFrnScr::Rec(std::initializer_list<std::u16string> fields) {
  if (!keepCalls) return;
  std::u16string line;
  for (const std::u16string& f : fields) line += (line.empty() ? u"" : u"|") + f;
  // Locked only for the append. The mutex is not recursive, so Rec must not be called by code that
  // already holds it.
  std::lock_guard<std::mutex> l(mutex_);
  calls.push_back(std::move(line));
}

// Use this instead of reading the public list directly while another thread may still be
// recording, since an append can move the list's storage.
std::vector<std::u16string> RecordingMnjFrnScr::Calls() {
  std::lock_guard<std::mutex> l(mutex_);
  return calls;
}

int RecordingMnjFrnScr::ShowErr(ScrPage page, const zchar* text, int pos) {
  Rec({u"ShowErr", P(page), T(text), N(pos)});
  return 1;
}
// Returns at once without sleeping, so waits in the script cost the test no time.
void RecordingMnjFrnScr::WaitMs(int ms) { Rec({u"WaitMs", N(ms)}); }
int RecordingMnjFrnScr::IsFrnCmd(ScrPage page, const zchar* name) {
  Rec({u"IsFrnCmd", P(page), T(name)});
  // The null test on name has to come first, because the lookup builds a string from it.
  return page && name && frnCmds.count(name) ? 1 : 0;
}
void RecordingMnjFrnScr::SetFrnCmd(ScrPage page, const zchar* name) {
  Rec({u"SetFrnCmd", P(page), T(name)});
  // A new command gets a fresh allowance of texts in AddFrnArgTxt. SetFrnCmdP leaves this count as
  // it is.
  txtsTaken_ = 0;
}
// Records the element's own value, without braces and without its children.
void RecordingMnjFrnScr::AddFrnArg(ScrPage page, EXml* arg) { Rec({u"AddFrnArg", P(page), Elm(arg)}); }
int RecordingMnjFrnScr::ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps,
                                   ScrDebug*, ScrPage page, EXml* result) {
  // Records the number steps points to, before the hook runs; a null pointer reads as 0. Without a
  // hook, ok, wait and result are left untouched and the answer is 1.
  Rec({u"ExecFrnCmd", N(mode), N(restart), N(steps ? *steps : 0), P(page)});
  return execFrnCmd ? execFrnCmd(ok, wait, result) : 1;
}
void RecordingMnjFrnScr::AddScrCall(ScrPage page, const zchar* call) {
  Rec({u"AddScrCall", P(page), T(call)});
  // Taken only after Rec has released the same mutex. The two appends are therefore separate
  // steps, and with several threads the order in calls can differ from the order in scrCalls_.
  std::lock_guard<std::mutex> l(mutex_);
  // Kept even when keepCalls is false. A null call is stored as an empty text here, while the line
  // in calls says "(null)".
  scrCalls_.push_back({page, call ? call : u"", std::this_thread::get_id()});
}

std::vector<RecordingMnjFrnScr::ScrCall> RecordingMnjFrnScr::ScrCalls() {
  std::lock_guard<std::mutex> l(mutex_);
  return scrCalls_;
}
void RecordingMnjFrnScr::SetVntBusy(ScrPage page, int flag, int value) {
  Rec({u"SetVntBusy", P(page), N(flag), N(value)});
  // Runs on the calling thread with the mutex released, so the hook may itself use Calls() or
  // other slots.
  if (onVntBusy) onVntBusy(page, flag, value);
}
void RecordingMnjFrnScr::SetTitTxt(ScrPage page, const zchar* text) { Rec({u"SetTitTxt", P(page), T(text)}); }
const zchar* RecordingMnjFrnScr::GetVntRet(ScrPage page) {
  Rec({u"GetVntRet", P(page)});
  return Opt(hasVntRet, vntRet);
}
Zwnd* RecordingMnjFrnScr::GetZwnd(ScrPage page) {
  Rec({u"GetZwnd", P(page)});
  return zwnd;
}
int RecordingMnjFrnScr::IsFrnCmdP(ScrPage page, const zchar* name) {
  Rec({u"IsFrnCmdP", P(page), T(name)});
  return page && name && frnCmds.count(name) ? 1 : 0;
}
void RecordingMnjFrnScr::SetFrnCmdP(ScrPage page, const zchar* name) { Rec({u"SetFrnCmdP", P(page), T(name)}); }
void RecordingMnjFrnScr::AddFrnArgP(ScrPage page, EXml* arg) {
  // Unescapes the caller's element in place and before recording, so the record shows the
  // unescaped value. AddFrnArg records its element as it comes.
  if (arg) arg->UnescTree();
  Rec({u"AddFrnArgP", P(page), Elm(arg)});
}
int RecordingMnjFrnScr::ExecFrnCmdP(int mode, int restart, int* ok, int* wait, int* steps,
                                    ScrDebug*, ScrPage page, EXml* result) {
  Rec({u"ExecFrnCmdP", N(mode), N(restart), N(steps ? *steps : 0), P(page)});
  return execFrnCmd ? execFrnCmd(ok, wait, result) : 1;
}
int RecordingMnjFrnScr::ExecVntCmd(ScrPage page, const zchar* cmd, EXml*) {
  Rec({u"ExecVntCmd", P(page), T(cmd)});
  return 1;
}
void RecordingMnjFrnScr::SetPrgState(ScrPage page, int state) { Rec({u"SetPrgState", P(page), N(state)}); }
void RecordingMnjFrnScr::ShowSrtErr(ScrPage page, const zchar* text, int kind) {
  Rec({u"ShowSrtErr", P(page), T(text), N(kind)});
}
int RecordingMnjFrnScr::GetPagCrc(ScrPage page, const zchar* name, unsigned* crc, const zchar** cssName,
                                  unsigned* cssCrc) {
  Rec({u"GetPagCrc", P(page), T(name)});
  if (crc) *crc = pagCrc;
  // The parameters hide the members of the same name, hence this->. The pointer handed out stays
  // good only until the test changes the setting.
  if (cssName) *cssName = this->cssName ? this->cssName->c_str() : nullptr;
  if (cssCrc) *cssCrc = this->cssCrc;
  // One setting is enough for 1. A style-sheet name that is set but empty counts too.
  return pagCrc || this->cssName || this->cssCrc ? 1 : 0;
}
void RecordingMnjFrnScr::SavePag(ScrPage page, const zchar* name1, const zchar* text1,
                                 const zchar* name2, const zchar* text2) {
  Rec({u"SavePag", P(page), T(name1), T(text1), T(name2), T(text2)});
}
int RecordingMnjFrnScr::ReadPag(ScrPage page, const zchar* name, const zchar** text) {
  Rec({u"ReadPag", P(page), T(name)});
  // With readPagOk 0 the caller gets null even if pagText is filled.
  if (text) *text = readPagOk ? pagText.c_str() : nullptr;
  return readPagOk;
}
int RecordingMnjFrnScr::GetPagCss(ScrPage page, const zchar* name, const zchar** cssName) {
  Rec({u"GetPagCss", P(page), T(name)});
  // Clears the output, so the caller does not go on with a stale pointer.
  if (cssName) *cssName = nullptr;
  return 0;
}
intptr_t RecordingMnjFrnScr::SetTimerObj(ScrPage page, ObjExtern* obj, int mode) {
  Rec({u"SetTimerObj", P(page), P(obj), N(mode)});
  // The object's own address serves as the timer's handle: different live objects get different
  // handles, and a null object gives 0.
  return reinterpret_cast<intptr_t>(obj);
}
int RecordingMnjFrnScr::IsKeepAlive() {
  Rec({u"IsKeepAlive"});
  return keepAlive;
}
int RecordingMnjFrnScr::NvoRep(ScrPage page, const zchar* definition) {
  Rec({u"NvoRep", P(page), T(definition)});
  return 1;
}
void RecordingMnjFrnScr::ClrRep(ScrPage page) { Rec({u"ClrRep", P(page)}); }
int RecordingMnjFrnScr::SetRepVal(ScrPage page, const zchar* id, const zchar* text, EXml* elm) {
  // The element goes through List, so children a and b are recorded as "{a,b}".
  Rec({u"SetRepVal", P(page), T(id), T(text), List(elm)});
  return 1;
}
const zchar* RecordingMnjFrnScr::GetRepAtt(ScrPage page, const zchar* id, const zchar* att) {
  Rec({u"GetRepAtt", P(page), T(id), T(att)});
  return Opt(hasRepAtt, repAtt);
}
int RecordingMnjFrnScr::SetRepAtt(ScrPage page, const zchar* id, const zchar* att, const zchar* val) {
  Rec({u"SetRepAtt", P(page), T(id), T(att), T(val)});
  return 1;
}
int RecordingMnjFrnScr::ExecRepSec(ScrPage page, const zchar* section) {
  Rec({u"ExecRepSec", P(page), T(section)});
  return 1;
}
int RecordingMnjFrnScr::AddRepPag(ScrPage page) {
  Rec({u"AddRepPag", P(page)});
  return 1;
}
int RecordingMnjFrnScr::ShowRep(ScrPage page) {
  Rec({u"ShowRep", P(page)});
  return 1;
}
int RecordingMnjFrnScr::PrintRep(ScrPage page, const zchar* printer) {
  Rec({u"PrintRep", P(page), T(printer)});
  return 1;
}
int RecordingMnjFrnScr::ExportRep(ScrPage page, EXml* options, EXml* result) {
  Rec({u"ExportRep", P(page), List(options)});
  // The options were recorded above, so changes the hook makes to them do not appear in the
  // record.
  return exportRep ? exportRep(options, result) : 1;
}
int RecordingMnjFrnScr::SetRepPage(const zchar* printer, int paper, int width, int length, int left,
                                   int right, int top, int bottom, int scaleX, int scaleY,
                                   int landscape, int reserved, int monochrome, int prompt,
                                   int headerAlign, int hideWebAddr, int copies, int firstPage,
                                   int lastPage, int collate, int multiple, const zchar* docName,
                                   ScrPage page) {
  // The fields follow the parameter order, which puts the page last, unlike in the other slots
  // that take one.
  Rec({u"SetRepPage", T(printer), N(paper), N(width), N(length), N(left), N(right), N(top),
       N(bottom), N(scaleX), N(scaleY), N(landscape), N(reserved), N(monochrome), N(prompt),
       N(headerAlign), N(hideWebAddr), N(copies), N(firstPage), N(lastPage), N(collate),
       N(multiple), T(docName), P(page)});
  return 1;
}
const zchar* RecordingMnjFrnScr::GetCfg(ScrPage page, const zchar* section, const zchar* key) {
  Rec({u"GetCfg", P(page), T(section), T(key)});
  return Opt(hasCfg, cfg);
}
int RecordingMnjFrnScr::AddFrnArgTxt(ScrPage page, const zchar* text) {
  if (!takeTxts) return 0;
  // With takeTxts 2, the first two texts after SetFrnCmd are taken and answer 1; the third is
  // recorded with "|refused" and answers 0. Refused texts do not raise the count.
  const bool take = txtsTaken_ < takeTxts;
  if (take) {
    ++txtsTaken_;
    Rec({u"AddFrnArgTxt", P(page), T(text)});
  } else {
    Rec({u"AddFrnArgTxt", P(page), T(text), u"refused"});
  }
  return take ? 1 : 0;
}
const zchar* RecordingMnjFrnScr::GetSrvAddr(ScrPage page) {
  Rec({u"GetSrvAddr", P(page)});
  return Opt(hasSrvAddr, srvAddr);
}
const zchar* RecordingMnjFrnScr::GetWebFile(ScrPage page) {
  Rec({u"GetWebFile", P(page)});
  return Opt(hasWebFile, webFile);
}
int RecordingMnjFrnScr::ReadXmlFile(const zchar* path, EXml* elm, int) {
  // The third argument is neither recorded nor passed to the hook.
  Rec({u"ReadXmlFile", T(path)});
  return readXmlFile ? readXmlFile(path, elm) : 0;
}
int RecordingMnjFrnScr::WriteXmlFile(const zchar* path, EXml* elm) {
  Rec({u"WriteXmlFile", T(path), Elm(elm)});
  return writeXmlFile ? writeXmlFile(path, elm) : 0;
}
void RecordingMnjFrnScr::ParseXmlTxt(const zchar* text, EXml* elm) {
  Rec({u"ParseXmlTxt", T(text)});
  if (parseXmlTxt) parseXmlTxt(text, elm);
}
const zchar* RecordingMnjFrnScr::GetXmlTxt(XmlDct* doc, EXml* elm, int keepLayout) {
  Rec({u"GetXmlTxt", Elm(elm), N(keepLayout)});
  // The hook's pointer is passed on as it is, so the hook must keep the text alive for the caller.
  return getXmlTxt ? getXmlTxt(doc, elm, keepLayout) : nullptr;
}
XmlDct* RecordingMnjFrnScr::NvoXmlDct() {
  Rec({u"NvoXmlDct"});
  return nvoXmlDct ? nvoXmlDct() : nullptr;
}
void RecordingMnjFrnScr::DelXmlDct(XmlDct* doc) {
  Rec({u"DelXmlDct", P(doc)});
  // The bridge frees nothing itself: a document made by the nvoXmlDct hook is released only if
  // this hook does it.
  if (delXmlDct) delXmlDct(doc);
}
void RecordingMnjFrnScr::DelBuf() { Rec({u"DelBuf"}); }
void* RecordingMnjFrnScr::GetWebReq(ScrPage page) {
  Rec({u"GetWebReq", P(page)});
  return webReq;
}
void RecordingMnjFrnScr::PlayBeep(int kind) { Rec({u"PlayBeep", N(kind)}); }
int RecordingMnjFrnScr::SetTblDataSrc(ScrPage page, const zchar* name, void* a, void* b, void* c,
                                      void* d) {
  Rec({u"SetTblDataSrc", P(page), T(name), P(a), P(b), P(c), P(d)});
  return setTblDataSrc ? setTblDataSrc(page, name, a, b, c, d) : 0;
}
int RecordingMnjFrnScr::GetLogin(ScrPage page, const zchar** user, const zchar** password,
                                 const zchar** role, const zchar** language, const zchar** source,
                                 const zchar** pagePath) {
  Rec({u"GetLogin", P(page)});
  // Must stay in the order of the login array, since the loop pairs the two by index.
  const zchar** outs[6] = {user, password, role, language, source, pagePath};
  int any = 0;
  for (int i = 0; i < 6; ++i) {
    if (outs[i]) *outs[i] = login[i] ? login[i]->c_str() : nullptr;
    // Counts a set entry even when the caller passed null for its output: with only login[1] set
    // and password null, the answer is still 1.
    any |= login[i] ? 1 : 0;
  }
  return any;
}
int RecordingMnjFrnScr::WriteTblRowsXml(void* control, EXml* mode, EXml* out) {
  Rec({u"WriteTblRowsXml", P(control)});
  return writeTblRowsXml ? writeTblRowsXml(control, mode, out) : 0;
}
int RecordingMnjFrnScr::PrintTbl(void* control, EXml*) {
  Rec({u"PrintTbl", P(control)});
  return 0;
}
int RecordingMnjFrnScr::IsSrvLocal() {
  Rec({u"IsSrvLocal"});
  return srvLocal;
}
int RecordingMnjFrnScr::WaitLive(ScrPage page, int (*done)(void*), void* arg) {
  Rec({u"WaitLive", P(page)});
  // Without a hook, done is not called at all. The page is recorded but not given to the hook.
  return waitLive ? waitLive(done, arg) : -1;
}
