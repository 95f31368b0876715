// The item grid script of the classic layout: one batch per item, fixed totals rules, and
// different functions for the supplier and the customer side.
#include <string>

#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/wizards/document/WzrdDocScr.h"

using namespace wzrd_scr;

namespace {

// A cell of the current row and of row i.
Str Cur(const zchar* col) { return u"frn.get(\"items\",-1," + Q(col) + u")"; }
// Valid only inside a script loop whose counter is named i.
Str Row(const zchar* col) { return u"frn.get(\"items\",i," + Q(col) + u")"; }
// The result is a full statement with its semicolon, so it can follow an if or stand before an
// else.
Str SetCur(const Str& v, const zchar* col) { return u"frn.setX(" + v + u",\"items\",-1," + Q(col) + u");"; }

const Str kRate = u"frn.get(\"rate\")";

// Writes the classic grid script, with one set of functions per side. The supplier side keeps the
// amount as the entered value and scales it with the quantity; the customer side keeps the price
// and computes the amount in Total. Product fills the current row from one batch of queries, and
// each edit function finishes with Total, so totals never depend on which cell was changed. Values
// are not rounded here.
class ItemsClassic {
public:
  // dueDate matters only to the supplier's Total and tax only to the customer's; advance applies
  // to both.
  ItemsClassic(WzrdDocCtx* c, int dueDate, int advance, int tax)
      : o_(c->outTxt), sup_(c->supplierSide != 0), dueDate_(dueDate != 0), advance_(advance != 0), tax_(tax != 0) {}
  void Write() {
    if (sup_) {
      ProductSup();
      // The supplier side has three variants: Quantity leaves the amount alone, Quantity2 scales
      // it by the change from the previous value, and Quantity3 takes the new quantity as its
      // argument.
      L(3, u"fun Quantity() {");
      L(4, u"if (" + Tracked() + u") WindowAux();");
      L(4, u"Total();");
      L(3, u"}");
      L(3, u"fun Quantity2() {");
      L(4, u"if (" + Tracked() + u") WindowAux();");
      L(4, u"var q=" + Cur(u"z_q") + u", prv=frn.getPrv(\"items\",-1,\"z_q\");");
      // An amount of 100 for 2 becomes 250 for 5. A previous quantity of 0 leaves the amount as it
      // is.
      L(4, u"if (prv!=0) " + SetCur(Cur(u"z_amount") + u"*q/prv", u"z_amount"));
      L(4, u"Total();");
      L(3, u"}");
      L(3, u"fun Quantity3(q) {");
      L(4, u"var cur=" + Cur(u"z_q") + u";");
      // cur is the quantity still in the row, which the next statement replaces with q.
      L(4, u"if (cur!=0) " + SetCur(Cur(u"z_amount") + u"*q/cur", u"z_amount"));
      L(4, SetCur(u"q", u"z_q"));
      L(4, u"Total();");
      L(3, u"}");
      // The column passed is the one the side treats as entered, so a unit change converts the
      // amount here and the price for customers.
      Unit(u"z_amount", u"unidades");
      TotalSup();
      L(3, u"fun WindowAux() {");
      L(4, u"frn.dialog(\"auxiliaryIn\",\"items\"," + Cur(u"z_serial") + u"," + Cur(u"z_lot") + u"," + Cur(u"z_customs") +
               u"," + Cur(u"z_location") + u"," + Cur(u"z_smc") + u",frn.get(\"refDate\"));");
      L(3, u"}");
    } else {
      ProductCus();
      L(3, u"fun Quantity() {");
      L(4, u"if (" + Tracked() + u") Window(\"auxiliary\",\"items\");");
      // This only warns: the quantity stays as typed and the total is still computed.
      L(4, u"if ((frn.get(\"type\",-1,\"NoRojo\")==1)&&(" + Cur(u"z_inv") + u"<" + Cur(u"z_q") +
               u")) frn.message(\"No se permite movimiento en rojo\");");
      L(4, u"Total();");
      L(3, u"}");
      Unit(u"z_price", u"units");
      Price();
      Amount();
      TotalCus();
    }
  }

private:
  void L(int t, std::u16string_view x) { o_.Line(t, x); }
  // A tracking flag of the current row on a type that keeps auxiliary inventory.
  static Str Tracked() {
    // The outer && is not wrapped in parentheses, so add them before negating this text or joining
    // it with ||.
    return u"((" + Cur(u"z_serial") + u">0)||(" + Cur(u"z_lot") + u">0)||(" + Cur(u"z_customs") + u">0)||(" +
           Cur(u"z_smc") + u">0)||(" + Cur(u"z_location") + u">0))&&(frn.get(\"type\",-1,\"z_auxinv\")==1)";
  }
  // Each pair is grid column first, query column second. Statements are gathered into lines that
  // are written once they pass 200 characters.
  void Copy(std::initializer_list<std::pair<const zchar*, const zchar*>> cols) {
    Str l;
    for (const auto& [to, from] : cols) {
      Join(l, SetCur(u"zdb.get(\"data\",\"r0\"," + Q(from) + u")", to));
      if (l.size() > 200) {
        L(4, l);
        l.clear();
      }
    }
    // Writes the statements left over after the last full line.
    if (!l.empty()) L(4, l);
  }
  void NotFound() {
    // Relies on the script variable code and the result set data. It does not return, so the
    // copies after it still run and clear the row's cells when nothing was found.
    L(4, u"if (zdb.get(\"data\",\"r0\",\"z_dscr\")&=\"\") frn.message(\"Code \" & code & \" not found\",\"Error\");");
  }

  void ProductSup() {
    L(3, u"fun Product() {");
    L(4, u"var code=" + Cur(u"z_item") + u", a=0;");
    L(4, u"zdb.stmt(\"SELECT z_dscr,z_currency,z_unit,z_unit2,z_factor,z_cost,z_tax,z_tax2,z_serial,z_lot,z_customs,"
         u"z_smc,z_location FROM invItem WHERE z_code=\" & " + Sql(u"code") + u" & \" LIMIT 1\",\"data\");");
    // The typed code is passed directly, as this layout looks items up by z_code alone.
    L(4, u"zdb.sp(\"invCost\",\"data2\"," + Prm(u"branch", CodeOf(u"branch")) + u"," + Prm(u"item", u"code") + u");");
    // The stock on hand of the item in the document's store.
    L(4, u"zdb.stmt(\"SELECT SUM(z_inq) AS z_inq,SUM(z_outq) AS z_outq FROM invStockS WHERE z_item=\" & " + Sql(u"code") +
             u" & \" AND z_store=\" & " + Sql(CodeOf(u"store")) + u",\"dat\");");
    // The send has to follow the queued queries and precede the first zdb.get.
    L(4, ClassicSend());
    NotFound();
    Copy({{u"z_dscr", u"z_dscr"}, {u"z_unit", u"z_unit"}, {u"z_unit1", u"z_unit"}, {u"z_unit2", u"z_unit2"},
          {u"z_factor", u"z_factor"}, {u"z_tax", u"z_tax"}, {u"z_tax2", u"z_tax2"}, {u"z_serial", u"z_serial"},
          {u"z_lot", u"z_lot"}, {u"z_customs", u"z_customs"}, {u"z_smc", u"z_smc"}, {u"z_location", u"z_location"}});
    L(4, SetCur(u"zdb.get(\"dat\",\"r0\",\"z_inq\")-zdb.get(\"dat\",\"r0\",\"z_outq\")", u"z_inv") + u" " +
             SetCur(u"\"\"", u"z_auxdata"));
    // The default quantity must be in place before the next line multiplies the cost by it;
    // otherwise a new row would get an amount of 0.
    L(4, u"if (" + Cur(u"z_q") + u"==0) " + SetCur(u"1", u"z_q"));
    L(4, u"a=zdb.get(\"data2\",\"r0\",\"z_cost\")*" + Cur(u"z_q") + u";");
    // A cost of 10 for 3 units is 30; with a cost rate of 20 and a document rate of 1 the amount
    // becomes 600.
    L(4, u"if (zdb.get(\"data2\",\"r0\",\"z_costcurr\")&!" + CodeOf(u"currency") + u") a=a*zdb.get(\"data2\",\"r0\",\"z_rate\")/" +
             Or1(kRate) + u";");
    L(4, SetCur(u"a", u"z_amount"));
    L(4, u"Total();");
    L(3, u"}");
  }

  void ProductCus() {
    L(3, u"fun Product() {");
    L(4, u"var code=" + Cur(u"z_item") + u", bAux=0, P=0, F=1;");
    L(4, u"zdb.stmt(\"SELECT z_dscr,z_currency,z_unit,z_unit2,z_factor,z_price,z_price2,z_price3,z_price4,z_tax,z_tax2,"
         u"z_serial,z_lot,z_customs,z_smc,z_location FROM invItem WHERE z_code=\" & " + Sql(u"code") +
             u" & \" LIMIT 1\",\"data\");");
    L(4, u"zdb.sp(\"invStock\",\"data2\"," + Prm(u"branch", CodeOf(u"branch")) + u"," + Prm(u"item", u"code") + u");");
    // The last argument is filled in from the item query, so that query must come earlier in the
    // batch.
    L(4, u"zdb.sp(\"invAux\",\"data3\"," + Prm(u"store", CodeOf(u"store")) + u"," + Prm(u"item", u"code") +
             u",\"_z_get(data,r0,z_location)\");");
    // The rate of the item's price currency at the document's date.
    L(4, u"zdb.stmt(\"SELECT z_rate FROM orgRate WHERE z_code='_z_get(data,r0,z_currency)' AND z_date<=\" & " +
             Sql(u"frn.get(\"date\") & \" 23:59:59\"") + u" & \" ORDER BY z_date DESC LIMIT 1\",\"datPar\",\"if N(data)>'0'\");");
    L(4, ClassicSend());
    NotFound();
    // The list price goes to z_price1, not z_price, which receives the converted price further
    // down.
    Copy({{u"z_dscr", u"z_dscr"}, {u"z_unit", u"z_unit"}, {u"z_unit1", u"z_unit"}, {u"z_unit2", u"z_unit2"},
          {u"z_factor", u"z_factor"}, {u"z_price1", u"z_price"}, {u"z_price2", u"z_price2"}, {u"z_price3", u"z_price3"},
          {u"z_price4", u"z_price4"}, {u"z_currencyprc", u"z_currency"}, {u"z_tax", u"z_tax"}, {u"z_tax2", u"z_tax2"},
          {u"z_serial", u"z_serial"}, {u"z_lot", u"z_lot"}, {u"z_customs", u"z_customs"}, {u"z_smc", u"z_smc"},
          {u"z_location", u"z_location"}});
    L(4, SetCur(u"zdb.get(\"data2\")", u"z_inv") + u" " + SetCur(u"zdb.get(\"data3\")", u"z_auxstock"));
    // Tracked reads the row's cells, so this has to come after Copy has filled them.
    L(4, u"bAux=" + Tracked() + u";");
    // An untracked item with no quantity gets 1; a tracked one goes back to 0 if it had a positive
    // quantity.
    L(4, u"if (!bAux) { if (" + Cur(u"z_q") + u"==0) " + SetCur(u"1", u"z_q") + u" } else if (" + Cur(u"z_q") + u">0) " +
             SetCur(u"0", u"z_q"));
    L(4, u"P=zdb.get(\"datPar\",\"r0\",\"z_rate\");");
    // F turns the item's currency into the document's, and stays 1 when they are the same: P of 20
    // on a document with rate 1 gives 20.
    L(4, u"if (zdb.get(\"data\",\"r0\",\"z_currency\")&!" + CodeOf(u"currency") + u") { F=" + Or1(u"P") + u"/" + Or1(kRate) +
             u"; if (F==0) F=1; }");
    // The rate is kept in z_rateprc so that Price can convert a list price later without another
    // query.
    L(4, SetCur(u"P", u"z_rateprc") + u" " + SetCur(u"zdb.get(\"data\",\"r0\",\"z_price\")*F", u"z_price"));
    L(4, u"Total();");
    L(3, u"}");
  }

  // The unit conversions of the value column; an unknown unit puts the previous one back.
  void Unit(const zchar* col, const zchar* dialog) {
    L(3, u"fun Unit() {");
    L(4, u"var u=" + Cur(u"z_unit") + u", prv=frn.getPrv(\"items\",-1,\"z_unit\"), u1=" + Cur(u"z_unit1") + u", u2=" +
             Cur(u"z_unit2") + u", f=" + Cur(u"z_factor") + u";");
    // With a factor of 12, a value of 120 in the second unit becomes 10 in the first; the next
    // line does the reverse.
    L(4, u"if ((u&=u1)&&(prv&=u2)) " + SetCur(Cur(col) + u"/" + Or1(u"f"), col));
    L(4, u"else if ((u&=u2)&&(prv&=u1)) " + SetCur(Cur(col) + u"*f", col));
    // Restores the previous unit without converting, since the value still belongs to it, and lets
    // the user choose from the dialog.
    L(4, u"else if ((u&!u1)&&(u&!u2)) { " + SetCur(u"prv", u"z_unit") + u" frn.dialog(" + Q(dialog) + u",\"items\"); }");
    L(4, u"Total();");
    L(3, u"}");
  }

  void Price() {
    L(3, u"fun Price() {");
    L(4, u"var p=" + Cur(u"z_price") + u", F=1;");
    L(4, u"if (" + Cur(u"z_currencyprc") + u"&!" + CodeOf(u"currency") + u") F=" + Cur(u"z_rateprc") + u"/" + Or1(kRate) +
             u";");
    // List prices are per first unit, so the second unit multiplies by the factor: -1 with
    // z_price1 of 10, factor 12 and equal currencies gives 120.
    L(4, u"if (" + Cur(u"z_unit") + u"&=" + Cur(u"z_unit2") + u") F=F*" + Cur(u"z_factor") + u";");
    L(4, u"if (p==-1) " + SetCur(Cur(u"z_price1") + u"*F", u"z_price") + u" else if (p==-2) " +
             SetCur(Cur(u"z_price2") + u"*F", u"z_price"));
    // Values other than -1 to -4 match no branch and stay as typed.
    L(4, u"else if (p==-3) " + SetCur(Cur(u"z_price3") + u"*F", u"z_price") + u" else if (p==-4) " +
             SetCur(Cur(u"z_price4") + u"*F", u"z_price"));
    L(4, u"Total();");
    L(3, u"}");
  }

  void Amount() {
    const Str d1 = u"(1-" + Cur(u"z_discount1") + u"/100)", d2 = u"(1-" + Cur(u"z_discount2") + u"/100)",
              d3 = u"(1-" + Cur(u"z_discount3") + u"/100)";
    L(3, u"fun Amount() {");
    L(4, u"var q=" + Cur(u"z_q") + u", d=" + d1 + u"*" + d2 + u"*" + d3 + u";");
    // The statement continues on the next emitted line. An amount of 180 for 2 units at 10% gives
    // a price of 100; a zero quantity or a 100% discount leaves the price unchanged.
    L(4, u"if ((q!=0)&&(d!=0)) frn.setX(" + Cur(u"z_amount") + u"/" + d1 + u"/" + d2);
    L(5, u"/" + d3 + u"/q,\"items\",-1,\"z_price\");");
    L(4, u"Total();");
    L(3, u"}");
  }

  // The lines both sides end Total with: amount, the credit figures, and the due date.
  void TotalEnd(bool dueDate) {
    // Needs subt2, tax2 and tax already set by the caller, as it reads them back from the form.
    L(4, Str(u"frn.set(\"amount\",frn.get(\"subt2\")+frn.get(\"tax2\")+frn.get(\"tax\")") +
             (advance_ ? u"-frn.get(\"advance\")" : u"") + u");");
    // The credit figures are converted from crdLimit2 and balance2 on every call, so repeated
    // totals do not compound: 2000 at rate 20 is 100 each time.
    L(4, u"frn.set(\"crdLimit\",frn.get(\"crdLimit2\")/" + Or1(kRate) + u",\"balance\",frn.get(\"balance2\")/" + Or1(kRate) +
             u");");
    L(4, u"frn.set(\"available\",frn.get(\"crdLimit\")-frn.get(\"balance\"));");
    if (dueDate) L(4, u"DueDate();");
  }
  static Str GlobalFactor() {
    // The share left after the three compounded discounts; 10, 5 and 0 give 0.855.
    return u"(1-frn.get(\"discount1\")/100)*(1-frn.get(\"discount2\")/100)*(1-frn.get(\"discount3\")/100)";
  }

  void TotalSup() {
    L(3, u"fun Total() {");
    L(4, u"var taxT=frn.get(\"branch\",-1,\"z_tax\"), bTaxByProd=frn.get(\"type\",-1,\"z_btaxbyprod\"), gd=" +
             GlobalFactor() + u";");
    L(4, u"var T=0, DISC=0, TAX2=0, TAX=0, i=0, n=frn.N(\"items\")-1, a=0, disc=0, t2=0, r=0;");
    L(4, u"for (i=0;i<n;i++) {");
    // A negative quantity is set to 0, but the row's amount still counts as entered.
    L(5, u"if (" + Row(u"z_q") + u"<0) frn.setX(0,\"items\",i,\"z_q\");");
    L(5, u"a=" + Row(u"z_amount") + u"; T=T+a; disc=a*(1-gd); t2=(a-disc)*" + Row(u"z_tax2") + u"/100;");
    L(5, u"r=taxT; if (bTaxByProd==1) r=" + Row(u"z_tax") + u";");
    // For 100 with a 10% global discount, 10% second tax and a 16% rate: disc is 10, t2 is 9, and
    // the tax is 99*16/100 = 15.84.
    L(5, u"DISC=DISC+disc; TAX2=TAX2+t2; TAX=TAX+(a-disc+t2)*r/100;");
    L(4, u"}");
    L(4, u"frn.set(\"total\",T,\"discount\",DISC);");
    L(4, u"frn.set(\"subt2\",frn.get(\"total\")-frn.get(\"discount\")+frn.get(\"freight\"));");
    // Freight is taxed at the branch rate even when the rows use their own.
    L(4, u"frn.set(\"tax2\",TAX2,\"tax\",TAX+frn.get(\"freight\")*taxT/100);");
    TotalEnd(dueDate_);
    L(3, u"}");
  }

  void TotalCus() {
    L(3, u"fun Total() {");
    // byRow, set when column 6 of the type equals 99, chooses between adding up discount and tax
    // per row and working them out from the totals.
    L(4, u"var taxT=frn.get(\"branch\",-1,\"z_tax\"), gd=" + GlobalFactor() + u", byRow=frn.get(\"type\",-1,6)==99;");
    L(4, u"var T=0, DISC=0, TAX2=0, TAX=0, i=0, n=frn.N(\"items\")-1, q=0, a=0, disc=0, t2=0;");
    L(4, u"for (i=0;i<n;i++) {");
    L(5, u"q=" + Row(u"z_q") + u"; if (q<0) { q=0; frn.setX(0,\"items\",i,\"z_q\"); }");
    // The amount is overwritten on each pass, so an amount typed by the user survives only through
    // the price that Amount derived from it.
    L(5, u"a=q*" + Row(u"z_price") + u"*(1-" + Row(u"z_discount1") + u"/100)*(1-" + Row(u"z_discount2") + u"/100)*(1-" +
             Row(u"z_discount3") + u"/100); frn.setX(a,\"items\",i,\"z_amount\");");
    L(5, u"T=T+a; disc=a*(1-gd); t2=(a-disc)*" + Row(u"z_tax2") + u"/100;");
    // Without byRow, DISC and TAX stay 0 and are not used.
    L(5, tax_ ? u"if (byRow) { TAX=TAX+(a-disc+t2)*" + Row(u"z_tax") + u"/100; DISC=DISC+disc; }"
              : Str(u"if (byRow) DISC=DISC+disc;"));
    L(5, u"TAX2=TAX2+t2;");
    L(4, u"}");
    L(4, u"frn.set(\"total\",T,\"tax2\",TAX2);");
    L(4, u"if (byRow) {");
    L(5, u"frn.set(\"discount\",DISC);");
    L(5, u"frn.set(\"subt2\",frn.get(\"total\")-frn.get(\"discount\")+frn.get(\"freight\"));");
    if (tax_) L(5, u"frn.set(\"tax\",TAX);");
    L(4, u"} else {");
    // A total of 1000 with gd 0.9 gives a discount of 100.
    L(5, u"frn.set(\"discount\",frn.get(\"total\")*(1-gd));");
    L(5, u"frn.set(\"subt2\",frn.get(\"total\")-frn.get(\"discount\")+frn.get(\"freight\"));");
    // subt2 already contains the freight, so the freight is taxed here too.
    if (tax_) L(5, u"frn.set(\"tax\",(frn.get(\"subt2\")+frn.get(\"tax2\"))*taxT/100);");
    L(4, u"}");
    TotalEnd(false);
    L(3, u"}");
  }

  WzrdOut& o_;
  bool sup_, dueDate_, advance_, tax_;
};

}  // namespace

// The side is read from the context, so the caller passes only the optional parts.
void WzrdDocItemsClassic(WzrdDocCtx* c, int dueDate, int advance, int tax) {
  ItemsClassic(c, dueDate, advance, tax).Write();
}
