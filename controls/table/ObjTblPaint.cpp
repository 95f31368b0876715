// ObjTbl: the frame and layout, measuring the cells, painting and the HTML output.
//
// Sections: frame and layout | measuring | colours | painting | cell painters | cell text
//           | HTML
#include <algorithm>
#include <string>

#include "controls/common/CtlDates.h"
#include "controls/common/CtlLib.h"
#include "controls/common/FmtEntry.h"
#include "controls/table/ObjTbl.h"
#include "controls/table/TblTypes.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "draw/DevCon.h"
#include "draw/color.h"
#include "shared/Dates.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"

namespace {

bool Empty(const zchar* s) { return !s || !*s; }
// Only the first character is tested, so "No" and "N" both match the letters "Nn". A null or empty
// text matches nothing.
bool Starts(const zchar* s, std::u16string_view letters) {
  return s && *s && letters.find(*s) != std::u16string_view::npos;
}
std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }
// Makes an owned copy, with null becoming an empty text, so callers can hold the result and test
// it with empty().
std::u16string Txt(const zchar* s) { return s ? s : u""; }

constexpr int kPad = 10;          // a column is its widest text and this
constexpr int kDefColW = 30;      // painted width of a column without a size
constexpr int kDefRowH = 20;      // painted height of a row without a size
constexpr int kTxtSize = 100;     // formatted texts

}  // namespace

// The paint state: built at the start of every paint, valid for that paint only.
struct ObjTbl::PaintState {
  DevCon* dc = nullptr;
  int x0 = 0, y0 = 0, w = 0, h = 0;  // the paint area
  int cl = 0, ct = 0, cr = 0, cb = 0;  // the cell clip
  int editing = 0;                     // the cell editor is open
  int focusShown = 0;                  // focused and the element holds the page's focus
  bool alternate = false;              // alternating rows are on
  bool no3D = false;
  std::u16string clr, bclr, clrEx, bclrEx, clrBrdr, clrSub, clrCur, alternClr, clrHead, bclrHead;
  std::u16string shade;                // the background of cells that cannot be edited
  color* pen = nullptr;                // "clr", freed at the end of the paint
  color* back = nullptr;               // "bclr"
  color* back2 = nullptr;              // "bclr", shaded into the shade text
  HPEN penTxt = nullptr, penBack = nullptr, penGrid = nullptr, penGrey = nullptr,
       penDark = nullptr, penNo3D = nullptr;
  HBRUSH brBack = nullptr, brShade = nullptr, brEx = nullptr, brSub = nullptr, brCur = nullptr,
         brAlt = nullptr, brHead = nullptr;
  int font = 0;                        // last font: 0 none, 1 table, 2 header, 3 header bold
  // PaintCell selects the grid pen only while this is false. A painter that selects another pen
  // has to clear it, or the next cell's grid lines come out in that pen.
  bool gridPen = false;                // the light grid pen is selected
  std::u16string numBuf;               // formatted numbers
};

// ==== Frame and layout ==========================================================================

// The frame width (first number of "brdr", negative as 0) and the kind its second number
// selects: 0 gives 4, 1 gives 11, anything else 2.
int ObjTbl::FrameKind(int* width) {
  const zchar* brdr = GetAtt(u"brdr");
  if (width) *width = std::max(0, ctl::PairNum(brdr, 0));
  const int sel = ctl::PairNum(brdr, 1);
  return sel == 0 ? 4 : sel == 1 ? 11 : 2;
}

// The height assumes uniform lines of LineH and ignores the measured row heights. With frame edges
// of 2, LineH 16 and 5 rows it is 2 + 80 + 2 = 84. Each output may be null, and without a Host
// none of them is written.
void ObjTbl::CalcLayout(int* left, int* top, int* right, int* bottom, int* columns, int* height,
                        int* kept, DevCon* dc) {
  if (!Host) return;
  const zchar* dim = Host->GetAtt(u"dim", 0, 0);
  const int rows = ctl::PairNum(dim, 1);
  if (columns) *columns = ctl::PairNum(dim, 0);
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
  int descent = 0, leading = 0;
  int fw = 0;
  const int kind = FrameKind(&fw);
  // Without a device context this step is skipped, and the frame edges and LineH are those left by
  // an earlier call.
  if (dc) {
    SelectFnt(0, dc, nullptr);
    // The call matters here for the four frame edges it hands back. The colours are empty and the
    // clip is all zeros.
    dc->DrawCtl(kind, x, y, w, h, fw, u"", u"", u"", u"", 0, u"", nullptr, 0, 0, &FrameLeft, &FrameTop,
                &FrameRight, &FrameBottom, 0, 0, 0, 0, 0);
    int avg = 0, internal = 0;
    dc->GetFntMetrics(&avg, &LineH, &descent, &internal, &leading);
  }
  if (left) *left = FrameLeft;
  if (top) *top = FrameTop;
  if (right) *right = FrameRight;
  if (bottom) *bottom = FrameBottom;
  TxtHeight = FrameBottom + rows * LineH + FrameTop;
  if (height) *height = TxtHeight;
  // One line less than the full height, plus the frame width and the font's descent and leading.
  // With 5 rows, LineH 16, frame 1, descent 3 and leading 0 this gives 64 + 1 + 3 = 68. Descent
  // and leading count as 0 when no device context was passed.
  if (kept) *kept = (rows - 1) * LineH + fw + descent + leading;
}

// Host must be set, which both MeasureContent and Paint check before they get here. The position
// and size pointers go straight to the Host, while the bar and offset outputs may be null.
void ObjTbl::PaintGeometry(int* x0, int* y0, int* w, int* h, int* vbar, int* hbar, int* hOff,
                           int* vOff) {
  int barW = 0, hPos = 0, hasH = 0, hShown = 0, vPos = 0, hasV = 0, vShown = 0, ho = 0, vo = 0;
  Host->GetScrollState(&barW, &ho, &hPos, &hasH, &hShown, &vo, &vPos, &hasV, &vShown);
  Host->GetPaintDim(nullptr, nullptr, x0, y0, w, h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr);
  // A bar takes room only when it both exists and is shown. Otherwise its thickness is reported as
  // 0, so callers can subtract it without a test of their own.
  if (vbar) *vbar = hasV && vShown ? barW : 0;
  if (hbar) *hbar = hasH && hShown ? barW : 0;
  if (hOff) *hOff = ho;
  if (vOff) *vOff = vo;
}

// ==== Measuring =================================================================================

void ObjTbl::MeasureContent(int* width, int* height, DevCon* dc, int remeasure) {
  // While the Host reports a caret state nothing is measured, and the width and height outputs
  // keep the caller's values.
  if (!Host || Host->GetCaretState()) return;
  // A one-time request: the flag is cleared as it is used, and this pass then measures every shown
  // cell again instead of trusting the cached sizes.
  if (RowsGrown) {
    RowsGrown = 0;
    remeasure = 1;
  }
  // A caller without a device context gets a temporary one from the window, deleted at the end. If
  // there is no window either, nothing is measured.
  MnjWin* win = CtlWin();
  DevCon* own = nullptr;
  if (!dc) {
    own = win ? win->NvoDevCon(nullptr) : nullptr;
    dc = own;
  }
  if (dc) {
    MeasureAll(width, height, remeasure, dc);
    // Widths may just have changed, so the open editor is moved to its cell again. Display
    // position 0 is the caption column or header row, hence the + 1: with CurCol 2 the editor
    // starts after positions 0, 1 and 2 and takes the width of position 3.
    if (TxtEdt* ed = CellEditor())
      ed->Place(0, 0, GetColsWidth(0, CurCol + 1), GetRowsHeight(0, CurRow + 1),
                GetLineCellInt(Lines, CurCol + 1, kWidth), GetLineCellInt(Lines, CurRow + 1, kHeight),
                0, 0, 0, 0, 0, dc);
  }
  if (own) win->DelDevCon(own);
}

// One measuring: what the columns share, and the row heights gathered before they are
// written back.
struct ObjTbl::MeasureRun {
  DevCon* dc = nullptr;
  int paintW = 0, barW = 0, remeasure = 0;
  int font = 0;             // last font selected: 0 none, 1 table, 3 header bold
  int col0W = 0;            // the caption column's width, measured first
  int lastRow = 0;
  // Each column can raise a row's height, so the heights are final only after the last column and
  // are written to Lines after that.
  std::vector<int> rowH;    // per display row
};

// The order matters: columns first, then the overrides of row heights, then the write-back, and
// only then the filler column and row, because the fillers are computed from the stored sizes.
void ObjTbl::MeasureAll(int* width, int* height, int remeasure, DevCon* dc) {
  int x0 = 0, y0 = 0, w = 0, h = 0, vbar = 0, hbar = 0, hOff = 0, vOff = 0;
  PaintGeometry(&x0, &y0, &w, &h, &vbar, &hbar, &hOff, &vOff);
  int fw = 0;
  const int kind = FrameKind(&fw);
  dc->DrawCtl(kind, x0, y0, w, h, fw, u"", u"", u"", u"", 0, u"", nullptr, 0, 0, &FrameLeft, &FrameTop,
              &FrameRight, &FrameBottom, 1, 0, 0, 0, 0);
  MeasureRun run;
  run.dc = dc;
  run.paintW = w;
  run.barW = vbar;
  run.remeasure = remeasure;
  // Display rows run header, records, filler, fixed records. With 10 records and 2 fixed ones the
  // header is 0, the records 1 to 10, the filler 11 and the fixed records 12 and 13. LastRow
  // extends the range when rows beyond that are in use.
  run.lastRow = std::min(std::max(RowCount + 1 + FixedRecCount, LastRow), tbl::kMaxRowIndex + 2);
  run.rowH.assign(static_cast<size_t>(run.lastRow) + 1, 0);
  const int lastCol = std::min(std::max(ColCount, MaxColUsed - 1), tbl::kMaxDisplayPos);
  for (int c = 0; c <= lastCol; ++c) {
    const int shown = c == 0 || !ColHidden(c - 1, false);
    const zchar* np = c > 0 ? ColDefAtt(c - 1, u"np") : nullptr;
    // The column's "np" is a starting width, and wider text still raises it. A hidden column
    // starts at 0 and stays there, because its cells are measured as 0 by 0.
    int colW = shown && np ? TxtToInt(np) : 0;
    MeasureCol(run, c, shown, &colW);
    // Must be set before column 1 is measured, since the limit on the other columns' widths
    // subtracts it.
    if (c == 0) run.col0W = colW;
    // Lines serves both axes with two kinds of index. Widths and heights are stored at the display
    // position, but column and row properties such as type, format or caption are stored one
    // lower, at c - 1 or r - 1.
    SetLineCellInt(Lines, c, kWidth, colW);
  }
  // Fixed records switched off by their "visible", record rows sized by their "np".
  for (int f = 0; f < FixedRecCount; ++f) {
    // This has to follow the column loop, because every column raises each row to at least 2. The
    // key is found by the record's own number, while the height sits at RowCount + 2 + f, past the
    // header and the filler.
    const zchar* key = GetLineCell(Lines, f, kFixKey);
    const size_t r = static_cast<size_t>(RowCount + 2 + f);
    if (!Empty(key) && r < run.rowH.size() && ctl::IsOff(Host->FindChildAtt(key, u"visible"))) run.rowH[r] = 0;
  }
  if (!PlainRows) {
    for (int r = 0; r < RowCount && static_cast<size_t>(r + 1) < run.rowH.size(); ++r) {
      const std::u16string key = GetRowKey(r);
      // Unlike a column's "np", a row's value replaces the measured height, even when the text is
      // higher.
      if (const zchar* np = Host->FindChildAtt(key.c_str(), u"np"); !Empty(np))
        run.rowH[static_cast<size_t>(r) + 1] = TxtToInt(np);
    }
  }
  for (size_t r = 0; r < run.rowH.size(); ++r) SetRowHeight(static_cast<int>(r), run.rowH[r]);
  const int contentW = w - vbar - FrameRight - FrameLeft;
  // The filler column takes what the columns leave of the view: with no scrolling, a content width
  // of 600 and columns adding up to 450, it gets 150. A ColCount of 0 means an unbounded table,
  // which has no filler column.
  if (ColCount > 0)
    SetLineCellInt(Lines, ColCount + 1, kWidth, std::max(0, hOff + contentW - GetColsWidth(0, ColCount + 1)));
  const int contentH = h - hbar - FrameTop - FrameBottom;
  if (RowCount > 0) {
    // The fixed records keep their place at the bottom, so their height is taken off before the
    // scrolling rows are counted.
    int rem = contentH - GetRowsHeight(RowCount + 2, FixedRecCount);
    int skipped = 0;
    for (int r = 0; r <= RowCount; ++r) {
      const int rh = GetLineCellInt(Lines, r, kHeight);
      // Skips scrolled-out rows by the same rule as Paint, whole rows only, and never the header.
      // With vOff 50 and rows of 20, rows 1 and 2 are skipped (40) and row 3 counts because 60 is
      // past the offset.
      if (r >= 1 && skipped + rh <= vOff) {
        skipped += rh;
        continue;
      }
      // The first row that does not fit ends the walk, and the room still left goes to the filler
      // row.
      if (rem <= rh) break;
      rem -= rh;
    }
    // Fixed records taller than the view leave the filler row no room at all.
    SetRowHeight(RowCount + 1, std::max(0, rem));
  }
  // These are display positions, so the caption column, the header and both fillers count. With 5
  // columns, 10 rows and 2 fixed records the last two arguments are 7 and 14.
  Host->SetScrollGrid(FixedCols + 1, 1, 1, FixedRecCount + 1, ColCount + 2, RowCount + 2 + FixedRecCount);
  if (width) {
    int sum = 0;
    for (int c = 0; c < tbl::kMaxDisplayPos; ++c) {
      // Columns within ColCount or already used are all added up, even those outside the view.
      // Beyond them the sum goes on only until the view is filled, which bounds the width of an
      // unbounded table.
      if (sum >= hOff + contentW && c > ColCount && c >= MaxColUsed) break;
      const int cw = GetLineCellInt(Lines, c, kWidth);
      if (cw == 0 && c > ColCount + 1 && c >= MaxColUsed) break;
      sum += cw;
    }
    *width = sum;
  }
  if (height) {
    int sum = 0;
    const int lines = Lines ? static_cast<int>(Lines->GetChildCount(nullptr)) : 0;
    for (int r = 0; r < lines && r < tbl::kMaxRowIndex + 2; ++r) {
      // The same limit as for the width: known and used rows count in full, later ones only until
      // the view is filled.
      if (sum >= vOff + contentH && r > RowCount + 1 + FixedRecCount && r >= LastRow) break;
      sum += GetLineCellInt(Lines, r, kHeight);
    }
    *height = sum;
  }
}

void ObjTbl::MeasureCol(MeasureRun& run, int c, int shown, int* colW) {
  TxtEdt* ed = CellEditor();
  const int editing = ed && ed->GetCaretState();
  // The cache is indexed by display column, then display row. It grows here and is not shrunk. The
  // reference below is taken after this resize, which may move the inner vectors.
  if (static_cast<size_t>(c) >= CellMetrics.size()) CellMetrics.resize(static_cast<size_t>(c) + 1);
  auto& col = CellMetrics[static_cast<size_t>(c)];
  if (col.size() < static_cast<size_t>(run.lastRow) + 1) col.resize(static_cast<size_t>(run.lastRow) + 1);
  const std::u16string head = Txt(GetAtt(u"fntHead"));
  for (int r = 0; r <= run.lastRow; ++r) {
    // The corner has no text, and its caption lookup would use index -1.
    if (c == 0 && r == 0) continue;
    int w = 0, h = 0;
    if (shown) {
      // The cell being edited is measured on every pass, because its text comes from the editor
      // and can change without the cached size being invalidated.
      const int edited = editing && c == CurCol + 1 && r == CurRow + 1;
      CellSize& cs = col[static_cast<size_t>(r)];
      w = cs.w;
      h = cs.h;
      if (!cs.measured || run.remeasure || edited) {
        const std::u16string t = GetMeasureTxt(c, r, edited);
        // Captions and titles are measured in the bold header font, the one PaintHeadCellFocus
        // uses, so the size already allows for bold text when the focus moves to that row or
        // column.
        const int want = c == 0 || r == 0 ? 3 : 1;
        if (run.font != want) {
          SelectFnt(want == 3 ? 1 : 0, run.dc, want == 3 && !head.empty() ? head.c_str() : nullptr);
          run.font = want;
        }
        w = h = 0;
        run.dc->GetTxtDim(&w, &h, t.c_str(), -1);
        cs = {1, w, h};
      }
      // PaintHeadCell lets a comment row's caption run across the whole table, so it must not
      // widen the caption column. Its height still counts, and the cached width keeps the real
      // value.
      if (c == 0 && r >= 1 && GetLineCellInt(Lines, r - 1, kComment)) w = 0;
    }
    StoreCellSize(run, c, r, w, h, colW);
  }
}

// A column is its widest text and a pad (at most the view less the caption column), a row
// its highest text and 2.
void ObjTbl::StoreCellSize(MeasureRun& run, int c, int r, int w, int h, int* colW) {
  // An entirely empty size gets no pad, which is what keeps hidden columns at 0. A text 50 wide
  // asks for 60.
  const int pad = w == 0 && h == 0 ? 0 : kPad;
  if (*colW < w + pad) *colW = w + pad;
  // With a view of 300, a bar of 16, a caption column of 40 and the pad of 10, the limit is 234.
  // It also applies to a width that came from "np". The caption column itself is exempt.
  if (c > 0) *colW = std::min(*colW, std::max(0, run.paintW - pad - run.barW - run.col0W));
  int& rh = run.rowH[static_cast<size_t>(r)];
  if (rh < h + 2) rh = h + 2;
}

// Dates, timestamps and numbers have to be formatted here much as DrawCellTxt formats them, since
// the widths must suit the painted text and not the stored one.
std::u16string ObjTbl::GetMeasureTxt(int c, int r, int edited) {
  if (c == 0) {
    const zchar* cap = GetLineCell(Lines, r - 1, kRowCaption);
    return Empty(cap) ? Num(r) : std::u16string(cap);
  }
  if (r == 0) return Txt(GetColTitle(c - 1));
  std::u16string t;
  TxtEdt* ed = CellEditor();
  // The editor's text replaces the stored one but still passes through the column's formatting
  // below.
  if (edited && ed) {
    t = Txt(ed->GetTxt());
  } else {
    const std::u16string key = GetRowKey(r - 1);
    const zchar* id = ColId(c - 1);
    if (!id) return u"";
    const std::u16string col = id;
    t = GetCellTxt(key.c_str(), col.c_str(), 0);
  }
  zchar out[kTxtSize];
  const int type = GetLineCellInt(Lines, c - 1, kColType);
  const zchar* fmt = GetLineCell(Lines, c - 1, kColFmt);
  switch (type) {
    case tbl::kDate:
    case tbl::kTimestamp: {
      // The column's own format comes first, then the Host's date format. Order, separator and
      // year form are parsed from that one mask and used both to read the text and to write it.
      std::u16string mask = Txt(Empty(fmt) && Host ? Host->GetDateFmt(1) : fmt);
      if (type == tbl::kDate) {
        int order, yearForm, y, m, d;
        zchar sep;
        ParseDateMask(mask.c_str(), &order, &sep, &yearForm);
        ParseDateTxt(t.c_str(), &y, &m, &d, order);
        ctl::FmtDateTxt(out, y, m, d, order, sep, yearForm);
      } else {
        ctl::ConvDateTimeTxt(out, kTxtSize, mask.c_str(), mask.c_str(), t.c_str(), 2);
      }
      return out;
    }
    case tbl::kNumber: {
      // A row with its own type brings its own nd and format. If that format is empty, the
      // column's is tried and then the Host's, the same sequence as in DrawCellTxt.
      const int rowType = r >= 1 ? GetLineCellInt(Lines, r - 1, kRowType) : 0;
      const int nd = rowType ? GetLineCellInt(Lines, r - 1, kRowNd) : GetLineCellInt(Lines, c - 1, kColNd);
      const zchar* f = rowType ? GetLineCell(Lines, r - 1, kRowFmt) : fmt;
      if (Empty(f) && rowType) f = fmt;
      if (Empty(f) && Host) f = Host->GetNumberFmt();
      ctl::FmtNumTxt(out, kTxtSize, t.c_str(), nd, f, 1, 1);
      return out;
    }
    default: return t;
  }
}

// ==== Colours ===================================================================================

void ObjTbl::PrepareColors(PaintState& ps, DevCon* dc) {
  ps.dc = dc;
  ps.clr = Txt(GetAtt(u"clr"));
  ps.bclr = Txt(GetAtt(u"bclr"));
  ps.clrEx = Txt(GetAtt(u"clrEx"));
  ps.bclrEx = Txt(GetAtt(u"bclrEx"));
  ps.clrBrdr = Txt(GetAtt(u"clrBrdr"));
  ps.clrSub = Txt(GetAtt(u"clrSub"));
  ps.clrCur = Txt(GetAtt(u"clrCur"));
  ps.alternClr = Txt(GetAtt(u"alternClr"));
  ps.clrHead = Txt(GetAtt(u"clrHead"));
  ps.bclrHead = Txt(GetAtt(u"bclrHead"));
  // Without their own values the extra colours are the table's.
  if (ps.clrEx.empty()) ps.clrEx = ps.clr;
  if (ps.bclrEx.empty()) ps.bclrEx = ps.bclr;
  // These two lines must follow the two above: clrHead falls back to clrEx, which by now may
  // itself have fallen back to clr. With only "clr" set, all three end up the same.
  if (ps.clrHead.empty()) ps.clrHead = ps.clrEx;
  if (ps.bclrHead.empty()) ps.bclrHead = ps.bclrEx;
  MnjWin* win = CtlWin();
  if (win) {
    // These three objects belong to the current paint, and Paint deletes them through the same
    // window. The background is created twice because one copy is shaded further below.
    ps.pen = win->NvoClrTxt(ps.clr.c_str());
    ps.back = win->NvoClrTxt(ps.bclr.c_str());
    ps.back2 = win->NvoClrTxt(ps.bclr.c_str());
  }
  // An anchor of -1, or one equal to the caret, means nothing is selected. Otherwise the colour
  // objects are shaded by 128, which reaches the standard box and the shade text but not the pens
  // and brushes made from the plain colour texts.
  const int anchor = Host->GetSelAnchor();
  if (anchor != -1 && anchor != Host->GetCaretPos()) {
    for (color* c : {ps.pen, ps.back, ps.back2})
      if (c) c->Shade(128);
  }
  if (ps.back2) {
    // The shading comes on top of any selection shading, and its text is copied before brShade is
    // made from it. Without a window the shade is simply the table's background.
    ps.back2->Shade(15);
    ps.shade = Txt(ps.back2->GetTxt());
  } else {
    ps.shade = ps.bclr;
  }
  ps.penTxt = dc->GetPenStr(1, ps.clr.c_str());
  ps.penBack = dc->GetPenStr(1, ps.bclr.c_str());
  ps.penGrid = dc->GetPenRgb(1, 192, 192, 192);
  ps.penGrey = dc->GetPenRgb(1, 128, 128, 128);
  ps.penDark = dc->GetPenRgb(1, 63, 63, 63);
  ps.penNo3D = dc->GetPenStr(2, ps.clrBrdr.c_str());
  ps.brBack = dc->GetBrushStr(ps.bclr.c_str());
  ps.brShade = dc->GetBrushStr(ps.shade.c_str());
  ps.brEx = dc->GetBrushStr(ps.bclrEx.c_str());
  ps.brSub = dc->GetBrushStr(ps.clrSub.c_str());
  ps.brCur = dc->GetBrushStr(ps.clrCur.c_str());
  // The brush stays null without an alternating colour. Paint then passes 0 for alternate, so
  // PaintCell does not pick it.
  ps.brAlt = ps.alternClr.empty() ? nullptr : dc->GetBrushStr(ps.alternClr.c_str());
  ps.alternate = !ps.alternClr.empty();
  ps.brHead = dc->GetBrushStr(ps.bclrHead.c_str());
  const zchar* no3D = GetAtt(u"no3D");
  ps.no3D = no3D && TxtCmp(no3D, u"Y") == 0;
}

// Selects the table font (header 0) or the header font, normal or bold, when it changes.
void ObjTbl::UseFont(PaintState& ps, DevCon* dc, int header, int bold) {
  // Bold has no effect on the table font. The number remembers the last selection, so a run of
  // cells in the same font selects it once.
  const int want = header ? (bold ? 3 : 2) : 1;
  if (ps.font == want) return;
  if (header) {
    const std::u16string head = Txt(GetAtt(u"fntHead"));
    SelectFnt(bold, dc, head.empty() ? nullptr : head.c_str());
  } else {
    SelectFnt(0, dc, nullptr);
  }
  ps.font = want;
}

// ==== Painting ==================================================================================

int ObjTbl::ColHidden(int col, bool byIndex) {
  // The caption column arrives as -1 and is never hidden.
  if (col < 0) return 0;
  const zchar* v = nullptr;
  // By index the column's definition is read, otherwise the Host's child found under the column's
  // id. A column without an id counts as shown.
  if (byIndex) {
    v = ColDefAtt(col, u"visible");
  } else if (const zchar* id = ColId(col)) {
    const std::u16string key = id;
    v = Host ? Host->FindChildAtt(key.c_str(), u"visible") : nullptr;
  }
  return Starts(v, u"Nn");
}

// Takes display positions. A flag on either the row or the column is enough, and position 0 is
// left out because it has no entry at index -1.
int ObjTbl::IsSubCell(int c, int r) {
  return (r >= 1 && GetLineCellInt(Lines, r - 1, kSub)) || (c >= 1 && GetLineCellInt(Lines, c - 1, kSubWidth));
}

// Colours come first, then the frame, which sets the edges that the clip and all cell positions
// use. The rows to paint are worked out once and reused for every column. The open editor goes on
// top, and a pending scroll to the current cell is handled last.
void ObjTbl::Paint(int focused, int state, DevCon* dc, int cl, int ct, int cr, int cb) {
  if (!Host || !dc) return;
  PaintState ps;
  TxtEdt* ed = CellEditor();
  ps.editing = ed && ed->GetCaretState();
  PrepareColors(ps, dc);
  int vbar = 0, hbar = 0, hOff = 0, vOff = 0;
  PaintGeometry(&ps.x0, &ps.y0, &ps.w, &ps.h, &vbar, &hbar, &hOff, &vOff);
  int fw = 0;
  int kind = FrameKind(&fw);
  // Kind 12 is the active look of kind 11, used while a cell is edited or the table has the focus
  // in state 0.
  if (kind == 11 && (ps.editing || (state == 0 && FocusState >= 1))) kind = 12;
  dc->DrawCtl(kind, ps.x0, ps.y0, ps.w, ps.h, fw, ps.bclrEx.c_str(), ps.clrBrdr.c_str(), ps.bclr.c_str(),
              u"", 0, u"", nullptr, 0, 0, &FrameLeft, &FrameTop, &FrameRight, &FrameBottom, 1, cl, ct, cr, cb);
  ps.cl = std::max(cl, ps.x0 + FrameLeft);
  ps.ct = std::max(ct, ps.y0 + FrameTop);
  // The clip is inclusive, hence the - 1: with x0 10, a width of 200, a bar of 16 and a frame of 2
  // the last column of pixels is 191.
  ps.cr = std::min(cr, ps.x0 + ps.w - 1 - vbar - FrameLeft);
  ps.cb = std::min(cb, ps.y0 + ps.h - 1 - hbar - FrameTop);
  MnjWin* win = CtlWin();
  // Both ways out after this point call it. A new return would have to do the same, or the colour
  // objects would leak.
  auto freeColours = [&] {
    for (color* c : {ps.pen, ps.back, ps.back2})
      if (c && win) win->DelClr(c);
  };
  // In any other state the Host paints its standard box instead of the cells.
  if (state != 0) {
    Host->PaintStdBox(0, 0, ps.pen ? ps.pen->GetTxt() : ps.clr.c_str(), ps.back ? ps.back->GetTxt() : ps.bclr.c_str(),
                      dc, cl, ct, cr, cb);
    freeColours();
    return;
  }
  Host->PaintScrollBars(dc, cl, ct, cr, cb);
  // The Host has just painted with the same device context, so no assumption about its selected
  // font or pen holds any more.
  ps.font = 0;
  ps.gridPen = false;
  UseFont(ps, dc, 0, 0);
  ps.focusShown = FocusState > 0 && Host->IsFocused() == 1;
  // The band is the filler row and the fixed records. The room above it is what the header and the
  // records may use: a height of 300 without a bar, frame edges of 2 and a band of 50 leave 246.
  const int band = GetRowsHeight(RowCount + 1, FixedRecCount + 1);
  const int room = ps.h - hbar - FrameBottom - FrameTop - band;

  // The rows painted, the same in every column: scrolled-out rows are skipped by their
  // sizes, rows past the room above the band jump to the filler row.
  struct RowPlan {
    int r, y, rh, alternate;
  };
  std::vector<RowPlan> rows;
  {
    int y = 0, skipped = 0, alternate = 0;
    bool painted = false;
    const int lastRow = RowCount + 1 + FixedRecCount;
    for (int r = 0; (y < ps.h || r <= lastRow) && r <= lastRow && r <= tbl::kMaxRowIndex + 2; ++r) {
      if (r >= RowCount + 2) {
        const zchar* key = GetLineCell(Lines, r - RowCount - 2, kFixKey);
        // This test has to come before the default height below, which would turn a switched-off
        // record's stored 0 into 20.
        if (!Empty(key) && ctl::IsOff(Host->FindChildAtt(key, u"visible"))) continue;
      }
      int rh = GetLineCellInt(Lines, r, kHeight);
      if (rh == 0) rh = kDefRowH;
      // Scrolling moves by whole rows. A row partly past the offset is painted in full, and after
      // the first painted record no further row is skipped. Skipped rows do not advance y, so that
      // record lands right under the header.
      if (r > 0 && r <= RowCount && !painted && skipped + rh <= vOff) {
        skipped += rh;
        continue;
      }
      if (r <= RowCount && y >= room) {
        r = RowCount;  // the next one is the filler row
        continue;
      }
      if (r >= 1 && r <= RowCount) painted = true;
      rows.push_back({r, y, rh, alternate});
      // The stripes follow the screen and not the record number: the first visible record is
      // plain, the next alternate. The filler and the fixed records get 0.
      if (r >= 1) alternate = ps.alternate && r < RowCount && alternate == 0 ? 1 : 0;
      y += rh;
    }
  }

  int x = 0, skippedW = 0;
  bool paintedCol = false;
  for (int c = 0; (x < ps.w || c < ColCount + 2) && c < tbl::kMaxDisplayPos; ++c) {
    // Hidden columns are left out before the default width applies, so they take up no room.
    if (c > 0 && ColHidden(c - 1, true)) continue;
    int greyed = !Host->IsAvailable();
    if (c > 0 && !greyed) {
      if (const zchar* id = ColId(c - 1)) {
        const std::u16string key = id;
        greyed = Starts(Host->FindChildAtt(key.c_str(), u"modify"), u"N") ||
                 Starts(Host->FindChildAtt(key.c_str(), u"available"), u"N");
      }
    }
    int cw = GetLineCellInt(Lines, c, kWidth);
    if (cw == 0) cw = kDefColW;
    // The same whole-step scrolling as for rows. The caption column and the first FixedCols
    // columns are exempt. With hOff 100 and columns of 60, the first is skipped and the second
    // painted, since 120 is past the offset.
    if (c > FixedCols && !paintedCol && skippedW + cw <= hOff) {
      skippedW += cw;
      continue;
    }
    if (c > FixedCols) paintedCol = true;
    for (const RowPlan& p : rows) {
      const int r = p.r;
      // The caption of the current row and the title of the current column are the two heads drawn
      // with focus.
      const bool focusHead = ps.focusShown && ((c == 0 && r == CurRow + 1) || (r == 0 && c == CurCol + 1));
      if (focusHead) {
        PaintHeadCellFocus(ps, c, r, cw, p.rh, x, p.y);
      } else if (c > 0 && r > 0) {
        if (ps.focusShown && c == CurCol + 1 && r == CurRow + 1) {
          // While a cell is edited its place is left alone here, because the editor paints it
          // after all the cells.
          if (!ps.editing) PaintCurCell(ps, c, r, cw, p.rh, x, p.y);
        } else {
          PaintCell(ps, c, r, cw, p.rh, x, p.y, greyed, ps.alternate ? p.alternate : 0);
        }
      } else {
        PaintHeadCell(ps, c, r, cw, p.rh, x, p.y);
      }
    }
    x += cw;
  }

  if (ps.editing && ed) {
    int hPos = 0, vPos = 0;
    Host->GetScrollState(nullptr, nullptr, &hPos, nullptr, nullptr, nullptr, &vPos, nullptr, nullptr);
    // The editor is painted only if its cell has not been scrolled out to the left or above, and
    // within the cell clip.
    if (hPos <= CurCol && vPos <= CurRow) ed->PaintElm(focused, ps.editing, dc, ps.cl, ps.ct, ps.cr, ps.cb);
  }
  if (PosSet) {
    // Cleared before scrolling and redrawing, so that the paint they cause does not scroll again.
    PosSet = 0;
    int cx = ps.x0 + FrameLeft + GetColsWidth(0, CurCol + 1);
    int cy = ps.y0 + FrameTop + GetRowsHeight(0, CurRow + 1) - vOff;
    const int cwid = GetLineCellInt(Lines, CurCol + 1, kWidth);
    const int chei = GetLineCellInt(Lines, CurRow + 1, kHeight);
    // The test is vertical only and uses the position on screen. The scroll call gets the
    // unscrolled one: with heights adding up to 400, a frame of 2 and vOff 100, the test sees 302
    // and the call gets 402.
    if (cy + chei > ps.y0 + ps.h || cy < ps.y0) {
      cy += vOff;
      Host->ScrollIntoView(&cx, &cy, cwid, chei);
      Host->Redraw(0);
    }
  }
  freeColours();
}

// ==== Cell painters =============================================================================

void ObjTbl::PaintHeadCell(PaintState& ps, int c, int r, int cw, int rh, int x, int y) {
  DevCon* dc = ps.dc;
  const int X = FrameLeft + ps.x0 + x, Y = FrameTop + ps.y0 + y;
  // A comment caption spans the table, with the clip cutting off the excess. PaintCell leaves such
  // rows alone, so the later columns do not paint over it.
  if (c == 0 && r >= 1 && GetLineCellInt(Lines, r - 1, kComment)) cw = ps.w;
  UseFont(ps, dc, 1, 0);
  dc->SelBrush(ps.brHead);
  dc->SetTxtClrStr(ps.clrHead.c_str());
  dc->SetBkClrStr(ps.bclrHead.c_str());
  // Top and left edges in the background colour and grey ones at the bottom and right make the
  // head look raised. With no3D a single pen draws all four.
  dc->SelPen(ps.no3D ? ps.penNo3D : ps.penBack);
  ps.gridPen = false;
  dc->DrawLineH(X, Y, cw - 1, ps.cl, ps.ct, ps.cr, ps.cb);
  dc->DrawLineV(X, Y + 1, rh - 2, ps.cl, ps.ct, ps.cr, ps.cb);
  if (!ps.no3D) dc->SelPen(ps.penGrey);
  dc->DrawLineH(X, Y + rh - 1, cw, ps.cl, ps.ct, ps.cr, ps.cb);
  dc->DrawLineV(X + cw - 1, Y, rh - 1, ps.cl, ps.ct, ps.cr, ps.cb);
  DrawCellTxt(ps, c, r, X + 1, Y + 1, cw - 2, rh - 2);
}

void ObjTbl::PaintHeadCellFocus(PaintState& ps, int c, int r, int cw, int rh, int x, int y) {
  DevCon* dc = ps.dc;
  const int X = FrameLeft + ps.x0 + x, Y = FrameTop + ps.y0 + y;
  UseFont(ps, dc, 1, 1);
  dc->SelBrush(ps.brHead);
  dc->SetTxtClrStr(ps.clrHead.c_str());
  dc->SetBkClrStr(ps.bclrHead.c_str());
  dc->SelPen(ps.no3D ? ps.penNo3D : ps.penBack);
  ps.gridPen = false;
  dc->DrawLineH(X, Y, cw - 1, ps.cl, ps.ct, ps.cr, ps.cb);
  dc->DrawLineV(X, Y + 1, rh - 2, ps.cl, ps.ct, ps.cr, ps.cb);
  if (!ps.no3D) dc->SelPen(ps.penGrey);
  // The grey edge moves one pixel inwards to make room for the outer line in the text colour. The
  // text area below therefore gives up three pixels each way instead of two.
  dc->DrawLineH(X + 1, Y + rh - 2, cw - 2, ps.cl, ps.ct, ps.cr, ps.cb);
  dc->DrawLineV(X + cw - 2, Y + 1, rh - 2, ps.cl, ps.ct, ps.cr, ps.cb);
  if (!ps.no3D) dc->SelPen(ps.penTxt);
  dc->DrawLineH(X, Y + rh - 1, cw, ps.cl, ps.ct, ps.cr, ps.cb);
  dc->DrawLineV(X + cw - 1, Y, rh - 1, ps.cl, ps.ct, ps.cr, ps.cb);
  DrawCellTxt(ps, c, r, X + 1, Y + 1, cw - 3, rh - 3);
  dc->DrawPixelRgb(X, Y + rh - 2, 215, 210, 210, ps.cl, ps.ct, ps.cr, ps.cb);
  dc->DrawPixelRgb(X + cw - 2, Y, 215, 210, 210, ps.cl, ps.ct, ps.cr, ps.cb);
}

void ObjTbl::PaintCurCell(PaintState& ps, int c, int r, int cw, int rh, int x, int y) {
  DevCon* dc = ps.dc;
  const int X = FrameLeft + ps.x0 + x, Y = FrameTop + ps.y0 + y;
  // The sub colour wins over the current cell's colour, as it does in PaintCell.
  const bool sub = IsSubCell(c, r);
  dc->SelBrush(sub ? ps.brSub : ps.brCur);
  dc->SetBkClrStr(sub ? ps.clrSub.c_str() : ps.clrCur.c_str());
  dc->SetTxtClrStr(ps.clrEx.c_str());
  UseFont(ps, dc, 0, 0);
  dc->SelPen(ps.penDark);
  ps.gridPen = false;
  dc->DrawLineH(X, Y + rh - 1, cw, ps.cl, ps.ct, ps.cr, ps.cb);
  dc->DrawLineV(X + cw - 1, Y, rh - 1, ps.cl, ps.ct, ps.cr, ps.cb);
  DrawCellTxt(ps, c, r, X, Y, cw - 1, rh - 1);
  if (!ps.editing) {
    // The inner frame lies on pixels that DrawCellTxt fills when the cell is empty, so it has to
    // be drawn afterwards.
    dc->SelPen(ps.penTxt);
    dc->DrawLineH(X, Y, cw - 1, ps.cl, ps.ct, ps.cr, ps.cb);
    dc->DrawLineV(X, Y + 1, rh - 3, ps.cl, ps.ct, ps.cr, ps.cb);
    dc->DrawLineH(X, Y + rh - 2, cw - 1, ps.cl, ps.ct, ps.cr, ps.cb);
    dc->DrawLineV(X + cw - 2, Y + 1, rh - 3, ps.cl, ps.ct, ps.cr, ps.cb);
  }
}

void ObjTbl::PaintCell(PaintState& ps, int c, int r, int cw, int rh, int x, int y, int greyed, int alternate) {
  // The caption column is painted first and has already drawn the comment across this row.
  // Anything drawn here would cover it.
  if (r >= 1 && r <= RowCount && GetLineCellInt(Lines, r - 1, kComment)) return;
  DevCon* dc = ps.dc;
  const int X = FrameLeft + ps.x0 + x, Y = FrameTop + ps.y0 + y;
  const bool sub = IsSubCell(c, r);
  const bool highlighted = r == CurRow + 1;
  if (r > RowCount + 1) {
    dc->SetTxtClrStr(ps.clrEx.c_str());
    dc->SetBkClrStr(ps.bclrEx.c_str());
    dc->SelBrush(ps.brEx);
  } else {
    dc->SetTxtClrStr(ps.clr.c_str());
    // An unbounded table has no filler column.
    const bool dimmed = (ColCount > 0 && c == ColCount + 1) || r == RowCount + 1 || greyed;
    // The sub colour wins over everything. After it come the current row and the alternating
    // stripe, and only then the shade for fillers and greyed cells. A greyed cell in the current
    // row is therefore painted in clrCur, not in the shade.
    const std::u16string* bk;
    HBRUSH br;
    if (!dimmed || highlighted || alternate) {
      if (sub) bk = &ps.clrSub, br = ps.brSub;
      else if (highlighted) bk = &ps.clrCur, br = ps.brCur;
      else if (alternate) bk = &ps.alternClr, br = ps.brAlt;
      else bk = &ps.bclr, br = ps.brBack;
    } else {
      if (sub) bk = &ps.clrSub, br = ps.brSub;
      else bk = &ps.shade, br = ps.brShade;
    }
    dc->SetBkClrStr(bk->c_str());
    dc->SelBrush(br);
  }
  UseFont(ps, dc, 0, 0);
  if (!ps.gridPen) {
    dc->SelPen(ps.penGrid);
    ps.gridPen = true;
  }
  dc->DrawLineH(X, Y + rh - 1, cw, ps.cl, ps.ct, ps.cr, ps.cb);
  dc->DrawLineV(X + cw - 1, Y, rh - 1, ps.cl, ps.ct, ps.cr, ps.cb);
  DrawCellTxt(ps, c, r, X, Y, cw - 1, rh - 1);

  // The current cell's frame runs on into its neighbours.
  if (ps.focusShown) {
    // Neighbours painted after the current cell would cut into its frame, so each one draws the
    // part that falls on its own edge. These are display positions.
    const int c0 = CurCol + 1, r0 = CurRow + 1;
    const int L = ps.cl, T = ps.ct, R = ps.cr, B = ps.cb;
    // Finds the next visible column in one direction, or -1. If the current column is 5 and 4 is
    // hidden, the cell in column 3 finds 5 on its right and draws the frame's left side.
    auto nextShown = [&](int from, int step) {
      for (int k = from + step; k > 0 && k < ColCount + 2 && k < tbl::kMaxDisplayPos; k += step)
        if (!ColHidden(k - 1, true)) return k;
      return -1;
    };
    if (c == c0 && r == r0 - 1) {
      dc->SelPen(ps.penDark);
      dc->DrawLineH(X, Y + rh - 1, cw, L, T, R, B);
      dc->SelPen(ps.penTxt);
      dc->DrawLineH(X, Y + rh - 2, cw - 1, L, T, R, B);
      dc->DrawPixelRgb(X + cw - 1, Y + rh - 2, 63, 63, 63, L, T, R, B);
      ps.gridPen = false;
    } else if (c == c0 && r == r0 + 1) {
      dc->SelPen(ps.penTxt);
      dc->DrawLineH(X, Y, cw, L, T, R, B);
      dc->DrawPixelRgb(X + cw - 1, Y, 63, 63, 63, L, T, R, B);
      ps.gridPen = false;
    } else if (r == r0 && c < ColCount && nextShown(c, 1) == c0) {
      dc->SelPen(ps.penDark);
      dc->DrawLineV(X + cw - 1, Y, rh, L, T, R, B);
      dc->SelPen(ps.penTxt);
      dc->DrawLineV(X + cw - 2, Y, rh - 1, L, T, R, B);
      dc->DrawPixelRgb(X + cw - 2, Y + rh - 1, 63, 63, 63, L, T, R, B);
      ps.gridPen = false;
    } else if (r == r0 && c > 0 && nextShown(c, -1) == c0) {
      dc->SelPen(ps.penTxt);
      dc->DrawLineV(X, Y, rh - 1, L, T, R, B);
      dc->DrawPixelRgb(X, Y + rh - 1, 63, 63, 63, L, T, R, B);
      ps.gridPen = false;
    } else if (c == c0 - 1 && r == r0 - 1) {
      // The diagonal neighbours only add corner pixels. Each pixel brings its own colour, so the
      // selected pen and gridPen stay as they are.
      dc->DrawPixelRgb(X + cw - 2, Y + rh - 2, 0, 0, 0, L, T, R, B);
      dc->DrawPixelRgb(X + cw - 1, Y + rh - 2, 63, 63, 63, L, T, R, B);
      dc->DrawPixelRgb(X + cw - 2, Y + rh - 1, 63, 63, 63, L, T, R, B);
      dc->DrawPixelRgb(X + cw - 1, Y + rh - 1, 63, 63, 63, L, T, R, B);
    } else if (c == c0 + 1 && r == r0 - 1) {
      dc->DrawPixelRgb(X, Y + rh - 2, 0, 0, 0, L, T, R, B);
      dc->DrawPixelRgb(X, Y + rh - 1, 63, 63, 63, L, T, R, B);
    } else if (c == c0 - 1 && r == r0 + 1) {
      dc->DrawPixelRgb(X + cw - 2, Y, 0, 0, 0, L, T, R, B);
      dc->DrawPixelRgb(X + cw - 1, Y, 63, 63, 63, L, T, R, B);
    } else if (c == c0 + 1 && r == r0 + 1) {
      dc->DrawPixelRgb(X, Y, 0, 0, 0, L, T, R, B);
    }
  }
  if (r == RowCount + 2) {
    // The first fixed record gets a top line in the table's background colour, drawn last because
    // the fill would cover it.
    dc->SelPen(ps.penBack);
    ps.gridPen = false;
    dc->DrawLineH(X, Y, cw - 1, ps.cl, ps.ct, ps.cr, ps.cb);
  }
}

// ==== Cell text =================================================================================

void ObjTbl::DrawCellTxt(PaintState& ps, int c, int r, int x, int y, int w, int h) {
  DevCon* dc = ps.dc;
  std::u16string text;
  bool has = false;
  if (c == 0) {
    // In a bounded table the filler and the fixed records have no caption. With a RowCount of 0
    // each row below the header gets one, its number if none is stored.
    if (r != 0 && !(r > RowCount && RowCount != 0)) {
      const zchar* cap = GetLineCell(Lines, r - 1, kRowCaption);
      text = Empty(cap) ? Num(r) : std::u16string(cap);
      has = true;
    }
  } else if (r == 0) {
    if (!(ColCount != 0 && c > ColCount)) {
      text = Txt(GetColTitle(c - 1));
      has = true;
    }
  } else if (const zchar* id = ColId(c - 1)) {
    const std::u16string col = id;
    const std::u16string key = GetRowKey(r - 1);
    text = Txt(GetCellTxt(key.c_str(), col.c_str(), 1));
    has = true;
  }
  if (!has || text.empty()) {
    // An empty cell still has to be filled with the brush its painter selected, or whatever was on
    // screen before would remain.
    dc->FillRect(x, y, w, h, ps.cl, ps.ct, ps.cr, ps.cb);
    return;
  }
  const int colType = c >= 1 ? GetLineCellInt(Lines, c - 1, kColType) : tbl::kText;
  int type = colType;
  // Row types are stored one higher than the type itself, so 0 means none: it becomes -1 here and
  // the column's type stays in force.
  const int rowType = r >= 1 && c >= 1 ? GetLineCellInt(Lines, r - 1, kRowType) - 1 : -1;
  if (c >= 1 && r >= 1 && rowType >= 0) type = rowType;
  if (c == 0 || r == 0) type = tbl::kText;
  int hPlace = 1, vPlace = ctl::kPlaceCentre;
  zchar out[kTxtSize];
  const zchar* fmt = c >= 1 ? GetLineCell(Lines, c - 1, kColFmt) : nullptr;
  switch (type) {
    case tbl::kNumber: {
      const std::u16string key = GetRowKey(r - 1);
      const std::u16string col = Txt(ColId(c - 1));
      // Formatting starts from the text fetched with 0 as the last argument, not from the one
      // fetched above with 1.
      const std::u16string stored = Txt(GetCellTxt(key.c_str(), col.c_str(), 0));
      const bool own = rowType >= 0;
      const int nd = own ? GetLineCellInt(Lines, r - 1, kRowNd) : GetLineCellInt(Lines, c - 1, kColNd);
      const zchar* f = own ? GetLineCell(Lines, r - 1, kRowFmt) : nullptr;
      if (Empty(f)) f = fmt;
      if (Empty(f)) f = Host->GetNumberFmt();
      ctl::FmtNumTxt(out, kTxtSize, stored.c_str(), nd, f, 1, 1);
      ps.numBuf = out;
      text = ps.numBuf;
      hPlace = -1, vPlace = 0;
      break;
    }
    case tbl::kDate: {
      const std::u16string mask = Txt(Empty(fmt) ? Host->GetDateFmt(1) : fmt);
      int order, yearForm, yy, mm, dd;
      zchar sep;
      ParseDateMask(mask.c_str(), &order, &sep, &yearForm);
      ParseDateTxt(text.c_str(), &yy, &mm, &dd, order);
      ctl::FmtDateTxt(out, yy, mm, dd, order, sep, yearForm);
      text = out;
      hPlace = 2, vPlace = 0;
      break;
    }
    case tbl::kTime:
      ctl::NormTimeTxt(out, text.c_str());
      text = out;
      hPlace = 2, vPlace = 0;
      break;
    case tbl::kTimestamp: {
      const std::u16string mask = Txt(Empty(fmt) ? Host->GetDateFmt(1) : fmt);
      ctl::ConvDateTimeTxt(out, kTxtSize, mask.c_str(), mask.c_str(), text.c_str(), 2);
      text = out;
      hPlace = 2, vPlace = 0;
      break;
    }
    default:
      // The title of a number column is placed like its numbers. The column's type is asked
      // because type itself has been set to text for all heads.
      if (r == 0 && c >= 1 && colType == tbl::kNumber) hPlace = -1;
      if (r == 0) {
        vPlace = ctl::kPlaceCentre;
      } else {
        // Each row's setting places its texts: 1 gives 0, -1 gives -1, and any other value gives
        // the centre.
        const int just = GetLineCellInt(Lines, r - 1, kJustify);
        vPlace = just == 1 ? 0 : just == -1 ? -1 : ctl::kPlaceCentre;
      }
      break;
  }
  ctl::DrawTxtAligned(text.c_str(), hPlace, vPlace, x, y, w, h, dc, ps.cl, ps.ct, ps.cr, ps.cb);
}

// ==== HTML =======================================================================================

// A plain tree of the visible texts: "tbl" (its text the table's id, the paint geometry as
// attributes), a child "r" per row but the filler, in it a "c" per column but hidden ones.
int ObjTbl::WriteHtml(int, int, EXml* parent) {
  if (!parent || !Host) return 1;
  const std::u16string id = Txt(Host->GetAtt(u"id", 0, 0));
  EXml* t = parent->AddChild(u"tbl", id.c_str());
  if (!t) return 1;
  int x = 0, y = 0, w = 0, h = 0;
  Host->GetPaintDim(nullptr, nullptr, &x, &y, &w, &h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr);
  t->SetAttVal(u"x", Num(x).c_str());
  t->SetAttVal(u"y", Num(y).c_str());
  t->SetAttVal(u"w", Num(w).c_str());
  t->SetAttVal(u"h", Num(h).c_str());
  // An unbounded table has no column count, so ColLimit takes its place.
  const int cols = std::min(ColCount > 0 ? ColCount : ColLimit(), tbl::kMaxDisplayPos);
  std::vector<int> shown;
  for (int c = 0; c <= cols; ++c) {
    if (c > 0) {
      const zchar* id2 = ColId(c - 1);
      const zchar* v = id2 ? Host->FindChildAtt(std::u16string(id2).c_str(), u"visible") : nullptr;
      if (ctl::IsOff(v)) continue;
    }
    shown.push_back(c);
  }
  const int lastRow = std::min(RowCount + 1 + FixedRecCount, tbl::kMaxRowIndex + 2);
  for (int r = 0; r <= lastRow; ++r) {
    if (r == RowCount + 1) continue;
    EXml* row = t->AddChild(u"r", nullptr);
    if (!row) continue;
    for (int c : shown) {
      std::u16string text;
      if (c == 0) {
        if (r != 0 && !(r > RowCount && RowCount != 0)) {
          const zchar* cap = GetLineCell(Lines, r - 1, kRowCaption);
          text = Empty(cap) ? Num(r) : std::u16string(cap);
        }
      } else if (r == 0) {
        text = Txt(GetColTitle(c - 1));
      } else if (const zchar* cid = ColId(c - 1)) {
        const std::u16string col = cid;
        const std::u16string key = GetRowKey(r - 1);
        // The text goes out as fetched, without the number, date and time formatting that
        // DrawCellTxt applies.
        text = Txt(GetCellTxt(key.c_str(), col.c_str(), 0));
      }
      // Empty cells are written too, so every row has the same number of "c" children. With three
      // columns and the second hidden, that is three: the caption and columns 1 and 3.
      row->AddChild(u"c", text.c_str());
    }
  }
  return 1;
}
