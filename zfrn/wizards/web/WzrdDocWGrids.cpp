// The client grid objects of the web document page.
#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdDocWPage.h"

void WzrdDocWGrids(WzrdDocWCtx&) {}
