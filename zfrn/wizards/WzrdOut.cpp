// The shared writer of generated text and its escapes.
#include "zfrn/wizards/WzrdOut.h"

#include <string>

namespace {

// Characters that XML 1.0 cannot carry, even as references.
bool IsXmlBad(zchar c) { return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF; }

bool IsScrEsc(zchar c) { return c == u'\\' || c == u'"' || c == u'\'' || c == u'\r' || c == u'\n'; }

constexpr std::u16string_view kCdEnd = u"]]>";
constexpr std::u16string_view kCdSplit = u"]]]]><![CDATA[>";

// The search resumes behind the sequence just replaced, so the "]]>" inside the inserted text is
// not split again. The two brackets close the first section and the ">" opens the next one.
void AppendSplit(std::u16string& out, std::u16string_view text) {
  size_t from = 0;
  for (size_t at = text.find(kCdEnd); at != std::u16string_view::npos; at = text.find(kCdEnd, from)) {
    out.append(text.substr(from, at - from)).append(kCdSplit);
    from = at + kCdEnd.size();
  }
  out.append(text.substr(from));
}

}  // namespace

std::u16string WzrdEscXml(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (zchar c : text) {
    switch (c) {
      case u'&': out.append(u"&amp;"); break;
      case u'<': out.append(u"&lt;"); break;
      case u'>': out.append(u"&gt;"); break;
      case u'"': out.append(u"&quot;"); break;
      case u'\'': out.append(u"&apos;"); break;
      case u'\t': out.append(u"&#9;"); break;
      case u'\n': out.append(u"&#10;"); break;
      case u'\r': out.append(u"&#13;"); break;
      default:
        // Dropping such a character keeps the document parseable; a character reference to it
        // would be refused too.
        if (!IsXmlBad(c)) out.push_back(c);
    }
  }
  return out;
}

std::u16string WzrdEscScr(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (zchar c : text) {
    // The backslash goes in front and the character itself stays, so a CR becomes a backslash and
    // a real CR, not a letter.
    if (IsScrEsc(c)) out.push_back(u'\\');
    out.push_back(c);
  }
  return out;
}

std::u16string WzrdSplitCData(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  AppendSplit(out, text);
  return out;
}

WzrdOut& WzrdOut::Int(long long v) {
  const std::string s = std::to_string(v);
  // The digits and the minus sign are ASCII, so widening them one by one gives the right
  // characters.
  t_.append(s.begin(), s.end());
  return *this;
}

void WzrdOut::AppendEscXml(std::u16string_view text) { t_.append(WzrdEscXml(text)); }

WzrdOut& WzrdOut::Att(std::u16string_view name, std::u16string_view value) {
  Chr(u' ').Raw(name).Raw(u"=\"");
  AppendEscXml(value);
  return Chr(u'"');
}

WzrdOut& WzrdOut::Att(std::u16string_view name, long long value) {
  return Chr(u' ').Raw(name).Raw(u"=\"").Int(value).Chr(u'"');
}

WzrdOut& WzrdOut::Xml(std::u16string_view text) {
  AppendEscXml(text);
  return *this;
}

WzrdOut& WzrdOut::Esc(std::u16string_view text) {
  t_.append(WzrdEscScr(text));
  return *this;
}

WzrdOut& WzrdOut::Lit(std::u16string_view text) {
  // Pieces end after each backslash that stands right before a double quote.
  size_t cut = 0;
  bool split = false;
  std::u16string pieces = u"\"";
  for (size_t i = 0; i < text.size(); ++i) {
    // The test i > cut keeps i - 1 inside the current piece. For the text a\"b the cut falls at 2,
    // which gives ("a\\" & "\"b").
    if (i > cut && text[i] == u'"' && text[i - 1] == u'\\') {
      pieces.append(WzrdEscScr(text.substr(cut, i - cut))).append(u"\" & \"");
      cut = i;
      split = true;
    }
  }
  pieces.append(WzrdEscScr(text.substr(cut))).push_back(u'"');
  // The parentheses keep the joined literals one operand wherever the caller places them.
  if (split) Chr(u'(').Raw(pieces).Chr(u')');
  else Raw(pieces);
  return *this;
}

WzrdOut& WzrdOut::Comment(std::u16string_view text) {
  zchar prev = 0;
  for (zchar c : text) {
    if (c == u'\r' || c == u'\n') c = u' ';
    // The blank parts the two characters that would end the comment early. A line end was turned
    // into a blank before this test, so prev holds what was really written.
    if (c == u'/' && prev == u'*') t_.push_back(u' ');
    t_.push_back(c);
    prev = c;
  }
  return *this;
}

WzrdOut& WzrdOut::BeginCData() {
  Raw(u"<![CDATA[");
  // An offset stays valid when the text grows and moves in memory, where a pointer would not.
  // There is one mark, so sections cannot be nested.
  cdata_ = t_.size();
  return *this;
}

WzrdOut& WzrdOut::EndCData() {
  if (cdata_ != kNone && t_.find(kCdEnd, cdata_) != std::u16string::npos) {
    // The body is copied out before the text is cut back to the mark, because AppendSplit writes
    // into the same string it would otherwise read from.
    const std::u16string body = t_.substr(cdata_);
    t_.resize(cdata_);
    AppendSplit(t_, body);
  }
  cdata_ = kNone;
  return Raw(kCdEnd);
}
