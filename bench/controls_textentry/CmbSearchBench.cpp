// One typed key's prefix search in a combo box of 10,000 items, where only the last item
// matches, next to a linear scan of the same texts in a vector (the rowset's overhead).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "HostCtx.h"
#include "controls/common/CtlLib.h"
#include "controls/textentry/ObjCmbBx.h"
#include "shared/ztext.h"
#include "support/ItemTexts.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingObjBs.h"
#include "support/TestEvnt.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"

namespace {

constexpr int kItems = 10000;

std::vector<std::u16string> Texts() { return ItemTexts(kItems); }

void BM_ComboPrefixSearch(benchmark::State& state) {
  RecordingMnjWin win;
  HostCtx ctx{};
  ctx.Xml = &LinkedXml();
  CtlSetGlobals(&win, &ctx);
  RecordingObjBs host;
  TxtEdtDouble ed;
  host.txtEdt = &ed;
  host.xml = &LinkedXml();
  ObjCmbBx cmb(&host, 0);
  host.control = &cmb;
  XmlPtr rows = ItemRows(Texts());
  cmb.SetItems(rows.get());
  cmb.SetFocusState(1, 0, 0);
  long n = 0;
  for (auto _ : state) {
    TestKeyEvnt clear('.', kKeyChar);  // ends the typed prefix
    cmb.OnKey(&clear, 0, nullptr);
    TestKeyEvnt z('z', kKeyChar);
    cmb.OnKey(&z, 0, nullptr);
    benchmark::DoNotOptimize(cmb.GetCurIndex());
    if (++n % 1024 == 0) host.calls.clear();
  }
  if (cmb.GetCurIndex() != kItems - 1) state.SkipWithError("the search missed the last item");
}
BENCHMARK(BM_ComboPrefixSearch);

void BM_VectorPrefixScan(benchmark::State& state) {
  const auto texts = Texts();
  const zchar typed[] = {u'Z'};
  for (auto _ : state) {
    int found = -1;
    for (size_t i = 0; i < texts.size() && found < 0; ++i) {
      const std::u16string& t = texts[i];
      if (!t.empty() && (t[0] == typed[0] || t[0] == typed[0] + 32)) found = static_cast<int>(i);
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_VectorPrefixScan);

}  // namespace
