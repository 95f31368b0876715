// The export of the mail library ZMail, loaded by name ("ZMail") when present.
#pragma once

#include "ZDefs.h"

// sendMail(command, data, connection, option, error) -> answer.
//
// Texts are 8-bit in the ANSI code page (1252); a null text is the empty text. "ini" makes
// a connection (a mail session) and answers it; every other command takes that connection
// and answers non-zero on success, null on failure. When error is not null it receives the
// library's error text of the call (null when there was none); the text belongs to the
// connection (to the library for "ini" and calls without a connection) and stays valid
// until the next call.
//
// Commands, compared without regard to case:
//   "ini"      data: port. Starts a session. Server, port, sender, user and password come
//              from the "mail" section of "config.zpl" (current folder, then the program's
//              folder); a port other than 25 or empty in the call overrides the section's.
//   "config"   data: a configuration file to read the "mail" section from, in place of
//              the default one.
//   "server"   data: host, or host:port.
//   "port", "user", "password", "from" (the sender), "subject": set that value.
//   "to", "cc", "bcc"  data: one or more addresses separated by "," or ";" (added).
//   "body"     data: text appended to the body; option 1 marks the body as HTML.
//   "attach"   data: path of a file sent as an attachment (read when the mail is sent).
//   "tls"      data: "0" never, "1" when the server offers it (the default), "2" required.
//              Port 465 speaks TLS from the first byte.
//   "timeout"  data: seconds a send may take (default 60).
//   "send"     sends the mail composed so far; after a successful send the message parts
//              (recipients, subject, body, attachments) are cleared.
//   "reset"    clears the message parts.
//   "end"      ends the session; the connection is gone afterwards.
using SendMailFn = void* (*)(const char* command, const char* data, void* connection,
                             int option, const char** error);
