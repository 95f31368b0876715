// The peer: a GTK 3 window built by GtkBuilder from a .ui file of the same form as the client's
// page, shown and ended at its first frame (or after its resizes, as the client is).
#include <cstdio>

#include "FrameEnd.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s form.ui\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  frame_end::Arm();
  GtkBuilder* b = gtk_builder_new();
  GError* err = nullptr;
  if (!gtk_builder_add_from_file(b, argv[1], &err)) {
    std::fprintf(stderr, "%s\n", err->message);
    return 1;
  }
  GtkWidget* win = GTK_WIDGET(gtk_builder_get_object(b, "win"));
  g_signal_connect(win, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  frame_end::Watch(win);
  gtk_widget_show_all(win);
  gtk_main();
  return 0;
}
