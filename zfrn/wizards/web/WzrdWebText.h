// The web line writer of generated web pages, the escapes of the texts they carry, the
// integer append and the digit-flag reader.
//
// A generated web page is a page script whose function builds the HTML line by line: every
// line is the statement  <3 tabs>addXml(e,"<payload>");<CR>. The payload sits inside a
// page-script text literal, so a double quote in it is written \", and the final
// delScpScn of the page removes that backslash form again. Values known only when the
// page script runs are spliced in: the literal is closed, " & expr & " joins the value,
// and the literal is reopened.
#pragma once

#include <string>
#include <string_view>

#include "ZDefs.h"

class EXml;

// ---- The line writer ----------------------------------------------------------------------

// Opens an addXml line (three tabs and the call opening) and closes it (the call end and
// a CR).
void WzrdWebLineOpen(std::u16string& out);
void WzrdWebLineClose(std::u16string& out);

// Appends fixed payload text: each double quote becomes \". The fixed texts of the
// blocks hold no backslash, so this is the whole of their backslash form.
void WzrdWebPut(std::u16string& out, std::u16string_view text);
// One whole line of fixed payload.
void WzrdWebLine(std::u16string& out, std::u16string_view text);
// Appends the splice of a page-script expression: " & expr & ".
void WzrdWebSplice(std::u16string& out, std::u16string_view expr);
// Appends the image path prefix: " & _z_srv & "/assets/images/ .
void WzrdWebImg(std::u16string& out);

// A line built piece by piece; the destructor closes it.
class WzrdWebLn {
public:
  explicit WzrdWebLn(std::u16string& out) : out_(out) { WzrdWebLineOpen(out_); }
  ~WzrdWebLn() { WzrdWebLineClose(out_); }
  WzrdWebLn(const WzrdWebLn&) = delete;
  WzrdWebLn& operator=(const WzrdWebLn&) = delete;

  WzrdWebLn& operator<<(std::u16string_view fixed) {
    WzrdWebPut(out_, fixed);
    return *this;
  }
  WzrdWebLn& Html(const zchar* text);    // a definition text in HTML (WzrdWebEscHtml)
  WzrdWebLn& Js(const zchar* text);      // a definition text in a JavaScript literal
  WzrdWebLn& Splice(std::u16string_view expr) {
    WzrdWebSplice(out_, expr);
    return *this;
  }
  WzrdWebLn& Img() {
    WzrdWebImg(out_);
    return *this;
  }
  WzrdWebLn& Int(int v);
  std::u16string& Out() { return out_; }

private:
  std::u16string& out_;
};

// ---- Escapes ------------------------------------------------------------------------------
// Definition texts land in three places of a generated page; each has its escape, which
// appends to out and treats null as the empty text.

// The backslash form of a page-script text literal: a backslash before backslash, double
// quote, apostrophe, CR and LF.
void WzrdWebEscScp(std::u16string& out, const zchar* text);
// Text for HTML (element text or an attribute value in either quote) inside a payload:
// the five XML characters as entities, TAB, CR and LF as character references (a payload
// is one line), characters XML cannot hold left out, then the backslash form.
void WzrdWebEscHtml(std::u16string& out, const zchar* text);
// Text for a single- or double-quoted JavaScript literal inside a payload: backslash and
// apostrophe get a backslash; the double quote, "<" (so no "</script>" can end the script
// block) and the line separators are written as \x22, \x3C, \r, \n, \u2028 and \u2029;
// then the backslash form. The double quote takes its hex form because the page-script
// tokenizer closes a literal at a quote behind two backslashes.
void WzrdWebEscJs(std::u16string& out, const zchar* text);

// The same, returned.
std::u16string WzrdWebHtml(const zchar* text);
std::u16string WzrdWebJs(const zchar* text);
std::u16string WzrdWebScp(const zchar* text);

// A page-script expression that reads field of row of data set when the page script runs,
// HTML-escaped for an attribute or an option text and put back in the backslash form that
// the page's final delScpScn removes. row is a page-script expression ("\"r0\"", "\"r\"&i").
std::u16string WzrdWebSrvExpr(const zchar* dataSet, std::u16string_view row, const zchar* field);

// The page-script function JsLit(v) of class Main, at that many tabs: a data set value (in
// the backslash form) made the inside of a JavaScript string literal, in the backslash form,
// for the lookup lists that a page script writes into its client code.
void WzrdWebJsLitFun(std::u16string& out, int tabs);

// ---- Numbers and flags --------------------------------------------------------------------

// Appends the decimal text of v (a minus sign when negative).
void WzrdWebAddInt(std::u16string& out, int v);
// The digit at index n of the value of def's first child named key, 0-9; 0 when the key
// is null or empty, the child is missing, its text is shorter or the character no digit.
int WzrdWebFlag(EXml* def, const zchar* key, unsigned n);
