// The script bridge: every request of the script engine reaches pages, windows, reports and
// files through here.
//
// Index
//   1. The frame-command names
//   2. Messages, waits and sounds
//   3. Frame commands on the page and on the owner window
//   4. Window state
//   5. Local page files
//   6. Reports
//   7. Configuration and login
//   8. XML files and documents
//   9. Tables and the rest
#include "zfrn/pages/bridge/MnjFrnScr2.h"

#include <atomic>
#include <exception>
#include <iterator>
#include <memory>

#include "api/ApiTbl.h"
#include "ctl/BotonVrt.h"
#include "shared/PathName.h"
#include "shared/ztext.h"
#include "win/MnjWin.h"
#include "win/Zwnd.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/elements/BaseE.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/pages/bridge/FrnCmd.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/Vnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// ORDER FrnCmd: the frame commands a script may call on frn or on an FRNTP object, grouped
// as their families are: values and variables, pages and windows, files and tools,
// configuration, reports and properties.
constexpr std::u16string_view kFrnCmds[] = {
    u"N", u"get", u"getPrv", u"getM", u"getI", u"getJ", u"getIdI", u"getIdJ", u"getPos",
    u"set", u"set2", u"setM", u"setX", u"rst", u"append", u"grid", u"loadTable", u"saveTable",
    u"print", u"getAtt", u"setAtt", u"setImg", u"setPos", u"exe", u"macro", u"strDlg",
    u"dataPag", u"paramTree", u"Param", u"param", u"nParam",
    u"open", u"open2", u"execute", u"readPage", u"connectServer", u"edit", u"mainPag",
    u"subPag", u"xml", u"dialog", u"message", u"closeDialog", u"CloseDialog", u"NewObj",
    u"exit", u"closeEdit", u"PageName", u"PagePrm", u"setPageName", u"setPagePrm", u"FileName",
    u"message_stt", u"messageBar", u"sound", u"script", u"scriptElm", u"lib", u"timer",
    u"batch",
    u"savePag", u"openFile", u"SaveAs", u"saveAs", u"selectFromTo", u"goToLine", u"getSearch",
    u"setSearch", u"edttree", u"edtreference", u"fonts", u"fontsize", u"export", u"wizard",
    u"test", u"type", u"ZWS", u"ZNet",
    u"config", u"configSet", u"rstSrvData", u"getParamRep", u"setParamRep", u"printExe",
    u"PagRep", u"GoToRep", u"ObjAtt", u"ObjSize", u"ObjColor", u"ObjFont", u"ObjPrm",
    u"BreakExe", u"setObjAtt", u"setObjSize", u"setObjColor", u"setObjFont", u"setObjPrm",
    u"setBreakExe", u"GrpAtt", u"GrpSize", u"GrpColor", u"GrpFont", u"GrpPrm", u"setGrpAtt",
    u"setGrpSize", u"setGrpColor", u"setGrpFont", u"setGrpPrm",
};
static_assert(std::size(kFrnCmds) == 108, "107 frame commands and FileName");

// The engine hands back the page it was given: the page element of the calling script.
PagZ* PagOf(ScrPage page) { return static_cast<PagZ*>(page); }
Vnt2* WndOf(ScrPage page) { return page ? PagOf(page)->Wnd : nullptr; }
Vnt2* OwnerOf(ScrPage page) {
  Vnt2* w = WndOf(page);
  return w ? w->GetOwner() : nullptr;
}

void* OwnerHnd(Vnt2* w) {
  Zwnd* z = w ? w->GetZwnd() : nullptr;
  return z ? reinterpret_cast<void*>(z->GetHnd()) : nullptr;
}

void SetEmpty(EXml* e) {
  if (e) e->SetVal(u"");
}

}  // namespace

// ==== 1. The frame-command names =============================================================

int MnjFrnScr2::IsFrnCmdName(std::u16string_view name) {
  for (std::u16string_view c : kFrnCmds) {
    if (c == name) return 1;
  }
  return 0;
}

int MnjFrnScr2::IsFrnCmd(ScrPage page, const zchar* name) {
  return page && name && IsFrnCmdName(name) ? 1 : 0;
}

int MnjFrnScr2::IsFrnCmdP(ScrPage page, const zchar* name) { return IsFrnCmd(page, name); }

// ==== 2. Messages, waits and sounds ==========================================================

int MnjFrnScr2::ShowErr(ScrPage page, const zchar* text, int) {
  if (!page) return 1;
  try {
    if (Vnt2* w = WndOf(page)) w->SetMsgBar(1, text);
    PlayBeep(1);
  } catch (...) {
    return 0;
  }
  return 1;
}

void MnjFrnScr2::WaitMs(int ms) {
  if (ApiTbl* api = Frn().api) api->ThrSleep(ms);
}

void MnjFrnScr2::PlayBeep(int kind) {
  if (MnjWin* win = Frn().win) win->PlayBeep(kind);
}

void MnjFrnScr2::ShowSrtErr(ScrPage page, const zchar* text, int) {
  if (!page) return;
  if (ApiTbl* api = Frn().api; api && api->MsgShow) {
    api->MsgShow(OwnerHnd(WndOf(page)), text, u"Sort Corrupto", 0);
  }
}

// ==== 3. Frame commands on the page and on the owner window ==================================

void MnjFrnScr2::SetFrnCmd(ScrPage page, const zchar* name) {
  if (page) PagOf(page)->SetCmdName(name);
}

void MnjFrnScr2::AddFrnArg(ScrPage page, EXml* arg) {
  if (page) PagOf(page)->AddCmdArg(arg);
}

int MnjFrnScr2::AddFrnArgTxt(ScrPage page, const zchar* text) {
  return page ? PagOf(page)->AddCmdArgTxt(text) : 0;
}

int MnjFrnScr2::ExecFrnCmd(int mode, int restart, int* ok, int* wait, int* steps,
                           ScrDebug* debug, ScrPage page, EXml* result) {
  if (page) PagOf(page)->ExecFrnCmd(mode, restart, ok, wait, steps, debug, result);
  return 1;
}

int MnjFrnScr2::ExecFrnCmdRoom(int mode, int restart, int* ok, int* wait, int* steps,
                               ScrDebug* debug, ScrPage page, EXml* result, EXml* room,
                               int* inRoom) {
  *inRoom = 0;
  if (page) PagOf(page)->ExecFrnCmd(mode, restart, ok, wait, steps, debug, result, room, inRoom);
  return 1;
}

// ExecFrnCmdTxt is in PagZCmd.cpp, in one body with the page's set-up and run.

void MnjFrnScr2::AddScrCall(ScrPage page, const zchar* call) {
  if (page) PagOf(page)->AddScrCall(call);
}

void MnjFrnScr2::SetFrnCmdP(ScrPage page, const zchar* name) {
  if (Vnt2* o = OwnerOf(page)) o->SetCmdName(name);
}

void MnjFrnScr2::AddFrnArgP(ScrPage page, EXml* arg) {
  if (!arg) return;
  arg->UnescTree();
  if (Vnt2* o = OwnerOf(page)) o->AddCmdArg(arg);
}

int MnjFrnScr2::ExecFrnCmdP(int mode, int restart, int* ok, int* wait, int* steps,
                            ScrDebug* debug, ScrPage page, EXml* result) {
  Vnt2* o = OwnerOf(page);
  if (!o) {
    SetEmpty(result);
    return 1;
  }
  return o->ExecFrnCmd(mode, restart, ok, wait, steps, debug, result);
}

int MnjFrnScr2::ExecVntCmd(ScrPage page, const zchar* cmd, EXml* result) {
  Vnt2* w = WndOf(page);
  if (!w) {
    SetEmpty(result);
    return 1;
  }
  return w->ExecFrnCmdLst(cmd, PagOf(page)->CmdArgs(), result);
}

// ==== 4. Window state ========================================================================

void MnjFrnScr2::SetVntBusy(ScrPage page, int flag, int value) {
  Vnt2* w = WndOf(page);
  if (!w) return;
  w->SetBusy(flag);
  if (flag == 0) {
    if (Zwnd* z = w->GetZwnd()) z->Wake(value);
  }
}

void MnjFrnScr2::SetTitTxt(ScrPage page, const zchar* text) {
  if (Vnt2* w = WndOf(page)) w->SetTitSrv(text);
}

const zchar* MnjFrnScr2::GetVntRet(ScrPage page) {
  Vnt2* w = WndOf(page);
  return w ? w->GetVntRet() : nullptr;
}

Zwnd* MnjFrnScr2::GetZwnd(ScrPage page) {
  Vnt2* w = WndOf(page);
  return w ? w->GetZwnd() : nullptr;
}

void MnjFrnScr2::SetPrgState(ScrPage page, int state) {
  if (Vnt2* w = WndOf(page)) w->SetProgress(state);
}

intptr_t MnjFrnScr2::SetTimerObj(ScrPage page, ObjExtern* obj, int mode) {
  Vnt2* w = WndOf(page);
  if (w) w->SubScrTick(obj, mode);
  return reinterpret_cast<intptr_t>(obj);
}

int MnjFrnScr2::IsKeepAlive() { return 1; }

// ==== 5. Local page files ====================================================================

int MnjFrnScr2::GetPagCrc(ScrPage page, const zchar* name, unsigned* crc, const zchar** cssName,
                          unsigned* cssCrc) {
  if (crc) *crc = 0;
  if (cssName) *cssName = nullptr;
  if (cssCrc) *cssCrc = 0;
  return page ? PagOf(page)->GetPagCrc(name, crc, cssName, cssCrc) : 1;
}

void MnjFrnScr2::SavePag(ScrPage page, const zchar* name1, const zchar* text1,
                         const zchar* name2, const zchar* text2) {
  if (page) PagOf(page)->SavePagTxt(name1, text1, name2, text2);
}

int MnjFrnScr2::ReadPag(ScrPage page, const zchar* name, const zchar** text) {
  if (text) *text = u"";
  if (!page) return 1;
  // The name may come from the server: whatever the database library checked, only names
  // that stay inside the page folders are read.
  if (!IsConfinedName(name)) return 0;
  return PagOf(page)->ReadPagTxt(name, text);
}

int MnjFrnScr2::GetPagCss(ScrPage page, const zchar* name, const zchar** cssName) {
  if (cssName) *cssName = nullptr;
  return page ? PagOf(page)->GetPagCssName(name, cssName) : 1;
}

// ==== 6. Reports: MnjFrnScr2Rep.cpp ==========================================================

// ==== 7. Configuration and login =============================================================

const zchar* MnjFrnScr2::GetCfg(ScrPage page, const zchar* section, const zchar* key) {
  Vnt2* w = WndOf(page);
  return w ? w->GetCfg(section, key, 0) : nullptr;
}

const zchar* MnjFrnScr2::GetSrvAddr(ScrPage page) {
  Vnt2* w = WndOf(page);
  return w ? w->GetSrvPag() : nullptr;
}

namespace {

// The host (and port, when one is written) of a server address such as "host:1801/pages".
std::u16string_view HostPart(const zchar* addr) {
  if (!addr) return {};
  std::u16string_view a(addr);
  const size_t scheme = a.find(u"://");
  if (scheme != a.npos) a.remove_prefix(scheme + 3);
  const size_t slash = a.find_first_of(u"/\\");
  return slash == a.npos ? a : a.substr(0, slash);
}

bool SameHost(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && TxtCmpNoCaseN(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

int MnjFrnScr2::GetLogin(ScrPage page, const zchar** user, const zchar** password,
                         const zchar** role, const zchar** language, const zchar** source,
                         const zchar** pagePath) {
  for (const zchar** p : {user, password, role, language, source, pagePath}) {
    if (p) *p = nullptr;
  }
  Vnt2* w = WndOf(page);
  if (!w) return 1;
  PagZ* p = PagOf(page);
  if (user) *user = w->GetCfg(u"user", u"name", 0);
  if (password) {
    // The stored password goes only to pages read locally or from the configured server;
    // a page from any other host gets what its own load carried.
    const bool home = p->LoadHost.empty() ||
                      SameHost(HostPart(p->LoadHost.c_str()),
                               HostPart(w->GetCfg(u"server", u"pages", 0)));
    *password = home ? w->GetCfg(u"user", u"password", 1) : p->LoadPwd.c_str();
  }
  if (role) *role = w->GetCfg(u"user", u"role", 0);
  if (language) *language = w->GetCfg(u"user", u"language", 0);
  if (source) *source = w->GetCfg(u"server", u"source", 0);
  if (pagePath) {
    auto* inner = dynamic_cast<PagZ*>(p->GetActivePag(0));
    *pagePath = (inner ? inner : p)->PagPath.c_str();
  }
  return 1;
}

// ==== 8. XML files and documents =============================================================

int MnjFrnScr2::ReadXmlFile(const zchar* path, EXml* elm, int) {
  try {
    ApiTbl* api = Frn().api;
    if (!api || !path || !elm) return 0;
    const int len = api->TxtGetLen(path);
    std::unique_ptr<zchar[]> buf(new zchar[static_cast<size_t>(len > 0 ? len : 0) + 1]());
    uint32_t crc = 0;
    if (len > 0) api->TxtLoad(path, buf.get(), static_cast<size_t>(len), &crc);
    // The parser runs even on an empty text, so the element always ends up replaced.
    ParseTxtExml(buf.get(), elm);
    return buf[0] != 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int MnjFrnScr2::WriteXmlFile(const zchar* path, EXml* elm) {
  try {
    ApiTbl* api = Frn().api;
    if (!api || !path || !elm) return 0;
    XmlDct doc;
    const zchar* text = doc.GetExmlTxt(elm, 0);
    return text && api->TxtSave(path, text, 1) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

void MnjFrnScr2::ParseXmlTxt(const zchar* text, EXml* elm) {
  if (elm) ParseTxtExml(text, elm);
}

const zchar* MnjFrnScr2::GetXmlTxt(XmlDct* doc, EXml* elm, int keepLayout) {
  return doc ? doc->GetExmlTxt(elm, keepLayout) : u"";
}

XmlDct* MnjFrnScr2::NvoXmlDct() { return new XmlDct; }

void MnjFrnScr2::DelXmlDct(XmlDct* doc) { delete doc; }

void MnjFrnScr2::DelBuf() {}

// ==== 9. Tables and the rest =================================================================

// Only a "tbl" element hosted by a plug-in binds: its control takes the heading list, the
// provider's user data, the provider and the out pointer. Anything else binds nothing.
int MnjFrnScr2::SetTblDataSrc(ScrPage page, const zchar* name, void* a, void* b, void* c, void* d) {
  if (!page || !name) return 0;
  Base* e = Base::FindElmById(PagOf(page), name);
  if (!e || !e->GetName() || TxtCmp(e->GetName(), u"tbl") != 0) return 0;
  ObjetoX* host = ObjetoX::From(e);
  BotonVrt* ctl = host ? host->GetCtl() : nullptr;
  if (!ctl) return 0;
  return ctl->SetDataSrc(static_cast<const zchar*>(a), b, reinterpret_cast<TblRowFn>(c),
                         static_cast<BotonVrt**>(d));
}

int MnjFrnScr2::WriteTblRowsXml(void* control, EXml* mode, EXml* out) {
  return control ? static_cast<BotonVrt*>(control)->WriteRowsXml(mode, out) : 0;
}

int MnjFrnScr2::PrintTbl(void* control, EXml* arg) {
  return control ? static_cast<BotonVrt*>(control)->PrintTbl(arg) : 0;
}

const zchar* MnjFrnScr2::GetWebFile(ScrPage) { return nullptr; }
void* MnjFrnScr2::GetWebReq(ScrPage) { return nullptr; }
int MnjFrnScr2::IsSrvLocal() { return 0; }

int MnjFrnScr2::WaitLive(ScrPage page, int (*done)(void*), void* arg) {
  Vnt2* w = WndOf(page);
  if (!w) return -1;
  // The page stays: what the user does to it meanwhile waits for the script to end.
  std::atomic<int> givenUp{0};
  return w->WaitLive(done, arg, &givenUp, true);
}
