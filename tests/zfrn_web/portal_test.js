// The web portal's index page in jsdom: the page that ini returned in the engine, run with
// its scripts and a fake XMLHttpRequest that records each request and answers on demand.
// Usage: node portal_test.js PAGE.html SECTION
'use strict';
const fs = require('fs');
const assert = require('assert');
const { load, runSection } = require('./jsdom_page');

const [pagePath, section] = process.argv.slice(2);
const html = fs.readFileSync(pagePath, 'utf8');

function Page() {
  // Fake timers: advance(ms) runs what falls due.
  const clock = { now: 0, next: 1, timers: [] };
  const { w, sent, errors } = load(html, {
    stub(w) {
      w.setTimeout = (f, ms) => { clock.timers.push({ f, at: clock.now + (ms || 0), id: clock.next }); return clock.next++; };
      w.clearTimeout = (id) => { clock.timers = clock.timers.filter((t) => t.id !== id); };
    },
  });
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
  const advance = (ms) => {
    clock.now += ms;
    for (;;) {
      const due = clock.timers.filter((t) => t.at <= clock.now).sort((a, b) => a.at - b.at)[0];
      if (!due) break;
      clock.timers = clock.timers.filter((t) => t !== due);
      due.f();
    }
  };
  const of = (mode) => sent.filter((x) => new URLSearchParams(x.body).get('mode') === mode);
  return { w, d: w.document, el, key, sent, req, last, tabs, shown, errors, advance, clock, of };
}

// A tree answer of rows with the attributes id and val, as the language answer comes.
function Rows(rows) {
  return JSON.stringify({ n: 'temp', arr: 1, c: rows.map(([id, val]) => ({ n: 'r', a: [{ n: 'id', v: id }, { n: 'val', v: val }] })) });
}

const hostile = '<img src=x onerror=alert(1)>';

const sections = {
  start: [
    ['the tabs, home shown, the reference asked for once', () => {
      const p = Page();
      assert.deepStrictEqual(p.tabs('menuDiv'), ['home_t']);
      assert.deepStrictEqual(p.tabs('menuRight'), ['register_t', 'language_t', 'refer_t', 'config_t']);
      assert.strictEqual(p.el('home').textContent, 'Home');
      assert.strictEqual(p.el('home_t').title, 'Home Page');
      assert.strictEqual(p.el('refer').textContent, '?');
      assert.strictEqual(p.el('refer_t').style.fontWeight, '900');
      assert.strictEqual(p.el('home').getAttribute('onclick'), 'Click(id)');
      assert.strictEqual(p.el('home_t').tagName.toLowerCase(), 'scan');
      assert.strictEqual(p.w.doc.idtab, 'home');
      assert.strictEqual(p.shown('homediv'), 'block');
      for (const d of ['registerdiv', 'languagediv', 'referdiv', 'configdiv']) assert.strictEqual(p.shown(d), 'none', d);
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
      assert.strictEqual(p.w.doc.idtab, 'register');
      assert.strictEqual(p.shown('registerdiv'), 'block');
      assert.strictEqual(p.shown('homediv'), 'none');
      moved(39); moved(39); moved(39);
      assert.strictEqual(p.w.doc.idtab, 'config');
      moved(39);
      assert.strictEqual(p.w.doc.idtab, 'config', 'nothing after the last label');
      p.w.doc.openTab('home');
      moved(46);
      assert.deepStrictEqual(p.tabs('menuDiv'), ['home_t']);
      assert.deepStrictEqual(p.tabs('menuRight'), ['register_t', 'language_t', 'refer_t', 'config_t']);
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
      const before = p.d.activeElement;
      p.w.doc.openTab('language');
      assert.strictEqual(p.d.activeElement, before, 'nothing to focus');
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

// A registration answer: a tree whose child data holds the given values.
function Data(kv) {
  return JSON.stringify({ n: '', c: [{ n: 'data', c: Object.entries(kv).map(([n, v]) => ({ n, v: String(v) })) }] });
}
const passwordIds = ['rgsPssw', 'rgsChPrPssw', 'rgsProfPssw', 'rgsProfPssw2', 'rgsNewPssw', 'rgsNewPssw2'];

// The secret is in its own field or the body member of its request only.
function NoLeak(p, secret, fields, note) {
  assert.ok(!JSON.stringify(p.w.zml).includes(secret), note + ': not in the store');
  for (const e of p.d.querySelectorAll('input,textarea')) {
    if (![].concat(fields).includes(e.id)) assert.ok(!String(e.value).includes(secret), note + ': not in ' + e.id);
  }
  assert.ok(!p.d.cookie.includes(secret), note + ': not in a cookie');
}

sections.register = [
  ['the transition table row by row', () => {
    const cases = [
      // from, act, to, note
      [0, (p) => { p.el('rgsLogin').click(); p.last().x.respond(200, Data({ ok: 1, session: 's', nick: 'Ann' })); }, 7, 'login ok'],
      [0, (p) => { p.el('rgsLogin').click(); p.last().x.respond(200, Data({ ok: 0 })); }, 8, 'login refused'],
      [0, (p) => p.el('rgsOpen').click(), 3, 'open new account'],
      [0, (p) => p.el('rgsForgot').click(), 6, 'forgot'],
      [1, (p) => { p.el('rgsLogout').click(); p.last().x.respond(200, Data({ ok: 1 })); }, 9, 'logout'],
      [1, (p) => { p.el('rgsChPr').click(); p.last().x.respond(200, Data({ ok: 1, name: 'Ann' })); }, 2, 'profile check ok'],
      [1, (p) => { p.el('rgsChPr').click(); p.last().x.respond(200, Data({ ok: 0 })); }, 1, 'profile check refused'],
      [2, (p) => { p.el('rgsProfOk').click(); p.last().x.respond(200, Data({ ok: 1 })); }, 5, 'profile changed'],
      [2, (p) => { p.el('rgsProfOk').click(); p.last().x.respond(200, Data({ ok: 0 })); }, 2, 'profile change refused'],
      [2, (p) => { p.el('rgsProfPssw').value = 'q'; p.el('rgsProfPssw2').value = 'q'; p.el('rgsPsswOk').click();
                   p.last().x.respond(200, Data({ ok: 1 })); }, 5, 'password changed'],
      [2, (p) => p.el('rgsProfCncl').click(), 1, 'cancel the profile'],
      [2, (p) => p.key('rgsProfName', 27), 1, 'Escape in the profile'],
      [3, (p) => { p.el('rgsNewPssw').value = 'n'; p.el('rgsNewPssw2').value = 'n'; p.el('rgsNew').click();
                   p.last().x.respond(200, Data({ ok: 1, session: 's', nick: 'Ann' })); }, 4, 'account made'],
      [3, (p) => p.el('rgsNewCncl').click(), 0, 'cancel the account'],
      [3, (p) => p.key('rgsNewName', 27), 0, 'Escape in the account'],
      [4, (p) => p.el('rgsOkRegst').click(), 1, 'registered, Ok'],
      [4, (p) => p.key('rgsOkRegst', 27), 1, 'registered, Escape'],
      [5, (p) => p.el('rgsOkUpd').click(), 1, 'updated, Ok'],
      [5, (p) => p.key('rgsOkUpd', 27), 1, 'updated, Escape'],
      [6, (p) => { p.el('rgsFrgtOk').click(); p.last().x.respond(200, Data({ ok: 1 })); }, 5, 'forgot sent'],
      [6, (p) => { p.el('rgsFrgtOk').click(); p.last().x.respond(200, Data({ ok: 0, err: 'no such user' })); }, 6, 'forgot refused'],
      [6, (p) => p.el('rgsFrgtCncl').click(), 0, 'cancel forgot'],
      [6, (p) => p.key('rgsFrgtU', 27), 0, 'Escape in forgot'],
      [7, (p) => p.el('rgsLgIn').click(), 1, 'checked in, Ok'],
      [8, (p) => p.el('rgsWorg').click(), 0, 'wrong, Ok'],
      [9, (p) => p.el('rgsLgOut').click(), 0, 'checked out, Ok'],
      [0, (p) => p.key('rgsUser', 27), 0, 'Escape in 0'],
      [1, (p) => p.key('rgsChPrUser', 27), 1, 'Escape in 1'],
      [7, (p) => p.key('rgsLgIn', 27), 7, 'Escape in 7'],
      [8, (p) => p.key('rgsWorg', 27), 8, 'Escape in 8'],
      [9, (p) => p.key('rgsLgOut', 27), 9, 'Escape in 9'],
    ];
    for (const [from, act, to, note] of cases) {
      const p = Page();
      p.w.doc.openTab('register');
      p.w.doc.rgst.visible(from);
      act(p);
      assert.strictEqual(p.w.doc.rgst.i, to, note);
      for (let s = 0; s < 10; s++) {
        for (const r of p.d.getElementsByClassName('rrgs' + s)) assert.strictEqual(r.style.display, s == to ? 'table-row' : 'none', note);
      }
      if (p.shown('divMssg') == 'block') p.el('yesMssg').click();
      if (note.endsWith('Ok') && (from == 4 || from == 7)) assert.strictEqual(p.w.doc.idtab, 'home', note + ': home shown');
      assert.ok(!p.el('rgsUser').disabled, note + ': the inputs are usable after the answer');
    }
  }],
  ['the captions and the tab label', () => {
    const p = Page();
    assert.strictEqual(p.el('rgstrT').textContent, 'Account Log In');
    p.el('rgsUser').value = 'ann'; p.w.Change('rgsUser');
    p.el('rgsLogin').click();
    p.last().x.respond(200, Data({ ok: 1, session: 's9', nick: 'Annie' }));
    assert.strictEqual(p.el('rgstrT').textContent, 'Welcome Annie');
    assert.strictEqual(p.el('register').textContent, 'Annie');
    assert.strictEqual(p.w._z_session, 's9');
    assert.strictEqual(p.w._z_user, 'ann');
    assert.strictEqual(p.el('rgsChPrUser').value, 'ann');
    p.w.doc.name = '';
    p.w.doc.rgst.visible(7);
    assert.strictEqual(p.el('rgstrT').textContent, 'Welcome ');
    p.w.doc.rgst.visible(0);
    p.el('rgsLogin').click();
    p.last().x.respond(200, Data({ ok: 0 }));
    assert.strictEqual(p.el('register').textContent, '');
    assert.strictEqual(p.el('rgstrT').textContent, 'Worg password or username');
  }],
];

sections.register.push(['the registration requests: their paths and their keys', () => {
  const cases = [
    // state, fields, button, url, mode, keys of its own
    [0, { rgsUser: 'ann', rgsPssw: 'p' }, 'rgsLogin', '/_z_sys_/exe', 'login', ['rgsUser', 'rgsPssw']],
    [1, {}, 'rgsLogout', '/_z_sys_/exe', 'logout', []],
    [1, { rgsChPrPssw: 'p' }, 'rgsChPr', '/_z_sys_/exe', 'profch', ['rgsChPrPssw']],
    [2, { rgsProfName: 'Ann', rgsProfEmail: 'a@b' }, 'rgsProfOk', '/_z_sys_/ChangePrf', 'changeprf',
     ['rgsProfName', 'rgsProfCountry', 'rgsProfState', 'rgsProfCity', 'rgsProfDistrict', 'rgsProfStreet', 'rgsProfNumber',
      'rgsProfEmail']],
    [2, { rgsProfPssw: 'q', rgsProfPssw2: 'q' }, 'rgsPsswOk', '/_z_sys_/exe', 'psswch', ['rgsProfPssw']],
    [6, { rgsFrgtU: 'ann' }, 'rgsFrgtOk', '/_z_sys_/exe', 'frgpss', ['rgsFrgtU']],
  ];
  for (const [state, fields, button, url, mode, keys] of cases) {
    const p = Page();
    p.w.doc.rgst.visible(state);
    for (const [id, v] of Object.entries(fields)) { p.el(id).value = v; p.el(id).dispatchEvent(new p.w.Event('change')); }
    p.el(button).click();
    const r = p.last();
    assert.strictEqual(r.url, url, mode);
    assert.strictEqual(r.mode, mode);
    assert.deepStrictEqual(Object.keys(r.data).filter((k) => !k.startsWith('z_')), keys, mode);
    for (const [id, v] of Object.entries(fields)) if (keys.includes(id)) assert.strictEqual(r.data[id], v, mode + ' ' + id);
    assert.ok(p.el('rgsUser').disabled, mode + ': the inputs wait for the answer');
  }
  // Enter in the password field logs in.
  const p = Page();
  p.el('rgsPssw').value = 'k';
  p.el('rgsPssw').dispatchEvent(new p.w.KeyboardEvent('keypress', { keyCode: 13, which: 13, bubbles: true }));
  assert.strictEqual(p.last().mode, 'login');
}]);

sections.passwords = [
  ['a password stays in its field and its request body only', () => {
    const p = Page();
    for (const id of passwordIds) assert.strictEqual(p.el(id).type, 'password', id);
    const typed = (id, v) => { p.el(id).value = v; p.el(id).dispatchEvent(new p.w.Event('change')); };
    p.el('rgsUser').value = 'ann'; p.w.Change('rgsUser');
    typed('rgsPssw', 'S3cr et!');
    NoLeak(p, 'S3cr et!', 'rgsPssw', 'typed');
    p.el('rgsLogin').click();
    let r = p.last();
    assert.strictEqual(r.data.rgsPssw, 'S3cr et!', 'spaces and all, as typed');
    assert.strictEqual(r.data.rgsUser, 'ann');
    NoLeak(p, 'S3cr et!', 'rgsPssw', 'sent');
    r.x.respond(200, Data({ ok: 1, session: 's1', nick: 'Ann' }));
    assert.strictEqual(p.el('rgsPssw').value, '', 'emptied after a login');
    NoLeak(p, 'S3cr et!', '', 'logged in');
    // The profile check.
    p.w.doc.rgst.visible(1);
    typed('rgsChPrPssw', 'chk');
    p.el('rgsChPr').click();
    r = p.last();
    assert.deepStrictEqual(Object.keys(r.data).filter((k) => k.startsWith('rgs')), ['rgsChPrPssw']);
    assert.strictEqual(r.data.rgsChPrPssw, 'chk');
    NoLeak(p, 'chk', 'rgsChPrPssw', 'checked');
    r.x.respond(200, Data({ ok: 1, name: 'Ann', email: 'a@b' }));
    assert.strictEqual(p.el('rgsChPrPssw').value, '');
    assert.strictEqual(p.el('rgsProfEmail').value, 'a@b');
    // The password change: different or empty sends nothing.
    const n = p.sent.length;
    typed('rgsProfPssw', 'new1'); typed('rgsProfPssw2', 'new2');
    p.el('rgsPsswOk').click();
    typed('rgsProfPssw', ''); typed('rgsProfPssw2', '');
    p.el('rgsPsswOk').click();
    assert.strictEqual(p.sent.length, n, 'nothing sent');
    typed('rgsProfPssw', 'new1'); typed('rgsProfPssw2', 'new1');
    p.el('rgsPsswOk').click();
    r = p.last();
    assert.strictEqual(r.mode, 'psswch');
    assert.deepStrictEqual(Object.keys(r.data).filter((k) => k.startsWith('rgs')), ['rgsProfPssw']);
    NoLeak(p, 'new1', ['rgsProfPssw', 'rgsProfPssw2'], 'changing');
    r.x.respond(200, Data({ ok: 1 }));
    assert.strictEqual(p.el('rgsProfPssw').value + p.el('rgsProfPssw2').value + p.el('rgsProfEmail').value, '');
  }],
  ['account creation: different passwords are refused, a refusal shows the error', () => {
    const p = Page();
    p.el('rgsOpen').click();
    const f = (id, v) => { p.el(id).value = v; p.el(id).dispatchEvent(new p.w.Event('change')); };
    f('rgsNewUser', 'bob'); f('rgsNewName', 'Bob'); f('rgsNewPssw', 'pw1'); f('rgsNewPssw2', 'pw2');
    p.el('rgsNew').click();
    assert.strictEqual(p.sent.length, 1, 'only the reference request');
    assert.strictEqual(p.shown('divMssg'), 'block');
    assert.strictEqual(p.el('mssgMssg').innerHTML, 'Both Passwords are not the same');
    p.el('yesMssg').click();
    f('rgsNewPssw2', 'pw1');
    p.el('rgsNew').click();
    const r = p.last();
    assert.strictEqual(r.mode, 'newacc');
    assert.deepStrictEqual(Object.keys(r.data), ['rgsNewUser', 'rgsNewPssw', 'rgsNewName', 'rgsNewCountry', 'rgsNewEmail', 'z_lang']);
    assert.strictEqual(r.data.rgsNewPssw, 'pw1');
    NoLeak(p, 'pw1', ['rgsNewPssw', 'rgsNewPssw2'], 'sent');
    r.x.respond(200, Data({ ok: 0, err: 'the name <is> taken', session: 'bad', nick: 'x' }));
    assert.strictEqual(p.w.doc.rgst.i, 3);
    assert.strictEqual(p.el('mssgMssg').textContent, 'The following error has occurred: the name <is> taken');
    assert.ok(!p.w._z_session && !p.w.doc.session, 'no session');
    assert.strictEqual(p.el('rgsNewPssw').value + p.el('rgsNewPssw2').value, '');
    assert.strictEqual(p.el('rgsNewName').value, 'Bob', 'the other fields stay');
  }],
  ['after logout the requests carry no session', () => {
    const p = Page();
    p.el('rgsUser').value = 'ann'; p.w.Change('rgsUser');
    p.el('rgsPssw').value = 'x';
    p.el('rgsLogin').click();
    p.last().x.respond(200, Data({ ok: 1, session: 's1', nick: 'Ann' }));
    p.el('lngSPANISH').click();
    assert.strictEqual(p.last().data.z_session, 's1');
    p.w.doc.rgst.visible(1);
    p.el('rgsLogout').click();
    p.last().x.respond(200, Data({ ok: 1 }));
    assert.strictEqual(p.el('register').textContent, 'Register');
    p.el('lngSPANISH').click();
    const d = p.last().data;
    assert.ok(!('z_user' in d) && !('z_session' in d), JSON.stringify(d));
    assert.ok('register' in d, 'asked to register again');
  }],
];

// A search answer of sources with code, description and activity.
function Found(rows) {
  return JSON.stringify({ n: 'srch', arr: 1, c: rows.map(([code, dscr, active]) => ({ n: 'r', a: [
    { n: 'code', v: code }, { n: 'dscr', v: dscr }, { n: 'active', v: active }] })) });
}

function Chosen(p, code) {
  p.el('z_srch').value = ' acme ';
  p.key('z_srch', 13);
  const r = p.last();
  assert.strictEqual(r.url, '/_z_sys_/exe');
  assert.strictEqual(r.data.source, 'acme');
  r.x.respond(200, Found([['A', 'Acme <b>', '1'], ['B', 'Beta', '0'], ['C', 'Gamma', '1']]));
  p.el('src_' + code).click();
}

sections.sources = [
  ['the result list, and one status request at a time, 2 seconds apart', () => {
    const p = Page();
    p.el('z_srch').value = 'x';
    p.el('z_srchb').click();
    p.last().x.respond(200, Found([['A', 'Acme <b>', '1'], ['B', 'Beta', '0']]));
    assert.strictEqual(p.el('src_A').value, 'Acme <b>');
    assert.strictEqual(p.d.querySelectorAll('#searchDiv b').length, 0);
    assert.strictEqual(p.d.activeElement.id, 'src_A');
    p.key('src_A', 27);
    assert.strictEqual(p.el('searchDiv').textContent, '');
    assert.strictEqual(p.d.activeElement.id, 'z_srch');
    for (const c of ['A', 'B', 'C']) Chosen(p, c);
    assert.strictEqual(p.of('srcTbl').length, 1, 'one outstanding');
    assert.deepStrictEqual(p.tabs('menuDiv'), ['home_t', 'source_t']);
    assert.strictEqual(p.w.doc.idtab, 'source');
    const rows = () => Array.from(p.el('sourcegrp').children).map((r) => r.id);
    assert.deepStrictEqual(rows(), ['rsorc_A', 'rsorc_B', 'rsorc_C']);
    p.of('srcTbl')[0].respond(200, JSON.stringify({ n: 'temp', arr: 1, c: [{ n: 'r', a: [{ n: 'source', v: 'B' }, { n: 'active', v: '1' }] }] }));
    assert.ok(p.el('srcimg_B').src.endsWith('/assets/images/Go.png'));
    assert.strictEqual(p.of('srcTbl').length, 1, 'not at once');
    p.advance(1999);
    assert.strictEqual(p.of('srcTbl').length, 1);
    p.advance(1);
    assert.strictEqual(p.of('srcTbl').length, 2, 'after 2 seconds');
    assert.deepStrictEqual(p.req(p.of('srcTbl')[1]).data, { A: '1', B: '1', C: '1', z_lang: 'ENGLISH' });
    Chosen(p, 'A');
    assert.deepStrictEqual(rows(), ['rsorc_B', 'rsorc_C', 'rsorc_A'], 'a listed source moves to the end');
    assert.strictEqual(p.of('srcTbl').length, 2, 'it joins the chain');
    p.el('tabsource').click();
    assert.deepStrictEqual(p.tabs('menuDiv'), ['home_t']);
    assert.strictEqual(p.w.doc.idtab, 'home');
    p.of('srcTbl')[1].respond(200, JSON.stringify({ n: 'temp', arr: 1, c: [] }));
    p.advance(10000);
    assert.strictEqual(p.of('srcTbl').length, 2, 'closing the list ends the requests');
  }],
];

// A menu answer: entries [txt, hk, pag, children].
function Menu(entries) {
  const tree = (e) => {
    const a = [{ n: 'txt', v: e[0] }];
    if (e[1] !== undefined) a.push({ n: 'hk', v: e[1] });
    if (e[2]) a.push({ n: 'pag', v: e[2] });
    const o = { n: 'e', a };
    if (e[3]) o.c = e[3].map(tree);
    return o;
  };
  return JSON.stringify({ n: 'menu', c: entries.map(tree) });
}

sections.menu = [
  ['entries, images, hot keys, pages and closing', () => {
    const p = Page();
    Chosen(p, 'A');
    p.key('source_A', 13);
    assert.strictEqual(p.w._z_source, 'A');
    const r = p.last();
    assert.strictEqual(r.url, '/indexW.zpl/exe');
    assert.strictEqual(r.data.z_source, 'A');
    assert.strictEqual(r.data.z_lang, 'ENGLISH');
    assert.strictEqual(p.el('erpdiv').nextElementSibling.id, 'referdiv');
    r.x.respond(200, Menu([['Sales', 'S', '', [['Invoice', '', 'zd_docFAC'], ['Bad', '', '../x'], ['Order', 'O', 'docORD']]],
                           ['Purchases', ''], ['payroll <i>', 'P']]));
    assert.deepStrictEqual(['_0', '_1', '_2'].map((i) => p.el(i).value), ['Sales [S]', 'Purchases', 'payroll <i> [P]']);
    assert.strictEqual(p.d.querySelectorAll('#erptbl i').length, 0);
    assert.strictEqual(p.el('i_0').getAttribute('src'), '/z_srv_A/assets/images/IndFolderC.png');
    assert.strictEqual(p.el('i_1').getAttribute('src'), '/z_srv_A/assets/images/IndBranch.png');
    assert.strictEqual(p.el('b_0').value, '+');
    assert.strictEqual(p.d.activeElement.id, '_0');
    // 112 looks for P and p: Purchases' hot key is its first character.
    let e = p.key('_0', 112);
    assert.ok(e.defaultPrevented);
    assert.strictEqual(p.d.activeElement.id, '_1');
    // A hot key on a closed entry whose own key matches opens it.
    p.el('_0').focus();
    p.key('_0', 83);
    assert.strictEqual(p.el('b_0').value, '-');
    assert.strictEqual(p.el('i_0').getAttribute('src'), '/assets/images/IndFolderO.png');
    assert.strictEqual(p.el('_0_0').style.fontSize, '11px');
    // An entry named "../x" sends nothing; "zd_" + name asks for name + "W.zpl".
    let n = p.sent.length;
    p.el('_0_1').click();
    assert.strictEqual(p.sent.length, n, 'no request for ../x');
    p.el('_1').click();
    assert.strictEqual(p.sent.length, n, 'an entry without pag opens nothing');
    p.key('_0_0', 13);
    let q = p.last();
    assert.strictEqual(q.url, '/docFACW.zpl/Page');
    assert.strictEqual(q.data.pag, 'docFAC');
    assert.deepStrictEqual(p.tabs('menuDiv'), ['home_t', 'source_t', 'erp_t', 'page_t']);
    assert.strictEqual(p.el('page').textContent, 'Invoice');
    q.x.respond(200, JSON.stringify({ n: '', v: '<p id=framed>framed</p>' }));
    assert.strictEqual(p.el('iframeZ').getAttribute('srcdoc'), '<p id=framed>framed</p>');
    p.el('_0_2').click();
    assert.strictEqual(p.last().url, '/docORDW.zpl/Page', 'a plain name the same way');
    // Closing ends on the tab before, whichever was shown.
    p.w.doc.openTab('config');
    p.el('tabpage').click();
    assert.strictEqual(p.w.doc.idtab, 'erp');
    assert.strictEqual(p.el('pagediv'), null);
    p.w.doc.openTab('home');
    p.key('z_pag', 39, { ctrl: true, shift: true });
    p.key('z_pag', 39, { ctrl: true, shift: true });
    assert.strictEqual(p.w.doc.idtab, 'erp');
    p.key('z_pag', 46, { ctrl: true, shift: true });
    assert.strictEqual(p.w.doc.idtab, 'source');
    assert.strictEqual(p.el('erpdiv'), null);
    p.w.doc.openTab('config');
    p.w.doc.sorc.Close();
    assert.strictEqual(p.w.doc.idtab, 'home');
    assert.ok(p.errors.length == 0, p.errors.join('; '));
  }],
  ['a deep menu is built to 64 levels', () => {
    const p = Page();
    p.w.doc.erp.open('A');
    let t = { n: 'm', c: [] }, at = t;
    for (let k = 0; k < 300; k++) { const n = { n: 'e', a: [{ n: 'txt', v: 'x' }], c: [] }; at.c.push(n); at = n; }
    p.last().x.respond(200, JSON.stringify(t));
    const depth = Math.max(...Object.keys(p.w.doc.erp.master).map((k) => k.split('_').length - 1));
    assert.strictEqual(depth, 64);
  }],
];

runSection(sections, section);
