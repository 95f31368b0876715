// MailSession: one connection of the mail library, the settings and the message being
// composed, sent over SMTP by libcurl.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "MailText.h"

namespace zmail {

// TLS use: never, when the server offers it, or required.
enum class TlsUse { kNever = 0, kTry = 1, kRequired = 2 };

class MailSession {
public:
  // port: the caller's port text; a port other than "25" or empty overrides the one of
  // the configuration file (25 is what callers send when they were given none).
  explicit MailSession(std::string_view port);
  ~MailSession();
  MailSession(const MailSession&) = delete;
  MailSession& operator=(const MailSession&) = delete;

  // One command of the library (all but "ini" and "end"), data in UTF-8; false on failure
  // with the reason in Error().
  bool Command(std::string_view command, std::string_view data, int option);
  // The error of the last command, empty when it succeeded.
  const std::string& Error() const { return error_; }
  // The same in code page 1252, kept by the session until its next command.
  const char* ErrorAnsi();

  // The whole message as it goes over the wire (headers, blank line, body), CR LF lines.
  // False with Error() when a part is missing or an attachment cannot be read.
  bool Compose(std::string* message);
  // The envelope addresses (without display names).
  std::string EnvelopeFrom() const;
  std::vector<std::string> EnvelopeTo() const;

  void ApplyCfg(const MailCfg& cfg);

private:
  bool Send();
  bool Fail(std::string text);
  void ClearMessage();
  bool AddAddresses(std::vector<std::string>* list, std::string_view data);

  std::string server_ = "localhost";
  int port_ = 25;
  bool portFromCall_ = false;  // the caller named the port: the configuration keeps off it
  std::string sender_;
  std::string user_;
  std::string password_;
  TlsUse tls_ = TlsUse::kTry;
  long timeoutSec_ = 60;

  std::vector<std::string> to_, cc_, bcc_;  // as given, display names included
  std::string subject_;
  std::string body_;
  bool html_ = false;
  std::vector<std::string> attachments_;  // file paths

  std::string error_;
  std::string errorAnsi_;
  void* curl_ = nullptr;  // the easy handle, kept so that its connection is reused
};

// The default configuration files, in the order they are tried.
std::vector<std::string> DefaultCfgPaths();

}  // namespace zmail
