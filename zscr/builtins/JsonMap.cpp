// The JSON mapping of XML values.
#include "zscr/builtins/JsonMap.h"

#include <string>

#include "shared/Escape.h"
#include "shared/ztext.h"
#include "text/zstring.h"
#include "xml/EXml.h"

namespace {

// ---- Writing --------------------------------------------------------------------------

// The writers fill one local buffer and hand it to the caller's builder once.
using Out = std::u16string;

// A tree text without its backslash escapes, JSON-escaped.
void PutTxt(Out& out, const zchar* text) {
  // Tree escapes must go before JSON escapes are added; in the other order the backslashes that
  // JSON needs would be removed again. A text without a backslash skips the copy.
  auto put = [&out](zchar c) { out += c; };
  if (!text || !TxtChr(text, '\\')) {
    EscJson(text, put);
    return;
  }
  std::u16string t = text;
  UnescTxt(t.data());
  // t keeps its old size after the in-place change, so the text is passed by its terminator.
  EscJson(t.c_str(), put);
}

void PutStr(Out& out, const zchar* text) {
  out += u'"';
  PutTxt(out, text);
  out += u'"';
}

// The key is written as it stands, so it must need no JSON escaping; the callers pass only n and
// v.
void PutMember(Out& out, const zchar* key, const zchar* text) {
  out += u'"';
  out += key;
  out += u"\":";
  PutStr(out, text);
}

// Children named as rows: two characters at least, one first character for all, digits
// after it (r0, r1 ... or c0, c1 ...).
bool IsRowList(EXml* e, size_t n) {
  // The digits need not be consecutive: r5, r2 passes, while r0, c1 and a lone r fail. No children
  // at all would give true, so the caller tests the count first.
  zchar first = 0;
  std::u16string plain;
  for (size_t i = 0; i < n; ++i) {
    const zchar* name = e->GetChildName(i);
    if (TxtChr(name, '\\')) {
      // plain is declared outside the loop body because name points into it after this block ends.
      plain = name;
      UnescTxt(plain.data());
      name = plain.c_str();
    }
    if (!name[0] || !name[1]) return false;
    if (i == 0) first = name[0];
    if (name[0] != first) return false;
    for (const zchar* p = name + 1; *p; ++p)
      if (!ChrIsDigit(*p)) return false;
  }
  return true;
}

// Only n is always written; v, a and c appear when there is something to show. An element a with
// value 5 and nothing else gives {"n":"a","v":"5"}.
void WriteGeneric(EXml* e, Out& out, int depth) {
  out += u'{';
  PutMember(out, u"n", e->GetName());
  if (*e->GetVal()) {
    out += u',';
    PutMember(out, u"v", e->GetVal());
  }
  if (const size_t na = e->GetAttCount()) {
    out += u",\"a\":[";
    for (size_t i = 0; i < na; ++i) {
      if (i) out += u',';
      AXml* a = e->GetAttAt(i);
      out += u'{';
      PutMember(out, u"n", a->GetName());
      out += u',';
      PutMember(out, u"v", a->GetVal());
      out += u'}';
    }
    out += u']';
  }
  const size_t nc = e->GetChildCount(nullptr);
  // The root has depth 0, so elements down to depth 256 are written, and those at 256 without
  // their children. This bounds the recursion.
  if (nc && depth < kJsonMaxDepth) {
    if (IsRowList(e, nc)) out += u",\"arr\":\"1\"";
    out += u",\"c\":[";
    for (size_t i = 0; i < nc; ++i) {
      if (i) out += u',';
      WriteGeneric(e->GetChildAt(i), out, depth + 1);
    }
    out += u']';
  }
  out += u'}';
}

// Each level uses up one shape character. With "{[" the root becomes an object, its children that
// have children become arrays, and everything below is written as plain values.
void WriteShape(int depth, EXml* e, const zchar* shape, Out& out) {
  const zchar kind = shape ? shape[0] : 0;
  // At the end of the shape the pointer stays on the terminator instead of stepping past it.
  const zchar* rest = kind ? shape + 1 : shape;
  if ((kind != '{' && kind != '[') || depth >= kJsonMaxDepth) {
    PutStr(out, e->GetVal());
    return;
  }
  out += kind == '{' ? u" { " : u" [ ";
  const size_t n = e->GetChildCount(nullptr);
  for (size_t i = 0; i < n; ++i) {
    if (i) out += u" , ";
    EXml* k = e->GetChildAt(i);
    if (kind == '{') {
      out += u' ';
      PutStr(out, k->GetName());
      out += u" : ";
    }
    // A child without children is written as its value even where the shape names a container for
    // its level.
    if (k->GetChildCount(nullptr) == 0) PutStr(out, k->GetVal());
    else WriteShape(depth + 1, k, rest, out);
  }
  out += kind == '{' ? u" } " : u" ] ";
}

// ---- Reading --------------------------------------------------------------------------

// The child a key selects: the first of that name, made when missing. The empty key, which
// no name lookup finds, selects the first unnamed child.
EXml* KeyChild(EXml* e, const std::u16string& key) {
  if (!key.empty()) return e->GetChild(key.c_str(), 0, 1, 0);
  for (size_t i = 0; i < e->GetChildCount(nullptr); ++i)
    if (!*e->GetChildName(i)) return e->GetChildAt(i);
  return e->AddChild(u"", nullptr);
}

// A recursive reader over zero-terminated text. Each method starts at the first character of its
// part and, on success, leaves pos just after it; on failure it returns false with err set, and
// pos stays where reading stopped.
struct Reader {
  const zchar* t;
  int pos;
  int err = kJsonOk;

  // At the end of the text this gives 0, which matches no punctuation, so no separate length is
  // needed.
  zchar Peek() const { return t[pos]; }
  void SkipWs() {
    while (t[pos] == '\t' || t[pos] == '\n' || t[pos] == '\r' || t[pos] == ' ') ++pos;
  }
  bool Fail(int code) {
    // The first error wins, and the false return lets callers write return Fail(...).
    if (!err) err = code;
    return false;
  }

  // A string at the opening quote; a backslash keeps the character after it.
  bool Quoted(std::u16string* out) {
    // Stepping over a backslash together with its follower keeps an escaped quote from ending the
    // string. A backslash right before the terminator advances by one only, so pos never passes
    // the end.
    const int start = ++pos;
    while (t[pos] && t[pos] != '"') pos += t[pos] == '\\' && t[pos + 1] ? 2 : 1;
    if (t[pos] != '"') return Fail(kJsonSyntax);
    out->assign(t + start, t + pos);
    ++pos;
    // UnescJson works in place and returns the new length, which cuts off the leftover tail.
    out->resize(UnescJson(out->data()));
    return true;
  }

  bool Value(EXml* e, int depth) {
    SkipWs();
    const zchar c = Peek();
    // Checked before descending, which bounds the recursion: 256 nested containers are accepted
    // and the next one gives kJsonTooDeep.
    if ((c == '{' || c == '[') && depth >= kJsonMaxDepth) return Fail(kJsonTooDeep);
    if (c == '{') return Object(e, depth);
    if (c == '[') return Array(e, depth);
    std::u16string v;
    if (c == '"') {
      if (!Quoted(&v)) return false;
    } else {
      // A bare word runs to the next bracket, brace, comma or white space. Its type is not kept:
      // 12 and "12" store the same value, and true is stored as text.
      const int start = pos;
      while (t[pos] && !TxtChr(u"[]{}\t\n\r ,", t[pos])) ++pos;
      v.assign(t + start, t + pos);
      v.resize(UnescJson(v.data()));
    }
    e->SetVal(v.c_str());
    return true;
  }

  // object -> "{" [ string ":" value { "," string ":" value } ] "}"
  bool Object(EXml* e, int depth) {
    ++pos;
    for (;;) {
      SkipWs();
      if (Peek() == '}') return ++pos, true;
      if (Peek() != '"') return Fail(kJsonSyntax);
      std::u16string key;
      if (!Quoted(&key)) return false;
      SkipWs();
      if (Peek() != ':') return Fail(kJsonSyntax);
      ++pos;
      // A repeated key lands on the same child, so {"a":1,"a":2} leaves one child a with value 2.
      EXml* kid = KeyChild(e, key);
      if (!kid) return Fail(kJsonSyntax);
      if (!Value(kid, depth + 1)) return false;
      SkipWs();
      if (Peek() == '}') return ++pos, true;
      if (Peek() != ',') return Fail(kJsonSyntax);
      ++pos;
    }
  }

  // array -> "[" [ value { "," value } ] "]"
  bool Array(EXml* e, int depth) {
    ++pos;
    for (;;) {
      SkipWs();
      if (Peek() == ']') return ++pos, true;
      // Tested before a row is made, so a text that breaks off after a comma adds no empty row.
      if (!Peek()) return Fail(kJsonSyntax);
      // The number is the current child count. [7,8] read into an empty element gives r0 and r1;
      // with two children already there, numbering starts at 2.
      EXml* row = e->AddChildByCode('r', static_cast<int>(e->GetChildCount(nullptr)), nullptr);
      if (!row) return Fail(kJsonSyntax);
      if (!Value(row, depth + 1)) return false;
      SkipWs();
      if (Peek() == ']') return ++pos, true;
      if (Peek() != ',') return Fail(kJsonSyntax);
      ++pos;
    }
  }
};

}  // namespace

void JsonWrite(EXml* elm, zstring* out) {
  if (!elm || !out) return;
  Out buf;
  WriteGeneric(elm, buf, 0);
  out->AddTxt(buf.c_str());
}

// level counts toward kJsonMaxDepth: starting at 250 leaves six levels of containers. A negative
// level is taken as 0.
void JsonShapeWrite(int level, EXml* elm, const zchar* shape, zstring* out) {
  if (!elm || !out) return;
  Out buf;
  WriteShape(level < 0 ? 0 : level, elm, shape, buf);
  out->AddTxt(buf.c_str());
}

// Reading ends right after one value, and *pos tells the caller where. A null pos starts at 0.
// With a null elm nothing is read and *err becomes kJsonOk.
void JsonRead(int* pos, const zchar* text, EXml* elm, int* err) {
  Reader r{text ? text : u"", pos ? *pos : 0};
  if (elm) r.Value(elm, 0);
  if (pos) *pos = r.pos;
  if (err) *err = r.err;
}

void GetXmlJson(EXml* data, const zchar* shape, zstring* out) {
  const std::u16string_view s = shape ? shape : u"";
  if (s.empty()) JsonWrite(data, out);
  else if (s != u"dataset") JsonShapeWrite(0, data, shape, out);
}

int SetXmlJson(EXml* data, const zchar* json) {
  int pos = 0, err = kJsonOk;
  // The text is copied before the tree changes, so json may even point into data itself.
  const std::u16string copy = json ? json : u"";
  JsonRead(&pos, copy.c_str(), data, &err);
  return err == kJsonOk;
}
