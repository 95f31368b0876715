// VntFrm: the main frame window, holding the page window in its client area.
#pragma once

#include "zfrn/windows/frame/VntF.h"

class MnjWin;
class VntP;
class color;
struct HostCtx;

// Made once by the framework's entry (its default frame maker, NvoMainFrm); lives until the
// message loop ends or until Exit ends the process. Its constructor builds the page window,
// which performs the start of the run.
class VntFrm : public VntF {
public:
  VntFrm(MnjWin* win, HostCtx* host);
  // Deletes the colours and the platform window object; the page window went with its
  // platform window (or with Exit).
  ~VntFrm() override;
  VntFrm(const VntFrm&) = delete;
  VntFrm& operator=(const VntFrm&) = delete;


#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER VntZ
  int GetKind() override { return 0; }                                                 // 1
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override { return 0; }
  int OnChar(int ch, int repeat, ZLParam lParam) override { return 0; }
  // The page window's platform window takes the focus and the page window is told.
  int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;               // 4
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;              // 5
  int OnVkDown(int vk, int repeat, ZLParam lParam) override { return 0; }
  int OnVkUp(int vk, int repeat, ZLParam lParam) override { return 0; }
  int OnSysVkDown(int vk, int repeat, ZLParam lParam) override { return 0; }
  int OnSysVkUp(int vk, int repeat, ZLParam lParam) override { return 0; }
  int OnLButtonDown(int x, int y) override { return 0; }
  int OnLButtonUp(int x, int y) override { return 0; }
  int OnLButtonDblClk(int x, int y) override { return 0; }
  int OnRButtonDown(int x, int y) override { return 0; }
  int OnRButtonUp(int x, int y) override { return 0; }
  int OnMouseMove(int x, int y) override { return 0; }
  int OnMouseWheel(int keyFlags, int delta) override { return 0; }
  int OnNcButtonDown(int hitTest, int x, ZLParam lParam) override;                     // 17
  int OnScroll(int bar, int code, int pos) override { return 0; }
  // The page window's platform window fills the client area.
  int OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) override;                   // 19
  int OnMove(int x, int y, ZLParam lParam) override;                                   // 20
  int OnTimer(int id, int ignored, ZLParam lParam) override;                           // 21
  int OnInitMenuPopup(HMENU menu, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnMenuSelect(int item, HMENU menu, ZLParam lParam) override { return 0; }
  int OnCommand(int id, ZWParam wParam, ZLParam lParam) override { return 0; }
  int SetMenuLock() override { return 0; }
  int ClrMenuLock() override { return 0; }
  int FocusOnKey(int key) override { return 0; }
  int Reserved28() override { return 0; }
  // The frame has no queue.
  int OnUser(int* result, ZWParam wParam, ZLParam lParam) override { return 0; }
  // Saves the placement.
  int OnDestroy(unsigned msg, ZWParam wParam, ZLParam lParam) override;                // 30
  // The frame closes; a page load that waits is given up on the way.
  int OnClose(unsigned msg, ZWParam wParam, ZLParam lParam) override;
#pragma GCC diagnostic pop

  // ORDER VntF
  Zwnd* GetZwnd() override { return zwnd_; }
  Vnt2* GetPagVnt() override;
  int Exit(int flag, int code) override;
  int GetClientDim(int* width, int* height) override;
  void SetTitle(const zchar* text) override;
  void SetFocus() override;
  void DelZwnd() override;
  void SaveWinCfg() override;
  Zwnd* NvoWndChild(int x, int y, int width, int height, VntZ* sink) override;
  Zwnd* NvoWndPopup(const zchar* caption, int x, int y, int width, int height,
                    VntZ* sink) override;
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                  VntZ* sink) override;
  DevCon* NvoPrnDevCon(const zchar* printer, int showSetup, int landscape, int paperCode,
                       int paperWidth, int paperLength, int ignored, int monochrome,
                       int collate, int copies, int lastPage, int* ok) override;

  // The page window tells the frame that it goes (its platform window was destroyed).
  void OnPagGone(VntP* pag);
  // Destroys the platform window now.
  void DestroyZwnd();

private:
  MnjWin* win_;                // not owned
  HostCtx* host_;              // not owned
  const zchar* fntFace_ = u"Arial";
  int fntSize_ = 16;
  color* black_ = nullptr;     // owned
  color* white_ = nullptr;     // owned
  Zwnd* zwnd_ = nullptr;       // owned: the platform frame window object
  VntP* pag_ = nullptr;        // the page window; its platform window deletes it
  int focusMark_ = 0;          // cleared when the focus leaves
};
