// RestoreFrn: puts the framework's process-wide context back as a test found it.
#pragma once

#include "zfrn/windows/frame/CtlLib.h"
#include "zfrn/windows/frame/FrnCtx.h"

// A control-library list that plug-in hosts made meanwhile is deleted with the context it
// belongs to; the modules it loaded stay for the process, as they would in the program.
inline void RestoreFrn(const FrnCtx& saved) {
  if (Frn().ctlLibs != saved.ctlLibs) delete Frn().ctlLibs;
  Frn() = saved;
}
