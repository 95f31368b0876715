// Zapi.so's Principal runs a stand-in framework that opens a frame with a menu, paints it
// through the drawing context and closes it on the menu's command; the screen is checked
// in between.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <gtk/gtk.h>

#include "api/Entry.h"
#include "standin/FrameStandin.h"
#include "support/ScreenPixel.h"

namespace {

std::string Here() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return p.substr(0, p.rfind('/'));
}

struct Seen {
  guint32 inside = 0, outside = 0;  // pixels of the painted rectangle and of the background
  int clicked = 0;
} seen;

guint32 Pixel(GdkWindow* w, int x, int y) { return WindowPixel(w, x, y); }

// On the user-interface thread, once the frame has painted: read the screen, then click the
// menu bar's first item as the user would.
void OnPainted(HWND client, HMENU bar) {
  GdkWindow* w = gtk_widget_get_window(reinterpret_cast<GtkWidget*>(client));
  gdk_display_sync(gdk_display_get_default());
  seen.inside = Pixel(w, 30, 35);
  seen.outside = Pixel(w, 5, 5);
  GList* items = gtk_container_get_children(GTK_CONTAINER(reinterpret_cast<GtkWidget*>(bar)));
  if (!items) return;
  GtkWidget* item = GTK_WIDGET(items->data);
  g_list_free(items);
  GtkAllocation a;
  gtk_widget_get_allocation(item, &a);
  int ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(item), &ox, &oy);
  std::string cmd = "xdotool mousemove " + std::to_string(ox + a.x + a.width / 2) + " " +
                    std::to_string(oy + a.y + a.height / 2) + " click 1";
  seen.clicked = std::system(cmd.c_str()) == 0;
}

TEST(EndToEnd, PrincipalRunsAFramePaintedThroughTheDrawingContext) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // A hung loop fails the test instead of blocking the run.
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread dog([&] {
    std::unique_lock<std::mutex> lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
      std::fprintf(stderr, "watchdog: the frame never closed\n");
      std::_Exit(3);
    }
  });

  std::string here = Here();
  void* frn = dlopen((here + "/Zfrn.so").c_str(), RTLD_NOW);
  ASSERT_NE(frn, nullptr) << dlerror();
  void* zapi = dlopen((here + "/../Zapi.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(zapi, nullptr) << dlerror();
  auto principal = reinterpret_cast<ZapiPrincipalFn>(dlsym(zapi, "Principal"));
  auto setup = reinterpret_cast<FrameStandinSetupFn>(dlsym(frn, "FrameStandinSetup"));
  auto report = reinterpret_cast<FrameStandinReportFn>(dlsym(frn, "FrameStandinReport"));
  ASSERT_TRUE(principal && setup && report);
  setup(OnPainted);

  int result = principal(nullptr, nullptr, 1, u"");
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_all();
  dog.join();

  const FrameReport& r = *report();
  EXPECT_EQ(result, 7) << "the framework's result is the process's";
  EXPECT_EQ(r.clientWidth, 240);
  EXPECT_GT(r.clientHeight, 0);
  EXPECT_LT(r.clientHeight, 160) << "the menu bar takes part of the frame";
  EXPECT_GE(r.paints, 1);
  EXPECT_EQ(r.nullContexts, 0);
  EXPECT_GE(r.users, 1);
  EXPECT_EQ(seen.inside, 0xFF0000u) << "the red rectangle is on the screen";
  EXPECT_EQ(seen.outside, 0x0000FFu) << "on the blue background";
  EXPECT_EQ(seen.clicked, 1);
  EXPECT_EQ(r.commandId, 0) << "the menu item's command reached the frame's owner";
  EXPECT_EQ(r.destroyed, 1);
  EXPECT_EQ(r.loopResult, 0) << "the frame's destruction ended the loop";
  dlclose(zapi);
  dlclose(frn);
}

}  // namespace
