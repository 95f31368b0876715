// RecordingDevCon: fixed metrics, recorded drawing.
#include "support/RecordingDevCon.h"

#include <string>

#include "draw/color.h"
#include "shared/ztext.h"

namespace {

// All four edges count as inside: with cl 0 and cr 9, x 9 still passes.
bool Inside(int x, int y, int cl, int ct, int cr, int cb) { return x >= cl && x <= cr && y >= ct && y <= cb; }

// A handle is the entry's index plus one, so null never stands for an entry. An equal value gets
// its earlier handle back: the first value is 1, a different one 2, and the first again 1.
template <class T, class H>
H HandleOf(std::vector<T>& table, const T& v) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == v) return reinterpret_cast<H>(i + 1);
  table.push_back(v);
  return reinterpret_cast<H>(table.size());
}

// Null and numbers beyond the table give null. The pointer leads into the vector and holds only
// until the table grows, so callers copy from it at once.
template <class T, class H>
const T* Lookup(const std::vector<T>& table, H h) {
  const size_t i = reinterpret_cast<size_t>(h);
  return i >= 1 && i <= table.size() ? &table[i - 1] : nullptr;
}

}  // namespace

// Only the recorded drawing goes. The handle tables, the selected pen, brush and font and the text
// colours stay, so handles fetched earlier can still be selected; fontReqs is kept too.
void RecordingDevCon::Clear() {
  texts.clear();
  fills.clear();
  rounds.clear();
  frames.clear();
  lines.clear();
  segments.clear();
  pies.clear();
  focusRects.clear();
  imgs.clear();
  ctls.clear();
  boxes.clear();
  pixels.clear();
}

// -1 marks a pixel that was not drawn, which no packed colour can equal. Using find keeps the
// lookup from adding an entry.
int RecordingDevCon::Pixel(int x, int y) const {
  auto it = pixels.find({x, y});
  return it == pixels.end() ? -1 : it->second;
}

int RecordingDevCon::GetDevDim(int* x, int* y, int) {
  if (x) *x = 1024;
  if (y) *y = 768;
  return 768;
}

// The record keeps the full line, even where it is clipped, while pixels holds just the points
// inside the clip. The pen is packed as red, green and blue from the high byte down: 0xFF8000 is
// recorded as 255, 128, 0. A length of 5 from x 10 covers 10 to 14.
void RecordingDevCon::DrawLineH(int x, int y, int length, int cl, int ct, int cr, int cb) {
  lines.push_back({x, y, length, true, pen_ >> 16, (pen_ >> 8) & 255, pen_ & 255, penWidth_});
  for (int i = 0; i < length; ++i)
    if (Inside(x + i, y, cl, ct, cr, cb)) pixels[{x + i, y}] = pen_;
}

void RecordingDevCon::DrawLineV(int x, int y, int length, int cl, int ct, int cr, int cb) {
  lines.push_back({x, y, length, false, pen_ >> 16, (pen_ >> 8) & 255, pen_ & 255, penWidth_});
  for (int i = 0; i < length; ++i)
    if (Inside(x, y + i, cl, ct, cr, cb)) pixels[{x, y + i}] = pen_;
}

// An empty rectangle leaves no record. Fills do not reach pixels, so Pixel does not see them.
void RecordingDevCon::FillRect(int x, int y, int w, int h, int cl, int ct, int cr, int cb) {
  if (w > 0 && h > 0) fills.push_back({x, y, w, h, brush_, cl, ct, cr, cb});
}

// Insets as the faces give them: the border on every side (a title of one line on top of
// the titled kinds), nothing written for the kinds without a face.
void RecordingDevCon::DrawCtl(int kind, int x, int y, int w, int h, int border, const zchar* outside,
                              const zchar* borderClr, const zchar* face, const zchar* text, int radius,
                              const zchar* title, const zchar* font, int size, int, int* l, int* t,
                              int* r, int* b, int draw, int, int, int, int) {
  auto s = [](const zchar* v) { return v ? std::u16string(v) : std::u16string(); };
  // Recorded before the kind is looked at, so kinds without a face and calls that just want the
  // insets show up as well; the draw value is kept with them.
  ctls.push_back({kind, x, y, w, h, border, s(outside), s(borderClr), s(face), s(text), s(title),
                  s(font), radius, size, draw});
  const bool faced = (kind >= 0 && kind <= 7) || kind == 11 || kind == 12 || (kind >= 20 && kind <= 24);
  if (!faced) return;
  const int d = border > 0 ? border : 0;
  const bool titled = kind >= 4 && kind <= 7 && title && *title;
  if (l) *l = d;
  // A title needs at least one line of height: a border of 2 gives a top inset of kLineHeight,
  // while a border thicker than a line keeps its own width.
  if (t) *t = titled && d < kLineHeight ? kLineHeight : d;
  if (r) *r = d;
  if (b) *b = d;
}

void RecordingDevCon::DrawTxt(const zchar* text, int x, int y, int cl, int ct, int cr, int cb,
                              int length, int transparent) {
  if (!text) return;
  // A negative length takes the text up to its terminator. Otherwise exactly that many characters
  // are copied, so the caller must have them.
  std::u16string t = length < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(length));
  texts.push_back({t, x, y, fg_, bg_, cl, ct, cr, cb, transparent == 0});
}

int RecordingDevCon::GetTxtDim(int* w, int* h, const zchar* text, int length) {
  // Every character is equally wide, so tests can work out widths: 5 characters give 5 *
  // kCharWidth, whatever font is selected.
  const int n = length < 0 ? static_cast<int>(TxtLen(text)) : length;
  if (w) *w = n * kCharWidth;
  if (h) *h = kLineHeight;
  return 1;
}

int RecordingDevCon::GetFntMetrics(int* avg, int* lineHeight, int* descent, int* internal, int* external) {
  if (avg) *avg = kCharWidth;
  if (lineHeight) *lineHeight = kLineHeight;
  if (descent) *descent = 3;
  if (internal) *internal = 2;
  if (external) *external = 0;
  return 1;
}

int RecordingDevCon::GetFntDim(int* avg, int* lineHeight) {
  if (avg) *avg = kCharWidth;
  if (lineHeight) *lineHeight = kLineHeight;
  return 1;
}

// Null keeps the current colour. The result is 0 in either case, so it does not tell whether the
// colour changed.
int RecordingDevCon::SetTxtClrStr(const zchar* colour) {
  if (!colour) return 0;
  fg_ = colour;
  return 0;
}

int RecordingDevCon::SetBkClrStr(const zchar* colour) {
  if (!colour) return 0;
  bg_ = colour;
  return 0;
}

// An unknown handle returns 0 and keeps the font selected before, as SelPen and SelBrush do for
// theirs.
int RecordingDevCon::SelFnt(HFONT f) {
  const auto* entry = Lookup(fonts_, f);
  if (!entry) return 0;
  font = entry->first;
  fontHeight = entry->second;
  return 1;
}

int RecordingDevCon::SelPen(HPEN p) {
  const auto* entry = Lookup(pens_, p);
  if (!entry) return 0;
  pen_ = entry->first;
  penWidth_ = entry->second;
  return 1;
}

int RecordingDevCon::SelBrush(HBRUSH b) {
  const auto* entry = Lookup(brushes_, b);
  if (!entry) return 0;
  brush_ = *entry;
  return 1;
}

void RecordingDevCon::DrawPixelRgb(int x, int y, int r, int g, int b, int cl, int ct, int cr, int cb) {
  // Packed in the same form as pen_, so pixels from lines and from single points compare alike.
  if (Inside(x, y, cl, ct, cr, cb)) pixels[{x, y}] = (r << 16) | (g << 8) | b;
}

HFONT RecordingDevCon::GetFnt(const zchar* face, int height, int width, int weight, int italic,
                              int underline) {
  fontReqs.push_back({face ? face : u"", height, width, weight, italic, underline});
  // The handle depends on face and height alone: bold and regular text of one face and size share
  // it. Weight, width, italic and underline can be checked through fontReqs.
  return HandleOf<std::pair<std::u16string, int>, HFONT>(fonts_, {face ? face : u"", height});
}

HPEN RecordingDevCon::GetPenRgb(int width, int r, int g, int b) {
  return HandleOf<std::pair<int, int>, HPEN>(pens_, {(r << 16) | (g << 8) | b, width});
}

// Brushes are told apart by their colour text as written, so two spellings of one colour get two
// handles.
HBRUSH RecordingDevCon::GetBrushStr(const zchar* colour) {
  if (!colour) return nullptr;
  return HandleOf<std::u16string, HBRUSH>(brushes_, colour);
}

int RecordingDevCon::GetPagDim(int* w, int* h) {
  if (w) *w = 1024;
  if (h) *h = 768;
  return 768;
}

// Turns "255,128,0" into 0xFF8000. A null text, or a place where no number can be read, gives -1,
// so "255,128" fails at the third number. What follows the third number is ignored, and values are
// not limited to 255.
int RecordingDevCon::ParseRgb(const zchar* colour) {
  if (!colour) return -1;
  int v[3] = {0, 0, 0};
  const zchar* p = colour;
  for (int i = 0; i < 3; ++i) {
    const zchar* end = nullptr;
    v[i] = static_cast<int>(TxtToLong(p, &end, 10));
    if (end == p) return -1;
    p = *end == u',' ? end + 1 : end;
  }
  return (v[0] << 16) | (v[1] << 8) | v[2];
}

void RecordingDevCon::DrawRoundRect(int x, int y, int w, int h, int, int, int, int, int) {
  rounds.push_back({x, y, w, h, brush_});
}

void RecordingDevCon::Draw3dFrameStr(int x, int y, int w, int h, int inset, const zchar* tl,
                                     const zchar* br, int, int, int, int) {
  frames.push_back({x, y, w, h, inset, tl ? tl : u"", br ? br : u""});
}

void RecordingDevCon::DrawPixelStr(int x, int y, const zchar* colour, int cl, int ct, int cr, int cb) {
  const int rgb = ParseRgb(colour);
  // A colour that cannot be parsed draws nothing. The right and bottom clip edges lie outside
  // here, unlike in Inside: with cr 10, x 9 is the last column drawn.
  if (rgb >= 0 && x >= cl && x < cr && y >= ct && y < cb) pixels[{x, y}] = rgb;
}

HPEN RecordingDevCon::GetPenStr(int width, const zchar* colour) {
  const int rgb = ParseRgb(colour);
  // Uses the same table as GetPenRgb, so "255,0,0" and 255, 0, 0 of one width give the same pen.
  return rgb < 0 ? nullptr : HandleOf<std::pair<int, int>, HPEN>(pens_, {rgb, width});
}

// Kept whole in segments, apart from the straight lines of DrawLineH and DrawLineV; neither
// clipped nor entered in pixels.
void RecordingDevCon::DrawLine(int x1, int y1, int x2, int y2, int, int, int, int) {
  segments.push_back({x1, y1, x2, y2, pen_ >> 16, (pen_ >> 8) & 255, pen_ & 255, penWidth_});
}

void RecordingDevCon::DrawPie(int x, int y, int radius, float start, float sweep, const zchar* fill, int,
                              int, int, int, int penWidth, const zchar* pen) {
  pies.push_back({x, y, radius, start, sweep, fill ? fill : u"", penWidth, pen ? pen : u""});
}

void RecordingDevCon::DrawFocusRect(int x, int y, int w, int h, const zchar* colour, int, int, int, int) {
  focusRects.push_back({x, y, w, h, colour ? colour : u""});
}

// Builds the text form "r,g,b" first, so the brush equals the one GetBrushStr gives for that text.
HBRUSH RecordingDevCon::GetBrushRgb(int r, int g, int b) {
  const std::string s = std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
  return HandleOf<std::u16string, HBRUSH>(brushes_, FromUtf8(s));
}

namespace {

std::u16string RgbText(int r, int g, int b) {
  return FromUtf8(std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b));
}

std::u16string RgbText(const color* c) {
  int r = 0, g = 0, b = 0;
  if (c) c->GetRgb(&r, &g, &b);
  return RgbText(r, g, b);
}

}  // namespace

// The colour is stored as "r,g,b" text, so recorded texts compare the same whichever setter was
// used.
int RecordingDevCon::SetTxtClrRgb(int r, int g, int b) {
  fg_ = RgbText(r, g, b);
  return 0;
}

int RecordingDevCon::SetTxtClr(color* colour) {
  if (!colour) return 0;
  fg_ = RgbText(colour);
  return 0;
}

int RecordingDevCon::SetBkClrRgb(int r, int g, int b) {
  bg_ = RgbText(r, g, b);
  return 0;
}

int RecordingDevCon::SetBkClr(color* colour) {
  if (!colour) return 0;
  bg_ = RgbText(colour);
  return 0;
}

HPEN RecordingDevCon::GetPen(int width, color* colour) {
  if (!colour) return nullptr;
  int r = 0, g = 0, b = 0;
  colour->GetRgb(&r, &g, &b);
  return GetPenRgb(width, r, g, b);
}

// Keyed by the colour's own text, not by its components.
HBRUSH RecordingDevCon::GetBrush(color* c) { return c ? GetBrushStr(c->GetTxt()) : nullptr; }

void RecordingDevCon::DrawPixel(int x, int y, color* c, int cl, int ct, int cr, int cb) {
  if (!c) return;
  int r, g, b;
  c->GetRgb(&r, &g, &b);
  DrawPixelRgb(x, y, r, g, b, cl, ct, cr, cb);
}

// Boxes are recorded as asked for, without measuring or clipping, and add nothing to texts or
// pixels. A null text, face or colour is stored as an empty string.
void RecordingDevCon::DrawTxtBox(const zchar* text, int selStart, int selEnd, zchar hot, int x, int y,
                                 int w, int h, int padL, int padR, int, int padBottom, color* fg,
                                 color* bg, const zchar* face, int size, int bold, int italic,
                                 int underline, int align, int, int, int, int) {
  auto clr = [](color* c) { return c ? std::u16string(c->GetTxt()) : std::u16string(); };
  boxes.push_back({text ? text : u"", selStart, selEnd, hot, x, y, w, h, padL, padR, padBottom,
                   clr(fg), clr(bg), face ? face : u"", size, bold, italic, underline, align});
}
