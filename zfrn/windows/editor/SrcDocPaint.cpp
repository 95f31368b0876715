// The source document's layout (widths and colour states) and its painting.
#include <algorithm>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/windows/editor/SrcDoc.h"

namespace {

constexpr int kGutter = 20;  // pixels of the breakpoint gutter

// Rows 4 to 14 of the breakpoint disc: first and last column of each row.
constexpr int kDisc[11][2] = {{6, 8}, {4, 10}, {3, 11}, {3, 11}, {2, 12}, {2, 12},
                              {2, 12}, {3, 11}, {3, 11}, {4, 10}, {6, 8}};

// Keeps the context's text and background colours, so that runs of one colour set them once.
class ColourCache {
public:
  explicit ColourCache(DevCon* dc) : dc_(dc) {}
  // Compares the pointers, not the strings, so the colour strings must stay unchanged while the
  // cache lives, and colours set on the context by other means would go unnoticed.
  void Set(const zchar* fg, const zchar* bg) {
    if (fg != fg_) dc_->SetTxtClrStr(fg), fg_ = fg;
    if (bg != bg_) dc_->SetBkClrStr(bg), bg_ = bg;
  }

private:
  DevCon* dc_;
  const zchar* fg_ = nullptr;
  const zchar* bg_ = nullptr;
};

// Display characters of the first k characters of a run that starts at column start.
int DisplayChars(const elm& r, int start, int k) {
  if (r.kind != kRunTabs || k <= 0) return k;
  // TAB stops lie every 3 columns. Two TABs from column 4 show 6 - 1 = 5 characters: two up to
  // column 6, then three more.
  return std::min(3 * k - start % 3, static_cast<int>(r.tabExp.size()));
}

}  // namespace

void doc::Beep() {
  if (win_) win_->PlayBeep(1);
}

void doc2::LayTokens(int* widest, int* lineCount) {
  int wide = 0;
  // Script state runs on from line to line, while the comment state below starts anew on each
  // line.
  bool script = false;
  for (auto& l : lines_) {
    bool comment = false;
    int col = 0;
    for (elm& r : l->runs) {
      r.width = r.Len();
      switch (r.kind) {
        // Inside script a tag run gets the plain text colour; reserved words do the reverse and
        // are coloured only there.
        case kRunTag: r.clr = script ? kClrText : kClrTag; break;
        case kRunScriptOpen: r.clr = kClrTag, script = true; break;
        case kRunScriptClose: r.clr = kClrTag, script = false; break;
        case kRunWord: r.clr = script ? kClrTag : kClrText; break;
        case kRunLineComment:
          // Colours this run and, through the check below the switch, the rest of the line,
          // whatever kinds follow.
          if (script) comment = true;
          else r.clr = kClrText;
          break;
        case kRunTabs:
          // The width depends on the column where the run starts, so the runs must be measured
          // from left to right. Paint uses this width and the spaces built here, so the layout has
          // to come first.
          r.width = r.Span(col);
          r.tabExp.assign(static_cast<size_t>(r.width), u' ');
          break;
        default: break;  // plain text and strings keep the state they were cut with
      }
      if (comment) r.clr = kClrComment;
      col += r.width;
    }
    wide = std::max(wide, col);
  }
  if (widest) *widest = wide;
  if (lineCount) *lineCount = LineCount();
}

void doc2::Paint(int x, int y, int width, int height, int scrollX, int scrollY, DevCon* dc,
                 const zchar* background, const zchar* text, const zchar* colour1, const zchar* colour2,
                 const zchar* colour4) {
  if (!dc || width <= 0 || height <= 0) return;
  // The clip bounds are inclusive, hence the - 1.
  const int cl = x, ct = y, cr = x + width - 1, cb = y + height - 1;
  HBRUSH brush = dc->GetBrushStr(background);
  dc->SelBrush(brush);
  dc->SelFnt(dc->GetFnt(u"Courier New", fntSize_, 0, 0, 0, 0));
  ColourCache colours(dc);
  colours.Set(text, background);
  int cw = 0, lh = 0;
  dc->GetFntDim(&cw, &lh);
  // With a height of 0 the rows would never reach the bottom and the loop below would not end.
  if (lh <= 0) return;
  const bool sel = anchor_ >= 0;
  const int selLo = sel ? std::clamp(std::min(anchor_, caret_), 0, len_) : 0;
  const int selHi = sel ? std::clamp(std::max(anchor_, caret_), 0, len_) : 0;
  const int gx = x - scrollX;
  bool block = false;  // inside a /* */ comment, carried from line to line
  int lineStart = 0;
  for (int i = 0;; ++i) {
    const int top = y + i * lh - scrollY;
    if (top >= y + height) break;
    const bool isLine = i < LineCount();
    if (!isLine && top < y) continue;
    if (top >= y) {
      // Checkered gutter: grey where column plus unscrolled pixel row is even.
      for (int py = 0; py < lh; ++py)
        for (int px = 0; px < kGutter; ++px) {
          // The row is counted from the top of the document, so the pattern joins up between lines
          // of odd height and moves with the text when scrolled.
          const bool grey = (px + i * lh + py) % 2 == 0;
          const int v = grey ? 208 : 255;
          dc->DrawPixelRgb(gx + px, top + py, v, v, v, cl, ct, cr, cb);
        }
    }
    int endX = gx + kGutter;
    if (isLine) {
      ren& l = *lines_[static_cast<size_t>(i)];
      const bool visible = top + lh > y;
      if (visible && l.mark)
        for (int row = 0; row < 11; ++row)
          for (int c = kDisc[row][0]; c <= kDisc[row][1]; ++c)
            dc->DrawPixelRgb(gx + c, top + 4 + row, 150, 0, 0, cl, ct, cr, cb);
      // Drawn after the disc, so the arrow lies on top when a line has both.
      if (visible && l.exec) {
        dc->SelPen(dc->GetPenRgb(1, 0, 0, 0));
        dc->DrawLineH(gx + 5, top + 7, 7, cl, ct, cr, cb);
        dc->DrawLineH(gx + 5, top + 11, 7, cl, ct, cr, cb);
        dc->DrawLineV(gx + 11, top + 4, 3, cl, ct, cr, cb);
        dc->DrawLineV(gx + 11, top + 12, 3, cl, ct, cr, cb);
        dc->DrawLineV(gx + 5, top + 7, 5, cl, ct, cr, cb);
        static constexpr int kTip[9][2] = {{12, 5}, {13, 6}, {14, 7}, {15, 8}, {16, 9},
                                           {15, 10}, {14, 11}, {13, 12}, {12, 13}};
        for (const auto& p : kTip) dc->DrawPixelRgb(gx + p[0], top + p[1], 0, 0, 0, cl, ct, cr, cb);
        dc->SelPen(dc->GetPenRgb(1, 250, 250, 0));
        // Each entry is x, y and length. The longest, at row 9, covers columns 6 to 15 and ends
        // just inside the tip at 16.
        static constexpr int kFill[7][3] = {{12, 6, 1}, {12, 7, 2}, {6, 8, 9}, {6, 9, 10},
                                            {6, 10, 9}, {12, 11, 2}, {12, 12, 1}};
        for (const auto& f : kFill) dc->DrawLineH(gx + f[0], top + f[1], f[2], cl, ct, cr, cb);
      }
      // Two counters, because a TAB is one character of the text but up to three columns on
      // screen.
      int col = 0, off = lineStart;
      for (const elm& r : l.runs) {
        const int px = gx + kGutter + col * cw;
        const zchar* shown = r.kind == kRunTabs ? r.tabExp.c_str() : r.txt.c_str();
        const int shownLen = r.kind == kRunTabs ? static_cast<int>(r.tabExp.size()) : r.Len();
        const zchar* fg = text;
        int lead = 0;  // characters of a tag's opening drawn in the text colour
        // The block opens before the colour is chosen, so the opening mark is coloured as comment
        // too; the closing mark ends the block but keeps that colour. Both count only as a run of
        // their own.
        if (r.txt == u"/*") block = true;
        if (r.txt == u"*/") {
          block = false;
          fg = colour2;
        } else if (block) {
          fg = colour2;
        } else if (r.clr == kClrTag) {
          fg = colour1;
          if (!r.txt.empty() && r.txt[0] == '<')
            lead = r.txt.size() > 1 && (r.txt[1] == '/' || r.txt[1] == '?') ? 2 : 1;
        } else if (r.clr == kClrComment) {
          fg = colour2;
        } else if (r.clr == kClrString) {
          fg = colour4;
        }
        // The selected part of this run, in display characters.
        int s0 = 0, s1 = 0;
        // Ranges are half-open. A run of 4 characters at offset 10 with 12 to 20 selected gives 2
        // to 4; for TABs these become display positions.
        if (sel && selHi > off && selLo < off + r.Len()) {
          s0 = DisplayChars(r, col, std::max(selLo - off, 0));
          s1 = DisplayChars(r, col, std::min(selHi - off, r.Len()));
        }
        // A fully selected run skips the normal drawing. A partly selected one is drawn normally
        // first, then its selected part over it in swapped colours.
        const bool whole = s0 == 0 && s1 == shownLen && shownLen > 0;
        if (visible && !whole && shownLen > 0) {
          if (lead > 0) {
            colours.Set(text, background);
            dc->DrawTxt(shown, px, top, cl, ct, cr, cb, lead, 0);
          }
          colours.Set(fg, background);
          dc->DrawTxt(shown + lead, px + lead * cw, top, cl, ct, cr, cb, shownLen - lead, 0);
        }
        if (visible && s1 > s0) {
          colours.Set(background, text);
          dc->DrawTxt(shown + s0, px + s0 * cw, top, cl, ct, cr, cb, s1 - s0, 0);
        }
        col += r.width;
        off += r.Len();
      }
      colours.Set(text, background);
      endX = gx + kGutter + col * cw;
      // The 1 is for the CR. This comes before the skip of invisible lines, since later lines need
      // the offset.
      lineStart += l.Len() + 1;
      if (!visible) continue;
    }
    // Clears what is right of the text, or right of the gutter on rows past the last line.
    if (endX < x + width) dc->FillRect(endX, top, x + width - endX, lh, cl, ct, cr, cb);
  }
}
