// SmtpPeer: a small SMTP server for tests, on 127.0.0.1 and a free port. It accepts every
// connection on its own thread, speaks EHLO/HELO, AUTH PLAIN and LOGIN (when offered), MAIL,
// RCPT, DATA, RSET, NOOP and QUIT, and records each mail it receives.
#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class SmtpPeer {
public:
  struct Options {
    bool offerAuth = false;            // announce AUTH PLAIN LOGIN and require a login
    std::string password = "secret";   // the password a login must give
    std::set<std::string> refuseRcpt;  // recipients answered with 550
  };
  struct Mail {
    std::string helo;                 // the client's EHLO/HELO name
    std::string from;                 // MAIL FROM address, without angle brackets
    std::vector<std::string> rcpt;    // RCPT TO addresses
    std::string data;                 // the message, dot-stuffing removed, CR LF kept
    std::string user, password;       // the login given for it, empty without
  };

  SmtpPeer() : SmtpPeer(Options{}) {}
  explicit SmtpPeer(Options options);
  ~SmtpPeer();
  SmtpPeer(const SmtpPeer&) = delete;
  SmtpPeer& operator=(const SmtpPeer&) = delete;

  int Port() const { return port_; }
  std::vector<Mail> Mails();
  int Connections();  // accepted so far
  // Waits until a connection has said QUIT (or closed), at most ms milliseconds.
  bool WaitClosed(int count, int ms);

private:
  void AcceptLoop();
  void Serve(int fd);

  Options opt_;
  int listen_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};  // a pipe: readable once the peer stops
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> sessions_;
  std::vector<Mail> mails_;
  int connections_ = 0;
  int closed_ = 0;
};
