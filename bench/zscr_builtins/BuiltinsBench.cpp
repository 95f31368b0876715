// JSON, CSV and HTML text of a grid of 10,000 rows with nine cells each, reading the JSON
// back, the per-call cost of the date command table and of amounts in words, and the
// statement reader of the wizard on a wide table.
#include <benchmark/benchmark.h>

#include "shared/zstring2.h"
#include "shared/ztext.h"
#include "support/XmlTree.h"
#include "zscr/builtins/DateFns.h"
#include "zscr/builtins/JsonMap.h"
#include "zscr/builtins/StrFormat.h"
#include "zscr/builtins/Wizard.h"
#include "zscr/builtins/XmlText.h"

namespace {

constexpr int kRows = 10000;
constexpr int kCells = 9;

XmlPtr Grid() {
  XmlPtr root(LinkedXml().NvoElm());
  root->SetName(u"rows");
  for (int r = 0; r < kRows; ++r) {
    EXml* row = root->AddChildByCode(u'r', r, nullptr);
    for (int c = 0; c < kCells; ++c) row->AddChildByCode(u'c', c, u"cell \"value\" 12.50");
  }
  return root;
}

void BM_JsonWriteGeneric(benchmark::State& state) {
  XmlPtr grid = Grid();
  for (auto _ : state) {
    zstring2 out;
    GetXmlJson(grid.get(), u"", &out);
    benchmark::DoNotOptimize(out.GetTxt());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_JsonWriteGeneric)->Unit(benchmark::kMillisecond);

void BM_JsonWriteCompact(benchmark::State& state) {
  XmlPtr grid = Grid();
  for (auto _ : state) {
    zstring2 out;
    GetXmlJson(grid.get(), u"[{", &out);
    benchmark::DoNotOptimize(out.GetTxt());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_JsonWriteCompact)->Unit(benchmark::kMillisecond);

void BM_JsonRead(benchmark::State& state) {
  XmlPtr grid = Grid();
  zstring2 json;
  GetXmlJson(grid.get(), u"[{", &json);
  for (auto _ : state) {
    XmlPtr back(LinkedXml().NvoElm());
    benchmark::DoNotOptimize(SetXmlJson(back.get(), json.GetTxt()));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_JsonRead)->Unit(benchmark::kMillisecond);

void BM_CsvText(benchmark::State& state) {
  XmlPtr grid = Grid();
  for (auto _ : state) benchmark::DoNotOptimize(CsvText(grid.get(), u";", u"\""));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CsvText)->Unit(benchmark::kMillisecond);

void BM_HtmlWrite(benchmark::State& state) {
  XmlPtr grid = Grid();
  for (auto _ : state) {
    zstring2 out;
    HtmlWrite(0, grid.get(), &out);
    benchmark::DoNotOptimize(out.GetTxt());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_HtmlWrite)->Unit(benchmark::kMillisecond);

void BM_FnDateAdd(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FnDate(u"add", u"2024-02-28", u"400"));
}
BENCHMARK(BM_FnDateAdd);

void BM_AmountInWords(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(AmountInWords(2534871.45, 0, u""));
}
BENCHMARK(BM_AmountInWords);

// A statement of 2,000 columns, each with a length, decimals and a default, and a key of
// 100 of them.
void BM_ParseCreateTable(benchmark::State& state) {
  std::u16string stmt = u"CREATE TABLE t (";
  std::u16string key;
  for (int i = 0; i < 2000; ++i) {
    const std::u16string name = u"col" + FromUtf8(std::to_string(i));
    stmt += name + u" NUMERIC(12,2) DEFAULT '0', ";
    if (i % 20 == 0) key += (key.empty() ? u"" : u",") + name;
  }
  stmt += u"CONSTRAINT pk PRIMARY KEY (" + key + u"))";
  for (auto _ : state) benchmark::DoNotOptimize(ParseCreateCols(stmt.c_str()));
}
BENCHMARK(BM_ParseCreateTable)->Unit(benchmark::kMillisecond);

}  // namespace
