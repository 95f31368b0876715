// The text-entry engine: its attribute defaults, the displayed and stored forms of a value
// by type, the key handling with kept keys, and the change test of a commit.
#include <sstream>

#include "EdtFixture.h"
#include "shared/ztext.h"
#include "support/VtableSlot.h"

namespace {

// Callers that reach these methods by slot number depend on their order. The engine's four
// virtuals must follow directly on the BotonVrt slots, so swapping two of them, or putting a new
// virtual in front, moves the numbers and fails here.
TEST(EdtSlots, TheEngineSlotsFollowTheContract) {
  EXPECT_EQ(VtableEntry(&ObjEdtTxt::GetRows), BotonVrt::kSlots);
  EXPECT_EQ(VtableEntry(&ObjEdtTxt::GetTxtLines), BotonVrt::kSlots + 1);
  EXPECT_EQ(VtableEntry(&ObjEdtTxt::MatchItem), BotonVrt::kSlots + 2);
  EXPECT_EQ(VtableEntry(&ObjEdtTxt::FireChange), BotonVrt::kSlots + 3);
}

TEST_F(InpTest, AttributesTakeTheEngineDefaults) {
  Make();
  host.styles[u"bclr"] = u"1,2,3";
  const struct {
    const zchar* name;
    const zchar* want;  // null: null
  } rows[] = {
      {u"clr", u"50,50,50"}, {u"bclr", u"1,2,3"}, {u"fnt", u"Arial,15"}, {u"nd", nullptr},
      {u"brdr", nullptr},    {u"clrBrdr", nullptr}, {u"WhiteZero", u""}, {u"abc", u""},
  };
  // Null and the empty text are different answers: "nd" and the border attributes give null when
  // unset, while "WhiteZero" and an unknown name such as "abc" give an empty string.
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.name));
    const zchar* got = inp->GetAtt(r.name);
    if (!r.want) {
      EXPECT_EQ(got, nullptr);
    } else {
      EXPECT_EQ(Str(got), r.want);
    }
  }
  // The attribute is set on the host after the control was made and without applying attributes
  // again, so GetAtt has to look it up at the time of the call.
  host.atts[u"nd"] = u"2";
  EXPECT_EQ(Str(inp->GetAtt(u"nd")), u"2");
}

// How a value gets into the field: as the stored form, the displayed form, or typed.
enum class Put { kStored, kStoredLimit, kDisplay, kTyped };

// Each row puts a value in by one route, then checks the editor's text and the stored value
// separately, because the two may differ. A typed "9:5" stays "9:5" in the field but reads back as
// "09:05", and a typed "12,5" is stored as "12.5".
TEST_F(InpTest, ValuesConvertBetweenTheDisplayedAndTheStoredForm) {
  const struct {
    const char* note;
    Atts atts;
    Put put;
    std::u16string in, text, stored;  // text "?": not checked
    int beeps;
  } rows[] = {
      {"0 shows as the empty text", {{u"type", u"number"}}, Put::kStored, u"0", u"", u"0", 0},
      {"the empty text stores 0", {{u"type", u"number"}}, Put::kTyped, u"", u"", u"0", 0},
      {"a decimal comma", {{u"type", u"number"}, {u"nd", u"2"}, {u"fmt", u"1.000,00"}},
       Put::kStored, u"1234.5", u"1234,5", u"1234.5", 0},
      {"a grouped display text", {{u"type", u"number"}}, Put::kDisplay, u"1,234.50", u"1234.5",
       u"1234.5", 0},
      {"a comma typed in a point format", {{u"type", u"number"}}, Put::kTyped, u"12,5", u"12,5",
       u"12.5", 0},
      {"a date in DD/MM/CCYY", {{u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}}, Put::kStored,
       u"2024-03-05", u"05/03/2024", u"2024-03-05", 0},
      {"a short displayed date", {{u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}}, Put::kDisplay,
       u"5/3/24", u"05/03/2024", u"2024-03-05", 0},
      {"an empty date", {{u"type", u"date"}}, Put::kStored, u"", u"", u"", 0},
      {"a time in its mask", {{u"type", u"time"}, {u"fmt", u"HH:MM"}}, Put::kTyped, u"9:5", u"9:5",
       u"09:05", 0},
      {"capitals with Latin-1", {{u"type", u"capital"}}, Put::kStored, u"\u00e0b\u00f7c",
       u"\u00c0B\u00f7C", u"\u00c0B\u00f7C", 0},
      {"a folio of six", {{u"type", u"folio"}, {u"nc", u"6"}}, Put::kStored, u"a-12", u"A-0012",
       u"A-0012", 0},
      {"below min with the check", {{u"type", u"number"}, {u"min", u"10"}}, Put::kStoredLimit,
       u"5", u"10", u"10", 1},
      {"below min without the check", {{u"type", u"number"}, {u"min", u"10"}}, Put::kStored, u"5",
       u"5", u"5", 0},
      {"above max", {{u"max", u"100"}}, Put::kStoredLimit, u"500", u"100", u"100", 1},
      {"trailing blanks are not stored", {}, Put::kTyped, u"ab  ", u"ab  ", u"ab", 0},
      {"a timestamp", {{u"type", u"timestamp"}}, Put::kStored, u"2024-03-05 10:20:30.000 +01:00",
       u"?", u"2024-03-05 10:20:30.000 +01:00", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(r.atts);
    // Making the control may leave calls in the window double, so the record is emptied before the
    // value goes in.
    win.calls.clear();
    // The second argument of SetValEx says that the text is in the displayed form, and the third
    // turns on the limit check. With min 10, a 5 becomes 10 with one beep when the check is on,
    // and stays 5 without a sound when it is off.
    switch (r.put) {
      case Put::kStored: inp->SetValEx(r.in.c_str(), 0, 0); break;
      case Put::kStoredLimit: inp->SetValEx(r.in.c_str(), 0, 1); break;
      case Put::kDisplay: inp->SetValEx(r.in.c_str(), 1, 0); break;
      case Put::kTyped: Text(r.in); break;
    }
    if (r.text != u"?") {
      EXPECT_EQ(ed.text, r.text);
    }
    EXPECT_EQ(Stored(), r.stored);
    EXPECT_EQ(Beeps(), r.beeps);
  }
}

// The 370 days run from 30 December 2023 to 2 January 2025, so they cross two year ends and
// include 29 February 2024. Python writes both forms, which keeps the expected dates independent
// of the code under test.
TEST_F(InpTest, DatesRoundTripOverAYearAsPythonWritesThem) {
  const std::string days = RunPython(
      "import datetime\n"
      "d = datetime.date(2023, 12, 30)\n"
      "for i in range(370):\n"
      "    x = d + datetime.timedelta(days=i)\n"
      "    print(x.isoformat(), x.strftime('%d/%m/%Y'))\n");
  ASSERT_FALSE(days.empty()) << "python3 wrote no dates";
  Make({{u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}});
  std::istringstream in(days);
  std::string iso, shown;
  int n = 0;
  // Each output line holds two words, the ISO date and the displayed date. One control serves the
  // whole run, so anything left from the day before would show up in the next comparison.
  while (in >> iso >> shown) {
    SCOPED_TRACE(iso);
    inp->SetValEx(FromUtf8(iso).c_str(), 0, 0);
    EXPECT_EQ(ToUtf8(ed.text), shown);
    EXPECT_EQ(ToUtf8(Stored()), iso);
    inp->SetValEx(FromUtf8(shown).c_str(), 1, 0);
    EXPECT_EQ(ToUtf8(Stored()), iso);
    ++n;
  }
  // The loop simply stops at the end of the output, so a shortened list would pass unnoticed
  // without this count.
  EXPECT_EQ(n, 370);
}

// In these tests F2 opens an edit without touching the text, which makes it possible to commit an
// unchanged value.
enum : int { kVkF2 = 113 };

// A row gives the state before the keys (text, editing, focus, caret), the keys, and the state
// after them. The first character typed into a field that is not being edited replaces its text,
// so "12" and 7 give "7", whereas Backspace opens the edit on the old text and takes one character
// off, so "xyz" gives "xy".
TEST_F(InpTest, KeysEditCommitAndAbandonTheField) {
  const struct {
    const char* note;
    Atts atts;
    std::u16string text;
    int editing, focus, caret;  // caret -1: at the end
    std::vector<Key> keys;
    std::u16string wantText;
    int wantEditing, wantTaken, wantKeeps;
    std::vector<std::u16string> scripts;
  } rows[] = {
      {"typing 7 replaces the value", {{u"type", u"number"}}, u"12", 0, 1, -1, {Ch('7')}, u"7", 1, 1, 0, {}},
      {"a blank empties a date field", {{u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}}, u"05/03/2024", 0, 1, -1,
       {Ch(' ')}, u"", 1, 1, 0, {}},
      {"a blank in an untyped field is typed", {}, u"ab", 0, 1, -1, {Ch(' ')}, u" ", 1, 1, 0, {}},
      {"Backspace starts an edit and deletes", {}, u"xyz", 0, 1, -1, {Ch(kBack)}, u"xy", 1, 1, 0, {}},
      {"Delete empties the field", {}, u"abc", 0, 1, -1, {Down(kVkDel)}, u"", 1, 1, 0, {}},
      {"capital upper-cases the key", {{u"type", u"capital"}}, u"", 0, 1, -1, {Ch('a')}, u"A", 1, 1, 0, {}},
      {"Esc gives the kept text back", {}, u"abc", 0, 1, -1, {Ch('x'), Ch(kEsc)}, u"abc", 0, 1, 0, {}},
      {"Esc while not editing is the page's", {}, u"abc", 0, 1, -1, {Ch(kEsc)}, u"abc", 0, 0, 0, {}},
      {"Enter without scripts is the page's", {}, u"abc", 1, 1, -1, {Ch(kEnter)}, u"abc", 0, 0, 0, {}},
      {"Enter with OnEnter comes back and is taken", {{u"OnEnter", u"E()"}}, u"abc", 1, 1, -1,
       {Ch(kEnter)}, u"abc", 0, 1, 1, {u"E()"}},
      {"Enter after a change runs OnChange", {{u"OnChange", u"C()"}}, u"abc", 0, 1, -1,
       {Ch('x'), Ch(kEnter)}, u"x", 0, 1, 1, {u"C()"}},
      {"Enter after no change runs nothing", {{u"OnChange", u"C()"}}, u"abc", 0, 1, -1,
       {Down(kVkF2), Ch(kEnter)}, u"abc", 0, 0, 0, {}},
      {"Tab commits and leaves the key to the page", {{u"OnChange", u"C()"}}, u"abc", 0, 1, -1,
       {Ch('x'), Ch(kTab)}, u"x", 0, 0, 1, {u"C()"}},
      {"a key script ends the edit first", {{u"OnF5", u"F()"}}, u"abc", 1, 1, -1, {Down(kF5)},
       u"abc", 0, 1, 0, {u"F()"}},
      {"Ctrl+Delete has its own script", {{u"OnCtrDel", u"D()"}}, u"abc", 0, 1, -1,
       {Down(kVkDel, 1)}, u"abc", 0, 1, 0, {u"D()"}},
      {"salta 1 changes nothing", {{u"salta", u"1"}}, u"abc", 0, 1, -1,
       {Ch('x'), Ch(kBack), Ch(kEnter), Down(kVkDel)}, u"abc", 0, 1, 0, {}},
      {"the hot key focuses a field that is not", {{u"hk", u"q"}}, u"abc", 0, 0, -1,
       {{'Q', kKeySysDown, 0, 0, 1}}, u"abc", 0, 1, 0, {}},
      {"the hot key on the focused field is an ordinary key", {{u"hk", u"q"}}, u"abc", 0, 1, -1,
       {{'Q', kKeySysDown, 0, 0, 1}}, u"abc", 0, 0, 0, {}},
      {"an unfocused field takes no keys", {}, u"abc", 0, 0, -1, {Ch('x')}, u"abc", 0, 0, 0, {}},
      {"a computed field takes no keys", {{u"mcr", u"z_calc"}}, u"12", 0, 1, -1, {Ch('7')}, u"12", 0, 0, 0, {}},
      {"nd 2 refuses a third decimal", {{u"type", u"number"}, {u"nd", u"2"}}, u"1.23", 1, 1, -1,
       {Ch('4')}, u"1.23", 1, 0, 0, {}},
      {"nd 2 refuses a second point", {{u"type", u"number"}, {u"nd", u"2"}}, u"1.23", 1, 1, -1,
       {Ch('.')}, u"1.23", 1, 0, 0, {}},
      {"a minus at index 0", {{u"type", u"number"}, {u"nd", u"2"}}, u"1.23", 1, 1, 0, {Ch('-')},
       u"-1.23", 1, 1, 0, {}},
      {"a password refuses a blank at 0", {{u"type", u"password"}}, u"ab", 1, 1, 0, {Ch(' ')}, u"ab",
       1, 0, 0, {}},
      {"a password takes a blank after text", {{u"type", u"password"}}, u"ab", 1, 1, -1, {Ch(' ')},
       u"ab ", 1, 1, 0, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(r.atts);
    // Rows with focus 0 skip the call altogether, so the field is still without focus when the key
    // arrives. The hot key row needs that.
    if (r.focus) inp->SetFocusState(r.focus, 0, 0);
    Text(r.text, r.editing);
    if (r.caret >= 0) ed.caret = r.caret;
    // Focusing and setting the text may have recorded calls, so they are dropped and the script
    // list holds only what the keys started.
    host.calls.clear();
    KeyRun run;
    // Each key overwrites the result, so the taken and kept columns describe the last key only.
    // For x followed by Tab with "OnChange" that is a Tab held back once for the script and then
    // left to the page: taken 0, keeps 1.
    for (const Key& k : r.keys) run = Type(k);
    EXPECT_EQ(ed.text, r.wantText);
    EXPECT_EQ(ed.editing, r.wantEditing);
    EXPECT_EQ(run.Taken(), r.wantTaken != 0);
    EXPECT_EQ(run.keeps, r.wantKeeps);
    EXPECT_EQ(Scripts(), r.scripts);
    // Of the rows that start without focus only the hot key row expects its key to be taken. The
    // focus must then be set in the control and also be requested once from the host.
    if (!r.focus && r.wantTaken) {
      EXPECT_EQ(inp->GetFocusState(), 1) << "the hot key focused it";
      EXPECT_EQ(host.Count(u"SetFocus"), 1);
    }
  }
}

// A key whose script must run first is handled in two passes over the same event. The first pass
// starts the script, sets Keep and notes in Flags that an edit was open. The second pass finds
// these notes and finishes the key without starting the script again.
TEST_F(InpTest, AKeptKeyResumesWhereItStopped) {
  Make({{u"OnEnter", u"E()"}});
  inp->SetFocusState(1, 0, 0);
  Text(u"abc", 1);
  TestKeyEvnt e(kEnter, kKeyChar);
  inp->OnKey(&e, 0, nullptr);
  ASSERT_EQ(e.Keep, 1) << "the key waits for its script";
  EXPECT_EQ(e.keeps, 1);
  EXPECT_EQ(e.Flags[0], 1) << "the text was being edited";
  EXPECT_EQ(Scripts(), std::vector<std::u16string>{u"E()"});
  // Clearing Keep by hand plays the part of the host, which sends the event again once the script
  // has run.
  e.Keep = 0;
  inp->OnKey(&e, 0, nullptr);
  EXPECT_EQ(e.State, kEvntDone);
  EXPECT_EQ(e.stateAtDone, kEvntDone);
  EXPECT_EQ(Scripts().size(), 1u) << "the script ran once";
  // Without a scratch area the resumed key is still taken.
  TestKeyEvnt bare(kEnter, kKeyChar);
  bare.FlagCap = 0;
  Text(u"abc", 1);
  // The first pass ends with the key kept and the second resumes it. Keep is cleared before each
  // one, as a host would do, and only the state after the second pass is checked.
  for (int i = 0; i < 2; ++i) {
    bare.Keep = 0;
    inp->OnKey(&bare, 0, nullptr);
  }
  EXPECT_EQ(bare.State, kEvntDone);
}

// An unchanged commit runs no "OnChange", whatever the field's displayed form.
TEST_F(InpTest, CommittingAnUnchangedValueRunsNoChangeScript) {
  const struct {
    const char* note;
    Atts atts;
    std::u16string text;
  } rows[] = {
      {"a date", {{u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}}, u"05/03/2024"},
      {"a time", {{u"type", u"time"}, {u"fmt", u"HH:MM"}}, u"9:5"},
      {"a decimal-comma number", {{u"type", u"number"}, {u"fmt", u"1.000,00"}}, u"12,5"},
      {"a text with trailing blanks", {}, u"abc  "},
  };
  // Both ways of leaving are tried with the same rows, since Enter and Tab each end the edit by a
  // commit.
  for (const Key& leave : {Ch(kEnter), Ch(kTab)}) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(r.note) + (leave.code == kEnter ? " (Enter)" : " (Tab)"));
      // The script is added to a copy, because the table's rows are used again for the second
      // leaving key.
      Atts atts = r.atts;
      atts.push_back({u"OnChange", u"C()"});
      Make(atts);
      inp->SetFocusState(1, 0, 0);
      Text(r.text);
      // F2 opens the edit and the leaving key commits the same text. The change test must compare
      // like with like: "9:5" is stored as "09:05" and "12,5" as "12.5", so comparing a displayed
      // text with a stored value would report a change that nobody made.
      TypeAll({Down(kVkF2), leave});
      EXPECT_EQ(Scripts(), std::vector<std::u16string>{});
      // Shows that the commit did take place, so the empty script list does not come from an edit
      // that is still open.
      EXPECT_EQ(ed.editing, 0);
    }
  }
  // The same commit of a changed value does run it.
  Make({{u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}, {u"OnChange", u"C()"}});
  inp->SetFocusState(1, 0, 0);
  Text(u"05/03/2024");
  // Backspace turns "05/03/2024" into "05/03/202" and the 5 makes it "05/03/2025", so the stored
  // value differs by one year and the script runs once.
  TypeAll({Down(kVkF2), Ch(kBack), Ch('5'), Ch(kEnter)});
  EXPECT_EQ(Stored(), u"2025-03-05");
  EXPECT_EQ(Scripts(), std::vector<std::u16string>{u"C()"});
}

}  // namespace
