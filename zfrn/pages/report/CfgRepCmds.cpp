// The frame commands of configuration, reports and properties: the window's configuration
// with the password kept out of scripts and server pages kept to this run, the page's
// report settings and printing, and the property services of the visual editor.
#include "zfrn/pages/report/CfgRepCmds.h"

#include <iterator>
#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

constexpr int kPropBuf = 300;  // the property services' buffer, in characters

bool Is(const zchar* a, const zchar* b) { return a && b && TxtCmp(a, b) == 0; }

const zchar* Arg(FrnCmdCall& c, size_t i) {
  if (!c.args || c.args->GetChildCount(nullptr) <= i) return nullptr;
  EXml* a = c.args->GetChildAt(i);
  return a ? a->GetVal() : nullptr;
}

int IntArg(FrnCmdCall& c, size_t i) {
  const zchar* t = Arg(c, i);
  return t ? TxtToInt(t) : 0;
}

void Answer(FrnCmdCall& c, const zchar* text) {
  if (c.result) c.result->SetVal(text ? text : u"");
}

void AnswerInt(FrnCmdCall& c, int n) { Answer(c, FromUtf8(std::to_string(n)).c_str()); }

GrpR* Rep(FrnCmdCall& c) { return c.page ? c.page->RepGrp : nullptr; }

// The window the property requests go to: the owner of a dialog, else the own window.
Vnt2* PropWnd(FrnCmdCall& c) {
  if (!c.wnd) return nullptr;
  return c.wnd->GetOwner() ? c.wnd->GetOwner() : c.wnd;
}

// ---- Configuration and session ----

int Config(FrnCmdCall& c, const zchar*) {
  const zchar* section = Arg(c, 0);
  const zchar* key = Arg(c, 1);
  if (Is(section, u"_z_version")) {
    Answer(c, kClientVersion);
  } else if (Is(section, u"user") && Is(key, u"password")) {
    Answer(c, u"");  // no script value ever holds the stored password
  } else {
    Answer(c, c.wnd ? c.wnd->GetCfg(section, key, 0) : nullptr);
  }
  return 1;
}

// A server page may change where this run's pages come from and who logs in, never the
// configured server and user the password is kept for.
int ConfigSet(FrnCmdCall& c, const zchar*) {
  const zchar* section = Arg(c, 0);
  const zchar* key = Arg(c, 1);
  const zchar* value = Arg(c, 2);
  if (!c.wnd) return 1;
  const bool login = Is(section, u"server") || Is(section, u"user");
  if (c.localPage || !login) {
    c.wnd->SetCfg(section, key, value);
  } else if (Is(section, u"server") && Is(key, u"pages")) {
    c.wnd->SetSrvPag(value ? value : u"", -1);
  } else {
    c.wnd->SetSessionCfg(section, key, value);
  }
  return 1;
}

int RstSrvData(FrnCmdCall& c, const zchar*) {
  if (c.wnd) c.wnd->ClrSession();
  return 1;
}

// ---- Reports ----

int GetParamRep(FrnCmdCall& c, const zchar*) {
  AnswerInt(c, Rep(c) ? Rep(c)->GetPrm(Arg(c, 0)) : 0);
  return 1;
}

int SetParamRep(FrnCmdCall& c, const zchar*) {
  if (GrpR* rep = Rep(c)) rep->SetPrm(Arg(c, 0), IntArg(c, 1));
  return 1;
}

int PrintExe(FrnCmdCall& c, const zchar*) {
  GrpR* rep = Rep(c);
  if (!rep) return 1;  // the element values' print, which the page's value commands give
  const size_t n = c.args ? c.args->GetChildCount(nullptr) : 0;
  int prompt = 0;
  for (size_t i = 1; i < n; ++i) prompt |= Is(Arg(c, i), u"prompt");
  rep->PrintRep(Arg(c, 0), prompt);
  return 1;
}

// Addressed to the report viewer; a page accepts them and does nothing.
int ViewerOnly(FrnCmdCall&, const zchar*) { return 1; }

// ---- Properties ----

int ObjProp(FrnCmdCall& c, const zchar* name) {
  zchar buf[kPropBuf] = {0};
  int flag = 0;
  // ObjAtt names the property in its second argument; the others are the property.
  const zchar* prop = Is(name, u"ObjAtt") ? Arg(c, 1) : name;
  if (Vnt2* w = PropWnd(c)) w->GetObjProp(prop, Arg(c, 0), buf, kPropBuf, c.result, &flag);
  buf[kPropBuf - 1] = 0;
  Answer(c, buf);
  return 1;
}

int SetObjProp(FrnCmdCall& c, const zchar* name) {
  Vnt2* w = PropWnd(c);
  if (!w) return 1;
  if (Is(name, u"setObjAtt")) w->SetObjProp(Arg(c, 1), Arg(c, 0), Arg(c, 2), c.result);
  else if (Is(name, u"setObjPrm")) w->SetObjProp(name, Arg(c, 0), Arg(c, 1), c.args);
  else w->SetObjProp(name, Arg(c, 0), Arg(c, 1), c.result);
  return 1;
}

int GrpProp(FrnCmdCall& c, const zchar* name) {
  zchar buf[kPropBuf] = {0};
  if (Vnt2* w = PropWnd(c)) w->GetGrpProp(name, Arg(c, 0), buf, kPropBuf);
  buf[kPropBuf - 1] = 0;
  Answer(c, buf);
  return 1;
}

int SetGrpProp(FrnCmdCall& c, const zchar* name) {
  if (Vnt2* w = PropWnd(c)) w->SetGrpProp(name, Arg(c, 0), Arg(c, 1));
  return 1;
}

// The group properties have no attribute form: it answers nothing and changes nothing.
int GrpAtt(FrnCmdCall& c, const zchar*) {
  Answer(c, u"");
  return 1;
}

int SetGrpAtt(FrnCmdCall&, const zchar*) { return 1; }

}  // namespace

// ORDER CfgRepCmd: as the script bridge lists these frame commands.
const CfgRepRow kCfgRepCmds[kCfgRepCmdCount] = {
    {u"config", Config},          {u"configSet", ConfigSet},     {u"rstSrvData", RstSrvData},
    {u"getParamRep", GetParamRep}, {u"setParamRep", SetParamRep}, {u"printExe", PrintExe},
    {u"PagRep", ViewerOnly},      {u"GoToRep", ViewerOnly},      {u"ObjAtt", ObjProp},
    {u"ObjSize", ObjProp},        {u"ObjColor", ObjProp},        {u"ObjFont", ObjProp},
    {u"ObjPrm", ObjProp},         {u"BreakExe", ObjProp},        {u"setObjAtt", SetObjProp},
    {u"setObjSize", SetObjProp},  {u"setObjColor", SetObjProp},  {u"setObjFont", SetObjProp},
    {u"setObjPrm", SetObjProp},   {u"setBreakExe", SetObjProp},  {u"GrpAtt", GrpAtt},
    {u"GrpSize", GrpProp},        {u"GrpColor", GrpProp},        {u"GrpFont", GrpProp},
    {u"GrpPrm", GrpProp},         {u"setGrpAtt", SetGrpAtt},     {u"setGrpSize", SetGrpProp},
    {u"setGrpColor", SetGrpProp}, {u"setGrpFont", SetGrpProp},   {u"setGrpPrm", SetGrpProp},
};
static_assert(std::size(kCfgRepCmds) == 30, "30 commands of configuration, reports and properties");

const CfgRepRow* FindCfgRepCmd(const zchar* name) {
  for (const CfgRepRow& r : kCfgRepCmds) {
    if (Is(name, r.name)) return &r;
  }
  return nullptr;
}
