// What the node tests share: the page loader (a page's HTML in jsdom with its scripts run, a
// fake XMLHttpRequest that records each request, x.respond(status, text) answering it, and
// the errors the page reports collected) and the runner of a test section.
'use strict';
const { JSDOM, VirtualConsole } = require('jsdom');

// o.stub(w, errors) puts in place what a test stands in for, before the scripts run;
// o.name names the page in the error thrown when loading it reported errors.
function load(html, o) {
  const opts = o || {};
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
      if (opts.stub) opts.stub(w, errors);
    },
  });
  if (errors.length) throw new Error('the page ' + (opts.name ? opts.name + ' ' : '') + 'reports: ' + errors.join('; '));
  return { dom, w: dom.window, sent, errors };
}

// Runs the cases of one section, each [note, run(make())]; a line for each failed case and
// "OK" at the end. Exits 2 for an unknown section and 1 when a case failed.
function runSection(sections, section, make) {
  const cases = sections[section];
  if (!cases) {
    console.log('no section ' + section);
    process.exit(2);
  }
  let failed = 0;
  for (const [note, run] of cases) {
    try {
      run(make ? make() : undefined);
    } catch (e) {
      failed++;
      console.log('FAIL ' + note + ': ' + (e && e.stack ? e.stack.split('\n').slice(0, 4).join(' | ') : e));
    }
  }
  if (failed) process.exit(1);
  console.log('OK');
}

module.exports = { load, runSection };
