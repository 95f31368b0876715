// PagZ: the page element: one loaded page with its style sheet, its script object, its
// history, the call context of its frame commands, and the road that opens a page by name.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "scr/Script.h"
#include "zfrn/elements/PagCss.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/pages/page/IdIndex.h"
#include "zfrn/pages/page/PagHst.h"
#include "zfrn/windows/base/VntCnc.h"
#include "zfrn/windows/base/VntSrv.h"

class EXml;
struct FrnCmdCtx;
class GrpR;
class Objeto;
class ScrDebug;
struct TxtCall;
class Zdbs;

// What a load of a page asks for; every text may be null.
struct PagLoadArgs {
  const zchar* name = nullptr;
  const zchar* params = nullptr;   // the parameter text; a comma in the name replaces it
  const zchar* wzrdKind = nullptr;
  int pathKind = 0;                // GetPagPath's kind for the name
  int startFlag = 0;               // try the first command-line argument first
  int repaint = 1;
  int level = 0;                   // 0 this page, 1 one embedded page down, 2 only one, 3 focused
  int histOp = 0;                  // 0 open name, 1 forward, 2 back, 3 first, 4 last
  // A login that comes with the page: it is this load's only, never stored.
  const zchar* host = nullptr;
  const zchar* port = nullptr;
  const zchar* user = nullptr;
  const zchar* password = nullptr;
  const zchar* role = nullptr;
  const zchar* language = nullptr;
  int keepPrm = 0;                 // keep the parameters when the path stays the same
  int async = 0;                   // fetch on a worker
};

// A load's values kept by the page itself (the pending request of a background load, and
// the one a synchronous load runs with), with what the configuration gave copied in.
struct PagReq {
  std::u16string name, params, kind, host, port, user, password, role, language;
  int hasPort = 0;                 // a port text was given, even an empty one
  int pathKind = 0, startFlag = 0, repaint = 1, keepPrm = 0;
  void Set(const PagLoadArgs& a);
  // Overwrites the password, then empties every text.
  void Clear();
};

// Everything a fetch needs, gathered on the user-interface thread, so that a worker reads
// nothing of the window.
struct PagFetchIn {
  std::u16string path;             // the resolved page path
  std::u16string copyPath;         // its local copy (server paths), '\' separated
  std::u16string tempDir;          // the local copy folder
  std::u16string againPath;        // the page name as a server page (a local page missing)
  CncLogin login;                  // the configured login
  std::u16string given[4];         // user, password, role, language that came with the load
  int onlySrvData = 0;
  int fetch = 0;                   // 0: nothing to fetch (a folder under an edit root)
  // Not owned: set once the user gave the wait up; the fetch then stores no copy.
  const std::atomic<int>* givenUp = nullptr;
  void Wipe();
};

// What a fetch learnt beside the text, applied to the window on the user-interface thread.
struct PagFetch {
  PagFetch() = default;
  PagFetch(const PagFetch&) = delete;
  PagFetch& operator=(const PagFetch&) = delete;
  ~PagFetch();
  void Reset();
  // Takes everything the other learnt; the other is left as Reset leaves it.
  void Take(PagFetch& other);
  std::u16string text;             // the chosen page text
  int gotText = 0;                 // a text was chosen
  std::u16string copyTxt, cssName; // the local copy and the style sheet it names
  std::u16string gblA, role, company, arch;
  int edtOk = 1;
  int rolesCame = 0;               // the role list below is to be copied to the window
  int startPag = 0;                // the start page was read at once: SrvTxt holds its text
  EXml* roles = nullptr;           // owned through the factory table
  EXml* session = nullptr;         // owned: a worker's copy of the session element
};

// A page root and an edit root, tag "pag". The four lists are XML-library elements made
// through the factory table at construction (none without one) and deleted with the page.
class PagZ : public Grupo, public PagCss, public PagLink {
public:
  PagZ(int rightPag, EvntLst* lst, Vnt2* wnd, Base* parent);
  ~PagZ() override;
  // Builds the page from its text. The edit group goes with the old children: it becomes
  // the first plain group of the new ones (none when there is none).
  void LoadXml(Elm* src, int valFlag) override;

  // ---- Style sheet ----
  const zchar* GetCssAtt(const zchar* name, const zchar* tag, const zchar* style,
                         int mode) override;
  void GetCssFnt(zchar* face, int* size, int* bold, int* underline, int* italic, int* j,
                 const zchar* tag, const zchar* style, int mode) override;
  // The page's style sheet from a "css" element: its own entries, replaced by the "css" of
  // the style-sheet page its "pag" names, read from the local copy folder. 1 when a sheet
  // page was read; 0 without a name or when the name is refused.
  int LoadCss(Elm* css);

  // ---- Script ----
  // Releases the page's script object and its script library pages.
  void DelScrObjs();
  ScrPage AsScrPage() { return static_cast<ScrPage>(this); }
  // Queues one call of the page's script with its breakpoints for the window's event step,
  // never running it here; then a focus the focused element can no longer take moves on and
  // the page repaints. 1; a page without a script object drops the call.
  int CallScr(const zchar* call);
  void SetBreaks(const int* bps, int count);

  // ---- Opening a page by name (PagZLoad.cpp) ----
  // Opens a page by name, at once or on a worker. 1 when a load was done or started, 0 when
  // there was nothing to load.
  int LoadPag(const PagLoadArgs& args);
  // The page text for a request (null when the wizard gave nothing), the built-in error
  // pages for a name that gave no text. Runs the configuration, path and session steps.
  const zchar* PrepLoadPag(PagReq& req);
  // The text of a resolved path through a session (any thread), with the local copy of a
  // server page; session is the session element the server data goes to. 1 when a text was
  // chosen (fetch->text).
  static int FetchPagTxt(const PagFetchIn& in, Zdbs* cnc, EXml* session, PagFetch* fetch);
  // Runs a load request: on the worker (inWorker 1) the text waits in PendTxt for action 15.
  int LoadPagJob(int inWorker, PagReq& req);
  // Shows a text (none: the page is emptied); after a worker, the pending request ends. 1.
  int ReloadPag(int afterWorker, const zchar* text, int repaint);
  // Builds the page from a text: 1 built, 0 when the text failed (the old content stays).
  int SetPagTxt(const zchar* text, int validate, int activate);
  // Shows a text that arrived with its name and path (the source editor's).
  void SetPagData(const zchar* text, const zchar* name, const zchar* path, const int* bps,
                  int count, int activate, int design, int level);
  void SetPagPath(const zchar* path);
  void SetWndTit();
  // The page named by the first command-line argument; null without one or a session.
  const zchar* LoadStartPag();

  // ---- Session record and wizards (PagZSession.cpp) ----
  // The form values of the edit group, the page variables and the z_session block.
  void AddFormVal(EXml* req, int a, int b) override;
  // The wizard named by argument 0 writes into result; unknown kinds do nothing.
  void RunWzrd(EXml* result, EXml* args);

  // ---- The pending command (zfrn/pages/bridge/PagZCmd.cpp) ----
  // CmdName := name; the argument list is emptied.
  void SetCmdName(const zchar* name);
  // Appends a copy of arg to the command's arguments.
  void AddCmdArg(EXml* arg);
  // AddCmdArg of a leaf holding only text, written into a kept plain argument's room; 0
  // when there is none to write into (the caller adds it as an element).
  int AddCmdArgTxt(const zchar* text);
  // The command's arguments, exactly those added since SetCmdName.
  EXml* CmdArgs();

  // ---- Frame-command context (PagZVars.cpp) ----
  // The variable at the path of the arguments' values: its child count into result (1), or
  // a copy of it (1); 0 with an empty result when the path does not exist.
  int GetVarCount(EXml* result, EXml* args);
  int GetVar(EXml* result, EXml* args);
  // GetVar into the caller's own result (none of the path's steps), where a plain variable
  // (a name and a value alone) is written over room instead, which holds a name and a value
  // alone: *inRoom 1, room reading as the result would have; else room is untouched.
  int GetVarInRoom(EXml* blank, EXml* room, int* inRoom, EXml* args);
  // With src the variable name becomes a copy of it; else the arguments from the third on
  // are a path under name whose end gets the first argument's value and children. 1.
  int SetVar(const zchar* name, EXml* src, EXml* args);
  // Empties the variable; the element stays. 1.
  int DelVar(const zchar* name);
  // Parameters of PrmTxt: commas outside single quotes separate, quotes are removed.
  int GetPrmCount();
  // The parameter at i (OutTxt), or the empty text.
  const zchar* GetPrm(int i);
  // The value record's first child names elements whose values are read from it; then the
  // page's OnEnter is queued. 1.
  int LoadXmlVals(EXml* record);
  // Argument 0 names a library page (loaded once per page), argument 1 the function called
  // on its script with the argument list; the caller value, when not null, is the element
  // (EXml) the function's value goes into. The manager's result.
  int CallLibFun(void* caller);

  // ---- Local page files (PagZVars.cpp): names resolve to the local copy folder ----
  int GetPagCrc(const zchar* name, uint32_t* crc, const zchar** cssName, uint32_t* cssCrc);
  int ReadPagTxt(const zchar* name, const zchar** text);
  int GetPagCssName(const zchar* name, const zchar** cssName);
  void SavePagTxt(const zchar* name1, const zchar* text1, const zchar* name2,
                  const zchar* text2);

  // ---- Frame commands (zfrn/pages/bridge) ----
  // Runs the pending command with the six values of the engine's call; 1 when a command
  // ran, 0 when the name is none (the result is then untouched). arg0: the first argument
  // as the caller has just set it up, or null.
  int ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                 EXml* result, EXml* room = nullptr, int* inRoom = nullptr, EXml* arg0 = nullptr);
  // SetCmdName(c.method) and AddCmdArgTxt of each of c's texts, stopping at the first one
  // refused (c.taken: those taken); then, every text taken, ExecFrnCmd into c's result and
  // room (c.done the success flag, c.wait the suspend flag).
  void ExecFrnCmdTxt(TxtCall& c);
  // Appends a copy of the call to the pending script calls, then posts them all.
  void AddScrCall(const zchar* call);
  // Posts every pending script call as a script event of the window, first in first out.
  void PostScrCalls();
  // Resumes a stopped run on this page (level 0) or its active sub-page (1; 2 only the
  // sub-page): 0 when level 2 finds none or when mode is 27, else 1.
  int RunDebug(int mode, ScrDebug* dbg, int level);

  // ---- Report ----
  // 0 without a report group, else 1 after it took every value.
  int SetRepPage(const zchar* printer, int paper, int width, int height, int left, int right,
                 int top, int bottom, int pctX, int pctY, int landscape, int reserved,
                 int color, int prompt, int copies, int first, int last, int collate,
                 int mult, const zchar* docName);
  // Deletes the report of the page of each window up the owner chain, from the parent of
  // this page's window.
  void DelOwnerReps();

  // ---- Page behaviour (PagZBehav.cpp) ----
  // While a page is opened over this one, focus, hit tests, layout and painting are its.
  Base* GetElmAt(int x, int y) override;                                       // 14
  void Layout(DevCon* dc) override;                                            // 15
  int GetFocus() override;                                                     // 18
  int SetFocus(int state, int key, int flag) override;                         // 19
  int CanFocus(int flag) override;                                             // 20
  Base* GetFocusElm(int deep) override;                                        // 23
  // The first active page a child answers, else the page itself.
  Base* GetActivePag(int flag) override;                                       // 38
  // 31 to 34 open the first, previous, next and last history entry in the focused page.
  int ExecCmd(int code, int arg, const zchar* text) override;                  // 41
  void Paint(int inverse, int design, DevCon* dc, int clipLeft, int clipTop, int clipRight,
             int clipBottom) override;                                         // 44
  // The overlay page takes the key when there is one; else the design caret keys, the
  // group keys, then Escape (OnExit or leaving design mode), Ctrl+C and the history keys.
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  // In design mode a new overlay page with the editor page; else the page itself and its
  // first child's element.
  void OpenEditor(Base** page, Base** elm, Base** overlay) override;           // 80
  // Slots 81-84 answer as the group's walk does, through the page's index by id.
  // Final, so that NoValueAnswer speaks for every page.
  int WriteValRec(ValRecArgs* args) final;                                     // 81
  int ReadValRec(ValRecArgs* args) override;                                   // 82
  int GetAttById(const zchar* id, const zchar* name, EXml* result, const zchar* col,
                 const zchar* row) override;                                   // 83
  int SetAttById(const zchar* id, const zchar* name, const zchar* value, EXml* result,
                 const zchar* col, const zchar* row) override;                 // 84
  IdIndex& Ids() { return ids_; }
  // True when WriteValRec of mode and id would answer 0 without asking any element: a
  // query the caller may skip.
  bool NoValueAnswer(int mode, const zchar* id) const {
    return mode != 12 && ids_.NoneForValue(this, id);
  }
  // Switches the visual editor on and off for the page the level chooses; a refusal
  // beeps. keepTxt: leaving it does not rebuild the page from its text.
  void SetDsgnMode(int on, int level, int keepTxt);
  // The page text of the page the level chooses, owned by that page; null for none.
  const zchar* GetXmlTxt(int level);
  // The page becomes the new-page template in design mode, named "NewPage.zpl" in its
  // folder. 1.
  int NewPag();
  // Stores the page text through a session: 1 stored, 0 refused, invalid or not stored.
  // noOverwrite keeps an existing local file (*exists gets 1).
  int SavePag(int level, int noOverwrite, int* exists);
  // Saves under a new name; with noOverwrite over an existing file the old name stays.
  int SavePagAs(const zchar* name, int level, int noOverwrite, int* exists);
  // The page opened over this one, made when missing.
  PagZ* NvoOvlPag();
  // 1 while the edit group or the page holds the design caret.
  int InDsgnMode();
  // An empty page: its edit group holds no children and it is not in design mode.
  int IsEmptyPag();
  // The exit script: the page's own "OnExit", else its first group's; null for none.
  const zchar* OnExitScr();
  // The page the level chooses takes the focus (with the design caret when asked and the
  // page has content).
  static void FocusPag(PagZ* page, int level, int flag);
  static GrpR* GetRepGrpActive(PagZ* page, int level);
  static int* GetBreaksActive(PagZ* page, int* count, int level);

  // The element the page shows: the overlay page, else the edit group; null for none.
  BaseE* Shown();

  // ---- The window's hooks (PagLink) ----
  void HandBack() override;
  Objeto* GetPagScr(int* bpCount, const int** bps) override;

  // ---- State ----
  int RightPag = 0;   // the page part of a book
  int StartFlag = 0;  // the start flag of the last load
  int EdtOk = 1;      // the page may be edited
  std::u16string CmdName, PagName, PagPath, CopyTxt, SrvTxt, CssName, PrmTxt, WzrdKind;
  std::u16string OutTxt;   // handed out by the file services and GetPrm until the next call
  std::vector<std::u16string> ScrCalls;  // script calls waiting to be posted
  // The host the page came from when its load named one, and the password that load
  // carried; both empty for local pages. Only pages of the configured server (or local
  // ones) are handed the stored password.
  std::u16string LoadHost;
  std::u16string LoadPwd;
  PagReq PendReq;          // a background load's request; its name is set while pending
  int Pending = 0;         // a background load runs
  std::u16string PendTxt;  // the worker's text, waiting for action 15
  PagFetch PendFetch;      // what the worker learnt beside the text
  std::u16string WzrdTxt;
  std::u16string XmlTxt;   // the page text GetXmlTxt handed out last
  void* ThrHnd = nullptr;  // the worker of a background load; guarded by thrMtx_
  Objeto* ScrObj = nullptr;  // owned through the script manager
  std::u16string ScrSrc;     // the text ScrObj was compiled from: its errors quote it
  // Owned through the factory table: frame-command arguments, added through AddCmdArg and
  // read through CmdArgs.
  EXml* ArgLst = nullptr;
  // A short argument list is emptied lazily: its children from argsKept_ on are the last
  // command's, overwritten by the next command's arguments and dropped by CmdArgs.
  size_t argsKept_ = 0;      // children kept by SetCmdName, still to overwrite or drop
  size_t argsNext_ = 0;      // the place of the next argument
  // CmdName's command, null until found; SetCmdName (the one writer of CmdName) drops it
  // when the name changes.
  int (*cmdFn_)(FrnCmdCtx&) = nullptr;
  EXml* VarLst = nullptr;    // the page variables
  // The last variable found by a one-step name, kept while the list's kids stamp stays;
  // and the last one-step argument list, its one child kept while its own stamp stays.
  struct VarMemo {
    EXml* list = nullptr;  // not owned
    uint64_t stamp = 0;    // 0: nothing kept
    std::u16string name;
    EXml* var = nullptr;   // null: the list had no such child; not owned
    EXml* args = nullptr;  // not owned
    uint64_t argsStamp = 0;  // 0: nothing kept
    EXml* arg = nullptr;   // args' only child; not owned
  } varMemo_;
  EXml* DlgLst = nullptr;    // values handed to dialogs
  std::u16string DlgTarget;  // a dialog's page: the opener's element the dialog works on
  EXml* CssLst = nullptr;    // the style sheet's entries
  Grupo* EdtGrp = nullptr;   // not owned (a child): the group design mode works in
  GrpR* RepGrp = nullptr;    // owned: the page's report, not one of its children
  PagZ* OvlPag = nullptr;    // owned: a page opened over this one
  std::vector<std::unique_ptr<PagZ>> LibPags;  // script library pages, by resolved path
  PagHst Hst;
  Base* MenuElm = nullptr;   // not owned: the first menu, tools and statusBar of the page
  Base* ToolsElm = nullptr;
  Base* SttsElm = nullptr;

  // Worker side of a background load (ThrdLoadPag): the handle once stored, and the job.
  void* GetThrHnd();
  void RunPendJob();

private:
  // PrepLoadPag in its three parts: the configuration and path steps (user-interface
  // thread), the fetch (any thread), and what the fetch learnt applied with the text chosen.
  void PrepReq(PagReq& req, PagFetchIn* in);
  int DoFetch(const PagFetchIn& in, EXml* session, PagFetch* fetch);
  // DoFetch on a worker while the user-interface thread runs the window's loop, so that the
  // windows paint, their clocks tick and their menus open; Escape gives the wait up (the
  // fetch then counts as one that brought nothing).
  void FetchLive(const PagFetchIn& in, PagFetch* fetch);

public:
  // Workers of given-up waits still in their fetch: the process must not run its exit
  // (static destructors, unloading) under them.
  static int LiveFetches();

private:
  const zchar* EndPrep(PagReq& req, const PagFetchIn& in, PagFetch& fetch);
  // LoadPagJob's last part: the text for ReloadPag; found is 0 when no page text came.
  const zchar* EndJob(PagReq& req, const zchar* text, int found);
  void ClearForLoad();

  std::mutex thrMtx_;
  std::condition_variable thrCv_;
  int working_ = 0;        // a worker runs on this page
  int frameName_ = 0;      // the name being loaded began with '_'
  int gotPag_ = 0;         // the last EndPrep's text is the page's own, not an error page
  PagFetchIn pendIn_;      // the background load's fetch inputs
  IdIndex ids_;            // the elements by id, for slots 81-84
};

// The value of the element's first child with that name, or the empty text.
const zchar* GetChildTxt(EXml* elm, const zchar* name);

// ---- Page levels (PagZBehav.cpp) ----
// Levels: 0 the page itself; 1 the active embedded page one level down when it has
// content, else the page; 2 that embedded page whatever its content, null without one;
// 3 the embedded page that holds the focus or the design caret, else the page.
// The page the level chooses, after following the pages opened over the page.
PagZ* FindPagActive(PagZ* page, int level);
// what 0 the name, 1 the path, 2 the window's server-pages address; "" for none.
const zchar* GetActivePagName(PagZ* page, int what, int level);
// The chosen page's name becomes the name with '\' turned into '/'.
void SetActivePagName(PagZ* page, const zchar* name, int level);
// 1 when the chosen page may be edited: its edit flag and the configuration's temp/_z_bGblA
// absent, empty or beginning with '1'.
int CanEdtPag(PagZ* page, int level);

// Thread routine of a background page load (ApiTbl::ThrStart with the page).
unsigned ThrdLoadPag(void* pag);
