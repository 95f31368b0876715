// The report viewer window: opening and placement, focus, painting, keys and the mouse,
// the command element of script calls, closing with its placement saved.
#include "zfrn/windows/report/VntRep.h"

#include <algorithm>
#include <string>

#include "api/ApiTbl.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/report/GrpVntRep.h"
#include "zfrn/xml/XmlDct.h"

namespace {

constexpr zchar kPlaceFile[] = u"configRep.zpl";
constexpr int kTipTimer = 2;
constexpr int kActCloseChild = 9;
constexpr int kChrEscape = 27;

bool Is(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }

// The first child element of e with the name; null when none.
Elm* ChildNamed(Elm* e, const zchar* name) {
  for (size_t i = 0; e && i < e->GetChildCnt(); ++i) {
    if (Elm* c = e->GetChild(i); c && Is(c->GetName(), name)) return c;
  }
  return nullptr;
}

}  // namespace

void FitRepVnt(int w, int h, int sw, int sh, int* x, int* y, int* width, int* height) {
  *width = w + 50;
  *height = h + 56;
  *x = std::max((sw - *width) / 2, 20);
  *y = std::max((sh - *height) / 2, 20);
  if (*x + *width > sw - 40) *width = sw - *x - 40;
  if (*y + *height > sh - 40) *height = sh - *y - 40;
}

VntRep::VntRep(int x, int y, GrpR* rep, Vnt2* owner) : VntSmall(SmallKind::kDropDown, owner) {
  FrnCtx& f = Frn();
  if (f.xml) cmd_ = f.xml->NvoElm();
  if (owner) zwnd_ = owner->NvoWndDlg(0, u"tit", x, y, 100, 200, this);
  root_ = new GrpVntRep(rep, this);
  if (zwnd_) zwnd_->SetTxt(root_->View->OwnAtt(u"tit") ? root_->View->OwnAtt(u"tit") : u"");
  SetTipOffset(4, 20);
  // Without its own file the viewer has no placement, and its file never takes the
  // default configuration's window, server or user.
  const zchar* folder = owner ? owner->GetCmdArg(0) : nullptr;
  const std::u16string file = std::u16string(folder ? folder : u"") + u"/" + kPlaceFile;
  const int stored = f.api && f.api->FileExists && f.api->FileExists(file.c_str());
  LoadCfg(kPlaceFile);
  if (!stored) {
    for (const zchar* s : {u"start", u"win", u"server", u"user"}) DelCfgSection(s);
  }
  int d[4] = {0, 0, 0, 0};
  ParseDim(GetOwnCfg(u"win", u"dim", 1), &d[0], &d[1], &d[2], &d[3]);
  const int maximized = Is(GetOwnCfg(u"win", u"max", 1), u"1");
  int w = 0, h = 0;
  root_->ContentSize(&w, &h);
  root_->SizeView(w, h);
  if (d[2] < 30 || d[3] < 30) {
    const int sw = f.win ? f.win->GetScreenDim(0) : 0, sh = f.win ? f.win->GetScreenDim(1) : 0;
    FitRepVnt(w, h, sw, sh, &d[0], &d[1], &d[2], &d[3]);
  }
  if (zwnd_) {
    zwnd_->SetPlace(maximized, d[0], d[1], d[0] + d[2], d[1] + d[3]);
    if (!maximized) zwnd_->FitWorkArea();
    zwnd_->Show(maximized + 1);
  }
}

VntRep::~VntRep() {
  dying_ = 1;
  if (cmd_ && Frn().xml) Frn().xml->DelElm(cmd_);
  cmd_ = nullptr;
  delete root_;
  root_ = nullptr;
  if (Vnt2* p = Parent()) p->OnChildClosed(this);
  if (zwnd_) {
    if (MnjWin* win = Frn().win) win->DelVnt(zwnd_);
    zwnd_ = nullptr;
  }
}

void VntRep::SavePlace() {
  if (placeSaved_ || !zwnd_) return;
  placeSaved_ = 1;
  int max = 0, l = 0, t = 0, r = 0, b = 0;
  if (!zwnd_->GetPlace(&max, &l, &t, &r, &b)) return;
  const std::u16string dim = FromUtf8(std::to_string(l) + "," + std::to_string(t) + "," +
                                      std::to_string(r - l) + "," + std::to_string(b - t));
  SetOwnCfg(u"win", u"dim", dim.c_str());
  if (max) {
    SetOwnCfg(u"win", u"max", u"1");
  } else if (Elm* win = ChildNamed(ChildNamed(GetCfgDoc(), u"config"), u"win")) {
    for (size_t i = win->GetAttCnt(); i-- > 0;) {
      if (Att* a = win->GetAtt(i); a && Is(a->GetName(), u"max")) win->DelAtt(i);
    }
  }
  SaveCfg();
}

// ---- Platform callbacks ------------------------------------------------------------------

int VntRep::OnPaint(DevCon* dc, int left, int top, int right, int bottom) {
  if (!root_ || !dc) return 0;
  int w = 0, h = 0;
  if (zwnd_) zwnd_->GetClientDim(&w, &h);
  root_->X = 0;
  root_->Y = 0;
  root_->W = std::max(w, 0);
  root_->H = std::max(h, 0);
  root_->Layout(dc);
  root_->Paint(0, 0, dc, left, top, right, bottom);
  return 0;
}

int VntRep::OnSize(unsigned, ZWParam, ZLParam) {
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
  return 0;
}

int VntRep::OnSetFocus(unsigned, ZWParam, ZLParam) {
  Vnt2* own = GetChild() ? GetChild() : GetRepVnt();
  if (own && own->GetZwnd()) {
    own->GetZwnd()->SetFocus();
  } else {
    if (building_ && root_) {
      int w = 0, h = 0;
      if (zwnd_) zwnd_->GetClientDim(&w, &h);
      root_->W = std::max(w, 0);
      root_->H = std::max(h, 0);
      root_->Layout(nullptr);
      building_ = 0;
    }
    focus_ = 1;
    if (root_) root_->ResumeFocus(0);
  }
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
  return 0;
}

int VntRep::OnKillFocus(unsigned, ZWParam, ZLParam) {
  if (root_) root_->SuspendFocus(0);
  ClosePopups(0);
  RelCapture();
  HideTip();
  focus_ = 0;
  return 0;
}

int VntRep::OnTimer(int id, int, ZLParam) {
  if (id != kTipTimer) return 0;
  ShowTip();
  if (zwnd_) zwnd_->StopTimer(kTipTimer);
  return 0;
}

int VntRep::OnDestroy(unsigned, ZWParam, ZLParam) {
  SavePlace();
  return 1;
}

// ---- Window services ---------------------------------------------------------------------

Base* VntRep::GetRootGrp() { return root_; }

const zchar* VntRep::GetRootAtt(const zchar* name, int inherited) {
  if (!root_) return nullptr;
  if (!inherited) {
    if (const zchar* own = root_->OwnAtt(name)) return own;
  }
  return root_->GetAtt(name);
}

int VntRep::OnKeyEvnt(VnEvntK* e) {
  if (!e) return 0;
  if (e->State == 0 && root_) {
    VnEvntK* copy = e->GetCopy();
    root_->HandleKey(copy, 0, nullptr);
    if (copy->Keep || copy->State == kEvntDone) return 1;
  }
  e->State = std::max(e->State, 1);
  int kind = 0;
  const int code = e->GetKey(&kind);
  if (code == kChrEscape && kind == kKeyChar) {
    if (Vnt2* p = Parent()) p->CloseChildren();
  }
  const int before = e->State == kEvntDone;
  MarkDone(e);
  e->Consumed = before;
  return 1;
}

int VntRep::OnMouseEvnt(VnEvntM* e) {
  if (!e) return 0;
  if (GetChild() || GetRepVnt() || !root_) {
    MarkDone(e);
    return 1;
  }
  int kind = 0, x = 0, y = 0;
  e->GetMouse(&kind, &x, &y);
  switch (kind) {
    case kMouseLDown:
      SetMsgBar(0, nullptr);
      root_->HandleMouseLDown(e);
      return 1;
    case kMouseLUp: root_->HandleMouseLUp(e); break;
    case kMouseDblClk: root_->HandleMouseDblClk(e); break;
    case kMouseRDown:
      SetMsgBar(0, nullptr);
      root_->HandleMouseRDown(e);
      break;
    case kMouseRUp: root_->HandleMouseRUp(e); break;
    case kMouseMove: root_->HandleMouseMove(e); break;
    case kMouseWheel:
      root_->HandleMouseWheel(e);
      if (e->State != kEvntDone && !e->Consumed) root_->WheelPage(y);
      break;
    default: break;
  }
  MarkDone(e);
  return 1;
}

int VntRep::OnFileEvnt(VnEvntI* e) {
  if (!e || !root_) return 0;
  int size = 0;
  const zchar* name = nullptr;
  const unsigned char* bytes = nullptr;
  e->GetData(&size, &name, &bytes);
  return root_->SetImgData(name, size, bytes);
}

void VntRep::SetCapture(Base* elm) {
  capture_ = elm;
  if (zwnd_) zwnd_->CaptureMouse();
}

void VntRep::RelCapture() {
  if (!capture_) return;
  capture_ = nullptr;
  if (zwnd_) zwnd_->ReleaseMouse();
}

int VntRep::Close(int, int) {
  SavePlace();
  if (leaving_) return 1;
  if (Vnt2* p = Parent()) {
    p->PostAction(kActCloseChild, 0, nullptr, nullptr, nullptr);
    if (p->GetZwnd()) p->GetZwnd()->Wake(0);
  }
  return 1;
}

Zwnd* VntRep::NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                        VntZ* sink) {
  Vnt2* p = Parent();
  return p ? p->NvoWndDlg(mode, caption, x, y, width, height, sink) : nullptr;
}

void VntRep::ClosePopups(int accept) {
  if (root_) root_->CloseDropDown(accept);
}

const zchar* VntRep::GetPagAtt(const zchar* name) {
  Vnt2* p = Parent();
  return p ? p->GetPagAtt(name) : u"";
}

void VntRep::SetPagAtt(const zchar* name, const zchar* value) {
  if (Vnt2* p = Parent()) p->SetPagAtt(name, value);
}

void VntRep::SetCmdName(const zchar* name) {
  if (!cmd_) return;
  cmd_->Clear();
  cmd_->AddChild(u"c", name ? name : u"");
}

void VntRep::AddCmdArg(EXml* arg) {
  if (cmd_) cmd_->AddChild(u"a", arg ? arg->GetVal() : u"");
}

int VntRep::ExecFrnCmd(int, int, int*, int*, int*, ScrDebug*, EXml* result) {
  return root_ ? root_->ExecRepCmd(cmd_, result) : 1;
}

int VntRep::ExecFrnCmdLst(const zchar*, EXml* args, EXml* result) {
  return root_ ? root_->ExecRepCmd(args, result) : 1;
}

int VntRep::ExecMenuCmd(int cmd, int op, const zchar* text) {
  return root_ ? root_->ExecCmd(cmd, op, text) : 0;
}

const zchar* VntRep::GetToolDim() { return root_ && root_->Tools ? root_->Tools->OwnAtt(u"dim") : nullptr; }
