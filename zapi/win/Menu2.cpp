/*
 * Wraps a GTK menu bar or popup menu and turns the user's choice into a command message for a
 * window. The items_ vector and the children of the GTK shell must keep the same order, because
 * positions index both. Each item also has a fixed id, stored on its widget, which the signal
 * handlers read back. A bar posts its command at once to the window found by Target, while a popup
 * only notes the id and ShowPopup posts it after its nested main loop has ended.
 */
#include "zapi/win/Menu2.h"

#include <algorithm>

#include "shared/ztext.h"
#include "zapi/draw/BmpApi.h"
#include "zapi/win/WinCtx.h"
#include "zapi/win/WndProc.h"
#include "zapi/win/Zwnd2.h"

namespace {
constexpr size_t kLabelRoom = 300;  // characters a composed label keeps
}

// When WinInit fails, shell_ stays null. Append then refuses items, so items_ stays empty and the
// position checks turn later calls away.
Menu2::Menu2(bool popup) : popup_(popup) {
  if (!WinInit()) return;
  shell_ = popup ? gtk_menu_new() : gtk_menu_bar_new();
  // New GTK widgets carry a floating reference. Sinking it makes this object an owner, which the
  // destructor's unref balances.
  g_object_ref_sink(shell_);
  g_object_set_data(G_OBJECT(shell_), "zmenu", this);
  if (!popup) g_signal_connect(shell_, "button-release-event", G_CALLBACK(OnBarRelease), this);
  if (popup) {
    // The loop is looked up when the signal arrives, because "zloop" is set only while ShowPopup
    // runs. At other times the lookup gives null and there is nothing to quit.
    g_signal_connect(shell_, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer loop) {
                       GMainLoop* l = static_cast<GMainLoop*>(g_object_get_data(G_OBJECT(loop), "zloop"));
                       if (l) g_main_loop_quit(l);
                     }),
                     shell_);
  }
}

Menu2::~Menu2() {
  for (Item& it : items_)
    if (it.picture) g_object_unref(it.picture);
  if (!shell_) return;
  // The back pointer goes first, so FromHnd gives null for the widget if something else still
  // holds a reference to it.
  g_object_set_data(G_OBJECT(shell_), "zmenu", nullptr);
  gtk_widget_destroy(shell_);
  g_object_unref(shell_);
}

// The type check reads through the handle, so it must be null or point to a live object. A widget
// that is no menu shell of this class has no "zmenu" and gives null.
Menu2* Menu2::FromHnd(HMENU hnd) {
  auto* w = reinterpret_cast<GtkWidget*>(hnd);
  if (!w || !GTK_IS_WIDGET(w)) return nullptr;
  return static_cast<Menu2*>(g_object_get_data(G_OBJECT(w), "zmenu"));
}

// Label "Save" with key 'S' and accelText "S" becomes "&Save", a tab and "Alt+S". A null label
// counts as empty, and a key that is 0 or not in the label adds no "&".
std::u16string Menu2::ComposeLabel(const zchar* label, int key, const zchar* accelText) {
  std::u16string s = label ? label : u"";
  if (s.size() > kLabelRoom) s.resize(kLabelRoom);
  size_t at = s.find(static_cast<zchar>(key));
  // The exact character wins, and only an upper-case key falls back to lower case. Key 'A' is not
  // in "Save", so 'A' + 32 finds the "a" and gives "S&ave".
  if (at == std::u16string::npos && key >= 'A' && key <= 'Z') at = s.find(static_cast<zchar>(key + 32));
  if (key != 0 && at != std::u16string::npos) s.insert(at, 1, u'&');
  if (accelText) {
    s += u"\tAlt+";
    s += accelText;
  }
  // The "&" and the accelerator text may have pushed the label past the limit again. The cut falls
  // at the end, so a very long label loses accelerator text first.
  if (s.size() > kLabelRoom) s.resize(kLabelRoom);
  return s;
}

// "Save &As" becomes "Save _As", and "a_b" becomes "a__b", since a single underscore would mark a
// mnemonic in GTK. An "&" at the very end has nothing to mark and stays as text.
std::string Menu2::GtkMnemonic(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    zchar c = text[i];
    if (c == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] == u'&')
        out += u'&';
      else if (text[i] == u'_')
        out += u"__";  // an underscore cannot be a GTK mnemonic: kept as text
      else
        out += {u'_', text[i]};
    } else if (c == u'_') {
      out += u"__";
    } else {
      out += c;
    }
  }
  return ToUtf8(out);
}

GtkWidget* Menu2::MakeWidget(const Item& item) {
  if (item.kind == Kind::Sep) return gtk_separator_menu_item_new();
  GtkWidget* mi = (item.flags & kChecked) ? gtk_check_menu_item_new() : gtk_menu_item_new();
  // The mark is set before "activate" is connected. Setting it emits that signal, which would
  // otherwise send a command while the item is still being built.
  if (item.flags & kChecked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(mi), TRUE);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  if (item.kind == Kind::Text) {
    size_t tab = item.text.find(u'\t');
    // Without a tab, substr(0, npos) takes the whole text, so one call serves both cases.
    GtkWidget* label = gtk_label_new_with_mnemonic(GtkMnemonic(item.text.substr(0, tab)).c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), mi);
    gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
    if (tab != std::u16string::npos) {
      GtkWidget* accel = gtk_label_new(ToUtf8(item.text.substr(tab + 1)).c_str());
      gtk_style_context_add_class(gtk_widget_get_style_context(accel), "accelerator");
      gtk_box_pack_end(GTK_BOX(row), accel, FALSE, FALSE, 0);
    }
  } else {
    GtkWidget* img = item.picture ? gtk_image_new_from_pixbuf(item.picture)
                                  : gtk_image_new_from_icon_name("image-missing", GTK_ICON_SIZE_MENU);
    gtk_box_pack_start(GTK_BOX(row), img, FALSE, FALSE, 0);
  }
  gtk_container_add(GTK_CONTAINER(mi), row);
  // GTK has one insensitive state for both flags. The difference between grayed and disabled
  // survives only in the item's flags, which GetItemState returns.
  gtk_widget_set_sensitive(mi, (item.flags & (kGrayed | kDisabled)) == 0);
  g_object_set_data(G_OBJECT(mi), "zid", GINT_TO_POINTER(item.id));
  g_signal_connect(mi, "activate", G_CALLBACK(OnActivate), this);
  g_signal_connect(mi, "mnemonic-activate", G_CALLBACK(OnMnemonic), this);
  g_signal_connect(mi, "select", G_CALLBACK(OnSelect), this);
  return mi;
}

int Menu2::Append(Item item) {
  if (!shell_) return 0;
  item.widget = MakeWidget(item);
  gtk_menu_shell_append(GTK_MENU_SHELL(shell_), item.widget);
  gtk_widget_show_all(item.widget);
  items_.push_back(item);
  return 1;
}

int Menu2::AddItemKey(const zchar* label, int key, const zchar* accelText) {
  Append({Kind::Text, counter_++, ComposeLabel(label, key, accelText)});
  return 1;
}

// The bitmap's picture is copied: the caller may delete the bitmap afterwards.
int Menu2::AddItem(bmp* bitmap) {
  Item it{Kind::Bitmap, counter_++, u"", kBitmap};
  auto* b = static_cast<BmpApi*>(bitmap);
  if (b && b->Bitmap() && b->Bitmap()->surface) {
    cairo_surface_t* s = b->Bitmap()->surface;
    it.picture = gdk_pixbuf_get_from_surface(s, 0, 0, cairo_image_surface_get_width(s),
                                             cairo_image_surface_get_height(s));
  }
  return Append(it);
}

int Menu2::AddSep() { return Append({Kind::Sep, counter_++, u"", kSeparator}); }

// Ids are not handed out again. After position 1 of three fresh items is deleted, the item now at
// position 1 still has id 2, so positions and ids must not be mixed.
int Menu2::DelItem(int pos) {
  if (pos < 0 || pos >= Count()) return 0;
  gtk_widget_destroy(items_[pos].widget);
  if (items_[pos].picture) g_object_unref(items_[pos].picture);
  items_.erase(items_.begin() + pos);
  return 1;
}

// A check mark needs a check item: the item's widget is made again in its place.
void Menu2::Rebuild(int pos) {
  Item& it = items_[pos];
  GtkWidget* old = it.widget;
  it.widget = MakeWidget(it);
  // The new widget goes in at pos while the old one is still there, which moves the old one to pos
  // + 1. Destroying it afterwards restores the order shared with items_.
  gtk_menu_shell_insert(GTK_MENU_SHELL(shell_), it.widget, pos);
  gtk_widget_show_all(it.widget);
  gtk_widget_destroy(old);
}

// Returns the earlier mark, 0 or kChecked, and -1 for a bad position. The widget is rebuilt only
// when the mark changes; a separator just records the flag.
int Menu2::CheckItem(int pos, int on) {
  if (pos < 0 || pos >= Count()) return -1;
  Item& it = items_[pos];
  int prev = it.flags & kChecked;
  it.flags = on ? (it.flags | kChecked) : (it.flags & ~kChecked);
  if ((it.flags & kChecked) != prev && it.kind != Kind::Sep) Rebuild(pos);
  return prev;
}

// The pointer leads into items_, so it holds only until an item is added or deleted.
Menu2::Item* Menu2::ById(int id) {
  for (Item& it : items_)
    if (it.id == id) return &it;
  return nullptr;
}

// Takes an id, unlike CheckItem. State 1 enables the item, 0 sets kDisabled and other values set
// kGrayed. The result is the earlier pair of bits, or -1 for an unknown id.
int Menu2::EnableItem(int id, int state) {
  Item* it = ById(id);
  if (!it) return -1;
  int prev = it->flags & (kGrayed | kDisabled);
  it->flags &= ~(kGrayed | kDisabled);
  if (state == 0) it->flags |= kDisabled;
  else if (state != 1) it->flags |= kGrayed;
  gtk_widget_set_sensitive(it->widget, (it->flags & (kGrayed | kDisabled)) == 0);
  return prev;
}

int Menu2::GetItemState(int pos) {
  if (pos < 0 || pos >= Count()) return -1;
  return items_[pos].flags;
}

std::u16string Menu2::ItemText(int pos) const {
  return pos >= 0 && pos < Count() ? items_[pos].text : std::u16string();
}

GtkWidget* Menu2::ItemWidget(int pos) const {
  return pos >= 0 && pos < Count() ? items_[pos].widget : nullptr;
}

// The window that receives the commands: the popup's, or the one whose menu bar this is.
GtkWidget* Menu2::Target() const {
  if (popup_) return popupTarget_;
  return shell_ ? static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(shell_), "ztarget")) : nullptr;
}

void Menu2::Command(GtkWidget* mi) {
  int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(mi), "zid"));
  if (popup_) {
    chosen_ = id;  // sent once the popup has closed
    return;
  }
  // Commands are posted: they arrive after the menu has done its own work.
  if (GtkWidget* t = Target()) PostMsg(t, kWmCommand, MakeWParam(id, 0), 0);
}

void Menu2::OnActivate(GtkMenuItem* mi, gpointer self) {
  auto* m = static_cast<Menu2*>(self);
  // A check item toggles itself; its mark stays what the owner set.
  if (GTK_IS_CHECK_MENU_ITEM(mi)) {
    // Setting the mark emits "activate" again. Without the block this handler would call itself
    // and the command would be sent twice. Check items exist only for checked entries, so TRUE is
    // the right mark.
    g_signal_handlers_block_by_func(mi, reinterpret_cast<gpointer>(OnActivate), self);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(mi), TRUE);
    g_signal_handlers_unblock_by_func(mi, reinterpret_cast<gpointer>(OnActivate), self);
  }
  m->Command(GTK_WIDGET(mi));
}

// A bar's items have no popups: letting the button go over one commands it, however
// quickly the click was.
gboolean Menu2::OnBarRelease(GtkWidget* shell, GdkEventButton* e, gpointer) {
  GtkWidget* item = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(shell));
  if (!item || e->button != 1 || !gtk_widget_is_sensitive(item)) return FALSE;
  GdkWindow* w = gtk_widget_get_window(item);
  // If the item has no window, the position stays at -1 and fails the bounds test for an item
  // starting at 0.
  int px = -1, py = -1;
  if (w) gdk_window_get_device_position(w, e->device, &px, &py, nullptr);
  GtkAllocation a;
  gtk_widget_get_allocation(item, &a);
  // The right and bottom edges are exclusive: an item at x 10 with width 50 accepts 10 to 59. A
  // release elsewhere returns FALSE and is left to GTK.
  if (px < a.x || py < a.y || px >= a.x + a.width || py >= a.y + a.height) return FALSE;
  gtk_menu_shell_activate_item(GTK_MENU_SHELL(shell), item, TRUE);
  return TRUE;
}

// "&" mnemonics of a menu bar command its item at once, as there is no popup to open.
gboolean Menu2::OnMnemonic(GtkWidget* mi, gboolean, gpointer self) {
  auto* m = static_cast<Menu2*>(self);
  if (m->popup_ || !gtk_widget_is_sensitive(mi)) return FALSE;
  m->Command(mi);
  return TRUE;
}

void Menu2::OnSelect(GtkMenuItem* mi, gpointer self) {
  auto* m = static_cast<Menu2*>(self);
  GtkWidget* t = m->Target();
  if (!t) return;
  int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(mi), "zid"));
  int flags = 0;
  for (const Item& it : m->items_)
    if (it.widget == GTK_WIDGET(mi)) flags = it.flags | kHilite;
  // This message goes straight to the window procedure, unlike commands, which are posted. kHilite
  // is added only to the flags sent, not to the stored ones.
  WndProc(t, kWmMenuSelect, MakeWParam(id, flags), reinterpret_cast<ZLParam>(m->shell_));
}

int Menu2::ShowPopup(HWND wnd, int x, int y) {
  auto* target = reinterpret_cast<GtkWidget*>(wnd);
  if (!popup_ || !shell_ || items_.empty() || !target || !gtk_widget_get_realized(target))
    return 0;
  popupTarget_ = target;
  // Ids start at 0, so -1 can stand for a popup closed without a choice.
  chosen_ = -1;
  // The window procedure and the nested loop can both destroy the target. The reference keeps the
  // object readable until the checks after the loop.
  g_object_ref(target);
  // Sent before the menu appears, so the window can still adjust its items.
  WndProc(target, kWmInitMenuPopup, reinterpret_cast<ZWParam>(shell_), 0);
  GdkWindow* gw = gtk_widget_get_window(target);
  int ox = 0, oy = 0;
  gdk_window_get_origin(gw, &ox, &oy);
  // The caller gives screen coordinates, while GTK wants them relative to the window: x 500 with a
  // window origin of 420 gives 80.
  GdkRectangle at{x - ox, y - oy, 1, 1};
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // Must be in place before the popup appears, because the "deactivate" handler finds the loop
  // here.
  g_object_set_data(G_OBJECT(shell_), "zloop", loop);
  gtk_menu_popup_at_rect(GTK_MENU(shell_), gw, &at, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, nullptr);
  // As the native menu does, the call returns once the menu has closed.
  if (gtk_widget_get_visible(shell_)) g_main_loop_run(loop);
  g_object_set_data(G_OBJECT(shell_), "zloop", nullptr);
  g_main_loop_unref(loop);
  // Quitting a main loop lets the current dispatch finish first, so a choice made in the same
  // event as the close is already in chosen_. A target being destroyed gets no command.
  if (chosen_ >= 0 && !gtk_widget_in_destruction(target))
    PostMsg(target, kWmCommand, MakeWParam(chosen_, 0), 0);
  g_object_unref(target);
  popupTarget_ = nullptr;
  return 1;
}

int Menu2::HiliteItem(HWND wnd, int pos, int on) {
  if (!wnd || pos < 0 || pos >= Count()) return 0;
  Item& it = items_[pos];
  if (on) {
    it.flags |= kHilite;
    gtk_menu_shell_select_item(GTK_MENU_SHELL(shell_), it.widget);
  } else {
    it.flags &= ~kHilite;
    // Deselecting works on the whole shell, so it clears the current selection whichever item pos
    // names.
    gtk_menu_shell_deselect(GTK_MENU_SHELL(shell_));
  }
  return 1;
}

int Menu2::DrawBar(HWND wnd) {
  if (!wnd || !shell_ || popup_) return 0;
  gtk_widget_queue_draw(shell_);
  return 1;
}

// Only a window known to Zwnd2 whose OwnTop holds can take the bar, and popup menus are refused.
int Menu2::SetVnt(HWND wnd) {
  Zwnd2* z = Zwnd2::FromHnd(wnd);
  if (!z || !shell_ || popup_ || !z->OwnTop()) return 0;
  z->SetMenuBar(shell_);
  return 1;
}
