// Export of an export tree: cell tree, column grid, XHTML layout, text walk and output.
#include "zfrn/pages/report/RepExport.h"

#include <algorithm>

#include "api/ApiTbl.h"
#include "shared/Escape.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"
#include "zfrn/pages/report/HtmlWriter.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

constexpr int kMaxDepth = 512;  // deeper export trees are cut, never recursed without bound

std::u16string NameOf(EXml* n) { return n ? n->GetName() : u""; }

int AttNum(EXml* n, const zchar* name) { return n ? TxtToInt(n->GetAttVal(name)) : 0; }

// The ranges stop at 16 bits and leave out the surrogates (0xD800 to 0xDFFF), so a name with a
// character beyond 0xFFFF is refused.
bool IsNameStart(zchar c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

bool IsNameChr(zchar c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Keeps the vector sorted and free of duplicates, which EdgeIndex needs for its binary search: 50
// goes between 0 and 100, a second 100 changes nothing.
void InsertEdge(std::vector<int>& edges, int v) {
  auto it = std::lower_bound(edges.begin(), edges.end(), v);
  if (it == edges.end() || *it != v) edges.insert(it, v);
}

// Exact only for a value that InsertEdge has put in; any other value gives the index of the next
// larger edge, or the size when there is none.
int EdgeIndex(const std::vector<int>& edges, int v) {
  auto it = std::lower_bound(edges.begin(), edges.end(), v);
  return static_cast<int>(it - edges.begin());
}

}  // namespace

std::u16string HtmlEscape(const zchar* text, bool attribute) {
  std::u16string out;
  if (!text) return out;
  const SpaceSecMat& t = EntityTable();
  for (const zchar* p = text; *p; ++p) {
    const zchar c = *p;
    const bool esc = c == '&' || c == '<' || (attribute ? c == '"' : c == '>');
    const SpaceSecObj* e = nullptr;
    // A character that needs no escape skips the table search; one that needs it but has no table
    // entry is copied as it stands.
    for (int i = 0; esc && i < kNamedEntityCount; ++i)
      if (t.items[i].chr == c) e = &t.items[i];
    if (e) out.append(e->txt, static_cast<size_t>(e->len));
    else out += c;
  }
  return out;
}

bool IsXmlName(const zchar* name) {
  // An empty name fails here too, because its terminator is no start character, so the loop below
  // never reads past the end.
  if (!name || !IsNameStart(*name)) return false;
  for (const zchar* p = name + 1; *p; ++p)
    if (!IsNameChr(*p)) return false;
  return true;
}

// ---- Cell tree and column grid -----------------------------------------------------------------

ELM::ELM(EXml* n) : node(n) {
  x = AttNum(n, u"x");
  y = AttNum(n, u"y");
  w = AttNum(n, u"w");
  h = AttNum(n, u"h");
}

// Children become cells of the current row, and a "br" child opens the next one without being a
// cell itself. So a, br, b gives two rows, and a trailing "br" leaves an empty last row. At the
// depth limit a cell keeps its box but gets no rows.
TBL::TBL(EXml* n, int depth) : ELM(n) {
  if (!n || depth >= kMaxDepth) return;
  const size_t count = n->GetChildCount(nullptr);
  for (size_t i = 0; i < count; ++i) {
    EXml* child = n->GetChildAt(i);
    if (NameOf(child) == u"br") {
      rows.emplace_back();
      continue;
    }
    if (rows.empty()) rows.emplace_back();
    rows.back().push_back(std::make_unique<TBL>(child, depth + 1));
  }
}

// Each table gets a grid of its own: nested cells add their edges to the nested table, not to this
// one. Cells at x 0 width 100 and x 100 width 50 give the edges 0, 100, 150, which are two
// columns.
void TBL::CollectEdges() {
  for (auto& row : rows)
    for (auto& cell : row) {
      InsertEdge(edges, cell->x);
      InsertEdge(edges, cell->x + cell->w);
      if (!cell->rows.empty()) cell->CollectEdges();
    }
}

// Needs the complete edges from CollectEdges, since a later insertion would shift the indexes. On
// the edges 0, 100, 150 a cell at x 0 with width 150 gets column 0 and span 2; a cell of zero
// width gets span 0.
void TBL::AssignCols() {
  for (auto& row : rows)
    for (auto& cell : row) {
      cell->col = EdgeIndex(edges, cell->x);
      cell->span = EdgeIndex(edges, cell->x + cell->w) - cell->col;
      if (!cell->rows.empty()) cell->AssignCols();
    }
}

// ---- XHTML layout ------------------------------------------------------------------------------

HtmlE* TBL::WriteCellElm(TBL* cell, HtmlE* td) {
  EXml* n = cell->node;
  HtmlE* elm = td;
  // A "table" node gets no element here: its attributes go on the td, and WriteHtml adds the table
  // itself when the cell has rows.
  if (NameOf(n) != u"table") {
    const std::u16string text = HtmlEscape(n ? n->GetVal() : nullptr, false);
    elm = td->NvoChild(n ? n->GetName() : u"", text.c_str(), td->GetLevel() + 1, 1, 1);
  }
  const size_t count = n ? n->GetAttCount() : 0;
  for (size_t i = 0; i < count; ++i) {
    const std::u16string name = n->GetAttName(i) ? n->GetAttName(i) : u"";
    const zchar* val = n->GetAttValAt(i);
    if (name.empty() || !val || !*val) continue;
    // The box has already been turned into columns and widths, so it is not copied as attributes.
    if (name == u"x" || name == u"y" || name == u"w" || name == u"h") continue;
    const std::u16string v = HtmlEscape(val, true);
    // A leading underscore sends the attribute to the td instead of the inner element, without the
    // underscore: "_align" becomes "align" on the td. This works even when the element is null.
    if (name[0] == '_') {
      if (IsXmlName(name.c_str() + 1)) td->SetAtt(name.c_str() + 1, v.c_str(), -1);
    } else if (elm && IsXmlName(name.c_str())) {
      elm->SetAtt(name.c_str(), v.c_str(), -1);
    }
  }
  return elm;
}

void TBL::WriteCell(TBL* cell, HtmlE* tr, int column, int cols) {
  const bool vr = NameOf(cell->node) == u"_vr";
  // The edges are those of this table, so the call must go through the table that owns the row.
  // Columns 0 and 1 on the edges 0, 100, 150 give 150 * 88 / 100 = 132. A span of 0 is measured as
  // one column, and a column of -1 gives no width.
  const int width = column >= 0 && !vr
                        ? (edges[static_cast<size_t>(column + std::max(cols, 1))] - edges[static_cast<size_t>(column)]) * 88 / 100
                        : 0;
  HtmlE* td = tr->AddTd(nullptr, cols, 0, width, 0);
  if (NameOf(cell->node) == u"tbl") {
    // A table control: its rows and cells as they stand, in a bordered table.
    EXml* n = cell->node;
    HtmlE* inner = td->AddTable(1, 0, 0, 0);
    inner->SetAtt(u"bgcolor", HtmlEscape(n->GetAttVal(u"bclr"), true).c_str(), -1);
    const zchar* border = n->GetAttVal(u"border");
    // SetAtt would append to an existing value, making "12" out of 1 and 2, so the value is
    // replaced through the attribute at index 0, which must be the border.
    if (border && *border) inner->GetAttAt(0)->SetVal(HtmlEscape(border, true).c_str(), -1);
    const size_t nrows = n->GetChildCount(nullptr);
    for (size_t r = 0; r < nrows; ++r) {
      EXml* rowNode = n->GetChildAt(r);
      HtmlE* htr = inner->AddTr();
      const size_t ncells = rowNode->GetChildCount(nullptr);
      for (size_t c = 0; c < ncells; ++c)
        htr->AddTd(HtmlEscape(rowNode->GetChildAt(c)->GetVal(), false).c_str(), 0, 0, 0, 0);
      if (ncells == 0) htr->AddTd(nullptr, 0, 0, 0, 0);  // a row always holds a cell
    }
    if (nrows == 0) inner->AddTr()->AddTd(nullptr, 0, 0, 0, 0);
    // The children have been written directly above, so the grid layout below must not write them
    // a second time.
    return;
  }
  HtmlE* elm = WriteCellElm(cell, td);
  if (!cell->rows.empty()) cell->WriteHtml(elm ? elm : td);
}

void TBL::WriteHtml(HtmlE* parent) {
  TBL* t = this;
  // Skips wrappers that hold nothing but one nested table, so they add no table level to the
  // output. From here on the rows, edges and node of t count, not those of this object.
  while (t->rows.size() == 1 && t->rows[0].size() == 1) {
    TBL* only = t->rows[0][0].get();
    if (only->rows.empty() || NameOf(only->node) != u"table") break;
    t = only;
  }
  if (t->rows.empty()) return;
  HtmlE* table = parent->AddTable(0, 0, 0, 0);
  if (t->node) {
    const zchar* bg = t->node->GetAttVal(u"bgcolor");
    if (bg && *bg) table->SetBgClrTxt(bg);
  }
  // Without any cell there are no edges and this is -1; the column loop is then skipped and each
  // row gets the single empty cell at its end.
  const int cols = static_cast<int>(t->edges.size()) - 1;
  for (auto& row : t->rows) {
    HtmlE* tr = table->AddTr();
    size_t k = 0;
    int written = 0;
    for (int c = 0; c < cols;) {
      // Each pass takes a cell or moves one column on, so a cell with span 0 leaves c where it is
      // and the walk still ends.
      if (k < row.size() && row[k]->col <= c) {
        // A cell the walk has passed (one starting where its predecessor did) takes the
        // next free column rather than being dropped.
        TBL* cell = row[k++].get();
        const int span = std::min(cell->col == c ? cell->span : std::max(cell->span, 1), cols - c);
        t->WriteCell(cell, tr, c, span);
        c += span;
      } else {
        HtmlE* td = tr->AddTd(nullptr, 0, 0, 0, 0);
        // Three calls build one style value, because SetAtt appends to a name already set; their
        // order matters. A gap from 100 to 200 gives "min-width:88px; ".
        td->SetAtt(u"style", u"min-width:", -1);
        td->SetAtt(u"style", (FromUtf8(std::to_string((t->edges[static_cast<size_t>(c + 1)] - t->edges[static_cast<size_t>(c)]) * 88 / 100)) + u"px").c_str(), -1);
        td->SetAtt(u"style", u"; ", -1);
        ++c;
      }
      ++written;
    }
    // Cells left after the last column are still written, without a width. A zero-width cell on
    // the rightmost edge ends here, as its column equals cols.
    for (; k < row.size(); ++k, ++written) t->WriteCell(row[k].get(), tr, -1, 0);
    if (!written) tr->AddTd(nullptr, 0, 0, 0, 0);
  }
}

// ---- Text walk -----------------------------------------------------------------------------------

namespace {

void WalkTxt(std::u16string& out, EXml* node, int format, int depth) {
  if (!node || depth >= kMaxDepth) return;
  const zchar* v = node->GetVal();
  // A node's value comes before its children's. A "br" node that has a value writes that value and
  // no line end.
  if (v && *v) {
    out += v;
    out += u' ';
  } else if (NameOf(node) == u"br") {
    out += u'\r';
    if (format == 0) out += u'\n';
  }
  const size_t n = node->GetChildCount(nullptr);
  for (size_t i = 0; i < n; ++i) WalkTxt(out, node->GetChildAt(i), format, depth + 1);
}

}  // namespace

void WriteTxtNodes(std::u16string& out, EXml* node, int format) { WalkTxt(out, node, format, 0); }

// ---- Export --------------------------------------------------------------------------------------

int ExportRepTbl(const zchar* path, EXml* root, int format) {
  FrnCtx& f = Frn();
  if (!root || !f.api) return 0;
  const bool toFile = path && *path;
  if (format == 1) {
    TBL cells(root);
    // The order is fixed: edges first, then columns, then WriteHtml, which reads both.
    cells.CollectEdges();
    cells.AssignCols();
    HtmlPag2 page;
    HtmlE* body = page.NvoPag(u"Reporte Orvath ERP");
    if (!cells.rows.empty() && !cells.rows[0].empty() && cells.rows[0][0]->node) {
      const zchar* bg = cells.rows[0][0]->node->GetAttVal(u"bgcolor");
      if (bg && *bg) body->SetBgClrTxt(bg);
    }
    cells.WriteHtml(body);
    // The text belongs to page, so page must live until the text has been saved or put on the
    // clipboard.
    const zchar* text = page.GetHtmlTxt();
    if (!toFile) return f.win && f.win->SetClipTxt(text, -1, 4) ? 1 : 0;
    const std::u16string p = path;
    const size_t slash = p.find_last_of(u"\\/");
    // For "C:\out\r.htm" this makes "C:\out". A separator at position 0 leaves no folder name to
    // make. The result is not checked here; only TxtSave decides the return value.
    if (slash != std::u16string::npos && slash > 0 && f.api->DirMake)
      f.api->DirMake(p.substr(0, slash).c_str());
    return f.api->TxtSave && f.api->TxtSave(path, text, 0) ? 1 : 0;
  }
  std::u16string text;
  WriteTxtNodes(text, root, format);
  // An empty text ends here, before the clipboard or a file is touched.
  if (text.empty()) return 0;
  // Gets only the buffer, so it cannot adjust the string's length; the calls below therefore pass
  // c_str() and no size.
  UnescTxt(text.data());
  if (!toFile) return f.win && f.win->SetClipTxt(text.c_str(), -1, 0) ? 1 : 0;
  return f.api->TxtSave && f.api->TxtSave(path, text.c_str(), 0) ? 1 : 0;
}
