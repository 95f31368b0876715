// The server functions of the web document page's script.
#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdDocWPage.h"

void WzrdDocWServer(WzrdDocWCtx&) {}
