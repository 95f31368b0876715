// xpaints <window id> <milliseconds>: counts how often the window is drawn over that time
// and prints the count. Each drawing turns the window's damage from empty to non-empty once,
// which the damage extension reports; the report is then cleared for the next one.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xpaints <window id> <milliseconds>\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  int event = 0, error = 0;
  if (!XDamageQueryExtension(d, &event, &error)) return 1;
  const Window w = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
  XSync(d, False);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(argv[2]));
  int paints = 0;
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == event + XDamageNotify) {
        ++paints;
        XDamageSubtract(d, damage, None, None);
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
  XDamageDestroy(d, damage);
  XCloseDisplay(d);
  std::printf("%d\n", paints);
  return 0;
}
