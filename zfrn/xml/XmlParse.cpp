// The document parser: content, text runs, start tags, attributes and end tags.
//
// Sections: scanner classes and helpers | content | text runs | end tags | start tags
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/ztext.h"
#include "zfrn/xml/SlotPool.h"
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

bool Is(std::u16string_view v, const zchar* lit) { return v == lit; }

// Which attributes of an element keep the prefix of their value apart: the declarations'
// "type" and "ref" and a restriction's "base", inside a schema.
enum class RefAtts { kNone, kTypeRef, kBase };

RefAtts RefAttsOf(std::u16string_view name) {
  size_t colon = name.rfind(u':');
  std::u16string_view local = colon == std::u16string_view::npos ? name : name.substr(colon + 1);
  if (Is(local, u"element") || Is(local, u"attribute")) return RefAtts::kTypeRef;
  if (Is(local, u"restriction")) return RefAtts::kBase;
  return RefAtts::kNone;
}

bool IsRefName(RefAtts kind, std::u16string_view att) {
  switch (kind) {
    case RefAtts::kTypeRef: return Is(att, u"type") || Is(att, u"ref");
    case RefAtts::kBase: return Is(att, u"base");
    case RefAtts::kNone: return false;
  }
  return false;
}

// Slot counts of the nodes a parse makes: an element holds its name, prefix and the white
// space before its start and end tags; a processing instruction marks integer slot 12.
constexpr uint32_t kElmStrs = kSlotWsEnd + 1;
constexpr uint32_t kPiInts = kIntPI + 1;
constexpr uint32_t kTextStrs = kSlotText + 1;

}  // namespace

struct XmlObj::ParseCtx {
  SlotPool* pool = nullptr;  // one reference, released when the parse ends

  explicit ParseCtx(bool pooled) : pool(pooled ? SlotPool::New() : nullptr) {}
  ~ParseCtx() {
    if (pool) pool->Release();
  }
  ParseCtx(const ParseCtx&) = delete;
  ParseCtx& operator=(const ParseCtx&) = delete;
};

XmlObj* XmlObj::NewNode(ParseCtx& ctx, uint32_t strs, uint32_t ints) {
  XmlObj* node = nullptr;
  {
    NodePoolScope scope(ctx.pool);
    node = NvoElm();
  }
  node->TakePool(ctx.pool, strs, ints);
  return node;
}

// ---- Content -----------------------------------------------------------------------------

void XmlObj::ParseContent(size_t* pos, const zchar* text, int* ok, size_t len, size_t* line,
                          int decode) {
  if (!pos || !text || !ok || !line) return;
  ParseCtx ctx(true);
  ParseContentAt(pos, text, ok, len, line, decode, GetDepth(), ctx);
}

// content -> (text | element | comment | pi)* end-tag?
void XmlObj::ParseContentAt(size_t* pos, const zchar* text, int* ok, size_t len,
                            size_t* line, int decode, int depth, ParseCtx& ctx) {
  if (depth > kMaxXmlDepth) {
    XmlDct::SetErr(this, kErrMisplaced, static_cast<size_t>(GetPos()));
    *ok = 0;
    return;
  }
  size_t contentStart = *pos;
  while (*ok && *pos < len) {
    size_t runStart = *pos;
    int made = ParseTextAt(pos, text, len, decode, ctx);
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
      if (!GetName() && *pos > runStart) {
        SetStrPooled(ctx.pool, kSlotWsEnd, text + runStart, *pos - runStart);
      }
      return;
    }
    size_t tag = *pos;
    if (ParseEndTag(pos, text, ok, len)) {
      *line += CountCr(text, tag, *pos);
      if (!*ok) XmlDct::SetErr(this, kErrEndTag, contentStart + 1);
      if (tag > runStart) SetStrPooled(ctx.pool, kSlotWsEnd, text + runStart, tag - runStart);
      return;
    }
    bool pi = tag + 1 < len && text[tag + 1] == u'?';
    XmlObj* child = NewNode(ctx, kElmStrs, pi ? kPiInts : 1);
    if (child->ParseElmAt(contentStart, runStart, pos, text, ok, len, line, decode, ctx)) {
      child->ParseContentAt(pos, text, ok, len, line, decode, depth + 1, ctx);
    }
  }
}

// ---- Text runs ---------------------------------------------------------------------------

int XmlObj::ParseText(size_t* pos, const zchar* text, size_t len, int decode) {
  ParseCtx ctx(false);
  return ParseTextAt(pos, text, len, decode, ctx);
}

int XmlObj::ParseTextAt(size_t* pos, const zchar* text, size_t len, int decode, ParseCtx& ctx) {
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
  size_t end = start;
  if (script || stmt) {
    // Script text: CDATA sections lose their markers and keep their content as written;
    // the text between them is decoded. The run ends before the element's end tag, so a
    // script may hold "<" freely.
    std::u16string run;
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
    XmlObj* node = NewNode(ctx, kTextStrs, 1);
    node->SetStrPooled(ctx.pool, kSlotText, run.data(), run.size());
    node->SetInt(kIntPos, static_cast<int64_t>(start));
    *pos = end;
    return 1;
  }
  XmlObj* node = nullptr;
  if (cdata && p > start) {
    // White space before a CDATA section is a node of its own, so that the section stays
    // a whole CDATA block and is written back unescaped.
    end = p;
    node = NewNode(ctx, kTextStrs, 1);
    node->SetStrPooled(ctx.pool, kSlotText, text + start, end - start);
  } else if (cdata) {
    size_t r = Find(text, p + kCdataOpenLen, len, u"]]>");
    end = r >= len ? len : r + 3;
    node = NewNode(ctx, kTextStrs, 1);
    node->SetStrPooled(ctx.pool, kSlotText, text + start, end - start);
  } else {
    end = p;
    while (end < len && text[end] != u'<') ++end;
    if (end >= len) XmlDct::SetErr(this, kErrOpenText, start);
    node = NewNode(ctx, kTextStrs, 1);
    node->SetStrPooled(ctx.pool, kSlotText, text + start, end - start, decode != 0);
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

int XmlObj::ParseElm(size_t contentStart, size_t runStart, size_t* pos, const zchar* text,
                     int* ok, size_t len, size_t* line, int decode) {
  ParseCtx ctx(false);
  return ParseElmAt(contentStart, runStart, pos, text, ok, len, line, decode, ctx);
}

// tag -> "<" "?"? (comment | declaration | name attribute* ("?" | "/")? ">")
int XmlObj::ParseElmAt(size_t contentStart, size_t runStart, size_t* pos, const zchar* text,
                       int* ok, size_t len, size_t* line, int decode, ParseCtx& ctx) {
  SlotPool* pool = ctx.pool;
  size_t lt = *pos;
  if (lt > runStart) SetStrPooled(pool, kSlotWsStart, text + runStart, lt - runStart);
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
    SetStrPooled(pool, kSlotName, text + p, nameEnd - p);
    *pos = r >= len ? len : r + 3;
  } else if (!pi && p < len && text[p] == u'!') {
    // A declaration such as <!DOCTYPE ...> is kept whole, internal subset included, as a
    // comment is.
    size_t r = DeclEnd(text, p, len);
    SetStrPooled(pool, kSlotName, text + p, r - p);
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
    SetStrPooled(pool, kSlotName, text + ns, p - ns);
    for (size_t c = p; c > ns; --c) {
      if (text[c - 1] == u':') {
        SetStrPooled(pool, kSlotPrefix, text + ns, c - 1 - ns);
        break;
      }
    }
    if (p == ns) XmlDct::SetErr(this, kErrMisplaced, contentStart + 1);
    *pos = p;
    ParseAtts(pos, text, ok, len, decode, pi, ctx);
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
//
// Each attribute is scanned first and then made in one go, its slots taken from the pool
// in the numbers it needs; a faulty attribute is kept with the slots read before the fault.
void XmlObj::ParseAtts(size_t* pos, const zchar* text, int* ok, size_t len, int decode,
                       bool pi, ParseCtx& ctx) {
  // In a processing instruction the "=" and value scans keep room for "?>".
  size_t keep = pi ? 1 : 0;
  size_t limit = len > keep ? len - keep : 0;
  const zchar* own = GetName();
  RefAtts refs = own ? RefAttsOf(own) : RefAtts::kNone;
  int inSchema = -1;  // unknown until an attribute needs it
  size_t p = *pos;
  while (*ok && p < len) {
    size_t ws = p;
    while (p < len && Is(text[p], kWs)) ++p;
    if (p >= len) break;
    zchar c = text[p];
    if (c == u'>' || c == u'<' || c == u'?' || (c == u'/' && p + 1 < len && text[p + 1] == u'>')) {
      break;
    }
    // The scan: name, the stretch before "=", the white space after it, the quoted value.
    size_t ns = p;
    while (p < len && !Is(text[p], kAttEnd)) ++p;
    size_t ne = p;
    std::u16string_view name(text + ns, ne - ns);
    // What is read from the name stops at a NUL in it, as on the stored (terminated) text.
    std::u16string_view nameZ = name.substr(0, std::min(name.size(), name.find(u'\0')));
    bool colon = nameZ.find(u':') != std::u16string_view::npos;
    bool xmlName = colon && nameZ.substr(0, 4) == u"xml:";
    size_t es = p;
    while (p < limit && !Is(text[p], kEqEnd)) ++p;
    size_t ee = p;
    int fault = 0;
    size_t faultAt = 0, ws2 = 0, we = 0, vs = 0, ve = 0;
    zchar quote = 0;
    if (p >= len || text[p] != u'=') {
      fault = kErrNoEq;
      faultAt = p;
    } else {
      ws2 = ++p;
      while (p < limit && Is(text[p], kWs)) ++p;
      we = p;
      if (p >= len || (text[p] != u'"' && text[p] != u'\'')) {
        fault = kErrQuote;
        faultAt = p;
      } else {
        quote = text[p];
        size_t open = p++;
        vs = p;
        while (p < limit && text[p] != quote) ++p;
        if (p >= limit) {
          fault = kErrQuote;
          faultAt = open;
        } else {
          ve = p++;
        }
      }
    }
    // The attribute, with the slots the scan reached.
    bool valued = !fault;
    uint32_t strs = 1;
    if (ws < ns) strs = kSlotWsEnd + 1;
    if (ee > es) strs = kSlotWsName + 1;
    if (!fault || fault == kErrQuote) {
      if (we > ws2) strs = kSlotWsEq + 1;
    }
    if (colon && strs < kSlotQName + 1) strs = kSlotQName + 1;
    if (valued && strs < kSlotPrefix + 1) strs = kSlotPrefix + 1;
    uint32_t ints = quote ? kIntApos + 1 : colon ? kIntQNamePos + 1 : 1;
    Att* att = nullptr;
    {
      NodePoolScope scope(ctx.pool);
      att = new Att;
    }
    InsAtt(GetAttCnt(), att);
    att->TakePool(ctx.pool, strs, ints);
    SlotPool* pool = ctx.pool;
    if (ws < ns) att->SetStrPooled(pool, kSlotWsEnd, text + ws, ns - ws);
    const zchar* stored = att->SetStrPooled(pool, kSlotName, name.data(), name.size());
    att->SetInt(kIntPos, static_cast<int64_t>(ns));
    if (stored && colon) {
      if (xmlName) {
        att->SetStrPooled(pool, kSlotPrefix, u"xml", 3);
        att->SetInt(kIntPrefixPos, static_cast<int64_t>(ns));
      } else {
        att->SetStrPooled(pool, kSlotQName, nameZ.data(), nameZ.size());
        att->SetInt(kIntQNamePos, static_cast<int64_t>(ns));
      }
    }
    if (ee > es) att->SetStrPooled(pool, kSlotWsName, text + es, ee - es);
    if (fault == kErrNoEq) {
      XmlDct::SetErr(this, fault, faultAt);
      *ok = 0;
      break;
    }
    if (we > ws2) att->SetStrPooled(pool, kSlotWsEq, text + ws2, we - ws2);
    if (fault == kErrQuote && !quote) {
      XmlDct::SetErr(this, fault, faultAt);
      *ok = 0;
      break;
    }
    att->SetInt(kIntApos, quote == u'\'' ? 1 : 0);
    if (fault) {
      XmlDct::SetErr(this, fault, faultAt);
      *ok = 0;
      break;
    }
    att->SetInt(kIntValPos, static_cast<int64_t>(vs));
    if (stored && IsRefName(refs, nameZ)) {
      if (inSchema < 0) inSchema = IsInSchema();
      for (size_t k = ve; inSchema && k > vs; --k) {
        if (text[k - 1] == u':') {
          att->SetStrPooled(pool, kSlotPrefix, text + vs, k - 1 - vs);
          vs = k;
          break;
        }
      }
    }
    att->SetStrPooled(pool, kSlotText, text + vs, ve - vs, decode != 0);
  }
  *pos = p;
}
