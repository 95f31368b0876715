// The sessions a window hands out: the guarded session manager and the login rule.
#include "zfrn/windows/base/VntCnc.h"

#include <mutex>
#include <new>

#include "db/MnjZdbs.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// The session manager is shared by the user-interface thread and the workers that release
// their sessions; it is renewed only while no session of it is open.
std::mutex g_mgrMtx;
int g_open = 0;       // sessions made by VntCnc::Open and not yet closed
bool g_renew = false;  // the engine changed while sessions were open

// Filled in for both texts IsCfgServer compares, so a missing port and a written 1801 count as the
// same.
constexpr zchar kDefaultPort[] = u"1801";

bool IsSep(zchar c) { return c == u'/' || c == u'\\'; }

// Clearing a string only sets its length and leaves the characters in memory, so they are zeroed
// first; the volatile pointer keeps the compiler from dropping those writes.
void WipeTxt(std::u16string* s) {
  volatile zchar* p = s->data();
  for (size_t i = 0; i < s->size(); ++i) p[i] = 0;
  s->clear();
}

// Host and port of a server text: "//host:port/path", "host:port/path" or "host".
void HostPort(std::u16string_view t, std::u16string* host, std::u16string* port) {
  // For "//srv:1900/a" the scan skips two separators, takes "srv" up to the colon and "1900" up to
  // the next slash.
  size_t i = 0;
  while (i < t.size() && IsSep(t[i])) ++i;
  size_t h = i;
  while (h < t.size() && t[h] != u':' && !IsSep(t[h])) ++h;
  host->assign(t.substr(i, h - i));
  port->clear();
  if (h < t.size() && t[h] == u':') {
    size_t p = h + 1;
    while (p < t.size() && !IsSep(t[p])) ++p;
    port->assign(t.substr(h + 1, p - h - 1));
  }
  // Also reached by a colon with nothing behind it, as in "srv:/a".
  if (port->empty()) *port = kDefaultPort;
}

}  // namespace

void CncLogin::Wipe() { WipeTxt(&password); }

// The comparison is on text alone, with no name lookup: "//Srv/a" matches a configured "srv:1801",
// while "//srv:1900/a" fails on the port.
int IsCfgServer(const zchar* location, const std::u16string& server) {
  const std::u16string_view loc = location ? location : u"";
  const bool remote = loc.size() >= 2 && IsSep(loc[0]) && IsSep(loc[1]);
  if (!remote) return 1;
  std::u16string host, port, cfgHost, cfgPort;
  HostPort(loc, &host, &port);
  HostPort(server.empty() ? std::u16string_view(u"127.0.0.1") : std::u16string_view(server),
           &cfgHost, &cfgPort);
  // A location such as "//" yields no host; it counts as a foreign server, so the stored password
  // stays back.
  if (host.empty() || port != cfgPort) return 0;
  return TxtCmpNoCase(host.c_str(), cfgHost.c_str()) == 0 ? 1 : 0;
}

// ==== Opening and closing =====================================================================

VntCnc* VntCnc::Open(const CncLogin& login) {
  Zdbs* inner = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mgrMtx);
    FrnCtx& f = Frn();
    const int prev = f.lastEngine;
    f.lastEngine = login.engine;
    // The flag outlives this call: if engine 1 still has a session open when engine 2 is asked
    // for, this session comes from the existing manager, and the first Open that finds no open
    // session renews it.
    if (f.zdbs && prev != 0 && prev != login.engine) g_renew = true;
    // A manager made for one engine is not kept for another one; sessions still open keep
    // theirs until they close.
    if (g_renew && g_open == 0 && f.zdbs && f.delMnjZdb8s && f.nvoMnjZdb8s) {
      f.delMnjZdb8s(f.zdbs);
      f.zdbs = f.nvoMnjZdb8s(f.host, f.startFlag);
      g_renew = false;
    }
    if (!f.zdbs) return nullptr;
    try {
      inner = f.zdbs->NvoZdbs(login.engine);
    } catch (...) {
      inner = nullptr;
    }
    if (!inner) return nullptr;
    // Counted under the same lock that made the session, so no other thread can see zero and
    // delete the manager beneath it.
    ++g_open;
  }
  VntCnc* cnc = new (std::nothrow) VntCnc(inner, login);
  if (!cnc) {
    // The inner session is no VntCnc, so this goes straight to the manager and takes the count
    // back. Close locks the mutex itself, which is why the guarded block has to end before here.
    Close(inner);
    return nullptr;
  }
  // The reply tells nothing the session needs; the call sends nothing.
  if (XmlTbl* xml = Frn().xml; xml && xml->NvoElm) {
    if (EXml* reply = xml->NvoElm()) {
      inner->OpenSes(login.startPage.c_str(), reply);
      xml->DelElm(reply);
    }
  }
  return cnc;
}

void VntCnc::Close(Zdbs* cnc) {
  if (!cnc) return;
  // A wrapper takes two passes: its destructor calls Close again with the inner session, and that
  // pass locks, releases and counts down. Locking before the delete would deadlock, as std::mutex
  // is not recursive.
  if (auto* own = dynamic_cast<VntCnc*>(cnc)) {
    delete own;
    return;
  }
  std::lock_guard<std::mutex> lock(g_mgrMtx);
  FrnCtx& f = Frn();
  if (f.zdbs) f.zdbs->DelZdbs(cnc);
  else delete cnc;
  if (g_open > 0) --g_open;
}

int VntCnc::OpenCount() {
  std::lock_guard<std::mutex> lock(g_mgrMtx);
  return g_open;
}

VntCnc::VntCnc(Zdbs* inner, const CncLogin& login) : inner_(inner), login_(login) {}

VntCnc::~VntCnc() {
  login_.Wipe();
  WipeTxt(&given_[1]);
  Close(inner_);
  inner_ = nullptr;
}

// ==== The login rule ==========================================================================

void VntCnc::LoginFor(const zchar* location) {
  // A given password wins for any location; otherwise the location decides between the stored
  // password and an empty one.
  const int which = !given_[1].empty() ? 2 : IsCfgServer(location, login_.server) ? 1 : 0;
  // The user, role and language do not depend on the location, so an unchanged choice means the
  // inner session already holds the right login.
  if (which == sent_) return;
  sent_ = which;
  auto pick = [](const std::u16string& given, const std::u16string& cfg) {
    return given.empty() ? cfg.c_str() : given.c_str();
  };
  // For a foreign server only the password is blanked; user, role and language are still handed
  // over.
  const zchar* pw = which == 2 ? given_[1].c_str() : which == 1 ? login_.password.c_str() : u"";
  inner_->SetLogin(pick(given_[0], login_.user), pw, pick(given_[2], login_.role),
                   pick(given_[3], login_.language));
}

void VntCnc::SetLogin(const zchar* user, const zchar* password, const zchar* role,
                      const zchar* language) {
  given_[0] = user ? user : u"";
  WipeTxt(&given_[1]);
  given_[1] = password ? password : u"";
  given_[2] = role ? role : u"";
  given_[3] = language ? language : u"";
  // Forces the next LoginFor to pass the login on even when its choice is the same number as
  // before, for instance when one given password replaces another.
  sent_ = -1;
}

// ==== Forwarded operations ====================================================================

const zchar* VntCnc::GetPag(const zchar* location, int crc, int* length, int* empty,
                            int* modifiable, zchar** globalAccess, const zchar* defaultExt,
                            const zchar** fileName, const zchar** role, EXml* roleList,
                            const zchar** company, const zchar* cssFolder, const zchar* cssName,
                            int cssCrc, EXml* sessionTree, int srvDataOnly) {
  // Has to come before the forwarded call, because the inner session may still hold the login
  // chosen for another server.
  LoginFor(location);
  return inner_->GetPag(location, crc, length, empty, modifiable, globalAccess, defaultExt,
                        fileName, role, roleList, company, cssFolder, cssName, cssCrc,
                        sessionTree, srvDataOnly);
}

const zchar* VntCnc::GetPagDft(const zchar* location, const zchar* defaultExt) {
  LoginFor(location);
  return inner_->GetPagDft(location, defaultExt);
}

const char* VntCnc::GetFile(const zchar* location, int crc, int* length, int* empty,
                            int* flag) {
  LoginFor(location);
  return inner_->GetFile(location, crc, length, empty, flag);
}

int VntCnc::PutFile(const zchar* location, const zchar* text, int count,
                    const zchar* defaultExt, int keep, int* kept) {
  LoginFor(location);
  return inner_->PutFile(location, text, count, defaultExt, keep, kept);
}

int VntCnc::PutBytes(const zchar* location, const void* bytes, int count, int keep,
                     int* kept) {
  LoginFor(location);
  return inner_->PutBytes(location, bytes, count, keep, kept);
}

void VntCnc::DelBufs() { inner_->DelBufs(); }

void VntCnc::ExecTreeReq(EXml* request, EXml* reply, const zchar* location) {
  LoginFor(location);
  inner_->ExecTreeReq(request, reply, location);
}

// Chooses no login, unlike the operations that take a location; the inner session keeps what it
// was last given.
int VntCnc::OpenSes(const zchar* startPage, EXml* reply) {
  return inner_->OpenSes(startPage, reply);
}

int VntCnc::ExecNamedReq(const zchar* name, const zchar* location, EXml* request,
                         EXml* reply) {
  // Only the location decides the login; the request name plays no part.
  LoginFor(location);
  return inner_->ExecNamedReq(name, location, request, reply);
}
