// Filling the two service tables, slot by slot, in their order.
#pragma once

struct ApiTbl;
struct CncTbl;

namespace zapi {

// Every function slot and the data cells from the process-wide state; reserved slots null.
void FillApiTbl(ApiTbl* api);
void FillCncTbl(CncTbl* cnc);

}  // namespace zapi
