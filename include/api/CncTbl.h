// CncTbl: the connection table, one plain record of 24 function cells.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ZDefs.h"

// A connection is an opaque handle returned by slots 0-2 and freed only by Close. Integers
// are 4 bytes little-endian on the wire, texts UTF-16LE. Texts and byte blocks returned by
// RecvTxt, RecvChars and RecvBytes are owned by the connection: a text stays valid until the
// next text is received, a byte block until the next receive of any kind. Once any
// operation fails the connection stays failed: IsOpen reports 0 and every later send or
// receive does nothing (receives give null or 0).

// ORDER CncTbl: slot numbers are part of the cross-library contract; never reorder.
struct CncTbl {
  // TCP client: the host as dotted IPv4 (tried once), else resolved by name; keep-alive on.
  // connectMs above 0 bounds the connect. A receive time-out (ms) above 0 applies to every
  // receive, and to every send as a whole. Null when it cannot be made.
  void* (*Open)(const zchar* host, int port, int connectMs, int recvTimeoutMs);  // 0
  // Without a listener: a listening connection on the port. With one: waits for and
  // accepts one client (returned even when the accept failed; IsOpen then gives 0).
  void* (*OpenSrv)(void* listener, int port);                                    // 1
  // As OpenSrv; an accepted connection stores the peer's IPv4 bytes, first byte first.
  void* (*OpenSrvPeer)(void* listener, int port, int* a1, int* a2, int* a3, int* a4);  // 2
  void (*SendTxt)(void* cnc, const zchar* text);                 // 3 int32 count + chars; null = empty
  void (*SendChars)(void* cnc, const zchar* text, int count);    // 4 chars only
  void (*SendInt)(void* cnc, int value);                         // 5
  void (*SendBytes)(void* cnc, const void* bytes, int count);    // 6
  const zchar* (*RecvTxt)(void* cnc);                            // 7 null when the count fails
  const zchar* (*RecvChars)(void* cnc, int count);               // 8
  int (*RecvInt)(void* cnc);                                     // 9 0 on failure
  const void* (*RecvBytes)(void* cnc, int count);                // 10 exactly count bytes or null
  int (*IsOpen)(void* cnc);                                      // 11 null: 0
  void (*PackSendBegin)(void* cnc);                              // 12 gather sends into frames
  void (*PackSendEnd)(void* cnc);                                // 13 send the gathered frame
  void (*PackRecvBegin)(void* cnc);                              // 14 read compressed frames
  void (*PackRecvEnd)(void* cnc);                                // 15
  void (*Close)(void* cnc);                                      // 16 null: nothing
  int (*GetPort)(void* cnc);                                     // 17 null: 0
  int (*GetSock)(void* cnc);                                     // 18 socket descriptor; null: 0
  int (*WaitRecv)(void* cnc, int ms);                            // 19 1 when nothing arrived in time
  // Marks the connection failed (IsOpen then gives 0). Readers above the connection call
  // it when they refuse what they received, because their callers test the connection.
  // It also ends the receiving side, so that a receive waiting on another thread returns
  // at once: the one slot that may be called while another thread uses the connection.
  void (*Fail)(void* cnc);                                       // 20
  void (*Nop)();                                                 // 21
  // Bounds what the connection does from now on as a whole: every send and receive (the
  // frames of a compressed section included) not done within ms from now fails the
  // connection as timed out, however slowly the peer reads or writes. ms <= 0 lifts it.
  void (*SetDeadline)(void* cnc, int ms);                        // 22
  // 1 when the connection failed because a bound ran out (the deadline, the receive
  // time-out, or a send the peer did not take in time); null: 0.
  int (*TimedOut)(void* cnc);                                    // 23
};

inline constexpr int kCncTblSlots = 24;
static_assert(sizeof(CncTbl) == kCncTblSlots * sizeof(void*), "CncTbl is 24 cells");
static_assert(offsetof(CncTbl, SendTxt) == 3 * sizeof(void*));
static_assert(offsetof(CncTbl, IsOpen) == 11 * sizeof(void*));
static_assert(offsetof(CncTbl, Close) == 16 * sizeof(void*));
static_assert(offsetof(CncTbl, Fail) == 20 * sizeof(void*));
static_assert(offsetof(CncTbl, TimedOut) == 23 * sizeof(void*));
