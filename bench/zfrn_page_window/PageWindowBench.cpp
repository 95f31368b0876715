// The page window opened on a local start page of 2,000 elements up to its first paint (the
// configuration, the frame page and the start page read through the real page-and-file
// session, parsed, built into the page root and its holder, laid out and painted) against
// parsing the start page's text alone.
#include <benchmark/benchmark.h>

#include <string>

#include "HostCtx.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/ClrMnjWin.h"
#include "support/NetCnc.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingZwnd.h"
#include "support/TempDir.h"
#include "zfrn/pages/holder/BasePag.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/root/GrpP.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/frame/VntFrm.h"
#include "zfrn/windows/page/VntP.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// 1,000 rows of a text and a line break: 2,000 elements in the start page's group.
std::u16string BigPage() {
  std::u16string t = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\""
                     u"http://www.zelvarine.com/2003/ZSchema\" tit=\"big\" dim=\"-1,-1,10,20\">\r"
                     u"<grp dim=\"-1,1000,10,20\" bclr=\"255,255,255\">\r";
  for (int i = 0; i < 1000; ++i) {
    t += u"<txt>row " + FromUtf8(std::to_string(i)) + u"</txt><br/>\r";
  }
  return t + u"</grp>\r</pag>\r";
}

// The frame page: the page holder above the status bar.
constexpr zchar kFramePag[] =
    u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\"><grp dim=\"1,-1,10,20\">"
    u"<page dim=\"-1,-1,10,10\"/><statusBar dim=\"-1,1,10,17\"><sttMnsj/></statusBar>"
    u"</grp></pag>";

// A frame window of a fixed client size; the page window gets no platform window.
class FrameZwnd : public RecordingZwnd {
public:
  int GetClientDim(int* w, int* h) override {
    *w = 900;
    *h = 600;
    return 1;
  }
};

class Win : public ClrMnjWin {
public:
  std::u16string line;
  FrameZwnd frame;
  const zchar* GetCmdLine() override { return line.c_str(); }
  Zwnd* NvoVntFrm(int, const zchar*, int, int, int, int, Menu*, VntZ*, Zwnd*) override {
    return &frame;
  }
};

struct Setup {
  Setup() {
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
    Frn().win = &win;
    Frn().startFlag = 1;
    // A missing page would end the process: here the run would only be cut short.
    Frn().procEnd = [](int) {};
    api.libDir = dir.Sys("nolibs");
    text = BigPage();
    api.tbl.TxtSave(dir.Wide("zs_frame.zpl").c_str(), kFramePag, 0);
    api.tbl.TxtSave(dir.Wide("big.zpl").c_str(), text.c_str(), 0);
    const std::u16string cfg =
        u"<config xmlns=\"http://www.zelvarine.com/2003/ZSchema\">"
        u"<start frame=\"_zs_frame\" page=\"_big.zpl\"/><win dim=\"0,0,900,600\"/></config>";
    api.tbl.TxtSave(dir.Wide("config.zpl").c_str(), cfg.c_str(), 0);
    win.line = u"\"";
    win.line += FromUtf8(dir.Path());
    win.line += u"/Zelvarine95\"";
  }
  ~Setup() {
    zdb::Env() = zdb::DbEnv{};
    Frn() = saved;
  }
  ApiTblDouble api;
  TempDir dir;
  XmlTbl xml{};
  HostCtx host{};
  MnjZdb8s2 mgr;
  Win win;
  std::u16string text;
  FrnCtx saved;
};

// The holder shows the start page's group with its 2,000 elements.
bool StartPageShown(Vnt2* pag) {
  GrpP* root = static_cast<VntP*>(pag)->GetRoot();
  PagZ* page = root && root->PagHolder ? root->PagHolder->GetPag() : nullptr;
  Base* grp = page && page->GetChildCnt() ? page->GetChildAt(0) : nullptr;
  return grp && grp->GetChildCnt() == 2000;
}

void BM_OpenToFirstPaint(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    VntFrm frame(&s.win, &s.host);
    RecordingDevCon dc;
    Vnt2* pag = frame.GetPagVnt();
    benchmark::DoNotOptimize(pag->OnPaint(&dc, 0, 0, 900, 600));
    state.PauseTiming();
    if (!StartPageShown(pag)) {
      state.SkipWithError("the start page did not open in the holder");
      break;
    }
    s.win.calls.clear();
    s.win.frame.calls.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ParseAlone(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    XmlDct doc;
    benchmark::DoNotOptimize(doc.Parse(s.text.c_str(), 1));
  }
}
BENCHMARK(BM_ParseAlone)->Unit(benchmark::kMillisecond);

}  // namespace
