// Fuzz entry: the token-stream reader of XML trees fed hostile bytes by a peer.
//
// Input: byte 0 flags (bit 0: merge into a prepared tree), the rest is what the peer sent
// (then the peer stops). A stream that is read whole must send back as the same tree.
#include <cstddef>
#include <cstdint>

#include "support/XmlTree.h"

namespace {

XmlTbl& Xml() { return LinkedXml(); }
using Elm = XmlPtr;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const int merge = data[0] & 1;
  CncPipe peer(CncPipe::Mode::Split);
  peer.Feed(data + 1, size - 1);

  Elm tree(Xml().NvoElm());
  tree->SetName(u"t");
  tree->SetAttVal(u"a", u"0");
  tree->AddChild(u"x", u"0")->AddChild(u"y", nullptr);
  tree->AddChild(u"x", u"1");
  int got = Xml().RecvTree(tree.get(), peer.Cnc(), merge);
  Check(got == 1 || !CncPipe::Tbl()->IsOpen(peer.Cnc()));  // a refusal marks the connection
  if (!got) return 0;

  CncPipe loop;
  Xml().SendTree(tree.get(), loop.Cnc());
  Elm back(Xml().NvoElm());
  Check(Xml().RecvTree(back.get(), loop.Cnc(), 0) == 1);
  Check(back->IsEqual(tree.get()) == 1);
  Elm copy(Xml().NvoElmCopy(tree.get()));
  Check(copy->IsEqual(tree.get()) == 1);
  return 0;
}
