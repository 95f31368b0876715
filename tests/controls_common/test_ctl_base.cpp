// The common control behaviour: attribute lookup, focus, designer operations, script
// properties, fonts, default slots and the library globals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostCtx.h"
#include "controls/common/CtlBase.h"
#include "controls/common/CtlLib.h"
#include "shared/ztext.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingObjBs.h"
#include "support/TestEvnt.h"
#include "support/XmlTree.h"
#include "zapi/draw/color2.h"

namespace {

using Calls = std::vector<std::u16string>;

// The table's built-in defaults.
const CtlAttDefault kDefaults[] = {
    {u"brdr", u"2,1"},           {u"clr", u"10,40,100"},   {u"bclr", u"255,255,255"},
    {u"clrBrdr", u"0,0,0"},      {u"clrSub", u"255,255,255"}, {u"clrCur", u"255,255,255"},
    {u"fnt", u"Arial,15"},       {u"WhiteZero", u"1"},
};

// A control with nothing of its own: every slot is the common code.
class PlainCtl final : public CtlBase {
public:
  // The type name "tbl" is what GetTypeName answers, and GetEdtPagName joins it to a prefix,
  // giving "_zs_edttbl". The table is passed with its length, since a bare pointer would not carry
  // it.
  explicit PlainCtl(ObjBs* host) : CtlBase(host, u"tbl", kDefaults, std::size(kDefaults)) {}
  // Counting here lets a test prove that a delete through a BotonVrt pointer really ran this
  // destructor.
  ~PlainCtl() { ++destroyed; }
  // These overrides do nothing or answer a constant, so whatever a test sees beyond them comes
  // from CtlBase.
  void CalcLayout(int*, int*, int*, int*, int*, int*, int*, DevCon*) override {}
  int WriteValRec(EXml*, const zchar*, int, int, EXml*) override { return 1; }
  int ReadValRec(int, int, int, int, int, EXml*, int, int, int, EXml*, int, int) override { return 1; }
  void AddFormVal(EXml*, int, int) override {}
  int WriteHtml(int, int, EXml*) override { return 1; }
  void Paint(int, int, DevCon*, int, int, int, int) override {}

  int Focus() const { return FocusState; }
  // Writes the state directly, with no redraw and no script, so a test can start from a value such
  // as 2.
  void SetFocusField(int v) { FocusState = v; }
  // Three ints per colour in the order red, green, blue: the tests find clr at 0 to 2 and bclr at
  // 3 to 5.
  const int* Cache() const { return ClrCache; }
  // Shared by all tests and never reset, so a test must compare it with a value read beforehand.
  static int destroyed;
};
int PlainCtl::destroyed = 0;

// A window manager whose colours are the platform's colour objects.
class ClrWin : public RecordingMnjWin {
public:
  // Colours handed out and not yet given back. Both makers raise it and DelClr lowers it, so
  // anything but 0 at the end is a leak or a double delete.
  int live = 0;
  // Null text, as from an absent attribute, gives no colour and is not counted, which keeps the
  // balance right when DelClr later gets that null.
  color* NvoClrTxt(const zchar* text) override {
    if (!text) return nullptr;
    ++live;
    return new color2(text);
  }
  color* NvoClrRgb(int r, int g, int b) override {
    ++live;
    return new color2(r, g, b);
  }
  // Null must not lower the count, because no maker raised it for a null colour.
  void DelClr(color* c) override {
    if (c) --live;
    delete c;
  }
};

// Googletest builds a new fixture for each test, and its members are constructed before SetUp
// runs. The control is therefore created before the globals point at win and ctx, and a test body
// may rely on them only because SetUp comes first.
class CtlBaseTest : public ::testing::Test {
protected:
  void SetUp() override { CtlSetGlobals(&win, &ctx); }
  // This runs while ctl is still alive, so a colour that the control kept for itself would also be
  // reported. The globals are cleared before win and ctx are destroyed, so that they are not left
  // dangling.
  void TearDown() override {
    EXPECT_EQ(win.live, 0) << "every colour made is freed";
    CtlSetGlobals(nullptr, nullptr);
  }
  // Reads one property through a 64-unit buffer and leaves the return value in lastResult. The
  // prefill shows what the call does to existing text: appending turns "x" into "x40", overwriting
  // loses it, and leaving it alone returns it unchanged. It must fit the buffer with its
  // terminator.
  std::u16string Get(const zchar* name, const zchar* sub, const zchar* prefill = u"") {
    zchar buf[64];
    TxtCpy(buf, prefill);
    int flag = 0;
    lastResult = ctl.GetScrProp(name, sub, buf, 64, nullptr, &flag);
    return buf;
  }

  ClrWin win;
  HostCtx ctx;
  RecordingObjBs host;
  // Must stay below host, whose address it takes: members are constructed in the order of
  // declaration and destroyed in reverse, so the host outlives the control.
  PlainCtl ctl{&host};
  int lastResult = 0;
};

// ---- Attribute lookup -----------------------------------------------------------------------

TEST_F(CtlBaseTest, AttributesComeFromElementThenStyleThenDefaults) {
  EXPECT_EQ(std::u16string(ctl.GetAtt(u"clrSub")), u"255,255,255");
  host.styles[u"clrSub"] = u"1,2,3";
  EXPECT_EQ(std::u16string(ctl.GetAtt(u"clrSub")), u"1,2,3");
  // The style set above is still there, so this shows that the element wins over it and not merely
  // that it is read.
  host.atts[u"clrSub"] = u"4,5,6";
  EXPECT_EQ(std::u16string(ctl.GetAtt(u"clrSub")), u"4,5,6");
  host.styles[u"fnt"] = u"";  // an empty style answer falls through to the default
  EXPECT_EQ(std::u16string(ctl.GetAtt(u"fnt")), u"Arial,15");
  // An unknown name gives an empty string and not null, so callers can read the result without a
  // check.
  ASSERT_NE(ctl.GetAtt(u"abc"), nullptr);
  EXPECT_EQ(std::u16string(ctl.GetAtt(u"abc")), u"");
  EXPECT_EQ(std::u16string(ctl.GetAtt(u"Brdr")), u"") << "names compare exactly";
  EXPECT_EQ(std::u16string(ctl.GetAtt(nullptr)), u"");
}

// ---- Focus ----------------------------------------------------------------------------------------

TEST_F(CtlBaseTest, OffSwitchesOnTheElementOrItsParentStopTheFocus) {
  // The flag parent chooses whether the attribute is stored on the element or on its parent. In
  // these rows a value starting with n, N or 0 blocks the focus, so "Nope" counts as off, while an
  // empty value counts as on. The attribute modify has no say.
  struct Case {
    const zchar* name;
    const zchar* value;
    bool parent;
    int want;
  } cases[] = {
      {u"available", u"no", false, 0},  {u"available", u"0", false, 0}, {u"available", u"N", false, 0},
      {u"available", u"Y", false, 1},   {u"available", u"", false, 1},  {u"visible", u"n", false, 0},
      {u"visible", u"yes", false, 1},   {u"available", u"N", true, 0},  {u"visible", u"0", true, 0},
      {u"modify", u"N", false, 1},      {u"available", u"Nope", true, 0},
  };
  EXPECT_EQ(ctl.CanFocus(), 1) << "no attribute at all";
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(std::u16string(c.name) + u"=" + c.value));
    // A new host for each row keeps an off switch of one row from blocking the next.
    RecordingObjBs h;
    (c.parent ? h.parentAtts : h.atts)[c.name] = c.value;
    PlainCtl x(&h);
    EXPECT_EQ(x.CanFocus(), c.want);
  }
}

// The steps build on each other, since each starts from the focus state and the call list that the
// previous one left.
TEST_F(CtlBaseTest, FocusChangesRedrawAndLeavingRunsOnLeave) {
  host.atts[u"OnLeave"] = u"leave();";
  EXPECT_EQ(ctl.SetFocusState(1, 0, 0), 1);
  EXPECT_EQ(ctl.Focus(), 1);
  EXPECT_EQ(host.calls, (Calls{u"Redraw|0"}));
  ctl.SetFocusState(3, 0, 0);
  EXPECT_EQ(ctl.Focus(), 1) << "a focused control keeps its state";
  ctl.SetFocusState(-1, 0, 0);
  // The single redraw is the one from gaining focus, so this covers both calls above: neither 3
  // nor -1 added anything.
  EXPECT_EQ(host.calls.size(), 1u) << "negative states change nothing";

  host.calls.clear();
  EXPECT_EQ(ctl.SetFocusState(0, 0, 0), 1);
  EXPECT_EQ(ctl.Focus(), 0);
  // The script runs before the redraw, so what it changes can still show in that redraw.
  EXPECT_EQ(host.calls, (Calls{u"RunScr|leave();", u"Redraw|0"}));
  host.calls.clear();
  ctl.SetFocusState(0, 0, 0);
  EXPECT_TRUE(host.calls.empty()) << "already unfocused";

  ctl.SetFocusField(2);  // a state of the control's own: no OnLeave, but cleared
  ctl.SetFocusState(0, 0, 0);
  EXPECT_EQ(host.calls, (Calls{u"Redraw|0"}));
  EXPECT_EQ(ctl.Focus(), 0);
}

// ---- Simple common slots -----------------------------------------------------------------------------

TEST_F(CtlBaseTest, CommonAnswersOfTheSimpleSlots) {
  // These answers hold for a control that overrides none of the slots. The last check, on the
  // empty call list, shows that asking for them makes the host record nothing.
  EXPECT_EQ(ctl.GetHost(), &host);
  EXPECT_EQ(std::u16string(ctl.GetTypeName()), u"tbl");
  EXPECT_EQ(std::u16string(ctl.GetEdtPagName()), u"_zs_edttbl");
  EXPECT_EQ(ctl.GetMaxChars(), 0);
  host.atts[u"nc"] = u"12";
  EXPECT_EQ(ctl.GetMaxChars(), 12);
  // Text that is no number reads as 0, the same answer as for an absent attribute.
  host.atts[u"nc"] = u"x";
  EXPECT_EQ(ctl.GetMaxChars(), 0);
  // Unlike GetAtt, the tooltip is null when the attribute is absent, so callers have to test for
  // it.
  EXPECT_EQ(ctl.GetToolTip(), nullptr);
  host.atts[u"tooltip"] = u"Hint";
  EXPECT_EQ(std::u16string(ctl.GetToolTip()), u"Hint");
  EXPECT_EQ(ctl.GetVal(1, 0, 0), nullptr);
  EXPECT_EQ(ctl.GetCurIndex(), 1);
  EXPECT_EQ(ctl.SetCurPos(u"3", nullptr, 0, nullptr), 1);
  EXPECT_EQ(ctl.HasChildElms(), 0);
  EXPECT_EQ(ctl.GetCurItem(), nullptr);
  EXPECT_EQ(ctl.GetTxtHeight(), 0);
  EXPECT_EQ(ctl.IsEmpty(), 0);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(CtlBaseTest, DefaultMouseSlotsConsumeOnlyPressReleaseAndMove) {
  struct Case {
    // A pointer to a virtual member still dispatches on the object, so calling through it reaches
    // the code that CtlBase supplies and not the one in BotonVrt.
    int (BotonVrt::*slot)(VnEvntM*);
    bool consumes;
    const char* name;
  } cases[] = {
      {&BotonVrt::OnMouseDown, true, "down"},     {&BotonVrt::OnMouseUp, true, "up"},
      {&BotonVrt::OnMouseMove, true, "move"},     {&BotonVrt::OnDblClick, false, "double"},
      {&BotonVrt::OnRMouseDown, false, "right"},  {&BotonVrt::OnRMouseUp, false, "right up"},
      {&BotonVrt::OnMouseWheel, false, "wheel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMouseEvnt m(kMouseLDown, 5, 5);
    // The start value 1 lets the else branch recognise an event that the slot left alone.
    m.State = 1;
    (static_cast<BotonVrt&>(ctl).*c.slot)(&m);
    if (c.consumes) {
      EXPECT_EQ(m.State, kEvntDone);
      EXPECT_EQ(m.dones, 1);
      EXPECT_EQ(m.stateAtDone, kEvntDone) << "the state is stored before SetDone";
    } else {
      EXPECT_EQ(m.State, 1);
      EXPECT_EQ(m.dones, 0);
    }
  }
  // The key slot answers 0 and leaves the event open.
  TestKeyEvnt k('a', kKeyChar);
  k.State = 1;
  EXPECT_EQ(ctl.OnKey(&k, 0, nullptr), 0);
  EXPECT_EQ(k.State, 1);
  EXPECT_EQ(k.dones, 0);
}

// ---- Designer operations ---------------------------------------------------------------------------------

TEST_F(CtlBaseTest, DeletingTextDeletesTheControlOnlyFromTheStart) {
  // The first argument is the record flag. A range of 0 to 0 has nothing to delete and one that
  // begins at 2 does not cover the start, so both answer 0 and leave the control alone. Only 0
  // with 3 after it removes the whole control.
  EXPECT_EQ(ctl.DsgnDelTxt(1, 0, 0), 0);
  EXPECT_EQ(ctl.DsgnDelTxt(1, 2, 3), 0);
  EXPECT_EQ(ctl.IsEmpty(), 0);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(ctl.DsgnDelTxt(1, 0, 3), 1);
  EXPECT_EQ(ctl.IsEmpty(), 1);
  EXPECT_EQ(host.calls, (Calls{u"NvoEvntElm|0|0|0|1"}));

  // The first control is already marked deleted, so the case without the flag needs a fresh one.
  RecordingObjBs h;
  PlainCtl quiet(&h);
  EXPECT_EQ(quiet.DsgnDelTxt(0, 0, 3), 1);
  EXPECT_EQ(quiet.IsEmpty(), 1);
  EXPECT_TRUE(h.calls.empty()) << "no record without the record flag";
}

TEST_F(CtlBaseTest, DeletingTheSelectionOrApplyingAnEventMarksDeleted) {
  // This operation takes no record flag and always leaves a record here.
  EXPECT_EQ(ctl.DsgnDelSel(), 1);
  EXPECT_EQ(ctl.IsEmpty(), 1);
  EXPECT_EQ(host.calls, (Calls{u"NvoEvntElm|0|0|0|1"}));
  RecordingObjBs h;
  PlainCtl other(&h);
  // Applying an event marks the control deleted as well, but adds no new record, which the empty
  // call list below confirms.
  EXPECT_EQ(other.DsgnApplyEvnt(0), 1);
  EXPECT_EQ(other.IsEmpty(), 1);
  EXPECT_TRUE(h.calls.empty());
  EXPECT_EQ(other.DsgnSetVal(1, 2, nullptr), 0);
}

// The code picks both the attribute and its owner: 1 and 2 write to the element, 3 to 5 to its
// parent. Codes 2 and 5 also move the caret, the first before the redraw and the second after it.
// Whole call lists are compared, so a change in that order fails the test.
TEST_F(CtlBaseTest, DesignerTextEditsByCode) {
  struct Case {
    int code;
    int want;
    Calls calls;
  } cases[] = {
      {1, 1, {u"SetAtt|dim|txt", u"Redraw|0"}},
      {2, 1, {u"SetAtt|id|txt", u"SetCaretPos|-2", u"Redraw|0"}},
      {3, 1, {u"SetParentAtt|clr|txt", u"Redraw|0"}},
      {4, 1, {u"SetParentAtt|bclrInp|txt", u"Redraw|0"}},
      {5, 1, {u"SetParentAtt|fnt|txt", u"Redraw|0", u"SetCaretPos|-3"}},
      {6, 0, {}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    RecordingObjBs h;
    PlainCtl x(&h);
    EXPECT_EQ(x.DsgnSetStr(c.code, u"txt", nullptr), c.want);
    EXPECT_EQ(h.calls, c.calls);
  }
}

// ---- Script properties: reading ------------------------------------------------------------------------------

TEST_F(CtlBaseTest, SizeAndFrameNumbersAreAppended) {
  // The attribute holds width, then height: "40,7" gives 40 for w and 7 for h. A missing second
  // number or a missing attribute reads as 0.
  host.atts[u"dim"] = u"40,7";
  EXPECT_EQ(Get(u"ObjSize", u"h"), u"7");
  EXPECT_EQ(lastResult, 1);
  EXPECT_EQ(Get(u"ObjSize", u"w"), u"40");
  EXPECT_EQ(Get(u"ObjSize", nullptr, u"x"), u"x40") << "appended to the buffer";
  host.atts[u"dim"] = u"40";
  EXPECT_EQ(Get(u"ObjSize", u"h"), u"0");
  host.atts.erase(u"dim");
  EXPECT_EQ(Get(u"ObjSize", u"w"), u"0");

  // Here mrc is the first number and tmr the second. A negative number is raised to 0 when read,
  // but the stored text keeps its -3.
  host.atts[u"brdr"] = u"-3,2";
  EXPECT_EQ(Get(u"ObjPrm", u"mrc"), u"0") << "a negative frame counts as 0";
  EXPECT_EQ(Get(u"ObjPrm", u"tmr"), u"2");
  host.atts.erase(u"brdr");
  EXPECT_EQ(Get(u"ObjPrm", u"mrc"), u"0");
  EXPECT_EQ(Get(u"ObjPrm", u"tmr"), u"0");
}

// Known names have defaults for an absent or empty attribute: "string" for type, -1 for nd and nc,
// Y for the switches. An unknown name has none, and there the two cases differ: an empty value
// appends nothing and keeps "p:", while an absent one empties the buffer.
TEST_F(CtlBaseTest, OtherParametersGiveTheAttributeOrItsDefault) {
  struct Case {
    const zchar* sub;
    const zchar* value;  // null: absent
    const zchar* want;   // with the buffer prefilled "p:"
  } cases[] = {
      {u"type", nullptr, u"p:string"}, {u"nd", nullptr, u"p:-1"},    {u"nc", u"", u"p:-1"},
      {u"Null", nullptr, u"p:Y"},      {u"modify", nullptr, u"p:Y"}, {u"visible", u"", u"p:Y"},
      {u"available", u"N", u"p:N"},    {u"type", u"date", u"p:date"}, {u"abc", u"val", u"p:val"},
      {u"abc", u"", u"p:"},            {u"abc", nullptr, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.sub));
    // Attributes left from the row before would hide the default that an absent one must give.
    host.atts.clear();
    if (c.value) host.atts[c.sub] = c.value;
    // The double drops empty values on set, so an empty one is stored directly.
    EXPECT_EQ(Get(u"ObjPrm", c.sub, u"p:"), c.want);
  }
  // The name elem is accepted with result 1 but writes nothing, whereas an unknown property, as
  // below, answers 0.
  EXPECT_EQ(Get(u"ObjPrm", u"elem", u"p:"), u"p:");
  EXPECT_EQ(lastResult, 1);
  EXPECT_EQ(Get(u"Unknown", u"x"), u"");
  EXPECT_EQ(lastResult, 0);
}

// The first letter of the sub-name picks the component and the other two pick the attribute: Pn is
// clr, Bk is bclr and Br is clrBrdr. One read parses the whole colour and caches all three
// components, which the setters later build on.
TEST_F(CtlBaseTest, ColourComponentsAreReadAndCached) {
  EXPECT_EQ(Get(u"ObjColor", u"gBk"), u"-1") << "no bclr";
  EXPECT_EQ(ctl.Cache()[3], -1);
  EXPECT_EQ(ctl.Cache()[5], -1);
  // The cache now holds -1 for this colour, so an answer of 255 shows that each read goes back to
  // the attribute.
  host.atts[u"bclr"] = u"255,255,255";
  EXPECT_EQ(Get(u"ObjColor", u"gBk"), u"255");
  host.atts[u"clr"] = u"10,40,100";
  EXPECT_EQ(Get(u"ObjColor", u"rPn", u"old"), u"10") << "written at the start";
  EXPECT_EQ(ctl.Cache()[0], 10);
  EXPECT_EQ(ctl.Cache()[1], 40);
  EXPECT_EQ(ctl.Cache()[2], 100);
  // The hexadecimal form is read too: 0A, 14 and 1E are 10, 20 and 30, so the blue component is
  // 30.
  host.atts[u"clrBrdr"] = u"#0A141E";
  EXPECT_EQ(Get(u"ObjColor", u"bBr"), u"30");
  EXPECT_EQ(Get(u"ObjColor", u"xPn", u"keep"), u"keep") << "other letters write nothing";
  EXPECT_EQ(Get(u"ObjColor", u"rXx", u"keep"), u"keep");
  EXPECT_EQ(lastResult, 1);
}

TEST_F(CtlBaseTest, FontPartsAreRead) {
  // The text is the face, a comma, the size and then style letters. "12bs" gives size 12 with b
  // and s set and i clear.
  host.atts[u"fnt"] = u"Courier New,12bs";
  EXPECT_EQ(Get(u"ObjFont", u"font", u"old"), u"Courier New");
  EXPECT_EQ(Get(u"ObjFont", u"fnth"), u"12");
  EXPECT_EQ(Get(u"ObjFont", u"fb"), u"1");
  EXPECT_EQ(Get(u"ObjFont", u"fi"), u"0");
  EXPECT_EQ(Get(u"ObjFont", u"fs"), u"1");
  EXPECT_EQ(Get(u"ObjFont", u"other", u"keep"), u"keep");
  host.atts[u"fnt"] = u"Arial";
  EXPECT_EQ(Get(u"ObjFont", u"fnth"), u"0") << "no comma, no size";
  EXPECT_EQ(Get(u"ObjFont", u"font"), u"Arial");
  host.atts[u"fnt"] = u"bold,12";
  EXPECT_EQ(Get(u"ObjFont", u"fb"), u"0") << "only letters after the comma count";

  // A capacity of 3 includes the terminator, which leaves room for two letters of "Courier".
  zchar small[3] = u"";
  host.atts[u"fnt"] = u"Courier,10";
  ctl.GetScrProp(u"ObjFont", u"font", small, 3, nullptr, nullptr);
  EXPECT_EQ(std::u16string(small), u"Co") << "within the buffer's capacity";
}

// ---- Script properties: writing ------------------------------------------------------------------------------

TEST_F(CtlBaseTest, SizeChangesAreRecordedForUndoWithoutARedraw) {
  host.atts[u"dim"] = u"40,7";
  ctl.SetScrProp(u"setObjSize", u"h", u"12", nullptr);
  // The undo record is made before the attribute is written and holds the new text first, then the
  // old one.
  EXPECT_EQ(host.calls, (Calls{u"NvoEvntCStr|1|40,12|40,7", u"SetAtt|dim|40,12"}));
  host.calls.clear();
  ctl.SetScrProp(u"setObjSize", u"w", u"55", nullptr);
  EXPECT_EQ(std::u16string(host.Att(u"dim")), u"55,12");
  host.atts.erase(u"dim");
  host.calls.clear();
  // With no size stored, the width that was not named becomes 0 and the old text is recorded as
  // null.
  ctl.SetScrProp(u"setObjSize", u"h", u"3", nullptr);
  EXPECT_EQ(host.calls, (Calls{u"NvoEvntCStr|1|0,3|(null)", u"SetAtt|dim|0,3"}));
}

TEST_F(CtlBaseTest, ColourComponentChangesRebuildTheColour) {
  host.atts[u"bclr"] = u"10,20,30";
  // This read is needed: it fills the cache with 10, 20 and 30. The setter replaces one component
  // there and writes all three, so without the read the other two would come out as 0.
  Get(u"ObjColor", u"rBk");
  ctl.SetScrProp(u"setObjColor", u"gBk", u"200", nullptr);
  EXPECT_EQ(host.calls, (Calls{u"NvoEvntCStr|4|10,200,30|10,20,30", u"SetAtt|bclr|10,200,30"}));

  host.calls.clear();
  ctl.SetScrProp(u"setObjColor", u"rPn", u"5", nullptr);
  EXPECT_EQ(std::u16string(host.Att(u"clr")), u"5,0,0") << "an unread cache holds zeros";
  EXPECT_EQ(host.calls.front(), u"NvoEvntCStr|3|5,0,0|(null)");

  Get(u"ObjColor", u"rBr");  // absent: the cache holds -1 for all three
  ctl.SetScrProp(u"setObjColor", u"rBr", u"7", nullptr);
  EXPECT_EQ(std::u16string(host.Att(u"clrBrdr")), u"7,255,255") << "negative components read as 255";
  // The text said "7,255,255", but the cache kept -1 for green and blue. Putting red back to -1
  // therefore makes all three -1, and the attribute is removed.
  ctl.SetScrProp(u"setObjColor", u"rBr", u"-1", nullptr);
  EXPECT_EQ(host.Att(u"clrBrdr"), nullptr) << "all three -1 remove the colour";
  EXPECT_EQ(host.calls.back(), u"SetAtt|clrBrdr|(null)");

  host.calls.clear();
  ctl.SetScrProp(u"setObjColor", u"qPn", u"9", nullptr);
  ctl.SetScrProp(u"setObjColor", nullptr, u"9", nullptr);
  EXPECT_TRUE(host.calls.empty()) << "other sub-names change nothing";
}

// The setter takes the text apart, changes one part and joins it again. In "Arial,12bj" setting fi
// gives "Arial,12bij": the style letters come first and a final j is kept, whereas the ending "jc"
// is dropped. A size of 0 with no face removes the font, even with a j behind it. For a style
// letter only the value 1 switches it on, so "2" does not.
TEST_F(CtlBaseTest, FontChangesRebuildTheFontText) {
  struct Case {
    const zchar* old;  // null: absent
    const zchar* sub;
    const zchar* value;
    const zchar* want;  // null: removed
  } cases[] = {
      {u"Arial,15", u"fb", u"1", u"Arial,15b"},
      {u"Arial,15", u"font", u"Courier New  ", u"Courier New,15"},
      {u",12", u"fnth", u"0", nullptr},
      {u"Arial,12bj", u"fi", u"1", u"Arial,12bij"},
      {u"Arial,12jc", u"other", u"", u"Arial,12"},
      {u"Arial,12bj", u"other", u"", u"Arial,12bj"},
      {u"Arial,12b", u"fb", u"0", u"Arial,12"},
      {u"Arial,12b", u"fs", u"2", u"Arial,12b"},
      {u"Arial,-4", u"fi", u"1", u"Arial,0i"},
      {nullptr, u"fnth", u"14", u",14"},
      {u"Arial", u"fnth", u"9", u"Arial,9"},
      {u",12j", u"fnth", u"0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(std::u16string(c.old ? c.old : u"(none)") + u" " + c.sub));
    RecordingObjBs h;
    if (c.old) h.atts[u"fnt"] = c.old;
    PlainCtl x(&h);
    x.SetScrProp(u"setObjFont", c.sub, c.value, nullptr);
    // Two calls are expected: the undo record, then the write or the removal. A redraw would make
    // it three.
    ASSERT_EQ(h.calls.size(), 2u);
    // The recorder prints a null argument as "(null)", so a removed font has to be spelled that
    // way in the expected record.
    const std::u16string want = c.want ? c.want : u"(null)";
    EXPECT_EQ(h.calls[0], u"NvoEvntCStr|5|" + want + u"|" + (c.old ? c.old : u"(null)"));
    if (c.want) EXPECT_EQ(std::u16string(h.Att(u"fnt")), c.want);
    else EXPECT_EQ(h.calls[1], u"DelAtt|fnt");
  }
}

TEST_F(CtlBaseTest, FrameParametersAreClampedAndRedrawn) {
  host.atts[u"brdr"] = u"2,1";
  ctl.SetScrProp(u"setObjPrm", u"mrc", u"-4", nullptr);
  EXPECT_EQ(host.calls, (Calls{u"SetAtt|brdr|0,1", u"Redraw|0"}));
  // The stored first number is out of range, and it is raised to 0 even though only the second one
  // is being set.
  host.atts[u"brdr"] = u"-2,1";
  host.calls.clear();
  ctl.SetScrProp(u"setObjPrm", u"tmr", u"5", nullptr);
  EXPECT_EQ(host.calls, (Calls{u"SetAtt|brdr|0,5", u"Redraw|0"}));
  host.atts.erase(u"brdr");
  // A null value counts as 0, so with no attribute stored both numbers become 0.
  ctl.SetScrProp(u"setObjPrm", u"mrc", nullptr, nullptr);
  EXPECT_EQ(std::u16string(host.Att(u"brdr")), u"0,0");
  host.calls.clear();
  // Any other sub-name is written unchanged as an attribute of that name. Like the frame numbers,
  // it is redrawn and leaves no undo record.
  ctl.SetScrProp(u"setObjPrm", u"nc", u"9", nullptr);
  EXPECT_EQ(host.calls, (Calls{u"SetAtt|nc|9", u"Redraw|0"}));
  host.calls.clear();
  ctl.SetScrProp(u"unknown", u"nc", u"9", nullptr);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(CtlBaseTest, RebuiltTextsAreLimited) {
  // The face of 400 letters is longer than the rebuilt text may be, so the stored font is cut at
  // 300 characters.
  const std::u16string face(400, u'F');
  ctl.SetScrProp(u"setObjFont", u"font", face.c_str(), nullptr);
  EXPECT_EQ(TxtLen(host.Att(u"fnt")), 300u);
}

// ---- Fonts ---------------------------------------------------------------------------------------------------------

TEST_F(CtlBaseTest, SelectsTheHostFontWithEmphasisAsUnderline) {
  RecordingDevCon dc;
  host.fontFace = u"Verdana";
  host.fontSize = 13;
  host.fontBold = 1;
  EXPECT_EQ(ctl.SelectFnt(0, &dc, nullptr), 1);
  ASSERT_EQ(dc.fontReqs.size(), 1u);
  EXPECT_EQ(dc.fontReqs[0].face, u"Verdana");
  EXPECT_EQ(dc.fontReqs[0].height, 13);
  EXPECT_EQ(dc.fontReqs[0].weight, 700);
  EXPECT_EQ(dc.fontReqs[0].underline, 0);
  EXPECT_EQ(dc.font, u"Verdana");
  host.fontBold = 0;
  host.fontItalic = 1;
  // The first argument asks for emphasis. It underlines although the host's own underline flag is
  // still off, and without bold the weight is 0 and not 700.
  ctl.SelectFnt(1, &dc, nullptr);
  EXPECT_EQ(dc.fontReqs[1].weight, 0);
  EXPECT_EQ(dc.fontReqs[1].italic, 1);
  EXPECT_EQ(dc.fontReqs[1].underline, 1) << "emphasis underlines";
  // Without emphasis the host's own flag is enough to underline.
  host.fontUnderline = 1;
  ctl.SelectFnt(0, &dc, nullptr);
  EXPECT_EQ(dc.fontReqs[2].underline, 1);
  // With no device context there is nothing to select into, and the answer is 0.
  EXPECT_EQ(ctl.SelectFnt(0, nullptr, nullptr), 0);
}

// ---- The host double's item lists ------------------------------------------------------------------------------

// A list control keeps a copy of the rowset its host hands it.
class ListCtl final : public CtlBase {
public:
  explicit ListCtl(ObjBs* host) : CtlBase(host, u"list", nullptr, 0) {}
  // The copy was made by LinkedXml, so it has to go back to the same table to be freed.
  ~ListCtl() { LinkedXml().DelElm(items); }
  // The element is created on the first call and reused afterwards. Since the rowset is copied,
  // the control never holds on to the element its host passed in.
  void SetItems(EXml* rowset) override {
    if (!items) items = LinkedXml().NvoElm();
    items->Copy(rowset);
  }
  // The counter lets the test see that the host asked for the current item. Before any load there
  // is no item and the answer is null.
  EXml* GetCurItem() override {
    ++curItemCalls;
    return items ? items->GetChildAt(0) : nullptr;
  }
  void CalcLayout(int*, int*, int*, int*, int*, int*, int*, DevCon*) override {}
  int WriteValRec(EXml*, const zchar*, int, int, EXml*) override { return 1; }
  int ReadValRec(int, int, int, int, int, EXml*, int, int, int, EXml*, int, int) override { return 1; }
  void AddFormVal(EXml*, int, int) override {}
  int WriteHtml(int, int, EXml*) override { return 1; }
  void Paint(int, int, DevCon*, int, int, int, int) override {}

  EXml* items = nullptr;
  int curItemCalls = 0;
};

TEST(RecordingHost, HandsTheChildElementsToTheControlAsARowset) {
  RecordingObjBs host;
  ListCtl list(&host);
  host.control = &list;
  host.xml = &LinkedXml();
  host.children.push_back({u"elmn", u"", {{u"txt", u"One"}, {u"stt", u"1"}}});
  host.children.push_back({u"elmn", u"", {{u"txt", u"Two"}}});
  // No child has this name, so the answer is -1 and SetItems is never reached, which the null
  // items below confirm.
  EXPECT_EQ(host.LoadElmnLst(u"other"), -1);
  EXPECT_EQ(list.items, nullptr);
  EXPECT_EQ(host.LoadElmnLst(u"elmn"), 0);
  ASSERT_NE(list.items, nullptr);
  ASSERT_EQ(list.items->GetChildCount(nullptr), 2u);
  // Rows are named r0, r1 and so on. In each row the child's txt arrives as c0, while stt keeps
  // its own name.
  EXPECT_EQ(std::u16string(list.items->GetChildName(1)), u"r1");
  EXPECT_EQ(std::u16string(list.items->GetChildAt(0)->GetAttVal(u"c0")), u"One");
  EXPECT_EQ(std::u16string(list.items->GetChildAt(0)->GetAttVal(u"stt")), u"1");
  host.NotifyLinks(1, 2, 3, 4, 5);
  EXPECT_EQ(list.curItemCalls, 1);
}

// ---- Library globals and exports -----------------------------------------------------------------------------------

TEST(CtlLib, EveryCreationOverwritesTheGlobals) {
  RecordingObjBs host;
  RecordingMnjWin w1, w2;
  HostCtx c1, c2;
  // Each creation stores the window and context it was given in globals that all controls share.
  // Once b exists, a also sees w2 and c2 through CtlWin and CtlCtx.
  BotonVrt* a = CtlNvoObj<PlainCtl>(&host, &w1, &c1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetHost(), &host);
  EXPECT_EQ(CtlWin(), &w1);
  BotonVrt* b = CtlNvoObj<PlainCtl>(&host, &w2, &c2);
  EXPECT_EQ(CtlWin(), &w2);
  EXPECT_EQ(CtlCtx(), &c2);
  // Controls of earlier tests have already raised the counter, so only the difference counts. The
  // null delete below must not add to it, hence 2 for three calls.
  const int before = PlainCtl::destroyed;
  CtlDelObj<PlainCtl>(a);
  CtlDelObj<PlainCtl>(b);
  CtlDelObj<PlainCtl>(nullptr);
  EXPECT_EQ(PlainCtl::destroyed, before + 2);
  EXPECT_TRUE(host.calls.empty()) << "the host is never touched by deletion";
  CtlSetGlobals(nullptr, nullptr);
}

TEST(CtlLib, ElementsGoThroughTheContextsXmlTable) {
  // The three steps go from no context, to a context without its XML table, to a complete one. The
  // first two give null instead of failing, and deleting null without a context does nothing.
  CtlSetGlobals(nullptr, nullptr);
  EXPECT_EQ(CtlNvoElm(), nullptr) << "no context";
  CtlDelElm(nullptr);
  HostCtx ctx;
  CtlSetGlobals(nullptr, &ctx);
  EXPECT_EQ(CtlNvoElm(), nullptr) << "a context without its table";
  ctx.Xml = &LinkedXml();
  EXml* e = CtlNvoElm();
  ASSERT_NE(e, nullptr);
  // With a child attached, the delete has to free a small tree and not just one element.
  e->AddChild(u"r0", u"x");
  CtlDelElm(e);  // leak-checked by the sanitizer run
  CtlSetGlobals(nullptr, nullptr);
}

}  // namespace
