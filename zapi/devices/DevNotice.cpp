// Notices from reader threads, delivered on the thread that runs the default main context.
#include "devices/DevNotice.h"

#include <atomic>

#include <glib.h>

#include "scr/MnjFrnScr.h"

namespace zapi {

namespace {

void BridgeNotify(void* object, void* context, const zchar* call) {
  if (object) static_cast<MnjFrnScr*>(object)->AddScrCall(context, call);
}

std::atomic<DevNotifyFn> notifyFn{BridgeNotify};

struct Notice {
  void* object;
  void* context;
  std::u16string call;
};

gboolean Deliver(gpointer data) {
  auto* n = static_cast<Notice*>(data);
  if (DevNotifyFn fn = notifyFn.load()) fn(n->object, n->context, n->call.c_str());
  return G_SOURCE_REMOVE;
}

void Drop(gpointer data) { delete static_cast<Notice*>(data); }

}  // namespace

void SetDevNotify(DevNotifyFn fn) { notifyFn.store(fn ? fn : BridgeNotify); }

void PostDevNotice(void* object, void* context, std::u16string call) {
  // An idle source attached to the default context rather than g_main_context_invoke:
  // invoke runs the function at once on the calling thread whenever it can acquire the
  // context, which is the case while the user-interface thread is between loop runs.
  GSource* src = g_idle_source_new();
  g_source_set_priority(src, G_PRIORITY_DEFAULT);
  g_source_set_callback(src, Deliver, new Notice{object, context, std::move(call)}, Drop);
  g_source_attach(src, nullptr);
  g_source_unref(src);
}

}  // namespace zapi
