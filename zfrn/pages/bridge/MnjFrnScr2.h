// MnjFrnScr2: the framework's side of the script bridge: every request the script engine
// makes of pages, windows, reports, page files, XML files, tables and login values.
#pragma once

#include <string_view>

#include "scr/MnjFrnScr.h"

// One instance per process, made by the first user (a page's script element) and deleted
// at shut-down. Every operation tolerates a null page. All run on the user-interface thread
// but SetVntBusy, which a database object's reply reader calls to wake the window.
class MnjFrnScr2 : public MnjFrnScr {
public:
  MnjFrnScr2() = default;
  ~MnjFrnScr2() override = default;

  // 1 when the name is one of the frame commands (exact, case-sensitive, whole names).
  static int IsFrnCmdName(std::u16string_view name);

  // ORDER MnjFrnScr
  int ShowErr(ScrPage page, const zchar* text, int pos) override;
  void WaitMs(int ms) override;
  int IsFrnCmd(ScrPage page, const zchar* name) override;
  void SetFrnCmd(ScrPage page, const zchar* name) override;
  void AddFrnArg(ScrPage page, EXml* arg) override;
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug,
                 ScrPage page, EXml* result) override;
  void AddScrCall(ScrPage page, const zchar* call) override;
  void SetVntBusy(ScrPage page, int flag, int value) override;
  void SetTitTxt(ScrPage page, const zchar* text) override;
  const zchar* GetVntRet(ScrPage page) override;
  Zwnd* GetZwnd(ScrPage page) override;
  int IsFrnCmdP(ScrPage page, const zchar* name) override;
  void SetFrnCmdP(ScrPage page, const zchar* name) override;
  void AddFrnArgP(ScrPage page, EXml* arg) override;
  int ExecFrnCmdP(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug,
                  ScrPage page, EXml* result) override;
  int ExecVntCmd(ScrPage page, const zchar* cmd, EXml* result) override;
  void SetPrgState(ScrPage page, int state) override;
  void ShowSrtErr(ScrPage page, const zchar* text, int kind) override;
  int GetPagCrc(ScrPage page, const zchar* name, unsigned* crc, const zchar** cssName,
                unsigned* cssCrc) override;
  void SavePag(ScrPage page, const zchar* name1, const zchar* text1, const zchar* name2,
               const zchar* text2) override;
  int ReadPag(ScrPage page, const zchar* name, const zchar** text) override;
  int GetPagCss(ScrPage page, const zchar* name, const zchar** cssName) override;
  intptr_t SetTimerObj(ScrPage page, ObjExtern* obj, int mode) override;
  int IsKeepAlive() override;
  int NvoRep(ScrPage page, const zchar* definition) override;
  void ClrRep(ScrPage page) override;
  int SetRepVal(ScrPage page, const zchar* id, const zchar* text, EXml* elm) override;
  const zchar* GetRepAtt(ScrPage page, const zchar* id, const zchar* att) override;
  int SetRepAtt(ScrPage page, const zchar* id, const zchar* att, const zchar* val) override;
  int ExecRepSec(ScrPage page, const zchar* section) override;
  int AddRepPag(ScrPage page) override;
  int ShowRep(ScrPage page) override;
  int PrintRep(ScrPage page, const zchar* printer) override;
  int ExportRep(ScrPage page, EXml* options, EXml* result) override;
  int SetRepPage(const zchar* printer, int paper, int width, int length, int left, int right,
                 int top, int bottom, int scaleX, int scaleY, int landscape, int reserved,
                 int monochrome, int prompt, int headerAlign, int hideWebAddr, int copies,
                 int firstPage, int lastPage, int collate, int multiple, const zchar* docName,
                 ScrPage page) override;
  const zchar* GetCfg(ScrPage page, const zchar* section, const zchar* key) override;
  const zchar* GetSrvAddr(ScrPage page) override;
  const zchar* GetWebFile(ScrPage page) override;
  int ReadXmlFile(const zchar* path, EXml* elm, int unused) override;
  int WriteXmlFile(const zchar* path, EXml* elm) override;
  void ParseXmlTxt(const zchar* text, EXml* elm) override;
  const zchar* GetXmlTxt(XmlDct* doc, EXml* elm, int keepLayout) override;
  XmlDct* NvoXmlDct() override;
  void DelXmlDct(XmlDct* doc) override;
  void DelBuf() override;
  void* GetWebReq(ScrPage page) override;
  void PlayBeep(int kind) override;
  int SetTblDataSrc(ScrPage page, const zchar* name, void* a, void* b, void* c,
                    void* d) override;
  int GetLogin(ScrPage page, const zchar** user, const zchar** password, const zchar** role,
               const zchar** language, const zchar** source, const zchar** pagePath) override;
  int WriteTblRowsXml(void* control, EXml* mode, EXml* out) override;
  int PrintTbl(void* control, EXml* arg) override;
  int IsSrvLocal() override;
  int WaitLive(ScrPage page, int (*done)(void*), void* arg) override;
  int AddFrnArgTxt(ScrPage page, const zchar* text) override;
  int ExecFrnCmdRoom(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug,
                     ScrPage page, EXml* result, EXml* room, int* inRoom) override;
  // The page sets the command up and runs it in one step; the server address, which no
  // frame command reads, is not asked.
  int ExecFrnCmdTxt(ScrPage page, TxtCall& c) override;
};
