// FrnCtx: the framework's process-wide state, one instance per process.
#pragma once

#include <atomic>

#include "ZDefs.h"
#include "db/MnjZdbs.h"
#include "scr/MnjScr.h"
#include "xml/XmlTbl.h"

class CtlLibLst;
class MnjFrnScr;
class MnjWin;
class Vnt2;
class VntZ;
struct ApiTbl;
struct CncTbl;
struct HostCtx;

// The product's and the maker's web addresses: the frame caption, the window title and the
// menu bar show the product's when start/exeT is 1, else the maker's. One site serves both,
// so every place names the same address.
inline constexpr zchar kProductSite[] = u"www.zelvarine.com";
inline constexpr zchar kMakerSite[] = u"www.zelvarine.com";

// Step 6 of the start builds the main frame through this seam: the frame's owner object,
// deleted through its virtual destructor at shut-down. Null, or a maker that gives null,
// means no frame: the run goes straight to shut-down.
using FrameMakerFn = VntZ* (*)(MnjWin* win, HostCtx* host);
// The main frame window with its page window (VntFrm): the entry's frame maker unless
// SetFrameMaker gives another.
VntZ* NvoMainFrm(MnjWin* win, HostCtx* host);
// The tool-tip window of a window: made at the screen place with the text, owned by parent.
// Null, or a maker that gives null, shows no window (the place and text are still kept).
using TipMakerFn = Vnt2* (*)(Vnt2* parent, int x, int y, const zchar* text);
// Each step of the start and of the shut-down, as a short text; null when nobody listens.
using FrnTraceFn = void (*)(const char* step);
// Stands in for the end of the process (tests); it returns, and the caller stops.
using ProcEndFn = void (*)(int code);

// Filled by the framework's entry (Param, Principal) and cleared when Principal returns;
// deep code (windows, exports, editors) reaches the platform through it. The tables and the
// window manager belong to the platform layer; everything marked owned is released at
// shut-down.
struct FrnCtx {
  ApiTbl* api = nullptr;
  CncTbl* cnc = nullptr;
  MnjWin* win = nullptr;
  XmlTbl* xml = nullptr;          // HostCtx::Xml
  HostCtx* host = nullptr;        // owned, with its XmlTbl block
  int startFlag = 0;              // given to Param

  // Libraries loaded by name and their bound entry points.
  void* xmlLib = nullptr;
  void* zdbLib = nullptr;
  void* scrLib = nullptr;
  OpenXmlHFn openXmlH = nullptr;
  NvoMnjZdb8sFn nvoMnjZdb8s = nullptr;
  DelMnjZdb8sFn delMnjZdb8s = nullptr;
  NvoMnjScrFn nvoMnjScr = nullptr;
  DelMnjScrFn delMnjScr = nullptr;

  MnjZdbs* zdbs = nullptr;        // owned: released with DelMnjZdb8s
  MnjScr* scr = nullptr;          // owned: released with DelMnjScr
  MnjFrnScr* bridge = nullptr;    // owned: made by its first user
  CtlLibLst* ctlLibs = nullptr;   // owned: made on first use, freed by the page window
  void* workerMtx = nullptr;      // owned: serialises the background file reads
  void* instanceLock = nullptr;   // the single-instance lock file, open until the process ends
  int lastEngine = 0;             // engine number of the last server connection
  // Set while a page load or a script's server request waits and the user-interface thread
  // runs the loop (Vnt2::WaitLive): the give-up mark, which Escape and the close box set.
  // Until it is cleared the windows serve only what cannot touch a page (menus, the mouse's
  // moves).
  std::atomic<int>* liveCancel = nullptr;
  // With liveCancel: the page stays, so the keys and presses meant for it stay queued for
  // after the wait rather than being dropped (a script's request waits).
  bool liveHold = false;

  FrameMakerFn frameMaker = NvoMainFrm;
  TipMakerFn tipMaker = nullptr;
  FrnTraceFn trace = nullptr;
  ProcEndFn procEnd = nullptr;
};

FrnCtx& Frn();

// Reports one step to the trace listener, if any.
void FrnTrace(const char* step);
// Ends the process with the code (std::exit); returns only into a test's procEnd.
void FrnEndProcess(int code);
