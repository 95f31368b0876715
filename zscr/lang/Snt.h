// SntBase and its kinds: the statement nodes between a function body and its expressions.
#pragma once

#include <memory>
#include <vector>

#include "Frame.h"
#include "NameIndex.h"
#include "NodeList.h"
#include "Script2.h"
#include "Variable.h"

class FlatFun;
struct FlatLoop;
class RValue;
class Valor;

// The locals of a scope (a block, or a `for` that declares in its initialiser), in
// declaration order: the variables of its code's frames they are (the code keeps their
// names).
class Locals {
public:
  Locals() = default;
  Locals(const Locals& src, const Code* from, Code* code);  // the same names, declared in code
  ~Locals() = default;
  Locals(const Locals&) = delete;
  Locals& operator=(const Locals&) = delete;

  VarRef Add(const zchar* name, Code* code);
  // len -1: the exact name; len 1 or more: a name of exactly the first len characters.
  // Without a match the parent is asked (name, -1, create, 0), unless localOnly. code: the
  // locals' own, which is that of every node under their scope (asker).
  VarRef Find(const zchar* name, int len, int create, int localOnly, Script2* parent, const Code* code,
              const Code* asker) const;
  void List(Frame& f, ScrDebug* dbg) const;  // for the debugger panel, unless its list is done
  int Count() const { return s_ ? s_[0] : 0; }

private:
  // The count, the room, then the slots; null while there are none.
  std::unique_ptr<int[]> s_;
  NameIndex index_;  // entry i: the name of slot s_[2 + i]
};

// Every statement runs with the resumable protocol of the expressions plus a flow code
// (ScrFlow) for return, break and continue. Run states: 0 not started, 1 stopped by the
// debugger before it started, 2 running, 999 finished. The result cell a statement gets
// is the function's: a `return` writes its value there, every other statement leaves it.
class SntBase : public Script2 {
public:
  SntBase(int first, TokTbl* toks, Script2* parent, ScrPage page);
  ~SntBase() override;

  // ORDER SntBase: after the slots of Script2.
  // Execution from outside: in the home frame of the node's code.
  virtual int Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, int* flow, Variable* res);
  virtual int Parse(int* idx) = 0;
  virtual SntBase* Clone(Script2* parent, ScrPage page) const = 0;

  // The resumable execution in frame f.
  virtual int ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) = 0;
  // The direct execution (the node is direct and so is the pass): at once, to the end.
  virtual int RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) = 0;
  int Step(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) {
    if (direct_ && p.direct) {
      *done = 1;
      return RunDirect(f, p, flow, res);
    }
    return ExecIn(f, p, restart, done, flow, res);
  }
  // Marks what can run directly (see Valor::Prepare); 1 for this statement.
  virtual bool Prepare() = 0;
  bool IsDirect() const { return direct_; }

protected:
  SntBase(const SntBase& src, Script2* parent, ScrPage page);
  // State words: run state, saved index, ok flag, nested node in progress, one per kind.
  enum : int { kRun = 0, kSaved = 1, kOk = 2, kInProg = 3, kAux = 4 };
  void Reserve(int ints);
  // State word k; at: where the words of a level the node runs for another start (see
  // Snt's `var` form), after the node's own.
  int& St(Frame& f, int k, int at = 0) const { return f.Int(st_ + at + k); }
  // Protocol pieces shared by the kinds.
  bool Begin(Frame& f, int restart, int* done, int* ret, int at = 0);  // true: answered from state
  // Begin on the level's words, inline where the caller goes on writing them.
  static bool Begin(int* w, int restart, int* done, int* ret) {
    if (restart) {
      w[kRun] = 0;
      w[kSaved] = 0;
      w[kOk] = 1;
      w[kInProg] = 0;
      return false;
    }
    if (w[kRun] == kStateDone) {
      *done = 1;
      *ret = w[kOk];
      return true;
    }
    return false;
  }
  int Finish(Frame& f, int* done, int* steps, int at = 0);
  // Runs a nested statement or expression, resuming it only when it stopped part-way.
  int Sub(Frame& f, SntBase* s, const Pass& p, int* done, int* flow, Variable* res, bool* stopped,
          int at = 0) {
    int d = 1;
    const int r = s->Step(f, p, St(f, kInProg, at) ? 0 : 1, &d, flow, res);
    St(f, kInProg, at) = !d;
    if (!d) {
      *stopped = true;
      *done = 0;
      return 1;
    }
    return r;
  }
  int SubEval(Frame& f, Valor* c, const Pass& p, int* done, Variable* into, bool* stopped);
  // Runs list items from the saved index, stopping after one that fails or leaves a flow
  // code (a break is consumed when clearBreak); false when an item stopped part-way.
  // fresh (a pass with no one-step mode and no debugger): see Snt::ExecLean.
  template <class List>
  bool RunList(Frame& f, const List& list, const Pass& p, int* done, int* flow,
               Variable* res, bool clearBreak, int at = 0, bool* fresh = nullptr);
  // The direct run of a list (RunList's rule, all at once).
  template <class List>
  int RunListDirect(Frame& f, const List& list, size_t from, const Pass& p, int* flow,
                    Variable* res, bool clearBreak);
};

// The steps of a flat function for statement s, by its kind (see Snt::EmitFun).
bool EmitFunStep(const SntBase* s, FlatFun& out);

// The block: statements separated by ";", with the locals declared in it.
class GrpSnt : public SntBase {
public:
  GrpSnt(int first, TokTbl* toks, Script2* parent, ScrPage page);
  GrpSnt(const GrpSnt& src, Script2* parent, ScrPage page);
  ~GrpSnt() override;

  VarRef AddRef(const zchar* name, const Code* code) override;
  VarRef FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) override;
  int Link() override;
  bool ListDbg(Frame& f, ScrDebug* dbg) override;
  int ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) override;
  // ExecIn, with the scratch cell's state for a lean pass (see Snt::ExecLean).
  int ExecList(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res, bool* fresh);
  int RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) override;
  int Parse(int* idx) override;
  bool Prepare() override;
  SntBase* Clone(Script2* parent, ScrPage page) const override { return NewNode<GrpSnt>(Toks(), *this, parent, page); }

  int Count() const { return static_cast<int>(subs_.size()); }
  const Locals& GetLocals() const { return locals_; }
  // Appends the flat items of the block's statements (see Snt::EmitFlat).
  bool EmitFlat(FlatLoop& out) const;
  // Appends the steps of a flat function that do what its statements do (see EmitFun).
  bool EmitFun(FlatFun& out) const;

private:
  NodeList<SntBase> subs_;   // owned
  Locals locals_;
};

// The simple statement, and the wrapper of every other form. A `var` statement holds the
// items of its list itself ("," between them); each declares its name in the scope that
// encloses the statement. The list runs as the two levels it has always had (the list's
// holder and the list), each with its state words, its one-step wait and its step, so
// that a one-step run takes the passes it took.
class Snt : public SntBase {
public:
  // Context: 0 ordinary statement, 1 list item (a `var` item or a `for` step), 2 the
  // initialiser of a `for`.
  Snt(int first, TokTbl* toks, Script2* parent, ScrPage page, int context);
  Snt(const Snt& src, Script2* parent, ScrPage page);
  ~Snt() override;

  int SetObjCls(Script* cls) override;
  // The `var` form: names not found in scope are declared in the enclosing scope; a
  // declaration made by a nested list (a `var` item, which is an error) stays in the list.
  VarRef AddRef(const zchar* name, const Code* code) override;
  VarRef FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) override;
  bool ListDbg(Frame& f, ScrDebug* dbg) override;
  int Link() override;
  int ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) override;
  // ExecIn in a pass with no one-step mode and no debugger. *fresh, before and after: the
  // frame's scratch cell is as renewed (nothing used it since its renew), so that a renew
  // would change nothing.
  int ExecLean(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res, bool* fresh);
  // ExecLean of an expression or return form (LeanExpr).
  bool LeanExpr() const { return HoldsExpr() && expr_; }
  int ExecExpr(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res, bool* fresh);
  // ExecExpr, inline in the lean loop's passes.
  int ExprPass(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res, bool* fresh);
  int RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) override;
  int Parse(int* idx) override;
  bool Prepare() override;
  SntBase* Clone(Script2* parent, ScrPage page) const override { return NewNode<Snt>(Toks(), *this, parent, page); }

  // The line the statement starts on.
  int Line() const { return Toks()->Line(first_); }
  // Appends the flat items that do what the direct run of the statement does, when it is
  // a store of a number or a step (or a block of them); false otherwise.
  bool EmitFlat(FlatLoop& out) const;
  // Appends the steps of a flat function: a return, a store of a number in a variable of
  // the activation, a block or a compound statement of them; false otherwise.
  bool EmitFun(FlatFun& out) const;

private:
  enum Form : uint8_t { kExpr, kVar, kReturn, kBreak, kContinue, kBlock, kCompound, kBare };
  // Which member of the union the form holds.
  bool HoldsExpr() const { return form_ == kExpr || form_ == kReturn; }
  bool HoldsPart() const { return form_ == kBlock || form_ == kCompound; }
  bool BreakHere(int line) const;  // line: the statement's
  int ParseCompound(int* idx, const zchar* word);
  // The `var` form: the items of the list; and the state words of its two levels.
  int ParseItems(int* idx);
  void ReserveLevels();
  // Level 1 (the list's holder) or 2 (the list) of the `var` form, run resumably.
  int ExecLevel(Frame& f, const Pass& p, int level, int restart, int* done, int* flow, Variable* res);
  // The statement's own work by its form; *stopped when a nested part stopped part-way.
  int ExecForm(Frame& f, const Pass& p, int* done, int* flow, Variable* res, bool* stopped);
  // ExecIn of any statement in any pass.
  int ExecStmt(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res);
  template <class Work>
  int LeanRun(Frame& f, int restart, int* done, int* flow, int* steps, Work&& work);
  int RunForm(Frame& f, const Pass& p, int* flow, Variable* res);
  // "t = t & piece ...": the pieces appended to t in place.
  int RunAppend(Frame& f, const Pass& p);
  // The compound assignment of the value v to the target.
  void Assign(Frame& f, Variable* v) const;

  Form form_ = kExpr;
  int8_t assignOp_ = -1;        // -1 none, 0 "=", 1 "+=", 2 "-=", 3 "*=", 4 "/=", 5 "%="
  uint8_t context_ : 2 = 0;
  bool append_ : 1 = false;     // "t = t & ..." whose pieces cannot reach t (set by Prepare)
  bool stepOnly_ : 1 = false;   // an expression statement that is a variable's step
  // What RunDirect does, settled by Prepare from the form.
  enum DirectRun : uint8_t { kRunForm, kRunReturn, kRunPart, kRunStore, kRunStep };
  uint8_t run_ : 3 = kRunForm;
  // The assigned variable (no `var` form), kept in its parts (Target).
  VarRef::Kind targetKind_ = VarRef::kNone;
  int targetSlot_ = -1;
  union {
    Variable* targetDecl_ = nullptr;
    Locals* listLocals_;  // owned, the `var` form: what a nested list declared, or null
  };
  // The owned part the form names: the expression (expression and return forms), the
  // block or compound statement, or the items of a `var` list.
  union {
    RValue* expr_ = nullptr;
    SntBase* part_;
    NodeList<SntBase> items_;
  };
  // The node computing expr_'s value.
  Valor* Top() const;
  // A `var` statement has none (its kind stays kNone).
  bool HasTarget() const { return targetKind_ != VarRef::kNone; }
  VarRef Target() const {
    VarRef r;
    r.kind = targetKind_;
    r.slot = targetSlot_;
    if (r.kind != VarRef::kNone) r.decl = targetDecl_;
    return r;
  }
  Variable* TargetIn(Frame& f) const { return Target().In(f); }
  void SetTarget(const VarRef& r) {
    targetKind_ = r.kind;
    targetSlot_ = r.slot;
    targetDecl_ = r.decl;
  }
};

// if -> "if" "(" cond ")" stmt (";"* "else" stmt)?
class If : public SntBase {
public:
  If(int first, TokTbl* toks, Script2* parent, ScrPage page);
  If(const If& src, Script2* parent, ScrPage page);
  ~If() override;
  int ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) override;
  int RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) override;
  int Parse(int* idx) override;
  bool Prepare() override;
  SntBase* Clone(Script2* parent, ScrPage page) const override { return NewNode<If>(Toks(), *this, parent, page); }
  bool EmitFun(FlatFun& out) const;  // see Snt::EmitFun

private:
  Valor* cond_ = nullptr;  // the condition (the node that stands for it)
  Snt* then_ = nullptr;
  Snt* else_ = nullptr;
};

// The three loops share one node: for has all parts, while lacks init and step, do runs
// its body before the condition (which it may lack).
// for -> "for" "(" init ";" cond ";" step ")" stmt
// while -> "while" "(" cond ")" stmt
// do -> "do" block ("while" "(" cond ")")?
class Loop : public SntBase {
public:
  Loop(int first, TokTbl* toks, Script2* parent, ScrPage page, int kind);
  Loop(const Loop& src, Script2* parent, ScrPage page);
  ~Loop() override;

  VarRef AddRef(const zchar* name, const Code* code) override;
  VarRef FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) override;
  bool ListDbg(Frame& f, ScrDebug* dbg) override;
  int ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) override;
  int RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) override;
  int Parse(int* idx) override;
  bool Prepare() override;
protected:
  int ParseFor(int* idx);
  int ParseWhile(int* idx);
  int ParseDo(int* idx);
  // The condition's value as the loop reads it (its integer); into the frame's scratch.
  int CondValue(Frame& f, const Pass& p, int* ok) const;
  // The loop's flat form, made when the direct run first needs it; null without one.
  const FlatLoop* Flat(Frame& f);
  // The lean passes around a body that may stop, when the condition and step are flat.
  int FlatPasses(Frame& f, const Pass& p, const FlatLoop& flat, int* done, int* flow, Variable* res);

  Locals locals_;  // declared in a `for` initialiser
  Valor* cond_ = nullptr;  // the condition (the node that stands for it)
  bool condNumeric_ = false;  // the condition always gives a number
  enum class FlatState : uint8_t { kLater, kNone, kKept };
  FlatState flat_ = FlatState::kLater;  // the flat form: not yet tried, none, kept by the code
  Snt* init_ = nullptr;
  Snt* step_ = nullptr;
  Snt* body_ = nullptr;
};

#define ZSCR_LOOP(Name, kind)                                                         \
  class Name : public Loop {                                                          \
  public:                                                                             \
    Name(int first, TokTbl* t, Script2* p, ScrPage pg) : Loop(first, t, p, pg, kind) {} \
    Name(const Name& src, Script2* p, ScrPage pg) : Loop(src, p, pg) {}               \
    SntBase* Clone(Script2* p, ScrPage pg) const override { return NewNode<Name>(Toks(), *this, p, pg); } \
  }
ZSCR_LOOP(For, kNodeFor);
ZSCR_LOOP(While, kNodeWhile);
ZSCR_LOOP(Do, kNodeDo);
#undef ZSCR_LOOP

// switch -> "switch" "(" name ")" "{" (("case" digits | "default") ":" block)* "}"
class Switch : public SntBase {
public:
  Switch(int first, TokTbl* toks, Script2* parent, ScrPage page);
  Switch(const Switch& src, Script2* parent, ScrPage page);
  ~Switch() override;
  int ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) override;
  int RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) override;
  int Parse(int* idx) override;
  bool Prepare() override;
  SntBase* Clone(Script2* parent, ScrPage page) const override { return NewNode<Switch>(Toks(), *this, parent, page); }

private:
  // The label where the run starts for the subject's value; the count when none matches.
  size_t StartAt(Frame& f) const;

  std::vector<int> cases_;       // one per label; default is -1
  std::vector<GrpSnt*> blocks_;  // owned, one per label
  VarRef subject_;
  std::u16string subjectName_;
};
