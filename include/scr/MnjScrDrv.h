// MnjScrDrv: the host adapter that the engine hands to the database class libraries.
#pragma once

#include <cstdint>

#include "ZDefs.h"
#include "scr/Script.h"

class EXml;
class ObjExtern;

// ORDER MnjScrDrv: the slots below are a cross-library vtable; never reorder them. Each
// slot forwards unchanged to the MnjFrnScr operation of the same name (scr/MnjFrnScr.h).
class ZIFACE MnjScrDrv {
public:
  virtual ~MnjScrDrv() {}                                                          // 0
  virtual int SetTblDataSrc(ScrPage page, const zchar* name, void* a, void* b, void* c,
                            void* d) = 0;                                          // 1
  virtual int GetLogin(ScrPage page, const zchar** user, const zchar** password,
                       const zchar** role, const zchar** language, const zchar** source,
                       const zchar** pagePath) = 0;                                // 2
  virtual int WriteTblRowsXml(void* control, EXml* mode, EXml* out) = 0;           // 3
  virtual int PrintTbl(void* control, EXml* arg) = 0;                              // 4
  virtual void SetVntBusy(ScrPage page, int flag, int value) = 0;                  // 5 flag 0: any thread
  virtual void SetPrgState(ScrPage page, int state) = 0;                           // 6
  virtual void SetTitTxt(ScrPage page, const zchar* text) = 0;                     // 7
  virtual void ShowSrtErr(ScrPage page, const zchar* text, int kind) = 0;          // 8
  virtual int GetPagCrc(ScrPage page, const zchar* name, unsigned* crc, const zchar** cssName,
                        unsigned* cssCrc) = 0;                                     // 9
  virtual int ReadPag(ScrPage page, const zchar* name, const zchar** text) = 0;    // 10
  virtual int ReadPag2(ScrPage page, const zchar* name, const zchar** text) = 0;   // 11 same as 10
  virtual intptr_t SetTimerObj(ScrPage page, ObjExtern* obj, int mode) = 0;        // 12
  virtual int IsKeepAlive() = 0;                                                   // 13
  virtual int IsSrvLocal() = 0;                                                    // 14 0 without a bridge
  virtual int WaitLive(ScrPage page, int (*done)(void*), void* arg) = 0;          // 15 -1 without a bridge
};
inline constexpr int kMnjScrDrvSlots = 16;

// Zdb8.so "NvaClsDb8" / "DelClsDb8" and Zdb7.so "NvaClsDb7" / "DelClsDb7".
class ClsExtern;
struct HostCtx;
using NvaClsDbFn = ClsExtern* (*)(HostCtx* host, MnjScrDrv* drv);
using DelClsDbFn = void (*)(ClsExtern* cls);
