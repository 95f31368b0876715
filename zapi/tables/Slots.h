// Slots whose real functions live in other part folders of the platform layer.
#pragma once

// Each is defined here with a weak default that fails cleanly (0, null, nothing). The
// folder that owns a slot defines the same function (include this header, so that a
// changed signature fails to compile) and the linker takes that strong definition over
// the default when it builds Zapi.so. C linkage keeps the names one per signature.

#include <cstddef>

#include "ZHandles.h"
#include "api/ApiTbl.h"

class DevCon;
class MnjWin;
class Zwnd;

namespace zapi {

extern "C" {

// ---- Compression (zapi/net) -----------------------------------------------------------
int LzoCompress(const void* source, size_t length, void* target, size_t* lengthOut);
int LzoDecompress(const void* source, size_t length, void* target, size_t* lengthInOut);

// ---- Line devices, raw ports and services (zapi/devices) ---------------------------------
void* DevOpen(int portNumber, int* openFailed, int bufferChars, int baud, int dataBits, int parity,
              int stopBits, int strip, int simulate, int parallel, void* notifyContext,
              void* notifyObject);
int DevClose(void* device);
int DevWrite(void* device, const zchar* text, int length, int end1, int end2);
int DevListen(void* device, const zchar* handlerName, int terminator1, int terminator2);
zchar* DevGetLine(void* device);
int DevGetLineBuf(void* device, zchar* buffer, int bufferChars);
int DevGetLineLen(void* device);
// The handle must derive from zapi::Handle: PortClose is FileClose.
void* PortOpen(int index);
int PortWrite(void* port, const zchar* data, int count);
void SvcCtl(const zchar* command, const zchar* service, const zchar* displayName,
            const zchar* programPath, zchar* outText);

// ---- Windows: message box, clipboard and the window manager (zapi/win) -------------------
int MsgShow(void* owner, const zchar* text, const zchar* caption, int kind);
int ClipSetTxt(const zchar* text);
zchar* ClipGetTxt();
// The entry's window-manager steps: create it (empty printer list, no clipboard text, raw
// ports closed), register the window classes (a failure ends the process itself with its
// message and exit code 0), and delete it at shut-down (null: nothing).
MnjWin* WinMgrNvo(void* instance, void* previous);
void WinMgrRegister(MnjWin* windowManager);
void WinMgrDel(MnjWin* windowManager);

// ---- Printers (printing) -----------------------------------------------------------------
void PrnEnumSize(unsigned* bytesNeeded, unsigned* count);
int PrnEnum(void* buffer, int bufferBytes, int count);
const zchar* PrnGetName(int index, int count, const void* records);
int PrnShowSetup(void* window, const zchar* printer, int* landscape, int* paper, int* paperWidth,
                 int* paperLength, int* quality, int* monochrome, int* collate, int* copies);
// Printer contexts for the window manager and the windows: on a printer by name, with the
// settings kept on the window's top level (window may be null), and on the printer the
// user picks in the print dialog owned by owner. Both always give a context; *ok says
// whether the printer's settings could be read or a printer was picked.
DevCon* PrnNvoDevCon(Zwnd* window, const zchar* printer, int showSetup, int landscape,
                     int paperCode, int paperWidth, int paperLength, int ignored, int monochrome,
                     int collate, int copies, int lastPage, int* ok);
DevCon* PrnNvoDlgDevCon(HWND owner, int paperWidth, int paperLength, int copies, int* ok);

// ---- Connections (zapi/net): the CncTbl slots in order -----------------------------------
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
void CncSetDeadline(void* cnc, int ms);
int CncTimedOut(void* cnc);

}  // extern "C"

}  // namespace zapi
