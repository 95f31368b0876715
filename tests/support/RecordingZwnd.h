// RecordingZwnd: a platform window that has no native window and records every call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "win/Zwnd.h"

// Each call is recorded with its slot number and up to four int arguments (0 when none);
// creating operations return null, the rest 0. Tests read the record by slot. The Unicode
// text clipboard answers from fields: SetClipTxt with format 0 keeps the text, GetClipTxt(0)
// gives it back (null while none was set).
class RecordingZwnd : public Zwnd {
public:
  // Text and pointer arguments are not kept: SetTxt leaves just its slot, and ShowMsg only its
  // type in a.
  struct Call {
    int slot;
    int a, b, c, d;
  };
  // These values must equal the numbers the methods pass to Rec, as kMoveCaret and Rec(16, x, y)
  // do; nothing else ties them together. Slots without a name here are read by number, so
  // Count(24) counts ShowMsg.
  enum Slot : int {
    kWake = 5, kSetCursorShape = 8, kCaptureMouse = 10, kReleaseMouse = 11, kNvoCaret = 12,
    kShowCaret = 13, kHideCaret = 14, kDelCaret = 15, kMoveCaret = 16, kStartTimer = 18,
    kStopTimer = 19, kSetFocus = 21, kInvalidate = 37, kStartTimer2 = 60, kStopTimer2 = 61,
  };

  // Reading this directly bypasses mtx_; while another thread may still call Wake, go through Of
  // or Count.
  std::vector<Call> calls;
  // IsKeyDown answers 0xFF for -1 (Shift), -2 (Ctrl) and -3 (Alt) while these are set.
  int shift = 0, ctrl = 0, alt = 0;
  // The order is x, y, width, height, so {10, 20, 300, 200} ends at x 310, not at 300.
  int dim[4] = {0, 0, 0, 0};  // GetDim's screen rectangle
  std::u16string clip;
  bool hasClip = false;
  // The private block (formats 1 and 2), handed back by GetClipTxt(1) with zeros after it
  // as the platform layer gives it; empty while none was put.
  std::string priv;
  // ShowOpenDlg: with openAnswer set the dialog "chooses" openPath, else it is cancelled.
  int openAnswer = 0;
  std::u16string openPath;
  // Wake comes from worker threads too, as on the platform: the record is locked.
  std::vector<Call> Of(int slot) const {
    // The matches are copied under the lock, so the result stays valid while further calls are
    // recorded.
    std::lock_guard<std::mutex> hold(mtx_);
    std::vector<Call> out;
    for (const Call& c : calls) {
      if (c.slot == slot) out.push_back(c);
    }
    return out;
  }
  // Of takes the lock, and std::mutex is not recursive, so this must not be called with mtx_ held.
  int Count(int slot) const { return static_cast<int>(Of(slot).size()); }
  // Empties the record only; the clipboard texts, the key states and the sizes stay as they were.
  void Clear() {
    std::lock_guard<std::mutex> hold(mtx_);
    calls.clear();
  }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER Zwnd
  HWND GetHnd() override { Rec(1); return nullptr; }
  int CloseHnd() override { Rec(2); return 0; }
  DevCon* NvoPrnDevCon(const zchar* printer, int showSetup, int landscape, int paperCode, int paperWidth, int paperLength, int ignored, int monochrome, int collate, int copies, int lastPage, int* ok) override { Rec(3, showSetup); return nullptr; }
  DevCon* NvoPrnDlgDevCon(const zchar* ignored1, int ignored2, int ignored3, int paperWidth, int paperLength, int ignored4, int ignored5, int ignored6, int copies, int* ok) override { Rec(4); return nullptr; }
  // The delay is only recorded: nothing is run later, and the caller is told 1.
  int Wake(int delayMs) override { Rec(5, delayMs); return 1; }
  int SetTxt(const zchar* text) override { Rec(6); return 0; }
  int BringToTop() override { Rec(7); return 0; }
  void SetCursorShape(int shape) override { Rec(8, shape); }
  int MoveCursor(int x, int y) override { Rec(9, x, y); return 0; }
  int CaptureMouse() override { Rec(10); return 0; }
  int ReleaseMouse() override { Rec(11); return 0; }
  int NvoCaret(int width, int height) override { Rec(12, width, height); return 1; }
  int ShowCaret() override { Rec(13); return 1; }
  int HideCaret() override { Rec(14); return 1; }
  int DelCaret() override { Rec(15); return 1; }
  int MoveCaret(int x, int y) override { Rec(16, x, y); return 1; }
  // Writes neither *x nor *y, so the caller's variables keep what they held.
  int GetCaretXY(int* x, int* y) override { Rec(17); return 0; }
  // No timer runs, so no tick follows from this; a test that needs one has to call the sink's
  // OnTimer itself.
  int StartTimer(int id, int ms) override { Rec(18, id, ms); return 0; }
  int StopTimer(int id) override { Rec(19, id); return 0; }
  int CloseHnd2() override { Rec(20); return 0; }
  HWND SetFocus() override { Rec(21); return nullptr; }
  int GetAnyFocus() override { Rec(22); return 0; }
  int IsKeyDown(int key) override {
    Rec(23, key);
    // The conditional covers the whole chain of ors: with only ctrl set, key -2 gives 0xFF and key
    // -1 gives 0. Other key codes give 0 whatever is held.
    return (key == -1 && shift) || (key == -2 && ctrl) || (key == -3 && alt) ? 0xFF : 0;
  }
  int ShowMsg(const zchar* text, const zchar* caption, int type, int language) override { Rec(24, type); return 0; }
  void Nop25() override { Rec(25); }
  // Does not change dim or clientW and clientH, so GetDim and GetClientDim go on answering what
  // the test put there.
  int SetDim(int x, int y, int width, int height) override { Rec(26, x, y, width, height); return 0; }
  int ShowSaveDlg(zchar* path, int pathChars, const zchar* filter, const zchar* folder, const zchar* title) override { Rec(27); return 0; }
  int ShowOpenDlg(zchar* path, int pathChars, int mustExist, const zchar* filter, const zchar* folder, const zchar* title) override {
    Rec(28, pathChars, mustExist);
    // pathChars must be above 0 before the next line takes 1 from it: 0 would become -1 and, as a
    // size_t, a huge limit.
    if (!openAnswer || !path || pathChars <= 0) return 0;
    // One place is left for the closing zero: a path of 10 characters with pathChars 6 is cut to
    // 5, and the zero goes to path[5]. The answer is 1 even when the path was cut.
    const size_t n = std::min(openPath.size(), static_cast<size_t>(pathChars - 1));
    // basic_string::copy writes no terminator, hence the separate zero after it.
    openPath.copy(path, n);
    path[n] = 0;
    return 1;
  }
  int InitCom() override { Rec(29); return 0; }
  void EndCom() override { Rec(30); }
  VntZ* GetParentSink() override { Rec(31); return nullptr; }
  void Nop32() override { Rec(32); }
  void Nop33() override { Rec(33); }
  // Only msg is recorded; wParam and lParam are dropped, so a test cannot check them here.
  ZLParam SendMsg(unsigned msg, ZWParam wParam, ZLParam lParam) override { Rec(34, static_cast<int>(msg)); return 0; }
  void GetNone(int ignored, int* out) override { Rec(35); }
  void PaintNow() override { Rec(36); }
  void Invalidate(int x, int y, int width, int height) override { Rec(37, x, y, width, height); }
  int clientW = 0, clientH = 0;  // the client size GetClientDim answers
  int GetClientDim(int* width, int* height) override {
    Rec(38);
    // Either pointer may be null when the caller wants just one of the sizes.
    if (width) *width = clientW;
    if (height) *height = clientH;
    return 0;
  }
  // Unlike GetClientDim, this leaves *width and *height unwritten.
  int GetSize(int* width, int* height) override { Rec(39); return 0; }
  // Only the bar is recorded, not the range, page or position.
  int SetScroll(int bar, int min, int max, int page, int pos) override { Rec(40, bar); return 0; }
  int ScrollArea(int dx, int dy, int left, int top, int right, int bottom) override { Rec(41, dx, dy); return 0; }
  int Show(int mode) override { Rec(42, mode); return 0; }
  int GetKeyCode(int vk) override { Rec(43, vk); return 0; }
  int GetTxt(zchar* buffer, int maxChars) override { Rec(44); return 0; }
  int NvoMdiArea() override { Rec(45); return 0; }
  // As in the other creating operations, sink is neither stored nor called, so no callback reaches
  // it through this double.
  Zwnd* NvoVntMdi(const zchar* title, int x, int y, int width, int height, VntZ* sink) override { Rec(46); return nullptr; }
  Zwnd* NvoChildLite(int x, int y, int width, int height, VntZ* sink) override { Rec(47); return nullptr; }
  Zwnd* NvoChild(int x, int y, int width, int height, VntZ* sink) override { Rec(48); return nullptr; }
  Zwnd* NvoChildPopup(int x, int y, int width, int height, int ignored, VntZ* sink) override { Rec(49); return nullptr; }
  Zwnd* NvoEdt(const zchar* text, int kind, int x, int y, int width, int height, int ignored, VntZ* sink) override { Rec(50); return nullptr; }
  Zwnd* NvoStsBar(VntZ* sink) override { Rec(51); return nullptr; }
  int SetStsParts(int count) override { Rec(52); return 0; }
  int SetStsTxt(int part) override { Rec(53); return 0; }
  Zwnd* NvoScrollBar(int vertical, int x, int y, int width, int height, VntZ* sink) override { Rec(54); return nullptr; }
  Zwnd* NvoToolBar(VntZ* sink) override { Rec(55); return nullptr; }
  int AddToolBtn(int withBitmap) override { Rec(56); return 0; }
  int AddToolTxt() override { Rec(57); return 0; }
  Zwnd* NvoHdr(VntZ* sink) override { Rec(58); return nullptr; }
  int AddHdrItem(int index, int ignored, const zchar* text) override { Rec(59); return 0; }
  // Has its own slot, so Count(kStartTimer) does not include timers started this way.
  int StartTimer2(int id, int ms) override { Rec(60, id, ms); return 0; }
  int StopTimer2(int id) override { Rec(61, id); return 0; }
  Zwnd* NvoUpDown(int x, int y, int width, int height, VntZ* sink) override { Rec(62); return nullptr; }
  Zwnd* NvoBtn(int kind, const zchar* title, int x, int y, int width, int height, VntZ* sink) override { Rec(63); return nullptr; }
  int GetBtnCheck() override { Rec(64); return 0; }
  int SetBtnCheck() override { Rec(65); return 0; }
  int GetBtnState() override { Rec(66); return 0; }
  int SetBtnState() override { Rec(67); return 0; }
  // The first four arguments are recorded as SetDim records them, but under slot 68; hide,
  // noActivate and topmost are dropped.
  int SetDimEx(int x, int y, int width, int height, int hide, int noActivate, int topmost) override { Rec(68, x, y, width, height); return 0; }
  int GetWorkArea(int* x, int* y, int* width, int* height) override { Rec(69); return 0; }
  int FitWorkArea() override { Rec(70); return 0; }
  int IsMax() override { Rec(71); return 0; }
  int GetPlace(int* maximized, int* left, int* top, int* right, int* bottom) override { Rec(72); return 0; }
  int SetPlace(int maximized, int left, int top, int right, int bottom) override { Rec(73); return 0; }
  int GetDim(int* x, int* y, int* width, int* height) override {
    Rec(74);
    if (x) *x = dim[0];
    if (y) *y = dim[1];
    if (width) *width = dim[2];
    if (height) *height = dim[3];
    return 1;
  }
  Zwnd* NvoTree(int x, int y, int width, int height, VntZ* sink) override { Rec(75); return nullptr; }
  void* AddTreeItem(const zchar* text, int image, void* insertAfter, void* parent) override { Rec(76); return nullptr; }
  void* LoadTreeDemo() override { Rec(77); return nullptr; }
  int AddImgRsc(void* imageList, int bitmapId) override { Rec(78); return 0; }
  int SetTreeImgs(void* imageList, int minCount) override { Rec(79); return 0; }
  int SetTreeItemImg(HWND tree, void* item, int image) override { Rec(80); return 0; }
  void Nop81() override { Rec(81); }
  // The unit of length depends on the format: bytes for the private block, UTF-16 units for text.
  // The answer is 1 when something was stored, else 0.
  int SetClipTxt(const void* data, int length, int format) override {
    Rec(82, length, format);
    // Both private formats share priv, so the later put replaces the earlier one, while the text
    // in clip stays. A negative length fails here and ends in the 0 below.
    if ((format == 1 || format == 2) && data && length >= 0) {
      priv.assign(static_cast<const char*>(data), static_cast<size_t>(length));
      return 1;
    }
    // Format 3 is stored as text like format 0; the record still shows 3, because Rec has already
    // run.
    if (format == 3 && data) format = 0;
    if (format != 0 || !data) return 0;
    const zchar* t = static_cast<const zchar*>(data);
    // A negative length means text up to its zero. Otherwise exactly length units are taken:
    // u"abc" with 2 gives "ab". Length 0 stores an empty text, which hasClip tells apart from
    // none.
    clip = length < 0 ? std::u16string(t) : std::u16string(t, static_cast<size_t>(length));
    hasClip = true;
    return 1;
  }
  // The pointer leads into clip or privOut_, so it holds only until the next text is set or the
  // next private block is asked for.
  const zchar* GetClipTxt(int privateFormat) override {
    Rec(83, privateFormat);
    if (privateFormat) {
      // As the platform layer: a block whose own length does not fit what was put is none.
      int32_t n = 0;
      // The block starts with its own length as a 32-bit integer in the machine's byte order. With
      // fewer than 4 bytes n stays 0 and the next test refuses the block.
      if (priv.size() >= 4) std::memcpy(&n, priv.data(), 4);
      // For a block of 12 bytes, lengths 4 to 12 are accepted, while 3 and 13 give null.
      if (n < 4 || static_cast<size_t>(n) > priv.size()) return nullptr;
      // Sized in 2-byte units for a count of bytes: 12 bytes get 13 units, which is 26 bytes, so
      // 14 zero bytes follow the data. An odd byte count fits as well.
      privOut_.assign(priv.size() + 1, 0);
      std::copy(priv.begin(), priv.end(), reinterpret_cast<char*>(privOut_.data()));
      return privOut_.data();
    }
    return hasClip ? clip.c_str() : nullptr;
  }
#pragma GCC diagnostic pop

private:
  void Rec(int slot, int a = 0, int b = 0, int c = 0, int d = 0) {
    // The lock guards calls alone; the answer fields are read and written without it, so tests
    // should set them while no other thread uses them.
    std::lock_guard<std::mutex> hold(mtx_);
    calls.push_back({slot, a, b, c, d});
  }
  // Mutable so that the const readers can lock it.
  mutable std::mutex mtx_;
  std::u16string privOut_;  // the last private block handed out
};
