// The stand-in web engine over HTTP: plain sockets, one request a connection.
#include "support/WebServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <vector>

#include "shared/ztext.h"
#include "support/WebEngine.h"

namespace {

// Serves generated pages, fixed files and test handlers over HTTP on the loopback address, and has
// a small client and a URL encoder to go with it. One thread accepts connections and gives each
// its own thread, which reads a request, gets the answer, sends it and records the hit. Answer
// tries files first, then handlers, then a page function named by the path. m_ guards files,
// handlers, hits, errors and the open sockets; run_ lets one thread at a time use the script
// engine, and where both are needed run_ is taken first.
constexpr int kReadMs = 5000;  // a client that stops talking for this long is dropped
// 64 MiB, applied separately to the bytes gathered while looking for the end of the head and to
// the announced body length.
constexpr size_t kMaxRequest = 64u << 20;

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which bytes above 127 can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" and "+" undone; the bytes read as UTF-8.
std::u16string UrlDec(const std::string& s) {
  // Bytes are gathered first and converted together, so that a character escaped as several bytes
  // comes out whole: "%C3%A9" becomes one letter.
  std::string b;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      b += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, an "A". A "%" without two hex digits after it falls through
      // to the last branch and stays as it is.
      b += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
      i += 2;
    } else {
      b += s[i];
    }
  }
  return FromUtf8(b);
}

void AddFields(WebEngine::Fields& out, const std::string& s) {
  size_t at = 0;
  while (at < s.size()) {
    size_t end = s.find('&', at);
    if (end == std::string::npos) end = s.size();
    const std::string kv = s.substr(at, end - at);
    if (!kv.empty()) {
      const size_t eq = kv.find('=');
      // Only the first "=" splits, so "a=b=c" gives a with "b=c". A field without "=" gets an
      // empty value, and empty pieces, as in "a=1&&b=2", are skipped.
      out.emplace_back(UrlDec(kv.substr(0, eq)), eq == std::string::npos ? u"" : UrlDec(kv.substr(eq + 1)));
    }
    at = end + 1;
  }
}

// Waits for the socket to become readable; false past the limit.
bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  // The limit holds for one wait, not for a whole message. A closed connection also counts as
  // readable, and the recv that follows then returns 0.
  return ::poll(&p, 1, kReadMs) > 0;
}

bool SendAll(int fd, const std::string& s) {
  size_t at = 0;
  while (at < s.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the peer into an error return instead of a SIGPIPE that would end the test program.
    const ssize_t n = ::send(fd, s.data() + at, s.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

// Reads one HTTP message from fd: head lines and a body of Content-Length bytes.
bool ReadMessage(int fd, std::string& head, std::string& body) {
  std::string buf;
  char chunk[16384];
  size_t headEnd;
  while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos) {
    if (buf.size() > kMaxRequest || !Readable(fd)) return false;
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buf.append(chunk, static_cast<size_t>(n));
  }
  head = buf.substr(0, headEnd);
  // The last recv may already have brought the start of the body, so whatever follows the blank
  // line is kept.
  body = buf.substr(headEnd + 4);
  size_t length = 0;
  const std::string lower = Lower(head);
  const size_t cl = lower.find("\r\ncontent-length:");
  // Lower keeps the length, so the position found in the lowered copy fits the original head. 17
  // is the length of the search text with its line break, and strtoul skips the blanks before the
  // number.
  if (cl != std::string::npos) length = std::strtoul(head.c_str() + cl + 17, nullptr, 10);
  if (length > kMaxRequest) return false;
  while (body.size() < length) {
    if (!Readable(fd)) return false;
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    body.append(chunk, static_cast<size_t>(n));
  }
  // Cuts off bytes beyond the announced length; without a Content-Length header the body ends up
  // empty.
  body.resize(length);
  return true;
}

std::vector<std::pair<std::string, std::string>> HeadLines(const std::string& head, std::string& first) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = 0;
  bool isFirst = true;
  // An empty head still passes once, which sets first to an empty line. The final step moves at
  // beyond the size and ends the loop.
  while (at <= head.size()) {
    size_t end = head.find("\r\n", at);
    if (end == std::string::npos) end = head.size();
    const std::string line = head.substr(at, end - at);
    if (isFirst) {
      first = line;
      isFirst = false;
    } else if (const size_t c = line.find(':'); c != std::string::npos) {
      size_t v = c + 1;
      while (v < line.size() && line[v] == ' ') ++v;
      out.emplace_back(line.substr(0, c), line.substr(v));
    }
    at = end + 2;
  }
  return out;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    default: return "Internal Server Error";
  }
}

}  // namespace

WebServer::WebServer() {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below, so test programs
  // running side by side do not collide.
  a.sin_port = 0;
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listen_, 64) == 0) {
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  // Started last, because the loop uses the listening socket at once.
  thread_ = std::thread([this] { Loop(); });
}

WebServer::~WebServer() {
  // The loop looks at the flag at least every 100 ms while idle. After the join no new connection
  // can appear, and conns_ belongs to this thread alone.
  stop_ = true;
  thread_.join();
  ::close(listen_);
  // Connections a browser opened ahead and never used end at once.
  {
    std::lock_guard<std::mutex> l(m_);
    // Shutting down wakes a thread blocked on its socket; the descriptor itself is still closed by
    // that thread.
    for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
  }
  // Joined without holding m_, since each connection thread takes m_ on its way out.
  for (Conn& c : conns_) c.first.join();
  std::lock_guard<std::mutex> l(run_);
  pages_.clear();
}

std::string WebServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

void WebServer::SetServer(int port) {
  std::lock_guard<std::mutex> l(run_);
  // The address is stored in the record that all engines share, so a short-lived engine is enough
  // to set it for every page.
  WebEngine probe;
  probe.SetServer(port);
}

bool WebServer::AddPage(const std::u16string& name, const std::u16string& pageText) {
  std::lock_guard<std::mutex> l(run_);
  auto e = std::make_unique<WebEngine>();
  if (!e->Load(pageText)) {
    std::lock_guard<std::mutex> h(m_);
    errors_ += e->Error();
    return false;
  }
  // A page of the same name is replaced, and its old engine is unloaded here, under run_.
  pages_[name] = std::move(e);
  return true;
}

void WebServer::AddFile(const std::string& path, const std::string& type, std::string body) {
  std::lock_guard<std::mutex> l(m_);
  // The first matching entry wins in Answer, so adding a path again does not replace the earlier
  // file. A path ending in "*" matches as a prefix.
  files_.push_back({path, {type, std::move(body)}});
}

void WebServer::AddHandler(const std::string& path, std::function<WebReply(const Form& form)> handler) {
  std::lock_guard<std::mutex> l(m_);
  handlers_[path] = std::move(handler);
}

std::string WebServer::Pixel() {
  static const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
      0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x68, 0x68, 0x68, 0x00, 0x00, 0x03, 0x04, 0x01, 0x81, 0x4b,
      0xd3, 0xd2, 0x10, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // The length is passed explicitly because the data contains zero bytes.
  return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

std::vector<WebHit> WebServer::Hits() {
  std::lock_guard<std::mutex> l(m_);
  return hits_;
}

std::u16string WebServer::Error() {
  std::lock_guard<std::mutex> l(m_);
  return errors_;
}

void WebServer::Loop() {
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    // The short timeout is what lets the loop notice stop_ when nobody connects.
    if (::poll(&p, 1, 100) <= 0) continue;
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    {
      std::lock_guard<std::mutex> l(m_);
      // Entered before the thread starts, so the destructor can find every socket that a thread
      // may be waiting on.
      open_.push_back(fd);
    }
    // A connection of its own thread: a browser's spare connection that sends nothing must
    // not hold up the others.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // conns_ needs no lock: only this loop touches it until the destructor has joined the loop's
    // thread.
    conns_.push_back({std::thread([this, fd, done] {
                        Serve(fd);
                        {
                          std::lock_guard<std::mutex> l(m_);
                          // Removed before the close: afterwards the system may reuse the number,
                          // and the destructor would shut down a foreign descriptor.
                          std::erase(open_, fd);
                        }
                        ::close(fd);
                        *done = true;
                      }),
                      done});
    // The threads that ended are joined, so that a long run keeps only the live ones.
    std::erase_if(conns_, [](Conn& c) {
      // done is set as the thread's last step, so the join hardly waits.
      if (!*c.second) return false;
      c.first.join();
      return true;
    });
  }
}

void WebServer::Serve(int fd) {
  std::string head, body, first;
  if (!ReadMessage(fd, head, body)) return;
  const auto headers = HeadLines(head, first);
  // In "GET /p/f HTTP/1.1" the blanks are at 3 and 8, which makes the target the 4 characters from
  // 4 on. With fewer than two blanks the request gets status 400.
  const size_t s1 = first.find(' '), s2 = first.find(' ', s1 == std::string::npos ? 0 : s1 + 1);
  WebReply r;
  std::string method, target;
  if (s1 == std::string::npos || s2 == std::string::npos) {
    r.status = 400;
  } else {
    method = first.substr(0, s1);
    target = first.substr(s1 + 1, s2 - s1 - 1);
    r = Answer(method, target, headers, body);
  }
  if (r.type.empty()) r.type = "text/plain; charset=utf-8";
  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\nContent-Type: " + r.type +
                    "\r\nContent-Length: " + std::to_string(r.body.size()) +
                    "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  // A HEAD reply still announces the length of the body it leaves out.
  if (method != "HEAD") out += r.body;
  SendAll(fd, out);
  std::lock_guard<std::mutex> l(m_);
  // Recorded after the send and without the query, so "/p/f?a=1" is kept as "/p/f". A request that
  // could not be read leaves no hit.
  hits_.push_back({method, target.substr(0, target.find('?')), r.status});
}

WebReply WebServer::Answer(const std::string& method, const std::string& target,
                           const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body) {
  const size_t q = target.find('?');
  const std::string path = target.substr(0, q);
  {
    std::lock_guard<std::mutex> l(m_);
    for (const auto& [p, f] : files_) {
      const bool prefix = !p.empty() && p.back() == '*';
      if (prefix ? path.compare(0, p.size() - 1, p, 0, p.size() - 1) == 0 : path == p) return {200, f.first, f.second};
    }
  }
  WebEngine::Fields form, header;
  // Query fields come before the fields of a form body, and duplicates are all kept.
  if (q != std::string::npos) AddFields(form, target.substr(q + 1));
  for (const auto& [n, v] : headers) {
    if (Lower(n) == "content-type" && Lower(v).find("application/x-www-form-urlencoded") != std::string::npos)
      AddFields(form, body);
    header.emplace_back(FromUtf8(n), FromUtf8(v));
  }
  std::function<WebReply(const Form&)> handler;
  {
    std::lock_guard<std::mutex> l(m_);
    // Copied under the lock and called outside it, so a handler may itself use methods that take
    // m_. Handlers can run on several connection threads at once.
    if (auto it = handlers_.find(path); it != handlers_.end()) handler = it->second;
  }
  if (handler) return handler(form);
  const size_t slash = path.find('/', 1);
  if (path.size() < 2 || path[0] != '/' || slash == std::string::npos) return {404, "", "not found"};
  // "/shop/webPage" calls webPage of the page "shop". Everything after the second slash belongs to
  // the function name.
  const std::u16string page = UrlDec(path.substr(1, slash - 1)), fun = UrlDec(path.substr(slash + 1));
  (void)method;
  // Held until the return, because the engines share one bridge and a second call would mix its
  // reports with this one's.
  std::lock_guard<std::mutex> l(run_);
  auto it = pages_.find(page);
  if (it == pages_.end() || fun.empty()) return {404, "", "not found"};
  const std::u16string res = it->second->Call(fun.c_str(), form, header);
  if (!it->second->Error().empty()) {
    std::lock_guard<std::mutex> h(m_);
    if (!errors_.empty()) errors_ += u"\n";
    errors_ += it->second->Error();
  }
  if (res == u"<not done>") return {500, "", "the call did not end"};
  // A script returns only text, so its first character decides between JSON and HTML.
  const bool json = !res.empty() && (res[0] == u'{' || res[0] == u'[');
  return {200, json ? "application/json; charset=utf-8" : "text/html; charset=utf-8", ToUtf8(res)};
}

WebReply WebFetch(int port, const std::string& method, const std::string& target, const std::string& body,
                  const std::vector<std::pair<std::string, std::string>>& headers) {
  WebReply r;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    // A failed connection returns the reply with its default values.
    return r;
  }
  std::string out = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                    "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  bool typed = false;
  for (const auto& [n, v] : headers) {
    out += n + ": " + v + "\r\n";
    typed = typed || Lower(n) == "content-type";
  }
  // A body without a declared type is sent as form fields, which is the type Answer looks for.
  if (!typed && !body.empty()) out += "Content-Type: application/x-www-form-urlencoded\r\n";
  out += "\r\n" + body;
  std::string head, got, first;
  if (SendAll(fd, out) && ReadMessage(fd, head, got)) {
    const auto lines = HeadLines(head, first);
    const size_t sp = first.find(' ');
    // In "HTTP/1.1 200 OK" the number starts after the first blank, and atoi stops at the next
    // one.
    if (sp != std::string::npos) r.status = std::atoi(first.c_str() + sp + 1);
    for (const auto& [n, v] : lines)
      if (Lower(n) == "content-type") r.type = v;
    r.body = got;
  }
  ::close(fd);
  return r;
}

std::string WebUrlEnc(const std::u16string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works on the UTF-8 bytes, unsigned so that isalnum and the shift get values from 0 to 255.
  for (unsigned char c : ToUtf8(text)) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The byte 0xC3 gives "%C3": 12 selects "C" and 3 selects "3". A blank becomes "%20", and
      // "/" is escaped as well, so the parts of a path must be encoded one by one.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
