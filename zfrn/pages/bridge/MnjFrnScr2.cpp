// The script bridge: the frame-command name table, and neutral answers for the requests
// that the frame does not serve yet.
#include "zfrn/pages/bridge/MnjFrnScr2.h"

#include <iterator>

#include "api/ApiTbl.h"
#include "win/MnjWin.h"
#include "xml/EXml.h"
#include "zfrn/windows/frame/FrnCtx.h"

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
    u"exit", u"closeEdit", u"PageName", u"PagePrm", u"setPageName", u"setPagePrm",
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
static_assert(std::size(kFrnCmds) == 107, "107 frame commands");

}  // namespace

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

// ---- Neutral answers --------------------------------------------------------------------

int MnjFrnScr2::ShowErr(ScrPage, const zchar*, int) {
  PlayBeep(1);
  return 1;
}

void MnjFrnScr2::WaitMs(int ms) {
  if (ApiTbl* api = Frn().api) api->ThrSleep(ms);
}

void MnjFrnScr2::PlayBeep(int kind) {
  if (MnjWin* win = Frn().win) win->PlayBeep(kind);
}

void MnjFrnScr2::SetFrnCmd(ScrPage, const zchar*) {}
void MnjFrnScr2::AddFrnArg(ScrPage, EXml*) {}

int MnjFrnScr2::ExecFrnCmd(int, int, int* ok, int*, int*, ScrDebug*, ScrPage, EXml* result) {
  if (ok) *ok = 0;
  if (result) result->SetVal(u"");
  return 1;
}

void MnjFrnScr2::AddScrCall(ScrPage, const zchar*) {}
void MnjFrnScr2::SetVntBusy(ScrPage, int, int) {}
void MnjFrnScr2::SetTitTxt(ScrPage, const zchar*) {}
const zchar* MnjFrnScr2::GetVntRet(ScrPage) { return nullptr; }
Zwnd* MnjFrnScr2::GetZwnd(ScrPage) { return nullptr; }
void MnjFrnScr2::SetFrnCmdP(ScrPage, const zchar*) {}

void MnjFrnScr2::AddFrnArgP(ScrPage, EXml* arg) {
  if (arg) arg->UnescTree();
}

int MnjFrnScr2::ExecFrnCmdP(int, int, int* ok, int*, int*, ScrDebug*, ScrPage, EXml* result) {
  if (ok) *ok = 0;
  if (result) result->SetVal(u"");
  return 1;
}

int MnjFrnScr2::ExecVntCmd(ScrPage, const zchar*, EXml* result) {
  if (result) result->SetVal(u"");
  return 1;
}

void MnjFrnScr2::SetPrgState(ScrPage, int) {}
void MnjFrnScr2::ShowSrtErr(ScrPage, const zchar*, int) {}

int MnjFrnScr2::GetPagCrc(ScrPage, const zchar*, unsigned* crc, const zchar** cssName,
                          unsigned* cssCrc) {
  if (crc) *crc = 0;
  if (cssName) *cssName = nullptr;
  if (cssCrc) *cssCrc = 0;
  return 0;
}

void MnjFrnScr2::SavePag(ScrPage, const zchar*, const zchar*, const zchar*, const zchar*) {}

int MnjFrnScr2::ReadPag(ScrPage, const zchar*, const zchar** text) {
  if (text) *text = u"";
  return 0;
}

int MnjFrnScr2::GetPagCss(ScrPage, const zchar*, const zchar** cssName) {
  if (cssName) *cssName = nullptr;
  return 0;
}

intptr_t MnjFrnScr2::SetTimerObj(ScrPage, ObjExtern* obj, int) { return reinterpret_cast<intptr_t>(obj); }
int MnjFrnScr2::IsKeepAlive() { return 0; }

const zchar* MnjFrnScr2::GetCfg(ScrPage, const zchar*, const zchar*) { return nullptr; }
const zchar* MnjFrnScr2::GetSrvAddr(ScrPage) { return nullptr; }
const zchar* MnjFrnScr2::GetWebFile(ScrPage) { return nullptr; }
int MnjFrnScr2::ReadXmlFile(const zchar*, EXml*, int) { return 0; }
int MnjFrnScr2::WriteXmlFile(const zchar*, EXml*) { return 0; }
void MnjFrnScr2::ParseXmlTxt(const zchar*, EXml*) {}
const zchar* MnjFrnScr2::GetXmlTxt(XmlDct*, EXml*, int) { return u""; }
XmlDct* MnjFrnScr2::NvoXmlDct() { return nullptr; }
void MnjFrnScr2::DelXmlDct(XmlDct*) {}
void MnjFrnScr2::DelBuf() {}
void* MnjFrnScr2::GetWebReq(ScrPage) { return nullptr; }
int MnjFrnScr2::SetTblDataSrc(ScrPage, const zchar*, void*, void*, void*, void*) { return 0; }

int MnjFrnScr2::GetLogin(ScrPage, const zchar** user, const zchar** password,
                         const zchar** role, const zchar** language, const zchar** source,
                         const zchar** pagePath) {
  for (const zchar** p : {user, password, role, language, source, pagePath}) {
    if (p) *p = nullptr;
  }
  return 0;
}

int MnjFrnScr2::WriteTblRowsXml(void*, EXml*, EXml*) { return 0; }
int MnjFrnScr2::PrintTbl(void*, EXml*) { return 0; }
int MnjFrnScr2::IsSrvLocal() { return 0; }
