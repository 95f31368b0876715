// The shared frame of the web record pages.
#include "zfrn/wizards/web/WzrdWebRecPage.h"

#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebForm.h"
#include "zfrn/wizards/web/WzrdWebText.h"
#include "zfrn/xml/SchemaText.h"

namespace {

// Writes one page-script statement as it stands, with no escaping, whereas WzrdWebLine wraps its
// text in an addXml call. A negative tabs would turn into a huge size_t, so it has to be 0 or
// more.
void L(std::u16string& o, int tabs, std::u16string_view text) {
  o.append(static_cast<size_t>(tabs), u'\t');
  o += text;
  o += u'\r';
}

}  // namespace

// Leaves the page root, the script element and its CDATA section open. WzrdWebRecClose ends them
// on the same writer, after the caller has collected the script.
void WzrdWebRecXml(WzrdOut& w, std::u16string_view tit, std::u16string_view heading) {
  w.Raw(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>").Eol();
  w.Open(u"pag").Att(u"xmlns", kPageNamespace).Att(u"tit", tit).End().Eol();
  w.Open(u"grp").Att(u"dim", u"1,-1,10,20").Att(u"unfont", u"0").Att(u"tit", heading).Att(u"style", u"MainGrp").End();
  w.Empty(u"br").Empty(u"sp").Open(u"txt").End().Xml(heading).Close(u"txt").Empty(u"br").Close(u"grp").Eol();
  // Inside CDATA the script's many & and < characters need no entities.
  w.Raw(u"<script>").BeginCData().Eol();
}

// ValidateSession returns 1, or a node whose value is 0 with the page to show in its html child.
// The test on the value then sends that html back instead of the page.
void WzrdWebRecSession(std::u16string& o) {
  L(o, 3, u"var bOkSes=ValidateSession(eForm,eHeader);");
  L(o, 3, u"if(!bOkSes){return getXml(bOkSes,\"html\");}");
}

// Opens class Main and leaves it open; WzrdWebRecClose writes its brace. Title and page are placed
// inside script literals unchanged, so they must arrive escaped for that place.
void WzrdWebRecHead(std::u16string& o, std::u16string_view title, std::u16string_view page) {
  // The copies are needed because the + with a literal below works on a string, not on a string
  // view.
  const std::u16string t(title), p(page);
  L(o, 1, u"InstallDriver(\"ZDB8\");");
  L(o, 1, u"class Main {");
  L(o, 2, u"var sys,frn,zdb;");
  L(o, 2, u"var bSession,br;");
  L(o, 2, u"fun Main(){");
  L(o, 3, u"sys=new SYS; frn=new FRNT; zdb=new ZDB;");
  L(o, 3, u"zdb.connect(); // the page's own database");
  L(o, 3, u"bSession=0; // every request asks the portal");
  L(o, 3, u"br=\"\\#013\\#010\"; // line break of the framed page");
  L(o, 2, u"}");
  L(o, 2, u"fun webF(eForm,eHeader){");
  WzrdWebRecSession(o);
  L(o, 3, u"var e, xmlParams, res;");
  L(o, 3, u"setXml(xmlParams,\"title\",\"" + t + u"\"); // the template's page title");
  L(o, 3, u"zdb.rst(\"datWebTemplate\");");
  L(o, 3, u"zdb.xsp(\"zw_webUtilH5.zpl\",\"WebTemplate\",\"datWebTemplate\",xmlParams);");
  L(o, 3, u"zdb.exec();");
  L(o, 3, u"addXml(e,zdb.getNoScp(\"datWebTemplate\",\"header\"));");
  L(o, 3, u"addXml(e,zdb.getNoScp(\"datWebTemplate\",\"contentIni\"));");
  // The frame has to stand between contentIni and contentEnd, as the lines are joined in the order
  // they are added. A page of abc gives the address /abcW.zpl/webPage.
  L(o, 3, u"addXml(e,\"<iframe id='iframe2' name='iframe_a' src='/" + p +
              u"W.zpl/webPage' width='100%' height='800px' style='border:none;'></iframe>\");");
  L(o, 3, u"addXml(e,zdb.getNoScp(\"datWebTemplate\",\"contentEnd\"));");
  L(o, 3, u"addXml(e,zdb.getNoScp(\"datWebTemplate\",\"footer\"));");
  L(o, 3, u"res=catXml(e,br);");
  L(o, 3, u"return res;");
  L(o, 2, u"}");
  L(o, 2, u"fun ValidateSession(eForm,eHeader){");
  L(o, 3, u"if (bSession) return 1;");
  L(o, 3, u"zdb.rst(\"datValidSession\");");
  L(o, 3, u"// the portal's sessions carry no roles: any valid session reads and writes");
  L(o, 3, u"zdb.xsp(\"zw_webUtilH5.zpl\",\"ValidSession\",\"datValidSession\",getXml(eForm,\"z_user\"),"
          u"getXml(eForm,\"z_sessionID\"),getXml(eHeader,\"Cookie\"));");
  L(o, 3, u"zdb.exec();");
  L(o, 3, u"if (!zdb.get(\"datValidSession\",\"ok\")) {");
  L(o, 4, u"var res=0;");
  L(o, 4, u"setXml(res,\"0\");");
  L(o, 4, u"setXml(res,\"html\",zdb.getNoScp(\"datValidSession\",\"html\"));");
  L(o, 4, u"return res;");
  L(o, 3, u"}");
  L(o, 3, u"return 1;");
  L(o, 2, u"}");
}

// Declares e and pag, which the addXml lines, WzrdWebRecExec and WzrdWebPageEnd all use, so it has
// to come before them in webPage.
void WzrdWebRecData(std::u16string& o) {
  L(o, 3, u"var e,pag,str=getXml(eForm,\"data\"),e2; str=delScpScn(str); setXmlJson(e2,str);");
  L(o, 3, u"var _z_srv=getXml(e2,\"z_source\");");
  // A z_source of abc makes the prefix /z_srv_abc, and an image path becomes
  // /z_srv_abc/assets/images/. An empty one stays empty, so the path begins at /assets/images/.
  L(o, 3, u"if (_z_srv&!\"\") _z_srv=\"/z_srv_\"&webHtmlEnc(_z_srv);");
}

// The error page is joined from the same e as the real page. This block therefore belongs before
// the first HTML line; lines added earlier would appear in the error page too.
void WzrdWebRecExec(std::u16string& o) {
  L(o, 3, u"if(!zdb.exec()) {");
  L(o, 3, u"  addXml(e,\"<!DOCTYPE html>\");");
  L(o, 3, u"  addXml(e,\"<html lang='en-US'>\");");
  L(o, 3, u"  addXml(e,\"  <head>Server not found</head>\");");
  L(o, 3, u"  addXml(e,\"</html>\");");
  L(o, 3, u"  var res;");
  L(o, 3, u"  pag=catXml(e,\"\\#013\\#010\");");
  L(o, 3, u"  pag=delScpScn(pag);");
  L(o, 3, u"  setXml(res,pag);");
  L(o, 3, u"  return res;");
  L(o, 3, u"}");
}

// Expects the HTML lines in e and ends the function that the caller opened. The backslash form is
// removed once, after the join, which is why each payload has to carry exactly one layer of it.
void WzrdWebPageEnd(std::u16string& o, WzrdCompactNote note) {
  L(o, 3, u"var res;");
  L(o, 3, u"pag=catXml(e,\"\\#013\\#010\");");
  // Appended without L because the comment mark stands before the tabs, at the start of the line.
  if (note == WzrdCompactNote::With) o += u"//\t\t\tpag=catXml(e,\"_z_compact\");\r";
  L(o, 3, u"pag=delScpScn(pag);");
  L(o, 3, u"setXml(res,pag);");
  L(o, 3, u"return res;");
  L(o, 2, u"}");
}

// The Page written here calls webPage, session check included, and returns its result as JSON
// text.
void WzrdWebRecEnd(std::u16string& o) {
  WzrdWebPageEnd(o, WzrdCompactNote::With);
  L(o, 2, u"fun Page(eForm,eHeader){");
  L(o, 3, u"var res=webPage(eForm,eHeader);");
  L(o, 3, u"var str=getXmlJson(res,\"\");");
  L(o, 3, u"setXml(res,str);");
  L(o, 3, u"return res;");
  L(o, 2, u"}");
}

// Leaves html and body open for the caller. A null title gives an empty title element.
void WzrdWebRecHtmlHead(std::u16string& o, const zchar* title) {
  WzrdWebLine(o, u"<!DOCTYPE html>");
  WzrdWebLine(o, u"<html lang='en-US'>");
  WzrdWebLine(o, u"<head>");
  {
    WzrdWebLn ln(o);
    ln << u"  <title>";
    ln.Html(title) << u"</title>";
  }
  WzrdWebLine(o, u"  <style>");
  WzrdWebCss(o);
  WzrdWebLine(o, u"  </style>");
  WzrdWebLine(o, u"</head>");
  WzrdWebLine(o, u"<body onresize='Resize()'>");
}

// The one closing div ends the caption, so the three panels around it stay open and the caller has
// to close them after the page's content.
void WzrdWebRecCaption(std::u16string& o, const zchar* title) {
  WzrdWebLine(o, u"  <div class='Total Transparent'>");
  WzrdWebLine(o, u"  <div id='totalh' class='TotalH'>");
  WzrdWebLine(o, u"  <div id='totalv' class='TotalV Table Gray Shadow'>");
  WzrdWebLine(o, u"  <div class='Caption GrayS'>");
  WzrdWebToolBar(o, title, 1, 1, 1, 1, 1, 1, 1);
  WzrdWebLine(o, u"  </div>");
}

// The script must already hold the finished functions of the class that WzrdWebRecHead opened,
// since just the brace of the class is added here.
void WzrdWebRecClose(WzrdOut& w, const std::u16string& script) {
  w.Raw(script).Raw(u"\t}\r");
  w.EndCData().Raw(u"</script>").Eol();
  w.Close(u"pag").Eol();
}

// The result is a different numbering from the type code: 3 becomes 2, while 2 becomes 1, so the
// two must not be interchanged.
int WzrdWebInputKind(int type) {
  switch (type) {
    case 1:
    case 2: return 1;
    case 3: return 2;
    default: return 0;
  }
}
