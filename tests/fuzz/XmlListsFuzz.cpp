// Fuzz entry: the attribute-list, token and parameter scanners fed hostile page texts.
//
// Input: the bytes as UTF-16LE code units (an odd last byte is dropped). The text is read
// as a colon list, an equals list, tokens, a parameter list and a path reference.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/XmlTree.h"

namespace {

XmlTbl& Xml() { return LinkedXml(); }
using Elm = XmlPtr;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  const char16_t* t = text.c_str();  // stops at the first zero unit, as a caller's text does

  Elm e(Xml().NvoElm());
  e->ParseColonLst(t);
  e->ParseEqLst(t);
  e->ParseTokens(t);
  Elm ctx(Xml().NvoElmCopy(e.get()));
  e->AddChild(u"p", t);
  e->AddChild(u"q", (u"p:_get(" + std::u16string(t) + u")").c_str());
  for (size_t i = 0; i < ctx->GetChildCount(nullptr) && i < 8; ++i) {
    e->GetParam(ctx->GetChildAt(i)->GetVal(), ctx.get());
    e->GetParamAt(i, ctx.get());
  }
  e->GetParam(u"p", ctx.get());
  e->SetParam(u"p", t);
  e->EscTree();
  e->UnescTree();
  return 0;
}
