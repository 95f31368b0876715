// Styled text layout and caret: line breaking into grid pieces, column counts, row
// placement, the caret rectangle, the caret position codes and caret navigation.
#include "TextFixture.h"
#include "support/TestEvnt.h"

namespace {

enum : int { kLeft = 37, kUp = 38, kRight = 39, kDown = 40 };

class TextLayoutTest : public TextTest {
protected:
  // Pieces as "text@col,row".
  std::vector<std::u16string> Pieces(Texto* t) {
    std::vector<std::u16string> out;
    const std::u16string all = t->GetTxt();
    for (int i = 0; i < t->Pieces.Count(); ++i) {
      const ElemTxtImp* p = t->Pieces.Get(i);
      out.push_back(all.substr(static_cast<size_t>(p->Start), static_cast<size_t>(p->End - p->Start)) +
                    u"@" + FromUtf8(std::to_string(p->Col) + "," + std::to_string(p->Row)));
    }
    return out;
  }
};

using PieceList = std::vector<std::u16string>;

TEST_F(TextLayoutTest, LinesBreakAfterBlanksAndWordsMoveWhole) {
  const struct {
    const char* note;
    const char16_t* content;
    int width;
    PieceList pieces;
  } rows[] = {
      {"the blank stays at the end of the line", u"<txt>aaa bbb ccc</txt>", 60,
       {u"aaa @0,0", u"bbb ccc@0,1"}},
      {"a word after other content moves to the next row, then breaks", u"<sp n='3'/><txt>abcdefgh</txt>",
       60, {u"abcdefg@0,1", u"h@0,2"}},
      {"a one-character line that does not fit is kept", u"<txt>ab</txt>", 5, {u"a@0,0", u"b@0,1"}},
      {"without wrapping one piece", u"<txt>aaa bbb ccc</txt>", 0, {u"aaa bbb ccc@0,0"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    const std::u16string wrap = r.width ? u"' NoScrHrz='1" : u"";
    auto pag = GLaidOut(u"<pag><grp dim='-1,8,10,20" + wrap + u"'>" + r.content + u"</grp></pag>",
                        r.width ? r.width : 400, 200);
    grp = static_cast<Grupo*>(pag->GetChildAt(0));
    Texto* t = nullptr;
    for (size_t i = 0; i < grp->GetChildCnt() && !t; ++i) t = dynamic_cast<Texto*>(grp->GetChildAt(i));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Pieces(t), r.pieces);
  }
}

TEST_F(TextLayoutTest, ColumnCounts) {
  const struct {
    const char* note;
    const char16_t* grpDim;
    const char16_t* text;
    int cols;
  } rows[] = {
      {"two characters take two cells", u"-1,8,10,20", u"<txt>ab</txt>", 2},
      {"a minimum from the run's dim", u"-1,8,10,20", u"<txt dim='4'>ab</txt>", 4},
      {"one-pixel columns: one column per pixel", u"-1,8,1,20", nullptr, 640},
      {"never beyond 2000 columns", u"-1,8,1,20", nullptr, 2000},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    std::u16string content;
    if (r.text) {
      content = r.text;
    } else {
      content = u"<txt>" + std::u16string(r.cols == 640 ? 80 : 300, u'x') + u"</txt>";
    }
    auto pag = GLaidOut(u"<pag><grp dim='" + std::u16string(r.grpDim) + u"'>" + content +
                            u"</grp></pag>", 4000, 200);
    Texto* t = dynamic_cast<Texto*>(pag->GetChildAt(0)->GetChildAt(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetCols(), r.cols);
  }
}

TEST_F(TextLayoutTest, PiecesTakeTheirRowsYAndHeight) {
  auto pag = GLaidOut(u"<pag><grp dim='-1,8,10,20' NoScrHrz='1' hSpace='2'><txt>aaa bbb</txt>"
                      u"</grp></pag>", 40, 200);
  Texto* t = dynamic_cast<Texto*>(pag->GetChildAt(0)->GetChildAt(0));
  ASSERT_EQ(t->Pieces.Count(), 2);
  EXPECT_EQ(t->Pieces.Get(0)->Y, 2);
  // A row that holds text is as high as its line, the spacing before every row.
  EXPECT_EQ(t->Pieces.Get(1)->Y, 16 + 2 * 2);
  EXPECT_EQ(t->Pieces.Get(1)->H, 16);
  EXPECT_EQ(t->Y, t->Pieces.Get(1)->Y);  // the text's box is its last piece
}

TEST_F(TextLayoutTest, CaretCodes) {
  const struct {
    const char16_t* text;
    int from, code, to, reported;
  } rows[] = {
      {u"abc", 0, -1, 3, -1},
      {u"abc", 0, -2, 2, -2},
      {u"abc", 1, -3, 1, 1},
      {u"ab, cd", 0, -4, 2, 2},   // word right stops after the letters
      {u"ab, cd", 2, -4, 3, 3},   // from the comma only the comma is passed
      {u"ab, cd", 6, -5, 4, 4},
      {u"ab, cd", 3, -5, 2, 2},
      {u"ab, cd", 5, -6, 2, 2},   // from the start, then word right
      {u"ab, cd", 0, -7, 4, 4},   // from the end, then word left
      {u"  \tx", 0, -9, 3, -2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.text) + " code " + std::to_string(r.code));
    auto pag = TextPage(u"<txt>" + std::u16string(r.text) + u"</txt>");
    Texto* t = Txt();
    t->CaretIdx = r.from;
    EXPECT_EQ(t->SetCaretPos(r.code), 1);
    EXPECT_EQ(t->CaretIdx, r.to);
    EXPECT_EQ(t->GetCaretPos(0), r.reported);
    EXPECT_EQ(t->CaretState, 1);
  }
  auto pag = TextPage(u"<txt>abcd</txt>");
  Texto* t = Txt();
  t->Anchor = 1;
  t->CaretIdx = 3;
  t->SetCaretPos(-8);
  EXPECT_EQ(t->CaretIdx, 1);
  EXPECT_EQ(t->Anchor, -1);
}

TEST_F(TextLayoutTest, CaretRectangleAndWidth) {
  auto pag = TextPage(u"<txt>abcd</txt>");
  Texto* t = Txt();
  t->SetCaretPos(2);
  int ox, oy;
  Origin(t, &ox, &oy);
  int x, y, w, h;
  t->GetCaretRect(&x, &y, &w, &h);
  EXPECT_EQ(x, ox + 2 * RecordingDevCon::kCharWidth);
  EXPECT_EQ(y, oy);
  EXPECT_EQ(w, 3);  // a third of the character, at least 3
  EXPECT_EQ(h, 16);
  wnd.SetOverwrite(1);
  t->SetCaretPos(2);
  t->GetCaretRect(&x, &y, &w, &h);
  EXPECT_EQ(w, RecordingDevCon::kCharWidth);  // overwrite: the whole character
  // An empty text has no piece; its caret is as tall as its font.
  auto empty = TextPage(u"", nullptr);
  grp->SetAtt(u"fnt", u"Arial,22");
  Texto* e = grp->NvoTexto(-1);
  e->UpdateCaret();
  EXPECT_EQ(e->Pieces.Count(), 0);
  EXPECT_EQ(e->CaretH, 22);
}

TEST_F(TextLayoutTest, ShiftSelectsAndAPlainKeyCollapses) {
  auto pag = TextPage(u"<txt>abcdef</txt>");
  Texto* t = Txt();
  t->SetCaretPos(2);
  EXPECT_EQ(t->MoveCaret(kRight, kKeyDown, 1, 0, 0), 1);
  EXPECT_EQ(t->Anchor, 2);
  EXPECT_EQ(t->CaretIdx, 3);
  EXPECT_EQ(t->KeySel, 1);
  t->MoveCaret(kLeft, kKeyDown, 0, 0, 0);
  EXPECT_EQ(t->CaretIdx, 2);
  EXPECT_EQ(t->Anchor, -1);
  EXPECT_EQ(t->MoveCaret(kLeft, kKeyDown, 0, 1, 0), 1);  // Ctrl: a word left
  EXPECT_EQ(t->CaretIdx, 0);
  EXPECT_EQ(t->MoveCaret(kLeft, kKeyDown, 0, 0, 0), 0);  // at the start the group moves on
  EXPECT_EQ(t->MoveCaret(36, kKeyDown, 0, 0, 0), 0);     // Home belongs to the group
}

TEST_F(TextLayoutTest, ChoosingAPieceAndLeavingTheText) {
  auto pag = GLaidOut(u"<pag><grp dim='-1,8,10,20' NoScrHrz='1' hSpace='3'><txt>aaa bbb</txt>"
                      u"</grp></pag>", 40, 200);
  Texto* t = dynamic_cast<Texto*>(pag->GetChildAt(0)->GetChildAt(0));
  ASSERT_EQ(t->Pieces.Count(), 2);
  int ox, oy;
  Origin(t, &ox, &oy);
  int dx, dy;
  // Down from above the text: the first row counts, nearest first.
  EXPECT_EQ(t->GetCaretDist(kDown, kKeyDown, ox + 17, oy + 1, &dx, &dy), 1);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 2);
  EXPECT_EQ(t->GetCaretDist(kUp, kKeyDown, ox + 17, oy, &dx, &dy), 0);  // nothing above
  EXPECT_EQ(t->GetCaretDist(kRight, kKeyDown, ox + 17, oy, &dx, &dy), 0);
  // Placing the caret near a point on the second row.
  EXPECT_EQ(t->SetCaretAt(kDown, kKeyDown, ox + 17, oy + 28), 1);
  EXPECT_EQ(t->CaretIdx, 6);  // "bb|b": 16 pixels into the piece
  int x, y;
  t->GetCaretExitPt(kDown, kKeyDown, &x, &y);
  EXPECT_EQ(y, t->CaretY + t->CaretH + 3);
  t->GetCaretExitPt(kLeft, kKeyDown, &x, &y);
  EXPECT_EQ(x, t->CaretX - 1);
}

}  // namespace
