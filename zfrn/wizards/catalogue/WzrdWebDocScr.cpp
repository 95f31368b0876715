// The client script block of the web record pages, in the order the page needs it: Doc and
// its methods, the inserted message-box and library blocks, the objects and the search
// grid's definition, the event functions, Server, the frame block and the helpers.
//
// Index: the template writer; Doc; globals and helpers; the entry.
#include "zfrn/wizards/catalogue/WzrdWebDocScr.h"

#include <string_view>
#include <vector>

#include "xml/EXml.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebJsLib.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

// ==== The template writer ==================================================================
// Blocks are client JavaScript, one addXml line per line. @K@ stands for the key field,
// @T@ for the table, @F@, @S@ and @P@ for a field id, its search table and its frame table;
// all are checked names and go in unchanged.
struct Names {
  // The members are views, so the strings they point to must outlive the Block call that uses
  // them. A member left empty puts nothing in place of its marker.
  std::u16string_view key, table, field, srch, page;
};

// Writes the template line by line and replaces each marker on the way. An empty block writes
// nothing, and a newline at the very end adds no empty line.
void Block(std::u16string& out, std::u16string_view block, const Names& n) {
  size_t at = 0;
  while (at < block.size()) {
    size_t nl = block.find(u'\n', at);
    // The raw strings end without a newline, so the last line runs to the end of the block; at
    // then becomes size + 1 and ends the loop.
    if (nl == std::u16string_view::npos) nl = block.size();
    const std::u16string_view line = block.substr(at, nl - at);
    at = nl + 1;
    WzrdWebLineOpen(out);
    size_t p = 0;
    // A marker is an "@", one character and another "@". The first "@" without that form ends the
    // loop, and the rest of the line goes out as it stands, so a template line must not hold a
    // lone "@" before a marker. The size test comes first to keep line[m + 2] in range.
    for (size_t m; (m = line.find(u'@', p)) != std::u16string_view::npos && m + 2 < line.size() &&
                   line[m + 2] == u'@';) {
      WzrdWebPut(out, line.substr(p, m - p));
      switch (line[m + 1]) {
        case u'K': WzrdWebPut(out, n.key); break;
        case u'T': WzrdWebPut(out, n.table); break;
        case u'F': WzrdWebPut(out, n.field); break;
        case u'S': WzrdWebPut(out, n.srch); break;
        // Every letter other than K, T, F and S is taken as P, so a mistyped marker gives the
        // frame table and no error.
        default: WzrdWebPut(out, n.page); break;
      }
      // Goes on behind the marker in the template; the inserted name itself is not searched for
      // markers.
      p = m + 3;
    }
    // The text behind the last marker, or the whole line if it has none.
    WzrdWebPut(out, line.substr(p));
    WzrdWebLineClose(out);
  }
}

// A field of the field list whose id (and tables) may go into the code; a bad id gives the
// field no lines, a bad table no search or frame line.
struct Field {
  // Owned copies: the entry hands out views of them for each line it writes.
  std::u16string id, srch, page;
};

// Keeps the order of the list. A repeated id stays in twice and gets its lines twice; a null list
// gives no fields.
std::vector<Field> Fields(EXml* list) {
  std::vector<Field> f;
  const size_t n = list ? list->GetChildCount(nullptr) : 0;
  for (size_t k = 0; k < n; ++k) {
    EXml* c = list->GetChildAt(k);
    const zchar* id = c ? c->GetVal() : nullptr;
    // The id lands between quotes in the script without escaping, so an entry that fails the check
    // has to go as a whole.
    if (!id || !WzrdIsName(id)) continue;
    Field x{id, c->GetAttVal(u"tbl2"), c->GetAttVal(u"tblPg")};
    // Only the table is emptied, the field stays: it still gets its show line, and the entry
    // leaves out the click line that needs the table.
    if (!WzrdIsName(x.srch, WzrdName::Table)) x.srch.clear();
    if (!WzrdIsName(x.page, WzrdName::Table)) x.page.clear();
    f.push_back(std::move(x));
  }
  return f;
}

// As Fields, but only the ids, in key order. With no usable key the requests of Srch and Update
// carry no key items.
std::vector<std::u16string> Keys(EXml* list) {
  std::vector<std::u16string> k;
  const size_t n = list ? list->GetChildCount(nullptr) : 0;
  for (size_t j = 0; j < n; ++j) {
    EXml* c = list->GetChildAt(j);
    const zchar* id = c ? c->GetVal() : nullptr;
    if (id && WzrdIsName(id)) k.emplace_back(id);
  }
  return k;
}

// ==== Doc ==================================================================================
constexpr std::u16string_view kHead = uR"JS(  <script>
    var bHelp=1;
// ----- Doc() ----------
    var Doc=function(){};
    Doc.prototype.ini=function(){
      this.search=new Search(); this.mssg=new Mssg();
      var g=['_z_source','_z_lang','_z_user','_z_session'];
      for (var q=0;q<g.length;q++) {
        try { if (parent[g[q]]) window[g[q]]=parent[g[q]]; } catch (x) {}
      }
      this.search.ini();
      var d=document.getElementsByClassName('dir');
      for (var k=0;k<d.length;k++) zml.set(d[k].id,scr.get(d[k].id));
      Help(); scr.maxWidth('sDscr',20); Resize();
    }
    Doc.prototype.set=function(id,i,col,val){
      if (this.bCheck(id)) scr.setChecked(id,i==true || i=='true');
      else if (col==undefined || col==='') scr.set(id,this.bMask(id) ? Mask(i,2) : i);
      else scr.set(id,i,col,val);
    }
    Doc.prototype.setDat=function(id,i,col,val){
      if (col==undefined) {
        this.set(id,i);
        zml.set(id,this.bMask(id) ? Normal(i,2) : i);
        return;
      }
      if (id=='tSearch') this.search.setDat(i,col,val);
    }
    Doc.prototype.bMask=function(id){
      return ['crdLimit','balance','available','total','discount','total2','tax','tax2','amount'].indexOf(id)>=0;
    }
    Doc.prototype.bCheck=function(id){ return id=='month13'; }
    Doc.prototype.KeyPress=function(event,id,i,col){ scr.KeyPress(event,id,i,col); }
    Doc.prototype.Paste=function(id,i,col){ scr.setPrv(id,i,col); }
    Doc.prototype.KeyDown=function(event,id,i,col){
      var key=event.which || event.keyCode, c=event.ctrlKey, a=event.altKey, s=event.shiftKey;
      var none=!c && !a && !s, ctrl=c && !a && !s, same=scr.samePrv(id,i,col), grid=(col!=undefined);
      if (key==16 || key==17 || key==18) return;
      if ((key==37 || key==38 || key==39 || key==46) && c && s && !a) {
        try { if (parent.doc && parent.doc.dirMeta) parent.doc.dirMeta(key); } catch (x) {}
        event.preventDefault();
        return;
      }
      if ((id=='yesMssg' || id=='noMssg' || id=='cancelMssg') && none) { this.mssg.KeyDown(key,id); return; }
      if (key==13 && none && id=='@K@') {
        try { parent.closeFrame(scr.get('@K@')); } catch (x) {}
        event.preventDefault();
        return;
      }
      if (key==27 && none) {
        scr.rstPrv();
        if ((id=='tSearch' && grid && scr.get(id,i,col)==zml.get(id,'child',i,col)) || id=='inpSearch' || id=='butSearch' || id=='butSearchO') { this.SearchClose(); return; }
        if (!same) {
          var framed=false;
          try { framed=(parent._z_id=='frame'); } catch (x) {}
          if (framed) this.MssgDisplay('exit','Attention','Do you to want to exit',id,i,col,'Yes','','No','@K@');
          else this.MssgDisplay('exit','Attention','Do you to want to apply to parent?',id,i,col,'Yes','No','Cancel','@K@');
          event.preventDefault();
        }
        if (!grid) { this.setDat(id,zml.get(id)); return; }
        this.setDat(id,i,col,zml.get(id,'child',i,col));
      }
      if (key==13 && id=='inpSearch' && zml.get('inpSearch')=='') { this.SearchSrv(); event.preventDefault(); }
      if (grid) { this.KeyDownTbl(event,id,i,col); return; })JS";

// WzrdWebKeyDirScr stands here.
constexpr std::u16string_view kKeyEnd = uR"JS(      }
      if (key==33 && none && !same) { this.Srch('prv'); event.preventDefault(); }
      if (key==34 && none && !same) { this.Srch('nxt'); event.preventDefault(); }
      if (key==35 && ctrl) { this.Srch('end'); event.preventDefault(); }
      if (key==36 && ctrl) { this.Srch('ini'); event.preventDefault(); }
      if (key==46 && ctrl) {
        this.MssgDisplay('delete','Attention','Do you want to delete record',id,i,col,'Yes','No','','@K@');
        event.preventDefault();
      }
      if (key==112 && none) { Help(); event.preventDefault(); }
    }
    Doc.prototype.KeyDownTbl=function(event,id,i,col){
      var res=1, key=event.which || event.keyCode;
      if (id=='tSearch') {
        if (key==13) { this.SearchClose(i); event.preventDefault(); }
        else res=this.search.KeyDown(event,i,col);
      }
      if (key>=35 && key<=40 && res==0) scr.Dir(key,id);
    }
    Doc.prototype.Change=function(id,i,col){)JS";

// Stands first in the body of Doc.Change, before the value is copied to zml, so that the store and
// the match request see the upper-case key.
constexpr std::u16string_view kUpper = u"      if (id=='@K@') scr.toUpperCase(id);";

// A grid cell is only stored and the function returns. A header field is stored and, if it is an
// amount, shown again with two decimals: 12.5 typed into tax is stored as 12.5 and shown as 12.50.
// The key field then asks the server for its record. The block ends inside Click, whose first line
// lets the key's search button search the page's own table.
constexpr std::u16string_view kChange = uR"JS(      if (col!=undefined) { zml.set(id,'child',i,col,scr.get(id,i,col)); return; }
      if (this.bCheck(id)) zml.set(id,scr.getChecked(id) ? 1 : 0);
      else zml.set(id,scr.get(id));
      if (this.bMask(id)) this.set(id,zml.get(id));
      if (id=='inpSearch') this.SearchSrv();
      if (id=='butSearch') this.SearchSrv();
      if (id=='butSearchO') this.SearchClose();
      if (id=='tSearch') this.SearchClose(i);
      if (id=='@K@') this.Srch('match'); else this.Update(id);
    }
    Doc.prototype.Click=function(id,i,col){
      if (id=='_zs_@K@') this.SearchDisplay(id,0,'','@T@');)JS";

// Written once per field with a search table. The button id, "_zs_" and the field id, is what
// SearchClose later compares to find the field that gets the chosen value, so it must match the
// one in kCloseItem.
constexpr std::u16string_view kClickSrch = u"      if (id=='_zs_@F@') this.SearchDisplay(id,0,'','@S@');";
// Written once per field with a frame table; the button id is "_zf_" and the field id.
constexpr std::u16string_view kClickPage = u"      if (id=='_zf_@F@') showFrame('@P@',id,0,'','@F@');";

// The four move buttons send a Srch request and put the focus back on the key; _z_butd only opens
// the question. _z_buta hands the parent the key's value, _z_butc and _z_butcM the text _z_null;
// the try keeps a parent that can't be reached from stopping the handler. The block ends inside
// Srch, with the request begun and its mode set, ready for the key items.
constexpr std::u16string_view kClick = uR"JS(      if (id=='butSearch') this.SearchSrv();
      if (id=='butSearchO') this.SearchClose();
      if (id=='tSearch') this.SearchClose(i);
      if (id=='_z_buti') { this.Srch('ini'); scr.focus('@K@'); }
      if (id=='_z_butp') { this.Srch('prv'); scr.focus('@K@'); }
      if (id=='_z_butn') { this.Srch('nxt'); scr.focus('@K@'); }
      if (id=='_z_bute') { this.Srch('end'); scr.focus('@K@'); }
      if (id=='_z_butd') this.MssgDisplay('delete','Attention','Do you want to delete record',id,i,col,'Yes','No','','@K@');
      if (id=='_z_butc' || id=='_z_butcM') { try { parent.closeFrame('_z_null'); } catch (x) {} }
      if (id=='_z_buta') { try { parent.closeFrame(scr.get('@K@')); } catch (x) {} }
      if (id=='yesMssg' || id=='noMssg' || id=='cancelMssg') this.mssg.Click(id);
    }
    Doc.prototype.Srch=function(mode){
      zml.iniJson(); zml.agrJson('mode',mode);)JS";

// Used in both Srch and Update, so that both name the record by the same keys. The value is read
// from the screen, not from the store.
constexpr std::u16string_view kKeyItem = u"      zml.agrJson('@F@',scr.get('@F@'));";

// Closes Srch and opens Update, which sends one field with its value from the store. A caller
// therefore has to store the value first, as Change and setDat do.
constexpr std::u16string_view kSrchEnd = uR"JS(      Server(mode,zml.getJson(),'@T@W.zpl');
    }
    Doc.prototype.Update=function(id){
      zml.iniJson(); zml.agrJson('mode','update'); zml.agrJson('field',id); zml.agrJson('value',zml.get(id));)JS";

// SrvResp picks the handler by the mode the request was sent with, not by anything in the reply.
// The block ends inside SrchResp, with the reply stored as temp for the show lines that follow.
constexpr std::u16string_view kUpdateEnd = uR"JS(      Server('update',zml.getJson(),'@T@W.zpl');
    }
    Doc.prototype.SrvResp=function(mode,data){
      if (mode=='search') this.search.SrvResp(data);
      else if (mode=='match' || mode=='ini' || mode=='end' || mode=='prv' || mode=='nxt' || mode=='del') this.SrchResp(data);
      else if (mode=='update') this.UpdateResp(data);
      else if (mode=='page') showFrameResp(data);
    }
    Doc.prototype.SrchResp=function(data){
      zml.setJson('temp',data);)JS";

// One line per field, copying it from the reply to the screen and the store. setDat itself sends
// no Update, so showing a record does not write it back.
constexpr std::u16string_view kShowItem = u"      this.setDat('@F@',zml.get('temp','@F@'));";

// SearchDisplay disables the page's fields and buttons until SearchClose enables them again.
// SearchClose without a row number means nothing was chosen and changes no field; with one, the
// row's z_code goes into the field whose button opened the search. For the key that is followed by
// a match request.
constexpr std::u16string_view kSearch = uR"JS(    }
    Doc.prototype.UpdateResp=function(data){}
    Doc.prototype.Disable=function(b){ scr.attrClass('Stndr','disabled',b); scr.attrClass('butCat','disabled',b); }
    Doc.prototype.SearchDisplay=function(id,i,col,tbl){ this.search.Display(id,i,col,tbl); this.setDat('inpSearch',''); this.Disable(true); }
    Doc.prototype.SearchClose=function(i){
      var val=(i==undefined) ? '' : zml.get('tSearch','child',i,'z_code'), by=this.search.idSrch;
      if (i!=undefined && by=='_zs_@K@') { this.setDat('@K@',val); this.Srch('match'); })JS";

// The same for the other fields, with Update in place of the match request.
constexpr std::u16string_view kCloseItem =
    u"      if (i!=undefined && by=='_zs_@F@') { this.setDat('@F@',val); this.Update('@F@'); }";

// The search request goes to the page of the searched table, not to this page's own: with tblSrch
// "customers" it is posted to /customersW.zpl/Server.
constexpr std::u16string_view kSearchEnd = uR"JS(      this.Disable(false); this.search.Close();
    }
    Doc.prototype.SearchSrv=function(){
      var val=zml.get('inpSearch');
      zml.iniJson(); zml.agrJson('val',val);
      Server('search',zml.getJson(),this.search.tblSrch+'W.zpl');
    })JS";

// ==== Globals and helpers ==================================================================
constexpr std::u16string_view kData = uR"JS(// ----- Data ----------
    var jDoc=[{"id":"tSearch","title":"Search","cols":[{"c":"z_dscr","d":"Results:","w":"500","u":"2"}]}];
    for (var g=0;g<jDoc.length;g++) {
      var h=jDoc[g].cols || [];
      zml.defArray(jDoc[g].id,'cols');
      for (var j=0;j<h.length;j++) {
        zml.set(jDoc[g].id,'cols',j,'col',h[j].c || ''); zml.set(jDoc[g].id,'cols',j,'dscr',h[j].d || '');
        zml.set(jDoc[g].id,'cols',j,'type',h[j].t || ''); zml.set(jDoc[g].id,'cols',j,'width',h[j].w || '');
        zml.set(jDoc[g].id,'cols',j,'dsbl',h[j].u || '');
      }
    })JS";

// WzrdWebEventScr stands here.
constexpr std::u16string_view kServer = uR"JS(    function Server(mode,str,pag,fun){
      var xmlhttp=new XMLHttpRequest();
      xmlhttp.onreadystatechange=function(){
        if (xmlhttp.readyState!=4 || xmlhttp.status!=200) return;
        var data;
        try { data=JSON.parse(xmlhttp.responseText); } catch (x) { return; }
        doc.SrvResp(mode,data);
      };
      if (pag==undefined || pag==='') pag='@T@W.zpl';
      if (fun==undefined || fun==='') fun='Server';
      xmlhttp.open('POST','/'+pag+'/'+fun,true);
      xmlhttp.setRequestHeader('Content-type','application/x-www-form-urlencoded');
      xmlhttp.send('mode='+mode+'&data='+encodeURIComponent(str));
    })JS";

// closeFrame puts a chosen value into a header field through setDat and Update, and into a
// grid cell as it is.
constexpr std::u16string_view kFrameTop =
    u"        if (colZ==='' || colZ==undefined) { doc.setDat(codeZ,value); doc.Update(codeZ); }";
// Begins with else, so it has to be written directly after kFrameTop.
constexpr std::u16string_view kFrameCell = u"        else scr.set(idZ,iZ,codeZ,value);";

// Normal rounds to a number, Mask gives text with fixed decimals: Normal(12.346,2) is 12.35,
// Mask(5,2) is "5.00". Help flips the help rows; bHelp starts at 1, so the first call, from
// Doc.ini, hides them and the next shows them.
constexpr std::u16string_view kHelpers = uR"JS(    function Normal(m,nd){
      var e=Math.pow(10,(nd==undefined) ? 0 : nd);
      return Math.round(m*e)/e;
    }
    function Mask(m,nd){
      return Number(m).toFixed((nd==undefined) ? 0 : nd);
    }
    function Help(){
      var h=document.getElementsByClassName('help');
      for (var k=0;k<h.length;k++) h[k].style.display=bHelp ? 'none' : 'table-row';
      bHelp=bHelp ? 0 : 1;
      scr.focus('@K@');
    }
    function focusLast(){ scr.focusLast(); })JS";

// _z_id is what a page framed in this one can read through parent, as KeyDown does when it
// compares parent._z_id with "frame". The other names get no value here; Doc.ini takes them over
// from the parent.
constexpr std::u16string_view kTail = uR"JS(    var _z_id='view',_z_source,_z_lang,_z_user,_z_session;
  </script>)JS";

}  // namespace

// ==== The entry ============================================================================

void WzrdWebDocScr(std::u16string& out, EXml* fields, EXml* keys, const zchar* table, const zchar* keyField,
                   int upper) {
  // Copied before anything is written and left unchanged to the end, because the Names below point
  // into these strings.
  const std::vector<Field> fs = Fields(fields);
  const std::vector<std::u16string> ks = Keys(keys);
  // A null table or key field is read as empty text. The field members are empty here, so a block
  // written with n must not use @F@, @S@ or @P@.
  Names n{keyField ? keyField : u"", table ? table : u"", {}, {}, {}};
  auto perField = [&](std::u16string_view line) {
    for (const Field& f : fs) Block(out, line, Names{n.key, n.table, f.id, f.srch, f.page});
  };

  // The pieces are cut in the middle of functions: kHead ends inside KeyDown, kKeyEnd inside
  // Change, kChange inside Click. The order of the calls is therefore the syntax of the script,
  // and moving one breaks it.
  Block(out, kHead, n);
  // Has to leave one brace open, which the first line of kKeyEnd closes.
  WzrdWebKeyDirScr(out);
  Block(out, kKeyEnd, n);
  if (upper) Block(out, kUpper, n);
  Block(out, kChange, n);
  // Not perField, since each line depends on its own table: a field may get both, one or neither.
  for (const Field& f : fs) {
    const Names m{n.key, n.table, f.id, f.srch, f.page};
    if (!f.srch.empty()) Block(out, kClickSrch, m);
    if (!f.page.empty()) Block(out, kClickPage, m);
  }
  Block(out, kClick, n);
  for (const std::u16string& k : ks) Block(out, kKeyItem, Names{n.key, n.table, k, {}, {}});
  Block(out, kSrchEnd, n);
  for (const std::u16string& k : ks) Block(out, kKeyItem, Names{n.key, n.table, k, {}, {}});
  Block(out, kUpdateEnd, n);
  perField(kShowItem);
  Block(out, kSearch, n);
  perField(kCloseItem);
  Block(out, kSearchEnd, n);
  WzrdWebMsgScr(out);
  WzrdWebJsLib(out);
  WzrdWebGlobals(out);
  // Runs while the script loads and calls zml at once, so zml has to be set up by the blocks
  // before it.
  Block(out, kData, n);
  WzrdWebEventScr(out);
  Block(out, kServer, n);
  WzrdWebFrameVars(out);
  WzrdWebFrameScr(out);
  WzrdWebFrameClose(out, kFrameTop, kFrameCell);
  Block(out, kHelpers, n);
  // Opened and closed with nothing between: this page adds no lines of its own there.
  WzrdWebResizeOpen(out);
  WzrdWebResizeClose(out);
  Block(out, kTail, n);
}
