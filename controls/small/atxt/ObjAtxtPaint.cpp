// ObjAtxt: the text area's font, layout, painting and web output.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/common/CtlFrame.h"
#include "controls/common/CtlItems.h"
#include "controls/common/CtlLib.h"
#include "controls/common/EntryHelp.h"
#include "controls/common/FmtEntry.h"
#include "controls/small/atxt/ObjAtxt.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"

namespace {

bool Set(const zchar* v) { return v && *v; }
// A null pointer becomes an empty string, because a std::u16string may not be built from one.
std::u16string Str(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }

}  // namespace

// ---- Layout ---------------------------------------------------------------------------------------

void ObjAtxt::MeasureContent(int* width, int* height, DevCon* dc, int) {
  if (!Host) return;
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  int barW = 0, hOff = 0, hPos = 0, hasH = 0, hShown = 0, vOff = 0, vPos = 0, hasV = 0, vShown = 0;
  Host->GetScrollState(&barW, &hOff, &hPos, &hasH, &hShown, &vOff, &vPos, &hasV, &vShown);
  // The font goes into dc before Editor->Place receives that same dc.
  if (dc) SelectFnt(0, dc, nullptr);
  // A bar takes room from the text only while it is shown; a hidden one counts as 0 wide.
  const int vbar = vShown ? barW : 0, hbar = hShown ? barW : 0;
  // The origin moves back by the scroll offset, while the size loses the margins and the shown
  // bars. With x = 10, MarginL = 3 and hOff = 20 the editor starts at -7; with w = 200, margins of
  // 3 and 3 and a bar of 16 it is 178 wide.
  if (Editor)
    Editor->Place(0, 0, x + MarginL - hOff, y + MarginT - vOff, w - vbar - MarginL - MarginR,
                  h - hbar - MarginT - MarginB, 0, 0, 0, 0, 0, dc);
  // The size handed back leaves the bars in: 194 in that example, not 178.
  if (width) *width = w - MarginL - MarginR;
  if (height) *height = h - MarginT - MarginB;
}

// Works out the margins, LineH, TxtHeight and KeptBelow and keeps them in the object as well as
// handing them back. MeasureContent, Paint and WriteHtml read those fields, so they work from the
// last layout done here.
void ObjAtxt::CalcLayout(int* left, int* top, int* right, int* bottom, int* cols, int* height,
                         int* kept, DevCon* dc) {
  if (!Host) return;
  const zchar* dim = Host->GetAtt(u"dim", 0, 0);
  const int columns = ctl::PairNum(dim, 0);
  const int rows = ctl::DimRows(Host);
  const zchar* brdr = GetAtt(u"brdr");
  int descent = 0, extLead = 0;
  // The margins and LineH are filled through these pointers, so the two sums below must come after
  // this call.
  ctl::MeasureFrame(this, Host, dc, brdr, {&MarginL, &MarginT, &MarginR, &MarginB}, &LineH, &descent,
                    &extLead);
  TxtHeight = LineH * rows + MarginT + MarginB;
  // The height from the first line's baseline to the bottom edge. Three rows of 18 with a border
  // of 2, a descent of 4 and no leading give 36 + 2 + 4 = 42. Paint compares it with the row's own
  // figure to place the field.
  KeptBelow = (rows - 1) * LineH + ctl::BorderWidth(brdr) + descent + extLead;
  ctl::PutLayout({MarginL, MarginT, MarginR, MarginB, columns, TxtHeight, KeptBelow}, left, top, right,
                 bottom, cols, height, kept);
}

// ---- Painting -------------------------------------------------------------------------------------

void ObjAtxt::Paint(int flag, int state, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                    int clipBottom) {
  if (!dc || !Host) return;
  MnjWin* win = CtlWin();
  // Both are declared outside the try so that they can still be deleted at the end when something
  // in the painting throws.
  color* fg = nullptr;
  color* bg = nullptr;
  try {
    // Focused but not being edited, the field shows text and background colours exchanged. The two
    // strings are copies, so the swap leaves the attributes alone.
    const bool inverted = FocusState == 1 && !EditState && state == 0 && Host->IsFocused();
    std::u16string txtClr = GetAtt(u"clr"), backClr = GetAtt(u"bclr");
    if (inverted) std::swap(txtClr, backClr);
    const zchar* brdr = GetAtt(u"brdr");
    const int border = ctl::BorderWidth(brdr);
    std::u16string borderClr = GetAtt(u"clrBrdr");
    fg = win ? win->NvoClrTxt(txtClr.c_str()) : nullptr;
    bg = win ? win->NvoClrTxt(backClr.c_str()) : nullptr;
    // The inverted look outweighs a host that cannot be modified, but not one that is unavailable.
    // The disabled look is then applied to bordered fields alone.
    const bool disabled = !(Host->IsModifiable() || inverted) || !Host->IsAvailable();
    if (disabled && border > 0) DisabledLook(fg, bg, &borderClr);
    // A selected field also sets flag, which the background strips at the end pass on to the host.
    if (SelectedLook(fg, bg)) flag = 1;
    int kind = ctl::FrameKind(brdr);
    // Frame kind 11 has a second form, 12, for the time the field is inverted or edited.
    if (kind == 11 && (inverted || EditState)) kind = 12;
    int col = 0, row = 0, x = 0, y = 0, w = 0, h = 0;
    Host->GetPaintDim(&col, &row, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr);
    int ra = 0, rb = 0, rc = 0;
    Host->MeasureRows(row, 1, &ra, &rb, &rc, 0);
    // Spare height is split so that the field lines up with its row. With h = 80, TxtHeight = 58,
    // KeptBelow = 42 and rb = 50, free is 22, below is 8 and above is 14, so the frame starts at y
    // + 14. The clamps keep both parts from going negative when the field is taller than its room.
    const int free = std::max(0, h - TxtHeight);
    const int below = std::min(free, std::max(0, rb - KeptBelow));
    const int above = free - below;
    // Read back from bg after DisabledLook and SelectedLook have had it; the attribute's text
    // serves when there is no colour object.
    const std::u16string face = bg ? Str(bg->GetTxt()) : backClr;
    const std::u16string outside = GetAtt(u"bclrEx");
    dc->DrawCtl(kind, x, y + above, w, h - free, border, outside.c_str(), borderClr.c_str(),
                face.c_str(), u"", 0, nullptr, nullptr, 0, 0, &MarginL, &MarginT, &MarginR,
                &MarginB, 1, clipLeft, clipTop, clipRight, clipBottom);
    SelectFnt(0, dc, nullptr);
    // In any other state the host draws its standard box in place of the editor's lines.
    if (state != 0) {
      const std::u16string f = fg ? Str(fg->GetTxt()) : txtClr;
      Host->PaintStdBox(0, 0, f.c_str(), face.c_str(), dc, clipLeft, clipTop, clipRight, clipBottom);
    } else if (Editor) {
      int barW = 0, hOff = 0, hPos = 0, hasH = 0, hShown = 0, vOff = 0, vPos = 0, hasV = 0, vShown = 0;
      Host->GetScrollState(&barW, &hOff, &hPos, &hasH, &hShown, &vOff, &vPos, &hasV, &vShown);
      const int l = x + MarginL - hOff, t = y + MarginT - vOff;
      const int r = x + w - (vShown ? barW : 0) - MarginR;
      const int b = y + h - (hShown ? barW : 0) - MarginB;
      // The editor paints its lines; the room it keeps for its own bars takes the face too.
      dc->SelBrush(dc->GetBrush(bg));
      dc->FillRect(x + MarginL, y + above + MarginT, w - MarginL - MarginR,
                   h - free - MarginT - MarginB, clipLeft, clipTop, clipRight, clipBottom);
      // r and b lie one past the text area, so the clip ends at r - 1 and b - 1.
      Editor->PaintArea(l, t, r, b, fg, bg, dc, std::max(clipLeft, l), std::max(clipTop, t),
                        std::min(clipRight, r - 1), std::min(clipBottom, b - 1));
    }
    // The frame covers TxtHeight alone; the host's background fills the spare strips above and
    // below it.
    if (above > 0) Host->PaintBkgnd(x, y, w, above, flag, dc, clipLeft, clipTop, clipRight, clipBottom);
    if (below > 0)
      Host->PaintBkgnd(x, y + above + TxtHeight, w, below, flag, dc, clipLeft, clipTop, clipRight,
                       clipBottom);
  } catch (...) {
  }
  if (win) {
    win->DelClr(fg);
    win->DelClr(bg);
  }
}

// ---- Web output -----------------------------------------------------------------------------------

int ObjAtxt::WriteHtml(int mode, int, EXml* parent) {
  if (!Host || !parent) return 0;
  const zchar* vis = Host->GetAtt(u"visible", 0, 0);
  // A hidden field adds nothing to the page yet returns 1, unlike a missing host or parent, which
  // returns 0. The first letter decides.
  if (vis && (vis[0] == 'N' || vis[0] == 'n' || vis[0] == '0')) return 1;
  const bool disabled = ReadOnly();
  const int border = ctl::BorderWidth(GetAtt(u"brdr"));
  const std::u16string clr = GetAtt(u"clr"), bclr = GetAtt(u"bclr");
  const ctl::HtmlFnt fnt(Host->GetAtt(u"fnt", 1, 0));
  std::u16string text = Text();
  const zchar* type = Host->GetAtt(u"type", 0, 0);
  const bool pwd = type && TxtCmp(type, u"password") == 0;
  if (pwd) {
    // One asterisk for each character: the page shows the length of the password but not its text.
    text.assign(text.size(), u'*');
  } else if (type && TxtCmp(type, u"number") == 0) {
    const zchar* ndAtt = Host->GetAtt(u"nd", 0, 0);
    const int nd = Set(ndAtt) ? TxtToInt(ndAtt) : 0;
    // The extra element leaves room for the terminating zero, and the same size is passed to
    // FmtNumTxt.
    zchar buf[ctl::kNumTxtMax + 1];
    ctl::FmtNumTxt(buf, ctl::kNumTxtMax + 1, text.c_str(), nd, Host->GetAtt(u"fmt", 0, 0), 1, 0);
    text = buf;
  }
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  const int rows = ctl::DimRows(Host);
  zchar css[ctl::kCssSize];
  css[0] = 0;
  ctl::WriteCssStyle(clr.c_str(), bclr.c_str(), fnt.face.c_str(), fnt.size, fnt.bold, fnt.italic, 0, css);
  // Everything placed in the page shares the field's x, width and height; the top alone differs
  // from line to line.
  auto box = [&](EXml* e, int top) { ctl::SetHtmlBox(e, x, top, w, h); };
  EXml* child = nullptr;
  // Mode 1 writes an input element, any other mode the text as fixed content.
  if (mode == 1) {
    child = parent->AddChild(pwd ? u"password" : u"input", nullptr);
    if (!child) return 0;
    child->SetAttVal(u"style", (u"width:" + FromUtf8(std::to_string(w)) + u"px; ").c_str());
    child->SetAttVal(u"value", text.c_str());
    if (rows > 1) child->SetAttInt(u"rows", rows);
    else child->SetAttVal(u"type", u"text");
    if (*css) child->SetAttVal(u"style", css);
    if (disabled) child->SetAttVal(u"disabled", u"disabled");
  } else {
    // A single row holds its text directly. With more rows the div starts empty and gets its lines
    // as children below.
    child = parent->AddChild(rows > 1 ? u"div" : u"font", rows > 1 ? nullptr : text.c_str());
    if (!child) return 0;
    if (*css) child->SetAttVal(u"style", css);
    if (rows > 1) {
      const std::vector<std::u16string> lines = ctl::SplitCr(text);
      // Whole pixels per row: a TxtHeight of 58 over 3 rows gives 19, so the lines stand at y, y +
      // 19 and y + 38. rows is above 1 here, so the division cannot fail.
      const int step = TxtHeight / rows;
      int n = 0;
      for (; n < static_cast<int>(lines.size()); ++n) {
        // An empty line writes just its break, which keeps the lines after it in place.
        if (!lines[static_cast<size_t>(n)].empty()) {
          EXml* f = child->AddChild(u"font", lines[static_cast<size_t>(n)].c_str());
          if (f && *css) f->SetAttVal(u"style", css);
          box(f, y + n * step);
        }
        box(child->AddChild(u"br", nullptr), y + n * step);
      }
      // n carries on from the lines written: two lines in a field of four rows get breaks for rows
      // 2 and 3. Text with more lines than rows gets none and is not cut.
      for (; n < rows; ++n) box(child->AddChild(u"br", nullptr), y + n * step);
    }
    if (border > 0)
      child->SetAttVal(u"_style", u"border-width:2px; border-style:inset; border-color:rgb(0,0,0); ");
    // A value starting with # is used as it is; any other is taken as a list of numbers, so
    // 210,210,210 becomes rgb(210,210,210).
    if (!bclr.empty()) {
      child->SetAttVal(u"_style", (bclr[0] == '#' ? u"background-color:" + bclr + u"; "
                                                  : u"background-color:rgb(" + bclr + u"); ").c_str());
    }
  }
  box(child, y);
  return 1;
}
