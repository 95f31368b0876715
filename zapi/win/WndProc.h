// The window procedures: native messages of the five window classes, their default
// processing, and the GTK signals that turn GDK events into those messages.
#pragma once

#include <cstdint>

#include <gtk/gtk.h>

#include "win/WinTypes.h"
#include "zapi/win/WinCtx.h"

inline ZLParam MakeLParam(int lo, int hi) {
  return static_cast<ZLParam>(static_cast<uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
inline ZWParam MakeWParam(int lo, int hi) { return static_cast<ZWParam>(MakeLParam(lo, hi)); }
inline int LoWord(uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
inline int HiWord(uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }

// Scroll codes of WM_HSCROLL and WM_VSCROLL.
enum : int {
  kSbLineUp = 0, kSbLineDown = 1, kSbPageUp = 2, kSbPageDown = 3, kSbThumbPosition = 4,
  kSbThumbTrack = 5, kSbTop = 6, kSbBottom = 7, kSbEndScroll = 8,
};
// WM_SIZE kinds and system commands.
enum : int { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };
inline constexpr unsigned kScKeyMenu = 0xF100;
// The first command id of the MDI window list.
inline constexpr int kMdiFirstChild = 100;

// The procedure of a native window: its attached object's dispatcher, or default
// processing when none is attached. *defaulted (when given) tells whether default
// processing ran, so that GTK goes on with its own handling of the event.
ZLParam WndProc(GtkWidget* hnd, unsigned msg, ZWParam wParam, ZLParam lParam,
                bool* defaulted = nullptr);

// Default processing of a native window of the class.
ZLParam DefProc(GtkWidget* hnd, WndCls cls, unsigned msg, ZWParam wParam, ZLParam lParam,
                bool* defaulted);

// Posts a message: it reaches the window's procedure from the loop, unless the native
// window is gone by then.
void PostMsg(GtkWidget* hnd, unsigned msg, ZWParam wParam, ZLParam lParam);

// Connects the GDK events of a client area and of a top-level window to the procedure.
void ConnectClient(GtkWidget* box, WndCls cls);
void ConnectTop(GtkWindow* top, GtkWidget* box);
// A native control reports only its destruction.
void ConnectDestroy(GtkWidget* control);
