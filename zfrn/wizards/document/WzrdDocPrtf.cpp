// The portfolio script: the arithmetic of the open documents a collection or payment is
// applied to, in the variant of each layout.
#include <string>

#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/wizards/document/WzrdDocScr.h"

using namespace wzrd_scr;

namespace {

// Writes into the context's output the script functions Total, Amount, Sum, ChargeAll and
// Antiquity, which settle a payment against the rows of the portfolio grid. In the script, Total
// and Amount first call Sum, which refreshes the row balances, caps the amounts and sets the total
// they then read. ChargeAll and the current layout's Antiquity fill the rows and finish through
// Total. The classic flag picks the indentation, the row count and the wording of each statement,
// and the tax and advance switches add or change terms.
class Prtf {
public:
  Prtf(WzrdDocCtx* c, int classic) : c_(c), o_(c->outTxt), classic_(classic != 0), t_(classic ? 3 : 2) {}
  void Write() {
    TotalFn();
    AmountFn();
    Sum();
    ChargeAll();
    Antiquity();
  }

private:
  void L(int extra, std::u16string_view x) { o_.Line(t_ + extra, x); }
  bool Tax() const { return c_->sw.tax != 0; }
  bool Adv() const { return c_->sw.advance != 0; }
  // The rows visited: the classic grid's last row is its empty entry row.
  Str Rows() const { return classic_ ? u"frn.N(\"portfolio\")-1" : u"frn.N(\"portfolio\")"; }
  Str TypeTax() const { return classic_ ? u"frn.get(\"type\",-1,\"z_tax\")" : u"frn.get(\"typeN\",-1,\"z_tax\")"; }
  // f: the factor of row i to the page's currency.
  void Factor(int extra) {
    // Example: a row at rate 20 on a page at rate 10 gets f=2, so a balance of 100 becomes 200.
    // Equal currencies keep f=1 whatever the rates say.
    if (classic_) {
      L(extra, u"f=1; if (strcmp(frn.get(\"portfolio\",i,\"z_currency\"),frn.get(\"currency\"))!=0) "
               u"f=frn.get(\"portfolio\",i,\"z_rate\")/frn.get(\"rate\");");
    } else {
      L(extra, u"f=1; if (frn.get(\"portfolio\",i,\"z_currency\")&!" + CodeOf(u"currencyN") +
                   u") f=frn.get(\"portfolio\",i,\"z_rate\")/" + Or1(u"frn.get(\"rate\")") + u";");
    }
  }
  void TaxLine(int extra, const Str& base) {
    // The base already includes the tax, so the tax is extracted from it: 116 at 16 percent gives
    // 116*16/100/1.16=16.
    if (Tax())
      L(extra, u"t=" + TypeTax() + u"; frn.set(\"tax\"," + base + u"*t/100/(1+t/100));");
  }

  void TotalFn() {
    L(0, u"fun Total() {");
    L(1, u"var total=0, adv=0, M=0, assign=0, t=0, i=0, n=" + Rows() + u", f=1, pt=0, ptb=0, ao=0;");
    // Sum must run first, because the total read on the next line is the one it stores.
    L(1, u"Sum();");
    L(1, u"total=frn.get(\"total\"); M=frn.get(\"amount\"); assign=frn.get(\"toassign\");");
    if (Adv()) L(1, u"adv=frn.get(\"advance\");");
    L(1, classic_ ? u"if ((bAssign!=1)&&(frn.get(\"stored\")!=1)) { //a new collection"
                  : u"if (bAssign!=1) {");
    L(2, Adv() ? u"assign=0; M=total-adv;" : u"assign=0; M=total;");
    L(2, u"frn.set(\"toassign\",assign,\"amount\",M);");
    if (!classic_) {
      L(2, u"for (i=0;i<n;i++) {");
      Factor(3);
      // A row without its original amount pays no tax share: the share would divide by 0.
      L(3, u"ao=frn.get(\"portfolio\",i,\"z_amounto\"); if (ao==0) continue;");
      // Dividing by f returns the payment to the row's currency before it is compared with the
      // original amount. With tax 16, original 116, f=2 and a payment of 116, the share is 58/116,
      // so 8 in the row's currency and 16 on the page.
      L(3, u"pt=pt+frn.get(\"portfolio\",i,\"z_tax\")*(frn.get(\"portfolio\",i,\"z_amount\")/f/ao)*f;");
      L(3, u"ptb=ptb+frn.get(\"portfolio\",i,\"z_tax\")*(frn.get(\"portfolio\",i,\"z_amount\")/f/ao)*"
           u"frn.get(\"portfolio\",i,\"z_rateo\");");
      L(2, u"}");
      L(2, u"frn.set(\"paidtax\",pt,\"paidtaxb\",ptb);");
    }
    TaxLine(2, u"total");
    L(1, u"} else {");
    L(2, Adv() ? u"assign=M-total+adv;" : u"assign=M-total;");
    L(2, u"if (assign<-.00001) { M=0-assign; assign=0; }");
    L(2, u"frn.set(\"toassign\",assign,\"amount\",M);");
    L(1, u"}");
    if (classic_) L(1, u"if (frn.get(\"amount\")<0) frn.message(\"Negative amount no allowed\");");
    L(0, u"}");
  }

  void AmountFn() {
    L(0, u"fun Amount() {");
    L(1, u"var s=0, t=0;");
    L(1, u"Sum();");
    // The current layout raises the amount to at least the total; the classic one leaves it, so
    // its toassign can go negative.
    if (!classic_) L(1, u"if (frn.get(\"amount\")<frn.get(\"total\")) frn.set(\"amount\",frn.get(\"total\"));");
    L(1, Adv() ? u"s=frn.get(\"amount\")+frn.get(\"advance\")-frn.get(\"total\");"
               : u"s=frn.get(\"amount\")-frn.get(\"total\");");
    L(1, u"frn.set(\"toassign\",s);");
    TaxLine(1, u"frn.get(\"amount\")");
    L(0, u"}");
  }

  void Sum() {
    L(0, u"fun Sum() {");
    L(1, u"var T=0, i=0, n=" + Rows() + u", f=1, imp=0;");
    L(1, u"for (i=0;i<n;i++) {");
    Factor(2);
    // The page balance is derived again from z_balancec on each run, so a new rate takes effect
    // and factors do not pile up.
    L(2, u"imp=frn.get(\"portfolio\",i,\"z_balancec\")*f; frn.setX(imp,\"portfolio\",i,\"z_balance\");");
    // A row cannot take more than it owes: 120 against a balance of 100 becomes 100.
    L(2, u"if (frn.get(\"portfolio\",i,\"z_amount\")>imp) frn.setX(imp,\"portfolio\",i,\"z_amount\");");
    L(2, u"T=T+frn.get(\"portfolio\",i,\"z_amount\");");
    L(1, u"}");
    L(1, u"frn.set(\"total\",T);");
    L(0, u"}");
  }

  void ChargeAll() {
    L(0, u"fun ChargeAll() {");
    L(1, u"var i=0, n=" + Rows() + u";");
    L(1, u"for (i=0;i<n;i++) frn.setX(frn.get(\"portfolio\",i,\"z_balance\"),\"portfolio\",i,\"z_amount\");");
    L(1, u"Total();");
    L(0, u"}");
  }

  void Antiquity() {
    L(0, u"fun Antiquity() {");
    L(1, u"var T=frn.get(\"amount\"), S=0, A=T, M=0, i=0, n=" + Rows() + u";");
    L(1, u"for (i=0;i<n;i++) {");
    L(2, u"M=frn.get(\"portfolio\",i,\"z_balance\");");
    // Rows are paid in grid order until the money runs out: 250 over balances 100, 200 and 50
    // gives 100, 150 and 0.
    L(2, u"if (T<M) { M=T; T=0; } else T=T-M;");
    L(2, classic_ ? u"frn.setX(M,\"portfolio\",i,\"z_amount\"); S=S+M;" : u"frn.setX(M,\"portfolio\",i,\"z_amount\");");
    L(1, u"}");
    if (classic_) {
      L(1, u"frn.set(\"total\",S,\"toassign\",T);");
    } else {
      L(1, u"Total();");
      // For a new collection Total lowers the amount to what the rows took. With 400 over balances
      // of 350 and no advance it leaves 350, so the 400 kept in A is put back and Amount sets
      // toassign to 50.
      L(1, u"if (A>frn.get(\"amount\")) { frn.set(\"amount\",A); Amount(); }");
    }
    L(0, u"}");
  }

  WzrdDocCtx* c_;
  WzrdOut& o_;
  bool classic_;
  int t_;
};

}  // namespace

int WzrdDocPrtfScr(WzrdDocCtx* c, int classic) {
  Prtf(c, classic).Write();
  return 1;
}
