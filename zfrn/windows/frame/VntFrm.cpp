// The main frame window: construction, the callbacks it forwards to the page window, the
// placement and the end of the run.
#include "zfrn/windows/frame/VntFrm.h"

#include <string>

#include "HostCtx.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "zfrn/elements/history/Hist.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/page/VntP.h"

namespace {

enum : int { kFrameX = 20, kFrameY = 200, kFrameW = 800, kFrameH = 400 };
constexpr int kCursorUpArrow = 11;

std::u16string Num(int n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// The destroying request of the page window's step: nothing of the window is touched after.
void DestroyFrameOf(Vnt2* pag) {
  auto* p = static_cast<VntP*>(pag);
  if (auto* frame = dynamic_cast<VntFrm*>(p->GetFrame())) frame->DestroyZwnd();
}

}  // namespace

VntZ* NvoMainFrm(MnjWin* win, HostCtx* host) { return new VntFrm(win, host); }

VntFrm::VntFrm(MnjWin* win, HostCtx* host) : win_(win), host_(host) {
  try {
    // 1.
    if (win_) {
      black_ = win_->NvoClrRgb(0, 0, 0);
      white_ = win_->NvoClrRgb(255, 255, 255);
    }
    // 2.
    const std::u16string caption = std::u16string(u"  ") + kProductSite;
    if (win_) {
      zwnd_ = win_->NvoVntFrm(0, caption.c_str(), kFrameX, kFrameY, kFrameW, kFrameH, nullptr,
                              this, nullptr);
    }
    // 3. and 4. The page window reads the configuration, places and shows the frame.
    pag_ = new VntP(this);
    // 5.
    if (Zwnd* pz = pag_->GetZwndQuiet()) pz->SetFocus();
    if (zwnd_) zwnd_->SetCursorShape(kCursorUpArrow);
  } catch (...) {
    // The frame is left as far as it was built.
  }
}

VntFrm::~VntFrm() {
  // A page window still here never had its platform window destroyed with the frame's.
  if (VntP* p = pag_) {
    pag_ = nullptr;
    p->ForgetFrame();
    delete p;
  }
  // The address tools that recorded into the navigation history went with the page window.
  HistFree();
  if (win_) {
    win_->DelClr(black_);
    win_->DelClr(white_);
    win_->DelVnt(zwnd_);
  }
  zwnd_ = nullptr;
}

// ==== Callbacks =============================================================================

int VntFrm::OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) {
  if (!pag_) return 0;
  if (Zwnd* pz = pag_->GetZwndQuiet()) pz->SetFocus();
  pag_->OnSetFocus(msg, wParam, lParam);
  return 0;
}

int VntFrm::OnKillFocus(unsigned, ZWParam, ZLParam) {
  focusMark_ = 0;
  return 0;
}

int VntFrm::OnNcButtonDown(int hitTest, int x, ZLParam lParam) {
  return pag_ ? pag_->OnNcButtonDown(hitTest, x, lParam) : 0;
}

int VntFrm::OnSize(unsigned, ZWParam, ZLParam) {
  if (!zwnd_ || !pag_ || !pag_->GetZwndQuiet()) return 0;
  int w = 0, h = 0;
  zwnd_->GetClientDim(&w, &h);
  pag_->GetZwndQuiet()->SetDimEx(0, 0, w, h, 0, 0, 0);
  return 1;
}

int VntFrm::OnMove(int, int, ZLParam) { return zwnd_ && pag_ ? 1 : 0; }

int VntFrm::OnTimer(int id, int ignored, ZLParam lParam) {
  return pag_ ? pag_->OnTimer(id, ignored, lParam) : 0;
}

int VntFrm::OnClose(unsigned, ZWParam, ZLParam) {
  if (std::atomic<int>* wait = Frn().liveCancel) wait->store(1);
  return 0;
}

int VntFrm::OnDestroy(unsigned, ZWParam, ZLParam) {
  SaveWinCfg();
  return 1;
}

// ==== Frame operations ======================================================================

Vnt2* VntFrm::GetPagVnt() { return pag_; }

int VntFrm::Exit(int flag, int code) {
  if (flag != 0 || code != 1) return 0;
  // 1.
  if (host_) host_->ExitCode = 1;
  // 2. The platform frame window object goes first, so that nothing reaches the frame
  // while the page window is deleted.
  if (win_) win_->DelVnt(zwnd_);
  zwnd_ = nullptr;
  // 3.
  if (VntP* p = pag_) {
    pag_ = nullptr;
    p->ForgetFrame();
    delete p;
  }
  // 4.
  FrnEndProcess(0);
  return 1;
}

int VntFrm::GetClientDim(int* width, int* height) {
  if (!zwnd_) return 0;
  return zwnd_->GetClientDim(width, height);
}

void VntFrm::SetTitle(const zchar* text) {
  if (zwnd_) zwnd_->SetTxt(text);
}

void VntFrm::SetFocus() {
  if (zwnd_) zwnd_->SetFocus();
}

void VntFrm::DelZwnd() {
  // Destroying the frame deletes the page window, which may be inside its own event step.
  if (pag_) {
    pag_->RequestDestroy(DestroyFrameOf);
    return;
  }
  DestroyZwnd();
}

void VntFrm::DestroyZwnd() {
  if (zwnd_ && win_) win_->CloseVnt(zwnd_);
}

void VntFrm::SaveWinCfg() {
  if (!zwnd_ || !pag_) return;
  int max = 0, l = 0, t = 0, r = 0, b = 0;
  if (!zwnd_->GetPlace(&max, &l, &t, &r, &b)) return;
  const std::u16string dim = Num(l) + u"," + Num(t) + u"," + Num(r - l) + u"," + Num(b - t);
  pag_->SetOwnCfg(u"win", u"dim", dim.c_str());
  if (max) {
    pag_->SetOwnCfg(u"win", u"max", u"1");
  } else {
    pag_->DelOwnCfg(u"win", u"max");
  }
  pag_->SaveCfg();
}

Zwnd* VntFrm::NvoWndChild(int x, int y, int width, int height, VntZ* sink) {
  return zwnd_ ? zwnd_->NvoChild(x, y, width, height, sink) : nullptr;
}

Zwnd* VntFrm::NvoWndPopup(const zchar* caption, int x, int y, int width, int height,
                          VntZ* sink) {
  return win_ ? win_->NvoVntBare(caption, x, y, width, height, sink, zwnd_) : nullptr;
}

Zwnd* VntFrm::NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                        VntZ* sink) {
  if (!win_) return nullptr;
  return mode == 1 ? win_->NvoVntTool(caption, x, y, width, height, sink, zwnd_)
                   : win_->NvoVntPopup(caption, x, y, width, height, sink, zwnd_);
}

DevCon* VntFrm::NvoPrnDevCon(const zchar* printer, int showSetup, int landscape, int paperCode,
                             int paperWidth, int paperLength, int ignored, int monochrome,
                             int collate, int copies, int lastPage, int* ok) {
  if (!win_) return nullptr;
  return win_->NvoPrnDevCon(zwnd_, printer, showSetup, landscape, paperCode, paperWidth,
                            paperLength, ignored, monochrome, collate, copies, lastPage, ok);
}

void VntFrm::OnPagGone(VntP* pag) {
  if (pag_ == pag) pag_ = nullptr;
}
