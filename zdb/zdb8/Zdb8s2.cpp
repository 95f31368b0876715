// The page-and-file sessions: pages, files, stored texts and bytes, and tree requests, on
// the server (one connection per operation) or in a local folder.
#include "Zdb8s2.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/DbCnc.h"
#include "common/DbEnv.h"
#include "common/DbPaths.h"
#include "common/DbProto.h"
#include "shared/ztext.h"
#include "xml/EXml.h"

using namespace zdb;

namespace {

// Fetches and stores pages and files and runs tree requests for a location that ParseSesLoc has
// split. Local forms go through the ApiTbl file calls. Server forms open a DbCnc for the one
// operation, send login, opcode and arguments, flush, wait, and read the reply in its fixed order.
// Returned texts and bytes point into member buffers, so they last only until a later call refills
// them or DelBufs drops them. Guarded turns an exception into the operation's failure value.
constexpr zchar kNoPort[] = u"_z_def";  // the session tree's key for a location without port

// Session operations never let a failure out.
template <class R, class F>
R Guarded(R fallback, F f) {
  try {
    return f();
  } catch (...) {
    return fallback;
  }
}

void Set(int* out, int v) {
  if (out) *out = v;
}

const zchar* OrEmpty(const zchar* s) { return s ? s : u""; }

}  // namespace

// The fields stand in the order of GetPag's parameters because GetPag fills them by position; a
// new field must go in at the same place in both. The pointers stay the caller's.
struct Zdb8s2::PagArgs {
  const zchar* location;
  int crc;
  int* length;
  int* empty;
  int* modifiable;
  zchar** globalAccess;
  const zchar* defaultExt;
  const zchar** fileName;
  const zchar** role;
  EXml* roleList;
  const zchar** company;
  const zchar* cssFolder;
  const zchar* cssName;
  int cssCrc;
  EXml* sessionTree;
  int srvDataOnly;
};

Zdb8s2::~Zdb8s2() { Wipe(password_); }

void Zdb8s2::SetLogin(const zchar* user, const zchar* password, const zchar* role,
                      const zchar* language) {
  Guarded(0, [&] {
    user_ = OrEmpty(user);
    // The old password is wiped before the assignment, which may move the string to another buffer
    // and release the old one with its text still in it.
    Wipe(password_);
    password_ = OrEmpty(password);
    role_ = OrEmpty(role);
    language_ = OrEmpty(language);
    return 0;
  });
}

bool Zdb8s2::Connect(const SesLoc& loc, DbCnc* cnc) {
  if (!loc.HasHost()) return false;  // nothing goes out without a host to go to
  if (!cnc->Open(loc.host->c_str(), PortOf(loc.PortText()))) return false;
  cnc->SendBegin(nullptr);
  cnc->SendTxt(kSvcSession);
  // The four login texts go out in this order, ahead of the opcode that the caller sends next.
  for (const std::u16string* t : {&user_, &password_, &role_, &language_}) cnc->SendTxt(t->c_str());
  return true;
}

// ===== Pages ===================================================================================

const zchar* Zdb8s2::GetPag(const zchar* location, int crc, int* length, int* empty,
                            int* modifiable, zchar** globalAccess, const zchar* defaultExt,
                            const zchar** fileName, const zchar** role, EXml* roleList,
                            const zchar** company, const zchar* cssFolder, const zchar* cssName,
                            int cssCrc, EXml* sessionTree, int srvDataOnly) {
  const PagArgs a{location, crc,      length,   empty,   modifiable, globalAccess,
                  defaultExt, fileName, role,   roleList, company,   cssFolder,
                  cssName,  cssCrc,   sessionTree, srvDataOnly};
  return Guarded(static_cast<const zchar*>(nullptr), [&] { return FetchPag(a); });
}

const zchar* Zdb8s2::GetPagDft(const zchar* location, const zchar* defaultExt) {
  // Without out pointers the caller can tell the length only from the terminating zero, and
  // without a session tree no server data is asked for.
  return GetPag(location, 0, nullptr, nullptr, nullptr, nullptr, defaultExt, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0);
}

const zchar* Zdb8s2::FetchPag(const PagArgs& a) {
  // Every out value is written before the first return, whatever ends the call.
  Set(a.length, 0);
  Set(a.empty, 0);
  // A local page keeps this 1; a server answer replaces it in ReadPagAnswer, with 0 when the
  // answer has no such element.
  Set(a.modifiable, 1);
  if (!a.location || !*a.location) return nullptr;
  const zchar* ext = a.defaultExt ? a.defaultExt : u".zpl";
  last_ = ParseSesLoc(a.location);
  // A local location with srvDataOnly set skips this branch and ends at the host test below with
  // null.
  if (last_.path && !last_.IsServer() && !a.srvDataOnly) {
    page_.clear();
    ApiTbl* api = Api();
    const std::u16string name = SesLocalName(last_, ext);
    // A local page that is absent or cannot be loaded ends as an empty text with length 0, not as
    // null.
    const int len = api ? api->TxtGetLen(name.c_str()) : 0;
    if (len > 0) {
      // One extra character holds the terminator: 5 characters need a buffer of 6. The assignment
      // to page_ stops at the first zero, so the reported length does too.
      std::vector<zchar> text(static_cast<size_t>(len) + 1, 0);
      uint32_t crc = 0;
      if (api->TxtLoad(name.c_str(), text.data(), text.size(), &crc)) page_ = text.data();
    }
    hasPage_ = true;
    Set(a.length, static_cast<int>(page_.size()));
    return page_.c_str();
  }
  if (!last_.HasHost()) return nullptr;
  const std::u16string& host = *last_.host;
  // The key keeps a missing port apart from a written one: "//h/a" is filed under kNoPort and
  // "//h:1801/a" under "1801", though both connect to the same port.
  const std::u16string portKey = last_.port && !last_.port->empty() ? *last_.port : kNoPort;
  bool askSrvData = false;
  if (a.sessionTree) {
    // Entries lie three levels deep: host, port key, language. Another language on the same host
    // therefore counts as not yet fetched.
    EXml* h = a.sessionTree->GetChild(host.c_str(), 0, 0, 0);
    EXml* p = h ? h->GetChild(portKey.c_str(), 0, 0, 0) : nullptr;
    const bool have = p && p->GetChild(language_.c_str(), 0, 0, 0);
    if (have && a.srvDataOnly) return nullptr;  // nothing to fetch
    askSrvData = !have;
  }
  DbCnc cnc;
  if (!Connect(last_, &cnc)) return nullptr;
  ElmPtr req = MakeElm(), answer = MakeElm();
  if (!req || !answer) return nullptr;
  const std::u16string path = last_.path ? *last_.path : std::u16string();
  // An empty path is sent empty, since WithExt would turn it into a bare extension. The temporary
  // string lives until AddChild returns.
  req->AddChild(u"arch", path.empty() ? u"" : WithExt(path, ext).c_str());
  req->AddChildDbl(u"crc", static_cast<double>(a.crc));
  req->AddChild(u"sCss", OrEmpty(a.cssName));
  req->AddChildDbl(u"crc2", static_cast<double>(a.cssCrc));
  req->AddChildDbl(u"bSoloSrvData", a.srvDataOnly ? 1 : 0);
  req->AddChild(u"lng", language_.c_str());
  if (askSrvData) req->AddChildDbl(u"bSrvData", 1);
  cnc.SendInt(kOpPagGet);
  cnc.SendTree(req.get());
  cnc.Flush(kReplyWaitMs);
  if (!cnc.Await()) return nullptr;
  cnc.RecvBegin();
  // The old page is dropped only once the server has answered, so a failed connection or a timeout
  // leaves the earlier text in place.
  hasPage_ = false;
  page_.clear();
  // Only a count whose characters arrived becomes the length: a negative one is an empty
  // page, and characters that cannot be read leave the rest of the answer out of step.
  const int n = cnc.RecvInt();
  if (n > 0) {
    if (const zchar* chars = cnc.RecvChars(n)) {
      page_.assign(chars, static_cast<size_t>(n));
      Set(a.length, n);
    } else {
      // Failing the connection here leads to the IsOpen test below, which discards the page
      // instead of reading on from the wrong position.
      cnc.Fail();
    }
  } else {
    Set(a.empty, 1);
  }
  hasPage_ = true;
  cnc.RecvTree(answer.get(), 0);
  if (a.sessionTree) {
    a.sessionTree->SetAttVal(u"ip", host.c_str());
    a.sessionTree->SetAttVal(u"sckt", portKey.c_str());
    a.sessionTree->SetAttVal(u"lng", language_.c_str());
    EXml* data = answer->GetChild(u"z_SrvData", 0, 0, 0);
    // The tree gets an entry only if it lacked one and the answer brought the data; otherwise just
    // the three attributes above change.
    if (askSrvData && data) {
      EXml* h = a.sessionTree->GetChild(host.c_str(), 0, 1, 0);
      EXml* p = h ? h->GetChild(portKey.c_str(), 0, 1, 0) : nullptr;
      if (EXml* entry = p ? p->GetChild(language_.c_str(), 0, 1, 0) : nullptr) {
        entry->Copy(data);
        // The name is set after the copy so that the entry is found under its language next time,
        // whatever name the copy left on it.
        entry->SetName(language_.c_str());
      }
    }
  }
  if (!cnc.IsOpen()) {  // a page that arrived over a connection lost before the end is not taken
    hasPage_ = false;
    page_.clear();
    Set(a.length, 0);
    Set(a.empty, 0);
    return nullptr;
  }
  // This may empty page_ when the server refuses the page, so the return below then gives an empty
  // text rather than null.
  ReadPagAnswer(answer.get(), a);
  cnc.RecvEnd();
  return page_.c_str();
}

void Zdb8s2::ReadPagAnswer(EXml* answer, const PagArgs& a) {
  EXml* okElm = answer->GetChild(u"ok", 0, 0, 0);
  // A missing "ok" counts as a refusal.
  const int ok = okElm ? okElm->GetValInt() : 0;
  if (EXml* arch = answer->GetChild(u"arch", 0, 0, 0)) {
    const zchar* v = arch->GetVal();
    // The file name is used beside the local pages: a plain name only.
    if (*v && !TxtChr(v, u'/') && !TxtChr(v, u'\\') && IsConfinedName(v)) {
      // A rejected name leaves both fileName_ and the caller's pointer as they were.
      fileName_ = v;
      if (a.fileName) *a.fileName = fileName_.c_str();
    }
  }
  if (EXml* css = answer->GetChild(u"css", 0, 0, 0)) {
    const std::u16string pag = css->GetAttVal(u"pag");
    if (css->GetAttInt(u"sameCrc") == 0 && IsConfinedName(pag.c_str())) {
      // No separator is added, so the folder must bring its own: "css\" and "a.css" give
      // "css\a.css".
      const std::u16string name = std::u16string(OrEmpty(a.cssFolder)) + pag;
      if (ApiTbl* api = Api()) api->TxtSave(name.c_str(), css->GetAttVal(u"file"), 1);
    }
  }
  EXml* rol = answer->GetChild(u"rol", 0, 0, 0);
  roleTxt_ = rol ? rol->GetVal() : u"";
  // The role, like the company below, is handed out even when the page is refused. The pointer
  // refers to a member that the next page answer overwrites.
  if (a.role) *a.role = roleTxt_.c_str();
  if (ok) {
    EXml* rols = answer->GetChild(u"rols", 0, 0, 0);
    for (size_t i = 0; rols && a.roleList && i < rols->GetChildCount(nullptr); ++i) {
      const zchar* v = KidVal(rols, i);
      // The first empty value ends the list; entries already in roleList beyond that point are not
      // removed.
      if (!*v) break;
      if (EXml* r = a.roleList->GetOrAddChildAt(i)) r->SetVal(v);
    }
  } else {
    // A refused page reports length 0 and also empty 0, which sets it apart from a page that is
    // really empty.
    Set(a.length, 0);
    Set(a.empty, 0);
    page_.clear();
  }
  EXml* emp = answer->GetChild(u"emp", 0, 0, 0);
  company_ = emp ? emp->GetVal() : u"";
  if (a.company) *a.company = company_.c_str();
  EXml* modif = answer->GetChild(u"bAutModif", 0, 0, 0);
  Set(a.modifiable, modif ? modif->GetValInt() : 0);
  if (a.globalAccess)
    if (EXml* gbl = answer->GetChild(u"bGblA", 0, 0, 0)) {
      const zchar* v = gbl->GetValOrNull();
      zchar* copy = nullptr;
      if (v) {
        const size_t n = TxtLen(v);
        // The copy is made with new[] and no pointer to it is kept here, so it belongs to the
        // caller. It includes the terminator: "abc" takes 4 characters. A null value is passed on
        // as null.
        copy = new zchar[n + 1];
        std::memcpy(copy, v, (n + 1) * sizeof(zchar));
      }
      *a.globalAccess = copy;
    }
}

// ===== Files ===================================================================================

const char* Zdb8s2::GetFile(const zchar* location, int crc, int* length, int* empty, int* flag) {
  return Guarded(static_cast<const char*>(nullptr), [&]() -> const char* {
    Set(length, 0);
    Set(empty, 0);
    Set(flag, 1);
    if (!location || !*location) return nullptr;
    last_ = ParseSesLoc(location);
    ApiTbl* api = Api();
    if (last_.path && !last_.IsServer()) {
      if (!api) return nullptr;
      const std::u16string name = SesLocalName(last_, u".zpl");
      const size_t size = api->BinGetSize(name.c_str());
      std::vector<char> bytes(size + 1, 0);
      size_t got = 0;
      if (!api->BinLoad(name.c_str(), bytes.data(), size, &got, nullptr)) return nullptr;
      // Only the bytes really read are kept, plus one zero byte: 10 read gives a buffer of 11 and
      // a length of 10.
      bytes.resize(got + 1);
      bytes[got] = 0;
      // The member changes only after a successful load, so a failed local read leaves the
      // previous file in place.
      file_ = std::move(bytes);
      hasFile_ = true;
      Set(length, static_cast<int>(got));
      return file_.data();
    }
    if (!last_.path) return nullptr;
    DbCnc cnc;
    if (!Connect(last_, &cnc)) return nullptr;
    ElmPtr req = MakeElm(), answer = MakeElm();
    if (!req || !answer) return nullptr;
    req->AddChild(u"arch", last_.path->c_str());
    req->AddChildDbl(u"crc", static_cast<double>(crc));
    cnc.SendInt(kOpFileGet);
    cnc.SendTree(req.get());
    cnc.Flush(kReplyWaitMs);
    if (!cnc.Await()) return nullptr;
    cnc.RecvBegin();
    file_.clear();
    hasFile_ = false;
    // As for pages: only a count whose bytes arrived becomes the length.
    const int n = cnc.RecvInt();
    if (n > 0) {
      if (const char* got = static_cast<const char*>(cnc.RecvBytes(n))) {
        file_.assign(got, got + n);
        Set(length, n);
      } else {
        cnc.Fail();
      }
    } else {
      Set(empty, 1);
    }
    // The zero byte is added for an empty file as well, so the returned pointer is never null
    // here. It is not counted in the length.
    file_.push_back(0);
    hasFile_ = true;
    cnc.RecvTree(answer.get(), 0);
    if (!cnc.IsOpen()) {
      file_.clear();
      hasFile_ = false;
      Set(length, 0);
      Set(empty, 0);
      return nullptr;
    }
    cnc.RecvEnd();
    return file_.data();
  });
}

int Zdb8s2::PutFile(const zchar* location, const zchar* text, int count, const zchar* defaultExt,
                    int keep, int* kept) {
  return Guarded(0, [&] { return Put(location, text, count, defaultExt, keep, kept, true); });
}

int Zdb8s2::PutBytes(const zchar* location, const void* bytes, int count, int keep, int* kept) {
  return Guarded(0, [&] { return Put(location, bytes, count, nullptr, keep, kept, false); });
}

// Shared by PutFile and PutBytes. The text flag selects the opcode, the send call and the default
// extension; raw bytes get no extension.
int Zdb8s2::Put(const zchar* location, const void* data, int count, const zchar* defaultExt,
                int keep, int* kept, bool text) {
  Set(kept, 0);
  if (!location || !*location) return 0;
  last_ = ParseSesLoc(location);
  ApiTbl* api = Api();
  if (last_.folder && last_.path) {
    if (!api) return 0;
    // A location that ends in a separator names no file, so there is nothing to write and the call
    // succeeds.
    if (last_.path->empty()) return 1;
    const std::u16string name = SesLocalName(last_, text ? (defaultExt ? defaultExt : u".zpl") : u"");
    if (keep) {
      // A file that can be opened counts as existing: it stays untouched, and the caller sees
      // success with kept set to 1.
      if (void* f = api->FileOpen(name.c_str(), 0, 1)) {
        api->FileClose(f);
        Set(kept, 1);
        return 1;
      }
    }
    // The count is not passed on for a local text, so the -1 convention below concerns the server
    // form only.
    if (text) return api->TxtSave(name.c_str(), static_cast<const zchar*>(data), 0) ? 1 : 0;
    // A negative count would become a huge size in the cast below.
    if (count < 0) return 0;
    return api->BinSave(name.c_str(), data, static_cast<size_t>(count)) ? 1 : 0;
  }
  // A count of -1 means the whole text with its terminator: "abc" is sent as 4 characters.
  if (text && count == -1 && data) count = static_cast<int>(TxtLen(static_cast<const zchar*>(data))) + 1;
  // No data means nothing to send, which is success without a connection.
  if (!data || count == 0) return 1;
  if (count < 0 || !last_.path) return 0;
  DbCnc cnc;
  if (!Connect(last_, &cnc)) return 0;
  if (text) {
    cnc.SendInt(kOpFilePut);
    cnc.SendTxt(WithExt(*last_.path, defaultExt ? defaultExt : u".zpl").c_str());
  } else {
    cnc.SendInt(kOpBytesPut);
    cnc.SendTxt(last_.path->c_str());
  }
  // The server reads keep and count before the data, so it knows how much follows; the reply is
  // the result, then the kept flag.
  cnc.SendInt(keep);
  cnc.SendInt(count);
  if (text) cnc.SendChars(static_cast<const zchar*>(data), count);
  else cnc.SendBytes(data, count);
  cnc.Flush(kReplyWaitMs);
  if (!cnc.Await()) return 0;
  cnc.RecvBegin();
  const int result = cnc.RecvInt();
  const int flag = cnc.RecvInt();
  cnc.RecvEnd();
  Set(kept, flag);
  return result;
}

void Zdb8s2::DelBufs() {
  page_.clear();
  // Clearing alone may keep the memory; shrinking asks for its release. Pointers returned earlier
  // by GetPag or GetFile must not be used after this.
  page_.shrink_to_fit();
  hasPage_ = false;
  file_.clear();
  file_.shrink_to_fit();
  hasFile_ = false;
}

// ===== Requests ================================================================================

// One tree request: the opcode, the name for a named request, the tree; the answer goes
// into the reply (merge 0). False when no connection could be made or the server did not
// answer in time.
bool Zdb8s2::TreeExchange(int op, const zchar* name, const zchar* location, EXml* request,
                          EXml* reply) {
  // A null or local location gives no host, so Connect refuses it and the reply stays untouched.
  last_ = ParseSesLoc(location);
  DbCnc cnc;
  if (!Connect(last_, &cnc)) return false;
  cnc.SendInt(op);
  // A null name sends no name field at all, as ExecTreeReq needs. ExecNamedReq replaces null with
  // an empty text so that the field still goes out.
  if (name) cnc.SendTxt(name);
  cnc.SendTree(request);
  cnc.Flush(kReplyWaitMs);
  if (!cnc.Await()) return false;  // a silent server: the reply stays as it was
  cnc.RecvBegin();
  if (reply) cnc.RecvTree(reply, 0);
  cnc.RecvEnd();
  return true;
}

void Zdb8s2::ExecTreeReq(EXml* request, EXml* reply, const zchar* location) {
  // The result is dropped, so a caller of this method is not told whether the exchange took place.
  Guarded(false, [&] { return TreeExchange(kOpTreeReq, nullptr, location, request, reply); });
}

// Nothing is opened in advance because each server operation makes its own connection.
int Zdb8s2::OpenSes(const zchar*, EXml*) { return 0; }

int Zdb8s2::ExecNamedReq(const zchar* name, const zchar* location, EXml* request, EXml* reply) {
  return Guarded(false, [&] { return TreeExchange(kOpNamedReq, name ? name : u"", location, request, reply); })
             ? 1
             : 0;
}

// ===== Manager =================================================================================

Zdbs* MnjZdb8s2::NvoZdbs(int engine) { return new (std::nothrow) Zdb8s2(engine); }

// The session's destructor is virtual, so deleting through the base type also runs the Zdb8s2 one;
// null is allowed.
void MnjZdb8s2::DelZdbs(Zdbs* session) { delete session; }
