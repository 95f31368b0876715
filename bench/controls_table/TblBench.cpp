// The table control: a data load of 10,000 rows of 10 columns and every cell read back
// with its display formatting, next to the same 100,000 texts in a bare XML tree and in a
// GtkListStore (filled, then read with gtk_tree_model_get); and one paint of the visible
// window of a 100,000-row table, next to a 100-row one and to a GtkTreeView over a
// GtkListStore of the same rows drawn off-screen (needs a display: run under xvfb-run);
// a 50,000-line text import next to Python's csv module; and 10,000 Down keys on tables of
// 100 and 100,000 rows next to a GtkTreeView moving its cursor down as many rows.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "HostCtx.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/CtlPlugin.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingObjBs.h"
#include "support/TempDir.h"
#include "support/TestEvnt.h"
#include "support/XmlTree.h"
#include "tests/controls_table/TblPeek.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/draw/color2.h"

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 10;

std::u16string Num(long long n) { return FromUtf8(std::to_string(n)); }

// Column j: numbers with two decimals in 0, 3 and 6, dates in 1 and 7, texts elsewhere.
std::u16string CellText(int r, int j) {
  switch (j % 3 == 0 ? 0 : j == 1 || j == 7 ? 1 : 2) {
    case 0: return Num(r * 37 % 100000) + u"." + Num(10 + r % 90);
    case 1: return Num(2000 + r % 25) + u"-0" + Num(1 + r % 9) + u"-1" + Num(r % 9);
    default: return u"Item " + Num(r) + u" of column " + Num(j);
  }
}

std::u16string ColId(int j) { return u"c" + Num(j); }

EXml* DataTree(int rows = kRows) {
  EXml* data = LinkedXml().NvoElm();
  for (int r = 0; r < rows; ++r) {
    EXml* row = data->AddChildByCode(u'r', r, nullptr);
    for (int j = 0; j < kCols; ++j) row->SetAttVal(ColId(j).c_str(), CellText(r, j).c_str());
  }
  return data;
}

// Real colours for the paint.
struct BenchWin : RecordingMnjWin {
  color* NvoClrTxt(const zchar* text) override { return text ? new color2(text) : nullptr; }
  color* NvoClrRgb(int r, int g, int b) override { return new color2(r, g, b); }
  void DelClr(color* c) override { delete c; }
};

struct Table {
  CtlPlugin lib{"ZOtbl"};
  BenchWin win;
  HostCtx ctx;
  RecordingObjBs host;
  BotonVrt* ctl = nullptr;
  explicit Table(int cols = kCols) {
    ctx.Xml = &LinkedXml();
    host.xml = &LinkedXml();
    ctl = lib.Nvo(u"tbl", &host, &win, &ctx);
    host.children.clear();
    for (int j = 0; j < cols; ++j) {
      RecordingObjBs::Child c{u"col", u"", {{u"id", ColId(j)}}};
      if (j % 3 == 0) c.atts[u"type"] = u"number", c.atts[u"nd"] = u"2";
      if (j == 1 || j == 7) c.atts[u"type"] = u"date", c.atts[u"fmt"] = u"DD/MM/CCYY";
      host.children.push_back(c);
    }
    ctl->ApplyAtts();
  }
  ~Table() { lib.Del(ctl); }
};

void BM_TableLoadAndReadAll(benchmark::State& state) {
  Table t;
  if (!t.ctl) {
    state.SkipWithError("ZOtbl.so not found");
    return;
  }
  EXml* data = DataTree();
  size_t chars = 0;
  for (auto _ : state) {
    t.ctl->SetValXml(data);
    for (int r = 0; r < kRows; ++r) {
      Field(t.ctl, TblPeek::kCurRow) = r;
      for (int j = 0; j < kCols; ++j) {
        Field(t.ctl, TblPeek::kCurCol) = j;
        chars += TxtLen(t.ctl->GetVal(1, 0, 0));
      }
    }
  }
  benchmark::DoNotOptimize(chars);
  LinkedXml().DelElm(data);
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_TableLoadAndReadAll)->Unit(benchmark::kMillisecond);

// The table's row store alone: the same rows built as elements named by their keys, their
// cells as attributes, and every attribute read back by name.
void BM_XmlStoreBuildAndReadAll(benchmark::State& state) {
  size_t chars = 0;
  std::vector<std::u16string> texts, keys;
  for (int r = 0; r < kRows; ++r) {
    keys.push_back(Num(r));
    for (int j = 0; j < kCols; ++j) texts.push_back(CellText(r, j));
  }
  std::vector<std::u16string> ids;
  for (int j = 0; j < kCols; ++j) ids.push_back(ColId(j));
  for (auto _ : state) {
    EXml* rows = LinkedXml().NvoElm();
    for (int r = 0; r < kRows; ++r) {
      EXml* row = rows->GetChild(keys[r].c_str(), 0, 1, 0);
      for (int j = 0; j < kCols; ++j)
        row->SetAttEx(ids[j].c_str(), 1, texts[static_cast<size_t>(r * kCols + j)].c_str(), 0, -1);
    }
    for (int r = 0; r < kRows; ++r) {
      EXml* row = rows->GetChild(keys[r].c_str(), 0, 0, 0);
      for (int j = 0; j < kCols; ++j) chars += TxtLen(row->GetAttVal(ids[j].c_str()));
    }
    LinkedXml().DelElm(rows);
  }
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_XmlStoreBuildAndReadAll)->Unit(benchmark::kMillisecond);

// GTK's list model of ten text columns: filled with the same texts, then read back.
void BM_GtkListStoreFillAndReadAll(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int r = 0; r < kRows; ++r)
    for (int j = 0; j < kCols; ++j) texts.push_back(ToUtf8(CellText(r, j)));
  GType types[kCols];
  for (GType& t : types) t = G_TYPE_STRING;
  size_t chars = 0;
  for (auto _ : state) {
    GtkListStore* store = gtk_list_store_newv(kCols, types);
    GtkTreeIter it;
    for (int r = 0; r < kRows; ++r) {
      gtk_list_store_append(store, &it);
      for (int j = 0; j < kCols; ++j)
        gtk_list_store_set(store, &it, j, texts[static_cast<size_t>(r * kCols + j)].c_str(), -1);
    }
    GtkTreeModel* m = GTK_TREE_MODEL(store);
    for (gboolean ok = gtk_tree_model_get_iter_first(m, &it); ok; ok = gtk_tree_model_iter_next(m, &it)) {
      for (int j = 0; j < kCols; ++j) {
        gchar* s = nullptr;
        gtk_tree_model_get(m, &it, j, &s, -1);
        chars += s ? strlen(s) : 0;
        g_free(s);
      }
    }
    g_object_unref(store);
  }
  benchmark::DoNotOptimize(chars);
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_GtkListStoreFillAndReadAll)->Unit(benchmark::kMillisecond);

// ---- One paint of the visible window ---------------------------------------------------------

constexpr int kViewW = 900, kViewH = 500;

// A measured table of rows rows in an image surface of the view's size; the paint alone
// is timed.
void BM_TablePaintView(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Table t;
  if (!t.ctl) {
    state.SkipWithError("ZOtbl.so not found");
    return;
  }
  t.host.paintDim = {0, 0, 0, 0, kViewW, kViewH, 0};
  EXml* data = DataTree(rows);
  t.ctl->SetValXml(data);
  LinkedXml().DelElm(data);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewW, kViewH);
  {
    DeCon2 dc(surface);
    t.ctl->MeasureContent(nullptr, nullptr, &dc, 1);
    for (auto _ : state) t.ctl->Paint(0, 0, &dc, 0, 0, kViewW - 1, kViewH - 1);
  }
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_TablePaintView)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

// GTK's tree view over a list store of rows rows of the same texts, scrolled in an
// off-screen window of the view's size, shown and settled; null without a display.
struct GtkListView {
  GtkListStore* store = nullptr;
  GtkWidget* view = nullptr;
  GtkWidget* scroll = nullptr;
  GtkWidget* win = nullptr;
  explicit GtkListView(int rows) {
    if (!gtk_init_check(nullptr, nullptr)) return;
    GType types[kCols];
    for (GType& ty : types) ty = G_TYPE_STRING;
    store = gtk_list_store_newv(kCols, types);
    GtkTreeIter it;
    for (int r = 0; r < rows; ++r) {
      gtk_list_store_append(store, &it);
      for (int j = 0; j < kCols; ++j) gtk_list_store_set(store, &it, j, ToUtf8(CellText(r, j)).c_str(), -1);
    }
    view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    for (int j = 0; j < kCols; ++j) {
      GtkTreeViewColumn* col = gtk_tree_view_column_new_with_attributes(
          ToUtf8(ColId(j)).c_str(), gtk_cell_renderer_text_new(), "text", j, nullptr);
      gtk_tree_view_append_column(GTK_TREE_VIEW(view), col);
    }
    // Scrolled, as a list of many rows is shown: the window keeps the view's size.
    scroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_widget_set_size_request(scroll, kViewW, kViewH);
    gtk_container_add(GTK_CONTAINER(scroll), view);
    win = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(win), scroll);
    gtk_widget_show_all(win);
    while (gtk_events_pending()) gtk_main_iteration();
  }
  ~GtkListView() {
    if (win) gtk_widget_destroy(win);
    if (store) g_object_unref(store);
  }
};

// The tree view drawn into an image surface.
void BM_GtkTreeViewPaintView(benchmark::State& state) {
  GtkListView list(static_cast<int>(state.range(0)));
  if (!list.win) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewW, kViewH);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    gtk_widget_draw(list.scroll, cr);
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_GtkTreeViewPaintView)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// ---- Text import -------------------------------------------------------------------------------

constexpr int kImportLines = 50000;

// A UTF-16LE file of 50,000 lines of three fields, every fifth one quoted with a comma.
std::string ImportFile(const TempDir& dir) {
  const std::string path = dir.Sys("import.csv");
  std::u16string t;
  for (int i = 0; i < kImportLines; ++i) {
    t += u"item " + Num(i) + u",";
    t += i % 5 == 0 ? u"\"a, quoted " + Num(i) + u"\"" : u"plain" + Num(i % 97);
    // In steps: GCC's -O3 range analysis misreads u"," + temporary as an overlapping copy.
    t += u',';
    t += Num(i * 7 % 1000);
    t += u'.';
    t += Num(i % 100);
    t += u"\r\n";
  }
  std::string bytes;
  for (zchar c : t) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  dir.Write("import.csv", bytes);
  return path;
}

void BM_TableImportTxt(benchmark::State& state) {
  TempDir dir;
  const std::string path = ImportFile(dir);
  ApiTblDouble api;
  Table t(3);
  t.ctx.Api = api.Tbl();
  XmlPtr args(LinkedXml().NvoElm());
  args->AddChild(u"r", u"t");
  args->AddChild(u"r", FromUtf8(path).c_str());
  for (auto _ : state) {
    t.ctl->ReadValRec(0, 0, 0, 0, 0, nullptr, 0, 0, 13, args.get(), 0, -1);
  }
  state.SetItemsProcessed(state.iterations() * kImportLines);
}
BENCHMARK(BM_TableImportTxt)->Unit(benchmark::kMillisecond);

// Python's csv module reading the same file; the time is what Python measures around the
// read, without its start.
void BM_PythonCsvRead(benchmark::State& state) {
  TempDir dir;
  const std::string path = ImportFile(dir);
  const std::string cmd = "python3 -c \"import csv, time\nt = time.perf_counter()\n"
                          "rows = list(csv.reader(open('" + path + "', encoding='utf-16-le', newline='')))\n"
                          "print(time.perf_counter() - t, len(rows))\"";
  for (auto _ : state) {
    FILE* p = popen(cmd.c_str(), "r");
    double secs = 0;
    int rows = 0;
    if (!p || fscanf(p, "%lf %d", &secs, &rows) != 2 || rows != kImportLines) {
      if (p) pclose(p);
      state.SkipWithError("python3 did not read the file");
      return;
    }
    pclose(p);
    state.SetIterationTime(secs);
  }
  state.SetItemsProcessed(state.iterations() * kImportLines);
}
BENCHMARK(BM_PythonCsvRead)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// ---- Down keys -----------------------------------------------------------------------------------

constexpr int kDownKeys = 10000;
constexpr int kVkDown = 40;

// 10,000 Down keys through OnKey, each delivered as the host does (again while kept), on a
// measured and focused table; a table of 100 rows starts over at its first row before its
// last, a table of 100,000 rows walks from its middle, so that every key moves.
void BM_TableDownKeys(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Table t;
  if (!t.ctl) {
    state.SkipWithError("ZOtbl.so not found");
    return;
  }
  t.host.paintDim = {0, 0, 0, 0, kViewW, kViewH, 0};
  t.host.focused = 1;
  EXml* data = DataTree(rows);
  t.ctl->SetValXml(data);
  LinkedXml().DelElm(data);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewW, kViewH);
  {
    DeCon2 dc(surface);
    t.ctl->MeasureContent(nullptr, nullptr, &dc, 1);
  }
  cairo_surface_destroy(surface);
  t.ctl->SetFocusState(1, 0, 0);
  const int start = rows > 2 * kDownKeys ? rows / 2 : 0;
  long long moved = 0;
  for (auto _ : state) {
    Field(t.ctl, TblPeek::kCurRow) = start;
    for (int i = 0; i < kDownKeys; ++i) {
      if (Field(t.ctl, TblPeek::kCurRow) >= rows - 2) Field(t.ctl, TblPeek::kCurRow) = 0;
      const int before = Field(t.ctl, TblPeek::kCurRow);
      TestKeyEvnt k(kVkDown, kKeyDown);
      for (int d = 0; d < 4; ++d) {
        k.Redeliver();
        t.ctl->OnKey(&k, 0, nullptr);
        if (!k.Keep || k.State == kEvntDone) break;
      }
      moved += Field(t.ctl, TblPeek::kCurRow) != before;
    }
    t.host.calls.clear();
  }
  if (moved != static_cast<long long>(state.iterations()) * kDownKeys) state.SkipWithError("a key did not move");
  state.SetItemsProcessed(state.iterations() * kDownKeys);
}
BENCHMARK(BM_TableDownKeys)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// GTK's tree view moving its cursor down the same 10,000 rows of a list store of 100,000
// rows, from its middle.
void BM_GtkTreeViewCursorDown(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  GtkListView list(rows);
  if (!list.win) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const int start = rows > 2 * kDownKeys ? rows / 2 : 0;
  for (auto _ : state) {
    for (int i = 0; i < kDownKeys; ++i) {
      GtkTreePath* path = gtk_tree_path_new_from_indices(start + i % (rows - 1), -1);
      gtk_tree_view_set_cursor(GTK_TREE_VIEW(list.view), path, nullptr, FALSE);
      gtk_tree_path_free(path);
    }
    while (gtk_events_pending()) gtk_main_iteration();
  }
  state.SetItemsProcessed(state.iterations() * kDownKeys);
}
BENCHMARK(BM_GtkTreeViewCursorDown)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
