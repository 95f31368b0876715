// The web table page in jsdom: a page that webPage returned in the engine, run with its
// script, a fake XMLHttpRequest that records each request, and a stand-in parent page.
// Usage: node tablepage_test.js PAGE.html SECTION OUT
//   OUT receives what a section hands back to the C++ side (a request body); ANSWER in the
//   environment names a file with a server answer for the sections that show one.
'use strict';
const fs = require('fs');
const assert = require('assert');
const { load, runSection } = require('./jsdom_page');

const [pagePath, section, outPath] = process.argv.slice(2);

// o.parent: 'frame' (a parent frame page, _z_id 'frame'), 'view' (a parent record page),
// or none (the page is the top window).
function Page(o) {
  const opts = o || {};
  const calls = [];
  const { w, sent, errors } = load(fs.readFileSync(pagePath, 'utf8'), {
    stub(w) {
      if (opts.parent) {
        const p = {
          _z_id: opts.parent,
          _z_source: 'src1',
          closeFrame: (v) => calls.push(['closeFrame', v]),
          doc: { dirMeta: (k) => calls.push(['dirMeta', k]) },
        };
        Object.defineProperty(w, 'parent', { value: p, configurable: true });
      }
    },
  });
  const key = (code, mods) => {
    const m = mods || {};
    return new w.KeyboardEvent('keydown', { keyCode: code, which: code, ctrlKey: !!m.ctrl, altKey: !!m.alt,
                                             shiftKey: !!m.shift, cancelable: true, bubbles: true });
  };
  // A key pressed on an element through its own handler; whether its default was prevented.
  const press = (id, code, mods) => { const e = key(code, mods); w.document.getElementById(id).dispatchEvent(e); return e.defaultPrevented; };
  const req = () => sent.map((x) => ({ url: x.url, mode: new URLSearchParams(x.body).get('mode'),
                                       data: JSON.parse(new URLSearchParams(x.body).get('data')), x }));
  // Spies on methods of the page's objects: each call is recorded, the method still runs
  // unless run is false.
  const spy = (obj, name, label, run) => {
    const f = obj[name];
    obj[name] = function () { calls.push([label].concat(Array.from(arguments))); return run === false ? undefined : f.apply(this, arguments); };
  };
  return { w, d: w.document, el: (id) => w.document.getElementById(id), key, press, sent, req, calls, errors, spy };
}

const shown = (p, id) => p.el(id).style.display;
const vis = (p, id) => p.el(id).style.visibility;
// Requests carry the key values and the portal globals the page took from its parent.
const keys = { code: 'A<1>', line: '2', z_source: 'src1' };
const sess = (o) => Object.assign(o, { z_source: 'src1' });

const sections = {
  ini: [
    ['doc.ini() completes: help rows hidden, the data tree holds the fields, the key field has the focus', () => {
      const p = Page({ parent: 'frame' });
      assert.ok(p.w.doc.search && p.w.doc.mssg, 'ini ran');
      for (const h of p.d.getElementsByClassName('help')) assert.strictEqual(h.style.display, 'none');
      assert.strictEqual(p.w.zml.get('code'), 'A<1>');
      assert.strictEqual(p.w.zml.get('name'), "O'Neil \"&\" <b>x</b>");
      assert.strictEqual(p.d.activeElement.id, 'code');
      assert.strictEqual(p.w._z_source, 'src1', 'the parent\'s globals are taken');
      assert.strictEqual(p.w._z_id, 'view');
      assert.strictEqual(p.sent.length, 0);
    }],
  ],
  // A web catalogue page: its start completes on the page's own fields.
  viewini: [
    ['doc.ini() completes on a catalogue page', () => {
      const p = Page({ parent: 'frame' });
      assert.ok(p.w.doc.search && p.w.doc.mssg, 'ini ran');
      assert.strictEqual(p.w.zml.get('code'), p.el('code').value);
      assert.strictEqual(p.d.activeElement.id, 'code');
      for (const h of p.d.getElementsByClassName('help')) assert.strictEqual(h.style.display, 'none');
      p.press('name' in p.w ? 'code' : 'code', 34);
      assert.strictEqual(p.req().pop().url, '/itemW.zpl/Server', 'its requests go to the table\'s page');
    }],
  ],
  keydown: [
    ['modifier keys alone do nothing', () => {
      const p = Page({ parent: 'frame' });
      for (const k of [16, 17, 18]) assert.strictEqual(p.press('name', k), false);
      assert.deepStrictEqual([p.sent.length, p.calls.length], [0, 0]);
    }],
    ['Ctrl+Shift with the arrows and Delete goes to the parent\'s dirMeta', () => {
      const p = Page({ parent: 'frame' });
      for (const k of [37, 38, 39, 46]) assert.ok(p.press('name', k, { ctrl: 1, shift: 1 }));
      assert.deepStrictEqual(p.calls, [['dirMeta', 37], ['dirMeta', 38], ['dirMeta', 39], ['dirMeta', 46]]);
    }],
    ['a plain key on a message button goes to the message box', () => {
      const p = Page({ parent: 'frame' });
      p.spy(p.w.doc.mssg, 'KeyDown', 'mssg.KeyDown', false);
      for (const id of ['yesMssg', 'noMssg', 'cancelMssg']) p.press(id, 39);
      assert.deepStrictEqual(p.calls, [['mssg.KeyDown', 39, 'yesMssg'], ['mssg.KeyDown', 39, 'noMssg'], ['mssg.KeyDown', 39, 'cancelMssg']]);
    }],
    ['Enter on the key field hands its value to the parent', () => {
      const p = Page({ parent: 'frame' });
      assert.ok(p.press('code', 13));
      assert.deepStrictEqual(p.calls, [['closeFrame', 'A<1>']]);
    }],
    ['Escape on the search elements closes the search', () => {
      const p = Page({ parent: 'frame' });
      p.spy(p.w.doc, 'SearchClose', 'SearchClose');
      for (const id of ['inpSearch', 'butSearch', 'butSearchO']) p.press(id, 27);
      assert.deepStrictEqual(p.calls, [['SearchClose'], ['SearchClose'], ['SearchClose']]);
    }],
    ['Escape asks to leave with the texts of a framed and of a top page, and restores the field', () => {
      for (const [parent, text, buttons] of [['frame', 'Do you to want to exit', ['visible', 'hidden', 'visible']],
                                             [undefined, 'Do you to want to apply to parent?', ['visible', 'visible', 'visible']]]) {
        const p = Page({ parent });
        p.el('name').value = 'typed';
        assert.ok(p.press('name', 27));
        assert.strictEqual(shown(p, 'divMssg'), 'block');
        assert.strictEqual(p.el('mssgMssg').textContent, text);
        assert.deepStrictEqual(['yesMssg', 'noMssg', 'cancelMssg'].map((id) => vis(p, id)), buttons);
        assert.strictEqual(p.el('name').value, "O'Neil \"&\" <b>x</b>", 'the stored value is shown again');
        assert.strictEqual(p.w.doc.mssg.idRtrnMssg, 'code', 'the key field is the return field');
        assert.strictEqual(p.sent.length, 0);
        p.w.Click('yesMssg');
        assert.deepStrictEqual(p.calls, parent ? [['closeFrame', 'A<1>']] : [], 'Yes hands the key to the parent');
      }
    }],
    ['the paging keys send their record requests, Ctrl+Delete asks first, F1 shows the help', () => {
      const p = Page({ parent: 'frame' });
      const rows = [[33, {}, 'prv'], [34, {}, 'nxt'], [35, { ctrl: 1 }, 'end'], [36, { ctrl: 1 }, 'ini']];
      for (const [k, m, mode] of rows) {
        assert.ok(p.press('name', k, m), 'prevented ' + k);
        const r = p.req().pop();
        assert.deepStrictEqual([r.url, r.mode, r.data], ['/itemW.zpl/Server', mode, Object.assign({ mode }, keys)]);
      }
      const n = p.sent.length;
      assert.ok(p.press('name', 46, { ctrl: 1 }));
      assert.strictEqual(p.sent.length, n, 'no request before the answer');
      assert.strictEqual(p.el('mssgMssg').textContent, 'Do you want to delete record');
      assert.deepStrictEqual(['yesMssg', 'noMssg', 'cancelMssg'].map((id) => vis(p, id)), ['visible', 'visible', 'hidden']);
      p.w.Click('noMssg');
      assert.strictEqual(p.sent.length, n, 'No deletes nothing');
      p.press('name', 46, { ctrl: 1 });
      p.w.Click('yesMssg');
      const del = p.req().pop();
      assert.deepStrictEqual([del.mode, del.data], ['del', Object.assign({ mode: 'del' }, keys)]);
      assert.ok(p.press('name', 112));
      for (const h of p.d.getElementsByClassName('help')) assert.strictEqual(h.style.display, 'table-row');
      p.press('name', 112);
      for (const h of p.d.getElementsByClassName('help')) assert.strictEqual(h.style.display, 'none');
    }],
    ['PageUp and PageDown on the field being edited send nothing; arrows on the tool bar go to the first field', () => {
      const p = Page({ parent: 'frame' });
      p.w.Paste('name');
      p.press('name', 33); p.press('name', 34);
      assert.strictEqual(p.sent.length, 0);
      for (const id of ['_z_butn', '_z_butcM']) {
        p.el('name').focus();
        assert.ok(p.press(id, 40));
        assert.strictEqual(p.d.activeElement.id, 'code', id);
      }
    }],
    ['Enter on an empty search input searches', () => {
      const p = Page({ parent: 'frame' });
      p.w.Click('_zs_grp');
      assert.ok(p.press('inpSearch', 13));
      const r = p.req().pop();
      assert.deepStrictEqual([r.url, r.mode, r.data], ['/itemGroupW.zpl/Server', 'search', sess({ val: '' })]);
    }],
  ],
  click: [
    ['every click line reaches its request, message or call', () => {
      const p = Page({ parent: 'frame' });
      p.spy(p.w.doc, 'SearchClose', 'SearchClose');
      p.spy(p.w.doc, 'SearchSrv', 'SearchSrv', false);
      p.w.Click('_zs_code');
      assert.deepStrictEqual([shown(p, 'divSearch'), p.el('pSearch').textContent, p.w.doc.search.tblSrch], ['block', 'Search item', 'item']);
      p.w.Click('butSearch'); p.w.Click('butSearchO');
      assert.strictEqual(shown(p, 'divSearch'), 'none');
      p.w.Click('_zs_grp');
      assert.strictEqual(p.w.doc.search.tblSrch, 'itemGroup');
      p.w.Click('_zs_name');
      assert.strictEqual(p.w.doc.search.tblSrch, 'itemGroup', 'no search line for a plain column');
      p.w.Click('tSearch', 0);
      assert.deepStrictEqual(p.calls.map((c) => c[0]), ['SearchSrv', 'SearchClose', 'SearchClose']);
      p.w.Click('_zf_grp');
      const f = p.req().pop();
      assert.deepStrictEqual([f.url, f.mode, f.data], ['/itemGroupW.zpl/Page', 'page', sess({ pag: 'itemGroup' })]);
      for (const [id, mode] of [['_z_buti', 'ini'], ['_z_butp', 'prv'], ['_z_butn', 'nxt'], ['_z_bute', 'end']]) {
        p.el('name').focus();
        p.w.Click(id);
        const r = p.req().pop();
        assert.deepStrictEqual([r.mode, r.data], [mode, Object.assign({ mode }, keys)]);
        assert.strictEqual(p.d.activeElement.id, 'code', id + ' focuses the key field');
      }
      p.calls.length = 0;
      for (const id of ['_z_butc', '_z_butcM', '_z_buta']) p.w.Click(id);
      assert.deepStrictEqual(p.calls, [['closeFrame', '_z_null'], ['closeFrame', '_z_null'], ['closeFrame', 'A<1>']]);
      p.w.Click('_z_butd');
      assert.strictEqual(p.el('mssgMssg').textContent, 'Do you want to delete record');
      p.spy(p.w.doc.mssg, 'Click', 'mssg.Click');
      p.w.Click('cancelMssg');
      assert.deepStrictEqual(p.calls.pop(), ['mssg.Click', 'cancelMssg']);
      assert.strictEqual(shown(p, 'divMssg'), 'none');
    }],
  ],
  answers: [
    ['SrvResp dispatches by mode', () => {
      const p = Page({ parent: 'frame' });
      p.spy(p.w.doc.search, 'SrvResp', 'search.SrvResp', false);
      p.spy(p.w.doc, 'SrchResp', 'SrchResp', false);
      p.spy(p.w.doc, 'UpdateResp', 'UpdateResp', false);
      p.spy(p.w, 'showFrameResp', 'showFrameResp', false);
      for (const m of ['search', 'match', 'ini', 'end', 'prv', 'nxt', 'del', 'update', 'page', 'other']) p.w.doc.SrvResp(m, { m });
      assert.deepStrictEqual(p.calls.map((c) => c[0]), ['search.SrvResp', 'SrchResp', 'SrchResp', 'SrchResp', 'SrchResp', 'SrchResp',
                                                        'SrchResp', 'UpdateResp', 'showFrameResp']);
    }],
    ['a record answer shows every field; a search answer fills the grid and its pick fetches the record', () => {
      const p = Page({ parent: 'frame' });
      p.w.Server('match', '{}');
      p.sent[0].respond(200, '{"n":"","c":[{"n":"code","v":"B"},{"n":"line","v":"1"},{"n":"name","v":"Beta <i>"},{"n":"qty","v":"3"}]}');
      assert.deepStrictEqual(['code', 'line', 'name', 'qty', 'grp'].map((id) => p.el(id).value), ['B', '1', 'Beta <i>', '3', '']);
      assert.strictEqual(p.w.zml.get('name'), 'Beta <i>');
      p.w.Click('_zs_code');
      p.w.Server('search', '{}');
      p.sent[1].respond(200, '{"n":"","c":[{"n":"doc","arr":"1","c":[{"n":"r0","a":[{"n":"code","v":"A"},{"n":"dscr","v":"A-Alpha"}]},' +
                             '{"n":"r1","a":[{"n":"code","v":"x\'y"},{"n":"dscr","v":"x\'y-<b>Quote</b>"}]}]}]}');
      assert.deepStrictEqual([0, 1].map((i) => p.w.scr.get('tSearch', i, 'z_dscr')), ['A-Alpha', "x'y-<b>Quote</b>"]);
      assert.strictEqual(p.el('tSearch').getElementsByTagName('b').length, 0, 'the result shows as text');
      p.w.Click('tSearch', 1);
      const [match, upd] = p.req().slice(-2);
      assert.deepStrictEqual([match.mode, match.data.code, upd.mode, upd.data.field, upd.data.value],
                             ['match', "x'y", 'update', 'code', "x'y"], 'SearchClose on the key field: Srch, then Update');
      assert.strictEqual(shown(p, 'divSearch'), 'none');
      p.w.doc.SrvResp('page', { v: '<p>framed</p>' });
      assert.deepStrictEqual([p.el('iframeZ').getAttribute('srcdoc'), shown(p, 'divFrame')], ['<p>framed</p>', 'block']);
      p.w.closeFrame('G7');
      assert.strictEqual(shown(p, 'divFrame'), 'none');
    }],
    ['Change on inpSearch searches and sends an Update the server answers empty', () => {
      const p = Page({ parent: 'frame' });
      p.w.Click('_zs_grp');
      p.el('inpSearch').value = 'bolt';
      p.w.Change('inpSearch');
      const [srch, upd] = p.req();
      assert.deepStrictEqual([srch.url, srch.mode, srch.data], ['/itemGroupW.zpl/Server', 'search', sess({ val: 'bolt' })]);
      assert.deepStrictEqual([upd.url, upd.mode, upd.data], ['/itemW.zpl/Server', 'update',
                             Object.assign({ mode: 'update', field: 'inpSearch', value: 'bolt' }, keys)]);
      fs.writeFileSync(outPath, upd.x.body);
    }],
  ],
  // A typed value's update request, for the C++ side to post.
  capture: [
    ['a changed field sends its update', () => {
      const p = Page({ parent: 'frame' });
      p.el('name').value = "<b>x'y\\</b> & \"q\"";
      p.w.Change('name');
      const r = p.req().pop();
      assert.deepStrictEqual([r.mode, r.data.field, r.data.value], ['update', 'name', "<b>x'y\\</b> & \"q\""]);
      fs.writeFileSync(outPath, r.x.body);
    }],
  ],
  show: [
    ['the stored texts come back unchanged, as text', () => {
      const p = Page({ parent: 'frame' });
      p.w.Server('match', '{}');
      p.sent[0].respond(200, fs.readFileSync(process.env.ANSWER, 'utf8'));
      assert.strictEqual(p.el('name').value, "<b>x'y\\</b> & \"q\"");
      assert.strictEqual(p.d.getElementsByTagName('b').length, 0, 'no markup was made');
    }],
  ],
};

runSection(sections, section);
