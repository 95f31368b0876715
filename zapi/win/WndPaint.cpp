// Painting of the platform windows: the owner paints the invalid area into an off-screen
// buffer, which is copied to the screen with the caret over it.
#include <algorithm>

#include "win/VntZ.h"
#include "zapi/win/WndProc.h"
#include "zapi/win/Zwnd2.h"

#include "zapi/draw/DeCon2.h"

namespace {

// A fresh buffer of the client size keeps what the old one held.
cairo_surface_t* Resized(cairo_surface_t* old, int w, int h) {
  // Returns the old buffer untouched when the size matches; otherwise the old one is destroyed, so
  // the caller must replace its pointer with the result.
  if (old && cairo_image_surface_get_width(old) == w && cairo_image_surface_get_height(old) == h)
    return old;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(w, 1), std::max(h, 1));
  cairo_t* cr = cairo_create(s);
  // White fills whatever the old buffer does not cover: growing from 100 to 120 pixels wide leaves
  // a white strip of 20 until the owner paints it.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (old) {
    cairo_set_source_surface(cr, old, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(old);
  }
  cairo_destroy(cr);
  return s;
}

DevCon* NvoBufferDc(cairo_surface_t* s, HWND owner) { return new DeCon2(s, owner); }

}  // namespace

// Has the owner paint the invalid region into buffer_, then queues that area so Blit can bring it
// to the screen. Without a window or an invalid part inside the client it does nothing.
void Zwnd2::PaintPending() {
  if (!hnd_ || !invalid_) return;
  int cw, ch;
  ClientSize(&cw, &ch);
  cairo_rectangle_int_t all{0, 0, cw, ch};
  cairo_region_intersect_rectangle(invalid_, &all);
  if (cairo_region_is_empty(invalid_)) return;
  cairo_rectangle_int_t r;
  // The owner gets one bounding box, not the separate parts: 10 by 10 squares at (0,0) and (90,90)
  // become 0, 0, 100, 100, with right and bottom exclusive.
  cairo_region_get_extents(invalid_, &r);
  cairo_region_destroy(invalid_);
  invalid_ = nullptr;  // validated before the owner paints, as painting begins
  buffer_ = Resized(buffer_, cw, ch);
  // OnPaint may delete this window; the local copy of the shared flag outlives it and tells
  // whether members may still be touched.
  std::shared_ptr<bool> alive = alive_;
  if (VntZ* s = sink_) {
    DevCon* dc = NvoBufferDc(buffer_, GetHnd());
    // An exception from the owner stops here, so the context is still deleted and the area still
    // queued.
    try {
      s->OnPaint(dc, r.x, r.y, r.x + r.width, r.y + r.height);
    } catch (...) {
    }
    delete dc;
  }
  if (*alive && hnd_) {
    cairo_surface_flush(buffer_);
    gtk_widget_queue_draw_area(hnd_, r.x, r.y, r.width, r.height);
  }
}

void Zwnd2::Validate() {
  if (invalid_) cairo_region_destroy(invalid_);
  invalid_ = nullptr;
}

void Zwnd2::Blit(cairo_t* cr) {
  if (buffer_) {
    cairo_save(cr);
    cairo_set_source_surface(cr, buffer_, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  const CaretState& c = Ctx().caret;
  if (c.owner == this && c.shown && c.blinkOn) {
    cairo_save(cr);
    // Difference with white inverts the pixels below. The caret goes on the screen only, never
    // into buffer_, so hiding it takes just another Blit.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, c.x, c.y, c.width, c.height);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void Zwnd2::Invalidate(int x, int y, int width, int height) {
  if (!hnd_) return;
  int cw, ch;
  ClientSize(&cw, &ch);
  // An x of -1 means the whole client, and the other arguments are then ignored. Other rectangles
  // are stored unclipped; PaintPending cuts them to the client.
  cairo_rectangle_int_t r = x == -1 ? cairo_rectangle_int_t{0, 0, cw, ch}
                                    : cairo_rectangle_int_t{x, y, width, height};
  if (r.width <= 0 || r.height <= 0) return;
  if (!invalid_) invalid_ = cairo_region_create();
  cairo_region_union_rectangle(invalid_, &r);
  gtk_widget_queue_draw_area(hnd_, r.x, r.y, r.width, r.height);
}

// Sends the paint message straight to the window procedure instead of waiting for the main loop.
void Zwnd2::PaintNow() {
  if (hnd_ && invalid_ && !cairo_region_is_empty(invalid_)) WndProc(hnd_, kWmPaint, 0, 0);
}

// Shifts the part of the rectangle inside the client by dx, dy, along with its pending invalid
// parts and child windows, and invalidates what the move uncovers.
int Zwnd2::ScrollArea(int dx, int dy, int left, int top, int right, int bottom) {
  if (!hnd_) return 0;
  int cw, ch;
  ClientSize(&cw, &ch);
  cairo_rectangle_int_t area{left, top, right - left, bottom - top};
  cairo_rectangle_int_t client{0, 0, cw, ch};
  cairo_region_t* rg = cairo_region_create_rectangle(&area);
  cairo_region_intersect_rectangle(rg, &client);
  if (cairo_region_is_empty(rg)) {
    cairo_region_destroy(rg);
    return 1;
  }
  cairo_region_get_extents(rg, &area);
  cairo_region_destroy(rg);

  // The buffer's pixels move; what they uncover is painted anew.
  if (buffer_) {
    // Source and target overlap, so the pixels are read from a copy; the clip below keeps those
    // outside the area unchanged.
    cairo_surface_t* copy = cairo_surface_create_similar_image(buffer_, CAIRO_FORMAT_RGB24, cw, ch);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, buffer_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cr = cairo_create(buffer_);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, copy, dx, dy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(copy);
  }
  cairo_region_t* uncovered = cairo_region_create_rectangle(&area);
  cairo_rectangle_int_t moved{area.x + dx, area.y + dy, area.width, area.height};
  // For an area 100 wide at x 0 and dx -10, the moved one spans -10 to 90, so 90 to 100 is
  // uncovered.
  cairo_region_subtract_rectangle(uncovered, &moved);
  // Pending invalid parts move with the pixels.
  if (invalid_) {
    // Only the invalid part inside the area shifts, and what leaves the area is dropped. This must
    // come before the uncovered strips are added, or they would be shifted too.
    cairo_region_t* inside = cairo_region_copy(invalid_);
    cairo_region_intersect_rectangle(inside, &area);
    cairo_region_subtract_rectangle(invalid_, &area);
    cairo_region_translate(inside, dx, dy);
    cairo_region_intersect_rectangle(inside, &area);
    cairo_region_union(invalid_, inside);
    cairo_region_destroy(inside);
  }
  int n = cairo_region_num_rectangles(uncovered);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(uncovered, i, &r);
    Invalidate(r.x, r.y, r.width, r.height);
  }
  cairo_region_destroy(uncovered);
  gtk_widget_queue_draw_area(hnd_, area.x, area.y, area.width, area.height);

  // Child windows inside the area move with it.
  for (Zwnd2* z : std::vector<Zwnd2*>(Ctx().windows)) {
    if (z->parent_ != this || !z->hnd_ || z->top_ || z->style_.mdiChild) continue;
    // Any overlap moves the whole child: with an area from 0 to 100, one at x 99 moves and one at
    // x 100 stays.
    if (z->x_ + z->w_ <= area.x || z->x_ >= area.x + area.width || z->y_ + z->h_ <= area.y ||
        z->y_ >= area.y + area.height)
      continue;
    z->MoveTo(z->x_ + dx, z->y_ + dy, z->w_, z->h_, true);
  }
  // A move along one axis uncovers one rectangle and gives 2; a short diagonal move uncovers an L
  // shape and gives 3.
  return n == 0 ? 1 : n == 1 ? 2 : 3;  // null, simple or complex region
}
