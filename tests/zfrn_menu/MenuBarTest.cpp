// The menu bar: its titles, the Alt mode, keys along the bar, shortcuts of the whole window,
// the mouse on titles, and where popups open.
#include "MenuFixture.h"
#include "zfrn/pages/menu/GrpSubMenu.h"
#include "zfrn/pages/menu/UMenu.h"
#include "zfrn/pages/menu/USubMenu.h"
#include "zfrn/pages/menu/VntSubMenu.h"
#include "zfrn/windows/base/VnEvnt2.h"

namespace {

// File holds Open, an unnamed separator and Exit; Edit holds Undo and Copy. Exit has a shortcut
// but no hot key, and the two titles have different hot keys, so a key test can reach one without
// the other.
constexpr const char16_t* kMenus =
    u"<pag><menu>"
    u"<menu name='File' hk='F'><menu name='Open' hk='O' pag='open'/><menu/>"
    u"<menu name='Exit' macro='1' scut='Ctrl+Q'/></menu>"
    u"<menu name='Edit' hk='E'><menu name='Undo' macro='5'/><menu name='Copy' macro='7'/></menu>"
    u"</menu></pag>";

class MenuBarTest : public MenuTest {
protected:
  void SetUp() override {
    // The window stands away from the screen's origin, so a popup placed in window coordinates
    // instead of screen coordinates would show.
    wnd.zwnd.dim[0] = 100;
    wnd.zwnd.dim[1] = 50;
    bar = Bar(kMenus);
  }
  UMenu* Title(int i) { return dynamic_cast<UMenu*>(bar->GetChildAt(static_cast<size_t>(i))); }
  // Sends one key to the bar and tells whether the bar took it, which it marks by setting the
  // event's state to done.
  int Press(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    auto k = Key(code, kind, shift, ctrl, alt);
    bar->HandleKey(k.get(), 0, nullptr);
    return k->State == kEvntDone;
  }
  // The focus states of the two titles and the selected item of the first one's popup.
  std::string States() {
    // One digit for each title, then the selected items of the popups that are open. In these
    // tests 0 is a plain title, 1 a selected one, 2 an open one and 3 an open one with an item
    // selected, so "30 item0" is File open on Open.
    std::string s = std::to_string(Title(0)->GetFocus()) + std::to_string(Title(1)->GetFocus());
    for (int t = 0; t < 2; ++t) {
      VntSubMenu* p = Title(t)->GetPopup();
      // A closed title has no popup and adds nothing to the text.
      if (!p) continue;
      for (size_t i = 0; i < p->GetGrp()->GetChildCnt(); ++i) {
        if (p->GetGrp()->GetChildAt(i)->GetFocus()) s += " item" + std::to_string(i);
      }
    }
    return s;
  }

  GrpMenu* bar = nullptr;
};

TEST_F(MenuBarTest, TitlesFollowTheTopNodesWithTheLastItemAtTheEnd) {
  ASSERT_EQ(bar->GetChildCnt(), 3u);
  EXPECT_EQ(Title(0)->GetElmType(), kKindMenu);
  EXPECT_EQ(Title(2)->GetNode(), nullptr);
  // Labels in the fixed metrics: 8 pixels a character, 10 more for the title.
  EXPECT_EQ(Title(0)->X, 0);
  // "File" has 4 characters: 4 * 8 + 10 = 42. "Edit" is as wide, so the last item starts at 84.
  EXPECT_EQ(Title(0)->W, 42);
  EXPECT_EQ(Title(1)->X, 42);
  EXPECT_EQ(Title(2)->X, 84);
  EXPECT_EQ(Title(2)->W, 600 - 84) << "the last item takes the rest of the bar";
  // The titles take both colours from the root group, where the fixture's Bar sets them.
  EXPECT_EQ(U16(Title(0)->OwnAtt(u"cPn")), u"0,0,0");
  EXPECT_EQ(U16(Title(0)->OwnAtt(u"cBk")), u"200,200,200");
}

TEST_F(MenuBarTest, AltAloneSelectsTheFirstTitleAndAltOverAnOpenMenuClosesIt) {
  EXPECT_TRUE(Press(18, kKeySysDown, 0, 0, 1));
  // The title is selected once Alt is pressed and released with no other key between, so both
  // halves are sent before the state is read.
  Press(18, kKeySysUp);
  EXPECT_EQ(States(), "10");
  EXPECT_TRUE(Press(40, kKeyDown)) << "Down on the selected title opens it";
  EXPECT_EQ(States(), "30 item0") << "with its first item selected";
  EXPECT_TRUE(Press(18, kKeySysDown, 0, 0, 1));
  EXPECT_EQ(States(), "00") << "Alt closes the open menu";
  EXPECT_TRUE(Press(18, kKeySysUp));
  EXPECT_EQ(States(), "00") << "and its release does not reopen it";
  EXPECT_EQ(win.liveWnds, 0) << "the popup's platform window went with it";
}

TEST_F(MenuBarTest, RightAndLeftGoRoundTheBarAndAnOpenMenuFollows) {
  Press(18, kKeySysDown, 0, 0, 1);
  Press(18, kKeySysUp);
  EXPECT_TRUE(Press(39, kKeyDown));
  EXPECT_EQ(States(), "01");
  // The bar's third item has no node and is passed over, so Right on Edit leads to File.
  EXPECT_TRUE(Press(39, kKeyDown));
  EXPECT_EQ(States(), "10") << "Right on the last title goes round to the first";
  EXPECT_TRUE(Press(37, kKeyDown));
  EXPECT_EQ(States(), "01") << "Left on the first to the last";
  Press(40, kKeyDown);
  EXPECT_EQ(States(), "03 item0");
  EXPECT_TRUE(Press(39, kKeyDown));
  EXPECT_EQ(States(), "30 item0") << "the next title opens with its first item selected";
  // One window is left although two popups were opened, so moving to the next title deletes the
  // old popup.
  EXPECT_EQ(win.liveWnds, 1);
}

TEST_F(MenuBarTest, AltWithTheHotKeyOpensItsTitle) {
  EXPECT_TRUE(Press('E', kKeySysDown, 0, 0, 1));
  EXPECT_EQ(States(), "03 item0");
}

TEST_F(MenuBarTest, AShortcutInAClosedMenuPostsItsActionsToTheWindow) {
  EXPECT_TRUE(Press('Q', kKeyDown, 0, 1, 0));
  // Code 0 is a macro action, 1 is its number and Exit the name of the item.
  EXPECT_EQ(Actions(wnd), std::vector<std::string>{"0 1 Exit"});
  EXPECT_EQ(States(), "00") << "no menu opened for it";
  EXPECT_FALSE(Press('Q', kKeyDown)) << "without Ctrl it is another key";
}

TEST_F(MenuBarTest, APopupOpensBelowItsTitleInScreenCoordinates) {
  wnd.SetTipOffset(4, 20);
  Press('F', kKeySysDown, 0, 0, 1);
  ASSERT_EQ(wnd.popups.size(), 1u);
  // Window at 100,50, client offset 4,20; the title at 0,0 and 28 high.
  EXPECT_EQ(wnd.popups[0].x, 100 + 4 + 0 + 1);
  EXPECT_EQ(wnd.popups[0].y, 50 + 20 + 0 + 28 - 2);
  PlacedZwnd* z = win.made[0];
  // Open (4 characters, 32) + 32 and Exit with its shortcut: 32 + 48 + 50; 19 + 8 + 19 high.
  EXPECT_EQ(z->dim[2], 32 + 48 + 50 + 5);
  EXPECT_EQ(z->dim[3], 19 + 8 + 19 + 5);
  EXPECT_EQ(z->Count(70), 1) << "moved into the work area";
  EXPECT_EQ(z->shown, 1);
}

TEST_F(MenuBarTest, AClickOnATitleOpensItsPopupAndAnOpenMenuFollowsTheMouse) {
  VnEvntM2 down(kMouseLDown, 5, 5, 0, 0, 0);
  EXPECT_EQ(Title(0)->HandleMouseLDown(&down), 1);
  EXPECT_EQ(States(), "20") << "open, no item selected";
  // Over the second title: the first move only notes the place.
  VnEvntM2 m1(kMouseMove, 50, 5, 0, 0, 0), m2(kMouseMove, 51, 5, 0, 0, 0);
  Title(1)->HandleMouseMove(&m1);
  Title(1)->HandleMouseMove(&m2);
  EXPECT_EQ(States(), "02");
  EXPECT_EQ(Title(1)->IsHot(), 1);
  EXPECT_EQ(wnd.captured, Title(1));
  // 300 is beyond the title, so it stops being hot and gives back the mouse it had captured.
  VnEvntM2 out(kMouseMove, 300, 5, 0, 0, 0);
  Title(1)->HandleMouseMove(&out);
  EXPECT_EQ(Title(1)->IsHot(), 0);
  EXPECT_EQ(wnd.releases, 1);
}

TEST_F(MenuBarTest, ClosingEveryDropDownClosesTheOpenMenu) {
  Press('F', kKeySysDown, 0, 0, 1);
  ASSERT_EQ(win.liveWnds, 1);
  // The call goes to the root group and not to the bar, so this covers the way by which other
  // parts of a page close an open menu.
  root->CloseDropDown(0);
  EXPECT_EQ(States(), "00");
  EXPECT_EQ(win.liveWnds, 0);
  EXPECT_EQ(win.closed, 1);
}

TEST_F(MenuBarTest, RebuildingTheBarClosesOpenPopups) {
  Press('F', kKeySysDown, 0, 0, 1);
  // The titles are built anew here, so a popup that belongs to an old one must go with it.
  bar->BuildItems();
  EXPECT_EQ(win.liveWnds, 0);
}

}  // namespace
