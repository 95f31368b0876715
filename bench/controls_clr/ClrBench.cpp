// One paint of the colour picker through the drawing context into an image surface (its
// square is 181 x 181 = 32,761 DrawPixelRgb calls), beside filling the same square of an
// image surface straight from the HLS function: the cost of the per-pixel path.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdint>

#include "HostCtx.h"
#include "controls/common/CtlLib.h"
#include "controls/small/clr/Hls.h"
#include "controls/small/clr/ObjClr.h"
#include "support/ClrMnjWin.h"
#include "support/RecordingObjBs.h"
#include "zapi/draw/DeCon2.h"

namespace {

constexpr int kW = 250, kH = 200, kSide = 181;

struct Surface {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  ~Surface() { cairo_surface_destroy(s); }
};

void BM_PickerPaint(benchmark::State& st) {
  HostCtx ctx{};
  ClrMnjWin win;
  CtlSetGlobals(&win, &ctx);
  RecordingObjBs host;
  ObjClr picker(&host);
  Surface p;
  DeCon2 dc(p.s);
  int l, t, r, b, cols, height, descent;
  picker.CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, &dc);
  host.paintDim.w = kW;
  host.paintDim.h = height;
  for (auto _ : st) {
    picker.Paint(0, 0, &dc, 0, 0, kW - 1, kH - 1);
    benchmark::DoNotOptimize(dc.GetHdc());
    host.calls.clear();
  }
  CtlSetGlobals(nullptr, nullptr);
  st.SetItemsProcessed(st.iterations() * kSide * kSide);
}
BENCHMARK(BM_PickerPaint)->Unit(benchmark::kMicrosecond);

void BM_SquareDirect(benchmark::State& st) {
  Surface p;
  for (auto _ : st) {
    cairo_surface_flush(p.s);
    unsigned char* data = cairo_image_surface_get_data(p.s);
    const int stride = cairo_image_surface_get_stride(p.s);
    for (int j = 0; j < kSide; ++j) {
      auto* row = reinterpret_cast<uint32_t*>(data + (1 + j) * stride);
      for (int i = 0; i < kSide; ++i) {
        int r, g, b;
        clr::HlsToRgb(i, 90, 180 - j, &r, &g, &b);
        row[1 + i] = static_cast<uint32_t>((r << 16) | (g << 8) | b);
      }
    }
    cairo_surface_mark_dirty(p.s);
    benchmark::DoNotOptimize(data);
  }
  st.SetItemsProcessed(st.iterations() * kSide * kSide);
}
BENCHMARK(BM_SquareDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
