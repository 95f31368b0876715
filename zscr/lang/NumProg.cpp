// The flat numeric programs: building and running them.
#include "NumProg.h"

#include "Frame.h"
#include "NumRun.h"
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
      if (n >= 2 && (ops[n - 2].code == NumOp::kPos || ops[n - 2].code == NumOp::kVarPos) &&
          last.code == NumOp::kConst && last.k != 0.0 && (c == NumOp::kAdd || c == NumOp::kSub)) {
        if (ops[n - 2].code == NumOp::kPos) ops.erase(ops.end() - 2);
        else ops[n - 2].code = NumOp::kVar;
      }
      // A variable just pushed, then the step with a constant: one step pushes the result.
      const size_t m = ops.size();
      if (m >= 2 && last.code == NumOp::kConst && ops[m - 2].code == NumOp::kVar) {
        ops[m - 2] = {static_cast<uint8_t>(c + NumOp::kVarK), ops[m - 2].slot, last.k};
        ops.pop_back();
      }
      return;
    }
  }
  if (c == NumOp::kPos && !ops.empty() && ops.back().code == NumOp::kVar) {
    ops.back().code = NumOp::kVarPos;
    return;
  }
  ops.push_back({c, slot, k});
  if (c == NumOp::kConst || c == NumOp::kVar) maxDepth = ++depth > maxDepth ? depth : maxDepth;
  else if (c >= NumOp::kAdd) --depth;
}

void NumCode::PushCall(int site, int args) {
  ops.push_back({NumOp::kCall, site, 0.0});
  depth -= args - 1;
  maxDepth = depth > maxDepth ? depth : maxDepth;
}

std::unique_ptr<NumOp[]> NumCode::Finish(int minLevels) {
  if (maxDepth > kMaxDepth || depth != 1 || levels < minLevels) return nullptr;
  ops.push_back({NumOp::kEnd, 0, 0.0});
  auto prog = std::make_unique<NumOp[]>(ops.size());
  for (size_t i = 0; i < ops.size(); ++i) prog[i] = ops[i];
  return prog;
}

namespace {
// The frame's variables; a program run on them has no calls.
struct FrameEnv {
  Frame& f;
  double Var(int slot) const { return f.Var(slot).NumDbl(); }
  int SiteArgs(int) const { return 0; }
  bool Call(int, const double*, double*) const { return false; }
};
}  // namespace

double RunNum(const NumOp* op, Frame& f) {
  FrameEnv env{f};
  double v = 0.0;
  RunOps(op, env, &v);
  return v;
}
