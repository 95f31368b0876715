// Menus: labels with "&" mnemonics and accelerator texts, command ids, check and enable
// states, and commands reaching the frame's owner.
#include "WinTest.h"
#include "support/TestText.h"
#include "win/Menu.h"
#include "zapi/win/Menu2.h"

namespace {

using S = RecordingVntZ;

Zwnd2* Z(Zwnd* w) { return static_cast<Zwnd2*>(w); }
// Gives access to the texts and GTK widgets behind a menu; as with Z, the cast is unchecked.
Menu2* M(Menu* m) { return static_cast<Menu2*>(m); }

// The texts of the labels inside a menu item, in order.
std::vector<std::string> LabelsOf(GtkWidget* item) {
  std::vector<std::string> out;
  // The item's only child is a container with the labels in it. The list of its children is a copy
  // to be freed, while the widgets in it still belong to the container.
  GtkWidget* row = gtk_bin_get_child(GTK_BIN(item));
  GList* kids = gtk_container_get_children(GTK_CONTAINER(row));
  for (GList* k = kids; k; k = k->next)
    if (GTK_IS_LABEL(k->data)) out.push_back(gtk_label_get_label(GTK_LABEL(k->data)));
  g_list_free(kids);
  return out;
}

TEST(MenuLabel, MnemonicAndAcceleratorText) {
  struct Row {
    const zchar* label;
    int key;
    const zchar* accel;
    std::u16string want;
    const char* note;
  };
  // The marker goes before the first character that matches the key, so "Exit" with 'x' becomes
  // "E&xit"; a capital key also finds its small letter. A null label counts as empty, but the
  // accelerator text is still added.
  const Row rows[] = {
      {u"Save", 'S', nullptr, u"&Save", "the key itself"},
      {u"open", 'O', nullptr, u"&open", "the small letter of a capital key"},
      {u"Print", 'x', nullptr, u"Print", "no such character: no marker"},
      {u"Exit", 'x', u"F", u"E&xit\tAlt+F", "the accelerator text after a tab"},
      {u"Copy", 'o', u"C", u"C&opy\tAlt+C", "first occurrence of the key"},
      {u"", 'A', nullptr, u"", "empty"},
      {nullptr, 'A', u"X", u"\tAlt+X", "no label"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Menu2::ComposeLabel(r.label, r.key, r.accel), r.want);
  }
  // Marker, label and accelerator text would make 1 + 400 + 6 = 407 characters; the result is cut
  // to 300.
  std::u16string longLabel(400, u'a');
  EXPECT_EQ(Menu2::ComposeLabel(longLabel.c_str(), 'A', u"F").size(), 300u) << "kept within 300";
}

TEST(MenuLabel, GtkMnemonicForm) {
  struct Row {
    std::u16string text;
    const char* want;
  };
  // GTK marks the mnemonic with an underscore, so a literal one has to be doubled. A doubled
  // ampersand becomes a single plain one, and one at the very end marks nothing and stays. Before
  // an underscore the marker is dropped, since "__" already reads as a literal underscore.
  const Row rows[] = {
      {u"&Save", "_Save"}, {u"a&&b", "a&b"}, {u"snake_case", "snake__case"}, {u"&_x", "__x"},
      {u"end&", "end&"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    EXPECT_EQ(Menu2::GtkMnemonic(r.text), r.want);
  }
}

class MenuTest : public WinTest {};

// EnableItem goes by id, GetItemState by position. The two agree until an item is deleted: then
// the positions close up, while the ids stay and are not given out again.
TEST_F(MenuTest, ItemsTakeIdsInOrderAndSeparatorsUseOneUp) {
  Menu* m = mgr_->NvoMenu(0, 1);
  EXPECT_EQ(mgr_->AddMenuItemKey(m, u"One", 'O', nullptr), 1);
  EXPECT_EQ(m->AddSep(), 1);
  EXPECT_EQ(m->AddItem(nullptr), 1);
  EXPECT_EQ(m->AddItemKey(u"Four", 'F', u"F4"), 1);
  // Ids: 0 One, 1 separator, 2 bitmap, 3 Four.
  EXPECT_EQ(m->EnableItem(3, 1), 0) << "id 3 is Four, enabled";
  // EnableItem returns the previous state, where 0 means enabled. Only -1 tells that there is no
  // such item.
  EXPECT_EQ(m->EnableItem(4, 1), -1) << "no id 4";
  EXPECT_EQ(m->GetItemState(1), Menu::kSeparator);
  EXPECT_EQ(m->GetItemState(2), Menu::kBitmap);
  EXPECT_EQ(U16(M(m)->ItemText(3).c_str()), u"&Four\tAlt+F4");
  EXPECT_EQ(LabelsOf(M(m)->ItemWidget(3)), (std::vector<std::string>{"_Four", "Alt+F4"}));

  EXPECT_EQ(mgr_->DelMenuItem(m, 1), 1);
  EXPECT_EQ(m->GetItemState(1), Menu::kBitmap) << "positions close up";
  EXPECT_EQ(m->EnableItem(3, 1), 0) << "ids stay";
  // Three items are left, yet Five gets id 4, because the counter does not go back.
  EXPECT_EQ(m->AddItemKey(u"Five", 'F', nullptr), 1);
  EXPECT_EQ(m->EnableItem(4, 1), 0) << "the counter goes on";
  EXPECT_EQ(m->DelItem(9), 0);
  mgr_->DelMenu(m);
}

TEST_F(MenuTest, CheckAndEnableStates) {
  Menu* m = mgr_->NvoMenu(0, 1);
  m->AddItemKey(u"A", 'A', nullptr);
  m->AddItemKey(u"B", 'B', nullptr);
  struct Row {
    int state, flags, previous;
    bool sensitive;
    const char* note;
  };
  // The order of the rows matters: each previous state is the one that the row before it has set.
  const Row rows[] = {
      {2, Menu::kGrayed, 0, false, "any other value grays"},
      {0, Menu::kDisabled, Menu::kGrayed, false, "0 disables"},
      {1, 0, Menu::kDisabled, true, "1 enables"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(m->EnableItem(1, r.state), r.previous);
    EXPECT_EQ(m->GetItemState(1), r.flags);
    // GTK knows only sensitive or not, so grayed and disabled look the same in the widget; the
    // menu keeps the difference itself.
    EXPECT_EQ(gtk_widget_get_sensitive(M(m)->ItemWidget(1)), r.sensitive);
  }

  EXPECT_EQ(m->CheckItem(0, 1), 0);
  EXPECT_EQ(m->GetItemState(0), Menu::kChecked);
  // A widget cannot change its type, so setting or clearing the mark replaces it. Ask for the
  // widget again after CheckItem and do not keep the old pointer.
  GtkWidget* w = M(m)->ItemWidget(0);
  ASSERT_TRUE(GTK_IS_CHECK_MENU_ITEM(w));
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(w)));
  // The label has to survive that replacement.
  EXPECT_EQ(LabelsOf(w), (std::vector<std::string>{"_A"}));
  EXPECT_EQ(m->CheckItem(0, 1), Menu::kChecked);
  EXPECT_EQ(m->CheckItem(0, 0), Menu::kChecked);
  EXPECT_FALSE(GTK_IS_CHECK_MENU_ITEM(M(m)->ItemWidget(0))) << "no mark, no check box";
  EXPECT_EQ(m->CheckItem(5, 1), -1);
  EXPECT_EQ(m->GetItemState(5), -1);
  mgr_->DelMenu(m);
}

TEST_F(MenuTest, MenuBarCommandsReachTheFrame) {
  Menu* bar = mgr_->NvoMenu(0, 0);
  bar->AddItemKey(u"Open", 'O', nullptr);
  bar->AddSep();
  bar->AddItemKey(u"Close", 'C', u"F4");
  TestFrame f(mgr_.get(), u"frame", 40, 40, 400, 200, bar);
  Zwnd2* frame = f.wnd;
  RecordingVntZ& sink = f.sink;
  ASSERT_TRUE(ShowAndFocus(frame));
  RunFor(50);

  // A click on the bar's item, as the user makes it.
  GtkWidget* item = M(bar)->ItemWidget(2);
  GtkAllocation a;
  gtk_widget_get_allocation(item, &a);
  int ox, oy;
  // The item's allocation is relative to the GDK window it is drawn in, so that window's origin is
  // added to get screen positions. Half the width and height then give the middle of the item.
  gdk_window_get_origin(gtk_widget_get_window(item), &ox, &oy);
  ASSERT_EQ(RunTool({"xdotool", "mousemove", std::to_string(ox + a.x + a.width / 2),
                     std::to_string(oy + a.y + a.height / 2), "click", "1"}),
            0);
  ASSERT_TRUE(RunUntil([&] { return sink.Count(S::kOnCommand) == 1; }));
  auto cmd = sink.Of(S::kOnCommand)[0];
  // Open has id 0 and the separator 1, so Close is 2.
  EXPECT_EQ(cmd.a, 2) << "the separator used id 1";
  EXPECT_EQ(cmd.c, 0) << "from a menu, not a control";
  EXPECT_GE(sink.Count(S::kOnMenuSelect), 1);
  EXPECT_EQ(sink.Of(S::kOnMenuSelect)[0].b, reinterpret_cast<intptr_t>(mgr_->GetMenuHnd(bar)));

  // Ids of 100 and more are the MDI window list: no command for the owner.
  sink.Clear();
  // Two commands are sent and one arrives: 100 is held back, while 5 goes through although the
  // menu has no such item.
  frame->SendMsg(kWmCommand, 100, 0);
  frame->SendMsg(kWmCommand, 5, 0);
  EXPECT_EQ(sink.Count(S::kOnCommand), 1);

  EXPECT_EQ(bar->HiliteItem(frame->GetHnd(), 0, 1), 1);
  EXPECT_NE(bar->GetItemState(0) & Menu::kHilite, 0);
  EXPECT_EQ(mgr_->DrawMenu(frame->GetHnd(), bar), 1);
  mgr_->DelMenu(bar);
}

// ShowPopup runs its own loop and returns only once the menu is closed, so the choice has to be
// scheduled before the call.
TEST_F(MenuTest, PopupMenusReturnOnceClosedAndPostTheChosenCommand) {
  TestFrame f(mgr_.get(), u"frame", 40, 40, 300, 200);
  Zwnd2* frame = f.wnd;
  RecordingVntZ& sink = f.sink;
  ASSERT_TRUE(ShowAndFocus(frame));
  Menu* pop = mgr_->NvoMenu(0, 1);
  pop->AddItemKey(u"Cut", 't', nullptr);
  pop->AddItemKey(u"Paste", 'P', nullptr);
  // Lives on the stack of the test. That is enough, because the timer that uses it fires while
  // ShowPopup is still running.
  struct Pick {
    Menu2* menu;
    bool shown = false;
  } pick{M(pop)};
  g_timeout_add(100, [](gpointer p) {
    auto* k = static_cast<Pick*>(p);
    // Read before the item is activated, because activating it closes the menu.
    k->shown = gtk_widget_get_visible(k->menu->Bar());
    gtk_menu_shell_activate_item(GTK_MENU_SHELL(k->menu->Bar()), k->menu->ItemWidget(1), TRUE);
    // Fires once only; a second call would activate an item of a menu already closed.
    return G_SOURCE_REMOVE;
  }, &pick);
  EXPECT_EQ(pop->ShowPopup(frame->GetHnd(), 100, 100), 1);
  EXPECT_TRUE(pick.shown);
  EXPECT_EQ(sink.Count(S::kOnInitMenuPopup), 1);
  EXPECT_EQ(sink.Of(S::kOnInitMenuPopup)[0].a, reinterpret_cast<intptr_t>(M(pop)->Hnd()));
  EXPECT_EQ(sink.Count(S::kOnCommand), 0) << "posted: it comes after the call";
  ASSERT_TRUE(RunUntil([&] { return sink.Count(S::kOnCommand) == 1; }));
  // Paste is the second item, so its id is 1.
  EXPECT_EQ(sink.Of(S::kOnCommand)[0].a, 1);

  Menu* empty = mgr_->NvoMenu(0, 1);
  EXPECT_EQ(empty->ShowPopup(frame->GetHnd(), 0, 0), 0) << "nothing to show";
  Menu* bar = mgr_->NvoMenu(0, 0);
  bar->AddItemKey(u"x", 'x', nullptr);
  EXPECT_EQ(bar->ShowPopup(frame->GetHnd(), 0, 0), 0) << "a menu bar is no popup";
  // The last argument of NvoMenu decides the kind: 1 makes a popup, 0 a bar. Each kind refuses the
  // other's call with 0.
  EXPECT_EQ(pop->SetVnt(frame->GetHnd()), 0) << "a popup is no menu bar";
  EXPECT_EQ(bar->SetVnt(frame->GetHnd()), 1);
  for (Menu* m : {pop, empty, bar}) mgr_->DelMenu(m);
}

TEST_F(MenuTest, DeletingTheMenuOfAWindowGivesItsRoomBack) {
  Menu* bar = mgr_->NvoMenu(0, 0);
  bar->AddItemKey(u"File", 'F', nullptr);
  TestFrame f(mgr_.get(), u"frame", 0, 0, 300, 200, bar);
  Zwnd* frame = f.wnd;
  int w, h;
  frame->GetClientDim(&w, &h);
  // The menu bar takes its height from the client area of 200, and deleting the menu must give it
  // back while the window lives on.
  EXPECT_LT(h, 200);
  mgr_->DelMenu(bar);
  frame->GetClientDim(&w, &h);
  EXPECT_EQ(h, 200);
  ASSERT_TRUE(ShowAndFocus(Z(frame)));  // and the window still works
}

}  // namespace
