// The list box over 10,000 items: one typed key's type-ahead, where only the last item
// matches, next to the combo box's prefix search over the same items; one paint of its
// visible rows into an image surface next to GTK's tree view over a list store of the same
// items, drawn off-screen (under xvfb-run).
#include <benchmark/benchmark.h>

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "HostCtx.h"
#include "controls/common/CtlLib.h"
#include "controls/small/list/ObjListBx.h"
#include "controls/textentry/ObjCmbBx.h"
#include "shared/ztext.h"
#include "support/ClrMnjWin.h"
#include "support/ItemTexts.h"
#include "support/RecordingObjBs.h"
#include "support/TestEvnt.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zapi/draw/DeCon2.h"

namespace {

// Times a typed letter and a paint of the list box, each beside another widget holding the same
// items. The benchmarks of the program's own controls follow one order: create a Host, put the
// control on it, fill it, focus it, then start the loop. The search benchmarks drop the typed
// letter in each turn, so that every turn begins a new search, and check the position reached once
// the loop is over. The paint benchmarks bring both widgets to the middle item before timing.
constexpr int kItems = 10000;
constexpr int kViewW = 300, kViewH = 400;

std::vector<std::u16string> Texts() { return ItemTexts(kItems); }

XmlPtr Rows() { return ItemRows(Texts()); }

// A host with real colours for one control.
struct Host {
  // The globals point at this object's own win and ctx, so a Host has to outlive the control on
  // it. The benchmarks declare it first, which makes the control go before it.
  Host() {
    ctx.Xml = &LinkedXml();
    CtlSetGlobals(&win, &ctx);
    host.xml = &LinkedXml();
    host.txtEdt = &ed;
    host.pageFocus = 1;
  }
  ClrMnjWin win;
  HostCtx ctx{};
  RecordingObjBs host;
  TxtEdtDouble ed;
};

void BM_ListTypeAhead(benchmark::State& state) {
  Host h;
  ObjListBx list(&h.host);
  h.host.control = &list;
  XmlPtr rows = Rows();
  list.SetItems(rows.get());
  list.SetFocusState(1, 0, 0);
  long n = 0;
  for (auto _ : state) {
    TestKeyEvnt z('z', kKeyChar);
    list.OnKey(&z, 0, nullptr);
    benchmark::DoNotOptimize(list.Cursor());
    TestKeyEvnt back(8, kKeyChar);  // takes the typed letter back
    list.OnKey(&back, 0, nullptr);
    // The recording host gathers its calls; emptying it now and then bounds the memory without
    // paying for a clear in each turn.
    if (++n % 1024 == 0) h.host.calls.clear();
  }
  // Positions count from 0, so the match is at 9999. Any other result means the loop timed a
  // different search, and the run is reported as an error.
  if (list.Cursor() != kItems - 1) state.SkipWithError("the search missed the last item");
}
BENCHMARK(BM_ListTypeAhead);

// The prefix is ended before the letter here and after it in BM_ListTypeAhead; either way one turn
// delivers two keys, so the times compare.
void BM_ComboPrefixSearchSameItems(benchmark::State& state) {
  Host h;
  ObjCmbBx cmb(&h.host, 0);
  h.host.control = &cmb;
  XmlPtr rows = Rows();
  cmb.SetItems(rows.get());
  cmb.SetFocusState(1, 0, 0);
  long n = 0;
  for (auto _ : state) {
    TestKeyEvnt clear('.', kKeyChar);  // ends the typed prefix
    cmb.OnKey(&clear, 0, nullptr);
    TestKeyEvnt z('z', kKeyChar);
    cmb.OnKey(&z, 0, nullptr);
    benchmark::DoNotOptimize(cmb.GetCurIndex());
    if (++n % 1024 == 0) h.host.calls.clear();
  }
  if (cmb.GetCurIndex() != kItems - 1) state.SkipWithError("the search missed the last item");
}
BENCHMARK(BM_ComboPrefixSearchSameItems);

// The list scrolled to the middle of its items; the rows in view painted through the
// platform's drawing context.
void BM_ListPaintVisibleRows(benchmark::State& state) {
  Host h;
  ObjListBx list(&h.host);
  h.host.control = &list;
  XmlPtr rows = Rows();
  list.SetItems(rows.get());
  list.SetFocusState(1, 0, 0);
  list.SetCurPos(u"5000", nullptr, 0, nullptr);
  h.host.paintDim = {0, 0, 0, 0, kViewW, kViewH, 0};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewW, kViewH);
  {
    // The context has a block of its own, so that it is gone before its surface is destroyed.
    DeCon2 dc(surface);
    int l, t, r, b, cols, height, kept;
    list.CalcLayout(&l, &t, &r, &b, &cols, &height, &kept, &dc);
    // Puts the top of row 5000 halfway down the view: with rows 20 high, 5000 * 20 - 200 = 99800.
    // It comes after CalcLayout, which has by then run with the real drawing context.
    h.host.scroll.vOff = 5000 * list.GetRowsHeight(0, 1) - kViewH / 2;
    long n = 0;
    for (auto _ : state) {
      list.Paint(0, 0, &dc, 0, 0, kViewW - 1, kViewH - 1);
      cairo_surface_flush(surface);
      if (++n % 256 == 0) h.host.calls.clear();
    }
  }
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_ListPaintVisibleRows)->Unit(benchmark::kMicrosecond);

void BM_GtkTreeViewPaintVisibleRows(benchmark::State& state) {
  // Unlike gtk_init, this returns false when no display can be opened, so the run can be skipped
  // instead of ending the program.
  if (!gtk_init_check(nullptr, nullptr)) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
  GtkTreeIter it;
  for (const auto& t : Texts()) {
    gtk_list_store_append(store, &it);
    gtk_list_store_set(store, &it, 0, ToUtf8(t).c_str(), -1);
  }
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
  gtk_tree_view_append_column(GTK_TREE_VIEW(view),
                              gtk_tree_view_column_new_with_attributes(
                                  "item", gtk_cell_renderer_text_new(), "text", 0, nullptr));
  // The scrolled window holds the view to 300 x 400; on its own the tree view would ask for the
  // height of all its rows.
  GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_widget_set_size_request(scroll, kViewW, kViewH);
  gtk_container_add(GTK_CONTAINER(scroll), view);
  GtkWidget* win = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(win), scroll);
  // Showing the widgets leaves work queued. The event loop below lets GTK realize and size them
  // before the scroll position is set.
  gtk_widget_show_all(win);
  while (gtk_events_pending()) gtk_main_iteration();
  GtkTreePath* middle = gtk_tree_path_new_from_indices(kItems / 2, -1);
  // With alignment on, 0.5 centres the row vertically. GTK may put the scrolling off, so the
  // events are run once more before the timed drawing.
  gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(view), middle, nullptr, TRUE, 0.5f, 0.0f);
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(view), middle, nullptr, FALSE);
  gtk_tree_path_free(middle);
  while (gtk_events_pending()) gtk_main_iteration();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewW, kViewH);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    gtk_widget_draw(scroll, cr);
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  gtk_widget_destroy(win);
  // Destroying the window releases the view's reference to the store; this one is the reference
  // from gtk_list_store_new.
  g_object_unref(store);
}
BENCHMARK(BM_GtkTreeViewPaintVisibleRows)->Unit(benchmark::kMicrosecond);

}  // namespace
