// The web document page: entry, switches, the JavaScript template writer, the page file
// frame and the head of webPage.
#include "zfrn/wizards/web/WzrdDocW.h"

#include <new>
#include <stdexcept>

#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/web/WzrdDocWPage.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebForm.h"
#include "zfrn/wizards/web/WzrdWebPrint.h"
#include "zfrn/wizards/web/WzrdWebRecPage.h"
#include "zfrn/wizards/web/WzrdWebText.h"
#include "zfrn/xml/SchemaText.h"

namespace {

// ---- Switches -----------------------------------------------------------------------------

struct SwitchName {
  const char16_t* name;
  // The switches come in as an argument so that the table can be constant; a lambda with a capture
  // would not convert to this pointer.
  bool (*get)(const WzrdDocWSw&);
};

// The condition names of the templates.
constexpr SwitchName kSwitches[] = {
    {u"sup", [](const WzrdDocWSw& s) { return s.supplier; }},
    {u"cust", [](const WzrdDocWSw& s) { return !s.supplier; }},
    {u"credit", [](const WzrdDocWSw& s) { return s.credit; }},
    {u"cur", [](const WzrdDocWSw& s) { return s.currency; }},
    {u"ref", [](const WzrdDocWSw& s) { return s.reference; }},
    {u"cmt", [](const WzrdDocWSw& s) { return s.comments; }},
    {u"prv", [](const WzrdDocWSw& s) { return s.prevDoc; }},
    {u"disc", [](const WzrdDocWSw& s) { return s.discounts >= 1; }},
    {u"disc2", [](const WzrdDocWSw& s) { return s.discounts >= 2; }},
    {u"disc3", [](const WzrdDocWSw& s) { return s.discounts >= 3; }},
    {u"tax", [](const WzrdDocWSw& s) { return s.tax; }},
    {u"tax2", [](const WzrdDocWSw& s) { return s.tax2; }},
    {u"terms", [](const WzrdDocWSw& s) { return s.terms; }},
    {u"frt", [](const WzrdDocWSw& s) { return s.freight; }},
    {u"bank", [](const WzrdDocWSw& s) { return s.bank; }},
    {u"int", [](const WzrdDocWSw& s) { return s.interest; }},
    {u"code", [](const WzrdDocWSw& s) { return s.acrCode; }},
    {u"trader", [](const WzrdDocWSw& s) { return s.trader; }},
    {u"tin", [](const WzrdDocWSw& s) { return s.tin; }},
    {u"addr", [](const WzrdDocWSw& s) { return s.address; }},
    {u"due", [](const WzrdDocWSw& s) { return s.dueDate; }},
    {u"crd", [](const WzrdDocWSw& s) { return s.creditLimit; }},
    {u"adv", [](const WzrdDocWSw& s) { return s.advance; }},
    {u"inv", [](const WzrdDocWSw& s) { return s.inventory; }},
    {u"port", [](const WzrdDocWSw& s) { return s.portfolio; }},
    {u"acc", [](const WzrdDocWSw& s) { return s.accounts; }},
    {u"detail", [](const WzrdDocWSw& s) { return s.Detail(); }},
};

// ---- The page file ------------------------------------------------------------------------

// The page-script function that tells a plain source name: letters, digits, "_", "-", ".".
void PlainNameFun(std::u16string& o) {
  // Emits the test that webPage applies to z_source before using it in _z_srv. An empty name gives
  // 0, and so does the first character outside the set: "a/b" fails at "/", while "web-1" passes.
  o += u"\t\tfun PlainName(v){\r";
  o += u"\t\t\tvar n=strlen(v), i=0, c=\"\";\r";
  o += u"\t\t\tif (n==0) return 0;\r";
  o += u"\t\t\twhile (i<n) {\r";
  o += u"\t\t\t\tc=mid(v,i,1);\r";
  o += u"\t\t\t\tif ((c&!\"_\")&&(c&!\"-\")&&(c&!\".\")&&((strcmp(c,\"0\")<0)||(strcmp(c,\"9\")>0))&&"
       u"((strcmp(c,\"a\")<0)||(strcmp(c,\"z\")>0))&&((strcmp(c,\"A\")<0)||(strcmp(c,\"Z\")>0))) return 0;\r";
  o += u"\t\t\t\ti++;\r";
  o += u"\t\t\t}\r";
  o += u"\t\t\treturn 1;\r";
  o += u"\t\t}\r";
}

// The head of webPage: its locals, the request's data and image path, the data sets and
// the requests of the page, then the HTML head.
void WebPageHead(WzrdDocWCtx& c) {
  std::u16string& o = c.out;
  o += u"\t\tfun webPage(eForm,eHeader){\r";
  // _z_srv is settled at the top because the SRV marks splice it into later lines: a plain
  // z_source "s1" gives "/z_srv_s1", a name that fails PlainName gives an empty string.
  o += u"\t\t\tvar e,pag,opMode=\"new\",rootGrp=\"" + WzrdWebScp(c.grand.c_str()) + u"\",docType=\"" +
       WzrdWebScp(c.code.c_str()) +
       u"\",bStored=0,str=getXml(eForm,\"data\"),e2,_z_srv=\"\"; str=delScpScn(str); setXmlJson(e2,str); "
       u"_z_srv=getXml(e2,\"z_source\"); if (PlainName(_z_srv)) _z_srv=\"/z_srv_\"&_z_srv; else _z_srv=\"\";\r";
  // A request without a valid portal session gets the portal's login page.
  o += u"\t\t\tif (!Session(e2,eHeader,\"webPage\")) { var res; setXml(res,zdb.getNoScp(\"datValidSession\",\"html\")); "
       u"return res; }\r";
  // The resets share one script line, which the dParentGrp piece ends with its \r, so another
  // optional reset belongs before that piece.
  o += u"\t\t\tzdb.rst(\"dBranch\"); zdb.rst(\"dDct\");";
  if (c.sw.currency) o += u" zdb.rst(\"dCur\");";
  if (c.sw.trader) o += u" zdb.rst(\"dTrader\");";
  o += u" zdb.rst(\"dParentGrp\");\r";
  // orgBranch is requested before docType because docType's branch argument takes z_code from row
  // r0 of dBranch. The // notes run up to the \r, so no script may be added behind them on the
  // same line.
  o += u"\t\t\tzdb.sp(\"orgBranch\",\"dBranch\"); // Branch/Store\r";
  o += u"\t\t\tzdb.sp(\"docType\",\"branch:_z_get(dBranch,r0,z_code)\",\"group:\"&rootGrp,\"field:\",\"stored:\"&bStored,"
       u"\"data:dDct\",\"datBranch:dBranch\"); // Document type\r";
  // The optional data sets hang on the same switches as the selects that name them in the body:
  // dCur on currency, dTrader on trader, dBank on bank, dJType on accounts. Changing one side
  // alone would leave a select without its data.
  if (c.sw.currency) o += u"\t\t\tzdb.sp(\"orgCurrencyRate\",sys.date(),\"dCur\"); // Currency/Rate\r";
  if (c.sw.trader)
    o += std::u16string(u"\t\t\tzdb.stmt(\"select z_name,z_code from ") + (c.sw.supplier ? u"acpBuyer" : u"acrSeller") +
         u" order by z_code\",\"dTrader\"); // Trader\r";
  if (c.sw.bank) o += u"\t\t\tzdb.stmt(\"select z_dscr,z_code from accBank\",\"dBank\"); // bank\r";
  if (c.sw.accounts)
    o += u"\t\t\tzdb.sp(\"accType\",\"branch:_z_get(dBranch,r0,z_code)\",\"date:'\"&sys.date()&\"'\",\"data:dJType\"); "
         u"// Journal Entry Type\r";
  o += u"\t\t\tzdb.exec();\r";
  WzrdWebLine(o, u"<!DOCTYPE html>");
  WzrdWebLine(o, u"<html lang='en-US'>");
  WzrdWebLine(o, u"<head>");
  {
    WzrdWebLn ln(o);
    ln << u"  <title>";
    ln.Html(c.group.c_str()) << u"</title>";
  }
  WzrdWebLine(o, u"  <style>");
  WzrdWebCss(o);
  WzrdWebPrintCss(o);
  WzrdWebLine(o, u"  </style>");
  WzrdWebLine(o, u"</head>");
  WzrdWebLine(o, u"<body onresize='Resize()'>");
  // The script element stays open here, because the client JavaScript written next goes inside it.
  WzrdWebLine(o, u"  <script>");
}

// The page frame grows in w while the script text grows in c.out, which the block writers share.
// At the end the script is put into the frame and the finished page replaces it, so c.out holds
// the page only once this returns.
void WritePage(WzrdDocWCtx& c) {
  WzrdOut w(100000);
  w.Raw(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>").Eol();
  w.Open(u"pag").Att(u"xmlns", kPageNamespace).Att(u"tit", c.group).End().Eol();
  w.Open(u"grp").Att(u"dim", u"1,-1,10,20").Att(u"unfont", u"0").Att(u"tit", c.group).Att(u"style", u"MainGrp").End();
  w.Empty(u"br").Empty(u"sp").Open(u"txt").End().Xml(c.group).Close(u"txt").Empty(u"br").Close(u"grp").Eol();
  // The script is full of &, < and quotes, which the CDATA section lets stand unescaped in the
  // page file.
  w.Raw(u"<script>").BeginCData().Eol();
  c.out.clear();
  std::u16string& o = c.out;
  o += u"\tInstallDriver(\"ZDB8\");\r";
  o += u"\tclass Main {\r";
  o += u"\t\tvar sys,frn,zdb,xmlDoc;\r";
  o += u"\t\tfun Main(){\r";
  o += u"\t\t\tsys=new SYS; frn=new FRNT; zdb=new ZDB;\r";
  o += u"\t\t\tzdb.connect();\r";
  o += u"\t\t}\r";
  // The call order is the order of the text. WebPageHead opens webPage, so the pieces up to
  // WzrdWebPageEnd land in that function, and what follows becomes further members of Main until
  // the closing brace.
  WebPageHead(c);
  WzrdDocWDoc(c);
  WzrdDocWGrids(c);
  WzrdDocWAfterObjects(c);
  WzrdDocWBody(c);
  WzrdWebPageEnd(o, WzrdCompactNote::With);
  WzrdDocWServer(c);
  // The JTR and GROUPTR marks leave calls to JsLit in the script, and webPage calls PlainName, so
  // both functions have to stand in Main.
  WzrdWebJsLitFun(o, 2);
  PlainNameFun(o);
  o += u"\t}\r";
  w.Raw(o);
  w.EndCData().Raw(u"</script>").Eol();
  w.Close(u"pag").Eol();
  c.out = std::move(w.Str());
}

}  // namespace

// ---- Switches -----------------------------------------------------------------------------

WzrdDocWSw WzrdDocWSwitches(EXml* def) {
  WzrdDocWSw s;
  if (!def) return s;
  s.supplier = std::u16string_view(GetChildTxt(def, u"gender")) == u"P";
  s.credit = std::u16string_view(GetChildTxt(def, u"nature")) == u"C";
  // A digit is picked by its position, and a non-zero one turns a bool switch on. A z_pg that
  // starts with 100002 gives currency true and discounts 2, so disc and disc2 hold and disc3 does
  // not.
  auto pg = [def](unsigned n) { return WzrdWebFlag(def, u"z_pg", n); };
  auto code = [def](unsigned n) { return WzrdWebFlag(def, u"z_pgcode", n); };
  s.currency = pg(0);
  s.reference = pg(1);
  s.comments = pg(3);
  s.prevDoc = pg(4);
  s.discounts = pg(5);
  s.tax = pg(6);
  s.tax2 = pg(7);
  s.terms = pg(8);
  s.freight = pg(9);
  s.bank = pg(10);
  s.interest = pg(13);
  s.acrCode = code(0);
  s.trader = code(1);
  s.tin = code(2);
  s.address = code(3);
  s.dueDate = code(4);
  // Interest rules out the credit limit, so s.interest has to be read before this line.
  s.creditLimit = code(5) && !s.interest;
  s.advance = code(6);
  s.inventory = WzrdWebFlag(def, u"z_pginv", 0);
  s.portfolio = WzrdWebFlag(def, u"z_pgprt", 0);
  s.accounts = WzrdWebFlag(def, u"z_pgacc", 0);
  return s;
}

// ---- The template writer ------------------------------------------------------------------

bool WzrdDocWCtx::Is(std::u16string_view name) const {
  for (const SwitchName& s : kSwitches)
    if (name == s.name) return s.get(sw);
  // Throwing instead of returning false makes a misspelled name stop the whole page in WzrdDocW
  // rather than silently drop its lines.
  throw std::logic_error("unknown template condition");
}

namespace {

// cond -> alt ("|" alt)* ; alt -> ["!"] name ("&" ["!"] name)*
bool Holds(const WzrdDocWCtx& c, std::u16string_view cond) {
  // Example: "sup&!tax|disc2" for a customer document with two discounts. The first alternative
  // fails at sup, the second holds, and the result is true.
  size_t at = 0;
  // The <= here and in the inner loop lets an empty piece run too: an empty condition reaches Is
  // with an empty name, which throws.
  while (at <= cond.size()) {
    size_t bar = cond.find(u'|', at);
    if (bar == std::u16string_view::npos) bar = cond.size();
    const std::u16string_view alt = cond.substr(at, bar - at);
    bool all = true;
    size_t p = 0;
    while (p <= alt.size()) {
      size_t amp = alt.find(u'&', p);
      if (amp == std::u16string_view::npos) amp = alt.size();
      std::u16string_view name = alt.substr(p, amp - p);
      const bool neg = !name.empty() && name[0] == u'!';
      if (neg) name.remove_prefix(1);
      // A plain name fails its alternative when it is off, a negated one when it is on. The loop
      // goes on after a failure, so the other names of this alternative are still checked by Is.
      if (c.Is(name) == neg) all = false;
      p = amp + 1;
    }
    if (all) return true;
    at = bar + 1;
  }
  return false;
}

void Mark(const WzrdDocWCtx& c, std::u16string& o, std::u16string_view m) {
  const bool sup = c.sw.supplier;
  if (m == u"SRV") WzrdWebSplice(o, u"_z_srv");
  else if (m == u"TODAY") WzrdWebSplice(o, u"fnDate(\"fmt\",sys.date(),\"CCYY-MM-DD\")");
  else if (m == u"CODE") WzrdWebEscJs(o, c.code.c_str());
  else if (m == u"PARTY") o += sup ? u"acpSupplier" : u"acrCustomer";
  else if (m == u"PARTYF") o += sup ? u"acpCSupplier" : u"acrCCustomer";
  else if (m == u"PARTYN") o += sup ? u"Supplier" : u"Customer";
  else if (m.substr(0, 3) == u"TR:") {
    // A fixed label translated when the page is served.
    o += u"\" & ";
    // The translation is an expression between two pieces of the page-script string: the quote
    // written before it ends one piece, the quote after it starts the next. The label is copied
    // into a string because a view has no terminator of its own.
    WzrdWebTr(std::u16string(m.substr(3)).c_str(), o);
    o += u" & \"";
  } else if (m.substr(0, 4) == u"JTR:") {
    // A fixed label translated when the page is served, inside a JavaScript literal.
    std::u16string tr;
    WzrdWebTr(std::u16string(m.substr(4)).c_str(), tr);
    // The translated text is known only when the page is served, so it cannot be prepared for the
    // literal here; JsLit is applied to it in the page script.
    WzrdWebSplice(o, u"JsLit(" + tr + u")");
  } else if (m == u"GROUPTR") {
    // The group's translation inside a JavaScript literal.
    std::u16string tr;
    WzrdWebTr(c.group.c_str(), tr);
    WzrdWebSplice(o, u"JsLit(" + tr + u")");
  }
  else if (!m.empty() && m.find_first_not_of(u"0123456789") == std::u16string_view::npos) {
    // The digits add up from the left, "12" giving 1 and then 12, so leading zeros are lost.
    int v = 0;
    for (zchar d : m) v = v * 10 + (d - u'0');
    WzrdWebAddInt(o, v);
  } else {
    // An empty mark ends up here as well, so "@@" is no way to write a literal "@".
    throw std::logic_error("unknown template mark");
  }
}

}  // namespace

void WzrdDocWCtx::Js(std::u16string_view block) {
  size_t at = 0;
  while (at < block.size()) {
    size_t nl = block.find(u'\n', at);
    if (nl == std::u16string_view::npos) nl = block.size();
    std::u16string_view line = block.substr(at, nl - at);
    // at moves on before the condition is tested, so that the continue below goes to the next
    // line. A final line break adds no empty line, but a blank line inside the block is written.
    at = nl + 1;
    if (!line.empty() && line[0] == u'?') {
      const size_t end = line.find(u'?', 1);
      if (end == std::u16string_view::npos) throw std::logic_error("unclosed template condition");
      // A dropped line is not searched for marks, so a bad mark in it throws only in a run where
      // its condition holds.
      if (!Holds(*this, line.substr(1, end - 1))) continue;
      line.remove_prefix(end + 1);
    }
    WzrdWebLineOpen(out);
    // For "a=@CODE@;" the loop writes "a=" and the type code, and the call after it writes the
    // remaining ";".
    size_t p = 0;
    for (size_t m; (m = line.find(u'@', p)) != std::u16string_view::npos;) {
      const size_t e = line.find(u'@', m + 1);
      if (e == std::u16string_view::npos) throw std::logic_error("unclosed template mark");
      WzrdWebPut(out, line.substr(p, m - p));
      Mark(*this, out, line.substr(m + 1, e - m - 1));
      p = e + 1;
    }
    WzrdWebPut(out, line.substr(p));
    WzrdWebLineClose(out);
  }
}

// ---- The entry ----------------------------------------------------------------------------

int WzrdDocW(const zchar* docType, EXml* out, EXml* def) {
  if (!out || !def) return 0;
  EXml* d = def->GetChildAt(1);
  if (!d) return 0;
  try {
    WzrdDocWCtx c;
    c.code = docType ? docType : u"";
    c.group = GetChildTxt(d, u"group");
    c.grand = GetChildTxt(d, u"grand");
    c.sw = WzrdDocWSwitches(d);
    WritePage(c);
    // The value is set only after the whole page has been written, so a throw on the way leaves
    // out as it was.
    out->SetVal(c.out.c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const std::logic_error&) {
    // Besides the template errors this covers std::length_error, which a string throws when it
    // would grow beyond its limit.
    return 0;
  }
}
