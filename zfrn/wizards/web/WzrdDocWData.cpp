// The web document page after its client objects: the shared client blocks, the page's
// instances, the data section with its grid definitions and the lookup lists that the page
// script writes from its data sets, and the page-level client functions.
#include <string_view>

#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdDocWPage.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebJsLib.h"
#include "zfrn/wizards/web/WzrdWebPrint.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

// ==== Grid definitions =====================================================================
// One entry per grid: c column code, d header, t type, w width, u 1 disabled / 2 read-only,
// n what an image cell opens (not loaded).
constexpr std::u16string_view kDoc = uR"JS(// ----- Data ----------
    var jDoc=[
       {id:'code',d:'@PARTYN@'}
?inv?      ,{id:'items',d:'Products',h:[
?inv?         {c:'z_item',d:'Code',w:'90'}
?inv?        ,{c:'_zs_z_item',d:'?',t:'9',w:'8',n:'_z_srch'}
?inv?        ,{c:'_zf_z_item',d:'!',t:'9',w:'8',n:'_z_frm'}
?inv?        ,{c:'z_q',d:'Qty',t:'1',w:'48'}
?inv?        ,{c:'z_q2',d:'|',t:'9',w:'8',n:'InvAux'}
?inv?        ,{c:'z_unit',d:'Unit',t:'8'}
?inv&cust?        ,{c:'z_price',d:'Price',t:'1',w:'100'}
?inv&cust?        ,{c:'z_discount1',d:'Disc',t:'1',w:'30'}
?inv?        ,{c:'z_amount',d:'Amount',t:'1',w:'100'}
?inv?        ,{c:'z_dscr',d:'Description',w:'180'}
?inv?        ,{c:'_z_ins',d:'v',t:'9',w:'8'}
?inv?        ,{c:'_z_del',d:'x',t:'9',w:'8'}
?inv?          ]}
?inv?      ,{id:'tInvAux',d:'InvAux',h:[
?inv?         {c:'z_q',d:'Quantity',t:'1',w:'50'}
?inv&cust?        ,{c:'z_q2',d:'!',t:'9',w:'50',n:'AuxStock'}
?inv?        ,{c:'z_serial',d:'Serial',w:'150'}
?inv?        ,{c:'z_lot',d:'Lot',w:'150',u:'1'}
?inv?        ,{c:'z_customs',d:'Customs',w:'150',u:'1'}
?inv?        ,{c:'z_location',d:'Location',w:'150',u:'1'}
?inv?        ,{c:'z_size',d:'Size',w:'50',u:'1'}
?inv?        ,{c:'z_model',d:'Model',w:'50',u:'1'}
?inv?        ,{c:'z_color',d:'Color',w:'50',u:'1'}
?inv?        ,{c:'_z_ins',d:'v',t:'9',w:'8'}
?inv?        ,{c:'_z_del',d:'x',t:'9',w:'8'}
?inv?          ]}
?inv&cust?      ,{id:'tAuxStock',d:'AuxStock',h:[
?inv&cust?         {c:'z_q',d:'Quantity',t:'1',w:'50'}
?inv&cust?        ,{c:'inv',d:'Inventory',t:'1',w:'50',u:'1'}
?inv&cust?        ,{c:'z_serial',d:'Serial',w:'150',u:'1'}
?inv&cust?        ,{c:'z_lot',d:'Lot',w:'150',u:'1'}
?inv&cust?        ,{c:'z_customs',d:'Customs',w:'150',u:'1'}
?inv&cust?        ,{c:'z_location',d:'Location',w:'150',u:'1'}
?inv&cust?        ,{c:'z_size',d:'Size',w:'50',u:'1'}
?inv&cust?        ,{c:'z_model',d:'Model',w:'50',u:'1'}
?inv&cust?        ,{c:'z_color',d:'Color',w:'50',u:'1'}
?inv&cust?          ]}
?port?      ,{id:'tPortfolio',d:'Portfolio',h:[
?port?         {c:'z_type',d:'Type',w:'90',u:'1'}
?port?        ,{c:'z_folio',d:'Folio',w:'90',u:'1'}
?port?        ,{c:'z_balance',d:'Balance',t:'1',w:'100',u:'1'}
?port?        ,{c:'z_amount',d:'Amount',t:'1',w:'100'}
?port?        ,{c:'z_date',d:'DueDate',t:'',w:'70',u:'1'}
?port?        ,{c:'z_currency',d:'Curr',w:'90',u:'1'}
?port?        ,{c:'z_balancec',d:'BalCurr',t:'1',w:'100',u:'1'}
?port?        ,{c:'z_rate',d:'Rate',w:'60',u:'1'}
?port?        ,{c:'z_tax',d:'Tax',w:'60',u:'1'}
?port?          ]}
?acc?      ,{id:'tJournal',d:'Journal',h:[
?acc?         {c:'z_acc',d:'Account',w:'150'}
?acc?        ,{c:'z_acc2',d:'?',t:'9',w:'8',n:'_z_srch'}
?acc?        ,{c:'z_acc3',d:'!',t:'9',w:'8',n:'_z_frm'}
?acc?        ,{c:'z_conc',d:'Concept',w:'70'}
?acc?        ,{c:'z_conc2',d:'&',t:'9',w:'8'}
?acc?        ,{c:'z_sub',d:'SubA',w:'50'}
?acc?        ,{c:'z_debit',d:'Debit',t:'1',w:'100'}
?acc?        ,{c:'z_credit',d:'Credit',t:'1',w:'100'}
?acc?        ,{c:'z_proj',d:'Proj',w:'70'}
?acc?        ,{c:'z_proj2',d:'!',t:'9',w:'8'}
?acc?        ,{c:'z_dept',d:'Depart',w:'70'}
?acc?        ,{c:'z_dept2',d:'!',t:'9',w:'8'}
?acc?        ,{c:'z_refer',d:'Reference',w:'70'}
?acc?        ,{c:'z_dscr',d:'Description',w:'220'}
?acc?        ,{c:'_z_ins',d:'v',t:'9',w:'8'}
?acc?        ,{c:'_z_del',d:'x',t:'9',w:'8'}
?acc?          ]}
?prv?      ,{id:'tPrvDoc',d:'PrvDoc',h:[
?prv?         {c:'ok',d:'!',t:'9',w:'8'}
?prv?        ,{c:'type',d:'Type',w:'80',u:'1'}
?prv?        ,{c:'folio',d:'Folio',w:'90',u:'1'}
?prv?        ,{c:'date',d:'Date',w:'70',u:'1'}
?prv?        ,{c:'amount',d:'Amount',t:'1',w:'120',u:'1'}
?prv?        ,{c:'currency',d:'Curr',w:'80',u:'1'}
?prv?        ,{c:'rate',d:'Rate',w:'60',u:'1'}
?prv?        ,{c:'refr',d:'Reference',w:'100',u:'1'}
?prv?        ,{c:'dscr',d:'Description',w:'270',u:'1'}
?prv?          ]}
?inv&prv?      ,{id:'tPrvItems',d:'PrvItems',h:[
?inv&prv?         {c:'q',d:'Qty',t:'1',w:'50'}
?inv&prv?        ,{c:'qb',d:'QtyBal',t:'1',w:'50',u:'1'}
?inv&prv?        ,{c:'item',d:'Item',w:'90',u:'1'}
?inv&prv?        ,{c:'unit',d:'Unit',w:'40',u:'1'}
?inv&prv?        ,{c:'price',d:'Price',t:'1',w:'100',u:'1'}
?inv&prv?        ,{c:'d1',d:'Disc',t:'1',w:'40',u:'1'}
?inv&prv?        ,{c:'M',d:'Amount',t:'1',w:'100',u:'1'}
?inv&prv?        ,{c:'currency',d:'Curr',w:'80',u:'1'}
?inv&prv?        ,{c:'dscr',d:'Description',w:'190',u:'1'}
?inv&prv?        ,{c:'date',d:'Date',w:'70',u:'1'}
?inv&prv?        ,{c:'branch',d:'Branch',w:'60',u:'1'}
?inv&prv?        ,{c:'type',d:'Type',w:'80',u:'1'}
?inv&prv?        ,{c:'folio',d:'Folio',w:'90',u:'1'}
?inv&prv?        ,{c:'cns',d:'Cns',w:'30',u:'1'}
?inv&prv?          ]}
?adv?      ,{id:'tAdvance',d:'Advance',h:[
?adv?         {c:'z_type',d:'Type',w:'60',u:'1'}
?adv?        ,{c:'z_folio',d:'Folio',w:'100',u:'1'}
?adv?        ,{c:'z_balance',d:'Balance',t:'1',w:'100',u:'1'}
?adv?        ,{c:'z_amount',d:'Amount',t:'1',w:'100'}
?adv?        ,{c:'z_date',d:'Date',w:'70',u:'1'}
?adv?        ,{c:'z_dscr',d:'Description',w:'90',u:'1'}
?adv?        ,{c:'z_currency',d:'Curr',w:'60',u:'1'}
?adv?        ,{c:'z_balancec',d:'BalCurr',t:'1',w:'100',u:'1'}
?adv?        ,{c:'z_rate',d:'Rate',w:'60',u:'1'}
?adv?        ,{c:'z_tax',d:'Tax',t:'1',w:'60',u:'1'}
?adv?          ]}
      ,{id:'tSearch',d:'Search',h:[
         {c:'z_dscr',d:'Results:',w:'500',u:'2'}
          ]}
    ];)JS";

// The loops that load the definitions and lookup lists into zml when the page starts.
// Option texts are HTML-escaped on the way into the select lists.
constexpr std::u16string_view kLoad = uR"JS(    for (var k=0;k<jDoc.length;k++) {
      var en=jDoc[k], h=en.h || [];
      zml.defArray(en.id,'cols');
      for (var j=0;j<h.length;j++) {
        zml.set(en.id,'cols',j,'col',h[j].c || ''); zml.set(en.id,'cols',j,'dscr',h[j].d || '');
        zml.set(en.id,'cols',j,'type',h[j].t || ''); zml.set(en.id,'cols',j,'width',h[j].w || '');
        zml.set(en.id,'cols',j,'dsbl',h[j].u || '');
      }
    }
    for (var k=0;k<jBrnch.length;k++) {
      var br=jBrnch[k], o='';
      for (var j=0;j<br.child.length;j++) o=o+"<option value='"+htmlEnc(br.child[j].c)+"'>"+htmlEnc(br.child[j].d)+'</option>';
      zml.set('branch',br.c,o); zml.set('branch',br.c,'z_tax',br.t || '');
    }
    for (var k=0;k<jType.length;k++) {
      var gr=jType[k], o='';
      for (var j=0;j<gr.child.length;j++) {
        var ty=gr.child[j];
        o=o+"<option value='"+htmlEnc(ty.c)+"'>"+htmlEnc(ty.d)+'</option>';
        zml.set('group',gr.c,ty.c,'z_tax',ty.t || ''); zml.set('group',gr.c,ty.c,'z_bignbranchparams',ty.b || '');
        for (var b=0;b<jBrnch.length;b++) {
          var bc=jBrnch[b].c;
          zml.set('group',gr.c,ty.c,bc,'folio',Object.prototype.hasOwnProperty.call(ty.folio,bc) ? ty.folio[bc] : '');
          zml.set('group',gr.c,ty.c,bc,'folioS',Object.prototype.hasOwnProperty.call(ty.folioS,bc) ? ty.folioS[bc] : '');
          zml.set('group',gr.c,ty.c,bc,'nat',ty.n || '');
        }
      }
      zml.set('group',gr.c,o);
    }
?cur?    for (var k=0;k<jCurr.length;k++) zml.set('currency',jCurr[k].c,'rate',jCurr[k].r || '');
?acc?    for (var k=0;k<jJType.length;k++) zml.set('entrytype',jJType[k].c,'num',jJType[k].n || '');)JS";

// ==== Page functions =======================================================================
// Server: every completed request is handled; a failed one enables the form again and
// says so. DatePlus reads the date in UTC, so that no zone moves it a day. gridRows: the
// rows of a grid that count, its trailing row left out while that row is blank.
constexpr std::u16string_view kFunctions = uR"JS(// ----- functions ----------
    function KeyDown(event,id,i,col){
      doc.KeyDown(event,id,i,col);
    }
    function KeyPress(event,id,i,col){
      doc.KeyPress(event,id,i,col);
    }
    function Paste(id,i,col){
      doc.Paste(id,i,col);
    }
    function Change(id,i,col){
      doc.Change(id,i,col);
    }
    function Click(id,i,col){
      doc.Click(id,i,col);
    }
    function Focus(id,i,col){
      scr.Focus(id,i,col);
    }
    function FocusOut(id,i,col){
      scr.FocusOut(id,i,col);
    }
    function Server(mode,str,pag,fun){
      var r=new XMLHttpRequest();
      r.onreadystatechange=function(){
        if (r.readyState!=4) return;
        var data;
        if (r.status==200) { try { data=JSON.parse(r.responseText); } catch (x) { data=undefined; } }
        if (data==null || typeof data!='object') {
          doc.Disable(false);
          doc.MssgDisplay('error','Connection lost','Server not found/Connection lost',scr.idLast,scr.iLast,scr.colLast,'Ok');
          return;
        }
        doc.SrvResp(mode,data);
      };
      if (pag==undefined || pag==='') pag='doc@CODE@W.zpl';
      if (fun==undefined || fun==='') fun='Server';
      r.open('POST','/'+pag+'/'+fun,true);
      r.setRequestHeader('Content-type','application/x-www-form-urlencoded');
      r.send('mode='+mode+'&data='+encodeURIComponent(str));
    }
    function DatePlus(date,ndays){
      var n=Number(ndays) || 0, y=Math.floor(n/360), m=Math.floor((n-y*360)/30), d=Math.floor(n-y*360-m*30);
      var t=new Date(date);
      if (isNaN(t.getTime())) return '';
      var y2=t.getUTCFullYear()+y, m2=t.getUTCMonth()+1+m, d2=t.getUTCDate()+d;
      if (m2>12) { m2-=12; y2+=1; }
      if (d2>30) {
        d2-=30; m2+=1;
        if (m2>12) { m2-=12; y2+=1; }
      }
      return y2+'-'+((m2<10) ? '0' : '')+m2+'-'+((d2<10) ? '0' : '')+d2;
    }
    function Normal(m,nd){
      var n=Number(m), p=nd || 0, r=Number(Math.round(Number(n+'e'+p))+'e-'+p);
      return isNaN(r) ? Math.round(n*Math.pow(10,p))/Math.pow(10,p) : r;
    }
    function Mask(m,nd){
      var n=Number(m);
      if (!isFinite(n)) n=0;
      return n.toFixed(nd || 0);
    }
    function delScpSqn(str){
      var s=String(str), r='';
      for (var k=0;k<s.length;k++) {
        var c=s.charCodeAt(k), d=(k+1<s.length) ? s.charCodeAt(k+1) : -1;
        if (c==92 && (d==10 || d==13 || d==39 || d==44 || d==92)) { r=r+s.charAt(k+1); k++; continue; }
        r=r+s.charAt(k);
      }
      return r;
    }
    function htmlEnc(t){
      return String(t==undefined ? '' : t).replace(/&/g,'&amp;').replace(/</g,'&lt;').replace(/>/g,'&gt;').replace(/'/g,'&#39;').replace(/"/g,'&quot;');
    }
    function gridRows(id){
      var n=zml.N(id,'child');
      if (n==0) return 0;
      for (var c=0;c<zml.N(id,'cols');c++) {
        var v=zml.get(id,'child',n-1,zml.get(id,'cols',c,'col'));
        if (v!=='' && v!=undefined) return n;
      }
      return n-1;
    })JS";

// closeFrame puts a chosen value into a header field or a grid cell through set and Change.
constexpr std::u16string_view kFrameTop =
    u"        if (colZ==='' || colZ==undefined) { doc.set(codeZ,value); doc.Change(codeZ); }";
// The else must directly follow the if of kFrameTop, as the two are one statement split over two
// constants. Set comes before Change because Doc.Change reads the cell back from the screen,
// stores it in zml and recomputes the row and the totals. The items button, for example, opens its
// frame with 'z_item' as the target column, while the header's code button passes an empty column
// and so takes the first branch.
constexpr std::u16string_view kFrameCell = u"        else { doc.set(idZ,iZ,codeZ,value); doc.Change(idZ,iZ,codeZ); }";

// Resize fits the page's own dialogs between the search and the message dialog.
constexpr std::u16string_view kResize = uR"JS(?inv?      fit('divInvAuxH');
?inv&cust?      fit('divAuxStockH');
?prv?      fit('divPrvDocH');
?inv&prv?      fit('divPrvItemsH');
?adv?      fit('divAdvanceH');)JS";

// A lookup list: a page-script loop over the data set's rows writes one element per row.
void List(std::u16string& o, std::u16string_view var, std::u16string_view body) {
  // Leaves the client array open, for example as var jBrnch=[, so that the elements written by the
  // loop land inside it.
  WzrdWebLn(o) << u"    var " << var << u"=[";
  // The body goes in unchanged and brings its own tabs and \r line ends. It is page script: its
  // loop runs when the page is produced, and just the text it hands to addXml becomes client code.
  // A data set without rows gives an empty array, over which the loops of kLoad simply do nothing.
  o += body;
  // No comma needs trimming here, since the separators stand in front of the elements and not
  // behind them.
  WzrdWebLine(o, u"    ];");
}

// JsLit of a data set value at the given row path (page-script expressions of rows).
std::u16string Val(std::u16string_view ds, std::u16string_view rows, std::u16string_view field) {
  // Returns the text of an expression, not a value: dBranch, "r"&i and z_code become
  // JsLit(zdb.get("dBranch","r"&i,"z_code")). The data set and field names are quoted here, but
  // rows is pasted as it stands, so it must already be a page-script expression and may hold
  // several levels parted by commas. The callers put the result between the double quotes of a
  // client string.
  return u"JsLit(zdb.get(\"" + std::u16string(ds) + u"\"," + std::u16string(rows) + u",\"" + std::u16string(field) +
         u"\"))";
}

// Writes jBrnch and jType in every page, and jCurr and jJType by switch. The one-letter keys c, d,
// t, n, b and r, and the names child, folio and folioS, are read again by name in kLoad, so a key
// changed here must change there too. Two languages are nested in the literals: & joins strings in
// the page script, and \\\" ends up as a quote in the client script.
void Lists(WzrdDocWCtx& c) {
  std::u16string& o = c.out;
  // Starts each element with six spaces, then a blank for row 0 or a comma for later rows, so two
  // rows come out as " {...}" and ",{...}". It tests i, so a loop that uses it must name its outer
  // counter i, and its trailing & needs the element's expression right behind it.
  const std::u16string sep = u"\"      \"&((i>0) ? \",\" : \" \")&";
  // Branches with their stores.
  List(o, u"jBrnch",
       u"\t\t\tfor (var i=0,n=zdb.N(\"dBranch\");i<n;i++) {\r"
       u"\t\t\t\tvar ch=\"\";\r"
       u"\t\t\t\tfor (var j=0,m=zdb.N(\"dBranch\",\"r\"&i);j<m;j++) ch=ch&((j>0) ? \",\" : \"\")&\"{c:\\\"\"&" +
           Val(u"dBranch", u"\"r\"&i,\"r\"&j", u"z_code") + u"&\"\\\",d:\\\"\"&" +
           Val(u"dBranch", u"\"r\"&i,\"r\"&j", u"z_dscr") +
           u"&\"\\\"}\";\r"
           u"\t\t\t\taddXml(e," +
           sep + u"\"{c:\\\"\"&" + Val(u"dBranch", u"\"r\"&i", u"z_code") + u"&\"\\\",d:\\\"\"&" +
           Val(u"dBranch", u"\"r\"&i", u"z_dscr") + u"&\"\\\",t:\\\"\"&" + Val(u"dBranch", u"\"r\"&i", u"z_tax") +
           u"&\"\\\",child:[\"&ch&\"]}\");\r"
           u"\t\t\t}\r");
  // Groups with their types, each type with its next folios by branch.
  const std::u16string type = u"\"r\"&i,\"r\"&j", fol = u"\"r\"&i,\"r\"&j,\"r\"&k";
  // Three nested levels: group i, type j, folio row k. The strings f and fs start empty for each
  // type and ch for each group, otherwise one type would inherit the folios of the one before.
  // Folio rows for branches A and B with 10 and 7 give folio:{"A":"10","B":"7"}, and folioS is
  // built alongside with the same branch keys. A type without folio rows gets two empty objects,
  // and kLoad then stores '' for its branches.
  List(o, u"jType",
       u"\t\t\tfor (var i=0,n=zdb.N(\"dDct\");i<n;i++) {\r"
       u"\t\t\t\tvar ch=\"\";\r"
       u"\t\t\t\tfor (var j=0,m=zdb.N(\"dDct\",\"r\"&i);j<m;j++) {\r"
       u"\t\t\t\t\tvar f=\"\", fs=\"\";\r"
       u"\t\t\t\t\tfor (var k=0,q=zdb.N(\"dDct\",\"r\"&i,\"r\"&j);k<q;k++) {\r"
       u"\t\t\t\t\t\tvar b=" +
           Val(u"dDct", fol, u"z_branch") +
           u";\r"
           u"\t\t\t\t\t\tf=f&((k>0) ? \",\" : \"\")&\"\\\"\"&b&\"\\\":\\\"\"&" +
           Val(u"dDct", fol, u"z_folio") +
           u"&\"\\\"\";\r"
           u"\t\t\t\t\t\tfs=fs&((k>0) ? \",\" : \"\")&\"\\\"\"&b&\"\\\":\\\"\"&" +
           Val(u"dDct", fol, u"z_folioS") +
           u"&\"\\\"\";\r"
           u"\t\t\t\t\t}\r"
           u"\t\t\t\t\tch=ch&((j>0) ? \",\" : \"\")&\"{c:\\\"\"&" +
           Val(u"dDct", type, u"z_code") + u"&\"\\\",d:\\\"\"&" + Val(u"dDct", type, u"z_dscr") +
           u"&\"\\\",n:\\\"\"&" + Val(u"dDct", type, u"z_nature") +
           u"&\"\\\",folio:{\"&f&\"},folioS:{\"&fs&\"},t:\\\"\"&" + Val(u"dDct", type, u"z_tax") +
           u"&\"\\\",b:\\\"\"&" + Val(u"dDct", type, u"z_bignbranchparams") +
           u"&\"\\\"}\";\r"
           u"\t\t\t\t}\r"
           u"\t\t\t\taddXml(e," +
           sep + u"\"{c:\\\"\"&" + Val(u"dDct", u"\"r\"&i", u"z_code") + u"&\"\\\",d:\\\"\"&" +
           Val(u"dDct", u"\"r\"&i", u"z_dscr") + u"&\"\\\",child:[\"&ch&\"]}\");\r"
           u"\t\t\t}\r");
  // Covers the flat lists, whose rows have no children: code, description and one further value.
  // The argument third is the key the client sees and field is the data set column behind it, so r
  // with z_rate gives {c:"..",d:"..",r:".."}.
  auto simple = [&](std::u16string_view var, std::u16string_view ds, std::u16string_view third,
                    std::u16string_view field) {
    List(o, var,
         u"\t\t\tfor (var i=0,n=zdb.N(\"" + std::u16string(ds) + u"\");i<n;i++) addXml(e," + sep + u"\"{c:\\\"\"&" +
             Val(ds, u"\"r\"&i", u"z_code") + u"&\"\\\",d:\\\"\"&" + Val(ds, u"\"r\"&i", u"z_dscr") + u"&\"\\\"," +
             std::u16string(third) + u":\\\"\"&" + Val(ds, u"\"r\"&i", field) + u"&\"\\\"}\");\r");
  };
  // The switch has to agree with the ?cur? mark in kLoad, whose loop would otherwise name an array
  // that does not exist. The rate ends up under the currency's code in zml, where Doc.Currency
  // fetches it.
  if (c.sw.currency) simple(u"jCurr", u"dCur", u"r", u"z_rate");
  // Pairs in the same way with the ?acc? loop of kLoad. Doc.EntryType copies n into the num field
  // when another entry type is chosen.
  if (c.sw.accounts) simple(u"jJType", u"dJType", u"n", u"z_num");
}

}  // namespace

// Writes the client script from the shared blocks to its closing tag, in an order that matters for
// the statements that run at once: definitions, lists, then the loops that load them. Text with
// ?flag? marks or @NAME@ places goes through c.Js, while ready text is appended to c.out directly.
void WzrdDocWAfterObjects(WzrdDocWCtx& c) {
  WzrdWebJsLib(c.out);
  WzrdWebPrintObj(c.out);
  WzrdWebFrameVars(c.out);
  WzrdWebGlobals(c.out);
  // Each optional grid or column brings its own leading comma, and the unmarked code entry stands
  // first, so the array stays valid whichever marked lines are kept. Column order matters too:
  // Doc.Mask hides tJournal columns by position, so a column inserted before z_refer, now position
  // 12, would shift what the masks hide.
  c.Js(kDoc);
  Lists(c);
  // These loops run as the script loads, so jDoc and the lists must stand above them. They can
  // call htmlEnc before its text because function declarations are hoisted. Folios are stored for
  // each type and branch, so 2 types and 3 branches give 6 entries, with '' where a type has no
  // folio for a branch. The option markup kept per branch and group later fills the store and type
  // lists in Doc.Change.
  c.Js(kLoad);
  // DatePlus counts months of 30 and years of 360 days: 45 days from 2024-01-20 are 1 month and 15
  // days, day 35 of month 2 carries over, and the result is 2024-03-05. Normal shifts the decimal
  // point through the number's text, so 1.005 becomes 100.5, then 101, then 1.01, where
  // multiplying by 100 would fall just below the half. A number already written with an exponent,
  // such as 1e-7, yields NaN there and takes the plain route. In gridRows a 0 counts as filled.
  c.Js(kFunctions);
  WzrdWebFrameScr(c.out);
  // The order of the two fragments is fixed: swapped, the else would stand without its if, and the
  // syntax error would keep the whole script from running.
  WzrdWebFrameClose(c.out, kFrameTop, kFrameCell);
  WzrdWebLine(c.out, u"    function focusLast(){ scr.focusLast(); }");
  WzrdDocWPrintDoc(c);
  // The open call, the body and the close call together write one function, so only statements may
  // go between them. The marks in kResize match those of the grids in jDoc, which keeps fit from
  // being called for a dialog whose switches are off.
  WzrdWebResizeOpen(c.out);
  c.Js(kResize);
  WzrdWebResizeClose(c.out);
  // These must be var at the top level: Doc.ini copies the parent's values in through
  // window[name], and let would not make them window properties. The copy skips empty values, so a
  // page without them in its parent leaves the four undefined. A page opened inside this one can
  // read _z_id through parent, as Doc.KeyDown does when it compares the parent's with 'frame'.
  WzrdWebLine(c.out, u"    var _z_id='doc',_z_source,_z_lang,_z_user,_z_session;");
  WzrdWebLine(c.out, u"  </script>");
}
