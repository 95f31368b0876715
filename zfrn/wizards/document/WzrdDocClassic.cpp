// The classic-layout document page: one grey group of header rows, the detail grid, two
// panels of totals and the buttons.
#include "zfrn/wizards/document/WzrdDocCtx.h"
#include "zfrn/wizards/document/WzrdDocGen.h"

void WzrdDocClassicGrp(WzrdDocCtx* c) {
  WzrdOut& o = c->outTxt;
  o.Tabs(1).Open(u"grp").Att(u"dim", u"1,-1,10,20").Att(u"clr", u"0,0,0").Att(u"bclr", u"213,210,210");
  o.Att(u"brdr", u"2,1").Att(u"OnPgUp", u"PgUp").Att(u"OnPgDn", u"PgDn").Att(u"OnCtrPgUp", u"CtrPgUp");
  o.End().Eol();
}
