// Plug-in hosts made and freed through the test plug-in, beside as many texts made and
// freed in the same group: the cost of the library record, the control and the host.
#include <benchmark/benchmark.h>

#include <memory>

#include "support/ApiTblDouble.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/frame/CtlLib.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Both benchmarks fill one root group with a thousand children and empty it again with
// DelChildren, so every timed pass starts from an empty group. HostPage gives both the same
// surroundings by pointing the global frame context at its own members, so it has to outlive the
// loop.
constexpr int kElms = 1000;

struct HostPage {
  ApiTblDouble api;
  RecordingMnjWin win;
  RecordingVnt2 wnd;
  std::unique_ptr<Grupo> pag;

  HostPage() {
    api.libDir = HOST_BENCH_PLUGIN_DIR;
    Frn().api = api.Tbl();
    Frn().win = &win;
    pag = std::make_unique<Grupo>(nullptr, &wnd, nullptr, 10, 20);
  }
  // The order matters: the group and its elements go while the context is still set, then the
  // library records are deleted, and the reset comes last because it drops the pointer to them.
  ~HostPage() {
    pag.reset();
    delete Frn().ctlLibs;
    Frn() = FrnCtx{};
  }
};

void BM_HostsMadeAndFreed(benchmark::State& state) {
  HostPage p;
  // A trial host outside the timing ends the run with an error when the plug-in cannot be made,
  // instead of timing failed attempts.
  if (!p.pag->NvoCtl(-1, u"zt", nullptr)) {
    state.SkipWithError("ZOzt.so was not found");
    return;
  }
  p.pag->DelChildren();
  for (auto _ : state) {
    for (int i = 0; i < kElms; ++i) p.pag->NvoCtl(-1, u"zt", nullptr);
    p.pag->DelChildren();
  }
  state.SetItemsProcessed(state.iterations() * kElms);
}
BENCHMARK(BM_HostsMadeAndFreed)->Unit(benchmark::kMicrosecond);

void BM_TextsMadeAndFreed(benchmark::State& state) {
  HostPage p;
  for (auto _ : state) {
    for (int i = 0; i < kElms; ++i) {
      p.pag->InsChild(p.pag->GetChildCnt(),
                      new Texto(nullptr, &p.wnd, p.pag.get(), u"text", nullptr, -1, -1, -1, -1, 0,
                                nullptr, nullptr));
    }
    p.pag->DelChildren();
  }
  state.SetItemsProcessed(state.iterations() * kElms);
}
BENCHMARK(BM_TextsMadeAndFreed)->Unit(benchmark::kMicrosecond);

}  // namespace
