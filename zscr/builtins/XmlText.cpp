// The HTML writer, catXml, the CSV text and sortXml.
#include "zscr/builtins/XmlText.h"

#include <string_view>
#include <vector>

#include "shared/ztext.h"
#include "text/zstring.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {

// ---- HTML -----------------------------------------------------------------------------

// The writer fills one local buffer and hands it to the caller's builder once.
using Out = std::u16string;

void Indent(Out& out, int level) { out.append(static_cast<size_t>(level) * 2, u' '); }

// Escapes just the ampersand and the double quote, the character that would end the attribute.
void PutAttVal(Out& out, const zchar* v) {
  for (; *v; ++v) {
    if (*v == '&') out += u"&amp;";
    else if (*v == '"') out += u"&quot;";
    else out += *v;
  }
}

void WriteHtml(int level, EXml* e, Out& out, int depth) {
  // Elements at the depth limit and below are left out of the output, which bounds the recursion.
  if (depth >= kHtmlMaxDepth) return;
  const std::u16string_view name = e->GetName();
  const zchar* val = e->GetVal();
  const size_t kids = e->GetChildCount(nullptr);
  // An element without a name writes no tag, just its value on a line of its own and then its
  // children.
  if (name.empty()) {
    if (*val) {
      Indent(out, level);
      out += val;
      out += u"\r\n";
    }
    // Level 0 stays 0 here, so the children of a nameless top element are not indented.
    for (size_t i = 0; i < kids; ++i) WriteHtml(level ? level + 1 : 0, e->GetChildAt(i), out, depth + 1);
    return;
  }
  Indent(out, level);
  out += u'<';
  out += e->GetName();
  for (size_t i = 0; i < e->GetAttCount(); ++i) {
    out += u' ';
    out += e->GetAttName(i);
    const zchar* v = e->GetAttValAt(i);
    // An attribute with an empty value is written as its name alone.
    if (*v) {
      out += u"=\"";
      PutAttVal(out, v);
      out += u'"';
    }
  }
  const bool comment = name == u"!--", script = name == u"%";
  const bool span = name == u"span";
  if (!comment && !script)
    out += (kids || *val || span || name == u"input" || name == u"br") ? u">" : u"/>";
  if (*val) out += val;
  // A value without children stays on one line with its tags, as in <b>x</b>; children start on a
  // new line.
  if (kids || !*val) {
    out += u"\r\n";
    for (size_t i = 0; i < kids; ++i) WriteHtml(level + 1, e->GetChildAt(i), out, depth + 1);
  }
  // An empty br ends as <br> and an empty td as <td/>, with no closing tag; span gets one even
  // when empty.
  if (!kids && !*val && !span) return;
  if (kids || span) Indent(out, level);
  if (comment) {
    out += u" -->";
  } else if (script) {
    out += u"%>";
  } else {
    out += u"</";
    out += e->GetName();
    out += u'>';
  }
  out += u"\r\n";
}

// ---- catXml ---------------------------------------------------------------------------

// The value without the removal texts (tried in order at each position); with collapse,
// blanks are collapsed in place of removing the first text.
std::u16string Clean(std::u16string_view v, const zchar* const* rm, int count) {
  // A single blank as the first removal text turns collapsing on. It must then be skipped in the
  // removal loop, or every blank would go.
  const bool collapse = count > 0 && std::u16string_view(rm[0]) == u" ";
  std::u16string out;
  size_t i = 0;
  if (collapse)
    while (i < v.size() && v[i] == ' ') ++i;
  while (i < v.size()) {
    bool removed = false;
    for (int k = collapse ? 1 : 0; k < count && !removed; ++k) {
      const std::u16string_view r = rm[k];
      // The match is made against the input and not the output, so text joined by a removal is not
      // matched again: taking "ab" out of "aabb" leaves "ab".
      if (!r.empty() && v.substr(i, r.size()) == r) i += r.size(), removed = true;
    }
    if (removed) continue;
    // Looks at the last character written, so blanks on both sides of a removed text merge too: "a
    // - b" without "-" becomes "a b".
    if (collapse && v[i] == ' ' && !out.empty() && out.back() == ' ') {
      ++i;
      continue;
    }
    out += v[i++];
  }
  // Runs are already collapsed, so at most one blank can be left at the end.
  if (collapse && out.size() > 1 && out.back() == ' ') out.pop_back();
  return out;
}

// Where a "//" comment starts outside quoted texts; npos when there is none.
size_t CommentAt(std::u16string_view line) {
  zchar quote = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const zchar c = line[i];
    if (quote) {
      // Skips the character after a backslash, so an escaped quote does not end the quoted text.
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
      return i;
    }
  }
  return std::u16string_view::npos;
}

// A script line compacted: "" when it holds nothing but a comment; leading blanks become
// one, the comment and the trailing blanks go.
std::u16string Compact(std::u16string_view v) {
  size_t b = 0;
  while (b < v.size() && (v[b] == ' ' || v[b] == '\t')) ++b;
  if (b == v.size() || v.substr(b, 2) == u"//") return u"";
  std::u16string_view body = v.substr(b);
  // With no comment CommentAt gives npos, and substr then keeps the whole line.
  body = body.substr(0, CommentAt(body));
  while (!body.empty() && (body.back() == ' ' || body.back() == '\t')) body.remove_suffix(1);
  // Compact mode joins lines without a separator, so this blank keeps an indented line apart from
  // the one before. "  x = 1; // n" becomes " x = 1;".
  std::u16string out = b ? u" " : u"";
  out += body;
  return out;
}

}  // namespace

void HtmlWrite(int level, EXml* elm, zstring* out) {
  if (!elm || !out) return;
  Out buf;
  // A negative level has to become 0, because Indent converts it to an unsigned size.
  WriteHtml(level < 0 ? 0 : level, elm, buf, 0);
  out->AddTxt(buf.c_str());
}

std::u16string CatXml(EXml* data, const zchar* separator, const zchar* const* removals, int count) {
  std::u16string out;
  if (!data) return out;
  const std::u16string_view sep = separator ? separator : u"";
  // This separator is a switch and is never written to the output.
  const bool compact = sep == u"_z_compact";
  const size_t n = data->GetChildCount(nullptr);
  for (size_t i = 0; i < n; ++i) {
    std::u16string v = Clean(data->GetChildAt(i)->GetVal(), removals, count);
    if (compact) {
      out += Compact(v);
      continue;
    }
    // Empty values keep their separators, so a, an empty value and c joined with ";" give "a;;c".
    if (i) out += sep;
    out += v;
  }
  return out;
}

std::u16string CsvText(EXml* data, const zchar* delimiter, const zchar* quote) {
  std::u16string out;
  if (!data) return out;
  const zchar delim = delimiter && *delimiter ? delimiter[0] : u'\t';
  // A null or empty quote gives 0, and values are then written as they are, even when they contain
  // the delimiter.
  const zchar q = quote ? quote[0] : 0;
  for (size_t r = 0; r < data->GetChildCount(nullptr); ++r) {
    if (r) out += u'\r';
    EXml* row = data->GetChildAt(r);
    for (size_t c = 0; c < row->GetChildCount(nullptr); ++c) {
      if (c) out += delim;
      const zchar* v = row->GetChildAt(c)->GetVal();
      if (!q) {
        out += v;
        continue;
      }
      out += q;
      for (; *v; ++v) {
        // Quotes inside a value are doubled, so 5" is written as "5""" when the quote is the
        // double quote.
        if (*v == q) out += q;
        out += *v;
      }
      out += q;
    }
  }
  return out;
}

void SortXml(const XmlTbl& xml, EXml* data, const zchar* const* args, int count) {
  // args: key, descending, type, date format, rename, depth, then the steps.
  if (!data || !xml.NvoElm || count < 6) return;
  // Arguments that are null or past the count read as the empty text, so the code below needs no
  // checks of its own.
  auto arg = [&](int i) { return i < count && args[i] ? args[i] : u""; };
  EXml* target = data;
  for (int i = 6; i < count && *arg(i) && target; ++i) target = target->GetChild(arg(i), 0, 0, 0);
  // A missing step returns before the sort description is created, so nothing has to be released
  // here.
  if (!target) return;

  // This element belongs to this function until DelElm at the end; a return added in between would
  // have to release it as well.
  EXml* spec = xml.NvoElm();
  spec->SetAttVal(u"des", arg(1));
  spec->SetAttVal(u"fmt", arg(3));
  if (std::u16string_view(arg(0)) == u"z_name") spec->SetAttVal(u"name", u"Y");
  EXml* key = spec->AddChild(u"r0", nullptr);
  key->SetAttVal(u"cmp", arg(0));
  key->SetAttVal(u"type", arg(2));
  if (TxtToInt(arg(4))) spec->SetAttVal(u"bRename", u"1");

  // The rows are the children of every element depth levels below the target, visited
  // breadth-first level by level.
  std::vector<EXml*> level{target};
  // Depth 0 sorts the target's own children, depth 1 the children of each of its children. The
  // loop stops early once a level has no elements.
  for (int d = TxtToInt(arg(5)); d >= 1 && !level.empty(); --d) {
    std::vector<EXml*> next;
    for (EXml* e : level)
      for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) next.push_back(e->GetChildAt(i));
    level.swap(next);
  }
  // One description serves all the elements, and each sorts its children separately, so no row
  // changes its parent.
  for (EXml* e : level) e->SortChildren(spec);
  xml.DelElm(spec);
}
