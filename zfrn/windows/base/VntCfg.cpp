// A window's page paths and configuration: the path text, saving a page on the server, the
// configuration file with its default, its values, and the login password's rules.
//
// Index
//   1. Helpers: the config element, sections and raw attribute values
//   2. The password store: lookup at load, keeping at save, deletion at logout
//   3. Path texts and saving a page on the server
//   4. Loading and saving the configuration
//   5. Configuration values
//   6. Copies into XML-library elements
#include "zfrn/windows/base/VntCfg.h"

#include <cstdio>
#include <string>
#include <vector>

#include "api/ApiTbl.h"
#include "db/Zdbs.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/elements/Base.h"
#include "zfrn/windows/base/PwdStore.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/Elm.h"
#include "zfrn/xml/SchemaText.h"
#include "zfrn/xml/XmlDct.h"

const zchar* const kCfgDefaultLines[kCfgDefaultLineCount] = {
    u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
    u"<config xmlns=\"http://www.zelvarine.com/2003/ZSchema\">",
    u"\t<start frame=\"_zs_frame\" page=\"_zs_ini.zpl\"/>",
    u"\t<win dim=\"20,20,760,560\"/>",
    u"\t<server pages=\"127.0.0.1\" local=\"\"/>",
    u"\t<user name=\"USER\" password=\"\" role=\"\" language=\"ENGLISH\"/>",
    u"</config>",
};

VntCfg::VntCfg() = default;
VntCfg::~VntCfg() = default;

// ==== 1. Helpers =============================================================================

namespace {

bool Same(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }

// The config element at the top of the document.
Elm* ConfigElm(XmlDct* doc) { return doc ? doc->FindElm(u"config", 1) : nullptr; }

// A section element under config; with create it is made (on a line of its own, as the
// default text lays sections out) when missing.
Elm* Section(XmlDct* doc, const zchar* name, bool create) {
  Elm* config = ConfigElm(doc);
  if (!config) return nullptr;
  Elm* sec = config->FindElm(name, 1);
  if (sec || !create) return sec;
  // A new section goes on a line of its own, broken as the section before it is.
  const size_t kids = config->GetChildCnt();
  const zchar* before = kids ? config->GetChild(kids - 1)->GetStr(kSlotWsStart) : nullptr;
  const std::u16string ws = before && *before ? before : u"\r\t";
  XmlSch* made = static_cast<XmlSch*>(config)->NvoElm();
  made->SetStr(kSlotName, name);
  made->SetStr(kSlotWsStart, ws.c_str());
  if (!config->GetStr(kSlotWsEnd)) config->SetStr(kSlotWsEnd, u"\r");
  return made;
}

// The value as stored; null when the attribute is absent or has none.
const zchar* AttVal(Elm* sec, const zchar* key) {
  Att* a = sec ? sec->FindAtt(key) : nullptr;
  return a ? a->GetStr(kSlotText) : nullptr;
}

std::u16string AttTxt(Elm* sec, const zchar* key) {
  const zchar* v = AttVal(sec, key);
  return v ? v : u"";
}

// Configuration values are plain texts: stored as given (no entity decoding), and an
// empty value stays an attribute with an empty value, as the default text writes them.
void SetRaw(Elm* sec, const zchar* key, const zchar* value) {
  if (!sec || !key || !*key) return;
  Att* a = sec->FindAtt(key);
  if (!a) {
    a = sec->InsAtt(sec->GetAttCnt(), new Att);
    a->SetStr(kSlotName, key);
  }
  a->SetStr(kSlotText, value ? value : u"");
}

// Overwrites a text that held a password before it is dropped.
void Wipe(std::u16string* s) {
  volatile zchar* p = s->data();
  for (size_t i = 0; i < s->size(); ++i) p[i] = 0;
  s->clear();
}

// The key of the kept password: the server pages text as the file writes it, and the user.
struct PwdKey {
  std::u16string server;
  std::u16string user;
  bool Ok() const { return !server.empty() && !user.empty(); }
};

PwdKey KeyOf(XmlDct* doc) {
  return {AttTxt(Section(doc, u"server", false), u"pages"),
          AttTxt(Section(doc, u"user", false), u"name")};
}

// Said once per window, and never with a secret in it.
void Notice(VntCfg& cfg, const char* text) {
  if (cfg.noticed) return;
  cfg.noticed = 1;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

constexpr char kNoStoreNotice[] =
    "Zelvarine: no password store is available (desktop secret service); the login "
    "password is not kept for the next start.\n";
constexpr char kNoDeleteNotice[] =
    "Zelvarine: the password store could not be reached; a login password kept there "
    "earlier was not removed.\n";

}  // namespace

// ==== 2. The password store ===================================================================

namespace {

// At load: a password in the file is used as it is; an empty one is asked of the store.
void LookupPassword(XmlDct* doc) {
  Elm* user = Section(doc, u"user", false);
  if (!user) return;
  const zchar* inFile = AttVal(user, u"password");
  if (inFile && *inFile) return;
  const PwdKey key = KeyOf(doc);
  if (!key.Ok()) return;
  PwdStore store(Frn().api);
  std::u16string pw;
  if (store.Lookup(key.server, key.user, &pw) && !pw.empty()) SetRaw(user, u"password", pw.c_str());
  Wipe(&pw);
}

// At save: the password (already out of the written text) goes to the store, unless it is
// not to be saved (its item is then deleted) or belongs to this run only.
void KeepPassword(VntCfg& cfg, int notSaved, const PwdKey& key, const std::u16string& pw) {
  if (cfg.pwdSession || !key.Ok()) return;
  if (notSaved) {
    PwdStore store(Frn().api);
    // Without the library nothing was ever kept here, so there is nothing to remove.
    if (store.Loaded() && !store.Delete(key.server, key.user)) Notice(cfg, kNoDeleteNotice);
    return;
  }
  if (pw.empty()) return;
  PwdStore store(Frn().api);
  if (!store.Store(key.server, key.user, pw)) Notice(cfg, kNoStoreNotice);
}

}  // namespace

// ==== 3. Path texts and saving a page on the server ==========================================

const zchar* Vnt2::GetPathTxt(const zchar* name, int kind) {
  switch (kind) {
    case 11:
      return GetCmdArg(0);
    case 12: {
      // The current folder is no command-line answer of its own: asked of the platform.
      ApiTbl* api = Frn().api;
      if (cfg_.curDir.empty() && api && api->DirGetCur) {
        zchar buf[kPagPathMax + 1] = {};
        const int n = api->DirGetCur(buf, kPagPathMax + 1);
        if (n > 0 && n <= kPagPathMax) cfg_.curDir.assign(buf, static_cast<size_t>(n));
        for (zchar& c : cfg_.curDir) {
          if (c == u'\\') c = u'/';
        }
      }
      return cfg_.curDir.empty() ? nullptr : cfg_.curDir.c_str();
    }
    case 13:
      return GetCmdArg(2);
    case 14: {
      // Without a first argument GetCmdArg(1) answers the program folder instead.
      const zchar* arg = GetCmdArg(2);
      return arg && *arg ? GetCmdArg(1) : nullptr;
    }
    default:
      break;
  }
  if (!name) return u"";
  zchar out[kPagPathMax];
  if (GetPagPath(this, name, kind, out)) cfg_.pathTxt = out;
  else cfg_.pathTxt.clear();
  return cfg_.pathTxt.c_str();
}

int Vnt2::SavePagSrv(const zchar* name, const zchar* text, int force) {
  const std::u16string path = name ? GetPathTxt(name, 0) : u"";
  Base* page = GetPag(3);
  XmlDct doc(page);
  std::u16string body;
  if (text) body = text;
  else if (page) {
    Elm::WriteXml(page, 0, doc.GetBuf());
    if (const zchar* t = doc.GetBuf()->GetTxt()) body = t;
  }
  doc.GetBuf()->Empty();
  // An empty text parses as an empty document, which is no page either.
  int valid = 0;
  if (!body.empty()) {
    doc.GetBuf()->AddTxt(body.c_str());
    valid = doc.Parse(nullptr, 1) && XmlDct::Validate(&doc) ? 1 : 0;
  }
  int stored = 0;
  Zdbs* cnc = NvoCnc();
  // Callers report "saved" on 1: only a text the server took counts.
  if (cnc && (valid || force) && !path.empty()) {
    stored = cnc->PutFile(path.c_str(), body.c_str(), -1, nullptr, 0, nullptr) == 1 ? 1 : 0;
  }
  if (cnc) DelCnc(cnc);
  return stored;
}

// ==== 4. Loading and saving the configuration ================================================

void Vnt2::GetCfgDflt(XmlDct* doc) {
  if (!doc) return;
  for (const zchar* line : kCfgDefaultLines) doc->AddLine(line);
}

int Vnt2::LoadCfg(const zchar* file) { return LoadCfgFile(file, 0); }

int Vnt2::LoadWinCfg(const zchar* file) { return LoadCfgFile(file, 1); }

int Vnt2::LoadCfgFile(const zchar* file, int secondary) {
  if (!file || !*file) return 0;
  const zchar* folder = GetCmdArg(0);
  if ((!folder || !*folder) && owner_) folder = owner_->GetCmdArg(0);
  if (!folder || !*folder) return 0;
  cfg_.path = folder;
  cfg_.path += u'/';
  cfg_.path += file;

  ApiTbl* api = Frn().api;
  cfg_.doc = std::make_unique<XmlDct>();
  std::vector<zchar> text;
  const int len = api && api->TxtGetLen ? api->TxtGetLen(cfg_.path.c_str()) : 0;
  if (len > 0) {
    text.assign(static_cast<size_t>(len) + 1, 0);
    if (!api->TxtLoad(cfg_.path.c_str(), text.data(), text.size(), nullptr)) text.clear();
  }
  // A document without a config element is no configuration either (an empty or cut file).
  int ok = !text.empty() && cfg_.doc->Parse(text.data(), 1) && ConfigElm(cfg_.doc.get());
  if (!ok) {
    // A file that is there but unusable is kept beside, so that the next save cannot erase
    // a hand-edited server, user or password; the older copy goes.
    if (api && api->FileExists && api->FileExists(cfg_.path.c_str())) {
      const std::u16string bad = cfg_.path + u".bad";
      if (api->FileExists(bad.c_str())) api->FileDel(bad.c_str());
      api->FileMove(cfg_.path.c_str(), bad.c_str());
    }
    cfg_.doc = std::make_unique<XmlDct>();
    if (secondary) {
      cfg_.doc->AddLine(kCfgDefaultLines[0]);
      cfg_.doc->AddLine(kCfgDefaultLines[1]);
      cfg_.doc->AddLine(kCfgDefaultLines[kCfgDefaultLineCount - 1]);
    } else {
      GetCfgDflt(cfg_.doc.get());
    }
    ok = cfg_.doc->Parse(nullptr, 1);
    if (!ok) cfg_.doc = std::make_unique<XmlDct>();
  }
  // The file text may hold a password.
  volatile zchar* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  if (ok && !secondary) LookupPassword(cfg_.doc.get());
  return ok ? 1 : 0;
}

namespace {

// Puts the values loaded before this run's session values back (restore), or the session
// values again.
void SwapSession(VntCfg& cfg, bool restore) {
  for (auto it = cfg.session.rbegin(); restore && it != cfg.session.rend(); ++it) {
    Elm* sec = Section(cfg.doc.get(), it->section.c_str(), false);
    if (!sec) continue;
    if (it->had) {
      SetRaw(sec, it->key.c_str(), it->before.c_str());
    } else {
      for (size_t i = sec->GetAttCnt(); i-- > 0;) {
        if (Att* a = sec->GetAtt(i); a && Same(a->GetStr(kSlotName), it->key.c_str())) sec->DelAtt(i);
      }
    }
  }
  for (auto& v : cfg.session) {
    if (!restore) SetRaw(Section(cfg.doc.get(), v.section.c_str(), true), v.key.c_str(), v.now.c_str());
  }
}

}  // namespace

int Vnt2::SetSessionCfg(const zchar* section, const zchar* key, const zchar* value) {
  XmlDct* doc = cfg_.doc.get();
  if (!doc || !section || !*section || !key || !*key || section[0] == u'_') return 0;
  VntCfg::SessionVal* v = nullptr;
  for (auto& s : cfg_.session) {
    if (s.section == section && s.key == key) v = &s;
  }
  if (!v) {
    Elm* sec = Section(doc, section, false);
    const zchar* was = AttVal(sec, key);
    cfg_.session.push_back({section, key, was != nullptr, was ? was : u"", u""});
    v = &cfg_.session.back();
  }
  v->now = value ? value : u"";
  if (Same(section, u"user") && Same(key, u"password")) cfg_.pwdSession = 1;
  if (!SetOwnCfg(section, key, value)) return 0;
  return 1;
}

void Vnt2::SaveCfg() {
  XmlDct* doc = cfg_.doc.get();
  ApiTbl* api = Frn().api;
  if (!doc) return;
  // What the file and the password store get is what was loaded, not this run's values.
  struct Back {
    VntCfg& cfg;
    ~Back() { SwapSession(cfg, false); }
  } back{cfg_};
  SwapSession(cfg_, true);
  if (pwdNotSaved_) SetRaw(Section(doc, u"user", true), u"password", u"");
  DelCfgSection(u"temp");
  // The file never holds the password: it is written blank and kept in memory.
  Elm* user = Section(doc, u"user", false);
  std::u16string pw = AttTxt(user, u"password");
  if (user) SetRaw(user, u"password", u"");
  const zchar* out = doc->WriteTxt();
  if (user && !pw.empty()) SetRaw(user, u"password", pw.c_str());
  if (out && api && api->TxtSave && !cfg_.path.empty()) api->TxtSave(cfg_.path.c_str(), out, 1);
  KeepPassword(cfg_, pwdNotSaved_, KeyOf(doc), pw);
  Wipe(&pw);
}

void Vnt2::DelCfgSection(const zchar* section) {
  Elm* config = ConfigElm(cfg_.doc.get());
  if (!config || !section) return;
  for (size_t i = config->GetChildCnt(); i-- > 0;) {
    if (Same(config->GetChild(i)->GetName(), section)) config->DelElm(i);
  }
}

void Vnt2::DelOwnCfg(const zchar* section, const zchar* key) {
  Elm* sec = Section(cfg_.doc.get(), section, false);
  if (!sec || !key) return;
  for (size_t i = 0; i < sec->GetAttCnt(); ++i) {
    if (Same(sec->GetAtt(i)->GetName(), key)) {
      sec->DelAtt(i);
      return;
    }
  }
}

void Vnt2::LogoutCfg() {
  XmlDct* doc = cfg_.doc.get();
  if (doc && pwdNotSaved_) {
    SetRaw(Section(doc, u"user", true), u"password", u"");
    KeepPassword(cfg_, pwdNotSaved_, KeyOf(doc), u"");
  }
  DelCfgSection(u"temp");
}

// ==== 5. Configuration values ================================================================

const zchar* Vnt2::GetOwnCfg(const zchar* section, const zchar* key, int raw) {
  XmlDct* doc = cfg_.doc.get();
  if (!doc) return u"";
  if (pwdNotSaved_ && !raw && Same(section, u"user") && Same(key, u"password")) return u"";
  if (!section || !key) return nullptr;
  return AttVal(Section(doc, section, false), key);
}

int Vnt2::SetOwnCfg(const zchar* section, const zchar* key, const zchar* value) {
  if (!section || !*section || !key || !*key) return 0;
  if (Same(section, u"server") && Same(key, u"pages")) SetSrvPag(u"", -1);
  if (section[0] == u'_') {
    if (!Same(section, u"_password")) return 0;
    if (Same(key, u"Save") && Same(value, u"N")) {
      pwdNotSaved_ = 1;
      return 1;
    }
    if (Same(key, u"Session") && value && (value[0] == u'Y' || value[0] == u'y' || value[0] == u'1')) {
      cfg_.pwdSession = 1;
      return 1;
    }
    return 0;
  }
  XmlDct* doc = cfg_.doc.get();
  if (!doc) return 0;
  if (!ConfigElm(doc)) {
    XmlSch* config = doc->NvoElm();
    config->SetStr(kSlotName, u"config");
    SetRaw(config, u"xmlns", kPageNamespace);
  }
  SetRaw(Section(doc, section, true), key, value);
  return 1;
}

// ==== 6. Copies into XML-library elements ====================================================

namespace {

void CopyElmAt(Elm* node, EXml* dst, int depth) {
  if (depth > kMaxXmlDepth) return;
  for (size_t i = 0; i < node->GetAttCnt(); ++i) {
    Att* a = node->GetAtt(i);
    dst->SetAtt(a->GetName(), a->GetStr(kSlotText));
  }
  for (size_t i = 0; i < node->GetChildCnt(); ++i) {
    Elm* child = node->GetChild(i);
    if (EXml* sub = dst->AddChild(child->GetName(), nullptr)) CopyElmAt(child, sub, depth + 1);
  }
}

}  // namespace

void CopyElmToXml(Elm* node, EXml* dst) {
  if (node && dst) CopyElmAt(node, dst, 0);
}

void Vnt2::CopyCfgToXml(EXml* dst) {
  Vnt2* top = this;
  while (top->owner_) top = top->owner_;
  CopyElmToXml(ConfigElm(top->cfg_.doc.get()), dst);
}
