// FlatFun: the direct run's form of a function that only computes a number from its value
// parameters: its statements as a few steps over number registers, its calls as calls of
// the callees' own flat forms, with no frame, no cell and no node per step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "NumProg.h"

class Funcion;

// The form stands for a call whose value is only read as a number: every variable of the
// function is then only read as a number too, so a register holding that number stands for
// it. Nothing in it can fail, wait, allocate or change anything outside its registers,
// except at a call: past the call depth bound, or to a function that has no flat form, the
// run gives up, and its caller runs the call with the nodes instead (the same work again,
// which reports what the nodes report).
class FlatFun {
public:
  static constexpr int kMaxRegs = 32;  // variables of a function that has a flat form

  // The flat form of fn (its prototype), made on first use and kept by its code; null when
  // it has none, or while its code has not been prepared for the direct run.
  static const FlatFun* Of(Funcion* fn);
  // A call of fn can be part of a flat form: fn has one, or is the one being made.
  static bool CanCall(Funcion* fn);

  // The value of a call with the parameters' numbers, at call depth depth (that of the
  // body); false when the run gave up.
  bool Call(const double* args, int depth, double* out) const;

  // ---- Building (the statements append their steps) ----
  struct Step {
    enum Kind : uint8_t {
      kIfNot,   // to target when the integer of prog is 0
      kJump,    // to target
      kStore,   // reg = the number of prog
      kReturn,  // the number of prog (0 without one), the function's value
    };
    Kind kind = kReturn;
    int reg = 0;
    int target = 0;
    const NumOp* prog = nullptr;  // one of progs_
  };
  // The program of a number node, calls included; null when it has none.
  const NumOp* Prog(const class Valor* node);
  int Add(Step s) {
    steps_.push_back(s);
    return static_cast<int>(steps_.size()) - 1;
  }
  int Here() const { return static_cast<int>(steps_.size()); }
  void SetTarget(int step, int target) { steps_[static_cast<size_t>(step)].target = target; }

private:
  struct Env;
  bool Build(Funcion* proto);
  std::vector<Step> steps_;
  std::vector<std::unique_ptr<NumOp[]>> progs_;
  std::vector<NumSite> sites_;
  int params_ = 0;
  int regs_ = 0;
};
