// A window's server services: the server pages override, sessions with the configured
// login, file reads at once or on a worker, the company name, the session element with its
// dictionary and document types, and the hooks that hand loads and scripts to pages.
#include "zfrn/windows/base/VntSrv.h"

#include <new>
#include <set>
#include <string>

#include "api/ApiTbl.h"
#include "db/Zdbs.h"
#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/Base.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/pages/root/GrpBaseP2.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

// Index
//   1. The window's state
//   2. Server pages and sessions
//   3. File reads
//   4. Company name and session element
//   5. Translation and document types
//   6. Pages behind the window hooks

namespace {

const zchar* Or(const zchar* s) { return s ? s : u""; }

bool Has(const zchar* s) { return s && *s; }

}  // namespace

// ==== 1. The window's state ===================================================================

VntSrv::VntSrv() : link(std::make_shared<SrvLink>()) {}

VntSrv::~VntSrv() {
  if (session && xml && xml->DelElm) xml->DelElm(session);
  session = nullptr;
}

void Vnt2::EndSrvJobs() {
  if (!srv_.link) return;
  std::lock_guard<std::mutex> lock(srv_.link->m);
  srv_.link->wnd = nullptr;
}

// ==== 2. Server pages and sessions ============================================================

const zchar* Vnt2::GetOwnSrvPag() {
  if (!srv_.srvPag.empty()) return srv_.srvPag.c_str();
  const zchar* cfg = GetCfg(u"server", u"pages", 0);
  return Has(cfg) ? cfg : u"127.0.0.1";
}

void Vnt2::SetOwnSrvPag(const zchar* text, int n) {
  srv_.srvPag = Or(text);
  if (n > 0 && srv_.srvPag.size() >= static_cast<size_t>(n)) srv_.srvPag.resize(n);
}

CncLogin Vnt2::GetCncLogin() {
  CncLogin l;
  l.user = Or(GetCfg(u"user", u"name", 0));
  l.password = Or(GetCfg(u"user", u"password", 1));
  l.role = Or(GetCfg(u"user", u"role", 0));
  l.language = Or(GetCfg(u"user", u"language", 0));
  l.server = Or(GetCfg(u"server", u"pages", 0));
  l.startPage = Or(GetCfg(u"start", u"page", 0));
  l.engine = TxtToInt(Or(GetCfg(u"server", u"eng", 0)));
  return l;
}

Zdbs* Vnt2::NvoOwnCnc() {
  CncLogin login = GetCncLogin();
  Zdbs* cnc = VntCnc::Open(login);
  login.Wipe();
  return cnc;
}

void Vnt2::DelOwnCnc(Zdbs* cnc) { VntCnc::Close(cnc); }

// ==== 3. File reads ===========================================================================

namespace {

// The bytes of a file through a session, or null; status 0 means they came.
const char* GetFileBytes(Zdbs* cnc, const std::u16string& path, uint32_t crc, int* size,
                         int* status) {
  *size = 0;
  *status = -1;
  if (!cnc || path.empty()) return nullptr;
  int flag = 0;
  return cnc->GetFile(path.c_str(), static_cast<int>(crc), size, status, &flag);
}

void FreeJob(SrvFileJob* job) {
  VntCnc::Close(job->cnc);
  job->cnc = nullptr;
  delete job;
}

}  // namespace

int Vnt2::ReadOwnSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) {
  if (!Has(name)) return 0;
  if (wait) {
    Zdbs* cnc = NvoCnc();
    const std::u16string path = GetPathTxt(name, kPathServer);
    int size = 0, status = -1;
    const char* bytes = GetFileBytes(cnc, path, crc, &size, &status);
    if (elm) {
      if (!cnc) elm->SetImgData(name, 0, nullptr);
      else if (status == 0) elm->SetImgData(name, size, bytes);
    }
    if (cnc) cnc->DelBufs();
    DelCnc(cnc);
    return 1;
  }
  auto* job = new (std::nothrow) SrvFileJob;
  if (!job) return 0;
  job->crc = crc;
  job->name = name;
  job->path = GetPathTxt(name, kPathServer);
  job->cnc = NvoOwnCnc();
  job->link = srv_.link;
  {
    std::lock_guard<std::mutex> lock(srv_.link->m);
    srv_.link->wnd = this;
  }
  ApiTbl* api = Frn().api;
  void* thr = api && api->ThrStart ? api->ThrStart(ThrdReadFile, job) : nullptr;
  if (!thr) {
    // No worker: the read runs here and still arrives as file data.
    RunReadFileJob(job);
    return 1;
  }
  std::lock_guard<std::mutex> lock(job->m);
  job->thr = thr;
  return 1;
}

void RunReadFileJob(SrvFileJob* job) {
  if (!job) return;
  int size = 0, status = -1;
  const char* bytes = GetFileBytes(job->cnc, job->path, job->crc, &size, &status);
  if (status == 0 && bytes) {
    std::lock_guard<std::mutex> lock(job->link->m);
    // The window's own delivery: its class may already be going, the base is still whole.
    if (Vnt2* w = job->link->wnd) w->OnOwnSrvFile(job->name.c_str(), size, bytes);
  }
  if (job->cnc) job->cnc->DelBufs();
  FreeJob(job);
}

unsigned ThrdReadFile(void* param) {
  auto* job = static_cast<SrvFileJob*>(param);
  ApiTbl* api = Frn().api;
  FrnCtx& f = Frn();
  if (api && api->MtxNvo) api->MtxNvo(&f.workerMtx, 1);
  void* thr = nullptr;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(job->m);
      thr = job->thr;
    }
    if (thr) break;
    if (api && api->ThrSleep) api->ThrSleep(200);
  }
  void* guard = api && api->MtxWait && f.workerMtx ? api->MtxWait(f.workerMtx) : nullptr;
  RunReadFileJob(job);
  if (api && api->ThrClose) api->ThrClose(thr);
  if (guard && api->MtxRelease) api->MtxRelease(guard);
  return 0;
}

void Vnt2::OnOwnSrvFile(const zchar* name, int size, const void* bytes) {
  if (bytes && evnts_) evnts_->AddFileData(name, size, bytes);
  Wake();
}

// ==== 4. Company name and session element =====================================================

const zchar* Vnt2::GetOwnEmpName() {
  if (!srv_.empName.empty()) return srv_.empName.c_str();
  const zchar* cfg = GetCfg(u"emp", u"name", 0);
  return Has(cfg) ? cfg : kDefaultEmpName;
}

void Vnt2::SetOwnEmpName(const zchar* name) {
  if (Has(name)) {
    srv_.empName = name;
    SetCfg(u"emp", u"name", name);
  }
  // The status bar's message item names the company.
  auto* root = dynamic_cast<GrpBaseP2*>(GetRootGrp());
  if (GrpStts* bar = root ? root->StatusBar : nullptr) bar->SetInfoTxt();
}

EXml* Vnt2::GetOwnSession() {
  if (!srv_.session) {
    srv_.xml = Frn().xml;
    if (!srv_.xml || !srv_.xml->NvoElm) return nullptr;
    srv_.session = srv_.xml->NvoElm();
    if (!srv_.session) return nullptr;
  }
  srv_.session->SetAtt(u"lng", Or(GetCfg(u"user", u"language", 0)));
  return srv_.session;
}

void Vnt2::ClrOwnSession() {
  if (srv_.session) srv_.session->Clear();
}

// ==== 5. Translation and document types =======================================================

namespace {

// session / [ip] / [sckt] / language; the two address levels are made when missing, a
// missing language node ends the walk.
EXml* LanguageNode(EXml* session, const zchar* language) {
  if (!session) return nullptr;
  EXml* ip = session->GetChild(Or(session->GetAttValOrNull(u"ip")), 0, 1, 0);
  EXml* sckt = ip ? ip->GetChild(Or(session->GetAttValOrNull(u"sckt")), 0, 1, 0) : nullptr;
  return sckt ? sckt->GetChild(Or(language), 0, 0, 0) : nullptr;
}

const zchar* AttOrEmpty(EXml* e, const zchar* name) {
  const zchar* v = e ? e->GetAttValOrNull(name) : nullptr;
  return v ? v : u"";
}

}  // namespace

const zchar* Vnt2::TranslateOwn(const zchar* text) {
  if (!Has(text)) return u"";
  EXml* session = GetOwnSession();
  EXml* lng = LanguageNode(session, session ? session->GetAttValOrNull(u"lng") : nullptr);
  if (!lng) return text;
  if (TxtCmp(text, u"_z_datefmt") == 0) return AttOrEmpty(lng, u"datefmt");
  if (TxtCmp(text, u"_z_numberfmt") == 0) return AttOrEmpty(lng, u"numberfmt");
  EXml* dict = lng->GetChild(u"z_dict", 0, 1, 0);
  EXml* entry = dict ? dict->GetChild(text, 0, 0, 0) : nullptr;
  return entry ? AttOrEmpty(entry, u"z_transl") : text;
}

int Vnt2::GetOwnDocType(const zchar* code, EXml* out) {
  if (!out || !Has(code)) return 0;
  EXml* session = GetOwnSession();
  EXml* lng = LanguageNode(session, session ? session->GetAttValOrNull(u"lng") : nullptr);
  EXml* types = lng ? lng->GetChild(u"z_docType", 0, 1, 0) : nullptr;
  EXml* row = types ? types->GetChild(code, 0, 0, 0) : nullptr;
  const zchar* parentCode = row ? row->GetAttValOrNull(u"z_parent") : nullptr;
  EXml* parent = Has(parentCode) ? types->GetChild(parentCode, 0, 0, 0) : nullptr;
  const zchar* grandCode = parent ? parent->GetAttValOrNull(u"z_parent") : nullptr;
  EXml* grand = Has(grandCode) ? types->GetChild(grandCode, 0, 0, 0) : nullptr;
  if (!row || !parent || !grand) return 0;
  out->AddChild(u"language", u"ENGLISH");
  out->AddChild(u"gender", AttOrEmpty(row, u"z_gender"));
  out->AddChild(u"nature", AttOrEmpty(row, u"z_nature"));
  out->AddChild(u"type", AttOrEmpty(row, u"z_dscr"));
  out->AddChild(u"typeCode", code);
  out->AddChild(u"group", AttOrEmpty(parent, u"z_dscr"));
  out->AddChild(u"grand", AttOrEmpty(parent, u"z_parent"));
  out->AddChild(u"jtype", AttOrEmpty(row, u"z_jtype"));
  out->AddChild(u"level", AttOrEmpty(row, u"z_level"));
  if (Has(AttOrEmpty(row, u"z_foliofield"))) {
    out->AddChild(u"foliofield", AttOrEmpty(row, u"z_foliofield"));
  }
  // The page settings are inherited from the group and then its parent.
  for (const zchar* name : {u"z_pg", u"z_pgcode", u"z_pginv", u"z_pgprt", u"z_pgacc"}) {
    const zchar* v = AttOrEmpty(row, name);
    if (!*v) v = AttOrEmpty(parent, name);
    if (!*v) v = AttOrEmpty(grand, name);
    out->AddChild(name, v);
  }
  return 0;
}

// ==== 6. Pages behind the window hooks ========================================================

namespace {

std::mutex g_loadMtx;
std::set<const void*> g_loaded;  // pages whose background load waits for its hand-back

// The page an element lies in: the nearest element marked as a page that is a PagLink.
PagLink* PageOf(Base* elm) {
  for (Base* e = elm; e; e = e->Parent) {
    auto* p = dynamic_cast<BaseP*>(e);
    if (p && p->PageFlag) {
      if (auto* link = dynamic_cast<PagLink*>(e)) return link;
    }
  }
  return nullptr;
}

}  // namespace

std::mutex& PagLink::LoadMtx() { return g_loadMtx; }

void PagLink::MarkLoaded(PagLink* pag) {
  std::lock_guard<std::mutex> lock(g_loadMtx);
  g_loaded.insert(pag);
}

int PagLink::TakeLoaded(const void* value) {
  std::lock_guard<std::mutex> lock(g_loadMtx);
  return g_loaded.erase(value) ? 1 : 0;
}

void PagLink::Forget(PagLink* pag) {
  std::lock_guard<std::mutex> lock(g_loadMtx);
  g_loaded.erase(pag);
}

int Vnt2::ReloadLoadedPag(void* pag) {
  // The value is only compared until it is known to be a page still waiting.
  if (!pag || !PagLink::TakeLoaded(pag)) return 1;
  static_cast<PagLink*>(pag)->HandBack();
  return 1;
}

Objeto* Vnt2::GetElmScr(Base* elm, int* bpCount, const int** bps) {
  if (bpCount) *bpCount = 0;
  if (bps) *bps = nullptr;
  PagLink* pag = PageOf(elm);
  int count = 0;
  const int* arr = nullptr;
  Objeto* scr = pag ? pag->GetPagScr(&count, &arr) : nullptr;
  if (scr) {
    if (bpCount) *bpCount = count;
    if (bps) *bps = arr;
  }
  return scr;
}

void Vnt2::DelPagTimers(Base* pag) {
  // The script timers are the top window's.
  Vnt2* top = GetTop();
  for (int slot = 0; slot < 10; ++slot) {
    ScrTimerJob*& job = top->timers_[slot];
    if (!job) continue;
    bool inPag = false;
    for (Base* e = job->elm; e; e = e->Parent) {
      if (e == pag) {
        inPag = true;
        break;
      }
    }
    if (!inPag) continue;
    if (top->zwnd_) top->zwnd_->StopTimer2(10 + slot);
    if (job->prm && top->xmlTbl_ && top->xmlTbl_->DelElm) top->xmlTbl_->DelElm(job->prm);
    delete job;
    job = nullptr;
  }
}
