// Valor and RValue: the expression nodes, one class per precedence level.
#pragma once

#include <memory>
#include <vector>

#include "Frame.h"
#include "NodeList.h"
#include "NumProg.h"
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
//
// The tree is compiled code: it does not change while it runs. What one activation needs
// (the progress of a node, its partial value, its scratch cells) lives in the activation's
// frame (Frame.h), at the places each node reserved in its code's layout. A node reached
// from outside (a harness root) runs in the home frame of its code.
//
// Levels with a single operand and nothing of their own to do are not kept: a level's
// parse hands the operand of the level below up to the level above (the Make functions),
// so that x, (x) and a + b build only the nodes that act. A node constructed and parsed
// as itself (the self-test suite does) is kept whatever it holds.

// The base of every expression node: operands of the next level down, with the operator
// code that stood before each.
class Valor : public Script2 {
public:
  // Clones are made through their copy constructors, in the arena.
  template <class T, class... A> friend T* NewNode(TokTbl* toks, A&&... a);
  Valor(int first, TokTbl* toks, Script2* parent, ScrPage page);
  ~Valor() override;

  Class* GetCls() override { return nullptr; }
  int Link() override;  // operands in order, stopping at the first failure

  // ORDER Valor: slots 16-19 after those of Script2.
  virtual int Parse(int* idx) = 0;
  // Evaluation from outside: in the home frame of the node's code.
  virtual int Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res);
  virtual Valor* Reduce();  // the node that stands for this one
  virtual void ResetVal();  // nothing is cached in the tree: kept for its callers
  // An independent copy under a new parent that evaluates the same way.
  virtual Valor* Clone(Script2* parent, ScrPage page) const = 0;

  // The resumable evaluation in frame f.
  virtual int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) = 0;
  // The direct evaluation (the node is direct and so is the pass): the value into res at
  // once, as EvalIn would give it.
  virtual int Calc(Frame& f, const Pass& p, Variable* res) = 0;
  // The direct evaluation of the number GetDbl reads from the value.
  virtual double CalcNum(Frame& f, const Pass& p, int* ok);
  // CalcNum of an operand, with constants and plain reads of the activation's variables
  // taken inline: most operands of arithmetic are one of those.
  inline double Num(Frame& f, const Pass& p, int* ok);  // after ValorVar
  // Directly when it can, else resumably.
  int Run(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
    if (direct_ && p.direct) {
      *done = 1;
      return Calc(f, p, res);
    }
    return EvalIn(f, p, restart, done, res);
  }
  // Marks the subtree that can run directly: nothing in it waits (member calls, calls of
  // functions that may wait) when the pass cannot stop. 1 for this node.
  virtual bool Prepare();
  bool IsDirect() const { return direct_; }

  int OpBefore() const { return opBefore_; }
  void SetOpBefore(int code) { opBefore_ = code; }
  // The node that stands for this one: down the lone operands of the levels that only
  // hand their operand on (Reduce).
  Valor* Reduced() const {
    const Valor* n = this;
    while (n->toOp_) n = n->ops_[0];
    return const_cast<Valor*>(n);
  }
  int OpCount() const { return static_cast<int>(ops_.size()); }
  Valor* Op(int i) const { return ops_[i]; }
  // The value is always a number (SetInt or SetDbl): a reader of its integer may read the
  // number instead.
  virtual bool NumericResult() const { return false; }
  // Appends the flat steps that compute what Num gives, when the node and everything under
  // it can be read that way (constants, the activation's variables, arithmetic and
  // comparisons of them); false otherwise, leaving out in an unfinished state.
  virtual bool EmitNum(NumCode& out) const {
    (void)out;
    return false;
  }

protected:
  Valor(const Valor& src, Script2* parent, ScrPage page);  // for Clone: range and fields
  // Appends an operand made at idx with the operator code before it; the caller parses it.
  template <class T> T* AddOp(int idx, int code) {
    T* n = NewChild<T>(idx);
    n->opBefore_ = code;
    ops_.push_back(n, Arena());
    return n;
  }
  // Appends an operand the level below handed up, with the code before it.
  void Adopt(Valor* op, int code);
  void CloneOps(const Valor& src);
  // The parse epilogue: end index, reduced node and the node's room in its frames.
  int EndParse(int idx, int ok);
  // The frame room of the node: state words and scratch cells (see each class).
  virtual void Layout() {}
  void Reserve(int ints, int cells);
  int& St(Frame& f, int k) const { return f.Int(st_ + k); }
  Variable& Cl(Frame& f, int k) const { return f.Cell(cell_ + k); }
  // Protocol pieces over the state words [state, next, ok] (ORDER node words).
  void Start(Frame& f);
  // The accumulator is not read again once the node has finished: its value is handed on.
  int Finish(Frame& f, int* done, int* steps, Variable* acc, Variable* res) {
    res->MoveFrom(acc);
    *done = 1;
    St(f, 0) = kStateDone;
    ++*steps;
    return St(f, 2);
  }
  // Evaluates the only operand's reduced node into acc; false when it stopped.
  bool EvalSingle(Frame& f, const Pass& p, int* done, Variable* acc);
  // The operands from the cursor, each into the scratch cell, handing every finished one
  // to step(value, code); false when one stopped part-way.
  template <class StepFn>
  bool EvalOps(Frame& f, const Pass& p, int* done, bool stopOnFail, StepFn step);
  // The lone operand's value (reduced node) into res directly, or through acc when res
  // links or refuses copies.
  int CalcSingle(Frame& f, const Pass& p, Variable* res);
  // The protocol of the levels that fold their operands (defined with them): the
  // arithmetic and text levels stop at a failed operand and make the one-step test with a
  // lone operand; the logic levels do neither.
  enum class ChainKind { kArith, kLogic };
  template <class InitFn, class SingleFn, class StepFn>
  int EvalChain(Frame& f, const Pass& p, int restart, int* done, Variable* res, ChainKind kind,
                InitFn init, SingleFn single, StepFn step);
  // The protocol of the two-operand comparison levels (defined with them).
  template <class FirstFn, class SecondFn>
  int EvalPair(Frame& f, const Pass& p, int restart, int* done, Variable* res, int errOps,
               int errCode, FirstFn first, SecondFn second);
  // A cell the value may be written into directly: not one that links or refuses copies.
  static bool Plain(const Variable* res) { return !res->IsRefArg() && !res->LinkNoCopy(); }

  // Argument lists of the primaries that carry one (calls, creations, member calls): the
  // arguments are owned by the list's node.
  RValue* AddArgTo(NodeList<RValue>& args);
  // Parses "(" args ")" at *idx (on the "(") into args; a missing ")" reports site missId.
  int ParseArgList(NodeList<RValue>& args, int* idx, int missId);
  // Evaluates the argument expressions into the cells from cell first on, from the cursor
  // in state word k; false when one stopped part-way (kept in flag word kf). For an
  // external call (ext) the list stops at the first failure, and a direct pass leaves text
  // literals out of their cells unless kArgsInCells is set in flag word kf afterwards;
  // those of the first kLitBits arguments are marked with bit kLitArg << i.
  // lits: the marks of the list's literals when they are known (Prepare), else -1.
  bool EvalArgList(const NodeList<RValue>& args, Frame& f, const Pass& p, int* done, int first,
                   int k, int kf, int* ok, bool ext, int lits = -1);
  static constexpr int kArgsInCells = 4;
  static constexpr int kLitArg = 8;
  static constexpr size_t kLitBits = 28;
  // The text of an argument that is a text literal (decoded), else null.
  static const zchar* TxtLitArg(const RValue* a);
  // The argument a list left out of its cell: its literal text, else null.
  static const zchar* SkippedLit(const NodeList<RValue>& args, size_t i, int flags);
  void CloneArgList(NodeList<RValue>& to, const NodeList<RValue>& from, ScrPage page);
  static int LinkArgList(const NodeList<RValue>& args);
  static bool PrepareArgList(const NodeList<RValue>& args);
  static void ResetArgList(const NodeList<RValue>& args);
  static void FreeArgList(const NodeList<RValue>& args);

  NodeList<Valor> ops_;  // owned, in source order
  union {
    int cell_ = 0;   // first scratch cell in the frame
    int leafSlot_;   // a leaf that reads a variable without scratch cells: the variable's
                     // slot (ValorVar), what Num reads of a frame variable
  };
  int8_t opBefore_ = 0;      // operator code before this node in its parent's list
  int8_t level_ = 0;         // per-class mark: negation, parenthesis, step
  bool toOp_ = false;        // the node stands for its lone operand (Reduced)
  // What Num reads without a call (set by Prepare): nothing, the literal's number, the
  // frame variable of its slot (leafSlot_; ValorVar) or the node's flat program (NumValor;
  // kProgLater: made at the node's first direct evaluation).
  enum class Leaf : uint8_t { kNone, kConst, kFrameVar, kProg, kProgLater };
  Leaf leaf_ = Leaf::kNone;
};

// The arithmetic and comparison levels. Such a node whose whole subtree reads only
// constants and the activation's variables has the subtree in flat form (NumProg.h), made
// when the direct run first evaluates the node and kept by its code, and computes it there
// from then on;
// the resumable run keeps the tree. Only the nodes the run reaches make one: the nodes
// below a flat subtree's top are not reached.
class NumValor : public Valor {
public:
  using Valor::Valor;
  bool Prepare() override;

private:
  [[gnu::noinline]] void MakeProg(Frame& f);

protected:
  // The node has a program, or has not tried to make one yet.
  bool HasFlat() const { return leaf_ != Leaf::kNone; }
  // The node's program in f's code (null when the subtree has none), made on first need.
  const NumOp* Prog(Frame& f) {
    if (leaf_ == Leaf::kProgLater) MakeProg(f);
    return leaf_ == Leaf::kProg ? f.GetCode()->ProgAt(st_) : nullptr;
  }
};

// cond -> or ("?" or ":" or)?
class Condicional : public Valor {
public:
  Condicional(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) { kind_ = kNodeCond; }
  static Valor* Make(int* idx, Script2* parent, int* ok);
  int Parse(int* idx) override;
  int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) override;
  int Calc(Frame& f, const Pass& p, Variable* res) override;
  double CalcNum(Frame& f, const Pass& p, int* ok) override;
  Valor* Clone(Script2* parent, ScrPage page) const override;
protected:
  using Valor::Valor;
  void Layout() override;
};

// The binary operator levels differ only in their separators and combining step. Make
// parses the level at *idx under parent and gives back the node that stands for it; Grow
// makes the level's node once its first operand (made from token at) is followed by one
// of the level's separators, and reads the rest of the level into it.
#define ZSCR_LEVEL(Name, Base, Extra)                                                 \
  class Name : public Base {                                                          \
  public:                                                                             \
    Name(int first, TokTbl* t, Script2* p, ScrPage pg) : Base(first, t, p, pg) {}     \
    static Valor* Make(int* idx, Script2* parent, int* ok);                           \
    static Valor* Grow(Valor* first, int at, int* idx, Script2* parent, int* ok);     \
    int Parse(int* idx) override;                                                     \
    int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) override; \
    int Calc(Frame& f, const Pass& p, Variable* res) override;                        \
    double CalcNum(Frame& f, const Pass& p, int* ok) override;                        \
    Valor* Clone(Script2* parent, ScrPage page) const override;                       \
    Extra                                                                             \
  protected:                                                                          \
    using Base::Base;                                                                 \
    void Layout() override { Reserve(3, 2); }                                         \
    int ParseRest(int* idx, int ok);                                                  \
  }
#define ZSCR_NUMERIC bool NumericResult() const override { return true; }
#define ZSCR_FLAT bool EmitNum(NumCode& out) const override;
ZSCR_LEVEL(LogicoOR, Valor, ZSCR_NUMERIC);                   // or -> and ("||" and)*
ZSCR_LEVEL(LogicoAND, Valor, ZSCR_NUMERIC);                  // and -> streq ("&&" streq)*
ZSCR_LEVEL(IgualStr, Valor, ZSCR_NUMERIC);                   // streq -> eq (("&=" | "&!") eq)?
ZSCR_LEVEL(Igualdad, NumValor, ZSCR_NUMERIC ZSCR_FLAT);      // eq -> rel (("==" | "!=") rel)?
ZSCR_LEVEL(Relacional, NumValor, ZSCR_NUMERIC ZSCR_FLAT);    // rel -> join ((">" | ">=" | "<" | "<=") join)?
ZSCR_LEVEL(AgrString, Valor, );                              // join -> "&"? sum ("&" sum)*
ZSCR_LEVEL(PorEntre, NumValor, ZSCR_NUMERIC ZSCR_FLAT);      // product -> not (("*" | "/" | "%") not)*
#undef ZSCR_FLAT
#undef ZSCR_NUMERIC
#undef ZSCR_LEVEL

// sum -> ("+" | "-")? product (("+" | "-") product)*
class MasMenos : public NumValor {
public:
  MasMenos(int first, TokTbl* t, Script2* p, ScrPage pg) : NumValor(first, t, p, pg) {}
  static Valor* Make(int* idx, Script2* parent, int* ok);
  static Valor* Grow(Valor* first, int at, int code, int* idx, Script2* parent, int* ok);
  int Parse(int* idx) override;
  int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) override;
  int Calc(Frame& f, const Pass& p, Variable* res) override;
  double CalcNum(Frame& f, const Pass& p, int* ok) override;
  Valor* Reduce() override;
  Valor* Clone(Script2* parent, ScrPage page) const override;
  bool NumericResult() const override { return ops_.size() != 1 || ops_[0]->OpBefore() == 1; }
  bool EmitNum(NumCode& out) const override;
protected:
  using NumValor::NumValor;
  void Layout() override { Reserve(3, 2); }
  // The operands from *idx, the first with code; the lone minus folded into a variable.
  int ParseOps(int* idx, int code, int ok);
};

// not -> "!"? paren
class Negacion : public NumValor {
public:
  Negacion(int first, TokTbl* t, Script2* p, ScrPage pg) : NumValor(first, t, p, pg) {}
  static Valor* Make(int* idx, Script2* parent, int* ok);
  int Parse(int* idx) override;
  int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) override;
  int Calc(Frame& f, const Pass& p, Variable* res) override;
  double CalcNum(Frame& f, const Pass& p, int* ok) override;
  Valor* Reduce() override;
  Valor* Clone(Script2* parent, ScrPage page) const override;
  bool NumericResult() const override { return true; }
  bool EmitNum(NumCode& out) const override;
protected:
  using NumValor::NumValor;
  void Layout() override { Reserve(3, 1); }
};

// paren -> "(" cond ")" | call
class Parentesis : public Valor {
public:
  Parentesis(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) {}
  static Valor* Make(int* idx, Script2* parent, int* ok);
  int Parse(int* idx) override;
  int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) override;
  int Calc(Frame& f, const Pass& p, Variable* res) override;
  double CalcNum(Frame& f, const Pass& p, int* ok) override;
  Valor* Clone(Script2* parent, ScrPage page) const override;
protected:
  using Valor::Valor;
  void Layout() override { Reserve(3, 0); }
};

// The primaries that can carry an argument list.
class Valor_RVal : public Valor {
public:
  Valor_RVal(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) {}
  ~Valor_RVal() override;
  void ResetVal() override;
  RValue* AddArg() { return AddArgTo(args_); }  // an empty slot
  int ArgCount() const { return static_cast<int>(args_.size()); }
  RValue* Arg(int i) const { return args_[i]; }
  bool Prepare() override;  // the arguments too

protected:
  Valor_RVal(const Valor_RVal& src, Script2* parent, ScrPage page);
  int LinkArgs() { return LinkArgList(args_); }
  int ParseArgs(int* idx, int missId) { return ParseArgList(args_, idx, missId); }

  NodeList<RValue> args_;  // owned
};

// call -> name "(" args ")" | var
class ValorFun : public Valor_RVal {
public:
  // Clones are made through their copy constructors, in the arena.
  template <class T, class... A> friend T* NewNode(TokTbl* toks, A&&... a);
  ValorFun(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor_RVal(first, t, p, pg) { HaveName(&name_); }
  ~ValorFun() override;
  static Valor* Make(int* idx, Script2* parent, int* ok);
  int Parse(int* idx) override;
  int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) override;
  int Calc(Frame& f, const Pass& p, Variable* res) override;
  double CalcNum(Frame& f, const Pass& p, int* ok) override;
  Valor* Reduce() override;
  int Link() override;
  bool Prepare() override;
  Valor* Clone(Script2* parent, ScrPage page) const override;
  // A call of a user function that has a flat form, within a flat function's program.
  bool EmitNum(NumCode& out) const override;
  Funcion* Fun() const { return fun_; }

private:
  ValorFun(const ValorFun& src, Script2* parent, ScrPage page);
  void Layout() override;
  int EvalCall(Frame& f, const Pass& p, int* done, Variable* res);
  int EvalBuiltin(Frame& f, const Pass& p, int* done, Variable* res);
  // The function a call runs: the instance's own when the frame has one, else fun_.
  Funcion* Callee(Frame& f) const;
  // Gives back the callee's frame of an activation still open in f (abandoned).
  void DropCall(Frame& f) const;
  // CalcNum by the callee's flat form; false when the nodes make the call.
  bool CalcFlat(Frame& f, const Pass& p, double* v);

  Funcion* fun_ = nullptr;  // not owned: a function of the class or a built-in
  int funIdx_ = -1;         // fun_'s place among its class's functions
  bool refArgs_ = false;    // an argument goes to a reference parameter of a user function
  // CalcNum runs the callee's flat form: not tried yet, no, yes.
  enum class FlatCall : uint8_t { kLater, kNo, kYes };
  FlatCall flat_ = FlatCall::kLater;
  int ptr_ = 0;             // the frame pointer holding the callee's frame of a call in progress
  NameBox name_;            // the function's name
};

// var -> name ("." member ("(" args ")")?)? ("++" | "--")?
// The common forms, a read of a variable and a literal, keep only what they read in the
// node; a member call and a text literal that decoding changed keep everything in a record
// beside it. The name (the literal's text) is the node's first token.
class ValorVar final : public Valor {
public:
  // Clones are made through their copy constructors, in the arena.
  template <class T, class... A> friend T* NewNode(TokTbl* toks, A&&... a);
  ValorVar(int first, TokTbl* t, Script2* p, ScrPage pg);
  ~ValorVar() override;
  int Parse(int* idx) override;
  int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) override;
  int Calc(Frame& f, const Pass& p, Variable* res) override;
  double CalcNum(Frame& f, const Pass& p, int* ok) override;
  Valor* Reduce() override { return this; }
  void ResetVal() override;
  int Link() override;
  bool Prepare() override;
  Valor* Clone(Script2* parent, ScrPage page) const override;
  bool EmitNum(NumCode& out) const override;

  // The variable read (null for a literal): its declaration.
  Variable* Var() const { return Ref().decl; }
  VarRef Ref() const {
    if (Has(kExt)) return ext_->var;
    VarRef r;
    if (Has(kLiteral) || !(Bits() & kRefKind)) return r;
    r.kind = static_cast<VarRef::Kind>(Bits() & kRefKind);
    r.slot = leafSlot_;
    r.decl = decl_;
    return r;
  }
  bool IsLiteral() const { return Has(kLiteral); }
  bool IsTxtLiteral() const { return Has(kTxtLit); }
  // The text a text literal reads as.
  const zchar* LitTxt() const {
    const zchar* d = Decoded();
    return d ? d : Name();
  }
  double Number() const { return Has(kLiteral) ? LitNum() : 0.0; }
  std::u16string Member() const { return MemberTxt(); }
  const zchar* MemberTxt() const { return Has(kMember) ? Toks()->Txt(ext_->memberTok) : u""; }
  bool HasMember() const { return Has(kMember); }
  bool HasStep() const { return !ops_.empty(); }
  bool IsNegated() const { return Has(kNegate); }
  void Negate() { level_ = static_cast<int8_t>(Bits() ^ kNegate); }
  // The folded minus of a number literal (a text literal keeps the number its text reads as).
  void NegateNumber() {
    if (Has(kTxtLit)) return;
    if (Has(kExt)) ext_->num = -ext_->num;
    else num_ = -num_;
  }
  // A plain read of a variable: no member, step or negation.
  bool IsPlainRead() const {
    return !Has(kLiteral) && !Has(kMember) && Ref() && ops_.empty() && !Has(kNegate);
  }
  // The text the value reads as, without copying it where the node only reads.
  const zchar* CalcTxt(Frame& f, const Pass& p, Variable* scratch, int* ok);

private:
  // The form, in the level mark of the node: the read variable's kind (VarRef::Kind), then
  // flags.
  enum : uint8_t {
    kRefKind = 3, kLiteral = 4, kTxtLit = 8, kNegate = 16, kMember = 32,
    kExt = 64,        // the parts are in the record beside the node (ext_)
    kExtArena = 128,  // the record is in the arena of the node's tokens
  };
  static_assert(VarRef::kNone == 0 && static_cast<int>(VarRef::kMember) <= static_cast<int>(kRefKind), "every kind of a read fits its bits");
  // The record of the rarer forms.
  struct Ext {
    VarRef var;
    double num = 0.0;
    int memberTok = 0;
    bool hasDecoded = false;
    std::u16string decoded;
    NodeList<RValue> args;  // owned by the node
    // Prepare's: the direct text literals among the first kLitBits arguments, as the
    // marks (kLitArg << i) a direct pass of the list gives them.
    int litArgs = 0;
    bool litKnown = false;  // litArgs is set (a clone has not been prepared)
    // Prepare's: a variable to call on, and every argument a direct text literal (or none),
    // so that a fresh direct pass has no argument to run or cell to renew.
    bool litsOnly = false;
    // In the arena, by argument: the texts of the literals litArgs marks. They stay where
    // they are while the node lives (its tokens' texts, or the literal's own record).
    const zchar** litTxt = nullptr;
    KeptPage page;          // the page of an external call
  };
  ValorVar(const ValorVar& src, Script2* parent, ScrPage page);
  uint8_t Bits() const { return static_cast<uint8_t>(level_); }
  bool Has(uint8_t b) const { return Bits() & b; }
  void SetBits(uint8_t b) { level_ = static_cast<int8_t>(Bits() | b); }
  double LitNum() const { return Has(kExt) ? ext_->num : num_; }
  // The variable a read reads in f (not a literal): Ref().In(f) without building the ref.
  Variable* VarIn(Frame& f) const {
    if (Has(kExt)) return ext_->var.In(f);
    switch (Bits() & kRefKind) {
      case VarRef::kFrame: return &f.Var(leafSlot_);
      case VarRef::kMember: return leafSlot_ < f.memberCount ? f.members[leafSlot_] : decl_;
      default: return decl_;
    }
  }
  // The node's parts as a record beside it, made from what the node holds.
  Ext& ToExt();
  void SetRef(const VarRef& r);
  const zchar* Decoded() const {
    return Has(kExt) && ext_->hasDecoded ? ext_->decoded.c_str() : nullptr;
  }
  void Layout() override;
  int ReadVar(Frame& f, Variable* res);
  int EvalMember(Frame& f, const Pass& p, int restart, int* done, Variable* res);
  int EvalMemberAll(Frame& f, const Pass& p, int restart, int* done, Variable* res);
  int EvalScriptCall(Frame& f, const Pass& p, Funcion* m, int* done);
  int EvalExtCall(Frame& f, const Pass& p, int* done);
  int EvalExtFresh(Frame& f, const Pass& p, int* done, Variable* res);
  // SkippedLit of argument i, from the texts Prepare kept where it kept them.
  const zchar* ArgLit(size_t i, int flags) const {
    if (ext_->litTxt && i < kLitBits && !(flags & kArgsInCells)) return flags & (kLitArg << i) ? ext_->litTxt[i] : nullptr;
    return SkippedLit(ext_->args, i, flags);
  }
  int FinishMember(Frame& f, int* done, int* steps, Variable* res);
  void FinishMemberRare(Frame& f);  // the error of a failed call, the sign of a negated one

  friend class Valor;  // Num reads the leaf inline
  union {
    Variable* decl_ = nullptr;  // a variable read: the declaration (the fixed cell)
    double num_;                // a literal: its number from its parse on (of a text
                                // literal, the number the text reads as)
    Ext* ext_;                  // kExt: owned
  };
};

double Valor::Num(Frame& f, const Pass& p, int* ok) {
  switch (leaf_) {
    case Leaf::kConst: *ok = 1; return static_cast<const ValorVar*>(this)->num_;
    case Leaf::kFrameVar: *ok = 1; return f.Var(leafSlot_).NumDbl();
    case Leaf::kProg: *ok = 1; return RunNum(f.GetCode()->ProgAt(st_), f);
    default: return CalcNum(f, p, ok);
  }
}

// The creation half of an argument: "new" class ("(" args ")")?
class ValorNew : public Valor_RVal {
public:
  // Clones are made through their copy constructors, in the arena.
  template <class T, class... A> friend T* NewNode(TokTbl* toks, A&&... a);
  ValorNew(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor_RVal(first, t, p, pg) { HaveName(&name_); }
  ~ValorNew() override;
  int Parse(int* idx) override;
  int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) override;
  int Calc(Frame& f, const Pass& p, Variable* res) override;
  Valor* Reduce() override { return this; }
  bool Prepare() override;
  Valor* Clone(Script2* parent, ScrPage page) const override;

private:
  ValorNew(const ValorNew& src, Script2* parent, ScrPage page);
  void Layout() override;
  // The object under construction in f (held until the node finishes), and its release.
  Objeto* Held(Frame& f) const;
  void DropHeld(Frame& f) const;
  Funcion* CtorProto() const;

  Class* cls_ = nullptr;        // not owned: a script class, or
  ClsExtern* ext_ = nullptr;    // not owned: an external class
  int ptr_ = 0;                 // the frame pointer holding the object under construction
  NameBox name_;                // the class's name
};

// step -> "++" | "--"
class MasMas : public Valor {
public:
  MasMas(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) {}
  int Parse(int* idx) override;
  int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) override;
  int Calc(Frame& f, const Pass& p, Variable* res) override;
  Valor* Reduce() override { return this; }
  int Link() override { return 1; }
  Valor* Clone(Script2* parent, ScrPage page) const override;
  // The step on the variable itself: its new number. Inline for the steps of loops; the
  // number read is the one GetDbl gives, whose caching the store overwrites.
  double Step(Variable* v) const {
    const double n = v->NumDbl() + Delta();
    v->SetDbl(n);
    return n;
  }
  double Delta() const { return level_ == 2 ? -1.0 : 1.0; }  // what the step adds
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
  // Evaluation from outside: in the home frame of the node's code.
  int Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt, ScrDebug* dbg,
           Variable* res);
  int EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res);
  int Calc(Frame& f, const Pass& p, Variable* res);
  double CalcNum(Frame& f, const Pass& p, int* ok);
  int Run(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
    if (direct_ && p.direct) {
      *done = 1;
      return Calc(f, p, res);
    }
    return EvalIn(f, p, restart, done, res);
  }
  bool Prepare();
  bool IsDirect() const { return direct_; }
  void ResetVal();
  bool IsEmpty() const { return !part_; }
  // The expression (the node that stands for its conditional) or the creation.
  Valor* Expr() const { return mark_ ? nullptr : part_; }
  ValorNew* Make() const { return mark_ ? static_cast<ValorNew*>(part_) : nullptr; }
  // The node that computes the value (the expression's reduced node, or the creation).
  Valor* Top() const { return part_ && !mark_ ? part_->Reduced() : part_; }

private:
  Valor* part_ = nullptr;  // owned: the expression, or the creation (mark_)
};
