// The client script library of generated web pages, kept here as the JavaScript it is and
// written line by line as addXml lines.
//
// Index: the writer; Zml (tree, path descent, JSON load, request buffer); Screen (single
// elements, classes, visibility, focus; the div grids; keys, focus order, the marked
// field, cookies); Search; Mssg.
//
// The JavaScript holds no backslash, so the only escape its lines need is \" for the
// double quotes of the handler texts the grid builds. Two marks stand for what is not
// constant text: @SRV@ is the splice of the page script's _z_srv, and @89@ (any number
// between two @) the key code written through the integer append.
#include "zfrn/wizards/web/WzrdWebJsLib.h"

#include <string_view>

#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

// ==== Zml ==================================================================================
// A node: att (name -> {val}), arr (1: array node), obj (list or map of children), value,
// nm (the key last stepped through). Maps have no prototype, so that keys such as
// "constructor" are plain keys. _z_step is the one step of every path descent; _z_load
// reads a tree JSON object, at most 64 levels deep.
constexpr std::u16string_view kZml = uR"JS(// ----- Zml() ----------
    var Zml=function(bArr){
      this.att=Object.create(null); this.arr=0; this.obj=Object.create(null);
      if (bArr==1) { this.arr=1; this.obj=[]; }
    };
    Zml.prototype._z_step=function(k,bNm){
      var c;
      if (this.arr==1) {
        var i=Number(k);
        if (!(i>=0) || Math.floor(i)!=i) return new Zml();
        if (!(i<this.obj.length)) this.check(i);
        c=this.obj[i];
      } else {
        c=this.obj[k];
        if (c==undefined) { c=new Zml(); this.obj[k]=c; }
      }
      if (bNm) c.nm=k;
      return c;
    };
    Zml.prototype.defArray=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      if (p0!=null) return this._z_step(p0,0).defArray(p1,p2,p3,p4,p5,p6,p7,p8);
      this.arr=1; this.obj=[];
    };
    Zml.prototype.rst=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      if (p0!=null) return this._z_step(p0,0).rst(p1,p2,p3,p4,p5,p6,p7,p8);
      this.att=Object.create(null); this.obj=(this.arr==1) ? [] : Object.create(null);
    };
    Zml.prototype.N=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      if (p0!=null) {
        if (this.arr==1 && isNaN(Number(p0))) return 0;
        return this._z_step(p0,0).N(p1,p2,p3,p4,p5,p6,p7,p8);
      }
      return (this.arr==1) ? this.obj.length : 0;
    };
    Zml.prototype.NA=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      if (p0!=null) return this._z_step(p0,0).NA(p1,p2,p3,p4,p5,p6,p7,p8);
      return 0;
    };
    Zml.prototype.check=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      if (p1!=null) return this._z_step(p0,0).check(p1,p2,p3,p4,p5,p6,p7,p8);
      if (this.arr!=1) return;
      var n=Number(p0);
      while (this.obj.length<=n) this.obj.push(new Zml());
    };
    Zml.prototype.Get=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      if (p0!=null) return this._z_step(p0,0).Get(p1,p2,p3,p4,p5,p6,p7,p8);
      return this;
    };
    Zml.prototype.get=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      if (p0!=null) return this._z_step(p0,0).get(p1,p2,p3,p4,p5,p6,p7,p8);
      return (this.value==undefined) ? '' : this.value;
    };
    Zml.prototype.val=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      return Number(this.get(p0,p1,p2,p3,p4,p5,p6,p7,p8));
    };
    Zml.prototype.set=function(p0,p1,p2,p3,p4,p5,p6,p7,p8,p9){
      if (p1!=null) return this._z_step(p0,1).set(p1,p2,p3,p4,p5,p6,p7,p8,p9);
      this.value=p0;
    };
    Zml.prototype.getA=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      if (p1!=null) return this._z_step(p0,0).getA(p1,p2,p3,p4,p5,p6,p7,p8);
      var a=this.att[p0];
      return (a==undefined || a.val==undefined) ? '' : a.val;
    };
    Zml.prototype.valA=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      return Number(this.getA(p0,p1,p2,p3,p4,p5,p6,p7,p8));
    };
    Zml.prototype.setA=function(p0,p1,p2,p3,p4,p5,p6,p7,p8,p9){
      if (p2!=null) return this._z_step(p0,1).setA(p1,p2,p3,p4,p5,p6,p7,p8,p9);
      if (this.att[p0]==undefined) this.att[p0]={};
      this.att[p0].val=p1;
    };
    Zml.prototype.ins=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      if (p1!=null) return this._z_step(p0,1).ins(p1,p2,p3,p4,p5,p6,p7,p8);
      if (this.arr!=1) return;
      var i=Number(p0), n=this.obj.length;
      if (i==-1 || i==n) this.obj.push(new Zml());
      else if (i>=0 && i<n) this.obj.splice(i,0,new Zml());
    };
    Zml.prototype.del=function(p0,p1,p2,p3,p4,p5,p6,p7,p8){
      if (p1!=null) return this._z_step(p0,0).del(p1,p2,p3,p4,p5,p6,p7,p8);
      if (this.arr!=1) return;
      var i=Number(p0), n=this.obj.length;
      if (i<0) i=i+n;
      if (i>=0 && i<n) this.obj.splice(i,1);
    };
    Zml.prototype.setJson=function(p0,p1,p2,p3,p4,p5,p6,p7,p8,p9){
      if (p1!=null) return this._z_step(p0,1).setJson(p1,p2,p3,p4,p5,p6,p7,p8,p9);
      this._z_load(p0,0);
    };
    Zml.prototype._z_load=function(o,depth){
      if (o==null || typeof o!='object' || depth>=64) return;
      this.rst();
      var a=o.a || [], c=o.c || [];
      for (var k=0;k<a.length;k++) if (a[k]!=null) this.setA(a[k].n,a[k].v);
      if (o.arr==1) {
        this.defArray();
        for (var i=0;i<c.length;i++) this._z_step(i,1)._z_load(c[i],depth+1);
        return;
      }
      for (var j=0;j<c.length;j++) {
        var h=c[j];
        if (h==null) continue;
        var hn=h.n;
        if (h.v!=null) this.set(hn,h.v);
        if (h.arr!=1 && h.c!=null) {
          for (var r=0;r<h.c.length;r++) {
            var g=h.c[r];
            if (g==null) continue;
            if (g.v!=null) this.set(hn,g.n,g.v);
            if (g.c!=null) this._z_step(hn,1)._z_step(g.n,1)._z_load(g,depth+2);
          }
        } else {
          var hc=h.c || [];
          for (var q=0;q<hc.length;q++) {
            if (q==0) this.defArray(hn);
            this._z_step(hn,1)._z_step(q,1)._z_load(hc[q],depth+2);
          }
        }
      }
    };
    Zml.prototype.iniJson=function(){
      this._z_jsonB={};
    };
    Zml.prototype.agrJson=function(id,val){
      this._z_jsonB[id]=(val==null) ? this.get(id) : val;
    };
    Zml.prototype.agrJson2=function(id,col){
      var b=this._z_jsonB, n=this.N(id);
      for (var i=0;i<n;i++) {
        var v=this.get(id,i,col);
        if (v=='') continue;
        if (b[id]==undefined) b[id]=[];
        if (b[id][i]==undefined) b[id][i]={};
        b[id][i][col]=v;
      }
    };
    Zml.prototype.agrJson3=function(id,id2,col){
      var b=this._z_jsonB, n=this.N(id,id2);
      for (var i=0;i<n;i++) {
        var v=this.get(id,id2,i,col);
        if (v=='') continue;
        if (b[id]==undefined) b[id]=[];
        if (b[id][i]==undefined) b[id][i]={};
        b[id][i][col]=v;
      }
    };
    Zml.prototype.agrJson4=function(id,id2,id3,col){
      var b=this._z_jsonB, n=this.N(id,id2);
      for (var i=0;i<n;i++) {
        var m=this.N(id,id2,i,id3);
        for (var j=0;j<m;j++) {
          var v=this.get(id,id2,i,id3,j,col);
          if (v=='') continue;
          if (b[id]==undefined) b[id]=[];
          if (b[id][i]==undefined) b[id][i]={};
          if (b[id][i][id3]==undefined) b[id][i][id3]=[];
          if (b[id][i][id3][j]==undefined) b[id][i][id3][j]={};
          b[id][i][id3][j][col]=v;
        }
      }
    };
    Zml.prototype.getJson=function(){
      var b=this._z_jsonB;
      if (typeof _z_source!='undefined' && _z_source) b.z_source=_z_source;
      if (typeof _z_lang!='undefined' && _z_lang) b.z_lang=_z_lang;
      if (typeof _z_user!='undefined' && _z_user) b.z_user=_z_user;
      if (typeof _z_session!='undefined' && _z_session) b.z_session=_z_session;
      return JSON.stringify(b);
    };)JS";

// ==== Screen: single elements, classes, visibility, focus ==================================
constexpr std::u16string_view kScreen = uR"JS(// ----- Screen() ----------
    var Screen=function(){};
    Screen.prototype.get=function(id,i,col){
      var e=this.Get(id,i,col);
      if (!e || e.value==undefined) return '';
      var v=String(e.value).trim();
      e.value=v;
      return v;
    };
    Screen.prototype.val=function(id,i,col){
      return Number(this.get(id,i,col));
    };
    Screen.prototype.set=function(id,i,col,val){
      if (i==undefined && col==undefined) return;
      if (col!=undefined && val==undefined) return;
      var e=this.Get(id,i,col);
      if (e) e.value=(val==undefined) ? i : val;
    };
    Screen.prototype.toUpperCase=function(id,i,col){
      var e=this.Get(id,i,col);
      if (e) e.value=String(e.value).toUpperCase();
    };
    Screen.prototype.setInner=function(id,value){
      var e=document.getElementById(id);
      if (e) e.innerHTML=value;
    };
    Screen.prototype.getInner=function(id){
      var e=document.getElementById(id);
      return e ? e.innerHTML : '';
    };
    Screen.prototype.Get=function(id,i,col){
      if (id==undefined || id==='') return undefined;
      var e=document.getElementById(id);
      if (!e) return undefined;
      if (col==undefined || col==='') return e;
      var g=e.children[1];
      var r=g ? g.children[i] : undefined;
      if (!r) return undefined;
      for (var k=0;k<r.children.length;k++) {
        var c=r.children[k];
        if (c.getAttribute('title')==col) return c.firstElementChild || undefined;
      }
      return undefined;
    };
    Screen.prototype.del=function(id){
      var e=document.getElementById(id);
      if (e && e.parentNode) e.parentNode.removeChild(e);
    };
    Screen.prototype.getChecked=function(id,i,col){
      var e=this.Get(id,i,col);
      return e ? e.checked : false;
    };
    Screen.prototype.setChecked=function(id,i,col,val){
      var e=this.Get(id,i,col);
      if (e) e.checked=(val==undefined) ? i : val;
    };
    Screen.prototype.GetAttr=function(id,i,col,att){
      var e=(att==undefined) ? this.Get(id) : this.Get(id,i,col);
      if (!e) return undefined;
      return e.getAttributeNode((att==undefined) ? i : att) || undefined;
    };
    Screen.prototype.getAttr=function(id,i,col,att){
      var a=this.GetAttr(id,i,col,att);
      return a ? a.value : '';
    };
    Screen.prototype.setAttr=function(id,i,col,att,val){
      if (val==undefined) {
        var e=this.Get(id);
        if (e) e.setAttribute(i,col);
      } else {
        var g=this.Get(id,i,col);
        if (g) g.setAttribute(att,val);
      }
    };
    Screen.prototype.attrClass=function(sClass,att,val){
      var c=[].slice.call(document.getElementsByClassName(sClass));
      for (var k=0;k<c.length;k++) c[k][att]=val;
    };
    Screen.prototype.isClass=function(id,clss){
      var e=scr.Get(id);
      return e ? e.classList.contains(clss) : false;
    };
    Screen.prototype.maxWidth=function(sClass,padding){
      var c=[].slice.call(document.getElementsByClassName(sClass)), w=0, p=(padding==undefined) ? 0 : padding;
      for (var k=0;k<c.length;k++) if (c[k].clientWidth>w) w=c[k].clientWidth;
      for (var q=0;q<c.length;q++) c[q].style.width=((w>p) ? w-p : 10)+'px';
    };
    Screen.prototype.WinFrame=function(id_frame){
      var e=document.getElementById(id_frame);
      return e ? e.contentWindow : undefined;
    };
    Screen.prototype.Visible=function(id,b,iClass){
      var e=document.getElementById(id);
      if (!e) return;
      e.style.visibility=b ? 'visible' : 'hidden';
      if (iClass) e.className=b ? ((iClass==2) ? 'StndrF dir' : 'Stndr dir') : 'StndrD';
    };
    Screen.prototype.VisibleClass=function(clss,b){
      var c=[].slice.call(document.getElementsByClassName(clss));
      for (var k=0;k<c.length;k++) c[k].style.visibility=b ? 'visible' : 'hidden';
    };
    Screen.prototype.focus=function(id,i,col){
      var e=this.Get(id,i,col);
      if (e && e.focus) e.focus();
    };
    Screen.prototype.focusClass=function(clss){
      var c=document.getElementsByClassName(clss);
      if (c.length>0 && c[0].focus) c[0].focus();
    };
    Screen.prototype.display=function(id,str){
      var e=document.getElementById(id);
      if (e) e.style.display=str;
    };
    Screen.prototype.displayClass=function(clss,str){
      var c=[].slice.call(document.getElementsByClassName(clss));
      for (var k=0;k<c.length;k++) c[k].style.display=str;
    };)JS";

// ==== Screen: the div grids ================================================================
// Grid G: three row groups (header, rows, footer) built from zml G/cols; the rows mirror
// zml G/child, and every builder first checks that they agree in number.
constexpr std::u16string_view kGrid = uR"JS(    Screen.prototype.iniTbl=function(id,foot){
      zml.defArray(id,'child');
      var g=document.getElementById(id);
      while (g.lastChild) g.removeChild(g.lastChild);
      for (var k=0;k<3;k++) {
        var grp=document.createElement('div');
        grp.className='RowGrp';
        g.appendChild(grp);
      }
      var hr=document.createElement('div');
      hr.className='Row Gray';
      g.children[0].appendChild(hr);
      this.addNumTbl(id,hr,'');
      var nc=zml.N(id,'cols');
      for (var j=0;j<nc;j++) {
        var d=zml.get(id,'cols',j,'dscr');
        if (d=='?' || d=='!' || d=='v' || d=='x' || d=='&') d='';
        this.addHdrTbl(id,hr,j,d);
      }
      if (foot) {
        var fr=document.createElement('div');
        fr.className='Row Gray';
        g.children[2].appendChild(fr);
        this.addNumTbl(id,fr,'');
        for (var q=0;q<nc;q++) this.addFtrTbl(id,fr,q);
      }
      this.addRcrdTbl(id,0);
      this.NormalizeTbl(id);
    };
    Screen.prototype.addRcrdTbl=function(id,i){
      var g=document.getElementById(id), b=g ? g.children[1] : undefined, n=zml.N(id,'child');
      if (!b || !(i>=0) || i>n || b.children.length!=n) return;
      var tr=document.createElement('div');
      tr.className='Row';
      if (i<n) b.insertBefore(tr,b.children[i]);
      else b.appendChild(tr);
      zml.ins(id,'child',i);
      this.addNumTbl(id,tr,Number(i)+1);
      var nc=zml.N(id,'cols');
      for (var j=0;j<nc;j++) this.addCellTbl(id,tr,j);
    };
    Screen.prototype.delRcrdTbl=function(id,i){
      var g=document.getElementById(id), b=g ? g.children[1] : undefined, n=zml.N(id,'child');
      if (!b || !(i>=0) || i>=n || b.children.length!=n) return;
      b.removeChild(b.children[i]);
      zml.del(id,'child',i);
    };
    Screen.prototype.rstTbl=function(id,foot){
      zml.rst(id,'child');
      this.iniTbl(id,foot);
    };
    Screen.prototype.addNumTbl=function(id,tr,txt){
      var c=document.createElement('div'), s=document.createElement('span');
      c.className='Cell tdTbl2 _z_j_'+id+'0';
      c.style.height='1.1em';
      c.style.textAlign='right';
      s.style.padding='0px 2px 0px 2px';
      s.textContent=txt;
      c.appendChild(s);
      tr.appendChild(c);
    };
    Screen.prototype.addHdrTbl=function(id,tr,j,txt){
      var c=document.createElement('div'), s=document.createElement('span');
      c.className='Cell tdTbl2 _z_j_'+id+(j+1);
      c.style.height='1.1em';
      c.style.textAlign='center';
      s.style.padding='0px 2px 0px 2px';
      s.textContent=txt;
      c.appendChild(s);
      tr.appendChild(c);
    };
    Screen.prototype.addCellTbl=function(id,tr,j){
      var c=document.createElement('div'), e;
      var col=zml.get(id,'cols',j,'col'), type=zml.get(id,'cols',j,'type'), w=zml.get(id,'cols',j,'width');
      c.className='Cell tdTbl _z_j_'+id+(j+1);
      c.setAttribute('title',col);
      c.style.height='1.1em';
      if (type==9) {
        var d=zml.get(id,'cols',j,'dscr'), f='Import.png', t='Auxiliary Control';
        if (d=='?') { f='Pag_Search.png'; t='Search'; }
        else if (d=='!') { f='Import.png'; t='Table edition'; }
        else if (d=='v') { f='Down.png'; t='Insert record'; }
        else if (d=='x') { f='Delete2.png'; t='Delete record'; }
        e=document.createElement('input');
        e.type='image';
        e.src='@SRV@/assets/images/'+f;
        e.setAttribute('style','width:1.1em;height:1.1em;');
        e.title=t;
      } else if (type==8) {
        e=document.createElement('select');
        e.setAttribute('style','text-align:right;');
      } else {
        e=document.createElement('input');
        if (type==1) e.type='number';
        else if (type!=0) e.type='date';
        e.setAttribute('style',((type==1) ? 'text-align:right;' : '')+'width:'+w+'px;');
      }
      c.appendChild(e);
      tr.appendChild(c);
    };
    Screen.prototype.addFtrTbl=function(id,tr,j){
      var c=document.createElement('div');
      var col=zml.get(id,'cols',j,'col'), type=zml.get(id,'cols',j,'type'), w=zml.get(id,'cols',j,'width');
      c.className='Cell tdTbl2 _z_j_'+id+(j+1);
      c.setAttribute('title',col);
      c.style.height='1.1em';
      if (type==1) {
        var e=document.createElement('input');
        e.id='_z0_'+col;
        e.className='Gray';
        e.type='number';
        e.disabled=true;
        e.setAttribute('style','text-align:right;width:'+w+'px;');
        c.appendChild(e);
      }
      tr.appendChild(c);
    };
    Screen.prototype.CheckTbl=function(id,I){
      var g=document.getElementById(id), b=g ? g.children[1] : undefined, n=zml.N(id,'child');
      if (I==undefined) I=0;
      if (!b || I<n || b.children.length!=n) return;
      for (var r=n;r<=I;r++) this.addRcrdTbl(id,r);
    };
    Screen.prototype.NormalizeTbl=function(id){
      var g=document.getElementById(id), b=g ? g.children[1] : undefined, n=zml.N(id,'child');
      if (!b || b.children.length!=n) return;
      var nc=zml.N(id,'cols'), hide=(zml.get('stored')=='new');
      var hid=function(j){ return (j>0 && hide && zml.get(id,'cols',j-1,'invsbl')) ? true : false; };
      var hr=g.children[0].children[0], fr=g.children[2].children[0], rows=[].slice.call(b.children);
      if (hr) for (var h=0;h<hr.children.length;h++) hr.children[h].style.display=hid(h) ? 'none' : 'table-cell';
      for (var i=0;i<n;i++) {
        var cells=[].slice.call(rows[i].children);
        for (var j=0;j<cells.length;j++) {
          var cell=cells[j];
          if (hid(j)) { cell.style.display='none'; continue; }
          cell.style.display='table-cell';
          var e=cell.firstElementChild;
          if (j==0 || !e) {
            if (e && e.tagName=='SPAN') e.textContent=i+1;
            else cell.textContent=i+1;
            continue;
          }
          var col=zml.get(id,'cols',j-1,'col'), type=zml.get(id,'cols',j-1,'type');
          var w=zml.get(id,'cols',j-1,'width'), ds=zml.get(id,'cols',j-1,'dsbl');
          var a="'"+id+"',"+i+",'"+col+"'";
          e.setAttribute('onkeydown',"KeyDown(event,"+a+")");
          e.setAttribute('onkeypress',"KeyPress(event,"+a+")");
          e.setAttribute('onpaste',"Paste("+a+")");
          e.setAttribute('onclick',"Click("+a+")");
          e.setAttribute('onfocus',"Focus("+a+")");
          e.setAttribute('onfocusout',"FocusOut("+a+")");
          e.className=id+((ds==1) ? 'D' : '');
          e.disabled=(ds==1);
          e.readOnly=(ds==2);
          if (type==9) {
            e.style.width='.8em';
          } else if (type==8) {
            while (e.options.length>0) e.remove(0);
            var u=zml.N(id,'child',i,'z_unit'), sv=zml.get(id,'child',i,'z_unit');
            for (var k=0;k<u;k++) {
              var o=document.createElement('option'), ov=zml.get(id,'child',i,'z_unit',k,'val');
              o.value=ov;
              o.textContent=zml.get(id,'child',i,'z_unit',k,'txt');
              if (ov==sv) o.selected=true;
              e.appendChild(o);
            }
            e.setAttribute('style','width:'+w+'px');
            e.setAttribute('onchange',"Change("+a+")");
          } else {
            if (type==1) e.type='number';
            else if (type!=0) e.type='date';
            e.setAttribute('style',((type==1) ? 'text-align:right;' : '')+'width:'+w+'px');
            e.setAttribute('onchange',"Change("+a+")");
            cell.style.width=(Number(w)+1)+'px';
          }
        }
      }
      var foot=fr ? [].slice.call(fr.children) : [];
      for (var f=0;f<foot.length;f++) {
        var fc=foot[f], fe=fc.firstElementChild;
        fc.style.display=hid(f) ? 'none' : 'table-cell';
        if (fe) fe.disabled=true;
      }
      // Each column takes its widest cell's width (maxWidth over the column's class "_z_j_" +
      // id + column, whose cells are these), read first and written after.
      var lines=[hr].concat(rows).concat(fr ? [fr] : []), byCol=[];
      for (var r=0;r<lines.length;r++) {
        if (!lines[r]) continue;
        var cs=[].slice.call(lines[r].children);
        for (var q=0;q<cs.length && q<=nc;q++) (byCol[q]=byCol[q] || []).push(cs[q]);
      }
      for (var q=0;q<byCol.length;q++) {
        var w=0;
        for (var z=0;z<byCol[q].length;z++) if (byCol[q][z].clientWidth>w) w=byCol[q][z].clientWidth;
        for (var z=0;z<byCol[q].length;z++) byCol[q][z].style.width=((w>0) ? w : 10)+'px';
      }
    };)JS";

// ==== Screen: keys, focus order, the marked field, cookies =================================
constexpr std::u16string_view kKeys = uR"JS(    Screen.prototype.KeyPress=function(evt,id,i,col){
      var key=evt.charCode || evt.keyCode || 0, e=document.getElementById(id);
      var chk=e && (e.tagName=='input' || e.tagName=='INPUT') && e.type=='checkbox';
      var area=e && (e.tagName=='TEXTAREA' || e.tagName=='textarea');
      if (!evt.ctrlKey && !evt.altKey && key!=0 && !chk && (key!=13 || area)) this.setPrv(id,i,col);
    };
    Screen.prototype.KeyDown=function(evt,id,clss){
      var key=evt.keyCode, same=this.samePrv(id), e=document.getElementById(id);
      var chk=e && (e.tagName=='input' || e.tagName=='INPUT') && e.type=='checkbox';
      var area=e && (e.tagName=='TEXTAREA' || e.tagName=='textarea');
      var none=!evt.ctrlKey && !evt.altKey && !evt.shiftKey;
      if (key==8) { if (none && !chk) this.setPrv(id); }
      else if (key==9) { if (none) this.rstPrv(); }
      else if (key==13) { if (!evt.ctrlKey && !evt.altKey && !area) this.rstPrv(); }
      else if (key==27) { if (none && same) this.rstPrv(); }
      else if (key==46) { if (none && !chk) this.setPrv(id); }
      else if (key==113) {
        if (none && !chk) { if (same) this.rstPrv(); else this.setPrv(id); }
      } else if (key>=33 && key<=40) {
        if (none && !same) {
          var k=(key==33) ? 36 : ((key==34) ? 35 : key);
          if (this.Dir(k,id,clss)==1) evt.preventDefault();
        }
      }
    };
    Screen.prototype.KeyDownTbl=function(evt,id,i,col){
      var key=evt.keyCode, same=this.samePrv(id,i,col), res=1;
      var c=evt.ctrlKey, a=evt.altKey, s=evt.shiftKey, none=!c && !a && !s;
      if (key==8) { if (none) this.setPrv(id,i,col); }
      else if (key==9) { if (none) this.rstPrv(); }
      else if (key==13) {
        if (c && !a && !s) { this.addRcrdTbl(id,i); this.NormalizeTbl(id); this.focus(id,i,col); }
        else if (!c && !a) this.rstPrv();
      } else if (key==27) { if (none && same) this.rstPrv(); }
      else if (key>=35 && key<=40) {
        if (none && !same) { res=this.DirTbl(key,id,i,col); evt.preventDefault(); }
      } else if (key==46) {
        if (c && !a && !s) { this.delRcrdTbl(id,i); this.NormalizeTbl(id); this.focus(id,i,col); }
        else if (none) this.setPrv(id,i,col);
      } else if (key==113) {
        if (none) { if (same) this.rstPrv(); else this.setPrv(id,i,col); }
      }
      return res;
    };
    Screen.prototype.ClickTbl=function(id,i,col){
      if (col=='_z_ins') this.addRcrdTbl(id,i);
      else if (col=='_z_del') this.delRcrdTbl(id,i);
      else return;
      this.NormalizeTbl(id);
      this.focus(id,i,col);
    };
    Screen.prototype.DirTbl=function(key,id,i,col){
      var nc=zml.N(id,'cols'), n=zml.N(id,'child'), hide=(zml.get('stored')=='new');
      var name=function(k){ return zml.get(id,'cols',k,'col'); };
      var ok=function(k){ return zml.get(id,'cols',k,'dsbl')!=1 && !(hide && zml.get(id,'cols',k,'invsbl')); };
      var none=(col==undefined || col===''), c=-1, k=0, r=i;
      if (key==35) {
        for (k=0;k<nc;k++) if (ok(k)) c=k;
        if (c<0) return 1;
        if (!none && name(c)==col) { if (i>=n-1) return 0; r=n-1; }
        this.focus(id,r,name(c));
      } else if (key==36) {
        for (k=0;k<nc;k++) if (ok(k)) { c=k; break; }
        if (c<0) return 1;
        if (none || name(c)==col) { if (!none && i==0) return 0; r=0; }
        this.focus(id,r,name(c));
      } else if (key==37) {
        var lc='';
        for (k=0;k<nc;k++) { if (name(k)==col) break; if (ok(k)) lc=name(k); }
        this.focus(id,i,lc);
      } else if (key==38) {
        if (!(i>0)) return 0;
        this.focus(id,Number(i)-1,col);
      } else if (key==39) {
        var rc='', past=false, at=-1;
        for (k=0;k<nc;k++) {
          if (past && ok(k)) { rc=name(k); break; }
          if (name(k)==col) { past=true; at=k; }
        }
        if (rc==='' && at>=0 && ok(at)) rc=col;
        this.focus(id,i,rc);
      } else if (key==40) {
        if (Number(i)>=n-1) return 0;
        this.focus(id,Number(i)+1,col);
      }
      return 1;
    };
    Screen.prototype.Dir=function(key,id,clss){
      var c=document.getElementsByClassName((clss==undefined || clss==='') ? 'dir' : clss), I=-1;
      for (var k=0;k<c.length;k++) {
        var id2=c[k].id;
        if (key==35) I=k;
        else if (key==36) { I=k; break; }
        else if (key==37 || key==38) { if (id2==id) break; I=k; }
        else if (key==39 || key==40) { if (I==-2) { I=k; break; } if (id2==id) I=-2; }
      }
      if (I<0) return 0;
      var e=c[I];
      if (e.tagName=='div' || e.tagName=='DIV') this.DirTbl(36,e.id);
      else e.focus();
      return 1;
    };
    Screen.prototype.focusLast=function(){
      this.focus(this.idLast,this.iLast,this.colLast);
    };
    Screen.prototype.Focus=function(id,i,col){
      if (!this.samePrv(id,i,col)) this.rstPrv();
      this.idLast=id; this.iLast=i; this.colLast=col;
    };
    Screen.prototype.FocusOut=function(id,i,col){
      this.rstPrv();
    };
    Screen.prototype.samePrv=function(id,i,col){
      return id==this.idPrv && i==this.iPrv && col==this.colPrv;
    };
    Screen.prototype.setPrv=function(id,i,col){
      this.idPrv=id; this.iPrv=i; this.colPrv=col;
      var e=this.Get(id,i,col);
      if (e && e.style) { e.style.backgroundColor='#FFFFCC'; e.style.color='black'; }
    };
    Screen.prototype.rstPrv=function(){
      var e=this.Get(this.idPrv,this.iPrv,this.colPrv);
      if (e && e.style) { e.style.backgroundColor=''; e.style.color=''; }
      this.idPrv=''; this.iPrv=0; this.colPrv='';
    };
    Screen.prototype.setCookie=function(name,val,exdays){
        var d=new Date();
        d.setTime(d.getTime()+exdays*24*60*60*1000);
        document.cookie=name+'='+val+'; '+(exdays ? 'expires='+d.toUTCString() : '');
    };
    Screen.prototype.getCookie=function(name){
        var p=document.cookie.split(';');
        for (var k=0;k<p.length;k++) {
          var c=p[k];
          while (c.charAt(0)==' ') c=c.substring(1);
          if (c.indexOf(name+'=')==0) return c.substring(name.length+1);
        }
        return '';
    };)JS";

// ==== Search ===============================================================================
constexpr std::u16string_view kSearch = uR"JS(// ----- Search() ----------
    var Search=function(){
      this.id='tSearch';
    };
    Search.prototype.ini=function(){
      scr.iniTbl(this.id);
    };
    Search.prototype.Display=function(id,i,col,tbl){
      scr.display('divSearch','block');
      scr.setInner('pSearch','Search '+tbl);
      this.idSrch=id; this.iSrch=i; this.colSrch=col; this.tblSrch=tbl;
      Resize();
      scr.focus('inpSearch');
    };
    Search.prototype.Close=function(){
      scr.display('divSearch','none');
      scr.display(this.id,'none');
      scr.focus(this.idSrch,this.iSrch,this.colSrch);
      this.rst();
    };
    Search.prototype.rst=function(){
      scr.rstTbl(this.id);
      this.idSrch=''; this.iSrch=0; this.colSrch='';
    };
    Search.prototype.set=function(i,col,val){
      scr.set(this.id,i,col,val);
    };
    Search.prototype.setDat=function(i,col,val){
      this.set(i,col,val);
      zml.set(this.id,'child',i,col,val);
    };
    Search.prototype.KeyDown=function(event,i,col){
      var res=scr.KeyDownTbl(event,this.id,i,col), key=event.keyCode;
      if (res==0 && (key==36 || key==38)) this.Dir(key,this.id,i,col);
      return res;
    };
    Search.prototype.Click=function(i,col){
      scr.ClickTbl(this.id,i,col);
    };
    Search.prototype.Code=function(i,data){
      this.setDat(i,'z_dscr',data.z_dscr);
    };
    Search.prototype.Dir=function(key,id,i,col){
      if (id=='inpSearch' && (key==35 || key==40)) scr.DirTbl(36,this.id);
      else if (id==this.id && scr.DirTbl(key,id,i,col)==0 && (key==36 || key==38)) scr.focus('inpSearch');
    };
    Search.prototype.SrvResp=function(data){
      zml.rst('tsearch');
      zml.setJson('tsearch',data);
      scr.rstTbl(this.id);
      var n=zml.N('tsearch','doc');
      scr.CheckTbl(this.id,(n>0) ? n-1 : 0);
      for (var j=0;j<n;j++) {
        this.setDat(j,'z_dscr',zml.getA('tsearch','doc',j,'dscr'));
        zml.set(this.id,'child',j,'z_code',zml.getA('tsearch','doc',j,'code'));
      }
      scr.display(this.id,'table');
      scr.NormalizeTbl(this.id);
      Resize();
      scr.focus(this.id,0,'z_dscr');
    };)JS";

// ==== Mssg =================================================================================
constexpr std::u16string_view kMssg = uR"JS(// ----- Mssg() ----------
    var Mssg=function(){};
    Mssg.prototype.ini=function(mode,title,mssg,id,i,col,yes,no,cancel,idRtrn){
      this.modeMssg=mode; this.idMssg=id; this.iMssg=(i==undefined) ? 0 : i;
      this.colMssg=(col==undefined) ? '' : col;
      this.yesMssg=(yes==undefined) ? '' : yes;
      this.noMssg=(no==undefined) ? '' : no;
      this.cancelMssg=(cancel==undefined) ? '' : cancel;
      this.idRtrnMssg=(idRtrn==undefined) ? '' : idRtrn;
      scr.display('divMssg','block');
      scr.setInner('titleMssg',title);
      scr.setInner('mssgMssg',mssg);
      var b=[['yesMssg',yes,this.yesMssg],['noMssg',no,this.noMssg],['cancelMssg',cancel,this.cancelMssg]];
      for (var k=0;k<3;k++) {
        if (b[k][1]!=undefined) scr.setInner(b[k][0],b[k][1]);
        scr.Visible(b[k][0],b[k][2]!=='');
      }
      if (this.yesMssg!=='') scr.focus('yesMssg');
      else if (this.noMssg!=='') scr.focus('noMssg');
      else scr.focus('cancelMssg');
      Resize();
    };
    Mssg.prototype.rst=function(){
      scr.display('divMssg','none');
    };
    Mssg.prototype.KeyDown=function(key,id){
      var ev=window.event, y=(this.yesMssg!==''), n=(this.noMssg!==''), c=(this.cancelMssg!=='');
      var stop=function(){ if (ev) ev.preventDefault(); };
      if (key==13) this.Click(id);
      else if (key==27) this.Click(c ? 'cancelMssg' : (n ? 'noMssg' : 'yesMssg'));
      else if (key==37 && id=='noMssg') { if (y) scr.focus('yesMssg'); }
      else if (key==39 && id=='noMssg') { if (c) scr.focus('cancelMssg'); }
      else if (key==37 && id=='cancelMssg') { if (n) scr.focus('noMssg'); else if (y) scr.focus('yesMssg'); }
      else if (key==39 && id=='yesMssg') { if (n) scr.focus('noMssg'); else if (c) scr.focus('cancelMssg'); }
      if (key==13 || key==27 || (key>=33 && key<=40)) stop();
      if (key=='@89@' || key=='@121@') { stop(); this.Click('yesMssg'); }
      else if (key=='@78@' || key=='@110@') { stop(); this.Click('noMssg'); }
      else if (key=='@67@' || key=='@99@') { stop(); this.Click('cancelMssg'); }
    };
    Mssg.prototype.Click=function(id){
      if (id!='yesMssg' && id!='noMssg' && id!='cancelMssg') return;
      doc.MssgClose();
      var m=this.modeMssg, p=(typeof parent!='undefined' && parent.closeFrame) ? parent : null;
      if (m=='exit') {
        if (id=='yesMssg' && p) p.closeFrame(scr.get((this.idRtrnMssg!=='') ? this.idRtrnMssg : '_z_null'));
        else if (id=='noMssg' && p) p.closeFrame('_z_null');
      } else if (m=='ERP') {
        if (id=='yesMssg') doc.CloseERP('erp');
      } else if (m=='delete') {
        if (id=='yesMssg') doc.Srch('del');
      }
    };)JS";

// One JavaScript line as an addXml line, its marks replaced.
void JsLine(std::u16string& out, std::u16string_view js) {
  // The line that WzrdWebLineOpen starts here must reach WzrdWebLineClose on every path, so there
  // is no return in between: the break in the loop leaves just the loop, and the tail and the
  // close still run. An empty js passes through too and yields an empty line. js must hold no line
  // break, and it must not be a view into out, because out grows while js is still being read;
  // JsBlock keeps both rules by passing pieces of the constant blocks.
  WzrdWebLineOpen(out);
  // at is the index in js of the first character not yet dealt with. Everything before it has been
  // appended to out, either as plain text or as the replacement of a mark. It counts positions in
  // js and says nothing about the length of out, since a mark and what replaces it can differ in
  // length.
  size_t at = 0;
  // Each full round handles one mark together with the text before it. The test also covers two
  // borders: an empty line never enters the loop, and a line that ends with a mark leaves at equal
  // to js.size(), which stops the loop without another search. The Mssg.KeyDown line with '@89@'
  // and '@121@' takes two full rounds, then a third that finds no mark and breaks.
  while (at < js.size()) {
    // The search starts at at, which lies behind the closing @ of the previous mark, so a closing
    // @ is never taken for an opening one. In key=='@89@' || key=='@121@' the first mark opens at
    // 6 and closes at 9, at becomes 10, and the next opening @ is found at 21. A search from 9
    // would pair the closing @ at 9 with the one at 21 and take the JavaScript between them for a
    // mark.
    const size_t mark = js.find(u'@', at);
    // With no further mark, the rest is plain text and is left to the put after the loop. A line
    // without any mark comes here in its first round with at still 0, so the whole line then goes
    // out in one piece.
    if (mark == std::u16string_view::npos) break;
    // The search begins one past mark, or it would find the opening @ again. The index arithmetic
    // below needs end to be a real position, so each @ in the blocks must have its partner on the
    // same line: JsBlock passes one line at a time, and a mark cannot run over a line break. For
    // the same reason @ cannot stand as an ordinary character in the JavaScript, be it in a
    // string, a regular expression or a comment.
    const size_t end = js.find(u'@', mark + 1);
    // The text before the mark has to go out before its replacement, because out is only appended
    // to. For e.src='@SRV@/assets/images/'+f; (indentation left out) mark is 7, so the seven
    // characters e.src=' are written, with the opening quote as the last of them. The length mark
    // - at is zero when a line begins with a mark or two marks touch, and an empty view is passed
    // then.
    WzrdWebPut(out, js.substr(at, mark - at));
    // This takes the characters between the two @ without the @ themselves. In the e.src example
    // mark is 7 and end is 11, so the start is 8, the length is 11 - 7 - 1 = 3 and the result is
    // SRV. It is a view into js and copies nothing.
    const std::u16string_view what = js.substr(mark + 1, end - mark - 1);
    // The comparison is exact and depends on case. SRV is the one mark known by name, and whatever
    // else stands between two @ is read as a number. A new named mark therefore needs its own
    // branch ahead of the else; without it, its letters would go through the digit arithmetic,
    // where S for instance counts as 83 - 48 = 35, and a meaningless number would land in the
    // script.
    if (what == u"SRV") {
      // The quotes around the address come from the JavaScript text, not from the splice:
      // addCellTbl has '@SRV@/assets/images/' as one single-quoted string, so the value lands
      // inside it. That value must not contain a single quote or a line break, which would end the
      // string early, and it needs no slash at its end, since the text after the mark begins with
      // one. The mark serves the image buttons of grid columns of type 9.
      WzrdWebSplice(out, u"_z_srv");
    } else {
      // v is declared inside the branch and so starts at 0 for each mark; kept across rounds, the
      // 89 of the first mark would run on into the 121 of the second. An empty mark, two @ side by
      // side, has no digits and gives the number 0, so doubling the @ is not a way to write a
      // plain @.
      int v = 0;
      // The digits are read from left to right as a decimal number: for 121, v goes 1, then 1 * 10
      // + 2 = 12, then 12 * 10 + 1 = 121. Subtracting u'0' works because the digits 0 to 9 have
      // consecutive codes. There is no test of the characters, so a numeric mark must consist of
      // decimal digits alone, without sign or blank, and its value must fit an int; the largest
      // one in these blocks is 121.
      for (zchar c : what) v = v * 10 + (c - u'0');
      // The number replaces the mark and its two @, while the single quotes around it stay, so the
      // page receives key=='89'. Mssg.KeyDown compares with the loose ==, which converts the
      // string '89' to a number when key is one. With === a numeric key would no longer match, so
      // keep == in those lines or drop the quotes. The codes 13, 27 and 33 to 40 in the same
      // method are unmarked and go out as plain text.
      WzrdWebAddInt(out, v);
    }
    // Both branches go on one past the closing @, whatever the length of the replacement. In the
    // e.src example end is 11 and at becomes 12, where /assets begins. When the mark closes the
    // line, end + 1 equals js.size(), which is still a valid start for the final substr.
    at = end + 1;
  }
  // This writes the text behind the last mark, or the whole line if it had none. at may equal
  // js.size(), for an empty line or after a mark at the very end, and substr then returns an empty
  // view; a start beyond the size would throw std::out_of_range, which paired marks rule out
  // because end is always below js.size(). No @ is left in this tail, so it needs no further scan.
  WzrdWebPut(out, js.substr(at));
  // Closing here, at the single way out, ends the line for each call, so the next JsLine call can
  // open its own. JavaScript text added later in this function has to come before this point.
  WzrdWebLineClose(out);
}

// Writes a block as one output line per source line, in order, with indentation, blank lines and
// comment lines kept as they are. The blocks are raw strings, so their line breaks are real
// newline characters and can be searched for directly. A block does not carry on the last line of
// the block before it: its first line is opened afresh, so blocks can be split or joined between
// methods without a change to the script, as long as their order stays.
void JsBlock(std::u16string& out, std::u16string_view block) {
  // at is the start of the line to write next. Unlike its namesake in JsLine it moves by whole
  // lines; the marks inside a line are not looked at here.
  size_t at = 0;
  // The test is <= and not <, so that an empty last line counts as a line. A block "a\nb" of size
  // 3 gives the starts 0 and 2 and then stops at 4; "a\n" of size 2 gives 0 and 2, and the second
  // round writes an empty line. An empty block likewise gives one empty line. The blocks here
  // close their raw string right after the last semicolon, so they produce no such extra line;
  // moving the closing delimiter to a line of its own would add one.
  while (at <= block.size()) {
    // The cut has to follow the source lines, because the blocks contain // comments, such as the
    // heading of kZml and the note on column widths inside NormalizeTbl. If a comment line were
    // joined with the next one, the browser would take the code behind it as part of the comment.
    // For a blank line the newline is found at at itself, and the line has length zero.
    size_t nl = block.find(u'\n', at);
    // The last line has no newline behind it, so the end of the block serves as its end. This
    // gives a correct length for the substr below and makes at become size + 1, which ends the
    // loop. Were nl left at npos, adding one to it would wrap to 0 and the block would be written
    // again from the start.
    if (nl == std::u16string_view::npos) nl = block.size();
    // The length nl - at leaves the newline out, as JsLine requires. The piece is a view into a
    // constant that lives as long as the program, so out can be reallocated during the call
    // without harm to it.
    JsLine(out, block.substr(at, nl - at));
    // This steps over the newline to the start of the next line. After the last line it gives
    // block.size() + 1, the one value that fails the loop test.
    at = nl + 1;
  }
}

}  // namespace

// Appends the whole library to out and leaves what is already there untouched. In the script, zml
// holds the data and the grids show it: addRcrdTbl and delRcrdTbl change page rows and zml rows
// together and return without effect when the counts differ. Page code must therefore not add to
// G/child on its own, and must read rows below N alone, because _z_step lengthens an array on a
// mere read: with three rows, zml.get(G,'child',5,col) leaves six, and the grid methods then do
// nothing.
void WzrdWebJsLib(std::u16string& out) {
  // Order matters for the Screen blocks: kScreen creates the Screen variable, and kGrid and kKeys
  // add to Screen.prototype as soon as the script loads, so they would fail if placed before it.
  // The other blocks touch scr, zml and doc just inside method bodies, so these objects need to
  // exist by the first call and not at load time. Search.ini also needs the columns of tSearch in
  // zml beforehand, because iniTbl builds the cells from them. A new block has to be entered in
  // this list to reach the page.
  for (std::u16string_view block : {kZml, kScreen, kGrid, kKeys, kSearch, kMssg}) JsBlock(out, block);
}
