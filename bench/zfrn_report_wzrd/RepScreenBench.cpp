// The report's screen page for a report with 40 parameters and a column tree of 3 levels
// with 3 tables each: the wizard writing all its pages, next to the engine compiling the
// screen page's script alone (what generating costs against what a page that loads the
// script pays anyway).
#include <string>

#include <benchmark/benchmark.h>

#include "scr/MnjScr.h"
#include "shared/ztext.h"
#include "support/EnginePage.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/report/WzrdRep.h"

namespace {

std::u16string Dec(int v) { return FromUtf8(std::to_string(v)); }

// The page whose script loads the engine and the database class library, so that the
// benchmarks compile on the real bridge.
struct Engine : EnginePage {
  Engine() : EnginePage(kZdbEnginePage) {}
};

// 40 parameters of every kind (text, number, date ranges, lists, catalogues, fixed
// choices) and 3 levels of 3 tables, each with a text and a summed number column.
std::u16string Def() {
  std::u16string d = u"<d><rep>R</rep><cols>";
  auto table = [&](const std::u16string& data, const std::u16string& tag) {
    d += u"<c><col>k" + tag + u"</col><data>" + data + u"</data><ncel>8</ncel><dscr>Key</dscr></c>";
    d += u"<c><col>s" + tag + u"</col><type>1</type><ncel>10</ncel><sum>1</sum><dscr>Sum</dscr></c>";
  };
  const std::u16string t[] = {u"X", u"Y", u"Z"};
  for (const auto& a : t) {
    table(a, a);
    for (const auto& b : t) {
      table(a + u"," + b, a + b);
      for (const auto& c : t) table(a + u"," + b + u"," + c, a + b + c);
    }
  }
  d += u"</cols><header><h><tit>Sales</tit></h><h><tit>By month</tit></h></header><limits>";
  for (int i = 0; i < 40; ++i) {
    const std::u16string n = Dec(i);
    d.append(u"<p><id>p").append(n).append(u"</id><txt>Parameter ").append(n).append(u"</txt>");
    switch (i % 5) {
      case 0: d += u"<type>1</type>"; break;
      case 1: d += u"<type>2</type><but>edt</but>" + std::u16string(i % 2 ? u"<F>1</F>" : u""); break;
      case 2: d += u"<but>cmb</but><stmt>SELECT a,b FROM t</stmt>"; break;
      case 3: d += u"<but>edt</but><link>dscr</link><stmt>_z_catalog(recSearch,cust,k)</stmt>"; break;
      default: d += u"<stmt>'a,b',Yes[1],No[0]</stmt>"; break;
    }
    d += u"</p>";
  }
  d += u"</limits><query><q><stmt>SELECT * FROM t WHERE a=_z@(p0) AND b='_z@(p2)'</stmt><data>X</data></q></query></d>";
  return d;
}

XmlPtr Args() {
  XmlPtr holder(LinkedXml().NvoElm());
  ParseTxtExml((u"<a><r0>report</r0>" + Def() + u"<r2/><r3/></a>").c_str(), holder.get());
  XmlPtr args(LinkedXml().NvoElm());
  args->CopyChildren(holder->GetChildAt(0));
  return args;
}

void BM_ReportWizard40Params3Levels(benchmark::State& state) {
  Engine e;
  XmlPtr args = Args();
  size_t chars = 0;
  for (auto _ : state) {
    XmlPtr result(LinkedXml().NvoElm());
    if (!WzrdRep(result.get(), args.get(), nullptr, u"")) {
      state.SkipWithError("the definition was refused");
      break;
    }
    chars = std::u16string(result->GetVal()).size();
  }
  state.counters["screen_chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_ReportWizard40Params3Levels)->Unit(benchmark::kMillisecond);

void BM_CompileTheScreenScript(benchmark::State& state) {
  Engine e;
  XmlPtr args = Args();
  XmlPtr result(LinkedXml().NvoElm());
  WzrdRep(result.get(), args.get(), nullptr, u"");
  const std::u16string script = PageScript(result->GetVal());
  for (auto _ : state) {
    int site = 0, pos = 0;
    const zchar* msg = nullptr;
    if (!Frn().scr || Frn().scr->ParseScr(script.c_str(), e.pag->AsScrPage(), &site, &pos, &msg) != 1) {
      state.SkipWithError("the script does not compile (Zscr.so and Zdb8.so beside the benchmark)");
      break;
    }
  }
  state.counters["script_chars"] = static_cast<double>(script.size());
}
BENCHMARK(BM_CompileTheScreenScript)->Unit(benchmark::kMillisecond);

}  // namespace
