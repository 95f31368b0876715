// The flat numeric programs: building and running them.
#include "NumProg.h"

#include "Frame.h"
#include "Variable.h"

void NumCode::Push(NumOp::Code c, int slot, double k) {
  if (c >= NumOp::kAdd && !ops.empty()) {
    // A constant or variable just pushed is the step's right operand: folded into it.
    const NumOp last = ops.back();
    if (last.code == NumOp::kConst || last.code == NumOp::kVar) {
      ops.back() = {static_cast<uint8_t>(c + (last.code == NumOp::kConst ? NumOp::kK : NumOp::kVarAt)),
                    last.slot, last.k};
      --depth;
      // 0 + a, then a nonzero constant added or taken away: the same as a alone would give
      // (the two differ only for a = -0, whose sum with the constant is the constant).
      const size_t n = ops.size();
      if (n >= 2 && ops[n - 2].code == NumOp::kPos && last.code == NumOp::kConst && last.k != 0.0 &&
          (c == NumOp::kAdd || c == NumOp::kSub))
        ops.erase(ops.end() - 2);
      // A variable just pushed, then the step with a constant: one step pushes the result.
      const size_t m = ops.size();
      if (m >= 2 && last.code == NumOp::kConst && ops[m - 2].code == NumOp::kVar) {
        ops[m - 2] = {static_cast<uint8_t>(c + NumOp::kVarK), ops[m - 2].slot, last.k};
        ops.pop_back();
      }
      return;
    }
  }
  ops.push_back({c, slot, k});
  if (c == NumOp::kConst || c == NumOp::kVar) maxDepth = ++depth > maxDepth ? depth : maxDepth;
  else if (c >= NumOp::kAdd) --depth;
}

std::unique_ptr<NumOp[]> NumCode::Finish(int minLevels) {
  if (maxDepth > kMaxDepth || depth != 1 || levels < minLevels) return nullptr;
  ops.push_back({NumOp::kEnd, 0, 0.0});
  auto prog = std::make_unique<NumOp[]>(ops.size());
  for (size_t i = 0; i < ops.size(); ++i) prog[i] = ops[i];
  return prog;
}

namespace {
int Rel(double a, double b, int code) {
  int v = 0;
  RelStep(a, b, code, &v);
  return v;
}

int Eq(double a, double b, int code) {
  int v = 0;
  EqStep(a, b, code, &v);
  return v;
}
}  // namespace

static_assert(NumOp::kLast == NumOp::kAdd + 11 * NumOp::kForms, "every binary step has its cases below");

double RunNum(const NumOp* op, Frame& f) {
  double st[NumCode::kMaxDepth];
  double* top = st - 1;  // the value on top
// The forms of a binary step: b from the stack, the constant or the variable; or a, the
// variable, and b, the constant, pushing the result.
#define ZSCR_BINARY(code, expr)                                  \
  case NumOp::code + NumOp::kStack: {                            \
    const double b = *top--;                                     \
    double& a = *top;                                            \
    a = (expr);                                                  \
    continue;                                                    \
  }                                                              \
  case NumOp::code + NumOp::kK: {                                \
    const double b = op->k;                                      \
    double& a = *top;                                            \
    a = (expr);                                                  \
    continue;                                                    \
  }                                                              \
  case NumOp::code + NumOp::kVarAt: {                            \
    const double b = f.Var(op->slot).NumDbl();                   \
    double& a = *top;                                            \
    a = (expr);                                                  \
    continue;                                                    \
  }                                                              \
  case NumOp::code + NumOp::kVarK: {                             \
    const double b = op->k;                                      \
    double& a = *++top;                                          \
    a = f.Var(op->slot).NumDbl();                                \
    a = (expr);                                                  \
    continue;                                                    \
  }
  for (;; ++op) {
    switch (op->code) {
      case NumOp::kEnd: return *top;
      case NumOp::kConst: *++top = op->k; continue;
      case NumOp::kVar: *++top = f.Var(op->slot).NumDbl(); continue;
      case NumOp::kNot: *top = *top == 0.0 ? 1.0 : 0.0; continue;
      case NumOp::kPos: *top = 0.0 + *top; continue;
      case NumOp::kNeg: *top = 0.0 - *top; continue;
      // ORDER NumBinary
      ZSCR_BINARY(kAdd, a + b)
      ZSCR_BINARY(kSub, a - b)
      ZSCR_BINARY(kMul, a * b)
      ZSCR_BINARY(kDiv, b == 0.0 ? 0.0 : a / b)
      ZSCR_BINARY(kRem, IntRem(DblToInt(a), DblToInt(b)))
      ZSCR_BINARY(kGt, Rel(a, b, 1))
      ZSCR_BINARY(kGe, Rel(a, b, 2))
      ZSCR_BINARY(kLt, Rel(a, b, 3))
      ZSCR_BINARY(kLe, Rel(a, b, 4))
      ZSCR_BINARY(kEq, Eq(a, b, 1))
      ZSCR_BINARY(kNe, Eq(a, b, 2))
      default: return *top;
    }
  }
#undef ZSCR_BINARY
}
