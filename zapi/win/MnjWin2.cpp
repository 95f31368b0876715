/*
 * Implements the window-manager object through which a program creates windows, drawing contexts,
 * bitmaps, images and menus and runs its message loop. Much of it is a thin layer: window requests
 * become a WndStyle for Zwnd2, and printing, file search, sound and ports go to zapi functions.
 * The constructor fills the shared context from Ctx() and hands the bitmap code its screen and
 * clipboard functions. Printer records, open ports, the command line and the last clipboard text
 * live in the object, so pointers into them depend on its lifetime. The C functions at the end
 * create it, register the window classes and delete it, in that order.
 */
#include "zapi/win/MnjWin2.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

#include <gdk/gdk.h>
#include <unistd.h>

#include "draw/Zimg2.h"
#include "files/Files.h"
#include "files/Search.h"
#include "shared/ztext.h"
#include "tables/CodePage.h"
#include "tables/Platform.h"
#include "tables/Process.h"
#include "tables/Slots.h"
#include "tables/Threads.h"
#include "zapi/draw/BmpApi.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/draw/Zimg2Lib.h"
#include "zapi/draw/color2.h"
#include "zapi/win/Clipboard.h"
#include "zapi/win/Menu2.h"
#include "zapi/win/MsgBox.h"
#include "zapi/win/WinCtx.h"
#include "zapi/win/Zwnd2.h"

namespace {

// The cast is unchecked, so a Zwnd given to this class must really be a Zwnd2. Null stays null.
Zwnd2* Impl(Zwnd* w) { return static_cast<Zwnd2*>(w); }

// What the bitmaps need of the windows: the screen, window rectangles, grabs, the clipboard.
bool WindowRect(HWND wnd, int whole, int* x, int* y, int* w, int* h) {
  auto* hnd = reinterpret_cast<GtkWidget*>(wnd);
  if (!hnd || !GTK_IS_WIDGET(hnd)) return false;
  // A widget without a "zowner" entry has no Zwnd2 behind it, so the call reports false and leaves
  // the outputs untouched.
  auto* z = static_cast<Zwnd2*>(g_object_get_data(G_OBJECT(hnd), "zowner"));
  return z && z->ScreenRect(whole != 0, x, y, w, h);
}

cairo_surface_t* GrabScreen(int x, int y, int w, int h) {
  if (!WinInit() || w <= 0 || h <= 0) return nullptr;
  // Waits until the display server has handled the requests sent so far, so that earlier drawing
  // is in the picture.
  gdk_display_sync(gdk_display_get_default());
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* pb = gdk_pixbuf_get_from_window(root, x, y, w, h);
  if (!pb) return nullptr;
  // The pixels are copied into an RGB24 surface, which has no alpha channel. The caller owns the
  // returned surface.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  gdk_cairo_set_source_pixbuf(cr, pb, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  g_object_unref(pb);
  return s;
}

bool PutClipboard(HWND, cairo_surface_t* image) {
  if (!WinInit() || !image) return false;
  int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  GdkPixbuf* pb = gdk_pixbuf_get_from_surface(image, 0, 0, w, h);
  if (!pb) return false;
  gtk_clipboard_set_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), pb);
  // The clipboard holds its own reference to the picture, so this one can be dropped.
  g_object_unref(pb);
  return true;
}

WndStyle TopStyle(int kind, WndCls cls) {
  WndStyle s;
  s.cls = cls;
  s.kind = kind;
  s.show = false;  // the window manager's windows are shown by their owners
  return s;
}

}  // namespace

// The context gets its instance values here, and WinMgrRegister later reads the instance from it.
// The bitmap hooks are process-wide settings, not part of this object.
MnjWin2::MnjWin2(void* instance, void* previous) {
  WinInit();
  WinCtx& c = Ctx();
  c.instance = instance;
  c.prevInstance = previous;
  BmpPlatform p;
  p.screenSize = ScreenSize;
  p.windowRect = WindowRect;
  p.grabScreen = GrabScreen;
  p.putClipboard = PutClipboard;
  SetBmpPlatform(p);
}

// Ports that are still open are closed here, so a caller need not end each one with a null
// WritePort. The image library is unloaded last.
MnjWin2::~MnjWin2() {
  DelPrnLst();
  for (void*& port : ports_) {
    if (port) zapi::FileClose(port);
    port = nullptr;
  }
  Zimg2Unload();
}

// ============================================================================================
// Windows
// ============================================================================================

Zwnd* MnjWin2::NvoVntChild(const zchar* title, int x, int y, int width, int height, VntZ* sink,
                           Zwnd* parent) {
  WndStyle s = TopStyle(1, WndCls::Main);
  // This flag is the only difference from NvoVntPopup; both use kind 1 and the same window class.
  s.child = true;
  return Zwnd2::Create(s, title, x, y, width, height, sink, Impl(parent));
}

Zwnd* MnjWin2::NvoVntPopup(const zchar* title, int x, int y, int width, int height, VntZ* sink,
                           Zwnd* parent) {
  WndStyle s = TopStyle(1, WndCls::Main);
  return Zwnd2::Create(s, title, x, y, width, height, sink, Impl(parent));
}

Zwnd* MnjWin2::NvoVntTool(const zchar* title, int x, int y, int width, int height, VntZ* sink,
                          Zwnd* parent) {
  WndStyle s = TopStyle(1, WndCls::Main);
  s.toolWindow = true;
  s.resizable = false;
  return Zwnd2::Create(s, title, x, y, width, height, sink, Impl(parent));
}

Zwnd* MnjWin2::NvoVntFrm(int topmost, const zchar* title, int x, int y, int width, int height,
                         Menu* menu, VntZ* sink, Zwnd* parent) {
  // Frames and bare windows have kind 0, the other windows made here kind 1. CloseVnt treats the
  // two differently.
  WndStyle s = TopStyle(0, WndCls::Frame);
  s.topmost = topmost != 0;
  return Zwnd2::Create(s, title, x, y, width, height, sink, Impl(parent), menu);
}

Zwnd* MnjWin2::NvoVntBare(const zchar* title, int x, int y, int width, int height, VntZ* sink,
                          Zwnd* parent) {
  WndStyle s = TopStyle(0, WndCls::Bare);
  s.popupType = true;
  s.decorated = false;
  s.noClose = true;
  return Zwnd2::Create(s, title, x, y, width, height, sink, Impl(parent));
}

void MnjWin2::DelVnt(Zwnd* wnd) { delete wnd; }

// Ends the native window but keeps the object, which still needs DelVnt. A null window, or one
// whose widget is already gone, is left alone, so a second call does no harm.
void MnjWin2::CloseVnt(Zwnd* wnd) {
  Zwnd2* z = Impl(wnd);
  if (!z || !z->Widget()) return;
  // The procedure no longer reaches the object, so the owner is not called back.
  if (z->Kind() != 0) z->Detach();
  // Comes before DestroyNative so that the wake is stopped while the native window still exists.
  if (z->Kind() != 2) z->StopWake();
  z->DestroyNative();
}

namespace {

// The running program's path; the word that started it when the system does not say.
std::string RunningProgram(const std::string& word0) {
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length. On failure
  // n is -1 and the starting word is used.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : word0;
}

}  // namespace

// The kernel lists the arguments with a zero byte after each. For a program at /opt/prog started
// with the arguments "a b" and an empty one, the line is /opt/prog "a b" "". The quotes keep empty
// arguments and those with spaces recognisable. The pointer is good until the next call or the end
// of this object.
const zchar* MnjWin2::GetCmdLine() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::u16string line;
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    // Covers a last argument without a closing zero byte.
    if (end == std::string::npos) end = raw.size();
    // Word 0 names the running program itself, whatever name or folder started it.
    std::u16string arg = FromUtf8(start == 0 ? RunningProgram(raw.substr(0, end))
                                             : raw.substr(start, end - start));
    if (!line.empty()) line += u' ';
    bool quote = arg.empty() || arg.find(u' ') != std::u16string::npos;
    line += quote ? u"\"" + arg + u"\"" : arg;
    start = end + 1;
  }
  cmdLine_ = line;
  return cmdLine_.c_str();
}

// Only 1 asks for the height; other values give the width.
int MnjWin2::GetScreenDim(int which) {
  int w = 0, h = 0;
  ScreenSize(&w, &h);
  return which == 1 ? h : w;
}

// ============================================================================================
// Contexts, colours, bitmaps and images
// ============================================================================================

DevCon* MnjWin2::NvoDevCon(HWND owner) {
  return DeCon2::NvoDisplay(GetScreenDim(0), GetScreenDim(1), owner);
}

DevCon* MnjWin2::NvoPrnDevCon(Zwnd* wnd, const zchar* printer, int showSetup, int landscape,
                              int paperCode, int paperWidth, int paperLength, int ignored,
                              int monochrome, int collate, int copies, int lastPage, int* ok) {
  return zapi::PrnNvoDevCon(wnd, printer, showSetup, landscape, paperCode, paperWidth,
                            paperLength, ignored, monochrome, collate, copies, lastPage, ok);
}

// Only the owner, paper size and copies are passed on; the unnamed parameters have no effect.
DevCon* MnjWin2::NvoPrnDlgDevCon(HWND owner, const zchar*, int, int, int paperWidth,
                                 int paperLength, int, int, int, int copies, int* ok) {
  return zapi::PrnNvoDlgDevCon(owner, paperWidth, paperLength, copies, ok);
}

void MnjWin2::DelDevCon(DevCon* dc) { delete dc; }

color* MnjWin2::NvoClrTxt(const zchar* text) { return text ? new color2(text) : nullptr; }

color* MnjWin2::NvoClrRgb(int red, int green, int blue) { return new color2(red, green, blue); }

// Copies through GetRgb, so only the three colour values carry over. The result is a new object
// for DelClr, and null gives null.
color* MnjWin2::NvoClrCopy(color* clr) {
  if (!clr) return nullptr;
  int r, g, b;
  clr->GetRgb(&r, &g, &b);
  return new color2(r, g, b);
}

void MnjWin2::DelClr(color* clr) { delete clr; }

// Only a dot exactly four characters from the end counts as an extension. "logo" becomes
// "logo.bmp", "a.bmp" stays as it is, and "photo.jpeg" becomes "photo.jpeg.bmp". An empty name
// stays empty, which NvoBmp takes as failure.
std::u16string MnjWin2::BmpFileName(const zchar* path) {
  std::u16string name = path ? path : u"";
  if (name.size() > 99) name.resize(99);  // the name's buffer holds 100 characters
  if (name.empty()) return name;
  if (name.size() < 4 || name[name.size() - 4] != u'.') name += u".bmp";
  return name;
}

// The caller owns the result and frees it with DelBmp. A file that does not load gives null, and
// the unfinished object is deleted here.
bmp* MnjWin2::NvoBmp(const zchar* path) {
  std::u16string name = BmpFileName(path);
  if (name.empty()) return nullptr;
  auto* b = new BmpApi;
  if (!b->LoadFile(name.c_str())) {
    delete b;
    return nullptr;
  }
  return b;
}

void MnjWin2::DelBmp(bmp* bitmap) { delete static_cast<BmpApi*>(bitmap); }

void MnjWin2::GetBmpDim(bmp* bitmap, int* width, int* height) {
  auto* b = static_cast<BmpApi*>(bitmap);
  if (width) *width = b ? b->Width() : 0;
  if (height) *height = b ? b->Height() : 0;
}

// The function is looked up by name in the image library on each call, and a missing one gives
// null. The same pattern serves the other image methods, so they work without the library but
// produce nothing.
HIMG MnjWin2::NvoImg(const zchar* path) {
  auto fn = reinterpret_cast<Zimg2NvoImgFn>(Zimg2Proc("NvoImg"));
  if (!fn || !path) return nullptr;
  std::string ansi = ToAnsi(path);
  return fn(ansi.c_str());
}

HIMG MnjWin2::NvoImgFromBuf(const void* bytes, unsigned length, const zchar* name) {
  auto fn = reinterpret_cast<Zimg2NvoImgFromBufFn>(Zimg2Proc("NvoImgFromBuf"));
  if (!fn || !bytes) return nullptr;
  std::string ansi = ToAnsi(name ? name : u"");
  return fn(bytes, length, ansi.c_str());
}

int MnjWin2::DelImg(HIMG img) {
  if (auto fn = reinterpret_cast<Zimg2DelImgFn>(Zimg2Proc("DelImg")); fn && img) fn(img);
  return 1;
}

// The result is 1 even when nothing was measured, and width and height then keep the caller's
// values. Set them before the call to tell the cases apart.
int MnjWin2::GetImgDim(HIMG img, int* width, int* height) {
  if (auto fn = reinterpret_cast<Zimg2DimImgFn>(Zimg2Proc("DimImg")); fn && img) fn(img, width, height);
  return 1;
}

// Null text or a count of 0 or less returns 0 without touching out, so the buffer is then not
// terminated either.
int MnjWin2::WideToAnsi(const zchar* text, char* out, int count) {
  if (!text || count <= 0) return 0;
  return zapi::CpToMb(text, out, static_cast<size_t>(count), count, kCpAnsi);
}

int MnjWin2::AnsiToWide(const char* bytes, zchar* out, int count) {
  if (!bytes || count <= 0) return 0;
  return zapi::CpToWide(bytes, out, static_cast<size_t>(count), count, kCpAnsi);
}

// ============================================================================================
// Menus
// ============================================================================================

void MnjWin2::ExecMdiCmd(int cmd) { Zwnd2::MdiCommand(cmd); }

Menu* MnjWin2::NvoMenu(int, int popup) { return new Menu2(popup != 0); }

void MnjWin2::DelMenu(Menu* menu) { delete menu; }

int MnjWin2::AddMenuItemKey(Menu* menu, const zchar* label, int key, const zchar* accelText) {
  return menu ? menu->AddItemKey(label, key, accelText) : 0;
}

int MnjWin2::DelMenuItem(Menu* menu, int pos) { return menu ? menu->DelItem(pos) : 0; }

int MnjWin2::DrawMenu(HWND wnd, Menu* menu) { return menu ? menu->DrawBar(wnd) : 0; }

// The cast relies on each menu coming from NvoMenu, which makes only Menu2 objects.
HMENU MnjWin2::GetMenuHnd(Menu* menu) { return menu ? static_cast<Menu2*>(menu)->Hnd() : nullptr; }

void MnjWin2::SetMdiMenu(HMENU menu) { Ctx().mdiMenu = menu; }

// ============================================================================================
// Instance, loop and small services
// ============================================================================================

int MnjWin2::SetInstance(void*, void* instance, void* prevInstance) {
  Ctx().instance = instance;
  Ctx().prevInstance = prevInstance;
  // Window classes are registered only when there is no previous instance. The instance is stored
  // first in either case.
  if (!prevInstance) RegVntCls(instance);
  return 1;
}

void MnjWin2::WaitMs(int ms) { zapi::ThrSleep(ms); }

int MnjWin2::ShowMsg(const zchar* text, const zchar* caption) {
  return ShowMsgBox(nullptr, text, caption, kMbOk);
}

int MnjWin2::RunMsgLoop() {
  WinCtx& c = Ctx();
  if (!WinInit()) return 0;
  // A frame destroyed before the loop runs has already posted its quit.
  if (!c.quitPosted) {
    ++c.loopDepth;
    gtk_main();
    --c.loopDepth;
  }
  // Clears the request so that a later call can run the loop again.
  c.quitPosted = false;
  return c.quitCode;
}

// Blocks the caller but keeps handling window events until done() returns nonzero. Handlers can
// therefore run during the wait, and done() is tested before the first event too. A null done
// gives 0.
int MnjWin2::WaitLoop(int (*done)(void*), void* arg) {
  if (!done) return 0;
  // Without a GTK display there are no events to handle, so it only sleeps between the tests.
  if (!WinInit()) {
    while (!done(arg)) zapi::ThrSleep(20);
    return 1;
  }
  // The tick wakes the loop when nothing else does, so that done() is looked at again.
  const guint tick = g_timeout_add(20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done(arg)) g_main_context_iteration(nullptr, TRUE);
  // The tick's callback always asks to continue, so the timer would go on firing after the wait if
  // it were not removed.
  g_source_remove(tick);
  return 1;
}

namespace {

// A negative count would turn into a huge size_t and lift the limit on the name buffer; 0 leaves
// no room instead.
size_t Room(int chars) { return chars > 0 ? static_cast<size_t>(chars) : 0; }

void Info(int* isFolder, int* size, int folder, size_t bytes) {
  if (isFolder) *isFolder = folder;
  // A file of 5 GiB, 5368709120 bytes, is reported as 1073741824, and one of 3 GiB comes out
  // negative.
  if (size) *size = static_cast<int>(static_cast<uint32_t>(bytes));  // the low 32 bits
}

}  // namespace

// The returned handle is the search argument for FindNextInfo or FindNext and is ended with
// FindEnd. The locals start at 0, so the outputs have defined values even when nothing is found.
void* MnjWin2::FindFirstInfo(const zchar* pattern, zchar* nameOut, int nameChars, int* isFolder,
                             int* size) {
  int folder = 0;
  size_t bytes = 0;
  void* h = zapi::FindFirstInfo(pattern, nameOut, Room(nameChars), &folder, &bytes);
  Info(isFolder, size, folder, bytes);
  return h;
}

void* MnjWin2::FindFirst(const zchar* pattern, zchar* nameOut, int nameChars) {
  return zapi::FindFirst(pattern, nameOut, Room(nameChars));
}

int MnjWin2::FindNextInfo(void* search, zchar* nameOut, int nameChars, int* isFolder, int* size) {
  int folder = 0;
  size_t bytes = 0;
  int r = zapi::FindNextInfo(search, nameOut, Room(nameChars), &folder, &bytes);
  Info(isFolder, size, folder, bytes);
  return r;
}

int MnjWin2::FindNext(void* search, zchar* nameOut, int nameChars) {
  return zapi::FindNext(search, nameOut, Room(nameChars));
}

void MnjWin2::FindEnd(void* search) { zapi::FindEnd(search); }

// Writes ten characters and a zero, so out needs room for 11. For 9, 5 and 30 the result is
// "[09:05:30]"; each pass fills two digits and the separator after them, starting at index 1, 4
// and 7.
void MnjWin2::FormatTime(zchar* out, int hour, int minute, int second) {
  const int parts[3] = {hour, minute, second};
  out[0] = u'[';
  for (int i = 0; i < 3; ++i) {
    out[1 + i * 3] = static_cast<zchar>(u'0' + parts[i] / 10 % 10);
    out[2 + i * 3] = static_cast<zchar>(u'0' + parts[i] % 10);
    out[3 + i * 3] = i < 2 ? u':' : u']';
  }
  out[10] = 0;
}

zchar* MnjWin2::GetTimeTxt(zchar* out) {
  if (!out) return out;
  std::time_t now = std::time(nullptr);
  // Local time, not UTC. localtime_r fills this local struct, so no static buffer is shared with
  // other threads.
  std::tm t{};
  localtime_r(&now, &t);
  FormatTime(out, t.tm_hour, t.tm_min, t.tm_sec);
  return out;
}

int MnjWin2::PlayBeep(int) {
  if (!WinInit()) return 0;
  gdk_display_beep(gdk_display_get_default());
  return 1;
}

int MnjWin2::PlaySnd(const zchar* file, int async) { return zapi::SndPlay(file, async); }

int MnjWin2::RunProg(const zchar* program, const zchar* args, const zchar* folder, int wait) {
  // The outcome of the start is not passed on; the method returns 1 either way.
  zapi::ProcRun(program, args, folder, wait, 1);
  return 1;
}

int MnjWin2::ShowPrnSetup(Zwnd* wnd, const zchar* printer, int* landscape, int* paper, int* width,
                          int* length, int* quality, int* monochrome, int* collate, int* copies) {
  return zapi::PrnShowSetup(wnd, printer, landscape, paper, width, length, quality, monochrome,
                            collate, copies);
}

// Asks for the size first, then fills a buffer of that size. The old list is dropped at the start
// and the members are set only after success, so a failure leaves an empty list and returns 0.
int MnjWin2::LoadPrnLst() {
  DelPrnLst();
  unsigned bytes = 0, count = 0;
  zapi::PrnEnumSize(&bytes, &count);
  if (bytes == 0 || count == 0) return 0;
  auto records = std::make_unique<unsigned char[]>(bytes);
  if (!zapi::PrnEnum(records.get(), static_cast<int>(bytes), static_cast<int>(count))) return 0;
  prnBytes_ = bytes;
  prnCount_ = count;
  prnRecords_ = std::move(records);
  return static_cast<int>(count);
}

const zchar* MnjWin2::GetPrnName(unsigned index) {
  // The index is unsigned, so this one test also catches negative values, and with no list loaded
  // it turns every index away.
  if (index >= prnCount_) return nullptr;
  return zapi::PrnGetName(static_cast<int>(index), static_cast<int>(prnCount_), prnRecords_.get());
}

void MnjWin2::DelPrnLst() {
  prnRecords_.reset();
  prnBytes_ = 0;
  prnCount_ = 0;
}

// The port is opened by the first write and stays open for the next ones. Null data closes it and
// returns 1, even if it was not open. Valid indexes are 0 to 6.
int MnjWin2::WritePort(const zchar* data, int index, int count) {
  if (index < 0 || index > 6) return 0;
  void*& port = ports_[index];
  if (!data) {
    if (port) zapi::FileClose(port);
    port = nullptr;
    return 1;
  }
  if (!port) port = zapi::PortOpen(index);
  // A failed open leaves the slot null, so the next write tries again.
  if (!port) return 0;
  return zapi::PortWrite(port, data, count);
}

int MnjWin2::SetClipTxt(const void* data, int length, int format) {
  return ClipWrite(data, length, format);
}

const zchar* MnjWin2::GetClipTxt(int privateFormat) {
  // The object owns the text, so the returned pointer holds only until the next call replaces it.
  clipTxt_ = ClipRead(privateFormat != 0);
  return clipTxt_.get();
}

// ============================================================================================
// The service table's window slots and the entry's window-manager steps
// ============================================================================================

namespace zapi {

extern "C" {

int MsgShow(void* owner, const zchar* text, const zchar* caption, int kind) {
  return ShowMsgKind(owner, text, caption, kind);
}

int ClipSetTxt(const zchar* text) { return ClipWrite(text, -1, 0); }

// Gives the buffer away, unlike GetClipTxt: the caller becomes its owner.
zchar* ClipGetTxt() { return ClipRead(false).release(); }

MnjWin* WinMgrNvo(void* instance, void* previous) {
  // The shared context gets its api pointer before the object is constructed.
  Ctx().api = State().api;
  return new MnjWin2(instance, previous);
}

// Reads the instance that the MnjWin2 constructor stored, so WinMgrNvo must have run before. The
// parameter itself is not used.
void WinMgrRegister(MnjWin*) { RegVntCls(Ctx().instance); }

void WinMgrDel(MnjWin* windowManager) { delete windowManager; }

}  // extern "C"

}  // namespace zapi
