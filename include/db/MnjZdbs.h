// MnjZdbs: the session manager that the framework gets from Zdb8.so at start.
#pragma once

#include "ZDefs.h"

class Zdbs;
struct HostCtx;

// ORDER MnjZdbs: the slots below are a cross-library vtable; never reorder them.
class ZIFACE MnjZdbs {
public:
  virtual ~MnjZdbs() {}                         // 0
  virtual Zdbs* NvoZdbs(int engine) = 0;        // 1 a new session; null when it cannot be made
  virtual void DelZdbs(Zdbs* session) = 0;      // 2 virtual delete; null ignored
};
inline constexpr int kMnjZdbsSlots = 3;

// Zdb8.so "NvoMnjZdb8s" / "DelMnjZdb8s".
using NvoMnjZdb8sFn = MnjZdbs* (*)(HostCtx* host, int unused);
using DelMnjZdb8sFn = void (*)(MnjZdbs* manager);
