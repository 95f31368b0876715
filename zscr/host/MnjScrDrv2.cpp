// The host adapter: forwards to the bridge; without a bridge each slot gives its neutral
// value.
#include "MnjScrDrv2.h"

#include "ScrCtx.h"
#include "scr/MnjFrnScr.h"

// Each call looks the bridge up afresh and passes its arguments on unchanged. The adapter keeps no
// pointer of its own, so it follows when the manager's factory installs another bridge or the
// destroy routine clears it. Without a bridge, calls that return a value give a fixed one and the
// others do nothing.
int MnjScrDrv2::SetTblDataSrc(ScrPage page, const zchar* name, void* a, void* b, void* c, void* d) {
  MnjFrnScr* f = ScrBridge();
  return f ? f->SetTblDataSrc(page, name, a, b, c, d) : 0;
}

// Without a bridge the result is 0 and none of the output pointers is written, so callers must set
// them beforehand or check the result.
int MnjScrDrv2::GetLogin(ScrPage page, const zchar** user, const zchar** password, const zchar** role,
                         const zchar** language, const zchar** source, const zchar** pagePath) {
  MnjFrnScr* f = ScrBridge();
  return f ? f->GetLogin(page, user, password, role, language, source, pagePath) : 0;
}

int MnjScrDrv2::WriteTblRowsXml(void* control, EXml* mode, EXml* out) {
  MnjFrnScr* f = ScrBridge();
  return f ? f->WriteTblRowsXml(control, mode, out) : 0;
}

int MnjScrDrv2::PrintTbl(void* control, EXml* arg) {
  MnjFrnScr* f = ScrBridge();
  return f ? f->PrintTbl(control, arg) : 0;
}

void MnjScrDrv2::SetVntBusy(ScrPage page, int flag, int value) {
  if (MnjFrnScr* f = ScrBridge()) f->SetVntBusy(page, flag, value);
}

void MnjScrDrv2::SetPrgState(ScrPage page, int state) {
  if (MnjFrnScr* f = ScrBridge()) f->SetPrgState(page, state);
}

void MnjScrDrv2::SetTitTxt(ScrPage page, const zchar* text) {
  if (MnjFrnScr* f = ScrBridge()) f->SetTitTxt(page, text);
}

void MnjScrDrv2::ShowSrtErr(ScrPage page, const zchar* text, int kind) {
  if (MnjFrnScr* f = ScrBridge()) f->ShowSrtErr(page, text, kind);
}

// As with GetLogin, the outputs stay as they were when there is no bridge.
int MnjScrDrv2::GetPagCrc(ScrPage page, const zchar* name, unsigned* crc, const zchar** cssName,
                          unsigned* cssCrc) {
  MnjFrnScr* f = ScrBridge();
  return f ? f->GetPagCrc(page, name, crc, cssName, cssCrc) : 0;
}

int MnjScrDrv2::ReadPag(ScrPage page, const zchar* name, const zchar** text) {
  MnjFrnScr* f = ScrBridge();
  return f ? f->ReadPag(page, name, text) : 0;
}

// Both read slots give the same result, since this one goes through ReadPag and its bridge check.
int MnjScrDrv2::ReadPag2(ScrPage page, const zchar* name, const zchar** text) {
  return ReadPag(page, name, text);
}

// Without a bridge the object's own address comes back as the value, not 0.
intptr_t MnjScrDrv2::SetTimerObj(ScrPage page, ObjExtern* obj, int mode) {
  MnjFrnScr* f = ScrBridge();
  return f ? f->SetTimerObj(page, obj, mode) : reinterpret_cast<intptr_t>(obj);
}

int MnjScrDrv2::IsKeepAlive() {
  MnjFrnScr* f = ScrBridge();
  return f ? f->IsKeepAlive() : 0;
}

int MnjScrDrv2::IsSrvLocal() {
  MnjFrnScr* f = ScrBridge();
  return f ? f->IsSrvLocal() : 0;
}

// Without a bridge the answer is -1 rather than the usual 0, and the done callback is not called.
int MnjScrDrv2::WaitLive(ScrPage page, int (*done)(void*), void* arg) {
  MnjFrnScr* f = ScrBridge();
  return f ? f->WaitLive(page, done, arg) : -1;
}
