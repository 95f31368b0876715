// WzrdOut: the writer of generated text that every wizard shares: lines that end with CR
// alone, tab indentation, elements with their attributes in the order they are written,
// and each outside text escaped for the place it lands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ZDefs.h"

// The line end of all generated text.
inline constexpr zchar kWzrdEol = u'\r';

// The writer keeps one growing text. Raw and Line take the generator's own text as it is;
// every text that comes from a definition, a translation or the server goes through Att,
// Xml, Esc or Lit, which escape it for an attribute value, element content or a script
// string literal. A script or any other text inside a CDATA section is written between
// BeginCData and EndCData, which splits every "]]>" written in between.
class WzrdOut {
public:
  explicit WzrdOut(size_t reserve = 0) { t_.reserve(reserve); }

  // ---- Plain text ------------------------------------------------------------------------
  WzrdOut& Raw(std::u16string_view text) { t_.append(text); return *this; }
  WzrdOut& Chr(zchar c) { t_.push_back(c); return *this; }
  WzrdOut& Int(long long v);
  WzrdOut& Eol() { t_.push_back(kWzrdEol); return *this; }
  WzrdOut& Tabs(int n) { if (n > 0) t_.append(static_cast<size_t>(n), u'\t'); return *this; }
  // Tabs, the text as it is, a line end.
  WzrdOut& Line(int tabs, std::u16string_view text) { return Tabs(tabs).Raw(text).Eol(); }

  // ---- XML -------------------------------------------------------------------------------
  WzrdOut& Open(std::u16string_view tag) { return Chr(u'<').Raw(tag); }  // "<tag"
  // ` name="value"`, the value entity-escaped.
  WzrdOut& Att(std::u16string_view name, std::u16string_view value);
  WzrdOut& Att(std::u16string_view name, long long value);
  WzrdOut& End() { return Chr(u'>'); }            // ends a start tag
  WzrdOut& EndEmpty() { return Raw(u"/>"); }      // ends an empty-element tag
  WzrdOut& Close(std::u16string_view tag) { return Raw(u"</").Raw(tag).Chr(u'>'); }
  WzrdOut& Empty(std::u16string_view tag) { return Open(tag).EndEmpty(); }  // "<tag/>"
  // Element content, entity-escaped.
  WzrdOut& Xml(std::u16string_view text);

  // ---- Script ----------------------------------------------------------------------------
  // The backslash form (a backslash before \ " ' CR and LF), without quotes.
  WzrdOut& Esc(std::u16string_view text);
  // A string literal holding the text: the backslash form between double quotes. Where
  // the text has a backslash right before a double quote, the literal is two literals
  // joined with "&" inside parentheses: the script tokenizer ends a literal at a quote
  // that follows a backslash pair, so the one-literal form would end early there.
  WzrdOut& Lit(std::u16string_view text);
  // Text for the inside of a script block comment: "*/" becomes "* /", CR and LF blanks.
  WzrdOut& Comment(std::u16string_view text);
  // "<![CDATA[" and the mark of where the section's text starts.
  WzrdOut& BeginCData();
  // Every "]]>" written since BeginCData becomes "]]]]><![CDATA[>", then "]]>".
  WzrdOut& EndCData();

  // ---- The text --------------------------------------------------------------------------
  const std::u16string& Txt() const { return t_; }
  std::u16string& Str() { return t_; }
  size_t Size() const { return t_.size(); }
  void Clear() { t_.clear(); cdata_ = kNone; }

private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  void AppendEscXml(std::u16string_view text);

  std::u16string t_;
  size_t cdata_ = kNone;  // where the open CDATA section's text starts
};

// The five entities in place of & < > " and '; TAB, LF and CR as character references
// (kept through a parser's normalisation of attribute values); other characters that XML
// cannot hold are left out.
std::u16string WzrdEscXml(std::u16string_view text);
// The backslash form of the text (a backslash before \ " ' CR and LF).
std::u16string WzrdEscScr(std::u16string_view text);
// "]]>" split as "]]]]><![CDATA[>", for text written into a CDATA section.
std::u16string WzrdSplitCData(std::u16string_view text);
