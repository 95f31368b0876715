// Calls in expressions: function calls, method calls on script and external objects, and
// object creation.
//
// Sections: call depth, argument cells, function calls, member calls, object creation.
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "Class.h"
#include "FlatFun.h"
#include "Funcion.h"
#include "ScrCtx.h"
#include "Valor.h"
#include "scr/ClsExtern.h"
#include "scr/MnjFrnScr.h"
#include "scr/ObjExtern.h"
#include "scr/TxtCall.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {
enum : int { kE_FunOps = 1014, kE_MemberCall = 1012 };

// ---- Call depth --------------------------------------------------------------------------
// Nesting of script function bodies; deeper calls fail instead of exhausting the native
// stack. The engine runs on one thread at a time (the framework serialises its calls).
int t_callDepth = 0;

class CallDepth {
public:
  CallDepth() : ok_(t_callDepth < kMaxCallDepth) {
    if (ok_) ++t_callDepth;
  }
  ~CallDepth() {
    if (ok_) --t_callDepth;
  }
  CallDepth(const CallDepth&) = delete;
  CallDepth& operator=(const CallDepth&) = delete;
  bool Ok() const { return ok_; }

private:
  bool ok_;
};

bool OneStepWait(const Pass& p, int* done) {
  if (p.mode == kModeOneStep && *p.steps > 0) {
    *done = 0;
    return true;
  }
  return false;
}

// The argument cells of a call, as pointers for the function side.
class CellList {
public:
  CellList(Frame& f, int first, int n) {
    if (n > kInline) more_ = std::make_unique<Variable*[]>(static_cast<size_t>(n));
    Variable** a = Data();
    for (int i = 0; i < n; ++i) a[i] = &f.Cell(first + i);
  }
  Variable** Data() { return more_ ? more_.get() : inline_; }

private:
  static constexpr int kInline = 24;
  Variable* inline_[kInline];
  std::unique_ptr<Variable*[]> more_;
};

// A callee frame taken for one direct call, given back however the call ends.
class TakenFrame {
public:
  TakenFrame(Code* code, Objeto* self) : code_(code), f_(code->Take(self)) {}
  ~TakenFrame() { code_->Give(f_); }
  TakenFrame(const TakenFrame&) = delete;
  TakenFrame& operator=(const TakenFrame&) = delete;
  Frame& operator*() const { return *f_; }

private:
  Code* code_;
  Frame* f_;
};
}  // namespace

// ---- Argument cells ----------------------------------------------------------------------
bool Valor::EvalArgList(const NodeList<RValue>& args, Frame& f, const Pass& p, int* done, int first,
                        int k, int kf, int* ok, bool ext, int lits) {
  const int n = static_cast<int>(args.size());
  const bool skip = ext && p.direct;
  for (int& i = St(f, k); i < n; ++i) {
    // A text literal is what it reads as, at no step and without a copy: the external call
    // hands its text over as it stands.
    if (skip && (lits >= 0 && static_cast<size_t>(i) < kLitBits
                     ? (lits & (kLitArg << i)) != 0
                     : args[i]->IsDirect() && TxtLitArg(args[i]))) {
      if (static_cast<size_t>(i) < kLitBits) St(f, kf) |= kLitArg << i;
      continue;
    }
    int d = 1;
    const int r = args[i]->Run(f, p, St(f, kf) & 1 ? 0 : 1, &d, &Cl(f, first + i));
    St(f, kf) = (St(f, kf) & ~1) | (d ? 0 : 1);
    if (!d) {
      *done = 0;
      return false;
    }
    *ok = *ok && r;
    if (ext && !r) {
      // The arguments after a failed one stay empty: from here on the call reads every
      // argument from its cell, so the literals passed over go into theirs.
      for (int j = 0; j < i; ++j)
        if (const zchar* t = TxtLitArg(args[j])) {
          Cl(f, first + j).Renew();  // a passed-over literal's cell may not have been renewed
          Cl(f, first + j).SetTxt(t);
        }
      St(f, kf) |= kArgsInCells;
      i = n;
      break;
    }
  }
  return true;
}

const zchar* Valor::TxtLitArg(const RValue* a) {
  Valor* top = a->Top();
  if (!top || top->Kind() != kNodeValorVar) return nullptr;
  const ValorVar* v = static_cast<const ValorVar*>(top);
  return v->IsLiteral() && v->IsTxtLiteral() ? v->LitTxt() : nullptr;
}

const zchar* Valor::SkippedLit(const NodeList<RValue>& args, size_t i, int flags) {
  if (flags & kArgsInCells) return nullptr;
  // The list marked what it found a literal: it is asked for its text alone.
  if (i < kLitBits) return flags & (kLitArg << i) ? static_cast<const ValorVar*>(args[i]->Top())->LitTxt() : nullptr;
  return TxtLitArg(args[i]);
}

// ---- Function calls ----------------------------------------------------------------------
// State words: eval state, ok, call state (0 fresh, 1 binding, 2 bound, 3 body running, 4
// finished), argument cursor, the call's ok, flags (1 argument in progress, 2 body in
// progress). Cells: the call's result, then one per argument. One pointer: the callee's
// frame of a user function's call in progress.
namespace {
enum : int { kFState = 0, kFOk = 1, kFCall = 2, kFCursor = 3, kFCallOk = 4, kFFlags = 5 };
enum : int { kArgInProg = 1, kBodyInProg = 2 };
}  // namespace

void ValorFun::Layout() {
  if (fun_) {
    Reserve(6, 1 + static_cast<int>(args_.size()));
    if (!fun_->IsBuiltin()) ptr_ = GetCode()->AddPtrs(1);
    for (int i = 0; !fun_->IsBuiltin() && i < ArgCount() && i < fun_->ParamCount(); ++i)
      if (fun_->ParamByRef(i)) refArgs_ = true;
  } else if (!ops_.empty()) {
    Reserve(3, 1);
  }
}

ValorFun::~ValorFun() = default;

Funcion* ValorFun::Callee(Frame&) const { return fun_->Proto(); }

void ValorFun::DropCall(Frame& f) const {
  if (fun_ && !fun_->IsBuiltin()) {
    if (Frame* cf = static_cast<Frame*>(f.Ptr(ptr_))) {
      cf->GetCode()->Give(cf);
      f.Ptr(ptr_) = nullptr;
    }
  }
}

bool ValorFun::Prepare() {
  flat_ = FlatCall::kLater;
  bool d = Valor_RVal::Prepare();
  if (fun_ && !fun_->IsBuiltin()) {
    NoteCallee(fun_->Proto());
    d = d && CalleeDirect(fun_->Proto());
  }
  direct_ = d;
  return d;
}

int ValorFun::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  if (!fun_) {  // the wrapper of one variable or literal
    if (restart) Start(f);
    if (St(f, 0) == kStateDone) {
      res->CopyFrom(&Cl(f, 0));
      *done = 1;
      return St(f, 2);
    }
    if (ops_.size() != 1) {
      ErrAt(kE_FunOps, 100, first_);
      *done = 1;
      return 0;
    }
    if (!EvalSingle(f, p, done, &Cl(f, 0))) return 1;
    return Finish(f, done, p.steps, &Cl(f, 0), res);
  }
  if (restart) {
    St(f, kFState) = 0;
    St(f, kFOk) = 1;
    DropCall(f);
    St(f, kFCall) = 0;
    St(f, kFCursor) = 0;
    St(f, kFCallOk) = 1;
    St(f, kFFlags) = 0;
  }
  if (St(f, kFState) == kStateDone) {
    res->CopyFrom(&Cl(f, 0));
    *done = 1;
    return St(f, kFOk);
  }
  return fun_->IsBuiltin() ? EvalBuiltin(f, p, done, res) : EvalCall(f, p, done, res);
}

namespace {
// The common end of a call: the value handed on, the node done.
int EndCall(Frame& f, int st, int* done, int* steps, Variable* callRes, Variable* res) {
  res->MoveFrom(callRes);
  f.Int(st + kFState) = kStateDone;
  *done = 1;
  ++*steps;
  return f.Int(st + kFOk);
}
}  // namespace

// Arguments of value parameters go straight into the callee's parameters; those of
// reference parameters into the node's cells, which binding copies.
int ValorFun::EvalCall(Frame& f, const Pass& p, int* done, Variable* res) {
  Funcion* fn = Callee(f);
  auto* taken = static_cast<Frame*>(f.Ptr(ptr_));
  if (!taken) {
    taken = fn->GetCode()->Take(f.self);
    taken->rt = this;
    taken->rtFrame = &f;
    f.Ptr(ptr_) = taken;
  }
  if (OneStepWait(p, done)) return 1;
  Frame& cf = *taken;
  const int n = static_cast<int>(args_.size());
  Variable& callRes = Cl(f, 0);
  int& state = St(f, kFCall);
  int& flags = St(f, kFFlags);
  CellList cells(f, cell_ + 1, n);
  if (state == 0) {
    state = 1;
    for (int i = 0; i < n; ++i) Cl(f, 1 + i).Renew();
    fn->BeginCallIn(cf, n, cells.Data());
  }
  if (state == 1) {
    for (int& i = St(f, kFCursor); i < n; ++i) {
      int d = 1;
      const int r = fn->EvalArgIn(cf, i, f, p, flags & kArgInProg ? 0 : 1, &d, args_[i], &Cl(f, 1 + i));
      flags = d ? flags & ~kArgInProg : flags | kArgInProg;
      if (!d) {
        *done = 0;
        return 1;
      }
      St(f, kFCallOk) = St(f, kFCallOk) && r;
    }
    fn->BindArgsIn(cf, n, cells.Data());
    state = 2;
    if (TakeFaultAt(first_)) {  // an argument copy over the limit: the body never runs
      St(f, kFOk) = 0;
      DropCall(f);
      callRes.SetTxt(u"");
      return EndCall(f, st_, done, p.steps, &callRes, res);
    }
  }
  if (state == 2 || state == 3) {
    CallDepth depth;
    if (!depth.Ok()) {
      ErrAt(kErrCallDepth, kMsgTooDeep, first_);
      St(f, kFOk) = 0;
      DropCall(f);
      callRes.SetTxt(u"");
      return EndCall(f, st_, done, p.steps, &callRes, res);
    }
    int d = 1;
    const int r = fn->ExecIn(cf, p, flags & kBodyInProg ? 0 : 1, &d, &callRes);
    flags = d ? flags & ~kBodyInProg : flags | kBodyInProg;
    if (!d) {
      state = 3;
      *done = 0;
      return 1;
    }
    state = 4;
    St(f, kFCallOk) = St(f, kFCallOk) && r;
  }
  St(f, kFOk) = St(f, kFCallOk);
  DropCall(f);
  return EndCall(f, st_, done, p.steps, &callRes, res);
}

// A built-in binds into its own parameters, shared by every call: its arguments are made
// in the node's cells and bound all at once.
int ValorFun::EvalBuiltin(Frame& f, const Pass& p, int* done, Variable* res) {
  if (OneStepWait(p, done)) return 1;
  auto* fn = static_cast<FunStock*>(fun_);
  const int n = static_cast<int>(args_.size());
  Variable& callRes = Cl(f, 0);
  int& state = St(f, kFCall);
  int& flags = St(f, kFFlags);
  CellList cells(f, cell_ + 1, n);
  if (state == 0) {
    state = 1;
    for (int i = 0; i < n; ++i) Cl(f, 1 + i).Renew();
    fn->BeginArgs(n, cells.Data());
  }
  if (state == 1) {
    for (int& i = St(f, kFCursor); i < n; ++i) {
      int d = 1;
      const int r = fn->EvalArgCell(i, f, p, flags & kArgInProg ? 0 : 1, &d, args_[i], &Cl(f, 1 + i));
      flags = d ? flags & ~kArgInProg : flags | kArgInProg;
      if (!d) {
        *done = 0;
        return 1;
      }
      St(f, kFCallOk) = St(f, kFCallOk) && r;
    }
    fn->BindArgCells(n, cells.Data());
    state = 2;
    if (TakeFaultAt(first_)) {
      St(f, kFOk) = 0;
      callRes.SetTxt(u"");
      return EndCall(f, st_, done, p.steps, &callRes, res);
    }
    callRes.Renew();
  }
  CallDepth depth;
  if (!depth.Ok()) {
    ErrAt(kErrCallDepth, kMsgTooDeep, first_);
    St(f, kFOk) = 0;
    callRes.SetTxt(u"");
    return EndCall(f, st_, done, p.steps, &callRes, res);
  }
  int d = 1;
  const int r = fn->Run(p, this, &d, &callRes);
  if (!d) {
    state = 3;
    *done = 0;
    return 1;
  }
  St(f, kFOk) = St(f, kFCallOk) && r;
  return EndCall(f, st_, done, p.steps, &callRes, res);
}

// The direct call: the same steps at once, a user function in a frame of its own code.
int ValorFun::Calc(Frame& f, const Pass& p, Variable* res) {
  if (!fun_) {
    if (ops_.size() != 1) {
      ErrAt(kE_FunOps, 100, first_);
      return 0;
    }
    const int ok = CalcSingle(f, p, res);
    return ok;
  }
  const int n = static_cast<int>(args_.size());
  Variable& callRes = Cl(f, 0);
  int ok = 1;
  if (fun_->IsBuiltin()) {
    CellList cells(f, cell_ + 1, n);
    auto* fn = static_cast<FunStock*>(fun_);
    for (int i = 0; i < n; ++i) Cl(f, 1 + i).Renew();
    fn->BeginArgs(n, cells.Data());
    for (int i = 0; i < n; ++i) {
      int d = 1;
      ok = fn->EvalArgCell(i, f, p, 1, &d, args_[i], &Cl(f, 1 + i)) && ok;
    }
    fn->BindArgCells(n, cells.Data());
    callRes.Renew();
    if (TakeFaultAt(first_)) {
      ok = 0;
    } else {
      CallDepth depth;
      if (!depth.Ok()) {
        ErrAt(kErrCallDepth, kMsgTooDeep, first_);
        ok = 0;
      } else {
        int d = 1;
        ok = fn->Run(p, this, &d, &callRes) && ok;
      }
    }
  } else {
    Funcion* fn = Callee(f);
    TakenFrame cf(fn->GetCode(), f.self);
    (*cf).rt = this;
    (*cf).rtFrame = &f;
    if (refArgs_) {
      CellList cells(f, cell_ + 1, n);
      for (int i = 0; i < n; ++i) Cl(f, 1 + i).Renew();
      fn->BeginCallIn(*cf, n, cells.Data());
      for (int i = 0; i < n; ++i) {
        int d = 1;
        ok = fn->EvalArgIn(*cf, i, f, p, 1, &d, args_[i], &Cl(f, 1 + i)) && ok;
      }
      fn->BindArgsIn(*cf, n, cells.Data());
      for (int i = 0; i < n; ++i)
        if (Cl(f, 1 + i).Holds()) Cl(f, 1 + i).Clear();
    } else {
      // Value parameters only: each argument is evaluated straight into its parameter.
      if (n < fn->ParamCount()) fn->BeginDirect(*cf, n);
      const int m = n < fn->ParamCount() ? n : fn->ParamCount();
      for (int i = 0; i < m; ++i) ok = args_[i]->Calc(f, p, &(*cf).Var(i)) && ok;
    }
    if (TakeFaultAt(first_)) {
      ok = 0;
      callRes.SetTxt(u"");
    } else {
      CallDepth depth;
      if (!depth.Ok()) {
        ErrAt(kErrCallDepth, kMsgTooDeep, first_);
        ok = 0;
        callRes.SetTxt(u"");
      } else {
        ok = fn->CallDirect(*cf, p, &callRes, false) && ok;
      }
    }
  }
  res->MoveFrom(&callRes);
  return ok;
}

bool ValorFun::EmitNum(NumCode& out) const {
  if (!out.sites || !fun_ || fun_->IsBuiltin() || refArgs_) return false;
  Funcion* callee = fun_->Proto();
  const int m = callee->ParamCount();  // the arguments past the parameters are not read
  if (ArgCount() < m || !FlatFun::CanCall(callee)) return false;
  for (int i = 0; i < m; ++i)
    if (!args_[i]->Top() || args_[i]->Make() || !args_[i]->Top()->EmitNum(out)) return false;
  out.sites->push_back({callee, m, nullptr});
  out.PushCall(static_cast<int>(out.sites->size()) - 1, m);
  return true;
}

// A call whose value is read as a number, of arguments that are numbers computed from
// constants and the activation's variables alone, to a function with a flat form: the form
// gives the number the call's cell would hold. It is tried again by the nodes when it gave
// up, which is exact: up to there nothing outside its registers changed.
bool ValorFun::CalcFlat(Frame& f, const Pass& p, double* v) {
  if (p.dbg || ScrFaultWaiting() || t_callDepth >= kMaxCallDepth) return false;
  Funcion* callee = fun_->Proto();
  const int m = callee->ParamCount();
  if (flat_ == FlatCall::kLater) {
    if (fun_->IsBuiltin() || refArgs_ || ArgCount() < m || m > FlatFun::kMaxRegs) {
      flat_ = FlatCall::kNo;
      return false;
    }
    for (int i = 0; i < m; ++i) {
      NumCode pure;  // no sites: an argument that could fail keeps the nodes
      if (!args_[i]->Top() || args_[i]->Make() || !args_[i]->Top()->EmitNum(pure)) {
        flat_ = FlatCall::kNo;
        return false;
      }
    }
    if (!FlatFun::Of(callee)) {
      // Tried again once the callee's code is prepared (its first call by the nodes).
      if (callee->GetCode() && callee->GetCode()->FunState() == Code::FlatState::kNone) flat_ = FlatCall::kNo;
      return false;
    }
    flat_ = FlatCall::kYes;
  }
  const FlatFun* flat = FlatFun::Of(callee);
  double args[FlatFun::kMaxRegs];
  for (int i = 0; i < m; ++i) {
    int r = 1;
    args[i] = args_[i]->CalcNum(f, p, &r);
  }
  return flat && flat->Call(args, t_callDepth + 1, v);
}

// The value into the call's own result cell, read there.
double ValorFun::CalcNum(Frame& f, const Pass& p, int* ok) {
  if (!fun_) return Valor::CalcNum(f, p, ok);
  if (flat_ != FlatCall::kNo) {
    double v = 0.0;
    if (CalcFlat(f, p, &v)) {
      *ok = 1;
      return v;
    }
  }
  Variable& callRes = Cl(f, 0);
  *ok = Calc(f, p, &callRes);
  const double v = callRes.GetDbl();
  if (callRes.Holds()) callRes.Clear();
  return v;
}

// ---- Member calls ------------------------------------------------------------------------
// State words: eval state, argument cursor, ok, flags (1 argument in progress, 2 body or
// external call in progress). Cells: the value, then one per argument.
namespace {
enum : int { kMState = 0, kMCursor = 1, kMOk = 2, kMFlags = 3 };
}  // namespace

// Out of line, so that the common finish is a plain tail call that saves no registers.
[[gnu::noinline]] void ValorVar::FinishMemberRare(Frame& f) {
  if (!St(f, kMOk)) ErrAt(kE_MemberCall, 106, first_);
  Variable& val = Cl(f, 0);
  if (Has(kNegate)) val.SetDbl(-val.GetDbl());
}

int ValorVar::FinishMember(Frame& f, int* done, int* steps, Variable* res) {
  if (!St(f, kMOk) || Has(kNegate)) [[unlikely]]
    FinishMemberRare(f);
  return Finish(f, done, steps, &Cl(f, 0), res);
}

// The words the general path leaves on its way to the call (the literals marked), then the
// call and its finish, inlined. A direct pass is not the one-step mode, so nothing waits
// before the call, and the argument cursor is not read again. The result cell needs no
// renewal: the call writes it only at its end, through Clear, and nothing marks a member
// call's result cell by reference or link (only variables and a function call's argument
// cells are).
[[gnu::flatten]] int ValorVar::EvalExtFresh(Frame& f, const Pass& p, int* done, Variable* res) {
  // The cell marks a script object as it takes one: any other object it holds is external.
  Variable* v = ext_->var.In(f);
  if (!v || !v->GetObj() || v->GetScrObj()) return EvalMemberAll(f, p, 1, done, res);
  int* st = &St(f, 0);
  st[kMState] = 2;
  st[kMOk] = 1;
  st[kMFlags] = ext_->litArgs;
  const int r = EvalExtCall(f, p, done);
  if (r < 0) return 1;  // stopped part-way
  if (St(f, kMState) == 2) return FinishMember(f, done, p.steps, res);
  *done = 0;  // a call that asked to wait delivers its text on the next pass
  return 1;
}

// The common call, a fresh direct pass of an external call on literals, goes straight to
// it; the general path keeps no registers for it.
int ValorVar::EvalMember(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  if (restart && p.direct && ext_->litsOnly) return EvalExtFresh(f, p, done, res);
  return EvalMemberAll(f, p, restart, done, res);
}

[[gnu::noinline]] int ValorVar::EvalMemberAll(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  if (restart) {
    Start(f);
    St(f, kMFlags) = 0;
  }
  if (St(f, kMState) == kStateDone) {
    res->CopyFrom(&Cl(f, 0));
    *done = 1;
    return St(f, kMOk);
  }
  Variable* v = ext_->var ? ext_->var.In(f) : nullptr;
  Script* o = v ? v->GetObj() : nullptr;
  const bool ext = o && o->IsExt();
  Funcion* m = nullptr;
  if (o && !ext) m = static_cast<Objeto*>(o)->FindFun(MemberTxt());
  if (!o || (!ext && !m)) {
    // Nothing to call: the result stays as it is.
    *done = 1;
    ++*p.steps;
    return St(f, kMOk);
  }
  int& state = St(f, kMState);
  const int lits = ext_->litKnown ? ext_->litArgs : -1;
  if (state == 0) {
    // The literals a direct external pass leaves out of their cells need no fresh cells.
    const int skipped = ext && p.direct && lits > 0 ? lits : 0;
    for (size_t i = 0; i < ext_->args.size(); ++i)
      if (i >= kLitBits || !(skipped & (kLitArg << i))) Cl(f, 1 + static_cast<int>(i)).Renew();
    Cl(f, 0).Renew();
    state = 1;
  }
  if (state == 1) {
    const size_t n = ext_->args.size();
    if (ext && p.direct && n <= kLitBits && lits == static_cast<int>(((1u << n) - 1) * kLitArg)) {
      St(f, kMFlags) |= lits;  // literals alone: the list has nothing to run
      St(f, kMCursor) = static_cast<int>(n);
    } else if (!EvalArgList(ext_->args, f, p, done, 1, kMCursor, kMFlags, &St(f, kMOk), ext, lits)) {
      return 1;
    }
    state = 2;
  }
  if (state == 2) {
    if (OneStepWait(p, done)) return 1;
    const int r = ext ? EvalExtCall(f, p, done) : EvalScriptCall(f, p, m, done);
    if (r < 0) return 1;  // stopped part-way
    if (state == 2) return FinishMember(f, done, p.steps, res);
    *done = 0;  // the finished call takes one further pass
    return 1;
  }
  if (state == 4) {  // an external call that asked to wait delivers the object's text
    const zchar* txt = static_cast<ObjExtern*>(o)->GetTxt();
    Cl(f, 0).SetTxt(txt ? txt : u"");
  }
  return FinishMember(f, done, p.steps, res);
}

// The method runs in place on the object (its home frame), its parameters filled with the
// argument texts when its body starts (a resumed body keeps the values it has given them
// since).
int ValorVar::EvalScriptCall(Frame& f, const Pass& p, Funcion* m, int* done) {
  int& flags = St(f, kMFlags);
  const bool inProg = flags & 2;
  if (!inProg) {
    m->BeginCall(0, nullptr);
    for (size_t i = 0; i < ext_->args.size(); ++i) m->SetNextArgTxt(Cl(f, 1 + static_cast<int>(i)).GetTxt());
  }
  CallDepth depth;
  if (!depth.Ok()) {
    ErrAt(kErrCallDepth, kMsgTooDeep, first_);
    St(f, kMOk) = 0;
    return 0;
  }
  int d = 1;
  const int r = m->ExecHome(p, inProg ? 0 : 1, &d, this, &f, &Cl(f, 0));
  flags = d ? flags & ~2 : flags | 2;
  if (!d) {
    *done = 0;
    return -1;
  }
  St(f, kMOk) = St(f, kMOk) && r;
  ++*p.steps;
  St(f, kMState) = 3;
  return 1;
}

// BeginCall, one AddArg per argument, Invoke; an unfinished Invoke is issued again on the
// next pass, and the object finishes its pending work. Literals alone go in one CallTxt.
int ValorVar::EvalExtCall(Frame& f, const Pass& p, int* done) {
  ObjExtern* o = static_cast<ObjExtern*>(ext_->var.In(f)->GetObj());
  int& flags = St(f, kMFlags);
  MnjFrnScr* bridge = ScrBridge();
  const ScrPage page = bridge ? GetPage(ext_->page) : nullptr;
  const int restart = flags & 2 ? 0 : 1;
  const size_t n = ext_->args.size();
  // The marks of a direct pass that left every argument out of its cell, Prepare's texts.
  const int allLits = n <= kLitBits ? static_cast<int>(((1u << n) - 1) * kLitArg) : 0;
  const bool allMarked = allLits && !(flags & kArgsInCells) && (flags & allLits) == allLits;
  const zchar* const* lits = allMarked ? ext_->litTxt : nullptr;
  EXml* scratch = nullptr;  // blank: it becomes the result
  // An earlier result let go lends its name's and value's room to an answer of the same kind.
  EXml* room = nullptr;
  if (lits) {
    scratch = ScrNvoElm();
    room = scratch ? ScrTakeRoom() : nullptr;
  }
  int r = 0, d2 = 0, w2 = 0, inRoom = 0;
  bool whole = false;  // the call went in one piece
  size_t from = 0;     // the first argument still to add
  size_t refused = n;  // the text CallTxt refused: it goes in an element
  if (scratch) {
    TxtCall c{.method = MemberTxt(),
              .texts = lits,
              .count = static_cast<int>(n),
              .mode = p.mode,
              .restart = restart,
              .steps = p.steps,
              .debug = p.dbg,
              .result = scratch,
              .room = room,
              .bridge = bridge,
              .srvPage = page};
    r = o->CallTxt(c);
    whole = c.taken == c.count;
    d2 = c.done, w2 = c.wait, inRoom = c.inRoom;
    from = refused = static_cast<size_t>(c.taken);
  } else {
    o->BeginCall(MemberTxt());
  }
  if (!whole) {
    {
      std::optional<ScrArgElm> arg;  // lent only where a text goes in an element
      for (size_t i = from; i < n; ++i) {
        const zchar* lit = ArgLit(i, flags);
        Variable* c = &Cl(f, 1 + static_cast<int>(i));
        EXml* e = lit ? nullptr : c->GetXml(0);
        if (!e) {
          // A text goes as it stands where the object takes texts, else in a lent element.
          const zchar* t = lit ? lit : c->GetTxt();
          if (i != refused && o->AddArgTxt(t)) continue;
          if (!arg) arg.emplace();
          if ((e = arg->At(i))) e->SetVal(t);
        }
        if (e) o->AddArg(e);
      }
    }
    if (!lits) {
      scratch = ScrNvoElm();
      room = scratch ? ScrTakeRoom() : nullptr;
    }
    const zchar* srv = page ? bridge->GetSrvAddr(page) : nullptr;
    r = room ? o->InvokeRoom(p.mode, restart, &d2, &w2, p.steps, p.dbg, srv, scratch, room, &inRoom)
             : o->Invoke(p.mode, restart, &d2, &w2, p.steps, p.dbg, srv, scratch);
  }
  if (inRoom) {
    std::swap(scratch, room);
    ScrDelElm(room);
  } else if (room) {
    ScrKeepRoom(room);
  }
  if (!d2) {
    ScrDelElm(scratch);
    if (w2) *p.wait = 1;
    flags |= 2;
    *done = 0;
    return -1;
  }
  flags &= ~2;
  St(f, kMOk) = St(f, kMOk) && r;
  Variable& val = Cl(f, 0);
  val.Clear();
  if (scratch && val.AdoptXml(scratch)) scratch = nullptr;
  else if (scratch) {
    if (EXml* e = val.GetXml(1)) e->Copy(scratch);
  }
  ScrDelElm(scratch);
  ++*p.steps;
  if (w2) {
    *p.wait = 1;
    St(f, kMState) = 4;
  }
  return 1;
}

// ---- Object creation ---------------------------------------------------------------------
// State words: eval state, argument cursor, ok, flags (1 argument in progress, 2
// constructor in progress). Cells: one per argument, then the constructor's result. One
// pointer: the object under construction.
namespace {
enum : int { kNState = 0, kNCursor = 1, kNOk = 2, kNFlags = 3 };
}  // namespace

void ValorNew::Layout() {
  Reserve(4, static_cast<int>(args_.size()) + 1);
  Code* code = GetCode();
  ptr_ = code->AddPtrs(1);
  code->MarkPtrObject(ptr_);
}

ValorNew::~ValorNew() = default;

Objeto* ValorNew::Held(Frame& f) const { return static_cast<Objeto*>(f.Ptr(ptr_)); }

void ValorNew::DropHeld(Frame& f) const {
  delete Held(f);
  f.Ptr(ptr_) = nullptr;
}

Funcion* ValorNew::CtorProto() const { return cls_ ? cls_->FindFun(cls_->GetName()) : nullptr; }

bool ValorNew::Prepare() {
  bool d = Valor_RVal::Prepare();
  if (cls_) {
    if (Funcion* ctor = CtorProto()) {
      NoteCallee(ctor);
      d = d && CalleeDirect(ctor);
    }
  }
  direct_ = d;
  return d;
}

int ValorNew::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  if (!cls_ && !ext_) {
    *done = 1;
    return 0;
  }
  if (restart) {
    Start(f);
    DropHeld(f);
    St(f, kNFlags) = 0;
  }
  if (St(f, kNState) == kStateDone) {  // the object went to the first caller: nothing to repeat
    *done = 1;
    return St(f, kNOk);
  }
  if (OneStepWait(p, done)) return 1;
  Script* made = nullptr;
  const int n = static_cast<int>(args_.size());
  int& state = St(f, kNState);
  int& flags = St(f, kNFlags);
  if (cls_) {
    CellList cells(f, cell_, n);
    if (state == 0) {
      f.Ptr(ptr_) = new Objeto(cls_);
      if (Funcion* ctor = Held(f)->FindFun(Held(f)->GetName())) {
        for (int i = 0; i < n; ++i) Cl(f, i).Renew();
        ctor->Proto()->BeginCallIn(ctor->Home(), n, cells.Data());
      }
      state = 1;
    }
    if (Funcion* ctor = Held(f)->FindFun(Held(f)->GetName())) {
      Frame& cf = ctor->Home();
      if (state == 1) {
        for (int& i = St(f, kNCursor); i < n; ++i) {
          int d = 1;
          const int r = ctor->Proto()->EvalArgIn(cf, i, f, p, flags & 1 ? 0 : 1, &d, args_[i], &Cl(f, i));
          flags = d ? flags & ~1 : flags | 1;
          if (!d) {
            *done = 0;
            return 1;
          }
          St(f, kNOk) = St(f, kNOk) && r;
        }
        ctor->Proto()->BindArgsIn(cf, n, cells.Data());
        state = 2;
      }
      CallDepth depth;
      if (!depth.Ok()) {
        ErrAt(kErrCallDepth, kMsgTooDeep, first_);
        St(f, kNOk) = 0;
      } else {
        Variable& ignored = Cl(f, n);  // the constructor's own result does not count
        if (!(flags & 2)) ignored.Renew();
        int d = 1;
        ctor->ExecHome(p, flags & 2 ? 0 : 1, &d, this, &f, &ignored);
        flags = d ? flags & ~2 : flags | 2;
        if (!d) {
          state = 3;
          *done = 0;
          return 1;
        }
      }
      ctor->DropHome();
    }
    made = Held(f);
    f.Ptr(ptr_) = nullptr;
  } else {
    made = ext_->NvoObj(GetPage());
  }
  res->Clear();
  res->SetObj(made, true);
  *done = 1;
  state = kStateDone;
  ++*p.steps;
  return St(f, kNOk);
}

int ValorNew::Calc(Frame& f, const Pass& p, Variable* res) {
  if (!cls_ && !ext_) return 0;
  int ok = 1;
  Script* made = nullptr;
  if (cls_) {
    auto obj = std::make_unique<Objeto>(cls_);
    if (Funcion* ctor = obj->FindFun(obj->GetName())) {
      const int n = static_cast<int>(args_.size());
      CellList cells(f, cell_, n);
      Frame& cf = ctor->Home();
      Funcion* c = ctor->Proto();
      for (int i = 0; i < n; ++i) Cl(f, i).Renew();
      c->BeginCallIn(cf, n, cells.Data());
      for (int i = 0; i < n; ++i) {
        int d = 1;
        ok = c->EvalArgIn(cf, i, f, p, 1, &d, args_[i], &Cl(f, i)) && ok;
      }
      c->BindArgsIn(cf, n, cells.Data());
      for (int i = 0; i < n; ++i)
        if (Cl(f, i).Holds()) Cl(f, i).Clear();
      CallDepth depth;
      if (!depth.Ok()) {
        ErrAt(kErrCallDepth, kMsgTooDeep, first_);
        ok = 0;
      } else {
        Variable& ignored = Cl(f, n);
        ignored.Renew();
        int d = 1;
        ctor->ExecHome(p, 1, &d, this, &f, &ignored);
      }
      ctor->DropHome();
    }
    made = obj.release();
  } else {
    made = ext_->NvoObj(GetPage());
  }
  res->Clear();
  res->SetObj(made, true);
  return ok;
}
