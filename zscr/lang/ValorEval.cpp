// Expression evaluation: the resumable protocol and the operator semantics.
#include <cmath>

#include "ScrCtx.h"
#include "Valor.h"
#include "shared/ztext.h"

// Run-time sites (a node holds operands its parser cannot produce).
namespace {
enum : int {
  kE_FunOps = 1014, kE_ParenOps = 1016, kE_RelOps = 1019, kE_RelCode = 1020, kE_EqOps = 1022,
  kE_EqCode = 1023, kE_CondOps = 1025,
};
}  // namespace

// ---- Protocol ----------------------------------------------------------------------------
void Valor::Start() {
  evalState_ = 0;
  nextOp_ = 0;
  ok_ = 1;
}

int Valor::Cached(int* done, Variable* res) {
  res->CopyFrom(&val_);
  *done = 1;
  return ok_;
}

int Valor::Finish(int* done, int* steps, Variable* res) {
  res->CopyFrom(&val_);
  *done = 1;
  evalState_ = kStateDone;
  ++*steps;
  return ok_;
}

// State 1 marks the operand as stopped part-way: only then is it resumed.
bool Valor::EvalSingle(int mode, int* done, int* wait, int* steps, ScrDebug* dbg) {
  int d = 1;
  const int r = ops_[0]->Reduced()->Eval(mode, evalState_ == 1 ? 0 : 1, &d, wait, steps, this, dbg, &val_);
  if (!d) {
    evalState_ = 1;
    *done = 0;
    return false;
  }
  evalState_ = 0;
  ok_ = r;
  return true;
}

namespace {
// Runs the operands from the node's cursor, each into a fresh temporary, handing every
// finished one to step(value, code); step returns false to leave the rest unevaluated.
// Returns false when an operand stopped part-way (the node is then not done).
template <class Step>
bool EvalOps(Valor* self, std::vector<Valor*>& ops, int& next, int& state, int& ok, Variable& tmp,
             int mode, int* done, int* wait, int* steps, ScrDebug* dbg, bool stopOnFail, Step step) {
  for (; next < static_cast<int>(ops.size()); ++next) {
    tmp.Renew();
    int d = 1;
    const int r = ops[next]->Eval(mode, state == 1 ? 0 : 1, &d, wait, steps, self, dbg, &tmp);
    if (!d) {
      state = 1;
      *done = 0;
      return false;
    }
    state = 0;
    ok = ok && r;
    const bool more = step(tmp, ops[next]->OpBefore());
    if (!more || (stopOnFail && !ok)) {
      next = static_cast<int>(ops.size());
      break;
    }
  }
  return true;
}

bool OneStepWait(int mode, int* steps, int* done) {
  if (mode == kModeOneStep && *steps > 0) {
    *done = 0;
    return true;
  }
  return false;
}
}  // namespace

#define ZSCR_EVAL_OPS(stopOnFail, ...) \
  EvalOps(this, ops_, nextOp_, evalState_, ok_, tmp_, mode, done, wait, steps, dbg, stopOnFail, __VA_ARGS__)

// ---- Levels ------------------------------------------------------------------------------
int Condicional::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                      ScrDebug* dbg, Variable* res) {
  rtParent_ = rt;
  if (ops_.size() == 1) return ops_[0]->Reduced()->Eval(mode, restart, done, wait, steps, rt, dbg, res);
  if (restart) {
    Start();
    val_.SetInt(0);
  }
  if (evalState_ == kStateDone) return Cached(done, res);
  if (ops_.size() != 3) {
    ErrAt(kE_CondOps, 100, first_);
    ok_ = 0;
    *done = 1;
    return 0;
  }
  // nextOp_ 0: the condition; then the chosen branch, whose index level_ keeps.
  for (;;) {
    const int i = nextOp_ == 0 ? 0 : level_;
    Variable& tmp = tmp_;
    if (i == 0) tmp.Renew();
    Variable* into = i == 0 ? &tmp : &val_;
    int d = 1;
    const int r = ops_[i]->Eval(mode, evalState_ == 1 ? 0 : 1, &d, wait, steps, this, dbg, into);
    if (!d) {
      evalState_ = 1;
      *done = 0;
      return 1;
    }
    evalState_ = 0;
    ok_ = ok_ && r;
    if (i != 0) break;
    level_ = DblToInt(tmp.GetDbl()) != 0 ? 1 : 2;
    nextOp_ = 1;
  }
  return Finish(done, steps, res);
}

// The operator levels that fold any number of operands into the accumulator: init sets
// its first value, step(v, code) combines each finished operand (false leaves the rest
// unevaluated), single(a) finishes the value of a lone operand.
template <class InitFn, class SingleFn, class StepFn>
int Valor::EvalChain(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                     ScrDebug* dbg, Variable* res, ChainKind kind, InitFn init, SingleFn single,
                     StepFn step) {
  rtParent_ = rt;
  if (restart) {
    Start();
    init();
  }
  if (evalState_ == kStateDone) return Cached(done, res);
  const bool arith = kind == ChainKind::kArith;
  if (ops_.size() == 1) {
    if (arith && OneStepWait(mode, steps, done)) return 1;
    if (!EvalSingle(mode, done, wait, steps, dbg)) return 1;
    single();
  } else if (!ZSCR_EVAL_OPS(arith, step)) {
    return 1;
  }
  return Finish(done, steps, res);
}

namespace {
void Keep() {}
}  // namespace

int LogicoOR::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) {
  return EvalChain(
      mode, restart, done, wait, steps, rt, dbg, res, ChainKind::kLogic, [this] { val_.SetInt(0); }, Keep,
      [this](Variable& v, int) {
        val_.SetInt(val_.GetDbl() == 0.0 && v.GetDbl() == 0.0 ? 0 : 1);
        return true;  // every operand is evaluated
      });
}

int LogicoAND::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                    ScrDebug* dbg, Variable* res) {
  return EvalChain(
      mode, restart, done, wait, steps, rt, dbg, res, ChainKind::kLogic, [this] { val_.SetInt(1); }, Keep,
      [this](Variable& v, int) {
        const double b = v.GetDbl();
        val_.SetInt(val_.GetDbl() != 0.0 && b != 0.0 ? 1 : 0);
        return b != 0.0;  // a false operand ends the evaluation
      });
}

// The two-operand comparison levels: the first operand goes through first(v), the second
// through second(v, code), which answers false for an operator code it does not know.
template <class FirstFn, class SecondFn>
int Valor::EvalPair(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                    ScrDebug* dbg, Variable* res, int errOps, int errCode, FirstFn first, SecondFn second) {
  rtParent_ = rt;
  if (restart) {
    Start();
    val_.SetInt(0);
  }
  if (evalState_ == kStateDone) return Cached(done, res);
  if (OneStepWait(mode, steps, done)) return 1;
  if (ops_.size() == 1) {
    if (!EvalSingle(mode, done, wait, steps, dbg)) return 1;
    return Finish(done, steps, res);
  }
  if (ops_.size() != 2) {
    ErrAt(errOps, 100, first_);
    ok_ = 0;
  } else if (!ZSCR_EVAL_OPS(false, [&](Variable& v, int code) {
               if (nextOp_ == 0) {
                 first(v);
               } else if (!second(v, code)) {
                 ErrAt(errCode, 100, first_);
                 ok_ = 0;
               }
               return true;
             })) {
    return 1;
  }
  return Finish(done, steps, res);
}

int IgualStr::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) {
  return EvalPair(
      mode, restart, done, wait, steps, rt, dbg, res, kE_EqOps, kE_EqCode,
      [this](Variable& v) { val_.SetTxt(v.GetTxt()); },
      [this](Variable& v, int code) {
        const bool same = TxtCmp(val_.GetTxt(), v.GetTxt()) == 0;
        val_.SetInt(code == 1 ? same : !same);
        return code == 1 || code == 2;
      });
}

int Igualdad::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) {
  return EvalPair(
      mode, restart, done, wait, steps, rt, dbg, res, kE_EqOps, kE_EqCode,
      [this](Variable& v) { val_.SetDbl(v.GetDbl()); },
      [this](Variable& v, int code) {
        const double d = std::fabs(val_.GetDbl() - v.GetDbl());
        if (code != 1 && code != 2) return false;
        val_.SetInt(code == 1 ? d < 1e-10 : d > 1e-10);
        return true;
      });
}

int Relacional::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                     ScrDebug* dbg, Variable* res) {
  return EvalPair(
      mode, restart, done, wait, steps, rt, dbg, res, kE_RelOps, kE_RelCode,
      [this](Variable& v) { val_.SetDbl(v.GetDbl()); },
      [this](Variable& v, int code) {
        const double d = val_.GetDbl() - v.GetDbl();
        switch (code) {
          case 1: val_.SetInt(d > 1e-11); return true;
          case 2: val_.SetInt(d >= -1e-11); return true;
          case 3: val_.SetInt(d < -1e-11); return true;
          case 4: val_.SetInt(d <= 1e-11); return true;
          default: return false;
        }
      });
}

int AgrString::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                    ScrDebug* dbg, Variable* res) {
  return EvalChain(
      mode, restart, done, wait, steps, rt, dbg, res, ChainKind::kArith, [this] { val_.SetTxt(u""); }, Keep,
      [this](Variable& v, int) {
        std::u16string s = val_.GetTxt();
        s += v.GetTxt();
        val_.SetTxt(s);  // each partial join is decoded
        return true;
      });
}

int MasMenos::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) {
  return EvalChain(
      mode, restart, done, wait, steps, rt, dbg, res, ChainKind::kArith, [this] { val_.SetInt(0); },
      [this] {
        if (ops_[0]->OpBefore() == 1) val_.SetDbl(0.0 - val_.GetDbl());  // an unfolded minus
      },
      [this](Variable& v, int code) {
        const double a = val_.GetDbl(), b = v.GetDbl();
        val_.SetDbl(code == 1 ? a - b : a + b);
        return true;
      });
}

int PorEntre::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) {
  return EvalChain(
      mode, restart, done, wait, steps, rt, dbg, res, ChainKind::kArith, [this] { val_.SetInt(1); }, Keep,
      [this](Variable& v, int code) {
        if (code == 2) {
          val_.SetInt(IntRem(DblToInt(val_.GetDbl()), v.GetInt()));
        } else {
          const double a = val_.GetDbl(), b = v.GetDbl();
          val_.SetDbl(code == 0 ? a * b : b == 0.0 ? 0.0 : a / b);
        }
        return true;
      });
}

int Negacion::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) {
  rtParent_ = rt;
  if (restart) Start();
  if (evalState_ == kStateDone) return Cached(done, res);
  if (OneStepWait(mode, steps, done)) return 1;
  if (ops_.size() != 1) {
    ErrAt(kE_ParenOps, 100, first_);
    ok_ = 0;
    return Finish(done, steps, res);
  }
  if (!EvalSingle(mode, done, wait, steps, dbg)) return 1;
  const double d = val_.GetDbl();
  val_.SetDbl(level_ ? (d == 0.0 ? 1.0 : 0.0) : d);
  return Finish(done, steps, res);
}

int Parentesis::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                     ScrDebug* dbg, Variable* res) {
  rtParent_ = rt;
  if (restart) Start();
  if (evalState_ == kStateDone) return Cached(done, res);
  if (OneStepWait(mode, steps, done)) return 1;
  if (ops_.size() != 1) {
    ErrAt(kE_ParenOps, 100, first_);
    ok_ = 0;
    return Finish(done, steps, res);
  }
  // Into the caller's cell directly, so that a reference argument still links.
  int d = 1;
  const int r = ops_[0]->Reduced()->Eval(mode, evalState_ == 1 ? 0 : 1, &d, wait, steps, this, dbg, res);
  if (!d) {
    evalState_ = 1;
    *done = 0;
    return 1;
  }
  ok_ = r;
  val_.CopyFrom(res);
  *done = 1;
  evalState_ = kStateDone;
  ++*steps;
  return ok_;
}

// ---- Variables, literals and the postfix step --------------------------------------------
int ValorVar::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) {
  rtParent_ = rt;
  if (restart) Start();
  if (evalState_ == kStateDone) return Cached(done, res);
  if (hasMember_) return EvalMember(mode, restart, done, wait, steps, dbg, res);
  if (OneStepWait(mode, steps, done)) return 1;
  if (literal_) {
    if (txtLiteral_) res->SetTxt(text_.c_str());
    else res->SetDbl(number_);
    val_.CopyFrom(res);
    *done = 1;
    evalState_ = kStateDone;
    ++*steps;
    return ok_;
  }
  Variable* v = var_;
  if (!res->LinkNoCopy()) res->CopyFrom(v);
  if (ops_.empty()) {
    if (res->IsByRef() && res->IsRefArg()) res->SetLink(v);
    else if (res->LinkNoCopy()) res->CopyFrom(v);
  } else {
    int d = 1;
    ok_ = ops_[0]->Eval(mode, 1, &d, wait, steps, this, dbg, v);
    res->CopyFrom(v);
  }
  if (negate_) res->SetDbl(-res->GetDbl());
  val_.CopyFrom(res);
  *done = 1;
  evalState_ = kStateDone;
  ++*steps;
  return ok_;
}

// The step works on the variable itself (res is the variable here).
int MasMas::Eval(int, int restart, int* done, int*, int* steps, Script2* rt, ScrDebug*, Variable* res) {
  rtParent_ = rt;
  if (restart) Start();
  const double v = res->GetDbl() + (level_ == 2 ? -1.0 : 1.0);
  res->SetDbl(v);
  val_.SetDbl(v);
  ok_ = 1;
  *done = 1;
  evalState_ = kStateDone;
  ++*steps;
  return 1;
}

// ---- RValue ------------------------------------------------------------------------------
int RValue::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                 ScrDebug* dbg, Variable* res) {
  rtParent_ = rt;
  if (make_) return make_->Eval(mode, restart, done, wait, steps, this, dbg, res);
  if (expr_) {
    Valor* r = expr_->Reduced();
    if (r->Kind() == kNodeValorVar) return r->Eval(mode, restart, done, wait, steps, this, dbg, res);
    return expr_->Eval(mode, restart, done, wait, steps, this, dbg, res);
  }
  res->SetTxt(u"");
  *done = 1;
  return 1;
}
