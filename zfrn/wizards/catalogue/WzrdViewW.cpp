// The web catalogue page: the grouped field and key lists, the field pass with its
// key-column lookups, the page script's webPage with the record and option statements,
// and the HTML of the group panels and field rows.
//
// Index: the lists; static options; the view; the page; the entry.
#include "zfrn/wizards/catalogue/WzrdViewW.h"

#include <new>
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/catalogue/WzrdWebDocScr.h"
#include "zfrn/wizards/table/WzrdTblKeys.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebForm.h"
#include "zfrn/wizards/web/WzrdWebRecPage.h"
#include "zfrn/wizards/web/WzrdWebText.h"

namespace {

using S = std::u16string;

S Txt(EXml* e, const zchar* name) {
  // A null element counts as one without the child: both give an empty text.
  EXml* c = e ? e->GetChild(name, 0, 0, 0) : nullptr;
  return c ? c->GetVal() : u"";
}

// An element of the grouped list whose attributes are all the entry's fields.
EXml* AddEntry(EXml* to, EXml* entry) {
  EXml* c = to->AddChild(Txt(entry, u"id").c_str(), nullptr);
  for (size_t i = 0; i < entry->GetChildCount(nullptr); ++i) {
    EXml* f = entry->GetChildAt(i);
    c->SetAttVal(f->GetName(), f->GetVal());
  }
  return c;
}

}  // namespace

// ==== The lists ============================================================================

void WzrdViewGrpLst(EXml* list, EXml* cols) {
  if (!list || !cols) return;
  // The group that takes the fields now. Fields ahead of the first grp go straight onto list, and
  // a new grp is added to list too, so the result is never deeper than groups with fields.
  EXml* grp = nullptr;
  for (size_t i = 0; i < cols->GetChildCount(nullptr); ++i) {
    EXml* e = cols->GetChildAt(i);
    if (Txt(e, u"obj") == u"grp") grp = AddEntry(list, e);
    else AddEntry(grp ? grp : list, e);
  }
}

void WzrdViewKeyLst(EXml* list, EXml* cols) {
  if (!list || !cols) return;
  // Each position scans the columns from the start and the first match wins, so with pk 2, 1, 1
  // the list is the second column, then the first; the search for 3 finds nothing and ends it.
  for (int p = 1;; ++p) {
    EXml* hit = nullptr;
    for (size_t i = 0; !hit && i < cols->GetChildCount(nullptr); ++i) {
      EXml* e = cols->GetChildAt(i);
      EXml* pk = e->GetChild(u"pk", 0, 0, 0);
      if (pk && pk->GetValInt() == p) hit = e;
    }
    if (!hit) return;
    list->AddChild(Txt(hit, u"id").c_str(), Txt(hit, u"type").c_str())->SetAttVal(u"obj", Txt(hit, u"obj").c_str());
  }
}

// ==== Static options =======================================================================

void WzrdViewOptions(std::u16string_view t, EXml* opts) {
  // Each option becomes a child named by its caption, with the code as value. For "1=Yes;2=No" the
  // first separator gives code 1, the next one is at 7, and walking back from it finds code 2 at
  // 6; the text between, less its semicolon, is the caption Yes. The second round finds no further
  // separator and takes No.
  if (!opts) return;
  const auto blank = [](zchar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  const auto sepAfter = [&](size_t from) {
    for (size_t i = from; i < t.size(); ++i)
      if (t[i] == u'=' || t[i] == u':') return i;
    return std::u16string_view::npos;
  };
  size_t at = 0;
  while (true) {
    while (at < t.size() && blank(t[at])) ++at;
    if (at >= t.size()) return;
    const size_t sep = sepAfter(at + 1);  // a code's first character is never a separator
    // A text with no separator, such as an ordinary help sentence, gives no options.
    if (sep == std::u16string_view::npos) return;
    size_t codeEnd = sep;
    while (codeEnd > at && blank(t[codeEnd - 1])) --codeEnd;
    const S code(t.substr(at, codeEnd - at));
    size_t cap = sep + 1;
    while (cap < t.size() && blank(t[cap])) ++cap;
    // A separator inside a caption also starts a new pair: "1=At 10:30" gives At with code 1 and
    // 30 with code 10.
    const size_t next = sepAfter(cap);
    if (next == std::u16string_view::npos) {
      // The last caption runs to the end of the text, so trailing blanks or semicolons stay in it.
      opts->AddChild(S(t.substr(cap)).c_str(), code.c_str());
      return;
    }
    // The next pair's code: the word right before its separator, blanks after it allowed.
    size_t nextCode = next;
    while (nextCode > cap && blank(t[nextCode - 1])) --nextCode;
    while (nextCode > cap && !blank(t[nextCode - 1]) && t[nextCode - 1] != u';') --nextCode;
    // Blanks and semicolons between the caption and the next code belong to neither. Only these
    // and the one-word rule for codes part the pairs, so "1=Not yet 2=Done" works without a
    // semicolon.
    size_t capEnd = nextCode;
    while (capEnd > cap && (blank(t[capEnd - 1]) || t[capEnd - 1] == u';')) --capEnd;
    opts->AddChild(S(t.substr(cap, capEnd - cap)).c_str(), code.c_str());
    at = nextCode > at ? nextCode : next;
  }
}

namespace {

// ==== The view =============================================================================

struct Field {
  // Row reads llave1 and llave2 through this pointer after the field pass has handed the element
  // to WzrdTblKeys, so the grouped list has to live until the page is written.
  EXml* elm = nullptr;  // its element in the grouped list (not owned)
  S id, obj, name, help, nc, tbl, tblPg, objParams;
  int type = 0, pk = 0;
};

struct Group {
  S name;
  std::vector<Field> fields;
};

Field ReadField(EXml* e) {
  Field f;
  f.elm = e;
  f.id = e->GetAttVal(u"id");
  f.obj = e->GetAttVal(u"obj");
  f.name = e->GetAttVal(u"name");
  f.help = e->GetAttVal(u"dscr");
  // With this fallback Row leaves out the help row only when both texts are empty.
  if (f.help.empty()) f.help = f.name;
  f.nc = e->GetAttVal(u"nc");
  f.tbl = e->GetAttVal(u"tbl");
  f.tblPg = e->GetAttVal(u"tblPg");
  f.objParams = e->GetAttVal(u"objParams");
  f.type = TxtToInt(e->GetAttVal(u"type"));
  f.pk = TxtToInt(e->GetAttVal(u"pk"));
  return f;
}

// A field's id and tables go unescaped into code, statements and ids; a size into an
// attribute.
bool FieldOk(const Field& f) {
  // WzrdViewW skips fields without an id before it calls this, so they do not refuse the page; a
  // bad name here does.
  if (!WzrdIsName(f.id)) return false;
  if (!f.tbl.empty() && !WzrdIsName(f.tbl, WzrdName::Table)) return false;
  if (!f.tblPg.empty() && !WzrdIsName(f.tblPg, WzrdName::Table)) return false;
  // An empty nc passes, as the loop has nothing to check.
  for (zchar c : f.nc)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The rows of an "inp" field: "1;" and a count after it gives a text area.
int RowCount(const Field& f) {
  // "1;5" gives 5, while "1", "1;" and "0;5" give 1. Row makes a text area only above 1, so a
  // count of 0 still gives a plain input.
  if (f.obj != u"inp" || f.objParams.empty() || f.objParams[0] != u'1') return 1;
  const size_t semi = f.objParams.find(u';');
  if (semi == S::npos || semi + 1 == f.objParams.size()) return 1;
  return TxtToInt(f.objParams.c_str() + semi + 1);
}

// ==== The page =============================================================================

struct Page {
  // The lists and names are filled by WzrdViewW before WebPage runs; o then grows strictly in the
  // order of the calls, since all of them append to it.
  S tbl, view, dscr, keyField;
  std::vector<Group> groups;
  EXml* keyCols = nullptr;  // the lookups' entries (not owned)
  EXml* fields = nullptr;
  EXml* keys = nullptr;
  S o;

  void L(int tabs, const S& text) {
    o.append(static_cast<size_t>(tabs), u'\t');
    o += text;
    o += u'\r';
  }

  void WebPage() {
    L(2, u"fun webPage(eForm,eHeader){");
    WzrdWebRecSession(o);
    WzrdWebRecData(o);
    S rst = u"zdb.rst(\"z_data\");";
    const size_t n = keyCols->GetChildCount(nullptr);
    // The set names have to match those given to zdb.stmt below: z_data for the record, and dat
    // plus the column for each lookup.
    for (size_t i = 0; i < n; ++i) rst += u"zdb.rst(\"dat" + S(keyCols->GetChildAt(i)->GetAttVal(u"col")) + u"\");";
    L(3, rst);
    L(3, u"var value=getXml(eForm,\"value\");");
    // Without a key field the page can only show the first record the table gives. With one it
    // starts at the lowest key, and a value sent with the form selects the record of that key
    // instead.
    if (keyField.empty()) {
      L(3, u"var cmd=\"SELECT * FROM " + tbl + u" LIMIT 1\";");
    } else {
      L(3, u"var cmd=\"SELECT * FROM " + tbl + u" ORDER BY " + keyField + u" LIMIT 1\";");
      L(3, u"if (value&!\"\") cmd=\"SELECT * FROM " + tbl + u" WHERE " + keyField +
               u"='\"&insScpScn(delScpScn(value))&\"' ORDER BY " + keyField + u" LIMIT 1\";");
    }
    L(3, u"zdb.stmt(cmd,\"z_data\");");
    // The option sets: the lookup table's index and key columns, read from its stored page.
    for (size_t i = 0; i < n; ++i) {
      EXml* k = keyCols->GetChildAt(i);
      const S col = k->GetAttVal(u"col"), l1 = k->GetAttVal(u"llave1"), l2 = k->GetAttVal(u"llave2"),
              t = k->GetAttVal(u"tbl");
      // The names go into the SELECT as they are, so a lookup whose columns or table are not names
      // gets no statement; its set is still in the rst line above.
      if (!WzrdIsName(l1) || !WzrdIsName(l2) || !WzrdIsName(t, WzrdName::Table)) continue;
      L(3, u"zdb.stmt(\"SELECT " + l2 + u"," + l1 + u" FROM " + t + u" ORDER BY " + l1 + u"\",\"dat" + col + u"\");");
    }
    WzrdWebRecExec(o);
    // The HTML belongs inside the script function, so it goes between the calls that run the
    // statements and end the function.
    Html();
    WzrdWebRecEnd(o);
  }

  void Html() {
    WzrdWebRecHtmlHead(o, dscr.c_str());
    WzrdWebDocScr(o, fields, keys, tbl.c_str(), keyField.c_str(), 1);
    WzrdWebRecCaption(o, dscr.c_str());
    WzrdWebLine(o, u"  <div class='RowGrp Gray' style='padding:10px;'>");
    WzrdWebLine(o, u"  <div class='Row'><div class='Cell WhiteCell'></div></div>");
    for (size_t g = 0; g < groups.size(); ++g) {
      WzrdWebLine(o, u"    <div class='Row Gray'>");
      WzrdWebLine(o, u"    <div class='Cell Gray' style='padding:0px 10px 10px 10px; '>");
      WzrdWebLine(o, u"      <div class='Table WhiteS'>");
      {
        // The block ends ln before the next line is appended to the same string.
        WzrdWebLn ln(o);
        ln << u"       <div class='Caption GrayS' style='padding:0px 0px 0px 50px; text-align: left;'>";
        ln.Html(groups[g].name.c_str()) << u"</div>";
      }
      WzrdWebLine(o, u"       <div class='RowGrp Gray'>");
      WzrdWebLine(o, u"        <div class='Row'><div class='Cell WhiteCell'></div></div>");
      // Only the first field of the first group gets the flag; when that group has no fields, no
      // field gets it.
      for (size_t i = 0; i < groups[g].fields.size(); ++i) Row(groups[g].fields[i], g == 0 && i == 0);
      WzrdWebLine(o, u"        <div class='Row'><div class='Cell WhiteCell'></div></div>");
      // These four close the RowGrp, Table, Cell and Row opened for this group; the caption closed
      // itself on its own line.
      WzrdWebLine(o, u"        </div>");
      WzrdWebLine(o, u"       </div>");
      WzrdWebLine(o, u"      </div>");
      WzrdWebLine(o, u"    </div>");
    }
    // One of the four closes the RowGrp opened before the groups; the other three are for
    // containers this method does not open itself.
    for (int i = 0; i < 4; ++i) WzrdWebLine(o, u"  </div>");
    WzrdWebSearchDlg(o);
    WzrdWebDlgDiv(o);
    WzrdWebFrameDiv(o);
    WzrdWebLine(o, u"  <script>doc.ini();</script>");
    WzrdWebLine(o, u"</body>");
  }

  void Row(const Field& f, bool first) {
    const int rows = RowCount(f);
    WzrdElm opts(Frn().xml);
    // Caught in WzrdViewW, which then returns 0 with no page stored.
    if (!opts) throw std::bad_alloc();
    // A combo with neither tbl nor tblPg has no table to read from, so its choices are taken from
    // its help text. For other fields opts stays empty.
    if (f.obj == u"cmb" && f.tbl.empty() && f.tblPg.empty()) WzrdViewOptions(f.help, opts.Get());
    if (!f.help.empty()) {
      WzrdWebLn ln(o);
      ln << u"          <div class='Row help'><div class='Cell pHelp'></div>"
            u"<div class='Cell pHelp' style='padding:20px 0px 0px 0px;'>";
      // The HTML lines stand inside a string literal of the page script. This closes the literal
      // so that the text from WzrdWebTr is joined as an expression, and the piece after it opens
      // the literal again for the closing tags.
      o += u"\" & ";
      WzrdWebTr(f.help.c_str(), o);
      o += u" & \"";
      ln << u"</div></div>";
    }
    const zchar* page = f.tblPg.empty() ? nullptr : f.tblPg.c_str();
    const int kind = WzrdWebInputKind(f.type);
    if (f.obj == u"cmb") {
      const S l1 = f.elm->GetAttVal(u"llave1"), l2 = f.elm->GetAttVal(u"llave2");
      WzrdWebRowCmb(f.id.c_str(), kind, f.name.c_str(), nullptr, nullptr, 0, 0, 0, page, o, 5, 1, f.pk, 0, 0,
                    l1.c_str(), l2.c_str(), l1.c_str(), opts.Get(), 0, 0, 1);
    } else if (rows > 1) {
      // The text made by ToZ is a temporary that lasts until this statement ends, so its pointer
      // is good for the call only.
      WzrdWebRowTxtArea(f.id.c_str(), ToZ(rows).c_str(), 0, o, 0, 0, 0, f.name.c_str());
    } else {
      WzrdWebRowInp(f.id.c_str(), kind, f.name.c_str(), nullptr, nullptr, 0, 0, f.pk != 0 || !f.tbl.empty(), page, o,
                    5, 1, 0, f.nc.c_str(), first);
    }
  }

  static S ToZ(int v) {
    S s;
    WzrdWebAddInt(s, v);
    return s;
  }
};

}  // namespace

// ==== The entry ============================================================================

int WzrdViewW(EXml* result, EXml* args, Zdbs* cnc, const zchar* path) {
  // The view definition is the second child of args; a null result or args is refused the same way
  // as a missing definition.
  EXml* def = args && result ? args->GetChildAt(1) : nullptr;
  if (!def) return 0;
  try {
    EXml* cols = def->GetChild(u"cols", 0, 0, 0);
    Page p;
    p.tbl = Txt(def, u"tbl");
    p.view = Txt(def, u"view");
    p.dscr = Txt(def, u"dscr");
    if (!cols || !cols->GetChildCount(nullptr) || p.tbl.empty() || p.view.empty()) return 0;
    if (!WzrdIsName(p.tbl, WzrdName::Table) || !WzrdIsName(p.view, WzrdName::Page)) return 0;

    // These own the trees that Page and its fields only point into, so they have to stay in scope
    // until WebPage is done.
    WzrdElm grouped(Frn().xml), order(Frn().xml), keyCols(Frn().xml), holder(Frn().xml);
    if (!grouped || !order || !keyCols || !holder) return 0;
    p.keyCols = keyCols.Get();
    // One holder carries both lists that the page's script needs: child 0 the fields, child 1 the
    // keys.
    p.fields = holder->GetChildByCode(u'r', 0, 0, 1, 0);
    p.keys = holder->GetChildByCode(u'r', 1, 0, 1, 0);
    WzrdViewGrpLst(grouped.Get(), cols);
    WzrdViewKeyLst(order.Get(), cols);

    // The field pass: groups with their fields, lookups, the field list, the key field.
    int n = 0;
    for (size_t g = 0; g < grouped->GetChildCount(nullptr); ++g) {
      EXml* ge = grouped->GetChildAt(g);
      Group grp;
      grp.name = ge->GetAttVal(u"name");
      S groupKey;
      for (size_t i = 0; i < ge->GetChildCount(nullptr); ++i) {
        Field f = ReadField(ge->GetChildAt(i));
        if (f.id.empty()) continue;
        if (!FieldOk(f)) return 0;
        // A field with pk looks in the page's own table, another one in its tbl; a second key
        // without a tbl gets no lookup. This has to run before WebPage, which reads keyCols and
        // the field's element.
        if (!f.tbl.empty() || f.pk == 1)
          WzrdTblKeys(f.id.c_str(), f.obj.c_str(), f.pk ? p.tbl.c_str() : f.tbl.c_str(), f.tblPg.c_str(), f.pk,
                      keyCols.Get(), cnc, path, f.elm);
        // n runs on across the groups and counts only kept fields: groups of 3 and 2 fields give
        // the numbers 0 to 4.
        EXml* c = p.fields->AddChildByCode(u'r', n++, f.id.c_str());
        c->SetAttVal(u"tbl2", f.tbl.c_str());
        c->SetAttVal(u"tblPg", f.tblPg.c_str());
        // Within a group the first field with pk 1 counts, but a later group that has one replaces
        // the key field of an earlier group.
        if (f.pk == 1 && groupKey.empty()) groupKey = f.id;
        // f is emptied by the move, so each use of it has to come before this.
        grp.fields.push_back(std::move(f));
      }
      if (!groupKey.empty()) p.keyField = groupKey;
      p.groups.push_back(std::move(grp));
    }
    n = 0;
    for (size_t i = 0; i < order->GetChildCount(nullptr); ++i) {
      const zchar* id = order->GetChildAt(i)->GetName();
      // Skipped before n moves on, so the key numbers stay without gaps.
      if (!*id) continue;
      if (!WzrdIsName(id)) return 0;
      p.keys->AddChildByCode(u'r', n++, id);
    }

    WzrdOut w(100000);
    WzrdWebRecXml(w, p.tbl, p.dscr);
    // The page script is built apart in p.o, from this head through WebPage, and WzrdWebRecClose
    // then brings it into the XML in w.
    WzrdWebRecHead(p.o, WzrdWebHtml(p.dscr.c_str()), p.view);
    p.WebPage();
    WzrdWebRecClose(w, p.o);
    // Stored last, so a refusal or an exception on the way leaves result's value as it was.
    result->SetVal(w.Txt().c_str());
    return 1;
  } catch (...) {
    return 0;
  }
}
