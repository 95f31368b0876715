/*
 * Keeps a list of children with explicit rectangles and places each visible one there, whatever
 * size the child asks for. zbox_put and zbox_move record a rectangle, and AllocateChild turns it
 * into a GTK allocation, either at once or on the next size pass. The same list is the stacking
 * order, so zbox_raise reorders it together with the GDK windows. Entries are bare pointers: the
 * reference taken on parenting and dropped in zbox_remove keeps the widgets alive.
 */
#include "zapi/win/ZBox.h"

#include <algorithm>
#include <vector>

namespace {

struct Child {
  GtkWidget* widget;
  GdkRectangle rect;
};

}  // namespace

struct ZBox {
  GtkContainer parent;
  // Created in zbox_init and deleted in zbox_finalize; a pointer, because GObject hands out zeroed
  // memory and runs no C++ constructors.
  std::vector<Child>* children;  // stacking order, bottom first
};

struct ZBoxClass {
  GtkContainerClass parent_class;
};

G_DEFINE_TYPE(ZBox, zbox, GTK_TYPE_CONTAINER)

namespace {

// The result points into the vector, so it holds only until an entry is added or removed.
Child* Find(ZBox* box, GtkWidget* w) {
  for (Child& c : *box->children)
    if (c.widget == w) return &c;
  return nullptr;
}

void AllocateChild(GtkWidget* box, const Child& c) {
  if (!gtk_widget_get_visible(c.widget)) return;
  GtkRequisition min;
  // The result goes unused: GTK expects a widget to be asked for its size before it is allocated
  // one.
  gtk_widget_get_preferred_size(c.widget, &min, nullptr);
  GtkAllocation a = c.rect;
  // A GDK window of our own is the origin for the children.
  if (!gtk_widget_get_has_window(box)) {
    // Without a window of its own the box shares its parent's, so a child at (5, 5) in a box
    // allocated at (100, 50) lands at (105, 55).
    GtkAllocation self;
    gtk_widget_get_allocation(box, &self);
    a.x += self.x;
    a.y += self.y;
  }
  a.width = std::max(a.width, 1);
  a.height = std::max(a.height, 1);
  gtk_widget_size_allocate(c.widget, &a);
}

void zbox_realize(GtkWidget* w) {
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  gtk_widget_set_realized(w, TRUE);
  GdkWindowAttr attr = {};
  attr.window_type = GDK_WINDOW_CHILD;
  attr.x = a.x;
  attr.y = a.y;
  attr.width = a.width;
  attr.height = a.height;
  attr.wclass = GDK_INPUT_OUTPUT;
  attr.visual = gtk_widget_get_visual(w);
  attr.event_mask = gtk_widget_get_events(w) | GDK_EXPOSURE_MASK | GDK_BUTTON_PRESS_MASK |
                    GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK |
                    GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK |
                    GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_STRUCTURE_MASK;
  // The class cursor is the standard arrow, so that children never inherit a parent's.
  GdkCursor* arrow = gdk_cursor_new_from_name(gtk_widget_get_display(w), "default");
  attr.cursor = arrow;
  int mask = GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL | (arrow ? GDK_WA_CURSOR : 0);
  GdkWindow* win = gdk_window_new(gtk_widget_get_parent_window(w), &attr, mask);
  // The new window holds its own reference to the cursor by now.
  if (arrow) g_object_unref(arrow);
  gtk_widget_set_window(w, win);
  gtk_widget_register_window(w, win);
}

void zbox_size_allocate(GtkWidget* w, GtkAllocation* a) {
  gtk_widget_set_allocation(w, a);
  if (gtk_widget_get_realized(w))
    gdk_window_move_resize(gtk_widget_get_window(w), a->x, a->y, a->width, a->height);
  ZBox* box = ZBOX(w);
  std::vector<Child> copy = *box->children;  // an allocation may add or remove children
  for (const Child& c : copy) AllocateChild(w, c);
}

// The box asks for nothing: its owner sets every size explicitly.
void zbox_preferred(GtkWidget*, int* min, int* nat) {
  *min = 0;
  *nat = 0;
}

void zbox_add(GtkContainer* c, GtkWidget* child) { zbox_put(ZBOX(c), child, 0, 0, 1, 1); }

void zbox_remove(GtkContainer* c, GtkWidget* child) {
  ZBox* box = ZBOX(c);
  auto& v = *box->children;
  auto it = std::find_if(v.begin(), v.end(), [&](const Child& x) { return x.widget == child; });
  if (it == v.end()) return;
  // Read before unparenting, which may drop the last reference to the child.
  bool visible = gtk_widget_get_visible(child);
  v.erase(it);
  gtk_widget_unparent(child);
  if (visible) gtk_widget_queue_resize(GTK_WIDGET(c));
}

void zbox_forall(GtkContainer* c, gboolean, GtkCallback cb, gpointer data) {
  ZBox* box = ZBOX(c);
  // A callback may remove the child it is given, as happens when a container is destroyed, so the
  // walk runs over a copy.
  std::vector<GtkWidget*> list;
  for (const Child& x : *box->children) list.push_back(x.widget);
  for (GtkWidget* w : list) cb(w, data);
}

void zbox_finalize(GObject* o) {
  delete ZBOX(o)->children;
  G_OBJECT_CLASS(zbox_parent_class)->finalize(o);
}

}  // namespace

static void zbox_class_init(ZBoxClass* k) {
  GObjectClass* oc = G_OBJECT_CLASS(k);
  GtkWidgetClass* wc = GTK_WIDGET_CLASS(k);
  GtkContainerClass* cc = GTK_CONTAINER_CLASS(k);
  oc->finalize = zbox_finalize;
  wc->realize = zbox_realize;
  wc->size_allocate = zbox_size_allocate;
  wc->get_preferred_width = zbox_preferred;
  wc->get_preferred_height = zbox_preferred;
  cc->add = zbox_add;
  cc->remove = zbox_remove;
  cc->forall = zbox_forall;
}

static void zbox_init(ZBox* box) {
  box->children = new std::vector<Child>;
  gtk_widget_set_has_window(GTK_WIDGET(box), TRUE);
  gtk_widget_set_can_focus(GTK_WIDGET(box), TRUE);
  // GTK then leaves the box unpainted on a mere size change; whoever resizes it has to ask for the
  // repaint.
  gtk_widget_set_redraw_on_allocate(GTK_WIDGET(box), FALSE);
}

GtkWidget* zbox_new() { return GTK_WIDGET(g_object_new(ZBOX_TYPE, nullptr)); }

void zbox_put(ZBox* box, GtkWidget* child, int x, int y, int width, int height) {
  if (Find(box, child)) {
    zbox_move(box, child, x, y, width, height);
    return;
  }
  box->children->push_back({child, {x, y, width, height}});
  // Parenting sinks a floating reference, which makes the box the child's owner.
  gtk_widget_set_parent(child, GTK_WIDGET(box));
}

void zbox_move(ZBox* box, GtkWidget* child, int x, int y, int width, int height) {
  Child* c = Find(box, child);
  if (!c) return;
  c->rect = {x, y, width, height};
  GtkWidget* self = GTK_WIDGET(box);
  // Place it at once when the box is laid out, so that geometry reads back immediately.
  if (gtk_widget_get_realized(self)) AllocateChild(self, *c);
  gtk_widget_queue_resize(child);
}

bool zbox_child_rect(ZBox* box, GtkWidget* child, GdkRectangle* out) {
  Child* c = Find(box, child);
  if (!c) return false;
  *out = c->rect;
  return true;
}

GList* zbox_children(ZBox* box) {
  GList* l = nullptr;
  // The caller frees the list with g_list_free; the widgets in it carry no extra reference.
  for (const Child& c : *box->children) l = g_list_append(l, c.widget);
  return l;
}

void zbox_raise(ZBox* box, GtkWidget* child) {
  auto& v = *box->children;
  auto it = std::find_if(v.begin(), v.end(), [&](const Child& x) { return x.widget == child; });
  if (it == v.end()) return;
  Child c = *it;
  v.erase(it);
  v.push_back(c);
  if (gtk_widget_get_realized(child)) {
    GdkWindow* w = gtk_widget_get_window(child);
    // A child without its own window reports the one it draws in, here the box's, and raising that
    // would restack the box instead.
    if (w && gtk_widget_get_has_window(child)) gdk_window_raise(w);
  }
}
