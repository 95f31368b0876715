// Calls in expressions: function calls, method calls on script and external objects, and
// object creation.
#include "Class.h"
#include "Funcion.h"
#include "ScrCtx.h"
#include "Valor.h"
#include "scr/ClsExtern.h"
#include "scr/MnjFrnScr.h"
#include "scr/ObjExtern.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {
enum : int { kE_MemberCall = 1012 };

// Nesting of script function bodies on this thread; deeper calls fail instead of
// exhausting the native stack.
thread_local int t_callDepth = 0;

class CallDepth {
public:
  CallDepth() : ok_(t_callDepth < kMaxCallDepth) {
    if (ok_) ++t_callDepth;
  }
  ~CallDepth() {
    if (ok_) --t_callDepth;
  }
  bool Ok() const { return ok_; }

private:
  bool ok_;
};

bool OneStepWait(int mode, int* steps, int* done) {
  if (mode == kModeOneStep && *steps > 0) {
    *done = 0;
    return true;
  }
  return false;
}

}  // namespace

// ---- Argument cells ----------------------------------------------------------------------
void Valor_RVal::MakeCells() {
  cells_.clear();
  for (size_t i = 0; i < args_.size(); ++i) cells_.push_back(std::make_unique<Variable>());
}

void Valor_RVal::DropCells() { cells_.clear(); }

bool Valor_RVal::EvalArgCells(int mode, int* done, int* wait, int* steps, ScrDebug* dbg,
                              bool stopOnFail) {
  const int n = static_cast<int>(args_.size());
  for (; nextOp_ < n; ++nextOp_) {
    if (static_cast<int>(cells_.size()) <= nextOp_) MakeCells();
    int d = 1;
    const int r = args_[nextOp_]->Eval(mode, argInProg_ ? 0 : 1, &d, wait, steps, this, dbg,
                                       cells_[nextOp_].get());
    argInProg_ = !d;
    if (!d) {
      *done = 0;
      return false;
    }
    ok_ = ok_ && r;
    if (stopOnFail && !r) {
      nextOp_ = n;
      break;
    }
  }
  return true;
}

// ---- Function calls ----------------------------------------------------------------------
// A frame still open here belongs to a call abandoned with its tree; the function it came
// from may be gone already, so the copy is deleted rather than given back.
ValorFun::~ValorFun() { DropFrame(false); }

void ValorFun::DropFrame(bool keepCopy) {
  if (frame_ && frame_->inst != fun_) {
    if (keepCopy) fun_->GiveBack(frame_->inst);
    else delete frame_->inst;
  }
  frame_.reset();
  DropCells();
}

int ValorFun::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) {
  rtParent_ = rt;
  if (!fun_) {  // the wrapper of one variable or literal
    if (restart) Start();
    if (evalState_ == kStateDone) return Cached(done, res);
    if (ops_.size() != 1) {
      ErrAt(1014, 100, first_);
      ok_ = 0;
      *done = 1;
      return 0;
    }
    if (!EvalSingle(mode, done, wait, steps, dbg)) return 1;
    return Finish(done, steps, res);
  }
  if (restart) {
    Start();
    DropFrame();
    argInProg_ = false;
  }
  if (evalState_ == kStateDone) return Cached(done, res);
  return EvalCall(mode, restart, done, wait, steps, dbg, res);
}

int ValorFun::EvalCall(int mode, int, int* done, int* wait, int* steps, ScrDebug* dbg, Variable* res) {
  if (!frame_) {
    frame_ = std::make_unique<Frame>();
    frame_->inst = fun_->TakeCopy();
  }
  if (OneStepWait(mode, steps, done)) return 1;
  Frame& f = *frame_;
  Funcion* fn = f.inst;
  const int n = static_cast<int>(args_.size());
  if (f.state == 0) {
    f.state = 1;
    MakeCells();
    std::vector<Variable*> cells;
    for (auto& c : cells_) cells.push_back(c.get());
    fn->BeginCall(n, cells.data());
  }
  if (f.state == 1) {
    for (; f.cursor < n; ++f.cursor) {
      int d = 1;
      const int r = fn->EvalArg(f.cursor, mode, argInProg_ ? 0 : 1, &d, wait, steps, this, dbg,
                                args_[f.cursor], cells_[f.cursor].get());
      argInProg_ = !d;
      if (!d) {
        *done = 0;
        return 1;
      }
      f.ok = f.ok && r;
    }
    std::vector<Variable*> cells;
    for (auto& c : cells_) cells.push_back(c.get());
    fn->BindArgs(n, cells.data());
    DropCells();
    f.state = 2;
    if (TakeFaultAt(first_)) {  // an argument copy over the limit: the body never runs
      ok_ = 0;
      DropFrame();
      val_.SetTxt(u"");
      return Finish(done, steps, res);
    }
  }
  if (f.state == 2 || f.state == 3) {
    CallDepth depth;
    if (!depth.Ok()) {
      ErrAt(kErrCallDepth, kMsgTooDeep, first_);
      ok_ = 0;
      DropFrame();
      val_.SetTxt(u"");
      return Finish(done, steps, res);
    }
    int d = 1;
    const int r = fn->Exec(mode, f.bodyInProg ? 0 : 1, &d, wait, steps, this, dbg, &f.res);
    f.bodyInProg = !d;
    if (!d) {
      f.state = 3;
      *done = 0;
      return 1;
    }
    f.state = 4;
    f.ok = f.ok && r;
  }
  val_.CopyFrom(&f.res);
  ok_ = f.ok;
  DropFrame();
  return Finish(done, steps, res);
}

// ---- Member calls ------------------------------------------------------------------------
int ValorVar::FinishMember(int* done, int* steps, Variable* res) {
  if (!ok_) ErrAt(kE_MemberCall, 106, first_);
  if (negate_) val_.SetDbl(-val_.GetDbl());
  if (var_) var_->SetCall(nullptr, nullptr);
  return Finish(done, steps, res);
}

int ValorVar::EvalMember(int mode, int restart, int* done, int* wait, int* steps, ScrDebug* dbg,
                         Variable* res) {
  if (restart) {
    DropCells();
    argInProg_ = false;
    bodyInProg_ = false;
  }
  Script* o = var_ ? var_->GetObj() : nullptr;
  Funcion* m = nullptr;
  if (o && !o->IsExt()) m = static_cast<Objeto*>(o)->FindFun(member_.c_str());
  if (!o || (!o->IsExt() && !m)) {
    // Nothing to call: the result stays as it is.
    *done = 1;
    ++*steps;
    return ok_;
  }
  if (evalState_ == 0) {
    MakeCells();
    evalState_ = 1;
  }
  if (evalState_ == 1) {
    if (!EvalArgCells(mode, done, wait, steps, dbg, o->IsExt())) return 1;
    evalState_ = 2;
  }
  if (evalState_ == 2) {
    if (OneStepWait(mode, steps, done)) return 1;
    const int r = o->IsExt() ? EvalExtCall(mode, done, wait, steps, dbg)
                             : EvalScriptCall(static_cast<Objeto*>(o), m, mode, done, wait, steps, dbg);
    if (r < 0) return 1;  // stopped part-way
    if (evalState_ == 2) return FinishMember(done, steps, res);
    *done = 0;  // the finished call takes one further pass
    return 1;
  }
  if (evalState_ == 4) {  // an external call that asked to wait delivers the object's text
    const zchar* txt = static_cast<ObjExtern*>(o)->GetTxt();
    val_.SetTxt(txt ? txt : u"");
  }
  return FinishMember(done, steps, res);
}

// The method runs in place on the object, its parameters filled with the argument texts
// when its body starts (a resumed body keeps the values it has given them since).
int ValorVar::EvalScriptCall(Objeto* obj, Funcion* m, int mode, int* done, int* wait, int* steps,
                             ScrDebug* dbg) {
  var_->SetCall(m, obj);
  if (!bodyInProg_) {
    m->BeginCall(0, nullptr);
    for (auto& c : cells_) m->SetNextArgTxt(c ? c->GetTxt() : u"");
  }
  CallDepth depth;
  if (!depth.Ok()) {
    ErrAt(kErrCallDepth, kMsgTooDeep, first_);
    ok_ = 0;
    DropCells();
    return 0;
  }
  int d = 1;
  const int r = m->Exec(mode, bodyInProg_ ? 0 : 1, &d, wait, steps, this, dbg, &val_);
  bodyInProg_ = !d;
  if (!d) {
    *done = 0;
    return -1;
  }
  ok_ = ok_ && r;
  DropCells();
  ++*steps;
  evalState_ = 3;
  return 1;
}

// BeginCall, one AddArg per argument, Invoke; an unfinished Invoke is issued again on the
// next pass, and the object finishes its pending work.
int ValorVar::EvalExtCall(int mode, int* done, int* wait, int* steps, ScrDebug* dbg) {
  ObjExtern* o = static_cast<ObjExtern*>(var_->GetObj());
  EXml* scratch = ScrNvoElm();
  o->BeginCall(member_.c_str());
  for (size_t i = 0; i < args_.size(); ++i) {
    Variable* c = i < cells_.size() ? cells_[i].get() : nullptr;
    EXml* e = c ? c->GetXml(0) : nullptr;
    if (e) {
      o->AddArg(e);
    } else if (scratch) {
      scratch->SetVal(c ? c->GetTxt() : nullptr);
      o->AddArg(scratch);
    }
  }
  if (scratch) scratch->Clear();
  MnjFrnScr* bridge = ScrBridge();
  const zchar* srv = page_ && bridge ? bridge->GetSrvAddr(page_) : nullptr;
  int d2 = 0, w2 = 0;
  const int r = o->Invoke(mode, bodyInProg_ ? 0 : 1, &d2, &w2, steps, dbg, srv, scratch);
  if (!d2) {
    ScrDelElm(scratch);
    DropCells();
    if (w2) *wait = 1;
    bodyInProg_ = true;
    *done = 0;
    return -1;
  }
  bodyInProg_ = false;
  ok_ = ok_ && r;
  val_.Clear();
  if (scratch) {
    if (EXml* e = val_.GetXml(1)) e->Copy(scratch);
  }
  ScrDelElm(scratch);
  DropCells();
  ++*steps;
  if (w2) {
    *wait = 1;
    evalState_ = 4;
    return 1;
  }
  return 1;
}

// ---- Object creation ---------------------------------------------------------------------
ValorNew::~ValorNew() { DropHeld(); }

void ValorNew::DropHeld() {
  delete obj_;
  obj_ = nullptr;
  ctor_ = nullptr;
  DropCells();
}

int ValorNew::Eval(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                   ScrDebug* dbg, Variable* res) {
  rtParent_ = rt;
  if (!cls_ && !ext_) {
    ok_ = 0;
    *done = 1;
    return 0;
  }
  if (restart) {
    Start();
    DropHeld();
    argInProg_ = false;
    ctorInProg_ = false;
  }
  if (evalState_ == kStateDone) {  // the object went to the first caller: nothing to repeat
    *done = 1;
    return ok_;
  }
  if (OneStepWait(mode, steps, done)) return 1;
  Script* made = nullptr;
  if (cls_) {
    if (evalState_ == 0) {
      obj_ = new Objeto(cls_);
      ctor_ = obj_->FindFun(obj_->GetName());
      if (ctor_) {
        MakeCells();
        std::vector<Variable*> cells;
        for (auto& c : cells_) cells.push_back(c.get());
        ctor_->BeginCall(static_cast<int>(cells.size()), cells.data());
      }
      evalState_ = 1;
    }
    if (ctor_) {
      const int n = static_cast<int>(args_.size());
      if (evalState_ == 1) {
        for (; nextOp_ < n; ++nextOp_) {
          int d = 1;
          const int r = ctor_->EvalArg(nextOp_, mode, argInProg_ ? 0 : 1, &d, wait, steps, this,
                                       dbg, args_[nextOp_], cells_[nextOp_].get());
          argInProg_ = !d;
          if (!d) {
            *done = 0;
            return 1;
          }
          ok_ = ok_ && r;
        }
        std::vector<Variable*> cells;
        for (auto& c : cells_) cells.push_back(c.get());
        ctor_->BindArgs(n, cells.data());
        DropCells();
        evalState_ = 2;
      }
      CallDepth depth;
      if (!depth.Ok()) {
        ErrAt(kErrCallDepth, kMsgTooDeep, first_);
        ok_ = 0;
      } else {
        Variable ignored;
        int d = 1;
        ctor_->Exec(mode, ctorInProg_ ? 0 : 1, &d, wait, steps, this, dbg, &ignored);
        ctorInProg_ = !d;
        if (!d) {
          evalState_ = 3;
          *done = 0;
          return 1;
        }
      }
    }
    made = obj_;
    obj_ = nullptr;
    ctor_ = nullptr;
  } else {
    made = ext_->NvoObj(page_);
  }
  res->Clear();
  res->SetObj(made, true);
  *done = 1;
  evalState_ = kStateDone;
  ++*steps;
  return ok_;
}
