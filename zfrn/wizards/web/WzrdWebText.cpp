// The web line writer, the escapes by place, the integer append and the flag reader.
#include "zfrn/wizards/web/WzrdWebText.h"

#include "xml/EXml.h"
#include "zfrn/wizards/WzrdOut.h"

void WzrdWebLineOpen(std::u16string& out) { out += u"\t\t\taddXml(e,\""; }

void WzrdWebLineClose(std::u16string& out) { out += u"\");\r"; }

// A backslash passes through unchanged, so a text that may hold one has to go through an escape
// function instead. For example, id="a" becomes id=\"a\".
void WzrdWebPut(std::u16string& out, std::u16string_view text) {
  for (zchar c : text) {
    if (c == u'"') out += u'\\';
    out += c;
  }
}

void WzrdWebLine(std::u16string& out, std::u16string_view text) {
  WzrdWebLineOpen(out);
  WzrdWebPut(out, text);
  WzrdWebLineClose(out);
}

// The expression bypasses WzrdWebPut because its quotes must stay real literal ends. Between the
// texts a and b, the expression br gives "a" & br & "b".
void WzrdWebSplice(std::u16string& out, std::u16string_view expr) {
  out += u"\" & ";
  out += expr;
  out += u" & \"";
}

// Leaves the reopened literal unfinished, so the image's file name follows as ordinary payload.
void WzrdWebImg(std::u16string& out) { out += u"\" & _z_srv & \"/assets/images/"; }

WzrdWebLn& WzrdWebLn::Html(const zchar* text) {
  WzrdWebEscHtml(out_, text);
  return *this;
}

WzrdWebLn& WzrdWebLn::Js(const zchar* text) {
  WzrdWebEscJs(out_, text);
  return *this;
}

WzrdWebLn& WzrdWebLn::Int(int v) {
  WzrdWebAddInt(out_, v);
  return *this;
}

// ---- Escapes ------------------------------------------------------------------------------

void WzrdWebEscScp(std::u16string& out, const zchar* text) {
  if (text) out += WzrdEscScr(text);
}

// The layers are applied in the reverse of the order in which they are undone: the page's
// delScpScn strips the backslashes first, then the browser resolves the entities.
void WzrdWebEscHtml(std::u16string& out, const zchar* text) {
  if (text) out += WzrdEscScr(WzrdEscXml(text));
}

// An apostrophe first becomes \' for JavaScript, and the page-script escape then makes it \\\'.
// The page's delScpScn takes it back to \', which the browser reads as a plain apostrophe.
void WzrdWebEscJs(std::u16string& out, const zchar* text) {
  if (!text) return;
  std::u16string js;
  for (const zchar* p = text; *p; ++p) {
    switch (*p) {
      case u'\\': js += u"\\\\"; break;
      case u'\'': js += u"\\'"; break;
      case u'"': js += u"\\x22"; break;
      case u'<': js += u"\\x3C"; break;
      case u'\r': js += u"\\r"; break;
      case u'\n': js += u"\\n"; break;
      case 0x2028: js += u"\\u2028"; break;
      case 0x2029: js += u"\\u2029"; break;
      default: js += *p;
    }
  }
  out += WzrdEscScr(js);
}

std::u16string WzrdWebHtml(const zchar* text) {
  std::u16string s;
  WzrdWebEscHtml(s, text);
  return s;
}

std::u16string WzrdWebJs(const zchar* text) {
  std::u16string s;
  WzrdWebEscJs(s, text);
  return s;
}

std::u16string WzrdWebScp(const zchar* text) {
  std::u16string s;
  WzrdWebEscScp(s, text);
  return s;
}

// With data set d, row "r0" and field f the result is
// insScpScn(webHtmlEnc(zdb.get("d","r0","f"))), ready for Splice. The row goes in unescaped
// because it is an expression, quotes included.
std::u16string WzrdWebSrvExpr(const zchar* dataSet, std::u16string_view row, const zchar* field) {
  std::u16string s = u"insScpScn(webHtmlEnc(zdb.get(\"";
  WzrdWebEscScp(s, dataSet);
  s += u"\",";
  s += row;
  s += u",\"";
  WzrdWebEscScp(s, field);
  s += u"\")))";
  return s;
}

// ---- Numbers and flags --------------------------------------------------------------------

void WzrdWebAddInt(std::u16string& out, int v) {
  zchar buf[12];
  int n = 0;
  // Through an unsigned magnitude, so that the most negative value has its digits too.
  unsigned m = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  // Digits come out lowest first and are read back from the end: -120 fills the buffer with 0, 2,
  // 1 and appends -120. The do loop runs once even for 0, which gives its one digit.
  do {
    buf[n++] = static_cast<zchar>(u'0' + m % 10);
    m /= 10;
  } while (m);
  if (v < 0) out += u'-';
  while (n) out += buf[--n];
}

int WzrdWebFlag(EXml* def, const zchar* key, unsigned n) {
  if (!def || !key || !*key) return 0;
  EXml* kid = def->GetChild(key, 0, 0, 0);
  if (!kid) return 0;
  const zchar* t = kid->GetVal();
  if (!t) return 0;
  // Checks each character before n, so that t[n] is never read past the terminator. For the value
  // 103, n=2 gives 3, and n=3 hits the terminator and gives 0.
  for (unsigned i = 0; i < n; ++i)
    if (!t[i]) return 0;
  const zchar c = t[n];
  return c >= u'0' && c <= u'9' ? c - u'0' : 0;
}

void WzrdWebJsLitFun(std::u16string& o, int tabs) {
  const std::u16string t(static_cast<size_t>(tabs), u'\t');
  // A data set value (in the backslash form) as the inside of a JavaScript literal, itself
  // in the backslash form: \ ' " < and the line ends escaped, so that no value can end
  // the literal or the script block. Literal groups \#nnn stand for the single characters.
  o += t + u"fun JsLit(v){\r";
  o += t + u"\tvar n=strlen(v), i=0, c=\"\", r=\"\";\r";
  o += t + u"\twhile (i<n) {\r";
  o += t + u"\t\tc=mid(v,i,1);\r";
  // A backslash and the character after it are taken as one pair, hence the extra i++. A stored \'
  // becomes \\\', which delScpScn turns into \' for JavaScript. A backslash before a character not
  // listed is kept as a real backslash followed by that character.
  o += t + u"\t\tif (c&=\"\\#092\") { i++; c=mid(v,i,1); if (c&=\"\\#092\") r=r&\"\\\\\\\\\"; else if (c&=\"\\#039\") "
           u"r=r&\"\\\\\\'\"; else if (c&=\"\\#034\") r=r&\"\\\\x22\"; else if (c&=\"\\#013\") r=r&\"\\\\r\"; "
           u"else if (c&=\"\\#010\") r=r&\"\\\\n\"; else r=r&\"\\\\\\\\\"&c; }\r";
  o += t + u"\t\telse if (c&=\"<\") r=r&\"\\\\x3C\";\r";
  o += t + u"\t\telse if (c&=\"\\#013\") r=r&\"\\\\r\";\r";
  o += t + u"\t\telse if (c&=\"\\#010\") r=r&\"\\\\n\";\r";
  // The compared literal holds the separator character itself, while the appended one holds its
  // escape spelled out in ASCII.
  o += t + u"\t\telse if (c&=\"\u2028\") r=r&\"\\\\u2028\";\r";
  o += t + u"\t\telse if (c&=\"\u2029\") r=r&\"\\\\u2029\";\r";
  o += t + u"\t\telse r=r&c;\r";
  o += t + u"\t\ti++;\r";
  o += t + u"\t}\r";
  o += t + u"\treturn r;\r";
  o += t + u"}\r";
}
