// The catalogue wizard on a view of 200 columns in 10 groups, measured by the platform's
// measurer (pango) and by the measuring double: the difference is measuring's share.
#include <string>

#include <benchmark/benchmark.h>

#include "api/ApiTbl.h"
#include "support/ApiTblDouble.h"
#include "support/NumberedText.h"
#include "support/XmlTree.h"
#include "tables/Measure.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/catalogue/WzrdViewCtx.h"

namespace {

// std::to_string yields only ASCII digits and a minus sign, so widening char by char is exact:
// Dec(14) gives u"14".
std::u16string Dec(int v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// 200 columns of every kind, a group every 20, the first two the key.
XmlPtr BigView() {
  // Indexed by i % 8 below; entry 2, the cmb, has to stay in step with the i % 8 == 2 test that
  // adds objParams.
  static const char16_t* const kinds[] = {u"inp", u"edt", u"cmb", u"chck", u"inp", u"ratio", u"bot", u"inp"};
  XmlPtr holder(LinkedXml().NvoElm());
  EXml* v = holder->AddChild(u"view", nullptr);
  v->AddChild(u"tbl", u"big");
  v->AddChild(u"dscr", u"A catalogue of many fields");
  v->AddChild(u"vfyDelSql", u"SELECT x FROM moves WHERE a=@c0 AND b=@c1@");
  EXml* cols = v->AddChild(u"cols", nullptr);
  for (int i = 0; i < 200; ++i) {
    // A group is a sibling put just before its 20 columns, not their parent. i = 0, 20, ... 180
    // gives ten groups, so cols ends with 210 children; i = 40 is named "Group 2".
    if (i % 20 == 0) {
      EXml* g = cols->AddChild(u"c", nullptr);
      g->AddChild(u"id", Numbered(u"g", i).c_str());
      g->AddChild(u"obj", u"grp");
      g->AddChild(u"name", (u"Group " + Dec(i / 20)).c_str());
    }
    EXml* c = cols->AddChild(u"c", nullptr);
    c->AddChild(u"id", Numbered(u"c", i).c_str());
    // Without the i < 2 case column 1 would take kinds[1], an edt, and the key would mix kinds.
    c->AddChild(u"obj", i < 2 ? u"inp" : kinds[i % 8]);
    c->AddChild(u"type", Dec(i % 4).c_str());
    c->AddChild(u"nc", Dec(4 + i % 30).c_str());
    // The & and the angle brackets are markup characters, put in every name so that text needing
    // escapes is part of the load.
    c->AddChild(u"name", (u"Field number " + Dec(i) + u" & <" + Dec(i % 7) + u">").c_str());
    c->AddChild(u"dscr", (u"Help of field " + Dec(i)).c_str());
    if (i < 2) c->AddChild(u"pk", Dec(i + 1).c_str());
    if (i % 10 == 5) c->AddChild(u"tblPg", u"zd_other");
    // Hits columns 2, 10, 18 and so on, exactly those whose kind is cmb.
    if (i % 8 == 2) c->AddChild(u"objParams", u"1;SELECT k,d FROM kinds;d;k");
    if (i % 9 == 4) c->AddChild(u"fnt", u"Arial,14b");
  }
  return holder;
}

struct Ctx {
  explicit Ctx(bool platform) {
    Frn().api = api.Tbl();
    Frn().xml = &LinkedXml();
    api.msrTexts[u"OPQLK"] = 45;
    // Only the four measuring slots change; the others stay as the double set them, so the two
    // benchmarks differ in measuring alone.
    if (platform) {
      ApiTbl* t = api.Tbl();
      t->MsrOpen = zapi::MsrOpen;
      t->MsrClose = zapi::MsrClose;
      t->MsrSetFnt = zapi::MsrSetFnt;
      t->MsrGetDim = zapi::MsrGetDim;
    }
  }
  // Runs before the member api is destroyed, so the global context keeps no pointer into a dead
  // table.
  ~Ctx() { Frn() = FrnCtx{}; }
  ApiTblDouble api;
};

void Run(benchmark::State& state, bool platform) {
  // Declared before view, so it is destroyed after it and the context is still set while the tree
  // is released.
  Ctx ctx(platform);
  XmlPtr view = BigView();
  size_t chars = 0;
  for (auto _ : state) {
    XmlPtr result(LinkedXml().NvoElm());
    // The view element is the holder's only child. Model and result are new in each iteration, and
    // their creation and release are timed too.
    void* model = WzrdViewNew(view->GetChildAt(0), nullptr);
    WzrdViewRun(model, result.get());
    WzrdViewDel(model);
    chars = std::u16string(result->GetVal()).size();
    benchmark::DoNotOptimize(chars);
  }
  state.counters["chars"] = static_cast<double>(chars);
  if (chars == 0) state.SkipWithError("no page written");
}

void BM_WzrdView200_PlatformMeasurer(benchmark::State& state) { Run(state, true); }
void BM_WzrdView200_FakeMeasurer(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_WzrdView200_PlatformMeasurer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WzrdView200_FakeMeasurer)->Unit(benchmark::kMillisecond);
