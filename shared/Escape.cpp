// The entity table and the XML, backslash and JSON escape routines.
#include "shared/Escape.h"

#include <cstring>
#include <new>

#include "shared/ztext.h"

namespace {

// ORDER entities: five named entities first, then the numeric Latin-1 references.
constexpr SpaceSecObj kEntities[] = {
    {u'&', u"&amp;", 5},     {u'<', u"&lt;", 4},      {u'>', u"&gt;", 4},
    {u'"', u"&quot;", 6},    {u'\'', u"&apos;", 6},   {241, u"&#241;", 6},
    {209, u"&#209;", 6},     {161, u"&#161;", 6},     {168, u"&#168;", 6},
    {176, u"&#176;", 6},     {180, u"&#180;", 6},     {191, u"&#191;", 6},
    {192, u"&#192;", 6},     {193, u"&#193;", 6},     {196, u"&#196;", 6},
    {200, u"&#200;", 6},     {201, u"&#201;", 6},     {203, u"&#203;", 6},
    {204, u"&#204;", 6},     {205, u"&#205;", 6},     {207, u"&#207;", 6},
    {210, u"&#210;", 6},     {211, u"&#211;", 6},     {214, u"&#214;", 6},
    {217, u"&#217;", 6},     {218, u"&#218;", 6},     {220, u"&#220;", 6},
    {224, u"&#224;", 6},     {225, u"&#225;", 6},     {228, u"&#228;", 6},
    {232, u"&#232;", 6},     {233, u"&#233;", 6},     {235, u"&#235;", 6},
    {236, u"&#236;", 6},     {237, u"&#237;", 6},     {239, u"&#239;", 6},
    {242, u"&#242;", 6},     {243, u"&#243;", 6},     {246, u"&#246;", 6},
    {249, u"&#249;", 6},     {250, u"&#250;", 6},     {252, u"&#252;", 6},
};
// The assert pins only the number of rows. The named rows must also stay first, because
// NamedEntity and UnescXml read just the first kNamedEntityCount of them.
static_assert(sizeof kEntities / sizeof kEntities[0] == kEntityCount, "ORDER entities");

constexpr SpaceSecMat kTable = {kEntityCount, kEntities};

// The named entity for c, or null.
const SpaceSecObj* NamedEntity(zchar c) {
  // Stops after the named rows, so a character such as code 241 yields null here and EscXml writes
  // it unchanged, although the table has a numeric row for it.
  for (int i = 0; i < kNamedEntityCount; ++i)
    if (kEntities[i].chr == c) return &kEntities[i];
  return nullptr;
}

int HexDigit(zchar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const SpaceSecMat& EntityTable() { return kTable; }

void EscXml(const zchar* text, zchar** buf, int* cap) {
  if (!text || !buf || !*buf || !cap) return;
  const int len = static_cast<int>(TxtLen(text));
  zchar* out = *buf;
  int written = 0;
  // Running to i == len sends the terminator through the same copy path, so the output is ended
  // without a separate step.
  for (int i = 0; i <= len; ++i) {  // the terminator included
    const SpaceSecObj* e = text[i] ? NamedEntity(text[i]) : nullptr;
    if (e) {
      for (int k = 0; k < e->len; ++k) out[written++] = e->txt[k];
    } else {
      out[written++] = text[i];
    }
    // Twenty characters of headroom cover the longest replacement.
    if (i < len && written > *cap + len - 20) {
      int newCap = 2 * *cap + 100;
      zchar* bigger = new (std::nothrow) zchar[static_cast<size_t>(newCap) + len];
      if (!bigger) {
        out[written] = 0;  // room is left: at most cap + len - 14 units are written
        return;            // keeps what was written
      }
      // The old buffer is released only after its text is copied, and *buf and *cap change
      // together, so the caller holds a matching pair when the routine returns.
      std::memcpy(bigger, out, sizeof(zchar) * written);
      delete[] out;
      out = bigger;
      *buf = out;
      *cap = newCap;
    }
  }
}

// One pass with a write pointer that never overtakes the read pointer, since each entity shrinks
// to one character. Decoded output is not read again: "&amp;lt;" becomes "&lt;" and stops there.
void UnescXml(zchar* text) {
  if (!text) return;
  zchar* w = text;
  for (const zchar* r = text; *r;) {
    if (*r == '&') {
      const SpaceSecObj* hit = nullptr;
      for (int i = 0; i < kNamedEntityCount; ++i)
        if (TxtCmpN(r, kEntities[i].txt, kEntities[i].len) == 0) {
          hit = &kEntities[i];
          break;
        }
      if (hit) {
        *w++ = hit->chr;
        r += hit->len;
        continue;
      }
    }
    *w++ = *r++;
  }
  *w = 0;
}

// The result points into the static table, so nobody frees it; its len tells how far to step over
// the entity. The comparison ends at the terminator, so a text cut off inside an entity simply
// fails to match.
const SpaceSecObj* FindEntity(const zchar* text) {
  if (!text || *text != '&') return nullptr;
  for (const SpaceSecObj& e : kEntities)
    if (TxtCmpN(text, e.txt, e.len) == 0) return &e;
  return nullptr;
}

// A buffer for EscTxt needs this value plus one for the terminator; with less, the copy is cut.
int GetEscLen(const zchar* text) {
  if (!text) return 0;
  int n = 0;
  for (const zchar* p = text; *p; ++p) n += IsBackslashChr(*p) ? 2 : 1;
  return n;
}

void EscTxt(const zchar* src, zchar* dst, int size) {
  if (!src || !dst || size <= 0) return;
  int w = 0;
  for (const zchar* p = src; *p; ++p) {
    int need = IsBackslashChr(*p) ? 2 : 1;
    // Copying stops at the first character that does not fit. With size 4, the text a"b gives a\"
    // (three units and the terminator), and b is dropped.
    if (w + need >= size) break;  // keep room for the terminator; never split a pair
    if (need == 2) dst[w++] = '\\';
    dst[w++] = *p;
  }
  dst[w] = 0;
}

void UnescTxt(zchar* text) {
  if (!text) return;
  zchar* w = text;
  for (const zchar* r = text; *r;) {
    // Both characters of a pair are consumed together, so of two backslashes followed by n, one
    // backslash and the n remain. CR and LF count as the real control characters here: a backslash
    // before the letter n stays.
    if (*r == '\\' && r[1] && IsBackslashChr(r[1])) {
      *w++ = r[1];
      r += 2;
    } else {
      *w++ = *r++;
    }
  }
  *w = 0;
}

size_t UnescJson(zchar* text) {
  if (!text) return 0;
  zchar* w = text;
  for (const zchar* r = text; *r;) {
    // A backslash that is the last character has nothing to escape and is copied as it is; this
    // test also guarantees that r[1] exists below.
    if (*r != '\\' || !r[1]) {
      *w++ = *r++;
      continue;
    }
    zchar c = r[1];
    zchar out = 0;
    switch (c) {
      case '"': out = '"'; break;
      case '\\': out = '\\'; break;
      case '/': out = '/'; break;
      case 'n': out = '\n'; break;
      case 'r': out = '\r'; break;
      case 't': out = '\t'; break;
      case 'b': out = '\b'; break;
      case 'f': out = '\f'; break;
      case 'u': {
        int v = 0, k = 0;
        for (; k < 4; ++k) {
          int d = HexDigit(r[2 + k]);
          if (d < 0) break;
          v = v * 16 + d;
        }
        if (k == 4) {
          *w++ = static_cast<zchar>(v);  // a lone surrogate passes through as a code unit
          r += 6;
          continue;
        }
        break;
      }
      default: break;
    }
    if (out) {
      *w++ = out;
      r += 2;
    } else {
      *w++ = *r++;  // the backslash stays, then the character after it
      *w++ = *r++;
    }
  }
  *w = 0;
  return static_cast<size_t>(w - text);
}
