// strFormat, strSplit, math, webHtmlEnc, webUrlEnc, tr and wizard.
#include <string>

#include "xml/EXml.h"
#include "zscr/builtins/BuiltinFns.h"
#include "zscr/builtins/MathFns.h"
#include "zscr/builtins/StrFormat.h"
#include "zscr/builtins/StrSplit.h"
#include "zscr/builtins/WebEnc.h"
#include "zscr/builtins/Wizard.h"
#include "zscr/lang/Variable.h"

// Connects formatting, splitting, math, web encoding and the import wizard to the script engine's
// function contract. Each Run reads its arguments by position, hands them to a plain function and
// stores the value in the result cell. The strFormat constructor registers data and e1 to e5
// first, and that order fixes positions 0 to 5. strSplit and wizard can also answer with a tree
// built in the cell's own node.
template <>
F_strFormat::Builtin() : FunStock(BuiltinName(kBiStrFormat)) {
  for (const zchar* p : {u"data", u"e1", u"e2", u"e3", u"e4", u"e5"}) AddParam(p, 0);
}

template <>
void F_strFormat::Run(Variable* res) {
  StrFormatArg e[kStrFormatArgs];
  // Position 0 is the data, so entry i comes from parameter i + 1, given in text, double and
  // integer form alike.
  for (int i = 0; i < kStrFormatArgs; ++i) {
    e[i].txt = ArgTxt(i + 1);
    e[i].dbl = ArgDbl(i + 1);
    e[i].num = ArgInt(i + 1);
  }
  res->SetTxt(StrFormat(ArgTxt(0), e));
}

template <>
void F_strSplit::Run(Variable* res) {
  StrSplitResult r = StrSplit(ArgTxt(0), ArgTxt(1), ArgTxt(2), ArgTxt(3));
  // Without the node flag the answer is a single text and no tree is built.
  if (!r.node) {
    res->SetTxt(r.txt);
    return;
  }
  EXml* out = res->GetXml(1);
  if (!out) return;
  out->Copy(nullptr);
  // Three parts give children numbered 0, 1 and 2, and the node's own value becomes 3.
  for (size_t i = 0; i < r.parts.size(); ++i)
    out->AddChildByCode('r', static_cast<int>(i), r.parts[i].c_str());
  out->SetValInt(static_cast<int>(r.parts.size()));
}

template <>
void F_math::Run(Variable* res) {
  std::u16string out;
  MathFn(ArgTxt(0), ArgDbl(1), ArgDbl(2), &out);
  res->SetTxt(out);
}

template <>
void F_webHtmlEnc::Run(Variable* res) {
  res->SetTxt(WebHtmlEnc(ArgTxt(0)));
}

template <>
void F_webUrlEnc::Run(Variable* res) {
  res->SetTxt(WebUrlEnc(ArgTxt(0)));
}

template <>
void F_translate::Run(Variable* res) {
  const std::u16string text = ArgTxt(0);
  res->SetTxt(text);
}

template <>
void F_wizard::Run(Variable* res) {
  // "viewImport" is the one command known here; another word gives the empty text.
  if (std::u16string_view(ArgTxt(0)) != u"viewImport") {
    res->SetTxt(u"");
    return;
  }
  EXml* def = ArgXml(1, 1);
  EXml* out = res->GetXml(1);
  // Both trees are needed; if one is missing, the import does not run.
  if (!def || !out) return;
  out->Copy(nullptr);
  ViewImport(def, ArgTxt(2), out);
}

// The id must be the one its class was instantiated with.
ZSCR_BUILTIN(kBiStrFormat, F_strFormat);
ZSCR_BUILTIN(kBiStrSplit, F_strSplit);
ZSCR_BUILTIN(kBiMath, F_math);
ZSCR_BUILTIN(kBiWebHtmlEnc, F_webHtmlEnc);
ZSCR_BUILTIN(kBiWebUrlEnc, F_webUrlEnc);
ZSCR_BUILTIN(kBiTr, F_translate);
ZSCR_BUILTIN(kBiWizard, F_wizard);
