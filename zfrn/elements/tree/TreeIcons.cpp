// The built-in icons of the trees as pixel pictures, and their painter.
#include "zfrn/elements/tree/TreeIcons.h"

#include "draw/DevCon.h"

namespace {

// Draws small fixed icons from pictures written as text, one character per pixel. PaintTreeIcon
// finds the picture by its TreeIcon value, paints the cell white and draws every run of equal
// characters as one horizontal line in its legend colour. TreeIconRows and TreeIconColour give
// read access to the same tables. The tables are constant, so the calls share no changing state
// and may come in any order.
constexpr int kSide = 16;

// Each picture is 16 rows of 16 characters; '.' is white, every other character names a
// colour of the picture's legend.
const char* const kFolderORows[kSide] = {
    "................",
    "...bbbbb........",
    "..b.....b.......",
    ".b.Y.Y.Y.bbbbbb.",
    ".bY.Y.Y.Y.Y.Y.Y*",
    ".b.Y.Y.Y.Y.Y.Yl*",
    "bbbbbbbbbbbbb.l*",
    "bY.Y.Y.Yo.o.*ll*",
    "b.Y.Y.YoYo.o*ll*",
    ".b.Y.YoYo.o.b*b*",
    ".bY.YoYo.o.ol*b*",
    "..bYoYo.o.o.lb**",
    "..bbbbbbbbbbbb**",
    "...*************",
    "................",
    "................",
};

const char* const kFolderCRows[kSide] = {
    "................",
    "..bbbbb*........",
    ".bYYYYYb*.......",
    "blllllllbbbbbb..",
    "b.Y.Y.Y.Y....l*.",
    "bY.Y.Y.Y.Y.o.l*.",
    "b.Y.Y.Y.Y.o.ol*.",
    "bY.Y.Y.Y.o.o.l*.",
    "b.Y.Y.Y.o.o.ol*.",
    "bY.Y.Y.o.o.o.l*.",
    "b.Y.Y.o.o.o.ol*.",
    "bY.Y.o.o.o.o.l*.",
    "b.o.o.o.o.o.ol*.",
    ".lllllllllllll*.",
    ".*************..",
    "................",
};

const char* const kBookORows[kSide] = {
    "..g.............",
    ".gsg............",
    "*p.sg....ggg....",
    "*p..g..gg.Yg....",
    "*p..sgg..Y.g**..",
    "*p...*s.Y.Yg.p*.",
    "*p...*s..Y.g.p*.",
    "*p...*s.Y.Yg.p*.",
    "*p...*s..Y.g.p*.",
    "*p...*s.Y.Yg.p*.",
    "*pp..*s....g.p*.",
    ".*pp.*s.g***.p*.",
    "..*p.***gss..p*.",
    "..*p**pppppppp*.",
    "..*ppp*********.",
    "...***..........",
};

const char* const kBookCRows[kSide] = {
    ".......dd.......",
    ".....ddppd......",
    "...ddpppppd.....",
    ".ddppppppppd....",
    "*gppppppppppd...",
    "*pgppppppppppd..",
    "*ppgppppppppppd.",
    "*pppgpppppppppd.",
    "dppppgppppppddg.",
    ".dppppgpppddg.g.",
    "..dpppppddgs.sdd",
    "...dppp*g.s.sdd.",
    "....dpp*.s.dd...",
    ".....dp*gdd.....",
    ".......*d.......",
    "................",
};

const char* const kLeafRows[kSide] = {
    "................",
    "..ggggggggg.....",
    "..g.......gg....",
    "..g.Y.Y.Y.gsg...",
    "..gY.Y.Y.Y****..",
    "..g..uuuu...s*..",
    "..gY.Y.Y.Y.Ys*..",
    "..g..uuuuuu.s*..",
    "..gY.Y.Y.Y.Ys*..",
    "..g..uuuuuu.s*..",
    "..gY.Y.Y.Y.Ys*..",
    "..g..uuuuuu.s*..",
    "..gY.Y.Y.Y.Ys*..",
    "..gssssssssss*..",
    "..************..",
    "................",
};

// A legend is a list closed by an entry whose c is zero. ColourOf stops only there or at a match,
// so a legend without that entry would be read past its end.
struct Legend {
  char c;
  int rgb;  // 0xRRGGBB
};

// Folders: * black, b olive, l light olive, Y yellow, o orange.
constexpr Legend kFolderLegend[] = {
    {'*', 0x000000}, {'b', 0x8C8C00}, {'l', 0xC8C864}, {'Y', 0xFFFF00}, {'o', 0xFFB978}, {0, 0}};
// Open book: * black, p purple, g grey, s silver, Y yellow.
constexpr Legend kBookOLegend[] = {
    {'*', 0x000000}, {'p', 0x800080}, {'g', 0x808080}, {'s', 0xC0C0C0}, {'Y', 0xFFFF00}, {0, 0}};
// Closed book: p purple, d dark grey, g grey, s silver, * black.
constexpr Legend kBookCLegend[] = {
    {'p', 0x800080}, {'d', 0x323232}, {'g', 0x808080}, {'s', 0xC0C0C0}, {'*', 0x000000}, {0, 0}};
// Page: * black, g grey, s silver, u blue, Y yellow.
constexpr Legend kLeafLegend[] = {
    {'*', 0x000000}, {'g', 0x808080}, {'s', 0xC0C0C0}, {'u', 0x0000FF}, {'Y', 0xFFFF00}, {0, 0}};

// Points into the static tables above and owns nothing, which lets both folder pictures share one
// legend.
struct Picture {
  const char* const* rows;
  const Legend* legend;
};

// ORDER TreeIcon
constexpr Picture kPictures[] = {
    {kFolderORows, kFolderLegend}, {kFolderCRows, kFolderLegend}, {kBookORows, kBookOLegend},
    {kBookCRows, kBookCLegend},    {kLeafRows, kLeafLegend},
};
// Catches a missing or surplus picture at compile time, but not two pictures in the wrong order.
static_assert(sizeof(kPictures) / sizeof(kPictures[0]) == static_cast<int>(TreeIcon::kCount),
              "one picture per icon");

// A value outside the enumeration, kCount included, gives null, which the three public functions
// test for.
const Picture* PictureOf(TreeIcon icon) {
  const int i = static_cast<int>(icon);
  return i >= 0 && i < static_cast<int>(TreeIcon::kCount) ? &kPictures[i] : nullptr;
}

// A character missing from the legend gives -1, because 0 is a real colour, black.
int ColourOf(const Legend* legend, char c) {
  for (const Legend* l = legend; l->c; ++l) {
    if (l->c == c) return l->rgb;
  }
  return -1;
}

}  // namespace

// The rows are static, 16 strings of 16 characters, so the caller must not free them. An unknown
// icon gives null.
const char* const* TreeIconRows(TreeIcon icon) {
  const Picture* p = PictureOf(icon);
  return p ? p->rows : nullptr;
}

int TreeIconColour(TreeIcon icon, char c) {
  const Picture* p = PictureOf(icon);
  if (!p) return -1;
  // The dot stands in no legend, so white is answered here; ColourOf alone would return -1 for it.
  return c == '.' ? 0xFFFFFF : ColourOf(p->legend, c);
}

void PaintTreeIcon(TreeIcon icon, int x, int y, int w, int h, DevCon* dc, int cl, int ct, int cr,
                   int cb) {
  const Picture* p = PictureOf(icon);
  if (!p || !dc) return;
  // The white fill covers the whole w by h cell, but the lines below are not scaled: the picture
  // stays 16 by 16 from the top left corner, and a larger cell stays white to the right and below.
  dc->SelBrush(dc->GetBrushStr(u"255,255,255"));
  dc->FillRect(x, y, w, h, cl, ct, cr, cb);
  for (int r = 0; r < kSide; ++r) {
    const char* row = p->rows[r];
    // The loop has no step of its own, since c jumps to the end of each run. The row
    // bbbbbbbbbbbbb.l* draws its 13 leading pixels with one call.
    for (int c = 0; c < kSide;) {
      const char ch = row[c];
      int end = c + 1;
      while (end < kSide && row[end] == ch) ++end;
      // Dots, and characters the legend lacks, draw nothing and leave the white fill showing.
      const int rgb = ch == '.' ? -1 : ColourOf(p->legend, ch);
      if (rgb >= 0) {
        // Splits 0xRRGGBB into its three bytes: 0xC8C864 becomes 200, 200, 100.
        dc->SelPen(dc->GetPenRgb(1, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        dc->DrawLineH(x + c, y + r, end - c, cl, ct, cr, cb);
      }
      c = end;
    }
  }
}
