// RecordingMnjFrnScr: a script bridge that records every call and answers from settings.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "scr/MnjFrnScr.h"

// Every slot appends one text to calls: the slot's name and its arguments joined by "|".
// Pages and other handles are written as decimal numbers (tests use small fake pages such
// as reinterpret_cast<ScrPage>(1)); null texts as "(null)"; an element as its value, or
// for the argument lists (AddFrnArg, ExportRep, SetRepVal's element) its children's values
// joined by ",", in braces. Slots answer their neutral value (1, 0 or null) unless a setting
// below says otherwise. AddScrCall may come from any thread: it also keeps the calling
// thread (ScrCalls). Extend the slots a test needs rather than writing another bridge.
class RecordingMnjFrnScr : public MnjFrnScr {
public:
  std::vector<std::u16string> calls;
  std::vector<std::u16string> Calls();  // a copy, taken under the lock
  // False: nothing is recorded (long runs); the answers and hooks still work.
  bool keepCalls = true;

  struct ScrCall {
    ScrPage page;
    std::u16string call;
    std::thread::id thread;
  };
  std::vector<ScrCall> ScrCalls();  // the AddScrCall calls, a copy taken under the lock

  // ---- Answers -------------------------------------------------------------------------
  std::set<std::u16string> frnCmds;   // names IsFrnCmd and IsFrnCmdP accept
  std::u16string vntRet;              // GetVntRet's text; null when hasVntRet is false
  bool hasVntRet = false;
  Zwnd* zwnd = nullptr;               // GetZwnd
  std::u16string repAtt;              // GetRepAtt's text; null when hasRepAtt is false
  bool hasRepAtt = false;
  std::u16string pagText;             // ReadPag's text and answer
  int readPagOk = 1;
  std::u16string srvAddr;             // GetSrvAddr; null when hasSrvAddr is false
  bool hasSrvAddr = false;
  std::u16string webFile;             // GetWebFile; null when hasWebFile is false
  bool hasWebFile = false;
  void* webReq = nullptr;             // GetWebReq
  std::u16string cfg;                 // GetCfg's text; null when hasCfg is false
  bool hasCfg = false;
  int keepAlive = 1;                  // IsKeepAlive
  int srvLocal = 0;                   // IsSrvLocal
  // WaitLive: run this when set (a window's live loop: it calls done until done answers,
  // and gives 1, or gives the wait up with 0); unset: -1, no window to keep live.
  std::function<int(int (*done)(void*), void* arg)> waitLive;
  // AddFrnArgTxt takes this many texts of each command, then refuses the rest (recorded
  // with "|refused"); 0: it refuses every one unrecorded, as a bridge without a text path.
  int takeTxts = 0;
  // ExecFrnCmd and ExecFrnCmdP: run this when set (it may fill the result and set wait).
  std::function<int(int* ok, int* wait, EXml* result)> execFrnCmd;
  // GetLogin: user, password, role, language, server source, page path; an unset one is
  // handed out as null. 1 when any is set.
  std::optional<std::u16string> login[6];
  // GetPagCrc: the page's CRC, its style-sheet name (null when unset) and that page's CRC.
  unsigned pagCrc = 0;
  std::optional<std::u16string> cssName;
  unsigned cssCrc = 0;
  // SetTblDataSrc, WriteTblRowsXml and SetVntBusy: run these when set (each is still
  // recorded). SetVntBusy may come from a database object's reply reader thread.
  std::function<int(ScrPage page, const zchar* name, void* headings, void* user, void* provider,
                    void* controlOut)> setTblDataSrc;
  std::function<int(void* control, EXml* mode, EXml* out)> writeTblRowsXml;
  std::function<void(ScrPage page, int flag, int value)> onVntBusy;
  // ExportRep: run this when set (it may fill the result).
  std::function<int(EXml* options, EXml* result)> exportRep;
  // The XML document slots: run these when set, so that a test can answer them with the
  // document model (each is still recorded).
  std::function<int(const zchar* path, EXml* elm)> readXmlFile;
  std::function<int(const zchar* path, EXml* elm)> writeXmlFile;
  std::function<void(const zchar* text, EXml* elm)> parseXmlTxt;
  std::function<const zchar*(XmlDct* doc, EXml* elm, int keepLayout)> getXmlTxt;
  std::function<XmlDct*()> nvoXmlDct;
  std::function<void(XmlDct* doc)> delXmlDct;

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

private:
  int txtsTaken_ = 0;  // the texts AddFrnArgTxt took since SetFrnCmd
  void Rec(std::initializer_list<std::u16string> fields);
  std::mutex mutex_;
  std::vector<ScrCall> scrCalls_;
};
