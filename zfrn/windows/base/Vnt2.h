// Vnt2: the base of every framework window: the platform callbacks and the window services
// through which elements, pages, scripts and other windows talk to a window.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZDefs.h"
#include "win/VntZ.h"
#include "zfrn/windows/base/VntCfg.h"
#include "zfrn/windows/base/VntSrv.h"

class Base;
class EXml;
class Elm;
class GrpR;
class ObjExtern;
class Objeto;
class ScrDebug;
class VnEvnt;
class VnEvntA;
class VnEvntGrp;
class VnEvntI;
class VnEvntK;
class VnEvntM;
class VnEvntS;
class XmlDct;
class Zdbs;
class Zwnd;
struct ValRecArgs;
struct XmlTbl;

// Index
//   0. The callbacks Vnt2 answers itself
//   1. The window services, in slot order after the 32 callbacks of VntZ
//   2. Services beyond the table: openers the window classes bring with them
//   3. Shared window code and state
//   4. The slot list that keeps the table counted
//   5. Page paths
//
// A framework window owns one platform window and receives its callbacks. Every service
// runs on the user-interface thread. The slot comments are vtable positions, counting the
// destructor as one slot as VntZ does. A window class that has no use for a service answers
// 0 (or null) and does nothing; callers never rely on those answers.
class Vnt2 : public VntZ {
public:
  // The parent is the window that opened this one (null for the page window). A failure
  // while building is swallowed: the window is returned as far as it was built.
  explicit Vnt2(Vnt2* parent = nullptr);
  // Deletes everything the window owns: queue, child window, report viewer, tip window,
  // timer jobs, texts and elements. The platform window belongs to the window class, whose
  // timers stop with it.
  ~Vnt2() override;
  Vnt2(const Vnt2&) = delete;
  Vnt2& operator=(const Vnt2&) = delete;

  // ==== 0. The callbacks Vnt2 answers itself ===============================================
  // ORDER VntZ (only these; the rest stay with each window class)
  // Input only queues events and wakes the window; the event step serves them.
  int OnChar(int ch, int repeat, ZLParam lParam) override;                    // 3
  int OnVkDown(int vk, int repeat, ZLParam lParam) override;                  // 6
  int OnVkUp(int vk, int repeat, ZLParam lParam) override;                    // 7
  // 1 for F10, so that the platform does not activate the frame's menu.
  int OnSysVkDown(int vk, int repeat, ZLParam lParam) override;               // 8
  int OnSysVkUp(int vk, int repeat, ZLParam lParam) override;                 // 9
  int OnLButtonDown(int x, int y) override;                                   // 10
  int OnLButtonUp(int x, int y) override;                                     // 11
  int OnLButtonDblClk(int x, int y) override;                                 // 12
  int OnRButtonDown(int x, int y) override;                                   // 13
  int OnRButtonUp(int x, int y) override;                                     // 14
  int OnMouseMove(int x, int y) override;                                     // 15
  int OnMouseWheel(int keyFlags, int delta) override;                         // 16
  int OnNcButtonDown(int hitTest, int x, ZLParam lParam) override;            // 17
  int OnScroll(int bar, int code, int pos) override;                          // 18
  int OnMove(int x, int y, ZLParam lParam) override;                          // 20
  int OnInitMenuPopup(HMENU menu, ZWParam wParam, ZLParam lParam) override;   // 22
  int OnMenuSelect(int item, HMENU menu, ZLParam lParam) override;            // 23
  int OnCommand(int id, ZWParam wParam, ZLParam lParam) override;             // 24
  // The event step: serves one queued event and writes HostCtx::ExitCode into *result.
  int OnUser(int* result, ZWParam wParam, ZLParam lParam) override;           // 29

  // ==== 1. The window services =============================================================
  // ORDER Vnt2
  // Resume or step the page's script under the debugger: mode 5 run, 10 step over, 11 step
  // into; flag 1 when a key of the editor asks.
  virtual int RunDebug(int mode, ScrDebug* dbg, int flag) = 0;               // 32
  // Non-zero while the window holds back its parent's script calls (a message box).
  virtual int IsModal() = 0;                                                 // 33
  // The window's root content group; a drop-down window's list group.
  virtual Base* GetRootGrp() = 0;                                            // 34
  // The page at a level: 0 innermost, 1 being edited, 2 sub-page, 3 whose script runs.
  virtual Base* GetPag(int level) = 0;                                       // 35
  // The root element's own attribute unless inherited is set, else the inherited value;
  // null when there is none.
  virtual const zchar* GetRootAtt(const zchar* name, int inherited) = 0;     // 36
  // Handlers of one queued event each; the event stays queued until it is marked done.
  virtual int OnKeyEvnt(VnEvntK* e) = 0;                                     // 37
  virtual int OnMouseEvnt(VnEvntM* e) = 0;                                   // 38
  // Non-zero when this window took the file data.
  virtual int OnFileEvnt(VnEvntI* e) = 0;                                    // 39
  // "Macro(3)" opens the macro dialog page.
  virtual int OpenMacroDlg(const zchar* text) = 0;                           // 40
  // Save the page at a level; on success a non-empty message goes to the message bar.
  virtual int StorePag(int level, const zchar* msg) = 0;                     // 41
  // Edit commands for the page being edited.
  virtual int Undo() = 0;                                                    // 42
  virtual int Redo() = 0;                                                    // 43
  virtual int Copy() = 0;                                                    // 44
  virtual int Paste() = 0;                                                   // 45
  virtual int CutSel() = 0;                                                  // 46
  virtual int Del() = 0;                                                     // 47
  virtual int FindNext() = 0;                                                // 48
  // Toggle the "j" flag of the selected element's font.
  virtual int ToggleFntJ() = 0;                                              // 49
  virtual int IsMenuLock() = 0;                                              // 50
  // Lay the page out again to the client size.
  virtual void Relayout() = 0;                                               // 51
  // The element receives the window's mouse until RelCapture.
  virtual void SetCapture(Base* elm) = 0;                                    // 52
  virtual void RelCapture() = 0;                                             // 53
  // Mouse-pointer shape of the platform window: 0 normal, 10 split.
  virtual void SetCursor(int shape) = 0;                                     // 54
  // A button (55) or a key (56) is held on a control; 0 clears both marks.
  virtual void SetMouseHold(int on) = 0;                                     // 55
  virtual void SetMouseOff(int on) = 0;                                      // 56
  // State of the status bar's progress item.
  virtual void SetProgress(int state) = 0;                                   // 57
  // what 0 the page name, 1 the title the address tool shows, 2 the server pages base.
  virtual const zchar* GetPagName(int what, int level) = 0;                  // 58
  // The page's XML source; the text belongs to the page. Null without a page.
  virtual const zchar* GetXmlTxt(int what, int level) = 0;                   // 59
  // The breakpoint array of the page's source (one flag per line) and its count; owned by
  // the page, null when there is none.
  virtual int* GetBreaks(int level, int* count) = 0;                         // 60
  // Replace the page by a new empty page.
  virtual int NewPag() = 0;                                                  // 61
  // Save under a new name; with existCheck an existing file is kept and *exists set to 1.
  virtual int SavePagAs(const zchar* name, int mode, int existCheck, int* exists) = 0;  // 62
  // Source-editor operations; other windows answer 0.
  virtual int SelFromTo(int from, int to) = 0;                               // 63
  virtual int MoveToLine(int line) = 0;                                      // 64
  virtual const zchar* GetSrchOpt(int i) = 0;                                // 65
  // The source editor's search: the mode says what the texts are for; texts may be null.
  virtual const zchar* Search(int mode, const zchar* text, const zchar* a, const zchar* b,
                              const zchar* c, const zchar* d) = 0;          // 66
  virtual int OpenFile(const zchar* name) = 0;                               // 67
  // A book toggles between its split view and a single part.
  virtual void ToggleSplit() = 0;                                            // 68
  // The visual page editor on (1) or off (0) for the page at a level.
  virtual int SetEdtMode(int mode, int level, int flag) = 0;                 // 69
  virtual void SetMsgBar(int code, const zchar* text) = 0;                   // 70
  // Client width and height of the main frame.
  virtual void GetClientDim(int* width, int* height) = 0;                    // 71
  virtual void SetTitle(const zchar* text) = 0;                              // 72
  // Keyboard focus to the window's platform window, for a child element taking (on 1) or
  // giving up the input.
  virtual void SetFocus(Base* elm, int on) = 0;                              // 73
  // Close the window (apply: keep the edits; level: what the editor closes). Windows whose
  // platform window would be destroyed from inside their own callback defer it.
  virtual int Close(int apply, int level) = 0;                               // 74
  // A borderless popup platform window owned by this window.
  virtual Zwnd* NvoWndPopup(const zchar* title, int x, int y, int width, int height,
                            VntZ* sink) = 0;                                 // 75
  // A captioned popup; mode 1 a tool window.
  virtual Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                          VntZ* sink) = 0;                                   // 76
  // Base address of the server pages; SetSrvPag keeps the first n characters (all when n
  // is 0 or less), the empty text clears the override.
  virtual const zchar* GetSrvPag() = 0;                                      // 77
  virtual void SetSrvPag(const zchar* text, int n) = 0;                      // 78
  // A configuration or session value; null when the section or key is absent.
  virtual const zchar* GetCfg(const zchar* section, const zchar* key, int raw) = 0;  // 79
  virtual int SetCfg(const zchar* section, const zchar* key, const zchar* value) = 0;  // 80
  // Close the open drop-down of every element, accepting its choice when accept is set.
  virtual void ClosePopups(int accept) = 0;                                  // 81
  // Visual editor: insert a new element of the tag.
  virtual int InsElm(const zchar* tag) = 0;                                  // 82
  // Return the page to its start and rebuild the bars.
  virtual int OpenHome(int mode) = 0;                                        // 83
  // Open a page by name. The six texts go to the page holder unchanged (host, port, user,
  // password, role, language when a login comes with the page); each may be null.
  virtual int OpenPag(const zchar* name, int mode, int second, int indexFlag, const zchar* a7,
                      const zchar* a8, const zchar* a9, const zchar* a10, const zchar* a11,
                      const zchar* a12) = 0;                                 // 84
  // Save the window placement and end the run.
  virtual void Exit() = 0;                                                   // 85
  // Name of the property-dialog page of the selected element; null when none.
  virtual const zchar* GetSelEdtPag() = 0;                                   // 86
  virtual int RebuildBars() = 0;                                             // 87
  virtual GrpR* GetRepGrp(int level) = 0;                                    // 88
  // The page's design caret: -1 end, -2 start, -3 to -7 navigation, -8 back to the anchor.
  virtual int SetPagCaret(int pos) = 0;                                      // 89
  // Replace the page by edited source text; the window copies what it keeps.
  virtual int SetPagTxt(const zchar* path, const zchar* name, const zchar* text,
                        const int* breaks, int count, int activate, int mode,
                        int flag) = 0;                                       // 90
  // The page's "tit" attribute; null when absent.
  virtual const zchar* GetPagTit() = 0;                                      // 91
  virtual void SetPagTit(const zchar* text) = 0;                             // 92
  // A page attribute by name; null when absent.
  virtual const zchar* GetPagAtt(const zchar* name) = 0;                     // 93
  virtual void SetPagAtt(const zchar* name, const zchar* value) = 0;         // 94
  // Command-line information: 0 the program folder, 1 the first argument without its
  // extension, 2 and 3 the first argument, 10 and up the words of the command line.
  virtual const zchar* GetCmdArg(int what) = 0;                              // 95
  // Script properties of an element (by id in part) and of a group; the text lands in buf
  // (size characters).
  virtual int GetObjProp(const zchar* prop, const zchar* part, zchar* buf, int size,
                         EXml* result, int* flag) = 0;                       // 96
  virtual int SetObjProp(const zchar* prop, const zchar* part, const zchar* value,
                         EXml* result) = 0;                                  // 97
  virtual int GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) = 0;  // 98
  virtual int SetGrpProp(const zchar* prop, const zchar* part, const zchar* value) = 0;    // 99
  // Query and update of element values through a record.
  virtual int WriteValRec(ValRecArgs* args) = 0;                             // 100
  virtual int ReadValRec(ValRecArgs* args) = 0;                              // 101
  // Replace the page's parameter tree by the record's name/value pairs and run OnEnter.
  virtual int LoadXmlVals(EXml* record) = 0;                                 // 102
  // A frame command on the page whose script runs: its name, its arguments (copied), then
  // the run; without such a page the result gets the empty value.
  virtual void SetCmdName(const zchar* name) = 0;                            // 103
  virtual void AddCmdArg(EXml* arg) = 0;                                     // 104
  virtual int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps,
                         ScrDebug* dbg, EXml* result) = 0;                   // 105
  // Report window only: run a report command with an argument list; others answer 1.
  virtual int ExecFrnCmdLst(const zchar* cmd, EXml* args, EXml* result) = 0;  // 106
  // The value at the path (the argument values) in the page's parameter tree.
  virtual int GetPagPrm(EXml* result, EXml* path) = 0;                       // 107
  // Queue an action event (code, number, up to three texts) and wake the window.
  virtual int PostAction(int code, int num, const zchar* t1, const zchar* t2,
                         const zchar* t3) = 0;                               // 108
  // A numbered menu command; other numbers than the history ones reach element slot 41.
  virtual int ExecMenuCmd(int cmd, int op, const zchar* text) = 0;           // 109
  // Asks the server for a file; the bytes reach the elements' slot 43 later.
  virtual int ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) = 0;  // 110
  // A finished background read (any thread): queues the file data and wakes the window.
  virtual void OnSrvFile(const zchar* name, int size, const void* bytes) = 0;  // 111
  virtual const zchar* GetEmpName() = 0;                                     // 112
  virtual void SetEmpName(const zchar* name) = 0;                            // 113
  // Relayout after the menu and tool groups were rebuilt.
  virtual void RelayoutMain() = 0;                                           // 114
  // A new logged-in page-and-file session, or null; DelCnc releases it.
  virtual Zdbs* NvoCnc() = 0;                                                // 115
  virtual void DelCnc(Zdbs* cnc) = 0;                                        // 116
  // The session element (owned by the window) and its clearing.
  virtual EXml* GetSession() = 0;                                            // 117
  virtual void ClrSession() = 0;                                             // 118
  virtual const zchar* Translate(const zchar* text) = 0;                     // 119
  // Fills out with the definition of the document type with that code; the answer is 0.
  virtual int GetDocType(const zchar* code, EXml* out) = 0;                  // 120
  // The "dim" attribute of the tool bar group; null when there is none.
  virtual const zchar* GetToolDim() = 0;                                     // 121

  // ==== 2. Services beyond the table =======================================================
  // Openers and macro commands: each window class that comes with its window fills them in.
  // Until then they answer 1 and open nothing, so that an action never stays queued.
  // Source editor: mode 0 editing (select the element with that id), 1 debugging with dbg;
  // refused with a beep while editing is not allowed. The reference window, editable when
  // editing is allowed. Each returns 1 and opens nothing while a child window is open.
  virtual int OpenEdt(int mode, const zchar* id, ScrDebug* dbg);
  virtual int OpenRef();
  // 1, or 0 while a child window is open.
  virtual int OpenDlg(const zchar* name, const zchar* caption, int maximise, EXml* arg);
  virtual int OpenMsgBox(const zchar* t1, const zchar* t2, const zchar* t3, const zchar* t4,
                         const zchar* t5);
  virtual int OpenSelEdtDlg();
  virtual int OpenRep();
  // Keyboard macros: start recording (record 1) or replaying a named or the current macro,
  // save the recording, and the frame command "batch".
  virtual int StartMacro(const zchar* name, int record);
  virtual int SaveMacro(const zchar* name);
  virtual int RunMacroCmd(int kind, const zchar* name, int delay, int repeat);
  // Action 15: a page whose background load handed its text back shows it (VntSrv.cpp); a
  // value that is no longer a waiting page is ignored. 1.
  virtual int ReloadLoadedPag(void* pag);
  // The compiled script of the page the element lies in and that page's breakpoints, or
  // null (VntSrv.cpp).
  virtual Objeto* GetElmScr(Base* elm, int* bpCount, const int** bps);
  // Removes every section of that name from the window's configuration (VntCfg.cpp).
  virtual void DelCfgSection(const zchar* section);

  // ==== 3. Shared window code and state ====================================================
  // The platform window's caret: the old one goes; with a positive size a new one is made,
  // shown and moved there.
  void ShowCaret(int x, int y, int w, int h);
  // ---- Tool tips (timer 2 shows the pending tip) ----
  // An element under the mouse asks for its tip at (x, y); null hides it.
  void SetTip(int x, int y, const zchar* text, Base* elm);
  void ShowTip();
  // Destroys the tip window and clears the shown mark.
  void HideTip();
  // Destroys w's platform window and deletes w, unless the platform did so already: it
  // deletes the event sink of a borderless popup when the popup is destroyed.
  static void CloseAndDelete(Vnt2* w);
  // Where the tip is placed relative to the window position.
  void SetTipOffset(int x, int y) {
    tipOffX_ = x;
    tipOffY_ = y;
  }
  void GetTipOffset(int* x, int* y) const {
    if (x) *x = tipOffX_;
    if (y) *y = tipOffY_;
  }
  int IsTipShown() const { return tipShown_; }
  // The screen place and text of the last tip shown, for the window that shows it.
  void GetTipShown(int* x, int* y, const zchar** text) const;

  // ---- The event step and what it runs ----
  // Runs a page script's Main under a debugger state with the window's breakpoints; a stop
  // opens the source editor in debug mode. Non-zero when the manager reported success.
  int RunMain(Objeto* scr);
  // Runs or resumes a queued script call: an unfinished call keeps its event.
  int RunScrEvnt(VnEvntS* e);
  // The action codes 0 to 16; *wake becomes 0 when an open action must wait.
  void RunAction(VnEvntA* e, int* wake);
  // A built-in menu command 1 to 63.
  void RunMenuCmd(int n);
  // The page window's handlers of key, mouse and file-data events.
  int PagKeyEvnt(VnEvntK* e);
  int PagMouseEvnt(VnEvntM* e);
  int PagFileEvnt(VnEvntI* e);
  // Wakes the innermost open window: the child's (recursively), else the report viewer's,
  // else this one.
  int WakeInnermost();
  // Wakes the top window and every window open over it, so that events held while a page
  // load waited are served.
  void WakeChain();
  // While a page load waits: the steps of the top window and every window open over it
  // (StepLive), called by the wait itself, since the window that started the load is inside
  // its own step and takes no wake-up until it ends.
  void StepLiveChain();
  // Runs the window manager's loop until done(arg) answers non-zero or the user gives the
  // wait up (Escape, the close box: *cancel is set): the windows paint and their menus open,
  // and no script runs meanwhile. hold keeps the input meant for the page queued for after
  // the wait; otherwise it is dropped. 1 when done answered, 0 when given up, -1 when no
  // loop can run (no window manager, or another wait already runs): nothing was waited for.
  int WaitLive(int (*done)(void*), void* arg, std::atomic<int>* cancel, bool hold);
  // A destroying request made while a step of this window runs (a close of its platform
  // window or of the frame) waits until the step has ended and is then its last act; outside
  // a step it runs at once. The function must not return into this window.
  using DestroyFn = void (*)(Vnt2* wnd);
  void RequestDestroy(DestroyFn fn);
  int InStep() const { return stepDepth_; }

  // ---- Keyboard macros ----
  // The state is the top window's: every call walks up to it, so that child windows record
  // into and replay from the same list.
  // The keep mark of the event being replayed (0 when there is none), and that event.
  int IsReplayKept();
  VnEvnt* GetReplayEvnt();
  // Replaying: the next item of the list as a key event the step dispatches (owned by the
  // top window until the next call), or null when nothing is left.
  VnEvnt* NextReplayKey();
  // Recording: a key event the elements took is appended once as an item; 1.
  int RecordKey(VnEvnt* e);
  // After a replayed key: the pauses of the list, the load and the item, then the next
  // item; 1.
  int EndReplayKey();
  // The save name goes; state, delays, passes and position become 0; the list stays.
  void ResetMacro();
  // A user's key or click during a replay (or a click during a recording): the list is
  // emptied, state, extra delay and position 0.
  void StopMacro();
  // The keys and characters still queued in this window when a replay has just begun (the
  // rest of the key press whose shortcut started it: its action runs ahead of its
  // character): they were typed before the replay, so they do not stop it.
  void QuietQueuedKeys();
  // The macro file of a name in the program folder, ".zpl" added when the name has no dot.
  // 0 without a program folder, and for a name that could leave the folder or name one of
  // the client's own files there (no path is made).
  int GetMacroPath(const zchar* name, std::u16string* path);
  // Reads the named file's "batch" list and starts replaying it with the extra delay and
  // the passes wanted; 0 when no path can be made, 1 otherwise (an empty name does nothing).
  int LoadMacro(const zchar* name, int delay, int repeat);
  // The top window's list: an element "batch" with one "key" child per item.
  Elm* GetMacroList();
  int GetMacroMode() const { return macroMode_; }
  void SetMacroMode(int mode) { macroMode_ = mode; }

  // ---- Child windows and the report viewer ----
  // Queues close-report and close-dialog events for what is open and wakes the window; 1.
  int CloseChildren();
  // The editors may open on the page being edited: its edit mark, and the session value
  // temp/_z_bGblA absent, empty or beginning with "1". 0 without a page.
  int CanEdtWnd();
  // The exit's first step: an open source editor or reference window is destroyed (never
  // asked to close, which a broken text would refuse), so that its destroy callback saves
  // its placement in its own configuration file.
  void DestroySecondary();
  // Close-dialog: after 500 ms the child (else the report viewer) is forgotten, its
  // platform window destroyed, a pending page text applied, then the window deleted; 1.
  int DelChildVnt();
  // Close-report: after 500 ms the report viewer is closed, forgotten, destroyed; 1.
  int DelRepVnt();
  // A child window or report viewer that is going tells its parent.
  void OnChildClosed(Vnt2* wnd);
  // The source editor leaves its edited source; the breakpoints (copied) and mode at once,
  // name, path and text (copied) replace an earlier pending text; a null name keeps them.
  void SetPendPagTxt(const zchar* name, const zchar* path, const zchar* text, const int* bps,
                     int count, int mode);
  void ApplyPendPagTxt();
  // The window's breakpoint array, handed to every script run.
  const std::vector<int>& GetBreakLst() const { return breaks_; }
  void SetBreakLst(const int* bps, int count);

  // ---- Script timers and the tick ----
  // A job runs the call text of child 2 of prm on the element's script once, after ms; the
  // window takes prm. Slots 0-9 of the top window; other slots free the job and do nothing.
  void SetScrTimer(int slot, int ms, Base* elm, EXml* prm);
  // Timer 10 + slot fired.
  void FireScrTimer(int slot);
  // mode 1 notes the time, -1 removes the object, 0 with null removes all; others add.
  void SubScrTick(ObjExtern* obj, int mode);
  // Timer 4: each subscriber is ticked, at most once per 120 seconds of the clock.
  void OnScrTick();
  int GetTickCount() const { return static_cast<int>(ticks_.size()); }

  // ---- In and out values of a menu command ----
  // Commands that answer something (38 the tree editor, 39 the reference editor) take their
  // number and text from here and leave their answer here: the caller fills the record,
  // calls ExecMenuCmd and reads it back. hasTxt 0 stands for a null text.
  struct CmdIo {
    int val = 0;
    std::u16string txt;
    int hasTxt = 0;
    void SetTxt(const zchar* t) {
      hasTxt = t ? 1 : 0;
      txt = t ? t : u"";
    }
    const zchar* GetTxt() const { return hasTxt ? txt.c_str() : nullptr; }
  };
  CmdIo& GetCmdIo() { return cmdIo_; }

  // ---- The main window's title ----
  const zchar* GetTitSrv();
  void SetTitSrv(const zchar* text);
  void SetTitSrvOn();

  // The window's answer: the button a message box it opened was closed with ("1" to "3"),
  // empty when none was chosen.
  const zchar* GetVntRet() const { return vntRet_.c_str(); }
  void SetVntRet(const zchar* text) { vntRet_ = text ? text : u""; }

  // The platform window. Whoever takes it may repaint through it after changing the page,
  // so taking it notes a change (outside painting and layout): the next paint lays out.
  Zwnd* GetZwnd() const {
    NoteChange();
    return zwnd_;
  }
  // The platform window for what changes nothing of the page: placing it, focusing it.
  Zwnd* GetZwndQuiet() const { return zwnd_; }
  // Layout marks. A change may have happened since the last layout of the whole page: set
  // by taking the platform window, by input, wake-ups and timers, and kept while painting or
  // laying out; cleared only by the page window's own layouts (see VntP::OnPaint).
  void NoteChange() const {
    if (!quiet_) changed_ = 1;
  }
  // Input, a wake-up or a timer came in: a change, and a count the start watches.
  void NoteInput() {
    changed_ = 1;
    ++inputs_;
  }
  int HasChanged() const { return changed_; }
  // While the page window lays the whole page out again for a new size and nothing else
  // changed, the number of that layout; 0 otherwise. A group laid out in the layout before
  // (RootLayoutGen() - 1, with KeepsLaidOut()) whose box is unchanged keeps what it placed.
  unsigned RootLayoutGen() const { return rootGen_; }
  int KeepsLaidOut() const { return keepLaid_; }
  // Set while the window is being deleted: what it owns goes and must not call it back.
  int IsDying() const { return dying_; }
  Vnt2* GetOwner() const { return owner_; }
  // The window reached by following parents.
  Vnt2* GetTop();
  VnEvntGrp* GetEvnts() const { return evnts_; }
  // The role list of the top window.
  EXml* GetMainXml();
  EXml* GetCmdArgs() const { return cmdArgs_; }
  EXml* GetDlgArg() const { return dlgArg_; }
  Vnt2* GetChild() const { return child_; }
  Vnt2* GetRepVnt() const { return rep_; }
  // The pending Alt-keypad character code.
  int GetAltCode() const { return altCode_; }
  // The script host's busy mark and the asynchronous page load's wait mark.
  // The busy mark is cleared by a database object's reply reader on its own thread.
  int IsBusy() const { return busy_.load(std::memory_order_acquire); }
  void SetBusy(int on) { busy_.store(on, std::memory_order_release); }
  int IsLoadWait() const { return loadWait_; }
  void SetLoadWait(int on) { loadWait_ = on; }
  int IsGridOff() const { return gridOff_; }
  int IsPwdNotSaved() const { return pwdNotSaved_; }
  void SetPwdNotSaved(int on) { pwdNotSaved_ = on; }
  // The remembered paint rectangle; -1 everywhere forces a full layout. Taking it notes a
  // change, as taking the platform window does.
  int* GetPaintRect() {
    NoteChange();
    return paintRect_;
  }
  int IsOverwrite() const { return overwrite_; }
  void SetOverwrite(int on) { overwrite_ = on; }
  int HasFocus() const { return focus_; }
  // The remembered page focus; the address tool resets both to -1.
  int GetPagFocus(int i) const { return pagFocus_[i & 1]; }
  void SetPagFocus(int a, int b) {
    pagFocus_[0] = a;
    pagFocus_[1] = b;
  }
  // Kind of the last path resolved for the window (GetPagPath).
  int GetPathKind() const { return pathKind_; }
  void SetPathKind(int kind) { pathKind_ = kind; }

  // ---- Page paths and the window's configuration (VntCfg.cpp) ----
  // Kinds 11 to 14: the program folder, the current folder, the first command-line argument
  // and that argument without its extension (each may be null). Otherwise GetPagPath of the
  // name into the window's path text (the empty text when it fails; a null name gives the
  // empty text); valid until the next call on this window.
  const zchar* GetPathTxt(const zchar* name, int kind);
  // Validates a page text (without one, the page at level 3 serialised) against the page
  // schema and hands it to a server session; 1 only when the session stored it. An invalid
  // text goes only with force.
  int SavePagSrv(const zchar* name, const zchar* text, int force);
  // Fills the document's text buffer with the default configuration text.
  static void GetCfgDflt(XmlDct* doc);
  // Reads "<program folder>/<file>" into the configuration document. A file that exists
  // but is no usable configuration is moved aside as "<file>.bad" and the default is used;
  // a missing one gives the default. An empty password is looked up in the password store.
  // 0 only without a file name, a folder, or any document.
  int LoadCfg(const zchar* file);
  // A secondary window's own file, read like LoadCfg; but a missing or unusable file gives an
  // empty configuration, and no password is looked up: the file holds only the placement.
  int LoadWinCfg(const zchar* file);
  // Removes the key of a section of the window's own configuration.
  void DelOwnCfg(const zchar* section, const zchar* key);
  // Writes the document to its file without the temp section and with an empty password;
  // the password itself goes to the password store (or its item is deleted when the
  // password is not to be saved). Nothing without a document.
  void SaveCfg();
  // The window's own configuration values: what the page window's GetCfg and SetCfg do.
  // GetOwnCfg: "" without a document; the password reads "" unless raw while the
  // password-not-saved mark is set; null when the section or key is absent.
  // SetOwnCfg: sections beginning '_' are never stored ("_password" "Save" "N" sets the
  // mark; "_password" "Session" "Y" makes the password this run's only); 1 when stored.
  const zchar* GetOwnCfg(const zchar* section, const zchar* key, int raw);
  int SetOwnCfg(const zchar* section, const zchar* key, const zchar* value);
  // A value for this run only: it reads back at once, but saving writes the value the
  // document held before (or leaves the key out), and a password set so never reaches the
  // password store. 1 when set.
  int SetSessionCfg(const zchar* section, const zchar* key, const zchar* value);
  // Copies the top window's config element into dst.
  void CopyCfgToXml(EXml* dst);
  // The logout command's part in the configuration: with the password-not-saved mark the
  // password is blanked and its item in the password store deleted; the temp section goes.
  void LogoutCfg();
  XmlDct* GetCfgDoc() const { return cfg_.doc.get(); }
  const std::u16string& GetCfgPath() const { return cfg_.path; }

  // ---- Server sessions, file reads, company, session element (VntSrv.cpp) ----
  // What the page window's services of these names do; the small windows ask their opener.
  // The override when set, else server/pages when set, else "127.0.0.1".
  const zchar* GetOwnSrvPag();
  // A copy of the text; with n > 0 and the text at least n long, its first n characters.
  void SetOwnSrvPag(const zchar* text, int n);
  // A new session logged in with the configured login (GetCncLogin); the stored password
  // reaches only a local location or the configured server. Null without a manager.
  Zdbs* NvoOwnCnc();
  void DelOwnCnc(Zdbs* cnc);
  // The configured login, copied for a session made now or by a worker.
  CncLogin GetCncLogin();
  // wait non-zero: read at once and hand the bytes to elm (SetImgData; size 0 without a
  // session). wait 0: a worker reads the file, whose bytes come back as file data. 1 when
  // the read was done or started.
  int ReadOwnSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm);
  // Any thread: queues the bytes as file data (nothing without bytes) and wakes the window.
  void OnOwnSrvFile(const zchar* name, int size, const void* bytes);
  // The override when set, else emp/name when set, else the built-in company name.
  const zchar* GetOwnEmpName();
  // A non-empty name becomes the override and emp/name; the page window then has its
  // status bar rebuild the message caption.
  void SetOwnEmpName(const zchar* name);
  // The session element (made on first use) with "lng" set to user/language.
  EXml* GetOwnSession();
  void ClrOwnSession();
  // The text through the dictionary of the current server, connection and language; the
  // text itself when there is none (the result lives in the session element or is text).
  const zchar* TranslateOwn(const zchar* text);
  // Appends the definition of the document type (its row, group and group's parent) to
  // out; nothing when one of the three rows is missing. 0.
  int GetOwnDocType(const zchar* code, EXml* out);
  // Background reads of this window deliver nothing from now on. A window class whose
  // platform window object goes before this base calls it first; the base calls it too.
  void EndSrvJobs();
  // Stops and deletes the script timers whose element lies in the page.
  void DelPagTimers(Base* pag);

protected:
  // Reads Shift, Ctrl and Alt from the platform window.
  void ReadMods(int* shift, int* ctrl, int* alt);
  // LoadCfg's reading; a secondary window's file has no defaults and no password lookup.
  int LoadCfgFile(const zchar* file, int secondary);
  void PostKey(int key, int kind, int repeat);
  int PostMouse(int kind, int x, int y, int result);
  void Wake();
  // The event step while a page load or a request waits (FrnCtx::liveCancel): moves of the
  // mouse, the menu bar and the popups open over it are served, every such event queued;
  // other presses and keys are dropped, since they were meant for a page that is going, or
  // stay queued while a script waits (FrnCtx::liveHold); everything else stays queued. 1
  // when an event was served (one at a most).
  int StepLive();

  Zwnd* zwnd_ = nullptr;        // the platform window; owned by the window classes
  Vnt2* owner_ = nullptr;       // not owned: the window that opened this one
  VnEvntGrp* evnts_ = nullptr;  // the event queue; owned
  EXml* mainXml_ = nullptr;     // owned: the role list (filled on the top window)
  EXml* cmdArgs_ = nullptr;     // owned: the command-line argument list
  EXml* dlgArg_ = nullptr;      // owned: the strings a dialog's opener handed it
  XmlDct* macroDoc_ = nullptr;  // owned: the keyboard macro's recorded list
  XmlTbl* xmlTbl_ = nullptr;    // not owned: the table that made the elements above
  Vnt2* child_ = nullptr;       // owned: dialog, message box, source editor or reference
  Vnt2* rep_ = nullptr;         // owned: the report viewer
  Vnt2* tip_ = nullptr;         // the tool-tip window; its platform window deletes it
  int overwrite_ = 0;           // Insert toggled it in a text: a one-cell caret
  int focus_ = 0;               // set while the window has the keyboard focus
  int pagFocus_[2] = {0, 0};
  int pathKind_ = 0;
  int altCode_ = 0;             // decimal code typed on the keypad while Alt is held
  int loadWait_ = 0;            // an asynchronous load of the window's page is pending
  std::atomic<int> busy_{0};    // a script host holds keys, mouse and script calls back
  int gridOff_ = 0;             // the groups draw no design grid
  int pwdNotSaved_ = 0;         // the configuration asked not to keep the password
  int mouseOff_ = 0;            // a key is held on a control: queued mouse events are dropped
  int paintRect_[4] = {0, 0, 0, 0};
  mutable int changed_ = 1;     // see NoteChange
  int quiet_ = 0;               // painting or laying out: taking the window notes no change
  unsigned rootGen_ = 0;        // the whole-page layout running, 0 outside one
  int keepLaid_ = 0;            // that layout follows a resize alone
  unsigned inputs_ = 0;         // callbacks of input, wake-ups and timers so far
  std::vector<int> breaks_;     // one entry per source line, 1 at a breakpoint
  // Tool tip.
  int tipOffX_ = 0, tipOffY_ = 0;  // added to the window position
  int tipShown_ = 0;
  int tipPending_ = 0;
  int tipX_ = 0, tipY_ = 0;     // pending place: x, and y + 21
  std::u16string tipTxt_;
  Base* tipElm_ = nullptr;      // not owned: the current tool-tip element
  int tipAtX_ = 0, tipAtY_ = 0;  // screen place of the last tip shown
  std::u16string tipAtTxt_;
  // Pending page text from the source editor.
  int pendHas_ = 0;
  std::u16string pendName_, pendPath_, pendTxt_;
  int pendMode_ = 0;
  // Keyboard macro.
  int macroMode_ = 0;           // 0 idle, 1 recording, 2 replaying
  int macroPos_ = 0;            // the next item to replay
  int macroPasses_ = 0;         // passes over the list done
  int macroWanted_ = 0;         // passes asked for at load (0: one)
  int macroDelay_ = 0;          // milliseconds given at load, added to the list's "delay"
  int macroQuiet_ = 0;          // real keys queued before the replay began: they do not stop it
  std::u16string macroName_;    // the save name; empty when none
  VnEvnt* replay_ = nullptr;    // owned: the event built from the current item
  std::u16string vntRet_;       // the answer a message box left
  // Main window title.
  int connected_ = 0;
  std::u16string titSrv_;
  int titSrvSet_ = 0;
  // Script tick subscribers.
  int lastTick_ = 0;            // seconds of the day of the last tick
  std::vector<ObjExtern*> ticks_;  // not owned
  // Script timer jobs.
  struct ScrTimerJob {
    Base* elm;                  // not owned
    EXml* prm;                  // owned, deleted through xmlTbl_
  };
  ScrTimerJob* timers_[10] = {};
  // The event step.
  int stepDepth_ = 0;
  int dying_ = 0;               // the destructor runs: children going tell no one
  std::shared_ptr<int> goneMark_;  // set to 1 by the destructor: CloseAndDelete keeps a share
  DestroyFn destroyReq_ = nullptr;
  VntCfg cfg_;                  // configuration document, file and path text
  VntSrv srv_;                  // server pages override, company, session element
  CmdIo cmdIo_;                 // the last menu command's in and out values
};

// ==== 4. The slot list ======================================================================
// ORDER Vnt2: the same services, in the same order, as the table above. Vnt2.cpp checks that
// each names a member; the slot test checks each one's vtable position.
#define ZELV_VNT2_SERVICES(X)                                                                 \
  X(RunDebug) X(IsModal) X(GetRootGrp) X(GetPag) X(GetRootAtt) X(OnKeyEvnt) X(OnMouseEvnt)    \
  X(OnFileEvnt) X(OpenMacroDlg) X(StorePag) X(Undo) X(Redo) X(Copy) X(Paste) X(CutSel) X(Del) \
  X(FindNext) X(ToggleFntJ) X(IsMenuLock) X(Relayout) X(SetCapture) X(RelCapture)             \
  X(SetCursor) X(SetMouseHold) X(SetMouseOff) X(SetProgress) X(GetPagName) X(GetXmlTxt)       \
  X(GetBreaks) X(NewPag) X(SavePagAs) X(SelFromTo) X(MoveToLine) X(GetSrchOpt) X(Search)      \
  X(OpenFile) X(ToggleSplit) X(SetEdtMode) X(SetMsgBar) X(GetClientDim) X(SetTitle)           \
  X(SetFocus) X(Close) X(NvoWndPopup) X(NvoWndDlg) X(GetSrvPag) X(SetSrvPag) X(GetCfg)        \
  X(SetCfg) X(ClosePopups) X(InsElm) X(OpenHome) X(OpenPag) X(Exit) X(GetSelEdtPag)           \
  X(RebuildBars) X(GetRepGrp) X(SetPagCaret) X(SetPagTxt) X(GetPagTit) X(SetPagTit)           \
  X(GetPagAtt) X(SetPagAtt) X(GetCmdArg) X(GetObjProp) X(SetObjProp) X(GetGrpProp)            \
  X(SetGrpProp) X(WriteValRec) X(ReadValRec) X(LoadXmlVals) X(SetCmdName) X(AddCmdArg)        \
  X(ExecFrnCmd) X(ExecFrnCmdLst) X(GetPagPrm) X(PostAction) X(ExecMenuCmd) X(ReadSrvFile)     \
  X(OnSrvFile) X(GetEmpName) X(SetEmpName) X(RelayoutMain) X(NvoCnc) X(DelCnc) X(GetSession)  \
  X(ClrSession) X(Translate) X(GetDocType) X(GetToolDim)

// The slot of each service: Vnt2Slot::GetRootGrp is 34.
enum class Vnt2Slot : int {
  kBeforeFirst = VntZ::kSlots - 1,
#define ZELV_VNT2_SLOT(name) name,
  ZELV_VNT2_SERVICES(ZELV_VNT2_SLOT)
#undef ZELV_VNT2_SLOT
  kEnd
};
inline constexpr int kVnt2Services = 90;
static_assert(static_cast<int>(Vnt2Slot::kEnd) - VntZ::kSlots == kVnt2Services,
              "Vnt2 declares 90 window services after the 32 callbacks");
static_assert(static_cast<int>(Vnt2Slot::GetRootGrp) == 34 &&
                  static_cast<int>(Vnt2Slot::SetCapture) == 52 &&
                  static_cast<int>(Vnt2Slot::GetCfg) == 79 &&
                  static_cast<int>(Vnt2Slot::ExecMenuCmd) == 109 &&
                  static_cast<int>(Vnt2Slot::GetToolDim) == 121,
              "the services elements are written against keep their slots");

// ==== 5. Page paths =========================================================================
// Path kinds of GetPagPath.
enum PagPathKind : int {
  kPathServer = 0,  // the server pages base
  kPathLocal = 1,   // the local page folder
  kPathProgram = 2,
  kPathTemp = 3,    // the program's "temp" folder
  kPathImg = 5,     // the "img" folder of the pages' folder
};
inline constexpr int kPagPathMax = 300;

// Turns a page or file name into a location through the window's folders; out holds
// kPagPathMax characters. 0 with an empty out when the result would not fit, or when a
// temporary copy (kind 3) or a picture (kind 5) would land outside its folder; else 1.
int GetPagPath(Vnt2* wnd, const zchar* name, int kind, zchar* out);
// The name a user types for a page location: "_" and the name within the local folder, the
// name on the server pages base, else the location itself; always one that GetPagPath
// turns back into the location.
std::u16string ShortPagName(Vnt2* wnd, const zchar* location);
