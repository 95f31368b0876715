// The event step of every framework window, the script runs it starts, the action handler
// with its codes and the built-in menu commands, and the page window's event handlers.
//
// Index
//   1. The event step
//   2. Script runs
//   3. Actions and built-in menu commands
//   4. The page window's key, mouse and file-data handlers
#include <string>

#include "HostCtx.h"
#include "api/ApiTbl.h"
#include "scr/MnjScr.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "zfrn/elements/BaseE.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/pages/root/GrpBaseP2.h"
#include "zfrn/windows/base/MouseTo.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"
#include "zfrn/windows/debug/ScrDebug2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// The window kind of the tool tip; its own step hands mouse events to its parent.
constexpr int kKindToolTip = 14;
constexpr int kKindMenuPopup = 2;  // a sub-menu popup
constexpr int kMaxLiveEvnts = 64;  // served in one look of a waiting page load

bool Is(const zchar* t, const zchar* want) {
  if (!t) return false;
  return std::u16string_view(t) == want;
}

// A whole decimal number (an optional sign and at least one digit); false otherwise.
bool ReadInt(const zchar* t, int* out) {
  if (!t) return false;
  const zchar* p = t;
  int sign = 1;
  if (*p == u'-' || *p == u'+') sign = *p++ == u'-' ? -1 : 1;
  if (*p < u'0' || *p > u'9') return false;
  long long v = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    v = v * 10 + (*p - u'0');
    if (v > 0x7FFFFFFF) return false;
  }
  if (*p) return false;
  *out = static_cast<int>(v * sign);
  return true;
}

int IntOr0(const zchar* t) {
  int v = 0;
  return ReadInt(t, &v) ? v : 0;
}

// Marking an event done: the done state, then its propagation.
void Done(VnEvnt* e) { MarkDone(e); }

uint32_t ExitCode() { return Frn().host ? Frn().host->ExitCode : 0; }

}  // namespace

// ==== 1. The event step =====================================================================

int Vnt2::OnUser(int* result, ZWParam, ZLParam) {
  NoteInput();
  if (!evnts_) return 0;
  if (Frn().liveCancel) {
    while (StepLive()) {
    }
    return 0;
  }
  ++stepDepth_;
  try {
    // 1. A replayed event is held while the top window's replayed event is kept.
    Vnt2* top = GetTop();
    const bool held = IsReplayKept() != 0;
    // 2.
    VnEvnt* e = evnts_->GetFirst();
    int type = e ? e->GetType() : 0;
    // 3. A script call waits behind a modal child, which is woken instead.
    if (e && type == kEvntScr && child_ && child_->IsModal()) {
      child_->Wake();
      e = nullptr;
      type = -1;
    }
    bool replay = false;  // e is the top window's replay event, not ours
    if (type != -1) {
      // 4. Real keys wait behind a held replayed key; other events still go first.
      if (held && (!e || type == kEvntKey)) {
        if (VnEvnt* r = top->GetReplayEvnt()) {
          e = r;
          type = e->GetType();
          replay = true;
        }
      }
      // 5. Nothing to serve: wake what is open over this window, or ask the macro player.
      if (!e) {
        if (child_) {
          child_->Wake();
        } else if (rep_) {
          rep_->Wake();
        } else if (!loadWait_ && !busy_) {
          e = NextReplayKey();
          if (e) {
            type = e->GetType();
            replay = true;
          }
        }
      }
    }
    if (e) {
      int mouseKind = -1, key = 0, keyKind = -1;
      if (type == kEvntMouse) {
        int x, y;
        static_cast<VnEvntM*>(e)->GetMouse(&mouseKind, &x, &y);
      } else if (type == kEvntKey) {
        key = static_cast<VnEvntK*>(e)->GetKey(&keyKind);
      }
      // 6. A real click, or a real key typed during a replay, stops the replay.
      if (!e->Replayed) {
        const bool click = type == kEvntMouse && mouseKind != kMouseMove;
        const bool typed = top->macroMode_ == 2 && !held && type == kEvntKey &&
                           (keyKind == kKeyChar || keyKind == kKeyDown) && key < 2000;
        if (typed && !click && top->macroQuiet_ > 0) {
          --top->macroQuiet_;
        } else if (click || typed) {
          StopMacro();
        }
      }
      // 7.
      e->Keep = 0;
      e->ClrKeep();
      // 8. The tip's own step: the parent hides the tip, which deletes this window; nothing
      // of it is touched afterwards.
      if (type == kEvntMouse && GetKind() == kKindToolTip) {
        --stepDepth_;
        if (owner_) owner_->HideTip();
        return 0;
      }
      // 9. Held events stay queued unchanged; the step returns without waking anything.
      bool hold = false;
      if (loadWait_) {
        const bool handBack = type == kEvntAction && static_cast<VnEvntA*>(e)->GetCode() == 15;
        if (type == kEvntFile || handBack) {
          if (handBack) loadWait_ = 0;
        } else if (type == kEvntAction) {
          hold = true;
        } else if (busy_) {
          loadWait_ = 0;
        } else {
          hold = true;
        }
      }
      if (!hold && busy_ && !loadWait_ &&
          (type == kEvntKey || type == kEvntMouse || type == kEvntScr)) {
        hold = true;
      }
      if (hold) {
        --stepDepth_;
        return 0;
      }
      // 10. Dispatch by type.
      const bool replaying = top->macroMode_ == 2;
      int wake = 1;
      switch (type) {
        case kEvntKey: OnKeyEvnt(static_cast<VnEvntK*>(e)); break;
        case kEvntMouse: OnMouseEvnt(static_cast<VnEvntM*>(e)); break;
        case kEvntScr: RunScrEvnt(static_cast<VnEvntS*>(e)); break;
        case kEvntAction: RunAction(static_cast<VnEvntA*>(e), &wake); break;
        case kEvntCloseDlg:
          DelChildVnt();
          Done(e);
          break;
        case kEvntCloseRep:
          DelRepVnt();
          Done(e);
          break;
        case kEvntFile:
          OnFileEvnt(static_cast<VnEvntI*>(e));
          Done(e);
          break;
        default: Done(e); break;
      }
      if (!replaying && top->macroMode_ == 2) QuietQueuedKeys();
      // 11.
      if (e->Keep) RecordKey(e);
      // 12.
      if (e->State == kEvntDone) {
        if (type == kEvntKey && e->Consumed) RecordKey(e);
        if (e->Replayed) EndReplayKey();
        if (!replay) evnts_->DelEvnt(e);
      }
      // 13.
      if (wake && evnts_->GetFirst()) Wake();
      // 14.
      WakeInnermost();
      // 15.
      if (result) *result = static_cast<int>(ExitCode());
    }
  } catch (...) {
    // An exception ends the step quietly; the event stays unless it was done.
  }
  --stepDepth_;
  // The last act: a destroying request made during the step.
  if (stepDepth_ == 0 && destroyReq_) {
    DestroyFn fn = destroyReq_;
    destroyReq_ = nullptr;
    fn(this);
  }
  return 0;
}

int Vnt2::StepLive() {
  auto* queue = dynamic_cast<VntEvntGrp2*>(evnts_);
  if (!queue) return 0;
  Base* root = GetRootGrp();
  auto* parts = dynamic_cast<GrpBaseP2*>(root);
  const bool popup = GetKind() == kKindMenuPopup;
  const bool hold = Frn().liveHold;
  // 1 served, -1 dropped, 0 left queued.
  auto judge = [&](VnEvnt* e) -> int {
    const int type = e->GetType();
    if (type == kEvntKey) return popup ? 1 : hold ? 0 : -1;
    if (type != kEvntMouse) return 0;
    int kind, x, y;
    static_cast<VnEvntM*>(e)->GetMouse(&kind, &x, &y);
    if (popup || kind == kMouseMove) return 1;
    Base* bar = parts ? parts->MenuBar : nullptr;
    if (bar && Base::HasPoint(bar, x, y)) return 1;
    // A held press keeps its release, so that the page sees both after the wait.
    if (hold) return 0;
    return kind == kMouseLUp || kind == kMouseRUp ? 1 : -1;
  };
  for (int i = 0; i < queue->GetCount();) {
    VnEvnt* e = queue->GetAt(i);
    const int verdict = e ? judge(e) : 0;
    if (verdict == 0) {
      ++i;
      continue;
    }
    if (verdict < 0) {
      queue->DelEvnt(e);
      continue;
    }
    e->Keep = 0;
    e->ClrKeep();
    ++stepDepth_;
    if (e->GetType() == kEvntKey) OnKeyEvnt(static_cast<VnEvntK*>(e));
    else OnMouseEvnt(static_cast<VnEvntM*>(e));
    --stepDepth_;
    // A served event goes whether its handlers took it or not: it is not offered again.
    queue->DelEvnt(e);
    return 1;
  }
  return 0;
}

void Vnt2::StepLiveChain() {
  // One event at a time, each time from the top: an event may close a window of the chain.
  for (int served = 0; served < kMaxLiveEvnts; ++served) {
    Vnt2* w = GetTop();
    while (w && !w->StepLive()) w = w->child_ ? w->child_ : w->rep_;
    if (!w) return;
  }
}

namespace {

struct LiveLook {
  int (*done)(void*);
  void* arg;
  std::atomic<int>* cancel;
  Vnt2* wnd;
};

// Looked at by the window manager's loop between its events: the windows' input queued
// meanwhile is served here.
int LiveLookDone(void* arg) {
  auto* w = static_cast<LiveLook*>(arg);
  if (w->cancel->load() || w->done(w->arg)) return 1;
  w->wnd->StepLiveChain();
  return w->cancel->load() || w->done(w->arg);
}

}  // namespace

int Vnt2::WaitLive(int (*done)(void*), void* arg, std::atomic<int>* cancel, bool hold) {
  FrnCtx& f = Frn();
  if (!done || !cancel || !f.win || f.liveCancel) return -1;
  f.liveCancel = cancel;
  f.liveHold = hold;
  LiveLook look{done, arg, cancel, this};
  f.win->WaitLoop(LiveLookDone, &look);
  f.liveCancel = nullptr;
  f.liveHold = false;
  // Events held meanwhile are served from here on.
  WakeChain();
  return cancel->load() ? 0 : 1;
}

void Vnt2::WakeChain() {
  for (Vnt2* w = GetTop(); w; w = w->child_ ? w->child_ : w->rep_) w->Wake();
}

void Vnt2::RequestDestroy(DestroyFn fn) {
  if (!fn) return;
  if (stepDepth_ > 0) {
    destroyReq_ = fn;
    return;
  }
  fn(this);
}

int Vnt2::WakeInnermost() {
  Vnt2* w = this;
  for (;;) {
    if (w->child_) w = w->child_;
    else if (w->rep_) w = w->rep_;
    else break;
  }
  w->Wake();
  return 1;
}

// ==== 2. Script runs ========================================================================

int Vnt2::RunMain(Objeto* scr) {
  MnjScr* mgr = Frn().scr;
  if (!mgr) return 0;
  auto* dbg = new ScrDebug2;
  dbg->SetBrkLines(static_cast<int>(breaks_.size()), breaks_.data());
  const int r = mgr->RunMain(scr, dbg);
  if (dbg->GetStopped()) OpenEdt(1, nullptr, dbg);
  delete dbg;
  // The script may have left the focus on an element that can no longer take it.
  Base* root = GetRootGrp();
  Base* focus = root ? root->GetFocusElm(1) : nullptr;
  if (focus && !focus->CanFocus(1)) {
    if (Base* pag = GetPag(3)) {
      pag->SetFocus(0, 0, 0);
      pag->SetFocus(1, 0, 0);
    }
  }
  return r;
}

int Vnt2::RunScrEvnt(VnEvntS* e) {
  Objeto* scr = nullptr;
  const zchar* call = nullptr;
  int resume = 1, value = 0;
  ScrDebug* dbg = nullptr;
  e->GetScr(&scr, &call, &resume, &value, &dbg);
  MnjScr* mgr = Frn().scr;
  if (!mgr) {
    Done(e);
    return 0;
  }
  int finished = 1;
  const int r = mgr->ExecFun(scr, call, 0, resume, &finished, &value, dbg, nullptr, nullptr,
                             nullptr);
  e->SetScrState(0, value);
  if (!finished) {
    e->Keep = 1;
    e->SetKeep();
  }
  const bool stopped = dbg && dbg->GetStopped();
  if (stopped) OpenEdt(1, nullptr, dbg);
  if (finished || stopped) Done(e);
  return r;
}

// ==== 3. Actions and built-in menu commands =================================================

void Vnt2::RunAction(VnEvntA* e, int* wake) {
  ClosePopups(1);
  const zchar* t[8];
  void* value = nullptr;
  const int code = e->GetArgs(t, &value);
  int done = 1;
  switch (code) {
    case 0: {
      int n = 0;
      if (ReadInt(t[0], &n) && n >= 1 && n <= 63) RunMenuCmd(n);
      break;
    }
    case 2: OpenPag(t[0], 1, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); break;
    case 3:
      OpenPag(t[0], IntOr0(t[1]), 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
      break;
    case 4: OpenPag(t[0], 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); break;
    case 5: {
      const int max = Is(t[2], u"1") || Is(t[2], u"z_max");
      done = OpenDlg(t[0], t[1], max, e->GetXmlItem()) ? 1 : 0;
      if (wake) *wake = done;
      break;
    }
    case 6: {
      const int mode = Is(t[1], u"2") ? 0 : (!t[1] || IntOr0(t[1]) == 0) ? 3 : 4;
      OpenPag(t[0], mode, 0, 0, t[2], t[3], t[4], t[5], t[6], t[7]);
      break;
    }
    case 9: DelChildVnt(); break;
    case 10:
      if (owner_) {
        if (VnEvntGrp* q = owner_->GetEvnts()) {
          q->AddAction(9, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr);
        }
        owner_->Wake();
        owner_->InsElm(t[0]);
      }
      break;
    case 12:
      done = OpenMsgBox(t[0], t[1], t[2], t[3], t[4]) ? 1 : 0;
      if (wake) *wake = done;
      break;
    case 13: OpenEdt(0, t[0], nullptr); break;
    case 14: OpenHome(2); break;
    case 15: ReloadLoadedPag(value); break;
    case 16: ApplyPendPagTxt(); break;
    default: break;  // 1, 7, 8, 11 and 17 on do nothing
  }
  if (done) Done(e);
}

void Vnt2::RunMenuCmd(int n) {
  switch (n) {
    case 1: Exit(); break;
    case 2: {
      auto* root = dynamic_cast<BaseP*>(GetRootGrp());
      if (!root || !root->ExecOnExit()) OpenHome(2);
      break;
    }
    case 3: NewPag(); break;
    case 4: StorePag(3, u"Save"); break;
    case 5: Undo(); break;
    case 6: Redo(); break;
    case 7: Copy(); break;
    case 8: Paste(); break;
    case 9: CutSel(); break;
    case 10: Del(); break;
    case 11: ToggleFntJ(); break;
    case 12: OpenSelEdtDlg(); break;
    case 13: OpenRep(); break;
    case 14: {
      // Log out.
      SetSrvPag(u"", 0);
      if (cmdArgs_) cmdArgs_->DelChildren();
      if (pwdNotSaved_) SetCfg(u"user", u"password", u"");
      // Under the not-saved mark the kept item goes too; the session values always do.
      LogoutCfg();
      OpenPag(u"$%$%logout%$%$", 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
      break;
    }
    case 15: ToggleSplit(); break;
    case 16: SetEdtMode(1, 3, 0); break;
    case 17: FindNext(); break;
    case 18: SetEdtMode(0, 3, 0); break;
    case 19: OpenEdt(0, nullptr, nullptr); break;
    case 20: Close(0, 0); break;
    case 21: Close(1, 0); break;
    case 22: Search(0, nullptr, nullptr, nullptr, nullptr, nullptr); break;
    case 23: Close(1, 1); break;
    case 24: SetEdtMode(1, 0, 0); break;
    case 25: SetEdtMode(0, 0, 0); break;
    case 26: SetEdtMode(1, 1, 0); break;
    case 27: SetEdtMode(0, 1, 0); break;
    case 28: Search(2, nullptr, nullptr, nullptr, nullptr, nullptr); break;
    case 42: {
      if (ApiTbl* api = Frn().api; api && api->CacheClear) api->CacheClear();
      ClrSession();
      // The name lives in the page, which the reload replaces.
      const zchar* cur = GetPagName(0, 3);
      const std::u16string name = cur ? cur : u"";
      OpenPag(name.c_str(), 3, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
      break;
    }
    case 43: StartMacro(nullptr, 1); break;
    case 44: {
      const std::u16string name = GetTop()->macroName_;
      SaveMacro(name.empty() ? nullptr : name.c_str());
      break;
    }
    case 45:
      if (owner_) {
        owner_->StartMacro(nullptr, 0);
      } else {
        macroMode_ = 2;
        Wake();
      }
      break;
    case 46:
      if (ApiTbl* api = Frn().api; api && api->ProcRun) api->ProcRun(u"calc", u"", u"", 0, 1);
      break;
    case 47:
      gridOff_ = !gridOff_;
      for (int& v : paintRect_) v = -1;
      NoteChange();
      if (zwnd_) zwnd_->Invalidate(-1, 0, 0, 0);
      break;
    case 48: OpenRef(); break;
    case 63:
      if (Base* pag = GetPag(2); pag && pag->Wnd) pag->Wnd->OnVkDown(112, 1, 0);
      break;
    default:
      if ((n >= 31 && n <= 41) || (n >= 50 && n <= 61)) ExecMenuCmd(n, 1, nullptr);
      break;  // 29, 30, 49 and 62 do nothing
  }
}

// ==== 4. The page window's handlers =========================================================

int Vnt2::PagKeyEvnt(VnEvntK* e) {
  RelCapture();
  int kind = 0;
  const int key = e->GetKey(&kind);
  if (e->State < 2) {
    e->State = 2;
    e->DelCopy();
  }
  Base* dflt = nullptr;
  VnEvntK* copy = e->GetCopy();
  if (Base* root = GetRootGrp()) root->HandleKey(copy, 0, &dflt);
  if (copy->Keep) return 0;  // the source stays queued for the next step
  const bool done = e->State == kEvntDone;
  if (key == 13 && kind == kKeyChar && done && e->DfltReq) {
    if (auto* root = dynamic_cast<BaseE*>(GetRootGrp())) root->ExecDefault(0);
  }
  e->Consumed = done ? 1 : 0;
  Done(e);
  return 1;
}

int Vnt2::PagMouseEvnt(VnEvntM* e) {
  if (child_ || rep_ || mouseOff_) {
    Done(e);
    return 1;
  }
  int kind = 0, x = 0, y = 0;
  e->GetMouse(&kind, &x, &y);
  Base* root = GetRootGrp();
  if (kind == kMouseLDown || kind == kMouseRDown) {
    SetMsgBar(0, u"");
    // A capture held while no window of the thread has the focus is stale.
    if (zwnd_ && !zwnd_->GetAnyFocus()) {
      RelCapture();
      SetFocus(nullptr, 1);
    }
  }
  MouseTo(root, e, kind);
  if (kind == kMouseNcDown && root) root->CloseDropDown(0);
  // The left button's kinds leave the done state to the elements.
  if (kind != kMouseLDown && kind != kMouseLUp && kind != kMouseDblClk) Done(e);
  return 1;
}

int Vnt2::PagFileEvnt(VnEvntI* e) {
  if (child_ && child_->OnFileEvnt(e)) return 1;
  if (rep_ && rep_->OnFileEvnt(e)) return 1;
  int size = 0;
  const zchar* name = nullptr;
  const unsigned char* bytes = nullptr;
  e->GetData(&size, &name, &bytes);
  Base* root = GetRootGrp();
  return root ? root->SetImgData(name, size, bytes) : 0;
}
