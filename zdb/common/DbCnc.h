// DbCnc: one server connection of a database object or a session, over a CncTbl socket or
// an in-process CncLocal object, with the same operations over either.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "ZDefs.h"

class CncLocal;
class EXml;

namespace zdb {

// How long a client waits on a server before it gives up on it. Each bound covers one
// exchange as a whole, from the request's send to the last byte of the answer, however
// slowly the server reads or writes.
inline constexpr int kGreetWaitMs = 30'000;   // a connect, the hello, a goodbye
inline constexpr int kReplyWaitMs = 300'000;  // an exec (either way), a cursor page, a copy,
                                              // a session call; also any other single send
// The bound in force: the given one, or a shorter one from the test setting
// ZELV_DB_WAIT_MS (milliseconds), read once.
int WaitMs(int boundMs);

// A socket travels in compressed frames: SendBegin opens a send frame, Flush sends what
// was written since as one frame, RecvBegin / RecvEnd enclose the reading of a reply. The
// in-process kind has no frames: Flush, RecvBegin and RecvEnd do nothing there, SendBegin
// hands the host the reply tree, and it always counts as open.
class DbCnc {
public:
  DbCnc() = default;
  ~DbCnc();  // closes, sending nothing
  DbCnc(const DbCnc&) = delete;
  DbCnc& operator=(const DbCnc&) = delete;

  // A socket to host:port, the connect bounded by kGreetWaitMs and every single send and
  // receive by kReplyWaitMs; false when none could be made (TimedOut then tells whether
  // the connect ran to its bound).
  bool Open(const zchar* host, int port);
  // The host's in-process connection; false when the host offers none.
  bool OpenLocal(const zchar* host);
  bool IsSet() const { return cnc_ != nullptr; }
  bool IsLocal() const { return local_; }
  bool IsOpen() const;
  void Close();
  // Fails a socket and ends its receiving side: a reply reader waiting on it returns at
  // once. The one operation that may run while another thread reads the connection.
  void Fail();
  // Waits, within the bound of the exchange (Flush), for the server to start its answer.
  // False, with the connection failed and marked as timed out, when it stays silent; true
  // at once for an in-process connection or one that has already failed (its reads give
  // nothing).
  bool Await();
  // Looks without waiting: true when the server has started its answer, the connection
  // has failed, or the bound of the exchange has passed (Await then decides at once). A
  // look with no bound running starts the reply bound.
  bool Due();
  // The server did not take the request or give its answer in time.
  bool TimedOut() const;
  // The user gave the wait for an answer up: the connection fails, since the late answer
  // would come to the next request. Open clears the mark.
  void GiveUp();
  bool GivenUp() const { return givenUp_; }

  void SendBegin(EXml* reply);
  // Sends what was written since SendBegin as one frame and starts the bound of the
  // exchange: that send and the whole answer that follows must be done within
  // WaitMs(boundMs) from now, or the connection fails as timed out. RecvEnd ends the bound.
  void Flush(int boundMs);
  void RecvBegin();
  void RecvEnd();

  void SendInt(int v);
  void SendTxt(const zchar* text);
  void SendChars(const zchar* text, int count);
  void SendBytes(const void* bytes, int count);
  void SendTree(EXml* tree);
  int RecvInt();
  const zchar* RecvChars(int count);  // count characters, or null on failure; owned by the connection
  const void* RecvBytes(int count);   // null on failure; owned by the connection
  int RecvTree(EXml* tree, int merge);

private:
  using Clock = std::chrono::steady_clock;
  CncLocal* Local() const { return reinterpret_cast<CncLocal*>(cnc_); }
  void* cnc_ = nullptr;
  bool local_ = false;
  Clock::time_point until_ = Clock::time_point::max();  // end of the exchange's bound
  std::atomic<bool> timedOut_{false};  // set by the thread that waited, read by the owner
  bool givenUp_ = false;               // the user gave the wait up (GiveUp)
  std::u16string chars_;  // the last characters received
};

// The decimal port of a port text (C rules), as an unsigned 16-bit number; 0 for none.
int PortOf(const std::u16string& text);

}  // namespace zdb
