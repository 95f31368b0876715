// Frame commands for element values and page variables: queries and updates through the
// page's elements with the variable store behind them, attributes, the input focus, dialog
// strings and page parameters.
//
// Index
//   1. Helpers
//   2. Value queries
//   3. Value updates
//   4. Element operations
//   5. Dialog strings and parameters
//   6. The table
#include <iterator>
#include <string>
#include <string_view>

#include "ctl/ObjBs.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/BaseE.h"
#include "zfrn/pages/bridge/FrnCmdFamilies.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"

// ==== 1. Helpers =============================================================================

namespace {

// Walks only as far as the two agree: every frn.get asks this of its name, and a literal
// prefix is never measured.
bool StartsWith(const zchar* s, const zchar* prefix) {
  if (!s) return false;
  for (; *prefix; ++prefix, ++s) {
    if (*s != *prefix) return false;
  }
  return true;
}

bool Empty(const zchar* s) { return !s || !*s; }

// An element made and freed through the library's table, for records built on the way.
struct TmpElm {
  EXml* e = nullptr;
  TmpElm() {
    if (XmlTbl* xml = Frn().xml) e = xml->NvoElm();
  }
  ~TmpElm() {
    if (e) Frn().xml->DelElm(e);
  }
  TmpElm(const TmpElm&) = delete;
  TmpElm& operator=(const TmpElm&) = delete;
};

// ==== 2. Value queries =======================================================================

// A query whose id is the text of argument 0 and whose list is the call's arguments.
int QueryArgs(FrnCmdCtx& c, int mode) {
  c.Query(mode, c.Txt(0), nullptr, c.args);
  return 1;
}

int NCmd(FrnCmdCtx& c) {
  if (!c.Query(1, c.Txt(0), nullptr, c.args)) {
    if (PagZ* p = c.Page()) p->GetVarCount(c.result, c.args);
  }
  return 1;
}

// The elements are asked for id with the blank result; only the variable store writes the
// room.
int GetById(FrnCmdCtx& c, const zchar* id) {
  if (!c.Query(2, id, nullptr, c.args)) {
    if (PagZ* p = c.Page()) {
      if (c.room) p->GetVarInRoom(c.result, c.room, c.inRoom, c.args);
      else p->GetVar(c.result, c.args);
    }
  }
  return 1;
}

int GetCmd(FrnCmdCtx& c) {
  const zchar* name = c.FirstTxt();
  if (!name) name = u"";
  // A dialog's own parameter names answer themselves.
  if (StartsWith(name, u"_paramDlg")) {
    c.SetRes(name);
    return 1;
  }
  if (!StartsWith(name, u"_strDlg")) return GetById(c, name);
  // The replacement lives in the dialog strings: copy it before the query may change them.
  const zchar* s = c.DlgName(name);
  const std::u16string id = s ? s : u"";
  return GetById(c, s ? id.c_str() : nullptr);
}

int GetPrvCmd(FrnCmdCtx& c) {
  if (!c.Query(3, c.Txt(0), nullptr, c.args)) {
    if (PagZ* p = c.Page()) p->GetVar(c.result, c.args);
  }
  return 1;
}

int GetMCmd(FrnCmdCtx& c) {
  c.Query(5, c.Txt(0), c.Txt(1), nullptr);
  return 1;
}

int GetICmd(FrnCmdCtx& c) { return QueryArgs(c, 8); }
int GetJCmd(FrnCmdCtx& c) { return QueryArgs(c, 9); }
int GetIdICmd(FrnCmdCtx& c) { return QueryArgs(c, 10); }
int GetIdJCmd(FrnCmdCtx& c) { return QueryArgs(c, 11); }

int GetPosCmd(FrnCmdCtx& c) {
  c.Query(12, nullptr, nullptr, c.args);
  return 1;
}

// ==== 3. Value updates =======================================================================

int SetCmd(FrnCmdCtx& c) {
  const size_t n = c.Count();
  for (size_t p = 0; p < n; p += 2) {
    EXml* nameArg = c.Arg(p);
    std::u16string name = nameArg && nameArg->GetVal() ? nameArg->GetVal() : u"";
    if (StartsWith(name.c_str(), u"_strDlg")) {
      const zchar* s = c.DlgName(name.c_str());
      name = s ? s : u"";
    }
    EXml* value = c.Arg(p + 1);
    if (!c.Update(1, name.c_str(), value, c.args, 0, -1) && value) {
      if (PagZ* p2 = c.Page()) p2->SetVar(name.c_str(), value, nullptr);
    }
  }
  return 1;
}

int Set2Cmd(FrnCmdCtx& c) {
  Base* encl = c.pag ? c.pag->Parent : nullptr;
  auto* target = Base::AsE(encl);
  const zchar* tag = encl ? encl->GetName() : nullptr;
  if (!target || !tag || TxtCmp(tag, u"pag") != 0) {
    c.SetRes(u"");
    return 1;
  }
  const size_t n = c.Count();
  for (size_t p = 0; p < n; p += 2) c.UpdateOn(target, 0, c.Txt(p), c.Arg(p + 1), nullptr, 0, -1);
  return 1;
}

int SetMCmd(FrnCmdCtx& c) {
  const size_t n = c.Count();
  const zchar* id = c.Txt(0);
  for (size_t i = 1; i < n; ++i) c.Update(4, id, c.Arg(i), nullptr, 0, static_cast<int>(i) - 1);
  return 1;
}

int SetXCmd(FrnCmdCtx& c) {
  PagZ* p = c.Page();
  if (c.Count() == 1) {
    if (p) p->LoadXmlVals(c.args);
    return 1;
  }
  const zchar* id = c.Txt(1);
  if (!c.Update(3, id, c.Arg(0), c.args, 0, -1) && p) p->SetVar(id, nullptr, c.args);
  return 1;
}

int RstCmd(FrnCmdCtx& c) {
  const zchar* id = c.Txt(0);
  if (!id) return 1;
  if (!c.Update(9, id, nullptr, c.args, 0, -1)) {
    if (PagZ* p = c.Page()) p->DelVar(id);
  }
  return 1;
}

int UpdateArgs(FrnCmdCtx& c, int mode, EXml* value) {
  c.Update(mode, c.Txt(0), value, c.args, 0, -1);
  return 1;
}

int AppendCmd(FrnCmdCtx& c) { return UpdateArgs(c, 15, c.args); }
int GridCmd(FrnCmdCtx& c) { return UpdateArgs(c, 16, nullptr); }
int LoadTableCmd(FrnCmdCtx& c) { return UpdateArgs(c, 13, nullptr); }
int SaveTableCmd(FrnCmdCtx& c) { return UpdateArgs(c, 14, nullptr); }
int PrintCmd(FrnCmdCtx& c) { return UpdateArgs(c, 10, nullptr); }

// ==== 4. Element operations ==================================================================

int GetAttCmd(FrnCmdCtx& c) {
  if (auto* e = Base::AsE(c.pag)) {
    e->GetAttById(c.Txt(0), c.Txt(1), c.result, c.Txt(2), c.Txt(3));
  }
  return 1;
}

int SetAttCmd(FrnCmdCtx& c) {
  if (auto* e = Base::AsE(c.pag)) {
    e->SetAttById(c.Txt(0), c.Txt(1), c.Txt(2), c.result, c.Txt(3), c.Txt(4));
  }
  return 1;
}

void MarkPosByScr(Base* pag) {
  if (auto* g = dynamic_cast<Grupo*>(pag)) g->PosByScr = 1;
}

int SetPosCmd(FrnCmdCtx& c) {
  int internal = 0;
  std::u16string row, col, val;
  bool hasVal = false;
  const zchar* pos[3] = {nullptr, nullptr, nullptr};
  size_t npos = 0;
  std::u16string posTxt[3];
  for (size_t i = 0; i < c.Count(); ++i) {
    const zchar* a = c.Txt(i);
    const size_t len = a ? TxtLen(a) : 0;
    if (len >= 10 && StartsWith(a, u"internal:")) {
      internal = a[9] == u'Y' || a[9] == u'y';
    } else if (len >= 5 && (StartsWith(a, u"ren:") || StartsWith(a, u"col:"))) {
      const zchar* v = a + 4;
      if (*v == u'\'') ++v;
      (a[0] == u'r' ? row : col) = v;
    } else if (len >= 5 && StartsWith(a, u"val:")) {
      val = a + 4;
      hasVal = true;
    } else if (npos < 3) {
      posTxt[npos] = a ? a : u"";
      pos[npos] = a ? posTxt[npos].c_str() : nullptr;
      ++npos;
    }
  }
  // Tagged items win over positional ones of the same place.
  const zchar* r = !row.empty() ? row.c_str() : pos[1];
  const zchar* cl = !col.empty() ? col.c_str() : pos[2];
  if (c.pag) c.pag->ExecById(pos[0], r, cl, internal, hasVal ? val.c_str() : nullptr);
  if (!internal) MarkPosByScr(c.pag);
  return 1;
}

// "set" and "setX" items take their value from a "val" child, which the "val" attribute
// fills when the child is empty.
EXml* ItemVal(EXml* item) {
  EXml* v = item->GetChild(u"val", 0, 1, 0);
  const zchar* att = item->GetAttVal(u"val");
  if (att && *att && Empty(v->GetValOrNull())) v->SetVal(att);
  return v;
}

void ExeItem(FrnCmdCtx& c, EXml* item) {
  const zchar* mode = item->GetAttValOrNull(u"mode");
  if (!mode) return;
  auto* e = Base::AsE(c.pag);
  if (TxtCmp(mode, u"set") == 0) {
    c.Update(1, item->GetAttVal(u"id"), ItemVal(item), c.args, 0, -1);
  } else if (TxtCmp(mode, u"setAtt") == 0) {
    if (e) {
      e->SetAttById(item->GetAttVal(u"id"), item->GetAttVal(u"att"), item->GetAttVal(u"val"),
                    c.result, item->GetAttValOrNull(u"iCl"), item->GetAttValOrNull(u"iRn"));
    }
  } else if (TxtCmp(mode, u"setPos") == 0) {
    const zchar* val = item->GetAttVal(u"val");
    if (c.pag) {
      c.pag->ExecById(item->GetAttVal(u"id"), item->GetAttVal(u"row"), item->GetAttVal(u"col"),
                      item->GetAttInt(u"internal"), Empty(val) ? nullptr : val);
    }
  } else if (TxtCmp(mode, u"setX") == 0) {
    if (item->GetChildCount(nullptr) == 1) {
      if (PagZ* p = c.Page()) p->LoadXmlVals(item);
      return;
    }
    EXml* v = ItemVal(item);
    TmpElm list;
    if (!list.e) return;
    list.e->AddChildCopy(v, 0);
    const zchar* id = item->GetAttVal(u"id");
    if (!Empty(id)) {
      EXml* idc = list.e->AddChild(u"id", id);
      const zchar* rowTxt = item->GetAttVal(u"row");
      if (!Empty(rowTxt)) {
        EXml* ren = idc->AddChild(u"ren", rowTxt);
        const zchar* colTxt = item->GetAttVal(u"col");
        if (!Empty(colTxt)) ren->AddChild(u"col", colTxt);
      }
    }
    c.Update(3, id, item->GetChildAt(0), list.e, 0, -1);
  }
}

int ExeCmd(FrnCmdCtx& c) {
  EXml* lst = c.Arg(0);
  if (!lst) return 1;
  // Items are read by index: an item may add a "val" child to itself, never to the list.
  for (size_t i = 0; i < lst->GetChildCount(nullptr); ++i) ExeItem(c, lst->GetChildAt(i));
  return 1;
}

int MacroCmd(FrnCmdCtx& c) {
  if (auto* e = Base::AsE(c.pag)) e->SortRows(c.Txt(0), c.Txt(1), c.Txt(2), c.args);
  return 1;
}

int DataPagCmd(FrnCmdCtx& c) {
  if (auto* e = Base::AsE(c.pag); e && c.result) e->AddFormVal(c.result, 0, 0);
  return 1;
}

// ==== 5. Dialog strings and parameters =======================================================

int StrDlgCmd(FrnCmdCtx& c) {
  PagZ* p = c.Page();
  const int n = c.Int(0);
  EXml* dlg = p ? p->DlgLst : nullptr;
  if (dlg && c.result && n >= 0 && static_cast<size_t>(n) < dlg->GetChildCount(nullptr)) {
    c.result->Copy(dlg->GetChildAt(static_cast<size_t>(n)));
  }
  return 1;
}

int ParamTreeCmd(FrnCmdCtx& c) {
  PagZ* p = c.Page();
  c.SetRes(p ? p->GetPrm(c.Int(0)) : u"");
  return 1;
}

int ParamCmd(FrnCmdCtx& c) {
  PagZ* p = c.Page();
  const int i = c.Int(0);
  if (c.own && !c.own->GetOwner() && p && !p->RightPag) {
    if (p->StartFlag) c.SetRes(c.own->GetCmdArg(12 + i));
    return 1;
  }
  const zchar* prm = p ? p->GetPrm(i) : nullptr;
  if (!Empty(prm)) {
    c.SetRes(prm);
    return 1;
  }
  EXml* lst = c.own ? c.own->GetDlgArg() : nullptr;
  if (!c.result) return 1;
  if (lst && i >= 0 && static_cast<size_t>(i) < lst->GetChildCount(nullptr)) {
    c.result->Copy(lst->GetChildAt(static_cast<size_t>(i)));
  } else {
    c.result->Clear();
  }
  return 1;
}

int NParamCmd(FrnCmdCtx& c) {
  PagZ* p = c.Page();
  int n = p ? p->GetPrmCount() : 0;
  if (n == 0 && c.own) {
    if (EXml* lst = c.own->GetDlgArg()) n = static_cast<int>(lst->GetChildCount(nullptr));
  }
  c.SetResInt(n);
  return 1;
}

}  // namespace

// ==== 6. The table ===========================================================================

// ORDER ValCmds: as the names stand in the frame-command list ("setImg" has no branch).
const FrnCmdRow kValCmds[] = {
    {u"N", NCmd},           {u"get", GetCmd},           {u"getPrv", GetPrvCmd},
    {u"getM", GetMCmd},     {u"getI", GetICmd},         {u"getJ", GetJCmd},
    {u"getIdI", GetIdICmd}, {u"getIdJ", GetIdJCmd},     {u"getPos", GetPosCmd},
    {u"set", SetCmd},       {u"set2", Set2Cmd},         {u"setM", SetMCmd},
    {u"setX", SetXCmd},     {u"rst", RstCmd},           {u"append", AppendCmd},
    {u"grid", GridCmd},     {u"loadTable", LoadTableCmd}, {u"saveTable", SaveTableCmd},
    {u"print", PrintCmd},   {u"getAtt", GetAttCmd},     {u"setAtt", SetAttCmd},
    {u"setPos", SetPosCmd}, {u"exe", ExeCmd},           {u"macro", MacroCmd},
    {u"strDlg", StrDlgCmd}, {u"dataPag", DataPagCmd},   {u"paramTree", ParamTreeCmd},
    {u"Param", ParamCmd},   {u"param", ParamCmd},       {u"nParam", NParamCmd},
};
const size_t kValCmdCount = std::size(kValCmds);
static_assert(std::size(kValCmds) == 30, "31 value names, setImg without a branch");
