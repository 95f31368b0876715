// Text helpers of the mail library: code page 1252, the "mail" section of a configuration
// file, and the encodings a mail message needs.
#pragma once

#include <string>
#include <string_view>

namespace zmail {

// Code page 1252 <-> UTF-8. Bytes 1252 leaves undefined map to the C1 code points of the
// same value; characters 1252 cannot hold become '?'.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// The "mail" section of a configuration file.
struct MailCfg {
  std::string server;    // host name or address
  std::string port;      // decimal text, empty when not set
  std::string sender;    // From address
  std::string user;      // login name, empty for no login
  std::string password;  // login password
};

// Reads the first "mail" element of a configuration text (UTF-16 with or without byte-order
// mark, UTF-8, or 1252). Returns false when the file cannot be read or has no such element.
bool ReadMailCfg(const std::string& path, MailCfg* cfg);
// The same over text already decoded to UTF-8.
bool ParseMailCfg(std::string_view xml, MailCfg* cfg);
// Bytes of a configuration file as UTF-8 (byte-order marks and UTF-16 recognised).
std::string DecodeCfgBytes(std::string_view bytes);

// Base64 of bytes, in lines of 76 characters joined by CRLF when wrap is set.
std::string Base64(std::string_view bytes, bool wrap);
// A header value: unchanged when it is printable ASCII, else an RFC 2047 encoded word in
// UTF-8. CR and LF are never passed on (each becomes a blank), so values cannot add headers.
std::string HeaderText(std::string_view utf8);
// Every line end (CR LF, CR, LF) as CR LF.
std::string CrLfLines(std::string_view text);

}  // namespace zmail
