// The page window's services: what goes to the root group, the page it holds and the frame;
// the command line; the end of the run.
//
// Index
//   1. Root group and pages
//   2. Frame and platform window
//   3. Frame commands and actions
//   4. The command line
//   5. The end of the run
#include "zfrn/windows/page/VntP.h"

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/holder/BasePag.h"
#include "zfrn/pages/root/GrpP.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/frame/VntF.h"

namespace {

// Connects the page window with the objects around it: page services go down to the root group or
// to the page holder under it, window services go out to the frame and the platform window. Many
// of the methods are plain forwards that test the pointer first and answer 0 or null without it.
// Three parts have logic of their own: the root's layout, which marks its progress in members
// while it runs; the command line, split at the first question and then answered from members; and
// the exit, where the order of the steps matters.
enum : int { kProgTimer = 3 };
constexpr int kCurDirMax = 300;

}  // namespace

// ==== 1. Root group and pages ===============================================================

BasePag* VntP::Holder() { return root_ ? root_->PagHolder : nullptr; }

// The cast gives null for a missing page as well as for an element that is not a PagZ, so one test
// covers both.
PagZ* VntP::PagAt(int level) { return dynamic_cast<PagZ*>(GetPag(level)); }

int VntP::RunDebug(int mode, ScrDebug* dbg, int flag) {
  BasePag* h = Holder();
  return h ? h->RunDebug(mode, dbg, flag) : 0;
}

Base* VntP::GetRootGrp() { return root_; }

// The search starts at the page the holder gives, and FindPagActive resolves the level from there.
// A missing root group, holder or page ends in null.
Base* VntP::GetPag(int level) {
  BasePag* h = Holder();
  PagZ* pag = h ? h->GetPag() : nullptr;
  return pag ? FindPagActive(pag, level) : nullptr;
}

// With inherited 0 the root's own value wins, provided it is not empty. A missing or empty own
// value still falls through to GetAtt, so 0 is a preference and not a restriction to the root's
// own attributes.
const zchar* VntP::GetRootAtt(const zchar* name, int inherited) {
  if (!root_) return nullptr;
  if (!inherited) {
    const zchar* own = root_->OwnAtt(name);
    if (own && *own) return own;
  }
  return root_->GetAtt(name);
}

int VntP::OnKeyEvnt(VnEvntK* e) { return e ? PagKeyEvnt(e) : 0; }
int VntP::OnMouseEvnt(VnEvntM* e) { return e ? PagMouseEvnt(e) : 0; }
int VntP::OnFileEvnt(VnEvntI* e) { return e ? PagFileEvnt(e) : 0; }

int VntP::OpenMacroDlg(const zchar* text) {
  if (!text || TxtCmp(text, u"Macro(3)") != 0) return 0;
  return OpenDlg(u"z_cnt.xsd", nullptr, 0, nullptr);
}

// The result is the holder's. The message is shown only after a save that reported success, so a
// failed one cannot look stored.
int VntP::StorePag(int level, const zchar* msg) {
  BasePag* h = Holder();
  const int ok = h ? h->SavePag(level, 0, nullptr) : 0;
  if (ok && msg && *msg && root_) root_->SetSttMsg(1, msg);
  return ok;
}

int VntP::Undo() { return root_ ? root_->UndoEdt() : 0; }
int VntP::Redo() { return root_ ? root_->RedoEdt() : 0; }
int VntP::Copy() { return root_ ? root_->CopyEdt() : 0; }
int VntP::Paste() { return root_ ? root_->PasteEdt() : 0; }
int VntP::CutSel() { return root_ ? root_->CutEdt() : 0; }
int VntP::Del() { return root_ ? root_->DelEdt() : 0; }
int VntP::FindNext() { return root_ ? root_->FindEdt() : 0; }

int VntP::ToggleFntJ() {
  BasePag* h = Holder();
  return h ? h->SetSelFnt(0, 0, 0) : 0;
}

// Both pointers must be valid here, although GetClientDim accepts null. A negative client size is
// raised to 0 before it can reach the layout.
void VntP::RootSize(int* w, int* h) {
  *w = *h = 0;
  GetClientDim(w, h);
  if (*w < 0) *w = 0;
  if (*h < 0) *h = 0;
}

// Writes through root_ without a test, so callers must have made sure of the root group, as
// Relayout does.
void VntP::FitRoot() {
  int w, h;
  RootSize(&w, &h);
  root_->X = 0;
  root_->Y = 0;
  root_->W = w;
  root_->H = h;
}

// Lays the root out at the current client size, and a second time when the page holder turns out
// to stand in another row than restRow_. A caller must have checked root_. While it runs, quiet_
// is raised and rootGen_ holds this layout's number; both are put back on leaving.
void VntP::LayRootOut(DevCon* dc, bool keep) {
  FitRoot();
  // What the layout touches of the window is no change of the page.
  struct Scope {
    VntP* v;
    // Runs on the early return as well as at the end, so no way out leaves the window quiet or
    // still marked as being laid out.
    ~Scope() {
      v->rootGen_ = 0;
      v->keepLaid_ = 0;
      --v->quiet_;
    }
  } scope{this};
  // A counter and not a flag: a nested layout lowers it only by its own step, and the window stays
  // quiet until the outer one ends.
  ++quiet_;
  // The number 0 is skipped on wrap-around because rootGen_ uses 0 for no layout running.
  if (++layouts_ == 0) ++layouts_;
  rootGen_ = layouts_;
  keepLaid_ = keep ? 1 : 0;
  // Records the size this layout was made for, taken after FitRoot so that it matches the client
  // area.
  laidW_ = root_->W;
  laidH_ = root_->H;
  root_->Layout(dc);
  // The holder's row is known only once the flow has placed it; rows follow the widths
  // alone, so the second layout keeps it in the same row.
  Base* holder = root_->GetPagHolder();
  // The usual way out: the holder is missing, is not a direct child of the root, or already stands
  // in the row that was set up for it. Only a changed row costs a second layout.
  if (!holder || holder->Parent != root_ || holder->Row == restRow_) return;
  // The old row goes back to default sizes before the new one gets its settings; otherwise two
  // rows would carry the special setting.
  root_->Rows.SetRow(restRow_, kSizeDefault, kSizeDefault, kSizeDefault, kSizeDefault);
  restRow_ = holder->Row;
  root_->Rows.SetRow(restRow_, -1, 0, 0, 0);
  // The row settings have just changed, so the second pass must not run under the caller's wish to
  // keep what was laid out.
  keepLaid_ = 0;
  root_->Layout(dc);
}

void VntP::Relayout() {
  if (!root_) return;
  // The start's pages ask for layouts at the size before the frame is placed: the one at
  // the start's end serves them, unless input came in meanwhile.
  if (starting_ && inputs_ == startInputs_) {
    // Notes that a layout is owed, since this request returns without making one.
    changed_ = 1;
    return;
  }
  LayRootOut(nullptr);
}

void VntP::SetCapture(Base* elm) {
  if (root_) root_->Capture = elm;
  if (zwnd_) zwnd_->CaptureMouse();
}

void VntP::RelCapture() {
  if (root_) root_->Capture = nullptr;
  if (zwnd_) zwnd_->ReleaseMouse();
}

void VntP::SetCursor(int shape) {
  if (zwnd_) zwnd_->SetCursorShape(shape);
}

void VntP::SetMouseHold(int on) { mouseHold_ = on; }
void VntP::SetMouseOff(int on) { mouseOff_ = on; }

void VntP::SetProgress(int state) {
  if (root_) root_->SetSttProgress(state);
  // States 2 and 3 stop the progress timer; other states leave it as it is.
  if ((state == 2 || state == 3) && zwnd_) zwnd_->StopTimer(kProgTimer);
}

const zchar* VntP::GetPagName(int what, int level) {
  BasePag* h = Holder();
  PagZ* pag = h ? h->GetPag() : nullptr;
  return pag ? GetActivePagName(pag, what, level) : nullptr;
}

const zchar* VntP::GetXmlTxt(int what, int level) {
  BasePag* h = Holder();
  return h ? h->GetPagXml(what, level) : nullptr;
}

int* VntP::GetBreaks(int level, int* count) {
  // Cleared before the holder is looked up, so a caller that gets null also reads a count of 0.
  if (count) *count = 0;
  BasePag* h = Holder();
  return h ? h->GetScrObj(count, level, 0) : nullptr;
}

int VntP::NewPag() {
  BasePag* h = Holder();
  if (!h) return 0;
  const int r = h->NewPag();
  NoteChange();
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
  // Read after the holder has made the new page, so the title names that page and not the one
  // before it.
  SetTitle(GetPagName(1, 3));
  return r;
}

int VntP::SavePagAs(const zchar* name, int mode, int existCheck, int* exists) {
  BasePag* h = Holder();
  return h ? h->SavePagAs(name, mode, existCheck, exists) : 0;
}

void VntP::ToggleSplit() {
  if (root_) root_->ToggleSplit();
}

int VntP::SetEdtMode(int mode, int level, int flag) {
  BasePag* h = Holder();
  if (!h) return 0;
  h->SetDsgnMode(mode, level, flag);
  return 1;
}

void VntP::SetMsgBar(int code, const zchar* text) {
  if (root_) root_->SetSttMsg(code, text);
}

void VntP::ClosePopups(int accept) {
  if (root_) root_->CloseDropDown(accept);
}

int VntP::InsElm(const zchar* tag) {
  BasePag* h = Holder();
  if (!h) return 0;
  h->InsNewElm(tag, 0, 0);
  return 1;
}

// The change is noted and the window repainted whatever the holder answers, even when there is no
// holder.
int VntP::OpenHome(int mode) {
  BasePag* h = Holder();
  const int r = h ? h->OpenHome(mode, 0, 0) : 0;
  NoteChange();
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
  return r;
}

int VntP::OpenPag(const zchar* name, int mode, int second, int indexFlag, const zchar* a7,
                  const zchar* a8, const zchar* a9, const zchar* a10, const zchar* a11,
                  const zchar* a12) {
  if (!name || !root_) return 0;
  Base* out = nullptr;
  // The page handed back in out is dropped. The 1 below says that the request was passed on, not
  // that a page was opened.
  root_->OpenPag(name, mode, second, indexFlag, &out, a7, a8, a9, a10, a11, a12);
  return 1;
}

const zchar* VntP::GetSelEdtPag() { return root_ ? root_->GetEdtPagName() : nullptr; }

int VntP::RebuildBars() { return root_ ? root_->UpdateBars() : 0; }

GrpR* VntP::GetRepGrp(int level) {
  BasePag* h = Holder();
  return h ? h->GetRepGrp(level) : nullptr;
}

int VntP::SetPagCaret(int pos) {
  BasePag* h = Holder();
  return h ? h->SetPagCaretPos(pos) : 0;
}

int VntP::SetPagTxt(const zchar* path, const zchar* name, const zchar* text, const int* breaks,
                    int count, int activate, int mode, int flag) {
  BasePag* h = Holder();
  // The holder takes name, text and path in this order, while this method takes path, name and
  // text; all are strings, so the compiler would not notice a swap.
  return h ? h->SetPagData(name, text, path, breaks, count, activate, mode, flag) : 0;
}

const zchar* VntP::GetPagTit() {
  BasePag* h = Holder();
  return h ? h->GetTit() : nullptr;
}

void VntP::SetPagTit(const zchar* text) {
  if (BasePag* h = Holder()) h->SetTit(text);
}

const zchar* VntP::GetPagAtt(const zchar* name) {
  BasePag* h = Holder();
  return h ? h->GetPagAtt(name, 0, 0) : nullptr;
}

void VntP::SetPagAtt(const zchar* name, const zchar* value) {
  if (BasePag* h = Holder()) h->SetPagAtt(name, value, 0);
}

int VntP::GetObjProp(const zchar* prop, const zchar* part, zchar* buf, int size, EXml* result,
                     int* flag) {
  BasePag* h = Holder();
  return h ? h->GetObjProp(prop, part, buf, size, result, flag) : 0;
}

int VntP::SetObjProp(const zchar* prop, const zchar* part, const zchar* value, EXml* result) {
  BasePag* h = Holder();
  return h ? h->SetObjProp(prop, part, value, result) : 0;
}

int VntP::GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) {
  BasePag* h = Holder();
  return h ? h->GetGrpProp(prop, part, buf, size) : 0;
}

int VntP::SetGrpProp(const zchar* prop, const zchar* part, const zchar* value) {
  BasePag* h = Holder();
  return h ? h->SetGrpProp(prop, part, value) : 0;
}

int VntP::WriteValRec(ValRecArgs* args) { return root_ ? root_->WriteValRec(args) : 0; }
int VntP::ReadValRec(ValRecArgs* args) { return root_ ? root_->ReadValRec(args) : 0; }

int VntP::LoadXmlVals(EXml* record) {
  BasePag* h = Holder();
  return h ? h->LoadXmlVals(record) : 0;
}

int VntP::GetPagPrm(EXml* result, EXml* path) {
  BasePag* h = Holder();
  return h ? h->GetVar(0, result, path) : 0;
}

const zchar* VntP::GetToolDim() {
  Base* tool = root_ ? root_->ToolBar : nullptr;
  return tool ? tool->OwnAtt(u"dim") : nullptr;
}

// ==== 2. Frame and platform window ==========================================================

void VntP::GetClientDim(int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  if (frame_) frame_->GetClientDim(width, height);
}

void VntP::SetTitle(const zchar* text) {
  if (frame_) frame_->SetTitle(text);
}

void VntP::SetFocus(Base*, int) {
  if (frame_) frame_->SetFocus();
}

// Both arguments are ignored, and the answer is 1 with or without a frame.
int VntP::Close(int, int) {
  if (frame_) frame_->DelZwnd();
  return 1;
}

Zwnd* VntP::NvoWndPopup(const zchar* title, int x, int y, int width, int height, VntZ* sink) {
  return frame_ ? frame_->NvoWndPopup(title, x, y, width, height, sink) : nullptr;
}

Zwnd* VntP::NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                      VntZ* sink) {
  return frame_ ? frame_->NvoWndDlg(mode, caption, x, y, width, height, sink) : nullptr;
}

// ==== 3. Frame commands and actions =========================================================

void VntP::SetCmdName(const zchar* name) {
  if (PagZ* pag = PagAt(3)) pag->SetCmdName(name);
}

void VntP::AddCmdArg(EXml* arg) {
  if (PagZ* pag = PagAt(3)) pag->AddCmdArg(arg);
}

// The answer is 1 in either case, so it does not tell whether a command ran. Without a page at
// level 3 the result is emptied, but ok, wait and steps keep what the caller put there.
int VntP::ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                     EXml* result) {
  PagZ* pag = PagAt(3);
  if (!pag) {
    if (result) result->SetVal(u"");
    return 1;
  }
  pag->ExecFrnCmd(mode, restart, ok, wait, steps, dbg, result);
  return 1;
}

int VntP::PostAction(int code, int num, const zchar* t1, const zchar* t2, const zchar* t3) {
  if (evnts_) {
    evnts_->AddAction(code, num, t1, t2, t3, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr);
  }
  // Waking comes after queuing, so the action is already in the queue when the window looks.
  if (zwnd_) zwnd_->Wake(0);
  return 1;
}

int VntP::ExecMenuCmd(int cmd, int op, const zchar* text) {
  return root_ ? root_->ExecCmd(cmd, op, text) : 0;
}

// ==== 4. The command line ===================================================================

// Words split at blanks; a word in double or single quotes keeps its blanks and loses the
// quotes when the same quote ends it.
std::vector<std::u16string> VntP::SplitCmdLine(const zchar* line) {
  // Example: the line "a b"c 'd gives the two words a bc and 'd. The first loses its quotes and
  // goes on to the blank; the second has no closing quote and keeps its opening one.
  std::vector<std::u16string> words;
  if (!line) return words;
  const std::u16string_view t(line);
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && t[i] == u' ') ++i;
    if (i >= t.size()) break;
    std::u16string w;
    if (t[i] == u'"' || t[i] == u'\'') {
      const zchar q = t[i];
      const size_t end = t.find(q, i + 1);
      if (end != std::u16string_view::npos) {
        // An empty pair of quotes gives an empty word, which still counts and keeps the positions
        // of the words after it.
        w = std::u16string(t.substr(i + 1, end - i - 1));
        i = end + 1;
        // A word goes on after its closing quote up to the next blank.
        while (i < t.size() && t[i] != u' ') w += t[i++];
        words.push_back(w);
        continue;
      }
    }
    while (i < t.size() && t[i] != u' ') w += t[i++];
    // Reached by plain words and by a quote that is never closed, which is read as an ordinary
    // character. A quote inside a word has no effect either: a"b c" becomes a"b and c".
    words.push_back(w);
  }
  return words;
}

void VntP::ReadCmdLine() {
  // Set before the reading, so an empty or missing command line is not read again at each
  // question.
  argsRead_ = 1;
  MnjWin* win = Frn().win;
  const std::vector<std::u16string> words = SplitCmdLine(win ? win->GetCmdLine() : nullptr);
  if (cmdArgs_) {
    cmdArgs_->DelChildren();
    for (const std::u16string& w : words) cmdArgs_->AddChild(nullptr, w.c_str());
  }
  if (!words.empty()) {
    const std::u16string& prog = words[0];
    // From C:\app\p.exe the directory is C:\app, without the last separator. A bare p.exe leaves
    // it empty, and GetCmdArg then falls back to the current directory.
    const size_t cut = prog.find_last_of(u"/:\\");
    progDir_ = cut == std::u16string::npos ? u"" : prog.substr(0, cut);
  }
  if (words.size() > 1) {
    arg1_ = words[1];
    for (zchar& c : arg1_) {
      if (c == u'/') c = u'\\';
    }
    const size_t cut = arg1_.find_last_of(u"\"'.:\\");
    // Only a dot after the last separator starts an extension: d\x.y.z becomes d\x.y, while d.v\x
    // is kept whole because the last match is the backslash.
    arg1Base_ = cut != std::u16string::npos && arg1_[cut] == u'.' ? arg1_.substr(0, cut) : arg1_;
  }
  ApiTbl* api = Frn().api;
  // One element more than the size passed on, and zeroed, so the text stays terminated and is
  // empty when the call is not available.
  zchar buf[kCurDirMax + 1] = {};
  if (api && api->DirGetCur) api->DirGetCur(buf, kCurDirMax);
  curDir_ = buf;
  for (zchar& c : curDir_) {
    // The current directory gets forward slashes, the opposite of arg1_ above; code that joins or
    // compares the two must allow for it.
    if (c == u'\\') c = u'/';
  }
}

// Selectors 0 to 3 give prepared texts, 10 and up the raw words from the program's name on, so 11
// is the first argument. Others give an empty text. The pointers for 0 to 3 lead into this
// window's strings and live no longer than those.
const zchar* VntP::GetCmdArg(int what) {
  if (!argsRead_) ReadCmdLine();
  switch (what) {
    case 0:
      return Frn().startFlag == 0 || progDir_.empty() ? curDir_.c_str() : progDir_.c_str();
    // Without a first argument the directory of selector 0 stands in for the name.
    case 1: return arg1_.empty() ? GetCmdArg(0) : arg1Base_.c_str();
    case 2:
    case 3: return arg1_.c_str();
    default: break;
  }
  if (what < 10) return u"";
  EXml* word = cmdArgs_ ? cmdArgs_->GetChildAt(static_cast<size_t>(what - 10)) : nullptr;
  return word ? word->GetVal() : nullptr;
}

// ==== 5. The end of the run =================================================================

void VntP::Exit() {
  VntF* frame = frame_;
  if (!frame) return;
  // The configuration is saved first, while the frame and the secondary windows still exist;
  // leaving the frame comes last.
  frame->SaveWinCfg();
  // Their placement is saved only by their own destroy callbacks.
  DestroySecondary();
  frame->Exit(0, 1);
}
