// zelv_mute_secret: takes the secret service's name on the session bus and then never reads
// nor answers anything, as a service that hangs; it ends on a signal.
#include <dbus/dbus.h>
#include <unistd.h>

int main() {
  DBusError err;
  dbus_error_init(&err);
  DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
  if (!c) return 1;
  if (dbus_bus_request_name(c, "org.freedesktop.secrets", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) !=
      DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
    return 2;
  // Nothing is ever dispatched: every call to the name waits for an answer that never comes.
  for (;;) pause();
}
