// The current script's handlers of the header fields: the party code, the due date, the
// currency and its rate, emptying the document, previous documents, advances and folios.
#include <string>

#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/wizards/document/WzrdDocScr.h"

using namespace wzrd_scr;

namespace {

// These two constants hold script text, not values. They are pasted into generated lines and
// evaluated when the page runs, so they can stand wherever the script language accepts an
// expression.
const Str kDate = u"frn.get(\"date\")";
const Str kRate = u"frn.get(\"rate\")";

}  // namespace

// Emits the script variable crd, which later lines of the same script function read, so the call
// has to come before them. ds names the party's dataset and rateDs the one with the rate of the
// limit's own currency: Code passes its own pair, CreditFields the pair whose names end in 2.
void WzrdDocScr::CrdLimit(int tabs, const Str& ds, const Str& rateDs) {
  // The credit limit in the document's currency.
  L(tabs, u"var crd=zdb.get(" + Q(ds) + u",\"r0\",\"z_crdlimit\");");
  // The conversion applies only when the limit's currency differs from the document's: limit times
  // its own rate, divided by the document's rate. A limit of 1000 at rate 20 in a document at rate
  // 10 becomes 1000*20/10 = 2000.
  if (s_.currency) {
    L(tabs, u"if (zdb.get(" + Q(ds) + u",\"r0\",\"z_crdlimitcurr\")&!" + CodeOf(u"currencyN") + u") crd=crd*zdb.get(" +
                Q(rateDs) + u",\"r0\",\"z_rate\")/" + Or1(kRate) + u";");
  }
}

// Only queues the three credit queries; the caller runs them with Exec. Their conditions read the
// party and date out of datDoc, so the docGet request that fills datDoc has to be queued first, as
// Folio and PrvDocumentExe do.
void WzrdDocScr::CreditStmts(int tabs) {
  L(tabs, u"zdb.stmt(\"SELECT * FROM " + Str(PartyTbl()) +
              u" WHERE z_code='_z_get(datDoc,z_code)' LIMIT 1\",\"dCode2\");");
  // Picks the latest rate up to the end of the document's day: 23:59:59 lets in a rate stored at
  // any hour of that date, and the descending order with LIMIT 1 keeps the newest. With rates of 3
  // May and 9 May, a document of 7 May gets the one of 3 May.
  L(tabs, u"zdb.stmt(\"SELECT z_rate FROM orgRate WHERE z_code='_z_get(dCode2,r0,z_crdlimitcurr)' AND "
          u"z_date<='_z_get(datDoc,z_date) 23:59:59' ORDER BY z_date DESC LIMIT 1\",\"dCrdLimitRate2\","
          u"\"if N(dCode2)>'0'\");");
  L(tabs, u"zdb.stmt(\"SELECT SUM(z_debit) AS z_debit,SUM(z_credit) AS z_credit FROM " + Str(TradeTbl()) +
              u" WHERE z_code='_z_get(datDoc,z_code)' AND z_currency=''\",\"dBal2\");");
}

// Needs the datasets of CreditStmts already filled, and the page already loaded by XmlToPag,
// because the balance is divided by the rate field. Emitted earlier, it would use the rate of
// whatever was on the page before.
void WzrdDocScr::CreditFields(int tabs) {
  CrdLimit(tabs, u"dCode2", u"dCrdLimitRate2");
  // The subtraction is turned round for suppliers, so that a positive balance is the amount still
  // owed on either side. A supplier with credits of 500 and debits of 200 has 300, which at a
  // document rate of 10 shows as 30.
  const Str bal = c_->supplierSide ? u"zdb.get(\"dBal2\",\"r0\",\"z_credit\")-zdb.get(\"dBal2\",\"r0\",\"z_debit\")"
                                   : u"zdb.get(\"dBal2\",\"r0\",\"z_debit\")-zdb.get(\"dBal2\",\"r0\",\"z_credit\")";
  L(tabs, u"var bal=(" + bal + u")/" + Or1(kRate) + u";");
  L(tabs, u"frn.set(\"crdLimit\",crd,\"balance\",bal,\"available\",crd-bal);");
}

// ==== Code and CodeRst ========================================================================

void WzrdDocScr::Code() {
  // Any level from 1 up shows the limit, balance and available amount. Save looks at the same
  // switch again: above 1 it also tests the limit, and at 3 it refuses instead of asking.
  const bool crd = s_.creditLimit >= 1;
  const bool prtf = s_.portfolio && !s_.prevDocRequired;
  // The script function queues all its queries, runs them in one Exec and then fills the fields.
  // With an empty code the queries are skipped but the filling still runs on the reset datasets,
  // which is how DataDelete uses it to blank the party's data.
  L(2, u"fun Code() {");
  Str rst = u"zdb.rst(\"dCode\");";
  if (crd) rst += u" zdb.rst(\"dBal\"); zdb.rst(\"dCrdLimitRate\");";
  if (prtf) rst += u" zdb.rst(\"dPortfolio\");";
  L(3, rst);
  L(3, u"var code=frn.get(\"code\");");
  L(3, u"if (code&!\"\") {");
  L(4, u"zdb.stmt(\"SELECT * FROM " + Str(PartyTbl()) + u" WHERE z_code=\" & " + Sql(u"code") +
           u" & \" LIMIT 1\",\"dCode\");");
  if (crd) {
    // The limit's currency is taken from dCode by a marker inside the query, so this line has to
    // follow the one that queues dCode. The date comes from the page, since the party may be typed
    // before any document is stored.
    L(4, u"zdb.stmt(\"SELECT z_rate FROM orgRate WHERE z_code='_z_get(dCode,r0,z_crdlimitcurr)' AND z_date<=\" & " +
             Sql(kDate + u" & \" 23:59:59\"") + u" & \" ORDER BY z_date DESC LIMIT 1\",\"dCrdLimitRate\");");
    L(4, u"zdb.stmt(\"SELECT SUM(z_debit) AS z_debit,SUM(z_credit) AS z_credit FROM " + Str(TradeTbl()) +
             u" WHERE z_code=\" & " + Sql(u"code") + u" & \" AND z_currency=''\",\"dBal\");");
  }
  if (prtf) {
    Str q = u"zdb.sp(\"" + Str(PrtfProc()) + u"\",\"dPortfolio\"," + Prm(u"code", u"code");
    if (!s_.multiBranch) q += u"," + Prm(u"branch", CodeOf(u"branchN"));
    q += u"," + Prm(u"currency", CodeOf(u"currencyN")) + u",\"rate:\" & " + RateArg(kRate) + u"," +
         Prm(u"date", kDate) + u");";
    L(4, q);
  }
  L(4, crd ? u"if (!Exec(\"dCode\",\"dCrdLimitRate\",\"dBal\")) return 0;" : u"if (!Exec(\"dCode\")) return 0;");
  // Neither refusal below returns. The filling lines still run, and as dCode is empty or has just
  // been reset, the code and the other party fields are written from an empty dataset while the
  // cursor goes back to the code.
  L(4, u"if (zdb.N(\"dCode\")==0) {");
  L(5, Msg(u"tr(\"Code\") & \" \" & code & \" \" & tr(\"not found\")", u"Error", u"Ok") + u";");
  L(5, u"frn.setPos(\"code\");");
  // An inactive party is refused only for new documents, so existing ones that carry it can still
  // be opened in the other modes.
  L(4, u"} else if ((opMode&=\"new\")&&(zdb.get(\"dCode\",\"r0\",\"z_status\")==1)) {");
  L(5, crd ? u"zdb.rst(\"dCode\"); zdb.rst(\"dBal\"); zdb.rst(\"dCrdLimitRate\");" : u"zdb.rst(\"dCode\");");
  L(5, Msg(u"tr(\"Code\") & \" \" & code & \" \" & tr(\"is marked as inactive, cannot be used in a new document\")",
           u"Error", u"Ok") + u";");
  L(5, u"frn.setPos(\"code\");");
  L(4, u"}");
  L(3, u"}");
  // Has to precede the frn.set call built below, which takes crd as the value of crdLimit.
  if (crd) CrdLimit(3, u"dCode", u"dCrdLimitRate");
  Str set = u"frn.set(\"code\",zdb.get(\"dCode\",\"r0\",\"z_code\")";
  auto add = [&](const zchar* id, const zchar* col) {
    set += u",\r\t\t\t\t\t\"" + Str(id) + u"\",zdb.get(\"dCode\",\"r0\",\"" + Str(col) + u"\")";
  };
  if (s_.tin) add(u"tin", u"z_tin");
  if (s_.authorizes) add(u"addressee", u"z_name");
  if (s_.dueDate) add(u"dueDays", u"z_dayscred");
  const zchar* disc[] = {u"discount1", u"discount2", u"discount3"};
  const zchar* dcol[] = {u"z_discount1", u"z_discount2", u"z_discount3"};
  for (int i = 0; i < 3 && i < s_.discounts; ++i) add(disc[i], dcol[i]);
  if (crd) set += u",\r\t\t\t\t\t\"crdLimit\",crd";
  L(3, set + u");");
  if (s_.trader) {
    L(3, u"frn.setPos(\"traderN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & zdb.get(\"dCode\",\"r0\",\"z_trader\") & \"'\");");
  }
  if (s_.address) {
    L(3, u"frn.setM(\"NameAddr\",zdb.get(\"dCode\",\"r0\",\"z_name\"),zdb.get(\"dCode\",\"r0\",\"z_addr1\"),"
         u"zdb.get(\"dCode\",\"r0\",\"z_addr2\"),zdb.get(\"dCode\",\"r0\",\"z_city\"));");
  }
  if (crd) {
    const Str bal = c_->supplierSide ? u"zdb.get(\"dBal\",\"r0\",\"z_credit\")-zdb.get(\"dBal\",\"r0\",\"z_debit\")"
                                     : u"zdb.get(\"dBal\",\"r0\",\"z_debit\")-zdb.get(\"dBal\",\"r0\",\"z_credit\")";
    L(3, u"var bal=(" + bal + u")/" + Or1(kRate) + u";");
    L(3, u"frn.set(\"balance\",bal,\"available\",crd-bal);");
  }
  if (s_.comments) {
    L(3, u"frn.setM(\"comment\",zdb.get(\"dCode\",\"r0\",\"z_shipto1\"),zdb.get(\"dCode\",\"r0\",\"z_shipto2\"),"
         u"zdb.get(\"dCode\",\"r0\",\"z_shipto3\"));");
  }
  if (s_.advance) L(3, u"frn.set(\"advance\",\"\",\"z_portfolio\",\"\");");
  if (prtf) L(3, u"frn.set(\"portfolio\",zdb.get(\"dPortfolio\"));");
  // Runs after the frn.set call because DueDate reads the dueDays field that call has just
  // written.
  if (s_.dueDate) L(3, u"DueDate();");
  L(3, u"Total();");
  L(2, u"}");
}

void WzrdDocScr::CodeRst() {
  // The code is read before DataDelete, which blanks that field along with the rest, and is then
  // put back so that Code can load the new party. The argument 1 keeps DataDelete from moving the
  // cursor.
  L(2, u"fun CodeRst() { //a new party empties the whole document");
  L(3, u"var code=frn.get(\"code\");");
  L(3, u"DataDelete(1);");
  L(3, u"if (code&!\"\") { frn.set(\"code\",code); Code(); }");
  L(2, u"}");
}

// ==== Due date and currency ===================================================================

void WzrdDocScr::DueDate() {
  L(2, u"fun DueDate() {");
  L(3, u"frn.set(\"dueDate\",fnDate(\"addC\",frn.get(\"date\"),frn.get(\"dueDays\")));");
  if (s_.terms) {
    L(3, u"if (frn.get(\"dueDays\")==0) frn.set(\"terms\",tr(\"Cash\"));");
    L(3, u"else frn.set(\"terms\",frn.get(\"dueDays\") & \" \" & tr(\"days from invoice date\"));");
  }
  L(2, u"}");
}

void WzrdDocScr::CurrencyRate() {
  L(2, u"fun CurrencyRate() {");
  L(3, u"var prv=frn.getPrv(\"rate\"), rate=" + Or1(kRate) + u", i=0, n=0, sum=0;");
  // A change under 0.0001 counts as none, so leaving the field without a real change does not
  // rescale the amounts. Otherwise everything is multiplied by prv/rate: a price of 100 going from
  // rate 10 to rate 20 becomes 50. A former rate of 0 is taken as 1, or all amounts would turn
  // into 0.
  L(3, u"if (math(\"abs\",prv-frn.get(\"rate\"))<0.0001) return 0;");
  L(3, u"if (prv==0) prv=1;");
  if (s_.inventory) {
    const Str col = s_.price ? u"\"z_price\"" : u"\"z_amount\"";
    L(3, u"n=frn.N(\"items\")-1; //the last row is the empty one");
    L(3, u"for (i=0;i<n;i++) frn.setX(math(\"round\",frn.get(\"items\",i," + col + u")*prv/rate," + Q(c_->nd) +
             u"),\"items\",i," + col + u");");
  }
  if (s_.freight) L(3, u"frn.set(\"freight\",frn.get(\"freight\")*prv/rate);");
  if (s_.advance) {
    // The advances are a list held as XML in z_portfolio. Each amount is rescaled in the list and
    // the advance field is set to the new sum, so the list and its total stay in step.
    L(3, u"var adv=frn.get(\"z_portfolio\");");
    L(3, u"n=nXml(adv);");
    L(3, u"for (i=0;i<n;i++) { setXml(adv,\"r\" & i,\"z_amount\",getXml(adv,\"r\" & i,\"z_amount\")*prv/rate); "
         u"sum=sum+getXml(adv,\"r\" & i,\"z_amount\"); }");
    L(3, u"frn.set(\"z_portfolio\",adv,\"advance\",sum);");
  }
  if (s_.creditLimit >= 1) {
    L(3, u"frn.set(\"crdLimit\",frn.get(\"crdLimit\")*prv/rate,\"balance\",frn.get(\"balance\")*prv/rate);");
    // A separate call, because it reads the two fields that the line before has just rescaled.
    L(3, u"frn.set(\"available\",frn.get(\"crdLimit\")-frn.get(\"balance\"));");
  }
  L(3, u"Total();");
  L(2, u"}");
  L(2, u"fun RateSearch() {");
  L(3, u"if ((frn.getAtt(\"rate\",\"modify\")&=\"N\")||(frn.getAtt(\"rate\",\"available\")&=\"N\")||"
       u"(frn.getAtt(\"rate\",\"visible\")&=\"N\")) return 0;");
  L(3, u"frn.dialog(\"docRateSearch\"," + CodeOf(u"currencyN") + u",\"rate\");");
  L(2, u"}");
}

// ==== Emptying the document ===================================================================

void WzrdDocScr::DataDelete() {
  // Collects pairs of field name and empty text for one frn.set call. Branch, type, date and
  // currency are not in the list, so the user's choices outlive the document. A new page field has
  // to be added here too, or its value stays on the page for the next document.
  Str ids = u"\"folio\",\"\",\"docStatus\",\"\"";
  auto add = [&](std::initializer_list<const zchar*> names) {
    for (const zchar* n : names) ids += u",\"" + Str(n) + u"\",\"\"";
  };
  if (s_.acrCode) add({u"code"});
  if (s_.address) add({u"NameAddr"});
  if (s_.tin) add({u"tin"});
  if (s_.reference) add({u"reference"});
  if (s_.referenceDate) add({u"refDate"});
  if (s_.freight) add({u"freight"});
  if (s_.comments) add({u"comment"});
  if (s_.dueDate) add({u"dueDays", u"dueDate"});
  if (s_.terms) add({u"terms"});
  if (s_.discounts >= 1) add({u"discount", u"discount1", u"discount2", u"discount3"});
  if (s_.tax) add({u"tax"});
  if (s_.tax2) add({u"tax2"});
  if (s_.inventory) add({u"items"});
  if (s_.advance) add({u"advance", u"z_portfolio"});
  if (s_.interest) add({u"interestp", u"interest"});
  if (s_.portfolio) add({u"portfolio", u"toassign", u"paidtax", u"paidtaxb"});
  if (s_.accounts) add({u"accnt"});
  if (s_.authorizes) add({u"addressee", u"requests", u"authorizes"});
  if (s_.inventory) add({u"subt2"});
  add({u"total", u"amount"});
  if (s_.prevDoc) add({u"prvDoc", u"z_prvbranch", u"z_prvtype", u"z_prvfolio"});
  L(2, u"fun DataDelete(bNoFocusChange) {");
  L(3, u"frn.set(" + ids + u");");
  WzrdDocExtraCode(c_, c_->extraElm, o_, u"DataDelete", 0);
  // The code is already blank here, so Code runs no query: it resets the party datasets, blanks
  // what comes from them and ends in Total.
  if (s_.acrCode) L(3, u"Code();");
  L(3, s_.acrCode ? u"if (!bNoFocusChange) { if (opMode&!\"new\") frn.setPos(\"folio\"); else frn.setPos(\"code\"); }"
                  : u"if (!bNoFocusChange) { if (opMode&!\"new\") frn.setPos(\"folio\"); }");
  L(2, u"}");
}

// ==== Previous documents and advances =========================================================

void WzrdDocScr::Documents() {
  const bool crd = s_.creditLimit >= 1;
  L(2, u"fun Documents() {");
  L(3, u"frn.dialog(\"docPrvDoc\"," + CodeOf(u"branchN") + u"," + CodeOf(u"typeN") + u",frn.get(\"code\")," +
           (s_.inventory ? u"0" : u"1") + u",frn.get(\"date\"),authLevel);");
  L(2, u"}");
  L(2, u"fun PrvDocumentExe(branch,type,folio) {");
  L(3, u"if ((branch&=\"\")||(type&=\"\")||(folio&=\"\")) return 0;");
  // XmlToPag reads the shared xmlGetDoc, so the previous document is put there for a moment and
  // the current one is put back on both ways out. Without that, Report and the date checks of Save
  // and Delete would work on the wrong document.
  L(3, u"var prvXmlGetDoc=xmlGetDoc;");
  L(3, crd ? u"zdb.rst(\"datDoc\"); zdb.rst(\"dBal2\"); zdb.rst(\"dCode2\"); zdb.rst(\"dCrdLimitRate2\");"
           : u"zdb.rst(\"datDoc\");");
  L(3, u"frn.set(\"prvDoc\",\"\");");
  L(3, u"zdb.sp(\"docGet\"," + Prm(u"branch", u"branch") + u"," + Prm(u"type", u"type") + u"," + Prm(u"folio", u"folio") +
           u",\"prev:1\",\"data:datDoc\");");
  if (crd) CreditStmts(3);
  L(3, crd ? u"if (!Exec(\"dCode2\",\"dCrdLimitRate2\",\"dBal2\")) return 0;" : u"if (!Exec()) return 0;");
  L(3, u"xmlGetDoc=zdb.getNoScp(\"datDoc\");");
  L(3, u"if (getXml(xmlGetDoc,\"z_authlevel\")<authLevel) {");
  L(4, u"xmlGetDoc=prvXmlGetDoc;");
  L(4, Msg(u"tr(\"Previous document doesn't have authorization level required\")", u"Error", u"&Accept") + u";");
  L(4, u"return 0;");
  L(3, u"}");
  L(3, u"XmlToPag(1);");
  L(3, u"xmlGetDoc=prvXmlGetDoc;");
  // Must come after XmlToPag, which fills the same four fields with the previous document's own
  // predecessor. Branch 1, type FV and folio 25 show as 1-FV-25.
  L(3, u"frn.set(\"z_prvbranch\",branch,\"z_prvtype\",type,\"z_prvfolio\",folio,\"prvDoc\",branch & \"-\" & type & \"-\" & folio);");
  if (crd) CreditFields(3);
  // Amount() is the portfolio block's, which a page with items does not carry.
  L(3, s_.portfolio && !s_.inventory ? u"Amount();" : u"Total();");
  L(2, u"}");
  if (s_.inventory) {
    L(2, u"fun PrvItems() {");
    L(3, u"frn.dialog(\"docPrvItems\",\"items\"," + CodeOf(u"branchN") + u"," + CodeOf(u"typeN") +
             u",frn.get(\"code\")," + CodeOf(u"storeN") + u");");
    L(2, u"}");
  }
}

void WzrdDocScr::Advance() {
  L(2, u"fun Advance() {");
  // The amount field is net of advances, so the advance is added back to give the dialog the full
  // sum: an amount of 80 with an advance of 20 is passed as 100.
  L(3, u"frn.dialog(\"docAdvance\"," + CodeOf(u"branchN") + u",frn.get(\"code\")," + CodeOf(u"currencyN") + u"," +
           Or1(kRate) + u",frn.get(\"date\"),frn.get(\"amount\")+frn.get(\"advance\")," +
           (c_->supplierSide ? u"\"Payable\"" : u"\"Receivable\"") + u");");
  L(2, u"}");
}

// ==== Folios ==================================================================================

void WzrdDocScr::Folio() {
  const bool crd = s_.creditLimit >= 1;
  L(2, u"fun FolioSearch() {");
  L(3, u"frn.dialog(\"docFolioSearch\"," + CodeOf(u"branchN") + u"," + CodeOf(u"typeN") +
           u",frn.get(\"typeN\",-1,\"z_gender\"),frn.get(\"typeN\",-1,\"z_nature\"),\"folio\");");
  L(2, u"}");
  L(2, u"fun Folio() {");
  L(3, u"rstXml(xmlGetDoc);");
  L(3, crd ? u"zdb.rst(\"datDoc\"); zdb.rst(\"dBal2\"); zdb.rst(\"dCode2\"); zdb.rst(\"dCrdLimitRate2\");"
           : u"zdb.rst(\"datDoc\");");
  L(3, u"if (frn.get(\"folio\")&=\"\") { DataDelete(); return 0; }");
  Str q = u"zdb.sp(\"docGet\"," + Prm(u"branch", CodeOf(u"branchN")) + u"," + Prm(u"type", CodeOf(u"typeN")) + u"," +
          Prm(u"folio", u"frn.get(\"folio\")") + u",\"data:datDoc\",\"upd:\" & ((modeButton==1)||(opMode&=\"upd\"))";
  if (s_.portfolio && !s_.multiBranch) q += u",\"multiBranch:N\"";
  L(3, q + u");");
  if (crd) CreditStmts(3);
  L(3, Str(u"if (!Exec(") + (crd ? u"\"dCode2\",\"dCrdLimitRate2\",\"dBal2\"" : u"") +
           u")) { DataDelete(); return 0; }");
  // Clears the old page only once the request has succeeded. DataDelete also calls Code, which
  // resets dCode, dBal and dCrdLimitRate; the credit data fetched above outlives it because it
  // sits in the datasets ending in 2.
  L(3, u"DataDelete(1);");
  L(3, u"xmlGetDoc=zdb.getNoScp(\"datDoc\");");
  L(3, u"var err=getXml(xmlGetDoc,\"err\");");
  L(3, u"if (err==1001) frn.set(\"docStatus\",tr(\"Referenced document\"));");
  // Only a document not found stops here, with the page empty. Referenced and canceled documents
  // show their status and are still loaded.
  L(3, u"if (err==1002) { frn.set(\"docStatus\",tr(\"Document not found\")); return 0; }");
  L(3, u"if (err==1003) frn.set(\"docStatus\",tr(\"Canceled document\"));");
  L(3, u"XmlToPag();");
  if (crd) CreditFields(3);
  L(3, s_.portfolio && !s_.inventory ? u"Amount();" : u"Total(1);");
  L(2, u"}");
}

void WzrdDocScr::GridBlock() {
  // Just one of the three blocks is written, and items win over the portfolio, in line with the
  // tests that choose between Amount and Total above. The last branch defines an empty Total
  // because other functions call it whatever the page holds.
  if (s_.inventory) WzrdDocItemsScr(c_, s_.dueDate, s_.advance, s_.tax, s_.price, c_->nd);
  else if (s_.portfolio) WzrdDocPrtfScr(c_, 0);
  else L(2, u"fun Total() {}");
}
