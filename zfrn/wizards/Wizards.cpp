// The wizard slots and the runner of the frame command "wizard".
#include "zfrn/wizards/Wizards.h"

#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/page/WzrdEntry.h"
#include "zfrn/windows/editor/FileCmds.h"
#include "zfrn/wizards/catalogue/WzrdViewW.h"
#include "zfrn/wizards/catalogue/WzrdViewCtx.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/table/WzrdTableW.h"
#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdIndexW.h"

// The cast gives null for a null pag as well as for an object of another type, so both run
// nothing; the fixed 1 does not tell the caller whether a wizard ran.
int RunPagWzrd(Base* pag, EXml* result, EXml* args) {
  if (auto* p = dynamic_cast<PagZ*>(pag)) p->RunWzrd(result, args);
  return 1;
}

void InstallWizards() {
  // Held by reference, so the assignments below land in the shared table that Wzrds() hands out.
  WzrdFns& w = Wzrds();
  w.Doc = WzrdDoc;
  // The lambda captures nothing, so it converts to a plain function pointer.
  w.DocW = [](const zchar* docType, EXml* out, EXml* def) { WzrdDocW(docType, out, def); };
  SetFileCmdWzrd(RunPagWzrd);
  w.Table = [](EXml* result, EXml* args) { WzrdTable(result, args); };
  w.TableW = [](EXml* result, EXml* args, Zdbs* cnc, const zchar* path) { WzrdTableW(result, args, cnc, path); };
  w.DefTable = [](EXml* result, EXml* page) { WzrdDefTable(result, page); };
  w.Rep = WzrdRep;
  w.IndexW = WzrdIndexW;
  w.RstRepCols = WzrdRstRepCols;
  w.ViewW = [](EXml* result, EXml* args, Zdbs* cnc, const zchar* path) { WzrdViewW(result, args, cnc, path); };
  w.ViewLoad = WzrdViewNew;
  w.View = WzrdViewRun;
  w.ViewDel = WzrdViewDel;
}
