// The run-time SQL pieces that generated scripts carry: how a page value enters a statement
// or a procedure argument, and the one numeric test of the page's class. The server family
// these pages talk to reads backslash escapes inside quoted texts (the MySQL family without
// NO_BACKSLASH_ESCAPES); the pieces hold only for it.
#pragma once

#include <string_view>

class WzrdOut;

// The name of the generated numeric test, a function of the page's class Main.
inline constexpr std::u16string_view kWzrdSqlNum = u"SqlNum";

// Script values hold texts in the backslash form (frame-command results reach the script
// escaped); the pieces unescape a value once and escape it again, so that a typed text is
// escaped exactly once whatever it holds, a trailing backslash included.

// The script expression of expr's text escaped once: insScpScn(delScpScn(expr)).
void WzrdSqlEsc(WzrdOut& out, std::u16string_view expr);
// A quoted SQL text of expr's value: "'" & insScpScn(delScpScn(expr)) & "'".
void WzrdSqlTxt(WzrdOut& out, std::u16string_view expr);
// A procedure argument name:'value' with expr's value inside the quotes:
// "name:'" & insScpScn(delScpScn(expr)) & "'".
void WzrdSqlPrm(WzrdOut& out, std::u16string_view name, std::u16string_view expr);
// The numeric test written as a function of the class at `tabs` tabs: SqlNum(v) answers 1
// when v is an optional sign, digits and at most one decimal point with at least one
// digit, else 0. A number enters SQL bare only after it passes.
void WzrdSqlNumFun(WzrdOut& out, int tabs);
// The function SqlLike(v) of the page's class at `tabs` tabs: the LIKE pattern of a text
// searched literally, %, _ and \ escaped for LIKE and the whole between % wildcards, as a
// quoted SQL text in the backslash form.
void WzrdSqlLikeFun(WzrdOut& out, int tabs);
