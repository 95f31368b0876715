// The flat functions: making them from a function's statements, and running them.
#include "FlatFun.h"

#include <new>

#include "Frame.h"
#include "Funcion.h"
#include "NumRun.h"
#include "ScrCtx.h"
#include "Snt.h"
#include "Valor.h"

// The registers of one activation, and its calls.
struct FlatFun::Env {
  const FlatFun& fn;
  double* regs;
  int depth;
  double Var(int slot) const { return regs[slot]; }
  int SiteArgs(int site) const { return fn.sites_[static_cast<size_t>(site)].args; }
  bool Call(int site, const double* args, double* out) const {
    if (depth >= kMaxCallDepth) return false;  // the nodes report the bound
    const NumSite& s = fn.sites_[static_cast<size_t>(site)];
    if (!s.flat) s.flat = Of(s.callee);  // kept by the callee's code from then on
    return s.flat && s.flat->Call(args, depth + 1, out);
  }
};

const FlatFun* FlatFun::Of(Funcion* fn) {
  Funcion* proto = fn->Proto();
  Code* code = proto->GetCode();
  if (!code) return nullptr;
  if (code->FunState() == Code::FlatState::kKept) return code->FunForm();
  if (code->FunState() != Code::FlatState::kLater || !code->prepared) return nullptr;
  try {
    code->SetFun(Code::FlatState::kBuilding, nullptr);  // a call back to it is taken as flat
    auto flat = std::make_unique<FlatFun>();
    if (flat->Build(proto)) {
      code->SetFun(Code::FlatState::kKept, std::move(flat));
      return code->FunForm();
    }
  } catch (const std::bad_alloc&) {
    // the nodes run it
  }
  if (code->FunState() == Code::FlatState::kBuilding) code->SetFun(Code::FlatState::kNone, nullptr);
  return nullptr;
}

bool FlatFun::CanCall(Funcion* fn) {
  const Code* code = fn->Proto()->GetCode();
  return code && (code->FunState() == Code::FlatState::kBuilding || Of(fn));
}

bool FlatFun::Build(Funcion* proto) {
  if (proto->IsBuiltin()) return false;
  GrpSnt* body = proto->Body();  // parsed again first, if retired: the layout is its
  params_ = proto->ParamCount();
  regs_ = proto->GetCode()->VarCount();
  if (regs_ > kMaxRegs || params_ > regs_) return false;
  for (int i = 0; i < params_; ++i)
    if (proto->ParamByRef(i)) return false;
  if (body && !body->EmitFun(*this)) return false;
  Add({});  // the end of the body: the value of no return, ""
  return true;
}

const NumOp* FlatFun::Prog(const Valor* node) {
  NumCode code;
  code.sites = &sites_;
  if (!node || !node->EmitNum(code)) return nullptr;
  std::unique_ptr<NumOp[]> prog = code.Finish(0);
  if (!prog) return nullptr;
  progs_.push_back(std::move(prog));
  return progs_.back().get();
}

bool FlatFun::Call(const double* args, int depth, double* out) const {
  double regs[kMaxRegs];
  for (int i = 0; i < params_; ++i) regs[i] = args[i];
  for (int i = params_; i < regs_; ++i) regs[i] = 0.0;  // a new variable reads as 0
  Env env{*this, regs, depth};
  const Step* steps = steps_.data();
  for (int at = 0;;) {
    const Step& s = steps[at];
    double v = 0.0;
    switch (s.kind) {
      case Step::kIfNot:
        if (!RunOps(s.prog, env, &v)) return false;
        at = DblToInt(v) ? at + 1 : s.target;
        break;
      case Step::kJump:
        at = s.target;
        break;
      case Step::kStore:
        if (!RunOps(s.prog, env, &v)) return false;
        regs[s.reg] = v;
        ++at;
        break;
      case Step::kReturn:
        if (!s.prog) {
          *out = 0.0;
          return true;
        }
        return RunOps(s.prog, env, out);
    }
  }
}
