// The window procedures and the translation of GDK events into their messages.
//
// Sections:
//   Procedure entry and posting
//   The four class dispatchers
//   Default processing
//   Keyboard translation
//   Mouse translation
//   Other GDK events
#include "zapi/win/WndProc.h"

#include <cmath>
#include <cstdlib>

#include "shared/ztext.h"
#include "win/VntZ.h"
#include "zapi/win/KeyMap.h"
#include "zapi/win/Zwnd2.h"
#include "zapi/win/ZBox.h"

// ============================================================================================
// Procedure entry and posting
// ============================================================================================

namespace {

WndCls ClsOf(GtkWidget* hnd) {
  return static_cast<WndCls>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(hnd), "zcls")));
}

Zwnd2* OwnerOf(GtkWidget* hnd) {
  return static_cast<Zwnd2*>(g_object_get_data(G_OBJECT(hnd), "zowner"));
}

}  // namespace

ZLParam WndProc(GtkWidget* hnd, unsigned msg, ZWParam wParam, ZLParam lParam, bool* defaulted) {
  if (defaulted) *defaulted = false;
  if (!hnd) return 0;
  bool def = false;
  ZLParam r;
  if (Zwnd2* z = Zwnd2::FromWidget(hnd))
    r = z->Dispatch(msg, wParam, lParam, &def);
  else
    r = DefProc(hnd, ClsOf(hnd), msg, wParam, lParam, &def);
  if (defaulted) *defaulted = def;
  return r;
}

namespace {

struct Posted {
  GtkWidget* hnd;  // referenced until delivered
  unsigned msg;
  ZWParam wParam;
  ZLParam lParam;
};

gboolean OnPosted(gpointer p) {
  auto* m = static_cast<Posted*>(p);
  if (!gtk_widget_in_destruction(m->hnd) && OwnerOf(m->hnd))
    WndProc(m->hnd, m->msg, m->wParam, m->lParam);
  g_object_unref(m->hnd);
  delete m;
  return G_SOURCE_REMOVE;
}

}  // namespace

void PostMsg(GtkWidget* hnd, unsigned msg, ZWParam wParam, ZLParam lParam) {
  if (!hnd) return;
  g_object_ref(hnd);
  g_idle_add_full(G_PRIORITY_DEFAULT, OnPosted, new Posted{hnd, msg, wParam, lParam}, nullptr);
}

// ============================================================================================
// The four class dispatchers
// ============================================================================================

namespace {

// Every callback is guarded: what it throws is dropped and it counts as having returned 0.
template <typename F>
int Guard(F&& f) {
  try {
    return f();
  } catch (...) {
    return 0;
  }
}

int X(ZLParam lp) { return LoWord(static_cast<uintptr_t>(lp)); }
int Y(ZLParam lp) { return HiWord(static_cast<uintptr_t>(lp)); }
int Repeat(ZLParam lp) { return LoWord(static_cast<uintptr_t>(lp)); }
int Vk(ZWParam wp) { return static_cast<int>(wp); }

void PostQuit(int code) {
  WinCtx& c = Ctx();
  c.quitPosted = true;
  c.quitCode = code;
  if (c.loopDepth > 0 && gtk_main_level() > 0) gtk_main_quit();
}

// The callback a message reaches, with its arguments taken from the message as every
// class passes them. -> the callback's result (0 when it threw or there is none).
int CallSink(VntZ* s, unsigned msg, ZWParam wp, ZLParam lp) {
  return Guard([&]() -> int {
    switch (msg) {
      case kWmDestroy: return s->OnDestroy(msg, wp, lp);
      case kWmSize: return s->OnSize(msg, wp, lp);
      case kWmSetFocus: return s->OnSetFocus(msg, wp, lp);
      case kWmKillFocus: return s->OnKillFocus(msg, wp, lp);
      case kWmClose: return s->OnClose(msg, wp, lp);
      case kWmMove: return s->OnMove(static_cast<int16_t>(X(lp)), static_cast<int16_t>(Y(lp)), lp);
      case kWmNcLButtonDown:
      case kWmNcRButtonDown: return s->OnNcButtonDown(static_cast<int>(wp), X(lp), lp);
      case kWmKeyDown: return s->OnVkDown(Vk(wp), Repeat(lp), lp);
      case kWmKeyUp: return s->OnVkUp(Vk(wp), Repeat(lp), lp);
      case kWmChar: return s->OnChar(Vk(wp), Repeat(lp), lp);
      case kWmSysKeyDown: return s->OnSysVkDown(Vk(wp), Repeat(lp), lp);
      case kWmSysKeyUp: return s->OnSysVkUp(Vk(wp), Repeat(lp), lp);
      case kWmTimer: return s->OnTimer(static_cast<int>(wp), 0, lp);
      case kWmHScroll: return s->OnScroll(0, LoWord(wp), HiWord(wp));
      case kWmVScroll: return s->OnScroll(1, LoWord(wp), HiWord(wp));
      case kWmMouseMove: return s->OnMouseMove(X(lp), Y(lp));
      case kWmLButtonDown: return s->OnLButtonDown(X(lp), Y(lp));
      case kWmLButtonUp: return s->OnLButtonUp(X(lp), Y(lp));
      case kWmLButtonDblClk: return s->OnLButtonDblClk(X(lp), Y(lp));
      case kWmRButtonDown: return s->OnRButtonDown(X(lp), Y(lp));
      case kWmRButtonUp: return s->OnRButtonUp(X(lp), Y(lp));
      // The native delta counts away from the user; owners get it the other way round.
      case kWmMouseWheel: return s->OnMouseWheel(LoWord(wp), -static_cast<int16_t>(HiWord(wp)));
      case kWmCommand: return s->OnCommand(LoWord(wp), wp, lp);
      case kWmInitMenuPopup: return s->OnInitMenuPopup(reinterpret_cast<HMENU>(wp), wp, lp);
      case kWmMenuSelect: return s->OnMenuSelect(LoWord(wp), reinterpret_cast<HMENU>(lp), lp);
      case kWmUser: {
        int result = 0;
        return s->OnUser(&result, wp, lp);
      }
      default: return 0;
    }
  });
}

}  // namespace

// Each class's table: which messages reach the owner, what follows, and what the
// procedure answers. What a table does not name goes to default processing.
ZLParam Zwnd2::Dispatch(unsigned msg, ZWParam wp, ZLParam lp, bool* defaulted) {
  std::shared_ptr<bool> alive = alive_;  // callbacks may delete this window
  GtkWidget* hnd = hnd_;
  VntZ* s = sink_;
  auto def = [&]() -> ZLParam {
    return *alive ? DefProc(hnd, style_.cls, msg, wp, lp, defaulted) : 0;
  };
  auto call = [&] { return CallSink(s, msg, wp, lp); };
  // The owner is forgotten, then deleted; its destructor may delete this window too.
  auto destroySink = [&]() {
    if (*alive) sink_ = nullptr;
    Guard([&] {
      delete s;
      return 0;
    });
  };
  // Destruction of the plain and light classes: tell the owner, stop the wake-ups, detach.
  auto destroyed = [&]() -> ZLParam {
    call();
    if (*alive) {
      StopWake();
      Detach();
    }
    destroySink();
    return 1;
  };
  if (!s) {
    if (msg == kWmPaint) {
      PaintPending();
      return 0;
    }
    if (msg == kWmDestroy && style_.cls == WndCls::Frame) {
      Detach();
      PostQuit(0);
      return 0;
    }
    return def();
  }

  switch (style_.cls) {
    case WndCls::Main:  // "WX73!"
      switch (msg) {
        case kWmDestroy: return destroyed();
        case kWmPaint: PaintPending(); return 0;
        case kWmClose:
          if (call() == 0 && *alive) DestroyNative();  // non-zero keeps the window
          return 0;
        case kWmSettingChange:
        case kWmDisplayChange:
          Show(3);
          if (*alive) PaintNow();
          if (*alive) FitVntScreen();
          return 0;
        case kWmNcLButtonDown:
        case kWmNcRButtonDown: call(); return def();
        case kWmChar:
          // A character of a key that was already up and is released carries nothing.
          if ((static_cast<uint32_t>(lp) & 0xC0000000u) != 0xC0000000u) call();
          return 0;
        case kWmCommand: return 0;
        case kWmSysKeyDown:
        case kWmSysKeyUp: return call() ? 0 : def();
        case kWmSysCommand:
          if ((wp & 0xFFF0) == kScKeyMenu) return 1;  // Alt alone opens no system menu
          return def();
        case kWmTimer:
          // Timer 1 is the clock of the page window, wanted only when started normally.
          if (wp != 1 || StartFlag() != 0) call();
          return 0;
        case kWmSize: case kWmSetFocus: case kWmKillFocus: case kWmKeyDown: case kWmKeyUp:
        case kWmHScroll: case kWmVScroll: case kWmMouseMove: case kWmLButtonDown:
        case kWmLButtonUp: case kWmLButtonDblClk: case kWmRButtonDown: case kWmRButtonUp:
        case kWmMouseWheel: case kWmUser:
          call();
          return 0;
        default: return def();
      }

    case WndCls::Lite:  // "WX73A!" and "WX73D!": no right button, size, close, timer or system keys
    case WndCls::Bare:
      switch (msg) {
        case kWmDestroy: return destroyed();
        case kWmPaint: PaintPending(); return 0;
        case kWmSettingChange:
        case kWmDisplayChange: FitVntScreen(); return 0;
        case kWmCommand: return HiWord(wp) == 0 ? 0 : def();
        case kWmSetFocus: case kWmKillFocus: case kWmKeyDown: case kWmKeyUp: case kWmChar:
        case kWmHScroll: case kWmVScroll: case kWmMouseMove: case kWmLButtonDown:
        case kWmLButtonUp: case kWmLButtonDblClk: case kWmMouseWheel: case kWmUser:
          call();
          return 0;
        default: return def();
      }

    case WndCls::Frame:  // "WX73B!"
      switch (msg) {
        case kWmDestroy:
          call();
          if (*alive) Detach();
          PostQuit(0);  // the framework deletes its frame itself
          return 0;
        case kWmPaint: PaintPending(); return 0;
        case kWmSettingChange:
        case kWmDisplayChange: FitVntScreen(); return 0;
        case kWmContextMenu: return 0;
        case kWmMove: case kWmSize: case kWmNcLButtonDown: case kWmNcRButtonDown:
          call();
          return def();
        case kWmCommand:
          // Menu commands below 100; the ids above are the MDI window list.
          if (HiWord(wp) == 0 && lp == 0 && LoWord(wp) < kMdiFirstChild) call();
          return def();
        case kWmSetFocus: case kWmKillFocus: case kWmKeyDown: case kWmKeyUp: case kWmChar:
        case kWmInitMenuPopup: case kWmMenuSelect: case kWmUser:
          call();
          return 0;
        default: return def();
      }

    case WndCls::MdiChild:  // "WX73C!"
      switch (msg) {
        case kWmDestroy: destroySink(); return 0;  // no destruction callback
        case kWmPaint: PaintPending(); return 0;
        case kWmSettingChange:
        case kWmDisplayChange: FitVntScreen(); return 0;
        case kWmSize: case kWmSetFocus: call(); return def();
        case kWmHScroll: case kWmVScroll: call(); return 0;
        default: return def();
      }

    case WndCls::Control:
      return def();
  }
  return def();
}

// ============================================================================================
// Default processing
// ============================================================================================

ZLParam DefProc(GtkWidget* hnd, WndCls cls, unsigned msg, ZWParam wp, ZLParam, bool* defaulted) {
  Zwnd2* owner = OwnerOf(hnd);
  switch (msg) {
    case kWmClose:
      if (owner)
        owner->DestroyNative();
      else if (GtkWidget* t = gtk_widget_get_toplevel(hnd); GTK_IS_WINDOW(t))
        gtk_widget_destroy(t);
      return 0;
    case kWmPaint:
      if (owner) owner->Validate();  // painting begins and ends with nothing drawn
      return 0;
    case kWmSize:
      // The frame keeps its MDI client area over its whole client area.
      if (cls == WndCls::Frame && owner && Ctx().mdiArea &&
          gtk_widget_get_parent(Ctx().mdiArea) == hnd) {
        int w = 0, h = 0;
        owner->GetClientDim(&w, &h);
        zbox_move(ZBOX(hnd), Ctx().mdiArea, 0, 0, std::max(w, 1), std::max(h, 1));
        Zwnd2::MdiAreaResized(w, h);
      }
      return 0;
    case kWmSetFocus:
      if (cls == WndCls::MdiChild && owner) owner->BringToTop();
      return 0;
    case kWmCommand:
      // The MDI window list of the frame: activate that child.
      if (cls == WndCls::Frame && Ctx().mdiArea && LoWord(wp) >= kMdiFirstChild) {
        GList* l = zbox_children(ZBOX(Ctx().mdiArea));
        if (GList* n = g_list_nth(l, static_cast<guint>(LoWord(wp) - kMdiFirstChild))) {
          if (Zwnd2* z = OwnerOf(GTK_WIDGET(n->data))) {
            z->BringToTop();
            z->SetFocus();
          }
        }
        g_list_free(l);
      }
      return 0;
    case kWmKeyDown:
    case kWmKeyUp:
    case kWmChar:
    case kWmSysKeyDown:
    case kWmSysKeyUp:
    case kWmSysChar:
    case kWmSysCommand:
    case kWmNcLButtonDown:
    case kWmNcRButtonDown:
      // GTK goes on with the event: mnemonics, menu bar keys, window frame actions.
      if (defaulted) *defaulted = true;
      return 0;
    default:
      return 0;
  }
}

// ============================================================================================
// Keyboard translation
// ============================================================================================

class WndInput {
public:
  static gboolean OnKey(GtkWidget* top, GdkEventKey* e, gpointer);
  static gboolean OnButton(GtkWidget* w, GdkEventButton* e, gpointer);
  static gboolean OnMotion(GtkWidget* w, GdkEventMotion* e, gpointer);
  static gboolean OnScroll(GtkWidget* w, GdkEventScroll* e, gpointer);
  static gboolean OnFocusIn(GtkWidget* w, GdkEventFocus*, gpointer);
  static gboolean OnFocusOut(GtkWidget* w, GdkEventFocus*, gpointer);
  static gboolean OnDraw(GtkWidget* w, cairo_t* cr, gpointer);
  static void OnDestroy(GtkWidget* w, gpointer);
  static gboolean OnDelete(GtkWidget* top, GdkEvent*, gpointer box);
  static gboolean OnConfigure(GtkWidget* top, GdkEventConfigure* e, gpointer box);
  static gboolean OnWindowState(GtkWidget* top, GdkEventWindowState* e, gpointer box);
  static gboolean OnMap(GtkWidget* top, GdkEvent*, gpointer box);
  static void OnTopDestroy(GtkWidget* top, gpointer box);
  static void OnCommit(GtkIMContext*, const gchar* text, gpointer);

  static GtkIMContext* Im();

private:
  static void SyncModifiers(guint state, int vk, bool press);
};

namespace {

// The client that takes the keys of a top-level window: its focus widget when that is a
// client area of ours; keys of native controls stay with GTK.
GtkWidget* KeyTarget(GtkWidget* top) {
  GtkWidget* f = gtk_window_get_focus(GTK_WINDOW(top));
  if (f && IS_ZBOX(f) && OwnerOf(f)) return f;
  return nullptr;
}

bool WasDown(unsigned keycode, bool press) {
  WinCtx& c = Ctx();
  for (unsigned& k : c.downCodes) {
    if (k == keycode) {
      if (!press) k = 0;
      return true;
    }
  }
  if (press) {
    for (unsigned& k : c.downCodes)
      if (k == 0) {
        k = keycode;
        break;
      }
  }
  return false;
}

// The character messages go to the window whose key produced them.
struct CommitTarget {
  GtkWidget* hnd = nullptr;
  ZLParam lParam = 0;
};
CommitTarget commitTarget;

void SendChars(GtkWidget* hnd, const std::u16string& text, ZLParam lp) {
  for (zchar ch : text) {
    if (!OwnerOf(hnd)) return;
    WndProc(hnd, kWmChar, ch, lp);
  }
}

// The symbol of the event's key under the given modifiers.
unsigned KeyvalAt(GdkEventKey* e, guint state) {
  GdkKeymap* km = gdk_keymap_get_for_display(gdk_window_get_display(e->window));
  guint kv = 0;
  if (gdk_keymap_translate_keyboard_state(km, e->hardware_keycode, static_cast<GdkModifierType>(state),
                                          e->group, &kv, nullptr, nullptr, nullptr))
    return kv;
  return e->keyval;
}

}  // namespace

GtkIMContext* WndInput::Im() {
  static GtkIMContext* im = nullptr;
  if (!im) {
    im = gtk_im_multicontext_new();
    g_signal_connect(im, "commit", G_CALLBACK(OnCommit), nullptr);
  }
  return im;
}

void WndInput::OnCommit(GtkIMContext*, const gchar* text, gpointer) {
  GtkWidget* hnd = commitTarget.hnd ? commitTarget.hnd : Ctx().focus;
  if (!hnd || !text) return;
  SendChars(hnd, FromUtf8(text), commitTarget.hnd ? commitTarget.lParam : KeyLParam(0, false, false, false));
}

void WndInput::SyncModifiers(guint state, int vk, bool press) {
  uint8_t* k = Ctx().keys;
  struct Mod {
    int gen, l, r;
    guint mask;
  };
  static const Mod kMods[] = {
      {kVkShift, kVkLShift, kVkRShift, GDK_SHIFT_MASK},
      {kVkControl, kVkLControl, kVkRControl, GDK_CONTROL_MASK},
      {kVkMenu, kVkLMenu, kVkRMenu, GDK_MOD1_MASK},
  };
  for (const Mod& m : kMods) {
    if (vk == m.l || vk == m.r) {
      k[vk] = press;
      k[m.gen] = k[m.l] || k[m.r];
    } else if (!(state & m.mask)) {
      k[m.l] = k[m.r] = k[m.gen] = 0;
    } else {
      k[m.gen] = 1;
    }
  }
}

gboolean WndInput::OnKey(GtkWidget* top, GdkEventKey* e, gpointer) {
  WinCtx& c = Ctx();
  bool press = e->type == GDK_KEY_PRESS;
  unsigned base = KeyvalAt(e, 0);
  KeyRead read = ReadKey(base, KeyvalAt(e, e->state & ~(GDK_SHIFT_MASK | GDK_LOCK_MASK)),
                         (e->state & GDK_SHIFT_MASK) != 0);
  int vk = VkOfKeyval(read.keyval);
  if (!vk) vk = VkOfKeyval(e->keyval);
  bool wasDown = WasDown(e->hardware_keycode, press);
  int gvk = VkGeneric(vk);
  if (gvk == kVkShift || gvk == kVkControl || gvk == kVkMenu) {
    SyncModifiers(e->state, vk, press);
  } else {
    SyncModifiers(e->state, 0, press);
    if (vk) c.keys[vk] = press;
  }
  GtkWidget* hnd = KeyTarget(top);
  if (!hnd || !vk) {
    if (hnd && press) {  // keys without a virtual key may still type characters
      commitTarget = {hnd, KeyLParam(0, false, false, false)};
      gboolean used = gtk_im_context_filter_keypress(Im(), e);
      commitTarget = {};
      return used;
    }
    return FALSE;
  }
  bool shift = c.keys[kVkShift], ctrl = c.keys[kVkControl];
  bool alt = gvk == kVkMenu ? press || (e->state & GDK_MOD1_MASK) : c.keys[kVkMenu] != 0;
  if (press && gvk == kVkMenu) c.otherKeyWithAlt = false;
  if (press && gvk != kVkMenu && alt) c.otherKeyWithAlt = true;

  // MDI system keys: Ctrl+F4 closes the active child, Ctrl+F6 activates the next one.
  if (press && c.mdiArea && ctrl && !alt && (vk == kVkF4 || vk == kVkF6)) {
    GList* l = zbox_children(ZBOX(c.mdiArea));
    GList* last = g_list_last(l);
    if (last) {
      Zwnd2* z = OwnerOf(GTK_WIDGET(last->data));
      if (z && vk == kVkF4) WndProc(z->Widget(), kWmClose, 0, 0);
      if (z && vk == kVkF6 && l != last) {
        if (Zwnd2* first = OwnerOf(GTK_WIDGET(l->data))) {
          first->BringToTop();
          first->SetFocus();
        }
      }
    }
    g_list_free(l);
    return TRUE;
  }

  // Alt held without Ctrl, or F10, makes system keys. Alt released after another key is
  // a plain key-up.
  bool sys = (alt && !ctrl) || (vk == kVkF10 && !ctrl);
  if (!press && gvk == kVkMenu && c.otherKeyWithAlt) sys = false;
  unsigned msg = press ? (sys ? kWmSysKeyDown : kWmKeyDown) : (sys ? kWmSysKeyUp : kWmKeyUp);
  int scan = ScanOfKeycode(e->hardware_keycode);
  ZLParam lp = KeyLParam(scan, sys && alt, press ? wasDown : true, !press);

  g_object_ref(hnd);
  bool defaulted = false;
  WndProc(hnd, msg, static_cast<ZWParam>(gvk), lp, &defaulted);  // Shift, not left Shift

  // What the character translation makes of the key, after its key-down.
  if (press && !sys && OwnerOf(hnd) && !gtk_widget_in_destruction(hnd)) {
    int ch = 0;
    if (ctrl && !alt)
      ch = CtrlCharOf(base, shift);
    else if (!ctrl)
      ch = PlainCtrlCharOf(e->keyval);
    if (ch) {
      WndProc(hnd, kWmChar, static_cast<ZWParam>(ch), lp);
    } else if (!ctrl && !alt && read.types) {
      gtk_im_context_set_client_window(Im(), gtk_widget_get_window(hnd));
      commitTarget = {hnd, lp};
      gtk_im_context_filter_keypress(Im(), e);
      commitTarget = {};
    }
  } else if (!press && !sys && !ctrl) {
    gtk_im_context_filter_keypress(Im(), e);
  }
  g_object_unref(hnd);
  return defaulted ? FALSE : TRUE;
}

// ============================================================================================
// Mouse translation
// ============================================================================================

namespace {

// Key flags of a mouse message; the button of the event counts as it is after the event.
ZWParam MouseFlags(guint state, int button, bool press) {
  unsigned f = 0;
  if (state & GDK_BUTTON1_MASK) f |= kMkLButton;
  if (state & GDK_BUTTON3_MASK) f |= kMkRButton;
  if (state & GDK_BUTTON2_MASK) f |= kMkMButton;
  if (state & GDK_SHIFT_MASK) f |= kMkShift;
  if (state & GDK_CONTROL_MASK) f |= kMkControl;
  unsigned b = button == 1 ? unsigned{kMkLButton} : button == 3 ? unsigned{kMkRButton} : button == 2 ? unsigned{kMkMButton} : 0u;
  f = press ? (f | b) : (f & ~b);
  return f;
}

ZLParam PointLParam(double x, double y) {
  return MakeLParam(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

// Double clicks follow the native rule: the second press within the time and distance is
// the double click itself, in place of a second button-down.
struct LastPress {
  GtkWidget* hnd = nullptr;
  int button = 0;
  guint32 time = 0;
  double x = 0, y = 0;
};
LastPress lastPress;

bool IsDoubleClick(GtkWidget* hnd, GdkEventButton* e) {
  GtkSettings* s = gtk_widget_get_settings(hnd);
  int ms = 400, dist = 5;
  g_object_get(s, "gtk-double-click-time", &ms, "gtk-double-click-distance", &dist, nullptr);
  bool dbl = lastPress.hnd == hnd && lastPress.button == static_cast<int>(e->button) &&
             e->time - lastPress.time <= static_cast<guint32>(ms) &&
             std::abs(e->x - lastPress.x) <= dist && std::abs(e->y - lastPress.y) <= dist;
  if (dbl)
    lastPress = {};
  else
    lastPress = {hnd, static_cast<int>(e->button), e->time, e->x, e->y};
  return dbl;
}

bool OwnEvent(GtkWidget* w, GdkWindow* ev) { return ev == gtk_widget_get_window(w); }

}  // namespace

gboolean WndInput::OnButton(GtkWidget* w, GdkEventButton* e, gpointer) {
  if (!OwnEvent(w, e->window)) return FALSE;
  if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
  bool press = e->type == GDK_BUTTON_PRESS;
  uint8_t* k = Ctx().keys;
  int vk = e->button == 1 ? int{kVkLButton} : e->button == 3 ? int{kVkRButton} : e->button == 2 ? int{kVkMButton} : 0;
  if (vk) k[vk] = press;
  SyncModifiers(e->state, 0, press);
  unsigned msg;
  switch (e->button) {
    case 1: msg = press ? (IsDoubleClick(w, e) ? kWmLButtonDblClk : kWmLButtonDown) : kWmLButtonUp; break;
    case 3: msg = press ? (IsDoubleClick(w, e) ? kWmRButtonDblClk : kWmRButtonDown) : kWmRButtonUp; break;
    case 2: msg = press ? kWmMButtonDown : kWmMButtonUp; break;
    default: return FALSE;  // 4-7 are wheel buttons, delivered as scroll events
  }
  WndProc(w, msg, MouseFlags(e->state, static_cast<int>(e->button), press), PointLParam(e->x, e->y));
  return TRUE;
}

gboolean WndInput::OnMotion(GtkWidget* w, GdkEventMotion* e, gpointer) {
  if (!OwnEvent(w, e->window)) return FALSE;
  SyncModifiers(e->state, 0, false);
  WndProc(w, kWmMouseMove, MouseFlags(e->state, 0, false), PointLParam(e->x, e->y));
  return TRUE;
}

gboolean WndInput::OnScroll(GtkWidget* w, GdkEventScroll* e, gpointer) {
  if (!OwnEvent(w, e->window)) return FALSE;
  static double pending = 0;  // smooth scrolling, in notches towards the user
  int notches = 0;            // positive away from the user, as the wheel message counts
  switch (e->direction) {
    case GDK_SCROLL_UP: notches = 1; break;
    case GDK_SCROLL_DOWN: notches = -1; break;
    case GDK_SCROLL_SMOOTH: {
      double dx = 0, dy = 0;
      gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(e), &dx, &dy);
      pending += dy;
      while (pending >= 1) --notches, pending -= 1;
      while (pending <= -1) ++notches, pending += 1;
      break;
    }
    default: return TRUE;
  }
  SyncModifiers(e->state, 0, false);
  ZWParam flags = MouseFlags(e->state, 0, false);
  ZLParam at = PointLParam(e->x_root, e->y_root);  // the wheel message takes screen points
  for (; notches != 0; notches += notches > 0 ? -1 : 1) {
    int delta = notches > 0 ? kWheelDelta : -kWheelDelta;
    if (!OwnerOf(w)) break;
    WndProc(w, kWmMouseWheel, MakeWParam(static_cast<int>(flags), delta), at);
  }
  return TRUE;
}

// ============================================================================================
// Other GDK events
// ============================================================================================

gboolean WndInput::OnFocusIn(GtkWidget* w, GdkEventFocus*, gpointer) {
  HWND prev = reinterpret_cast<HWND>(Ctx().focus);
  Ctx().focus = w;
  gtk_im_context_set_client_window(Im(), gtk_widget_get_window(w));
  gtk_im_context_focus_in(Im());
  WndProc(w, kWmSetFocus, reinterpret_cast<ZWParam>(prev), 0);
  return FALSE;
}

gboolean WndInput::OnFocusOut(GtkWidget* w, GdkEventFocus*, gpointer) {
  if (Ctx().focus == w) Ctx().focus = nullptr;
  // Once our top level is no longer active, releases go elsewhere: no key stays down.
  GtkWidget* top = gtk_widget_get_toplevel(w);
  if (!GTK_IS_WINDOW(top) || !gtk_window_is_active(GTK_WINDOW(top))) {
    std::fill(std::begin(Ctx().keys), std::end(Ctx().keys), 0);
    std::fill(std::begin(Ctx().downCodes), std::end(Ctx().downCodes), 0);
  }
  gtk_im_context_focus_out(Im());
  WndProc(w, kWmKillFocus, 0, 0);
  return FALSE;
}

gboolean WndInput::OnDraw(GtkWidget* w, cairo_t* cr, gpointer) {
  Zwnd2* owner = OwnerOf(w);
  if (!owner) return FALSE;
  if (owner->invalid_ && !cairo_region_is_empty(owner->invalid_)) WndProc(w, kWmPaint, 0, 0);
  if ((owner = OwnerOf(w))) owner->Blit(cr);
  return FALSE;
}

void WndInput::OnDestroy(GtkWidget* w, gpointer) {
  if (Ctx().focus == w) Ctx().focus = nullptr;
  if (commitTarget.hnd == w) commitTarget = {};
  if (lastPress.hnd == w) lastPress = {};
  WndProc(w, kWmDestroy, 0, 0);
  if (Zwnd2* owner = OwnerOf(w)) owner->NativeGone();
  g_object_set_data(G_OBJECT(w), "zowner", nullptr);
  g_object_set_data(G_OBJECT(w), "zwnd", nullptr);
}

gboolean WndInput::OnDelete(GtkWidget*, GdkEvent*, gpointer box) {
  WndProc(static_cast<GtkWidget*>(box), kWmClose, 0, 0);
  return TRUE;  // the procedure decides whether the window goes
}

gboolean WndInput::OnConfigure(GtkWidget* top, GdkEventConfigure* e, gpointer box) {
  Zwnd2* owner = OwnerOf(static_cast<GtkWidget*>(box));
  if (!owner) return FALSE;
  int x = e->x, y = e->y;
  if (GdkWindow* gw = gtk_widget_get_window(top)) gdk_window_get_origin(gw, &x, &y);
  owner->ConfigureFromGtk(x, y, e->width, e->height);
  return FALSE;
}

gboolean WndInput::OnWindowState(GtkWidget*, GdkEventWindowState* e, gpointer box) {
  if (Zwnd2* owner = OwnerOf(static_cast<GtkWidget*>(box)))
    if (e->changed_mask & GDK_WINDOW_STATE_MAXIMIZED)
      owner->StateFromGtk((e->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0);
  return FALSE;
}

// The window manager's frame is known once the window is mapped.
gboolean WndInput::OnMap(GtkWidget* top, GdkEvent*, gpointer box) {
  Zwnd2* owner = OwnerOf(static_cast<GtkWidget*>(box));
  GdkWindow* gw = gtk_widget_get_window(top);
  if (!owner || !gw) return FALSE;
  GdkRectangle frame;
  gdk_window_get_frame_extents(gw, &frame);
  int x, y;
  gdk_window_get_origin(gw, &x, &y);
  int w = gdk_window_get_width(gw), h = gdk_window_get_height(gw);
  int l = x - frame.x, t = y - frame.y;
  int r = frame.width - w - l, b = frame.height - h - t;
  if (l >= 0 && t >= 0 && r >= 0 && b >= 0 &&
      (l != owner->decoL_ || t != owner->decoT_ || r != owner->decoR_ || b != owner->decoB_)) {
    owner->decoL_ = l, owner->decoT_ = t, owner->decoR_ = r, owner->decoB_ = b;
    owner->ApplyGeometry();  // keep the outer rectangle the owner asked for
  }
  return FALSE;
}

// The menu bar belongs to its menu: it leaves the window before the window's widgets go.
void WndInput::OnTopDestroy(GtkWidget*, gpointer box) {
  if (Zwnd2* owner = OwnerOf(static_cast<GtkWidget*>(box))) owner->SetMenuBar(nullptr);
}

// A cursor set before the window had its native window takes effect with it.
void OnRealize(GtkWidget* w, gpointer) {
  if (Zwnd2* owner = OwnerOf(w)) owner->ApplyCursor();
}

void ConnectClient(GtkWidget* box, WndCls) {
  gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                 GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK |
                                 GDK_FOCUS_CHANGE_MASK | GDK_KEY_PRESS_MASK |
                                 GDK_KEY_RELEASE_MASK);
  g_signal_connect(box, "draw", G_CALLBACK(WndInput::OnDraw), nullptr);
  g_signal_connect(box, "button-press-event", G_CALLBACK(WndInput::OnButton), nullptr);
  g_signal_connect(box, "button-release-event", G_CALLBACK(WndInput::OnButton), nullptr);
  g_signal_connect(box, "motion-notify-event", G_CALLBACK(WndInput::OnMotion), nullptr);
  g_signal_connect(box, "scroll-event", G_CALLBACK(WndInput::OnScroll), nullptr);
  g_signal_connect(box, "focus-in-event", G_CALLBACK(WndInput::OnFocusIn), nullptr);
  g_signal_connect(box, "focus-out-event", G_CALLBACK(WndInput::OnFocusOut), nullptr);
  g_signal_connect(box, "destroy", G_CALLBACK(WndInput::OnDestroy), nullptr);
  g_signal_connect_after(box, "realize", G_CALLBACK(OnRealize), nullptr);
}

void ConnectDestroy(GtkWidget* control) {
  g_signal_connect(control, "destroy", G_CALLBACK(WndInput::OnDestroy), nullptr);
}

void ConnectTop(GtkWindow* top, GtkWidget* box) {
  gtk_widget_add_events(GTK_WIDGET(top), GDK_STRUCTURE_MASK);
  g_signal_connect(top, "key-press-event", G_CALLBACK(WndInput::OnKey), nullptr);
  g_signal_connect(top, "key-release-event", G_CALLBACK(WndInput::OnKey), nullptr);
  g_signal_connect(top, "delete-event", G_CALLBACK(WndInput::OnDelete), box);
  g_signal_connect(top, "configure-event", G_CALLBACK(WndInput::OnConfigure), box);
  g_signal_connect(top, "window-state-event", G_CALLBACK(WndInput::OnWindowState), box);
  g_signal_connect(top, "map-event", G_CALLBACK(WndInput::OnMap), box);
  g_signal_connect(top, "destroy", G_CALLBACK(WndInput::OnTopDestroy), box);
}
