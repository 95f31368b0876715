// The classic document script: the class Main of the classic page, from Main to the
// document exchange, with the grid functions of its one grid in their place.
//
// Sections:
//   1. Text helpers
//   2. Main, masks, date, group and bank
//   3. Stored mode, party and dialogs
//   4. Due date, currency, emptying, previous documents and advances
//   5. Folio, save and delete
//   6. The field mapping
#include <string>

#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/wizards/document/WzrdDocScr.h"

using namespace wzrd_scr;

// ==== 1. Text helpers =========================================================================

namespace wzrd_scr {

// The text ends in return 0, so it must stand inside a script function and leaves that function at
// once. It reconnects but does not send the batch again, so the user has to repeat the action.
Str ClassicLost() {
  return u"frn.message(\"'Server not found/Connection lost'|An attempt will be made to reestablish the connection."
         u"|Please try again\",\"Connection lost\",\"&Accept\"); zdb.connect(); return 0;";
}

// Every zdb.sp and zdb.stmt written before this line is only queued; this line sends them
// together. Replies such as dCur or dDct may be read only in script lines written after it.
Str ClassicSend() {
  // A batch the server never answered leaves every reply empty: nothing may be filled from it.
  return u"if (zdb.exec()==0) { " + ClassicLost() + u" }";
}

}  // namespace wzrd_scr

namespace {

// These hold script expressions, not values: the page evaluates them each time the written line
// runs, so they follow whatever branch and type the user has selected by then.
const Str kBranch = CodeOf(u"branch");
const Str kType = CodeOf(u"type");

// Writes the page's script as text, one line at a time. Each private method below emits the script
// function or functions of its part, and the switches in s_ decide which lines go in. Two times
// are therefore mixed throughout: a C++ if is settled while the page is being written, an if
// inside a string is settled when the user works with it.
class ClassicScr {
public:
  // The object keeps a pointer and references into the context and copies none of it except the
  // side, so c must be non-null and outlive the object.
  explicit ClassicScr(WzrdDocCtx* c) : c_(c), s_(c->sw), o_(c->outTxt), sup_(c->supplierSide != 0) {}
  void Write();

private:
  void L(int tabs, std::u16string_view text) { o_.Line(tabs, text); }
  const zchar* PartyTbl() const { return sup_ ? u"acpSupplier" : u"acrCustomer"; }
  const zchar* TraderTbl() const { return sup_ ? u"acpBuyer" : u"acrSeller"; }
  Str Prefix() const { return sup_ ? u"acp" : u"acr"; }
  // Suppliers use z_credit and customers z_debit. XmlToPag2 reads this field and PagToXml writes
  // it, so both must keep asking here or a saved document would not load its amount from the same
  // field.
  Str CreditFld() const { return sup_ ? u"z_credit" : u"z_debit"; }
  // The requests every batch of these kinds queues, at tabs.
  void DocTypeReq(int t) {
    L(t, u"zdb.sp(\"docType\"," + Prm(u"branch", kBranch) + u"," + Prm(u"group", u"pGroup") +
             u",\"field:\",\"stored:\" & frn.get(\"stored\"),\"data:dDct\"); //document type");
  }
  // branchArg is a finished argument with its own quotes, because Main has to name a reply of the
  // same batch there, while the other callers pass a Prm text. date is a bare script expression
  // and is wrapped here.
  void AccTypeReq(int t, const Str& branchArg, const Str& date) {
    L(t, u"zdb.sp(\"accType\"," + branchArg + u"," + Prm(u"date", date) + u",\"data:dJType\"); //Journal Entry Type");
  }
  void TraderReq(int t) { L(t, u"zdb.stmt(\"SELECT z_name,z_code FROM " + Str(TraderTbl()) + u"\",\"dTrader\"); //trader"); }
  // The party's open documents; the code argument is given, the rest comes from the page.
  void PortfolioReq(int t, const Str& codeArg, bool withRate) {
    // Currency and rate are optional because Save asks for the list without them, while Code and
    // CurrencyRate need the open documents at the page's rate. codeArg is a finished argument, as
    // in AccTypeReq.
    Str q = u"zdb.sp(\"" + Prefix() + u"Portfolio\",\"dBal\"," + codeArg + u"," + Prm(u"branch", kBranch);
    if (withRate) q += u"," + Prm(u"currency", CodeOf(u"currency")) + u"," + Prm(u"rate", u"frn.get(\"rate\")");
    L(t, q + u"," + Prm(u"date", u"frn.get(\"date\")") + u");");
  }
  void Send(int t) { L(t, ClassicSend()); }
  // Keeps group and type, refills the groups from dDct and selects both again.
  void Regroup(int t) {
    L(t, u"var grp=frn.get(\"group\"), typ=frn.get(\"type\");");
    L(t, u"frn.set(\"group\",zdb.get(\"dDct\"));");
    L(t, u"frn.set(\"group\",grp,\"type\",typ);");
  }
  void Att(int t, const zchar* id, const zchar* att, const zchar* v) {
    L(t, u"frn.setAtt(" + Q(id) + u"," + Q(att) + u"," + Q(v) + u");");
  }
  void Atts(int t, std::initializer_list<const zchar*> ids, const zchar* att, const zchar* v) {
    Str l;
    for (const zchar* id : ids) Join(l, u"frn.setAtt(" + Q(id) + u"," + Q(att) + u"," + Q(v) + u");");
    L(t, l);
  }

  void Main();
  void Masks();
  void Date();
  void Group();
  void Bank();
  void Stored();
  void DoctoModif();
  void Code();
  void Dialogs();
  void Grid();
  void DueDate();
  void CurrencyRate();
  void Documents();
  void DataDelete();
  void DocumentsExe();
  void PrvItems();
  void Advance();
  void Folio();
  void Save();
  void Delete();
  void XmlToPag();
  void XmlToPag2();
  void PagToXml();

  WzrdDocCtx* c_;
  const WzrdDocSw& s_;
  WzrdOut& o_;
  bool sup_;
};

// ==== 2. Main, masks, date, group and bank ====================================================

void ClassicScr::Main() {
  // bAssign is declared for portfolio documents only. Script lines that use it must therefore be
  // written under the same switch, as DoctoModif, Folio and Save do.
  L(3, s_.portfolio ? u"var frn,frP,zdb,sys,DatIns,pGroup,bAssign;" : u"var frn,frP,zdb,sys,DatIns,pGroup;");
  L(3, u"fun Main() {");
  L(4, u"frn=new FRNT; frP=new FRNTP; zdb=new ZDB; sys=new SYS;");
  L(4, u"zdb.connect();");
  L(4, u"pGroup=" + Lit(c_->rootGrp) + u";");
  // Stored has to be set before the docType request below, because that request sends its value
  // along.
  L(4, u"if (frn.Param(1)) frn.set(\"stored\",1);");
  L(4, u"zdb.sp(\"orgBranch\",\"dBranch\"); //Branch/Store");
  // The branch list is not on the page yet, so the request takes the code from row r0 of dBranch,
  // the reply of the request queued just before it. The orgBranch line must stay ahead of this
  // one, and the same goes for the journal type request further down.
  L(4, u"zdb.sp(\"docType\",\"branch:_z_get(dBranch,r0,z_code)\"," + Prm(u"group", u"pGroup") +
           u",\"field:\",\"stored:\" & frn.get(\"stored\"),\"data:dDct\"); //document type");
  L(4, u"zdb.sp(\"orgCurrencyRate\",sys.date(),\"dCur\"); //Currency/Rate");
  if (s_.accounts) AccTypeReq(4, u"\"branch:_z_get(dBranch,r0,z_code)\"", u"sys.date()");
  TraderReq(4);
  if (s_.bank) L(4, u"zdb.stmt(\"SELECT z_dscr,z_code FROM accBank\",\"dBank\"); //bank");
  L(4, u"var ok=zdb.exec();");
  // A failed first batch leaves Main here, before any control is filled and before DoctoModif sets
  // up the page.
  L(4, u"if (ok==0) { " + ClassicLost() + u" }");
  Str fill = u"frn.set(\"branch\",zdb.get(\"dBranch\"),\"date\",sys.date(),\"group\",zdb.get(\"dDct\"),"
             u"\"currency\",zdb.get(\"dCur\"),\"trader\",zdb.get(\"dTrader\")";
  if (s_.bank) fill += u",\"bank\",zdb.get(\"dBank\")";
  // The control appears twice on purpose: the first pair loads the list of journal types, the
  // second selects E in it. Swapped, the selection would come before the list.
  if (s_.accounts) fill += u",\"jtype\",zdb.get(\"dJType\"),\"jtype\",\"E\"";
  L(4, fill + u");");
  // Must come before DoctoModif, which branches on bAssign to lock the page for assigning.
  if (s_.portfolio) L(4, u"bAssign=frn.param(2);");
  L(4, u"var g=frn.Param(0);");
  // A group handed over as page parameter 0 wins; otherwise the page starts with the group and
  // type of the wizard's context.
  L(4, u"if (g&!\"\") frn.set(\"group\",g); else frn.set(\"group\"," + Lit(c_->group) + u",\"type\"," + Lit(c_->type) +
           u");");
  // The mask rows have to exist before DoctoModif runs, because its call to Mask reads the columns
  // of the selected row.
  if (s_.accounts) L(4, u"setMask();");
  L(4, u"DoctoModif();");
  if (s_.inventory && s_.dueDate) L(4, u"DueDate();");
  L(3, u"}");
}

void ClassicScr::Masks() {
  L(3, u"fun setMask() {");
  // After the row number and name, the flags are account, concept, subaccount, project and
  // department. Concept has three values where the mask decides: 0 hides the column, 1 shows it
  // for editing, 2 shows it read-only. So row 1, with 1,2,0,1,0, gives account, a read-only
  // concept and project, without subaccount or department.
  L(4, u"setG(0,\"Normal Entry\",1,0,0,0,0);");
  L(4, u"setG(1,\"by Proyect\",1,2,0,1,0);");
  L(4, u"setG(2,\"by Department\",1,2,0,0,1);");
  L(4, u"setG(3,\"Concept/Proyecto\",1,1,1,1,0);");
  L(4, u"setG(4,\"Concept/Depart\",1,1,1,0,1);");
  L(4, u"setG(5,\"Cnc/Proyect/Depart\",1,1,1,1,1);");
  L(4, u"frn.set(\"mask\",\"Normal Entry\");");
  L(4, u"Mask();");
  L(3, u"}");
  L(3, u"fun setG(i,name,bAcc,bConc,bSubA,bProj,bDept) {");
  L(4, u"frn.setX(name,\"mask\",i,0); frn.setX(bAcc,\"mask\",i,\"acc\"); frn.setX(bConc,\"mask\",i,\"conc\");");
  L(4, u"frn.setX(bSubA,\"mask\",i,\"subA\"); frn.setX(bProj,\"mask\",i,\"proj\"); frn.setX(bDept,\"mask\",i,\"dept\");");
  L(3, u"}");
  L(3, u"fun Mask() {");
  L(4, u"var b=frn.get(\"stored\")==0, acc=frn.get(\"mask\",-1,\"acc\"), conc=frn.get(\"mask\",-1,\"conc\"), "
       u"subA=frn.get(\"mask\",-1,\"subA\"), proj=frn.get(\"mask\",-1,\"proj\"), dept=frn.get(\"mask\",-1,\"dept\");");
  L(4, u"frn.setAtt(\"accnt\",\"visible\",(b||(acc==1)) ? \"Y\" : \"N\",\"z_acc\");");
  L(4, u"frn.setAtt(\"accnt\",\"visible\",(b||(conc!=0)) ? \"Y\" : \"N\",\"z_conc\");");
  L(4, u"frn.setAtt(\"accnt\",\"modify\",(b||(conc!=2)) ? \"Y\" : \"N\",\"z_conc\");");
  L(4, u"frn.setAtt(\"accnt\",\"visible\",(b||(subA==1)) ? \"Y\" : \"N\",\"z_sub\");");
  L(4, u"frn.setAtt(\"accnt\",\"visible\",(b||(proj==1)) ? \"Y\" : \"N\",\"z_proj\");");
  L(4, u"frn.setAtt(\"accnt\",\"visible\",(b||(dept==1)) ? \"Y\" : \"N\",\"z_dept\");");
  L(3, u"}");
}

void ClassicScr::Date() {
  L(3, u"fun Date() {");
  // A date that fnDate turns into 0 is replaced by today's, before the rate and journal type
  // requests below use it.
  L(4, u"if (fnDate(\"julian\",frn.get(\"date\"))==0) frn.set(\"date\",sys.date());");
  // The currency code and journal type are remembered here because the refill below loads both
  // lists anew. They are selected again afterwards, the currency by its z_code.
  L(4, s_.accounts ? u"var curr=frn.get(\"currency\",-1,\"z_code\"), jt=frn.get(\"jtype\");"
                   : u"var curr=frn.get(\"currency\",-1,\"z_code\");");
  L(4, u"zdb.sp(\"orgCurrencyRate\",frn.get(\"date\"),\"dCur\"); //Currency/Rate");
  if (s_.accounts) AccTypeReq(4, Prm(u"branch", kBranch), u"frn.get(\"date\")");
  Send(4);
  L(4, s_.accounts ? u"frn.set(\"currency\",zdb.get(\"dCur\"),\"jtype\",zdb.get(\"dJType\"),\"jtype\",jt);"
                   : u"frn.set(\"currency\",zdb.get(\"dCur\"));");
  L(4, u"frn.setX(curr,\"currency\",-2,\"z_code\");");
  L(4, u"frn.set(\"dueDate\",fnDate(\"add\",frn.get(\"date\"),frn.get(\"dueDays\")));");
  // The open documents were asked for with the old date, so a page that already has a party runs
  // Code again to reload them. Code sends a second batch of its own.
  if (s_.portfolio) L(4, u"if (frn.get(\"code\")&!\"\") Code();");
  L(3, u"}");
}

// Loads the groups again for the present branch and stored flag, keeps the selection and then
// empties the page. If the batch fails, the function returns before the emptying, so the data
// entered stays.
void ClassicScr::Group() {
  L(3, u"fun Group() {");
  DocTypeReq(4);
  if (s_.accounts) AccTypeReq(4, Prm(u"branch", kBranch), u"frn.get(\"date\")");
  Send(4);
  Regroup(4);
  if (s_.accounts) L(4, u"var jt=frn.get(\"jtype\"); frn.set(\"jtype\",zdb.get(\"dJType\"),\"jtype\",jt);");
  L(4, u"DataDelete();");
  L(3, u"}");
}

void ClassicScr::Bank() {
  L(3, u"fun Bank() {");
  L(4, u"if (frn.get(\"stored\")==1) Group();");
  L(3, u"}");
}

// ==== 3. Stored mode, party and dialogs =======================================================

void ClassicScr::Stored() {
  L(3, u"fun Stored() {");
  // Group comes first so that the groups are fetched for the new stored flag. A lost connection
  // returns from Group alone; DoctoModif still runs and switches the controls.
  L(4, u"Group(); DoctoModif();");
  L(3, u"}");
}

// Sets up the controls for one of two modes, a stored document or a new one, and empties the page
// at the end. Save shows only for new documents, update only for stored ones, so the two are never
// visible together.
void ClassicScr::DoctoModif() {
  const bool p = s_.portfolio != 0;
  L(3, u"fun DoctoModif() {");
  if (p) {
    L(4, u"if (bAssign) {");
    // Assigning works on stored documents, so stored is forced to 1 and its control hidden. This
    // must come before the test of stored below, which then takes the stored branch and also locks
    // code; that is why code is not in the list of the next line.
    L(5, u"frn.set(\"stored\",1); frn.setAtt(\"stored\",\"visible\",\"N\");");
    Atts(5, {u"amount", u"tin", u"reference", u"comment", u"currency", u"trader"}, u"available", u"N");
    L(4, u"} else {");
    Att(5, u"stored", u"visible", u"Y");
    Atts(5, {u"amount", u"tin", u"reference", u"comment", u"code", u"currency", u"trader"}, u"available", u"Y");
    L(4, u"}");
  }
  L(4, u"if (frn.get(\"stored\")==1) {");
  Att(5, u"stored", u"clr", u"255,0,0");
  if (p) {
    Att(5, u"all", u"visible", u"Y");
    Att(5, u"code", u"available", u"N");
  }
  Atts(5, {u"folio", u"foliotxt"}, u"visible", u"Y");
  Att(5, u"save", u"visible", u"N");
  if (p) {
    // In assign mode delete and cancel are not turned on; the other portfolio pages show them for
    // a stored document.
    L(5, u"if (!bAssign) { frn.setAtt(\"delete\",\"visible\",\"Y\"); frn.setAtt(\"cancel\",\"visible\",\"Y\"); }");
  } else {
    Atts(5, {u"delete", u"cancel"}, u"visible", u"Y");
  }
  Att(5, u"update", u"visible", u"Y");
  if (p) Atts(5, {u"chargeAll", u"antiquity"}, u"visible", u"N");
  L(4, u"} else {");
  Att(5, u"stored", u"clr", u"0,0,0");
  if (p) {
    Att(5, u"all", u"visible", u"N");
    Att(5, u"code", u"available", u"Y");
  }
  Atts(5, {u"folio", u"foliotxt"}, u"visible", u"N");
  Att(5, u"save", u"visible", u"Y");
  Atts(5, {u"delete", u"cancel", u"update"}, u"visible", u"N");
  if (p) Atts(5, {u"chargeAll", u"antiquity"}, u"visible", u"Y");
  L(4, u"}");
  // Mask looks at stored as well as at the chosen mask, so the columns have to be worked out again
  // whenever the mode changes.
  if (s_.accounts) L(4, u"Mask();");
  L(4, u"DataDelete();");
  L(3, u"}");
}

void ClassicScr::Code() {
  // Three kinds of page come out of these two flags: portfolio, inventory, and the rest. Portfolio
  // wins if both switches are set.
  const bool p = s_.portfolio != 0, inv = !p && s_.inventory;
  auto code = [](const zchar* col) { return u"zdb.get(\"dCode\",\"r0\"," + Q(col) + u")"; };
  L(3, u"fun Code() {");
  L(4, u"var code=frn.get(\"code\");");
  // An empty code shows the table's first party, which the user sees and can change.
  L(4, u"if (code&=\"\") zdb.stmt(\"SELECT * FROM " + Str(PartyTbl()) + u" LIMIT 1\",\"dCode\");");
  L(4, u"else zdb.stmt(\"SELECT * FROM " + Str(PartyTbl()) + u" WHERE z_code=\" & " + Sql(u"code") +
           u" & \" LIMIT 1\",\"dCode\");");
  TraderReq(4);
  if (inv) {
    L(4, u"zdb.sp(\"" + Prefix() + u"Monitor\"," + Prm(u"branch", kBranch) + u"," + Prm(u"code", u"code") +
             u",\"data:dTrade\");");
  }
  // The code comes from the dCode reply of the same batch, not from the page. With an empty code
  // the open documents are thus those of the party that is actually shown.
  if (p) PortfolioReq(4, u"\"code:_z_get(dCode,r0,z_code)\"", true);
  Send(4);
  // Stands after Send, so a failed request keeps the old page, and before the sets below, because
  // DataDelete empties code, tin, NameAddr and portfolio, which are about to be filled.
  if (p) L(4, u"DataDelete();");
  L(4, u"frn.set(\"trader\",zdb.get(\"dTrader\"));");
  Str set = u"frn.set(\"code\"," + code(u"z_code") + u",\"tin\"," + code(u"z_tin");
  if (!p) {
    set += u",\"addressee\"," + code(u"z_name") + u",\"dueDays\"," + code(u"z_dayscred") + u",\"dueDays2\"," +
           code(u"z_dayscred");
    // One script call spread over two lines: this one ends in a comma and the next closes the
    // parenthesis, so neither can be moved or dropped alone.
    L(4, set + u",");
    L(5, u"\"discount1\"," + code(u"z_discount1") + u",\"discount2\"," + code(u"z_discount2") + u",\"discount3\"," +
             code(u"z_discount3") + u",\"crdLimit\"," + code(u"z_crdlimit") + u",\"crdLimit2\"," + code(u"z_crdlimit") +
             u");");
  } else {
    L(4, set + u");");
  }
  // Selects the party's trader by code in the trader list, so it has to follow the refill of that
  // list above.
  L(4, u"frn.setX(zdb.get(\"dCode\",\"r0\",\"z_trader\"),\"trader\",-2,\"z_code\");");
  L(4, u"frn.setM(\"NameAddr\"," + code(u"z_name") + u"," + code(u"z_addr1") + u"," + code(u"z_addr2") + u"," +
           code(u"z_city") + u");");
  // The message uses the script variable code, which still holds what the user typed; the page's
  // own code field has been overwritten from dCode by then.
  const Str notFound = u"if (zdb.N(\"dCode\")==0) frn.message(\"Code \" & code & \" not found\",\"Error\",\"Ok\");";
  if (inv) {
    // Balance plus debits minus credits: 100 with debits of 50 and credits of 30 shows 120.
    L(4, u"frn.set(\"balance2\",zdb.get(\"dTrade\",\"r0\",\"z_balance\")+zdb.get(\"dTrade\",\"r0\",\"z_debit\")-"
         u"zdb.get(\"dTrade\",\"r0\",\"z_credit\"));");
    L(4, u"frn.setM(\"comment\"," + code(u"z_shipto") + u"," + code(u"z_shipto2") + u"," + code(u"z_shipto3") + u");");
    L(4, notFound);
    L(4, u"Total();");
    if (s_.dueDate) L(4, u"DueDate();");
  } else if (p) {
    L(4, notFound);
    L(4, u"frn.set(\"portfolio\",zdb.get(\"dBal\"));");
    L(4, u"Total();");
  }
  L(3, u"}");
}

void ClassicScr::Dialogs() {
  L(3, u"fun SearchCode() {");
  L(4, sup_ ? u"frn.dialog(\"SuppSearch\",\"code\",\"max\");" : u"frn.dialog(\"custSearch\",\"code\",\"max\");");
  L(3, u"}");
  L(3, u"fun FolioSearch() {");
  L(4, u"frn.dialog(\"folioSearch\"," + kBranch + u"," + kType + u",\"folio\");");
  L(3, u"}");
  L(3, u"fun Window(arch,cmp,cmp2,cmp3) {");
  L(4, u"frn.dialog(arch,cmp,cmp2,cmp3);");
  L(3, u"}");
}

// A page has one grid, and portfolio is tested before inventory. The chosen writer puts its
// functions at this point, inside the class Main.
void ClassicScr::Grid() {
  if (s_.portfolio) WzrdDocPrtfScr(c_, 1);
  else if (s_.inventory) WzrdDocItemsScr(c_, s_.dueDate, s_.advance, s_.tax, s_.price, c_->nd);
  else WzrdDocAccScr(c_, s_.accounts);
}

// ==== 4. Due date, currency, emptying, previous documents and advances ========================

void ClassicScr::DueDate() {
  L(3, u"fun DueDate() {");
  L(4, u"frn.set(\"dueDate\",fnDate(\"add\",frn.get(\"date\"),frn.get(\"dueDays\")));");
  L(4, u"if (frn.get(\"dueDays\")==0) frn.set(\"terms\",\"Cash\"); "
       u"else frn.set(\"terms\",frn.get(\"dueDays\") & \" days from invoice date\");");
  L(3, u"}");
}

void ClassicScr::CurrencyRate() {
  L(3, u"fun CurrencyRate() {");
  // A first rate has no previous one to convert from: the amounts stay.
  L(4, u"var prv=frn.getPrv(\"rate\"), r=frn.get(\"rate\"), i=0, n=0;");
  if (s_.inventory) {
    const Str col = sup_ ? u"\"z_amount\"" : u"\"z_price\"";
    // The loop stops before the last row of the grid: with 4 rows n is 3 and rows 0 to 2 are
    // converted.
    L(4, u"n=frn.N(\"items\")-1;");
    // Amounts move from the old rate to the new one by prv/r: 100 entered at rate 1 becomes 5 at
    // rate 20. The test of r also keeps the division from meeting a zero.
    L(4, u"if ((prv!=0)&&(r!=0)) { for (i=0;i<n;i++) frn.setX(frn.get(\"items\",i," + col + u")*prv/r,\"items\",i," + col +
             u"); }");
  } else if (!s_.portfolio) {
    L(4, u"if ((prv!=0)&&(r!=0)) frn.set(\"amount\",frn.get(\"amount\")*prv/r);");
  } else {
    // Portfolio amounts are not converted on the page. The rate is a parameter of the request, so
    // the list is fetched again instead.
    PortfolioReq(4, Prm(u"code", u"frn.get(\"code\")"), true);
    Send(4);
    L(4, u"frn.set(\"portfolio\",zdb.get(\"dBal\"));");
  }
  L(4, u"Total();");
  L(3, u"}");
  L(3, u"fun RateSearch() {");
  L(4, u"frn.dialog(\"rateSearch\",frn.get(\"currency\"),\"rate\");");
  L(3, u"}");
}

void ClassicScr::Documents() {
  L(3, u"fun Documents() {");
  L(4, u"frn.dialog(\"opePrvDoc\"," + kBranch + u"," + kType + u",frn.get(\"code\")," + (s_.inventory ? u"0" : u"1") +
           u",frn.get(\"date\"));");
  L(3, u"}");
}

void ClassicScr::DataDelete() {
  // Builds one frn.set call from pairs of a control and an empty text. It opens with folio and
  // status, which are always emptied, so each added pair can simply start with a comma. A control
  // is named only when its switch is on.
  Str l = u"frn.set(\"folio\",\"\",\"status\",\"\"";
  auto add = [&](bool on, std::initializer_list<const zchar*> ids) {
    if (!on) return;
    for (const zchar* id : ids) {
      l.push_back(u',');
      l += Q(id);
      l += u",\"\"";
    }
  };
  add(s_.acrCode, {u"code"});
  add(s_.address, {u"NameAddr"});
  add(s_.tin, {u"tin"});
  add(s_.reference, {u"reference"});
  add(s_.freight, {u"freight"});
  add(s_.customs, {u"reference2"});
  add(s_.referenceDate, {u"refDate"});
  add(s_.comments, {u"comment"});
  add(s_.dueDate, {u"dueDays"});
  add(s_.interest, {u"interestp", u"interest"});
  add(s_.discounts, {u"discount", u"discount1", u"discount2", u"discount3"});
  add(s_.tax, {u"tax"});
  add(s_.tax2, {u"tax2"});
  add(s_.inventory, {u"items"});
  add(s_.portfolio, {u"portfolio", u"toassign"});
  add(s_.accounts, {u"accnt"});
  add(s_.advance, {u"advance", u"z_portfolio", u"amount"});
  add(s_.authorizes, {u"addressee", u"requests", u"authorizes"});
  add(true, {u"total", u"amount", u"prvDoc"});
  L(3, u"fun DataDelete() {");
  L(4, l + u");");
  // The c1 column of the selected group decides whether the party controls show: N hides them,
  // anything else brings them back. Since Group ends with DataDelete, a change of group updates
  // this too.
  L(4, u"if (frn.get(\"group\",-1,\"c1\")&=\"N\") {");
  Atts(5, {u"code", u"code2", u"c", u"tin", u"tin2", u"NameAddr"}, u"visible", u"N");
  L(4, u"} else {");
  Atts(5, {u"code", u"code2", u"c", u"tin", u"tin2", u"NameAddr"}, u"visible", u"Y");
  L(4, u"}");
  // Runs after the emptying, so the totals are worked out from the cleared controls.
  L(4, u"Total();");
  if (s_.dueDate) L(4, u"DueDate();");
  L(3, u"}");
}

void ClassicScr::DocumentsExe() {
  L(3, u"fun DocumentsExe(branch,type,folio) {");
  L(4, u"zdb.sp(\"docGet\"," + Prm(u"branch", u"branch") + u"," + Prm(u"type", u"type") + u"," + Prm(u"folio", u"folio") +
           u",\"prev:1\",\"data:datDoc\");");
  Send(4);
  // XmlToPag2 is used instead of XmlToPag so that the new document keeps its own date and does not
  // take over the number of the earlier one.
  L(4, u"XmlToPag2();");
  // Must follow XmlToPag2, which copies the earlier document's own reference. If order 12 was made
  // from quote 7, that call leaves 7 here, and this line replaces it with 12, the document really
  // being continued.
  L(4, u"frn.set(\"z_prvbranch\",branch,\"z_prvtype\",type,\"z_prvfolio\",folio);");
  L(4, s_.portfolio ? u"Amount();" : u"Total();");
  L(3, u"}");
}

void ClassicScr::PrvItems() {
  L(3, u"fun PrvItems() {");
  L(4, u"frn.dialog(\"opePrvItems\",\"items\"," + kBranch + u"," + kType + u",frn.get(\"code\")," + CodeOf(u"store") +
           u");");
  L(3, u"}");
}

void ClassicScr::Advance() {
  L(3, u"fun Advance() {");
  // The page's amount is net of the advance, so the two are added to hand over the full sum: 80
  // with an advance of 20 gives 100.
  L(4, u"frn.dialog(\"opeAdvance\"," + kBranch + u",frn.get(\"code\"),frn.get(\"rate\"),frn.get(\"date\"),"
           u"frn.get(\"amount\")+frn.get(\"advance\")," +
           (sup_ ? u"\"Payable\"" : u"\"Receivable\"") + u");");
  L(3, u"}");
}

// ==== 5. Folio, save and delete ===============================================================

void ClassicScr::Folio() {
  const Str key = Prm(u"branch", kBranch) + u"," + Prm(u"type", kType) + u"," + Prm(u"folio", u"frn.get(\"folio\")");
  L(3, u"fun Folio() {");
  if (!s_.portfolio) {
    L(4, u"zdb.sp(\"docGet\"," + key + u",\"data:datDoc\",\"serials:1\");");
    Send(4);
    L(4, u"XmlToPag();");
    L(4, u"frn.set(\"crdLimit2\",zdb.get(\"datDoc\",\"z_limc\"),\"balance2\",zdb.get(\"datDoc\",\"z_saldoc\"));");
    L(4, u"frn.rst(\"poliza\");");
    // Has to follow XmlToPag, which is what brings the loaded document's days into dueDays.
    L(4, u"frn.set(\"dueDays2\",frn.get(\"dueDays\"));");
    // The page is filled before err is looked at, so the status is shown beside whatever was
    // returned. An unlisted value is shown as it is, while the portfolio branch below shows an
    // empty status for it.
    L(4, u"var err=zdb.get(\"datDoc\",\"err\");");
    L(4, u"if (err==1001) frn.set(\"status\",\"Referenced Document\");");
    L(4, u"else if (err==1002) frn.set(\"status\",\"Document not found\");");
    L(4, u"else if (err==1003) frn.set(\"status\",\"Canceled Document\");");
    L(4, u"else frn.set(\"status\",err);");
    L(4, u"Total();");
  } else {
    // The all control narrows the request only when it reads 0; any other content, an empty one
    // included, asks for all.
    L(4, u"var all=\"Y\"; if (frn.get(\"all\")&=\"0\") all=\"N\";");
    L(4, u"zdb.sp(\"docGet\"," + key + u"," + Prm(u"z_all", u"all") + u"," + Prm(u"assign", u"bAssign") +
             u",\"data:datDoc\");");
    Send(4);
    L(4, u"XmlToPag();");
    L(4, u"var err=zdb.get(\"datDoc\",\"err\");");
    L(4, u"if (err==1001) frn.set(\"status\",\"Refereced Document\");");
    L(4, u"else if (err==1002) frn.set(\"status\",\"Document not found\");");
    L(4, u"else frn.set(\"status\",\"\");");
    L(4, u"Amount();");
  }
  L(3, u"}");
}

void ClassicScr::Save() {
  const bool p = s_.portfolio != 0;
  L(3, u"fun Save() {");
  // The switch has three strengths: below 2 nothing is checked, 2 warns and lets the user go on, 3
  // and above refuses. The comparison is strict, so an amount equal to what is available passes:
  // 500 against 500 is saved.
  if (s_.creditLimit == 2) {
    // Escape leaves the window's answer empty, which reads as 0: the save stops.
    L(4, u"if (frn.get(\"available\")<frn.get(\"amount\")) {");
    L(5, u"if (frn.message(\"Credit limit is exceeded. Press <Enter> to continue. Or <Esc> to abort\",\"Error\",\"Ok\")==0) "
         u"return 0;");
    L(4, u"}");
  } else if (s_.creditLimit >= 3) {
    L(4, u"if (frn.get(\"available\")<frn.get(\"amount\")) "
         u"return frn.message(\"Credit limit is exceeded. Press <Enter> to continue\",\"Error\",\"Ok\");");
  }
  if (p) {
    // Both refusals return before PagToXml, so nothing has been queued or written into DatIns yet.
    L(4, u"if (frn.get(\"toassign\")<0) { frn.message(\"toassign can not be negative\",\"Error\"); return 0; }");
    L(4, u"if (frn.get(\"amount\")<0) { frn.message(\"Negative amount no allowed\"); return 0; }");
  }
  // DatIns must be complete before docSave is queued with it. The same function serves new and
  // stored documents; the update flag carries the difference.
  L(4, u"PagToXml();");
  L(4, Str(u"zdb.sp(\"docSave\",DatIns,\"update:\" & frn.get(\"stored\")") + (p ? u",\"assign:\" & bAssign" : u"") +
           u",\"data:data\");");
  DocTypeReq(4);
  if (p) PortfolioReq(4, Prm(u"code", u"frn.get(\"code\")"), false);
  Send(4);
  Regroup(4);
  if (!p) {
    L(4, u"frn.set(\"crdLimit2\",zdb.get(\"dat\",\"z_limc\"),\"balance2\",zdb.get(\"dat\",\"z_saldoc\"));");
  } else {
    L(4, u"frn.set(\"portfolio\",zdb.get(\"dBal\"));");
    L(4, u"Total();");
  }
  // A refused save shows the server's error and does not call DataDelete, so the user can correct
  // the entry and save again.
  L(4, u"if (zdb.get(\"data\",\"ok\")==0) frn.dialog(\"save\",zdb.get(\"data\",\"err\"));");
  L(4, u"else if (frn.get(\"stored\")==1) {");
  L(5, u"frn.dialog(\"save\",\"Folio \\\"\" & frn.get(\"folio\") & \"\\\" was successfully modified\");");
  L(5, u"DataDelete(); frn.setPos(\"folio\");");
  L(4, u"} else {");
  L(5, u"frn.dialog(\"save\",\"Folio \\\"\" & zdb.get(\"data\",\"z_folio\") & \"\\\" saved, and new  journal \" & "
       u"zdb.get(\"dct\",\"z_poliza\",\"tpoliza\") & \" \" & zdb.get(\"dct\",\"z_poliza\",\"npoliza\"));");
  // A portfolio page is not emptied here, because DataDelete would also clear the open documents
  // that were just loaded from dBal.
  L(5, p ? u"frn.setPos(\"code\");" : u"DataDelete(); frn.setPos(\"code\");");
  L(4, u"}");
  L(3, u"}");
}

// Serves both deleting and canceling; bCancel goes to the server and picks the message afterwards.
void ClassicScr::Delete() {
  L(3, u"fun Delete(bCancel) {");
  L(4, u"zdb.sp(\"docDelete\"," + Prm(u"branch", kBranch) + u"," + Prm(u"type", kType) + u"," +
           Prm(u"folio", u"frn.get(\"folio\")") + u",\"cancel:\" & bCancel,\"data:dDel\");");
  DocTypeReq(4);
  Send(4);
  Regroup(4);
  L(4, u"frn.set(\"crdLimit2\",zdb.get(\"dat\",\"z_limc\"),\"balance2\",zdb.get(\"dat\",\"z_saldoc\"));");
  L(4, u"if (zdb.get(\"dDel\",\"ok\")==0) frn.dialog(\"save\",zdb.get(\"dDel\",\"err\"));");
  L(4, u"else {");
  // The message reads the folio from the page, so it has to come before DataDelete, which empties
  // that control.
  L(5, u"if (bCancel) frn.dialog(\"save\",\"Document Canceled: \" & frn.get(\"folio\")); "
       u"else frn.dialog(\"save\",\"Document Deleted: \" & frn.get(\"folio\"));");
  L(5, u"DataDelete(); frn.setPos(\"folio\");");
  L(4, u"}");
  L(3, u"}");
}

// ==== 6. The field mapping ====================================================================

void ClassicScr::XmlToPag() {
  L(3, u"fun XmlToPag() {");
  L(4, u"getTrade(\"z_date\",\"date\"); getTrade(\"z_folio\",\"document\");");
  L(4, u"XmlToPag2();");
  L(3, u"}");
}

// Copies the reply datDoc into the controls, the reverse of PagToXml. A field that is to survive
// saving and loading has to be added to both, under the same switch.
void ClassicScr::XmlToPag2() {
  // With byCode the written call carries z_code as third argument, and the control is then set
  // through that column instead of by plain value, as lists like currency, trader and store need.
  auto get = [](const zchar* fld, const zchar* id, bool byCode = false) {
    return u"getTrade(" + Q(fld) + u"," + Q(id) + (byCode ? u",\"z_code\");" : u");");
  };
  L(3, u"fun XmlToPag2() {");
  if (s_.authorizes) L(4, get(u"z_addressee", u"addressee") + u" " + get(u"z_requests", u"requests") + u" " +
                          get(u"z_authorizes", u"authorizes"));
  if (s_.bank) L(4, get(u"z_bank", u"bank"));
  if (s_.currency) L(4, get(u"z_currency", u"currency", true) + u" " + get(u"z_rate", u"rate"));
  if (s_.acrCode) L(4, get(u"z_code", u"code"));
  if (s_.address) L(4, get(u"z_nameaddr", u"NameAddr"));
  if (s_.tin) L(4, get(u"z_tin", u"tin"));
  if (s_.trader) L(4, get(u"z_trader", u"trader", true));
  if (s_.reference) L(4, get(u"z_reference", u"reference"));
  if (s_.referenceDate) {
    // Stored either way: the newer name first.
    L(4, u"if (zdb.get(\"datDoc\",\"z_refDate\")&!\"\") getTrade(\"z_refDate\",\"refDate\"); "
         u"else getTrade(\"z_refdate\",\"refDate\");");
  }
  if (s_.customs) L(4, get(u"z_reference2", u"reference2"));
  L(4, get(u"z_prvdoc", u"prvDoc"));
  if (s_.discounts) {
    L(4, get(u"z_discount1", u"discount1") + u" " + get(u"z_discount2", u"discount2") + u" " +
             get(u"z_discount3", u"discount3") + u" " + get(u"z_discount", u"discount"));
  }
  if (s_.dueDate) L(4, get(u"z_duedays", u"dueDays") + u" " + get(u"z_duedate", u"dueDate"));
  if (s_.terms) L(4, get(u"z_terms", u"terms"));
  L(4, get(u"z_total", u"total"));
  if (s_.freight) L(4, get(u"z_freight", u"freight"));
  if (s_.tax) L(4, get(u"z_tax", u"tax"));
  if (s_.tax2) L(4, get(u"z_tax2", u"tax2"));
  if (s_.interest) L(4, get(u"z_interestp", u"interestp") + u" " + get(u"z_interest", u"interest"));
  if (s_.advance) L(4, get(u"z_advance", u"advance") + u" frn.set(\"z_portfolio\",zdb.get(\"datDoc\",\"z_portfolio\"));");
  if (s_.portfolio) L(4, get(u"z_toassign", u"toassign"));
  L(4, u"frn.set(\"amount\",zdb.get(\"datDoc\"," + Q(CreditFld()) + u")-zdb.get(\"datDoc\",\"z_advance\")); " +
           get(u"z_amount", u"amount"));
  if (s_.comments) L(4, get(u"z_comment", u"comment"));
  L(4, u"frn.set(\"z_prvbranch\",zdb.get(\"datDoc\",\"z_prvbranch\"),\"z_prvtype\",zdb.get(\"datDoc\",\"z_prvtype\"),"
       u"\"z_prvfolio\",zdb.get(\"datDoc\",\"z_prvfolio\"));");
  if (s_.inventory) {
    Str l = get(u"z_store", u"store", true);
    if (s_.transfer) l += u" " + get(u"z_deststore", u"deststore", true);
    L(4, l + u" " + get(u"z_items", u"items"));
  }
  if (s_.portfolio) L(4, get(u"z_portfolio", u"portfolio"));
  if (s_.accounts) L(4, get(u"z_acc", u"accnt") + u" " + get(u"z_month13", u"month13"));
  L(3, u"}");
  // Plain fields are called without att, so the function relies on a left-out argument having
  // length 0. setTrade, the opposite direction, rests on the same rule.
  L(3, u"fun getTrade(cmp1,cmp2,att) { var a=zdb.get(\"datDoc\",cmp1); if (strlen(att)>0) { frn.setX(a,cmp2,-2,att);} "
       u"else frn.set(cmp2,a);}");
}

void ClassicScr::PagToXml() {
  auto set = [](const zchar* fld, const zchar* id, bool byCode = false) {
    return u"setTrade(" + Q(fld) + u"," + Q(id) + (byCode ? u",\"z_code\");" : u");");
  };
  // Copies a column of the selected document type into DatIns under the same name, for values the
  // user does not enter.
  auto typeCol = [](const zchar* fld) { return u"setXml(DatIns," + Q(fld) + u",frn.get(\"type\",-1," + Q(fld) + u"));"; };
  L(3, u"fun PagToXml() {");
  // DatIns lives as long as the page: a field of the last document must not go out again.
  L(4, u"rstXml(DatIns);");
  L(4, set(u"z_branch", u"branch", true) + u" " + set(u"z_type", u"type", true) + u" " + set(u"z_folio", u"folio") + u" " +
           set(u"z_date", u"date"));
  // Account documents let the user choose the journal type; for the others it comes from the
  // selected document type.
  L(4, s_.accounts ? set(u"z_jtype", u"jtype") : typeCol(u"z_jtype"));
  L(4, typeCol(u"z_journal") + u" " + typeCol(u"z_trade") + u" " + set(u"z_prvdoc", u"prvDoc"));
  if (s_.currency) L(4, set(u"z_currency", u"currency", true) + u" " + set(u"z_rate", u"rate"));
  // Optional fields are gathered here and written as one line, or as none when every switch of the
  // set is off. The text must be cleared before the next set, or the earlier calls would be
  // written twice.
  Str l;
  auto add = [&](bool on, const Str& x) {
    if (on) Join(l, x);
  };
  add(s_.reference, set(u"z_reference", u"reference"));
  add(s_.referenceDate, set(u"z_refDate", u"refDate"));
  add(s_.customs, set(u"z_reference2", u"reference2"));
  add(s_.comments, set(u"z_comment", u"comment"));
  if (!l.empty()) L(4, l);
  if (s_.discounts) {
    L(4, set(u"z_discount1", u"discount1") + u" " + set(u"z_discount2", u"discount2") + u" " +
             set(u"z_discount3", u"discount3") + u" " + set(u"z_discount", u"discount"));
  }
  // Supplier documents send the discount under this name too, whether or not the discounts switch
  // is on.
  if (sup_) L(4, set(u"z_insidediscount", u"discount"));
  l.clear();
  add(s_.freight, set(u"z_freight", u"freight"));
  add(s_.bank, set(u"z_bank", u"bank"));
  if (!l.empty()) L(4, l);
  if (s_.authorizes) {
    L(4, set(u"z_addressee", u"addressee") + u" " + set(u"z_requests", u"requests") + u" " +
             set(u"z_authorizes", u"authorizes"));
  }
  l.clear();
  add(s_.acrCode, set(u"z_code", u"code"));
  add(s_.trader, set(u"z_trader", u"trader", true));
  add(s_.tin, set(u"z_tin", u"tin"));
  add(s_.address, set(u"z_nameaddr", u"NameAddr"));
  if (!l.empty()) L(4, l);
  l.clear();
  add(s_.dueDate, set(u"z_duedays", u"dueDays") + u" " + set(u"z_duedate", u"dueDate"));
  add(s_.terms, set(u"z_terms", u"terms"));
  if (!l.empty()) L(4, l);
  if (s_.advance) L(4, set(u"z_advance", u"advance") + u" setXml(DatIns,\"z_portfolio\",frn.get(\"z_portfolio\"));");
  if (s_.portfolio) L(4, set(u"z_toassign", u"toassign"));
  // The opposite of the netting on the page: an amount of 80 and an advance of 20 go out as 100 in
  // the credit or debit field, while z_amount below carries the 80.
  L(4, u"setXml(DatIns," + Q(CreditFld()) + u",frn.get(\"amount\")+frn.get(\"advance\"));");
  L(4, set(u"z_amount", u"amount"));
  l.clear();
  add(s_.tax, set(u"z_tax", u"tax"));
  add(s_.tax2, set(u"z_tax2", u"tax2"));
  add(s_.interest, set(u"z_interestp", u"interestp") + u" " + set(u"z_interest", u"interest"));
  if (!l.empty()) L(4, l);
  if (s_.inventory) {
    Str inv = typeCol(u"z_inv") + u" " + set(u"z_store", u"store", true);
    if (s_.transfer) inv += u" " + set(u"z_deststore", u"deststore", true);
    L(4, inv + u" " + set(u"z_items", u"items"));
    // The total goes out under a field name chosen by the type's z_sttstc letter. With S it is
    // z_purchase for a supplier and z_sale for a customer; R gives z_return on both sides. A
    // letter outside the list leaves sf at "error", and the total is then written under that name.
    L(4, u"var st=frn.get(\"type\",-1,\"z_sttstc\"), sf=\"error\";");
    L(4, Str(u"if (st&=\"S\") sf=") + (sup_ ? u"\"z_purchase\"" : u"\"z_sale\"") +
             u"; else if (st&=\"R\") sf=\"z_return\"; else if (st&=\"B\") sf=\"z_bonus\"; "
             u"else if (st&=\"D\") sf=\"z_dnote\"; else if (st&=\"C\") sf=\"z_cnote\";");
    L(4, u"setTrade(sf,\"total\");");
  } else {
    L(4, set(u"z_total", u"total"));
  }
  if (s_.portfolio) L(4, set(u"z_portfolio", u"portfolio"));
  if (s_.accounts) L(4, set(u"z_acc", u"accnt") + u" " + set(u"z_month13", u"month13"));
  L(4, u"setXml(DatIns,\"z_prvbranch\",frn.get(\"z_prvbranch\")); setXml(DatIns,\"z_prvtype\",frn.get(\"z_prvtype\")); "
       u"setXml(DatIns,\"z_prvfolio\",frn.get(\"z_prvfolio\"));");
  L(3, u"}");
  L(3, u"fun setTrade(cmp1,cmp2,att) { var a=strlen(att)>0?frn.get(cmp2,-1,att):frn.get(cmp2); setXml(DatIns,cmp1,a);}");
}

// Writes the script in its final order. A function written under a switch may be called only from
// lines under that switch: DueDate, setMask and Mask are kept in step this way, and a new call to
// them needs the same test.
void ClassicScr::Write() {
  // The script uses & and < as operators; inside CDATA they can stand in the page's XML without
  // being escaped.
  o_.Tabs(1).Raw(u"<script>").BeginCData().Eol();
  L(2, u"InstallDriver(\"ZDB8\");");
  L(2, u"class Main {");
  Main();
  if (s_.accounts) Masks();
  Date();
  Group();
  if (s_.bank) Bank();
  Stored();
  DoctoModif();
  Code();
  Dialogs();
  Grid();
  if (s_.dueDate) DueDate();
  if (s_.currency) CurrencyRate();
  Documents();
  DataDelete();
  DocumentsExe();
  PrvItems();
  if (s_.advance) Advance();
  Folio();
  Save();
  Delete();
  XmlToPag();
  XmlToPag2();
  PagToXml();
  L(2, u"}");
  o_.Tabs(1).EndCData().Raw(u"</script>").Eol();
  // Closes the pag element after the script, so nothing more can be added to the page's content
  // from here on.
  o_.Close(u"pag").Eol();
}

}  // namespace

// The writer lives only for this call; its result is the text appended to the context's outTxt.
void WzrdDocClassicScr(WzrdDocCtx* c) { ClassicScr(c).Write(); }
