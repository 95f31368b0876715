// The runners of the self-test suite.
#include "PrbScr.h"

#include <memory>

#include "Class.h"
#include "Funcion.h"
#include "ScrCtx.h"
#include "Run.h"
#include "ScrEj.h"
#include "Snt.h"
#include "Valor.h"
#include "shared/zstring2.h"
#include "shared/ztext.h"

namespace {
// A runaway engine fails the check instead of hanging the suite.
constexpr int kMaxPasses = 100000;

// A null text becomes an empty one, so failure messages can be built from whatever a variable or
// table row holds.
std::string Utf8(const zchar* s) { return ToUtf8(s ? s : u""); }

// Returns false in every case, which lets a check leave with its reason in one statement; the
// caller may pass null when it wants no reason.
bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// Calls run until done, each pass in one-step mode with the step count reset; every pass
// must succeed.
template <class Call>
bool RunPasses(Call call, std::string* why) {
  // Restart is 1 for the first pass only. Later passes hand in 0, so the node goes on from where
  // the last step left it instead of starting over.
  int done = 0, steps = 0, restart = 1;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    done = 0;
    steps = 0;
    if (!call(restart, &done, &steps)) return Fail(why, "a pass returned 0");
    if (done) return true;
    restart = 0;
  }
  return Fail(why, "never finished");
}

// Picks the variable to read: the named one, looked up in scope when given and else in the
// harness, or dest when the row names none. Dest may be null only if the row names a variable, as
// row 4 does. A text in the row takes precedence over its number, and the number must match
// exactly, without tolerance.
bool Check(ScrEj* h, Variable* dest, const PrbVal& e, std::string* why, Script2* scope = nullptr) {
  Variable* v = dest;
  if (e.var) {
    v = scope ? scope->FindVar(e.var, -1, 0, 0) : h->FindVar(e.var, -1, 0, 0);
    if (!v) return Fail(why, "no variable " + Utf8(e.var));
  }
  const std::string what = e.var ? Utf8(e.var) : std::string("result");
  if (e.txt) {
    if (TxtCmp(v->GetTxt(), e.txt) != 0)
      return Fail(why, what + " reads \"" + Utf8(v->GetTxt()) + "\", not \"" + Utf8(e.txt) + "\"");
  } else if (v->GetDbl() != e.num) {
    return Fail(why, what + " reads " + Utf8(v->GetTxt()) + ", not " + std::to_string(e.num));
  }
  return true;
}

// Makes an unparsed expression node that the caller owns. Null means the kind is no expression,
// and PrbNodeRow then tries its branches for RValue, statements and functions.
Valor* MakeValor(PrbNode k, ScrEj* h) {
  TokTbl* t = h->Toks();
  switch (k) {
    case kPnValorVar: return new ValorVar(0, t, h, nullptr);
    case kPnParentesis: return new Parentesis(0, t, h, nullptr);
    case kPnNegacion: return new Negacion(0, t, h, nullptr);
    case kPnPorEntre: return new PorEntre(0, t, h, nullptr);
    case kPnMasMenos: return new MasMenos(0, t, h, nullptr);
    case kPnAgrString: return new AgrString(0, t, h, nullptr);
    case kPnIgualStr: return new IgualStr(0, t, h, nullptr);
    case kPnRelacional: return new Relacional(0, t, h, nullptr);
    case kPnIgualdad: return new Igualdad(0, t, h, nullptr);
    case kPnLogicoAND: return new LogicoAND(0, t, h, nullptr);
    case kPnLogicoOR: return new LogicoOR(0, t, h, nullptr);
    case kPnCondicional: return new Condicional(0, t, h, nullptr);
    default: return nullptr;
  }
}

// The index is the first token the parser did not take, so "a1++" with its two tokens must end at
// 2. A negative value in the row switches the check off.
bool CheckIndex(const NodeRow& row, int idx, std::string* why) {
  if (row.index >= 0 && idx != row.index)
    return Fail(why, "index " + std::to_string(idx) + ", not " + std::to_string(row.index));
  return true;
}

// Row 56: a nested class over the harness's tokens, an instance, its constructor and calc.
bool RunClassRow(ScrEj* h, const NodeRow& row, ScrDebug* dbg, std::string* why) {
  int idx = 0, ok = 1;
  auto cls = std::make_unique<Class>(&idx, &ok, h, nullptr);
  if (!ok || !cls->ParseBody()) return Fail(why, "the class does not parse");
  // Declared after the class, so it is destroyed before it on every way out.
  auto obj = std::make_unique<Objeto>(cls.get());
  // The object is made directly, not by a script's new, so the constructor is fetched by name and
  // run here like any other function. It must run before calc, which reads the j1 it sets.
  Funcion* ctor = obj->FindFun(u"date");
  Funcion* calc = obj->FindFun(u"calc");
  if (!ctor || !calc) return Fail(why, "missing function date or calc");
  Variable* res = h->Result();
  res->SetTxt(u"");
  ctor->BeginCall(0, nullptr);
  int wait = 0;
  if (!RunPasses([&](int restart, int* done, int* steps) {
        return ctor->Exec(kModeOneStep, restart, done, &wait, steps, h, dbg, res);
      }, why))
    return false;
  // The first expectation names j1, which is found in the object and not in the harness; it must
  // read 33 before calc runs.
  if (!Check(h, res, row.expect[0], why, obj.get())) return false;
  // Clears what the constructor left in the shared result, so that the 35 checked below can only
  // come from calc.
  res->SetTxt(u"");
  calc->BeginCall(0, nullptr);
  if (!RunPasses([&](int restart, int* done, int* steps) {
        return calc->Exec(kModeOneStep, restart, done, &wait, steps, h, dbg, res);
      }, why))
    return false;
  return Check(h, res, row.expect[1], why, obj.get());
}
}  // namespace

int PrbFmtDbl(std::string* why) {
  zchar buf[40];
  for (int i = 0; i < kFmtRowCount; ++i) {
    const FmtRow& r = kFmtRows[i];
    // The 40 is the size of buf, and -1 asks for the automatic form that the table's texts are
    // written for.
    FmtDbl(buf, 40, -1, r.value);
    if (TxtCmp(buf, r.text) != 0) {
      if (why) *why = "row " + std::to_string(r.num) + ": " + Utf8(buf);
      return 0;
    }
  }
  return 1;
}

void PrbValorSetUp(ScrEj* h) {
  h->SetOwnTokens();
  h->AddVar(u"a1", -1)->SetInt(4);
  h->AddVar(u"a2", -1)->SetInt(22);
  h->AddVar(u"a3", -1);
  h->AddVar(u"a4", -1);
  h->AddVar(u"a5", -1);
}

// Runs in fixed stages: set-up, tokens, parse, optional copy, evaluation, values. The first failed
// stage ends the row, and what the row has already changed in the harness stays changed.
bool PrbNodeRow(ScrEj* h, Variable* cell, const NodeRow& row, ScrDebug* dbg, std::string* why) {
  // Set-up steps of particular rows.
  switch (row.num) {
    case 4: {
      Variable* a99 = h->AddVar(u"a99", -1);
      Variable* a5 = h->FindVar(u"a5", -1, 0, 0);
      a99->SetTxt(u"ejemplo");
      a5->CopyFrom(a99);
      const bool ok = Check(h, nullptr, row.expect[0], why);
      // Puts the number 4 back into a5 after the text copy has been checked; row 5 increments it
      // and expects 5. Row 4 has no script text, so it returns here without reaching the
      // tokenizer.
      a5->CopyFrom(h->FindVar(u"a1", -1, 0, 0));
      return ok;
    }
    case 10:
      // Stays empty, so !a98 gives 1 in row 10 and again in row 19. Row 19 fails if row 10 has not
      // run first.
      h->AddVar(u"a98", -1);
      break;
    case 47:
      h->FindVar(u"a2", -1, 0, 0)->SetTxt(u"");
      // The value is set as text, so the row also shows that += reads "43" as a number and gives
      // 44.
      h->FindVar(u"a3", -1, 0, 0)->SetTxt(u"43");
      break;
    default:
      break;
  }
  // 1-2: tokens.
  h->ClrErr();
  if (!h->Tokenize(row.text, 0)) return Fail(why, "does not tokenize");
  TokTbl& t = *h->Toks();
  // A count of -1 in the row means that it is not checked.
  if (row.tokCount >= 0 && t.Count() != row.tokCount)
    return Fail(why, std::to_string(t.Count()) + " tokens, not " + std::to_string(row.tokCount));
  // Compares at most five tokens and stops at the first null, so a row may list just the opening
  // ones, as row 56 does with "class".
  for (int i = 0; i < 5 && row.toks[i]; ++i)
    if (TxtCmp(t.Txt(i), row.toks[i]) != 0)
      return Fail(why, "token " + std::to_string(i) + " is " + Utf8(t.Txt(i)));
  if (row.node == kPnClass) return RunClassRow(h, row, dbg, why);

  Variable* dest = row.dest == kDestCell ? cell : row.dest == kDestHarness ? h->Result()
                                                                           : h->FindVar(u"a3", -1, 0, 0);
  if (row.destZero) dest->SetInt(0);
  int wait = 0;
  int idx = 0;
  bool ran;
  // 3-6: parse (and copy) the node, then evaluate, execute or call it.
  if (Valor* v = MakeValor(row.node, h)) {
    std::unique_ptr<Valor> node(v);
    if (!node->Parse(&idx)) return Fail(why, "does not parse");
    if (!CheckIndex(row, idx, why)) return false;
    // Where the row asks for a copy, the copy runs in place of the parsed node, which stays alive
    // beside it. Such rows repeat an earlier text and must give the same value, as rows 11 and 12
    // both give 44.
    std::unique_ptr<Valor> copy(row.copy ? node->Clone(h, nullptr) : nullptr);
    Valor* run = copy ? copy.get() : node.get();
    ran = RunPasses([&](int restart, int* done, int* steps) {
      return run->Eval(kModeOneStep, restart, done, &wait, steps, h, dbg, dest);
    }, why);
  } else if (row.node == kPnRValue) {
    auto node = std::make_unique<RValue>(0, h->Toks(), h, nullptr);
    if (!node->Parse(&idx)) return Fail(why, "does not parse");
    if (!CheckIndex(row, idx, why)) return false;
    std::unique_ptr<RValue> copy(row.copy ? new RValue(*node, h, nullptr) : nullptr);
    RValue* run = copy ? copy.get() : node.get();
    ran = RunPasses([&](int restart, int* done, int* steps) {
      return run->Eval(kModeOneStep, restart, done, &wait, steps, h, dbg, dest);
    }, why);
  } else if (row.node == kPnSnt || row.node == kPnGrpSnt) {
    std::unique_ptr<SntBase> node;
    if (row.node == kPnSnt) node = std::make_unique<Snt>(0, h->Toks(), h, nullptr, 0);
    else node = std::make_unique<GrpSnt>(0, h->Toks(), h, nullptr);
    if (!node->Parse(&idx)) return Fail(why, "does not parse");
    if (!CheckIndex(row, idx, why)) return false;
    std::unique_ptr<SntBase> copy(row.copy ? node->Clone(h, nullptr) : nullptr);
    SntBase* run = copy ? copy.get() : node.get();
    ran = RunPasses([&](int restart, int* done, int* steps) {
      // Starts at 0 on each pass, so nothing about the flow is carried from one step to the next
      // through this variable.
      int flow = 0;
      return run->Exec(kModeOneStep, restart, done, &wait, steps, h, dbg, &flow, dest);
    }, why);
  } else if (row.node == kPnFuncion) {
    int ok = 1;
    auto node = std::make_unique<Funcion>(&idx, &ok, h, nullptr);
    if (!ok || !node->ParseBody()) return Fail(why, "does not parse");
    std::unique_ptr<Funcion> copy(row.copy ? new Funcion(*node, h, nullptr) : nullptr);
    Funcion* run = copy ? copy.get() : node.get();
    run->BeginCall(0, nullptr);
    // Fills the first parameter after BeginCall has opened the call. It replaces the default of z1
    // while z2 keeps its 3.
    run->SetNextArgTxt(u"33");
    ran = RunPasses([&](int restart, int* done, int* steps) {
      return run->Exec(kModeOneStep, restart, done, &wait, steps, h, dbg, dest);
    }, why);
  } else {
    return Fail(why, "no node kind");
  }
  if (!ran) return false;
  // 7: the values.
  for (int i = 0; i < row.nexpect; ++i)
    if (!Check(h, dest, row.expect[i], why)) return false;
  return true;
}

// All rows share one harness and one cell, so the run stops at the first failure: later rows count
// on values that earlier ones leave behind.
int PrbValor(ScrEj* h, ScrDebug* dbg, std::string* why) {
  PrbValorSetUp(h);
  Variable cell;
  for (int i = 0; i < kNodeRowCount; ++i) {
    std::string w;
    if (!PrbNodeRow(h, &cell, kNodeRows[i], dbg, &w)) {
      if (why) *why = "row " + std::to_string(kNodeRows[i].num) + ": " + w;
      return 0;
    }
  }
  return 1;
}

// ---- Whole scripts -----------------------------------------------------------------------
void AddPrbLine(std::u16string* holder, const std::u16string& line) {
  // The separator goes in front of each line but the first, so the source has no return at its
  // end.
  if (!holder->empty()) *holder += u'\r';
  *holder += line;
}

std::u16string PrbSource(const PrbWTest& test) {
  std::u16string src;
  for (int n : test.lines) {
    // Line numbers count from 1. The zeros in the unused places of the list end it, and so would a
    // number beyond the table.
    if (n <= 0 || n > kPrbLineCount) break;
    const PrbLine& l = kPrbLines[n - 1];
    // The tabs are part of the source and must be kept, since expected error positions count them.
    std::u16string line(l.lead, u'\t');
    line += l.text;
    line.append(l.trail, u'\t');
    AddPrbLine(&src, line);
  }
  return src;
}

// Compiles first. A test that expects an error fails if the source compiles, and site, code and
// position must all agree; then Main runs, the optional function is called and the values are
// read.
bool PrbWhole(const PrbWTest& test, ScrDebug* dbg, std::string* why) {
  const std::u16string src = PrbSource(test);
  int ok = 1;
  auto root = std::make_unique<Class>(0, src.c_str(), &ok, nullptr, nullptr, 0);
  if (test.kind != kWRun) {
    if (ok) return Fail(why, "compiles");
    int site = 0, pos = 0;
    const int code = root->GetErr(&site, &pos);
    if (site != test.site || code != test.code || pos != test.pos)
      return Fail(why, "error " + std::to_string(site) + " code " + std::to_string(code) + " at " +
                           std::to_string(pos));
    // The other error kind goes on from here: Main must still be found and run although the class
    // reported an error.
    if (test.kind == kWErr) return true;
  } else if (!ok) {
    int site = 0, pos = 0;
    const int code = root->GetErr(&site, &pos);
    return Fail(why, "does not compile: error " + std::to_string(site) + " code " +
                         std::to_string(code) + " at " + std::to_string(pos));
  }
  Class* main = root->FindCls(u"Main");
  if (!main) return Fail(why, "no class Main");
  auto obj = std::make_unique<Objeto>(main);
  if (!RunMainOf(obj.get(), dbg)) return Fail(why, "Main fails");
  Variable res(u"res");
  Funcion* f = nullptr;
  if (test.fun) {
    f = obj->FindFun(test.fun);
    if (!f) return Fail(why, "no function " + Utf8(test.fun));
    f->BeginCall(0, nullptr);
    // With no argument in the test the call is left as BeginCall made it, and no parameter is
    // filled.
    if (test.arg) f->SetNextArgTxt(test.arg);
    int wait = 0;
    if (!RunPasses([&](int restart, int* done, int* steps) {
          return f->Exec(kModeOneStep, restart, done, &wait, steps, obj.get(), dbg, &res);
        }, why))
      return false;
  }
  for (int i = 0; i < test.nvals; ++i) {
    const PrbWVal& e = test.vals[i];
    // A parameter is read from the called function itself, so a test that calls none gets null
    // here and fails below. Scopes other than result and parameter, the unset one included, are
    // looked up in the object.
    Variable* v = e.scope == kScResult ? &res
                  : e.scope == kScParam ? (f ? f->FindVar(e.name, -1, 0, 0) : nullptr)
                                        : obj->FindVar(e.name, -1, 0, 0);
    const std::string what = e.name ? Utf8(e.name) : std::string("res");
    if (!v) return Fail(why, "no variable " + what);
    if (e.scope == kScUnset) {
      // Both an empty text and "0" count as unset.
      if (v->GetTxt()[0] && TxtCmp(v->GetTxt(), u"0") != 0)
        return Fail(why, what + " reads " + Utf8(v->GetTxt()));
    } else if (e.txt) {
      if (TxtCmp(v->GetTxt(), e.txt) != 0)
        return Fail(why, what + " reads \"" + Utf8(v->GetTxt()) + "\", not \"" + Utf8(e.txt) + "\"");
    } else if (v->GetDbl() != e.num) {
      return Fail(why, what + " reads " + Utf8(v->GetTxt()) + ", not " + std::to_string(e.num));
    }
  }
  // Releases the object while the result variable and the classes still exist; left to the end of
  // the block, it would go after the result.
  obj.reset();
  return true;
}
