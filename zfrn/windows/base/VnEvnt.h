// VnEvntGrp: the event queue of a framework window; the events themselves are shared with
// the controls (win/VnEvnt.h).
#pragma once

#include <cstdint>

#include "ZDefs.h"
#include "win/VnEvnt.h"

class EXml;
class Script;

// The window's event queue; adds may come from any thread, everything else runs on the
// user-interface thread.
class VnEvntGrp {
public:
  // ORDER VnEvntGrp
  virtual ~VnEvntGrp() {}                                                   // 0
  virtual VnEvnt* GetFirst() = 0;                                           // 1
  virtual void DelEvnt(VnEvnt* e) = 0;                                      // 2
  virtual void AddKey(int key, int kind, int shift, int ctrl, int alt) = 0;  // 3
  virtual void AddMouse(int kind, int x, int y, int shift, int ctrl, int alt) = 0;  // 4
  // The event copies the call text and the breakpoints.
  virtual void AddScr(Script* scr, const zchar* call, int bpCount, const int* bps) = 0;  // 5
  // Texts may be null; value is not owned by the event; xml is copied.
  virtual void AddAction(int code, int num, const zchar* t1, const zchar* t2,
                         const zchar* t3, const zchar* t4, const zchar* t5,
                         const zchar* t6, const zchar* t7, const zchar* t8, void* value,
                         EXml* xml) = 0;                                    // 6
  virtual void AddCloseDlg() = 0;                                           // 7
  virtual void AddCloseRep() = 0;                                           // 8
  // The event copies the name and the bytes.
  virtual void AddFileData(const zchar* name, int size, const void* bytes) = 0;  // 9
};
inline constexpr int kVnEvntGrpSlots = 10;
