// The 22 CncTbl slot functions of the connection layer, and a table filled with them.
#pragma once

#include "api/CncTbl.h"

namespace zapi {

class CliSrv;

extern "C" {
// ORDER CncTbl
void* CncOpen(const zchar* host, int port, int ignored, int recvTimeoutMs);
void* CncOpenSrv(void* listener, int port);
void* CncOpenSrvPeer(void* listener, int port, int* a1, int* a2, int* a3, int* a4);
void CncSendTxt(void* cnc, const zchar* text);
void CncSendChars(void* cnc, const zchar* text, int count);
void CncSendInt(void* cnc, int value);
void CncSendBytes(void* cnc, const void* bytes, int count);
const zchar* CncRecvTxt(void* cnc);
const zchar* CncRecvChars(void* cnc, int count);
int CncRecvInt(void* cnc);
const void* CncRecvBytes(void* cnc, int count);
int CncIsOpen(void* cnc);
void CncPackSendBegin(void* cnc);
void CncPackSendEnd(void* cnc);
void CncPackRecvBegin(void* cnc);
void CncPackRecvEnd(void* cnc);
void CncClose(void* cnc);
int CncGetPort(void* cnc);
int CncGetSock(void* cnc);
int CncWaitRecv(void* cnc, int ms);
void CncFail(void* cnc);
}

// The connection table with every slot filled; nop fills the last slot.
CncTbl NetCncTbl(void (*nop)());

// The connection behind a table handle (null stays null).
CliSrv* AsCliSrv(void* cnc);

}  // namespace zapi
