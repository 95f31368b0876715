// The switch table of the document wizard and the accessors of the definition's two forms.
#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/wizards/document/WzrdDocCtx.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

// How a switch reads in mode 2.
enum class Sw2 {
  Flag,   // a row of a section, on for Y, y or 1
  Count,  // a row of a section, its decimal value
  Own,    // the section's own value, on for Y, y or 1
  None,   // always off in mode 2
};

// One row serves both readings: WzrdDocReadSw uses child1 and pos in mode 1, and sec, key and kind
// in any other mode. The member pointer lets a single loop fill the whole struct.
struct SwRow {
  int WzrdDocSw::*field;
  const zchar* child1;  // mode 1 digit string, null: always off in mode 1
  int pos;              // mode 1 digit position
  const zchar* sec;     // mode 2 section
  const zchar* key;     // mode 2 row key
  Sw2 kind;
};

// ORDER WzrdDocSw. prevDocRequired and creditLimit read specially in mode 2 (below).
constexpr SwRow kWzrdDocSwRows[] = {
    {&WzrdDocSw::currency, u"z_pg", 0, u"general", u"currency", Sw2::Flag},
    {&WzrdDocSw::reference, u"z_pg", 1, u"general", u"reference", Sw2::Flag},
    {&WzrdDocSw::referenceDate, u"z_pg", 2, u"general", u"referenceDate", Sw2::Flag},
    {&WzrdDocSw::comments, u"z_pg", 3, u"general", u"comments", Sw2::Flag},
    {&WzrdDocSw::prevDoc, u"z_pg", 4, u"general", u"prevDoc", Sw2::Flag},
    {&WzrdDocSw::prevDocRequired, nullptr, 0, nullptr, nullptr, Sw2::None},
    {&WzrdDocSw::discounts, u"z_pg", 5, u"general", u"discounts", Sw2::Count},
    {&WzrdDocSw::tax, u"z_pg", 6, u"general", u"tax", Sw2::Flag},
    {&WzrdDocSw::tax2, u"z_pg", 7, u"general", u"tax2", Sw2::Flag},
    {&WzrdDocSw::terms, u"z_pg", 8, u"general", u"terms", Sw2::Flag},
    {&WzrdDocSw::freight, u"z_pg", 9, u"general", u"freight", Sw2::Flag},
    {&WzrdDocSw::bank, u"z_pg", 10, u"general", u"bank", Sw2::Flag},
    {&WzrdDocSw::customs, u"z_pg", 11, nullptr, nullptr, Sw2::None},
    {&WzrdDocSw::authorizes, u"z_pg", 12, u"general", u"authorizes", Sw2::Flag},
    {&WzrdDocSw::interest, u"z_pg", 13, u"general", u"interest", Sw2::Flag},
    {&WzrdDocSw::transfer, u"z_pg", 14, u"general", u"transfer", Sw2::Flag},
    {&WzrdDocSw::printJournal, nullptr, 0, u"general", u"printJournal", Sw2::Flag},
    {&WzrdDocSw::acrCode, u"z_pgcode", 0, u"acrCode", u"", Sw2::Own},
    {&WzrdDocSw::trader, u"z_pgcode", 1, u"acr", u"trader", Sw2::Flag},
    {&WzrdDocSw::tin, u"z_pgcode", 2, u"acr", u"tin", Sw2::Flag},
    {&WzrdDocSw::address, u"z_pgcode", 3, u"acr", u"address", Sw2::Flag},
    {&WzrdDocSw::dueDate, u"z_pgcode", 4, u"acr", u"dueDate", Sw2::Flag},
    {&WzrdDocSw::creditLimit, u"z_pgcode", 5, nullptr, nullptr, Sw2::None},
    {&WzrdDocSw::advance, u"z_pgcode", 6, u"acr", u"advance", Sw2::Flag},
    {&WzrdDocSw::inventory, u"z_pginv", 0, u"inventory", u"", Sw2::Own},
    {&WzrdDocSw::unit, u"z_pginv", 1, u"inv", u"unit", Sw2::Flag},
    {&WzrdDocSw::price, u"z_pginv", 2, u"inv", u"price", Sw2::Flag},
    {&WzrdDocSw::itemDiscounts, u"z_pginv", 3, u"inv", u"discounts", Sw2::Count},
    {&WzrdDocSw::dscr, u"z_pginv", 4, u"inv", u"dscr", Sw2::Flag},
    {&WzrdDocSw::portfolio, u"z_pgprt", 0, u"portfolio", u"", Sw2::Own},
    {&WzrdDocSw::balance, nullptr, 0, u"prtf", u"balance", Sw2::Flag},
    {&WzrdDocSw::portfolioTax, nullptr, 0, u"prtf", u"tax", Sw2::Flag},
    {&WzrdDocSw::multiBranch, nullptr, 0, u"prtf", u"multiBranch", Sw2::Flag},
    {&WzrdDocSw::accounts, u"z_pgacc", 0, u"accounts", u"", Sw2::Own},
};
// Works because the switches are plain ints, so the struct's size gives their number. Only the
// count is compared: a new switch without a row stops the build, but a row naming the wrong field
// does not.
static_assert(sizeof kWzrdDocSwRows / sizeof kWzrdDocSwRows[0] == sizeof(WzrdDocSw) / sizeof(int),
              "ORDER WzrdDocSw: one row per switch");

bool Is(const std::u16string& a, const zchar* b) { return TxtCmp(a.c_str(), b) == 0; }

}  // namespace

std::u16string WzrdDocTr(WzrdDocCtx* c, std::u16string_view text) {
  // A view need not end in a null, and Translate takes a null-terminated string, hence the copy.
  const std::u16string t(text);
  if (t.empty()) return t;
  const zchar* tr = c && c->pageWnd ? c->pageWnd->Translate(t.c_str()) : nullptr;
  // A label never disappears: a window without an entry answers the text itself.
  return tr && *tr ? std::u16string(tr) : t;
}

// Digit n of a child's text, counted from 0. With the text "120", n = 1 gives 2, while n = 3 is
// past the end and gives 0, so a short digit string reads as switches that are off. The length
// test must stay ahead of the indexing.
int WzrdDocDigit(WzrdDocCtx* c, const zchar* child, int n) {
  if (!c || !c->defElm || !child || !*child || n < 0) return 0;
  const zchar* t = GetChildTxt(c->defElm, child);
  if (static_cast<int>(TxtLen(t)) <= n) return 0;
  return ChrIsDigit(t[n]) ? t[n] - u'0' : 0;
}

// With an empty key the answer is the section's own value, or empty text when the section is
// absent. With a key it is the val of the first row whose id matches, and null means that the
// section or the row is missing.
const zchar* WzrdDocSecVal(WzrdDocCtx* c, const zchar* section, const zchar* key) {
  if (!c || !c->defElm || !section || !*section) return nullptr;
  EXml* sec = c->defElm->GetChild(section, 0, 0, 0);
  if (!key || !*key) return sec ? sec->GetVal() : u"";
  if (!sec) return nullptr;
  for (size_t i = 0; i < sec->GetChildCount(nullptr); ++i) {
    EXml* row = sec->GetChildAt(i);
    if (TxtCmp(GetChildTxt(row, u"id"), key) == 0) return GetChildTxt(row, u"val");
  }
  return nullptr;
}

// Only the first character counts: "Yes" and "10" are on, "required" is off.
int WzrdDocSecYes(WzrdDocCtx* c, const zchar* section, const zchar* key) {
  const zchar* v = WzrdDocSecVal(c, section, key);
  return v && (v[0] == u'Y' || v[0] == u'y' || v[0] == u'1') ? 1 : 0;
}

// A missing row, an empty value and a written 0 all come back as 0, so callers can't tell them
// apart.
int WzrdDocSecInt(WzrdDocCtx* c, const zchar* section, const zchar* key) {
  const zchar* v = WzrdDocSecVal(c, section, key);
  return v && *v ? TxtToInt(v) : 0;
}

// The swap happens before translation, so label must be the untranslated text; a label already
// translated would not match.
std::u16string WzrdDocPartyLbl(WzrdDocCtx* c, std::u16string_view label) {
  if (c && c->supplierSide) {
    if (label == u"Customer") return WzrdDocTr(c, u"Supplier");
    if (label == u"Seller") return WzrdDocTr(c, u"Buyer");
  }
  return WzrdDocTr(c, label);
}

// Needs a non-null context with defMode already set. The table pass comes first, then the special
// readings overwrite what it left.
void WzrdDocReadSw(WzrdDocCtx* c) {
  c->sw = WzrdDocSw{};
  for (const SwRow& r : kWzrdDocSwRows) {
    int& v = c->sw.*r.field;
    if (c->defMode == 1) {
      v = r.child1 ? WzrdDocDigit(c, r.child1, r.pos) : 0;
      continue;
    }
    switch (r.kind) {
      case Sw2::Flag:
      // Own rows carry an empty key, which makes WzrdDocSecVal return the section's own value, so
      // both kinds share one call.
      case Sw2::Own: v = WzrdDocSecYes(c, r.sec, r.key); break;
      case Sw2::Count: v = WzrdDocSecInt(c, r.sec, r.key); break;
      case Sw2::None: v = 0; break;
    }
  }
  if (c->defMode == 1) {
    // Amounts keep their cents: round to whole units would drop them on every document.
    c->nd = std::u16string(1, u'2');
    // Leaving here keeps creditLimit as the raw digit from z_pgcode; the words below are read only
    // in the other mode.
    return;
  }
  // The table pass left creditLimit at 0. "warning" gives 2, and a missing row or an unknown word
  // gives 0. The null check is needed because a string can't be built from a null pointer.
  const zchar* cl = WzrdDocSecVal(c, u"acr", u"creditLimit");
  const std::u16string level = cl ? cl : u"";
  c->sw.creditLimit = Is(level, u"show") ? 1 : Is(level, u"warning") ? 2 : Is(level, u"validate") ? 3 : 0;
  const zchar* prv = WzrdDocSecVal(c, u"general", u"prevDoc");
  // "required" doesn't start like a yes, so the Flag row has just set prevDoc to 0; both switches
  // are turned on here.
  if (prv && TxtCmp(prv, u"required") == 0) c->sw.prevDoc = c->sw.prevDocRequired = 1;
  const int nd = WzrdDocSecInt(c, u"general", u"nd");
  // A missing or zero nd falls back to 2, the value mode 1 uses.
  c->nd = FromUtf8(std::to_string(nd ? nd : 2));
}

// Reads the switches, so WzrdDocReadSw must have run. Genders P and S need inventory or portfolio
// on, N needs inventory, portfolio and accounts all off, and any other gender gives 0.
int WzrdDocIsCurrent(const WzrdDocCtx* c) {
  const WzrdDocSw& s = c->sw;
  if (Is(c->gender, u"P") || Is(c->gender, u"S")) return s.inventory || s.portfolio ? 1 : 0;
  if (Is(c->gender, u"N")) return !s.inventory && !s.portfolio && !s.accounts ? 1 : 0;
  return 0;
}
