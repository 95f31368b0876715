// The current script's report of the document, the utilities every function uses (field
// flags, dialogs, the request batch), the definition's own code and the closing of the
// class, the script and the page with the change-log comment.
#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/wizards/WzrdSql.h"
#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/wizards/document/WzrdDocScr.h"

using namespace wzrd_scr;

namespace {

// rep.set(name, value);
Str Set(const zchar* name, const Str& value) { return u"rep.set(" + Q(name) + u"," + value + u");"; }
Str Get(const zchar* id) { return u"frn.get(" + Q(id) + u")"; }

// The comment lines of a grid row: trimmed, cut at CR, each printed as "* " + line.
Str Comments(const zchar* grid) {
  // The generated text uses the variables i, j, cm and lines that Report declares, and it must
  // stand inside a loop over i. It takes over j, so an enclosing loop must not count with it. A
  // row with a blank comment prints nothing.
  return u"cm=trim(frn.get(" + Q(grid) + u",i,\"z_comment\")); if (cm&!\"\") { lines=strSplit(cm,\"\\#013\"); "
         u"for (j=0;j<nXml(lines);j++) { rep.set(\"recComment\",\"* \" & getXmlX(lines,4,j)); "
         u"rep.exe(\"brRecComment\"); } }";
}

}  // namespace

// ==== Report ==================================================================================

void WzrdDocScr::Report() {
  // A definition in mode 2 with its own page name prints with its own format file, so a docPage of
  // Invoice gives InvoiceF.zpl. Every other case falls back to the shared purchase format.
  const Str fmt = c_->defMode == 2 && !c_->docPage.empty() ? Lit(c_->docPage + u"F.zpl") : Q(u"docPurchaseF.zpl");
  // Writes the definition's extra lines for one section into a scratch buffer, copies them to the
  // output and returns how many there were. The grid sections use that count to emit their rep.exe
  // only when there is something to print; the left and right parts ignore it, as their section is
  // printed anyway.
  auto extra = [&](const zchar* sec, int tabs) {
    WzrdOut t;
    const int n = WzrdDocExtraRep(c_, WzrdDocExtraSec(c_, sec), t, tabs);
    o_.Raw(t.Txt());
    return n;
  };
  L(2, u"fun Report() {");
  // The journal switch is settled when the page is generated and ends up as a constant 0 or 1 in
  // the script. The other variables are shared by the blocks below, including the text from
  // Comments, so removing one here can break a block far away.
  L(3, Str(u"var bPrintJournal=") + (s_.printJournal ? u"1" : u"0") +
           u", i=0, j=0, n=0, s=0, d=\"\", cm=\"\", lines, aux, adv, jou, dr=0, cr=0;");
  // The four organisation values and the format file are queued together and fetched by a single
  // Exec. If that fails, the function returns before anything is sent to the report.
  L(3, u"zdb.rst(\"datAddr1\"); zdb.rst(\"datAddr2\"); zdb.rst(\"datAddr3\"); zdb.rst(\"datTin\");");
  L(3, u"zdb.stmt(\"SELECT z_value FROM orgConfig WHERE z_param='z_address1'\",\"datAddr1\");");
  L(3, u"zdb.stmt(\"SELECT z_value FROM orgConfig WHERE z_param='z_address2'\",\"datAddr2\");");
  L(3, u"zdb.stmt(\"SELECT z_value FROM orgConfig WHERE z_param='z_address3'\",\"datAddr3\");");
  L(3, u"zdb.stmt(\"SELECT z_value FROM orgConfig WHERE z_param='z_tin'\",\"datTin\");");
  L(3, u"zdb.read(" + fmt + u",\"Fmt\");");
  L(3, u"if (!Exec(\"datAddr1\",\"datAddr2\",\"datAddr3\",\"datTin\")) return 0;");
  L(3, u"rep.source(zdb.get(\"Fmt\")); rep.rst();");
  L(3, u"rep.page(\"paper=letter\",\"size=21.59,27.94cm\",\"border=1.2,1.2,1.2,1.2cm\",\"F=1.0,1.0\",\"landscape=N\","
       u"\"color=Y\",\"collate=Y\",\"copies=1\",\"pages=1,999\",\"prompt=N\",\"@emp=L\",\"name=ZRep_\" & frn.get(\"typeN\"));");
  // Header.
  L(3, Set(u"z_date", u"sys.date()") + u" " + Set(u"z_time", u"sys.time()") + u" " + Set(u"title", Get(u"typeN")));
  L(3, Set(u"orgAddr1", u"zdb.get(\"datAddr1\",\"r0\",\"z_value\")") + u" " +
           Set(u"orgAddr2", u"zdb.get(\"datAddr2\",\"r0\",\"z_value\")") + u" " +
           Set(u"orgAddr3", u"zdb.get(\"datAddr3\",\"r0\",\"z_value\")") + u" " +
           Set(u"orgTin", u"zdb.get(\"datTin\",\"r0\",\"z_value\")"));
  Str h = Set(u"branch", Get(u"branchN"));
  if (s_.inventory) h += u" " + Set(u"store", Get(u"storeN"));
  h += u" " + Set(u"docType", Get(u"typecode")) + u" " + Set(u"docFolio", Get(u"document")) + u" " +
       Set(u"date", Get(u"date"));
  L(3, h);
  // A section is printed with the values set before it, so each rep.exe has to follow its rep.set
  // calls. A header value added below this line would come too late.
  L(3, u"rep.exe(\"header\");");
  // Detail.
  if (s_.bank) L(3, Set(u"bank", Get(u"bankN")));
  if (s_.acrCode) L(3, Set(u"name", u"frn.get(\"code\") & \" \" & frn.getM(\"NameAddr\",0)"));
  if (s_.address) {
    L(3, Set(u"addr1", u"frn.getM(\"NameAddr\",1)") + u" " + Set(u"addr2", u"frn.getM(\"NameAddr\",2)") + u" " +
             Set(u"addr3", u"frn.getM(\"NameAddr\",3)"));
  }
  if (s_.tin) L(3, Set(u"tin", Get(u"tin")));
  extra(u"detailLeft", 3);
  if (s_.currency) L(3, Set(u"currency", Get(u"currencyN")) + u" " + Set(u"rate", Get(u"rate")));
  if (s_.trader) L(3, Set(u"trader", Get(u"traderN")));
  if (s_.reference) L(3, Set(u"reference", Get(u"reference")));
  if (s_.referenceDate) L(3, Set(u"refDate", Get(u"refDate")));
  extra(u"detailRight", 3);
  L(3, u"rep.exe(\"detail\");");
  if (extra(u"beforeGrid", 3)) L(3, u"rep.exe(\"beforeGrid\");");
  // Items.
  if (s_.inventory) {
    L(3, u"rep.exe(\"itemsHeader\");");
    // The last row of the items grid is the empty entry row, so it is left out here, as in
    // CurrencyRate and setTradeX.
    L(3, u"n=frn.N(\"items\")-1;");
    L(3, u"for (i=0;i<n;i++) {");
    Str row = Set(u"z_q", u"frn.get(\"items\",i,\"z_q\")");
    if (s_.unit) row += u" " + Set(u"z_unit", u"frn.get(\"items\",i,\"z_unit\")");
    row += u" " + Set(u"z_item", u"frn.get(\"items\",i,\"z_item\")");
    if (s_.dscr) row += u" " + Set(u"z_dscr", u"frn.get(\"items\",i,\"z_dscr\")");
    if (s_.price) row += u" " + Set(u"z_price", u"frn.get(\"items\",i,\"z_price\")");
    L(4, row);
    if (s_.itemDiscounts >= 1) {
      // The row's discounts are joined with a plus sign and zeros are left out: 10, 0 and 5 print
      // as 10+5. Setting d to empty first keeps the previous row's text from leaking into this
      // one.
      L(4, u"d=\"\"; if (frn.get(\"items\",i,\"z_discount1\")!=0) d=frn.get(\"items\",i,\"z_discount1\");");
      if (s_.itemDiscounts >= 2) {
        L(4, u"if (frn.get(\"items\",i,\"z_discount2\")!=0) { if (d&!\"\") d=d & \"+\"; d=d & frn.get(\"items\",i,\"z_discount2\"); }");
        L(4, u"if (frn.get(\"items\",i,\"z_discount3\")!=0) { if (d&!\"\") d=d & \"+\"; d=d & frn.get(\"items\",i,\"z_discount3\"); }");
      }
      L(4, Set(u"z_disc", u"d"));
    }
    L(4, Set(u"z_amount", u"frn.get(\"items\",i,\"z_amount\")") + u" rep.exe(\"items\");");
    // The breakdown by serial, lot or size is printed only if its quantities add up to more than
    // 0. It comes after the items section so that it appears under its own row, and s starts again
    // at 0 for each row.
    L(4, u"aux=frn.get(\"items\",i,\"z_auxdata\"); s=0;");
    L(4, u"for (j=0;j<nXml(aux);j++) s=s+getXml(aux,\"r\" & j,\"z_q\");");
    L(4, u"if (s>0) AuxDataReport(i);");
    L(4, Comments(u"items"));
    L(3, u"}");
    L(3, u"rep.exe(\"endItems\"); rep.exe(\"empty\");");
  }
  if (s_.portfolio) {
    L(3, u"rep.exe(\"portfolioHeader\");");
    // All rows are walked here, since this grid is not treated as having an empty last row. Only
    // documents that were assigned an amount get a line.
    L(3, u"n=frn.N(\"portfolio\");");
    L(3, u"for (i=0;i<n;i++) {");
    L(4, u"if (frn.get(\"portfolio\",i,\"z_amount\")>0) {");
    L(5, Set(u"z_document", u"frn.get(\"portfolio\",i,\"z_branch\") & \"-\" & frn.get(\"portfolio\",i,\"z_type\") & \"-\" & "
                            u"frn.get(\"portfolio\",i,\"z_folio\")"));
    L(5, Set(u"z_dscr", u"frn.get(\"portfolio\",i,\"z_dscr\")") + u" " +
             Set(u"z_amount", u"frn.get(\"portfolio\",i,\"z_amount\")") + u" rep.exe(\"portfolio\");");
    L(4, u"}");
    L(4, Comments(u"portfolio"));
    L(3, u"}");
    L(3, u"rep.exe(\"endPortfolio\"); rep.exe(\"empty\");");
  }
  if (s_.advance) {
    // The advances are read from the loaded document in xmlGetDoc, not from the page. Save
    // therefore puts the stored document there before it calls Report.
    L(3, u"adv=getXml(xmlGetDoc,\"z_portfolio\"); n=nXml(adv);");
    L(3, u"if (n>0) {");
    L(4, u"rep.exe(\"advHeader\");");
    L(4, u"for (i=0;i<n;i++) {");
    L(5, Set(u"advBranch", u"getXml(adv,\"r\" & i,\"z_branch\")") + u" " + Set(u"advType", u"getXml(adv,\"r\" & i,\"z_type\")") +
             u" " + Set(u"advFolio", u"getXml(adv,\"r\" & i,\"z_folio\")"));
    L(5, Set(u"advDate", u"getXml(adv,\"r\" & i,\"z_date\")") + u" " + Set(u"advAmount", u"getXml(adv,\"r\" & i,\"z_amount\")") +
             u" rep.exe(\"advDoc\");");
    L(4, u"}");
    L(4, u"rep.exe(\"line\"); rep.exe(\"empty\");");
    L(3, u"}");
  }
  if (extra(u"afterGrid", 3)) L(3, u"rep.exe(\"afterGrid\");");
  // The amount in words.
  L(3, u"var lang=1; if (strFormat(\"ucase\",frn.config(\"user\",\"language\"))&=\"ESPA\u00d1OL\") lang=0;");
  // The words follow lang, which is 0 when the user's language, in capitals, is Spanish and 1 for
  // any other. The currency's short name is added after the words.
  L(3, Set(u"totalDscr", u"\"***\" & strFormat(\"number\",frn.get(\"amount\"),lang,frn.get(\"currencyN\")) & \" \" & "
                         u"frn.get(\"currencyN\",-1,\"z_short\")") +
           u" rep.exe(\"totalDscrLine\"); rep.exe(\"empty\");");
  // Totals.
  Str t;
  if (s_.dueDate) t += Set(u"dueDate", Get(u"dueDate")) + u" ";
  if (s_.terms) t += Set(u"terms", Get(u"terms")) + u" ";
  if (s_.comments) t += Set(u"comment", Get(u"comment")) + u" ";
  // Each piece above ends in a space, so the last one is cut off. The test for an empty t avoids a
  // blank script line when none of the three switches is on.
  if (!t.empty()) L(3, t.substr(0, t.size() - 1));
  extra(u"footerLeft", 3);
  // An assignment, not an append: t still holds the left footer, which has been written already
  // and would otherwise be repeated.
  t = Set(u"total", Get(u"total"));
  if (s_.discounts >= 1) t += u" " + Set(u"discount", Get(u"discount"));
  if (s_.freight) t += u" " + Set(u"freight", Get(u"freight"));
  if (s_.inventory) t += u" " + Set(u"subt2", Get(u"subt2"));
  if (s_.tax2) t += u" " + Set(u"tax2", Get(u"tax2"));
  if (s_.tax) t += u" " + Set(u"tax", Get(u"tax"));
  if (s_.advance) t += u" " + Set(u"advance", Get(u"advance"));
  if (s_.portfolio) t += u" " + Set(u"toassign", Get(u"toassign")) + u" " + Set(u"paidtax", Get(u"paidtax"));
  t += u" " + Set(u"amount", Get(u"amount"));
  L(3, t);
  extra(u"footerRight", 3);
  L(3, u"rep.exe(\"totals\");");
  // The journal of the stored document.
  L(3, u"jou=getXml(xmlGetDoc,\"z_journal\"); n=nXml(jou);");
  // The journal gets a page of its own, and only when the switch is on and the loaded document has
  // journal lines. A document without them ends after the totals.
  L(3, u"if (bPrintJournal&&(n>0)) {");
  L(4, u"rep.newPag();");
  L(4, Set(u"jouDate", Get(u"date")) + u" " + Set(u"jouBranch", Get(u"branchN")) + u" " + Set(u"jouType", Get(u"typecode")) +
           u" " + Set(u"jouFolio", Get(u"document")));
  L(4, Set(u"jouJType", u"getXml(jou,\"r0\",\"z_jtype\")") + u" " + Set(u"jouNum", u"getXml(jou,\"r0\",\"z_num\")") +
           u" rep.exe(\"jouHeader\"); rep.exe(\"line\");");
  L(4, u"for (i=0;i<n;i++) {");
  L(5, Set(u"jouAccount", u"getXml(jou,\"r\" & i,\"z_account\")"));
  // Each line fills one column and sets the other to empty text, while dr and cr add up the two
  // sides for the closing totals. Any mark other than D counts as credit.
  L(5, u"if (getXml(jou,\"r\" & i,\"z_dc\")&=\"D\") { " + Set(u"jouDebit", u"getXml(jou,\"r\" & i,\"z_amount\")") + u" " +
           Set(u"jouCredit", u"\"\"") + u" dr=dr+getXml(jou,\"r\" & i,\"z_amount\"); }");
  L(5, u"else { " + Set(u"jouCredit", u"getXml(jou,\"r\" & i,\"z_amount\")") + u" " + Set(u"jouDebit", u"\"\"") +
           u" cr=cr+getXml(jou,\"r\" & i,\"z_amount\"); }");
  L(5, Set(u"jouDscr", u"getXml(jou,\"r\" & i,\"z_dscr\")") + u" rep.exe(\"jouRec\");");
  L(4, u"}");
  L(4, u"rep.exe(\"line\"); " + Set(u"jouTotalDebit", u"dr") + u" " + Set(u"jouTotalCredit", u"cr") +
           u" rep.exe(\"jouEnd\");");
  L(3, u"}");
  L(3, u"rep.win();");
  L(2, u"}");
}

void WzrdDocScr::AuxDataReport() {
  // A piece of script left open on purpose: each use adds the column and the closing bracket. It
  // reads the grid row whose number the script function receives as rec.
  const Str row = u"frn.get(\"items\",rec,";
  L(2, u"fun AuxDataReport(rec) {");
  L(3, u"var maxChar=50, aux=" + row + u"\"z_auxdata\"), n=nXml(aux), i=0, j=0, k=0, line=\"\", piece=\"\", v=\"\", h=\"\", sr;");
  L(3, u"var bSer=" + row + u"\"z_serial\")>0, bLot=" + row + u"\"z_lot\")>0, bCus=" + row +
           u"\"z_customs\")>0, bLoc=" + row + u"\"z_location\")>0, smc=" + row + u"\"z_smc\");");
  L(3, u"if (bSer) h=tr(\"Serial number\");");
  L(3, u"if (bLot) { if (h&!\"\") h=h & \"/\"; h=h & tr(\"Lot\"); }");
  L(3, u"if (bCus) { if (h&!\"\") h=h & \"/\"; h=h & tr(\"Customs\"); }");
  L(3, u"if (bLoc) { if (h&!\"\") h=h & \"/\"; h=h & tr(\"Location\"); }");
  L(3, u"if (smc>0) { if (h&!\"\") h=h & \"/\"; h=h & tr(\"SMC\"); }");
  // The heading names only what the item tracks, so an item with lot and location starts with
  // Lot/Location and a colon. The values below are joined in the same order, which is what lets
  // the reader match them to the heading.
  L(3, u"line=h & \":\";");
  L(3, u"for (i=0;i<n;i++) {");
  // Records without quantity are skipped. The others become one piece each, values first and
  // quantity in brackets: lot L1 at location A2 with 3 units gives L1/A2(3).
  L(4, u"if (getXml(aux,\"r\" & i,\"z_q\")==0) continue;");
  L(4, u"v=\"\";");
  auto part = [&](const zchar* cond, const zchar* col) {
    L(4, u"if (" + Str(cond) + u") { if (v&!\"\") v=v & \"/\"; v=v & getXml(aux,\"r\" & i," + Q(col) + u"); }");
  };
  part(u"bSer", u"z_serial");
  part(u"bLot", u"z_lot");
  part(u"bCus", u"z_customs");
  part(u"bLoc", u"z_location");
  // smc is a level, not a flag: 1 prints the size, 2 adds the model and 3 adds the color.
  part(u"smc>0", u"z_size");
  part(u"smc>1", u"z_model");
  part(u"smc>2", u"z_color");
  L(4, u"piece=\" \" & v & \"(\" & getXml(aux,\"r\" & i,\"z_q\") & \")\";");
  // Lines break between pieces, never inside one. With 45 characters in the line and a piece of 8,
  // the sum of 53 passes 50, so the line is printed and the piece opens the next one. A single
  // piece longer than the limit is printed whole.
  L(4, u"if (strlen(line)+strlen(piece)>maxChar) { rep.set(\"auxData\",line); rep.exe(\"brAuxData\"); line=piece; }");
  L(4, u"else line=line & piece;");
  L(3, u"}");
  // Prints what the loop left in the buffer; without it the last line would be lost.
  L(3, u"rep.set(\"auxData\",line); rep.exe(\"brAuxData\");");
  L(3, u"if (bSer&&(nXml(aux,\"r0\",\"z_serials\")>0)) {");
  L(4, u"line=tr(\"Serial numbers\") & \":\";");
  L(4, u"for (i=0;i<n;i++) {");
  L(5, u"sr=getXml(aux,\"r\" & i,\"z_serials\");");
  L(5, u"for (j=0;j<nXml(sr);j++) {");
  L(6, u"piece=\" \" & getXmlX(sr,4,j);");
  L(6, u"if (strlen(line)+strlen(piece)>maxChar) { rep.set(\"auxData\",line); rep.exe(\"brAuxData\"); line=piece; }");
  L(6, u"else line=line & piece;");
  L(5, u"}");
  L(4, u"}");
  L(4, u"rep.set(\"auxData\",line); rep.exe(\"brAuxData\");");
  L(3, u"}");
  L(2, u"}");
}

// ==== Utilities ===============================================================================

void WzrdDocScr::Utilities() {
  // The same text serves as parameter list and as argument list in both dialog functions, so the
  // two cannot drift apart. A dialog can get at most these eleven values.
  const Str prm = u"prm0,prm1,prm2,prm3,prm4,prm5,prm6,prm7,prm8,prm9,prm10";
  L(2, u"fun SetMfy(obj,val) { if (val==1) frn.setAtt(obj,\"modify\",\"Y\"); else frn.setAtt(obj,\"modify\",\"N\"); }");
  L(2, u"fun SetVbl(obj,val) { if (val==1) frn.setAtt(obj,\"visible\",\"Y\"); else frn.setAtt(obj,\"visible\",\"N\"); }");
  L(2, u"fun Dialog(pag," + prm + u") { frn.dialog(pag," + prm + u"); }");
  L(2, u"fun DialogCond(pag," + prm + u") {");
  // prm0 is taken as the field the dialog belongs to and prm1 as a column of it. If either is
  // locked, unavailable or hidden, the dialog does not open, so it cannot change a field the user
  // may not edit. An empty prm0 skips the test.
  L(3, u"if (prm0&!\"\") {");
  L(4, u"if ((frn.getAtt(prm0,\"modify\")&=\"N\")||(frn.getAtt(prm0,\"available\")&=\"N\")||"
       u"(frn.getAtt(prm0,\"visible\")&=\"N\")) return 0;");
  L(4, u"if (prm1&!\"\") { if ((frn.getAtt(prm0,\"modify\",prm1)&=\"N\")||(frn.getAtt(prm0,\"available\",prm1)&=\"N\")||"
       u"(frn.getAtt(prm0,\"visible\",prm1)&=\"N\")) return 0; }");
  L(3, u"}");
  L(3, u"frn.dialog(pag," + prm + u");");
  L(2, u"}");
  L(2, u"fun Exec(dat1,dat2,dat3,dat4,dat5,dat6,dat7,dat8,dat9,dat10) {");
  // Runs everything queued so far and then checks the datasets named by the caller. It returns 0
  // after a lost connection or a failed dataset, with the message already shown, so callers just
  // leave on 0.
  L(3, u"var okCnc=zdb.exec(), d=\"\";");
  L(3, u"if (okCnc==0) {");
  L(4, Msg(u"tr(\"'Server not found/Connection lost'|An attempt will be made to reestablish the connection.|Please try again\")",
           u"Connection lost", u"&Accept") + u";");
  // Reconnects but does not repeat the batch: the caller gets 0 and the user has to start the
  // action again.
  L(4, u"zdb.connect();");
  L(4, u"return 0;");
  L(3, u"}");
  // Writes one test for each of the ten parameters. The first failed dataset is kept in d, and
  // since d is then no longer empty the later ones are not looked at. A dataset with no ok value
  // at all is not counted as failed.
  for (int i = 1; i <= 10; ++i) {
    const std::string n = std::to_string(i);
    const Str dat = u"dat" + Str(n.begin(), n.end());
    L(3, u"if ((d&=\"\")&&(" + dat + u"&!\"\")&&(zdb.get(" + dat + u",\"ok\")&!\"\")&&(zdb.get(" + dat + u",\"ok\")==0)) d=" +
             dat + u";");
  }
  L(3, u"if (d&!\"\") {");
  L(4, Msg(u"tr(\"The following error occurred:\") & \"'\" & zdb.get(d,\"mssg\") & \"'|\" & zdb.get(d,\"err\") & \"|\" & "
           u"zdb.get(d,\"ierr\") & \"|\" & zdb.get(d,\"native1\") & \"|\" & zdb.get(d,\"native2\") & \"|\" & "
           u"zdb.get(d,\"native3\") & \"|\"",
           u"Error", u"&Accept") +
           u";");
  L(4, u"return 0;");
  L(3, u"}");
  L(3, u"return okCnc;");
  L(2, u"}");
  WzrdSqlNumFun(o_, 2);
}

// ==== Extra code and closing ==================================================================

void WzrdDocScr::Close() {
  if (!c_->extraCode.empty()) {
    o_.Eol();
    L(2, u"//Code Functions defined in document wizard");
    // The text is cut at each CR so that every line gets the class's indentation. Blank lines in
    // the middle are kept, while a CR at the very end adds none: two lines that both end in CR
    // give exactly two output lines.
    const Str& x = c_->extraCode;
    size_t from = 0;
    for (size_t cr = x.find(u'\r'); cr != Str::npos; cr = x.find(u'\r', from)) {
      L(2, std::u16string_view(x).substr(from, cr - from));
      from = cr + 1;
    }
    if (from < x.size()) L(2, std::u16string_view(x).substr(from));
    o_.Eol();
  }
  // Closes the script class, so the definition's functions have to be written before it to become
  // part of the class. Only the change log follows.
  L(1, u"}");
  L(1, u"/*");
  L(1, u"AUTHOR\t\t\t\t\t\t\t\tDATE\t\t\t\tCHANGE");
  L(1, Str(102, u'-'));
  EXml* log = c_->defElm->GetChild(u"changesLog", 0, 0, 0);
  // The log is optional, and the test of the pointer in the loop condition covers a definition
  // without one. Entries with all three fields empty are passed over.
  for (size_t i = 0; log && i < log->GetChildCount(nullptr); ++i) {
    EXml* r = log->GetChildAt(i);
    const Str author = GetChildTxt(r, u"author"), date = GetChildTxt(r, u"date"), change = GetChildTxt(r, u"change");
    if (author.empty() && date.empty() && change.empty()) continue;
    // One comment text, so that no two fields make a "*/" between them.
    const int t1 = 10 - static_cast<int>(author.size() / 3), t2 = 5 - static_cast<int>(date.size() / 3);
    // Tabs fill the columns at about three characters each: an author of 12 characters gets 10-4 =
    // 6 tabs and a date of 10 gets 5-3 = 2. Longer texts would give a negative number, which as a
    // string length would become huge, hence the floor of 0.
    const Str row = author + Str(t1 > 0 ? t1 : 0, u'\t') + date + Str(t2 > 0 ? t2 : 0, u'\t') + change;
    o_.Tabs(1).Comment(row).Eol();
  }
  L(1, u"*/");
  o_.EndCData().Raw(u"</script>").Eol();
  o_.Close(u"pag").Eol();
}
