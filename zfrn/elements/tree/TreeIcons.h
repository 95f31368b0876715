// The trees' built-in icons: open and closed folder, open and closed book, and page, drawn
// when no picture file stands in for them.
#pragma once

class DevCon;

// ORDER TreeIcon: the pictures of TreeIcons.cpp.
enum class TreeIcon : int { kFolderO = 0, kFolderC, kBookO, kBookC, kLeaf, kCount };

// Fills the cell (x, y, w, h) white, then draws the 16 x 16 picture with its top-left corner
// at (x, y), each run of equal pixels of a row as one line; the clip is inclusive.
void PaintTreeIcon(TreeIcon icon, int x, int y, int w, int h, DevCon* dc, int clipLeft,
                   int clipTop, int clipRight, int clipBottom);

inline void PaintIcoFolderO(int x, int y, int w, int h, DevCon* dc, int cl, int ct, int cr, int cb) {
  PaintTreeIcon(TreeIcon::kFolderO, x, y, w, h, dc, cl, ct, cr, cb);
}
inline void PaintIcoFolderC(int x, int y, int w, int h, DevCon* dc, int cl, int ct, int cr, int cb) {
  PaintTreeIcon(TreeIcon::kFolderC, x, y, w, h, dc, cl, ct, cr, cb);
}
inline void PaintIcoBookO(int x, int y, int w, int h, DevCon* dc, int cl, int ct, int cr, int cb) {
  PaintTreeIcon(TreeIcon::kBookO, x, y, w, h, dc, cl, ct, cr, cb);
}
inline void PaintIcoBookC(int x, int y, int w, int h, DevCon* dc, int cl, int ct, int cr, int cb) {
  PaintTreeIcon(TreeIcon::kBookC, x, y, w, h, dc, cl, ct, cr, cb);
}
inline void PaintIcoLeaf(int x, int y, int w, int h, DevCon* dc, int cl, int ct, int cr, int cb) {
  PaintTreeIcon(TreeIcon::kLeaf, x, y, w, h, dc, cl, ct, cr, cb);
}

// The picture as 16 rows of 16 characters ('.' white) and the colour of a character as
// 0xRRGGBB (-1 for one the picture does not use); for tests and snapshots.
const char* const* TreeIconRows(TreeIcon icon);
int TreeIconColour(TreeIcon icon, char c);
