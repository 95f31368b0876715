// The window code every window shares: construction and destruction, the caret, the tip,
// the interim openers and page paths.
#include "zfrn/windows/base/Vnt2.h"

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/XmlTbl.h"
#include "zfrn/windows/base/VntEvntGrp2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

// Every service of the slot list is a member; removing one from the class fails here.
#define ZELV_VNT2_IS_MEMBER(name) \
  static_assert(std::is_member_function_pointer_v<decltype(&Vnt2::name)>, #name);
ZELV_VNT2_SERVICES(ZELV_VNT2_IS_MEMBER)
#undef ZELV_VNT2_IS_MEMBER

Vnt2::Vnt2(Vnt2* parent) : owner_(parent) {
  try {
    FrnCtx& f = Frn();
    evnts_ = new VntEvntGrp2(f.api, f.xml);
    xmlTbl_ = f.xml;
    if (xmlTbl_ && xmlTbl_->NvoElm) {
      mainXml_ = xmlTbl_->NvoElm();
      cmdArgs_ = xmlTbl_->NvoElm();
      dlgArg_ = xmlTbl_->NvoElm();
    }
    macroDoc_ = new XmlDct;
  } catch (...) {
    // Returned as far as it was built.
  }
}

Vnt2::~Vnt2() {
  // The windows deleted below tell this one they are going (OnChildClosed); by now only the
  // base is left, so that must not reach the window class's services.
  dying_ = 1;
  if (goneMark_) *goneMark_ = 1;
  // A background read that ends from now on delivers nothing.
  EndSrvJobs();
  HideTip();
  // The platform window is the window class's and may be gone already: its timers stop with
  // it, and only the jobs are freed here.
  ticks_.clear();
  for (int slot = 0; slot < 10; ++slot) {
    ScrTimerJob* job = timers_[slot];
    if (!job) continue;
    if (job->prm && xmlTbl_ && xmlTbl_->DelElm) xmlTbl_->DelElm(job->prm);
    delete job;
    timers_[slot] = nullptr;
  }
  delete evnts_;
  evnts_ = nullptr;
  Vnt2* child = child_;
  child_ = nullptr;
  delete child;
  Vnt2* rep = rep_;
  rep_ = nullptr;
  delete rep;
  delete replay_;
  replay_ = nullptr;
  delete macroDoc_;
  if (xmlTbl_ && xmlTbl_->DelElm) {
    xmlTbl_->DelElm(mainXml_);
    xmlTbl_->DelElm(cmdArgs_);
    xmlTbl_->DelElm(dlgArg_);
  }
}

Vnt2* Vnt2::GetTop() {
  Vnt2* top = this;
  while (top->owner_) top = top->owner_;
  return top;
}

EXml* Vnt2::GetMainXml() { return GetTop()->mainXml_; }

// Services of windows and page code that are not built yet: nothing opens and the action is
// done.

void Vnt2::ShowCaret(int x, int y, int w, int h) {
  if (!zwnd_) return;
  zwnd_->DelCaret();
  if (w <= 0 || h <= 0) return;
  zwnd_->NvoCaret(w, h);
  zwnd_->ShowCaret();
  zwnd_->MoveCaret(x, y);
}

namespace {

bool IsSep(zchar c) { return c == u'/' || c == u'\\'; }

const zchar* OrEmpty(const zchar* s) { return s ? s : u""; }

// A file name component: not empty, ".", or "..".
bool IsPlainComponent(const zchar* c, size_t len) {
  if (len == 0) return false;
  if (len == 1 && c[0] == u'.') return false;
  return !(len == 2 && c[0] == u'.' && c[1] == u'.');
}

// No component of a relative name is "." or ".."; empty ones (a doubled or final
// separator) stay harmless.
bool HasOnlyPlainComponents(const zchar* name, size_t len) {
  size_t start = 0;
  for (size_t i = 0; i <= len; ++i) {
    if (i < len && !IsSep(name[i])) continue;
    if (i > start && !IsPlainComponent(name + start, i - start)) return false;
    start = i + 1;
  }
  return true;
}

}  // namespace

int GetPagPath(Vnt2* wnd, const zchar* name, int kind, zchar* out) {
  if (!out) return 0;
  out[0] = 0;
  if (!wnd) return 0;
  name = OrEmpty(name);
  const size_t n = TxtLen(name);

  // "__x" the program folder, "_//host" a location of its own, "_x" the local folder;
  // kind 4 keeps the server whatever the prefix says.
  size_t skip = 0;
  int prefixKind = -1;
  if (n >= 2 && name[0] == u'_') {
    if (name[1] == u'_' && n > 2) {
      prefixKind = kPathProgram;
      skip = 2;
    } else if (n >= 3 && IsSep(name[1]) && IsSep(name[2])) {
      prefixKind = 6;
    } else {
      prefixKind = kPathLocal;
      skip = 1;
    }
  }
  if (kind == 4) kind = kPathServer;
  else if (prefixKind >= 0) kind = prefixKind;

  // The three texts stay the window's while the name is resolved: nothing below changes them.
  const std::u16string_view srv = OrEmpty(wnd->GetSrvPag());
  const std::u16string_view local = OrEmpty(wnd->GetCfg(u"server", u"local", 0));
  const std::u16string_view prog = OrEmpty(wnd->GetCmdArg(0));
  // The local folder: a drive form, or on Linux a folder from the root, is used as it is;
  // another name lies below the program folder.
  const bool localAsIs = (local.size() >= 3 && local[1] == u':') || (!local.empty() && local[0] == u'/');
  const size_t folderLen = local.empty() ? prog.size()
                           : localAsIs   ? local.size()
                                         : prog.size() + 1 + local.size();
  auto appendFolder = [&](std::u16string& r) {
    if (local.empty() || !localAsIs) r += prog;
    if (!local.empty() && !localAsIs) r += u'/';
    r += local;
  };
  if (n + prog.size() + srv.size() + folderLen + 10 > kPagPathMax) return 0;

  const zchar* rem = name + skip;
  const size_t m = n - skip;
  const bool absolute = (m >= 1 && (IsSep(rem[0]) || rem[0] == u'_')) || (m >= 2 && rem[1] == u':');
  const bool serverForm = m >= 2 && IsSep(rem[0]) && IsSep(rem[1]);
  bool hasSep = false;
  for (size_t i = serverForm ? 2 : 0; i < m; ++i) hasSep = hasSep || IsSep(rem[i]);
  size_t lastStart = 0;  // start of the last component of the whole name
  for (size_t i = 0; i < n; ++i) {
    if (IsSep(name[i]) || name[i] == u':') lastStart = i + 1;
  }
  bool lastDot = false;
  for (size_t i = lastStart; i < n; ++i) lastDot = lastDot || name[i] == u'.';
  const bool endsSep = m >= 1 && IsSep(rem[m - 1]);
  bool backslash = false;
  for (size_t i = 0; i < n; ++i) backslash = backslash || name[i] == u'\\';
  for (zchar c : srv) backslash = backslash || c == u'\\';
  const zchar sep = backslash ? u'\\' : u'/';
  const bool bareServer = serverForm && !hasSep;

  // Names joined to the system's own folders stay inside them: a temporary copy keeps only
  // its last component, which must name a file; a picture's whole relative name goes below
  // img/, so it may not climb out or start from the root.
  if (kind == kPathTemp && !IsPlainComponent(name + lastStart, n - lastStart)) return 0;
  if (kind == kPathImg && (absolute || serverForm || !HasOnlyPlainComponents(rem, m))) return 0;

  std::u16string result;
  result.reserve(kPagPathMax);
  const bool noFolder = kind == 6 || ((hasSep || serverForm) && kind != kPathTemp && absolute);
  if (!noFolder) {
    switch (kind) {
      case kPathImg:
        appendFolder(result);
        result += sep;
        result += u"img";
        break;
      case kPathTemp:
        result += prog;
        result += sep;
        result += u"temp";
        break;
      case kPathProgram:
        result += prog;
        break;
      case kPathLocal:
        appendFolder(result);
        break;
      default:
        if (srv.empty() || !IsSep(srv[0])) result.append(2, sep);
        result += srv;
        break;
    }
  }
  if (!result.empty() && !IsSep(result.back())) result += sep;
  const size_t before = result.size();
  if (kind == kPathTemp) result.append(name + lastStart, n - lastStart);
  else result.append(rem, m);
  const bool appended = result.size() > before;
  if (!lastDot && !endsSep && !bareServer && appended) result += u".zpl";
  if (bareServer) result += sep;
  if (result.size() >= kPagPathMax) return 0;

  wnd->SetPathKind(kind);
  for (size_t i = 0; i < result.size(); ++i) out[i] = result[i] == u'\\' ? u'/' : result[i];
  out[result.size()] = 0;
  return 1;
}

std::u16string ShortPagName(Vnt2* wnd, const zchar* location) {
  std::u16string loc = location ? location : u"";
  for (zchar& c : loc) {
    if (c == u'\\') c = u'/';
  }
  if (!wnd || loc.empty()) return loc;
  zchar out[kPagPathMax];
  // The folder a kind puts in front of a name, found by resolving a name of one's own.
  auto prefix = [&](const zchar* probe, int kind) -> std::u16string {
    if (!GetPagPath(wnd, probe, kind, out)) return u"";
    std::u16string p = out;
    const size_t at = p.rfind(u"/");
    return at == std::u16string::npos ? u"" : p.substr(0, at + 1);
  };
  auto resolvesTo = [&](const std::u16string& name) {
    return GetPagPath(wnd, name.c_str(), kPathServer, out) && loc == out;
  };
  for (const auto& [probe, kind, lead] : {std::tuple{u"_p.zpl", kPathServer, u"_"},
                                          std::tuple{u"p.zpl", kPathServer, u""}}) {
    const std::u16string folder = prefix(probe, kind);
    if (folder.empty() || loc.size() <= folder.size() || loc.compare(0, folder.size(), folder) != 0) {
      continue;
    }
    const std::u16string name = lead + loc.substr(folder.size());
    if (resolvesTo(name)) return name;
  }
  return loc;
}
