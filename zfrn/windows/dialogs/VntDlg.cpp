// The dialog window: construction and placement, painting, focus, keys, mouse, closing, and
// the services it answers itself or asks its opener for.
//
// Index
//   1. Construction
//   2. Platform callbacks
//   3. Keys and mouse
//   4. Services
#include "zfrn/windows/dialogs/VntDlg.h"

#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/pages/holder/PagP2.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/dialogs/GrpVntDlg.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

constexpr int kVkEscape = 27;
// The frame of a captioned popup until the platform says otherwise: borders of 4 and a
// caption of 16 (the 8 and 24 a dialog's size grows by).
constexpr int kFrameSide = 4;
constexpr int kFrameTop = 20;
// The ids OnTimer tells its two timers apart by.
constexpr int kTipTimer = 2;
constexpr int kTickTimer = 4;
const zchar* kLogout = u"$%$%logout%$%$";

// The start of a box of size n centred on c, never before 0 when c is not.
int CentredStart(int c, int n) { return c >= 0 && n / 2 >= c ? 0 : c - n / 2; }

}  // namespace

// ==== 1. Construction =======================================================================

VntDlg::VntDlg(int cx, int cy, const zchar* name, const zchar* target, const zchar* txtClr,
               const zchar* bkClr, EXml* arg, Vnt2* opener)
    : VntSmall(SmallKind::kDialog, opener) {
  // The platform window must exist before the page is built, because BuildParts sets its caption.
  // The 100 by 200 is provisional; the real size follows once the page is measured. Without an
  // opener there is no platform window, hence the tests of zwnd_ below.
  if (opener) zwnd_ = opener->NvoWndDlg(0, u"tit", cx, cy, 100, 200, this);
  SetTipOffset(kFrameSide, kFrameTop);
  // Filled before BuildParts, which hands the dialog strings to the page ahead of loading it.
  if (arg && dlgArg_) dlgArg_->Copy(arg);
  root_ = new GrpVntDlg(this);
  // The height of the bars the page really has: 92 with all three, 27 with just a menu bar, 0 with
  // none.
  barsH_ = root_->BuildParts(name, target, txtClr, bkClr);
  int ox = 0, oy = 0, ow = 0, oh = 0, ocw = 0, och = 0;
  if (Zwnd* oz = opener ? opener->GetZwnd() : nullptr) {
    oz->GetDim(&ox, &oy, &ow, &oh);
    oz->GetClientDim(&ocw, &och);
  }
  int w = 0, h = 0;
  root_->FitPage(ocw, och, &w, &h);
  // Reached when an empty page is opened over a client area near 0: FitPage then returns 0 - 60 +
  // 60 = 0 both ways, and the opener's whole size is used instead.
  if (w < 10 && h < 10) {
    w = ow - 26;
    h = oh - 70;
  }
  // Room for the frame: a content of 300 by 200 becomes 308 by 224, and with all bars the window
  // is 224 + 92 = 316 high.
  w += 8;
  h += 24;
  if (zwnd_) {
    // The bars are left out of the vertical centring. A width of 300 centred on 400 starts at 250;
    // centred on 100 it would start at -50 and is put at 0. A negative centre is left uncorrected.
    zwnd_->SetDimEx(CentredStart(cx, w), CentredStart(cy, h), w, h + barsH_, 0, 0, 0);
    zwnd_->FitWorkArea();
    zwnd_->Show(1);
    // Replaces the assumed frame of 4 and 20 with the measured one, now that the window has its
    // final size.
    SyncClientOffset();
  }
  focus_ = 1;
  // A focus the page's start left on an element that cannot hold it moves to the first
  // element that can.
  Base* f = root_->GetFocusElm(1);
  if ((!f || !f->CanFocus(1)) && root_->Page()) {
    root_->Page()->SetFocus(0, 0, 0);
    root_->Page()->SetFocus(1, 0, 0);
  }
}

VntDlg::~VntDlg() {
  // The order matters: the mark comes first, the root goes while the platform window still exists,
  // since its bars close their popups then, and the platform window goes last.
  dying_ = 1;
  delete root_;
  root_ = nullptr;
  // The opener is told so that it can forget this child, but not while it is being destroyed
  // itself.
  if (Vnt2* p = Parent(); p && !p->IsDying()) p->OnChildClosed(this);
  if (zwnd_) {
    if (MnjWin* win = Frn().win) win->DelVnt(zwnd_);
    zwnd_ = nullptr;
  }
}

// Derives the frame from the outer and client sizes. For 308 by 224 around 300 by 200 the side is
// 4 and the top 224 - 200 - 4 = 20, the same as the assumed values. Sizes that cannot be read or
// contradict each other leave the old offset in place.
void VntDlg::SyncClientOffset() {
  int w = 0, h = 0, cw = 0, ch = 0;
  if (!zwnd_ || !zwnd_->GetSize(&w, &h) || !zwnd_->GetClientDim(&cw, &ch)) return;
  if (w < cw || h < ch) return;
  // Equal borders left, right and below; the caption adds to the top.
  const int side = (w - cw) / 2;
  SetTipOffset(side, h - ch - side);
}

// ==== 2. Platform callbacks =================================================================

int VntDlg::OnPaint(DevCon* dc, int left, int top, int right, int bottom) {
  if (!root_ || !dc) return 0;
  SyncClientOffset();
  PaintRoot(root_, dc, left, top, right, bottom);
  return 0;
}

int VntDlg::OnSetFocus(unsigned, ZWParam, ZLParam) {
  Vnt2* over = child_ ? child_ : rep_;
  // A window lying over the dialog gets the focus passed on, and the dialog's own parts are not
  // woken.
  if (over) {
    if (Zwnd* z = over->GetZwnd()) z->SetFocus();
    return 0;
  }
  focus_ = 1;
  if (root_) root_->ResumePartFocus();
  return 0;
}

int VntDlg::OnKillFocus(unsigned, ZWParam, ZLParam) {
  // Popups are closed first, while the dialog still counts as focused; then the root suspends its
  // focus until OnSetFocus resumes it.
  ClosePopups(0);
  focus_ = 0;
  if (root_) root_->SuspendFocus(0);
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
  return 0;
}

int VntDlg::OnSize(unsigned, ZWParam, ZLParam) {
  SyncClientOffset();
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
  return 0;
}

int VntDlg::OnTimer(int id, int, ZLParam) {
  // The tip timer is stopped on its first tick and so works once; the tick timer is left running.
  if (id == kTipTimer) {
    ShowTip();
    if (zwnd_) zwnd_->StopTimer(kTipTimer);
  } else if (id == kTickTimer) {
    OnScrTick();
  }
  return 1;
}

int VntDlg::OnClose(unsigned, ZWParam, ZLParam) {
  // A result of 0 lets the closing go ahead, 1 holds it back. A page without an "OnExit" script
  // closes at once.
  PagZ* pag = root_ ? root_->Page() : nullptr;
  const zchar* onExit = pag ? pag->OwnAtt(u"OnExit") : nullptr;
  if (!onExit || !*onExit) return 0;
  // The script decides whether the dialog goes (closeDialog); the window stays meanwhile.
  if (pag->ScrObj && evnts_) {
    // The script is queued, not run here; Wake makes the window come back to its queue.
    evnts_->AddScr(pag->ScrObj, onExit, static_cast<int>(pag->Breaks.size()),
                   pag->Breaks.data());
    Wake();
  }
  pag->CheckFocus();
  Base::Invalidate(pag);
  return 1;
}

// ==== 3. Keys and mouse =====================================================================

int VntDlg::OnKeyEvnt(VnEvntK* e) {
  if (!e) return 0;
  int kind = 0;
  const int code = e->GetKey(&kind);
  // The page window's handling, Enter with its default button included.
  if (!PagKeyEvnt(e)) return 0;  // kept: offered again at the next step
  // Escape closes the dialog only when the page has not used the key. CloseChildren may destroy
  // this dialog, so nothing but the event is touched afterwards.
  if (code == kVkEscape && kind == kKeyChar && !e->Consumed) {
    if (Vnt2* p = Parent()) p->CloseChildren();
    e->Consumed = 1;
  }
  return 1;
}

int VntDlg::OnMouseEvnt(VnEvntM* e) {
  if (!e) return 0;
  // A window over the dialog holds its input; a capture from before goes as well.
  if (child_ || rep_) RelCapture();
  return PagMouseEvnt(e);
}

int VntDlg::OnFileEvnt(VnEvntI* e) { return e ? PagFileEvnt(e) : 0; }

// ==== 4. Services ===========================================================================

int VntDlg::IsModal() { return child_ ? child_->IsModal() : 0; }
Base* VntDlg::GetRootGrp() { return root_; }
// Level 3 gives the embedded page that holds the focus, other levels the dialog's page.
Base* VntDlg::GetPag(int level) { return root_ ? root_->GetCurPag(level) : nullptr; }

// With inherited at 0 the root's own value is tried first, but the general lookup still follows. A
// dialog opened over this one gets its colours this way.
const zchar* VntDlg::GetRootAtt(const zchar* name, int inherited) {
  if (!root_) return nullptr;
  if (!inherited) {
    if (const zchar* own = root_->OwnAtt(name)) return own;
  }
  return root_->GetAtt(name);
}

int VntDlg::Copy() { return root_ ? root_->CopyEdt() : 0; }
int VntDlg::Paste() { return root_ ? root_->PasteEdt() : 0; }
int VntDlg::CutSel() { return root_ ? root_->CutEdt() : 0; }

// The root's pointer and the platform's capture go together: the first names the element, the
// second brings in the mouse events. RelCapture must undo both.
void VntDlg::SetCapture(Base* elm) {
  if (root_) root_->Capture = elm;
  if (zwnd_) zwnd_->CaptureMouse();
}

void VntDlg::RelCapture() {
  if (root_) root_->Capture = nullptr;
  if (zwnd_) zwnd_->ReleaseMouse();
}

// What belongs to the main page is asked of the opener, which may be a dialog itself and pass it
// on. Without an opener the answer is null or 0.
const zchar* VntDlg::GetPagName(int what, int level) {
  return Parent() ? Parent()->GetPagName(what, level) : nullptr;
}

int VntDlg::SavePagAs(const zchar* name, int mode, int existCheck, int* exists) {
  return Parent() ? Parent()->SavePagAs(name, mode, existCheck, exists) : 0;
}

// The text passed in is ignored: the caption comes from the page's "tit" attribute, so that must
// be set before this call.
void VntDlg::SetTitle(const zchar*) {
  PagZ* pag = root_ ? root_->Page() : nullptr;
  if (zwnd_ && pag) zwnd_->SetTxt(pag->OwnAtt(u"tit"));
}

void VntDlg::SetFocus(Base*, int) {
  if (zwnd_) zwnd_->SetFocus();
}

Zwnd* VntDlg::NvoWndPopup(const zchar* title, int x, int y, int width, int height, VntZ* sink) {
  MnjWin* win = Frn().win;
  return win ? win->NvoVntBare(title, x, y, width, height, sink, zwnd_) : nullptr;
}

// Mode 1 makes a tool window, any other mode a popup. Both are created over this dialog's platform
// window and report to the given sink.
Zwnd* VntDlg::NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                        VntZ* sink) {
  MnjWin* win = Frn().win;
  if (!win) return nullptr;
  return mode == 1 ? win->NvoVntTool(caption, x, y, width, height, sink, zwnd_)
                   : win->NvoVntPopup(caption, x, y, width, height, sink, zwnd_);
}

const zchar* VntDlg::GetCfg(const zchar* section, const zchar* key, int raw) {
  return Parent() ? Parent()->GetCfg(section, key, raw) : nullptr;
}

int VntDlg::SetCfg(const zchar* section, const zchar* key, const zchar* value) {
  return Parent() ? Parent()->SetCfg(section, key, value) : 0;
}

void VntDlg::ClosePopups(int) {
  if (root_) root_->CloseDropDown(0);
}

int VntDlg::InsElm(const zchar* tag) { return Parent() ? Parent()->InsElm(tag) : 0; }

int VntDlg::OpenPag(const zchar* name, int, int, int, const zchar*, const zchar*, const zchar*,
                    const zchar*, const zchar*, const zchar*) {
  Vnt2* p = Parent();
  // The logout name is the one request a dialog takes; any other page name returns 0 and opens
  // nothing.
  if (!p || !name || TxtCmp(name, kLogout) != 0) return 0;
  // The action goes into the opener's queue, not the dialog's own, so it is the opener's window
  // that has to be woken.
  if (VnEvntGrp* q = p->GetEvnts()) {
    q->AddAction(0, 14, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr);
  }
  if (Zwnd* z = p->GetZwnd()) z->Wake(0);
  return 1;
}

GrpR* VntDlg::GetRepGrp(int level) {
  PagP2* holder = root_ ? root_->Holder() : nullptr;
  return holder ? holder->GetRepGrp(level) : nullptr;
}

const zchar* VntDlg::GetPagAtt(const zchar* name) {
  PagZ* pag = root_ ? root_->Page() : nullptr;
  if (!pag) return u"";
  return pag->OwnAtt(name);
}

void VntDlg::SetPagAtt(const zchar* name, const zchar* value) {
  PagZ* pag = root_ ? root_->Page() : nullptr;
  if (!pag || !name) return;
  // The attribute is set on the page itself, then the page is invalidated so that the change gets
  // painted.
  pag->Elm::SetAtt(name, value);
  Base::Invalidate(pag);
}

const zchar* VntDlg::GetCmdArg(int what) { return Parent() ? Parent()->GetCmdArg(what) : nullptr; }

int VntDlg::WriteValRec(ValRecArgs* args) { return root_ ? root_->WriteValRec(args) : 0; }
int VntDlg::ReadValRec(ValRecArgs* args) { return root_ ? root_->ReadValRec(args) : 0; }

int VntDlg::LoadXmlVals(EXml* record) {
  PagP2* holder = root_ ? root_->Holder() : nullptr;
  return holder ? holder->LoadXmlVals(record) : 0;
}

int VntDlg::GetPagPrm(EXml* result, EXml* path) {
  PagP2* holder = root_ ? root_->Holder() : nullptr;
  return holder ? holder->GetVar(0, result, path) : 0;
}

// The page commands go to: the embedded one with the focus, else the dialog's. It is looked up
// afresh on each call, so the focus must stay put from SetCmdName through AddCmdArg to ExecFrnCmd.
PagZ* VntDlg::CmdPag() { return dynamic_cast<PagZ*>(GetPag(3)); }

void VntDlg::SetCmdName(const zchar* name) {
  if (PagZ* p = CmdPag()) p->SetCmdName(name);
}

void VntDlg::AddCmdArg(EXml* arg) {
  if (PagZ* p = CmdPag()) p->AddCmdArg(arg);
}

int VntDlg::ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                       EXml* result) {
  PagZ* p = CmdPag();
  // Without a page the command counts as done with an empty result; ok, wait and steps are left as
  // the caller set them.
  if (!p) {
    if (result) result->SetVal(u"");
    return 1;
  }
  // A name without a branch leaves the result as it came, as on the page itself.
  p->ExecFrnCmd(mode, restart, ok, wait, steps, dbg, result);
  return 1;
}

// File requests climb to the opener, and so do the files handed to OnSrvFile.
int VntDlg::ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) {
  return Parent() ? Parent()->ReadSrvFile(name, crc, wait, elm) : 0;
}

void VntDlg::OnSrvFile(const zchar* name, int size, const void* bytes) {
  if (Parent()) Parent()->OnSrvFile(name, size, bytes);
}

const zchar* VntDlg::GetEmpName() { return Parent() ? Parent()->GetEmpName() : u""; }

// Read by BuildParts of a dialog opened over this one, so that its tool bar takes the same
// measures; on null it uses its own default.
const zchar* VntDlg::GetToolDim() {
  GrpTool* tool = root_ ? root_->GetToolBar() : nullptr;
  return tool ? tool->OwnAtt(u"dim") : nullptr;
}
