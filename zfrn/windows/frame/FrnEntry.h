// The framework's entry: the exports Param and Principal, and the loaders that run later.
#pragma once

#include "ZDefs.h"
#include "api/Entry.h"
#include "zfrn/windows/frame/FrnCtx.h"

class MnjScr;

// Zfrn.so "Param": keeps the start flag; 1.
ZEXPORT int Param(int startFlag);
// Zfrn.so "Principal": builds the host context, loads Zxml and Zdb8 (fatally), builds the
// main frame, runs the message loop and tears everything down in order; 1.
ZEXPORT int Principal(HostQryFn hostQuery, MnjWin* win, ApiTbl* api, CncTbl* cnc);
// Seams for the main frame and for tests that run the real entry: the frame maker of step
// 6, and a listener of every start and shut-down step.
ZEXPORT void SetFrameMaker(FrameMakerFn maker);
ZEXPORT void SetFrnTrace(FrnTraceFn trace);

// Loads Zxml once and fills the XmlTbl block; an exception from the library is swallowed.
void LoadXmlLib();
// The script manager, made on the first call (Zscr is loaded then, fatally). The bridge is
// made by the caller before its first call. Null only when the platform did not end the
// process on a failed load (a test's platform table).
MnjScr* GetMnjScr();
// "Frame no encontrado", plain OK, no owner.
void ShowNoFrame();
// Frees the control-library list: each loaded module, each entry, the list.
void FreeCtlLibs();
