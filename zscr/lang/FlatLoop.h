// FlatLoop: the direct run's form of a loop whose condition, body and step are all flat
// numbers and stores of them, run in one loop without a call per statement node; or of
// its condition and step alone, around a body that has no such form.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Frame.h"
#include "NumProg.h"
#include "NumRun.h"
#include "Valor.h"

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
  // The condition when it is one comparison of a variable of the activation with a constant
  // or another variable (i<n): read by Holds without the program's loop.
  struct Test {
    uint8_t code = NumOp::kEnd;  // the comparison's step, NumOp::kGt ... kNe; kEnd: no such form
    int a = 0, b = -1;           // the variables' slots; b -1: the constant k
    double k = 0.0;
  };
  Test test;
  std::vector<std::unique_ptr<NumOp[]>> progs;
  std::vector<Item> items;  // the body's, then the step's; the step's alone when !whole
  bool whole = true;        // false: the body has no flat form and runs by its node

  // The flat program of a number node, whatever its levels; null when it has none.
  static std::unique_ptr<NumOp[]> Flat(const Valor* node);
  // Once cond is in: its Test, when it has that form.
  void FindTest();
  // The condition's integer is not 0.
  bool Holds(Frame& f) const;
  // Once cond and items are in: the register form, when every item has one.
  void Compile();
  // The passes of the body and the step while the condition holds; the first without
  // asking it when first (a do loop).
  void Run(Frame& f, const Pass& p, bool first) const;
  // One pass of the items alone; a lone step (i++) taken inline.
  void RunItems(Frame& f, const Pass& p) const {
    if (items.size() == 1 && items[0].kind == Item::kStep) items[0].step->Step(items[0].target.In(f));
    else RunEach(f, p);
  }

  // ---- The register form ----
  // Every cell the loop reads or stores gets a register, loaded once before the loop and
  // stored once after it: only the loop's own steps could see a cell in between, and each
  // of its stores is a SetDbl or SetInt, whose last one alone decides what the cell holds
  // (a number read back from either is the number stored: the integer's is whole). Constants
  // and the programs' partial values have registers too, so every step is three-address.
  struct RegOp {
    enum Code : uint8_t {
      kAdd, kSub, kMul, kDiv, kRem, kGt, kGe, kLt, kLe, kEq, kNe,  // dst = a op b (ZSCR_NUM_BINARY)
      kDivK,                                                       // a / b, b a constant other than 0
      kNot, kPos, kNeg, kMov,                                               // dst = op a
      kExitIfZero,  // the loop ends when the integer of a is 0
      kExitUnlessGt, kExitUnlessGe, kExitUnlessLt, kExitUnlessLe, kExitUnlessEq, kExitUnlessNe,
      kNext,        // the pass is over: the condition again
    };
    Code code;
    uint8_t dst, a, b;
  };
  static constexpr int kMaxRegs = 64;
  struct Regs {
    std::vector<RegOp> ops;      // the condition's, then the items', then kNext
    std::vector<VarRef> cells;   // registers 0..: the cells they stand for
    std::vector<double> consts;  // the registers after the cells
    struct Stored {
      uint8_t reg;  // a cell's register that items store into
      bool isInt;   // the last store of a pass is an integer's (SetInt), else a double's
    };
    std::vector<Stored> stored;
    int bodyAt = 0;              // the first op after the condition
  };
  std::unique_ptr<Regs> regs;  // null: the items run one by one

private:
  void RunEach(Frame& f, const Pass& p) const;  // RunItems, item by item
  // Runs the register form; false (before anything changed) when the cells it would take
  // are not plain numbers or are not all different cells.
  bool RunRegs(Frame& f, bool first) const;
};

inline bool FlatLoop::Holds(Frame& f) const {
  if (test.code == NumOp::kEnd) return DblToInt(RunNum(cond.get(), f)) != 0;
  const double a = f.Var(test.a).NumDbl();
  const double b = test.b < 0 ? test.k : f.Var(test.b).NumDbl();
  switch (test.code) {
#define ZSCR_TEST(name, expr) \
  case NumOp::k##name:        \
    return (expr) != 0;
    ZSCR_NUM_COMPARE(ZSCR_TEST)
#undef ZSCR_TEST
    default: return false;
  }
}
