// Formatted-entry helpers of the typed fields.
//
// Sections: candidates | date keys | time and timestamp keys | keys by field type |
//           number separators | number texts | folios and boxes
#include "controls/common/FmtEntry.h"

#include <algorithm>
#include <string>

#include "controls/common/CtlDates.h"
#include "ctl/ObjBs.h"
#include "ctl/TxtEdt.h"
#include "draw/DevCon.h"
#include "shared/ztext.h"

namespace ctl {

// ---- Candidates ----------------------------------------------------------------------------

namespace {

bool IsDigit(zchar c) { return c >= '0' && c <= '9'; }
bool IsDateSep(zchar c) { return c == '-' || c == '.' || c == '/'; }
bool IsTimeSep(zchar c) { return c == ':' || c == ',' || c == '.'; }

// A std::u16string must not be built from a null pointer, so null is read as the empty text here.
std::u16string Str(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }

// The position the typed character takes in the candidate.
size_t CaretIn(const std::u16string& text, int caret) {
  // A negative caret counts as the start and one past the end as the end, so the result can be
  // used as an insert position.
  return caret <= 0 ? 0 : std::min(static_cast<size_t>(caret), text.size());
}

// Gives the text as it would stand after the key, which is what the filters judge. With "12/3",
// caret 2 and the key 5, inserting gives "125/3" and overwriting "1253"; at the end the key is
// appended in both modes.
std::u16string Candidate(zchar c, int caret, int overwrite, const zchar* text) {
  std::u16string s = Str(text);
  const size_t p = CaretIn(s, caret);
  if (p >= s.size()) s.push_back(c);
  else if (overwrite) s[p] = c;
  else s.insert(s.begin() + static_cast<std::ptrdiff_t>(p), c);
  return s;
}

template <class Sep>
int CountSeps(const std::u16string& s, size_t end, Sep isSep) {
  // Only separators before end count, so with the caret as end the result is the index of the part
  // the caret stands in.
  int n = 0;
  for (size_t i = 0; i < end && i < s.size(); ++i) n += isSep(s[i]) ? 1 : 0;
  return n;
}

// The first three parts between separators, each read as a number (0 without digits).
template <class Sep>
void SplitParts(const std::u16string& s, Sep isSep, int parts[3]) {
  parts[0] = parts[1] = parts[2] = 0;
  size_t start = 0;
  // start may equal the size, so a text that ends in a separator still has an empty part after it:
  // "12/" gives 12, 0, 0. Anything after a third separator is ignored.
  for (int k = 0; k < 3 && start <= s.size(); ++k) {
    size_t end = start;
    while (end < s.size() && !isSep(s[end])) ++end;
    parts[k] = TxtToInt(s.substr(start, end - start).c_str());
    start = end + 1;
  }
}

// The text after the last separator of the text.
template <class Sep>
std::u16string LastPart(const std::u16string& s, Sep isSep) {
  // A text that ends in a separator gives the empty text, and one without a separator is returned
  // whole.
  size_t i = s.size();
  while (i > 0 && !isSep(s[i - 1])) --i;
  return s.substr(i);
}

}  // namespace

// ---- Date keys -------------------------------------------------------------------------------

namespace {

// Days the date filter allows in a month; month 0 is one not typed yet, and February
// allows 29 because the year may still come.
int DaysAllowed(int month) {
  switch (month) {
    case 2: return 29;
    case 0: case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    default: return 30;
  }
}

// The first letter of the mask's part number index (parts split at date separators), 0
// when the mask has no such part.
zchar MaskPartLetter(const zchar* mask, int index) {
  // For "DD/MM/YYYY" index 1 gives M. The letter is compared as it stands, so the callers
  // recognise only capital D and M.
  int part = 0;
  for (const zchar* p = mask; p && *p; ++p) {
    if (IsDateSep(*p)) {
      ++part;
      continue;
    }
    if (part == index) return *p;
  }
  return 0;
}

zchar FirstDateSep(const zchar* mask) {
  for (const zchar* p = mask; p && *p; ++p)
    if (IsDateSep(*p)) return *p;
  return 0;
}

// Whether a day or month part of one digit v must be closed before the digit c: no day
// begins with 4 or more, or with 3 followed by 2 or more; no month with 2 or more, or
// with 1 followed by 3 or more.
bool DayPartFull(int v, zchar c) { return v >= 4 || (v == 3 && c >= '2'); }
bool MonthPartFull(int v, zchar c) { return v >= 2 || (v == 1 && c >= '3'); }

}  // namespace

int IsDateKeyOk(zchar c, int caret, int overwrite, const zchar* text, const zchar* mask) {
  const std::u16string cand = Candidate(c, caret, overwrite, text);
  // A separator is judged only by the count in the resulting text, at most two; the numbers are
  // not checked for it.
  if (IsDateSep(c)) return CountSeps(cand, cand.size(), IsDateSep) <= 2 ? 1 : 0;
  if (!IsDigit(c)) return 0;
  int order, yearForm;
  zchar sep;
  ParseDateMask(mask, &order, &sep, &yearForm);
  int parts[3];
  SplitParts(cand, IsDateSep, parts);
  int year, month, day;
  // The parts are put in their roles by the mask's order: 1 is day first, 2 is year first, and any
  // other value is month first.
  switch (order) {
    case 1: day = parts[0], month = parts[1], year = parts[2]; break;
    case 2: year = parts[0], month = parts[1], day = parts[2]; break;
    default: month = parts[0], day = parts[1], year = parts[2]; break;
  }
  // The typed character stands at the caret itself, so counting the separators before it gives the
  // part being edited.
  const int part = CountSeps(cand, CaretIn(Str(text), caret), IsDateSep);
  // With this year form the mask takes two parts only, so digits in a third are refused.
  if (yearForm == -1 && part >= 2) return 0;
  // Only upper limits are tested, because the text is still being typed: a part that is empty or 0
  // must pass or the next key could never come.
  bool ok = true;
  switch (order) {
    case 1:
      // The day is checked against a month that may already follow it. When the month is typed the
      // day is checked again: after "31/0" the key 2 is refused, since month 2 allows 29 days,
      // while 1 is taken.
      if (part == 0) ok = day <= DaysAllowed(month);
      else if (part == 1) ok = day <= DaysAllowed(month) && month <= 12;
      else if (part == 2) ok = year <= 9999;
      break;
    case 2:
      if (part == 0) ok = year <= 9999;
      else if (part == 1) ok = month <= 12;
      else if (part == 2) ok = day <= DaysAllowed(month);
      break;
    default:
      // The month comes before the day here, so the limit of days is applied when the day is
      // typed.
      if (part == 0) ok = month <= 12;
      else if (part == 1) ok = day <= DaysAllowed(month);
      else if (part == 2) ok = year <= 9999;
      break;
  }
  return ok ? 1 : 0;
}

zchar GetDateAutoSep(zchar c, int caret, const zchar* text, const zchar* mask) {
  const std::u16string s = Str(text);
  // A separator is offered only for a digit typed at the end of the text; elsewhere the parts that
  // follow already have theirs.
  if (caret < static_cast<int>(s.size()) || !IsDigit(c) || !mask || !*mask) return 0;
  const zchar sep = FirstDateSep(mask);
  if (!sep) return 0;
  const int index = CountSeps(s, s.size(), IsDateSep);
  // Further separators in the text are treated as still being in the third part of the mask.
  const zchar kind = MaskPartLetter(mask, std::min(index, 2));
  // Year parts are not closed automatically.
  if (kind != 'D' && kind != 'M') return 0;
  const std::u16string cur = LastPart(s, IsDateSep);
  const size_t n = cur.size();
  // "DD/MM" has 5 characters. Only a longer mask has a third part, and so a separator to add after
  // the second.
  const bool longMask = TxtLen(mask) > 5;
  if (n == 0) return 0;
  // With "DD/MM/YYYY", "12" followed by any digit gets the separator first.
  if (n >= 2) return longMask ? sep : 0;
  // One digit is closed early when no valid two-digit number can come of it: "4" followed by 1
  // becomes "4/" before the key, while "3" followed by 1 stays open for 31.
  const int v = TxtToInt(cur.c_str());
  const bool full = kind == 'D' ? DayPartFull(v, c) : MonthPartFull(v, c);
  return full && (index == 0 || longMask) ? sep : 0;
}

// ---- Time and timestamp keys --------------------------------------------------------------------

int IsTimeKeyOk(zchar c, int caret, int overwrite, const zchar* text, const zchar* mask) {
  const int kind = ParseTimeMask(mask, nullptr);
  const std::u16string cand = Candidate(c, caret, overwrite, text);
  // Two separators are allowed when the mask's kind is 2 or more, otherwise one.
  if (IsTimeSep(c)) return CountSeps(cand, cand.size(), IsTimeSep) <= (kind >= 2 ? 2 : 1) ? 1 : 0;
  if (!IsDigit(c)) return 0;
  int parts[3];
  SplitParts(cand, IsTimeSep, parts);
  const int part = CountSeps(cand, CaretIn(Str(text), caret), IsTimeSep);
  // Only the part that holds the caret is tested, on the text with the key in it: "2" followed by
  // 5 reads as 25 and is refused, while 3 gives 23 and passes.
  if (part == 0) return parts[0] < 24 ? 1 : 0;
  if (part == 1) return parts[1] < 60 ? 1 : 0;
  return parts[2] < 60 ? 1 : 0;
}

int IsTimestampKeyOk(zchar c, int caret, int overwrite, const zchar* text, const zchar* mask) {
  const std::u16string cand = Candidate(c, caret, overwrite, text);
  // The shared parser runs with null outputs, because only its verdict on the candidate is wanted.
  return ParseDateTimeTxt(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, cand.c_str(), DateTimeOrderOf(mask), 1);
}

zchar GetTimestampAutoSep(zchar c, int caret, const zchar* text, const zchar* mask) {
  const std::u16string s = Str(text);
  // Masks of up to 5 characters get no automatic separators, and neither does typing before the
  // end of the text.
  if (caret < static_cast<int>(s.size()) || !IsDigit(c) || TxtLen(mask) <= 5) return 0;
  const zchar dateSep = FirstDateSep(mask);
  if (!dateSep) return 0;
  // States: 0-2 date parts, 3 hours, 4 minutes, 5 seconds, 6 fraction, 7 before the
  // zone, 8 zone hours, 9 zone minutes.
  int state = 0;
  size_t start = 0;  // where the part being typed begins
  // The text is replayed from its start to find the part being typed. For "2024-03-15 10" the
  // states go 0, 1, 2, 3 and start ends at 11, so the current part is "10".
  for (size_t i = 0; i < s.size(); ++i) {
    const zchar ch = s[i];
    // A character that fits no change from the current state leaves the state alone and stays in
    // the current part.
    int next = state;
    if (IsDateSep(ch) && state <= 1) next = state + 1;
    else if (ch == ' ' && state == 2) next = 3;
    else if (ch == ':' && state == 3) next = 4;
    else if (ch == ':' && state == 4) next = 5;
    else if (ch == '.' && state == 5) next = 6;
    else if (ch == ' ' && state >= 4 && state <= 6) next = 7;
    else if ((ch == '+' || ch == '-') && state >= 4 && state <= 7) next = 8;
    else if (ch == ':' && state == 8) next = 9;
    if (next != state) state = next, start = i + 1;
  }
  const std::u16string cur = s.substr(start);
  const size_t n = cur.size();
  const int v = TxtToInt(cur.c_str());
  switch (state) {
    case 0:
    case 1:
    case 2: {
      // The third date part is followed by the time, so it is closed by a blank and not by the
      // date separator.
      const zchar sep = state == 2 ? zchar(' ') : dateSep;
      const zchar kind = MaskPartLetter(mask, state);
      if (kind == 'D' || kind == 'M') {
        if (n == 0) return 0;
        if (n >= 2) return sep;
        return (kind == 'D' ? DayPartFull(v, c) : MonthPartFull(v, c)) ? sep : 0;
      }
      // A date part that is neither day nor month is closed after exactly four characters, so
      // "2024" gets its separator before the next digit.
      return n == 4 ? sep : 0;
    }
    case 3:
      // "2" followed by 4 is closed, since no hour is 24, while "2" followed by 3 stays open for
      // 23. From 3 on one digit is enough.
      return (n == 1 && (v >= 3 || (v == 2 && c >= '4'))) || n >= 2 ? zchar(':') : 0;
    // Minutes and seconds cannot begin with 6 or more, so such a digit closes its part at once.
    case 4: return (n == 1 && v > 5) || n >= 2 ? zchar(':') : 0;
    case 5: return (n == 1 && v > 5) || n >= 2 ? zchar('.') : 0;
    // After three digits of fraction a plus sign opens the zone; a minus sign is accepted above
    // when it is typed.
    case 6: return n == 3 ? zchar('+') : 0;
    case 8:
      // Zone hours close after a first digit above 1, or after 1 followed by 2 or more, so 10 and
      // 11 can still be typed whole. States 7 and 9 add nothing.
      return (n == 1 && (v > 1 || (v == 1 && c >= '2'))) || n >= 2 ? zchar(':') : 0;
    default: return 0;
  }
}

// ---- Keys by field type --------------------------------------------------------------------------

namespace {

// The field's editor as the filters see it: not editing reads as an empty text with the
// caret at 0.
struct Editor {
  TxtEdt* ed = nullptr;
  bool editing = false;
  std::u16string text;
  int caret = 0;
  int overwrite = 0;
};

Editor ReadEditor(ObjBs* host) {
  Editor e;
  e.ed = host->GetTxtEdt(0);
  if (!e.ed) return e;
  // Read before the editing test, so the mode is known even when the text is left empty.
  e.overwrite = e.ed->IsOverwrite();
  if (e.ed->GetCaretState()) {
    e.editing = true;
    e.text = Str(e.ed->GetTxt());
    e.caret = e.ed->GetTxtLen();
  }
  return e;
}

// An attribute of the table column, or of the control itself without a column id.
const zchar* FieldAtt(ObjBs* host, const zchar* colId, const zchar* name, int fmtKind = 0) {
  // fmtKind takes part only when the control's own attribute is read; a column lookup ignores it.
  return colId ? host->FindChildAtt(colId, name) : host->GetAtt(name, 0, fmtKind);
}

int NumberKeyOk(zchar c, ObjBs* host, const zchar* colId) {
  const zchar* nd = FieldAtt(host, colId, u"nd");
  // -1 stands for no "nd" and sets no limit to the decimals, while a 0 in it forbids the separator
  // altogether.
  const int decimals = nd && *nd ? TxtToInt(nd) : -1;
  const Editor e = ReadEditor(host);
  const int len = static_cast<int>(e.text.size());
  const size_t point = e.text.find_first_of(u",.");
  const int p = point == std::u16string::npos ? -1 : static_cast<int>(point);
  // Number of characters after the separator: in "12,345" p is 2, the length 6 and f 3.
  const int f = p < 0 ? -1 : len - p - 1;
  const bool minus = e.text.find(u'-') != std::u16string::npos;
  if (c == ',' || c == '.') {
    // The tests run from the field's setting to the text: decimals must be allowed, no more than
    // that many characters may follow the caret, nothing goes in front of a minus, and there is
    // one separator at most.
    if (decimals != -1 && decimals <= 0) return 0;
    if (decimals > 0 && e.caret < len - decimals) return 0;
    if (e.caret == 0 && minus) return 0;
    return p < 0 ? 1 : 0;
  }
  // A minus is taken only with the caret at 0 and only once.
  if (c == '-') return e.caret == 0 && !minus ? 1 : 0;
  if (!IsDigit(c)) return 0;
  // Full decimals stop digits after the separator only; the integer part can still grow.
  if (decimals >= 0 && p >= 0 && e.caret > p && f >= decimals) return 0;
  return 1;
}

// Reads the editor and the format, appends an automatic separator while typing at the
// end, then runs the filter on the (possibly extended) text.
template <class AutoSep, class KeyOk>
int KeyOkFmt(zchar c, ObjBs* host, const zchar* colId, const zchar* defMask, int fmtKind,
             AutoSep autoSep, KeyOk keyOk) {
  if (!host) return 1;
  Editor e = ReadEditor(host);
  const zchar* fmt = FieldAtt(host, colId, u"fmt", fmtKind);
  if (!fmt || !*fmt) fmt = defMask;
  // The separator is worked out before the selection test but written only after it, so a key that
  // replaces a selection leaves the editor's text alone.
  const zchar sep = autoSep(c, e.caret, e.text.c_str(), fmt);
  // A typed key replaces a selection.
  if (e.editing && e.ed->GetSelAnchor() >= 0 && !e.text.empty()) return 1;
  // The editor is changed before the filter runs, and e.text and e.caret must follow it, because
  // the filter has to judge the key against the text that already holds the separator.
  if (sep && e.editing) {
    e.text.push_back(sep);
    e.ed->SetTxt(e.text.c_str());
    e.ed->SetCaretState(1);
    e.ed->SetCaretPos(-1);
    e.caret = static_cast<int>(e.text.size());
  }
  return keyOk(c, e.caret, e.overwrite, e.text.c_str(), fmt);
}

}  // namespace

int IsDateKeyOkFmt(zchar c, ObjBs* host, const zchar* colId, const zchar* defMask) {
  return KeyOkFmt(c, host, colId, defMask, 2, GetDateAutoSep, IsDateKeyOk);
}

int IsTimestampKeyOkFmt(zchar c, ObjBs* host, const zchar* colId, const zchar* defMask) {
  return KeyOkFmt(c, host, colId, defMask, 0, GetTimestampAutoSep, IsTimestampKeyOk);
}

int IsKeyOkForType(zchar c, ObjBs* host, const zchar* colId, const zchar* defMask) {
  if (!host) return 1;
  const zchar* type = FieldAtt(host, colId, u"type");
  if (!type) return 1;
  // Unknown types fall through to the last return, so a type without a filter takes every key, as
  // does a field without a type.
  const std::u16string t = type;
  if (t == u"number") return NumberKeyOk(c, host, colId);
  if (t == u"date") return IsDateKeyOkFmt(c, host, colId, defMask);
  if (t == u"time") {
    // Time fields go straight to the filter: no separator is added for them and defMask is not
    // used.
    const Editor e = ReadEditor(host);
    return IsTimeKeyOk(c, e.caret, e.overwrite, e.text.c_str(), FieldAtt(host, colId, u"fmt"));
  }
  if (t == u"timestamp") return IsTimestampKeyOkFmt(c, host, colId, defMask);
  if (t == u"password") {
    // A blank is refused as the first character of a password; any other key passes without the
    // editor being read.
    if (c != ' ') return 1;
    const Editor e = ReadEditor(host);
    return e.editing && e.caret != 0 ? 1 : 0;
  }
  return 1;
}

// ---- Number separators -------------------------------------------------------------------------

void GetNumSeps(zchar* decimal, zchar* thousands, const zchar* fmt) {
  // ORDER separator codes "0" to "5".
  static constexpr zchar kCodes[6][2] = {{'.', ','}, {',', '.'}, {',', ' '},
                                         {'.', '\''}, {',', '\''}, {0, 0}};
  // These stay in force when fmt is empty, or is neither a code nor a text that reads as a number
  // above 0.
  zchar dec = '.', thou = ',';
  const size_t len = TxtLen(fmt);
  // Code 5 gives 0 for both, which the functions below take as no separator.
  if (len == 1 && fmt[0] >= '0' && fmt[0] <= '5') {
    dec = kCodes[fmt[0] - '0'][0];
    thou = kCodes[fmt[0] - '0'][1];
  } else if (len > 0 && TxtToInt(fmt) > 0) {
    // A sample is read from its end: the last separator is the decimal one, the one
    // before it the thousands separator.
    auto isSep = [](zchar c) { return c == ' ' || c == '\'' || c == ',' || c == '.' || c == ';'; };
    // For "1.234,56" the decimal separator is the comma and the thousands separator the point. A
    // sample with one separator has only a decimal one, and the other stays 0.
    dec = thou = 0;
    size_t i = len;
    while (i > 0 && !isSep(fmt[i - 1])) --i;
    if (i > 0) {
      dec = fmt[--i];
      while (i > 0 && !isSep(fmt[i - 1])) --i;
      if (i > 0) thou = fmt[i - 1];
    }
  }
  if (decimal) *decimal = dec;
  if (thousands) *thousands = thou;
}

// ---- Number texts --------------------------------------------------------------------------------

namespace {

std::u16string NumInput(const zchar* text) {
  std::u16string s = Str(text);
  // The cut bounds the work on long texts, and it keeps the result of UnfmtNumTxt within
  // kNumTxtMax characters.
  if (s.size() > static_cast<size_t>(kNumTxtMax)) s.resize(kNumTxtMax);
  return s;
}

// Inserts sep every three digits leftwards from the end of the integer part, never
// straight after a leading "-".
void Group(std::u16string& s, size_t intEnd, zchar sep) {
  const size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
  // Working from the right keeps the positions still to come valid: "-1234567" becomes "-1234,567"
  // and then "-1,234,567". Stopping at first + 3 keeps a separator from the front and i - 3 from
  // wrapping.
  for (size_t i = intEnd; i > first + 3; i -= 3)
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(i - 3), sep);
}

void CopyOut(zchar* out, size_t size, const std::u16string& s) {
  if (!out || size == 0) return;
  TxtCpyN(out, s.c_str(), size);
}

}  // namespace

void UnfmtNumTxt(zchar* out, const zchar* text, int decimals, const zchar* fmt) {
  if (!out) return;
  zchar dec, thou;
  GetNumSeps(&dec, &thou, fmt);
  std::u16string kept;
  // Thousands separators and blanks go first, so that a minus after leading blanks is still found
  // at index 0 below.
  for (zchar c : NumInput(text))
    if (!(thou && c == thou) && c != ' ' && c != '\t' && c != '\r' && c != '\n') kept.push_back(c);
  std::u16string r;
  bool point = false;
  int fraction = 0;
  // The number ends at the first character that does not fit. With comma as decimal and point as
  // thousands separator, "1.234,56" with 1 decimal gives "1234.5".
  for (size_t i = 0; i < kept.size(); ++i) {
    const zchar c = kept[i];
    if (c == '-' && i == 0) {
      r.push_back(c);
    } else if (dec && c == dec && !point) {
      r.push_back('.');
      point = true;
    } else if (IsDigit(c)) {
      // Surplus decimals are cut, not rounded; a negative decimals keeps them all.
      if (point && decimals >= 0 && fraction >= decimals) break;
      r.push_back(c);
      fraction += point ? 1 : 0;
    } else {
      break;
    }
  }
  CopyOut(out, kNumTxtMax + 1, r);
}

void FmtNumTxt(zchar* out, int outSize, const zchar* text, int decimals, const zchar* fmt,
               int fixed, int blankZero) {
  if (!out || outSize <= 0) return;
  zchar dec, thou;
  GetNumSeps(&dec, &thou, fmt);
  const int d = fixed ? decimals : -1;
  const std::u16string in = NumInput(text);
  std::u16string r;
  bool point = false;
  // The input has a point as its decimal mark whatever fmt says. Other characters are skipped and
  // do not end the number, so "1,234.5" is read as 1234.5.
  for (size_t i = 0; i < in.size(); ++i) {
    const zchar c = in[i];
    if (IsDigit(c)) {
      r.push_back(c);
    } else if (c == '-' && i == 0) {
      r.push_back(c);
    } else if (c == '.' && !point) {
      if (!dec) break;  // no decimal separator: the number ends at its point
      // ".5" becomes "0.5" and "-.5" becomes "-0.5", written with the format's separator.
      if (r.empty() || r == u"-") r.push_back('0');
      r.push_back(dec);
      point = true;
    }
  }
  const size_t sepAt = point ? r.find(dec, r[0] == '-' ? 1 : 0) : std::u16string::npos;
  // Trailing zeros are dropped and then a bare separator: "1.500" gives "1.5" and "2.00" gives
  // "2". The fixed form puts back the zeros it needs further down.
  if (sepAt != std::u16string::npos) {
    while (r.size() > sepAt + 1 && r.back() == '0') r.pop_back();
    if (r.size() == sepAt + 1) r.pop_back();
  }
  if (r.empty()) r.assign(1, u'0');
  // Comes after the zeros are dropped, so "0.00" is blanked like "0".
  if (!fixed && blankZero && r == u"0") r.clear();
  if (fixed && d > 0 && dec) {
    size_t at = r.find(dec, !r.empty() && r[0] == '-' ? 1 : 0);
    if (at == std::u16string::npos) {
      at = r.size();
      r.push_back(dec);
    }
    // Pads or cuts to d decimals without rounding: with d 2, "1.5" gives "1.50" and "1.239" gives
    // "1.23".
    const size_t have = r.size() - at - 1;
    if (have < static_cast<size_t>(d)) r.append(static_cast<size_t>(d) - have, u'0');
    else r.resize(at + 1 + static_cast<size_t>(d));
  }
  // Grouping comes last, since the integer part must be complete and the decimal position is
  // looked up again after the padding.
  if (fixed && thou) {
    const size_t at = dec ? r.find(dec, !r.empty() && r[0] == '-' ? 1 : 0) : std::u16string::npos;
    Group(r, at == std::u16string::npos ? r.size() : at, thou);
  }
  CopyOut(out, static_cast<size_t>(outSize), r);
}

void FmtNumVal(zchar* out, const zchar* text, int decimals) {
  FmtNumValN(out, kNumValSize, text, decimals);
}

void FmtNumValN(zchar* out, int outSize, const zchar* text, int decimals) {
  if (!out || outSize <= 0) return;
  std::u16string r;
  bool point = false, nonZero = false;
  int fraction = 0;
  // Reads and writes the point as decimal mark and the comma for thousands, with no format:
  // "1234567.5" with 2 decimals gives "1,234,567.50".
  for (zchar c : NumInput(text)) {
    if (IsDigit(c)) {
      if (!point) {
        r.push_back(c);
      } else if (decimals < 0 || fraction < decimals) {
        r.push_back(c);
        ++fraction;
        // Remembers a digit other than 0 among the decimals kept; the step below drops the
        // fraction when there was none.
        nonZero = nonZero || c != '0';
      }
    } else if (c == '-' && r.empty()) {
      r.push_back(c);
    } else if (c == '.') {
      if (r.empty() || r == u"-") r.push_back('0');
      r.push_back('.');
      point = true;
    }
  }
  if (r.empty()) r.assign(1, u'0');
  size_t at = r.find(u'.');
  // A positive decimals pads with zeros. Otherwise a fraction without a digit other than 0 is
  // removed with its point: with -1, "5.00" gives "5" and "5.25" stays.
  if (decimals > 0) {
    if (at == std::u16string::npos) {
      at = r.size();
      r.push_back('.');
    }
    if (fraction < decimals) r.append(static_cast<size_t>(decimals - fraction), u'0');
  } else if (!nonZero && at != std::u16string::npos) {
    r.resize(at);
    at = std::u16string::npos;
  }
  Group(r, at == std::u16string::npos ? r.size() : at, ',');
  // A zero keeps no sign, so "-0.00" becomes "0.00".
  if (r.size() > 1 && r[0] == '-' &&
      r.find_first_not_of(u"-.0") == std::u16string::npos)
    r.erase(0, 1);
  CopyOut(out, static_cast<size_t>(outSize), r);
}

void KeepNumChars(zchar* text) {
  if (!text) return;
  std::u16string s = text, r;
  // Text in front of the number, such as a currency sign, is skipped up to the first digit, minus
  // or point.
  size_t i = 0;
  while (i < s.size() && s[i] != '-' && s[i] != '.' && !IsDigit(s[i])) ++i;
  bool point = false, digits = false, nonZero = false;
  for (; i < s.size(); ++i) {
    const zchar c = s[i];
    // Commas are dropped as thousands separators, while any other stray character ends the number:
    // "$ 1,250.50 x" gives "1250.50".
    if (c == ',') continue;
    if (c == '-' && r.empty()) {
      r.push_back(c);
    } else if (c == '.' && !point) {
      r.push_back(c);
      point = true;
    } else if (IsDigit(c)) {
      r.push_back(c);
      digits = true;
      nonZero = nonZero || c != '0';
    } else {
      break;
    }
  }
  // A sign or point without digits leaves the empty text, and a point left at the end is removed.
  if (!digits) r.clear();
  else if (r.back() == '.') r.pop_back();
  // Zero in any form, such as "-0.00", becomes "0".
  if (digits && !nonZero) r.assign(1, u'0');
  // Written back in place, which fits because each character kept was taken from the text and the
  // single 0 replaces at least one digit.
  TxtCpy(text, r.c_str());
}

void RoundNumTxt(int last, zchar* text) {
  if (!text || last < 0) return;
  const size_t len = TxtLen(text);
  const size_t keep = static_cast<size_t>(last) + 1;
  // last is the index of the last character to keep; when nothing follows it there is nothing to
  // round.
  if (keep >= len) return;
  const zchar next = text[keep];
  text[keep] = 0;
  // A first dropped character below 5, or one that is no digit, only cuts the text.
  if (next < '5' || next > '9') return;
  int firstDigit = -1;
  // The carry moves left over nines and skips the point and the sign: "12.96" with last 3 is cut
  // to "12.9" and becomes "13.0".
  for (int i = last; i >= 0; --i) {
    const zchar c = text[i];
    if (!IsDigit(c)) continue;
    firstDigit = i;
    if (c != '9') {
      text[i] = static_cast<zchar>(c + 1);
      return;
    }
    text[i] = '0';
  }
  // The carry went past the first digit: one more digit in front of it.
  if (firstDigit < 0) return;
  // The shift takes the terminating zero along: "9.96" with last 2 becomes "0.0" and then "10.0".
  // The room is there because at least one character was cut, and a leading sign stays in front.
  for (size_t i = keep + 1; i > static_cast<size_t>(firstDigit); --i) text[i] = text[i - 1];
  text[firstDigit] = '1';
}

// ---- Folios and boxes ------------------------------------------------------------------------------

void FmtFolio(const zchar* prefix, int prefixLen, long long number, int width, zchar* out) {
  if (!out) return;
  out[0] = 0;
  int plen = std::max(0, std::min(prefixLen, static_cast<int>(TxtLen(prefix))));
  // An empty prefix with number 0 means no folio, and out stays empty.
  if ((plen == 0 && number == 0) || width <= 0) return;
  plen = std::min(plen, width);
  // out needs room for width + 1 characters. Zeros are laid down first, so the number only
  // overwrites the places it needs.
  for (int i = 0; i < width; ++i) out[i] = '0';
  out[width] = 0;
  for (int i = 0; i < plen; ++i) {
    const zchar c = prefix[i];
    out[i] = c >= 'a' && c <= 'z' ? static_cast<zchar>(c - 'a' + 'A') : c;
  }
  unsigned long long n = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                    : static_cast<unsigned long long>(number);
  // Digits go in from the right and stop at the prefix: "ab", 42 and width 6 give "AB0042".
  // Leading digits that find no room are dropped, and the sign is not written.
  for (int i = width - 1; i >= plen && n; --i, n /= 10) out[i] = static_cast<zchar>('0' + n % 10);
}

void DrawTxtAligned(const zchar* text, int hPlace, int vPlace, int x, int y, int width,
                    int height, DevCon* dc, int clipLeft, int clipTop, int clipRight,
                    int clipBottom) {
  if (!dc) return;
  int tw = 0, th = 0;
  dc->GetTxtDim(&tw, &th, text ? text : u"", -1);
  const int freeW = std::max(0, width - tw), freeH = std::max(0, height - th);
  auto margin = [](int place, int free) {
    // Tested first, so that this value is not taken for a distance. Otherwise 0 and above counts
    // from the left or top, and below 0 from the far edge: -4 with 50 free gives 46.
    if (place == kPlaceCentre) return free / 2;
    if (place >= 0) return place;
    return std::max(0, free + place);
  };
  const int left = margin(hPlace, freeW), top = margin(vPlace, freeH);
  const int cl = std::max(clipLeft, x), ct = std::max(clipTop, y);
  // Right and bottom are inclusive, hence the - 1. An empty overlap with the box ends the call
  // before anything is drawn.
  const int cr = std::min(clipRight, x + width - 1), cb = std::min(clipBottom, y + height - 1);
  if (cr < cl || cb < ct) return;
  dc->DrawTxt(text ? text : u"", x + left, y + top, cl, ct, cr, cb, -1, 0);
  auto fill = [&](int fx, int fy, int fw, int fh) {
    if (fw > 0 && fh > 0) dc->FillRect(fx, fy, fw, fh, cl, ct, cr, cb);
  };
  // The four fills cover the box around the text: the left strip at full height, then the parts
  // above, below and to the right. Some run past the box, and the clip cuts them back to it.
  fill(x, y, left, height);
  fill(x + left, y, width, top);
  fill(x + left, y + top + th, width, height - top - th);
  fill(x + left + tw, y + top, width - left - tw, th);
}

}  // namespace ctl
