// Properties for scripts: the group properties of the group that holds the caret with the
// edit events their writers record, the remembered colour triples, the pending typing
// style, and the properties of styled texts in group mode and in run mode.
#include "VeditFixture.h"

namespace {

// Start builds the page and leaves the caret in its first text, which the page-level calls need to
// find their target: Get and Set go through the page to the group holding the caret, TxtGet and
// TxtSet to the text holding it. Att then reads the attribute stored on grp itself, so a test can
// compare what a script is told with what was written.
class VeditPropsTest : public VeditTest {
protected:
  // A page whose group (atts) holds a text; the caret in the text.
  void Start(const std::u16string& atts, const std::u16string& text = u"<txt>abc</txt>") {
    Make(text, atts);
    CaretAt(grp, 0, 1);
  }
  std::u16string Get(const char16_t* cmd, const char16_t* part) {
    // The dash is a marker. A getter that answers nothing leaves it in place, which tells "no
    // answer" apart from an answer of empty text, as GrpPrm gives for a part it doesn't know.
    zchar buf[64] = u"-";
    pag->GetGrpProp(cmd, part, u"", buf, 64);
    return buf;
  }
  void Set(const char16_t* cmd, const char16_t* part, const char16_t* value) {
    // The write is called directly and not through a key, so the start of a user action is marked
    // by hand. One Undo then takes back this write and no earlier one.
    grp->Evnts->NewAction = 1;
    pag->SetGrpProp(cmd, part, u"", value);
  }
  // An attribute the group doesn't carry reads as empty text, which is why "" stands for "absent"
  // in the tables below.
  std::u16string Att(const char16_t* name) { return U16(grp->OwnAtt(name)); }
  std::u16string TxtGet(const char16_t* name, const char16_t* part) {
    zchar buf[64] = u"-";
    pag->GetObjProp(name, part, buf, 64, nullptr, nullptr);
    return buf;
  }
  void TxtSet(const char16_t* name, const char16_t* part, const char16_t* value) {
    grp->Evnts->NewAction = 1;
    pag->SetObjProp(name, part, value, nullptr);
  }
};

// Unknown parts don't all answer alike: a size part gives 0, a GrpPrm part gives empty text, and a
// font part gives nothing. For colours the first letter decides, since rXy still answers -1 while
// zPn stays unanswered.
TEST_F(VeditPropsTest, GroupPropertiesRead) {
  Start(u" dim='5,5,7,12' fnt='Arial,16' brdr='2,3' tit='Totals'");
  const struct {
    const char16_t* cmd;
    const char16_t* part;
    const char16_t* answer;  // "-" : nothing answered
  } rows[] = {
      {u"GrpSize", u"w2", u"7"},      {u"GrpSize", u"h2", u"12"},     {u"GrpSize", u"x", u"0"},
      {u"GrpColor", u"gBk", u"-1"},   {u"GrpColor", u"rXy", u"-1"},   {u"GrpColor", u"zPn", u"-"},
      {u"GrpFont", u"font", u"Arial"}, {u"GrpFont", u"fnth", u"16"},  {u"GrpFont", u"fb", u"0"},
      {u"GrpFont", u"other", u"-"},   {u"GrpPrm", u"mrc", u"2"},      {u"GrpPrm", u"tmr", u"3"},
      {u"GrpPrm", u"tit", u"Totals"}, {u"GrpPrm", u"of", u"0"},       {u"GrpPrm", u"ns", u"0"},
      {u"GrpPrm", u"type", u"string"}, {u"GrpPrm", u"visible", u"Y"}, {u"GrpPrm", u"nc", u"-1"},
      {u"GrpPrm", u"other", u""},     {u"GrpAtt", u"w", u"-"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(std::u16string(r.cmd) + u" " + r.part));
    EXPECT_EQ(Get(r.cmd, r.part), r.answer);
  }
}

// Two rows must change nothing: a width of 0 and a write through setGrpAtt. The others edit one
// part and keep the rest, so "Arial,16j" with size 20 becomes "Arial,20j". Colours differ: with no
// read before the write, the other two components become 255, even where clrBrdr already held
// 1,2,3.
TEST_F(VeditPropsTest, GroupWritesRecordTheirOldValuesForUndo) {
  const struct {
    const char16_t* atts;
    const char16_t* cmd;
    const char16_t* part;
    const char16_t* value;
    const char16_t* att;
    const char16_t* before;
    const char16_t* after;
  } rows[] = {
      {u" dim='5,5,7,12'", u"setGrpSize", u"w", u"9", u"dim", u"5,5,7,12", u"9,5,7,12"},
      {u" dim='5,5,7,12'", u"setGrpSize", u"w", u"0", u"dim", u"5,5,7,12", u"5,5,7,12"},
      {u" fnt='Arial,16'", u"setGrpFont", u"fb", u"1", u"fnt", u"Arial,16", u"Arial,16b"},
      {u" fnt='Arial,16j'", u"setGrpFont", u"fnth", u"20", u"fnt", u"Arial,16j", u"Arial,20j"},
      {u" bclr='9,9,9'", u"setGrpColor", u"rBr", u"10", u"clrBrdr", u"", u"10,255,255"},
      {u" clrBrdr='1,2,3'", u"setGrpColor", u"bBr", u"7", u"clrBrdr", u"1,2,3", u"255,255,7"},
      {u" brdr='2,3'", u"setGrpPrm", u"mrc", u"4", u"brdr", u"2,3", u"4,3"},
      {u" brdr='2,3'", u"setGrpPrm", u"tmr", u"5", u"brdr", u"2,3", u"2,5"},
      {u" tit='Old'", u"setGrpPrm", u"tit", u"New", u"tit", u"Old", u"New"},
      {u"", u"setGrpPrm", u"of", u"1", u"unfont", u"0", u""},
      {u" dim='5,5,7,12'", u"setGrpAtt", u"dim", u"1,1,1,1", u"dim", u"5,5,7,12", u"5,5,7,12"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(std::u16string(r.cmd) + u" " + r.part + u" " + r.value));
    // A new page for each row gives it an empty event history, so the Undo below can't reach a
    // write of the row before.
    Start(r.atts);
    Set(r.cmd, r.part, r.value);
    EXPECT_EQ(Att(r.att), r.after);
    Undo();
    EXPECT_EQ(Att(r.att), r.before);
    // Both sides are wrapped in std::u16string because comparing two char16_t pointers would
    // compare addresses, not text.
    if (r.att == std::u16string(u"clrBrdr")) {
      EXPECT_EQ(Att(u"bclr"), r.atts == std::u16string(u" bclr='9,9,9'") ? u"9,9,9" : u"")
          << "the background stays";
    }
    Redo();
    EXPECT_EQ(Att(r.att), r.after);
  }
}

TEST_F(VeditPropsTest, AColourWriteTakesTheOtherComponentsFromTheLastRead) {
  Start(u" clr='10,20,30'");
  // The background isn't set, so the read gives -1 for a component. The write that follows turns
  // the components it wasn't given into 255.
  EXPECT_EQ(Get(u"GrpColor", u"gBk"), u"-1");
  Set(u"setGrpColor", u"rBk", u"200");
  EXPECT_EQ(Att(u"bclr"), u"200,255,255");
  // This read is what makes the next write keep 10 and 20: it loads the triple 10,20,30, and
  // setting blue to 99 gives 10,20,99.
  EXPECT_EQ(Get(u"GrpColor", u"gPn"), u"20");
  Set(u"setGrpColor", u"bPn", u"99");
  EXPECT_EQ(Att(u"clr"), u"10,20,99");
  Set(u"setGrpColor", u"rZz", u"1");
  EXPECT_EQ(Att(u"clr"), u"10,20,99") << "another suffix changes nothing";
}

TEST_F(VeditPropsTest, NoScrHrzGoesToTheGroupUnderThePage) {
  pag = GLaidOut(u"<pag><grp dim='-1,8,10,20' NoScrHrz='0'><grp dim='4,2,10,20'>"
                 u"<grp dim='3,1,10,20'><txt>ab</txt></grp></grp></grp></pag>", 400, 200);
  grp = static_cast<Grupo*>(pag->GetChildAt(0));
  Base* inner = grp->GetChildAt(0)->GetChildAt(0);
  // The caret stands two groups below grp, so the checks tell the group under the page from the
  // group that holds the caret.
  CaretAt(inner, 0, 1);
  EXPECT_EQ(Get(u"GrpPrm", u"ns"), u"0");
  Set(u"setGrpPrm", u"ns", u"1");
  EXPECT_EQ(Att(u"NoScrHrz"), u"1") << "set as a number, even 1";
  EXPECT_EQ(U16(inner->OwnAtt(u"NoScrHrz")), u"");
  Undo();
  EXPECT_EQ(Att(u"NoScrHrz"), u"0");
}

TEST_F(VeditPropsTest, TypingStyleParts) {
  Start(u" fnt='Times,12b'");
  // Parts are chosen by number; 8 is red and 9 is green. Components not yet chosen count as 0
  // here, unlike attribute writes, which fill them with 255.
  grp->SetFntPart(9, nullptr, 128);
  EXPECT_EQ(grp->Typing.clr, u"0,128,0") << "green of no colour yet";
  grp->SetFntPart(8, nullptr, 7);
  EXPECT_EQ(grp->Typing.clr, u"7,128,0");
  // Clearing the style first lets the next call start from the group's font. Choosing italic alone
  // then brings in Times, 12 and bold from "Times,12b".
  grp->ResetTypeStyle();
  grp->SetFntPart(3, nullptr, 1);
  EXPECT_EQ(grp->Typing.face, u"Times") << "the group's font comes first";
  EXPECT_EQ(grp->Typing.size, 12);
  EXPECT_EQ(grp->Typing.bold, 1);
  EXPECT_EQ(grp->Typing.italic, 1);
  // Part numbers outside the known range, below and above, must leave the pending style as it is.
  grp->SetFntPart(-1, nullptr, 5);
  grp->SetFntPart(11, nullptr, 5);
  EXPECT_EQ(grp->Typing.size, 12);
}

TEST_F(VeditPropsTest, TheNextTypedTextTakesTheChosenStyleOnce) {
  // The group starts with a blank and no text, so the typed character has to make a new text,
  // child 1, whose run can show the chosen font.
  Make(u"<sp n='1'/>", u" fnt='Times,12'");
  CaretAt(grp, 0, -1);
  grp->SetFntPart(2, nullptr, 1);
  Type(u"x");
  auto* t = dynamic_cast<Texto*>(grp->GetChildAt(1));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(U16(t->Run(0)->OwnAtt(u"fnt")), u"Times,12b");
  EXPECT_TRUE(grp->Typing.Unset()) << "used up by the key";
}

TEST_F(VeditPropsTest, ElementPropertiesWithoutTheCaretAnswerNothing) {
  Make(u"<txt>abc</txt>", u" id='g1'");
  // Without a caret there is no current text: the read leaves the dash in the buffer and the write
  // gives the run no font.
  grp->SetCaretState(0);
  EXPECT_EQ(TxtGet(u"ObjFont", u"g1"), u"-");
  TxtSet(u"setObjFont", u"fb", u"1");
  EXPECT_EQ(U16(static_cast<Texto*>(grp->GetChildAt(0))->Run(0)->OwnAtt(u"fnt")), u"");
}

TEST_F(VeditPropsTest, TextPropertiesInGroupMode) {
  // A null unfont leaves the attribute out, so the text shares the group's font. Text properties
  // are then stored in the group's own clr and fnt, which is where Att looks for them.
  Make(u"<txt>abc</txt>", u" fnt='Arial,16'", nullptr);
  CaretAt(grp, 0, 1);
  TxtSet(u"setObjColor", u"gPn", u"128");
  EXPECT_EQ(Att(u"clr"), u"255,128,255");
  EXPECT_EQ(TxtGet(u"ObjColor", u"gPn"), u"128");
  TxtSet(u"setObjFont", u"fb", u"1");
  EXPECT_EQ(Att(u"fnt"), u"Arial,16b");
  EXPECT_EQ(TxtGet(u"ObjFont", u"fb"), u"1");
  EXPECT_EQ(TxtGet(u"ObjFont", u"fnth"), u"16");
  EXPECT_EQ(TxtGet(u"ObjFont", u"abj"), u"-") << "run mode only";
  // Each TxtSet began its own action, so this takes back the bold and leaves the colour set before
  // it.
  Undo();
  EXPECT_EQ(Att(u"fnt"), u"Arial,16");
}

TEST_F(VeditPropsTest, TextPropertiesInRunMode) {
  Start(u"", u"<txt fnt='Arial,16'>abcd</txt>");
  auto* t = static_cast<Texto*>(grp->GetChildAt(0));
  EXPECT_EQ(TxtGet(u"ObjColor", u"rPn"), u"-1");
  EXPECT_EQ(TxtGet(u"ObjPrm", u"visible"), u"Y");
  EXPECT_EQ(TxtGet(u"ObjPrm", u"type"), u"string");
  TxtSet(u"setObjFont", u"fb", u"1");
  EXPECT_EQ(TxtGet(u"ObjFont", u"fb"), u"1") << "the whole text without a selection";
  ASSERT_EQ(t->RunCnt(), 1);
  Undo();
  EXPECT_EQ(TxtGet(u"ObjFont", u"fb"), u"0");

  // Caret 3 and anchor 1 select the characters from 1 up to 3, "bc" of "abcd". Styling only those
  // splits the single run into "a", "bc" and "d".
  t->SetCaretPos(3);
  t->Anchor = 1;
  TxtSet(u"setObjFont", u"fi", u"1");
  EXPECT_EQ(t->RunCnt(), 3) << "two characters selected";
  EXPECT_EQ(U16(t->Run(1)->GetTxt()), u"bc");

  TxtSet(u"setObjPrm", u"visible", u"N");
  EXPECT_EQ(TxtGet(u"ObjPrm", u"visible"), u"N");
  TxtSet(u"setObjSize", u"", u"12");
  EXPECT_EQ(TxtGet(u"ObjSize", u""), u"12");
}

}  // namespace
