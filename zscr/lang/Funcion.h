// Funcion: a user function of a script class; FunStock: the contract of every built-in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Script2.h"
#include "Variable.h"

class EXml;
class GrpSnt;
class RValue;

// A function keeps its parameters (cells carrying name and by-reference flag), their
// default texts and its body. Every call of a user function runs on a fresh copy, so
// activations never share parameters, locals or progress; a built-in keeps one instance
// for every call. Run states: 0 not started, 1 stopped at entry, 2 body running, 3 body
// finished, 4 stopped at exit.
class Funcion : public Script2 {
public:
  // Declaration: parses the head at *idx (which is on "fun") and records the extent of the
  // body without parsing it; *ok becomes 0 on a head error. *idx ends past the body.
  Funcion(int* idx, int* ok, Script2* parent, ScrPage page);
  // Copy: head, parameters, defaults and a body whose statements bind their variables
  // again by name through the new parent.
  // withBody false copies the head only; CopyBody adds the body later, once every function
  // its calls may name exists in the new parent.
  Funcion(const Funcion& src, Script2* parent, ScrPage page, bool withBody = true);
  ~Funcion() override;
  void CopyBody(const Funcion& src);

  Variable* AddVar(const zchar*, int) override { return nullptr; }
  Variable* FindVar(const zchar* name, int len, int create, int localOnly) override;
  int Link() override;
  void AddDbgVars(ScrDebug* dbg) override;

  int ParseBody();  // 1 when the body parsed; site 1066 when it stops before its "}"
  // A parameter cell without default; 0 (nothing added) when the name exists.
  int AddParam(const zchar* name, int byRef);
  void SetDefault(int i, const zchar* text);

  // Calls: begin (count argument cells, or none), bind each argument, finish binding,
  // execute. Arguments given as text or XML fill the parameter at the cursor.
  void BeginCall(int count, Variable** cells);
  void SetNextArgTxt(const zchar* text);
  void SetNextArgXml(EXml* elm);  // a copy; null clears the parameter's element
  int EvalArg(int i, int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
              ScrDebug* dbg, RValue* arg, Variable* cell);
  void BindArgs(int count, Variable** cells);
  int Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt, ScrDebug* dbg,
           Variable* res);
  // Exec into a temporary "res", then the value into out: its element, or its text.
  int ExecToXml(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                ScrDebug* dbg, EXml* out);
  // After a top-level call: parameters at their defaults, the body's progress and locals
  // reset, the return value empty.
  void ResetCall();
  // A copy of this function for one call, and its return when the call has ended. Copies
  // are kept for the next call once emptied, so that a call costs a reset, not a copy.
  Funcion* TakeCopy();
  void GiveBack(Funcion* copy);

  int ParamCount() const { return static_cast<int>(params_.size()); }
  Variable* Param(int i) const { return i >= 0 && i < ParamCount() ? params_[i] : nullptr; }
  bool IsBuiltin() const { return builtin_; }
  bool IsCtor() const { return ctor_; }
  int RunState() const { return runState_; }
  Variable* Result() { return &res_; }
  GrpSnt* Body() const { return body_; }
  int LineOpen() const { return lineOpen_; }
  int LineClose() const { return lineClose_; }

protected:
  explicit Funcion(const zchar* name);  // a built-in: no tokens, no body

  std::vector<Variable*> params_;                      // owned
  std::vector<std::optional<std::u16string>> defaults_;  // one per parameter
  int cursor_ = 0;       // next parameter a text or XML argument fills
  bool builtin_ = false;
  bool ctor_ = false;    // the name equals the class name
  int runState_ = 0;
  int ok_ = 1;
  int lineOpen_ = 0;     // line of the opening "{"
  int lineClose_ = 0;    // line of the closing "}"
  int bodyStart_ = 0;    // first token after "{"
  bool bodyInProg_ = false;  // the body stopped unfinished and resumes next time
  GrpSnt* body_ = nullptr;
  Variable res_;         // the function's own result cell
  std::vector<Funcion*> spare_;  // owned: emptied copies ready for the next call
};

// A built-in function. It reads its parameters by position (bound afresh by every call;
// a parameter the call did not pass reads as "" and 0), writes its value into res, may
// write its by-reference parameters (and the caller's variables they stand for), then
// reports done, counts one step and returns 1 (0 only where its own rules say so). It
// keeps no state between calls: one instance serves every call of a compile unit.
class FunStock : public Funcion {
public:
  explicit FunStock(const zchar* name);

  virtual int Call(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) = 0;

  // Parameter i (null past the last).
  Variable* Arg(int i) const { return Param(i); }
  // Readings of parameter i: "" / 0 / 0.0 when absent.
  const zchar* ArgTxt(int i) const;
  int ArgInt(int i) const;
  double ArgDbl(int i) const;
  // The cell a by-reference parameter stands for (the caller's variable), else the
  // parameter itself; null past the last.
  Variable* ArgRef(int i) const;
  // Writes parameter i and the caller's variable it stands for.
  void SetArgTxt(int i, const zchar* text);
  // Element of parameter i as the caller sees it (the caller's variable for a reference).
  EXml* ArgXml(int i, int create) const;
  // The end of every successful call.
  static int Finish(int* done, int* steps) {
    *done = 1;
    ++*steps;
    return 1;
  }
};
