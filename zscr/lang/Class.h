// BaseCls, Class and Objeto: compile units, classes, instances and the compile-error record.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Frame.h"
#include "NameIndex.h"
#include "Script2.h"

class ClsExtern;
class FunStock;
class Funcion;
class Variable;

// What classes and instances share: member variables, member functions, the built-in list
// (root only) and the breakpoint table (indexed by line, 1 marking a breakpoint).
class BaseCls : public Script2 {
public:
  BaseCls(int first, TokTbl* toks, Script2* parent, ScrPage page);
  ~BaseCls() override;

  virtual ScrPage GetOwnerPag() { return page_; }  // slot 16
  ScrPage PageField() const { return page_; }

  int VarCount() const { return varCount_; }
  Variable* VarAt(int i) const { return vars_[i]; }
  Variable* const* VarData() const { return vars_; }
  int FunCount() const { return static_cast<int>(Funs().size()); }
  Funcion* FunAt(int i) const { return Funs()[i]; }
  // Variables and functions in declaration order: the first of a name wins.
  Variable* FindMember(const zchar* name, int len) const;
  Funcion* FindMemberFun(const zchar* name) const;
  // Marks the first token of each breakpoint line in the unit's token table.
  void MarkBreaks();
  void SetBreaks(const int* lines, int count);
  const std::vector<int>& Breaks() const { return more_ ? more_->brk : kNone.brk; }

protected:
  // What a class or instance holds beside its members, made on first need: most of the
  // instances a by-value copy makes never run a function of their own nor stop at a line.
  struct More {
    std::vector<Funcion*> funs;  // owned
    // Names to functions (keys are the functions' own names).
    std::unordered_map<std::u16string_view, Funcion*> funByName;
    std::vector<int> brk;        // breakpoint table
    std::vector<Funcion*> calls; // not owned: an instance's call stack (Objeto)
  };
  static inline const More kNone{};  // what a node without its own reads
  More& Own() {
    if (!more_) more_ = std::make_unique<More>();
    return *more_;
  }
  const std::vector<Funcion*>& Funs() const { return more_ ? more_->funs : kNone.funs; }
  void AddFun(Funcion* f);          // appended; the first of a name is the one found

  friend class Script2;             // the token table is kept in toks_
  NameBox name_;                    // the class's name (Name)
  ScrPage page_ = nullptr;          // owner page, handed to natives and error display
  TokTbl* toks_ = nullptr;          // shared; owned only where ownToks_ is set
  // The member cells: a class's own (its members_), or an instance's, which sit with their
  // pointers in one block: of their own, or after the instance itself (NewCopy), so that a
  // copy allocates once per instance.
  enum : uint8_t { kVarsOfClass, kVarsBlock, kVarsAfter };
  Variable** vars_ = nullptr;
  int varCount_ = 0;
  uint8_t varRoom_ = kVarsOfClass;
  std::unique_ptr<More> more_;
};

// A class of a compile unit. The root (the unit) owns the source's tokens, the nested
// classes, the built-ins, the external classes and the record of the first error.
class Class : public BaseCls {
public:
  // The compile unit: tokenizes, parses and links source; *ok (set to 1 by the caller)
  // stays 1 only when all three succeed. The source must outlive the compile.
  Class(int firstLine, const zchar* source, int* ok, ScrPage page, const int* brk, int brkCount);
  // A nested class at *idx (on "class"); *idx ends past its closing brace. Its members
  // are read by ParseBody.
  Class(int* idx, int* ok, Script2* parent, ScrPage page);
  ~Class() override;

  const zchar* GetName() override { return Name(); }
  int SetObjCls(Script*) override { return 0; }
  void ClrErr() override;
  void SetErr(int id, int code, int pos) override;
  int GetErr(int* id, int* pos) override;
  Variable* AddVar(const zchar* name, int len) override;
  Variable* FindVar(const zchar* name, int len, int create, int localOnly) override;
  VarRef FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) override {
    return CellRef(name, len, create, localOnly, code);
  }
  Funcion* FindFun(const zchar* name) override { return FindMemberFun(name); }
  FunStock* FindFunStock(const zchar* name) override;
  Class* FindCls(const zchar* name) override;
  ClsExtern* FindClsExt(const zchar* name) override;
  Class* GetCls() override { return this; }
  int Link() override;

  bool IsRoot() const { return !parent_; }
  int Driver() const { return driver_; }
  int ClassCount() const { return static_cast<int>(nested_.size()); }
  Class* ClassAt(int i) const { return nested_[i]; }
  // The first error's message text as shown (empty without an error).
  const std::u16string& ErrMsg() const { return errMsg_; }

  // The two-phase class parser over this class's range: declarations, then the bodies
  // of nested classes and functions.
  int ParseBody();
  // Marks what of the unit's functions can run directly: a function whose body waits, or
  // calls one that may, cannot.
  void PrepareUnit();

private:
  // Once the whole unit compiled, every function body goes until it first runs, and the
  // room of the nodes with them (see Funcion::RetireBody).
  void RetireBodies();
  void CollectFuns(std::vector<Funcion*>* out) const;
  void AddStock(FunStock* f);
  int ParseDriver(int* idx);
  int ParseVarList(int* idx);
  void AddExtClasses();
  int DbLibOf(const ClsExtern* cls) const;

  friend class BaseCls;    // FindMember of a class or an instance reads varIndex_
  bool topLevel_ = false;  // the root: no var or fun at this level
  std::vector<Variable*> members_;  // owned: the cells vars_ points at
  // The member variables by name, built as they are parsed; an instance, whose members
  // stand in its class's order, asks its class's.
  NameIndex varIndex_;
  // The root's built-ins (owned), and by name (keys are their own names). Instances, of
  // which a copy makes many, have no room for them.
  std::vector<FunStock*> stock_;
  std::unordered_map<std::u16string_view, FunStock*> stockByName_;
  std::vector<Class*> nested_;  // owned
  int bodyStart_ = 0;
  // The first error (root only).
  bool hasErr_ = false;
  int errId_ = 0;
  int errPos_ = 0;
  int errCode_ = 0;
  std::u16string errMsg_;
  const zchar* source_ = nullptr;  // not owned
  std::vector<ClsExtern*> ext_;    // owned; deleted by the routine that made each
  std::vector<int> extLib_;        // per external class: the DbLib that made it, or none
  int driver_ = 0;                 // DbLib of InstallDriver
};

// An instance of a class: its own copies of the members; the parent is the class.
class Objeto : public BaseCls {
public:
  explicit Objeto(Class* cls);
  Objeto(const Objeto& src, Script2* parent, ScrPage page) : Objeto(src, parent, page, nullptr) {}
  // The copy and its member cells in one allocation; delete frees it as any other.
  static Objeto* NewCopy(const Objeto& src, Script2* parent, ScrPage page);
  ~Objeto() override;

  int SetObjCls(Script*) override { return 0; }
  void SetErr(int id, int code, int pos) override;
  Variable* AddVar(const zchar*, int) override { return nullptr; }
  Variable* FindVar(const zchar* name, int len, int create, int localOnly) override;
  VarRef FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) override {
    return CellRef(name, len, create, localOnly, code);
  }
  VarRef AddRef(const zchar*, const Code*) override { return {}; }
  Funcion* FindFun(const zchar* name) override {
    MakeFuns();
    return FindMemberFun(name);
  }
  FunStock* FindFunStock(const zchar* name) override;
  Class* FindCls(const zchar* name) override;
  ClsExtern* FindClsExt(const zchar* name) override;
  Class* GetCls() override { return cls_; }
  Class* Cls() const { return cls_; }
  void AddDbgVars(ScrDebug* dbg) override;

  // Cells of the object tree (this object, its members, and so on through the script
  // objects they hold), counted up to just past limit. Each object whose whole tree was
  // counted keeps its count until a member cell below it takes or lets go of an object
  // (NoteHeldChange), so a count walks only what changed since; a copy keeps its source's.
  long CountValues(long limit) const;
  // The cell that holds this instance now (not owned; null while no cell holds it).
  void SetHolder(Variable* cell) { holder_ = cell; }

  // The call stack of the script manager: the top frame is the function that runs now.
  void PushCall(Funcion* f) { Own().calls.push_back(f); }
  Funcion* TopCall() const { return more_ && !more_->calls.empty() ? more_->calls.back() : nullptr; }
  void PopCall() {
    if (more_ && !more_->calls.empty()) more_->calls.pop_back();
  }

private:
  // room: where the copy's member cells go (RoomFor their count), else a block of their own.
  Objeto(const Objeto& src, Script2* parent, ScrPage page, void* room);
  static size_t RoomFor(int cells) { return static_cast<size_t>(cells) * (sizeof(Variable*) + sizeof(Variable)); }
  void CopyMembers(const BaseCls& src, void* room);
  // The instance's functions (its class's compiled ones, run for this instance), made on
  // first use.
  void MakeFuns();

  Class* cls_;                   // not owned
  bool funsMade_ = false;
  mutable bool counted_ = false;  // cells_ is the tree's count (no change below since)
  mutable int cells_ = 0;         // kept only when within the limit of the count
  Variable* holder_ = nullptr;    // not owned: see SetHolder
  friend void NoteHeldChange(Script2* owner);
};

inline Objeto* Variable::GetScrObj() const { return scrObj_ ? static_cast<Objeto*>(obj_) : nullptr; }

// A member cell of owner took or let go of a script object: the kept counts of owner's tree
// and of the trees above it no longer hold. Owner is the cell's parent; nothing happens
// unless it is an instance.
void NoteHeldChange(Script2* owner);

// The message text of a compile-error code ("" for codes without a text).
const zchar* ScrErrText(int code);
// A copy of a script object under a new parent, as a variable copy makes it. A copy that
// would make more than kMaxCopyValues cells is not made: null, with the fault raised.
Script* CopyScriptObj(Script* src, Script2* parent, ScrPage page);
