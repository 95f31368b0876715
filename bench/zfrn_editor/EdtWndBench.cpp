// A 10,000-line page in the source editor window: opening it (the window, its bars, the
// editor element with the document loaded and coloured) up to its first paint, beside
// loading and colouring the same text in the document alone. The display context over
// cairo and pango is what a real window pays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/ApiTblDouble.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/XmlTree.h"
#include "zapi/draw/DeCon2.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/editor/SrcDoc.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

constexpr int kLines = 10000;
constexpr int kW = 1200, kH = 800;

std::u16string PageText(int lines) {
  std::u16string t = u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\">\r<script><![CDATA[\r";
  for (int i = 0; i < lines; ++i)
    t += u"\t\tvar x" + std::u16string(1, u'a' + i % 26) + u"=getXml(dat,\"r\" & i);// row\r";
  t += u"]]></script>\r</pag>";
  return t;
}

class DisplayWin : public RecordingMnjWin {
public:
  DevCon* NvoDevCon(HWND) override { return DeCon2::NvoDisplay(kW, kH, nullptr); }
  void DelDevCon(DevCon* dc) override { delete dc; }
  void DelVnt(Zwnd* wnd) override { delete wnd; }
  int GetScreenDim(int which) override { return which == 1 ? 1080 : 1920; }
};

class ClientZwnd : public RecordingZwnd {
public:
  int GetClientDim(int* w, int* h) override {
    *w = kW;
    *h = kH;
    return 1;
  }
};

// The page window: an editable page whose source is the long text.
class Owner : public RecordingVnt2 {
public:
  Owner() : pag(0, nullptr, this, nullptr), text(PageText(kLines)) {}
  PagZ pag;
  std::u16string text;
  int OpenEdt(int mode, const zchar* id, ScrDebug* dbg) override { return Vnt2::OpenEdt(mode, id, dbg); }
  Base* GetPag(int) override { return &pag; }
  const zchar* GetXmlTxt(int, int) override { return text.c_str(); }
  Zwnd* NvoWndDlg(int, const zchar*, int, int, int, int, VntZ*) override { return new ClientZwnd; }
  void Close() { DestroySecondary(); }
};

struct Ctx {
  Ctx() {
    saved = Frn();
    Frn().api = api.Tbl();
    Frn().win = &win;
    Frn().xml = xml;
  }
  ~Ctx() { Frn() = saved; }
  XmlTbl* xml = &LinkedXml();
  ApiTblDouble api;
  DisplayWin win;
  FrnCtx saved;
};

}  // namespace

static void BM_OpenEdtToFirstPaint(benchmark::State& state) {
  Ctx ctx;
  Owner owner;
  DevCon* dc = ctx.win.NvoDevCon(nullptr);
  for (auto _ : state) {
    owner.OpenEdt(0, nullptr, nullptr);
    Vnt2* w = owner.GetChild();
    if (!w) {
      state.SkipWithError("the editor did not open");
      break;
    }
    w->OnPaint(dc, 0, 0, kW - 1, kH - 1);
    state.PauseTiming();
    owner.Close();  // the text goes back through the page check, which is not the opening
    state.ResumeTiming();
  }
  ctx.win.DelDevCon(dc);
}
BENCHMARK(BM_OpenEdtToFirstPaint)->Unit(benchmark::kMillisecond);

// The same text loaded, laid out and its visible part painted by the document alone.
static void BM_DocLoadAndColour(benchmark::State& state) {
  Ctx ctx;
  const std::u16string t = PageText(kLines);
  DevCon* dc = ctx.win.NvoDevCon(nullptr);
  for (auto _ : state) {
    doc2 d;
    d.SetText(t.c_str(), nullptr, 0);
    d.SetFntSize(27);
    int widest = 0, lines = 0;
    d.LayTokens(&widest, &lines);
    d.Paint(20, 0, kW - 20, kH, 0, 0, dc, u"255,255,255", u"0,0,0", u"0,0,200", u"0,100,0",
            u"150,0,0");
    benchmark::DoNotOptimize(lines);
  }
  ctx.win.DelDevCon(dc);
}
BENCHMARK(BM_DocLoadAndColour)->Unit(benchmark::kMillisecond);
