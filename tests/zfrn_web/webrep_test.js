// The web report page in jsdom: pages that webPage returned in the engine, run with their
// scripts and a fake XMLHttpRequest that records each request and answers on demand; the
// report reply is what the page's Server answered in the engine.
// Usage: node webrep_test.js PAGE.html EMPTY.html REPLY.json SECTION
'use strict';
const fs = require('fs');
const assert = require('assert');
const { load, runSection } = require('./jsdom_page');

const [pagePath, emptyPath, replyPath, section] = process.argv.slice(2);

function Page(path) {
  const { w, sent, errors } = load(fs.readFileSync(path, 'utf8'), {
    stub(w, errors) { w.alert = () => errors.push('alert ran'); },
  });
  const key = (type, code, mods) => {
    const m = mods || {};
    return new w.KeyboardEvent(type, { keyCode: code, which: code, charCode: type == 'keypress' ? code : 0,
                                       ctrlKey: !!m.ctrl, altKey: !!m.alt, shiftKey: !!m.shift,
                                       cancelable: true, bubbles: true });
  };
  const req = () => sent.map((x) => ({ url: x.url, method: x.method, async: x.async, type: x.headers['Content-type'],
                                       mode: new URLSearchParams(x.body).get('mode'),
                                       data: JSON.parse(new URLSearchParams(x.body).get('data')), x }));
  const el = (id) => w.document.getElementById(id);
  const shown = (id) => el(id).style.display == 'block';
  return { w, d: w.document, el, key, sent, req, errors, shown };
}

const sections = {
  ini: [
    ['doc.ini builds the search grid at once and stores the fields', () => {
      const p = Page(pagePath);
      assert.strictEqual(p.el('tSearch').children.length, 3);
      assert.strictEqual(p.w.zml.N('tSearch', 'cols'), 1);
      assert.strictEqual(p.w.zml.get('tSearch', 'cols', 0, 'col'), 'z_dscr');
      assert.deepStrictEqual(['from', 'branch', 'item', 'kind', 'folio'].map((id) => p.w.zml.get(id)),
                             ['2026-01-31', '01', 'I9', 'A', '']);
      assert.strictEqual(p.sent.length, 0);
    }],
  ],
  report: [
    ['Report posts mode report to the page Server with one member per parameter', () => {
      const p = Page(pagePath);
      p.el('branch').value = '02';
      p.el('branch').dispatchEvent(new p.w.Event('change'));
      p.el('butReport').click();
      const r = p.req();
      assert.strictEqual(r.length, 1);
      assert.deepStrictEqual([r[0].method, r[0].url, r[0].async, r[0].type, r[0].mode],
                             ['POST', '/salesRepW.zpl/Server', true, 'application/x-www-form-urlencoded', 'report']);
      assert.deepStrictEqual(r[0].data, { from: '2026-01-31', branch: '02', item: 'I9', kind: 'A', folio: '' });
    }],
    ['without parameters Report posts an empty request tree', () => {
      const p = Page(emptyPath);
      p.w.Click('butReport');
      const r = p.req();
      assert.strictEqual(r.length, 1);
      assert.strictEqual(r[0].url, '/salesRepW.zpl/Server');
      assert.deepStrictEqual(r[0].data, {});
    }],
  ],
  search: [
    ['a catalogue search asks the catalogue page and writes the chosen code', () => {
      const p = Page(pagePath);
      p.el('_zs_item').click();
      assert.ok(p.shown('divSearch'));
      assert.strictEqual(p.el('pSearch').textContent, 'Search invItem');
      p.el('inpSearch').value = 'bo';
      p.el('inpSearch').dispatchEvent(new p.w.Event('change'));
      const r = p.req();
      assert.strictEqual(r.length, 1);
      assert.deepStrictEqual([r[0].url, r[0].mode, r[0].data], ['/invItemW.zpl/Server', 'search', { val: 'bo' }]);
      r[0].x.respond(200, JSON.stringify({ n: '', c: [{ n: 'doc', arr: '1', c: [
        { n: 'r0', a: [{ n: 'dscr', v: 'Bolt <b>x</b>' }, { n: 'code', v: 'B7' }] }] }] }));
      assert.strictEqual(p.w.zml.get('tSearch', 'child', 0, 'z_code'), 'B7');
      assert.strictEqual(p.el('tSearch').querySelectorAll('b').length, 0);
      p.w.Click('tSearch', 0, 'z_dscr');
      assert.ok(!p.shown('divSearch'));
      assert.deepStrictEqual([p.el('item').value, p.w.zml.get('item')], ['B7', 'B7']);
    }],
    ['a search closed by Esc leaves the field as it was', () => {
      const p = Page(pagePath);
      p.el('_zs_item').click();
      p.el('inpSearch').dispatchEvent(p.key('keydown', 27));
      assert.ok(!p.shown('divSearch'));
      assert.deepStrictEqual([p.el('item').value, p.w.zml.get('item')], ['I9', 'I9']);
      assert.strictEqual(p.sent.length, 0);
    }],
  ],
  esc: [
    ['Esc on a field being edited shows no message and puts the stored value back', () => {
      const p = Page(pagePath);
      const f = p.el('from');
      f.dispatchEvent(new p.w.FocusEvent('focus'));
      f.dispatchEvent(p.key('keypress', 50));
      f.value = '1999-09-09';
      const e = p.key('keydown', 27);
      f.dispatchEvent(e);
      assert.ok(!p.shown('divMssg'), 'no message');
      assert.strictEqual(f.value, '2026-01-31');
      assert.strictEqual(p.w.zml.get('from'), '2026-01-31');
    }],
    ['Esc on a field not being edited asks whether to leave', () => {
      const p = Page(pagePath);
      const f = p.el('from');
      f.value = '1999-09-09';
      const e = p.key('keydown', 27);
      f.dispatchEvent(e);
      assert.ok(p.shown('divMssg'));
      assert.strictEqual(p.el('mssgMssg').textContent, 'Do you to want to apply to parent?');
      assert.ok(e.defaultPrevented);
      assert.strictEqual(f.value, '2026-01-31', 'the stored value is back as well');
    }],
  ],
  tables: [
    ['the reply of three levels shows every table under each record that has its data', () => {
      const p = Page(pagePath);
      p.w.Click('butReport');
      p.req()[0].x.respond(200, fs.readFileSync(replyPath, 'utf8'));
      const rep = p.el('divRep');
      const tables = Array.from(rep.querySelectorAll('table'));
      const head = (t) => t.querySelector('th').textContent;
      const of = (h) => tables.filter((t) => head(t) == h);
      assert.deepStrictEqual(tables.map(head), ['Name', 'Day', 'M', 'E', 'Day']);
      assert.strictEqual(tables[0].querySelector('caption').textContent, 'Sales & <Co>');
      // det shows under r0, whose empt is empty, and under r1 after its empt.
      const data = (row) => Array.from(row.children).some((c) => c.matches('td.tdRep, td.tdNum'));
      const parentRec = (t) => {
        let r = t.parentNode.parentNode.previousElementSibling;
        while (r && !data(r)) r = r.previousElementSibling;
        return r.querySelector('td').textContent;
      };
      assert.deepStrictEqual(of('Day').map(parentRec), ['r0', 'r1']);
      // A table's own data rows, not those of the tables nested in it.
      const rows = (t) => Array.from(t.querySelectorAll('tr')).filter((r) => r.closest('table') === t && data(r));
      assert.deepStrictEqual(of('Day').map((t) => rows(t).length), [2, 1]);
      assert.deepStrictEqual(of('M').map((t) => t.parentNode.getAttribute('colspan')), ['1']);
      assert.deepStrictEqual(of('Day').map((t) => t.parentNode.getAttribute('colspan')), ['2', '2']);
      assert.deepStrictEqual(of('E').map((t) => t.parentNode.getAttribute('colspan')), ['2']);
      // A stored value is text, never markup.
      assert.strictEqual(rep.querySelectorAll('img').length, 0);
      assert.ok(rep.textContent.includes('<img src=x onerror=alert(1)>'));
      assert.strictEqual(p.errors.length, 0, p.errors.join('; '));
      const nums = rows(tables[0]).map((r) => r.querySelector('td.tdNum').textContent);
      assert.deepStrictEqual(nums, ['3.50', '0.00', '0.00']);
      assert.strictEqual(of('M')[0].querySelector('td').textContent, '7');
    }],
  ],
};

runSection(sections, section);
