// The menu tree's layout and mouse: rows, bands and gaps, the logo row, clicks on expanders
// and labels, double clicks, the wheel, tool tips and the caret row.
#include "TreeFixture.h"

namespace {

class LayoutTest : public TreeTest {
protected:
  void SetUp() override { Roles({u"%%%Superintendnt%%%"}); }
};

constexpr char16_t kTwo[] =
    u"<tree><f txt='A' tooltip='tip A'><p txt='a1' pag='pa1'/><p txt='a2'/></f><p txt='B' pag='pb'/></tree>";

struct Row {
  const char16_t* label;
  int x, y, icoW, lineH, w, h;
};

void ExpectRows(TreeTest& t, const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.label));
    arbol2* n = t.Node(r.label);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->X, r.x);
    EXPECT_EQ(n->Y, r.y);
    EXPECT_EQ(n->IcoW, r.icoW);
    EXPECT_EQ(n->LineH, r.lineH);
    EXPECT_EQ(n->W, r.w);
    EXPECT_EQ(n->H, r.h);
  }
}

TEST_F(LayoutTest, RowsStackBelowABandWithAGapUnderEveryTopLevelBranch) {
  Make(kTwo);
  // Labels are 8 pixels a character; widths: label + icon + indent x depth + 6.
  ExpectRows(*this, {{u"A", 0, 20, 28, 28, 8 + 28 + 19 + 6, 8 + 16},
                     {u"B", 0, 64, 28, 28, 8 + 28 + 19 + 6, 8 + 16}});
  EXPECT_EQ(tree->ContentH, 88 + 20);
  Down(39);  // not active: nothing
  Activate();
  Down(39);
  ExpectRows(*this, {{u"A", 0, 20, 28, 28, 61, 28 + 32 - 20 + 16},
                     {u"a1", 19, 48, 19, 16, 16 + 19 + 38 + 6, 16 - 20},
                     {u"a2", 19, 64, 19, 16, 79, -4},
                     {u"B", 0, 96, 28, 28, 61, 24}});
  EXPECT_EQ(tree->ContentW, 79);
  EXPECT_EQ(Node(u"A")->DescCnt, 2);
  EXPECT_EQ(Node(u"a2")->Row, 2);
}

TEST_F(LayoutTest, ASingleTopLevelBranchOpensAndTheLogoTakesTheRestOfTheHeight) {
  Put("img/IndLogo.png", "L");
  Make(u"<tree><f txt='Only'><p txt='x'/></f></tree>", 200, 300);
  EXPECT_EQ(Rows(), u"[Only],x,@");
  arbol2* logo = tree->Root()->Kid(1);
  ASSERT_TRUE(logo->Logo);
  EXPECT_EQ(logo->IcoW, 60);
  // Rows 28 + 16 and the gap 16 above it, the band of 20 below it: 300 - 60 - 20.
  EXPECT_EQ(logo->LineH, 300 - 60 - 20);
  Make(u"<tree><f txt='Only'><p txt='x'/></f></tree>", 200, 120);
  EXPECT_EQ(tree->Root()->Kid(1)->LineH, 70);  // never below 70
}

TEST_F(LayoutTest, ClicksToggleExpandersAndSelectLabels) {
  Make(kTwo);
  EXPECT_EQ(Click(100, 70), 1);  // B's label
  EXPECT_EQ(Rows(), u"A,[B]");
  EXPECT_EQ(pag->focus, tree);
  EXPECT_EQ(tree->FocusSt, 1);
  EXPECT_EQ(pag->syncs, std::vector<int>{1});
  EXPECT_EQ(Click(8, 31), 1);  // A's expander box
  EXPECT_EQ(Rows(), u"A,a1,a2,[B]");
  EXPECT_EQ(Click(100, 50), 1);  // a1's label
  EXPECT_EQ(Rows(), u"A,[a1],a2,B");
  EXPECT_EQ(Click(8, 31), 1);  // closing A with the current node inside makes A current
  EXPECT_EQ(Rows(), u"[A],B");
  EXPECT_EQ(Click(100, 20), 1);  // the top edge of a row is not its label
  EXPECT_EQ(Rows(), u"[A],B");
  pag->exitRan = 1;
  EXPECT_EQ(Click(100, 70), 0);  // an exit script ran: the press is dropped
  EXPECT_EQ(Rows(), u"[A],B");
}

TEST_F(LayoutTest, DoubleClicksOpenPagesAndToggleBranches) {
  Make(kTwo);
  EXPECT_EQ(DblClick(100, 70), 0);  // never consumed
  EXPECT_EQ(Rows(), u"A,[B]");
  ASSERT_EQ(pag->opened.size(), 1u);
  EXPECT_EQ(pag->opened[0], u"pb||-|1");
  EXPECT_EQ(pag->syncs, std::vector<int>{0});
  DblClick(100, 30);
  EXPECT_EQ(Rows(), u"[A],a1,a2,B");
  EXPECT_EQ(pag->opened.size(), 1u);  // A has no page
}

TEST_F(LayoutTest, ADoubleClickOnTheLogoClosesEveryBranch) {
  Put("img/IndLogo.png", "L");
  Make(u"<tree><f txt='A'><p txt='a'/></f><f txt='B'><p txt='b'/></f></tree>", 200, 400);
  Activate();
  Down(39);
  Down(40);
  Down(40);
  Down(39);
  EXPECT_EQ(Rows(), u"A,a,[B],b,@");
  arbol2* logo = tree->Root()->Kid(2);
  DblClick(100, logo->Y + 30);
  EXPECT_EQ(Rows(), u"A,B,[@]");
  EXPECT_TRUE(pag->opened.empty());
}

TEST_F(LayoutTest, TheWheelScrollsThreeLines) {
  std::u16string xml = u"<tree>";
  for (int i = 0; i < 30; ++i) xml += u"<p txt='n" + FromUtf8(std::to_string(i)) + u"'/>";
  Make(xml + u"</tree>", 200, 200);
  TestMouseEvnt down(kMouseWheel, 10, 120);  // towards the user: forward
  EXPECT_EQ(tree->HandleMouseWheel(&down), 1);
  EXPECT_EQ(tree->ScrollY, 3 * 16);
  EXPECT_EQ(tree->LastWheel, 120);
  TestMouseEvnt up(kMouseWheel, 10, -120);
  tree->HandleMouseWheel(&up);
  EXPECT_EQ(tree->ScrollY, 0);
  TestMouseEvnt again(kMouseWheel, 10, -120);
  EXPECT_EQ(tree->HandleMouseWheel(&again), 0);  // nothing moved
}

TEST_F(LayoutTest, TipsCaretRowAndTheFindCommand) {
  Make(u"<tree><f txt='A' tooltip='tip A'><p txt='a1'/></f><p txt='Find' pag='_z_search'/></tree>");
  int x = 100, y = 30;
  EXPECT_EQ(U16(tree->GetToolTip(&x, &y)), u"tip A");
  x = 100;
  y = 70;
  EXPECT_EQ(tree->GetToolTip(&x, &y), nullptr);
  int cx, cy, cw, ch;
  tree->GetCaretRect(&cx, &cy, &cw, &ch);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 20);
  EXPECT_EQ(cw, 28 + 10 + 19 + 5);
  EXPECT_EQ(ch, 28);

  EXPECT_EQ(tree->ExecFind(), 1);
  EXPECT_EQ(U16(tree->CurNode->Str(u"txt")), u"Find");
  EXPECT_TRUE(tree->CurNode->IsEditing());
  EXPECT_EQ(pag->syncs, std::vector<int>{1});
  ASSERT_FALSE(tree->edtTexts.empty());
  EXPECT_EQ(tree->edtTexts.back(), u"");  // emptied
  tree->CurNode = nullptr;
  tree->GetCaretRect(&cx, &cy, &cw, &ch);
  EXPECT_EQ(cx + cy + cw + ch, 0);
}

}  // namespace
