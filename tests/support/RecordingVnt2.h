// RecordingVnt2: a framework window for tests, with a recording platform window, settable
// configuration values and folders, and a record of every window service it receives.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "support/RecordingZwnd.h"
#include "zfrn/windows/base/Vnt2.h"

// The input callbacks and the event step are Vnt2's: the callbacks queue events in the
// window's queue and the step serves them to the recorded handlers.
// The whole service table. Services whose real code exists in Vnt2 are inherited; the rest
// append one text to calls: the service's name and its arguments joined by "|" (integers in
// decimal, texts as given, "(null)" for a null text, "ptr"/"null" for other pointers), and
// answer from answers (keyed by the service's name; 0 when absent). Openers and the other
// action targets answer 1, so that an action never stays queued against the stand-in.
// A few queries answer from fields instead and are not recorded: GetRootGrp, GetPag,
// GetSrvPag, GetCfg, GetCmdArg, GetEmpName and Translate.
class RecordingVnt2 : public Vnt2 {
public:
  RecordingVnt2();
  ~RecordingVnt2() override = default;

  RecordingZwnd zwnd;
  // GetCfg answers from here first (key "section/key"), else from the window's own
  // configuration (LoadCfg and SetCfg, as the page window does); SetCfg records the call,
  // drops the entry here and sets the value in the configuration.
  std::map<std::u16string, std::u16string> cfg;
  std::u16string srvPag = u"127.0.0.1";
  std::u16string progDir;  // GetCmdArg(0)
  std::u16string firstArg;  // GetCmdArg(2), the first command-line argument (null when empty)
  std::map<std::u16string, std::u16string> translations;
  Base* root = nullptr;  // not owned: GetRootGrp and GetPag
  Zdbs* session = nullptr;  // not owned: what NvoCnc hands out
  std::map<int, std::u16string> pagNames;  // GetPagName answers by what ("" when absent)
  // When set, NvoCnc answers a new session from here (null for none) and DelCnc gives each
  // session it is handed to releaseSession; the calls are still recorded.
  std::function<Zdbs*()> makeSession;
  std::function<void(Zdbs*)> releaseSession;
  // When set, ExecMenuCmd also hands every command but the history ones (31 to 34) to the
  // root group's slot 41 and answers its result.
  bool menuCmdsToRoot = false;
  std::u16string empName;
  // Set: the server services (server pages, sessions, file reads, company, session element,
  // translation, document types) and the page hooks run the window's own code, as the page
  // window's do; they are still recorded.
  bool realSrv = false;
  // Set: queued keys and mouse events go to the root as the page window hands them on
  // (PagKeyEvnt, PagMouseEvnt); they are still recorded.
  bool pageInput = false;
  // Set: NvoCnc and DelCnc alone run the window's own sessions (its login rule over the
  // session manager); everything else stays as above.
  bool ownCnc = false;

  // Every recorded service call, in order, and what the recorded services answer.
  std::vector<std::u16string> calls;
  std::map<std::string, int> answers;
  // The calls whose text starts with the name followed by "|" or nothing.
  std::vector<std::u16string> CallsOf(const char* name) const;

  // What the element services received.
  Base* captured = nullptr;
  int captures = 0;
  int releases = 0;
  std::vector<int> cursors;
  struct FileRead {
    std::u16string name;
    uint32_t crc;
    int wait;
    Base* elm;
  };
  std::vector<FileRead> fileReads;
  std::vector<std::u16string> msgBar;
  int mouseHold = 0;
  int mouseOff = 0;

  void SetFocusMark(int on) { focus_ = on; }
  void SetGridOff(int on) { gridOff_ = on; }
  void SetOwner(Vnt2* owner) { owner_ = owner; }
  // The window takes ownership, as an opener does.
  void SetChild(Vnt2* child) { child_ = child; }
  void SetRep(Vnt2* rep) { rep_ = rep; }
  // The event handlers (OnKeyEvnt, OnMouseEvnt, OnFileEvnt) mark each event done unless
  // this is cleared; OnFileEvnt answers answers["OnFileEvnt"].
  bool takeEvents = true;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER VntZ (the input callbacks are Vnt2's own)
  int GetKind() override { return kind; }
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override { return 0; }
  int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnTimer(int id, int ignored, ZLParam lParam) override { return 0; }
  int SetMenuLock() override { return 0; }
  int ClrMenuLock() override { return 0; }
  int FocusOnKey(int key) override { return 0; }
  int Reserved28() override { return 0; }
  int OnDestroy(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
  int OnClose(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }
#pragma GCC diagnostic pop

  // ORDER Vnt2
  int RunDebug(int mode, ScrDebug* dbg, int flag) override;
  int IsModal() override;
  Base* GetRootGrp() override { return root; }
  Base* GetPag(int) override { return root; }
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
  int IsMenuLock() override;
  void Relayout() override;
  void SetCapture(Base* elm) override;
  void RelCapture() override;
  void SetCursor(int shape) override;
  void SetMouseHold(int on) override;
  void SetMouseOff(int on) override;
  void SetProgress(int state) override;
  const zchar* GetPagName(int what, int level) override;
  const zchar* GetXmlTxt(int what, int level) override;
  int* GetBreaks(int level, int* count) override;
  int NewPag() override;
  int SavePagAs(const zchar* name, int mode, int existCheck, int* exists) override;
  int SelFromTo(int from, int to) override;
  int MoveToLine(int line) override;
  const zchar* GetSrchOpt(int i) override;
  const zchar* Search(int mode, const zchar* text, const zchar* a, const zchar* b,
                      const zchar* c, const zchar* d) override;
  int OpenFile(const zchar* name) override;
  void ToggleSplit() override;
  int SetEdtMode(int mode, int level, int flag) override;
  void SetMsgBar(int code, const zchar* text) override;
  void GetClientDim(int* width, int* height) override;
  void SetTitle(const zchar* text) override;
  void SetFocus(Base* elm, int on) override;
  int Close(int apply, int level) override;
  Zwnd* NvoWndPopup(const zchar* title, int x, int y, int width, int height,
                    VntZ* sink) override;
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                  VntZ* sink) override;
  const zchar* GetSrvPag() override { return realSrv ? GetOwnSrvPag() : srvPag.c_str(); }
  void SetSrvPag(const zchar* text, int n) override;
  const zchar* GetCfg(const zchar* section, const zchar* key, int raw) override;
  int SetCfg(const zchar* section, const zchar* key, const zchar* value) override;
  void ClosePopups(int accept) override;
  int InsElm(const zchar* tag) override;
  int OpenHome(int mode) override;
  int OpenPag(const zchar* name, int mode, int second, int indexFlag, const zchar* a7,
              const zchar* a8, const zchar* a9, const zchar* a10, const zchar* a11,
              const zchar* a12) override;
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
  const zchar* GetCmdArg(int what) override {
    if (what == 2) return firstArg.empty() ? nullptr : firstArg.c_str();
    return what == 0 ? progDir.c_str() : nullptr;
  }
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
  int ExecFrnCmdLst(const zchar* cmd, EXml* args, EXml* result) override;
  int GetPagPrm(EXml* result, EXml* path) override;
  int PostAction(int code, int num, const zchar* t1, const zchar* t2,
                 const zchar* t3) override;
  int ExecMenuCmd(int cmd, int op, const zchar* text) override;
  int ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) override;
  void OnSrvFile(const zchar* name, int size, const void* bytes) override;
  const zchar* GetEmpName() override { return realSrv ? GetOwnEmpName() : empName.c_str(); }
  void SetEmpName(const zchar* name) override;
  void RelayoutMain() override;
  Zdbs* NvoCnc() override;
  void DelCnc(Zdbs* cnc) override;
  EXml* GetSession() override;
  void ClrSession() override;
  const zchar* Translate(const zchar* text) override;
  int GetDocType(const zchar* code, EXml* out) override;
  const zchar* GetToolDim() override;

  // Services beyond the table.
  int OpenEdt(int mode, const zchar* id, ScrDebug* dbg) override;
  int OpenRef() override;
  int OpenDlg(const zchar* name, const zchar* caption, int maximise, EXml* arg) override;
  int OpenMsgBox(const zchar* t1, const zchar* t2, const zchar* t3, const zchar* t4,
                 const zchar* t5) override;
  int OpenSelEdtDlg() override;
  int OpenRep() override;
  int StartMacro(const zchar* name, int record) override;
  int SaveMacro(const zchar* name) override;
  int RunMacroCmd(int kind, const zchar* name, int delay, int repeat) override;
  int ReloadLoadedPag(void* pag) override;
  // Answers from scripts: the element's script object and its breakpoints; an element not
  // listed gets the window's own answer (its page's script).
  Objeto* GetElmScr(Base* elm, int* bpCount, const int** bps) override;
  // Removes the section's entries from cfg.
  void DelCfgSection(const zchar* section) override;

  struct ElmScr {
    Objeto* scr;
    std::vector<int> bps;
  };
  std::map<Base*, ElmScr> scripts;  // GetElmScr answers; an element without one has none

  int kind = 0;  // GetKind

private:
  // One argument of a recorded call.
  struct Arg {
    Arg(int v) : text(ToText(v)) {}
    Arg(const zchar* t) : text(t ? t : u"(null)") {}
    Arg(const void* p) : text(p ? u"ptr" : u"null") {}
    static std::u16string ToText(long long v);
    std::u16string text;
  };
  int Rec(const char* name, std::initializer_list<Arg> args = {});
};
