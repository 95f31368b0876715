// The formatted-entry helpers: key filters, automatic separators, number and folio texts.
#include <gtest/gtest.h>

#include <string>

#include "controls/common/FmtEntry.h"
#include "shared/ztext.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingObjBs.h"

namespace {

using namespace ctl;

// Several tables hold null texts, and the trace label must not convert a null pointer.
std::string U8(const zchar* s) { return s ? ToUtf8(s) : std::string("(null)"); }

// A key press and the editor state before it. The text does not yet contain the key, so each case
// is judged by the text that would result: '3' at caret 1 of "1/5/20" stands for "13/5/20".
struct KeyCase {
  zchar c;
  // The caret may lie beyond the text: the zone cases of the timestamp test pass 99 with 21 or 22
  // characters and expect the key to be judged as if typed at the end.
  int caret, overwrite;
  const zchar* text;
  const zchar* mask;
  int want;
  const char* note;
};

// The three key filters share one signature, key, caret, overwrite, text, mask, so one runner
// serves them all. A new filter with another argument order needs its own loop.
template <class Fn>
void RunKeys(Fn fn, std::initializer_list<KeyCase> cases) {
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(k.note);
    EXPECT_EQ(fn(k.c, k.caret, k.overwrite, k.text, k.mask), k.want);
  }
}

// A digit about to be typed and the separator that must go in before it; a want of 0 means the
// digit can simply follow.
struct SepCase {
  const zchar* text;
  zchar c;
  int caret;  // -1: at the end
  const zchar* mask;
  zchar want;
  const char* note;
};

template <class Fn>
void RunSeps(Fn fn, std::initializer_list<SepCase> cases) {
  for (const SepCase& s : cases) {
    SCOPED_TRACE(s.note);
    // The shorthand -1 is resolved here, so the function under test receives a real position and
    // never a negative caret.
    const int caret = s.caret < 0 ? static_cast<int>(TxtLen(s.text)) : s.caret;
    EXPECT_EQ(fn(s.c, caret, s.text, s.mask), s.want);
  }
}

// ---- Date keys ---------------------------------------------------------------------------

TEST(DateKeys, RefusesImpossibleMonthsDaysAndSeparators) {
  // A date is refused as soon as its known parts cannot fit together. "31/02" fails without a
  // year, but "29/02" passes because a leap year may still follow. Inserting and overwriting give
  // different texts: '3' over the first character of "12/05/20" makes month 32. The number of
  // parts comes from the mask, so DD/MM takes nothing after its second separator, and without a
  // mask the month is read first, which makes "13" fail.
  RunKeys(IsDateKeyOk, {
      {'3', 1, 0, u"1/5/20", u"MM/DD/YY", 0, "month 13 typed in the middle"},
      {'2', 1, 0, u"1/5/20", u"MM/DD/YY", 1, "month 12"},
      {'2', 4, 0, u"31/0", u"DD/MM/CCYY", 0, "31 February"},
      {'2', 4, 0, u"29/0", u"DD/MM/CCYY", 1, "29 February while the year is unknown"},
      {'1', 4, 0, u"31/4", u"DD/MM/YY", 0, "day 31 with month 41"},
      {'1', 1, 0, u"3", u"DD/MM/YY", 1, "day 31 before the month is typed"},
      {'2', 1, 0, u"3", u"DD/MM/YY", 0, "day 32"},
      {'/', 6, 0, u"01/02/", u"MM/DD/CCYY", 0, "third separator"},
      {'-', 2, 0, u"01", u"MM/DD/CCYY", 1, "any separator kind is taken"},
      {'.', 5, 0, u"01-02", u"MM/DD/CCYY", 1, "second separator"},
      {'2', 6, 0, u"01/02/", u"DD/MM", 0, "no year part in the mask"},
      {'x', 0, 0, u"", u"DD/MM/YY", 0, "letters"},
      {'3', 0, 1, u"12/05/20", u"MM/DD/YY", 0, "overwrite makes month 32"},
      {'0', 0, 1, u"12/05/20", u"MM/DD/YY", 1, "overwrite makes month 02"},
      {'1', 10, 0, u"01/01/2024", u"MM/DD/CCYY", 0, "five-digit year"},
      {'3', 6, 0, u"2024/1", u"CCYY/MM/DD", 0, "year first, month 13"},
      {'9', 8, 0, u"2024/02/", u"CCYY/MM/DD", 1, "year first, day 9"},
      {'3', 9, 0, u"2024/04/3", u"CCYY/MM/DD", 0, "30 April allowed, 33 not"},
      {'3', 1, 0, u"1", nullptr, 0, "no mask: month first"},
  });
}

TEST(DateKeys, InsertsSeparatorsBeforeDigitsThatCannotContinueAPart) {
  // The test is whether the digit can extend the last part: "3" and '1' make day 31, so nothing is
  // inserted, while "3" and '2' would make 32, so '2' has to start the month. A full part such as
  // "31" also gets its separator, except with the short mask DD/MM, where "12" and '3' give 0. The
  // inserted character is the mask's own, '-' for DD-MM-CCYY, and a null mask gives none, unlike
  // in IsDateKeyOk.
  RunSeps(GetDateAutoSep, {
      {u"4", '5', -1, u"DD/MM/CCYY", '/', "no day begins with 4"},
      {u"3", '1', -1, u"DD/MM/CCYY", 0, "31 may follow"},
      {u"3", '2', -1, u"DD/MM/CCYY", '/', "32 may not"},
      {u"31", '1', -1, u"DD/MM/CCYY", '/', "the day is complete"},
      {u"31/1", '3', -1, u"DD/MM/CCYY", '/', "no month 13"},
      {u"31/1", '2', -1, u"DD/MM/CCYY", 0, "month 12"},
      {u"31/12/20", '2', -1, u"DD/MM/CCYY", 0, "never in the year"},
      {u"1", '3', -1, u"MM/DD/YY", '/', "month first"},
      {u"1", '3', 0, u"MM/DD/YY", 0, "caret not at the end"},
      {u"1", '/', -1, u"MM/DD/YY", 0, "not a digit"},
      {u"1", '3', -1, nullptr, 0, "no mask"},
      {u"1", '3', -1, u"MMDDYY", 0, "mask without a separator"},
      {u"", '3', -1, u"MM/DD/YY", 0, "nothing typed yet"},
      {u"4", '5', -1, u"DD/MM", '/', "short mask, first part"},
      {u"12", '3', -1, u"DD/MM", 0, "short mask, a full part"},
      {u"4/2", '5', -1, u"DD/MM", 0, "short mask, last part"},
      {u"05-0", '3', -1, u"DD-MM-CCYY HH:MM", 0, "the mask's own separator"},
      {u"05-1", '3', -1, u"DD-MM-CCYY HH:MM", '-', "the mask's own separator"},
  });
}

// ---- Time and timestamp keys --------------------------------------------------------------

TEST(TimeKeys, ChecksEachPartAndTheSeparatorCount) {
  // Parts are checked while they are being typed, so hour 25 fails at its second digit. The mask
  // sets how many separators fit, one for HH:MM and two for HH:MM:SS, but not which kind: '.' is
  // accepted under a mask written with colons. An am/pm mask does not narrow the hours, so 19
  // passes.
  RunKeys(IsTimeKeyOk, {
      {'5', 1, 0, u"2", u"HH:MM", 0, "hour 25"},
      {'3', 1, 0, u"2", u"HH:MM", 1, "hour 23"},
      {'0', 4, 0, u"23:6", u"HH:MM", 0, "minute 60"},
      {'9', 4, 0, u"23:5", u"HH:MM", 1, "minute 59"},
      {':', 4, 0, u"12:3", u"HH:MM", 0, "a second separator without seconds"},
      {'.', 4, 0, u"12:3", u"HH:MM:SS", 1, "seconds allowed"},
      {':', 5, 0, u"1:2:3", u"HH:MM:SS", 0, "third separator"},
      {'0', 5, 0, u"1:2:6", u"HH:MM:SS", 0, "second 60"},
      {'9', 1, 0, u"1", u"HH:MM am/pm", 1, "hours below 24 for twelve-hour masks too"},
      {'a', 0, 0, u"", u"HH:MM", 0, "letters"},
      {'5', 1, 0, u"2", nullptr, 0, "no mask is HH:MM"},
  });
}

// The overwrite flag alone changes the answer for the same key and text: '2' at caret 0 of "13:00"
// replaces the 1 or pushes it to the right.
TEST(TimeKeys, OverwriteReplacesTheCharacterAtTheCaret) {
  EXPECT_EQ(IsTimeKeyOk('9', 0, 1, u"13:00", u"HH:MM"), 0);  // 93:00
  EXPECT_EQ(IsTimeKeyOk('2', 0, 1, u"13:00", u"HH:MM"), 1);  // 23:00
  EXPECT_EQ(IsTimeKeyOk('2', 0, 0, u"13:00", u"HH:MM"), 0);  // 213:00
}

TEST(TimestampKeys, ChecksCompletePartsOnly) {
  // Unlike IsTimeKeyOk, a part is judged when the key after it closes it: the 5 that makes hour 25
  // is accepted and the ':' behind it is refused. Zone minutes have no closing separator, so their
  // second digit is checked at once and 75 fails. The zone sign is refused directly after the
  // seconds, where a blank is accepted.
  RunKeys(IsTimestampKeyOk, {
      {'5', 12, 0, u"2024-03-05 2", nullptr, 1, "the hour being typed is not checked"},
      {':', 13, 0, u"2024-03-05 25", nullptr, 0, "closing hour 25"},
      {':', 13, 0, u"2024-03-05 23", nullptr, 1, "closing hour 23"},
      {'7', 99, 0, u"2024-03-05 10:20 +05:", nullptr, 1, "zone minutes 7"},
      {'5', 99, 0, u"2024-03-05 10:20 +05:7", nullptr, 0, "zone minutes 75"},
      {'x', 10, 0, u"2024-03-05", nullptr, 0, "letters"},
      {'+', 19, 0, u"2024-03-05 10:20:30", nullptr, 0, "a zone needs a blank after the seconds"},
      {' ', 19, 0, u"2024-03-05 10:20:30", nullptr, 1, "blank before the zone"},
      {'/', 2, 0, u"05", u"DD/MM/CCYY HH:MM", 1, "day first"},
  });
}

TEST(TimestampKeys, InsertsSeparatorsThroughEveryPart) {
  // Most rows share this mask because it has every part from the year to the zone minutes, each
  // with its own separator.
  const zchar* m = u"CCYY-MM-DD HH:MM:SS.NNN +ZZ:ZZ";
  // A separator is due when the part is full, as after "2024", or when the digit would push it out
  // of range: "2024-3" and '1' would be month 31, so '-' comes first. Hour 2 followed by 5 gets a
  // ':', but 2 followed by 3 does not. The zone hour has a lower limit than the day's hours: 15 is
  // split there and 11 is not. Nothing is inserted when the mask is too short or has no date
  // separator.
  RunSeps(GetTimestampAutoSep, {
      {u"2024", '0', -1, m, '-', "four year digits"},
      {u"202", '4', -1, m, 0, "year still being typed"},
      {u"2024-03", '0', -1, m, '-', "two month digits"},
      {u"2024-3", '1', -1, m, '-', "no month 31"},
      {u"2024-1", '2', -1, m, 0, "month 12 may follow"},
      {u"2024-03-05", '1', -1, m, ' ', "a blank after the day"},
      {u"2024-03-4", '1', -1, m, ' ', "no day begins with 4"},
      {u"2024-03-05 2", '5', -1, m, ':', "no hour 25"},
      {u"2024-03-05 2", '3', -1, m, 0, "hour 23 may follow"},
      {u"2024-03-05 1", '5', -1, m, 0, "hour 15 may follow"},
      {u"2024-03-05 10:6", '1', -1, m, ':', "no minute 61"},
      {u"2024-03-05 10:20:30", '1', -1, m, '.', "seconds complete"},
      {u"2024-03-05 10:20:30.250", '1', -1, m, '+', "fraction complete"},
      {u"2024-03-05 10:20:30.250 +1", '5', -1, m, ':', "no zone hour 15"},
      {u"2024-03-05 10:20:30.250 +1", '1', -1, m, 0, "zone hour 11 may follow"},
      {u"2024-03-05 10:20:30.250 +05:3", '0', -1, m, 0, "zone minutes: nothing to insert"},
      {u"2024-03-05 10:20 ", '0', -1, m, 0, "before the zone"},
      {u"05", '0', -1, u"DD/MM/CCYY HH:MM", '/', "day first"},
      {u"05/03/2024", '1', -1, u"DD/MM/CCYY HH:MM", ' ', "year complete"},
      {u"2024", '0', 2, m, 0, "caret not at the end"},
      {u"2024", '0', -1, u"HH:MM", 0, "short mask"},
      {u"2024", '0', -1, u"CCYY MM DD HH", 0, "mask without a date separator"},
  });
}

// ---- Keys by field type ------------------------------------------------------------------------

class TypedKeys : public ::testing::Test {
protected:
  // IsKeyOkForType is given only the host, so the editor double must be attached to it before each
  // test. Googletest builds a new fixture for every test, so attributes, texts and recorded calls
  // do not carry over from one to the next.
  void SetUp() override { host.txtEdt = &ed; }
  // Sets the editor's fields directly, so no call is recorded. It leaves selAnchor and the list of
  // earlier calls alone; tests that compare calls twice must clear the list themselves.
  void Edit(const zchar* text, int caret) {
    ed.text = text;
    ed.caret = caret;
    ed.editing = 1;
  }
  // The last argument is the default date format, passed whatever the field's type is. A null col
  // means the control's own attributes are used; otherwise the type is read from the child with
  // that id.
  int Key(zchar c, const zchar* col = nullptr) { return IsKeyOkForType(c, &host, col, u"CCYY-MM-DD"); }

  RecordingObjBs host;
  TxtEdtDouble ed;
};

// The filter accepts by default: a missing type, a type without rules and even a null host all let
// the key through.
TEST_F(TypedKeys, FieldsWithoutAKnownTypeTakeEveryKey) {
  EXPECT_EQ(Key('x'), 1);
  host.atts[u"type"] = u"string";
  EXPECT_EQ(Key('x'), 1);
  EXPECT_EQ(IsKeyOkForType('x', nullptr, nullptr, nullptr), 1);
}

TEST_F(TypedKeys, NumbersHonourDecimalsSignAndPoint) {
  // With nd 2 the filter counts the decimals the new text would have. A point typed at caret 1 of
  // "12345" would give 1.2345, four decimals, and is refused; at caret 3 it gives 123.45 and
  // passes.
  host.atts[u"type"] = u"number";
  host.atts[u"nd"] = u"2";
  struct Case {
    const zchar* text;
    int caret;
    zchar c;
    int want;
    const char* note;
  } cases[] = {
      {u"12.34", 5, '5', 0, "a third decimal"},
      {u"12.34", 1, '5', 1, "digits before the point"},
      {u"12.3", 4, '4', 1, "a second decimal"},
      {u"12.34", 2, '.', 0, "a second point"},
      {u"12", 2, ',', 1, "a comma is a point"},
      {u"12345", 1, '.', 0, "more than two decimals would follow"},
      {u"12345", 3, '.', 1, "exactly two follow"},
      {u"12", 0, '-', 1, "minus at the start"},
      {u"12", 1, '-', 0, "minus elsewhere"},
      {u"-12", 0, '-', 0, "a second minus"},
      {u"-5", 0, '.', 0, "a point before the minus"},
      {u"12", 2, 'a', 0, "letters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Edit(c.text, c.caret);
    EXPECT_EQ(Key(c.c), c.want);
  }
  ed.editing = 0;  // not editing: an empty text with the caret at 0
  ed.text = u"12.34";
  EXPECT_EQ(Key('5'), 1);
  // This is the telling case: the last Edit left the caret at 2, where a minus would be refused if
  // the stored text and caret were still used.
  EXPECT_EQ(Key('-'), 1);
}

// A missing nd and an nd of 0 are different rules: without it "1.234" is allowed with any number
// of decimals, with 0 the point itself is refused and digits still pass.
TEST_F(TypedKeys, NumbersWithoutOrWithZeroDecimals) {
  host.atts[u"type"] = u"number";
  Edit(u"1234", 1);
  EXPECT_EQ(Key('.'), 1) << "no nd: a point anywhere";
  host.atts[u"nd"] = u"0";
  EXPECT_EQ(Key('.'), 0) << "nd 0: no point";
  Edit(u"12", 2);
  EXPECT_EQ(Key('7'), 1);
}

TEST_F(TypedKeys, TableColumnsAreReadByTheirId) {
  host.atts[u"type"] = u"date";  // the control's own type must not be taken
  // The column forbids a point through its nd of 0. The id c2 matches no child, so that column has
  // no type and takes every key; falling back to the control's date type would refuse the 'x'.
  host.children.push_back({u"col", u"", {{u"id", u"c1"}, {u"type", u"number"}, {u"nd", u"0"}}});
  Edit(u"12", 2);
  EXPECT_EQ(Key('.', u"c1"), 0);
  EXPECT_EQ(Key('x', u"c2"), 1) << "a column without a type";
}

TEST_F(TypedKeys, PasswordsRefuseALeadingBlank) {
  host.atts[u"type"] = u"password";
  Edit(u"", 0);
  EXPECT_EQ(Key(' '), 0);
  Edit(u"ab", 2);
  EXPECT_EQ(Key(' '), 1);
  // The text is still "ab", but outside editing it counts as empty, so the blank is a leading one
  // again.
  ed.editing = 0;
  EXPECT_EQ(Key(' '), 0) << "not editing";
  EXPECT_EQ(Key('a'), 1);
}

// Without fmt the time is checked as hours and minutes. Setting fmt between two keys takes effect
// at once, which allows the second separator in "1:2:".
TEST_F(TypedKeys, TimesUseTheFieldFormat) {
  host.atts[u"type"] = u"time";
  Edit(u"2", 1);
  EXPECT_EQ(Key('5'), 0);
  host.atts[u"fmt"] = u"HH:MM:SS";
  Edit(u"1:2", 3);
  EXPECT_EQ(Key(':'), 1);
}

// For dates the filter does more than answer: "45" is no day, so it writes "4/" into the editor
// and then accepts '5' as the start of the month. The typed digit itself is not written, so the
// text is "4/" and not "4/5" when the filter returns.
TEST_F(TypedKeys, DatesAppendTheSeparatorToTheEditorFirst) {
  host.atts[u"type"] = u"date";
  host.atts[u"fmt"] = u"DD/MM/CCYY";
  Edit(u"4", 1);
  EXPECT_EQ(Key('5'), 1);
  EXPECT_EQ(ed.text, u"4/");
  // The order of the three editor calls is part of the check: the text is replaced first, and the
  // caret is set after it.
  const std::vector<std::u16string> want = {u"SetTxt|4/", u"SetCaretState|1", u"SetCaretPos|-1"};
  EXPECT_EQ(ed.calls, want);

  // Edit does not empty the list, so the calls of the first key would otherwise make the check for
  // "31" fail.
  ed.calls.clear();
  Edit(u"3", 1);
  EXPECT_EQ(Key('1'), 1);
  EXPECT_TRUE(ed.calls.empty()) << "31 needs no separator";
  EXPECT_EQ(Key('9'), 1) << "39 gets one";
  EXPECT_EQ(ed.text, u"3/");

  ed.calls.clear();
  ed.editing = 0;
  EXPECT_EQ(Key('4'), 1);
  EXPECT_TRUE(ed.calls.empty()) << "nothing is written while not editing";
}

// A caret that differs from the anchor means a selection, and then even a letter passes the date
// filter. The second half keeps caret 1 and anchor 0 but empties the text, which brings the normal
// rules back.
TEST_F(TypedKeys, DatesTakeAnyKeyOverASelection) {
  host.atts[u"type"] = u"date";
  Edit(u"12", 1);
  ed.selAnchor = 0;
  EXPECT_EQ(Key('x'), 1);
  ed.text.clear();
  EXPECT_EQ(Key('x'), 0) << "an empty text has nothing to replace";
}

TEST_F(TypedKeys, DateFormatFallsBackToTheWindowThenTheDefault) {
  host.atts[u"type"] = u"date";
  Edit(u"1", 1);
  // Nothing is written for this key, so the text is still "1" for the next one. Both calls return
  // 1; only the editor's text shows that the second used the window's format, where 13 is no
  // month.
  EXPECT_EQ(Key('3'), 1) << "default CCYY-MM-DD: year 13";
  host.winDateFmt = u"MM/DD/YY";
  EXPECT_EQ(Key('3'), 1) << "the window's month-first format: month 1, then a separator";
  EXPECT_EQ(ed.text, u"1/");
}

// A date field would take the window's format here. For a timestamp "2024" must count as a full
// year, which it could not under the day-first window mask.
TEST_F(TypedKeys, TimestampsUseTheDefaultMaskNotTheWindowFormat) {
  host.atts[u"type"] = u"timestamp";
  host.winDateFmt = u"DD/MM/YY";
  Edit(u"2024", 4);
  EXPECT_EQ(Key('0'), 1);
  EXPECT_EQ(ed.text, u"2024-") << "the default mask's separator";
}

// ---- Number separators -----------------------------------------------------------------------------

TEST(NumberSeps, CodesAndSamples) {
  // A one-character format is a code, a longer one a sample whose separators are read from it:
  // "1000.00" has a decimal point but no grouping, and "1;5" makes the semicolon the decimal
  // separator. Digits from 5 up that are listed here give no separators at all. A null, empty or
  // unusable format falls back to point and comma.
  struct Case {
    const zchar* fmt;
    zchar dec, thou;
  } cases[] = {
      {u"0", '.', ','},      {u"1", ',', '.'},        {u"2", ',', ' '},       {u"3", '.', '\''},
      {u"4", ',', '\''},     {u"5", 0, 0},            {u"6", 0, 0},           {u"9", 0, 0},
      {u"1,000.00", '.', ','}, {u"1.000,00", ',', '.'}, {u"1 000,00", ',', ' '}, {u"1'000.00", '.', '\''},
      {u"1000.00", '.', 0},  {u"1000", 0, 0},         {u"1;5", ';', 0},       {u"0.00", '.', ','},
      {u"", '.', ','},       {nullptr, '.', ','},     {u"x", '.', ','},       {u"-1,000.00", '.', ','},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.fmt));
    // The start values differ from every expected result, so a returned 0 is known to have been
    // written.
    zchar dec = 'x', thou = 'x';
    GetNumSeps(&dec, &thou, c.fmt);
    EXPECT_EQ(dec, c.dec);
    EXPECT_EQ(thou, c.thou);
  }
}

// ---- Number texts -------------------------------------------------------------------------------------

TEST(NumberText, UnformatsDisplayTextToPlainNumbers) {
  // The format says which character is the decimal one; it becomes a point and the grouping
  // characters disappear. For "1.234.567,891" in format 1 the dots go, the comma turns into a
  // point and two decimals are kept. A second decimal separator ends the number, so "1,2,3" gives
  // 1.2. Decimals of -1 keep them all, and 0 still leaves the point, as in "12.".
  struct Case {
    const zchar* text;
    int decimals;
    const zchar* fmt;
    const zchar* want;
  } cases[] = {
      {u"1.234.567,891", 2, u"1", u"1234567.89"},
      {u"1,234.5", -1, u"0", u"1234.5"},
      {u"12.5", 0, u"0", u"12."},
      {u"-1 234,5", -1, u"2", u"-1234.5"},
      {u"12,3.4", -1, u"1", u"12.34"},
      {u"1,2,3", -1, u"1", u"1.2"},
      {u"123.45", -1, u"5", u"123"},
      {u"abc", -1, u"0", u""},
      {u"- 5", -1, u"0", u"-5"},
      {u"5-", -1, u"0", u"5"},
      {u"\t1\r\n2", -1, u"0", u"12"},
      {nullptr, -1, u"0", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    zchar out[100];
    UnfmtNumTxt(out, c.text, c.decimals, c.fmt);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

TEST(NumberText, FormatsPlainNumbersForDisplay) {
  // The input is a plain number with a point, whatever the display format is; stray letters and
  // further points are skipped, so "a1b2.c3" is read as 12.3.
  struct Case {
    const zchar* text;
    int decimals;
    const zchar* fmt;
    // With fixed set the number is grouped and filled up to its decimals: "12" with 3 gives
    // 12.000. Without it there is no grouping and trailing zeros go, so "12.500" becomes 12.5.
    // blankZero empties a zero only when fixed is 0; with both set the result is 0.00.
    int fixed, blankZero;
    const zchar* want;
  } cases[] = {
      {u"1234567.891", 2, u"1,000.00", 1, 0, u"1,234,567.89"},
      {u"1234567.891", 2, u"1", 1, 0, u"1.234.567,89"},
      {u"1234567.891", 2, u"5", 1, 0, u"1234567"},
      {u"-1234", 0, u"1,000.00", 1, 0, u"-1,234"},
      {u"-123", 0, u"1,000.00", 1, 0, u"-123"},
      {u".5", 2, u"1,000.00", 0, 0, u"0.5"},
      {u"-.5", -1, u"1,000.00", 0, 0, u"-0.5"},
      {u"12.500", 2, u"1,000.00", 0, 0, u"12.5"},
      {u"1234567.5", 2, u"1,000.00", 0, 0, u"1234567.5"},
      {u"12.000", 2, u"1,000.00", 0, 0, u"12"},
      {u"0", 2, u"1,000.00", 0, 1, u""},
      {u"0", 2, u"1,000.00", 1, 1, u"0.00"},
      {u"", 2, u"1,000.00", 0, 0, u"0"},
      {u"12", 3, u"1,000.00", 1, 0, u"12.000"},
      {u"1234", 2, u"2", 1, 0, u"1 234,00"},
      {u"1234.5", 0, u"1,000.00", 1, 0, u"1,234.5"},
      {u"a1b2.c3", -1, u"0", 0, 0, u"12.3"},
      {u"1.2.3", -1, u"0", 0, 0, u"1.23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    zchar out[100];
    FmtNumTxt(out, 100, c.text, c.decimals, c.fmt, c.fixed, c.blankZero);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

TEST(NumberText, FormatStaysInsideItsBuffer) {
  zchar out[6];
  out[5] = '#';
  // The size counts the terminator: "1,234,567" is cut to four characters, even in the middle of a
  // group.
  FmtNumTxt(out, 5, u"1234567", 0, u"1,000.00", 1, 0);
  EXPECT_EQ(std::u16string(out), u"1,23");
  std::u16string longText(99, u'9');
  zchar big[300];
  FmtNumTxt(big, 300, longText.c_str(), 150, u"1,000.00", 1, 0);
  // 99 digits take 32 commas, because the first group is a full one; with the point and 150
  // decimals that makes 282 characters, which fit in the 300.
  EXPECT_EQ(TxtLen(big), 99u + 32u + 1u + 150u);
}

TEST(NumberText, PrintFormUsesPointAndCommas) {
  // There is no format argument, so the separators are fixed. Decimals are cut and not rounded:
  // "12.05" with 1 gives 12.0. With -1 the text keeps its own decimals, "12.50", unless they are
  // all zero, as in "12.00". A zero loses its minus sign.
  struct Case {
    const zchar* text;
    int decimals;
    const zchar* want;
  } cases[] = {
      {u"1234.5", 2, u"1,234.50"},     {u"-0.00", 2, u"0.00"},       {u"12.0", 0, u"12"},
      {u"12.50", -1, u"12.50"},        {u"12.00", -1, u"12"},        {u"12.05", 1, u"12.0"},
      {u"-1234567", -1, u"-1,234,567"}, {u".5", 2, u"0.50"},          {u"", 2, u"0.00"},
      {u"-0", 0, u"0"},                {u"999", 0, u"999"},          {u"x-5", 0, u"-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    zchar out[kNumValSize];
    FmtNumVal(out, c.text, c.decimals);
    EXPECT_EQ(std::u16string(out), c.want);
  }
  // A long number is cut to the 49 characters of the print buffer.
  std::u16string longText(90, u'9');
  // One element more than the function may use holds a marker, so a write past the print buffer
  // would show.
  zchar out[kNumValSize + 1];
  out[kNumValSize] = '#';
  FmtNumVal(out, longText.c_str(), 2);
  EXPECT_EQ(TxtLen(out), 49u);
  EXPECT_EQ(out[kNumValSize], '#');
}

// Reading starts at the first sign, point or digit and stops at the first character that cannot
// continue the number. Commas are dropped on the way, so "-12,345.67" becomes -12345.67. A second
// minus ends it, which leaves nothing of "--5" and only 5 of "x5-3". Unlike FmtNumTxt it adds no
// zero before ".5".
TEST(NumberText, KeepsTheFirstNumberOfAText) {
  struct Case {
    const zchar* text;
    const zchar* want;
  } cases[] = {
      {u"Total: -12,345.67 units", u"-12345.67"}, {u"abc", u""},   {u"-0.00", u"0"},
      {u"12.", u"12"},                            {u"1.2.3", u"1.2"}, {u"--5", u""},
      {u"x5-3", u"5"},                            {u".5", u".5"},   {u"-.", u""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    // The text is changed in place, so it needs a writable copy. The string object keeps its old
    // length, which is why the result is compared through c_str().
    std::u16string buf = c.text;
    KeepNumChars(buf.data());
    EXPECT_EQ(std::u16string(buf.c_str()), c.want);
  }
}

TEST(NumberText, RoundsHalfUpWithCarry) {
  struct Case {
    const zchar* text;
    int last;
    const zchar* want;
  } cases[] = {
      {u"12.345", 4, u"12.35"},  {u"9.96", 2, u"10.0"},   {u"-9.995", 4, u"-10.00"},
      {u"9.999", 2, u"10.0"},    {u"12.344", 4, u"12.34"}, {u"12.3", 4, u"12.3"},
      {u"12.5", 1, u"12"},       {u"12.5", 2, u"13."},    {u"99.5", 2, u"100."},
      {u"12.35", -1, u"12.35"},  {u"0.05", 2, u"0.1"},    {u"+9.9", 2, u"+10."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    std::u16string buf = c.text;
    buf.push_back(0);  // the spare character for the carry
    RoundNumTxt(c.last, buf.data());
    EXPECT_EQ(std::u16string(buf.c_str()), c.want);
  }
}

// The width covers prefix and number together. "ab" with width 8 leaves six places, so 42 becomes
// 000042; a number that is too long loses its leading digits, so 123456 after "X-" in width 5
// leaves 456. A prefix that fills the width leaves no digits. The length may exceed the prefix,
// which then ends at its terminator. A minus sign is dropped, and zero without a prefix gives an
// empty text.
TEST(Folio, PrefixZerosAndNumber) {
  struct Case {
    const zchar* prefix;
    int len;
    long long number;
    int width;
    const zchar* want;
  } cases[] = {
      {u"ab", 2, 42, 8, u"AB000042"},  {u"ABCDEFGHIJ", 10, 5, 4, u"ABCD"}, {u"", 0, 0, 5, u""},
      {u"", 0, 7, 3, u"007"},          {u"X-", 2, 123456, 5, u"X-456"},    {u"ab", 1, 3, 4, u"A003"},
      {u"a", 9, 3, 4, u"A003"},        {u"f", 1, 0, 3, u"F00"},           {u"", 0, -12, 4, u"0012"},
      {u"ab", 2, 1, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.want));
    zchar out[16] = u"junk";
    FmtFolio(c.prefix, c.len, c.number, c.width, out);
    EXPECT_EQ(std::u16string(out), c.want);
  }
}

// ---- Aligned text in a box ------------------------------------------------------------------------------

TEST(AlignedText, PlacesTheTextAndFillsTheRestOfTheBox) {
  RecordingDevCon dc;
  // "abc" is 24 x 16 in a box of 100 x 30 at (10, 20).
  DrawTxtAligned(u"abc", 2, kPlaceCentre, 10, 20, 100, 30, &dc, 0, 0, 1000, 1000);
  ASSERT_EQ(dc.texts.size(), 1u);
  // The margin of 2 is added to the box's left edge, 10 + 2. Vertically the free 30 - 16 = 14 is
  // halved, so the text starts at 20 + 7 = 27.
  EXPECT_EQ(dc.texts[0].x, 12);
  EXPECT_EQ(dc.texts[0].y, 27);
  // Clip edges are inclusive: the box covers 10 to 109 and 20 to 49, which is tighter than the
  // 1000 passed in.
  EXPECT_EQ(dc.texts[0].cr, 109) << "clipped to the box";
  EXPECT_EQ(dc.texts[0].cb, 49);
  // The expected order is left, above, below, right. The band below starts where the text ends, 27
  // + 16 = 43, and the right one runs from 12 + 24 = 36 to the box's end at 110, 74 wide.
  struct Band {
    int x, y, w, h;
  } want[] = {{10, 20, 2, 30}, {12, 20, 100, 7}, {12, 43, 100, 7}, {36, 27, 74, 16}};
  // The count must stop the test if it is wrong, since the loop below indexes four entries.
  ASSERT_EQ(dc.fills.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dc.fills[i].x, want[i].x);
    EXPECT_EQ(dc.fills[i].y, want[i].y);
    EXPECT_EQ(dc.fills[i].w, want[i].w);
    EXPECT_EQ(dc.fills[i].h, want[i].h);
  }
}

TEST(AlignedText, RightAndBottomMarginsAndClipping) {
  RecordingDevCon dc;
  DrawTxtAligned(u"abc", -3, -1, 0, 0, 100, 30, &dc, 50, 5, 60, 10);
  ASSERT_EQ(dc.texts.size(), 1u);
  // Negative values are margins from the far edge: 100 - 24 - 3 = 73, and 30 - 16 - 1 = 13 for the
  // row. The clip from 50 to 60 misses the text itself, yet the call is still made; only a clip
  // that misses the whole box draws nothing.
  EXPECT_EQ(dc.texts[0].x, 73);
  EXPECT_EQ(dc.texts[0].y, 13);
  EXPECT_EQ(dc.texts[0].cl, 50);
  EXPECT_EQ(dc.texts[0].cb, 10);
  dc.Clear();
  DrawTxtAligned(u"abc", 0, 0, 0, 0, 100, 30, &dc, 200, 200, 300, 300);
  EXPECT_TRUE(dc.texts.empty()) << "a clip outside the box draws nothing";
  EXPECT_TRUE(dc.fills.empty());
  DrawTxtAligned(u"a long text", 0, 0, 0, 0, 10, 5, &dc, 0, 0, 100, 100);
  ASSERT_EQ(dc.texts.size(), 1u) << "a text wider than its box is clipped, not moved";
  EXPECT_EQ(dc.texts[0].x, 0);
  // Without a device there is nothing to compare; the check is that the call returns.
  DrawTxtAligned(u"x", 0, 0, 0, 0, 10, 10, nullptr, 0, 0, 10, 10);
}

}  // namespace
