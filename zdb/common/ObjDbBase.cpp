// The database object core shared by both generations.
//
// Sections: calls, connection and login, requests and exec, the reply reader, hello and
// close, file copy.
#include "ObjDbBase.h"

#include "DbArgs.h"
#include "DbEnv.h"
#include "DbFiles.h"
#include "DbPaths.h"
#include "DbProto.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

namespace zdb {

namespace {

void WakeOwner(void* owner) {
  if (MnjScrDrv* d = Drv()) d->SetVntBusy(owner, 0, 0);
}

constexpr zchar kNoAnswer[] = u"The server did not answer in time.";
constexpr zchar kGivenUp[] = u"The wait for the answer was given up.";

// Reads the reply when the server has started it (answered), then opens the next send frame.
void ReadReplyOn(DbCnc& c, EXml* reply, bool answered) {
  if (answered) {
    c.RecvBegin();
    c.RecvTree(reply, 1);
    c.RecvEnd();
  }
  c.SendBegin(reply);
}

int AnswerDue(void* cnc) { return static_cast<DbCnc*>(cnc)->Due() ? 1 : 0; }

// The worker of an asynchronous exec: it only reads the reply, then wakes the owner. A
// flight cancelled meanwhile has nobody left to wake.
unsigned ReplyWorker(void* param) {
  auto* held = static_cast<std::shared_ptr<DbFlight>*>(param);
  std::shared_ptr<DbFlight> f = *held;
  delete held;
  // A server that stays silent past the bound leaves the connection failed and timed out.
  ReadReplyOn(*f->cnc, f->reply, f->cnc->Await());
  int reading = DbFlight::kReading;
  if (f->stage.compare_exchange_strong(reading, DbFlight::kWaking)) {
    f->ready = 1;  // before the wake, which makes the engine call again
    WakeOwner(f->owner);
    f->stage = DbFlight::kDone;
  }
  f->finished = 1;
  return 0;
}

}  // namespace

void SplitSrvAddr(const std::u16string& addr, std::u16string* host, std::u16string* port) {
  size_t from = 0;
  if (addr.size() > 3 && addr.compare(0, 3, u"www") == 0) {
    from = 3;
    if (addr.size() > 4 && addr[3] == u'.') from = 4;
  }
  const size_t colon = addr.find(u':', from);
  *host = addr.substr(from, colon == std::u16string::npos ? std::u16string::npos : colon - from);
  *port = colon == std::u16string::npos ? std::u16string() : addr.substr(colon + 1);
}

bool DbTarget::Same(const DbTarget& o) const {
  if (inProc || o.inProc) return inProc == o.inProc;
  return port == o.port && !TxtCmpNoCase(host.c_str(), o.host.c_str());
}

// ===== Calls ===================================================================================

ObjDbBase::ObjDbBase(ScrPage owner, ClsExtern* cls, const zchar* name)
    : owner_(owner), cls_(cls), name_(name), req_(NvoElm()), reply_(NvoElm()) {}

ObjDbBase::~ObjDbBase() {
  EndThread();
  DelElm(req_);
  DelElm(reply_);
}

void ObjDbBase::BeginCall(const zchar* method) {
  argCount_ = 0;
  if (!req_) return;
  req_->Clear();
  req_->SetName(method);
}

void ObjDbBase::AddArg(EXml* arg) {
  if (req_) req_->SetChildAt(argCount_, arg);
  ++argCount_;
}

bool ObjDbBase::Settle(int* ok, int* wait, EXml* result) {
  if (!pending_) return false;
  if (flight_ && !flight_->ready) {
    *wait = 1;
    return true;
  }
  pending_ = false;
  flight_.reset();
  EndThread();
  if (MnjScrDrv* d = Drv()) d->SetPrgState(owner_, 2);
  *ok = 1;
  DropSilent();
  if (Called(u"exec") && result) result->SetValInt(ExecResult());
  ShowSrtMsg();
  return true;
}

void ObjDbBase::NoteSrvAddr(const zchar* srv) {
  if (!srv) return;
  if (hasSrvAddr_ && srvAddr_ == srv) return;
  srvAddr_ = srv;
  hasSrvAddr_ = true;
}

bool ObjDbBase::Called(const zchar* name) const { return req_ && !TxtCmp(req_->GetName(), name); }

const zchar* ObjDbBase::Arg(size_t i) const { return KidVal(req_, i); }

size_t ObjDbBase::ArgCount() const { return req_ ? req_->GetChildCount(nullptr) : 0; }

void ObjDbBase::NoteActivity(int mode) {
  if (MnjScrDrv* d = Drv()) d->SetTimerObj(owner_, this, mode);
}

// ===== Connection and login ====================================================================

int ObjDbBase::OpenResult() const { return cnc_ && cnc_->IsOpen() ? 1 : 0; }

int ObjDbBase::ExecResult() {
  const int r = copyLost_ ? 0 : OpenResult();
  copyLost_ = false;
  return r;
}

bool ObjDbBase::OpenSocket(const std::u16string& host, int port) {
  inProc_ = false;
  cnc_ = std::make_unique<DbCnc>();
  if (cnc_->Open(host.c_str(), port)) return true;
  const bool late = cnc_->TimedOut();
  cnc_.reset();
  if (late) NoteNoAnswer(kNoAnswer);
  return false;
}

bool ObjDbBase::OpenInProc() {
  inProc_ = true;
  cnc_ = std::make_unique<DbCnc>();
  if (cnc_->OpenLocal(kLoopback)) return true;
  cnc_.reset();
  return false;
}

LoginArgs ObjDbBase::ReadConnectArgs() {
  LoginArgs a;
  errTxt_.clear();
  req_->UnescTree();
  ElmPtr items = MakeElm();
  if (items) {
    ParseArgItems(req_, items.get());
    std::u16string* fields[] = {&a.srv, &a.prt, &a.usr, &a.psw, &a.rol, &a.lng, &a.src, &a.dat};
    static const zchar* const kNames[] = {u"srv", u"prt", u"usr", u"psw", u"rol", u"lng", u"src", u"dat"};
    for (int i = 0; i < 8; ++i) *fields[i] = items->GetAttVal(kNames[i]);
  }
  reply_->Clear();
  return a;
}

bool ObjDbBase::KeptAddr(std::u16string* host, std::u16string* port) const {
  if (!hasSrvAddr_) return false;
  SplitSrvAddr(srvAddr_, host, port);
  return true;
}

void ObjDbBase::Greet(const zchar* service, const LoginArgs& a, bool ownSrv) {
  const zchar* dft[6] = {};  // user, password, role, language, source, page path
  MnjScrDrv* d = Drv();
  if (d) d->GetLogin(owner_, &dft[0], &dft[1], &dft[2], &dft[3], &dft[4], &dft[5]);
  if (!ownSrv) dft[1] = nullptr;
  ElmPtr login = MakeElm();
  if (!login) return;
  const std::u16string* given[5] = {&a.usr, &a.psw, &a.rol, &a.lng, &a.src};
  static const zchar* const kNames[5] = {u"usr", u"psw", u"rol", u"lng", u"src"};
  for (int i = 0; i < 5; ++i) {
    if (!given[i]->empty()) login->SetAttVal(kNames[i], given[i]->c_str());
    else if (dft[i]) login->SetAttVal(kNames[i], dft[i]);
  }
  if (!a.dat.empty()) login->SetAttVal(u"dat", a.dat.c_str());
  if (dft[5] && *dft[5]) login->SetAttVal(u"page", dft[5]);
  if (d && !d->IsKeepAlive()) login->SetAttVal(u"bKeepAlive", u"0");
  cnc_->SendBegin(reply_);
  cnc_->SendTxt(service);
  cnc_->SendTree(login.get());
}

// ===== Requests and exec =======================================================================

int ObjDbBase::QueueTree(int op, EXml* tree) {
  if (!Connected()) return inProc_ ? 1 : 0;
  NoteActivity(1);
  cnc_->SendInt(op);
  cnc_->SendTree(tree);
  return OpenResult();
}

void ObjDbBase::Exec(int op, int mode, int* ok, EXml* result) {
  const int queued = Queue(op);
  if (!Connected()) {  // nothing went out, so nothing will answer
    result->SetValInt(queued);
    return;
  }
  cnc_->Flush(kReplyWaitMs);
  if (mode != 0 || cnc_->IsLocal()) {
    ReadReplyNow();
    DropSilent();
    result->SetValInt(ExecResult());
    return;
  }
  MnjScrDrv* d = Drv();
  if (d) d->SetPrgState(owner_, 1);
  // On a page's window the script waits in the window's live loop and the exec completes
  // here, as a direct call's does; without one a worker reads the answer while the engine
  // waits.
  if (const Answer a = LiveAwait(); a != Answer::NoLoop) {
    ReadReplyOn(*cnc_, reply_, a == Answer::Started && cnc_->Await());
    if (d) d->SetPrgState(owner_, 2);
    DropSilent();
    result->SetValInt(ExecResult());
    ShowSrtMsg();
    return;
  }
  if (d) d->SetVntBusy(owner_, 1, 0);
  flight_ = std::make_shared<DbFlight>();
  flight_->cnc = cnc_.get();
  flight_->reply = reply_;
  flight_->owner = owner_;
  HostCtx* h = Env().host;
  if (h && h->SrvMode) ReadInline();
  else StartReader();
  pending_ = true;
  *ok = 0;
  result->SetValInt(OpenResult());
}

void ObjDbBase::Exchange(int op, EXml* tree, EXml* into) {
  DbCnc& c = *cnc_;
  c.SendInt(op);
  c.SendTree(tree);
  c.Flush(kReplyWaitMs);
  if (AwaitAnswer()) {
    c.RecvBegin();
    c.RecvTree(into, 0);
    c.RecvEnd();
  }
  c.SendBegin(reply_);
  DropSilent();
}

ObjDbBase::Answer ObjDbBase::LiveAwait() {
  MnjScrDrv* d = Drv();
  HostCtx* h = Env().host;
  if (!d || (h && h->SrvMode) || !Connected() || cnc_->IsLocal()) return Answer::NoLoop;
  DbCnc& c = *cnc_;
  if (c.Due()) return Answer::Started;
  const int r = d->WaitLive(owner_, AnswerDue, &c);
  if (r < 0) return Answer::NoLoop;
  if (r > 0) return Answer::Started;
  // Nothing of the answer has been read, so nothing of it is kept.
  c.GiveUp();
  return Answer::GivenUp;
}

bool ObjDbBase::AwaitAnswer() {
  if (!Connected()) return false;
  const Answer a = LiveAwait();
  return a != Answer::GivenUp && cnc_->Await();
}

void ObjDbBase::DropSilent() {
  if (!cnc_ || (!cnc_->TimedOut() && !cnc_->GivenUp())) return;
  // The tick list is left alone: a hello may be running inside the host's walk of it.
  NoteNoAnswer(cnc_->GivenUp() ? kGivenUp : kNoAnswer);
  cnc_.reset();
}

void ObjDbBase::NoteNoAnswer(const zchar* why) {
  errTxt_ = why;
  // Where a page reads a server's error text: zdb.get("err").
  if (reply_) reply_->SetAttVal(u"err", why);
}

// ===== The reply reader ========================================================================

void ObjDbBase::ReadReplyNow() {
  if (!Connected()) return;
  const bool answered = AwaitAnswer();
  ReadReplyOn(*cnc_, reply_, answered);
  WakeOwner(owner_);
  ShowSrtMsg();
}

void ObjDbBase::ReadInline() {
  ReadReplyOn(*cnc_, reply_, cnc_->Await());
  flight_->ready = 1;
  flight_->stage = DbFlight::kDone;
  flight_->finished = 1;
  WakeOwner(owner_);
}

void ObjDbBase::StartReader() {
  ApiTbl* api = Api();
  auto* param = new std::shared_ptr<DbFlight>(flight_);
  thread_ = api && api->ThrStart ? api->ThrStart(ReplyWorker, param) : nullptr;
  if (thread_) return;
  // No thread to wait on: a reader that never ran would leave the script waiting forever.
  delete param;
  ReadInline();
}

// The message runs at completion, on the user-interface thread, rather than on the reader.
void ObjDbBase::ShowSrtMsg() {
  EXml* srt = reply_ ? reply_->GetChild(u"srtCorrupted", 0, 0, 0) : nullptr;
  if (!srt || !*srt->GetVal()) return;
  const std::u16string text = srt->GetVal();
  if (MnjScrDrv* d = Drv()) d->ShowSrtErr(owner_, text.c_str(), 0);
}

void ObjDbBase::EndThread() {
  if (!thread_) return;
  if (ApiTbl* api = Api()) api->ThrClose(thread_);
  thread_ = nullptr;
}

void ObjDbBase::StopReader() {
  if (!pending_ || !flight_) return;
  pending_ = false;
  int reading = DbFlight::kReading;
  if (flight_->stage.compare_exchange_strong(reading, DbFlight::kCancelled) && cnc_) cnc_->Fail();
  ApiTbl* api = Api();
  while (!flight_->finished.load())
    if (api && api->ThrSleep) api->ThrSleep(1);
  flight_.reset();
  EndThread();
}

// ===== Hello and close =========================================================================

void ObjDbBase::Hello(bool noteFirst) {
  if (pending_ || !Connected() || cnc_->IsLocal() || !cnc_->IsOpen()) return;
  if (noteFirst) NoteActivity(1);
  DbCnc& c = *cnc_;
  // Each step only while the connection holds; a server that does not take the hello or
  // answer it in time takes the connection with it.
  c.SendInt(kOpHello);
  if (c.IsOpen()) {
    req_->SetAttVal(u"ok", u"Hello");
    c.SendTree(req_);
  }
  if (c.IsOpen()) c.Flush(kGreetWaitMs);
  if (c.IsOpen() && AwaitAnswer()) {
    c.RecvBegin();
    c.RecvTree(reply_, 1);
    if (c.IsOpen()) c.RecvEnd();
    if (c.IsOpen()) c.SendBegin(reply_);
  }
  DropSilent();
}

void ObjDbBase::CloseCnc(Bye bye) {
  NoteActivity(-1);
  StopReader();
  if (Connected()) {
    DbCnc& c = *cnc_;
    if (bye == Bye::ExecThen) {
      ElmPtr exec = MakeElm();
      if (exec) exec->SetName(u"exec");
      c.SendInt(kOpSrvReq7);
      c.SendTree(exec.get());
      c.Flush(kGreetWaitMs);
      c.SendBegin(reply_);
      c.SendInt(kOpBye);
      c.Flush(kGreetWaitMs);
    } else {
      ElmPtr empty = bye == Bye::Empty ? MakeElm() : nullptr;
      c.SendInt(kOpBye);
      c.SendTree(bye == Bye::Empty ? empty.get() : req_);
      c.Flush(kGreetWaitMs);
    }
  }
  cnc_.reset();
  pending_ = false;
  flight_.reset();
  EndThread();
}

// ===== File copy ===============================================================================

void ObjDbBase::CopyFiles(const zchar* src, const zchar* dst, const zchar* srvPrefix,
                          EXml* result) {
  const bool srcLocal = src && *src && IsUnderscoreName(src);
  const bool dstLocal = dst && *dst && IsUnderscoreName(dst);
  auto fullName = [srvPrefix](const zchar* name, bool local, std::u16string* out) {
    if (local) return LocalPath(name, kCopyPathRoom, true, out);
    *out = BackSlashed(std::u16string(srvPrefix) + (name ? name : u""));
    return true;
  };
  std::u16string from, to;
  if (!fullName(src, srcLocal, &from) || !fullName(dst, dstLocal, &to)) return;
  std::string bytes;
  if (srcLocal && dstLocal) {
    // The source is read whole first: one that cannot be read leaves the destination.
    if (ReadWhole(from.c_str(), &bytes)) WriteWhole(to.c_str(), bytes.data(), bytes.size());
    return;
  }
  if (!Connected()) return;
  if (srcLocal && !ReadWhole(from.c_str(), &bytes)) return;
  DbCnc& c = *cnc_;
  c.SendInt(kOpFileCopy);
  if (srcLocal) {
    c.SendInt(kCopyToSrv);
    c.SendTxt(to.c_str());
    c.SendInt(static_cast<int>(bytes.size()));
    if (!bytes.empty()) c.SendBytes(bytes.data(), static_cast<int>(bytes.size()));
  } else if (dstLocal) {
    NoteActivity(1);
    c.SendInt(kCopyFromSrv);
    c.SendTxt(from.c_str());
    c.Flush(kReplyWaitMs);
    bool written = false;
    if (AwaitAnswer()) {
      c.RecvBegin();
      const int n = c.RecvInt();
      const void* got = n > 0 ? c.RecvBytes(n) : nullptr;
      // The destination is replaced only by an answer that arrived whole.
      if (c.IsOpen() && n >= 0 && (n == 0 || got))
        written = WriteWhole(to.c_str(), got, n > 0 ? static_cast<size_t>(n) : 0);
      c.RecvEnd();
    }
    c.SendBegin(reply_);
    DropSilent();
    // Done at once, so the call itself tells whether the destination holds the server's file,
    // and the next exec answers 0 for a copy that kept the old file.
    if (!written) copyLost_ = true;
    if (result) result->SetValInt(written ? 1 : 0);
  } else {
    c.SendInt(kCopyInSrv);
    c.SendTxt(from.c_str());
    c.SendTxt(to.c_str());
  }
}

}  // namespace zdb

namespace zdb {

void ObjDbBase::UnbindGrid(void** grid, const std::u16string& name) {
  if (!grid || !*grid) return;
  if (MnjScrDrv* d = Drv(); d && !name.empty()) d->SetTblDataSrc(owner_, name.c_str(), nullptr, nullptr, nullptr, grid);
  *grid = nullptr;
}

}  // namespace zdb
