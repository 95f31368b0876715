// VntF: the main frame's operations after the platform callbacks.
#pragma once

#include "ZDefs.h"
#include "win/VntZ.h"

class DevCon;
class Vnt2;
class Zwnd;

// The top-level window of the run. It is no framework window (no queue, no services): it
// holds the page window, makes the platform windows the framework windows hang on it, keeps
// the placement and owns the end of the run. Slot comments are vtable positions after the
// 32 callbacks of VntZ.
class VntF : public VntZ {
public:
  ~VntF() override = default;

  // ORDER VntF
  // The frame's platform window; null when none was made.
  virtual Zwnd* GetZwnd() = 0;                                                 // 32
  virtual Vnt2* GetPagVnt() = 0;                                               // 33
  // Ends the run with flag 0 and code 1 (the process exits with 0); any other call does
  // nothing and answers 0.
  virtual int Exit(int flag, int code) = 0;                                    // 34
  // 0 without a platform window.
  virtual int GetClientDim(int* width, int* height) = 0;                       // 35
  virtual void SetTitle(const zchar* text) = 0;                                // 36
  virtual void SetFocus() = 0;                                                 // 37
  // Destroys the platform window, which ends the message loop. Asked from inside the page
  // window's event step it waits until that step has ended.
  virtual void DelZwnd() = 0;                                                  // 38
  // The restored placement into win/dim and win/max of the configuration, then saved.
  virtual void SaveWinCfg() = 0;                                               // 39
  virtual Zwnd* NvoWndChild(int x, int y, int width, int height, VntZ* sink) = 0;  // 40
  virtual Zwnd* NvoWndPopup(const zchar* caption, int x, int y, int width, int height,
                            VntZ* sink) = 0;                                   // 41
  // Mode 1 a tool window, any other a captioned popup; the frame is the parent.
  virtual Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                          VntZ* sink) = 0;                                     // 42
  virtual DevCon* NvoPrnDevCon(const zchar* printer, int showSetup, int landscape,
                               int paperCode, int paperWidth, int paperLength, int ignored,
                               int monochrome, int collate, int copies, int lastPage,
                               int* ok) = 0;                                   // 43
};

// ORDER VntF: the operations in slot order, for the slot test.
#define ZELV_VNTF_OPS(X)                                                                     \
  X(GetZwnd) X(GetPagVnt) X(Exit) X(GetClientDim) X(SetTitle) X(SetFocus) X(DelZwnd)          \
  X(SaveWinCfg) X(NvoWndChild) X(NvoWndPopup) X(NvoWndDlg) X(NvoPrnDevCon)
inline constexpr int kVntFOps = 12;
