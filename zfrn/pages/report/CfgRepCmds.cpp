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

GrpR* Rep(FrnCmdCtx& c) {
  PagZ* p = c.Page();
  return p ? p->RepGrp : nullptr;
}

// ---- Configuration and session ----

int Config(FrnCmdCtx& c) {
  const zchar* section = c.Txt(0);
  const zchar* key = c.Txt(1);
  if (Is(section, u"_z_version")) {
    c.SetRes(kClientVersion);
  } else if (Is(section, u"user") && Is(key, u"password")) {
    c.SetRes(u"");  // no script value ever holds the stored password
  } else {
    c.SetRes(c.own ? c.own->GetCfg(section, key, 0) : nullptr);
  }
  return 1;
}

// A server page may change where this run's pages come from and who logs in, never the
// configured server and user the password is kept for.
int ConfigSet(FrnCmdCtx& c) {
  const zchar* section = c.Txt(0);
  const zchar* key = c.Txt(1);
  const zchar* value = c.Txt(2);
  if (!c.own) return 1;
  const bool login = Is(section, u"server") || Is(section, u"user");
  if (c.localPage || !login) {
    c.own->SetCfg(section, key, value);
  } else if (Is(section, u"server") && Is(key, u"pages")) {
    c.own->SetSrvPag(value ? value : u"", -1);
  } else {
    c.own->SetSessionCfg(section, key, value);
  }
  return 1;
}

int RstSrvData(FrnCmdCtx& c) {
  if (c.own) c.own->ClrSession();
  return 1;
}

// ---- Reports ----

int GetParamRep(FrnCmdCtx& c) {
  c.SetResInt(Rep(c) ? Rep(c)->GetPrm(c.Txt(0)) : 0);
  return 1;
}

int SetParamRep(FrnCmdCtx& c) {
  if (GrpR* rep = Rep(c)) rep->SetPrm(c.Txt(0), c.Int(1));
  return 1;
}

int PrintExe(FrnCmdCtx& c) {
  GrpR* rep = Rep(c);
  if (!rep) {
    // Without a report the page's elements print, as "print" asks them.
    c.Update(10, c.Txt(0), nullptr, c.args, 0, -1);
    return 1;
  }
  int prompt = 0;
  for (size_t i = 1; i < c.Count(); ++i) prompt |= Is(c.Txt(i), u"prompt");
  rep->PrintRep(c.Txt(0), prompt);
  return 1;
}

// Addressed to the report viewer; a page accepts them and does nothing.
int ViewerOnly(FrnCmdCtx&) { return 1; }

// ---- Properties ----

int ObjProp(FrnCmdCtx& c) {
  zchar buf[kPropBuf] = {0};
  int flag = 0;
  // ObjAtt names the property in its second argument; the others are the property.
  const zchar* prop = Is(c.name, u"ObjAtt") ? c.Txt(1) : c.name;
  if (Vnt2* w = c.OwnerOrOwn()) w->GetObjProp(prop, c.Txt(0), buf, kPropBuf, c.result, &flag);
  buf[kPropBuf - 1] = 0;
  c.SetRes(buf);
  return 1;
}

int SetObjProp(FrnCmdCtx& c) {
  Vnt2* w = c.OwnerOrOwn();
  if (!w) return 1;
  if (Is(c.name, u"setObjAtt")) w->SetObjProp(c.Txt(1), c.Txt(0), c.Txt(2), c.result);
  else if (Is(c.name, u"setObjPrm")) w->SetObjProp(c.name, c.Txt(0), c.Txt(1), c.args);
  else w->SetObjProp(c.name, c.Txt(0), c.Txt(1), c.result);
  return 1;
}

int GrpProp(FrnCmdCtx& c) {
  zchar buf[kPropBuf] = {0};
  if (Vnt2* w = c.OwnerOrOwn()) w->GetGrpProp(c.name, c.Txt(0), buf, kPropBuf);
  buf[kPropBuf - 1] = 0;
  c.SetRes(buf);
  return 1;
}

int SetGrpProp(FrnCmdCtx& c) {
  if (Vnt2* w = c.OwnerOrOwn()) w->SetGrpProp(c.name, c.Txt(0), c.Txt(1));
  return 1;
}

// The group properties have no attribute form: it answers nothing and changes nothing.
int GrpAtt(FrnCmdCtx& c) {
  c.SetRes(u"");
  return 1;
}

int SetGrpAtt(FrnCmdCtx&) { return 1; }

}  // namespace

// ORDER CfgRepCmd: as the script bridge lists these frame commands.
const FrnCmdRow kCfgRepCmds[kCfgRepCmdCount] = {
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

const FrnCmdRow* FindCfgRepCmd(const zchar* name) {
  for (const FrnCmdRow& r : kCfgRepCmds) {
    if (Is(name, r.name)) return &r;
  }
  return nullptr;
}
