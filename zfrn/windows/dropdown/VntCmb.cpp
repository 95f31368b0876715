// Drop-down list windows: construction with their list, sizing to the list within the
// work area, painting, and the mouse.
#include "zfrn/windows/dropdown/VntCmb.h"

#include <algorithm>

#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/VnEvnt.h"
#include "win/Zwnd.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/windows/dropdown/GrpCmb.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Column sums of the width stop here, for lists whose columns have no width.
constexpr int kMaxCols = 1000000;

}  // namespace

VntCmb::VntCmb(int x, int y, int width, const zchar* txtClr, const zchar* bkClr, Vnt2* owner)
    : VntSmall(SmallKind::kDropDown, owner), x_(x), y_(y), width_(width) {
  if (owner) zwnd_ = owner->NvoWndPopup(u"", x, y, 0, 0, this);
  grp_ = new GrpCmb(txtClr, bkClr, this);
  grp_->NvoCtl(0, u"list", nullptr);
}

VntCmb::~VntCmb() {
  delete grp_;
  grp_ = nullptr;
  if (zwnd_) {
    if (MnjWin* win = Frn().win) win->DelVnt(zwnd_);
    zwnd_ = nullptr;
  }
}

void VntCmb::Close(VntCmb* w) {
  if (w) w->RequestDestroy([](Vnt2* d) { Vnt2::CloseAndDelete(d); });
}

ObjetoX* VntCmb::GetList() const { return grp_ ? ObjetoX::From(grp_->GetChildAt(0)) : nullptr; }

void VntCmb::FitSize() {
  if (!grp_) return;
  grp_->Layout(nullptr);
  ObjetoX* list = GetList();
  int fullW = 0, fullH = 0;
  if (list) {
    fullW = list->ContentW + list->MarginL + list->MarginR;
    fullH = list->ContentH + list->MarginT + list->MarginB;
  }
  // Whole columns of the group, from its first visible one, until the list fits; a column
  // without width never fills it.
  long long sum = 0;
  for (int c = grp_->FirstCol; sum < fullW && c < kMaxCols; ++c) {
    const int cw = grp_->GetColsWidth(c, 1);
    if (cw <= 0) break;
    sum += cw;
  }
  int x = x_, y = y_;
  int ax = 0, ay = 0, aw = 0, ah = 0;
  const int haveArea = zwnd_ && zwnd_->GetWorkArea(&ax, &ay, &aw, &ah);
  if (haveArea) {
    x = std::max(x, ax);
    y = std::max(y, ay);
  }
  int w = static_cast<int>(std::min<long long>(sum, 0x3FFFFFFF));
  int h = fullH;
  if (haveArea) {
    // The work area's sizes are inclusive, one more than the pixels it covers.
    w = std::min(w, aw - 1);
    h = std::min(h, ah - 1);
  }
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (list) {
    list->W = w;
    list->H = h;
    const int cell = std::max(grp_->GetCellW(), 1);
    list->SetAttXY(u"dim", (w + cell - 1) / cell, h);
  }
  grp_->X = grp_->Y = 0;
  grp_->W = w;
  grp_->H = h;
  grp_->Layout(nullptr);
  if (!zwnd_) return;
  // Shown without taking the keyboard: the opener's window keeps the keys for the list.
  zwnd_->SetDimEx(x, y, w, h, 0, 1, 0);
  zwnd_->FitWorkArea();
  zwnd_->Show(1);
}

int VntCmb::OnPaint(DevCon* dc, int left, int top, int right, int bottom) {
  if (!grp_ || !dc) return 0;
  int w = 0, h = 0;
  if (zwnd_) zwnd_->GetClientDim(&w, &h);
  grp_->X = 0;
  grp_->Y = 0;
  grp_->W = std::max(w, 0);
  grp_->H = std::max(h, 0);
  grp_->Layout(dc);
  grp_->Paint(0, 0, dc, left, top, right, bottom);
  return 0;
}

int VntCmb::OnKillFocus(unsigned, ZWParam, ZLParam) {
  if (Vnt2* owner = Parent(); owner && !owner->IsDying()) owner->SetFocus(nullptr, 1);
  return 0;
}

Base* VntCmb::GetRootGrp() { return grp_; }

const zchar* VntCmb::GetRootAtt(const zchar* name, int inherited) {
  if (!grp_) return nullptr;
  if (!inherited) {
    if (const zchar* own = grp_->OwnAtt(name)) return own;
  }
  return grp_->GetAtt(name);
}

int VntCmb::OnMouseEvnt(VnEvntM* e) {
  if (!e) return 0;
  int kind = 0, x = 0, y = 0;
  e->GetMouse(&kind, &x, &y);
  if (grp_) {
    switch (kind) {
      case kMouseLDown:
        grp_->HandleMouseLDown(e);
        break;
      case kMouseLUp:
        if (Base::HasPoint(grp_, x, y)) {
          Base* under = grp_->GetElmAt(x, y);
          Base* target = under ? under : grp_;
          target->HandleMouseLUp(e);
          // A release on the list ends every drop-down through the owner's action step.
          if (target->GetName() && TxtCmp(target->GetName(), u"list") == 0) {
            if (Vnt2* owner = Parent()) owner->PostAction(0, 0, nullptr, nullptr, nullptr);
          }
        }
        break;
      case kMouseDblClk: grp_->HandleMouseDblClk(e); break;
      case kMouseRDown: grp_->HandleMouseRDown(e); break;
      case kMouseRUp: grp_->HandleMouseRUp(e); break;
      case kMouseMove: {
        Base* under = Base::HasPoint(grp_, x, y) ? grp_->GetElmAt(x, y) : nullptr;
        if (under && under != grp_) under->HandleMouseMove(e);
        if (zwnd_) {
          if (under && e->State == kEvntDone) zwnd_->CaptureMouse();
          else zwnd_->ReleaseMouse();
        }
        break;
      }
      default:
        break;
    }
  }
  // A press the group left (none of its elements took it) must not stay queued either.
  if (e->State != kEvntDone) MarkDone(e);
  return 1;
}
