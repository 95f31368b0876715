// What a document page costs per save against what it costs once at load: the generated
// Total, PagToXml and Report over a 200-row item grid in the engine (the report's batch
// answered by the tests' server), next to compiling the same script.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "scr/MnjScr.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/EnginePage.h"
#include "support/KeptEngine.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/SrvPeer.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/xml/XmlDct.h"

namespace {

constexpr int kRows = 200;

struct DocPage {
  ApiTblDouble api;
  RecordingMnjWin win;
  RecordingVnt2 wnd;
  MnjFrnScr2 bridge;
  SrvPeer srv;
  std::unique_ptr<PagZ> pag;
  std::u16string page, fmt;

  DocPage() {
    FrnCtx& f = Frn();
    f.api = api.Tbl();
    f.win = &win;
    f.xml = &LinkedXml();
    f.host = NetHost();  // the database class library keeps the first one it is given
    f.bridge = &bridge;
    srv.keepReqs = false;
    wnd.srvPag = u"127.0.0.1:" + FromUtf8(std::to_string(srv.Port()));
    // Items with prices, taxes, discounts and the party, in the section form.
    XmlPtr holder(LinkedXml().NvoElm());
    ParseTxtExml(u"<d><gender>S</gender><type>Invoice</type><group>Sales</group><rootDoc>SAL</rootDoc>"
                 u"<inventory>Y</inventory><acrCode>Y</acrCode><general><r><id>tax</id><val>Y</val></r>"
                 u"<r><id>discounts</id><val>2</val></r></general><inv><r><id>price</id><val>Y</val></r>"
                 u"<r><id>unit</id><val>Y</val></r><r><id>dscr</id><val>Y</val></r></inv></d>",
                 holder.get());
    XmlPtr out(LinkedXml().NvoElm());
    WzrdDoc(&wnd, out.get(), nullptr, holder->GetChildAt(0));
    page = out->GetVal();
    fmt = out->GetChild(u"Fmt", 0, 0, 0)->GetVal();
    const std::u16string f2 = fmt;
    srv.onExec = [f2](const std::vector<PeerTree>& batch) {
      PeerTree t;
      t.name = u"exec";
      for (const PeerTree& q : batch) {
        if (q.name != u"read") continue;
        PeerTree ds;
        ds.name = u"Fmt";
        ds.value = f2;
        t.kids.push_back(ds);
      }
      return t;
    };
    XmlDct doc;
    doc.Parse(page.c_str(), 1);
    pag = std::make_unique<PagZ>(0, nullptr, &wnd, nullptr);
    for (size_t i = 0; i < doc.GetChildCnt(); ++i) pag->LoadXml(doc.GetChild(i), 0);
    wnd.root = pag.get();
    if (Frn().scr && pag->ScrObj) Frn().scr->RunMain(pag->ScrObj, nullptr);
    // The grid's rows live in the page's variable store while the table control is a
    // placeholder: 200 rows and the empty entry row.
    EXml* items = pag->VarLst->GetChild(u"items", 0, 1, 0);
    for (int i = 0; i <= kRows; ++i) {
      EXml* r = items->GetChild(FromUtf8(std::to_string(i)).c_str(), 0, 1, 0);
      if (i == kRows) break;
      r->AddChild(u"z_item", FromUtf8("IT" + std::to_string(i)).c_str());
      r->AddChild(u"z_q", FromUtf8(std::to_string(1 + i % 7)).c_str());
      r->AddChild(u"z_price", u"12.5");
      r->AddChild(u"z_discount1", u"10");
      r->AddChild(u"z_dscr", u"An item of the benchmark");
    }
  }
  // Runs a function of the page's script to its end, resuming while it waits for the server.
  bool Run(const zchar* call) {
    MnjScr* mgr = Frn().scr;
    if (!mgr || !pag->ScrObj) return false;
    int done = 0, steps = 0;
    mgr->ExecFun(pag->ScrObj, call, 0, 1, &done, &steps, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; !done && i < 1000000; ++i) {
      std::this_thread::yield();
      mgr->ExecFun(pag->ScrObj, nullptr, 0, 0, &done, &steps, nullptr, nullptr, nullptr, nullptr);
    }
    return done == 1;
  }
};

// One page for every benchmark, kept to the end of the process: the database class library
// keeps the engine's first driver.
DocPage& Doc() {
  static DocPage* p = new DocPage();
  return *p;
}

void RunFun(benchmark::State& state, const zchar* call) {
  DocPage& p = Doc();
  for (auto _ : state) {
    if (!p.Run(call)) {
      state.SkipWithError("the page's script does not run (Zscr.so and Zdb8.so beside the benchmark)");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Total200Rows(benchmark::State& state) { RunFun(state, u"Total()"); }
BENCHMARK(BM_Total200Rows)->Unit(benchmark::kMillisecond);

void BM_PagToXml200Rows(benchmark::State& state) { RunFun(state, u"PagToXml()"); }
BENCHMARK(BM_PagToXml200Rows)->Unit(benchmark::kMillisecond);

void BM_Report200Rows(benchmark::State& state) { RunFun(state, u"Report()"); }
BENCHMARK(BM_Report200Rows)->Unit(benchmark::kMillisecond);

void BM_CompileTheSameScript(benchmark::State& state) {
  DocPage& p = Doc();
  const std::u16string script = PageScript(p.page);
  for (auto _ : state) {
    int site = 0, pos = 0;
    const zchar* msg = nullptr;
    if (!Frn().scr || Frn().scr->ParseScr(script.c_str(), p.pag->AsScrPage(), &site, &pos, &msg) != 1) {
      state.SkipWithError("the script does not compile");
      break;
    }
  }
}
BENCHMARK(BM_CompileTheSameScript)->Unit(benchmark::kMillisecond);

}  // namespace
