// Painting the menu tree's rows: indent cells, expanders, icons, labels with their hot-key
// letter, the editing search box, the branch separators and the logo.
#include <algorithm>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/elements/tree/TreeIcons.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Draws the rows of a tree from the geometry that layout has already stored in the nodes, so
// layout must run first. PaintList walks the open nodes with a stack and hands the rows that touch
// the clip to PaintNode, which covers a row from left to right: gap, expander, icon, label. A
// search box being edited leaves PaintLabel for PaintSearch. The steps share the brush, pen and
// font selected in the device context, so their order of selecting and drawing matters.
bool Empty(const zchar* s) { return !s || !*s; }

// Fills with whatever brush is selected at the time. Empty or negative sizes are dropped here, so
// callers may pass strips that have shrunk to nothing.
void Fill(TreePaintCtx& pc, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  pc.dc->FillRect(x, y, w, h, pc.cl, pc.ct, pc.cr, pc.cb);
}

// The picture stretched whole into the box.
void DrawStretched(HIMG img, int x, int y, int w, int h, TreePaintCtx& pc) {
  int iw = 0, ih = 0;
  if (MnjWin* win = Frn().win) win->GetImgDim(img, &iw, &ih);
  pc.dc->DrawImg(img, x, y, w, h, 0, 0, iw, ih, pc.cl, pc.ct, pc.cr, pc.cb, nullptr);
}

// A row lies in the clip when its band, or the separator under a top-level branch, does.
bool RowInClip(arbol2* n, const TreePaintCtx& pc) {
  const int sep = n->Depth == 1 ? n->Y + n->H + 12 : n->Y + n->LineH - 1;
  const int bottom = std::max(n->Y + n->LineH - 1, sep);
  return bottom >= pc.ct && n->Y <= pc.cb;
}

}  // namespace

void arbol2::PaintList(arbol2* list, TreePaintCtx& pc) {
  if (!list || list->Hidden || !pc.dc) return;
  std::vector<arbol2*> todo;
  // Pushed last to first, so that the first child is popped first.
  for (size_t i = list->KidCnt(); i-- > 0;) todo.push_back(list->Kid(i));
  // Display order with an explicit stack: a node, then its open children.
  while (!todo.empty()) {
    arbol2* n = todo.back();
    todo.pop_back();
    if (n->Hidden) continue;
    // A row outside the clip still has its open children pushed, since they may lie inside it.
    if (RowInClip(n, pc)) PaintNode(n, n == pc.cur, pc);
    if (n->Open && n->Depth < kMaxXmlDepth) {
      for (size_t i = n->KidCnt(); i-- > 0;) todo.push_back(n->Kid(i));
    }
  }
}

void arbol2::PaintNode(arbol2* n, int current, TreePaintCtx& pc) {
  DevCon* dc = pc.dc;
  dc->SelBrush(pc.bkBrush);
  if (n->Logo) {
    const int width = pc.right - n->X;
    Fill(pc, n->X, n->Y, width, n->LineH);
    if (n->Img) {
      // Centres a 100 by 65 picture, at least 10 px below the row's top: a width of 240 gives an
      // offset of 70, a LineH of 120 one of 27.
      const int x = n->X + std::max((width - 100) / 2, 0);
      const int y = n->Y + std::max((n->LineH - 65) / 2, 10);
      DrawStretched(n->Img, x, y, 100, 65, pc);
    }
    return;
  }
  if (n->OrgX < n->X) Fill(pc, n->OrgX, n->Y, n->X - n->OrgX, n->LineH);
  PaintExpander(n, pc);

  // The icon: "image" is preferred for choosing it, only "img" is ever loaded.
  const int ix = n->X + n->Indent;
  const zchar* name = n->Att(u"image");
  if (Empty(name)) name = n->Att(u"img");
  const bool book = name && TxtCmp(name, u"book") == 0;
  const int cl = pc.cl, ct = pc.ct, cr = pc.cr, cb = pc.cb;
  TreeV2* t = n->Owner;
  if (!n->HasKids()) {
    if (!Empty(name)) PaintImg(n, n->Img, pc);
    else if (t && t->IcoBranch) PaintImg(n, t->IcoBranch, pc);
    else PaintIcoLeaf(ix, n->Y, n->IcoW, n->LineH, dc, cl, ct, cr, cb);
  } else if (n->Open) {
    // Tested before the general name case, because "book" is itself a non-empty name and would
    // otherwise be drawn from Img.
    if (book) PaintIcoBookO(ix, n->Y, n->IcoW, n->LineH, dc, cl, ct, cr, cb);
    else if (!Empty(name)) PaintImg(n, n->Img, pc);
    else if (t && t->IcoFolderO) PaintImg(n, t->IcoFolderO, pc);
    else PaintIcoFolderO(ix, n->Y, n->IcoW, n->LineH, dc, cl, ct, cr, cb);
  } else {
    if (book) PaintIcoBookC(ix, n->Y, n->IcoW, n->LineH, dc, cl, ct, cr, cb);
    else if (!Empty(name)) PaintImg(n, n->Img, pc);
    else if (t && t->IcoFolderC) PaintImg(n, t->IcoFolderC, pc);
    else PaintIcoFolderC(ix, n->Y, n->IcoW, n->LineH, dc, cl, ct, cr, cb);
  }
  PaintLabel(n, current, pc);
  // H covers the open subtree, so the line falls below the last shown descendant. The offset of 12
  // must stay equal to the one in RowInClip.
  if (n->Depth == 1) {
    const int len = pc.right - 25 - pc.sepX;
    if (len > 0) dc->DrawDotsH(pc.sepX, n->Y + n->H + 12, len, pc.fntClr, cl, ct, cr, cb);
  }
}

void arbol2::PaintExpander(arbol2* n, TreePaintCtx& pc) {
  DevCon* dc = pc.dc;
  const int x = n->X, y = n->Y;
  dc->SelBrush(pc.bkBrush);
  Fill(pc, x, y, n->Indent, n->LineH);
  if (!n->HasKids() || n->Depth < 2) return;
  const int cl = pc.cl, ct = pc.ct, cr = pc.cr, cb = pc.cb;
  const int m = n->LineH / 2;
  dc->SelPen(dc->GetPenStr(1, pc.fntClr));
  if (n->Open) {
    dc->DrawRect(x + 4, y + m - 4, 9, 9, cl, ct, cr, cb);
    dc->DrawLineH(x + 6, y + m, 5, cl, ct, cr, cb);
    return;
  }
  // A closed branch is a box whose right side runs to a point at x + 16, with a plus centred on x
  // + 8.
  dc->DrawLineH(x + 4, y + m - 4, 8, cl, ct, cr, cb);
  dc->DrawLineH(x + 4, y + m + 4, 8, cl, ct, cr, cb);
  dc->DrawLineV(x + 4, y + m - 4, 8, cl, ct, cr, cb);
  dc->DrawLine(x + 12, y + m - 4, x + 16, y + m, cl, ct, cr, cb);
  dc->DrawLine(x + 12, y + m + 4, x + 16, y + m, cl, ct, cr, cb);
  dc->DrawLineH(x + 6, y + m, 5, cl, ct, cr, cb);
  dc->DrawLineV(x + 8, y + m - 2, 5, cl, ct, cr, cb);
}

void arbol2::PaintImg(arbol2* n, HIMG img, TreePaintCtx& pc) {
  if (!img) return;
  const int x = n->X + n->Indent;
  pc.dc->SelBrush(pc.bkBrush);
  Fill(pc, x, n->Y, n->IcoW, n->LineH);
  DrawStretched(img, x, n->Y, n->IcoW, n->LineH, pc);
}

void arbol2::PaintLabel(arbol2* n, int current, TreePaintCtx& pc) {
  DevCon* dc = pc.dc;
  const bool top = n->Depth <= 1;
  HFONT plain = top ? pc.top : pc.nested;
  HFONT under = top ? pc.topU : pc.nestedU;
  dc->SelFnt(plain);
  const int hot = HotChar(n);
  if (n->IsSearch() && n->IsEditing()) {
    PaintSearch(n, pc);
    return;
  }
  const zchar* curAct = Empty(pc.curAct) ? u"10,36,106" : pc.curAct;
  const zchar* curIna = Empty(pc.curIna) ? u"220,226,231" : pc.curIna;
  const zchar* fntClr = Empty(pc.fntClr) ? u"0,0,0" : pc.fntClr;
  const zchar* fg = fntClr;
  const zchar* bg = pc.bk;
  if (current) {
    fg = pc.active ? pc.fntClrCurAct : pc.fntClrCurIna;
    bg = pc.active ? curAct : curIna;
  }
  HBRUSH brush = current ? dc->GetBrushStr(bg) : pc.bkBrush;
  dc->SelBrush(brush);
  dc->SetTxtClrStr(fg);
  dc->SetBkClrStr(bg);

  const int x0 = n->X + n->IcoW + n->Indent;
  // The spare height is split around the label, an odd pixel going below: LineH 21 and TextH 16
  // give t 2 and bottom 3. A label taller than its row gives 0 for both.
  const int d = n->LineH - n->TextH;
  const int t = d / 2 < 1 ? 0 : d / 2;
  const int bottom = std::max(d - t, 0);
  const zchar* label = n->Str(u"txt");
  int lw = 0, lh = 0;
  dc->GetTxtDim(&lw, &lh, label, -1);
  const int cl = pc.cl, ct = pc.ct, cr = pc.cr, cb = pc.cb;
  Fill(pc, x0 + 5, n->Y + t, lw + 2, lh);

  // The first letter that matches without case is marked: 's' in "Users" gives 1. A hot key that
  // the label lacks leaves -1, and the label is drawn in one piece.
  int j = -1;
  if (hot) {
    for (int i = 0; label[i]; ++i) {
      if (FoldChar(label[i]) == FoldChar(hot)) {
        j = i;
        break;
      }
    }
  }
  const int ty = n->Y + t;
  if (j >= 0) {
    int w1 = 0, w2 = 0, h = 0;
    if (j > 0) {
      dc->DrawTxt(label, x0 + 5, ty, cl, ct, cr, cb, j, 0);
      dc->GetTxtDim(&w1, &h, label, j);
    }
    // One extra pixel separates the letter from the text before it, and another follows it. With
    // x0 40, w1 30 and w2 8 the letter starts at 76 and the rest at 85.
    const int hx = x0 + 5 + w1 + (w1 > 0 ? 1 : 0);
    dc->SelFnt(under);
    dc->DrawTxt(label + j, hx, ty, cl, ct, cr, cb, 1, 1);
    // Measured while the underlined font is still selected; the plain font must be back before the
    // rest is drawn.
    dc->GetTxtDim(&w2, &h, label + j, 1);
    dc->SelFnt(plain);
    dc->DrawTxt(label + j, hx, ty, cl, ct, cr, cb, 1, 1);
    if (label[j + 1]) dc->DrawTxt(label + j + 1, x0 + 6 + w1 + (w1 > 0 ? 1 : 0) + w2, ty, cl, ct, cr, cb, -1, 1);
  } else if (*label) {
    dc->DrawTxt(label, x0 + 5, ty, cl, ct, cr, cb, -1, 0);
  }

  dc->SelBrush(brush);
  // These four strips surround the text box, so a current row is coloured from x0 to the right
  // limit.
  Fill(pc, x0, n->Y, n->TextW + 5, t);
  Fill(pc, x0, n->Y + t + n->TextH, n->TextW + 5, bottom);
  Fill(pc, x0, n->Y, 5, n->LineH);
  Fill(pc, x0 + n->TextW + 5, n->Y, pc.right - (x0 + n->TextW + 5), n->LineH);
}

void arbol2::PaintSearch(arbol2* n, TreePaintCtx& pc) {
  DevCon* dc = pc.dc;
  const int x0 = n->X + n->IcoW + n->Indent;
  // The 6 px leave room for the frames above and below the text: LineH 28 and TextH 16 give t 3, b
  // 3 and a box height of 22.
  const int d = n->LineH - n->TextH - 6;
  const int t = std::max(d / 2, 0);
  const int b = std::max(d - t, 0);
  const int w = pc.right - x0 - 4;
  const int h = n->LineH - b - t;
  const zchar* frames[] = {u"50,50,50", u"141,138,133", u"255,255,255"};
  for (int k = 0; k < 3; ++k) {
    dc->Draw3dFrameStr(x0, n->Y + t, w, h, k, frames[k], frames[k], pc.cl, pc.ct, pc.cr, pc.cb);
  }
  const zchar* modify = n->Att(u"modify");
  // The colour must be set before the editor paints. The qualified call runs Elm's own SetAtt, not
  // an override.
  if (n->Edt && modify && modify[0] == u'N') n->Edt->Elm::SetAtt(u"bclr", u"230,230,230");
  if (n->Edt) n->Edt->Paint(0, 0, dc, pc.cl, pc.ct, pc.cr, pc.cb);
}
