// The report parameter list.
#include "zfrn/wizards/report/WzrdRepPrm.h"

#include <algorithm>
#include <string>

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"

namespace {

using Str = std::u16string;

// A missing child reads as empty text, so WzrdRepPrmList treats an absent field and a blank one
// alike. Int does the same with 0.
Str Txt(EXml* e, const zchar* name) {
  EXml* c = e->GetChild(name, 0, 0, 0);
  return c ? c->GetVal() : u"";
}
int Int(EXml* e, const zchar* name) {
  EXml* c = e->GetChild(name, 0, 0, 0);
  return c ? c->GetValInt() : 0;
}

// Blanks off both ends, then one pair of enclosing single quotes.
Str Clean(Str s) {
  // All-blank text becomes empty before any quote is looked at. Blanks inside the quotes survive,
  // since trimming comes first: "  ' x ' " gives " x ". A lone quote stays as it is, because a
  // pair needs two characters.
  const size_t b = s.find_first_not_of(u' ');
  s = b == Str::npos ? Str() : s.substr(b, s.find_last_not_of(u' ') - b + 1);
  if (s.size() >= 2 && s.front() == u'\'' && s.back() == u'\'') s = s.substr(1, s.size() - 2);
  return s;
}

// The items of a fixed list ("a,'b,c',d[1]") or of a catalogue call's arguments (from
// just after "_z_catalog(" up to its ")"), each a child of into named by its text.
void Items(const Str& s, size_t p, bool ctlg, EXml* entry) {
  // Catalogue arguments become direct children of the entry, where they are later read by position
  // 0, 1 and 2. Fixed choices go one level down, into a FixedElements node made with the first
  // item.
  EXml* into = ctlg ? entry : nullptr;
  auto stop = [&](zchar c) { return c == u',' || c == u'[' || (ctlg && c == u')'); };
  // Each pass takes one item from p up to a stop character. For "a,'b,c',d[1]" the first stops at
  // index 1 and adds a; the second jumps over the quoted comma and adds b,c; the third stops at
  // the "[", adds d and gives it the value 1.
  for (;;) {
    size_t e = p;
    bool unclosed = false;
    if (e < s.size() && s[e] == u'\'') {
      const size_t q = s.find(u'\'', e + 1);
      unclosed = q == Str::npos;
      e = unclosed ? s.size() : q + 1;  // an unclosed quote runs to the end
    }
    while (e < s.size() && !stop(s[e])) ++e;
    const Str item = Clean(s.substr(p, e - p));
    if (!into) into = entry->GetChild(u"FixedElements", 0, 1, 0);
    // Name and value both start as the item's text; a bracket after it replaces only the value.
    EXml* child = into->AddChild(item.c_str(), item.c_str());
    // A trailing comma still yields a last, empty item: p then equals the length, which substr
    // accepts, and the loop ends here.
    if (unclosed || e >= s.size()) return;
    if (s[e] == u'[') {
      // One value per bracket; anything more up to the "]" is passed over.
      size_t v = e + 1, ve = v;
      if (ve < s.size() && s[ve] == u'\'') {
        const size_t q = s.find(u'\'', ve + 1);
        ve = q == Str::npos ? s.size() : q + 1;
      }
      while (ve < s.size() && s[ve] != u',' && s[ve] != u']') ++ve;
      child->SetVal(Clean(s.substr(v, ve - v)).c_str());
      const size_t close = s.find(u']', ve);
      if (close == Str::npos) return;
      const size_t comma = s.find(u',', close);
      if (comma == Str::npos) return;
      p = comma + 1;
      continue;
    }
    if (ctlg && s[e] == u')') return;
    p = e + 1;
  }
}

// The first two characters of objParams are skipped for cmb and edt, and the rest is split at ";".
// For cmb, "xx1;a,b;k" gives bNull 1, mergeCols "a,b" and pkCols "k". The last two are set
// together or not at all. For chck the whole text must be exactly two characters.
void Options(const Str& but, const Str& objParams, EXml* entry) {
  if (but == u"cmb" && objParams.size() > 2) {
    const Str rest = objParams.substr(2);
    const size_t a = rest.find(u';');
    entry->SetAttVal(u"bNull", rest.substr(0, a).c_str());
    if (a == Str::npos) return;
    const size_t b = rest.find(u';', a + 1);
    if (b == Str::npos) return;
    const Str second = rest.substr(a + 1, b - a - 1), third = rest.substr(b + 1, rest.find(u';', b + 1) - b - 1);
    if (second.empty() || third.empty()) return;
    entry->SetAttVal(u"mergeCols", second.c_str());
    entry->SetAttVal(u"pkCols", third.c_str());
  } else if (but == u"edt" && objParams.size() > 2) {
    const Str rest = objParams.substr(2);
    entry->SetAttVal(u"bNull", rest.substr(0, rest.find(u';')).c_str());
  } else if (but == u"chck" && objParams.size() == 2) {
    entry->SetAttVal(u"YN", objParams.c_str());
  }
}

// Events "name=text;name=text": 0 when a name is no plain name.
int Events(const Str& evnts, EXml* entry) {
  EXml* events = entry->GetChild(u"events", 0, 1, 1);
  return WzrdRepEvents(evnts, [&](const Str& name, const Str& text) {
    if (!WzrdIsName(name)) return false;
    events->GetChild(name.c_str(), 0, 1, 1)->SetVal(text.c_str());
    return true;
  }) ? 1 : 0;
}

}  // namespace

bool WzrdRepIsListStmt(std::u16string_view stmt) {
  // The copy supplies the terminating null that c_str() needs; a string_view does not promise one.
  const Str s(stmt);
  return (s.size() > 7 && !TxtCmpNoCaseN(s.c_str(), u"SELECT ", 7)) ||
         (s.size() > 4 && !TxtCmpNoCaseN(s.c_str(), u"ZSP ", 4));
}

// The prefix is 11 characters long, so requiring 12 leaves at least one after the bracket, and
// Items can start reading at index 11.
bool WzrdRepIsCtlg(std::u16string_view stmt) { return stmt.size() >= 12 && stmt.substr(0, 11) == u"_z_catalog("; }

// A failure returns at once and leaves the rows built so far in list, with the widths already
// raised. *labelW is only ever raised here, so the caller must set it beforehand.
int WzrdRepPrmList(WzrdRepCtx&, EXml* limits, EXml* list, int* labelW, int* fieldW) {
  if (fieldW) *fieldW = 0;
  if (!limits || !list) return 1;
  ApiTbl* api = Frn().api;
  int n = 0;
  const size_t count = limits->GetChildCount(nullptr);
  for (size_t i = 0; i < count; ++i) {
    EXml* d = limits->GetChildAt(i);
    const Str id = Txt(d, u"id"), txt = Txt(d, u"txt"), but = Txt(d, u"but"), stmt = Txt(d, u"stmt");
    if (id.empty()) {
      // A limit with no id, text or kind is a line break, dropped when it is the last one. A limit
      // that lacks only the id is skipped. Rows are numbered by n, not i, so skipped limits leave
      // no gap.
      if (txt.empty() && but.empty() && i + 1 < count) list->AddChildByCode(u'r', n++, nullptr)->SetAttVal(u"but", u"br");
      continue;
    }
    if (!WzrdIsName(id)) return 0;
    int w = 0, h = 0;
    if (!api || !api->MsrGetDim || !api->MsrGetDim(&w, &h, txt.c_str(), -1)) w = 0;
    // Tenths rounded up, plus one: a measured 43 gives 4 + 1 + 1 = 6, and 40 gives 5. When the
    // text can't be measured, w is 0 and the label gets 1.
    const int w2 = w / 10 + (w % 10 ? 1 : 0) + 1;
    if (labelW) *labelW = std::max(*labelW, w2);
    EXml* e = list->GetChildByCode(u'r', n, 0, 1, 0);
    e->SetAttVal(u"id", id.c_str());
    e->SetAttVal(u"txt", txt.c_str());
    e->SetAttVal(u"but", but.c_str());
    e->SetAttVal(u"stmt", stmt.c_str());
    e->SetAttInt(u"F", Int(d, u"F"));
    for (const zchar* f : {u"field", u"default", u"link", u"source", u"tooltip"}) e->SetAttVal(f, Txt(d, f).c_str());
    const int type = Int(d, u"type"), ncel = Int(d, u"ncel");
    e->SetAttInt(u"ti", type);
    e->SetAttInt(u"nc", ncel);
    e->SetAttInt(u"nd", Int(d, u"nd"));
    const bool isList = WzrdRepIsListStmt(stmt), ctlg = WzrdRepIsCtlg(stmt);
    // nc keeps the defined count while ncel holds the field width worked out here: 8 becomes 10
    // for edt or cmb and stays 8 for other kinds, dates take 10, and an undefined count takes 20.
    const int width = type == 2 ? 10 : ncel == 0 ? 20 : ncel + (but == u"edt" || but == u"cmb" ? 2 : 0);
    // A linked parameter counts 42 more, since the screen sets a second field, 40 wide, beside it.
    if (fieldW) *fieldW = std::max(*fieldW, width + (Txt(d, u"link").empty() ? 0 : 42));
    e->SetAttInt(u"w2", w2);
    e->SetAttInt(u"ncel", width);
    e->SetAttInt(u"bCtlg", ctlg ? 1 : 0);
    // This must run before Events adds its own child, or the catalogue arguments would no longer
    // be children 0 to 2.
    if (!stmt.empty() && !isList) Items(stmt, ctlg ? 11 : 0, ctlg, e);
    // The link column and the catalogue's page, table and key go unquoted into statements
    // and handler calls.
    const Str link = Txt(d, u"link");
    if (!link.empty() && !WzrdIsName(link)) return 0;
    if (ctlg && (!WzrdIsName(WzrdChildTxt(e, 0), WzrdName::Page) || !WzrdIsName(WzrdChildTxt(e, 1), WzrdName::Table) ||
                 !WzrdIsName(WzrdChildTxt(e, 2))))
      return 0;
    Options(but, Txt(d, u"objParams"), e);
    const Str evnts = Txt(d, u"evnts");
    if (!evnts.empty() && !Events(evnts, e)) return 0;
    ++n;
  }
  return 1;
}
