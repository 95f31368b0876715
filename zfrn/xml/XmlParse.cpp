// The document parser: content, text runs, start tags, attributes and end tags.
#include <array>
#include <cstdint>
#include <string>

#include "shared/ztext.h"
#include "zfrn/xml/XmlDct.h"
#include "zfrn/xml/XmlObj.h"

namespace {

// Character classes of the scanner (ASCII only; every other unit has no class).
//   kWs       white space between tags and attributes: tab, LF, CR, blank
//   kNameEnd  ends a tag name: white space, "/", "<", ">", "?"
//   kAttEnd   ends an attribute name: white space, double quote, "/", "<", "=", ">", "?"
//   kEqEnd    ends the stretch between an attribute name and "=": both quotes, "/", "<",
//             "=", ">"
enum ChrClass : uint8_t { kWs = 1, kNameEnd = 2, kAttEnd = 4, kEqEnd = 8 };

constexpr std::array<uint8_t, 128> MakeClasses() {
  std::array<uint8_t, 128> t{};
  for (char c : {'\t', '\n', '\r', ' '}) t[static_cast<size_t>(c)] |= kWs | kNameEnd | kAttEnd;
  for (char c : {'/', '<', '>', '?'}) t[static_cast<size_t>(c)] |= kNameEnd;
  for (char c : {'"', '/', '<', '=', '>', '?'}) t[static_cast<size_t>(c)] |= kAttEnd;
  for (char c : {'"', '\'', '/', '<', '=', '>'}) t[static_cast<size_t>(c)] |= kEqEnd;
  return t;
}
constexpr std::array<uint8_t, 128> kClasses = MakeClasses();

inline bool Is(zchar c, uint8_t cls) { return c < 128 && (kClasses[c] & cls); }

// 1 when lit stands at text[p] entirely before len.
bool At(const zchar* text, size_t p, size_t len, const zchar* lit) {
  for (size_t i = 0; lit[i]; ++i) {
    if (p + i >= len || text[p + i] != lit[i]) return false;
  }
  return true;
}

size_t Find(const zchar* text, size_t from, size_t len, const zchar* lit) {
  for (size_t p = from; p < len; ++p) {
    if (At(text, p, len, lit)) return p;
  }
  return len;
}

size_t CountCr(const zchar* text, size_t from, size_t to) {
  size_t n = 0;
  for (size_t p = from; p < to; ++p) n += text[p] == u'\r';
  return n;
}

// The ">" that ends a declaration begun at text[from], past quoted texts and the internal
// subset; inside the subset comments and processing instructions are skipped whole, so
// that their quotes, brackets and ">" count for nothing.
size_t DeclEnd(const zchar* text, size_t from, size_t len) {
  int brackets = 0;
  zchar quote = 0;
  for (size_t p = from; p < len; ++p) {
    zchar c = text[p];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'<' && brackets && At(text, p, len, u"<!--")) {
      p = Find(text, p + 4, len, u"-->");
      if (p >= len) return len;
      p += 2;
    } else if (c == u'<' && brackets && At(text, p, len, u"<?")) {
      p = Find(text, p + 2, len, u"?>");
      if (p >= len) return len;
      p += 1;
    } else if (c == u'[') {
      ++brackets;
    } else if (c == u']') {
      if (brackets) --brackets;
    } else if (c == u'>' && !brackets) {
      return p;
    }
  }
  return len;
}

constexpr zchar kCdataOpen[] = u"<![CDATA[";
constexpr size_t kCdataOpenLen = 9;
constexpr size_t kCdataMin = 12;

bool IsNamed(const Elm* e, const zchar* name) {
  return e->GetName() && TxtCmp(e->GetName(), name) == 0;
}

// Attributes whose value names a schema declaration keep the value's prefix apart.
bool IsReferenceAtt(const Elm* e, const zchar* att) {
  const zchar* local = LocalName(e->GetName());
  if (!local) return false;
  bool decl = TxtCmp(local, u"element") == 0 || TxtCmp(local, u"attribute") == 0;
  bool ref = (decl && (TxtCmp(att, u"type") == 0 || TxtCmp(att, u"ref") == 0)) ||
             (TxtCmp(local, u"restriction") == 0 && TxtCmp(att, u"base") == 0);
  return ref && e->IsInSchema();
}

}  // namespace

// ---- Content -----------------------------------------------------------------------------

void XmlObj::ParseContent(size_t* pos, const zchar* text, int* ok, size_t len, size_t* line,
                          int decode) {
  if (!pos || !text || !ok || !line) return;
  ParseContentAt(pos, text, ok, len, line, decode, GetDepth());
}

// content -> (text | element | comment | pi)* end-tag?
void XmlObj::ParseContentAt(size_t* pos, const zchar* text, int* ok, size_t len,
                            size_t* line, int decode, int depth) {
  if (depth > kMaxXmlDepth) {
    XmlDct::SetErr(this, kErrMisplaced, static_cast<size_t>(GetPos()));
    *ok = 0;
    return;
  }
  size_t contentStart = *pos;
  while (*ok && *pos < len) {
    size_t runStart = *pos;
    int made = ParseText(pos, text, len, decode);
    *line += CountCr(text, runStart, *pos);
    if (made) {
      if (*pos >= len) {
        XmlDct::SetErr(this, kErrPlacement, static_cast<size_t>(GetPos()));
        *ok = 0;
      }
      continue;
    }
    if (*pos >= len) {
      // Still open at the end of the input: accepted. A document keeps the white space
      // that ends its text, so that a file is written back with its final line end.
      if (!GetName() && *pos > runStart) SetStr(kSlotWsEnd, text + runStart, *pos - runStart);
      return;
    }
    size_t tag = *pos;
    if (ParseEndTag(pos, text, ok, len)) {
      *line += CountCr(text, tag, *pos);
      if (!*ok) XmlDct::SetErr(this, kErrEndTag, contentStart + 1);
      if (tag > runStart) SetStr(kSlotWsEnd, text + runStart, tag - runStart);
      return;
    }
    XmlObj* child = NvoElm();
    if (child->ParseElm(contentStart, runStart, pos, text, ok, len, line, decode)) {
      child->ParseContentAt(pos, text, ok, len, line, decode, depth + 1);
    }
  }
}

// ---- Text runs ---------------------------------------------------------------------------

int XmlObj::ParseText(size_t* pos, const zchar* text, size_t len, int decode) {
  size_t start = *pos;
  size_t p = start;
  while (p < len && Is(text[p], kWs)) ++p;
  bool cdata = p < len && len - p >= kCdataMin && At(text, p, len, kCdataOpen);
  if (p >= len || (text[p] == u'<' && !cdata)) {
    *pos = p;
    return 0;
  }
  bool script = IsNamed(this, u"script");
  bool stmt = IsNamed(this, u"stmt");
  std::u16string run;
  size_t end = start;
  if (script || stmt) {
    // Script text: CDATA sections lose their markers and keep their content as written;
    // the text between them is decoded. The run ends before the element's end tag, so a
    // script may hold "<" freely.
    const zchar* close = script ? u"</script" : u"</stmt";
    bool closed = false, openCdata = false;
    size_t seg = start, q = start;
    auto flush = [&](size_t to) {
      if (decode) DecodeXmlText(text + seg, to - seg, run);
      else run.append(text + seg, to - seg);
    };
    while (q < len) {
      if (text[q] == u'<' && At(text, q, len, close)) {
        closed = true;
        break;
      }
      if (text[q] == u'<' && At(text, q, len, kCdataOpen)) {
        flush(q);
        size_t body = q + kCdataOpenLen;
        size_t r = Find(text, body, len, u"]]>");
        run.append(text + body, r - body);
        if (r >= len) {
          openCdata = true;
          q = seg = len;
          break;
        }
        q = seg = r + 3;
        continue;
      }
      ++q;
    }
    flush(q);
    end = q;
    if (!closed && !openCdata) XmlDct::SetErr(this, kErrOpenText, start);
    XmlObj* node = NvoElm();
    node->SetStr(kSlotText, run.data(), run.size());
    node->SetInt(kIntPos, static_cast<int64_t>(start));
    *pos = end;
    return 1;
  }
  XmlObj* node = nullptr;
  if (cdata && p > start) {
    // White space before a CDATA section is a node of its own, so that the section stays
    // a whole CDATA block and is written back unescaped.
    end = p;
    node = NvoElm();
    node->SetStr(kSlotText, text + start, end - start);
  } else if (cdata) {
    size_t r = Find(text, p + kCdataOpenLen, len, u"]]>");
    end = r >= len ? len : r + 3;
    node = NvoElm();
    node->SetStr(kSlotText, text + start, end - start);
  } else {
    end = p;
    while (end < len && text[end] != u'<') ++end;
    if (end >= len) XmlDct::SetErr(this, kErrOpenText, start);
    node = NvoElm();
    node->SetTxt(decode, text + start, end - start);
  }
  node->SetInt(kIntPos, static_cast<int64_t>(start));
  *pos = end;
  return 1;
}

// ---- End tags ----------------------------------------------------------------------------

// end-tag -> "</" name ws* ">"
int XmlObj::ParseEndTag(size_t* pos, const zchar* text, int* ok, size_t len) {
  const zchar* name = GetName();
  if (!name || !*name) return 0;
  size_t nlen = TxtLen(name);
  size_t p = *pos;
  if (p >= len || len - p < nlen + 3 || text[p] != u'<' || text[p + 1] != u'/') return 0;
  const zchar* prefix = GetStr(kSlotPrefix);
  if (prefix && *prefix) {
    size_t plen = TxtLen(prefix);
    if (!At(text, p + 2, len, prefix) || p + 2 + plen >= len || text[p + 2 + plen] != u':') {
      return 0;
    }
  }
  if (TxtCmpN(text + p + 2, name, nlen) != 0) {
    *ok = 0;
    return 1;
  }
  size_t q = p + 2 + nlen;
  while (q < len && Is(text[q], kWs)) ++q;
  if (q < len && text[q] == u'>') {
    *pos = q + 1;
    return 1;
  }
  *ok = 0;
  return 1;
}

// ---- Start tags --------------------------------------------------------------------------

// tag -> "<" "?"? (comment | declaration | name attribute* ("?" | "/")? ">")
int XmlObj::ParseElm(size_t contentStart, size_t runStart, size_t* pos, const zchar* text,
                     int* ok, size_t len, size_t* line, int decode) {
  size_t lt = *pos;
  if (lt > runStart) SetStr(kSlotWsStart, text + runStart, lt - runStart);
  SetLine(*line);
  size_t p = lt + 1;
  bool pi = p < len && text[p] == u'?';
  if (pi) {
    SetInt(kIntPI, 1);
    ++p;
  }
  SetInt(kIntPos, static_cast<int64_t>(p));
  int content = 0;
  if (At(text, p, len, u"!--")) {
    size_t r = Find(text, p + 3, len, u"-->");
    size_t nameEnd = r >= len ? len : r + 2;
    SetStr(kSlotName, text + p, nameEnd - p);
    *pos = r >= len ? len : r + 3;
  } else if (!pi && p < len && text[p] == u'!') {
    // A declaration such as <!DOCTYPE ...> is kept whole, internal subset included, as a
    // comment is.
    size_t r = DeclEnd(text, p, len);
    SetStr(kSlotName, text + p, r - p);
    if (r >= len) {
      XmlDct::SetErr(this, kErrTagEnd, len);
      *ok = 0;
      *pos = len;
    } else {
      *pos = r + 1;
    }
  } else {
    size_t ns = p;
    while (p < len && !Is(text[p], kNameEnd)) ++p;
    SetStr(kSlotName, text + ns, p - ns);
    for (size_t c = p; c > ns; --c) {
      if (text[c - 1] == u':') {
        SetStr(kSlotPrefix, text + ns, c - 1 - ns);
        break;
      }
    }
    if (p == ns) XmlDct::SetErr(this, kErrMisplaced, contentStart + 1);
    *pos = p;
    ParseAtts(pos, text, ok, len, decode, pi);
    p = *pos;
    if (*ok) {
      bool empty = pi;
      if (pi) {
        if (p < len && text[p] == u'?') {
          ++p;
        } else {
          XmlDct::SetErr(this, kErrNoQuestion, p);
          *ok = 0;
        }
      }
      if (*ok && p < len && text[p] == u'/') {
        ++p;
        empty = true;
      }
      if (*ok) {
        if (p < len && text[p] == u'>') {
          ++p;
          content = empty ? 0 : 1;
        } else {
          XmlDct::SetErr(this, kErrTagEnd, p);
          *ok = 0;
        }
      }
    }
    *pos = p;
  }
  *line += CountCr(text, lt, *pos);
  return content;
}

// attribute -> ws* name (anything up to "=") "=" ws* quote value quote
void XmlObj::ParseAtts(size_t* pos, const zchar* text, int* ok, size_t len, int decode,
                       bool pi) {
  // In a processing instruction the "=" and value scans keep room for "?>".
  size_t keep = pi ? 1 : 0;
  size_t limit = len > keep ? len - keep : 0;
  size_t p = *pos;
  while (*ok && p < len) {
    size_t ws = p;
    while (p < len && Is(text[p], kWs)) ++p;
    if (p >= len) break;
    zchar c = text[p];
    if (c == u'>' || c == u'<' || c == u'?' || (c == u'/' && p + 1 < len && text[p + 1] == u'>')) {
      break;
    }
    Att* att = InsAtt(GetAttCnt(), new Att);
    if (p > ws) att->SetStr(kSlotWsEnd, text + ws, p - ws);
    size_t ns = p;
    while (p < len && !Is(text[p], kAttEnd)) ++p;
    const zchar* name = att->SetStr(kSlotName, text + ns, p - ns);
    att->SetInt(kIntPos, static_cast<int64_t>(ns));
    if (name && TxtChr(name, u':')) {
      if (TxtCmpN(name, u"xml:", 4) == 0) {
        att->SetStr(kSlotPrefix, u"xml");
        att->SetInt(kIntPrefixPos, static_cast<int64_t>(ns));
      } else {
        att->SetStr(kSlotQName, name);
        att->SetInt(kIntQNamePos, static_cast<int64_t>(ns));
      }
    }
    size_t es = p;
    while (p < limit && !Is(text[p], kEqEnd)) ++p;
    if (p > es) att->SetStr(kSlotWsName, text + es, p - es);
    if (p >= len || text[p] != u'=') {
      XmlDct::SetErr(this, kErrNoEq, p);
      *ok = 0;
      break;
    }
    ++p;
    size_t ws2 = p;
    while (p < limit && Is(text[p], kWs)) ++p;
    if (p > ws2) att->SetStr(kSlotWsEq, text + ws2, p - ws2);
    if (p >= len || (text[p] != u'"' && text[p] != u'\'')) {
      XmlDct::SetErr(this, kErrQuote, p);
      *ok = 0;
      break;
    }
    zchar quote = text[p];
    att->SetInt(kIntApos, quote == u'\'' ? 1 : 0);
    size_t open = p++;
    size_t vs = p;
    while (p < limit && text[p] != quote) ++p;
    if (p >= limit) {
      XmlDct::SetErr(this, kErrQuote, open);
      *ok = 0;
      break;
    }
    size_t ve = p++;
    att->SetInt(kIntValPos, static_cast<int64_t>(vs));
    if (IsReferenceAtt(this, att->GetName())) {
      for (size_t c = ve; c > vs; --c) {
        if (text[c - 1] == u':') {
          att->SetStr(kSlotPrefix, text + vs, c - 1 - vs);
          vs = c;
          break;
        }
      }
    }
    att->SetTxt(decode, text + vs, ve - vs);
  }
  *pos = p;
}
