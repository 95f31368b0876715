/*
 * Drives the GTK main loop by hand for the window tests and gives them processes, focus and a
 * clean start. Waiting goes through RunUntil, which dispatches events between checks of a
 * condition, so windows stay alive while a test waits. The fixture starts the watchdog before
 * anything else and stops it last, so set-up and clean-up are covered too. TearDown also resets
 * the process-wide state in Ctx() that one test would otherwise hand to the next.
 */
#include "WinTest.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <gdk/gdkx.h>

Watchdog::Watchdog(int seconds) {
  t_ = std::thread([this, seconds] {
    std::unique_lock<std::mutex> lock(m_);
    // The predicate form ignores spurious wake-ups and returns false only when the time is up with
    // done_ still unset.
    if (!cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
      std::fprintf(stderr, "watchdog: test hung for %d s\n", seconds);
      std::fflush(stderr);
      // Leaves without destructors or exit handlers, which could block on the very thread that
      // hangs.
      std::_Exit(3);
    }
  });
}

// Setting the flag under the lock keeps the notification from falling between the waiter's check
// and its sleep. The join must finish before the mutex and condition go.
Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> lock(m_);
    done_ = true;
  }
  cv_.notify_all();
  t_.join();
}

bool RunUntil(const std::function<bool()>& pred, int ms) {
  // Widened before the multiplication, so a long wait in microseconds does not overflow int.
  gint64 end = g_get_monotonic_time() + static_cast<gint64>(ms) * 1000;
  while (!pred()) {
    if (g_get_monotonic_time() > end) return false;
    // Does not block: with no event ready it sleeps 1 ms, so pred is checked again soon.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

int RunTool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int status = -1;
  GError* err = nullptr;
  if (!g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                    nullptr, &status, &err)) {
    if (err) g_error_free(err);
    return -1;
  }
  // A program ended by a signal has no exit status and gives -1, like one that never started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int StartTool(const std::vector<std::string>& argv, const std::string& stdinText) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  GPid pid = 0;
  int in = -1;
  auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                        G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  if (!g_spawn_async_with_pipes(nullptr, args.data(), nullptr, flags, nullptr, nullptr, &pid, &in,
                                nullptr, nullptr, nullptr))
    return -1;
  if (!stdinText.empty()) {
    ssize_t n = write(in, stdinText.data(), stdinText.size());
    (void)n;
  }
  // Closing the pipe gives the program its end of input.
  close(in);
  return pid;
}

std::string RunToolServed(const std::vector<std::string>& argv, int ms) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  GPid pid = 0;
  int out = -1;
  if (!g_spawn_async_with_pipes(nullptr, args.data(), nullptr,
                                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                nullptr, nullptr, &pid, nullptr, &out, nullptr, nullptr))
    return "<not started>";
  std::string text;
  bool ended = false;
  GIOChannel* ch = g_io_channel_unix_new(out);
  g_io_channel_set_encoding(ch, nullptr, nullptr);
  // Without this a read would block the main loop that the program may be waiting for.
  g_io_channel_set_flags(ch, G_IO_FLAG_NONBLOCK, nullptr);
  RunUntil(
      [&] {
        char buf[4096];
        gsize n = 0;
        while (g_io_channel_read_chars(ch, buf, sizeof buf, &n, nullptr) == G_IO_STATUS_NORMAL && n > 0)
          text.append(buf, n);
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
        return ended;
      },
      ms);
  char buf[4096];
  gsize n = 0;
  // Picks up what was written between the last read and the exit.
  while (g_io_channel_read_chars(ch, buf, sizeof buf, &n, nullptr) == G_IO_STATUS_NORMAL && n > 0)
    text.append(buf, n);
  g_io_channel_unref(ch);
  // Releasing the channel leaves the descriptor open.
  close(out);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return "<timed out>";
  }
  return text;
}

bool HaveTool(const char* name) {
  gchar* p = g_find_program_in_path(name);
  bool ok = p != nullptr;
  g_free(p);
  return ok;
}

unsigned long XidOf(Zwnd2* w) {
  GtkWindow* t = w ? w->TopWindow() : nullptr;
  GdkWindow* gw = t ? gtk_widget_get_window(GTK_WIDGET(t)) : nullptr;
  return gw ? gdk_x11_window_get_xid(gw) : 0;
}

bool ShowAndFocus(Zwnd2* w) {
  w->Show(1);
  GtkWindow* t = w->TopWindow();
  if (!t || !RunUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(t)); })) return false;
  gtk_window_present(t);
  if (!RunUntil([&] { return gtk_window_is_active(t) != 0; })) return false;
  w->SetFocus();
  return RunUntil([&] { return Ctx().focus == w->Widget(); });
}

TestFrame::TestFrame(MnjWin* m, const zchar* title, int x, int y, int width, int height,
                     Menu* menu)
    : mgr(m),
      wnd(static_cast<Zwnd2*>(m->NvoVntFrm(0, title, x, y, width, height, menu, &sink, nullptr))) {}

// The members, sink among them, are destroyed only after this body.
TestFrame::~TestFrame() { mgr->DelVnt(wnd); }

void WinTest::SetUp() {
  dog_ = std::make_unique<Watchdog>(60);
  g_setenv("GSETTINGS_BACKEND", "memory", FALSE);  // dialogs keep their settings to themselves
  // The skip returns from this function only, so a derived SetUp must check IsSkipped().
  if (!WinInit()) GTEST_SKIP() << "no display";
  RegVntCls(nullptr);
  mgr_ = std::make_unique<MnjWin2>(nullptr, nullptr);
}

void WinTest::TearDown() {
  // Windows a test left open go, and their last events with them.
  GList* tops = gtk_window_list_toplevels();
  // Destroying one window can take others with it; the references keep the remaining list entries
  // valid.
  for (GList* i = tops; i; i = i->next) g_object_ref(i->data);
  for (GList* i = tops; i; i = i->next)
    if (g_object_get_data(G_OBJECT(i->data), "zclient")) gtk_widget_destroy(GTK_WIDGET(i->data));
  g_list_free_full(tops, g_object_unref);
  RunFor(20);
  mgr_.reset();
  Ctx().quitPosted = false;
  Ctx().wakeDelay = 0;
  dog_.reset();
}
