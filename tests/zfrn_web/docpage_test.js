// The web document page in jsdom: pages that webPage returned in the engine, run with
// their scripts, a fake XMLHttpRequest that records each request and answers on demand,
// and stand-ins for the grid objects a page names but does not carry.
// Usage: node docpage_test.js MANIFEST.json SECTION
//   MANIFEST maps page names to HTML files; SECTION picks the cases.
'use strict';
const fs = require('fs');
const assert = require('assert');
const { load, runSection } = require('./jsdom_page');

const [manifestPath, section, outPath] = process.argv.slice(2);
const manifest = JSON.parse(fs.readFileSync(manifestPath, 'utf8'));

// Grid objects recording their calls; Total answers what the case sets.
const gridNames = ['Prod', 'InvAux', 'AuxStock', 'PrvDoc', 'PrvItems', 'Advance', 'Portfolio', 'Journal'];

function Page(name, opts) {
  const o = opts || {};
  const html = fs.readFileSync(manifest[name], 'utf8');
  const calls = [];
  const { w, sent, errors } = load(html, {
    name,
    stub(w) {
      w.confirm = () => (o.confirm === undefined ? true : o.confirm);
      w.print = () => calls.push(['print']);
      if (o.parent) Object.defineProperty(w, 'parent', { value: o.parent(w), configurable: true });
      for (const g of gridNames) {
        w['_z_stub' + g] = function () {
          const me = this;
          this.totals = 0;
          for (const m of ['ini', 'rst', 'set', 'setDat', 'Normalize', 'Currency', 'Click', 'Code', 'Change', 'Dir',
                           'setQ', 'setAmount', 'fromDat', 'toDat', 'display', 'Item', 'ItemResp', 'Account',
                           'AccResp', 'ConcResp', 'ProjResp', 'DeptResp', 'Print']) {
            this[m] = function () { calls.push([g + '.' + m].concat(Array.from(arguments))); return m == 'Print' ? '' : undefined; };
          }
          this.KeyDown = function (e, i, c) { calls.push([g + '.KeyDown', e.keyCode, i, c]); return 1; };
          this.Total = function () { calls.push([g + '.Total']); return me.totals; };
        };
      }
    },
  });
  const key = (code, mods) => {
    const m = mods || {};
    return new w.KeyboardEvent('keydown', { keyCode: code, which: code, ctrlKey: !!m.ctrl, altKey: !!m.alt,
                                             shiftKey: !!m.shift, cancelable: true, bubbles: true });
  };
  const req = () => sent.map((x) => ({ url: x.url, mode: new URLSearchParams(x.body).get('mode'),
                                       data: JSON.parse(new URLSearchParams(x.body).get('data')), x }));
  const rec = (names) => JSON.parse(JSON.stringify(calls)).filter((c) => !names || names.includes(c[0].split('.')[0]) || names.includes(c[0]));
  return { w, d: w.document, el: (id) => w.document.getElementById(id), key, sent, req, calls, rec, errors };
}

// A page whose document object holds recording stand-ins in place of its grid objects: the
// page is written again with the stubs in its constructor calls.
function PageWithStubs(name, opts) {
  let s = fs.readFileSync(manifest[name], 'utf8');
  for (const g of gridNames) s = s.split('new ' + g + '()').join('new _z_stub' + g + '()');
  const tmp = manifest[name] + '.stub.html';
  fs.writeFileSync(tmp, s);
  const saved = manifest[name];
  manifest[name] = tmp;
  try { return Page(name, opts); } finally { manifest[name] = saved; }
}

const sections = {
  total: [
    ['two discounts chained: 145 for 1000 at 10 % then 5 %', () => {
      const p = Page('discounts2');
      p.w.zml.set('total', 1000); p.w.zml.set('discount1', 10); p.w.zml.set('discount2', 5);
      p.w.doc.Total();
      assert.strictEqual(p.w.zml.get('discount'), 145);
      assert.strictEqual(p.el('discount').value, '145.00');
    }],
    ['the tax comes from the branch, the type, or 16 %', () => {
      const p = Page('plain');
      const w = p.w;
      const b = w.zml.get('branch'), g = w.zml.get('group'), t = w.zml.get('type');
      assert.strictEqual(b, '01');
      w.zml.set('total', 100); w.doc.Total();
      assert.deepStrictEqual([w.zml.get('total2'), w.zml.get('tax'), w.zml.get('amount')], [100, 16, 116]);
      assert.strictEqual(p.el('amount').value, '116.00');
      w.zml.set('branch', b, 'z_tax', '8'); w.doc.Total();
      assert.deepStrictEqual([w.zml.get('tax'), w.zml.get('amount'), w.zml.get('z_taxR')], [8, 108, '8']);
      w.zml.set('group', g, t, 'z_tax', '10'); w.doc.Total();
      assert.strictEqual(w.zml.get('tax'), 8, 'the branch rate wins');
      w.zml.set('group', g, t, 'z_bignbranchparams', '1'); w.doc.Total();
      assert.strictEqual(w.zml.get('tax'), 10, 'unless the type ignores it');
      w.zml.set('group', g, t, 'z_bignbranchparams', ''); w.zml.set('branch', b, 'z_tax', ''); w.doc.Total();
      assert.strictEqual(w.zml.get('tax'), 10, 'or the branch has none');
      w.zml.set('group', g, t, 'z_tax', ''); w.doc.Total();
      assert.strictEqual(w.zml.get('tax'), 16, 'neither: 16 %');
    }],
    ['with a portfolio a low amount is raised to the total', () => {
      const p = PageWithStubs('portfolio');
      p.w.doc.portfolio.totals = 500;
      p.w.zml.set('amount', 100);
      p.w.doc.Total();
      assert.strictEqual(p.w.zml.get('amount'), 500);
      assert.strictEqual(p.w.zml.get('toassign'), 0);
      assert.strictEqual(p.w.zml.get('tax'), 0);
      p.w.zml.set('amount', 650); p.w.doc.Total();
      assert.strictEqual(p.w.zml.get('toassign'), 150);
    }],
    ['a rate change from 20 to 10 doubles the amounts and hands 2 to the grids', () => {
      for (const name of ['rates', 'ratesCredit']) {
        const p = PageWithStubs(name);
        const w = p.w;
        w.zml.set('currency', 'EUR', 'rate', '10');
        w.zml.set('rate', 20);
        for (const f of ['freight', 'interest', 'interestp', 'advance', 'crdLimit', 'balance']) w.zml.set(f, 50);
        w.zml.set('balance', 30);
        p.el('currency').value = 'EUR';
        w.doc.Change('currency');
        assert.strictEqual(w.zml.get('rate'), '10');
        if (name == 'rates') {
          assert.deepStrictEqual([w.zml.get('freight'), w.zml.get('interestp')], [100, 100]);
          assert.ok(p.rec(['Advance.Currency']).some((c) => c[1] === 2));
        } else {
          assert.deepStrictEqual([w.zml.get('crdLimit'), w.zml.get('balance'), w.zml.get('available')], [100, 60, 40]);
        }
        w.zml.set('rate', '');
        w.zml.set('currency', 'EUR', 'rate', '4');
        for (const f of ['freight', 'crdLimit']) w.zml.set(f, 8);
        w.doc.Change('currency');
        assert.strictEqual(w.zml.get(name == 'rates' ? 'freight' : 'crdLimit'), 2, 'an empty old rate counts as 1');
      }
    }],
    ['the operation shows its buttons', () => {
      const p = Page('plain');
      const table = { new: ['clearDoc', 'saveDoc'], strd: ['deleteDoc', 'cancelDoc', 'updateDoc', 'printDoc'],
                      del: ['deleteDoc'], con: ['cancelDoc'], upd: ['updateDoc'], view: ['printDoc'] };
      const all = ['clearDoc', 'deleteDoc', 'cancelDoc', 'updateDoc', 'saveDoc', 'printDoc'];
      for (const op of Object.keys(table)) {
        p.el('stored').value = op;
        p.w.doc.Change('stored');
        for (const b of all) {
          const on = table[op].includes(b);
          assert.strictEqual(p.el(b).className, on ? 'Stndr dir' : 'StndrD', op + ' ' + b);
          assert.strictEqual(p.el(b + '2').style.visibility, on ? 'visible' : 'hidden');
        }
        assert.strictEqual(p.el('folio').className, op == 'new' ? 'StndrD' : 'StndrF dir');
      }
    }],
    ['the account masks hide journal columns by position', () => {
      const p = PageWithStubs('accounts');
      const hidden = (t) => {
        p.el('mask').value = t;
        p.w.doc.Change('mask');
        return [3, 4, 5, 8, 9, 10, 11, 12].filter((k) => p.w.zml.get('tJournal', 'cols', k, 'invsbl') == 1);
      };
      assert.deepStrictEqual(hidden('conproj'), [10, 11]);
      assert.deepStrictEqual(hidden('normal'), [3, 4, 5, 8, 9, 10, 11, 12]);
      assert.deepStrictEqual(hidden('conprjdpt'), []);
      assert.deepStrictEqual(hidden('dept'), [3, 4, 5, 8, 9, 12]);
    }],
    ['terms and due days', () => {
      const p = Page('dueTerms');
      p.w.zml.set('date', '2024-01-10');
      for (const [d, t, due] of [['0', 'Cash', '2024-01-10'], ['', 'Cash', '2024-01-10'], ['30', '30 days from invoice date', '2024-02-10']]) {
        p.el('dueDays').value = d;
        p.w.doc.Change('dueDays');
        assert.strictEqual(p.w.zml.get('terms'), t);
        assert.strictEqual(p.el('dueDate').value, due);
      }
    }],
  ],

  routing: [
    ['Escape on an unedited field asks about leaving, framed or not', () => {
      for (const framed of [false, true]) {
        const closes = [];
        const p = Page('plain', { parent: framed ? (w) => ({ _z_id: 'frame', closeFrame: (v) => closes.push(v) }) : undefined });
        p.w.zml.set('refer', 'kept');
        p.el('date').value = 'typed';
        const ev = p.key(27);
        p.el('date').dispatchEvent(ev);
        assert.ok(ev.defaultPrevented);
        assert.strictEqual(p.el('divMssg').style.display, 'block');
        assert.strictEqual(p.el('titleMssg').innerHTML, 'Attention');
        assert.strictEqual(p.el('mssgMssg').innerHTML, framed ? 'Do you to want to exit' : 'Do you to want to apply to parent?');
        const shown = ['yesMssg', 'noMssg', 'cancelMssg'].filter((b) => p.el(b).style.visibility == 'visible').map((b) => p.el(b).innerHTML);
        assert.deepStrictEqual(shown, framed ? ['Yes', 'No'] : ['Yes', 'No', 'Cancel']);
        assert.strictEqual(p.el('date').value, p.w.zml.get('date'), 'the stored value is back');
        if (framed) {
          p.w.doc.mssg.Click('yesMssg');
          assert.deepStrictEqual(closes, ['']);
        }
      }
    }],
    ['Escape in an edited grid cell puts its value back and reaches the grid', () => {
      const p = PageWithStubs('accounts');
      const w = p.w;
      w.scr.iniTbl('tJournal');
      w.zml.set('tJournal', 'child', 0, 'z_acc', '100');
      w.scr.setPrv('tJournal', 0, 'z_acc');
      const cell = w.scr.Get('tJournal', 0, 'z_acc');
      cell.value = 'typed';
      cell.dispatchEvent(p.key(27));
      assert.strictEqual(p.el('divMssg').style.display, 'none', 'no question while editing');
      assert.ok(p.rec(['Journal.setDat']).some((c) => c[1] === 0 && c[2] === 'z_acc' && c[3] === '100'));
      assert.ok(p.rec(['Journal.KeyDown']).some((c) => c[1] === 27));
    }],
    ['Ctrl+Shift arrows without a framing parent only cancel', () => {
      const p = Page('plain');
      for (const k of [37, 38, 39, 46]) {
        const ev = p.key(k, { ctrl: true, shift: true });
        p.el('date').dispatchEvent(ev);
        assert.ok(ev.defaultPrevented);
      }
      assert.strictEqual(p.el('divMssg').style.display, 'none');
      const moves = [];
      const q = Page('plain', { parent: () => ({ doc: { dirMeta: (k) => moves.push(k) } }) });
      q.el('date').dispatchEvent(q.key(39, { ctrl: true, shift: true }));
      assert.deepStrictEqual(moves, [39]);
    }],
    ['every row of the click table reaches its call', () => {
      const p = PageWithStubs('allOn');
      const w = p.w;
      const seen = [];
      for (const m of ['SearchDisplay', 'InvAuxDisplay', 'AuxStockDisplay', 'AuxStockClose', 'InvAuxClose',
                       'PrvDocDisplay', 'PrvDocClose', 'PrvItemsDisplay', 'PrvItemsClose', 'AdvanceDisplay',
                       'AdvanceClose', 'SearchSrv', 'SearchClose', 'Print', 'rst', 'Total', 'Delete', 'Save', 'GetPrvDoc']) {
        w.doc[m] = function () { seen.push([m].concat(Array.from(arguments))); };
      }
      w.showFrame = function () { seen.push(['showFrame'].concat(Array.from(arguments))); };
      const rows = [
        [['_zs_code'], ['SearchDisplay', '_zs_code', 0, '', 'acrCustomer']],
        [['_zf_code'], ['showFrame', 'acrCCustomer', '_zf_code', 0, '', 'code']],
        [['items', 1, '_zs_z_item'], ['SearchDisplay', 'items', 1, '_zs_z_item', 'invItem']],
        [['items', 1, '_zf_z_item'], ['showFrame', 'invCItem', 'items', 1, '_zf_z_item', 'z_item']],
        [['items', 2, 'z_q2'], ['InvAuxDisplay', 2]],
        [['items', 2, '_z_del'], ['Total']],
        [['tInvAux', 3, 'z_q2'], ['AuxStockDisplay', 3]],
        [['cancelAuxStock'], ['AuxStockClose']],
        [['updateAuxStock'], ['AuxStockClose', 1]],
        [['updateInvAux'], ['InvAuxClose']],
        [['dialogPrvDoc'], ['PrvDocDisplay']],
        [['cancelPrvDoc'], ['PrvDocClose']],
        [['dialogPrvItems'], ['PrvItemsDisplay']],
        [['cancelPrvItems'], ['PrvItemsClose']],
        [['updatePrvItems'], ['PrvItemsClose', 1]],
        [['dialogAdvance'], ['AdvanceDisplay']],
        [['cancelAdvance'], ['AdvanceClose']],
        [['updateAdvance'], ['AdvanceClose']],
        [['tJournal', 0, 'z_acc3'], ['showFrame', 'accCAccount', 'tJournal', 0, 'z_acc3', 'z_acc']],
        [['tJournal', 0, 'z_dept3'], ['showFrame', 'accCDepartment', 'tJournal', 0, 'z_dept3', 'z_dept']],
        [['tJournal', 0, 'z_conc2'], ['SearchDisplay', 'tJournal', 0, 'z_conc2', 'accConcept']],
        [['tJournal', 0, '_z_del'], ['Total']],
        [['butSearch'], ['SearchSrv']],
        [['butSearchO'], ['SearchClose']],
        [['tSearch', 4, 'z_dscr'], ['SearchClose', 4]],
        [['printDoc'], ['Print', 'printDoc', 0, '']],
        [['clearDoc'], ['rst']],
        [['deleteDoc'], ['Delete']],
        [['cancelDoc'], ['Delete', 1]],
        [['saveDoc'], ['Save']],
        [['updateDoc'], ['Save', 1]],
        [['tPrvDoc', 5, 'ok'], ['GetPrvDoc', 5]],
      ];
      for (const [args, want] of rows) {
        seen.length = 0;
        w.doc.Click.apply(w.doc, args);
        assert.ok(seen.some((s) => JSON.stringify(s) === JSON.stringify(want)), args.join(',') + ' gave ' + JSON.stringify(seen));
      }
      const grids = [[['items', 0, 'z_q'], 'Prod.Click'], [['tInvAux', 0, 'z_q'], 'InvAux.Click'],
                     [['tAuxStock', 0, 'z_q'], 'AuxStock.Click'], [['tPrvDoc', 0, 'type'], 'PrvDoc.Click'],
                     [['tPrvItems', 0, 'q'], 'PrvItems.Click'], [['tAdvance', 0, 'z_amount'], 'Advance.Click'],
                     [['tPortfolio', 0, 'z_amount'], 'Portfolio.Click'], [['tJournal', 0, 'z_acc'], 'Journal.Click']];
      for (const [args, m] of grids) {
        p.calls.length = 0;
        w.doc.Click.apply(w.doc, args);
        assert.ok(p.rec([m]).length == 1, m);
      }
      const closes = [];
      w.closeFrame = (v) => closes.push(v);
      w.doc.Click('_z_butc'); w.doc.Click('_z_butcM');
      assert.deepStrictEqual(closes, ['_z_null', '_z_null'], 'both exit buttons close the frame');
    }],
    ['delete and cancel ask first', () => {
      for (const answer of [false, true]) {
        const p = Page('plain', { confirm: answer });
        p.w.zml.set('folio', '15');
        p.w.doc.Click('deleteDoc');
        p.w.doc.Click('cancelDoc');
        assert.deepStrictEqual(p.req().map((r) => r.mode), answer ? ['delete', 'cancel'] : []);
      }
    }],
  ],
  requests: [
    ['each request posts to its path with mode and data', () => {
      const p = PageWithStubs('allOn');
      const w = p.w;
      w._z_user = 'u1'; w._z_session = 'S9'; w._z_source = 'src'; w._z_lang = 'ENGLISH';
      w.doc.search.tblSrch = 'acrCustomer';
      w.zml.defArray('tPrvDoc', 'child'); w.zml.set('tPrvDoc', 'child', 0, 'type', 'A"\\'); w.zml.set('tPrvDoc', 'child', 0, 'folio', '7');
      w.doc.Folio(); w.doc.GetPrvDoc(0); w.doc.Code(); w.doc.Delete(); w.doc.Delete(1); w.doc.PrvDocDisplay();
      w.doc.PrvItemsDisplay(); w.doc.SearchSrv(); w.doc.Print('printDoc', 0, ''); w.showFrame('invItem', 'code');
      const r = p.req();
      const want = [['/docFACW.zpl/Server', 'folio', ['branch', 'type', 'folio', 'all', 'assign']],
                    ['/docFACW.zpl/Server', 'folio', ['branch', 'type', 'folio', 'bPrvDoc']],
                    ['/docFACW.zpl/Server', 'code', ['code', 'branch', 'date', 'currency', 'rate']],
                    ['/docFACW.zpl/Server', 'delete', ['branch', 'type', 'folio']],
                    ['/docFACW.zpl/Server', 'cancel', ['branch', 'type', 'folio']],
                    ['/docFACW.zpl/Server', 'PrvDoc', ['branch', 'type', 'code']],
                    ['/docFACW.zpl/Server', 'PrvItems', ['branch', 'type', 'code', 'store']],
                    ['/acrCustomerW.zpl/Server', 'search', ['field', 'val']],
                    ['/docFACW.zpl/Server', 'print', ['branch', 'type', 'folio', 'all', 'assign']],
                    ['/invItemW.zpl/Page', 'page', ['pag']]];
      assert.strictEqual(r.length, want.length);
      const session = ['z_source', 'z_lang', 'z_user', 'z_session'];
      for (let k = 0; k < want.length; k++) {
        assert.strictEqual(r[k].url, want[k][0], 'request ' + k);
        assert.strictEqual(r[k].mode, want[k][1]);
        assert.deepStrictEqual(Object.keys(r[k].data), want[k][2].concat(session), want[k][1]);
        assert.strictEqual(r[k].x.method, 'POST');
        assert.strictEqual(r[k].x.headers['Content-type'], 'application/x-www-form-urlencoded');
        assert.ok(r[k].x.async);
      }
      assert.strictEqual(r[1].data.type, 'A"\\', 'a quote and a backslash travel intact');
      assert.strictEqual(r[1].data.bPrvDoc, '1');
      assert.strictEqual(r[0].data.all, 'Y');
      assert.strictEqual(r[0].data.z_session, 'S9');
      w._z_user = ''; w._z_session = '';
      w.doc.Folio();
      assert.deepStrictEqual(Object.keys(p.req()[10].data), ['branch', 'type', 'folio', 'all', 'assign', 'z_source', 'z_lang']);
    }],
    ['the members of Save by switch', () => {
      const keys = (name) => {
        const p = PageWithStubs(name);
        p.w.zml.set('amount', 116); p.w.zml.set('advance', 16);
        p.w.doc.Save();
        p.w.doc.Save(1);
        const r = p.req();
        assert.deepStrictEqual(r.map((x) => x.mode), ['save', 'update']);
        return r[0].data;
      };
      const head = ['branch', 'type', 'folio', 'date', 'currency', 'rate', 'code', 'trader', 'refer', 'z_prvbranch',
                    'z_prvtype', 'z_prvfolio', 'prvDoc', 'discount', 'dueDays', 'dueDate', 'terms', 'total', 'tax2', 'tax', 'z_taxR'];
      assert.deepStrictEqual(Object.keys(keys('plain')), head.concat(['debit', 'amount', 'comment']));
      const all = keys('allOn');
      assert.deepStrictEqual(Object.keys(all), ['branch', 'type', 'folio', 'date', 'bank', 'currency', 'rate', 'code',
        'NameAddr', 'tin', 'trader', 'refer', 'z_prvbranch', 'z_prvtype', 'z_prvfolio', 'prvDoc', 'discount1',
        'discount2', 'discount3', 'discount', 'dueDays', 'dueDate', 'terms', 'total', 'toassign', 'assign', 'freight', 'interest',
        'interestp', 'tax2', 'tax', 'z_taxR', 'entrytype', 'num', 'month13', 'advance', 'credit', 'amount', 'comment', 'store']);
      assert.strictEqual(all.credit, 132, 'a credit document of 116 with an advance of 16');
      assert.strictEqual(keys('inventory').debit, 116);
    }],
    ['grid rows and sub-rows travel in the save', () => {
      const p = PageWithStubs('allOn');
      const w = p.w;
      w.zml.defArray('items', 'child');
      w.zml.set('items', 'child', 0, 'z_item', 'I1'); w.zml.set('items', 'child', 0, 'z_customs', '1');
      w.zml.defArray('items', 'child', 0, 'z_auxdata');
      w.zml.set('items', 'child', 0, 'z_auxdata', 1, 'z_serial', 'S2');
      w.zml.defArray('tJournal', 'child'); w.zml.set('tJournal', 'child', 1, 'z_acc', '100');
      w.zml.defArray('tPortfolio', 'child'); w.zml.set('tPortfolio', 'child', 0, 'z_folio', 'F1');
      w.zml.defArray('z_portfolio'); w.zml.set('z_portfolio', 0, 'z_balance', 5);
      w.doc.Save();
      const d = p.req()[0].data;
      assert.deepStrictEqual(d.items, [{ z_item: 'I1', z_customs: '1', z_auxdata: [null, { z_serial: 'S2' }] }]);
      assert.deepStrictEqual(d.tJournal, [null, { z_acc: '100' }]);
      assert.deepStrictEqual(d.tPortfolio, [{ z_folio: 'F1' }]);
      assert.deepStrictEqual(d.z_portfolio, [{ z_balance: 5 }]);
    }],
    ['a failed or unreadable answer enables the form and says so', () => {
      for (const [status, text] of [[500, '{}'], [200, 'no json'], [0, '']]) {
        const p = Page('plain');
        p.w.doc.Folio();
        assert.strictEqual(p.el('date').disabled, true);
        p.el('folio').value = 'typed';
        p.sent[0].respond(status, text);
        assert.strictEqual(p.el('divMssg').style.display, 'block', 'status ' + status);
        assert.strictEqual(p.el('mssgMssg').innerHTML, 'Server not found/Connection lost');
        p.w.doc.mssg.Click('yesMssg');
        assert.strictEqual(p.el('date').disabled, false, 'the form is usable again');
        assert.strictEqual(p.el('folio').value, 'typed', 'what the user typed stays');
      }
    }],
  ],

  functions: [
    ['DatePlus on the 360-day calendar', () => {
      const p = Page('plain');
      for (const [d, n, want] of [['2024-01-10', 30, '2024-02-10'], ['2024-01-10', 360, '2025-01-10'],
                                  ['2024-01-25', 50, '2024-03-15'], ['2024-03-01', 0, '2024-03-01'],
                                  ['2024-12-25', 10, '2025-01-05']]) {
        assert.strictEqual(p.w.DatePlus(d, n), want, d + ' + ' + n + ' in ' + process.env.TZ);
      }
    }],
    ['Normal, Mask and delScpSqn', () => {
      const w = Page('plain').w;
      assert.strictEqual(w.Normal(2.5), 3);
      assert.strictEqual(w.Normal('1.005', 2), 1.01, 'halves upward');
      assert.strictEqual(w.Normal(''), 0);
      assert.strictEqual(w.Mask(3, 2), '3.00');
      assert.strictEqual(w.Mask(''), '0');
      assert.strictEqual(w.Mask(1 / 0, 2), '0.00');
      const bs = String.fromCharCode(92);
      for (const [inp, out] of [[bs + ',', ','], [bs + 'a', bs + 'a'], ['x' + bs, 'x' + bs], [bs + bs + bs + bs, bs + bs],
                                [bs + "'" + bs + String.fromCharCode(10), "'" + String.fromCharCode(10)]]) {
        assert.strictEqual(w.delScpSqn(inp), out, JSON.stringify(inp));
      }
    }],
    ['the grid definitions read back as the page gives them', () => {
      const w = PageWithStubs('allOn').w;
      const ids = JSON.parse(JSON.stringify(w.jDoc.map((e) => e.id)));
      assert.deepStrictEqual(ids, ['code', 'items', 'tInvAux', 'tAuxStock', 'tPortfolio', 'tJournal', 'tPrvDoc', 'tPrvItems', 'tAdvance', 'tSearch']);
      const cols = (id) => JSON.parse(JSON.stringify(w.jDoc.find((e) => e.id == id).h.map((c) => c.c)));
      assert.deepStrictEqual(cols('items'), ['z_item', '_zs_z_item', '_zf_z_item', 'z_q', 'z_q2', 'z_unit', 'z_price',
                                             'z_discount1', 'z_amount', 'z_dscr', '_z_ins', '_z_del']);
      assert.deepStrictEqual(cols('tJournal').indexOf('z_refer'), 12);
      assert.deepStrictEqual(JSON.parse(JSON.stringify(w.jDoc.find((e) => e.id == 'tSearch'))),
                             { id: 'tSearch', d: 'Search', h: [{ c: 'z_dscr', d: 'Results:', w: '500', u: '2' }] });
      assert.strictEqual(w.zml.get('tPortfolio', 'cols', 4, 'type'), '');
      assert.strictEqual(w.zml.get('items', 'cols', 1, 'type'), '9');
      assert.strictEqual(w.zml.get('tInvAux', 'cols', 3, 'dsbl'), '1');
      assert.strictEqual(w.jDoc[0].d, 'Customer');
      const sup = PageWithStubs('allOnSupplier').w;
      assert.strictEqual(sup.jDoc[0].d, 'Supplier');
      assert.ok(!sup.jDoc.some((e) => e.id == 'tAuxStock'));
      assert.ok(!sup.jDoc.find((e) => e.id == 'items').h.some((c) => c.c == 'z_price' || c.c == 'z_discount1'));
      assert.ok(!sup.jDoc.find((e) => e.id == 'tInvAux').h.some((c) => c.c == 'z_q2'));
    }],
    ['the lookup lists fill the selects and the folios', () => {
      const p = Page('plain');
      const w = p.w;
      assert.deepStrictEqual(Array.from(p.el('branch').options).map((o) => o.value), ['01', '02']);
      assert.deepStrictEqual(Array.from(p.el('type').options).map((o) => [o.value, o.textContent]), [['FAC', 'Invoice'], ['ORD', 'Order']]);
      assert.strictEqual(w.zml.get('group', 'G1', 'FAC', '01', 'folio'), '15');
      assert.strictEqual(w.zml.get('group', 'G1', 'FAC', '02', 'folio'), '', 'no folio row for the branch');
      assert.strictEqual(p.el('nxtfolio').value, '15');
      assert.strictEqual(p.el('pType').textContent, 'FAC');
      assert.strictEqual(p.el('pType').value, 'FAC');
      p.el('stored').value = 'strd'; w.doc.Change('stored');
      assert.strictEqual(p.el('nxtfolio').value, '14');
    }],
    ['texts from the server stay texts', () => {
      const p = Page('hostileData');
      const h = '<b>x</b>\'&amp;"';
      assert.strictEqual(p.el('branch').options[0].textContent, 'M' + h + ' - 01');
      assert.strictEqual(p.el('type').options[0].textContent, 'T' + h);
      assert.strictEqual(p.el('type').options[0].value, 'C' + h);
      assert.strictEqual(p.d.querySelector('b'), null);
      assert.strictEqual(p.w.zml.get('branch', '01', 'z_tax'), '1' + h);
    }],
  ],

  answers: [
    ['a loaded document fills fields, grids and sub-rows', () => {
      const p = PageWithStubs('allOn');
      const w = p.w;
      const ans = { c: [{ n: 'folio', v: '15' }, { n: 'refer', v: 'R<1>' }, { n: 'total', v: '100' }, { n: 'crdLimit', v: '50' },
                        { n: 'balance', v: '20' },
                        { n: 'items', arr: '1', c: [{ n: 'r0', c: [{ n: 'z_item', v: 'I1' }, { n: 'z_auxdata', c: [{ c: [{ n: 'z_serial', v: 'S1' }, { n: 'z_lot' }] }] }] }] }] };
      w.doc.Folio();
      p.sent[0].respond(200, JSON.stringify(ans));
      assert.strictEqual(p.el('refer').value, 'R<1>');
      assert.strictEqual(w.zml.get('folio'), '15');
      assert.strictEqual(w.zml.get('available'), 30);
      assert.ok(p.rec(['Prod.setDat']).some((c) => c[1] === 0 && c[2] === 'z_item' && c[3] === 'I1'));
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_auxdata', 0, 'z_serial'), 'S1');
      assert.strictEqual(w.zml.N('items', 'child', 0, 'z_auxdata'), 1);
      assert.strictEqual(p.el('date').disabled, false);
      assert.strictEqual(p.d.activeElement.id, 'folio');
    }],
    ['an unknown party and a known one', () => {
      const p = PageWithStubs('allOn');
      const w = p.w;
      p.el('code').value = 'c9'; w.doc.Change('code');
      p.sent[0].respond(200, JSON.stringify({ c: [{ n: 'z_code' }] }));
      assert.strictEqual(p.el('titleMssg').innerHTML, 'Attention:');
      assert.strictEqual(p.el('mssgMssg').innerHTML, 'Customer C9 not found');
      w.doc.mssg.Click('yesMssg');
      assert.strictEqual(p.d.activeElement.id, 'code');
      w.zml.set('rate', 20);
      w.doc.Code();
      p.sent[1].respond(200, JSON.stringify({ c: [{ n: 'z_code', v: 'C1' }, { n: 'crdLimit', v: '2000' }, { n: 'balance', v: '400' },
                                                  { n: 'z_name', v: 'Ann' }, { n: 'z_addr1', v: 'Street' }, { n: 'z_dayscred', v: '30' },
                                                  { n: 'z_discount2', v: '5' }] }));
      assert.strictEqual(w.zml.get('crdLimit'), 100, 'converted at the rate of 20');
      assert.strictEqual(w.zml.get('balance'), 20);
      assert.strictEqual(w.zml.get('NameAddr'), 'Ann' + String.fromCharCode(13) + 'Street' + String.fromCharCode(13, 13));
      assert.strictEqual(w.zml.get('dueDays'), '30');
      assert.strictEqual(w.zml.get('discount2'), '5');
    }],
    ['delete, cancel and a failed save say what happened', () => {
      for (const mode of ['delete', 'cancel']) {
        const p = Page('plain');
        p.w.zml.set('folio', '15'); p.w.zml.set('type', 'A');
        p.w.doc.Delete(mode == 'cancel');
        p.sent[0].respond(200, JSON.stringify({ c: [{ n: 'ok', v: '1' }] }));
        assert.strictEqual(p.el('mssgMssg').innerHTML, 'Folio A-15 was successfully ' + (mode == 'cancel' ? 'canceled' : 'deleted'));
        assert.strictEqual(p.w.zml.get('folio'), '', 'the form is reset');
      }
      const p = Page('plain');
      p.w.doc.Save();
      p.sent[0].respond(200, JSON.stringify({ c: [{ n: 'ok', v: '0' }, { n: 'err', v: 'no <stock>' }] }));
      assert.strictEqual(p.el('titleMssg').innerHTML, 'Attention::');
      assert.strictEqual(p.el('mssgMssg').textContent, 'The following error has occurred: no <stock>');
    }],
    ['a saved document resets the form and opens its print', () => {
      const p = Page('plain');
      p.w.zml.set('refer', 'x');
      p.w.doc.Save();
      p.sent[0].respond(200, JSON.stringify({ c: [{ n: 'ok', v: '1' }, { n: 'datDoc', c: [{ n: 'z_folio', v: '16' }, { n: 'z_amount', v: '116' }] },
        { n: 'doc', arr: '1', c: [{ a: [{ n: 'z_code', v: 'G1' }], arr: '1', c: [{ a: [{ n: 'z_code', v: 'FAC' }], arr: '1', c: [{ a: [{ n: 'z_branch', v: '01' }, { n: 'z_folio', v: '17' }, { n: 'z_folioS', v: '16' }] }] }] }] }] }));
      assert.strictEqual(p.el('divPrint').style.display, 'block');
      assert.ok(p.el('tPrint').innerHTML.includes('116.00'));
      assert.strictEqual(p.w.zml.get('group', 'G1', 'FAC', '01', 'folio'), '17', 'the next folios follow the answer');
      assert.strictEqual(p.el('nxtfolio').value, '17');
      p.w.doc.print.Click('cancelPrint');
      assert.strictEqual(p.el('divPrint').style.display, 'none');
      assert.strictEqual(p.d.activeElement.id, 'branch', 'the focus goes back');
    }],
  ],
  grids: [
    ['pages with every grid run their start without error', () => {
      for (const name of ['allOn', 'allOnSupplier', 'allOnGrids']) {
        const p = Page(name);
        assert.strictEqual(p.w.zml.N('items', 'child'), 1, name);
        assert.ok(p.el('tJournal').children.length == 3);
      }
    }],
    ['item lines: amount from price and discount, price from amount', () => {
      const p = Page('inventory');
      const w = p.w, d = w.doc;
      const edit = (i, col, v) => { w.scr.set('items', i, col, v); d.Change('items', i, col); };
      edit(0, 'z_q', '3'); edit(0, 'z_price', '10'); edit(0, 'z_discount1', '10');
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_amount'), 27);
      assert.strictEqual(w.scr.Get('items', 0, 'z_amount').value, '27.00');
      assert.strictEqual(w.scr.Get('items', 0, 'z_price').value, '10.00', 'a typed price shows 2 decimals');
      edit(0, 'z_amount', '30');
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_price'), 11.11);
      assert.strictEqual(w.zml.N('items', 'child'), 2, 'editing row 0 made a blank row 1');
      edit(0, 'z_q', '0');
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_amount'), 0);
      edit(0, 'z_amount', '50');
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_price'), 11.11, 'a quantity of 0 leaves the price');
      edit(0, 'z_q', '2'); edit(0, 'z_discount1', '100'); edit(0, 'z_amount', '40');
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_price'), 11.11, 'so does a 100 % discount');
      assert.ok(isFinite(Number(w.scr.Get('items', 0, 'z_price').value)));
    }],
    ['units multiply and divide the price by their factor', () => {
      const p = Page('inventory');
      const w = p.w, d = w.doc;
      d.prod.iItem = 0;
      d.prod.ItemResp({ c: [{ n: 'z_code', v: 'I1' }, { n: 'z_dscr', v: 'Item' }, { n: 'z_unit', v: 'pc' }, { n: 'z_unit2', v: 'bx' },
                            { n: 'z_factor', v: '12' }, { n: 'z_price', v: '2' }] });
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_q'), 1, 'an empty quantity becomes 1');
      assert.deepStrictEqual(Array.from(w.scr.Get('items', 0, 'z_unit').options).map((o) => o.value), ['pc', 'bx']);
      const unit = (u) => { w.scr.Get('items', 0, 'z_unit').value = u; d.Change('items', 0, 'z_unit'); };
      unit('bx');
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_price'), 24);
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_amount'), 24);
      unit('pc');
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_price'), 2);
      w.zml.set('items', 'child', 0, 'z_unit', 'kg');
      w.zml.set('items', 'child', 0, 'z_unit', 'pc');
      d.prod.Change(0, 'z_unit', 'kg');
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_price'), 2, 'a previous unit that is neither changes nothing');
      d.prod.iItem = 1;
      d.prod.ItemResp({ c: [{ n: 'z_code', v: 'I2' }, { n: 'z_unit', v: 'pc' }, { n: 'z_unit2', v: '' }] });
      assert.strictEqual(w.zml.N('items', 'child', 1, 'z_unit'), 1, 'an empty second unit leaves one unit');
      d.prod.iItem = 1; d.prod.prv = 'X<1>';
      d.prod.ItemResp({ c: [{ n: 'z_code', v: '' }] });
      assert.strictEqual(p.el('mssgMssg').textContent, 'Item X<1> does not exist');
      assert.strictEqual(w.zml.get('items', 'child', 1, 'z_item'), '');
      assert.strictEqual(w.zml.get('items', 'child', 1, 'z_q'), 1, 'nothing else changes');
    }],
    ['the supplier side scales the amount by the quantity', () => {
      const p = Page('inventorySup');
      const w = p.w, d = w.doc;
      assert.strictEqual(w.scr.Get('items', 0, 'z_price'), undefined, 'no price column');
      const edit = (v) => { w.scr.set('items', 0, 'z_q', v); d.Change('items', 0, 'z_q'); };
      edit('2');
      w.doc.prod.setDat(0, 'z_amount', 10);
      edit('5');
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_amount'), 25);
      d.prod.setDat(0, 'z_q', ''); d.prod.setDat(0, 'z_amount', 10);
      w.zml.set('items', 'child', 0, 'z_q', '');
      edit('5');
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_amount'), 50, 'from empty: by 5');
      assert.ok(!w.jDoc.find((e) => e.id == 'tInvAux').h.some((c) => c.c == 'z_q2'), 'no stock cell');
      assert.strictEqual(p.el('divAuxStock'), null, 'no stock dialog');
      assert.strictEqual(w.AuxStock, undefined);
    }],
    ['the blank last row counts only when it is not blank', () => {
      const p = Page('inventory');
      const w = p.w, d = w.doc;
      const edit = (i, col, v) => { w.scr.set('items', i, col, v); d.Change('items', i, col); };
      edit(0, 'z_q', '1'); edit(0, 'z_price', '10'); edit(1, 'z_q', '2'); edit(1, 'z_price', '5');
      assert.strictEqual(w.zml.N('items', 'child'), 3);
      assert.strictEqual(d.prod.Total(), 20);
      w.scr.KeyDownTbl(p.key(46, { ctrl: true }), 'items', 2, 'z_q');
      assert.strictEqual(w.zml.N('items', 'child'), 2);
      assert.strictEqual(d.prod.Total(), 20, 'the last real line counts once the blank row is gone');
      d.prod.Currency(2);
      assert.strictEqual(w.zml.get('items', 'child', 1, 'z_amount'), 20);
      d.Total();
      assert.strictEqual(w.zml.get('total'), 40);
    }],
    ['the serial and stock dialogs carry the line details', () => {
      const p = Page('inventory');
      const w = p.w, d = w.doc;
      w.zml.defArray('items', 'child', 0, 'z_auxdata');
      for (let k = 0; k < 3; k++) { w.zml.set('items', 'child', 0, 'z_auxdata', k, 'z_q', String(k + 1)); w.zml.set('items', 'child', 0, 'z_auxdata', k, 'z_serial', 'S' + k); }
      d.InvAuxDisplay(0);
      assert.strictEqual(p.el('divInvAux').style.display, 'block');
      assert.strictEqual(w.zml.N('tInvAux', 'child'), 4, 'three rows and a blank one');
      assert.strictEqual(w.scr.get('tInvAux', 2, 'z_serial'), 'S2');
      d.InvAuxClose();
      assert.deepStrictEqual([0, 1, 2].map((k) => w.zml.get('items', 'child', 0, 'z_auxdata', k, 'z_serial')), ['S0', 'S1', 'S2']);
      assert.strictEqual(w.zml.N('items', 'child', 0, 'z_auxdata'), 3, 'the blank row stays out');
      w.zml.defArray('items', 'child', 0, 'z_auxstock');
      for (let k = 0; k < 4; k++) { w.zml.set('items', 'child', 0, 'z_auxstock', k, 'inv', 9); w.zml.set('items', 'child', 0, 'z_auxstock', k, 'z_lot', 'L' + k); }
      d.InvAuxDisplay(0);
      d.AuxStockDisplay(3);
      assert.strictEqual(w.zml.N('tAuxStock', 'child'), 4);
      for (const [j, q] of [[0, '2'], [1, '0'], [2, '3'], [3, '-1']]) w.zml.set('tAuxStock', 'child', j, 'z_q', q);
      d.AuxStockClose(1);
      assert.strictEqual(p.el('divAuxStock').style.display, 'none');
      assert.deepStrictEqual([0, 1].map((k) => w.zml.get('items', 'child', 0, 'z_auxdata', k, 'z_lot')), ['L0', 'L2']);
      assert.strictEqual(w.zml.N('tInvAux', 'child'), 6, 'the picks follow the three rows');
      assert.strictEqual(w.zml.get('tInvAux', 'child', 4, 'z_q'), 3);
      assert.strictEqual(w.zml.get('items', 'child', 0, 'z_q'), 11, 'the line quantity is the sum');
      assert.strictEqual(p.d.activeElement, w.scr.Get('tInvAux', 3, 'z_q2'));
    }],
    ['empty previous-document answers leave one blank row with the focus', () => {
      const p = Page('prevInv');
      const w = p.w, d = w.doc;
      d.SrvResp('PrvDoc', { c: [{ n: 'doc', arr: 1, c: [] }] });
      assert.strictEqual(w.zml.N('tPrvDoc', 'child'), 1);
      assert.strictEqual(p.d.activeElement, w.scr.Get('tPrvDoc', 0, 'ok'));
      d.SrvResp('PrvItems', { c: [{ n: 'doc', arr: 1, c: [] }] });
      assert.strictEqual(w.zml.N('tPrvItems', 'child'), 1);
      assert.strictEqual(p.d.activeElement, w.scr.Get('tPrvItems', 0, 'q'));
      d.SrvResp('PrvDoc', { c: [{ n: 'doc', arr: 1, c: [{ a: [{ n: 'z_folio', v: '7' }, { n: 'z_amount', v: '12.5' }] }, { c: [{ n: 'z_folio', v: '8' }] }] }] });
      assert.deepStrictEqual([w.zml.get('tPrvDoc', 'child', 0, 'folio'), w.zml.get('tPrvDoc', 'child', 1, 'folio')], ['7', '8']);
      assert.strictEqual(w.scr.Get('tPrvDoc', 0, 'amount').value, '12.50');
    }],
    ['money grids cut amounts to the balance', () => {
      const p = Page('portfolio');
      const w = p.w, d = w.doc;
      w.zml.defArray('z_portfolio');
      w.zml.set('z_portfolio', 0, 'z_balance', 100); w.zml.set('z_portfolio', 0, 'z_folio', 'F1');
      d.portfolio.Code();
      const amt = (v) => { w.scr.set('tPortfolio', 0, 'z_amount', v); d.Change('tPortfolio', 0, 'z_amount'); return w.scr.get('tPortfolio', 0, 'z_amount'); };
      assert.strictEqual(amt('150'), '100.00');
      assert.strictEqual(amt('-5'), '0.00');
      assert.strictEqual(w.zml.get('tPortfolio', 'child', 0, 'z_amount'), 0);
      d.portfolio.Currency(0.5);
      assert.strictEqual(w.zml.get('tPortfolio', 'child', 0, 'z_balance'), 50);
      const a = Page('advance');
      a.w.zml.defArray('z_portfolio');
      a.w.zml.set('z_portfolio', 0, 'z_balance', 0); a.w.zml.set('z_portfolio', 0, 'z_amount', 0);
      a.w.doc.advance.Code();
      assert.strictEqual(a.w.scr.get('tAdvance', 0, 'z_balance'), '', 'a balance of 0 stays empty');
      a.w.scr.set('tAdvance', 0, 'z_amount', '30'); a.w.doc.Change('tAdvance', 0, 'z_amount');
      assert.strictEqual(a.w.zml.get('tAdvance', 'child', 0, 'z_amount'), 0);
      assert.strictEqual(a.w.zml.get('z_portfolio', 0, 'z_amount'), 0, 'the applied amount travels in z_portfolio');
      a.w.zml.set('temp', 'datDoc', 'z_portfolio', 0, 'z_amount', '0.004');
      a.w.zml.defArray('temp', 'datDoc', 'z_portfolio');
      a.w.zml.set('temp', 'datDoc', 'z_portfolio', 0, 'z_amount', '0.004');
      assert.strictEqual(a.w.doc.advance.Print(), '', 'nothing to print below .01');
    }],
    ['the journal shows empty zeros, sums its footer and returns the difference', () => {
      const p = Page('accounts');
      const w = p.w, d = w.doc;
      const edit = (i, col, v) => { w.scr.set('tJournal', i, col, v); d.Change('tJournal', i, col); };
      edit(0, 'z_debit', '0');
      assert.strictEqual(w.scr.get('tJournal', 0, 'z_debit'), '');
      assert.strictEqual(w.zml.val('tJournal', 'child', 0, 'z_debit'), 0);
      edit(0, 'z_debit', '100'); edit(1, 'z_credit', '40.5');
      assert.strictEqual(p.el('_z0_z_debit').value, '100.00');
      assert.strictEqual(p.el('_z0_z_credit').value, '40.50');
      assert.strictEqual(d.journal.Total(), 59.5);
      d.Total();
      assert.strictEqual(w.zml.get('total'), 59.5, 'the document total takes the journal\'s');
      d.journal.Currency(0.5);
      assert.strictEqual(w.zml.get('tJournal', 'child', 0, 'z_debit'), 50);
      d.journal.iAcc = 0; d.journal.prv = 'A&1';
      d.journal.AccResp({ c: [{ n: 'doc', arr: 1, c: [] }] });
      assert.strictEqual(p.el('mssgMssg').textContent, 'Account A&1 is not last level or does not exist');
      d.mssg.Click('yesMssg');
      d.journal.AccResp({ c: [{ n: 'doc', arr: 1, c: [{ a: [{ n: 'z_account', v: '1101' }, { n: 'z_dscr', v: 'Cash' }] }] }] });
      assert.deepStrictEqual([w.zml.get('tJournal', 'child', 0, 'z_acc'), w.zml.get('tJournal', 'child', 0, 'z_dscr')], ['1101', 'Cash']);
    }],
    ['what the grids print is text', () => {
      const p = Page('allOnGrids');
      const w = p.w;
      const h = '<b>x</b>&"\'';
      const set = (path, v) => w.zml.set.apply(w.zml, ['temp', 'datDoc'].concat(path).concat([v]));
      w.zml.defArray('temp', 'datDoc', 'z_items');
      set(['z_items', 0, 'z_item'], 'I' + h); set(['z_items', 0, 'z_price'], '10'); set(['z_items', 0, 'z_discount1'], '5');
      set(['z_items', 0, 'z_discount2'], '7');
      set(['z_items', 1, 'z_item'], 'J'); w.zml.defArray('temp', 'datDoc', 'z_items', 1, 'z_auxdata');
      set(['z_items', 1, 'z_auxdata', 0, 'z_serial'], 'S' + h);
      w.zml.defArray('temp', 'datDoc', 'z_portfolio'); set(['z_portfolio', 0, 'z_amount'], '5'); set(['z_portfolio', 0, 'z_folio'], 'F' + h);
      w.zml.defArray('temp', 'datDoc', 'z_acc'); set(['z_acc', 0, 'z_debit'], '3'); set(['z_acc', 0, 'z_dscr'], 'D' + h);
      set(['z_acc', 1, 'z_debit'], '0');
      const items = w.doc.prod.Print();
      assert.strictEqual((items.match(/<table/g) || []).length, 2, 'one nested table, for the line with details');
      assert.ok(!items.includes('>7<') && !items.includes("'7'"), 'only the first discount');
      const html = w.PrintDoc();
      fs.writeFileSync(outPath, "<!DOCTYPE html><html><head><title>p</title></head><body><table id='t'>" + html + '</table></body></html>');
    }],
  ],
  print: [
    ['the all-off document prints its header, the amount and an empty journal', () => {
      const p = Page('plain');
      const w = p.w;
      for (const [k, v] of [['z_branch', '01'], ['z_group', 'G1'], ['z_type', 'FAC'], ['z_folio', '15'], ['z_date', '2024-01-10'], ['z_amount', '116']]) w.zml.set('temp', 'datDoc', k, v);
      const t = p.d.createElement('table');
      t.innerHTML = w.PrintDoc();
      const labels = Array.from(t.querySelectorAll('p')).map((x) => x.textContent);
      assert.strictEqual(labels[0], 'Sales', 'the title');
      assert.strictEqual(t.querySelector('td').className, 'Blue');
      const at = (l) => labels.indexOf(l);
      assert.ok(at('Branch') < at('Group') && at('Group') < at('Type') && at('Type') < at('Folio') && at('Folio') < at('Date'));
      for (const l of ['Store', 'Customer', 'Discounts', 'Currency', 'Total', 'Discount', 'Sales Tax', 'Due days', 'Terms']) {
        assert.strictEqual(at(l), -1, l);
      }
      assert.strictEqual(labels[at('Folio') + 1], '15');
      const amounts = Array.from(t.querySelectorAll('input')).map((x) => x.value);
      assert.deepStrictEqual(amounts, ['116.00', '0.00', '0.00'], 'the amount, then the journal sums');
      assert.strictEqual(t.querySelector('caption').textContent, 'Journal');
    }],
    ['every switch on prints the stored entry type and due fields', () => {
      const p = Page('allOnGrids2');
      const w = p.w;
      for (const [k, v] of [['z_jtype', 'J<1>'], ['z_num', '7'], ['z_duedays', '30'], ['z_duedate', '2024-02-10'], ['z_total', '100'],
                            ['z_discount', '10'], ['z_freight', '5'], ['z_comment', 'ship <here>'], ['z_reference', 'R&1']]) {
        w.zml.set('temp', 'datDoc', k, v);
      }
      const t = p.d.createElement('table');
      const html = w.PrintDoc();
      t.innerHTML = html;
      const text = t.textContent;
      for (const v of ['J<1>', '30', '2024-02-10', 'ship <here>', 'R&1']) assert.ok(text.includes(v), v);
      assert.ok(Array.from(t.querySelectorAll('input')).some((x) => x.value == '95.00'), 'total - discount + freight');
      assert.ok(Array.from(t.querySelectorAll('textarea')).some((x) => x.textContent == 'ship <here>'));
      fs.writeFileSync(outPath, "<!DOCTYPE html><html><head><title>p</title></head><body><table>" + html + '</table></body></html>');
    }],
  ],
};

runSection(sections, section);
