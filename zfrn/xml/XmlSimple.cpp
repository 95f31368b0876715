// Simple types: the 44 built-in checkers, restrictions with their facets, lists and unions.
//
// Sections: built-in table | strings | numbers | dates and times | simpleType checker |
// restriction | lists and unions
#include "zfrn/xml/XmlSimple.h"

#include <string>
#include <string_view>

#include "shared/ztext.h"
#include "zfrn/xml/XmlDct.h"
#include "zfrn/xml/XmlSch.h"

namespace {

// Checks text values against schema simple types. NvoBuiltinType makes the checker for a built-in
// name, and XmlSmplBase turns a declaration's children into restriction, list and union checkers
// that a value must all pass. Those hold declarations found through LookUp and check against them
// with XmlSch::CheckValue, so a value is passed on from one declaration to the next. Mistakes in a
// declaration are recorded with XmlDct::SetErr while construction goes on. Check gives nonzero for
// an accepted value, and Length gives the count that the length facets compare.
std::u16string_view View(const zchar* s) { return s ? std::u16string_view(s) : std::u16string_view(); }

bool Is(const XmlSch* e, const zchar* key) { return e && TxtCmp(e->KeyName(), key) == 0; }

// A reference value and its prefix: the prefix the parser kept apart, else the part before
// the last ":" of the value.
struct Ref {
  std::u16string prefix, local;
  // Tells a missing prefix from an empty one: :x has a prefix of no characters, x has none at all.
  bool hasPrefix = false;
};

// With a kept prefix the value is taken whole as the local name, even if it holds a colon. Without
// one, xs:int splits into xs and int.
Ref SplitRef(std::u16string_view value, const zchar* keptPrefix) {
  Ref r;
  if (keptPrefix && *keptPrefix) {
    r.prefix = keptPrefix;
    r.hasPrefix = true;
    r.local = value;
    return r;
  }
  size_t colon = value.rfind(u':');
  if (colon == std::u16string_view::npos) {
    r.local = value;
  } else {
    r.prefix = value.substr(0, colon);
    r.hasPrefix = true;
    r.local = value.substr(colon + 1);
  }
  return r;
}

// The value may be a view into a longer text, so the strings in r supply the NUL-terminated copies
// that FindDeclUp takes. They last only for this call.
XmlSch* LookUp(XmlSch* from, const zchar* kind, std::u16string_view value, const zchar* prefix) {
  Ref r = SplitRef(value, prefix);
  return from->FindDeclUp(r.hasPrefix ? r.prefix.c_str() : nullptr, kind, r.local.c_str());
}

// Items of a list value: runs between blanks; single characters are neither counted nor
// checked. Each item is handed over NUL-terminated in one buffer reused for all of them.
template <class Fn>
int ForItems(const zchar* value, Fn fn) {
  // For the value "ab c de" fn sees ab and de, and the result is 2. Only the blank separates
  // items, so a tab stays inside one.
  std::u16string_view v = View(value);
  std::u16string item;
  size_t i = 0;
  int count = 0;
  while (i < v.size()) {
    while (i < v.size() && v[i] == u' ') ++i;
    size_t start = i;
    while (i < v.size() && v[i] != u' ') ++i;
    if (i - start > 1) {
      ++count;
      item.assign(v.substr(start, i - start));
      // The first refusal ends the walk with -1, which callers can tell from 0, the count of a
      // value without items.
      if (!fn(item)) return -1;
    }
  }
  return count;
}

}  // namespace

// ---- Built-in table ----------------------------------------------------------------------

namespace {

enum class Family { kString, kNumber, kDate };

struct Builtin {
  const zchar* name;
  // Selects the checker class that NvoBuiltinType creates; the code then selects the rule inside
  // that class.
  Family family;
  int code;
};

// ORDER Builtins: the order in which the meta-schema declares them.
constexpr Builtin kBuiltins[] = {
    {u"string", Family::kString, kSmplString},
    {u"normalizedString", Family::kString, kSmplNormalized},
    {u"token", Family::kString, kSmplToken},
    {u"Name", Family::kString, 160},
    {u"QName", Family::kString, 161},
    {u"NCName", Family::kString, 162},
    {u"anyURI", Family::kString, 163},
    {u"language", Family::kString, 164},
    {u"ID", Family::kString, 165},
    {u"IDREF", Family::kString, 166},
    {u"IDREFS", Family::kString, 167},
    {u"ENTITY", Family::kString, 168},
    {u"ENTITIES", Family::kString, 169},
    {u"NOTATION", Family::kString, 170},
    {u"NMTOKEN", Family::kString, 171},
    {u"NMTOKENS", Family::kString, 172},
    {u"byte", Family::kNumber, kSmplByte},
    {u"unsignedByte", Family::kNumber, kSmplUByte},
    {u"integer", Family::kNumber, kSmplInteger},
    {u"positiveInteger", Family::kNumber, kSmplPositive},
    {u"negativeInteger", Family::kNumber, kSmplNegative},
    {u"nonNegativeInteger", Family::kNumber, kSmplNonNegative},
    {u"nonPositiveInteger", Family::kNumber, kSmplNonPositive},
    {u"int", Family::kNumber, kSmplInt},
    {u"unsignedInt", Family::kNumber, kSmplUInt},
    {u"long", Family::kNumber, kSmplLong},
    {u"unsignedLong", Family::kNumber, kSmplULong},
    {u"short", Family::kNumber, kSmplShort},
    {u"unsignedShort", Family::kNumber, kSmplUShort},
    {u"decimal", Family::kNumber, kSmplDecimal},
    {u"float", Family::kNumber, kSmplFloat},
    {u"double", Family::kNumber, kSmplDouble},
    {u"boolean", Family::kNumber, kSmplBoolean},
    {u"base64Binary", Family::kNumber, kSmplBase64},
    {u"hexBinary", Family::kNumber, kSmplHex},
    {u"time", Family::kDate, kSmplTime},
    {u"dateTime", Family::kDate, kSmplDateTime},
    {u"duration", Family::kDate, kSmplDuration},
    {u"date", Family::kDate, kSmplDate},
    {u"gMonth", Family::kDate, kSmplGMonth},
    {u"gYear", Family::kDate, kSmplGYear},
    {u"gYearMonth", Family::kDate, kSmplGYearMonth},
    {u"gDay", Family::kDate, kSmplGDay},
    {u"gMonthDay", Family::kDate, kSmplGMonthDay},
};
// Ties the table to the count declared elsewhere, so adding or removing a row without changing
// that count stops the build.
static_assert(sizeof kBuiltins / sizeof kBuiltins[0] == kBuiltinTypeCount);

}  // namespace

// The caller owns the new checker; XmlSmplBase hands it to Add, whose list the destructor deletes.
// A name outside the table gives null, which the caller must test.
XmlSimple* NvoBuiltinType(const zchar* name) {
  for (const Builtin& b : kBuiltins) {
    if (TxtCmp(b.name, name) != 0) continue;
    switch (b.family) {
      case Family::kString: return new XmlString(b.code, nullptr);
      case Family::kNumber: return new XmlNumero(b.code, nullptr);
      case Family::kDate: return new XmlDate(b.code, nullptr);
    }
  }
  return nullptr;
}

// Items are deleted through the base class, so an item deletes its own items in turn.
XmlSimple::~XmlSimple() {
  delete[] default_;
  for (XmlSimple* i : items_) delete i;
}

// ---- Strings -----------------------------------------------------------------------------

int XmlString::Check(const zchar* value) {
  // Only these two codes restrict the text here; the other string codes accept any value.
  if (code_ != kSmplNormalized && code_ != kSmplToken) return 1;
  zchar prev = 0;
  // prev trails p by one character, so in a token the second of two adjacent blanks is the one
  // refused. A null value ends the loop at once and passes.
  for (const zchar* p = value; p && *p; prev = *p++) {
    if (*p == u'\t' || *p == u'\n' || *p == u'\r') return 0;
    if (code_ == kSmplToken && *p == u' ' && prev == u' ') return 0;
  }
  return 1;
}

int XmlString::Length(const zchar* value) { return static_cast<int>(TxtLen(value)); }

// ---- Numbers -----------------------------------------------------------------------------

int XmlNumero::Check(const zchar* value) {
  std::u16string_view v = View(value);
  bool real = code_ == kSmplFloat || code_ == kSmplDouble;
  // These words must be settled before the digit loop, which refuses letters. The comparison is
  // exact, so +INF goes on to the loop and fails at the I.
  if (real && (v == u"INF" || v == u"-INF" || v == u"NaN")) return 1;
  double number = 0;
  // The words become 1 and 0, so they share the boolean case below with the values written as
  // digits.
  if (code_ == kSmplBoolean && (v == u"true" || v == u"false")) {
    number = v == u"true" ? 1 : 0;
  } else {
    // One sign at the very start, digits, one decimal point; commas are skipped anywhere;
    // anything else makes the value invalid.
    double whole = 0, fraction = 0, scale = 1;
    // For -12.34 the loop leaves sign -1, whole 12, fraction 0.3 + 0.04 and decimals 2, which
    // gives -12.34.
    int decimals = 0;
    bool point = false;
    double sign = 1;
    for (size_t i = 0; i < v.size(); ++i) {
      zchar c = v[i];
      // A sign is taken at index 0 only; anywhere later it falls through to the last branch and is
      // refused.
      if (i == 0 && (c == u'+' || c == u'-')) {
        sign = c == u'-' ? -1 : 1;
      } else if (c >= u'0' && c <= u'9') {
        if (point) {
          scale /= 10;
          fraction += (c - u'0') * scale;
          ++decimals;
        } else {
          whole = whole * 10 + (c - u'0');
        }
      } else if (c == u'.' && !point) {
        // A second point fails this test and ends in the refusal below, since it is no comma
        // either.
        point = true;
      } else if (c != u',') {
        return 0;
      }
    }
    if (code_ == kSmplDecimal && decimals > 2) return 0;
    number = sign * (whole + fraction);
  }
  switch (code_) {
    case kSmplByte: return number > -128 && number < 128;
    case kSmplUByte: return number >= 0 && number < 256;
    case kSmplPositive: return number >= 1;
    case kSmplNegative: return number <= -1;
    case kSmplNonNegative:
    case kSmplUInt:
    case kSmplULong: return number >= 0;
    case kSmplNonPositive: return number <= 0;
    case kSmplShort: return number > -32768 && number < 32768;
    case kSmplUShort: return number >= 0 && number < 65536;
    case kSmplBoolean: {
      double whole = number < 0 ? -number : number;
      long long part = static_cast<long long>(whole);
      return part == 0 || (part == 1 && number > 0);
    }
    default: return 1;
  }
}

int XmlNumero::Length(const zchar* value) { return static_cast<int>(TxtLen(value)); }

// ---- Dates and times ---------------------------------------------------------------------

namespace {

// One pass over the lexical forms: numeric fields of any width and their separators.
class DateScan {
public:
  explicit DateScan(std::u16string_view v) : v_(v) {}

  bool End() const { return i_ >= v_.size(); }
  // Moves the cursor only on a match, so a caller can ignore the result to accept an optional
  // character, as Date does with a leading minus.
  bool Lit(zchar c) {
    if (i_ < v_.size() && v_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool Peek(zchar c, size_t ahead = 0) const {
    return i_ + ahead < v_.size() && v_[i_ + ahead] == c;
  }
  // One or more digits.
  bool Num(long* out) {
    size_t start = i_;
    long n = 0;
    while (i_ < v_.size() && v_[i_] >= u'0' && v_[i_] <= u'9') {
      // Stops adding digits once n has nine, so it stays below 1000000000 and fits a 32-bit long.
      // The remaining digits are still consumed, and a value that large is over any limit tested
      // on it.
      if (n < 100000000) n = n * 10 + (v_[i_] - u'0');
      ++i_;
    }
    *out = n;
    return i_ > start;
  }
  // "." and one or more digits, when a point stands.
  bool Fraction() {
    if (!Lit(u'.')) return true;
    long ignored;
    return Num(&ignored);
  }
  // An optional zone, then the end: "Z" or a sign, hours (at most 11) ":" minutes.
  bool ZoneEnd() {
    if (End()) return true;
    if (Lit(u'Z')) return End();
    if (!Lit(u'+') && !Lit(u'-')) return false;
    long h, m;
    // The order matters: && reads h and m only after both Num calls have set them, and End last
    // refuses trailing text.
    return Num(&h) && Lit(u':') && Num(&m) && h <= 11 && m <= 59 && End();
  }
  bool Date() {
    Lit(u'-');
    long y, m, d;
    // For 2024-02-30 the fields scan well, but MonthDay(2, 30) refuses the date.
    return Num(&y) && Lit(u'-') && Num(&m) && Lit(u'-') && Num(&d) && MonthDay(m, d);
  }
  bool Time() {
    long h, m, s;
    return Num(&h) && Lit(u':') && Num(&m) && Lit(u':') && Num(&s) && Fraction() && h <= 24 &&
           m <= 60 && s <= 60;
  }
  // Gets no year, so February 29 passes for every year. gMonthDay, which has no year at all, uses
  // the same rule.
  static bool MonthDay(long month, long day) {
    if (month > 12 || day > 31) return false;
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) return false;
    return !(month == 2 && day > 29);
  }
  // -?P(nY)?(nM)?(nD)?(T(nH)?(nM)?(n(.n)?S)?)? with at least one field.
  bool Duration() {
    Lit(u'-');
    if (!Lit(u'P')) return false;
    int fields = 0;
    const zchar dateLetters[] = {u'Y', u'M', u'D'};
    // Index of the next letter still allowed. It only moves forward, which keeps the fields in
    // order and unrepeated: P1Y2D skips M and passes, while P1M2Y finds no Y after M and fails.
    size_t next = 0;
    while (!End() && !Peek(u'T')) {
      long n;
      if (!Num(&n)) return false;
      while (next < 3 && !Peek(dateLetters[next])) ++next;
      if (next >= 3) return false;
      Lit(dateLetters[next++]);
      ++fields;
    }
    if (Lit(u'T')) {
      const zchar timeLetters[] = {u'H', u'M', u'S'};
      next = 0;
      int timeFields = 0;
      while (!End()) {
        long n;
        if (!Num(&n)) return false;
        // Only seconds may have a fraction, so S must follow it directly: PT1.5S passes and PT1.5H
        // does not.
        if (Peek(u'.')) {
          if (!Fraction() || !Lit(u'S')) return false;
          next = 3;
        } else {
          while (next < 3 && !Peek(timeLetters[next])) ++next;
          if (next >= 3) return false;
          Lit(timeLetters[next++]);
        }
        ++timeFields;
      }
      // A T must introduce at least one time field, so P1DT is refused.
      if (!timeFields) return false;
      fields += timeFields;
    }
    // Refuses a bare P, which scans without error but has no field.
    return fields > 0 && End();
  }

private:
  std::u16string_view v_;
  size_t i_ = 0;
};

}  // namespace

int XmlDate::Check(const zchar* value) {
  DateScan s(View(value));
  long y, m, d;
  // The forms other than duration finish with ZoneEnd, which takes an optional zone and demands
  // the end of the value; Duration checks for the end itself.
  switch (code_) {
    case kSmplDate: return s.Date() && s.ZoneEnd();
    case kSmplTime: return s.Time() && s.ZoneEnd();
    case kSmplDateTime: return s.Date() && s.Lit(u'T') && s.Time() && s.ZoneEnd();
    case kSmplDuration: return s.Duration();
    case kSmplGYear: s.Lit(u'-'); return s.Num(&y) && s.ZoneEnd();
    case kSmplGYearMonth:
      s.Lit(u'-');
      return s.Num(&y) && s.Lit(u'-') && s.Num(&m) && m <= 12 && s.ZoneEnd();
    case kSmplGMonth:
      // "--MM" with the older form's trailing "--" accepted.
      if (!(s.Lit(u'-') && s.Lit(u'-') && s.Num(&m) && m <= 12)) return 0;
      // Both dashes are looked at before either is consumed, because a single one may begin a
      // zone: in --05-05:00 the dash after the month is left for ZoneEnd.
      if (s.Peek(u'-', 0) && s.Peek(u'-', 1)) s.Lit(u'-'), s.Lit(u'-');
      return s.ZoneEnd();
    case kSmplGDay:
      return s.Lit(u'-') && s.Lit(u'-') && s.Lit(u'-') && s.Num(&d) && d <= 31 && s.ZoneEnd();
    case kSmplGMonthDay:
      return s.Lit(u'-') && s.Lit(u'-') && s.Num(&m) && s.Lit(u'-') && s.Num(&d) &&
             DateScan::MonthDay(m, d) && s.ZoneEnd();
    default: return 0;
  }
}

int XmlDate::Length(const zchar* value) { return static_cast<int>(TxtLen(value)); }

// ---- simpleType checker ------------------------------------------------------------------

XmlSmplBase::XmlSmplBase(XmlSch* st) : XmlSimple(0, st) {
  size_t pos = static_cast<size_t>(st->GetPos());
  const zchar* name = st->AttVal(u"name");
  const zchar* type = st->AttVal(u"type");
  // A declaration without children whose type is its own name stands for a built-in, such as name
  // int with type int. Any other type attribute is not looked at here.
  if (!st->GetChildCnt() && type && name && TxtCmp(type, name) == 0) {
    if (XmlSimple* b = NvoBuiltinType(name)) Add(b);
    else XmlDct::SetErr(st, kErrBadDecl, pos);
  }
  for (size_t i = 0; i < st->GetChildCnt(); ++i) {
    XmlSch* c = static_cast<XmlSch*>(st->GetChild(i));
    const zchar* n = c->GetName();
    // Without this skip, such a node would reach the last branch below and be recorded as a bad
    // declaration.
    if (n && (n[0] == u'!' || c->GetInt(kIntPI))) continue;  // comments are no content
    if (Is(c, u"restriction")) Add(new XmlRestriction(c));
    else if (Is(c, u"list")) Add(new XmlList(c));
    else if (Is(c, u"union")) Add(new XmlUnion(c));
    else XmlDct::SetErr(st, kErrBadDecl, pos);
  }
}

// Takes ownership: the destructor deletes what is added here.
void XmlSmplBase::Add(XmlSimple* item) { items_.push_back(item); }

int XmlSmplBase::Check(const zchar* value) {
  // A missing value is replaced by the default, or by the empty string, before the items see it.
  if (!value) value = default_ ? default_ : u"";
  // The value must pass every item, and a declaration that produced none accepts anything.
  for (XmlSimple* i : items_) {
    if (!i->Check(value)) return 0;
  }
  return 1;
}

int XmlSmplBase::Length(const zchar* value) {
  // Only the first item decides how length is measured, for instance in characters for a string
  // and in items for a list.
  return items_.empty() ? 0 : items_[0]->Length(value);
}

// ---- Restriction -------------------------------------------------------------------------

XmlRestriction::XmlRestriction(XmlSch* r) : XmlSimple(0, r) {
  Att* base = r->FindAtt(u"base");
  if (base && base->GetStr(kSlotText)) {
    base_ = LookUp(r, u"simpleType", base->GetStr(kSlotText), base->GetStr(kSlotPrefix));
  }
  // Construction goes on and the facets are still read, but Check refuses every value while base_
  // is null.
  if (!base_) XmlDct::SetErr(r, kErrNoBase, static_cast<size_t>(r->GetPos()));
  using Kind = Facet::Kind;
  static constexpr struct {
    const zchar* key;
    Kind kind;
  } kFacets[] = {
      {u"maxExclusive", Kind::kMaxExclusive}, {u"maxInclusive", Kind::kMaxInclusive},
      {u"minExclusive", Kind::kMinExclusive}, {u"minInclusive", Kind::kMinInclusive},
      {u"pattern", Kind::kPattern},           {u"length", Kind::kLength},
      {u"minLength", Kind::kMinLength},       {u"maxLength", Kind::kMaxLength},
      {u"enumeration", Kind::kEnumeration},
  };
  for (size_t i = 0; i < r->GetChildCnt(); ++i) {
    XmlSch* f = static_cast<XmlSch*>(r->GetChild(i));
    std::u16string_view key = View(f->KeyName());
    for (const auto& k : kFacets) {
      // Children whose keyword is not in the table match no row and are passed over without an
      // error.
      if (key != k.key) continue;
      const zchar* bound = f->AttVal(u"value");
      if (!bound) bound = u"";
      // The bound is read once as text, as a number and as a count, and Check picks the reading
      // that suits the facet's kind.
      Facet facet{k.kind, bound, TxtToDbl(bound), TxtToInt(bound), nullptr};
      // Compiled here so that Check need not parse the pattern for each value. A malformed one
      // leaves null, which MatchCompiled treats as no match.
      if (k.kind == Kind::kPattern) facet.pattern = CompilePattern(bound);
      facets_.push_back(std::move(facet));
      break;
    }
  }
}

int XmlRestriction::Check(const zchar* value) {
  // A restriction can only narrow its base, so the base has to accept the value before any facet
  // is tried.
  if (!base_ || !XmlSch::CheckValue(base_, value)) return 0;
  using Kind = Facet::Kind;
  bool enumerated = false;
  bool read = false;  // the value read as a number, once a bound needs it
  double number = 0;
  for (const Facet& f : facets_) {
    bool pass = true;
    switch (f.kind) {
      case Kind::kMaxExclusive:
      case Kind::kMaxInclusive:
      case Kind::kMinExclusive:
      case Kind::kMinInclusive:
        // The number is converted at the first bound and kept, so a type with both a minimum and a
        // maximum converts the value once.
        if (!read) {
          number = TxtToDbl(value);
          read = true;
        }
        // With a bound of 10, the value 10 fails both exclusive kinds and passes both inclusive
        // ones.
        pass = f.kind == Kind::kMaxExclusive   ? number < f.number
               : f.kind == Kind::kMaxInclusive ? number <= f.number
               : f.kind == Kind::kMinExclusive ? number > f.number
                                               : number >= f.number;
        break;
      case Kind::kPattern: pass = MatchCompiled(f.pattern.get(), value) != 0; break;
      // The base's checker does the measuring, so with a list as base the facet counts items and
      // not characters.
      case Kind::kLength: pass = base_->GetSimple()->Length(value) == f.count; break;
      case Kind::kMinLength: pass = base_->GetSimple()->Length(value) >= f.count; break;
      case Kind::kMaxLength: pass = base_->GetSimple()->Length(value) <= f.count; break;
      case Kind::kEnumeration:
        // Compares text, not numbers: 1.0 does not equal an enumerated 1.
        if (View(value) == View(f.bound)) return 1;
        // One miss is not yet a failure, since a later enumeration may match. With red and blue
        // listed, green misses both and the final return gives 0 because this flag is set.
        enumerated = true;
        break;
    }
    if (!pass) return 0;
  }
  return enumerated ? 0 : 1;
}

// ---- Lists and unions --------------------------------------------------------------------

XmlList::XmlList(XmlSch* l) : XmlSimple(0, l) {
  // No kept prefix is passed, so LookUp takes the prefix from the attribute's own text, as in
  // xs:int.
  if (const zchar* t = l->AttVal(u"itemType")) item_ = LookUp(l, u"simpleType", t, nullptr);
}

int XmlList::Check(const zchar* value) {
  // The first item that the item type refuses turns the result into -1. A value without items
  // gives 0 and passes.
  return ForItems(value, [&](const std::u16string& item) {
           return XmlSch::CheckValue(item_, item.c_str()) != 0;
         }) >= 0;
}

int XmlList::Length(const zchar* value) {
  // Accepts each item just to count them, by the same splitting that Check uses: "ab cd" has
  // length 2, not 5.
  return ForItems(value, [](const std::u16string&) { return true; });
}

XmlUnion::XmlUnion(XmlSch* u) : XmlSimple(0, u) {
  // memberTypes is itself a blank-separated list of names. The lambda always returns true, so a
  // name that cannot be resolved is left out and the later ones are still looked up.
  ForItems(u->AttVal(u"memberTypes"), [&](const std::u16string& name) {
    if (XmlSch* t = LookUp(u, u"simpleType", name, nullptr)) members_.push_back(t);
    return true;
  });
}

int XmlUnion::Check(const zchar* value) {
  return ForItems(value, [&](const std::u16string& item) {
           // An item needs one member that accepts it, and different items may be accepted by
           // different members. An item that none accepts ends the whole check.
           for (XmlSch* m : members_) {
             if (XmlSch::CheckValue(m, item.c_str())) return true;
           }
           return false;
         }) >= 0;
}

int XmlUnion::Length(const zchar* value) {
  return ForItems(value, [](const std::u16string&) { return true; });
}
