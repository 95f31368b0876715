// The web report page: the catalogue fields of the parameter list, the page frame and the
// server script (Main, webF, ValidateSession, webPage, Page, Server, RepDat), stored as the
// result's child html. The browser document is WzrdRepWebDoc.cpp, its tables
// WzrdRepWebTbl.cpp.
#include <string>
#include <string_view>

#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepStmt.h"
#include "zfrn/wizards/report/WzrdRepWeb.h"
#include "zfrn/wizards/web/WzrdWebRecPage.h"
#include "zfrn/wizards/web/WzrdWebText.h"
#include "zfrn/xml/SchemaText.h"

namespace {

using Str = std::u16string;

constexpr std::u16string_view kCtlg = u"_z_catalog(";

size_t Count(EXml* e) { return e ? e->GetChildCount(nullptr) : 0; }

// ---- The server script ----------------------------------------------------------------------

// Every entry asks the portal about the request's session first; an invalid one gets the
// portal's login page and nothing else.
void SessionCheck(Str& o) {
  o += u"\t\t\tvar bOkSes=ValidateSession(eForm,eHeader);\r";
  o += u"\t\t\tif(!bOkSes){return getXml(bOkSes,\"html\");}\r";
}

void MainFuns(Str& o, const Str& rep, const zchar* title) {
  o += u"\tInstallDriver(\"ZDB8\");\r";
  o += u"\tclass Main {\r";
  o += u"\t\tvar sys,frn,zdb;\r";
  o += u"\t\tvar br;\r";
  o += u"\t\tfun Main(){\r";
  o += u"\t\t\tsys=new SYS; frn=new FRNT; zdb=new ZDB;\r";
  o += u"\t\t\tzdb.connect();\r";
  o += u"\t\t\tbr=\"\\#013\\#010\";\r";
  o += u"\t\t}\r";
  // The portal frames the report page in its own page sections.
  o += u"\t\tfun webF(eForm,eHeader){\r";
  SessionCheck(o);
  o += u"\t\t\tvar e, xmlParams, res;\r";
  o += u"\t\t\tsetXml(xmlParams,\"title\",\"" + WzrdWebScp(WzrdEscXml(title ? title : u"").c_str()) + u"\");\r";
  o += u"\t\t\tzdb.rst(\"datWebTemplate\");\r";
  o += u"\t\t\tzdb.xsp(\"zw_webUtilH5.zpl\",\"WebTemplate\",\"datWebTemplate\",xmlParams);\r";
  o += u"\t\t\tzdb.exec();\r";
  o += u"\t\t\taddXml(e,zdb.getNoScp(\"datWebTemplate\",\"header\"));\r";
  o += u"\t\t\taddXml(e,zdb.getNoScp(\"datWebTemplate\",\"contentIni\"));\r";
  o += u"\t\t\taddXml(e,\"<iframe id='iframe2' name='iframe_a' src='/" + rep +
       u"W.zpl/webPage' width='100%' height='800px' style='border:none;'></iframe>\");\r";
  o += u"\t\t\taddXml(e,zdb.getNoScp(\"datWebTemplate\",\"contentEnd\"));\r";
  o += u"\t\t\taddXml(e,zdb.getNoScp(\"datWebTemplate\",\"footer\"));\r";
  o += u"\t\t\tres=catXml(e,br);\r";
  o += u"\t\t\treturn res;\r";
  o += u"\t\t}\r";
  // The portal takes no roles: any valid session may read the report.
  o += u"\t\tfun ValidateSession(eForm,eHeader){\r";
  o += u"\t\t\tzdb.rst(\"datValidSession\");\r";
  o += u"\t\t\tzdb.xsp(\"zw_webUtilH5.zpl\",\"ValidSession\",\"datValidSession\",getXml(eForm,\"z_user\"),"
       u"getXml(eForm,\"z_sessionID\"),getXml(eHeader,\"Cookie\"),\"/" +
       rep + u"W.zpl/webF\");\r";
  o += u"\t\t\tzdb.exec();\r";
  o += u"\t\t\tif (!zdb.get(\"datValidSession\",\"ok\")) {\r";
  o += u"\t\t\t\tvar res=0;\r";
  o += u"\t\t\t\tsetXml(res,\"0\");\r";
  o += u"\t\t\t\tsetXml(res,\"html\",zdb.getNoScp(\"datValidSession\",\"html\"));\r";
  o += u"\t\t\t\treturn res;\r";
  o += u"\t\t\t}\r";
  o += u"\t\t\treturn 1;\r";
  o += u"\t\t}\r";
}

// webPage: the session, the request's source for the image paths, the parameters' data
// sets, then the document.
void WebPageFun(Str& o, const Str& rep, const zchar* title, EXml* cols, EXml* prms) {
  o += u"\t\tfun webPage(eForm,eHeader){\r";
  SessionCheck(o);
  o += u"\t\t\tvar e,pag,str=getXml(eForm,\"data\"),e2; str=delScpScn(str); setXmlJson(e2,str);\r";
  // The source name comes from the request: it reaches the image paths entity-escaped.
  o += u"\t\t\tvar _z_srv=\"\"; if (getXml(e2,\"z_source\") &! \"\") _z_srv=\"/z_srv_\" & "
       u"webHtmlEnc(getXml(e2,\"z_source\"));\r";
  WzrdOut stmts;
  if (WzrdRepPrmStmts(stmts, prms)) {
    o += stmts.Txt();
    o += u"\t\t\tif(!zdb.exec()) {\r";
    o += u"\t\t\t\taddXml(e,\"<!DOCTYPE html>\");\r";
    o += u"\t\t\t\taddXml(e,\"<html lang='en-US'>\");\r";
    o += u"\t\t\t\taddXml(e,\"  <head>Server not found</head>\");\r";
    o += u"\t\t\t\taddXml(e,\"</html>\");\r";
    o += u"\t\t\t\tpag=catXml(e,\"\\#013\\#010\");\r";
    o += u"\t\t\t\tpag=delScpScn(pag);\r";
    o += u"\t\t\t\tvar res0; setXml(res0,pag);\r";
    o += u"\t\t\t\treturn res0;\r";
    o += u"\t\t\t}\r";
  }
  WzrdRepWebDoc(o, rep.c_str(), title, cols, prms);
  WzrdWebPageEnd(o, WzrdCompactNote::Without);
}

// The name part of a parameter's value for the desktop page's GetData: its field, else
// "c1" for a list of its own, else none.
Str NamePart(EXml* p) {
  const Str field = p->GetAttVal(u"field");
  if (!field.empty()) return u",\"" + WzrdEscScr(field) + u"\"";
  if (Count(p) && !p->GetAttInt(u"bCtlg")) return u",\"c1\"";
  return u"";
}

void ServerFuns(Str& o, const Str& rep, EXml* prms) {
  o += u"\t\tfun Page(eForm,eHeader){\r";
  o += u"\t\t\tvar res=webPage(eForm,eHeader);\r";
  o += u"\t\t\tvar str=getXmlJson(res,\"\");\r";
  o += u"\t\t\tsetXml(res,str);\r";
  o += u"\t\t\treturn res;\r";
  o += u"\t\t}\r";
  o += u"\t\tfun Server(eForm,eHeader){\r";
  SessionCheck(o);
  o += u"\t\t\tvar e,eR,mode=getXml(eForm,\"mode\"),str=getXml(eForm,\"data\"); str=delScpScn(str); "
       u"setXmlJson(e,str);\r";
  o += u"\t\t\tif (mode&=\"report\") eR=RepDat(e); // the only mode of this page\r";
  o += u"\t\t\tvar res; str=getXmlJson(eR,\"\");\r";
  o += u"\t\t\tsetXml(res,str); return res;\r";
  o += u"\t\t}\r";
  // The posted values go as they came to GetData, which quotes them in its statements.
  o += u"\t\tfun RepDat(eIn){\r";
  o += u"\t\t\tvar ePrm;\r";
  for (size_t i = 0; i < Count(prms); ++i) {
    EXml* p = prms->GetChildAt(i);
    const Str id = p->GetAttVal(u"id");
    if (id.empty()) continue;
    o += u"\t\t\tsetXml(ePrm,\"" + id + u"\"" + NamePart(p) + u",getXml(eIn,\"" + id + u"\"));\r";
  }
  o += u"\t\t\tzdb.rst(\"z_data\"); \r";
  o += u"\t\t\tzdb.xsp(\"" + rep + u".zpl\",\"GetData\",\"z_data\",ePrm);\r";
  o += u"\t\t\tif(!zdb.exec())\r";
  o += u"\t\t\t\treturn \"\";\r";
  o += u"\t\t\tvar res=zdb.getNoScp(\"z_data\");\r";
  o += u"\t\t\treturn res;\r";
  o += u"\t\t}\r";
  o += u"\t}\r";
}

// The names that go unescaped into ids, handler calls, page addresses and statements.
bool NamesHold(const Str& rep, EXml* prms) {
  if (!WzrdIsName(rep, WzrdName::Page)) return false;
  for (size_t i = 0; i < Count(prms); ++i) {
    EXml* p = prms->GetChildAt(i);
    const Str id = p->GetAttVal(u"id");
    if (!id.empty() && !WzrdIsName(id)) return false;
  }
  return true;
}

}  // namespace

void WzrdRepWebCtlg(EXml* prms) {
  for (size_t i = 0; i < Count(prms); ++i) {
    EXml* p = prms->GetChildAt(i);
    const Str stmt = p->GetAttVal(u"stmt");
    if (std::u16string_view(stmt).substr(0, kCtlg.size()) != kCtlg) continue;
    p->SetAttVal(u"llave2", p->GetAttVal(u"link"));
    // Each ',' or ')' or the end closes a piece; the first three are kept, a fourth and on
    // are not read. One argument ends at ')' and its empty rest: no third piece.
    const zchar* names[] = {u"pag", u"tbl", u"llave1"};
    size_t at = kCtlg.size(), piece = 0;
    for (size_t k = at; k <= stmt.size() && piece < 3; ++k) {
      if (k < stmt.size() && stmt[k] != u',' && stmt[k] != u')') continue;
      p->SetAttVal(names[piece++], stmt.substr(at, k - at).c_str());
      at = k + 1;
    }
    p->SetAttInt(u"bSearch", 1);
  }
}

int WzrdRepWeb(WzrdRepCtx&, const zchar* repName, const zchar* title, EXml* cols, EXml* prms, EXml* result) {
  const Str rep = repName ? repName : u"";
  if (!result || !NamesHold(rep, prms)) return 0;
  WzrdRepWebCtlg(prms);
  const zchar* tit = title ? title : u"";
  WzrdOut w(200000);
  w.Raw(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>").Eol();
  w.Open(u"pag").Att(u"xmlns", kPageNamespace).Att(u"tit", tit).End().Eol();
  w.Open(u"grp").Att(u"dim", u"1,-1,10,20").Att(u"unfont", u"0").Att(u"tit", rep).Att(u"style", u"MainGrp").End();
  w.Empty(u"br").Empty(u"sp").Open(u"txt").End().Xml(tit).Close(u"txt").Empty(u"br").Close(u"grp").Eol();
  w.Raw(u"<script>").BeginCData().Eol();
  Str o;
  MainFuns(o, rep, tit);
  WebPageFun(o, rep, tit, cols, prms);
  ServerFuns(o, rep, prms);
  w.Raw(o);
  w.EndCData().Raw(u"</script>").Eol();
  w.Raw(u"</pag>").Eol();
  result->GetChild(u"html", 0, 1, 0)->SetVal(w.Txt().c_str());
  return 1;
}
