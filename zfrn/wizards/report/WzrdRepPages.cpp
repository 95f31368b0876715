// The report's page writers that are not built yet: each writes nothing and succeeds, so
// the products they stand for come out empty.
#include "zfrn/wizards/report/WzrdRep.h"

int WzrdRepScreen(WzrdRepCtx&, const WzrdRepRun&, std::u16string&) { return 1; }

int WzrdRepWeb(WzrdRepCtx&, const zchar*, const zchar*, EXml*, EXml*, EXml*) { return 1; }
