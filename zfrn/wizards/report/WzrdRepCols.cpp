// The report's column tree, its cell layout, the widest row, the title lines, and the
// checks of its limits and names.
#include "zfrn/wizards/report/WzrdRepCols.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "api/ApiTbl.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"

namespace {

using Str = std::u16string;

Str Txt(EXml* e, const zchar* name) {
  EXml* c = e->GetChild(name, 0, 0, 0);
  return c ? c->GetVal() : u"";
}
int Int(EXml* e, const zchar* name) {
  EXml* c = e->GetChild(name, 0, 0, 0);
  return c ? c->GetValInt() : 0;
}

// A data path split at its last comma: the parent path, the table's own key, the whole.
struct DataPath {
  Str full, parent, key;
  void Parse(const Str& text) {
    full = text;
    const size_t comma = text.rfind(u',');
    parent = comma == Str::npos ? Str() : text.substr(0, comma);
    key = comma == Str::npos ? text : text.substr(comma + 1);
  }
};

// The alignment point of a column whose row so far ends at cursor c, and where the
// cursor goes after it: a number ends at its point, anything else starts one cell after c.
struct Cell {
  bool number;
  int ncel;
  int Point(int c) const { return number ? c + ncel + 1 : c + 1; }
  int After(int p) const { return number ? p : p + ncel; }
};
Cell CellOf(EXml* entry) { return {entry->GetAttInt(u"ti") == 1, entry->GetAttInt(u"ncel")}; }

void SweepOnce(WzrdRepCtx& ctx, EXml* level, int depth, EXml* anchors) {
  for (size_t i = 0; i < level->GetChildCount(nullptr); ++i) {
    EXml* node = level->GetChildAt(i);
    int c = 2 * depth, n = depth;
    EXml* cols = node->GetChild(u"cols", 0, 0, 0);
    for (size_t k = 0; cols && k < cols->GetChildCount(nullptr); ++k) {
      EXml* entry = cols->GetChildAt(k);
      ++n;
      const Cell cell = CellOf(entry);
      int p = cell.Point(c);
      const zchar* align = entry->GetAttVal(u"align");
      if (*align) {
        EXml* a = anchors->GetChild(align, 0, 1, 0);
        p = std::max(p, a->GetValInt());
        a->SetValInt(p);
        n = std::max(n, a->GetAttInt(u"xcel"));
        a->SetAttInt(u"xcel", n);
      }
      c = cell.After(p);
    }
    if (EXml* child = node->GetChild(u"child", 0, 0, 0)) WzrdRepColSweep(ctx, child, depth + 1, anchors);
  }
}

int CheckNames(EXml* level, WzrdName kind) {
  for (size_t i = 0; level && i < level->GetChildCount(nullptr); ++i) {
    EXml* node = level->GetChildAt(i);
    if (!WzrdIsName(node->GetName(), kind)) return 0;
    if (!CheckNames(node->GetChild(u"hijos", 0, 0, 0), kind)) return 0;
  }
  return 1;
}

Str TrimBlanks(const Str& s) {
  const size_t b = s.find_first_not_of(u' ');
  return b == Str::npos ? Str() : s.substr(b, s.find_last_not_of(u' ') - b + 1);
}

}  // namespace

// ===== Column tree ==============================================================================

namespace {

// One column of the definition with its effective data path: its own, else the last one
// written above it (empty columns never carry one), else none. The path does not depend on
// the level being filled, so the columns are read once and handed to each level by the
// parent path they belong under.
struct ColDef {
  EXml* d;
  Str col;
  bool ownData;  // the entry itself has a data path
  DataPath path;
};
struct ColIndex {
  std::vector<ColDef> defs;
  std::unordered_map<Str, std::vector<size_t>> byParent;  // into defs, in definition order
};

ColIndex IndexCols(EXml* cols) {
  ColIndex ix;
  DataPath last;
  for (size_t i = 0; i < cols->GetChildCount(nullptr); ++i) {
    EXml* d = cols->GetChildAt(i);
    Str col = Txt(d, u"col");
    if (col.empty()) continue;
    const Str data = Txt(d, u"data");
    if (!data.empty()) last.Parse(data);
    if (last.full.empty()) continue;  // before the first path: no table (the library names no child by "")
    ix.byParent[last.parent].push_back(ix.defs.size());
    ix.defs.push_back({d, std::move(col), !data.empty(), last});
  }
  return ix;
}

void FillLevel(EXml* level, const ColIndex& ix, EXml* parents, const Str& encName) {
  const auto found = ix.byParent.find(encName);
  for (size_t at = 0; found != ix.byParent.end() && at < found->second.size(); ++at) {
    const ColDef& c = ix.defs[found->second[at]];
    EXml* d = c.d;
    EXml* node = level->GetChild(c.path.full.c_str(), 0, 1, 0);
    if (!node) continue;
    EXml* nodeCols = node->GetChild(u"cols", 0, 1, 0);
    EXml* child = node->GetChild(u"child", 0, 1, 0);
    EXml* nodeParents = node->GetChild(u"parents", 0, 1, 0);
    EXml* entry = nodeCols->GetChild(c.col.c_str(), 0, 1, 0);
    if (!entry) continue;
    if (c.ownData) {
      if (!*node->GetAttVal(u"data")) {
        node->SetAttVal(u"data", c.path.key.c_str());
        for (const zchar* f : {u"datDscr", u"grdSize", u"grpSize", u"grdWhiteZero"}) node->SetAttVal(f, Txt(d, f).c_str());
        child->SetVal(c.path.key.c_str());
      }
      if (nodeParents->GetChildCount(nullptr) == 0 && parents) nodeParents->CopyChildren(parents);
      nodeParents->AddChildByCode(u'r', static_cast<int>(nodeParents->GetChildCount(nullptr)), c.path.key.c_str());
    }
    if (const int sep = Int(d, u"separator")) node->SetAttInt(u"separator", sep);
    entry->SetAttInt(u"ti", Int(d, u"type"));
    entry->SetAttInt(u"ncel", Int(d, u"ncel"));
    entry->SetAttInt(u"nd", Int(d, u"nd"));
    entry->SetAttVal(u"dscr", Txt(d, u"dscr").c_str());
    entry->SetAttVal(u"align", Txt(d, u"align").c_str());
    entry->SetAttInt(u"sum", Int(d, u"sum"));
    entry->SetAttInt(u"WhiteZero", Int(d, u"WhiteZero"));
    const Str evnts = Txt(d, u"evnts");
    entry->SetAttVal(u"evnts", evnts.c_str());
    entry->SetAttVal(u"tooltip", Txt(d, u"tooltip").c_str());
    if (!evnts.empty()) {
      EXml* events = entry->GetChild(u"events", 0, 1, 1);
      WzrdRepEvents(evnts, [&](const Str& name, const Str& text) {
        events->GetChild(name.c_str(), 0, 1, 1)->SetVal(text.c_str());
        return true;
      });
    }
  }
  for (size_t i = 0; i < level->GetChildCount(nullptr); ++i) {
    EXml* node = level->GetChildAt(i);
    FillLevel(node->GetChild(u"child", 0, 1, 0), ix, node->GetChild(u"parents", 0, 1, 0), node->GetName());
  }
}

}  // namespace

void WzrdRepColTree(WzrdRepCtx&, EXml* level, EXml* cols, EXml* parents, const zchar* encName) {
  if (!level || !cols) return;
  // A table's node is named by its whole path, never by the empty text, so "" stands for
  // the top, whose tables have no parent path.
  FillLevel(level, IndexCols(cols), parents, encName ? encName : u"");
}

// ===== Cell layout ==============================================================================

void WzrdRepColCells(WzrdRepCtx& ctx, EXml* root) {
  WzrdElm anchors(Frn().xml);
  if (!root || !anchors) return;
  WzrdRepColSweep(ctx, root, 0, anchors.Get());
  WzrdRepColPlace(ctx, root, 0, anchors.Get());
}

void WzrdRepColSweep(WzrdRepCtx& ctx, EXml* level, int depth, EXml* anchors) {
  if (!level || !anchors) return;
  // Twice: an anchor that a later table raises moves an earlier table's later columns only
  // on the next sweep.
  SweepOnce(ctx, level, depth, anchors);
  SweepOnce(ctx, level, depth, anchors);
}

void WzrdRepColPlace(WzrdRepCtx& ctx, EXml* level, int depth, EXml* anchors) {
  if (!level || !anchors) return;
  for (size_t i = 0; i < level->GetChildCount(nullptr); ++i) {
    EXml* node = level->GetChildAt(i);
    int c = 2 * depth, n = depth;
    EXml* cols = node->GetChild(u"cols", 0, 0, 0);
    for (size_t k = 0; cols && k < cols->GetChildCount(nullptr); ++k) {
      EXml* entry = cols->GetChildAt(k);
      ++n;
      const Cell cell = CellOf(entry);
      int p = cell.Point(c), nSp = 0, xSp = 0;
      const zchar* align = entry->GetAttVal(u"align");
      if (*align) {
        EXml* a = anchors->GetChild(align, 0, 1, 0);
        const int h = a->GetValInt(), x = a->GetAttInt(u"xcel");
        if (p < h) nSp = h - p, p = h;
        if (n < x) xSp = x - n, n = x;
      }
      entry->SetAttInt(u"nSp", nSp);
      entry->SetAttInt(u"xSp", xSp);
      c = cell.After(p);
      entry->SetAttInt(u"acel", c);
      entry->SetAttInt(u"xcel", n);
    }
    if (EXml* child = node->GetChild(u"child", 0, 0, 0)) WzrdRepColPlace(ctx, child, depth + 1, anchors);
  }
}

void WzrdRepMaxCel(WzrdRepCtx& ctx, int* max, EXml* level, int depth) {
  for (size_t i = 0; max && level && i < level->GetChildCount(nullptr); ++i) {
    EXml* node = level->GetChildAt(i);
    EXml* cols = node->GetChild(u"cols", 0, 0, 0);
    for (size_t k = 0; cols && k < cols->GetChildCount(nullptr); ++k) *max = std::max(*max, cols->GetChildAt(k)->GetAttInt(u"acel"));
    WzrdRepMaxCel(ctx, max, node->GetChild(u"child", 0, 0, 0), depth + 1);
  }
}

void WzrdRepTitles(WzrdRepCtx&, EXml* header, EXml* list, int* max) {
  ApiTbl* api = Frn().api;
  for (size_t i = 0; header && list && i < header->GetChildCount(nullptr); ++i) {
    const Str tit = Txt(header->GetChildAt(i), u"tit");
    int w = 0, h = 0;
    if (!api || !api->MsrGetDim || !api->MsrGetDim(&w, &h, tit.c_str(), -1)) w = 0;
    const int w2 = w / 10 + (w % 10 ? 1 : 0) + 1;
    if (max) *max = std::max(*max, w2);
    EXml* line = list->GetChildByCode(u'r', static_cast<int>(i), 0, 1, 0);
    line->SetAttVal(u"tit", tit.c_str());
    line->SetAttInt(u"w2", w2);
  }
}

// ===== Limits and names =========================================================================

int WzrdRepTreeFits(EXml* level, int depth) {
  const size_t n = level ? level->GetChildCount(nullptr) : 0;
  if (n == 0) return 1;
  if (depth >= kWzrdRepMaxLevels || n > static_cast<size_t>(kWzrdRepMaxTables)) return 0;
  for (size_t i = 0; i < n; ++i)
    if (!WzrdRepTreeFits(level->GetChildAt(i)->GetChild(u"child", 0, 0, 0), depth + 1)) return 0;
  return 1;
}

int WzrdRepNamesOk(EXml* def, EXml* cols) {
  if (!def) return 0;
  if (!WzrdIsName(Txt(def, u"rep"), WzrdName::Page)) return 0;
  const Str fto = Txt(def, u"repFto");
  if (!fto.empty() && !WzrdIsName(fto, WzrdName::Page)) return 0;
  for (size_t i = 0; cols && i < cols->GetChildCount(nullptr); ++i) {
    EXml* d = cols->GetChildAt(i);
    const Str col = Txt(d, u"col");
    if (col.empty()) continue;
    if (!WzrdIsName(col)) return 0;
    const Str data = Txt(d, u"data");
    for (size_t at = 0; !data.empty() && at <= data.size();) {
      size_t comma = data.find(u',', at);
      if (comma == Str::npos) comma = data.size();
      if (!WzrdIsName(data.substr(at, comma - at))) return 0;
      at = comma + 1;
    }
    // Event names become attribute names of the grids, where blanks around them are
    // harmless; the tree keeps them as written.
    if (!WzrdRepEvents(Txt(d, u"evnts"), [](const Str& name, const Str&) { return WzrdIsName(TrimBlanks(name)); }))
      return 0;
  }
  return CheckNames(def->GetChild(u"_z_body", 0, 0, 0), WzrdName::Plain);
}
