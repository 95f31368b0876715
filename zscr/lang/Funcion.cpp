// User functions: heads, bodies, parameters, argument binding and execution; the built-in
// helpers.
//
// Sections: declarations, parameters and calls, running a body, built-ins.
#include "Funcion.h"

#include <cassert>

#include "Class.h"
#include "ScopeRec.h"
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

// ---- Declarations ------------------------------------------------------------------------
Funcion::Funcion(const zchar* name) : Script2(0, nullptr, nullptr, nullptr) {
  HaveName(&name_);
  BecomeHolder(kNodeFunction, toks_);
  SetName(name);
}

// fun -> "fun" name ("(" (["&"] name ("=" default)? ("," ...)*)? ")")? "{" body "}"
Funcion::Funcion(int* idx, int* ok, Script2* parent, ScrPage page)
    : Script2(*idx, parent ? parent->Toks() : nullptr, parent, page) {
  HaveName(&name_);
  BecomeHolder(kNodeFunction, toks_);
  OwnCode();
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
    SetNameTok(i);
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
  bodyStart_ = i;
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
    : Script2(src.Proto()->first_, src.Proto()->toks_, parent, page) {
  const Funcion& s = *src.Proto();
  HaveName(&name_);
  BecomeHolder(kNodeFunction, toks_);
  OwnCode();
  CopyName(s);
  end_ = s.end_;
  ctor_ = s.ctor_;
  builtin_ = s.builtin_;
  lineOpen_ = s.lineOpen_;
  lineClose_ = s.lineClose_;
  bodyStart_ = s.bodyStart_;
  for (int i = 0; i < s.ParamCount(); ++i) AddParam(s.ParamName(i), s.ParamByRef(i));
  defaults_ = s.defaults_;
  if (withBody) CopyBody(s);
}

Funcion::Funcion(Funcion* proto, Objeto* self)
    : Script2(proto->first_, proto->toks_, self, self ? self->GetOwnerPag() : nullptr),
      proto_(proto), self_(self) {
  HaveName(&name_);
  BecomeHolder(kNodeFunction, toks_);
  CopyName(*proto);
  end_ = proto->end_;
  code_ = proto->code_;
}

void Funcion::CopyBody(const Funcion& src) {
  const_cast<Funcion*>(src.Proto())->ExpandBody();
  delete body_;
  body_ = src.Proto()->body_ ? new GrpSnt(*src.Proto()->body_, this, GetPage()) : nullptr;
  if (code_ && ownCode_) code_->Fit();
}

Funcion::~Funcion() {
  home_.reset();  // before the body: its cells may hold what the body's frames refer to
  delete body_;
  for (Variable* p : params_) delete p;
  if (ownCode_) delete code_;
}

int Funcion::ParamIndex(const zchar* name) const {
  if (!name) return -1;
  const Funcion* c = Proto();
  if (c->paramIndex_.Active())
    return c->paramIndex_.Find(name, TxtLen(name), [c](int i) { return c->ParamName(i); });
  for (int i = 0; i < ParamCount(); ++i) {
    const zchar* p = ParamName(i);
    if (p[0] == name[0] && TxtCmp(p, name) == 0) return i;
  }
  return -1;
}

Variable* Funcion::FindVar(const zchar* name, int, int, int) {
  const int i = ParamIndex(name);
  if (i >= 0) return Proto()->ParamsInCode() || home_ ? &Home().Var(i) : Proto()->params_[i];
  return parent_ ? parent_->FindVar(name, -1, 0, 0) : nullptr;
}

// A node of the function's code reads a parameter in its frames; other askers read the
// home frame's cell.
VarRef Funcion::FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) {
  const int i = ParamIndex(name);
  if (i >= 0 && Proto()->ParamsInCode() && code == code_) return VarRef::InFrame(i);
  if (i >= 0) return CellRef(name, len, create, localOnly, code);
  return VarRef::Of(parent_ ? parent_->FindVar(name, -1, 0, 0) : nullptr, code);  // FindVar's own
}

int Funcion::Link() { return body_ ? body_->Link() : 1; }

void Funcion::AddDbgVars(ScrDebug* dbg) {
  if (!dbg) return;
  for (int i = 0; i < ParamCount(); ++i) {
    if (dbg->GetVarsDone()) break;
    // A function that has not run lists its parameters empty.
    if (builtin_ || home_) Param(i)->AddDbgVars(dbg);
    else dbg->AddVarVal(ParamName(i), u"");
  }
  dbg->SetVarsDone(1);
}

// The parameters of the activation, then whatever ran it: the caller's chain lists nothing
// more of its own locals (the list is done) and ends with the instance's members.
bool Funcion::ListDbg(Frame& f, ScrDebug* dbg) {
  for (int i = 0; i < ParamCount() && i < f.VarCount(); ++i) {
    if (dbg->GetVarsDone()) break;
    f.Var(i).AddDbgVars(dbg);
  }
  dbg->SetVarsDone(1);
  ListDbgCaller(f, dbg);
  return true;
}

int Funcion::ParseBody() {
  delete body_;
  body_ = nullptr;
  if (code_ && ownCode_) head_ = code_->HeadNow();
  body_ = new GrpSnt(bodyStart_, toks_, this, GetPage());
  int idx = bodyStart_;
  int ok;
  {
    ScopeRec names(toks_, this, body_->GetCode());
    ok = body_->Parse(&idx);
  }
  TokTbl& t = *toks_;
  lineClose_ = t.Line(idx);
  if (!t.IsChr(idx, '}')) {
    ErrAt(kE_BodyEnd, 103, idx);
    ok = 0;
  }
  if (code_ && ownCode_) code_->Fit();
  return ok;
}

namespace {
thread_local int t_reparsing = 0;
}  // namespace

bool ReparsingBody() { return t_reparsing > 0; }

bool Funcion::RetireBody() {
  if (!body_) return true;
  if (!CanRetire()) return false;
  delete body_;
  body_ = nullptr;
  code_->CutTo(head_);
  code_->lazy = this;
  return true;
}

// Nothing the parse reads has changed since the compile: the unit's functions, classes,
// members and their bindings stay as the compile left them, and the layout starts again
// from the head. A parse cut short (memory ran out) leaves the body retired.
void Funcion::ExpandBody() {
  if (!code_ || code_->lazy != this) return;
  code_->lazy = nullptr;
  const bool direct = direct_;
  ++t_reparsing;
  try {
    ParseBody();
    Link();
    PrepareBody();
  } catch (...) {
    --t_reparsing;
    delete body_;
    body_ = nullptr;
    code_->CutTo(head_);
    code_->lazy = this;
    direct_ = direct;
    throw;
  }
  --t_reparsing;
  direct_ = direct;
}

bool Funcion::PrepareBody() {
  Funcion* c = Proto();
  c->direct_ = c->body_ ? c->body_->Prepare() : true;
  if (c->code_) c->code_->prepared = true;
  return c->direct_;
}

// ---- Parameters and calls ----------------------------------------------------------------
int Funcion::AddParam(const zchar* name, int byRef) {
  if (ParamIndex(name) >= 0) return 0;
  if (ParamsInCode()) {
    // The parameters come first among the code's variables.
    const int slot = code_->AddVar(name, byRef != 0);
    assert(slot == nParams_);
    (void)slot;
  } else {
    auto* v = new Variable(name);
    v->SetByRef(byRef != 0);
    params_.push_back(v);
  }
  ++nParams_;
  if (!proto_) paramIndex_.Grew(nParams_, [this](int i) { return ParamName(i); });
  defaults_.emplace_back();
  return 1;
}

const zchar* Funcion::ParamName(int i) const {
  const Funcion* c = Proto();
  return c->ParamsInCode() ? c->code_->VarName(i) : c->params_[i]->GetName();
}

bool Funcion::ParamByRef(int i) const {
  const Funcion* c = Proto();
  return c->ParamsInCode() ? c->code_->VarByRef(i) : c->params_[i]->IsByRef();
}

void Funcion::SetDefault(int i, const zchar* text) {
  if (i >= 0 && i < static_cast<int>(defaults_.size())) defaults_[i] = std::u16string(text ? text : u"");
}

Variable* Funcion::Param(int i) const {
  if (i < 0 || i >= ParamCount()) return nullptr;
  if (builtin_) return params_[i];
  if (!Proto()->ParamsInCode()) return home_ ? &home_->Var(i) : Proto()->params_[i];
  return &const_cast<Funcion*>(this)->Home().Var(i);
}

Frame& Funcion::Home() {
  if (!home_) {
    home_ = std::make_unique<Frame>(Proto()->code_);
    home_->SetSelf(self_);
  }
  home_->Fit();
  return *home_;
}

void Funcion::DropHome() { home_.reset(); }

Variable* Funcion::Result() { return builtin_ ? &res_ : &Home().res; }

// Every parameter takes its default, or "" when the call passes an argument for it and
// stays unset when it does not; a reference parameter given an argument keeps its value
// and its argument cell is put in reference mode.
void Funcion::BeginCallIn(Frame& cf, int count, Variable** cells) const {
  const Funcion& c = *Proto();
  cf.cursor = 0;
  for (int i = 0; i < ParamCount(); ++i) {
    Variable* p = &cf.Var(i);
    p->SetLink(nullptr);
    if (i < count && cells && p->IsByRef()) {
      cells[i]->SetByRef(true);
      cells[i]->SetRefArg(true);
      cells[i]->SetLink(nullptr);
      continue;
    }
    if (c.defaults_[i]) p->SetTxt(c.defaults_[i]->c_str());
    else p->SetTxt(i < count ? u"" : nullptr);
  }
}

// Extra arguments are never evaluated. A value parameter receives its argument's value as
// binding would copy it; a reference argument goes into its cell, whose link the
// parameter takes.
int Funcion::EvalArgIn(Frame& cf, int i, Frame& caller, const Pass& p, int restart, int* done,
                       RValue* arg, Variable* cell) const {
  if (i >= ParamCount() || !arg) {
    *done = 1;
    return 1;
  }
  Variable* param = &cf.Var(i);
  if (!param->IsByRef() || !cell) return arg->Run(caller, p, restart, done, param);
  const int r = arg->Run(caller, p, restart, done, cell);
  if (*done && cell->IsByRef() && cell->GetLink()) param->SetLink(cell->GetLink());
  return r;
}

void Funcion::BeginDirect(Frame& cf, int count) const {
  const Funcion& c = *Proto();
  cf.cursor = 0;
  for (int i = count; i < ParamCount(); ++i) {
    Variable* p = &cf.Var(i);
    if (c.defaults_[i]) p->SetTxt(c.defaults_[i]->c_str());
    else p->SetTxt(nullptr);
  }
}

void Funcion::BindArgsIn(Frame& cf, int count, Variable** cells) const {
  for (int i = 0; i < count && i < ParamCount(); ++i) {
    Variable* p = &cf.Var(i);
    if (p->IsByRef() && cells && cells[i]) p->CopyFrom(cells[i]);
  }
}

void Funcion::BeginCall(int count, Variable** cells) {
  if (builtin_) {
    static_cast<FunStock*>(this)->BeginArgs(count, cells);
    return;
  }
  Frame& h = Home();
  BeginCallIn(h, count, cells);
  // Arguments handed over in cells (outside callers) are copied in by BindArgs.
  for (int i = 0; i < count && i < ParamCount() && cells; ++i)
    if (!h.Var(i).IsByRef()) cells[i]->CopyFrom(&h.Var(i));
}

void Funcion::SetNextArgTxt(const zchar* text) {
  if (builtin_) {
    if (cursor_ < ParamCount()) params_[cursor_++]->SetTxt(text);
    return;
  }
  Frame& h = Home();
  if (h.cursor >= ParamCount()) return;
  h.Var(h.cursor++).SetTxt(text);
}

void Funcion::SetNextArgXml(EXml* elm) {
  Variable* p;
  if (builtin_) {
    if (cursor_ >= ParamCount()) return;
    p = params_[cursor_++];
  } else {
    Frame& h = Home();
    if (h.cursor >= ParamCount()) return;
    p = &h.Var(h.cursor++);
  }
  if (!elm) {
    p->SetElm(nullptr);
    return;
  }
  p->Clear();
  p->SetElm(ScrNvoElmCopy(elm));
}

void Funcion::BindArgs(int count, Variable** cells) {
  if (builtin_) {
    static_cast<FunStock*>(this)->BindArgCells(count, cells);
    return;
  }
  Frame& h = Home();
  for (int i = 0; i < count && i < ParamCount(); ++i) h.Var(i).CopyFrom(cells[i]);
}

// ---- Running a body ----------------------------------------------------------------------
Pass Funcion::PassOf(int mode, int* wait, int* steps, ScrDebug* dbg) const {
  Pass p;
  p.mode = mode;
  p.wait = wait;
  p.steps = steps;
  p.dbg = dbg;
  p.direct = PassIsDirect(mode, dbg, toks_ && toks_->anyStop);
  return p;
}

int Funcion::Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                  ScrDebug* dbg, Variable* res) {
  if (builtin_) {
    const Pass p = PassOf(mode, wait, steps, dbg);
    if (restart) {
      runState_ = 0;
      ok_ = 1;
    }
    return static_cast<FunStock*>(this)->Run(p, rt, done, res);
  }
  Funcion* c = Proto();
  if (c->code_ && !c->code_->prepared) PrepareBody();
  Frame& h = Home();
  h.rt = rt;
  h.rtFrame = nullptr;
  return c->ExecIn(h, PassOf(mode, wait, steps, dbg), restart, done, res);
}

int Funcion::ExecHome(const Pass& p, int restart, int* done, Script2* rt, Frame* rtFrame, Variable* res) {
  Funcion* c = Proto();
  if (c->code_ && !c->code_->prepared) PrepareBody();
  Frame& h = Home();
  h.rt = rt;
  h.rtFrame = rtFrame;
  if (c->direct_ && p.direct && restart) {
    *done = 1;
    return c->CallDirect(h, p, res, true);
  }
  return c->ExecIn(h, p, restart, done, res);
}

int Funcion::ExecIn(Frame& cf, const Pass& p, int restart, int* done, Variable* res) {
  cf.sweep = true;
  if (restart) {
    cf.runState = 0;
    cf.ok = 1;
    cf.bodyInProg = false;
  }
  if (p.mode == kModeOneStep && *p.steps > 0) {
    *done = 0;
    return 1;
  }
  ScrDebug* dbg = p.dbg;
  const TokTbl& t = *toks_;
  // Entry stop: a breakpoint on the head.
  if (dbg && cf.runState == 0 && !dbg->GetNoStop()) {
    bool brk = false;
    for (int i = first_; i < bodyStart_ && i < t.Count() && !brk; ++i) brk = t.Stop(i);
    if (brk) {
      cf.runState = 1;
      dbg->SetStopped(1);
      *done = 0;
      dbg->SetStopLine(lineOpen_);
      if (body_) ListDbgVars(body_, cf, dbg);
      return 1;
    }
  }
  // A call that starts (or finishes) steps over by running to breakpoints only, and steps
  // into by stepping lines.
  int m = p.mode;
  if (cf.runState != 1 && cf.runState != 2) {
    if (m == kModeStepOver) m = kModeStepCall;
    else if (m == kModeStepInto) m = kModeStepOver;
  }
  if (cf.runState == 1 && dbg) dbg->SetPrvLine(lineOpen_);
  const bool exitStop = cf.runState == 4;
  if (cf.runState <= 2) {
    if (!cf.bodyInProg) res->SetTxt(u"");  // a body that returns nothing gives ""
    if (body_) {
      Pass bp = p;
      bp.mode = m;
      bp.direct = PassIsDirect(m, dbg, t.anyStop);
      int flow = 0, d = 1;
      const int r = body_->Step(cf, bp, cf.bodyInProg ? 0 : 1, &d, &flow, res);
      cf.bodyInProg = !d;
      if (!d) {
        cf.runState = 2;
        *done = 0;
        return 1;
      }
      cf.ok = cf.ok && r;
    }
    cf.runState = 3;
    // Exit stop: a breakpoint on the closing brace, or a step that reached it.
    if (dbg && !dbg->GetNoStop()) {
      const int close = end_ - 1;
      const bool brk = t.IsChr(close, '}') && t.Stop(close);
      if (brk || ((m == kModeStepOver || m == kModeStepInto) && dbg->GetStopLine() != lineClose_)) {
        cf.runState = 4;
        dbg->SetStopped(1);
        *done = 0;
        dbg->SetStopLine(lineClose_);
        if (body_) ListDbgVars(body_, cf, dbg);
        return 1;
      }
    }
  }
  if (dbg && (exitStop || m == kModeRun || m == kModeStepOver || m == kModeStepInto))
    dbg->SetStopLine(lineClose_);
  *done = 1;
  cf.res.CopyFrom(res);
  if (TakeFaultAt(end_ - 1)) cf.ok = 0;  // the value was too large to hand back
  return cf.ok;
}

// The direct run meets no stop: of the debugger's lines only the closing one is set, as
// the resumable run sets it in the modes that keep lines.
int Funcion::CallDirect(Frame& cf, const Pass& p, Variable* res, bool keep) {
  cf.runState = 0;
  cf.bodyInProg = false;
  res->SetTxt(u"");
  int ok = 1;
  if (body_) {
    int flow = 0;
    ok = body_->RunDirect(cf, p, &flow, res);
  }
  if (p.dbg && p.mode == kModeRun) p.dbg->SetStopLine(lineClose_);
  cf.runState = 3;
  cf.ok = ok;
  if (keep) cf.res.CopyFrom(res);
  if (TakeFaultAt(end_ - 1)) ok = cf.ok = 0;
  return ok;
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
  if (builtin_) {
    BeginCall(0, nullptr);
    res_.SetTxt(u"");
    runState_ = 0;
    return;
  }
  Frame& h = Home();
  h.Renew();
  h.SetSelf(self_);
  BeginCallIn(h, 0, nullptr);
  h.res.SetTxt(u"");
}

// ---- Built-ins ---------------------------------------------------------------------------
FunStock::FunStock(const zchar* name) : Funcion(name) { builtin_ = true; }

void FunStock::SetLinkOnly(int i) {
  if (i < 0) return;
  if (static_cast<int>(linkOnly_.size()) <= i) linkOnly_.resize(static_cast<size_t>(i) + 1, false);
  linkOnly_[static_cast<size_t>(i)] = true;
}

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

int FunStock::Run(const Pass& p, Script2* rt, int* done, Variable* res) {
  if (p.mode == kModeOneStep && *p.steps > 0) {
    *done = 0;
    return 1;
  }
  int d = 1;
  const int r = Call(p.mode, runState_ == 2 ? 0 : 1, &d, p.wait, p.steps, rt, p.dbg, res);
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

// A reference parameter the built-in reaches only through its link is linked to a plain
// variable without a copy of the variable's value, in the argument cell or in binding.
void FunStock::BeginArgs(int count, Variable** cells) {
  cursor_ = 0;
  for (int i = 0; i < ParamCount(); ++i) {
    Variable* p = params_[i];
    p->SetLink(nullptr);
    if (i < count && cells && p->IsByRef()) {
      cells[i]->SetByRef(true);
      cells[i]->SetRefArg(true);
      cells[i]->SetLink(nullptr);
      if (LinkOnly(i)) cells[i]->SetLinkNoCopy(true);
      continue;
    }
    if (defaults_[i]) p->SetTxt(defaults_[i]->c_str());
    else if (i < count) p->SetTxt(u"");
    else p->SetNone();
    if (i < count && cells) cells[i]->CopyFrom(p);
  }
}

int FunStock::EvalArgCell(int i, Frame& caller, const Pass& p, int restart, int* done, RValue* arg,
                          Variable* cell) {
  if (i >= ParamCount() || !arg || !cell) {  // extra arguments are never evaluated
    *done = 1;
    return 1;
  }
  const int r = arg->Run(caller, p, restart, done, cell);
  if (*done && cell->IsByRef() && cell->GetLink()) params_[i]->SetLink(cell->GetLink());
  return r;
}

// The cells are dropped after binding: their values are taken over, not copied.
void FunStock::BindArgCells(int count, Variable** cells) {
  for (int i = 0; i < count && i < ParamCount(); ++i) params_[i]->MoveFrom(cells[i]);
}
