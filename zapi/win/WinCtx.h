// WinCtx: the one process-wide state of the window layer, shared by the window manager,
// its windows and their procedures (what the native system keeps per process or thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "ZDefs.h"
#include "win/WinTypes.h"

struct ApiTbl;
class Zwnd2;

// The window classes and the procedure each one runs.
enum class WndCls {
  Main,     // "WX73!": child, popup and tool windows, plain children
  Bare,     // "WX73D!": borderless popups
  Lite,     // "WX73A!": light children
  Frame,    // "WX73B!": the main frame
  MdiChild, // "WX73C!": MDI children
  Control,  // the native controls (edit, buttons, bars, tree); not registered
};

// The native name of a registered class.
const char* ClsName(WndCls cls);

// The one text caret of the process.
struct CaretState {
  Zwnd2* owner = nullptr;  // not owned; null when no window has a caret
  int x = 0, y = 0, width = 0, height = 0;
  bool shown = false;      // shown by its window
  bool blinkOn = true;     // phase of the blink
  guint blinkSource = 0;
};

struct WinCtx {
  std::atomic<int> wakeDelay{0};  // VntWakeDelay: ms to wait before the next wake-up, 0 none
  const ApiTbl* api = nullptr;    // not owned; gives the start flag when present
  int startFlag = 1;              // the start flag when there is no table
  void* instance = nullptr;       // the launcher's instance handles
  void* prevInstance = nullptr;
  std::set<std::string> classes;  // registered window classes
  int failClass = -1;             // test seam: the class (0-4) whose registration fails
  // Test seam: shows message boxes instead of a dialog when set; gets (owner, text,
  // caption, type) and answers the button id.
  std::function<int(GtkWindow*, const zchar*, const zchar*, int)> msgBoxHook;

  GtkWidget* mdiArea = nullptr;   // the MDI client area (a box inside the frame's client)
  HMENU mdiMenu = nullptr;        // the MDI window menu
  GtkWidget* focus = nullptr;     // the client that has the keyboard focus, or null
  bool quitPosted = false;        // the frame posted the quit message
  int quitCode = 0;
  int loopDepth = 0;              // RunMsgLoop levels running
  int clipReads = 0;              // clipboard reads in progress (they run a nested loop)
  uint8_t keys[256] = {};         // key state by virtual key: 1 down
  unsigned downCodes[64] = {};    // X key codes held down, for the previous-state bit
  bool otherKeyWithAlt = false;   // a key went down while Alt was held
  CaretState caret;
  std::vector<Zwnd2*> windows;    // every live window object, not owned
};

WinCtx& Ctx();

// The start flag the timer rule reads.
int StartFlag();

// Registers the five window classes for the instance; a failure shows "Error Main 00x"
// and ends the process with exit code 0. Registering a class again is harmless.
void RegVntCls(void* instance);

// Opens the display on the X11 backend once; false when there is no display.
bool WinInit();

// The screen's size in pixels (the root window); false without a display.
bool ScreenSize(int* width, int* height);
