// NumOp and RunNum: the flat form of an arithmetic or comparison subtree whose operands are
// all constants or variables of the activation, run as one loop instead of a call a node.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

class FlatFun;
class Frame;
class Funcion;

// The comparison steps of the equality and relational levels (codes 1-2, 1-4): false for a
// code the level does not have.
inline bool EqStep(double a, double b, int code, int* v) {
  const double d = std::fabs(a - b);
  if (code != 1 && code != 2) return false;
  *v = code == 1 ? d < 1e-10 : d > 1e-10;
  return true;
}

inline bool RelStep(double a, double b, int code, int* v) {
  const double d = a - b;
  switch (code) {
    case 1: *v = d > 1e-11; return true;
    case 2: *v = d >= -1e-11; return true;
    case 3: *v = d < -1e-11; return true;
    case 4: *v = d <= 1e-11; return true;
    default: return false;
  }
}

// One step of a flat program, on a stack of numbers. Each operator step computes exactly
// what the node it came from computes (its constants, its order, its conversions). A
// binary step takes its right operand from the stack, or, folded into it, the constant k
// or the activation's variable slot; or it pushes the step of the variable slot and the
// constant k (the forms, in the low bits of the code).
struct NumOp {
  static constexpr int kStack = 0, kK = 1, kVarAt = 2, kVarK = 3, kForms = 4;
  enum Code : uint8_t {
    kEnd,    // the value is the one left on the stack
    kConst,  // push k
    kVar,    // push the number of the activation's variable slot
    kNot,    // a negation: 1 for 0, else 0
    kPos,    // 0 + the value (a sum's first operand)
    kNeg,    // 0 - the value (a sum's first operand after a minus)
    kCall,   // the call site slot of a flat function: its arguments off the stack, its value on
    kVarPos, // push 0 + the number of the variable slot (kVar, then kPos)
    // ORDER NumBinary: binary steps, each in kForms forms.
    kAdd = 8, kSub = kAdd + kForms, kMul = kSub + kForms, kDiv = kMul + kForms,
    kRem = kDiv + kForms,
    kGt = kRem + kForms, kGe = kGt + kForms, kLt = kGe + kForms, kLe = kLt + kForms,  // codes 1-4
    kEq = kLe + kForms, kNe = kEq + kForms,                                         // codes 1-2
    kLast = kNe + kForms,
  };
  uint8_t code = kEnd;
  int slot = 0;
  double k = 0.0;
};

// A call a flat function makes: the function called with its first args arguments (the
// ones it has parameters for), all by value.
struct NumSite {
  Funcion* callee;  // not owned
  int args;
  mutable const FlatFun* flat = nullptr;  // the callee's flat form, once it was asked for
};

// A program being built: the steps and the stack depth they reach.
struct NumCode {
  static constexpr int kMaxDepth = 24;  // deeper subtrees keep their nodes
  std::vector<NumOp> ops;
  int depth = 0;
  int maxDepth = 0;
  int levels = 0;  // operator nodes the steps come from
  // The call sites of a flat function's program; null where calls keep their nodes.
  std::vector<NumSite>* sites = nullptr;
  void Push(NumOp::Code c, int slot = 0, double k = 0.0);
  // A call to site's function, of the arguments pushed before it.
  void PushCall(int site, int args);
  // The finished program (kEnd appended), or null when it reaches too deep or stands for
  // fewer than minLevels operator levels: one sum or product alone is computed faster by its
  // node, reading its operands inline (a comparison counts as two levels).
  std::unique_ptr<NumOp[]> Finish(int minLevels = 2);
};

// The value of a finished program in frame f; it cannot fail.
double RunNum(const NumOp* op, Frame& f);
