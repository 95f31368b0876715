// Statements: parsing, execution with flow codes and debugger stops, copies and resets.
//
// Sections: protocol, blocks, simple statements, var lists, if, loops, switch.
#include "Snt.h"

#include <new>

#include "ScrCtx.h"
#include "Valor.h"
#include "scr/ScrDebug.h"
#include "shared/ztext.h"

namespace {
// Compile sites of the statement parsers.
enum : int {
  kE_VarCtx = 1029, kE_ReturnCtx = 1030, kE_BreakCtx = 1031, kE_ContinueCtx = 1032,
  kE_BlockCtx = 1033, kE_BlockClose = 1034, kE_IfCtx = 1035, kE_ForCtx = 1036,
  kE_WhileCtx = 1037, kE_DoCtx = 1038, kE_SwitchCtx = 1039, kE_NotVar = 1040,
  kE_IfOpen = 1042, kE_IfClose = 1043, kE_ForOpen = 1044, kE_ForSemi1 = 1045,
  kE_ForSemi2 = 1046, kE_ForClose = 1047, kE_WhileOpen = 1048, kE_WhileClose = 1049,
  kE_DoBrace = 1050, kE_DoOpen = 1051, kE_DoClose = 1052, kE_SwOpen = 1053, kE_SwVar = 1054,
  kE_SwClose = 1055, kE_SwBrace = 1056, kE_CaseVal = 1057, kE_CaseColon = 1058,
  kE_DefColon = 1059, kE_SwLabel = 1060, kE_SwEnd = 1061, kE_Semicolon = 1079,
  kE_VarUsed = 1089,
};

bool AllDigits(const zchar* s) {
  if (!s[0]) return false;
  for (; *s; ++s)
    if (!ChrIsDigit(*s)) return false;
  return true;
}

}  // namespace

// ---- Locals ----------------------------------------------------------------------------
Locals::Locals(const Locals& src) {
  for (Variable* v : src.v_) v_.push_back(new Variable(v->GetName()));
}

Locals::~Locals() {
  for (Variable* v : v_) delete v;
}

Variable* Locals::Add(const zchar* name) {
  v_.push_back(new Variable(name));
  return v_.back();
}

Variable* Locals::Find(const zchar* name, int len, int create, int localOnly, Script2* parent) const {
  if (name) {
    const size_t n = TxtLen(name);
    for (Variable* v : v_) {
      if (len < 0 ? TxtCmp(v->GetName(), name) == 0
                  : len > 0 && static_cast<size_t>(len) <= n && TxtLen(v->GetName()) == static_cast<size_t>(len) &&
                        TxtCmpN(v->GetName(), name, len) == 0)
        return v;
    }
  }
  if (localOnly || !parent) return nullptr;
  return parent->FindVar(name, -1, create, 0);
}

void Locals::List(ScrDebug* dbg) const {
  if (dbg->GetVarsDone()) return;
  for (Variable* v : v_) v->AddDbgVars(dbg);
}

void Locals::SetAll(const zchar* text) {
  for (Variable* v : v_) v->SetTxt(text);
}

// ---- Protocol ----------------------------------------------------------------------------
SntBase::SntBase(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : Script2(first, toks, parent, page) {}

SntBase::SntBase(const SntBase& src, Script2* parent, ScrPage page)
    : Script2(src.first_, src.toks_, parent, page) {
  kind_ = src.kind_;
  second_ = src.second_, third_ = src.third_, end_ = src.end_;
  name_ = src.name_;
}

SntBase::~SntBase() = default;

void SntBase::Reset() {
  hasRes_ = false;
  runState_ = 0;
  savedIdx_ = 0;
  inProg_ = false;
  res_.SetTxt(u"");
}

bool SntBase::Begin(int restart, int* done, Variable* res, int* ret) {
  if (restart) {
    runState_ = 0;
    savedIdx_ = 0;
    ok_ = 1;
    inProg_ = false;
    hasRes_ = false;
  }
  if (runState_ == kStateDone) {
    if (hasRes_) res->CopyFrom(&res_);
    *done = 1;
    *ret = ok_;
    return true;
  }
  return false;
}

int SntBase::Finish(int* done, int* steps, Variable* res) {
  runState_ = kStateDone;
  *done = 1;
  ++*steps;
  if (hasRes_) res->CopyFrom(&res_);
  return ok_;
}

int SntBase::Sub(SntBase* s, int mode, int* done, int* wait, int* steps, ScrDebug* dbg,
                 int* flow, Variable* res, bool* stopped) {
  int d = 1;
  const int r = s->Exec(mode, inProg_ ? 0 : 1, &d, wait, steps, this, dbg, flow, res);
  inProg_ = !d;
  if (!d) {
    *stopped = true;
    *done = 0;
    return 1;
  }
  if (s->Delivered()) hasRes_ = true;
  return r;
}

int SntBase::SubEval(Condicional* c, int mode, int* done, int* wait, int* steps, ScrDebug* dbg,
                     Variable* res, bool* stopped) {
  int d = 1;
  const int r = c->Eval(mode, inProg_ ? 0 : 1, &d, wait, steps, this, dbg, res);
  inProg_ = !d;
  if (!d) {
    *stopped = true;
    *done = 0;
    return 1;
  }
  if (TakeFaultAt(c->First())) return 0;  // a copy over the limit in the condition
  return r;
}

template <class T>
bool SntBase::RunList(const std::vector<T*>& list, int mode, int* done, int* wait, int* steps,
                      ScrDebug* dbg, int* flow, bool clearBreak) {
  *flow = kFlowNone;
  const int n = static_cast<int>(list.size());
  for (; savedIdx_ < n; ++savedIdx_) {
    bool stopped = false;
    const int r = Sub(list[savedIdx_], mode, done, wait, steps, dbg, flow, &res_, &stopped);
    if (stopped) return false;
    ok_ = ok_ && r;
    if (clearBreak && *flow == kFlowBreak) *flow = kFlowNone;
    else if (*flow == kFlowNone && r) continue;
    break;
  }
  savedIdx_ = n;
  return true;
}

// ---- Blocks ------------------------------------------------------------------------------
GrpSnt::GrpSnt(int first, TokTbl* toks, Script2* parent, ScrPage page, int listMode)
    : SntBase(first, toks, parent, page), listMode_(listMode) {
  kind_ = kNodeBlock;
}

GrpSnt::GrpSnt(const GrpSnt& src, Script2* parent, ScrPage page)
    : SntBase(src, parent, page), locals_(src.locals_), listMode_(src.listMode_) {
  for (SntBase* s : src.subs_) subs_.push_back(s->Clone(this, page));
}

GrpSnt::~GrpSnt() {
  for (SntBase* s : subs_) delete s;
}

Variable* GrpSnt::AddVar(const zchar* name, int) { return locals_.Add(name); }

Variable* GrpSnt::FindVar(const zchar* name, int len, int create, int localOnly) {
  return locals_.Find(name, len, create, localOnly, parent_);
}

int GrpSnt::Link() {
  for (SntBase* s : subs_)
    if (!s->Link()) return 0;
  return 1;
}

void GrpSnt::AddDbgVars(ScrDebug* dbg) {
  if (!dbg) return;
  locals_.List(dbg);
  if (rtParent_) rtParent_->AddDbgVars(dbg);
}

// block -> (stmt ";")*   (list mode: item ("," item)*)
int GrpSnt::Parse(int* idx) {
  TokTbl& t = *toks_;
  first_ = *idx;
  const zchar* sep = listMode_ ? u"," : u";";
  int ok = 1;
  for (;;) {
    while (t.Is(*idx, sep)) ++*idx;
    if (*idx >= t.Count()) break;
    const zchar c = t.First(*idx);
    if (c == '}' || c == ')' || (listMode_ && t.Is(*idx, u";")) || t.Is(*idx, u"case") ||
        t.Is(*idx, u"default"))
      break;
    const int at = *idx;
    Snt* s = new Snt(at, toks_, this, page_, listMode_);
    subs_.push_back(s);
    if (!s->Parse(idx)) {
      ok = 0;
      break;
    }
    if (*idx == at) break;  // nothing consumed: leave the token to the caller
  }
  end_ = *idx;
  return ok;
}

int GrpSnt::Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                 ScrDebug* dbg, int* flow, Variable* res) {
  rtParent_ = rt;
  int ret;
  if (Begin(restart, done, res, &ret)) return ret;
  if (mode == kModeOneStep && *steps > 0) {
    *done = 0;
    return 1;
  }
  if (!RunList(subs_, mode, done, wait, steps, dbg, flow, false)) return 1;
  return Finish(done, steps, res);
}

void GrpSnt::Drop() {
  locals_.SetAll(nullptr);
  for (SntBase* s : subs_) s->Drop();
  SntBase::Drop();
}

void GrpSnt::Reset() {
  locals_.SetAll(u"");
  SntBase::Reset();
  for (SntBase* s : subs_) s->Reset();
}

// ---- Simple statements -------------------------------------------------------------------
Snt::Snt(int first, TokTbl* toks, Script2* parent, ScrPage page, int context)
    : SntBase(first, toks, parent, page), context_(context) {
  kind_ = kNodeStmt;
}

Snt::Snt(const Snt& src, Script2* parent, ScrPage page)
    : SntBase(src, parent, page), form_(src.form_), line_(src.line_), assignOp_(src.assignOp_),
      context_(src.context_) {
  if (src.list_) list_ = src.list_->Clone(this, page);
  if (src.block_) block_ = new GrpSnt(*src.block_, this, page);
  if (src.compound_) compound_ = src.compound_->Clone(this, page);
  if (src.target_) target_ = FindVar(src.target_->GetName(), -1, 1, 0);
  if (src.expr_) expr_ = new RValue(*src.expr_, this, page);
}

Snt::~Snt() {
  delete expr_;
  delete list_;
  delete block_;
  delete compound_;
}

int Snt::SetObjCls(Script* cls) { return target_ ? target_->SetObjCls(cls) : 0; }

int Snt::Link() { return expr_ ? expr_->Link() : 1; }

void Snt::Drop() {
  if (list_) list_->Drop();
  if (block_) block_->Drop();
  if (compound_) compound_->Drop();
  SntBase::Drop();
}

void Snt::Reset() {
  if (list_) list_->Reset();
  if (block_) block_->Reset();
  if (expr_) expr_->ResetVal();
  if (compound_) compound_->Reset();
  SntBase::Reset();
}

int Snt::ParseCompound(int* idx, const zchar* word) {
  TokTbl& t = *toks_;
  struct Kw {
    const zchar* word;
    int ctxErr;
  };
  static constexpr Kw kKw[] = {{u"if", kE_IfCtx}, {u"for", kE_ForCtx}, {u"while", kE_WhileCtx},
                               {u"do", kE_DoCtx}, {u"switch", kE_SwitchCtx}};
  int ok = 1;
  for (const Kw& k : kKw) {
    if (TxtCmp(word, k.word) != 0) continue;
    if (context_ != 0) {
      ErrAt(k.ctxErr, 100, *idx);
      ok = 0;
    }
    ++*idx;
    if (k.word[0] == 'i') compound_ = new If(*idx, toks_, this, page_);
    else if (k.word[0] == 'f') compound_ = new For(*idx, toks_, this, page_);
    else if (k.word[0] == 'w') compound_ = new While(*idx, toks_, this, page_);
    else if (k.word[0] == 'd') compound_ = new Do(*idx, toks_, this, page_);
    else compound_ = new Switch(*idx, toks_, this, page_);
    form_ = kCompound;
    ok &= compound_->Parse(idx);
    return ok;
  }
  (void)t;
  return -1;
}

// stmt -> var | return | break | continue | "{" block "}" | compound | name op rvalue | rvalue
int Snt::Parse(int* idx) {
  TokTbl& t = *toks_;
  first_ = *idx;
  line_ = t.Line(*idx);
  if (t.depth >= kMaxParseDepth) {
    ErrAt(kErrParseDepth, kMsgTooDeep, *idx);
    end_ = *idx;
    return 0;
  }
  ++t.depth;
  int ok = 1;
  bool simple = true;
  const int i = *idx;
  const bool quoted = t.Quoted(i);
  const zchar* w = quoted ? u"" : t.Txt(i);
  int c;
  if (TxtCmp(w, u"var") == 0) {
    if (context_ == 1) {
      ErrAt(kE_VarCtx, 100, i);
      ok = 0;
    }
    ++*idx;
    if (*idx < t.Count() && FindVar(t.Txt(*idx), -1, 0, 0)) {
      ErrAt(kE_VarUsed, 105, *idx);
      ok = 0;
    }
    form_ = kVar;
    list_ = new IniVar(*idx, toks_, this, page_);
    ok &= list_->Parse(idx);
  } else if (TxtCmp(w, u"return") == 0) {
    if (context_ != 0) {
      ErrAt(kE_ReturnCtx, 100, i);
      ok = 0;
    }
    form_ = kReturn;
    ++*idx;
    if (!t.Is(*idx, u";")) {
      expr_ = new RValue(*idx, toks_, this, page_);
      ok &= expr_->Parse(idx);
    }
  } else if (TxtCmp(w, u"break") == 0 || TxtCmp(w, u"continue") == 0) {
    const bool brk = w[0] == 'b';
    if (context_ != 0) {
      ErrAt(brk ? kE_BreakCtx : kE_ContinueCtx, 100, i);
      ok = 0;
    }
    form_ = brk ? kBreak : kContinue;
    ++*idx;
  } else if (TxtCmp(w, u"{") == 0) {
    if (context_ != 0) {
      ErrAt(kE_BlockCtx, 100, i);
      ok = 0;
    }
    simple = false;
    form_ = kBlock;
    ++*idx;
    block_ = new GrpSnt(*idx, toks_, this, page_, 0);
    ok &= block_->Parse(idx);
    if (t.Is(*idx, u"}")) {
      ++*idx;
    } else {
      ErrAt(kE_BlockClose, 103, *idx);
      ok = 0;
    }
  } else if ((c = ParseCompound(idx, w)) >= 0) {
    simple = false;
    ok &= c;
  } else {
    // The second token decides between an assignment or bare name and an expression.
    static constexpr const zchar* kAssign[] = {u"=", u"+=", u"-=", u"*=", u"/=", u"%="};
    int op = -1;
    for (int k = 0; k < 6; ++k)
      if (t.Is(i + 1, kAssign[k])) op = k;
    const zchar n1 = t.First(i + 1);
    const bool term = i + 1 < t.Count() && (n1 == ';' || n1 == ',' || n1 == ')' || n1 == '}');
    if (op < 0 && (!term || context_ == 0)) {
      form_ = kExpr;
      expr_ = new RValue(i, toks_, this, page_);
      ok &= expr_->Parse(idx);
    } else {
      target_ = FindVar(t.Txt(i), -1, 1, 0);
      if (!target_) {
        ErrAt(kE_NotVar, 109, i);
        ok = 0;
      }
      ++*idx;
      if (op >= 0) {
        form_ = kExpr;
        assignOp_ = op;
        ++*idx;
        expr_ = new RValue(*idx, toks_, this, page_);
        ok &= expr_->Parse(idx);
      } else {
        form_ = kBare;
      }
    }
  }
  if (simple && context_ == 0 && !t.Is(*idx, u";")) {
    ErrAt(kE_Semicolon, 107, *idx);
    ok = 0;
  }
  end_ = *idx;
  --t.depth;
  return ok;
}

// A breakpoint mark on any token of the statement's first line.
bool Snt::BreakHere() const {
  const TokTbl& t = *toks_;
  for (int i = first_; i < end_ && i < t.Count() && t.Line(i) == line_; ++i)
    if (t.stop[i]) return true;
  return false;
}

int Snt::Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
              ScrDebug* dbg, int* flow, Variable* res) {
  rtParent_ = rt;
  int ret;
  if (Begin(restart, done, res, &ret)) return ret;
  if (mode == kModeOneStep && *steps > 0 && runState_ == 0) {
    *done = 0;
    return 1;
  }
  if (dbg && runState_ <= 1) {
    const bool lines = mode == kModeRun || mode == kModeCont || mode == kModeStepOver ||
                       mode == kModeStepInto;
    if (lines && dbg->GetStopLine() != line_) dbg->SetStopLine(line_);
    const bool stepping = mode == kModeStepOver || mode == kModeStepInto;
    if (!dbg->GetNoStop() && runState_ == 0 &&
        (BreakHere() ||
         (stepping && dbg->GetPrvLine() != 0 && dbg->GetPrvLine() != dbg->GetStopLine()))) {
      if (mode == kModeStepCall) dbg->SetStopLine(line_);
      runState_ = 1;
      dbg->SetStopped(1);
      *done = 0;
      AddDbgVars(dbg);
      return 1;
    }
  }
  if (runState_ <= 1) {
    runState_ = 2;
    if (dbg) dbg->SetPrvLine(dbg->GetStopLine());
  }
  *flow = kFlowNone;
  *done = 1;
  bool stopped = false;
  int r = 1;
  // Memory that runs out inside the statement fails it, and with it the running script.
  try {
    r = ExecForm(mode, done, wait, steps, dbg, flow, &stopped);
  } catch (const std::bad_alloc&) {
    ScrRaiseFault(kErrNoMemory, kMsgNoMemory);
    stopped = false;
    *done = 1;
    inProg_ = false;
    r = 0;
  }
  if (stopped) return 1;
  if (TakeFaultAt(first_)) r = 0;
  ok_ = ok_ && r;
  if (dbg) dbg->SetPrvLine(line_);
  if (form_ == kReturn) {
    *flow = kFlowReturn;
    hasRes_ = true;
  }
  else if (form_ == kBreak) *flow = kFlowBreak;
  else if (form_ == kContinue) *flow = kFlowContinue;
  return Finish(done, steps, res);
}

int Snt::ExecForm(int mode, int* done, int* wait, int* steps, ScrDebug* dbg, int* flow, bool* stoppedOut) {
  bool& stopped = *stoppedOut;
  int r = 1;
  switch (form_) {
    case kVar: {
      int f = 0;
      r = Sub(list_, mode, done, wait, steps, dbg, &f, &res_, &stopped);
      break;
    }
    case kBlock:
      r = Sub(block_, mode, done, wait, steps, dbg, flow, &res_, &stopped);
      break;
    case kCompound:
      r = Sub(compound_, mode, done, wait, steps, dbg, flow, &res_, &stopped);
      break;
    case kExpr:
    case kReturn: {
      if (!expr_) {
        if (form_ == kReturn) res_.SetTxt(u"");
        break;
      }
      Variable& tmp = tmp_;
      if (!inProg_) tmp.Renew();
      Variable* into = form_ == kReturn ? &res_ : assignOp_ == 0 && target_ ? target_ : &tmp;
      int d = 1;
      r = expr_->Eval(mode, inProg_ ? 0 : 1, &d, wait, steps, this, dbg, into);
      inProg_ = !d;
      if (!d) {
        stopped = true;
        *done = 0;
        break;
      }
      if (assignOp_ > 0 && target_) {
        const double a = target_->GetDbl(), b = tmp.GetDbl();
        switch (assignOp_) {
          case 1: target_->SetDbl(a + b); break;
          case 2: target_->SetDbl(a - b); break;
          case 3: target_->SetDbl(a * b); break;
          case 4: target_->SetDbl(a / b); break;
          default: target_->SetInt(IntRem(DblToInt(a), tmp.GetInt())); break;
        }
        if (target_->IsByRef() && target_->GetLink()) target_->GetLink()->CopyFrom(target_);
      }
      break;
    }
    case kBare:
      if (target_) target_->SetTxt(u"");
      break;
    case kBreak:
    case kContinue:
      break;
  }
  return r;
}

// ---- var lists ---------------------------------------------------------------------------
IniVar::IniVar(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : SntBase(first, toks, parent, page) {}

IniVar::IniVar(const IniVar& src, Script2* parent, ScrPage page) : SntBase(src, parent, page) {
  if (src.list_) list_ = new GrpSnt(*src.list_, this, page);
}

IniVar::~IniVar() { delete list_; }

// A name not found in scope is declared in the scope that encloses the `var` statement.
Variable* IniVar::FindVar(const zchar* name, int len, int create, int) {
  if (!parent_) return nullptr;
  Variable* v = parent_->FindVar(name, len, 0, 0);
  if (!v && create) v = parent_->AddVar(name, -1);
  return v;
}

int IniVar::Link() { return 1; }

int IniVar::Parse(int* idx) {
  first_ = *idx;
  list_ = new GrpSnt(*idx, toks_, this, page_, 1);
  const int ok = list_->Parse(idx);
  end_ = *idx;
  return ok;
}

int IniVar::Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                 ScrDebug* dbg, int* flow, Variable* res) {
  rtParent_ = rt;
  int ret;
  if (Begin(restart, done, res, &ret)) return ret;
  if (mode == kModeOneStep && *steps > 0) {
    *done = 0;
    return 1;
  }
  bool stopped = false;
  const int r = Sub(list_, mode, done, wait, steps, dbg, flow, &res_, &stopped);
  if (stopped) return 1;
  ok_ = ok_ && r;
  return Finish(done, steps, res);
}

void IniVar::Drop() {
  if (list_) list_->Drop();
  SntBase::Drop();
}

void IniVar::Reset() {
  if (list_) list_->Reset();
  SntBase::Reset();
}

// ---- if ----------------------------------------------------------------------------------
If::If(int first, TokTbl* toks, Script2* parent, ScrPage page) : SntBase(first, toks, parent, page) {
  kind_ = kNodeIf;
}

If::If(const If& src, Script2* parent, ScrPage page) : SntBase(src, parent, page) {
  if (src.cond_) cond_ = static_cast<Condicional*>(src.cond_->Clone(this, page));
  if (src.then_) then_ = new Snt(*src.then_, this, page);
  if (src.else_) else_ = new Snt(*src.else_, this, page);
}

If::~If() {
  delete cond_;
  delete then_;
  delete else_;
}

int If::Parse(int* idx) {
  TokTbl& t = *toks_;
  first_ = *idx;
  int ok = 1;
  if (t.Is(*idx, u"(")) ++*idx;
  else {
    ErrAt(kE_IfOpen, 118, *idx);
    ok = 0;
  }
  cond_ = new Condicional(*idx, toks_, this, page_);
  ok &= cond_->Parse(idx);
  if (t.Is(*idx, u")")) ++*idx;
  else {
    ErrAt(kE_IfClose, 117, *idx);
    ok = 0;
  }
  then_ = new Snt(*idx, toks_, this, page_, 0);
  ok &= then_->Parse(idx);
  while (t.Is(*idx, u";")) ++*idx;
  if (t.Is(*idx, u"else")) {
    ++*idx;
    else_ = new Snt(*idx, toks_, this, page_, 0);
    if (!else_->Parse(idx)) ok = 0;
  }
  end_ = *idx;
  return ok;
}

int If::Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt, ScrDebug* dbg,
             int* flow, Variable* res) {
  rtParent_ = rt;
  int ret;
  if (Begin(restart, done, res, &ret)) return ret;
  if (mode == kModeOneStep && *steps > 0) {
    *done = 0;
    return 1;
  }
  bool stopped = false;
  if (runState_ == 0) {
    if (!inProg_) tmp_.Renew();
    const int r = SubEval(cond_, mode, done, wait, steps, dbg, &tmp_, &stopped);
    if (stopped) return 1;
    ok_ = ok_ && r;
    value_ = DblToInt(tmp_.GetDbl());
    runState_ = 2;
  }
  if (Snt* branch = value_ ? then_ : else_) {
    const int r = Sub(branch, mode, done, wait, steps, dbg, flow, &res_, &stopped);
    if (stopped) return 1;
    ok_ = ok_ && r;
  }
  return Finish(done, steps, res);
}

void If::Drop() {
  if (then_) then_->Drop();
  if (else_) else_->Drop();
  SntBase::Drop();
}

void If::Reset() {
  if (cond_) cond_->ResetVal();
  if (then_) then_->Reset();
  if (else_) else_->Reset();
  SntBase::Reset();
}

// ---- Loops -------------------------------------------------------------------------------
Loop::Loop(int first, TokTbl* toks, Script2* parent, ScrPage page, int kind)
    : SntBase(first, toks, parent, page) {
  kind_ = kind;
}

Loop::Loop(const Loop& src, Script2* parent, ScrPage page)
    : SntBase(src, parent, page), locals_(src.locals_) {
  if (src.init_) init_ = new Snt(*src.init_, this, page);
  if (src.cond_) cond_ = static_cast<Condicional*>(src.cond_->Clone(this, page));
  if (src.step_) step_ = new Snt(*src.step_, this, page);
  if (src.body_) body_ = new Snt(*src.body_, this, page);
}

Loop::~Loop() {
  delete init_;
  delete cond_;
  delete step_;
  delete body_;
}

Variable* Loop::AddVar(const zchar* name, int) { return locals_.Add(name); }

Variable* Loop::FindVar(const zchar* name, int len, int create, int localOnly) {
  return locals_.Find(name, len, create, localOnly, parent_);
}

void Loop::AddDbgVars(ScrDebug* dbg) {
  if (!dbg) return;
  locals_.List(dbg);
  if (rtParent_) rtParent_->AddDbgVars(dbg);
}

int Loop::Parse(int* idx) {
  first_ = *idx;
  int ok = kind_ == kNodeFor ? ParseFor(idx) : kind_ == kNodeWhile ? ParseWhile(idx) : ParseDo(idx);
  end_ = *idx;
  return ok;
}

namespace {
// A punctuation token the statement grammar requires; reported when missing.
int Expect(Script2* self, TokTbl& t, int* idx, const zchar* tok, int site, int code) {
  if (t.Is(*idx, tok)) {
    ++*idx;
    return 1;
  }
  self->ErrAt(site, code, *idx);
  return 0;
}
}  // namespace

int Loop::ParseFor(int* idx) {
  TokTbl& t = *toks_;
  int ok = Expect(this, t, idx, u"(", kE_ForOpen, 118);
  init_ = new Snt(*idx, toks_, this, page_, 2);
  ok &= init_->Parse(idx);
  ok &= Expect(this, t, idx, u";", kE_ForSemi1, 107);
  cond_ = new Condicional(*idx, toks_, this, page_);
  ok &= cond_->Parse(idx);
  ok &= Expect(this, t, idx, u";", kE_ForSemi2, 107);
  step_ = new Snt(*idx, toks_, this, page_, 1);
  ok &= step_->Parse(idx);
  ok &= Expect(this, t, idx, u")", kE_ForClose, 117);
  body_ = new Snt(*idx, toks_, this, page_, 0);
  ok &= body_->Parse(idx);
  return ok;
}

int Loop::ParseWhile(int* idx) {
  TokTbl& t = *toks_;
  int ok = Expect(this, t, idx, u"(", kE_WhileOpen, 118);
  cond_ = new Condicional(*idx, toks_, this, page_);
  ok &= cond_->Parse(idx);
  ok &= Expect(this, t, idx, u")", kE_WhileClose, 117);
  body_ = new Snt(*idx, toks_, this, page_, 0);
  ok &= body_->Parse(idx);
  return ok;
}

int Loop::ParseDo(int* idx) {
  TokTbl& t = *toks_;
  int ok = 1;
  if (!t.Is(*idx, u"{")) {
    ErrAt(kE_DoBrace, 102, *idx);
    ok = 0;
  }
  body_ = new Snt(*idx, toks_, this, page_, 0);
  ok &= body_->Parse(idx);
  if (!t.Is(*idx, u"while")) return ok;  // no condition: repeats until break or return
  ++*idx;
  ok &= Expect(this, t, idx, u"(", kE_DoOpen, 118);
  cond_ = new Condicional(*idx, toks_, this, page_);
  ok &= cond_->Parse(idx);
  ok &= Expect(this, t, idx, u")", kE_DoClose, 117);
  return ok;
}

// The phases run in a circle: init once, then condition, body, step for `for` and
// `while`; body, condition for `do`.
int Loop::Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
               ScrDebug* dbg, int* flow, Variable* res) {
  rtParent_ = rt;
  int ret;
  if (Begin(restart, done, res, &ret)) return ret;
  if (restart) phase_ = kind_ == kNodeFor ? 0 : kind_ == kNodeDo ? 2 : 1;
  if (mode == kModeOneStep && *steps > 0) {
    *done = 0;
    return 1;
  }
  bool stopped = false;
  if (phase_ == 0) {
    int f = 0;
    if (!inProg_) tmp_.Renew();
    const int r = Sub(init_, mode, done, wait, steps, dbg, &f, &tmp_, &stopped);
    if (stopped) return 1;
    ok_ = ok_ && r;
    phase_ = 1;
  }
  *flow = kFlowNone;
  while (ok_) {
    if (phase_ == 1) {
      if (cond_) {
        if (!inProg_) tmp_.Renew();
        const int r = SubEval(cond_, mode, done, wait, steps, dbg, &tmp_, &stopped);
        if (stopped) return 1;
        ok_ = ok_ && r;
        if (tmp_.GetInt() == 0) break;
      } else if (kind_ != kNodeDo) {
        break;
      }
      phase_ = 2;
    }
    if (phase_ == 2) {
      *flow = kFlowNone;
      const int r = Sub(body_, mode, done, wait, steps, dbg, flow, &res_, &stopped);
      if (stopped) return 1;
      ok_ = ok_ && r;
      if (*flow == kFlowReturn) break;
      const bool brk = *flow == kFlowBreak;
      *flow = kFlowNone;
      if (brk) break;
      phase_ = step_ ? 3 : 1;
    }
    if (phase_ == 3) {
      int f = 0;
      if (!inProg_) tmp_.Renew();
      const int r = Sub(step_, mode, done, wait, steps, dbg, &f, &tmp_, &stopped);
      if (stopped) return 1;
      ok_ = ok_ && r;
      phase_ = 1;
    }
  }
  return Finish(done, steps, res);
}

void Loop::Drop() {
  locals_.SetAll(nullptr);
  if (init_) init_->Drop();
  if (step_) step_->Drop();
  if (body_) body_->Drop();
  SntBase::Drop();
}

void Loop::Reset() {
  locals_.SetAll(u"");
  if (init_) init_->Reset();
  if (cond_) cond_->ResetVal();
  if (step_) step_->Reset();
  if (body_) body_->Reset();
  SntBase::Reset();
}

// ---- switch ------------------------------------------------------------------------------
Switch::Switch(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : SntBase(first, toks, parent, page) {
  kind_ = kNodeSwitch;
}

Switch::Switch(const Switch& src, Script2* parent, ScrPage page)
    : SntBase(src, parent, page), cases_(src.cases_), subjectName_(src.subjectName_) {
  for (GrpSnt* b : src.blocks_) blocks_.push_back(new GrpSnt(*b, this, page));
  if (src.subject_) subject_ = FindVar(subjectName_.c_str(), -1, 0, 0);
}

Switch::~Switch() {
  for (GrpSnt* b : blocks_) delete b;
}

int Switch::Parse(int* idx) {
  TokTbl& t = *toks_;
  first_ = *idx;
  int ok = Expect(this, t, idx, u"(", kE_SwOpen, 118);
  subjectName_ = t.Txt(*idx);
  subject_ = *idx < t.Count() ? FindVar(subjectName_.c_str(), -1, 0, 0) : nullptr;
  if (!subject_) {
    ErrAt(kE_SwVar, 100, *idx);
    ok = 0;
  }
  if (*idx < t.Count()) ++*idx;
  ok &= Expect(this, t, idx, u")", kE_SwClose, 117);
  if (!t.Is(*idx, u"{")) {
    ErrAt(kE_SwBrace, 102, *idx);
    if (*idx < t.Count()) ++*idx;
    end_ = *idx;
    return 0;
  }
  ++*idx;
  while (ok) {
    int value;
    if (t.Is(*idx, u"case")) {
      ++*idx;
      if (!AllDigits(t.Txt(*idx)) || *idx >= t.Count()) {
        ErrAt(kE_CaseVal, 100, *idx);
        ok = 0;
        break;
      }
      value = TxtToInt(t.Txt(*idx));
      ++*idx;
      if (!Expect(this, t, idx, u":", kE_CaseColon, 108)) {
        ok = 0;
        break;
      }
    } else if (t.Is(*idx, u"default")) {
      ++*idx;
      if (!Expect(this, t, idx, u":", kE_DefColon, 108)) {
        ok = 0;
        break;
      }
      value = -1;
    } else if (t.Is(*idx, u"}")) {
      break;
    } else {
      ErrAt(kE_SwLabel, 100, *idx);
      ok = 0;
      break;
    }
    cases_.push_back(value);
    GrpSnt* b = new GrpSnt(*idx, toks_, this, page_, 0);
    blocks_.push_back(b);
    ok &= b->Parse(idx);
  }
  if (t.Is(*idx, u"}")) {
    ++*idx;
  } else {
    ErrAt(kE_SwEnd, 103, *idx);
    ok = 0;
  }
  end_ = *idx;
  return ok;
}

// Runs from the matching label to the last one: a label without break falls through.
int Switch::Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                 ScrDebug* dbg, int* flow, Variable* res) {
  rtParent_ = rt;
  int ret;
  if (Begin(restart, done, res, &ret)) return ret;
  if (mode == kModeOneStep && *steps > 0) {
    *done = 0;
    return 1;
  }
  const int n = static_cast<int>(cases_.size());
  if (runState_ == 0) {
    const int v = subject_ ? subject_->GetInt() : 0;
    int at = -1;
    for (int i = 0; i < n && at < 0; ++i)
      if (cases_[i] == v) at = i;
    for (int i = 0; i < n && at < 0; ++i)
      if (cases_[i] == -1) at = i;
    savedIdx_ = at < 0 ? n : at;
    runState_ = 2;
  }
  if (!RunList(blocks_, mode, done, wait, steps, dbg, flow, true)) return 1;
  return Finish(done, steps, res);
}

void Switch::Drop() {
  for (GrpSnt* b : blocks_) b->Drop();
  SntBase::Drop();
}

void Switch::Reset() {
  for (GrpSnt* b : blocks_) b->Reset();
  SntBase::Reset();
}
