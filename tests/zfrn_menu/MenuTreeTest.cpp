// The menu tree: merging pages' menus by name, the shortcut search and the actions a node
// posts.
#include "MenuFixture.h"

namespace {

class MenuTreeTest : public MenuTest {};

TEST_F(MenuTreeTest, SameNamedMenusMergeAndTheFirstDefinitionWins) {
  menu tree;
  Merge(&tree, u"<pag><menu><menu name='File' hk='F' scut='Ctrl+F'>"
               u"<menu name='Open' pag='open'/><menu/></menu></menu></pag>");
  // The second page repeats File and Open with other settings, adds Close and a second separator,
  // and brings a new title, so one merge covers what is kept, what is added and what is ignored.
  Merge(&tree, u"<pag><menu><menu name='File' hk='X' scut='Alt+X'>"
               u"<menu name='Open' pag='other'/><menu name='Close' macro='20'/><menu/></menu>"
               u"<menu name='Edit'/></menu></pag>");
  EXPECT_EQ(Dump(&tree), "File(Open - Close -) Edit")
      << "one title; both pages' items under it; the unnamed separators both kept";
  menu* file = tree.GetNode(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(U16(file->FindAtt(u"hk")->GetStr(kSlotText)), u"F");
  // "Ctrl+F" parses to the key F with Ctrl set. Alt would be 1 if the second page's "Alt+X" had
  // been taken over.
  EXPECT_EQ(file->Key, 'F');
  EXPECT_EQ(file->Ctrl, 1);
  EXPECT_EQ(file->Alt, 0) << "the node's own shortcut is parsed again, not the later one";
  // Open exists already, so its page stays "open" and "other" is dropped.
  EXPECT_EQ(U16(file->GetNode(0)->FindAtt(u"pag")->GetStr(kSlotText)), u"open");
}

// Two pages naming one built-in command differently show it once, under the first name; a
// shortcut that only the later page gives is kept for the label; a sub-menu never merges by
// command, and items of another command stay apart.
TEST_F(MenuTreeTest, ItemsOfOneCommandMergeAndKeepTheLaterShortcut) {
  menu tree;
  Merge(&tree, u"<pag><menu><menu name='Edit'>"
               u"<menu name='Design mode on' macro='16'/><menu name='Copy' macro='7'/>"
               u"<menu name='Leave design mode' macro='18' scut='Ctrl+L'/></menu></menu></pag>");
  Merge(&tree, u"<pag><menu><menu name='Edit'>"
               u"<menu name='Design mode' macro='16' scut='Ctrl+E'/>"
               u"<menu name='Copy' macro='7' scut='Ctrl+C'/>"
               u"<menu name='Design mode off' macro='18' scut='Ctrl+K'/>"
               u"<menu name='More' macro='16'><menu name='Paste' macro='8'/></menu>"
               u"<menu name='Cut' macro='9'/></menu></menu></pag>");
  // "Design mode" joins "Design mode on" through command 16, and "Design mode off" joins "Leave
  // design mode" through 18. More also has command 16 but holds a child, so it stays an item of
  // its own, and Cut has a command not seen before.
  EXPECT_EQ(Dump(&tree), "Edit(Design mode on Copy Leave design mode More(Paste) Cut)");
  menu* edit = tree.GetNode(0);
  ASSERT_NE(edit, nullptr);
  // Gives the shortcut text of one item under Edit, or "-" when it has none, so a lost shortcut
  // fails the comparison and not the test program.
  auto scut = [&](size_t i) {
    const Att* a = edit->GetNode(i)->FindAtt(u"scut");
    return a ? U16(a->GetStr(kSlotText)) : std::u16string(u"-");
  };
  EXPECT_EQ(scut(0), u"Ctrl+E") << "the later page's shortcut labels the merged item";
  EXPECT_EQ(scut(1), u"Ctrl+C") << "merged by name, the shortcut kept as well";
  EXPECT_EQ(scut(2), u"Ctrl+L") << "the first page's own shortcut wins";
}

TEST_F(MenuTreeTest, ShortcutsAreFoundDepthFirstWithTheExtendedCodesNormalised) {
  menu tree;
  Merge(&tree, u"<pag><menu><menu name='File' scut='F2'>"
               u"<menu name='Find' scut='F'/><menu name='Ctrl F' scut='Ctrl+F'/>"
               u"<menu name='Shift F' scut='Shift+F'/><menu name='None' scut='+'/></menu>"
               u"<menu name='Later' scut='F'/></menu></pag>");
  // The larger codes are reduced to 70, the letter F. With Ctrl, 3070 - 3000 = 70 in one step.
  // Without it the first pass gives 3070 - 2000 = 1070 and the second 1070 - 1000 = 70, so that
  // row needs both passes.
  const struct {
    int shift, ctrl, alt, key;
    const char* want;  // the name found, "" for none
    const char* note;
  } rows[] = {
      {0, 0, 0, 113, "File", "the node itself first"},
      {0, 0, 0, 'F', "Find", "a child before a later top node"},
      {0, 1, 0, 'F', "Ctrl F", "the flags must match"},
      {0, 1, 0, 3070, "Ctrl F", "3001-3999 lose 3000 with Ctrl"},
      {0, 0, 0, 3070, "Find", "and 2000 without, then 1000 more"},
      {0, 0, 0, 1070, "Find", "1001-1999 lose 1000"},
      {1, 0, 0, 'f', "Shift F", "a lower-case letter with Shift finds its capital"},
      {0, 0, 0, 'f', "", "without Shift it does not"},
      {0, 0, 1, 'F', "", "Alt is a flag too"},
      {0, 0, 0, 0, "", "a key of 0 never matches the node whose text names none"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    menu* hit = nullptr;
    // The top nodes are searched in order and the first hit ends the loop, so File's child Find is
    // found for F and the title Later, with the same shortcut, is not reached.
    for (size_t i = 0; i < tree.GetChildCnt() && !hit; ++i) {
      // As the bar searches: the code normalised once, then once more by the search.
      hit = MenuFindScut(tree.GetNode(i), r.shift, r.ctrl, r.alt, NormScutKey(r.key, r.ctrl));
    }
    const std::u16string name = hit ? U16(hit->FindAtt(u"name")->GetStr(kSlotText)) : u"";
    EXPECT_EQ(std::string(name.begin(), name.end()), r.want);
  }
}

TEST_F(MenuTreeTest, ANodePostsItsActionsInTheFixedOrder) {
  menu tree;
  // The first item lists its attributes in the reverse of the posting order, so the order seen
  // below cannot come from the order in the text.
  Merge(&tree, u"<pag><menu><menu name='All' xml='x' dialog='d' mainPag='m' pag='p' macro='5'/>"
               u"<menu name='Empty' macro='' pag=''/><menu pag='q' macro='7'/></menu></pag>");
  EXPECT_EQ(MenuPostActions(tree.GetNode(0), &wnd, MenuPost::kOwnQueue), 5);
  // The codes are 0 for macro, 3 for pag, 4 for mainPag, 5 for dialog and 6 for xml. The space at
  // the end of "3 p " is an empty second text.
  EXPECT_EQ(Actions(wnd), (std::vector<std::string>{"0 5 All", "3 p ", "4 m ", "5 d ", "6 x "}))
      << "macro first, whatever order the attributes have";
  // The actions went straight into the queue, so the window also has to be woken to handle them;
  // how many times is left open.
  EXPECT_GE(wnd.zwnd.Count(RecordingZwnd::kWake), 1);
  EXPECT_EQ(MenuPostActions(tree.GetNode(1), &wnd, MenuPost::kOwnQueue), 0)
      << "empty attributes post nothing";
  // Posted the other way, each action becomes a call of the window's PostAction. The record tells
  // a null text from an empty one, which is how the missing name of the macro shows as empty.
  MenuPostActions(tree.GetNode(2), &wnd, MenuPost::kPostAction);
  EXPECT_EQ(wnd.CallsOf("PostAction"),
            (std::vector<std::u16string>{u"PostAction|0|7|(null)||(null)",
                                         u"PostAction|3|0|q|(null)|(null)"}))
      << "a macro without a name carries the empty name";
}

}  // namespace
