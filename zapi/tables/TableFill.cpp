// The slot order of both tables, written once.
#include "tables/TableFill.h"

#include <cstring>

#include "api/ApiTbl.h"
#include "api/CncTbl.h"
#include "files/Caches.h"
#include "files/Crc.h"
#include "files/Files.h"
#include "files/Folders.h"
#include "files/Search.h"
#include "tables/CodePage.h"
#include "tables/Loader.h"
#include "tables/Locks.h"
#include "tables/Measure.h"
#include "tables/Platform.h"
#include "tables/Process.h"
#include "tables/Slots.h"
#include "tables/Threads.h"
#include "tables/Values.h"

namespace zapi {

// ORDER ApiTbl
void FillApiTbl(ApiTbl* t) {
  // Clearing the whole table first is what makes each slot without an assignment below a null
  // pointer. It also wipes whatever the table held, so anything a caller wants to set by hand must
  // be set after this call.
  std::memset(t, 0, sizeof *t);
  // The two flags are copied at the moment of the call, so the process-wide state has to hold its
  // final values before the table is filled; a later change to a flag needs another fill.
  const PlatformState& s = State();
  t->StartFlag = s.startFlag;
  t->AltDirFlag = s.altDirFlag;
  t->BaseDir = s.baseDir;
  // The clearing already left these two cells 0; the assignments spell out their starting value.
  t->SrvLibFlag = 0;
  t->SrvPort = 0;

  // The trailing numbers are slot positions, given at every fifth slot or so: LibLoad is 10, so
  // LibFree is 11 and FileOpen is 15. Slots are assigned by member name, so the layout comes from
  // the declaration of ApiTbl and not from the order of these lines; the numbers help to compare
  // the two.
  t->LibLoad = LibLoad;              // 10
  t->LibFree = LibFree;
  t->LibGetProc = LibGetProc;
  t->ThrStart = ThrStart;
  t->ThrClose = ThrClose;
  t->FileOpen = FileOpen;            // 15
  t->FileRead = FileRead;
  t->FileReadWide = FileReadWide;
  t->FileWrite = FileWrite;
  t->FileWriteWide = FileWriteWide;
  t->FileLock = FileLock;            // 20
  t->FileUnlock = FileUnlock;
  t->FileClose = FileClose;
  t->FileGetSize = FileGetSize;
  t->TxtGetLen = TxtGetLen;
  t->TxtGetLenRaw = TxtGetLenRaw;    // 25
  t->TxtLoad = TxtLoad;
  t->TxtLoadRaw = TxtLoadRaw;
  t->TxtSave = TxtSave;
  t->BinGetSize = BinGetSize;
  t->BinLoad = BinLoad;              // 30
  t->BinSave = BinSave;
  t->CacheClear = CacheClear;
  t->CacheFree = CacheFree;
  t->FileDel = FileDel;
  t->FileMove = FileMove;            // 35
  t->DirGetCur = DirGetCur;
  t->FileExists = FileExists;
  t->DirMake = DirMake;
  t->DirDel = DirDel;
  t->DirCopy = DirCopy;              // 40
  t->FileDelMask = FileDelMask;
  // Shares one function with the FileMove slot, so a change to FileMove alters both.
  t->FileRename = FileMove;
  t->ThrSleep = ThrSleep;
  t->TimeGet = TimeGet;
  t->BinSetLimit = BinSetLimit;      // 45
  t->EvntNvo = EvntNvo;
  t->EvntSet = EvntSet;
  t->EvntReset = EvntReset;
  // Takes thread handles as well as events, because it waits through the common Handle base. This
  // is how a caller waits for a thread begun through ThrStart.
  t->EvntWait = EvntWait;
  t->EvntDel = EvntDel;              // 50
  t->MtxNvo = MtxNvo;
  t->MtxDel = MtxDel;
  t->MtxWait = MtxWait;
  t->MtxRelease = MtxRelease;
  t->RwlNvo = RwlNvo;                // 55
  t->RwlDel = RwlDel;
  t->RwlRead = RwlRead;
  t->RwlReadEnd = RwlReadEnd;
  t->RwlWrite = RwlWrite;
  t->RwlWriteEnd = RwlWriteEnd;      // 60
  t->CpToMb = CpToMb;
  t->CpToWide = CpToWide;
  t->CpOemToAnsi = CpOemToAnsi;
  t->CpAnsiToOem = CpAnsiToOem;
  t->MemWideToBytes = MemWideToBytes;  // 65
  t->MemBytesToWide = MemBytesToWide;
  t->ValSetI16 = ValSetI16;
  t->ValGetI16 = ValGetI16;
  t->ValSetI32 = ValSetI32;
  t->ValGetI32 = ValGetI32;          // 70
  t->ValSetF64 = ValSetF64;
  t->ValGetF64 = ValGetF64;
  t->ValSetF32 = ValSetF32;
  t->ValGetF32 = ValGetF32;
  t->DateUnpack = DateUnpack;        // 75
  t->DatePack = DatePack;
  // This function and the others declared in Slots.h have weak defaults, so the slot is filled
  // even when no other folder defines the function. A caller learns of the absence from the
  // failing result, not from a null slot.
  t->LzoCompress = LzoCompress;
  t->LzoDecompress = LzoDecompress;
  t->MsrOpen = MsrOpen;
  t->MsrClose = MsrClose;            // 80
  t->MsrSetFnt = MsrSetFnt;
  t->MsrGetDim = MsrGetDim;
  t->MsgShow = MsgShow;
  // Does not return, but a call through the table may not tell the compiler so.
  t->ProcExit = ProcExit;
  t->ProcRun = ProcRun;              // 85
  t->SvcCtl = SvcCtl;
  t->DevOpen = DevOpen;
  t->DevClose = DevClose;
  t->DevWrite = DevWrite;
  t->DevListen = DevListen;          // 90
  t->DevGetLine = DevGetLine;
  t->DevGetLineBuf = DevGetLineBuf;
  t->DevGetLineLen = DevGetLineLen;
  // DevGetLineLen above is 93 and this is 97, so positions 94 to 96 get no assignment and stay
  // null from the clearing.
  t->SndPlay = SndPlay;              // 97
  t->PrnEnumSize = PrnEnumSize;
  t->PrnEnum = PrnEnum;
  t->PrnGetName = PrnGetName;        // 100
  t->FindFirst = FindFirst;
  t->FindFirstInfo = FindFirstInfo;
  t->FindNext = FindNext;
  t->FindNextInfo = FindNextInfo;
  t->FindEnd = FindEnd;              // 105
  t->PortOpen = PortOpen;
  t->PortWrite = PortWrite;
  t->PortClose = FileClose;
  t->PrnShowSetup = PrnShowSetup;
  t->CrcCalc = CrcCalc;              // 110
  t->CrcCalcWide = CrcCalcWide;
  t->ClipSetTxt = ClipSetTxt;
  t->ClipGetTxt = ClipGetTxt;
  t->Nop = Nop;                      // 114
  // Follows Nop at 114, so it is slot 115.
  t->FileTryLock = FileTryLock;
}

// ORDER CncTbl
void FillCncTbl(CncTbl* t) {
  // Unlike ApiTbl, this table gets functions only, counted from 0: Open is 0 and TimedOut, the
  // last one set here, is 23.
  std::memset(t, 0, sizeof *t);
  t->Open = CncOpen;                 // 0
  t->OpenSrv = CncOpenSrv;
  t->OpenSrvPeer = CncOpenSrvPeer;
  t->SendTxt = CncSendTxt;
  t->SendChars = CncSendChars;
  t->SendInt = CncSendInt;           // 5
  t->SendBytes = CncSendBytes;
  t->RecvTxt = CncRecvTxt;
  t->RecvChars = CncRecvChars;
  t->RecvInt = CncRecvInt;
  t->RecvBytes = CncRecvBytes;       // 10
  t->IsOpen = CncIsOpen;
  t->PackSendBegin = CncPackSendBegin;
  t->PackSendEnd = CncPackSendEnd;
  t->PackRecvBegin = CncPackRecvBegin;
  t->PackRecvEnd = CncPackRecvEnd;   // 15
  t->Close = CncClose;
  t->GetPort = CncGetPort;
  t->GetSock = CncGetSock;
  t->WaitRecv = CncWaitRecv;
  t->Fail = CncFail;                 // 20
  // The same empty function that fills slot 114 of ApiTbl; here it takes position 21.
  t->Nop = Nop;
  t->SetDeadline = CncSetDeadline;
  t->TimedOut = CncTimedOut;
}

}  // namespace zapi
