// How a line device's reader tells the framework that a line has arrived.
#pragma once

#include <string>

#include "ZDefs.h"

namespace zapi {

// Runs on the user-interface thread with the device's notify object (the framework's
// script bridge), its notify context (the page) and the handler name.
using DevNotifyFn = void (*)(void* object, void* context, const zchar* call);

// The function notices are handed to; null restores the default, which calls the bridge's
// MnjFrnScr::AddScrCall with the context and the handler name (the bridge then queues the
// handler as a script event of the page). Tests record notices with it.
void SetDevNotify(DevNotifyFn fn);

// From any thread: queues one notice on GLib's default main context, which the message
// loop runs. The reader never calls the bridge itself: the page's pending calls belong to
// the user-interface thread and are not locked.
void PostDevNotice(void* object, void* context, std::u16string call);

}  // namespace zapi
