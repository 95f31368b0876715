// The client object Doc of the web document page: its state, values and totals, the
// routing of keys, changes and clicks, and its dialogs, in the object's method order.
//
// Index: state and values; routing; Mask and Stored; computations; dialogs. The server
// exchange (requests and answers) stands between them in WzrdDocWSrvX.cpp.
#include <string_view>

#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdDocWSrvX.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebPrint.h"

namespace {

// ==== State and values =====================================================================
// Values live in zml under the element ids; money fields show 2 decimals and are stored
// rounded; month13 holds its ticked state.
constexpr std::u16string_view kState = uR"JS(// ----- Doc() ----------
    var Doc=function(){;
?inv?      this.prod=new Prod();
?inv?      this.invaux=new InvAux();
?inv&cust?      this.auxstock=new AuxStock();
?inv&prv?      this.prvitems=new PrvItems();
?prv?      this.prvdoc=new PrvDoc();
?adv?      this.advance=new Advance();
?port?      this.portfolio=new Portfolio();
?acc?      this.journal=new Journal();
    }
    Doc.prototype.ini=function(){
      this.search=new Search(); this.search.ini(); this.mssg=new Mssg(); this.print=new PrintObj();
      this.Change('branch'); this.Change('group'); this.Change('currency');
?acc?      this.Change('entrytype');
?inv?      this.prod.ini(); this.invaux.ini();
?inv&cust?      this.auxstock.ini();
?prv?      this.prvdoc.ini();
?prv&inv?      this.prvitems.ini();
?adv?      this.advance.ini();
?port?      this.portfolio.ini();
?acc?      this.journal.ini(); this.Mask();
?bank?      this.Change('bank');
      this.setDat('date','@TODAY@');
      this.Change('stored');
?code?      scr.focus('code');
?!code?      scr.focus('branch');
      var w=['sInf','sDoct','sDtlsL','sDtlsR','sSmrL','sSmrR'];
      for (var k=0;k<w.length;k++) scr.maxWidth(w[k],20);
      Resize();
      var g=['_z_source','_z_lang','_z_user','_z_session'];
      for (var q=0;q<g.length;q++) {
        try { if (parent[g[q]]) window[g[q]]=parent[g[q]]; } catch (x) {}
      }
    }
    Doc.prototype.rst=function(){
      this.setDat('code',''); this.setDat('total','');
?tin?      this.setDat('tin','');
?addr?      this.setDat('NameAddr','');
?disc?      this.setDat('discount1','');
?disc2?      this.setDat('discount2','');
?disc3?      this.setDat('discount3','');
      this.setDat('refer','');
?crd?      this.setDat('crdLimit',''); this.setDat('balance',''); this.setDat('available','');
?terms?      this.setDat('terms','');
?cmt?      this.setDat('comment','');
?acc?      this.setDat('month13','');
?frt?      this.setDat('freight','');
?int?      this.setDat('interest',''); this.setDat('interestp','');
?inv?      this.prod.rst(); this.invaux.rst();
?inv&cust?      this.auxstock.rst();
?prv?      this.prvdoc.rst();
?prv&inv?      this.prvitems.rst();
?port?      this.setDat('amount','');
?adv?      this.advance.rst();
?port?      this.portfolio.rst();
?acc?      this.journal.rst();
      this.search.rst();
      this.setDat('date','@TODAY@'); this.setDat('folio','');
    }
    Doc.prototype.set=function(id,i,col,val){
      if (this.bCheck(id)) scr.setChecked(id,i==true || i=='true');
      else if (col==undefined || col==='') scr.set(id,this.bMask(id) ? Mask(i,2) : i);
      else scr.set(id,i,col,val);
    }
    Doc.prototype.setPrv=function(id){ zml.set(id,'_z_prev',zml.get(id)); }
    Doc.prototype.getPrv=function(id){ return zml.get(id,'_z_prev'); }
    Doc.prototype.fPrv=function(id){
      var p=Number(this.getPrv(id)), a=zml.val(id);
      if (!p) p=1;
      if (!a) a=1;
      return p/a;
    }
    Doc.prototype.setDat=function(id,i,col,val){
      if (col==undefined) {
        this.set(id,i);
        zml.set(id,this.bMask(id) ? Normal(i,2) : i);
        return;
      }
?inv?      if (id=='items') this.prod.setDat(i,col,val);
      if (id=='z_portfolio') zml.set('z_portfolio',i,col,val);
?port?      if (id=='tPortfolio') this.portfolio.setDat(i,col,val);
?acc?      if (id=='tJournal') this.journal.setDat(i,col,val);
      if (id=='tSearch') this.search.setDat(i,col,val);
    }
    Doc.prototype.bMask=function(id){
      var m=['crdLimit','balance','available','total','discount','total2','tax','tax2','amount'];
?frt?      m.push('freight');
?adv?      m.push('advance');
?int?      m.push('interest');
?port?      m.push('toassign');
      return m.indexOf(id)>=0;
    }
    Doc.prototype.bCheck=function(id){ return id=='month13'; })JS";

// ==== Routing ==============================================================================
// Keys, changes and clicks of every element, handed to the object that owns it.
constexpr std::u16string_view kRouting = uR"JS(    Doc.prototype.KeyPress=function(event,id,i,col){ scr.KeyPress(event,id,i,col); }
    Doc.prototype.Paste=function(id,i,col){ scr.setPrv(id,i,col); }
    Doc.prototype.KeyDown=function(event,id,i,col){
      var key=event.which || event.keyCode, none=!event.ctrlKey && !event.altKey && !event.shiftKey;
      var same=scr.samePrv(id,i,col), grid=(col!=undefined);
      if (key==16 || key==17 || key==18) return;
      if ((key==37 || key==38 || key==39 || key==46) && event.ctrlKey && event.shiftKey && !event.altKey) {
        try { if (parent.doc && parent.doc.dirMeta) parent.doc.dirMeta(key); } catch (x) {}
        event.preventDefault();
        return;
      }
      if ((id=='yesMssg' || id=='noMssg' || id=='cancelMssg') && none) { this.mssg.KeyDown(key,id); return; }
      if ((id=='yesPrint' || id=='noPrint' || id=='cancelPrint') && none) { this.print.KeyDown(key,id); return; }
      if (key==27 && none) {
        scr.rstPrv();
        var kept=grid && scr.get(id,i,col)==zml.get(id,'child',i,col);
?inv?        if ((id=='tInvAux' && kept) || id=='cancelInvAux' || id=='updateInvAux') { this.InvAuxClose(); return; }
?inv&cust?        if ((id=='tAuxStock' && kept) || id=='cancelAuxStock' || id=='updateAuxStock') { this.AuxStockClose(); return; }
?prv?        if ((id=='tPrvDoc' && kept) || id=='cancelPrvDoc' || id=='updatePrvDoc') { this.PrvDocClose(); return; }
?inv&prv?        if ((id=='tPrvItems' && kept) || id=='cancelPrvItems' || id=='updatePrvItems') { this.PrvItemsClose(); return; }
?adv?        if ((id=='tAdvance' && grid && scr.val(id,i,col)==zml.val(id,'child',i,col)) || id=='cancelAdvance' || id=='updateAdvance') { this.AdvanceClose(); return; }
        if ((id=='tSearch' && kept) || id=='inpSearch' || id=='butSearch' || id=='butSearchO') { this.SearchClose(); return; }
        if (!same) {
          var framed=false;
          try { framed=(parent._z_id=='frame'); } catch (x) {}
          this.MssgDisplay('exit','Attention',framed ? 'Do you to want to exit' : 'Do you to want to apply to parent?',id,i,col,'Yes',framed ? '' : 'No',framed ? 'No' : 'Cancel','');
          event.preventDefault();
        }
        if (!grid) { this.setDat(id,zml.get(id)); return; }
        this.setDat(id,i,col,zml.get(id,'child',i,col));
      }
      if (grid) { this.KeyDownTbl(event,id,i,col); return; }
      scr.KeyDown(event,id);
      if (key==13 && id=='inpSearch' && zml.get('inpSearch')=='') { this.SearchSrv(); event.preventDefault(); }
      if (key>=35 && key<=40 && none && !same) {
        if (id=='inpSearch' || id=='butSearch' || id=='butSearchO' || id=='tSearch') this.search.Dir(key,id,i,col);
?inv?        if (id=='updateInvAux' || id=='cancelInvAux' || id=='cmmntItem' || id=='tInvAux') this.invaux.Dir(key,id,i,col);
?inv&cust?        if (id=='updateAuxStock' || id=='cancelAuxStock' || id=='tAuxStock') this.auxstock.Dir(key,id,i,col);
?prv?        if (id=='cancelPrvDoc' || id=='tPrvDoc') this.prvdoc.Dir(key,id,i,col);
?inv&prv?        if (id=='updatePrvItems' || id=='cancelPrvItems' || id=='tPrvItems') this.prvitems.Dir(key,id,i,col);
?adv?        if (id=='updateAdvance' || id=='cancelAdvance' || id=='tAdvance') this.advance.Dir(key,id,i,col);
        event.preventDefault();
      }
    }
    Doc.prototype.KeyDownTbl=function(event,id,i,col){
      var res=1, key=event.which || event.keyCode;
?prv?      if (id=='tPrvDoc') res=this.prvdoc.KeyDown(event,i,col);
?inv?      if (id=='items') res=this.prod.KeyDown(event,i,col);
?inv?      if (id=='tInvAux') res=this.invaux.KeyDown(event,i,col);
?inv&cust?      if (id=='tAuxStock') res=this.auxstock.KeyDown(event,i,col);
?inv&prv?      if (id=='tPrvItems') res=this.prvitems.KeyDown(event,i,col);
?inv?      if (id=='tInvAux' && key==46 && event.ctrlKey && !event.altKey && !event.shiftKey) { this.prod.setDat(this.prod.iPrd,'z_q',this.invaux.Total()); this.prod.setAmount(this.prod.iPrd); }
?adv?      if (id=='tAdvance') res=this.advance.KeyDown(event,i,col);
?acc?      if (id=='tJournal') res=this.journal.KeyDown(event,i,col);
?port?      if (id=='tPortfolio') res=this.portfolio.KeyDown(event,i,col);
      if (id=='tSearch') {
        if (key==13) { this.SearchClose(i); event.preventDefault(); }
        else res=this.search.KeyDown(event,i,col);
      }
      if (key>=35 && key<=40 && res==0) scr.Dir(key,id);
      this.Total();
    }
    Doc.prototype.Change=function(id,i,col){
      if (id=='code' || col=='z_item') scr.toUpperCase(id,i,col);
      if (col!=undefined) {
        var prv=zml.get(id,'child',i,col);
?inv?        if (id=='InvAux' && col=='cmmntItem') { zml.set('items','child',this.prod.iPrd,'z_comment',scr.get('cmmntItem')); return; }
        zml.set(id,'child',i,col,scr.get(id,i,col));
?inv?        if (id=='items') { this.prod.Normalize(i+1); this.prod.Change(i,col,prv); }
?inv?        if (id=='tInvAux') { this.invaux.Normalize(i+1); this.prod.setQ(this.prod.iPrd,this.invaux.Total()); }
?adv?        if (id=='tAdvance') this.advance.Change(i,col);
?port?        if (id=='tPortfolio') this.portfolio.Change(i,col);
?acc?        if (id=='tJournal') { this.journal.Normalize(i+1); this.journal.Change(i,col); }
        this.Total();
        return;
      }
      if (this.bCheck(id)) zml.set(id,scr.getChecked(id) ? 1 : 0);
      else if (this.bMask(id)) this.setDat(id,scr.get(id));
      else zml.set(id,scr.get(id));
      if (id=='branch') {
        this.nxtFolio();
?inv?        scr.setInner('store',zml.get('branch',zml.get('branch'))); this.Change('store');
        this.rst();
      } else if (id=='group') {
        scr.setInner('type',zml.get('group',zml.get('group'))); this.Change('type');
      } else if (id=='stored') this.Stored();
      else if (id=='folio') this.Folio();
      else if (id=='currency') this.Currency();
?acc?      else if (id=='entrytype') this.EntryType();
?code?      else if (id=='code') this.Code();
      else if (id=='dueDays') this.DueDays();
      else if (id=='type') { this.nxtFolio(); this.rst(); }
      else if (id=='inpSearch') this.SearchSrv();
?acc?      else if (id=='mask') this.Mask();
      this.Total();
    }
    Doc.prototype.Click=function(id,i,col){
      if (id=='yesMssg' || id=='noMssg' || id=='cancelMssg') { this.mssg.Click(id); return; }
      if (id=='yesPrint' || id=='noPrint' || id=='cancelPrint') { this.print.Click(id); return; }
?code?      if (id=='_zs_code') this.SearchDisplay(id,0,'','@PARTY@');
?code?      if (id=='_zf_code') showFrame('@PARTYF@',id,0,'','code');
?inv?      if (id=='items' && col=='_zs_z_item') this.SearchDisplay(id,i,col,'invItem');
?inv?      if (id=='items' && col=='_zf_z_item') showFrame('invCItem',id,i,col,'z_item');
?inv?      if (id=='items') this.prod.Click(i,col);
?inv?      if (id=='items' && col=='z_q2') this.InvAuxDisplay(i);
?inv?      if (id=='items' && col=='_z_del') this.Total();
?inv?      if (id=='tInvAux') this.invaux.Click(i,col);
?inv&cust?      if (id=='tInvAux' && col=='z_q2') this.AuxStockDisplay(i);
?inv&cust?      if (id=='tAuxStock') this.auxstock.Click(i,col);
?inv&cust?      if (id=='cancelAuxStock') this.AuxStockClose();
?inv&cust?      if (id=='updateAuxStock') this.AuxStockClose(1);
?inv?      if (id=='updateInvAux') this.InvAuxClose();
?prv?      if (id=='tPrvDoc') this.prvdoc.Click(i,col);
?prv?      if (id=='dialogPrvDoc') this.PrvDocDisplay();
?prv?      if (id=='cancelPrvDoc') this.PrvDocClose();
?inv&prv?      if (id=='tPrvItems') this.prvitems.Click(i,col);
?inv&prv?      if (id=='dialogPrvItems') this.PrvItemsDisplay();
?inv&prv?      if (id=='cancelPrvItems') this.PrvItemsClose();
?inv&prv?      if (id=='updatePrvItems') this.PrvItemsClose(1);
?adv?      if (id=='tAdvance') this.advance.Click(i,col);
?adv?      if (id=='dialogAdvance') this.AdvanceDisplay();
?adv?      if (id=='cancelAdvance' || id=='updateAdvance') this.AdvanceClose();
?port?      if (id=='tPortfolio') this.portfolio.Click(i,col);
?acc?      if (id=='tJournal') {
?acc?        var frm={z_acc3:['accCAccount','z_acc'],z_conc3:['accCConcept','z_conc'],z_proj3:['accCProject','z_proj'],z_dept3:['accCDepartment','z_dept']};
?acc?        var srch={z_acc2:'accAccount',z_conc2:'accConcept',z_proj2:'accProject',z_dept2:'accDepartment'};
?acc?        if (frm.hasOwnProperty(col)) showFrame(frm[col][0],id,i,col,frm[col][1]);
?acc?        if (srch.hasOwnProperty(col)) this.SearchDisplay(id,i,col,srch[col]);
?acc?        this.journal.Click(i,col);
?acc?        if (col=='_z_del') this.Total();
?acc?      }
      if (id=='butSearch') this.SearchSrv();
      if (id=='butSearchO') this.SearchClose();
      if (id=='tSearch') this.SearchClose(i);
      if (id=='printDoc') this.Print(id,0,'');
      if (id=='clearDoc') { this.rst(); this.Total(); }
      if (id=='deleteDoc' && confirm('Please confirm you want to delete document '+zml.get('folio'))) this.Delete();
      if (id=='cancelDoc' && confirm('Please confirm you want to cancel document '+zml.get('folio'))) this.Delete(1);
      if (id=='saveDoc') this.Save();
      if (id=='updateDoc') this.Save(1);
      if (id=='tPrvDoc' && col=='ok') this.GetPrvDoc(i);
      if (id=='_z_butc' || id=='_z_butcM') { try { parent.closeFrame('_z_null'); } catch (x) {} }
    })JS";

// ==== Mask and Stored ======================================================================
// Mask: the journal columns each account mask hides, by position in the journal's list.
constexpr std::u16string_view kMaskStored = uR"JS(?acc?    Doc.prototype.Mask=function(){
?acc?      var t=['normal','proj','dept','conproj','condept','conprjdpt'].indexOf(zml.get('mask'));
?acc?      var h=[[[3,4,5],[0,1,2]],[[8,9],[0,2,4]],[[10,11],[0,1,3]],[[12],[0,1,2]]];
?acc?      if (t<0) t=0;
?acc?      for (var a=0;a<h.length;a++) for (var b=0;b<h[a][0].length;b++) zml.set('tJournal','cols',h[a][0][b],'invsbl',(h[a][1].indexOf(t)>=0) ? 1 : 0);
?acc?      scr.NormalizeTbl('tJournal');
?acc?    }
    Doc.prototype.Stored=function(){
      var s=zml.get('stored'), n=(s=='new');
      scr.Visible('pFolio',!n); scr.Visible('folio',!n,2);
      this.nxtFolio(); this.rst();
      var b=[['clearDoc','new'],['deleteDoc','strd del'],['cancelDoc','strd con'],['updateDoc','strd upd'],['saveDoc','new'],['printDoc','strd view']];
      for (var k=0;k<b.length;k++) {
        var on=b[k][1].split(' ').indexOf(s)>=0;
        scr.Visible(b[k][0],on,1); scr.Visible(b[k][0]+'2',on);
      }
    })JS";

// ==== Computations =========================================================================
// Total: the tax rate is the branch's, or the type's when the type ignores the branch's
// parameters or the branch has none, and 16 % when neither has one.
constexpr std::u16string_view kCalc = uR"JS(    Doc.prototype.nxtFolio=function(){
      var t=zml.get('type'), b=zml.get('branch'), g=zml.get('group'), p=document.getElementById('pType');
      if (p) { p.textContent=t; p.value='@CODE@'; }
      this.setDat('nxtfolio',zml.get('group',g,t,b,(zml.get('stored')=='new') ? 'folio' : 'folioS'));
    }
    Doc.prototype.Currency=function(){
      this.setPrv('rate'); this.setDat('rate',zml.get('currency',zml.get('currency'),'rate'));
      var f=this.fPrv('rate');
?frt?      this.setDat('freight',zml.val('freight')*f);
?int?      this.setDat('interestp',zml.val('interestp')*f); this.setDat('interest',zml.val('interest')*f);
?adv?      this.setDat('advance',zml.val('advance')*f);
?crd?      this.setDat('crdLimit',zml.val('crdLimit')*f); this.setDat('balance',zml.val('balance')*f);
?crd?      this.setDat('available',zml.val('crdLimit')-zml.val('balance'));
?inv?      this.prod.Currency(f);
?adv?      this.advance.Currency(f);
?port?      this.portfolio.Currency(f);
?acc?      this.journal.Currency(f);
    }
?acc?    Doc.prototype.EntryType=function(){ this.setDat('num',zml.get('entrytype',zml.get('entrytype'),'num')); }
    Doc.prototype.DueDays=function(){
      this.setDat('dueDate',DatePlus(zml.get('date'),zml.val('dueDays')));
      this.setTerms();
    }
    Doc.prototype.setTerms=function(){
      var n=zml.get('dueDays');
      this.setDat('terms',(n=='' || n==0) ? 'Cash' : n+' days from invoice date');
    }
    Doc.prototype.Total=function(){
      var T=0, d=0, F=0, I=0, A=0, M=0, tax=0, tax2=0;
?port?      T=this.portfolio.Total(); M=zml.val('amount');
?!port&acc?      T=this.journal.Total();
?!port&!acc&inv?      T=this.prod.Total();
?!port&!acc&!inv?      T=Normal(zml.val('total'),2);
?disc?      d=T*zml.val('discount1')/100;
?disc2?      d=d+(T-d)*zml.val('discount2')/100;
?disc3?      d=d+(T-d)*zml.val('discount3')/100;
?disc?      d=Normal(d,2);
?frt?      F=Normal(zml.val('freight'),2);
?int?      I=Normal(T*zml.val('interestp')/100,2); this.setDat('interest',I);
      var T2=Normal(T-d+F+I,2);
?!port?      var g=zml.get('group'), ty=zml.get('type'), rb=zml.get('branch',zml.get('branch'),'z_tax');
?!port?      var rt=zml.get('group',g,ty,'z_tax'), big=zml.get('group',g,ty,'z_bignbranchparams');
?!port?      var r=(rb==='' || (big!=='' && big!='0' && big!='N')) ? rt : rb;
?!port?      if (r==='') r=(rb!=='') ? rb : 16;
?!port?      zml.set('z_taxR',r);
?!port?      tax=Normal((T2+tax2)*Number(r)/100,2);
?adv?      A=Normal(this.advance.Total(),2);
?!port?      M=Normal(T2+tax+tax2-A,2);
      this.setDat('total',T);
?disc?      this.setDat('discount',d);
?frt?      this.setDat('freight',F);
      this.setDat('total2',T2); this.setDat('tax2',tax2); this.setDat('tax',tax);
?adv?      this.setDat('advance',A);
?port?      if (M<T) M=T;
?port?      this.setDat('toassign',M-T);
      this.setDat('amount',M);
    }
    Doc.prototype.Disable=function(b){
      scr.attrClass('Stndr','disabled',b); scr.attrClass('StndrF','disabled',b);
?inv?      scr.attrClass('items','disabled',b);
?port?      scr.attrClass('tPortfolio','disabled',b);
?acc?      scr.attrClass('tJournal','disabled',b);
    }
    Doc.prototype.ReadOnly=function(b){
      scr.attrClass('Stndr','readOnly',b);
?inv?      scr.attrClass('items','readOnly',b);
?port?      scr.attrClass('tPortfolio','readOnly',b);
?acc?      scr.attrClass('tJournal','readOnly',b);
    })JS";

// ==== Dialogs ==============================================================================
constexpr std::u16string_view kDialogs1 = uR"JS(?inv?    Doc.prototype.InvAuxDisplay=function(i){
?inv?      this.prod.iPrd=i; scr.display('divInvAux','block'); this.Disable(true);
?inv?      this.invaux.fromDat(i,0); Resize(); scr.focus('tInvAux',0,'z_q');
?inv?    }
?inv?    Doc.prototype.InvAuxClose=function(){
?inv?      scr.display('divInvAux','none'); this.Disable(false);
?inv?      this.invaux.toDat(this.prod.iPrd); scr.focus('items',this.prod.iPrd,'z_q2');
?inv?    }
?inv&cust?    Doc.prototype.AuxStockDisplay=function(i){
?inv&cust?      this.invaux.iAux=i; scr.display('divAuxStock','block'); scr.attrClass('tInvAux','disabled',true);
?inv&cust?      this.auxstock.display(this.prod.iPrd); scr.focus('tAuxStock',0,'z_q');
?inv&cust?    }
?inv&cust?    Doc.prototype.AuxStockClose=function(bUpdate){
?inv&cust?      scr.display('divAuxStock','none'); scr.attrClass('tInvAux','disabled',false);
?inv&cust?      if (bUpdate) {
?inv&cust?        this.auxstock.toDat(this.prod.iPrd); this.invaux.fromDat(this.prod.iPrd,1);
?inv&cust?        this.prod.setDat(this.prod.iPrd,'z_q',this.invaux.Total()); this.prod.setAmount(this.prod.iPrd); this.Total();
?inv&cust?      }
?inv&cust?      scr.focus('tInvAux',this.invaux.iAux,'z_q2');
?inv&cust?    })JS";

// Kept apart from the other dialogs because WzrdDocWSrvPrvDoc writes its part just before it. The
// form is enabled before the focus moves, since a disabled element cannot take the focus. Nothing
// is copied back, unlike in InvAuxClose. It is reached by a click on cancelPrvDoc, and by Escape
// there, on updatePrvDoc or in a grid cell whose shown text still equals the stored value.
constexpr std::u16string_view kPrvDocClose = uR"JS(?prv?    Doc.prototype.PrvDocClose=function(){
?prv?      scr.display('divPrvDoc','none'); this.Disable(false); scr.focus('dialogPrvDoc');
?prv?    })JS";

// SearchClose without a row number just closes; with one it takes z_code of that result row and
// sends it to whatever opened the search, by idSrch and colSrch. Values go in through setDat,
// which does not run Change, so Code, Item and Account are called by hand to do the follow-up
// work. For concept, project and department the target is the button's column without its last
// character: z_conc2 gives z_conc. Row 0 is a real choice, which is why the test is against
// undefined. Close comes last, after the opener's place has been used.
constexpr std::u16string_view kDialogs2 = uR"JS(?adv?    Doc.prototype.AdvanceDisplay=function(){
?adv?      scr.display('divAdvance','block'); this.Disable(true); Resize(); scr.focus('tAdvance',0,'z_amount');
?adv?    }
?adv?    Doc.prototype.AdvanceClose=function(){
?adv?      scr.display('divAdvance','none'); this.Disable(false); scr.focus('dialogAdvance');
?adv?    }
    Doc.prototype.SearchDisplay=function(id,i,col,tbl){
      this.search.Display(id,i,col,tbl); this.setDat('inpSearch',''); this.Disable(true);
    }
    Doc.prototype.SearchClose=function(i){
      var s=this.search;
      if (i!=undefined) {
        var val=zml.get('tSearch','child',i,'z_code');
?code?        if (s.idSrch=='_zs_code') { this.setDat('code',val); this.Code(); }
?inv?        if (s.idSrch=='items' && s.colSrch=='_zs_z_item') { this.setDat('items',s.iSrch,'z_item',val); this.prod.Item(s.iSrch); }
?acc?        if (s.idSrch=='tJournal' && s.colSrch=='z_acc2') { this.setDat('tJournal',s.iSrch,'z_acc',val); this.journal.Account(s.iSrch); }
?acc?        if (s.idSrch=='tJournal' && (s.colSrch=='z_conc2' || s.colSrch=='z_proj2' || s.colSrch=='z_dept2')) this.setDat('tJournal',s.iSrch,s.colSrch.slice(0,-1),val);
      }
      this.Disable(false); s.Close();
    })JS";

}  // namespace

// Writes the Doc object piece by piece. kState must be first: it assigns the constructor to a var,
// and the methods that follow are added to Doc.prototype as the script loads, which fails while
// Doc is still undefined. Among themselves the methods could stand in another order, because they
// look each other up only when called. The calls that take c write text that depends on the
// document, while the shared blocks get the output and at most a single switch.
void WzrdDocWDoc(WzrdDocWCtx& c) {
  // ini creates search before the first Change, because Change('branch') runs rst, which calls
  // search.rst. For the same reason the rst and Total methods of the grid objects already run
  // before their own ini and must cope with that. setDat keeps screen and zml in step: a money
  // field given 12.5 shows 12.50 and stores 12.5, while set alone changes just the screen. fPrv
  // returns the previous value divided by the current one and counts an empty or zero value as 1,
  // so it never divides by zero.
  c.Js(kState);
  // Change saves the old cell value in prv before overwriting it, as prod.Change needs both, and
  // Normalize(i+1) runs before the row is computed. KeyDown tests from special to general: message
  // and print buttons, Escape, grid cells, then header fields. Escape closes a dialog only if the
  // cell's shown text equals the stored one; otherwise it puts the stored value back, so
  // unfinished typing is dropped first. In a grid, a result of 0 for keys 35 to 40 means the grid
  // did not use the key, and scr.Dir moves on. A new branch or type empties the form through rst.
  c.Js(kRouting);
  // Mask pairs column positions with the mask numbers that hide them. For 'proj', number 1, it
  // hides 3 to 5, 10, 11 and 12 and shows 8 and 9, the project columns; an unknown mask counts as
  // 'normal'. Stored does the same for buttons, with the states that show each one: 'new' gives
  // clearDoc and saveDoc, 'strd' gives delete, cancel, update and print, and 'view' gives printDoc
  // alone. Each button has a twin whose id ends in 2 and which must follow it. Changing the state
  // also empties the form, and the folio field is hidden for a new document.
  c.Js(kMaskStored);
  // Click separates the paired actions by an argument: saveDoc calls Save() and updateDoc Save(1),
  // deleteDoc calls Delete() and cancelDoc Delete(1), the last two after a confirm. A request sent
  // through Server without a page or function name goes to the document's own page and its Server
  // function. The mode given there comes back as the first argument of SrvResp, which is how an
  // answer is matched to its request.
  WzrdDocWSrvRequests(c);
  // This shared block does not get the document context, so the one switch it depends on,
  // portfolio, is handed over by itself.
  WzrdWebPrintScr(c.out, c.sw.portfolio);
  // Server calls doc.SrvResp only with a parsed value of type object that is not null. A failed
  // request, text that is not JSON or a bare number ends in Server itself, which enables the form
  // and shows the connection message. The code for answers therefore needs no test for a missing
  // answer, but must still check the fields it reads.
  WzrdDocWSrvAnswers(c);
  // Discounts apply one after another: T=1000 with 10 % and 5 % gives 100, then 45 on the
  // remaining 900, so d=145. With freight 50 and 2 % interest, 20, T2 is 925; 16 % tax is 148, and
  // after an advance of 100 the amount is 973. Rates are compared with '' strictly, so '0' is a
  // real rate and does not turn into 16. With a portfolio the user enters the amount: 500 against
  // 300 assigned leaves 200 in toassign, and a lower amount is raised to T. Currency must call
  // setPrv before it loads the new rate, or fPrv would return 1.
  c.Js(kCalc);
  // iPrd is the items row that InvAux belongs to and must be set before the dialog loads.
  // InvAuxClose writes the rows back however the dialog was closed, whereas AuxStockClose does so
  // only when called with 1. Its order then matters: toDat stores the chosen stock, fromDat
  // reloads the InvAux grid, and only then does its total become the row's quantity and lead to a
  // new amount and document total. AuxStockDisplay disables just tInvAux, because InvAuxDisplay
  // has already disabled the form below. iAux only remembers the row that gets the focus back.
  c.Js(kDialogs1);
  // Click counts on PrvDocDisplay for the dialogPrvDoc button and on GetPrvDoc for the ok cell of
  // a row. The ok test carries no ?prv? mark, so it is in every page, but it can match only where
  // the tPrvDoc grid exists.
  WzrdDocWSrvPrvDoc(c);
  c.Js(kPrvDocClose);
  // PrvItemsClose follows the same convention as AuxStockClose: updatePrvItems passes 1, while
  // cancelPrvItems and Escape pass nothing. Escape on updatePrvItems also closes without the
  // argument, so only a click on that button takes the update path.
  WzrdDocWSrvPrvItems(c);
  // The advance dialog has no step that copies values back. Each changed cell goes straight to zml
  // through Change and then through Total, which subtracts the advances from the amount, so
  // cancelAdvance and updateAdvance both do nothing but close.
  c.Js(kDialogs2);
  // SearchSrv is reached in three ways: a click on butSearch, a change of inpSearch, and Enter in
  // inpSearch while its stored value is empty. The last is needed because an untouched empty field
  // raises no change event. SearchDisplay empties the field first, so each search starts without
  // the text of the one before.
  WzrdDocWSrvSearch(c);
  // MssgDisplay takes a kind, a title and a text, then the element to return to as id, row and
  // column, and last the button labels. Server uses it for a lost connection with the last focused
  // element, and Escape in KeyDown uses it for 'exit', with Yes and No inside a frame and Yes, No
  // and Cancel elsewhere. No closing text follows, since each method is a complete assignment of
  // its own.
  WzrdWebMsgScr(c.out);
}
