// The portal's client objects: Doc (tabs, the key, click and answer dispatchers), Home,
// Language, Reference and Config, and the global functions with the request function,
// the resize functions and the page globals.
//
// Sections: Doc · Home · Language, Reference, Config · functions and globals.
//
// The objects of the registration, data-source, menu and page tabs are made by name: Doc
// makes each one whose constructor the page carries and leaves the member null otherwise,
// and every dispatcher asks a member only when it is there. Password fields never reach
// the store: Change skips them. Texts from answers reach the page
// as element text (textContent) or through _z_esc, never as markup.
#include <string>
#include <string_view>

#include "zfrn/wizards/web/WzrdDocW.h"
#include "zfrn/wizards/web/WzrdIndexW.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

// ==== Doc ==================================================================================

constexpr std::u16string_view kDoc = uR"JS(// ----- Doc() ----------
    function Doc(){
      this.home=new Home();
      this.srch=_z_obj('SrchSr');
      this.sorc=_z_obj('Source');
      this.erp=_z_obj('Erp');
      this.page=_z_obj('Page');
      this.rgst=_z_obj('Register');
      this.lngg=new Language();
      this.refr=new Reference();
      this.conf=new Config();
      this.mssg=new Mssg();
      this.idtab='';
    }
    Doc.prototype.tabs=['home','source','erp','page','register','language','refer','config'];
    Doc.prototype.right=['register','language','refer','config'];
    Doc.prototype.own=function(o,id){
      return o!=null && o.is(id);
    };
    Doc.prototype.ini=function(){
      var o=[this.home,this.srch,this.sorc,this.rgst,this.lngg,this.refr,this.conf];
      for (var k=0;k<o.length;k++) if (o[k]) o[k].ini();
      this.openTab('home');
      Resize();
    };
    Doc.prototype.set=function(id,i,col,val){
      if (col==undefined || col==='') { if (this.bMask(id)) scr.set(id,Mask(i,2)); else scr.set(id,i); }
      else { if (this.bMask(col)) scr.set(id,i,col,Normal(val,2)); else scr.set(id,i,col,val); }
    };
    Doc.prototype.setDat=function(id,i,col,val){
      if (col!=undefined && col!=='') return;
      this.set(id,i);
      zml.set(id,(i==undefined) ? '' : i);
    };
    Doc.prototype.bMask=function(id){
      return 0;
    };
    Doc.prototype.KeyDown=function(evnt,id,i,col){
      var key=evnt.keyCode, c=evnt.ctrlKey, a=evnt.altKey, s=evnt.shiftKey, none=!c && !a && !s;
      var msg=(id=='yesMssg' || id=='noMssg' || id=='cancelMssg');
      if (key==16 || key==17 || key==18) return;
      if (key==27 && none && !msg) {
        if (this.own(this.erp,id)) return;
        if (this.own(this.rgst,id) && !scr.samePrv(id,i,col)) { this.rgst.KeyDown(evnt,id); Resize(); return; }
        if (this.own(this.srch,id)) { this.srch.Close(); scr.focus('z_srch'); return; }
        if (this.own(this.sorc,id)) return;
        scr.rstPrv();
        this.setDat(id,zml.get(id));
        return;
      }
      if (id=='z_pag') {
        if (c && s && !a && (key==37 || key==38 || key==39 || key==46)) { this.dirMeta(key); evnt.preventDefault(); }
        return;
      }
      if (msg) { if (none) this.mssg.KeyDown(key,id); return; }
      if (id=='z_srch') {
        if (key==13) { if (this.srch) this.srch.Open(); evnt.preventDefault(); }
        else if (key==40 && c && s) { this.openTab(this.idtab); evnt.preventDefault(); }
        return;
      }
      if (this.own(this.erp,id)) { this.erp.KeyDown(evnt,id); Resize(); return; }
      if (this.own(this.refr,id)) { this.refr.KeyDown(evnt,id); return; }
      if (this.own(this.rgst,id)) { this.rgst.KeyDown(evnt,id); return; }
      if (this.own(this.lngg,id)) { this.lngg.KeyDown(evnt,id); return; }
      if (this.own(this.srch,id)) { this.srch.KeyDown(evnt,id,i,col); return; }
      if (this.own(this.sorc,id)) { this.sorc.KeyDown(evnt,id,i,col); return; }
      if (col==undefined || col==='') scr.KeyDown(evnt,id);
    };
    Doc.prototype.Change=function(id,i,col){
      var e=document.getElementById(id);
      if (e && e.type=='password') return;
      var v=scr.get(id);
      zml.set(id,v);
      if (id=='rgsUser') _z_user=v;
    };
    Doc.prototype.Click=function(id,i,col){
      if (id=='yesMssg' || id=='noMssg' || id=='cancelMssg') { this.mssg.Click(id); return; }
      if (id=='_z_butcM') { this.MssgClose(); return; }
      if (this.own(this.srch,id)) { this.srch.Click(id,i,col); return; }
      if (this.own(this.sorc,id)) { this.sorc.Click(id,i,col); return; }
      var o=[this.erp,this.refr,this.rgst,this.lngg];
      for (var k=0;k<o.length;k++) if (this.own(o[k],id)) { o[k].Click(id); return; }
      if (id=='z_srchb') { if (this.srch) this.srch.Open(); return; }
      if (this.tabs.indexOf(id)>=0) { this.openTab(id); return; }
      if (id=='tabsource') { if (this.sorc) this.sorc.Close(); }
      else if (id=='taberp' || id=='erpExit') { if (this.erp) this.erp.CloseERP(); }
      else if (id=='tabpage') { if (this.page) this.page.ClosePage(); }
    };
    Doc.prototype.KeyPress=function(evnt,id,i,col){
      var key=evnt.keyCode;
      if (key==16 || key==17 || key==18) return;
      if (key==13 && id=='rgsPssw' && this.rgst) this.rgst.Login();
      scr.KeyPress(evnt,id,i,col);
    };
    Doc.prototype.Paste=function(id,i,col){
      scr.setPrv(id,i,col);
    };
    Doc.prototype.MouseOver=function(id){
    };
    Doc.prototype.MouseOut=function(id){
    };
    Doc.prototype.Focus=function(id,i,col){
      if (this.erp && scr.isClass(id,'Erp')) this.erp.Focus(id);
      else if (this.srch && scr.isClass(id,'srchsr')) this.srch.Focus(id);
    };
    Doc.prototype.FocusOut=function(id,i,col){
      if (this.srch && scr.isClass(id,'srchsr')) this.srch.FocusOut(id);
      else scr.rstPrv();
    };
    Doc.prototype.dirMeta=function(key){
      if (key==37) this.openTab('prv');
      else if (key==39) this.openTab('nxt');
      else if (key==38) scr.focus('z_srch');
      else if (key==46) {
        if (this.idtab=='erp') { if (this.erp) this.erp.CloseERP(); }
        else if (this.idtab=='page') { if (this.page) this.page.ClosePage(); }
        else if (this.idtab=='source') { if (this.sorc) this.sorc.Close(); }
      }
    };
    Doc.prototype.SrvResp=function(mode,data){
      var r=this.rgst;
      switch (mode) {
        case 'source': if (this.srch) this.srch.SrvResp(data); break;
        case 'srcTbl': if (this.sorc) this.sorc.SrvResp(data); break;
        case 'index': if (this.erp) this.erp.SrvResp(data); break;
        case 'page': if (this.page) this.page.SrvResp(data); break;
        case 'login': if (r) r.LoginResp(data); break;
        case 'logout': if (r) r.LogoutResp(data); break;
        case 'newacc': if (r) r.NewAccResp(data); break;
        case 'profch': if (r) r.ProfileResp(data); break;
        case 'changeprf': if (r) r.ChangePrfResp(data); break;
        case 'psswch': if (r) r.PsswChResp(data); break;
        case 'frgpss': if (r) r.FrgPssResp(data); break;
        case 'lang': this.lngg.SrvResp(data); break;
        case 'refer': this.refr.SrvResp(data); break;
      }
      Resize();
    };
    Doc.prototype.addTab=function(tab,dscr,tltp,bExit){
      var bar=document.getElementById((this.right.indexOf(tab)>=0) ? 'menuRight' : 'menuDiv');
      if (!bar) return;
      var o=document.createElement('scan'), l=document.createElement('scan');
      o.id=tab+'_t'; o.className='menu2'; o.title=(tltp==undefined) ? '' : tltp;
      if (dscr=='?' || dscr=='=') o.style.fontWeight='900';
      l.id=tab; l.className='menu'; l.textContent=(dscr==undefined) ? '' : dscr;
      l.setAttribute('onclick','Click(id)'); l.setAttribute('onmouseover','MouseOver(id)'); l.setAttribute('onmouseout','MouseOut(id)');
      o.appendChild(l);
      if (bExit) {
        var x=document.createElement('input');
        x.type='image'; x.id='tab'+tab; x.alt=''; x.src='/assets/images/Exit.png';
        x.setAttribute('style','margin:0px 2px 0px 2px; width:1em; height:1em;');
        x.setAttribute('onkeydown','KeyDown(event,id)'); x.setAttribute('onclick','Click(id)');
        o.appendChild(x);
      }
      bar.appendChild(o);
    };
    Doc.prototype.delTab=function(tab){
      var m=document.getElementById('menuDiv'), t=document.getElementById(tab+'_t');
      if (m && t && t.parentNode==m) m.removeChild(t);
    };
    Doc.prototype.openTab=function(q,bPg){
      if (q=='prv' || q=='nxt') {
        var c=document.getElementsByClassName('menu'), k;
        for (k=0;k<c.length;k++) if (c[k].id==this.idtab) break;
        var t=(q=='prv') ? k-1 : k+1;
        if (k<c.length && t>=0 && t<c.length) this.openTab(c[t].id);
        return;
      }
      for (var n=0;n<this.tabs.length;n++) {
        var tab=this.tabs[n], b=(tab==q);
        this.displayTab(tab,b);
        if (!b) continue;
        if (tab=='home') this.home.focus();
        else if (tab=='source') { if (this.sorc) this.sorc.focus(); }
        else if (tab=='erp') {
          var x=this.erp ? this.erp.index : undefined;
          if (x && x[0] && x[0].chld!=undefined) this.erp.focusLast();
        } else if (tab=='page') {
          if (!bPg) { try { var w=scr.WinFrame('iframeZ'); if (w && w._z_id) w.focusLast(); } catch (e) {} }
        }
        else if (tab=='register') { if (this.rgst) this.rgst.focus(); }
        else if (tab=='language') this.lngg.focus();
        else if (tab=='refer') this.refr.focus();
        else if (tab=='config') this.conf.focus();
      }
      this.idtab=q;
    };
    Doc.prototype.displayTab=function(tab,b){
      var l=document.getElementById(tab);
      if (!l) return;
      var d=document.getElementById(tab+'div');
      if (d) d.style.display=b ? 'block' : 'none';
      l.style.color=b ? 'white' : '#cccccc';
    };
    Doc.prototype.Disable=function(b){
      var c=document.querySelectorAll('.Stndr,.StndrF');
      for (var k=0;k<c.length;k++) c[k].disabled=b;
    };)JS";

// ==== Home =================================================================================

constexpr std::u16string_view kHome = uR"JS(// ----- Home() ----------
    function Home(){
    }
    Home.prototype.ini=function(){
      doc.addTab('home','@JTR:Home@','@JTR:Home Page@',0);
      _z_lang='ENGLISH';
      zml.rst('home','ENGLISH'); zml.defArray('home','ENGLISH'); zml.set('home','ok','ENGLISH',1);
      var t=['Welcome to "@ADDR@"',
        'El portal "@ADDR@" ofrece el control integral de su empresa o de sus datos personales: un ERP con contabilidad, inventarios, cuentas por cobrar y por pagar, recursos humanos, finanzas, operaciones, MRP y CRM, al que puede agregar controles a la medida de bases de datos SQL.',
        'Para comenzar, elija su idioma haciendo clic en "Language" en la barra de menú.',
        'Una vez elegido el idioma, regístrese, abriendo una cuenta si no tiene una, haciendo clic en "Register" en la barra de menú.',
        'Ya registrado, conéctese con cualquier fuente de datos (una empresa, institución o persona conectada con el portal "@ADDR@") desde la caja de búsqueda al centro de la parte superior de la página.',
        'Puede crear su propia fuente de datos y conectarla al portal "@ADDR@"; puede usar las bases de datos Oracle, DB2, SQL Server, MySQL, Postgre y SqlLite, un SQL preinstalado sirve a bases de datos pequeñas, y una fuente de datos se instala en Windows, Macintosh o Linux.'];
      for (var k=0;k<t.length;k++) zml.set('home','ENGLISH',k,t[k]);
      this.print();
    };
    Home.prototype.is=function(id){
      return id=='home';
    };
    Home.prototype.print=function(){
      var d=document.getElementById('homediv3'), n=zml.N('home',_z_lang);
      if (d) {
        d.textContent='';
        for (var k=0;k<n;k++) {
          var p=document.createElement('p');
          p.className='pRefer'; p.textContent=zml.get('home',_z_lang,k);
          d.appendChild(p);
        }
      }
      this.focus();
    };
    Home.prototype.KeyDown=function(evnt,id){
    };
    Home.prototype.Click=function(id){
    };
    Home.prototype.printResp=function(data){
    };
    Home.prototype.focus=function(){
    };)JS";

// ==== Language, Reference, Config ==========================================================

constexpr std::u16string_view kLanguageHead = uR"JS(// ----- Language() ----------
    function Language(){
      this.lang='';
    }
    Language.prototype.ini=function(){
      doc.addTab('language','@JTR:Language@','@JTR:Language Page@',0);)JS";

// Starts with the brace that closes Language.prototype.ini, which kLanguageHead leaves open, so
// neither literal is a complete script alone. A language control's id is 'lng' plus its code:
// substring(3) turns 'lngENGLISH' into 'ENGLISH'. Change sends the captions to translate, and
// SrvResp walks the id/val pairs that come back. In that answer 'z_lang' has to come before the
// 'z_home' entries, because it switches _z_lang and resets the home texts, while each 'z_home' is
// filed at the next index under the current _z_lang. Home.print runs after the loop, when all the
// paragraphs are stored.
constexpr std::u16string_view kLanguage = uR"JS(    };
    Language.prototype.is=function(id){
      return scr.isClass(id,'lang');
    };
    Language.prototype.KeyDown=function(evnt,id){
      var key=evnt.keyCode;
      if (key==16 || key==17 || key==18) return;
      if (key==13) { _z_lang=id.substring(3); this.Change(); }
      scr.KeyDown(evnt,id,'lang');
    };
    Language.prototype.Click=function(id){
      _z_lang=id.substring(3);
      this.Change();
    };
    Language.prototype.Change=function(){
      zml.iniJson();
      zml.agrJson('lang',_z_lang);
      zml.agrJson('home','Home');
      zml.agrJson('source','Source');
      zml.agrJson('sourcefootm','Search results');
      zml.agrJson('sourcetitlem','Data Source');
      if (!_z_user) zml.agrJson('register','Register');
      zml.agrJson('language','Language');
      zml.agrJson('languajeCap','Language');
      Server('lang',zml.getJson(),'_z_sys_','exe');
    };
    Language.prototype.SrvResp=function(data){
      zml.setJson('temp',data);
      var n=zml.N('temp');
      for (var k=0;k<n;k++) {
        var id=zml.getA('temp',k,'id'), v=zml.getA('temp',k,'val');
        if (id=='z_srch') { var s=document.getElementById('z_srch'); if (s) s.placeholder=v; }
        else if (id=='source') { if (doc.sorc) doc.sorc.title=v; }
        else if (id=='sourcefootm') { if (doc.sorc) doc.sorc.footm=v; }
        else if (id=='sourcetitlem') { if (doc.sorc) doc.sorc.titlem=v; }
        else if (id=='z_lang') { _z_lang=v; zml.rst('home',v); zml.defArray('home',v); zml.set('home','ok',v,1); }
        else if (id=='z_home') zml.set('home',_z_lang,zml.N('home',_z_lang),v);
        else { var e=(id==='') ? null : document.getElementById(id); if (e) e.textContent=v; }
      }
      doc.home.print();
      var l=document.getElementById('lng'+_z_lang), t=document.getElementById('language');
      if (t) t.textContent=l ? l.value : '';
      doc.openTab('home');
    };
    Language.prototype.focus=function(){
      Resize();
      scr.focus('lng'+_z_lang);
    };
// ----- Reference() ----------
    function Reference(){
      this.index=[]; this.master=Object.create(null); this.last='';
    }
    Reference.prototype.ini=function(){
      doc.addTab('refer','?','@JTR:Reference Page@',0);
      this.Server('reference.zpl','total');
    };
    Reference.prototype.Server=function(pag,str){
      Server('refer',pag,'_z_sys_',str);
    };
    Reference.prototype.is=function(id){
      return scr.isClass(id,'reference');
    };
    Reference.prototype.SrvResp=function(data){
      var r={id:'',prnt:null,txt:'',hk:0,open:0,ini:1};
      this.index.push(r);
      this.setReference(r,data,0);
      this.openReference(r);
      if (r.chld && r.chld.length) scr.focus('_z_r'+r.chld[0].id);
    };
    Reference.prototype.setReference=function(indx,data,depth){
      var c=(data && Array.isArray(data.c)) ? data.c : [];
      if (data && Array.isArray(data.c)) indx.chld=[];
      if (!(depth<64)) return;
      for (var k=0;k<c.length;k++) {
        var d=c[k];
        if (d==null || typeof d!='object') continue;
        var e={id:indx.id+'.'+d.n,prnt:indx,txt:(d.v==undefined) ? '' : String(d.v),hk:k+1,open:0,ini:0};
        indx.chld.push(e);
        this.master['_z_r'+e.id]=e;
        this.setReference(e,d,depth+1);
      }
    };
    Reference.prototype.openReference=function(indx){
      if (!indx.chld || !indx.chld.length) return;
      var h=document.getElementById(indx.ini ? 'referdiv3' : 'tbl'+indx.id);
      if (!h) return;
      var t=document.createElement('table');
      t.setAttribute('style','min-width:600px;');
      for (var k=0;k<indx.chld.length;k++) {
        var s=indx.chld[k], sub=(s.chld && s.chld.length>0), r=t.insertRow(-1), td=r.insertCell(-1);
        var b=document.createElement('input');
        b.type='button'; b.id='_z_r'+s.id; b.className='reference dir'; b.value=sub ? '+' : '';
        b.setAttribute('onclick','Click(id)'); b.setAttribute('onkeydown','KeyDown(event,id)');
        b.setAttribute('style','font-size:'+(indx.ini ? 16 : 11)+'px; width:8px; height:16px;');
        td.className='tdReference'; td.appendChild(b);
        td=r.insertCell(-1); td.className='tdReference';
        var p=document.createElement('p'); p.className='pRefer'; p.textContent=s.txt; td.appendChild(p);
        if (sub) {
          r=t.insertRow(-1); td=r.insertCell(-1); td.className='tdReference';
          td=r.insertCell(-1); td.className='tdReference';
          var dv=document.createElement('div'); dv.id='tbl'+s.id; td.appendChild(dv);
        }
        s.open=0;
      }
      if (!indx.ini) h.textContent='';
      h.appendChild(t);
      var bt=document.getElementById('_z_r'+indx.id);
      if (bt) bt.value='-';
      indx.open=1;
    };
    Reference.prototype.close=function(indx){
      if (!indx.open) return;
      var h=document.getElementById('tbl'+indx.id), b=document.getElementById('_z_r'+indx.id);
      if (h) h.textContent='';
      if (b) b.value='+';
      indx.open=0;
    };
    Reference.prototype.closeReference=function(indx){
      var p=indx.prnt;
      if (indx.open) this.close(indx);
      else if (p && !p.ini) scr.focus('_z_r'+p.id);
      else if (p && p.chld[0]!==indx) scr.focus('_z_r'+p.chld[0].id);
      else if (p) for (var k=0;k<p.chld.length;k++) this.close(p.chld[k]);
    };
    Reference.prototype.act=function(e){
      if (e.chld && e.chld.length) { if (!e.open) this.openReference(e); }
      else if (doc.page) doc.page.OpenPage(e);
    };
    Reference.prototype.KeyDown=function(evnt,id){
      var key=evnt.keyCode, none=!evnt.ctrlKey && !evnt.altKey && !evnt.shiftKey, e=this.master[id];
      if (key==16 || key==17 || key==18) return;
      if (!e) { scr.KeyDown(evnt,id); return; }
      if (key==13 && none) { if (doc.page) doc.page.OpenPage(e); evnt.preventDefault(); return; }
      if ((key==33 || key==36) && none) {
        var r=this.index[0];
        if (r && r.chld && r.chld.length) scr.focus('_z_r'+r.chld[0].id);
        evnt.preventDefault(); return;
      }
      if (key==37 && none) { this.closeReference(e); evnt.preventDefault(); return; }
      var h=document.getElementById('tbl'+e.id);
      if (key==39 && none && h) {
        if (h.childNodes.length==0) this.openReference(e);
        if (e.chld && e.chld.length) scr.KeyDown(evnt,id);
        Resize(); evnt.preventDefault(); return;
      }
      if (key==46) { evnt.preventDefault(); return; }
      this.last=id;
      if ((key>=97 && key<=122) || (key>=65 && key<=90) || (key>=48 && key<=57)) {
        var c1=String.fromCharCode((key>=97 && key<=122) ? key-32 : key);
        var c2=String.fromCharCode((key>=65 && key<=90) ? key+32 : key);
        var hit=function(x){ var v=String(x.hk); return v==c1 || v==c2; }, t=null, k;
        if (!e.open && hit(e)) t=e;
        if (!t && e.open && e.chld) for (k=0;k<e.chld.length && !t;k++) if (hit(e.chld[k])) t=e.chld[k];
        if (!t && e.prnt) for (k=0;k<e.prnt.chld.length && !t;k++) if (hit(e.prnt.chld[k])) t=e.prnt.chld[k];
        if (t) {
          evnt.preventDefault();
          this.last='_z_r'+t.id;
          scr.focus(this.last);
          this.act(t);
          return;
        }
      }
      scr.KeyDown(evnt,id);
    };
    Reference.prototype.Click=function(id){
      var e=this.master[id];
      if (!e) return;
      if (e.open) this.closeReference(e);
      else this.act(e);
      scr.focus(id);
      this.last=id;
    };
    Reference.prototype.focus=function(){
      Resize();
      var r=this.index[0];
      if (r && r.chld && r.chld.length) scr.focus('_z_r'+r.chld[0].id);
    };
// ----- Config() ----------
    function Config(){
    }
    Config.prototype.ini=function(){
      doc.addTab('config','=','@JTR:Config Page@',0);
    };
    Config.prototype.is=function(id){
      return id=='config2';
    };
    Config.prototype.KeyDown=function(evnt,id){
    };
    Config.prototype.Click=function(id){
    };
    Config.prototype.focus=function(){
      Resize();
      scr.focus('config2');
    };)JS";

// ==== functions and globals ================================================================

constexpr std::u16string_view kFunctions = uR"JS(// ----- functions ----------
    function KeyDown(evnt,id,i,col){
      doc.KeyDown(evnt,id,i,col);
    }
    function KeyPress(evnt,id,i,col){
      doc.KeyPress(window.event || evnt,id,i,col);
    }
    function MouseOver(id){
      doc.MouseOver(id);
    }
    function MouseOut(id){
      doc.MouseOut(id);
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
      doc.Focus(id,i,col);
    }
    function FocusOut(id,i,col){
      doc.FocusOut(id,i,col);
    }
    function closeFrame(){
      if (doc.page) doc.page.ClosePage();
    }
    function KeyUp(evnt,id){
      if (doc.rgst && doc.rgst.is(id)) doc.rgst.KeyUp(window.event || evnt);
    }
    function _z_obj(name){
      var f=window[name];
      return (typeof f=='function') ? new f() : null;
    }
    function _z_esc(t){
      return String(t==undefined ? '' : t).replace(/&/g,'&amp;').replace(/</g,'&lt;').replace(/>/g,'&gt;').replace(/"/g,'&quot;').replace(/'/g,'&#39;');
    }
    function Server(mode,str,pag,fun){
      var r=new XMLHttpRequest();
      r.onreadystatechange=function(){
        if (r.readyState!=4) return;
        var data;
        if (r.status==200) { try { data=JSON.parse(r.responseText); } catch (x) { data=undefined; } }
        if (data==null || typeof data!='object') {
          if (mode=='srcTbl' && doc.sorc) doc.sorc.SrvFail();
          doc.Disable(false);
          doc.MssgDisplay('error','Connection lost','Server not found/Connection lost',scr.idLast,scr.iLast,scr.colLast,'Ok');
          return;
        }
        doc.SrvResp(mode,data);
      };
      if (pag==undefined || pag==='') pag='velmar.zpl';
      if (fun==undefined || fun==='') fun='exe';
      r.open('POST','/'+pag+'/'+fun,true);
      r.setRequestHeader('Content-type','application/x-www-form-urlencoded');
      r.send('mode='+mode+'&data='+encodeURIComponent(str));
    }
    function resize(elm,max){
      var H=window.innerHeight-83, e=document.getElementById(elm), h=e ? e.clientHeight : 0;
      var m=(H>h) ? Math.floor(0.2*(H-h)) : 0;
      if (max!=undefined && m>max) m=max;
      if (e && h!=0) e.style.marginTop=m+'px';
    }
    function Resize(){
      var f=document.getElementById('iframeZ'), d=['homediv2','fuentediv2','referdiv2','configdiv2','registerdiv2'];
      if (f) { f.style.width=window.innerWidth+'px'; f.style.height=(window.innerHeight-83)+'px'; }
      for (var k=0;k<d.length;k++) resize(d[k]);
      resize('erpdiv2',50);
      resize('divMssgH');
      var s=document.getElementById('z_srch'), p=document.getElementById('z_srchp');
      if (s && p && p.clientWidth>19) s.style.width=(p.clientWidth-19)+'px';
    }
    var _z_id='frame',_z_source,_z_lang,_z_user,_z_session;
    var zml=new Zml();
    var scr=new Screen();
    var doc=new Doc();)JS";

// Returns a copy of the block in which each @ADDR@ is replaced by kPortalAddress. The search
// restarts at the beginning after every replacement, so the address must not contain the mark
// itself, or the loop would never end. Other marks, such as @JTR:Home@, pass through unchanged,
// and a block without the mark comes back as it was. The address lands inside single-quoted script
// strings of the Home block, so it has to be text that can stand there.
std::u16string WithAddress(std::u16string_view block) {
  // The block is a view of a constant literal and can't be edited in place; the replacements are
  // done on this owned copy.
  std::u16string s(block);
  const std::u16string_view mark = u"@ADDR@";
  // In the text Welcome to "@ADDR@" alone, find gives 12, and the six characters from 12 to 17
  // give way to the address, whatever its length. The Home block holds the mark four times, so the
  // body runs four times and the fifth find returns npos and ends the loop. The position is looked
  // up afresh each time because a replacement of another length shifts everything behind it.
  for (size_t at; (at = s.find(mark)) != std::u16string::npos;) s.replace(at, mark.size(), kPortalAddress);
  // Handed back by value, so the caller owns the text; a view of it is good only as long as that
  // string lives.
  return s;
}

}  // namespace

// Runs one script block through a document context while keeping the page text in a single string.
// The text is lent to the context by swap and taken back by swap, so what was written before is
// not copied, however long the page has grown. The other functions below send their literals
// through here, one after another on the same string, and so the order of their calls is the order
// of the blocks in the page.
void WzrdIndexWBlock(std::u16string& out, std::u16string_view block) {
  // A new context for each block: apart from the text in c.out, nothing the context gathers during
  // one block carries over to the next.
  WzrdDocWCtx c;
  // The context now holds the page written so far, and the caller's string holds whatever a fresh
  // context starts with. Between the two swaps nothing may read or write out, since it isn't the
  // page at that moment.
  c.out.swap(out);
  // The block comes in with its @JTR:...@ marks still in place, as in the Home, Language and
  // Reference captions; WithAddress deals only with its own mark. The view has to stay valid just
  // for this call, which is what lets a caller pass a temporary string.
  c.Js(block);
  // Gives the page back to the caller. Without this second swap the text would be destroyed
  // together with the context at the end of the function.
  out.swap(c.out);
}

// Writes Doc, through which the page's events and answers pass. Doc.ini runs the members in a
// fixed order, and since addTab appends, that order is also the order of the tabs. Home comes
// before Language because Home.ini sets _z_lang to 'ENGLISH' and Language.ini may then replace it
// with the configured start code. In KeyDown a plain Escape is tested first: unless an owner
// handles it, the field returns to its stored value. openTab('nxt') takes the next element of
// class menu in document order, and at either end, or when idtab isn't found there, nothing moves.
void WzrdIndexWDoc(std::u16string& out) { WzrdIndexWBlock(out, kDoc); }

// Writes Home with the portal's address filled in. The string from WithAddress is a temporary, but
// it lives until the whole call is finished, so the view made from it stays valid inside
// WzrdIndexWBlock. In the script, ini sets _z_lang before it calls print, because print reads the
// paragraphs stored under that language; the six start texts are filed under 'ENGLISH' at indexes
// 0 to 5. After a change of language, Language.SrvResp stores new paragraphs under the new code
// and calls print again, which empties homediv3 before filling it.
void WzrdIndexWHome(std::u16string& out) { WzrdIndexWBlock(out, WithAddress(kHome)); }

// Writes Language, Reference and Config as one run of script built from three pieces: the head,
// which ends inside Language.prototype.ini; a generated line for that body; and the rest, which
// begins by closing it. The pieces have to follow one another directly, and anything put between
// them would become part of ini. With an empty language list the middle line is left out: ini then
// only adds the tab, _z_lang keeps the 'ENGLISH' that Home.ini gave it, and this.lang stays the
// empty string set by the constructor.
void WzrdIndexWTabs(const WzrdIndexWCtx& c, std::u16string& out) {
  // Ends just after the doc.addTab call, with the body of ini still open. That is why the
  // generated assignments can follow as ordinary statements of the method, with this meaning the
  // Language object.
  WzrdIndexWBlock(out, kLanguageHead);
  // The start language, as the definition's first entry gives it.
  if (!c.langs.empty()) {
    // The line object lives only inside this if block. It must be gone before the next
    // WzrdIndexWBlock call, which swaps the contents of the same string away while it works.
    WzrdWebLn ln(out);
    // With code FRENCH and name French the line reads _z_lang='FRENCH'; this.lang='French'; and
    // its six spaces match the other statements of ini. The opening quote written here is closed
    // by the next piece, so the quotes have to be kept in step across the three statements.
    ln << u"      _z_lang='";
    // The code is data from the definition placed inside a script string, so it goes through Js,
    // while the fixed script text goes through the plain operator. The code has to be spelled like
    // the end of the language control's id: Language.focus looks for 'lng' plus _z_lang, so FRENCH
    // needs a control called lngFRENCH.
    ln.Js(c.langs[0].code.c_str()) << u"'; this.lang='";
    // The name is also data between script quotes and takes the same way through Js.
    ln.Js(c.langs[0].name.c_str()) << u"';";
  }
  // Closes ini and adds the rest, including the Reference tree. There an item's id is its parent's
  // id, a dot and its own n: under the root, whose id is empty, item 1 is .1 and its child 2 is
  // .1.2, with the button _z_r.1.2 as the key in master and the container tbl.1.2 for its
  // children. Filling stops at depth 64. The number keys compare one character with hk, so they
  // reach items 1 to 9 of a level. Left closes an open item, otherwise goes to the parent, then to
  // the first top item, and from there closes the whole top level.
  WzrdIndexWBlock(out, kLanguage);
}

// Writes the global handlers, Server, the resize functions and the page objects. new Doc() runs as
// soon as this script loads, so the constructors it uses must be declared by then, and _z_obj
// gives null for one that isn't. Doc.ini is a separate step because the members' ini methods use
// the global doc, which is unset while the constructor runs. Server passes on the mode of the
// request, not one from the answer. In resize a window of 883 leaves 800; a block 300 high gets
// floor(0.2*500)=100px, while erpdiv2 stops at 50.
void WzrdIndexWFunctions(std::u16string& out) { WzrdIndexWBlock(out, kFunctions); }
