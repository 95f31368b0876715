// The page window: the start of the run, the frame page, painting, focus and timers.
//
// Index
//   1. Construction: the start of the run
//   2. Start helpers
//   3. Callbacks
#include "zfrn/windows/page/VntP.h"

#include "HostCtx.h"
#include "api/ApiTbl.h"
#include "db/Zdbs.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/root/GrpP.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/frame/FrnEntry.h"
#include "zfrn/windows/frame/VntF.h"
#include "zfrn/windows/frame/VntFrm.h"
#include "zfrn/xml/XmlDct.h"

namespace {

enum : int { kClockTimer = 1, kTipTimer = 2, kProgTimer = 3, kTickTimer = 4 };
enum : int { kVkEnter = 13, kVkAlt = 18, kVkEscape = 27 };
constexpr int kClockMs = 1000;
constexpr zchar kLockMarker[] = u"algo";

std::u16string Or(const zchar* t) { return t ? std::u16string(t) : std::u16string(); }

// Four comma-separated numbers; what is missing reads as 0.
void ReadDim(const std::u16string& text, int* out) {
  size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    out[i] = 0;
    if (pos > text.size()) continue;
    size_t end = text.find(u',', pos);
    std::u16string part = text.substr(pos, end == std::u16string::npos ? std::u16string::npos
                                                                       : end - pos);
    out[i] = TxtToInt(part.c_str());
    pos = end == std::u16string::npos ? text.size() + 1 : end + 1;
  }
}

bool StartsWithAny(const std::u16string& t, std::u16string_view firsts) {
  return !t.empty() && firsts.find(t[0]) != std::u16string_view::npos;
}

}  // namespace

// ==== 1. Construction =======================================================================

VntP::VntP(VntF* frame) : Vnt2(nullptr), frame_(frame) {
  try {
    Start();
  } catch (...) {
    // Returned as far as it was built.
  }
}

void VntP::Start() {
  starting_ = 1;
  startInputs_ = inputs_;
  // 2.
  int cw = 0, ch = 0;
  if (frame_) frame_->GetClientDim(&cw, &ch);
  zwnd_ = frame_ ? frame_->NvoWndChild(0, 0, cw, ch, this) : nullptr;
  if (zwnd_) zwnd_->StartTimer(kClockTimer, kClockMs);
  // 3.
  root_ = new GrpP(this);
  // 4. and 5.
  LoadCfg(u"config.zpl");
  const PagStartCfg cfg = ReadStartCfg();
  // 6.
  if (!TakeInstanceLock(cfg)) {
    starting_ = 0;
    return;
  }
  // 7. The program folder is read once here, so later answers never change.
  const std::u16string prog = Or(GetCmdArg(0));
  const std::u16string folder = LocalFolder(cfg.local, prog);
  // 8.
  root_->StartPag = cfg.page;
  // 9. and 10.
  const std::u16string location = FramePath(folder, prog, cfg.frame);
  Zdbs* cnc = NvoCnc();
  const zchar* text = cnc ? cnc->GetPagDft(location.c_str(), nullptr) : nullptr;
  // 11.
  if (cnc && text && *text) {
    LoadFramePag(text);
    cnc->DelBufs();
    DelCnc(cnc);
    Zwnd* fz = frame_ ? frame_->GetZwnd() : nullptr;
    if (fz) fz->InitCom();
    PlaceFrame(cfg);
    // The one layout of the start, at the frame's placed size; a paint that came first
    // did it already.
    starting_ = 0;
    int w, h;
    RootSize(&w, &h);
    if (changed_ || w != laidW_ || h != laidH_) LayRootOut(nullptr);
    changed_ = 0;
    return;
  }
  starting_ = 0;
  // 12.
  if (cnc) DelCnc(cnc);
  ShowNoFrame();
  FrnEndProcess(0);
}

int VntP::TakeInstanceLock(const PagStartCfg& cfg) {
  if (cfg.oneInstance.empty() || cfg.oneInstance[0] != u'Y') return 1;
  ApiTbl* api = Frn().api;
  if (!api || !api->FileOpen) return 1;
  const std::u16string name = cfg.lockFile.empty() ? u"fileMono" : cfg.lockFile;
  // The name is joined to the program folder like config.zpl: an absolute win/file stays.
  std::u16string path = name;
  if (name[0] != u'/' && name[0] != u'\\') path = Or(GetCmdArg(0)) + u"/" + name;
  void* file = api->FileOpen(path.c_str(), 1, 0);
  int locked = 0;
  if (file) {
    if (api->FileTryLock) locked = api->FileTryLock(file, 0, -1);
    // The marker goes in only under the lock: the running instance's file stays as it is.
    if (locked && api->FileWrite) {
      api->FileWrite(file, kLockMarker, static_cast<int>(sizeof kLockMarker - 2), 0);
    }
    // Open, and the lock held, for the life of the process.
    Frn().instanceLock = file;
  }
  if (locked) return 1;
  if (MnjWin* win = Frn().win) {
    win->ShowMsg(u"<Enter> to exit", u"No more than one instance allowed");
  }
  FrnEndProcess(0);
  return 0;
}

void VntP::PlaceFrame(const PagStartCfg& cfg) {
  Zwnd* fz = frame_ ? frame_->GetZwnd() : nullptr;
  if (!fz) return;
  fz->SetDimEx(cfg.x, cfg.y, cfg.w, cfg.h, cfg.max, 1, cfg.topmost);
  fz->SetPlace(cfg.max, cfg.x, cfg.y, cfg.x + cfg.w, cfg.y + cfg.h);
  if (!cfg.max) fz->FitWorkArea();
  int cw = 0, ch = 0;
  frame_->GetClientDim(&cw, &ch);
  if (zwnd_) zwnd_->SetDimEx(0, 0, cw, ch, 0, 0, 0);
  fz->Show(cfg.max ? 2 : 1);
}

VntP::~VntP() {
  dying_ = 1;
  EndSrvJobs();
  if (frame_) {
    if (Zwnd* fz = frame_->GetZwnd()) fz->EndCom();
    if (auto* f = dynamic_cast<VntFrm*>(frame_)) f->OnPagGone(this);
  }
  delete root_;
  root_ = nullptr;
  FreeCtlLibs();
  if (zwnd_) {
    zwnd_->StopTimer(kClockTimer);
    if (MnjWin* win = Frn().win) win->DelVnt(zwnd_);
    zwnd_ = nullptr;
  }
}

// ==== 2. Start helpers ======================================================================

PagStartCfg VntP::ReadStartCfg() {
  PagStartCfg c;
  auto get = [this](const zchar* section, const zchar* key) {
    return Or(GetOwnCfg(section, key, 0));
  };
  c.page = get(u"start", u"page");
  int dim[4];
  ReadDim(get(u"win", u"dim"), dim);
  c.x = dim[0];
  c.y = dim[1];
  c.w = dim[2];
  c.h = dim[3];
  c.max = TxtToInt(get(u"win", u"max").c_str()) == 1;
  c.topmost = StartsWithAny(get(u"win", u"topmost"), u"1SsYy");
  c.frame = get(u"start", u"frame");
  c.local = get(u"server", u"local");
  c.oneInstance = get(u"win", u"oneinstance");
  c.lockFile = get(u"win", u"file");
  return c;
}

std::u16string VntP::LocalFolder(const std::u16string& local, const std::u16string& prog) {
  if (local.size() > 2 && local[1] == u':') return local;
  // On this system an absolute folder is the other form that stands alone.
  if (!local.empty() && local[0] == u'/') return local;
  if (!local.empty()) return prog + u"/" + local;
  return prog;
}

std::u16string VntP::FramePath(const std::u16string& folder, const std::u16string& prog,
                               const std::u16string& frame) {
  std::u16string path = folder.empty() ? prog : folder;
  path += path.find(u'\\') != std::u16string::npos ? u'\\' : u'/';
  path += !frame.empty() && frame[0] == u'_' ? frame.substr(1) : frame;
  return path;
}

void VntP::LoadFramePag(const zchar* text) {
  if (!root_ || !text) return;
  // 1.
  XmlDct doc(nullptr);
  if (!doc.Parse(text, 1)) return;
  Elm* pag = nullptr;
  for (size_t i = 0; i < doc.GetChildCnt() && !pag; ++i) {
    Elm* c = doc.GetChild(i);
    if (c && TxtCmp(Or(c->GetName()).c_str(), u"pag") == 0) pag = c;
  }
  if (!pag) return;
  // 2.
  if (const Att* srv = pag->FindAtt(u"server")) {
    const zchar* v = srv->GetStr(kSlotText);
    if (v && v[0] == u'Y') SetTitSrvOn();
  }
  // 3. The first "grp" child becomes the root's content; its attributes applied, the root
  // opens the start page.
  Elm* menu = nullptr;
  Elm* tools = nullptr;
  bool loaded = false;
  for (size_t i = 0; i < pag->GetChildCnt(); ++i) {
    Elm* c = pag->GetChild(i);
    const std::u16string tag = c ? Or(c->GetName()) : u"";
    if (tag == u"grp" && !loaded) {
      root_->LoadXml(c, 0);
      // Loading empties the grid tables; the root keeps the first column and row of its
      // construction, which take the rest of the window, so the page holder in them fills
      // what the bars leave.
      root_->Cols.SetCol(0, -1, 0, 0);
      root_->Rows.SetRow(0, -1, 0, 0, 0);
      restRow_ = 0;
      loaded = true;
    } else if (tag == u"menu" && !menu) {
      menu = c;
    } else if (tag == u"tools" && !tools) {
      tools = c;
    }
  }
  // 4. A frame page without them keeps the definitions it had.
  root_->SetBaseDefs(menu, tools);
  // 5.
  root_->UpdateBars();
  paintRect_[0] = paintRect_[1] = paintRect_[2] = paintRect_[3] = -1;
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
}

// ==== 3. Callbacks ==========================================================================

int VntP::OnPaint(DevCon* dc, int left, int top, int right, int bottom) {
  if (!root_) return 1;
  const int rect[4] = {left, top, right - left, bottom - top};
  const bool same = rect[0] == paintRect_[0] && rect[1] == paintRect_[1] &&
                    rect[2] == paintRect_[2] && rect[3] == paintRect_[3];
  int w, h;
  RootSize(&w, &h);
  const bool resized = w != laidW_ || h != laidH_;
  if (resized || (changed_ && !same)) {
    LayRootOut(dc, resized && !changed_);
    changed_ = 0;
  }
  ++quiet_;
  try {
    root_->Paint(0, 0, dc, left, top, right, bottom);
  } catch (...) {
    --quiet_;
    throw;
  }
  --quiet_;
  paintRect_[0] = paintRect_[1] = paintRect_[2] = paintRect_[3] = 0;
  return 1;
}

int VntP::OnSetFocus(unsigned, ZWParam, ZLParam) {
  Vnt2* over = child_ ? child_ : rep_;
  if (over && over->GetZwnd()) {
    over->GetZwnd()->SetFocus();
  } else {
    focus_ = 1;
    if (root_) root_->ResumeFocus(0);
  }
  paintRect_[0] = paintRect_[1] = paintRect_[2] = paintRect_[3] = -1;
  if (zwnd_) zwnd_->Invalidate(-1, -1, -1, -1);
  return 0;
}

int VntP::OnKillFocus(unsigned, ZWParam, ZLParam) {
  if (root_) root_->SuspendFocus(0);
  ClosePopups(0);
  RelCapture();
  focus_ = 0;
  return 0;
}

int VntP::OnTimer(int id, int, ZLParam) {
  // The clock changes only its own item, which lays itself out.
  if (id != kClockTimer) NoteInput();
  switch (id) {
    case kClockTimer:
      if (GrpStts* bar = root_ ? root_->StatusBar : nullptr) bar->ShowClock();
      break;
    case kTipTimer:
      ShowTip();
      if (zwnd_) zwnd_->StopTimer(kTipTimer);
      break;
    case kProgTimer:
      if (root_) root_->SetSttProgress(0);
      break;
    case kTickTimer: OnScrTick(); break;
    default:
      if (id >= 10 && id <= 19) FireScrTimer(id - 10);
      break;
  }
  return 1;
}

int VntP::SetMenuLock() {
  menuLock_ = 1;
  return 0;
}

int VntP::ClrMenuLock() {
  menuLock_ = 0;
  return 0;
}

int VntP::FocusOnKey(int key) {
  if ((key == kVkEnter || key == kVkAlt || key == kVkEscape) && zwnd_) zwnd_->SetFocus();
  return 0;
}
