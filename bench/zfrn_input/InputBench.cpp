// Keys through a page of 20 groups against the same keys handed to the focused element.
#include <benchmark/benchmark.h>

#include <memory>

#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

constexpr int kGroups = 20;
constexpr int kLeaves = 5;  // per group
constexpr int kKeys = 100000;

// A focusable leaf that takes every key while it holds the focus.
class KeyLeaf : public BaseE {
public:
  using BaseE::BaseE;
  int Focus = 0;
  int GetElmType() override { return kKindCtl; }
  int GetCols() override { return 1; }
  void PlaceInFlow(int*, int*, int*, int, int, int, int, DevCon*) override {}
  void Paint(int, int, DevCon*, int, int, int, int) override {}
  int GetFocus() override { return Focus; }
  int CanFocus(int) override { return 1; }
  int HandleKey(VnEvntK* key, int, Base**) override {
    if (!Focus) return 0;
    MarkDone(key);
    return 1;
  }
};

// A page of 20 groups of five leaves; the focus is on the last leaf of the last group, so
// that every key is offered to every element before it is taken.
struct KeyPage {
  RecordingMnjWin win;
  RecordingVnt2 wnd;
  std::unique_ptr<Grupo> pag;
  KeyLeaf* focused = nullptr;

  KeyPage() {
    Frn().win = &win;
    pag = std::make_unique<Grupo>(nullptr, &wnd, nullptr, 10, 20);
    pag->PageFlag = 1;
    pag->EdtRootFlag = 1;
    for (int g = 0; g < kGroups; ++g) {
      auto* grp = new Grupo(pag->Evnts, &wnd, pag.get(), 0, 0);
      pag->InsChild(pag->GetChildCnt(), grp);
      for (int i = 0; i < kLeaves; ++i) {
        focused = new KeyLeaf(pag->Evnts, &wnd, grp);
        grp->InsChild(grp->GetChildCnt(), focused);
      }
    }
    focused->Focus = 1;
    wnd.root = pag.get();
  }
  ~KeyPage() {
    pag.reset();
    Frn().win = nullptr;
  }
};

// Each key is a queued key event whose copy the window hands on, as the page window does.
void SendKeys(benchmark::State& state, Base* (*target)(KeyPage&)) {
  KeyPage p;
  Base* to = target(p);
  for (auto _ : state) {
    int done = 0;
    for (int k = 0; k < kKeys; ++k) {
      VnEvntK2 key('a', kKeyChar, 0, 0, 0);
      to->HandleKey(key.GetCopy(), 0, nullptr);
      done += key.State == kEvntDone;
    }
    benchmark::DoNotOptimize(done);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_KeysThroughTwentyGroups(benchmark::State& state) {
  SendKeys(state, [](KeyPage& p) -> Base* { return p.pag.get(); });
}
BENCHMARK(BM_KeysThroughTwentyGroups)->Unit(benchmark::kMillisecond);

void BM_KeysToTheFocusedElement(benchmark::State& state) {
  SendKeys(state, [](KeyPage& p) -> Base* { return p.focused; });
}
BENCHMARK(BM_KeysToTheFocusedElement)->Unit(benchmark::kMillisecond);

}  // namespace
