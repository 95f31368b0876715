// The script writer of the current-layout document page: the class Main and its functions
// in the order the page needs them, in several sources by concern.
#pragma once

#include <string>
#include <string_view>

#include "zfrn/wizards/document/WzrdDocCtx.h"

// Script text helpers shared by the script writers.
namespace wzrd_scr {

using Str = std::u16string;
using View = std::u16string_view;

// "text" for a text of the generator's own (no escaping needed).
inline Str Q(View t) {
  Str s;
  s.reserve(t.size() + 2);
  s.push_back(u'"');
  s.append(t);
  s.push_back(u'"');
  return s;
}
// Appends x to a line of statements, a blank between them.
inline void Join(Str& line, View x) {
  if (!line.empty()) line.push_back(u' ');
  line.append(x);
}
// The script literal of a text from the definition (backslash form).
Str Lit(View text);
// The SQL literal of expr's value and a procedure argument key:'value' of it.
Str Sql(View expr);
Str Prm(View key, View expr);
// A rate as a procedure argument: empty stays empty, a number goes bare, anything else 1.
Str RateArg(View expr);
// "(x==0 ? 1 : x)": a divisor that is 1 where the value is 0 or empty.
Str Or1(View expr);
// The code of the selected row of a combo.
Str CodeOf(View combo);
// frn.message(tr(text), tr(title), tr(button)[, tr(button2)]).
Str Msg(View textExpr, View title, View b1, View b2 = u"");
// The classic script's connection-lost statements (message, reconnect, return 0), and
// the checked send of a batch that runs them when the server answers nothing.
Str ClassicLost();
Str ClassicSend();

}  // namespace wzrd_scr

class WzrdDocScr {
public:
  explicit WzrdDocScr(WzrdDocCtx* c) : c_(c), s_(c->sw), o_(c->outTxt) {}
  // The whole script element after the style sheet, through the end of the page.
  void Write();

private:
  using Str = std::u16string;
  void L(int tabs, std::u16string_view text) { o_.Line(tabs, text); }

  // ---- Frame and modes (rows 1-9) ----
  void Head();
  void Main();
  void Initialize();
  void Date();
  void Group();
  void CheckDocType();
  void Stored();
  void OpModeObj();
  void EnableObjs();
  void ObjChangeValidate();
  // ---- Party, currency and folio (rows 10-18) ----
  void Code();
  void CodeRst();
  void GridBlock();
  void DueDate();
  void CurrencyRate();
  void DataDelete();
  void Documents();
  void Advance();
  void Folio();
  // The credit statements of a loaded document, queued at `tabs`.
  void CreditStmts(int tabs);
  // crdLimit, balance and available from the credit data sets of a loaded document.
  void CreditFields(int tabs);
  // The party's credit limit in the document's currency from `ds` rows: crdLimit at tabs.
  void CrdLimit(int tabs, const Str& code, const Str& rate);
  // ---- Save, delete and exchange (rows 19-20) ----
  void Execute();
  void Save();
  void ServerSave();
  void View();
  void Delete();
  void ServerDelete();
  void XmlToPag();
  void PagToXml();
  // ---- Report, utilities and closing (rows 21-23) ----
  void Report();
  void AuxDataReport();
  void Utilities();
  void Close();

  // Party tables and names by side.
  const zchar* PartyTbl() const { return c_->supplierSide ? u"acpSupplier" : u"acrCustomer"; }
  const zchar* TradeTbl() const { return c_->supplierSide ? u"acpTradeS" : u"acrTradeS"; }
  const zchar* PrtfProc() const { return c_->supplierSide ? u"acpPortfolio" : u"acrPortfolio"; }
  // The docType request with the branch argument given, at tabs.
  void DocTypeReq(int tabs, const Str& branchArg, const Str& fieldArg);
  Str FieldArg() const;

  WzrdDocCtx* c_;
  const WzrdDocSw& s_;
  WzrdOut& o_;
};
