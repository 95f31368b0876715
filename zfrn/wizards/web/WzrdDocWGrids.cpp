// The client grid objects of the web document page, each under its banner and its switch:
// Prod (items), InvAux, AuxStock, PrvDoc, PrvItems (dialog grids), Advance, Portfolio and
// Journal (money grids). They share one shape: id, ini, rst, set, setDat, bMask, KeyDown,
// Change, Click, Normalize. Money columns show 2 decimals and are stored rounded; a grid's
// trailing row counts in Total and Currency unless it is blank (gridRows); every value a
// Print writes goes in through htmlEnc.
#include <string_view>

#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdDocWPage.h"

namespace {

// ==== Prod =================================================================================
// The price leaves its value when the quantity is 0 or the discounts reach 100 %: a zero
// divisor must not put Infinity or NaN on screen.
constexpr std::u16string_view kProd = uR"JS(// ----- Prod() ----------
    var Prod=function(){ this.id='items'; }
    Prod.prototype.ini=function(){ scr.iniTbl(this.id); }
    Prod.prototype.rst=function(){ scr.rstTbl(this.id); scr.CheckTbl(this.id); }
    Prod.prototype.set=function(i,col,val){
      if (this.bMask(col)) scr.set(this.id,i,col,Mask(val,2));
      else if (col=='z_q' || col=='z_discount1' || col=='z_discount2' || col=='z_discount3') scr.set(this.id,i,col,Number(val));
      else scr.set(this.id,i,col,val);
    }
    Prod.prototype.setDat=function(i,col,val){
      this.set(i,col,val);
      zml.set(this.id,'child',i,col,this.bMask(col) ? Normal(val,2) : ((col=='z_q') ? Number(val) : val));
    }
    Prod.prototype.bMask=function(col){ return col=='z_amount' || col=='z_price'; }
    Prod.prototype.KeyDown=function(event,i,col){
      return scr.KeyDownTbl(event,this.id,i,col);
    }
    Prod.prototype.Change=function(i,col,prv){
      var p=this.id, v=function(f){ return zml.val(p,'child',i,f); }, F=1;
      if (this.bMask(col)) this.set(i,col,zml.get(p,'child',i,col));
      if (col=='z_item') this.Item(i);
      if (col=='z_unit') {
        var u=zml.get(p,'child',i,'z_unit'), u1=zml.get(p,'child',i,'z_unit',0,'val'), u2=zml.get(p,'child',i,'z_unit',1,'val');
        var f1=zml.val(p,'child',i,'z_unit',0,'F') || 1, f2=zml.val(p,'child',i,'z_unit',1,'F') || 1;
        if (u2!=='' && u==u2 && prv==u1) F=f2/f1;
        else if (u2!=='' && u==u1 && prv==u2) F=f1/f2;
      }
?sup?      if (col=='z_q') this.setDat(i,'z_amount',v('z_amount')*v('z_q')/(Number(prv) || 1));
?sup?      if (col=='z_unit') this.setDat(i,'z_amount',v('z_amount')*F);
?cust?      if (col=='z_unit') { this.setDat(i,'z_price',v('z_price')*F); this.setAmount(i); }
?cust?      if (col=='z_q' || col=='z_price' || col=='z_discount1' || col=='z_discount2' || col=='z_discount3') this.setAmount(i);
?cust?      if (col=='z_amount') this.setPrice(i);
    }
    Prod.prototype.Item=function(i){
      doc.Disable(true); this.iItem=i; this.Normalize(i+1); this.prv=zml.get(this.id,'child',i,'z_item');
      zml.iniJson(); zml.agrJson('item',this.prv); zml.agrJson('branch'); zml.agrJson('store');
      Server('item',zml.getJson());
    }
    Prod.prototype.ItemResp=function(data){
      var p=this.id, i=this.iItem, t=function(f){ return zml.get('temp',f); };
      zml.defArray('temp','z_auxstock'); zml.setJson('temp',data);
      if (t('z_code')=='') {
        this.setDat(i,'z_item',''); doc.Disable(false);
        doc.MssgDisplay('','Attention','Item '+htmlEnc(this.prv)+' does not exist',p,i,'z_item','Ok');
        return;
      }
      zml.rst(p,'child',i,'z_unit'); zml.defArray(p,'child',i,'z_unit');
      this.setDat(i,'z_item',t('z_code')); this.setDat(i,'z_dscr',t('z_dscr'));
      zml.set(p,'child',i,'z_unit',0,'txt',t('z_unit')); zml.set(p,'child',i,'z_unit',0,'val',t('z_unit')); zml.set(p,'child',i,'z_unit',0,'F',1);
      if (t('z_unit2')!=='') {
        zml.set(p,'child',i,'z_unit',1,'txt',t('z_unit2')); zml.set(p,'child',i,'z_unit',1,'val',t('z_unit2'));
        zml.set(p,'child',i,'z_unit',1,'F',Number(t('z_factor')));
      }
      this.setDat(i,'z_unit',t('z_unit'));
?sup?      var q=zml.val(p,'child',i,'z_q') || 1, rP=zml.val('temp','z_rate') || 1, rD=zml.val('rate') || 1;
?sup?      this.setDat(i,'z_amount',zml.val('temp','z_cost')*q*rP/rD);
?cust?      this.setDat(i,'z_price',zml.val('temp','z_price')/(zml.val('rate') || 1));
      var same=['z_serial','z_lot','z_location','z_smc','z_customs'];
      for (var k=0;k<same.length;k++) zml.set(p,'child',i,same[k],t(same[k]));
      if (zml.val(p,'child',i,'z_q')==0) this.setDat(i,'z_q',1);
?cust?      this.setAmount(i); zml.defArray(p,'child',i,'z_auxstock');
?cust?      var sf=['z_serial','z_lot','z_customs','z_size','z_model','z_color','z_location'];
?cust?      for (var j=0;j<zml.N('temp','z_auxstock');j++) {
?cust?        zml.set(p,'child',i,'z_auxstock',j,'inv',zml.val('temp','z_auxstock',j,'z_q'));
?cust?        for (var s=0;s<sf.length;s++) zml.set(p,'child',i,'z_auxstock',j,sf[s],zml.get('temp','z_auxstock',j,sf[s]));
?cust?      }
      this.Normalize(i); doc.Disable(false); scr.focus(p,i,'z_item');
    }
    Prod.prototype.Click=function(i,col){
      scr.ClickTbl(this.id,i,col);
    }
?sup?    Prod.prototype.setQ=function(i,q){
?sup?      var q0=zml.val(this.id,'child',i,'z_q') || 1;
?sup?      this.setDat(i,'z_q',q); this.setDat(i,'z_amount',zml.val(this.id,'child',i,'z_amount')*q/q0);
?sup?    }
?cust?    Prod.prototype.setQ=function(i,q){
?cust?      this.setDat(i,'z_q',q); this.setAmount(i);
?cust?    }
    Prod.prototype.setPrice=function(i){
      var p=this.id, v=function(f){ return zml.val(p,'child',i,f); };
      var d=(1-v('z_discount1')/100)*(1-v('z_discount2')/100)*(1-v('z_discount3')/100);
      if (v('z_q')==0 || d==0) return;
      this.setDat(i,'z_price',v('z_amount')/v('z_q')/d);
    }
    Prod.prototype.setAmount=function(i){
      var p=this.id, v=function(f){ return zml.val(p,'child',i,f); };
      this.setDat(i,'z_amount',v('z_q')*v('z_price')*(1-v('z_discount1')/100)*(1-v('z_discount2')/100)*(1-v('z_discount3')/100));
    }
    Prod.prototype.Currency=function(F){
      for (var i=0;i<gridRows(this.id);i++) { this.setDat(i,'z_amount',zml.val(this.id,'child',i,'z_amount')*F); this.setPrice(i); }
    }
    Prod.prototype.Total=function(){
      var T=0;
      for (var i=0;i<gridRows(this.id);i++) T=T+zml.val(this.id,'child',i,'z_amount');
      return T;
    }
    Prod.prototype.Normalize=function(i){
      scr.CheckTbl(this.id,i); scr.NormalizeTbl(this.id);
    }
    Prod.prototype.Print=function(){
      var d=function(i,f){ return zml.get('temp','datDoc','z_items',i,f); }, P=function(v){ return '<td><p>'+htmlEnc(v)+'</p></td>'; };
      var I=function(v,w){ return "<td><input disabled style='width:"+w+"px;text-align:right;background-color:white;' value='"+htmlEnc(v)+"'></td>"; };
      var R="<td style='text-align:right;'>";
      var str="<tr><td class='tdDoc'><table class='tblDocR' style='border:1px solid gray'><caption class='cptDoc'>Items</caption>";
      str=str+'<tr><td><p>Item</p></td>'+R+'<p>Q</p></td><td><p>Unit</p></td>'+R+'<p>Price</p></td>'+R+'<p>Discount</p></td>'+R+'<p>Amount</p></td><td><p>Description</p></td></tr>';
      for (var i=0;i<zml.N('temp','datDoc','z_items');i++) {
        str=str+'<tr>'+P(d(i,'z_item'))+I(zml.val('temp','datDoc','z_items',i,'z_q'),50)+P(d(i,'z_unit'))+I(Mask(d(i,'z_price'),2),80);
        str=str+I(zml.val('temp','datDoc','z_items',i,'z_discount1'),50)+I(Mask(d(i,'z_amount'),2),80)+P(d(i,'z_dscr'))+'</tr>';
        var n=zml.N('temp','datDoc','z_items',i,'z_auxdata');
        if (n==0) continue;
        var a=function(j,f){ return zml.get('temp','datDoc','z_items',i,'z_auxdata',j,f); };
        str=str+"<tr><td></td><td></td><td colspan='5'><table class='tblDocR' style='border:1px solid gray'>";
        str=str+'<tr>'+R+'<p>Q</p></td><td><p>Serial</p></td><td><p>Lot</p></td><td><p>Customs</p></td><td><p>Size</p></td><td><p>Model</p></td><td><p>Color</p></td><td><p>Location</p></td></tr>';
        for (var j=0;j<n;j++) {
          str=str+'<tr>'+I(a(j,'z_q'),50)+P(a(j,'z_serial'))+P(a(j,'z_lot'))+P(a(j,'z_customs'))+P(a(j,'z_size'))+P(a(j,'z_model'))+P(a(j,'z_color'))+P(a(j,'z_location'))+'</tr>';
        }
        str=str+'</table></td></tr>';
      }
      return str+'</table></td></tr>';
    })JS";

// ==== InvAux, AuxStock =====================================================================
constexpr std::u16string_view kInvAux = uR"JS(// ----- InvAux() ----------
    var InvAux=function(){ this.id='tInvAux'; }
    InvAux.prototype.ini=function(){ scr.iniTbl(this.id); }
    InvAux.prototype.rst=function(){ scr.rstTbl(this.id); }
    InvAux.prototype.display=function(i,bClose){
    }
    InvAux.prototype.setDat=function(i,col,val){
      scr.set(this.id,i,col,val); zml.set(this.id,'child',i,col,val);
    }
    InvAux.prototype.KeyDown=function(event,i,col){
      var key=event.which || event.keyCode;
      if (scr.KeyDownTbl(event,this.id,i,col)==0 && key>=35 && key<=40) this.Dir(key,this.id,i,col);
    }
    InvAux.prototype.Change=function(i,col){
    }
    InvAux.prototype.Click=function(i,col){
      scr.ClickTbl(this.id,i,col);
    }
    InvAux.prototype.toDat=function(iPrd){
      var f=['z_q','z_serial','z_lot','z_customs','z_size','z_model','z_color','z_location'];
      zml.defArray('items','child',iPrd,'z_auxdata');
      for (var i=0;i<gridRows(this.id);i++) for (var k=0;k<f.length;k++) zml.set('items','child',iPrd,'z_auxdata',i,f[k],zml.get(this.id,'child',i,f[k]));
    }
    InvAux.prototype.fromDat=function(iPrd,bStock){
      var f=['z_serial','z_lot','z_customs','z_size','z_model','z_color','z_location'], N=zml.N(this.id,'child');
      if (!bStock) { N=1; scr.rstTbl(this.id); scr.set('cmmntItem',zml.get('items','child',iPrd,'z_comment')); }
      for (var e=0;e<zml.N('items','child',iPrd,'z_auxdata');e++) {
        this.setDat(N-1,'z_q',zml.val('items','child',iPrd,'z_auxdata',e,'z_q'));
        for (var k=0;k<f.length;k++) this.setDat(N-1,f[k],zml.get('items','child',iPrd,'z_auxdata',e,f[k]));
        this.Normalize(N); N++;
      }
    }
    InvAux.prototype.Total=function(){
      var T=0;
      for (var i=0;i<zml.N(this.id,'child');i++) T=T+zml.val(this.id,'child',i,'z_q');
      return T;
    }
    InvAux.prototype.Normalize=function(i){
      scr.CheckTbl(this.id,i); scr.NormalizeTbl(this.id);
    }
    InvAux.prototype.Dir=function(key,id,i,col){
      if ((key==36 && (id=='updateInvAux' || id=='cmmntItem')) || (key==38 && id=='cmmntItem')) scr.DirTbl(36,this.id);
      else if (key==38 && id=='updateInvAux') scr.focus('cmmntItem');
      else if ((key==35 || key==40) && id=='cmmntItem') scr.focus('updateInvAux');
      else if (id==this.id && scr.DirTbl(key,id,i,col)==0) {
        if (key==40) scr.focus('cmmntItem');
        else if (key==35) scr.focus('updateInvAux');
      }
    })JS";

// display offers the stock entries that Prod.ItemResp kept under item iPrd as z_auxstock: each row
// shows the stock figure in inv and starts with a blank z_q for the user to fill. toDat writes the
// rows back to the same item as z_auxdata, without inv. It keeps only rows with z_q above 0 and
// numbers them with J, so quantities 2, blank and 5 in rows 0, 1 and 2 become entries 0 and 1 with
// 2 and 5. The test is !(q>0), not q<=0, so that a value that is not a number is skipped too.
constexpr std::u16string_view kAuxStock = uR"JS(// ----- AuxStock() ----------
    var AuxStock=function(){ this.id='tAuxStock'; }
    AuxStock.prototype.ini=function(){ scr.iniTbl(this.id); }
    AuxStock.prototype.rst=function(){ scr.rstTbl(this.id); }
    AuxStock.prototype.setDat=function(i,col,val){
      scr.set(this.id,i,col,val); zml.set(this.id,'child',i,col,val);
    }
    AuxStock.prototype.KeyDown=function(event,i,col){
      var key=event.which || event.keyCode;
      if (scr.KeyDownTbl(event,this.id,i,col)==0 && key>=35 && key<=40) this.Dir(key,this.id,i,col);
    }
    AuxStock.prototype.Change=function(i,col){
    }
    AuxStock.prototype.Click=function(i,col){
      scr.ClickTbl(this.id,i,col);
    }
    AuxStock.prototype.display=function(iPrd){
      var f=['inv','z_serial','z_lot','z_customs','z_size','z_model','z_color','z_location'], n=zml.N('items','child',iPrd,'z_auxstock');
      scr.rstTbl(this.id);
      if (n>0) this.Normalize(n-1);
      for (var j=0;j<n;j++) {
        this.setDat(j,'z_q','');
        for (var k=0;k<f.length;k++) this.setDat(j,f[k],zml.get('items','child',iPrd,'z_auxstock',j,f[k]));
      }
      Resize();
    }
    AuxStock.prototype.toDat=function(iPrd){
      var f=['z_serial','z_lot','z_customs','z_size','z_model','z_color','z_location'], J=0;
      zml.defArray('items','child',iPrd,'z_auxdata');
      for (var j=0;j<zml.N(this.id,'child');j++) {
        var q=zml.val(this.id,'child',j,'z_q');
        if (!(q>0)) continue;
        zml.set('items','child',iPrd,'z_auxdata',J,'z_q',q);
        for (var k=0;k<f.length;k++) zml.set('items','child',iPrd,'z_auxdata',J,f[k],zml.get(this.id,'child',j,f[k]));
        J++;
      }
    }
    AuxStock.prototype.Total=function(){
      var T=0;
      for (var i=0;i<zml.N(this.id,'child');i++) T=T+zml.val(this.id,'child',i,'z_q');
      return T;
    }
    AuxStock.prototype.Normalize=function(i){
      scr.CheckTbl(this.id,i); scr.NormalizeTbl(this.id);
    }
    AuxStock.prototype.Dir=function(key,id,i,col){
      if ((key==36 || key==38) && (id=='updateAuxStock' || id=='cancelAuxStock')) scr.DirTbl(36,this.id);
      else if (key==37 && id=='updateAuxStock') scr.focus('cancelAuxStock');
      else if (key==39 && id=='cancelAuxStock') scr.focus('updateAuxStock');
      else if (id==this.id && scr.DirTbl(key,id,i,col)==0) {
        if (key==40) scr.focus('cancelAuxStock');
        else if (key==35) scr.focus('updateAuxStock');
      }
    })JS";

// ==== PrvDoc, PrvItems =====================================================================
// The answers' entries are read as child values, or as attributes where the server's rows
// carry their columns that way.
constexpr std::u16string_view kPrvDoc = uR"JS(// ----- PrvDoc() ----------
    var PrvDoc=function(){ this.id='tPrvDoc'; }
    PrvDoc.prototype.ini=function(){ scr.iniTbl(this.id); }
    PrvDoc.prototype.rst=function(){ scr.rstTbl(this.id); }
    PrvDoc.prototype.set=function(i,col,val){
      scr.set(this.id,i,col,this.bMask(col) ? Mask(val,2) : val);
    }
    PrvDoc.prototype.setDat=function(i,col,val){
      this.set(i,col,val); zml.set(this.id,'child',i,col,this.bMask(col) ? Normal(val,2) : val);
    }
    PrvDoc.prototype.bMask=function(col){ return col=='amount'; }
    PrvDoc.prototype.KeyDown=function(event,i,col){
      var key=event.which || event.keyCode;
      if (scr.KeyDownTbl(event,this.id,i,col)==0 && key>=35 && key<=40) this.Dir(key,this.id,i,col);
    }
    PrvDoc.prototype.Change=function(i,col){
    }
    PrvDoc.prototype.Click=function(i,col){
      scr.ClickTbl(this.id,i,col);
    }
    PrvDoc.prototype.display=function(data){
      var g=function(j,f){ var v=zml.get('prvDoc','doc',j,f); return (v==='') ? zml.getA('prvDoc','doc',j,f) : v; };
      zml.rst('prvDoc'); zml.setJson('prvDoc',data); scr.rstTbl(this.id);
      var n=zml.N('prvDoc','doc');
      if (n>0) this.Normalize(n-1);
      for (var j=0;j<n;j++) {
        this.setDat(j,'type',g(j,'z_type')); this.setDat(j,'folio',g(j,'z_folio')); this.setDat(j,'date',g(j,'z_date'));
        this.setDat(j,'amount',Number(g(j,'z_amount'))); this.setDat(j,'currency',g(j,'z_currency'));
        this.setDat(j,'rate',Number(g(j,'z_rate'))); this.setDat(j,'refr',g(j,'z_reference')); this.setDat(j,'dscr',g(j,'z_dscr'));
      }
      Resize(); scr.focus(this.id,0,'ok');
    }
    PrvDoc.prototype.Normalize=function(i){
      scr.CheckTbl(this.id,i); scr.NormalizeTbl(this.id);
    }
    PrvDoc.prototype.Dir=function(key,id,i,col){
      if ((key==36 || key==38) && id=='cancelPrvDoc') scr.DirTbl(36,this.id);
      else if (id==this.id && scr.DirTbl(key,id,i,col)==0 && (key==35 || key==40)) scr.focus('cancelPrvDoc');
    })JS";

// display turns the answer into rows by two name maps, grid column first and answer column second:
// num passes through Number, txt is written as it came. Number('') is 0, so a numeric column that
// the answer leaves blank is written as 0. rate stands in txt here, while PrvDoc makes it a
// number. The answer's quantity goes to qb; q is left unwritten and gets the focus in row 0. A new
// column needs a pair in one of the maps, and a money column must also be named in bMask, or it is
// neither masked nor rounded.
constexpr std::u16string_view kPrvItems = uR"JS(// ----- PrvItems() ----------
    var PrvItems=function(){ this.id='tPrvItems'; }
    PrvItems.prototype.ini=function(){ scr.iniTbl(this.id); }
    PrvItems.prototype.rst=function(){ scr.rstTbl(this.id); }
    PrvItems.prototype.set=function(i,col,val){
      scr.set(this.id,i,col,this.bMask(col) ? Mask(val,2) : val);
    }
    PrvItems.prototype.setDat=function(i,col,val){
      this.set(i,col,val); zml.set(this.id,'child',i,col,this.bMask(col) ? Normal(val,2) : val);
    }
    PrvItems.prototype.bMask=function(col){ return col=='M' || col=='price'; }
    PrvItems.prototype.KeyDown=function(event,i,col){
      var key=event.which || event.keyCode;
      if (scr.KeyDownTbl(event,this.id,i,col)==0 && key>=35 && key<=40) this.Dir(key,this.id,i,col);
    }
    PrvItems.prototype.Change=function(i,col){
    }
    PrvItems.prototype.Click=function(i,col){
      scr.ClickTbl(this.id,i,col);
    }
    PrvItems.prototype.display=function(data){
      var g=function(j,f){ var v=zml.get('prvItems','doc',j,f); return (v==='') ? zml.getA('prvItems','doc',j,f) : v; };
      zml.rst('prvItems'); zml.setJson('prvItems',data); scr.rstTbl(this.id);
      var n=zml.N('prvItems','doc');
      if (n>0) this.Normalize(n-1);
      var num=[['qb','z_q'],['price','z_price'],['d1','z_discount1'],['d2','z_discount2'],['d3','z_discount3'],['M','z_amount']];
      var txt=[['item','z_item'],['unit','z_unit'],['currency','z_currency'],['rate','z_rate'],['dscr','z_dscr'],['date','z_date'],
               ['branch','z_prvbranch'],['type','z_prvtype'],['folio','z_prvfolio'],['cns','z_prvcns']];
      for (var j=0;j<n;j++) {
        for (var a=0;a<num.length;a++) this.setDat(j,num[a][0],Number(g(j,num[a][1])));
        for (var b=0;b<txt.length;b++) this.setDat(j,txt[b][0],g(j,txt[b][1]));
      }
      Resize(); scr.focus(this.id,0,'q');
    }
    PrvItems.prototype.Normalize=function(i){
      scr.CheckTbl(this.id,i); scr.NormalizeTbl(this.id);
    }
    PrvItems.prototype.Dir=function(key,id,i,col){
      if ((key==36 || key==38) && (id=='updatePrvItems' || id=='cancelPrvItems')) scr.DirTbl(36,this.id);
      else if (key==37 && id=='updatePrvItems') scr.focus('cancelPrvItems');
      else if (key==39 && id=='cancelPrvItems') scr.focus('updatePrvItems');
      else if (id==this.id && scr.DirTbl(key,id,i,col)==0) {
        if (key==40) scr.focus('cancelPrvItems');
        else if (key==35) scr.focus('updatePrvItems');
      }
    })JS";

// ==== Advance, Portfolio ===================================================================
// The two grids over the party's open documents (z_portfolio): an amount shown in row i is
// also kept there, so the applied amounts travel with the document.
constexpr std::u16string_view kAdvance = uR"JS(// ----- Advance() ----------
    var Advance=function(){ this.id='tAdvance'; }
    Advance.prototype.ini=function(){ scr.iniTbl(this.id); zml.defArray('z_portfolio'); }
    Advance.prototype.rst=function(){ scr.rstTbl(this.id); }
    Advance.prototype.set=function(i,col,val){
      scr.set(this.id,i,col,this.bMask(col) ? Mask(val,2) : val);
      if (col=='z_amount') zml.set('z_portfolio',i,'z_amount',val);
    }
    Advance.prototype.setDat=function(i,col,val){
      this.set(i,col,val); zml.set(this.id,'child',i,col,this.bMask(col) ? Normal(val,2) : val);
    }
    Advance.prototype.bMask=function(col){ return col=='z_balance' || col=='z_amount' || col=='z_balancec'; }
    Advance.prototype.KeyDown=function(event,i,col){
      var key=event.which || event.keyCode;
      if (scr.KeyDownTbl(event,this.id,i,col)==0 && key>=35 && key<=40) this.Dir(key,this.id,i,col);
    }
    Advance.prototype.Change=function(i,col){
      var v=function(id,f){ return zml.val(id,'child',i,f); };
      if (this.bMask(col)) this.set(i,col,zml.get(this.id,'child',i,col));
      if (col=='z_amount' && v(this.id,'z_amount')>v(this.id,'z_balance')) this.setDat(i,'z_amount',v(this.id,'z_balance'));
    }
    Advance.prototype.Click=function(i,col){
      scr.ClickTbl(this.id,i,col);
    }
    Advance.prototype.Code=function(){
      this.rst();
      var n=zml.N('z_portfolio');
      this.Normalize((n>0) ? n-1 : 0);
      for (var i=0;i<n;i++) {
        var g=function(f){ return zml.get('z_portfolio',i,f); }, v=function(f){ return zml.val('z_portfolio',i,f); };
        this.setDat(i,'z_type',g('z_type')); this.setDat(i,'z_folio',g('z_folio'));
        if (v('z_balance')!=0) this.setDat(i,'z_balance',v('z_balance'));
        this.setDat(i,'z_amount',v('z_amount')); this.setDat(i,'z_date',g('z_date')); this.setDat(i,'z_dscr',g('z_dscr'));
        this.setDat(i,'z_currency',g('z_currency')); this.setDat(i,'z_balancec',v('z_balancec'));
        this.setDat(i,'z_rate',v('z_rate')); this.setDat(i,'z_tax',v('z_tax'));
      }
    }
    Advance.prototype.Currency=function(F){
      for (var i=0;i<zml.N(this.id,'child');i++) {
        this.setDat(i,'z_amount',zml.val(this.id,'child',i,'z_amount')*F);
        this.setDat(i,'z_balance',zml.val(this.id,'child',i,'z_balance')*F);
      }
    }
    Advance.prototype.Total=function(){
      var T=0;
      for (var i=0;i<zml.N(this.id,'child');i++) T=T+zml.val(this.id,'child',i,'z_amount');
      return T;
    }
    Advance.prototype.Normalize=function(i){
      scr.CheckTbl(this.id,i); scr.NormalizeTbl(this.id);
    }
    Advance.prototype.Dir=function(key,id,i,col){
      if ((key==36 || key==38) && (id=='updateAdvance' || id=='cancelAdvance')) scr.DirTbl(36,this.id);
      else if (key==37 && id=='updateAdvance') scr.focus('cancelAdvance');
      else if (key==39 && id=='cancelAdvance') scr.focus('updateAdvance');
      else if (id==this.id && scr.DirTbl(key,id,i,col)==0) {
        if (key==40) scr.focus('cancelAdvance');
        else if (key==35) scr.focus('updateAdvance');
      }
    }
    Advance.prototype.Print=function(){
      return printPortfolio('Advance',1);
    })JS";

// Change first shows the entered amount again through set, which also puts it into z_portfolio,
// then corrects it: above the balance it becomes the balance, below 0 it becomes blank. With a
// balance of 100, 150 turns into 100 and -5 into a blank. The corrections use setDat so that the
// cell, the grid's data and z_portfolio change together. Code fills row i from entry i of
// z_portfolio, and set writes back by the same i, so rows and entries must stay in the same order.
// Unlike Advance, Code writes a zero balance too.
constexpr std::u16string_view kPortfolio = uR"JS(// ----- Portfolio() ----------
    var Portfolio=function(){ this.id='tPortfolio'; }
    Portfolio.prototype.ini=function(){ scr.iniTbl(this.id); zml.defArray('z_portfolio'); }
    Portfolio.prototype.rst=function(){ scr.rstTbl(this.id); }
    Portfolio.prototype.set=function(i,col,val){
      scr.set(this.id,i,col,this.bMask(col) ? Mask(val,2) : val);
      if (col=='z_amount') zml.set('z_portfolio',i,'z_amount',val);
    }
    Portfolio.prototype.setDat=function(i,col,val){
      this.set(i,col,val); zml.set(this.id,'child',i,col,this.bMask(col) ? Normal(val,2) : val);
    }
    Portfolio.prototype.bMask=function(col){ return col=='z_balance' || col=='z_amount' || col=='z_balancec'; }
    Portfolio.prototype.KeyDown=function(event,i,col){
      return scr.KeyDownTbl(event,this.id,i,col);
    }
    Portfolio.prototype.Change=function(i,col){
      var v=function(id,f){ return zml.val(id,'child',i,f); };
      if (this.bMask(col)) this.set(i,col,zml.get(this.id,'child',i,col));
      if (col!='z_amount') return;
      if (v(this.id,'z_amount')>v(this.id,'z_balance')) this.setDat(i,'z_amount',v(this.id,'z_balance'));
      if (v(this.id,'z_amount')<0) this.setDat(i,'z_amount','');
    }
    Portfolio.prototype.Click=function(i,col){
      scr.ClickTbl(this.id,i,col);
    }
    Portfolio.prototype.Code=function(){
      this.rst();
      var n=zml.N('z_portfolio');
      this.Normalize((n>0) ? n-1 : 0);
      for (var i=0;i<n;i++) {
        var g=function(f){ return zml.get('z_portfolio',i,f); }, v=function(f){ return zml.val('z_portfolio',i,f); };
        this.setDat(i,'z_type',g('z_type')); this.setDat(i,'z_folio',g('z_folio')); this.setDat(i,'z_balance',v('z_balance'));
        this.setDat(i,'z_amount',v('z_amount')); this.setDat(i,'z_date',g('z_date')); this.setDat(i,'z_dscr',g('z_dscr'));
        this.setDat(i,'z_currency',g('z_currency')); this.setDat(i,'z_balancec',v('z_balancec'));
        this.setDat(i,'z_rate',v('z_rate')); this.setDat(i,'z_tax',v('z_tax'));
      }
    }
    Portfolio.prototype.Currency=function(F){
      for (var i=0;i<zml.N(this.id,'child');i++) {
        this.setDat(i,'z_amount',zml.val(this.id,'child',i,'z_amount')*F);
        this.setDat(i,'z_balance',zml.val(this.id,'child',i,'z_balance')*F);
      }
    }
    Portfolio.prototype.Total=function(){
      var T=0;
      for (var i=0;i<zml.N(this.id,'child');i++) T=T+zml.val(this.id,'child',i,'z_amount');
      return T;
    }
    Portfolio.prototype.Normalize=function(i){
      scr.CheckTbl(this.id,i); scr.NormalizeTbl(this.id);
    }
    Portfolio.prototype.Print=function(){
      return printPortfolio('Portfolio',0);
    })JS";

// The printed table of the open documents a saved document applied, for Advance (which
// leaves out amounts below .01, and prints nothing when all are) and Portfolio.
constexpr std::u16string_view kPrintPortfolio = uR"JS(    function printPortfolio(caption,bSkip){
      var n=zml.N('temp','datDoc','z_portfolio'), T=0;
      var g=function(i,f){ return zml.get('temp','datDoc','z_portfolio',i,f); }, v=function(i,f){ return zml.val('temp','datDoc','z_portfolio',i,f); };
      var P=function(t){ return '<td><p>'+htmlEnc(t)+'</p></td>'; };
      var I=function(t,w){ return "<td><input disabled style='width:"+w+"px;text-align:right;background-color:white;' value='"+htmlEnc(t)+"'></td>"; };
      var R=function(t){ return "<td style='text-align:right;'><p>"+t+'</p></td>'; };
      for (var k=0;k<n;k++) T=T+v(k,'z_amount');
      if (bSkip && T<.01) return '';
      var str="<tr><td class='tdDoc'><table class='tblDocR' style='border:1px solid gray'><caption class='cptDoc'>"+caption+'</caption>';
      str=str+'<tr><td><p>Type</p></td><td><p>Folio</p></td>'+R('Balance')+R('Amount')+'<td><p>Date</p></td><td><p>Dscr</p></td><td><p>Currency</p></td>'+R('BalCurr')+R('Rate')+R('Tax')+'</tr>';
      for (var i=0;i<n;i++) {
        if (bSkip && v(i,'z_amount')<.01) continue;
        str=str+'<tr>'+P(g(i,'z_type'))+P(g(i,'z_folio'))+I(Mask(v(i,'z_balance'),2),80)+I(Mask(v(i,'z_amount'),2),80)+P(g(i,'z_date'))+P(g(i,'z_dscr'));
        str=str+P(g(i,'z_currency'))+I(Mask(v(i,'z_balancec'),2),80)+I(v(i,'z_rate'),50)+I(Mask(v(i,'z_tax'),2),80)+'</tr>';
      }
      return str+'</table></td></tr>';
    })JS";

// ==== Journal ==============================================================================
// Total fills the footer with the sums and returns D - C, the journal's total, which the
// document total takes.
constexpr std::u16string_view kJournal = uR"JS(// ----- Journal() ----------
    var Journal=function(){ this.id='tJournal'; this.foot=1; }
    Journal.prototype.ini=function(){ scr.iniTbl(this.id,this.foot); zml.defArray('z_journal'); }
    Journal.prototype.rst=function(){ scr.rstTbl(this.id,this.foot); scr.CheckTbl(this.id,0,this.foot); scr.NormalizeTbl(this.id,this.foot); }
    Journal.prototype.set=function(i,col,val){
      if (this.bMask(col)) scr.set(this.id,i,col,(Number(val)!=0) ? Mask(val,2) : '');
      else scr.set(this.id,i,col,val);
    }
    Journal.prototype.setDat=function(i,col,val){
      this.set(i,col,val); zml.set(this.id,'child',i,col,this.bMask(col) ? Normal(val,2) : val);
    }
    Journal.prototype.bMask=function(col){ return col=='z_credit' || col=='z_debit'; }
    Journal.prototype.KeyDown=function(event,i,col){
      return scr.KeyDownTbl(event,this.id,i,col,this.foot);
    }
    Journal.prototype.Change=function(i,col){
      if (this.bMask(col)) this.set(i,col,zml.get(this.id,'child',i,col));
      if (col=='z_acc') this.Account(i);
      if (col=='z_conc') this.Concept(i);
      if (col=='z_proj') this.Project(i);
      if (col=='z_dept') this.Department(i);
      if ((col=='z_debit' || col=='z_credit') && zml.val(this.id,'child',i,col)==0) this.set(i,col,'');
      if (col=='z_debit' || col=='z_credit') this.Total();
    }
    Journal.prototype.Click=function(i,col){
      scr.ClickTbl(this.id,i,col,this.foot);
    }
    Journal.prototype.Ask=function(i,mode,col){
      doc.Disable(true); this.iAcc=i; this.Normalize(i+1);
      zml.iniJson(); zml.agrJson(mode,zml.get(this.id,'child',i,col));
      if (mode=='account') zml.agrJson('date');
      Server(mode,zml.getJson());
    }
    Journal.prototype.Got=function(data,col,att){
      zml.setJson('temp',data);
      var found=zml.N('temp','doc')>0;
      this.setDat(this.iAcc,col,found ? zml.getA('temp','doc',0,att) : '');
      doc.Disable(false); scr.focus(this.id,this.iAcc,col);
      return found;
    }
    Journal.prototype.Account=function(i){
      this.prv=zml.get(this.id,'child',i,'z_acc'); this.Ask(i,'account','z_acc');
    }
    Journal.prototype.AccResp=function(data){
      if (this.Got(data,'z_acc','z_account')) this.setDat(this.iAcc,'z_dscr',zml.getA('temp','doc',0,'z_dscr'));
      if (zml.get(this.id,'child',this.iAcc,'z_acc')=='') doc.MssgDisplay('','Attention','Account '+htmlEnc(this.prv)+' is not last level or does not exist',this.id,this.iAcc,'z_acc','Ok');
    }
    Journal.prototype.Concept=function(i){ this.Ask(i,'concept','z_conc'); }
    Journal.prototype.ConcResp=function(data){ this.Got(data,'z_conc','z_code'); }
    Journal.prototype.Project=function(i){ this.Ask(i,'project','z_proj'); }
    Journal.prototype.ProjResp=function(data){ this.Got(data,'z_proj','z_code'); }
    Journal.prototype.Department=function(i){ this.Ask(i,'department','z_dept'); }
    Journal.prototype.DeptResp=function(data){ this.Got(data,'z_dept','z_code'); }
    Journal.prototype.Currency=function(F){
      for (var i=0;i<zml.N(this.id,'child');i++) {
        this.setDat(i,'z_debit',zml.val(this.id,'child',i,'z_debit')*F);
        this.setDat(i,'z_credit',zml.val(this.id,'child',i,'z_credit')*F);
      }
    }
    Journal.prototype.Total=function(){
      var D=0, C=0;
      for (var i=0;i<gridRows(this.id);i++) { D=D+zml.val(this.id,'child',i,'z_debit'); C=C+zml.val(this.id,'child',i,'z_credit'); }
      doc.set('_z0_z_debit',Mask(D,2)); doc.set('_z0_z_credit',Mask(C,2));
      return D-C;
    }
    Journal.prototype.Normalize=function(i){
      scr.CheckTbl(this.id,i,this.foot); scr.NormalizeTbl(this.id,this.foot);
    }
    Journal.prototype.Print=function(){
      var g=function(i,f){ return zml.get('temp','datDoc','z_acc',i,f); }, P=function(t){ return '<td><p>'+htmlEnc(t)+'</p></td>'; };
      var I=function(t){ return "<td><input disabled style='width:80px;text-align:right;background-color:white;' value='"+htmlEnc(t)+"'></td>"; };
      var R="<td style='text-align:right;'>", DS=0, CS=0;
      var str="<tr><td class='tdDoc'><table class='tblDocR' style='border:1px solid gray'><caption class='cptDoc'>Journal</caption>";
      str=str+'<tr><td><p>Account</p></td><td><p>Concept</p></td><td><p>SubA</p></td>'+R+'<p>Debit</p></td>'+R+'<p>Credit</p></td><td><p>Project</p></td><td><p>Department</p></td><td><p>Reference</p></td><td><p>Description</p></td></tr>';
      for (var i=0;i<zml.N('temp','datDoc','z_acc');i++) {
        var D=zml.val('temp','datDoc','z_acc',i,'z_debit') || 0, C=zml.val('temp','datDoc','z_acc',i,'z_credit') || 0;
        DS=DS+D; CS=CS+C;
        if (D==0 && C==0) continue;
        str=str+'<tr>'+P(g(i,'z_acc'))+P(g(i,'z_conc'))+P(g(i,'z_sub'))+I((D==0) ? '' : Mask(D,2))+I((C==0) ? '' : Mask(C,2));
        str=str+P(g(i,'z_proj'))+P(g(i,'z_dept'))+P(g(i,'z_refer'))+P(g(i,'z_dscr'))+'</tr>';
      }
      str=str+'<tr><td></td><td></td><td></td>'+I(Mask(DS,2))+I(Mask(CS,2))+'<td></td><td></td><td></td><td></td></tr>';
      return str+'</table></td></tr>';
    })JS";

}  // namespace

// The script texts go out in the order of the calls. The grids are function expressions held in
// var, so a constructor exists only once its assignment has run: an object may be created after
// that, not before. The methods look up scr, zml, doc, Server, Mask and the other helpers when
// they are called, so these may be defined later in the page, but before the first call. The ?sup?
// and ?cust? marks in Prod are not JavaScript and must be gone when the browser reads the text;
// the two forms of setQ each stand under their own mark.
void WzrdDocWGrids(WzrdDocWCtx& c) {
  // s is a reference into c, so the tests below see the switches as they stand in c.sw, and
  // nothing is assigned to them here. A switch that is off leaves its constructor out, so page
  // code that creates or calls such a grid must depend on the same switch. The texts are views of
  // string literals, which live as long as the program, so a view can be handed on without copying
  // the script. Each literal ends at )JS" and may hold quotes and backslashes as they are, but not
  // that sequence.
  const WzrdDocWSw& s = c.sw;
  // In the ?cust? lines setAmount derives the amount and setPrice works back to the price.
  // Discounts chain instead of adding up: quantity 4, price 25 and discounts 10, 10 and 0 give
  // 4*25*0.9*0.9 = 81, and an entered amount of 162 gives the price 162/4/0.81 = 50. Going from a
  // unit with F 1 to one with F 12 multiplies the price, or the ?sup? amount, by 12. Item disables
  // the page until ItemResp, since iItem and prv hold one lookup at a time. ItemResp makes a zero
  // quantity 1 before setAmount, or the amount would be 0.
  if (s.inventory) c.Js(kProd);
  // fromDat loads the z_auxdata of item iPrd. Without bStock it resets the grid, loads the comment
  // and starts at row 0; with bStock it adds to what is there, starting in the last row, so the
  // grid needs at least one row. With 3 rows and 2 entries it writes rows 2 and 3 and calls
  // Normalize with 3 and then 4, the index after the row just written. toDat goes the other way
  // and stops at gridRows, so that a blank trailing row does not become an entry. A new field must
  // be added to the lists of both.
  if (s.inventory) c.Js(kInvAux);
  // AuxStock needs both conditions because it shows the z_auxstock entries that Prod fills in its
  // ?cust? lines. KeyDown passes a key on only when KeyDownTbl returned 0 and the code lies in 35
  // to 40: End, Home and the four arrows. Dir then tries DirTbl, and a 0 from it leaves the move
  // to Dir: Down goes to cancelAuxStock, End to updateAuxStock. Between those two controls Left
  // and Right switch, and Home or Up return to the grid, both as key 36. PrvItems and Advance
  // follow the same pattern with their own ids.
  if (s.inventory && !s.supplier) c.Js(kAuxStock);
  // PrvDoc depends on prevDoc alone, as it touches no item data. display resets the prvDoc data
  // before setJson, so that it starts from the new answer, then resets the grid, calls Normalize
  // with the last index and only then fills the rows. Its helper g takes the child value and, if
  // that is '', the attribute of the same name: a blank z_amount with an attribute of 1250.5 gives
  // 1250.5. Number is applied to amount and rate, but only amount is in bMask, so a rate is not
  // cut to 2 decimals.
  if (s.prevDoc) c.Js(kPrvDoc);
  // PrvItems needs inventory besides prevDoc, since its rows are item lines with quantity, unit,
  // price and three discounts. set changes only the cell, while setDat changes the cell and the
  // stored value, so code that fills the grid must use setDat, or a later read of the data misses
  // the value. For M and price the cell gets Mask and the data gets Normal, so calculations should
  // read zml and not the screen. When the answer has no entries, display skips Normalize because
  // n-1 would be -1; Resize and the focus call still run.
  if (s.inventory && s.prevDoc) c.Js(kPrvItems);
  // Change caps an amount at its balance: 80 against a balance of 50 becomes 50. Currency scales
  // the amount before the balance and goes through setDat, not Change: with balance 100, amount 80
  // and F 2 the amount is 160 while the balance is still 100, and the cap would cut it if Change
  // ran in between. Code writes the balance only when it is not 0, so otherwise the cell stays as
  // rst left it. The helpers g and v in Code read i when called, and var gives the loop one shared
  // i, so use them only within their own pass.
  if (s.advance) c.Js(kAdvance);
  // Portfolio and Advance have separate switches and grids but one z_portfolio: set in either
  // writes the z_amount of entry i there. With both on a page the last write counts, and the other
  // grid takes it over only when its Code runs again. Code calls Normalize with the last index, or
  // with 0 when there are no entries, so that -1 is not passed. Currency scales z_amount and
  // z_balance by the same F, so balance 100 and amount 80 with F 0.5 become 50 and 40; z_balancec,
  // z_rate and z_tax are left as they are.
  if (s.portfolio) c.Js(kPortfolio);
  if (s.advance || s.portfolio) c.Js(kPrintPortfolio);
  // The four lookups share Ask and Got. Ask keeps the row in iAcc, one at a time, so the page
  // stays disabled until Got enables it. Got writes the code found, or '' when the answer has no
  // doc entry; Account saves the entered code in prv first, because AccResp names it in the
  // message after the cell is blanked. Total runs when a debit or credit changes: debits 100 and
  // 50 with a credit of 120 put 150 and 120 in the footer and return 30. A new table call must
  // pass foot, as the others do.
  if (s.accounts) c.Js(kJournal);
}
