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

static_assert(NumOp::kLast == NumOp::kAdd + 11 * NumOp::kForms, "every binary step has its cases below");

// The program's value into *out; false when a call could not be made flat (env.Call), the
// run then stands for nothing. env gives the variables (Var) and makes the calls.
template <class Env>
bool RunOps(const NumOp* op, Env& env, double* out) {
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
    const double b = env.Var(op->slot);                   \
    double& a = *top;                                            \
    a = (expr);                                                  \
    continue;                                                    \
  }                                                              \
  case NumOp::code + NumOp::kVarK: {                             \
    const double b = op->k;                                      \
    double& a = *++top;                                          \
    a = env.Var(op->slot);                                \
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
      // ORDER NumBinary
      ZSCR_BINARY(kAdd, a + b)
      ZSCR_BINARY(kSub, a - b)
      ZSCR_BINARY(kMul, a * b)
      ZSCR_BINARY(kDiv, b == 0.0 ? 0.0 : a / b)
      ZSCR_BINARY(kRem, IntRem(DblToInt(a), DblToInt(b)))
      ZSCR_BINARY(kGt, numrun::Rel(a, b, 1))
      ZSCR_BINARY(kGe, numrun::Rel(a, b, 2))
      ZSCR_BINARY(kLt, numrun::Rel(a, b, 3))
      ZSCR_BINARY(kLe, numrun::Rel(a, b, 4))
      ZSCR_BINARY(kEq, numrun::Eq(a, b, 1))
      ZSCR_BINARY(kNe, numrun::Eq(a, b, 2))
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
