// Fuzz entry: the texts the database clients take apart: name:value argument items, the
// older generation's positional lists, session locations, server addresses and local names.
//
// Input: the bytes as UTF-16LE code units (an odd last byte is dropped).
#include <cstddef>
#include <cstdint>
#include <string>

#include "ListSplit.h"
#include "SesLoc.h"
#include "common/DbArgs.h"
#include "common/DbEnv.h"
#include "common/DbPaths.h"
#include "common/ObjDbBase.h"
#include "support/XmlTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HostCtx host = [] {
    HostCtx h;
    h.Api = LinkedApi().Tbl();
    h.Xml = &LinkedXml();
    return h;
  }();
  zdb::Env().host = &host;
  if (size > 65536) return 0;
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const char16_t* t = text.c_str();

  XmlPtr call(LinkedXml().NvoElm()), out(LinkedXml().NvoElm());
  call->AddChild(u"a", t);
  call->AddChild(u"b", t);
  zdb::ParseArgItems(call.get(), out.get());
  SplitList(t, out.get());
  const SesLoc loc = ParseSesLoc(t);
  SesLocalName(loc, u".zpl");
  std::u16string host2, port;
  zdb::SplitSrvAddr(text, &host2, &port);
  zdb::PortOf(port);
  zdb::IsConfinedName(t);
  std::u16string path;
  zdb::LocalPath(t, zdb::kCopyPathRoom, true, &path);
  zdb::SplitCommas(t);
  return 0;
}
