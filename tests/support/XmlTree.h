// Trees made through the XML tree library linked into a test program (zxml_core): its
// factory table, filled once with the in-memory connection table and a platform double
// that lives as long as the program, and an owning pointer that deletes through it.
#pragma once

#include <memory>

#include "support/ApiTblDouble.h"
#include "support/CncPipe.h"
#include "xml/XmlTbl.h"

inline ApiTblDouble& LinkedApi() {
  static ApiTblDouble api;
  return api;
}

inline XmlTbl& LinkedXml() {
  static XmlTbl tbl = [] {
    XmlTbl t{};
    OpenXmlH(&t, CncPipe::Tbl(), LinkedApi().Tbl());
    return t;
  }();
  return tbl;
}

struct XmlDel {
  void operator()(EXml* e) const { LinkedXml().DelElm(e); }
};
using XmlPtr = std::unique_ptr<EXml, XmlDel>;
