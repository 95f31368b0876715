// Preloaded into the client: arms the frame-end hook right after the client's own gtk_init.
#include <dlfcn.h>

#include "FrameEnd.h"

// Exported past the tree's hidden default, so the loader takes it before GTK's own.
extern "C" __attribute__((visibility("default"))) gboolean gtk_init_check(int* argc,
                                                                     char*** argv) {
  using Init = gboolean (*)(int*, char***);
  static Init real = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "gtk_init_check"));
  gboolean ok = real && real(argc, argv);
  if (ok) frame_end::Arm();
  return ok;
}
