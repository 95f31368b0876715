// The browser document of the web report page, as webPage's addXml lines: the head, the
// page's controller Doc, the shared message methods and client library, the data block,
// the page functions and the body with one row per parameter.
//
// Index: fixed blocks; parameter lines; the document.
#include <string>
#include <string_view>

#include "xml/EXml.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepPrm.h"
#include "zfrn/wizards/report/WzrdRepWeb.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebForm.h"
#include "zfrn/wizards/web/WzrdWebJsLib.h"
#include "zfrn/wizards/web/WzrdWebRecPage.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

using Str = std::u16string;

// ==== Fixed blocks =========================================================================
// Values live in zml under the element ids. Esc on a field being edited puts its stored
// value back; on any other field it asks whether to leave the page.
constexpr std::u16string_view kDocHead = uR"JS(// ----- Doc() ----------
    var Doc=function(){};
    Doc.prototype.ini=function(){
      var d=document.getElementsByClassName('dir');
      for (var k=0;k<d.length;k++) if (d[k].id) zml.set(d[k].id,scr.get(d[k].id));
      this.search=new Search(); this.search.ini(); this.mssg=new Mssg();
      scr.maxWidth('sDscr',20);
      Resize();
      var g=['_z_source','_z_lang','_z_user','_z_session'];
      for (var q=0;q<g.length;q++) {
        try { if (parent[g[q]]!=undefined) window[g[q]]=parent[g[q]]; } catch (x) {}
      }
    };
    Doc.prototype.set=function(id,i,col,val){
      if (this.bCheck(id)) scr.setChecked(id,i);
      else if (col==undefined || col==='') scr.set(id,this.bMask(id) ? Mask(i,2) : i);
      else scr.set(id,i,col,val);
    };
    Doc.prototype.setPrv=function(id){ zml.set(id,'_z_prev',zml.get(id)); };
    Doc.prototype.setDat=function(id,i,col,val){
      if (col==undefined) {
        val=i; this.set(id,val);
        zml.set(id,this.bMask(id) ? Normal(val,2) : val);
        return;
      }
      if (id=='tSearch') this.search.setDat(i,col,val);
    };
    Doc.prototype.bMask=function(id){
      return ['crdLimit','balance','available','total','discount','total2','tax','tax2','amount'].indexOf(id)>=0;
    };
    Doc.prototype.bCheck=function(id){ return id=='month13'; };
    Doc.prototype.KeyPress=function(event,id,i,col){ scr.KeyPress(event,id,i,col); };
    Doc.prototype.Paste=function(id,i,col){ scr.setPrv(id,i,col); };
    Doc.prototype.KeyDown=function(event,id,i,col){
      var key=event.which || event.keyCode, none=!event.ctrlKey && !event.altKey && !event.shiftKey;
      var same=scr.samePrv(id,i,col);
      if (key==16 || key==17 || key==18) return;
      if ((key==37 || key==38 || key==39 || key==46) && event.ctrlKey && event.shiftKey && !event.altKey) {
        try { if (parent.doc && parent.doc.dirMeta) parent.doc.dirMeta(key); } catch (x) {}
        event.preventDefault();
        return;
      }
      if ((id=='yesMssg' || id=='noMssg' || id=='cancelMssg') && none) { this.mssg.KeyDown(key,id); return; }
      if (key==27 && none) {
        scr.rstPrv();
        if ((id=='tSearch' && scr.get(id,i,col)==zml.get(id,'child',i,col)) || id=='inpSearch' || id=='butSearch' || id=='butSearchO') { this.SearchClose(); return; }
        if (!same) {
          var b=false;
          try { b=(parent._z_id=='frame'); } catch (x) {}
          this.MssgDisplay('exit','Attention',b ? 'Do you to want to exit' : 'Do you to want to apply to parent?',id,i,col,'Yes',b ? '' : 'No',b ? 'No' : 'Cancel','');
          event.preventDefault();
        }
        if (col==undefined) { this.setDat(id,zml.get(id)); return; }
        this.setDat(id,i,col,zml.get(id,'child',i,col));
      }
      if (key==13 && id=='inpSearch' && zml.get(id)=='') { this.SearchSrv(); event.preventDefault(); }
      if (col!=undefined) { this.KeyDownTbl(event,id,i,col); return; })JS";

// WzrdWebKeyDirScr stands here.
constexpr std::u16string_view kKeyEnd = uR"JS(        if (!same) event.preventDefault();
      }
    };
    Doc.prototype.KeyDownTbl=function(event,id,i,col){
      var res=1, key=event.which || event.keyCode;
      if (id=='tSearch') {
        if (key==13) { this.SearchClose(i); event.preventDefault(); }
        else res=this.search.KeyDown(event,i,col);
      }
      if (key>=35 && key<=40 && res==0) { scr.Dir(key,id); event.preventDefault(); }
    };
    Doc.prototype.Change=function(id,i,col){
      if (col!=undefined) { zml.set(id,'child',i,col,scr.get(id,i,col)); return; }
      zml.set(id,scr.get(id));
      if (this.bMask(id)) this.set(id,zml.get(id));
      if (id=='inpSearch' || id=='butSearch') this.SearchSrv();
      if (id=='butSearchO') this.SearchClose();
      if (id=='tSearch') this.SearchClose(i);
    };
    Doc.prototype.Click=function(id,i,col){
      if (id=='yesMssg' || id=='noMssg' || id=='cancelMssg') { this.mssg.Click(id); return; })JS";

constexpr std::u16string_view kClickEnd = uR"JS(      if (id=='butReport') this.Report();
      if (id=='butSearch') this.SearchSrv();
      if (id=='butSearchO') this.SearchClose();
      if (id=='tSearch') this.SearchClose(i);
      if (id=='_z_butc' || id=='_z_butcM') { try { parent.closeFrame('_z_null'); } catch (x) {} }
    };
    Doc.prototype.Report=function(){
      zml.iniJson();)JS";

// Server hands its mode back to SrvResp with the reply, so the two modes tested here are the ones
// that Report and SearchSrv send. The block stops inside ReportResp with str empty: the lines of
// WzrdRepWebTbl add the tables to str, and kRespEnd puts the result into divRep.
constexpr std::u16string_view kRespHead = uR"JS(    Doc.prototype.SrvResp=function(mode,data){
      if (mode=='report') this.ReportResp(data);
      if (mode=='search') this.search.SrvResp(data);
    };
    Doc.prototype.ReportResp=function(data){
      zml.setJson('temp',data); var str='';)JS";

// A search closed without a choice leaves the fields as they were.
constexpr std::u16string_view kRespEnd = uR"JS(      scr.Get('divRep').innerHTML=str;
      Resize();
    };
    Doc.prototype.Disable=function(b){ scr.attrClass('Stndr','disabled',b); scr.attrClass('dir','disabled',b); };
    Doc.prototype.SearchDisplay=function(id,i,col,tbl){
      this.search.Display(id,i,col,tbl); this.setDat('inpSearch',''); this.Disable(true);
    };
    Doc.prototype.SearchClose=function(i){
      if (i!=undefined) {
        var val=zml.get('tSearch','child',i,'z_code');)JS";

// The first brace closes the "if (i!=undefined)" that kRespEnd leaves open around the lines of
// SearchCloseLines. Fields are enabled again and the dialog closed whether or not a row was
// chosen. SearchSrv posts to the page of the catalogue being searched: for tblSrch 'items' that is
// 'itemsW.zpl', not the report's own page.
constexpr std::u16string_view kSearchEnd = uR"JS(      }
      this.Disable(false); this.search.Close();
    };
    Doc.prototype.SearchSrv=function(){
      var val=zml.get('inpSearch'),tbl=this.search.tblSrch+'W.zpl';
      zml.iniJson(); zml.agrJson('val',val); var str=zml.getJson();
      Server('search',str,tbl);
    };)JS";

// Describes the grid of the search dialog. These statements run while the script loads, not inside
// a function, so zml must exist before them. A key left out of a column entry is stored as an
// empty text, as t is here.
constexpr std::u16string_view kData = uR"JS(// ----- Data ----------
    var jDoc=[{id:'tSearch',d:'Search',h:[{c:'z_dscr',d:'Results:',w:'500',u:'2'}]}];
    for (var k=0;k<jDoc.length;k++) {
      var en=jDoc[k], h=en.h || [];
      zml.defArray(en.id,'cols');
      for (var j=0;j<h.length;j++) {
        zml.set(en.id,'cols',j,'col',h[j].c || ''); zml.set(en.id,'cols',j,'dscr',h[j].d || '');
        zml.set(en.id,'cols',j,'type',h[j].t || ''); zml.set(en.id,'cols',j,'width',h[j].w || '');
        zml.set(en.id,'cols',j,'dsbl',h[j].u || '');
      }
    })JS";

// WzrdWebEventScr stands here.
constexpr std::u16string_view kServer = uR"JS(    function _z_esc(t){
      return String(t==undefined ? '' : t).replace(/&/g,'&amp;').replace(/</g,'&lt;').replace(/>/g,'&gt;').replace(/"/g,'&quot;').replace(/'/g,'&#39;');
    }
    function Server(mode,str,pag,fun){
      var r=new XMLHttpRequest();
      r.onreadystatechange=function(){
        if (r.readyState!=4 || r.status!=200) return;
        var data;
        try { data=JSON.parse(r.responseText); } catch (x) { return; }
        doc.SrvResp(mode,data);
      };)JS";

// Continues Server after the line that defaults pag, and ends in the markup with the Caption div
// still open for the tool bar. Normal rounds to a number and Mask gives a text: Normal(12.345,1)
// is 12.3 and Mask(12.3,2) is '12.30'. Resize leaves a fifth of the free height above a box: with
// an innerHeight of 628, H is 600, and a box of 400 gets a margin of 40px; one taller than H gets
// 0.
constexpr std::u16string_view kFunctions = uR"JS(      if (fun==undefined) fun='Server';
      r.open('POST','/'+pag+'/'+fun,true);
      r.setRequestHeader('Content-type','application/x-www-form-urlencoded');
      r.send('mode='+mode+'&data='+encodeURIComponent(str));
    }
    function Normal(m,nd){
      var e=Math.pow(10,nd || 0);
      return Math.round(m*e)/e;
    }
    function Mask(m,nd){
      return Number(m).toFixed(nd || 0);
    }
    function focusLast(){ scr.focusLast(); }
    function Resize(){
      var H=window.innerHeight-28, b=['totalh','divSearchH','divMssgH'];
      for (var k=0;k<b.length;k++) {
        var e=document.getElementById(b[k]);
        if (!e || !e.clientHeight) continue;
        var h=e.clientHeight;
        e.style.marginTop=((H>h) ? 0.2*(H-h) : 0)+'px';
      }
      var f=document.getElementById('iframeZ');
      if (f) { f.style.width=(window.innerWidth-10)+'px'; f.style.height=(window.innerHeight-20)+'px'; }
    }
    var _z_id='rep',_z_source,_z_lang,_z_user,_z_session;
  </script>
  <div class='Total Transparent'>
  <div id='totalh' class='TotalH'>
  <div id='totalv' class='TotalV Table Gray Shadow'>
  <div class='Caption GrayS'>)JS";

// Closes the Caption div that kFunctions opened, then opens four divs, the innermost being the
// table that takes the parameter rows. All four stay open here and are closed by kBodyEnd.
constexpr std::u16string_view kBodyOpen = uR"JS(  </div>
  <div class='RowGrp Gray'>
  <div class='Row Gray'>
  <div class='Cell Gray' style='padding:10px;'>
  <div class='Table WhiteS'>)JS";

// The first three closing tags end the parameter table with its cell and row. The last six end the
// cell and row of divRep, the row group, and the totalv, totalh and Total divs opened in
// kFunctions. A div added to one of these blocks needs its closing tag here, or the dialogs
// written afterwards end up inside the page's box.
constexpr std::u16string_view kBodyEnd = uR"JS(  </div>
  </div>
  </div>
  <div class='Row Gray'>
  <div class='Cell Gray'>
  <button type='button' id='butReport' class='dir' style='margin:0px 10px 5px 50px;' accesskey='R' onclick='Click(id)' onkeydown='KeyDown(event,id)' onfocus='Focus(id)' onfocusout='FocusOut(id)' autofocus>Report [R]</button>
  </div>
  </div>
  <div class='Row Gray'>
  <div class='Cell Gray'>
  <div id='divRep'></div>
  </div>
  </div>
  </div>
  </div>
  </div>
  </div>)JS";

// One addXml line per line of a fixed block.
void Block(Str& out, std::u16string_view block) {
  // The test is "at <= size" so that the text after the last line break is written too, even when
  // it is empty. For "a\nb" (size 3) the first pass writes "a" and sets at to 2; the second finds
  // no break, takes nl as 3, writes "b" and sets at to 4, which ends the loop. An empty block
  // gives one empty line.
  size_t at = 0;
  while (at <= block.size()) {
    size_t nl = block.find(u'\n', at);
    if (nl == std::u16string_view::npos) nl = block.size();
    WzrdWebLine(out, block.substr(at, nl - at));
    at = nl + 1;
  }
}

// ==== Parameter lines ======================================================================

Str Att(EXml* p, const zchar* name) { return p->GetAttVal(name); }
// A null list counts as empty, so the loops over prms below need no null test of their own.
size_t Count(EXml* e) { return e ? e->GetChildCount(nullptr) : 0; }

// Capital and folio fields are plain inputs on the web: passed on, a folio would become a
// checkbox.
int RowType(int ti) { return ti == 4 || ti == 5 ? 0 : ti; }

// The parameters with a search button, each with its catalogue: '_zs_'+id opens it.
void ClickLines(Str& out, EXml* prms) {
  // These lines stand in Click between the message buttons and the fixed buttons. For id 'cust'
  // with tbl 'customers' the line is: if (id=='_zs_cust') this.SearchDisplay(id,0,'','customers');
  // the id passed on is the button's, which SearchCloseLines compares later.
  for (size_t i = 0; i < Count(prms); ++i) {
    EXml* p = prms->GetChildAt(i);
    // bSearch is set by WzrdRepWebCtlg, which has to run on prms before the document is written;
    // without it no search button gets its line.
    if (!p->GetAttInt(u"bSearch")) continue;
    const Str id = Att(p, u"id");
    WzrdWebLn(out) << u"      if (id=='_zs_" << id << u"') this.SearchDisplay(id,0,'','" << WzrdWebJs(Att(p, u"tbl").c_str())
                   << u"');";
  }
}

// Finishes the Report method that kClickEnd left open. Each value is sent under the parameter's id
// and taken from zml, not from the screen, where a masked field shows a formatted text.
void ReportLines(Str& out, EXml* prms, const zchar* rep) {
  for (size_t i = 0; i < Count(prms); ++i) {
    const Str id = Att(prms->GetChildAt(i), u"id");
    // A parameter without an id has no row in ParamRows either, so there is no field to read.
    if (id.empty()) continue;
    WzrdWebLn(out) << u"      zml.agrJson('" << id << u"',zml.get('" << id << u"'));";
  }
  // The report's server page is its name with 'W.zpl': 'sales' posts to '/salesW.zpl/Server', the
  // last part being the default of fun. WzrdWebJs escapes the name because it stands inside a
  // quoted literal.
  WzrdWebLn(out) << u"      var str=zml.getJson(), pag='" << WzrdWebJs(rep) << u"W.zpl';";
  WzrdWebLine(out, u"      Server('report',str,pag);");
  WzrdWebLine(out, u"    };");
}

// The body of "if (i!=undefined)" in SearchClose, where val is the z_code of the chosen row. One
// line per search parameter, and the test on idSrch lets only the field whose button opened the
// dialog take the value. Called with two arguments, setDat leaves col undefined and so updates
// both the screen and zml.
void SearchCloseLines(Str& out, EXml* prms) {
  for (size_t i = 0; i < Count(prms); ++i) {
    EXml* p = prms->GetChildAt(i);
    if (!p->GetAttInt(u"bSearch")) continue;
    const Str id = Att(p, u"id");
    WzrdWebLn(out) << u"        if (this.search.idSrch=='_zs_" << id << u"') this.setDat('" << id << u"',val);";
  }
}

// One form row per parameter: a combo for a "cmb" that is no catalogue, else an input.
void ParamRows(Str& out, EXml* prms) {
  // The id of a row is also the key of its value in zml and in the posted JSON, so the three must
  // stay the same text.
  for (size_t i = 0; i < Count(prms); ++i) {
    EXml* p = prms->GetChildAt(i);
    const Str id = Att(p, u"id");
    if (id.empty()) continue;
    const Str txt = Att(p, u"txt"), dflt = Att(p, u"default");
    const bool ctlg = WzrdRepIsCtlg(Att(p, u"stmt"));
    const int ti = RowType(p->GetAttInt(u"ti")), last = p->GetAttInt(u"F"), search = p->GetAttInt(u"bSearch");
    // A catalogue stays an input even when it is marked "cmb": its value comes from the search
    // dialog, which writes it into the field through setDat.
    if (Att(p, u"but") == u"cmb" && !ctlg) {
      Str value, text;
      WzrdRepValueCols(p, value, text);
      // Fixed choices sit under FixedElements; without them the options come from the
      // parameter's data set, shown as text - value.
      EXml* fixed = p->GetChild(u"FixedElements", 0, 0, 0);
      WzrdWebRowCmb(id.c_str(), ti, txt.c_str(), dflt.c_str(), nullptr, last, 0, search, nullptr, out, 3, 0, 0, 0, 0,
                    value.c_str(), text.c_str(), value.c_str(), fixed ? fixed : p, 0, 0, p->GetAttInt(u"bNull"));
    } else {
      WzrdWebRowInp(id.c_str(), ti, txt.c_str(), dflt.c_str(), ctlg ? WzrdChildTxt(p, 2) : nullptr, last, 0, search,
                    nullptr, out, 3, 0, 0, nullptr, 0);
    }
  }
}

}  // namespace

// ==== The document =========================================================================

void WzrdRepWebDoc(std::u16string& out, const zchar* rep, const zchar* title, EXml* cols, EXml* prms) {
  // The order of the calls is the order of the output, and the fixed blocks break off in the
  // middle of JavaScript functions. Each writer called between two blocks fills the gap at that
  // point, so moving a call gives a script that no longer parses.
  WzrdWebRecHtmlHead(out, title);
  WzrdWebLine(out, u"  <script>");
  Block(out, kDocHead);
  WzrdWebKeyDirScr(out);
  Block(out, kKeyEnd);
  ClickLines(out, prms);
  Block(out, kClickEnd);
  ReportLines(out, prms, rep);
  Block(out, kRespHead);
  // The walk starts at level 0 with its own counter and no parent table. When cols is null nothing
  // is written, str stays empty and a reply just clears divRep.
  WzrdRepWebTbl(0, 0, cols, out, title, nullptr, nullptr, 0);
  Block(out, kRespEnd);
  SearchCloseLines(out, prms);
  Block(out, kSearchEnd);
  // kSearchEnd has ended its last method, so whole methods and functions can follow from here on.
  WzrdWebMsgScr(out);
  WzrdWebJsLib(out);
  WzrdWebGlobals(out);
  Block(out, kData);
  WzrdWebEventScr(out);
  Block(out, kServer);
  // Report and SearchSrv both name their page; this default serves a call of Server without one.
  // It must stand between kServer and kFunctions, inside the body of Server and before r.open uses
  // pag.
  WzrdWebLn(out) << u"      if (pag==undefined) pag='" << WzrdWebJs(rep) << u"W.zpl';";
  Block(out, kFunctions);
  // The bar goes into the Caption div, open since the end of kFunctions and closed by the first
  // line of kBodyOpen.
  WzrdWebToolBar(out, title, 0, 0, 0, 0, 0, 0, 0);
  Block(out, kBodyOpen);
  ParamRows(out, prms);
  Block(out, kBodyEnd);
  // kBodyEnd has closed the page's outer div, so the dialogs and the frame are its siblings and
  // not part of the form.
  WzrdWebSearchDlg(out);
  WzrdWebDlgDiv(out);
  WzrdWebFrameDiv(out);
  // ini reads every element of class 'dir' from the page and calls Resize, so it has to run after
  // the fields and dialogs are in the document.
  WzrdWebLine(out, u"  <script>doc.ini();</script>");
  WzrdWebLine(out, u"</body>");
}
