// MnjWin2: the window manager: windows, contexts, colours, menus, bitmaps, the outside
// image library, the message loop and the small services it shares with the service table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win/MnjWin.h"

// Implements the MnjWin interface, so callers holding a MnjWin pointer reach the platform through
// it. The object itself keeps little: the printer list, the last clipboard text, the port handles
// and the command line. State that windows share, such as focus, key state and the quit flag, sits
// in the process-wide WinCtx instead. Contexts, colours, bitmaps, images and menus go out as
// pointers or handles, and each kind has a Del method that takes the same type back.
class MnjWin2 final : public MnjWin {
public:
  // Opens the display (X11 backend) and keeps the launcher's instance handles.
  MnjWin2(void* instance, void* previous);
  // The string and the unique_ptr members free themselves; ports_ holds raw pointers, which C++
  // does not release on its own.
  ~MnjWin2() override;
  // A member-wise copy would leave two managers holding the same port pointers. The unique_ptr
  // members rule out copying as well, but this states the rule even if they change type.
  MnjWin2(const MnjWin2&) = delete;
  MnjWin2& operator=(const MnjWin2&) = delete;

  // "[hh:mm:ss]" into out (11 characters with the terminator).
  static void FormatTime(zchar* out, int hour, int minute, int second);
  // The name NvoBmp loads: cut to 99 characters, ".bmp" added when the name has no
  // three-letter extension; empty for an empty name.
  static std::u16string BmpFileName(const zchar* path);

  // ORDER MnjWin
  Zwnd* NvoVntChild(const zchar* title, int x, int y, int width, int height, VntZ* sink,
                    Zwnd* parent) override;
  Zwnd* NvoVntPopup(const zchar* title, int x, int y, int width, int height, VntZ* sink,
                    Zwnd* parent) override;
  Zwnd* NvoVntTool(const zchar* title, int x, int y, int width, int height, VntZ* sink,
                   Zwnd* parent) override;
  Zwnd* NvoVntFrm(int topmost, const zchar* title, int x, int y, int width, int height,
                  Menu* menu, VntZ* sink, Zwnd* parent) override;
  Zwnd* NvoVntBare(const zchar* title, int x, int y, int width, int height, VntZ* sink,
                   Zwnd* parent) override;
  void DelVnt(Zwnd* wnd) override;
  void CloseVnt(Zwnd* wnd) override;
  const zchar* GetCmdLine() override;
  int GetScreenDim(int which) override;
  DevCon* NvoDevCon(HWND owner) override;
  DevCon* NvoPrnDevCon(Zwnd* wnd, const zchar* printer, int showSetup, int landscape,
                       int paperCode, int paperWidth, int paperLength, int ignored,
                       int monochrome, int collate, int copies, int lastPage, int* ok) override;
  DevCon* NvoPrnDlgDevCon(HWND owner, const zchar* ignored1, int ignored2, int ignored3,
                          int paperWidth, int paperLength, int ignored4, int ignored5,
                          int ignored6, int copies, int* ok) override;
  void DelDevCon(DevCon* dc) override;
  color* NvoClrTxt(const zchar* text) override;
  color* NvoClrRgb(int red, int green, int blue) override;
  color* NvoClrCopy(color* clr) override;
  void DelClr(color* clr) override;
  bmp* NvoBmp(const zchar* path) override;
  void DelBmp(bmp* bitmap) override;
  void GetBmpDim(bmp* bitmap, int* width, int* height) override;
  HIMG NvoImg(const zchar* path) override;
  HIMG NvoImgFromBuf(const void* bytes, unsigned length, const zchar* name) override;
  int DelImg(HIMG img) override;
  int GetImgDim(HIMG img, int* width, int* height) override;
  int WideToAnsi(const zchar* text, char* out, int count) override;
  int AnsiToWide(const char* bytes, zchar* out, int count) override;
  // Forwards to WideToAnsi with the same count, so both entries give the same result and a change
  // to the conversion belongs there alone.
  int WideToAnsi2(const zchar* text, char* out, int count) override { return WideToAnsi(text, out, count); }
  int AnsiToWide2(const char* bytes, zchar* out, int count) override { return AnsiToWide(bytes, out, count); }
  void Nop1() override {}
  void ExecMdiCmd(int cmd) override;
  Menu* NvoMenu(int ignored, int popup) override;
  void DelMenu(Menu* menu) override;
  int AddMenuItemKey(Menu* menu, const zchar* label, int key, const zchar* accelText) override;
  int DelMenuItem(Menu* menu, int pos) override;
  int DrawMenu(HWND wnd, Menu* menu) override;
  HMENU GetMenuHnd(Menu* menu) override;
  void SetMdiMenu(HMENU menu) override;
  int SetInstance(void* ignored, void* instance, void* prevInstance) override;
  void WaitMs(int ms) override;
  int ShowMsg(const zchar* text, const zchar* caption) override;
  int RunMsgLoop() override;
  void Nop2() override {}
  // The untyped result is what the search parameter of FindNextInfo, FindNext and FindEnd takes,
  // so the compiler cannot catch a wrong pointer passed there.
  void* FindFirstInfo(const zchar* pattern, zchar* nameOut, int nameChars, int* isFolder,
                      int* size) override;
  void* FindFirst(const zchar* pattern, zchar* nameOut, int nameChars) override;
  int FindNextInfo(void* search, zchar* nameOut, int nameChars, int* isFolder, int* size) override;
  int FindNext(void* search, zchar* nameOut, int nameChars) override;
  void FindEnd(void* search) override;
  zchar* GetTimeTxt(zchar* out) override;
  int PlayBeep(int kind) override;
  int PlaySnd(const zchar* file, int async) override;
  int RunProg(const zchar* program, const zchar* args, const zchar* folder, int wait) override;
  int ShowPrnSetup(Zwnd* wnd, const zchar* printer, int* landscape, int* paper, int* width,
                   int* length, int* quality, int* monochrome, int* collate, int* copies) override;
  int LoadPrnLst() override;
  const zchar* GetPrnName(unsigned index) override;
  void DelPrnLst() override;
  int WritePort(const zchar* data, int index, int count) override;
  int SetClipTxt(const void* data, int length, int format) override;
  const zchar* GetClipTxt(int privateFormat) override;
  // The condition is a plain function pointer, so a capturing lambda will not convert to it; the
  // caller's state travels through arg, which must stay valid until the wait returns.
  int WaitLoop(int (*done)(void*), void* arg) override;

private:
  unsigned prnBytes_ = 0;                // the size the printer list asked for
  // Counts entries, not bytes, unlike prnBytes_. With 3 printers the valid indexes are 0 to 2;
  // GetPrnName takes an unsigned index, so a caller's -1 arrives as a huge number, not as a
  // negative one.
  unsigned prnCount_ = 0;                // printers in the list
  // Owns the block of printer records; resetting or replacing it frees the block, and pointers
  // into it go stale.
  std::unique_ptr<unsigned char[]> prnRecords_;
  // Owned here, so replacing the buffer frees the earlier text and leaves pointers to it dangling.
  std::unique_ptr<zchar[]> clipTxt_;     // the last clipboard text read
  // Seven slots for three LPT and four COM ports, all null at construction; a valid index is 0 to
  // 6.
  void* ports_[7] = {};                  // LPT1-LPT3, COM1-COM4 once opened
  std::u16string cmdLine_;
};
