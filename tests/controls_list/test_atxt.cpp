// The text area on the recording host and its recording editor: when editing starts and
// ends, the keys it keeps, clicks, paste, records, links and web output; and ZOatxt.so as
// the host loads it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostCtx.h"
#include "controls/common/CtlLib.h"
#include "controls/small/atxt/ObjAtxt.h"
#include "support/ClrMnjWin.h"
#include "support/CtlPlugin.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingObjBs.h"
#include "support/TestEvnt.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"

namespace {

using Atts = std::vector<std::pair<std::u16string, std::u16string>>;
// A null pointer gets a text of its own, so a comparison can tell it from an empty string.
std::u16string U(const zchar* s) { return s ? s : u"(null)"; }

// Characters and virtual keys are separate sets of codes that may share a number: Tab is 9 in
// both. The kind passed to Key decides which set is meant.
enum : int {
  kChBack = 8, kChTab = 9, kChEsc = 27,
  kVkTab = 9, kVkDel = 46, kVkF2 = 113, kVkF5 = 116, kVkF10 = 121,
};

class AtxtTest : public ::testing::Test {
protected:
  AtxtTest() {
    ctx.Xml = &LinkedXml();
    host.xml = &LinkedXml();
    host.txtEdt = &ed;
    host.pageFocus = 1;
    host.focused = 1;
    CtlSetGlobals(&win, &ctx);
  }
  // A focused text area holding the text, not editing.
  void Make(const std::u16string& text, const Atts& atts = {}) {
    host.atts.clear();
    // The order matters: the attributes are cleared, the new area is built on the empty set, and
    // only then are the test's own values written, so they win over anything the constructor put
    // there.
    area = std::make_unique<ObjAtxt>(&host);
    host.control = area.get();
    for (const auto& [name, value] : atts) host.atts[name] = value;
    // The text goes straight into the editor and past SetVal, so neither the capital rule nor the
    // length limit touches it.
    ed.text = text;
    ed.caret = 0;
    ed.editing = 0;
    area->SetFocusState(1, 0, 0);
    // Both records are cleared last, so the calls caused by taking the focus do not show up in a
    // test.
    host.calls.clear();
    ed.calls.clear();
  }
  // The key as the host delivers it; 1 when consumed.
  int Key(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    TestKeyEvnt e(code, kind, shift, ctrl, alt);
    area->OnKey(&e, 0, nullptr);
    // Consumed means that the event was marked done; the return value of OnKey is not looked at.
    return e.State == kEvntDone;
  }
  std::vector<std::u16string> Scripts() {
    std::vector<std::u16string> s;
    // The prefix "RunScr|" is 7 characters long, so substr(7) leaves the bare script text.
    for (const auto& c : host.calls)
      if (c.rfind(u"RunScr|", 0) == 0) s.push_back(c.substr(7));
    return s;
  }

  ClrMnjWin win;
  HostCtx ctx{};
  RecordingObjBs host;
  TxtEdtDouble ed;
  std::unique_ptr<ObjAtxt> area;
};

TEST(AtxtLib, ZOatxtMakesTheTextAreaWithItsDefaults) {
  const CtlPlugin lib("ZOatxt");
  ASSERT_TRUE(lib.ok()) << lib.path();
  EXPECT_EQ(StrayCtlSymbols(lib.path()), std::vector<std::string>{});
  ClrMnjWin win;
  HostCtx ctx{};
  ctx.Xml = &LinkedXml();
  RecordingObjBs host;
  host.xml = &LinkedXml();
  TxtEdtDouble ed;
  // The editor must be with the host before the area is made and its text is read, because the
  // text is kept there.
  host.txtEdt = &ed;
  BotonVrt* c = lib.Nvo(u"atxt", &host, &win, &ctx);
  ASSERT_NE(c, nullptr);
  host.control = c;
  EXPECT_EQ(U(c->GetTypeName()), u"atxt");
  EXPECT_EQ(U(c->GetEdtPagName()), u"_zs_edtatxt");
  EXPECT_EQ(U(host.Att(u"id")), u"atxt");
  EXPECT_EQ(U(host.Att(u"dim")), u"30,5");
  EXPECT_EQ(U(c->GetAtt(u"clr")), u"50,50,50");
  EXPECT_EQ(U(c->GetAtt(u"brdr")), u"");
  // The page stores the text in a child element named "t". ApplyAtts moves it into the editor,
  // with a carriage return alone as the line break.
  host.children.push_back({u"t", u"first\rsecond", {}});
  c->ApplyAtts();
  EXPECT_EQ(ed.text, u"first\rsecond");
  lib.Del(c);
  // Deleting null must do no harm, as with the delete operator.
  lib.Del(nullptr);
}

using AtxtKeys = AtxtTest;

// A letter typed while not editing starts an edit that replaces the whole text: "xyz" becomes "a"
// with the caret after it. The text from before is kept for Escape, and since it comes back
// unchanged, OnChange does not run.
TEST_F(AtxtKeys, TypingReplacesTheTextAndEscapeBringsItBack) {
  Make(u"xyz", {{u"OnChange", u"changed()"}});
  EXPECT_EQ(Key('a', kKeyChar), 1);
  EXPECT_EQ(ed.text, u"a");
  EXPECT_EQ(area->Editing(), 1);
  EXPECT_EQ(ed.caret, 1) << "after the typed letter";
  EXPECT_EQ(Key(kChEsc, kKeyChar), 1);
  EXPECT_EQ(ed.text, u"xyz");
  EXPECT_EQ(area->Editing(), 0);
  EXPECT_TRUE(Scripts().empty()) << "the text is as it was";
}

// Unlike a letter, Backspace keeps the text. Make leaves the caret at 0, where there would be
// nothing to delete, so the edit has to move it to the end first: "xyz" becomes "xy".
TEST_F(AtxtKeys, BackspaceStartsAnEditAtTheEndAndDeletes) {
  Make(u"xyz");
  EXPECT_EQ(Key(kChBack, kKeyChar), 1);
  EXPECT_EQ(ed.text, u"xy");
  EXPECT_EQ(area->Editing(), 1);
}

TEST_F(AtxtKeys, TabEndsTheEditWithItsScriptAndLeavesTheTabCharacter) {
  const struct {
    Atts atts;
    const char* typed;
    std::vector<std::u16string> scripts;
    const char* note;
  } rows[] = {
      {{{u"OnEnter", u"enter()"}, {u"OnChange", u"change()"}}, "", {u"enter()"}, "OnEnter always"},
      {{{u"OnChange", u"change()"}}, "b", {u"change()"}, "OnChange when changed"},
      {{{u"OnChange", u"change()"}}, "", {}, "no change"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(u"xyz", r.atts);
    // F2 opens the edit without changing the text, so the rows that type nothing end with the same
    // "xyz" they began with.
    Key(kVkF2, kKeyDown);
    ASSERT_EQ(area->Editing(), 1) << "F2 edits";
    for (const char* p = r.typed; *p; ++p) Key(*p, kKeyChar);
    // One press of Tab arrives as two events. The key-down ends the edit and is consumed; the
    // character after it must pass, or the page could not move on to the next field.
    EXPECT_EQ(Key(kVkTab, kKeyDown), 1);
    EXPECT_EQ(area->Editing(), 0);
    EXPECT_EQ(area->GetFocusState(), 1) << "the focus stays";
    EXPECT_EQ(Key(kChTab, kKeyChar), 0) << "the Tab character goes on to the page";
    EXPECT_EQ(Scripts(), r.scripts);
  }
}

// The edit leaves a single blank in the editor. A text of blanks alone counts as no text and is
// emptied when the edit ends.
TEST_F(AtxtKeys, ABlankTextIsEmptiedWhenTheEditEnds) {
  Make(u"");
  Key(' ', kKeyChar);
  Key(kVkTab, kKeyDown);
  EXPECT_EQ(ed.text, u"");
}

TEST_F(AtxtKeys, CapitalUpcasesLatinLettersButTheDivisionSign) {
  Make(u"", {{u"type", u"capital"}});
  area->SetVal(u"ab\u00e0\u00f7\u00fe\u00ff");
  // A capital lies 32 below its small letter: 224 becomes 192 and 254 becomes 222. Without the
  // exception, 247, the division sign, would turn into 215, the multiplication sign. 255 has no
  // capital in Latin-1, and 32 less would give 223, a different letter.
  EXPECT_EQ(ed.text, u"AB\u00c0\u00f7\u00de\u00ff") << "224-254 but 247; 255 stays";
  Key(u'\u00e9', kKeyChar);
  EXPECT_EQ(ed.text, u"\u00c9") << "a typed letter too";
}

TEST_F(AtxtKeys, AReadOnlyAreaIgnoresEditingKeysButRunsItsScripts) {
  Make(u"xyz", {{u"OnF5", u"f5()"}});
  // Set after Make, so the area already holds its text and focus when it becomes read-only.
  // Editing keys are then not consumed, while F5 still runs its script, since that changes no text
  // by itself.
  host.modifiable = 0;
  EXPECT_EQ(Key('a', kKeyChar), 0);
  EXPECT_EQ(Key(kChBack, kKeyChar), 0);
  EXPECT_EQ(Key(kVkF2, kKeyDown), 0);
  EXPECT_EQ(Key(kVkDel, kKeyDown), 0);
  EXPECT_EQ(ed.text, u"xyz");
  EXPECT_EQ(area->Editing(), 0);
  EXPECT_EQ(Key(kVkF5, kKeyDown), 1);
  EXPECT_EQ(Scripts(), std::vector<std::u16string>{u"f5()"});
}

TEST_F(AtxtKeys, FunctionKeysRunTheirScripts) {
  // Windows reports F10 as a system key, so only that kind may run OnF10. With Ctrl held, F5 runs
  // OnCtrF5 alone: the whole list is compared, so a second run of OnF5 would show.
  const struct {
    int code, kind, ctrl;
    const zchar* script;
    const char* note;
  } rows[] = {
      {kVkF10, kKeyDown, 0, nullptr, "F10 as a key-down runs nothing"},
      {kVkF10, kKeySysDown, 0, u"f10()", "F10 as a system key"},
      {kVkF5, kKeyDown, 1, u"cf5()", "Ctrl+F5"},
      {kVkF5, kKeyDown, 0, u"f5()", "F5"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Make(u"xyz", {{u"OnF10", u"f10()"}, {u"OnF5", u"f5()"}, {u"OnCtrF5", u"cf5()"}});
    EXPECT_EQ(Key(r.code, r.kind, 0, r.ctrl), r.script ? 1 : 0);
    EXPECT_EQ(Scripts(), r.script ? std::vector<std::u16string>{r.script} : std::vector<std::u16string>{});
  }
}

TEST_F(AtxtKeys, TheHotKeyFocusesAnUnfocusedArea) {
  Make(u"xyz", {{u"hk", u"t"}});
  area->SetFocusState(0, 0, 0);
  EXPECT_EQ(Key('a', kKeyChar), 0);
  // A key-down carries the code of the capital letter, while the attribute holds a small "t", so
  // the two must be matched without regard to case. Held with Alt, the key comes as a system key.
  EXPECT_EQ(Key('T', kKeySysDown, 0, 0, 1), 1);
  EXPECT_EQ(area->GetFocusState(), 1);
}

using AtxtMouse = AtxtTest;

TEST_F(AtxtMouse, TheFirstClickFocusesAndTheNextEditsOffTheScrollBars) {
  Make(u"xyz");
  area->SetFocusState(0, 0, 0);
  host.focused = 0;
  TestMouseEvnt first(kMouseLDown, 5, 5);
  area->OnMouseDown(&first);
  EXPECT_EQ(area->GetFocusState(), 1);
  EXPECT_EQ(area->Editing(), 0) << "the first click only focuses";
  // The host's own focus flag is set by hand to match the focus the area has just taken. It is
  // what sets the second click apart from the first.
  host.focused = 1;
  ed.onBar = 1;
  TestMouseEvnt onBar(kMouseLDown, 5, 5);
  area->OnMouseDown(&onBar);
  EXPECT_EQ(area->Editing(), 0) << "a click on a scroll bar";
  ed.onBar = 0;
  TestMouseEvnt second(kMouseLDown, 5, 5);
  area->OnMouseDown(&second);
  EXPECT_EQ(area->Editing(), 1);
  EXPECT_EQ(ed.Count(u"MouseLDown"), 3) << "every click reaches the editor";
}

// State 3 only suspends the focus. Focus and edit both go to 2 instead of 0, so when the focus
// returns with 1 the same edit goes on.
TEST_F(AtxtMouse, SuspendedFocusIsKeptAsTwo) {
  Make(u"xyz");
  Key('a', kKeyChar);
  area->SetFocusState(3, 0, 0);
  EXPECT_EQ(area->GetFocusState(), 2);
  EXPECT_EQ(area->Editing(), 2);
  area->SetFocusState(1, 0, 0);
  EXPECT_EQ(area->Editing(), 1);
}

using AtxtValues = AtxtTest;

TEST_F(AtxtValues, PasteTurnsTabsToBlanksDropsLineFeedsAndCutsAtNc) {
  const struct {
    Atts atts;
    std::u16string want;
    int beeps;
  } rows[] = {{{}, u"a bc", 0}, {{{u"nc", u"2"}}, u"a ", 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.beeps);
    Make(u"old", r.atts);
    // The window is shared by the rows and its counts run on, so only the difference belongs to
    // this paste.
    const int before = win.Count(RecordingMnjWin::kPlayBeep);
    EXPECT_EQ(area->PasteTxt(u"a\tb\nc"), 1);
    // No edit was open, so the paste replaces "old" completely. The tab counts as one blank and
    // the line feed vanishes, which leaves the 4 characters "a bc". With nc at 2 the first two
    // remain and a beep tells of the cut.
    EXPECT_EQ(ed.text, r.want);
    EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep) - before, r.beeps);
    EXPECT_EQ(area->Editing(), 1);
  }
}

// Type 1 gives the number of lines, type 2 the whole text and type 5 one line, counted from 0: "2"
// is the third line. A line past the end gives an empty value, and the call still returns 1.
TEST_F(AtxtValues, WriteRecordsCountLinesAndPickOne) {
  Make(u"one\rtwo\rthree");
  const struct {
    int type;
    const zchar* line;
    const zchar* want;
  } rows[] = {{1, nullptr, u"3"}, {5, u"2", u"three"}, {5, u"7", u""}, {5, u"0", u"one"},
              {2, nullptr, u"one\rtwo\rthree"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    XmlPtr out(LinkedXml().NvoElm());
    EXPECT_EQ(area->WriteValRec(out.get(), r.line, 0, r.type, nullptr), 1);
    EXPECT_EQ(U(out->GetVal()), r.want);
  }
  XmlPtr in(LinkedXml().NvoElm());
  in->SetVal(u"new");
  area->ReadValRec(0, 0, 0, 0, 0, in.get(), 0, 0, 2, nullptr, 0, 0);
  XmlPtr prev(LinkedXml().NvoElm());
  area->WriteValRec(prev.get(), nullptr, 0, 3, nullptr);
  EXPECT_EQ(ed.text, u"new");
  // Reading a record keeps the text it replaces, so type 3 can still give it after the editor has
  // moved on to "new".
  EXPECT_EQ(U(prev->GetVal()), u"one\rtwo\rthree") << "type 3: the text before";
}

TEST_F(AtxtValues, ALinkedItemGivesTheColumnOrItsFirstRow) {
  Make(u"xyz");
  XmlPtr item(LinkedXml().NvoElm());
  item->SetAttVal(u"name", u"Ann");
  area->RecvLinkData(0, 0, 0, 0, 0, item.get(), u"code");
  EXPECT_EQ(ed.text, u"") << "a column the item lacks empties the text";
  area->RecvLinkData(0, 0, 0, 0, 0, item.get(), u"name");
  EXPECT_EQ(ed.text, u"Ann");
  // The item still has its "name" column, so the next call, with a null column, shows that the
  // first row's c0 is what gets used.
  EXml* r0 = item->AddChild(u"r0", nullptr);
  r0->SetAttVal(u"c0", u"row text");
  r0->AddChild(u"field", u"F1");
  r0->AddChild(u"field", u"F2");
  area->RecvLinkData(0, 0, 0, 0, 0, item.get(), nullptr);
  EXPECT_EQ(ed.text, u"row text");
  // The "field" children of the row are kept beside the text. AddFormVal then writes them under an
  // element named after the area's id, here "note".
  ASSERT_EQ(area->Fields()->GetChildCount(nullptr), 2u);
  host.atts[u"id"] = u"note";
  XmlPtr form(LinkedXml().NvoElm());
  area->AddFormVal(form.get(), 0, 0);
  EXml* v = form->GetChild(u"note", 0, 0, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(U(v->GetVal()), u"row text");
  EXPECT_EQ(v->GetChildCount(nullptr), 2u) << "the linked fields go with it";
}

// The second number of dim sets how many breaks are written. "a\r\rb" with 3 rows gives 3 breaks,
// and its empty middle line has a break but no font. "a\rb" with 4 rows is filled up with two bare
// breaks, so the block keeps its height.
TEST_F(AtxtValues, HtmlWritesAFontAndABreakPerLineUpToTheRows) {
  const struct {
    std::u16string text;
    const zchar* dim;
    std::vector<std::u16string> children;
  } rows[] = {
      {u"a\r\rb", u"30,3", {u"font:a", u"br", u"br", u"font:b", u"br"}},
      {u"a\rb", u"30,4", {u"font:a", u"br", u"font:b", u"br", u"br", u"br"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.children.size());
    Make(r.text, {{u"dim", r.dim}});
    XmlPtr html(LinkedXml().NvoElm());
    EXPECT_EQ(area->WriteHtml(0, 0, html.get()), 1);
    EXml* div = html->GetChild(u"div", 0, 0, 0);
    ASSERT_NE(div, nullptr);
    std::vector<std::u16string> got;
    for (size_t i = 0; i < div->GetChildCount(nullptr); ++i) {
      EXml* c = div->GetChildAt(i);
      std::u16string s = c->GetName();
      // Only a font element carries text worth comparing; a break is recorded by its name alone.
      if (s == u"font") s += u":" + U(c->GetVal());
      got.push_back(s);
    }
    EXPECT_EQ(got, r.children);
  }
}

}  // namespace
