// Code and Frame: compiled script code is shared and never changes while it runs; what one
// activation of it needs (parameters, locals, the progress and partial values of its
// resumable nodes) lives in a frame, which is reused for later activations.
#pragma once

#include <memory>
#include <vector>

#include "NumProg.h"
#include "ZDefs.h"
#include "Variable.h"

class Code;
class FlatFun;
struct FlatLoop;
class Funcion;
class Objeto;
class ScrDebug;
class Script2;

// What every node of one evaluation pass receives (the arguments of Valor::Eval).
struct Pass {
  int mode = 0;
  int* wait = nullptr;
  int* steps = nullptr;
  ScrDebug* dbg = nullptr;
  // Nothing in this pass can stop part-way (not the one-step mode; no debugger, or one that
  // has no breakpoint to stop at and is not stepping): code that cannot wait runs straight
  // through, without keeping its progress. Such a run counts no steps: the count serves
  // the one-step mode alone, which never runs straight through.
  bool direct = false;
};

// The direct-run test of a pass; anyStop tells whether the unit has a breakpoint mark.
bool PassIsDirect(int mode, ScrDebug* dbg, bool anyStop);

// One activation of a code: its variables (parameters, then locals), the scratch cells and
// state words of its resumable nodes, and the activation's own fields.
class Frame {
public:
  explicit Frame(Code* code);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  Variable& Var(int i) { return vars_[i]; }
  Variable& Cell(int i) { return cells_[i]; }
  int& Int(int i) { return ints_[i]; }
  void*& Ptr(int i) { return ptrs_[i]; }
  Code* GetCode() const { return code_; }
  int VarCount() const { return nVars_; }

  // Back to the state of an activation that has not begun: variables as new cells, no
  // state, no partial values (objects and trees released).
  void Renew();
  // The code grew since the frame was made (a harness root parsed again): more room.
  void Fit();

  // The instance whose members the code reads (not owned), and its members.
  void SetSelf(Objeto* o);
  Objeto* self = nullptr;
  Variable* const* members = nullptr;
  int memberCount = 0;
  Script2* rt = nullptr;      // not owned: the node or object that runs the activation
  Frame* rtFrame = nullptr;   // not owned: rt's frame when rt is a node of compiled code
  // The activation of a function: run state (0 not started, 1 stopped at entry, 2 body
  // running, 3 body finished, 4 stopped at exit), ok flag, argument cursor.
  int runState = 0;
  int ok = 1;
  int cursor = 0;
  bool bodyInProg = false;    // the body stopped part-way and resumes next time
  // A resumable run used the frame: its nodes' cells may hold what the run left. A direct
  // run leaves them empty (each node clears what it held).
  bool sweep = false;
  Variable res;               // the function's own result cell
  Variable scratch{u"res"};   // the statements' temporary (one statement runs at a time)

private:
  void Make();
  void DropPtrs() {  // deletes what the pointers hold
    for (int i = 0; i < nPtrs_; ++i)
      if (ptrs_[i]) DropPtr(i);
  }
  void DropPtr(int i);

  Code* code_;                // not owned
  int nVars_ = 0, nCells_ = 0, nInts_ = 0, nPtrs_ = 0;
  std::unique_ptr<Variable[]> vars_;
  std::unique_ptr<Variable[]> cells_;
  std::unique_ptr<int[]> ints_;
  std::unique_ptr<void*[]> ptrs_;
  std::vector<bool> ptrObject_;  // the code's pointer kinds, as the frame was made
};

// The layout of the frames of one compiled function (or of a node tree evaluated on its
// own, such as the harness roots of the self-tests), and the spare frames of finished
// activations.
class Code {
public:
  Code();
  ~Code();
  Code(const Code&) = delete;
  Code& operator=(const Code&) = delete;

  // Room in every frame: n cells, state words or pointers; the first index.
  int AddCells(int n);
  int AddInts(int n);
  // Pointers hold a callee's frame of a call in progress, unless marked as holding an
  // object under construction; what an abandoned activation holds is deleted with it.
  int AddPtrs(int n);
  void MarkPtrObject(int i);
  // A declared variable (parameter or local): its index among the frame's variables, which
  // carry its name and by-reference flag in every frame.
  int AddVar(const zchar* name, bool byRef);
  // The class the parser bound to variable i (`new`), not owned: bound once (0 when it was
  // bound already).
  int BindCls(int i, Script* cls);
  Script* VarCls(int i) const { return vars_[i].cls; }

  int CellCount() const { return nCells_; }
  int IntCount() const { return nInts_; }
  int PtrCount() const { return nPtrs_; }
  int VarCount() const { return static_cast<int>(vars_.size()); }
  // Stays where it is for as long as the code lives (frames refer to it).
  const zchar* VarName(int i) const { return vars_[i].name; }
  bool VarByRef(int i) const { return byRef_[static_cast<size_t>(i)] != 0; }
  // The declarations are complete (the function is parsed): the layout down to its size.
  void Fit();

  // A frame for one activation run by self, its variables new; and its return once the
  // activation has ended (its values are released; it is kept for the next activation).
  Frame* Take(Objeto* self) {
    if (spare_.empty()) return TakeNew(self);
    Frame* f = spare_.back();
    spare_.pop_back();
    f->SetSelf(self);
    return f;
  }
  void Give(Frame* f) {
    if (f && spare_.size() < kSpareFrames && (spare_.size() + 1) * CellsPerFrame() <= kSpareCells) {
      f->Renew();
      spare_.push_back(f);
      return;
    }
    delete f;
  }
  // The frame of the runs that enter this code from outside (harness roots).
  Frame& Home();

  bool prepared = false;  // the direct-run marks of its nodes are set
  // Not owned: the function whose body is parsed again before the first frame is made.
  Funcion* lazy = nullptr;
  // The layout as a function's head leaves it, and the cut back to it: the locals and
  // state of the body go, the parameters stay (the body is to be parsed again).
  struct Head {
    int vars = 0, cells = 0, ints = 0, ptrs = 0;
  };
  Head HeadNow() const { return {VarCount(), nCells_, nInts_, nPtrs_}; }
  void CutTo(const Head& h);

  // The flat program of the node whose state words start at st (an arithmetic level): null
  // when it has none. Kept with the layout, as the node's own room is only its tree's.
  const NumOp* Prog(int st) const {
    return flats_ && static_cast<size_t>(st) < flats_->progs.size() ? flats_->progs[static_cast<size_t>(st)].get()
                                                                    : nullptr;
  }
  void SetProg(int st, std::unique_ptr<NumOp[]> prog);
  // Prog of a node that has one (SetProg was called for st).
  const NumOp* ProgAt(int st) const { return flats_->progs[static_cast<size_t>(st)].get(); }
  // The flat form of the loop whose state words start at st, kept the same way; SetLoop
  // gives the one it keeps.
  const FlatLoop* LoopAt(int st) const;
  const FlatLoop* SetLoop(int st, std::unique_ptr<FlatLoop> loop);
  // The flat form of the function of this code (see FlatFun): not tried yet, being made,
  // none, or kept (FunForm).
  enum class FlatState : uint8_t { kLater, kBuilding, kNone, kKept };
  FlatState FunState() const { return flats_ ? flats_->funState : FlatState::kLater; }
  const FlatFun* FunForm() const { return flats_ ? flats_->fun.get() : nullptr; }
  void SetFun(FlatState state, std::unique_ptr<FlatFun> fun);

private:
  friend class Frame;
  // Spare frames of one code: recursion takes one per level and the next run of the same
  // recursion needs them again, so up to this many are kept, as long as their cells stay
  // within the room below (a large function keeps fewer).
  static constexpr size_t kSpareFrames = 64;
  static constexpr size_t kSpareCells = 16384;
  Frame* TakeNew(Objeto* self);
  // Variables, cells and the result of one frame.
  size_t CellsPerFrame() const { return vars_.size() + static_cast<size_t>(nCells_) + 1; }
  struct Var {
    const zchar* name;  // in names_
    Script* cls;
  };
  // The name's copy in the names' room (blocks that stay where they are).
  const zchar* KeepName(const zchar* name);
  int nCells_ = 0, nInts_ = 0, nPtrs_ = 0;
  std::vector<bool> ptrObject_;    // per pointer: holds an object (else a frame)
  std::vector<Var> vars_;          // the declared variables, by index
  std::vector<char> byRef_;        // by variable (read at every activation)
  std::vector<std::unique_ptr<zchar[]>> names_;  // blocks of the variables' names
  zchar* nameAt_ = nullptr;        // the free room of the newest block
  size_t nameLeft_ = 0;
  std::vector<Frame*> spare_;      // owned
  // What the direct run made of the code, once it made something: flat programs and loops
  // by the state words of their nodes, and the function's flat form.
  struct Flats {
    std::vector<std::unique_ptr<NumOp[]>> progs;
    std::vector<std::unique_ptr<FlatLoop>> loops;
    std::unique_ptr<FlatFun> fun;
    FlatState funState = FlatState::kLater;
  };
  Flats& Made();
  std::unique_ptr<Flats> flats_;
  std::unique_ptr<Frame> home_;
};

// A variable as a node refers to it: a cell of the activation's frame, a member of the
// instance the code runs for, or one fixed cell (a harness variable).
struct VarRef {
  enum Kind : uint8_t { kNone, kFixed, kFrame, kMember };
  Kind kind = kNone;
  int slot = -1;
  // Not owned: the declaration found by name (the member's, or the fixed cell); a frame
  // variable has none (its code keeps its name and binding).
  Variable* decl = nullptr;

  // Resolves a variable found by name from a node of code.
  static VarRef Of(Variable* found, const Code* code);
  // Variable slot of the frames of the code that asks.
  static VarRef InFrame(int slot) {
    VarRef r;
    r.kind = kFrame;
    r.slot = slot;
    return r;
  }
  explicit operator bool() const { return kind != kNone; }
  // The declared name, for a node of code.
  const zchar* Name(const Code* code) const;
  // The class bound by `new` to the variable (once: 0 when bound already), and the test of
  // a method of the bound class; code is the asking node's.
  int BindCls(Code* code, Script* cls) const;
  bool HasMethod(const Code* code, const zchar* name) const;
  Variable* In(Frame& f) const {
    switch (kind) {
      case kFrame: return &f.Var(slot);
      case kMember: return slot < f.memberCount ? f.members[slot] : decl;
      default: return decl;
    }
  }
  bool Same(const VarRef& o) const { return kind == o.kind && slot == o.slot && decl == o.decl; }
};

// The debugger's variable list from node n of frame f outwards: the locals of the
// enclosing blocks (innermost first), the function's parameters, then whatever ran the
// function (its caller's chain, up to the instance, which lists its members).
void ListDbgVars(Script2* n, Frame& f, ScrDebug* dbg);
// The list from whatever ran the activation of f onwards.
void ListDbgCaller(Frame& f, ScrDebug* dbg);
