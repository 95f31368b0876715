// ObjGrf::Paint: the face, then a pie or donut with its legend, or bars or lines over a
// scale with grid, labels, legend and titles.
//
// Sections: numbers and the scale | word wrap | the painter | pie and donut |
//           bars and lines | the paint slot
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "controls/common/FmtEntry.h"
#include "controls/small/grf/GrfFmt.h"
#include "controls/small/grf/GrfPaint.h"
#include "controls/small/grf/ObjGrf.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

// ---- Numbers and the scale --------------------------------------------------------------------

namespace grf {

int TruncInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

namespace {

// The grid step for a range of about seven increments: whole units of the table for a
// seventh of 1 or more, else the seventh cut to a few decimals.
double AutoIncrement(double range) {
  const double q = range / 7;
  if (q >= 1) {
    double unit = 1;
    if (q > 100000000) unit = 10000000;
    else if (q > 10000000) unit = 1000000;
    else if (q > 1000000) unit = 100000;
    else if (q > 100000) unit = 10000;
    else if (q > 10000) unit = 1000;
    else if (q > 1000) unit = 100;
    else if (q > 10) unit = 10;
    return TruncInt(q / unit) * unit;
  }
  const double s = q < 0.00001 ? 1000000 : q < 0.0001 ? 100000 : q < 0.001 ? 10000 : q < 0.01 ? 1000 : 100;
  return TruncInt(q * s) / s;
}

}  // namespace

Scale MakeScale(double minVal, double maxVal, const zchar* yMin, const zchar* yMax,
                const zchar* increment, int plotHeight) {
  Scale s;
  s.ymin = yMin ? ReadNum(yMin) : std::min(minVal, 0.0);
  s.ymax = yMax ? ReadNum(yMax) : maxVal;
  s.range = s.ymax - s.ymin;
  s.inc = increment ? ReadNum(increment) : AutoIncrement(s.range);
  s.decimals = s.inc < 0.01 ? 4 : s.inc < 1 ? 2 : 0;
  s.grid = s.inc > 0;
  if (!s.grid) {
    // No scale: the plot stands for the range alone, from ymin to ymax.
    s.base = std::max(s.ymin, 0.0);
    s.top = s.ymin + s.range;
    s.span = s.range;
    return s;
  }
  s.span = s.range + s.inc;
  s.step = plotHeight * s.inc / s.span;
  if (s.ymin < 0)
    while (s.below < kMaxSteps && -s.below * s.inc > s.ymin) ++s.below;
  s.base = std::max(s.ymin, 0.0);
  while (s.above < kMaxSteps && s.base + s.above * s.inc <= s.ymax &&
         (s.below + s.above) * s.step <= plotHeight)
    ++s.above;
  if (!yMin) s.ymin = s.below ? -s.below * s.inc : s.ymin;
  s.top = s.ymin < 0 ? s.range + s.inc - std::fabs(s.ymin) : s.base + s.range + s.inc;
  return s;
}

double Scale::Clamp(double v) const { return v < ymin ? ymin : std::min(v, top); }

int Scale::Height(double v, int plotHeight) const {
  if (!(span > 0)) return 0;
  return std::abs(TruncInt((Clamp(v) - base) * plotHeight / span));
}

// ---- Word wrap ---------------------------------------------------------------------------------

void WrapLabel(const zchar* label, int maxWidth, int firstIndent, DevCon* dc, int* lineHeight,
               const std::function<bool()>& mayStart,
               const std::function<void(const zchar* line, int indent)>& draw) {
  if (!dc) return;
  const std::u16string s = label ? label : u"";
  constexpr size_t npos = std::u16string::npos;
  int indent = firstIndent;
  // One line of [from, to), cut to the line buffer; false when the caller's room is gone.
  auto emit = [&](size_t from, size_t to) {
    if (!mayStart()) return false;
    const std::u16string line = s.substr(from, std::min(to - from, static_cast<size_t>(kLineTxtSize - 1)));
    draw(line.c_str(), indent);
    indent = 0;
    return true;
  };
  size_t start = 0;          // the line being built starts here
  size_t pending = npos;     // end of the words that fit so far
  size_t from = 0;           // the next blank is searched from here
  for (;;) {
    const size_t blank = s.find(u' ', from);
    const size_t end = blank == npos ? s.size() : blank;
    if (!mayStart()) return;
    int w = 0, h = 0;
    dc->GetTxtDim(&w, &h, s.c_str() + start, static_cast<int>(std::min<size_t>(end - start, INT_MAX)));
    if (lineHeight) *lineHeight = h;
    if (w + indent <= maxWidth) {
      if (blank == npos) {
        emit(start, s.size());
        return;
      }
      pending = end;
      from = blank + 1;
      continue;
    }
    // Too wide: the words that fitted make a line, or the one word stands alone.
    if (pending != npos) {
      if (!emit(start, pending)) return;
      start = pending + 1;
    } else {
      if (!emit(start, end)) return;
      if (blank == npos) return;
      start = blank + 1;
    }
    pending = npos;
    from = start;
    if (s.find(u' ', start) == npos) {
      if (start < s.size()) emit(start, s.size());
      return;
    }
  }
}

}  // namespace grf

// ---- The painter ---------------------------------------------------------------------------------

namespace {

bool On(const zchar* v) { return !v || v[0] == 'Y' || v[0] == 'S'; }

std::u16string Dec(long long v) { return FromUtf8(std::to_string(v)); }

}  // namespace

// One paint of a chart: the colours made for it, the fonts and brushes of the context, the
// inner box and the line height of the last text measured.
class GrfPainter {
public:
  struct Clip {
    int l, t, r, b;
  };

  GrfPainter(ObjGrf& g, DevCon* dc, Clip clip, int* focus)
      : g_(g), host_(g.Host), dc_(dc), c_(clip), colours_(g, focus),
        txt_(colours_.txt), bk_(colours_.bk) {}
  GrfPainter(const GrfPainter&) = delete;
  GrfPainter& operator=(const GrfPainter&) = delete;

  void Run(int focus, int state);

private:
  // The pie's or the plot's place in the inner box, 15% of its height above and below, and
  // the legend column right of it (80% of the room there, centred).
  struct Area {
    int leftPad, x, w, topPad, y, h;
    int textW, colX;
  };
  Area PlotArea(int leftPct, int rightPct) const;
  void Outline();
  void Pie();
  void Bars();
  void SelFont(int size, int weight) { dc_->SelFnt(dc_->GetFnt(face_.c_str(), size, 0, weight, 0, 0)); }
  void Measure(const zchar* t, int* w, int* h) {
    dc_->GetTxtDim(w, h, t, -1);
    lineH_ = *h;
  }
  void Text(const zchar* t, int x, int y) { dc_->DrawTxt(t, x, y, c_.l, c_.t, c_.r, c_.b, -1, 0); }
  void Fill(int x, int y, int w, int h) { dc_->FillRect(x, y, w, h, c_.l, c_.t, c_.r, c_.b); }
  void BkBrush() { dc_->SelBrush(bkBrush_); }
  // The value's "tit" in the bold font of that size, centred on cx with its middle at my.
  void Title(int size, int cx, int my);
  // Wraps a legend or category label; mayStart gets the caller's line counter.
  void Label(const zchar* text, int maxWidth, int firstIndent, const std::function<bool()>& mayStart,
             const std::function<void(const zchar*, int)>& draw) {
    grf::WrapLabel(text, maxWidth, firstIndent, dc_, &lineH_, mayStart, draw);
  }
  const zchar* Att(const zchar* name) { return g_.Data ? g_.Data->GetAttValOrNull(name) : nullptr; }
  const zchar* TxtClr() { return colours_.TxtTxt(); }
  const zchar* BkClr() { return colours_.BkTxt(); }

  ObjGrf& g_;
  ObjBs* host_;  // not owned
  DevCon* dc_;   // not owned
  Clip c_;
  ObjGrf::FaceClrs colours_;
  color* txt_;             // "clr", owned by colours_
  color* bk_;              // "bclr", owned by colours_
  HBRUSH bkBrush_ = nullptr;
  int outlineW_ = 0;       // "gBrdr", or the kind's own width
  std::u16string outline_; // "gClrBrdr", or black
  int ix_ = 0, iy_ = 0, iw_ = 0, ih_ = 0;  // the inner box
  std::u16string face_;
  int size_ = 0;   // the chart's font size
  int lineH_ = 0;  // height of the last text measured
};

void GrfPainter::Outline() {
  const zchar* w = g_.GetAtt(u"gBrdr");
  if (w && *w) outlineW_ = TxtToInt(w);
  else outlineW_ = g_.Kind == ObjGrf::kBar ? 0 : g_.Kind == ObjGrf::kLine ? 3 : 1;
  const zchar* oc = g_.GetAtt(u"gClrBrdr");
  outline_ = oc && *oc ? oc : u"0,0,0";
}

void GrfPainter::Title(int size, int cx, int my) {
  const zchar* tit = Att(u"tit");
  if (!tit) return;
  SelFont(size, 700);
  int tw = 0, th = 0;
  Measure(tit, &tw, &th);
  Text(tit, cx - tw / 2, my - th / 2);
}

void GrfPainter::Run(int focus, int state) {
  Outline();
  const int clip[4] = {c_.l, c_.t, c_.r, c_.b};
  const int txtH = g_.TxtHeight;
  const ObjGrf::FaceBox box = g_.PlaceFace(txtH);
  int* m = g_.Margins;
  g_.DrawFace(dc_, box, m, clip);
  if (state != 0) {
    host_->PaintStdBox(0, 0, TxtClr(), BkClr(), dc_, c_.l, c_.t, c_.r, c_.b);
  } else {
    ix_ = box.x + m[0];
    iy_ = box.FaceY() + m[1];
    iw_ = box.w - m[0] - m[2];
    ih_ = txtH - m[1] - m[3];
    bkBrush_ = bk_ ? dc_->GetBrush(bk_) : dc_->GetBrushStr(BkClr());
    BkBrush();
    Fill(ix_, iy_, iw_, ih_);
    if (txt_) dc_->SetTxtClr(txt_);
    else dc_->SetTxtClrStr(TxtClr());
    if (bk_) dc_->SetBkClr(bk_);
    else dc_->SetBkClrStr(BkClr());
    int bold = 0, underline = 0, italic = 0, j = 0;
    const zchar* face = host_->GetFnt(u"grf", &size_, &bold, &underline, &italic, &j);
    face_ = face ? face : u"";
    if (g_.Kind == ObjGrf::kPie || g_.Kind == ObjGrf::kDonut) Pie();
    else if (g_.Kind == ObjGrf::kBar || g_.Kind == ObjGrf::kLine) Bars();
    g_.SelectFnt(0, dc_, nullptr);
  }
  g_.PaintStrips(box, focus, dc_, clip);
}

// ---- Pie and donut -------------------------------------------------------------------------------

GrfPainter::Area GrfPainter::PlotArea(int leftPct, int rightPct) const {
  Area a;
  a.leftPad = iw_ * leftPct / 100;
  a.x = ix_ + a.leftPad;
  a.w = iw_ - iw_ * rightPct / 100 - a.leftPad;
  a.topPad = ih_ * 15 / 100;
  a.y = iy_ + a.topPad;
  a.h = ih_ - ih_ * 15 / 100 - a.topPad;
  const int legendW = iw_ - a.w - a.leftPad;
  a.textW = grf::TruncInt(legendW * 0.8);
  a.colX = a.x + a.w + (legendW - a.textW) / 2;
  return a;
}

void GrfPainter::Pie() {
  const Area a = PlotArea(10, 30);
  const int px = a.x, pw = a.w, topPad = a.topPad, py = a.y, ph = a.h;
  const int textW = a.textW, colX = a.colX;
  const int cx = px + pw / 2, cy = py + ph / 2;
  const int radius = grf::TruncInt(std::min(pw, ph) * 0.9 * 0.5);

  SelFont(size_, 0);
  lineH_ = size_;
  EXml* cats = g_.Data->GetChild(u"categories", 0, 0, 0);
  EXml* series = g_.SerCount > 0 ? g_.Data->GetChild(u"series", 0, 0, 0) : nullptr;
  EXml* first = series ? series->GetChildAt(0) : nullptr;
  const size_t values = first ? first->GetChildCount(nullptr) : 0;
  const std::u16string hole = g_.GetAtt(u"bclr");
  int holeR = TxtToInt(Att(u"centerSize") ? Att(u"centerSize") : u"");
  if (holeR == 0) holeR = 60;

  float start = 90;  // twelve o'clock; the slices follow clockwise
  int lines = 0;     // legend lines drawn so far, over all categories
  for (int i = 0; i < g_.CatCount; ++i) {
    EXml* cat = cats ? cats->GetChildAt(static_cast<size_t>(i)) : nullptr;
    const zchar* clr = cat ? cat->GetAttVal(u"clr") : u"";
    EXml* v = static_cast<size_t>(i) < values ? first->GetChildAt(static_cast<size_t>(i)) : nullptr;
    const double value = std::fabs(grf::ReadNum(v ? v->GetVal() : nullptr));
    if (value > 0) {
      const float sweep = static_cast<float>(value * 360.0 / g_.Total);
      dc_->DrawPie(cx, cy, radius, start, sweep, clr, c_.l, c_.t, c_.r, c_.b, outlineW_, outline_.c_str());
      dc_->SelBrush(dc_->GetBrushStr(clr));
      start -= sweep;
    }
    if (g_.Kind == ObjGrf::kDonut) {
      // Drawn at every category, so that the hole ends up over all slices.
      if (outlineW_ != 0)
        dc_->DrawPie(cx, cy, holeR, 0, 360, hole.c_str(), c_.l, c_.t, c_.r, c_.b, outlineW_, outline_.c_str());
      dc_->DrawPie(cx, cy, holeR - outlineW_ / 2, 0, 360, hole.c_str(), c_.l, c_.t, c_.r, c_.b, 0, hole.c_str());
    }
    // The swatch takes the brush in effect: the background one when no slice was drawn.
    if (i * 5 + lines * lineH_ <= ph) Fill(colX, py + 1 + i * 5 + lines * lineH_, lineH_ - 2, lineH_ - 2);
    BkBrush();
    if (value > 0) {
      const std::u16string label = std::u16string(cat ? cat->GetAttVal(u"name") : u"") + u" (" +
                                   Dec(grf::TruncInt(value * 100 / g_.Total + 0.5)) + u"%)";
      Label(label.c_str(), textW, lineH_, [&] { return lines * lineH_ + i * 5 <= ph; },
            [&](const zchar* line, int indent) {
              grf::DrawTxtAligned(line, 0, colX + indent, py + i * 5 + lines * lineH_, textW - indent,
                                  lineH_, dc_, c_.l, c_.t, c_.r, c_.b);
              ++lines;
            });
    }
  }
  if (g_.SerCount > 0 && first) {
    const zchar* name = first->GetAttVal(u"name");
    SelFont(size_, 700);
    int tw = 0, th = 0;
    Measure(name, &tw, &th);
    Text(name, px + pw / 2 - tw / 2, py + ph);
  }
  Title(size_ + 4, ix_ + iw_ / 2, iy_ + topPad / 2);
}

// ---- Bars and lines --------------------------------------------------------------------------------

void GrfPainter::Bars() {
  const Area a = PlotArea(15, 20);
  const int leftPad = a.leftPad, px = a.x, pw = a.w, topPad = a.topPad, py = a.y, ph = a.h;
  const int textW = a.textW, colX = a.colX;

  const grf::Scale s = grf::MakeScale(g_.MinVal, g_.MaxVal, Att(u"y_min"), Att(u"y_max"),
                                      Att(u"increment"), ph);

  // Axes in a 1-pixel pen of the text colour.
  dc_->SelPen(txt_ ? dc_->GetPen(1, txt_) : dc_->GetPenStr(1, TxtClr()));
  dc_->DrawLineV(px, py, ph, c_.l, c_.t, c_.r, c_.b);
  dc_->DrawLineH(px, py + ph, pw, c_.l, c_.t, c_.r, c_.b);

  // The axis font shrinks until the widest label fits beside the axis.
  zchar num[grf::kNumTxtSize];
  zchar sample[grf::kNumValSize];
  const std::u16string widest = u"-" + std::u16string(grf::FmtDbl(num, grf::kNumTxtSize, -1, s.base + s.above * s.inc));
  grf::FmtNumVal(sample, widest.c_str(), s.decimals);
  int axisSize = size_;
  SelFont(axisSize, 0);
  lineH_ = size_;
  int sw = 0, sh = 0;
  Measure(sample, &sw, &sh);
  while (sw > leftPad - 6 && axisSize > 8) {
    SelFont(--axisSize, 0);
    Measure(sample, &sw, &sh);
  }
  const int labelH = sh;

  // Grid lines and y labels, with no scale none.
  const bool divLines = On(Att(u"divLines"));
  const bool markers = On(Att(u"markers"));
  const zchar* fmt = g_.GetAtt(u"fmt");
  if (!fmt || !*fmt) fmt = host_->GetNumberFmt();
  if (s.grid) {
    double v = s.ymin;
    for (int m = 0; m < grf::kMaxSteps && v <= s.ymax && m * s.step <= ph; ++m, v += s.inc) {
      const int y = py + ph - grf::TruncInt(m * s.step);
      dc_->DrawLineH(px - 5, y, divLines ? 5 + pw : 5, c_.l, c_.t, c_.r, c_.b);
      zchar label[grf::kNumTxtSize];
      grf::FmtNumTxt(label, grf::kNumTxtSize, grf::FmtDbl(num, grf::kNumTxtSize, -1, v), s.decimals, fmt);
      grf::DrawTxtAligned(label, -1, ix_, y - labelH / 2, leftPad - 6, labelH, dc_, c_.l, c_.t, c_.r, c_.b);
    }
  }

  int y0 = py + ph;
  if (s.ymin < 0) {
    y0 -= s.span > 0 ? grf::TruncInt(ph * std::fabs(s.ymin) / s.span) : 0;
    dc_->DrawLineH(px - 5, y0, pw + 5, c_.l, c_.t, c_.r, c_.b);
  }

  // Category slots, their ticks and their wrapped names below the axis.
  EXml* cats = g_.Data->GetChild(u"categories", 0, 0, 0);
  EXml* series = g_.Data->GetChild(u"series", 0, 0, 0);
  const int cw = g_.CatCount ? pw / g_.CatCount : 0;
  const int gw = cw * 84 / 100;
  const int bw = g_.SerCount ? gw / g_.SerCount : 0;
  const int gap = (cw - gw) / 2;
  for (int i = 0; i <= g_.CatCount; ++i) dc_->DrawLineV(px + i * cw, py + ph, 5, c_.l, c_.t, c_.r, c_.b);
  for (int i = 0; i < g_.CatCount; ++i) {
    EXml* cat = cats ? cats->GetChildAt(static_cast<size_t>(i)) : nullptr;
    int n = 0;
    Label(cat ? cat->GetAttVal(u"name") : u"", cw, 0, [&] { return (n + 1) * lineH_ <= ih_ - ph - topPad; },
          [&](const zchar* line, int) {
            grf::DrawTxtAligned(line, ctl::kPlaceCentre, px + i * cw, py + ph + 3 + n * lineH_, cw, lineH_, dc_,
                                c_.l, c_.t, c_.r, c_.b);
            ++n;
          });
  }

  // The values of each series.
  for (int j = 0; j < g_.SerCount; ++j) {
    EXml* ser = series ? series->GetChildAt(static_cast<size_t>(j)) : nullptr;
    if (!ser) continue;
    const zchar* clr = ser->GetAttVal(u"clr");
    const size_t count = std::min(ser->GetChildCount(nullptr), static_cast<size_t>(g_.CatCount));
    if (g_.Kind == ObjGrf::kBar) {
      dc_->SelBrush(dc_->GetBrushStr(clr));
      const int w = outlineW_;
      for (size_t m = 0; m < count; ++m) {
        EXml* vx = ser->GetChildAt(m);
        const double v = grf::ReadNum(vx ? vx->GetVal() : nullptr);
        if (!vx || v == 0 || (s.ymin > 0 && v <= s.ymin)) continue;
        const int h = s.Height(v, ph);
        const int x = px + static_cast<int>(m) * cw + gap + j * bw;
        const bool up = s.Clamp(v) > 0;
        const int top = up ? y0 - h : y0 + 1;
        Fill(x, top, bw, h);
        if (w > 0) {
          dc_->SelPen(dc_->GetPenStr(w, outline_.c_str()));
          dc_->DrawLineV(x, top, h - w / 2, c_.l, c_.t, c_.r, c_.b);
          dc_->DrawLineV(x + bw, top, h - w / 2, c_.l, c_.t, c_.r, c_.b);
          dc_->DrawLineH(x, up ? y0 - h : y0 + h, bw, c_.l, c_.t, c_.r, c_.b);
        }
      }
    } else {
      HPEN marker = dc_->GetPenStr(2 * outlineW_ + 3, clr);
      HPEN line = dc_->GetPenStr(outlineW_, clr);
      int lastX = 0, lastY = 0;
      for (size_t m = 0; m < count; ++m) {
        EXml* vx = ser->GetChildAt(m);
        const double v = grf::ReadNum(vx ? vx->GetVal() : nullptr);
        const double c = s.Clamp(v);
        const int h = s.Height(v, ph);
        const int xm = px + static_cast<int>(m) * cw + cw / 2;
        const int ym = c > 0 ? y0 - h : y0 + h;
        dc_->SelPen(marker);
        if (markers && s.ymin < c && c < s.top) dc_->DrawLine(xm, ym, xm, ym, c_.l, c_.t, c_.r, c_.b);
        if (m > 0) {
          dc_->SelPen(line);
          dc_->DrawLine(lastX, lastY, xm, ym, c_.l, c_.t, c_.r, c_.b);
        }
        lastX = xm;
        lastY = ym;
      }
    }
  }

  // The legend: a swatch beside the first line of each series' name.
  int lines = 0;
  for (int j = 0; j < g_.SerCount; ++j) {
    EXml* ser = series ? series->GetChildAt(static_cast<size_t>(j)) : nullptr;
    if (!ser) continue;
    dc_->SelBrush(dc_->GetBrushStr(ser->GetAttVal(u"clr")));
    if (lines * lineH_ + j * 5 <= ph) Fill(colX, py + 1 + lines * lineH_ + j * 5, lineH_ - 2, lineH_ - 2);
    BkBrush();
    Label(ser->GetAttVal(u"name"), textW, lineH_, [&] { return lines * lineH_ + j * 5 <= ph; },
          [&](const zchar* line, int indent) {
            grf::DrawTxtAligned(line, 0, colX + indent, py + lines * lineH_ + j * 5, textW - indent, lineH_,
                                dc_, c_.l, c_.t, c_.r, c_.b);
            ++lines;
          });
  }

  // Axis titles, then the chart's title.
  SelFont(axisSize, 700);
  if (const zchar* yl = Att(u"y_label")) {
    int tw = 0, th = 0;
    Measure(yl, &tw, &th);
    Text(yl, px - tw, py - th - 3);
  }
  if (const zchar* xl = Att(u"x_label")) Text(xl, px + pw + 3, py + ph);
  Title(axisSize + 4, ix_ + iw_ / 2, iy_ + topPad / 2);
}

// ---- The paint slot ------------------------------------------------------------------------------

void ObjGrf::Paint(int focused, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                   int clipBottom) {
  if (!dc || !Host) return;
  try {
    // The colours may mark the chart focused (a designer selection) before it paints.
    GrfPainter painter(*this, dc, {clipLeft, clipTop, clipRight, clipBottom}, &focused);
    painter.Run(focused, state);
  } catch (...) {
    // A paint that runs out of memory leaves the area as far as it got.
  }
}
