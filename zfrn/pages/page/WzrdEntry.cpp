// The wizard entries before the wizards exist: nothing is written.
#include "zfrn/pages/page/WzrdEntry.h"

// One table for the whole program, built on the first call. It is returned by reference, so an
// entry assigned through it serves later callers. The initialisers are positional and must follow
// the member order.
WzrdFns& Wzrds() {
  static WzrdFns fns = {
      [](Vnt2*, EXml*, EXml*, EXml*) { return 0; },
      [](const zchar*, EXml*, EXml*) {},
      [](EXml*, EXml*, Zdbs*, const zchar*) { return 0; },
      [](EXml*, EXml*) {},
      [](EXml*, EXml*, Zdbs*, const zchar*) {},
      [](EXml*, EXml*) {},
      [](EXml*, EXml*, Zdbs*, const zchar*) { return 0; },
      [](EXml*, EXml*, Zdbs*, const zchar*) { return 0; },
      [](EXml*, const zchar*) -> void* { return nullptr; },
      [](void*, EXml*) {},
      [](void*) {},
      [](EXml*, EXml*, Zdbs*, const zchar*) {},
  };
  return fns;
}
