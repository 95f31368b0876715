// The item grid of a web document page in jsdom over 1,000 rows: Prod.Total and
// NormalizeTbl after an edit, next to the same arithmetic over plain arrays in node (the
// cost of the data tree and the document per edit).
// Usage: node grid_bench.js PAGE.html ROUNDS ; prints "total <ms> normalize <ms> plain <ms>".
'use strict';
const fs = require('fs');
const { JSDOM } = require('jsdom');
const [page, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg) || 5;
const w = new JSDOM(fs.readFileSync(page, 'utf8'), { runScripts: 'dangerously', url: 'http://localhost/' }).window;
const n = Number(process.env.ROWS) || 1000;
w.doc.prod.Normalize(n);
for (let i = 0; i < n; i++) { w.zml.set('items', 'child', i, 'z_q', i % 7); w.zml.set('items', 'child', i, 'z_price', 1.5); w.doc.prod.setAmount(i); }
const plain = [];
for (let i = 0; i < n; i++) plain.push({ z_q: i % 7, z_price: 1.5, z_amount: 0 });
function time(f) {
  f();
  const t0 = process.hrtime.bigint();
  for (let r = 0; r < rounds; r++) f();
  return Number(process.hrtime.bigint() - t0) / 1e6 / rounds;
}
const total = time(() => w.doc.prod.Total());
const normalize = time(() => w.doc.prod.Normalize(n));
const arrays = time(() => {
  let t = 0;
  for (const r of plain) { r.z_amount = Math.round(r.z_q * r.z_price * 100) / 100; t += r.z_amount; }
  return t;
});
console.log('total ' + total.toFixed(3) + ' normalize ' + normalize.toFixed(3) + ' plain ' + arrays.toFixed(4));
