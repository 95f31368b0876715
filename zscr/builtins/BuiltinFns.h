// The function objects of the forty built-ins: one class per registry entry, whose work
// is the plain function of its family (DateFns, TextFns, StrFormat, XmlFns, ...).
#pragma once

#include "zscr/lang/Builtins.h"
#include "zscr/lang/Funcion.h"

// A built-in on the function contract: it reads its parameters by position, writes its
// value into the result cell, counts one step and reports done. It keeps no state between
// calls; one object serves every call of its compile unit.
template <int Id>
class Builtin final : public FunStock {
public:
  Builtin() : FunStock(BuiltinName(Id)) {}
  int Call(int, int, int* done, int*, int* steps, Script2*, ScrDebug*, Variable* res) override {
    Run(res);
    return Finish(done, steps);
  }

private:
  void Run(Variable* res);  // one specialisation per built-in
};

// ORDER Builtin
using F_strcpy = Builtin<kBiStrcpy>;
using F_strcat = Builtin<kBiStrcat>;
using F_strlen = Builtin<kBiStrlen>;
using F_strcmp = Builtin<kBiStrcmp>;
using F_memcmp = Builtin<kBiMemcmp>;
using F_mid = Builtin<kBiMid>;
using F_date = Builtin<kBiFnDate>;
using F_insScpScn = Builtin<kBiInsScpScn>;
using F_insScpSqn = Builtin<kBiInsScpSqn>;
using F_delScpScn = Builtin<kBiDelScpScn>;
using F_delScpSqn = Builtin<kBiDelScpSqn>;
using F_trim = Builtin<kBiTrim>;
using F_nXml = Builtin<kBiNXml>;
using F_nXmlAtt = Builtin<kBiNXmlAtt>;
using F_rstXml = Builtin<kBiRstXml>;
using F_getXml = Builtin<kBiGetXml>;
using F_addXml = Builtin<kBiAddXml>;
using F_setXml = Builtin<kBiSetXml>;
using F_setXml2 = Builtin<kBiSetXml2>;
using F_procXml = Builtin<kBiProcXml>;
using F_getXmlAtt = Builtin<kBiGetXmlAtt>;
using F_setXmlAtt = Builtin<kBiSetXmlAtt>;
using F_getXmlX = Builtin<kBiGetXmlX>;
using F_loadXml = Builtin<kBiLoadXml>;
using F_saveXml = Builtin<kBiSaveXml>;
using F_getXmlStr = Builtin<kBiGetXmlStr>;
using F_setXmlStr = Builtin<kBiSetXmlStr>;
using F_getXmlHtml = Builtin<kBiGetXmlHtml>;
using F_getXmlJson = Builtin<kBiGetXmlJson>;
using F_setXmlJson = Builtin<kBiSetXmlJson>;
using F_sortXml = Builtin<kBiSortXml>;
using F_csvXml = Builtin<kBiCsvXml>;
using F_catXml = Builtin<kBiCatXml>;
using F_strFormat = Builtin<kBiStrFormat>;
using F_strSplit = Builtin<kBiStrSplit>;
using F_math = Builtin<kBiMath>;
using F_webHtmlEnc = Builtin<kBiWebHtmlEnc>;
using F_webUrlEnc = Builtin<kBiWebUrlEnc>;
using F_translate = Builtin<kBiTr>;
using F_wizard = Builtin<kBiWizard>;

// strFormat registers its own parameters.
template <> F_strFormat::Builtin();

template <> void F_strcpy::Run(Variable*);
template <> void F_strcat::Run(Variable*);
template <> void F_strlen::Run(Variable*);
template <> void F_strcmp::Run(Variable*);
template <> void F_memcmp::Run(Variable*);
template <> void F_mid::Run(Variable*);
template <> void F_date::Run(Variable*);
template <> void F_insScpScn::Run(Variable*);
template <> void F_insScpSqn::Run(Variable*);
template <> void F_delScpScn::Run(Variable*);
template <> void F_delScpSqn::Run(Variable*);
template <> void F_trim::Run(Variable*);
template <> void F_nXml::Run(Variable*);
template <> void F_nXmlAtt::Run(Variable*);
template <> void F_rstXml::Run(Variable*);
template <> void F_getXml::Run(Variable*);
template <> void F_addXml::Run(Variable*);
template <> void F_setXml::Run(Variable*);
template <> void F_setXml2::Run(Variable*);
template <> void F_procXml::Run(Variable*);
template <> void F_getXmlAtt::Run(Variable*);
template <> void F_setXmlAtt::Run(Variable*);
template <> void F_getXmlX::Run(Variable*);
template <> void F_loadXml::Run(Variable*);
template <> void F_saveXml::Run(Variable*);
template <> void F_getXmlStr::Run(Variable*);
template <> void F_setXmlStr::Run(Variable*);
template <> void F_getXmlHtml::Run(Variable*);
template <> void F_getXmlJson::Run(Variable*);
template <> void F_setXmlJson::Run(Variable*);
template <> void F_sortXml::Run(Variable*);
template <> void F_csvXml::Run(Variable*);
template <> void F_catXml::Run(Variable*);
template <> void F_strFormat::Run(Variable*);
template <> void F_strSplit::Run(Variable*);
template <> void F_math::Run(Variable*);
template <> void F_webHtmlEnc::Run(Variable*);
template <> void F_webUrlEnc::Run(Variable*);
template <> void F_translate::Run(Variable*);
template <> void F_wizard::Run(Variable*);
