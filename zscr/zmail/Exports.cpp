// The export of ZMail.so, as the system script object looks it up.
#include <string>

#include "MailSession.h"
#include "MailText.h"
#include "ZDefs.h"
#include "mail/ZMail.h"

namespace {

// The error of calls that have no connection to keep it in (one per calling thread).
thread_local std::string libError;

// Compares without regard to ASCII case, but only command is lowered, so name must be given in
// lower case. Both must end together: "INI" matches "ini", "in" and "init" do not.
bool Is(const char* command, const char* name) {
  if (!command) return false;
  for (; *command && *name; ++command, ++name) {
    char c = *command;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *name) return false;
  }
  return !*command && !*name;
}

// The text is kept in libError, so the pointer handed out stays valid until the next LibFail on
// the same thread.
void* LibFail(const char* text, const char** error) {
  libError = text;
  if (error) *error = libError.c_str();
  return nullptr;
}

}  // namespace

// "ini" returns a new session, which the caller passes back as connection and releases with "end".
// The other commands return 1 or null.
ZEXPORT void* sendMail(const char* command, const char* data, void* connection, int option,
                       const char** error) {
  if (error) *error = nullptr;
  std::string text = zmail::AnsiToUtf8(data ? data : "");
  if (Is(command, "ini")) {
    try {
      return new zmail::MailSession(text);
    } catch (...) {
      return LibFail("out of memory", error);
    }
  }
  auto* session = static_cast<zmail::MailSession*>(connection);
  if (!session) return LibFail("no mail connection", error);
  if (Is(command, "end")) {
    delete session;
    return reinterpret_cast<void*>(1);
  }
  bool ok = false;
  try {
    ok = session->Command(command ? command : "", text, option);
  } catch (...) {
    return LibFail("out of memory", error);
  }
  if (!ok) {
    // This text belongs to the session, so it is gone after "end".
    if (error) *error = session->ErrorAnsi();
    return nullptr;
  }
  return reinterpret_cast<void*>(1);
}

static_assert(sizeof(SendMailFn) == sizeof(&sendMail));
