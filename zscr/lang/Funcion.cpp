// User functions: heads, bodies, parameters, argument binding and execution; the built-in
// helpers.
#include "Funcion.h"

#include "ScrCtx.h"
#include "Snt.h"
#include "Valor.h"
#include "scr/ScrDebug.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {
enum : int {
  kE_NotFun = 1062, kE_FunName = 1063, kE_ParamSep = 1064, kE_FunBrace = 1065,
  kE_BodyEnd = 1066, kE_FunIsVar = 1090, kE_FunTwice = 1091,
};

}  // namespace

Funcion::Funcion(const zchar* name) : Script2(0, nullptr, nullptr, nullptr) {
  kind_ = kNodeFunction;
  SetName(name);
}

// fun -> "fun" name ("(" (["&"] name ("=" default)? ("," ...)*)? ")")? "{" body "}"
Funcion::Funcion(int* idx, int* ok, Script2* parent, ScrPage page)
    : Script2(*idx, parent ? parent->Toks() : nullptr, parent, page) {
  kind_ = kNodeFunction;
  TokTbl& t = *toks_;
  int i = *idx;
  if (!t.Is(i, u"fun")) {
    ErrAt(kE_NotFun, 102, i);
    *ok = 0;
  }
  ++i;
  const zchar* name = t.Txt(i);
  if (parent->FindVar(name, -1, 0, 1)) {
    ErrAt(kE_FunIsVar, 105, i);
    *ok = 0;
  } else if (parent->FindFun(name)) {
    ErrAt(kE_FunTwice, 121, i);
    *ok = 0;
  }
  if (IsBadName(t, i, false)) {
    ErrAt(kE_FunName, 106, i);
    *ok = 0;
    // A missing name leaves the parameter list or body where the name would stand.
    if (t.First(i) != '(' && t.First(i) != '{') ++i;
  } else {
    SetName(name);
    ctor_ = TxtCmp(name, parent->GetName()) == 0;
    ++i;
  }
  if (t.IsChr(i, '(')) {
    ++i;
    while (i < t.Count() && !t.IsChr(i, ')')) {
      const bool ref = t.IsChr(i, '&');
      if (ref) ++i;
      if (i >= t.Count()) break;
      if (!AddParam(t.Txt(i), ref)) *ok = 0;  // a repeated name fails without a message
      const int p = ParamCount() - 1;
      ++i;
      if (t.IsChr(i, '=')) {
        if (i + 1 < t.Count() && p >= 0) SetDefault(p, t.Txt(i + 1));
        i += 2;
      }
      if (t.IsChr(i, ',')) {
        ++i;
        continue;
      }
      if (!t.IsChr(i, ')')) {
        ErrAt(kE_ParamSep, 104, i);
        *ok = 0;
        while (i < t.Count() && !t.IsChr(i, ')') && !t.IsChr(i, '{')) ++i;
      }
      break;
    }
    if (t.IsChr(i, ')')) ++i;
    if (!t.IsChr(i, '{')) {
      ErrAt(kE_FunBrace, 102, i);
      *ok = 0;
    }
  }
  lineOpen_ = t.Line(i);
  if (t.IsChr(i, '{')) ++i;
  bodyStart_ = second_ = i;
  int j = i;
  if (FindCloser(&j, t.Count(), '}')) {
    end_ = j + 1;
    lineClose_ = t.Line(j);
  } else {
    end_ = t.Count();
  }
  *idx = end_;
}

Funcion::Funcion(const Funcion& src, Script2* parent, ScrPage page, bool withBody)
    : Script2(src.first_, src.toks_, parent, page) {
  kind_ = kNodeFunction;
  name_ = src.name_;
  second_ = src.second_, third_ = src.third_, end_ = src.end_;
  ctor_ = src.ctor_;
  builtin_ = src.builtin_;
  lineOpen_ = src.lineOpen_;
  lineClose_ = src.lineClose_;
  bodyStart_ = src.bodyStart_;
  for (Variable* p : src.params_) {
    Variable* v = new Variable(p->GetName());
    v->SetByRef(p->IsByRef());
    params_.push_back(v);
  }
  defaults_ = src.defaults_;
  if (withBody) CopyBody(src);
}

void Funcion::CopyBody(const Funcion& src) {
  delete body_;
  body_ = src.body_ ? new GrpSnt(*src.body_, this, page_) : nullptr;
}

Funcion::~Funcion() {
  for (Funcion* f : spare_) delete f;
  delete body_;
  for (Variable* p : params_) delete p;
}

Variable* Funcion::FindVar(const zchar* name, int, int, int) {
  if (name)
    for (Variable* p : params_)
      if (TxtCmp(p->GetName(), name) == 0) return p;
  return parent_ ? parent_->FindVar(name, -1, 0, 0) : nullptr;
}

int Funcion::Link() { return body_ ? body_->Link() : 1; }

void Funcion::AddDbgVars(ScrDebug* dbg) {
  if (!dbg) return;
  for (Variable* p : params_) {
    if (dbg->GetVarsDone()) break;
    p->AddDbgVars(dbg);
  }
  dbg->SetVarsDone(1);
  if (rtParent_) rtParent_->AddDbgVars(dbg);
}

int Funcion::ParseBody() {
  delete body_;
  body_ = new GrpSnt(bodyStart_, toks_, this, page_, 0);
  int idx = bodyStart_;
  int ok = body_->Parse(&idx);
  TokTbl& t = *toks_;
  lineClose_ = t.Line(idx);
  if (!t.IsChr(idx, '}')) {
    ErrAt(kE_BodyEnd, 103, idx);
    ok = 0;
  }
  return ok;
}

int Funcion::AddParam(const zchar* name, int byRef) {
  for (Variable* p : params_)
    if (TxtCmp(p->GetName(), name) == 0) return 0;
  Variable* v = new Variable(name);
  v->SetByRef(byRef != 0);
  params_.push_back(v);
  defaults_.emplace_back();
  return 1;
}

void Funcion::SetDefault(int i, const zchar* text) {
  if (i >= 0 && i < ParamCount()) defaults_[i] = std::u16string(text ? text : u"");
}

void Funcion::BeginCall(int count, Variable** cells) {
  cursor_ = 0;
  for (int i = 0; i < ParamCount(); ++i) {
    Variable* p = params_[i];
    p->SetLink(nullptr);
    if (i < count && cells && p->IsByRef()) {
      cells[i]->SetByRef(true);
      cells[i]->SetRefArg(true);
      cells[i]->SetLink(nullptr);
      continue;
    }
    if (defaults_[i]) p->SetTxt(defaults_[i]->c_str());
    else p->SetTxt(i < count ? u"" : nullptr);
    if (i < count && cells) cells[i]->CopyFrom(p);
  }
}

void Funcion::SetNextArgTxt(const zchar* text) {
  if (cursor_ >= ParamCount()) return;
  params_[cursor_++]->SetTxt(text);
}

void Funcion::SetNextArgXml(EXml* elm) {
  if (cursor_ >= ParamCount()) return;
  Variable* p = params_[cursor_++];
  if (!elm) {
    p->SetElm(nullptr);
    return;
  }
  p->Clear();
  p->SetElm(ScrNvoElmCopy(elm));
}

int Funcion::EvalArg(int i, int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                     ScrDebug* dbg, RValue* arg, Variable* cell) {
  if (i >= ParamCount() || !arg || !cell) {  // extra arguments are never evaluated
    *done = 1;
    return 1;
  }
  const int r = arg->Eval(mode, restart, done, wait, steps, rt, dbg, cell);
  if (*done && cell->IsByRef() && cell->GetLink()) params_[i]->SetLink(cell->GetLink());
  return r;
}

void Funcion::BindArgs(int count, Variable** cells) {
  for (int i = 0; i < count && i < ParamCount(); ++i) params_[i]->CopyFrom(cells[i]);
}

int Funcion::Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                  ScrDebug* dbg, Variable* res) {
  rtParent_ = rt;
  if (restart) {
    runState_ = 0;
    ok_ = 1;
    bodyInProg_ = false;
  }
  if (mode == kModeOneStep && *steps > 0) {
    *done = 0;
    return 1;
  }
  if (builtin_) {
    int d = 1;
    const int r = static_cast<FunStock*>(this)->Call(mode, runState_ == 2 ? 0 : 1, &d, wait, steps,
                                                     rt, dbg, res);
    if (!d) {
      runState_ = 2;
      *done = 0;
      return 1;
    }
    runState_ = 0;
    ok_ = ok_ && r;
    *done = 1;
    return ok_;
  }
  TokTbl& t = *toks_;
  // Entry stop: a breakpoint on the head.
  if (dbg && runState_ == 0 && !dbg->GetNoStop()) {
    bool brk = false;
    for (int i = first_; i < bodyStart_ && i < t.Count() && !brk; ++i) brk = t.stop[i] != 0;
    if (brk) {
      runState_ = 1;
      dbg->SetStopped(1);
      *done = 0;
      dbg->SetStopLine(lineOpen_);
      if (body_) {
        body_->SetRtParent(this);
        body_->AddDbgVars(dbg);
      }
      return 1;
    }
  }
  // A call that starts (or finishes) steps over by running to breakpoints only, and steps
  // into by stepping lines.
  int m = mode;
  if (runState_ != 1 && runState_ != 2) {
    if (m == kModeStepOver) m = kModeStepCall;
    else if (m == kModeStepInto) m = kModeStepOver;
  }
  if (runState_ == 1 && dbg) dbg->SetPrvLine(lineOpen_);
  bool exitStop = runState_ == 4;
  if (runState_ <= 2) {
    if (!bodyInProg_) res->SetTxt(u"");  // a body that returns nothing gives ""
    if (body_) {
      int flow = 0, d = 1;
      const int r = body_->Exec(m, bodyInProg_ ? 0 : 1, &d, wait, steps, this, dbg, &flow, res);
      bodyInProg_ = !d;
      if (!d) {
        runState_ = 2;
        *done = 0;
        return 1;
      }
      ok_ = ok_ && r;
    } else {
      res->SetTxt(u"");
    }
    runState_ = 3;
    // Exit stop: a breakpoint on the closing brace, or a step that reached it.
    if (dbg && !dbg->GetNoStop()) {
      const int close = end_ - 1;
      const bool brk = close >= 0 && close < t.Count() && t.IsChr(close, '}') && t.stop[close];
      if (brk || ((m == kModeStepOver || m == kModeStepInto) && dbg->GetStopLine() != lineClose_)) {
        runState_ = 4;
        dbg->SetStopped(1);
        *done = 0;
        dbg->SetStopLine(lineClose_);
        if (body_) {
          body_->SetRtParent(this);
          body_->AddDbgVars(dbg);
        }
        return 1;
      }
    }
  }
  if (dbg && (exitStop || m == kModeRun || m == kModeStepOver || m == kModeStepInto))
    dbg->SetStopLine(lineClose_);
  *done = 1;
  res_.CopyFrom(res);
  if (TakeFaultAt(end_ - 1)) ok_ = 0;  // the value was too large to hand back
  return ok_;
}

int Funcion::ExecToXml(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                       ScrDebug* dbg, EXml* out) {
  Variable res(u"res");
  const int ok = Exec(mode, restart, done, wait, steps, rt, dbg, &res);
  if (out && *done) {
    if (EXml* e = res.GetXml(0)) out->Copy(e);
    else out->SetVal(res.GetTxt());
  }
  return ok;
}

void Funcion::ResetCall() {
  BeginCall(0, nullptr);
  if (body_) body_->Reset();
  res_.SetTxt(u"");
  runState_ = 0;
  bodyInProg_ = false;
}

namespace {
constexpr size_t kSpareCopies = 8;  // per function; deeper recursion copies afresh
}  // namespace

Funcion* Funcion::TakeCopy() {
  if (builtin_) return this;
  if (!spare_.empty()) {
    Funcion* f = spare_.back();
    spare_.pop_back();
    return f;
  }
  return new Funcion(*this, parent_, page_);
}

// Every value the call left (parameters, locals, cached results) is released here, as
// deleting the copy would, so that objects and trees go when the call ends.
void Funcion::GiveBack(Funcion* copy) {
  if (!copy || copy == this) return;
  if (spare_.size() >= kSpareCopies) {
    delete copy;
    return;
  }
  for (Variable* p : copy->params_) {
    p->SetTxt(nullptr);
    p->SetLink(nullptr);
  }
  if (copy->body_) copy->body_->Drop();
  copy->res_.SetTxt(nullptr);
  copy->runState_ = 0;
  copy->bodyInProg_ = false;
  spare_.push_back(copy);
}

// ---- Built-ins ---------------------------------------------------------------------------
FunStock::FunStock(const zchar* name) : Funcion(name) { builtin_ = true; }

const zchar* FunStock::ArgTxt(int i) const {
  Variable* p = Param(i);
  return p ? p->GetTxt() : u"";
}

int FunStock::ArgInt(int i) const {
  Variable* p = Param(i);
  return p ? p->GetInt() : 0;
}

double FunStock::ArgDbl(int i) const {
  Variable* p = Param(i);
  return p ? p->GetDbl() : 0.0;
}

Variable* FunStock::ArgRef(int i) const {
  Variable* p = Param(i);
  return p ? p->Target() : nullptr;
}

void FunStock::SetArgTxt(int i, const zchar* text) {
  Variable* p = Param(i);
  if (!p) return;
  p->SetTxt(text);
  if (p->IsByRef() && p->GetLink()) p->GetLink()->SetTxt(text);
}

EXml* FunStock::ArgXml(int i, int create) const {
  Variable* p = Param(i);
  return p ? p->GetXml(create) : nullptr;
}
