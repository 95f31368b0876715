// The page script that calls every shared block.
#include "EveryBlockPage.h"

#include <string_view>

#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebForm.h"
#include "zfrn/wizards/web/WzrdWebPrint.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace webtest {

namespace {

// Assembles one page script that uses the shared web blocks together, and the data its batch is
// answered with. EveryBlockPage appends to a single string in document order: class head and data
// requests, styles, script, body, dialogs, and the end of webPage. Line puts fixed HTML into the
// form the blocks write. The data set and field names in the script have to match those in
// EveryBlockData.
std::u16string Line(std::u16string_view payload) {
  std::u16string out;
  WzrdWebLine(out, payload);
  return out;
}

}  // namespace

std::u16string EveryBlockPage(const BlockTexts& t, EXml* opts) {
  std::u16string s;
  s += u"\tInstallDriver(\"ZDB8\");\r\tclass Main {\r\t\tvar sys,frn,zdb,xmlDoc;\r";
  s += u"\t\tfun Main(){ sys=new SYS; frn=new FRNT; zdb=new ZDB; zdb.connect(); }\r";
  s += u"\t\tfun webPage(eForm,eHeader){\r";
  s += u"\t\t\tvar e,pag,_z_srv=\"\";\r";
  // Three data sets are named here but only dKind gets a statement in these lines; the peer's
  // answer carries rows for all three.
  s += u"\t\t\tzdb.rst(\"dKind\"); zdb.rst(\"datkind\"); zdb.rst(\"z_data\");\r";
  s += u"\t\t\tzdb.stmt(\"select z_code,z_dscr from orgKind\",\"data:dKind\");\r";
  s += u"\t\t\tzdb.exec();\r";
  s += Line(u"<!DOCTYPE html>") + Line(u"<html lang='en-US'>") + Line(u"<head>") + Line(u"  <title>t</title>");
  s += Line(u"  <style>");
  WzrdWebCss(s);
  WzrdWebPrintCss(s);
  s += Line(u"  </style>") + Line(u"</head>") + Line(u"<body onresize='Resize()'>") + Line(u"  <script>");
  s += Line(u"    var Doc=function(){};");
  WzrdWebMsgScr(s);
  WzrdWebPrintScr(s, 1);
  WzrdWebPrintObj(s);
  WzrdWebFrameVars(s);
  WzrdWebFrameScr(s);
  s += Line(u"  </script>");
  s += Line(u"  <div id='bar' class='Caption GrayS'>");
  WzrdWebToolBar(s, t.title.c_str(), 1, 1, 1, 1, 1, 1, 1);
  s += Line(u"  </div>");
  s += Line(u"  <div class='Table'>");
  s += Line(u"  <div id='rowInp'>");
  WzrdWebRowInp(u"code", 0, t.label.c_str(), nullptr, nullptr, 0, 1, 1, u"acrCustomer", s, 2, 0, 0, u"10", 1);
  s += Line(u"  </div>");
  s += Line(u"  <div id='rowDflt'>");
  WzrdWebRowInp(u"qty", 1, u"Qty", t.dflt.c_str(), nullptr, 0, 0, 0, nullptr, s, 2, 0, 0, u"5", 0);
  s += Line(u"  </div>");
  // The names starting with _z_date go in the argument where the qty row passes its default of 10,
  // so these rows try the named defaults.
  WzrdWebRowInp(u"day", 2, u"Day", u"_z_date", nullptr, 0, 0, 0, nullptr, s, 2, 0, 0, u"20", 0);
  WzrdWebRowInp(u"first", 2, u"First", u"_z_dateyear", nullptr, 0, 0, 0, nullptr, s, 2, 0, 0, u"", 0);
  WzrdWebRowInp(u"last", 2, u"Last", u"_z_datemonth", nullptr, 1, 0, 0, nullptr, s, 2, 0, 0, u"", 0);
  // The id rec matches the field set in the z_data row of EveryBlockData.
  WzrdWebRowInp(u"rec", 0, u"Record", nullptr, nullptr, 0, 0, 0, nullptr, s, 2, 1, 0, u"", 0);
  // The two selects get their options in different ways: pay from the static list in opts, kind
  // from orgKind with its code and description columns and no list.
  WzrdWebRowCmb(u"pay", 0, u"Pay", nullptr, nullptr, 0, 0, 0, nullptr, s, 2, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                opts, 0, 0, 0);
  WzrdWebRowCmb(u"kind", 0, u"Kind", nullptr, nullptr, 0, 0, 1, u"orgKind", s, 2, 0, 0, 0, 0, u"z_code", u"z_dscr",
                u"z_code", nullptr, 0, 0, 1);
  WzrdWebRowTxtArea(u"notes", u"3", 0, s, 0, 0, 0, u"");
  {
    // ln holds s while the field blocks append to it directly. The braces end its life before
    // WzrdWebSelCode, so anything its destructor writes comes ahead of that block.
    WzrdWebLn ln(s);
    ln << u"    <div class='Row'><div class='Cell'>";
    WzrdWebInp(u"fromField", 0, u"", s, nullptr, 0, 0, 1, u"dKind", u"z_dscr", nullptr, 0, 0, 80, nullptr);
    WzrdWebInpChg(u"chg", 1, u"4", s, 0, 0, 0, nullptr, u"Stndr");
    WzrdWebTxtArea(u"area", u"2", u"20", s, 0, 1);
    ln << u"</div></div>";
  }
  WzrdWebSelCode(u"kindCode", 0, 0, s, 0, u"dKind", 0, u"z_dscr", 0, u"");
  s += Line(u"  </div>");
  WzrdWebSearchDlg(s);
  // The last two arguments ask for a cancel and an update button: InvAux has update only, PrvDoc
  // cancel only, the others both.
  WzrdWebAuxDlg(u"InvAux", s, 0, 1);
  WzrdWebAuxDlg(u"AuxStock", s, 1, 1);
  WzrdWebAuxDlg(u"PrvDoc", s, 1, 0);
  WzrdWebAuxDlg(u"PrvItems", s, 1, 1);
  WzrdWebAuxDlg(u"Advance", s, 1, 1);
  WzrdWebDlgDiv(s);
  WzrdWebFrameDiv(s);
  WzrdWebPrintDiv(s);
  s += Line(u"</body>");
  s += u"\t\t\tpag=catXml(e,\"\\#013\\#010\");\r\t\t\tpag=delScpScn(pag);\r\t\t\treturn pag;\r\t\t}\r";
  // webPage is closed just above, so the print function becomes its sibling in Main and the brace
  // after it closes the class. Called earlier, it would land inside webPage.
  WzrdWebPrintSrv(s);
  s += u"\t}\r";
  return s;
}


PeerTree EveryBlockData(const BlockTexts& t) {
  PeerTree tree;
  // The code select reads dKind, the row's select its own data set "dat" + its id.
  for (const zchar* ds : {u"dKind", u"datkind"}) {
    // Both data sets get the same two rows, by default A1 Main branch and B2 Second.
    PeerTree& kind = tree.Add(ds);
    kind.Add(u"r0").Set(u"z_code", t.srvCode).Set(u"z_dscr", t.srvName);
    kind.Add(u"r1").Set(u"z_code", u"B2").Set(u"z_dscr", u"Second");
  }
  tree.Add(u"z_data").Add(u"r0").Set(u"rec", t.srvName);
  return tree;
}

}  // namespace webtest
