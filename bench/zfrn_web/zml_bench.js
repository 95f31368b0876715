// A 5,000-row answer loaded into the client library's data tree with setJson and a request
// built over it with agrJson2, next to JSON.parse of the same text, in one node process.
// Usage: node zml_bench.js LIB.js ROUNDS ; prints "zml <ms per round> parse <ms per round>".
'use strict';
const fs = require('fs');
const vm = require('vm');
const [lib, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg) || 20;
const ctx = { _z_source: 'src', _z_lang: 'ENGLISH', _z_user: 'u', _z_session: 's' };
vm.createContext(ctx);
vm.runInContext(fs.readFileSync(lib, 'utf8'), ctx);

const rows = [];
for (let i = 0; i < 5000; i++) {
  rows.push({ a: [{ n: 'code', v: 'C' + i }], c: [{ n: 'z_code', v: 'C' + i }, { n: 'z_dscr', v: 'Item number ' + i },
                                                 { n: 'z_q', v: String(i % 7) }, { n: 'z_price', v: (i * 1.25).toFixed(2) }] });
}
const text = JSON.stringify({ n: 'root', c: [{ n: 'rows', arr: 1, c: rows }] });
ctx.text = text;
vm.runInContext('var zml=new Zml();', ctx);
// agrJson2 reads the rows of an array node at the top: point "rows" at the loaded array.
vm.runInContext('function once2(){ zml.setJson("t",JSON.parse(text)); zml.obj.rows=zml.obj.t.obj.rows; ' +
                'zml.iniJson(); zml.agrJson2("rows","z_code"); zml.agrJson2("rows","z_q"); return zml.getJson().length; }', ctx);

function time(f) {
  f();
  const t0 = process.hrtime.bigint();
  for (let r = 0; r < rounds; r++) f();
  return Number(process.hrtime.bigint() - t0) / 1e6 / rounds;
}
const zml = time(() => ctx.once2());
const parse = time(() => JSON.parse(text).c.length);
console.log('zml ' + zml.toFixed(3) + ' parse ' + parse.toFixed(3) + ' chars ' + text.length);
