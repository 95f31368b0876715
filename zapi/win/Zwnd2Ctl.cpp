// Zwnd2: plain child windows, the native child controls and the scroll bars. A control's
// notifications reach its parent window's procedure.
//
// Sections:
//   Plain child windows
//   Native controls (edit, status bar, scroll bar, toolbar, header, up-down, buttons)
//   Tree view
#include <algorithm>
#include <cctype>

#include "shared/ztext.h"
#include "win/VntZ.h"
#include "zapi/win/WndProc.h"
#include "zapi/win/ZBox.h"
#include "zapi/win/Zwnd2.h"

namespace {

// Tree-view magic places, as the native control names them.
constexpr uintptr_t kTviRoot = 0xFFFF0000u, kTviFirst = 0xFFFF0001u, kTviLast = 0xFFFF0002u,
                    kTviSort = 0xFFFF0003u;

// Column numbers of the tree's store. They must keep the order of the types given to
// gtk_tree_store_new in NvoTree: picture first, text second.
enum { kTreeImage = 0, kTreeText = 1 };

// An image list: 16x16 pictures by index.
struct ImgList {
  // Holds one reference to each picture, taken over from ResourceBitmap by AddImgRsc and given
  // back in the destructor. An index in this vector is the image number that AddTreeItem and
  // SetTreeItemImg accept.
  std::vector<GdkPixbuf*> images;
  ~ImgList() {
    for (GdkPixbuf* p : images) g_object_unref(p);
  }
};

// The launcher's bitmap resources of the sample tree (folder, open folder, leaf), drawn here.
GdkPixbuf* ResourceBitmap(int id) {
  // Ids 112 to 114 index kColour as 0 to 2; an id outside them gives null, which AddImgRsc turns
  // into -1. The caller owns the returned picture.
  if (id < 112 || id > 114) return nullptr;
  static const guint32 kColour[] = {0xD8A040, 0xF0C060, 0x4080C0};
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 16);
  gdk_pixbuf_fill(p, 0xFFFFFF00);
  // The sub-pixbuf shares the pixels of p, so filling it paints a 12x9 block at (2,4) inside the
  // 16x16 picture. Dropping it afterwards frees only the view, not the pixels.
  GdkPixbuf* inner = gdk_pixbuf_new_subpixbuf(p, 2, 4, 12, 9);
  // gdk_pixbuf_fill takes RGBA, so the RGB colour moves up a byte: 0xD8A040 becomes 0xD8A040FF.
  gdk_pixbuf_fill(inner, (kColour[id - 112] << 8) | 0xFF);
  g_object_unref(inner);
  return p;
}

// Scroll bars: the native rule puts the position between min and max - (page - 1).
int ClampPos(int min, int max, int page, int pos) {
  // With min 0, max 99 and page 10 the highest position is 99 - 9 = 90, so 95 becomes 90. A page
  // of 0 or 1 leaves max itself reachable. When the page exceeds the range, hi falls below min and
  // the inner max brings it back, so the result is min.
  int hi = max - std::max(page - 1, 0);
  return std::max(min, std::min(pos, std::max(hi, min)));
}

// Turns GTK's scroll type into the native scroll code. The up, left and backward variants share
// one code because the direction of the bar is already told by the message, kWmVScroll or
// kWmHScroll. Anything not listed, such as a jump while the thumb is dragged, counts as thumb
// tracking.
int ScrollCode(GtkScrollType t) {
  switch (t) {
    case GTK_SCROLL_STEP_BACKWARD: case GTK_SCROLL_STEP_UP: case GTK_SCROLL_STEP_LEFT: return kSbLineUp;
    case GTK_SCROLL_STEP_FORWARD: case GTK_SCROLL_STEP_DOWN: case GTK_SCROLL_STEP_RIGHT: return kSbLineDown;
    case GTK_SCROLL_PAGE_BACKWARD: case GTK_SCROLL_PAGE_UP: case GTK_SCROLL_PAGE_LEFT: return kSbPageUp;
    case GTK_SCROLL_PAGE_FORWARD: case GTK_SCROLL_PAGE_DOWN: case GTK_SCROLL_PAGE_RIGHT: return kSbPageDown;
    case GTK_SCROLL_START: return kSbTop;
    case GTK_SCROLL_END: return kSbBottom;
    default: return kSbThumbTrack;
  }
}

// A scroll bar tells its window what the user did; the window moves the thumb itself.
gboolean OnBarChange(GtkRange* range, GtkScrollType type, gdouble value, gpointer hnd) {
  bool vertical = gtk_orientable_get_orientation(GTK_ORIENTABLE(range)) == GTK_ORIENTATION_VERTICAL;
  // This is the position GTK proposes, not one the bar has taken; the fraction is cut off because
  // the message carries whole positions.
  int pos = static_cast<int>(value);
  WndProc(static_cast<GtkWidget*>(hnd), vertical ? kWmVScroll : kWmHScroll,
          MakeWParam(ScrollCode(type), pos), reinterpret_cast<ZLParam>(range));
  // TRUE stops GTK's own handler, which would move the thumb. The bar stays where it is until the
  // window answers with SetScroll, so a window that ignores the message keeps its old position.
  return TRUE;
}

// Ends a user action on the bar: first the final position, then the end-of-scroll code, in that
// order. Since OnBarChange keeps GTK from moving the thumb, the value read here is the one last
// set on the bar's adjustment. It runs for a release anywhere on the bar, arrows included.
gboolean OnBarRelease(GtkWidget* range, GdkEventButton*, gpointer hnd) {
  bool vertical = gtk_orientable_get_orientation(GTK_ORIENTABLE(range)) == GTK_ORIENTATION_VERTICAL;
  int pos = static_cast<int>(gtk_range_get_value(GTK_RANGE(range)));
  GtkWidget* h = static_cast<GtkWidget*>(hnd);
  WndProc(h, vertical ? kWmVScroll : kWmHScroll, MakeWParam(kSbThumbPosition, pos),
          reinterpret_cast<ZLParam>(range));
  WndProc(h, vertical ? kWmVScroll : kWmHScroll, MakeWParam(kSbEndScroll, 0),
          reinterpret_cast<ZLParam>(range));
  // FALSE lets GTK's own release handler run too, which it needs to finish its drag or autorepeat.
  return FALSE;
}

// Loads a native range into the GTK adjustment. GTK's upper bound is exclusive of the page: the
// largest value is upper minus page size. Hence max + 1: with max 99 and page 10, upper is 100 and
// the last position 90, the same limit ClampPos gives. The upper bound is kept from falling under
// min, the page step is at least 1 and the page size at least 0.
void SetBarRange(GtkWidget* bar, int min, int max, int page, int pos) {
  GtkAdjustment* a = gtk_range_get_adjustment(GTK_RANGE(bar));
  double upper = max + 1;
  gtk_adjustment_configure(a, pos, min, std::max(upper, static_cast<double>(min)), 1,
                           std::max(page, 1), std::max(page, 0));
}

// Filters text before it enters an edit field: kinds 2 and 5 keep only the digits, kind 1 turns to
// upper case. It sees typing, pasting and gtk_entry_set_text alike, since they all raise
// insert-text.
void OnEdtInsert(GtkEditable* e, const gchar* text, gint len, gint* pos, gpointer kindp) {
  int kind = GPOINTER_TO_INT(kindp);
  // The text need not end in a zero byte when len is given; a negative len means that it does.
  std::string in(text, len < 0 ? strlen(text) : static_cast<size_t>(len));
  std::string out;
  if (kind == 2 || kind == 5) {
    for (char c : in)
      if (c >= '0' && c <= '9') out.push_back(c);
  } else if (kind == 1) {
    gchar* up = g_utf8_strup(in.c_str(), -1);
    out = up;
    g_free(up);
  } else {
    return;
  }
  // Text that already fits goes on to GTK's default insertion. Otherwise the filtered text is
  // inserted in its place: "a1b2" for kind 2 goes in as "12".
  if (out == in) return;
  // The nested insertion raises insert-text again, so this handler is blocked to keep it from
  // filtering its own output. The nested call also moves *pos past the new text, which the outer
  // caller relies on for the caret.
  g_signal_handlers_block_by_func(e, reinterpret_cast<gpointer>(OnEdtInsert), kindp);
  gtk_editable_insert_text(e, out.c_str(), static_cast<int>(out.size()), pos);
  g_signal_handlers_unblock_by_func(e, reinterpret_cast<gpointer>(OnEdtInsert), kindp);
  // Without this the default handler would go on to insert the unfiltered text as well.
  g_signal_stop_emission_by_name(e, "insert-text");
}

// A button tells its parent it was clicked.
void OnBtnClicked(GtkButton* b, gpointer parentHnd) {
  // The command word is zero for every button, so the parent tells buttons apart by the widget
  // pointer in lParam.
  WndProc(static_cast<GtkWidget*>(parentHnd), kWmCommand, MakeWParam(0, 0),
          reinterpret_cast<ZLParam>(b));
}

}  // namespace

// ============================================================================================
// Plain child windows
// ============================================================================================

Zwnd* Zwnd2::NvoChildLite(int x, int y, int width, int height, VntZ* sink) {
  // Differs from NvoChild only in the window class. With child set, x and y are relative to this
  // window's client area.
  WndStyle s;
  s.cls = WndCls::Lite;
  s.kind = 3;
  s.child = true;
  return Create(s, nullptr, x, y, width, height, sink, this);
}

Zwnd* Zwnd2::NvoChild(int x, int y, int width, int height, VntZ* sink) {
  WndStyle s;
  s.cls = WndCls::Main;
  s.kind = 3;
  s.child = true;
  return Create(s, nullptr, x, y, width, height, sink, this);
}

Zwnd* Zwnd2::NvoChildPopup(int x, int y, int width, int height, int, VntZ* sink) {
  WndStyle s;
  s.cls = WndCls::Main;
  s.kind = 0;
  // child stays false, so the popup gets a toplevel of its own and x and y are screen coordinates,
  // although this window is still passed as its parent.
  s.popupType = true;
  s.decorated = false;
  return Create(s, nullptr, x, y, width, height, sink, this);
}

// ============================================================================================
// Native controls (edit, status bar, scroll bar, toolbar, header, up-down, buttons)
// ============================================================================================

Zwnd2* Zwnd2::NewControl(int kind, VntZ* sink, GtkWidget* control, int x, int y, int width,
                         int height, bool show) {
  // Shared end of the control factories: wraps a fresh GTK widget in a window object whose parent
  // is this window. Controls do not go through Create, so the wake-up cell is set up here.
  WndStyle s;
  s.cls = WndCls::Control;
  s.kind = kind;
  s.child = true;
  s.show = false;
  auto* z = new Zwnd2(s, sink, this);
  z->wake_ = std::make_shared<WakeCell>(z);
  int ox, oy;
  // The object is returned even when there is nowhere to put the control; it then has no native
  // window. The factories count on this, as they set fields on the result without testing for
  // null.
  if (!hnd_ || !control || !ContainerFor(&ox, &oy)) {
    if (control) {
      // A new widget has only a floating reference. Sinking it and then dropping it frees the
      // widget, as no container will take it over.
      g_object_ref_sink(control);
      g_object_unref(control);
    }
    return z;
  }
  z->MakeControl(control, x, y, width, height);
  if (show) z->Show(1);
  return z;
}

// Runs on the new object, not on the parent: it ties object and widget together and places the
// widget in the parent's box. The parent must have a container, which NewControl has checked. Here
// hnd_ and control_ are the same widget.
void Zwnd2::MakeControl(GtkWidget* control, int x, int y, int width, int height) {
  hnd_ = control;
  control_ = control;
  g_object_set_data(G_OBJECT(control), "zcls", GINT_TO_POINTER(static_cast<int>(WndCls::Control)));
  g_object_set_data(G_OBJECT(control), "zowner", this);
  g_object_set_data(G_OBJECT(control), "zwnd", this);
  ConnectDestroy(control);
  // The model keeps a zero size as asked, while the box gets at least 1x1: a width of 0 leaves w_
  // at 0 but is placed 1 wide.
  x_ = x, y_ = y, w_ = std::max(width, 0), h_ = std::max(height, 0);
  rx_ = x_, ry_ = y_, rw_ = w_, rh_ = h_;
  // The offset is where the parent's client area starts in its box, so client coordinates turn
  // into box coordinates by adding it.
  int ox = 0, oy = 0;
  GtkWidget* box = parent_->ContainerFor(&ox, &oy);
  zbox_put(ZBOX(box), control, ox + x_, oy + y_, std::max(w_, 1), std::max(h_, 1));
}

// Makes an edit field by kind: 6 is a multi-line text view with scroll bars, 3 hides what is
// typed, 4 and 5 are read-only, 1 forces upper case, 2 and 5 take digits only. Other kinds are
// plain single-line entries.
Zwnd* Zwnd2::NvoEdt(const zchar* text, int kind, int x, int y, int width, int height, int,
                    VntZ* sink) {
  if (!hnd_) return NewControl(4, sink, nullptr, x, y, width, height, false);
  std::string t = ToUtf8(text ? text : u"");
  GtkWidget* w;
  GtkWidget* focus;
  if (kind == 6) {
    GtkWidget* tv = gtk_text_view_new();
    GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(tv));
    gtk_text_buffer_set_text(b, t.c_str(), -1);
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(b, &end);
    gtk_text_buffer_place_cursor(b, &end);
    w = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(w), GTK_POLICY_ALWAYS, GTK_POLICY_ALWAYS);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(w), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(w), tv);
    gtk_widget_show(tv);
    // The scrolled window becomes the control, but the text view inside it must get the keyboard
    // focus, so the two are kept apart.
    focus = tv;
  } else {
    w = gtk_entry_new();
    gtk_entry_set_has_frame(GTK_ENTRY(w), TRUE);
    if (kind == 3) gtk_entry_set_visibility(GTK_ENTRY(w), FALSE);
    if (kind == 4 || kind == 5) gtk_editable_set_editable(GTK_EDITABLE(w), FALSE);
    if (kind == 1 || kind == 2 || kind == 5)
      g_signal_connect(w, "insert-text", G_CALLBACK(OnEdtInsert), GINT_TO_POINTER(kind));
    // The filter is connected before the text is set, so the initial text is filtered as well.
    // title_ further down keeps the text as it was passed.
    gtk_entry_set_text(GTK_ENTRY(w), t.c_str());
    gtk_editable_set_position(GTK_EDITABLE(w), -1);  // the caret after the last character
    focus = w;
  }
  Zwnd2* z = NewControl(4, sink, w, x, y, width, height, false);
  z->title_ = text ? text : u"";
  // This runs the parent's handler before the field is shown and focused.
  WndProc(hnd_, kWmSetFocus, 0, 0);  // the parent is told it has the focus
  // Tested after the call above, because there may be no native window: creation can have failed,
  // or the parent's handler may have closed the control.
  if (z->hnd_) {
    z->Show(1);
    gtk_widget_grab_focus(focus);
  }
  return z;
}

Zwnd* Zwnd2::NvoStsBar(VntZ* sink) {
  GtkWidget* box = hnd_ ? gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4) : nullptr;
  int cw = 0, ch = 0, h = 22;
  if (box) {
    ClientSize(&cw, &ch);
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 2);
    gtk_widget_show(label);
    // The bar is as tall as its content asks for, but at least 22. In a client area 300 high, a
    // natural height of 18 gives h = 22 and y = 278.
    int min = 0, nat = 0;
    gtk_widget_get_preferred_height(box, &min, &nat);
    h = std::max(nat, h);
  }
  Zwnd2* z = NewControl(4, sink, box, 0, ch - h, cw, h, true);
  // Marks the control as docked at the bottom edge; NvoToolBar uses -1 for the top.
  z->dock_ = 1;
  if (box) {
    GList* kids = gtk_container_get_children(GTK_CONTAINER(box));
    z->stsLabels_.assign(1, GTK_WIDGET(kids->data));
    g_list_free(kids);
  }
  return z;
}

// Sets how many parts the status bar shows, 1 to 256. Labels are added on demand and later hidden
// rather than removed, so going from 4 parts to 2 and back to 3 makes no new label.
int Zwnd2::SetStsParts(int count) {
  if (!control_ || count < 1 || count > 256) return 0;
  stsParts_ = count;
  while (static_cast<int>(stsLabels_.size()) < count) {
    GtkWidget* sep = gtk_separator_new(GTK_ORIENTATION_VERTICAL);
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_box_pack_start(GTK_BOX(control_), sep, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(control_), label, TRUE, TRUE, 2);
    gtk_widget_show(sep);
    gtk_widget_show(label);
    stsLabels_.push_back(label);
  }
  for (int i = 0; i < static_cast<int>(stsLabels_.size()); ++i)
    gtk_widget_set_visible(stsLabels_[i], i < count);
  return 1;
}

int Zwnd2::SetStsTxt(int part) {
  // Both limits matter: after the count has shrunk, hidden labels still exist beyond stsParts_ and
  // must be refused.
  if (!control_ || part < 0 || part >= stsParts_ || part >= static_cast<int>(stsLabels_.size()))
    return 0;
  gtk_label_set_text(GTK_LABEL(stsLabels_[part]), "");
  PaintNow();
  return 1;
}

Zwnd* Zwnd2::NvoScrollBar(int vertical, int x, int y, int width, int height, VntZ* sink) {
  GtkWidget* bar = nullptr;
  if (hnd_) {
    bar = gtk_scrollbar_new(vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, nullptr);
    // The handlers get this window's handle, not the bar's, so the messages arrive at the parent's
    // procedure.
    g_signal_connect(bar, "change-value", G_CALLBACK(OnBarChange), hnd_);
    g_signal_connect(bar, "button-release-event", G_CALLBACK(OnBarRelease), hnd_);
  }
  // Bottom-aligned or right-aligned in the rectangle, at the bar's own thickness.
  if (bar) {
    int min = 0, nat = 0;
    if (vertical) {
      gtk_widget_get_preferred_width(bar, &min, &nat);
      // A rectangle 40 wide with a natural bar width of 15 moves x by 25 and narrows the bar to
      // 15, keeping its right edge. A rectangle no wider than the bar is used as it is.
      if (nat > 0 && nat < width) x += width - nat, width = nat;
    } else {
      gtk_widget_get_preferred_height(bar, &min, &nat);
      if (nat > 0 && nat < height) y += height - nat, height = nat;
    }
  }
  // Made hidden, unlike most controls here; the owner has to call Show.
  return NewControl(5, sink, bar, x, y, width, height, false);
}

// Stores a range and position and returns the position after clamping. bar is -1 for a window that
// is itself a scroll-bar control, 0 for the built-in horizontal bar and any other value for the
// vertical one. Without a native window nothing is stored and 0 comes back.
int Zwnd2::SetScroll(int bar, int min, int max, int page, int pos) {
  if (!hnd_) return 0;
  BarState& b = bar == -1 ? ctlBar_ : bars_[bar == 0 ? 0 : 1];
  b.min = min;
  b.max = max;
  b.page = page;
  b.pos = ClampPos(min, max, page, pos);
  if (bar == -1) {
    if (control_ && GTK_IS_SCROLLBAR(control_)) SetBarRange(control_, min, max, page, b.pos);
    return b.pos;
  }
  ShowBuiltinBar(bar == 0 ? 0 : 1);
  return b.pos;
}

// The window's own scroll bars stand over the right and bottom edges of its client area
// and show only while there is something to scroll.
void Zwnd2::ShowBuiltinBar(int bar) {
  BarState& b = bars_[bar];
  // With min 0 and max 99 there are 100 positions: a page of 100 covers them all and hides the
  // bar, a page of 99 leaves one step and shows it.
  bool needed = b.max > b.min && b.page <= b.max - b.min;
  if (!needed) {
    if (b.widget) gtk_widget_hide(b.widget);
    return;
  }
  // Made on first need and afterwards only hidden, so the handlers are connected once. They get
  // this window's own handle: a built-in bar reports to the window it belongs to, a scroll-bar
  // control to its parent.
  if (!b.widget) {
    b.widget = gtk_scrollbar_new(bar ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, nullptr);
    g_signal_connect(b.widget, "change-value", G_CALLBACK(OnBarChange), hnd_);
    g_signal_connect(b.widget, "button-release-event", G_CALLBACK(OnBarRelease), hnd_);
    // A placeholder position; the real one is set just below, on each call, from the current
    // client size.
    zbox_put(ZBOX(hnd_), b.widget, 0, 0, 1, 1);
  }
  int cw, ch, min = 0, nat = 0;
  ClientSize(&cw, &ch);
  if (bar) {
    gtk_widget_get_preferred_width(b.widget, &min, &nat);
    zbox_move(ZBOX(hnd_), b.widget, cw - nat, 0, nat, ch);
  } else {
    gtk_widget_get_preferred_height(b.widget, &min, &nat);
    zbox_move(ZBOX(hnd_), b.widget, 0, ch - nat, cw, nat);
  }
  SetBarRange(b.widget, b.min, b.max, b.page, b.pos);
  gtk_widget_show(b.widget);
}

Zwnd* Zwnd2::NvoToolBar(VntZ* sink) {
  GtkWidget* tb = nullptr;
  int cw = 0, ch = 0, h = 28;
  if (hnd_) {
    tb = gtk_toolbar_new();
    gtk_toolbar_set_style(GTK_TOOLBAR(tb), GTK_TOOLBAR_ICONS);
    ClientSize(&cw, &ch);
  }
  // Spans the client width at a fixed height of 28, at the top edge.
  Zwnd2* z = NewControl(7, sink, tb, 0, 0, cw, h, true);
  z->dock_ = -1;
  return z;
}

int Zwnd2::AddToolBtn(int withBitmap) {
  if (!control_ || !GTK_IS_TOOLBAR(control_)) return 0;
  GtkToolItem* item = gtk_tool_button_new(nullptr, nullptr);
  if (withBitmap) {
    GtkWidget* img = gtk_image_new_from_icon_name("image-missing", GTK_ICON_SIZE_SMALL_TOOLBAR);
    gtk_tool_button_set_icon_widget(GTK_TOOL_BUTTON(item), img);
  }
  gtk_toolbar_insert(GTK_TOOLBAR(control_), item, -1);
  // Shows the icon inside the button along with it; new GTK widgets start hidden.
  gtk_widget_show_all(GTK_WIDGET(item));
  return 1;
}

int Zwnd2::AddToolTxt() {
  if (!control_ || !GTK_IS_TOOLBAR(control_)) return -1;
  // Only the count is kept, so the first call returns 0, the next 1.
  return toolTxts_++;  // the index of the new (empty) string
}

// The header is laid out over the parent's client rectangle: a strip at its top, as wide
// as that client area, at a button's height.
Zwnd* Zwnd2::NvoHdr(VntZ* sink) {
  // Here a missing window gives null instead of an object without a native window, so the caller
  // must test the result. The grandparent is needed too: its client width sets the strip's width,
  // though the strip is placed in this window.
  if (!hnd_ || !parent_ || !parent_->hnd_) return nullptr;
  int cw, ch, min = 0, nat = 0;
  parent_->ClientSize(&cw, &ch);
  // A throwaway button, made only to measure its natural height. It never enters a container, so
  // its floating reference is sunk and dropped.
  GtkWidget* probe = gtk_button_new_with_label("");
  gtk_widget_get_preferred_height(probe, &min, &nat);
  g_object_ref_sink(probe);
  g_object_unref(probe);
  GtkWidget* hdr = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  return NewControl(8, sink, hdr, 0, 0, cw, std::max(nat, 20), true);
}

int Zwnd2::AddHdrItem(int index, int, const zchar*) {
  if (!control_ || !GTK_IS_BOX(control_)) return -1;
  GList* kids = gtk_container_get_children(GTK_CONTAINER(control_));
  int n = static_cast<int>(g_list_length(kids));
  g_list_free(kids);
  // The index is clamped to the existing buttons: with 3 of them, 9 becomes 3 and -2 becomes 0.
  // The place really used is returned, or -1 when the control is no box.
  int at = std::max(0, std::min(index, n));
  GtkWidget* b = gtk_button_new_with_label("");
  gtk_box_pack_start(GTK_BOX(control_), b, TRUE, TRUE, 0);
  // Packing puts the new button last; this moves it to its place.
  gtk_box_reorder_child(GTK_BOX(control_), b, at);
  gtk_widget_show(b);
  return at;
}

Zwnd* Zwnd2::NvoUpDown(int x, int y, int width, int height, VntZ* sink) {
  GtkWidget* box = nullptr;
  if (hnd_) {
    box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    for (int i = 0; i < 2; ++i) {
      GtkWidget* b = gtk_button_new_from_icon_name(i ? "pan-down-symbolic" : "pan-up-symbolic",
                                                   GTK_ICON_SIZE_MENU);
      gtk_box_pack_start(GTK_BOX(box), b, TRUE, TRUE, 0);
      // The upper button steps by 1, the lower by -1.
      g_object_set_data(G_OBJECT(b), "zstep", GINT_TO_POINTER(i ? -1 : 1));
      g_signal_connect(b, "clicked", G_CALLBACK(+[](GtkButton* btn, gpointer hnd) {
                         int step = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(btn), "zstep"));
                         // The position part carries the step and not an absolute position. lParam
                         // is 0, whereas messages from a scroll bar carry its widget there.
                         WndProc(static_cast<GtkWidget*>(hnd), kWmVScroll,
                                 MakeWParam(kSbThumbPosition, step), 0);
                       }),
                       hnd_);
    }
    gtk_widget_show_all(box);
  }
  return NewControl(9, sink, box, x, y, width, height, true);
}

// Makes a check button for kinds 2 to 5, a radio button for 6 and 7 and a push button for the
// rest. Kind 0 is also the default button of its toplevel. The kind code 9 is the same one
// NvoUpDown passes, so it does not tell the two apart.
Zwnd* Zwnd2::NvoBtn(int kind, const zchar* title, int x, int y, int width, int height,
                    VntZ* sink) {
  GtkWidget* b = nullptr;
  if (hnd_) {
    std::string t = ToUtf8(title ? title : u"");
    switch (kind) {
      case 2: case 3: case 4: case 5: b = gtk_check_button_new_with_label(t.c_str()); break;
      // Each radio button starts a group of its own, so GTK does not clear the others when one is
      // chosen.
      case 6: case 7: b = gtk_radio_button_new_with_label(nullptr, t.c_str()); break;
      default: b = gtk_button_new_with_label(t.c_str()); break;
    }
    if (kind == 0) gtk_widget_set_can_default(b, TRUE);
    g_signal_connect(b, "clicked", G_CALLBACK(OnBtnClicked), hnd_);
  }
  Zwnd2* z = NewControl(9, sink, b, x, y, width, height, true);
  z->btnKind_ = kind;
  z->title_ = title ? title : u"";
  // Must come after NewControl: a widget can become the default only once it sits inside a
  // toplevel.
  if (b && kind == 0) gtk_widget_grab_default(b);
  return z;
}

int Zwnd2::GetBtnCheck() {
  if (!control_ || !GTK_IS_TOGGLE_BUTTON(control_)) return 0;
  // Tested first because GTK keeps the undecided look apart from the active flag, and it takes
  // precedence in the result. Check and radio buttons are both toggle buttons; a push button gives
  // 0.
  if (gtk_toggle_button_get_inconsistent(GTK_TOGGLE_BUTTON(control_))) return 2;
  return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(control_)) ? 1 : 0;
}

int Zwnd2::SetBtnCheck() {
  if (control_ && GTK_IS_TOGGLE_BUTTON(control_)) {
    gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(control_), FALSE);
    // Clearing a check button that is active makes GTK emit "clicked", so the parent also receives
    // kWmCommand through OnBtnClicked.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control_), FALSE);
  }
  return 0;
}

// Combines the check value in the low two bits with 0x4 for pushed and 0x8 for focus: checked,
// focused and not pushed gives 1 | 8 = 9.
int Zwnd2::GetBtnState() {
  if (!control_) return 0;
  int state = GetBtnCheck();
  GtkStateFlags f = gtk_widget_get_state_flags(control_);
  if ((f & GTK_STATE_FLAG_ACTIVE) || btnState_) state |= 0x4;  // pushed
  if (gtk_widget_has_focus(control_)) state |= 0x8;
  return state;
}

int Zwnd2::SetBtnState() {
  // Both sources of the pushed bit are cleared, since GetBtnState reports it when either is set.
  btnState_ = 0;
  if (control_) gtk_widget_unset_state_flags(control_, GTK_STATE_FLAG_ACTIVE);
  return 0;
}

// ============================================================================================
// Tree view
// ============================================================================================

Zwnd* Zwnd2::NvoTree(int x, int y, int width, int height, VntZ* sink) {
  GtkWidget* sw = nullptr;
  if (hnd_) {
    GtkTreeStore* store = gtk_tree_store_new(2, GDK_TYPE_PIXBUF, G_TYPE_STRING);
    GtkWidget* tv = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    // The view holds its own reference, so the store now lives as long as the view.
    g_object_unref(store);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(tv), FALSE);
    gtk_tree_view_set_enable_tree_lines(GTK_TREE_VIEW(tv), TRUE);
    GtkTreeViewColumn* col = gtk_tree_view_column_new();
    GtkCellRenderer* pix = gtk_cell_renderer_pixbuf_new();
    GtkCellRenderer* txt = gtk_cell_renderer_text_new();
    g_object_set(txt, "editable", TRUE, nullptr);  // labels can be edited
    gtk_tree_view_column_pack_start(col, pix, FALSE);
    gtk_tree_view_column_pack_start(col, txt, TRUE);
    gtk_tree_view_column_add_attribute(col, pix, "pixbuf", kTreeImage);
    gtk_tree_view_column_add_attribute(col, txt, "text", kTreeText);
    gtk_tree_view_append_column(GTK_TREE_VIEW(tv), col);
    sw = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_container_add(GTK_CONTAINER(sw), tv);
    gtk_widget_show(tv);
    // The control is the scrolled window, so the view is recorded on it. TreeOf reads this back,
    // and the tree methods do nothing on a control that lacks it.
    g_object_set_data(G_OBJECT(sw), "ztree", tv);
  }
  return NewControl(7, sink, sw, x, y, width, height, true);
}

namespace {

GtkTreeView* TreeOf(GtkWidget* w) {
  return w ? static_cast<GtkTreeView*>(g_object_get_data(G_OBJECT(w), "ztree")) : nullptr;
}

// Turns an item handle from AddTreeItem into a row position. The handle must be null or such a row
// reference: the magic kTvi values would be followed as pointers, so callers sort them out first.
// False means the row is gone, and *it must not be used then.
bool IterOf(GtkTreeModel* m, void* item, GtkTreeIter* it) {
  auto* ref = static_cast<GtkTreeRowReference*>(item);
  if (!ref || !gtk_tree_row_reference_valid(ref)) return false;
  GtkTreePath* p = gtk_tree_row_reference_get_path(ref);
  bool ok = gtk_tree_model_get_iter(m, it, p);
  gtk_tree_path_free(p);
  return ok;
}

// The picture for an image number, still owned by the list. No list or a number out of range gives
// null, which leaves the row without a picture.
GdkPixbuf* ImageAt(GtkWidget* sw, int image) {
  auto* list = static_cast<ImgList*>(g_object_get_data(G_OBJECT(sw), "zimages"));
  if (!list || image < 0 || image >= static_cast<int>(list->images.size())) return nullptr;
  return list->images[image];
}

void FreeRef(gpointer p) { gtk_tree_row_reference_free(static_cast<GtkTreeRowReference*>(p)); }

}  // namespace

void* Zwnd2::AddTreeItem(const zchar* text, int image, void* insertAfter, void* parent) {
  GtkTreeView* tv = TreeOf(control_);
  if (!tv) return nullptr;
  GtkTreeStore* store = GTK_TREE_STORE(gtk_tree_view_get_model(tv));
  GtkTreeModel* m = GTK_TREE_MODEL(store);
  GtkTreeIter pit, it, sib;
  // A null, root or no longer valid parent puts the item at the top level.
  bool hasParent = parent && reinterpret_cast<uintptr_t>(parent) != kTviRoot && IterOf(m, parent, &pit);
  uintptr_t after = reinterpret_cast<uintptr_t>(insertAfter);
  // The magic places are compared before IterOf may treat the value as a handle. Sort, null and a
  // stale sibling all append at the end. For a real sibling, it must be a child of the same
  // parent.
  if (after == kTviFirst)
    gtk_tree_store_prepend(store, &it, hasParent ? &pit : nullptr);
  else if (after == kTviLast || after == kTviSort || after == 0 || !IterOf(m, insertAfter, &sib))
    gtk_tree_store_append(store, &it, hasParent ? &pit : nullptr);
  else
    gtk_tree_store_insert_after(store, &it, hasParent ? &pit : nullptr, &sib);
  std::string t = ToUtf8(text ? text : u"");
  // The picture is looked up now and stored in the row, so a list set later does not change rows
  // already added.
  gtk_tree_store_set(store, &it, kTreeImage, ImageAt(control_, image), kTreeText, t.c_str(), -1);
  GtkTreePath* path = gtk_tree_model_get_path(m, &it);
  GtkTreeRowReference* ref = gtk_tree_row_reference_new(m, path);
  gtk_tree_path_free(path);
  // The items are kept with the control, freed with it.
  auto* refs = static_cast<GPtrArray*>(g_object_get_data(G_OBJECT(control_), "zitems"));
  if (!refs) {
    // The array frees each row reference when the control goes. The returned handle is therefore
    // borrowed: the caller must not free it or use it after the control is destroyed.
    refs = g_ptr_array_new_with_free_func(FreeRef);
    g_object_set_data_full(G_OBJECT(control_), "zitems", refs,
                           reinterpret_cast<GDestroyNotify>(g_ptr_array_unref));
  }
  g_ptr_array_add(refs, ref);
  gtk_tree_view_expand_all(tv);
  return ref;
}

void* Zwnd2::LoadTreeDemo() {
  if (!TreeOf(control_)) return nullptr;
  auto* list = new ImgList;
  // Gives the pictures the numbers 0, 1 and 2, used by the items below.
  for (int id : {112, 113, 114}) AddImgRsc(list, id);
  // Must come before the items, which look up their picture as they are added. A minimum of 0 and
  // the test at the top make this succeed, so the tree now owns the list and the returned pointer
  // is only borrowed.
  SetTreeImgs(list, 0);
  void* last = reinterpret_cast<void*>(kTviLast);
  void* ventas = AddTreeItem(u"Ventas", 0, last, nullptr);
  void* venta1 = AddTreeItem(u"Venta1", 1, last, ventas);
  AddTreeItem(u"Venta3", 2, last, venta1);
  AddTreeItem(u"Venta4", 2, last, venta1);
  AddTreeItem(u"Venta2", 2, last, ventas);
  void* compra = AddTreeItem(u"Compra", 0, last, nullptr);
  AddTreeItem(u"Compr1", 2, last, compra);
  AddTreeItem(u"Compr2", 2, last, compra);
  return list;
}

// Adds a picture to the list, which takes over its reference, and returns its index: 0 for the
// first. A null list or an unknown id adds nothing and gives -1.
int Zwnd2::AddImgRsc(void* imageList, int bitmapId) {
  auto* list = static_cast<ImgList*>(imageList);
  GdkPixbuf* p = list ? ResourceBitmap(bitmapId) : nullptr;
  if (!p) return -1;
  list->images.push_back(p);
  return static_cast<int>(list->images.size()) - 1;
}

int Zwnd2::SetTreeImgs(void* imageList, int minCount) {
  auto* list = static_cast<ImgList*>(imageList);
  // On a refusal the list stays with the caller; only a return of 1 means the tree has taken it
  // over. Rows hold their own references to their pictures, so they keep them when an older list
  // is deleted.
  if (!TreeOf(control_) || !list || static_cast<int>(list->images.size()) < minCount) return 0;
  // The tree owns the list it shows; the previous one goes with the replacement.
  g_object_set_data_full(G_OBJECT(control_), "zimages", list,
                         [](gpointer p) { delete static_cast<ImgList*>(p); });
  return 1;
}

int Zwnd2::SetTreeItemImg(HWND tree, void* item, int image) {
  // Works on the tree passed in, not on this window, and the item must come from that same tree.
  // An image number out of range removes the row's picture and still returns 1.
  GtkWidget* sw = reinterpret_cast<GtkWidget*>(tree);
  GtkTreeView* tv = TreeOf(sw);
  if (!tv) return 0;
  GtkTreeModel* m = gtk_tree_view_get_model(tv);
  GtkTreeIter it;
  if (!IterOf(m, item, &it)) return 0;
  gtk_tree_store_set(GTK_TREE_STORE(m), &it, kTreeImage, ImageAt(sw, image), -1);
  return 1;
}
