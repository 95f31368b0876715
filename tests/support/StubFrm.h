// StubFrm: a main frame for runs of the framework's entry: it records its calls and closes
// its platform window on demand.
#pragma once

#include <string>
#include <vector>

#include "win/VntZ.h"

class MnjWin;
class Zwnd;
struct HostCtx;

// Installed with SetFrameMaker(StubFrm::Make). The frame makes a top-level platform window
// through the window manager (none when the manager makes none) and shows it. With
// closeOnWake set it wakes itself once and, at that wake-up, closes its platform window as
// the system menu would; the destroyed frame window ends the message loop.
class StubFrm : public VntZ {
public:
  struct Options {
    int closeOnWake = 1;
  };
  // Shared by every frame of the process.
  static Options& Opts();
  // "made", "shown", "OnUser", "close", "OnDestroy", "deleted", in order.
  static std::vector<std::string>& Log();
  static VntZ* Make(MnjWin* win, HostCtx* host);

  StubFrm(MnjWin* win, HostCtx* host);
  ~StubFrm() override;

  // Closes the platform window now (not from inside one of its callbacks, except the
  // frame's own wake-up, after which nothing of the frame is touched).
  void DestroyWnd();
  Zwnd* GetZwnd() const { return zwnd_; }
  HostCtx* GetHost() const { return host_; }

  // ORDER VntZ
  int GetKind() override { return 0; }
  int OnPaint(DevCon*, int, int, int, int) override { return 0; }
  int OnChar(int, int, ZLParam) override { return 0; }
  int OnSetFocus(unsigned, ZWParam, ZLParam) override { return 0; }
  int OnKillFocus(unsigned, ZWParam, ZLParam) override { return 0; }
  int OnVkDown(int, int, ZLParam) override { return 0; }
  int OnVkUp(int, int, ZLParam) override { return 0; }
  int OnSysVkDown(int, int, ZLParam) override { return 0; }
  int OnSysVkUp(int, int, ZLParam) override { return 0; }
  int OnLButtonDown(int, int) override { return 1; }
  int OnLButtonUp(int, int) override { return 1; }
  int OnLButtonDblClk(int, int) override { return 1; }
  int OnRButtonDown(int, int) override { return 1; }
  int OnRButtonUp(int, int) override { return 1; }
  int OnMouseMove(int, int) override { return 0; }
  int OnMouseWheel(int, int) override { return 0; }
  int OnNcButtonDown(int, int, ZLParam) override { return 0; }
  int OnScroll(int, int, int) override { return 0; }
  int OnSize(unsigned, ZWParam, ZLParam) override { return 0; }
  int OnMove(int, int, ZLParam) override { return 1; }
  int OnTimer(int, int, ZLParam) override { return 0; }
  int OnInitMenuPopup(HMENU, ZWParam, ZLParam) override { return 0; }
  int OnMenuSelect(int, HMENU, ZLParam) override { return 0; }
  int OnCommand(int, ZWParam, ZLParam) override { return 0; }
  int SetMenuLock() override { return 0; }
  int ClrMenuLock() override { return 0; }
  int FocusOnKey(int) override { return 0; }
  int Reserved28() override { return 0; }
  int OnUser(int* result, ZWParam, ZLParam) override;
  int OnDestroy(unsigned, ZWParam, ZLParam) override;
  int OnClose(unsigned, ZWParam, ZLParam) override;

private:
  MnjWin* win_;             // not owned
  HostCtx* host_;           // not owned
  Zwnd* zwnd_ = nullptr;    // the platform window object; deleted with the frame
  int closing_ = 0;
};
