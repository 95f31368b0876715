// The classic-layout document page: one grey group of header rows, the detail grid with its
// two panels of totals, the comment row and the buttons, then the classic script.
//
// Sections:
//   1. Text helpers
//   2. Header rows
//   3. Panels
//   4. Grids, comment and buttons
#include <string>

#include "xml/EXml.h"
#include "zfrn/wizards/document/WzrdDocCtx.h"
#include "zfrn/wizards/document/WzrdDocGen.h"

namespace {

using Str = std::u16string;

// The panel rows of WzrdDocRowDer, and kinds 1 and 2 of WzrdDocRowIzq, choose between the two
// colours by available: white for a field that takes input, grey for one that does not.
constexpr zchar kWhite[] = u"255,255,255";
constexpr zchar kGrey[] = u"213,210,210";

// ==== 1. Text helpers =========================================================================

class Classic {
public:
  // Keeps references to the switches and the output text of the context, so the context must
  // outlive the object. All output goes straight to the page text; only the panel rows are queued
  // in the context first.
  explicit Classic(WzrdDocCtx* c) : c_(c), s_(c->sw), o_(c->outTxt) {}
  void Rows();
  void Grids();
  void CommentAndButtons();

private:
  Str T(std::u16string_view t) { return WzrdDocTr(c_, t); }
  Str P(std::u16string_view t) { return WzrdDocPartyLbl(c_, t); }
  // A label: sp, txt dim 9 with the text, sp; then a CR and two tabs.
  void Label(const Str& text) {
    o_.Empty(u"sp").Open(u"txt").Att(u"dim", u"9").End().Xml(text).Close(u"txt").Empty(u"sp").Eol().Tabs(2);
  }
  // Writes one tab element with a count into the page. Not to be mixed up with Tabs, which indents
  // the generated text.
  void Tab(int n) { o_.Open(u"tab").Att(u"n", n).EndEmpty(); }
  void Sp(int n) { o_.Open(u"sp").Att(u"n", n).EndEmpty(); }
  // The digit of a raw digit string, read in both modes.
  int Raw(const zchar* child, int n) { return WzrdDocDigit(c_, child, n); }
  // A small "!" button. onEnter is used only during the call, so a caller may pass the c_str of a
  // temporary.
  void Bang(const zchar* id, const zchar* onEnter) {
    o_.Open(u"but").Att(u"id", id).Att(u"dim", u"1,0").Att(u"brdr", u"2,0").Att(u"text", u"!");
    o_.Att(u"OnEnter", onEnter).EndEmpty();
  }
  void Currency();
  // Only queues a row in the left or right list. Nothing appears in the page until WzrdDocPanels
  // runs.
  void Panel(bool left, int kind, const Str& label, const Str& id, int available, const Str& handler);

  WzrdDocCtx* c_;
  const WzrdDocSw& s_;
  WzrdOut& o_;
};

// ==== 2. Header rows ==========================================================================

void Classic::Currency() {
  // Rows calls this from two places, and each time the caller has already written the indentation.
  Label(T(u"Currency"));
  o_.Open(u"cmb").Att(u"id", u"currency").Att(u"dim", u"24,47").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
  o_.Att(u"OnF9", u"Window(zd_orgCurrency,currency)").Att(u"OnEnter", u"CurrencyRate()").Att(u"Null", u"N").EndEmpty();
  o_.Empty(u"sp").Open(u"txt").Att(u"dim", u"9").End().Xml(T(u"Rate")).Close(u"txt");
  Tab(2);
  Sp(2);
  o_.Open(u"inp").Att(u"id", u"rate").Att(u"dim", u"6,1").Att(u"bclr", kGrey).Att(u"type", u"number");
  // The rate is linked to column z_rate of the currency field and is not available itself; the
  // button behind it calls RateSearch().
  o_.Att(u"link", u"currency,z_rate").Att(u"available", u"N").Att(u"OnEnter", u"CurrencyRate()").EndEmpty();
  Bang(u"p", u"RateSearch()");
  Sp(3);
  o_.Empty(u"br").Eol();
}

void Classic::Rows() {
  // The window names differ by side: suppliers and buyers on the supplier side, customers and
  // sellers otherwise. Both are used only in the rows under acrCode.
  const Str party = c_->supplierSide ? u"zd_acpSupplier" : u"zd_acrCustomer";
  const Str trader = c_->supplierSide ? u"zd_acpBuyer" : u"zd_acrSeller";
  // 1: branch and the stored-document button.
  o_.Tabs(2).Empty(u"br");
  Label(T(u"Branch"));
  // The accounts script reads its tax rate from column z_tax of this field, so the id has to stay
  // "branch".
  o_.Open(u"cmb").Att(u"id", u"branch").Att(u"dim", u"24,47").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
  o_.Att(u"tooltip", T(u"Branch")).Att(u"OnChange", u"Group()").Att(u"modify", u"Y").EndEmpty().Empty(u"sp");
  o_.Open(u"but").Att(u"id", u"stored").Att(u"dim", u"24,0").Att(u"brdr", u"5").Att(u"step", u"1");
  o_.Att(u"text", T(u"Stored document")).Att(u"OnEnter", u"Stored()").Att(u"clr", u"0,0,0").EndEmpty().Empty(u"br").Eol();
  // 2: group and date.
  o_.Tabs(2);
  Label(T(u"Group"));
  o_.Open(u"cmb").Att(u"id", u"group").Att(u"dim", u"24,47").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
  o_.Att(u"OnEnter", u"DataDelete()").EndEmpty();
  Label(T(u"Date"));
  o_.Open(u"edt").Att(u"id", u"date").Att(u"dim", u"14,1").Att(u"brdr", u"2,1").Att(u"bclr", kWhite).Att(u"type", u"date");
  o_.Att(u"page", u"_zs_fecha,date").Att(u"OnF9", u"Window(_zs_date,date)").Att(u"OnEnter", u"Date()").EndEmpty();
  o_.Empty(u"br").Eol();
  // 3: type, its code and next folio.
  o_.Tabs(2);
  Label(T(u"Type"));
  o_.Open(u"cmb").Att(u"id", u"type").Att(u"dim", u"24,36").Att(u"brdr", u"2,1").Att(u"bclr", kWhite).Att(u"link", u"group");
  o_.Att(u"OnEnter", u"DataDelete()").EndEmpty().Empty(u"sp");
  // This field and the next one take their values from columns z_code and z_folio of the type
  // field, so their links must keep naming its id.
  o_.Open(u"inp").Att(u"id", u"typecode").Att(u"dim", u"9,1").Att(u"type", u"typecode").Att(u"nc", u"8");
  o_.Att(u"available", u"N").Att(u"bclr", kGrey).Att(u"link", u"type,z_code").EndEmpty().Empty(u"sp");
  o_.Open(u"inp").Att(u"id", u"document").Att(u"dim", u"14,1").Att(u"type", u"folio").Att(u"nc", u"8");
  o_.Att(u"available", u"N").Att(u"bclr", kGrey).Att(u"link", u"type,z_folio").EndEmpty().Empty(u"br").Eol();
  // 4: the folio and the document's status.
  o_.Tabs(2).Empty(u"sp").Open(u"txt").Att(u"id", u"foliotxt").Att(u"visible", u"N").Att(u"dim", u"9").End();
  o_.Xml(T(u"Folio")).Close(u"txt").Empty(u"sp");
  o_.Open(u"edt").Att(u"id", u"folio").Att(u"dim", u"14,1").Att(u"type", u"folio").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
  o_.Att(u"OnButton", u"FolioSearch()").Att(u"OnEnter", u"Folio()").Att(u"visible", u"N").Att(u"nc", u"8").EndEmpty();
  Tab(4);
  o_.Open(u"inp").Att(u"id", u"status").Att(u"dim", u"18,1").Att(u"clr", u"255,0,0").Att(u"available", u"N");
  o_.Att(u"bclr", kGrey).EndEmpty().Empty(u"br").Eol();
  // From here on each row depends on its switches; the four rows above are on every classic page.
  if (s_.inventory) {
    o_.Tabs(2);
    Label(T(u"Store"));
    o_.Open(u"cmb").Att(u"id", u"store").Att(u"dim", u"24,36").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
    o_.Att(u"OnF9", u"Window(stores,store)").Att(u"link", u"branch").Att(u"OnEnter", u"DataDelete()").EndEmpty();
    o_.Empty(u"br").Eol();
  }
  // Tested apart from inventory, so the destination store can appear without the store row.
  if (s_.transfer) {
    o_.Tabs(2);
    Label(T(u"Destination store"));
    o_.Open(u"cmb").Att(u"id", u"deststore").Att(u"dim", u"24,36").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
    o_.Att(u"OnF9", u"Window(stores,deststore)").Att(u"link", u"branch").EndEmpty().Empty(u"br").Eol();
  }
  if (s_.bank) {
    o_.Tabs(2);
    Label(T(u"Bank"));
    o_.Open(u"cmb").Att(u"id", u"bank").Att(u"dim", u"24,0").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
    o_.Att(u"OnEnter", u"Bank()").EndEmpty().Empty(u"br").Eol();
  }
  // The address, trader and tax id rows are nested in here: without acrCode their switches have no
  // effect.
  if (s_.acrCode) {
    o_.Tabs(2).Empty(u"sp").Open(u"txt").Att(u"id", u"code2").Att(u"dim", u"9").End().Xml(P(u"Customer")).Close(u"txt");
    o_.Empty(u"sp");
    o_.Open(u"edt").Att(u"id", u"code").Att(u"dim", u"14,1").Att(u"type", u"string").Att(u"brdr", u"2,1");
    o_.Att(u"bclr", kWhite).Att(u"OnButton", u"SearchCode()").Att(u"OnF9", u"Window(" + party + u",code,max)");
    o_.Att(u"OnEnter", u"Code()").EndEmpty();
    // The temporary string lives until the end of the statement, which is long enough for Bang.
    Bang(u"c", (u"Window(" + party + u",code,Code)").c_str());
    o_.Empty(u"br").Eol();
    if (s_.address) {
      o_.Tabs(2);
      Tab(3);
      Sp(2);
      o_.Open(u"inp").Att(u"id", u"NameAddr").Att(u"dim", u"49,4").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
      o_.Att(u"available", u"N").EndEmpty().Empty(u"br").Eol();
    }
    if (s_.trader) {
      o_.Tabs(2);
      Label(P(u"Seller"));
      o_.Open(u"cmb").Att(u"id", u"trader").Att(u"dim", u"24,0").Att(u"type", u"capital").Att(u"brdr", u"2,1");
      o_.Att(u"bclr", kWhite).Att(u"OnF9", u"Window(" + trader + u",trader)").EndEmpty();
      // The line break and the tabs at the tax id belong together. With both switches on, the
      // trader row stays open and the tax id follows on it; with the trader alone, the row is
      // ended here.
      if (!s_.tin) o_.Empty(u"br");  // the tax id continues this line
      o_.Eol();
    }
    if (s_.tin) {
      o_.Tabs(2);
      // Only without the trader field does the tax id start a row of its own, and then it is moved
      // in by six tabs.
      if (!s_.trader) Tab(6);
      o_.Empty(u"sp").Open(u"txt").Att(u"id", u"tin2").Att(u"dim", u"9").End().Xml(P(u"TaxIdNum")).Close(u"txt");
      o_.Empty(u"sp");
      o_.Open(u"inp").Att(u"id", u"tin").Att(u"dim", u"14,1").Att(u"brdr", u"2,1").Att(u"bclr", kWhite).Att(u"nc", u"10");
      o_.EndEmpty().Empty(u"br").Eol();
    }
  }
  // First of two places for the currency row. The second, further down, asks for the opposite
  // inventory switch, so the ids currency and rate are written once at most.
  if (s_.currency && s_.inventory) {
    o_.Tabs(2);
    Currency();
  }
  if (s_.prevDoc) {
    o_.Tabs(2);
    Label(T(u"Previous doc"));
    Bang(u"d", u"Documents()");
    o_.Open(u"inp").Att(u"id", u"prvDoc").Att(u"dim", u"13,1").Att(u"brdr", u"2,1").Att(u"bclr", kGrey);
    o_.Att(u"available", u"N").EndEmpty();
    // The button for the previous items needs an item grid to fill, so it comes only with
    // inventory.
    if (s_.inventory) {
      Tab(4);
      o_.Open(u"but").Att(u"id", u"prvItems").Att(u"text", T(u"Previous items")).Att(u"dim", u"24,0").Att(u"brdr", u"5");
      o_.Att(u"OnEnter", u"PrvItems()").EndEmpty();
    }
    o_.Empty(u"br").Eol();
  }
  if (s_.authorizes) {
    o_.Tabs(2).Empty(u"br").Eol();
    // Labels and ids belong together by position. The label is translated, the id goes out as it
    // is.
    const zchar* labels[] = {u"Addressee", u"Requests", u"Authorizes"};
    const zchar* ids[] = {u"addressee", u"requests", u"authorizes"};
    for (int i = 0; i < 3; ++i) {
      o_.Tabs(2).Empty(u"sp").Open(u"txt").End().Xml(T(labels[i])).Close(u"txt").Empty(u"tab");
      Sp(2);
      o_.Open(u"inp").Att(u"dim", u"49,1").Att(u"brdr", u"2,1").Att(u"bclr", kWhite).Att(u"id", ids[i]).EndEmpty();
      o_.Empty(u"br").Eol();
    }
    o_.Tabs(2).Empty(u"sp").Empty(u"br").Eol();
  }
  if (s_.accounts) {
    o_.Tabs(2).Empty(u"sp").Open(u"txt").End().Xml(T(u"Entry")).Close(u"txt").Empty(u"sp").Empty(u"tab");
    Sp(2);
    o_.Open(u"cmb").Att(u"id", u"jtype").Att(u"dim", u"4,1").Att(u"brdr", u"2,1").Att(u"bclr", kWhite).EndEmpty();
    o_.Open(u"inp").Att(u"id", u"num").Att(u"dim", u"13,1").Att(u"type", u"number").Att(u"nd", u"0").Att(u"modify", u"N");
    o_.Att(u"available", u"N").Att(u"bclr", kGrey).Att(u"link", u"jtype,z_num").EndEmpty();
    Tab(3);
    o_.Open(u"cmb").Att(u"id", u"mask").Att(u"dim", u"24,47").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
    o_.Att(u"OnEnter", u"Mask").EndEmpty().Empty(u"br").Eol();
  }
  if (s_.reference) {
    o_.Tabs(2);
    Label(T(u"Reference"));
    o_.Open(u"inp").Att(u"id", u"reference").Att(u"dim", u"11,1").Att(u"brdr", u"2,1").Att(u"bclr", kWhite).EndEmpty();
    // The reference date wins over month 13: with both referenceDate and accounts on, the month13
    // box is not written.
    if (s_.referenceDate) {
      Tab(5);
      o_.Open(u"txt").Att(u"dim", u"9").End().Xml(T(u"Ref date")).Close(u"txt").Empty(u"sp");
      o_.Open(u"inp").Att(u"id", u"refDate").Att(u"dim", u"7,1").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
      o_.Att(u"type", u"date").EndEmpty();
    } else if (s_.accounts) {
      Tab(5);
      o_.Open(u"txt").Att(u"dim", u"9").End().Xml(T(u"Month 13")).Close(u"txt").Empty(u"sp");
      o_.Open(u"chck").Att(u"id", u"month13").Att(u"dim", u"2,16").EndEmpty();
    }
    // The discount fields continue the line when nothing else comes between.
    if (s_.customs || s_.referenceDate || s_.accounts || s_.discounts == 0) o_.Empty(u"br");
    o_.Eol();
  }
  if (s_.customs) {
    o_.Tabs(2);
    Label(T(u"Customs decl"));
    o_.Open(u"inp").Att(u"id", u"reference2").Att(u"dim", u"20,1").Att(u"brdr", u"2,1").Att(u"bclr", kWhite).EndEmpty();
    // Left open when discounts follow, so that they continue on this row.
    if (s_.discounts == 0) o_.Empty(u"br");
    o_.Eol();
  }
  if (s_.currency && !s_.inventory) {
    o_.Tabs(2);
    Currency();
  }
  if (s_.discounts != 0) {
    o_.Tabs(2);
    // The gap depends on what stands before it: two tabs after the customs field, five after a
    // reference without a date, else a plain space. With reference on, discounts at 2 and no other
    // switch, the reference row is still open, and discount1 and discount2 follow on it behind
    // five tabs.
    if (s_.customs) Tab(2);
    else if (s_.reference && !s_.referenceDate) Tab(5);
    else o_.Empty(u"sp");
    o_.Open(u"txt").Att(u"dim", u"9").End().Xml(T(u"Discounts")).Close(u"txt").Empty(u"sp");
    const zchar* ids[] = {u"discount1", u"discount2", u"discount3"};
    // The switch is a count, and the arrays hold three entries: 2 gives discount1 and discount2, a
    // number above 3 gives all three.
    for (int i = 0; i < 3 && i < s_.discounts; ++i) {
      o_.Open(u"inp").Att(u"id", ids[i]).Att(u"dim", u"3,1").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
      o_.Att(u"type", u"number").Att(u"OnEnter", u"Total()");
      if (i == 0) o_.Att(u"nc", u"3");
      o_.EndEmpty();
    }
    o_.Empty(u"br").Eol();
  }
}

// ==== 3. Panels ===============================================================================

void Classic::Panel(bool left, int kind, const Str& label, const Str& id, int available, const Str& handler) {
  (left ? WzrdDocAddIzq : WzrdDocAddDer)(c_, kind, label.c_str(), id.c_str(), available,
                                         handler.empty() ? nullptr : handler.c_str());
}

// ==== 4. Grids, comment and buttons ===========================================================

void Classic::Grids() {
  // Leaves the col tag open so that the caller can add attributes; each use has to finish it with
  // EndEmpty.
  auto col = [&](const zchar* name, const zchar* id) -> WzrdOut& {
    return o_.Tabs(3).Open(u"col").Att(u"name", name).Att(u"id", id);
  };
  // Either tax calls for a subtotal row above the tax rows, so the two switches are joined here.
  const bool tax2 = s_.tax || s_.tax2;
  if (s_.inventory) {
    o_.Tabs(2).Empty(u"sp").Open(u"tbl").Att(u"id", u"items").Att(u"dim", u"59,8").Att(u"brdr", u"1,0").Att(u"bclr", kWhite);
    o_.Att(u"clrCur", u"255,255,0").Att(u"OnChange", u"Total()").Att(u"fixed", u"2").Att(u"Reorder", u"Y").End().Eol();
    col(u"Code", u"z_item").Att(u"type", u"capital").Att(u"OnF8", u"Window(busprd,items,Product,item)");
    o_.Att(u"OnF9", u"Window(zd_invItem,items,Product,z_item)").Att(u"OnMouseL", u"Window(zd_invItem,items,Product,z_item)");
    o_.Att(u"OnChange", u"Product()").EndEmpty().Eol();
    col(u"Qty", u"z_q").Att(u"type", u"number").Att(u"nd", u"-1").Att(u"OnF9", u"Window(auxiliary,items,Total)");
    // The sides differ in the handler on enter: Quantity2() for the supplier side, Quantity() for
    // the other. The amount column below differs in the same way, with Total() and Amount().
    o_.Att(u"OnMouseL", u"Window(auxiliary,items,Total)").Att(u"OnEnter", c_->supplierSide ? u"Quantity2()" : u"Quantity()");
    o_.Att(u"OnActive", u"Quantity()").EndEmpty().Eol();
    // Digits 1, 2 and 4 of z_pginv each switch one column: unit, price and description. Digit 3 is
    // a count of discount columns, and the loop stops at three even if the digit is higher.
    if (Raw(u"z_pginv", 1)) col(u"Unit", u"z_unit").Att(u"type", u"capital").Att(u"OnEnter", u"Unit()").Att(u"OnF9", u"Window(units,items)").EndEmpty().Eol();
    if (Raw(u"z_pginv", 2)) col(u"Price", u"z_price").Att(u"type", u"number").Att(u"nd", u"2").Att(u"OnEnter", u"Price()").EndEmpty().Eol();
    const zchar* dn[] = {u"d1", u"d2", u"d3"};
    const zchar* di[] = {u"z_discount1", u"z_discount2", u"z_discount3"};
    for (int i = 0; i < 3 && i < Raw(u"z_pginv", 3); ++i) {
      col(dn[i], di[i]);
      if (i == 2) o_.Att(u"min", u"-1").Att(u"max", u"10");
      o_.EndEmpty().Eol();
    }
    col(u"Amount", u"z_amount").Att(u"type", u"number").Att(u"nd", u"2").Att(u"OnEnter", c_->supplierSide ? u"Total()" : u"Amount()");
    o_.EndEmpty().Eol();
    if (Raw(u"z_pginv", 4)) col(u"Description", u"z_dscr").Att(u"nc", u"66").Att(u"modify", u"N").EndEmpty().Eol();
    o_.Tabs(2).Close(u"tbl").Empty(u"br").Eol();
    // The panel rows are queued in the order in which they are to appear. The left and right lists
    // are filled independently and meet only in WzrdDocPanels, by position.
    if (s_.creditLimit > 0) {
      Panel(true, 2, u"Credit Limit", u"crdLimit", 0, u"");
      Panel(true, 2, u"Balance", u"balance", 0, u"");
      Panel(true, 2, u"Available", u"available", 0, u"");
    }
    if (s_.dueDate) Panel(true, 3, u"Due days", u"dueDays", 1, u"");
    if (s_.terms) Panel(true, 1, u"Terms", u"terms", 1, u"");
    // The total is shown only if something can stand between it and the final amount. With tax as
    // the only switch, the right side gets total, subt2, tax and amount; with none of them, just
    // the amount.
    if (s_.tax || s_.tax2 || s_.discounts || s_.freight) Panel(false, 1, u"Total", u"total", 0, u"");
    if (s_.discounts) Panel(false, 1, u"Discount", u"discount", 0, u"");
    // The only row on the right of this block that takes input, so it calls Total() to work the
    // sums out again.
    if (s_.freight) Panel(false, 1, u"Shipping", u"freight", 1, u"Total()");
    if (tax2) Panel(false, 1, u"Total", u"subt2", 0, u"");
    if (s_.tax) Panel(false, 1, u"Sales Tax", u"tax", 0, u"");
    if (s_.tax2) Panel(false, 1, u"Tax2", u"tax2", 0, u"");
    if (s_.advance) Panel(false, 2, u"Advance", u"advance", 0, u"Advance()");
    Panel(false, 1, u"Amount", u"amount", 0, u"");
    // Writes the rows queued above and empties both lists, so that the portfolio block can start
    // with its own.
    WzrdDocPanels(c_);
  }
  // Not an else: a page with both switches gets both grids, each followed by its own panels.
  if (s_.portfolio) {
    o_.Tabs(2).Empty(u"sp").Open(u"tbl").Att(u"id", u"portfolio").Att(u"dim", u"59,15").Att(u"brdr", u"1,0").Att(u"hk", u"z");
    o_.Att(u"bclr", kWhite).Att(u"OnChange", u"Total()").Att(u"Reorder", u"N").End().Eol();
    col(u"Type", u"z_type").Att(u"modify", u"N").EndEmpty().Eol();
    col(u"Folio", u"z_folio").Att(u"modify", u"N").EndEmpty().Eol();
    col(u"Balance", u"z_balance").Att(u"type", u"number").Att(u"nd", u"2").Att(u"modify", u"N").EndEmpty().Eol();
    col(u"Amount", u"z_amount").Att(u"type", u"number").Att(u"nd", u"2").EndEmpty().Eol();
    col(u"Due date", u"z_duedate").Att(u"type", u"date").Att(u"modify", u"N").EndEmpty().Eol();
    // Digit 1 of z_pgprt adds the three currency columns as a group, digit 2 the tax column.
    if (Raw(u"z_pgprt", 1)) {
      col(u"Curr", u"z_currency").Att(u"modify", u"N").EndEmpty().Eol();
      col(u"BalCurr", u"z_balancec").Att(u"type", u"number").Att(u"nd", u"2").Att(u"modify", u"N").EndEmpty().Eol();
      col(u"Rate", u"z_rate").Att(u"type", u"number").Att(u"modify", u"N").EndEmpty().Eol();
    }
    if (Raw(u"z_pgprt", 2)) col(u"Tax", u"z_tax").Att(u"type", u"number").Att(u"modify", u"N").EndEmpty().Eol();
    o_.Tabs(2).Close(u"tbl").Empty(u"br").Eol();
    if (s_.tax) Panel(true, 2, u"Sales Tax", u"tax", 0, u"");
    Panel(false, 1, u"Total", u"total", 0, u"");
    Panel(false, 1, u"To assign", u"toassign", 0, u"");
    if (s_.advance) Panel(false, 2, u"Advance", u"advance", 0, u"Advance()");
    // Here the amount is typed by the user, unlike in the other two blocks, where it is not
    // available.
    Panel(false, 1, c_->supplierSide ? u"Debit" : u"Credit", u"amount", 1, u"Amount()");
    WzrdDocPanels(c_);
  }
  // The journal layout is the fallback for a page with neither items nor portfolio. It still
  // writes the panels when accounts is off, just without a grid.
  if (!s_.inventory && !s_.portfolio) {
    if (s_.accounts) {
      o_.Tabs(2).Empty(u"sp").Open(u"tbl").Att(u"id", u"accnt").Att(u"dim", u"59,15").Att(u"brdr", u"1,0").Att(u"hk", u"z");
      o_.Att(u"bclr", kWhite).Att(u"Reorder", u"N").Att(u"OnChange", u"Total()").End().Eol();
      col(u"Account", u"z_acc").Att(u"type", u"capital").Att(u"OnChange", u"Account()");
      o_.Att(u"OnF9", u"Window(zd_accAccount,accnt,Account,z_acc)").Att(u"OnMouseL", u"Window(zd_accAccount,accnt,Account,z_acc)");
      o_.Att(u"visible", u"Y").EndEmpty().Eol();
      col(u"Concept", u"z_conc").Att(u"type", u"capital").Att(u"OnChange", u"Concept()").EndEmpty().Eol();
      col(u"SubA", u"z_sub").Att(u"type", u"capital").Att(u"OnChange", u"Account()").EndEmpty().Eol();
      col(u"Debit", u"z_debit").Att(u"type", u"number").Att(u"nd", u"2").EndEmpty().Eol();
      col(u"Credit", u"z_credit").Att(u"type", u"number").Att(u"nd", u"2").EndEmpty().Eol();
      col(u"Proj", u"z_proj").Att(u"type", u"capital").Att(u"OnChange", u"Project()").EndEmpty().Eol();
      col(u"Depart", u"z_dept").Att(u"type", u"capital").Att(u"OnChange", u"Department()").EndEmpty().Eol();
      col(u"Reference", u"z_refer").EndEmpty().Eol();
      col(u"Description", u"z_dscr").EndEmpty().Eol();
      if (Raw(u"z_pgacc", 5)) col(u"Reference2", u"z_refer2").EndEmpty().Eol();
      // The accounts script adds up the rows that hold 1 in this column as the taxable part.
      if (s_.tax) col(u"T", u"z_tax").Att(u"type", u"number").Att(u"nd", u"0").EndEmpty().Eol();
      // The fixed row the accounts script addresses as "sum" to show the debit and credit totals;
      // renaming the id would cut that link.
      o_.Tabs(3).Open(u"rec").Att(u"name", u"Sum").Att(u"id", u"sum").Att(u"fixed", u"Y").EndEmpty().Eol();
      o_.Tabs(2).Close(u"tbl");
    } else {
      // Only the indentation, because the line break below is written with or without a grid.
      o_.Tabs(2);
    }
    o_.Empty(u"br").Eol();
    // The ids interestp, total, interest, tax and amount are the names the accounts script reads
    // and sets, so they have to be changed in both places or in neither.
    if (s_.interest) Panel(true, 2, u"Interest %", u"interestp", 1, u"Total()");
    if (s_.dueDate) Panel(true, 3, u"Due days", u"dueDays", 1, u"");
    // With a journal the total is debit minus credit and is closed to input. Without one the user
    // types it, and Total() works out the rest from it.
    if (s_.interest || s_.tax) Panel(false, 1, u"Total", u"total", s_.accounts ? 0 : 1, u"Total()");
    if (s_.interest) Panel(false, 1, u"Interest", u"interest", 0, u"");
    if (s_.tax) Panel(false, 1, u"Sales Tax", u"tax", 0, u"");
    // Also written for a bank page without interest or tax, which then shows the amount with no
    // total above it.
    if (s_.bank || s_.interest || s_.tax) Panel(false, 1, u"Amount", u"amount", 0, u"Amount()");
    WzrdDocPanels(c_);
  }
}

void Classic::CommentAndButtons() {
  // One field with two uses: under inventory it is labelled as the shipping address, otherwise as
  // a comment, and only then do label and field get the hk attribute.
  if (s_.comments) {
    o_.Tabs(2).Empty(u"sp").Open(u"txt").Att(u"dim", u"9");
    if (!s_.inventory) o_.Att(u"hk", u"n");
    o_.End().Xml(T(s_.inventory ? u"Ship to" : u"Comment:")).Close(u"txt").Empty(u"sp");
    o_.Open(u"inp").Att(u"id", u"comment").Att(u"dim", u"49,3").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
    if (!s_.inventory) o_.Att(u"hk", u"n");
    o_.EndEmpty().Empty(u"br").Eol();
  }
  o_.Tabs(2).Empty(u"br").Eol();
  // With a portfolio two more buttons share the row, so the others are made narrower: the first
  // dim numbers add up to 48 for six buttons and to 49 for the usual four.
  const bool p = s_.portfolio != 0;
  // Leaves the tag open for further attributes; each use ends it with EndEmpty.
  auto but = [&](const zchar* id, const zchar* label, const zchar* dim, const zchar* on) -> WzrdOut& {
    return o_.Open(u"but").Att(u"id", id).Att(u"dim", dim).Att(u"brdr", u"5").Att(u"text", T(label)).Att(u"OnEnter", on);
  };
  o_.Tabs(2);
  if (p) {
    but(u"chargeAll", u"Charge all", u"8,0", u"ChargeAll()").Att(u"hk", u"T").EndEmpty().Empty(u"sp");
    but(u"antiquity", u"Charge by antiquity", u"13,0", u"Antiquity()").Att(u"hk", u"X").EndEmpty().Empty(u"sp");
  }
  but(u"save", u"Save", p ? u"6,0" : u"11,0", u"Save()").Att(u"hk", u"v");
  if (!p) o_.Att(u"tooltip", u"");
  o_.EndEmpty().Empty(u"sp");
  // Delete, cancel and update start hidden. Delete and cancel call the same function with 0 or 1,
  // and update calls Save() just as the save button does.
  but(u"delete", u"Delete", p ? u"6,0" : u"11,0", u"Delete(0)").Att(u"visible", u"N").Att(u"hk", u"D").EndEmpty().Empty(u"sp");
  but(u"cancel", u"Cancel", p ? u"7,0" : u"14,0", u"Delete(1)").Att(u"visible", u"N").Att(u"hk", u"C").EndEmpty().Empty(u"sp");
  but(u"update", u"Update", p ? u"8,0" : u"13,0", u"Save()").Att(u"visible", u"N").Att(u"hk", u"U").EndEmpty();
  o_.Empty(u"br").Eol();
}

}  // namespace

// Opens the page's group and leaves it open. WzrdDocClassic closes it, or WzrdDocInactive when the
// definition has no type, so one of the two has to follow.
void WzrdDocClassicGrp(WzrdDocCtx* c) {
  WzrdOut& o = c->outTxt;
  o.Tabs(1).Open(u"grp").Att(u"dim", u"1,-1,10,20").Att(u"clr", u"0,0,0").Att(u"bclr", kGrey);
  o.Att(u"brdr", u"2,1").Att(u"OnPgUp", u"PgUp").Att(u"OnPgDn", u"PgDn").Att(u"OnCtrPgUp", u"CtrPgUp");
  o.End().Eol();
}

// Writes the contents of the group opened by WzrdDocClassicGrp, closes it and only then adds the
// script, which stands outside the group.
void WzrdDocClassic(WzrdDocCtx* c) {
  Classic k(c);
  k.Rows();
  k.Grids();
  k.CommentAndButtons();
  c->outTxt.Tabs(1).Close(u"grp").Eol();
  WzrdDocClassicScr(c);
}

// ==== The panel lists =========================================================================

namespace {

// Stores one row as attributes of a new child of the named list. The label is kept untranslated;
// the row writers translate it when the row goes out.
void AddRow(WzrdDocCtx* c, const zchar* list, int kind, const zchar* label, const zchar* id, int available,
            const zchar* handler) {
  // Without a panel element the row is dropped and no error is given.
  if (!c || !c->panelElm) return;
  // Asked for with 1 here and used without a test; WzrdDocPanels asks with 0 and counts a null
  // list as empty.
  EXml* l = c->panelElm->GetChild(list, 0, 1, 0);
  // The current child count is the position of the new row, so rows stay in the order in which
  // they were queued.
  EXml* r = l->AddChildByCode(u'r', static_cast<int>(l->GetChildCount(nullptr)), nullptr);
  r->SetAttInt(u"modo", kind);
  r->SetAttVal(u"sLable", label);
  r->SetAttVal(u"id", id);
  r->SetAttInt(u"bAvailable", available);
  // handler may be null, which Panel passes for an empty text. The row writers treat null and
  // empty alike, as no handler.
  r->SetAttVal(u"OnEnter", handler);
}

}  // namespace

// The kinds are those of WzrdDocRowIzq. The same number means something else on the right: 2 is a
// plain number field here and a field with a button there.
void WzrdDocAddIzq(WzrdDocCtx* c, int kind, const zchar* label, const zchar* id, int available, const zchar* handler) {
  AddRow(c, u"izq", kind, label, id, available, handler);
}

void WzrdDocAddDer(WzrdDocCtx* c, int kind, const zchar* label, const zchar* id, int available, const zchar* handler) {
  AddRow(c, u"der", kind, label, id, available, handler);
}

// Writes the left half of a row and does not end it, since the right half follows on the same
// line. Kind 1 is a wide text field, 2 a number with two decimals, 3 the due days together with
// the due date.
void WzrdDocRowIzq(WzrdDocCtx* c, int kind, const zchar* label, const zchar* id, int available, const zchar* handler) {
  WzrdOut& o = c->outTxt;
  const zchar* bclr = available ? kWhite : kGrey;
  auto labelPart = [&](const zchar* t) {
    o.Empty(u"sp").Open(u"txt").Att(u"dim", u"9").End().Xml(WzrdDocTr(c, t)).Close(u"txt").Empty(u"sp").Eol().Tabs(2);
  };
  // Opens the field with the parts kinds 1 and 2 share. The tag stays open, so the caller has to
  // end it.
  auto inp = [&](const zchar* dim) -> WzrdOut& {
    o.Open(u"inp").Att(u"id", id).Att(u"dim", dim);
    if (available) o.Att(u"brdr", u"2,1");
    return o.Att(u"bclr", bclr);
  };
  switch (kind) {
    case 1:
      labelPart(label);
      // This kind uses available only for border and colour, and it ignores the handler.
      inp(u"22,1").EndEmpty();
      break;
    case 2:
      labelPart(label);
      inp(u"14,1").Att(u"type", u"number").Att(u"nd", u"2");
      if (!available) o.Att(u"available", u"N");
      if (handler && *handler) o.Att(u"OnEnter", handler);
      o.EndEmpty().Open(u"tab").Att(u"n", 3).EndEmpty();
      break;
    case 3:
      labelPart(label);
      // This kind also ignores the handler: the days always call DueDate(). It brings a second
      // field, dueDate, so that days and date share one row, and both are white whatever available
      // says.
      o.Open(u"inp").Att(u"id", id).Att(u"dim", u"3,1");
      if (available) o.Att(u"brdr", u"2,1");
      o.Att(u"bclr", kWhite).Att(u"type", u"number").Att(u"nd", u"0").Att(u"OnEnter", u"DueDate()").EndEmpty();
      labelPart(u"Due date");
      o.Open(u"inp").Att(u"id", u"dueDate").Att(u"dim", u"8,1").Att(u"brdr", u"2,1").Att(u"bclr", kWhite);
      o.Att(u"type", u"date").EndEmpty();
      break;
    default:
      // The same filler of 11 tabs that WzrdDocPanels writes for a missing left row.
      o.Open(u"tab").Att(u"n", 11).EndEmpty();
  }
}

// Writes the right half and ends the row: every path finishes with a br, so WzrdDocPanels adds
// none after it.
void WzrdDocRowDer(WzrdDocCtx* c, int kind, const zchar* label, const zchar* id, int available, const zchar* handler) {
  WzrdOut& o = c->outTxt;
  // An unknown kind leaves the right half empty but still has to end the row.
  if (kind != 1 && kind != 2) {
    o.Empty(u"br");
    return;
  }
  // Kind 2 puts a button between label and field, so both are one unit narrower than in kind 1: 8
  // and 13 in place of 9 and 14.
  o.Empty(u"tab").Open(u"txt").Att(u"dim", kind == 1 ? u"9" : u"8").End().Xml(WzrdDocTr(c, label)).Close(u"txt");
  o.Empty(u"sp");
  if (kind == 2) {
    o.Open(u"but").Att(u"id", u"a").Att(u"dim", u"1,0").Att(u"bclr", kGrey).Att(u"brdr", u"2,0").Att(u"text", u"!");
    // In kind 2 the handler is set on the button here and again on the field below, so either one
    // starts it.
    if (handler && *handler) o.Att(u"OnEnter", handler);
    o.EndEmpty().Empty(u"sp");
  }
  o.Open(u"inp").Att(u"id", id).Att(u"dim", kind == 1 ? u"14,1" : u"13,1");
  if (available) o.Att(u"brdr", u"2,1");
  o.Att(u"bclr", available ? kWhite : kGrey).Att(u"type", u"number").Att(u"nd", u"2");
  if (!available) o.Att(u"available", u"N");
  if (handler && *handler) o.Att(u"OnEnter", handler);
  o.EndEmpty().Empty(u"br");
}

// Pairs the two lists by position and writes one page row per pair. Without a panel element
// nothing is written.
void WzrdDocPanels(WzrdDocCtx* c) {
  if (!c || !c->panelElm) return;
  EXml* l = c->panelElm->GetChild(u"izq", 0, 0, 0);
  EXml* r = c->panelElm->GetChild(u"der", 0, 0, 0);
  const size_t nl = l ? l->GetChildCount(nullptr) : 0, nr = r ? r->GetChildCount(nullptr) : 0;
  // The longer list sets the number of rows. With two rows on the left and four on the right, four
  // are written, the last two with a filler on the left.
  const size_t n = nl > nr ? nl : nr;
  auto row = [&](EXml* e, bool left) {
    (left ? WzrdDocRowIzq : WzrdDocRowDer)(c, e->GetAttInt(u"modo"), e->GetAttVal(u"sLable"), e->GetAttVal(u"id"),
                                           e->GetAttInt(u"bAvailable"), e->GetAttVal(u"OnEnter"));
  };
  for (size_t i = 0; i < n; ++i) {
    c->outTxt.Tabs(2);
    // A missing left row still needs the filler, or the right half would slide to the left edge.
    if (i < nl) row(l->GetChildAt(i), true);
    else c->outTxt.Open(u"tab").Att(u"n", 11).EndEmpty();
    if (i < nr) row(r->GetChildAt(i), false);
    else c->outTxt.Empty(u"br");
    c->outTxt.Eol();
  }
  // The block consumes its rows: a later block writes only rows queued after it.
  if (l) l->DelChildren();
  if (r) r->DelChildren();
}
