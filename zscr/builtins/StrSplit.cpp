// strSplit.
#include "zscr/builtins/StrSplit.h"

#include "shared/Escape.h"
#include "shared/ztext.h"

namespace {

bool IsQuote(zchar c) { return c == '\'' || c == '"'; }

// A quoted part from text[i] (the opening quote); *end is where the part's scan stopped.
std::u16string QuotedPart(const std::u16string& t, size_t i, const std::u16string& sep, size_t* end) {
  const zchar q = t[i];
  std::u16string inner;
  size_t j = i + 1;
  bool closed = false;
  while (j < t.size()) {
    const zchar c = t[j];
    // A backslash before another backslash or either kind of quote gives just the second
    // character; before anything else it stays in the part.
    if (c == '\\' && j + 1 < t.size() && (t[j + 1] == '\\' || IsQuote(t[j + 1]))) {
      inner += t[j + 1];
      j += 2;
    } else if (c == q && j + 1 < t.size() && t[j + 1] == q) {
      // A doubled quote stands for one, so 'it''s' reads as it's.
      inner += q;
      j += 2;
    } else if (c == q) {
      ++j;
      closed = true;
      break;
    } else {
      inner += c;
      ++j;
    }
  }
  // Text between the closing quote and the separator keeps the quotes in the part.
  const size_t stop = closed ? t.find(sep, j) : std::u16string::npos;
  // Without a closing quote the part takes the rest of the text, separators included.
  const size_t partEnd = stop == std::u16string::npos ? t.size() : stop;
  *end = partEnd;
  // With a comma as separator, 'a,b',c gives a,b here, while 'a'x,c falls through and comes back
  // as 'a'x with its quotes.
  if (closed && partEnd == j) return inner;
  std::u16string raw(1, q);
  raw += inner;
  if (closed) raw += q, raw.append(t, j, partEnd - j);
  return raw;
}

}  // namespace

void DecodeNumCodes(std::u16string& t) {
  // The write index w never passes the read index r, since a group of five characters shrinks to
  // one, so the text can be rewritten in place.
  size_t w = 0;
  for (size_t r = 0; r < t.size();) {
    if (t[r] == '\\' && r + 4 < t.size() && t[r + 1] == '#' && ChrIsDigit(t[r + 2]) &&
        ChrIsDigit(t[r + 3]) && ChrIsDigit(t[r + 4])) {
      const int v = (t[r + 2] - '0') * 100 + (t[r + 3] - '0') * 10 + (t[r + 4] - '0');
      // \#065 becomes the character 65, while \#000 and \#256 stay as written.
      if (v >= 1 && v <= 255) {
        t[w++] = static_cast<zchar>(v);
        r += 5;
        continue;
      }
    }
    t[w++] = t[r++];
  }
  t.resize(w);
}

std::vector<std::u16string> SplitParts(const zchar* text, const zchar* sep, bool quoteMode) {
  std::u16string s = sep && *sep ? sep : u"\r";
  UnescTxt(s.data());
  s.resize(TxtLen(s.c_str()));
  DecodeNumCodes(s);
  if (s.empty()) s.assign(1, u'\r');  // an escape that decodes to nothing still needs a separator

  std::u16string t = text ? text : u"";
  DecodeNumCodes(t);
  // When the separator starts with a line break, a backslash right before a CR or LF is dropped
  // and the break itself stays.
  if (s[0] == '\r' || s[0] == '\n') {
    std::u16string kept;
    for (size_t i = 0; i < t.size(); ++i)
      if (!(t[i] == '\\' && i + 1 < t.size() && (t[i + 1] == '\r' || t[i + 1] == '\n'))) kept += t[i];
    t.swap(kept);
  }

  std::vector<std::u16string> parts;
  size_t i = 0;
  for (;;) {
    size_t end;
    if (quoteMode && i < t.size() && IsQuote(t[i])) {
      parts.push_back(QuotedPart(t, i, s, &end));
    } else {
      end = t.find(s, i);
      if (end == std::u16string::npos) end = t.size();
      parts.emplace_back(t, i, end - i);
    }
    // An empty text gets here after one empty part, so the result never has zero parts.
    if (end >= t.size()) break;
    i = end + s.size();
    if (i >= t.size()) {  // the text ends with the separator: an empty last part
      parts.emplace_back();
      break;
    }
  }
  return parts;
}

StrSplitResult StrSplit(const zchar* text, const zchar* sep, const zchar* third, const zchar* fourth) {
  const std::u16string th = third ? third : u"", fo = fourth ? fourth : u"";
  const bool quote = fo == u"apos:Y" || th == u"apos:Y";
  StrSplitResult r;
  // "apos:Y" as the third argument alone asks for quote mode and the node form; as the fourth it
  // leaves the third free to be an index.
  r.node = th.empty() || th == u"xml:Y" || (th == u"apos:Y" && fo != u"apos:Y");
  std::vector<std::u16string> parts = SplitParts(text, sep, quote);
  if (r.node) {
    r.parts = std::move(parts);
    return r;
  }
  // The index counts from 0: for a,b,c the value 1 gives b, -1 gives the count 3, and 3 leaves the
  // text empty.
  const int n = TxtToInt(th.c_str());
  if (n < 0) {
    for (char c : std::to_string(parts.size())) r.txt += static_cast<zchar>(c);
  } else if (static_cast<size_t>(n) < parts.size()) {
    r.txt = parts[n];
  }
  return r;
}
