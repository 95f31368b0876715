// The secondary windows' shared code: opening steps and the placement in the window's own
// configuration file, painting, focus, tool tips, capture, the mouse, the pending frame
// command and the services the owner answers.
//
// Index
//   1. Construction and destruction
//   2. The placement
//   3. Callbacks
//   4. Keys and mouse
//   5. Services of the window's own
//   6. Services the owner answers
#include "zfrn/windows/secondary/VntSec.h"

#include <string>

#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/root/GrpBaseP2.h"
#include "zfrn/windows/base/MouseTo.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/Elm.h"

namespace {

// Runs a secondary window between its platform window, its root group and its owner. Callbacks
// from the platform window are turned into calls on the root: painting lays it out, focus resumes
// or suspends it, and keys and mouse events are offered to it before the window acts on them. What
// the window cannot answer itself is asked of the owner, with a fallback when there is none.
// Closing is indirect: the placement is saved and an action is queued for the owner. The root and
// the platform window can both be missing, so most services test them first.
constexpr int kTipTimer = 2;
constexpr int kTipOffX = 4;
constexpr int kTipOffY = 20;
constexpr int kKeyEscape = 27;
constexpr size_t kCaptionMax = 300;  // the caption buffer, terminator included
constexpr zchar kEditorName[] = u"Orvath XML Editor";
constexpr zchar kDfltToolDim[] = u"-1,1,32,32";

std::u16string Decimal(int v) { return FromUtf8(std::to_string(v)); }

}  // namespace

// ==== 1. Construction and destruction ======================================================

VntSec::VntSec(const Kind& kind, Vnt2* owner) : Vnt2(owner), kind_(kind) {
  // Without a factory table the list stays null, and the command functions then keep only the
  // name.
  if (xmlTbl_ && xmlTbl_->NvoElm) cmdLst_ = xmlTbl_->NvoElm();
  SetTipOffset(kTipOffX, kTipOffY);
  LoadWinCfg(kind_.cfg);
}

VntSec::~VntSec() {
  // Does nothing when the derived destructor has already deleted the root.
  DelRoot();
  if (cmdLst_ && xmlTbl_ && xmlTbl_->DelElm) xmlTbl_->DelElm(cmdLst_);
  cmdLst_ = nullptr;
  if (owner_) owner_->OnChildClosed(this);
  // Background reads deliver nothing once the platform window object is gone.
  EndSrvJobs();
  if (zwnd_ && Frn().win) Frn().win->DelVnt(zwnd_);
  zwnd_ = nullptr;
}

void VntSec::DelRoot() {
  GrpBaseP2* root = root_;
  // The member is cleared before the delete, so calls that come back to the window while the group
  // is being destroyed find no root.
  root_ = nullptr;
  delete root;
}

const zchar* VntSec::OwnerToolDim(Vnt2* owner) {
  const zchar* d = owner ? owner->GetToolDim() : nullptr;
  return d && *d ? d : kDfltToolDim;
}

// ==== 2. The placement =====================================================================

WinPlace VntSec::StoredPlace() {
  WinPlace p;
  ParseDim(GetOwnCfg(u"win", u"dim", 0), &p.x, &p.y, &p.w, &p.h);
  const zchar* max = GetOwnCfg(u"win", u"max", 0);
  p.max = max && TxtCmp(max, u"1") == 0 ? 1 : 0;
  return p;
}

WinPlace VntSec::ScreenPlace(const WinPlace& stored, int screenW, int screenH) {
  // One side too small discards the whole rectangle: a stored 800 by 20 on a 1920 by 1080 screen
  // becomes 1536 by 864 at 192, 108. The maximised flag is carried over from the stored placement.
  if (stored.w >= kMinPlaceDim && stored.h >= kMinPlaceDim) return stored;
  WinPlace p = stored;
  p.w = screenW * 8 / 10;
  p.h = screenH * 8 / 10;
  p.x = p.w / 8;
  p.y = p.h / 8;
  return p;
}

WinPlace VntSec::OpeningPlace() {
  const WinPlace p = StoredPlace();
  if (p.w >= kMinPlaceDim && p.h >= kMinPlaceDim) return p;
  MnjWin* win = Frn().win;
  return ScreenPlace(p, win ? win->GetScreenDim(0) : 0, win ? win->GetScreenDim(1) : 0);
}

void VntSec::MakeZwnd(const WinPlace& p) {
  // The owner's NvoWndDlg is called, not this window's own, which could hang the new window on a
  // platform window that does not exist yet.
  if (owner_) zwnd_ = owner_->NvoWndDlg(0, u"tit", p.x, p.y, p.w, p.h, this);
}

void VntSec::ShowPlaced(const WinPlace& p) {
  if (!zwnd_) return;
  // SetPlace takes edges, not sizes: x 100 with width 800 gives a right edge of 900. Show then
  // gets 1 for restored and 2 for maximised.
  zwnd_->SetPlace(p.max, p.x, p.y, p.x + p.w, p.y + p.h);
  if (!p.max) zwnd_->FitWorkArea();
  zwnd_->Show(p.max + 1);
}

void VntSec::SaveWinPlace() {
  if (!zwnd_ || !GetCfgDoc()) return;
  int max = 0, l = 0, t = 0, r = 0, b = 0;
  // Leaving before the first write keeps the previously stored placement when the current one
  // cannot be read.
  if (!zwnd_->GetPlace(&max, &l, &t, &r, &b)) return;
  // Edges are turned back into sizes to match what StoredPlace parses: 100, 50, 900, 650 is
  // written as "100,50,800,600".
  const std::u16string dim =
      Decimal(l) + u"," + Decimal(t) + u"," + Decimal(r - l) + u"," + Decimal(b - t);
  SetOwnCfg(u"win", u"dim", dim.c_str());
  if (max) SetOwnCfg(u"win", u"max", u"1");
  else DelOwnCfg(u"win", u"max");
  SaveCfg();
}

// ==== 3. Callbacks =========================================================================

void VntSec::FitRoot() {
  // Needs a root; both callers test for it. Without a platform window the box becomes 0 by 0.
  int w = 0, h = 0;
  if (zwnd_) zwnd_->GetClientDim(&w, &h);
  root_->X = 0;
  root_->Y = 0;
  root_->W = w > 0 ? w : 0;
  root_->H = h > 0 ? h : 0;
}

int VntSec::OnPaint(DevCon* dc, int left, int top, int right, int bottom) {
  if (!root_) return 0;
  // Layout is repeated on every paint, which is why OnSize and Relayout only need to invalidate
  // the window.
  FitRoot();
  root_->Layout(dc);
  root_->Paint(0, 0, dc, left, top, right, bottom);
  return 0;
}

int VntSec::OnSetFocus(unsigned, ZWParam, ZLParam) {
  // When the focus is passed on, focus_ and the first layout are left alone; the layout waits
  // until this window really keeps the focus.
  for (Vnt2* open : {child_, rep_}) {
    if (open && open->GetZwnd()) {
      open->GetZwnd()->SetFocus();
      return 0;
    }
  }
  if (!laidOut_ && root_) {
    // Set before the layout, so a focus callback arriving during it does not start it again.
    laidOut_ = 1;
    FitRoot();
    MnjWin* win = Frn().win;
    DevCon* dc = win ? win->NvoDevCon(zwnd_ ? zwnd_->GetHnd() : nullptr) : nullptr;
    root_->Layout(dc);
    if (dc) win->DelDevCon(dc);
    root_->ApplyAtts();
  }
  focus_ = 1;
  if (root_) root_->ResumeFocus(0);
  return 0;
}

int VntSec::OnKillFocus(unsigned, ZWParam, ZLParam) {
  if (root_) root_->SuspendFocus(0);
  ClosePopups(0);
  RelCapture();
  HideTip();
  focus_ = 0;
  return 0;
}

int VntSec::OnSize(unsigned, ZWParam, ZLParam) {
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
  return 0;
}

int VntSec::OnTimer(int id, int, ZLParam) {
  if (id != kTipTimer) return 0;
  ShowTip();
  // The timer is stopped after one tick, otherwise the tip would be shown again at each interval.
  if (zwnd_) zwnd_->StopTimer(kTipTimer);
  return 1;
}

int VntSec::OnDestroy(unsigned, ZWParam, ZLParam) {
  // A repeated callback answers 1 without posting action 16 or saving a second time.
  if (destroyed_) return 1;
  destroyed_ = 1;
  if (kind_.handBack) PostOwner(16);
  SaveWinPlace();
  return 1;
}

// ==== 4. Keys and mouse ====================================================================

int VntSec::OnKeyEvnt(VnEvntK* e) {
  if (!e) return 0;
  if (root_ && (!kind_.freshKeys || e->State == 0)) {
    // The root works on a copy, so its marks are read from the copy and do not show on the
    // caller's event. When it keeps or finishes the key, the method returns before the Escape
    // test.
    VnEvntK* copy = e->GetCopy();
    if (copy) root_->HandleKey(copy, 0, nullptr);
    if (copy && (copy->Keep || copy->State == kEvntDone)) return 1;
  }
  if (kind_.freshKeys && e->State < 1) e->State = 1;
  int kind = 0;
  const int key = e->GetKey(&kind);
  // Read before MarkDone changes the state, so that Consumed tells whether the key had already
  // arrived done.
  const bool doneBefore = e->State == kEvntDone;
  // Only the character form counts; other kinds of event for the same key do not close the window.
  if (key == kKeyEscape && kind == kKeyChar) OnEscape();
  e->Consumed = doneBefore ? 1 : 0;
  MarkDone(e);
  return 1;
}

int VntSec::OnMouseEvnt(VnEvntM* e) {
  if (!e) return 0;
  if (child_ || rep_) {
    MarkDone(e);
    return 1;
  }
  int kind = 0, x = 0, y = 0;
  e->GetMouse(&kind, &x, &y);
  if (kind == kMouseLDown || kind == kMouseRDown) SetMsgBar(0, u"");
  // A capture held while no window of the thread has the focus is stale.
  if (kind == kMouseLDown && root_ && root_->Capture && zwnd_ && !zwnd_->GetAnyFocus()) RelCapture();
  MouseTo(root_, e, kind);
  // For a wheel event the y value is passed on as the turn.
  if (kind == kMouseWheel && root_ && e->State != kEvntDone && !e->Consumed) OnWheelLeft(y);
  // The root decides whether a left press is done.
  if (kind == kMouseLDown) {
    AfterInput();
    return 1;
  }
  MarkDone(e);
  return 1;
}

void VntSec::OnEscape() { Close(1, 0); }

// ==== 5. Services of the window's own ======================================================

Base* VntSec::GetRootGrp() { return root_; }

const zchar* VntSec::GetRootAtt(const zchar* name, int inherited) {
  if (!root_ || !name) return nullptr;
  if (!inherited) {
    // A miss here is not final: the search goes on through GetAttUp even when inherited is 0.
    if (const zchar* v = root_->OwnAtt(name)) return v;
  }
  return Base::GetAttUp(root_, name, 1);
}

int VntSec::ToggleFntJ() {
  // The flag is read, not changed.
  int size = 0, bold = 0, underline = 0, italic = 0, j = 0;
  if (root_) root_->GetFnt(&size, &bold, &underline, &italic, &j);
  return j;
}

void VntSec::Relayout() {
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
}

void VntSec::SetCapture(Base* elm) {
  if (root_) root_->Capture = elm;
  if (zwnd_) zwnd_->CaptureMouse();
}

void VntSec::RelCapture() {
  // The root's element and the platform capture are dropped together, as SetCapture sets them
  // together; clearing one alone would leave the two out of step.
  if (root_) root_->Capture = nullptr;
  if (zwnd_) zwnd_->ReleaseMouse();
}

void VntSec::SetCursor(int shape) {
  if (zwnd_) zwnd_->SetCursorShape(shape);
}

void VntSec::SetProgress(int state) {
  if (root_) root_->SetSttProgress(state);
}

int* VntSec::GetBreaks(int, int* count) {
  if (count) *count = 0;
  return nullptr;
}

void VntSec::SetMsgBar(int code, const zchar* text) {
  if (root_) root_->SetSttMsg(code, text);
}

void VntSec::GetClientDim(int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  if (zwnd_) zwnd_->GetClientDim(width, height);
}

void VntSec::SetTitle(const zchar* text) {
  caption_ = text && *text ? std::u16string(text) + u" - " + kEditorName : kEditorName;
  // A caption past the buffer is cut there rather than overrun it.
  if (caption_.size() >= kCaptionMax) caption_.resize(kCaptionMax - 1);
  if (zwnd_) zwnd_->SetTxt(caption_.c_str());
}

void VntSec::SetFocus(Base*, int) {
  if (zwnd_) zwnd_->SetFocus();
}

// Nothing is destroyed here, so callers such as OnKeyEvnt can go on using the window after it
// returns. Both arguments are ignored at this level.
int VntSec::Close(int, int) {
  SaveWinPlace();
  PostOwner(9);
  return 1;
}

// Sub-menus, drop-down lists and tips: borderless popups owned by this window.
Zwnd* VntSec::NvoWndPopup(const zchar* title, int x, int y, int width, int height, VntZ* sink) {
  MnjWin* win = Frn().win;
  return win ? win->NvoVntBare(title, x, y, width, height, sink, zwnd_) : nullptr;
}

Zwnd* VntSec::NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                        VntZ* sink) {
  // An owner that has no dialogs of its own passes the request on to its own owner in the same
  // way.
  if (!kind_.ownDlgs) return owner_ ? owner_->NvoWndDlg(mode, caption, x, y, width, height, sink) : nullptr;
  MnjWin* win = Frn().win;
  if (!win) return nullptr;
  if (mode == 1) return win->NvoVntTool(caption, x, y, width, height, sink, zwnd_);
  return win->NvoVntPopup(caption, x, y, width, height, sink, zwnd_);
}

void VntSec::ClosePopups(int accept) {
  if (root_) root_->CloseDropDown(accept);
}

void VntSec::SetCmdName(const zchar* name) {
  cmdName_ = name ? name : u"";
  // The old arguments go with the old name, so SetCmdName must come before the AddCmdArg calls for
  // a command.
  if (cmdLst_) cmdLst_->DelChildren();
}

void VntSec::AddCmdArg(EXml* arg) {
  if (cmdLst_ && arg) cmdLst_->AddChildCopy(arg, 0);
}

int VntSec::PostAction(int code, int num, const zchar* t1, const zchar* t2, const zchar* t3) {
  if (evnts_) {
    evnts_->AddAction(code, num, t1, t2, t3, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr);
  }
  Wake();
  return 1;
}

int VntSec::PostOwner(int code) {
  if (!owner_ || !owner_->GetEvnts()) return 0;
  // The action is queued before the wake, so the owner finds it when it runs. The answer is 1 even
  // if the owner has no platform window to wake.
  owner_->GetEvnts()->AddAction(code, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr);
  if (Zwnd* z = owner_->GetZwnd()) z->Wake(0);
  return 1;
}

int VntSec::ExecMenuCmd(int cmd, int op, const zchar* text) {
  return root_ ? root_->ExecCmd(cmd, op, text) : 0;
}

const zchar* VntSec::GetToolDim() { return root_ && root_->ToolBar ? root_->ToolBar->OwnAtt(u"dim") : nullptr; }

// ==== 6. Services the owner answers ========================================================

const zchar* VntSec::GetSrvPag() { return owner_ ? owner_->GetSrvPag() : nullptr; }

void VntSec::SetSrvPag(const zchar* text, int n) {
  if (owner_) owner_->SetSrvPag(text, n);
}

const zchar* VntSec::GetCfg(const zchar* section, const zchar* key, int raw) {
  if (section && TxtCmp(section, u"edtxml") == 0) {
    // Only this section looks in the window's own file; a key missing there falls through to the
    // owner.
    if (const zchar* v = GetOwnCfg(section, key, raw)) return v;
  }
  return owner_ ? owner_->GetCfg(section, key, raw) : nullptr;
}

int VntSec::SetCfg(const zchar* section, const zchar* key, const zchar* value) {
  return owner_ ? owner_->SetCfg(section, key, value) : 0;
}

void VntSec::Exit() {
  if (owner_) owner_->Exit();
}

// Without an owner this and GetCmdArg answer an empty string, where most other text services here
// answer null.
const zchar* VntSec::GetPagAtt(const zchar* name) { return owner_ ? owner_->GetPagAtt(name) : u""; }

void VntSec::SetPagAtt(const zchar* name, const zchar* value) {
  if (owner_) owner_->SetPagAtt(name, value);
}

const zchar* VntSec::GetCmdArg(int what) { return owner_ ? owner_->GetCmdArg(what) : u""; }

const zchar* VntSec::GetEmpName() { return owner_ ? owner_->GetEmpName() : nullptr; }

void VntSec::SetEmpName(const zchar* name) {
  if (owner_) owner_->SetEmpName(name);
}

Zdbs* VntSec::NvoCnc() { return owner_ ? owner_->NvoCnc() : nullptr; }

// Connections come from the owner through NvoCnc, so they are handed back to the same owner.
void VntSec::DelCnc(Zdbs* cnc) {
  if (owner_) owner_->DelCnc(cnc);
}

EXml* VntSec::GetSession() { return owner_ ? owner_->GetSession() : nullptr; }

void VntSec::ClrSession() {
  if (owner_) owner_->ClrSession();
}

// Without an owner the caller gets its own pointer back, untranslated.
const zchar* VntSec::Translate(const zchar* text) { return owner_ ? owner_->Translate(text) : text; }

int VntSec::GetDocType(const zchar* code, EXml* out) { return owner_ ? owner_->GetDocType(code, out) : 0; }
