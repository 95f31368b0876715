// The form builders: label, input, select, text area, field buttons, rows and tool bar.
#include "zfrn/wizards/web/WzrdWebForm.h"

#include <string_view>

#include "shared/zstring2.h"
#include "zfrn/wizards/web/WzrdWebText.h"
#include "xml/EXml.h"

namespace {

constexpr unsigned kMaxLevel = 14;  // 28 blanks; deeper levels are clamped

// Null and the empty string count as the same thing here, so a caller may leave out an optional
// slot either way. LabelCell's caller for text areas and FieldButton's title test for null
// instead.
bool Empty(const zchar* t) { return !t || !*t; }
std::u16string_view View(const zchar* t) { return t ? std::u16string_view(t) : std::u16string_view(); }
// A null text compares as empty, so it never matches a keyword such as "_z_white" and needs no
// check beforehand.
bool Is(const zchar* t, std::u16string_view v) { return View(t) == v; }

// Appends straight to out while the caller's WzrdWebLn is open on the same string, so the blanks
// land in the right place only if ln writes through to out at once. Level 6 gives 12 blanks.
void Blanks(std::u16string& out, unsigned level) {
  if (level > kMaxLevel) level = kMaxLevel;
  out.append(2 * level, u' ');
}

// The type attribute of an input, "" for the text input.
const zchar* InputType(int type) {
  // Unknown codes fall back to "number", but WzrdWebInp right-aligns only code 1. The empty result
  // for 0 is not used there, because the caller leaves out the whole attribute for that code.
  switch (type) {
    case 0: return u"";
    case 1: return u"number";
    case 2: return u"date";
    case 3: return u"time";
    case 4: return u"string";
    case 5: return u"checkbox";
    default: return u"number";
  }
}

// " onchange='...'" by the handler rule.
void OnChange(std::u16string& out, const zchar* id, const zchar* handler) {
  WzrdWebPut(out, u" onchange='");
  // With id "qty", an empty handler gives onchange='Change(id)', where id stays literal and is
  // resolved by the browser, while "_z_id" gives onchange='qty()'. That second form needs a page
  // function of the same name as the control.
  if (Empty(handler)) {
    WzrdWebPut(out, u"Change(id)");
  } else if (Is(handler, u"_z_id")) {
    WzrdWebPut(out, View(id));
    WzrdWebPut(out, u"()");
  } else {
    WzrdWebPut(out, View(handler));
  }
  WzrdWebPut(out, u"'");
}

// The page-script expression of a date keyword, or "" when dflt is none.
std::u16string KeywordExpr(const zchar* dflt, int endPeriod) {
  // Returns script source, not a value, so the date is taken when the page script runs. endPeriod
  // matters only for "_z_dateyear" and "_z_datemonth": the year form appends "-12-31" when it is
  // set and "-1-1" otherwise. An empty result tells DefaultValue that the text is no date keyword.
  if (Is(dflt, u"_z_year")) return u"sys.date(\"year\")";
  if (Is(dflt, u"_z_month")) return u"sys.date(\"month\")";
  if (Is(dflt, u"_z_day")) return u"sys.date(\"day\")";
  if (Is(dflt, u"_z_dateyear"))
    return std::u16string(u"fnDate(\"fmt\",sys.date(\"year\")&\"") + (endPeriod ? u"-12-31" : u"-1-1") +
           u"\",\"CCYY-MM-DD\")";
  if (Is(dflt, u"_z_datemonth"))
    return std::u16string(u"fnDate(\"fmt\",sys.date(\"year\")&\"-\"&sys.date(\"month\")&\"") +
           (endPeriod ? u"-31" : u"-1") + u"\",\"CCYY-MM-DD\")";
  if (Is(dflt, u"_z_date")) return u"fnDate(\"fmt\",sys.date(),\"CCYY-MM-DD\")";
  return u"";
}

// " value='...'" for a default: a keyword's expression, empty for "_z_white", else the text.
void DefaultValue(std::u16string& out, const zchar* dflt, int endPeriod) {
  WzrdWebPut(out, u" value='");
  const std::u16string expr = KeywordExpr(dflt, endPeriod);
  // The keyword test comes first, since otherwise the keyword's own name would show up in the
  // field. An expression is spliced in as code, a plain text is escaped as markup, and "_z_white"
  // falls through both branches and leaves value=''.
  if (!expr.empty()) WzrdWebSplice(out, expr);
  else if (!Is(dflt, u"_z_white")) WzrdWebEscHtml(out, dflt);
  WzrdWebPut(out, u"'");
}

// The record's field named by id: row r0 of z_data.
std::u16string RecordExpr(const zchar* id) { return WzrdWebSrvExpr(u"z_data", u"\"r0\"", id); }

// The raw record value for a comparison in the page script.
std::u16string RecordRaw(const zchar* id) { return u"zdb.get(\"z_data\",\"r0\",\"" + WzrdWebScp(id) + u"\")"; }

// A spliced test yielding " selected".
void SelectedIf(std::u16string& out, std::u16string_view cond) {
  // The outer parentheses keep the conditional together as one operand where it is spliced in. For
  // the condition i==0 the result is (i==0 ? " selected" : "").
  std::u16string e = u"(";
  e += cond;
  e += u" ? \" selected\" : \"\")";
  WzrdWebSplice(out, e);
}

// The image button of a field (search or table edit).
void FieldButton(std::u16string& out, const zchar* prefix, const zchar* id, const zchar* image, const zchar* title) {
  // The button's id is the prefix plus the field's id, so "_zs_" and "cust" give "_zs_cust". The
  // page's Click, KeyDown and Focus receive that whole id and can tell the button from its field
  // by the prefix.
  WzrdWebPut(out, u"<input type='image' id='");
  WzrdWebPut(out, View(prefix));
  WzrdWebPut(out, View(id));
  WzrdWebPut(out, u"' class='Stndr dir' src='");
  WzrdWebImg(out);
  WzrdWebPut(out, View(image));
  WzrdWebPut(out,
             u"' style='width:1.1em;height:1.1em; margin:0px 0px 0px 0px;' onkeydown='KeyDown(event,id)' "
             u"onclick='Click(id)' onfocus='Focus(id)' onfocusout='FocusOut(id)'");
  if (title) {
    WzrdWebPut(out, u" title='");
    WzrdWebPut(out, View(title));
    WzrdWebPut(out, u"'");
  }
  WzrdWebPut(out, u">");
}

void LabelCell(std::u16string& out, const zchar* label) {
  WzrdWebPut(out, u"<div class='Cell sDscr pDscr'>");
  // The quotes and ampersands here are script syntax that leaves the string literal and enters it
  // again around the tr call, so they are appended directly and not as payload through WzrdWebPut.
  out += u"\" & ";
  WzrdWebTr(label, out);
  out += u" & \"";
  WzrdWebPut(out, u"</div>");
}

}  // namespace

// Escapes twice, and the order matters: first the label for markup, then that result for the
// script literal that holds it. The work string belongs to this function and must live until its
// text has been copied to out. If it can't be created, nothing is appended.
void WzrdWebTr(const zchar* text, std::u16string& out) {
  zstring2* esc = NvoZstring(nullptr, 0);
  if (!esc) return;
  esc->SetTxt(nullptr, 0, 0);
  esc->AddEscXml(text);
  out += u"tr(\"";
  WzrdWebEscScp(out, esc->GetTxt());
  out += u"\")";
  DelZstring(esc);
}

// Writes one input tag as a fragment, attribute by attribute, into a line the caller holds open.
// Null or empty id, size and field leave out what depends on them, while the change handler and
// the key and focus events are written for every input.
void WzrdWebInp(const zchar* id, int type, const zchar* size, std::u16string& out, const zchar* dflt,
                int endPeriod, int autofocus, int disabled, const zchar* dataSet, const zchar* field,
                const zchar* handler, int fromRecord, int, int width, const zchar* cls) {
  WzrdWebPut(out, u"<input");
  if (!Empty(id)) {
    WzrdWebPut(out, u" id='");
    WzrdWebPut(out, View(id));
    WzrdWebPut(out, u"'");
  }
  WzrdWebPut(out, u" class='");
  WzrdWebPut(out, cls ? View(cls) : u"Stndr");
  // Without cls the class becomes "Stndr dir", or "StndrD" when disabled. A class from the caller
  // gets " dir" in both states.
  WzrdWebPut(out, disabled && !cls ? u"D'" : u" dir'");
  if (type != 0) {
    WzrdWebPut(out, u" type='");
    WzrdWebPut(out, InputType(type));
    WzrdWebPut(out, u"'");
  }
  // A default, even "_z_white", takes precedence over the data set field. Without one, the field
  // is read from row r0 of dataSet, whose name falls back to "dat" plus the id: "cust" reads from
  // "datcust".
  if (!Empty(dflt)) {
    DefaultValue(out, dflt, endPeriod);
  } else if (!Empty(field)) {
    const std::u16string ds = Empty(dataSet) ? u"dat" + std::u16string(View(id)) : std::u16string(View(dataSet));
    WzrdWebPut(out, u" value='");
    WzrdWebSplice(out, WzrdWebSrvExpr(ds.c_str(), u"\"r0\"", field));
    WzrdWebPut(out, u"'");
  }
  if (!Empty(size)) {
    WzrdWebPut(out, u" size='");
    // Dates and times replace the caller's size by 8, but only when a size was given; an empty
    // size writes no attribute for them either.
    WzrdWebPut(out, type == 2 || type == 3 ? u"8" : View(size));
    WzrdWebPut(out, u"'");
  }
  // Both parts share one style attribute, so the semicolon is needed only when both are there:
  // type 1 with width 60 gives text-align:right;width:60px.
  if (type == 1 || width > 0) {
    WzrdWebPut(out, u" style='");
    if (type == 1) WzrdWebPut(out, u"text-align:right");
    if (type == 1 && width > 0) WzrdWebPut(out, u";");
    if (width > 0) {
      WzrdWebPut(out, u"width:");
      WzrdWebAddInt(out, width);
      WzrdWebPut(out, u"px");
    }
    WzrdWebPut(out, u"'");
  }
  if (fromRecord) {
    WzrdWebPut(out, u" value='");
    WzrdWebSplice(out, RecordExpr(id));
    WzrdWebPut(out, u"'");
  }
  OnChange(out, id, handler);
  WzrdWebPut(out,
             u" onkeydown='KeyDown(event,id)' onkeypress='KeyPress(event,id)' onpaste='Paste(id)' "
             u"onfocus='Focus(id)' onfocusout='FocusOut(id)'");
  if (autofocus) WzrdWebPut(out, u" autofocus");
  if (disabled) WzrdWebPut(out, u" disabled");
  WzrdWebPut(out, u">");
}

// An input with no default and no data source, whose changes go to Change(id) because the handler
// is null.
void WzrdWebInpChg(const zchar* id, int type, const zchar* size, std::u16string& out, int width, int disabled, int,
                   const zchar*, const zchar* cls) {
  WzrdWebInp(id, type, size, out, nullptr, 0, 0, disabled, nullptr, nullptr, nullptr, 0, 0, width, cls);
}

// Emits the opening tag, the options and the closing tag as separate lines. Each WzrdWebLn sits in
// its own scope so that it ends before the next one, or the raw script of the row loop, is written
// to the same string.
void WzrdWebSel(const zchar* id, int type, unsigned level, std::u16string& out, const zchar* dflt, int last, int,
                const zchar* dataSet, const zchar*, const zchar* handler, int fromRecord, int, const zchar* keyField,
                const zchar* text1, const zchar* text2, EXml* opts, int noBlank) {
  {
    WzrdWebLn ln(out);
    Blanks(out, level);
    ln << u"  <select id='" << View(id) << u"' class='Stndr dir'";
    if (type >= 1 && type <= 3) ln << u" type='" << InputType(type) << u"'";
    OnChange(out, id, handler);
    ln << u" onkeydown='KeyDown(event,id)' onfocus='Focus(id)' onfocusout='FocusOut(id)'>";
  }
  auto blank = [&] {
    WzrdWebLn ln(out);
    Blanks(out, level);
    ln << u"    <option value=''" << (Is(dflt, u"_z_white") ? u" selected" : u"") << u">_undefined_</option>";
  };
  // A first child named "events" means that the children are not options, so the data set supplies
  // the rows just as it does for a null or childless opts.
  EXml* first = opts ? opts->GetChildAt(0) : nullptr;
  if (first && !Is(first->GetName(), u"events")) {
    // A static list keeps its blank option even with fromRecord, whereas the data set branch drops
    // it in that case.
    if (!noBlank) blank();
    const size_t n = opts->GetChildCount(nullptr);
    for (size_t k = 0; k < n; ++k) {
      EXml* o = opts->GetChildAt(k);
      if (!o) continue;
      WzrdWebLn ln(out);
      Blanks(out, level);
      ln << u"    <option value='" << WzrdWebHtml(o->GetVal()) << u"'";
      // With fromRecord the page script decides, comparing the record's value with the child's
      // text. Otherwise the choice is fixed here, and dflt is matched against the child's name,
      // not its text. With no dflt the first option is marked, unless last is set.
      if (fromRecord) SelectedIf(out, RecordRaw(id) + u" &= \"" + WzrdWebScp(o->GetVal()) + u"\"");
      else if (!Empty(dflt) ? Is(dflt, View(o->GetName())) : !last && k == 0) ln << u" selected";
      ln << u">" << WzrdWebHtml(o->GetName()) << u"</option>";
    }
  } else {
    const std::u16string ds = Empty(dataSet) ? u"dat" + std::u16string(View(id)) : std::u16string(View(dataSet));
    // Without a key field the first text column serves as the option's value as well, and as the
    // side compared for the selection.
    const zchar* key = Empty(keyField) ? text1 : keyField;
    if (!fromRecord && !noBlank) blank();
    // The loop is page script and not page markup, so it is appended directly. The single option
    // line written below runs once per row there, and an empty data set yields no options beyond
    // the blank one.
    out += u"\t\t\tfor (var i=0,n=zdb.N(\"" + WzrdWebScp(ds.c_str()) + u"\");i<n;i++) {\r";
    {
      const std::u16string keyRaw = u"zdb.get(\"" + WzrdWebScp(ds.c_str()) + u"\",\"r\"&i,\"" + WzrdWebScp(key) + u"\")";
      WzrdWebLn ln(out);
      Blanks(out, level);
      ln << u"    <option value='";
      ln.Splice(WzrdWebSrvExpr(ds.c_str(), u"\"r\"&i", key));
      ln << u"'";
      // The record comes first, then dflt, then position. Unlike the static list, dflt is compared
      // with the key. With neither, 5 rows mark row 4 when last is set and row 0 when not.
      // "_z_white" marks no row, which leaves the selection to the blank option.
      if (fromRecord) SelectedIf(out, keyRaw + u" &= " + RecordRaw(id));
      else if (!Empty(dflt) && !Is(dflt, u"_z_white")) SelectedIf(out, keyRaw + u" &= \"" + WzrdWebScp(dflt) + u"\"");
      else if (!Is(dflt, u"_z_white")) SelectedIf(out, last ? u"i==n-1" : u"i==0");
      ln << u">";
      ln.Splice(WzrdWebSrvExpr(ds.c_str(), u"\"r\"&i", text1));
      ln << u" - ";
      ln.Splice(WzrdWebSrvExpr(ds.c_str(), u"\"r\"&i", text2));
      ln << u"</option>";
    }
    out += u"\t\t\t}\r";
  }
  WzrdWebLn ln(out);
  Blanks(out, level);
  ln << u"  </select>";
}

void WzrdWebSelCode(const zchar* id, int, int, std::u16string& out, int, const zchar* dataSet, int,
                    const zchar* nameField, int, const zchar* dflt) {
  // Since z_code is the key, dflt must be a code and not a name. An empty dflt selects the first
  // row, because last is passed as 0.
  WzrdWebSel(id, 0, 6, out, dflt, 0, 0, dataSet, nullptr, nullptr, 0, 0, u"z_code", nameField, u"z_code", nullptr, 1);
}

void WzrdWebRowInp(const zchar* id, int type, const zchar* label, const zchar* dflt, const zchar* field,
                   int endPeriod, int ownHandler, int searchBut, const zchar* tableBut, std::u16string& out,
                   unsigned level, int fromRecord, int, const zchar* size, int autofocus) {
  // The whole row is one output line: ln stays open while the label, input and button fragments
  // append to the same string.
  WzrdWebLn ln(out);
  Blanks(out, level);
  ln << u"<div class='Row'>";
  LabelCell(out, label);
  ln << u"<div class='Cell'>";
  // The page function named after the id is used only off the record; with fromRecord the change
  // goes to Change(id), whatever ownHandler says.
  WzrdWebInp(id, type, size, out, dflt, endPeriod, autofocus, 0, nullptr, field,
             ownHandler && !fromRecord ? u"_z_id" : nullptr, fromRecord, 0, 0, nullptr);
  if (searchBut) WzrdWebSrchBut(id, out);
  // Only the presence of tableBut counts; its text is not written to the page.
  if (!Empty(tableBut)) WzrdWebImpBut(id, out);
  ln << u"</div></div>";
}

void WzrdWebRowCmb(const zchar* id, int type, const zchar* label, const zchar* dflt, const zchar* valueField,
                   int last, int ownHandler, int searchBut, const zchar* tableBut, std::u16string& out,
                   unsigned level, int fromRecord, int, int, int, const zchar* keyField, const zchar* text1,
                   const zchar* text2, EXml* opts, int, int, int blank) {
  {
    // WzrdWebSel emits whole lines, so this line has to be closed before the call, and the row
    // spreads over several lines where WzrdWebRowInp needs one.
    WzrdWebLn ln(out);
    Blanks(out, level);
    ln << u"<div class='Row'>";
    LabelCell(out, label);
    ln << u"<div class='Cell'>";
  }
  // The data set slot is null, so rows come from "dat" plus the id. The blank flag is turned round
  // for noBlank: blank 0 suppresses the empty option, any other value allows it.
  WzrdWebSel(id, type, level, out, dflt, last, 0, nullptr, valueField,
             ownHandler && !fromRecord ? u"_z_id" : nullptr, fromRecord, 0, keyField, text1, text2, opts,
             blank == 0);
  if (searchBut) {
    WzrdWebLn ln(out);
    Blanks(out, level);
    WzrdWebSrchBut(id, out);
  }
  if (!Empty(tableBut)) {
    WzrdWebLn ln(out);
    Blanks(out, level);
    WzrdWebImpBut(id, out);
  }
  WzrdWebLn ln(out);
  Blanks(out, level);
  ln << u"</div></div>";
}

// The element is written without content, so any text has to be filled in later by the page. Empty
// rows or cols leave the browser's own size.
void WzrdWebTxtArea(const zchar* id, const zchar* rows, const zchar* cols, std::u16string& out, int, int disabled) {
  WzrdWebPut(out, u"<textarea id='");
  WzrdWebPut(out, View(id));
  WzrdWebPut(out, disabled ? u"' class='StndrD'" : u"' class='Stndr dir'");
  if (!Empty(cols)) {
    WzrdWebPut(out, u" cols='");
    WzrdWebPut(out, View(cols));
    WzrdWebPut(out, u"'");
  }
  if (!Empty(rows)) {
    WzrdWebPut(out, u" rows='");
    WzrdWebPut(out, View(rows));
    WzrdWebPut(out, u"'");
  }
  WzrdWebPut(out,
             u" onkeydown='KeyDown(event,id)' onkeypress='KeyPress(event,id)' onpaste='Paste(id)' "
             u"onfocus='Focus(id)' onfocusout='FocusOut(id)' onchange='Change(id)' style='resize:none; "
             u"border:1px solid; border-color:rgb(226,226,226); padding:2px 0px 2px 0px;'");
  if (disabled) WzrdWebPut(out, u" disabled");
  WzrdWebPut(out, u"></textarea>");
}

void WzrdWebRowTxtArea(const zchar* id, const zchar* rows, int, std::u16string& out, int, int, int,
                       const zchar* label) {
  WzrdWebLn ln(out);
  ln << u"          <div class='Row'>";
  // Only a null label drops the cell; an empty one still writes it, which keeps the text area in
  // the second column.
  if (label) LabelCell(out, label);
  ln << u"<div class='Cell'>";
  WzrdWebTxtArea(id, rows, u"80", out, 0, 0);
  ln << u"</div></div>";
}

void WzrdWebSrchBut(const zchar* id, std::u16string& out) {
  FieldButton(out, u"_zs_", id, u"Pag_Search.png", nullptr);
}

void WzrdWebImpBut(const zchar* id, std::u16string& out) {
  FieldButton(out, u"_zf_", id, u"Import.png", u"Edit Table");
}

// The exit button has no flag and is written on every tool bar, before the group of optional
// buttons. Both float right, so the one written first ends up outermost, at the right edge.
void WzrdWebToolBar(std::u16string& out, const zchar* title, int first, int previous, int next, int last, int del,
                    int apply, int help) {
  {
    WzrdWebLn ln(out);
    ln << u"          <span style='margin:2px 20px 2px 20px; float:left; color:white; font-size:120%;'>";
    ln.Html(title) << u"</span>";
  }
  {
    WzrdWebLn ln(out);
    ln << u"          <span style='height:22px; float:right;'><input type='image' id='_z_butc' src='";
    ln.Img();
    ln << u"Exit.png' style='margin:3px 5px 0px 31px; width:1.5em; height:1.5em;' onkeydown='KeyDown(event,id)' "
          u"onclick='Click(id)' title='Exit'></span>";
  }
  WzrdWebLine(out, u"          <div style='position:relative; float:right; height:22px; display:inline-block;'>");
  struct Button {
    int on;
    const zchar* id;
    const zchar* name;  // image file without ".png" and title
    bool help;
  };
  // The order of this table is the order of the buttons from left to right. A button whose flag is
  // 0 is skipped and leaves no gap.
  const Button buttons[] = {
      {first, u"_z_buti", u"First", false},   {previous, u"_z_butp", u"Previous", false},
      {next, u"_z_butn", u"Next", false},     {last, u"_z_bute", u"Last", false},
      {del, u"_z_butd", u"Delete", false},    {apply, u"_z_buta", u"Apply", false},
      {help, u"_z_buth", u"Help", true},
  };
  for (const Button& b : buttons) {
    if (!b.on) continue;
    WzrdWebLn ln(out);
    ln << u"            <input type='image' id='" << b.id << u"' src='";
    ln.Img();
    // Help calls the page's Help() directly, while the others pass their id to Click, so Click
    // must know each of the ids in the table except the help button's.
    ln << b.name << u".png' style='margin:3px 1px 0px 1px; width:1.5em; height:1.5em;' onkeydown='KeyDown(event,id)' "
       << (b.help ? u"onclick='Help()'" : u"onclick='Click(id)'") << u" title='" << b.name << u"'>";
  }
  WzrdWebLine(out, u"          </div>");
}
