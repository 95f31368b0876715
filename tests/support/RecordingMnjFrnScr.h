// RecordingMnjFrnScr: a script bridge that records the calls made of it.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scr/MnjFrnScr.h"

// AddScrCall records the page, the call text and the calling thread (it may be called from
// any thread, so it takes a lock). Every other slot does nothing and returns its neutral
// value (1 where the bridge answers 1 for a page without window, else 0 or null). Extend
// the slots a test needs rather than writing another bridge.
class RecordingMnjFrnScr : public MnjFrnScr {
public:
  struct ScrCall {
    ScrPage page;
    std::u16string call;
    std::thread::id thread;
  };
  std::vector<ScrCall> ScrCalls() {
    std::lock_guard<std::mutex> g(lock_);
    return scrCalls_;
  }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER MnjFrnScr
  int ShowErr(ScrPage page, const zchar* text, int pos) override { return 1; }
  void WaitMs(int ms) override {}
  int IsFrnCmd(ScrPage page, const zchar* name) override { return 0; }
  void SetFrnCmd(ScrPage page, const zchar* name) override {}
  void AddFrnArg(ScrPage page, EXml* arg) override {}
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug,
                 ScrPage page, EXml* result) override { return 1; }
  void AddScrCall(ScrPage page, const zchar* call) override {
    std::lock_guard<std::mutex> g(lock_);
    scrCalls_.push_back({page, call ? call : u"", std::this_thread::get_id()});
  }
  void SetVntBusy(ScrPage page, int flag, int value) override {}
  void SetTitTxt(ScrPage page, const zchar* text) override {}
  const zchar* GetVntRet(ScrPage page) override { return nullptr; }
  Zwnd* GetZwnd(ScrPage page) override { return nullptr; }
  int IsFrnCmdP(ScrPage page, const zchar* name) override { return 0; }
  void SetFrnCmdP(ScrPage page, const zchar* name) override {}
  void AddFrnArgP(ScrPage page, EXml* arg) override {}
  int ExecFrnCmdP(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* debug,
                  ScrPage page, EXml* result) override { return 1; }
  int ExecVntCmd(ScrPage page, const zchar* cmd, EXml* result) override { return 1; }
  void SetPrgState(ScrPage page, int state) override {}
  void ShowSrtErr(ScrPage page, const zchar* text, int kind) override {}
  int GetPagCrc(ScrPage page, const zchar* name, unsigned* crc, const zchar** cssName,
                unsigned* cssCrc) override { return 1; }
  void SavePag(ScrPage page, const zchar* name1, const zchar* text1, const zchar* name2,
               const zchar* text2) override {}
  int ReadPag(ScrPage page, const zchar* name, const zchar** text) override { return 1; }
  int GetPagCss(ScrPage page, const zchar* name, const zchar** cssName) override { return 1; }
  intptr_t SetTimerObj(ScrPage page, ObjExtern* obj, int mode) override {
    return reinterpret_cast<intptr_t>(obj);
  }
  int IsKeepAlive() override { return 1; }
  int NvoRep(ScrPage page, const zchar* definition) override { return 0; }
  void ClrRep(ScrPage page) override {}
  int SetRepVal(ScrPage page, const zchar* id, const zchar* text, EXml* elm) override { return 0; }
  const zchar* GetRepAtt(ScrPage page, const zchar* id, const zchar* att) override { return nullptr; }
  int SetRepAtt(ScrPage page, const zchar* id, const zchar* att, const zchar* val) override {
    return 0;
  }
  int ExecRepSec(ScrPage page, const zchar* section) override { return 0; }
  int AddRepPag(ScrPage page) override { return 1; }
  int ShowRep(ScrPage page) override { return 0; }
  int PrintRep(ScrPage page, const zchar* printer) override { return 0; }
  int ExportRep(ScrPage page, EXml* options, EXml* result) override { return 0; }
  int SetRepPage(const zchar* printer, int paper, int width, int length, int left, int right,
                 int top, int bottom, int scaleX, int scaleY, int landscape, int reserved,
                 int monochrome, int prompt, int headerAlign, int hideWebAddr, int copies,
                 int firstPage, int lastPage, int collate, int multiple, const zchar* docName,
                 ScrPage page) override { return 1; }
  const zchar* GetCfg(ScrPage page, const zchar* section, const zchar* key) override {
    return nullptr;
  }
  const zchar* GetSrvAddr(ScrPage page) override { return nullptr; }
  const zchar* GetWebFile(ScrPage page) override { return nullptr; }
  int ReadXmlFile(const zchar* path, EXml* elm, int unused) override { return 0; }
  int WriteXmlFile(const zchar* path, EXml* elm) override { return 0; }
  void ParseXmlTxt(const zchar* text, EXml* elm) override {}
  const zchar* GetXmlTxt(XmlDct* doc, EXml* elm, int keepLayout) override { return nullptr; }
  XmlDct* NvoXmlDct() override { return nullptr; }
  void DelXmlDct(XmlDct* doc) override {}
  void DelBuf() override {}
  void* GetWebReq(ScrPage page) override { return nullptr; }
  void PlayBeep(int kind) override {}
  int SetTblDataSrc(ScrPage page, const zchar* name, void* a, void* b, void* c,
                    void* d) override { return 0; }
  int GetLogin(ScrPage page, const zchar** user, const zchar** password, const zchar** role,
               const zchar** language, const zchar** source, const zchar** pagePath) override {
    return 0;
  }
  int WriteTblRowsXml(void* control, EXml* mode, EXml* out) override { return 0; }
  int PrintTbl(void* control, EXml* arg) override { return 0; }
  int IsSrvLocal() override { return 0; }
#pragma GCC diagnostic pop

private:
  std::mutex lock_;
  std::vector<ScrCall> scrCalls_;
};
