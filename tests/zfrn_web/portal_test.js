// The web portal's index page in jsdom: the page that ini returned in the engine, run with
// its scripts and a fake XMLHttpRequest that records each request and answers on demand.
// Usage: node portal_test.js PAGE.html SECTION
'use strict';
const fs = require('fs');
const assert = require('assert');
const { JSDOM, VirtualConsole } = require('jsdom');

const [pagePath, section] = process.argv.slice(2);
const html = fs.readFileSync(pagePath, 'utf8');

function Page() {
  const sent = [];
  const errors = [];
  const dom = new JSDOM(html, {
    runScripts: 'dangerously', url: 'http://localhost/', pretendToBeVisual: true,
    virtualConsole: new VirtualConsole().on('jsdomError', (e) => errors.push(e.message)),
    beforeParse(w) {
      w.XMLHttpRequest = function () { this.readyState = 0; this.headers = {}; sent.push(this); };
      w.XMLHttpRequest.prototype.open = function (m, url, async) { this.method = m; this.url = url; this.async = async; };
      w.XMLHttpRequest.prototype.setRequestHeader = function (k, v) { this.headers[k] = v; };
      w.XMLHttpRequest.prototype.send = function (b) { this.body = b; };
      w.XMLHttpRequest.prototype.respond = function (status, text) {
        this.readyState = 4; this.status = status; this.responseText = text;
        this.onreadystatechange();
      };
    },
  });
  const w = dom.window;
  if (errors.length) throw new Error('the page reports: ' + errors.join('; '));
  const el = (id) => w.document.getElementById(id);
  const key = (id, code, mods) => {
    const m = mods || {};
    const e = new w.KeyboardEvent('keydown', { keyCode: code, which: code, ctrlKey: !!m.ctrl, altKey: !!m.alt,
                                               shiftKey: !!m.shift, cancelable: true, bubbles: false });
    el(id).dispatchEvent(e);
    return e;
  };
  const req = (x) => {
    const q = new URLSearchParams(x.body);
    let data = q.get('data');
    try { data = JSON.parse(data); } catch (e) { /* the plain text of refer */ }
    return { url: x.url, mode: q.get('mode'), data, raw: q.get('data'), x };
  };
  const last = () => req(sent[sent.length - 1]);
  const tabs = (bar) => Array.from(el(bar).children).map((t) => t.id);
  const shown = (div) => el(div).style.display;
  return { w, d: w.document, el, key, sent, req, last, tabs, shown, errors };
}

// A tree answer of rows with the attributes id and val, as the language answer comes.
function Rows(rows) {
  return JSON.stringify({ n: 'temp', arr: 1, c: rows.map(([id, val]) => ({ n: 'r', a: [{ n: 'id', v: id }, { n: 'val', v: val }] })) });
}

const hostile = '<img src=x onerror=alert(1)>';

const sections = {
  start: [
    ['the tabs of the first half, home shown, the reference asked for once', () => {
      const p = Page();
      assert.deepStrictEqual(p.tabs('menuDiv'), ['home_t']);
      assert.deepStrictEqual(p.tabs('menuRight'), ['language_t', 'refer_t', 'config_t']);
      assert.strictEqual(p.el('home').textContent, 'Home');
      assert.strictEqual(p.el('home_t').title, 'Home Page');
      assert.strictEqual(p.el('refer').textContent, '?');
      assert.strictEqual(p.el('refer_t').style.fontWeight, '900');
      assert.strictEqual(p.el('home').getAttribute('onclick'), 'Click(id)');
      assert.strictEqual(p.el('home_t').tagName.toLowerCase(), 'scan');
      assert.strictEqual(p.w.doc.idtab, 'home');
      assert.strictEqual(p.shown('homediv'), 'block');
      for (const d of ['languagediv', 'referdiv', 'configdiv']) assert.strictEqual(p.shown(d), 'none', d);
      assert.strictEqual(p.el('home').style.color, 'white');
      assert.strictEqual(p.el('config').style.color, 'rgb(204, 204, 204)');
      const para = Array.from(p.el('homediv3').children);
      assert.strictEqual(para.length, 6);
      assert.ok(para.every((x) => x.className == 'pRefer'));
      assert.strictEqual(para[0].textContent, 'Welcome to "www.zelvarine.com"');
      assert.strictEqual(p.w.zml.get('home', 'ok', 'ENGLISH'), 1);
      assert.strictEqual(p.w._z_lang, 'ENGLISH', 'the first language of the definition');
      assert.strictEqual(p.w.doc.lngg.lang, 'English');
      assert.strictEqual(p.sent.length, 1);
      const r = p.last();
      assert.strictEqual(r.url, '/_z_sys_/total');
      assert.strictEqual(r.x.body, 'mode=refer&data=reference.zpl', 'the plain text, none of the added keys');
      assert.strictEqual(r.x.method, 'POST');
      assert.strictEqual(r.x.async, true);
      assert.strictEqual(r.x.headers['Content-type'], 'application/x-www-form-urlencoded');
    }],
  ],
  requests: [
    ['the language request: its keys in order, register only without a user', () => {
      const p = Page();
      p.el('lngSPANISH').click();
      let r = p.last();
      assert.strictEqual(r.url, '/_z_sys_/exe');
      assert.strictEqual(r.mode, 'lang');
      assert.deepStrictEqual(Object.keys(r.data), ['lang', 'home', 'source', 'sourcefootm', 'sourcetitlem', 'register',
                                                   'language', 'languajeCap', 'z_lang']);
      assert.strictEqual(r.data.lang, 'SPANISH');
      assert.strictEqual(r.data.sourcetitlem, 'Data Source');
      assert.ok(!('z_user' in r.data) && !('z_session' in r.data), 'no empty session keys');
      p.w._z_user = 'ann'; p.w._z_session = 's1'; p.w._z_source = 'ACME';
      p.key('lngFRENCH', 13);
      r = p.last();
      assert.strictEqual(r.data.lang, 'FRENCH');
      assert.ok(!('register' in r.data), 'a logged-in user is not asked to register');
      assert.strictEqual(r.data.z_user, 'ann');
      assert.strictEqual(r.data.z_session, 's1');
      assert.strictEqual(r.data.z_source, 'ACME');
    }],
    ['the request function: its defaults and its body', () => {
      const p = Page();
      p.w.Server('x', 'a&b=c%');
      const r = p.last();
      assert.strictEqual(r.url, '/velmar.zpl/exe');
      assert.strictEqual(r.x.body, 'mode=x&data=a%26b%3Dc%25');
      p.w.Server('y', '', 'p.zpl', 'F');
      assert.strictEqual(p.last().url, '/p.zpl/F');
    }],
  ],
  tabs: [
    ['Ctrl+Shift arrows stop at the ends, Delete closes nothing on home', () => {
      const p = Page();
      const moved = (k) => p.key('z_pag', k, { ctrl: true, shift: true });
      let e = moved(37);
      assert.strictEqual(p.w.doc.idtab, 'home', 'nothing before the first label');
      assert.ok(e.defaultPrevented);
      moved(39);
      assert.strictEqual(p.w.doc.idtab, 'language');
      assert.strictEqual(p.shown('languagediv'), 'block');
      assert.strictEqual(p.shown('homediv'), 'none');
      moved(39); moved(39);
      assert.strictEqual(p.w.doc.idtab, 'config');
      moved(39);
      assert.strictEqual(p.w.doc.idtab, 'config', 'nothing after the last label');
      p.w.doc.openTab('home');
      moved(46);
      assert.deepStrictEqual(p.tabs('menuDiv'), ['home_t']);
      assert.deepStrictEqual(p.tabs('menuRight'), ['language_t', 'refer_t', 'config_t']);
      e = p.key('z_pag', 37);
      assert.ok(!e.defaultPrevented, 'an arrow alone is the browser\'s');
      moved(38);
      assert.strictEqual(p.d.activeElement.id, 'z_srch');
      p.key('z_srch', 40, { ctrl: true, shift: true });
      assert.strictEqual(p.w.doc.idtab, 'home');
    }],
    ['a tab without its label: its division stays, idtab is set', () => {
      const p = Page();
      p.el('sourcediv').style.display = 'block';
      p.w.doc.openTab('source');
      assert.strictEqual(p.shown('sourcediv'), 'block');
      assert.strictEqual(p.w.doc.idtab, 'source');
      assert.strictEqual(p.shown('homediv'), 'none');
    }],
    ['a click on a label opens its tab', () => {
      const p = Page();
      p.el('config').click();
      assert.strictEqual(p.w.doc.idtab, 'config');
      assert.strictEqual(p.shown('configdiv'), 'block');
      assert.strictEqual(p.el('config').style.color, 'white');
      assert.strictEqual(p.el('home').style.color, 'rgb(204, 204, 204)');
      p.w.doc.addTab('erp', 'ACME <b>', 'ACME', 1);
      assert.deepStrictEqual(p.tabs('menuDiv'), ['home_t', 'erp_t']);
      assert.strictEqual(p.el('erp').textContent, 'ACME <b>');
      assert.strictEqual(p.el('taberp').getAttribute('src'), '/assets/images/Exit.png');
      p.w.doc.delTab('erp');
      assert.deepStrictEqual(p.tabs('menuDiv'), ['home_t']);
      p.w.doc.delTab('config');
      assert.ok(p.el('config_t'), 'delTab takes tabs of the left bar only');
    }],
  ],
  escape: [
    ['Escape in an edited field puts the stored value back', () => {
      const p = Page();
      const f = p.el('z_srch');
      f.value = '  acme ';
      p.w.Change('z_srch');
      assert.strictEqual(p.w.zml.get('z_srch'), 'acme');
      f.value = 'other';
      p.w.scr.setPrv('z_srch');
      p.key('z_srch', 27);
      assert.strictEqual(f.value, 'acme');
      assert.strictEqual(p.w.scr.idPrv, '', 'the mark is gone');
    }],
  ],
  failures: [
    ['a status 500 and a text that is no JSON enable the inputs and show the message box', () => {
      for (const [status, text] of [[500, '{}'], [200, '<html>oops</html>'], [200, 'null']]) {
        const p = Page();
        p.w.doc.Disable(true);
        assert.ok(p.el('lngENGLISH').disabled);
        p.el('lngSPANISH').click();
        p.last().x.respond(status, text);
        assert.strictEqual(p.shown('divMssg'), 'block', 'status ' + status + ' ' + text);
        assert.strictEqual(p.el('mssgMssg').innerHTML, 'Server not found/Connection lost');
        p.el('yesMssg').click();
        assert.strictEqual(p.shown('divMssg'), 'none');
        assert.ok(!p.el('lngENGLISH').disabled, 'the inputs are usable again');
        assert.ok(p.errors.length == 0, p.errors.join('; '));
      }
    }],
  ],
  language: [
    ['the answer rules by id, the home texts re-printed, the tab label from the language', () => {
      const p = Page();
      p.el('lngSPANISH').click();
      p.w.doc.openTab('config');
      p.last().x.respond(200, Rows([['z_srch', 'Buscar...'], ['z_lang', 'SPANISH'], ['z_home', 'Hola'],
                                    ['z_home', 'Mundo ' + hostile], ['home', 'Inicio ' + hostile], ['nowhere', 'x'],
                                    ['', 'y']]));
      assert.strictEqual(p.el('z_srch').placeholder, 'Buscar...');
      assert.strictEqual(p.w._z_lang, 'SPANISH');
      assert.strictEqual(p.w.zml.get('home', 'ok', 'SPANISH'), 1);
      assert.deepStrictEqual(Array.from(p.el('homediv3').children).map((x) => x.textContent), ['Hola', 'Mundo ' + hostile]);
      assert.strictEqual(p.el('home').textContent, 'Inicio ' + hostile);
      assert.strictEqual(p.d.querySelectorAll('img').length, 0, 'answer texts are no markup');
      assert.strictEqual(p.el('language').textContent, 'Español');
      assert.strictEqual(p.w.doc.idtab, 'home');
      assert.strictEqual(p.shown('homediv'), 'block');
      assert.strictEqual(p.w.zml.N('home', 'ENGLISH'), 6, 'the English texts stay');
    }],
    ['an answer without the key and the texts prints what the current key holds', () => {
      const p = Page();
      p.el('lngFRENCH').click();
      p.last().x.respond(200, Rows([['language', 'Langue']]));
      assert.strictEqual(p.el('homediv3').children.length, 0, 'nothing stored for FRENCH');
      assert.strictEqual(p.el('language').textContent, 'Français', 'the label follows the language');
      p.w._z_lang = 'ENGLISH';
      p.w.doc.lngg.SrvResp(JSON.parse(Rows([])));
      assert.strictEqual(p.el('homediv3').children.length, 6);
    }],
  ],
  nolanguages: [
    ['without languages the start language stays and the menu is empty', () => {
      const p = Page();
      assert.strictEqual(p.w._z_lang, 'ENGLISH');
      assert.strictEqual(p.w.doc.lngg.lang, '');
      assert.strictEqual(p.d.querySelectorAll('.lang').length, 0);
      p.d.body.focus();
      p.w.doc.openTab('language');
      assert.ok(!p.d.activeElement || p.d.activeElement === p.d.body, 'nothing to focus');
      p.w.doc.openTab('config');
      assert.strictEqual(p.w.doc.idtab, 'config');
    }],
  ],
  reference: [
    ['the tree opens, closes and answers its hot keys by position', () => {
      const p = Page();
      const tree = { n: 'ref', c: [
        { n: 'a', v: 'Alpha', c: [{ n: 'x', v: 'X1' }, { n: 'y', v: 'Y1', c: [{ n: 'z', v: 'Z1' }] }] },
        { n: 'b', v: 'Beta' },
        { n: 'c', v: 'Gamma ' + hostile },
        { n: 'd', v: 'Delta', c: [] },
      ] };
      p.sent[0].respond(200, JSON.stringify(tree));
      const b = (id) => p.el('_z_r' + id);
      assert.deepStrictEqual(['.a', '.b', '.c', '.d'].map((i) => b(i).value), ['+', '', '', ''],
                             'an empty list of children shows no +');
      assert.strictEqual(p.d.activeElement.id, '_z_r.a');
      assert.strictEqual(b('.a').style.fontSize, '16px');
      assert.ok(p.el('referdiv3').textContent.includes('Gamma ' + hostile));
      assert.strictEqual(p.d.querySelectorAll('img').length, 0);
      b('.a').click();
      assert.strictEqual(b('.a').value, '-');
      assert.strictEqual(b('.a.x').style.fontSize, '11px');
      assert.strictEqual(b('.a.y').value, '+');
      b('.a').click();
      assert.strictEqual(b('.a').value, '+');
      assert.strictEqual(p.el('tbl.a').children.length, 0);
      b('.d').click();
      assert.strictEqual(p.el('tbl.d'), null, 'an empty list does not open');
      // Digits pick by position on the level; letters pick nothing.
      let e = p.key('_z_r.a', 51);
      assert.ok(e.defaultPrevented);
      assert.strictEqual(p.d.activeElement.id, '_z_r.c');
      assert.strictEqual(p.w.doc.refr.last, '_z_r.c');
      b('.a').focus();
      e = p.key('_z_r.a', 65);
      assert.ok(!e.defaultPrevented, 'letters reach no entry');
      assert.strictEqual(p.d.activeElement.id, '_z_r.a');
      // Right opens and moves into the level; Left goes back to the parent, then closes it.
      p.key('_z_r.a', 39);
      assert.strictEqual(b('.a').value, '-');
      assert.strictEqual(p.d.activeElement.id, '_z_r.a.x');
      p.key('_z_r.a.x', 50);
      assert.strictEqual(p.d.activeElement.id, '_z_r.a.y');
      assert.strictEqual(b('.a.y').value, '-', 'a hot key on a closed entry with entries opens it');
      p.key('_z_r.a.x', 37);
      assert.strictEqual(p.d.activeElement.id, '_z_r.a');
      p.key('_z_r.a', 37);
      assert.strictEqual(b('.a').value, '+');
      p.key('_z_r.c', 36);
      assert.strictEqual(p.d.activeElement.id, '_z_r.a');
      p.w.doc.openTab('refer');
      assert.strictEqual(p.d.activeElement.id, '_z_r.a');
    }],
    ['a deep answer is built to 64 levels', () => {
      const p = Page();
      let t = { n: 'ref', c: [] }, at = t;
      for (let k = 0; k < 200; k++) { const n = { n: 'n', v: String(k), c: [] }; at.c.push(n); at = n; }
      p.sent[0].respond(200, JSON.stringify(t));
      const depth = Math.max(...Object.keys(p.w.doc.refr.master).map((k) => k.split('.').length - 1));
      assert.strictEqual(depth, 64);
      assert.ok(p.errors.length == 0, p.errors.join('; '));
    }],
  ],
};

let failed = 0;
if (!sections[section]) {
  console.log('no section ' + section);
  process.exit(2);
}
for (const [note, run] of sections[section]) {
  try {
    run();
  } catch (e) {
    failed++;
    console.log('FAIL ' + note + ': ' + (e && e.stack ? e.stack.split('\n').slice(0, 4).join(' | ') : e));
  }
}
if (failed) process.exit(1);
console.log('OK');
