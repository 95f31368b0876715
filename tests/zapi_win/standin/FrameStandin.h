// What the stand-in framework of the end-to-end test saw and did.
#pragma once

#include "win/WinTypes.h"

struct FrameReport {
  int paints = 0;          // OnPaint calls with a drawing context
  int nullContexts = 0;    // OnPaint calls without one
  int users = 0;           // wake-ups taken
  int commandId = -1;      // the menu command that arrived
  int destroyed = 0;       // OnDestroy of the frame
  int loopResult = -1;     // what RunMsgLoop returned
  int clientWidth = 0, clientHeight = 0;
};

// Called once the frame has painted, on the user-interface thread, with the frame's
// client area and its menu bar; the test looks at the screen and picks the menu item.
using FramePaintedFn = void (*)(HWND client, HMENU bar);

using FrameStandinSetupFn = void (*)(FramePaintedFn painted);
using FrameStandinReportFn = const FrameReport* (*)();
