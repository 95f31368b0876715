// The page's side of the frame-command protocol: the pending command, its dispatch, the
// page's pending script calls and the resumption of a stopped run.
#include <utility>

#include "scr/MnjScr.h"
#include "scr/ScrDebug.h"
#include "xml/EXml.h"
#include "zfrn/pages/bridge/FrnCmd.h"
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

}  // namespace

int PagZ::ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps, ScrDebug* dbg,
                     EXml* result, EXml* room, int* inRoom) {
  // A script calls one command over and over: the one found is kept while the name stays.
  if (!cmdFn_) cmdFn_ = FindFrnCmd(CmdName.c_str());
  FrnCmdFn run = cmdFn_;
  if (!run) return 0;
  FrnCmdCtx c;
  c.name = CmdName.c_str();
  c.pag = this;
  c.page = this;
  c.own = Wnd;
  c.args = CmdArgs();
  c.result = result;
  if (inRoom) c.room = room, c.inRoom = inRoom;
  c.mode = mode;
  c.restart = restart;
  c.ok = ok;
  c.wait = wait;
  c.steps = steps;
  c.dbg = dbg;
  c.localPage = IsLocalPath(PagPath);
  return run(c);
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
