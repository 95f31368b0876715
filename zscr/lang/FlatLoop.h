// FlatLoop: the direct run's form of a loop whose condition, body and step are all flat
// numbers and stores of them, run in one loop without a call per statement node; or of
// its condition and step alone, around a body that has no such form.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Frame.h"
#include "NumProg.h"

class MasMas;
class Valor;

// Nothing in such a loop can fail, wait, allocate or leave a flow code: the statements it
// stands for would each give 1 and no flow, so the loop gives 1 and leaves no flow.
struct FlatLoop {
  // One statement of the body or the step, in the order the loop runs them.
  struct Item {
    enum Kind : uint8_t {
      kSetDbl,  // target = the number prog computes (a sum stores its value as a double)
      kCalc,    // node->Calc into the target: a number the node stores its own way
      kStep,    // the step of the target, which the variable's node would take
    };
    Kind kind = kStep;
    VarRef target;
    const NumOp* prog = nullptr;    // kSetDbl: one of progs
    Valor* node = nullptr;          // kCalc; not owned
    const MasMas* step = nullptr;   // kStep; not owned
  };
  std::unique_ptr<NumOp[]> cond;  // its integer decides whether the body runs again
  std::vector<std::unique_ptr<NumOp[]>> progs;
  std::vector<Item> items;  // the body's, then the step's; the step's alone when !whole
  bool whole = true;        // false: the body has no flat form and runs by its node

  // The flat program of a number node, whatever its levels; null when it has none.
  static std::unique_ptr<NumOp[]> Flat(const Valor* node);
  // The passes of the body and the step while the condition holds; the first without
  // asking it when first (a do loop).
  void Run(Frame& f, const Pass& p, bool first) const;
  // One pass of the items alone.
  void RunItems(Frame& f, const Pass& p) const;
};
