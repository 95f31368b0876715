// The text built-ins as plain functions.
#include "zscr/builtins/TextFns.h"

#include <vector>

#include "shared/Escape.h"
#include "shared/zstring2.h"
#include "shared/ztext.h"

int StrCmpTxt(const zchar* a, const zchar* b) {
  const int r = TxtCmp(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int MemCmpTxt(const zchar* a, const zchar* b, int n) {
  if (n <= 0) return 0;
  return CmpTxtN(a ? a : u"", b ? b : u"", n);
}

std::u16string MidTxt(const zchar* text, int start, int count) {
  const long long len = static_cast<long long>(TxtLen(text));
  long long s = start < 0 ? 0 : start;
  if (s >= len) return u"";
  long long n = count < 1 ? len - s : count;
  // The 64-bit sum cannot overflow for large arguments. For "hello" with start 3 and count 9 the
  // count is cut to 2, giving "lo".
  if (s + n > len) n = len - s;
  return std::u16string(text + s, static_cast<size_t>(n));
}

std::u16string TrimTxt(const zchar* text) {
  if (!text) return u"";
  size_t end = TxtLen(text), start = 0;
  auto blank = [](zchar c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (end > 0 && blank(text[end - 1])) {
    --end;
    // The backslash that escaped the trimmed CR goes with it, or it would be left as the last
    // character.
    if (text[end] == '\r' && end > 0 && text[end - 1] == '\\') --end;
  }
  while (start < end) {
    // At the front a backslash is dropped when a CR follows it, and the next pass takes that CR as
    // a blank.
    if (blank(text[start])) ++start;
    else if (text[start] == '\\' && start + 1 < end && text[start + 1] == '\r') ++start;
    else break;
  }
  return std::u16string(text + start, end - start);
}

std::u16string EscScpTxt(const zchar* text) {
  const int n = GetEscLen(text);
  if (n == 0) return u"";
  // One unit more than the escaped length, for the terminator.
  std::vector<zchar> out(static_cast<size_t>(n) + 1);
  EscTxt(text, out.data(), n + 1);
  return out.data();
}

std::u16string UnescScpTxt(const zchar* text) {
  std::u16string t = text ? text : u"";
  UnescTxt(t.data());
  // Unescaping in place can shorten the text, so the length is taken again.
  t.resize(TxtLen(t.c_str()));
  return t;
}
