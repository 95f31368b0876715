// Weak defaults of the slots that other part folders define: each fails cleanly.
#include <initializer_list>

#include "tables/Slots.h"

// The linker prefers an ordinary definition of the same function and keeps the weak one when there
// is none, so a definition elsewhere must have the same C name to replace it.
#define ZWEAK __attribute__((weak))

namespace zapi {

extern "C" {

ZWEAK int LzoCompress(const void*, size_t, void*, size_t* lengthOut) {
  // The length is cleared as well as -1 returned, so a caller that reads only the length finds no
  // data.
  if (lengthOut) *lengthOut = 0;
  return -1;
}
ZWEAK int LzoDecompress(const void*, size_t, void*, size_t* lengthInOut) {
  if (lengthInOut) *lengthInOut = 0;
  return -1;
}

ZWEAK void* DevOpen(int, int* openFailed, int, int, int, int, int, int, int, int, void*, void*) {
  if (openFailed) *openFailed = 1;
  return nullptr;
}
// These take no notice of the handle, so the null from DevOpen can be passed to them.
ZWEAK int DevClose(void*) { return 1; }
ZWEAK int DevWrite(void*, const zchar*, int, int, int) { return 0; }
ZWEAK int DevListen(void*, const zchar*, int, int) { return 0; }
// A fresh empty text, not null; nothing here keeps the pointer, so the caller has to release it
// with delete[].
ZWEAK zchar* DevGetLine(void*) { return new zchar[1]{0}; }
ZWEAK int DevGetLineBuf(void*, zchar*, int) { return 0; }
ZWEAK int DevGetLineLen(void*) { return 0; }
ZWEAK void* PortOpen(int) { return nullptr; }
ZWEAK int PortWrite(void*, const zchar*, int) { return 0; }
ZWEAK void SvcCtl(const zchar*, const zchar*, const zchar*, const zchar*, zchar* outText) {
  // Ends the text at once, so the caller does not read an unset buffer.
  if (outText) outText[0] = 0;
}

// FatalExit calls this; with the default it goes straight on to exit.
ZWEAK int MsgShow(void*, const zchar*, const zchar*, int) { return 0; }
ZWEAK int ClipSetTxt(const zchar*) { return 0; }
ZWEAK zchar* ClipGetTxt() { return nullptr; }
ZWEAK MnjWin* WinMgrNvo(void*, void*) { return nullptr; }
ZWEAK void WinMgrRegister(MnjWin*) {}
ZWEAK void WinMgrDel(MnjWin*) {}

ZWEAK void PrnEnumSize(unsigned* bytesNeeded, unsigned* count) {
  if (bytesNeeded) *bytesNeeded = 0;
  if (count) *count = 0;
}
ZWEAK int PrnEnum(void*, int, int) { return 0; }
ZWEAK const zchar* PrnGetName(int, int, const void*) { return nullptr; }
ZWEAK int PrnShowSetup(void*, const zchar*, int*, int*, int*, int*, int*, int*, int*, int*) {
  return 0;
}
ZWEAK DevCon* PrnNvoDevCon(Zwnd*, const zchar*, int, int, int, int, int, int, int, int, int, int,
                           int* ok) {
  // Cleared explicitly, since the caller's variable may hold an earlier value.
  if (ok) *ok = 0;
  return nullptr;
}
ZWEAK DevCon* PrnNvoDlgDevCon(HWND, int, int, int, int* ok) {
  if (ok) *ok = 0;
  return nullptr;
}

ZWEAK void* CncOpen(const zchar*, int, int, int) { return nullptr; }
ZWEAK void* CncOpenSrv(void*, int) { return nullptr; }
ZWEAK void* CncOpenSrvPeer(void*, int, int* a1, int* a2, int* a3, int* a4) {
  // Each pointer is tested on its own, so a caller may leave out some of the four.
  for (int* a : {a1, a2, a3, a4})
    if (a) *a = 0;
  return nullptr;
}
ZWEAK void CncSendTxt(void*, const zchar*) {}
ZWEAK void CncSendChars(void*, const zchar*, int) {}
ZWEAK void CncSendInt(void*, int) {}
ZWEAK void CncSendBytes(void*, const void*, int) {}
// Receiving gives null, so a caller must test the pointer before reading.
ZWEAK const zchar* CncRecvTxt(void*) { return nullptr; }
ZWEAK const zchar* CncRecvChars(void*, int) { return nullptr; }
ZWEAK int CncRecvInt(void*) { return 0; }
ZWEAK const void* CncRecvBytes(void*, int) { return nullptr; }
ZWEAK int CncIsOpen(void*) { return 0; }
ZWEAK void CncPackSendBegin(void*) {}
ZWEAK void CncPackSendEnd(void*) {}
ZWEAK void CncPackRecvBegin(void*) {}
ZWEAK void CncPackRecvEnd(void*) {}
ZWEAK void CncClose(void*) {}
ZWEAK int CncGetPort(void*) { return 0; }
ZWEAK int CncGetSock(void*) { return 0; }
ZWEAK int CncWaitRecv(void*, int) { return 0; }
ZWEAK void CncFail(void*) {}
ZWEAK void CncSetDeadline(void*, int) {}
ZWEAK int CncTimedOut(void*) { return 0; }

}  // extern "C"

}  // namespace zapi
