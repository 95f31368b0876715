// The page's side of the frame-command protocol: the pending command and its arguments,
// its dispatch, the page's pending script calls and the resumption of a stopped run.
#include <utility>

#include "scr/MnjScr.h"
#include "scr/ScrDebug.h"
#include "scr/TxtCall.h"
#include "xml/EXml.h"
#include "zfrn/pages/bridge/FrnCmd.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/pages/page/PagTxt.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// A server path begins with two separators ("//host/..." or "\\host\..."); a page built
// from a text alone has no path and counts as a server's.
bool IsLocalPath(const std::u16string& p) {
  auto sep = [](zchar ch) { return ch == u'/' || ch == u'\\'; };
  return !p.empty() && !(p.size() >= 2 && sep(p[0]) && sep(p[1]));
}

// An argument list this short is kept for the next command to overwrite.
constexpr size_t kKeptArgs = 8;

// The kept argument at, written to hold text alone, or null when it is no plain nameless
// leaf: what SetChildAt makes of a nameless leaf over a nameless leaf is the value alone.
EXml* WriteKeptTxt(EXml* list, size_t at, const zchar* text) {
  EXml* kid = list->GetChildAt(at);
  if (!kid || kid->GetNameOrNull() || kid->GetAttCount() || kid->GetChildCount(nullptr) ||
      kid->GetUserData())
    return nullptr;
  // The same call over and over finds its text already there.
  if (!HoldsTxt(kid->GetValOrNull(), text)) kid->SetVal(text);
  return kid;
}

}  // namespace

// ==== The pending command ====================================================================

void PagZ::SetCmdName(const zchar* name) {
  // A script calls one command over and over: the name it holds stays.
  if (!name) name = u"";
  if (!SameTxt(CmdName, name)) {
    CmdName = name;
    cmdFn_ = nullptr;
  }
  argsKept_ = argsNext_ = 0;
  if (!ArgLst) return;
  // A bare short list keeps its children for the next command's arguments to overwrite:
  // a command called over and over with texts of the same lengths allocates nothing.
  const size_t n = ArgLst->GetChildCount(nullptr);
  if (ArgLst->GetValOrNull() || ArgLst->GetAttCount() || ArgLst->GetUserData()) ArgLst->Clear();
  else if (n > kKeptArgs) ArgLst->DelChildren();
  else argsKept_ = n;
}

void PagZ::AddCmdArg(EXml* arg) {
  if (!ArgLst || !arg) return;
  const size_t at = argsNext_ < argsKept_ ? argsNext_ : ArgLst->GetChildCount(nullptr);
  ArgLst->SetChildAt(at, arg);
  ++argsNext_;
}

int PagZ::AddCmdArgTxt(const zchar* text) {
  if (!ArgLst || argsNext_ >= argsKept_ || !WriteKeptTxt(ArgLst, argsNext_, text)) return 0;
  ++argsNext_;
  return 1;
}

EXml* PagZ::CmdArgs() {
  if (!ArgLst) return nullptr;
  if (argsKept_ > argsNext_) {
    if (argsNext_ == 0) ArgLst->DelChildren();
    else
      for (size_t i = argsKept_; i-- > argsNext_;) ArgLst->DelChildAt(i);
  }
  argsKept_ = 0;
  return ArgLst;
}

// ==== Dispatch ===============================================================================

int PagZ::ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                     EXml* result, EXml* room, int* inRoom, EXml* arg0) {
  // A script calls one command over and over: the one found is kept while the name stays.
  if (!cmdFn_) cmdFn_ = FindFrnCmd(CmdName.c_str());
  FrnCmdFn run = cmdFn_;
  if (!run) return 0;
  FrnCmdCtx c{.pag = this,
              .own = Wnd,
              .args = CmdArgs(),
              .result = result,
              .mode = mode,
              .restart = restart,
              .ok = ok,
              .wait = wait,
              .steps = steps,
              .dbg = dbg,
              .localPage = IsLocalPath(PagPath),
              .name = CmdName.c_str(),
              .page = this,
              .room = inRoom ? room : nullptr,
              .inRoom = inRoom,
              .arg0 = arg0};
  return run(c);
}

// Flattened: the set-up and the run in one body, as the whole call is made over and over.
[[gnu::flatten]] void PagZ::ExecFrnCmdTxt(TxtCall& c) {
  // SetCmdName and AddCmdArgTxt of each text, in one.
  SetCmdName(c.method);
  EXml* arg0 = nullptr;
  for (c.taken = 0; c.taken < c.count; ++c.taken) {
    const size_t at = static_cast<size_t>(c.taken);
    EXml* kid = ArgLst && at < argsKept_ ? WriteKeptTxt(ArgLst, at, c.texts[at]) : nullptr;
    if (!kid) return;
    if (at == 0) arg0 = kid;
    argsNext_ = at + 1;
  }
  ExecFrnCmd(c.mode, c.restart, &c.done, &c.wait, c.steps, c.debug, c.result, c.room,
             c.room ? &c.inRoom : nullptr, arg0);
}

// The bridge's slot, here so that the page's set-up and run are one body with it.
[[gnu::flatten]] int MnjFrnScr2::ExecFrnCmdTxt(ScrPage page, TxtCall& c) {
  if (!page) return MnjFrnScr::ExecFrnCmdTxt(page, c);
  c.inRoom = 0;
  static_cast<PagZ*>(page)->ExecFrnCmdTxt(c);
  return 1;
}

void PagZ::AddScrCall(const zchar* call) {
  ScrCalls.emplace_back(call ? call : u"");
  PostScrCalls();
}

void PagZ::PostScrCalls() {
  // A call posted here may be added to while it is posted: take them one at a time.
  while (!ScrCalls.empty()) {
    std::u16string call = std::move(ScrCalls.front());
    ScrCalls.erase(ScrCalls.begin());
    CallScr(call.c_str());
  }
}

int PagZ::RunDebug(int mode, ScrDebug* dbg, int level) {
  PagZ* target = this;
  if (level != 0) {
    auto* sub = dynamic_cast<PagZ*>(GetActivePag(1));
    if (sub && sub != this) target = sub;
    else if (level == 2) return 0;
  }
  MnjScr* mgr = Frn().scr;
  if (target->ScrObj && mgr && dbg) {
    const int n = dbg->GetBrkCnt();
    const int* lines = dbg->GetBrkLines();
    target->Breaks.assign(lines && n > 0 ? lines : nullptr, lines && n > 0 ? lines + n : nullptr);
    int done = 0, steps = 0;
    mgr->RunDebug(target->ScrObj, mode, 0, &done, &steps, dbg, nullptr, nullptr);
  }
  if (!dbg || !dbg->GetStopped()) {
    if (Wnd) {
      Wnd->SetMsgBar(998, u"Wait");
      Wnd->CloseChildren();
    }
  }
  target->PostScrCalls();
  Grupo::CheckPagFocus(target);
  return mode == 27 ? 0 : 1;
}
