// ObjTbl: construction, the stores and the table's defaults.
#include "controls/table/ObjTbl.h"

#include <iterator>

#include "controls/common/CtlLib.h"
#include "ctl/ObjBs.h"

namespace {

// The table's own built-in attribute values, used when neither the element nor the style
// sheet gives one.
const CtlAttDefault kTblDefaults[] = {
    {u"brdr", u"2,1"},          {u"clr", u"10,40,100"},   {u"bclr", u"255,255,255"},
    {u"clrBrdr", u"0,0,0"},     {u"clrSub", u"255,255,255"}, {u"clrCur", u"255,255,255"},
    {u"fnt", u"Arial,15"},      {u"WhiteZero", u"1"},
};

}  // namespace

ObjTbl::ObjTbl(ObjBs* host) : CtlBase(host, u"tbl", kTblDefaults, std::size(kTblDefaults)) {
  if (Host) {
    Host->SetAtt(u"id", u"table");
    Host->SetAtt(u"dim", u"40,7");
  }
  Lines = CtlNvoElm();
  Rows = CtlNvoElm();
  CellMetrics = CtlNvoElm();
  ExtraData = CtlNvoElm();
  if (Host) {
    Host->AddScrollBars(2, 0);
    Host->AddChildElm(u"col", nullptr, u"id", u"col1", u"name", u"Col1");
    Host->AddChildElm(u"col", nullptr, u"id", u"col2", u"name", u"Col2");
  }
}

ObjTbl::~ObjTbl() {
  CtlDelElm(Lines);
  CtlDelElm(Rows);
  CtlDelElm(CellMetrics);
  CtlDelElm(ExtraData);
}
