// DbCnc: one server connection of a database object or a session, over a CncTbl socket or
// an in-process CncLocal object, with the same operations over either.
#pragma once

#include <atomic>
#include <string>

#include "ZDefs.h"

class CncLocal;
class EXml;

namespace zdb {

// How long a client waits for a server's answer before it gives up on the server.
inline constexpr int kGreetWaitMs = 30'000;   // the answers around the login: the hello
inline constexpr int kReplyWaitMs = 300'000;  // an exec (either way), a cursor page, a copy,
                                              // a session call; also every single receive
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

  // A socket to host:port, every receive bounded by kReplyWaitMs; false when none could
  // be made.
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
  // Waits up to the bound (WaitMs) for the server to start its answer. False, with the
  // connection failed and marked as timed out, when it stays silent; true at once for an
  // in-process connection or one that has already failed (its reads give nothing).
  bool Await(int boundMs);
  // The server did not answer in time.
  bool TimedOut() const { return timedOut_; }

  void SendBegin(EXml* reply);
  void Flush();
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
  CncLocal* Local() const { return reinterpret_cast<CncLocal*>(cnc_); }
  void* cnc_ = nullptr;
  bool local_ = false;
  std::atomic<bool> timedOut_{false};  // set by the thread that waited, read by the owner
  std::u16string chars_;  // the last characters received
};

// The decimal port of a port text (C rules), as an unsigned 16-bit number; 0 for none.
int PortOf(const std::u16string& text);

}  // namespace zdb
