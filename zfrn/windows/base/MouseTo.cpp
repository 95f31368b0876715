/*
 * Switches on the event's kind and calls the one matching handler on the element. The result says
 * only that a handler was called, not what it did with the event.
 */
#include "zfrn/windows/base/MouseTo.h"

#include "zfrn/elements/Base.h"
#include "zfrn/windows/base/VnEvnt.h"

int MouseTo(Base* elm, VnEvntM* e, int kind) {
  if (!elm || !e) return 0;
  switch (kind) {
    case kMouseLDown: elm->HandleMouseLDown(e); return 1;
    case kMouseLUp: elm->HandleMouseLUp(e); return 1;
    case kMouseDblClk: elm->HandleMouseDblClk(e); return 1;
    case kMouseRDown: elm->HandleMouseRDown(e); return 1;
    case kMouseRUp: elm->HandleMouseRUp(e); return 1;
    case kMouseMove: elm->HandleMouseMove(e); return 1;
    case kMouseWheel: elm->HandleMouseWheel(e); return 1;
    default: return 0;
  }
}
