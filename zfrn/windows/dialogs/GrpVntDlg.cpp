// The dialog's root group: building its page and bars, and the key stages over them.
//
// Index
//   1. Building the parts
//   2. Keys
#include "zfrn/windows/dialogs/GrpVntDlg.h"

#include <string>

#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/Line.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/pages/holder/PagP2.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/menu.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/dialogs/VntDlg.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "xml/EXml.h"

namespace {

constexpr int kBarMenuH = 27;   // the bar and its separator line
constexpr int kBarToolH = 48;
constexpr int kBarSttH = 17;
constexpr int kEmptyPage = 30;  // a page smaller than this both ways is taken as empty
constexpr int kPagMargin = 60;

bool Done(VnEvnt* e) { return e && e->State == kEvntDone; }

}  // namespace

GrpVntDlg::GrpVntDlg(VntDlg* wnd) : GrpBaseP2(wnd), dlg_(wnd) { SetIdRole(IdRole::kAny); }

GrpVntDlg::~GrpVntDlg() {
  // The bars close their popups while the window still answers.
  Capture = LPress = RPress = nullptr;
  MenuBar = ToolBar = nullptr;
  StatusBar = nullptr;
  DelChildren();
  holder_ = nullptr;
  pag_ = nullptr;
  menu_ = nullptr;
  tool_ = nullptr;
}

// ==== 1. Building the parts =================================================================

int GrpVntDlg::BuildParts(const zchar* name, const zchar* target, const zchar* txtClr,
                          const zchar* bkClr) {
  holder_ = NvoPagP2(0, Evnts, Wnd, this);
  holder_->SetStr(kSlotName, u"page");
  pag_ = holder_->GetPag();
  if (target && *target) pag_->DlgTarget = target;
  // The strings the opener handed over are the dialog page's own, as its scripts read them.
  if (EXml* arg = Wnd ? Wnd->GetDlgArg() : nullptr; arg && pag_->DlgLst) pag_->DlgLst->Copy(arg);
  PagLoadArgs load;
  load.name = name;
  load.params = u"";
  load.repaint = 1;
  pag_->LoadPag(load);
  if (Zwnd* z = Wnd ? Wnd->GetZwnd() : nullptr) z->SetTxt(pag_->OwnAtt(u"tit"));
  Elm::SetAtt(u"clr", txtClr);
  Elm::SetAtt(u"bclr", bkClr);

  // The page keeps its first menu, tools and status bar, nearest levels first.
  Base* menuElm = pag_->MenuElm;
  Base* toolsElm = pag_->ToolsElm;
  Base* sttElm = pag_->SttsElm;
  auto separator = [&] {
    Line* line = NvoLine(0, Evnts, Wnd, this);
    line->Elm::SetAtt(u"type", u"2");
    InsChild(GetChildCnt(), line);
    InsChild(GetChildCnt(), NvoCR_LF(Evnts, Wnd, this));
  };
  if (menuElm) {
    separator();
    menu_ = new GrpMenu(Evnts, Wnd, this);
    InsChild(GetChildCnt(), menu_);
  }
  if (toolsElm) {
    separator();
    tool_ = new GrpTool(Evnts, Wnd, this);
    const zchar* dim = dlg_ && dlg_->GetOwner() ? dlg_->GetOwner()->GetToolDim() : nullptr;
    tool_->Elm::SetAtt(u"dim", dim && *dim ? dim : u"-1,1,48,48");
    InsChild(GetChildCnt(), tool_);
  }
  InsChild(GetChildCnt(), holder_);
  if (sttElm) {
    StatusBar = new GrpStts(Evnts, Wnd, this);
    InsChild(GetChildCnt(), StatusBar);
  }
  MenuBar = menu_;
  ToolBar = tool_;
  if (menu_) {
    menu_->GetTree()->Clear();
    AddMenuTree(menu_->GetTree(), menuElm);
    menu_->BuildItems();
  }
  if (tool_) GrpTool::LoadTools(tool_, 1, toolsElm);
  if (StatusBar) {
    StatusBar->DelChildren();
    StatusBar->LoadXml(sttElm, 0);
    if (!StatusBar->FindAtt(u"dim")) StatusBar->SetDim(-1, 1, 10, 17);
  }
  return 92 - (menu_ ? 0 : kBarMenuH) - (tool_ ? 0 : kBarToolH) - (StatusBar ? 0 : kBarSttH);
}

void GrpVntDlg::FitPage(int openerClientW, int openerClientH, int* w, int* h) {
  int cw = 0, ch = 0;
  if (pag_) {
    // Laid out with no room, the page's group measures its content alone.
    pag_->X = pag_->Y = 0;
    pag_->W = pag_->H = 0;
    pag_->Layout(nullptr);
    if (Grupo* g = pag_->EdtGrp) {
      cw = g->ContentW + g->MarginL + g->MarginR;
      ch = g->ContentH + g->MarginT + g->MarginB;
    }
  }
  if (cw < kEmptyPage && ch < kEmptyPage) {
    cw = openerClientW * 9 / 10 - kPagMargin;
    ch = openerClientH * 9 / 10 - kPagMargin;
  }
  cw += kPagMargin;
  ch += kPagMargin;
  // The holder keeps no "dim": it takes the row the bars leave (the root's first row takes
  // the rest of the height) and ends it, so the status bar comes below it.
  SetDim(1, -1, cw, ch);
  if (pag_) pag_->SetDim(1, -1, cw, ch);
  if (w) *w = cw;
  if (h) *h = ch;
}

void GrpVntDlg::ApplyAtts() {
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    if (auto* e = dynamic_cast<BaseE*>(GetChildAt(i))) e->ApplyAtts();
  }
}

int GrpVntDlg::WriteValRec(ValRecArgs* args) { return holder_ ? holder_->WriteValRec(args) : 0; }
int GrpVntDlg::ReadValRec(ValRecArgs* args) { return holder_ ? holder_->ReadValRec(args) : 0; }

Base* GrpVntDlg::GetPagHolder() { return holder_; }

Base* GrpVntDlg::GetCurPag(int level) {
  if (!pag_) return nullptr;
  return level == 3 ? FindPagActive(pag_, 3) : pag_;
}

int GrpVntDlg::PartCmd(int (VirtGrp::*toolCmd)(), int (BasePag::*holderCmd)(int, int, int)) {
  if (Part == kPartTool && tool_) return (tool_->*toolCmd)();
  return holder_ ? (holder_->*holderCmd)(0, 0, 0) : 0;
}

int GrpVntDlg::UndoEdt() { return PartCmd(&VirtGrp::UndoEdt, &BasePag::UndoEdt); }
int GrpVntDlg::RedoEdt() { return PartCmd(&VirtGrp::RedoEdt, &BasePag::RedoEdt); }
int GrpVntDlg::CopyEdt() { return PartCmd(&VirtGrp::CopyEdt, &BasePag::CopyEdt); }
int GrpVntDlg::PasteEdt() { return PartCmd(&VirtGrp::PasteEdt, &BasePag::PasteEdt); }
int GrpVntDlg::CutEdt() { return PartCmd(&VirtGrp::CutEdt, &BasePag::CutEdt); }
int GrpVntDlg::DelEdt() { return PartCmd(&VirtGrp::DelEdt, &BasePag::DelEdt); }

// ==== 2. Keys ===============================================================================

int GrpVntDlg::HandleKey(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  // 1 done, -1 kept, 0 passed on; each part sees a fresh copy.
  auto offer = [&](Base* part) -> int {
    VnEvntK* c = key->GetCopy();
    part->HandleKey(c, design, out);
    if (c->Keep) {
      key->Keep = 1;
      key->SetKeep();
      return -1;
    }
    const bool done = Done(c);
    key->DelCopy();
    if (!done) return 0;
    MarkDone(key);
    return 1;
  };
  if (key->State < 0) key->State = 0;
  // The progress index remembers that the menu bar was asked first.
  if (key->State == 0) {
    key->Progress = 0;
    if (menu_ && menu_->GetFocus()) {
      key->Progress = 1;
      if (const int r = offer(menu_)) {
        ResumePartFocus();
        return r > 0;
      }
    }
    key->State = 1;
  }
  if (key->State == 1) {
    if (tool_ && tool_->GetFocus()) {
      if (const int r = offer(tool_)) return r > 0;
    }
    key->State = 2;
  }
  if (key->State == 2) {
    if (holder_) {
      if (const int r = offer(holder_)) {
        if (r > 0) {
          if (menu_) menu_->SetFocus(0, 0, 0);
          if (tool_) tool_->SetFocus(0, 0, 0);
        }
        return r > 0;
      }
    }
    key->State = 3;
  }
  if (key->State == 3) {
    if (menu_ && !key->Progress) {
      if (const int r = offer(menu_)) {
        ResumePartFocus();
        return r > 0;
      }
    }
    key->State = 4;
  }
  if (key->State == 4) {
    if (tool_) {
      if (const int r = offer(tool_)) return r > 0;
    }
    key->State = 5;
  }
  int code, kind, shift, ctrl, alt;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  if (kind == kKeyDown && ctrl) {
    const int r = code == 'C' ? CopyEdt() : code == 'V' ? PasteEdt() : code == 'X' ? CutEdt() : 0;
    if (r) {
      MarkDone(key);
      return 1;
    }
  }
  return 0;
}
