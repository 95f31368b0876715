// The pixels of a box of a window's client area as the screen shows it.
#pragma once

#include <functional>

#include <gtk/gtk.h>

#include "zapi/win/Zwnd2.h"

// How many pixels of the box (window coordinates) keep(rgb, the box's first rgb) takes.
inline int CountPixels(Zwnd2* z, int x, int y, int w, int h,
                       const std::function<bool(guint32, guint32)>& keep) {
  if (!z || w <= 0 || h <= 0) return 0;
  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf* pb = gdk_pixbuf_get_from_window(gtk_widget_get_window(z->Widget()), x, y, w, h);
  if (!pb) return 0;
  const int stride = gdk_pixbuf_get_rowstride(pb), step = gdk_pixbuf_get_n_channels(pb);
  const guchar* px = gdk_pixbuf_get_pixels(pb);
  auto rgb = [](const guchar* p) { return static_cast<guint32>((p[0] << 16) | (p[1] << 8) | p[2]); };
  int n = 0;
  for (int r = 0; r < gdk_pixbuf_get_height(pb); ++r) {
    for (int c = 0; c < gdk_pixbuf_get_width(pb); ++c) n += keep(rgb(px + r * stride + c * step), rgb(px));
  }
  g_object_unref(pb);
  return n;
}
