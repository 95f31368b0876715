// Attribute lists (a:b,c:'d' and a=b c='d') and expression tokens.
#include <string>

#include "zxml/EXml2.h"
#include "zxml/NoThrow.h"
#include "zxml/Scan.h"

// ORDER kCharClass: indexed by the character code.
const uint8_t kCharClass[128] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, kWhite, kWhite, 0, 0, kWhite, 0, 0,  // 0x00 TAB LF CR
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                  // 0x10
    // blank ! " # $ % & ' ( ) * + , - . /
    kWhite, kOper, kQuote, 0, 0, kOper, 0, kQuote, kOper, kOper, kOper, kOper, kOper, kOper, 0, kOper,
    // 0-9 : ; < = > ?
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kOper, kOper, kOper, kOper, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x40
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x50
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x60
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x70
};
static_assert(sizeof(kCharClass) == 128);

namespace {

using View = std::u16string_view;
constexpr size_t npos = View::npos;

// Blanks (code 32 only) at the start are skipped; those at the end stay.
View SkipBlanks(View v) {
  size_t i = 0;
  while (i < v.size() && v[i] == u' ') ++i;
  return v.substr(i);
}

}  // namespace

// list -> item { "," item }; item -> [ name ":" { ... ":" } ] value
// Only the text after the last unquoted colon is the value; the name is the text before
// the first one, blanks included. Items without a colon become c0, c1 ...
void EXml2::ParseColonLst(const zchar* text) {
  if (!text || !*text) return;
  NoThrow([&] {
    const std::u16string copy(text);  // text may be one of this element's own values
    const View s(copy);
    int coded = 0;
    size_t start = 0, firstColon = npos, valStart = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
      zchar c = i < s.size() ? s[i] : 0;
      if (c == u'\'' && !IsEscaped(s, i)) {
        size_t j = CloseQuote(s, i);
        if (j == npos) return;  // the unfinished item is dropped
        i = j;
        continue;
      }
      if (c == u':') {
        if (firstColon == npos) firstColon = i;
        valStart = i + 1;
        continue;
      }
      if (c != u',' && c != 0) continue;
      if (firstColon == npos) valStart = start;
      const std::u16string val(Unquote(SkipBlanks(s.substr(valStart, i - valStart))));
      if (firstColon != npos)
        SetAttValRaw(std::u16string(s.substr(start, firstColon - start)).c_str(), val.c_str());
      else
        SetAttValByCode(u'c', coded++, val.c_str());
      start = i + 1;
      firstColon = npos;
    }
  });
}

// list -> { item }; item -> word | name "=" value; value -> "'" ... "'" | word
// Words end at a blank or at an equals sign that is not their first character.
void EXml2::ParseEqLst(const zchar* text) {
  NoThrow([&] {
    const std::u16string copy(text ? text : u"");
    Clear();
    const View s(copy);
    int coded = 0;
    size_t i = 0;
    for (;;) {
      while (i < s.size() && s[i] == u' ') ++i;
      if (i >= s.size()) return;
      size_t w = i;
      while (i < s.size() && s[i] != u' ' && (s[i] != u'=' || i == w)) ++i;
      const std::u16string word(s.substr(w, i - w));
      if (i >= s.size() || s[i] == u' ') {
        SetAttValByCode(u'c', coded++, word.c_str());
        continue;
      }
      ++i;  // past "="
      while (i < s.size() && s[i] == u' ') ++i;
      View val;
      if (i < s.size() && s[i] == u'\'') {
        size_t j = CloseQuote(s, i);
        if (j == npos) return;  // an unclosed quote drops the item and ends the list
        val = s.substr(i + 1, j - i - 1);
        i = j + 1;
      } else {
        size_t v = i;
        while (i < s.size() && s[i] != u' ') ++i;
        val = s.substr(v, i - v);
      }
      SetAttValRaw(word.c_str(), std::u16string(val).c_str());
    }
  });
}

// tokens -> { white } { token { white } }; token -> operator | run of other characters, in
// which a quoted stretch (quotes included) may hold white space and operators.
void EXml2::ParseTokens(const zchar* text) {
  NoThrow([&] {
    const std::u16string copy(text ? text : u"");
    DelChildren();
    const View s(copy);
    int n = 0;
    size_t i = 0;
    while (i < s.size() && HasClass(s[i], kWhite)) ++i;
    while (i < s.size()) {
      size_t t = i;
      if (HasClass(s[i], kOper)) {
        ++i;
      } else {
        while (i < s.size() && !HasClass(s[i], kWhite | kOper)) {
          if (HasClass(s[i], kQuote) && !IsEscaped(s, i)) {
            size_t j = CloseQuote(s, i);
            i = j == npos ? s.size() : j + 1;
          } else {
            ++i;
          }
        }
      }
      zchar buf[kNumTxtRoom];
      AppendKid(NewKid(CodedName(buf, u'r', n++), std::u16string(s.substr(t, i - t)).c_str()));
      while (i < s.size() && HasClass(s[i], kWhite)) ++i;
    }
  });
}
