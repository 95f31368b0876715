// The current script's document exchange: the accept action by mode, saving, viewing,
// cancelling and deleting, the server functions around the document procedures, and the
// page written into the document XML and back.
#include <string>
#include <vector>

#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/wizards/document/WzrdDocScr.h"

using namespace wzrd_scr;

namespace {

// One field of the document XML: its name, the page element or value, the combo column
// when it is written as a code, and whether XmlToPag reads it back.
struct Field {
  // An empty elm marks the place where PagToXml writes the debit or credit itself. An empty att
  // means a plain value; otherwise it names the combo column that holds the code.
  Str elm, obj, att;
  bool back;
};

// The fields in the order PagToXml writes them, for the run's switches.
std::vector<Field> Fields(const WzrdDocCtx* c) {
  // One list drives both PagToXml and XmlToPag, so the two directions stay in step. A field whose
  // switch is off is neither written nor read back, and a new field needs one entry here.
  const WzrdDocSw& s = c->sw;
  std::vector<Field> f;
  auto add = [&](const zchar* e, const zchar* o, const zchar* a, bool b) { f.push_back({e, o, a, b}); };
  // None of these four is read back through the list. XmlToPag handles date and folio itself,
  // because a previous document must not overwrite them, and branch and type stay as chosen on the
  // page.
  add(u"z_branch", u"branchN", u"z_code", false);
  add(u"z_type", u"typeN", u"z_code", false);
  add(u"z_folio", u"folio", u"", false);
  add(u"z_date", u"date", u"", false);
  if (s.authorizes) {
    add(u"z_addressee", u"addressee", u"", true);
    add(u"z_requests", u"requests", u"", true);
    add(u"z_authorizes", u"authorizes", u"", true);
  }
  if (s.bank) add(u"z_bank", u"bankN", u"z_code", true);
  if (s.currency) {
    add(u"z_currency", u"currencyN", u"z_code", true);
    add(u"z_rate", u"rate", u"", true);
  }
  if (s.acrCode) add(u"z_code", u"code", u"", true);
  if (s.address) add(u"z_nameaddr", u"NameAddr", u"", true);
  if (s.tin) add(u"z_tin", u"tin", u"", true);
  if (s.trader) add(u"z_trader", u"traderN", u"z_code", true);
  if (s.reference) add(u"z_reference", u"reference", u"", true);
  if (s.referenceDate) add(u"z_refDate", u"refDate", u"", false);  // read back with its fallback
  if (s.prevDoc) {
    add(u"z_prvbranch", u"z_prvbranch", u"", true);
    add(u"z_prvtype", u"z_prvtype", u"", true);
    add(u"z_prvfolio", u"z_prvfolio", u"", true);
    add(u"z_prvdoc", u"prvDoc", u"", true);
  }
  if (s.discounts >= 1) {
    add(u"z_discount1", u"discount1", u"", true);
    add(u"z_discount2", u"discount2", u"", true);
    add(u"z_discount3", u"discount3", u"", true);
    add(u"z_discount", u"discount", u"", true);
    // Suppliers get the same discount under a second name. It is not read back, since z_discount
    // already restores the page field.
    if (c->supplierSide) add(u"z_insidediscount", u"discount", u"", false);
  }
  if (s.dueDate) {
    add(u"z_duedays", u"dueDays", u"", true);
    add(u"z_duedate", u"dueDate", u"", true);
  }
  if (s.terms) add(u"z_terms", u"terms", u"", true);
  add(u"z_total", u"total", u"", true);
  if (s.freight) add(u"z_freight", u"freight", u"", true);
  if (s.tax2) add(u"z_tax2", u"tax2", u"", true);
  if (s.tax) {
    add(u"z_tax", u"tax", u"", true);
    add(u"z_taxR", u"z_taxR", u"", false);
  }
  if (s.interest) {
    add(u"z_interestp", u"interestp", u"", true);
    add(u"z_interest", u"interest", u"", true);
  }
  if (s.advance) {
    add(u"z_advance", u"advance", u"", true);
    add(u"z_portfolio", u"z_portfolio", u"", true);
  }
  if (s.portfolio) {
    add(u"z_toassign", u"toassign", u"", true);
    add(u"z_paidtax", u"paidtax", u"", true);
    add(u"z_paidtaxb", u"paidtaxb", u"", true);
    add(u"z_portfolio", u"portfolio", u"", true);
  }
  add(u"", u"", u"", false);  // the debit or credit: written directly
  add(u"z_amount", u"amount", u"", true);
  if (s.inventory) {
    add(u"z_store", u"storeN", u"z_code", true);
    if (s.transfer) add(u"z_deststore", u"deststoreN", u"z_code", true);
    add(u"z_items", u"items", u"", true);
    add(u"z_bTaxByProd", u"z_bTaxByProd", u"", false);
    add(u"z_bTax2ByProd", u"z_bTax2ByProd", u"", false);
  }
  if (s.accounts) {
    add(u"z_jtype", u"jtype", u"", false);
    add(u"z_acc", u"accnt", u"", true);
    add(u"z_month13", u"month13", u"", true);
  }
  if (s.comments) add(u"z_comment", u"comment", u"", true);
  return f;
}

// Builds one script call from an entry. The bank gives getTrade("z_bank","bankN","z_code"); and
// the folio, with no column, gives setTrade("z_folio","folio");.
Str Trade(const zchar* fn, const Field& f) {
  Str t = Str(fn) + u"(" + Q(f.elm) + u"," + Q(f.obj);
  if (!f.att.empty()) t += u"," + Q(f.att);
  return t + u");";
}

}  // namespace

// ==== Execute, Save and ServerSave ============================================================

void WzrdDocScr::Execute() {
  L(2, u"fun Execute() {");
  // With modeButton at 1 the choice depends only on whether the document is stored, and the return
  // keeps the opMode tests below from starting a second action.
  L(3, u"if (modeButton==1) { if (frn.get(\"btnStored\")==1) View(); else Save(); return 0; }");
  L(3, u"if (opMode&=\"new\") Save();");
  L(3, u"if (opMode&=\"view\") View();");
  L(3, u"if (opMode&=\"can\") Delete(1);");
  L(3, u"if (opMode&=\"del\") Delete();");
  L(3, u"if (opMode&=\"upd\") Save(1);");
  L(2, u"}");
}

void WzrdDocScr::Save() {
  // A local page calls ServerSave within itself, and the request to the server is written as a
  // commented line. Otherwise the request is live and the direct call is not written. Delete uses
  // the same switch in the same way.
  const bool local = c_->local != 0;
  L(2, u"fun Save(bModify) {");
  L(3, u"if (!CheckDocType()) return 0;");
  if (s_.prevDocRequired) {
    L(3, u"if ((frn.get(\"z_prvbranch\")&=\"\")||(frn.get(\"z_prvtype\")&=\"\")||(frn.get(\"z_prvfolio\")&=\"\")||"
         u"(frn.get(\"prvDoc\")&=\"\")) {");
    L(4, Msg(u"tr(\"Previous document must be specified\")", u"Error", u"&Accept") +
             u"; frn.setPos(\"code\"); return 0;");
    L(3, u"}");
  }
  if (s_.inventory) {
    // The amount is net of advances, so both are tested. A document of 100 fully covered by an
    // advance has amount 0 and sum 100 and passes; one with amount 0 and no advance is refused,
    // and so is any negative amount.
    L(3, u"if ((frn.get(\"amount\")<0)||(frn.get(\"amount\")+frn.get(\"advance\")<=0)) {");
    L(4, Msg(u"tr(\"Cannot create a document with amount zero or negative\")", u"Error", u"&Accept") + u"; return 0;");
    L(3, u"}");
  }
  if (s_.acrCode) {
    L(3, u"if (frn.get(\"code\")&=\"\") {");
    L(4, Msg(Str(u"tr(\"") + (c_->supplierSide ? u"Supplier" : u"Customer") + u" code must be specified\")", u"Error",
             u"&Accept") + u"; frn.setPos(\"code\"); return 0;");
    L(3, u"}");
  }
  L(3, u"if (bModify==1) {");
  L(4, u"if (frn.get(\"folio\")&=\"\") { " + Msg(u"tr(\"Folio number must be specified\")", u"Error", u"Ok") +
           u"; return 0; }");
  // The date checked is that of the loaded document, not the one on the page, so retyping the date
  // does not change the outcome. It also means that Folio must have filled xmlGetDoc before.
  L(4, u"var vd=frn.lib(\"libOrvath\",\"ValidOpDate\",getXml(xmlGetDoc,\"z_date\"));");
  L(4, u"if (getXmlAtt(vd,\"invalid\")==1) { " +
           Msg(u"tr(\"Cannot modify document because of date restrictions\")", u"Error", u"&Accept") + u"; return 0; }");
  if (s_.creditLimit > 1) {
    // Turns the modify block into an if with an else, so the limit is tested for new documents
    // only. The closing brace written after this block serves both shapes.
    L(3, u"} else {");
    // A limit of 0 or less is not tested, and neither is a cash type or one whose nature lowers
    // the party's debt. With 500 available, an amount of 500 leaves 0 and passes, while 501 is
    // stopped.
    L(4, Str(u"if ((frn.get(\"crdLimit\")>0)&&(frn.get(\"available\")-frn.get(\"amount\")<0)&&"
             u"(frn.get(\"typeN\",-1,\"z_bacr\")==1)&&(frn.get(\"typeN\",-1,\"z_bcash\")!=1)&&"
             u"(frn.get(\"typeN\",-1,\"z_nature\")&=\"") +
             (c_->supplierSide ? u"C" : u"D") + u"\")) {");
    // Level 3 refuses outright. The other levels above 1 ask the user, and any answer but the
    // first button stops the saving.
    if (s_.creditLimit == 3) {
      L(5, Msg(u"tr(\"This transaction exceeds the credit limit\")", u"Error", u"Ok") + u"; return 0;");
    } else {
      // The window's answer: "1" for the first button, "2" the second, empty for Escape.
      L(5, u"var ans=" +
               Msg(u"tr(\"This transaction exceeds the credit limit\") & \" \" & tr(\"Do you want to proceed?\")",
                   u"Warning", u"&Yes", u"&No") +
               u";");
      L(5, u"if (ans!=1) return 0;");
    }
    L(4, u"}");
  }
  L(3, u"}");
  // The reset of xmlGetDoc has to wait until here, because the date check above still reads the
  // loaded document from it.
  L(3, u"PagToXml(); rstXml(xmlGetDoc); zdb.rst(\"dSrv\"); zdb.rst(\"dDct\");");
  L(3, u"var context, srvRes, mode=\"new\";");
  L(3, u"if (bModify==1) mode=\"upd\";");
  L(3, u"setXml(context,\"page\",frn.FileName()); setXml(context,\"user\",frn.config(\"user\",\"name\")); "
       u"setXml(context,\"role\",frn.config(\"user\",\"role\"));");
  L(3, Str(local ? u"//" : u"") + u"zdb.xsp(frn.FileName(),\"ServerSave\",\"dSrv\",mode,xmlDoc,context);");
  if (local) L(3, u"srvRes=ServerSave(mode,xmlDoc,context);");
  DocTypeReq(3, Prm(u"branch", CodeOf(u"branchN")), FieldArg());
  L(3, u"if (!Exec()) return 0;");
  L(3, Str(local ? u"//" : u"") + u"srvRes=zdb.getNoScp(\"dSrv\");");
  // The chosen group and type are noted before groupN is refilled from dDct, and the last lines of
  // the function select them again by code.
  L(3, u"var grp=" + CodeOf(u"groupN") + u", typ=" + CodeOf(u"typeN") + u";");
  L(3, u"if (getXml(srvRes,\"ok\")!=1) {");
  L(4, Msg(u"tr(\"The following error has occurred:\") & getXml(srvRes,\"err\")", u"Error", u"Ok") + u";");
  if (s_.inventory && !c_->supplierSide) L(4, u"ItemsUpdate(1);");
  L(3, u"} else {");
  L(4, u"var note=\"\";");
  // A changed document is named by the folio on the page. A new one has no folio until it is
  // stored, so its number is taken from the server's answer.
  L(4, u"if (bModify==1) note=tr(\"Folio\") & \" \\\"\" & frn.get(\"folio\") & \"\\\" \" & tr(\"was successfully modified\");");
  L(4, u"else note=tr(\"Folio\") & \" \\\"\" & getXml(srvRes,\"resDoc\",\"z_folio\") & \"\\\" \" & tr(\"saved\");");
  L(4, u"var ans=" + Msg(u"note & \". \" & tr(\"Print document?\")", u"Notification", u"&Yes", u"&No") + u";");
  // Report reads both the page fields and xmlGetDoc, so both are loaded from the stored document
  // first. The page is emptied only after printing, and only on success: after an error the
  // entries stay for another try.
  L(4, u"if (ans==1) { xmlGetDoc=getXml(srvRes,\"datDoc\"); XmlToPag(); Report(); }");
  L(4, u"DataDelete();");
  L(3, u"}");
  L(3, u"frn.set(\"groupN\",zdb.get(\"dDct\"));");
  L(3, u"frn.setPos(\"groupN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & grp & \"'\");");
  L(3, u"frn.setPos(\"typeN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & typ & \"'\");");
  L(2, u"}");
}

void WzrdDocScr::ServerSave() {
  // Works in three steps, TriggerIni, docSave and TriggerExec, each started only if the one before
  // answered ok 1. The outcome goes back in retXml, with ok 0 and a text in err or with ok 1 and
  // the results, and Save is the one that shows messages.
  L(2, u"fun ServerSave(mode,xmlDocData,context) {");
  L(3, u"var retXml, docData;");
  L(3, u"rstXml(retXml);");
  L(3, u"if ((mode&!\"new\")&&(mode&!\"upd\")) { setXml(retXml,\"ok\",0); setXml(retXml,\"err\",tr(\"Invalid operation mode\")); "
       u"return retXml; }");
  L(3, u"zdb.rst(\"datTriggerIni\"); zdb.rst(\"datTriggerExec\"); zdb.rst(\"resDoc\"); zdb.rst(\"datDoc\");");
  L(3, u"zdb.xsp(\"xspTriggers\",\"TriggerIni\",\"datTriggerIni\",mode,xmlDocData,context); zdb.exec();");
  L(3, u"if (zdb.get(\"datTriggerIni\",\"ok\")!=1) { setXml(retXml,\"ok\",0); "
       u"setXml(retXml,\"err\",zdb.getNoScp(\"datTriggerIni\",\"err\")); return retXml; }");
  // What gets stored is the document handed back by TriggerIni, not the one received, so that
  // trigger has a chance to change it.
  L(3, u"docData=zdb.getNoScp(\"datTriggerIni\",\"docData\");");
  L(3, u"zdb.sp(\"docSave\",docData,\"update:\" & (mode&=\"upd\"),\"data:resDoc\",\"getDocData:datDoc\"); zdb.exec();");
  L(3, u"if (zdb.get(\"resDoc\",\"ok\")!=1) { setXml(retXml,\"ok\",0); setXml(retXml,\"err\",zdb.getNoScp(\"resDoc\",\"err\")); "
       u"return retXml; }");
  // The second trigger gets the document as docSave returned it in datDoc, not the data that was
  // sent in.
  L(3, u"zdb.xsp(\"xspTriggers\",\"TriggerExec\",\"datTriggerExec\",mode,zdb.getNoScp(\"datDoc\"),context); zdb.exec();");
  L(3, u"if (zdb.get(\"datTriggerExec\",\"ok\")==1) {");
  L(4, u"setXml(retXml,\"resDoc\",zdb.getNoScp(\"resDoc\")); setXml(retXml,\"datDoc\",zdb.getNoScp(\"datDoc\")); "
       u"setXml(retXml,\"resTrig\",zdb.getNoScp(\"datTriggerExec\")); setXml(retXml,\"ok\",1);");
  L(3, u"} else {");
  L(4, u"zdb.rst(\"dDel\"); //the stored document is canceled again");
  // The keys come from datDoc because a new document gets its folio only in docSave.
  L(4, u"zdb.sp(\"docDelete\"," + Prm(u"branch", u"zdb.get(\"datDoc\",\"z_branch\")") + u"," +
           Prm(u"type", u"zdb.get(\"datDoc\",\"z_type\")") + u"," + Prm(u"folio", u"zdb.get(\"datDoc\",\"z_folio\")") +
           u",\"cancel:1\",\"data:dDel\"); zdb.exec();");
  L(4, u"setXml(retXml,\"ok\",0); setXml(retXml,\"err\",zdb.getNoScp(\"datTriggerExec\",\"err\"));");
  L(3, u"}");
  L(3, u"return retXml;");
  L(2, u"}");
}

// ==== View, Delete and ServerDelete ===========================================================

void WzrdDocScr::View() {
  L(2, u"fun View() {");
  // Requests no document itself: it prints what Folio has already put on the page and into
  // xmlGetDoc.
  L(3, u"if (frn.get(\"folio\")&=\"\") { " + Msg(u"tr(\"Folio number must be specified\")", u"Error", u"Ok") +
           u"; frn.setPos(\"folio\"); return 0; }");
  L(3, u"Report(); frn.setPos(\"folio\");");
  L(2, u"}");
}

void WzrdDocScr::Delete() {
  const bool local = c_->local != 0;
  L(2, u"fun Delete(bCancel) {");
  L(3, u"if (frn.get(\"folio\")&=\"\") { " + Msg(u"tr(\"Folio number must be specified\")", u"Error", u"Ok") +
           u"; frn.setPos(\"folio\"); return 0; }");
  L(3, u"var what=tr(\"delete document\"), mode=\"del\";");
  // One function serves both actions. Execute passes 1 to cancel; without the argument the mode
  // stays del.
  L(3, u"if (bCancel==1) { what=tr(\"cancel document\"); mode=\"can\"; }");
  L(3, u"var ans=" + Msg(u"tr(\"Please confirm you want to\") & \" \" & what & \" \" & frn.get(\"folio\")", u"Confirm",
                         u"&Yes", u"&No") +
           u";");
  // Only the first button gives 1, so No and Escape both leave the document as it is.
  L(3, u"if (ans!=1) return 0;");
  L(3, u"var vd=frn.lib(\"libOrvath\",\"ValidOpDate\",getXml(xmlGetDoc,\"z_date\"));");
  L(3, u"if (getXmlAtt(vd,\"invalid\")==1) { " +
           Msg(u"tr(\"Cannot modify document because of date restrictions\")", u"Error", u"&Accept") + u"; return 0; }");
  L(3, u"zdb.rst(\"dSrv\"); zdb.rst(\"dDct\");");
  L(3, u"var context, srvRes;");
  L(3, u"setXml(context,\"page\",frn.FileName()); setXml(context,\"user\",frn.config(\"user\",\"name\")); "
       u"setXml(context,\"role\",frn.config(\"user\",\"role\"));");
  // The loaded document is sent, not the page, so edits made in the fields do not affect which
  // document is removed.
  L(3, Str(local ? u"//" : u"") + u"zdb.xsp(frn.FileName(),\"ServerDelete\",\"dSrv\",mode,xmlGetDoc,context);");
  if (local) L(3, u"srvRes=ServerDelete(mode,xmlGetDoc,context);");
  DocTypeReq(3, Prm(u"branch", CodeOf(u"branchN")), FieldArg());
  L(3, u"if (!Exec()) return 0;");
  L(3, Str(local ? u"//" : u"") + u"srvRes=zdb.getNoScp(\"dSrv\");");
  L(3, u"var grp=" + CodeOf(u"groupN") + u", typ=" + CodeOf(u"typeN") + u";");
  L(3, u"if (getXml(srvRes,\"ok\")!=1) " + Msg(u"tr(getXml(srvRes,\"err\"))", u"Error", u"Ok") + u";");
  L(3, u"else {");
  L(4, u"if (bCancel==1) " + Msg(u"tr(\"Document canceled\") & \": \" & frn.get(\"folio\")", u"Notification", u"Ok") +
           u";");
  L(4, u"else " + Msg(u"tr(\"Document deleted\") & \": \" & frn.get(\"folio\")", u"Notification", u"Ok") + u";");
  L(4, u"DataDelete();");
  L(3, u"}");
  L(3, u"frn.set(\"groupN\",zdb.get(\"dDct\"));");
  L(3, u"frn.setPos(\"groupN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & grp & \"'\");");
  L(3, u"frn.setPos(\"typeN\",-1,\"z_code\",\"internal:Y\",\"val:'\" & typ & \"'\");");
  L(2, u"}");
}

void WzrdDocScr::ServerDelete() {
  L(2, u"fun ServerDelete(mode,xmlDocData,context) {");
  L(3, u"var retXml;");
  L(3, u"rstXml(retXml);");
  L(3, u"if ((mode&!\"can\")&&(mode&!\"del\")) { setXml(retXml,\"ok\",0); setXml(retXml,\"err\",tr(\"Invalid operation mode\")); "
       u"return retXml; }");
  L(3, u"zdb.rst(\"datTriggerIni\"); zdb.rst(\"datTriggerExec\"); zdb.rst(\"dDel\");");
  L(3, u"zdb.xsp(\"xspTriggers\",\"TriggerIni\",\"datTriggerIni\",mode,xmlDocData,context); zdb.exec();");
  L(3, u"if (zdb.get(\"datTriggerIni\",\"ok\")!=1) { setXml(retXml,\"ok\",0); "
       u"setXml(retXml,\"err\",zdb.getNoScp(\"datTriggerIni\",\"err\")); return retXml; }");
  // One procedure does both jobs, and the cancel flag is true only in mode can. The keys are read
  // from the document that was sent.
  L(3, u"zdb.sp(\"docDelete\"," + Prm(u"branch", u"getXml(xmlDocData,\"z_branch\")") + u"," +
           Prm(u"type", u"getXml(xmlDocData,\"z_type\")") + u"," + Prm(u"folio", u"getXml(xmlDocData,\"z_folio\")") +
           u",\"cancel:\" & (mode&=\"can\"),\"data:dDel\"); zdb.exec();");
  L(3, u"if (zdb.get(\"dDel\",\"ok\")!=1) { setXml(retXml,\"ok\",0); setXml(retXml,\"err\",zdb.getNoScp(\"dDel\",\"err\")); "
       u"return retXml; }");
  // The trigger gets the document as it was sent, since a deleted one could no longer be read
  // back.
  L(3, u"zdb.xsp(\"xspTriggers\",\"TriggerExec\",\"datTriggerExec\",mode,xmlDocData,context); zdb.exec();");
  L(3, u"if (zdb.get(\"datTriggerExec\",\"ok\")==1) { setXml(retXml,\"dDel\",zdb.getNoScp(\"dDel\")); "
       u"setXml(retXml,\"resTrig\",zdb.getNoScp(\"datTriggerExec\")); setXml(retXml,\"ok\",1); }");
  L(3, u"else { setXml(retXml,\"ok\",0); setXml(retXml,\"err\",zdb.getNoScp(\"datTriggerExec\",\"err\")); } "
       u"//the deletion stands");
  L(3, u"return retXml;");
  L(2, u"}");
}

// ==== The document XML and the page ============================================================

void WzrdDocScr::XmlToPag() {
  // Reads the shared xmlGetDoc, so callers have to set it first. PrvDocumentExe passes 1 to keep
  // the date and folio of the document being written; Folio and Save call it without an argument
  // and get them loaded.
  L(2, u"fun XmlToPag(bPrvDoc) {");
  L(3, u"if (bPrvDoc!=1) {");
  L(4, u"getTrade(\"z_date\",\"date\");");
  // The folio goes to two fields: the one the user types in, and the document field that Report
  // prints.
  L(4, u"getTrade(\"z_folio\",\"folio\"); getTrade(\"z_folio\",\"document\");");
  L(3, u"}");
  for (const Field& f : Fields(c_)) {
    if (f.back) L(3, Trade(u"getTrade", f));
    // The reference date as written, else as a store that lowered the name gives it.
    if (f.elm == u"z_refDate")
      L(3, u"if (getXml(xmlGetDoc,\"z_refDate\")&!\"\") getTrade(\"z_refDate\",\"refDate\"); "
           u"else getTrade(\"z_refdate\",\"refDate\");");
  }
  WzrdDocExtraCode(c_, c_->extraElm, o_, u"XmlToPag", 0);
  // Has to follow the loading of the grids, because it writes the comments into rows that must
  // already exist.
  L(3, u"getTradeX();");
  L(2, u"}");
  // With a column given, the combo is moved to the row whose code matches; otherwise the value is
  // written as it is. An element missing from the XML gives an empty value, so the old content
  // does not stay in the field.
  L(2, u"fun getTrade(elm,obj,att) { var v=getXml(xmlGetDoc,elm); if (att&!\"\") frn.setPos(obj,-1,att,\"internal:Y\","
       u"\"val:'\" & v & \"'\"); else frn.setX(v,obj); }");
  L(2, u"fun getTradeX() {");
  L(3, u"var ex, i=0, n=0, name=\"\";");
  if (s_.inventory) {
    L(3, u"ex=getXml(xmlGetDoc,\"itemsExtra\"); n=nXml(ex);");
    // Record names carry the row number, as setTradeX writes them: r3 without its first letter
    // gives row 3.
    L(3, u"for (i=0;i<n;i++) { name=getXmlX(ex,5,i); if (getXml(ex,name,\"z_comment\")&!\"\") "
         u"frn.setX(getXml(ex,name,\"z_comment\"),\"items\",mid(name,1,0),\"z_comment\"); }");
  }
  if (s_.portfolio) {
    L(3, u"ex=getXml(xmlGetDoc,\"portfolioExtra\"); n=nXml(ex);");
    L(3, u"for (i=0;i<n;i++) { name=getXmlX(ex,5,i); if (getXml(ex,name,\"z_comment\")&!\"\") "
         u"frn.setX(getXml(ex,name,\"z_comment\"),\"portfolio\",mid(name,1,0),\"z_comment\"); }");
  }
  L(2, u"}");
}

void WzrdDocScr::PagToXml() {
  L(2, u"fun PagToXml() {");
  L(3, u"rstXml(xmlDoc);");
  for (const Field& f : Fields(c_)) {
    // The entry with no name is the debit or credit. It holds amount plus advance, the sum before
    // advances: 80 and 20 are written as 100, as credit when the type's nature is C and as debit
    // otherwise.
    if (!f.elm.empty()) {
      L(3, Trade(u"setTrade", f));
      continue;
    }
    // The debit or credit is written even when it is 0.
    L(3, u"if (frn.get(\"typeN\",-1,\"z_nature\")&=\"C\") setXml(xmlDoc,\"z_credit\",frn.get(\"amount\")+frn.get(\"advance\")); "
         u"else setXml(xmlDoc,\"z_debit\",frn.get(\"amount\")+frn.get(\"advance\"));");
  }
  WzrdDocExtraCode(c_, c_->extraElm, o_, u"PagToXml", 0);
  L(3, u"setTradeX();");
  L(2, u"}");
  // Empty values and plain zeros are left out, so a missing element stands for either of them. A
  // value that is itself XML is written if it has children or attributes, which is how the grids
  // get through.
  L(2, u"fun setTrade(elm,obj,att) { var v; if (att&!\"\") v=frn.get(obj,-1,att); else v=frn.get(obj); "
       u"if ((nXml(v)>0)||(nXmlAtt(v)>0)||((v&!\"\")&&(v&!\"0\"))) setXml(xmlDoc,elm,v); }");
  L(2, u"fun setTradeX() {");
  L(3, u"var i=0, n=0, cm=\"\";");
  if (s_.inventory) {
    // Comments are stored apart from the grid, under itemsExtra and the row number, where
    // getTradeX looks for them. Blank ones are skipped, as is the empty last row.
    L(3, u"n=frn.N(\"items\")-1;");
    L(3, u"for (i=0;i<n;i++) { cm=trim(frn.get(\"items\",i,\"z_comment\")); if (cm&!\"\") "
         u"setXml(xmlDoc,\"itemsExtra\",\"r\" & i,\"z_comment\",cm); }");
  }
  if (s_.portfolio) {
    L(3, u"n=frn.N(\"portfolio\");");
    L(3, u"for (i=0;i<n;i++) { cm=trim(frn.get(\"portfolio\",i,\"z_comment\")); if (cm&!\"\") "
         u"setXml(xmlDoc,\"portfolioExtra\",\"r\" & i,\"z_comment\",cm); }");
  }
  L(2, u"}");
}
