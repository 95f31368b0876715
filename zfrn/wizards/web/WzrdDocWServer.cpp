// The page script's server functions of the web document page, after webPage: Page and
// Server with its dispatch, the lookups (party, item, accounting, search), save, delete,
// load, print, the previous documents, and the two mappings between the posted data and
// the stored document tree.
//
// Posted values reach the script unescaped (the JSON reader of Server); they enter a
// statement or a procedure argument only as a quoted text in the backslash form that the
// server reads, through Q() and Prm() below, and a rate only after the numeric test.
#include <string>
#include <string_view>

#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/WzrdSql.h"
#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdDocWPage.h"
#include "zfrn/wizards/web/WzrdWebPrint.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

using S = std::u16string;

// A posted value as a quoted SQL text inside a statement literal: '" & insScpScn(v) & "'.
S Q(std::u16string_view v) { return u"'\"&insScpScn(" + S(v) + u")&\"'"; }
// A procedure argument name:'value' with the posted value in the backslash form.
S Prm(std::u16string_view name, std::u16string_view v) {
  // The result is a complete script expression that stands alone between the commas of a zdb.sp
  // call, whereas Q continues a literal that is already open. Here v is the name of a script
  // variable, not its value: Prm of branch and branch writes "branch:'"&insScpScn(branch)&"'".
  return u"\"" + S(name) + u":'\"&insScpScn(" + S(v) + u")&\"'\"";
}
// The rate argument: empty stays empty, a number goes bare, anything else counts as 1.
S Rate(std::u16string_view v) {
  // The variable name is written into the script three times, so v should be a plain name and not
  // an expression with effects. At run time an empty rate gives rate: with nothing behind it, 18.5
  // gives rate:18.5 and abc gives rate:1.
  const S r(v);
  // No quotes go around the number, so the SqlNum test has to come before the value is joined to
  // the argument.
  return u"\"rate:\"&((" + r + u"&=\"\") ? \"\" : (SqlNum(" + r + u") ? " + r + u" : \"1\"))";
}

// Writes the script text in one pass. Two kinds of condition meet here: a C++ if on s_ decides
// whether a piece of script exists in the page at all, while an if inside a literal is decided on
// each request. The generated functions share xmlDoc, which they use without declaring it, so they
// empty it before filling in their answer.
class Srv {
public:
  // The switches and the output are held by reference, so the context must outlive this object.
  // Only the type code is copied, escaped once here because Session places it inside a script
  // literal.
  explicit Srv(WzrdDocWCtx& c) : s_(c.sw), o_(c.out), code_(WzrdWebScp(c.code.c_str())) {}
  void Write();

private:
  // Each call makes one script line, ended by a carriage return alone, and tabs must not be
  // negative because it is cast to an unsigned count.
  void L(int tabs, std::u16string_view text) {
    o_.append(static_cast<size_t>(tabs), u'\t');
    o_ += text;
    o_ += u'\r';
  }
  // The name of the party table, placed straight into the statements of Code, Search and Folio.
  S Party() const { return s_.supplier ? u"acpSupplier" : u"acrCustomer"; }
  // The prefix that, with a suffix added, names the party's procedures and trade table, such as
  // acpMonitor or acrTradeS.
  S Side() const { return s_.supplier ? u"acp" : u"acr"; }
  void Session();
  void PageServer();
  void Code();
  void Item();
  void Lookups();
  void Search();
  void SaveDelete();
  void Folio();
  void Prev();
  void Mapping();

  const WzrdDocWSw& s_;
  S& o_;
  S code_;  // the type code in the backslash form
};

// The switches tested here have to agree with the modes table in PageServer: a mode that is
// dispatched without its function being written would call a name the script does not have. Prev
// and Mapping test their own switches inside, so they are called without a condition.
void Srv::Write() {
  PageServer();
  if (s_.acrCode) Code();
  if (s_.inventory) Item();
  if (s_.accounts) Lookups();
  Search();
  SaveDelete();
  Folio();
  WzrdWebPrintSrv(o_);
  Prev();
  Mapping();
  Session();
  // The helper writes to a WzrdOut and not to the string used here, so it gets its own buffer,
  // whose text is then appended. It is added whatever the switches, although Rate is used only by
  // Code.
  WzrdOut num;
  WzrdSqlNumFun(num, 2);
  o_ += num.Txt();
}

// The portal's session check: ValidSession of the portal's utility page, with the posted
// user and session and the request's cookie. 1 when the session is valid.
void Srv::Session() {
  // fn is the name of the calling function and ends the path handed to ValidSession, so Server
  // passes its own name. The answer is read from datValidSession only after zdb.exec(), and the
  // set is reset first so that nothing older can be read as ok.
  L(2, u"fun Session(e,eHeader,fn){");
  L(3, u"zdb.rst(\"datValidSession\");");
  L(3, u"zdb.xsp(\"zw_webUtilH5.zpl\",\"ValidSession\",\"datValidSession\",getXml(e,\"z_user\"),getXml(e,\"z_session\"),"
       u"getXml(eHeader,\"Cookie\"),\"/doc" + code_ + u"W.zpl/\"&fn);");
  L(3, u"zdb.exec();");
  L(3, u"if (!zdb.get(\"datValidSession\",\"ok\")) return 0;");
  L(3, u"return 1;");
  L(2, u"}");
}

void Srv::PageServer() {
  // The page's text goes back in the backslash form that the JSON writer removes again.
  L(2, u"fun Page(eForm,eHeader){");
  L(3, u"var res=webPage(eForm,eHeader), r2, str=\"\";");
  L(3, u"setXml(r2,insScpScn(getXml(res)));");
  L(3, u"str=getXmlJson(r2,\"\");");
  L(3, u"setXml(res,str);");
  L(3, u"return res;");
  L(2, u"}");
  L(2, u"fun Server(eForm,eHeader){");
  // The posted data is one JSON text. It must be unescaped and parsed into e before the session
  // check, because Session takes z_user and z_session from e.
  L(3, u"var mode=getXml(eForm,\"mode\"), str=getXml(eForm,\"data\"), e, eR, res;");
  L(3, u"str=delScpScn(str);");
  L(3, u"setXmlJson(e,str);");
  // The return comes before the mode tests, so with a failed check no function of the dispatch
  // runs and the reply holds just ok with 0.
  L(3, u"if (!Session(e,eHeader,\"Server\")) { setXml(eR,\"ok\",\"0\"); str=getXmlJson(eR,\"\"); setXml(res,str); return res; }");
  struct Mode {
    bool on;
    const zchar* mode;
    const zchar* call;
  };
  // Pairs the posted mode with the script call that serves it. Save and update share one function,
  // as do delete and cancel, told apart by the extra 1. The mode texts are the client's contract,
  // including the capitals of PrvDoc and PrvItems.
  const Mode modes[] = {
      {s_.acrCode, u"code", u"Code(e)"},
      {s_.inventory, u"item", u"Item(e)"},
      {s_.accounts, u"account", u"Account(e)"},
      {s_.accounts, u"concept", u"Concept(e)"},
      {s_.accounts, u"project", u"Project(e)"},
      {s_.accounts, u"department", u"Department(e)"},
      {true, u"search", u"Search(e)"},
      {true, u"delete", u"Delete(e)"},
      {true, u"cancel", u"Delete(e,1)"},
      {true, u"save", u"Save(e)"},
      {true, u"update", u"Save(e,1)"},
      {true, u"folio", u"Folio(e)"},
      {true, u"print", u"Print(e)"},
      {s_.prevDoc, u"PrvDoc", u"PrvDoc(e)"},
      {s_.inventory, u"PrvItems", u"PrvItems(e)"},
  };
  // The tests are separate ifs without an else, which works because no mode text occurs twice. A
  // mode that matches none leaves eR as declared, and the reply is built from that.
  for (const Mode& m : modes)
    if (m.on) L(3, u"if (mode&=\"" + S(m.mode) + u"\") eR=" + m.call + u";");
  L(3, u"str=getXmlJson(eR,\"\");");
  L(3, u"setXml(res,str);");
  L(3, u"return res;");
  L(2, u"}");
}

void Srv::Code() {
  S cols = u"z_code,z_name,z_tin,z_addr1,z_addr2,z_addr3,z_trader,z_crdlimit,z_crdlimitcurr,z_dayscred";
  // The ship-to fields belong to customer documents with comments that are not credits. The flag
  // is used twice, for the column list here and for the answer below, and the two must stay in
  // step; the discount columns follow the same pattern.
  const bool ship = s_.comments && !s_.supplier && !s_.credit;
  if (ship) cols += u",z_shipto1,z_shipto2,z_shipto3";
  if (s_.discounts) cols += u",z_discount1,z_discount2,z_discount3";
  L(2, u"fun Code(eIn){");
  L(3, u"var code=getXml(eIn,\"code\"), branch=getXml(eIn,\"branch\"), date=getXml(eIn,\"date\"), "
       u"currency=getXml(eIn,\"currency\"), rate=getXml(eIn,\"rate\");");
  L(3, u"xmlDoc=\"\";");
  // An empty code leaves with an empty answer before any query is queued.
  L(3, u"if (code&=\"\") return xmlDoc;");
  L(3, u"zdb.rst(\"dCode\"); zdb.rst(\"dBal\"); zdb.rst(\"dPortfolio\");");
  L(3, u"zdb.stmt(\"select " + cols + u" from " + Party() + u" where z_code=" + Q(u"code") + u" limit 1\",\"dCode\");");
  L(3, u"zdb.sp(\"" + Side() + u"Monitor\"," + Prm(u"branch", u"branch") + u"," + Prm(u"code", u"code") +
           u",\"zml:dBal\");");
  // The rate is the one argument that goes through Rate instead of Prm. The advance argument is
  // added as a whole with its comma, so the call stays well formed without it.
  L(3, u"zdb.sp(\"" + Side() + u"Portfolio\",\"dPortfolio\"," + Prm(u"code", u"code") + u"," + Prm(u"branch", u"branch") +
           u"," + Prm(u"date", u"date") + u"," + Prm(u"currency", u"currency") + u"," + Rate(u"rate") +
           (s_.advance ? u",\"advance:1\"" : u"") + u");");
  L(3, u"zdb.exec();");
  for (const zchar* f : {u"z_code", u"z_name", u"z_tin", u"z_addr1", u"z_addr2", u"z_addr3", u"z_trader"})
    L(3, u"setXml(xmlDoc,\"" + S(f) + u"\",zdb.get(\"dCode\",\"r0\",\"" + f + u"\"));");
  L(3, u"setXml(xmlDoc,\"crdLimit\",zdb.get(\"dCode\",\"r0\",\"z_crdlimit\"));");
  // The balance is the monitor's opening figure plus debits minus credits: 100, 50 and 30 give
  // 120.
  L(3, u"setXml(xmlDoc,\"balance\",zdb.get(\"dBal\",\"z_balance\")+zdb.get(\"dBal\",\"z_debit\")-zdb.get(\"dBal\",\"z_credit\"));");
  if (ship)
    for (const zchar* f : {u"z_shipto1", u"z_shipto2", u"z_shipto3"})
      L(3, u"setXml(xmlDoc,\"" + S(f) + u"\",zdb.get(\"dCode\",\"r0\",\"" + f + u"\"));");
  if (s_.discounts)
    for (const zchar* f : {u"z_discount1", u"z_discount2", u"z_discount3"})
      L(3, u"setXml(xmlDoc,\"" + S(f) + u"\",zdb.get(\"dCode\",\"r0\",\"" + f + u"\"));");
  // The due days always go back: the client reads them for every party.
  L(3, u"setXml(xmlDoc,\"z_dayscred\",zdb.get(\"dCode\",\"r0\",\"z_dayscred\"));");
  // The open documents are returned only to pages that have a grid for them. Rows keep the names
  // r0, r1 and so on, the same in the query result and in the answer.
  if (s_.advance || s_.portfolio) {
    L(3, u"for (var i=0,n=zdb.N(\"dPortfolio\");i<n;i++) {");
    for (const zchar* f : {u"z_type", u"z_folio", u"z_balance", u"z_amount", u"z_date", u"z_dscr", u"z_currency",
                           u"z_balancec", u"z_balanceb", u"z_rate", u"z_rateo", u"z_tax"})
      L(4, u"setXml(xmlDoc,\"z_portfolio\",\"r\"&i,\"" + S(f) + u"\",zdb.get(\"dPortfolio\",\"r\"&i,\"" + f + u"\"));");
    L(3, u"}");
  }
  L(3, u"return xmlDoc;");
  L(2, u"}");
}

void Srv::Item() {
  L(2, u"fun Item(eIn){");
  L(3, u"var item=getXml(eIn,\"item\"), branch=getXml(eIn,\"branch\"), store=getXml(eIn,\"store\");");
  L(3, u"zdb.rst(\"zml\"); zdb.rst(\"datCost\"); zdb.rst(\"datAuxStock\");");
  if (s_.supplier) {
    const S cols = u"z_code,z_dscr,z_currency,z_unit,z_unit2,z_factor,z_cost,z_btax,z_tax,z_tax2,z_serial,z_lot,z_customs,"
                   u"z_smc,z_location,z_status";
    L(3, u"zdb.stmt(\"select " + cols + u" from invItem where z_code=" + Q(u"item") + u"\",\"zml\");");
    // The barcode is tried only if the search by code found no row. Both statements fill the same
    // set, zml, so they need the same columns and the code below need not know which one matched.
    L(3, u"zdb.stmt(\"select " + cols + u" from invItem where z_barcode=" + Q(u"item") + u"\",\"zml\",\"if N(zml)='0'\");");
    // The item code is taken from the row found, not from the posted text, so that an item found
    // by barcode is costed under its own code. This call therefore has to follow both selects.
    L(3, u"zdb.sp(\"invCost\",\"datCost\",branch,\"_z_get(zml,r0,z_code)\");");
  } else {
    L(3, u"zdb.stmt(\"select z_code,z_dscr,z_price,z_unit,z_unit2,z_factor,z_serial,z_lot,z_customs,z_location,z_smc "
         u"from invItem where z_code=" + Q(u"item") + u" limit 1\",\"zml\");");
    // The stock procedure also takes its code from row r0 of zml and so must stay behind the
    // select.
    L(3, u"zdb.sp(\"invAux\",\"datAuxStock\",store,\"_z_get(zml,r0,z_code)\");");
  }
  L(3, u"zdb.exec();");
  L(3, u"xmlDoc=\"\";");
  // Writes one copying line per field from the first row of zml into the answer under the same
  // name. A field listed here must be among the selected columns of the branch in use.
  auto row0 = [&](std::initializer_list<const zchar*> fields) {
    for (const zchar* f : fields) L(3, u"setXml(xmlDoc,\"" + S(f) + u"\",zdb.get(\"zml\",\"r0\",\"" + f + u"\"));");
  };
  row0({u"z_code", u"z_dscr", u"z_unit", u"z_unit2", u"z_factor"});
  if (s_.supplier) {
    row0({u"z_btax", u"z_tax", u"z_tax2"});
    // Cost, currency and rate come from the cost procedure's result, so the answer's z_currency is
    // the currency of that cost and not the column selected from the item.
    L(3, u"setXml(xmlDoc,\"z_cost\",zdb.get(\"datCost\"));");
    L(3, u"setXml(xmlDoc,\"z_currency\",zdb.get(\"datCost\",\"z_costcurr\"));");
    L(3, u"setXml(xmlDoc,\"z_rate\",zdb.get(\"datCost\",\"z_rate\"));");
  } else {
    row0({u"z_price"});
  }
  row0({u"z_serial", u"z_lot", u"z_customs", u"z_location", u"z_smc"});
  if (!s_.supplier) {
    L(3, u"for (var i=0,n=zdb.N(\"datAuxStock\");i<n;i++) {");
    L(4, u"var q=zdb.get(\"datAuxStock\",\"r\"&i,\"z_q\"), out=zdb.get(\"datAuxStock\",\"r\"&i,\"z_out\");");
    // Quantities flagged as outgoing change sign, so a row of 5 with out set to Y is sent as -5
    // and the rows can be summed. Three spellings of the flag are accepted.
    L(4, u"if ((out&=\"1\")||(out&=\"true\")||(out&=\"Y\")) q=0-q;");
    L(4, u"setXml(xmlDoc,\"z_auxstock\",\"r\"&i,\"z_q\",q);");
    for (const zchar* f : {u"z_serial", u"z_lot", u"z_customs", u"z_size", u"z_model", u"z_color", u"z_location"})
      L(4, u"setXml(xmlDoc,\"z_auxstock\",\"r\"&i,\"" + S(f) + u"\",zdb.get(\"datAuxStock\",\"r\"&i,\"" + f + u"\"));");
    L(3, u"}");
  }
  L(3, u"return xmlDoc;");
  L(2, u"}");
}

void Srv::Lookups() {
  struct Look {
    const zchar *fun, *key, *table, *col;
  };
  // One template yields four functions that differ only in name, posted key, table and key column.
  // Accounts are keyed by z_account, the other three by z_code.
  for (const Look& k : {Look{u"Account", u"account", u"accAccount", u"z_account"},
                        Look{u"Concept", u"concept", u"accConcept", u"z_code"},
                        Look{u"Project", u"project", u"accProject", u"z_code"},
                        Look{u"Department", u"department", u"accDepartment", u"z_code"}}) {
    L(2, u"fun " + S(k.fun) + u"(eIn){");
    L(3, u"var v=getXml(eIn,\"" + S(k.key) + u"\");");
    L(3, u"zdb.rst(\"data\");");
    // The level condition limits the match to rows with z_level L, as Search does for the same
    // tables, so a code picked from the search list is also accepted here.
    L(3, u"zdb.stmt(\"select " + S(k.col) + u",z_dscr from " + k.table + u" where " + k.col + u"=" + Q(u"v") +
             u" and z_level='L'\",\"data\");");
    L(3, u"zdb.exec();");
    L(3, u"xmlDoc=\"\";");
    L(3, u"setXml(xmlDoc,\"doc\",zdb.get(\"data\"));");
    L(3, u"return xmlDoc;");
    L(2, u"}");
  }
}

void Srv::Search() {
  struct Kind {
    bool on;
    const zchar *field, *table, *c1, *c2;
    bool level;
  };
  // The party kind has no fixed table; its null pointer makes the loop use Party(). The last
  // member tells whether the table is restricted by z_level.
  const Kind kinds[] = {
      {true, u"code", nullptr, u"z_code", u"z_name", false},
      {s_.inventory, u"item", u"invItem", u"z_code", u"z_dscr", false},
      {s_.accounts, u"accnt", u"accAccount", u"z_account", u"z_dscr", true},
      {s_.accounts, u"conc", u"accConcept", u"z_code", u"z_dscr", true},
      {s_.accounts, u"proj", u"accProject", u"z_code", u"z_dscr", true},
      {s_.accounts, u"dept", u"accDepartment", u"z_code", u"z_dscr", true},
  };
  L(2, u"fun Search(eIn){");
  // The statements below put no quotes around like, so the result of SqlLike has to be a complete
  // operand, quotes included.
  L(3, u"var field=getXml(eIn,\"field\"), val=getXml(eIn,\"val\"), s=\"\", like=SqlLike(val);");
  L(3, u"zdb.rst(\"zml\");");
  for (const Kind& k : kinds) {
    if (!k.on) continue;
    const S c1 = k.c1, c2 = k.c2, table = k.table ? S(k.table) : Party();
    // The parentheses keep the level condition over both comparisons. Since and binds tighter than
    // or, a row of another level whose description matched would otherwise get through.
    L(3, u"if (field&=\"" + S(k.field) + u"\") s=\"select " + c1 + u"," + c2 + u" from " + table + u" where " +
             (k.level ? u"z_level='L' and " : u"") + u"(" + c1 + u" like \"&like&\" or " + c2 + u" like \"&like&\") order by " +
             c2 + u" limit 100\";");
  }
  // A field that fits no kind leaves s empty, so no statement is queued and the answer comes from
  // the set just reset.
  L(3, u"if (s&!\"\") zdb.stmt(s,\"zml\");");
  L(3, u"zdb.exec();");
  L(3, u"xmlDoc=\"\";");
  L(3, u"setXml(xmlDoc,\"doc\",zdb.get(\"zml\"));");
  L(3, u"return xmlDoc;");
  L(2, u"}");
  WzrdOut like;
  WzrdSqlLikeFun(like, 2);
  o_ += like.Txt();
}

void Srv::SaveDelete() {
  // Shared by Save and Delete, which both return the refreshed list as doc. The branches are read
  // first because docType is given dBranch, and both calls are queued after the save or delete
  // itself.
  const S lists = u"zdb.sp(\"orgBranch\",\"dBranch\"); zdb.sp(\"docType\",\"branch:\",\"group:\",\"field:\",\"stored:\","
                  u"\"data:dDct\",\"datBranch:dBranch\");";
  L(2, u"fun Save(e,bUpdate,bAssign){");
  // Fills xmlDoc from the posted data. It must run before docSave, which takes xmlDoc as its
  // document.
  L(3, u"PagToXml(e);");
  // The dispatch never passes bAssign, so portfolio pages take it from the posted data here.
  if (s_.portfolio) L(3, u"bAssign=getXml(e,\"assign\");");
  L(3, u"zdb.rst(\"dRes\"); zdb.rst(\"dDct\"); zdb.rst(\"datDoc\"); zdb.rst(\"dBranch\");");
  L(3, u"zdb.sp(\"docSave\",xmlDoc,\"update:\"&bUpdate," + S(s_.portfolio ? Prm(u"assign", u"bAssign") + u"," : u"") +
           u"\"data:dRes\",\"getDocData:datDoc\");");
  L(3, lists);
  L(3, u"zdb.exec();");
  // From here xmlDoc is the answer and no longer the document. Emptying it before docSave has run
  // would save nothing.
  L(3, u"xmlDoc=\"\";");
  L(3, u"setXml(xmlDoc,\"doc\",zdb.get(\"dDct\"));");
  L(3, u"setXml(xmlDoc,\"datDoc\",zdb.get(\"datDoc\"));");
  L(3, u"setXml(xmlDoc,\"ok\",zdb.get(\"dRes\",\"ok\")); setXml(xmlDoc,\"err\",zdb.get(\"dRes\",\"err\")); "
       u"setXml(xmlDoc,\"folio\",zdb.get(\"dRes\",\"z_folio\"));");
  L(3, u"return xmlDoc;");
  L(2, u"}");
  L(2, u"fun Delete(e,bCancel){");
  L(3, u"var branch=getXml(e,\"branch\"), type=getXml(e,\"type\"), folio=getXml(e,\"folio\");");
  L(3, u"zdb.rst(\"dDel\"); zdb.rst(\"dDct\"); zdb.rst(\"dBranch\");");
  // Cancel mode arrives as Delete(e,1) and so sends cancel:1, while plain delete leaves the value
  // off. The outcome is read back from dDel as ok, err and folio.
  L(3, u"zdb.sp(\"docDelete\"," + Prm(u"branch", u"branch") + u"," + Prm(u"type", u"type") + u"," + Prm(u"folio", u"folio") +
           u",\"cancel:\"&bCancel,\"data:dDel\");");
  L(3, lists);
  L(3, u"zdb.exec();");
  L(3, u"xmlDoc=\"\";");
  L(3, u"setXml(xmlDoc,\"doc\",zdb.get(\"dDct\"));");
  L(3, u"setXml(xmlDoc,\"ok\",zdb.get(\"dDel\",\"ok\")); setXml(xmlDoc,\"err\",zdb.get(\"dDel\",\"err\")); "
       u"setXml(xmlDoc,\"folio\",zdb.get(\"dDel\",\"z_folio\"));");
  L(3, u"return xmlDoc;");
  L(2, u"}");
}

void Srv::Folio() {
  L(2, u"fun Folio(eIn){");
  L(3, u"var branch=getXml(eIn,\"branch\"), type=getXml(eIn,\"type\"), folio=getXml(eIn,\"folio\"), "
       u"bPrvDoc=getXml(eIn,\"bPrvDoc\"), all=getXml(eIn,\"all\"), assign=getXml(eIn,\"assign\"), c=0;");
  L(3, u"xmlDoc=\"\"; zdb.rst(\"datDoc\"); zdb.rst(\"dBal2\"); zdb.rst(\"dCode2\"); zdb.rst(\"dCrdLimitRate2\");");
  // Has to be queued first: the later statements take the party code and date out of datDoc
  // through _z_get, which is filled in from this result and not from the posted values.
  L(3, u"zdb.sp(\"docGet\"," + Prm(u"branch", u"branch") + u"," + Prm(u"type", u"type") + u"," + Prm(u"folio", u"folio") +
           u",\"web:1\"," + S(s_.prevDoc ? Prm(u"prev", u"bPrvDoc") + u"," : u"") +
           S(s_.portfolio ? Prm(u"z_all", u"all") + u"," + Prm(u"assign", u"assign") + u"," : u"") + u"\"data:datDoc\");");
  L(3, u"zdb.stmt(\"select * from " + Party() + u" where z_code='_z_get(datDoc,z_code)' limit 1\",\"dCode2\");");
  // Picks the latest rate dated on or before the document: with rates of the 1st and the 10th, a
  // document of the 7th gets that of the 1st. It depends on dCode2 for the currency, hence the
  // condition on its row count.
  L(3, u"zdb.stmt(\"select z_rate from orgRate where z_code='_z_get(dCode2,r0,z_crdlimitcurr)' and "
       u"z_date<='_z_get(datDoc,z_date)' order by z_date desc limit 1\",\"dCrdLimitRate2\",\"if N(dCode2)>'0'\");");
  L(3, u"zdb.stmt(\"select sum(z_debit) as z_debit,sum(z_credit) as z_credit from " + Side() +
           u"TradeS where z_code='_z_get(datDoc,z_code)' and z_currency=''\",\"dBal2\");");
  L(3, u"zdb.exec();");
  // Without previous documents the literal 0 makes XmlToPag always return the date and folio.
  L(3, s_.prevDoc ? u"XmlToPag(bPrvDoc);" : u"XmlToPag(0);");
  L(3, u"c=zdb.get(\"dCode2\",\"r0\",\"z_crdlimit\");");
  // The credit limit is converted only if it has a currency of its own: a limit of 1000 at a rate
  // of 18 is sent as 18000.
  L(3, u"if (zdb.get(\"dCode2\",\"r0\",\"z_crdlimitcurr\")&!\"\") c=c*zdb.get(\"dCrdLimitRate2\",\"r0\",\"z_rate\");");
  L(3, u"setXml(xmlDoc,\"crdLimit\",c);");
  L(3, u"setXml(xmlDoc,\"balance\",zdb.get(\"dBal2\",\"r0\",\"z_debit\")-zdb.get(\"dBal2\",\"r0\",\"z_credit\"));");
  L(3, u"return xmlDoc;");
  L(2, u"}");
}

void Srv::Prev() {
  if (s_.prevDoc) {
    L(2, u"fun PrvDoc(eIn){");
    L(3, u"var branch=getXml(eIn,\"branch\"), type=getXml(eIn,\"type\"), code=getXml(eIn,\"code\");");
    L(3, u"zdb.rst(\"zml\");");
    // The posted code is passed under the argument name cust, for supplier documents too; PrvItems
    // does the same and adds the store.
    L(3, u"zdb.sp(\"docPrvDoc\"," + Prm(u"branch", u"branch") + u"," + Prm(u"type", u"type") + u"," + Prm(u"cust", u"code") +
             u",\"data:zml\");");
    L(3, u"zdb.exec();");
    L(3, u"xmlDoc=\"\"; setXml(xmlDoc,\"doc\",zdb.get(\"zml\"));");
    L(3, u"return xmlDoc;");
    L(2, u"}");
  }
  if (s_.inventory) {
    L(2, u"fun PrvItems(eIn){");
    L(3, u"var branch=getXml(eIn,\"branch\"), type=getXml(eIn,\"type\"), code=getXml(eIn,\"code\"), store=getXml(eIn,\"store\");");
    L(3, u"zdb.rst(\"zml\");");
    L(3, u"zdb.sp(\"docPrvItems\"," + Prm(u"branch", u"branch") + u"," + Prm(u"type", u"type") + u"," +
             Prm(u"cust", u"code") + u"," + Prm(u"store", u"store") + u",\"data:zml\");");
    L(3, u"zdb.exec();");
    L(3, u"xmlDoc=\"\"; setXml(xmlDoc,\"doc\",zdb.get(\"zml\"));");
    L(3, u"return xmlDoc;");
    L(2, u"}");
  }
}

// The rows of the mapping: stored child, posted key, answer key ("" for none), and when.
struct Map {
  // A null pointer here marks a row that is no field but the place of the interest pair. The
  // posted member then tells the direction: null for saving, an empty text for loading.
  const zchar* stored;
  const zchar* posted;
  const zchar* answer;
  bool on;
};

// One table drives both directions, so a new field usually needs just one row. z_portfolio is
// listed twice because its posted key differs between advance and portfolio pages. An empty answer
// key makes a field save only, as with z_store or z_credit.
void Srv::Mapping() {
  const WzrdDocWSw& s = s_;
  const bool due = !s.portfolio && !s.accounts;
  // In the order of the mapping; the interest pair is placed apart (see below).
  const Map rows[] = {
      {u"z_branch", u"branch", u"", true},
      {u"z_type", u"type", u"", true},
      {u"z_folio", u"folio", u"", true},
      {u"z_date", u"date", u"", true},
      {u"z_bank", u"bank", u"bank", s.bank},
      {u"z_currency", u"currency", u"currency", true},
      {u"z_rate", u"rate", u"rate", true},
      {u"z_code", u"code", u"code", true},
      {u"z_nameaddr", u"NameAddr", u"NameAddr", true},
      {u"z_tin", u"tin", u"tin", !s.portfolio},
      {u"z_trader", u"trader", u"trader", !s.portfolio},
      {u"z_reference", u"refer", u"refer", true},
      {u"z_prvbranch", u"z_prvbranch", u"z_prvbranch", s.prevDoc},
      {u"z_prvtype", u"z_prvtype", u"z_prvtype", s.prevDoc},
      {u"z_prvfolio", u"z_prvfolio", u"z_prvfolio", s.prevDoc},
      {u"z_prvdoc", u"prvDoc", u"prvDoc", s.prevDoc},
      {u"z_discount1", u"discount1", u"discount1", s.discounts > 0},
      {u"z_discount2", u"discount2", u"discount2", s.discounts > 0},
      {u"z_discount3", u"discount3", u"discount3", s.discounts > 0},
      {u"z_discount", u"discount", u"discount", s.discounts > 0},
      {u"z_duedays", u"dueDays", u"dueDays", due},
      {u"z_duedate", u"dueDate", u"dueDate", due},
      {u"z_terms", u"terms", u"terms", due},
      {nullptr, nullptr, nullptr, true},  // the interest pair, when saving
      {u"z_total", u"total", u"total", true},
      {u"z_toassign", u"toassign", u"toassign", s.portfolio},
      {u"z_freight", u"freight", u"freight", s.freight},
      {u"z_tax2", u"tax2", u"tax2", s.tax2},
      {u"z_tax", u"tax", u"tax", s.tax},
      {nullptr, u"", nullptr, true},  // the interest pair, when loading
      {u"z_taxR", u"z_taxR", u"", s.tax2},
      {u"z_advance", u"advance", u"advance", s.advance},
      {u"z_portfolio", u"z_portfolio", u"z_portfolio", s.advance},
      {u"z_portfolio", u"tPortfolio", u"tPortfolio", s.portfolio},
      {u"z_jtype", u"entrytype", u"entrytype", s.accounts},
      {u"z_num", u"num", u"num", s.accounts},
      {u"z_month13", u"month13", u"month13", s.accounts},
      {u"z_acc", u"tJournal", u"tJournal", s.accounts},
      {u"z_credit", u"credit", u"", true},
      {u"z_debit", u"debit", u"", true},
      {u"z_amount", u"amount", u"amount", true},
      {u"z_store", u"store", u"", s.inventory},
      {u"z_items", u"items", u"items", s.inventory},
      {u"z_bTaxByProd", u"z_bTaxByProd", u"", s.inventory},
      {u"z_bTax2ByProd", u"z_bTax2ByProd", u"", s.inventory},
      {u"z_comment", u"comment", u"comment", true},
  };
  const Map interest[] = {{u"z_interestp", u"interestp", u"interestp", s.interest},
                          {u"z_interest", u"interest", u"interest", s.interest}};
  // XmlToPag: the stored document back into answer keys.
  L(2, u"fun XmlToPag(bPrvDoc){");
  // With bPrvDoc at 1 the stored document only serves as the source of a new one, so its date and
  // folio are held back. They have empty answer keys in the table, which makes this block the only
  // place that returns them.
  L(3, u"if (bPrvDoc&!\"1\") {");
  L(4, u"setXml(xmlDoc,\"date\",fnDate(\"fmt\",zdb.get(\"datDoc\",\"z_date\"),\"CCYY-MM-DD\"));");
  L(4, u"setXml(xmlDoc,\"folio\",zdb.get(\"datDoc\",\"z_folio\")); setXml(xmlDoc,\"nxtfolio\",zdb.get(\"datDoc\",\"z_folio\"));");
  L(3, u"}");
  for (const Map& m : rows) {
    // Marker rows must be skipped before the next test, which reads the first character of answer
    // and would follow a null pointer.
    if (!m.stored) {
      if (m.posted)
        for (const Map& k : interest)
          if (k.on) L(3, u"getTrade(\"" + S(k.stored) + u"\",\"" + k.answer + u"\");");
      continue;
    }
    if (!m.on || !*m.answer) continue;
    // The stored name is wrapped in S so that the texts are compared and not the pointers. The
    // line written is a comment in the script and has no effect there.
    if (S(m.stored) == u"z_items") L(3, u"//getTrade(\"z_store\",\"store\");");
    L(3, u"getTrade(\"" + S(m.stored) + u"\",\"" + m.answer + u"\");");
  }
  // Comes after the loop so that the comments are added to item rows already in the answer.
  if (s.inventory) L(3, u"getTradeX();");
  L(2, u"}");
  // The stored name is the first of the two names in getTrade and in setTrade alike, though it is
  // the source here and the target there.
  L(2, u"fun getTrade(src,dst,att){ setXml(xmlDoc,dst,zdb.get(\"datDoc\",src)); }");
  if (s.inventory) {
    L(2, u"fun getTradeX(){");
    L(3, u"var itemsExtra=zdb.get(\"datDoc\",\"itemsExtra\"), rowName=\"\", comment=\"\";");
    L(3, u"for (var i=0,n=nXml(itemsExtra);i<n;i++) {");
    // Rows are matched by name, not by position, because setTradeX leaves out rows without a
    // comment. If only the second item has one, itemsExtra holds just r1, which is found at i=0
    // and still goes to items r1.
    L(4, u"rowName=getXmlX(itemsExtra,5,i);");
    L(4, u"comment=getXml(itemsExtra,rowName,\"z_comment\");");
    L(4, u"if (comment&!\"\") setXml(xmlDoc,\"items\",rowName,\"z_comment\",comment);");
    L(3, u"}");
    L(2, u"}");
  }
  // PagToXml: the posted data into the document tree.
  L(2, u"fun PagToXml(e){");
  // The tree is cleared first because setTrade skips empty values, so a leftover field would
  // otherwise stay in the document.
  L(3, u"rstXml(xmlDoc);");
  for (const Map& m : rows) {
    if (!m.stored) {
      if (!m.posted)
        for (const Map& k : interest)
          if (k.on) L(3, u"setTrade(e,\"" + S(k.stored) + u"\",\"" + k.posted + u"\");");
      continue;
    }
    if (m.on) L(3, u"setTrade(e,\"" + S(m.stored) + u"\",\"" + m.posted + u"\");");
  }
  if (s.inventory) L(3, u"setTradeX(e);");
  L(2, u"}");
  // Empty texts and zeros are not stored; trees (grids, lists) always are.
  L(2, u"fun setTrade(e,dst,src){ var val=getXml(e,src); if ((nXml(e,src)>0)||(nXmlAtt(e,src)>0)||((val&!\"\")&&"
       u"(val&!\"0\"))) setXml(xmlDoc,dst,val); }");
  if (s.inventory) {
    L(2, u"fun setTradeX(e){");
    L(3, u"var comment=\"\";");
    L(3, u"for (var i=0,n=nXml(e,\"items\");i<n;i++) {");
    // Trimming comes before the test, so a comment of blanks counts as none. The row name is built
    // from the position in the posted items and is what getTradeX later relies on.
    L(4, u"comment=trim(getXml(e,\"items\",\"r\"&i,\"z_comment\"));");
    L(4, u"if (comment&!\"\") setXml(xmlDoc,\"itemsExtra\",\"r\"&i,\"z_comment\",comment);");
    L(3, u"}");
    L(2, u"}");
  }
}

}  // namespace

// The writer is a temporary that lives for this one call, so its references into c stay valid
// throughout.
void WzrdDocWServer(WzrdDocWCtx& c) { Srv(c).Write(); }
