// Expression evaluation: the resumable protocol and the operator semantics, each level
// both resumably (its progress and partial value in the frame) and directly.
//
// Sections: protocol, levels, variables and literals, RValue.
#include <cmath>
#include <new>

#include "ScrCtx.h"
#include "Valor.h"
#include "shared/ztext.h"

// Run-time sites (a node holds operands its parser cannot produce).
namespace {
enum : int {
  kE_FunOps = 1014, kE_ParenOps = 1016, kE_RelOps = 1019, kE_RelCode = 1020, kE_EqOps = 1022,
  kE_EqCode = 1023, kE_CondOps = 1025,
};

// Lets a level yield before it starts or resumes work, once something in the pass has already been
// counted. *done is written only when the answer is true, and the frame is left untouched, so a
// later call without restart goes on from the same point. With *p.steps at 0 the level runs; at 1
// it waits.
bool OneStepWait(const Pass& p, int* done) {
  if (p.mode == kModeOneStep && *p.steps > 0) {
    *done = 0;
    return true;
  }
  return false;
}

// State words of the levels: the eval state, the operand cursor, the ok flag, and one the
// conditional uses for its branch. Cells: the accumulator, the operand's scratch cell.
// ORDER node words: Valor::Finish reads them by position.
enum : int { kState = 0, kNext = 1, kOk = 2, kBranch = 3 };
static_assert(kState == 0 && kNext == 1 && kOk == 2, "Valor::Finish reads the words by position");
enum : int { kAcc = 0, kTmp = 1 };

// The text a direct operand reads as: a variable's own text where the node only reads it.
const zchar* TxtOf(Valor* op, Frame& f, const Pass& p, Variable* scratch, int* ok) {
  if (op->Kind() == kNodeValorVar) return static_cast<ValorVar*>(op)->CalcTxt(f, p, scratch, ok);
  scratch->Renew();
  *ok = op->Calc(f, p, scratch);
  return scratch->GetTxt();
}
}  // namespace

// ---- Protocol ----------------------------------------------------------------------------
int Valor::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                ScrDebug* dbg, Variable* res) {
  Code* code = GetCode();
  if (!code->prepared) {
    Prepare();
    // Set only after Prepare has returned, so if Prepare throws, the next call prepares again.
    code->prepared = true;
  }
  Frame& f = code->Home();
  // Written on each call, resumed ones included, because the caller may pass a different rt from
  // one call to the next.
  f.rt = rt;
  f.rtFrame = nullptr;
  Pass p;
  p.mode = mode, p.wait = wait, p.steps = steps, p.dbg = dbg;
  const TokTbl* t = Toks();
  // A null token table counts as one without stops.
  p.direct = PassIsDirect(mode, dbg, t && t->anyStop);
  return Run(f, p, restart, done, res);
}

// ---- Flat programs -----------------------------------------------------------------------
bool NumValor::Prepare() {
  const bool d = Valor::Prepare();
  leaf_ = Leaf::kProgLater;
  return d;
}

// Tries to turn the subtree into a flat program. The mark goes to kNone first, so each early
// return leaves the node computed by the tree, and to kProg only after the program is stored.
void NumValor::MakeProg(Frame& f) {
  leaf_ = Leaf::kNone;
  try {
    NumCode code;
    // One node that cannot be expressed refuses the whole program: its false travels up through
    // the levels, and the steps emitted so far are dropped with the local code.
    if (!EmitNum(code)) return;
    std::unique_ptr<NumOp[]> prog = code.Finish();
    // Finish may give no program even when each node emitted its steps; the tree then stays in
    // use.
    if (!prog) return;
    // The Code takes ownership of the program, filed under this node's st_.
    f.GetCode()->SetProg(st_, std::move(prog));
    leaf_ = Leaf::kProg;
  } catch (const std::bad_alloc&) {
    leaf_ = Leaf::kNone;  // the tree computes it
  }
}

// The leaves of a flat program: a constant carries its number, a frame variable its slot. Any
// other kind of leaf refuses, and so does the program around it.
bool ValorVar::EmitNum(NumCode& out) const {
  switch (leaf_) {
    case Leaf::kConst: out.Push(NumOp::kConst, 0, num_); return true;
    case Leaf::kFrameVar: out.Push(NumOp::kVar, leafSlot_); return true;
    default: return false;
  }
}

// The steps of each level follow its CalcNum below, operand by operand.
bool MasMenos::EmitNum(NumCode& out) const {
  const auto ops = ops_.view();
  ++out.levels;
  if (ops.size() == 1) {
    if (!ops[0]->Reduced()->EmitNum(out)) return false;
    // The counterpart of the 0.0 - v in CalcNum for a lone operand. Without a minus nothing is
    // added, not even kPos.
    if (ops[0]->OpBefore() == 1) out.Push(NumOp::kNeg);
    return true;
  }
  for (size_t i = 0; i < ops.size(); ++i) {
    if (!ops[i]->EmitNum(out)) return false;
    const bool minus = ops[i]->OpBefore() == 1;
    // kPos is not an empty step: 0 + a turns a negative zero into a positive one, as the sum from
    // 0.0 in CalcNum does.
    if (i == 0) out.Push(minus ? NumOp::kNeg : NumOp::kPos);  // 0 - a or 0 + a
    else out.Push(minus ? NumOp::kSub : NumOp::kAdd);
  }
  return true;
}

// Emits a running product from left to right. For a * b followed by a remainder by c, with first
// code 0, the steps are a, b, kMul, c, kRem.
bool PorEntre::EmitNum(NumCode& out) const {
  const auto ops = ops_.view();
  ++out.levels;
  if (ops.size() == 1) return ops[0]->Reduced()->EmitNum(out);
  // The product starts from 1: its first operand times 1 is the operand itself. (The
  // two-operand form multiplies by its first operand whatever code stands before it.)
  const int code0 = ops.size() == 2 ? 0 : ops[0]->OpBefore();
  if (code0 != 0) out.Push(NumOp::kConst, 0, 1.0);
  for (size_t i = 0; i < ops.size(); ++i) {
    if (!ops[i]->EmitNum(out)) return false;
    const int code = i == 0 ? code0 : ops[i]->OpBefore();
    // The first operand is combined only if the 1 was pushed before it; otherwise its own value
    // already is the running product and there is nothing to combine it with.
    if (i > 0 || code != 0) out.Push(code == 2 ? NumOp::kRem : code == 1 ? NumOp::kDiv : NumOp::kMul);
  }
  return true;
}

namespace {
// A comparison level: one operand (its own steps), or two with the code before the second
// (1 to codes; another is reported by the node, which keeps it), compared by the step
// first + code - 1. A comparison alone runs faster flat, so it counts as two levels.
bool EmitCompare(NodeList<Valor>::View ops, NumCode& out, int codes, int first) {
  out.levels += 2;
  if (ops.size() == 1) return ops[0]->Reduced()->EmitNum(out);
  // Any count other than two becomes code 0, which the range check below refuses, so ops[1] is
  // read only where it exists.
  const int code = ops.size() == 2 ? ops[1]->OpBefore() : 0;
  if (code < 1 || code > codes) return false;
  if (!ops[0]->EmitNum(out) || !ops[1]->EmitNum(out)) return false;
  // The comparison codes lie kForms apart in NumOp: code 1 gives first itself, code 2 gives first
  // + kForms, code 4 gives first + 3 * kForms. Reordering the NumOp values breaks this sum.
  out.Push(static_cast<NumOp::Code>(first + (code - 1) * NumOp::kForms));
  return true;
}
}  // namespace

bool Relacional::EmitNum(NumCode& out) const { return EmitCompare(ops_.view(), out, 4, NumOp::kGt); }

bool Igualdad::EmitNum(NumCode& out) const { return EmitCompare(ops_.view(), out, 2, NumOp::kEq); }

bool Negacion::EmitNum(NumCode& out) const {
  const auto ops = ops_.view();
  ++out.levels;
  if (ops.size() != 1 || !ops[0]->Reduced()->EmitNum(out)) return false;
  // With level_ at 0 the operand's steps stand alone, since its value is already a number here.
  if (level_) out.Push(NumOp::kNot);
  return true;
}

// The general numeric form: the value is computed into a temporary Variable and read back as a
// double. The levels below override it to work on doubles without that cell.
double Valor::CalcNum(Frame& f, const Pass& p, int* ok) {
  Variable v;
  *ok = Calc(f, p, &v);
  return v.GetDbl();
}

// Resets progress but not the accumulator, whose first value each level sets for itself. kBranch
// needs no reset, as it is read only after the cursor has left 0, and by then it has been written.
void Valor::Start(Frame& f) {
  St(f, kState) = 0;
  St(f, kNext) = 0;
  St(f, kOk) = 1;
}

// State 1 marks the operand as stopped part-way: only then is it resumed.
bool Valor::EvalSingle(Frame& f, const Pass& p, int* done, Variable* acc) {
  const auto ops = ops_.view();
  int d = 1;
  const int r = ops[0]->Reduced()->Run(f, p, St(f, kState) == 1 ? 0 : 1, &d, acc);
  if (!d) {
    St(f, kState) = 1;
    *done = 0;
    return false;
  }
  St(f, kState) = 0;
  St(f, kOk) = r;
  return true;
}

// Runs the operands from the cursor on and gives each finished one to step. False means that an
// operand stopped; cursor and state then say which operand to resume, and those before it are not
// run again.
template <class StepFn>
bool Valor::EvalOps(Frame& f, const Pass& p, int* done, bool stopOnFail, StepFn step) {
  const auto ops = ops_.view();
  int& state = St(f, kState);
  int& next = St(f, kNext);
  int& ok = St(f, kOk);
  Variable& tmp = Cl(f, kTmp);
  const int n = static_cast<int>(ops.size());
  for (; next < n; ++next) {
    tmp.Renew();
    int d = 1;
    const int r = ops[next]->Run(f, p, state == 1 ? 0 : 1, &d, &tmp);
    if (!d) {
      state = 1;
      *done = 0;
      return false;
    }
    state = 0;
    // The flag gathers failures over all the operands run, so a later success cannot hide an
    // earlier failure.
    ok = ok && r;
    // The cursor still stands on this operand while step runs; EvalPair relies on that to tell the
    // first operand from the second.
    const bool more = step(tmp, ops[next]->OpBefore());
    // A failing operand has already been combined by step when the loop stops, so its value is
    // part of the result. The direct forms keep the same order.
    if (!more || (stopOnFail && !ok)) {
      // Moves the cursor past the end, so that the operands left out are not taken up by a later
      // call.
      next = n;
      break;
    }
  }
  return true;
}

// The direct form for a lone operand, which keeps the kind of its value, a text for instance. If
// res is not Plain, the operand writes to the accumulator and res receives only the finished
// value.
int Valor::CalcSingle(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  Valor* r = ops[0]->Reduced();
  if (Plain(res)) return r->Calc(f, p, res);
  Variable& acc = Cl(f, kAcc);
  const int ok = r->Calc(f, p, &acc);
  res->MoveFrom(&acc);
  return ok;
}

// The operator levels that fold any number of operands into the accumulator: init sets
// its first value, step(v, code) combines each finished operand (false leaves the rest
// unevaluated), single() finishes the value of a lone operand.
template <class InitFn, class SingleFn, class StepFn>
int Valor::EvalChain(Frame& f, const Pass& p, int restart, int* done, Variable* res, ChainKind kind,
                     InitFn init, SingleFn single, StepFn step) {
  // The first value must be set only on a restart: a resumed call finds the partial result in the
  // accumulator and would lose it.
  if (restart) {
    Start(f);
    init();
  }
  // A finished level asked again without restart answers from the accumulator. No operand runs a
  // second time, so a step on a variable is not repeated.
  if (St(f, kState) == kStateDone) {
    res->CopyFrom(&Cl(f, kAcc));
    *done = 1;
    return St(f, kOk);
  }
  // Arithmetic and logic levels differ in two ways: arithmetic ones stop at the first failed
  // operand, and with a lone operand they wait in one-step mode. Logic levels do neither.
  const bool arith = kind == ChainKind::kArith;
  if (ops_.size() == 1) {
    if (arith && OneStepWait(p, done)) return 1;
    // The 1 returned while *done is 0 says nothing about success; callers must look at *done
    // first.
    if (!EvalSingle(f, p, done, &Cl(f, kAcc))) return 1;
    single();
  } else if (!EvalOps(f, p, done, arith, step)) {
    return 1;
  }
  return Finish(f, done, p.steps, &Cl(f, kAcc), res);
}

// The two-operand comparison levels: the first operand goes through first(v), the second
// through second(v, code), which answers false for an operator code it does not know.
template <class FirstFn, class SecondFn>
int Valor::EvalPair(Frame& f, const Pass& p, int restart, int* done, Variable* res, int errOps,
                    int errCode, FirstFn first, SecondFn second) {
  if (restart) {
    Start(f);
    // Gives the level a result of 0 even where the operand count is refused and no operand runs.
    Cl(f, kAcc).SetInt(0);
  }
  if (St(f, kState) == kStateDone) {
    res->CopyFrom(&Cl(f, kAcc));
    *done = 1;
    return St(f, kOk);
  }
  if (OneStepWait(p, done)) return 1;
  if (ops_.size() == 1) {
    if (!EvalSingle(f, p, done, &Cl(f, kAcc))) return 1;
    return Finish(f, done, p.steps, &Cl(f, kAcc), res);
  }
  // A wrong count is reported and the level still finishes, with its flag at 0 and no operand
  // evaluated, so the enclosing levels can go on.
  if (ops_.size() != 2) {
    ErrAt(errOps, 100, first_);
    St(f, kOk) = 0;
  } else if (!EvalOps(f, p, done, false, [&](Variable& v, int code) {
               // Both operands run even if the first one fails, because EvalOps is called here
               // without stopOnFail.
               if (St(f, kNext) == 0) {
                 first(v);
               } else if (!second(v, code)) {
                 ErrAt(errCode, 100, first_);
                 // EvalOps has already added this operand's own flag to the word, so the 0 written
                 // here stands.
                 St(f, kOk) = 0;
               }
               return true;
             })) {
    return 1;
  }
  return Finish(f, done, p.steps, &Cl(f, kAcc), res);
}

namespace {
// For the levels that leave a lone operand's value as it is.
void Keep() {}
}  // namespace

// ---- Levels ------------------------------------------------------------------------------
void Condicional::Layout() {
  const auto ops = ops_.view();
  // Four words make room for kBranch, at index 3, and two cells for kAcc and kTmp. The one-operand
  // form hands everything to its operand and touches neither.
  if (ops.size() == 3) Reserve(4, 2);
}

// Runs the condition into the scratch cell, picks a branch, then runs only that branch into the
// accumulator. Either part may stop: the cursor tells which one to resume, so the condition is not
// evaluated again once the branch is chosen.
int Condicional::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  const auto ops = ops_.view();
  if (ops.size() == 1) return ops[0]->Reduced()->Run(f, p, restart, done, res);
  if (ops.size() != 3) {
    ErrAt(kE_CondOps, 100, first_);
    *done = 1;
    return 0;
  }
  if (restart) {
    Start(f);
    Cl(f, kAcc).SetInt(0);
  }
  if (St(f, kState) == kStateDone) {
    res->CopyFrom(&Cl(f, kAcc));
    *done = 1;
    return St(f, kOk);
  }
  // The cursor 0: the condition; then the chosen branch, whose index kBranch keeps.
  for (;;) {
    const int i = St(f, kNext) == 0 ? 0 : St(f, kBranch);
    Variable& tmp = Cl(f, kTmp);
    if (i == 0) tmp.Renew();
    // The condition's value is needed only to choose, so it stays out of the accumulator, which
    // receives the branch's value directly.
    Variable* into = i == 0 ? &tmp : &Cl(f, kAcc);
    int d = 1;
    const int r = ops[i]->Run(f, p, St(f, kState) == 1 ? 0 : 1, &d, into);
    if (!d) {
      St(f, kState) = 1;
      *done = 0;
      return 1;
    }
    St(f, kState) = 0;
    // A failed condition does not end the evaluation: a branch is still chosen and run, but the
    // flag stays 0.
    St(f, kOk) = St(f, kOk) && r;
    if (i != 0) break;
    // The condition is cut to an integer before the test, so 0.5 counts as false and picks operand
    // 2. The logic levels compare the double itself with 0.0, and there 0.5 counts as true.
    St(f, kBranch) = DblToInt(tmp.GetDbl()) != 0 ? 1 : 2;
    St(f, kNext) = 1;
  }
  return Finish(f, done, p.steps, &Cl(f, kAcc), res);
}

int Condicional::Calc(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  if (ops.size() == 1) return ops[0]->Reduced()->Calc(f, p, res);
  if (ops.size() != 3) {
    ErrAt(kE_CondOps, 100, first_);
    return 0;
  }
  int ok = 1, r = 1;
  // Only the chosen branch is evaluated; the other has no effect on variables or on the flag.
  Valor* branch = DblToInt(ops[0]->Num(f, p, &ok)) != 0 ? ops[1] : ops[2];
  if (Plain(res)) {
    r = branch->Calc(f, p, res);
  } else {
    Variable& acc = Cl(f, kAcc);
    r = branch->Calc(f, p, &acc);
    res->MoveFrom(&acc);
  }
  return ok && r;
}

double Condicional::CalcNum(Frame& f, const Pass& p, int* ok) {
  const auto ops = ops_.view();
  if (ops.size() == 1) return ops[0]->Reduced()->Num(f, p, ok);
  if (ops.size() != 3) {
    ErrAt(kE_CondOps, 100, first_);
    *ok = 0;
    return 0.0;
  }
  // The condition has its own flag because the branch's Num writes *ok and would overwrite a
  // failure of the condition.
  int c = 1;
  Valor* branch = DblToInt(ops[0]->Num(f, p, &c)) != 0 ? ops[1] : ops[2];
  const double v = branch->Num(f, p, ok);
  *ok = c && *ok;
  return v;
}

// Logic levels: the or takes every operand; the and stops at the first false one.
int LogicoOR::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  Variable& acc = Cl(f, kAcc);
  return EvalChain(
      f, p, restart, done, res, ChainKind::kLogic, [&] { acc.SetInt(0); }, Keep,
      [&](Variable& v, int) {
        // Once 1, the accumulator stays 1 whatever follows.
        acc.SetInt(acc.GetDbl() == 0.0 && v.GetDbl() == 0.0 ? 0 : 1);
        return true;
      });
}

double LogicoOR::CalcNum(Frame& f, const Pass& p, int* ok) {
  const auto ops = ops_.view();
  // A lone operand keeps its own number: 5 stays 5. With two or more operands the result is 0 or
  // 1.
  if (ops.size() == 1) return ops[0]->Reduced()->Num(f, p, ok);
  int a = 0, all = 1;
  // No early exit on a true operand: a step on a variable in a later operand still happens, and a
  // failure there still clears the flag.
  for (Valor* op : ops) {
    int r = 1;
    const double b = op->Num(f, p, &r);
    all = all && r;
    a = a == 0 && b == 0.0 ? 0 : 1;
  }
  *ok = all;
  return a;
}

int LogicoOR::Calc(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  // The lone operand is handled before the cast below, which would cut a fraction and lose a text.
  // Past this point CalcNum gives only 0 or 1.
  if (ops.size() == 1) return CalcSingle(f, p, res);
  int ok = 1;
  res->SetInt(static_cast<int>(CalcNum(f, p, &ok)));
  return ok;
}

int LogicoAND::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  Variable& acc = Cl(f, kAcc);
  return EvalChain(
      f, p, restart, done, res, ChainKind::kLogic, [&] { acc.SetInt(1); }, Keep,
      [&](Variable& v, int) {
        const double b = v.GetDbl();
        acc.SetInt(acc.GetDbl() != 0.0 && b != 0.0 ? 1 : 0);
        return b != 0.0;  // a false operand ends the evaluation
      });
}

// For operands 3, 0 and x the result is 0 and x is not run, so neither its changes to variables
// nor its failure count.
double LogicoAND::CalcNum(Frame& f, const Pass& p, int* ok) {
  const auto ops = ops_.view();
  if (ops.size() == 1) return ops[0]->Reduced()->Num(f, p, ok);
  int a = 1, all = 1;
  for (Valor* op : ops) {
    int r = 1;
    const double b = op->Num(f, p, &r);
    // Folded in before the break, so a false operand that also failed still clears the flag. A
    // failure alone does not stop the loop.
    all = all && r;
    a = a != 0 && b != 0.0 ? 1 : 0;
    if (b == 0.0) break;
  }
  *ok = all;
  return a;
}

int LogicoAND::Calc(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  if (ops.size() == 1) return CalcSingle(f, p, res);
  int ok = 1;
  res->SetInt(static_cast<int>(CalcNum(f, p, &ok)));
  return ok;
}

// The comparisons: the direct form of EvalPair, giving 0 or 1 (or, for a lone operand,
// the operand's number).
namespace {
// Evaluates both operands even when the first fails, as EvalPair does. Only the second operand's
// code is read, since it names the operator standing between the two. A wrong count is reported
// before anything is evaluated.
template <class Cmp>
double Compare(Valor* self, Valor* const* ops, size_t n, Frame& f, const Pass& p, int* ok, int errOps,
               int errCode, Cmp cmp) {
  if (n != 2) {
    self->ErrAt(errOps, 100, self->First());
    *ok = 0;
    return 0;
  }
  int r0 = 1, r1 = 1;
  const double a = ops[0]->Num(f, p, &r0);
  const double b = ops[1]->Num(f, p, &r1);
  *ok = r0 && r1;
  int v = 0;
  // cmp answers false for a code it does not know; the error is then reported here, where the node
  // is at hand.
  if (!cmp(a, b, ops[1]->OpBefore(), &v)) {
    self->ErrAt(errCode, 100, self->First());
    *ok = 0;
  }
  return v;
}
}  // namespace

int IgualStr::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  Variable& acc = Cl(f, kAcc);
  return EvalPair(
      f, p, restart, done, res, kE_EqOps, kE_EqCode, [&](Variable& v) { acc.SetTxt(v.GetTxt()); },
      [&](Variable& v, int code) {
        // The accumulator holds the first text until this point, so the comparison must be
        // complete before the result is written over it.
        const bool same = TxtCmp(acc.GetTxt(), v.GetTxt()) == 0;
        acc.SetInt(code == 1 ? same : !same);
        return code == 1 || code == 2;
      });
}

// The first text is stored (and so decoded) before the comparison, as the accumulator
// holds it.
double IgualStr::CalcNum(Frame& f, const Pass& p, int* ok) {
  const auto ops = ops_.view();
  if (ops.size() == 1) return ops[0]->Reduced()->Num(f, p, ok);
  if (ops.size() != 2) {
    ErrAt(kE_EqOps, 100, first_);
    *ok = 0;
    return 0;
  }
  Variable& acc = Cl(f, kAcc);
  Variable& tmp = Cl(f, kTmp);
  int r0 = 1, r1 = 1;
  // The copy also frees the scratch cell: reading the second operand may renew it, and a pointer
  // kept to the first text would then no longer hold.
  acc.SetTxt(TxtOf(ops[0], f, p, &tmp, &r0));
  const bool same = TxtCmp(acc.GetTxt(), TxtOf(ops[1], f, p, &tmp, &r1)) == 0;
  *ok = r0 && r1;
  const int code = ops[1]->OpBefore();
  if (code != 1 && code != 2) {
    ErrAt(kE_EqCode, 100, first_);
    *ok = 0;
  }
  // The answer is already in same, so the texts need not stay in the frame after the evaluation.
  if (tmp.Holds()) tmp.Clear();
  if (acc.Holds()) acc.Clear();
  return code == 1 ? same : !same;
}

int IgualStr::Calc(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  if (ops.size() == 1) {
    const int ok = CalcSingle(f, p, res);
    return ok;
  }
  int ok = 1;
  res->SetInt(static_cast<int>(CalcNum(f, p, &ok)));
  return ok;
}


int Igualdad::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  Variable& acc = Cl(f, kAcc);
  return EvalPair(
      f, p, restart, done, res, kE_EqOps, kE_EqCode, [&](Variable& v) { acc.SetDbl(v.GetDbl()); },
      [&](Variable& v, int code) {
        int r = 0;
        if (!EqStep(acc.GetDbl(), v.GetDbl(), code, &r)) return false;
        // Written only after EqStep has read the first number from the same cell.
        acc.SetInt(r);
        return true;
      });
}

// Uses the flat program where there is one and the tree otherwise. Prog may still answer null, for
// instance when some node refused to emit, so its result is tested even after HasFlat.
double Igualdad::CalcNum(Frame& f, const Pass& p, int* ok) {
  if (HasFlat()) [[unlikely]] {
    if (const NumOp* prog = Prog(f)) {
      *ok = 1;
      return RunNum(prog, f);
    }
  }
  const auto ops = ops_.view();
  if (ops.size() == 1) {
    const double v = ops[0]->Reduced()->Num(f, p, ok);
    return v;
  }
  return Compare(this, ops.data(), ops.size(), f, p, ok, kE_EqOps, kE_EqCode, EqStep);
}

int Igualdad::Calc(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  // Taken apart from the comparison because a lone operand need not be a number, while two
  // operands give the 0 or 1 that the cast below keeps exactly.
  if (ops.size() == 1) {
    const int ok = CalcSingle(f, p, res);
    return ok;
  }
  int ok = 1;
  res->SetInt(static_cast<int>(CalcNum(f, p, &ok)));
  return ok;
}

int Relacional::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  Variable& acc = Cl(f, kAcc);
  return EvalPair(
      f, p, restart, done, res, kE_RelOps, kE_RelCode, [&](Variable& v) { acc.SetDbl(v.GetDbl()); },
      [&](Variable& v, int code) {
        int r = 0;
        if (!RelStep(acc.GetDbl(), v.GetDbl(), code, &r)) return false;
        acc.SetInt(r);
        return true;
      });
}

// Same path as Igualdad::CalcNum, with RelStep and its four operator codes.
double Relacional::CalcNum(Frame& f, const Pass& p, int* ok) {
  if (HasFlat()) [[unlikely]] {
    if (const NumOp* prog = Prog(f)) {
      *ok = 1;
      return RunNum(prog, f);
    }
  }
  const auto ops = ops_.view();
  if (ops.size() == 1) {
    const double v = ops[0]->Reduced()->Num(f, p, ok);
    return v;
  }
  return Compare(this, ops.data(), ops.size(), f, p, ok, kE_RelOps, kE_RelCode, RelStep);
}

int Relacional::Calc(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  if (ops.size() == 1) {
    const int ok = CalcSingle(f, p, res);
    return ok;
  }
  int ok = 1;
  res->SetInt(static_cast<int>(CalcNum(f, p, &ok)));
  return ok;
}

// Joins the texts of the operands from left to right, starting from an empty text. As an
// arithmetic chain it stops at the first operand that fails, after joining that operand's text.
int AgrString::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  Variable& acc = Cl(f, kAcc);
  return EvalChain(
      f, p, restart, done, res, ChainKind::kArith, [&] { acc.SetTxt(u""); }, Keep,
      [&](Variable& v, int) {
        const zchar* t = v.GetTxt();
        acc.AppendJoin(t, TxtLen(t));  // each partial join is decoded
        return true;
      });
}

int AgrString::Calc(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  // A lone operand is not turned into text: its value passes as it is.
  if (ops.size() == 1) {
    const int ok = CalcSingle(f, p, res);
    return ok;
  }
  Variable& acc = Cl(f, kAcc);
  Variable& tmp = Cl(f, kTmp);
  acc.SetTxt(u"");
  int ok = 1;
  for (Valor* op : ops) {
    int r = 1;
    const zchar* t = TxtOf(op, f, p, &tmp, &r);
    acc.AppendJoin(t, TxtLen(t));
    ok = ok && r;
    // Tested after the join, so that the partial text matches what the resumable form leaves.
    if (!ok) break;
  }
  // The text is built in the accumulator and handed over by a move once complete, so res does not
  // see the partial joins.
  res->MoveFrom(&acc);
  if (tmp.Holds()) tmp.Clear();
  return ok;
}

// The operands are joined as texts and only the whole is read as a number: 1 and 2 join to 12, not
// to 3.
double AgrString::CalcNum(Frame& f, const Pass& p, int* ok) {
  const auto ops = ops_.view();
  Variable& acc = Cl(f, kAcc);
  if (ops.size() == 1) {
    *ok = ops[0]->Reduced()->Calc(f, p, &acc);
    return acc.GetDbl();
  }
  Variable& tmp = Cl(f, kTmp);
  acc.SetTxt(u"");
  int all = 1;
  for (Valor* op : ops) {
    int r = 1;
    const zchar* t = TxtOf(op, f, p, &tmp, &r);
    acc.AppendJoin(t, TxtLen(t));
    all = all && r;
    if (!all) break;
  }
  *ok = all;
  // Must be read before the accumulator is cleared below.
  const double v = acc.GetDbl();
  if (tmp.Holds()) tmp.Clear();
  if (acc.Holds()) acc.Clear();
  return v;
}

// Starting from 0 lets the first operand's sign go through the same step as the rest: for -2 + 5
// the accumulator goes 0, -2, 3.
int MasMenos::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  Variable& acc = Cl(f, kAcc);
  return EvalChain(
      f, p, restart, done, res, ChainKind::kArith, [&] { acc.SetInt(0); },
      [&] {
        if (ops_[0]->OpBefore() == 1) acc.SetDbl(0.0 - acc.GetDbl());  // an unfolded minus
      },
      [&](Variable& v, int code) {
        const double a = acc.GetDbl(), b = v.GetDbl();
        acc.SetDbl(code == 1 ? a - b : a + b);
        return true;
      });
}

double MasMenos::CalcNum(Frame& f, const Pass& p, int* ok) {
  if (HasFlat()) [[unlikely]] {
    if (const NumOp* prog = Prog(f)) {
      *ok = 1;
      return RunNum(prog, f);
    }
  }
  const auto ops = ops_.view();
  if (ops.size() == 2) {  // the common case, as the loop below computes it
    int r = 1;
    const double a = ops[0]->Num(f, p, &r);
    double acc = ops[0]->OpBefore() == 1 ? 0.0 - a : 0.0 + a;
    // A failed first operand ends the level before the second is run, as the loop does. After this
    // test *ok can come straight from the second operand.
    if (!r) {
      *ok = 0;
      return acc;
    }
    const double b = ops[1]->Num(f, p, ok);
    return ops[1]->OpBefore() == 1 ? acc - b : acc + b;
  }
  if (ops.size() == 1) {
    const double v = ops[0]->Reduced()->Num(f, p, ok);
    // Subtracting from 0.0 differs from changing the sign when v is 0: it gives a positive zero,
    // as the resumable form does.
    return ops[0]->OpBefore() == 1 ? 0.0 - v : v;
  }
  double a = 0.0;
  int all = 1;
  for (Valor* op : ops) {
    int r = 1;
    const double b = op->Num(f, p, &r);
    a = op->OpBefore() == 1 ? a - b : a + b;
    all = all && r;
    if (!all) break;
  }
  *ok = all;
  return a;
}

int MasMenos::Calc(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  // With a minus before it, even a lone operand becomes a number; without one, its value passes
  // unchanged and may be a text.
  if (ops.size() == 1 && ops[0]->OpBefore() != 1) {
    const int ok = CalcSingle(f, p, res);
    return ok;
  }
  int ok = 1;
  res->SetDbl(CalcNum(f, p, &ok));
  return ok;
}

// Every operand of a product stands where a negation stood, which turns its value into a
// number: the remainder reads the truncated number, not the integer of a text.
int PorEntre::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  Variable& acc = Cl(f, kAcc);
  return EvalChain(
      f, p, restart, done, res, ChainKind::kArith, [&] { acc.SetInt(1); }, Keep,
      [&](Variable& v, int code) {
        if (code == 2) {
          // Both sides are cut to integers first: 7.9 and 2.5 are taken as 7 and 2, which leaves
          // 1. The result is stored as an integer, unlike that of a product or quotient.
          acc.SetInt(IntRem(DblToInt(acc.GetDbl()), DblToInt(v.GetDbl())));
        } else {
          const double a = acc.GetDbl(), b = v.GetDbl();
          // Division by zero gives 0 and is not a failure, so the flag stays as it was and the
          // chain goes on from 0.
          acc.SetDbl(code == 0 ? a * b : b == 0.0 ? 0.0 : a / b);
        }
        return true;
      });
}

namespace {
// The product of the operands; *isInt when the last step was a remainder (an integer).
double Product(Valor* const* ops, size_t n, Frame& f, const Pass& p, int* ok, bool* isInt) {
  double a = 1.0;
  *isInt = true;
  int all = 1;
  for (size_t i = 0; i < n; ++i) {
    int r = 1;
    const double b = ops[i]->Num(f, p, &r);
    switch (ops[i]->OpBefore()) {
      case 2:
        a = IntRem(DblToInt(a), DblToInt(b));
        *isInt = true;
        break;
      case 1:
        a = b == 0.0 ? 0.0 : a / b;
        *isInt = false;
        break;
      default:
        a = a * b;
        *isInt = false;
        break;
    }
    all = all && r;
    if (!all) break;
  }
  *ok = all;
  return a;
}
}  // namespace

double PorEntre::CalcNum(Frame& f, const Pass& p, int* ok) {
  if (HasFlat()) [[unlikely]] {
    if (const NumOp* prog = Prog(f)) {
      *ok = 1;
      return RunNum(prog, f);
    }
  }
  const auto ops = ops_.view();
  if (ops.size() == 2) {  // the common case, as Product computes it
    int r = 1;
    const double a = 1.0 * ops[0]->Num(f, p, &r);
    if (!r) {
      *ok = 0;
      // The second operand is not run after a failure, so the changes it would make to variables
      // do not happen.
      return a;
    }
    const double b = ops[1]->Num(f, p, ok);
    switch (ops[1]->OpBefore()) {
      case 2: return IntRem(DblToInt(a), DblToInt(b));
      case 1: return b == 0.0 ? 0.0 : a / b;
      default: return a * b;
    }
  }
  if (ops.size() == 1) {
    const double v = ops[0]->Reduced()->Num(f, p, ok);
    return v;
  }
  bool isInt = false;
  const double a = Product(ops.data(), ops.size(), f, p, ok, &isInt);
  return a;
}

int PorEntre::Calc(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  if (ops.size() == 1) {
    const int ok = CalcSingle(f, p, res);
    return ok;
  }
  int ok = 1;
  bool isInt = false;
  double a = 0.0;
  if (const NumOp* prog = HasFlat() ? Prog(f) : nullptr) {
    a = RunNum(prog, f);
    // ok keeps its 1 on this path, because the flat program reports no failure.
    isInt = ops[ops.size() - 1]->OpBefore() == 2;  // what Product tells of its last step
  } else {
    a = Product(ops.data(), ops.size(), f, p, &ok, &isInt);
  }
  // The last step was then a remainder, so a already is a whole number within int and the cast
  // loses nothing.
  if (isInt) res->SetInt(static_cast<int>(a));
  else res->SetDbl(a);
  return ok;
}

int Negacion::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  const auto ops = ops_.view();
  if (restart) Start(f);
  if (St(f, kState) == kStateDone) {
    res->CopyFrom(&Cl(f, kAcc));
    *done = 1;
    return St(f, kOk);
  }
  if (OneStepWait(p, done)) return 1;
  Variable& acc = Cl(f, kAcc);
  if (ops.size() != 1) {
    ErrAt(kE_ParenOps, 100, first_);
    St(f, kOk) = 0;
    return Finish(f, done, p.steps, &acc, res);
  }
  if (!EvalSingle(f, p, done, &acc)) return 1;
  const double d = acc.GetDbl();
  // Even with level_ at 0 the value is rewritten as a double, so a text does not pass through this
  // level as a text. Any other level_ gives 1 for zero and 0 for the rest.
  acc.SetDbl(level_ ? (d == 0.0 ? 1.0 : 0.0) : d);
  return Finish(f, done, p.steps, &acc, res);
}

double Negacion::CalcNum(Frame& f, const Pass& p, int* ok) {
  if (HasFlat()) [[unlikely]] {
    if (const NumOp* prog = Prog(f)) {
      *ok = 1;
      return RunNum(prog, f);
    }
  }
  const auto ops = ops_.view();
  if (ops.size() != 1) {
    ErrAt(kE_ParenOps, 100, first_);
    *ok = 0;
    return 0.0;
  }
  const double d = ops[0]->Reduced()->Num(f, p, ok);
  return level_ ? (d == 0.0 ? 1.0 : 0.0) : d;
}

// No shortcut for the lone operand here, unlike the other levels: the result has to be a number
// whatever the operand holds.
int Negacion::Calc(Frame& f, const Pass& p, Variable* res) {
  int ok = 1;
  res->SetDbl(CalcNum(f, p, &ok));
  return ok;
}

// Into the caller's cell directly, so that a reference argument still links.
int Parentesis::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  const auto ops = ops_.view();
  if (restart) Start(f);
  // This level keeps no copy of the value, so a call after the end returns only the flag.
  if (St(f, kState) == kStateDone) {
    *done = 1;
    return St(f, kOk);
  }
  if (OneStepWait(p, done)) return 1;
  if (ops.size() != 1) {
    ErrAt(kE_ParenOps, 100, first_);
    St(f, kOk) = 0;
    *done = 1;
    St(f, kState) = kStateDone;
    // Counted by hand, here and at the end of the method, because this level does not go through
    // Finish.
    ++*p.steps;
    return 0;
  }
  int d = 1;
  const int r = ops[0]->Reduced()->Run(f, p, St(f, kState) == 1 ? 0 : 1, &d, res);
  if (!d) {
    St(f, kState) = 1;
    *done = 0;
    return 1;
  }
  St(f, kOk) = r;
  *done = 1;
  St(f, kState) = kStateDone;
  ++*p.steps;
  return r;
}

int Parentesis::Calc(Frame& f, const Pass& p, Variable* res) {
  const auto ops = ops_.view();
  if (ops.size() != 1) {
    ErrAt(kE_ParenOps, 100, first_);
    return 0;
  }
  // res is handed on as it came, so a link asked for by the caller reaches the variable inside.
  return ops[0]->Reduced()->Calc(f, p, res);
}

double Parentesis::CalcNum(Frame& f, const Pass& p, int* ok) {
  const auto ops = ops_.view();
  if (ops.size() != 1) {
    ErrAt(kE_ParenOps, 100, first_);
    *ok = 0;
    return 0.0;
  }
  return ops[0]->Reduced()->Num(f, p, ok);
}

// ---- Variables, literals and the postfix step --------------------------------------------
void ValorVar::Layout() {
  // Only member access can stop part-way and needs words and cells, with one cell more than it has
  // arguments. Any other read is over in one call and keeps nothing.
  if (Has(kMember)) Reserve(4, 1 + static_cast<int>(ext_->args.size()));
}

// The read finishes at once: the variable's node and its step each count one.
int ValorVar::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  if (Has(kMember)) return EvalMember(f, p, restart, done, res);
  if (OneStepWait(p, done)) return 1;
  *done = 1;
  *p.steps += ops_.empty() ? 1 : 2;
  return Calc(f, p, res);
}

int ValorVar::Calc(Frame& f, const Pass&, Variable* res) {
  if (Has(kLiteral)) {
    if (Has(kTxtLit)) res->SetTxt(Name());
    else res->SetDbl(LitNum());
    return 1;
  }
  return ReadVar(f, res);
}

// A copy of the variable, or a link to it for the argument of a reference parameter.
int ValorVar::ReadVar(Frame& f, Variable* res) {
  Variable* v = VarIn(f);
  // A cell that answers LinkNoCopy is left alone at first; below it gets the link or, if none is
  // due, the copy that was skipped here.
  if (!res->LinkNoCopy()) res->CopyFrom(v);
  if (ops_.empty()) {
    if (res->IsByRef() && res->IsRefArg()) res->SetLink(v);
    else if (res->LinkNoCopy()) res->CopyFrom(v);
  } else {
    // The step changes the variable first and the copy is taken afterwards, so res receives the
    // value after the step.
    static_cast<MasMas*>(ops_[0])->Step(v);
    res->CopyFrom(v);
  }
  if (Has(kNegate)) res->SetDbl(-res->GetDbl());
  return 1;
}

double ValorVar::CalcNum(Frame& f, const Pass&, int* ok) {
  *ok = 1;
  // Literals return before kNegate is looked at; that flag is applied to variables only.
  if (Has(kLiteral)) return LitNum();
  Variable* v = VarIn(f);
  double d;
  if (ops_.empty()) {
    d = v->NumDbl();
  } else {
    d = static_cast<MasMas*>(ops_[0])->Step(v);
  }
  return Has(kNegate) ? -d : d;
}

// Avoids a copy where it can: a text literal and a plainly read variable hand out their own text.
// Other reads, such as numeric literals, are computed into scratch and read from there.
const zchar* ValorVar::CalcTxt(Frame& f, const Pass& p, Variable* scratch, int* ok) {
  *ok = 1;
  if (Has(kLiteral) && Has(kTxtLit)) return LitTxt();
  if (IsPlainRead()) {
    return VarIn(f)->GetTxt();
  }
  scratch->Renew();
  *ok = Calc(f, p, scratch);
  return scratch->GetTxt();
}

// The step works on the variable itself (res is the variable here).
int MasMas::EvalIn(Frame&, const Pass& p, int, int* done, Variable* res) {
  Step(res);
  *done = 1;
  ++*p.steps;
  return 1;
}

int MasMas::Calc(Frame&, const Pass&, Variable* res) {
  Step(res);
  return 1;
}

// ---- RValue ------------------------------------------------------------------------------
int RValue::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                 ScrDebug* dbg, Variable* res) {
  Code* code = GetCode();
  if (!code->prepared) {
    Prepare();
    code->prepared = true;
  }
  Frame& f = code->Home();
  f.rt = rt;
  f.rtFrame = nullptr;
  Pass p;
  p.mode = mode, p.wait = wait, p.steps = steps, p.dbg = dbg;
  const TokTbl* t = Toks();
  p.direct = PassIsDirect(mode, dbg, t && t->anyStop);
  return Run(f, p, restart, done, res);
}

int RValue::EvalIn(Frame& f, const Pass& p, int restart, int* done, Variable* res) {
  if (Valor* top = Top()) return top->Run(f, p, restart, done, res);
  // An expression without a top node is valid: it gives an empty text and success at once, without
  // counting a step.
  res->SetTxt(u"");
  *done = 1;
  return 1;
}

int RValue::Calc(Frame& f, const Pass& p, Variable* res) {
  if (Valor* top = Top()) return top->Calc(f, p, res);
  res->SetTxt(u"");
  return 1;
}

double RValue::CalcNum(Frame& f, const Pass& p, int* ok) {
  if (Valor* top = Top()) return top->Num(f, p, ok);
  *ok = 1;
  // The number for an expression without a top node, where the other two forms give an empty text.
  return 0.0;
}
