// The style sheet, the dialogs, the message methods and the catalogue frame.
#include "zfrn/wizards/web/WzrdWebBlocks.h"

#include <string_view>

#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

// One rule of the sheet, as two pointers to literals. WzrdWebCss adds the braces, so decls holds
// bare declarations.
struct CssRule {
  const zchar* selector;
  const zchar* decls;
};

// The order matters where a class comes twice: StndrD takes rule 6's colours and rule
// 14's margin.
constexpr CssRule kCss[] = {
    {u"body,input,select,textarea,button", u"font-family:Arial,sans-serif; font-size:14px;"},
    {u"body,div,table,input,select,textarea,button,td,th,p", u"margin:0px; border:0px; padding:0px;"},
    {u"table, td, th", u"border-collapse:collapse;"},
    {u":focus", u"background-color:#ACD6FF; color:black;"},
    {u".White", u"background-color:white; color:rgb(75,75,75);"},
    {u".WhiteS,.StndrD,.tdTbl", u"background-color:rgb(248,248,248); color:rgb(35,35,35);"},
    {u".Gray,.tdTbl2", u"background-color:rgb(204,204,204); color:rgb(75,75,75);"},
    {u".GrayS", u"background-color:rgb(75,75,75); color:white;"},
    {u".Blue", u"background-color:#114488; color:white;"},
    {u".Transparent", u"background-color:transparent;"},
    {u".Opaque", u"background-color:rgba(255,255,255,.7);"},
    {u".Shadow", u"box-shadow:0 4px 8px 0 rgba(0,0,0,.2),0 6px 20px 0 rgba(0,0,0,.19);"},
    {u".Stndr", u"margin:0px 6px 0px 0px; border:1px solid rgb(226,226,226);"},
    {u".StndrD", u"margin:0px 6px 0px 0px;"},
    {u".butCat", u"border:1px; margin:3px 10px 3px 10px; padding:0px 10px 0px 10px;"},
    {u".butMssg", u"border:1px; margin:0px 0px 0px 0px; padding:3px 10px 3px 10px;"},
    {u".help", u"display:none;"},
    {u".pHelp", u"margin:0px 2px 0px 10px; height:14px;"},
    {u".pDscr", u"padding:2px 10px 0px 10px; min-width:70px;"},
    {u".pRefer", u"margin:8px 10px 8px 10px; max-width:700px;"},
    {u".tdDoc", u"padding:18px 0px 0px 0px;"},
    {u".cptDoc",
     u"padding:2px 2px 0px 40px; background-color:#444444; color:white; font-size:110%; text-align:left; "
     u"height:20px;"},
    {u".tdTbl,.tdTbl2",
     u"border-top:1px solid gray; border-bottom:1px solid gray; border-right:1px solid gray;"},
    {u".tblDocR,.tblDocR tr td", u"padding:0px 5px 0px 5px; border-collapse:collapse; background-color:#F8F8F8;"},
    {u".cptRep", u"margin:0px 0px 0px 0px; font-size:120%;"},
    {u".tblRep", u"border-collapse:separate;"},
    {u".tblRep tr:nth-child(even)", u"background-color:#fff;"},
    {u".tblRep tr:nth-child(odd)", u"background-color:#eee;"},
    {u".tblRep", u"border:1px; border-style:solid; border-color:#808080;"},
    {u".thRep,.tdRep", u"padding:0px 5px 0px 5px; text-align:left;"},
    {u".thNum,.tdNum", u"padding:0px 5px 0px 5px; text-align:right;"},
    {u".pRep", u"text-align:left;"},
    {u".pNum", u"text-align:right;"},
    {u".divDialog", u"position:absolute; left:0px; top:0px; right:0px; bottom:0px; display:none;"},
    {u".tDialog", u"border:10px solid rgb(204,204,204); margin:auto; background-color:rgb(204,204,204);"},
    {u"#tdSearch", u"background-color:rgb(204,204,204);"},
    {u"#inpSearch", u"float:left;"},
    {u"#butSearchO,#butSearch", u"float:right;"},
    {u".Total", u"position:absolute; top:0px; right:0px; bottom:0px; left:0px; overflow:auto;"},
    {u".TotalH", u"width:100%;"},
    {u".TotalV", u"border:1px solid rgb(75,75,75); margin-left:auto; margin-right:auto;"},
    {u".Table", u"position:relative; display:table;"},
    {u".Caption", u"position:relative; display:table-caption;"},
    {u".RowGrp", u"position:relative; display:table-row-group;"},
    {u".Row", u"position:relative; display:table-row;"},
    {u".Cell", u"position:relative; float:left; display:table-cell;"},
    {u".CellR", u"position:relative; float:right; display:table-cell;"},
    {u".WhiteCell", u"width:10px; height:10px;"},
    {u".HeightS", u"height:1.3em;"},
    {u".link", u"color:rgb(2,114,255);"},
};
// Adding or removing a rule means changing this count as well. It catches a lost or doubled entry,
// but not a changed order.
static_assert(sizeof(kCss) / sizeof(kCss[0]) == 50);

// The exit image of the dialogs and the tool bar: same picture, place and handlers.
void ExitButton(std::u16string& out, const zchar* id) {
  // The id is written as it stands between single quotes, so it has to be a plain identifier. It
  // is also what the click and key handlers receive.
  WzrdWebPut(out, u"<input type='image' id='");
  WzrdWebPut(out, id);
  WzrdWebPut(out, u"' src='");
  // Writes the start of the src value; the file name must follow at once, with nothing in between.
  WzrdWebImg(out);
  WzrdWebPut(out,
             u"Exit.png' style='margin:3px 5px 0px 31px; width:1.5em; height:1.5em;' "
             u"onkeydown='KeyDown(event,id)' onclick='Click(id)' title='Exit'>");
}

}  // namespace

// Writes the table in its own order, one line for each rule. Between selectors of equal weight the
// later one wins in the browser, so sorting the table would change the look of the pages.
void WzrdWebCss(std::u16string& out) {
  for (const CssRule& r : kCss) {
    WzrdWebLn ln(out);
    ln << u"    " << r.selector << u" { " << r.decls << u"}";
  }
}

// Opens a dialog and its caption bar, and leaves three div elements open for the rows: the cover,
// the height box and the frame. WzrdWebDlgClose has to follow. The name makes the ids: Mssg gives
// divMssg, and divMssgH for the box that Resize moves. The dialog starts hidden.
void WzrdWebDlgOpen(std::u16string& out, const zchar* name, const zchar* titleId, const zchar* title,
                    const zchar* exitId) {
  WzrdWebLn(out) << u"  <div id='div" << name << u"' class='Total Opaque' style='display:none;'>";
  WzrdWebLn(out) << u"    <div id='div" << name << u"H' class='TotalH'>";
  WzrdWebLn(out) << u"      <div class='TotalV Table tDialog Shadow' style='padding:10px;'>";
  WzrdWebLn(out) << u"        <div class='Caption GrayS'>";
  WzrdWebLn(out) << u"          <span id='" << titleId
                 << u"' style='margin:2px 20px 2px 20px; float:left; color:white; font-size:120%;'>" << title
                 << u"</span>";
  {
    // ExitButton writes to the same string while this line is still open, so the image lands
    // between the opening and closing span. The inner braces end the line object before the
    // caption is closed.
    WzrdWebLn ln(out);
    ln << u"          <span style='height:22px; float:right;'>";
    ExitButton(out, exitId);
    ln << u"</span>";
  }
  WzrdWebLn(out) << u"        </div>";
}

// Closes exactly the three elements left open by WzrdWebDlgOpen, innermost first; rows added in
// between must be balanced themselves.
void WzrdWebDlgClose(std::u16string& out) {
  WzrdWebLine(out, u"      </div>");
  WzrdWebLine(out, u"    </div>");
  WzrdWebLine(out, u"  </div>");
}

// The ids here are tied to the script: WzrdWebKeyDirScr names inpSearch, butSearch, butSearchO and
// tSearch, and Resize places divSearchH. tSearch starts empty and hidden.
void WzrdWebSearchDlg(std::u16string& out) {
  WzrdWebDlgOpen(out, u"Search", u"pSearch", u"Search", u"butSearchO");
  WzrdWebLine(out,
              u"        <div class='Row'><div class='Cell'><input id='inpSearch' class='StndrS' size='75' "
              u"onkeydown='KeyDown(event,id)' onkeypress='KeyPress(event,id)' onchange='Change(id)'></div>"
              u"<div class='Cell'><button type='button' id='butSearch' onkeydown='KeyDown(event,id)' "
              u"onclick='Click(id)'>?</button></div></div>");
  WzrdWebLine(out,
              u"        <div class='Row'><div class='Cell' colspan='2'><div id='tSearch' class='Table' "
              u"style='display:none'></div></div></div>");
  WzrdWebDlgClose(out);
}

// Adds two methods to Doc, so Doc must be declared and its mssg member set before they are used.
// MssgDisplay fills the message first and then disables the page's fields; MssgClose undoes both.
void WzrdWebMsgScr(std::u16string& out) {
  WzrdWebLine(out, u"    Doc.prototype.MssgDisplay=function(mode,title,mssg,id,i,col,yes,no,cancel,idRtrn){");
  WzrdWebLine(out, u"      this.mssg.ini(mode,title,mssg,id,i,col,yes,no,cancel,idRtrn); this.Disable(true);");
  WzrdWebLine(out, u"    }");
  WzrdWebLine(out, u"    Doc.prototype.MssgClose=function(){");
  // The column and return id are copied before rst() clears the message. Fields are enabled before
  // the focus moves, since a disabled control can't take it. With a return id and no column, focus
  // goes to that id; with both, the return id serves as the column, so id grid, row 3, column code
  // and return name focus grid, 3, name. Without a return id, focus goes back to the field that
  // raised the message.
  WzrdWebLine(out,
              u"      var m=this.mssg, c=m.colMssg, r=m.idRtrnMssg; m.rst(); this.Disable(false); "
              u"if (c=='' && r!='') scr.focus(r,m.iMssg,c); else if (r!='') scr.focus(m.idMssg,m.iMssg,r); "
              u"else scr.focus(m.idMssg,m.iMssg,c);");
  WzrdWebLine(out, u"    }");
}

// The title and text are left empty here, as they differ from message to message. The ids of the
// three buttons are the ones Doc's handlers test for.
void WzrdWebDlgDiv(std::u16string& out) {
  WzrdWebDlgOpen(out, u"Mssg", u"titleMssg", u"", u"_z_butcM");
  WzrdWebLine(out,
              u"        <div class='Row'><div class='Cell' style='background-color:white'><p id='mssgMssg' "
              u"style='padding:10px 100px 10px 100px; font-size:150%;'></p></div></div>");
  WzrdWebLine(out,
              u"        <div class='Row'><div class='Cell Gray' style='padding:7px 0px 0px 0px;'>"
              u"<div class='Table Gray' style='border:2px solid rgb(204,204,204); margin:auto;'>"
              u"<div class='Row'><div class='Cell'>");
  WzrdWebLine(out,
              u"          <button type='button' id='yesMssg' class='butMssg' onkeydown='KeyDown(event,id)' "
              u"onclick='Click(id)'>Yes</button>");
  WzrdWebLine(out,
              u"          <button type='button' id='noMssg' class='butMssg' onkeydown='KeyDown(event,id)' "
              u"onclick='Click(id)'>no</button>");
  WzrdWebLine(out,
              u"          <button type='button' id='cancelMssg' class='butMssg' onkeydown='KeyDown(event,id)' "
              u"onclick='Click(id)'>Cancel</button>");
  // Closes the five elements opened around the buttons: row, cell, inner table, its row and its
  // cell. The dialog's own three are left to WzrdWebDlgClose.
  WzrdWebLine(out, u"    </div></div></div></div></div>");
  WzrdWebDlgClose(out);
}

// These remember which field opened the frame. showFrame sets them and closeFrame reads them in a
// later event, so they must be global.
void WzrdWebFrameVars(std::u16string& out) { WzrdWebLine(out, u"    var idZ='', colZ='', codeZ='', iZ=0;"); }

// Asks the server for the page of a table and notes the calling field first, because the answer
// comes later. For table cust the request goes to custW.zpl with the function Page.
void WzrdWebFrameScr(std::u16string& out) {
  WzrdWebLine(out, u"    function showFrame(table,id,i,col,code){");
  WzrdWebLine(out, u"      if (table==undefined || id==undefined) return;");
  WzrdWebLine(out, u"      idZ=id; iZ=(i==undefined) ? 0 : i; colZ=(col==undefined) ? '' : col;");
  // The explicit code wins, then the column, then the id: for id grid and column city without a
  // code, codeZ is city; without a column it is grid.
  WzrdWebLine(out,
              u"      if (code!=undefined && code!=='') codeZ=code; else if (colZ!=='') codeZ=colZ; else codeZ=id;");
  WzrdWebLine(out, u"      scr.get(idZ,iZ,colZ); scr.get('z_srch');");
  WzrdWebLine(out, u"      zml.iniJson(); zml.agrJson('pag',table);");
  WzrdWebLine(out, u"      var str=zml.getJson();");
  WzrdWebLine(out, u"      Server('page',str,table+'W.zpl','Page');");
  WzrdWebLine(out, u"    }");
  // Takes the answer to showFrame: data.v is the whole document for the frame.
  WzrdWebLine(out, u"    function showFrameResp(data){");
  WzrdWebLine(out,
              u"      var f=document.getElementById('iframeZ'); if (f) f.srcdoc=data.v; "
              u"scr.display('divFrame','block'); Resize();");
  WzrdWebLine(out, u"    }");
}

void WzrdWebFrameDiv(std::u16string& out) {
  WzrdWebLine(out,
              u"  <div id='divFrame' class='Opaque' style='position:absolute; left:0px; right:0px; top:0px; "
              u"bottom:0px; display:none;'>");
  WzrdWebLine(out,
              u"    <iframe id='iframeZ' class='Transparent' style='width:800px; height:800px; "
              u"border:none;'></iframe>");
  WzrdWebLine(out, u"  </div>");
}

// Creates the page objects as the script runs, so the constructors must be declared by then. The
// handlers from WzrdWebEventScr find doc through this global.
void WzrdWebGlobals(std::u16string& out) {
  WzrdWebLine(out, u"    var zml=new Zml();");
  WzrdWebLine(out, u"    var scr=new Screen();");
  WzrdWebLine(out, u"    var doc=new Doc();");
}

// Focus and FocusOut go straight to scr here; the other handlers go through doc, which decides who
// gets the event.
void WzrdWebEventScr(std::u16string& out) {
  WzrdWebLine(out, u"// ----- functions ----------");
  WzrdWebLine(out, u"    function KeyDown(event,id,i,col){ doc.KeyDown(event,id,i,col); }");
  WzrdWebLine(out, u"    function KeyPress(event,id,i,col){ doc.KeyPress(event,id,i,col); }");
  WzrdWebLine(out, u"    function Paste(id,i,col){ doc.Paste(id,i,col); }");
  WzrdWebLine(out, u"    function Change(id,i,col){ doc.Change(id,i,col); }");
  WzrdWebLine(out, u"    function Click(id,i,col){ doc.Click(id,i,col); }");
  WzrdWebLine(out, u"    function Focus(id,i,col){ scr.Focus(id,i,col); }");
  WzrdWebLine(out, u"    function FocusOut(id,i,col){ scr.FocusOut(id,i,col); }");
}

// Writes the middle of a KeyDown method, not a whole one. The surrounding method must supply key,
// none, same and the event's arguments, and must close the outer if, which stays open at the end.
void WzrdWebKeyDirScr(std::u16string& out) {
  WzrdWebLine(out, u"      scr.KeyDown(event,id);");
  WzrdWebLine(out, u"      if (key>=33 && key<=40 && none) {");
  WzrdWebLine(out,
              u"        if (id=='inpSearch' || id=='butSearch' || id=='butSearchO' || id=='tSearch') {");
  WzrdWebLine(out, u"          if (key>=35 && !same) this.search.Dir(key,id,i,col);");
  WzrdWebLine(out, u"          event.preventDefault();");
  WzrdWebLine(out, u"          return;");
  WzrdWebLine(out, u"        }");
  WzrdWebLine(out,
              u"        if (['_z_buti','_z_butp','_z_butn','_z_bute','_z_butd','_z_buta','_z_butc','_z_butcM',"
              u"'_z_buth'].indexOf(id)>=0) {");
  // On a tool bar button keys 33 to 40 call scr.Dir with 36; from 35 up the method then ends,
  // while 33 and 34 go on to the code that follows.
  WzrdWebLine(out, u"          scr.Dir(36,id);");
  WzrdWebLine(out, u"          event.preventDefault();");
  WzrdWebLine(out, u"          if (key>=35) return;");
  WzrdWebLine(out, u"        }");
}

// Writes closeFrame, with the caller's two script lines placed where the chosen value is taken
// over. They may use value and the variables set by showFrame. The value '_z_null' skips them, and
// focus returns to the calling field either way.
void WzrdWebFrameClose(std::u16string& out, std::u16string_view top, std::u16string_view cell) {
  WzrdWebLine(out, u"    function closeFrame(value){");
  WzrdWebLine(out, u"      var f=document.getElementById('iframeZ');");
  WzrdWebLine(out, u"      if (f) { f.removeAttribute('srcdoc'); f.src=''; }");
  WzrdWebLine(out, u"      scr.display('divFrame','none');");
  WzrdWebLine(out, u"      if (value!='_z_null') {");
  WzrdWebLine(out, top);
  WzrdWebLine(out, cell);
  WzrdWebLine(out, u"      }");
  WzrdWebLine(out, u"      scr.focus(idZ,iZ,colZ);");
  WzrdWebLine(out, u"    }");
}

// Opens Resize and leaves its body open, so a page can add its own fit calls before
// WzrdWebResizeClose. With a window height of 828, H is 800, and an element 300 high gets a top
// margin of 100px; one taller than H gets 0. A hidden element has no height and is passed over.
void WzrdWebResizeOpen(std::u16string& out) {
  WzrdWebLine(out, u"    function Resize(){");
  WzrdWebLine(out, u"      var H=window.innerHeight-28;");
  WzrdWebLine(out, u"      var fit=function(id){");
  WzrdWebLine(out, u"        var e=document.getElementById(id);");
  WzrdWebLine(out, u"        if (!e || !e.clientHeight) return;");
  WzrdWebLine(out, u"        e.style.marginTop=((H-e.clientHeight>0) ? (H-e.clientHeight)*0.2 : 0)+'px';");
  WzrdWebLine(out, u"      };");
  WzrdWebLine(out, u"      fit('totalh');");
  WzrdWebLine(out, u"      var f=document.getElementById('iframeZ');");
  WzrdWebLine(out,
              u"      if (f) { f.style.width=(window.innerWidth-10)+'px'; "
              u"f.style.height=(window.innerHeight-20)+'px'; }");
  WzrdWebLine(out, u"      fit('divSearchH');");
}

// Places the message dialog and closes the function begun by WzrdWebResizeOpen.
void WzrdWebResizeClose(std::u16string& out) {
  WzrdWebLine(out, u"      fit('divMssgH');");
  WzrdWebLine(out, u"    }");
}
