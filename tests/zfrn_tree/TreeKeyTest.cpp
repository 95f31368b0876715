// The menu tree's keys: moves, node keys, walks, hot keys, copying, view scrolling and the
// single-branch mode.
#include "TreeFixture.h"

namespace {

// These are Windows virtual-key numbers. 13 and 32 are also the character codes of Enter and
// space, so the same names serve for key-down and character events.
enum : int {
  kEnter = 13, kSpace = 32, kPgUp = 33, kPgDn = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
  kRight = 39, kDown = 40, kInsert = 45, kC = 67,
};

struct K {
  int code, kind, shift = 0, ctrl = 0, alt = 0;
};
K Vk(int code) { return {code, kKeyDown}; }
K Ch(int c) { return {c, kKeyChar}; }
// Alt combinations arrive as system key events, so both the kind and the alt flag differ from a
// plain key.
K AltVk(int code) { return {code, kKeySysDown, 0, 0, 1}; }

// Gamma, a1 and b1 have a page; Alpha, Beta, Delta and d1 have none. The cases below depend on
// this, since a node with a page opens it on Enter while a branch without one unfolds.
constexpr char16_t kMenu[] =
    u"<tree>"
    u"<f txt='Alpha'><p txt='a1' pag='pa1'/><f txt='Beta'><p txt='b1' pag='pb1' param='x' doc='d1'/></f></f>"
    u"<p txt='Gamma' pag='pg'/>"
    u"<f txt='Delta'><p txt='d1'/></f>"
    u"</tree>";

class KeyTest : public TreeTest {
protected:
  // The administrator role makes every node visible, so the filter has no part in these results.
  void SetUp() override { Roles({u"%%%Superintendnt%%%"}); }
  // Every key of the sequence; 1 when the last one was consumed.
  int Keys(const std::vector<K>& keys) {
    int last = 0;
    for (const K& k : keys) last = Key(k.code, k.kind, k.shift, k.ctrl, k.alt);
    return last;
  }
};

TEST_F(KeyTest, MovesAndNodeKeysChangeTheCurrentNodeAndTheBranches) {
  struct Case {
    std::vector<K> keys;
    const char16_t* rows;
    int consumed;
    const char* note;
  };
  // Each case starts from a fresh tree with all branches closed and Alpha current. In the case
  // where left closes every descendant, Beta is opened first, then Alpha is closed and opened
  // again; b1 is missing from the result because Beta was closed along with Alpha. Left on Delta,
  // a closed top-level node, has no parent row to go to and ends on Alpha.
  const Case cases[] = {
      {{}, u"[Alpha],Gamma,Delta", 0, "the first layout takes the first node"},
      {{Vk(kDown)}, u"Alpha,[Gamma],Delta", 1, "down"},
      {{Vk(kDown), Vk(kDown), Vk(kDown)}, u"Alpha,Gamma,[Delta]", 1, "down on the last keeps it"},
      {{Vk(kUp)}, u"[Alpha],Gamma,Delta", 1, "up on the first keeps it"},
      {{Vk(kEnd)}, u"Alpha,Gamma,[Delta]", 1, "end"},
      {{Vk(kEnd), Vk(kRight), Vk(kHome), Vk(kEnd)}, u"Alpha,Gamma,Delta,[d1]",
       1, "end takes the last node of the deepest open branch"},
      {{Vk(kRight)}, u"[Alpha],a1,Beta,Gamma,Delta", 1, "right opens"},
      {{Vk(kRight), Vk(kRight)}, u"Alpha,[a1],Beta,Gamma,Delta", 1, "right on an open node enters it"},
      {{Vk(kRight), Vk(kRight), Vk(kLeft)}, u"[Alpha],a1,Beta,Gamma,Delta", 1,
       "left on a closed nested node goes to its parent"},
      {{Vk(kRight), Vk(kDown), Vk(kDown), Vk(kRight), Vk(kHome), Vk(kLeft), Vk(kRight)},
       u"[Alpha],a1,Beta,Gamma,Delta", 1, "left closes with every descendant"},
      {{Vk(kDown), Vk(kDown), Vk(kLeft)}, u"[Alpha],Gamma,Delta", 1,
       "left on a closed top-level node takes the first top-level node"},
      {{Vk(kSpace), Vk(kDown), Vk(kHome), Vk(kSpace)}, u"[Alpha],Gamma,Delta", 1, "space toggles"},
      {{Ch(kEnter)}, u"[Alpha],a1,Beta,Gamma,Delta", 1, "enter opens a closed branch without a page"},
      {{Ch(kEnter), Ch(kEnter)}, u"[Alpha],a1,Beta,Gamma,Delta", 1, "and leaves it open"},
      {{Ch(kSpace)}, u"[Alpha],Gamma,Delta", 0, "a space character on a branch is no key of it"},
      {{Vk(kDown), {kDown, kKeyDown, 1}}, u"Alpha,[Gamma],Delta", 0, "modified moves are not taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Make(kMenu);
    Activate();
    // Without keys there is no consumed answer to compare; that case checks just the state after
    // the layout.
    if (!c.keys.empty()) {
      EXPECT_EQ(Keys(c.keys), c.consumed);
    }
    EXPECT_EQ(Rows(), c.rows);
    // Moving onto a1, which has a page, must not open it; plain moves change the current node and
    // nothing else.
    EXPECT_TRUE(pag->opened.empty());
    pag->DelChildren();
  }
}

TEST_F(KeyTest, NodesWithAPageOpenItInTheContainer) {
  struct Case {
    std::vector<K> keys;
    const char16_t* opened;  // "pag|param|doc|show"
    const char16_t* rows;
    const char* note;
  };
  // Enter and space open with show 1, the Alt walks with show 0 while the tree holds the input.
  // From Gamma, Alt+Up goes back into Alpha, which is closed: it opens Alpha and Beta and lands on
  // b1, the last node there, passing on its param and doc.
  const Case cases[] = {
      {{Vk(kDown), Ch(kEnter)}, u"pg||-|1", u"Alpha,[Gamma],Delta", "enter"},
      {{Vk(kDown), Ch(kSpace)}, u"pg||-|1", u"Alpha,[Gamma],Delta", "a space character on a leaf"},
      {{AltVk(kDown)}, u"pa1||-|0", u"Alpha,[a1],Beta,Gamma,Delta", "alt+down opens and walks in"},
      {{Vk(kDown), AltVk(kUp)}, u"pb1|x|d1|0", u"Alpha,a1,Beta,[b1],Gamma,Delta",
       "alt+up descends into the last node of the branch before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The page lives through all the cases, so its record is cleared to make the count of one
    // below hold.
    pag->opened.clear();
    Make(kMenu);
    Activate();
    EXPECT_EQ(Keys(c.keys), 1);
    ASSERT_EQ(pag->opened.size(), 1u);
    EXPECT_EQ(pag->opened[0], c.opened);
    EXPECT_EQ(Rows(), c.rows);
    pag->DelChildren();
  }
}

// Activate() is left out on purpose: plain keys must be refused and leave the current node alone,
// while Alt+Down still walks from Alpha into a1.
TEST_F(KeyTest, OnlyTheWalksWorkWhileTheTreeIsNotActive) {
  Make(kMenu);
  EXPECT_EQ(Down(kDown), 0);
  EXPECT_EQ(Char(kEnter), 0);
  EXPECT_EQ(Rows(), u"[Alpha],Gamma,Delta");
  EXPECT_EQ(Key(kDown, kKeySysDown, 0, 0, 1), 1);
  ASSERT_EQ(pag->opened.size(), 1u);
  EXPECT_EQ(pag->opened[0], u"pa1||-|1");  // shown, since the tree does not hold the input
}

TEST_F(KeyTest, HotKeysCycleThroughSiblingsAndTakeAUniqueOne) {
  constexpr char16_t kHot[] =
      u"<tree><f txt='Books'><p txt='bank'/><p txt='Bills' hk='L' pag='pb'/><p txt='cash'/></f>"
      u"<p txt='Banner'/><f txt='Cards'><p txt='c1'/></f></tree>";
  struct Case {
    std::vector<K> keys;
    const char16_t* rows;
    const char16_t* opened;
    const char* note;
  };
  // B is shared by Books and Banner, so each press goes on to the next of the two and opens
  // nothing. C belongs to Cards alone among the top-level nodes, so it also acts on it. With Books
  // open, b goes to bank inside it, and l finds Bills by its hk, which opens the page at once.
  const Case cases[] = {
      {{Ch(u'b')}, u"Books,[Banner],Cards", u"", "two siblings: the next one, nothing opened"},
      {{Ch(u'b'), Ch(u'B')}, u"[Books],Banner,Cards", u"", "and round again"},
      {{Ch(u'c')}, u"Books,Banner,[Cards],c1", u"", "a unique branch opens"},
      {{Vk(kRight), Ch(u'b')}, u"[bank]", u"", "into an open branch: its first match"},
      {{Vk(kRight), Ch(u'b'), Ch(u'l')}, u"[Bills]", u"pb||-|1", "hk beats the label; a unique leaf opens"},
      {{Ch(u'z')}, u"[Books],Banner,Cards", u"", "no match"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    pag->opened.clear();
    Make(kHot);
    Activate();
    Keys(c.keys);
    const std::u16string rows = Rows();
    // An expected text without a comma names just the current row and is searched for in the whole
    // list; the others must match completely.
    if (std::u16string(c.rows).find(u',') == std::u16string::npos) {
      EXPECT_NE(rows.find(c.rows), std::u16string::npos) << ToUtf8(rows);
    } else {
      EXPECT_EQ(rows, c.rows);
    }
    EXPECT_EQ(pag->opened.empty() ? u"" : pag->opened[0], c.opened);
    pag->DelChildren();
  }
}

TEST_F(KeyTest, PageKeysMoveByTheParentsHeight) {
  std::u16string xml = u"<tree>";
  for (int i = 0; i < 40; ++i) xml += u"<p txt='n" + FromUtf8(std::to_string(i)) + u"'/>";
  xml += u"</tree>";
  Make(xml);
  Activate();
  // The step fits the page height divided by the 16-pixel row height, less one: 30 gives 1 - 1 =
  // 0, so the key is consumed without a move.
  pag->H = 30;  // shorter than two rows: no move
  EXPECT_EQ(Down(kPgDn), 1);
  EXPECT_EQ(U16(tree->CurNode->Str(u"txt")), u"n0");
  // 96 pixels hold six rows of 16, so the step is five and n0 goes to n5.
  pag->H = 16 * 6;
  EXPECT_EQ(Down(kPgDn), 1);
  EXPECT_EQ(U16(tree->CurNode->Str(u"txt")), u"n5");
  EXPECT_EQ(Down(kPgUp), 1);
  EXPECT_EQ(U16(tree->CurNode->Str(u"txt")), u"n0");
}

TEST_F(KeyTest, CtrlCopiesThePageNameOfTheCurrentNode) {
  Make(kMenu);
  Activate();
  EXPECT_EQ(Key(kC, kKeyDown, 0, 1), 0);  // no page: nothing copied, not consumed
  EXPECT_FALSE(wnd->zwnd.hasClip);
  // Gamma is the next shown row and has the page pg, so now there is something to copy.
  Down(kDown);
  EXPECT_EQ(Key(kInsert, kKeyDown, 0, 1), 1);
  EXPECT_EQ(wnd->zwnd.clip, u"pg");
  EXPECT_EQ(Key(kC, kKeyDown, 1, 1), 0);  // Shift is not allowed
}

// Ctrl+Up is consumed even at the top, whereas Ctrl+PgUp reports whether the view moved. The last
// check makes sure that none of the scrolling touched the current node.
TEST_F(KeyTest, CtrlKeysScrollTheViewAndKeepTheCurrentNode) {
  std::u16string xml = u"<tree>";
  for (int i = 0; i < 40; ++i) xml += u"<p txt='n" + FromUtf8(std::to_string(i)) + u"'/>";
  xml += u"</tree>";
  Make(xml, 200, 160);
  Activate();
  // Forty rows need at least 640 pixels at 16 each, far more than the 160 given; without the
  // vertical scroll range the checks below would mean nothing.
  ASSERT_TRUE(tree->NeedV);
  EXPECT_EQ(Key(kUp, kKeyDown, 0, 1), 1);  // at the top: consumed, nothing moved
  EXPECT_EQ(tree->ScrollY, 0);
  EXPECT_EQ(Key(kPgUp, kKeyDown, 0, 1), 0);  // consumed only when it moved
  EXPECT_EQ(Key(kDown, kKeyDown, 0, 1), 1);
  // One step is 16 pixels, the default height of a nested row, although these rows are top-level
  // ones.
  EXPECT_EQ(tree->ScrollY, 16);
  EXPECT_EQ(Key(kPgDn, kKeyDown, 0, 1), 1);
  EXPECT_GT(tree->ScrollY, 16);
  EXPECT_EQ(Key(kHome, kKeyDown, 0, 1), 1);
  EXPECT_EQ(tree->ScrollY, 0);
  // Shift is accepted together with Ctrl+End but not with Ctrl+Down, as the check further down
  // shows.
  EXPECT_EQ(Key(kEnd, kKeyDown, 1, 1), 1);
  EXPECT_GT(tree->ScrollY, 0);
  EXPECT_EQ(Key(kDown, kKeyDown, 1, 1), 0);  // Shift+Ctrl+Down is no scroll key
  EXPECT_EQ(U16(tree->CurNode->Str(u"txt")), u"n0");
}

TEST_F(KeyTest, SingleBranchModeKeepsOnlyThePathOfTheCurrentNodeOpen) {
  std::u16string xml = kMenu;
  // Replaces the six characters of the opening tag by one that switches the mode on.
  xml.replace(0, 6, u"<tree close='Y'>");
  Make(xml);
  Activate();
  // End and Right open Delta; Home then leaves it for Alpha, which closes Delta, and Right opens
  // Alpha.
  Keys({Vk(kEnd), Vk(kRight), Vk(kHome), Vk(kRight)});
  EXPECT_EQ(Rows(), u"[Alpha],a1,Beta,Gamma,Delta");  // Delta closed on the way
  // The keys go through a1 to Beta, open it, enter b1 and step on to Gamma. Gamma lies outside
  // Alpha, so Alpha and Beta both close behind it.
  Keys({Vk(kDown), Vk(kDown), Vk(kRight), Vk(kDown), Vk(kDown)});
  EXPECT_EQ(Rows(), u"Alpha,[Gamma],Delta");
}

TEST_F(KeyTest, CommandsWalkAndOpenLikeTheAltKeys) {
  Make(kMenu);
  // Command 36 walks forward and 35 back, and both work before the tree is active.
  EXPECT_EQ(tree->ExecCmd(36, 1, nullptr), 1);
  EXPECT_EQ(Rows(), u"Alpha,[a1],Beta,Gamma,Delta");
  Activate();
  // This step reaches Beta and answers 1 although no page is opened, so the answer tells that the
  // walk moved, not that something was shown.
  EXPECT_EQ(tree->ExecCmd(36, 1, nullptr), 1);
  EXPECT_EQ(tree->ExecCmd(35, 0, nullptr), 1);
  // Both entries end in show 1, even the one made while the tree is active, where the Alt keys
  // would give 0.
  const std::vector<std::u16string> want{u"pa1||-|1", u"pa1||-|1"};
  EXPECT_EQ(pag->opened, want);  // Beta has no page; the walk back shows a1 again
  EXPECT_EQ(tree->ExecCmd(37, 0, nullptr), 0);
}

}  // namespace
