// WzrdDocW: the web version of a transaction document page, and the run state that its
// writers share (the switches read from the definition and the text being written).
//
// The page is a page file whose script class Main runs in the web engine: webPage builds
// the HTML page with its client JavaScript line by line, Page and Server answer the
// browser's requests. The writers are split by what they write: WzrdDocW.cpp (entry,
// switches, page frame, the head of webPage), WzrdDocWDoc.cpp (the client object Doc).
#pragma once

#include <string>
#include <string_view>

#include "ZDefs.h"

class EXml;

// Writes the page of the document type whose definition is the holder's child at index
// 1; docType names the page's own requests ("doc" + docType + "W.zpl"). 1 with the page
// text as out's value; 0 when the holder has no child 1 or writing failed, out untouched.
int WzrdDocW(const zchar* docType, EXml* out, EXml* def);

// The switches of the definition, as the digit strings give them.
struct WzrdDocWSw {
  bool supplier = false;  // gender exactly "P"
  bool credit = false;    // nature exactly "C"
  bool currency = false, reference = false, comments = false, prevDoc = false;
  int discounts = 0;      // 0-9; fields for at most three
  bool tax = false, tax2 = false, terms = false, freight = false, bank = false, interest = false;
  bool acrCode = false, trader = false, tin = false, address = false, dueDate = false, creditLimit = false,
       advance = false;
  bool inventory = false, portfolio = false, accounts = false;

  bool Detail() const { return inventory || portfolio || accounts; }
};

// Reads the switches of a definition element (null: all off).
WzrdDocWSw WzrdDocWSwitches(EXml* def);

// One run: the definition's texts, its switches and the text written so far.
struct WzrdDocWCtx {
  WzrdDocWSw sw;
  std::u16string code;   // document type code of the page's own requests
  std::u16string group;  // description of the type's group: the page title
  std::u16string grand;  // the group's parent: the root group the page offers
  std::u16string out;

  // Writes a block of client JavaScript, one addXml line per line. A line may start with
  // ?cond? to be written only when cond holds: names of WzrdDocWCtx::Is joined by "&",
  // alternatives by "|", a name negated by "!". @NAME@ marks stand for values: SRV (the
  // page script's _z_srv), TODAY (today's date when webPage runs), CODE (the type code in
  // a JavaScript literal), PARTY, PARTYF, PARTYN (the party's search table, frame page and
  // label by side), TR:label (a fixed label translated when the page is served), GROUPTR
  // (the group's translation inside a JavaScript literal), JTR:label (a fixed label so) and a decimal number. A bad condition or mark throws, so that no page
  // is written from a broken template.
  void Js(std::u16string_view block);
  // Whether the named switch holds (see WzrdDocWCtx::Js).
  bool Is(std::u16string_view name) const;
};

// The client object Doc: its constructor and every method, in the object's method order.
void WzrdDocWDoc(WzrdDocWCtx& c);
