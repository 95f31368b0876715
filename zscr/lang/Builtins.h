// The registry of the forty built-in functions: names, parameter lists and bodies.
#pragma once

#include <vector>

#include "ZDefs.h"

class FunStock;

// ORDER Builtin: registry order, which is also the order of each unit's built-in list.
enum BuiltinId : int {
  kBiStrcpy, kBiStrcat, kBiStrlen, kBiStrcmp, kBiMemcmp, kBiMid, kBiFnDate, kBiInsScpScn,
  kBiInsScpSqn, kBiDelScpScn, kBiDelScpSqn, kBiTrim, kBiNXml, kBiNXmlAtt, kBiRstXml,
  kBiGetXml, kBiAddXml, kBiSetXml, kBiSetXml2, kBiProcXml, kBiGetXmlAtt, kBiSetXmlAtt,
  kBiGetXmlX, kBiLoadXml, kBiSaveXml, kBiGetXmlStr, kBiSetXmlStr, kBiGetXmlHtml,
  kBiGetXmlJson, kBiSetXmlJson, kBiSortXml, kBiCsvXml, kBiCatXml, kBiStrFormat, kBiStrSplit,
  kBiMath, kBiWebHtmlEnc, kBiWebUrlEnc, kBiTr, kBiWizard,
  kBuiltinCount
};
static_assert(kBuiltinCount == 40);

// A body: a new instance of the built-in's FunStock class (its name and parameters are
// set by the registry after construction; a constructor may add its own parameters first).
using BuiltinMake = FunStock* (*)();

const zchar* BuiltinName(int id);  // null out of range
// The parameters in order: their names and by-reference flags; the count.
int BuiltinParams(int id, std::vector<const zchar*>* names, std::vector<int>* byRef);

// The built-in library registers each body it provides. A built-in without a registered
// body is absent from every unit (a call of its name does not compile), never a silent
// success. Registration runs from static initialisers, so a test that needs the bodies
// links zscr_builtins whole ($<LINK_LIBRARY:WHOLE_ARCHIVE,zscr_builtins>), as Zscr.so does.
int RegisterBuiltin(int id, BuiltinMake make);
BuiltinMake GetBuiltin(int id);
// The registered built-ins, made with their names and parameters, in registry order.
void MakeBuiltins(std::vector<FunStock*>* out);

// Registers Cls (default-constructible, derived from FunStock) as the body of id.
#define ZSCR_BUILTIN(id, Cls)                                                       \
  [[maybe_unused]] static const int kZscrReg_##Cls =                                \
      RegisterBuiltin(id, []() -> FunStock* { return new Cls(); })
