// The data tree of the client library in plain node, without a document: the edge cases
// as one table. Usage: node zml_test.js LIB.js JSON_OUT
// Writes the text of a getJson call to JSON_OUT (for the python json check), prints "OK".
'use strict';
const fs = require('fs');
const vm = require('vm');
const assert = require('assert');

const [lib, jsonOut] = process.argv.slice(2);
const ctx = {};
vm.createContext(ctx);
vm.runInContext(fs.readFileSync(lib, 'utf8'), ctx);
const Zml = ctx.Zml;
const kids = (node) => Object.keys(node.obj);

const cases = [
  ['a read leaves the nodes of its path behind', () => {
    const z = new Zml();
    assert.strictEqual(z.get('a', 'b'), '');
    assert.deepStrictEqual(kids(z), ['a']);
    assert.deepStrictEqual(kids(z.obj.a), ['b']);
    assert.strictEqual(z.N('a'), 0);
  }],
  ['set, get, val and nm', () => {
    const z = new Zml();
    z.set('a', 'b', 5);
    assert.strictEqual(z.get('a', 'b'), 5);
    assert.strictEqual(z.val('a', 'b'), 5);
    assert.strictEqual(z.get('a'), '');
    assert.strictEqual(z.obj.a.obj.b.nm, 'b');
    assert.strictEqual(z.obj.a.nm, 'a');
    z.set('a', 'b', '7');
    assert.strictEqual(z.val('a', 'b'), 7);
    z.set('a', 'b', 'x');
    assert.ok(Number.isNaN(z.val('a', 'b')));
  }],
  ['an array grows to the index set', () => {
    const z = new Zml();
    z.defArray('t');
    z.set('t', 3, 'x', 'v');
    assert.strictEqual(z.N('t'), 4);
    assert.strictEqual(z.get('t', 3, 'x'), 'v');
    assert.strictEqual(z.get('t', 1, 'x'), '');
    assert.strictEqual(z.get('t', '3', 'x'), 'v', 'a numeric text steps like the number');
    assert.strictEqual(z.obj.t.obj[3].nm, 3);
  }],
  ['ins at -1, 4 and 0; del at 7 and -1', () => {
    const z = new Zml();
    z.defArray('t');
    for (let i = 0; i < 4; i++) z.set('t', i, 'k', 'e' + i);
    z.ins('t', -1);
    z.ins('t', 4);
    assert.strictEqual(z.N('t'), 6);
    assert.strictEqual(z.get('t', 3, 'k'), 'e3');
    assert.strictEqual(z.get('t', 4, 'k'), '');
    z.ins('t', 0);
    assert.strictEqual(z.N('t'), 7);
    assert.strictEqual(z.get('t', 0, 'k'), '');
    assert.strictEqual(z.get('t', 1, 'k'), 'e0');
    z.del('t', 7);
    assert.strictEqual(z.N('t'), 7);
    z.set('t', 6, 'k', 'last');
    z.del('t', -1);
    assert.strictEqual(z.N('t'), 6);
    assert.strictEqual(z.get('t', 4, 'k'), 'e3');
    z.set('k2', 'v');
    z.del('k2', 0);
    z.ins('k2', 0);
    assert.strictEqual(z.get('k2'), 'v', 'a keyed node takes no ins or del');
  }],
  ['N with a step that is no number creates nothing', () => {
    const z = new Zml();
    z.defArray('t');
    z.set('t', 1, 'x', 'v');
    assert.strictEqual(z.N('t', 'x'), 0);
    assert.strictEqual(z.N('t'), 2);
    assert.deepStrictEqual(kids(z.obj.t.obj[0]), []);
  }],
  ['defArray and rst on arrays', () => {
    const z = new Zml();
    z.defArray('t');
    z.set('t', 2, 'x', 'v');
    z.setA('t', 'w', 'keep');
    z.defArray('t');
    assert.strictEqual(z.N('t'), 0);
    assert.strictEqual(z.getA('t', 'w'), 'keep', 'attributes stay');
    z.set('t', 1, 'x', 'v');
    z.set('t', 'own');
    z.rst('t');
    assert.strictEqual(z.N('t'), 0);
    assert.strictEqual(z.obj.t.arr, 1);
    assert.strictEqual(z.getA('t', 'w'), '');
    assert.strictEqual(z.get('t'), 'own', 'the value stays');
  }],
  ['attributes', () => {
    const z = new Zml();
    z.setA('a', 'w', '1');
    assert.strictEqual(z.getA('a', 'w'), '1');
    assert.strictEqual(z.valA('a', 'w'), 1);
    assert.strictEqual(z.getA('a', 'q'), '');
    assert.strictEqual(z.NA('a'), 0);
    assert.strictEqual(z.obj.a.nm, 'a');
  }],
  ['setJson: arr "1", row attributes, keyed attributes dropped', () => {
    const z = new Zml();
    z.set('r', 'old', 'gone');
    z.setJson('r', {
      n: 'root', v: 'ignored',
      c: [
        { n: 'doc', arr: '1', c: [{ a: [{ n: 'code', v: 'A' }, { n: 'dscr', v: 'First' }] },
                                  { a: [{ n: 'code', v: 'B' }], c: [{ n: 'sub', v: 's' }] }] },
        { n: 'head', v: 'H', a: [{ n: 'dropped', v: 'x' }], c: [{ n: 'k', v: 'kv' }, { n: 'deep', c: [{ n: 'z', v: 'zv' }] }] },
        { n: 'head', c: [{ n: 'k', v: 'later' }] },
        { n: 'rows', arr: 1, c: [{ c: [{ n: 'q', v: '1' }] }] },
      ],
    });
    assert.strictEqual(z.get('r', 'old'), '', 'the node was cleared');
    assert.strictEqual(z.get('r'), '', 'the object\'s own v is not used');
    assert.strictEqual(z.N('r', 'doc'), 2);
    assert.strictEqual(z.getA('r', 'doc', 0, 'dscr'), 'First');
    assert.strictEqual(z.getA('r', 'doc', 1, 'code'), 'B');
    assert.strictEqual(z.get('r', 'doc', 1, 'sub'), 's');
    assert.strictEqual(z.obj.r.obj.doc.obj[1].nm, 1);
    assert.strictEqual(z.get('r', 'head'), 'H');
    assert.strictEqual(z.getA('r', 'head', 'dropped'), '');
    assert.strictEqual(z.get('r', 'head', 'k'), 'later', 'the later child of a name wins');
    assert.strictEqual(z.get('r', 'head', 'deep', 'z'), 'zv');
    assert.strictEqual(z.get('r', 'rows', 0, 'q'), '1');
    assert.strictEqual(z.obj.r.obj.rows.arr, 1);
  }],
  ['setJson stops at 64 levels', () => {
    const z = new Zml();
    let o = { v: 'bottom' };
    for (let i = 0; i < 100; i++) o = { arr: 1, c: [o] };
    z.setJson('deep', o);
    let depth = 0;
    for (let n = z.obj.deep; n && n.arr == 1 && n.obj.length; n = n.obj[0]) depth++;
    assert.ok(depth > 40 && depth <= 64, 'loaded ' + depth + ' levels');
    let hostile = null;
    for (let i = 0; i < 100000; i++) hostile = { c: [{ n: 'x', c: [hostile || { n: 'y' }] }] };
    z.setJson('wide', hostile);
  }],
  ['keys that name object members are plain keys', () => {
    const z = new Zml();
    assert.strictEqual(z.get('constructor'), '');
    z.set('__proto__', 'p');
    z.set('toString', 'x', 't');
    assert.strictEqual(z.get('__proto__'), 'p');
    assert.strictEqual(z.get('toString', 'x'), 't');
  }],
  ['agrJson2: an empty row leaves null, 0 is skipped, nothing after the last', () => {
    const z = new Zml();
    z.defArray('rows');
    z.set('rows', 0, 'c', 'a');
    z.set('rows', 1, 'c', '');
    z.set('rows', 2, 'c', 'b');
    z.set('rows', 3, 'c', 0);
    z.set('rows', 2, 'd', 'd2');
    z.iniJson();
    z.agrJson('one', 'v');
    z.set('two', 'fromTree');
    z.agrJson('two');
    z.agrJson2('rows', 'c');
    z.agrJson2('rows', 'd');
    assert.strictEqual(JSON.stringify(z._z_jsonB),
      '{"one":"v","two":"fromTree","rows":[{"c":"a"},null,{"c":"b","d":"d2"}]}');
  }],
  ['agrJson3 and agrJson4', () => {
    const z = new Zml();
    z.defArray('g', 'child');
    z.set('g', 'child', 0, 'x', 'x0');
    z.set('g', 'child', 1, 'x', 'x1');
    z.defArray('g', 'child', 1, 'lots');
    z.set('g', 'child', 1, 'lots', 1, 'q', 'q11');
    z.iniJson();
    z.agrJson3('g', 'child', 'x');
    z.agrJson4('h', 'none', 'lots', 'q');
    z.agrJson4('g', 'child', 'lots', 'q');
    assert.strictEqual(JSON.stringify(z._z_jsonB), '{"g":[{"x":"x0"},{"x":"x1","lots":[null,{"q":"q11"}]}]}');
  }],
  ['getJson adds the page globals that are set', () => {
    ctx._z_source = 'src';
    ctx._z_lang = 'ENGLISH';
    ctx._z_user = '';
    ctx._z_session = 'S"1\\';
    vm.runInContext('var zj=new Zml(); zj.iniJson(); zj.agrJson("k","v\'q<>&"); var out=zj.getJson();', ctx);
    const o = JSON.parse(ctx.out);
    assert.deepStrictEqual(Object.keys(o), ['k', 'z_source', 'z_lang', 'z_session']);
    assert.strictEqual(o.z_session, 'S"1\\');
    fs.writeFileSync(jsonOut, ctx.out);
  }],
];

let failed = 0;
for (const [note, run] of cases) {
  try {
    run();
  } catch (e) {
    failed++;
    console.log('FAIL ' + note + ': ' + (e && e.message));
  }
}
if (failed) process.exit(1);
console.log('OK');
