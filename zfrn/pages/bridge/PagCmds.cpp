// Frame commands for pages, windows, dialogs and scripts. Nothing here opens or closes a
// window: each command queues an action on a window and wakes it, so the change happens
// after the calling script has returned.
//
// Index
//   1. Opening pages
//   2. Dialogs, messages, closing
//   3. Title, page attributes, status bar, sound
//   4. Scripts, libraries, timers, macros
//   5. The table
#include <iterator>
#include <string>
#include <string_view>

#include "api/ApiTbl.h"
#include "ctl/ObjBs.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/BaseE.h"
#include "zfrn/elements/BaseP.h"
#include "zfrn/pages/bridge/FrnCmdFamilies.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

bool Is(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }
bool Empty(const zchar* s) { return !s || !*s; }

// ==== 1. Opening pages =======================================================================

int OpenCmd(FrnCmdCtx& c) {
  Vnt2* to = c.Int(1) == 4 || !c.own || !c.own->GetOwner() ? c.own : c.own->GetOwner();
  const zchar* name = c.Txt(0);
  PostFrnAction(to, 6, name ? name : u"", c.Txt(1), c.Txt(2), c.Txt(3), c.Txt(4), c.Txt(5),
                c.Txt(6), c.Txt(7));
  return 1;
}

int Open2Cmd(FrnCmdCtx& c) {
  const zchar* name = c.Txt(0);
  if (!Empty(name)) {
    if (Vnt2* w = c.OwnerOrOwn()) w->OpenFile(name);
  }
  return 1;
}

int ExecuteCmd(FrnCmdCtx& c) {
  if (c.Txt(0)) PostFrnAction(c.OwnerOrOwn(), 3, c.Txt(0), c.Txt(1));
  return 1;
}

int ReadPageCmd(FrnCmdCtx& c) {
  if (c.Txt(0)) PostFrnAction(c.own, 3, c.Txt(0), u"3");
  return 1;
}

int EditCmd(FrnCmdCtx& c) {
  if (c.Txt(0)) PostFrnAction(c.OwnerOrOwn(), 13, c.Txt(0));
  return 1;
}

int MainPagCmd(FrnCmdCtx& c) {
  if (c.Txt(0)) PostFrnAction(c.own, 4, c.Txt(0));
  return 1;
}

int SubPagCmd(FrnCmdCtx& c) {
  if (c.Txt(0)) PostFrnAction(c.own, 2, c.Txt(0));
  return 1;
}

int XmlCmd(FrnCmdCtx& c) {
  if (c.Txt(0)) PostFrnAction(c.own, 6, c.Txt(0));
  return 1;
}

// ==== 2. Dialogs, messages, closing ==========================================================

// An argument counts when it has a text, children or attributes.
bool Counts(EXml* a) {
  if (!a) return false;
  const zchar* v = a->GetValOrNull();
  return (v && *v) || a->GetChildCount(nullptr) > 0 || a->GetAttCount() > 0;
}

int DialogCmd(FrnCmdCtx& c) {
  PagZ* p = c.Page();
  if (p && p->RepGrp) p->RepGrp->StorePag(p->RepGrp->PagCount() - 1);
  EXml* dlg = p ? p->DlgLst : nullptr;
  if (dlg) dlg->DelChildren();
  size_t n = c.Count();
  while (n > 0 && !Counts(c.Arg(n - 1))) --n;
  bool modal = false, max = false;
  size_t next = 0;
  for (size_t i = 1; i < n; ++i) {
    const zchar* t = c.Txt(i);
    if (Is(t, u"z_modal")) {
      modal = true;
    } else if (Is(t, u"z_max")) {
      max = true;
    } else if (dlg) {
      // Options take no place: the values after them keep their order.
      dlg->GetOrAddChildAt(next++)->Copy(c.Arg(i));
    }
  }
  const zchar* name = c.Txt(0);
  if (Empty(name)) {
    PostFrnAction(c.own, 12, u"txt", u"tit", u"ok");
  } else {
    PostFrnAction(c.own, 5, name, c.Txt(1), max ? u"1" : nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, dlg);
  }
  if (modal) c.Suspend();
  return 1;
}

int MessageCmd(FrnCmdCtx& c) {
  const zchar* buttons = c.Txt(2);
  const zchar b = buttons ? buttons[0] : 0;
  if (!b || (b >= u'0' && b <= u'3')) {
    ApiTbl* api = Frn().api;
    Zwnd* z = c.own ? c.own->GetZwnd() : nullptr;
    void* owner = z ? reinterpret_cast<void*>(z->GetHnd()) : nullptr;
    const int r = api && api->MsgShow ? api->MsgShow(owner, c.Txt(0), c.Txt(1), c.Int(2)) : 0;
    c.SetResInt(r);
    return 1;
  }
  PostFrnAction(c.own, 12, c.Txt(0), c.Txt(1), buttons, c.Txt(3), c.Txt(4));
  c.Suspend();
  c.SetResInt(1);
  return 1;
}

int CloseDialogCmd(FrnCmdCtx& c) {
  PostFrnAction(c.own, 9);
  return 1;
}

int NewObjCmd(FrnCmdCtx& c) {
  if (c.Txt(0)) PostFrnAction(c.own, 10, c.Txt(0));
  return 1;
}

void Wake(Vnt2* w) {
  if (Zwnd* z = w ? w->GetZwnd() : nullptr) z->Wake(0);
}

int ExitCmd(FrnCmdCtx& c) {
  const zchar* how = c.Txt(0);
  if (!c.own) return 1;
  if (Vnt2* owner = c.own->GetOwner()) {
    PostFrnAction(owner, 9);
    if (Is(how, u"frame")) PostFrnAction(owner, 0, u"1");
    Wake(owner);
    return 1;
  }
  if (!how || Is(how, u"EnDialogo") || Is(how, u"InDialog")) return 1;
  if (Is(how, u"logout")) {
    PostFrnAction(c.own, 0, u"14");
    return 1;
  }
  const int m = TxtToInt(how);
  if (m > 0) {
    if (auto* book = Base::AsP(c.pag ? c.pag->Parent : nullptr)) book->SyncBookPart(1);
  }
  if (m == 1 || Is(how, u"Cierra") || Is(how, u"Close")) PostFrnAction(c.own, 14);
  if (Is(how, u"frame")) c.own->Exit();
  return 1;
}

int CloseEditCmd(FrnCmdCtx& c) {
  if (!c.pag) return 1;
  Base* focus = c.pag->GetFocusElm(1);
  c.pag->SetFocus(0, 0, 0);
  if (focus && focus != c.pag) focus->SetFocus(1, 0, 0);
  return 1;
}

// ==== 3. Title, page attributes, status bar, sound ===========================================

int PageNameCmd(FrnCmdCtx& c) {
  c.SetRes(c.own ? c.own->GetPagTit() : nullptr);
  return 1;
}

// FileName: the name the page was opened under, when it is shorter than 300 characters.
int FileNameCmd(FrnCmdCtx& c) {
  PagZ* p = c.Page();
  if (p && p->PagName.size() < 300) c.SetRes(p->PagName.c_str());
  return 1;
}

int PagePrmCmd(FrnCmdCtx& c) {
  c.SetRes(c.own ? c.own->GetPagAtt(c.Txt(0)) : nullptr);
  return 1;
}

int SetPageNameCmd(FrnCmdCtx& c) {
  if (!c.own) return 1;
  c.own->SetPagTit(c.Txt(0));
  PostFrnAction(c.own, 9);
  return 1;
}

int SetPagePrmCmd(FrnCmdCtx& c) {
  if (!c.own) return 1;
  c.own->SetPagAtt(c.Txt(0), c.Txt(1));
  if (Is(c.Txt(0), u"tit")) {
    if (PagZ* p = c.Page()) p->SetWndTit();
  }
  PostFrnAction(c.own, 9);
  return 1;
}

int MessageBarCmd(FrnCmdCtx& c) {
  if (c.own) c.own->SetMsgBar(c.Int(1), c.Txt(0));
  return 1;
}

int SoundCmd(FrnCmdCtx& c) {
  if (MnjWin* w = Frn().win) w->PlayBeep(c.Int(0));
  return 1;
}

// ==== 4. Scripts, libraries, timers, macros ==================================================

int ScriptCmd(FrnCmdCtx& c) {
  if (PagZ* p = c.Page()) p->CallScr(c.Txt(0));
  return 1;
}

int ScriptElmCmd(FrnCmdCtx& c) {
  const zchar* id = c.DlgName(c.Txt(0));
  Base* e = id ? Base::FindElmById(c.pag, id) : nullptr;
  if (!e) return 1;
  const zchar* event = c.Txt(1);
  const bool named = !Empty(event);
  if (!named) event = u"OnEnter";
  std::u16string script;
  const zchar* part = c.Txt(2);
  if (!Empty(part)) {
    // Only a plug-in host has items; the watch panel shares its kind and has none.
    if (ObjBs* host = AsCtlHost(e)) {
      const zchar* s = host->FindChildAtt(part, event);
      if (Empty(s) && !named) s = host->FindChildAtt(part, u"OnChange");
      if (!Empty(s)) script = s;
    }
  } else {
    const zchar* s = e->OwnAtt(event);
    if (Empty(s) && !named) s = e->OwnAtt(u"OnChange");
    if (!Empty(s)) script = s;
  }
  if (!script.empty()) {
    if (PagZ* p = c.Page()) p->CallScr(script.c_str());
  }
  return 1;
}

// Library functions that call library functions, each from a page of its own: a library
// that calls itself would load pages without end.
constexpr int kMaxLibDepth = 16;

// The function's value goes into the result; past the depth limit nothing runs and the
// result stays as it came.
int LibCmd(FrnCmdCtx& c) {
  static int depth = 0;  // user-interface thread only
  PagZ* p = c.Page();
  if (!p || depth >= kMaxLibDepth) return 1;
  ++depth;
  p->CallLibFun(c.result);
  --depth;
  return 1;
}

int TimerCmd(FrnCmdCtx& c) {
  const int index = c.Int(0);
  if (!c.own || index < 0 || index > 9) return 1;
  const zchar* secs = c.Txt(1);
  const double s = secs ? TxtToDbl(secs) : 0;
  const double msd = s * 1000;
  const int ms = msd > 0 && msd < 2147483647.0 ? static_cast<int>(msd) : 0;
  // The job is the page and a copy of the whole argument list; the window takes the copy.
  XmlTbl* xml = Frn().xml;
  EXml* job = xml ? xml->NvoElm() : nullptr;
  if (job && c.args) job->Copy(c.args);
  c.own->SetScrTimer(index, ms, c.pag, job);
  return 1;
}

int BatchCmd(FrnCmdCtx& c) {
  if (c.own) c.own->RunMacroCmd(c.Int(0), c.Txt(1), c.Int(2), c.Int(3));
  return 1;
}

}  // namespace

// ==== 5. The table ===========================================================================

// ORDER PagCmds: as the names stand in the frame-command list.
const FrnCmdRow kPagCmds[] = {
    {u"open", OpenCmd},
    {u"open2", Open2Cmd},
    {u"execute", ExecuteCmd},
    {u"readPage", ReadPageCmd},
    {u"connectServer", ReadPageCmd},
    {u"edit", EditCmd},
    {u"mainPag", MainPagCmd},
    {u"subPag", SubPagCmd},
    {u"xml", XmlCmd},
    {u"dialog", DialogCmd},
    {u"message", MessageCmd},
    {u"closeDialog", CloseDialogCmd},
    {u"CloseDialog", CloseDialogCmd},
    {u"NewObj", NewObjCmd},
    {u"exit", ExitCmd},
    {u"closeEdit", CloseEditCmd},
    {u"PageName", PageNameCmd},
    {u"PagePrm", PagePrmCmd},
    {u"setPageName", SetPageNameCmd},
    {u"setPagePrm", SetPagePrmCmd},
    {u"FileName", FileNameCmd},
    {u"message_stt", MessageBarCmd},
    {u"messageBar", MessageBarCmd},
    {u"sound", SoundCmd},
    {u"script", ScriptCmd},
    {u"scriptElm", ScriptElmCmd},
    {u"lib", LibCmd},
    {u"timer", TimerCmd},
    {u"batch", BatchCmd},
};
const size_t kPagCmdCount = std::size(kPagCmds);
static_assert(std::size(kPagCmds) == 29, "every page and window command has a row");
