// Start-up and shut-down of the framework, and the loaders of its libraries.
#include "zfrn/windows/frame/FrnEntry.h"
#include "zfrn/windows/frame/FrnSelfTests.h"

#include <cstdio>
#include <cstdlib>

#include "HostCtx.h"
#include "api/ApiTbl.h"
#include "scr/MnjFrnScr.h"
#include "win/MnjWin.h"
#include "win/VntZ.h"
#include "zfrn/elements/Base.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/dialogs/VntToolTip.h"
#include "zfrn/windows/frame/CtlLib.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// The document model's first error of a document with an owner: on the owner's window
// message bar, with a beep.
void ShowXmlErr(XmlSch* owner, const zchar* text) {
  if (Base* b = dynamic_cast<Base*>(owner); b && b->Wnd) b->Wnd->SetMsgBar(1, text);
  if (MnjWin* win = Frn().win) win->PlayBeep(1);
}

// Compile checks need the engine, which needs the bridge: before the page code has made the
// bridge no script can be checked.
MnjScr* ScrForChecks() { return Frn().bridge ? GetMnjScr() : nullptr; }

template <typename Fn>
Fn Bind(ApiTbl* api, void* module, const char* name) {
  return reinterpret_cast<Fn>(api->LibGetProc(module, name));
}

// The start, steps 1 to 7; returns when the frame's platform window is gone.
void Start(HostQryFn hostQuery, MnjWin* win, ApiTbl* api, CncTbl* cnc) {
  FrnCtx& f = Frn();
  // 1. The record and its XmlTbl block, zero-filled.
  f.host = new HostCtx{};
  f.xml = new XmlTbl{};
  f.host->Api = api;
  f.host->Cnc = cnc;
  f.host->Xml = f.xml;
  f.api = api;
  f.cnc = cnc;
  FrnTrace("HostCtx");
  // 2. Both answers are ignored.
  if (hostQuery) {
    hostQuery(1);
    hostQuery(0);
  }
  FrnTrace("HostQuery 1 0");
  // 3.
  f.win = win;
  if (!f.tipMaker) f.tipMaker = NvoVntToolTip;
  SetXmlErrShow(ShowXmlErr);
  SetGetMnjScr(ScrForChecks);
  // 4.
  LoadXmlLib();
  // 5.
  if (!f.nvoMnjZdb8s) {
    f.zdbLib = api->LibLoad(u"Zdb8", 1);
    FrnTrace("LibLoad Zdb8");
    f.nvoMnjZdb8s = Bind<NvoMnjZdb8sFn>(api, f.zdbLib, "NvoMnjZdb8s");
    f.delMnjZdb8s = Bind<DelMnjZdb8sFn>(api, f.zdbLib, "DelMnjZdb8s");
  }
  if (f.nvoMnjZdb8s) f.zdbs = f.nvoMnjZdb8s(f.host, f.startFlag);
  FrnTrace("NvoMnjZdb8s");
}

// Shut-down steps 1 to 8, frame first.
void ShutDown(VntZ* frame) {
  FrnCtx& f = Frn();
  ApiTbl* api = f.api;
  delete frame;
  FrnTrace("1 frame deleted");
  SetGetMnjScr(nullptr);
  SetXmlErrShow(nullptr);
  // A page load given up leaves its worker to end at the session's own bound; the frame has
  // gone and saved what it keeps, so the process ends here rather than free the session
  // manager and the libraries under it.
  if (PagZ::LiveFetches() > 0 && !f.procEnd) {
    FrnTrace("ended under a waiting page load");
    std::fflush(nullptr);
    std::_Exit(static_cast<int>(f.host ? f.host->ExitCode : 0));
  }
  if (f.delMnjZdb8s) f.delMnjZdb8s(f.zdbs);
  f.zdbs = nullptr;
  FrnTrace("2 DelMnjZdb8s");
  if (f.bridge) {
    delete f.bridge;
    f.bridge = nullptr;
    FrnTrace("3 bridge deleted");
  } else {
    FrnTrace("3 no bridge");
  }
  if (f.scr && f.delMnjScr) {
    f.delMnjScr(f.scr);
    FrnTrace("4 DelMnjScr");
  } else {
    FrnTrace("4 no script manager");
  }
  f.scr = nullptr;
  struct Lib {
    void** module;
    const char* trace;
  };
  for (const Lib& l : {Lib{&f.xmlLib, "5 LibFree Zxml"}, Lib{&f.zdbLib, "5 LibFree Zdb8"},
                       Lib{&f.scrLib, "5 LibFree Zscr"}}) {
    if (!*l.module) continue;
    api->LibFree(*l.module);
    *l.module = nullptr;
    FrnTrace(l.trace);
  }
  f.openXmlH = nullptr;
  f.nvoMnjZdb8s = nullptr;
  f.delMnjZdb8s = nullptr;
  f.nvoMnjScr = nullptr;
  f.delMnjScr = nullptr;
  if (f.workerMtx) api->MtxDel(f.workerMtx);
  f.workerMtx = nullptr;
  FrnTrace("6 MtxDel");
  // The source editor's search settings and the HTML tag table are constant tables of the
  // library: nothing is left to free.
  FrnTrace("7 shared tables");
  // The page window frees the control libraries; a run without one leaves them here.
  FreeCtlLibs();
  delete f.xml;
  delete f.host;
  f.xml = nullptr;
  f.host = nullptr;
  FrnTrace("8 HostCtx freed");
}

}  // namespace

ZEXPORT int Param(int startFlag) {
  Frn().startFlag = startFlag;
  return 1;
}

ZEXPORT int Principal(HostQryFn hostQuery, MnjWin* win, ApiTbl* api, CncTbl* cnc) {
  if (!api) return 1;
  VntZ* frame = nullptr;
  try {
    Start(hostQuery, win, api, cnc);
    InstallSelfTests();
    InstallWizards();
    // 6. The main frame's constructor builds the page window, which reads the configuration,
    // logs in and shows the start frame.
    FrameMakerFn maker = Frn().frameMaker;
    frame = maker ? maker(win, Frn().host) : nullptr;
    FrnTrace(frame ? "frame built" : "no frame");
    // 7. Until the frame's platform window is destroyed.
    if (frame && win) {
      win->RunMsgLoop();
      FrnTrace("RunMsgLoop returned");
    }
  } catch (...) {
    // Nothing throws across the export; what was built is torn down below.
  }
  try {
    ShutDown(frame);
  } catch (...) {
  }
  FrnCtx& f = Frn();
  f.api = nullptr;
  f.cnc = nullptr;
  f.win = nullptr;
  return 1;
}

ZEXPORT void SetFrameMaker(FrameMakerFn maker) { Frn().frameMaker = maker; }

ZEXPORT void SetFrnTrace(FrnTraceFn trace) { Frn().trace = trace; }

void LoadXmlLib() {
  FrnCtx& f = Frn();
  ApiTbl* api = f.api;
  if (!api) return;
  try {
    if (!f.xmlLib) {
      f.xmlLib = api->LibLoad(u"Zxml", 1);
      FrnTrace("LibLoad Zxml");
      f.openXmlH = Bind<OpenXmlHFn>(api, f.xmlLib, "OpenXmlH");
    }
    if (f.openXmlH && f.host) f.openXmlH(f.host->Xml, f.host->Cnc, f.host->Api);
    FrnTrace("OpenXmlH");
  } catch (...) {
    // A library that throws does not stop the start.
  }
}

MnjScr* GetMnjScr() {
  FrnCtx& f = Frn();
  ApiTbl* api = f.api;
  if (!api) return nullptr;
  if (!f.nvoMnjScr) {
    f.scrLib = api->LibLoad(u"Zscr", 1);
    FrnTrace("LibLoad Zscr");
    f.nvoMnjScr = Bind<NvoMnjScrFn>(api, f.scrLib, "NvoMnjScr");
    f.delMnjScr = Bind<DelMnjScrFn>(api, f.scrLib, "DelMnjScr");
  }
  if (!f.scr && f.nvoMnjScr) f.scr = f.nvoMnjScr(f.bridge, f.host);
  return f.scr;
}

void ShowNoFrame() {
  ApiTbl* api = Frn().api;
  if (api && api->MsgShow) api->MsgShow(nullptr, u"Frame no encontrado", u"Frame no encontrado", 0);
}

void FreeCtlLibs() {
  FrnCtx& f = Frn();
  if (!f.ctlLibs) return;
  f.ctlLibs->FreeAll(f.api);
  delete f.ctlLibs;
  f.ctlLibs = nullptr;
}
