// Zwnd: the platform window as the framework and the controls see it, in slot order.
#pragma once

#include "ZDefs.h"
#include "win/WinTypes.h"

class DevCon;
class VntZ;

// One native window with its caret, timers, focus, placement, child controls, file
// dialogs and clipboard access. Results are 0/1 unless said otherwise; a window whose
// native creation failed acts on no window and answers 0. Sizes called inclusive are
// right - left + 1. Every slot runs on the user-interface thread except Wake.
class ZIFACE Zwnd {
public:
  static constexpr int kSlots = 84;

  // ORDER Zwnd
  virtual ~Zwnd() {}                                                         // 0
  virtual HWND GetHnd() = 0;                                                // 1
  // Destroys the native window; the procedure reports it to the sink.
  virtual int CloseHnd() = 0;                                                // 2
  virtual DevCon* NvoPrnDevCon(const zchar* printer, int showSetup, int landscape,
                               int paperCode, int paperWidth, int paperLength, int ignored,
                               int monochrome, int collate, int copies, int lastPage,
                               int* ok) = 0;                                 // 3
  virtual DevCon* NvoPrnDlgDevCon(const zchar* ignored1, int ignored2, int ignored3,
                                  int paperWidth, int paperLength, int ignored4,
                                  int ignored5, int ignored6, int copies, int* ok) = 0;  // 4
  // From any thread: the window takes one VntZ::OnUser per pending wake.
  virtual int Wake(int delayMs) = 0;                                         // 5
  virtual int SetTxt(const zchar* text) = 0;                                 // 6
  virtual int BringToTop() = 0;                                              // 7
  // 0 arrow, 1 cross, 2 arrow with hourglass, 3 help, 4 I-beam, 5 no, 6 size all,
  // 7 size NE-SW, 8 size N-S, 9 size NW-SE, 10 size W-E, 11 up arrow, 12 wait.
  virtual void SetCursorShape(int shape) = 0;                                // 8
  virtual int MoveCursor(int x, int y) = 0;                                  // 9
  virtual int CaptureMouse() = 0;                                            // 10
  virtual int ReleaseMouse() = 0;                                            // 11
  virtual int NvoCaret(int width, int height) = 0;                           // 12
  virtual int ShowCaret() = 0;                                               // 13
  virtual int HideCaret() = 0;                                               // 14
  virtual int DelCaret() = 0;                                                // 15
  virtual int MoveCaret(int x, int y) = 0;                                   // 16
  virtual int GetCaretXY(int* x, int* y) = 0;                                // 17
  // -> the timer id, 0 on failure. Ticks reach VntZ::OnTimer.
  virtual int StartTimer(int id, int ms) = 0;                                // 18
  virtual int StopTimer(int id) = 0;                                         // 19
  virtual int CloseHnd2() = 0;                                               // 20
  // -> the window that had the focus before, or null.
  virtual HWND SetFocus() = 0;                                              // 21
  virtual int GetAnyFocus() = 0;                                             // 22
  // key: -1 Shift, -2 Ctrl, -3 Alt, else a virtual-key code -> 0xFF when down, else 0.
  virtual int IsKeyDown(int key) = 0;                                        // 23
  // type: the native message box type -> the id of the button pressed.
  virtual int ShowMsg(const zchar* text, const zchar* caption, int type, int language) = 0;  // 24
  virtual void Nop25() = 0;                                                  // 25
  virtual int SetDim(int x, int y, int width, int height) = 0;               // 26
  // filter: "name,pattern,name,pattern..."; path is in/out, pathChars its room.
  virtual int ShowSaveDlg(zchar* path, int pathChars, const zchar* filter,
                          const zchar* folder, const zchar* title) = 0;      // 27
  virtual int ShowOpenDlg(zchar* path, int pathChars, int mustExist, const zchar* filter,
                          const zchar* folder, const zchar* title) = 0;      // 28
  virtual int InitCom() = 0;                                                 // 29
  virtual void EndCom() = 0;                                                 // 30
  virtual VntZ* GetParentSink() = 0;                                         // 31
  virtual void Nop32() = 0;                                                  // 32
  virtual void Nop33() = 0;                                                  // 33
  // Hands the message to this window's procedure at once.
  virtual ZLParam SendMsg(unsigned msg, ZWParam wParam, ZLParam lParam) = 0;  // 34
  virtual void GetNone(int ignored, int* out) = 0;                           // 35
  virtual void PaintNow() = 0;                                               // 36
  // x == -1 marks the whole client area.
  virtual void Invalidate(int x, int y, int width, int height) = 0;          // 37
  virtual int GetClientDim(int* width, int* height) = 0;                     // 38
  virtual int GetSize(int* width, int* height) = 0;                          // 39
  // bar: 0 horizontal, -1 this window as a scroll-bar control, other vertical -> position.
  virtual int SetScroll(int bar, int min, int max, int page, int pos) = 0;   // 40
  virtual int ScrollArea(int dx, int dy, int left, int top, int right, int bottom) = 0;  // 41
  // 1 show, 2 maximize, 3 restore, other hide.
  virtual int Show(int mode) = 0;                                            // 42
  // 1000 plus the extended scan code of function and movement keys, else 0.
  virtual int GetKeyCode(int vk) = 0;                                        // 43
  virtual int GetTxt(zchar* buffer, int maxChars) = 0;                       // 44
  virtual int NvoMdiArea() = 0;                                              // 45
  virtual Zwnd* NvoVntMdi(const zchar* title, int x, int y, int width, int height,
                          VntZ* sink) = 0;                                   // 46
  virtual Zwnd* NvoChildLite(int x, int y, int width, int height, VntZ* sink) = 0;  // 47
  virtual Zwnd* NvoChild(int x, int y, int width, int height, VntZ* sink) = 0;      // 48
  virtual Zwnd* NvoChildPopup(int x, int y, int width, int height, int ignored,
                              VntZ* sink) = 0;                               // 49
  // kind: 1 upper case, 2 digits, 3 password, 4 read-only, 5 read-only digits,
  // 6 multi-line, other plain.
  virtual Zwnd* NvoEdt(const zchar* text, int kind, int x, int y, int width, int height,
                       int ignored, VntZ* sink) = 0;                         // 50
  virtual Zwnd* NvoStsBar(VntZ* sink) = 0;                                   // 51
  virtual int SetStsParts(int count) = 0;                                    // 52
  virtual int SetStsTxt(int part) = 0;                                       // 53
  virtual Zwnd* NvoScrollBar(int vertical, int x, int y, int width, int height,
                             VntZ* sink) = 0;                                // 54
  virtual Zwnd* NvoToolBar(VntZ* sink) = 0;                                  // 55
  virtual int AddToolBtn(int withBitmap) = 0;                                // 56
  virtual int AddToolTxt() = 0;                                              // 57
  virtual Zwnd* NvoHdr(VntZ* sink) = 0;                                      // 58
  virtual int AddHdrItem(int index, int ignored, const zchar* text) = 0;     // 59
  virtual int StartTimer2(int id, int ms) = 0;                               // 60
  virtual int StopTimer2(int id) = 0;                                        // 61
  virtual Zwnd* NvoUpDown(int x, int y, int width, int height, VntZ* sink) = 0;  // 62
  // kind: 0 default push button, 2 check box, 3 auto check box, 4 three-state,
  // 5 auto three-state, 6 radio, 7 auto radio, other push button.
  virtual Zwnd* NvoBtn(int kind, const zchar* title, int x, int y, int width, int height,
                       VntZ* sink) = 0;                                      // 63
  virtual int GetBtnCheck() = 0;                                             // 64
  virtual int SetBtnCheck() = 0;                                             // 65
  virtual int GetBtnState() = 0;                                             // 66
  virtual int SetBtnState() = 0;                                             // 67
  virtual int SetDimEx(int x, int y, int width, int height, int hide, int noActivate,
                       int topmost) = 0;                                     // 68
  // Work area of the nearest monitor, sizes inclusive -> height.
  virtual int GetWorkArea(int* x, int* y, int* width, int* height) = 0;      // 69
  virtual int FitWorkArea() = 0;                                             // 70
  virtual int IsMax() = 0;                                                   // 71
  // Restored rectangle (right and bottom exclusive) and the maximized flag.
  virtual int GetPlace(int* maximized, int* left, int* top, int* right, int* bottom) = 0;  // 72
  virtual int SetPlace(int maximized, int left, int top, int right, int bottom) = 0;      // 73
  // Window rectangle in screen coordinates, sizes inclusive.
  virtual int GetDim(int* x, int* y, int* width, int* height) = 0;           // 74
  virtual Zwnd* NvoTree(int x, int y, int width, int height, VntZ* sink) = 0;  // 75
  // parent null is the root -> the new item, null on failure.
  virtual void* AddTreeItem(const zchar* text, int image, void* insertAfter, void* parent) = 0;  // 76
  virtual void* LoadTreeDemo() = 0;                                          // 77
  virtual int AddImgRsc(void* imageList, int bitmapId) = 0;                  // 78
  virtual int SetTreeImgs(void* imageList, int minCount) = 0;                // 79
  virtual int SetTreeItemImg(HWND tree, void* item, int image) = 0;         // 80
  virtual void Nop81() = 0;                                                  // 81
  // format: 0 text, 1 private data, 2 private data left open, 3 text closing it,
  // 4 "HTML Format" alone.
  virtual int SetClipTxt(const void* data, int length, int format) = 0;      // 82
  // privateFormat 0: the Unicode text; else the private block. Kept by the window until
  // the next call; null when the clipboard holds no such data.
  virtual const zchar* GetClipTxt(int privateFormat) = 0;                    // 83
};
