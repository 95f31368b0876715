// The report's page writer that is not built yet: it writes nothing and succeeds, so the
// product it stands for comes out empty.
#include "zfrn/wizards/report/WzrdRep.h"

int WzrdRepWeb(WzrdRepCtx&, const zchar*, const zchar*, EXml*, EXml*, EXml*) { return 1; }
