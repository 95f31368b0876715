// The stand-in main frame.
#include "support/StubFrm.h"

#include "win/MnjWin.h"
#include "win/WinTypes.h"
#include "win/Zwnd.h"

StubFrm::Options& StubFrm::Opts() {
  // Made at first use and shared by the whole process, so a changed option stays set for later
  // frames.
  static Options o;
  return o;
}

std::vector<std::string>& StubFrm::Log() {
  static std::vector<std::string> log;
  return log;
}

VntZ* StubFrm::Make(MnjWin* win, HostCtx* host) { return new StubFrm(win, host); }

StubFrm::StubFrm(MnjWin* win, HostCtx* host) : win_(win), host_(host) {
  Log().push_back("made");
  if (!win_) return;
  zwnd_ = win_->NvoVntFrm(0, u"StubFrm", 40, 40, 240, 160, nullptr, this, nullptr);
  if (!zwnd_) return;
  zwnd_->Show(1);
  Log().push_back("shown");
  // The closing itself is done in OnUser, where the wake-up arrives.
  if (Opts().closeOnWake) zwnd_->Wake(0);
}

StubFrm::~StubFrm() {
  Log().push_back("deleted");
  // zwnd_ is null when the manager made no window, and there is nothing to delete then.
  if (win_ && zwnd_) win_->DelVnt(zwnd_);
}

void StubFrm::DestroyWnd() {
  if (!zwnd_ || closing_) return;
  // Set before the message goes out, so a DestroyWnd call made while it is handled returns at
  // once.
  closing_ = 1;
  Log().push_back("close");
  zwnd_->SendMsg(kWmClose, 0, 0);
}

int StubFrm::OnUser(int*, ZWParam, ZLParam) {
  Log().push_back("OnUser");
  if (Opts().closeOnWake) DestroyWnd();
  return 0;
}

int StubFrm::OnDestroy(unsigned, ZWParam, ZLParam) {
  Log().push_back("OnDestroy");
  return 1;
}

int StubFrm::OnClose(unsigned, ZWParam, ZLParam) {
  Log().push_back("OnClose");
  return 0;
}
