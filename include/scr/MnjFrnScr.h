// MnjFrnScr: the script bridge, the framework's side of every request the engine makes.
#pragma once

#include <cstdint>

#include "ZDefs.h"
#include "scr/Script.h"
#include "scr/TxtCall.h"

class EXml;
class ObjExtern;
class ScrDebug;
class XmlDct;
class Zwnd;

// ORDER MnjFrnScr: the 57 slots below are a cross-library vtable; never reorder them.
// Every operation that takes a page does nothing for a null page and returns its neutral
// value (1, 0 or null as noted). Texts handed out stay valid until the next call of the
// same operation unless noted. All run on the user-interface thread except AddScrCall and
// SetVntBusy with flag 0, with which the reply reader of a database object's exec wakes the
// window from its own thread.
class ZIFACE MnjFrnScr {
public:
  virtual ~MnjFrnScr() {}                                                          // 0
  // Message bar (kind 1) of the page's window and beep kind 1; 1.
  virtual int ShowErr(ScrPage page, const zchar* text, int pos) = 0;               // 1
  virtual void WaitMs(int ms) = 0;                                                 // 2
  virtual int IsFrnCmd(ScrPage page, const zchar* name) = 0;                       // 3 0 for a null page
  virtual void SetFrnCmd(ScrPage page, const zchar* name) = 0;                     // 4 empties the arguments
  virtual void AddFrnArg(ScrPage page, EXml* arg) = 0;                             // 5 appends a copy
  // Runs the page's pending frame command; ok is set to 1 by the caller, the command sets
  // wait when the script must pause after it. Always 1.
  virtual int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps,
                         ScrDebug* debug, ScrPage page, EXml* result) = 0;        // 6
  virtual void AddScrCall(ScrPage page, const zchar* call) = 0;                    // 7 any thread
  virtual void SetVntBusy(ScrPage page, int flag, int value) = 0;                  // 8
  virtual void SetTitTxt(ScrPage page, const zchar* text) = 0;                     // 9
  virtual const zchar* GetVntRet(ScrPage page) = 0;                                // 10 null without window
  virtual Zwnd* GetZwnd(ScrPage page) = 0;                                         // 11
  virtual int IsFrnCmdP(ScrPage page, const zchar* name) = 0;                      // 12
  virtual void SetFrnCmdP(ScrPage page, const zchar* name) = 0;                    // 13 on the owner window's page
  // Unescapes the caller's element in place, then appends a copy to the owner's arguments.
  virtual void AddFrnArgP(ScrPage page, EXml* arg) = 0;                            // 14
  // Without an owner window the result's value becomes "" and 1 is returned.
  virtual int ExecFrnCmdP(int mode, int restart, int* ok, int* wait, int* steps,
                          ScrDebug* debug, ScrPage page, EXml* result) = 0;       // 15
  virtual int ExecVntCmd(ScrPage page, const zchar* cmd, EXml* result) = 0;        // 16
  virtual void SetPrgState(ScrPage page, int state) = 0;                           // 17
  virtual void ShowSrtErr(ScrPage page, const zchar* text, int kind) = 0;          // 18
  virtual int GetPagCrc(ScrPage page, const zchar* name, unsigned* crc, const zchar** cssName,
                        unsigned* cssCrc) = 0;                                     // 19
  virtual void SavePag(ScrPage page, const zchar* name1, const zchar* text1, const zchar* name2,
                       const zchar* text2) = 0;                                    // 20
  virtual int ReadPag(ScrPage page, const zchar* name, const zchar** text) = 0;    // 21
  virtual int GetPagCss(ScrPage page, const zchar* name, const zchar** cssName) = 0;  // 22
  // mode 1 adds (noting the time), 0 adds, -1 removes; without a window the object is
  // handed back unchanged.
  virtual intptr_t SetTimerObj(ScrPage page, ObjExtern* obj, int mode) = 0;        // 23
  virtual int IsKeepAlive() = 0;                                                   // 24
  virtual int NvoRep(ScrPage page, const zchar* definition) = 0;                   // 25
  virtual void ClrRep(ScrPage page) = 0;                                           // 26
  virtual int SetRepVal(ScrPage page, const zchar* id, const zchar* text, EXml* elm) = 0;  // 27
  virtual const zchar* GetRepAtt(ScrPage page, const zchar* id, const zchar* att) = 0;     // 28
  virtual int SetRepAtt(ScrPage page, const zchar* id, const zchar* att,
                        const zchar* val) = 0;                                     // 29
  virtual int ExecRepSec(ScrPage page, const zchar* section) = 0;                  // 30
  virtual int AddRepPag(ScrPage page) = 0;                                         // 31
  virtual int ShowRep(ScrPage page) = 0;                                           // 32
  virtual int PrintRep(ScrPage page, const zchar* printer) = 0;                    // 33
  virtual int ExportRep(ScrPage page, EXml* options, EXml* result) = 0;            // 34
  // Margins and sizes in hundredths of a centimetre, scales in hundredths.
  virtual int SetRepPage(const zchar* printer, int paper, int width, int length, int left,
                         int right, int top, int bottom, int scaleX, int scaleY, int landscape,
                         int reserved, int monochrome, int prompt, int headerAlign,
                         int hideWebAddr, int copies, int firstPage, int lastPage, int collate,
                         int multiple, const zchar* docName, ScrPage page) = 0;   // 35
  virtual const zchar* GetCfg(ScrPage page, const zchar* section, const zchar* key) = 0;  // 36
  virtual const zchar* GetSrvAddr(ScrPage page) = 0;                               // 37 null without window
  virtual const zchar* GetWebFile(ScrPage page) = 0;                               // 38
  virtual int ReadXmlFile(const zchar* path, EXml* elm, int unused) = 0;           // 39
  virtual int WriteXmlFile(const zchar* path, EXml* elm) = 0;                      // 40
  virtual void ParseXmlTxt(const zchar* text, EXml* elm) = 0;                      // 41
  virtual const zchar* GetXmlTxt(XmlDct* doc, EXml* elm, int keepLayout) = 0;      // 42 lives in doc
  virtual XmlDct* NvoXmlDct() = 0;                                                 // 43
  virtual void DelXmlDct(XmlDct* doc) = 0;                                         // 44 null ignored
  virtual void DelBuf() = 0;                                                       // 45
  virtual void* GetWebReq(ScrPage page) = 0;                                       // 46
  virtual void PlayBeep(int kind) = 0;                                             // 47
  // Binds a data source to the page's "tbl" element of that name; the four values are
  // handed to the table control unchanged (heading list, user data, row provider, control
  // out). 0 when the element is no table.
  virtual int SetTblDataSrc(ScrPage page, const zchar* name, void* a, void* b, void* c,
                            void* d) = 0;                                          // 48
  virtual int GetLogin(ScrPage page, const zchar** user, const zchar** password,
                       const zchar** role, const zchar** language, const zchar** source,
                       const zchar** pagePath) = 0;                                // 49 source and path may be null
  virtual int WriteTblRowsXml(void* control, EXml* mode, EXml* out) = 0;           // 50 0 for a null control
  virtual int PrintTbl(void* control, EXml* arg) = 0;                              // 51 0 for a null control
  virtual int IsSrvLocal() = 0;                                                    // 52
  // Runs the page window's live loop until done(arg) answers non-zero: the windows paint,
  // the menus open, input for the page stays queued and no script runs meanwhile. 1 when
  // done answered, 0 when the user gave the wait up (Escape, the close box), -1 when there
  // is no window to keep live (the caller waits as it would without one).
  virtual int WaitLive(ScrPage page, int (*done)(void*), void* arg) = 0;          // 53
  // AddFrnArg of a plain text, as of a leaf holding only that value. 0: not taken, the
  // caller passes it by AddFrnArg instead; a bridge without a text path keeps this.
  virtual int AddFrnArgTxt(ScrPage, const zchar*) { return 0; }                    // 54
  // ExecFrnCmd into a blank result, also offered room: an element of the caller's holding a
  // name and a value and nothing else, which a command may write its answer over in place of
  // result (a plain page variable read by "get"). inRoom 1: the answer is room and result is
  // as it was given. A bridge without the use for it keeps this.
  virtual int ExecFrnCmdRoom(int mode, int restart, int* ok, int* wait, int* steps,
                             ScrDebug* debug, ScrPage page, EXml* result, EXml*,
                             int* inRoom) {                                          // 55
    *inRoom = 0;
    return ExecFrnCmd(mode, restart, ok, wait, steps, debug, page, result);
  }
  // SetFrnCmd, AddFrnArgTxt of each text, then ExecFrnCmdRoom into c.result and c.room
  // (ExecFrnCmd without a room; c.done is the ok flag), in one; a refused text stops it
  // there, as TxtCall says. The server address is asked between, as the engine asks it slot
  // by slot. Always 1. A bridge that sets a command up in one step overrides this.
  virtual int ExecFrnCmdTxt(ScrPage page, TxtCall& c) {                            // 56
    SetFrnCmd(page, c.method);
    for (c.taken = 0; c.taken < c.count; ++c.taken)
      if (!AddFrnArgTxt(page, c.texts[c.taken])) return 1;
    c.SrvAddr();
    return c.room ? ExecFrnCmdRoom(c.mode, c.restart, &c.done, &c.wait, c.steps, c.debug, page,
                                   c.result, c.room, &c.inRoom)
                  : ExecFrnCmd(c.mode, c.restart, &c.done, &c.wait, c.steps, c.debug, page, c.result);
  }
};
inline constexpr int kMnjFrnScrSlots = 57;

inline const zchar* TxtCall::SrvAddr() const {
  return srvPage && bridge ? bridge->GetSrvAddr(srvPage) : nullptr;
}
