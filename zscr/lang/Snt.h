// SntBase and its kinds: the statement nodes between a function body and its expressions.
#pragma once

#include <memory>
#include <vector>

#include "Script2.h"
#include "Variable.h"

class Condicional;
class RValue;

// The locals of a scope (a block, or a `for` that declares in its initialiser), in
// declaration order; owned.
class Locals {
public:
  Locals() = default;
  Locals(const Locals& src);  // the same names, no values
  ~Locals();
  Locals& operator=(const Locals&) = delete;

  Variable* Add(const zchar* name);
  // len -1: the exact name; len 1 or more: a name of exactly the first len characters.
  // Without a match the parent is asked (name, -1, create, 0), unless localOnly.
  Variable* Find(const zchar* name, int len, int create, int localOnly, Script2* parent) const;
  void List(ScrDebug* dbg) const;  // for the debugger panel, unless its list is done
  void SetAll(const zchar* text);  // every local to text (null: unset)
  int Count() const { return static_cast<int>(v_.size()); }
  Variable* At(int i) const { return v_[i]; }

private:
  std::vector<Variable*> v_;
};

// Every statement runs with the resumable protocol of the expressions plus a flow code
// (ScrFlow) for return, break and continue. Run states: 0 not started, 1 stopped by the
// debugger before it started, 2 running, 999 finished.
class SntBase : public Script2 {
public:
  SntBase(int first, TokTbl* toks, Script2* parent, ScrPage page);
  ~SntBase() override;

  // ORDER SntBase: after the slots of Script2.
  virtual int Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, int* flow, Variable* res) = 0;
  virtual int Parse(int* idx) = 0;
  virtual void Reset();
  virtual SntBase* Clone(Script2* parent, ScrPage page) const = 0;
  // Releases the values of the locals and result cells of the subtree (objects, trees):
  // what deleting it would release, without the cost of walking its expressions.
  virtual void Drop() { res_.SetTxt(nullptr); }

  // A statement hands its result to the caller's cell only when it has one: a `return`,
  // or a statement whose nested statement returned. Other statements leave the caller's
  // cell as it is, so that a block run into a variable does not overwrite what its
  // statements assigned to it.
  bool Delivered() const { return hasRes_; }

protected:
  SntBase(const SntBase& src, Script2* parent, ScrPage page);
  // Protocol pieces shared by the kinds.
  bool Begin(int restart, int* done, Variable* res, int* ret);  // true: answered from state
  int Finish(int* done, int* steps, Variable* res);
  // Runs a nested statement or expression, resuming it only when it stopped part-way.
  int Sub(SntBase* s, int mode, int* done, int* wait, int* steps, ScrDebug* dbg, int* flow,
          Variable* res, bool* stopped);
  // Runs list items from the saved index into the result cell, stopping after one that
  // fails or leaves a flow code (a break is consumed when clearBreak); false when an item
  // stopped part-way.
  template <class T>
  bool RunList(const std::vector<T*>& list, int mode, int* done, int* wait, int* steps,
               ScrDebug* dbg, int* flow, bool clearBreak);
  int SubEval(Condicional* c, int mode, int* done, int* wait, int* steps, ScrDebug* dbg,
              Variable* res, bool* stopped);

  int runState_ = 0;
  int savedIdx_ = 0;        // where a suspended list continues
  int ok_ = 1;
  bool inProg_ = false;     // the nested node at the saved point stopped unfinished
  bool hasRes_ = false;     // the result cell holds a returned value
  Variable res_;            // the statement's result
  Variable tmp_{u"res"};    // scratch cell renewed for conditions and expression statements
};

// The block: statements separated by ";" (list mode 0) or the items of a `var` list
// separated by "," (list mode 1), with the locals declared in it.
class GrpSnt : public SntBase {
public:
  GrpSnt(int first, TokTbl* toks, Script2* parent, ScrPage page, int listMode);
  GrpSnt(const GrpSnt& src, Script2* parent, ScrPage page);
  ~GrpSnt() override;

  Variable* AddVar(const zchar* name, int len) override;
  Variable* FindVar(const zchar* name, int len, int create, int localOnly) override;
  int Link() override;
  void AddDbgVars(ScrDebug* dbg) override;
  int Exec(int, int, int*, int*, int*, Script2*, ScrDebug*, int*, Variable*) override;
  int Parse(int* idx) override;
  void Reset() override;
  void Drop() override;
  SntBase* Clone(Script2* parent, ScrPage page) const override { return new GrpSnt(*this, parent, page); }

  int Count() const { return static_cast<int>(subs_.size()); }
  const Locals& GetLocals() const { return locals_; }

private:
  std::vector<SntBase*> subs_;   // owned
  Locals locals_;
  int listMode_ = 0;
};

// The simple statement, and the wrapper of every other form.
class Snt : public SntBase {
public:
  // Context: 0 ordinary statement, 1 list item (a `var` item or a `for` step), 2 the
  // initialiser of a `for`.
  Snt(int first, TokTbl* toks, Script2* parent, ScrPage page, int context);
  Snt(const Snt& src, Script2* parent, ScrPage page);
  ~Snt() override;

  int SetObjCls(Script* cls) override;
  int Link() override;
  int Exec(int, int, int*, int*, int*, Script2*, ScrDebug*, int*, Variable*) override;
  int Parse(int* idx) override;
  void Reset() override;
  void Drop() override;
  SntBase* Clone(Script2* parent, ScrPage page) const override { return new Snt(*this, parent, page); }

  int Line() const { return line_; }

private:
  enum Form : int { kExpr, kVar, kReturn, kBreak, kContinue, kBlock, kCompound, kBare };
  bool BreakHere() const;
  int ParseCompound(int* idx, const zchar* word);
  // The statement's own work by its form; *stopped when a nested part stopped part-way.
  int ExecForm(int mode, int* done, int* wait, int* steps, ScrDebug* dbg, int* flow, bool* stopped);

  Form form_ = kExpr;
  int line_ = 0;
  int assignOp_ = -1;  // -1 none, 0 "=", 1 "+=", 2 "-=", 3 "*=", 4 "/=", 5 "%="
  int context_ = 0;
  Variable* target_ = nullptr;  // not owned: the assigned variable
  RValue* expr_ = nullptr;      // owned parts: at most one is set
  SntBase* list_ = nullptr;     // the IniVar of a declaration
  GrpSnt* block_ = nullptr;
  SntBase* compound_ = nullptr;
};

// The body of a `var` statement: a list block whose items declare their names in the
// scope that encloses the statement.
class IniVar : public SntBase {
public:
  IniVar(int first, TokTbl* toks, Script2* parent, ScrPage page);
  IniVar(const IniVar& src, Script2* parent, ScrPage page);
  ~IniVar() override;

  Variable* FindVar(const zchar* name, int len, int create, int localOnly) override;
  int Link() override;
  int Exec(int, int, int*, int*, int*, Script2*, ScrDebug*, int*, Variable*) override;
  int Parse(int* idx) override;
  void Reset() override;
  void Drop() override;
  SntBase* Clone(Script2* parent, ScrPage page) const override { return new IniVar(*this, parent, page); }

private:
  GrpSnt* list_ = nullptr;
};

// if -> "if" "(" cond ")" stmt (";"* "else" stmt)?
class If : public SntBase {
public:
  If(int first, TokTbl* toks, Script2* parent, ScrPage page);
  If(const If& src, Script2* parent, ScrPage page);
  ~If() override;
  int Exec(int, int, int*, int*, int*, Script2*, ScrDebug*, int*, Variable*) override;
  int Parse(int* idx) override;
  void Reset() override;
  void Drop() override;
  SntBase* Clone(Script2* parent, ScrPage page) const override { return new If(*this, parent, page); }

private:
  int value_ = 0;  // the condition's value, set at run time
  Condicional* cond_ = nullptr;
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

  Variable* AddVar(const zchar* name, int len) override;
  Variable* FindVar(const zchar* name, int len, int create, int localOnly) override;
  void AddDbgVars(ScrDebug* dbg) override;
  int Exec(int, int, int*, int*, int*, Script2*, ScrDebug*, int*, Variable*) override;
  int Parse(int* idx) override;
  void Reset() override;
  void Drop() override;
protected:
  int ParseFor(int* idx);
  int ParseWhile(int* idx);
  int ParseDo(int* idx);

  Locals locals_;  // declared in a `for` initialiser
  Condicional* cond_ = nullptr;
  Snt* init_ = nullptr;
  Snt* step_ = nullptr;
  Snt* body_ = nullptr;
  int phase_ = 0;  // 0 init, 1 condition, 2 body, 3 step
};

#define ZSCR_LOOP(Name, kind)                                                         \
  class Name : public Loop {                                                          \
  public:                                                                             \
    Name(int first, TokTbl* t, Script2* p, ScrPage pg) : Loop(first, t, p, pg, kind) {} \
    Name(const Name& src, Script2* p, ScrPage pg) : Loop(src, p, pg) {}               \
    SntBase* Clone(Script2* p, ScrPage pg) const override { return new Name(*this, p, pg); } \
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
  int Exec(int, int, int*, int*, int*, Script2*, ScrDebug*, int*, Variable*) override;
  int Parse(int* idx) override;
  void Reset() override;
  void Drop() override;
  SntBase* Clone(Script2* parent, ScrPage page) const override { return new Switch(*this, parent, page); }

private:
  std::vector<int> cases_;       // one per label; default is -1
  std::vector<GrpSnt*> blocks_;  // owned, one per label
  Variable* subject_ = nullptr;  // not owned
  std::u16string subjectName_;
};
