// Printing a 200-page report into a PDF file beside exporting the same report as HTML.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/ClrMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/XmlTree.h"
#include "tables/Slots.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/SchemaText.h"

namespace {

// Measures two outputs of one finished report. The fixture fills the global Frn() context, creates
// the report under an owner page and runs its sections until 200 pages exist. The benchmarks then
// print or export that same result on every iteration, so composing the pages stays outside the
// timing.
constexpr int kPages = 200;

// Real colours and printer contexts, recording display contexts for measuring.
class BenchWin : public ClrMnjWin {
public:
  DevCon* NvoPrnDevCon(Zwnd* w, const zchar* printer, int setup, int landscape, int paper,
                       int width, int length, int reserved, int color, int collate, int copies,
                       int lastPage, int* ok) override {
    return zapi::PrnNvoDevCon(w, printer, setup, landscape, paper, width, length, reserved,
                              color, collate, copies, lastPage, ok);
  }
};

// A letter-paper report of a header and numbered rows, 200 pages, in a folder of its own.
struct Report {
  ApiTblDouble api;
  BenchWin win;
  RecordingVnt2 wnd;
  std::unique_ptr<PagZ> owner;
  std::string dir;

  Report() {
    char tmpl[] = "/tmp/zelv-repbench-XXXXXX";
    // mkdtemp writes the final name over the X characters, hence the writable array; if it fails,
    // the output goes directly into /tmp.
    dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    Frn().api = api.Tbl();
    Frn().win = &win;
    Frn().xml = &LinkedXml();
    owner = std::make_unique<PagZ>(0, nullptr, &wnd, nullptr);
    // The exe names hdr and row are the section names passed to RunSec below, so both places must
    // change together.
    const std::u16string def =
        u"<pag xmlns='" + std::u16string(kPageNamespace) +
        u"' scale='50'><grp dim='-1,-1,10,20'><txt>Sales by customer</txt><br exe='hdr'/>"
        u"<txt>customer</txt><tab/><txt>1,234.50</txt><br exe='row'/></grp></pag>";
    owner->RepGrp = new GrpR(def.c_str(), &wnd, owner.get());
    GrpR* rep = owner->RepGrp;
    rep->SetRepPage(nullptr, 1, 0, 0, 100, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    nullptr);
    rep->RunSec(u"hdr");
    while (rep->PagCount() < kPages) rep->RunSec(u"row");
    // The loop stops once the count reaches 200, and the last page is then stored explicitly by
    // its zero-based index, 199.
    rep->StorePag(rep->PagCount() - 1);
  }
  ~Report() {
    // The report goes before Frn() is reset, while the api, win and xml pointers it was built with
    // are still set.
    owner.reset();
    Frn() = FrnCtx{};
    // rmdir removes only an empty directory, so both possible outputs are deleted first; a
    // benchmark that writes under another name must add it here. Unlinking the file this run did
    // not write simply fails.
    unlink((dir + "/rep.pdf").c_str());
    unlink((dir + "/rep.html").c_str());
    rmdir(dir.c_str());
  }
  GrpR* Rep() { return owner->RepGrp; }
};

void BM_PrintPdf(benchmark::State& state) {
  Report r;
  const std::u16string printer = u"FILE:" + FromUtf8(r.dir + "/rep.pdf");
  // Every iteration prints to the same path, so one file remains for the destructor to remove.
  for (auto _ : state) r.Rep()->PrintRep(printer.c_str(), 0);
  state.counters["pages"] = r.Rep()->PagCount();
}
BENCHMARK(BM_PrintPdf)->Unit(benchmark::kMillisecond);

void BM_ExportHtml(benchmark::State& state) {
  Report r;
  // One option list serves all iterations; it is a raw pointer from NvoElm and must be given back
  // with DelElm after the loop.
  EXml* options = LinkedXml().NvoElm();
  options->AddChild(u"o", (u"file:" + FromUtf8(r.dir + "/rep.html")).c_str());
  options->AddChild(u"o", u"format:html");
  for (auto _ : state) r.Rep()->ExportRep(options, nullptr);
  state.counters["pages"] = r.Rep()->PagCount();
  LinkedXml().DelElm(options);
}
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond);

}  // namespace
