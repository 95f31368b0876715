// The objects of the class "ZDB7": dispatch, connect, data methods, page and file methods.
#include "ObjDb7.h"

#include <algorithm>

#include "ListSplit.h"
#include "common/DbArgs.h"
#include "common/DbEnv.h"
#include "common/DbFiles.h"
#include "common/DbPaths.h"
#include "common/DbProto.h"
#include "common/DbReply.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

using namespace zdb;

namespace {

// Carries out the script methods of a "ZDB7" object. Invoke runs Dispatch, which picks the handler
// by the name of req_; a name without a branch is queued for the server as it stands. Counting and
// reading methods work on the data in reply_, while connect replaces the connection the others
// use. The page and file methods first look for a local name and then do the work here; otherwise
// they need a connection and queue a tree built by NewReq.
constexpr zchar kXsd[] = u"xsd\\";  // the server's folder of the older generation's files

bool EndsWithZpl(const std::u16string& s) {
  return s.size() >= 4 && !TxtCmpNoCase(s.c_str() + s.size() - 4, u".zpl");
}

// The ending is compared without regard to case: "Menu.ZPL" stays as written, "menu" becomes
// "menu.zpl".
std::u16string WithZpl(const std::u16string& s) { return EndsWithZpl(s) ? s : s + u".zpl"; }

}  // namespace

ObjDb7::ObjDb7(ScrPage owner, ClsExtern* cls) : ObjDbBase(owner, cls, u"ZDB7") {}

// The derived destructor has already run, so a bound table is released before the connection
// closes.
ObjDb7::~ObjDb7() { CloseCnc(Bye::ExecThen); }

int ObjDb7::Invoke(int mode, int, int* ok, int* wait, int*, ScrDebug*, const zchar* srvAddr,
                   EXml* result) {
  return RunInvoke(ok, wait, srvAddr, result, [&](EXml* r) { Dispatch(mode, ok, r); });
}

void ObjDb7::Dispatch(int mode, int* ok, EXml* result) {
  const zchar* m = req_->GetName();
  if (!TxtCmp(m, u"rst")) {
    RstData(reply_, req_);
  } else if (!TxtCmp(m, u"connect")) {
    Connect();
  } else if (!TxtCmp(m, u"close")) {
    CloseCnc(Bye::ExecThen);
  } else if (!TxtCmp(m, u"n") || !TxtCmp(m, u"N")) {
    // A negative count is answered as 0, where the "ZDB9" object answers an empty text.
    result->SetValInt(static_cast<int>(std::max(0L, CountAt(reply_, req_))));
  } else if (!TxtCmp(m, u"NR")) {
    result->SetValInt(static_cast<int>(std::max(0L, CountRowsAt(reply_, req_))));
  } else if (!TxtCmp(m, u"ok")) {
    const size_t n = ArgCount();
    // A path of more than three arguments is not walked and answers 0.
    EXml* at = n <= 3 ? WalkPath(reply_, req_, n) : nullptr;
    result->SetValInt(at && at->GetChild(u"ok", 0, 0, 0) ? 1 : 0);
  } else if (!TxtCmp(m, u"get")) {
    GetData(reply_, req_, owner_, GetForm::PlainOlder, result);
  } else if (!TxtCmp(m, u"copy")) {
    CopyFiles(Arg(0), Arg(1), kXsd, result);
  } else if (!TxtCmp(m, u"erase")) {
    Erase();
  } else if (!TxtCmp(m, u"file")) {
    File();
  } else if (!TxtCmp(m, u"readPage")) {
    ReadPage();
  } else if (!TxtCmp(m, u"load")) {
    Load();
  } else if (!TxtCmp(m, u"save")) {
    Save();
  } else if (!TxtCmp(m, u"edittable")) {
    ExecEdtTbl();
  } else if (!TxtCmp(m, u"exec")) {
    Exec(kOpSrvReq7, mode, ok, result);
  } else {
    result->SetValInt(Queue(kOpSrvReq7));
  }
}

// Host and port of a connect: an srv with ':' names both; without srv the kept server
// address gives both (its port even over a given one); the platform's port by default.
DbTarget ObjDb7::Resolve(const std::u16string& srv, const std::u16string& prt) const {
  DbTarget t;
  std::u16string portTxt = prt;
  bool named = true;  // some server text exists
  if (!srv.empty()) {
    const size_t colon = srv.find(u':');
    t.host = srv.substr(0, colon);
    // A port in srv wins over prt: "db1:8080" gives host db1 and port 8080 whatever prt holds,
    // while "db1" leaves prt in force.
    if (colon != std::u16string::npos) portTxt = srv.substr(colon + 1);
  } else {
    named = KeptAddr(&t.host, &portTxt);
  }
  if (portTxt.empty()) {
    ApiTbl* api = Api();
    portTxt = Dec(api && api->SrvPort ? api->SrvPort : kDefaultPort);
  }
  // Comes after the split at ':', so "//db1:8080" also ends as host db1.
  if (t.host.compare(0, 2, u"//") == 0) t.host.erase(0, 2);
  // Only the host is replaced; a port given without any server name still counts.
  if (!named) t.host = kLoopback;
  t.port = PortOf(portTxt);
  return t;
}

// connect(srv, prt, usr, psw, rol, lng as name:value items or by position; src, dat named)
void ObjDb7::Connect() {
  CloseCnc(Bye::ExecThen);
  LoginArgs a = ReadConnectArgs();
  // The first six fall back on the arguments by position.
  std::u16string* byPos[] = {&a.srv, &a.prt, &a.usr, &a.psw, &a.rol, &a.lng};
  // The index i picks both the field and the argument, so the order of byPos must stay the order
  // of the positional arguments: an empty usr takes argument 2.
  for (size_t i = 0; i < 6; ++i)
    if (byPos[i]->empty() && i < ArgCount()) *byPos[i] = Arg(i);
  const DbTarget to = Resolve(a.srv, a.prt);
  // The page's own server: where a connect that names none goes.
  const DbTarget own = Resolve(u"", u"");
  // Greet runs only on an opened socket and is told whether the target is the page's own server.
  if (OpenSocket(to.host, to.port)) Greet(kSvcOlder, a, to.Same(own));
  NoteActivity(0);
}

// The children keep the order of kids, which the server request relies on for its unnamed values.
// Gives null when no element can be made, so each caller tests the result before queueing; the
// caller owns the tree and holds it in an ElmPtr.
EXml* ObjDb7::NewReq(const zchar* name, std::initializer_list<std::u16string> kids, const zchar* crcOf) {
  EXml* t = NvoElm();
  if (!t) return nullptr;
  t->SetName(name);
  for (const std::u16string& k : kids) t->AddChild(nullptr, k.c_str());
  if (crcOf) {
    unsigned crc = 0, cssCrc = 0;
    const zchar* css = nullptr;
    // Without a driver the attributes are still set, with both CRCs 0.
    if (MnjScrDrv* d = Drv()) d->GetPagCrc(owner_, crcOf, &crc, &css, &cssCrc);
    t->SetAttVal(u"css", css);
    t->SetAttInt(u"crc", static_cast<int>(crc));
    t->SetAttInt(u"crc2", static_cast<int>(cssCrc));
  }
  return t;
}

// readPage(data set, page): note the order.
void ObjDb7::ReadPage() {
  const std::u16string ds = Arg(0);
  const std::u16string page = WithZpl(Arg(1));
  // The ending is already added here: "_notes" loads the text file "notes.zpl". A name too long
  // for kPagePathRoom loads nothing and is not sent to the server either.
  if (IsUnderscoreName(page.c_str())) {
    if (page.size() - 1 < kPagePathRoom) LoadTextInto(page.c_str() + 1, reply_, ds.c_str());
    return;
  }
  if (!Connected()) return;
  ElmPtr t(NewReq(u"read", {page, ds}, page.c_str()));
  if (t) QueueTree(kOpSrvReq, t.get());
}

// load(data set, path)
void ObjDb7::Load() {
  const std::u16string ds = Arg(0);
  const std::u16string path = Arg(1);
  if (IsLocalName(path.c_str())) {
    std::u16string local;
    if (LocalPath(path.c_str(), kPagePathRoom, false, &local)) LoadTextInto(local.c_str(), reply_, ds.c_str());
    return;
  }
  if (!Connected()) return;
  // Marked absolutePath:1 and queued under kOpSrvReq7, as in Save; ReadPage, Erase and File queue
  // under kOpSrvReq.
  ElmPtr t(NewReq(u"read", {path, ds, u"absolutePath:1"}, path.c_str()));
  if (t) QueueTree(kOpSrvReq7, t.get());
}

// save(path, text): only the path is un-escaped.
void ObjDb7::Save() {
  // Must come before Arg(0) reads the path; the text in the second argument goes on as it came.
  if (EXml* first = req_->GetChildAt(0)) first->UnescTree();
  const std::u16string path = Arg(0);
  if (IsLocalName(path.c_str())) {
    std::u16string local;
    // A name that is only the one-character local mark names no file, so nothing is written.
    if (path.size() > 1 && LocalPath(path.c_str(), kPagePathRoom, false, &local))
      if (ApiTbl* api = Api()) api->TxtSave(local.c_str(), Arg(1), 0);
    return;
  }
  if (!Connected() || !cnc_->IsOpen()) return;
  ElmPtr t(NewReq(u"save", {path, Arg(1), u"absolutePath:1"}, nullptr));
  if (t) QueueTree(kOpSrvReq7, t.get());
}

// erase(name)
void ObjDb7::Erase() {
  const std::u16string name = Arg(0);
  if (IsUnderscoreName(name.c_str())) {
    if (ApiTbl* api = Api()) api->FileDelMask(name.c_str() + 1, 0);
    return;
  }
  if (!Connected()) return;
  // EscQuoted keeps the name one item for the server's parser: it's is sent as file:'xsd/it\'s'.
  ElmPtr t(NewReq(u"file", {u"mode:delete", u"dat:datDelete", u"file:'xsd/" + EscQuoted(name) + u"'"}, nullptr));
  if (t) QueueTree(kOpSrvReq, t.get());
}

// file("data set,mode,file[,destination]", lines, EOL:, encoding:, append as items)
void ObjDb7::File() {
  // Has to precede SplitList and ParseArgItems, which both read the un-escaped arguments.
  req_->UnescTree();
  ElmPtr pos = MakeElm(), items = MakeElm();
  if (!pos || !items) return;
  SplitList(Arg(0), pos.get());
  ParseArgItems(req_, items.get());
  const std::u16string ds = KidVal(pos.get(), 0), mode = KidVal(pos.get(), 1), file = KidVal(pos.get(), 2);
  const std::u16string dest = KidVal(pos.get(), 3);
  if (ds.empty() || mode.empty() || file.empty()) return;
  // The presence of append decides, not its value.
  const bool append = items->FindAtt(u"append") != nullptr;
  const zchar* encTxt = items->GetAttVal(u"encoding");
  // UTF8 matches in any case, the other names only as written; a missing or different name means
  // Latin1, where the "ZDB9" object falls back on UTF-16.
  const Enc enc = !TxtCmpNoCase(encTxt, u"UTF8") ? Enc::Utf8
                  : !TxtCmp(encTxt, u"UTF16LE") ? Enc::Utf16Le
                  : !TxtCmp(encTxt, u"OEM") ? Enc::Oem
                                              : Enc::Latin1;
  const std::u16string eol = items->GetAttVal(u"EOL");
  if (IsLocalName(file.c_str())) {
    FileJob job;
    job.mode = mode;
    // A local name that gives no path ends the call; it is never passed on to the server.
    if (!LocalPath(file.c_str(), kCopyPathRoom, true, &job.path)) return;
    job.eol = ParseEol(eol.c_str());
    job.enc = enc;
    job.append = append;
    job.lines = req_->GetChildAt(1);
    job.dest = dest;
    RunFileJob(job, reply_->GetChild(ds.c_str(), 0, 1, 1));
    return;
  }
  if (!Connected()) return;
  ElmPtr t(NewReq(u"file", {u"mode:" + mode, u"dat:" + ds, u"file:'xsd/" + EscQuoted(file) + u"'",
                            std::u16string(u"encoding:") + EncName(enc)},
                  nullptr));
  if (!t) return;
  // The server gets the EOL text as written, while the local job above gets it through ParseEol.
  // EOL, append and dest are added only when given.
  if (!eol.empty()) t->AddChild(nullptr, (u"EOL:" + eol).c_str());
  if (append) t->AddChild(nullptr, u"append:1");
  if (!dest.empty()) t->AddChild(nullptr, (u"dest:'" + EscQuoted(dest) + u"'").c_str());
  t->AddChild(nullptr, u"zdb7:1");
  // The lines are the second argument and go in last, behind the name:value items.
  if (EXml* lines = req_->GetChildAt(1)) t->AddChildCopy(lines, 0);
  QueueTree(kOpSrvReq, t.get());
}
