// One paint of a 12-category, 5-series bar chart through the drawing context into an image
// surface, beside drawing the same rectangles, lines and texts with cairo and pango directly:
// what the chart and its context add over the drawing itself.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "HostCtx.h"
#include "controls/common/CtlLib.h"
#include "controls/small/grf/ObjGrf.h"
#include "shared/ztext.h"
#include "support/ClrMnjWin.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingObjBs.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zapi/draw/DeCon2.h"

namespace {

// Paints a chart control as a whole and, for comparison, replays just the primitives that paint
// produces. Chart holds the control with its fixed data, and its Paint draws onto whatever context
// it is given. One benchmark times that on an image surface; the other paints once into a
// RecordingDevCon and then loops over the captured fills, lines and texts. Both put their counts
// in the label, which shows whether the two drew the same amount. Chart sets the control library's
// globals and clears them again, so two of them must not overlap.
constexpr int kW = 800, kH = 400;

// The chart on a recording host, its value of 12 categories and 5 series already prepared.
struct Chart {
  HostCtx ctx{};
  ClrMnjWin win;
  RecordingObjBs host;
  ObjGrf* chart = nullptr;

  Chart() {
    ctx.Xml = &LinkedXml();
    CtlSetGlobals(&win, &ctx);
    chart = new ObjGrf(&host);
    host.atts[u"dim"] = u"80,398";
    XmlPtr v(LinkedXml().NvoElm());
    v->SetAttVal(u"type", u"bar");
    v->SetAttVal(u"tit", u"Sales by month and region");
    v->SetAttVal(u"y_label", u"kEUR");
    EXml* cats = v->AddChild(u"categories", nullptr);
    EXml* series = v->AddChild(u"series", nullptr);
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (const char* m : months) cats->AddChild(u"c", nullptr)->SetAttVal(u"name", FromUtf8(m).c_str());
    for (int s = 0; s < 5; ++s) {
      EXml* ser = series->AddChild(u"s", nullptr);
      ser->SetAttVal(u"name", (u"Region " + FromUtf8(std::to_string(s + 1))).c_str());
      // The remainder lies between 0 and 179, so the values lie between -30 and 149, on both sides
      // of zero: series 1 in month 2 gives 37 + 106 = 143, less 30 is 113.
      for (int m = 0; m < 12; ++m)
        ser->AddChild(u"n", FromUtf8(std::to_string((s * 37 + m * 53) % 180 - 30)).c_str());
    }
    // Only a bare pointer is passed; v keeps the tree and goes out of scope at the end of this
    // constructor.
    chart->SetValXml(v.get());
    host.paintDim.w = kW;
  }
  // The chart goes first, while the globals still point at win and ctx; the members themselves are
  // destroyed after this body.
  ~Chart() {
    delete chart;
    CtlSetGlobals(nullptr, nullptr);
  }
  // Lays the chart out anew on each call, so layout is part of the timed paint. The height it
  // yields goes into the host's paint area before the chart paints, so the order matters.
  void Paint(DevCon* dc) {
    int l, t, r, b, cols, height, descent;
    chart->CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, dc);
    host.paintDim.h = height;
    chart->Paint(0, 0, dc, 0, 0, kW - 1, kH - 1);
  }
};

struct Surface {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  ~Surface() { cairo_surface_destroy(s); }
};

void BM_ChartPaint(benchmark::State& st) {
  Chart c;
  // Declared before dc, so that the surface outlives the context drawing on it.
  Surface p;
  DeCon2 dc(p.s);
  for (auto _ : st) {
    c.Paint(&dc);
    benchmark::DoNotOptimize(dc.GetHdc());
  }
  // One more paint after the timing, made only to count the primitives for the label.
  RecordingDevCon rec;
  c.Paint(&rec);
  st.SetLabel(std::to_string(rec.fills.size()) + " fills, " + std::to_string(rec.lines.size()) +
              " lines, " + std::to_string(rec.texts.size()) + " texts");
}
BENCHMARK(BM_ChartPaint)->Unit(benchmark::kMicrosecond);

// The chart's primitives, as the recording context caught them, drawn with cairo and pango.
void BM_SamePrimitivesDirect(benchmark::State& st) {
  Chart c;
  RecordingDevCon rec;
  c.Paint(&rec);
  struct Fill {
    double x, y, w, h, r, g, b;
  };
  std::vector<Fill> fills;
  for (const auto& f : rec.fills) {
    const int rgb = RecordingDevCon::ParseRgb(f.brush.c_str());
    // Splits the packed colour into cairo's range of 0 to 1: 0x3366CC gives 0.2, 0.4 and 0.8.
    fills.push_back({double(f.x), double(f.y), double(f.w), double(f.h), (rgb >> 16) / 255.0,
                     ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0});
  }
  // Pango takes UTF-8; converting here keeps that work out of the timed loop.
  std::vector<std::string> texts;
  for (const auto& t : rec.texts) texts.push_back(ToUtf8(t.text));
  Surface p;
  cairo_t* cr = cairo_create(p.s);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Arial 11");
  pango_layout_set_font_description(layout, font);
  for (auto _ : st) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (const Fill& f : fills) {
      cairo_set_source_rgb(cr, f.r, f.g, f.b);
      cairo_rectangle(cr, f.x, f.y, f.w, f.h);
      cairo_fill(cr);
    }
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    for (const auto& l : rec.lines) {
      // Cairo centres a stroke on its path. The added 0.5 makes a line of width 1 cover one row or
      // column of pixels: y = 10 becomes 10.5 and covers 10 to 11.
      cairo_move_to(cr, l.x + 0.5, l.y + 0.5);
      if (l.horizontal) cairo_line_to(cr, l.x + l.length + 0.5, l.y + 0.5);
      else cairo_line_to(cr, l.x + 0.5, l.y + l.length + 0.5);
      cairo_stroke(cr);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      cairo_move_to(cr, rec.texts[i].x, rec.texts[i].y);
      pango_layout_set_text(layout, texts[i].c_str(), -1);
      int w, h;
      pango_layout_get_pixel_size(layout, &w, &h);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, rec.texts[i].x, rec.texts[i].y, w, h);
      cairo_fill(cr);
      // cairo_fill has cleared the path and the current point with it, and pango_cairo_show_layout
      // places the text at that point.
      cairo_move_to(cr, rec.texts[i].x, rec.texts[i].y);
      cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
      pango_cairo_show_layout(cr, layout);
    }
    cairo_surface_flush(p.s);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(p.s));
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  st.SetLabel(std::to_string(fills.size()) + " fills, " + std::to_string(rec.lines.size()) +
              " lines, " + std::to_string(texts.size()) + " opaque texts");
}
BENCHMARK(BM_SamePrimitivesDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
