// The accounts and journal script of the classic page without items or portfolio: the
// journal rows' lookups and the totals with interest and tax, either way round.
#include <string>

#include "zfrn/wizards/document/WzrdDocGen.h"
#include "zfrn/wizards/document/WzrdDocScr.h"

using namespace wzrd_scr;

namespace {

// The three helpers return script text, not values: Cell gives the expression that reads a column
// of the journal row the handler runs for.
Str Cell(const zchar* col) { return u"frn.get(\"accnt\",-1," + Q(col) + u")"; }
// Reads row r0 of "data", the name Stmt sends its query under, so it only makes sense in lines
// after a Stmt.
Str Reply(const zchar* col) { return u"zdb.get(\"data\",\"r0\"," + Q(col) + u")"; }
Str SetCell(const Str& v, const zchar* col) { return u"frn.setX(" + v + u",\"accnt\",-1," + Q(col) + u");"; }

class Acc {
public:
  // accounts changes only the body of Total; the other functions are written either way.
  Acc(WzrdDocCtx* c, int accounts) : o_(c->outTxt), acc_(accounts != 0) {}
  void Write() {
    Account();
    // Each pair is target cell, then reply column: a concept also fills in the row's account.
    Lookup(u"Concept", u"z_conc", u"accConcept", u"z_dscr,z_account", {{u"z_acc", u"z_account"}, {u"z_dscr", u"z_dscr"}});
    Lookup(u"Project", u"z_proj", u"accProject", u"z_dscr", {{u"z_dscr", u"z_dscr"}});
    Lookup(u"Department", u"z_dept", u"accDepartment", u"z_dscr", {{u"z_dscr", u"z_dscr"}});
    Amount();
    Total();
  }

private:
  void L(int t, std::u16string_view x) { o_.Line(t, x); }
  // One statement for the row whose key column holds the typed value, sent at once.
  void Stmt(int t, const zchar* cols, const zchar* table, const zchar* keyCol, const Str& value) {
    // value is the name of a script variable; the page joins its content into the statement when
    // it runs.
    L(t, u"zdb.stmt(\"SELECT " + Str(cols) + u" FROM " + table + u" WHERE " + keyCol + u"=\" & " + Sql(value) +
             u" & \" LIMIT 1\",\"data\");");
    // Sent before the next line is written, because that line already reads the reply.
    L(t, ClassicSend());
  }

  void Account() {
    L(3, u"fun Account() {");
    L(4, u"var key=" + Cell(u"z_acc") + u";");
    // A subaccount is part of the key: account 1100 with 02 is looked up as 1100-02.
    L(4, u"if (" + Cell(u"z_sub") + u"&!\"\") key=key & \"-\" & " + Cell(u"z_sub") + u";");
    Stmt(4, u"z_dscr", u"accAccount", u"z_account", u"key");
    L(4, u"if (" + Reply(u"z_dscr") + u"&=\"\") frn.message(\"Code \" & key & \" not found\",\"Error\");");
    // Also runs when nothing was found, which clears the old description.
    L(4, SetCell(Reply(u"z_dscr"), u"z_dscr"));
    L(4, u"Total();");
    L(3, u"}");
  }

  void Lookup(const zchar* fn, const zchar* col, const zchar* table, const zchar* cols,
              std::initializer_list<std::pair<const zchar*, const zchar*>> copy) {
    L(3, u"fun " + Str(fn) + u"() {");
    L(4, u"var v=" + Cell(col) + u";");
    // An emptied cell starts no lookup and gives no message, but the totals are still worked out.
    L(4, u"if (v&!\"\") {");
    Stmt(5, cols, table, u"z_code", u"v");
    L(5, u"if (" + Reply(u"z_dscr") + u"&=\"\") frn.message(" + Q(fn) + u" & \" \" & v & \" not found\",\"Error\");");
    Str l;
    for (const auto& [to, from] : copy) Join(l, SetCell(Reply(from), to));
    L(5, l);
    L(4, u"}");
    L(4, u"Total();");
    L(3, u"}");
  }

  void Amount() {
    L(3, u"fun Amount() {");
    L(4, u"var taxT=frn.get(\"branch\",-1,\"z_tax\");");
    // Total without a journal, solved for the total. With amount 1116, interest 10 % and tax 16 %
    // the divisor is 1 + 0.1 * 1.16 = 1.116, so total is 1000, interest 100 and tax 16.
    L(4, u"frn.set(\"total\",frn.get(\"amount\")/(1+frn.get(\"interestp\")/100*(1+taxT/100)));");
    L(4, u"frn.set(\"interest\",frn.get(\"total\")*frn.get(\"interestp\")/100);");
    // Taken as the remainder, so that the three parts add up to the typed amount.
    L(4, u"frn.set(\"tax\",frn.get(\"amount\")-frn.get(\"total\")-frn.get(\"interest\"));");
    L(3, u"}");
  }

  void Total() {
    L(3, u"fun Total() {");
    L(4, u"var taxT=frn.get(\"branch\",-1,\"z_tax\"), D=0, C=0, T=0, i=0, n=frn.N(\"accnt\"), d=0, c=0;");
    // Without a journal the total is the user's own input and must not be overwritten.
    if (acc_) {
      L(4, u"for (i=0;i<n;i++) {");
      L(5, u"d=frn.get(\"accnt\",i,\"z_debit\"); c=frn.get(\"accnt\",i,\"z_credit\"); D=D+d; C=C+c;");
      // T is the taxable part: debit minus credit of the rows marked 1.
      L(5, u"if (frn.get(\"accnt\",i,\"z_tax\")==1) T=T+d-c;");
      L(4, u"}");
      L(4, u"frn.setX(D,\"accnt\",\"sum\",\"z_debit\"); frn.setX(C,\"accnt\",\"sum\",\"z_credit\"); frn.set(\"total\",D-C);");
    }
    L(4, u"frn.set(\"interest\",frn.get(\"total\")*frn.get(\"interestp\")/100);");
    // With a journal the marked rows and the interest are taxed, without one only the interest.
    L(4, acc_ ? u"frn.set(\"tax\",(T+frn.get(\"interest\"))*taxT/100);" : u"frn.set(\"tax\",frn.get(\"interest\")*taxT/100);");
    L(4, u"frn.set(\"amount\",frn.get(\"total\")+frn.get(\"interest\")+frn.get(\"tax\"));");
    L(3, u"}");
  }

  WzrdOut& o_;
  bool acc_;
};

}  // namespace

int WzrdDocAccScr(WzrdDocCtx* c, int accounts) {
  Acc(c, accounts).Write();
  return 1;
}
