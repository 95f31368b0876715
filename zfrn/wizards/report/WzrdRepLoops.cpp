// The report writers that walk the column tree table by table.
//
//   Section numbers and paths
//   Print and export loops
//   Heading rows, detail and sum sections
//   Sum loops
#include "zfrn/wizards/report/WzrdRepLoops.h"

#include <string>
#include <utility>
#include <vector>

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"

namespace {

using Str = std::u16string;

// Kid and Count both accept null, so lookups can be chained and a loop over a missing element
// simply runs zero times.
EXml* Kid(EXml* e, const zchar* name) { return e ? e->GetChild(name, 0, 0, 0) : nullptr; }
size_t Count(EXml* e) { return e ? e->GetChildCount(nullptr) : 0; }

// The hyphen runs that mark a section in the script: //, 27 hyphens, the name, 52 hyphens.
void SecMark(WzrdOut& out, std::u16string_view name) {
  out.Raw(u"//").Raw(Str(27, u'-')).Chr(u' ').Raw(name).Chr(u' ').Raw(Str(52, u'-'));
}

Str Sec(const zchar* prefix, int n) { return prefix + FromUtf8(std::to_string(n)); }

}  // namespace

// ===== Section numbers and paths ================================================================

int WzrdRepSecNum(EXml* counter, int depth, int i) {
  // The enclosing table must already have stored its number at depth - 1, so a walk calls this for
  // a table before going into its children. The second table at the top gets 2, and its third
  // sub-table 10 * 2 + 2 + 1 = 23. Without a counter the parent counts as 0.
  const int parent = depth > 0 && counter ? counter->GetChildByCode(u'r', depth - 1, 0, 1, 0)->GetValInt() : 0;
  const int n = 10 * parent + i + 1;
  if (counter) counter->GetChildByCode(u'r', depth, 0, 1, 0)->SetValInt(n);
  return n;
}

WzrdRepCounter::WzrdRepCounter(EXml* given) : elm_(given) {
  if (elm_) return;
  // The element made here belongs to own_, so the object must stay alive for the whole walk; the
  // walks below keep it as a local and hand its element down to their recursive calls.
  own_.emplace(Frn().xml);
  elm_ = own_->Get();
}

void WzrdRepPath(WzrdOut& out, EXml* node, int depth, EXml* counter) {
  EXml* parents = Kid(node, u"parents");
  auto key = [&](int j) {
    EXml* k = parents ? parents->GetChildByCode(u'r', j, 0, 0, 0) : nullptr;
    return Str(k ? k->GetVal() : u"");
  };
  // Reads the numbers of the ancestors only, so these must be in the counter first. At depth 1,
  // with the keys a and b and an enclosing table numbered 2, the result is "a","r"&i2,"b". At
  // depth 0 it is just the quoted key. A missing key is written as an empty text and a missing
  // number as 0.
  for (int j = 0; j < depth; ++j) {
    EXml* c = counter ? counter->GetChildByCode(u'r', j, 0, 0, 0) : nullptr;
    out.Chr(u'"').Raw(key(j)).Raw(u"\",\"r\"&i").Int(c ? c->GetValInt() : 0).Chr(u',');
  }
  out.Chr(u'"').Raw(key(depth)).Chr(u'"');
}

// ===== Print and export loops ===================================================================

namespace {

// for (var i{N}=0,n{N}=nXml(retXml,{path});i{N}<n{N};i{N}++) {
void LoopLine(WzrdOut& out, int tabs, int n, EXml* node, int depth, EXml* counter) {
  // The section number in the variable names keeps nested loops apart, for example i2 outside and
  // i21 inside. The path also refers to the enclosing loops by these names.
  out.Tabs(tabs).Raw(u"for (var i").Int(n).Raw(u"=0,n").Int(n).Raw(u"=nXml(retXml,");
  WzrdRepPath(out, node, depth, counter);
  out.Raw(u");i").Int(n).Raw(u"<n").Int(n).Raw(u";i").Int(n).Raw(u"++) {").Eol();
}

// The cells before a table's own: the empty cells c{from} ... c{to}.
void EmptyCells(WzrdOut& out, int from, int to) {
  // A range whose end lies before its start writes nothing, which is how the first table of a
  // level and a table at depth 0 get no cells.
  for (int v = from; v <= to; ++v) out.Tabs(3).Raw(u"setXml(tbl,\"r\"&I,\"c").Int(v).Raw(u"\",\"\");").Eol();
}

// The pieces that clear a column's skipped export columns, and the column's own cell number.
int SkipCells(WzrdOut& out, EXml* entry, int depth, int& a) {
  // The parameter a counts the export columns used so far and is moved past the skipped ones; the
  // caller adds 1 for the column itself. At depth 1 with a = 0 and xSp = 2, this clears c2 and c3
  // and returns 4; the next column then gets 5 if it skips none.
  const int skip = entry->GetAttInt(u"xSp");
  for (int q = 0; q < skip; ++q) out.Raw(u"setXml(tbl,\"r\"&I,\"c").Int(depth + a + 1 + q).Raw(u"\",\"\"); ");
  a += skip > 0 ? skip : 0;
  return depth + a + 1;
}

}  // namespace

// Writes each table as a loop with its sub-tables nested inside. The names it sets, z or zs with
// the section number and column, match the input ids WzrdRepDetLines writes, because both walks
// number the tables through WzrdRepSecNum. Changing the order or numbering in one walk means
// changing the other.
void WzrdRepPrintLoops(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, EXml* cols, int depth, EXml* counter) {
  WzrdRepCounter count(counter);
  EXml* ctr = count.Get();
  const int outer = 3 + depth, inner = 4 + depth;
  for (size_t i = 0; i < Count(level); ++i) {
    EXml* node = level->GetChildAt(i);
    const int n = WzrdRepSecNum(ctr, depth, static_cast<int>(i));
    LoopLine(out, outer, n, node, depth, ctr);
    EXml* entries = Kid(node, u"cols");
    for (size_t k = 0; k < Count(entries); ++k) {
      EXml* entry = entries->GetChildAt(k);
      // colPos runs on over the whole walk and is not reset per table: if the first table takes
      // entries 0 to 2, its first sub-table starts at 3. The definition's cols must therefore be
      // in the same depth-first order. The check for a negative value protects the cast to size_t.
      EXml* defEntry = cols && ctx.colPos >= 0 ? cols->GetChildAt(static_cast<size_t>(ctx.colPos)) : nullptr;
      ++ctx.colPos;
      EXml* code = Kid(Kid(defEntry, u"attrib"), u"codeToAdd");
      // The column's own code lines come before its rep.set, so they run before the value is read.
      for (size_t c = 0; c < Count(code); ++c) out.Line(inner, code->GetChildAt(c)->GetVal());
      const Str col = entry->GetName();
      out.Tabs(inner).Raw(u"rep.set(\"z").Int(n).Chr(u'_').Raw(col).Raw(u"\",getXmlAtt(retXml,");
      WzrdRepPath(out, node, depth, ctr);
      out.Raw(u",\"r\"&i").Int(n).Raw(u",\"").Raw(col).Raw(u"\"));").Eol();
    }
    const Str c = Sec(u"C", n);
    out.Tabs(inner).Raw(u"rep.exe(\"").Raw(c).Raw(u"\");");
    SecMark(out, c);
    out.Eol();
    // Written inside the loop and after the row section, so that the sub-table rows follow the row
    // they belong to.
    WzrdRepPrintLoops(ctx, out, Kid(node, u"child"), cols, depth + 1, ctr);
    if (node->GetAttInt(u"separator")) {
      out.Tabs(inner).Raw(u"rep.exe(\"line\");");
      SecMark(out, u"line");
      out.Eol();
    }
    out.Line(outer, u"}");
    // After the closing brace, so each total is set once per table. The path has no row part here:
    // the total is read from the table itself, where WzrdRepSums stores it.
    for (size_t k = 0; k < Count(entries); ++k) {
      EXml* entry = entries->GetChildAt(k);
      if (!entry->GetAttInt(u"sum")) continue;
      const Str col = entry->GetName();
      out.Tabs(outer).Raw(u"rep.set(\"zs").Int(n).Chr(u'_').Raw(col).Raw(u"\",getXmlAtt(retXml,");
      WzrdRepPath(out, node, depth, ctr);
      out.Raw(u",\"").Raw(col).Raw(u"\"));").Eol();
    }
    // Two conditions guard the footer: the table has more than one column, checked now, and more
    // than one row, checked by the script when it runs.
    if (Count(entries) > 1) {
      const Str cf = Sec(u"CF", n);
      out.Tabs(outer).Raw(u"if (nXml(retXml,");
      WzrdRepPath(out, node, depth, ctr);
      out.Raw(u")>1) rep.exe(\"").Raw(cf).Raw(u"\");");
      SecMark(out, cf);
      out.Eol();
    }
  }
}

void WzrdRepExportTits(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, int depth) {
  for (size_t i = 0; i < Count(level); ++i) {
    EXml* node = level->GetChildAt(i);
    EmptyCells(out, 0, static_cast<int>(i) - 1);
    EmptyCells(out, 1, depth);
    EXml* entries = Kid(node, u"cols");
    int a = 0;
    for (size_t k = 0; k < Count(entries); ++k) {
      EXml* entry = entries->GetChildAt(k);
      out.Tabs(3);
      const int v = SkipCells(out, entry, depth, a);
      out.Raw(u"setXml(tbl,\"r\"&I,\"c").Int(v).Raw(u"\",tr(").Lit(entry->GetAttVal(u"dscr")).Raw(u"));").Eol();
      ++a;
    }
    // Ends the title row before the sub-tables are visited, so their titles go to the rows below.
    out.Line(3, u"I++;");
    WzrdRepExportTits(ctx, out, Kid(node, u"child"), depth + 1);
  }
}

void WzrdRepExportRows(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, int depth, EXml* counter) {
  WzrdRepCounter count(counter);
  EXml* ctr = count.Get();
  const int outer = 3 + depth, inner = 4 + depth;
  for (size_t i = 0; i < Count(level); ++i) {
    EXml* node = level->GetChildAt(i);
    const int n = WzrdRepSecNum(ctr, depth, static_cast<int>(i));
    LoopLine(out, outer, n, node, depth, ctr);
    // The leading empty cells shift a table right by its depth. SkipCells then gives the same cell
    // numbers as in WzrdRepExportTits, which keeps values under their titles.
    for (int v = 1; v <= depth; ++v) out.Tabs(inner).Raw(u"setXml(tbl,\"r\"&I,\"c").Int(v).Raw(u"\",\"\");").Eol();
    EXml* entries = Kid(node, u"cols");
    int a = 0;
    for (size_t k = 0; k < Count(entries); ++k) {
      EXml* entry = entries->GetChildAt(k);
      out.Tabs(inner);
      const int v = SkipCells(out, entry, depth, a);
      out.Raw(u"setXml(tbl,\"r\"&I,\"c").Int(v).Raw(u"\",getXmlAtt(retXml,");
      WzrdRepPath(out, node, depth, ctr);
      out.Raw(u",\"r\"&i").Int(n).Raw(u",\"").Raw(entry->GetName()).Raw(u"\"));").Eol();
      ++a;
    }
    // Must come before the sub-table loops; otherwise their first row would be written over this
    // one.
    out.Line(inner, u"I++;");
    WzrdRepExportRows(ctx, out, Kid(node, u"child"), depth + 1, ctr);
    out.Line(outer, u"}");
  }
}

// ===== Heading rows, detail and sum sections ====================================================

namespace {

// <sp n="{n}"/>
void Spacer(WzrdRepCtx& ctx, WzrdOut& out, int n) {
  out.Raw(u"<sp n=\"");
  WzrdAddInt(ctx, out.Str(), n);
  out.Raw(u"\"/>");
}

// The width of a text in cells of 10 units, rounded up.
int Cells(ApiTbl* api, const Str& text) {
  int w = 0, h = 0;
  // Without a measuring function, or when measuring fails, the width is 0, so the caller leaves
  // the title uncut. A width of 95 units gives 10 cells, and 90 gives 9.
  if (!api || !api->MsrGetDim || !api->MsrGetDim(&w, &h, text.c_str(), -1)) w = 0;
  return w / 10 + (w % 10 ? 1 : 0);
}

// <br exe="{name}" rem="-------- {name} --------------------------"/>
void SecLine(WzrdOut& out, const Str& name) {
  out.Tabs(1).Raw(u"<br exe=\"").Raw(name).Raw(u"\" rem=\"").Raw(Str(8, u'-')).Chr(u' ').Raw(name).Chr(u' ');
  out.Raw(Str(26, u'-')).Raw(u"\"/>").Eol();
}

// An input of the format page: dim, id, then its type.
void FmtInp(WzrdRepCtx& ctx, WzrdOut& out, EXml* entry, const Str& id) {
  // The value 2 gives a date input and 1 a number input with its nd; others get no type. The tag
  // is left open so that the caller can add attributes before closing it.
  const int ti = entry->GetAttInt(u"ti");
  out.Raw(u"<inp dim=\"");
  WzrdAddInt(ctx, out.Str(), entry->GetAttInt(u"ncel"));
  out.Raw(u",1\" id=\"").Raw(id).Chr(u'"');
  if (ti == 2) out.Raw(u" type=\"date\"");
  if (ti == 1) {
    out.Raw(u" type=\"number\" nd=\"");
    WzrdAddInt(ctx, out.Str(), entry->GetAttInt(u"nd"));
    out.Chr(u'"');
  }
}

}  // namespace

void WzrdRepHdrRows(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, int depth) {
  for (size_t i = 0; i < Count(level); ++i) {
    WzrdRepHdrRow(ctx, static_cast<int>(i), out, level, depth);
    out.Raw(u"<br/>").Eol();
    WzrdRepHdrRows(ctx, out, Kid(level->GetChildAt(i), u"child"), depth + 1);
  }
}

void WzrdRepHdrRow(WzrdRepCtx& ctx, int index, WzrdOut& out, EXml* level, int depth) {
  ApiTbl* api = Frn().api;
  EXml* node = level ? level->GetChildAt(static_cast<size_t>(index)) : nullptr;
  out.Tabs(2);
  // The indent grows by two per depth: 1, 3, 5. WzrdRepDetLines uses the same formula, and the two
  // must agree for headings to stand above their inputs.
  Spacer(ctx, out, 2 * depth + 1);
  EXml* entries = Kid(node, u"cols");
  for (size_t k = 0; k < Count(entries); ++k) {
    EXml* entry = entries->GetChildAt(k);
    const int nSp = entry->GetAttInt(u"nSp"), ncel = entry->GetAttInt(u"ncel");
    if (nSp > 0) Spacer(ctx, out, nSp);
    // The plain text is measured and cut, a whole character at a time, then escaped.
    Str text = entry->GetAttVal(u"dscr");
    // Stops when the title fits or one unit is left, so a title is not cut away entirely. A
    // trailing low surrogate in a longer text is removed with its partner, since half a pair is
    // not a valid character.
    while (text.size() > 1 && Cells(api, text) > ncel) {
      const bool pair = text.size() > 2 && text.back() >= 0xDC00 && text.back() <= 0xDFFF;
      text.resize(text.size() - (pair ? 2 : 1));
    }
    out.Raw(u"<txt");
    if (!ctx.bZ80) {
      out.Raw(u" style=\"HeaderBold\"");
      if (entry->GetAttInt(u"ti") == 1) out.Raw(u" align=\"R\"");
    } else {
      out.Raw(WzrdCssAtts(ctx, ctx.fmtStyle, u"txt", u"HeaderBold"));
    }
    out.Raw(u" dim=\"");
    // A column without a width still gets one cell.
    WzrdAddInt(ctx, out.Str(), ncel ? ncel : 1);
    out.Raw(u"\">").Xml(text).Raw(u"</txt><sp/>");
  }
  if (api && api->MsrSetFnt) api->MsrSetFnt(u"Arial,16");
}

void WzrdRepDetLines(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, int depth, EXml* counter) {
  WzrdRepCounter count(counter);
  EXml* ctr = count.Get();
  for (size_t i = 0; i < Count(level); ++i) {
    EXml* node = level->GetChildAt(i);
    const int n = WzrdRepSecNum(ctr, depth, static_cast<int>(i));
    Str num;
    WzrdAddInt(ctx, num, n);
    EXml* entries = Kid(node, u"cols");
    // A table without columns writes no inputs, yet both of its section marks follow, and its
    // sub-tables are still visited.
    if (Count(entries)) {
      out.Tabs(1);
      Spacer(ctx, out, 2 * depth + 1);
      for (size_t k = 0; k < Count(entries); ++k) {
        EXml* entry = entries->GetChildAt(k);
        if (entry->GetAttInt(u"nSp") >= 1) Spacer(ctx, out, entry->GetAttInt(u"nSp"));
        out.Eol().Tabs(1);
        FmtInp(ctx, out, entry, u"z" + num + u"_" + entry->GetName());
        if (entry->GetAttInt(u"ti") == 1 && entry->GetAttInt(u"WhiteZero") && !ctx.bZ80) out.Raw(u" WhiteZero=\"1\"");
        if (ctx.bZ80) out.Raw(WzrdCssAtts(ctx, ctx.fmtStyle, u"inp", nullptr));
        out.Raw(u">123</inp><sp/>");
      }
      out.Eol();
    }
    SecLine(out, u"C" + num);
    // The cell where the last summed input ended. A sum of ncel 8 that ends at acel 30 needs a gap
    // of 30 - 0 - 8 = 22, and then m is 30; the next, ending at 40, needs 2. This places each sum
    // by its acel although the unsummed columns between are left out.
    int m = 0;
    bool any = false;
    for (size_t k = 0; k < Count(entries); ++k) {
      EXml* entry = entries->GetChildAt(k);
      if (!entry->GetAttInt(u"sum")) continue;
      if (!any) out.Tabs(1);
      any = true;
      const int acel = entry->GetAttInt(u"acel"), gap = acel - m - entry->GetAttInt(u"ncel");
      if (gap > 0) Spacer(ctx, out, gap);
      out.Eol().Tabs(1);
      FmtInp(ctx, out, entry, u"zs" + num + u"_" + entry->GetName());
      out.Raw(u">123</inp>");
      m = acel;
    }
    if (any) out.Eol();
    SecLine(out, u"CF" + num);
    WzrdRepDetLines(ctx, out, Kid(node, u"child"), depth + 1, ctr);
  }
}

// ===== Sum loops ================================================================================

int WzrdRepHasCols(WzrdRepCtx&, EXml* level) {
  // Looks at the tables of this level alone; columns further down do not count.
  for (size_t i = 0; i < Count(level); ++i)
    if (Count(Kid(level->GetChildAt(i), u"cols"))) return 1;
  return 0;
}

void WzrdRepSums(WzrdRepCtx& ctx, WzrdOut& out, EXml* level, int depth, EXml* counter) {
  WzrdRepCounter count(counter);
  EXml* ctr = count.Get();
  const bool live = WzrdRepHasCols(ctx, level);
  // A level without columns has no sums either, so the unmarked lines for adding and storing
  // cannot arise for its own tables.
  const std::u16string_view mark = live ? u"" : u"//";
  const int tabs = 3 + depth;
  for (size_t i = 0; i < Count(level); ++i) {
    EXml* node = level->GetChildAt(i);
    const int n = WzrdRepSecNum(ctr, depth, static_cast<int>(i));
    EXml* entries = Kid(node, u"cols");
    // The sum variable of the s-th summed column: S and the suffixes of level, table, column.
    std::vector<std::pair<Str, Str>> sums;  // variable, column
    for (size_t k = 0; k < Count(entries); ++k) {
      EXml* entry = entries->GetChildAt(k);
      if (!entry->GetAttInt(u"sum")) continue;
      Str var = u"S";
      // Depth, table and sum position all count from 1: the first sum of the second table at the
      // top is S121. The position is taken before the entry is added, hence the + 1.
      WzrdAddSecSfx(ctx, var, depth + 1, static_cast<int>(i) + 1, static_cast<int>(sums.size()) + 1);
      sums.emplace_back(std::move(var), entry->GetName());
    }
    if (!sums.empty()) {
      out.Tabs(tabs).Raw(mark).Raw(u"var ");
      // The variables are set to 0 just before the loop. For a sub-table this stands inside the
      // loop of its parent, so its sums start again for each parent row.
      for (size_t s = 0; s < sums.size(); ++s) out.Raw(s ? u"," : u"").Raw(sums[s].first).Raw(u"=0");
      out.Chr(u';').Eol();
    }
    out.Tabs(tabs).Raw(mark).Raw(u"for (var i");
    WzrdAddInt(ctx, out.Str(), n);
    out.Raw(u"=0,n");
    WzrdAddInt(ctx, out.Str(), n);
    out.Raw(u"=nXml(retXml,");
    WzrdRepPath(out, node, depth, ctr);
    out.Raw(u");i");
    WzrdAddInt(ctx, out.Str(), n);
    out.Raw(u"<n");
    WzrdAddInt(ctx, out.Str(), n);
    out.Raw(u";i");
    WzrdAddInt(ctx, out.Str(), n);
    out.Raw(u"++) {").Eol();
    for (const auto& [var, col] : sums) {
      out.Tabs(3).Raw(u"   ").Tabs(depth).Raw(var).Raw(u"+=getXmlAtt(retXml,");
      WzrdRepPath(out, node, depth, ctr);
      out.Raw(u",\"r\"&i");
      WzrdAddInt(ctx, out.Str(), n);
      out.Raw(u",\"").Raw(col).Raw(u"\");").Eol();
    }
    WzrdRepSums(ctx, out, Kid(node, u"child"), depth + 1, ctr);
    out.Tabs(tabs).Raw(mark).Chr(u'}').Eol();
    // Stored after the loop has ended, under the table's path without a row, which is where the
    // print loop reads the totals.
    for (const auto& [var, col] : sums) {
      out.Tabs(tabs).Raw(u"setXmlAtt(retXml,");
      WzrdRepPath(out, node, depth, ctr);
      out.Raw(u",\"").Raw(col).Raw(u"\",").Raw(var).Raw(u");").Eol();
    }
  }
}
