// Opening a page by name: the name and its parameters, the history, the configuration and
// path steps, the fetch through a session with the local copy of a server page, the worker
// of a background load and its hand-back, building the page from its text.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "api/ApiTbl.h"
#include "db/Zdbs.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/history/Hist.h"
#include "zfrn/pages/page/PagBuiltIn.h"
#include "zfrn/pages/page/PagFiles.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/page/WzrdEntry.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

// Index
//   1. Helpers
//   2. The request records
//   3. LoadPag
//   4. PrepLoadPag in its parts
//   5. FetchPagTxt and the style-sheet copy
//   6. The job, the worker and the hand-back
//   7. Showing a text
//   8. Path, title and the start page

// ==== 1. Helpers ==============================================================================

namespace {

constexpr zchar kWzrdPrefix[] = u"_z_wzrd_";
constexpr size_t kWzrdPrefixLen = 8;
constexpr int kLoadPollMs = 200;

const zchar* Or(const zchar* s) { return s ? s : u""; }
bool Has(const zchar* s) { return s && *s; }
bool IsSep(zchar c) { return c == u'/' || c == u'\\'; }
bool GivenUp(const PagFetchIn& in) { return in.givenUp && in.givenUp->load() != 0; }

std::u16string Fwd(std::u16string s) {
  for (zchar& c : s) {
    if (c == u'\\') c = u'/';
  }
  return s;
}

std::u16string Back(std::u16string s) {
  for (zchar& c : s) {
    if (c == u'/') c = u'\\';
  }
  return s;
}

void WipeTxt(std::u16string* s) {
  volatile zchar* p = s->data();
  for (size_t i = 0; i < s->size(); ++i) p[i] = 0;
  s->clear();
}

// "//host..." or "\\host..." with more after the two separators.
bool IsSrvPath(const std::u16string& p) { return p.size() > 2 && IsSep(p[0]) && IsSep(p[1]); }

// A name's copy in the local copy folder: its last component, which must name a file (the
// rule the window's path resolution keeps for local copies); empty when refused.
std::u16string TempCopyPath(const std::u16string& tempDir, const std::u16string& name) {
  size_t last = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (IsSep(name[i]) || name[i] == u':') last = i + 1;
  }
  const std::u16string comp = name.substr(last);
  if (tempDir.empty() || comp.empty() || comp == u"." || comp == u"..") return u"";
  return Back(tempDir + u"\\" + comp);
}

// The style sheet a page copy names, and the CRC of its own copy (0 without one).
uint32_t CssCopyCrc(const std::u16string& copyTxt, const std::u16string& tempDir,
                    std::u16string* cssName) {
  *cssName = PagCssName(copyTxt);
  if (cssName->empty()) return 0;
  std::u16string text;
  uint32_t crc = 0;
  ReadPagFile(TempCopyPath(tempDir, *cssName), &text, &crc);
  return crc;
}

// The first element of each tag, nearest levels first, in one walk of the tree (a page
// holds thousands of elements and is walked at every load).
template <size_t N>
void FindByLevels(Elm* root, const zchar* const (&tags)[N], Base* (&found)[N]) {
  for (Base*& f : found) f = nullptr;
  size_t left = N;
  std::vector<Elm*> level{root}, next;
  while (!level.empty() && left) {
    for (Elm* e : level) {
      for (size_t i = 0; i < e->GetChildCnt() && left; ++i) {
        Elm* c = e->GetChild(i);
        if (!c) continue;
        next.push_back(c);
        const zchar* name = c->GetName();
        if (!name) continue;
        for (size_t t = 0; t < N; ++t) {
          if (found[t] || TxtCmp(name, tags[t]) != 0) continue;
          if ((found[t] = dynamic_cast<Base*>(c))) --left;
        }
      }
    }
    level.swap(next);
    next.clear();
  }
}

// A "tree" element anywhere below the node, nearest levels first.
bool HoldsTree(Elm* root) {
  std::deque<Elm*> level{root};
  while (!level.empty()) {
    Elm* e = level.front();
    level.pop_front();
    for (size_t i = 0; i < e->GetChildCnt(); ++i) {
      Elm* c = e->GetChild(i);
      if (!c) continue;
      if (TxtCmp(Or(c->GetName()), u"tree") == 0) return true;
      level.push_back(c);
    }
  }
  return false;
}

bool PagFound(Elm* item) {
  if (!item || TxtCmp(Or(item->GetName()), u"pag") != 0) return false;
  const Att* ns = item->FindAtt(u"xmlns");
  return ns && TxtCmp(Or(ns->GetStr(kSlotText)), u"http://www.zelvarine.com/2003/ZSchema") == 0;
}

// Once per process, after the first local copy is written: copies older than 60 days go.
void CleanCopiesOnce(const std::u16string& tempDir);

}  // namespace

// ==== 2. The request records ==================================================================

void PagReq::Set(const PagLoadArgs& a) {
  Clear();
  name = Or(a.name);
  params = Or(a.params);
  kind = Or(a.wzrdKind);
  host = Or(a.host);
  port = Or(a.port);
  hasPort = a.port ? 1 : 0;
  user = Or(a.user);
  password = Or(a.password);
  role = Or(a.role);
  language = Or(a.language);
  pathKind = a.pathKind;
  startFlag = a.startFlag;
  repaint = a.repaint;
  keepPrm = a.keepPrm;
}

void PagReq::Clear() {
  WipeTxt(&password);
  for (std::u16string* s : {&name, &params, &kind, &host, &port, &user, &role, &language}) {
    s->clear();
  }
  hasPort = pathKind = startFlag = keepPrm = 0;
  repaint = 1;
}

void PagFetchIn::Wipe() {
  login.Wipe();
  WipeTxt(&given[1]);
}

PagFetch::~PagFetch() { Reset(); }

void PagFetch::Take(PagFetch& o) {
  Reset();
  text.swap(o.text);
  copyTxt.swap(o.copyTxt);
  cssName.swap(o.cssName);
  gblA.swap(o.gblA);
  role.swap(o.role);
  company.swap(o.company);
  arch.swap(o.arch);
  std::swap(gotText, o.gotText);
  std::swap(edtOk, o.edtOk);
  std::swap(rolesCame, o.rolesCame);
  std::swap(startPag, o.startPag);
  std::swap(roles, o.roles);
  std::swap(session, o.session);
}

void PagFetch::Reset() {
  XmlTbl* xml = Frn().xml;
  for (EXml** e : {&roles, &session}) {
    if (*e && xml && xml->DelElm) xml->DelElm(*e);
    *e = nullptr;
  }
  text.clear();
  copyTxt.clear();
  cssName.clear();
  gblA.clear();
  role.clear();
  company.clear();
  arch.clear();
  gotText = rolesCame = startPag = 0;
  edtOk = 1;
}

// ==== 3. LoadPag ==============================================================================

int PagZ::LoadPag(const PagLoadArgs& args) {
  StartFlag = args.startFlag;
  PagZ* pag = this;
  int level = args.level;
  int async = args.async;
  bool descend = level != 3 || Has(args.host) || Has(args.port) || Has(args.user) ||
                 Has(args.password) || Has(args.role) || Has(args.language);
  // The load goes at most one embedded page down.
  for (Base* act = pag->GetActivePag(1); act && act != pag; act = pag->GetActivePag(1)) {
    if (descend) {
      if (auto* bp = dynamic_cast<BaseP*>(act)) bp->SyncBookPart(1);
      act = pag->GetActivePag(level == 3 ? 1 : 0);
      if (!act || act == pag) break;
    }
    if (level < 1) break;
    auto* sub = dynamic_cast<PagZ*>(act);
    if (!sub) break;
    sub->StartFlag = args.startFlag;
    pag = sub;
    level = 0;
    async = 0;
    descend = true;
  }
  if (level == 2) return 0;
  if (pag != this) {
    PagLoadArgs down = args;
    down.level = 0;
    down.async = async;
    return pag->LoadPag(down);
  }
  if (Wnd) Wnd->SetTip(0, 0, nullptr, nullptr);

  // "name,params": the first comma from position 1 on ends the name.
  std::u16string name = Or(args.name);
  std::u16string params = Or(args.params);
  const bool hasName = args.name != nullptr;
  if (name.size() >= 2) {
    const size_t comma = name.find(u',', 1);
    if (comma != std::u16string::npos) {
      params = name.substr(comma + 1);
      name.resize(comma);
    }
  }
  std::u16string kind = Or(args.wzrdKind);
  bool load = true;
  if (args.histOp == 0) {
    if (!hasName) load = false;
    else Hst.Add(name.empty() || !Wnd ? u"" : Wnd->GetPathTxt(name.c_str(), args.pathKind),
                 params.c_str(), kind.c_str());
  } else {
    const PagHst::Entry* e = Hst.Move(args.histOp) ? Hst.Current() : nullptr;
    if (e) {
      name = e->name;
      params = e->params;
      kind = e->kind;
    }
    if (!e || e->name.empty()) load = false;
  }
  if (!load) {
    if (kind.empty()) return 0;
    name.clear();
  }

  ClearForLoad();
  PagLoadArgs eff = args;
  eff.name = name.c_str();
  eff.params = params.c_str();
  eff.wzrdKind = kind.c_str();
  const bool wizard = !kind.empty() || name.compare(0, kWzrdPrefixLen, kWzrdPrefix) == 0;
  bool pending;
  {
    std::lock_guard<std::mutex> lock(thrMtx_);
    pending = Pending || working_;
  }
  if (!async || pending || wizard || !Wnd) {
    PagReq req;
    req.Set(eff);
    const int r = LoadPagJob(0, req);
    req.Clear();
    return r;
  }

  // In the background: the window holds every other event until the text is back.
  Wnd->SetLoadWait(1);
  Wnd->SetProgress(3);
  Wnd->SetProgress(1);
  PendReq.Set(eff);
  PendTxt.clear();
  PendFetch.Reset();
  pendIn_.Wipe();
  pendIn_ = PagFetchIn{};
  // The worker reads and fills its own copy of the session element.
  if (XmlTbl* xml = Frn().xml; xml && xml->NvoElm) {
    PendFetch.session = xml->NvoElm();
    if (EXml* s = Wnd->GetSession(); s && PendFetch.session) PendFetch.session->Copy(s);
  }
  if (PendReq.startFlag && LoadStartPag()) {
    // The first command-line argument was read at once (or could not be): nothing is left
    // for the worker.
    pendIn_.fetch = 0;
    PendFetch.startPag = 1;
  } else {
    PrepReq(PendReq, &pendIn_);
  }
  ApiTbl* api = Frn().api;
  {
    std::lock_guard<std::mutex> lock(thrMtx_);
    Pending = 1;
    working_ = 1;
    ThrHnd = nullptr;
  }
  void* thr = api && api->ThrStart ? api->ThrStart(ThrdLoadPag, this) : nullptr;
  if (!thr) {
    // Without a worker the load runs here; the mark would otherwise hold the window.
    {
      std::lock_guard<std::mutex> lock(thrMtx_);
      working_ = 0;
    }
    Wnd->SetLoadWait(0);
    RunPendJob();
    // Shown at once: the queued hand-back finds nothing waiting.
    PagLink::TakeLoaded(static_cast<PagLink*>(this));
    HandBack();
    return 1;
  }
  std::lock_guard<std::mutex> lock(thrMtx_);
  ThrHnd = thr;
  return 1;
}

void PagZ::ClearForLoad() {
  delete RepGrp;
  RepGrp = nullptr;
  DelScrObjs();
  Breaks.clear();
  if (Wnd) Wnd->SetBreakLst(nullptr, 0);
  delete OvlPag;
  OvlPag = nullptr;
}

// ==== 4. PrepLoadPag in its parts =============================================================

const zchar* PagZ::PrepLoadPag(PagReq& req) {
  PagFetchIn in;
  PrepReq(req, &in);
  PagFetch fetch;
  if (in.fetch) FetchLive(in, &fetch);
  const zchar* text = EndPrep(req, in, fetch);
  in.Wipe();
  return text;
}

void PagZ::PrepReq(PagReq& req, PagFetchIn* in) {
  in->fetch = 0;
  std::u16string name = req.name;
  frameName_ = 0;
  int wizard = !req.kind.empty();
  if (name.compare(0, kWzrdPrefixLen, kWzrdPrefix) == 0) {
    req.kind = name.substr(kWzrdPrefixLen);
    name.clear();
    wizard = 1;
  } else {
    frameName_ = !name.empty() && name[0] == u'_';
  }
  PagName = Fwd(name);
  if (!Wnd) return;
  if (!req.host.empty()) {
    // A server named by the load is this run's only: the configuration keeps its own server
    // and login, and the window's override points at the named one.
    std::u16string srv = u"//" + req.host;
    if (req.hasPort) srv += u":" + req.port;
    Wnd->SetSrvPag(srv.c_str(), 0);
    if (!req.password.empty()) Wnd->SetCfg(u"_password", u"Session", u"Y");
    // The page's scripts get this load's password, not the stored one (GetLogin).
    LoadHost = srv.substr(2);
    LoadPwd = req.password;
  } else {
    LoadHost.clear();
    LoadPwd.clear();
    const std::u16string* vals[] = {&req.user, &req.password, &req.role, &req.language};
    const zchar* keys[] = {u"name", u"password", u"role", u"language"};
    for (int i = 0; i < 4; ++i) {
      if (!vals[i]->empty()) Wnd->SetCfg(u"user", keys[i], vals[i]->c_str());
    }
  }
  in->login = Wnd->GetCncLogin();
  const std::u16string* given[] = {&req.user, &req.password, &req.role, &req.language};
  for (int i = 0; i < 4; ++i) in->given[i] = *given[i];

  std::u16string path;
  if (!req.host.empty() && req.pathKind == 0) {
    path = u"//" + req.host;
    if (!req.port.empty()) path += u":" + req.port;
    path += u"/";
  }
  path += PagName;
  std::u16string resolved =
      path.size() < kPagPathMax ? Or(Wnd->GetPathTxt(path.c_str(), req.pathKind)) : u"";
  const std::u16string previous = PagPath;
  PagName = Fwd(resolved);
  SetPagPath(resolved.c_str());
  if (resolved != previous || !req.keepPrm) {
    PrmTxt = req.params;
    WzrdKind = req.kind;
  }
  // A folder is no page under an edit root.
  if (WzrdKind.empty() && Parent && Base::GetEdtRoot(Parent) && !PagPath.empty() &&
      IsSep(PagPath.back())) {
    return;
  }
  in->path = PagPath;
  in->onlySrvData = wizard;
  in->tempDir = Fwd(Or(Wnd->GetPathTxt(nullptr, 11))) + u"/temp";
  if (IsSrvPath(PagPath)) in->copyPath = Back(Or(Wnd->GetPathTxt(PagPath.c_str(), kPathTemp)));
  if (!PagName.empty()) in->againPath = Or(Wnd->GetPathTxt(PagName.c_str(), 4));
  in->fetch = 1;
}

int PagZ::DoFetch(const PagFetchIn& in, EXml* session, PagFetch* fetch) {
  // On the worker the session comes from the copied login; here through the window.
  const bool worker = session && fetch->session == session;
  Zdbs* cnc = worker ? VntCnc::Open(in.login) : Wnd ? Wnd->NvoCnc() : nullptr;
  if (cnc && (!in.given[0].empty() || !in.given[1].empty() || !in.given[2].empty() ||
              !in.given[3].empty())) {
    cnc->SetLogin(in.given[0].c_str(), in.given[1].c_str(), in.given[2].c_str(),
                  in.given[3].c_str());
  }
  const int r = FetchPagTxt(in, cnc, session, fetch);
  if (worker) VntCnc::Close(cnc);
  else if (Wnd) Wnd->DelCnc(cnc);
  return r;
}

namespace {

// A fetch on a worker, shared by the worker and the waiting user-interface thread: either
// may be the last to let it go (a wait given up leaves the worker to finish alone).
struct LiveFetch {
  PagFetchIn in;
  PagFetch fetch;
  std::atomic<int> done{0};
  std::atomic<int> givenUp{0};
};

std::atomic<int> g_liveWorkers{0};  // workers of FetchLive that have not ended

// The worker's fetch: the session comes from the copied login, never through the window.
unsigned ThrdLiveFetch(void* param) {
  std::unique_ptr<std::shared_ptr<LiveFetch>> held(static_cast<std::shared_ptr<LiveFetch>*>(param));
  std::shared_ptr<LiveFetch> job = *held;
  held.reset();
  Zdbs* cnc = VntCnc::Open(job->in.login);
  const std::u16string* g = job->in.given;
  if (cnc && (!g[0].empty() || !g[1].empty() || !g[2].empty() || !g[3].empty())) {
    cnc->SetLogin(g[0].c_str(), g[1].c_str(), g[2].c_str(), g[3].c_str());
  }
  PagZ::FetchPagTxt(job->in, cnc, job->fetch.session, &job->fetch);
  VntCnc::Close(cnc);
  job->done.store(1);
  job.reset();
  g_liveWorkers.fetch_sub(1);
  return 0;
}

int LiveDone(void* arg) { return static_cast<LiveFetch*>(arg)->done.load(); }

}  // namespace

int PagZ::LiveFetches() { return g_liveWorkers.load(); }

void PagZ::FetchLive(const PagFetchIn& in, PagFetch* fetch) {
  FrnCtx& f = Frn();
  ApiTbl* api = f.api;
  XmlTbl* xml = f.xml;
  // Only a server can keep a fetch waiting; local pages are read at once, and a wait
  // started while another runs (never on purpose) does too.
  if (!Wnd || !IsSrvPath(in.path) || !f.win || !api || !api->ThrStart || !xml || !xml->NvoElm ||
      f.liveCancel) {
    DoFetch(in, Wnd ? Wnd->GetSession() : nullptr, fetch);
    return;
  }
  auto job = std::make_shared<LiveFetch>();
  job->in = in;
  job->in.givenUp = &job->givenUp;
  // The worker fills its own copy of the session element, applied with the text.
  job->fetch.session = xml->NvoElm();
  if (EXml* s = Wnd->GetSession(); s && job->fetch.session) job->fetch.session->Copy(s);
  auto* arg = new std::shared_ptr<LiveFetch>(job);
  g_liveWorkers.fetch_add(1);
  void* thr = api->ThrStart(ThrdLiveFetch, arg);
  if (!thr) {
    g_liveWorkers.fetch_sub(1);
    delete arg;
    DoFetch(in, Wnd->GetSession(), fetch);
    return;
  }
  if (api->ThrClose) api->ThrClose(thr);
  // The page that asked is going: input meant for it is dropped.
  Wnd->WaitLive(LiveDone, job.get(), &job->givenUp, false);
  if (job->givenUp.load()) return;
  fetch->Take(job->fetch);
}

const zchar* PagZ::EndPrep(PagReq& req, const PagFetchIn& in, PagFetch& fetch) {
  gotPag_ = 0;
  if (!in.fetch) return nullptr;
  if (Wnd) {
    const zchar* gbl = Wnd->GetCfg(u"temp", u"_z_bGblA", 0);
    if (!Has(gbl) && !fetch.gblA.empty()) Wnd->SetCfg(u"temp", u"_z_bGblA", fetch.gblA.c_str());
    // Another server's role never replaces the configured user's.
    if (!fetch.role.empty() && IsCfgServer(in.path.c_str(), in.login.server)) {
      Wnd->SetCfg(u"user", u"role", fetch.role.c_str());
    }
    if (fetch.rolesCame && fetch.roles) {
      if (EXml* main = Wnd->GetMainXml()) main->Copy(fetch.roles);
    }
    if (fetch.session) {
      if (EXml* s = Wnd->GetSession()) s->Copy(fetch.session);
    }
    Wnd->SetEmpName(fetch.company.c_str());
    if (!fetch.arch.empty()) {
      PagName = Fwd(fetch.arch);
      const std::u16string p = Or(Wnd->GetPathTxt(fetch.arch.c_str(), kPathServer));
      SetPagPath(p.c_str());
    }
  }
  EdtOk = fetch.edtOk;
  CopyTxt = fetch.copyTxt;
  CssName = fetch.cssName;
  SrvTxt = fetch.gotText ? fetch.text : u"";

  if (!WzrdKind.empty()) {
    XmlTbl* xml = Frn().xml;
    WzrdTxt.clear();
    if (xml && xml->NvoElm) {
      EXml* out = xml->NvoElm();
      EXml* def = xml->NvoElm();
      def->AddChild(u"r", nullptr);
      EXml* r2 = def->AddChild(u"r2", nullptr);
      if (Wnd) Wnd->GetDocType(WzrdKind.c_str(), r2);
      Wzrds().Doc(Wnd, out, def, nullptr);
      WzrdTxt = out->GetVal();
      gotPag_ = WzrdTxt.empty() ? 0 : 1;
      xml->DelElm(out);
      xml->DelElm(def);
    }
    return WzrdTxt.c_str();
  }
  (void)req;
  gotPag_ = SrvTxt.empty() ? 0 : 1;
  if (gotPag_) return SrvTxt.c_str();
  return GetBuiltInPag(frameName_ ? BuiltInPag::kFrameErr : BuiltInPag::kSrvErr);
}

// ==== 5. FetchPagTxt and the style-sheet copy =================================================

int PagZ::FetchPagTxt(const PagFetchIn& in, Zdbs* cnc, EXml* session, PagFetch* f) {
  f->edtOk = 1;
  f->copyTxt.clear();
  f->cssName.clear();
  f->gotText = 0;
  f->text.clear();
  if (in.path.empty()) return 0;
  const bool server = IsSrvPath(in.path);
  uint32_t crc = 0, cssCrc = 0;
  if (server && !in.copyPath.empty()) {
    ReadPagFile(in.copyPath, &f->copyTxt, &crc);
    cssCrc = CssCopyCrc(f->copyTxt, in.tempDir, &f->cssName);
  }
  XmlTbl* xml = Frn().xml;
  if (!f->roles && xml && xml->NvoElm) f->roles = xml->NvoElm();

  std::u16string text;
  int len = 0, same = 0;
  if (cnc) {
    zchar* gbl = nullptr;
    const zchar *fileName = nullptr, *role = nullptr, *company = nullptr;
    const zchar* got = cnc->GetPag(in.path.c_str(), static_cast<int>(crc), &len, &same,
                                   &f->edtOk, &gbl, nullptr, &fileName, &role, f->roles,
                                   &company, in.tempDir.c_str(), f->cssName.c_str(),
                                   static_cast<int>(cssCrc), session, in.onlySrvData);
    if (gbl) {
      f->gblA = gbl;
      delete[] gbl;
    }
    f->role = Or(role);
    f->company = Or(company);
    f->arch = Or(fileName);
    if (got) text = got;
    f->rolesCame = got || same;
    if (got) cnc->DelBufs();
  } else if (!server) {
    // Without a session only local files are read.
    ReadPagFile(in.path, &text, nullptr);
  }

  std::u16string result;
  if (same && text.empty() && server && !f->copyTxt.empty()) {
    result = f->copyTxt;
  } else if (!text.empty()) {
    result = std::move(text);
    f->copyTxt.clear();
  } else if (server) {
    f->copyTxt.clear();
  } else if (len > 0 && cnc && !in.againPath.empty()) {
    // A local page that is missing but announced: the server's copy is kept as the file.
    int len2 = 0, same2 = 0, edt2 = 1;
    const zchar* again = cnc->GetPag(in.againPath.c_str(), static_cast<int>(crc), &len2, &same2,
                                     &edt2, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr, 0, nullptr, 0);
    if (Has(again)) {
      result = again;
      ApiTbl* api = Frn().api;
      if (api && api->TxtSave && !GivenUp(in)) api->TxtSave(in.path.c_str(), again, 1);
    }
    cnc->DelBufs();
  }
  // A wait the user gave up stores nothing: the page shows what a fetch without text shows.
  if (GivenUp(in)) {
    result.clear();
    f->copyTxt.clear();
  }
  if (server && !result.empty() && !in.copyPath.empty()) {
    ApiTbl* api = Frn().api;
    const size_t cut = in.copyPath.find_last_of(u'\\');
    if (api && api->DirMake && cut != std::u16string::npos) {
      api->DirMake(in.copyPath.substr(0, cut).c_str());
    }
    if (api && api->TxtSave && api->TxtSave(in.copyPath.c_str(), result.c_str(), 1)) {
      CleanCopiesOnce(in.tempDir);
    }
  }
  f->gotText = result.empty() ? 0 : 1;
  f->text = std::move(result);
  return f->gotText;
}

namespace {

void CleanCopiesOnce(const std::u16string& tempDir) {
  static std::once_flag once;
  std::call_once(once, [&] { CleanOldCopies(tempDir); });
}

}  // namespace

// ==== 6. The job, the worker and the hand-back ================================================

int PagZ::LoadPagJob(int inWorker, PagReq& req) {
  if (inWorker) {
    RunPendJob();
    return 1;
  }
  if (Wnd) Wnd->SetProgress(1);
  const zchar* text = req.startFlag ? LoadStartPag() : nullptr;
  int found = Has(text);
  if (!text) {
    text = PrepLoadPag(req);
    found = gotPag_;
  }
  text = EndJob(req, text, found);
  const std::u16string keep = Or(text);
  ReloadPag(0, keep.c_str(), req.repaint);
  if (req.repaint && Wnd) Wnd->RebuildBars();
  return 1;
}

const zchar* PagZ::EndJob(PagReq& req, const zchar* text, int found) {
  // The address tool records the page it opened only when one was found, not for an error
  // page standing in; cleared here on the user-interface thread, also for a background load
  // (served by action 15).
  if (!found) HistRecNext = 0;
  if (VarLst) VarLst->Clear();
  if (!req.name.empty() && !Has(text)) return GetBuiltInPag(BuiltInPag::kNotFound);
  return text;
}

void* PagZ::GetThrHnd() {
  std::lock_guard<std::mutex> lock(thrMtx_);
  return ThrHnd;
}

void PagZ::RunPendJob() {
  if (pendIn_.fetch) DoFetch(pendIn_, PendFetch.session, &PendFetch);
  pendIn_.Wipe();
  // The page (and with it its window) goes only once the work is over, which includes the
  // hand-back queued and the window woken; a hand-back served before that waits for it.
  PagLink* self = this;
  PagLink::MarkLoaded(self);
  if (Wnd && Wnd->GetEvnts()) {
    Wnd->GetEvnts()->AddAction(15, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, self, nullptr);
  }
  if (Wnd && Wnd->GetZwnd()) Wnd->GetZwnd()->Wake(0);
  std::lock_guard<std::mutex> lock(thrMtx_);
  working_ = 0;
  thrCv_.notify_all();
}

unsigned ThrdLoadPag(void* param) {
  auto* pag = static_cast<PagZ*>(param);
  ApiTbl* api = Frn().api;
  void* thr = nullptr;
  while (!(thr = pag->GetThrHnd())) {
    if (api && api->ThrSleep) api->ThrSleep(kLoadPollMs);
  }
  pag->RunPendJob();
  if (api && api->ThrClose) api->ThrClose(thr);
  return 0;
}

void PagZ::HandBack() {
  {
    // The worker queued the hand-back as its last act but one.
    std::unique_lock<std::mutex> lock(thrMtx_);
    thrCv_.wait(lock, [this] { return working_ == 0; });
    if (!Pending) return;
  }
  const zchar* text = EndPrep(PendReq, pendIn_, PendFetch);
  int found = gotPag_;
  if (PendFetch.startPag) {
    text = SrvTxt.c_str();
    found = Has(text);
  }
  text = EndJob(PendReq, text, found);
  const std::u16string keep = Or(text);
  PendTxt = keep;
  PendFetch.Reset();
  ReloadPag(1, PendTxt.c_str(), PendReq.repaint);
}

// ==== 7. Showing a text =======================================================================

int PagZ::ReloadPag(int afterWorker, const zchar* text, int repaint) {
  if (Has(text)) {
    SetPagTxt(text, 0, repaint);
    if (Evnts) {
      Evnts->ClrUndo();
      Evnts->ClrRedo();
    }
    if (afterWorker && Wnd) Wnd->RebuildBars();
    if (afterWorker && repaint) Base::Invalidate(this);
  } else if (EdtGrp) {
    EdtGrp->DelChildren();
  }
  if (afterWorker) {
    PendReq.Clear();
    PendTxt.clear();
    {
      std::lock_guard<std::mutex> lock(thrMtx_);
      Pending = 0;
      ThrHnd = nullptr;
    }
    if (Wnd) {
      int* r = Wnd->GetPaintRect();
      r[0] = r[1] = r[2] = r[3] = -1;
      if (Zwnd* z = Wnd->GetZwnd()) z->Invalidate(-1, 0, 0, 0);
    }
  }
  if (Wnd) {
    Wnd->SetProgress(2);
    Wnd->SetMsgBar(0, u"");
  }
  return 1;
}

int PagZ::SetPagTxt(const zchar* text, int validate, int activate) {
  if (CssLst) CssLst->Clear();
  XmlDct doc(this);
  int ok = doc.Parse(Or(text), 1);
  if (ok && validate) {
    int id = 0;
    size_t pos = 0;
    const zchar* msg = nullptr;
    ok = XmlDct::Validate(&doc) && doc.VerifyScripts(&doc, &id, &pos, &msg);
  }
  if (ok && RightPag && HoldsTree(&doc)) ok = doc.Parse(GetBuiltInPag(BuiltInPag::kTreeRefused), 1);
  if (!ok) {
    SetCaretAtOffset(static_cast<int>(doc.GetErrPos()));
    if (Wnd) Wnd->SetProgress(2);
    return 0;
  }
  DelChildren();
  EdtGrp = nullptr;
  int built = 0;
  for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
    Elm* item = doc.GetChild(i);
    if (!PagFound(item)) continue;
    LoadXml(item, 0);
    built = 1;
    if (activate) {
      if (auto* p = dynamic_cast<BaseP*>(Parent)) {
        p->KillFocusChild(this, 1, nullptr);
        p->SetFocusChild(this, 1, nullptr);
      }
      SetFocus(1, 0, 0);
      SetCaretState(0);
    }
    ExecStart();
  }
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    auto* g = dynamic_cast<Grupo*>(GetChild(i));
    if (g && g->GetElmType() == kKindGroup && !dynamic_cast<PagZ*>(g)) {
      EdtGrp = g;
      break;
    }
  }
  if (!EdtGrp) {
    EdtGrp = new Grupo(Evnts, Wnd, this, 10, 20);
    InsChild(GetChildCnt(), EdtGrp);
  }
  EdtGrp->AddScrollBars(2, 0);
  if (built && ScrObj && Wnd) Wnd->RunMain(ScrObj);
  Cleanup();
  SetCaretState(0);
  static const zchar* const kBars[] = {u"menu", u"tools", u"statusBar"};
  Base* bars[3];
  FindByLevels(this, kBars, bars);
  MenuElm = bars[0];
  ToolsElm = bars[1];
  SttsElm = bars[2];
  return 1;
}

void PagZ::SetPagData(const zchar* text, const zchar* name, const zchar* path, const int* bps,
                      int count, int activate, int design, int level) {
  if (level != 0) {
    auto* sub = dynamic_cast<PagZ*>(GetActivePag(1));
    if (sub && sub != this) {
      sub->SetPagData(text, name, path, bps, count, activate, design, 0);
      if (activate && sub->GetChildCnt()) sub->SetFocus(1, 0, 0);
      return;
    }
    if (level == 2) return;
  }
  DelScrObjs();
  if (VarLst) VarLst->Clear();
  SetBreaks(bps, count);
  if (Wnd) Wnd->SetTip(0, 0, nullptr, nullptr);
  if (Fwd(Or(name)) != PagName || Or(path) != PagPath) {
    PrmTxt.clear();
    WzrdKind.clear();
  }
  PagName = Fwd(Or(name));
  SetPagPath(path);
  if (!SetPagTxt(text, 1, activate)) return;
  SetCaretState(0);
  if (design && GetChildCnt()) SetDsgnMode(1, 0, 0);
  if (Wnd) {
    Wnd->RebuildBars();
    if (Zwnd* z = Wnd->GetZwnd()) z->Invalidate(-1, 0, 0, 0);
  }
}

// ==== 8. Path, title and the start page =======================================================

void PagZ::SetPagPath(const zchar* path) {
  PagPath = Or(path);
  // A server path makes its server the window's current one.
  for (size_t i = 0; i + 1 < PagPath.size(); ++i) {
    if (!IsSep(PagPath[i]) || !IsSep(PagPath[i + 1])) continue;
    size_t end = i + 2;
    while (end < PagPath.size() && !IsSep(PagPath[end])) ++end;
    const std::u16string srv = PagPath.substr(i + 2, end - i - 2);
    if (Wnd) Wnd->SetSrvPag(srv.c_str(), static_cast<int>(srv.size()));
    break;
  }
}

void PagZ::SetWndTit() {
  if (!Wnd) return;
  const Att* srvAtt = FindAtt(u"server");
  const zchar* srv = srvAtt ? srvAtt->GetStr(kSlotText) : nullptr;
  if (!RightPag && srv && srv[0] == u'Y') {
    if (Vnt2* owner = Wnd->GetOwner()) owner->SetTitSrvOn();
    else Wnd->SetTitSrvOn();
  }
  std::u16string title = u" ";
  // In design mode (the page holds the design caret) the title names the page's file.
  const Att* titAtt = FindAtt(u"tit");
  const std::u16string name =
      GetCaretState() ? PagName : titAtt ? Or(titAtt->GetStr(kSlotText)) : u"";
  if (!name.empty() && name.size() < 300) title += name + u" - ";
  const zchar* exeT = Wnd->GetCfg(u"start", u"exeT", 0);
  title += exeT && TxtCmp(exeT, u"1") == 0 ? kProductSite : kMakerSite;
  Vnt2* top = Wnd->GetTop();
  const zchar* shown = top->GetTitSrv();
  if (Has(shown)) title += std::u16string(u" - ") + shown;
  if (title.size() > 330) title.resize(330);
  Wnd->SetTitle(title.c_str());
}

const zchar* PagZ::LoadStartPag() {
  if (!Wnd) return nullptr;
  Zdbs* cnc = Wnd->NvoCnc();
  const std::u16string arg = Or(Wnd->GetPathTxt(nullptr, 13));
  const zchar* result = nullptr;
  if (!arg.empty() && cnc) {
    PagName = Fwd(arg);
    SetPagPath(arg.c_str());
    Hst.Clear();
    Hst.Add(arg.c_str(), nullptr, nullptr);
    const zchar* got = cnc->GetPagDft(arg.c_str(), nullptr);
    SrvTxt = Or(got);
    cnc->DelBufs();
    EdtOk = 1;
    // A missing local file comes back as an empty text.
    if (SrvTxt.empty() && Frn().win) Frn().win->ShowMsg(arg.c_str(), u"pagina inicial erronea");
    result = SrvTxt.c_str();
  }
  Wnd->DelCnc(cnc);
  return result;
}
