// ObjListBx: the list box's layout, painting and web output.
#include <algorithm>
#include <string>

#include "controls/common/CtlFrame.h"
#include "controls/common/CtlLib.h"
#include "controls/small/list/ObjListBx.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"

namespace {

// Measures, paints and exports the list from the item rows and the cursor, active row and focus
// kept elsewhere in the class. CalcLayout sets the line height, margins and box height that
// measuring and painting build on. Paint settles the colours, draws the frame, which refreshes the
// margins, and then has PaintRows fill the inside with the shown part of the rows. Only the first
// cell of a row is drawn or exported.
bool Set(const zchar* v) { return v && *v; }
// Needed because building a std::u16string from a null pointer is undefined.
std::u16string Str(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }

constexpr int kDotLight[3] = {245, 219, 149};  // the active row's frame, with black between

}  // namespace

// ---- Layout ---------------------------------------------------------------------------------------

void ObjListBx::MeasureContent(int* width, int* height, DevCon* dc, int) {
  if (!Host || !dc) return;
  // The font has to be selected first, since the text widths below are measured with it.
  SelectFnt(0, dc, nullptr);
  if (height) *height = items_.Count() * LineH;
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  const ctl::FacePlace p(Host, TxtHeight);
  const zchar* brdr = GetAtt(u"brdr");
  // Called for the margins it writes back: the colours are empty, the clip is zero and the flag
  // after the margins is 0, where Paint passes 1.
  dc->DrawCtl(ctl::FrameKind(brdr), x, y + p.above, w, h - p.free, ctl::BorderWidth(brdr), u"", u"", u"", u"", 0,
              nullptr, nullptr, 0, 0, &MarginL, &MarginT, &MarginR, &MarginB, 0, 0, 0, 0, 0);
  // Starting from the inner width keeps the result from falling below the room in the box, even
  // with short or no items.
  int widest = w - MarginR - MarginL;
  int avg = 0, lineH = 0;
  dc->GetFntDim(&avg, &lineH);
  for (int i = 0; i < items_.Count(); ++i) {
    const zchar* t = items_.Cell(i, 0);
    if (!Set(t)) continue;
    int tw = 0, th = 0;
    dc->GetTxtDim(&tw, &th, t, -1);
    // Half a line is added as room beside the text: 130 pixels of text with a line height of 20
    // count as 140.
    widest = std::max(widest, tw + lineH / 2);
  }
  if (width) *width = widest;
}

void ObjListBx::CalcLayout(int* left, int* top, int* right, int* bottom, int* cols, int* height,
                           int* kept, DevCon* dc) {
  if (!Host) return;
  const zchar* dim = Host->GetAtt(u"dim", 0, 0);
  const int columns = ctl::PairNum(dim, 0);
  const int rows = ctl::DimRows(Host);
  const zchar* brdr = GetAtt(u"brdr");
  int descent = 0, extLead = 0;
  // Fills the margins and LineH, which the two heights below depend on. With 5 rows of 20 and
  // margins of 2, TxtHeight is 104.
  ctl::MeasureFrame(this, Host, dc, brdr, {&MarginL, &MarginT, &MarginR, &MarginB}, &LineH, &descent,
                    &extLead);
  TxtHeight = rows * LineH + MarginT + MarginB;
  // The rows under the first one plus border, descent and leading: 5 rows of 20, border 2, descent
  // 4 and leading 1 give 87.
  const int keptBelow = std::max(0, rows - 1) * LineH + ctl::BorderWidth(brdr) + descent + extLead;
  ctl::PutLayout({MarginL, MarginT, MarginR, MarginB, columns, TxtHeight, keptBelow}, left, top, right,
                 bottom, cols, height, kept);
}

// ---- Painting -------------------------------------------------------------------------------------

void ObjListBx::PaintRows(DevCon* dc, color* fg, color* bg, int x, int y, int w, int h,
                          int clipLeft, int clipTop, int clipRight, int clipBottom, int below) {
  int barW = 0, hOff = 0, hPos = 0, hasH = 0, hShown = 0, vOff = 0, vPos = 0, hasV = 0, vShown = 0;
  Host->GetScrollState(&barW, &hOff, &hPos, &hasH, &hShown, &vOff, &vPos, &hasV, &vShown);
  const int vbar = vShown ? barW : 0, hbar = hShown ? barW : 0;
  const int innerRight = x + w - vbar - MarginR;
  // Narrows the caller's clip to the inside of the frame. The right and bottom edges are
  // inclusive, hence the -1: with x 10, w 200, a 16-pixel bar and MarginR 2, innerRight is 192 and
  // the last column 191.
  const int il = std::max(clipLeft, x + MarginL), it = std::max(clipTop, y + MarginT);
  const int ir = std::min(clipRight, innerRight - 1);
  const int ib = std::min(clipBottom, y + h - hbar - MarginB - 1);
  // Only the left edge moves with horizontal scrolling. The fill reaches from there to the fixed
  // innerRight, so a scrolled row still covers the full width.
  const int left = x + MarginL - hOff;
  const int count = items_.Count();
  HBRUSH back = dc->GetBrush(bg);
  // Runs one step past the last item and paints that row without text. In an empty list this is
  // row 0, so a focused box still shows its cursor.
  for (int n = 0; n <= count; ++n) {
    const int top = y + MarginT - vOff + n * LineH;
    // Rows go downwards, so the first one below the clip ends the loop, while rows above it are
    // only skipped.
    if (top > ib) break;
    if (top + LineH < it) continue;
    const bool inverted = n == CursorIdx && FocusState == 1;
    dc->SetTxtClr(inverted ? bg : fg);
    dc->SetBkClr(inverted ? fg : bg);
    dc->SelBrush(inverted ? dc->GetBrush(fg) : back);
    dc->FillRect(left, top, innerRight - left, LineH, il, it, ir, ib);
    if (const zchar* t = items_.Cell(n, 0)) dc->DrawTxt(t, left + 3, top, il, it, ir, ib, -1, 1);
    if (n != ActiveIdx) continue;
    // The active row's frame comes after the fill and the text, which would otherwise cover it.
    // Even pixels are light and odd ones black.
    const int len = w - MarginL - vbar - MarginR;
    for (int i = 0; i < len; ++i) {
      const bool light = i % 2 == 0;
      const int r = light ? kDotLight[0] : 0, g = light ? kDotLight[1] : 0, b = light ? kDotLight[2] : 0;
      dc->DrawPixelRgb(left + i, top, r, g, b, il, it, ir, ib);
      dc->DrawPixelRgb(left + i, top + LineH - 1, r, g, b, il, it, ir, ib);
    }
    for (int i = 0; i < LineH; ++i) {
      const bool light = i % 2 == 0;
      const int r = light ? kDotLight[0] : 0, g = light ? kDotLight[1] : 0, b = light ? kDotLight[2] : 0;
      dc->DrawPixelRgb(left, top + i, r, g, b, il, it, ir, ib);
      dc->DrawPixelRgb(innerRight - 1, top + i, r, g, b, il, it, ir, ib);
    }
  }
  // Counts the extra row of the loop too. With 2 items of 20 and 100 pixels inside, 60 are drawn
  // and the remaining 40 are filled below.
  const int drawn = (count + 1) * LineH;
  const int inner = h - hbar - MarginT - MarginB;
  if (inner > drawn + below) {
    dc->SelBrush(back);
    const int from = y + MarginT + drawn;
    dc->FillRect(x + MarginL, from, innerRight - x - MarginL, y + h - hbar - MarginB - from, il, it,
                 ir, ib);
  }
}

void ObjListBx::Paint(int flag, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                      int clipBottom) {
  if (!dc || !Host) return;
  MnjWin* win = CtlWin();
  // Declared outside the try block so that the cleanup at the end can release both colours after
  // an exception as well.
  color* fg = nullptr;
  color* bg = nullptr;
  try {
    const std::u16string txtClr = GetAtt(u"clr"), backClr = GetAtt(u"bclr");
    const std::u16string outside = GetAtt(u"bclrEx");
    std::u16string borderClr = GetAtt(u"clrBrdr");
    fg = win ? win->NvoClrTxt(txtClr.c_str()) : nullptr;
    bg = win ? win->NvoClrTxt(backClr.c_str()) : nullptr;
    // Must come before the face and text colours are read back below, since the disabled and
    // selected looks work on these same colour objects.
    if (!Host->IsModifiable() || !Host->IsAvailable()) DisabledLook(fg, bg, &borderClr);
    if (SelectedLook(fg, bg)) flag = 1;
    const zchar* brdr = GetAtt(u"brdr");
    const int border = ctl::BorderWidth(brdr);
    int kind = ctl::FrameKind(brdr);
    const bool caret = Host->GetCaretState() != 0;
    // Frame kind 11 turns into 12 while the box has focus in its normal state, or whenever the
    // caret state is set.
    if (kind == 11 && ((FocusState == 1 && !caret && state == 0) || caret)) kind = 12;
    const ctl::FacePlace p(Host, TxtHeight);
    const std::u16string face = bg ? Str(bg->GetTxt()) : backClr;
    // Drawn before the rows because it also writes the margins from which PaintRows works out its
    // inner area.
    dc->DrawCtl(kind, p.x, p.y + p.above, p.w, p.h - p.free, border, outside.c_str(),
                borderClr.c_str(), face.c_str(), u"", 0, nullptr, nullptr, 0, 0, &MarginL, &MarginT,
                &MarginR, &MarginB, 1, clipLeft, clipTop, clipRight, clipBottom);
    // In any other state the host's standard box stands in for the rows, the font and the scroll
    // bars.
    if (state != 0) {
      const std::u16string f = fg ? Str(fg->GetTxt()) : txtClr;
      Host->PaintStdBox(0, 0, f.c_str(), face.c_str(), dc, clipLeft, clipTop, clipRight, clipBottom);
    } else {
      int size = 0, bold = 0, underline = 0, italic = 0, j = 0;
      const zchar* fnt = Host->GetFnt(u"list", &size, &bold, &underline, &italic, &j);
      // Sizes under 7 are raised to 7. The font must be selected before PaintRows, which draws
      // with whatever is current.
      dc->SelFnt(dc->GetFnt(fnt, std::max(7, size), 0, bold ? 700 : 0, italic, underline));
      PaintRows(dc, fg, bg, p.x, p.y, p.w, p.h, clipLeft, clipTop, clipRight, clipBottom, p.below);
      // The strips above and below the box lie outside its frame, so the host's background is
      // painted there.
      if (p.above > 0)
        Host->PaintBkgnd(p.x, p.y, p.w - p.vbar, p.above, flag, dc, clipLeft, clipTop, clipRight,
                         clipBottom);
      if (p.below > 0)
        Host->PaintBkgnd(p.x, p.y + p.above + TxtHeight, p.w - p.vbar, p.below, flag, dc, clipLeft,
                         clipTop, clipRight, clipBottom);
      Host->PaintScrollBars(dc, clipLeft, clipTop, clipRight, clipBottom);
    }
  } catch (...) {
  }
  if (win) {
    win->DelClr(fg);
    win->DelClr(bg);
  }
}

// ---- Web output -----------------------------------------------------------------------------------

int ObjListBx::WriteHtml(int, int, EXml* parent) {
  if (!Host || !parent) return 0;
  const zchar* id = Host->GetAtt(u"id", 0, 0);
  EXml* tbl = parent->AddChild(u"tbl", id ? id : u"");
  if (!tbl) return 0;
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  tbl->SetAttInt(u"x", x);
  tbl->SetAttInt(u"y", y);
  tbl->SetAttInt(u"w", w);
  tbl->SetAttInt(u"h", h);
  // Like PaintRows, this goes one past the last item: 3 items give 4 rows, the last with an empty
  // cell.
  for (int n = 0; n <= items_.Count(); ++n) {
    EXml* r = tbl->AddChild(u"r", nullptr);
    const zchar* cell = items_.Cell(n, 0);
    if (r) r->AddChild(u"c", cell ? cell : u"");
  }
  return 1;
}
