// ObjDbBase: what the database objects of both generations share: the call in progress,
// the reply tree, the server connection, queued requests, exec with its reply reader (on a
// worker thread when asynchronous), the keep-alive hello, the login and the file copy.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "DbCnc.h"
#include "DbEnv.h"
#include "ZDefs.h"
#include "scr/ObjExtern.h"
#include "xml/EXml.h"

class ClsExtern;
class EXml;

namespace zdb {

// The named items of a connect call. The password's copy is wiped when the items go.
struct LoginArgs {
  LoginArgs() = default;
  LoginArgs(LoginArgs&&) = default;
  LoginArgs& operator=(LoginArgs&&) = default;
  LoginArgs(const LoginArgs&) = delete;
  LoginArgs& operator=(const LoginArgs&) = delete;
  ~LoginArgs() { Wipe(psw); }
  std::u16string srv, prt, usr, psw, rol, lng, src, dat;
};

// Host and port text of a server address kept from the engine: a leading "www" (and the
// period after it) is skipped, the host runs to the first ':', the port text follows it.
void SplitSrvAddr(const std::u16string& addr, std::u16string* host, std::u16string* port);

// Where a connect goes: a socket to host:port, or the host's in-process connection.
struct DbTarget {
  std::u16string host;
  int port = 0;
  bool inProc = false;
  // The same server (host names compared without case).
  bool Same(const DbTarget& o) const;
};

// What a close sends before the connection goes.
enum class Bye {
  Call,      // the int 9999 and the current request tree, in one frame
  Empty,     // the int 9999 and an empty tree: a reconnect, whose own call stays here
  ExecThen,  // an "exec" request, then a bare 9999 in a frame of its own (older generation)
};

// One asynchronous exec: shared by the object and the worker that reads its reply. The
// object leaves the connection and the reply tree alone until ready is set. An object that
// ends first cancels the flight, fails the connection (which ends the worker's receive at
// once) and waits for the worker to finish before it frees anything.
struct DbFlight {
  enum Stage : int { kReading, kWaking, kDone, kCancelled };
  std::atomic<int> stage{kReading};
  std::atomic<int> ready{0};     // the reply is in the reply tree
  std::atomic<int> finished{0};  // the worker touches nothing of the object any more
  DbCnc* cnc = nullptr;          // the connection being read (not owned)
  EXml* reply = nullptr;         // the tree the reply merges into (not owned)
  void* owner = nullptr;         // the page to wake
};

class ObjDbBase : public ObjExtern {
public:
  ObjDbBase(ScrPage owner, ClsExtern* cls, const zchar* name);
  // Deletes the trees; the generation's destructor closes the connection first.
  ~ObjDbBase() override;
  ObjDbBase(const ObjDbBase&) = delete;
  ObjDbBase& operator=(const ObjDbBase&) = delete;

  const zchar* GetName() override { return name_; }
  int SetObjCls(Script*) override { return 0; }
  int IsExt() override { return 1; }
  ClsExtern* GetCls() override { return cls_; }
  void BeginCall(const zchar* method) override;
  void AddArg(EXml* arg) override;
  int ExecVntCmd(const zchar*, EXml*) override { return 1; }

  EXml* ReplyTree() { return reply_; }
  bool IsPending() const { return pending_; }
  // Why the last connection ended without the script's word: the server did not take a
  // request or answer in time, the user gave the wait for an answer up, or a connect ran
  // to its bound (empty otherwise; cleared by
  // the next connect). It never holds a secret. The page reads it as the reply's "err"
  // (zdb.get("err")) until the reply is emptied.
  const std::u16string& ErrTxt() const { return errTxt_; }

protected:
  // ---- Calls ------------------------------------------------------------------------------
  // The frame of Invoke around the generation's dispatch(result): the completion check of
  // a pending exec, the engine's server address, a cleared result. Nothing escapes: a
  // failure inside gives 0.
  template <class Dispatch>
  int RunInvoke(int* ok, int* wait, const zchar* srvAddr, EXml* result, Dispatch dispatch);
  // The completion check that runs before any dispatch: true when the call was answered
  // here (still waiting, or the pending exec completes now).
  bool Settle(int* ok, int* wait, EXml* result);
  // Keeps a copy of the engine's server address when it differs from the kept one.
  void NoteSrvAddr(const zchar* srv);
  bool Called(const zchar* name) const;
  const zchar* Arg(size_t i) const;
  size_t ArgCount() const;

  // ---- Connection -------------------------------------------------------------------------
  bool Connected() const { return cnc_ && cnc_->IsSet(); }
  // 1 when the connection is open (an in-process one always is), else 0.
  int OpenResult() const;
  // What an exec that completes answers: OpenResult, but 0 when a server-to-local copy since
  // the last exec kept the old file; it starts the next exec afresh.
  int ExecResult();
  bool OpenSocket(const std::u16string& host, int port);
  bool OpenInProc();
  // The named items of a connect call (the call un-escaped first); the reply is emptied.
  LoginArgs ReadConnectArgs();
  // The kept server address split into host and port text; false when none is kept.
  bool KeptAddr(std::u16string* host, std::u16string* port) const;
  // The greeting and the login tree (arguments, else the host's defaults), unflushed. The
  // default password goes only to the server the page's window logs in to (ownSrv); any
  // other server gets a password only when the script gave one.
  void Greet(const zchar* service, const LoginArgs& args, bool ownSrv);
  // The int op and the request tree, unflushed; the request's result (0 without
  // connection, 1 for the in-process kind).
  int Queue(int op) { return QueueTree(op, req_); }
  int QueueTree(int op, EXml* tree);
  // Queues, flushes and completes: now when mode asks for it or in-process, else on a
  // worker thread (ok 0, pending).
  void Exec(int op, int mode, int* ok, EXml* result);
  // One exchange at once: the int op and the tree, flushed; the answer read into `into`
  // (merge 0); then the next send frame.
  void Exchange(int op, EXml* tree, EXml* into);
  // Reads one reply into the reply tree and opens the next send frame.
  void ReadReplyNow();
  // What a wait for the server to start its answer came to.
  enum class Answer {
    Started,  // the answer has begun, or the bound has passed: Await decides at once
    GivenUp,  // the user gave the wait up; the connection has failed
    NoLoop,   // no window to keep live: nothing was waited for
  };
  // The wait after a flushed request, in the window's live loop when the page has one (it
  // paints and its menus open meanwhile; Escape gives the wait up).
  Answer LiveAwait();
  // LiveAwait, then Await: true when the answer can be read.
  bool AwaitAnswer();
  // After a wait for an answer: a server that did not answer in time, or a wait the user
  // gave up, takes its connection with it (the call fails as over a lost connection; the
  // next connect starts afresh).
  void DropSilent();
  // Keeps why the connection ended as the object's error text and as the reply's "err".
  void NoteNoAnswer(const zchar* why);
  // The keep-alive exchange; noteFirst records activity before it.
  void Hello(bool noteFirst);
  // Leaves the tick list and closes, saying goodbye as bye asks.
  void CloseCnc(Bye bye);
  // Notes activity with the host's tick list.
  void NoteActivity(int mode);

  // ---- Edit table -------------------------------------------------------------------------
  // Tells the table bound under the name that this object goes (a null provider through
  // the bridge, with the binding's out pointer), when a handle is held; the handle is
  // cleared and never used for it.
  void UnbindGrid(void** grid, const std::u16string& name);
  // Has the bound table write its current row for an update (1) or a delete (2) and hands
  // it to rows(request, scratch answer); nothing without a bound table.
  template <class Rows>
  void WriteRowBack(void* grid, int kind, Rows rows);

  // ---- Files ------------------------------------------------------------------------------
  // Copies between local names ('_') and server names (srvPrefix in front), in any
  // direction. The server-to-local copy reads its answer at once and sets the result to 1
  // when the destination was replaced by the server's bytes, else 0 (a failed write, an
  // answer cut short or late); the other directions leave the result empty.
  void CopyFiles(const zchar* src, const zchar* dst, const zchar* srvPrefix, EXml* result);

  ScrPage owner_;
  ClsExtern* cls_;          // the class that made the object (not owned)
  const zchar* name_;       // the class name, static text
  EXml* req_ = nullptr;     // the call in progress: name, then the arguments
  EXml* reply_ = nullptr;   // the data sets of every reply
  size_t argCount_ = 0;
  std::unique_ptr<DbCnc> cnc_;
  bool inProc_ = false;     // of the in-process kind until the next connect

private:
  void StartReader();
  void ReadInline();
  void ShowSrtMsg();
  void EndThread();
  // Ends a pending exec before the object closes: a reader still waiting is cancelled, its
  // receive ended, and the reader is waited for, so that the connection and the reply
  // tree are the object's alone again.
  void StopReader();

  std::u16string srvAddr_;
  bool hasSrvAddr_ = false;
  std::u16string errTxt_;
  bool copyLost_ = false;  // a server-to-local copy since the last exec was not written
  bool pending_ = false;                // an asynchronous exec the script has not taken
  std::shared_ptr<DbFlight> flight_;
  void* thread_ = nullptr;              // the reply reader's thread handle
};

template <class Dispatch>
int ObjDbBase::RunInvoke(int* ok, int* wait, const zchar* srvAddr, EXml* result, Dispatch dispatch) {
  try {
    int okDummy = 0, waitDummy = 0;
    if (!ok) ok = &okDummy;
    if (!wait) wait = &waitDummy;
    ElmPtr spare;
    if (!result) {
      spare = MakeElm();
      result = spare.get();
    }
    if (!req_ || !reply_ || !result) return 0;
    if (Settle(ok, wait, result)) return 1;
    *ok = 1;
    NoteSrvAddr(srvAddr);
    result->Clear();
    dispatch(result);
    return 1;
  } catch (...) {
    return 0;
  }
}

template <class Rows>
void ObjDbBase::WriteRowBack(void* grid, int kind, Rows rows) {
  if (!grid) return;
  ElmPtr mode = MakeElm(), row = MakeElm(), scratch = MakeElm();
  if (!mode || !row || !scratch) return;
  if (EXml* k = mode->GetOrAddChildAt(0)) k->SetValInt(kind);
  if (MnjScrDrv* d = Drv()) d->WriteTblRowsXml(grid, mode.get(), row.get());
  rows(row.get(), scratch.get());
}

}  // namespace zdb
