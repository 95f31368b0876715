// A page-sized mix of text, lines and rectangles, and the primitives it is made of.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <string>

#include "zapi/draw/DeCon2.h"
#include "zapi/draw/color2.h"

namespace {

// An A4 page at 96 pixels per inch.
constexpr int kPageW = 794;
constexpr int kPageH = 1123;

// Owns the surface. Each benchmark declares its Page before the DeCon2 that draws on it, so the
// context is destroyed first.
struct Page {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageW, kPageH);
  ~Page() { cairo_surface_destroy(s); }
};

const zchar* const kWords[] = {u"Invoice", u"2024-0117", u"Customer", u"Quantity",
                               u"Unit price", u"Amount", u"Total due", u"VAT 21 %"};

// A report page: header band, a 40-row table with grid lines, zebra rows, cell texts
// in text boxes, framed totals and a few control faces.
void PaintPage(DeCon2& dc) {
  // The clip edges are the last pixels inside the page, 793 and 1122, not its width and height.
  const int cl = 0, ct = 0, cr = kPageW - 1, cb = kPageH - 1;
  // White covers the whole page first, so a repaint on the same surface hides what the previous
  // pass left.
  dc.SelBrush(dc.GetBrushRgb(255, 255, 255));
  dc.FillRect(0, 0, kPageW, kPageH, cl, ct, cr, cb);
  dc.SelBrush(dc.GetBrushRgb(40, 60, 110));
  dc.FillRect(40, 30, kPageW - 80, 60, cl, ct, cr, cb);
  dc.SelFnt(dc.GetFnt(u"Arial", 28, 0, 700, 0, 0));
  dc.SetTxtClrRgb(255, 255, 255);
  dc.DrawTxt(u"Monthly statement", 60, 45, cl, ct, cr, cb, -1, 1);
  color2 ink(30, 30, 30), paper(255, 255, 255), zebra(240, 244, 250);
  dc.SelPen(dc.GetPenRgb(1, 180, 180, 180));
  // Six column edges bound five cells; the outer two, 40 and 754, give the 714 used as the width
  // of row fills and lines.
  const int top = 120, rowH = 22, cols[] = {40, 160, 330, 450, 570, 754};
  for (int r = 0; r < 40; ++r) {
    int y = top + r * rowH;
    if (r % 2) {
      dc.SelBrush(dc.GetBrush(&zebra));
      dc.FillRect(40, y, 714, rowH, cl, ct, cr, cb);
    }
    // Comes after the zebra fill, which starts at the same y and would cover it.
    dc.DrawLineH(40, y, 714, cl, ct, cr, cb);
    // A cell starts one pixel past its grid lines and stops short of the next: column 0 begins at
    // 41 and is 119 wide, so it ends at 159, beside the line at 160.
    for (int c = 0; c < 5; ++c)
      dc.DrawTxtBox(kWords[(r + c) % 8], -1, -1, 0, cols[c] + 1, y + 1, cols[c + 1] - cols[c] - 1,
                    rowH - 1, 4, 4, 0, 3, &ink, r % 2 ? &zebra : &paper, u"Arial", 16, 0, 0, 0,
                    c >= 3 ? 1 : 0, cl, ct, cr, cb);
  }
  // The extra pixel takes the lines from y 120 through 1000, one past the last pixel of row 39
  // (120 + 40 * 22 = 1000).
  for (int x : cols) dc.DrawLineV(x, top, 40 * rowH + 1, cl, ct, cr, cb);
  dc.SelPen(dc.GetPenRgb(2, 0, 0, 0));
  dc.DrawRect(450, top + 40 * rowH + 10, 304, 60, cl, ct, cr, cb);
  int il, it, ir, ib;
  for (int k = 0; k < 4; ++k)
    dc.DrawCtl(0, 40 + k * 110, 1060, 100, 30, 2, u"255,255,255", nullptr, u"230,230,230",
               u"0,0,0", 0, nullptr, nullptr, 0, 0, &il, &it, &ir, &ib, 1, cl, ct, cr, cb);
  dc.DrawRoundBox(500, 1050, 250, 50, 8, 12, 2, u"255,255,255", u"40,60,110", u"250,250,250", cl,
                  ct, cr, cb);
}

void BM_PaintPage(benchmark::State& st) {
  Page p;
  for (auto _ : st) {
    // Built and destroyed inside the loop, so the time includes the context's set-up; only the
    // surface is kept between passes.
    DeCon2 dc(p.s);
    PaintPage(dc);
    benchmark::DoNotOptimize(dc.GetHdc());
  }
  // 200 is 40 rows of 5 cells, 46 is 40 row lines plus 6 column lines, and 20 is the odd rows.
  st.SetLabel("794 x 1123: 200 text boxes, 46 grid lines, 20 fills, 4 buttons, a round box");
}
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMillisecond);

// The same page on one long-lived context: caches warm, no context set-up.
void BM_PaintPageWarm(benchmark::State& st) {
  Page p;
  DeCon2 dc(p.s);
  for (auto _ : st) PaintPage(dc);
}
BENCHMARK(BM_PaintPageWarm)->Unit(benchmark::kMillisecond);

void BM_FillRect(benchmark::State& st) {
  Page p;
  DeCon2 dc(p.s);
  dc.SelBrush(dc.GetBrushRgb(10, 20, 30));
  // The side of a square, so Arg(256) fills 65,536 pixels against 256 for Arg(16).
  int n = int(st.range(0));
  for (auto _ : st) dc.FillRect(10, 10, n, n, 0, 0, kPageW - 1, kPageH - 1);
}
BENCHMARK(BM_FillRect)->Arg(16)->Arg(256);

void BM_LineTo(benchmark::State& st) {
  Page p;
  DeCon2 dc(p.s);
  for (auto _ : st) {
    // Sets the start again on each pass, so every timed line runs from 10,10 to 700,333.
    dc.MoveTo(10, 10);
    dc.LineTo(700, 333);
  }
}
BENCHMARK(BM_LineTo);

void BM_DrawTxt(benchmark::State& st) {
  Page p;
  DeCon2 dc(p.s);
  dc.SelFnt(dc.GetFnt(u"Arial", 16, 0, 0, 0, 0));
  for (auto _ : st) dc.DrawTxt(u"Quantity 1,250.00", 20, 20, 0, 0, kPageW - 1, kPageH - 1, -1, 0);
}
BENCHMARK(BM_DrawTxt);

void BM_GetTxtDim(benchmark::State& st) {
  Page p;
  DeCon2 dc(p.s);
  dc.SelFnt(dc.GetFnt(u"Arial", 16, 0, 0, 0, 0));
  int w, h;
  for (auto _ : st) benchmark::DoNotOptimize(dc.GetTxtDim(&w, &h, u"Quantity 1,250.00", -1));
}
BENCHMARK(BM_GetTxtDim);

// A line of n characters, millions of pixels wide: measured in pieces, so the time grows
// with n alone.
void BM_GetTxtDimLongLine(benchmark::State& st) {
  Page p;
  DeCon2 dc(p.s);
  dc.SelFnt(dc.GetFnt(u"Arial", 16, 0, 0, 0, 0));
  std::u16string text(size_t(st.range(0)), u'W');
  int w, h;
  for (auto _ : st) benchmark::DoNotOptimize(dc.GetTxtDim(&w, &h, text.c_str(), -1));
  // Gives Complexity() the n of this run, from which the library fits a growth curve over the
  // three sizes.
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_GetTxtDimLongLine)->Arg(50000)->Arg(100000)->Arg(200000)->Complexity()
    ->Unit(benchmark::kMillisecond);

// The same line in a text box: only what reaches the page is drawn.
void BM_DrawTxtBoxLongLine(benchmark::State& st) {
  Page p;
  DeCon2 dc(p.s);
  color2 ink(30, 30, 30), paper(255, 255, 255);
  std::u16string text(size_t(st.range(0)), u'W');
  for (auto _ : st)
    dc.DrawTxtBox(text.c_str(), -1, -1, 0, 10, 10, kPageW - 20, 24, 4, 4, 0, 3, &ink, &paper,
                  u"Arial", 16, 0, 0, 0, 0, 0, 0, kPageW - 1, kPageH - 1);
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_DrawTxtBoxLongLine)->Arg(50000)->Arg(100000)->Arg(200000)->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_NewContext(benchmark::State& st) {
  Page p;
  for (auto _ : st) {
    // Construction, the font request and destruction are all timed.
    DeCon2 dc(p.s);
    benchmark::DoNotOptimize(dc.GetFnt(u"Arial", 16, 0, 0, 0, 0));
  }
}
BENCHMARK(BM_NewContext);

}  // namespace
