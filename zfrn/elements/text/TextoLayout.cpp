// Styled text layout and caret: line breaking into pieces of the parent's grid, row
// placement, the caret rectangle, the caret position codes and caret navigation.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

enum : int { kVkPgUp = 33, kVkPgDn = 34, kVkEnd = 35, kVkHome = 36, kVkLeft = 37, kVkUp = 38,
             kVkRight = 39, kVkDown = 40 };

// Column searches of a line: one column per pixel from 500 on, never beyond 2000.
constexpr int kPixelCols = 500;
constexpr int kMaxTxtCols = 2000;
// Starting distance of the nearest-piece searches; GetCaretDist also hands it out when no piece
// qualifies.
constexpr int kFar = 999999;

bool IsWordChr(zchar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Word characters go with any word character, every other character with itself.
bool SameClass(zchar c, zchar first) { return IsWordChr(first) ? IsWordChr(c) : c == first; }

// A missing parent measures as 0 and a negative width is raised to 0, so the sums built on this
// never shrink.
int ColRun(BaseP* p, int first, int count, int avail, int* before, int* after) {
  int b = 0, a = 0;
  const int m = p ? p->MeasureCols(first, count, &b, &a, avail) : 0;
  if (before) *before = b;
  if (after) *after = a;
  return std::max(m, 0);
}

}  // namespace

// ---- Placement --------------------------------------------------------------------------

void Texto::PlaceInFlow(int* col, int* row, int* right, int, int avail, int, int wrap,
                        DevCon* dc) {
  BaseP* p = ParentP();
  // The first run with a non-empty "dim" sets the least number of columns each line takes.
  int minCols = 0;
  for (int i = 0; i < RunCnt(); ++i) {
    const zchar* d = Run(i)->OwnAtt(u"dim");
    if (d && *d) {
      int a, b;
      ParseInt2(d, &a, &b);
      minCols = a;
      break;
    }
  }
  Cols = 0;
  W = 0;
  int depth = 0;
  for (int i = 0; i < RunCnt(); ++i) {
    Run(i)->Measure(dc);
    depth = std::max(depth, Run(i)->Depth);
  }
  const int L = GetLen();
  Pieces.Clear();
  // An empty text takes no columns and leaves col and row as they were; UpdateCaret then sizes the
  // caret from the font.
  if (L < 1) return;
  const std::u16string t = GetTxt();
  int c = col ? *col : 0;
  int r = row ? *row : 0;
  int s = 0;
  // Each pass places one line piece [s, e). It first tries all the remaining text and shortens it
  // until it fits.
  while (s < L) {
    int e = L;
    int n = 0, x = 0, boxW = 0, lineH = 0;
    // Each retry either shortens the piece or, at most once, moves it to a new row with its full
    // length back, so the bound covers both rounds.
    for (int guard = 0; guard <= 2 * L + 2; ++guard) {
      int count, w;
      MeasureRange(&count, &w, &lineH, dc, s, e);
      // Columns from the current one until they cover the width and the minimum count.
      n = 0;
      long long sum = 0;
      while (n < kMaxTxtCols) {
        sum += ColRun(p, c + n, 1, avail, nullptr, nullptr);
        ++n;
        // When 500 columns measure exactly 500 pixels, the columns are taken as one pixel each and
        // the count is the width itself: 730 pixels give 730 columns.
        if (n == kPixelCols && sum == kPixelCols) {
          n = std::clamp(w, 1, kMaxTxtCols);
          break;
        }
        // Both limits must be met. With columns of 100, a width of 250 needs 3 columns, but a
        // minimum of 5 makes it 5.
        if (sum >= w && n >= minCols) break;
      }
      x = ColRun(p, 0, c, avail, nullptr, nullptr);
      boxW = ColRun(p, c, n, avail, &CellL, &CellR);
      // A single character is accepted even if it is too wide; otherwise the line could never be
      // placed.
      if (!wrap || x + boxW <= avail || e - s == 1) break;
      int blank = -1;
      // The search starts at e - 2 to pass over the blank that already ends the piece. "ab cd ef"
      // is cut to "ab cd " and, if that is still too wide, to "ab ".
      for (int q = e - 2; q >= s; --q) {
        if (t[static_cast<size_t>(q)] == u' ') {
          blank = q;
          break;
        }
      }
      if (blank >= 0) {
        e = blank + 1;  // the blank stays at the end of this line
      } else if (c != 0) {
        ++r;  // the word moves whole to the next row
        c = 0;
        // The new row offers its whole width, so all the remaining text is tried again.
        e = L;
      } else {
        // In column 0 a word without blanks cannot move any further, so it is cut one character at
        // a time.
        --e;
      }
    }
    ElemTxtImp* piece = Pieces.Add();
    piece->Start = s;
    piece->End = e;
    piece->Col = c;
    piece->Row = r;
    piece->X = x;
    piece->W = boxW;
    // The element's own position keeps the values of the last piece placed, which UpdateCaret and
    // GetElmAt read later.
    Col = c;
    Row = r;
    X = x;
    W = boxW;
    Cell[0] = x;
    Cell[1] = boxW;
    if (p) p->AddCellExtent(r, lineH, 0, depth, 0, c + n);
    if (right) *right = std::max(*right, x + boxW);
    c += n;
    Cols = n;
    if (e >= L) break;
    ++r;
    c = 0;
    s = e;
  }
  // The caller gets the column just after the last piece, on that piece's row, so the next element
  // can continue the line.
  if (col) *col = c;
  if (row) *row = r;
}

// Gives the pieces their vertical place, so it must run after PlaceInFlow has filled them and
// reported their row extents.
void Texto::PlaceRow(int* bottom, int, int avail, int, DevCon*) {
  BaseP* p = ParentP();
  if (!p) return;
  for (int k = 0; k < Pieces.Count(); ++k) {
    ElemTxtImp* piece = Pieces.Get(k);
    int a, b, c, spacing = 0;
    // The rows above plus one spacing before each row up to this one: with 40 pixels above, row 2
    // and spacing 3, y is 49. The sum is made in 64 bits and clamped when stored.
    const long long y = static_cast<long long>(p->MeasureRows(0, piece->Row, &a, &b, &c, &spacing, avail)) +
                        static_cast<long long>(piece->Row + 1) * spacing;
    int s2 = 0;
    const int h = std::max(p->MeasureRows(piece->Row, 1, &CellT, &RowDepth, &CellB, &s2, avail), 0);
    piece->Y = static_cast<int>(std::clamp<long long>(y, INT_MIN, INT_MAX));
    piece->H = h;
    Y = piece->Y;
    H = h;
    Cell[2] = Y;
    Cell[3] = h;
    Cell[4] = spacing;
    if (bottom) *bottom = std::max(*bottom, Y + H);
  }
}

Base* Texto::GetElmAt(int x, int y) {
  int ox, oy;
  Origin(&ox, &oy);
  for (int k = 0; k < Pieces.Count(); ++k) {
    const ElemTxtImp* p = Pieces.Get(k);
    if (x >= p->X + ox && x < p->X + ox + p->W && y >= p->Y + oy && y < p->Y + oy + p->H) return this;
  }
  return x >= X + ox && x < X + ox + W && y >= Y + oy && y < Y + oy + H ? this : nullptr;
}

// ---- Caret ------------------------------------------------------------------------------

void Texto::UpdateCaret() {
  const int L = GetLen();
  // Negative indexes count back from the position after the last character: with 5 characters, -1
  // is 5 and -2 is 4.
  if (CaretIdx < 0) CaretIdx += L + 1;
  CaretIdx = std::clamp(CaretIdx, 0, L);
  int total = 0, tallest = 0;
  for (int i = 0; i < RunCnt(); ++i) {
    total += Run(i)->W;
    tallest = std::max(tallest, Run(i)->H);
  }
  const int freeW = std::max(W - total, 0);
  // Mode 1 shifts the caret by all the free width and mode 2 by half: a width of 200 with 150 of
  // text gives 50 or 25.
  const int align = AlignMode == 1 ? freeW : AlignMode == 2 ? freeW / 2 : 0;
  CaretH = tallest;
  int ox, oy;
  Origin(&ox, &oy);
  if (Pieces.Count() > 0) {
    // The last piece is the default because piece ends are exclusive, so a caret at the very end
    // lies in none. At a line break the caret belongs to the start of the next piece.
    const ElemTxtImp* p = Pieces.Get(Pieces.Count() - 1);
    for (int k = 0; k < Pieces.Count(); ++k) {
      const ElemTxtImp* q = Pieces.Get(k);
      if (CaretIdx >= q->Start && CaretIdx < q->End) {
        p = q;
        break;
      }
    }
    int count, w, h;
    MeasureRange(&count, &w, &h, nullptr, p->Start, CaretIdx);
    CaretX = w + align + p->X + ox;
    // The width of the character after the caret; at the end of the text the range is empty.
    MeasureRange(&count, &CaretW, &h, nullptr, CaretIdx, CaretIdx + 1);
    CaretH = p->H;
    CaretY = p->Y + oy;
  } else if (tallest == 0) {
    // An empty text shows a caret as tall as its font.
    if (Parent) H = Parent->H;
    CaretX = X + ox;
    CaretY = Y + oy;
    const zchar* face = nullptr;
    int gs = 16, gb, gi, gu;
    if (BaseP* g = ParentP()) g->GetDefFnt(&face, &gs, &gb, &gi, &gu);
    // A temporary run holding one blank finds the font size new text would get; sizes below 5 fall
    // back to the group's default size.
    ElemTxt probe(this);
    probe.SetTxt(u" ", -1);
    int rs, rb, ru, ri, rj;
    probe.GetFnt(&rs, &rb, &ru, &ri, &rj);
    CaretH = probe.Unfont() ? gs : (rs < 5 ? gs : rs);
    CaretW = 0;
  }
  // In insert mode the caret is a third of the character, and never under 3 pixels: 12 gives 4, 6
  // gives 3.
  if (!(Wnd && Wnd->IsOverwrite())) CaretW /= 3;
  if (CaretW < 3) CaretW = 3;
}

int Texto::SetCaretState(int code) {
  // A caret rectangle still at 0,0 is taken as not computed yet, so it is worked out before the
  // caret is shown.
  if ((code == 1 || (code == 3 && CaretState != 0)) && CaretX == 0 && CaretY == 0) UpdateCaret();
  return Base::SetCaretState(code);
}

void Texto::ShowCaret(int scroll) {
  if (!CaretState) return;
  UpdateCaret();
  if (scroll) {
    // Position is passed by address, so scrolling can correct it before the caret is shown.
    if (BaseP* p = ParentP()) p->ScrollIntoView(&CaretX, &CaretY, CaretW, CaretH);
  }
  SetCaretState(1);
}

void Texto::GetCaretRect(int* x, int* y, int* w, int* h) {
  if (x) *x = CaretX;
  if (y) *y = CaretY;
  if (w) *w = CaretW;
  if (h) *h = CaretH;
}

int Texto::GetCaretPos(int raw) {
  if (raw) return CaretIdx;
  const int L = GetLen();
  // The end and the place before the last character are given as -1 and -2, which SetCaretPos
  // resolves against the current length. In "abc" the indexes 3, 2 and 1 give -1, -2 and 1; an
  // empty text gives 0.
  if (CaretIdx >= L && L > 0) return -1;
  if (CaretIdx == L - 1 && L > 1) return -2;
  return CaretIdx;
}

Base* Texto::EdtRoot() {
  BaseP* p = ParentP();
  if (p && p->EdtRootFlag) return p;
  return Parent ? GetEdtRoot(Parent) : nullptr;
}

int Texto::SetCaretPos(int pos) {
  const std::u16string t = GetTxt();
  const int L = static_cast<int>(t.size());
  auto at = [&](int i) { return t[static_cast<size_t>(i)]; };
  // Passes one group of like characters: in "foo  bar" it goes from 0 to 3, then over both blanks
  // to 5.
  auto wordRight = [&](int i) {
    if (i >= L) return L;
    const zchar first = at(i++);
    while (i < L && SameClass(at(i), first)) ++i;
    return i;
  };
  auto wordLeft = [&](int i) {
    if (i <= 0) return 0;
    const zchar first = at(--i);
    while (i > 0 && SameClass(at(i - 1), first)) --i;
    return i;
  };
  const int cur = std::clamp(CaretIdx < 0 ? CaretIdx + L + 1 : CaretIdx, 0, L);
  // Codes from -3 down are commands: keep the place, word right or left, end of the first group,
  // start of the last group, return to the anchor, skip leading blanks. Both -8 and -9 also drop
  // the selection.
  switch (pos) {
    case -3: break;
    case -4: CaretIdx = wordRight(cur); break;
    case -5: CaretIdx = wordLeft(cur); break;
    case -6: CaretIdx = wordRight(0); break;
    case -7: CaretIdx = wordLeft(L); break;
    case -8:
      CaretIdx = std::max(Anchor, 0);
      Anchor = -1;
      KeySel = 0;
      break;
    case -9: {
      int i = 0;
      while (i < L && (at(i) == u' ' || at(i) == u'\t')) ++i;
      CaretIdx = i;
      Anchor = -1;
      KeySel = 0;
      break;
    }
    default:
      // -1 and -2 are stored as they are and resolved by UpdateCaret below; codes under -9 leave
      // the caret in place.
      if (pos >= -2) CaretIdx = pos;
      break;
  }
  UpdateCaret();
  // Clearing the caret across the edit root comes first, since it may also reach this text;
  // CaretState is set again afterwards because ShowCaret does nothing without it.
  if (Base* root = EdtRoot()) root->SetCaretState(0);
  CaretState = 1;
  int wx = 0, wy = 0;
  GetWndBox(this, &wx, &wy, nullptr, nullptr);
  // Code -3 never scrolls, nor does a text whose window position is still 0,0.
  ShowCaret(pos != -3 && (wx != 0 || wy != 0));
  return 1;
}

int Texto::MoveCaret(int key, int kind, int shift, int ctrl, int) {
  const int L = GetLen();
  if (!shift && !ctrl && Anchor >= 0) {
    const bool toStart = kind == kKeyDown && (key == kVkPgUp || key == kVkHome ||
                                              key == kVkLeft || key == kVkUp);
    const bool anchorFirst = Anchor <= CaretIdx;
    // Without Shift or Ctrl, a key collapses the selection to one side. With the anchor at 2 and
    // the caret at 6, Left goes to 2 by -8 and Right stays at 6 by -3.
    const int code = toStart ? (anchorFirst ? -8 : -3) : (anchorFirst ? -3 : -8);
    // For -8 the anchor must survive until SetCaretPos has read it.
    Anchor = code == -3 ? -1 : Anchor;
    Invalidate(this);
    return SetCaretPos(code);
  }
  const bool hadSel = Anchor >= 0 && Anchor != CaretIdx;
  if (shift && Anchor < 0) {
    Anchor = CaretIdx;
    Base* root = EdtRoot();
    KeySel = root && HasSel(root) ? 0 : 1;
  }
  if (kind != kKeyDown) return 0;
  if (key == kVkEnd || key == kVkHome) return 0;
  // -100 lies outside the SetCaretPos codes and means no move; the 0 returned then tells the
  // caller that the caret stayed.
  int target = -100;
  if (key == kVkLeft && CaretIdx > 0) target = ctrl ? -5 : CaretIdx - 1;
  if (key == kVkRight && CaretIdx < L) target = ctrl ? -4 : CaretIdx + 1;
  if (target == -100) return 0;
  SetCaretPos(target);
  if (hadSel || (Anchor >= 0 && Anchor != CaretIdx)) Invalidate(this);
  return 1;
}

int Texto::GetCaretExitPt(int key, int kind, int* x, int* y) {
  if (!x || !y) return 0;
  *x = CaretX;
  *y = CaretY;
  if (kind != kKeyDown) return 1;
  // The point lies just outside the caret on the side of the key; going down it also clears the
  // parent's spacing.
  switch (key) {
    case kVkLeft:
      *x = CaretX - 1;
      *y = CaretY + H / 2;
      break;
    case kVkRight:
      *x = CaretX + CaretW;
      *y = CaretY + H / 2;
      break;
    case kVkUp:
    case kVkPgUp:
      *y = CaretY - 1;
      break;
    case kVkDown:
    case kVkPgDn:
      *y = CaretY + CaretH + ParentSpacing();
      break;
    default:
      break;
  }
  return 1;
}

namespace {

// Pixels from v to the nearest one inside the span, 0 within it: for lo 10 and len 5, v 8 gives 2
// and v 17 gives 3.
int Dist(int v, int lo, int len) {
  if (v >= lo && v < lo + len) return 0;
  return v < lo ? lo - v : v - (lo + len - 1);
}

}  // namespace

int Texto::GetCaretDist(int key, int kind, int x, int y, int* dx, int* dy) {
  int bx = kFar, by = kFar, any = 0;
  int ox, oy;
  Origin(&ox, &oy);
  const bool up = kind == kKeyDown && (key == kVkUp || key == kVkPgUp);
  const bool down = kind == kKeyDown && key == kVkDown;
  for (int k = 0; k < Pieces.Count(); ++k) {
    const ElemTxtImp* p = Pieces.Get(k);
    const int top = p->Y + oy, bottom = p->Y + oy + p->H - 1;
    // Going up needs a piece whose top is not below y, going down one whose bottom lies under it.
    // Other keys match nothing and return 0.
    if (!((up && top <= y) || (down && bottom > y))) continue;
    const int hx = Dist(x, p->X + ox, p->W), vy = Dist(y, top, p->H);
    // Vertical distance decides first; horizontal distance only breaks ties.
    if (vy < by || (vy == by && hx < bx)) {
      bx = hx;
      by = vy;
    }
    any = 1;
  }
  if (dx) *dx = bx;
  if (dy) *dy = by;
  return any;
}

int Texto::IndexAt(const ElemTxtImp* p, int x, int last) {
  int ox, oy;
  Origin(&ox, &oy);
  // The end index of a piece is shown at the start of the next one, so only the last piece offers
  // it.
  const int end = last ? p->End : p->End - 1;
  int best = p->Start, bestD = INT_MAX;
  for (int i = p->Start; i <= std::max(end, p->Start); ++i) {
    int count, w, h;
    MeasureRange(&count, &w, &h, nullptr, p->Start, i);
    const int d = std::abs(p->X + ox + w - x);
    // On a tie the earlier index wins: with characters 10 wide, 14 and 15 pixels in both give the
    // first boundary, 16 the second.
    if (d < bestD) {
      bestD = d;
      best = i;
    }
    if (d == 0) break;
  }
  return best;
}

int Texto::SetCaretAt(int key, int kind, int x, int y) {
  CaretState = 1;
  if (Pieces.Count() == 0) return SetCaretPos(0);
  int ox, oy;
  Origin(&ox, &oy);
  const bool up = kind == kKeyDown && (key == kVkUp || key == kVkPgUp);
  int best = -1, bx = kFar, by = kFar;
  for (int k = 0; k < Pieces.Count(); ++k) {
    const ElemTxtImp* p = Pieces.Get(k);
    const int top = p->Y + oy, bottom = p->Y + oy + p->H - 1;
    // Unlike in GetCaretDist, every key but Up and Page Up, and any other kind of input, searches
    // for a piece reaching below y.
    if (up ? top > y : bottom <= y) continue;
    const int hx = Dist(x, p->X + ox, p->W), vy = Dist(y, top, p->H);
    if (vy < by || (vy == by && hx < bx)) {
      best = k;
      bx = hx;
      by = vy;
    }
  }
  // When no piece qualifies, the first one takes the caret.
  if (best < 0) best = 0;
  return SetCaretPos(IndexAt(Pieces.Get(best), x, best == Pieces.Count() - 1));
}
