// The item grid script of the current layout: loading an item by its code, quantities
// against the stock, units, price lists, amounts and the document totals.
#include <string>

#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/wizards/document/WzrdDocScr.h"

using namespace wzrd_scr;

namespace {

// Writes the script functions behind the current layout's item grid as text lines into outTxt;
// none of the arithmetic runs here. In the script, Product loads a row by code, Quantity and Unit
// check or convert what was entered, and nearly every path ends in Total, which recomputes the
// rows and the document figures. Two switches shape the text: sup_ drops the stock and price list
// parts, and price_ decides whether the price or the amount is the entered value, the other being
// derived. The functions call each other by name, so a signature changed in one method must be
// changed in its callers.
class Items {
public:
  // nd is quoted once here, so nd_ can be pasted into script text as a finished string argument.
  Items(WzrdDocCtx* c, int price, const Str& nd)
      : c_(c), o_(c->outTxt), sup_(c->supplierSide != 0), price_(price != 0), nd_(Q(nd)) {}
  // AdjAmount exists only when amounts are the entered value and Amount only when prices are, so
  // calls to either must stay under the same price_ test.
  void Write() {
    Product();
    if (!price_) AdjAmount();
    Quantity();
    Unit();
    if (!sup_) Price();
    if (price_) Amount();
    Total();
    WindowAux();
    ItemsUpdate();
  }

private:
  void L(int t, std::u16string_view x) { o_.Line(t, x); }
  // Returns the text of a rounding expression, so x must be a complete script expression.
  Str Round(const Str& x) { return u"math(\"round\"," + x + u"," + nd_ + u")"; }
  Str Rst() {
    return sup_ ? u"zdb.rst(\"data\"); zdb.rst(\"datCost\");"
                : u"zdb.rst(\"data\"); zdb.rst(\"datStock\"); zdb.rst(\"datAuxStock\"); zdb.rst(\"datPriceRate\");";
  }
  // The stock check of a row: bNoNegInv, the stock in the row's unit, and the row's mode.
  void StockCheck(int t, const Str& row, const Str& onShort) {
    // The emitted names stock and fct belong to the surrounding script function, and bNoNegInv
    // must already be declared there.
    L(t, u"var stock=frn.get(\"items\"," + row + u",\"z_inv\"), fct=frn.get(\"items\"," + row + u",\"z_factor\");");
    Factor(t, u"fct");
    // z_inv is kept in the first unit, so it is divided when the row uses the second: 30 in stock
    // with a factor of 12 gives 2.5.
    L(t, u"if (frn.get(\"items\"," + row + u",\"z_unit\")&=frn.get(\"items\"," + row +
             u",\"z_unit2\")) stock=" + Round(u"stock/fct") + u";");
    // Rows whose z_mode is N or V are exempt from the check.
    L(t, u"if (bNoNegInv&&(stock<frn.get(\"items\"," + row + u",\"z_q\"))&&(frn.get(\"items\"," + row +
             u",\"z_mode\")&!\"N\")&&(frn.get(\"items\"," + row + u",\"z_mode\")&!\"V\")) {");
    // onShort may use stock, which by now is in the row's own unit.
    L(t + 1, onShort);
    L(t, u"}");
  }

  // A negative factor f stands for 1/|f|; a missing one for 1.
  void Factor(int t, const zchar* v) {
    const Str f(v);
    // The sign is handled before the zero test: -4 becomes 1/(0-(-4)) = 0.25, and 0 becomes 1, so
    // later divisions by the factor cannot hit zero.
    L(t, u"if (" + f + u"<0) " + f + u"=1/(0-" + f + u"); if (" + f + u"==0) " + f + u"=1;");
  }

  void Product() {
    const Str cols = sup_ ? u"z_code,z_dscr,z_currency,z_unit,z_unit2,z_factor,z_cost,z_btax,z_tax,z_tax2,z_serial,z_lot,"
                            u"z_customs,z_smc,z_location,z_status"
                          : u"z_code,z_dscr,z_currency,z_unit,z_unit2,z_factor,z_mode,z_price,z_price2,z_price3,"
                            u"z_price4,z_btax,z_tax,z_tax2,z_serial,z_lot,z_customs,z_smc,z_location,z_status";
    const Str item = u"frn.get(\"items\",-1,\"z_item\")";
    L(2, u"fun Product() {");
    // The old results are reset first because the copies further down run even when the code is
    // empty or unknown, and must not pick up the previous item.
    L(3, Rst());
    L(3, u"var bValidProd=0, code=" + item + u", p=0, f=1;");
    L(3, u"if (code&!\"\") {");
    L(4, u"zdb.stmt(\"SELECT " + cols + u" FROM invItem WHERE z_code=\" & " + Sql(u"code") + u" & \" LIMIT 1\",\"data\");");
    // The barcode lookup fills the same result set, and its condition runs it only when the search
    // by code found no row.
    L(4, u"zdb.stmt(\"SELECT " + cols + u" FROM invItem WHERE z_barcode=\" & " + Sql(u"code") +
             u" & \" LIMIT 1\",\"data\",\"if N(data)='0'\");");
    if (sup_) {
      // The item is taken from the row found, not from the typed text, which may have been a
      // barcode.
      L(4, u"zdb.sp(\"invCost\",\"datCost\"," + Prm(u"branch", CodeOf(u"branchN")) + u",\"item:_z_get(data,r0,z_code)\");");
      L(4, u"if (!Exec(\"data\")) return 0;");
    } else {
      // Picks the latest rate not after the document's date; the 23:59:59 makes rates recorded
      // during that day count.
      L(4, u"zdb.stmt(\"SELECT z_rate FROM orgRate WHERE z_code='_z_get(data,r0,z_currency)' AND z_date<=\" & " +
               Sql(u"frn.get(\"date\") & \" 23:59:59\"") +
               u" & \" ORDER BY z_date DESC LIMIT 1\",\"datPriceRate\",\"if N(data)>'0'\");");
      L(4, u"zdb.stmt(\"SELECT SUM(z_inq) AS z_inq,SUM(z_outq) AS z_outq FROM invStockS WHERE "
           u"z_item='_z_get(data,r0,z_code)' AND z_store=\" & " + Sql(CodeOf(u"storeN")) +
               u",\"datStock\",\"if N(data)>'0'\");");
      L(4, u"zdb.sp(\"invAux\",\"datAuxStock\"," + Prm(u"store", CodeOf(u"storeN")) + u",\"item:_z_get(data,r0,z_code)\");");
      L(4, u"if (!Exec(\"data\",\"datPriceRate\",\"datStock\")) return 0;");
    }
    // An unknown code does not leave the function: bValidProd stays 0 and the copies below go on
    // with an empty result.
    L(4, u"if (zdb.N(\"data\")==0) {");
    L(5, Msg(u"tr(\"Code\") & \" \" & code & \" \" & tr(\"not found\")", u"Error", u"Ok") + u";");
    L(5, u"frn.setPos(\"items\",-1,\"z_item\");");
    // An inactive item is refused only in a new document; in other modes it passes as valid. The
    // reset keeps its data out of the row.
    L(4, u"} else if ((opMode&=\"new\")&&(zdb.get(\"data\",\"r0\",\"z_status\")==1)) {");
    L(5, Rst());
    L(5, Msg(u"tr(\"Code\") & \" \" & code & \" \" & tr(\"is marked as inactive, cannot be used in a new document\")",
             u"Error", u"Ok") + u";");
    L(5, u"frn.setPos(\"items\",-1,\"z_item\");");
    L(4, u"} else bValidProd=1;");
    L(3, u"}");
    // Writes one copy statement; the first argument is the grid column, the second the column of
    // the query.
    auto set = [&](const zchar* to, const zchar* from) {
      L(3, u"frn.setX(zdb.get(\"data\",\"r0\"," + Q(from) + u"),\"items\",-1," + Q(to) + u");");
    };
    set(u"z_item", u"z_code");
    set(u"z_dscr", u"z_dscr");
    set(u"z_unit", u"z_unit");
    set(u"z_unit1", u"z_unit");
    set(u"z_unit2", u"z_unit2");
    set(u"z_factor", u"z_factor");
    // The list price goes to two columns because z_price is overwritten with a converted value
    // below, while z_price1 keeps the original for Price to select with -1.
    if (!sup_) {
      set(u"z_price", u"z_price");
      set(u"z_price1", u"z_price");
      set(u"z_price2", u"z_price2");
      set(u"z_price3", u"z_price3");
      set(u"z_price4", u"z_price4");
      set(u"z_currency", u"z_currency");
      set(u"z_mode", u"z_mode");
      // A missing or near-zero rate counts as 1. p holds the rate only up to the next line and is
      // then reused for the price.
      L(3, u"p=zdb.get(\"datPriceRate\",\"r0\",\"z_rate\"); if (math(\"abs\",p)<0.0001) p=1;");
      L(3, u"frn.setX(p,\"items\",-1,\"z_rate\");");
    }
    for (const zchar* k : {u"z_btax", u"z_tax", u"z_tax2", u"z_serial", u"z_lot", u"z_customs", u"z_smc", u"z_location"})
      set(k, k);
    // z_bAux sums up the five tracking flags, so Quantity, WindowAux and ItemsUpdate need to test
    // just one cell.
    L(3, u"frn.setX((frn.get(\"items\",-1,\"z_serial\")>0)||(frn.get(\"items\",-1,\"z_lot\")>0)||"
         u"(frn.get(\"items\",-1,\"z_customs\")>0)||(frn.get(\"items\",-1,\"z_smc\")>0)||"
         u"(frn.get(\"items\",-1,\"z_location\")>0),\"items\",-1,\"z_bAux\");");
    if (!sup_) {
      L(3, u"frn.setX(zdb.get(\"datStock\",\"r0\",\"z_inq\")-zdb.get(\"datStock\",\"r0\",\"z_outq\"),\"items\",-1,\"z_inv\");");
      L(3, u"frn.setX(zdb.get(\"datAuxStock\"),\"items\",-1,\"z_auxstock\");");
    }
    // Auxiliary data entered for the row's earlier item does not apply to the new one.
    L(3, u"frn.setX(\"\",\"items\",-1,\"z_auxdata\");");
    // A valid item starts with quantity 1 unless one was already entered; an invalid one has its
    // quantity blanked.
    L(3, u"if (bValidProd) { if (frn.get(\"items\",-1,\"z_q\")==0) frn.setX(1,\"items\",-1,\"z_q\"); }");
    L(3, u"else frn.setX(\"\",\"items\",-1,\"z_q\");");
    if (sup_) {
      L(3, u"p=zdb.get(\"datCost\",\"r0\",\"z_cost\");");
      L(3, u"if (zdb.get(\"datCost\",\"r0\",\"z_costcurr\")&!" + CodeOf(u"currencyN") +
               u") p=p*zdb.get(\"datCost\",\"r0\",\"z_rate\")/" + Or1(u"frn.get(\"rate\")") + u";");
    } else {
      L(3, u"p=frn.get(\"items\",-1,\"z_price\");");
      // Converts through the two rates: a price of 100 in a currency with rate 1, on a document
      // with rate 20, becomes 100*1/20 = 5.
      L(3, u"if (frn.get(\"items\",-1,\"z_currency\")&!" + CodeOf(u"currencyN") +
               u") p=p*frn.get(\"items\",-1,\"z_rate\")/" + Or1(u"frn.get(\"rate\")") + u";");
    }
    if (price_) {
      // The amount must be blanked: Total derives a price from the amount when the price is 0, and
      // would otherwise use the amount of the previous item.
      L(3, u"frn.setX(\"\",\"items\",-1,\"z_amount\"); frn.setX(" + Round(u"p") + u",\"items\",-1,\"z_price\");");
    } else {
      // Here the amount is the value kept, so the price is blanked and Total fills it in again
      // from amount and quantity.
      L(3, u"frn.setX(\"\",\"items\",-1,\"z_price\"); frn.setX(" + Round(u"p*frn.get(\"items\",-1,\"z_q\")") +
               u",\"items\",-1,\"z_amount\");");
    }
    // The argument 1 makes Quantity run its checks without rescaling or totalling again. A tracked
    // item with quantity 1 and no auxiliary data therefore opens its window at once.
    L(3, u"Total(); Quantity(1);");
    L(2, u"}");
  }

  // Keeps the unit price steady when a quantity changes: an amount of 100 for 4 becomes 150 for 6.
  // A previous quantity of 0 gives no ratio, so the amount is left alone.
  void AdjAmount() {
    L(2, u"fun AdjAmount(rec) {");
    // Called without a row, it works on the current one.
    L(3, u"if (rec&=\"\") rec=-1;");
    L(3, u"var prv=frn.getPrv(\"items\",rec,\"z_q\"), q=frn.get(\"items\",rec,\"z_q\");");
    L(3, u"if ((prv!=0)&&(math(\"abs\",q-prv)>0.0001)) frn.setX(frn.get(\"items\",rec,\"z_amount\")*q/prv,\"items\",rec,\"z_amount\");");
    L(2, u"}");
  }

  void Quantity() {
    L(2, u"fun Quantity(onActive) {");
    L(3, u"var bConsult=(modeButton==0)&&((opMode&=\"view\")||(opMode&=\"del\")||(opMode&=\"can\"));");
    // While a document is only being consulted, an activation must not open windows or change
    // quantities.
    L(3, u"if (bConsult&&(onActive==1)) return 0;");
    if (!price_) L(3, u"if (onActive!=1) AdjAmount(-1);");
    L(3, u"var q=frn.get(\"items\",-1,\"z_q\"), s=0, i=0, aux=frn.get(\"items\",-1,\"z_auxdata\");");
    L(3, u"if ((frn.get(\"items\",-1,\"z_bAux\")==1)&&((frn.get(\"typeN\",-1,\"z_binv\")==1)||"
         u"(frn.get(\"typeN\",-1,\"z_auxinv\")==1))) {");
    // The auxiliary rows must add up to the quantity within 0.0001. If they do not, or the
    // quantity is negative, the window opens and the function ends before the stock check and
    // Total.
    L(4, u"for (i=0;i<nXml(aux);i++) s=s+getXml(aux,\"r\" & i,\"z_q\");");
    L(4, u"if ((math(\"abs\",s-q)>0.0001)||(q<0)) { frn.setPos(\"items\",-1,\"z_q\"); WindowAux(); return 0; }");
    L(3, u"}");
    if (!sup_) {
      L(3, u"var bNoNegInv=(frn.get(\"typeN\",-1,\"z_noneginv\")==1)&&(frn.get(\"typeN\",-1,\"z_nature\")&=\"D\");");
      // A shortage lowers the quantity to the stock instead of rejecting it: 4 entered against 2.5
      // becomes 2.5. In amount mode the amount is rescaled to match before totalling.
      StockCheck(3, u"-1",
                 Msg(u"tr(\"Not enough inventory for the specified quantity\")", u"Error", u"&Accept") +
                     u"; frn.setX(stock,\"items\",-1,\"z_q\");" + (price_ ? u"" : u" AdjAmount(-1);") +
                     u" Total(); return 0;");
    }
    // Product has already called Total when it passes 1.
    L(3, u"if (onActive==1) return 0;");
    L(3, u"Total();");
    L(2, u"}");
  }

  void Unit() {
    const Str col = price_ ? u"\"z_price\"" : u"\"z_amount\"";
    L(2, u"fun Unit() {");
    L(3, u"var u=frn.get(\"items\",-1,\"z_unit\"), prv=frn.getPrv(\"items\",-1,\"z_unit\"), "
         u"u1=frn.get(\"items\",-1,\"z_unit1\"), u2=frn.get(\"items\",-1,\"z_unit2\"), "
         u"f=frn.get(\"items\",-1,\"z_factor\");");
    Factor(3, u"f");
    // The factor is the number of first units in one second unit: with 12, a value of 120 becomes
    // 10 going to the first unit, and the next line turns 10 back into 120.
    L(3, u"if ((u&=u1)&&(prv&=u2)) frn.setX(" + Round(u"frn.get(\"items\",-1," + col + u")/f") + u",\"items\",-1," + col + u");");
    L(3, u"else if ((u&=u2)&&(prv&=u1)) frn.setX(" + Round(u"frn.get(\"items\",-1," + col + u")*f") + u",\"items\",-1," + col + u");");
    // A unit that is neither of the item's two is replaced by the previous one, and the unit
    // dialog opens; no value is converted.
    L(3, u"else if ((u&!u1)&&(u&!u2)) {");
    L(4, u"frn.setX(prv,\"items\",-1,\"z_unit\"); frn.setPos(\"items\",-1,\"z_unit\"); frn.dialog(\"docUnits\",\"items\");");
    L(3, u"}");
    // The customer side goes through Quantity because the stock has to be compared again in the
    // new unit.
    L(3, sup_ ? u"Total();" : u"Quantity();");
    L(2, u"}");
  }

  // Negative entries are price list selectors: -1 to -4 take z_price1 to z_price4. With -2, a
  // z_price2 of 10, equal currencies and the second unit at factor 12, the price becomes 10*1*12 =
  // 120.
  void Price() {
    L(2, u"fun Price() {");
    L(3, u"var p=frn.get(\"items\",-1,\"z_price\"), f=1;");
    L(3, u"if (p<0) {");
    L(4, u"if (frn.get(\"items\",-1,\"z_currency\")&!" + CodeOf(u"currencyN") + u") f=frn.get(\"items\",-1,\"z_rate\")/" +
             Or1(u"frn.get(\"rate\")") + u";");
    L(4, u"var fct=frn.get(\"items\",-1,\"z_factor\");");
    Factor(4, u"fct");
    L(4, u"if (frn.get(\"items\",-1,\"z_unit\")&=frn.get(\"items\",-1,\"z_unit2\")) f=f*fct;");
    L(4, u"if (p==-1) p=frn.get(\"items\",-1,\"z_price1\"); else if (p==-2) p=frn.get(\"items\",-1,\"z_price2\");");
    // Other negative values match no list and give a price of 0.
    L(4, u"else if (p==-3) p=frn.get(\"items\",-1,\"z_price3\"); else if (p==-4) p=frn.get(\"items\",-1,\"z_price4\"); else p=0;");
    L(4, u"frn.setX(" + Round(u"p*f") + u",\"items\",-1,\"z_price\");");
    L(3, u"}");
    L(3, u"Total();");
    L(2, u"}");
  }

  void Amount() {
    L(2, u"fun Amount() {");
    L(3, u"var d=(1-frn.get(\"items\",-1,\"z_discount1\")/100)*(1-frn.get(\"items\",-1,\"z_discount2\")/100)*"
         u"(1-frn.get(\"items\",-1,\"z_discount3\")/100), q=frn.get(\"items\",-1,\"z_q\");");
    // Works back from a typed amount: 180 for 2 units at 10% discount gives 180/2/0.9 = 100. Total
    // then recomputes the amount from the rounded price, so 100 for 3 units at two decimals ends
    // as 99.99.
    L(3, u"if ((q!=0)&&(d!=0)) frn.setX(" + Round(u"frn.get(\"items\",-1,\"z_amount\")/q/d") + u",\"items\",-1,\"z_price\");");
    L(3, u"Total();");
    L(2, u"}");
  }

  void Total() {
    const WzrdDocSw& s = c_->sw;
    L(2, u"fun Total(forceConsult) {");
    // forceConsult lets a caller ask for the consult path whatever the mode of the form.
    L(3, u"var bConsult=(forceConsult==1)||((modeButton==0)&&((opMode&=\"view\")||(opMode&=\"del\")||(opMode&=\"can\")));");
    L(3, u"var taxR=0, bTaxByProd=0, bTax2ByProd=0, ign=frn.get(\"typeN\",-1,\"z_bignbranchparams\")==1;");
    // A consulted document uses the tax settings saved with it, so later changes to the branch or
    // type do not alter it.
    L(3, u"if (bConsult) { taxR=getXml(xmlGetDoc,\"z_taxR\"); bTaxByProd=getXml(xmlGetDoc,\"z_bTaxByProd\"); "
         u"bTax2ByProd=getXml(xmlGetDoc,\"z_bTax2ByProd\"); }");
    L(3, u"else {");
    // The branch's setting comes first; the type's is used when the branch has none or the type
    // says to ignore branch parameters. The next two settings follow the same rule.
    L(4, u"taxR=frn.get(\"branchN\",-1,\"z_tax\"); if (ign||(taxR&=\"\")) taxR=frn.get(\"typeN\",-1,\"z_tax\");");
    L(4, u"bTaxByProd=frn.get(\"branchN\",-1,\"z_bTaxByProd\"); if (ign||(bTaxByProd&=\"\")) "
         u"bTaxByProd=frn.get(\"typeN\",-1,\"z_bTaxByProd\");");
    L(4, u"bTax2ByProd=frn.get(\"branchN\",-1,\"z_bTax2ByProd\"); if (ign||(bTax2ByProd&=\"\")) "
         u"bTax2ByProd=frn.get(\"typeN\",-1,\"z_bTax2ByProd\");");
    L(4, u"frn.set(\"z_taxR\",taxR,\"z_bTaxByProd\",bTaxByProd,\"z_bTax2ByProd\",bTax2ByProd);");
    L(3, u"}");
    // The discounts compound: 10% and 5% leave 0.9*0.95 = 0.855, a discount of 14.5%, not 15%.
    L(3, u"var gd=(1-frn.get(\"discount1\")/100)*(1-frn.get(\"discount2\")/100)*(1-frn.get(\"discount3\")/100);");
    // The grid's last row is left out of n, here and in ItemsUpdate.
    L(3, u"var T=0, DISC=0, TAX2=0, TAX=0, i=0, n=frn.N(\"items\")-1, d=1, q=0, p=0, a=0, r=0, disc=0, t2=0;");
    L(3, u"//withholding taxes are not computed here");
    L(3, u"for (i=0;i<n;i++) {");
    L(4, u"d=(1-frn.get(\"items\",i,\"z_discount1\")/100)*(1-frn.get(\"items\",i,\"z_discount2\")/100)*"
         u"(1-frn.get(\"items\",i,\"z_discount3\")/100);");
    L(4, u"q=frn.get(\"items\",i,\"z_q\"); p=frn.get(\"items\",i,\"z_price\"); a=frn.get(\"items\",i,\"z_amount\");");
    if (price_) {
      // Fills in a price only for a row that has an amount but no price; it has to come before the
      // amount is recomputed, which would turn it into 0.
      L(4, u"if ((p==0)&&(a!=0)&&(q!=0)&&(d!=0)) { p=" + Round(u"a/q/d") + u"; frn.setX(p,\"items\",i,\"z_price\"); }");
      L(4, u"a=q*p*d; frn.setX(a,\"items\",i,\"z_amount\");");
    } else {
      L(4, u"if ((q!=0)&&(d!=0)) frn.setX(" + Round(u"a/q/d") + u",\"items\",i,\"z_price\"); //approximate price");
    }
    L(4, u"r=taxR; if ((bTaxByProd==1)&&(frn.get(\"items\",i,\"z_btax\")==1)) r=frn.get(\"items\",i,\"z_tax\");");
    // A negative rate marks tax-included prices: with -16 and 116, r becomes 16 and a becomes 100.
    // Only the local a changes; the grid keeps 116.
    L(4, u"if (r<0) { r=0-r; a=a/(1+r/100); } //a price with the tax included");
    L(4, u"T=T+a; disc=a*(1-gd);");
    L(4, u"t2=0; if (bTax2ByProd==1) t2=(a-disc)*frn.get(\"items\",i,\"z_tax2\")/100;");
    // The second tax is part of the base of the first: 100 less 10% is 90, 10% second tax adds 9,
    // and 16% of 99 is 15.84.
    L(4, u"DISC=DISC+disc; TAX2=TAX2+t2; TAX=TAX+(a-disc+t2)*r/100;");
    L(3, u"}");
    // When consulting, the stored total and discount stay; subt2 is derived from them, and the
    // function stops before touching taxes and amount.
    L(3, u"if (!bConsult) frn.set(\"total\",T,\"discount\",DISC);");
    L(3, u"frn.set(\"subt2\",frn.get(\"total\")-frn.get(\"discount\")+frn.get(\"freight\"));");
    L(3, u"if (bConsult) return 0;");
    L(3, u"frn.set(\"tax2\",TAX2,\"tax\",TAX+frn.get(\"freight\")*taxR/100);");
    L(3, Str(u"frn.set(\"amount\",frn.get(\"subt2\")+frn.get(\"tax2\")+frn.get(\"tax\")") +
             (s.advance ? u"-frn.get(\"advance\")" : u"") + u");");
    L(2, u"}");
  }

  void WindowAux() {
    L(2, u"fun WindowAux() {");
    L(3, u"if ((frn.get(\"items\",-1,\"z_bAux\")==1)&&((frn.get(\"typeN\",-1,\"z_binv\")==1)||"
         u"(frn.get(\"typeN\",-1,\"z_auxinv\")==1))) {");
    // Nature D opens the dialog that takes from existing auxiliary stock; other types open the one
    // for incoming data.
    L(4, u"if (frn.get(\"typeN\",-1,\"z_nature\")&=\"D\") frn.dialog(\"docAuxiliary\",\"items\"); "
         u"else frn.dialog(\"docAuxiliaryIn\",\"items\");");
    L(3, u"}");
    L(2, u"}");
  }

  void ItemsUpdate() {
    L(2, sup_ ? u"fun ItemsUpdate() {" : u"fun ItemsUpdate(forceUpdate) {");
    L(3, u"var n=frn.N(\"items\"), i=0, bAdjusted=0, store=" + CodeOf(u"storeN") + u";");
    // With no row besides the last, or with the same store as before, only the totals are
    // refreshed.
    L(3, Str(u"if ((n<2)||((store&=frn.getPrv(\"storeN\",-1,\"z_code\"))") + (sup_ ? u"" : u"&&(forceUpdate!=1)") +
             u")) { Total(); return 0; }");
    if (sup_) {
      L(3, u"for (i=0;i<n-1;i++) {");
      L(4, u"if (frn.get(\"items\",i,\"z_item\")&=\"\") continue;");
      // On the supplier side only rows tracked by location lose their quantity and auxiliary data
      // when the store changes.
      L(4, u"if (frn.get(\"items\",i,\"z_location\")>0) { frn.setX(\"\",\"items\",i,\"z_auxdata\"); "
           u"frn.setX(\"\",\"items\",i,\"z_q\"); bAdjusted=1; }");
      L(3, u"}");
    } else {
      // The first loop only queues queries, with the row number in each result name, so that one
      // Exec serves the whole grid; the second loop reads them.
      L(3, u"for (i=0;i<n-1;i++) {");
      L(4, u"if (frn.get(\"items\",i,\"z_item\")&=\"\") continue;");
      L(4, u"zdb.rst(\"datAuxStock\" & i); zdb.rst(\"datStock\" & i);");
      L(4, u"if (frn.get(\"items\",i,\"z_bAux\")==1) {");
      // Auxiliary data picked from the old store is dropped together with the quantity it added up
      // to.
      L(5, u"if (nXml(frn.get(\"items\",i,\"z_auxdata\"))>0) { frn.setX(\"\",\"items\",i,\"z_auxdata\"); "
           u"frn.setX(\"\",\"items\",i,\"z_q\"); bAdjusted=1; }");
      L(5, u"zdb.sp(\"invAux\",\"datAuxStock\" & i," + Prm(u"store", u"store") + u"," +
               Prm(u"item", u"frn.get(\"items\",i,\"z_item\")") + u");");
      L(4, u"}");
      L(4, u"zdb.stmt(\"SELECT SUM(z_inq) AS z_inq,SUM(z_outq) AS z_outq FROM invStockS WHERE z_item=\" & " +
               Sql(u"frn.get(\"items\",i,\"z_item\")") + u" & \" AND z_store=\" & " + Sql(u"store") +
               u",\"datStock\" & i);");
      L(3, u"}");
      L(3, u"if (!Exec()) return 0;");
      L(3, u"var bNoNegInv=(frn.get(\"typeN\",-1,\"z_noneginv\")==1)&&(frn.get(\"typeN\",-1,\"z_nature\")&=\"D\");");
      L(3, u"for (i=0;i<n-1;i++) {");
      L(4, u"if (frn.get(\"items\",i,\"z_item\")&=\"\") continue;");
      L(4, u"if (frn.get(\"items\",i,\"z_bAux\")==1) frn.setX(zdb.get(\"datAuxStock\" & i),\"items\",i,\"z_auxstock\");");
      L(4, u"frn.setX(zdb.get(\"datStock\" & i,\"r0\",\"z_inq\")-zdb.get(\"datStock\" & i,\"r0\",\"z_outq\"),\"items\",i,\"z_inv\");");
      // Unlike in Quantity, a shortage does not return here, because the remaining rows still have
      // to be checked; bAdjusted leads to a single warning at the end.
      StockCheck(4, u"i", Str(u"frn.setX(stock,\"items\",i,\"z_q\"); bAdjusted=1;") + (price_ ? u"" : u" AdjAmount(i);"));
      L(3, u"}");
    }
    L(3, u"Total();");
    L(3, u"if (bAdjusted) " + Msg(u"tr(\"Inventory records have been adjusted, please verify\")", u"Warning", u"&Accept") +
             u";");
    L(2, u"}");
  }

  WzrdDocCtx* c_;
  WzrdOut& o_;
  // price_ true means prices are entered and amounts computed; false means the reverse.
  bool sup_, price_;
  Str nd_;
};

}  // namespace

// The classic layout takes no price or nd, and the current one ignores dueDate, advance and tax,
// reading its advance switch from the context instead.
int WzrdDocItemsScr(WzrdDocCtx* c, int dueDate, int advance, int tax, int price, const std::u16string& nd) {
  if (!WzrdDocIsCurrent(c)) WzrdDocItemsClassic(c, dueDate, advance, tax);
  else Items(c, price, nd).Write();
  return 1;
}
