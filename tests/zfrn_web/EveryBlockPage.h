// A page script that calls every shared block of generated web pages inside one webPage
// function, in the places the pages give them; its data sets come from the server (dKind,
// datkind, z_data). Shared by the page-run tests and the benchmark.
#pragma once

#include <string>

#include "ZDefs.h"
#include "support/SrvPeer.h"

class EXml;

namespace webtest {

// The texts a definition and the server hand to the blocks.
struct BlockTexts {
  std::u16string label = u"Code", option = u"Cash", optValue = u"1", dflt = u"10", title = u"Orders";
  std::u16string srvCode = u"A1", srvName = u"Main branch";
};


// The page script; opts holds the static options of the select "pay".
std::u16string EveryBlockPage(const BlockTexts& t, EXml* opts);
// The server's answer to the page's batch.
PeerTree EveryBlockData(const BlockTexts& t);

}  // namespace webtest
