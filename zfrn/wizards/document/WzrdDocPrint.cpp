// The print page of a document defined with sections: the report format whose fields the
// document page's report fills by id and whose markers it prints section by section.
//
// Sections:
//   1. Markers and rows
//   2. Header and detail
//   3. Grids and applied documents
//   4. Footer, journal and closing
#include <algorithm>
#include <string>
#include <vector>

#include "zfrn/pages/page/PagZ.h"
#include "zfrn/wizards/document/WzrdDocCtx.h"
#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/xml/SchemaText.h"

namespace {

using Str = std::u16string;

// ==== 1. Markers and rows =====================================================================

Str Num(int v) {
  // Digits and the minus sign are ASCII, so widening each char gives correct UTF-16.
  const std::string s = std::to_string(v);
  return Str(s.begin(), s.end());
}

// The rem text of a section marker.
Str Rem(const Str& name) {
  // Names in this list get 5 dashes before and 22 after; the others get 8 and 26. So "items"
  // starts with "----- items " and "totals" with "-------- totals ". The match is on the whole
  // name, which is why itemsHeader has its own entry.
  static const Str kFirst[] = {u"header",        u"detail",       u"itemsHeader",     u"items",
                               u"brAuxData",     u"brRecComment", u"portfolioHeader", u"portfolio"};
  if (name == u"empty") return u"-------- empty line --------------------------";
  for (const Str& f : kFirst)
    if (f == name) return Str(5, u'-') + u" " + name + u" " + Str(22, u'-');
  return Str(8, u'-') + u" " + name + u" " + Str(26, u'-');
}

// Writes the print format into the output it is given, not into the context's outTxt; the context
// supplies only switches, labels, decimals and extra fields. Elements are followed by the marker
// of the section they belong to, so moving a marker moves elements from one section to another.
class Print {
public:
  Print(WzrdDocCtx* c, WzrdOut& o) : c_(c), s_(c->sw), o_(o) {}
  void Write();

private:
  Str T(std::u16string_view t) { return WzrdDocTr(c_, t); }
  Str P(std::u16string_view t) { return WzrdDocPartyLbl(c_, t); }
  // A marker is a br whose exe holds the section name; the rem text is a readable label for it. It
  // does not end the line, so other elements can follow; MarkerLine() does.
  void Marker(const Str& name) { o_.Open(u"br").Att(u"exe", name).Att(u"rem", Rem(name)).EndEmpty(); }
  void MarkerLine(int tabs, const Str& name) {
    o_.Tabs(tabs);
    Marker(name);
    o_.Eol();
  }
  // A null dim, style or align leaves that attribute out. Give null for style to reach align
  // without a style.
  void Txt(const Str& text, const zchar* dim, const zchar* style = nullptr, const zchar* align = nullptr) {
    o_.Open(u"txt");
    if (dim) o_.Att(u"dim", dim);
    if (style) o_.Att(u"style", style);
    if (align) o_.Att(u"align", align);
    o_.End().Xml(text).Close(u"txt");
  }
  // An input: id, dim, then the attributes given in order.
  WzrdOut& Inp(const zchar* id, const zchar* dim) { return o_.Open(u"inp").Att(u"id", id).Att(u"dim", dim); }
  WzrdOut& Amt(const zchar* id, const zchar* dim) {
    return Inp(id, dim).Att(u"type", u"number").Att(u"nd", c_->nd);
  }
  void Rule(const zchar* dim, const zchar* g, const zchar* clr) {
    o_.Tabs(1).Open(u"hLine").Att(u"dim", dim).Att(u"g", g).Att(u"clr", clr).EndEmpty().Eol();
  }
  // A titled grid: the header frame, the columns' inputs and their markers.
  struct Col {
    const zchar* title;
    const zchar* cdim;
    bool right;
    const zchar* id;
    const zchar* idim;
    int kind;  // 0 text, 1 quantity (nd -1), 2 amount (nd of the page), 3 text aligned right
  };
  void Grid(const Str& head, const std::vector<Col>& cols, const Str& rows, bool aux, const Str& end);

  void Header();
  void Detail();
  void Extra(const zchar* sec, int tabs, const zchar* marker, int* count);
  void Items();
  void Portfolio();
  void Applied();
  void Footer();
  void Journal();

  WzrdDocCtx* c_;
  const WzrdDocSw& s_;
  WzrdOut& o_;
};

void Print::Extra(const zchar* sec, int tabs, const zchar* marker, int* count) {
  // The marker name is handed on with the fields; Detail() and Footer() call WzrdDocExtraPrt
  // directly, since they write to buffers and not to o_.
  const int n = WzrdDocExtraPrt(c_, WzrdDocExtraSec(c_, sec), o_, tabs, marker);
  if (count) *count += n;
}

// ==== 2. Header and detail ====================================================================

void Print::Header() {
  o_.Tabs(1).Open(u"img").Att(u"id", u"imgClientLogo").Att(u"dim", u"240,120").Att(u"bPx", u"1").Att(u"brdr", u"0,1");
  o_.Att(u"img", u"ClientLogo.png").EndEmpty().Eol();
  o_.Tabs(1).Open(u"grp").Att(u"dim", u"60,6,10,20").End().Empty(u"sp").Open(u"tab").Att(u"n", u"3").EndEmpty().Eol();
  // The texts in samples are only the initial content of the inputs; the report finds the fields
  // by their ids, so those must not change.
  const zchar* ids[] = {u"title", u"orgAddr1", u"orgAddr2", u"orgAddr3", u"orgTin"};
  const zchar* samples[] = {u"Document Name", u"Address 1", u"Address 2", u"Address 3", u"TIN"};
  for (int i = 0; i < 5; ++i) {
    o_.Tabs(2);
    Inp(ids[i], u"35,1").Att(u"style", i == 0 ? u"MainTitle" : u"SubTitle").End().Xml(samples[i]).Close(u"inp");
    o_.Empty(u"br").Empty(u"sp").Eol();
  }
  o_.Tabs(1).Close(u"grp").Eol();
  o_.Tabs(1).Open(u"grp").Att(u"dim", u"26,6,10,20").End().Eol();
  o_.Tabs(2).Open(u"img").Att(u"id", u"imgOrvathLogo").Att(u"dim", u"200,33").Att(u"bPx", u"1").Att(u"brdr", u"0,1");
  o_.Att(u"img", u"OrvathLogoRep.png").EndEmpty().Empty(u"br").Eol();
  // A null style leaves the attribute out, which is the case for branch, store and type.
  auto row = [&](const zchar* label, const zchar* id, const zchar* style) {
    o_.Tabs(2);
    Txt(label, u"5", u"Bold");
    o_.Empty(u"sp");
    Inp(id, u"20,1");
    if (style) o_.Att(u"style", style);
    o_.EndEmpty().Empty(u"br").Eol();
  };
  row(u"Branch", u"branch", nullptr);
  if (s_.inventory) row(u"Store", u"store", nullptr);
  row(u"Type", u"docType", nullptr);
  row(u"Folio", u"docFolio", u"Bold");
  o_.Tabs(2);
  Txt(u"Date", u"5", u"Header");
  o_.Empty(u"sp");
  Inp(u"date", u"10,1").Att(u"type", u"date").Att(u"style", u"Header").EndEmpty().Empty(u"tab");
  Txt(u"Pg.", nullptr, u"Header");
  o_.Empty(u"sp").Eol();
  // The page number: the field names z_pag in mcr too, and the 5 is sample content.
  o_.Tabs(2).Open(u"inp").Att(u"id", u"z_pag").Att(u"type", u"number").Att(u"dim", u"4,1").Att(u"mcr", u"z_pag");
  o_.Att(u"style", u"Header").End().Xml(u"5").Close(u"inp").Empty(u"br").Eol();
  o_.Tabs(1).Close(u"grp").Eol();
  MarkerLine(1, u"header");
  // The second header marker is written without MarkerLine() because a tab has to follow it on the
  // same line.
  o_.Tabs(1);
  Marker(u"header");
  o_.Empty(u"tab").Eol();
}

void Print::Detail() {
  // As on the document page, the rows go to buffers first so that their count is known for the
  // group's dim. Here the buffers hold rows only; the groups are opened and closed below.
  WzrdOut left, right;
  int l = 0, r = 0;
  auto row = [&](WzrdOut& o, const Str& label, const zchar* id, const zchar* dim, bool date = false) {
    o.Tabs(2).Open(u"txt").Att(u"dim", u"6").End().Xml(label).Close(u"txt").Empty(u"sp");
    o.Open(u"inp").Att(u"id", id).Att(u"dim", dim);
    if (date) o.Att(u"type", u"date");
    o.EndEmpty().Empty(u"br").Eol();
  };
  // The comma puts both the row and the count under the if. Keep the pair together, since the
  // count becomes the group's height.
  if (s_.bank) row(left, T(u"Bank"), u"bank", u"50,1"), ++l;
  if (s_.acrCode) row(left, P(u"Customer"), u"name", u"50,1"), ++l;
  if (s_.tin) row(left, P(u"TaxIdNum"), u"tin", u"20,1"), ++l;
  if (s_.address) {
    left.Tabs(2).Open(u"txt").Att(u"dim", u"6").End().Xml(P(u"Address")).Close(u"txt").Empty(u"sp");
    const zchar* ids[] = {u"addr1", u"addr2", u"addr3"};
    for (int i = 0; i < 3; ++i) {
      // Three separate one-row fields, each underlined, in place of the page's single box. After
      // the first two a tab and a space start the next row at the indent; the third needs none.
      // The block counts 4 lines.
      left.Open(u"inp").Att(u"id", ids[i]).Att(u"dim", u"45,1").EndEmpty().Empty(u"br").Empty(u"hLine").Empty(u"br");
      if (i < 2) left.Open(u"tab").Att(u"n", u"2").EndEmpty().Empty(u"sp");
    }
    left.Eol();
    l += 4;
  }
  if (s_.currency) {
    row(right, T(u"Currency"), u"currency", u"15,1");
    // Not done with row(), which cannot set nd; the rate uses -1 instead of the page's decimals.
    right.Tabs(2).Open(u"txt").Att(u"dim", u"6").End().Xml(T(u"Rate")).Close(u"txt").Empty(u"sp");
    right.Open(u"inp").Att(u"id", u"rate").Att(u"dim", u"6,1").Att(u"type", u"number").Att(u"nd", u"-1").EndEmpty();
    right.Empty(u"br").Eol();
    r += 2;
  }
  if (s_.trader) row(right, P(u"Seller"), u"trader", u"15,1"), ++r;
  if (s_.reference) row(right, T(u"Reference"), u"reference", u"20,1"), ++r;
  if (s_.referenceDate) row(right, T(u"Ref date"), u"refDate", u"10,1", true), ++r;
  l += WzrdDocExtraPrt(c_, WzrdDocExtraSec(c_, u"detailLeft"), left, 2, nullptr);
  r += WzrdDocExtraPrt(c_, WzrdDocExtraSec(c_, u"detailRight"), right, 2, nullptr);
  // With no rows on either side the detail markers are left out as well, so the format then has no
  // section of that name.
  if (l <= 0 && r <= 0) return;
  // The height is the row count but at least 1. Bank and customer alone give "60,2,10,20" here and
  // "30,1,10,20" for the empty right side.
  o_.Tabs(1).Open(u"grp").Att(u"dim", u"60," + Num(l ? l : 1) + u",10,20").Att(u"brdr", u"2,6").End().Eol();
  o_.Raw(left.Txt());
  o_.Tabs(1).Close(u"grp").Open(u"tab").Att(u"n", u"2").EndEmpty().Eol();
  o_.Tabs(1).Open(u"grp").Att(u"dim", u"30," + Num(r ? r : 1) + u",10,20").Att(u"brdr", u"2,6").End().Eol();
  o_.Raw(right.Txt());
  o_.Tabs(1).Close(u"grp").Empty(u"sp").Eol();
  MarkerLine(1, u"detail");
  MarkerLine(1, u"detail");
}

// ==== 3. Grids and applied documents ===========================================================

void Print::Grid(const Str& head, const std::vector<Col>& cols, const Str& rows, bool aux, const Str& end) {
  // Writes the sections in the order they print: the title band between two rules under head, the
  // row of inputs under rows, the optional lines under brAuxData and brRecComment, and the closing
  // rule under end.
  Rule(u"110,2", u"2", u"127,161,188");
  MarkerLine(1, head);
  o_.Tabs(1).Open(u"grp").Att(u"dim", u"110,1,10,20").Att(u"style", u"HeaderColsGrp").End().Eol();
  // First of two passes over the same list: titles inside the frame here, inputs further down.
  // Using one list keeps their number and order equal.
  for (const Col& c : cols) {
    o_.Tabs(2);
    Txt(c.title, c.cdim, u"HeaderBold", c.right ? u"R" : nullptr);
    o_.Eol();
  }
  o_.Tabs(1).Close(u"grp").Eol();
  MarkerLine(1, head);
  Rule(u"110,3", u"2", u"127,161,188");
  MarkerLine(1, head);
  o_.Tabs(1).Empty(u"sp").Eol();
  for (const Col& c : cols) {
    o_.Tabs(1);
    Inp(c.id, c.idim);
    // Kind 0 adds nothing and is plain text. A new kind needs its own line here, otherwise it is
    // treated as text.
    if (c.kind == 1) o_.Att(u"type", u"number").Att(u"nd", u"-1");
    if (c.kind == 2) o_.Att(u"type", u"number").Att(u"nd", c_->nd);
    if (c.kind == 3) o_.Att(u"align", u"R");
    o_.End().Xml(u"123").Close(u"inp").Eol();
  }
  MarkerLine(1, rows);
  // Only the item grid asks for this line. It has a marker of its own, so it can be printed apart
  // from the row and from the comment below.
  if (aux) {
    o_.Tabs(1).Empty(u"sp").Open(u"tab").Att(u"n", u"10").EndEmpty();
    Inp(u"auxData", u"40,1").EndEmpty().Eol();
    MarkerLine(1, u"brAuxData");
  }
  o_.Tabs(1).Empty(u"sp").Open(u"tab").Att(u"n", u"10").EndEmpty();
  Inp(u"recComment", u"40,1").Att(u"fnt", u"Arial,12").EndEmpty().Eol();
  MarkerLine(1, u"brRecComment");
  Rule(u"110,3", u"1", u"0,0,0");
  MarkerLine(1, end);
}

void Print::Items() {
  // The order differs from the page's grid: quantity and unit come before the code. With all
  // columns on, the widths are 5 + 6 + 15 + 40 + 10 + 8 + 12 = 96, within the 110 of the frame.
  std::vector<Col> cols = {{u"Qty", u"5", true, u"z_q", u"5,1", 1}};
  if (s_.unit) cols.push_back({u"Unit", u"6", false, u"z_unit", u"6,1", 0});
  cols.push_back({u"Code", u"15", false, u"z_item", u"15,1", 0});
  if (s_.dscr) cols.push_back({u"Description", u"40", false, u"z_dscr", u"40,1", 0});
  if (s_.price) {
    cols.push_back({u"Price", u"10", true, u"z_price", u"10,1", 2});
    // A single column for however many item discounts there are. It is right-aligned text (kind
    // 3), not a number, and its id is z_disc, not one of the page's z_discount ids.
    if (s_.itemDiscounts > 0) cols.push_back({u"Discount", u"8", true, u"z_disc", u"8,1", 3});
  }
  cols.push_back({u"Amount", u"12", true, u"z_amount", u"12,1", 2});
  Grid(u"itemsHeader", cols, u"items", true, u"endItems");
}

void Print::Portfolio() {
  // Three columns, 35 + 30 + 15 = 80 wide, whatever the switches say. The false leaves out the
  // auxData line.
  Grid(u"portfolioHeader",
       {{u"Document", u"35", false, u"z_document", u"35,1", 0},
        {u"Description", u"30", false, u"z_dscr", u"30,1", 0},
        {u"Amount", u"15", true, u"z_amount", u"15,1", 2}},
       u"portfolio", false, u"endPortfolio");
}

void Print::Applied() {
  o_.Tabs(1);
  Txt(u"Applied documents:", u"12", u"HeaderBold");
  o_.Eol();
  MarkerLine(1, u"advHeader");
  o_.Tabs(1);
  // These widths, 10, 10, 12, 12 and 15, are repeated by the inputs below; change them in pairs.
  Txt(u"Branch", u"10", u"HeaderBold");
  Txt(u"Type", u"10", u"HeaderBold");
  Txt(u"Folio", u"12", u"HeaderBold");
  Txt(u"Date", u"12", u"HeaderBold");
  Txt(u"Amount", u"15", u"HeaderBold", u"R");
  o_.Eol();
  MarkerLine(1, u"advHeader");
  o_.Tabs(1);
  Inp(u"advBranch", u"10,1").EndEmpty();
  Inp(u"advType", u"10,1").EndEmpty();
  Inp(u"advFolio", u"12,1").EndEmpty();
  Inp(u"advDate", u"12,1").Att(u"type", u"date").End().Xml(u"1").Close(u"inp");
  Amt(u"advAmount", u"15,1").EndEmpty();
  o_.Eol();
  // Ends the row of one applied document, while the title lines above belong to advHeader.
  MarkerLine(1, u"advDoc");
}

// ==== 4. Footer, journal and closing ==========================================================

void Print::Footer() {
  // Works like Detail(): rows and counts first, then the two groups around the buffers.
  WzrdOut left, right;
  int l = 0, r = 0;
  if (s_.dueDate) {
    left.Tabs(2).Open(u"txt").Att(u"dim", u"6").End().Xml(T(u"Due date")).Close(u"txt").Empty(u"sp");
    left.Open(u"inp").Att(u"id", u"dueDate").Att(u"dim", u"10,1").Att(u"type", u"date").EndEmpty().Empty(u"br").Eol();
    ++l;
  }
  if (s_.terms) {
    left.Tabs(2).Open(u"txt").Att(u"dim", u"6").End().Xml(P(u"Terms")).Close(u"txt").Empty(u"sp");
    left.Open(u"inp").Att(u"id", u"terms").Att(u"dim", u"22,1").EndEmpty().Empty(u"br").Eol();
    ++l;
  }
  if (s_.comments) {
    left.Tabs(2).Empty(u"sp").Open(u"txt").End().Xml(T(s_.inventory ? u"Ship to" : u"Comment")).Close(u"txt");
    left.Empty(u"br").Empty(u"sp").Open(u"inp").Att(u"id", u"comment").Att(u"dim", u"45,3").EndEmpty().Empty(u"br").Eol();
    // One line for the label and three for the field of dim 45,3, as in the page's totals.
    l += 4;
  }
  l += WzrdDocExtraPrt(c_, WzrdDocExtraSec(c_, u"footerLeft"), left, 2, nullptr);
  // Writes to the right side only and counts the row itself, so its callers add nothing.
  auto row = [&](const zchar* label, const zchar* id) {
    right.Tabs(2).Open(u"txt").Att(u"dim", u"7").End().Xml(T(label)).Close(u"txt");
    right.Open(u"inp").Att(u"id", id).Att(u"dim", u"15,1").Att(u"type", u"number").Att(u"nd", c_->nd).EndEmpty();
    right.Empty(u"br").Eol();
    ++r;
  };
  // This test and the one for subt2 below are the same as in the page's TotalRight(). Change them
  // in both places, so that a total shown on the page also has its field in print.
  const bool total = s_.tax || s_.tax2 || s_.discounts || s_.freight || s_.portfolio;
  if (total) row(u"Total", u"total");
  if (total && s_.discounts) row(u"Discount", u"discount");
  if (total && s_.freight) row(u"Shipping", u"freight");
  const bool subt2 = s_.inventory || s_.tax || s_.tax2;
  if (subt2) row(u"Total", u"subt2");
  if (subt2 && s_.tax2) row(u"Tax2", u"tax2");
  if (subt2 && s_.tax) row(u"Sales tax", u"tax");
  if (s_.advance) row(u"Advance", u"advance");
  if (s_.portfolio) {
    row(u"To assign", u"toassign");
    row(u"Paid taxes", u"paidtax");
  }
  // One test for both kinds of document, so the id "amount" is written once even when both
  // switches are on.
  if (s_.inventory || s_.portfolio) row(u"Amount", u"amount");
  r += WzrdDocExtraPrt(c_, WzrdDocExtraSec(c_, u"footerRight"), right, 2, nullptr);
  // Leaves out the totals marker too when there is nothing to total.
  if (l <= 0 && r <= 0) return;
  o_.Tabs(1).Empty(u"tab").Open(u"grp").Att(u"dim", u"60," + Num(l ? l : 1) + u",10,20").End().Eol();
  o_.Raw(left.Txt());
  o_.Tabs(1).Close(u"grp").Open(u"tab").Att(u"n", u"2").EndEmpty().Eol();
  // Takes r + 1, so it needs no minimum of its own. An inventory document with no other switch or
  // extra field has subt2 and amount, r = 2, and gets "30,3,10,20"; its empty left side gets
  // height 1.
  o_.Tabs(1).Open(u"grp").Att(u"dim", u"30," + Num(r + 1) + u",10,20").Att(u"brdr", u"2,6").End().Eol();
  o_.Raw(right.Txt());
  o_.Tabs(1).Close(u"grp").Empty(u"sp").Eol();
  MarkerLine(1, u"totals");
}

void Print::Journal() {
  // Written for every document, as Write() calls it without a test; its sections have the jou
  // prefix to keep them apart from the rest.
  o_.Tabs(1).Empty(u"br").Open(u"tab").Att(u"n", u"11").EndEmpty();
  Txt(u"Accounting journal", u"12", u"HeaderBold");
  o_.Eol();
  MarkerLine(1, u"jouHeader");
  MarkerLine(1, u"jouHeader");
  const zchar* labels[] = {u"Date", u"Branch", u"Type", u"Folio", u"Journal type", u"Journal number"};
  const zchar* ids[] = {u"jouDate", u"jouBranch", u"jouType", u"jouFolio", u"jouJType", u"jouNum"};
  // Each label and field pair ends with its own jouHeader marker, so each takes a line. Only the
  // first, the date, has the narrower dim and the date type.
  for (int i = 0; i < 6; ++i) {
    o_.Tabs(1);
    Txt(labels[i], u"10", u"Bold");
    Inp(ids[i], i == 0 ? u"15,1" : u"20,1");
    if (i == 0) o_.Att(u"type", u"date");
    o_.EndEmpty().Eol();
    MarkerLine(1, u"jouHeader");
  }
  MarkerLine(1, u"jouHeader");
  o_.Tabs(1);
  Txt(u"Account", u"25", u"HeaderBold");
  Txt(u"Debit", u"15", u"HeaderBold", u"R");
  Txt(u"Credit", u"15", u"HeaderBold", u"R");
  Txt(u"Description", u"25", u"HeaderBold");
  o_.Eol();
  MarkerLine(1, u"jouHeader");
  o_.Tabs(1);
  // The row repeats the widths of the titles above: 25, 15, 15 and 25.
  Inp(u"jouAccount", u"25,1").EndEmpty();
  Amt(u"jouDebit", u"15,1").EndEmpty();
  Amt(u"jouCredit", u"15,1").EndEmpty();
  Inp(u"jouDscr", u"25,1").EndEmpty();
  o_.Eol();
  MarkerLine(1, u"jouRec");
  o_.Tabs(1);
  // The caption is as wide as the account column, 25, which puts the two sums under Debit and
  // Credit.
  Txt(u"TOTALS", u"25", u"HeaderBold", u"R");
  Amt(u"jouTotalDebit", u"15,1").EndEmpty();
  Amt(u"jouTotalCredit", u"15,1").EndEmpty();
  o_.Eol();
  MarkerLine(1, u"jouEnd");
}

void Print::Write() {
  // Empties the output first, so whatever the caller had in it is lost and the XML declaration is
  // really at the start.
  o_.Clear();
  // The declaration names UTF-16, so the text must be stored in that encoding for an XML parser to
  // read it.
  o_.Raw(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>").Eol();
  o_.Open(u"pag").Att(u"xmlns", kPageNamespace).Att(u"dim", u"0,0,10,10").Att(u"tit", GetChildTxt(c_->defElm, u"rootDoc"));
  o_.Att(u"scale", u"57").End().Eol();
  // This group stays open through all the sections below and is closed just before the style
  // sheet.
  o_.Open(u"grp").Att(u"dim", u"0,0,10,20").Att(u"unfont", u"0").Att(u"style", u"MainGrp").End().Eol();
  Header();
  Detail();
  // Gives the marker name along with the section, unlike the calls in Detail() and Footer(), which
  // pass null because their rows fall under the detail and totals markers.
  Extra(u"beforeGrid", 1, u"beforeGrid", nullptr);
  if (s_.inventory) Items();
  if (s_.portfolio) Portfolio();
  // Applied documents come after the grids and depend on the advance switch alone.
  if (s_.advance) Applied();
  Extra(u"afterGrid", 1, u"afterGrid", nullptr);
  o_.Tabs(1);
  Inp(u"totalDscr", u"87,1").Att(u"align", u"C").EndEmpty().Eol();
  MarkerLine(1, u"totalDscrLine");
  Footer();
  Journal();
  o_.Tabs(1).Empty(u"br").Eol();
  // The closing rule and the empty line have their own markers, line and empty, so they can be
  // printed separately from the journal.
  Rule(u"95,3", u"1", u"0,0,0");
  MarkerLine(1, u"line");
  MarkerLine(1, u"empty");
  // Closes the main group before the style sheet, which belongs directly to pag; pag itself is
  // closed last.
  o_.Close(u"grp").Eol();
  o_.Open(u"css").Att(u"pag", u"cssRep.zpl").EndEmpty().Eol();
  o_.Close(u"pag").Eol();
}

}  // namespace

int WzrdDocPrintPag(WzrdDocCtx* c, WzrdOut& out, EXml*) {
  // All output goes to out, which is cleared first; the result is 1 in every case.
  Print(c, out).Write();
  return 1;
}
