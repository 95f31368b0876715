// Sub-menu popups: their items, keys handed on from the bar, the mouse, the actions items
// post, nested popups and painting.
#include "MenuFixture.h"
#include "zfrn/pages/menu/GrpSubMenu.h"
#include "zfrn/pages/menu/MenuNav.h"
#include "zfrn/pages/menu/UMenu.h"
#include "zfrn/pages/menu/USubMenu.h"
#include "zfrn/pages/menu/VntSubMenu.h"
#include "zfrn/windows/base/VnEvnt2.h"

namespace {

// Builds a menu bar from this text, opens the popup of its first title by key and drives it with
// key and mouse events. The fixture's helpers walk from the bar to a title, its popup, the popup's
// group and an item, and look each up afresh because popups open and close during a test. Results
// are read from the selected item, the actions the window recorded and what was painted. Item
// indices count the separators, which are the empty menu elements: Open is 0, Recent 2, Both 3 and
// Zero 4.
constexpr const char16_t* kMenus =
    u"<pag><menu>"
    u"<menu name='File' hk='F'>"
    u"<menu name='Open' hk='O' pag='open'/><menu/>"
    u"<menu name='Recent' hk='R'><menu name='a' pag='a'/><menu/><menu name='b' pag='b'/></menu>"
    u"<menu name='Both' macro='4' pag='both'/>"
    u"<menu name='Zero' macro='0' pag='zero'/>"
    u"</menu>"
    u"<menu name='Only'><menu/><menu/></menu>"
    u"</menu></pag>";

class SubMenuTest : public MenuTest {
protected:
  // Sends Alt+F, the hot key of File, so each test starts with that popup open and its first item
  // selected.
  void SetUp() override {
    bar = Bar(kMenus);
    Press('F', kKeySysDown, 0, 0, 1);
  }
  UMenu* Title(int i) { return dynamic_cast<UMenu*>(bar->GetChildAt(static_cast<size_t>(i))); }
  // Keys go to the bar even while a popup is open, since the bar hands them on. The result tells
  // whether the event was marked as done, not what it changed.
  int Press(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    auto k = Key(code, kind, shift, ctrl, alt);
    bar->HandleKey(k.get(), 0, nullptr);
    return k->State == kEvntDone;
  }
  // Gives null while the title's popup is closed. The index must name an existing title, as the
  // result of Title is used unchecked.
  GrpSubMenu* Grp(int title = 0) {
    VntSubMenu* p = Title(title)->GetPopup();
    return p ? p->GetGrp() : nullptr;
  }
  USubMenu* Item(GrpSubMenu* g, int i) {
    return g ? dynamic_cast<USubMenu*>(g->GetChildAt(static_cast<size_t>(i))) : nullptr;
  }
  // The index of the selected item of a popup group, -1 when none.
  static int Sel(GrpSubMenu* g) {
    // A null group skips the loop and also gives -1, so a test that means "open but nothing
    // selected" asserts the group first.
    for (size_t i = 0; g && i < g->GetChildCnt(); ++i) {
      if (g->GetChildAt(i)->GetFocus()) return static_cast<int>(i);
    }
    return -1;
  }
  // Null both when File is closed and when Recent has no popup open, which is how the tests see
  // the sub-menu close.
  GrpSubMenu* Second() {
    USubMenu* recent = Item(Grp(), 2);
    return recent && recent->GetPopup() ? recent->GetPopup()->GetGrp() : nullptr;
  }

  GrpMenu* bar = nullptr;
};

TEST_F(SubMenuTest, ItemsTakeTheirSizesAndSeparatorsTakeNoSelection) {
  GrpSubMenu* g = Grp();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetItemCount(), 5);
  EXPECT_EQ(g->GetWidest(), 6 * 8 + 32) << "the widest named item: Recent";
  // Four named items of 19 pixels and one separator of 8 make 84.
  EXPECT_EQ(g->GetHeightSum(), 4 * 19 + 8);
  USubMenu* sep = Item(g, 1);
  EXPECT_EQ(sep->H, 0) << "not laid out yet";
  EXPECT_EQ(sep->SetFocus(1, 0, 0), 0);
  EXPECT_EQ(sep->CanFocus(1), 0);
  EXPECT_EQ(Sel(g), 0) << "the popup opened by key has its first item selected";
}

TEST_F(SubMenuTest, UpAndDownGoRoundOnlyInTheFirstLevel) {
  EXPECT_TRUE(Press(40, kKeyDown));
  EXPECT_EQ(Sel(Grp()), 2) << "Down passes over the separator";
  EXPECT_TRUE(Press(38, kKeyDown));
  EXPECT_EQ(Sel(Grp()), 0);
  EXPECT_TRUE(Press(38, kKeyDown));
  EXPECT_EQ(Sel(Grp()), 4) << "Up on the first goes round to the last";
  EXPECT_TRUE(Press(40, kKeyDown));
  EXPECT_EQ(Sel(Grp()), 0) << "Down on the last to the first";

  Press(40, kKeyDown);
  EXPECT_TRUE(Press(39, kKeyDown)) << "Right opens the sub-menu of the selected item";
  ASSERT_NE(Second(), nullptr);
  EXPECT_EQ(Sel(Second()), 0);
  EXPECT_EQ(Sel(Grp()), 2) << "the item stays marked while its popup is open";
  Press(38, kKeyDown);
  EXPECT_EQ(Sel(Second()), 0) << "a second-level popup does not go round";
  // Recent's popup holds a at 0, a separator at 1 and b at 2, so Down goes from 0 to 2 and a
  // second Down stays there.
  Press(40, kKeyDown);
  EXPECT_EQ(Sel(Second()), 2);
  Press(40, kKeyDown);
  EXPECT_EQ(Sel(Second()), 2);
  EXPECT_TRUE(Press(37, kKeyDown)) << "Left closes the sub-menu";
  EXPECT_EQ(Second(), nullptr);
  EXPECT_EQ(Item(Grp(), 2)->IsSelected(), 1);
  // The sub-menu's window is gone and the one of File's popup is left.
  EXPECT_EQ(win.liveWnds, 1);
}

TEST_F(SubMenuTest, APopupOfSeparatorsOnlySelectsNothingAndStillTakesTheArrows) {
  // The selected item, Open, has no children, so Right goes on to the next title and opens its
  // popup instead of a sub-menu.
  Press(39, kKeyDown);
  GrpSubMenu* g = Grp(1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Sel(g), -1);
  EXPECT_TRUE(Press(40, kKeyDown));
  EXPECT_TRUE(Press(38, kKeyDown));
  EXPECT_EQ(Sel(g), -1);
}

TEST_F(SubMenuTest, EnterAndHotKeysPostEveryActionOfALeaf) {
  const struct {
    int item;           // the item selected before Enter, or -1 for the hot key O
    std::vector<std::u16string> want;
    const char* note;
  } rows[] = {
      {-1, {u"PostAction|3|0|open|(null)|(null)"}, "the hot key of Open"},
      {3, {u"PostAction|0|4|(null)|Both|(null)", u"PostAction|3|0|both|(null)|(null)"},
       "macro first"},
      {4, {u"PostAction|0|0|(null)|Zero|(null)", u"PostAction|3|0|zero|(null)|(null)"},
       "a macro of 0 still posts code 0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    wnd.calls.clear();
    if (r.item >= 0) {
      // Starting from the first item makes the rows independent of where the last one stopped.
      // Zero takes three presses, 0 to 2 to 3 to 4; the limit of 10 ends the loop if the selection
      // never arrives.
      MenuNav::FocusFirst(Grp());
      for (int i = 0; Sel(Grp()) != r.item && i < 10; ++i) Press(40, kKeyDown);
      EXPECT_TRUE(Press(13, kKeyChar));
    } else {
      // The lower-case character matches hk='O'.
      EXPECT_TRUE(Press('o', kKeyChar));
    }
    EXPECT_EQ(wnd.CallsOf("PostAction"), r.want);
  }
}

TEST_F(SubMenuTest, AClickPostsTheMacroAloneOrTheFirstPageAction) {
  GrpSubMenu* g = Grp();
  g->W = 200;
  g->H = 200;
  // Items have no height until the group is laid out, and the click below is aimed through the
  // item's box, so size and layout must come first.
  g->Layout(nullptr);
  // Clicks and Enter differ: for Both, Enter posts the macro and the page through PostAction,
  // while a click puts the macro alone in the window's queue.
  const struct {
    int item;
    std::vector<std::string> queued;       // actions in the window's own queue
    std::vector<std::u16string> posted;    // through PostAction
    const char* note;
  } rows[] = {
      {0, {}, {u"PostAction|3|0|open|(null)|(null)"}, "a page alone"},
      {3, {"0 4 "}, {}, "with a macro the click posts only the macro"},
      {4, {}, {}, "a macro of 0 posts nothing at all"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    wnd.calls.clear();
    while (wnd.GetEvnts()->GetFirst()) wnd.GetEvnts()->DelEvnt(wnd.GetEvnts()->GetFirst());
    USubMenu* it = Item(g, r.item);
    int x, y, w, h;
    Base::GetWndBox(it, &x, &y, &w, &h);
    VnEvntM2 down(kMouseLDown, x + 2, y + 2, 0, 0, 0);
    g->HandleMouseLDown(&down);
    EXPECT_EQ(down.State, kEvntDone);
    EXPECT_EQ(Actions(wnd), r.queued);
    EXPECT_EQ(wnd.CallsOf("PostAction"), r.posted);
  }
}

TEST_F(SubMenuTest, MovingOverAnItemWithChildrenOpensItsPopupBesideIt) {
  GrpSubMenu* g = Grp();
  g->W = 200;
  g->H = 200;
  g->Layout(nullptr);
  PlacedZwnd* first = win.made[0];
  USubMenu* recent = Item(g, 2);
  int x, y, w, h;
  Base::GetWndBox(recent, &x, &y, &w, &h);
  VnEvntM2 m1(kMouseMove, x + 3, y + 3, 0, 0, 0), m2(kMouseMove, x + 4, y + 3, 0, 0, 0);
  g->HandleMouseMove(&m1);
  g->HandleMouseMove(&m2);
  ASSERT_NE(recent->GetPopup(), nullptr);
  ASSERT_EQ(wnd.popups.size(), 2u);
  // popups[0] is File's own popup, so the sub-menu is entry 1. The item's box is relative to its
  // popup, hence the popup window's position is added.
  EXPECT_EQ(wnd.popups[1].x, first->dim[0] + x + w) << "to the right of the item";
  EXPECT_EQ(wnd.popups[1].y, first->dim[1] + y);
  EXPECT_EQ(first->Count(RecordingZwnd::kCaptureMouse), 1) << "the popup holds the mouse";
  // Onto a leaf: the sibling's popup closes and the leaf is selected.
  USubMenu* open = Item(g, 0);
  Base::GetWndBox(open, &x, &y, &w, &h);
  VnEvntM2 m3(kMouseMove, x + 3, y + 3, 0, 0, 0), m4(kMouseMove, x + 4, y + 3, 0, 0, 0);
  g->HandleMouseMove(&m3);
  g->HandleMouseMove(&m4);
  EXPECT_EQ(recent->GetPopup(), nullptr);
  EXPECT_EQ(Sel(g), 0);
  EXPECT_EQ(win.liveWnds, 1);
}

TEST_F(SubMenuTest, TheSelectedItemIsPaintedOnTheSelectionColourWithItsArrow) {
  Press(40, kKeyDown);
  GrpSubMenu* g = Grp();
  VntSubMenu* p = Title(0)->GetPopup();
  RecordingDevCon dc;
  p->OnPaint(&dc, 0, 0, 300, 300);
  USubMenu* recent = Item(g, 2);
  int x, y, w, h;
  Base::GetWndBox(recent, &x, &y, &w, &h);
  // Without this flag the test would pass if the label were never painted, as the checks in the
  // loop would not run.
  bool label = false;
  for (const auto& t : dc.texts) {
    if (t.text == u"Recent") {
      label = true;
      EXPECT_EQ(t.x, x + 10);
      // 200 + (255 - 200) * 0.8 = 244, which is also the F4 in the pixel checks below.
      EXPECT_EQ(t.fg, u"244,244,244") << "200,200,200 moved 80 % towards white";
      EXPECT_EQ(t.bg, u"10,36,106");
    }
  }
  EXPECT_TRUE(label);
  // The arrow's first column: 7 pixels of the text colour centred on the 16-pixel label.
  const int ax = x + 48 + std::max(10, w - (48 + 23)) + 14;
  // Adding 1 rounds an odd remainder up: an item 19 high puts the 16-pixel label 2 below its top.
  const int top = y + (h - 16 + 1) / 2;
  int on = 0;
  for (int py = top; py < top + 16; ++py) on += dc.Pixel(ax, py) == 0xF4F4F4;
  EXPECT_EQ(on, 7);
  // The first column covers rows top + 5 to top + 11, so its middle, where the tip points, is row
  // top + 8.
  EXPECT_EQ(dc.Pixel(ax + 3, top + 5 + 3), 0xF4F4F4) << "the tip of the arrow, 3 below its first pixel";
}

}  // namespace
