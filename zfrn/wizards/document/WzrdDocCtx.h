// The document page wizard's run context: the record of one run, the switches read from
// the definition, and the accessors on both.
#pragma once

#include <string>
#include <string_view>

#include "ZDefs.h"
#include "zfrn/wizards/WzrdOut.h"

class EXml;
class Vnt2;

// The switches of a definition, 0 when off; counts and levels keep their value.
// ORDER WzrdDocSw: the rows of kWzrdDocSwRows (WzrdDocSw.cpp) name these fields.
struct WzrdDocSw {
  int currency = 0, reference = 0, referenceDate = 0, comments = 0, prevDoc = 0;
  int prevDocRequired = 0;
  int discounts = 0;  // count: global discount inputs, at most three written
  int tax = 0, tax2 = 0, terms = 0, freight = 0, bank = 0, customs = 0, authorizes = 0;
  int interest = 0, transfer = 0, printJournal = 0;
  int acrCode = 0, trader = 0, tin = 0, address = 0, dueDate = 0;
  int creditLimit = 0;  // level: 1 show, 2 warn, 3 and up refuse
  int advance = 0;
  int inventory = 0, unit = 0, price = 0;
  int itemDiscounts = 0;  // count: item discount columns, at most three written
  int dscr = 0;
  int portfolio = 0, balance = 0, portfolioTax = 0, multiBranch = 0;
  int accounts = 0;
};

// One run of the generator. The first fields are the record as the generator keeps it;
// the rest is what it read from the definition.
struct WzrdDocCtx {
  int supplierSide = 0;                 // gender exactly "P"
  int defMode = 1;                      // 1 digit strings, 2 sections (rootDoc set)
  std::u16string lineEnd = u"\r";       // one CR, no LF
  Vnt2* pageWnd = nullptr;              // not owned: translation and document types
  WzrdOut outTxt;                       // the generated text
  EXml* defElm = nullptr;               // not owned: the definition
  EXml* panelElm = nullptr;             // not owned here: WzrdDoc's scratch element

  WzrdDocSw sw;
  std::u16string nd = u"2";             // decimals text of amounts and rounding
  std::u16string gender, type, group, typeCode, rootGrp, folioField, extraCode, docPage;
  int local = 0;                        // save and delete run in the page itself
  EXml* extraElm = nullptr;             // not owned here: the generator's extra-input rows
};

// The page window's translation; the text itself when the window has none, the empty
// text for an empty text.
std::u16string WzrdDocTr(WzrdDocCtx* c, std::u16string_view text);
// The mode 1 digit at position n of the named child's text; 0 when the child is missing,
// too short or holds no digit there, and for an empty name.
int WzrdDocDigit(WzrdDocCtx* c, const zchar* child, int n);
// The mode 2 value: null for an empty section name; with an empty key the section's own
// value (the empty text when the section is missing); else the `val` of the first row
// whose `id` is the key exactly (the empty text when that row has none), null when no
// row matches or the section is missing.
const zchar* WzrdDocSecVal(WzrdDocCtx* c, const zchar* section, const zchar* key);
// 1 when WzrdDocSecVal begins with 'Y', 'y' or '1'.
int WzrdDocSecYes(WzrdDocCtx* c, const zchar* section, const zchar* key);
// The decimal value of WzrdDocSecVal, 0 when null or empty.
int WzrdDocSecInt(WzrdDocCtx* c, const zchar* section, const zchar* key);
// On the supplier side "Customer" becomes "Supplier" and "Seller" "Buyer"; translated.
std::u16string WzrdDocPartyLbl(WzrdDocCtx* c, std::u16string_view label);

// Reads every switch and the decimals text by the definition's mode (the switch table).
void WzrdDocReadSw(WzrdDocCtx* c);
// 1 when the definition takes the current layout, 0 for the classic one.
int WzrdDocIsCurrent(const WzrdDocCtx* c);
