// The table wizard on a table of 300 columns, 20 indexes and 200 rows (the wizard's cost,
// once per design change) next to parsing the page it wrote (the cost of every open).
#include <string>

#include <benchmark/benchmark.h>

#include "support/ApiTblDouble.h"
#include "support/NumberedText.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/Wizards.h"
#include "zfrn/xml/XmlDct.h"

namespace {

std::u16string Dec(int v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// The argument list of a run: the kind and a definition of 300 columns of every type, the
// first two the key, 20 two-column indexes and 200 rows with a value in every column.
XmlPtr BigDef() {
  XmlPtr args(LinkedXml().NvoElm());
  args->AddChild(u"r0", u"table");
  EXml* def = args->AddChild(u"def", nullptr);
  def->AddChild(u"tbl", u"big");
  def->AddChild(u"dscr", u"A table of many columns");
  EXml* cols = def->AddChild(u"cols", nullptr);
  for (int i = 0; i < 300; ++i) {
    EXml* c = cols->AddChild(u"c", nullptr);
    c->AddChild(u"col", Numbered(u"c", i).c_str());
    c->AddChild(u"type", Dec(i % 4).c_str());
    c->AddChild(u"nc", u"12");
    c->AddChild(u"nd", u"2");
    if (i < 2) c->AddChild(u"pk", Dec(i + 1).c_str());
    c->AddChild(u"dscr", (u"Column number " + Dec(i) + u" <" + Dec(i % 7) + u">").c_str());
    c->AddChild(u"dscr2", (u"Help text of column " + Dec(i) + u" with \"quotes\"").c_str());
  }
  EXml* index = def->AddChild(u"index", nullptr);
  for (int i = 0; i < 20; ++i) {
    EXml* e = index->AddChild(u"i", nullptr);
    e->AddChild(u"c", Numbered(u"c", i).c_str());
    e->AddChild(u"c", Numbered(u"c", i + 1).c_str());
  }
  EXml* data = def->AddChild(u"data", nullptr);
  for (int r = 0; r < 200; ++r) {
    EXml* row = data->AddChild(u"r", nullptr);
    for (int i = 0; i < 300; ++i) {
      const std::u16string v = i % 4 == 3 ? u"2024-01-" + Dec(1 + r % 28) : i % 4 == 0 ? u"it's row " + Dec(r) : Dec(r + i + 1);
      row->AddChild(Numbered(u"c", i).c_str(), v.c_str());
    }
  }
  return args;
}

struct Ctx {
  Ctx() {
    Frn().api = api.Tbl();
    Frn().xml = &LinkedXml();
  }
  ~Ctx() { Frn() = FrnCtx{}; }
  ApiTblDouble api;
};

std::u16string Write(EXml* args) {
  XmlPtr result(LinkedXml().NvoElm());
  WzrdTable(result.get(), args);
  return result->GetVal();
}

void BM_WzrdTable300Columns(benchmark::State& state) {
  Ctx ctx;
  XmlPtr args = BigDef();
  size_t chars = 0;
  for (auto _ : state) {
    const std::u16string page = Write(args.get());
    chars = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_WzrdTable300Columns)->Unit(benchmark::kMillisecond);

void BM_ParseTheWrittenPage(benchmark::State& state) {
  Ctx ctx;
  XmlPtr args = BigDef();
  const std::u16string page = Write(args.get());
  for (auto _ : state) {
    XmlDct doc;
    benchmark::DoNotOptimize(doc.Parse(page.c_str(), 1));
  }
  state.counters["chars"] = static_cast<double>(page.size());
}
BENCHMARK(BM_ParseTheWrittenPage)->Unit(benchmark::kMillisecond);

}  // namespace
