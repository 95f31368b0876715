// The auxiliary dialogs and the print preview of the web document page.
#include "zfrn/wizards/web/WzrdWebPrint.h"

#include <string_view>

#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

// The opening line of the message dialog's button row: five nested elements.
constexpr std::u16string_view kButtonRowOpen =
    u"        <div class='Row'><div class='Cell Gray' style='padding:7px 0px 0px 0px;'>"
    u"<div class='Table Gray' style='border:2px solid rgb(204,204,204); margin:auto;'>"
    u"<div class='Row'><div class='Cell'>";

// Writes one button whose id is kind + name, so cancel with InvAux gives cancelInvAux, and passes
// that same id to the page's Click. The name must not be null, since it is turned into a string
// view; WzrdWebAuxDlg hands over its own copy for that reason.
void AuxButton(std::u16string& out, std::u16string_view kind, const zchar* name, std::u16string_view text) {
  WzrdWebLn ln(out);
  ln << u"          <button type='button' id='" << kind << name << u"' class='butMssg' "
     << u"onkeydown='KeyDown(event,id)' onclick=\"Click('" << kind << name << u"')\">" << text << u"</button>";
}

}  // namespace

// The dialog is written in order: frame, grid row, optional comments row, optional button row,
// close. A null name counts as empty. The name goes out as fixed text, where just double quotes
// are escaped, so it has to be a plain identifier that fits an id and a JavaScript literal in
// apostrophes.
void WzrdWebAuxDlg(const zchar* name, std::u16string& out, int cancel, int update) {
  const std::u16string n = name ? name : u"";
  WzrdWebDlgOpen(out, n.c_str(), (u"p" + n).c_str(), n.c_str(), (u"but" + n + u"O").c_str());
  // The unnamed WzrdWebLn lives until the semicolon, where its destructor closes the line. Kept
  // alive longer, it would swallow the next line into its own payload.
  WzrdWebLn(out) << u"        <div class='Row'><div class='Cell'><div id='t" << n
                 << u"' class='Table'></div></div></div>";
  if (n == u"InvAux")
    WzrdWebLn(out) << u"        <div class='Row'><div class='Cell' style='background-color:white;'>"
                      u"<div class='Table'><div class='Row'><div class='Cell'><p style='padding:3px'>Comments</p></div>"
                      u"<div class='Cell'><textarea id='cmmntItem' class='StndrD' cols='90' rows='5' "
                      u"style='resize:none; border:1px solid rgb(75,75,75); background-color:white;' "
                      u"onchange=\"Change('"
                   << n
                   << u"',0,'cmmntItem')\" onkeydown='KeyDown(event,id)' onkeypress='KeyPress(event,id)' "
                      u"onfocus='Focus(id)' onfocusout='FocusOut(id)'></textarea></div></div></div></div></div>";
  // The row opens five nested elements and the last line closes five, so both belong under this
  // one condition. With cancel and update both 0, neither is written.
  if (cancel || update) {
    WzrdWebLine(out, kButtonRowOpen);
    if (cancel) AuxButton(out, u"cancel", n.c_str(), u"Cancel");
    if (update) AuxButton(out, u"update", n.c_str(), u"Update");
    WzrdWebLine(out, u"    </div></div></div></div></div>");
  }
  WzrdWebDlgClose(out);
}

void WzrdWebPrintCss(std::u16string& out) {
  // The preview starts with display:none and covers its whole containing block when
  // PrintObj.display switches it to block.
  WzrdWebLine(out,
              u"    #divPrint { position:absolute; left:0px; right:0px; top:0px; bottom:0px; padding:10px; "
              u"background-color:#dddddd; display:none;}");
  // The preview's title cell sits in the document tables, whose grey outweighs the class.
  WzrdWebLine(out, u"    #divPrint .Blue { background-color:#114488; color:white;}");
}

// Writes the client half of a print. Print stores where the focus was, disables the page and posts
// the request; PrintResp puts the answer into the data tree, lets the page's PrintDoc build the
// markup and displays it; PrintClose enables the page and gives the focus back.
void WzrdWebPrintScr(std::u16string& out, int all) {
  WzrdWebLine(out, u"    Doc.prototype.Print=function(id,i,col){");
  WzrdWebLine(out, u"      this.print.ini(id,i,col);");
  {
    // The block ends the WzrdWebLn before the next WzrdWebLine starts; otherwise the second addXml
    // would open inside the unfinished first one.
    WzrdWebLn ln(out);
    ln << u"      this.Disable(true); zml.iniJson(); zml.agrJson('branch'); zml.agrJson('type'); "
          u"zml.agrJson('folio');";
    // These members have to stand between iniJson, which starts the request, and getJson, which
    // reads it out, so the line is built in three pieces.
    if (all) ln << u" zml.agrJson('all','Y'); zml.agrJson('assign','0');";
    ln << u" var str=zml.getJson();";
  }
  WzrdWebLine(out, u"      Server('print',str);");
  WzrdWebLine(out, u"    }");
  WzrdWebLine(out, u"    Doc.prototype.PrintClose=function(){");
  WzrdWebLine(out, u"      this.Disable(false); this.print.rst();");
  WzrdWebLine(out, u"    }");
  WzrdWebLine(out, u"    Doc.prototype.PrintResp=function(data){");
  WzrdWebLine(out, u"      zml.setJson('temp','datDoc',data); var str=PrintDoc(); this.print.display(str);");
  WzrdWebLine(out, u"    }");
}

void WzrdWebPrintObj(std::u16string& out) {
  WzrdWebLine(out, u"// ----- PrintObj() ----------");
  WzrdWebLine(out, u"    var PrintObj=function(){}");
  WzrdWebLine(out, u"    PrintObj.prototype.ini=function(id,i,col){");
  // The loose comparison with undefined also catches null. Print('butX') therefore stores 'butX',
  // 0 and '', and rst later passes these three to scr.focus.
  WzrdWebLine(out,
              u"      this.idPrint=id; this.iPrint=(i==undefined) ? 0 : i; this.colPrint=(col==undefined) ? '' : col;");
  WzrdWebLine(out, u"    }");
  WzrdWebLine(out, u"    PrintObj.prototype.display=function(str){");
  // The div is shown before the focus moves, because a browser does not focus a button inside an
  // element that is not displayed. Starting on cancelPrint means that key 13 pressed at once
  // closes the preview without printing.
  WzrdWebLine(out, u"      scr.display('divPrint','block'); scr.setInner('tPrint',str); scr.focus('cancelPrint');");
  WzrdWebLine(out, u"    }");
  WzrdWebLine(out, u"    PrintObj.prototype.rst=function(){");
  WzrdWebLine(out, u"      scr.display('divPrint','none'); scr.focus(this.idPrint,this.iPrint,this.colPrint);");
  WzrdWebLine(out, u"    }");
  WzrdWebLine(out, u"    PrintObj.prototype.KeyDown=function(key,id){");
  // The function receives just the key number and the id, so the event itself is taken from
  // window.event, and stop does nothing when there is none.
  WzrdWebLine(out, u"      var ev=window.event, stop=function(){ if (ev) ev.preventDefault(); };");
  // For key 13 the browser's default is stopped because it would also click the focused button,
  // whose onclick calls Click a second time. Of the keys 33 to 40, just 37 and 39 move the focus;
  // the others are merely kept from scrolling the page.
  WzrdWebLine(out, u"      if (key==13 || key==27 || (key>=33 && key<=40)) stop();");
  WzrdWebLine(out, u"      if (key==13) Click(id);");
  WzrdWebLine(out, u"      else if (key==27) Click('cancelPrint');");
  // Keys 37 and 39 step through yesPrint, noPrint and cancelPrint in the order the buttons stand
  // in the div. There is no wrap: 37 on yesPrint and 39 on cancelPrint leave the focus where it
  // is.
  WzrdWebLine(out,
              u"      else if (key==37) { if (id=='noPrint') scr.focus('yesPrint'); else if (id=='cancelPrint') "
              u"scr.focus('noPrint'); }");
  WzrdWebLine(out,
              u"      else if (key==39) { if (id=='yesPrint') scr.focus('noPrint'); else if (id=='noPrint') "
              u"scr.focus('cancelPrint'); }");
  {
    // The code is written inside apostrophes, as key=='89', and matches a numeric key just because
    // == converts the string; === would fail. This line and the two like it continue the else-if
    // chain opened above, so nothing may be written between them.
    WzrdWebLn ln(out);
    ln << u"      else if (key=='";
    ln.Int(89) << u"' || key=='";
    ln.Int(121) << u"') { stop(); Click('yesPrint'); }";
  }
  {
    WzrdWebLn ln(out);
    ln << u"      else if (key=='";
    ln.Int(78) << u"' || key=='";
    ln.Int(110) << u"') { stop(); Click('noPrint'); }";
  }
  {
    WzrdWebLn ln(out);
    ln << u"      else if (key=='";
    ln.Int(67) << u"' || key=='";
    ln.Int(99) << u"') { stop(); Click('cancelPrint'); }";
  }
  WzrdWebLine(out, u"    }");
  WzrdWebLine(out, u"    PrintObj.prototype.Click=function(id){");
  // The browser's own print dialog prints the preview and also saves it as a PDF.
  WzrdWebLine(out, u"      if (id=='yesPrint' || id=='noPrint') window.print();");
  // Closing follows printing because PrintClose hides divPrint, the very element that is to be
  // printed. An id other than these three does nothing.
  WzrdWebLine(out, u"      if (id=='yesPrint' || id=='noPrint' || id=='cancelPrint') doc.PrintClose();");
  WzrdWebLine(out, u"    }");
}

// The empty table tPrint is what PrintObj.display fills, so PrintDoc has to return the inside of a
// table. The button ids are the ones that KeyDown and Click test; a renamed button would go dead
// without an error.
void WzrdWebPrintDiv(std::u16string& out) {
  WzrdWebLine(out, u"  <div id='divPrint'>");
  WzrdWebLine(out,
              u"    <table id='tblPrint' class='tblDocR' style='margin-left:auto; margin-right:auto;'><tr><td>");
  WzrdWebLine(out, u"      <table id='tPrint' class='tblDoc'></table>");
  WzrdWebLine(out, u"    </td></tr></table>");
  WzrdWebLine(out, u"    <table style='margin-left:auto; margin-right:auto;'><tr><td>");
  WzrdWebLine(out,
              u"      <button type='button' id='yesPrint' class='tPrint' onkeydown='KeyDown(event,id)' "
              u"onclick='Click(id)'>Print</button>");
  WzrdWebLine(out,
              u"      <button type='button' id='noPrint' class='tPrint' onkeydown='KeyDown(event,id)' "
              u"onclick='Click(id)'>PDF</button>");
  WzrdWebLine(out,
              u"      <button type='button' id='cancelPrint' class='tPrint' onkeydown='KeyDown(event,id)' "
              u"onclick='Click(id)'>Cancel</button>");
  WzrdWebLine(out, u"    </td></tr></table>");
  WzrdWebLine(out, u"  </div>");
}

// Appends page-script statements directly instead of through WzrdWebLine, since this is code that
// runs on the server and not a payload of addXml. Its quotes are therefore real literal ends and
// carry no backslash. For a branch of 12 the first argument after docGet comes out as branch:'12'.
void WzrdWebPrintSrv(std::u16string& out) {
  out += u"\t\tfun Print(eIn){\r";
  out += u"\t\t\tvar branch=getXml(eIn,\"branch\"), type=getXml(eIn,\"type\"), folio=getXml(eIn,\"folio\");\r";
  out += u"\t\t\txmlDoc=\"\";\r";
  out += u"\t\t\tzdb.rst(\"datDoc\");\r";
  // The posted values (unescaped by the JSON reader) go between single quotes in the
  // backslash form, so that a quote or a comma in them cannot end the argument or add one.
  out += u"\t\t\tzdb.sp(\"docGet\",\"branch:'\"&insScpScn(branch)&\"'\",\"type:'\"&insScpScn(type)&\"'\","
         u"\"folio:'\"&insScpScn(folio)&\"'\",\"web:1\",\"data:datDoc\");\r";
  out += u"\t\t\tzdb.exec();\r";
  out += u"\t\t\tsetXml(xmlDoc,zdb.get(\"datDoc\"));\r";
  out += u"\t\t\treturn xmlDoc;\r";
  out += u"\t\t}\r";
}
