// The web addresses that follow a printed page header, kept as settings of the process.
#pragma once

#include <string>

#include "ZDefs.h"

namespace zapi {

// mark 2 gives the product's address, any other non-zero mark the maker's; 0 gives the
// empty text. Both default to "www.zelvarine.com"; the environment variables
// ZELV_SITE_PRODUCT and ZELV_SITE_MAKER, when set, replace the defaults.
std::u16string SiteAddr(int mark);
// Replaces one address (mark as above); null goes back to the default.
void SetSiteAddr(int mark, const zchar* address);

}  // namespace zapi
