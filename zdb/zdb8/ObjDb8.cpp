// The objects of the class "ZDB9": dispatch, connect, data methods, page and file methods.
#include "ObjDb8.h"

#include "common/DbArgs.h"
#include "common/DbEnv.h"
#include "common/DbFiles.h"
#include "common/DbPaths.h"
#include "common/DbProto.h"
#include "common/DbReply.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

using namespace zdb;

ObjDb8::ObjDb8(ScrPage owner, ClsExtern* cls) : ObjDbBase(owner, cls, u"ZDB9") {}

ObjDb8::~ObjDb8() { CloseCnc(Bye::Call); }

int ObjDb8::Invoke(int mode, int, int* ok, int* wait, int*, ScrDebug*, const zchar* srvAddr,
                   EXml* result) {
  return RunInvoke(ok, wait, srvAddr, result, [&](EXml* r) { Dispatch(mode, ok, r); });
}

void ObjDb8::Dispatch(int mode, int* ok, EXml* result) {
  const zchar* m = req_->GetName();
  if (!TxtCmp(m, u"rst")) {
    RstData(reply_, req_);
  } else if (!TxtCmp(m, u"get")) {
    GetData(reply_, req_, owner_, GetForm::Escaped, result);
  } else if (!TxtCmp(m, u"getNoScp")) {
    GetData(reply_, req_, owner_, GetForm::Plain, result);
  } else if (!TxtCmp(m, u"N")) {
    const long n = ArgCount() ? CountAt(reply_, req_) : -1;
    result->SetVal(n < 0 ? u"" : Dec(n).c_str());
  } else if (!TxtCmp(m, u"connect")) {
    Connect();
  } else if (!TxtCmp(m, u"close")) {
    CloseCnc(Bye::Call);
  } else if (!TxtCmp(m, u"edittable")) {
    NoteActivity(1);
    ExecEdtTbl();
  } else if (!TxtCmp(m, u"copy")) {
    CopyFiles(Arg(0), Arg(1), u"", result);
  } else if (!TxtCmp(m, u"file")) {
    File();
  } else if (!TxtCmp(m, u"read")) {
    Read();
  } else if (!TxtCmp(m, u"save")) {
    Save();
  } else if (!TxtCmp(m, u"exec")) {
    Exec(kOpSrvReq, mode, ok, result);
  } else {
    result->SetValInt(Queue(kOpSrvReq));
  }
}

// Host and port of a connect: srv, else the kept server address, and its port; then the
// in-process connection when the host offers one and nothing names a server.
DbTarget ObjDb8::Resolve(const std::u16string& srv, const std::u16string& prt) const {
  std::u16string addrHost, addrPort;
  if (srv.empty()) KeptAddr(&addrHost, &addrPort);
  DbTarget t;
  t.host = srv.empty() ? addrHost : srv;
  if (t.host.compare(0, 2, u"//") == 0) t.host.erase(0, 2);
  t.port = PortOf(prt.empty() ? addrPort : prt);
  MnjScrDrv* d = Drv();
  if (d && d->IsSrvLocal() && t.host.empty() && t.port == 0) {
    t.inProc = true;
    return t;
  }
  if (!t.port) t.port = kDefaultPort;
  if (t.host.empty()) t.host = kLoopback;
  return t;
}

// connect(srv, prt, usr, psw, rol, lng, src, dat as name:value items)
void ObjDb8::Connect() {
  CloseCnc(Bye::Empty);
  const LoginArgs a = ReadConnectArgs();
  const DbTarget to = Resolve(a.srv, a.prt);
  // The page's own server: where a connect that names none goes.
  const DbTarget own = Resolve(u"", u"");
  const bool opened = to.inProc ? OpenInProc() : OpenSocket(to.host, to.port);
  if (opened) Greet(kSvcScript, a, to.Same(own));
  NoteActivity(0);
}

// read(page, data set): '_' reads the rest of the name as a text file.
void ObjDb8::Read() {
  const std::u16string name = Arg(0);
  const std::u16string ds = Arg(1);
  if (IsUnderscoreName(name.c_str())) {
    if (name.size() - 1 < kPagePathRoom) LoadTextInto(name.c_str() + 1, reply_, ds.c_str());
    return;
  }
  if (!Connected()) return;
  unsigned crc = 0, cssCrc = 0;
  const zchar* css = nullptr;
  if (MnjScrDrv* d = Drv()) d->GetPagCrc(owner_, name.c_str(), &crc, &css, &cssCrc);
  req_->SetAttVal(u"css", css);
  req_->SetAttInt(u"crc", static_cast<int>(crc));
  req_->SetAttInt(u"crc2", static_cast<int>(cssCrc));
  Queue(kOpSrvReq);
}

// save(page, text)
void ObjDb8::Save() {
  req_->UnescTree();
  const std::u16string name = Arg(0);
  if (IsLocalName(name.c_str())) {
    std::u16string path;
    if (name.size() > 1 && LocalPath(name.c_str(), kPagePathRoom, false, &path))
      if (ApiTbl* api = Api()) api->TxtSave(path.c_str(), Arg(1), 0);
    return;
  }
  if (Connected() && cnc_->IsOpen()) Queue(kOpSrvReq);
}

// file(dat, mode, file, EOL, encoding, append, dest as name:value items; the lines to
// write are the children of the last argument)
void ObjDb8::File() {
  req_->UnescTree();
  ElmPtr items = MakeElm();
  if (!items) return;
  ParseArgItems(req_, items.get());
  const std::u16string dat = items->GetAttVal(u"dat");
  std::u16string mode = items->GetAttVal(u"mode");
  if (mode.empty()) mode = Arg(0);
  const std::u16string file = items->GetAttVal(u"file");
  if (dat.empty() || mode.empty() || file.empty()) return;
  if (!IsLocalName(file.c_str())) {
    if (Connected()) Queue(kOpSrvReq);
    return;
  }
  FileJob job;
  job.mode = mode;
  if (!LocalPath(file.c_str(), kCopyPathRoom, true, &job.path)) return;
  job.eol = ParseEol(items->GetAttValOrNull(u"EOL"));
  const zchar* enc = items->GetAttVal(u"encoding");
  job.enc = !TxtCmp(enc, u"UTF8") ? Enc::Utf8
            : !TxtCmp(enc, u"Latin1") ? Enc::Latin1
            : !TxtCmp(enc, u"OEM") ? Enc::Oem
                                     : Enc::Utf16Le;
  job.append = items->GetAttInt(u"append") != 0;
  const size_t n = ArgCount();
  job.lines = n ? req_->GetChildAt(n - 1) : nullptr;
  job.dest = items->GetAttVal(u"dest");
  RunFileJob(job, reply_->GetChild(dat.c_str(), 0, 1, 1));
}
