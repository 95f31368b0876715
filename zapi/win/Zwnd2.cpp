// Zwnd2: creation, lifetime, geometry, focus, timers, caret and the plain window slots.
//
// Sections:
//   Creation and lifetime
//   Geometry and placement
//   Focus, keys, cursor and mouse
//   Timers and wake-ups
//   Caret
//   Text, messages, dialogs and the clipboard
//   MDI
#include "zapi/win/Zwnd2.h"

#include <algorithm>
#include <cstring>

#include <gdk/gdkx.h>

#include "shared/ztext.h"
#include "tables/Slots.h"
#include "win/Menu.h"
#include "win/VntZ.h"
#include "zapi/win/Clipboard.h"
#include "zapi/win/FileDlg.h"
#include "zapi/win/KeyMap.h"
#include "zapi/win/Menu2.h"
#include "zapi/win/MsgBox.h"
#include "zapi/win/Wake.h"
#include "zapi/win/WndProc.h"
#include "zapi/win/ZBox.h"

namespace {

constexpr int kCaretBlinkMs = 530;
// Half a second, in the microseconds that g_get_monotonic_time counts.
constexpr gint64 kGeomGuardUs = 500 * 1000;  // configure events this soon may predate a request

const char* const kKeyObj = "zwnd";     // the per-window data: the attached object
// Outlives kKeyObj after Detach: FromWidget then finds nothing, while MdiCommand can still reach
// the object through this key.
const char* const kKeyOwner = "zowner"; // the object that owns the native window
const char* const kKeyCls = "zcls";     // the window class, for default processing

}  // namespace

// ============================================================================================
// Creation and lifetime
// ============================================================================================

Zwnd2::Zwnd2(const WndStyle& style, VntZ* sink, Zwnd2* parent)
    : style_(style), kind_(style.kind), sink_(sink), parent_(parent) {
  // The destructor takes the entry out again. OnClientResized and MdiAreaResized find their
  // windows by walking this list.
  Ctx().windows.push_back(this);
}

// Returns an object even when the native window could not be made; hnd_ is null then, and most
// calls on it answer 0. Maximizing comes before showing, so that an MDI child first appears at its
// full size.
Zwnd2* Zwnd2::Create(const WndStyle& style, const zchar* title, int x, int y, int width,
                     int height, VntZ* sink, Zwnd2* parent, Menu* menu) {
  auto* z = new Zwnd2(style, sink, parent);
  bool made = z->MakeNative(title, x, y, width, height, menu);
  z->wake_ = std::make_shared<WakeCell>(z);
  if (made && style.mdiChild) z->SetMaximized(true);
  if (made && style.show) z->Show(1);
  return z;
}

// Each check that can fail runs before the first widget is created, so a false return leaves hnd_
// null and nothing to undo.
bool Zwnd2::MakeNative(const zchar* title, int x, int y, int width, int height, Menu* menu) {
  title_ = title ? title : u"";
  if (!WinInit()) return false;
  if (!Ctx().classes.count(ClsName(style_.cls))) return false;
  int ox = 0, oy = 0;  // where the parent's client area lies in the box that holds it
  GtkWidget* pbox = style_.mdiChild ? Ctx().mdiArea : parent_ ? parent_->ContainerFor(&ox, &oy) : nullptr;
  if ((style_.child || style_.mdiChild) && !pbox) return false;

  GtkWidget* box = zbox_new();
  // The object data is in place before ConnectClient, so that a handler can find its window from
  // the first signal on.
  g_object_set_data(G_OBJECT(box), kKeyCls, GINT_TO_POINTER(static_cast<int>(style_.cls)));
  g_object_set_data(G_OBJECT(box), kKeyOwner, this);
  g_object_set_data(G_OBJECT(box), kKeyObj, this);  // attached, as the creation message does
  hnd_ = box;
  x_ = x;
  y_ = y;
  w_ = std::max(width, 0);
  h_ = std::max(height, 0);
  // The r fields hold the rectangle to go back to after maximizing. They follow the current one as
  // long as the window is not maximized.
  rx_ = x_, ry_ = y_, rw_ = w_, rh_ = h_;
  ConnectClient(box, style_.cls);

  if (style_.child || style_.mdiChild) {
    // The box gets at least one pixel, while w_ and h_ keep a requested zero. Unlike the box of a
    // top level, this one is not shown here; Show does that.
    zbox_put(ZBOX(pbox), box, ox + x_, oy + y_, std::max(w_, 1), std::max(h_, 1));
    return true;
  }

  GtkWidget* win = gtk_window_new(style_.popupType ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
  top_ = GTK_WINDOW(win);
  g_object_set_data(G_OBJECT(win), "zclient", box);  // a platform window's top level
  std::string t = ToUtf8(title_);
  gtk_window_set_title(top_, t.c_str());
  gtk_window_set_decorated(top_, style_.decorated);
  gtk_window_set_resizable(top_, style_.resizable);
  gtk_window_set_deletable(top_, !style_.noClose);
  if (style_.toolWindow) gtk_window_set_type_hint(top_, GDK_WINDOW_TYPE_HINT_UTILITY);
  if (style_.topmost) gtk_window_set_keep_above(top_, TRUE);
  if (parent_) {
    if (GtkWindow* pt = parent_->TopWindow()) gtk_window_set_transient_for(top_, pt);
  }
  vbox_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // Packed from the end and expanding, so that a menu bar packed from the start by SetMenuBar sits
  // above it at its own height.
  gtk_box_pack_end(GTK_BOX(vbox_), box, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(win), vbox_);
  gtk_widget_show(vbox_);
  gtk_widget_show(box);
  ConnectTop(top_, box);
  // Needs vbox_ and hnd_, which SetMenuBar packs into and names as the command target.
  if (menu) SetMenuBar(static_cast<Menu2*>(menu)->Bar());
  ApplyGeometry();
  return true;
}

// Cuts the paths by which GTK or shared state could still reach this object, then releases what it
// owns. It also works after NativeGone, which has already nulled the widget pointers, so that the
// steps on them are skipped.
Zwnd2::~Zwnd2() {
  *alive_ = false;
  auto& all = Ctx().windows;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  StopWake();
  KillTimers();
  if (Ctx().caret.owner == this) {
    if (Ctx().caret.blinkSource) g_source_remove(Ctx().caret.blinkSource);
    Ctx().caret = CaretState{};
  }
  // The handler was connected with this object as its data and would otherwise run on freed memory
  // when the menu goes later.
  if (menuBar_)
    g_signal_handlers_disconnect_by_func(menuBar_, reinterpret_cast<gpointer>(OnMenuBarGone), this);
  // The native window stays (its owner destroys it), but it no longer reaches this object.
  if (hnd_) {
    g_object_set_data(G_OBJECT(hnd_), kKeyObj, nullptr);
    g_object_set_data(G_OBJECT(hnd_), kKeyOwner, nullptr);
  }
  for (BarState* b : {&bars_[0], &bars_[1]})
    if (b->widget) g_object_set_data(G_OBJECT(b->widget), kKeyOwner, nullptr);
  if (buffer_) cairo_surface_destroy(buffer_);
  if (invalid_) cairo_region_destroy(invalid_);
  if (cursor_) g_object_unref(cursor_);
}

Zwnd2* Zwnd2::FromHnd(HWND hnd) { return FromWidget(reinterpret_cast<GtkWidget*>(hnd)); }

// Null also stands for a widget that never belonged to a window object and for one whose object
// was detached or deleted.
Zwnd2* Zwnd2::FromWidget(GtkWidget* w) {
  if (!w || !GTK_IS_WIDGET(w)) return nullptr;
  return static_cast<Zwnd2*>(g_object_get_data(G_OBJECT(w), kKeyObj));
}

void Zwnd2::Detach() {
  if (hnd_) g_object_set_data(G_OBJECT(hnd_), kKeyObj, nullptr);
}

// The cell stays with the object (other threads may be reading it); stopped, it is inert.
void Zwnd2::StopWake() {
  if (wake_) wake_->Stop();
}

// hnd_ is not cleared here: that is the work of NativeGone, so the two have to be kept in step.
int Zwnd2::CloseHnd() {
  if (!hnd_) return 0;
  DestroyNative();
  return 1;
}

void Zwnd2::DestroyNative() {
  if (top_)
    gtk_widget_destroy(GTK_WIDGET(top_));
  else if (hnd_)
    gtk_widget_destroy(hnd_);
}

// Drops the pointers without destroying anything, for use once the widgets are going away by
// themselves. The object lives on without a window; its cursor, buffer and region wait for the
// destructor.
void Zwnd2::NativeGone() {
  KillTimers();
  StopWake();
  WinCtx& c = Ctx();
  if (c.caret.owner == this) {
    if (c.caret.blinkSource) g_source_remove(c.caret.blinkSource);
    c.caret = CaretState{};
  }
  // The comparison needs the old hnd_, so it has to come before the pointer is cleared below.
  if (c.focus == hnd_) c.focus = nullptr;
  for (BarState* b : {&bars_[0], &bars_[1]}) b->widget = nullptr;
  stsLabels_.clear();
  hnd_ = nullptr;
  top_ = nullptr;
  vbox_ = nullptr;
  menuBar_ = nullptr;
  control_ = nullptr;
}

// Native controls hold no children: a window made inside one sits in the nearest box
// among its ancestors, shifted by the control's place.
GtkWidget* Zwnd2::ContainerFor(int* dx, int* dy) const {
  *dx = 0;
  *dy = 0;
  // For a control at (10, 20) inside a box the shift comes out as (10, 20), and a window at (5, 5)
  // in that control is put at (15, 25) of the box. An ancestor without a native window ends the
  // search with null, which makes MakeNative fail for a child.
  for (const Zwnd2* z = this; z && z->hnd_; z = z->parent_) {
    if (IS_ZBOX(z->hnd_)) return z->hnd_;
    *dx += z->x_;
    *dy += z->y_;
  }
  return nullptr;
}

GtkWindow* Zwnd2::TopWindow() const {
  for (const Zwnd2* z = this; z; z = z->parent_)
    if (z->top_) return z->top_;
  if (hnd_) {
    // GTK returns the topmost ancestor whatever it is, so a widget not yet placed in a window has
    // to be ruled out by the type check.
    GtkWidget* t = gtk_widget_get_toplevel(hnd_);
    if (GTK_IS_WINDOW(t)) return GTK_WINDOW(t);
  }
  return nullptr;
}

Zwnd2* Zwnd2::TopLevel() {
  Zwnd2* z = this;
  while (z->parent_) z = z->parent_;
  return z;
}

// The menu was deleted while it was this window's menu bar.
void Zwnd2::OnMenuBarGone(GtkWidget* bar, gpointer self) {
  auto* z = static_cast<Zwnd2*>(self);
  // A bar that has since been replaced must not clear the height of its successor.
  if (z->menuBar_ != bar) return;
  g_signal_handlers_disconnect_by_func(bar, reinterpret_cast<gpointer>(OnMenuBarGone), self);
  z->menuBar_ = nullptr;
  z->menuH_ = 0;
  z->ApplyGeometry();
}

// Takes the old bar out, puts the new one in and measures it, then applies the geometry again.
// Null just removes the bar. Windows without a vbox_, such as children, have no place for one and
// ignore the call.
void Zwnd2::SetMenuBar(GtkWidget* bar) {
  if (!vbox_ || bar == menuBar_) return;
  if (menuBar_) {
    // Disconnected before the removal, which may destroy the bar and would otherwise call
    // OnMenuBarGone in the middle of this change.
    g_signal_handlers_disconnect_by_func(menuBar_, reinterpret_cast<gpointer>(OnMenuBarGone), this);
    g_object_set_data(G_OBJECT(menuBar_), "ztarget", nullptr);
    // The bar may have moved to another window in the meantime, since the code below takes a new
    // bar from whatever parent it has.
    if (gtk_widget_get_parent(menuBar_) == vbox_) gtk_container_remove(GTK_CONTAINER(vbox_), menuBar_);
  }
  menuBar_ = bar;
  menuH_ = 0;
  if (bar) {
    g_object_set_data(G_OBJECT(bar), "ztarget", hnd_);  // where its commands go
    g_signal_connect(bar, "destroy", G_CALLBACK(OnMenuBarGone), this);
    if (GtkWidget* old = gtk_widget_get_parent(bar)) gtk_container_remove(GTK_CONTAINER(old), bar);
    gtk_box_pack_start(GTK_BOX(vbox_), bar, FALSE, FALSE, 0);
    gtk_widget_show_all(bar);
    int min = 0, nat = 0;
    // The bar has no allocation yet, so its natural height stands in for the real one in
    // ClientSize and ClientOrigin.
    gtk_widget_get_preferred_height(bar, &min, &nat);
    menuH_ = nat;
  }
  ApplyGeometry();
}

// ============================================================================================
// Geometry and placement
// ============================================================================================

void Zwnd2::ApplyGeometry() {
  // Pushes the stored rectangle out to GTK. x_, y_, w_ and h_ describe the outer frame, whereas
  // gtk_window_resize wants the size without decorations: a w_ of 800 with borders of 4 on each
  // side asks for 792.
  if (!hnd_) return;
  if (top_) {
    // Armed before the request goes out, so that ConfigureFromGtk ignores reports that still
    // describe the earlier geometry.
    geomGuardUntil_ = g_get_monotonic_time() + kGeomGuardUs;
    int cw = std::max(1, w_ - decoL_ - decoR_), ch = std::max(1, h_ - decoT_ - decoB_);
    gtk_window_move(top_, x_, y_);
    // GTK sizes a window without a sizing frame by what its contents ask for (its hints say
    // minimum = maximum = that size), so its contents ask for the size it is given.
    if (!style_.resizable) gtk_widget_set_size_request(vbox_, cw, ch);
    gtk_window_resize(top_, cw, ch);
    return;
  }
  int ox = 0, oy = 0;
  // MDI children sit directly in the MDI area, so no shift applies to them.
  if (parent_ && !style_.mdiChild) parent_->ContainerFor(&ox, &oy);
  GtkWidget* p = gtk_widget_get_parent(hnd_);
  if (p && IS_ZBOX(p)) zbox_move(ZBOX(p), hnd_, ox + x_, oy + y_, std::max(w_, 1), std::max(h_, 1));
}

// The area inside the decorations and below the menu bar. With h_ 600, decoT_ 30, decoB_ 4 and
// menuH_ 26 the height is 540. A child has no frame here, so its client area is its whole
// rectangle.
void Zwnd2::ClientSize(int* width, int* height) const {
  int w = w_, h = h_;
  if (top_) {
    w -= decoL_ + decoR_;
    h -= decoT_ + decoB_ + menuH_;
  }
  *width = std::max(w, 0);
  *height = std::max(h, 0);
}

// Screen position of the client area, summed up along the parents to the nearest top level. A top
// level at (100, 100) with decoL_ 4, decoT_ 30 and menuH_ 26 gives (104, 156), and its child at
// (10, 10) gives (114, 166).
void Zwnd2::ClientOrigin(int* x, int* y) const {
  if (top_) {
    *x = x_ + decoL_;
    *y = y_ + decoT_ + menuH_;
    return;
  }
  int px = 0, py = 0;
  if (parent_) parent_->ClientOrigin(&px, &py);
  *x = px + x_;
  *y = py + y_;
}

// Stores the new rectangle, applies it and then reports what really changed, size before position.
// Coordinates are those of the screen for a top level and of the parent's client area for a child.
void Zwnd2::MoveTo(int x, int y, int width, int height, bool notify) {
  int ocw, och, ox = x_, oy = y_;
  // Taken before the fields change; the size message depends on the client area, not on the outer
  // rectangle.
  ClientSize(&ocw, &och);
  x_ = x;
  y_ = y;
  w_ = std::max(width, 0);
  h_ = std::max(height, 0);
  // While maximized, the rectangle to restore has to survive the move.
  if (!maximized_) rx_ = x_, ry_ = y_, rw_ = w_, rh_ = h_;
  ApplyGeometry();
  int cw, ch;
  ClientSize(&cw, &ch);
  if (cw != ocw || ch != och) {
    OnClientResized();
    Invalidate(-1, 0, 0, 0);
    if (notify)
      WndProc(hnd_, kWmSize, maximized_ ? kSizeMaximized : kSizeRestored, MakeLParam(cw, ch));
  }
  // hnd_ is tested again because the handler of the size message may have closed the window.
  if (notify && hnd_ && (x_ != ox || y_ != oy)) {
    int sx, sy;
    ClientOrigin(&sx, &sy);
    // A top level reports the screen position of its client area, a child its place within the
    // parent.
    WndProc(hnd_, kWmMove, 0, MakeLParam(top_ ? sx : x_, top_ ? sy : y_));
  }
}

// The controls docked at the edges of a client area and its built-in scroll bars follow
// its size.
void Zwnd2::OnClientResized() {
  int cw, ch;
  ClientSize(&cw, &ch);
  // Walks a copy, because MoveTo sends messages whose handlers may create or delete windows and so
  // change the list.
  for (Zwnd2* z : std::vector<Zwnd2*>(Ctx().windows)) {
    if (z->parent_ != this || !z->hnd_ || z->dock_ == 0) continue;
    int h = z->h_;
    // A negative dock_ means the top edge, a positive one the bottom: a bar 20 high in a client
    // area of 540 is moved to y 520. The height stays and the width follows the client area.
    z->MoveTo(0, z->dock_ < 0 ? 0 : ch - h, cw, h, true);
  }
  for (int bar = 0; bar < 2; ++bar)
    if (bars_[bar].widget) ShowBuiltinBar(bar);
}

void Zwnd2::MdiAreaResized(int width, int height) {
  // Only maximized children follow the area; the others keep the rectangle they have.
  for (Zwnd2* z : std::vector<Zwnd2*>(Ctx().windows))
    if (z->style_.mdiChild && z->maximized_ && z->hnd_) z->MoveTo(0, 0, width, height, true);
}

// Takes over a geometry decided outside the program, such as a drag by the user. The arguments
// describe the window without its frame, so the decorations are added back: cx 104 with decoL_ 4
// becomes an x_ of 100.
void Zwnd2::ConfigureFromGtk(int cx, int cy, int cw, int ch) {
  if (!top_) return;
  int nx = cx - decoL_, ny = cy - decoT_;
  int nw = cw + decoL_ + decoR_, nh = ch + decoT_ + decoB_;
  if (nx == x_ && ny == y_ && nw == w_ && nh == h_) {
    geomGuardUntil_ = 0;  // our request arrived
    return;
  }
  // Until our last request has been answered, an older answer is no news.
  if (g_get_monotonic_time() < geomGuardUntil_) return;
  int ocw, och, ox = x_, oy = y_;
  ClientSize(&ocw, &och);
  // ApplyGeometry is left out on purpose: the window already is where the event says, and a new
  // request would only answer the window manager with its own news.
  x_ = nx, y_ = ny, w_ = nw, h_ = nh;
  if (!maximized_) rx_ = x_, ry_ = y_, rw_ = w_, rh_ = h_;
  int ncw, nch;
  ClientSize(&ncw, &nch);
  if (ncw != ocw || nch != och) {
    OnClientResized();
    Invalidate(-1, 0, 0, 0);
    WndProc(hnd_, kWmSize, maximized_ ? kSizeMaximized : kSizeRestored, MakeLParam(ncw, nch));
  }
  // As in MoveTo, the size handler may have closed the window by now.
  if (hnd_ && (x_ != ox || y_ != oy)) {
    int sx, sy;
    ClientOrigin(&sx, &sy);
    WndProc(hnd_, kWmMove, 0, MakeLParam(sx, sy));
  }
}

// Records the state only. The matching size comes through ConfigureFromGtk, which uses the flag to
// decide whether the restore rectangle follows.
void Zwnd2::StateFromGtk(bool maximized) {
  if (maximized == maximized_) return;
  maximized_ = maximized;
}

bool Zwnd2::WmManagesMaximize() const {
  // Popup windows bypass the window manager, so it cannot maximize them.
  if (!top_ || style_.popupType) return false;
  GdkScreen* s = gtk_window_get_screen(top_);
  if (!GDK_IS_X11_SCREEN(s)) return false;
  return gdk_x11_screen_supports_net_wm_hint(
      s, gdk_atom_intern_static_string("_NET_WM_STATE_MAXIMIZED_VERT"));
}

// Either hands the work to the window manager or moves the window itself. Setting the state it
// already has does nothing, so the restore rectangle is not overwritten by a second call.
void Zwnd2::SetMaximized(bool on) {
  if (!hnd_ || on == maximized_) return;
  if (top_ && WmManagesMaximize()) {
    // Set ahead of the window manager's answer, so that the large size it reports does not end up
    // in the restore rectangle.
    maximized_ = on;
    if (on)
      gtk_window_maximize(top_);
    else
      gtk_window_unmaximize(top_);
    return;
  }
  // Without a window manager that maximizes, fill the work area (top levels) or the
  // parent's client area (children) ourselves.
  int x = rx_, y = ry_, w = rw_, h = rh_;
  if (on) {
    if (top_) {
      int wx, wy, ww, wh;
      GetWorkArea(&wx, &wy, &ww, &wh);
      // GetWorkArea gives sizes one too large: a monitor 1920 wide comes back as 1921 and is
      // brought back to 1920 here.
      x = wx, y = wy, w = ww - 1, h = wh - 1;
    } else {
      x = 0, y = 0, w = 0, h = 0;
      if (parent_) parent_->ClientSize(&w, &h);
    }
    rx_ = x_, ry_ = y_, rw_ = w_, rh_ = h_;
  }
  // Has to precede MoveTo, which reads the flag both to protect the restore rectangle and to
  // choose the kind of size message.
  maximized_ = on;
  MoveTo(x, y, w, h, true);
}

int Zwnd2::SetDim(int x, int y, int width, int height) {
  if (!hnd_) return 0;
  MoveTo(x, y, width, height, true);
  return 1;
}

int Zwnd2::SetDimEx(int x, int y, int width, int height, int hide, int noActivate,
                    int topmost) {
  if (!hnd_) return 0;
  MoveTo(x, y, width, height, true);
  if (top_) {
    gtk_window_set_keep_above(top_, topmost != 0);
    if (hide) {
      gtk_widget_hide(GTK_WIDGET(top_));
    } else if (noActivate || style_.popupType) {
      // Lets the window appear without taking the focus from the one in use.
      gtk_window_set_focus_on_map(top_, !noActivate);
      gtk_widget_show(GTK_WIDGET(top_));
    } else {
      gtk_window_present(top_);
    }
    // Raising the GDK window changes the stacking order without asking for activation, so it suits
    // noActivate as well.
    if (!hide && gtk_widget_get_realized(GTK_WIDGET(top_)))
      gdk_window_raise(gtk_widget_get_window(GTK_WIDGET(top_)));
  } else {
    GtkWidget* p = gtk_widget_get_parent(hnd_);
    if (p && IS_ZBOX(p)) zbox_raise(ZBOX(p), hnd_);
    if (hide)
      gtk_widget_hide(hnd_);
    else if (!gtk_widget_get_visible(hnd_)) {
      gtk_widget_show(hnd_);
      Invalidate(-1, 0, 0, 0);
    }
  }
  // A saved position may lie on a screen area that no longer exists; this brings such a window
  // back.
  FitVntScreen();
  return 1;
}

// Returns the visibility from before the call, not success. Modes 1 to 3 show the window, 2 also
// maximizes and 3 also restores it; anything else hides it.
int Zwnd2::Show(int mode) {
  if (!hnd_) return 0;
  GtkWidget* w = top_ ? GTK_WIDGET(top_) : hnd_;
  bool was = gtk_widget_get_visible(w);
  if (mode < 1 || mode > 3) {
    gtk_widget_hide(w);
    return was;
  }
  if (!was) Invalidate(-1, 0, 0, 0);
  // Presenting would ask for the focus, which a popup must not take.
  if (top_ && !style_.popupType)
    gtk_window_present(top_);
  else
    gtk_widget_show(w);
  if (mode == 2) SetMaximized(true);
  if (mode == 3 && maximized_) SetMaximized(false);
  return was;
}

int Zwnd2::GetClientDim(int* width, int* height) {
  int w = 0, h = 0;
  if (hnd_) ClientSize(&w, &h);
  if (width) *width = w;
  if (height) *height = h;
  return hnd_ ? 1 : 0;
}

int Zwnd2::GetSize(int* width, int* height) {
  if (width) *width = hnd_ ? w_ : 0;
  if (height) *height = hnd_ ? h_ : 0;
  return hnd_ ? 1 : 0;
}

// The position is in screen coordinates, for children too, and the sizes are one larger than w_
// and h_. Passing the result back to SetDim would therefore grow the window by one pixel each time
// and misplace a child.
int Zwnd2::GetDim(int* x, int* y, int* width, int* height) {
  if (!hnd_) return 0;
  int sx = x_, sy = y_;
  if (!top_) {
    int px = 0, py = 0;
    if (parent_) parent_->ClientOrigin(&px, &py);
    sx = px + x_;
    sy = py + y_;
  }
  // Inclusive sizes: right - left + 1.
  if (x) *x = sx;
  if (y) *y = sy;
  if (width) *width = w_ + 1;
  if (height) *height = h_ + 1;
  return 1;
}

// Unlike GetDim, this gives the plain sizes and needs all four pointers to be set.
bool Zwnd2::ScreenRect(bool whole, int* x, int* y, int* width, int* height) const {
  if (!hnd_) return false;
  if (whole) {
    int px = 0, py = 0;
    if (!top_ && parent_) parent_->ClientOrigin(&px, &py);
    *x = top_ ? x_ : px + x_;
    *y = top_ ? y_ : py + y_;
    *width = w_;
    *height = h_;
  } else {
    ClientOrigin(x, y);
    ClientSize(width, height);
  }
  return true;
}

// While maximized, this gives the rectangle to return to, not the one on the screen. The edges are
// plain sums: left 100 with a width of 800 gives right 900, which SetPlace turns back into 800.
int Zwnd2::GetPlace(int* maximized, int* left, int* top, int* right, int* bottom) {
  if (!hnd_) return 0;
  int x = maximized_ ? rx_ : x_, y = maximized_ ? ry_ : y_;
  int w = maximized_ ? rw_ : w_, h = maximized_ ? rh_ : h_;
  if (maximized) *maximized = maximized_ ? 1 : 0;
  if (left) *left = x;
  if (top) *top = y;
  if (right) *right = x + w;
  if (bottom) *bottom = y + h;
  return 1;
}

int Zwnd2::SetPlace(int maximized, int left, int top, int right, int bottom) {
  if (!hnd_) return 0;
  if (maximized_) {
    // A maximized window stays as it is; the new rectangle takes effect when it is restored.
    rx_ = left, ry_ = top, rw_ = right - left, rh_ = bottom - top;
  } else {
    MoveTo(left, top, right - left, bottom - top, true);
  }
  if (maximized) SetMaximized(true);
  return 1;
}

// Uses the monitor under the middle of the window, or the primary one when there is no native
// window. Width and height come out one larger than the real area, as in GetDim, and callers
// subtract it again. The height is also the return value.
int Zwnd2::GetWorkArea(int* x, int* y, int* width, int* height) {
  GdkRectangle r{0, 0, 0, 0};
  if (WinInit()) {
    GdkDisplay* d = gdk_display_get_default();
    int sx = 0, sy = 0;
    GetDim(&sx, &sy, nullptr, nullptr);
    GdkMonitor* m = hnd_ ? gdk_display_get_monitor_at_point(d, sx + w_ / 2, sy + h_ / 2)
                         : gdk_display_get_primary_monitor(d);
    // There may be no primary monitor, so the first one serves as a fallback.
    if (!m) m = gdk_display_get_monitor(d, 0);
    if (m) gdk_monitor_get_workarea(m, &r);
  }
  if (x) *x = r.x;
  if (y) *y = r.y;
  if (width) *width = r.width + 1;
  if (height) *height = r.height + 1;
  return r.height + 1;
}

// Moves the window, keeping its size, so that it lies inside its monitor's work area.
void Zwnd2::FitVntWorkArea() {
  if (!hnd_) return;
  int wx, wy, ww, wh, sx = 0, sy = 0;
  GetWorkArea(&wx, &wy, &ww, &wh);
  GetDim(&sx, &sy, nullptr, nullptr);
  // The far edges without the extra pixel: wx 0 and ww 1921 give 1920.
  int right = wx + ww - 1, bottom = wy + wh - 1;
  // With a right edge of 1920 and a w_ of 800, a window at 1500 moves to 1120. The outer max wins
  // for a window larger than the area, so that its top left corner stays in reach.
  int nx = std::max(wx, std::min(sx, right - w_));
  int ny = std::max(wy, std::min(sy, bottom - h_));
  if (nx == sx && ny == sy) return;
  int px = 0, py = 0;
  if (!top_ && parent_) parent_->ClientOrigin(&px, &py);
  // GetDim gave screen coordinates, whereas MoveTo expects a child's place relative to its parent.
  MoveTo(nx - px, ny - py, w_, h_, true);
}

int Zwnd2::FitWorkArea() {
  FitVntWorkArea();
  return 1;
}

// Only a window of which nothing is visible on the screen is moved back.
void Zwnd2::FitVntScreen() {
  int sw = 0, sh = 0;
  if (!hnd_ || !ScreenSize(&sw, &sh)) return;
  int x = 0, y = 0;
  GetDim(&x, &y, nullptr, nullptr);
  // Touching the edge does not count: at x -800 a window 800 wide ends at 0 and is moved back.
  bool visible = x < sw && y < sh && x + w_ > 0 && y + h_ > 0;
  if (!visible) FitVntWorkArea();
}

int Zwnd2::BringToTop() {
  if (!hnd_) return 0;
  if (top_) {
    // Presenting a hidden window would show it, so that one is left alone.
    if (gtk_widget_get_visible(GTK_WIDGET(top_))) gtk_window_present(top_);
    return 1;
  }
  GtkWidget* p = gtk_widget_get_parent(hnd_);
  if (p && IS_ZBOX(p)) zbox_raise(ZBOX(p), hnd_);
  return 1;
}

// ============================================================================================
// Focus, keys, cursor and mouse
// ============================================================================================

HWND Zwnd2::SetFocus() {
  // Read before the grab below, since the caller gets the window that had the focus until now.
  HWND prev = reinterpret_cast<HWND>(Ctx().focus);
  if (!hnd_) return prev;
  GtkWindow* t = TopWindow();
  if (t && !gtk_window_is_active(t) && gtk_widget_get_visible(GTK_WIDGET(t)) &&
      gtk_window_get_window_type(t) == GTK_WINDOW_TOPLEVEL)
    gtk_window_present(t);
  // A native control keeps the keyboard in its inner widget, which goes before the window around
  // it.
  gtk_widget_grab_focus(control_ ? control_ : hnd_);
  return prev;
}

int Zwnd2::GetAnyFocus() { return Ctx().focus ? 1 : 0; }

int Zwnd2::IsKeyDown(int key) {
  // The negative codes -1, -2 and -3 stand for Shift, Control and Alt. Whatever falls outside the
  // table of 256 keys counts as not pressed.
  int vk = key == -1 ? kVkShift : key == -2 ? kVkControl : key == -3 ? kVkMenu : key;
  if (vk < 0 || vk > 255) return 0;
  return Ctx().keys[vk] ? 0xFF : 0;
}

int Zwnd2::GetKeyCode(int vk) { return KeyCodeOf(vk, IsKeyDown(-2) != 0); }

void Zwnd2::SetCursorShape(int shape) {
  static const char* const kNames[] = {
      "default",     "crosshair",   "progress",   "help",       "text",
      "not-allowed", "move",        "nesw-resize", "ns-resize", "nwse-resize",
      "ew-resize",   nullptr,       "wait",
  };
  // The shape is an index into kNames, so the bounds have to match its 13 entries. Entry 11 has no
  // name and is made from a stock GDK cursor instead.
  if (shape < 0 || shape > 12 || !hnd_) return;
  GdkDisplay* d = gtk_widget_get_display(hnd_);
  GdkCursor* c = shape == 11 ? gdk_cursor_new_for_display(d, GDK_CENTER_PTR)
                             : gdk_cursor_new_from_name(d, kNames[shape]);
  // The cursor theme may lack a name; the plain arrow takes its place.
  if (!c) c = gdk_cursor_new_from_name(d, "default");
  if (cursor_) g_object_unref(cursor_);
  // Kept by the object, so that ApplyCursor can also set it later, if the window is not realized
  // yet.
  cursor_ = c;
  ApplyCursor();
}

void Zwnd2::ApplyCursor() {
  if (hnd_ && cursor_ && gtk_widget_get_realized(hnd_))
    gdk_window_set_cursor(gtk_widget_get_window(hnd_), cursor_);
}

int Zwnd2::MoveCursor(int x, int y) {
  if (!WinInit()) return 0;
  GdkDisplay* d = gdk_display_get_default();
  GdkSeat* seat = gdk_display_get_default_seat(d);
  GdkDevice* p = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!p) return 0;
  gdk_device_warp(p, gdk_display_get_default_screen(d), x, y);
  return 1;
}

// The grab needs a realized window; without one nothing is captured, though the result is 1 all
// the same. Pointer events then go to this window until ReleaseMouse.
int Zwnd2::CaptureMouse() {
  if (hnd_ && gtk_widget_get_realized(hnd_)) {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(hnd_));
    gdk_seat_grab(seat, gtk_widget_get_window(hnd_), GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE,
                  nullptr, nullptr, nullptr, nullptr);
  }
  return 1;
}

int Zwnd2::ReleaseMouse() {
  if (WinInit()) gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
  return 1;
}

// ============================================================================================
// Timers and wake-ups
// ============================================================================================

namespace {

struct TimerRef {
  GtkWidget* hnd;  // not owned: the source dies with the native window
  int id;
};

gboolean OnTimerTick(gpointer p) {
  auto* t = static_cast<TimerRef*>(p);
  // The handler may stop this very timer. Its source is destroyed then, and the result below no
  // longer matters.
  WndProc(t->hnd, kWmTimer, static_cast<ZWParam>(t->id), 0);
  return G_SOURCE_CONTINUE;
}

void FreeTimer(gpointer p) { delete static_cast<TimerRef*>(p); }

}  // namespace

// Starting an id that is already running replaces it. The interval is at least 10 ms, so a request
// for 0 fires every 10 ms. Id 0 is valid but returned as 1, since 0 means failure.
int Zwnd2::StartTimer(int id, int ms) {
  if (!hnd_) return 0;
  StopTimer(id);
  // GLib calls FreeTimer when the source is removed, so StopTimer and KillTimers need not free the
  // TimerRef.
  guint src = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(std::max(ms, 10)),
                                 OnTimerTick, new TimerRef{hnd_, id}, FreeTimer);
  timers_[id] = src;
  return id != 0 ? id : 1;
}

int Zwnd2::StartTimer2(int id, int ms) {
  StartTimer(id, ms);
  return 1;
}

int Zwnd2::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return 0;
  // The id still names a live source, because OnTimerTick never ends one by itself; every removal
  // takes the entry out of timers_ as well.
  g_source_remove(it->second);
  timers_.erase(it);
  return 1;
}

void Zwnd2::KillTimers() {
  for (auto& [id, src] : timers_) g_source_remove(src);
  timers_.clear();
}

// Any thread: wake_ is set once at creation and lives as long as the object.
int Zwnd2::Wake(int delayMs) { return wake_ ? wake_->Wake(delayMs) : 0; }

void Zwnd2::DeliverWake() {
  // A wake-up may arrive after the native window has gone.
  if (hnd_) WndProc(hnd_, kWmUser, 0, 0);
}

// ============================================================================================
// Caret
// ============================================================================================

namespace {

// Marks only the caret's own rectangle for drawing. Callers that move or remove the caret have to
// call it while the old place is still stored.
void RedrawCaret() {
  CaretState& c = Ctx().caret;
  if (c.owner && c.owner->Widget())
    gtk_widget_queue_draw_area(c.owner->Widget(), c.x, c.y, std::max(c.width, 1),
                               std::max(c.height, 1));
}

gboolean OnCaretBlink(gpointer) {
  CaretState& c = Ctx().caret;
  c.blinkOn = !c.blinkOn;
  RedrawCaret();
  return G_SOURCE_CONTINUE;
}

void StopBlink() {
  CaretState& c = Ctx().caret;
  if (c.blinkSource) g_source_remove(c.blinkSource);
  c.blinkSource = 0;
}

void StartBlink() {
  CaretState& c = Ctx().caret;
  StopBlink();
  // Each start begins with the caret visible and a full interval ahead, so it does not vanish
  // right after a move.
  c.blinkOn = true;
  c.blinkSource = g_timeout_add(kCaretBlinkMs, OnCaretBlink, nullptr);
}

}  // namespace

// caret_ is -1 without a caret, 0 while it is hidden and 1 while it is shown. A second call
// succeeds without changing the size; DelCaret has to come first for that.
int Zwnd2::NvoCaret(int width, int height) {
  if (caret_ != -1) return 1;
  if (!hnd_) return 0;
  CaretState& c = Ctx().caret;
  // One caret per process: making one takes it from any other window.
  if (c.owner && c.owner != this) {
    // Done while the owner is still the other window, whose area has to be painted again.
    RedrawCaret();
    StopBlink();
  }
  c.owner = this;
  c.width = std::max(width, 1);
  c.height = std::max(height, 1);
  c.shown = false;
  caret_ = 0;
  return 1;
}

int Zwnd2::ShowCaret() {
  if (caret_ != 0) return 0;
  caret_ = 1;
  CaretState& c = Ctx().caret;
  // Another window may have taken the caret since; then only this window's own state changes.
  if (c.owner == this) {
    c.shown = true;
    StartBlink();
    RedrawCaret();
  }
  return 1;
}

int Zwnd2::HideCaret() {
  if (caret_ != 1) return 0;
  caret_ = 0;
  CaretState& c = Ctx().caret;
  if (c.owner == this) {
    // Cleared before the redraw is requested, so that the next paint finds the caret hidden.
    c.shown = false;
    StopBlink();
    RedrawCaret();
  }
  return 1;
}

int Zwnd2::DelCaret() {
  if (caret_ == -1) return 0;
  caret_ = -1;
  CaretState& c = Ctx().caret;
  if (c.owner == this) {
    StopBlink();
    // Needs the owner and the rectangle, which the reset below wipes out.
    RedrawCaret();
    int x = c.x, y = c.y;
    c = CaretState{};
    c.x = x, c.y = y;  // the position outlives the caret
  }
  return 1;
}

// Moves the one caret of the process, whichever window owns it. Both the old and the new place are
// redrawn, and a shown caret starts its blink afresh so that it stays visible while it moves.
int Zwnd2::MoveCaret(int x, int y) {
  CaretState& c = Ctx().caret;
  if (!c.owner) return 0;
  RedrawCaret();
  c.x = x;
  c.y = y;
  if (c.shown) StartBlink();
  RedrawCaret();
  return 1;
}

// Gives the last position even when no window owns a caret, since DelCaret keeps it.
int Zwnd2::GetCaretXY(int* x, int* y) {
  const CaretState& c = Ctx().caret;
  if (x) *x = c.x;
  if (y) *y = c.y;
  return 1;
}

// ============================================================================================
// Text, messages, dialogs and the clipboard
// ============================================================================================

int Zwnd2::SetTxt(const zchar* text) {
  if (!hnd_) return 0;
  title_ = text ? text : u"";
  std::string t = ToUtf8(title_);
  if (top_) gtk_window_set_title(top_, t.c_str());
  if (control_) {
    if (GTK_IS_ENTRY(control_))
      gtk_entry_set_text(GTK_ENTRY(control_), t.c_str());
    else if (GTK_IS_BUTTON(control_))
      gtk_button_set_label(GTK_BUTTON(control_), t.c_str());
    else if (GTK_IS_SCROLLED_WINDOW(control_)) {
      // A multi-line edit field is a text view inside a scrolled window, so the text belongs to
      // the inner widget.
      GtkWidget* tv = gtk_bin_get_child(GTK_BIN(control_));
      if (GTK_IS_TEXT_VIEW(tv))
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(tv)), t.c_str(), -1);
    }
  }
  return 1;
}

int Zwnd2::GetTxt(zchar* buffer, int maxChars) {
  if (!buffer || maxChars <= 0) return 0;
  std::u16string t = title_;
  // What the user types changes the widget and not title_, so edit controls are read directly.
  if (control_ && GTK_IS_ENTRY(control_)) t = FromUtf8(gtk_entry_get_text(GTK_ENTRY(control_)));
  if (control_ && GTK_IS_SCROLLED_WINDOW(control_)) {
    GtkWidget* tv = gtk_bin_get_child(GTK_BIN(control_));
    if (GTK_IS_TEXT_VIEW(tv)) {
      GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(tv));
      GtkTextIter s, e;
      gtk_text_buffer_get_bounds(b, &s, &e);
      char* u = gtk_text_buffer_get_text(b, &s, &e, FALSE);
      t = FromUtf8(u);
      // GTK returns a copy of the text that the caller has to free.
      g_free(u);
    }
  }
  // One place is kept for the terminating zero: a text of 25 units in a buffer of 10 gives 9 units
  // and returns 9. Longer text is cut without notice.
  int n = std::min(static_cast<int>(t.size()), maxChars - 1);
  std::memcpy(buffer, t.data(), sizeof(zchar) * n);
  buffer[n] = 0;
  return n;
}

int Zwnd2::ShowMsg(const zchar* text, const zchar* caption, int type, int) {
  return ShowMsgBox(TopWindow(), text, caption, type);
}

int Zwnd2::ShowSaveDlg(zchar* path, int pathChars, const zchar* filter, const zchar* folder,
                       const zchar* title) {
  return RunFileDlg(TopWindow(), false, path, pathChars, false, filter, folder, title);
}

int Zwnd2::ShowOpenDlg(zchar* path, int pathChars, int mustExist, const zchar* filter,
                       const zchar* folder, const zchar* title) {
  return RunFileDlg(TopWindow(), true, path, pathChars, mustExist != 0, filter, folder, title);
}

namespace {
thread_local int comDepth = 0;  // InitCom calls of this thread not yet ended
}

// Returns 1 only for the outermost call on a thread: two calls in a row give 1 and 0, and it takes
// two EndCom calls before the next one gives 1 again.
int Zwnd2::InitCom() { return comDepth++ == 0 ? 1 : 0; }

void Zwnd2::EndCom() {
  if (comDepth > 0) --comDepth;
}

VntZ* Zwnd2::GetParentSink() { return parent_ ? parent_->sink_ : nullptr; }

ZLParam Zwnd2::SendMsg(unsigned msg, ZWParam wParam, ZLParam lParam) {
  // Calls the window procedure directly, so the message has been handled when this returns.
  return hnd_ ? WndProc(hnd_, msg, wParam, lParam) : 0;
}

int Zwnd2::SetClipTxt(const void* data, int length, int format) {
  return ClipWrite(data, length, format);
}

const zchar* Zwnd2::GetClipTxt(int privateFormat) {
  // The member holds the text, so the returned pointer lasts until the next call replaces it.
  clipTxt_ = ClipRead(privateFormat != 0);
  return clipTxt_.get();
}

DevCon* Zwnd2::NvoPrnDevCon(const zchar* printer, int showSetup, int landscape, int paperCode,
                            int paperWidth, int paperLength, int ignored, int monochrome,
                            int collate, int copies, int lastPage, int* ok) {
  return zapi::PrnNvoDevCon(this, printer, showSetup, landscape, paperCode, paperWidth,
                            paperLength, ignored, monochrome, collate, copies, lastPage, ok);
}

DevCon* Zwnd2::NvoPrnDlgDevCon(const zchar*, int, int, int paperWidth, int paperLength, int,
                               int, int, int copies, int* ok) {
  // Only the paper size and the number of copies are passed on; the unnamed parameters have no
  // effect.
  return zapi::PrnNvoDlgDevCon(GetHnd(), paperWidth, paperLength, copies, ok);
}

// ============================================================================================
// MDI
// ============================================================================================

namespace {

void OnMdiAreaDestroy(GtkWidget* w, gpointer) {
  // A newer area may have taken the place of the one being destroyed.
  if (Ctx().mdiArea == w) Ctx().mdiArea = nullptr;
}

}  // namespace

// Makes the box that holds the MDI children and publishes it in Ctx().mdiArea, where MakeNative
// looks for it. It has to run before NvoVntMdi, whose children get no native window without it.
int Zwnd2::NvoMdiArea() {
  if (!hnd_) return 0;
  int cw, ch;
  ClientSize(&cw, &ch);
  GtkWidget* area = zbox_new();
  g_object_set_data(G_OBJECT(area), kKeyCls, GINT_TO_POINTER(static_cast<int>(WndCls::Control)));
  g_signal_connect(area, "destroy", G_CALLBACK(OnMdiAreaDestroy), nullptr);
  zbox_put(ZBOX(hnd_), area, 0, 0, std::max(cw, 1), std::max(ch, 1));
  gtk_widget_show(area);
  Ctx().mdiArea = area;
  return 1;
}

Zwnd* Zwnd2::NvoVntMdi(const zchar* title, int x, int y, int width, int height, VntZ* sink) {
  WndStyle s;
  s.cls = WndCls::MdiChild;
  s.kind = 2;
  s.mdiChild = true;
  Zwnd2* z = Create(s, title, x, y, width, height, sink, this);
  if (z->hnd_) {
    GtkWindow* t = z->TopWindow();
    // Takes the focus only within the active window, so that a new child does not pull it away
    // from another program.
    if (t && gtk_window_is_active(t)) gtk_widget_grab_focus(z->hnd_);
  }
  return z;
}

// Arranges the visible children of the MDI area. They are first gathered into a vector, because
// bringing one to the top reorders the box's own list.
void Zwnd2::MdiCommand(int cmd) {
  GtkWidget* area = Ctx().mdiArea;
  if (!area) return;
  std::vector<Zwnd2*> kids;
  GList* l = zbox_children(ZBOX(area));
  for (GList* i = l; i; i = i->next) {
    auto* z = static_cast<Zwnd2*>(g_object_get_data(G_OBJECT(i->data), kKeyOwner));
    if (z && gtk_widget_get_visible(GTK_WIDGET(i->data))) kids.push_back(z);
  }
  g_list_free(l);
  if (kids.empty()) return;
  Zwnd2* first = kids.back();  // the top of the stacking order
  GtkAllocation a;
  gtk_widget_get_allocation(area, &a);
  int aw = a.width, ah = a.height;
  // The frame's client size goes before the allocation, which may lag behind until the next layout
  // pass.
  if (first->parent_) first->parent_->ClientSize(&aw, &ah);
  switch (cmd) {
    case 0: first->SetMaximized(false); break;
    case 1: first->SetMaximized(true); break;
    case 2: {  // cascade: each child a step down and right, two thirds of the area
      constexpr int kStep = 24;
      int i = 0;
      for (Zwnd2* z : kids) {
        // Cleared directly, since SetMaximized would first move the child to its old rectangle. In
        // an area of 900 by 600 the third child gets (48, 48) and a size of 600 by 400.
        z->maximized_ = false;
        z->MoveTo(i * kStep, i * kStep, aw * 2 / 3, ah * 2 / 3, true);
        // Going from the bottom up, this leaves the children in the same relative order, with the
        // last one on top.
        z->BringToTop();
        ++i;
      }
      break;
    }
    case 3: {  // tile: a grid of equal cells
      int n = static_cast<int>(kids.size());
      int cols = 1;
      while (cols * cols < n) ++cols;
      // The smallest square that holds them all sets the columns, and the rows are rounded up: 5
      // children give 3 columns and 2 rows, and the fourth one starts the second row.
      int rows = (n + cols - 1) / cols;
      for (int i = 0; i < n; ++i) {
        kids[i]->maximized_ = false;
        int c = i % cols, r = i / cols;
        // Multiplying before dividing keeps the rounding from adding up: 1000 pixels in 3 columns
        // start at 0, 333 and 666.
        kids[i]->MoveTo(c * aw / cols, r * ah / rows, aw / cols, ah / rows, true);
      }
      break;
    }
    default: break;  // no child is ever minimized to an icon
  }
}
