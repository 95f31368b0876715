// Blanks, line breaks, tab stops, separators and invisible elements: counts, editing keys,
// removal, splitting, copies, caret positions, text and HTML forms, painting.
#include "ElmFixture.h"
#include "support/XmlTree.h"
#include "zfrn/pages/book/ZBook.h"
#include "zfrn/pages/holder/BasePag.h"
#include "zfrn/xml/Elmn.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

// Drives the simple flow elements through the calls a page makes on them: counting, layout, keys,
// caret, selection, text and HTML output, and painting. Most tests load a small page, lay it out
// so that rows, columns and sizes exist, act on one child and then read the child's fields or what
// the page recorded. A caret index runs from 0 to the element's count, and together with Anchor it
// bounds the selection that copying, deleting and painting use. Edits made by keys are also
// recorded by the page for undo. The separator tests send a press, a move and a release in that
// order, because the press starts the drag that the other two continue and end.
enum : int { kBackspace = 8, kCtrlT = 20, kDelete = 46, kUp = 38 };

// Adds two shortcuts to the common fixture: typed access to a child of the page, and a key press
// whose outcome is checked for consistency.
class FlowTest : public ElmTest {
protected:
  template <class T = Blanco>
  T* At(TestPag* p, size_t i) {
    // The cast is unchecked, so the index must name a child of type T. Blanco is the default
    // because most tests work on blanks.
    return static_cast<T*>(p->GetChildAt(i));
  }
  // Offers a key to an element in design mode; the event's done state.
  int Key(Base* e, int code, int kind, int ctrl = 0) {
    TestKeyEvnt k(code, kind, 0, ctrl, 0);
    const int handled = e->HandleKey(&k, 1, nullptr);
    // The return value and the event's state must tell the same story, and the next check asks
    // that a handled key is marked done exactly once.
    EXPECT_EQ(handled, k.State == kEvntDone ? 1 : 0);
    EXPECT_EQ(k.dones, handled);
    return handled;
  }
};

TEST_F(FlowTest, CountOfABlank) {
  // An absent "n" means one cell, while an empty "n" means none. Negative counts are raised to 0,
  // and only a count of 0 makes the blank empty.
  const struct {
    const char16_t* xml;
    int n, empty;
  } rows[] = {{u"<pag><sp/></pag>", 1, 0}, {u"<pag><sp n=''/></pag>", 0, 1},
              {u"<pag><sp n='3'/></pag>", 3, 0}, {u"<pag><sp n='-2'/></pag>", 0, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.xml));
    auto pag = Page(r.xml);
    Blanco* b = At(pag.get(), 0);
    EXPECT_EQ(b->GetCols(), r.n);
    EXPECT_EQ(b->GetLen(), r.n);
    EXPECT_EQ(b->IsEmpty(), r.empty);
  }
}

TEST_F(FlowTest, RemovingCellsKeepsTheCountAttributeInItsShortForm) {
  const struct {
    // Removing 3 of 2 cells stops at 0, which has to be written out because a missing "n" would
    // read as 1. Removing 1 of 2 leaves 1, the default, so the attribute goes away. 5 less 2 is
    // written as "3".
    int n, count;
    const char16_t* att;  // null: removed
  } rows[] = {{2, 3, u"0"}, {2, 1, nullptr}, {5, 2, u"3"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.n << " less " << r.count);
    auto pag = LaidOut(u"<pag><sp/></pag>", 200, 100);
    Blanco* b = At(pag.get(), 0);
    b->SetN(r.n);
    EXPECT_EQ(b->DelTxt(0, 0, r.count), 1);
    if (r.att) EXPECT_EQ(U16(b->OwnAtt(u"n")), r.att);
    else EXPECT_EQ(b->FindAtt(u"n"), nullptr);
    EXPECT_EQ(b->CaretState, 1);  // the caret is shown again at its index
  }
}

TEST_F(FlowTest, EditingKeysOfABlank) {
  const struct {
    // Each row starts with four cells. Backspace at 2 removes the cell before the caret and moves
    // the caret to 1, while delete at 1 removes the cell after it and leaves the caret there. With
    // ctrl the removal runs to the end: from 1 it takes three cells, from 3 only one. A key with
    // no cell to remove on its side stays unhandled.
    const char* note;
    int caret, code, kind, ctrl;
    int handled, n, after;
  } rows[] = {
      {"backspace at 0 is the group's", 0, kBackspace, kKeyChar, 0, 0, 4, 0},
      {"backspace", 2, kBackspace, kKeyChar, 0, 1, 3, 1},
      {"delete", 1, kDelete, kKeyDown, 0, 1, 3, 1},
      {"delete at the end is the group's", 4, kDelete, kKeyDown, 0, 0, 4, 4},
      {"ctrl delete to the end", 1, kDelete, kKeyDown, 1, 1, 1, 1},
      {"ctrl T to the end", 3, kCtrlT, kKeyChar, 1, 1, 3, 3},
      {"other keys", 2, 'A', kKeyChar, 0, 0, 4, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto pag = LaidOut(u"<pag><sp n='4'/></pag>", 200, 100);
    Blanco* b = At(pag.get(), 0);
    b->SetCaretPos(r.caret);
    EXPECT_EQ(Key(b, r.code, r.kind, r.ctrl), r.handled);
    EXPECT_EQ(b->GetN(), r.n);
    EXPECT_EQ(b->CaretIdx, r.after);
    // One entry for a handled key and none for the others, so a key passed on must not leave an
    // undo record behind.
    EXPECT_EQ(pag->evntElm.size(), static_cast<size_t>(r.handled));  // recorded for undo
  }
  auto pag = LaidOut(u"<pag><sp n='4'/></pag>", 200, 100);
  TestKeyEvnt k(kBackspace, kKeyChar);
  // The same event object is offered twice; this works because neither call handles it.
  EXPECT_EQ(At(pag.get(), 0)->HandleKey(&k, 1, nullptr), 0);  // no caret: not edited
  At(pag.get(), 0)->SetCaretPos(2);
  EXPECT_EQ(At(pag.get(), 0)->HandleKey(&k, 0, nullptr), 0);  // run mode
}

TEST_F(FlowTest, EditingKeysOfATabAndALineBreak) {
  auto pag = LaidOut(u"<pag><tab n='2'/><br/></pag>", 200, 100);
  Tab* tab = At<Tab>(pag.get(), 0);
  CR_LF* br = At<CR_LF>(pag.get(), 1);
  tab->SetCaretPos(2);
  EXPECT_EQ(Key(tab, kDelete, kKeyDown, 1), 0);  // a tab at its end keeps the key
  EXPECT_EQ(Key(tab, kBackspace, kKeyChar), 1);
  EXPECT_EQ(tab->GetN(), 1);
  // Takes the caret away from the tab before the break receives it.
  tab->SetCaretState(0);
  br->SetCaretPos(1);
  EXPECT_EQ(Key(br, kDelete, kKeyDown, 1), 0);  // after the break
  br->SetCaretPos(0);
  EXPECT_EQ(Key(br, kBackspace, kKeyChar), 0);
  // In front of the break ctrl T removes the break itself. It stays in the page as an object,
  // marked Deleted and counted as empty.
  EXPECT_EQ(Key(br, kCtrlT, kKeyChar, 1), 1);
  EXPECT_EQ(br->Deleted, 1);
  EXPECT_EQ(br->IsEmpty(), 1);
}

TEST_F(FlowTest, SplittingABlankAtTheCaret) {
  auto pag = LaidOut(u"<pag><sp n='5'/><br/></pag>", 200, 100);
  Blanco* b = At(pag.get(), 0);
  b->SetCaretPos(2);
  // Five cells split at 2 become 2 and 3. The element with the caret keeps the left part, and the
  // new blank goes in right after it, which pushes the break to index 2.
  EXPECT_EQ(b->SplitAtCaret(0, 0), 1);
  ASSERT_EQ(pag->GetChildCnt(), 3u);
  EXPECT_EQ(b->GetN(), 2);
  EXPECT_EQ(b->CaretIdx, 2);
  Blanco* rest = At(pag.get(), 1);
  EXPECT_EQ(rest->GetElmType(), kKindBlanco);
  EXPECT_EQ(rest->GetN(), 3);
  EXPECT_EQ(rest->Parent, pag.get());
  b->SetCaretPos(0);
  EXPECT_EQ(b->SplitAtCaret(0, 0), 0);  // only strictly inside
  // -1 places the caret at the end, index 2 of 2, where the right part would have no cells.
  b->SetCaretPos(-1);
  EXPECT_EQ(b->SplitAtCaret(7, 0), 0);
  EXPECT_EQ(At<CR_LF>(pag.get(), 2)->SplitAtCaret(2, 0), 0);
}

TEST_F(FlowTest, TabStopsSpanToTheNextMultipleOfThree) {
  const struct {
    // A tab with n = 1 reaches to the next multiple of three after its column, and each further
    // count adds three columns. From column 4 the stop is 6, a span of 2. From 6, already on a
    // stop, two counts reach 12, a span of 6. From 5, three counts pass 6 and 9 and end at 12, a
    // span of 7.
    int col, n, span;
  } rows[] = {{4, 1, 2}, {6, 2, 6}, {0, 1, 3}, {5, 3, 7}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "column " << r.col << " n " << r.n);
    auto pag = Page(u"<pag><tab/></pag>");
    Tab* t = At<Tab>(pag.get(), 0);
    t->SetN(r.n);
    int col = r.col, row = 0, right = 0;
    // The column is passed by address and moved on by the span. The width of 500 is large enough
    // that no wrap interferes.
    t->PlaceInFlow(&col, &row, &right, 0, 500, 0, 0, nullptr);
    EXPECT_EQ(t->Span, r.span);
    EXPECT_EQ(t->GetLineCols(), r.span);
    EXPECT_EQ(col, r.col + r.span);
  }
}

TEST_F(FlowTest, PlainTextPageTextAndTableCells) {
  auto pag = LaidOut(u"<pag><sp n='3'/><tab n='2'/><br/></pag>", 300, 100);
  const struct {
    // The three forms differ on purpose. A tab with n = 2 is two spaces in plain text, two tab
    // characters in the page text and one cell spanning two columns. A break is two characters in
    // plain text but one in the page text, so offsets from one form cannot be used in the other.
    size_t index;
    const char16_t* plain;
    const char16_t* page;
    const char16_t* cell;
  } rows[] = {{0, u"   ", u"   ", u"<TD COLSPAN=3>\r"},
              {1, u"  ", u"\t\t", u"<TD COLSPAN=2>\r"},
              {2, u"\r\n", u"\r", u"</TR><TR>\r"}};
  // Shared by the three rows, so the page text grows from element to element. TxtOff is the length
  // after an element has written its part: 3, then 5, then 6.
  TxtBuf pageTxt;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    auto* e = static_cast<BaseE*>(pag->GetChildAt(r.index));
    TxtBuf plain, cell;
    e->WriteTxt(&plain, 0);
    e->WriteHtmlCell(&cell);
    e->WriteTxtIdx(&pageTxt);
    EXPECT_EQ(U16(plain.GetTxt()), r.plain);
    EXPECT_EQ(U16(cell.GetTxt()), r.cell);
    EXPECT_EQ(e->TxtOff, static_cast<int>(pageTxt.TxtChars()));
    TxtBuf sel;
    // With 1 as the last argument only selected cells are written, and with none selected the
    // buffer has no text at all.
    e->WriteTxt(&sel, 1);  // nothing selected
    EXPECT_EQ(sel.GetTxt(), nullptr);
  }
  EXPECT_EQ(U16(pageTxt.GetTxt()), u"   \t\t\r");
}

TEST_F(FlowTest, CopiesOfTheSelectedCells) {
  auto pag = LaidOut(u"<pag><sp n='4'/><br/></pag>", 200, 100);
  Blanco* b = At(pag.get(), 0);
  ElmnLst list;
  EXPECT_EQ(b->CopyXml(&list, 1), 0);  // no selection
  // Caret and anchor may stand in either order. Here they enclose the cells between 1 and 3, so
  // the copy made with 1 has n = 2, while the one made with 0 ignores the selection and has n = 4.
  b->Anchor = 3;
  b->CaretIdx = 1;
  EXPECT_EQ(b->CopyXml(&list, 1), 1);
  EXPECT_EQ(b->CopyXml(&list, 0), 1);
  EXPECT_EQ(At<CR_LF>(pag.get(), 1)->CopyXml(&list, 0), 1);
  ASSERT_EQ(list.GetChildCnt(), 3u);
  EXPECT_EQ(Elmn::KindOf(list.GetChild(0)), kKindBlanco);
  EXPECT_EQ(U16(list.GetChild(0)->FindAtt(u"n")->GetStr(kSlotText)), u"2");
  EXPECT_EQ(U16(list.GetChild(1)->FindAtt(u"n")->GetStr(kSlotText)), u"4");
  EXPECT_EQ(Elmn::KindOf(list.GetChild(2)), kKindCrLf);
  // Deleting the selection removes its cells and records it.
  EXPECT_EQ(b->DelSel(0), 1);
  // Two of the four cells are left. The caret stays at 1, the lower end, and the cleared anchor
  // makes the next DelSel(0) return 0. DelSel(1) needs no selection and removes the two cells that
  // remain.
  EXPECT_EQ(b->GetN(), 2);
  EXPECT_EQ(b->Anchor, -1);
  EXPECT_EQ(b->CaretIdx, 1);
  EXPECT_EQ(b->DelSel(0), 0);
  EXPECT_EQ(b->DelSel(1), 1);
  EXPECT_EQ(b->GetN(), 0);
  EXPECT_EQ(pag->evntElm.size(), 2u);
}

TEST_F(FlowTest, CaretPositionCodes) {
  const struct {
    // Indexes from 0 up are limited to the element's count, so 9 gives 4 on the blank and 1 on the
    // break. -1 is the end and -2 one position before it: 3 on the blank, 0 on the break.
    int code, blank, lineBreak;
  } rows[] = {{-1, 4, 1}, {-6, 4, 1}, {-2, 3, 0}, {-4, 1, 1}, {-5, 0, 0},
              {-7, 0, 0}, {2, 2, 1}, {9, 4, 1}, {-3, 4, 1}};
  auto pag = LaidOut(u"<pag><sp n='4'/><br/></pag>", 200, 100);
  Blanco* b = At(pag.get(), 0);
  CR_LF* br = At<CR_LF>(pag.get(), 1);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.code);
    b->SetCaretPos(r.code);
    br->SetCaretPos(r.code);
    EXPECT_EQ(b->CaretIdx, r.blank);
    EXPECT_EQ(br->CaretIdx, r.lineBreak);
  }
  b->SetCaretPos(4);
  // With 0 the position is returned as a code SetCaretPos understands, and the last two positions
  // are counted from the end: 4 reads as -1 and 3 as -2, while 1 stays 1. With 1 the plain index
  // comes back.
  EXPECT_EQ(b->GetCaretPos(0), -1);
  b->SetCaretPos(3);
  EXPECT_EQ(b->GetCaretPos(0), -2);
  EXPECT_EQ(b->GetCaretPos(1), 3);
  b->SetCaretPos(1);
  EXPECT_EQ(b->GetCaretPos(0), 1);
  b->Anchor = 3;
  b->Selected = 1;
  // The caret goes from 1 to 3, where the anchor stood, and the selection is dropped.
  b->SetCaretPos(-8);
  EXPECT_EQ(b->CaretIdx, 3);
  EXPECT_EQ(b->Anchor, -1);
  EXPECT_EQ(b->Selected, 0u);
  EXPECT_EQ(br->GetCaretPos(0), -1);
}

TEST_F(FlowTest, CaretRectangleOfEachElement) {
  auto pag = LaidOut(u"<pag hSpace='2'><sp n='3'/><tab n='1'/><br/><sp/></pag>", 300, 100);
  Blanco* b = At(pag.get(), 0);
  b->SetCaretPos(2);
  // Index 2 times the 10 pixel column gives 20. The caret is a thin bar of 3 pixels until
  // overwrite mode widens it to a column.
  EXPECT_EQ(std::make_pair(b->CaretX, b->CaretW), std::make_pair(20, 3));
  EXPECT_EQ(std::make_pair(b->CaretY, b->CaretH), std::make_pair(2, 20));
  Tab* t = At<Tab>(pag.get(), 1);  // from column 3
  t->SetCaretPos(1);
  // One count from column 3 ends at the stop in column 6, so the caret stands at 60 and not at 40.
  EXPECT_EQ(t->CaretX, 60);
  CR_LF* br = At<CR_LF>(pag.get(), 2);
  br->SetCaretPos(1);
  EXPECT_EQ(br->CaretX, 0);
  EXPECT_EQ(br->CaretY, 2 + 20 + 2);  // the next row, below the row spacing
  wnd.SetOverwrite(1);
  b->SetCaretPos(1);
  EXPECT_EQ(b->CaretW, 10);  // one grid column
}

TEST_F(FlowTest, CaretFromAPoint) {
  auto pag = LaidOut(u"<pag><sp n='4'/><tab n='2'/><br/></pag>", 300, 100);
  Blanco* b = At(pag.get(), 0);
  const struct {
    // The boundary nearest to x wins, with the tie at 15 going to the lower index 1. Points
    // outside the blank give its first or last position.
    int x, index;
  } rows[] = {{13, 1}, {15, 1}, {16, 2}, {-5, 0}, {99, 4}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.x);
    b->SetCaretAt(0, 0, r.x, 5);
    EXPECT_EQ(b->CaretIdx, r.index);
  }
  Tab* t = At<Tab>(pag.get(), 1);  // columns 4-8, stops at columns 4, 6 and 9
  const struct {
    // The nearest stop does not decide: 52 lies closer to 60 than to 40 and still gives 0, and 76
    // gives 1 although 90 is closer. The results fit x being rounded to a column first, after
    // which the last stop at or before that column counts: 52 is column 5, 56 is column 6 and 76
    // is column 8.
    int x, index;
  } tabs[] = {{42, 0}, {52, 0}, {56, 1}, {76, 1}, {90, 2}};
  for (const auto& r : tabs) {
    SCOPED_TRACE(r.x);
    t->SetCaretAt(0, 0, r.x, 5);
    EXPECT_EQ(t->CaretIdx, r.index);
  }
  CR_LF* br = At<CR_LF>(pag.get(), 2);
  br->SetCaretAt(0, 0, 100, 10);
  EXPECT_EQ(br->CaretIdx, 0);
  br->SetCaretAt(0, 0, 100, 30);
  EXPECT_EQ(br->CaretIdx, 1);
  // The same point gave 1 just before. Arriving by the up key puts the caret in front of the
  // break, so that it stays on the break's own row.
  br->SetCaretAt(kUp, kKeyDown, 100, 30);
  EXPECT_EQ(br->CaretIdx, 0);
}

TEST_F(FlowTest, BlankPaintsItsCellsInRunsSplitAtTheSelection) {
  auto pag = LaidOut(u"<pag><sp n='1'/><sp n='5'/><tab n='2'/><br/></pag>", 300, 100);
  Blanco* b = At(pag.get(), 1);
  b->Anchor = 1;
  b->CaretIdx = 3;
  b->Paint(0, 1, nullptr, 0, 0, 299, 99);
  ASSERT_EQ(pag->painted.size(), 3u);
  // The blank begins at column 1, so its selected cells 1 and 2 are columns 2 and 3. One plain
  // cell before them and two after make three runs. Kind 1 is highlighted and kind 2 plain.
  const int runs[3][3] = {{1, 1, 2}, {2, 2, 1}, {4, 2, 2}};  // column, count, kind
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pag->painted[i].col, runs[i][0]);
    EXPECT_EQ(pag->painted[i].cols, runs[i][1]);
    EXPECT_EQ(pag->painted[i].kind, runs[i][2]);
    EXPECT_EQ(pag->painted[i].grid, 1);
  }
  pag->painted.clear();
  b->Anchor = -1;
  b->Paint(1, 0, nullptr, 0, 0, 299, 99);  // inverse: all highlighted
  ASSERT_EQ(pag->painted.size(), 1u);
  EXPECT_EQ(pag->painted[0].kind, 1);
  EXPECT_EQ(pag->painted[0].cols, 5);

  pag->painted.clear();
  Tab* t = At<Tab>(pag.get(), 2);  // at column 6: 6 columns
  t->Paint(0, 0, nullptr, 0, 0, 299, 99);
  ASSERT_EQ(pag->painted.size(), 1u);
  EXPECT_EQ(pag->painted[0].cols, 6);
  pag->painted.clear();
  t->Anchor = 0;
  t->CaretIdx = 1;
  t->Paint(0, 0, nullptr, 0, 0, 299, 99);
  // Only the first of the two counts is selected, and it covers the three columns up to the stop
  // at 9. Cells 0 to 2 are therefore highlighted and cell 3 is the first plain one.
  ASSERT_EQ(pag->painted.size(), 6u);  // cell by cell
  EXPECT_EQ(pag->painted[0].kind, 1);
  EXPECT_EQ(pag->painted[2].kind, 1);
  EXPECT_EQ(pag->painted[3].kind, 2);

  pag->painted.clear();
  CR_LF* br = At<CR_LF>(pag.get(), 3);
  br->Anchor = 1;
  br->CaretIdx = 0;
  br->Paint(0, 0, nullptr, 0, 0, 299, 99);
  br->Paint(1, 0, nullptr, 0, 0, 299, 99);
  ASSERT_EQ(pag->painted.size(), 2u);
  // Inverse painting swaps the two kinds: the selected break is highlighted in the first pass and
  // plain in the second.
  EXPECT_EQ(pag->painted[0].kind, 1);
  EXPECT_EQ(pag->painted[1].kind, 2);
}

TEST_F(FlowTest, LineBreakKeepsTheHeightOfTheRowAfterIt) {
  auto pag = LaidOut(u"<pag><sp/><br/></pag>", 200, 100);
  EXPECT_EQ(pag->ContentH, 40);  // the empty line after the break counts
  CR_LF* br = At<CR_LF>(pag.get(), 1);
  EXPECT_EQ(br->Row, 0);
  // The second 20 pixels belong to the empty row below. The break itself stays one row high, in
  // row 0.
  EXPECT_EQ(br->H, 20);
}

TEST_F(FlowTest, LineBreakHtmlHasNoWidthAndItsBreakpointMark) {
  auto pag = LaidOut(u"<pag><sp/><br exe='x'/></pag>", 200, 100);
  CR_LF* br = At<CR_LF>(pag.get(), 1);
  XmlPtr html(LinkedXml().NvoElm());
  HtmlArgs args;
  args.node = html.get();
  EXPECT_EQ(br->WriteHtml(&args), 1);
  EXPECT_EQ(br->W, 0);
  ASSERT_EQ(html->GetChildCount(nullptr), 1u);
  EXPECT_EQ(U16(html->GetChildAt(0)->GetName()), u"br");
  // The one blank before the break takes a 10 pixel column, which gives the break its x.
  EXPECT_EQ(U16(html->GetChildAt(0)->GetAttVal(u"x")), u"10");
  EXPECT_EQ(U16(html->GetChildAt(0)->GetAttVal(u"w")), u"0");
  EXPECT_EQ(At(pag.get(), 0)->WriteHtml(&args), 1);  // blanks write nothing
  EXPECT_EQ(html->GetChildCount(nullptr), 1u);

  zchar buf[16] = u"b:";
  EXPECT_EQ(br->GetScrProp(u"BreakExe", nullptr, buf, 16, nullptr, nullptr), 1);
  // The value is appended to what the buffer already holds, so "b:" must survive.
  EXPECT_EQ(U16(buf), u"b:x");
  // An empty value removes the attribute instead of storing an empty one, and from then on reading
  // the property returns 0, just as for an unknown name.
  br->SetScrProp(u"setBreakExe", nullptr, u"", nullptr);
  EXPECT_EQ(br->FindAtt(u"exe"), nullptr);
  EXPECT_EQ(br->GetScrProp(u"BreakExe", nullptr, buf, 16, nullptr, nullptr), 0);
  EXPECT_EQ(br->GetScrProp(u"Other", nullptr, buf, 16, nullptr, nullptr), 0);
}

TEST_F(FlowTest, UnknownTagsStayInvisibleWithTheirWholeSubtree) {
  auto pag = LaidOut(u"<pag><menu a='1'><item id='x'><sub/></item></menu><sp/></pag>", 200, 100);
  Base* menu = pag->GetChildAt(0);
  EXPECT_EQ(menu->GetElmType(), kKindInvisible);
  EXPECT_EQ(U16(menu->OwnAtt(u"a")), u"1");
  ASSERT_EQ(menu->GetChildCnt(), 1u);
  Base* item = menu->GetChildAt(0);
  EXPECT_EQ(item->GetElmType(), kKindInvisible);
  EXPECT_EQ(item->GetChildCnt(), 1u);
  EXPECT_EQ(Base::FindElmById(pag.get(), u"x"), nullptr);  // not entered: no group
  EXPECT_EQ(At(pag.get(), 1)->Col, 0);  // takes no space
  EXPECT_EQ(menu->IsDsgnElm(), 0);
  // The call returns 1 even though FindElmById finds no element with this id.
  EXPECT_EQ(menu->ExecById(u"x", nullptr, nullptr, 0, nullptr), 1);
  // A blank loaded from a page keeps its children as invisible copies.
  auto kept = Page(u"<pag><sp n='2'><note t='1'/></sp></pag>");
  ASSERT_EQ(kept->GetChildAt(0)->GetChildCnt(), 1u);
  EXPECT_EQ(kept->GetChildAt(0)->GetChildAt(0)->GetElmType(), kKindInvisible);
}

// A book that records the split drag its separator asks for.
class TestBook : public BasePag {
public:
  using BasePag::BasePag;
  std::vector<int> drag;  // x of begin and drag moves, -1 for the end
  int GetElmType() override { return kKindBook; }
  // These overrides are neutral stubs that let the class be instantiated. The tests look only at
  // MeasureCols, the three drag calls and the book's colour attribute.
  int GetCols() override { return 1; }
  void PlaceInFlow(int*, int*, int*, int, int, int, int, DevCon*) override {}
  void Paint(int, int, DevCon*, int, int, int, int) override {}
  void SetId(const zchar*) override {}
  int GetBrdr() override { return 0; }
  int GetRows() override { return 1; }
  void SetRows(int) override {}
  void SetCols(int) override {}
  int GetTxtHeight(DevCon*) override { return 0; }
  int MeasureTxt(DevCon*) override { return 0; }
  int GetCellW() override { return 10; }
  int GetCellH() override { return 10; }
  int IsFocusChild(Base*, int, int) override { return 0; }
  void SetFocusChild(Base*, int, Base*) override {}
  void KillFocusChild(Base*, int, Base*) override {}
  void NotifyAll(Base*, int, int) override {}
  void ClrBarHilite() override {}
  int OpenPag(const zchar*, const zchar*, Elm*, int) override { return 0; }
  int ExecOnExit() override { return 0; }
  void SyncBookPart(int) override {}
  void GetDefFnt(const zchar**, int*, int*, int*, int*) override {}
  int IsPwdInput() override { return 0; }
  void SetFntItem(int, int, const zchar*) override {}
  void SetCaret(int, int, int, int) override {}
  int ScrollIntoView(int*, int*, int, int) override { return 0; }
  // Ten pixels a column, which makes the separator of two columns 20 pixels wide.
  int MeasureCols(int, int count, int*, int*, int) override { return 10 * count; }
  int MeasureRows(int, int, int*, int*, int*, int*, int) override { return 0; }
  void AddCellExtent(int, int, int, int, int, int) override {}
  int PaintBkgnd(int, int, int, int, int, DevCon*, int, int, int, int) override { return 0; }
  int NvoEvntCVal(int, int, int, Base*) override { return 0; }
  int NvoEvntCStr(int, const zchar*, const zchar*, Base*) override { return 0; }
  // Begin, move and end all write to one list, so a test sees their order as well as their values.
  void BeginSplitDrag(int x) override { drag.push_back(x); }
  void DragSplit(int x) override { drag.push_back(x); }
  void EndSplitDrag() override { drag.push_back(-1); }
};

TEST_F(FlowTest, SeparatorDragsTheSplitOfItsBook) {
  TestBook book(nullptr, &wnd, nullptr);
  book.SetAtt(u"bclr", u"1,2,3");
  auto* sep = static_cast<Separad*>(book.InsChild(0, new Separad(nullptr, &wnd, &book, 2)));
  int col = 0, row = 0, right = 0;
  sep->PlaceInFlow(&col, &row, &right, 0, 500, 0, 0, nullptr);
  EXPECT_EQ(sep->W, 20);
  EXPECT_EQ(sep->IsDsgnElm(), 0);
  EXPECT_EQ(sep->CanFocus(0), 0);
  EXPECT_EQ(sep->CanFocus(1), 1);
  // The handlers are called directly with these events, without passing through a window's
  // dispatch. The press marks its event done, names the separator as target and captures the
  // mouse; the release gives the capture back once.
  TestMouseEvnt down(kMouseLDown, 5, 5), move(kMouseMove, 40, 5), up(kMouseLUp, 40, 5);
  sep->HandleMouseLDown(&down);
  EXPECT_EQ(down.State, kEvntDone);
  EXPECT_EQ(down.Target, sep);
  EXPECT_EQ(wnd.captured, sep);
  sep->HandleMouseMove(&move);
  EXPECT_EQ(sep->Hover, 1);
  sep->HandleMouseLUp(&up);
  EXPECT_EQ(sep->Hover, 0);
  EXPECT_EQ(wnd.releases, 1);
  EXPECT_EQ(book.drag, (std::vector<int>{5, 40, -1}));
  EXPECT_EQ(wnd.cursors, (std::vector<int>{10, 10, 0}));
  RecordingDevCon dc;
  // Set by hand because only PlaceInFlow has run, and the fill needs a height.
  sep->H = 30;
  sep->Paint(0, 0, &dc, 0, 0, 99, 99);
  ASSERT_EQ(dc.fills.size(), 1u);
  EXPECT_EQ(dc.fills[0].brush, u"1,2,3");  // the book's colour
  EXPECT_EQ(dc.fills[0].w, 20);
}

// The same drag on the real book: its split follows the separator, within its limits.
TEST_F(FlowTest, SeparatorDragsTheSplitOfARealBook) {
  struct {
    // The split is the width at the press, 275, plus the distance moved. 40 - 5 gives 310. 900 - 5
    // would give 1170 and is held at 500 - 100 = 400. -400 - 5 would give -130 and is held at 0.
    int from, to, split;
    const char* note;
  } rows[] = {
      {5, 40, 310, "the split moves with the pointer"},
      {5, 900, 400, "no further than the book's width less 100"},
      {5, -400, 0, "no further left than the edge"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    ZBook book(nullptr, &wnd, nullptr);
    book.W = 500;
    book.H = 30;
    auto* sep = static_cast<Separad*>(book.InsChild(0, new Separad(nullptr, &wnd, &book, 2)));
    TestMouseEvnt down(kMouseLDown, r.from, 5), move(kMouseMove, r.to, 5), up(kMouseLUp, r.to, 5);
    // The window is shared by the rows while the book is new in each, so its release count has to
    // start again.
    wnd.releases = 0;
    sep->HandleMouseLDown(&down);
    EXPECT_EQ(down.Target, sep);
    EXPECT_EQ(wnd.captured, sep);
    EXPECT_EQ(std::vector<int>({book.DragX, book.DragW}), std::vector<int>({r.from, 275}));
    sep->HandleMouseMove(&move);
    EXPECT_EQ(book.SplitPos, r.split);
    sep->HandleMouseLUp(&up);
    EXPECT_EQ(wnd.releases, 1);
    EXPECT_EQ(std::vector<int>({book.DragX, book.DragW}), std::vector<int>({-1, -1}));
    // The release has set DragX and DragW back to -1, and a move is ignored in that state. The
    // press event serves here as a plain move to its own x.
    sep->HandleMouseMove(&down);  // a hover after the drag moves nothing
    EXPECT_EQ(book.SplitPos, r.split);
  }
}

}  // namespace
