// MnjWin: the window manager handed to the framework and to every control, in slot order.
#pragma once

#include "ZDefs.h"
#include "win/WinTypes.h"

class DevCon;
class Menu;
class VntZ;
class Zwnd;
class bmp;
class color;

// Creates windows, drawing and printing contexts, colours, menus and bitmaps, binds the
// outside image library and runs the one message loop. The sink of a window is its
// owner's callback object; parent is a platform window or null. Results are 0/1 and null
// unless said otherwise. Runs on the user-interface thread; file searches and raw ports
// may be used from any thread.
class ZIFACE MnjWin {
public:
  static constexpr int kSlots = 60;

  // ORDER MnjWin
  virtual ~MnjWin() {}                                                       // 0
  virtual Zwnd* NvoVntChild(const zchar* title, int x, int y, int width, int height,
                            VntZ* sink, Zwnd* parent) = 0;                   // 1
  virtual Zwnd* NvoVntPopup(const zchar* title, int x, int y, int width, int height,
                            VntZ* sink, Zwnd* parent) = 0;                   // 2
  virtual Zwnd* NvoVntTool(const zchar* title, int x, int y, int width, int height,
                           VntZ* sink, Zwnd* parent) = 0;                    // 3
  // The main frame; its destruction ends RunMsgLoop. menu becomes its menu bar.
  virtual Zwnd* NvoVntFrm(int topmost, const zchar* title, int x, int y, int width,
                          int height, Menu* menu, VntZ* sink, Zwnd* parent) = 0;  // 4
  virtual Zwnd* NvoVntBare(const zchar* title, int x, int y, int width, int height,
                           VntZ* sink, Zwnd* parent) = 0;                    // 5
  // Deletes the object (not its native window); null does nothing.
  virtual void DelVnt(Zwnd* wnd) = 0;                                        // 6
  // Destroys the native window, detaching the object first (except for the frame).
  virtual void CloseVnt(Zwnd* wnd) = 0;                                      // 7
  virtual const zchar* GetCmdLine() = 0;                                     // 8
  // which 1: screen height, else width.
  virtual int GetScreenDim(int which) = 0;                                   // 9
  virtual DevCon* NvoDevCon(HWND owner) = 0;                                // 10
  virtual DevCon* NvoPrnDevCon(Zwnd* wnd, const zchar* printer, int showSetup,
                               int landscape, int paperCode, int paperWidth,
                               int paperLength, int ignored, int monochrome, int collate,
                               int copies, int lastPage, int* ok) = 0;       // 11
  virtual DevCon* NvoPrnDlgDevCon(HWND owner, const zchar* ignored1, int ignored2,
                                  int ignored3, int paperWidth, int paperLength,
                                  int ignored4, int ignored5, int ignored6, int copies,
                                  int* ok) = 0;                              // 12
  virtual void DelDevCon(DevCon* dc) = 0;                                    // 13
  // "r,g,b" or "#rrggbb"; null text gives null.
  virtual color* NvoClrTxt(const zchar* text) = 0;                           // 14
  virtual color* NvoClrRgb(int red, int green, int blue) = 0;                // 15
  virtual color* NvoClrCopy(color* clr) = 0;                                 // 16
  virtual void DelClr(color* clr) = 0;                                       // 17
  // ".bmp" is added when the name has no three-letter extension; null when not loaded.
  virtual bmp* NvoBmp(const zchar* path) = 0;                                // 18
  virtual void DelBmp(bmp* bitmap) = 0;                                      // 19
  virtual void GetBmpDim(bmp* bitmap, int* width, int* height) = 0;          // 20
  // Images through the outside image library: null when it or the image is missing.
  virtual HIMG NvoImg(const zchar* path) = 0;                               // 21
  virtual HIMG NvoImgFromBuf(const void* bytes, unsigned length, const zchar* name) = 0;  // 22
  virtual int DelImg(HIMG img) = 0;                                         // 23
  virtual int GetImgDim(HIMG img, int* width, int* height) = 0;             // 24
  // count is both the input length and the output room.
  virtual int WideToAnsi(const zchar* text, char* out, int count) = 0;       // 25
  virtual int AnsiToWide(const char* bytes, zchar* out, int count) = 0;      // 26
  virtual int WideToAnsi2(const zchar* text, char* out, int count) = 0;      // 27
  virtual int AnsiToWide2(const char* bytes, zchar* out, int count) = 0;     // 28
  virtual void Nop1() = 0;                                                   // 29
  // 0 restore, 1 maximize, 2 cascade, 3 tile, other arrange icons.
  virtual void ExecMdiCmd(int cmd) = 0;                                      // 30
  // popup != 0: a popup menu, else a menu bar.
  virtual Menu* NvoMenu(int ignored, int popup) = 0;                         // 31
  virtual void DelMenu(Menu* menu) = 0;                                      // 32
  virtual int AddMenuItemKey(Menu* menu, const zchar* label, int key,
                             const zchar* accelText) = 0;                    // 33
  virtual int DelMenuItem(Menu* menu, int pos) = 0;                          // 34
  virtual int DrawMenu(HWND wnd, Menu* menu) = 0;                           // 35
  virtual HMENU GetMenuHnd(Menu* menu) = 0;                                 // 36
  virtual void SetMdiMenu(HMENU menu) = 0;                                  // 37
  // A null previous instance registers the window classes again. -> 1
  virtual int SetInstance(void* ignored, void* instance, void* prevInstance) = 0;  // 38
  virtual void WaitMs(int ms) = 0;                                           // 39
  virtual int ShowMsg(const zchar* text, const zchar* caption) = 0;          // 40
  // Runs until the main frame is destroyed.
  virtual int RunMsgLoop() = 0;                                              // 41
  virtual void Nop2() = 0;                                                   // 42
  // isFolder: 16 for a folder, else 0; size: low 32 bits.
  virtual void* FindFirstInfo(const zchar* pattern, zchar* nameOut, int nameChars,
                              int* isFolder, int* size) = 0;                 // 43
  virtual void* FindFirst(const zchar* pattern, zchar* nameOut, int nameChars) = 0;  // 44
  virtual int FindNextInfo(void* search, zchar* nameOut, int nameChars, int* isFolder,
                           int* size) = 0;                                   // 45
  virtual int FindNext(void* search, zchar* nameOut, int nameChars) = 0;     // 46
  virtual void FindEnd(void* search) = 0;                                    // 47
  // "[hh:mm:ss]" of the local time into out (11 characters) -> out.
  virtual zchar* GetTimeTxt(zchar* out) = 0;                                 // 48
  // 1 simple beep, 2 asterisk, 3 exclamation, 4 question, 5 default, other exclamation.
  virtual int PlayBeep(int kind) = 0;                                        // 49
  virtual int PlaySnd(const zchar* file, int async) = 0;                     // 50
  virtual int RunProg(const zchar* program, const zchar* args, const zchar* folder,
                      int wait) = 0;                                         // 51
  virtual int ShowPrnSetup(Zwnd* wnd, const zchar* printer, int* landscape, int* paper,
                           int* width, int* length, int* quality, int* monochrome,
                           int* collate, int* copies) = 0;                   // 52
  virtual int LoadPrnLst() = 0;                                              // 53
  virtual const zchar* GetPrnName(unsigned index) = 0;                       // 54
  virtual void DelPrnLst() = 0;                                              // 55
  // index 0-6: LPT1-LPT3, COM1-COM4; null data closes the kept port; count -1 the whole text.
  virtual int WritePort(const zchar* data, int index, int count) = 0;        // 56
  // As Zwnd::SetClipTxt, without an owner window.
  virtual int SetClipTxt(const void* data, int length, int format) = 0;      // 57
  // As Zwnd::GetClipTxt; the text is kept by the window manager until the next call.
  virtual const zchar* GetClipTxt(int privateFormat) = 0;                    // 58
  // Runs the message loop until done(arg) answers non-zero, looking at it at least every
  // 20 ms: windows paint and take input meanwhile. 1; 0 without done.
  virtual int WaitLoop(int (*done)(void*), void* arg) = 0;                   // 59
};
