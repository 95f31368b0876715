// SmtpPeer: the SMTP conversation, one thread per connection.
#include "support/SmtpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>

namespace {

// Every wait of the peer ends after this long, so that a stuck client fails a test instead
// of hanging it.
constexpr int kIdleMs = 20000;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Each character adds six bits to v and a byte leaves once eight are waiting. "TWE=" gives 19, 22
// and 4: after 22, v is 1238 and 1238 >> 4 is 77, "M"; after 4, the low byte of 79236 >> 2 is 97,
// "a". Padding and other foreign characters are skipped, and bits left over at the end are
// dropped.
std::string Unbase64(const std::string& in) {
  std::string out;
  int bits = 0;
  unsigned v = 0;
  for (char c : in) {
    int d;
    if (c >= 'A' && c <= 'Z') d = c - 'A';
    else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
    else if (c >= '0' && c <= '9') d = c - '0' + 52;
    else if (c == '+') d = 62;
    else if (c == '/') d = 63;
    else continue;
    v = v << 6 | static_cast<unsigned>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(v >> bits & 0xFF);
    }
  }
  return out;
}

// Three bytes fill 24 bits of v, read back as four 6-bit indexes into k. Missing bytes count as
// zero bits and their places become "=": "M" alone gives indexes 19 and 16, so "TQ==".
std::string Base64(const std::string& in) {
  static const char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
    out += k[v >> 18 & 63];
    out += k[v >> 12 & 63];
    out += i + 1 < in.size() ? k[v >> 6 & 63] : '=';
    out += i + 2 < in.size() ? k[v & 63] : '=';
  }
  return out;
}

// The address between angle brackets of "FROM:<a@b> SIZE=1", or the text after the colon.
std::string PathArg(const std::string& line) {
  // For "FROM:<a@b> SIZE=1" lt is 5 and gt is 9, so three characters from 6 are taken. An empty
  // sender "<>" gives an empty string.
  size_t lt = line.find('<'), gt = line.find('>');
  if (lt != std::string::npos && gt != std::string::npos && gt > lt)
    return line.substr(lt + 1, gt - lt - 1);
  size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : line.substr(colon + 1);
}

// Buffers one connection's input and splits it into lines. It borrows both descriptors: the
// session thread closes the socket, the destructor of SmtpPeer the pipe.
class Conn {
public:
  Conn(int fd, int stopFd) : fd_(fd), stop_(stopFd) {}
  bool Send(const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
      // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a vanished client
      // into a failed call instead of a SIGPIPE that would end the test program.
      ssize_t n = ::send(fd_, s.data() + done, s.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  // One line without its CR LF; false when the client is gone, idle too long or the peer stops.
  bool Line(std::string* line) {
    for (;;) {
      size_t nl = buf_.find("\r\n");
      if (nl != std::string::npos) {
        *line = buf_.substr(0, nl);
        // Bytes after the line end stay in buf_, so commands sent together in one packet are
        // handed out one by one.
        buf_.erase(0, nl + 2);
        return true;
      }
      // Waiting on the stop pipe as well lets the destructor wake a session whose client is
      // silent; otherwise its join would last until the idle limit.
      pollfd p[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
      if (poll(p, 2, kIdleMs) <= 0 || p[1].revents) return false;
      char tmp[4096];
      ssize_t n = ::recv(fd_, tmp, sizeof tmp, 0);
      if (n <= 0) return false;
      buf_.append(tmp, static_cast<size_t>(n));
    }
  }

private:
  int fd_;
  int stop_;
  std::string buf_;
};

}  // namespace

SmtpPeer::SmtpPeer(Options options) : opt_(std::move(options)) {
  if (pipe(stop_) != 0) return;
  listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then writes the chosen one back into a.
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listen_, 8) != 0 || getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    return;
  port_ = ntohs(a.sin_port);
  // Started last, when port_ and the listening socket are ready. After an earlier return there is
  // no thread to join and port_ stays 0.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

SmtpPeer::~SmtpPeer() {
  // The byte is never read, so the pipe stays readable and this one write wakes the acceptor and
  // every session.
  if (stop_[1] >= 0) {
    char c = 1;
    [[maybe_unused]] ssize_t n = write(stop_[1], &c, 1);
  }
  // The acceptor must end first, because it is the thread that adds to sessions_; only then can
  // the vector be walked without the lock. The descriptors are closed last, as the threads poll
  // them until they end.
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& t : sessions_) t.join();
  if (listen_ >= 0) close(listen_);
  for (int fd : stop_)
    if (fd >= 0) close(fd);
}

std::vector<SmtpPeer::Mail> SmtpPeer::Mails() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mails_;
}

int SmtpPeer::Connections() {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

bool SmtpPeer::WaitClosed(int count, int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // count is a total since construction, not a number of further closings. The wait returns at
  // once when that total is already reached, and gives false on timeout.
  return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return closed_ >= count; });
}

void SmtpPeer::AcceptLoop() {
  for (;;) {
    pollfd p[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (poll(p, 2, -1) < 0 || p[1].revents) return;
    int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    ++connections_;
    sessions_.emplace_back([this, fd] {
      Serve(fd);
      // The socket is closed before closed_ goes up, so whoever WaitClosed wakes finds the
      // connection really ended.
      close(fd);
      std::lock_guard<std::mutex> l(mutex_);
      ++closed_;
      changed_.notify_all();
    });
  }
}

void SmtpPeer::Serve(int fd) {
  Conn c(fd, stop_[0]);
  Mail cur;
  std::string user, pass;
  bool authed = !opt_.offerAuth;
  std::string line;
  if (!c.Send("220 peer.test ESMTP ready\r\n")) return;
  // Checks a PLAIN or LOGIN answer and remembers the login for the mails that follow.
  auto login = [&](const std::string& u, const std::string& p) {
    // The "&& false" makes the result false whether or not the reply went out. A refused login
    // leaves user, pass and authed as they were, and the command loop goes on, so the client may
    // try again.
    if (p != opt_.password) return c.Send("535 authentication failed\r\n") && false;
    user = u;
    pass = p;
    authed = true;
    return c.Send("235 authenticated\r\n");
  };
  while (c.Line(&line)) {
    std::string verb = Upper(line.substr(0, line.find(' ')));
    std::string arg = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
    if (verb == "EHLO" || verb == "HELO") {
      // A new greeting drops the envelope collected so far, but user, pass and authed live outside
      // cur and survive it.
      cur = Mail{};
      cur.helo = arg;
      // A hyphen after the code announces a further line and a space marks the last, so the
      // 8BITMIME line must stay at the end. HELO gets a single line without extensions.
      std::string reply = "250-peer.test\r\n";
      if (opt_.offerAuth) reply += "250-AUTH PLAIN LOGIN\r\n";
      reply += "250 8BITMIME\r\n";
      if (!c.Send(verb == "HELO" ? "250 peer.test\r\n" : reply)) return;
    } else if (verb == "AUTH") {
      std::string mech = Upper(arg.substr(0, arg.find(' ')));
      std::string rest = arg.find(' ') == std::string::npos ? "" : arg.substr(arg.find(' ') + 1);
      if (mech == "PLAIN") {
        // The client may send its answer along with the command; if not, an empty challenge asks
        // for it.
        if (rest.empty()) {
          if (!c.Send("334 \r\n") || !c.Line(&rest)) return;
        }
        std::string s = Unbase64(rest);  // authzid NUL user NUL password
        // For NUL "u" NUL "p", a is 0 and b is 2, giving "u" and "p". Without any NUL, a + 1 wraps
        // to 0 and b is npos too, so the check below catches both.
        size_t a = s.find('\0'), b = s.find('\0', a + 1);
        if (a == std::string::npos || b == std::string::npos) {
          if (!c.Send("501 malformed\r\n")) return;
          continue;
        }
        login(s.substr(a + 1, b - a - 1), s.substr(b + 1));
      } else if (mech == "LOGIN") {
        std::string u, p;
        if (!c.Send("334 " + Base64("Username:") + "\r\n") || !c.Line(&u)) return;
        if (!c.Send("334 " + Base64("Password:") + "\r\n") || !c.Line(&p)) return;
        login(Unbase64(u), Unbase64(p));
      } else if (!c.Send("504 unknown mechanism\r\n")) {
        return;
      }
    } else if (verb == "MAIL") {
      if (!authed) {
        if (!c.Send("530 authentication required\r\n")) return;
        continue;
      }
      cur.from = PathArg(arg);
      cur.rcpt.clear();
      if (!c.Send("250 sender ok\r\n")) return;
    } else if (verb == "RCPT") {
      std::string to = PathArg(arg);
      if (opt_.refuseRcpt.count(to)) {
        if (!c.Send("550 no such user\r\n")) return;
        continue;
      }
      // Only accepted recipients are kept. When all were refused the list is empty and DATA
      // answers 554.
      cur.rcpt.push_back(to);
      if (!c.Send("250 recipient ok\r\n")) return;
    } else if (verb == "DATA") {
      if (cur.rcpt.empty()) {
        if (!c.Send("554 no valid recipients\r\n")) return;
        continue;
      }
      if (!c.Send("354 end with a dot\r\n")) return;
      std::string data;
      for (;;) {
        if (!c.Line(&line)) return;
        // The end is tested before the leading dot is removed: a text line "." arrives as ".." and
        // must become "." in the data without ending the mail.
        if (line == ".") break;
        if (!line.empty() && line[0] == '.') line.erase(0, 1);
        data += line + "\r\n";
      }
      cur.data = data;
      cur.user = user;
      cur.password = pass;
      {
        // The mail is stored before the 250 goes out, so a test whose client has seen the reply
        // finds it in Mails().
        std::lock_guard<std::mutex> lock(mutex_);
        mails_.push_back(cur);
      }
      if (!c.Send("250 queued\r\n")) return;
      cur.rcpt.clear();
    } else if (verb == "RSET") {
      cur.rcpt.clear();
      if (!c.Send("250 reset\r\n")) return;
    } else if (verb == "NOOP") {
      if (!c.Send("250 ok\r\n")) return;
    } else if (verb == "QUIT") {
      c.Send("221 bye\r\n");
      return;
    } else if (!c.Send("502 not implemented\r\n")) {
      return;
    }
  }
}
