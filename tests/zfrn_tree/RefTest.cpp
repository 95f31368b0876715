// The reference tree against the tests' server: fetching and building, the keys, the label
// editor, the commands, edit mode and its permission, zoom, saving, deep replies and layout.
#include "RefFixture.h"

namespace {

// Character events share the number space of key codes: 123 is F12 as a key and "{" as a
// character. In the tables below, kind 0 goes with characters and 1 with plain key presses.
enum : int {
  kBack = 8, kEnter = 13, kEsc = 27, kPgUp = 33, kPgDn = 34, kEnd = 35, kHome = 36, kLeft = 37,
  kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46, kC = 67, kS = 83, kV = 86,
  kY = 89, kF2 = 113, kF12 = 123,
};

// ---- Fetching and building ----------------------------------------------------------------

TEST_F(RefTest, TheReplyBuildsNodesWithTheKeptAttributesOnly) {
  PeerTree tree = Nodes(u"A[a1,a2],B");
  // The reference value is escaped once in the reply and must come out as "R&D".
  tree.kids[0].Set(u"hk", u"x").Set(u"img", u"").Set(u"ref", u"R&amp;D").Set(u"page", u"p1")
      .Set(u"pag", u"not kept").Set(u"tooltip", u"not kept").Set(u"other", u"1");
  srv.SetReference(u"invoice", tree);
  Make(1);
  RefTre* a = Node(u"A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetAttCnt(), 5u);  // id, txt, hk, ref, page: the empty img is left out
  EXPECT_EQ(U16(a->Att(u"ref")), u"R&D");
  EXPECT_EQ(U16(a->Att(u"page")), u"p1");
  EXPECT_EQ(a->Att(u"pag"), nullptr);
  EXPECT_EQ(a->Att(u"img"), nullptr);
  // The first top-level entry becomes current and starts closed, so a1 and a2 are not shown.
  EXPECT_EQ(Rows(), u"[A],B");
  EXPECT_EQ(ref->FocusSt, 1);
  // The request named the page of the window that opened the reference window.
  ASSERT_TRUE(AllEnded());
  ASSERT_EQ(srv.SessionCount(), 1u);
  const PeerSession s = srv.Session(0);
  EXPECT_EQ(s.service, u"Servicio8");
  ASSERT_EQ(s.reqs.size(), 1u);
  EXPECT_EQ(s.reqs[0].texts, std::vector<std::u16string>{u"SrvReference"});
  EXPECT_EQ(s.reqs[0].tree.AttOr(u"pag"), u"invoice");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(released, 1);
}

// Round 0 hands out no session at all. Round 1 gets a real session, but no reference was set on
// the server, so the reply holds no nodes. In both, the root stays current through keys, delete,
// open all, a click and painting.
TEST_F(RefTest, WithoutSessionOrReplyTheTreeIsEmptyAndUsable) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round ? "an empty reply" : "no session");
    noSession = round == 0;
    Make(1);
    ASSERT_NE(ref->Root(), nullptr);
    EXPECT_EQ(ref->CurNode, ref->Root());
    Activate();
    for (int k : {kDown, kUp, kEnd, kHome, kRight, kLeft}) Down(k);
    EXPECT_EQ(ref->ExecCmd(56, 0, nullptr), 1);
    EXPECT_EQ(ref->ExecCmd(60, 0, nullptr), 1);
    TestMouseEvnt m(kMouseLDown, 50, 50);
    ref->HandleMouseLDown(&m);
    RecordingDevCon dc;
    ref->Paint(0, 0, &dc, 0, 0, 1000, 1000);
    EXPECT_EQ(ref->CurNode, ref->Root());
  }
  EXPECT_EQ(made, released);
}

TEST_F(RefTest, ADeepReplyIsBuiltDownToTheDepthLimit) {
  PeerTree root;
  root.name = u"root";
  PeerTree* at = &root;
  // Builds a single chain of 300 nodes, more than the tree is expected to keep.
  for (int i = 0; i < 300; ++i) at = &at->Add(u"n").Set(u"txt", u"d");
  srv.SetReference(u"invoice", root);
  Make(1);
  int depth = 0;
  // Counts the steps down from the root, so the root itself is not part of the depth.
  for (RefTre* n = ref->Root(); n->KidCnt(); n = n->Kid(0)) ++depth;
  EXPECT_EQ(depth, kMaxXmlDepth);
  EXPECT_EQ(ref->ExecCmd(60, 0, nullptr), 1);  // every node opened
  // With every node open, layout has to go down the full depth, and so does the save after it. The
  // saved copy must be as deep as the built tree.
  ref->Layout(nullptr);
  EXPECT_EQ(ref->Save(), 1);
  ASSERT_TRUE(AllEnded());
  std::optional<PeerTree> saved = srv.Reference(u"index");
  ASSERT_TRUE(saved.has_value());
  int savedDepth = 0;
  for (const PeerTree* n = &*saved; !n->kids.empty(); n = &n->kids[0]) ++savedDepth;
  EXPECT_EQ(savedDepth, kMaxXmlDepth);
}

// ---- Keys -------------------------------------------------------------------------------

class RefKeys : public RefTest {
protected:
  // Shared by the key and command tests. Everything starts closed with A current, so Rows begins
  // as "[A],B,C".
  void SetUp() override {
    srv.SetReference(u"invoice", Nodes(u"A[a1,a2[x1]],B,C[c1]"));
    Make(1);
    Activate();
  }
};

TEST_F(RefKeys, MovesWalksAndNodeKeys) {
  struct Case {
    std::vector<std::pair<int, int>> keys;  // code, kind (3 = Alt)
    const char16_t* rows;
    const char* note;
  };
  // Right opens a closed node and stays on it; on an open one it enters the first child. So Right,
  // Right, Left goes to a1 and back to A, which remains open. End follows open branches only: with
  // A open and C closed it stops on C, but once C is open it reaches c1.
  const Case cases[] = {
      {{{kUp, 1}}, u"[A],B,C", "up on the first keeps it"},
      {{{kEnd, 1}, {kDown, 1}}, u"A,B,[C]", "down on the last keeps it"},
      {{{kRight, 1}, {kEnd, 1}}, u"A,a1,a2,B,[C]", "end"},
      {{{kEnd, 1}, {kRight, 1}, {kEnd, 1}}, u"A,B,C,[c1]", "end takes the deepest open branch's last"},
      {{{kDown, 3}, {kDown, 3}, {kDown, 3}}, u"A,a1,a2,[x1],B,C", "Alt+Down walks into closed branches"},
      {{{kEnd, 1}, {kUp, 3}}, u"A,[B],C", "Alt+Up from C: B has no children to enter"},
      {{{kDown, 1}, {kUp, 3}}, u"A,a1,a2,[x1],B,C", "Alt+Up into the last of the branch before"},
      {{{kRight, 1}, {kRight, 1}, {kLeft, 1}}, u"[A],a1,a2,B,C", "left on a nested node"},
      {{{kDown, 1}, {kLeft, 1}}, u"[A],B,C", "left on a closed top-level entry: the first"},
      {{{kRight, 1}, {kLeft, 1}}, u"[A],B,C", "left closes"},
      {{{kEnter, 0}}, u"[A],a1,a2,B,C", "enter opens a closed node without page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // A fresh tree for each case, since the keys leave branches open and move the current node.
    Make(1);
    Activate();
    for (auto [code, kind] : c.keys) Key(code, kind, 0, 0, kind == 3);
    EXPECT_EQ(Rows(), c.rows);
  }
}

// The distance comes from the page's height, not the tree's. A page of 20 pixels leaves A current
// although the key still counts as handled, while 48 pixels, three lines of 16, take A to C and
// back.
TEST_F(RefKeys, PageKeysMoveByTheParentHeight) {
  pag->H = 20;  // shorter than two lines: no move
  EXPECT_EQ(Down(kPgDn), 1);
  EXPECT_EQ(Rows(), u"[A],B,C");
  pag->H = 16 * 3;
  EXPECT_EQ(Down(kPgDn), 1);
  EXPECT_EQ(Rows(), u"A,B,[C]");
  EXPECT_EQ(Down(kPgUp), 1);
  EXPECT_EQ(Rows(), u"[A],B,C");
}

TEST_F(RefKeys, HotKeysAndSingleBranchMode) {
  EXPECT_EQ(Char(u'c'), 1);  // unique branch: opened
  EXPECT_EQ(Rows(), u"A,B,[C],c1");
  EXPECT_EQ(Char(u'z'), 1);  // in an open branch without a match: its first child
  EXPECT_EQ(Rows(), u"A,B,C,[c1]");
  // The first Left goes from c1 up to its parent, the second closes C.
  Down(kLeft);  // to C
  Down(kLeft);  // closing it
  // From here on, entering one branch closes the others.
  ref->Elm::SetAtt(u"close", u"Y");
  EXPECT_EQ(Char(u'a'), 1);
  EXPECT_EQ(Rows(), u"[A],a1,a2,B,C");  // C closed: only the current branch stays open
  // Two steps down reach a2, Right opens it and Down enters x1. A stays open although a2 was
  // opened after it, because it lies on the path to the current node.
  Down(kDown);
  Down(kDown);
  Down(kRight);
  Down(kDown);
  EXPECT_EQ(Rows(), u"A,a1,a2,[x1],B,C");
}

// The same key has two meanings. With edit mode on, Ctrl+Down swaps n0 with n1; with it off, the
// view moves by one row of 16 pixels and the order stays as it was.
TEST_F(RefKeys, CtrlKeysScrollWhenTheTreeIsTallerThanItsBox) {
  srv.SetReference(u"invoice", Nodes(u"n0,n1,n2,n3,n4,n5,n6,n7,n8,n9,n10,n11,n12,n13,n14"));
  Make(1, 300, 100);
  Activate();
  ASSERT_TRUE(ref->NeedV);
  EXPECT_EQ(Key(kDown, kKeyDown, 0, 1, 0), 1);  // edit mode: Ctrl+Down moves the node
  EXPECT_EQ(Rows().substr(0, 8), u"n1,[n0],");
  Key(kF12, kKeyDown);
  EXPECT_EQ(Key(kDown, kKeyDown, 0, 1, 0), 1);  // outside it the view scrolls
  EXPECT_EQ(ref->ScrollY, 16);
  EXPECT_EQ(Rows().substr(0, 8), u"n1,[n0],");
}

// ---- Label editor -------------------------------------------------------------------------

class RefEdit : public RefTest {
protected:
  void SetUp() override {
    // The label has two words and 10 characters, with "beta" starting at 6. The caret positions
    // below are counted from that.
    srv.SetReference(u"invoice", Nodes(u"Alpha beta,B"));
    Make(1);
    Activate();
  }
  std::u16string Label() { return ref->CurNode->Label(); }
  RefTre* Cur() { return ref->CurNode; }
};

// Typing Z over the selected "New" is recorded as a deletion followed by an insertion, and q joins
// that insertion. So the first undo removes "Zq" together and leaves an empty label, and the
// second brings back "New".
TEST_F(RefEdit, NewEntriesAreSelectedSoTypingReplacesThem) {
  EXPECT_EQ(Key(kEnter, kKeyDown, 1), 1);  // Shift+Enter: a new child
  EXPECT_EQ(Label(), u"New");
  EXPECT_EQ(Rows(), u"Alpha beta,[New],B");
  EXPECT_EQ(Down(kF2), 1);
  EXPECT_EQ(Cur()->SelBeg, 0);
  EXPECT_EQ(Cur()->SelEnd, 3);
  Char(u'Z');
  Char(u'q');
  EXPECT_EQ(Label(), u"Zq");
  EXPECT_EQ(Key(kBack, kKeySysDown, 0, 0, 1), 1);  // Alt+Backspace undoes the typing
  EXPECT_EQ(Label(), u"");
  Key(kBack, kKeySysDown, 0, 0, 1);  // and then the replaced selection comes back, selected
  EXPECT_EQ(Label(), u"New");
  EXPECT_EQ(Cur()->SelEnd, 3);
  // Home moves the caret away from the restored text, yet the redo still removes all of "New".
  Down(kHome);
  EXPECT_EQ(Key(kY, kKeyDown, 0, 1), 1);  // Ctrl+Y redoes the deletion
  EXPECT_EQ(Label(), u"");
  Char(kEsc);  // Escape restores the label of when editing began
  EXPECT_EQ(Label(), u"New");
  EXPECT_FALSE(Cur()->Edt);
}

TEST_F(RefEdit, TheEditorsKeyTable) {
  struct Case {
    std::vector<std::tuple<int, int, int>> keys;  // code, kind, modifiers (1 Shift, 2 Ctrl, 4 Alt)
    const char16_t* label;
    int caret;
    const char* note;
  };
  // On an existing label F2 puts the caret at 0 with nothing selected, otherwise Backspace would
  // have removed text. For Shift+Ctrl+Left, End goes to 10, the selection covers 6 to 10 and "-"
  // replaces it, leaving "Alpha -" with the caret at 7.
  const Case cases[] = {
      {{{kEnd, 1, 0}, {kDelete, 1, 0}}, u"Alpha beta", 10, "Delete at the end changes nothing"},
      {{{kBack, 0, 0}}, u"Alpha beta", 0, "Backspace at 0 changes nothing"},
      {{{kEnd, 1, 0}, {kBack, 0, 0}}, u"Alpha bet", 9, "Backspace"},
      {{{kRight, 1, 2}, {kDelete, 1, 2}}, u"Alpha ", 6, "Ctrl+Right, then Ctrl+Delete takes the word"},
      {{{kInsert, 1, 0}, {u'X', 0, 0}, {kEnd, 1, 0}, {u'!', 0, 0}}, u"Xlpha beta!", 11,
       "overwrite replaces, and appends at the end"},
      {{{kRight, 1, 1}, {kRight, 1, 1}, {kDelete, 1, 0}}, u"pha beta", 0, "Shift+Right selects"},
      {{{kEnd, 1, 0}, {kLeft, 1, 3}, {u'-', 0, 0}}, u"Alpha -", 7, "Shift+Ctrl+Left selects a word"},
      {{{u' ', 0, 1}}, u"Alpha beta", 0, "Shift+Space is no character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Make(1);
    Activate();
    ASSERT_EQ(Down(kF2), 1);
    // The modifier bits are split here: 3 gives Shift and Ctrl, 4 would give Alt.
    for (auto [code, kind, mods] : c.keys) Key(code, kind, mods & 1, (mods >> 1) & 1, (mods >> 2) & 1);
    EXPECT_EQ(Label(), c.label);
    EXPECT_EQ(Cur()->Caret, c.caret);
  }
}

TEST_F(RefEdit, ClipboardKeysOnlyBeforeTheEndExceptInsert) {
  wnd->zwnd.clip = u"CLIP";
  wnd->zwnd.hasClip = true;
  Down(kF2);
  Key(kRight, kKeyDown, 1);
  Key(kRight, kKeyDown, 1);  // "Al" selected
  EXPECT_EQ(Key(kC, kKeyDown, 0, 1), 1);
  EXPECT_EQ(wnd->zwnd.clip, u"Al");
  // The clipboard is refilled so that a paste can be told from the "Al" just copied.
  wnd->zwnd.clip = u"CLIP";
  Down(kEnd);
  Key(kV, kKeyDown, 0, 1);  // at the end: nothing
  Key(kY, kKeyDown, 0, 1);
  EXPECT_EQ(Label(), u"Alpha beta");
  Key(kInsert, kKeyDown, 1);  // Shift+Insert pastes anywhere
  EXPECT_EQ(Label(), u"Alpha betaCLIP");
  wnd->zwnd.hasClip = false;
  Key(kInsert, kKeyDown, 1);  // an empty clipboard inserts nothing
  EXPECT_EQ(Label(), u"Alpha betaCLIP");
  // One undo must be enough to remove "CLIP", although an empty paste came after it.
  Key(kBack, kKeySysDown, 0, 0, 1);  // undo passes over the empty paste
  EXPECT_EQ(Label(), u"Alpha beta");
}

// Down is reported as handled while editing, so nothing else acts on it, but the current node does
// not change. After Enter the same key moves to B again.
TEST_F(RefEdit, WhileEditingTheKeysStayInTheLabel) {
  Down(kF2);
  EXPECT_EQ(Down(kDown), 1);
  EXPECT_EQ(Down(kDown), 1);
  EXPECT_EQ(U16(Cur()->Str(u"txt")), u"Alpha beta");  // still the same node
  EXPECT_EQ(Key(16, kKeyDown, 1), 0);                  // a bare Shift is left alone
  Char(kEnter);                                          // Enter ends label edit
  EXPECT_FALSE(Cur()->Edt);
  Down(kDown);
  EXPECT_EQ(Rows(), u"Alpha beta,[B]");
}

// ---- Commands and edit mode -------------------------------------------------------------------

TEST_F(RefKeys, CommandsChangeTheTree) {
  struct Case {
    int code;
    const char16_t* select;
    const char16_t* rows;
    const char* note;
  };
  // Each case starts from the closed tree with A, B and C at the top. Deleting A leaves no
  // previous sibling, so the root becomes current and no entry is bracketed. Moving C down changes
  // nothing, yet the command still returns 1.
  const Case cases[] = {
      {53, u"B", u"A,B,[New],C", "new child, the node opened"},
      {54, u"A", u"A,[New],B,C", "a new top-level entry after a top-level entry"},
      {55, u"B", u"A,[New],B,C", "before"},
      {56, u"B", u"[A],C", "deleted: the previous sibling"},
      {56, u"A", u"B,C", "the first top-level entry: the root"},
      {71, u"A", u"B,[A],C", "one down"},
      {71, u"C", u"A,B,[C]", "not past the last"},
      {72, u"B", u"[B],A,C", "one up"},
      {60, u"A", u"[A],a1,a2,x1,B,C,c1", "open everything"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Make(1);
    // The current node is set directly, which opens no branch and so keeps the expected rows
    // simple.
    ref->CurNode = Node(c.select);
    EXPECT_EQ(ref->ExecCmd(c.code, 0, nullptr), 1);
    EXPECT_EQ(Rows(), c.rows);
  }
  Make(1);
  ref->ExecCmd(60, 0, nullptr);
  // Command 61 closes the top-level entries only. a2 keeps the open state it got from command 60,
  // so opening A again would show x1 as well.
  ref->ExecCmd(61, 0, nullptr);
  EXPECT_EQ(Rows(), u"[A],B,C");
  EXPECT_TRUE(Node(u"a2")->Open);  // nested nodes keep their state
}

TEST_F(RefKeys, EditModeSwitchesOnlyWithThePermission) {
  struct Case {
    int permission;
    int code, kind;
    int editAfter;
    const char* note;
  };
  // With permission, edit mode starts on, the first press turns it off and the second turns it on
  // again. Without permission it is 0 after both, so the second check can compare with the
  // permission itself.
  const Case cases[] = {
      {1, kF12, kKeyDown, 0, "F12 switches it off"},
      {1, u'{', kKeyChar, 0, "and so does the character of the same code"},
      {0, kF12, kKeyDown, 0, "without permission nothing changes"},
      {0, u'{', kKeyChar, 0, "nor with the character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Make(c.permission);
    Activate();
    Key(c.code, c.kind);
    EXPECT_EQ(ref->EdtOn, c.editAfter);
    Key(c.code, c.kind);
    EXPECT_EQ(ref->EdtOn, c.permission);
  }
  // With edit mode off the editing keys do nothing to the tree.
  Make(1);
  Activate();
  Key(kF12, kKeyDown);
  const std::u16string before = Rows();
  // Requests of the first session and the number of sessions are added up, because a save would
  // open a session of its own. An unchanged sum shows that Ctrl+S sent nothing.
  const size_t reqs = srv.ReqCount(0) + srv.SessionCount();
  Key(kEnter, kKeyDown, 1);
  Key(kEnter, kKeyDown, 0, 1);
  Key(kDelete, kKeyDown, 0, 1);
  Key(kS, kKeyDown, 0, 1);
  Key(kF2, kKeyDown);
  Char(u'x');
  Key(kC, kKeyDown, 0, 1);
  EXPECT_EQ(Rows(), before);
  EXPECT_FALSE(ref->CurNode->Edt);
  EXPECT_EQ(srv.ReqCount(0) + srv.SessionCount(), reqs);
  // The listed commands are refused with 0 in this mode, while opening every branch changes no
  // content and still works.
  for (int code : {53, 54, 55, 56, 57, 50}) EXPECT_EQ(ref->ExecCmd(code, 0, nullptr), 0) << code;
  EXPECT_EQ(ref->ExecCmd(60, 0, nullptr), 1);
}

TEST_F(RefKeys, ZoomStopsAtItsBaseLevel) {
  struct Case {
    int code;
    int level, indent, rowH, top;
  };
  // Each level adds 1 to the indent and the row height and 2 to the top-level sizes: level 13
  // gives 19, 16 and 28, level 15 gives 21, 18 and 32. Command 58 at level 13 leaves everything as
  // it is.
  const Case cases[] = {{58, 13, 19, 16, 28}, {59, 14, 20, 17, 30}, {59, 15, 21, 18, 32}, {58, 14, 20, 17, 30},
                        {58, 13, 19, 16, 28}, {58, 13, 19, 16, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ref->ExecCmd(c.code, 0, nullptr);
    EXPECT_EQ(ref->ZoomLvl, c.level);
    EXPECT_EQ(ref->Indent, c.indent);
    EXPECT_EQ(ref->RowH, c.rowH);
    EXPECT_EQ(ref->TopIcoW, c.top);
    EXPECT_EQ(ref->TopRowH, c.top);
  }
  // The wheel zooms here with Ctrl held on the window. A turn of -120 goes up to 14, and the
  // second of the two turns back is stopped at 13.
  wnd->zwnd.ctrl = 1;
  TestMouseEvnt in(kMouseWheel, 10, -120);
  EXPECT_EQ(ref->HandleMouseWheel(&in), 1);
  EXPECT_EQ(ref->ZoomLvl, 14);
  TestMouseEvnt out(kMouseWheel, 10, 120);
  ref->HandleMouseWheel(&out);
  ref->HandleMouseWheel(&out);
  EXPECT_EQ(ref->ZoomLvl, 13);
}

// ---- Saving -----------------------------------------------------------------------------------

TEST_F(RefKeys, CtrlSSendsTheWholeTreeAndSaysWhetherItWasTaken) {
  ref->CurNode = Node(u"B");
  // The new child under B shows that the save sends the tree as edited, not as fetched.
  ref->ExecCmd(53, 0, nullptr);
  EXPECT_EQ(Key(kS, kKeyDown, 0, 1), 1);
  ASSERT_TRUE(AllEnded());
  std::optional<PeerTree> saved = srv.Reference(u"index");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(srv.ReferenceSaves(), 1u);
  // r0, r1 ... mirror the tree, with every kept attribute.
  ASSERT_EQ(saved->kids.size(), 3u);
  // The names count siblings from 0 on every level, so A is r0 and its second child a2 is r1.
  EXPECT_EQ(saved->kids[0].name, u"r0");
  EXPECT_EQ(saved->kids[0].AttOr(u"txt"), u"A");
  EXPECT_EQ(saved->kids[0].AttOr(u"id"), u"id-A");
  ASSERT_EQ(saved->kids[0].kids.size(), 2u);
  EXPECT_EQ(saved->kids[0].kids[1].name, u"r1");
  EXPECT_EQ(saved->kids[0].kids[1].kids[0].AttOr(u"txt"), u"x1");
  EXPECT_EQ(saved->kids[1].kids[0].AttOr(u"txt"), u"New");
  // The fallback text tells a missing attribute from one sent without a value.
  EXPECT_EQ(saved->kids[1].kids[0].AttOr(u"id", u"(absent)"), u"");  // id always, empty
  EXPECT_NE(saved->kids[1].kids[0].Att(u"hk"), nullptr);             // hk without value
  EXPECT_EQ(wnd->CallsOf("SetMsgBar"), std::vector<std::u16string>{u"SetMsgBar|1|Save"});
  // One session fetched the tree and a second one saved it.
  EXPECT_EQ(made, 2);
  EXPECT_EQ(released, 2);

  // A server that is gone: the failure is said, never "Save".
  wnd->srvPag = u"127.0.0.1:1";
  Key(kS, kKeyDown, 0, 1);
  const std::vector<std::u16string> bar = wnd->CallsOf("SetMsgBar");
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_NE(bar[1], u"SetMsgBar|1|Save");
  EXPECT_EQ(made, 3);
  EXPECT_EQ(released, 3);
}

// ---- Layout, mouse and painting --------------------------------------------------------------

TEST_F(RefTest, LabelsWrapAtTheClientEdgeAndAWordTooWideEndsThem) {
  PeerTree t = Nodes(u"short,A[nested]");
  t.kids[0].Set(u"txt", u"aaaa bbbb cccc dddd");
  // At 8 pixels a character, the first word alone is wider than the whole 200-pixel tree.
  t.kids[1].kids[0].Set(u"txt", u"wordwordwordwordwordwordwordword tail");
  srv.SetReference(u"invoice", t);
  // The usable width: 198 (inside the border) - 14 (half a top line) - 49 (where the text
  // starts) = 135: 16 characters of 8 pixels.
  Make(1, 200, 300);
  RefTre* a = ref->Root()->Kid(0);
  EXPECT_EQ(a->MoreLines, 1);
  // 16 characters would fit, but the line breaks after the last blank before that limit: three
  // words of four with their blanks make 15 characters, or 120 pixels.
  EXPECT_EQ(a->TextW, 15 * 8);  // "aaaa bbbb cccc ", then "dddd"
  ref->ExecCmd(60, 0, nullptr);
  ref->Layout(nullptr);
  RefTre* nested = ref->Root()->Kid(1)->Kid(0);
  EXPECT_EQ(nested->X - nested->OrgX, 19);  // (depth - 1) x 19 from the origin
  EXPECT_EQ(nested->LineH, 16);
  EXPECT_EQ(nested->MoreLines, 0);
  int cut = 0;
  RecordingDevCon dc;
  // No word fits on the line, so Wrap returns no further lines and reports through its last
  // argument that the label was cut. "tail" does not get a line of its own.
  EXPECT_TRUE(nested->Wrap(&dc, ref->ClientRight(), &cut).empty());
  EXPECT_EQ(cut, 1);
}

TEST_F(RefTest, ClicksSelectPlaceTheCaretAndDragASelection) {
  srv.SetReference(u"invoice", Nodes(u"Alpha beta,B"));
  Make(1);
  RefTre* a = ref->Root()->Kid(0);
  RefTre* b = ref->Root()->Kid(1);
  TestMouseEvnt onB(kMouseLDown, b->TextStart() + 4, b->Y + 5);
  EXPECT_EQ(ref->HandleMouseLDown(&onB), 1);
  EXPECT_EQ(ref->CurNode, b);
  EXPECT_EQ(wnd->captured, ref);
  EXPECT_EQ(pag->focus, ref);
  // The click made B current, so A is chosen again by hand before F2 starts its label edit.
  ref->CurNode = a;
  Down(kF2);
  // The text begins 2 pixels after TextStart. With characters 8 pixels wide, a press at 8 * 2 + 1
  // from there puts the caret at 2, and the drag to 8 * 5 + 1 ends the selection at 5.
  const int x0 = a->TextStart() + 2;
  TestMouseEvnt press(kMouseLDown, x0 + 8 * 2 + 1, a->Y + 5);
  ref->HandleMouseLDown(&press);
  EXPECT_EQ(a->Caret, 2);
  TestMouseEvnt drag(kMouseMove, x0 + 8 * 5 + 1, a->Y + 5);
  ref->HandleMouseMove(&drag);
  EXPECT_EQ(a->SelBeg, 2);
  EXPECT_EQ(a->SelEnd, 5);
  // Letting go ends the drag wherever the pointer is, here outside the label.
  TestMouseEvnt up(kMouseLUp, 0, 0);
  ref->HandleMouseLUp(&up);
  EXPECT_FALSE(a->DragSel);
  // The point lies on character 7, inside "beta", and the whole word from 6 to 10 is selected.
  TestMouseEvnt dbl(kMouseDblClk, x0 + 8 * 7 + 1, a->Y + 5);
  ref->HandleMouseDblClk(&dbl);
  EXPECT_EQ(a->SelBeg, 6);  // "beta"
  EXPECT_EQ(a->SelEnd, 10);
  // A press on another node ends label edit.
  TestMouseEvnt other(kMouseLDown, b->TextStart() + 4, b->Y + 5);
  ref->HandleMouseLDown(&other);
  EXPECT_FALSE(a->Edt);
}

TEST_F(RefTest, TheHotKeyLetterIsUnderlinedOnlyOnBranchesOutsideLabelEdit) {
  srv.SetReference(u"invoice", Nodes(u"Books[b1],Bills"));
  Make(1);
  auto underlined = [&](RecordingDevCon& dc) {
    int n = 0;
    // The hot key letter is painted as a text of its own, so a lone "B" that is not opaque stands
    // for an underlined letter.
    for (const auto& t : dc.texts) n += t.text == u"B" && !t.opaque;
    return n;
  };
  RecordingDevCon dc;
  ref->Paint(0, 0, &dc, 0, 0, 1000, 1000);
  EXPECT_EQ(underlined(dc), 1);  // Books has children, Bills none
  bool underFont = false;
  for (const auto& f : dc.fontReqs) underFont = underFont || f.underline;
  EXPECT_TRUE(underFont);
  Activate();
  // F2 edits Books, the one entry that had the underlined letter, so none may be left.
  Down(kF2);
  RecordingDevCon edit;
  ref->Paint(0, 0, &edit, 0, 0, 1000, 1000);
  EXPECT_EQ(underlined(edit), 0);
}

// ---- Pictures, tips and the page copy ------------------------------------------------------

TEST_F(RefTest, PicturesAreAskedOfTheServerAndStoredOnlyInsideThePictureFolders) {
  // The program folder is an empty temporary one, so no picture is found locally and each has to
  // be asked for.
  TempDir dir;
  wnd->progDir = FromUtf8(dir.Path());
  PeerTree t = Nodes(u"A,B,C");
  // A and B differ in case alone and are asked for separately. For C one leading "_" is taken off,
  // so "___x" is requested as "__x".
  t.kids[0].Set(u"img", u"pic.png");
  t.kids[1].Set(u"img", u"PIC.png");
  t.kids[2].Set(u"img", u"___x");
  srv.SetReference(u"invoice", t);
  Make(1);
  std::vector<std::u16string> reads;
  for (const auto& r : wnd->fileReads) reads.push_back(r.name);
  // The three folder icons are missing from the program folder, so they are asked for too.
  EXPECT_EQ(reads, (std::vector<std::u16string>{u"pic.png", u"PIC.png", u"__x", u"IndFolderO.png",
                                                 u"IndFolderC.png", u"IndBranch.png"}));
  // Every node that waits for the name takes the file; the answer stays 0 for other elements.
  EXPECT_EQ(ref->SetImgData(u"pic.png", 3, "PNG"), 0);
  EXPECT_EQ(dir.Read("temp/pic.png"), "PNG");
  EXPECT_NE(Node(u"A")->Img, nullptr);
  // B takes the picture that arrived under A's spelling, so names are matched without regard to
  // case, and both nodes share one image.
  EXPECT_EQ(Node(u"B")->Img, Node(u"A")->Img);
  // A further prefix after the leading "_" is refused: nothing is written, nothing taken.
  EXPECT_EQ(ref->SetImgData(u"__x", 4, "EVIL"), 0);
  EXPECT_EQ(Node(u"C")->Img, nullptr);
  EXPECT_FALSE(dir.Exists("x"));
  EXPECT_FALSE(dir.Exists("img"));
  // One decoding served both A and B, and the refused data was never decoded.
  EXPECT_EQ(win.decoded.size(), 1u);
}

TEST_F(RefTest, TipsAndTheCopyReadTheNodesOwnAttributes) {
  srv.SetReference(u"invoice", Nodes(u"A,B"));
  Make(1);
  Activate();
  RefTre* b = Node(u"B");
  // These attributes are set on the node directly, because the tree does not keep them from a
  // server reply.
  b->Elm::SetAtt(u"tooltip", u"the tip");
  b->Elm::SetAtt(u"pag", u"orders");
  int x = b->TextStart() + 4, y = b->Y + 3;
  EXPECT_EQ(U16(ref->GetToolTip(&x, &y)), u"the tip");
  int ax = Node(u"A")->TextStart() + 4, ay = Node(u"A")->Y + 3;
  EXPECT_EQ(ref->GetToolTip(&ax, &ay), nullptr);
  // Ctrl+C copies nothing from a node without a page, then the page name of B.
  wnd->zwnd.clip = u"before";
  // A has no page, so the key is left unhandled and the clipboard keeps its text.
  EXPECT_EQ(Key(kC, kKeyDown, 0, 1), 0);
  EXPECT_EQ(wnd->zwnd.clip, u"before");
  Down(kDown);
  EXPECT_EQ(Key(kC, kKeyDown, 0, 1), 1);
  EXPECT_EQ(wnd->zwnd.clip, u"orders");
}

}  // namespace
