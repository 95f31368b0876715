// The HTML writer: tag table, builders and the serializer.
//
// Sections: tag table | colours | HtmlA2 | HtmlE2 builders | serializer | HtmlPag2
#include "zfrn/pages/report/HtmlWriter.h"

#include <string>

#include "shared/ztext.h"

// ---- Tag table -------------------------------------------------------------------------------

namespace {

// Builds a tree of HTML elements and writes it as text. The builders end in ChildOf, which looks
// the tag up in the table; the kind found there decides later how WriteHtml closes the element.
// Tabs and line ends are fixed on a child when it is made, from its parent's level, so the writer
// only puts them out. Parents own their children and attributes, and the builders hand back plain
// pointers into the tree. A page is started with NvoPag, filled through the body it returns, and
// read with GetHtmlTxt.
struct TagEntry {
  // Has to be lower case, since HtmlTagKind lowers the name it looks for before comparing.
  const char16_t* tag;
  HtmlKind kind;
};

// The kinds steer the writer and are not a list of HTML's void elements: "hr" and "img" are Normal
// and still close themselves when they have no content, while "option" is Empty because AddOption
// puts its label beside it.
constexpr HtmlKind N = HtmlKind::Normal, E = HtmlKind::Empty, D = HtmlKind::Declaration;

// ORDER html tags: 95 entries. "_vr" groups children without tags of its own.
constexpr TagEntry kTags[] = {
    {u"!doctype", D}, {u"!--", D},        {u"a", N},        {u"abbr", N},     {u"acronym", N},
    {u"address", N},  {u"applet", N},     {u"area", N},     {u"b", N},        {u"base", N},
    {u"basefont", N}, {u"bdo", N},        {u"big", N},      {u"blockquote", N}, {u"body", N},
    {u"br", E},       {u"button", N},     {u"caption", N},  {u"center", N},   {u"cite", N},
    {u"code", N},     {u"col", N},        {u"colgroup", N}, {u"dd", N},       {u"del", N},
    {u"dir", N},      {u"div", N},        {u"dfn", N},      {u"dl", N},       {u"dt", N},
    {u"em", N},       {u"fieldset", N},   {u"font", N},     {u"form", N},     {u"frame", N},
    {u"frameset", N}, {u"h1", N},         {u"h2", N},       {u"h3", N},       {u"h4", N},
    {u"h5", N},       {u"h6", N},         {u"head", N},     {u"hr", N},       {u"html", N},
    {u"i", N},        {u"iframe", N},     {u"img", N},      {u"input", E},    {u"ins", N},
    {u"isindex", N},  {u"kbd", N},        {u"label", N},    {u"legend", N},   {u"li", N},
    {u"link", N},     {u"map", N},        {u"menu", N},     {u"meta", E},     {u"noframes", N},
    {u"noscript", N}, {u"object", N},     {u"ol", N},       {u"optgroup", N}, {u"option", E},
    {u"p", N},        {u"param", N},      {u"pre", N},      {u"q", N},        {u"s", N},
    {u"samp", N},     {u"script", N},     {u"select", N},   {u"small", N},    {u"span", N},
    {u"strike", N},   {u"strong", N},     {u"style", N},    {u"sub", N},      {u"sup", N},
    {u"table", N},    {u"tbody", N},      {u"td", N},       {u"textarea", N}, {u"tfoot", N},
    {u"th", N},       {u"thead", N},      {u"title", N},    {u"tr", N},       {u"tt", N},
    {u"u", N},        {u"ul", N},         {u"var", N},      {u"xmp", N},      {u"_vr", N},
};
static_assert(sizeof kTags / sizeof kTags[0] == 95, "ORDER html tags");

std::u16string Decimal(int v) {
  // Digits and the minus sign are ASCII, so each char widens to one UTF-16 unit unchanged.
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// Expects 0 to 255, which the callers ensure by clamping or masking. 200 gives 200 / 16 = 12 and a
// rest of 8, so "C8".
void PutHex(std::u16string& out, int v) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  out += kHex[(v / 16) & 15];
  out += kHex[v % 16];
}

// A negative length reads up to the terminator; otherwise exactly that many characters are taken,
// so the text must hold them. Null gives an empty string.
std::u16string Copy(const zchar* text, int length) {
  if (!text) return std::u16string();
  return length < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(length));
}

}  // namespace

// For an unknown tag the kind is left untouched, so a caller's default stays in place.
bool HtmlTagKind(const zchar* tag, HtmlKind* kind) {
  if (!tag) return false;
  std::u16string low(tag);
  for (zchar& c : low)
    if (c >= 'A' && c <= 'Z') c = static_cast<zchar>(c + 32);
  for (const TagEntry& e : kTags)
    if (low == e.tag) {
      if (kind) *kind = e.kind;
      return true;
    }
  return false;
}

// ---- Colours ---------------------------------------------------------------------------------

void ClrToHtml(const zchar* colour, zchar* out, int size) {
  if (!out || size <= 0) return;
  std::u16string res;
  const size_t len = TxtLen(colour);
  // A full "#" colour with six hex digits passes through unchanged, in its own letter case.
  bool hex = len == 7 && colour[0] == '#';
  for (size_t i = 1; hex && i < 7; ++i) {
    const zchar c = colour[i];
    hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  if (hex) {
    res = colour;
  } else {
    res = u"#";
    // Anything else is read as up to three decimal parts: "255,128,0" becomes "#FF8000". Parts are
    // clamped and missing ones count as 0, so "300,-5" becomes "#FF0000".
    const zchar* p = colour;
    for (int k = 0; k < 3; ++k) {
      int v = 0;
      // A text starting with "#" that failed the test above gives 0 for that part instead of being
      // parsed.
      if (p && *p && *p != '#') {
        const long r = TxtToLong(p, nullptr, 10);
        v = r < 0 ? 0 : (r > 255 ? 255 : static_cast<int>(r));
      }
      PutHex(res, v);
      while (p && *p && *p != ',') ++p;
      if (p && *p == ',') ++p;
    }
  }
  TxtCpyN(out, res.c_str(), static_cast<size_t>(size));
}

// ---- HtmlA2 ----------------------------------------------------------------------------------

HtmlA2::HtmlA2(const zchar* name, const zchar* value) : name_(Copy(name, -1)), val_(Copy(value, -1)) {}

void HtmlA2::SetName(const zchar* text, int length) { name_ = Copy(text, length); }

void HtmlA2::SetVal(const zchar* text, int length) { val_ = Copy(text, length); }

// ---- HtmlE2 builders -------------------------------------------------------------------------

HtmlE2::HtmlE2(const zchar* tag, const zchar* text, HtmlKind kind, int level)
    : HtmlA2(tag, text), kind_(kind), level_(level) {}

void HtmlE2::AddTxt(const zchar* text, int length) {
  if (!text) return;
  // Texts are joined by a carriage return: "a" then "b" gives "a", CR, "b". An empty text added to
  // existing text still brings the separator.
  if (!val_.empty()) val_ += u'\r';
  val_ += Copy(text, length);
}

HtmlA* HtmlE2::GetAttAt(int index) {
  return index >= 0 && index < GetAttCount() ? atts_[static_cast<size_t>(index)].get() : nullptr;
}

HtmlE* HtmlE2::GetChildAt(int index) {
  return index >= 0 && index < GetChildCount() ? children_[static_cast<size_t>(index)].get() : nullptr;
}

// A name already present keeps its place and gets the value appended, not replaced; AddTd relies
// on this to build one style from two calls. Names are compared with their letter case, and the
// position counts only for a new attribute.
HtmlA* HtmlE2::SetAtt(const zchar* name, const zchar* value, int position) {
  const std::u16string n = Copy(name, -1);
  for (auto& a : atts_)
    if (a->GetName() == n) {
      const std::u16string joined = std::u16string(a->GetVal()) + Copy(value, -1);
      a->SetVal(joined.c_str(), -1);
      return a.get();
    }
  auto att = std::make_unique<HtmlA2>(name, value);
  // Taken before the move below empties att. The vector holds pointers, so the attribute itself
  // does not move when the vector grows.
  HtmlA2* raw = att.get();
  if (position < 0 || position >= GetAttCount()) atts_.push_back(std::move(att));
  else atts_.insert(atts_.begin() + position, std::move(att));
  return raw;
}

HtmlE2* HtmlE2::ChildOf(const zchar* tag, const zchar* text, int indent, int lineEnd, int levelStep) {
  HtmlKind kind = HtmlKind::Normal;
  // An unknown tag adds nothing and returns null. A null tag is allowed and makes a text node, an
  // element with an empty name.
  if (tag && !HtmlTagKind(tag, &kind)) return nullptr;
  // The tag keeps the letter case it was passed in, although the lookup ignores it; that is how
  // "!DOCTYPE" stays in capitals.
  auto child = std::make_unique<HtmlE2>(tag ? tag : u"", text, tag ? kind : HtmlKind::Normal, level_ + levelStep);
  if (indent > 0) {
    child->prefix.assign(static_cast<size_t>(indent), u'\t');
    child->hasPrefix = true;
  }
  if (lineEnd) {
    child->suffix = u"\r";
    child->hasSuffix = true;
  }
  children_.push_back(std::move(child));
  return children_.back().get();
}

HtmlE* HtmlE2::NvoChild(const zchar* tag, const zchar* text, int indent, int lineEnd, int levelStep) {
  return ChildOf(tag, text, indent, lineEnd, levelStep);
}

// The usual layout: an element at level 2 gets a child with three tabs, a line end and level 3.
HtmlE* HtmlE2::Child(const zchar* tag, const zchar* text) { return ChildOf(tag, text, level_ + 1, 1, 1); }

void HtmlE2::SetClrTxt(const zchar* colour) {
  // An empty text would convert to "#000000", so it is stopped here and the attribute stays
  // absent.
  if (!colour || !*colour) return;
  zchar buf[10];
  ClrToHtml(colour, buf, 10);
  SetAtt(u"color", buf, -1);
}

void HtmlE2::SetClr(int red, int green, int blue) {
  std::u16string v = u"#";
  // Masking wraps where ClrToHtml clamps: 256 becomes 0 here, not 255.
  PutHex(v, red & 255), PutHex(v, green & 255), PutHex(v, blue & 255);
  SetAtt(u"color", v.c_str(), -1);
}

void HtmlE2::SetBgClrTxt(const zchar* colour) {
  if (!colour || !*colour) return;
  zchar buf[10];
  ClrToHtml(colour, buf, 10);
  SetAtt(u"bgcolor", buf, -1);
}

void HtmlE2::SetBgClr(int red, int green, int blue) {
  std::u16string v = u"#";
  PutHex(v, red & 255), PutHex(v, green & 255), PutHex(v, blue & 255);
  SetAtt(u"bgcolor", v.c_str(), -1);
}

void HtmlE2::SetBackground(const zchar* text) { SetAtt(u"background", text, -1); }

// Every code other than 1 means left, so a caller that wants no attribute must not call this, as
// AddH does for 0.
void HtmlE2::SetAlign(int code) { SetAtt(u"align", code == 1 ? u"right" : u"left", -1); }

HtmlE* HtmlE2::AddTxtNode(const zchar* text) { return Child(nullptr, text); }
HtmlE* HtmlE2::AddBr() { return Child(u"br", nullptr); }
HtmlE* HtmlE2::AddHr() { return Child(u"hr", nullptr); }
// "!--" is a Declaration, so the writer places the text inside the tag: "note" comes out as "<!--
// note-->".
HtmlE* HtmlE2::AddComment(const zchar* text) { return Child(u"!--", text); }
HtmlE* HtmlE2::AddFont(const zchar* text) { return Child(u"font", text); }

HtmlE* HtmlE2::AddForm(const zchar* name, const zchar* action, const zchar* method, const zchar* enctype) {
  // Child returns null only for a tag missing from the table. "form" is listed, so the result is
  // used untested, as in the other builders with a fixed tag.
  HtmlE* f = Child(u"form", nullptr);
  if (name) f->SetAtt(u"name", name, -1);
  if (action) f->SetAtt(u"action", action, -1);
  if (method) f->SetAtt(u"method", method, -1);
  if (enctype) f->SetAtt(u"enctype", enctype, -1);
  return f;
}

HtmlE* HtmlE2::AddInput(int type, const zchar* name, const zchar* value, int size, int checked) {
  static const char16_t* const kTypes[] = {u"text", u"password", u"checkbox", u"radio", u"button", u"submit", u"reset"};
  HtmlE* in = Child(u"input", nullptr);
  // Type 3 picks "checkbox"; a number outside 1 to 7 falls back to "text", and 0 leaves the
  // attribute out.
  if (type) in->SetAtt(u"type", type >= 1 && type <= 7 ? kTypes[type - 1] : u"text", -1);
  if (name) in->SetAtt(u"name", name, -1);
  if (value) in->SetAtt(u"value", value, -1);
  if (checked) in->SetAtt(u"checked", u"checked", -1);
  if (size) in->SetAtt(u"size", Decimal(size).c_str(), -1);
  return in;
}

HtmlE* HtmlE2::AddSelect(const zchar* name) {
  HtmlE* s = Child(u"select", nullptr);
  if (name) s->SetAtt(u"name", name, -1);
  return s;
}

HtmlE* HtmlE2::AddTextArea(int rows, int cols, const zchar* name, const zchar* text) {
  HtmlE* t = Child(u"textarea", text);
  if (name) t->SetAtt(u"name", name, -1);
  if (rows) t->SetAtt(u"rows", Decimal(rows).c_str(), -1);
  if (cols) t->SetAtt(u"cols", Decimal(cols).c_str(), -1);
  return t;
}

HtmlE* HtmlE2::AddOption(const zchar* value, const zchar* label, int selected) {
  // No line end here, because the label follows on the same line as a sibling text node that
  // carries it: value "1" with label "One" gives "<option value="1"/>One". The element returned is
  // the option, not its label.
  HtmlE* o = ChildOf(u"option", nullptr, level_ + 1, 0, 1);
  o->SetAtt(u"value", value, -1);
  if (selected) o->SetAtt(u"selected", u"selected", -1);
  ChildOf(nullptr, label, 0, 1, 1);
  return o;
}

HtmlE* HtmlE2::AddH(const zchar* text, int level, int align) {
  if (level < 1 || level > 9) return nullptr;
  const char16_t tag[3] = {u'h', static_cast<char16_t>(u'0' + level), 0};
  HtmlE* h = Child(tag, text);
  // Levels 7 to 9 pass the range test, but the table ends at "h6", so Child returns null for them.
  if (h && align) h->SetAlign(align);
  return h;
}

HtmlE* HtmlE2::AddFieldset(const zchar* legend) {
  HtmlE2* f = static_cast<HtmlE2*>(Child(u"fieldset", nullptr));
  // The legend is a child of the fieldset, which is itself one level deeper than this element,
  // hence two tabs more than level_.
  f->ChildOf(u"legend", legend, level_ + 2, 1, 1);
  return f;
}

HtmlE* HtmlE2::AddTable(int border, int cellpadding, int cellspacing, int frame) {
  static const char16_t* const kFrames[] = {u"border", u"box", u"void", u"above", u"below",
                                            u"hsides", u"vsides", u"lhs", u"rhs"};
  HtmlE* t = Child(u"table", nullptr);
  if (border > 0) t->SetAtt(u"border", Decimal(border).c_str(), -1);
  if (cellpadding) t->SetAtt(u"cellpadding", Decimal(cellpadding).c_str(), -1);
  if (cellspacing) t->SetAtt(u"cellspacing", Decimal(cellspacing).c_str(), -1);
  // Frames count from 1, so 2 picks "box"; a non-zero number outside 1 to 9 becomes "border".
  if (frame) t->SetAtt(u"frame", frame >= 1 && frame <= 9 ? kFrames[frame - 1] : u"border", -1);
  return t;
}

HtmlE* HtmlE2::AddTh(const zchar* text, int colspan, int rowspan) {
  HtmlE* th = Child(u"th", text);
  if (colspan > 0) th->SetAtt(u"colspan", Decimal(colspan).c_str(), -1);
  if (rowspan > 0) th->SetAtt(u"rowspan", Decimal(rowspan).c_str(), -1);
  return th;
}

HtmlE* HtmlE2::AddTd(const zchar* text, int colspan, int rowspan, int minWidth, int minHeight) {
  HtmlE* td = Child(u"td", text);
  // A span of 1 is left out here, while AddTh writes it.
  if (colspan > 1) td->SetAtt(u"colspan", Decimal(colspan).c_str(), -1);
  if (rowspan > 1) td->SetAtt(u"rowspan", Decimal(rowspan).c_str(), -1);
  // Widths and heights shrink to 88 percent in whole numbers: 100 gives 88, 50 gives 44. Both go
  // into "style", where SetAtt appends the second to the first, so the "; " after the width
  // separates them: "min-width:88px; min-height:44px".
  if (minWidth > 0) td->SetAtt(u"style", (u"min-width:" + Decimal(minWidth * 88 / 100) + u"px; ").c_str(), -1);
  if (minHeight > 0) td->SetAtt(u"style", (u"min-height:" + Decimal(minHeight * 88 / 100) + u"px").c_str(), -1);
  return td;
}

// ---- Serializer ------------------------------------------------------------------------------

void HtmlE2::WriteHtml(std::u16string& out) const {
  const bool hasKids = !children_.empty();
  const bool hasTxt = !val_.empty();
  // A font without content vanishes completely, its tabs and line end included, even when it has
  // attributes.
  if (name_ == u"font" && !hasKids && !hasTxt) return;
  if (hasPrefix) out += prefix;
  const bool grouping = name_ == u"_vr";
  if (!name_.empty() && !grouping) {
    out += u'<';
    out += name_;
    for (const auto& a : atts_) {
      if (a->Name().empty()) continue;
      // An attribute's own prefix replaces the separating space; an empty one still gets the
      // space, so that names do not run into the text before them.
      if (a->hasPrefix && !a->prefix.empty()) out += a->prefix;
      else out += u' ';
      out += a->Name();
      out += u"=\"";
      out += a->Val();
      out += u'"';
      if (a->hasSuffix) out += a->suffix;
    }
    if (kind_ == HtmlKind::Declaration && hasTxt) {
      out += u' ';
      out += val_;
      if (name_ == u"!--") out += u"--";
    }
    // A declaration ends with a plain ">". Normal and Empty elements without text or children
    // close themselves, so an empty cell is written "<td/>".
    const bool open = (kind_ != HtmlKind::Normal && kind_ != HtmlKind::Empty) || hasKids || hasTxt;
    out += open ? u">" : u"/>";
  }
  if (kind_ == HtmlKind::Normal && hasTxt) out += val_;
  // The line end goes here for whatever is already complete, and after a start tag whose children
  // follow on their own lines. A named Normal element with text alone waits for its end tag, so
  // "<td>x</td>" stays on one line.
  if (hasSuffix && (kind_ != HtmlKind::Normal || hasKids || !hasTxt || name_.empty())) out += suffix;
  if (kind_ == HtmlKind::Normal)
    for (const auto& c : children_) c->WriteHtml(out);
  // These have no end tag to write. The page root also leaves here: its name is empty, so only its
  // children appear.
  if (kind_ != HtmlKind::Normal || (!hasKids && !hasTxt) || name_.empty()) return;
  // Repeats the tabs so that the end tag lines up with its start tag; with text alone the end tag
  // follows on the same line.
  if (hasKids && hasPrefix) out += prefix;
  if (grouping) {
    if (hasSuffix) out += suffix;
    return;
  }
  out += u"</";
  out += name_;
  out += u'>';
  if (hasSuffix) out += suffix;
}

// ---- HtmlPag2 --------------------------------------------------------------------------------

HtmlPag2::HtmlPag2() : HtmlE2(u"", u"", HtmlKind::Normal, 0) {}

HtmlE* HtmlPag2::NvoPag(const zchar* title) {
  // The previous page's elements go here, so pointers obtained from an earlier call must not be
  // used afterwards.
  DelChildren();
  ChildOf(u"!DOCTYPE",
          u"html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
          u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"",
          0, 1, 0);
  HtmlE2* html = ChildOf(u"html", u"", 0, 1, 0);
  HtmlE2* head = html->ChildOf(u"head", nullptr, 0, 1, 1);
  HtmlE* meta = head->ChildOf(u"meta", nullptr, 1, 1, 1);
  meta->SetAtt(u"http-equiv", u"content-type", -1);
  meta->SetAtt(u"content", u"text/html;", -1);
  if (title) head->ChildOf(u"title", title, 1, 1, 1);
  // The body has level 0 like "html", so its children made through Child start with one tab.
  return html->ChildOf(u"body", nullptr, 0, 1, 0);
}

const zchar* HtmlPag2::GetHtmlTxt() {
  // The whole tree is written again on each call, and the pointer returned holds only until the
  // next call or the end of the page object.
  text_.clear();
  text_.shrink_to_fit();
  WriteHtml(text_);
  return text_.c_str();
}
