// The extra input fields a definition supplies: reading its items into rows, and the four
// writers of page fields, print-page fields, lines of the standard functions and report
// lines.
#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/document/WzrdDocCtx.h"
#include "zfrn/wizards/document/WzrdDocGen.h"

namespace {

using Str = std::u16string;
using View = std::u16string_view;

// Section names a definition item may ask for. WzrdDocExtraIn files accepted rows under these
// names in the extra element, and the writers below then work from those rows instead of the
// definition. An item naming another section is dropped, so a new section has to be added here
// first.
constexpr const zchar* kSections[] = {u"detailLeft", u"detailRight", u"beforeGrid",
                                      u"afterGrid",  u"footerLeft",  u"footerRight"};

// Compares exactly, case included: "footerleft" is not a section.
bool IsSection(const Str& s) {
  for (const zchar* k : kSections)
    if (s == k) return true;
  return false;
}

// substr clamps to the length of t, so a text shorter than the prefix compares unequal instead of
// reading past its end.
bool StartsWith(View t, View p) { return t.substr(0, p.size()) == p; }

// Strips blanks but not tabs or line ends. The result is a view into the caller's text, empty when
// the text is all blanks.
View Trim(View t) {
  while (!t.empty() && t.front() == u' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == u' ') t.remove_suffix(1);
  return t;
}

// Rule 3: blanks off both ends, then a pair of enclosing single quotes.
Str Clean(View t) {
  t = Trim(t);
  // The size test keeps a lone quote from counting as both ends. Blanks inside the quotes stay, as
  // the trim ran before they were removed.
  if (t.size() >= 2 && t.front() == u'\'' && t.back() == u'\'') t = t.substr(1, t.size() - 2);
  return Str(t);
}

// Reads one piece from p: a piece that begins with a single quote (after blanks) runs to
// the next single quote before its end is looked for. Stops at a character of `ends`
// (not consumed) or the end of the text.
View Piece(View s, size_t* p, View ends) {
  // The returned piece starts here, leading blanks and quotes included; Clean removes them
  // afterwards. With ends ",[" the text 'a,b',c gives the piece 'a,b' and leaves p on the second
  // comma.
  const size_t start = *p;
  size_t i = start;
  while (i < s.size() && s[i] == u' ') ++i;
  if (i < s.size() && s[i] == u'\'') {
    const size_t q = s.find(u'\'', i + 1);
    // Without a closing quote the piece takes the whole rest of the text, so separators in it no
    // longer split.
    i = q == View::npos ? s.size() : q + 1;
  } else {
    i = start;
  }
  while (i < s.size() && ends.find(s[i]) == View::npos) ++i;
  *p = i;
  return s.substr(start, i - start);
}

// The list items of a stmt (after "_z_catalog(" for a catalogue call) as children of row.
void ParseList(View s, bool ctlg, EXml* row) {
  // The closing parenthesis ends the list for a catalogue call only; in a plain list it is
  // ordinary item text.
  const View ends = ctlg ? View(u",[)") : View(u",[");
  size_t p = 0;
  while (p < s.size()) {
    const Str item = Clean(Piece(s, &p, ends));
    // The item serves as both arguments, and a bracketed text after it replaces the value:
    // a,b[1],c gives the values a, 1 and c.
    EXml* kid = row->AddChild(item.c_str(), item.c_str());
    // Zero stands for the end of the text. The other stops are stepped over or end the loop, so
    // each pass moves forward.
    const zchar stop = p < s.size() ? s[p] : 0;
    if (stop == u'[') {
      ++p;
      const Str val = Clean(Piece(s, &p, u",]"));
      kid->SetVal(val.c_str());
      if (p < s.size() && s[p] == u']') {
        while (p < s.size() && s[p] != u',') ++p;  // after "]" up to the next comma
      }
      if (p < s.size() && s[p] == u',') ++p;
      continue;
    }
    if (stop == u')') break;
    if (stop == u',') ++p;
  }
}

// The parts of objParams after its first two characters, split at semicolons.
std::vector<Str> Params(View t) {
  // Example: "xy1;;k" gives "1", "" and "k". Empty parts are kept because WzrdDocExtraIn picks
  // parts by position; a text of two characters or fewer gives no parts at all.
  std::vector<Str> parts;
  if (t.size() <= 2) return parts;
  t.remove_prefix(2);
  size_t from = 0;
  while (true) {
    const size_t semi = t.find(u';', from);
    parts.emplace_back(t.substr(from, semi == View::npos ? View::npos : semi - from));
    if (semi == View::npos) break;
    from = semi + 1;
  }
  return parts;
}

Str RowAtt(EXml* row, const zchar* name) { return row->GetAttVal(name); }

// Looks the element up without creating it, so the result is null for a row that was given no
// handlers.
EXml* Events(EXml* row) { return row->GetChild(u"events", 0, 0, 0); }

bool HasEvent(EXml* row, const zchar* name) {
  EXml* ev = Events(row);
  return ev && ev->GetChild(name, 0, 0, 0);
}

// The value of the row's item child n (the stmt's items come before its events).
Str ItemAt(EXml* row, size_t n) {
  size_t seen = 0;
  for (size_t i = 0; i < row->GetChildCount(nullptr); ++i) {
    EXml* k = row->GetChildAt(i);
    // The events element is a child of the row like the items, so it must not take up an item
    // position.
    if (k == Events(row)) continue;
    if (seen++ == n) return k->GetVal();
  }
  // Fewer than n + 1 items give the empty text, which callers have to expect from a short list.
  return u"";
}

// Visits every row of every section of extraElm in order.
template <class Fn>
void EachRow(EXml* extra, Fn fn) {
  for (size_t s = 0; extra && s < extra->GetChildCount(nullptr); ++s) {
    EXml* sec = extra->GetChildAt(s);
    for (size_t r = 0; r < sec->GetChildCount(nullptr); ++r) fn(sec->GetChildAt(r));
  }
}

}  // namespace

// Null without a context, an extra element or that section. The field, print and report writers
// take a null section and return 0, so the result can be passed straight on.
EXml* WzrdDocExtraSec(WzrdDocCtx* c, const zchar* name) {
  return c && c->extraElm ? c->extraElm->GetChild(name, 0, 0, 0) : nullptr;
}

// Turns definition items into rows whose attributes the writers read back by name, so an attribute
// renamed here must be renamed there too. An item that fails a check is left out and the loop goes
// on with the next one.
void WzrdDocExtraIn(WzrdDocCtx*, EXml* items, EXml* extra) {
  if (!items || !extra) return;
  for (size_t i = 0; i < items->GetChildCount(nullptr); ++i) {
    EXml* it = items->GetChildAt(i);
    const Str id = GetChildTxt(it, u"id"), sect = GetChildTxt(it, u"frnSect");
    const Str but = GetChildTxt(it, u"but"), link = GetChildTxt(it, u"link");
    if (id.empty() || sect.empty() || !IsSection(sect)) continue;
    // Ids, links and tags are spliced into handler calls, attribute names and script code.
    if (!WzrdIsName(id) || (!link.empty() && !WzrdIsName(link)) || (!but.empty() && !WzrdIsName(but)))
      continue;
    // Sections are created on demand, by the first item accepted for them, so a section exists
    // here only together with a row.
    EXml* sec = extra->GetChild(sect.c_str(), 0, 1, 0);
    EXml* row = sec->AddChildByCode(u'r', static_cast<int>(sec->GetChildCount(nullptr)), nullptr);
    const Str type = GetChildTxt(it, u"type"), stmt = GetChildTxt(it, u"stmt");
    const int ncel = WzrdChildVal(it, u"ncel"), nclbl = WzrdChildVal(it, u"nclbl");
    const zchar* print = GetChildTxt(it, u"print");
    row->SetAttVal(u"id", id.c_str());
    row->SetAttVal(u"txt", GetChildTxt(it, u"txt"));
    row->SetAttVal(u"but", but.c_str());
    row->SetAttVal(u"link", link.c_str());
    row->SetAttVal(u"source", GetChildTxt(it, u"source"));
    row->SetAttVal(u"default", GetChildTxt(it, u"default"));
    row->SetAttVal(u"ti", type.c_str());
    // Keeps the width as defined, next to the adjusted ncel below: the page field takes its dim
    // from ncel, the print field from nc.
    row->SetAttInt(u"nc", ncel);
    row->SetAttInt(u"nd", WzrdChildVal(it, u"nd"));
    row->SetAttInt(u"print", print[0] == u'Y' || print[0] == u'y' || print[0] == u'1' ? 1 : 0);
    const bool wide = but == u"edt" || but == u"cmb";
    // A number gets 10 whatever its definition says, and a missing width gives 20. Otherwise edt
    // and cmb get two cells more: a width of 8 becomes 10 for edt and stays 8 for inp.
    row->SetAttInt(u"ncel", type == u"number" ? 10 : ncel ? (wide ? ncel + 2 : ncel) : 20);
    row->SetAttInt(u"nclbl", nclbl < 1 ? 5 : nclbl);
    const View s(stmt);
    // The keyword counts in all capitals or all small letters, with its blank and some text after
    // it. Such a statement is not split into items, since its commas are not list separators.
    const bool sql = (s.size() > 7 && (StartsWith(s, u"SELECT ") || StartsWith(s, u"select "))) ||
                     (s.size() > 4 && (StartsWith(s, u"ZSP ") || StartsWith(s, u"zsp ")));
    const bool ctlg = !sql && s.size() > 11 && StartsWith(s, u"_z_catalog(");
    row->SetAttInt(u"bCtlg", ctlg ? 1 : 0);
    const std::vector<Str> prm = Params(GetChildTxt(it, u"objParams"));
    // The first part is the bNull number and the third the pkCols list, which is taken for cmb
    // only and only when the second part is filled as well.
    if ((but == u"cmb" || but == u"edt") && !prm.empty()) {
      row->SetAttInt(u"bNull", TxtToInt(prm[0].c_str()));
      if (but == u"cmb" && prm.size() > 2 && !prm[1].empty() && !prm[2].empty() &&
          WzrdIsName(prm[2], WzrdName::List))
        row->SetAttVal(u"pkCols", prm[2].c_str());
    }
    // The 11 characters cut off are "_z_catalog(", so the first item is the dialog name, followed
    // by the table and the column that WzrdDocExtraFld reads by position.
    if (!sql && !s.empty()) ParseList(ctlg ? s.substr(11) : s, ctlg, row);
    EXml* evnts = it->GetChild(u"evnts", 0, 0, 0);
    for (size_t e = 0; evnts && e < evnts->GetChildCount(nullptr); ++e) {
      EXml* ev = evnts->GetChildAt(e);
      const Str name = GetChildTxt(ev, u"event"), value = GetChildTxt(ev, u"value");
      // An event name becomes an attribute name: anything but a plain name is left out.
      if (name.empty() || value.empty() || !WzrdIsName(name)) continue;
      EXml* all = row->GetChild(u"events", 0, 1, 0);
      all->GetChild(name.c_str(), 0, 1, 0)->SetVal(value.c_str());
    }
  }
}

// Writes the label and then the field for each row, and returns the number of rows, 0 for a null
// section. Generated handlers go out before the row's own events, so each one first asks HasEvent
// and gives way to a handler from the definition.
int WzrdDocExtraFld(WzrdDocCtx*, EXml* sec, WzrdOut& o, int tabs) {
  if (!sec) return 0;
  int rows = 0;
  for (size_t r = 0; r < sec->GetChildCount(nullptr); ++r) {
    EXml* row = sec->GetChildAt(r);
    const Str id = RowAtt(row, u"id"), ti = RowAtt(row, u"ti"), link = RowAtt(row, u"link");
    const Str but = RowAtt(row, u"but").empty() ? Str(u"inp") : RowAtt(row, u"but");
    o.Tabs(tabs).Empty(u"sp").Open(u"txt").Att(u"dim", RowAtt(row, u"nclbl")).End().Xml(RowAtt(row, u"txt"));
    o.Close(u"txt").Empty(u"sp").Eol().Tabs(tabs);
    o.Open(but).Att(u"id", id).Att(u"dim", RowAtt(row, u"ncel") + u",1");
    // Attribute names already on the open element. The row's events are checked against this list,
    // so an event named "type" cannot repeat a type attribute written above it.
    std::vector<Str> written = {u"id", u"dim"};
    auto att = [&](const Str& name, const Str& value) {
      o.Att(name, value);
      written.push_back(name);
    };
    if (but != u"cmb") {
      if (!ti.empty() && ti != u"string") att(u"type", ti);
      if (ti == u"number") att(u"nd", RowAtt(row, u"nd"));
      if (row->GetAttInt(u"nc") != 0) att(u"nc", RowAtt(row, u"nc"));
    }
    if (ti == u"date" || ti == u"timestamp") {
      const Str dlg = u"DialogCond(_zs_date," + id + u")";
      if (!HasEvent(row, u"OnF9")) att(u"OnF9", dlg);
      if (but == u"edt" && !HasEvent(row, u"OnButton")) att(u"OnButton", dlg);
    }
    // The catalogue button needs three items: dialog, table and column. If one of them is not a
    // plain name, no handler is generated and the field is still written.
    if (row->GetAttInt(u"bCtlg") == 1 && but == u"edt") {
      const Str dlg = ItemAt(row, 0), tbl = ItemAt(row, 1), col = ItemAt(row, 2);
      // Their values are spliced into the handler call: plain names only.
      if (WzrdIsName(dlg) && WzrdIsName(tbl) && WzrdIsName(col)) {
        const Str src = RowAtt(row, u"source");
        Str v;
        // Both dialog names lead to recSearch. For table t, column c, id f and link k without a
        // source the call is Dialog(recSearch,t,'c,k',,,,f:c); the commas hold argument positions,
        // so their number matters.
        if (TxtCmpNoCase(dlg.c_str(), u"recSearch") == 0 || TxtCmpNoCase(dlg.c_str(), u"catalogSearch") == 0) {
          v = u"Dialog(recSearch," + tbl + u",'" + col;
          if (!link.empty()) v += u"," + link;
          v += u"',,";
          if (!src.empty()) v += u";src:" + src;
          v += u",," + id + u":" + col + u")";
        } else {
          // The link keeps its place even when empty, as in Dialog(d,f,t,c,), so that a source
          // after it stays the sixth argument.
          v = u"Dialog(" + dlg + u"," + id + u"," + tbl + u"," + col + u"," + link;
          if (!src.empty()) v += u"," + src;
          v += u")";
        }
        if (!HasEvent(row, u"OnButton")) att(u"OnButton", v);
        if (!HasEvent(row, u"OnF9")) att(u"OnF9", v);
        if (!HasEvent(row, u"OnChange")) att(u"OnChange", u"Code" + id + u"()");
      }
    }
    if (EXml* ev = Events(row)) {
      for (size_t e = 0; e < ev->GetChildCount(nullptr); ++e) {
        EXml* k = ev->GetChildAt(e);
        const Str name = k->GetName();
        bool dup = false;
        for (const Str& w : written) dup = dup || w == name;
        if (!dup) att(name, k->GetVal());  // a second attribute of one name would not parse
      }
    }
    // A cmb is marked as not nullable unless its default is _z_white, its bNull is set or an event
    // has already written a Null attribute.
    if (but == u"cmb" && RowAtt(row, u"default") != u"_z_white" && row->GetAttInt(u"bNull") == 0) {
      bool dup = false;
      for (const Str& w : written) dup = dup || w == u"Null";
      if (!dup) o.Att(u"Null", u"N");
    }
    o.EndEmpty();
    // A row with a link gets a second, unavailable field named "link" plus its id, which carries
    // the pair of id and link.
    if (!link.empty()) {
      o.Empty(u"sp").Eol().Tabs(tabs);
      o.Open(u"inp").Att(u"id", u"link" + id).Att(u"dim", u"40,1").Att(u"available", u"N");
      o.Att(u"link", id + u"," + link).Att(u"style", u"NoInp").EndEmpty();
    }
    o.Empty(u"br").Eol();
    ++rows;
  }
  return rows;
}

int WzrdDocExtraPrt(WzrdDocCtx*, EXml* sec, WzrdOut& o, int tabs, const zchar* marker) {
  if (!sec) return 0;
  int rows = 0;
  for (size_t r = 0; r < sec->GetChildCount(nullptr); ++r) {
    EXml* row = sec->GetChildAt(r);
    // Rows without the print flag are skipped and not counted, so the result can be 0 for a
    // section that has rows.
    if (row->GetAttInt(u"print") != 1) continue;
    const Str ti = RowAtt(row, u"ti");
    o.Tabs(tabs).Open(u"txt").Att(u"dim", RowAtt(row, u"nclbl")).End().Xml(RowAtt(row, u"txt")).Close(u"txt");
    o.Empty(u"sp").Eol().Tabs(tabs);
    o.Open(u"inp").Att(u"id", RowAtt(row, u"id")).Att(u"dim", RowAtt(row, u"nc") + u",1");
    if (!ti.empty() && ti != u"string") o.Att(u"type", ti);
    if (ti == u"number" && !RowAtt(row, u"nd").empty()) o.Att(u"nd", RowAtt(row, u"nd"));
    o.EndEmpty();
    // With a marker the line break carries it in both exe and rem; a null or empty marker gives a
    // plain break.
    if (marker && *marker) o.Open(u"br").Att(u"exe", marker).Att(u"rem", marker).EndEmpty();
    else o.Empty(u"br");
    o.Eol();
    ++rows;
  }
  return rows;
}

// Writes the extra fields' part of the function named by fn, compared exactly. The result is 0
// only for a null or empty name; an unknown name or an empty extra element writes nothing and
// still returns 1.
int WzrdDocExtraCode(WzrdDocCtx*, EXml* extra, WzrdOut& o, const zchar* fn, int lock) {
  if (!fn || !*fn) return 0;
  if (!extra || extra->GetChildCount(nullptr) == 0) return 1;
  const Str f = fn;
  auto quoted = [&](EXml* row) { o.Chr(u'"').Raw(RowAtt(row, u"id")).Chr(u'"'); };
  if (f == u"DataDelete") {
    bool first = true;
    o.Tabs(3).Raw(u"frn.set(");
    // The rows of all sections share one call, so the comma flag lives outside the visitor: two
    // rows without defaults give frn.set("a","","b","");.
    EachRow(extra, [&](EXml* row) {
      if (!first) o.Chr(u',');
      first = false;
      quoted(row);
      o.Chr(u',');
      const Str d = RowAtt(row, u"default"), but = RowAtt(row, u"but");
      // Defaults beginning with "_z_" are not written as literal text; those rows are reset to the
      // empty text, as is a cmb.
      if (!d.empty() && d.compare(0, 3, u"_z_") != 0 && (but == u"inp" || but == u"edt")) o.Lit(d);
      else o.Raw(u"\"\"");
    });
    o.Raw(u");").Eol();
  } else if (f == u"EnableObj") {
    o.Tabs(3);
    EachRow(extra, [&](EXml* row) {
      o.Raw(u"SetMfy(");
      quoted(row);
      // With lock set the generated line passes a fixed 0; otherwise it passes val, which the
      // surrounding generated function must supply.
      o.Raw(lock ? u",0);" : u",val);");
    });
    o.Eol();
  } else if (f == u"XmlToPag" || f == u"PagToXml") {
    const Str call = f == u"XmlToPag" ? u"getTrade(" : u"setTrade(";
    EachRow(extra, [&](EXml* row) {
      o.Tabs(3).Raw(call);
      quoted(row);
      o.Chr(u',');
      quoted(row);
      // A cmb passes a third argument, its key columns in quotes or else 1. The columns go out
      // raw, which relies on the name list check made when the row was read.
      if (RowAtt(row, u"but") == u"cmb") {
        const Str pk = RowAtt(row, u"pkCols");
        if (!pk.empty()) o.Raw(u",\"").Raw(pk).Chr(u'"');
        else o.Raw(u",1");
      }
      o.Raw(u");").Eol();
    });
  }
  return 1;
}

int WzrdDocExtraRep(WzrdDocCtx*, EXml* sec, WzrdOut& o, int tabs) {
  if (!sec) return 0;
  int rows = 0;
  for (size_t r = 0; r < sec->GetChildCount(nullptr); ++r) {
    EXml* row = sec->GetChildAt(r);
    if (row->GetAttInt(u"print") != 1) continue;
    // All calls share one line: the first printed row writes the tabs, later ones a blank. A
    // section with nothing to print therefore leaves no empty line behind.
    if (rows) o.Chr(u' ');
    else o.Tabs(tabs);
    const Str id = RowAtt(row, u"id");
    o.Raw(u"rep.set(\"").Raw(id).Raw(u"\",frn.get(\"").Raw(id).Raw(u"\"));");
    ++rows;
  }
  if (rows) o.Eol();
  return rows;
}
