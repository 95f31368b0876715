// The factory table XmlTbl and the library's one export, OpenXmlH.
#include "xml/XmlTbl.h"

#include "shared/Escape.h"
#include "shared/zstring2.h"
#include "zxml/EXml2.h"
#include "zxml/NoThrow.h"
#include "zxml/TokenStream.h"

namespace {

// The platform's tables, kept by OpenXmlH for the token stream and the row loader. Written
// once at start-up, before any other slot is used; valid for the life of the process.
struct Kept {
  CncTbl* cnc = nullptr;
  ApiTbl* api = nullptr;
} gKept;

EXml* NvoElm() { return NoThrow<EXml*>(nullptr, [] { return new EXml2; }); }

EXml* NvoElmCopy(EXml* src) {
  return NoThrow<EXml*>(nullptr, [&] { return EXml2::NewCopy(src); });
}

void DelElm(EXml* elm) { delete elm; }

void SendTree(EXml* tree, void* cnc) {
  if (gKept.cnc) SendTreeOn(*gKept.cnc, tree, cnc);
}

int RecvTree(EXml* tree, void* cnc, int merge) {
  return gKept.cnc ? RecvTreeOn(*gKept.cnc, tree, cnc, merge) : 0;
}

int LoadRows(EXml* elm, const zchar* path) {
  if (!gKept.api) {
    if (elm) elm->Clear();
    return 0;
  }
  return LoadRowsWith(*gKept.api, elm, path);
}

AXml** NvoAtt(AXml** out, const zchar* name, const zchar* val) {
  if (!out) return nullptr;
  *out = NoThrow<AXml*>(nullptr, [&] { return new AXml2(name, val); });
  return out;
}

EXml** NvoElmOut(EXml** out) {
  if (!out) return nullptr;
  *out = NvoElm();
  return out;
}

zstring** NvoZstringOut(zstring** out) {
  if (!out) return nullptr;
  *out = NoThrow<zstring*>(nullptr, [] { return NvoZstring(nullptr, 0); });
  return out;
}

}  // namespace

ZEXPORT void* OpenXmlH(XmlTbl* xml, CncTbl* cnc, ApiTbl* api) {
  gKept.cnc = cnc;
  gKept.api = api;
  if (xml) {
    xml->NvoElm = NvoElm;
    xml->NvoElmCopy = NvoElmCopy;
    xml->DelElm = DelElm;
    xml->SendTree = SendTree;
    xml->RecvTree = RecvTree;
    xml->GetEscLen = GetEscLen;
    xml->EscTxt = EscTxt;
    xml->UnescTxt = UnescTxt;
    xml->LoadRows = LoadRows;
    xml->NvoAtt = NvoAtt;
    xml->NvoElmOut = NvoElmOut;
    xml->NvoZstring = NvoZstringOut;
  }
  return reinterpret_cast<void*>(&NvoZstringOut);
}
