// The flat loops: their statements run in order.
#include "FlatLoop.h"

#include "Valor.h"

std::unique_ptr<NumOp[]> FlatLoop::Flat(const Valor* node) {
  NumCode code;
  if (!node->EmitNum(code)) return nullptr;
  return code.Finish(0);
}

void FlatLoop::Run(Frame& f, const Pass& p, bool first) const {
  for (;; first = false) {
    if (!first && DblToInt(RunNum(cond.get(), f)) == 0) return;
    RunItems(f, p);
  }
}

void FlatLoop::RunItems(Frame& f, const Pass& p) const {
  for (const Item& it : items) {
    switch (it.kind) {
      case Item::kSetDbl: it.target.In(f)->SetDbl(RunNum(it.prog, f)); break;
      case Item::kCalc: it.node->Calc(f, p, it.target.In(f)); break;
      case Item::kStep: it.step->Step(it.target.In(f)); break;
    }
  }
}
