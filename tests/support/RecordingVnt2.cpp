// RecordingVnt2: configuration values from a map, recorded file reads and service calls.
#include "support/RecordingVnt2.h"

#include <cstring>

#include "zfrn/elements/Base.h"
#include "zfrn/windows/base/VnEvnt.h"

// Stands in for a framework window in tests: service calls pass through Rec, which turns name and
// arguments into one line of calls and looks the integer result up in answers. On top of that line
// some services keep the values they got in fields, and some read configuration, page names or
// translations from maps. Flags such as realSrv, pageInput and ownCnc send the call on to the
// inherited window code, usually after the line is written, so the log keeps the order of arrival.
// The constructor connects the recording platform window and presets the answers of the openers
// and macro commands.
RecordingVnt2::RecordingVnt2() {
  // The inherited pointer is aimed at the member zwnd, so base code that goes through zwnd_ ends
  // up in the recording window.
  zwnd_ = &zwnd;
  for (const char* opener : {"OpenEdt", "OpenRef", "OpenDlg", "OpenMsgBox", "OpenSelEdtDlg",
                             "OpenRep", "StartMacro", "SaveMacro", "RunMacroCmd"}) {
    answers[opener] = 1;
  }
}

std::u16string RecordingVnt2::Arg::ToText(long long v) {
  std::string s = std::to_string(v);
  // to_string yields only ASCII digits and a minus sign, so copying char by char is a correct
  // conversion to UTF-16.
  return std::u16string(s.begin(), s.end());
}

// Builds the line first and answers second. For example, SetCfg with "a", "b" and a null value
// logs "SetCfg|a|b|(null)", and a call without arguments logs the bare name. The type of each
// argument picks its Arg constructor, so an element or other object pointer shows only as "ptr" or
// "null".
int RecordingVnt2::Rec(const char* name, std::initializer_list<Arg> args) {
  std::u16string line(name, name + std::strlen(name));
  for (const Arg& a : args) line += u"|" + a.text;
  calls.push_back(line);
  // find is used rather than the index operator, so asking for an unlisted name does not add an
  // entry to answers.
  auto it = answers.find(name);
  return it == answers.end() ? 0 : it->second;
}

std::vector<std::u16string> RecordingVnt2::CallsOf(const char* name) const {
  const std::u16string n(name, name + std::strlen(name));
  std::vector<std::u16string> out;
  for (const std::u16string& c : calls) {
    // The check of the next character keeps longer names out: "ExecFrnCmd" must not collect
    // "ExecFrnCmdLst|...". Indexing at n.size() stays in range because the size test comes before
    // it.
    if (c.compare(0, n.size(), n) == 0 && (c.size() == n.size() || c[n.size()] == u'|')) {
      out.push_back(c);
    }
  }
  return out;
}

// ---- The recorded services, in slot order ------------------------------------------------

int RecordingVnt2::RunDebug(int mode, ScrDebug* dbg, int flag) {
  return Rec("RunDebug", {mode, dbg, flag});
}
int RecordingVnt2::IsModal() { return Rec("IsModal"); }
// The integer from Rec is dropped here, so an entry in answers has no effect; the caller gets
// null, as if the attribute were absent.
const zchar* RecordingVnt2::GetRootAtt(const zchar* name, int inherited) {
  Rec("GetRootAtt", {name, inherited});
  return nullptr;
}
// The key is logged before it is handed on, so calls made while handling it come later in the
// list. With pageInput the result is that of PagKeyEvnt, the entry in answers is ignored and this
// method does not mark the event done.
int RecordingVnt2::OnKeyEvnt(VnEvntK* e) {
  int kind = 0;
  const int key = e ? e->GetKey(&kind) : 0;
  const int r = Rec("OnKeyEvnt", {key, kind});
  if (pageInput && e) return PagKeyEvnt(e);
  if (takeEvents) MarkDone(e);
  return r;
}
int RecordingVnt2::OnMouseEvnt(VnEvntM* e) {
  int kind = 0, x = 0, y = 0;
  if (e) e->GetMouse(&kind, &x, &y);
  const int r = Rec("OnMouseEvnt", {kind, x, y});
  if (pageInput && e) return PagMouseEvnt(e);
  if (takeEvents) MarkDone(e);
  return r;
}
// The file name goes into the line before the size, although GetData delivers them the other way
// round. Unlike the key and mouse handlers, this one does not look at pageInput.
int RecordingVnt2::OnFileEvnt(VnEvntI* e) {
  int size = 0;
  const zchar* name = nullptr;
  if (e) e->GetData(&size, &name, nullptr);
  const int r = Rec("OnFileEvnt", {name, size});
  if (takeEvents) MarkDone(e);
  return r;
}
int RecordingVnt2::OpenMacroDlg(const zchar* text) { return Rec("OpenMacroDlg", {text}); }
int RecordingVnt2::StorePag(int level, const zchar* msg) { return Rec("StorePag", {level, msg}); }
int RecordingVnt2::Undo() { return Rec("Undo"); }
int RecordingVnt2::Redo() { return Rec("Redo"); }
int RecordingVnt2::Copy() { return Rec("Copy"); }
int RecordingVnt2::Paste() { return Rec("Paste"); }
int RecordingVnt2::CutSel() { return Rec("CutSel"); }
int RecordingVnt2::Del() { return Rec("Del"); }
int RecordingVnt2::FindNext() { return Rec("FindNext"); }
int RecordingVnt2::ToggleFntJ() { return Rec("ToggleFntJ"); }
int RecordingVnt2::IsMenuLock() { return Rec("IsMenuLock"); }
void RecordingVnt2::Relayout() { Rec("Relayout"); }
// The log shows the element only as "ptr", so captured keeps the pointer itself for a test to
// compare. A second capture replaces the first without counting as a release.
void RecordingVnt2::SetCapture(Base* elm) {
  Rec("SetCapture", {elm});
  captured = elm;
  ++captures;
}
void RecordingVnt2::RelCapture() {
  Rec("RelCapture");
  captured = nullptr;
  ++releases;
}
void RecordingVnt2::SetCursor(int shape) {
  Rec("SetCursor", {shape});
  cursors.push_back(shape);
}
void RecordingVnt2::SetMouseHold(int on) {
  Rec("SetMouseHold", {on});
  mouseHold = on;
  // Ending the hold also ends the off state, in the public field and in the inherited mouseOff_,
  // which must stay equal. Starting a hold leaves both as they are.
  if (!on) mouseOff = mouseOff_ = 0;
}
void RecordingVnt2::SetMouseOff(int on) {
  Rec("SetMouseOff", {on});
  mouseOff = mouseOff_ = on;
  if (!on) mouseHold = 0;
}
void RecordingVnt2::SetProgress(int state) { Rec("SetProgress", {state}); }
// An unlisted name gives an empty text, not null. A found one points into pagNames and holds only
// until that entry is changed or removed.
const zchar* RecordingVnt2::GetPagName(int what, int level) {
  Rec("GetPagName", {what, level});
  auto it = pagNames.find(what);
  return it == pagNames.end() ? u"" : it->second.c_str();
}
const zchar* RecordingVnt2::GetXmlTxt(int what, int level) {
  Rec("GetXmlTxt", {what, level});
  return nullptr;
}
int* RecordingVnt2::GetBreaks(int level, int* count) {
  Rec("GetBreaks", {level});
  if (count) *count = 0;
  return nullptr;
}
int RecordingVnt2::NewPag() { return Rec("NewPag"); }
// The out value is cleared whatever the answer is, so the caller reads "does not exist" even when
// answers makes the call succeed.
int RecordingVnt2::SavePagAs(const zchar* name, int mode, int existCheck, int* exists) {
  if (exists) *exists = 0;
  return Rec("SavePagAs", {name, mode, existCheck});
}
int RecordingVnt2::SelFromTo(int from, int to) { return Rec("SelFromTo", {from, to}); }
int RecordingVnt2::MoveToLine(int line) { return Rec("MoveToLine", {line}); }
const zchar* RecordingVnt2::GetSrchOpt(int i) {
  Rec("GetSrchOpt", {i});
  return nullptr;
}
const zchar* RecordingVnt2::Search(int mode, const zchar* text, const zchar* a, const zchar* b,
                                   const zchar* c, const zchar* d) {
  Rec("Search", {mode, text, a, b, c, d});
  return nullptr;
}
int RecordingVnt2::OpenFile(const zchar* name) { return Rec("OpenFile", {name}); }
void RecordingVnt2::ToggleSplit() { Rec("ToggleSplit"); }
int RecordingVnt2::SetEdtMode(int mode, int level, int flag) {
  return Rec("SetEdtMode", {mode, level, flag});
}
void RecordingVnt2::SetMsgBar(int code, const zchar* text) {
  Rec("SetMsgBar", {code, text});
  // A null text becomes an empty entry here but "(null)" in calls, so only calls tells null from
  // empty.
  msgBar.push_back(text ? text : u"");
}
void RecordingVnt2::GetClientDim(int* width, int* height) {
  Rec("GetClientDim");
  if (width) *width = 0;
  if (height) *height = 0;
}
void RecordingVnt2::SetTitle(const zchar* text) { Rec("SetTitle", {text}); }
void RecordingVnt2::SetFocus(Base* elm, int on) { Rec("SetFocus", {elm, on}); }
int RecordingVnt2::Close(int apply, int level) { return Rec("Close", {apply, level}); }
Zwnd* RecordingVnt2::NvoWndPopup(const zchar* title, int x, int y, int width, int height,
                                 VntZ* sink) {
  Rec("NvoWndPopup", {title, x, y, width, height, sink});
  return nullptr;
}
Zwnd* RecordingVnt2::NvoWndDlg(int mode, const zchar* caption, int x, int y, int width,
                               int height, VntZ* sink) {
  Rec("NvoWndDlg", {mode, caption, x, y, width, height, sink});
  return nullptr;
}
void RecordingVnt2::SetSrvPag(const zchar* text, int n) {
  Rec("SetSrvPag", {text, n});
  if (realSrv) return SetOwnSrvPag(text, n);
  std::u16string t = text ? text : u"";
  // A length from 0 up to the text's size cuts it: "abcd" with 2 keeps "ab". A negative or larger
  // n keeps the whole text.
  if (n >= 0 && static_cast<size_t>(n) < t.size()) t.resize(n);
  srvPag = t;
}
// Looks up "section/key", a null part counting as empty. An entry in cfg hides the window's own
// value, even when the entry is an empty text.
const zchar* RecordingVnt2::GetCfg(const zchar* section, const zchar* key, int raw) {
  std::u16string k = section ? section : u"";
  k += u"/";
  if (key) k += key;
  auto it = cfg.find(k);
  return it == cfg.end() ? GetOwnCfg(section, key, raw) : it->second.c_str();
}
int RecordingVnt2::SetCfg(const zchar* section, const zchar* key, const zchar* value) {
  std::u16string k = section ? section : u"";
  k += u"/";
  if (key) k += key;
  // The entry must go, or GetCfg would keep answering the old text from cfg instead of the value
  // set below.
  cfg.erase(k);
  Rec("SetCfg", {section, key, value});
  return SetOwnCfg(section, key, value);
}
void RecordingVnt2::ClosePopups(int accept) { Rec("ClosePopups", {accept}); }
int RecordingVnt2::InsElm(const zchar* tag) { return Rec("InsElm", {tag}); }
int RecordingVnt2::OpenHome(int mode) { return Rec("OpenHome", {mode}); }
int RecordingVnt2::OpenPag(const zchar* name, int mode, int second, int indexFlag,
                           const zchar* a7, const zchar* a8, const zchar* a9, const zchar* a10,
                           const zchar* a11, const zchar* a12) {
  return Rec("OpenPag", {name, mode, second, indexFlag, a7, a8, a9, a10, a11, a12});
}
void RecordingVnt2::Exit() { Rec("Exit"); }
const zchar* RecordingVnt2::GetSelEdtPag() {
  Rec("GetSelEdtPag");
  return nullptr;
}
int RecordingVnt2::RebuildBars() { return Rec("RebuildBars"); }
GrpR* RecordingVnt2::GetRepGrp(int level) {
  Rec("GetRepGrp", {level});
  return nullptr;
}
int RecordingVnt2::SetPagCaret(int pos) { return Rec("SetPagCaret", {pos}); }
int RecordingVnt2::SetPagTxt(const zchar* path, const zchar* name, const zchar* text,
                             const int* breaks, int count, int activate, int mode, int flag) {
  return Rec("SetPagTxt", {path, name, text, breaks, count, activate, mode, flag});
}
const zchar* RecordingVnt2::GetPagTit() {
  Rec("GetPagTit");
  return nullptr;
}
void RecordingVnt2::SetPagTit(const zchar* text) { Rec("SetPagTit", {text}); }
const zchar* RecordingVnt2::GetPagAtt(const zchar* name) {
  Rec("GetPagAtt", {name});
  return nullptr;
}
void RecordingVnt2::SetPagAtt(const zchar* name, const zchar* value) {
  Rec("SetPagAtt", {name, value});
}
int RecordingVnt2::GetObjProp(const zchar* prop, const zchar* part, zchar* buf, int size,
                              EXml* result, int* flag) {
  // Empties the caller's buffer so that it reads as an empty text; a size of 0 or less leaves it
  // untouched. The out arguments are not part of the logged line.
  if (buf && size > 0) buf[0] = 0;
  if (flag) *flag = 0;
  return Rec("GetObjProp", {prop, part, size, result});
}
int RecordingVnt2::SetObjProp(const zchar* prop, const zchar* part, const zchar* value,
                              EXml* result) {
  return Rec("SetObjProp", {prop, part, value, result});
}
int RecordingVnt2::GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) {
  if (buf && size > 0) buf[0] = 0;
  return Rec("GetGrpProp", {prop, part, size});
}
int RecordingVnt2::SetGrpProp(const zchar* prop, const zchar* part, const zchar* value) {
  return Rec("SetGrpProp", {prop, part, value});
}
int RecordingVnt2::WriteValRec(ValRecArgs* args) { return Rec("WriteValRec", {args}); }
int RecordingVnt2::ReadValRec(ValRecArgs* args) { return Rec("ReadValRec", {args}); }
int RecordingVnt2::LoadXmlVals(EXml* record) { return Rec("LoadXmlVals", {record}); }
void RecordingVnt2::SetCmdName(const zchar* name) { Rec("SetCmdName", {name}); }
void RecordingVnt2::AddCmdArg(EXml* arg) { Rec("AddCmdArg", {arg}); }
// The three unnamed out pointers are neither written nor logged, so a caller sees whatever it
// stored there before the call.
int RecordingVnt2::ExecFrnCmd(int mode, int restart, int*, int*, int*, ScrDebug* dbg,
                              EXml* result) {
  return Rec("ExecFrnCmd", {mode, restart, dbg, result});
}
int RecordingVnt2::ExecFrnCmdLst(const zchar* cmd, EXml* args, EXml* result) {
  return Rec("ExecFrnCmdLst", {cmd, args, result});
}
int RecordingVnt2::GetPagPrm(EXml* result, EXml* path) {
  return Rec("GetPagPrm", {result, path});
}
int RecordingVnt2::PostAction(int code, int num, const zchar* t1, const zchar* t2,
                              const zchar* t3) {
  return Rec("PostAction", {code, num, t1, t2, t3});
}
int RecordingVnt2::ExecMenuCmd(int cmd, int op, const zchar* text) {
  const int r = Rec("ExecMenuCmd", {cmd, op, text});
  // The history commands 31 to 34 stop here with the recorded answer even when menuCmdsToRoot is
  // set. With the flag on, command 30 goes to the root instead, and its result replaces r; without
  // a root the result is 0.
  if (!menuCmdsToRoot || (cmd >= 31 && cmd <= 34)) return r;
  return root ? root->ExecCmd(cmd, op, text) : 0;
}
// Logged in fileReads rather than calls, so CallsOf does not find it. Without realSrv the answer
// is a fixed 1 and answers is not consulted.
int RecordingVnt2::ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) {
  fileReads.push_back({name ? name : u"", crc, wait, elm});
  return realSrv ? ReadOwnSrvFile(name, crc, wait, elm) : 1;
}
void RecordingVnt2::OnSrvFile(const zchar* name, int size, const void* bytes) {
  Rec("OnSrvFile", {name, size, bytes});
  if (realSrv) OnOwnSrvFile(name, size, bytes);
}
void RecordingVnt2::SetEmpName(const zchar* name) {
  Rec("SetEmpName", {name});
  if (realSrv) SetOwnEmpName(name);
  else if (name && *name) empName = name;
}
void RecordingVnt2::RelayoutMain() { Rec("RelayoutMain"); }
// The sources have a fixed order: makeSession wins over the window's own sessions, and these win
// over the session field. A null from makeSession is returned as it is, without trying the next
// source.
Zdbs* RecordingVnt2::NvoCnc() {
  Rec("NvoCnc");
  if (makeSession) return makeSession();
  return realSrv || ownCnc ? NvoOwnCnc() : session;
}
void RecordingVnt2::DelCnc(Zdbs* cnc) {
  Rec("DelCnc", {cnc});
  // The branch depends on releaseSession, not on makeSession, so the two belong together: with
  // ownCnc on and only makeSession set, a made session would go to DelOwnCnc. With none of these
  // set the session is just logged, as the test owns it.
  if (releaseSession) {
    if (cnc) releaseSession(cnc);
  } else if (realSrv || ownCnc) {
    DelOwnCnc(cnc);
  }
}
EXml* RecordingVnt2::GetSession() {
  Rec("GetSession");
  return realSrv ? GetOwnSession() : nullptr;
}
void RecordingVnt2::ClrSession() {
  Rec("ClrSession");
  if (realSrv) ClrOwnSession();
}
// A null text is looked up as an empty one, and a missing translation gives an empty text rather
// than the source text.
const zchar* RecordingVnt2::Translate(const zchar* text) {
  if (realSrv) return TranslateOwn(text);
  auto it = translations.find(text ? text : u"");
  return it == translations.end() ? u"" : it->second.c_str();
}
int RecordingVnt2::GetDocType(const zchar* code, EXml* out) {
  Rec("GetDocType", {code, out});
  return realSrv ? GetOwnDocType(code, out) : 0;
}
const zchar* RecordingVnt2::GetToolDim() {
  Rec("GetToolDim");
  return nullptr;
}

// ---- Openers and macro commands ------------------------------------------------------------

int RecordingVnt2::OpenEdt(int mode, const zchar* id, ScrDebug* dbg) {
  return Rec("OpenEdt", {mode, id, dbg});
}
int RecordingVnt2::OpenRef() { return Rec("OpenRef"); }
// The preset 1 can be overridden: a test that sets answers["OpenDlg"] to 0 makes this opener
// report 0.
int RecordingVnt2::OpenDlg(const zchar* name, const zchar* caption, int maximise, EXml* arg) {
  return Rec("OpenDlg", {name, caption, maximise, arg});
}
int RecordingVnt2::OpenMsgBox(const zchar* t1, const zchar* t2, const zchar* t3,
                              const zchar* t4, const zchar* t5) {
  return Rec("OpenMsgBox", {t1, t2, t3, t4, t5});
}
int RecordingVnt2::OpenSelEdtDlg() { return Rec("OpenSelEdtDlg"); }
int RecordingVnt2::OpenRep() { return Rec("OpenRep"); }
int RecordingVnt2::StartMacro(const zchar* name, int record) {
  return Rec("StartMacro", {name, record});
}
int RecordingVnt2::SaveMacro(const zchar* name) { return Rec("SaveMacro", {name}); }
int RecordingVnt2::RunMacroCmd(int kind, const zchar* name, int delay, int repeat) {
  return Rec("RunMacroCmd", {kind, name, delay, repeat});
}

int RecordingVnt2::ReloadLoadedPag(void* pag) {
  const int r = Rec("ReloadLoadedPag", {pag});
  // The qualified name calls the base version directly; a plain call would come back to this
  // override without end.
  return realSrv ? Vnt2::ReloadLoadedPag(pag) : r;
}

// Not logged. With realSrv the scripts map is ignored. For a listed element the breakpoint pointer
// refers to the vector inside scripts, so it must not be kept after that entry changes.
Objeto* RecordingVnt2::GetElmScr(Base* elm, int* bpCount, const int** bps) {
  if (realSrv) return Vnt2::GetElmScr(elm, bpCount, bps);
  auto it = scripts.find(elm);
  if (it == scripts.end()) return Vnt2::GetElmScr(elm, bpCount, bps);
  if (bpCount) *bpCount = it == scripts.end() ? 0 : static_cast<int>(it->second.bps.size());
  if (bps) *bps = it == scripts.end() || it->second.bps.empty() ? nullptr : it->second.bps.data();
  return it == scripts.end() ? nullptr : it->second.scr;
}

void RecordingVnt2::DelCfgSection(const zchar* section) {
  Rec("DelCfgSection", {section});
  // The slash is part of the prefix so that only the exact section matches: removing "edt" drops
  // "edt/x" but keeps "edt2/x".
  const std::u16string prefix = std::u16string(section ? section : u"") + u"/";
  for (auto it = cfg.begin(); it != cfg.end();) {
    // erase returns the following entry, so the iterator moves on only when nothing was removed.
    if (it->first.compare(0, prefix.size(), prefix) == 0) it = cfg.erase(it);
    else ++it;
  }
  // The window's own configuration must lose the section too, because GetCfg falls back to it once
  // cfg has no entry.
  Vnt2::DelCfgSection(section);
}
