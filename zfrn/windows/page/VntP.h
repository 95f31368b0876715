// VntP: the page window, the content of the main frame in which the pages live.
#pragma once

#include <string>
#include <vector>

#include "zfrn/windows/base/Vnt2.h"

class BasePag;
class GrpP;
class PagZ;
class VntF;
class XmlDct;

// What the start reads of config.zpl (construction step 5).
struct PagStartCfg {
  std::u16string page;         // start/page
  int x = 0, y = 0, w = 0, h = 0;  // win/dim, zeros when absent
  int max = 0;                 // win/max reads as the number 1
  int topmost = 0;             // win/topmost begins with 1, S, s, Y or y
  std::u16string frame;        // start/frame
  std::u16string local;        // server/local
  std::u16string oneInstance;  // win/oneinstance
  std::u16string lockFile;     // win/file
};

// Index
//   1. Construction: the start of the run
//   2. Callbacks
//   3. Window services
//   4. Start helpers, for the window and its tests
//
// A framework window whose root group is the page root. The constructor performs the start
// of the run (configuration, single instance, frame page, placement); afterwards most
// services go to the root group, the page it holds, or the frame. Its platform window, a
// child of the frame's, deletes it when the frame's is destroyed.
class VntP : public Vnt2 {
public:
  explicit VntP(VntF* frame);
  ~VntP() override;

  // ==== 2. Callbacks =======================================================================
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER VntZ (the callbacks Vnt2 leaves to each class)
  int GetKind() override { return 0; }                                                 // 1
  // Lays the root group out to the client area when the size changed, or when a change was
  // noted since the last layout and the update is not the remembered rectangle; then paints.
  // A paint that shows again what was laid out (an exposure, the first frame) only draws.
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override;         // 2
  int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;             // 4
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;            // 5
  int OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }     // 19
  int OnMove(int x, int y, ZLParam lParam) override { return 1; }                    // 20
  // 1 the clock, 2 the pending tip, 3 the progress item, 4 the script tick, 10-19 the
  // script timers.
  int OnTimer(int id, int ignored, ZLParam lParam) override;                         // 21
  int SetMenuLock() override;                                                        // 25
  int ClrMenuLock() override;                                                        // 26
  // Enter, Alt and Escape give the platform window the focus.
  int FocusOnKey(int key) override;                                                  // 27
  int Reserved28() override { return 0; }                                            // 28
  int OnDestroy(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 1; }  // 30
  int OnClose(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }   // 31

  // ==== 3. Window services =================================================================
  // ORDER Vnt2
  int RunDebug(int mode, ScrDebug* dbg, int flag) override;
  int IsModal() override { return 0; }
  Base* GetRootGrp() override;
  Base* GetPag(int level) override;
  const zchar* GetRootAtt(const zchar* name, int inherited) override;
  int OnKeyEvnt(VnEvntK* e) override;
  int OnMouseEvnt(VnEvntM* e) override;
  int OnFileEvnt(VnEvntI* e) override;
  int OpenMacroDlg(const zchar* text) override;
  int StorePag(int level, const zchar* msg) override;
  int Undo() override;
  int Redo() override;
  int Copy() override;
  int Paste() override;
  int CutSel() override;
  int Del() override;
  int FindNext() override;
  int ToggleFntJ() override;
  int IsMenuLock() override { return menuLock_; }
  void Relayout() override;
  void SetCapture(Base* elm) override;
  void RelCapture() override;
  void SetCursor(int shape) override;
  void SetMouseHold(int on) override;
  void SetMouseOff(int on) override;
  // States 2 and 3 also stop the progress timer.
  void SetProgress(int state) override;
  const zchar* GetPagName(int what, int level) override;
  const zchar* GetXmlTxt(int what, int level) override;
  int* GetBreaks(int level, int* count) override;
  int NewPag() override;
  int SavePagAs(const zchar* name, int mode, int existCheck, int* exists) override;
  int SelFromTo(int from, int to) override { return 0; }
  int MoveToLine(int line) override { return 0; }
  const zchar* GetSrchOpt(int i) override { return nullptr; }
  const zchar* Search(int mode, const zchar* text, const zchar* a, const zchar* b,
                      const zchar* c, const zchar* d) override { return nullptr; }
  int OpenFile(const zchar* name) override { return 0; }
  void ToggleSplit() override;
  int SetEdtMode(int mode, int level, int flag) override;
  void SetMsgBar(int code, const zchar* text) override;
  void GetClientDim(int* width, int* height) override;
  void SetTitle(const zchar* text) override;
  void SetFocus(Base* elm, int on) override;
  // The frame's platform window goes, which ends the run.
  int Close(int apply, int level) override;
  Zwnd* NvoWndPopup(const zchar* title, int x, int y, int width, int height,
                    VntZ* sink) override;
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                  VntZ* sink) override;
  const zchar* GetSrvPag() override { return GetOwnSrvPag(); }
  void SetSrvPag(const zchar* text, int n) override { SetOwnSrvPag(text, n); }
  const zchar* GetCfg(const zchar* section, const zchar* key, int raw) override {
    return GetOwnCfg(section, key, raw);
  }
  int SetCfg(const zchar* section, const zchar* key, const zchar* value) override {
    return SetOwnCfg(section, key, value);
  }
  void ClosePopups(int accept) override;
  int InsElm(const zchar* tag) override;
  int OpenHome(int mode) override;
  int OpenPag(const zchar* name, int mode, int second, int indexFlag, const zchar* a7,
              const zchar* a8, const zchar* a9, const zchar* a10, const zchar* a11,
              const zchar* a12) override;
  // The placement is saved, the open secondary windows are destroyed (their placement goes
  // with their destroy callbacks), then the frame ends the process with 0.
  void Exit() override;
  const zchar* GetSelEdtPag() override;
  int RebuildBars() override;
  GrpR* GetRepGrp(int level) override;
  int SetPagCaret(int pos) override;
  int SetPagTxt(const zchar* path, const zchar* name, const zchar* text, const int* breaks,
                int count, int activate, int mode, int flag) override;
  const zchar* GetPagTit() override;
  void SetPagTit(const zchar* text) override;
  const zchar* GetPagAtt(const zchar* name) override;
  void SetPagAtt(const zchar* name, const zchar* value) override;
  const zchar* GetCmdArg(int what) override;
  int GetObjProp(const zchar* prop, const zchar* part, zchar* buf, int size, EXml* result,
                 int* flag) override;
  int SetObjProp(const zchar* prop, const zchar* part, const zchar* value,
                 EXml* result) override;
  int GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) override;
  int SetGrpProp(const zchar* prop, const zchar* part, const zchar* value) override;
  int WriteValRec(ValRecArgs* args) override;
  int ReadValRec(ValRecArgs* args) override;
  int LoadXmlVals(EXml* record) override;
  void SetCmdName(const zchar* name) override;
  void AddCmdArg(EXml* arg) override;
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                 EXml* result) override;
  int ExecFrnCmdLst(const zchar* cmd, EXml* args, EXml* result) override { return 1; }
  int GetPagPrm(EXml* result, EXml* path) override;
  int PostAction(int code, int num, const zchar* t1, const zchar* t2,
                 const zchar* t3) override;
  int ExecMenuCmd(int cmd, int op, const zchar* text) override;
  int ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) override {
    return ReadOwnSrvFile(name, crc, wait, elm);
  }
  void OnSrvFile(const zchar* name, int size, const void* bytes) override {
    OnOwnSrvFile(name, size, bytes);
  }
  const zchar* GetEmpName() override { return GetOwnEmpName(); }
  void SetEmpName(const zchar* name) override { SetOwnEmpName(name); }
  void RelayoutMain() override { Relayout(); }
  Zdbs* NvoCnc() override { return NvoOwnCnc(); }
  void DelCnc(Zdbs* cnc) override { DelOwnCnc(cnc); }
  EXml* GetSession() override { return GetOwnSession(); }
  void ClrSession() override { ClrOwnSession(); }
  const zchar* Translate(const zchar* text) override { return TranslateOwn(text); }
  int GetDocType(const zchar* code, EXml* out) override { return GetOwnDocType(code, out); }
  const zchar* GetToolDim() override;
#pragma GCC diagnostic pop

  // ==== 4. Start helpers ===================================================================
  VntF* GetFrame() const { return frame_; }
  // The whole-page layouts so far.
  unsigned Layouts() const { return layouts_; }
  GrpP* GetRoot() const { return root_; }
  // The platform window is gone with the frame's: the window must not touch the frame.
  void ForgetFrame() { frame_ = nullptr; }
  // Step 5: the values of the loaded configuration.
  PagStartCfg ReadStartCfg();
  // Step 7: the folder of the local pages for server/local.
  static std::u16string LocalFolder(const std::u16string& local, const std::u16string& prog);
  // Step 9: the frame page's location in the folder.
  static std::u16string FramePath(const std::u16string& folder, const std::u16string& prog,
                                  const std::u16string& frame);
  // The command line's words: split at blanks, a quoted word keeps its blanks and loses the
  // quotes when the same quote ends it.
  static std::vector<std::u16string> SplitCmdLine(const zchar* line);
  // Loads a frame page text into the root group: its first "grp", then the base menu and
  // tool definitions, then the bars. A text that does not parse leaves the window empty.
  void LoadFramePag(const zchar* text);

private:
  // ==== 1. Construction ====================================================================
  void Start();
  // Step 6: 0 when another instance holds the lock (the process ends unless a test's
  // hook returns).
  int TakeInstanceLock(const PagStartCfg& cfg);
  void PlaceFrame(const PagStartCfg& cfg);
  // The root group's box becomes the client area at (0, 0), negative sizes as 0.
  void FitRoot();
  // Fits and lays the root out; the row of a page holder placed directly in the root takes
  // the rest of the window, so bars in rows above it leave it their remaining height.
  // keep: only the size changed since the last such layout, so groups whose box stayed
  // keep what they placed.
  void LayRootOut(DevCon* dc, bool keep = false);
  // The client size the root is fitted to, negative sizes as 0.
  void RootSize(int* w, int* h);
  // The page that takes the input at the level, when it is a page element.
  PagZ* PagAt(int level);
  // The root group's page holder; null without one.
  BasePag* Holder();
  // The command line split into the argument list and the cached answers.
  void ReadCmdLine();

  VntF* frame_ = nullptr;        // not owned: the main frame, which owns this window's end
  GrpP* root_ = nullptr;         // owned: the page root
  int restRow_ = 0;              // the root's row that takes the rest of the height
  int laidW_ = -1, laidH_ = -1;  // the client size of the last whole-page layout
  unsigned layouts_ = 0;         // whole-page layouts so far
  // The start loads its pages: the layouts they ask for wait for the one at its end, while
  // no input has come in (a script's wait may serve events during the start).
  int starting_ = 0;
  unsigned startInputs_ = 0;
  int menuLock_ = 0;
  int mouseHold_ = 0;            // a button is held on a control (SetMouseHold)
  // The command line, read on the first GetCmdArg.
  int argsRead_ = 0;
  std::u16string progDir_;
  std::u16string arg1_;          // the first argument with '\' separators
  std::u16string arg1Base_;      // without its extension
  std::u16string curDir_;
};
