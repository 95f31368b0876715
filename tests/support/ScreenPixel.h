// One pixel of a window as the screen shows it, for tests that check what was drawn.
#pragma once

#include <gtk/gtk.h>

// The colour at (x, y) of the window as 0xRRGGBB, after the display has caught up;
// 0xFFFFFFFF when the pixel cannot be read (off the window, not shown).
inline guint32 WindowPixel(GdkWindow* w, int x, int y) {
  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf* pb = w ? gdk_pixbuf_get_from_window(w, x, y, 1, 1) : nullptr;
  if (!pb) return 0xFFFFFFFF;
  const guchar* p = gdk_pixbuf_get_pixels(pb);
  const guint32 rgb = static_cast<guint32>((p[0] << 16) | (p[1] << 8) | p[2]);
  g_object_unref(pb);
  return rgb;
}
