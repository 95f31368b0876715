// The portal's client objects of the main road and of registration: SrchSr (the search box
// and its result list), Source (the chosen sources and their activity lights), Erp (a
// source's menu tree), Page (a menu entry's page in the frame) and Register (the web user's
// log-in, account and profile states).
//
// Sections: SrchSr and Source · Erp and Page · Register.
//
// Answer texts reach the page as element text or values set through the DOM, or through
// _z_esc inside HTML strings. Passwords are read from their fields when a request is built,
// go only into that request's body, and the request buffer is cleared once the body text
// is taken.
#include <string>
#include <string_view>

#include "zfrn/wizards/web/WzrdIndexW.h"

namespace {

// ==== SrchSr and Source ====================================================================

constexpr std::u16string_view kSources = uR"JS(// ----- SrchSr() ----------
    function SrchSr(){
      this.focusto='';
    }
    SrchSr.prototype.ini=function(){
    };
    SrchSr.prototype.Focus=function(id){
    };
    SrchSr.prototype.FocusOut=function(id){
    };
    SrchSr.prototype.is=function(id){
      return scr.isClass(id,'srchsr') || scr.isClass(id,'srchss');
    };
    SrchSr.prototype.Open=function(){
      zml.iniJson();
      zml.agrJson('source',scr.get('z_srch'));
      Server('source',zml.getJson(),'_z_sys_','exe');
    };
    SrchSr.prototype.SrvResp=function(data){
      this.focusto='';
      zml.setJson('srch',data);
      this.Close();
      var h="<div class='White' style='position:absolute; top:1px; right:101px; width:15px; height:11px; z-index:26; display:block;'>"+
        "<input type='image' id='searchstop' class='srchss' alt='' src='/assets/images/ExitW.png' style='width:15px; height:15px;' onclick='Click(id)'></div>"+
        "<div class='Table White' style='position:absolute; top:0px; left:100px; right:100px; min-height:40px; border:1px solid black; display:block;'><div class='RowGrp White'>";
      var n=zml.N('srch');
      for (var k=0;k<n;k++) {
        var code=zml.getA('srch',k,'code');
        h+="<div class='Row White'><div class='Cell White'><input type='text' readonly id='src_"+_z_esc(code)+"' class='Stndr srchsr' size='10' "+
          "style='margin:0px 0px 0px 5px; border:0px; min-width:350px;' value='"+_z_esc(zml.getA('srch',k,'dscr'))+"' "+
          "onkeydown='KeyDown(event,id)' onclick='Click(id)' onfocus='Focus(id)' onfocusout='FocusOut(id)'></div></div>";
        if (k==0) this.focusto=code;
      }
      h+="</div></div>";
      var d=document.getElementById('searchDiv');
      if (d) d.innerHTML=h;
      this.focus();
    };
    SrchSr.prototype.KeyDown=function(evnt,id,i,col){
      var key=evnt.keyCode;
      if (key==16 || key==17 || key==18) return;
      if (key==13 && !evnt.ctrlKey && !evnt.altKey && !evnt.shiftKey) this.Exe(id);
      else scr.KeyDown(evnt,id,'srchsr');
    };
    SrchSr.prototype.Click=function(id,i,col){
      if (id=='searchstop') this.Close();
      else this.Exe(id);
    };
    SrchSr.prototype.Exe=function(id){
      this.Close();
      var code=String(id).substring(4), n=zml.N('srch');
      for (var k=0;k<n;k++) {
        if (zml.getA('srch',k,'code')!==code) continue;
        if (doc.sorc) doc.sorc.Open(code,zml.getA('srch',k,'dscr'),zml.getA('srch',k,'active'));
        return;
      }
    };
    SrchSr.prototype.Close=function(){
      var d=document.getElementById('searchDiv');
      if (d) d.textContent='';
      this.focusto='';
      doc.openTab(doc.idtab);
    };
    SrchSr.prototype.focus=function(){
      if (this.focusto!=='') scr.focus('src_'+this.focusto);
    };
// ----- Source() ----------
    function Source(){
      this.title='@JTR:Source@'; this.footm='@JTR:Search results@'; this.titlem='';
      this.bTab=0;
      this.pending=0;
      this.timer=null;
      zml.defArray('srcTbl');
    }
    Source.prototype.ini=function(){
    };
    Source.prototype.is=function(id){
      return scr.isClass(id,'sorc') || scr.isClass(id,'dsorc');
    };
    Source.prototype.KeyDown=function(evnt,id,i,col){
      var key=evnt.keyCode;
      if (key==16 || key==17 || key==18) return;
      if (key==13 && !evnt.ctrlKey && !evnt.altKey && !evnt.shiftKey) this.ERP(id);
      else scr.KeyDown(evnt,id,'sorc');
    };
    Source.prototype.Click=function(id,i,col){
      if (String(id).substring(0,6)=='dsorc_') { this.del(id.substring(6)); this.focus(); }
      else this.ERP(id);
    };
    Source.prototype.ERP=function(id){
      _z_source=String(id).substring(7);
      if (doc.erp) doc.erp.open(_z_source);
    };
    Source.prototype.Open=function(code,dscr,active){
      this.del(code);
      this.agr('logo_empresa.png',code,dscr,active);
      if (!this.bTab) { doc.addTab('source',this.title,this.footm,1); this.bTab=1; }
      doc.displayTab('source',1);
      doc.openTab('source');
      resize('fuentediv2');
      scr.focus('source_'+code);
    };
    Source.prototype.light=function(active){
      return '/assets/images/'+((Number(active)==1) ? 'Go.png' : 'Stop.png');
    };
    Source.prototype.agr=function(logo,code,dscr,active){
      var g=document.getElementById('sourcegrp');
      if (g) {
        var r=document.createElement('div'), cell=function(){ var c=document.createElement('div'); c.className='Cell White'; r.appendChild(c); return c; };
        var img=function(id,src,px,dis){ var e=document.createElement('input'); e.type='image'; e.alt=''; if (id) e.id=id; e.src=src; e.disabled=dis; e.setAttribute('style','width:'+px+'px; height:'+px+'px;'); return e; };
        r.id='rsorc_'+code; r.className='Row White';
        cell().appendChild(img('','/assets/images/'+logo,15,true));
        var t=document.createElement('input');
        t.type='text'; t.readOnly=true; t.id='source_'+code; t.className='Stndr sorc'; t.value=dscr;
        t.setAttribute('style','border:0px; margin:1px; min-width:450px;');
        t.setAttribute('onkeydown','KeyDown(event,id)'); t.setAttribute('onclick','Click(id)');
        cell().appendChild(t);
        cell().appendChild(img('srcimg_'+code,this.light(active),11,true));
        var x=img('dsorc_'+code,'/assets/images/ExitW.png',15,false);
        x.className='dsorc'; x.setAttribute('onclick','Click(id)');
        cell().appendChild(x);
        g.appendChild(r);
      }
      var n=zml.N('srcTbl');
      zml.set('srcTbl',n,'code',code); zml.set('srcTbl',n,'dscr',dscr); zml.set('srcTbl',n,'active',active);
      this.bStop=0;
      this.SrvUpdate();
    };
    Source.prototype.del=function(code){
      var r=document.getElementById('rsorc_'+code);
      if (r && r.parentNode) r.parentNode.removeChild(r);
      var n=zml.N('srcTbl');
      for (var k=0;k<n;k++) if (zml.get('srcTbl',k,'code')===code) { zml.del('srcTbl',k); break; }
    };
    Source.prototype.SrvUpdate=function(){
      var n=zml.N('srcTbl');
      if (this.pending || this.timer || this.bStop || n==0) return;
      zml.iniJson();
      for (var k=0;k<n;k++) zml.agrJson(zml.get('srcTbl',k,'code'),zml.get('srcTbl',k,'active'));
      this.pending=1;
      Server('srcTbl',zml.getJson(),'_z_sys_','exe');
    };
    Source.prototype.SrvResp=function(data){
      var me=this;
      this.pending=0;
      zml.setJson('temp',data);
      var n=zml.N('temp'), m=zml.N('srcTbl');
      for (var k=0;k<n;k++) {
        var code=zml.getA('temp',k,'source'), act=zml.valA('temp',k,'active');
        for (var j=0;j<m;j++) {
          if (zml.get('srcTbl',j,'code')!==code || zml.val('srcTbl',j,'active')==act) continue;
          var e=document.getElementById('srcimg_'+code);
          if (e) e.src=this.light(act);
          zml.set('srcTbl',j,'active',String(act));
        }
      }
      if (!this.bStop && m>0) this.timer=setTimeout(function(){ me.timer=null; me.SrvUpdate(); },2000);
    };
    Source.prototype.SrvFail=function(){
      this.pending=0;
    };
    Source.prototype.Close=function(){
      doc.openTab('source');
      doc.openTab('prv');
      doc.delTab('source');
      var g=document.getElementById('sourcegrp');
      if (g) g.textContent='';
      doc.openTab(doc.idtab);
      this.bTab=0;
      this.bStop=1;
      if (this.timer) { clearTimeout(this.timer); this.timer=null; }
    };
    Source.prototype.focus=function(){
      Resize();
      scr.focusClass('sorc');
    };)JS";

// ==== Erp and Page =========================================================================

constexpr std::u16string_view kMenu = uR"JS(// ----- Erp() ----------
    function Erp(){
      this.index=[]; this.master=Object.create(null); this.last=''; this.idLast='';
    }
    Erp.prototype.is=function(id){
      return scr.isClass(id,'Erp') || scr.isClass(id,'bErp');
    };
    Erp.prototype.open=function(erp){
      if (document.getElementById('erpdiv')) this.CloseERP();
      var d=document.createElement('div'), b=document.getElementById('z_pag');
      d.id='erpdiv'; d.className='maindiv';
      d.innerHTML="<div class='Total White'><div id='erpdiv2' class='TotalH'><div id='erpdiv3' class='Table White Shadow' style='border:2px solid rgb(75,75,75); margin:0px auto;'>"+
        "<div class='Caption GrayS' style='min-width:500px;'><p style='margin:0px 20px 0px 70px; float:left; color:white; font-size:120%;'>Su Empresa S.A. de C.V.</p>"+
        "<input type='image' id='erpExit' alt='' src='/assets/images/Exit.png' style='float:right; width:18px; height:18px;' title='Exit' onkeydown='KeyDown(event,id)' onclick='Click(id)'></div>"+
        "<div class='RowGrp White'><div class='Row White'><div class='Cell White'><div id='erptbl' style='margin:10px 2px 5px 10px;'></div></div></div></div></div></div></div>";
      if (b) b.insertBefore(d,document.getElementById('referdiv'));
      doc.addTab('erp',erp,erp,1);
      doc.displayTab('erp',1);
      doc.openTab('erp');
      zml.iniJson();
      zml.agrJson('z_source',erp);
      zml.agrJson('z_lang',_z_lang);
      Server('index',zml.getJson(),'indexW.zpl','exe');
    };
    Erp.prototype.SrvResp=function(data){
      var r={id:'',prnt:null,tbl:'erptbl',txt:'',hk:'',img:'',pag:'',param:'',open:0,ini:1};
      this.index.push(r);
      this.setIndex(r,data,0);
      this.openIndex(r);
      if (r.chld.length) scr.focus(r.chld[0].id);
    };
    Erp.prototype.setIndex=function(indx,data,depth){
      var c=(data && Array.isArray(data.c)) ? data.c : [];
      indx.chld=[];
      if (!(depth<64)) return;
      for (var k=0;k<c.length;k++) {
        var d=c[k], at={txt:'',hk:'',img:'',pag:'',param:''}, a=(d && Array.isArray(d.a)) ? d.a : [];
        if (d==null || typeof d!='object') continue;
        for (var q=0;q<a.length;q++) if (a[q] && Object.prototype.hasOwnProperty.call(at,a[q].n)) at[a[q].n]=(a[q].v==undefined) ? '' : String(a[q].v);
        var id=indx.id+'_'+k;
        var e={id:id,prnt:indx,txt:at.txt,hkA:at.hk,hk:(at.hk!=='') ? at.hk : at.txt.charAt(0),img:at.img,pag:at.pag,param:at.param,tbl:'tbl'+id,open:0,ini:0};
        indx.chld.push(e);
        this.master[id]=e;
        if (Array.isArray(d.c) && d.c.length>0) this.setIndex(e,d,depth+1);
      }
    };
    Erp.prototype.src=function(img){
      return ((_z_source!=undefined && _z_source!=='') ? '/z_srv_'+_z_source : '')+'/assets/images/'+img;
    };
    Erp.prototype.openIndex=function(indx){
      if (!indx.chld) return;
      var root=(indx.id===''), w=root ? 25 : 15, fnt=root ? 16 : 11, t=document.createElement('table');
      for (var k=0;k<indx.chld.length;k++) {
        var s=indx.chld[k], sub=(s.chld!=undefined && s.chld.length>0), r=t.insertRow(-1), td=r.insertCell(-1);
        var b=document.createElement('input');
        b.type='button'; b.id='b'+s.id; b.className='bErp'; b.value=sub ? '+' : '';
        b.setAttribute('onclick','Click(id)'); b.setAttribute('style','font-size:'+fnt+'px; width:8px; height:16px;');
        td.className='tdErp'; td.appendChild(b);
        if (!sub) s.img='IndBranch.png';
        var im=document.createElement('img');
        im.id='i'+s.id; im.alt=''; im.src=this.src((s.img!=='') ? s.img : 'IndFolderC.png');
        im.setAttribute('style','width:'+w+'px; height:'+w+'px;');
        td=r.insertCell(-1); td.className='tdErp'; td.appendChild(im);
        var x=document.createElement('input');
        x.type='text'; x.readOnly=true; x.id=s.id; x.className='Erp dir'; x.value=s.txt+((s.hkA!=='') ? ' ['+s.hkA+']' : '');
        x.setAttribute('style','font-size:'+fnt+'px;');
        x.setAttribute('onkeydown','KeyDown(event,id)'); x.setAttribute('onclick','Click(id)'); x.setAttribute('onfocus','Focus(id)');
        td=r.insertCell(-1); td.className='tdErp'; td.appendChild(x);
        if (sub) {
          r=t.insertRow(-1); td=r.insertCell(-1); td.className='tdErp'; td.colSpan=2;
          td=r.insertCell(-1); td.className='tdErp';
          var dv=document.createElement('div'); dv.id=s.tbl; td.appendChild(dv);
        }
        s.open=0;
      }
      indx.open=1;
      var h=document.getElementById(indx.tbl);
      if (h) { h.textContent=''; h.appendChild(t); }
      var bt=document.getElementById('b'+indx.id), ic=document.getElementById('i'+indx.id);
      if (bt) bt.value='-';
      if (ic && indx.img==='') ic.src='/assets/images/IndFolderO.png';
    };
    Erp.prototype.close=function(indx){
      if (!indx.open) return;
      var h=document.getElementById(indx.tbl), bt=document.getElementById('b'+indx.id), ic=document.getElementById('i'+indx.id);
      if (h) h.textContent='';
      if (bt) bt.value='+';
      if (ic && indx.img==='') ic.src='/assets/images/IndFolderC.png';
      indx.open=0;
    };
    Erp.prototype.closeIndex=function(indx){
      var p=indx.prnt;
      if (indx.open) this.close(indx);
      else if (p && !p.ini) scr.focus(p.id);
      else if (p && p.chld[0]!==indx) scr.focus(p.chld[0].id);
      else if (p) for (var k=0;k<p.chld.length;k++) this.close(p.chld[k]);
    };
    Erp.prototype.act=function(e){
      if (e.chld && e.chld.length) { if (!e.open) this.openIndex(e); }
      else if (doc.page) doc.page.OpenPage(e);
    };
    Erp.prototype.KeyDown=function(evnt,id){
      var key=evnt.keyCode, none=!evnt.ctrlKey && !evnt.altKey && !evnt.shiftKey, e=this.master[id];
      if (key==16 || key==17 || key==18) return;
      if (!e) { scr.KeyDown(evnt,id,'Erp'); return; }
      if (key==13 && none) { if (doc.page) doc.page.OpenPage(e); evnt.preventDefault(); return; }
      if ((key==33 || key==36) && none) {
        var r=this.index[0];
        if (r && r.chld && r.chld.length) scr.focus(r.chld[0].id);
        evnt.preventDefault(); return;
      }
      if (key==37 && none) { this.closeIndex(e); evnt.preventDefault(); return; }
      var h=document.getElementById(e.tbl);
      if (key==39 && none && h && h.childNodes.length==0) { this.openIndex(e); evnt.preventDefault(); return; }
      if (key==46) { evnt.preventDefault(); return; }
      this.last=id;
      if ((key>=97 && key<=122) || (key>=65 && key<=90) || (key>=48 && key<=57)) {
        var c1=String.fromCharCode((key>=97 && key<=122) ? key-32 : key);
        var c2=String.fromCharCode((key>=65 && key<=90) ? key+32 : key);
        var hit=function(x){ return x.hk==c1 || x.hk==c2; }, t=null, k;
        if (!e.open && hit(e)) t=e;
        if (!t && e.open && e.chld) for (k=0;k<e.chld.length && !t;k++) if (hit(e.chld[k])) t=e.chld[k];
        if (!t && e.prnt) for (k=0;k<e.prnt.chld.length && !t;k++) if (hit(e.prnt.chld[k])) t=e.prnt.chld[k];
        if (t) {
          evnt.preventDefault();
          this.last=t.id;
          scr.focus(t.id);
          this.act(t);
          return;
        }
      }
      scr.KeyDown(evnt,id,'Erp');
    };
    Erp.prototype.Click=function(id){
      var eid=(String(id).charAt(0)=='b') ? id.substring(1) : id, e=this.master[eid];
      if (!e) return;
      if (e.open) this.closeIndex(e);
      else this.act(e);
      scr.focus(eid);
      this.last=eid;
    };
    Erp.prototype.CloseERP=function(){
      doc.openTab('erp');
      doc.openTab('prv');
      doc.delTab('erp');
      var d=document.getElementById('erpdiv');
      if (d && d.parentNode) d.parentNode.removeChild(d);
      doc.openTab(doc.idtab);
    };
    Erp.prototype.Focus=function(id){
      this.idLast=id;
    };
    Erp.prototype.focusLast=function(){
      scr.focus(this.idLast);
    };
// ----- Page() ----------
    function Page(){
    }
    Page.prototype.OpenPage=function(indx){
      if (!indx || !indx.pag) return;
      var name=String(indx.pag);
      if (name.substring(0,3)=='zd_') name=name.substring(3);
      if (!/^[A-Za-z0-9_.]+$/.test(name)) return;
      if (document.getElementById('pagediv')) this.ClosePage();
      var d=document.createElement('div'), f=document.createElement('iframe'), b=document.getElementById('z_pag');
      d.id='pagediv'; d.className='maindiv';
      f.id='iframeZ'; f.title=indx.txt; f.setAttribute('style','width:600; min-width:600px; height:600; border:none;');
      d.appendChild(f);
      if (b) b.insertBefore(d,document.getElementById('referdiv'));
      doc.addTab('page',indx.txt,indx.txt,1);
      zml.iniJson();
      zml.agrJson('pag',name);
      Server('page',zml.getJson(),name+'W.zpl','Page');
      doc.openTab('page',1);
      Resize();
    };
    Page.prototype.SrvResp=function(data){
      var f=document.getElementById('iframeZ');
      if (f) f.srcdoc=(data && data.v!=undefined) ? String(data.v) : '';
    };
    Page.prototype.ClosePage=function(){
      doc.openTab('page');
      doc.openTab('prv');
      doc.delTab('page');
      var d=document.getElementById('pagediv');
      if (d && d.parentNode) { d.parentNode.removeChild(d); doc.openTab(doc.idtab); }
    };)JS";

// ==== Register =============================================================================

constexpr std::u16string_view kRegister = uR"JS(// ----- Register() ----------
    function Register(){
      this.i=0;
    }
    Register.prototype.ini=function(){
      doc.addTab('register','@JTR:Register@','@JTR:Register Page@',0);
      this.visible(0);
    };
    Register.prototype.is=function(id){
      return scr.isClass(id,'rgstr');
    };
    Register.prototype.visible=function(i){
      var n=(doc.name==undefined) ? '' : doc.name;
      var cap=['Account Log In',n,'Update Profile','Open New Account',n,'Profile Updated','Forgot Passwod','Welcome '+n,'Worg password or username','Logout'];
      this.i=i;
      for (var s=0;s<10;s++) {
        var c=document.getElementsByClassName('rrgs'+s);
        for (var k=0;k<c.length;k++) c[k].style.display=(s==i) ? 'table-row' : 'none';
      }
      scr.focusClass('rgstr'+i);
      var t=document.getElementById('rgstrT');
      if (t) t.textContent=cap[i];
    };
    Register.prototype.focus=function(){
      scr.maxWidth('pRgstr',20);
      Resize();
      scr.focusClass('rgstr'+this.i);
    };
    Register.prototype.KeyDown=function(evnt,id){
      var key=evnt.keyCode, back={2:1,3:0,4:1,5:1,6:0}, s=-1;
      if (key==16 || key==17 || key==18) return;
      for (var k=0;k<10;k++) if (scr.isClass(id,'rgstr'+k)) s=k;
      if (key==27 && back[s]!=undefined) { this.visible(back[s]); return; }
      scr.KeyDown(evnt,id,'rgstr'+this.i);
    };
    Register.prototype.KeyUp=function(evnt){
    };
    Register.prototype.Click=function(id){
      var go={rgsOpen:3,rgsForgot:6,rgsProfCncl:1,rgsNewCncl:0,rgsOkUpd:1,rgsFrgtCncl:0,rgsLgOut:0,rgsWorg:0};
      var call={rgsLogin:'Login',rgsLogout:'Logout',rgsChPr:'Profile',rgsProfOk:'ChangePrf',rgsPsswOk:'PsswCh',rgsNew:'NewAcc',rgsFrgtOk:'FrgPss'};
      if (Object.prototype.hasOwnProperty.call(call,id)) this[call[id]]();
      else if (Object.prototype.hasOwnProperty.call(go,id)) this.visible(go[id]);
      else if (id=='rgsOkRegst') { this.visible(1); this.label(doc.name); doc.openTab('home'); }
      else if (id=='rgsLgIn') { this.visible(1); doc.openTab('home'); }
    };
    Register.prototype.label=function(t){
      var e=document.getElementById('register');
      if (e) e.textContent=(t==undefined) ? '' : t;
    };
    Register.prototype.pssw=function(id){
      var e=document.getElementById(id);
      return e ? String(e.value) : '';
    };
    Register.prototype.empty=function(ids){
      for (var k=0;k<ids.length;k++) {
        var e=document.getElementById(ids[k]);
        if (e && e.type=='password') e.value='';
        else doc.setDat(ids[k],'');
      }
    };
    Register.prototype.send=function(mode,fun){
      var s=zml.getJson();
      zml.iniJson();
      Server(mode,s,'_z_sys_',fun);
    };
    Register.prototype.Login=function(){
      doc.Disable(true);
      zml.iniJson();
      zml.agrJson('rgsUser');
      zml.agrJson('rgsPssw',this.pssw('rgsPssw'));
      doc.user=zml.get('rgsUser');
      doc.setDat('rgsChPrUser',doc.user);
      this.send('login','exe');
    };
    Register.prototype.Logout=function(){
      doc.Disable(true);
      zml.iniJson();
      this.send('logout','exe');
    };
    Register.prototype.Profile=function(){
      doc.Disable(true);
      zml.iniJson();
      zml.agrJson('rgsChPrPssw',this.pssw('rgsChPrPssw'));
      this.send('profch','exe');
    };
    Register.prototype.prof=['rgsProfName','rgsProfCountry','rgsProfState','rgsProfCity','rgsProfDistrict','rgsProfStreet','rgsProfNumber','rgsProfEmail'];
    Register.prototype.ChangePrf=function(){
      doc.Disable(true);
      zml.iniJson();
      for (var k=0;k<this.prof.length;k++) zml.agrJson(this.prof[k]);
      this.send('changeprf','ChangePrf');
    };
    Register.prototype.PsswCh=function(){
      var p=this.pssw('rgsProfPssw');
      if (p==='' || p!==this.pssw('rgsProfPssw2')) return;
      doc.Disable(true);
      zml.iniJson();
      zml.agrJson('rgsProfPssw',p);
      this.send('psswch','exe');
    };
    Register.prototype.FrgPss=function(){
      doc.Disable(true);
      zml.iniJson();
      zml.agrJson('rgsFrgtU');
      this.send('frgpss','exe');
    };
    Register.prototype.NewAcc=function(){
      var p=this.pssw('rgsNewPssw');
      if (p==='' || p!==this.pssw('rgsNewPssw2')) {
        doc.MssgDisplay('psswerror','Attention','Both Passwords are not the same','rgsNewPssw2',0,'','Ok','','','rgsNewPssw2');
        return;
      }
      doc.Disable(true);
      zml.iniJson();
      zml.agrJson('rgsNewUser'); zml.agrJson('rgsNewPssw',p); zml.agrJson('rgsNewName'); zml.agrJson('rgsNewCountry'); zml.agrJson('rgsNewEmail');
      var s=zml.getJson();
      zml.iniJson();
      doc.user=zml.get('rgsNewUser');
      _z_user=doc.user;
      doc.setDat('rgsUser',doc.user);
      doc.setDat('rgsChPrUser',doc.user);
      Server('newacc',s,'_z_sys_','exe');
    };
    Register.prototype.get=function(data,x){
      return zml.get('temp','data',x);
    };
    Register.prototype.LoginResp=function(data){
      zml.setJson('temp',data);
      var ok=zml.val('temp','data','ok')==1;
      _z_session=doc.session=this.get(data,'session');
      doc.name=this.get(data,'nick');
      if (ok) this.empty(['rgsPssw']);
      doc.Disable(false);
      this.visible(ok ? 7 : 8);
      this.label(ok ? doc.name : '');
    };
    Register.prototype.LogoutResp=function(data){
      this.label('Register');
      this.empty(['rgsUser','rgsNewUser']);
      _z_user=''; _z_session=''; doc.session='';
      doc.Disable(false);
      this.visible(9);
    };
    Register.prototype.ProfileResp=function(data){
      zml.setJson('temp',data);
      var ok=zml.val('temp','data','ok')==1, f=['name','country','state','city','district','street','number','email'];
      doc.setDat('rgsProfUser',doc.user);
      for (var k=0;k<f.length;k++) doc.setDat(this.prof[k],this.get(data,f[k]));
      if (ok) this.empty(['rgsChPrPssw']);
      doc.Disable(false);
      this.visible(ok ? 2 : 1);
    };
    Register.prototype.ChangePrfResp=function(data){
      zml.setJson('temp',data);
      var ok=zml.val('temp','data','ok')==1;
      if (ok) this.empty(['rgsProfPssw','rgsProfPssw2'].concat(this.prof));
      doc.Disable(false);
      this.visible(ok ? 5 : 2);
    };
    Register.prototype.PsswChResp=Register.prototype.ChangePrfResp;
    Register.prototype.refused=function(data,focus){
      doc.MssgDisplay('error','Attention','The following error has occurred: '+_z_esc(this.get(data,'err')),focus,0,'','Ok','','',focus);
    };
    Register.prototype.FrgPssResp=function(data){
      zml.setJson('temp',data);
      var ok=zml.val('temp','data','ok')==1;
      doc.Disable(false);
      if (ok) this.visible(5);
      else this.refused(data,'rgsFrgtU');
    };
    Register.prototype.NewAccResp=function(data){
      zml.setJson('temp',data);
      var ok=zml.val('temp','data','ok')==1;
      this.empty(['rgsNewPssw','rgsNewPssw2']);
      doc.Disable(false);
      if (!ok) { this.refused(data,'rgsNewPssw'); return; }
      _z_session=doc.session=this.get(data,'session');
      doc.name=this.get(data,'nick');
      this.empty(['rgsNewName','rgsNewCountry','rgsNewEmail']);
      this.visible(4);
      this.label(doc.name);
    };)JS";

}  // namespace

// Appends the script of the path from a search to a running page. Picking a result calls
// doc.sorc.Open, a click on that source's row sets _z_source and calls doc.erp.open, and a menu
// entry without children goes to doc.page.OpenPage. The objects reach each other through those doc
// fields, tested before use, so a missing one ends the path quietly. The links are looked up when
// an event runs, so neither block needs the other while the script loads. If the second block
// throws on a bad mark, out is not rolled back here.
void WzrdIndexWObjects(std::u16string& out) {
  // Row ids carry the source code behind a fixed prefix that the script cuts by length, so prefix
  // and substring must change together: src_ is 4, source_ is 7, dsorc_ is 6, and source_ab gives
  // ab. Source.Open deletes the code before adding it, so choosing a source twice keeps one row
  // and one srcTbl entry. SrvUpdate sends nothing while a request is pending, a timer is set,
  // bStop is on or the table is empty, which keeps one polling loop however many sources are
  // added; each answer sets the next 2000 ms timer, and Close stops it through bStop.
  WzrdIndexWBlock(out, kSources);
  // Menu ids spell the path from the root, whose id is empty: its first child is _0 and that
  // child's third is _0_2. The button adds b and the icon i, so Click turns b_0_2 back into _0_2
  // before looking in master; the root is not in master. setIndex stops descending at depth 64,
  // and openIndex builds a level's rows only when it opens. An entry without a hot key answers to
  // the first letter of its text. OpenPage drops a leading zd_ and accepts only letters, digits,
  // underscore and dot, so zd_Orders asks for OrdersW.zpl while a name with a slash opens nothing.
  WzrdIndexWBlock(out, kMenu);
}

// The form is a machine of ten states, 0 to 9: visible(i) shows the rows of class rrgs plus i and
// focuses class rgstr plus i, so a new state needs rows, a caption in cap and a larger loop bound.
// Captions are built from doc.name at that moment, so answers set the name before calling visible.
// A good log-in goes to 7, a refused one to 8; Escape in state 5 returns to 1. Requests disable
// the page and their answers enable it again, so the password comparisons return before Disable,
// or a mismatch would leave the page locked.
void WzrdIndexWRegister(std::u16string& out) { WzrdIndexWBlock(out, kRegister); }
