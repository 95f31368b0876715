// Reference tree nodes on screen: word-wrapped layout, hit tests, tips, and painting of rows,
// expanders, icons, labels with their selection and the row frames.
#include <algorithm>
#include <string>
#include <vector>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/elements/tree/Ref2.h"
#include "zfrn/elements/tree/RefTre.h"
#include "zfrn/elements/tree/TreeIcons.h"
#include "zfrn/elements/tree/arbol2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Places and draws the visible nodes of the tree. Layout walks the open branches once and stores
// position, line height and extra line count in each node; HitTest, GetTipAt and PaintList then
// read those fields over the list from Shown. Layout therefore has to run again after a label
// changes or a branch opens or closes. Layout and PaintLabel both call Wrap, so they must be given
// the same right edge to agree on the lines. Painting goes node by node, and each part clears its
// own background.
bool Empty(const zchar* s) { return !s || !*s; }

int Width(DevCon* dc, const std::u16string& t, int from, int to) {
  if (!dc || to <= from) return 0;
  int w = 0, h = 0;
  dc->GetTxtDim(&w, &h, t.c_str() + from, to - from);
  return w;
}

// Fills with the brush the caller has selected. Sizes of zero or less are normal here, for
// instance when the text is as tall as its row.
void Fill(RefPaintCtx& pc, int x, int y, int w, int h) {
  if (w > 0 && h > 0) pc.dc->FillRect(x, y, w, h, pc.cl, pc.ct, pc.cr, pc.cb);
}

// Scales the whole image into the target, taking its natural size from the window manager.
void Stretch(HIMG img, int x, int y, int w, int h, RefPaintCtx& pc) {
  int iw = 0, ih = 0;
  if (MnjWin* win = Frn().win) win->GetImgDim(img, &iw, &ih);
  pc.dc->DrawImg(img, x, y, w, h, 0, 0, iw, ih, pc.cl, pc.ct, pc.cr, pc.cb, nullptr);
}

}  // namespace

HFONT RefTre::LabelFont(DevCon* dc, int underline) {
  if (!dc || !Owner) return nullptr;
  // The font is 13/16 of the row height, rounded down: 13 for a row of 16, 16 for a row of 20.
  const int size = (Depth <= 1 ? Owner->TopRowH : Owner->RowH) * 13 / 16;
  return dc->GetFnt(u"MS Sans Serif", size, 0, 0, 0, underline);
}

// ---- Wrapping and layout ----------------------------------------------------------------

std::vector<RefLine> RefTre::Wrap(DevCon* dc, int right, int* cut) {
  if (cut) *cut = 0;
  if (dc) dc->SelFnt(LabelFont(dc, 0));
  const std::u16string t = Label();
  const int n = static_cast<int>(t.size());
  // Half a line height is kept free at the right edge, so LineH must be set before wrapping.
  const int usable = right - LineH / 2 - TextStart();
  std::vector<RefLine> lines;
  RefLine line;
  int p = 0;
  // Adds one word at a time, measured from the start of the line. With characters 10 pixels wide
  // and 70 usable, one two three wraps to 0 to 4, 4 to 8 and 8 to 13.
  while (true) {
    int q = p;
    while (q < n && t[static_cast<size_t>(q)] == u' ') ++q;
    // Only blanks are left, or nothing. The last line takes them in, and an empty label still
    // yields one empty line.
    if (q >= n) break;
    int e = q;
    while (e < n && t[static_cast<size_t>(e)] != u' ') ++e;
    if (e < n) ++e;  // the blank that ends the word goes with it
    const int w = Width(dc, t, line.start, e);
    if (w <= usable) {
      line.end = e;
      line.width = w;
      p = e;
      continue;
    }
    // The word is tried again on a fresh line. That line is empty, so a word that still does not
    // fit falls through to the return below instead of looping forever.
    if (line.end > line.start) {
      lines.push_back(line);
      line = RefLine{q, q, 0};
      p = q;
      continue;
    }
    // A word wider than an empty line ends the label here: nothing more is shown.
    if (cut) *cut = 1;
    return lines;
  }
  line.end = n;
  line.width = Width(dc, t, line.start, n);
  lines.push_back(line);
  return lines;
}

// Places a node before its children, so runY and row in the shared context grow from top to bottom
// in display order.
void RefTre::Layout(RefTre* n, int* parentDesc, RefLayoutCtx& lc) {
  if (!n) return;
  n->OrgX = lc.ox;
  n->OrgY = lc.oy;
  n->Indent = lc.indent;
  const bool top = n->Depth <= 1;
  n->IcoW = top ? lc.topIcoW : lc.indent;
  // Wrap reads LineH, so it must be set before the call below.
  n->LineH = top ? lc.topRowH : lc.rowH;
  n->X = (n->Depth - 1) * lc.indent + lc.ox;
  DevCon* dc = lc.dc;
  int th = 0;
  if (dc) {
    dc->SelFnt(top ? lc.large : lc.small);
    int w = 0;
    const std::u16string t = n->Label();
    dc->GetTxtDim(&w, &th, t.c_str(), -1);
  }
  n->TextH = th;
  const std::vector<RefLine> lines = n->Wrap(dc, lc.right);
  // A label with no lines still occupies one row.
  n->MoreLines = lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
  n->TextW = 0;
  for (const RefLine& l : lines) n->TextW = std::max(n->TextW, l.width);
  n->Y = lc.runY + lc.oy;
  n->W = n->TextW + n->TextStart() + 4 - lc.ox;
  lc.runY += (n->MoreLines + 1) * n->LineH;
  n->Row = lc.row++;
  lc.widest = std::max(lc.widest, n->W);
  n->DescCnt = 0;
  // Children of a closed node are not visited and keep whatever geometry they had; the depth limit
  // bounds the recursion.
  if (n->Open && n->Depth < kMaxXmlDepth) {
    for (size_t i = 0; i < n->KidCnt(); ++i) Layout(n->Kid(i), &n->DescCnt, lc);
  }
  // The height covers the node and the descendants just placed. Y already contains oy, so it is
  // added back: with oy 10, Y 50 and runY now 88, H is 48.
  n->H = lc.runY - n->Y + lc.oy;
  // Counts placed nodes only: a node with two visible leaf children adds 3 to its parent.
  if (parentDesc) *parentDesc += n->DescCnt + 1;
}

// ---- Hits and tips ----------------------------------------------------------------------

namespace {

// Matches the 9 pixel box drawn by PaintExpander from X + 4. With LineH 16 it takes rows 4 to 13
// below Y.
bool OnExpander(RefTre* n, int x, int y) {
  const int half = n->LineH / 2;
  return x >= n->X + 4 && x < n->X + 13 && y >= n->Y + half - 4 && y <= n->Y + n->LineH - half + 5;
}

}  // namespace

int RefTre::HitTest(RefTre* list, int x, int y, int dbl, int right, RefTre** cur) {
  if (!list || !cur) return 0;
  std::vector<RefTre*> shown;
  Shown(list, shown);
  for (RefTre* n : shown) {
    const bool exp = OnExpander(n, x, y);
    const bool label = x >= n->X + 15 && x < right && y > n->Y && y < n->Y + (n->MoreLines + 1) * n->LineH;
    if (!exp && !label) continue;
    // The expander toggles on a single click, the label only on a double one.
    if (exp || (dbl && label)) {
      if (n->Open) {
        // When the current node sits inside the branch being closed, the closed node becomes
        // current, so that the current node stays visible.
        const bool inside = *cur && *cur != n && n->Contains(*cur);
        n->CloseAll();
        if (inside) *cur = n;
      } else {
        n->Open = 1;
      }
    }
    // A click on the expander alone leaves the current node as it is, apart from the case above.
    if (label) *cur = n;
    return 1;
  }
  return 0;
}

const zchar* RefTre::GetTipAt(RefTre* list, int x, int y, int right) {
  if (!list) return nullptr;
  std::vector<RefTre*> shown;
  Shown(list, shown);
  for (RefTre* n : shown) {
    // Only the first line of a wrapped label counts here, whereas HitTest accepts them all.
    const bool label = x >= n->X + 15 && x < right && y > n->Y && y <= n->Y + n->LineH;
    if (!OnExpander(n, x, y) && !label) continue;
    if (const zchar* tip = n->Att(u"tooltip")) return tip;
  }
  return nullptr;
}

// ---- Painting ---------------------------------------------------------------------------

void RefTre::PaintList(RefTre* list, RefPaintCtx& pc) {
  if (!list || !pc.dc) return;
  std::vector<RefTre*> shown;
  Shown(list, shown);
  for (RefTre* n : shown) {
    // This is the last pixel row of the node, hence the minus one: Y 32 with one line of 16 ends
    // at 47. Nodes wholly outside the clip range are skipped.
    const int bottom = n->Y + (n->MoreLines + 1) * n->LineH - 1;
    if (bottom >= pc.ct && n->Y <= pc.cb) n->PaintNode(n == pc.cur, pc);
  }
}

void RefTre::PaintNode(int selected, RefPaintCtx& pc) {
  DevCon* dc = pc.dc;
  const int lines = MoreLines + 1;
  dc->SelBrush(pc.bkBrush);
  // Clears the gutter left of the node over all its lines. A leaf has no expander, so that column
  // is cleared too: at depth 3 with Indent 16 it is 48 pixels, against 32 with children.
  if (X > OrgX) Fill(pc, OrgX, Y, (HasKids() ? Depth - 1 : Depth) * Indent, lines * LineH);
  PaintExpander(pc);

  const int ix = X + Indent;
  const zchar* name = Att(u"image");
  if (Empty(name)) name = Att(u"img");
  const int cl = pc.cl, ct = pc.ct, cr = pc.cr, cb = pc.cb;
  if (!HasKids()) {
    dc->SelBrush(pc.bkBrush);
    Fill(pc, ix, Y, IcoW, lines * LineH);
    dc->SelFnt(pc.small);
    dc->SetTxtClrRgb(0, 0, 0);
    dc->DrawTxt(u"-", ix, Y, cl, ct, cr, cb, -1, 1);
  } else {
    // The icon is chosen in this order: the book, the node's own image, the tree's folder image,
    // the built-in folder. Leaves get a dash whatever their image attribute says.
    const bool book = name && TxtCmp(name, u"book") == 0;
    HIMG own = Owner ? (Open ? Owner->IcoFolderO : Owner->IcoFolderC) : nullptr;
    if (book) {
      if (Open) PaintIcoBookO(ix, Y, IcoW, LineH, dc, cl, ct, cr, cb);
      else PaintIcoBookC(ix, Y, IcoW, LineH, dc, cl, ct, cr, cb);
    } else if (!Empty(name)) {
      PaintImg(Img, pc);
    } else if (own) {
      PaintImg(own, pc);
    } else if (Open) {
      PaintIcoFolderO(ix, Y, IcoW, LineH, dc, cl, ct, cr, cb);
    } else {
      PaintIcoFolderC(ix, Y, IcoW, LineH, dc, cl, ct, cr, cb);
    }
  }
  // Expander and icon cover only the first line, so the space below them is cleared for the
  // wrapped lines.
  if (MoreLines > 0) {
    dc->SelBrush(pc.bkBrush);
    Fill(pc, X, Y + LineH, Indent + IcoW, MoreLines * LineH);
  }
  PaintLabel(selected, pc);
}

void RefTre::PaintExpander(RefPaintCtx& pc) {
  DevCon* dc = pc.dc;
  dc->SelBrush(pc.bkBrush);
  Fill(pc, X, Y, Indent, LineH);
  if (!HasKids()) return;
  const int cl = pc.cl, ct = pc.ct, cr = pc.cr, cb = pc.cb;
  const int h = Y + LineH / 2;
  dc->SelPen(dc->GetPenRgb(1, 128, 128, 128));
  if (Open) {
    dc->DrawRect(X + 4, h - 4, 9, 9, cl, ct, cr, cb);
  } else {
    // A closed node gets three sides and two slanting strokes that meet in a point at X + 16.
    dc->DrawLineH(X + 4, h - 4, 8, cl, ct, cr, cb);
    dc->DrawLineH(X + 4, h + 4, 8, cl, ct, cr, cb);
    dc->DrawLineV(X + 4, h - 4, 8, cl, ct, cr, cb);
    dc->DrawLineClrStr(X + 12, h - 4, X + 16, h, u"128,128,128", cl, ct, cr, cb);
    dc->DrawLineClrStr(X + 12, h + 4, X + 16, h, u"128,128,128", cl, ct, cr, cb);
  }
  dc->SelPen(dc->GetPenRgb(1, 0, 0, 0));
  dc->DrawLineH(X + 6, h, 5, cl, ct, cr, cb);
  // The extra upright stroke turns the minus into a plus.
  if (!Open) dc->DrawLineV(X + 8, h - 2, 5, cl, ct, cr, cb);
}

void RefTre::PaintImg(HIMG img, RefPaintCtx& pc) {
  const int ix = X + Indent;
  pc.dc->SelBrush(pc.bkBrush);
  Fill(pc, ix, Y, IcoW, LineH);
  // A null image leaves just the cleared background.
  if (img) Stretch(img, ix, Y, IcoW, LineH, pc);
}

void RefTre::PaintLabel(int selected, RefPaintCtx& pc) {
  DevCon* dc = pc.dc;
  const bool top = Depth <= 1;
  HFONT plain = top ? pc.large : pc.small;
  HFONT under = top ? pc.largeU : pc.smallU;
  const zchar* bg = !selected ? pc.bk : pc.active ? u"255,255,111" : u"212,208,200";
  const std::u16string t = Label();
  const std::vector<RefLine> lines = Wrap(dc, pc.right);
  // Wrap leaves its own font selected, so the painting font is selected after it.
  dc->SelFnt(plain);
  const int tx = TextStart() + 2;
  const bool sel = selected && Edt && HasSel() && pc.active;
  for (size_t n = 0; n < lines.size(); ++n) {
    const RefLine& l = lines[n];
    const int y = Y + static_cast<int>(n) * LineH + 1;
    if (sel) {
      PaintSelLine(l, y, pc);
    } else {
      dc->SetTxtClrRgb(0, 0, 0);
      dc->SetBkClrStr(bg);
      if (l.end > l.start) dc->DrawTxt(t.c_str() + l.start, tx, y, pc.cl, pc.ct, pc.cr, pc.cb, l.end - l.start, 0);
      dc->SelBrush(selected ? pc.selBrush : pc.bkBrush);
      const int bottom = Y + (static_cast<int>(n) + 1) * LineH;
      // Fills the rest of the row under the text. With LineH 20 and TextH 15 the text starts one
      // pixel down and 4 rows remain.
      Fill(pc, tx, y + TextH, l.width, bottom - (y + TextH));
    }
    PaintRowFrame(l, Y + static_cast<int>(n) * LineH, selected, pc);
  }
  if (!HasKids() || Edt || lines.empty()) return;
  const zchar* hk = Str(u"hk");
  // The hotkey is the first character of hk, or of the label when hk is empty.
  const int hot = arbol2::FoldChar(*hk ? hk[0] : t.empty() ? 0 : t[0]);
  if (!hot) return;
  // Only the first match on the first line is drawn again in the underlined font, on top of the
  // text already there.
  for (int i = lines[0].start; i < lines[0].end; ++i) {
    if (arbol2::FoldChar(t[static_cast<size_t>(i)]) != hot) continue;
    dc->SelFnt(under);
    dc->SetTxtClrRgb(0, 0, 0);
    dc->DrawTxt(t.c_str() + i, tx + Width(dc, t, lines[0].start, i), Y + 1, pc.cl, pc.ct, pc.cr, pc.cb, 1, 1);
    dc->SelFnt(plain);
    break;
  }
}

void RefTre::PaintSelLine(const RefLine& l, int y, RefPaintCtx& pc) {
  DevCon* dc = pc.dc;
  const std::u16string t = Label();
  const int tx = TextStart() + 2;
  // Recovers the line number from y, which PaintLabel set one pixel below the row's top; max
  // avoids a division by zero.
  const int row = (y - 1 - Y) / std::max(LineH, 1);
  const int bottom = Y + (row + 1) * LineH;
  // Cuts the selection down to this line. For a line from 6 to 11 and a selection from 2 to 8 the
  // parts are 6 to 6, 6 to 8 and 8 to 11, and empty parts are skipped.
  const int b = std::clamp(SelBeg, l.start, l.end);
  const int e = std::clamp(SelEnd, l.start, l.end);
  struct Part {
    int from, to;
    bool marked;
  };
  const Part parts[] = {{l.start, b, false}, {b, e, true}, {e, l.end, false}};
  int x = tx;
  for (const Part& p : parts) {
    if (p.to <= p.from) continue;
    const int w = Width(dc, t, p.from, p.to);
    if (p.marked) {
      dc->SetTxtClrRgb(255, 255, 255);
      dc->SetBkClrRgb(10, 36, 106);
    } else {
      dc->SetTxtClrRgb(0, 0, 0);
      dc->SetBkClrRgb(255, 255, 111);
    }
    dc->DrawTxt(t.c_str() + p.from, x, y, pc.cl, pc.ct, pc.cr, pc.cb, p.to - p.from, 0);
    dc->SelBrush(pc.selBrush);
    Fill(pc, x, y + TextH, w, bottom - (y + TextH));
    x += w;
  }
}

void RefTre::PaintRowFrame(const RefLine& l, int y, int selected, RefPaintCtx& pc) {
  DevCon* dc = pc.dc;
  const int x0 = TextStart();
  const int w = l.width + 4;
  dc->SelBrush(pc.bkBrush);
  Fill(pc, x0 + w, y, pc.right - (x0 + w) + 1, LineH);
  // An unselected row is framed in the background pen, which wipes the frame of an earlier
  // selection.
  if (!selected) dc->SelPen(pc.bkPen);
  else if (!pc.active) dc->SelPen(dc->GetPenRgb(1, 212, 208, 200));
  else if (!Edt) dc->SelPen(dc->GetPenRgb(1, 255, 255, 111));
  else dc->SelPen(dc->GetPenRgb(1, 10, 36, 106));
  const int cl = pc.cl, ct = pc.ct, cr = pc.cr, cb = pc.cb;
  dc->DrawLineH(x0, y, w, cl, ct, cr, cb);
  dc->DrawLineH(x0, y + LineH - 1, w, cl, ct, cr, cb);
  // The sides are two pixels thick and fill the margins that the 4 extra pixels of width leave
  // around the text.
  for (int k = 0; k < 2; ++k) {
    dc->DrawLineV(x0 + k, y, LineH, cl, ct, cr, cb);
    dc->DrawLineV(x0 + w - 1 - k, y, LineH, cl, ct, cr, cb);
  }
}
