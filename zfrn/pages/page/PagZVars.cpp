// The page's frame-command context: the command name and its arguments, the page
// variables, the parameters, the value record, script library pages; the local page-file
// services of the script bridge; the report settings.
#include <memory>
#include <string>

#include "api/ApiTbl.h"
#include "scr/MnjScr.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/BaseE.h"
#include "zfrn/pages/page/PagFiles.h"
#include "zfrn/pages/page/PagTxt.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// e read in one call.
EXmlLeaf LeafOf(EXml* e) {
  EXmlLeaf leaf;
  e->GetLeaf(&leaf);
  return leaf;
}

// The variable v (null: none) into a cleared result: 1 when there is one.
int PutVar(EXml* result, EXml* v) {
  if (!v) return 0;
  if (!result) return 1;
  if (const EXmlLeaf leaf = LeafOf(v); leaf.Plain()) {
    result->SetName(leaf.name);
    result->SetVal(leaf.val);
  } else {
    result->Copy(v);
  }
  return 1;
}

bool InList(EXml* e, EXml* list) {
  const size_t n = list ? list->GetChildCount(nullptr) : 0;
  for (size_t i = 0; i < n; ++i) {
    if (list->GetChildAt(i) == e) return true;
  }
  return false;
}

// The variable at the path of the arguments' values (from the first), or null; the memo
// is refreshed for a one-step path.
[[gnu::noinline]] EXml* LookUpVar(EXml* vars, EXml* args, PagZ::VarMemo& memo) {
  const size_t n = args->GetChildCount(nullptr);
  if (n == 0) return nullptr;
  if (n == 1) {
    EXml* arg = args->GetChildAt(0);
    const uint64_t argsStamp = args->GetKidsStamp();
    memo.argsStamp = 0;
    if (argsStamp) memo.args = args, memo.arg = arg, memo.argsStamp = argsStamp;
    const zchar* name = arg->GetVal();
    const uint64_t stamp = vars->GetKidsStamp();
    EXml* v = vars->GetChild(name, 0, 0, 0);
    memo.stamp = 0;
    if (stamp) {
      memo.name = name;
      memo.list = vars, memo.var = v, memo.stamp = stamp;
    }
    return v;
  }
  EXml* at = vars;
  for (size_t i = 0; i < n && at; ++i) {
    at = at->GetChild(args->GetChildAt(i)->GetVal(), 0, 0, 0);
  }
  return at;
}

// As LookUpVar. A script asks one name over and over: a one-step path is answered from the
// memo while the variables' kids stamp says that their children are as they were, and the
// arguments' that they still hold the one child (refilled in place call after call).
inline EXml* VarAt(EXml* vars, EXml* args, PagZ::VarMemo& memo) {
  if (!vars || !args) return nullptr;
  const uint64_t argsStamp = args->GetKidsStamp();
  if (argsStamp && argsStamp == memo.argsStamp && args == memo.args) {
    const zchar* name = memo.arg->GetVal();
    const uint64_t stamp = vars->GetKidsStamp();
    if (stamp && stamp == memo.stamp && vars == memo.list && SameTxt(memo.name, name)) return memo.var;
  }
  return LookUpVar(vars, args, memo);
}

// The separators of a parameter text: commas outside single quotes.
template <class Fn>
void EachPrm(const std::u16string& text, Fn fn) {
  if (text.empty()) return;
  bool quoted = false;
  size_t start = 0;
  int index = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == u'\'') quoted = !quoted;
    if (i == text.size() || (text[i] == u',' && !quoted)) {
      if (!fn(index++, start, i)) return;
      start = i + 1;
    }
  }
}

// A name resolved into the local copy folder, '\' separated; empty when refused.
std::u16string CopyPath(Vnt2* wnd, const zchar* name) {
  zchar path[kPagPathMax];
  if (!wnd || !name || !*name || !GetPagPath(wnd, name, kPathTemp, path)) return u"";
  std::u16string p = path;
  for (zchar& c : p) {
    if (c == u'/') c = u'\\';
  }
  return p;
}

// The whole text of a file, or the empty text.
std::u16string ReadWhole(const std::u16string& path, uint32_t* crc) {
  std::u16string text;
  ReadPagFile(path, &text, crc);
  return text;
}

}  // namespace

// ==== Frame-command context ===================================================================

int PagZ::GetVarCount(EXml* result, EXml* args) {
  EXml* v = VarAt(VarLst, args, varMemo_);
  if (result) result->Clear();
  if (!v) return 0;
  if (result) result->SetValInt(static_cast<int>(v->GetChildCount(nullptr)));
  return 1;
}

int PagZ::GetVar(EXml* result, EXml* args) {
  // A result of name and value alone that is none of the path's steps: clearing it first
  // or last is one, so a plain variable is written over its name and value, in their room.
  // A result without a value has no room to keep.
  EXmlLeaf held;
  if (result) result->GetLeaf(&held);
  if (result && held.val && held.Plain() && !InList(result, args)) {
    EXml* v = VarAt(VarLst, args, varMemo_);
    const EXmlLeaf leaf = v && v != result ? LeafOf(v) : EXmlLeaf();
    if (v && v != result && leaf.Plain()) {
      if (!SameTxt(held.name, leaf.name)) result->SetName(leaf.name);
      result->SetVal(leaf.val);
      return 1;
    }
    result->Clear();
    if (!v) return 0;
    if (v != result) result->Copy(v);
    return 1;
  }
  if (result) result->Clear();
  return PutVar(result, VarAt(VarLst, args, varMemo_));
}

int PagZ::GetVarInRoom(EXml* blank, EXml* room, int* inRoom, EXml* args) {
  // The result is the caller's own, none of the path's steps: the lookup may come first.
  EXml* v = VarAt(VarLst, args, varMemo_);
  const EXmlLeaf leaf = v ? LeafOf(v) : EXmlLeaf();
  if (!v || !leaf.Plain()) {
    if (blank) blank->Clear();  // what an element that did not answer may have left
    return PutVar(blank, v);
  }
  if (!SameTxt(room->GetNameOrNull(), leaf.name)) room->SetName(leaf.name);
  // The room of the last read of the same variable mostly holds its value already.
  if (!HoldsTxt(room->GetValOrNull(), leaf.val)) room->SetVal(leaf.val);
  *inRoom = 1;
  return 1;
}

int PagZ::SetVar(const zchar* name, EXml* src, EXml* args) {
  if (!VarLst || !name) return 1;
  EXml* var = VarLst->GetChild(name, 0, 1, 0);
  if (!var) return 1;
  if (src) {
    var->Copy(src);
    var->SetName(name);
    return 1;
  }
  // The path from the third argument on; its end takes the first argument's value and
  // children.
  if (args && args->GetChildCount(nullptr) > 0) var->SetPath(args->GetChildAt(0), 2, args);
  return 1;
}

int PagZ::DelVar(const zchar* name) {
  EXml* var = VarLst && name ? VarLst->GetChild(name, 0, 0, 0) : nullptr;
  if (var) var->Clear();
  return 1;
}

int PagZ::GetPrmCount() {
  int count = 0;
  EachPrm(PrmTxt, [&](int, size_t, size_t) {
    ++count;
    return true;
  });
  return count;
}

const zchar* PagZ::GetPrm(int i) {
  OutTxt.clear();
  EachPrm(PrmTxt, [&](int index, size_t from, size_t to) {
    if (index != i) return true;
    for (size_t k = from; k < to; ++k) {
      if (PrmTxt[k] != u'\'') OutTxt += PrmTxt[k];
    }
    return false;
  });
  return OutTxt.c_str();
}

int PagZ::LoadXmlVals(EXml* record) {
  EXml* vals = record && record->GetChildCount(nullptr) ? record->GetChildAt(0) : nullptr;
  if (!vals) return 1;
  if (VarLst) VarLst->Clear();
  for (size_t i = 0; i < vals->GetChildCount(nullptr); ++i) {
    EXml* v = vals->GetChildAt(i);
    ValRecArgs a;
    a.id = v->GetName();
    a.rec = v;
    a.mode = 8;
    ReadValRec(&a);
  }
  const Att* onEnter = FindAtt(u"OnEnter");
  const zchar* call = onEnter ? onEnter->GetStr(kSlotText) : nullptr;
  if (call && *call) CallScr(call);
  else Base::Invalidate(this);
  return 1;
}

int PagZ::CallLibFun(void* caller) {
  if (!ArgLst || ArgLst->GetChildCount(nullptr) == 0 || !Wnd) return 1;
  const std::u16string lib = ArgLst->GetChildAt(0)->GetVal();
  const std::u16string fun =
      ArgLst->GetChildCount(nullptr) > 1 ? ArgLst->GetChildAt(1)->GetVal() : u"";
  zchar path[kPagPathMax];
  if (!GetPagPath(Wnd, lib.c_str(), kPathServer, path)) path[0] = 0;
  PagZ* page = nullptr;
  for (const auto& p : LibPags) {
    if (p->PagPath == path) {
      page = p.get();
      break;
    }
  }
  if (!page) {
    LibPags.push_back(std::make_unique<PagZ>(0, nullptr, Wnd, this));
    page = LibPags.back().get();
    PagLoadArgs a;
    a.name = lib.c_str();
    a.repaint = 0;
    page->LoadPag(a);
    // Found again by the path the name resolves to, whatever the server called the page.
    page->PagPath = path;
  }
  MnjScr* scr = Frn().scr;
  if (!scr) return 1;
  int done = 0, steps = 0;
  return scr->ExecFun(page->ScrObj, fun.c_str(), 1, 1, &done, &steps, nullptr, caller,
                      static_cast<EXml*>(caller), ArgLst);
}

// ==== Local page files ========================================================================

int PagZ::GetPagCrc(const zchar* name, uint32_t* crc, const zchar** cssName, uint32_t* cssCrc) {
  if (crc) *crc = 0;
  if (cssCrc) *cssCrc = 0;
  if (cssName) *cssName = nullptr;
  const std::u16string text = ReadWhole(CopyPath(Wnd, name), crc);
  OutTxt = PagCssName(text);
  if (OutTxt.empty()) return 1;
  ReadWhole(CopyPath(Wnd, OutTxt.c_str()), cssCrc);
  if (cssName) *cssName = OutTxt.c_str();
  return 1;
}

int PagZ::ReadPagTxt(const zchar* name, const zchar** text) {
  OutTxt = ReadWhole(CopyPath(Wnd, name), nullptr);
  if (text) *text = OutTxt.c_str();
  return 1;
}

int PagZ::GetPagCssName(const zchar* name, const zchar** cssName) {
  if (cssName) *cssName = nullptr;
  OutTxt = PagCssName(ReadWhole(CopyPath(Wnd, name), nullptr));
  if (!OutTxt.empty() && cssName) *cssName = OutTxt.c_str();
  return 1;
}

void PagZ::SavePagTxt(const zchar* name1, const zchar* text1, const zchar* name2,
                      const zchar* text2) {
  ApiTbl* api = Frn().api;
  if (!api || !api->TxtSave) return;
  for (auto [name, text] : {std::pair{name1, text1}, std::pair{name2, text2}}) {
    if (!name || !*name || !text || !*text) continue;
    const std::u16string path = CopyPath(Wnd, name);
    if (!path.empty()) api->TxtSave(path.c_str(), text, 1);
  }
}

// ==== Report ==================================================================================

int PagZ::SetRepPage(const zchar* printer, int paper, int width, int height, int left,
                     int right, int top, int bottom, int pctX, int pctY, int landscape,
                     int reserved, int color, int prompt, int copies, int first, int last,
                     int collate, int mult, const zchar* docName) {
  if (!RepGrp) return 0;
  RepGrp->SetRepPage(printer, paper, width, height, left, right, top, bottom, pctX, pctY,
                     landscape, reserved, color, prompt, copies, first, last, collate, mult,
                     docName);
  return 1;
}

void PagZ::DelOwnerReps() {
  Vnt2* w = Wnd ? Wnd->GetOwner() : nullptr;
  for (int i = 0; w && i < kMaxElmDepth; ++i, w = w->GetOwner()) {
    if (auto* p = dynamic_cast<PagZ*>(w->GetPag(3))) {
      delete p->RepGrp;
      p->RepGrp = nullptr;
    }
  }
}
