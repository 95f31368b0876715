// Grid layout of groups: the column and row measures the children call, the group's place
// in its parent's flow, the two-pass layout and the Page Up / Page Down rows.
#include <algorithm>
#include <climits>
#include <string>
#include <typeinfo>
#include <vector>

#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Computes sizes and positions for a group whose children sit in a grid of columns and rows.
// Layout first decides whether the last result still holds, then finds the frame's insets and
// hands over to FlowPasses, which places the children in columns, then in rows, then lays each one
// out. Sizes come from the tables Cols and Rows, where some entries depend on the space left over.
// Row extents gather during a pass and are reset before the next.
constexpr int kRulerSize = 22;
// Cell searches of the Page Up and Page Down walk stop here.
constexpr int kMaxRowWalk = 1000000;

void Put(int* p, int v) {
  if (p) *p = v;
}

}  // namespace

// ---- Measures ---------------------------------------------------------------------------

// A group always has its tables, so columns beyond them (all of them while the table is
// empty) are one cell wide. used: the sum of the positive widths of the table, -1 until
// the first column of the rest needs it.
int Grupo::ColWidth(int col, int avail, int cellW, long long* used) {
  const ColTbl::Entry* e = Cols.Get(col);
  if (!e || e->width <= kSizeDefault) return cellW;
  if (e->width != -1) return e->width;
  if (*used < 0) {
    *used = 0;
    for (int i = 0; i < Cols.Count(); ++i) {
      const int w = Cols.Get(i)->width;
      if (w > 0) *used += w;
    }
  }
  // Takes what the positive widths leave, never below 0: with avail 300 and widths of 80 and 120,
  // a column of width -1 gets 100.
  return static_cast<int>(std::clamp<long long>(avail - *used, 0, INT_MAX));
}

// Splits the range into parts before, inside and beyond the table. With 3 table columns, first -2
// and count 7 give two cells, columns 0 to 2, then two more cells. The sum is 64 bits wide so that
// a large count does not overflow an int before the clamp.
int Grupo::MeasureCols(int first, int count, int* before, int* after, int avail) {
  const int cellW = GetCellW();
  long long used = -1;
  long long sum = 0;
  if (count > 0) {
    // Only the columns inside the table are visited; every other one is one cell wide.
    const long long last = static_cast<long long>(first) + count;
    long long i = first;
    if (i < 0) {
      const long long below = std::min<long long>(last, 0) - i;
      sum += below * cellW;
      i += below;
    }
    const long long tableEnd = std::min<long long>(last, Cols.Count());
    for (; i < tableEnd; ++i) sum += ColWidth(static_cast<int>(i), avail, cellW, &used);
    if (last > i) sum += (last - i) * cellW;
  }
  const ColTbl::Entry* a = Cols.Get(first);
  const ColTbl::Entry* b = Cols.Get(first + count - 1);
  Put(before, a && a->before >= -1 ? a->before : Margin[0]);
  Put(after, b && b->after >= -1 ? b->after : Margin[1]);
  return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

int Grupo::MeasureRows(int first, int count, int* above, int* baseline, int* below,
                       int* spacing, int avail) {
  const int sum = Rows.Measure(first, count, above, baseline, below, avail, GetCellH());
  if (spacing) {
    if (measuring_) *spacing = mSpacing_;
    else *spacing = PlainEdt ? 0 : TxtToInt(GetAtt(u"hSpace"));
  }
  return sum;
}

// Scopes nest through the counter: only the outermost one reads the attributes, and mDim_ and
// mSpacing_ serve until it closes. The group must outlive the scope, whose destructor writes to
// it.
GrpMeasureScope::GrpMeasureScope(Grupo* g) : g_(g) {
  if (g_->measuring_++) return;
  // Read before the mark is set, so that these reads parse the attributes.
  const int saved = g_->measuring_;
  g_->measuring_ = 0;
  ParseDim(g_->OwnAtt(u"dim"), &g_->mDim_[0], &g_->mDim_[1], &g_->mDim_[2], &g_->mDim_[3]);
  g_->mSpacing_ = g_->PlainEdt ? 0 : TxtToInt(g_->GetAtt(u"hSpace"));
  g_->measuring_ = saved;
}

GrpMeasureScope::~GrpMeasureScope() { --g_->measuring_; }

void Grupo::AddCellExtent(int row, int height, int above, int ascent, int below, int extra) {
  Rows.AddExtent(row, height, above, ascent, below, extra);
}

int Grupo::GetColsWidth(int first, int count) {
  int b, a;
  return MeasureCols(first, count, &b, &a, W);
}

int Grupo::GetRowsHeight(int first, int count, int*) {
  int a, b, c, s;
  return MeasureRows(first, count, &a, &b, &c, &s, H);
}

// ---- Placement in the parent ------------------------------------------------------------

void PlaceByDim(BaseE* e, int* col, int* row, int* right, int avail, int scroll, int wrap) {
  int d[4];
  ParseDim(e->OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
  const long long h = static_cast<long long>(d[1]) * d[3];
  const int height = d[1] == -1 ? -99 : static_cast<int>(std::clamp<long long>(h, INT_MIN, INT_MAX));
  e->PlaceCell(col, row, right, avail, scroll, wrap, d[0], height, -99, d[0] == -1);
}

void Grupo::PlaceInFlow(int* col, int* row, int* right, int, int avail, int scroll, int wrap,
                        DevCon*) {
  PlaceByDim(this, col, row, right, avail, scroll, wrap);
}

// ---- Layout -----------------------------------------------------------------------------

int Grupo::RulerSize() {
  const zchar* scale = Parent ? Parent->OwnAtt(u"scale") : nullptr;
  return scale && TxtToInt(scale) != 0 ? kRulerSize : 0;
}

// Climbs to the outermost group below the edit root and reads the attribute there, so one setting
// governs the groups nested in it.
int Grupo::NoScrHrz() {
  Base* at = this;
  for (int i = 0; i < kMaxElmDepth && at->Parent; ++i) {
    BaseP* p = at->ParentP();
    if (!p || p->GetElmType() != kKindGroup || p->EdtRootFlag) break;
    at = p;
  }
  return TxtToInt(at->OwnAtt(u"NoScrHrz")) != 0;
}

void Grupo::FrameFnt(std::u16string* face, int* size) {
  const zchar* f = nullptr;
  int sz = 16, bold, italic, underline;
  GetDefFnt(&f, &sz, &bold, &italic, &underline);
  *face = f && *f ? f : u"Arial";
  const zchar* fb = GetAtt(u"fntBrdr");
  if (fb && *fb) {
    std::u16string bf;
    int s, b, u, it, j;
    ParseFntText(fb, &bf, &s, &b, &u, &it, &j);
    if (!bf.empty()) *face = bf;
    if (s > 0) sz = s;
  }
  *size = sz;
}

// The last layout is kept only if it belongs to the generation just before this one and the box,
// view and scroll position are the same. In generation 7 a stored 6 may be kept, but a stored 7 is
// laid out again, as the second pass of FlowPasses needs. The record is updated on each call, so
// call this once per layout.
bool Grupo::KeepsLayout(int wx, int wy) {
  int box[8] = {wx, wy, W, H, 0, 0, ScrollX, ScrollY};
  int ox, oy;
  BaseScr::GetViewRect(this, &ox, &oy, &box[4], &box[5], nullptr, nullptr);
  const unsigned gen = Wnd ? Wnd->RootLayoutGen() : 0;
  // Only a plain group: what the others lay out may read more than their box.
  const bool keep = gen && laidGen_ && laidGen_ + 1 == gen && Wnd->KeepsLaidOut() &&
                    typeid(*this) == typeid(Grupo) && std::equal(box, box + 8, laidBox_);
  laidGen_ = gen;
  std::copy(box, box + 8, laidBox_);
  return keep;
}

void Grupo::Layout(DevCon* dc) {
  int wx, wy;
  GetWndBox(this, &wx, &wy, nullptr, nullptr);
  if (KeepsLayout(wx, wy)) return;
  GrpMeasureScope scope(this);
  MnjWin* win = Frn().win;
  DevCon* borrowed = nullptr;
  // With no device context given and no window to borrow one from, the insets stay 0 and the
  // children are still placed.
  if (!dc && win) dc = borrowed = win->NvoDevCon(nullptr);

  Frame = RulerSize();

  // The frame's insets, measured as the painter will draw it.
  MarginL = MarginT = MarginR = MarginB = 0;
  if (dc) {
    int bw, kind;
    ParseInt2(GetAtt(u"brdr"), &bw, &kind);
    int d[4];
    ParseDim(OwnAtt(u"dim"), &d[0], &d[1], &d[2], &d[3]);
    std::u16string face;
    int size;
    FrameFnt(&face, &size);
    dc->DrawCtl(kind, wx, wy, W, H, bw, u"", u"", u"", u"", std::max(d[2], d[3]),
                OwnAtt(u"tit"), face.c_str(), size, 1, &MarginL, &MarginT, &MarginR,
                &MarginB, 0, wx, wy, wx + W - 1, wy + H - 1);
  }

  FlowPasses(dc, wx, wy, true);
  if (borrowed) win->DelDevCon(borrowed);
}

// A scroll bar that appears or goes changes the space available, so a change reported by
// UpdScrollBars leads to a second pass. There is no third, so bars that toggle each other cannot
// loop.
void Grupo::FlowPasses(DevCon* dc, int wx, int wy, bool fixedSize) {
  BaseP* parent = ParentP();
  const bool centre = parent && parent->GetElmType() == kKindGroup && parent->EdtRootFlag &&
                      parent->GetCaretState() == 0;
  for (int pass = 0; pass < 2; ++pass) {
    CenterX = CenterY = CenterX2 = CenterY2 = 0;
    ContentW = ContentH = 0;
    Rows.ResetMeasures();
    const int wrap = NoScrHrz();
    const int availW = W - VBarSpace() - MarginL - MarginR - Frame;
    const int availH = H - HBarSpace() - MarginT - MarginB - Frame;
    int col = 0, row = 0, right = 0, bottom = 0;
    for (size_t i = 0; i < GetChildCnt(); ++i) {
      BeforePlace(i);
      if (Base* c = GetChildAt(i)) {
        c->PlaceInFlow(&col, &row, &right, MarginL + Frame + wx, availW, ScrollX, wrap, dc);
      }
    }
    // Kept as a separate loop: rows are placed only after all children have been through
    // PlaceInFlow, and children are laid out only once both steps are done for all.
    for (size_t i = 0; i < GetChildCnt(); ++i) {
      if (Base* c = GetChildAt(i)) c->PlaceRow(&bottom, MarginT + Frame + wy, availH, ScrollY, dc);
    }
    for (size_t i = 0; i < GetChildCnt(); ++i) {
      if (Base* c = GetChildAt(i)) c->Layout(dc);
    }
    ContentW = fixedSize && FixedSize ? FixedW : right;
    ContentH = fixedSize && FixedSize ? FixedH : bottom;
    const int changed = UpdScrollBars(dc);
    if (centre) {
      const int freeW = W - VBarSpace() - MarginL - MarginR - Frame - ContentW;
      const int freeH = H - HBarSpace() - MarginT - MarginB - Frame - ContentH;
      if (freeW > 0) {
        // Free width of 101 splits into 50 and 51; for the height a third goes above the content,
        // so 100 gives 33 and 67. With a ruler the content stays at the start and the free space
        // follows it.
        CenterX = Frame ? 0 : freeW / 2;
        CenterX2 = freeW - CenterX;
      }
      if (freeH > 0) {
        CenterY = Frame ? 0 : freeH / 3;
        CenterY2 = freeH - CenterY;
      }
    }
    if (!changed) break;
  }
}

// ---- Page Up and Page Down --------------------------------------------------------------

int Grupo::GetPgUpDnPos(int key, int kind, int* x, int* y) {
  int wx, wy;
  GetWndBox(this, &wx, &wy, nullptr, nullptr);
  Put(x, wx + MarginL - ScrollX);
  if (!y) return 1;
  const int B = wy;
  const int V = H - HBarSpace() - MarginT - MarginB;
  const int cellH = GetCellH();
  const int n = Rows.Count();

  // Row sizes against the visible height, as the row measure computes them.
  auto size = [&](int r) -> long long {
    const RowTbl::Entry* e = Rows.Get(r);
    if (!e) return cellH;
    int s = std::max(e->size, e->mSize);
    // With V 300 and positive sizes adding up to 200, the rest is 100: -1 gives 100, -3 gives 50
    // and -4 gives 250.
    if (s == -1 || s == -3 || s == -4) {
      long long used = 0;
      for (int i = 0; i < n; ++i) {
        const RowTbl::Entry* o = Rows.Get(i);
        const int v = std::max(o->size, o->mSize);
        if (v > 0) used += v;
      }
      const long long rest = std::max<long long>(V - used, 0);
      if (s == -1) return rest;
      if (s == -3) return rest / 2;
      return std::max<long long>(V - rest / 2, 0);
    }
    return s <= kSizeDefault ? cellH : s;
  };
  // Holds the tops of the n table rows and of two one-cell rows beyond them, plus the end of the
  // last, n + 3 in all; the final Page Down test reads T(n + 2).
  std::vector<long long> top(static_cast<size_t>(n) + 3);
  top[0] = static_cast<long long>(B) + MarginT - ScrollY;
  for (int r = 0; r <= n + 1; ++r) top[static_cast<size_t>(r) + 1] = top[static_cast<size_t>(r)] + size(r);
  auto T = [&](int r) { return top[static_cast<size_t>(r)]; };

  const bool pageUp = key == 33 && kind == 1;
  *y += pageUp ? 1 : -1;
  const long long at = *y;
  int R = n;
  for (int r = 0; r < n; ++r) {
    if (at >= T(r) && at < T(r + 1)) {
      R = r;
      break;
    }
  }
  long long result = T(R);
  int cand = R;
  if (pageUp) {
    // lim is the smallest top from which row R still ends within one page. With rows of 20, V 100,
    // B 0 and T(R) 0, lim is -80 and the result is four rows back. The q == R - 1 case still
    // reaches a previous row too tall for that.
    const long long lim = T(R + 1) - V;
    for (int q = R; q >= 0 && R - q < kMaxRowWalk; --q) {
      if (T(q) >= B) {
        cand = q;
        result = T(q);
      } else if (q == R - 1 && T(q) <= lim) {
        cand = q;
        result = T(q);
      }
      if (cand == R && T(q) >= lim) result = T(q);
    }
  } else {
    // With rows of 20, B 0, V 100 and T(R) 80, R is the last row in full view and D is 180, so the
    // row with its top at 160 is chosen, its last pixel being 179.
    const long long D = T(R) + V;
    for (int q = R; q <= n; ++q) {
      const long long E = T(q + 1) - 1;
      if (E < static_cast<long long>(B) + V) {
        cand = q;
        result = T(q);
      } else if (q == R + 1 && E >= D) {
        cand = q;
        result = T(q);
      }
      if (cand == R && E < D) result = T(q);
    }
    if (cand == R && T(n + 2) - 1 < D) result = T(n + 1);
  }
  *y = static_cast<int>(std::clamp<long long>(result, INT_MIN, INT_MAX));
  return 1;
}
