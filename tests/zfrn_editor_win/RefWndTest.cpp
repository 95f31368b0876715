// The reference window: the tree made with the editing permission, menu command 51 closing
// the window with its placement saved, other commands reaching the tree, and the caption.
#include <string>
#include <vector>

#include "SecFixture.h"
#include "zfrn/windows/secondary/GrpVntRef.h"
#include "zfrn/windows/secondary/VntRef.h"

namespace {

// A reference tree that records what reaches it.
class FakeTree : public Grupo {
public:
  FakeTree(int editable, EvntLst* lst, Vnt2* wnd, Base* parent)
      : Grupo(lst, wnd, parent, 10, 20), Editable(editable) {}
  // Returns 7, distinct from the 1 and 0 the tests expect from the window itself, so a 7 shows
  // that the call went through the tree.
  int ExecCmd(int code, int arg, const zchar*) override {
    Cmds.push_back(code);
    Args.push_back(arg);
    return 7;
  }
  int Editable;
  // Static, so that a test can read the calls without holding a tree; SetUp has to empty them, or
  // one test's calls would show in the next.
  static inline std::vector<int> Cmds, Args;
};

Base* MakeFakeTree(int editable, EvntLst* lst, Vnt2* wnd, Base* parent) {
  return new FakeTree(editable, lst, wnd, parent);
}

class RefWndTest : public SecTest {
protected:
  void SetUp() override {
    SecTest::SetUp();
    // Has to precede Open, since the window gets its tree while it is opened. The maker outlasts a
    // single test, hence the reset in TearDown.
    SetRefTreeMaker(MakeFakeTree);
    FakeTree::Cmds.clear();
    FakeTree::Args.clear();
  }
  void TearDown() override {
    SetRefTreeMaker(nullptr);
    SecTest::TearDown();
  }
  VntRef* Open() {
    owner->OpenRef();
    return dynamic_cast<VntRef*>(owner->GetChild());
  }
  // Null when the root holds something other than a FakeTree, as it does without a maker.
  static FakeTree* Tree(VntRef* w) { return dynamic_cast<FakeTree*>(w->GetRefRoot()->GetTree()); }
};

TEST_F(RefWndTest, TheTreeIsEditableOnlyWhereEditingIsAllowed) {
  struct Row {
    int edtOk;
    int editable;
    const char* note;
  } rows[] = {{1, 1, "editable page"}, {0, 0, "read-only, and no beep"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    owner = std::make_unique<SecOwner>();
    owner->progDir = FromUtf8(dir.Path());
    owner->pag->EdtOk = r.edtOk;
    VntRef* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(Tree(w), nullptr);
    EXPECT_EQ(Tree(w)->Editable, r.editable);
    EXPECT_TRUE(win.beeps.empty());
  }
}

TEST_F(RefWndTest, MenuCommandFiftyOneClosesItAndSavesItsPlacement) {
  VntRef* w = Open();
  ASSERT_NE(w, nullptr);
  owner->LastZwnd()->SetPlace(0, 11, 22, 511, 422);
  // The command saves the placement itself and queues action 9; the window is still there
  // afterwards, which the later command relies on. The edges 11, 511 and 22, 422 become the size
  // 500 by 400.
  EXPECT_EQ(w->ExecMenuCmd(VntRef::kCmdClose, 0, nullptr), 1);
  EXPECT_EQ(owner->TakeActions(), std::vector<int>({9}));
  EXPECT_NE(ReadCfg("configRef.zpl").find(u"dim=\"11,22,500,400\""), std::u16string::npos);
  EXPECT_TRUE(FakeTree::Cmds.empty());
  // Any other command is the tree's, with its code and a zero.
  EXPECT_EQ(w->ExecMenuCmd(31, 5, u"x"), 7);
  EXPECT_EQ(FakeTree::Cmds, std::vector<int>({31}));
  EXPECT_EQ(FakeTree::Args, std::vector<int>({0}));
}

TEST_F(RefWndTest, CaptionsFollowTheOwnersPageAndNewPagLeavesTheName) {
  VntRef* w = Open();
  ASSERT_NE(w, nullptr);
  PlaceZwnd* z = owner->LastZwnd();
  EXPECT_EQ(z->text, u"sales/order.zpl - Orvath XML Editor");
  Base* tree = w->GetRefRoot()->GetTree();
  w->NewPag();
  EXPECT_EQ(z->text, u"Orvath XML Editor");
  EXPECT_EQ(w->GetRefRoot()->GetTree(), tree) << "the tree stays";
  int exists = 1;
  // With exists at 1 the call still returns 0, but the caption does not take the new name.
  EXPECT_EQ(w->SavePagAs(u"kept", 0, 1, &exists), 0);
  EXPECT_EQ(z->text, u"Orvath XML Editor") << "an existing file was kept";
  EXPECT_EQ(w->OpenFile(u"other"), 0);
  EXPECT_EQ(z->text, u"other - Orvath XML Editor");
}

TEST_F(RefWndTest, WithoutATreeTheWindowShowsAnEmptyGroup) {
  SetRefTreeMaker(nullptr);
  VntRef* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->GetRefRoot()->GetTree(), nullptr);
  EXPECT_EQ(w->GetRefRoot()->GetTree()->GetChildCnt(), 0u);
  // With only the empty group in place the command ends with 0, where the fake tree would give 7.
  EXPECT_EQ(w->ExecMenuCmd(31, 0, nullptr), 0);
}

}  // namespace
