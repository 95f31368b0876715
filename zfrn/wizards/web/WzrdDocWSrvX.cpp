// The server exchange of the client object Doc: requests built with the data tree's JSON
// builder and sent through Server, and the handlers of their answers.
#include "zfrn/wizards/web/WzrdDocWSrvX.h"

#include <string_view>

#include "zfrn/wizards/web/WzrdDocW.h"

namespace {

// ==== Requests =============================================================================
constexpr std::u16string_view kRequests = uR"JS(    Doc.prototype.Folio=function(){
      this.Disable(true); zml.iniJson(); zml.agrJson('branch'); zml.agrJson('type'); zml.agrJson('folio');
?port?      zml.agrJson('all','Y'); zml.agrJson('assign','0');
      Server('folio',zml.getJson());
    }
    Doc.prototype.GetPrvDoc=function(i){
      if (this.PrvDocClose) this.PrvDocClose();
      zml.iniJson(); zml.agrJson('branch'); zml.agrJson('type',zml.get('tPrvDoc','child',i,'type'));
      zml.agrJson('folio',zml.get('tPrvDoc','child',i,'folio')); zml.agrJson('bPrvDoc','1');
      Server('folio',zml.getJson());
    }
?code?    Doc.prototype.Code=function(){
?code?      this.Disable(true); zml.iniJson(); zml.agrJson('code'); zml.agrJson('branch'); zml.agrJson('date');
?code?      zml.agrJson('currency'); zml.agrJson('rate');
?code?      Server('code',zml.getJson());
?code?    }
    Doc.prototype.Save=function(bUpdate){
      this.Disable(true); zml.iniJson();
      zml.agrJson('branch'); zml.agrJson('type'); zml.agrJson('folio'); zml.agrJson('date');
?bank?      zml.agrJson('bank');
      zml.agrJson('currency'); zml.agrJson('rate'); zml.agrJson('code');
?addr?      zml.agrJson('NameAddr');
?tin?      zml.agrJson('tin');
      zml.agrJson('trader'); zml.agrJson('refer');
      zml.agrJson('z_prvbranch'); zml.agrJson('z_prvtype'); zml.agrJson('z_prvfolio'); zml.agrJson('prvDoc');
?disc?      zml.agrJson('discount1');
?disc2?      zml.agrJson('discount2');
?disc3?      zml.agrJson('discount3');
      zml.agrJson('discount'); zml.agrJson('dueDays'); zml.agrJson('dueDate'); zml.agrJson('terms'); zml.agrJson('total');
?port?      zml.agrJson('toassign'); zml.agrJson('assign','0');
?frt?      zml.agrJson('freight');
?int?      zml.agrJson('interest'); zml.agrJson('interestp');
      zml.agrJson('tax2'); zml.agrJson('tax'); zml.agrJson('z_taxR');
?acc?      zml.agrJson('entrytype'); zml.agrJson('num'); zml.agrJson('month13');
?adv|port?      var pc=['z_type','z_folio','z_amount','z_duedate','z_currency','z_rate','z_rateo','z_balance','z_balancec','z_balanceb','z_tax'];
?adv?      zml.agrJson('advance');
?adv?      for (var a=0;a<pc.length;a++) zml.agrJson2('z_portfolio',pc[a]);
?port?      for (var p=0;p<pc.length;p++) zml.agrJson3('tPortfolio','child',pc[p]);
?acc?      var jc=['z_acc','z_conc','z_sub','z_debit','z_credit','z_proj','z_dept','z_refer','z_dscr'];
?acc?      for (var j=0;j<jc.length;j++) zml.agrJson3('tJournal','child',jc[j]);
?credit&adv?      zml.set('credit',Normal(zml.val('amount')+zml.val('advance'),2)); zml.agrJson('credit');
?credit&!adv?      zml.set('credit',zml.val('amount')); zml.agrJson('credit');
?!credit&adv?      zml.set('debit',Normal(zml.val('amount')+zml.val('advance'),2)); zml.agrJson('debit');
?!credit&!adv?      zml.set('debit',zml.val('amount')); zml.agrJson('debit');
      zml.agrJson('amount'); zml.agrJson('comment');
?inv?      zml.agrJson('store');
?inv?      var ic=['z_item','z_q','z_unit','z_price','z_discount1','z_discount2','z_discount3','z_amount','z_dscr','z_prvbranch','z_prvtype','z_prvfolio','z_prvcns','z_serial','z_lot','z_customs','z_location','z_smc','z_comment'];
?inv?      for (var k=0;k<ic.length;k++) zml.agrJson3('items','child',ic[k]);
?inv?      var xc=['z_q','z_serial','z_lot','z_customs','z_location','z_size','z_model','z_color'];
?inv?      for (var x=0;x<xc.length;x++) zml.agrJson4('items','child','z_auxdata',xc[x]);
      Server(bUpdate ? 'update' : 'save',zml.getJson());
    }
    Doc.prototype.Delete=function(bCancel){
      this.Disable(true); zml.iniJson(); zml.agrJson('branch'); zml.agrJson('type'); zml.agrJson('folio');
      Server(bCancel ? 'cancel' : 'delete',zml.getJson());
    })JS";

// ==== Answers ==============================================================================
constexpr std::u16string_view kAnswers = uR"JS(    Doc.prototype.SrvResp=function(mode,data){
      if (mode=='folio') this.FolioResp(data);
      else if (mode=='print') this.PrintResp(data);
?prv?      else if (mode=='PrvDoc') this.prvdoc.display(data);
?inv&prv?      else if (mode=='PrvItems') this.prvitems.display(data);
      else if (mode=='save' || mode=='update') this.SaveResp(data,mode);
      else if (mode=='delete' || mode=='cancel') this.DeleteResp(data,mode);
      else if (mode=='search') this.search.SrvResp(data);
?code?      else if (mode=='code') this.CodeResp(data);
?inv?      else if (mode=='item') this.prod.ItemResp(data);
?acc?      else if (mode=='account') this.journal.AccResp(data);
?acc?      else if (mode=='concept') this.journal.ConcResp(data);
?acc?      else if (mode=='project') this.journal.ProjResp(data);
?acc?      else if (mode=='department') this.journal.DeptResp(data);
      else if (mode=='page') showFrameResp(data);
    }
    Doc.prototype.FolioResp=function(data){
      this.setDoc(data); this.setDat('available',zml.val('crdLimit')-zml.val('balance')); this.Disable(false);
?adv?      this.advance.Code();
      this.Total(); scr.focus('folio');
    }
?code?    Doc.prototype.CodeResp=function(data){
?code?      zml.defArray('temp','z_portfolio'); zml.setJson('temp',data);
?code?      if (zml.get('temp','z_code')=='') {
?code?        this.Disable(false);
?code?        this.MssgDisplay('notfound','Attention:','@PARTYN@ '+htmlEnc(zml.get('code'))+' not found','code',0,'','Ok','','','code');
?code?        return;
?code?      }
?code?      var r=zml.val('rate'), cr=String.fromCharCode(13);
?code?      if (!r) r=1;
?code?      this.setDat('code',zml.get('temp','z_code')); this.setDat('tin',zml.get('temp','z_tin')); this.setDat('trader',zml.get('temp','z_trader'));
?code?      this.setDat('NameAddr',[zml.get('temp','z_name'),zml.get('temp','z_addr1'),zml.get('temp','z_addr2'),zml.get('temp','z_addr3')].join(cr));
?code?      this.setDat('crdLimit',zml.val('temp','crdLimit')/r); this.setDat('balance',zml.val('temp','balance')/r);
?code?      this.setDat('available',zml.val('crdLimit')-zml.val('balance'));
?code&cmt&cust&!credit?      this.setDat('comment',[zml.get('temp','z_shipto1'),zml.get('temp','z_shipto2'),zml.get('temp','z_shipto3')].join(cr));
?code&disc?      this.setDat('discount1',zml.get('temp','z_discount1'));
?code&disc2?      this.setDat('discount2',zml.get('temp','z_discount2'));
?code&disc3?      this.setDat('discount3',zml.get('temp','z_discount3'));
?code?      this.setDat('dueDays',zml.get('temp','z_dayscred'));
?code&adv|code&port?      var txt=['z_type','z_folio','z_date','z_dscr','z_currency','z_tax'], num=['z_balance','z_amount','z_balancec','z_balanceb','z_rate','z_rateo'];
?code&adv|code&port?      zml.defArray('z_portfolio');
?code&adv|code&port?      for (var k=0;k<zml.N('temp','z_portfolio');k++) {
?code&adv|code&port?        for (var t=0;t<txt.length;t++) zml.set('z_portfolio',k,txt[t],zml.get('temp','z_portfolio',k,txt[t]));
?code&adv|code&port?        for (var n=0;n<num.length;n++) zml.set('z_portfolio',k,num[n],zml.val('temp','z_portfolio',k,num[n]));
?code&adv|code&port?      }
?code&adv?      this.advance.Code();
?code&port?      this.portfolio.Code();
?code&inv?      this.DueDays();
?code?      this.Total(); this.Disable(false); scr.focus('code');
?code?    }
    Doc.prototype.SaveResp=function(data,mode){
?code?      var F=(mode=='update') ? 'folio' : 'code';
?!code?      var F=(mode=='update') ? 'folio' : 'branch';
      this.DataResp(data);
      if (zml.val('temp','ok')) {
        this.rst(); this.print.ini(F,0,''); this.print.display(PrintDoc());
      } else {
        this.MssgDisplay('error','Attention::','The following error has occurred: '+htmlEnc(zml.get('temp','err')),F,0,'','Ok');
      }
      this.Total();
    }
    Doc.prototype.DeleteResp=function(data,mode){
      var f=zml.get('folio');
      this.DataResp(data); this.Disable(false);
      if (zml.val('temp','ok')) {
        this.rst();
        this.MssgDisplay('change','Attention::','Folio '+htmlEnc(zml.get('type'))+'-'+htmlEnc(f)+' was successfully '+((mode=='cancel') ? 'canceled' : 'deleted'),'folio',0,'','Ok');
      } else {
        this.MssgDisplay('error','Attention::','The following error has occurred: '+htmlEnc(zml.get('temp','err')),'folio',0,'','Ok');
      }
      this.Total();
    }
    Doc.prototype.DataResp=function(data){
      zml.rst('temp'); zml.setJson('temp',data);
      for (var i=0;i<zml.N('temp','doc');i++) {
        var g=zml.getA('temp','doc',i,'z_code');
        for (var j=0;j<zml.N('temp','doc',i);j++) {
          var t=zml.getA('temp','doc',i,j,'z_code');
          for (var k=0;k<zml.N('temp','doc',i,j);k++) {
            var b=zml.getA('temp','doc',i,j,k,'z_branch');
            zml.set('group',g,t,b,'folio',zml.getA('temp','doc',i,j,k,'z_folio'));
            zml.set('group',g,t,b,'folioS',zml.getA('temp','doc',i,j,k,'z_folioS'));
          }
        }
      }
      this.nxtFolio();
    }
    Doc.prototype.setDoc=function(data){
      this.rst();
?inv?      this.prod.rst();
?adv?      this.advance.rst();
?port?      this.portfolio.rst();
?acc?      this.journal.rst();
      this.search.rst();
      var c=data.c || [];
      for (var k=0;k<c.length;k++) {
        var h=c[k], hn=h.n, rows=h.c || [], ni=rows.length;
        if (h.v!=undefined) this.setDat(hn,h.v);
        for (var i=0;i<ni;i++) {
?inv?          if (i==0 && hn=='items') this.prod.Normalize(ni);
?port?          if (i==0 && hn=='tPortfolio') this.portfolio.Normalize(ni-1);
?acc?          if (i==0 && hn=='tJournal') this.journal.Normalize(ni);
          var cells=rows[i].c || [];
          for (var j=0;j<cells.length;j++) {
            var cell=cells[j], cn=cell.n, sub=cell.c || [];
            for (var s=0;s<sub.length;s++) {
              if (s==0) zml.defArray(hn,'child',i,cn);
              var sc=sub[s].c || [];
              for (var q=0;q<sc.length;q++) if (sc[q].v!=undefined) zml.set(hn,'child',i,cn,s,sc[q].n,sc[q].v);
            }
            if (cell.v!=undefined) this.setDat(hn,i,cn,cell.v);
          }
?inv?          if (hn=='items') this.prod.Normalize(i);
        }
      }
      this.Total();
    })JS";

// The ?prv? prefix on every line is not JavaScript, so this text becomes script only once c.Js has
// dealt with the marks; a line added here without the mark would be left behind as a fragment on
// pages that drop the others. The method shows divPrvDoc and disables the page before it sends
// branch, type and code under the mode 'PrvDoc'. SrvResp passes the answer of that mode to
// this.prvdoc.display, also under ?prv?, so the request and its handler appear together. The page
// is not enabled again in this method.
constexpr std::u16string_view kPrvDoc = uR"JS(?prv?    Doc.prototype.PrvDocDisplay=function(){
?prv?      scr.display('divPrvDoc','block'); this.Disable(true);
?prv?      zml.iniJson(); zml.agrJson('branch'); zml.agrJson('type'); zml.agrJson('code');
?prv?      Server('PrvDoc',zml.getJson());
?prv?    })JS";

constexpr std::u16string_view kPrvItems = uR"JS(?inv?    Doc.prototype.PrvItemsDisplay=function(){
?inv?      scr.display('divPrvItems','block'); this.Disable(true);
?inv?      zml.iniJson(); zml.agrJson('branch'); zml.agrJson('type'); zml.agrJson('code'); zml.agrJson('store');
?inv?      Server('PrvItems',zml.getJson());
?inv?    }
?inv?    Doc.prototype.PrvItemsClose=function(bUpdt){
?inv?      scr.display('divPrvItems','none'); this.Disable(false); scr.focus('dialogPrvItems');
?inv?      if (!bUpdt) return;
?inv?      var I=zml.N('items','child')-1, n=zml.N('tPrvItems','child'), dr=zml.val('rate') || 1;
?inv?      for (var k=0;k<n;k++) {
?inv?        var g=function(c){ return zml.get('tPrvItems','child',k,c); };
?inv?        var F=(g('currency')!=zml.get('currency')) ? zml.val('tPrvItems','child',k,'rate')/dr : 1;
?inv?        var q=zml.val('tPrvItems','child',k,'q');
?inv?        if (!(q>0)) continue;
?inv?        this.prod.Normalize(I+1);
?inv?        this.setDat('items',I,'z_q',q); this.setDat('items',I,'z_item',g('item')); this.setDat('items',I,'z_unit',g('unit'));
?inv?        this.setDat('items',I,'z_dscr',g('dscr')); this.setDat('items',I,'z_price',Normal(zml.val('tPrvItems','child',k,'price')*F,2));
?inv?        this.setDat('items',I,'z_discount1',g('d1')); this.setDat('items',I,'z_discount2',g('d2')); this.setDat('items',I,'z_discount3',g('d3'));
?inv?        this.setDat('items',I,'z_amount',Normal(zml.val('tPrvItems','child',k,'M')*F,2));
?inv?        this.setDat('items',I,'z_currency',g('currency')); this.setDat('items',I,'z_date',g('date'));
?inv?        this.setDat('items',I,'z_prvbranch',g('branch')); this.setDat('items',I,'z_prvtype',g('type'));
?inv?        this.setDat('items',I,'z_prvfolio',g('folio')); this.setDat('items',I,'z_prvcns',g('cns'));
?inv?        this.prod.setAmount(I); I++;
?inv?      }
?inv?      this.Total();
?inv?    })JS";

// The typed text is stored before the request, so that Enter sends what the field holds.
constexpr std::u16string_view kSearch = uR"JS(    Doc.prototype.SearchSrv=function(){
      zml.set('inpSearch',scr.get('inpSearch'));
      zml.iniJson(); zml.agrJson('field'); zml.agrJson('val',zml.get('inpSearch'));
      Server('search',zml.getJson(),this.search.tblSrch+'W.zpl','Server');
    })JS";

}  // namespace

// The requests share one order: iniJson starts the JSON, the agrJson calls add to it, and getJson
// goes to Server with a mode. A field added after getJson would miss the request. In Save the
// marks with credit and adv cover the four combinations, so exactly one line fills credit or
// debit: with an amount of 100 and an advance of 25.5 it is 125.5, without an advance it is 100.
// The column list pc is declared under ?adv|port? because the loops of both marks read it, and
// narrowing that mark would break one of them.
void WzrdDocWSrvRequests(WzrdDocWCtx& c) { c.Js(kRequests); }
// SrvResp picks the handler by mode, using the names the requests pass to Server. SaveResp and
// DeleteResp call DataResp before they test ok, because it is DataResp that loads the answer into
// temp, where ok and err are read. DeleteResp keeps the folio in f first, since DataResp and rst
// run before the message that names it. CodeResp divides the credit limit and balance by the rate,
// with 0 taken as 1: a limit of 1000 at rate 20 becomes 50. An empty z_code ends it early, with
// the page enabled and the document's fields unchanged.
void WzrdDocWSrvAnswers(WzrdDocWCtx& c) { c.Js(kAnswers); }
// The choice made from this list goes back through GetPrvDoc, which reads type and folio from row
// i of tPrvDoc and adds bPrvDoc as '1'. It sends the mode 'folio', not one of its own, so the
// answer takes the path of an ordinary folio: FolioResp, then setDoc, which resets the page's
// objects before filling them. A change in that path therefore affects both uses. GetPrvDoc tests
// that PrvDocClose exists before calling it, so it also runs on pages that do not define that
// method.
void WzrdDocWSrvPrvDoc(WzrdDocWCtx& c) { c.Js(kPrvDoc); }
// PrvItemsDisplay sends store besides the three fields of the PrvDoc request. PrvItemsClose hides
// the division and enables the page before it looks at bUpdt, so leaving without an update still
// gives the page back and leaves items alone. For each row taken, Normalize runs before the first
// setDat on that row, and setAmount runs after quantity, price and discounts are stored. The
// z_prvbranch, z_prvtype, z_prvfolio and z_prvcns cells keep the link to the source row, and Save
// sends them again with the items. Total runs once, after the loop.
void WzrdDocWSrvPrvItems(WzrdDocWCtx& c) { c.Js(kPrvItems); }
// This block has no ?...? marks, so it does not depend on the kind of document. The request
// differs from the others here in two ways: it does not disable the page, and it gives Server a
// target built from this.search.tblSrch, so a value of 'abc' asks abcW.zpl. tblSrch must therefore
// be set before a search starts. The typed text travels under the name 'val' while the tree keeps
// it as inpSearch, and the answer comes back through SrvResp, which hands the mode 'search' to
// this.search.SrvResp.
void WzrdDocWSrvSearch(WzrdDocWCtx& c) { c.Js(kSearch); }
