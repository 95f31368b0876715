// The report's writers that are not built yet: each writes nothing (and succeeds), so the
// products or functions they stand for are missing.
#include "zfrn/wizards/report/WzrdRep.h"

int WzrdRepWeb(WzrdRepCtx&, const zchar*, const zchar*, EXml*, EXml*, EXml*) { return 1; }

void WzrdRepRunFuns(WzrdRepCtx&, const WzrdRepRun&, WzrdOut&) {}

void WzrdRepDataFuns(WzrdRepCtx&, const WzrdRepRun&, WzrdOut&) {}
