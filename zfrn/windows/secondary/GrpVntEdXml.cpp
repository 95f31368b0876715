// The source editor window's root group: its children, the status text, key routing with the
// debug keys, the window's commands, the edit commands and the text handed back.
#include "zfrn/windows/secondary/GrpVntEdXml.h"

#include <memory>
#include <string>

#include "scr/ScrDebug.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/debug/ScrDebug2.h"
#include "zfrn/windows/debug/ZDebug.h"
#include "zfrn/windows/editor/Doc.h"
#include "zfrn/windows/editor/EdtX.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Ties the source editor's element, its watch panel and the bars into one root, and moves text and
// breakpoints between the editor and the owner window. Keys take the shared route through bars and
// content; what is left over moves the row while editing or drives the script while debugging. A
// debug run fills a fresh state object, from which the panel, stop marker and caret are then
// updated. NoHandBack is the shared flag that keeps the destructor from handing the text over.
enum : int { kVkEscape = 27, kVkF5 = 116, kVkF10 = 121, kVkF11 = 122 };
constexpr int kStopMargin = 100;  // pixels kept around the stop line when it is shown

// The run a debug key asks for: 5 resume, 10 step over, 11 step into, 0 none.
int DebugMode(int key, int kind) {
  if (key == kVkF5 && kind == kKeyDown) return 5;
  if (key == kVkEscape && kind == kKeyChar) return 5;
  // Windows reports F10 as a system key, so a plain key-down of it would not match here.
  if (key == kVkF10 && kind == kKeySysDown) return 10;
  if (key == kVkF11 && kind == kKeyDown) return 11;
  return 0;
}

}  // namespace

GrpVntEdXml::GrpVntEdXml(Vnt2* wnd, int mode, const zchar* pagName, const zchar* id,
                         const zchar* clr, const zchar* bclr, ScrDebug* dbg)
    : GrpVntSec(wnd, clr, bclr), debug_(mode == 1 ? 1 : 0) {
  SetAtt(u"clrfntScript1", u"0,0,0");
  edt_ = new EdtX(debug_, dbg, pagName, id, Evnts, Wnd, this);
  // The editor has to be added before the panel: AddContent makes the first element the content,
  // which is the one RouteKey offers keys to.
  AddContent(edt_);
  if (debug_) {
    panel_ = new ZDebug(dbg, Evnts, Wnd, this);
    AddContent(panel_);
  }
  AddStatusBar();
  // The status bar must exist before this call fills it, and the tips given to SetHelp below are
  // read from the same page.
  LoadFramePag(u"_zs_edtxml");
  edt_->SetHelp(GetTips());
}

GrpVntEdXml::~GrpVntEdXml() {
  // ApplyEdit returns 0 without an editor, so the hand-back comes before the pointers are cleared.
  if (!NoHandBack) ApplyEdit(0);
  edt_ = nullptr;
  panel_ = nullptr;
}

void GrpVntEdXml::ShowLnCol() {
  if (!edt_ || !StatusBar) return;
  int col = 0, line = 0;
  edt_->GetDoc()->GetCaretPos(&col, &line);
  StatusBar->SetSttTxt(u"coord", LnColTxt(line, col).c_str());
  Invalidate(StatusBar);
}

int GrpVntEdXml::HandleKey(VnEvntK* key, int, Base** out) {
  const int r = RouteKey(key, out);
  // Updated whether or not the key was taken, since the caret may have moved either way.
  ShowLnCol();
  return r;
}

int GrpVntEdXml::RouteLast(VnEvntK* key, int code, int kind, int shift, int ctrl) {
  if (!debug_) return MoveRow(code, kind, ctrl);
  (void)key;
  (void)shift;
  return RunDebugKey(code, kind);
}

int GrpVntEdXml::RunDebugKey(int key, int kind) {
  const int mode = DebugMode(key, kind);
  auto state = std::make_unique<ScrDebug2>();
  if (edt_) {
    int* marks = nullptr;
    int count = 0;
    edt_->GetDoc()->GetTextBreaks(&marks, &count);
    state->SetBrkLines(count, marks);
    // The array from GetTextBreaks belongs to the caller and has to be freed here.
    delete[] marks;
  }
  // Stays 1 when the key asks for no run, so RouteKey marks every key that gets this far while
  // debugging as done, arrows included.
  int r = 1;
  if (mode != 0) {
    Vnt2* owner = Wnd ? Wnd->GetOwner() : nullptr;
    r = owner ? owner->RunDebug(mode, state.get(), 1) : 0;
  }
  if (state->GetStopped() && edt_) {
    // The state object lives only for this call, so the panel takes its contents over.
    if (panel_) panel_->GetState().CopyFrom(state.get());
    MnjWin* win = Frn().win;
    DevCon* dc = win ? win->NvoDevCon(Wnd && Wnd->GetZwnd() ? Wnd->GetZwnd()->GetHnd() : nullptr) : nullptr;
    // The layout follows the panel's new contents and precedes ShowCaret, which scrolls to the
    // stop line.
    Layout(dc);
    if (dc) win->DelDevCon(dc);
    const int line = state->GetStopLine();
    edt_->SetStopLine(line);
    Doc* doc = edt_->GetDoc();
    doc->SetExecLine(line, 1);
    doc->SetCaretXY(0, line, nullptr, 1);
    edt_->SetScrollMargin(kStopMargin);
    edt_->ShowCaret(1);
    Invalidate(this);
  }
  // A resumed script keeps its page as it is.
  NoHandBack = 1;
  return r;
}

int GrpVntEdXml::ExecCmd(int code, int, const zchar*) {
  if (code == kEdtBreak) {
    if (edt_) {
      edt_->GetDoc()->ToggleBreak();
      Invalidate(edt_);
    }
    return 1;
  }
  if (debug_) {
    switch (code) {
      case kEdtResume: return RunDebugKey(kVkF5, kKeyDown);
      // The key kinds must match those DebugMode tests: step over sent as a plain key-down would
      // give mode 0 and run nothing.
      case kEdtStepOver: return RunDebugKey(kVkF10, kKeySysDown);
      case kEdtStepInto: return RunDebugKey(kVkF11, kKeyDown);
      default: return 0;
    }
  }
  if (Wnd) Wnd->Close(1, 0);
  return 0;
}

void GrpVntEdXml::ApplyAtts() {
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (auto* c = dynamic_cast<BaseE*>(GetChildAt(i))) c->ApplyAtts();
  }
  ShowLnCol();
}

void GrpVntEdXml::Refresh() {
  if (!edt_) return;
  Invalidate(edt_);
  edt_->Layout(nullptr);
  edt_->ShowCaret(1);
}

int GrpVntEdXml::UndoEdt() {
  // A document with nothing to undo is not repainted, but the command still counts as handled.
  if (edt_ && edt_->GetDoc()->Undo()) Refresh();
  return 1;
}

int GrpVntEdXml::RedoEdt() {
  if (edt_ && edt_->GetDoc()->Redo()) Refresh();
  return 1;
}

int GrpVntEdXml::CopyEdt() { return edt_ ? edt_->CopySel() : 0; }

int GrpVntEdXml::PasteEdt() { return edt_ ? edt_->PasteClip() : 0; }

int GrpVntEdXml::CutEdt() {
  if (!edt_) return 1;
  Doc* doc = edt_->GetDoc();
  const zchar* sel = doc->GetSelText();
  if (sel && *sel) {
    // The window's own clipboard call is preferred; the main window's is the fallback when there
    // is no platform window.
    Zwnd* z = Wnd ? Wnd->GetZwnd() : nullptr;
    if (z) z->SetClipTxt(sel, -1, 0);
    else if (MnjWin* win = Frn().win) win->SetClipTxt(sel, -1, 0);
  }
  // Deleting comes after the clipboard call because it removes the text sel refers to.
  doc->DelSel();
  Refresh();
  return 1;
}

int GrpVntEdXml::DelEdt() {
  if (!edt_) return 1;
  edt_->GetDoc()->DelSel();
  Refresh();
  return 1;
}

int GrpVntEdXml::ApplyEdit(int mode) {
  Vnt2* owner = Wnd ? Wnd->GetOwner() : nullptr;
  if (!edt_ || !owner) return 0;
  int* marks = nullptr;
  int count = 0;
  const zchar* t = edt_->GetDoc()->GetTextBreaks(&marks, &count);
  // Copied before the check, so that the text handed over is exactly the text that was checked; a
  // null text becomes an empty one.
  const std::u16string text = t ? t : u"";
  // Frees the breakpoints on both ways out, after the owner has received them.
  std::unique_ptr<int[]> owned(marks);
  if (!edt_->CheckPag(text.c_str())) return 0;
  owner->SetPendPagTxt(edt_->GetPagName().c_str(), edt_->GetPagPath().c_str(), text.c_str(),
                       marks, count, mode);
  return 1;
}
