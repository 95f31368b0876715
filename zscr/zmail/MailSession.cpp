// MailSession: settings, message composition and the SMTP send over libcurl.
#include "MailSession.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <random>

namespace zmail {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which UTF-8
// bytes become where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// A port text as a number, 0 when it is none (empty, not decimal, out of range).
int PortOf(std::string_view text) {
  std::string t = Trim(text);
  // At most five digits keeps v at 99999 or less, so the sum cannot overflow; the range test at
  // the end then rejects 65536 to 99999.
  if (t.empty() || t.size() > 5) return 0;
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v > 0 && v < 65536 ? v : 0;
}

// The address of "Name <addr>" or of a bare address.
std::string AddrOf(std::string_view entry) {
  // The last brackets are taken, so a "<" inside the display name does not shift the address.
  size_t lt = entry.rfind('<');
  size_t gt = entry.rfind('>');
  if (lt != std::string_view::npos && gt != std::string_view::npos && gt > lt)
    return Trim(entry.substr(lt + 1, gt - lt - 1));
  return Trim(entry);
}

// An address that can go into the envelope: no blanks, controls or angle brackets.
bool AddrIsSound(std::string_view a) {
  // Bytes from 0x80 up pass the loop below, so a UTF-8 address is accepted.
  if (a.empty() || a.size() > 320) return false;
  for (char c : a) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '<' || c == '>' || c == ',' || c == ';') return false;
  }
  return true;
}

// A display entry of an address header: the encoded display name and the address.
std::string HeaderAddr(std::string_view entry) {
  std::string addr = AddrOf(entry);
  size_t lt = entry.rfind('<');
  // The name is what stands before the last "<", without its outer quotes. A bare address has none
  // and is returned alone.
  std::string name = lt == std::string_view::npos ? std::string() : Trim(entry.substr(0, lt));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = name.substr(1, name.size() - 2);
  if (name.empty()) return addr;
  std::string shown = HeaderText(name);
  bool quote = shown.find_first_of("()<>[]:;@\\,.\"") != std::string::npos &&
               shown.rfind("=?", 0) != 0;
  if (quote) {
    std::string q = "\"";
    for (char c : shown) {
      if (c == '"' || c == '\\') q += '\\';
      q += c;
    }
    shown = q + "\"";
  }
  return shown + " <" + addr + ">";
}

// Each further address starts on a folded line: the blank after the CRLF makes it a continuation
// of the same header.
std::string JoinHeader(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& e : list) {
    if (!out.empty()) out += ",\r\n ";
    out += HeaderAddr(e);
  }
  return out;
}

// "Tue, 05 Mar 2024 09:05:07 +0100", independent of the process locale.
std::string DateHeader() {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  time_t now = time(nullptr);
  struct tm lt {};
  localtime_r(&now, &lt);
  // From seconds to minutes. An offset of -12600 s gives -210; the sign is taken first, then 210 /
  // 60 and 210 % 60 print as "-0330".
  long off = lt.tm_gmtoff / 60;
  char sign = off < 0 ? '-' : '+';
  if (off < 0) off = -off;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                kDays[lt.tm_wday % 7], lt.tm_mday, kMonths[lt.tm_mon % 12], lt.tm_year + 1900,
                lt.tm_hour, lt.tm_min, lt.tm_sec, sign, off / 60, off % 60);
  return buf;
}

// Gives two digits for each byte, so 8 bytes make 16 characters; buf has room for the two and the
// terminating null.
std::string RandomHex(int bytes) {
  std::random_device rd;
  std::string out;
  char buf[4];
  for (int i = 0; i < bytes; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(rd() & 0xFF));
    out += buf;
  }
  return out;
}

// Decides whether a body can go out as 7bit: ASCII without null bytes and no line over 998
// characters, the SMTP limit. A CR before the LF is counted too, so with CRLF ends a line of 997
// still passes and one of 998 does not.
bool IsPlainText(std::string_view t) {
  size_t line = 0;
  for (char c : t) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || u == 0) return false;
    line = c == '\n' ? 0 : line + 1;
    if (line > 998) return false;
  }
  return true;
}

// Both separators count, so a Windows path also loses its directories before the name is shown to
// the recipient.
std::string BaseName(std::string_view path) {
  size_t at = path.find_last_of("/\\");
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

const char* MimeOf(const std::string& name) {
  static const struct {
    const char* ext;
    const char* type;
  } kTypes[] = {{".pdf", "application/pdf"}, {".txt", "text/plain"},  {".csv", "text/csv"},
                {".htm", "text/html"},       {".html", "text/html"},  {".xml", "text/xml"},
                {".zpl", "text/xml"},        {".png", "image/png"},   {".jpg", "image/jpeg"},
                {".jpeg", "image/jpeg"},     {".gif", "image/gif"},   {".zip", "application/zip"}};
  // Only the last extension counts, in any case: "A.PDF" is found as ".pdf", while "a.tar.gz"
  // looks up ".gz" and falls back to the general type.
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    std::string ext = Lower(name.substr(dot));
    for (const auto& t : kTypes)
      if (ext == t.ext) return t.type;
  }
  return "application/octet-stream";
}

bool ReadFile(const std::string& path, std::string* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart, so a
  // file read in part is not taken for a whole one.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Global setup of libcurl must happen once per process, before the first handle; call_once makes
// sessions on several threads wait for it.
void CurlInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The read position in a message it does not own; the string must outlive the transfer.
struct Upload {
  const std::string* data;
  size_t at = 0;
};

// Hands libcurl the next piece and moves on. With a 65536-byte buffer, a message of 100000 bytes
// goes as 65536, then 34464; after that n is 0, which marks the end.
size_t ReadUpload(char* out, size_t size, size_t count, void* user) {
  auto* up = static_cast<Upload*>(user);
  size_t n = std::min(size * count, up->data->size() - up->at);
  std::copy_n(up->data->data() + up->at, n, out);
  up->at += n;
  return n;
}

}  // namespace

// The working directory comes first, then the directory of the executable; the constructor takes
// the first file that can be read.
std::vector<std::string> DefaultCfgPaths() {
  std::vector<std::string> paths{"config.zpl"};
  char exe[4096];
  // readlink writes no terminating null, so the string below is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string dir(exe, static_cast<size_t>(n));
    size_t slash = dir.rfind('/');
    if (slash != std::string::npos) paths.push_back(dir.substr(0, slash + 1) + "config.zpl");
  }
  return paths;
}

MailSession::MailSession(std::string_view port) {
  for (const std::string& path : DefaultCfgPaths()) {
    MailCfg cfg;
    if (ReadMailCfg(path, &cfg)) {
      ApplyCfg(cfg);
      break;
    }
  }
  // Applied after the configuration so that a port from the caller wins. 25, an empty text or one
  // that is no port leaves the configured port in place.
  int p = PortOf(port);
  if (p && p != 25) {
    port_ = p;
    portFromCall_ = true;
  }
}

// The handle exists only once Send has got as far as making it.
MailSession::~MailSession() {
  if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

// Empty fields leave the present setting alone, so a partial configuration only overrides what it
// names. A port set by a call is kept over the configured one.
void MailSession::ApplyCfg(const MailCfg& cfg) {
  if (!cfg.server.empty()) server_ = Trim(cfg.server);
  if (int p = PortOf(cfg.port); p && !portFromCall_) port_ = p;
  if (!cfg.sender.empty()) sender_ = Trim(cfg.sender);
  if (!cfg.user.empty()) user_ = cfg.user;
  if (!cfg.password.empty()) password_ = cfg.password;
}

// The converted text is held in a member, so the pointer stays valid until the next call or the
// end of the session.
const char* MailSession::ErrorAnsi() {
  errorAnsi_ = Utf8ToAnsi(error_);
  return errorAnsi_.c_str();
}

bool MailSession::Fail(std::string text) {
  error_ = std::move(text);
  return false;
}

// Drops the message only. Sender, server, port, credentials, TLS mode and timeout stay for the
// next one.
void MailSession::ClearMessage() {
  to_.clear();
  cc_.clear();
  bcc_.clear();
  subject_.clear();
  body_.clear();
  html_ = false;
  attachments_.clear();
}

bool MailSession::AddAddresses(std::vector<std::string>* list, std::string_view data) {
  // Split at "," and ";" outside quoted display names.
  std::vector<std::string> found;
  std::string cur;
  bool quoted = false;
  for (char c : data) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == ',' || c == ';')) {
      found.push_back(Trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  found.push_back(Trim(cur));
  std::vector<std::string> good;
  for (const std::string& e : found) {
    // Blank entries are skipped, so a trailing separator does no harm.
    if (e.empty()) continue;
    // The address check does not see the display name, so line breaks are looked for in the whole
    // entry: it goes into a header, where one would start a new header line.
    if (!AddrIsSound(AddrOf(e)) || e.find_first_of("\r\n") != std::string::npos)
      return Fail("invalid address: " + e);
    good.push_back(e);
  }
  if (good.empty()) return Fail("no address given");
  list->insert(list->end(), good.begin(), good.end());
  return true;
}

// Clears the previous error first, so the text read after a failure belongs to this command. Names
// are matched in any case; settings and message parts are only stored until "send".
bool MailSession::Command(std::string_view command, std::string_view data, int option) {
  error_.clear();
  std::string cmd = Lower(command);
  if (cmd == "config") {
    MailCfg cfg;
    if (!ReadMailCfg(std::string(data), &cfg))
      return Fail("no mail section in " + std::string(data));
    // Cleared before ApplyCfg, so that a configuration loaded on request may replace a port set
    // earlier by a call.
    portFromCall_ = false;
    ApplyCfg(cfg);
    return true;
  }
  if (cmd == "server") {
    std::string host = Trim(data);
    size_t colon = host.rfind(':');
    // "host:port", but not a bare IPv6 address.
    if (colon != std::string::npos && host.find(':') == colon) {
      // "mail.example:587" gives port 587 and leaves "mail.example" as the host. "::1" has more
      // than one colon and never gets here.
      int p = PortOf(std::string_view(host).substr(colon + 1));
      if (!p) return Fail("invalid port: " + host.substr(colon + 1));
      port_ = p;
      portFromCall_ = true;
      host.resize(colon);
    }
    if (host.empty() || host.find_first_of(" \t\r\n/@") != std::string::npos)
      return Fail("invalid server: " + host);
    server_ = host;
    return true;
  }
  if (cmd == "port") {
    int p = PortOf(data);
    if (!p) return Fail("invalid port: " + std::string(data));
    port_ = p;
    portFromCall_ = true;
    return true;
  }
  if (cmd == "user") {
    user_ = std::string(data);
    return true;
  }
  if (cmd == "password") {
    password_ = std::string(data);
    return true;
  }
  if (cmd == "from") {
    std::string s = Trim(data);
    if (!AddrIsSound(AddrOf(s)) || s.find_first_of("\r\n") != std::string::npos)
      return Fail("invalid sender: " + s);
    sender_ = s;
    return true;
  }
  if (cmd == "to") return AddAddresses(&to_, data);
  if (cmd == "cc") return AddAddresses(&cc_, data);
  if (cmd == "bcc") return AddAddresses(&bcc_, data);
  if (cmd == "subject") {
    subject_ = std::string(data);
    return true;
  }
  if (cmd == "body") {
    // Appends, so a long body can come in several calls. Option 1 on one of them makes the whole
    // body HTML until the message is cleared.
    body_ += data;
    if (option == 1) html_ = true;
    return true;
  }
  if (cmd == "attach") {
    std::string path = Trim(data);
    if (path.empty()) return Fail("no attachment named");
    // Only the path is kept; the file is read at "send" and must still exist then.
    attachments_.push_back(path);
    return true;
  }
  if (cmd == "tls") {
    std::string t = Trim(data);
    if (t != "0" && t != "1" && t != "2") return Fail("invalid TLS mode: " + t);
    // The test above leaves just "0", "1" or "2", so the digit is a valid value for the cast.
    tls_ = static_cast<TlsUse>(t[0] - '0');
    return true;
  }
  if (cmd == "timeout") {
    // The port parser serves for seconds too, which limits the timeout to 1 to 65535.
    int s = PortOf(data);
    if (!s) return Fail("invalid timeout: " + std::string(data));
    timeoutSec_ = s;
    return true;
  }
  if (cmd == "reset") {
    ClearMessage();
    return true;
  }
  if (cmd == "send") return Send();
  return Fail("unknown command: " + std::string(command));
}

std::string MailSession::EnvelopeFrom() const { return AddrOf(sender_); }

// Blind copies are included here, since the envelope is the only place that names them. An address
// given twice appears twice.
std::vector<std::string> MailSession::EnvelopeTo() const {
  std::vector<std::string> out;
  for (const auto* list : {&to_, &cc_, &bcc_})
    for (const std::string& e : *list) out.push_back(AddrOf(e));
  return out;
}

// Builds the whole message in memory. Attachments are read before msg is touched, so an unreadable
// one fails the send before any connection is made.
bool MailSession::Compose(std::string* msg) {
  if (sender_.empty()) return Fail("no sender");
  if (to_.empty() && cc_.empty() && bcc_.empty()) return Fail("no recipient");
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  for (const std::string& path : attachments_) {
    std::string bytes;
    if (!ReadFile(path, &bytes)) return Fail("attachment cannot be read: " + path);
    files.emplace_back(BaseName(path), std::move(bytes));
  }
  // The sender's domain forms the right side of the Message-ID; without an "@" it is "localhost".
  std::string domain = EnvelopeFrom();
  size_t at = domain.rfind('@');
  domain = at == std::string::npos ? "localhost" : domain.substr(at + 1);

  std::string& m = *msg;
  m.clear();
  m += "Date: " + DateHeader() + "\r\n";
  m += "From: " + HeaderAddr(sender_) + "\r\n";
  // Empty lists get no header, and Bcc recipients are left out on purpose of both lines, or the
  // others would see them.
  if (!to_.empty()) m += "To: " + JoinHeader(to_) + "\r\n";
  if (!cc_.empty()) m += "Cc: " + JoinHeader(cc_) + "\r\n";
  m += "Subject: " + HeaderText(subject_) + "\r\n";
  m += "Message-ID: <" + std::to_string(time(nullptr)) + "." + RandomHex(8) + "@" + domain +
       ">\r\n";
  m += "MIME-Version: 1.0\r\n";

  std::string body = CrLfLines(body_);
  // Content headers, blank line and body together: without attachments this ends the message
  // headers directly, otherwise it becomes the first part of the multipart.
  std::string textPart;
  textPart += std::string("Content-Type: ") + (html_ ? "text/html" : "text/plain") +
              "; charset=UTF-8\r\n";
  if (IsPlainText(body)) {
    textPart += "Content-Transfer-Encoding: 7bit\r\n\r\n" + body;
  } else {
    textPart += "Content-Transfer-Encoding: base64\r\n\r\n" + Base64(body, true);
  }
  if (files.empty()) {
    m += textPart + "\r\n";
    return true;
  }
  // Must not occur in any part. Base64 has no "_", and 24 random hex digits make a match in a 7bit
  // body practically impossible.
  std::string boundary = "=_zmail_" + RandomHex(12);
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  m += "--" + boundary + "\r\n" + textPart + "\r\n";
  for (const auto& [name, bytes] : files) {
    std::string shown = HeaderText(name);
    // As in HeaderAddr, an encoded name must not be quoted; a plain one is, so that blanks in it
    // do not cut it short.
    bool encoded = shown.rfind("=?", 0) == 0;
    std::string q = encoded ? shown : "\"" + shown + "\"";
    m += "--" + boundary + "\r\n";
    m += std::string("Content-Type: ") + MimeOf(name) + "; name=" + q + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; filename=" + q + "\r\n\r\n";
    m += Base64(bytes, true) + "\r\n";
  }
  // The two trailing hyphens mark the last boundary; without them the multipart is unfinished.
  m += "--" + boundary + "--\r\n";
  return true;
}

// Composes first, then sets up the handle, transfers and cleans up. The message is cleared only on
// success, so after a failure the caller can correct a setting and send again.
bool MailSession::Send() {
  std::string message;
  if (!Compose(&message)) return false;
  for (const std::string& a : EnvelopeTo())
    if (!AddrIsSound(a)) return Fail("invalid address: " + a);

  CurlInit();
  if (!curl_) curl_ = curl_easy_init();
  auto* c = static_cast<CURL*>(curl_);
  if (!c) return Fail("mail transfer cannot start");
  // Drops the options of the previous send, including its credentials, but keeps open connections
  // for reuse.
  curl_easy_reset(c);

  // An IPv6 address needs brackets in a URL, or its colons would run into the port: "::1" becomes
  // "[::1]".
  std::string host = server_.find(':') != std::string::npos ? "[" + server_ + "]" : server_;
  // On port 465 TLS starts with the connection; on other ports the session starts plain and tls_
  // decides about the upgrade.
  std::string url = std::string(port_ == 465 ? "smtps://" : "smtp://") + host + ":" +
                    std::to_string(port_);
  std::string from = "<";
  from += EnvelopeFrom();
  from += '>';
  curl_slist* rcpt = nullptr;
  // curl_slist_append copies the text, so the temporary may go at once.
  for (const std::string& a : EnvelopeTo()) rcpt = curl_slist_append(rcpt, ("<" + a + ">").c_str());
  Upload up{&message};
  char errbuf[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // Keeps libcurl from using signals for its timeouts, which would disturb a host program with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  // Connecting gets at most 30 seconds of the total: a timeout of 10 gives 10, one of 300 gives
  // 30.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, std::min(timeoutSec_, 30L));
  curl_easy_setopt(c, CURLOPT_TIMEOUT, timeoutSec_);
  // The last case tries TLS and goes on without it when the server does not offer it; kRequired
  // fails the send instead.
  curl_easy_setopt(c, CURLOPT_USE_SSL, tls_ == TlsUse::kNever      ? static_cast<long>(CURLUSESSL_NONE)
                                       : tls_ == TlsUse::kRequired ? static_cast<long>(CURLUSESSL_ALL)
                                                                   : static_cast<long>(CURLUSESSL_TRY));
  if (!user_.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password_.c_str());
  }
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(c, CURLOPT_READDATA, &up);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));

  CURLcode rc = curl_easy_perform(c);
  // The options point at locals: none of them may outlive this call.
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  // Freed only now, since libcurl uses the list during the transfer without copying it.
  curl_slist_free_all(rcpt);
  if (rc != CURLE_OK) {
    std::string why = curl_easy_strerror(rc);
    // The buffer starts zeroed, so an empty one means libcurl had no detail to add to its general
    // text.
    if (*errbuf) why += std::string(": ") + errbuf;
    return Fail("mail not sent: " + why);
  }
  ClearMessage();
  return true;
}

}  // namespace zmail
