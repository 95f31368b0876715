// The web report page: WzrdRepWeb writing the page of a three-level report with 20
// parameters, next to one run of its webPage in the engine against SrvPeer (the wizard's
// cost once, against the cost of every request for the page).
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "shared/ztext.h"
#include "support/SrvPeer.h"
#include "support/WebEngine.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/report/WzrdRep.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"

namespace {

using Str = std::u16string;

Str N(int n) { return FromUtf8(std::to_string(n)); }

// Appends every piece (the release build's restrict warning fires on literal + string).
template <class... T>
Str Cat(const T&... parts) {
  Str s;
  (s.append(std::u16string_view(parts)), ...);
  return s;
}

// 20 parameters: five each of dates, lists from a statement, catalogues and fixed lists.
Str Params() {
  Str s = u"<prms>";
  for (int i = 0; i < 20; ++i) {
    const Str n = N(i), r = Cat(u"<r", n, u" id='p", n, u"' txt='Parameter ", n, u"' ");
    switch (i % 4) {
      case 0: s += Cat(r, u"ti='2' default='_z_date'/>"); break;
      case 1: s += Cat(r, u"but='cmb' ti='0' stmt='SELECT z_code,z_dscr FROM t", n, u"'/>"); break;
      case 2:
        s += Cat(r, u"ti='0' link='z_dscr' bCtlg='1' stmt='_z_catalog(pg", n, u",tb", n, u",z_code)'><c0>pg", n,
                 u"</c0><c1>tb", n, u"</c1><c2>z_code</c2></r", n, u">");
        break;
      default:
        s += Cat(r, u"but='cmb' ti='0' stmt='A,B,C'><FixedElements><A>A</A><B>B</B><C>C</C></FixedElements></r", n,
                 u">");
    }
  }
  return s + u"</prms>";
}

// Two tables a level, three levels, five columns each.
Str Nodes(int level, const Str& parents, int base) {
  if (level == 3) return u"";
  Str s = u"<child>";
  for (int j = 0; j < 2; ++j) {
    const int num = base * 10 + j + 1;
    const Str p = Cat(parents, u"<r", N(level), u">d", N(num), u"</r", N(level), u">");
    s += u"<n><cols>";
    for (int c = 0; c < 5; ++c) s += Cat(u"<c", N(c), u" dscr='Column ", N(c), u"' ti='", N(c % 2), u"' nd='2'/>");
    s += Cat(u"</cols><parents>", p, u"</parents>", Nodes(level + 1, p, num), u"</n>");
  }
  return s + u"</child>";
}

struct Inputs {
  Inputs() {
    Frn().xml = &WebEngine::Xml();
    prms = WebEngine::Xml().NvoElm();
    cols = WebEngine::Xml().NvoElm();
    ParseInto(prms, Params());
    ParseInto(cols, Nodes(0, u"", 0));
  }
  ~Inputs() {
    WebEngine::Xml().DelElm(prms);
    WebEngine::Xml().DelElm(cols);
  }
  Str Write() {
    EXml* result = WebEngine::Xml().NvoElm();
    WzrdRepCtx ctx;
    WzrdRepWeb(ctx, u"salesRep", u"Sales", cols, prms, result);
    EXml* html = result->GetChild(u"html", 0, 0, 0);
    Str page = html ? html->GetVal() : u"";
    WebEngine::Xml().DelElm(result);
    return page;
  }
  EXml* prms = nullptr;
  EXml* cols = nullptr;
};

void BM_WriteReportWebPage(benchmark::State& state) {
  Inputs in;
  size_t chars = 0;
  for (auto _ : state) chars = in.Write().size();
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_WriteReportWebPage)->Unit(benchmark::kMicrosecond);

// The session and the lists' data sets, 20 rows each.
PeerTree Reply() {
  PeerTree t;
  t.Add(u"datValidSession").Set(u"ok", u"1");
  for (int i = 0; i < 20; ++i) {
    PeerTree& d = t.Add(Cat(u"datp", N(i)));
    for (int r = 0; r < (i % 4 == 1 ? 20 : 1); ++r)
      d.Add(Cat(u"r", N(r))).Set(u"z_code", Cat(u"c", N(r))).Set(u"z_dscr", Cat(u"Row ", N(r)));
  }
  return t;
}

void BM_RunReportWebPage(benchmark::State& state) {
  Inputs in;
  SrvPeer srv;
  srv.keepReqs = false;
  srv.onTree = [](const PeerSession&, const PeerReq& q) { return q.tree.name == u"exec" ? Reply() : PeerTree(); };
  WebEngine web;
  web.SetServer(srv.Port());
  if (!web.Load(in.Write())) {
    state.SkipWithError("the page does not load");
    return;
  }
  size_t chars = 0;
  for (auto _ : state) {
    const Str html = web.Call(u"webPage", {{u"data", u"{}"}});
    if (html.compare(0, 15, u"<!DOCTYPE html>") != 0) {
      state.SkipWithError("webPage gave no page");
      break;
    }
    chars = html.size();
  }
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_RunReportWebPage)->Unit(benchmark::kMillisecond);

}  // namespace
