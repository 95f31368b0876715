// RunOps: the loop that runs a flat program, for the frame's variables (RunNum) and for the
// number registers of a flat function.
#pragma once

#include "NumProg.h"
#include "Variable.h"

namespace numrun {
inline int Rel(double a, double b, int code) {
  int v = 0;
  RelStep(a, b, code, &v);
  return v;
}

inline int Eq(double a, double b, int code) {
  int v = 0;
  EqStep(a, b, code, &v);
  return v;
}
}  // namespace numrun

// ORDER NumBinary: what each binary step makes of its operands a and b, in the stack
// programs here and in the register programs of the flat loops alike.
#define ZSCR_NUM_COMPARE(X)                                                              \
  X(Gt, numrun::Rel(a, b, 1)) X(Ge, numrun::Rel(a, b, 2)) X(Lt, numrun::Rel(a, b, 3)) \
  X(Le, numrun::Rel(a, b, 4)) X(Eq, numrun::Eq(a, b, 1)) X(Ne, numrun::Eq(a, b, 2))
#define ZSCR_NUM_BINARY(X)                                                                   \
  X(Add, a + b) X(Sub, a - b) X(Mul, a * b) X(Div, b == 0.0 ? 0.0 : a / b)                \
  X(Rem, IntRem(DblToInt(a), DblToInt(b))) ZSCR_NUM_COMPARE(X)

static_assert(NumOp::kLast == NumOp::kAdd + 11 * NumOp::kForms, "every binary step has its cases below");

// The program's value into *out; false when a call could not be made flat (env.Call), the
// run then stands for nothing. env gives the variables (Var) and makes the calls.
template <class Env>
bool RunOps(const NumOp* op, Env& env, double* out) {
  double st[NumCode::kMaxDepth];
  double* top = st - 1;  // the value on top
// The forms of a binary step: b from the stack, the constant or the variable; or a, the
// variable, and b, the constant, pushing the result.
#define ZSCR_BINARY(name, expr)                                  \
  case NumOp::k##name + NumOp::kStack: {                         \
    const double b = *top--;                                     \
    double& a = *top;                                            \
    a = (expr);                                                  \
    continue;                                                    \
  }                                                              \
  case NumOp::k##name + NumOp::kK: {                             \
    const double b = op->k;                                      \
    double& a = *top;                                            \
    a = (expr);                                                  \
    continue;                                                    \
  }                                                              \
  case NumOp::k##name + NumOp::kVarAt: {                         \
    const double b = env.Var(op->slot);                          \
    double& a = *top;                                            \
    a = (expr);                                                  \
    continue;                                                    \
  }                                                              \
  case NumOp::k##name + NumOp::kVarK: {                          \
    const double b = op->k;                                      \
    double& a = *++top;                                          \
    a = env.Var(op->slot);                                       \
    a = (expr);                                                  \
    continue;                                                    \
  }
  for (;; ++op) {
    switch (op->code) {
      case NumOp::kEnd: *out = *top; return true;
      case NumOp::kConst: *++top = op->k; continue;
      case NumOp::kVar: *++top = env.Var(op->slot); continue;
      case NumOp::kNot: *top = *top == 0.0 ? 1.0 : 0.0; continue;
      case NumOp::kPos: *top = 0.0 + *top; continue;
      case NumOp::kVarPos: *++top = 0.0 + env.Var(op->slot); continue;
      case NumOp::kNeg: *top = 0.0 - *top; continue;
      ZSCR_NUM_BINARY(ZSCR_BINARY)
      case NumOp::kCall: {
        top -= env.SiteArgs(op->slot);  // the arguments stand above the new top
        double r = 0.0;
        if (!env.Call(op->slot, top + 1, &r)) return false;
        *++top = r;
        continue;
      }
      default: *out = *top; return true;
    }
  }
#undef ZSCR_BINARY
}
