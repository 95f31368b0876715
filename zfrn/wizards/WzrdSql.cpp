// The run-time SQL pieces of generated scripts.
#include "zfrn/wizards/WzrdSql.h"

#include "zfrn/wizards/WzrdOut.h"

void WzrdSqlEsc(WzrdOut& out, std::u16string_view expr) {
  out.Raw(u"insScpScn(delScpScn(").Raw(expr).Raw(u"))");
}

// The quotes are script literals of their own around the escaped value, so the result can be
// joined into a statement with "&" on either side.
void WzrdSqlTxt(WzrdOut& out, std::u16string_view expr) {
  out.Raw(u"\"'\" & ");
  WzrdSqlEsc(out, expr);
  out.Raw(u" & \"'\"");
}

void WzrdSqlPrm(WzrdOut& out, std::u16string_view name, std::u16string_view expr) {
  out.Chr(u'"').Raw(name).Raw(u":'\" & ");
  WzrdSqlEsc(out, expr);
  out.Raw(u" & \"'\"");
}

void WzrdSqlNumFun(WzrdOut& out, int tabs) {
  out.Tabs(tabs).Raw(u"fun ").Raw(kWzrdSqlNum).Raw(u"(v) {").Raw(u" // 1: sign, digits and one point only").Eol();
  out.Line(tabs + 1, u"var n=strlen(v), i=0, d=0, p=0, c=\"\";");
  out.Line(tabs + 1, u"if (n>0) { c=mid(v,0,1); if ((c&=\"-\")||(c&=\"+\")) i=1; }");
  out.Line(tabs + 1, u"while (i<n) {");
  out.Line(tabs + 2, u"c=mid(v,i,1);");
  // p remembers the point, so 1.2.3 is refused at the second one.
  out.Line(tabs + 2, u"if (c&=\".\") { if (p) return 0; p=1; }");
  out.Line(tabs + 2, u"else { if ((strcmp(c,\"0\")<0)||(strcmp(c,\"9\")>0)) return 0; d=1; }");
  out.Line(tabs + 2, u"i++;");
  out.Line(tabs + 1, u"}");
  // d is set by the first digit, so an empty text, a lone sign and a lone point answer 0.
  out.Line(tabs + 1, u"return d;");
  out.Line(tabs, u"}");
}

void WzrdSqlLikeFun(WzrdOut& out, int tabs) {
  out.Line(tabs, u"fun SqlLike(v){");
  out.Line(tabs + 1, u"var n=strlen(v), i=0, c=\"\", r=\"'%\";");
  out.Line(tabs + 1, u"while (i<n) {");
  out.Line(tabs + 2, u"c=mid(v,i,1);");
  // One chain handles each character once, so a backslash added for one character is not escaped
  // again by a later branch; characters outside the four special cases are copied as they are.
  out.Line(tabs + 2, u"if (c&=\"\\#092\") r=r&\"\\\\\\\\\"; else if (c&=\"%\") r=r&\"\\\\%\"; else if (c&=\"_\") r=r&\"\\\\_\"; "
                     u"else if (c&=\"'\") r=r&\"\\'\"; else r=r&c;");
  out.Line(tabs + 2, u"i++;");
  out.Line(tabs + 1, u"}");
  out.Line(tabs + 1, u"return r&\"%'\";");
  out.Line(tabs, u"}");
}
