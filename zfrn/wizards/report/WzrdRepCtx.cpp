// The report writers' small helpers, the data-source tree and the style tables.
#include "zfrn/wizards/report/WzrdRepCtx.h"

#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"

// Turns numbers, column trees and style rules into text or counts for the report writers, and
// prepares two trees beforehand. WzrdRepQuery folds the flat query lines of a definition into
// nested nodes under _z_body. WzrdCssLoad fills the style table that WzrdCssAtts later searches,
// by style name and then tag, or by tag alone. WzrdAddInt and WzrdCssAtts keep their last text in
// the shared ctx, so a new call replaces what the previous one left there.
int WzrdChildIntAt(EXml* elm, int index) {
  EXml* c = elm && index >= 0 ? elm->GetChildAt(static_cast<size_t>(index)) : nullptr;
  return c ? c->GetValInt() : 0;
}

void WzrdAddInt(WzrdRepCtx& ctx, std::u16string& text, long long n) {
  // The flag is needed beside cachedNum because its start value -1 is also a number a caller may
  // pass; without it a first call with -1 would append an empty text.
  if (!ctx.cached || n != ctx.cachedNum) {
    ctx.cachedTxt = FromUtf8(std::to_string(n));
    ctx.cachedNum = n;
    ctx.cached = true;
  }
  text += ctx.cachedTxt;
}

void WzrdAddSecSfx(WzrdRepCtx& ctx, std::u16string& text, int a, int b, int c) {
  // The values 1, 12, 3 give "1m3": 12 becomes code 97 + 12 = 109. One character per value keeps
  // the suffix at a fixed length.
  for (int v : {a, b, c}) {
    if (v >= 0 && v <= 9) WzrdAddInt(ctx, text, v);
    else text += static_cast<zchar>(97u + static_cast<unsigned>(v));
  }
}

void WzrdAddNum(WzrdRepCtx&, std::u16string& text, int n) { text += FromUtf8(std::to_string(n)); }

void WzrdCountCols(EXml* elm, int& counter) {
  // Counts the nodes of all depths, so two tables, one with three sub-tables, add 5. The counter
  // is not reset here; the caller sets its start.
  for (size_t i = 0; elm && i < elm->GetChildCount(nullptr); ++i) {
    ++counter;
    WzrdCountCols(elm->GetChildAt(i)->GetChild(u"child", 0, 1, 0), counter);
  }
}

const std::u16string& WzrdCssAtts(WzrdRepCtx& ctx, EXml* style, const zchar* tag, const zchar* name) {
  ctx.work.clear();
  if (!style || !tag || !*tag) return ctx.work;
  EXml* rule = nullptr;
  if (name && *name) {
    // A named style prefers its sub-rule for the tag and falls back to its own attributes; for
    // "grp" its own attributes are taken at once. An unknown name falls back to the rule of the
    // bare tag.
    if (EXml* key = style->GetChild(name, 0, 0, 0)) {
      EXml* forTag = TxtCmp(tag, u"grp") ? key->GetChild(tag, 0, 0, 0) : nullptr;
      rule = forTag ? forTag : key;
    } else {
      rule = style->GetChild(tag, 0, 0, 0);
    }
  } else {
    rule = style->GetChild(tag, 0, 0, 0);
  }
  for (size_t i = 0; rule && i < rule->GetAttCount(); ++i) {
    ctx.work += u' ';
    ctx.work += rule->GetAttName(i);
    ctx.work += u"=\"";
    ctx.work += rule->GetAttValAt(i);
    ctx.work += u'"';
  }
  return ctx.work;
}

namespace {

std::u16string Trim(const zchar* t) {
  std::u16string s = t ? t : u"";
  const size_t b = s.find_first_not_of(u' ');
  if (b == std::u16string::npos) return u"";
  return s.substr(b, s.find_last_not_of(u' ') - b + 1);
}

// "SELECT " (at least 7 characters) or "ZSP " (at least 4), letter case ignored.
bool StartsStmt(const std::u16string& s) {
  return (s.size() >= 7 && !TxtCmpNoCaseN(s.c_str(), u"SELECT ", 7)) ||
         (s.size() >= 4 && !TxtCmpNoCaseN(s.c_str(), u"ZSP ", 4));
}

const zchar* Kid(EXml* e, const zchar* name) {
  EXml* c = e ? e->GetChild(name, 0, 0, 0) : nullptr;
  return c ? c->GetVal() : u"";
}

}  // namespace

int WzrdRepQuery(EXml* def, EXml*) {
  if (!def) return 1;
  EXml* body = def->GetChild(u"_z_body", 0, 1, 1);
  EXml* query = def->GetChild(u"query", 0, 0, 0);
  if (!body || !query) return 1;
  WzrdElm names(Frn().xml);
  bool first = true;
  const size_t n = query->GetChildCount(nullptr);
  for (size_t i = 0; i < n;) {
    EXml* line = query->GetChildAt(i);
    std::u16string stmt = Trim(Kid(line, u"stmt")), data = Trim(Kid(line, u"data")), source = Trim(Kid(line, u"source"));
    for (++i; i < n; ++i) {
      EXml* next = query->GetChildAt(i);
      if (StartsStmt(Kid(next, u"stmt"))) break;
      // Statement pieces are joined with a space, while data and source are joined without one, so
      // a path can run on over several lines.
      stmt += u' ' + Trim(Kid(next, u"stmt"));
      data += Trim(Kid(next, u"data"));
      source += Trim(Kid(next, u"source"));
    }
    if (!StartsStmt(stmt) || !names) continue;
    if (data.empty()) data = u"data";
    if (first) body->SetAttVal(u"data", data.c_str());
    first = false;
    names->DelAtts();
    names->ParseColonLst(data.c_str());
    EXml* at = body;
    EXml* node = nullptr;
    // Each step but the last descends through "hijos": a path of the steps a and b ends at
    // _z_body, a, hijos, b. Missing nodes are created, so statements can share ancestors.
    for (size_t k = 0; k < names->GetAttCount(); ++k) {
      node = at->GetChild(names->GetAttValAt(k), 0, 1, 0);
      if (k + 1 < names->GetAttCount()) at = node->GetChild(u"hijos", 0, 1, 0);
    }
    if (!node) continue;
    node->SetAttVal(u"stmt", stmt.c_str());
    node->SetAttVal(u"data", names->GetAttValAt(names->GetAttCount() - 1));
    node->SetAttVal(u"source", source.c_str());
    node->GetChild(u"cols", 0, 1, 0);
  }
  return 1;
}

void WzrdCssLoad(EXml* css, EXml* style) {
  for (size_t i = 0; css && style && i < css->GetChildCount(nullptr); ++i) {
    EXml* entry = css->GetChildAt(i);
    const zchar* obj = entry->GetAttVal(u"obj");
    const zchar* id = entry->GetAttVal(u"id");
    EXml* target = nullptr;
    if (*obj) {
      target = style->GetChild(obj, 0, 1, 0);
    } else if (*id) {
      // An id entry is a named style: its nested entries are loaded into its own sub-table, which
      // is where WzrdCssAtts looks for a tag under a name. When both are given, obj wins.
      target = style->GetChild(id, 0, 1, 0);
      WzrdCssLoad(entry, target);
    } else {
      continue;
    }
    for (size_t a = 0; a < entry->GetAttCount(); ++a) {
      const zchar* an = entry->GetAttName(a);
      const zchar* av = entry->GetAttValAt(a);
      // An empty value is passed over, so it cannot blank an attribute that an earlier entry set.
      if (!an || !*an || !av || !*av) continue;
      if (!TxtCmp(an, u"id") || !TxtCmp(an, u"obj") || !TxtCmp(an, u"pag")) continue;
      target->SetAttVal(an, av);
    }
  }
}
