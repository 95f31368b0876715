// The string builder, FmtDbl and the small text helpers.
#include "shared/zstring2.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "shared/Escape.h"
#include "shared/ztext.h"

namespace {

// Cut to max (when max > 0), then with trim skip leading and drop trailing blanks (code 32
// only). Returns the start and sets n to the length that remains.
const zchar* CutTrim(const zchar* t, int trim, int max, int* n) {
  // The cut comes before the trim, so blanks count towards max: "  abc" with max 3 and trim
  // becomes "  a" and then "a". The result points into t; nothing is copied.
  int len = static_cast<int>(TxtLen(t));
  if (max > 0 && len > max) len = max;
  if (trim) {
    while (len > 0 && t[len - 1] == ' ') --len;
    while (len > 0 && *t == ' ') ++t, --len;
  }
  *n = len;
  return t;
}

// Decimal digits of v, sign included.
int IntDigits(int v, zchar* out) {
  // Sixteen characters hold the longest int, -2147483648, with its 11. No terminator is written;
  // callers pass the returned count on.
  char tmp[16];
  auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
  int n = static_cast<int>(r.ptr - tmp);
  for (int i = 0; i < n; ++i) out[i] = static_cast<zchar>(tmp[i]);
  return n;
}

}  // namespace

zstring2::zstring2() {
  // Rule for the whole class: buf_ has cap_ + 1 units, len_ is at most cap_, and buf_[len_] is the
  // terminator.
  buf_ = new zchar[kInitialRoom + 1];
  buf_[0] = 0;
  cap_ = kInitialRoom;
}

zstring2::~zstring2() { delete[] buf_; }

// Only ever enlarges. The new block is obtained before the old one is deleted, so a throwing new
// leaves the builder intact. Growth invalidates pointers obtained earlier from GetTxt.
void zstring2::Reserve(int cap) {
  if (cap <= cap_) return;
  zchar* bigger = new zchar[static_cast<size_t>(cap) + 1];
  std::memcpy(bigger, buf_, sizeof(zchar) * (static_cast<size_t>(len_) + 1));
  delete[] buf_;
  buf_ = bigger;
  cap_ = cap;
}

void zstring2::Grow(int n) {
  // Growth rule: past 90 % of the room, double the room that the result needs.
  const long long need = static_cast<long long>(n) + len_;
  // With room 200 and 150 characters held, adding 30 needs 180 and changes nothing; adding 31
  // needs 181, which is past 90 %, and reserves 362.
  if (need * 10 > static_cast<long long>(cap_) * 9) Reserve(static_cast<int>(2 * need));
}

void zstring2::Append(const zchar* t, int n) {
  // Makes room itself when the caller has not run Grow: it doubles, or takes the exact length if
  // doubling is too little. Reserve frees the old block before the copy below, so t must not point
  // into buf_.
  if (len_ + n > cap_) Reserve(len_ + n > 2 * cap_ ? len_ + n : 2 * cap_);
  std::memcpy(buf_ + len_, t, sizeof(zchar) * n);
  len_ += n;
  buf_[len_] = 0;
}

// Goes back to the initial room instead of just cutting the text, so a builder that grew large
// gives its memory up. Pointers from GetTxt become invalid.
void zstring2::Clear() {
  zchar* fresh = new zchar[kInitialRoom + 1];
  fresh[0] = 0;
  delete[] buf_;
  buf_ = fresh;
  cap_ = kInitialRoom;
  len_ = 0;
}

void zstring2::SetInt(int v) {
  zchar digits[16];
  int n = IntDigits(v, digits);
  len_ = 0;
  buf_[0] = 0;
  Append(digits, n);
}

void zstring2::SetTxt(const zchar* t, int trim, int max) {
  int n = 0;
  const zchar* s = t ? CutTrim(t, trim, max, &n) : nullptr;
  // The text must be moved before anything is cleared, or the source would be lost. memmove is
  // needed because the ranges overlap, and the room suffices since the piece is no longer than the
  // text. This lets a builder trim itself.
  if (s && s >= buf_ && s <= buf_ + len_) {  // a piece of our own text
    std::memmove(buf_, s, sizeof(zchar) * n);
    len_ = n;
    buf_[n] = 0;
    return;
  }
  len_ = 0;
  buf_[0] = 0;
  if (s) Append(s, n);
}

void zstring2::AddChr(zchar c) { Append(&c, 1); }

void zstring2::AddTxt(const zchar* t, int trim, int max) {
  if (!t || !*t) return;
  int n = 0;
  const zchar* s = CutTrim(t, trim, max, &n);
  if (n == 0) return;
  std::u16string keep;
  // The copy is made after the cut, so only the piece really wanted is duplicated; text from
  // elsewhere is appended without it.
  if (s >= buf_ && s <= buf_ + len_) {  // appending our own text: growth would free it
    keep.assign(s, n);
    s = keep.data();
  }
  Grow(n);
  Append(s, n);
}

void zstring2::AddDbl(double v) {
  zchar txt[kDblTxtRoom];
  FmtDbl(txt, kDblTxtRoom, -1, v);
  AddTxt(txt, 0, 0);
}

void zstring2::AddInt(int v) {
  zchar digits[16];
  int n = IntDigits(v, digits);
  Grow(n);
  Append(digits, n);
}

void zstring2::AddRep(const zchar* t, int count) {
  if (!t || !*t) return;
  // Copied once before the loop, so every round adds the original text even when the builder
  // itself is the source. A count of zero or less adds nothing.
  std::u16string keep(t);  // t may point into this builder
  for (int i = 0; i < count; ++i) AddTxt(keep.c_str(), 0, 0);
}

void zstring2::AddEsc(const zchar* t) {
  if (!t || !*t) return;
  const int plain = static_cast<int>(TxtLen(t));
  const int esc = GetEscLen(t);
  // Equal lengths mean no character of the backslash set occurs. This path skips Grow and leaves
  // the room to Append, so Cap() can differ from what AddTxt would give for the same text.
  if (esc == plain) {  // nothing to escape: ordinary growth
    std::u16string keep(t, plain);
    Append(keep.data(), plain);
    return;
  }
  // The extra unit takes the terminator that EscTxt writes; passing esc + 1 as the size means
  // nothing is cut. Building outside buf_ also lets t be this builder's own text.
  std::u16string out(static_cast<size_t>(esc) + 1, u'\0');
  EscTxt(t, out.data(), esc + 1);
  Grow(esc);
  Append(out.data(), esc);
}

void zstring2::AddCrLf() {
  static const zchar crlf[2] = {'\r', '\n'};
  Append(crlf, 2);
}

void zstring2::Unesc() {
  UnescTxt(buf_);
  // Decoding in place shortens the text behind the builder's back, so len_ has to be measured
  // again before the next append.
  len_ = static_cast<int>(TxtLen(buf_));
}

void zstring2::AddEscXml(const zchar* t) {
  if (!t || !*t) return;
  const int len = static_cast<int>(TxtLen(t));
  int cap = 2 * len + 100;
  // Sized as EscXml requires, cap plus the text length. EscXml may swap tmp for a larger block, so
  // the delete[] below frees whichever one it left.
  zchar* tmp = new zchar[static_cast<size_t>(cap) + len];
  EscXml(t, &tmp, &cap);
  const int n = static_cast<int>(TxtLen(tmp));
  Grow(n);
  Append(tmp, n);
  delete[] tmp;
}

void zstring2::UnescXml() {
  ::UnescXml(buf_);
  len_ = static_cast<int>(TxtLen(buf_));
}

void zstring2::AddEscJson(const zchar* t) {
  if (!t || !*t) return;
  std::u16string out;
  out.reserve(TxtLen(t) + 8);
  // The escaped text is collected completely before Grow runs, so t may point into this builder.
  EscJson(t, [&out](zchar c) { out += c; });
  Grow(static_cast<int>(out.size()));
  Append(out.data(), static_cast<int>(out.size()));
}

void zstring2::UnescJson() {
  ::UnescJson(buf_);
  len_ = static_cast<int>(TxtLen(buf_));  // a decoded \u0000 ends the text
}

// The caller owns the result and releases it with DelZstring. A null text gives an empty builder,
// and blanks are kept because trim is 0.
zstring2* NvoZstring(const zchar* text, int max) {
  zstring2* s = new zstring2();
  if (text) s->AddTxt(text, 0, max);
  return s;
}

void DelZstring(zstring* s) { delete s; }

zchar* FmtDbl(zchar* dst, int size, int decimals, double x) {
  char txt[760];  // 309 integer digits, a sign, a point and up to 340 decimals
  int n = 0;
  if (std::isnan(x)) {
    n = 3, std::memcpy(txt, "NaN", 3);
  } else if (std::isinf(x)) {
    n = x < 0 ? 4 : 3, std::memcpy(txt, x < 0 ? "-INF" : "INF", n);
  } else if (std::fabs(x) < 1e-9) {
    n = 1, txt[0] = '0';
  } else {
    // Automatic form: about 15 significant digits. 123456789.25 has nine integer digits, so it
    // gets 6 decimals; 1234.5 would get 11, limited to 10. With more than 15 integer digits the
    // difference is negative and 2 is used.
    if (decimals < 0) {
      const double ip = std::floor(std::fabs(x));
      int d = 1;
      if (ip >= 1) {
        char digits[400];
        auto r = std::to_chars(digits, digits + sizeof digits, ip, std::chars_format::fixed, 0);
        d = static_cast<int>(r.ptr - digits);
      }
      decimals = 15 - d;
      if (decimals > 10) decimals = 10;
      else if (decimals < 0) decimals = 2;
    }
    if (decimals > 340) decimals = 340;
    auto r = std::to_chars(txt, txt + sizeof txt, x, std::chars_format::fixed, decimals);
    n = static_cast<int>(r.ptr - txt);
    // Zeros are cut only behind a decimal point, otherwise "100" would shrink to "1". This also
    // applies to an explicit count: 1.5 with 2 decimals gives "1.5".
    if (std::memchr(txt, '.', n)) {
      while (n > 0 && txt[n - 1] == '0') --n;
      if (n > 0 && txt[n - 1] == '.') --n;
    }
    // A small negative number can round away: -0.001 with 2 decimals is "-0.00", cut to "-0" and
    // turned into "0" here.
    if (n == 2 && txt[0] == '-' && txt[1] == '0') n = 1, txt[0] = '0';  // never "-0"
  }
  if (!dst || size <= 0) return dst;
  // A number that does not fit is dropped whole, since a shortened one would read as a different
  // value.
  if (n + 1 > size) {
    dst[0] = 0;
    return dst;
  }
  for (int i = 0; i < n; ++i) dst[i] = static_cast<zchar>(txt[i]);
  dst[n] = 0;
  return dst;
}

// The result is never null and the caller frees it with delete[]. A negative count acts like 0.
zchar* DupTxt(const zchar* text, int count) {
  if (!text) {
    zchar* e = new zchar[1];
    e[0] = 0;
    return e;
  }
  size_t n = count > 0 ? static_cast<size_t>(count) : TxtLen(text);
  zchar* c = new zchar[n + 1];
  std::memcpy(c, text, sizeof(zchar) * n);
  c[n] = 0;
  return c;
}

int FindTxtNoCase(const zchar* needle, const zchar* text) {
  // Tested before the text, so an empty needle is found even in a null text.
  if (!needle || !*needle) return 1;
  if (!text) return 0;
  const size_t nl = TxtLen(needle), tl = TxtLen(text);
  if (nl > tl) return 0;
  for (size_t i = 0; i + nl <= tl; ++i)
    if (TxtCmpNoCaseN(text + i, needle, nl) == 0) return 1;
  return 0;
}

int CmpTxtN(const zchar* a, const zchar* b, int count) {
  // A null sorts before any text, even an empty one, and two nulls are equal. TxtCmpN differs: it
  // treats null as empty.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  for (int i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0) break;  // both ended: nothing past the terminators is read
  }
  return 0;
}
