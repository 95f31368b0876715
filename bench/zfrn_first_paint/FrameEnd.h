// Ends a GTK process at its first frame, or once it has drawn that many resizes of its window,
// each in a frame of its own. Both sides of the first-paint comparison end through this one
// hook, so they stop at the same point of their frames.
#pragma once

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>

namespace frame_end {

inline int resizes = 0;       // resizes still to draw after the first frame
inline bool pending = false;  // a frame is being drawn that the next step waits for
inline int width = 0, height = 0;
inline GtkWindow* top = nullptr;

// After the paint of a frame that drew the window: the end, or the next resize.
inline void AfterPaint(GdkFrameClock*, gpointer) {
  if (!pending) return;
  if (resizes <= 0) {
    gdk_display_sync(gdk_display_get_default());
    _exit(0);
  }
  --resizes;
  pending = false;
  if (width == 0) gtk_window_get_size(top, &width, &height);
  // Narrower and back: every resize changes the width the page is laid out to.
  gtk_window_resize(top, resizes % 2 ? width - 40 : width, height);
}

// A widget of a top-level window draws: the frame's paint is waited for.
inline void Drawn(GtkWidget* w) {
  if (pending) return;
  GtkWidget* t = gtk_widget_get_toplevel(w);
  if (!GTK_IS_WINDOW(t) || gtk_window_get_window_type(GTK_WINDOW(t)) != GTK_WINDOW_TOPLEVEL)
    return;
  if (!top) {
    top = GTK_WINDOW(t);
    g_signal_connect(gtk_widget_get_frame_clock(t), "after-paint", G_CALLBACK(AfterPaint),
                     nullptr);
  }
  pending = true;
}

inline gboolean OnDraw(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  Drawn(GTK_WIDGET(g_value_get_object(&params[0])));
  return TRUE;
}

inline gboolean OnWindowDraw(GtkWidget* w, cairo_t*, gpointer) {
  Drawn(w);
  return FALSE;
}

// After gtk_init: the number of resizes comes from ZELV_BENCH_RESIZES (none when unset).
// GTK emits "draw" only for widgets that have a handler of it, which the client's windows
// have: the hook sees them. A window without one is watched through Watch.
inline void Arm() {
  if (const char* n = std::getenv("ZELV_BENCH_RESIZES")) resizes = std::atoi(n);
  g_signal_add_emission_hook(g_signal_lookup("draw", GTK_TYPE_WIDGET), 0, OnDraw, nullptr,
                             nullptr);
}

inline void Watch(GtkWidget* window) {
  g_signal_connect(window, "draw", G_CALLBACK(OnWindowDraw), nullptr);
}

}  // namespace frame_end
