// The portal's menu tree in jsdom: a 2,000-entry menu answer received (JSON.parse, the
// entries built and the first level shown) and hot-key searched, next to JSON.parse of the
// same answer alone.
// Usage: node menu_bench.js PAGE.html ROUNDS ; prints "build <ms> search <ms> parse <ms>".
'use strict';
const fs = require('fs');
const { JSDOM } = require('jsdom');
const [page, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg) || 5;
const w = new JSDOM(fs.readFileSync(page, 'utf8'), {
  runScripts: 'dangerously', url: 'http://localhost/',
  beforeParse(win) {
    win.XMLHttpRequest = function () {};
    win.XMLHttpRequest.prototype.open = function () {};
    win.XMLHttpRequest.prototype.setRequestHeader = function () {};
    win.XMLHttpRequest.prototype.send = function () {};
  },
}).window;
// 40 branches of 49 entries: 2,000 entries, their texts spread over the alphabet.
const n = Number(process.env.ENTRIES) || 2000, per = 49;
const menu = { n: 'menu', c: [] };
let made = 0;
while (made < n) {
  const b = { n: 'e', a: [{ n: 'txt', v: 'Branch ' + made }, { n: 'hk', v: String.fromCharCode(65 + (made % 26)) }], c: [] };
  made++;
  for (let k = 0; k < per && made < n; k++, made++) {
    b.c.push({ n: 'e', a: [{ n: 'txt', v: String.fromCharCode(97 + (made % 26)) + 'ntry ' + made }, { n: 'pag', v: 'p' + made }] });
  }
  menu.c.push(b);
}
const text = JSON.stringify(menu);
w.doc.erp.open('A');
const erp = w.doc.erp;
function time(f) {
  f();
  const t0 = process.hrtime.bigint();
  for (let r = 0; r < rounds; r++) f();
  return Number(process.hrtime.bigint() - t0) / 1e6 / rounds;
}
const build = time(() => {
  erp.index = []; erp.master = Object.create(null);
  erp.SrvResp(JSON.parse(text));
});
const ev = (code) => ({ keyCode: code, ctrlKey: false, altKey: false, shiftKey: false, preventDefault() {} });
const search = time(() => {
  for (let k = 0; k < 26; k++) erp.KeyDown(ev(65 + k), '_' + (k % menu.c.length));
  for (const e of erp.index[erp.index.length - 1].chld) erp.close(e);
});
const parse = time(() => JSON.parse(text));
if (Object.keys(erp.master).length !== n) throw new Error('built ' + Object.keys(erp.master).length + ' entries');
console.log('build ' + build.toFixed(3) + ' search ' + search.toFixed(3) + ' parse ' + parse.toFixed(3));
