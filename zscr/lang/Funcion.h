// Funcion: a user function of a script class; FunStock: the contract of every built-in.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Frame.h"
#include "NameIndex.h"
#include "Script2.h"
#include "Variable.h"

class EXml;
class GrpSnt;
class Objeto;
class RValue;

// A compiled function keeps its parameters (declarations carrying name and by-reference
// flag), their default texts and its body; it is shared and does not change while it
// runs. Each activation runs in a frame of the function's code: a call made by the code
// takes a spare frame and gives it back when it ends, so recursion and nested calls never
// share parameters, locals or progress. An instance holds one Funcion per function of its
// class that runs the compiled one for the instance; its home frame is the activation of
// the calls made from outside (the script manager, method calls, constructors), whose
// parameters stay readable after the call. A built-in keeps one instance for every call.
// Run states: 0 not started, 1 stopped at entry, 2 body running, 3 body finished, 4
// stopped at exit.
class Funcion : public Script2 {
public:
  // Declaration: parses the head at *idx (which is on "fun") and records the extent of the
  // body without parsing it; *ok becomes 0 on a head error. *idx ends past the body.
  Funcion(int* idx, int* ok, Script2* parent, ScrPage page);
  // A compiled copy: head, parameters, defaults and a body whose statements bind their
  // variables again by name through the new parent. withBody false copies the head only;
  // CopyBody adds the body later, once every function its calls may name exists.
  Funcion(const Funcion& src, Script2* parent, ScrPage page, bool withBody = true);
  // The function of an instance: runs proto's code for self.
  Funcion(Funcion* proto, Objeto* self);
  ~Funcion() override;
  void CopyBody(const Funcion& src);

  Variable* AddVar(const zchar*, int) override { return nullptr; }
  VarRef AddRef(const zchar*, const Code*) override { return {}; }
  VarRef FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) override;
  // Parameters by exact name (the home frame's once the function has run or belongs to an
  // instance), then the parent.
  Variable* FindVar(const zchar* name, int len, int create, int localOnly) override;
  int Link() override;
  void AddDbgVars(ScrDebug* dbg) override;  // the home frame's parameters
  bool ListDbg(Frame& f, ScrDebug* dbg) override;

  int ParseBody();  // 1 when the body parsed; site 1066 when it stops before its "}"
  // A compiled body that its unit has checked (parsed, linked, marked) goes, keeping only
  // its tokens; it is parsed, linked and marked again, to the same tree and layout, before
  // the first frame of its code is made (ExpandBody). Compiled units keep little this way,
  // as most functions of a large unit never run. False when the body cannot go.
  bool RetireBody();
  bool CanRetire() const { return !proto_ && code_ && ownCode_ && !code_->lazy; }
  void ExpandBody();
  // A parameter declaration without default; 0 (nothing added) when the name exists.
  int AddParam(const zchar* name, int byRef);
  void SetDefault(int i, const zchar* text);

  // Calls on the home frame: begin (count argument cells, or none), bind, execute.
  // Arguments given as text or XML fill the parameter at the cursor.
  void BeginCall(int count, Variable** cells);
  void SetNextArgTxt(const zchar* text);
  void SetNextArgXml(EXml* elm);  // a copy; null clears the parameter's element
  void BindArgs(int count, Variable** cells);
  int Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt, ScrDebug* dbg,
           Variable* res);
  // Exec into a temporary "res", then the value into out: its element, or its text.
  int ExecToXml(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                ScrDebug* dbg, EXml* out);
  // After a top-level call: parameters at their defaults, the body's progress and locals
  // reset, the return value empty.
  void ResetCall();

  // The steps of a call on any frame of the function's code (calls made by the code).
  // Arguments of value parameters are evaluated into the parameters themselves; those of
  // reference parameters into cells, which binding copies.
  void BeginCallIn(Frame& cf, int count, Variable** cells) const;
  int EvalArgIn(Frame& cf, int i, Frame& caller, const Pass& p, int restart, int* done, RValue* arg,
                Variable* cell) const;
  void BindArgsIn(Frame& cf, int count, Variable** cells) const;
  // BeginCallIn for a call whose arguments all go to value parameters and are evaluated
  // straight into them: only the parameters beyond the arguments take their defaults.
  void BeginDirect(Frame& cf, int count) const;
  // The resumable run of the body in cf; and the direct run (the function is direct and
  // so is the pass), which keeps the result in cf only when keep is set.
  int ExecIn(Frame& cf, const Pass& p, int restart, int* done, Variable* res);
  int CallDirect(Frame& cf, const Pass& p, Variable* res, bool keep);
  // The home frame's run from a node of compiled code (method calls, constructors).
  int ExecHome(const Pass& p, int restart, int* done, Script2* rt, Frame* rtFrame, Variable* res);
  Frame& Home();
  // The home frame goes, its values released (a constructor that has finished).
  void DropHome();

  int ParamCount() const { return Proto()->nParams_; }
  // Parameter i: a built-in's own cell, else the home frame's (made when there is none).
  Variable* Param(int i) const;
  const zchar* ParamName(int i) const;
  bool ParamByRef(int i) const;
  bool IsBuiltin() const { return builtin_; }
  bool IsCtor() const { return Proto()->ctor_; }
  int RunState() const { return home_ ? home_->runState : 0; }
  Variable* Result();
  GrpSnt* Body() const {
    const_cast<Funcion*>(Proto())->ExpandBody();
    return Proto()->body_;
  }
  int LineOpen() const { return Proto()->lineOpen_; }
  int LineClose() const { return Proto()->lineClose_; }
  // The layout of the frames the function runs in (an instance's function shares its
  // compiled function's).
  Code* GetCode() const { return code_; }
  // The compiled function this one runs (itself when it is compiled).
  const Funcion* Proto() const { return proto_ ? proto_ : this; }
  Funcion* Proto() { return proto_ ? proto_ : this; }
  Objeto* Self() const { return self_; }
  // The place among its class's functions (-1 outside a class).
  int IndexInClass() const { return Proto()->index_; }
  void SetIndexInClass(int i) { index_ = i; }
  // The body can run directly: nothing in it waits (see Valor::Prepare).
  bool IsDirect() const { return Proto()->direct_; }
  void SetDirect(bool on) { direct_ = on; }
  // Marks the body's direct parts (once, or again after the unit set the marks of the
  // functions it calls); the direct mark of the function itself.
  bool PrepareBody();

protected:
  explicit Funcion(const zchar* name);  // a built-in: no tokens, no body
  // A pass for a run entered from outside.
  Pass PassOf(int mode, int* wait, int* steps, ScrDebug* dbg) const;
  // The parameters of a compiled function are the first variables of its code, which
  // keeps their names and by-reference flags; a built-in's are cells of its own.
  bool ParamsInCode() const { return code_ && !builtin_; }
  // The index of the parameter of that name, or -1.
  int ParamIndex(const zchar* name) const;

  NameBox name_;                                       // the function's name (Name)
  std::vector<Variable*> params_;                      // owned: a built-in's live cells
  NameIndex paramIndex_;                               // the parameters by name (a compiled one's)
  int nParams_ = 0;
  std::vector<std::optional<std::u16string>> defaults_;  // one per parameter
  int cursor_ = 0;       // built-ins: next parameter a text or XML argument fills
  bool builtin_ = false;
  bool ctor_ = false;    // the name equals the class name
  int runState_ = 0;     // built-ins
  int ok_ = 1;           // built-ins
  int lineOpen_ = 0;     // line of the opening "{"
  int lineClose_ = 0;    // line of the closing "}"
  int bodyStart_ = 0;    // first token after "{"
  Code::Head head_;      // the code's layout before the body was parsed
  GrpSnt* body_ = nullptr;
  Variable res_;         // a built-in's own result cell
  Funcion* proto_ = nullptr;     // not owned: the compiled function an instance's runs
  Objeto* self_ = nullptr;       // not owned: the instance
  std::unique_ptr<Frame> home_;  // the activation of calls from outside
  friend class Script2;          // HoldCode places the function's own code
  Code* code_ = nullptr;         // owned where ownCode_ is set
  TokTbl* toks_ = nullptr;       // shared
  int index_ = -1;
  bool direct_ = false;
};

// A retired body is being parsed again: a `new` finds its variable bound already, by the
// parse of the same text at the compile.
bool ReparsingBody();

// While a unit marks its functions, the walk of each body notes the functions it calls
// (every one counts as direct then); afterwards a callee counts as its own mark says.
void NoteCallee(Funcion* callee);
bool CalleeDirect(const Funcion* callee);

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

  // The built-in reaches reference parameter i only through its link (the caller's
  // variable): binding the argument may link it without copying the variable's value.
  bool LinkOnly(int i) const { return i >= 0 && i < static_cast<int>(linkOnly_.size()) && linkOnly_[i]; }
  void SetLinkOnly(int i);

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

  // The run of one call of the built-in (Funcion::Exec's rules for built-ins).
  int Run(const Pass& p, Script2* rt, int* done, Variable* res);
  // The arguments of a call made by code: begin with the cells, evaluate argument i into
  // its cell, bind them all.
  void BeginArgs(int count, Variable** cells);
  int EvalArgCell(int i, Frame& caller, const Pass& p, int restart, int* done, RValue* arg, Variable* cell);
  void BindArgCells(int count, Variable** cells);

private:
  std::vector<bool> linkOnly_;
};
