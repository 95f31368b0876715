// The text and date built-ins: strcpy ... trim and fnDate.
#include <string>

#include "shared/ztext.h"
#include "xml/EXml.h"
#include "zscr/builtins/BuiltinFns.h"
#include "zscr/builtins/DateFns.h"
#include "zscr/builtins/TextFns.h"
#include "zscr/lang/Variable.h"

namespace {

// insScpScn / delScpScn: mode "1..." works on a copy of the value's tree, else on its text.
void EscapeValue(FunStock& f, Variable* res, bool escape) {
  // Only the first character counts, and an empty mode text falls through to the text branch.
  if (f.ArgTxt(1)[0] == '1') {
    // No tree to work on gives a null element as the result, not an empty text.
    EXml* src = f.ArgXml(0, 0);
    if (!src) {
      res->SetElm(nullptr);
      return;
    }
    // The escaping changes a tree in place, so it runs on a copy in the result cell and the
    // argument's tree stays as it was.
    EXml* copy = res->GetXml(1);
    copy->Copy(src);
    if (escape) copy->EscTree();
    else copy->UnescTree();
    return;
  }
  res->SetTxt(escape ? EscScpTxt(f.ArgTxt(0)) : UnescScpTxt(f.ArgTxt(0)));
}

}  // namespace

template <>
void F_strcpy::Run(Variable* res) {
  // The text is copied before argument 0 is written, so the source survives even when both
  // arguments are the same variable.
  const std::u16string src = ArgTxt(1);
  SetArgTxt(0, src.c_str());
  // The script sees the new text through argument 0; the call's own value is the empty text.
  res->SetTxt(u"");
}

template <>
void F_strcat::Run(Variable* res) {
  // The joined text is complete before argument 0 is overwritten, which also makes appending a
  // variable to itself work.
  const std::u16string joined = std::u16string(ArgTxt(0)) + ArgTxt(1);
  SetArgTxt(0, joined.c_str());
  res->SetTxt(u"");
}

template <>
void F_strlen::Run(Variable* res) {
  res->SetInt(static_cast<int>(TxtLen(ArgTxt(0))));
}

template <>
void F_strcmp::Run(Variable* res) {
  res->SetInt(StrCmpTxt(ArgTxt(0), ArgTxt(1)));
}

template <>
void F_memcmp::Run(Variable* res) {
  res->SetInt(MemCmpTxt(ArgTxt(0), ArgTxt(1), ArgInt(2)));
}

template <>
void F_mid::Run(Variable* res) {
  res->SetTxt(MidTxt(ArgTxt(0), ArgInt(1), ArgInt(2)));
}

template <>
void F_date::Run(Variable* res) {
  const DateFnResult r = FnDate(ArgTxt(0), ArgTxt(1), ArgTxt(2));
  // The command decides the type of the cell: "day" stores an integer, "today" a text.
  if (r.isInt) res->SetInt(r.num);
  else res->SetTxt(r.txt);
}

template <>
void F_insScpScn::Run(Variable* res) {
  EscapeValue(*this, res, true);
}

// Does the same work as insScpScn, so a change in EscapeValue reaches both names.
template <>
void F_insScpSqn::Run(Variable* res) {
  EscapeValue(*this, res, true);
}

template <>
void F_delScpScn::Run(Variable* res) {
  EscapeValue(*this, res, false);
}

// Likewise the same as delScpScn: both unescape, with the mode taken from the second argument.
template <>
void F_delScpSqn::Run(Variable* res) {
  EscapeValue(*this, res, false);
}

template <>
void F_trim::Run(Variable* res) {
  res->SetTxt(TrimTxt(ArgTxt(0)));
}

ZSCR_BUILTIN(kBiStrcpy, F_strcpy);
ZSCR_BUILTIN(kBiStrcat, F_strcat);
ZSCR_BUILTIN(kBiStrlen, F_strlen);
ZSCR_BUILTIN(kBiStrcmp, F_strcmp);
ZSCR_BUILTIN(kBiMemcmp, F_memcmp);
ZSCR_BUILTIN(kBiMid, F_mid);
ZSCR_BUILTIN(kBiFnDate, F_date);
ZSCR_BUILTIN(kBiInsScpScn, F_insScpScn);
ZSCR_BUILTIN(kBiInsScpSqn, F_insScpSqn);
ZSCR_BUILTIN(kBiDelScpScn, F_delScpScn);
ZSCR_BUILTIN(kBiDelScpSqn, F_delScpSqn);
ZSCR_BUILTIN(kBiTrim, F_trim);
