// The current script's frame: the script element, the class members and the page-parameter
// comment, Main, Initialize and the functions that keep the operation mode.
//
// Sections:
//   1. Text helpers
//   2. The start and Main
//   3. Initialize
//   4. Date, Group, CheckDocType and Stored
//   5. Operation mode and fields
#include <string>

#include "zfrn/wizards/WzrdSql.h"
#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/wizards/document/WzrdDocScr.h"

namespace wzrd_scr {

// ==== 1. Text helpers =========================================================================

Str Lit(View text) {
  // A local writer does the escaping, so the literal comes back as text that can be joined into a
  // longer statement instead of going straight to the page.
  WzrdOut o;
  o.Lit(text);
  return o.Txt();
}

Str Sql(View expr) {
  WzrdOut o;
  WzrdSqlTxt(o, expr);
  return o.Txt();
}

Str Prm(View key, View expr) {
  WzrdOut o;
  WzrdSqlPrm(o, key, expr);
  return o.Txt();
}

// The expression is repeated in the generated text and may be evaluated three times, so pass a
// variable or a plain read, not something with side effects.
Str RateArg(View expr) {
  const Str e(expr);
  return u"(" + e + u"&=\"\" ? \"\" : (" + Str(kWzrdSqlNum) + u"(" + e + u") ? " + e + u" : 1))";
}

// The outer parentheses matter where the result follows a division sign: without them the division
// would become part of the condition. The expression is written twice, so it must have no side
// effects.
Str Or1(View expr) {
  const Str e(expr);
  return u"(" + e + u"==0 ? 1 : " + e + u")";
}

Str CodeOf(View combo) { return u"frn.get(" + Q(combo) + u",-1,\"z_code\")"; }

// textExpr goes in as a script expression, so the caller wraps it in tr itself, while the title
// and buttons are quoted and translated here. No semicolon is added; callers append their own.
Str Msg(View textExpr, View title, View b1, View b2) {
  Str m = u"frn.message(" + Str(textExpr) + u",tr(" + Q(title) + u"),tr(" + Q(b1) + u")";
  if (!b2.empty()) m += u",tr(" + Q(b2) + u")";
  return m + u")";
}

}  // namespace wzrd_scr

using namespace wzrd_scr;

// ==== 2. The start and Main ===================================================================

void WzrdDocScr::Head() {
  // The class opened here stays open when Head returns: the functions written after it are its
  // members, which is why they start at two tabs.
  o_.Raw(u"<script>").BeginCData().Eol();
  L(1, u"InstallDriver(\"ZDB8\");");
  L(1, u"class Main {");
  L(2, u"var frn,frP,zdb,rep,sys; //frame, owner frame, database, report, system");
  L(2, u"var opMode,modeButton; //operation mode: new, view, del (delete), can (cancel), upd (update)");
  L(2, u"var xmlDoc,xmlGetDoc,rootGrp; //document to save, document loaded, root group of the types");
  L(2, u"var mrpParam; //production parameter (page parameter mrp)");
  // Declared under the same switch that makes Initialize set it; the two conditions must stay
  // alike, and so must those of authLevel.
  if (s_.portfolio) L(2, u"var bAssign; //1: only assigns receivables or payables, no new collection");
  if (s_.prevDoc) L(2, u"var authLevel; //authorization level a previous document must have");
  // This block documents, inside the generated page, the names that the parameter loop of
  // Initialize recognizes. A parameter added there should be described here too.
  L(2, u"/* PAGE PARAMETERS (\"parameterName:Value\")");
  L(2, u"mode\t\t= (Optional) view, del, can or upd; any other value: new");
  L(2, u"docGrp\t\t= (Optional) code of the document group selected at start");
  L(2, u"docType\t\t= (Optional) code of the document type selected at start");
  L(2, u"fixedDoc\t= (Optional) Y: a preset group or type cannot be changed (default Y)");
  L(2, u"branch\t\t= (Optional) branch to work in");
  L(2, u"folio\t\t= (Optional) folio to load at start (with branch, docType and a mode other than new)");
  L(2, u"mrp\t\t= (Optional) production parameter");
  L(2, u"rootGrp\t\t= (Optional) root group of the document types offered");
  L(2, u"modeButton\t= (Optional) Y: the stored-document button switches between new and stored documents");
  if (s_.portfolio) L(2, u"acrAssign\t= (Optional) Y: only assign receivables or payables");
  if (s_.prevDoc) L(2, u"authLevel\t= (Optional) authorization level a previous document must have");
  L(2, u"*/");
}

// The connection is opened before Initialize, which sends its requests through zdb.
void WzrdDocScr::Main() {
  L(2, u"fun Main() {");
  L(3, u"frn=new FRNT; frP=new FRNTP; zdb=new ZDB; rep=new REP; sys=new SYS;");
  L(3, u"zdb.connect();");
  L(3, u"Initialize();");
  L(2, u"}");
}

// ==== 3. Initialize ===========================================================================

Str WzrdDocScr::FieldArg() const {
  // Folios counted per bank take the selected bank's code.
  if (s_.bank && c_->folioField == u"z_bank") return Prm(u"field", CodeOf(u"bankN"));
  return u"\"field:\"";
}

// Both arguments are script expressions, not values. The request also reads rootGrp and btnStored
// when it runs, so the script must have set them before; the answer goes to the data set dDct.
void WzrdDocScr::DocTypeReq(int tabs, const Str& branchArg, const Str& fieldArg) {
  L(tabs, u"zdb.sp(\"docType\"," + branchArg + u"," + Prm(u"group", u"rootGrp") + u"," + fieldArg +
              u",\"stored:\" & frn.get(\"btnStored\"),\"data:dDct\");");
}

void WzrdDocScr::Initialize() {
  const bool pay = s_.portfolio != 0;
  L(2, u"fun Initialize() {");
  // These are the defaults that page parameters may replace; the document type starts as the one
  // in the definition.
  L(3, u"var fixedDoc=1, docGrp=\"\", docType=" + Lit(c_->typeCode) +
           u", branch=\"\", folio=\"\", workBranch=\"\", i=0, p=\"\", n=\"\", v=\"\";");
  L(3, u"opMode=\"new\"; modeButton=0; rootGrp=" + Lit(c_->rootGrp) + u";");
  if (s_.prevDoc) L(3, s_.prevDocRequired ? u"authLevel=1;" : u"authLevel=0;");
  if (pay) L(3, u"bAssign=0;");
  L(3, u"for (i=0;i<frn.nParam();i++) { //page parameters: name:value");
  L(4, u"p=frn.param(i); n=trim(strSplit(p,\":\",0,\"apos:Y\")); v=trim(strSplit(p,\":\",1,\"apos:Y\"));");
  // A parameter with an empty name or value is skipped, so its default stays.
  L(4, u"if ((n&!\"\")&&(v&!\"\")) {");
  // An unknown mode is ignored and opMode remains new.
  L(5, u"if (n&=\"mode\") { if ((v&=\"view\")||(v&=\"del\")||(v&=\"can\")||(v&=\"upd\")) opMode=v; }");
  L(5, u"else if (n&=\"docGrp\") docGrp=v;");
  L(5, u"else if (n&=\"docType\") docType=v;");
  L(5, u"else if (n&=\"fixedDoc\") fixedDoc=((v&=\"Y\")||(v&=\"y\")||(v&=\"1\")) ? 1 : 0;");
  L(5, u"else if (n&=\"branch\") branch=v;");
  L(5, u"else if (n&=\"folio\") folio=v;");
  L(5, u"else if (n&=\"mrp\") mrpParam=v;");
  L(5, u"else if (n&=\"rootGrp\") rootGrp=v;");
  L(5, u"else if (n&=\"modeButton\") modeButton=((v&=\"Y\")||(v&=\"y\")||(v&=\"1\")) ? 1 : 0;");
  if (pay) {
    // Both spellings set the same flag, whichever side the page was generated for.
    L(5, u"else if ((n&=\"acrAssign\")||(n&=\"acpAssign\")) bAssign=((v&=\"Y\")||(v&=\"y\")||(v&=\"1\")) ? 1 : 0;");
  }
  if (s_.prevDoc) L(5, u"else if (n&=\"authLevel\") authLevel=v+0;");
  L(4, u"}");
  L(3, u"}");
  // This comes before the docType request and OpModeObj, since both read btnStored.
  L(3, u"if ((opMode&=\"view\")||(opMode&=\"del\")||(opMode&=\"can\")||(opMode&=\"upd\")) frn.set(\"btnStored\",1);");
  L(3, u"SetVbl(\"btnStored\",modeButton);");
  L(3, u"frn.set(\"date\",frn.lib(\"libOrvath\",\"ValidOpDate\"));");
  // workBranch falls back to the user's branch for the request, while branch keeps only what the
  // page received. The selection further down tests branch, so the fallback does not force a
  // position in the combo.
  L(3, u"workBranch=branch; if (workBranch&=\"\") workBranch=frn.lib(\"libOrvath\",\"UserInfo\",\"branch\");");
  Str rst = u"zdb.rst(\"dBranch\"); zdb.rst(\"dDct\");";
  if (s_.currency) rst += u" zdb.rst(\"dCur\");";
  if (s_.trader) rst += u" zdb.rst(\"dTrader\");";
  if (s_.bank) rst += u" zdb.rst(\"dBank\");";
  rst += u" zdb.rst(\"dParentGrp\");";
  L(3, rst);
  if (s_.trader) {
    L(3, Str(u"zdb.stmt(\"SELECT z_name,z_code FROM ") + (c_->supplierSide ? u"acpBuyer" : u"acrSeller") +
             u" ORDER BY z_name,z_code\",\"dTrader\");");
  }
  // z_curr is fetched because ObjChangeValidate may read it from the selected bank to set the
  // currency.
  if (s_.bank) L(3, u"zdb.stmt(\"SELECT z_dscr,z_code,z_curr FROM accBank ORDER BY z_dscr,z_code\",\"dBank\");");
  // A type given without its group needs the parent group looked up, because the group has to be
  // selected as well. The answer is read from row r0 of dParentGrp after Exec.
  L(3, u"if ((docType&!\"\")&&(docGrp&=\"\")) zdb.stmt(\"SELECT z_parent FROM docType WHERE z_code=\" & " +
           Sql(u"docType") + u" & \" LIMIT 1\",\"dParentGrp\");");
  L(3, u"zdb.sp(\"orgBranch\",\"dBranch\");");
  // For a branch of * the request refers to the first row of dBranch, so orgBranch must be queued
  // before it.
  L(3, u"if (workBranch&=\"*\") p=\"branch:_z_get(dBranch,r0,z_code)\"; else p=" + Prm(u"branch", u"workBranch") + u";");
  // The bank combo is not filled yet at this point, so its selected code cannot be used as
  // FieldArg does; the first row of dBank stands for it.
  const Str field = s_.bank && c_->folioField == u"z_bank" ? Str(u"\"field:_z_get(dBank,r0,z_code)\"") : FieldArg();
  DocTypeReq(3, u"p", field);
  if (s_.currency) L(3, u"zdb.sp(\"orgCurrencyRate\",frn.get(\"date\"),\"dCur\");");
  Str names;
  if (s_.trader) names += u"\"dTrader\",";
  if (s_.bank) names += u"\"dBank\",";
  names += u"\"dParentGrp\"";
  // The combos are filled only after this succeeds; on failure the function ends here and neither
  // the operation mode nor the fields are set up.
  L(3, u"if (!Exec(" + names + u")) return 0;");
  Str fill = u"frn.set(\"branchN\",zdb.get(\"dBranch\"),\"groupN\",zdb.get(\"dDct\")";
  if (s_.currency) fill += u",\"currencyN\",zdb.get(\"dCur\")";
  if (s_.trader) fill += u",\"traderN\",zdb.get(\"dTrader\")";
  if (s_.bank) fill += u",\"bankN\",zdb.get(\"dBank\")";
  L(3, fill + u");");
  L(3, u"OpModeObj(); DataDelete();");
  // Both combos are released first; the preset group and type below may then lock them again when
  // fixedDoc is set.
  L(3, u"frn.setAtt(\"groupN\",\"available\",\"Y\"); frn.setAtt(\"typeN\",\"available\",\"Y\");");
  L(3, u"var libData=frn.lib(\"libOrvath\",\"Init\",frn.FileName()); //additional actions of the library");
  L(3, u"frn.exe(getXml(libData,\"libToFrn\"));");
  L(3, u"if ((docType&!\"\")&&(docGrp&=\"\")) docGrp=zdb.get(\"dParentGrp\",\"r0\",\"z_parent\");");
  L(3, u"if (branch&!\"\") frn.setPos(\"branchN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & branch & \"'\");");
  // The group is positioned before the type, the same order Group uses. Only groupN is filled from
  // dDct here, and the type is chosen within what follows from it.
  L(3, u"if (docGrp&!\"\") {");
  L(4, u"frn.setPos(\"groupN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & docGrp & \"'\");");
  L(4, u"if (fixedDoc) frn.setAtt(\"groupN\",\"available\",\"N\");");
  L(3, u"}");
  L(3, u"if (docType&!\"\") {");
  L(4, u"frn.setPos(\"typeN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & docType & \"'\");");
  L(4, u"if (fixedDoc) frn.setAtt(\"typeN\",\"available\",\"N\");");
  // A document is loaded at start only if stored mode, type, branch and folio are all given. With
  // mode:view but no branch, for example, the page opens without loading one.
  L(4, u"if ((frn.get(\"btnStored\")==1)&&(branch&!\"\")&&(folio&!\"\")) { frn.set(\"folio\",folio); Folio(); }");
  L(3, u"}");
  // Applies the effects of the initial bank, as if the user had just chosen it; it has to follow
  // the filling of bankN.
  if (s_.portfolio && s_.bank) L(3, u"ObjChangeValidate(\"bankN\");");
  L(3, u"CheckDocType();");
  L(2, u"}");
}

// ==== 4. Date, Group, CheckDocType and Stored =================================================

void WzrdDocScr::Date() {
  // Open documents are read again for the new date, except where the document comes from a
  // required previous one.
  const bool prtf = s_.portfolio && !s_.prevDocRequired;
  L(2, u"fun Date() {");
  L(3, prtf ? u"zdb.rst(\"dCur\"); zdb.rst(\"dPortfolio\");" : u"zdb.rst(\"dCur\");");
  L(3, u"var validDate=frn.lib(\"libOrvath\",\"ValidOpDate\",frn.get(\"date\"));");
  // The message does not end the function: the date returned by the library replaces the field in
  // either case.
  L(3, u"if (getXmlAtt(validDate,\"invalid\")==1) { " +
           Msg(u"tr(\"Invalid date\")", u"Error", u"&Accept") + u"; frn.setPos(\"date\"); }");
  L(3, u"frn.set(\"date\",validDate);");
  if (s_.currency) {
    // Code and rate are saved before the currency combo is refilled, so that the same currency can
    // be selected again afterwards.
    L(3, u"var prvCurr=" + CodeOf(u"currencyN") + u", prvRate=frn.get(\"rate\"), newRate=0;");
    L(3, u"zdb.sp(\"orgCurrencyRate\",frn.get(\"date\"),\"dCur\");");
    if (prtf) {
      // The portfolio is requested with the currency and rate in force before the change, because
      // the new rates arrive in the same Exec.
      Str q = u"zdb.sp(\"" + Str(PrtfProc()) + u"\",\"dPortfolio\"," + Prm(u"code", u"frn.get(\"code\")") + u"," +
              Prm(u"branch", CodeOf(u"branchN")) + u"," + Prm(u"currency", u"prvCurr") + u",\"rate:\" & " +
              RateArg(u"prvRate") + u"," + Prm(u"date", u"frn.get(\"date\")") + u");";
      L(3, q);
    }
    L(3, u"if (!Exec()) return 0;");
    L(3, prtf ? u"frn.set(\"currencyN\",zdb.get(\"dCur\"),\"portfolio\",zdb.get(\"dPortfolio\"));"
              : u"frn.set(\"currencyN\",zdb.get(\"dCur\"));");
    L(3, u"if (prvCurr&!\"\") {");
    L(4, u"frn.setPos(\"currencyN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & prvCurr & \"'\");");
    L(4, u"newRate=frn.get(\"currencyN\",-1,\"z_rate\");");
    // With an old rate of 18 and a new one of 19, the field is first put back to 18 and then set
    // to 19, whatever refilling the combo did to it.
    L(4, u"frn.set(\"rate\",prvRate); frn.set(\"rate\",newRate); //seen as a change from the old rate");
    L(3, u"}");
  }
  if (s_.dueDate) L(3, u"DueDate();");
  if (s_.currency) L(3, u"CurrencyRate();");
  L(2, u"}");
}

// Reloads the document types for the selected branch and, where folios run per bank, for the
// selected bank, then puts the user back on the same group and type. A failed request returns
// before the combo is touched.
void WzrdDocScr::Group() {
  L(2, u"fun Group() {");
  L(3, u"zdb.rst(\"dDct\");");
  DocTypeReq(3, Prm(u"branch", CodeOf(u"branchN")), FieldArg());
  L(3, u"if (!Exec()) return 0;");
  // The two codes must be read before groupN is refilled, which replaces the rows they come from.
  L(3, u"var grp=" + CodeOf(u"groupN") + u", typ=" + CodeOf(u"typeN") + u";");
  L(3, u"frn.set(\"groupN\",zdb.get(\"dDct\"));");
  L(3, u"frn.setPos(\"groupN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & grp & \"'\");");
  L(3, u"frn.setPos(\"typeN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & typ & \"'\");");
  // The type may have changed with the reload, so the figures are worked out again, through the
  // items where the document has inventory.
  L(3, s_.inventory ? u"ItemsUpdate();" : u"Total();");
  L(2, u"}");
}

// Keeps the page title equal to the selected group and reports whether the type may be used: 0
// after the message for an inactive type, otherwise 1.
void WzrdDocScr::CheckDocType() {
  L(2, u"fun CheckDocType() {");
  L(3, u"var inactive=frn.get(\"typeN\",-1,\"z_inactive\"), tit=frn.get(\"groupN\");");
  L(3, u"if (frn.PagePrm(\"tit\")&!tit) { frn.setPagePrm(\"tit\",tit); frn.setAtt(\"MainGrp\",\"tit\",tit); }");
  // Only creating or updating is refused; viewing, deleting and canceling documents of an inactive
  // type still pass. When modeButton is set this test does not apply.
  L(3, u"if ((inactive==1)&&(modeButton==0)&&((opMode&=\"upd\")||(opMode&=\"new\"))) {");
  L(4, Msg(u"tr(\"Cannot create/modify inactive documents, please select a different type\")", u"Error", u"Ok") +
           u";");
  L(4, u"return 0;");
  L(3, u"}");
  L(3, u"return 1;");
  L(2, u"}");
}

void WzrdDocScr::Stored() {
  L(2, u"fun Stored() {");
  // Group comes after the button has changed, since its request sends the state of btnStored; the
  // old document is cleared before that.
  L(3, u"DataDelete(); Group(); OpModeObj();");
  L(2, u"}");
}

// ==== 5. Operation mode and fields ============================================================

void WzrdDocScr::OpModeObj() {
  // The function first returns the label, color, folio fields and buttons to a base state and
  // enables the fields, then applies the current mode on top. The result therefore does not depend
  // on the mode before it, provided the reset stays first.
  L(2, u"fun OpModeObj() {");
  L(3, u"frn.set(\"lblOperation\",\"\"); frn.setAtt(\"btnStored\",\"clr\",\"0,0,0\");");
  L(3, u"SetVbl(\"folio\"); SetVbl(\"foliotxt\"); SetVbl(\"btnDel\"); SetVbl(\"btnCan\"); SetVbl(\"btnUpd\");");
  L(3, u"EnableObjs(1);");
  L(3, u"if (frn.get(\"btnStored\")==1) {");
  L(4, u"frn.setAtt(\"btnStored\",\"clr\",\"255,0,0\"); SetVbl(\"folio\",1); SetVbl(\"foliotxt\",1);");
  // The delete, cancel and update buttons belong to pages where the user switches modes; with a
  // fixed opMode the label below names the operation instead.
  L(4, u"if (modeButton) { SetVbl(\"btnDel\",1); SetVbl(\"btnCan\",1); SetVbl(\"btnUpd\",1); }");
  L(3, u"}");
  L(3, u"if (modeButton==0) {");
  L(4, u"if (opMode&=\"new\") frn.set(\"lblOperation\",tr(\"NEW\"));");
  // View, delete and cancel turn the fields off again after the EnableObjs(1) above; new and
  // update leave them editable.
  L(4, u"if (opMode&=\"view\") { frn.set(\"lblOperation\",tr(\"VIEW\")); EnableObjs(0); }");
  L(4, u"if (opMode&=\"del\") { frn.set(\"lblOperation\",tr(\"DELETE\")); EnableObjs(0); }");
  L(4, u"if (opMode&=\"can\") { frn.set(\"lblOperation\",tr(\"CANCEL\")); EnableObjs(0); }");
  L(4, u"if (opMode&=\"upd\") frn.set(\"lblOperation\",tr(\"UPDATE\"));");
  L(3, u"}");
  L(2, u"}");
}

void WzrdDocScr::EnableObjs() {
  // V: the fields come from a required previous document and stay read-only.
  const Str v = s_.prevDocRequired ? u"0" : u"val";
  // Both helpers only build the text of a script call. Their second argument is script text too:
  // val is the generated function's parameter, while 0 is a constant.
  auto mfy = [&](const zchar* id, const Str& val) { return u"SetMfy(\"" + Str(id) + u"\"," + val + u");"; };
  auto vbl = [&](const zchar* id, const Str& val) { return u"SetVbl(\"" + Str(id) + u"\"," + val + u");"; };
  L(2, u"fun EnableObjs(val) {");
  Str l1 = mfy(u"date", u"val");
  if (s_.acrCode) l1 += mfy(u"code", u"val");
  if (s_.reference) l1 += mfy(u"reference", v);
  if (s_.referenceDate) l1 += mfy(u"refDate", v);
  if (s_.freight) l1 += mfy(u"freight", v);
  if (s_.comments) l1 += mfy(u"comment", v);
  L(3, l1);
  // Calls are gathered by concern, and a line is written only if some switch added to it, so no
  // blank lines reach the page.
  Str l2;
  if (s_.dueDate) l2 += mfy(u"dueDays", v) + mfy(u"dueDate", v);
  if (s_.terms) l2 += mfy(u"terms", v);
  const zchar* disc[] = {u"discount1", u"discount2", u"discount3"};
  // The name table limits the loop to three: a count of 2 gives discount1 and discount2, a count
  // of 5 still stops at discount3.
  for (int i = 0; i < 3 && i < s_.discounts; ++i) l2 += mfy(disc[i], v);
  if (!l2.empty()) L(3, l2);
  Str l3;
  if (s_.inventory) l3 += mfy(u"storeN", v) + mfy(u"items", v);
  if (s_.portfolio) l3 += mfy(u"portfolio", v) + mfy(u"amount", v);
  if (s_.currency) {
    // With a portfolio paid through a bank the currency follows the bank.
    if (s_.portfolio && s_.bank) l3 += mfy(u"currencyN", u"0") + mfy(u"rate", v);
    else l3 += mfy(u"currencyN", v) + mfy(u"rate", v);
  }
  if (s_.trader) l3 += mfy(u"traderN", v);
  if (s_.bank) l3 += mfy(u"bankN", v);
  if (!l3.empty()) L(3, l3);
  Str l4;
  if (s_.prevDoc) {
    // This follows val rather than v: where a previous document is required the fields stay
    // locked, but the button to choose that document must still respond to the mode.
    l4 += vbl(u"btnPrvDoc", u"val");
    if (s_.inventory && !s_.prevDocRequired) l4 += vbl(u"btnPrvItems", u"val");
  }
  if (s_.acrCode) l4 += vbl(u"btnCode", u"val");
  if (s_.currency) l4 += vbl(u"btnRate", v);
  if (s_.advance) l4 += vbl(u"btnAdvance", u"val");
  if (!l4.empty()) L(3, l4);
  if (s_.portfolio) L(3, vbl(u"chargeAll", v) + vbl(u"antiquity", v));
  // The extra elements of the definition add their own statements inside the same function and
  // receive the same previous-document condition.
  WzrdDocExtraCode(c_, c_->extraElm, o_, u"EnableObj", s_.prevDocRequired);
  L(2, u"}");
}

void WzrdDocScr::ObjChangeValidate() {
  L(2, u"fun ObjChangeValidate(obj,param1) {");
  L(3, u"if (obj&=\"branchN\") {");
  // A portfolio is requested per branch, so its data is cleared on a branch change even in a new
  // document; other documents keep what was typed while the mode is new.
  L(4, s_.portfolio ? u"DataDelete(1);" : u"if (opMode&!\"new\") DataDelete(1);");
  L(4, u"Group();");
  L(3, u"}");
  L(3, u"if ((obj&=\"groupN\")||(obj&=\"typeN\")) {");
  // A new document keeps its data and is only recalculated, as the tax rate comes from the type.
  // In the other modes the loaded data is cleared.
  L(4, u"if (opMode&!\"new\") DataDelete(1); else Total();");
  L(4, u"CheckDocType();");
  L(3, u"}");
  const bool perBank = c_->folioField == u"z_bank";
  if (s_.bank && (perBank || s_.portfolio)) {
    // With folios counted per bank, the docType request carries the bank's code, so a new bank
    // needs the types read again.
    if (perBank) {
      L(3, u"if (obj&=\"bankN\") Group(); //the folio series depends on the bank");
    } else if (s_.currency) {
      // The currency is positioned first and CurrencyRate called after it, so that the call finds
      // the bank's currency selected.
      L(3, u"if (obj&=\"bankN\") {");
      L(4, u"frn.setPos(\"currencyN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & frn.get(\"bankN\",-1,\"z_curr\") & \"'\");");
      L(4, u"CurrencyRate();");
      L(3, u"}");
    }
  }
  L(2, u"}");
}

// Head must come first because it opens the class. The switches that leave a function out here
// must match those around its calls: Date, for example, calls DueDate and CurrencyRate only under
// the switches that also write them.
void WzrdDocScr::Write() {
  Head();
  Main();
  Initialize();
  Date();
  Group();
  CheckDocType();
  Stored();
  OpModeObj();
  EnableObjs();
  ObjChangeValidate();
  if (s_.acrCode) Code();
  if (s_.acrCode && s_.prevDocRequired) CodeRst();
  GridBlock();
  if (s_.dueDate) DueDate();
  if (s_.currency) CurrencyRate();
  DataDelete();
  if (s_.prevDoc) Documents();
  if (s_.advance) Advance();
  Folio();
  Execute();
  Save();
  ServerSave();
  View();
  Delete();
  ServerDelete();
  XmlToPag();
  PagToXml();
  Report();
  if (s_.inventory) AuxDataReport();
  Utilities();
  Close();
}

// The writer lives only for this call; what it produces stays in the context's outTxt.
void WzrdDocCurScr(WzrdDocCtx* c) { WzrdDocScr(c).Write(); }
