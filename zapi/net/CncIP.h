// CncIP: the connection interface behind every CncTbl slot.
#pragma once

#include "ZDefs.h"

namespace zapi {

// ORDER CncIP: the operations in the order the connection interface gives them.
// Connections are freed only through CncTbl::Close, never through this interface,
// hence the protected non-virtual destructor.
class CncIP {
public:
  virtual void SendInt(int value) = 0;                           // 0
  // count -1: an int32 count, then the characters; else exactly count characters.
  virtual void SendTxt(const zchar* text, int count) = 0;        // 1
  virtual void SendBytes(const void* bytes, int count) = 0;      // 2
  // count -1: an int32 count is read first. The text is owned by the connection.
  virtual const zchar* RecvTxt(int count) = 0;                   // 3
  virtual int RecvInt() = 0;                                     // 4 0 on failure
  virtual const void* RecvBytes(int count) = 0;                  // 5 null on failure
  virtual int IsOpen() = 0;                                      // 6
  virtual void PackSendBegin() = 0;                              // 7
  virtual void PackSendEnd() = 0;                                // 8
  virtual void PackRecvBegin() = 0;                              // 9
  virtual void PackRecvEnd() = 0;                                // 10
  virtual int GetPort() = 0;                                     // 11
  virtual int GetSock() = 0;                                     // 12
  virtual int WaitRecv(int ms) = 0;                              // 13 1 when nothing arrived

protected:
  ~CncIP() = default;
};

inline constexpr int kCncIPOps = 14;

}  // namespace zapi
