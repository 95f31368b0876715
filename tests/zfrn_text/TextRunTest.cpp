// Text runs: inserting styled text, style changes over a range with splits and merges,
// measuring, the uniform-font rule, run copies and styles loaded from page elements.
#include "TextFixture.h"
#include "zfrn/xml/XmlDct.h"

namespace {

using RunList = std::vector<std::u16string>;

// Changes the styled runs of a text and reads them back through Runs as "text|fnt" entries, where
// b, i and s after the size stand for bold, italic and underline. Most pages use the default
// unfont "0", so that runs keep their own fonts; the uniform-font test passes other values.
// Several tests first join two elements with JoinTxt to get one text of differing runs. The
// expected lists show where a run is cut and where equal neighbours become one again.
class TextRunTest : public TextTest {};

TEST_F(TextRunTest, BoldOverAMiddleRangeSplitsAndMergesBack) {
  auto pag = TextPage(u"<txt fnt='Arial,16'>Hello</txt>");
  Texto* t = Txt();
  ASSERT_NE(t, nullptr);
  // The end is exclusive: 2 to 4 styles "ll" and cuts the run in three. Taking bold away again
  // makes the three equal, so they merge back into one.
  t->SetRangeStyle(0, 2, 4, kStyleBold, 1, nullptr, nullptr);
  EXPECT_EQ(Runs(t), (RunList{u"He|Arial,16", u"ll|Arial,16b", u"o|Arial,16"}));
  t->SetRangeStyle(0, 2, 4, kStyleBold, 0, nullptr, nullptr);
  EXPECT_EQ(Runs(t), (RunList{u"Hello|Arial,16"}));
  EXPECT_EQ(U16(t->GetTxt()), u"Hello");
}

TEST_F(TextRunTest, StyleChangesOfEveryKind) {
  const struct {
    const char* note;
    int from, to, kind, number;
    const char16_t* text;
    const char16_t* clr;
    RunList runs;
  } rows[] = {
      {"italic at the start", 0, 2, kStyleItalic, 1, nullptr, nullptr,
       {u"ab|Arial,16i", u"cdef|Arial,16"}},
      {"underline at the end", 4, 6, kStyleUnderline, 1, nullptr, nullptr,
       {u"abcd|Arial,16", u"ef|Arial,16s"}},
      {"size of the whole run", 0, 6, kStyleSize, 20, nullptr, nullptr, {u"abcdef|Arial,20"}},
      {"face in the middle", 2, 3, kStyleFace, 0, u"Courier", nullptr,
       {u"ab|Arial,16", u"c|Courier,16", u"def|Arial,16"}},
      {"a value every run has already", 0, 6, kStyleBold, 0, nullptr, nullptr, {u"abcdef|Arial,16"}},
      {"kind 7 changes nothing", 0, 6, kStyleNone, 1, nullptr, nullptr, {u"abcdef|Arial,16"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto pag = TextPage(u"<txt fnt='Arial,16'>abcdef</txt>");
    Texto* t = Txt();
    const size_t before = grp->Evnts->UndoChain ? 1 : 0;
    // The kind decides which argument counts: the number for bold, italic, underline and size, the
    // first string for the face, the last one for the colour.
    t->SetRangeStyle(1, r.from, r.to, r.kind, r.number, r.text, r.clr);
    EXPECT_EQ(Runs(t), r.runs);
    // Of the rows that end with a single run, only the size row changes anything; the others must
    // leave the undo chain as it was.
    if (r.runs.size() == 1 && r.kind != kStyleSize) {
      EXPECT_EQ(grp->Evnts->UndoChain ? 1u : 0u, before);  // nothing changed, nothing recorded
    }
  }
}

TEST_F(TextRunTest, ColourOfAWholeRunIsStoredInItsCanonicalForm) {
  auto pag = TextPage(u"<txt clr='1,2,3'>ab</txt><txt clr='1,2,3'>cd</txt>");
  Texto* t = Txt();
  // The hexadecimal pairs are stored as decimal numbers: 0A, 0B and 0C become 10, 11 and 12.
  t->SetRangeStyle(0, 0, 4, kStyleClr, 0, nullptr, u"#0A0B0C");
  ASSERT_EQ(t->RunCnt(), 1);
  EXPECT_EQ(U16(t->Run(0)->OwnAtt(u"clr")), u"10,11,12");
}

TEST_F(TextRunTest, InsertingStyledTextFindsItsRun) {
  const struct {
    const char* note;
    int pos;
    const char16_t* face;
    RunList runs;
  } rows[] = {
      {"the neighbour's style at its end merges", 3, u"Arial", {u"abcxy|Arial,16"}},
      {"at the start a new first run", 0, u"Times", {u"xy|Times,16", u"abc|Arial,16"}},
      {"inside a run it is cut", 2, u"Times", {u"ab|Arial,16", u"xy|Times,16", u"c|Arial,16"}},
      {"at the end", -1, u"Times", {u"abc|Arial,16", u"xy|Times,16"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto pag = TextPage(u"<txt fnt='Arial,16'>abc</txt>");
    Texto* t = Txt();
    // Style flags of -1 add no letters to the font, so "xy" in Arial 16 equals its neighbour and
    // merges with it. A position of -1 means the end of the text.
    t->InsStyledTxt(r.pos, u"xy", nullptr, r.face, 16, -1, -1, -1, nullptr, nullptr);
    EXPECT_EQ(Runs(t), r.runs);
  }
  // At a boundary between two runs the new run goes after the left one.
  auto pag = TextPage(u"<txt fnt='Arial,16'>ab</txt><txt fnt='Times,16'>cd</txt>");
  Texto* a = Txt(0);
  Texto::JoinTxt(a, Txt(1));
  // Offset 2 is both the end of "ab" and the start of "cd".
  a->InsStyledTxt(2, u"x", nullptr, u"Courier", 16, -1, -1, -1, nullptr, nullptr);
  EXPECT_EQ(Runs(a), (RunList{u"ab|Arial,16", u"x|Courier,16", u"cd|Times,16"}));
}

TEST_F(TextRunTest, UniformFontMakesEveryRunTheGroups) {
  // With nullptr the group gets no unfont attribute at all, and the uniform font is on: the run's
  // own Times, 30 and bold are ignored.
  auto pag = TextPage(u"<txt fnt='Times,30b' clr='9,9,9'>ab</txt>", nullptr);
  ElemTxt* run = Txt()->Run(0);
  int size, bold, underline, italic, j;
  EXPECT_EQ(U16(run->GetFnt(&size, &bold, &underline, &italic, &j)), u"Arial");
  EXPECT_EQ(size, 16);
  EXPECT_EQ(bold, 0);
  EXPECT_EQ(U16(run->GetClr()), u"");  // neither the group nor its parents have one
  // The same run answers differently after each SetAtt, with no layout in between, because font
  // and colour are looked up through the group at the time of the call.
  grp->SetAtt(u"clr", u"5,5,5");
  EXPECT_EQ(U16(run->GetClr()), u"5,5,5");
  grp->SetAtt(u"unfont", u"0");
  EXPECT_EQ(U16(run->GetFnt(&size, &bold, &underline, &italic, &j)), u"Times");
  EXPECT_EQ(size, 30);
  EXPECT_EQ(bold, 1);
  EXPECT_EQ(U16(run->GetClr()), u"9,9,9");
  auto empty = TextPage(u"<txt>x</txt>", u"");  // an empty value is 0 as well
  EXPECT_EQ(GetGrpUnfont(grp), 0);
  // Only the group directly under the page counts.
  auto nested = GPage(u"<pag><grp unfont='0'><grp unfont='1'><sp/></grp></grp></pag>");
  // The inner group says 1 and the outer one 0; the answer for the inner group is the outer value.
  EXPECT_EQ(GetGrpUnfont(nested->GetChildAt(0)->GetChildAt(0)), 0);
}

TEST_F(TextRunTest, MeasuresFollowTheFontTheOffsetAndPasswords) {
  auto pag = TextPage(u"<txt>abcd</txt>");
  ElemTxt* run = Txt()->Run(0);
  // Without a context the run borrows one, which the count of live contexts at the end checks.
  run->Measure(nullptr);
  EXPECT_EQ(run->W, 4 * RecordingDevCon::kCharWidth);
  EXPECT_EQ(run->H, RecordingDevCon::kLineHeight);
  EXPECT_EQ(run->Depth, 3);
  // A negative offset lowers the run: the height grows by 3 and the depth goes from 3 to 6.
  run->VOff = -3;
  run->Measure(nullptr);
  EXPECT_EQ(run->H, RecordingDevCon::kLineHeight + 3);
  EXPECT_EQ(run->Depth, 6);
  int len, w, h;
  run->MeasurePart(&len, &w, &h, nullptr, 1, 3);
  EXPECT_EQ(len, 2);
  EXPECT_EQ(w, 2 * RecordingDevCon::kCharWidth);
  // A range that ends before it starts is not turned round; length, width and height are all 0.
  run->MeasurePart(&len, &w, &h, nullptr, 3, 1);
  EXPECT_EQ(len + w + h, 0);
  EXPECT_EQ(win.liveDcs, 0);  // borrowed contexts went back
}

TEST_F(TextRunTest, DeletingEverythingLeavesNoRuns) {
  auto pag = TextPage(u"<txt fnt='Arial,16'>ab</txt><txt fnt='Arial,16b'>cd</txt>");
  Texto* t = Txt();
  Texto::JoinTxt(t, Txt(1));
  // The range spans both runs. The text element itself stays, empty and without runs.
  t->DelRange(0, 0, 4);
  EXPECT_EQ(t->RunCnt(), 0);
  EXPECT_EQ(U16(t->GetTxt()), u"");
  EXPECT_EQ(t->IsEmpty(), 1);
}

TEST_F(TextRunTest, LoadStyleReadsFontLettersAndAlignment) {
  // The letters j and c set the alignment, to 1 and 0, and are not kept in the run's font, while b
  // is. Without a comma there are no letters to read, and AlignMode stands at -1.
  const struct {
    const char16_t* fnt;
    RunList runs;
    int align;
  } rows[] = {
      {u"Courier,12bj", {u"x|Courier,12b"}, 1},
      {u"Courier,12c", {u"x|Courier,12"}, 0},
      {u"Courier", {u"x|Courier,"}, -1},  // without a comma the whole value is the face
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.fnt));
    auto pag = TextPage(u"");
    Texto* t = grp->NvoTexto(-1);
    XmlDct doc;
    ASSERT_TRUE(doc.Parse((u"<txt fnt='" + std::u16string(r.fnt) + u"'>x</txt>").c_str(), 1));
    ElemTxt::LoadStyle(t, nullptr, doc.GetChild(0));
    EXPECT_EQ(Runs(t), r.runs);
    EXPECT_EQ(t->AlignMode, r.align);
  }
}

TEST_F(TextRunTest, CopyTailKeepsTheStylesOfBothSides) {
  auto pag = TextPage(u"<txt fnt='Arial,16'>ab</txt><txt fnt='Arial,16b'>cdef</txt>");
  Texto* t = Txt();
  Texto::JoinTxt(t, Txt(1));
  Texto* tail = grp->NvoTexto(-1);
  // Index 3 lies one character into the bold run, so the tail is "def" in bold. It is a copy: the
  // range taken from t below still contains the "d".
  tail->CopyTail(3, t);
  EXPECT_EQ(Runs(tail), (RunList{u"def|Arial,16b"}));
  Elm list;
  int anchor = 1, caret = 4;
  // The range 1 to 4 crosses the run boundary at 2, so it gives one element per run touched: "b"
  // and "cd".
  EXPECT_EQ(t->CopyRangeXml(&list, 1, &anchor, &caret), 1);
  ASSERT_EQ(list.GetChildCnt(), 2u);
  EXPECT_EQ(U16(FirstChildTxt(list.GetChild(0))), u"b");
  EXPECT_EQ(U16(FirstChildTxt(list.GetChild(1))), u"cd");
}

}  // namespace
