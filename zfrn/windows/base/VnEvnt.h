// VnEvntS, VnEvntA, VnEvntD, VnEvntR, VnEvntI and VnEvntGrp: the events only the framework
// sees and the event queue of a framework window; key and mouse events are shared with the
// controls (win/VnEvnt.h).
#pragma once

#include <cstdint>

#include "ZDefs.h"
#include "win/VnEvnt.h"

class EXml;
class Objeto;
class ScrDebug;

// A queued script call: the script object, its call text (a function name with its
// arguments; the empty text when none) and the resume state of an unfinished run.
class VnEvntS : public VnEvnt {
public:
  // ORDER VnEvntS (after the slots of VnEvnt)
  virtual void GetScr(Objeto** scr, const zchar** call, int* resume, int* value,
                      ScrDebug** dbg) = 0;                                    // 7
  virtual void SetScrState(int resume, int value) = 0;                       // 8
};

// A queued action: its code and up to eight texts, an attached value the event does not own
// and a copied XML item.
class VnEvntA : public VnEvnt {
public:
  // ORDER VnEvntA (after the slots of VnEvnt)
  virtual int GetCode() = 0;                                                 // 7
  // The code; texts[0..7] the texts 1 to 8 (null when absent), *value the attached value.
  virtual int GetArgs(const zchar* texts[8], void** value) = 0;              // 8
  virtual EXml* GetXmlItem() = 0;                                            // 9
};

// Close the child window (dialog) and close the report viewer: no data.
class VnEvntD : public VnEvnt {};
class VnEvntR : public VnEvnt {};

// File data read from the server; the bytes end with one extra zero byte.
class VnEvntI : public VnEvnt {
public:
  // ORDER VnEvntI (after the slots of VnEvnt)
  virtual void GetData(int* size, const zchar** name, const unsigned char** bytes) = 0;  // 7
};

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
  virtual void AddScr(Objeto* scr, const zchar* call, int bpCount, const int* bps) = 0;  // 5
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
