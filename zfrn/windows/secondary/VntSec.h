// VntSec: the base of the secondary windows a window opens over itself (source editor,
// reference window, report viewer): the placement kept in a configuration file of the
// window's own, the platform window made by the owner, the root group laid out to the client
// area and painted, focus, tool tips and mouse capture, the pending frame command, and what
// belongs to the whole run asked of the owner.
#pragma once

#include <string>

#include "zfrn/windows/base/Vnt2.h"

class GrpBaseP2;

// Where a secondary window stands: the restored rectangle and the maximised state.
struct WinPlace {
  int max = 0;
  int x = 0, y = 0, w = 0, h = 0;
};

// A stored width or height below this is no placement: the screen decides.
inline constexpr int kMinPlaceDim = 30;

// Index
//   1. Opening steps and the placement
//   2. Callbacks
//   3. Window services
//   4. State
//
// A secondary window lives from its opener to its destruction through a close event of its
// owner (action 9) or its caption box; the owner holds it as its child (or report viewer)
// and never opens a second one meanwhile. The derived class builds its root group in its
// constructor (SetRoot) and deletes it first in its destructor (DelRoot), while the window
// is still its own class for the group's last calls.
class VntSec : public Vnt2 {
public:
  // What differs between the secondary windows.
  struct Kind {
    int code;             // VntZ::GetKind: 3 report viewer, 4 editor and reference window
    const zchar* cfg;     // the window's own configuration file, in the program folder
    bool handBack;        // the destroyed window posts action 16 to its owner
    bool ownDlgs;         // captioned popups hang on its own platform window, else the owner's
    bool freshKeys = false;  // only a fresh key (state 0) reaches the root; keys leave at 1 or more
  };

  VntSec(const Kind& kind, Vnt2* owner);
  // Frees the command, deletes the root group when the derived class has not, tells the
  // owner its child closed, deletes the platform window object.
  ~VntSec() override;

  // ==== 1. Opening steps and the placement =================================================
  // The rectangle of config/win "dim" and the "max" flag of the window's own configuration.
  WinPlace StoredPlace();
  // A stored width or height below kMinPlaceDim leaves the screen to decide: eight tenths of
  // each side, an eighth of that from the top left corner.
  static WinPlace ScreenPlace(const WinPlace& stored, int screenW, int screenH);
  // Where the editor and reference windows open: the stored placement, or the screen's.
  WinPlace OpeningPlace();
  // The platform window, made by the owner as a captioned window with this one as sink.
  void MakeZwnd(const WinPlace& p);
  // Restored rectangle and state set, moved into the work area unless maximised, shown.
  void ShowPlaced(const WinPlace& p);
  // The platform window's placement into config/win ("dim" left, top, width, height; "max"
  // "1" or removed), then the configuration file is written.
  void SaveWinPlace();

  // ==== 2. Callbacks =======================================================================
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
  // ORDER VntZ (the callbacks Vnt2 leaves to each class)
  int GetKind() override { return kind_.code; }                                        // 1
  // The client area becomes the root group's box; laid out and painted there.
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override;         // 2
  // An open child window or report viewer of this one takes the focus; else the first focus
  // lays the content out once with a context of its own and applies the root's attributes,
  // then the root resumes its focus.
  int OnSetFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;             // 4
  int OnKillFocus(unsigned msg, ZWParam wParam, ZLParam lParam) override;            // 5
  int OnSize(unsigned msg, ZWParam wParam, ZLParam lParam) override;                 // 19
  // Timer 2 shows the pending tool tip once.
  int OnTimer(int id, int ignored, ZLParam lParam) override;                         // 21
  int SetMenuLock() override { return 0; }                                           // 25
  int ClrMenuLock() override { return 0; }                                           // 26
  int FocusOnKey(int key) override { return 0; }                                     // 27
  int Reserved28() override { return 0; }                                            // 28
  // With hand-back action 16 goes to the owner first; the placement is saved.
  int OnDestroy(unsigned msg, ZWParam wParam, ZLParam lParam) override;              // 30
  int OnClose(unsigned msg, ZWParam wParam, ZLParam lParam) override { return 0; }   // 31

  // ==== 3. Window services =================================================================
  // ORDER Vnt2. The run belongs to the owner: its configuration (the window's own file holds
  // only its placement), sessions, translation, command line and exit. The rest answer 0,
  // null or nothing unless a window class gives them.
  int RunDebug(int mode, ScrDebug* dbg, int flag) override { return 0; }
  int IsModal() override { return 0; }
  Base* GetRootGrp() override;
  Base* GetPag(int level) override { return nullptr; }
  // The root's own attribute unless inherited, else the value up the root's parents.
  const zchar* GetRootAtt(const zchar* name, int inherited) override;
  // Escape typed and left by the root goes to OnEscape.
  int OnKeyEvnt(VnEvntK* e) override;
  // Nothing while a child window or report viewer of this one is open; presses clear the
  // message bar first; a wheel the root left goes to OnWheelLeft; every event ends done.
  int OnMouseEvnt(VnEvntM* e) override;
  int OnFileEvnt(VnEvntI* e) override { return 0; }
  int OpenMacroDlg(const zchar* text) override { return 0; }
  int StorePag(int level, const zchar* msg) override { return 0; }
  int Undo() override { return 0; }
  int Redo() override { return 0; }
  int Copy() override { return 0; }
  int Paste() override { return 0; }
  int CutSel() override { return 0; }
  int Del() override { return 0; }
  int FindNext() override { return 0; }
  int ToggleFntJ() override;
  int IsMenuLock() override { return 0; }
  void Relayout() override;
  // The element becomes the root's capture element and the platform window takes the mouse.
  void SetCapture(Base* elm) override;
  void RelCapture() override;
  void SetCursor(int shape) override;
  void SetMouseHold(int on) override {}
  void SetMouseOff(int on) override {}
  void SetProgress(int state) override;
  const zchar* GetPagName(int what, int level) override { return nullptr; }
  const zchar* GetXmlTxt(int what, int level) override { return nullptr; }
  int* GetBreaks(int level, int* count) override;
  int NewPag() override { return 0; }
  int SavePagAs(const zchar* name, int mode, int existCheck, int* exists) override { return 0; }
  int SelFromTo(int from, int to) override { return 0; }
  int MoveToLine(int line) override { return 0; }
  const zchar* GetSrchOpt(int i) override { return nullptr; }
  const zchar* Search(int mode, const zchar* text, const zchar* a, const zchar* b,
                      const zchar* c, const zchar* d) override { return nullptr; }
  int OpenFile(const zchar* name) override { return 0; }
  void ToggleSplit() override {}
  int SetEdtMode(int mode, int level, int flag) override { return 0; }
  // The root group's message item.
  void SetMsgBar(int code, const zchar* text) override;
  void GetClientDim(int* width, int* height) override;
  // The caption: the text, " - " and the editor's name; the name alone without a text.
  void SetTitle(const zchar* text) override;
  void SetFocus(Base* elm, int on) override;
  // Placement saved, action 9 to the owner.
  int Close(int apply, int level) override;
  Zwnd* NvoWndPopup(const zchar* title, int x, int y, int width, int height,
                    VntZ* sink) override;
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                  VntZ* sink) override;
  const zchar* GetSrvPag() override;
  void SetSrvPag(const zchar* text, int n) override;
  // The owner's configuration; the source editor's section may also stand in the window's
  // own file, which then comes first.
  const zchar* GetCfg(const zchar* section, const zchar* key, int raw) override;
  int SetCfg(const zchar* section, const zchar* key, const zchar* value) override;
  void ClosePopups(int accept) override;
  int InsElm(const zchar* tag) override { return 0; }
  int OpenHome(int mode) override { return 0; }
  int OpenPag(const zchar* name, int mode, int second, int indexFlag, const zchar* a7,
              const zchar* a8, const zchar* a9, const zchar* a10, const zchar* a11,
              const zchar* a12) override { return 0; }
  void Exit() override;
  const zchar* GetSelEdtPag() override { return nullptr; }
  int RebuildBars() override { return 0; }
  GrpR* GetRepGrp(int level) override { return nullptr; }
  int SetPagCaret(int pos) override { return 0; }
  int SetPagTxt(const zchar* path, const zchar* name, const zchar* text, const int* breaks,
                int count, int activate, int mode, int flag) override { return 0; }
  const zchar* GetPagTit() override { return nullptr; }
  void SetPagTit(const zchar* text) override {}
  const zchar* GetPagAtt(const zchar* name) override;
  void SetPagAtt(const zchar* name, const zchar* value) override;
  const zchar* GetCmdArg(int what) override;
  int GetObjProp(const zchar* prop, const zchar* part, zchar* buf, int size, EXml* result,
                 int* flag) override { return 0; }
  int SetObjProp(const zchar* prop, const zchar* part, const zchar* value,
                 EXml* result) override { return 0; }
  int GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) override { return 0; }
  int SetGrpProp(const zchar* prop, const zchar* part, const zchar* value) override { return 0; }
  int WriteValRec(ValRecArgs* args) override { return 0; }
  int ReadValRec(ValRecArgs* args) override { return 0; }
  int LoadXmlVals(EXml* record) override { return 0; }
  // The pending command: the name (copied) with an emptied argument list, then copies of the
  // arguments.
  void SetCmdName(const zchar* name) override;
  void AddCmdArg(EXml* arg) override;
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                 EXml* result) override { return 0; }
  int ExecFrnCmdLst(const zchar* cmd, EXml* args, EXml* result) override { return 0; }
  int GetPagPrm(EXml* result, EXml* path) override { return 0; }
  // Queued on the window's own queue, which is woken.
  int PostAction(int code, int num, const zchar* t1, const zchar* t2,
                 const zchar* t3) override;
  int ExecMenuCmd(int cmd, int op, const zchar* text) override;
  int ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) override { return 0; }
  void OnSrvFile(const zchar* name, int size, const void* bytes) override {}
  const zchar* GetEmpName() override;
  void SetEmpName(const zchar* name) override;
  void RelayoutMain() override { Relayout(); }
  Zdbs* NvoCnc() override;
  void DelCnc(Zdbs* cnc) override;
  EXml* GetSession() override;
  void ClrSession() override;
  const zchar* Translate(const zchar* text) override;
  int GetDocType(const zchar* code, EXml* out) override;
  // The tool bar's "dim"; null without a tool bar.
  const zchar* GetToolDim() override;
#pragma GCC diagnostic pop

  // ==== 4. State ===========================================================================
  GrpBaseP2* GetRoot() const { return root_; }
  const std::u16string& GetCmdName() const { return cmdName_; }
  EXml* GetCmdLst() const { return cmdLst_; }
  int IsBuilding() const { return building_; }
  // The caption as last set.
  const std::u16string& GetCaption() const { return caption_; }
  // The owner's tool-bar "dim", or the default a secondary window's bar takes.
  static const zchar* OwnerToolDim(Vnt2* owner);

protected:
  // Takes the root group (owned).
  void SetRoot(GrpBaseP2* root) { root_ = root; }
  void DelRoot();
  void EndBuilding() { building_ = 0; }
  // Queues an action with no data on the owner's queue and wakes the owner; 0 without one.
  int PostOwner(int code);
  // Runs after each left press the root took (the editor's status text).
  virtual void AfterInput() {}
  // An Escape character nobody kept: the window closes with its edits (Close 1, 0).
  virtual void OnEscape();
  // A wheel turn of that value that the root neither consumed nor finished.
  virtual void OnWheelLeft(int value) { (void)value; }

private:
  // The client area (negative sizes as 0) becomes the root group's box at (0, 0).
  void FitRoot();

  Kind kind_;
  GrpBaseP2* root_ = nullptr;   // owned
  std::u16string cmdName_;      // the pending frame command
  EXml* cmdLst_ = nullptr;      // owned through the factory table: its arguments
  std::u16string caption_;
  int building_ = 1;            // the constructor runs
  int laidOut_ = 0;             // the first focus laid the content out
  int destroyed_ = 0;           // the destroy callback ran
};
