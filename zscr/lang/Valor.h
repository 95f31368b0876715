// Valor and RValue: the expression nodes, one class per precedence level.
#pragma once

#include <memory>
#include <vector>

#include "Script2.h"
#include "Variable.h"

class ClsExtern;
class Funcion;
class Objeto;
class RValue;

// The evaluation arguments of every resumable node, in the order the nodes take them:
//   mode     888 single-step (the self-test suite); any other value runs on
//   restart  1 starts the node afresh, 0 resumes it from its saved state
//   done     out: 1 when the node produced its value, 0 when it stopped part-way (the
//            caller then returns at once, itself not done, and calls again with restart 0)
//   wait     in/out: set by an external call that must be completed later; never cleared
//   steps    in/out: incremented once each time a node finishes
//   rt       the node that runs this one (debugger lists follow it)
//   res      the cell that receives the value
// A node that stopped part-way is the only one its caller resumes with restart 0; every
// other operand starts afresh.

// The base of every expression node: operands of the next level down, with the operator
// code that stood before each.
class Valor : public Script2 {
public:
  Valor(int first, TokTbl* toks, Script2* parent, ScrPage page);
  ~Valor() override;

  Class* GetCls() override { return nullptr; }
  int Link() override;  // operands in order, stopping at the first failure

  // ORDER Valor: slots 16-19 after those of Script2.
  virtual int Parse(int* idx) = 0;
  virtual int Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) = 0;
  virtual Valor* Reduce();  // the node that stands for this one
  virtual void ResetVal();  // cached results of the subtree become ""
  // An independent copy under a new parent that evaluates the same way.
  virtual Valor* Clone(Script2* parent, ScrPage page) const = 0;

  int OpBefore() const { return opBefore_; }
  void SetOpBefore(int code) { opBefore_ = code; }
  Valor* Reduced() const { return reduced_; }
  int OpCount() const { return static_cast<int>(ops_.size()); }
  Valor* Op(int i) const { return ops_[i]; }
  int Ok() const { return ok_; }

protected:
  Valor(const Valor& src, Script2* parent, ScrPage page);  // for Clone: range and fields
  // Appends an operand made at idx with the operator code before it; the caller parses it.
  template <class T> T* AddOp(int idx, int code) {
    T* n = new T(idx, toks_, this, page_);
    n->opBefore_ = code;
    ops_.push_back(n);
    return n;
  }
  void CloneOps(const Valor& src);
  // The parse epilogue: end index and reduced node.
  int EndParse(int idx, int ok);
  // Protocol pieces.
  void Start();  // restart: state, cursor, ok
  int Cached(int* done, Variable* res);
  int Finish(int* done, int* steps, Variable* res);
  // Evaluates the only operand's reduced node into the accumulator; 0 when it stopped.
  bool EvalSingle(int mode, int* done, int* wait, int* steps, ScrDebug* dbg);
  // The protocol of the levels that fold their operands (defined with them): the
  // arithmetic and text levels stop at a failed operand and make the one-step test with a
  // lone operand; the logic levels do neither.
  enum class ChainKind { kArith, kLogic };
  template <class InitFn, class SingleFn, class StepFn>
  int EvalChain(int mode, int restart, int* done, int* wait, int* steps, Script2* rt, ScrDebug* dbg,
                Variable* res, ChainKind kind, InitFn init, SingleFn single, StepFn step);
  // The protocol of the two-operand comparison levels (defined with them).
  template <class FirstFn, class SecondFn>
  int EvalPair(int mode, int restart, int* done, int* wait, int* steps, Script2* rt, ScrDebug* dbg,
               Variable* res, int errOps, int errCode, FirstFn first, SecondFn second);

  std::vector<Valor*> ops_;  // owned, in source order
  int ok_ = 1;
  Valor* reduced_ = this;    // not owned
  Variable val_;             // accumulator and cached result
  Variable tmp_;             // scratch cell renewed for each operand
  int opBefore_ = 0;         // operator code before this node in its parent's list
  int level_ = 0;            // per-class mark: negation, parenthesis, step, chosen branch
};

// cond -> or ("?" or ":" or)?
class Condicional : public Valor {
public:
  Condicional(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) { kind_ = kNodeCond; }
  int Parse(int* idx) override;
  int Eval(int, int, int*, int*, int*, Script2*, ScrDebug*, Variable*) override;
  Valor* Clone(Script2* parent, ScrPage page) const override;
protected:
  using Valor::Valor;
};

// The binary operator levels differ only in their separators and combining step.
#define ZSCR_LEVEL(Name)                                                              \
  class Name : public Valor {                                                         \
  public:                                                                             \
    Name(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) {}    \
    int Parse(int* idx) override;                                                     \
    int Eval(int, int, int*, int*, int*, Script2*, ScrDebug*, Variable*) override;    \
    Valor* Clone(Script2* parent, ScrPage page) const override;                       \
  protected:                                                                          \
    using Valor::Valor;                                                               \
  }
ZSCR_LEVEL(LogicoOR);    // or -> and ("||" and)*
ZSCR_LEVEL(LogicoAND);   // and -> streq ("&&" streq)*
ZSCR_LEVEL(IgualStr);    // streq -> eq (("&=" | "&!") eq)?
ZSCR_LEVEL(Igualdad);    // eq -> rel (("==" | "!=") rel)?
ZSCR_LEVEL(Relacional);  // rel -> join ((">" | ">=" | "<" | "<=") join)?
ZSCR_LEVEL(AgrString);   // join -> "&"? sum ("&" sum)*
ZSCR_LEVEL(PorEntre);    // product -> not (("*" | "/" | "%") not)*
ZSCR_LEVEL(Parentesis);  // paren -> "(" cond ")" | call
#undef ZSCR_LEVEL

// not -> "!"? paren
class Negacion : public Valor {
public:
  Negacion(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) {}
  int Parse(int* idx) override;
  int Eval(int, int, int*, int*, int*, Script2*, ScrDebug*, Variable*) override;
  Valor* Reduce() override;
  Valor* Clone(Script2* parent, ScrPage page) const override;
protected:
  using Valor::Valor;
};

// sum -> ("+" | "-")? product (("+" | "-") product)*
class MasMenos : public Valor {
public:
  MasMenos(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) {}
  int Parse(int* idx) override;
  int Eval(int, int, int*, int*, int*, Script2*, ScrDebug*, Variable*) override;
  Valor* Reduce() override;
  Valor* Clone(Script2* parent, ScrPage page) const override;
protected:
  using Valor::Valor;
};

// The primaries that can carry an argument list.
class Valor_RVal : public Valor {
public:
  Valor_RVal(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) {}
  ~Valor_RVal() override;
  void ResetVal() override;
  RValue* AddArg();  // an empty slot
  int ArgCount() const { return static_cast<int>(args_.size()); }
  RValue* Arg(int i) const { return args_[i]; }

protected:
  Valor_RVal(const Valor_RVal& src, Script2* parent, ScrPage page);
  int LinkArgs();
  // Parses "(" args ")" at *idx (on the "("); a missing ")" reports site missId.
  int ParseArgs(int* idx, int missId);
  void MakeCells();
  void DropCells();
  // Evaluates the argument expressions into cells from nextOp_; false when one stopped.
  bool EvalArgCells(int mode, int* done, int* wait, int* steps, ScrDebug* dbg, bool stopOnFail);

  std::vector<RValue*> args_;                  // owned
  std::vector<std::unique_ptr<Variable>> cells_;  // argument values of the call in progress
  bool argInProg_ = false;                     // the argument at nextOp_ stopped unfinished
};

// call -> name "(" args ")" | var
class ValorFun : public Valor_RVal {
public:
  ValorFun(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor_RVal(first, t, p, pg) {}
  ~ValorFun() override;
  int Parse(int* idx) override;
  int Eval(int, int, int*, int*, int*, Script2*, ScrDebug*, Variable*) override;
  Valor* Reduce() override;
  int Link() override;
  Valor* Clone(Script2* parent, ScrPage page) const override;
  Funcion* Fun() const { return fun_; }

private:
  ValorFun(const ValorFun& src, Script2* parent, ScrPage page);
  int EvalCall(int mode, int restart, int* done, int* wait, int* steps, ScrDebug* dbg, Variable* res);
  void DropFrame(bool keepCopy = true);

  // The activation in progress: its own copy of a user function (a built-in runs shared).
  struct Frame {
    int state = 0;  // 0 fresh, 1 binding, 2 bound, 3 body running, 4 finished
    int cursor = 0;
    int ok = 1;
    Funcion* inst = nullptr;  // a copy taken from fun_ (fun_ itself for a built-in)
    bool bodyInProg = false;
    Variable res;
  };
  Funcion* fun_ = nullptr;  // not owned: a function of the class or a built-in
  std::unique_ptr<Frame> frame_;
};

// var -> name ("." member ("(" args ")")?)? ("++" | "--")?
class ValorVar : public Valor_RVal {
public:
  ValorVar(int first, TokTbl* t, Script2* p, ScrPage pg);
  int Parse(int* idx) override;
  int Eval(int, int, int*, int*, int*, Script2*, ScrDebug*, Variable*) override;
  Valor* Reduce() override { return this; }
  int Link() override;
  Valor* Clone(Script2* parent, ScrPage page) const override;

  Variable* Var() const { return var_; }
  bool IsLiteral() const { return literal_; }
  bool IsTxtLiteral() const { return txtLiteral_; }
  double Number() const { return number_; }
  const std::u16string& Member() const { return member_; }
  bool HasMember() const { return hasMember_; }
  void Negate() { negate_ = !negate_; }
  void NegateNumber() { number_ = -number_; }

private:
  ValorVar(const ValorVar& src, Script2* parent, ScrPage page);
  int EvalMember(int mode, int restart, int* done, int* wait, int* steps, ScrDebug* dbg, Variable* res);
  int EvalScriptCall(Objeto* obj, Funcion* m, int mode, int* done, int* wait, int* steps,
                     ScrDebug* dbg);
  int EvalExtCall(int mode, int* done, int* wait, int* steps, ScrDebug* dbg);
  int FinishMember(int* done, int* steps, Variable* res);

  Variable* var_ = nullptr;  // not owned: a cell of an enclosing scope
  bool literal_ = false;
  bool txtLiteral_ = false;
  double number_ = 0.0;
  std::u16string text_;      // the literal's text
  bool negate_ = false;      // a folded unary minus
  bool hasMember_ = false;
  std::u16string member_;
  int memberTok_ = 0;
  bool bodyInProg_ = false;  // the method body or external call stopped unfinished
};

// The creation half of an argument: "new" class ("(" args ")")?
class ValorNew : public Valor_RVal {
public:
  ValorNew(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor_RVal(first, t, p, pg) {}
  ~ValorNew() override;
  int Parse(int* idx) override;
  int Eval(int, int, int*, int*, int*, Script2*, ScrDebug*, Variable*) override;
  Valor* Reduce() override { return this; }
  Valor* Clone(Script2* parent, ScrPage page) const override;

private:
  ValorNew(const ValorNew& src, Script2* parent, ScrPage page);
  void DropHeld();

  Class* cls_ = nullptr;        // not owned: a script class, or
  ClsExtern* ext_ = nullptr;    // not owned: an external class
  Objeto* obj_ = nullptr;       // the object being constructed, until the node finishes
  Funcion* ctor_ = nullptr;     // not owned: the constructor, a method of obj_
  bool ctorInProg_ = false;
};

// step -> "++" | "--"
class MasMas : public Valor {
public:
  MasMas(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) {}
  int Parse(int* idx) override;
  int Eval(int, int, int*, int*, int*, Script2*, ScrDebug*, Variable*) override;
  Valor* Reduce() override { return this; }
  int Link() override { return 1; }
  Valor* Clone(Script2* parent, ScrPage page) const override;
protected:
  using Valor::Valor;
};

// The entry of every expression: an ordinary expression or a creation.
class RValue : public Script2 {
public:
  RValue(int first, TokTbl* toks, Script2* parent, ScrPage page);
  RValue(const RValue& src, Script2* parent, ScrPage page);
  ~RValue() override;

  int SetObjCls(Script* cls) override { return parent_->SetObjCls(cls); }
  int Link() override;

  int Parse(int* idx);  // rvalue -> "new" creation | cond
  int Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt, ScrDebug* dbg,
           Variable* res);
  void ResetVal();
  bool IsEmpty() const { return !expr_ && !make_; }
  Condicional* Expr() const { return expr_; }
  ValorNew* Make() const { return make_; }

private:
  Condicional* expr_ = nullptr;  // owned
  ValorNew* make_ = nullptr;     // owned
};
