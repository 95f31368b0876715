// The current-layout document page: the group MainGrp with its titled sub-groups, the item
// and portfolio grids, the totals, the action buttons, the tool bar and the style sheet.
// Every id written here is the contract with the page's script.
//
// Sections:
//   1. Helpers
//   2. General information and Document
//   3. Details
//   4. Grids
//   5. Totals
//   6. Buttons, tools and style sheet
#include <algorithm>
#include <string>

#include "zfrn/wizards/document/WzrdDocCtx.h"
#include "zfrn/wizards/document/WzrdDocGen.h"

namespace {

// ==== 1. Helpers ==============================================================================

using Str = std::u16string;

// std::to_string yields only ASCII digits and a minus sign, so copying char by char into char16_t
// is a correct conversion.
Str Num(int v) {
  const std::string s = std::to_string(v);
  return Str(s.begin(), s.end());
}

// "w,h,10,20", the form of a group's dim.
Str Dim(int w, int h) { return Num(w) + u"," + Num(h) + u",10,20"; }

// Writes the page top to bottom into the context's outTxt. The blocks whose height depends on the
// switches are built in a separate WzrdOut first, because the height goes into the opening tag,
// ahead of the rows it counts. DetailLeft, DetailRight, TotalLeft and TotalRight do this and
// return their line counts to Details and Totals.
class Writer {
public:
  // Dereferences c at once for the switches and the output, so c must not be null and must outlive
  // the Writer, which keeps references into it.
  explicit Writer(WzrdDocCtx* c) : c_(c), s_(c->sw), o_(c->outTxt) {}
  void Write();

private:
  Str T(std::u16string_view t) { return WzrdDocTr(c_, t); }
  Str P(std::u16string_view t) { return WzrdDocPartyLbl(c_, t); }
  // The label part of a field row: sp, txt dim 9 with the text, sp, a line end, tabs.
  void Label(WzrdOut& o, int tabs, const Str& text) {
    // Writes no indentation ahead of itself, so the caller does that first. The tabs at the end
    // are for the field, which the caller opens straight after the call.
    o.Empty(u"sp").Open(u"txt").Att(u"dim", u"9").End().Xml(text).Close(u"txt").Empty(u"sp");
    o.Eol().Tabs(tabs);
  }
  // An amount field of the totals: inp id, dim 14,1, number with the decimals; the caller
  // adds what follows the decimals.
  WzrdOut& Amount(WzrdOut& o, const zchar* id) {
    // Returns with the tag still open, so that attributes can be added; each caller has to finish
    // it with EndEmpty().
    return o.Open(u"inp").Att(u"id", id).Att(u"dim", u"14,1").Att(u"type", u"number").Att(u"nd", c_->nd);
  }
  // Works on a tag that is still open and leaves it open, so it can wrap Amount() and be followed
  // by EndEmpty().
  WzrdOut& NoInp(WzrdOut& o) { return o.Att(u"available", u"N").Att(u"style", u"NoInp"); }

  void General();
  void Document();
  int DetailLeft(WzrdOut& o);
  int DetailRight(WzrdOut& o);
  void Details();
  void Items();
  void Portfolio();
  int TotalLeft(WzrdOut& o);
  int TotalRight(WzrdOut& o);
  void Totals();
  void Buttons();
  void Tools();
  void Extra(const zchar* section, WzrdOut& o, int tabs, int* lines) {
    // The value returned is added to the caller's height. Write() passes null for lines around the
    // grids, where no enclosing height is computed.
    const int n = WzrdDocExtraFld(c_, WzrdDocExtraSec(c_, section), o, tabs);
    if (lines) *lines += n;
  }

  WzrdDocCtx* c_;
  const WzrdDocSw& s_;
  WzrdOut& o_;
};

// ==== 2. General information and Document =====================================================

void Writer::General() {
  // The group height is the constant 7, not a count: it is the same whether or not the Store row
  // is written. A new row here means changing that 7 by hand, and perhaps the 7 of Document(),
  // which is next to it.
  WzrdOut& o = o_;
  o.Tabs(1).Open(u"grp").Att(u"dim", u"50,7,10,20").Att(u"tit", T(u"General information"));
  o.Att(u"style", u"IntGrp").End().Empty(u"br").Eol();
  o.Tabs(2);
  Label(o, 2, T(u"Branch"));
  o.Open(u"cmb").Att(u"id", u"branchN").Att(u"dim", u"35,1").Att(u"Null", u"N").Att(u"modify", u"Y");
  o.Att(u"available", u"Y").Att(u"OnChange", u"ObjChangeValidate(branchN)").EndEmpty().Empty(u"br").Eol();
  // Only inventory documents get a store. Its link names branchN, as typeN below names groupN, so
  // renaming either id means changing the link as well.
  if (s_.inventory) {
    o.Tabs(2);
    Label(o, 2, T(u"Store"));
    o.Open(u"cmb").Att(u"id", u"storeN").Att(u"dim", u"35,1").Att(u"link", u"branchN").Att(u"Null", u"N");
    o.Att(u"modify", u"Y").Att(u"OnChange", u"ItemsUpdate()").EndEmpty().Empty(u"br").Eol();
  }
  o.Tabs(2);
  Label(o, 2, T(u"Group"));
  o.Open(u"cmb").Att(u"id", u"groupN").Att(u"dim", u"25,1").Att(u"Null", u"N").Att(u"available", u"Y");
  o.Att(u"OnChange", u"ObjChangeValidate(groupN)").EndEmpty().Empty(u"br").Eol();
  o.Tabs(2);
  Label(o, 2, T(u"Type"));
  o.Open(u"cmb").Att(u"id", u"typeN").Att(u"dim", u"25,1").Att(u"link", u"groupN").Att(u"Null", u"N");
  o.Att(u"available", u"Y").Att(u"OnChange", u"ObjChangeValidate(typeN)").EndEmpty().Empty(u"sp").Eol();
  o.Tabs(1).Close(u"grp").Empty(u"sp").Eol();
}

void Writer::Document() {
  WzrdOut& o = o_;
  // Has the same height as the general group, 7, and is 29 wide beside its 50.
  o.Tabs(1).Open(u"grp").Att(u"dim", u"29,7,10,20").Att(u"tit", T(u"Document")).Att(u"style", u"IntGrp");
  o.End().Empty(u"tab").Eol();
  // 1: the operation caption, set by the script.
  o.Tabs(2).Open(u"inp").Att(u"id", u"lblOperation").Att(u"dim", u"22,1").Att(u"fnt", u",18b");
  o.Att(u"align", u"C").Att(u"available", u"N").Att(u"style", u"NoInp").EndEmpty();
  o.Empty(u"br").Empty(u"sp").Eol();
  // 2: the stored-document button and the folio label.
  o.Tabs(2).Open(u"but").Att(u"id", u"btnStored").Att(u"dim", u"24,1").Att(u"brdr", u"5").Att(u"step", u"1");
  // This button, the folio label and the folio field are all written with visible N, so they are
  // on the page but hidden until something turns them on.
  o.Att(u"text", T(u"Stored document")).Att(u"visible", u"N").Att(u"clr", u"0,0,0");
  o.Att(u"OnEnter", u"Stored()").EndEmpty().Empty(u"sp").Empty(u"br").Empty(u"sp");
  o.Open(u"txt").Att(u"id", u"foliotxt").Att(u"dim", u"9").Att(u"visible", u"N").End().Xml(T(u"Folio"));
  o.Close(u"txt").Empty(u"sp").Eol();
  // 3: the folio.
  o.Tabs(2).Open(u"edt").Att(u"id", u"folio").Att(u"dim", u"14,1").Att(u"type", u"folio").Att(u"visible", u"N");
  o.Att(u"nc", u"10").Att(u"OnButton", u"FolioSearch()").Att(u"OnF9", u"FolioSearch()");
  o.Att(u"OnChange", u"Folio()").EndEmpty().Empty(u"sp").Empty(u"br").Empty(u"sp").Eol();
  // 4, 5: the type code and the next folio of the type.
  o.Tabs(2).Open(u"inp").Att(u"id", u"typecode").Att(u"dim", u"14,1").Att(u"link", u"typeN,z_code");
  o.Att(u"nc", u"10").Att(u"available", u"N").Att(u"style", u"NoInp").EndEmpty().Empty(u"sp").Eol();
  o.Tabs(2).Open(u"inp").Att(u"id", u"document").Att(u"dim", u"14,1").Att(u"link", u"typeN,z_folio");
  o.Att(u"type", u"folio").Att(u"nc", u"10").Att(u"available", u"N").Att(u"style", u"NoInp").EndEmpty();
  o.Empty(u"br");
  Label(o, 2, T(u"Date"));
  // 6: the date.
  o.Open(u"edt").Att(u"id", u"date").Att(u"dim", u"14,1").Att(u"type", u"date").Att(u"modify", u"Y");
  o.Att(u"OnButton", u"DialogCond(_zs_date,date)").Att(u"OnF9", u"DialogCond(_zs_date,date)");
  // When a previous document is required, changing the date runs DataDelete(), the same handler as
  // the Reset data button; otherwise it runs Date(). The code field in DetailLeft makes a similar
  // choice between CodeRst() and Code().
  o.Att(u"OnChange", s_.prevDocRequired ? u"DataDelete()" : u"Date()").EndEmpty();
  o.Empty(u"br").Empty(u"sp").Empty(u"tab").Eol();
  // 7: the document's status.
  o.Tabs(2).Open(u"inp").Att(u"id", u"docStatus").Att(u"dim", u"18,1").Att(u"clr", u"255,0,0");
  o.Att(u"available", u"N").Att(u"style", u"NoInp").EndEmpty().Empty(u"sp").Eol();
  o.Tabs(1).Close(u"grp").Empty(u"sp").Empty(u"br").Empty(u"br").Eol();
}

// ==== 3. Details ==============================================================================

int Writer::DetailLeft(WzrdOut& o) {
  // Counts the visual rows written, which Details() turns into the group's height. A field added
  // here must raise the count by the rows it takes, or the group comes out too short.
  int lines = 0;
  // Repeats the switches of the blocks inside it, so a new block with its own switch must be added
  // to this test too, or it will not appear when it is the only one on.
  if (s_.bank || s_.acrCode || s_.tin || s_.address) {
    if (s_.bank) {
      o.Tabs(3);
      Label(o, 3, T(u"Bank"));
      o.Open(u"cmb").Att(u"id", u"bankN").Att(u"dim", u"24,1");
      // The bank may not be left empty when it is the folio field or when the document has a
      // portfolio; in those cases a change is also validated. In the other case the combo accepts
      // null and has no change handler.
      if (c_->folioField == u"z_bank" || s_.portfolio) {
        o.Att(u"Null", u"N").Att(u"OnChange", u"ObjChangeValidate(bankN)");
      } else {
        o.Att(u"Null", u"Y");
      }
      o.EndEmpty().Empty(u"br").Eol();
      ++lines;
    }
    if (s_.acrCode) {
      // The side of the document decides the dialogs, while the id stays "code" for both. On the
      // customer side OnF9 becomes "DialogCond(acrSearch,code)" and OnF10
      // "DialogCond(acrCCustomer,code)"; the information button below reuses the second one.
      const Str srch = c_->supplierSide ? u"acpSearch" : u"acrSearch";
      const Str ctlg = c_->supplierSide ? u"acpCSupplier" : u"acrCCustomer";
      o.Tabs(3);
      Label(o, 3, P(u"Customer"));
      o.Open(u"edt").Att(u"id", u"code").Att(u"dim", u"20,1").Att(u"type", u"capital").Att(u"nc", u"20");
      o.Att(u"modify", u"Y").Att(u"OnButton", u"DialogCond(" + srch + u",code)");
      o.Att(u"OnF9", u"DialogCond(" + srch + u",code)").Att(u"OnF10", u"DialogCond(" + ctlg + u",code)");
      o.Att(u"OnChange", s_.prevDocRequired ? u"CodeRst()" : u"Code()").EndEmpty().Empty(u"sp").Eol();
      o.Tabs(3).Open(u"img").Att(u"id", u"btnCode").Att(u"dim", u"25,17").Att(u"bPx", u"1");
      o.Att(u"img", u"_Pag_Contact.png").Att(u"available", u"Y").Att(u"visible", u"Y");
      o.Att(u"tooltip", T(u"Information")).Att(u"OnEnter", u"DialogCond(" + ctlg + u",code)").EndEmpty();
      o.Empty(u"br").Eol();
      ++lines;
    }
    if (s_.tin) {
      o.Tabs(3);
      Label(o, 3, P(u"TaxIdNum"));
      o.Open(u"inp").Att(u"id", u"tin").Att(u"dim", u"20,1").Att(u"nc", u"20").Att(u"modify", u"N");
      o.Att(u"available", u"N").EndEmpty().Empty(u"br").Eol();
      ++lines;
    }
    if (s_.address) {
      o.Tabs(3).Empty(u"sp").Eol();
      o.Tabs(3).Open(u"inp").Att(u"id", u"NameAddr").Att(u"dim", u"37,4").Att(u"available", u"N").EndEmpty();
      o.Empty(u"br").Eol();
      // The box is 4 rows high by its dim 37,4, so it counts 4 although it is one field.
      lines += 4;
    }
  }
  // Placed outside the test above, so extra fields alone are enough to give the group a height.
  Extra(u"detailLeft", o, 3, &lines);
  // Closes the group that Details() opens just before it copies this text. The buffer is therefore
  // not balanced by itself and must only be used after that opening tag.
  o.Tabs(2).Close(u"grp").Empty(u"sp").Eol();
  return lines;
}

int Writer::DetailRight(WzrdOut& o) {
  int lines = 0;
  // Covers every block inside and also the closing line break at the end of the block. Previous
  // items needs no mention, since it requires prevDoc.
  if (s_.prevDoc || s_.discounts || s_.currency || s_.trader || s_.reference || s_.referenceDate) {
    if (s_.prevDoc) {
      o.Tabs(3);
      Label(o, 3, T(u"Previous doc"));
      o.Open(u"img").Att(u"id", u"btnPrvDoc").Att(u"dim", u"25,17").Att(u"bPx", u"1");
      o.Att(u"img", u"_Pag_Search.png").Att(u"available", u"Y").Att(u"visible", u"Y");
      o.Att(u"tooltip", T(u"Follow up a previous document")).Att(u"OnEnter", u"Documents()").EndEmpty();
      o.Empty(u"sp").Eol();
      o.Tabs(3).Open(u"inp").Att(u"id", u"prvDoc").Att(u"dim", u"22,1").Att(u"available", u"N");
      o.Att(u"style", u"NoInp").EndEmpty().Empty(u"br").Eol();
      ++lines;
    }
    // Items can be brought in only when the document both has previous documents and moves
    // inventory.
    if (s_.prevDoc && s_.inventory) {
      o.Tabs(3);
      Label(o, 3, T(u"Previous items"));
      o.Open(u"img").Att(u"id", u"btnPrvItems").Att(u"dim", u"25,17").Att(u"bPx", u"1");
      o.Att(u"img", u"_Pag_Search.png").Att(u"available", u"Y").Att(u"visible", u"Y");
      o.Att(u"tooltip", T(u"Include items from previous documents")).Att(u"OnEnter", u"PrvItems()");
      o.EndEmpty().Empty(u"sp").Empty(u"br").Eol();
      ++lines;
    }
    // discounts is a number, not just a flag: 1 gives discount1, 2 adds discount2, and 3 or more
    // adds discount3 and stops there. All of them share one row, so a single line is counted.
    if (s_.discounts >= 1) {
      // Writes one discount field, complete up to EndEmpty(); spacing and line ends are left to
      // the code below because they differ with the position.
      auto disc = [&](const zchar* id) {
        o.Open(u"inp").Att(u"id", id).Att(u"dim", u"3,1").Att(u"nc", u"3").Att(u"type", u"number");
        o.Att(u"modify", u"Y").Att(u"OnChange", u"Total()").EndEmpty();
      };
      o.Tabs(3);
      Label(o, 3, T(u"Discounts"));
      disc(u"discount1");
      o.Empty(u"sp");
      if (s_.discounts > 1) {
        o.Eol().Tabs(3);
        disc(u"discount2");
        o.Empty(u"sp");
      }
      if (s_.discounts > 2) {
        o.Eol().Tabs(3);
        disc(u"discount3");
      }
      o.Empty(u"br").Eol();
      ++lines;
    }
    if (s_.currency) {
      o.Tabs(3);
      Label(o, 3, T(u"Currency"));
      o.Open(u"cmb").Att(u"id", u"currencyN").Att(u"dim", u"24,1").Att(u"Null", u"N").Att(u"modify", u"Y");
      o.Att(u"OnF9", u"DialogCond(orgCCurrency,currencyN,,11111,Date)").Att(u"OnChange", u"CurrencyRate()");
      o.EndEmpty().Empty(u"br").Eol();
      o.Tabs(3);
      Label(o, 3, T(u"Rate"));
      o.Open(u"inp").Att(u"id", u"rate").Att(u"dim", u"6,1").Att(u"type", u"number");
      // Linked to the z_rate column of the chosen currency and not available for typing; the
      // button after it opens the rate search instead.
      o.Att(u"link", u"currencyN,z_rate").Att(u"available", u"N").Att(u"modify", u"Y");
      o.Att(u"OnChange", u"CurrencyRate()").Att(u"style", u"NoInp").EndEmpty().Empty(u"sp").Eol();
      o.Tabs(3).Open(u"img").Att(u"id", u"btnRate").Att(u"dim", u"18,18").Att(u"bPx", u"1");
      o.Att(u"img", u"_Money.png").Att(u"available", u"Y").Att(u"visible", u"Y");
      o.Att(u"tooltip", T(u"Select rate")).Att(u"OnEnter", u"RateSearch()").EndEmpty().Empty(u"br").Eol();
      // Currency and rate stand on separate rows, hence two lines.
      lines += 2;
    }
    if (s_.trader) {
      const Str dlg = c_->supplierSide ? u"acpCBuyer" : u"acRCSeller";
      o.Tabs(3);
      Label(o, 3, P(u"Seller"));
      o.Open(u"cmb").Att(u"id", u"traderN").Att(u"dim", u"24,1").Att(u"Null", u"Y").Att(u"modify", u"Y");
      o.Att(u"OnF9", u"DialogCond(" + dlg + u",traderN,,11111)").EndEmpty().Empty(u"br").Eol();
      ++lines;
    }
    // The reference and its date share one visual row; each counts a line.
    if (s_.reference) {
      o.Tabs(3);
      Label(o, 3, T(u"Reference"));
      o.Open(u"inp").Att(u"id", u"reference").Att(u"dim", u"20,1").Att(u"nc", u"20").Att(u"modify", u"Y");
      o.EndEmpty().Eol();
      ++lines;
    }
    if (s_.referenceDate) {
      o.Tabs(3);
      Label(o, 3, T(u"Ref date"));
      o.Open(u"inp").Att(u"id", u"refDate").Att(u"dim", u"10,1").Att(u"type", u"date").Att(u"modify", u"Y");
      o.EndEmpty().Eol();
      ++lines;
    }
    // The reference and its date end without a br, so this one finishes their row. It is written
    // even when neither is present.
    o.Tabs(3).Empty(u"br").Eol();
  }
  Extra(u"detailRight", o, 3, &lines);
  o.Tabs(2).Close(u"grp").Empty(u"sp").Eol();
  return lines;
}

void Writer::Details() {
  // Both sides are written before anything goes to the page, since the outer group needs the
  // larger of the two heights in its opening tag.
  WzrdOut left, right;
  const int l = DetailLeft(left);
  const int r = DetailRight(right);
  // Dropping the buffers here also drops the closing tag that each of them contains, so the page
  // stays balanced when there are no details.
  if (l <= 0 && r <= 0) return;
  WzrdOut& o = o_;
  // The outer height is the taller side plus 2. With bank, code, tin and address on the left, l is
  // 1 + 1 + 1 + 4 = 7; with nothing on the right, the dims are "80,9,10,20" outside, "38,7,10,20"
  // left and "42,1,10,20" right.
  o.Tabs(1).Open(u"grp").Att(u"dim", Dim(80, std::max(l, r) + 2)).Att(u"tit", T(u"Details"));
  o.Att(u"style", u"IntGrp").End().Empty(u"br").Eol();
  // An empty side still gets a height of 1, so its group is never written with height 0 and the
  // other side keeps its place.
  o.Tabs(2).Open(u"grp").Att(u"dim", Dim(38, l ? l : 1)).Att(u"brdr", u"0,0").End().Eol();
  // Raw, because the text is already markup and was escaped when it was built. Its last line
  // closes the group opened just above.
  o.Raw(left.Txt());
  o.Tabs(2).Open(u"grp").Att(u"dim", Dim(42, r ? r : 1)).Att(u"brdr", u"0,0").End().Eol();
  o.Raw(right.Txt());
  o.Tabs(1).Close(u"grp").Empty(u"sp").Empty(u"br").Empty(u"br").Eol();
}

// ==== 4. Grids ================================================================================

void Writer::Items() {
  WzrdOut& o = o_;
  o.Tabs(1).Open(u"tbl").Att(u"dim", u"80,10").Att(u"id", u"items").Att(u"fixed", u"2").Att(u"Reorder", u"Y");
  o.Att(u"modify", u"Y").Att(u"OnChange", u"Total()").End().Eol();
  // Returns with the column's tag open, so each use must end with EndEmpty().
  auto col = [&](const zchar* label, const zchar* id) -> WzrdOut& {
    return o.Tabs(2).Open(u"col").Att(u"name", T(label)).Att(u"id", id);
  };
  col(u"Code", u"z_item").Att(u"type", u"capital").Att(u"OnF9", u"DialogCond(invSearch,items,z_item)");
  o.Att(u"OnF10", u"DialogCond(invCItem,items,z_item,00010)").Att(u"OnMouseL", u"DialogCond(invSearch,items,z_item)");
  o.Att(u"OnChange", u"Product()").EndEmpty().Eol();
  // Quantities use nd -1, while the price and amount columns take the decimals from the context.
  col(u"Qty", u"z_q").Att(u"type", u"number").Att(u"nd", u"-1").Att(u"OnF9", u"WindowAux()");
  o.Att(u"OnF10", u"Dialog(docComment,items)").Att(u"OnMouseL", u"WindowAux()").Att(u"OnChange", u"Quantity()");
  o.Att(u"OnActive", u"Quantity(1)").EndEmpty().Eol();
  if (s_.unit) {
    col(u"Unit", u"z_unit").Att(u"type", u"capital").Att(u"OnF9", u"DialogCond(docUnits,items)");
    o.Att(u"OnMouseL", u"DialogCond(docUnits,items)").Att(u"OnChange", u"Unit()").EndEmpty().Eol();
  }
  // The discount columns are nested in this test, so itemDiscounts has no effect on a grid without
  // prices.
  if (s_.price) {
    col(u"Price", u"z_price").Att(u"type", u"number").Att(u"nd", c_->nd);
    // Price() is attached on the customer side only; on the supplier side the column is written
    // without a change handler of its own.
    if (!c_->supplierSide) o.Att(u"OnChange", u"Price()");
    o.EndEmpty().Eol();
    const zchar* names[] = {u"Discount", u"D2", u"D3"};
    const zchar* ids[] = {u"z_discount1", u"z_discount2", u"z_discount3"};
    // The bound of 3 keeps the index inside the two arrays whatever itemDiscounts holds. A value
    // of 2 gives the columns Discount and D2.
    for (int i = 0; i < 3 && i < s_.itemDiscounts; ++i) {
      col(names[i], ids[i]).Att(u"type", u"number").Att(u"min", u"0").Att(u"max", u"100").EndEmpty().Eol();
    }
  }
  col(u"Amount", u"z_amount").Att(u"type", u"number").Att(u"nd", c_->nd);
  // With a price column a changed amount goes to Amount(); without one there is no price beside
  // it, and it goes to Total().
  o.Att(u"OnChange", s_.price ? u"Amount()" : u"Total()").EndEmpty().Eol();
  if (s_.dscr) col(u"Description", u"z_dscr").Att(u"nc", u"80").Att(u"modify", u"N").EndEmpty().Eol();
  o.Tabs(1).Close(u"tbl").Empty(u"br").Empty(u"br").Eol();
}

void Writer::Portfolio() {
  WzrdOut& o = o_;
  o.Tabs(1).Open(u"tbl").Att(u"dim", u"80,12").Att(u"id", u"portfolio").Att(u"Reorder", u"Y");
  // The number of records is marked fixed, unlike the item grid, and every column except z_amount
  // carries modify N: the user assigns amounts to the listed documents and changes nothing else.
  o.Att(u"nrec", u"fixed").Att(u"modify", u"Y").Att(u"OnF10", u"Dialog(docComment,portfolio)");
  o.Att(u"OnChange", u"Total()").End().Eol();
  auto col = [&](const zchar* label, const zchar* id) -> WzrdOut& {
    return o.Tabs(2).Open(u"col").Att(u"name", T(label)).Att(u"id", id);
  };
  // Builds on col() and likewise leaves the tag open.
  auto num = [&](const zchar* label, const zchar* id) -> WzrdOut& {
    return col(label, id).Att(u"type", u"number").Att(u"nd", c_->nd);
  };
  if (s_.multiBranch) col(u"Branch", u"z_branch").Att(u"modify", u"N").EndEmpty().Eol();
  col(u"Type", u"z_type").Att(u"modify", u"N").EndEmpty().Eol();
  col(u"Folio", u"z_folio").Att(u"modify", u"N").EndEmpty().Eol();
  num(u"Balance", u"z_balance").Att(u"modify", u"N").EndEmpty().Eol();
  // The one column open to entry, with 0 as its minimum.
  num(u"Amount", u"z_amount").Att(u"min", u"0").EndEmpty().Eol();
  col(u"Due date", u"z_duedate").Att(u"type", u"date").Att(u"modify", u"N").EndEmpty().Eol();
  col(u"Description", u"z_dscr").Att(u"modify", u"N").EndEmpty().Eol();
  // This switch adds the currency, the balance in that currency and the rate. The plain z_balance
  // column above does not depend on it.
  if (s_.balance) {
    col(u"Currency", u"z_currency").Att(u"modify", u"N").EndEmpty().Eol();
    num(u"Curr balance", u"z_balancec").Att(u"modify", u"N").EndEmpty().Eol();
    num(u"Rate", u"z_rate").Att(u"modify", u"N").EndEmpty().Eol();
  }
  if (s_.portfolioTax) num(u"Tax", u"z_tax").Att(u"modify", u"N").EndEmpty().Eol();
  o.Tabs(1).Close(u"tbl").Empty(u"br").Empty(u"br").Eol();
}

// ==== 5. Totals ===============================================================================

int Writer::TotalLeft(WzrdOut& o) {
  int lines = 0;
  // From here on each block finds its indentation already written and ends with Eol().Tabs(3) for
  // the next one. A new block has to keep to this, or the lines after it are indented wrongly.
  o.Tabs(3);
  if (s_.creditLimit >= 1) {
    const zchar* labels[] = {u"Credit limit", u"Balance", u"Available"};
    const zchar* ids[] = {u"crdLimit", u"balance", u"available"};
    for (int i = 0; i < 3; ++i) {
      Label(o, 3, T(labels[i]));
      NoInp(Amount(o, ids[i])).EndEmpty().Empty(u"br").Eol().Tabs(3);
    }
    lines += 3;
  }
  // Days and date share one row, so together they count one line. Only the days field has a
  // handler, DueDate().
  if (s_.dueDate) {
    Label(o, 3, T(u"Due days"));
    o.Open(u"inp").Att(u"id", u"dueDays").Att(u"dim", u"3,1").Att(u"type", u"number").Att(u"nd", u"0");
    o.Att(u"modify", u"Y").Att(u"OnChange", u"DueDate()").EndEmpty().Empty(u"sp");
    Label(o, 3, P(u"Due date"));
    o.Open(u"inp").Att(u"id", u"dueDate").Att(u"dim", u"10,1").Att(u"type", u"date").Att(u"modify", u"Y");
    o.EndEmpty().Empty(u"br").Eol().Tabs(3);
    ++lines;
  }
  if (s_.terms) {
    Label(o, 3, P(u"Terms"));
    o.Open(u"inp").Att(u"id", u"terms").Att(u"dim", u"22,1").Att(u"modify", u"Y").EndEmpty().Empty(u"br");
    o.Eol().Tabs(3);
    ++lines;
  }
  if (s_.comments) {
    o.Empty(u"sp").Open(u"txt").Att(u"dim", u"9");
    // The hk attribute is written only with the label "Comment", not with "Ship to".
    if (!s_.inventory) o.Att(u"hk", u"n");
    o.End().Xml(T(s_.inventory ? u"Ship to" : u"Comment")).Close(u"txt").Empty(u"br").Empty(u"sp").Eol();
    o.Tabs(3).Open(u"inp").Att(u"id", u"comment").Att(u"dim", u"45,3").Att(u"modify", u"Y").EndEmpty();
    o.Empty(u"br").Eol().Tabs(3);
    // One row for the label, which stands above the field, and three for the box of dim 45,3.
    lines += 4;
  }
  // Uses up the indentation left by the last block and ends its line before the extra fields begin
  // with their own tabs.
  o.Empty(u"br").Eol();
  Extra(u"footerLeft", o, 3, &lines);
  o.Tabs(2).Close(u"grp").Empty(u"sp").Eol();
  return lines;
}

int Writer::TotalRight(WzrdOut& o) {
  int lines = 0;
  o.Tabs(3);
  // Covers the totals the user cannot type in; freight, the advance and the portfolio's final
  // amount differ and are written out separately.
  auto row = [&](const zchar* label, const zchar* id) {
    Label(o, 3, T(label));
    NoInp(Amount(o, id)).EndEmpty().Empty(u"br").Eol().Tabs(3);
    ++lines;
  };
  // Any of these switches makes a first total necessary. Discounts and freight are among them, so
  // their rows always come below a Total row.
  const bool total = s_.tax || s_.tax2 || s_.discounts || s_.freight || s_.portfolio;
  if (total) row(u"Total", u"total");
  if (total && s_.discounts) row(u"Discount", u"discount");
  if (total && s_.freight) {
    Label(o, 3, T(u"Shipping"));
    // Written without NoInp() since the shipping cost is typed by the user, and each change
    // recalculates through Total().
    Amount(o, u"freight").Att(u"modify", u"Y").Att(u"OnChange", u"Total()").EndEmpty().Empty(u"br").Eol().Tabs(3);
    ++lines;
  }
  // Two rows can carry the label Total: "total" comes before discount and shipping, "subt2" after
  // them and before the taxes. With inventory, one discount and sales tax the rows are total,
  // discount, subt2, tax and amount, five lines.
  const bool subt2 = s_.inventory || s_.tax || s_.tax2;
  if (subt2) row(u"Total", u"subt2");
  if (subt2 && s_.tax2) row(u"Tax2", u"tax2");
  if (subt2 && s_.tax) row(u"Sales tax", u"tax");
  if (s_.advance) {
    // Does not use Label() and Amount(), because the button takes room in the row: the label is 8
    // wide instead of 9 and the field 13 instead of 14.
    o.Empty(u"sp").Open(u"txt").Att(u"dim", u"8").End().Xml(T(u"Advance")).Close(u"txt").Eol().Tabs(3);
    o.Open(u"img").Att(u"id", u"btnAdvance").Att(u"dim", u"18,18").Att(u"bPx", u"1");
    o.Att(u"img", u"_DatosFiscales2.png").Att(u"available", u"Y").Att(u"visible", u"Y");
    o.Att(u"tooltip", T(u"Apply advance note")).Att(u"OnEnter", u"Advance()").EndEmpty().Empty(u"sp").Eol();
    o.Tabs(3).Open(u"inp").Att(u"id", u"advance").Att(u"dim", u"13,1").Att(u"type", u"number").Att(u"nd", c_->nd);
    // In a portfolio document a changed advance goes to Advance(), the handler of the button as
    // well; in the others it goes to Total().
    o.Att(u"available", u"N").Att(u"OnChange", s_.portfolio ? u"Advance()" : u"Total()").Att(u"style", u"NoInp");
    o.EndEmpty().Empty(u"br").Eol().Tabs(3);
    ++lines;
  }
  // Inventory is tested first, so a document with both switches gets the inventory amount only.
  // This keeps the id "amount" from being written twice.
  if (s_.inventory) {
    Label(o, 3, T(u"Amount"));
    NoInp(Amount(o, u"amount")).EndEmpty().Empty(u"br").Eol();
    ++lines;
  } else if (s_.portfolio) {
    Label(o, 3, T(u"To assign"));
    NoInp(Amount(o, u"toassign")).EndEmpty().Empty(u"br").Eol().Tabs(3);
    Label(o, 3, T(u"Paid taxes"));
    NoInp(Amount(o, u"paidtax")).EndEmpty().Empty(u"sp");
    // A hidden companion of paidtax on the same row, so it adds no line and the block counts
    // three.
    Amount(o, u"paidtaxb").Att(u"available", u"N").Att(u"visible", u"N").Att(u"style", u"NoInp").EndEmpty();
    o.Empty(u"br").Eol().Tabs(3);
    Label(o, 3, T(c_->supplierSide ? u"Debit" : u"Credit"));
    // Here the amount is typed by the user, with a minimum of 0 and its own handler, whereas the
    // inventory amount above is only shown.
    Amount(o, u"amount").Att(u"min", u"0").Att(u"available", u"Y").Att(u"OnChange", u"Amount()").EndEmpty();
    o.Empty(u"br").Eol();
    lines += 3;
  } else {
    // Nothing to show, but the indentation left by the previous row still needs its line end.
    o.Eol();
  }
  Extra(u"footerRight", o, 3, &lines);
  o.Tabs(2).Close(u"grp").Empty(u"sp").Eol();
  return lines;
}

void Writer::Totals() {
  // Same scheme as Details(): build both sides, take the larger height, then copy each buffer
  // behind the opening tag of its group.
  WzrdOut left, right;
  const int l = TotalLeft(left);
  const int r = TotalRight(right);
  if (l <= 0 && r <= 0) return;
  WzrdOut& o = o_;
  // Adds 1 to the taller side, where the titled Details group adds 2. A portfolio document with no
  // other switch or extra field has r = 1 + 3 = 4 and l = 0, giving "80,5,10,20" outside,
  // "50,1,10,20" left and "38,4,10,20" right.
  o.Tabs(1).Open(u"grp").Att(u"dim", Dim(80, std::max(l, r) + 1)).Att(u"style", u"IntGrp").End();
  o.Empty(u"br").Eol();
  o.Tabs(2).Open(u"grp").Att(u"dim", Dim(50, l ? l : 1)).Att(u"brdr", u"0,0").End().Eol();
  o.Raw(left.Txt());
  o.Tabs(2).Open(u"grp").Att(u"dim", Dim(38, r ? r : 1)).Att(u"brdr", u"0,0").End().Eol();
  o.Raw(right.Txt());
  // Leaves the line open on purpose of Buttons(), which either ends it for the portfolio buttons
  // or goes on in the same line with its tab element.
  o.Tabs(1).Close(u"grp").Empty(u"sp").Empty(u"br").Empty(u"br");
}

// ==== 6. Buttons, tools and style sheet =======================================================

void Writer::Buttons() {
  WzrdOut& o = o_;
  if (s_.portfolio) {
    o.Eol();
    o.Tabs(1).Open(u"but").Att(u"id", u"chargeAll").Att(u"dim", u"8,0").Att(u"brdr", u"5");
    o.Att(u"text", T(u"Charge all")).Att(u"OnEnter", u"ChargeAll()").EndEmpty().Empty(u"sp").Eol();
    o.Tabs(1).Open(u"but").Att(u"id", u"antiquity").Att(u"dim", u"13,0").Att(u"brdr", u"5");
    o.Att(u"text", T(u"Charge by antiquity")).Att(u"OnEnter", u"Antiquity()").EndEmpty().Empty(u"sp");
    o.Empty(u"br");
  }
  o.Open(u"tab").Att(u"n", u"22").EndEmpty().Eol();
  o.Tabs(1).Open(u"img").Att(u"id", u"btnClear").Att(u"dim", u"37,37").Att(u"bPx", u"1").Att(u"img", u"_Delete.png");
  o.Att(u"available", u"Y").Att(u"tooltip", T(u"Reset data")).Att(u"OnEnter", u"DataDelete()").EndEmpty();
  o.Empty(u"tab").Eol();
  o.Tabs(1).Open(u"img").Att(u"id", u"btnSave").Att(u"dim", u"37,37").Att(u"bPx", u"1").Att(u"img", u"_Accept.png");
  // The Ctrl+T named in the tooltip is bound by the tool in Tools(), which calls the same
  // Execute(). If the shortcut changes, both tooltips and the scut attribute change together.
  o.Att(u"hk", u"S").Att(u"available", u"Y").Att(u"tooltip", T(u"Accept data (Ctrl+T)"));
  o.Att(u"OnEnter", u"Execute()").EndEmpty().Empty(u"br").Empty(u"br").Eol();
  // All buttons made here are written with visible N, so they stay hidden until the page shows
  // them.
  auto but = [&](const zchar* id, const zchar* dim, const zchar* text, const zchar* hk, const zchar* on) {
    o.Tabs(1).Open(u"but").Att(u"id", id).Att(u"dim", dim).Att(u"brdr", u"5").Att(u"text", T(text));
    o.Att(u"hk", hk).Att(u"visible", u"N").Att(u"OnEnter", on).EndEmpty();
  };
  but(u"btnDel", u"11,0", u"Delete", u"D", u"Delete(0)");
  o.Empty(u"sp").Eol();
  // Cancel and Delete share one handler and differ only in its argument: 1 cancels, 0 deletes.
  but(u"btnCan", u"14,0", u"Cancel", u"C", u"Delete(1)");
  o.Empty(u"sp").Eol();
  but(u"btnUpd", u"13,0", u"Update", u"U", u"Save(1)");
  o.Empty(u"br").Eol();
  // Closes MainGrp, which WzrdDocMainGrp() opened; the groups opened by Writer are already closed
  // by now. Anything meant to be inside the main group has to be written before this.
  o.Close(u"grp").Eol();
}

void Writer::Tools() {
  WzrdOut& o = o_;
  // The tools and the style sheet come after the main group is closed, so they are its siblings
  // and not part of it.
  o.Open(u"tools").End().Eol();
  o.Tabs(1).Open(u"tool").Att(u"OnMouseL", u"Execute()").Att(u"tooltip", T(u"Accept data (Ctrl+T)"));
  o.Att(u"scut", u"Ctrl+T").Att(u"img", u"_ExecuteReport.png").EndEmpty().Eol();
  o.Close(u"tools").Eol();
  o.Open(u"css").Att(u"pag", u"css.zpl").EndEmpty().Eol();
}

void Writer::Write() {
  // The order of the calls is the order on the page. Buttons() must come after everything that
  // belongs in the main group, because it closes it.
  General();
  Document();
  Details();
  Extra(u"beforeGrid", o_, 1, nullptr);
  // Two independent tests: a document with both switches gets both grids, items first.
  if (s_.inventory) Items();
  if (s_.portfolio) Portfolio();
  Extra(u"afterGrid", o_, 1, nullptr);
  Totals();
  Buttons();
  Tools();
}

}  // namespace

void WzrdDocMainGrp(WzrdDocCtx* c) {
  WzrdOut& o = c->outTxt;
  // Opens the main group and leaves it open. It has to run before WzrdDocPage(), whose Buttons()
  // writes the matching close.
  o.Open(u"grp").Att(u"dim", u"1,-1,10,20").Att(u"id", u"MainGrp").Att(u"unfont", u"0").Att(u"tit", c->group);
  o.Att(u"style", u"MainGrp").End().Empty(u"br").Eol();
}

void WzrdDocPage(WzrdDocCtx* c) {
  Writer(c).Write();
  // Runs after the whole page has been written, so whatever it adds to the output follows the
  // style sheet line.
  WzrdDocCurScr(c);
}
