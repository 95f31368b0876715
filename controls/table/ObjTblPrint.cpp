// ObjTbl: the print job of the "print" command and the print of a print document: a ruled
// grid with bold column titles under the title lines and the page line, paged by height.
//
// Sections: the print job | the document print
#include <algorithm>
#include <string>
#include <vector>

#include "controls/common/CtlDates.h"
#include "controls/common/CtlLib.h"
#include "controls/common/FmtEntry.h"
#include "controls/table/ObjTbl.h"
#include "controls/table/TblTypes.h"
#include "ctl/ObjBs.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"

namespace {

std::u16string Txt(const zchar* s) { return s ? s : u""; }
std::u16string Num(long long v) { return FromUtf8(std::to_string(v)); }

std::u16string Trim(std::u16string s) {
  const size_t b = s.find_first_not_of(u' ');
  if (b == std::u16string::npos) return u"";
  const size_t e = s.find_last_not_of(u' ');
  return s.substr(b, e - b + 1);
}

std::vector<std::u16string> Split(const std::u16string& s, zchar sep) {
  std::vector<std::u16string> out;
  if (s.empty()) return out;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(sep, from);
    out.push_back(s.substr(from, at == std::u16string::npos ? std::u16string::npos : at - from));
    if (at == std::u16string::npos) break;
    from = at + 1;
  }
  return out;
}

// Cell [a][b][c] of a three-level document, null when missing.
const zchar* DocCell(EXml* doc, int a, int b, int c) {
  EXml* x = doc ? doc->GetChildAt(static_cast<size_t>(a)) : nullptr;
  EXml* y = x ? x->GetChildAt(static_cast<size_t>(b)) : nullptr;
  EXml* z = y ? y->GetChildAt(static_cast<size_t>(c)) : nullptr;
  return z ? z->GetVal() : nullptr;
}

size_t Kids(EXml* doc, int a, int b) {
  EXml* x = doc ? doc->GetChildAt(static_cast<size_t>(a)) : nullptr;
  EXml* y = x && b >= 0 ? x->GetChildAt(static_cast<size_t>(b)) : x;
  return y ? y->GetChildCount(nullptr) : 0;
}

// An option's switch value: "1", or a word that begins with Y or S (yes, si).
bool On(const zchar* v) {
  return v && (TxtToInt(v) == 1 || *v == u'Y' || *v == u'y' || *v == u'S' || *v == u's');
}

// The page line, and the text it is measured with.
constexpr char16_t kPageLine[] = u"Orvath  Pag ";

constexpr int kMargin = 15;        // millimetres on every side
constexpr double kScale = 100;     // logical units per 10 millimetres
constexpr int kCellPad = 5;        // units between a cell's text and its rules
constexpr int kDefFontSize = 30;

}  // namespace

// ==== The print job ==============================================================================

// Arguments: child 1 the options ("header:", "printer:", "pagL:", "landscape:", "prompt:",
// "font:", "hfont:", separated by ";"), child 2 a font, child 3 a header font.
int ObjTbl::PrintJob(EXml* args) {
  EXml* job = CtlNvoElm();
  if (!job || !Host) {
    CtlDelElm(job);
    return 0;
  }
  const int T = GetRowTotal(), F = FixedRecCount;
  // An unbounded table prints the columns it has.
  const int C = std::min(ColCount > 0 ? ColCount : ColLimit(), tbl::kMaxDisplayPos);
  auto arg = [&](size_t i) { EXml* k = args ? args->GetChildAt(i) : nullptr; return Txt(k ? k->GetVal() : nullptr); };
  std::u16string header, printer, pagL, landscape, prompt, font = arg(2), hfont = arg(3);
  for (const std::u16string& item : Split(arg(1), u';')) {
    const std::u16string o = Trim(item);
    auto take = [&](std::u16string_view name, std::u16string* into) {
      if (o.compare(0, name.size(), name) != 0) return false;
      *into = o.substr(name.size());
      return true;
    };
    take(u"header:", &header) || take(u"printer:", &printer) || take(u"pagL:", &pagL) ||
        take(u"landscape:", &landscape) || take(u"prompt:", &prompt) || take(u"font:", &font) ||
        take(u"hfont:", &hfont);
  }
  // The rows printed: the data rows but the one the user may append, then the fixed
  // records (rows past the filler row, as GetRowKey numbers them).
  std::vector<int> rows;
  for (int r = 0; r < T - AutoAppend; ++r) rows.push_back(r);
  for (int f = 0; f < F; ++f) rows.push_back(RowCount + 1 + f);
  const int H = static_cast<int>(rows.size()) + 4;
  EXml* grid = job->GetOrAddChildAt(0);
  EXml* size = job->GetOrAddChildAt(1);
  const std::vector<std::u16string> pieces = Split(header, u',');
  const int t = static_cast<int>(pieces.size());
  for (int i = 0; i < t; ++i) SetLineCell(grid, H, i, pieces[static_cast<size_t>(i)].c_str());
  SetLineCell(grid, H, t, u"&");
  // Hidden columns are left out; the printed ones close up.
  int k = 0;
  for (int j = 0; j < C; ++j) {
    if (ctl::IsOff(ColDefAtt(j, u"visible"))) continue;
    const std::u16string id = Txt(ColId(j));
    SetLineCell(grid, 0, k, id.c_str());
    SetLineCellInt(grid, 1, k, GetLineCellInt(Lines, j, kColType));
    SetLineCellInt(grid, 3, k, GetLineCellInt(Lines, j, kColNd));
    SetLineCell(grid, H, t + 1 + k, GetColTitle(j));
    for (size_t i = 0; i < rows.size() && !id.empty(); ++i) {
      const std::u16string key = GetRowKey(rows[i]);
      SetLineCell(grid, 4 + static_cast<int>(i), k, GetCellTxt(key.c_str(), id.c_str(), 0));
    }
    ++k;
  }
  SetLineCellInt(size, 0, 1, H);  // the rows and the four heading lines
  SetLineCellInt(size, 0, 2, k);
  SetLineCell(grid, H + 1, 0, font.c_str());
  SetLineCell(grid, H + 1, 1, hfont.c_str());
  SetLineCell(grid, H + 1, 2, printer.c_str());
  SetLineCell(grid, H + 1, 3, pagL.c_str());
  SetLineCell(grid, H + 1, 4, landscape.c_str());
  SetLineCell(grid, H + 1, 5, prompt.c_str());
  const int r = PrintDoc(job, Host);
  CtlDelElm(job);
  Host->Redraw(0);
  return r;
}

// ==== The document print =========================================================================

// The settings row: cell 0 a font (a face, or "face,size"), cell 1 a size or the header
// font, cell 2 the printer, 3 the last page, 4 landscape, 5 the print dialog.
int ObjTbl::PrintDoc(EXml* doc, ObjBs* host) {
  MnjWin* win = CtlWin();
  if (!doc || !host || !win) return 0;
  // Counts are cut to what the document holds.
  const int a = std::clamp(TxtToInt(DocCell(doc, 1, 0, 1)), 4, static_cast<int>(Kids(doc, 0, -1)));
  const int n = std::max(0, a - 4);
  const int m = std::clamp(TxtToInt(DocCell(doc, 1, 0, 2)), 0, static_cast<int>(std::min<size_t>(Kids(doc, 0, 0), tbl::kMaxDisplayPos)));

  // Title lines up to the last "&" among the first m + 10 cells of row a.
  int amp = -1;
  for (int i = 0; i < m + 10; ++i)
    if (TxtCmp(Txt(DocCell(doc, 0, a, i)).c_str(), u"&") == 0) amp = i;
  std::vector<std::u16string> lines;
  for (int i = 0; i < amp; ++i) lines.push_back(Txt(DocCell(doc, 0, a, i)));
  const int t = std::max(amp, 0);

  // The cells as printed: row 0 the titles, rows 1..n the data.
  std::vector<int> types(static_cast<size_t>(m));
  std::vector<std::vector<std::u16string>> cells(static_cast<size_t>(n) + 1, std::vector<std::u16string>(static_cast<size_t>(m)));
  for (int i = 0; i < m; ++i) {
    types[static_cast<size_t>(i)] = TxtToInt(DocCell(doc, 0, 1, i));
    const zchar* title = DocCell(doc, 0, a, t + 1 + i);
    cells[0][static_cast<size_t>(i)] = Txt(title && *title ? title : DocCell(doc, 0, 0, i));
    const int nd = TxtToInt(DocCell(doc, 0, 3, i));
    for (int r = 0; r < n; ++r) {
      const std::u16string v = Txt(DocCell(doc, 0, r + 4, i));
      zchar out[100];
      std::u16string& into = cells[static_cast<size_t>(r) + 1][static_cast<size_t>(i)];
      switch (types[static_cast<size_t>(i)]) {
        case tbl::kNumber:
          ctl::FmtNumVal(out, v.c_str(), nd);
          into = out;
          break;
        case tbl::kDate:
          ctl::ConvDateTxt(out, u"DD/MM/YY", ctl::kDateMaskStored, v.c_str());
          into = out;
          break;
        case tbl::kTimestamp:
          ctl::ConvDateTimeTxt(out, 100, u"DD/MM/YY HH:MM:SS.NNN +ZZ:ZZ", ctl::kDateTimeMask, v.c_str(), 0);
          into = out;
          break;
        default: into = v; break;
      }
    }
  }

  std::u16string face = Txt(DocCell(doc, 0, a + 1, 0));
  int size = 0;
  if (const size_t comma = face.find(u','); comma != std::u16string::npos) {
    size = TxtToInt(face.c_str() + comma + 1);
    face.resize(comma);
  }
  if (size <= 0) size = TxtToInt(DocCell(doc, 0, a + 1, 1));
  if (size <= 0) size = kDefFontSize;
  if (face.empty()) face = u"Arial";
  const std::u16string printer = Txt(DocCell(doc, 0, a + 1, 2));
  const int lastPage = TxtToInt(DocCell(doc, 0, a + 1, 3));
  const int landscape = On(DocCell(doc, 0, a + 1, 4));
  const int prompt = On(DocCell(doc, 0, a + 1, 5));

  int ok = 0;
  DevCon* dc = win->NvoPrnDevCon(host->GetZwnd(), printer.c_str(), prompt, landscape, 0, 0, 1, 0, 0, 0, 1,
                                 lastPage, &ok);
  if (!ok) {
    if (dc) win->DelDevCon(dc);
    return 0;
  }
  // A cancelled dialog leaves a context without a device: nothing is printed.
  if (!dc || !dc->GetHdc()) {
    if (dc) win->DelDevCon(dc);
    return 1;
  }
  dc->StartDoc(u"Docto");
  host->SetPrnHdr(dc);
  dc->SetMargins(kMargin, kMargin, kMargin, kMargin, kScale, kScale);
  int pw = 0, ph = 0;
  dc->GetPagDim(&pw, &ph);

  HFONT body = dc->GetFnt(face.c_str(), size, 0, 0, 0, 0);
  HFONT bold = dc->GetFnt(face.c_str(), size, 0, 700, 0, 0);
  const int L = static_cast<int>(lines.size());
  auto lineFont = [&](int i) {
    const double f = i == L ? 0.8 : i == 0 ? 1.6 : 1.2;
    return dc->GetFnt(face.c_str(), static_cast<int>(size * f), 0, 700, 0, 0);
  };
  // Header lines and every cell measured; a column is its widest text and 10.
  std::vector<int> lineH(static_cast<size_t>(L) + 1), colW(static_cast<size_t>(m)), rowH(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= L; ++i) {
    dc->SelFnt(lineFont(i));
    int w = 0, h = 0;
    const std::u16string text = i == L ? std::u16string(kPageLine) + u"999" : lines[static_cast<size_t>(i)];
    dc->GetTxtDim(&w, &h, text.c_str(), -1);
    lineH[static_cast<size_t>(i)] = h;
  }
  for (int r = 0; r <= n; ++r) {
    dc->SelFnt(r == 0 ? bold : body);
    for (int i = 0; i < m; ++i) {
      int w = 0, h = 0;
      const std::u16string& text = cells[static_cast<size_t>(r)][static_cast<size_t>(i)];
      dc->GetTxtDim(&w, &h, text.empty() ? u" " : text.c_str(), -1);
      colW[static_cast<size_t>(i)] = std::max(colW[static_cast<size_t>(i)], w + 10);
      rowH[static_cast<size_t>(r)] = std::max(rowH[static_cast<size_t>(r)], h);
    }
  }
  int gridW = 0;
  for (int w : colW) gridW += w;
  gridW = std::min(gridW, pw);

  dc->SetTxtClrRgb(0, 0, 0);
  HBRUSH white = dc->GetBrushRgb(255, 255, 255), grey = dc->GetBrushRgb(230, 230, 230),
         rule = dc->GetBrushRgb(150, 150, 150);
  // One row of cells at y: numbers right-aligned, the rest from the left, each clipped
  // inside its column.
  auto drawRow = [&](int r, int y, bool draw) {
    int x = 0;
    for (int i = 0; i < m && x < gridW; ++i) {
      const int cw = colW[static_cast<size_t>(i)];
      const std::u16string& text = cells[static_cast<size_t>(r)][static_cast<size_t>(i)];
      if (draw && !text.empty()) {
        int w = 0, h = 0;
        dc->GetTxtDim(&w, &h, text.c_str(), -1);
        const int tx = types[static_cast<size_t>(i)] == tbl::kNumber ? x + cw - kCellPad - w : x + kCellPad;
        dc->DrawTxt(text.c_str(), tx, y, x + kCellPad, y, std::min(x + cw - kCellPad, gridW) - 1,
                    y + rowH[static_cast<size_t>(r)] - 1, -1, 0);
      }
      x += cw;
    }
  };

  int next = 1;       // the next data row to place, from 1
  bool open = false;  // a drawn page waits for its end
  for (int page = 1; page <= dc->GetPagTo() && (next <= n || page == 1); ++page) {
    const bool draw = page >= dc->GetPagFrom();
    if (draw) open = dc->StartPag() != 0;
    int y = 0;
    for (int i = 0; i <= L; ++i) {
      const std::u16string text = i == L ? std::u16string(kPageLine) + Num(page) : lines[static_cast<size_t>(i)];
      if (draw) {
        dc->SelFnt(lineFont(i));
        dc->SetBkClrRgb(255, 255, 255);
        int w = 0, h = 0;
        dc->GetTxtDim(&w, &h, text.c_str(), -1);
        const int x = i == L ? gridW - w : std::max(0, (gridW - w) / 2);
        dc->DrawTxt(text.c_str(), x, y, 0, y, gridW - 1, y + lineH[static_cast<size_t>(i)] - 1, -1, 0);
      }
      y += lineH[static_cast<size_t>(i)];
    }
    y += 1;
    const int titleY = y;
    if (draw) {
      dc->SelBrush(grey);
      dc->FillRect(0, y, gridW, rowH[0], 0, y, gridW - 1, y + rowH[0] - 1);
      dc->SelFnt(bold);
      dc->SetBkClrRgb(230, 230, 230);
      drawRow(0, y, true);
    }
    y += rowH[0];
    const int dataY = y;
    dc->SelFnt(body);
    // Bands switch after every third row of the document; each page starts white.
    bool greyBand = false;
    while (next <= n && (y + rowH[static_cast<size_t>(next)] <= ph || y == dataY)) {
      const int rh = rowH[static_cast<size_t>(next)];
      if (draw) {
        dc->SelBrush(greyBand ? grey : white);
        dc->FillRect(0, y, gridW, rh, 0, y, gridW - 1, y + rh - 1);
        if (greyBand) dc->SetBkClrRgb(230, 230, 230);
        else dc->SetBkClrRgb(255, 255, 255);
        drawRow(next, y, true);
      }
      y += rh;
      if (next % 3 == 0) greyBand = !greyBand;
      ++next;
    }
    if (draw) {
      dc->SelBrush(rule);
      dc->FillRect(0, titleY, gridW, 1, 0, 0, pw, ph);
      dc->FillRect(0, dataY, gridW, 1, 0, 0, pw, ph);
      dc->FillRect(0, y, gridW, 1, 0, 0, pw, ph);
      int x = 0;
      for (int i = 0; i < m && x <= gridW; ++i) {
        dc->FillRect(x, titleY, 1, y - titleY + 1, 0, 0, pw, ph);
        x += colW[static_cast<size_t>(i)];
      }
      dc->FillRect(std::min(x, gridW), titleY, 1, y - titleY + 1, 0, 0, pw, ph);
      // The last page is ended with the document.
      if (next <= n && page < dc->GetPagTo()) {
        dc->EndPag();
        open = false;
      }
    }
  }
  if (open) dc->EndPag();
  dc->EndDoc();
  win->DelDevCon(dc);
  return 1;
}
