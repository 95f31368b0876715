// The text area with a text of 100,000 characters: measuring (a full wrap), painting the
// visible part, a key typed at the start, and hit tests, each beside one measuring of the
// whole text with the same drawing context. Fixed metrics show the area's own work; the
// display context over cairo and pango shows what a real window pays.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <memory>
#include <string>

#include "support/RecordingDevCon.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/TestEvnt.h"
#include "support/TestGrp.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/draw/color2.h"
#include "zfrn/elements/textarea/ATxt.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

constexpr int kChars = 100000;
constexpr int kW = 600, kH = 400;

// Words of varied lengths, a line break now and then, as a long note in a form.
std::u16string LongText() {
  static const char16_t* const words[] = {u"pedido", u"cliente", u"de", u"la", u"factura",
                                          u"importe", u"total", u"con", u"IVA", u"entrega"};
  std::u16string t;
  for (unsigned i = 0; t.size() < static_cast<size_t>(kChars); ++i) {
    t += words[(i * 7) % 10];
    t += (i % 37 == 36) ? u'\r' : u' ';
  }
  t.resize(kChars);
  return t;
}

class FixedWin : public RecordingMnjWin {
public:
  DevCon* NvoDevCon(HWND) override { return new RecordingDevCon; }
  void DelDevCon(DevCon* dc) override { delete dc; }
};

class DisplayWin : public RecordingMnjWin {
public:
  DevCon* NvoDevCon(HWND) override { return DeCon2::NvoDisplay(1280, 1024, nullptr); }
  void DelDevCon(DevCon* dc) override { delete dc; }
};

// A host whose font is Liberation Sans 16 (on a fixed-metrics context it changes nothing).
class FontHost : public TestGrp {
public:
  using TestGrp::TestGrp;
  int MeasureTxt(DevCon* dc) override {
    return dc ? dc->SelFnt(dc->GetFnt(u"Liberation Sans", 16, 0, 400, 0, 0)) : 0;
  }
};

struct Rig {
  explicit Rig(MnjWin* win) {
    saved = Frn();
    Frn().win = win;
    host = std::make_unique<FontHost>(nullptr, &wnd, nullptr, 10, 20);
    host->W = host->H = 4000;
    area = std::make_unique<ATxt>(host->Evnts, &wnd, host.get());
    ed = area->GetTxtEdt();
    text = LongText();
    ed->SetTxt(text.c_str());
    ed->Place(0, 0, 0, 0, kW, kH, 0, 0, 0, 0, 0, nullptr);
  }
  ~Rig() {
    area.reset();
    host.reset();
    Frn() = saved;
  }
  FrnCtx saved;
  RecordingVnt2 wnd;
  std::unique_ptr<FontHost> host;
  std::unique_ptr<ATxt> area;
  TxtEdt* ed = nullptr;
  std::u16string text;
};

template <class Win>
void Measure(benchmark::State& state) {
  Win win;
  Rig r(&win);
  for (auto _ : state) benchmark::DoNotOptimize(r.area->Measure());
  state.SetItemsProcessed(state.iterations() * kChars);
}

template <class Win>
void Paint(benchmark::State& state, DevCon* dc) {
  Win win;
  Rig r(&win);
  color2 fg(0, 0, 0), bg(255, 255, 255);
  for (auto _ : state) r.ed->PaintArea(0, 0, kW, kH, &fg, &bg, dc, 0, 0, kW - 1, kH - 1);
  state.SetItemsProcessed(state.iterations() * kChars);
}

template <class Win>
void TypeAtStart(benchmark::State& state) {
  Win win;
  Rig r(&win);
  r.ed->SetCaretState(1);
  TestKeyEvnt home(36, kKeyDown, 0, 1), x('x', kKeyChar), back(8, kKeyChar);
  r.ed->HandleKey(&home, 0, nullptr);
  for (auto _ : state) {
    r.ed->HandleKey(&x, 0, nullptr);
    r.ed->HandleKey(&back, 0, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

// One text extent of the whole text: the least any layout of it costs.
void OneExtent(benchmark::State& state, DevCon* dc) {
  const std::u16string t = LongText();
  for (auto _ : state) {
    int w = 0, h = 0;
    dc->GetTxtDim(&w, &h, t.c_str(), static_cast<int>(t.size()));
    benchmark::DoNotOptimize(w);
  }
  state.SetItemsProcessed(state.iterations() * kChars);
}

void BM_FixedOneExtent(benchmark::State& state) {
  RecordingDevCon dc;
  OneExtent(state, &dc);
}
void BM_FixedMeasure(benchmark::State& state) { Measure<FixedWin>(state); }
void BM_FixedPaint(benchmark::State& state) {
  RecordingDevCon dc;
  Paint<FixedWin>(state, &dc);
}
void BM_FixedTypeAtStart(benchmark::State& state) { TypeAtStart<FixedWin>(state); }

void BM_DisplayOneExtent(benchmark::State& state) {
  std::unique_ptr<DeCon2> dc(DeCon2::NvoDisplay(1280, 1024, nullptr));
  dc->SelFnt(dc->GetFnt(u"Liberation Sans", 16, 0, 400, 0, 0));
  OneExtent(state, dc.get());
}
void BM_DisplayMeasure(benchmark::State& state) { Measure<DisplayWin>(state); }
void BM_DisplayPaint(benchmark::State& state) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  {
    DeCon2 dc(s);
    Paint<DisplayWin>(state, &dc);
  }
  cairo_surface_destroy(s);
}

BENCHMARK(BM_FixedOneExtent);
BENCHMARK(BM_FixedMeasure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedTypeAtStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayOneExtent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayMeasure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayPaint)->Unit(benchmark::kMillisecond);

}  // namespace
