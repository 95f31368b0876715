// The globals of one control library and the bodies of its two exports.
#pragma once

#include <new>
#include <type_traits>

#include "ZDefs.h"
#include "ctl/BotonVrt.h"

class EXml;
class MnjWin;
class ObjBs;
struct HostCtx;

// Every NvoObjDLL call stores the window manager and the context (all calls of one
// process pass the same ones). Each control library has its own copy of these.
void CtlSetGlobals(MnjWin* win, HostCtx* ctx);
MnjWin* CtlWin();
HostCtx* CtlCtx();

// Elements made and freed through the context's XML factory table; null without one.
EXml* CtlNvoElm();
// A deep copy of src (an empty element for null); null without a table.
EXml* CtlNvoElmCopy(EXml* src);
void CtlDelElm(EXml* elm);

// The body of NvoObjDLL for the library's control class T (constructed from its host and
// any further arguments the library gives): stores the globals and returns the new
// control, null when it cannot be made.
template <class T, class... Args>
BotonVrt* CtlNvoObj(ObjBs* host, MnjWin* win, HostCtx* ctx, Args... args) {
  CtlSetGlobals(win, ctx);
  try {
    return new T(host, args...);
  } catch (...) {
    return nullptr;
  }
}

// The body of DelObjDLL: null does nothing; otherwise the control is destroyed as the
// class T it was made as (a final class, or one whose destructor is virtual).
template <class T>
void CtlDelObj(BotonVrt* ctl) {
  static_assert(std::is_final_v<T> || std::has_virtual_destructor_v<T>,
                "a control is destroyed as its own class");
  delete static_cast<T*>(ctl);
}
