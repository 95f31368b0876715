// Opening the report viewer of a window's page.
#include "api/ApiTbl.h"
#include "win/Zwnd.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/report/VntRep.h"

// A viewer already open goes first (its placement kept), so that the window never holds
// two, nor one showing a report that was built again.
int Vnt2::OpenRep() {
  if (auto* open = dynamic_cast<VntRep*>(rep_)) open->Leave();
  DelRepVnt();
  GrpR* rep = GetRepGrp(3);
  if (!rep) return 1;
  int x = 0, y = 0, w = 0, h = 0;
  if (zwnd_) zwnd_->GetDim(&x, &y, &w, &h);
  rep_ = new VntRep(x, y, rep, this);
  return 1;
}
