// What a framework window keeps over itself: the child window and the report viewer with
// their closing, the pending page text, the tool tip, the script timers and the script tick,
// and the server text of the main window's title.
//
// Index
//   1. Child windows and the report viewer
//   2. Tool tips
//   3. Script timers
//   4. The script tick
//   5. The main window's title
#include <algorithm>

#include "api/ApiTbl.h"
#include "scr/MnjScr.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/Base.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

constexpr int kCloseSleepMs = 500;   // the closing window's own step has ended by then
constexpr int kTipTimer = 2;
constexpr int kTipDelayMs = 1000;
constexpr int kTipBelow = 21;        // the tip sits this far below the requested point
constexpr int kTickTimer = 4;
constexpr int kTickMs = 120000;
constexpr int kTickSeconds = 120;
constexpr int kScrTimerBase = 10;

void Sleep(int ms) {
  if (ApiTbl* api = Frn().api; api && api->ThrSleep) api->ThrSleep(ms);
}

// Destroys a window's platform window; the window object stays ours.
void CloseZwnd(Vnt2* w) {
  if (w && w->GetZwnd() && Frn().win) Frn().win->CloseVnt(w->GetZwnd());
}

// Seconds of the local day.
int SecondsNow() {
  ApiTbl* api = Frn().api;
  if (!api || !api->TimeGet) return 0;
  int y, mo, d, dow, h = 0, mi = 0, s = 0, ms;
  api->TimeGet(&y, &mo, &d, &dow, &h, &mi, &s, &ms);
  return h * 3600 + mi * 60 + s;
}

}  // namespace

// ==== 1. Child windows and the report viewer ================================================

int Vnt2::CloseChildren() {
  if (evnts_) {
    if (rep_) evnts_->AddCloseRep();
    if (child_) evnts_->AddCloseDlg();
  }
  Wake();
  return 1;
}

int Vnt2::DelChildVnt() {
  Sleep(kCloseSleepMs);
  Vnt2* taken = child_;
  if (taken) {
    child_ = nullptr;
  } else {
    taken = rep_;
    rep_ = nullptr;
  }
  if (!taken) {
    ApplyPendPagTxt();
    return 1;
  }
  CloseZwnd(taken);
  ApplyPendPagTxt();
  delete taken;
  return 1;
}

int Vnt2::DelRepVnt() {
  if (!rep_) return 1;
  Sleep(kCloseSleepMs);
  Vnt2* taken = rep_;
  taken->Close(0, 0);
  rep_ = nullptr;
  CloseZwnd(taken);
  delete taken;
  return 1;
}

void Vnt2::OnChildClosed(Vnt2* wnd) {
  if (!wnd || dying_) return;
  if (wnd == child_) child_ = nullptr;
  if (wnd == rep_) rep_ = nullptr;
  if (zwnd_) zwnd_->SetFocus();
  SetPagCaret(-3);
}

void Vnt2::SetBreakLst(const int* bps, int count) {
  if (!bps || count <= 0) {
    breaks_.clear();
    return;
  }
  std::vector<int> copy(bps, bps + count);  // the source may be our own array
  breaks_.swap(copy);
}

void Vnt2::SetPendPagTxt(const zchar* name, const zchar* path, const zchar* text,
                         const int* bps, int count, int mode) {
  SetBreakLst(bps, count);
  pendMode_ = mode;
  if (!name) return;
  pendName_ = name;
  pendPath_ = path ? path : u"";
  pendTxt_ = text ? text : u"";
  pendHas_ = 1;
}

void Vnt2::ApplyPendPagTxt() {
  if (!pendHas_) return;
  // Taken first: the page may ask for more texts while it takes this one.
  const std::u16string name = std::move(pendName_), path = std::move(pendPath_),
                       text = std::move(pendTxt_);
  std::vector<int> bps = std::move(breaks_);
  pendHas_ = 0;
  pendName_.clear();
  pendPath_.clear();
  pendTxt_.clear();
  breaks_.clear();
  SetPagTxt(path.c_str(), name.c_str(), text.c_str(), bps.empty() ? nullptr : bps.data(),
            static_cast<int>(bps.size()), 1, pendMode_, 1);
}

// ==== 2. Tool tips ==========================================================================

namespace {

// Elements whose tips switch without the delay: the same element, siblings of one group,
// or one the other's group.
bool Together(Base* a, Base* b) {
  if (!a || !b) return false;
  return a == b || (a->Parent && a->Parent == b->Parent) || a->Parent == b || b->Parent == a;
}

}  // namespace

void Vnt2::SetTip(int x, int y, const zchar* text, Base* elm) {
  if (!focus_) return;
  if (Base* pag = GetPag(3); pag && pag->GetCaretState()) return;  // visual editing
  if (!elm) {
    HideTip();
    tipElm_ = nullptr;
    tipPending_ = 0;
    tipX_ = tipY_ = 0;
    tipTxt_.clear();
    return;
  }
  const std::u16string t = text ? text : u"";
  const bool isNew = !tipPending_ || elm != tipElm_ || t != tipTxt_;
  if (!isNew) {
    if (!tipShown_) {
      tipX_ = x;
      tipY_ = y + kTipBelow;
      tipTxt_ = t;
    }
    return;
  }
  tipX_ = x;
  tipY_ = y + kTipBelow;
  tipPending_ = 1;
  tipTxt_ = t;
  Base* old = tipElm_;
  tipElm_ = elm;
  if (tipShown_ && old && old->Parent && Together(old, elm)) {
    ShowTip();
    return;
  }
  if (tipShown_) HideTip();
  if (zwnd_) zwnd_->StartTimer(kTipTimer, kTipDelayMs);
}

void Vnt2::ShowTip() {
  if (!focus_) return;
  HideTip();
  if (tipTxt_.empty()) return;
  int wx = 0, wy = 0, ww = 0, wh = 0;
  if (zwnd_) zwnd_->GetDim(&wx, &wy, &ww, &wh);
  tipAtX_ = wx + tipOffX_ + tipX_;
  tipAtY_ = wy + tipOffY_ + tipY_;
  tipAtTxt_ = tipTxt_;
  if (TipMakerFn make = Frn().tipMaker) tip_ = make(this, tipAtX_, tipAtY_, tipTxt_.c_str());
  tipShown_ = 1;
}

void Vnt2::HideTip() {
  Vnt2* tip = tip_;
  tip_ = nullptr;
  tipShown_ = 0;
  if (!tip) return;
  CloseAndDelete(tip);
}

void Vnt2::CloseAndDelete(Vnt2* w) {
  if (!w) return;
  // A share of the mark outlives w, so the test after the close reads no freed memory.
  auto gone = std::make_shared<int>(0);
  w->goneMark_ = gone;
  CloseZwnd(w);
  if (*gone) return;
  w->goneMark_.reset();
  delete w;
}

void Vnt2::GetTipShown(int* x, int* y, const zchar** text) const {
  if (x) *x = tipAtX_;
  if (y) *y = tipAtY_;
  if (text) *text = tipAtTxt_.c_str();
}

// ==== 3. Script timers ======================================================================

void Vnt2::SetScrTimer(int slot, int ms, Base* elm, EXml* prm) {
  if (slot < 0 || slot > 9) {
    if (prm && xmlTbl_ && xmlTbl_->DelElm) xmlTbl_->DelElm(prm);
    return;
  }
  Vnt2* top = GetTop();
  if (top != this) {
    top->SetScrTimer(slot, ms, elm, prm);
    return;
  }
  if (zwnd_) zwnd_->StopTimer2(kScrTimerBase + slot);
  if (ScrTimerJob* old = timers_[slot]) {
    if (old->prm && xmlTbl_ && xmlTbl_->DelElm) xmlTbl_->DelElm(old->prm);
    delete old;
  }
  timers_[slot] = new ScrTimerJob{elm, prm};
  if (zwnd_) zwnd_->StartTimer2(kScrTimerBase + slot, ms);
}

void Vnt2::FireScrTimer(int slot) {
  if (slot < 0 || slot > 9) return;
  ScrTimerJob* job = timers_[slot];
  timers_[slot] = nullptr;
  if (zwnd_) zwnd_->StopTimer2(kScrTimerBase + slot);
  if (!job) return;
  Base* elm = job->elm;
  int bpCount = 0;
  const int* bps = nullptr;
  Objeto* scr = elm ? GetElmScr(elm, &bpCount, &bps) : nullptr;
  if (scr && elm->Wnd && elm->Wnd->GetEvnts()) {
    const zchar* call = nullptr;
    if (job->prm && job->prm->GetChildCount(nullptr) > 2) call = job->prm->GetChildAt(2)->GetVal();
    elm->Wnd->GetEvnts()->AddScr(scr, call, bpCount, bps);
    elm->Wnd->Wake();
    // The element's page moves a focus its element can no longer take.
    Grupo::CheckPagFocus(Base::GetPag(elm));
    Base::Invalidate(elm);
  }
  if (job->prm && xmlTbl_ && xmlTbl_->DelElm) xmlTbl_->DelElm(job->prm);
  delete job;
}

// ==== 4. The script tick ====================================================================

void Vnt2::SubScrTick(ObjExtern* obj, int mode) {
  const int now = SecondsNow();
  auto stop = [this] {
    if (zwnd_) zwnd_->StopTimer(kTickTimer);
    ticks_.clear();
    ticks_.shrink_to_fit();
    lastTick_ = 0;
  };
  if (mode == 1) lastTick_ = now;
  if (!obj && mode == 0) {
    if (!ticks_.empty()) stop();
    return;
  }
  if (mode == -1) {
    auto it = std::find(ticks_.begin(), ticks_.end(), obj);
    if (it == ticks_.end()) return;
    ticks_.erase(it);
    if (ticks_.empty()) stop();
    return;
  }
  if (!obj || std::find(ticks_.begin(), ticks_.end(), obj) != ticks_.end()) return;
  ticks_.push_back(obj);
  if (ticks_.size() == 1) {
    if (zwnd_) zwnd_->StartTimer(kTickTimer, kTickMs);
    lastTick_ = now;
  }
}

void Vnt2::OnScrTick() {
  // Scripts wait while a page load does; the tick comes again.
  if (Frn().liveCancel) return;
  const int now = SecondsNow();
  // Early or repeated timer ticks within the interval do nothing; across midnight now is
  // below last, so the first tick after it passes.
  if (now >= lastTick_ && now < lastTick_ + kTickSeconds) return;
  MnjScr* mgr = Frn().scr;
  // The list may change while a subscriber runs.
  const std::vector<ObjExtern*> subs = ticks_;
  for (ObjExtern* o : subs) {
    if (mgr) mgr->SendTick(o);
  }
  lastTick_ = now;
}

// ==== 5. The main window's title ============================================================

const zchar* Vnt2::GetTitSrv() {
  Vnt2* top = GetTop();
  if (!top->connected_ || !top->titSrvSet_) return nullptr;
  return top->titSrv_.c_str();
}

void Vnt2::SetTitSrv(const zchar* text) {
  if (!text) return;
  Vnt2* top = GetTop();
  top->titSrv_ = text;
  top->titSrvSet_ = 1;
}

void Vnt2::SetTitSrvOn() { GetTop()->connected_ = 1; }
