// The frame-command protocol: argument access, value queries and updates, posted actions,
// and the name index over every family of commands.
#include "zfrn/pages/bridge/FrnCmd.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "shared/ztext.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "zfrn/elements/BaseE.h"
#include "zfrn/pages/bridge/FrnCmdFamilies.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/Vnt2.h"

// ==== Arguments and targets ==================================================================

size_t FrnCmdCtx::Count() const { return args ? args->GetChildCount(nullptr) : 0; }

EXml* FrnCmdCtx::Arg(size_t i) const { return args ? args->GetChildAt(i) : nullptr; }

const zchar* FrnCmdCtx::Txt(size_t i) const {
  EXml* a = Arg(i);
  return a ? a->GetVal() : nullptr;
}

const zchar* FrnCmdCtx::FirstTxt() const { return arg0 ? arg0->GetVal() : Txt(0); }

int FrnCmdCtx::Int(size_t i) const { return TxtToInt(Txt(i)); }

Vnt2* FrnCmdCtx::OwnerOrOwn() const {
  if (!own) return nullptr;
  return own->GetOwner() ? own->GetOwner() : own;
}

PagZ* FrnCmdCtx::Page() const { return page && page == pag ? page : dynamic_cast<PagZ*>(pag); }

void FrnCmdCtx::SetRes(const zchar* text) const {
  if (result) result->SetVal(text ? text : u"");
}

void FrnCmdCtx::SetResInt(int v) const {
  if (result) result->SetValInt(v);
}

void FrnCmdCtx::Suspend() const {
  if (wait) *wait = 1;
}

namespace {

// Kept out of Query, so that a query the page can skip sets up no arguments.
[[gnu::noinline]] int AskValue(Base* target, int qmode, const zchar* id, EXml* rec,
                               const zchar* extra, EXml* list) {
  BaseE* e = Base::AsE(target);
  if (!e) return 0;
  ValRecArgs a;
  a.id = id;
  a.rec = rec;
  a.extra = extra;
  a.mode = qmode;
  a.args = list;
  return e->WriteValRec(&a);
}

}  // namespace

int FrnCmdCtx::Query(int qmode, const zchar* id, const zchar* extra, EXml* list) const {
  // A script reading its variables asks the page's elements first for an id none has.
  if (page && page == pag && page->NoValueAnswer(qmode, id)) return 0;
  return AskValue(pag, qmode, id, result, extra, list);
}

int FrnCmdCtx::Update(int umode, const zchar* id, EXml* value, EXml* list, int idxA,
                      int idxB) const {
  return UpdateOn(pag, umode, id, value, list, idxA, idxB);
}

int FrnCmdCtx::UpdateOn(Base* target, int umode, const zchar* id, EXml* value, EXml* list,
                        int idxA, int idxB) const {
  BaseE* e = Base::AsE(target);
  if (!e) return 0;
  ValRecArgs a;
  a.id = id;
  a.rec = value;
  a.mode = umode;
  a.args = list;
  // The engine's run state, handed to the controls unchanged (the flags by their values:
  // a control never writes them).
  a.ctx[0] = mode;
  a.ctx[1] = restart;
  a.ctx[2] = ok ? *ok : 0;
  a.ctx[3] = steps ? *steps : 0;
  a.ctx[4] = 0;
  a.idxA = idxA;
  a.idxB = idxB;
  return e->ReadValRec(&a);
}

const zchar* FrnCmdCtx::DlgName(const zchar* name) const {
  static constexpr std::u16string_view kPrefix = u"_strDlg";
  if (!name || std::u16string_view(name).substr(0, kPrefix.size()) != kPrefix) return name;
  PagZ* p = Page();
  EXml* dlg = p ? p->DlgLst : nullptr;
  const int n = TxtToInt(name + kPrefix.size());
  if (!dlg || n < 0 || static_cast<size_t>(n) >= dlg->GetChildCount(nullptr)) return nullptr;
  return dlg->GetChildAt(static_cast<size_t>(n))->GetVal();
}

// ==== Posted actions =========================================================================

int PostFrnAction(Vnt2* wnd, int code, const zchar* p1, const zchar* p2, const zchar* p3,
                  const zchar* p4, const zchar* p5, const zchar* p6, const zchar* p7,
                  const zchar* p8, EXml* xml) {
  VnEvntGrp* q = wnd ? wnd->GetEvnts() : nullptr;
  if (!q) return 0;
  q->AddAction(code, 0, p1, p2, p3, p4, p5, p6, p7, p8, nullptr, xml);
  if (Zwnd* z = wnd->GetZwnd()) z->Wake(0);
  return 1;
}

// ==== The name index =========================================================================

FrnCmdFn FindFrnCmd(const zchar* name) {
  if (!name) return nullptr;
  // Built once from every family; a name listed twice keeps its first row.
  static const std::unordered_map<std::u16string_view, FrnCmdFn> index = [] {
    std::unordered_map<std::u16string_view, FrnCmdFn> m;
    for (const FrnCmdFamily& f : FrnCmdFamilies()) {
      for (size_t i = 0; i < f.count; ++i) m.emplace(f.rows[i].name, f.rows[i].run);
    }
    return m;
  }();
  // A script calls one command many times over: the last name found is kept.
  thread_local std::u16string lastName;
  thread_local FrnCmdFn lastFn = nullptr;
  if (lastFn && lastName == name) return lastFn;
  auto it = index.find(name);
  if (it == index.end()) return nullptr;
  lastName = name;
  lastFn = it->second;
  return lastFn;
}
