// The positional list splitter.
#include "ListSplit.h"

#include <string>
#include <vector>

#include "common/DbEnv.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace {

// Cuts a comma-separated text into positional children and, the other way round, prepares a text
// to pass through such a cut between quotes. SplitList first collects raw items with their quotes
// and backslashes still in place, then strips the outer quotes and lets Expand turn a range into
// single items. SlashesBefore serves both its quote test and its comma test.
bool AllDigits(const std::u16string& s) {
  if (s.empty() || s.size() > 9) return false;  // nine digits never overflow
  for (zchar c : s)
    if (!ChrIsDigit(c)) return false;
  return true;
}

// letter digits "..." letter digits, the same letter twice
bool Expand(const std::u16string& item, std::vector<std::u16string>* out) {
  if (item.size() <= 6 || !ChrIsAlpha(item[0])) return false;
  // The search starts at 2 to leave room for one digit after the letter: "a1...a3" has its dots at
  // 2, the second letter at 5 and the second number from 6.
  const size_t dots = item.find(u"...", 2);
  if (dots == std::u16string::npos || dots + 3 >= item.size() || item[dots + 3] != item[0]) return false;
  const std::u16string a = item.substr(1, dots - 1), b = item.substr(dots + 4);
  if (!AllDigits(a) || !AllDigits(b)) return false;
  const long from = TxtToLong(a.c_str()), to = TxtToLong(b.c_str());
  if (from > to || to - from + 1 > kMaxListRange) return false;
  for (long k = from; k <= to; ++k) out->push_back(item.substr(0, 1) + zdb::Dec(k));
  return true;
}

// Backslashes right before position i.
size_t SlashesBefore(const std::u16string& s, size_t i) {
  size_t n = 0;
  while (n < i && s[i - 1 - n] == u'\\') ++n;
  return n;
}

}  // namespace

int SplitList(const zchar* text, EXml* out) {
  if (!out) return 0;
  out->Clear();
  const std::u16string s = text ? text : u"";
  std::vector<std::u16string> raw;
  std::u16string cur;
  bool quoted = false;
  for (size_t i = 0; i <= s.size(); ++i) {
    const zchar c = i < s.size() ? s[i] : 0;
    if (c == u'\'') {
      if (!quoted && SlashesBefore(s, i) == 0) quoted = true;
      else if (quoted && SlashesBefore(s, i) % 2 == 0) quoted = false;
    }
    // The extra pass at i == s.size() has c = 0 and stores the last item even inside an open
    // quote, so an empty text still gives one empty item.
    if (c == 0 || (c == u',' && !quoted && SlashesBefore(s, i) == 0)) {
      raw.push_back(cur);
      cur.clear();
      continue;
    }
    cur.push_back(c);
  }
  std::vector<std::u16string> items;
  for (std::u16string& item : raw) {
    if (item.size() >= 2 && item.front() == u'\'' && item.back() == u'\'') item = item.substr(1, item.size() - 2);
    if (!Expand(item, &items)) items.push_back(item);
  }
  for (size_t i = 0; i < items.size(); ++i) out->AddChildByCode(u'r', static_cast<int>(i), items[i].c_str());
  return static_cast<int>(items.size());
}

std::u16string EscQuoted(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size() + 8);
  size_t run = 0;  // backslashes seen since the last other character
  auto flushRun = [&](bool doubled) {
    out.append(doubled ? 2 * run : run, u'\\');
    run = 0;
  };
  for (zchar c : text) {
    if (c == u'\\') {
      ++run;
      continue;
    }
    // For a\'b the run of 1 becomes 2 and the quote's own backslash makes 3, an odd number, so the
    // quote does not close the stretch.
    flushRun(c == u'\'');
    if (c == u'\'') out.push_back(u'\\');
    out.push_back(c);
  }
  flushRun(true);
  return out;
}
