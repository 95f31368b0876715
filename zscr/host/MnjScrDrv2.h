// MnjScrDrv2: the host adapter handed to the database class libraries; every slot forwards
// to the script bridge.
#pragma once

#include "scr/MnjScrDrv.h"

// Gives separately loaded database libraries a way to reach the host without knowing the bridge.
// GetScrDrv makes the one shared instance under a lock, and NvaClsDb hands it to a library's class
// factory together with the host record. It has no fields, so sharing it between classes and pages
// adds no state to guard; the page or control in a call says what the call is about.
class MnjScrDrv2 : public MnjScrDrv {
public:
  // ORDER MnjScrDrv
  int SetTblDataSrc(ScrPage page, const zchar* name, void* a, void* b, void* c, void* d) override;
  int GetLogin(ScrPage page, const zchar** user, const zchar** password, const zchar** role,
               const zchar** language, const zchar** source, const zchar** pagePath) override;
  int WriteTblRowsXml(void* control, EXml* mode, EXml* out) override;
  int PrintTbl(void* control, EXml* arg) override;
  void SetVntBusy(ScrPage page, int flag, int value) override;
  void SetPrgState(ScrPage page, int state) override;
  void SetTitTxt(ScrPage page, const zchar* text) override;
  void ShowSrtErr(ScrPage page, const zchar* text, int kind) override;
  int GetPagCrc(ScrPage page, const zchar* name, unsigned* crc, const zchar** cssName,
                unsigned* cssCrc) override;
  int ReadPag(ScrPage page, const zchar* name, const zchar** text) override;
  int ReadPag2(ScrPage page, const zchar* name, const zchar** text) override;
  intptr_t SetTimerObj(ScrPage page, ObjExtern* obj, int mode) override;
  int IsKeepAlive() override;
  int IsSrvLocal() override;
  int WaitLive(ScrPage page, int (*done)(void*), void* arg) override;
};
