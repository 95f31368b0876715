// ZBox: the native window of every platform window: a GTK container with its own GDK
// window, whose children sit at the rectangles their owners give them.
#pragma once

#include <gtk/gtk.h>

GType zbox_get_type();
#define ZBOX_TYPE (zbox_get_type())
#define ZBOX(obj) (G_TYPE_CHECK_INSTANCE_CAST((obj), ZBOX_TYPE, ZBox))
#define IS_ZBOX(obj) (G_TYPE_CHECK_INSTANCE_TYPE((obj), ZBOX_TYPE))

struct ZBox;

GtkWidget* zbox_new();
// Adds or moves a child to a rectangle of the box's coordinates.
void zbox_put(ZBox* box, GtkWidget* child, int x, int y, int width, int height);
void zbox_move(ZBox* box, GtkWidget* child, int x, int y, int width, int height);
// The child's rectangle; false when it is no child of the box.
bool zbox_child_rect(ZBox* box, GtkWidget* child, GdkRectangle* out);
// Children in stacking order, bottom first.
GList* zbox_children(ZBox* box);
// Puts the child on top of its siblings.
void zbox_raise(ZBox* box, GtkWidget* child);
