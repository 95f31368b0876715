// The data sets of a web document page's request and the switch strings of the all-on
// definition, for the page tests and the benchmarks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/SrvPeer.h"

namespace webtest {

using Kids = std::vector<std::pair<std::u16string, std::u16string>>;

// The data sets a page request gets: two branches (the first with a store), one group with
// one type that has folios for the first branch, currencies, a trader, a bank and an entry
// type. Values can be replaced before the page runs.
struct DocData {
  std::u16string branchDscr = u"Main", branchTax = u"16", branchCode = u"01";
  std::u16string typeCode = u"FAC", typeDscr = u"Invoice", typeTax = u"", typeBig = u"";
  std::u16string storeDscr = u"Store 1";
  int branches = 2;  // rows of dBranch beyond the first are plain branches
  int types = 2;     // rows of the group's types beyond the first are plain types
  bool session = true;  // the portal's ValidSession answers ok
  PeerTree Tree() const;
};

// The switch strings of the all-on definition (both sides come from gender).
Kids AllOn(bool supplier);

}  // namespace webtest
