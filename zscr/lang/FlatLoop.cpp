// The flat loops: their statements run in order, or as one register program.
#include "FlatLoop.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "NumRun.h"
#include "Valor.h"

std::unique_ptr<NumOp[]> FlatLoop::Flat(const Valor* node) {
  NumCode code;
  if (!node->EmitNum(code)) return nullptr;
  return code.Finish(0);
}

namespace {
// op is the comparison step in the given form: its step with the form taken off, else kEnd.
uint8_t CompareIn(const NumOp& op, int form) {
  if (op.code < NumOp::kGt || op.code >= NumOp::kLast || (op.code - NumOp::kAdd) % NumOp::kForms != form)
    return NumOp::kEnd;
  return static_cast<uint8_t>(op.code - form);
}
}  // namespace

void FlatLoop::FindTest() {
  const NumOp* op = cond.get();
  if (const uint8_t c = CompareIn(op[0], NumOp::kVarK); c != NumOp::kEnd && op[1].code == NumOp::kEnd) {
    test = {c, op[0].slot, -1, op[0].k};
    return;
  }
  if (op[0].code != NumOp::kVar) return;
  if (const uint8_t c = CompareIn(op[1], NumOp::kVarAt); c != NumOp::kEnd && op[2].code == NumOp::kEnd)
    test = {c, op[0].slot, op[1].slot, 0.0};
}

// ---- Compiling the register form -------------------------------------------------------
namespace {
using RegOp = FlatLoop::RegOp;

// An operand while the program is made: a cell, a constant or the partial value at a
// depth of the stack program, numbered apart until their counts are known.
struct Opd {
  enum Kind : uint8_t { kCell, kConst, kTemp };
  Kind kind = kTemp;
  int at = 0;
};

struct Maker {
  FlatLoop::Regs& out;
  struct Op {
    RegOp::Code code;
    Opd dst, a, b;
  };
  std::vector<Op> ops;
  int temps = 0;

  int Cell(const VarRef& ref) {
    for (size_t i = 0; i < out.cells.size(); ++i)
      if (out.cells[i].Same(ref)) return static_cast<int>(i);
    out.cells.push_back(ref);
    return static_cast<int>(out.cells.size()) - 1;
  }
  Opd Const(double k) {  // by its bits: -0 and 0 are two constants
    for (size_t i = 0; i < out.consts.size(); ++i)
      if (std::memcmp(&out.consts[i], &k, sizeof k) == 0) return {Opd::kConst, static_cast<int>(i)};
    out.consts.push_back(k);
    return {Opd::kConst, static_cast<int>(out.consts.size()) - 1};
  }
  Opd Temp(int depth) {
    temps = depth + 1 > temps ? depth + 1 : temps;
    return {Opd::kTemp, depth};
  }
  void Emit(RegOp::Code c, Opd dst, Opd a, Opd b) { ops.push_back({c, dst, a, b}); }
  void Emit(RegOp::Code c, Opd dst, Opd a) { Emit(c, dst, a, a); }  // a step of one operand

  // The steps of a stack program; its value's operand into *value. Operands that are
  // constants or cells stay what they are until a step reads them: nothing stores into a
  // cell while one program runs.
  bool Prog(const NumOp* op, Opd* value) {
    static constexpr RegOp::Code kBinary[] = {RegOp::kAdd, RegOp::kSub, RegOp::kMul, RegOp::kDiv,
                                              RegOp::kRem, RegOp::kGt,  RegOp::kGe,  RegOp::kLt,
                                              RegOp::kLe,  RegOp::kEq,  RegOp::kNe};  // ORDER NumBinary
    static_assert(std::size(kBinary) * NumOp::kForms == NumOp::kLast - NumOp::kAdd);
    std::vector<Opd> st;
    for (;; ++op) {
      const int d = static_cast<int>(st.size());
      switch (op->code) {
        case NumOp::kEnd:
          if (st.size() != 1) return false;
          *value = st.back();
          return true;
        case NumOp::kConst: st.push_back(Const(op->k)); continue;
        case NumOp::kVar: st.push_back({Opd::kCell, Cell(VarRef::InFrame(op->slot))}); continue;
        case NumOp::kVarPos:
          Emit(RegOp::kPos, Temp(d), {Opd::kCell, Cell(VarRef::InFrame(op->slot))});
          st.push_back(Temp(d));
          continue;
        case NumOp::kNot:
        case NumOp::kPos:
        case NumOp::kNeg: {
          if (st.empty()) return false;
          const RegOp::Code c = op->code == NumOp::kNot ? RegOp::kNot : op->code == NumOp::kPos ? RegOp::kPos : RegOp::kNeg;
          Emit(c, Temp(d - 1), st.back());
          st.back() = Temp(d - 1);
          continue;
        }
        default: break;
      }
      if (op->code < NumOp::kAdd || op->code >= NumOp::kLast) return false;  // a call
      const int form = (op->code - NumOp::kAdd) % NumOp::kForms;
      RegOp::Code c = kBinary[(op->code - NumOp::kAdd) / NumOp::kForms];
      Opd a, b;
      if (form == NumOp::kVarK) {  // pushes var op k
        a = {Opd::kCell, Cell(VarRef::InFrame(op->slot))};
        b = Const(op->k);
        st.push_back(Temp(d));
      } else {
        if (form == NumOp::kStack) {
          if (st.size() < 2) return false;
          b = st.back();
          st.pop_back();
        } else if (form == NumOp::kK) {
          b = Const(op->k);
        } else {
          b = {Opd::kCell, Cell(VarRef::InFrame(op->slot))};
        }
        if (st.empty()) return false;
        a = st.back();
        st.back() = Temp(static_cast<int>(st.size()) - 1);
      }
      if (c == RegOp::kDiv && b.kind == Opd::kConst && out.consts[static_cast<size_t>(b.at)] != 0.0) c = RegOp::kDivK;
      Emit(c, st.back(), a, b);
    }
  }

  // dst = the program's value: its last step stores there when it made the value.
  bool Store(const NumOp* prog, Opd dst) {
    Opd v;
    if (!Prog(prog, &v)) return false;
    if (v.kind == Opd::kTemp && !ops.empty() && ops.back().dst.kind == Opd::kTemp && ops.back().dst.at == v.at) {
      ops.back().dst = dst;
    } else {
      Emit(RegOp::kMov, dst, v);
    }
    return true;
  }

  // The register numbers: cells, then constants, then partial values.
  uint8_t Reg(Opd o) const {
    const size_t n = out.cells.size(), k = out.consts.size();
    return static_cast<uint8_t>(o.kind == Opd::kCell ? o.at : o.kind == Opd::kConst ? n + o.at : n + k + o.at);
  }
  bool Finish() {
    if (out.cells.size() + out.consts.size() + static_cast<size_t>(temps) > FlatLoop::kMaxRegs) return false;
    for (const Op& op : ops) out.ops.push_back({op.code, Reg(op.dst), Reg(op.a), Reg(op.b)});
    return true;
  }
};
}  // namespace

namespace {
// How a node's Calc stores the number its flat program computes, as each level's Calc does:
// a comparison and a product ending in a remainder store its integer (which the number
// is), other products and negations the double; a level of one operand copies it.
enum class NodeStore : uint8_t { kNone, kDbl, kInt };
NodeStore StoreOf(const Valor* node) {
  const int n = node->OpCount();
  if (dynamic_cast<const PorEntre*>(node))
    return n < 2 ? NodeStore::kNone : node->Op(n - 1)->OpBefore() == 2 ? NodeStore::kInt : NodeStore::kDbl;
  if (dynamic_cast<const Relacional*>(node) || dynamic_cast<const Igualdad*>(node))
    return n == 2 ? NodeStore::kInt : NodeStore::kNone;
  if (dynamic_cast<const Negacion*>(node)) return NodeStore::kDbl;
  return NodeStore::kNone;
}
}  // namespace

void FlatLoop::Compile() {
  regs.reset();
  if (!cond) return;
  try {
    auto r = std::make_unique<Regs>();
    Maker m{*r, {}, 0};
    Opd c;
    if (!m.Prog(cond.get(), &c)) return;
    // A comparison deciding the loop is tested where it is made.
    static_assert(RegOp::kExitUnlessNe - RegOp::kExitUnlessGt == RegOp::kNe - RegOp::kGt);
    Maker::Op* last = m.ops.empty() ? nullptr : &m.ops.back();
    if (last && c.kind == Opd::kTemp && last->dst.kind == Opd::kTemp && last->dst.at == c.at && last->code >= RegOp::kGt &&
        last->code <= RegOp::kNe) {
      last->code = static_cast<RegOp::Code>(RegOp::kExitUnlessGt + (last->code - RegOp::kGt));
    } else {
      m.Emit(RegOp::kExitIfZero, c, c);
    }
    const size_t bodyAt = m.ops.size();
    for (const Item& it : items) {
      const Opd dst{Opd::kCell, m.Cell(it.target)};
      bool isInt = false;
      if (it.kind == Item::kSetDbl) {
        if (!m.Store(it.prog, dst)) return;
      } else if (it.kind == Item::kStep) {
        m.Emit(RegOp::kAdd, dst, dst, m.Const(it.step->Delta()));
      } else {
        const NodeStore how = StoreOf(it.node);
        const std::unique_ptr<NumOp[]> prog = how == NodeStore::kNone ? nullptr : Flat(it.node);
        if (!prog || !m.Store(prog.get(), dst)) return;
        isInt = how == NodeStore::kInt;
      }
      // The cell ends as its last store in a pass leaves it.
      const uint8_t cell = static_cast<uint8_t>(dst.at);
      auto at = std::find_if(r->stored.begin(), r->stored.end(), [&](const Regs::Stored& st) { return st.reg == cell; });
      if (at == r->stored.end()) r->stored.push_back({cell, isInt});
      else at->isInt = isInt;
    }
    m.Emit(RegOp::kNext, {Opd::kCell, 0}, {Opd::kCell, 0});
    if (!m.Finish()) return;
    r->bodyAt = static_cast<int>(bodyAt);
    regs = std::move(r);
  } catch (const std::bad_alloc&) {
    // the items run one by one
  }
}

// ---- Running -----------------------------------------------------------------------------
namespace {
// One pass of the items; inlined into Run, whose loop would otherwise make a call a pass.
inline void RunPass(const std::vector<FlatLoop::Item>& items, Frame& f, const Pass& p) {
  using Item = FlatLoop::Item;
  for (const Item& it : items) {
    switch (it.kind) {
      case Item::kSetDbl: it.target.In(f)->SetDbl(RunNum(it.prog, f)); break;
      case Item::kCalc: it.node->Calc(f, p, it.target.In(f)); break;
      case Item::kStep: it.step->Step(it.target.In(f)); break;
    }
  }
}
}  // namespace

void FlatLoop::Run(Frame& f, const Pass& p, bool first) const {
  if (regs && RunRegs(f, first)) return;
  for (;; first = false) {
    if (!first && !Holds(f)) return;
    RunPass(items, f, p);
  }
}

void FlatLoop::RunEach(Frame& f, const Pass& p) const { RunPass(items, f, p); }

bool FlatLoop::RunRegs(Frame& f, bool first) const {
  Variable* cells[kMaxRegs];
  double r[kMaxRegs];
  const size_t n = regs->cells.size();
  for (size_t i = 0; i < n; ++i) {
    Variable* v = regs->cells[i].In(f);
    // An element or an object is read through it, and goes at the first store.
    if (!v || v->GetElm() || v->GetObj()) return false;
    for (size_t j = 0; j < i; ++j)
      if (cells[j] == v) return false;  // one cell under two names
    cells[i] = v;
    r[i] = v->NumDbl();
  }
  std::memcpy(r + n, regs->consts.data(), regs->consts.size() * sizeof(double));

  const RegOp* const start = regs->ops.data();
  const RegOp* op = first ? start + regs->bodyAt : start;
  bool ran = first;  // a pass began: its stores all happen
  for (;;) {
    switch (op->code) {
#define ZSCR_REG(name, expr)    \
  case RegOp::k##name: {        \
    const double a = r[op->a];  \
    const double b = r[op->b];  \
    (void)b;                    \
    r[op->dst] = (expr);        \
    ++op;                       \
    continue;                   \
  }
#define ZSCR_EXIT(name, test)     \
  case RegOp::kExitUnless##name: { \
    const double a = r[op->a];    \
    const double b = r[op->b];    \
    if (!(test)) goto done;       \
    ++op;                         \
    continue;                     \
  }
      ZSCR_NUM_BINARY(ZSCR_REG)
      ZSCR_REG(DivK, a / b)
      ZSCR_REG(Not, a == 0.0 ? 1.0 : 0.0)
      ZSCR_REG(Pos, 0.0 + a)
      ZSCR_REG(Neg, 0.0 - a)
      ZSCR_REG(Mov, a)
      ZSCR_NUM_COMPARE(ZSCR_EXIT)
      case RegOp::kExitIfZero:
        if (DblToInt(r[op->a]) == 0) goto done;
        ++op;
        continue;
#undef ZSCR_REG
#undef ZSCR_EXIT
      case RegOp::kNext:
        ran = true;
        op = start;
        continue;
    }
  }
done:
  if (ran)
    for (const Regs::Stored& st : regs->stored) {
      if (st.isInt) cells[st.reg]->SetInt(static_cast<int>(r[st.reg]));
      else cells[st.reg]->SetDbl(r[st.reg]);
    }
  return true;
}
