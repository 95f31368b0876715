// Text built in a fixed buffer without allocation or locale, for the crash handler.
#pragma once

#include <cstddef>
#include <cstdint>

namespace launcher {

// Appends to a caller's buffer and keeps it terminated; what does not fit is cut off.
class SafeText {
public:
  SafeText(char* buf, size_t cap) : buf_(buf), cap_(cap) {
    if (cap_) buf_[0] = 0;
  }

  SafeText& Str(const char* s, size_t max = SIZE_MAX) {
    for (size_t i = 0; s && s[i] && i < max; ++i) Chr(s[i]);
    return *this;
  }
  SafeText& Chr(char c) {
    if (len_ + 1 < cap_) {
      buf_[len_++] = c;
      buf_[len_] = 0;
    }
    return *this;
  }
  // Decimal, zero-padded to width digits.
  SafeText& Dec(uint64_t v, int width = 0) {
    char tmp[24];
    int n = 0;
    do {
      tmp[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
    for (int i = n; i < width; ++i) Chr('0');
    while (n) Chr(tmp[--n]);
    return *this;
  }
  // Lower-case hexadecimal without prefix.
  SafeText& Hex(uint64_t v) {
    char tmp[16];
    int n = 0;
    do {
      tmp[n++] = "0123456789abcdef"[v & 15];
      v >>= 4;
    } while (v);
    while (n) Chr(tmp[--n]);
    return *this;
  }

  const char* Text() const { return buf_; }
  size_t Len() const { return len_; }

private:
  char* buf_;
  size_t cap_;
  size_t len_ = 0;
};

}  // namespace launcher
