// A local page of 2,000 elements opened by name 100 times (name, path, the session's read,
// parse, element tree, start) against reading and parsing the same file 100 times, the
// floor that every load pays.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "HostCtx.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/NetCnc.h"
#include "support/RecordingVnt2.h"
#include "support/TempDir.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// Setup writes the page once into a temporary folder and points the global frame and database
// contexts at its own members, and both benchmarks then work from that file. One loads it by name
// into the same page object over and over, the other reads and parses it into a new document each
// time. An iteration is a hundred passes, so the reported times are for a hundred loads.
constexpr int kOpens = 100;

// 1,000 rows of a text and a line break: 2,000 elements in one group.
std::u16string BigPage() {
  std::u16string t = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\""
                     u"http://www.zelvarine.com/2003/ZSchema\" tit=\"big\">\r"
                     u"<grp dim=\"1,1,10,20\">\r";
  for (int i = 0; i < 1000; ++i) {
    t += u"<txt>row " + FromUtf8(std::to_string(i)) + u"</txt><br/>\r";
  }
  return t + u"</grp>\r</pag>\r";
}

struct Setup {
  Setup() {
    // Copied before the first change, so that the destructor can put the old context back.
    saved = Frn();
    OpenXmlH(&xml, &NetCnc(), api.Tbl());
    host.Api = api.Tbl();
    host.Cnc = &NetCnc();
    host.Xml = &xml;
    zdb::Env().host = &host;
    Frn().api = api.Tbl();
    Frn().xml = &xml;
    Frn().host = &host;
    Frn().zdbs = &mgr;
    api.libDir = dir.Sys("nolibs");
    // The folder has to exist before the page is saved into it.
    std::filesystem::create_directories(dir.Sys("pages"));
    path = dir.Wide("pages/big.zpl");
    const std::u16string text = BigPage();
    api.tbl.TxtSave(path.c_str(), text.c_str(), 0);
    wnd.realSrv = true;
    wnd.progDir = FromUtf8(dir.Path());
    wnd.cfg[u"server/local"] = FromUtf8(dir.Sys("pages"));
  }
  // Both globals point into this object, so they are reset here, before its members are destroyed.
  ~Setup() {
    zdb::Env() = zdb::DbEnv{};
    Frn() = saved;
  }
  ApiTblDouble api;
  TempDir dir;
  XmlTbl xml{};
  HostCtx host{};
  MnjZdb8s2 mgr;
  RecordingVnt2 wnd;
  std::u16string path;
  FrnCtx saved;
};

void BM_OpenByName(benchmark::State& state) {
  Setup s;
  // Declared after the setup, the page is destroyed first, while its window and the context still
  // exist.
  PagZ page(0, nullptr, &s.wnd, nullptr);
  for (auto _ : state) {
    for (int i = 0; i < kOpens; ++i) {
      PagLoadArgs a;
      // The name has a leading underscore and no extension, while the file is pages/big.zpl.
      a.name = u"_big";
      a.repaint = 0;
      page.LoadPag(a);
    }
    benchmark::DoNotOptimize(page.GetChildCnt());
    // Keeps the window's record of calls from growing with every iteration.
    s.wnd.calls.clear();
  }
}
BENCHMARK(BM_OpenByName)->Unit(benchmark::kMillisecond);

void BM_ReadAndParse(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    for (int i = 0; i < kOpens; ++i) {
      const int len = s.api.tbl.TxtGetLen(s.path.c_str());
      // The extra unit leaves room for the terminating zero, which Parse needs as it is given no
      // length.
      std::u16string text(static_cast<size_t>(len) + 1, u'\0');
      uint32_t crc = 0;
      s.api.tbl.TxtLoad(s.path.c_str(), text.data(), text.size(), &crc);
      XmlDct doc;
      benchmark::DoNotOptimize(doc.Parse(text.c_str(), 1));
    }
  }
}
BENCHMARK(BM_ReadAndParse)->Unit(benchmark::kMillisecond);

}  // namespace
