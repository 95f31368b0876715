// The client library in jsdom on a page made of the shared blocks (the search and message
// dialogs), a few fields, a grid div and the library itself: the screen helpers, the grids,
// the search panel and the message box. jsdom does no layout, so widths are stubbed.
// Usage: node dom_test.js PAGE.html SECTION   (SECTION: screen, grid or dialogs)
'use strict';
const fs = require('fs');
const assert = require('assert');
const { JSDOM } = require('jsdom');
const { runSection } = require('./jsdom_page');

const [pagePath, section] = process.argv.slice(2);
const html = fs.readFileSync(pagePath, 'utf8');

// A fresh page for every case, its scripts run.
function Page() {
  const dom = new JSDOM(html, { runScripts: 'dangerously', url: 'http://localhost/' });
  const w = dom.window;
  const d = w.document;
  const el = (id) => d.getElementById(id);
  const key = (code, mods) => {
    const m = mods || {};
    return new w.KeyboardEvent('keydown', { keyCode: code, charCode: code, ctrlKey: !!m.ctrl, altKey: !!m.alt,
                                             shiftKey: !!m.shift, cancelable: true, bubbles: true });
  };
  const press = (code, mods) => new w.KeyboardEvent('keypress', { keyCode: code, charCode: code,
                                                                   ctrlKey: !!(mods && mods.ctrl), cancelable: true });
  const active = () => d.activeElement;
  const marked = (e) => e.style.backgroundColor !== '';
  // The page's call record as plain node arrays (the page's arrays belong to its realm).
  const calls = (...names) => JSON.parse(JSON.stringify(w.calls)).filter((c) => names.includes(c[0]));
  // A grid t1 with the given columns and n rows; its cell (row, col).
  const grid = (cols, n, foot) => {
    w.zml.defArray('t1', 'cols');
    cols.forEach((c, j) => {
      for (const k of Object.keys(c)) w.zml.set('t1', 'cols', j, k, c[k]);
    });
    w.scr.iniTbl('t1', foot);
    w.scr.CheckTbl('t1', n - 1);
    w.scr.NormalizeTbl('t1');
  };
  const rows = () => el('t1').children[1].children;
  const cell = (i, col) => w.scr.Get('t1', i, col);
  return { w, d, el, key, press, active, marked, calls, grid, rows, cell };
}

const cols3 = [{ col: 'a', dscr: 'A', width: 40 }, { col: 'b', dscr: 'B', type: 1, width: 50 },
               { col: 'c', dscr: 'C', width: 60 }];

const sections = {
  screen: [
    ['get trims and writes the value back', (p) => {
      assert.strictEqual(p.w.scr.get('f1'), '12');
      assert.strictEqual(p.el('f1').value, '12');
      assert.strictEqual(p.w.scr.val('f1'), 12);
      assert.strictEqual(p.w.scr.get('missing'), '');
      assert.strictEqual(p.w.scr.get(''), '');
    }],
    ['set takes its two shapes only', (p) => {
      p.el('f2').value = 'old';
      p.w.scr.set('f2');
      assert.strictEqual(p.el('f2').value, 'old');
      p.w.scr.set('f2', 'x');
      assert.strictEqual(p.el('f2').value, 'x');
      p.grid(cols3, 3);
      p.w.scr.set('t1', 2, 'c');
      assert.strictEqual(p.cell(2, 'c').value, '');
      p.w.scr.set('t1', 2, 'c', 'v');
      assert.strictEqual(p.cell(2, 'c').value, 'v');
      assert.strictEqual(p.w.scr.get('t1', 5, 'c'), '', 'no row 5');
      assert.strictEqual(p.w.scr.get('t1', 1, 'zz'), '', 'no such column');
      p.w.scr.toUpperCase('t1', 2, 'c');
      assert.strictEqual(p.cell(2, 'c').value, 'V');
    }],
    ['attributes, checks, inner HTML and removal', (p) => {
      p.w.scr.setAttr('f2', 'data-x', '1');
      assert.strictEqual(p.w.scr.getAttr('f2', 'data-x'), '1');
      assert.strictEqual(p.w.scr.getAttr('f2', 'nope'), '');
      p.grid(cols3, 2);
      p.w.scr.setAttr('t1', 1, 'a', 'data-y', '2');
      assert.strictEqual(p.w.scr.getAttr('t1', 1, 'a', 'data-y'), '2');
      p.w.scr.setChecked('cb', true);
      assert.strictEqual(p.w.scr.getChecked('cb'), true);
      assert.strictEqual(p.w.scr.getChecked('none'), false);
      p.w.scr.setInner('sp', '<b>x</b>');
      assert.strictEqual(p.w.scr.getInner('sp'), '<b>x</b>');
      assert.strictEqual(p.w.scr.isClass('f1', 'dir'), true);
      assert.strictEqual(p.w.scr.isClass('none', 'dir'), false);
      p.w.scr.attrClass('wc', 'hidden', true);
      assert.strictEqual(p.el('w2').hidden, true);
      p.w.scr.del('sp');
      assert.strictEqual(p.el('sp'), null);
      assert.strictEqual(p.w.scr.WinFrame('none'), undefined);
    }],
    ['Visible sets the class texts', (p) => {
      const f = p.el('f3');
      p.w.scr.Visible('f3', true);
      assert.strictEqual(f.className, 'Stndr dir');
      assert.strictEqual(f.style.visibility, 'visible');
      p.w.scr.Visible('f3', true, 2);
      assert.strictEqual(f.className, 'StndrF dir');
      p.w.scr.Visible('f3', false, 1);
      assert.strictEqual(f.className, 'StndrD');
      assert.strictEqual(f.style.visibility, 'hidden');
      p.w.scr.Visible('f3', true, 1);
      assert.strictEqual(f.className, 'Stndr dir');
      p.w.scr.VisibleClass('wc', false);
      assert.strictEqual(p.el('w3').style.visibility, 'hidden');
    }],
    ['maxWidth takes the widest minus the padding, or 10 px', (p) => {
      [80, 120, 100].forEach((v, k) => Object.defineProperty(p.el('w' + (k + 1)), 'clientWidth', { value: v }));
      p.w.scr.maxWidth('wc', 20);
      for (const id of ['w1', 'w2', 'w3']) assert.strictEqual(p.el(id).style.width, '100px');
      p.w.scr.maxWidth('wc', 130);
      for (const id of ['w1', 'w2', 'w3']) assert.strictEqual(p.el(id).style.width, '10px');
      p.w.scr.maxWidth('wc');
      assert.strictEqual(p.el('w1').style.width, '120px');
    }],
    ['Page Up and Page Down go to the ends of the focus order, unless marked', (p) => {
      p.grid(cols3, 2);
      p.el('f2').focus();
      let ev = p.key(33);
      p.w.scr.KeyDown(ev, 'f2');
      assert.strictEqual(p.active().id, 'f1');
      assert.ok(ev.defaultPrevented);
      p.w.scr.KeyDown(p.key(34), 'f1');
      assert.strictEqual(p.active().id, 'f3');
      p.w.scr.setPrv('f3');
      ev = p.key(33);
      p.w.scr.KeyDown(ev, 'f3');
      assert.strictEqual(p.active().id, 'f3', 'a marked field keeps the arrows');
      assert.ok(!ev.defaultPrevented);
    }],
    ['Dir: no move past the ends, and into a grid at row 0', (p) => {
      p.grid(cols3, 2);
      assert.strictEqual(p.w.scr.Dir(39, 'f3'), 0);
      assert.strictEqual(p.w.scr.Dir(37, 'f1'), 0);
      p.el('cb').focus();
      assert.strictEqual(p.w.scr.Dir(40, 'cb'), 1);
      assert.strictEqual(p.active(), p.cell(0, 'a'), 'Down enters the grid');
      assert.strictEqual(p.w.scr.Dir(38, 'f2'), 1);
      assert.strictEqual(p.active().id, 'f1');
      assert.strictEqual(p.w.scr.Dir(37, 'nowhere'), 1, 'a field outside the order goes to the last');
      assert.strictEqual(p.active().id, 'f3');
    }],
    ['the editing mark follows F2, Escape, Tab and Enter', (p) => {
      const s = p.w.scr, f = p.el('f2');
      s.KeyDown(p.key(113), 'f2');
      assert.ok(p.marked(f));
      assert.strictEqual(f.style.backgroundColor, 'rgb(255, 255, 204)');
      assert.strictEqual(f.style.color, 'black');
      s.KeyDown(p.key(113), 'f2');
      assert.ok(!p.marked(f), 'a second F2 unmarks');
      s.KeyDown(p.key(8), 'f2');
      assert.ok(p.marked(f), 'Backspace marks');
      s.KeyDown(p.key(27), 'f1');
      assert.ok(p.marked(f), 'Escape on another field leaves the mark');
      s.KeyDown(p.key(27), 'f2');
      assert.ok(!p.marked(f));
      s.KeyDown(p.key(46), 'f2');
      s.KeyDown(p.key(9), 'f1');
      assert.ok(!p.marked(f), 'Tab always unmarks');
      s.KeyDown(p.key(46), 'cb');
      assert.ok(!p.marked(p.el('cb')), 'a checkbox is never marked');
      s.KeyPress(p.press(13), 'f2');
      assert.ok(!p.marked(f), 'Enter does not mark an input');
      s.KeyPress(p.press(65), 'f2');
      assert.ok(p.marked(f), 'a typed character does');
      s.KeyPress(p.press(65, { ctrl: true }), 'f1');
      assert.ok(!p.marked(p.el('f1')));
      s.KeyDown(p.key(13), 'f2');
      assert.ok(!p.marked(f), 'Enter ends the mark of an input');
      s.KeyPress(p.press(13), 'ta');
      assert.ok(p.marked(p.el('ta')), 'Enter marks a text area');
      s.KeyDown(p.key(13), 'ta');
      assert.ok(p.marked(p.el('ta')), 'and keeps its mark');
      s.Focus('f1');
      assert.ok(!p.marked(p.el('ta')), 'focusing another field ends the mark');
      s.Focus('f3');
      p.el('f1').focus();
      s.focusLast();
      assert.strictEqual(p.active().id, 'f3');
    }],
    ['cookies', (p) => {
      let written = null;
      Object.defineProperty(p.d, 'cookie', { configurable: true, get: () => 'a=1; b=2', set: (v) => { written = v; } });
      p.w.scr.setCookie('n', 'v', 0);
      assert.strictEqual(written, 'n=v; ');
      p.w.scr.setCookie('n', 'v', 2);
      assert.ok(/^n=v; expires=.* GMT$/.test(written), written);
      assert.strictEqual(p.w.scr.getCookie('b'), '2');
      assert.strictEqual(p.w.scr.getCookie('a'), '1');
      assert.strictEqual(p.w.scr.getCookie('c'), '');
    }],
  ],

  grid: [
    ['three columns, one row, a footer', (p) => {
      p.grid(cols3, 1, true);
      const g = p.el('t1');
      assert.strictEqual(g.children.length, 3);
      for (const k of g.children) assert.strictEqual(k.className, 'RowGrp');
      const hr = g.children[0].children[0];
      assert.strictEqual(hr.className, 'Row Gray');
      assert.deepStrictEqual([...hr.children].map((c) => c.textContent), ['', 'A', 'B', 'C']);
      assert.strictEqual(hr.children[2].className, 'Cell tdTbl2 _z_j_t12');
      const r = p.rows();
      assert.strictEqual(r.length, 1);
      assert.strictEqual(r[0].children.length, 4);
      assert.strictEqual(r[0].children[0].textContent, '1');
      assert.strictEqual(r[0].children[3].className, 'Cell tdTbl _z_j_t13');
      assert.strictEqual(r[0].children[3].getAttribute('title'), 'c');
      assert.strictEqual(p.w.zml.N('t1', 'child'), 1);
      const fr = g.children[2].children[0];
      assert.strictEqual(fr.children.length, 4);
      const total = p.el('_z0_b');
      assert.ok(total && total.disabled && total.type === 'number');
      assert.strictEqual(p.cell(0, 'b').type, 'number');
      assert.strictEqual(p.cell(0, 'b').getAttribute('style'), 'text-align:right;width:50px');
      assert.strictEqual(p.cell(0, 'a').getAttribute('onkeydown'), "KeyDown(event,'t1',0,'a')");
      assert.strictEqual(p.cell(0, 'a').className, 't1');
      assert.ok(!p.cell(0, 'c').disabled, 'no data cell of the last row is disabled');
    }],
    ['the image-button columns show empty headers', (p) => {
      const codes = [['?', 'Pag_Search.png', 'Search'], ['!', 'Import.png', 'Table edition'],
                     ['v', 'Down.png', 'Insert record'], ['x', 'Delete2.png', 'Delete record'],
                     ['&', 'Import.png', 'Auxiliary Control']];
      p.grid(codes.map((c, j) => ({ col: 'i' + j, dscr: c[0], type: 9 })).concat([{ col: 'z', dscr: '<b>z</b>' }]), 1);
      const hr = p.el('t1').children[0].children[0];
      for (let j = 0; j < codes.length; j++) {
        assert.strictEqual(hr.children[j + 1].textContent, '');
        const e = p.cell(0, 'i' + j);
        assert.strictEqual(e.type, 'image');
        assert.strictEqual(e.getAttribute('src'), '/srv/assets/images/' + codes[j][1]);
        assert.strictEqual(e.title, codes[j][2]);
      }
      assert.strictEqual(hr.children[6].textContent, '<b>z</b>', 'a header is text, never markup');
      assert.strictEqual(hr.children[6].querySelector('b'), null);
    }],
    ['invsbl hides a column only while stored is new', (p) => {
      const cols = [{ col: 'a', width: 10 }, { col: 'b', invsbl: 1, width: 10 }, { col: 'c', width: 10 }];
      p.w.zml.set('stored', 'new');
      p.grid(cols, 2, true);
      const g = p.el('t1');
      assert.strictEqual(g.children[0].children[0].children[2].style.display, 'none');
      assert.strictEqual(p.rows()[1].children[2].style.display, 'none');
      assert.strictEqual(g.children[2].children[0].children[2].style.display, 'none');
      assert.strictEqual(p.rows()[1].children[3].style.display, 'table-cell');
      p.cell(0, 'a').focus();
      p.w.scr.DirTbl(39, 't1', 0, 'a');
      assert.strictEqual(p.active(), p.cell(0, 'c'), 'Right skips the hidden column');
      p.w.zml.set('stored', 'stored');
      p.w.scr.NormalizeTbl('t1');
      assert.strictEqual(p.rows()[1].children[2].style.display, 'table-cell');
      p.w.scr.DirTbl(39, 't1', 0, 'a');
      assert.strictEqual(p.active(), p.cell(0, 'b'));
    }],
    ['Ctrl+Enter and Ctrl+Delete on row 2 of five', (p) => {
      p.grid(cols3, 5);
      for (let i = 0; i < 5; i++) { p.w.zml.set('t1', 'child', i, 'a', 'r' + i); p.w.scr.set('t1', i, 'a', 'r' + i); }
      p.w.scr.KeyDownTbl(p.key(13, { ctrl: true }), 't1', 2, 'a');
      assert.strictEqual(p.rows().length, 6);
      assert.strictEqual(p.w.zml.N('t1', 'child'), 6);
      assert.strictEqual(p.cell(2, 'a').value, '');
      assert.strictEqual(p.w.zml.get('t1', 'child', 2, 'a'), '');
      assert.strictEqual(p.cell(3, 'a').value, 'r2');
      assert.strictEqual(p.w.zml.get('t1', 'child', 3, 'a'), 'r2');
      assert.deepStrictEqual([...p.rows()].map((r) => r.children[0].textContent), ['1', '2', '3', '4', '5', '6']);
      assert.strictEqual(p.active(), p.cell(2, 'a'));
      assert.strictEqual(p.cell(3, 'a').getAttribute('onfocus'), "Focus('t1',3,'a')", 'the handlers follow the row');
      p.w.scr.KeyDownTbl(p.key(46, { ctrl: true }), 't1', 2, 'a');
      p.w.scr.KeyDownTbl(p.key(46, { ctrl: true }), 't1', 2, 'a');
      assert.strictEqual(p.rows().length, 4);
      assert.strictEqual(p.cell(2, 'a').value, 'r3');
      assert.strictEqual(p.w.zml.get('t1', 'child', 2, 'a'), 'r3');
      p.w.scr.KeyDownTbl(p.key(46, { ctrl: true }), 't1', 3, 'a');
      assert.strictEqual(p.rows().length, 3, 'the last row can go');
      p.w.zml.defArray('t1', 'cols');
      [{ col: '_z_del', type: 9, dscr: 'x' }, { col: 'a' }].forEach((c, j) => {
        for (const k of Object.keys(c)) p.w.zml.set('t1', 'cols', j, k, c[k]);
      });
      p.w.scr.rstTbl('t1');
      p.w.scr.CheckTbl('t1', 2);
      p.w.scr.NormalizeTbl('t1');
      p.w.scr.set('t1', 1, 'a', 'second');
      p.w.scr.ClickTbl('t1', 0, '_z_del');
      assert.strictEqual(p.rows().length, 2);
      assert.strictEqual(p.cell(0, 'a').value, 'second');
    }],
    ['rows come and go only at real positions', (p) => {
      p.grid(cols3, 1);
      p.w.scr.addRcrdTbl('t1', -1);
      p.w.scr.addRcrdTbl('t1', 2);
      assert.strictEqual(p.rows().length, 1);
      p.w.scr.CheckTbl('t1', 0);
      assert.strictEqual(p.rows().length, 1);
      p.w.scr.CheckTbl('t1', 4);
      assert.strictEqual(p.rows().length, 5);
      assert.strictEqual(p.w.zml.N('t1', 'child'), 5);
      p.w.scr.delRcrdTbl('t1', 5);
      assert.strictEqual(p.rows().length, 5);
      p.w.zml.ins('t1', 'child', -1);
      p.w.scr.addRcrdTbl('t1', 0);
      p.w.scr.delRcrdTbl('t1', 0);
      p.w.scr.CheckTbl('t1', 9);
      p.w.scr.NormalizeTbl('t1');
      assert.strictEqual(p.rows().length, 5, 'tree and screen disagree: nothing changes');
    }],
    ['a select column takes its options from z_unit', (p) => {
      p.grid([{ col: 'u', type: 8, width: 30 }, { col: 'q' }], 2);
      p.w.zml.defArray('t1', 'child', 1, 'z_unit');
      p.w.zml.set('t1', 'child', 1, 'z_unit', 0, 'val', 'pc');
      p.w.zml.set('t1', 'child', 1, 'z_unit', 0, 'txt', 'Piece');
      p.w.zml.set('t1', 'child', 1, 'z_unit', 1, 'val', 'bx');
      p.w.zml.set('t1', 'child', 1, 'z_unit', 1, 'txt', 'Box <12>');
      p.w.zml.set('t1', 'child', 1, 'z_unit', 'bx');
      p.w.scr.NormalizeTbl('t1');
      const s = p.cell(1, 'u');
      assert.deepStrictEqual([...s.options].map((o) => [o.value, o.textContent]), [['pc', 'Piece'], ['bx', 'Box <12>']]);
      assert.strictEqual(s.value, 'bx');
      p.w.scr.NormalizeTbl('t1');
      assert.strictEqual(s.options.length, 2, 'rebuilt, not added to');
      assert.strictEqual(p.cell(0, 'u').options.length, 0);
      assert.strictEqual(s.getAttribute('onchange'), "Change('t1',1,'u')");
    }],
    ['DirTbl answers 0 at the edges and skips disabled columns', (p) => {
      p.grid([{ col: 'a' }, { col: 'd', dsbl: 1 }, { col: 'r', dsbl: 2 }, { col: 'z', dsbl: 1 }], 3);
      const s = p.w.scr;
      assert.strictEqual(s.DirTbl(38, 't1', 0, 'a'), 0, 'Up in row 0');
      assert.strictEqual(s.DirTbl(40, 't1', 2, 'a'), 0, 'Down in the last row');
      assert.strictEqual(s.DirTbl(39, 't1', 1, 'a'), 1);
      assert.strictEqual(p.active(), p.cell(1, 'r'), 'Right skips the disabled column, not the read-only one');
      assert.ok(p.cell(1, 'r').readOnly && !p.cell(1, 'r').disabled);
      assert.ok(p.cell(1, 'd').disabled);
      assert.strictEqual(p.cell(1, 'd').className, 't1D');
      assert.strictEqual(s.DirTbl(35, 't1', 1, 'a'), 1);
      assert.strictEqual(p.active(), p.cell(1, 'r'), 'End: the last enterable column');
      assert.strictEqual(s.DirTbl(35, 't1', 1, 'r'), 1);
      assert.strictEqual(p.active(), p.cell(2, 'r'), 'End there: the last row');
      assert.strictEqual(s.DirTbl(35, 't1', 2, 'r'), 0);
      assert.strictEqual(s.DirTbl(36, 't1', 2, 'r'), 1);
      assert.strictEqual(p.active(), p.cell(2, 'a'));
      assert.strictEqual(s.DirTbl(36, 't1', 2, 'a'), 1);
      assert.strictEqual(p.active(), p.cell(0, 'a'), 'Home there: row 0');
      assert.strictEqual(s.DirTbl(36, 't1', 0, 'a'), 0);
      assert.strictEqual(s.DirTbl(37, 't1', 0, 'r'), 1);
      assert.strictEqual(p.active(), p.cell(0, 'a'), 'Left skips the disabled column');
      assert.strictEqual(s.DirTbl(39, 't1', 0, 'r'), 1);
      assert.strictEqual(p.active(), p.cell(0, 'r'), 'Right at the last enterable column stays');
      assert.strictEqual(s.DirTbl(36, 't1'), 1);
      assert.strictEqual(p.active(), p.cell(0, 'a'), 'Home without a column: row 0');
      const ev = p.key(40);
      assert.strictEqual(s.KeyDownTbl(ev, 't1', 2, 'a'), 0);
      assert.ok(ev.defaultPrevented);
      s.setPrv('t1', 1, 'a');
      assert.strictEqual(s.KeyDownTbl(p.key(40), 't1', 1, 'a'), 1);
      assert.ok(p.marked(p.cell(1, 'a')), 'the arrows stay in a marked cell');
      s.KeyDownTbl(p.key(27), 't1', 1, 'a');
      assert.ok(!p.marked(p.cell(1, 'a')));
    }],
  ],

  dialogs: [
    ['an empty reply leaves one empty row, shown, with the focus', (p) => {
      p.w.doc.search.Display('f1', 0, '', 'acrCustomer');
      assert.strictEqual(p.el('divSearch').style.display, 'block');
      assert.strictEqual(p.el('pSearch').innerHTML, 'Search acrCustomer');
      assert.strictEqual(p.active().id, 'inpSearch');
      p.w.doc.search.SrvResp({ c: [{ n: 'doc', arr: 1, c: [] }] });
      assert.strictEqual(p.el('tSearch').children[1].children.length, 1);
      assert.strictEqual(p.el('tSearch').style.display, 'table');
      assert.strictEqual(p.active(), p.w.scr.Get('tSearch', 0, 'z_dscr'));
    }],
    ['three rows show their descriptions and keep their codes', (p) => {
      p.w.doc.search.Display('f2', 0, '', 'items');
      const rowsOf = (n) => ({ n: 'doc', arr: '1', c: n.map((r) => ({ a: [{ n: 'code', v: r[0] }, { n: 'dscr', v: r[1] }] })) });
      p.w.doc.search.SrvResp({ c: [rowsOf([['A', 'First'], ['B', 'Second <b>'], ['C', 'Third']])] });
      const g = p.el('tSearch');
      assert.strictEqual(g.children[1].children.length, 3);
      assert.deepStrictEqual([0, 1, 2].map((i) => p.w.scr.get('tSearch', i, 'z_dscr')), ['First', 'Second <b>', 'Third']);
      assert.deepStrictEqual([0, 1, 2].map((i) => p.w.zml.get('tSearch', 'child', i, 'z_code')), ['A', 'B', 'C']);
      p.w.doc.search.Close();
      assert.strictEqual(p.el('divSearch').style.display, 'none');
      assert.strictEqual(p.active().id, 'f2', 'the focus goes back to the field');
      assert.strictEqual(g.children[1].children.length, 1);
    }],
    ['the ways between the search input and its grid', (p) => {
      p.w.doc.search.Display('f1', 0, '', 'items');
      p.w.doc.search.SrvResp({ c: [{ n: 'doc', arr: 1, c: [{ a: [{ n: 'dscr', v: 'x' }] }, { a: [{ n: 'dscr', v: 'y' }] }] }] });
      for (const k of [40, 35]) {
        p.el('inpSearch').focus();
        p.el('inpSearch').dispatchEvent(p.key(k));
        assert.strictEqual(p.active(), p.w.scr.Get('tSearch', 0, 'z_dscr'), 'key ' + k + ' enters row 0');
      }
      p.w.doc.search.KeyDown(p.key(38), 0, 'z_dscr');
      assert.strictEqual(p.active().id, 'inpSearch', 'Up in row 0 goes back');
      p.w.scr.focus('tSearch', 0, 'z_dscr');
      p.w.doc.search.KeyDown(p.key(36), 0, 'z_dscr');
      assert.strictEqual(p.active().id, 'inpSearch', 'and so does Home there');
      p.w.scr.focus('tSearch', 0, 'z_dscr');
      p.w.doc.search.KeyDown(p.key(40), 0, 'z_dscr');
      assert.strictEqual(p.active(), p.w.scr.Get('tSearch', 1, 'z_dscr'));
    }],
    ['a box with only No', (p) => {
      p.w.doc.MssgDisplay('', 'Title', 'Text', 'f1', 0, '', '', 'No', '');
      assert.strictEqual(p.el('divMssg').style.display, 'block');
      assert.strictEqual(p.el('titleMssg').innerHTML, 'Title');
      assert.strictEqual(p.el('mssgMssg').innerHTML, 'Text');
      assert.strictEqual(p.el('yesMssg').style.visibility, 'hidden');
      assert.strictEqual(p.el('cancelMssg').style.visibility, 'hidden');
      assert.strictEqual(p.el('noMssg').style.visibility, 'visible');
      assert.strictEqual(p.el('noMssg').innerHTML, 'No');
      assert.strictEqual(p.active().id, 'noMssg');
      const ev = p.key(27);
      p.el('noMssg').dispatchEvent(ev);
      assert.ok(ev.defaultPrevented);
      assert.strictEqual(p.el('divMssg').style.display, 'none', 'Escape pressed No');
      assert.strictEqual(p.active().id, 'f1');
      assert.deepStrictEqual(p.calls('Disable'), [['Disable', true], ['Disable', false]]);
      p.w.doc.MssgDisplay('exit', 'T', 'M', 'f1', 0, '', '', 'No', '', 'f2');
      p.el('f2').value = ' back ';
      p.el('noMssg').dispatchEvent(p.key(89));
      assert.deepStrictEqual(p.calls('closeFrame'), [['closeFrame', 'back']],
                             'Y presses Yes though it is not offered');
    }],
    ['a box with three buttons: Left and Right', (p) => {
      p.w.doc.MssgDisplay('', 'T', 'M', 'f1', 0, '', 'Yes', 'No', 'Cancel');
      assert.strictEqual(p.active().id, 'yesMssg');
      const go = (code, from, to) => {
        p.el(from).dispatchEvent(p.key(code));
        assert.strictEqual(p.active().id, to, code + ' on ' + from);
      };
      go(39, 'yesMssg', 'noMssg');
      go(39, 'noMssg', 'cancelMssg');
      go(37, 'cancelMssg', 'noMssg');
      go(37, 'noMssg', 'yesMssg');
      p.el('yesMssg').dispatchEvent(p.key(67));
      assert.strictEqual(p.el('divMssg').style.display, 'none', 'C pressed Cancel');
    }],
    ['the modes exit and delete', (p) => {
      const closes = () => p.calls('closeFrame', 'Srch');
      p.el('f2').value = 'value';
      p.w.doc.MssgDisplay('exit', 'T', 'M', 'f1', 0, '', 'Yes', 'No', 'Cancel', 'f2');
      p.w.doc.mssg.Click('yesMssg');
      p.w.doc.MssgDisplay('exit', 'T', 'M', 'f1', 0, '', 'Yes', 'No', 'Cancel');
      p.w.doc.mssg.Click('yesMssg');
      p.w.doc.MssgDisplay('exit', 'T', 'M', 'f1', 0, '', 'Yes', 'No', 'Cancel', 'f2');
      p.w.doc.mssg.Click('noMssg');
      p.w.doc.MssgDisplay('exit', 'T', 'M', 'f1', 0, '', 'Yes', 'No', 'Cancel', 'f2');
      p.w.doc.mssg.Click('cancelMssg');
      assert.deepStrictEqual(closes(), [['closeFrame', 'value'], ['closeFrame', ''], ['closeFrame', '_z_null']]);
      p.w.doc.MssgDisplay('delete', 'T', 'M', 'f1', 0, '', 'Yes', 'No');
      p.w.doc.mssg.Click('noMssg');
      p.w.doc.MssgDisplay('delete', 'T', 'M', 'f1', 0, '', 'Yes', 'No');
      p.w.doc.mssg.Click('yesMssg');
      p.w.doc.MssgDisplay('ERP', 'T', 'M', 'f1', 0, '', 'Yes', 'No');
      p.w.doc.mssg.Click('yesMssg');
      assert.deepStrictEqual(closes().slice(3), [['Srch', 'del']]);
      assert.deepStrictEqual(p.calls('CloseERP'), [['CloseERP', 'erp']]);
      p.w.doc.MssgDisplay('', 'T', 'M', 't1', 2, 'a', 'Yes', '', '', 'b');
      p.w.doc.mssg.Click('yesMssg');
    }],
    ['MssgClose returns the focus by column and return id', (p) => {
      p.grid(cols3, 3);
      const close = (id, i, col, rtrn) => {
        p.el('f3').focus();
        p.w.doc.MssgDisplay('', 'T', 'M', id, i, col, 'Yes', '', '', rtrn);
        p.w.doc.mssg.Click('yesMssg');
        return p.active();
      };
      assert.strictEqual(close('f1', 0, '', ''), p.el('f1'), 'neither: the field that raised it');
      assert.strictEqual(close('f1', 0, '', 'f2'), p.el('f2'), 'a return id alone');
      assert.strictEqual(close('t1', 2, 'a', 'c'), p.cell(2, 'c'), 'both: the return id names the column');
      assert.strictEqual(close('t1', 1, 'b', ''), p.cell(1, 'b'), 'a column alone');
    }],
  ],
};

runSection(sections, section, Page);
