// RecordingMnjWin: a window manager that makes nothing and records every call by slot.
#pragma once

#include <chrono>
#include <thread>
#include <vector>

#include "win/MnjWin.h"

// Each call is recorded with its slot number and its first int argument (0 when none);
// creating operations return null, the rest 0, PlayBeep 1. Tests override what they need.
class RecordingMnjWin : public MnjWin {
public:
  // The argument is held as long long so that int values and unsigned lengths or indexes both fit
  // without changing sign.
  struct Call {
    int slot;
    long long arg;
  };
  // Names for four of the slots, for use with Count. Each value must equal the number its override
  // passes to Record, or a test would count the wrong calls. The enum is unscoped, so a name
  // converts to the int parameter of Count without a cast.
  enum Slot : int { kPlayBeep = 49, kShowMsg = 40, kSetClipTxt = 57, kGetClipTxt = 58 };

  // Grows in call order. Nothing in this class empties it, so a test that wants the calls of one
  // step must clear it or compare counts before and after.
  std::vector<Call> calls;
  // Both start at 0, so a test that depends on the screen size has to set them first.
  int screen[2] = {0, 0};  // GetScreenDim's width and height
  // Adds each comparison as 0 or 1 over the whole log: with slots 40, 49, 40 recorded,
  // Count(kShowMsg) gives 2.
  int Count(int slot) const {
    int n = 0;
    for (const Call& c : calls) n += c.slot == slot;
    return n;
  }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER MnjWin
  Zwnd* NvoVntChild(const zchar* title, int x, int y, int width, int height, VntZ* sink, Zwnd* parent) override { Record(1, x); return nullptr; }
  Zwnd* NvoVntPopup(const zchar* title, int x, int y, int width, int height, VntZ* sink, Zwnd* parent) override { Record(2, x); return nullptr; }
  Zwnd* NvoVntTool(const zchar* title, int x, int y, int width, int height, VntZ* sink, Zwnd* parent) override { Record(3, x); return nullptr; }
  // The logged argument is topmost, not x as in the other window makers, because topmost is the
  // first int here.
  Zwnd* NvoVntFrm(int topmost, const zchar* title, int x, int y, int width, int height, Menu* menu, VntZ* sink, Zwnd* parent) override { Record(4, topmost); return nullptr; }
  Zwnd* NvoVntBare(const zchar* title, int x, int y, int width, int height, VntZ* sink, Zwnd* parent) override { Record(5, x); return nullptr; }
  void DelVnt(Zwnd* wnd) override { Record(6, 0); }
  void CloseVnt(Zwnd* wnd) override { Record(7, 0); }
  const zchar* GetCmdLine() override { Record(8, 0); return nullptr; }
  // Logs which as it was passed, but reads index 1 for 1 and index 0 for everything else, so an
  // odd value such as 7 gives the width instead of reading past the array.
  int GetScreenDim(int which) override { Record(9, which); return screen[which == 1 ? 1 : 0]; }
  DevCon* NvoDevCon(HWND owner) override { Record(10, 0); return nullptr; }
  // The first int is showSetup, so that is what gets logged. Nothing is written to ok, which keeps
  // the value the caller gave it.
  DevCon* NvoPrnDevCon(Zwnd* wnd, const zchar* printer, int showSetup, int landscape, int paperCode, int paperWidth, int paperLength, int ignored, int monochrome, int collate, int copies, int lastPage, int* ok) override { Record(11, showSetup); return nullptr; }
  // ignored1 is text, so the first int and the logged value is ignored2.
  DevCon* NvoPrnDlgDevCon(HWND owner, const zchar* ignored1, int ignored2, int ignored3, int paperWidth, int paperLength, int ignored4, int ignored5, int ignored6, int copies, int* ok) override { Record(12, ignored2); return nullptr; }
  void DelDevCon(DevCon* dc) override { Record(13, 0); }
  color* NvoClrTxt(const zchar* text) override { Record(14, 0); return nullptr; }
  color* NvoClrRgb(int red, int green, int blue) override { Record(15, red); return nullptr; }
  color* NvoClrCopy(color* clr) override { Record(16, 0); return nullptr; }
  void DelClr(color* clr) override { Record(17, 0); }
  bmp* NvoBmp(const zchar* path) override { Record(18, 0); return nullptr; }
  void DelBmp(bmp* bitmap) override { Record(19, 0); }
  // Leaves width and height as the caller set them; a test that needs bitmap sizes overrides this
  // slot.
  void GetBmpDim(bmp* bitmap, int* width, int* height) override { Record(20, 0); }
  HIMG NvoImg(const zchar* path) override { Record(21, 0); return nullptr; }
  HIMG NvoImgFromBuf(const void* bytes, unsigned length, const zchar* name) override { Record(22, length); return nullptr; }
  int DelImg(HIMG img) override { Record(23, 0); return 0; }
  int GetImgDim(HIMG img, int* width, int* height) override { Record(24, 0); return 0; }
  int WideToAnsi(const zchar* text, char* out, int count) override { Record(25, count); return 0; }
  int AnsiToWide(const char* bytes, zchar* out, int count) override { Record(26, count); return 0; }
  int WideToAnsi2(const zchar* text, char* out, int count) override { Record(27, count); return 0; }
  int AnsiToWide2(const char* bytes, zchar* out, int count) override { Record(28, count); return 0; }
  void Nop1() override { Record(29, 0); }
  void ExecMdiCmd(int cmd) override { Record(30, cmd); }
  Menu* NvoMenu(int ignored, int popup) override { Record(31, ignored); return nullptr; }
  void DelMenu(Menu* menu) override { Record(32, 0); }
  int AddMenuItemKey(Menu* menu, const zchar* label, int key, const zchar* accelText) override { Record(33, key); return 0; }
  int DelMenuItem(Menu* menu, int pos) override { Record(34, pos); return 0; }
  int DrawMenu(HWND wnd, Menu* menu) override { Record(35, 0); return 0; }
  HMENU GetMenuHnd(Menu* menu) override { Record(36, 0); return nullptr; }
  void SetMdiMenu(HMENU menu) override { Record(37, 0); }
  int SetInstance(void* ignored, void* instance, void* prevInstance) override { Record(38, 0); return 0; }
  // Returns at once: the requested time ends up in the log and no waiting is done.
  void WaitMs(int ms) override { Record(39, ms); }
  int ShowMsg(const zchar* text, const zchar* caption) override { Record(40, 0); return 0; }
  // Returns immediately without handling any message, so code that starts the loop carries on
  // straight away.
  int RunMsgLoop() override { Record(41, 0); return 0; }
  void Nop2() override { Record(42, 0); }
  // A null search handle comes back and the name, folder flag and size outputs stay unwritten, so
  // callers see a search without a result.
  void* FindFirstInfo(const zchar* pattern, zchar* nameOut, int nameChars, int* isFolder, int* size) override { Record(43, nameChars); return nullptr; }
  void* FindFirst(const zchar* pattern, zchar* nameOut, int nameChars) override { Record(44, nameChars); return nullptr; }
  int FindNextInfo(void* search, zchar* nameOut, int nameChars, int* isFolder, int* size) override { Record(45, nameChars); return 0; }
  int FindNext(void* search, zchar* nameOut, int nameChars) override { Record(46, nameChars); return 0; }
  void FindEnd(void* search) override { Record(47, 0); }
  zchar* GetTimeTxt(zchar* out) override { Record(48, 0); return nullptr; }
  int PlayBeep(int kind) override { Record(49, kind); return 1; }
  int PlaySnd(const zchar* file, int async) override { Record(50, async); return 0; }
  int RunProg(const zchar* program, const zchar* args, const zchar* folder, int wait) override { Record(51, wait); return 0; }
  int ShowPrnSetup(Zwnd* wnd, const zchar* printer, int* landscape, int* paper, int* width, int* length, int* quality, int* monochrome, int* collate, int* copies) override { Record(52, 0); return 0; }
  int LoadPrnLst() override { Record(53, 0); return 0; }
  const zchar* GetPrnName(unsigned index) override { Record(54, index); return nullptr; }
  void DelPrnLst() override { Record(55, 0); }
  int WritePort(const zchar* data, int index, int count) override { Record(56, index); return 0; }
  // Logs the length; the data and the format are not kept.
  int SetClipTxt(const void* data, int length, int format) override { Record(57, length); return 0; }
  const zchar* GetClipTxt(int privateFormat) override { Record(58, privateFormat); return nullptr; }
  // Without a loop the wait only looks at done().
  int WaitLoop(int (*done)(void*), void* arg) override {
    // Recorded before done is looked at, so a call with a null done is counted as well.
    Record(59, 0);
    // The loop below would otherwise call through a null pointer.
    if (!done) return 0;
    while (!done(arg)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Reached once done(arg) has given nonzero. If it does so on the first look there is no sleep
    // at all; otherwise it is asked again after pauses of at least 2 ms. The condition has to come
    // true at some point, because the loop has no time limit.
    return 1;
  }
#pragma GCC diagnostic pop

protected:
  // Protected so that a test's subclass can still log a slot it overrides. An override that
  // doesn't call this leaves no entry, and Count then misses the call.
  void Record(int slot, long long arg) { calls.push_back({slot, arg}); }
};
