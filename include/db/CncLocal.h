// CncLocal: an in-process server connection, made and closed by the host through
// HostCtx::NvoCncLocal and HostCtx::DelCncLocal.
#pragma once

#include "ZDefs.h"

class EXml;

// ORDER CncLocal: the host implements these eleven slots in this order. Every operation but
// Begin takes a leading channel number that the clients always pass as 0. There are no
// frames: Begin stands where a socket opens a compressed send frame, and the reply tree it
// is given is where the host may put what it answers. Slots 4, 8 and 9 are never called by
// the clients; they complete the set for other users of the connection.
class ZIFACE CncLocal {
public:
  virtual void Begin(EXml* reply) = 0;                              // 1
  virtual void SendInt(int channel, int value) = 0;                 // 2
  virtual void SendTxt(int channel, const zchar* text) = 0;         // 3
  virtual void SendChars(int channel, const zchar* text, int count) = 0;  // 4 not called
  virtual void SendBytes(int channel, const void* bytes, int count) = 0;  // 5
  virtual void SendTree(int channel, EXml* tree) = 0;               // 6
  virtual int RecvInt(int channel) = 0;                             // 7
  virtual const zchar* RecvTxt(int channel) = 0;                    // 8 not called
  virtual const zchar* RecvChars(int channel, int count) = 0;       // 9 not called
  virtual const void* RecvBytes(int channel, int count) = 0;        // 10 null on failure
  virtual int RecvTree(int channel, EXml* tree, int merge) = 0;     // 11 1 when complete

protected:
  // Closed only through HostCtx::DelCncLocal, never through this interface.
  ~CncLocal() = default;
};
inline constexpr int kCncLocalSlots = 11;
