// Statements: parsing, execution with flow codes and debugger stops, and copies. Every
// kind runs resumably (its progress in the frame) and directly.
//
// Sections: locals, protocol, blocks, simple statements, var lists, if, loops, switch.
#include "Snt.h"

#include <cassert>
#include <new>

#include "FlatFun.h"
#include "FlatLoop.h"
#include "Funcion.h"
#include "ScopeRec.h"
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

// The assignment operator at token i: 0 "=", 1 "+=", 2 "-=", 3 "*=", 4 "/=", 5 "%=", -1 none
// (a quoted literal is none).
int AssignOp(const TokTbl& t, int i) {
  if (!t.In(i) || t.Quoted(i)) return -1;
  const zchar* s = t.Txt(i);
  if (s[0] == '=') return s[1] ? -1 : 0;
  if (s[1] != '=' || s[2]) return -1;
  switch (s[0]) {
    case '+': return 1;
    case '-': return 2;
    case '*': return 3;
    case '/': return 4;
    case '%': return 5;
    default: return -1;
  }
}

bool OneStepWait(const Pass& p, int* done) {
  if (p.mode == kModeOneStep && *p.steps > 0) {
    *done = 0;
    return true;
  }
  return false;
}
}  // namespace

// ---- Locals ----------------------------------------------------------------------------
Locals::Locals(const Locals& src, const Code* from, Code* code) {
  for (int i = 0; i < src.Count(); ++i) Add(from->VarName(src.s_[2 + i]), code);
}

VarRef Locals::Add(const zchar* name, Code* code) {
  if (!code) return {};
  const int n = Count();
  if (!s_ || n == s_[1]) {
    const int room = n ? 2 * n : 2;
    auto grown = std::make_unique<int[]>(2 + static_cast<size_t>(room));
    for (int i = 0; i < n; ++i) grown[2 + i] = s_[2 + i];
    grown[0] = n;
    grown[1] = room;
    s_ = std::move(grown);
  }
  const int slot = code->AddVar(name, false);
  s_[2 + n] = slot;
  s_[0] = n + 1;
  index_.Grew(n + 1, [&](int i) { return code->VarName(s_[2 + i]); });
  return VarRef::InFrame(slot);
}

VarRef Locals::Find(const zchar* name, int len, int create, int localOnly, Script2* parent, const Code* code,
                    const Code* asker) const {
  if (name && s_) {
    const size_t n = TxtLen(name);
    int found = -1;
    if (len < 0 || (len > 0 && static_cast<size_t>(len) <= n)) {
      const size_t want = len < 0 ? n : static_cast<size_t>(len);
      if (index_.Active()) {
        found = index_.Find(name, want, [&](int i) { return code->VarName(s_[2 + i]); });
      } else {
        for (int i = 0; i < Count() && found < 0; ++i) {
          const zchar* v = code->VarName(s_[2 + i]);
          if (v[0] == name[0] && TxtLen(v) == want && TxtCmpN(v, name, want) == 0) found = i;
        }
      }
    }
    if (found >= 0) {
      assert(code == asker);
      return code == asker ? VarRef::InFrame(s_[2 + found]) : VarRef();
    }
  }
  if (localOnly || !parent) return {};
  return parent->FindRef(name, -1, create, 0, asker);
}

void Locals::List(Frame& f, ScrDebug* dbg) const {
  if (dbg->GetVarsDone()) return;
  for (int i = 0; i < Count(); ++i) f.Var(s_[2 + i]).AddDbgVars(dbg);
}

// ---- Protocol ----------------------------------------------------------------------------
SntBase::SntBase(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : Script2(first, toks, parent, page) {
  JoinCode();
}

SntBase::SntBase(const SntBase& src, Script2* parent, ScrPage page)
    : Script2(src.first_, src.Toks(), parent, page) {
  JoinCode();
  kind_ = src.kind_;
  end_ = src.end_;
  CopyName(src);
}

SntBase::~SntBase() = default;

void SntBase::Reserve(int ints) { st_ = GetCode()->AddInts(ints); }

int SntBase::Exec(int mode, int restart, int* done, int* wait, int* steps, Script2* rt,
                  ScrDebug* dbg, int* flow, Variable* res) {
  Code* code = GetCode();
  if (!code->prepared) {
    Prepare();
    code->prepared = true;
  }
  Frame& f = code->Home();
  f.rt = rt;
  f.rtFrame = nullptr;
  Pass p;
  p.mode = mode, p.wait = wait, p.steps = steps, p.dbg = dbg;
  const TokTbl* t = Toks();
  p.direct = PassIsDirect(mode, dbg, t && t->anyStop);
  return Step(f, p, restart, done, flow, res);
}

// The words through one pointer: a store through St() could be the node's own st_, which
// would be read again for every word.
bool SntBase::Begin(Frame& f, int restart, int* done, int* ret, int at) {
  return Begin(&St(f, 0, at), restart, done, ret);
}

int SntBase::Finish(Frame& f, int* done, int* steps, int at) {
  int* w = &St(f, 0, at);
  w[kRun] = kStateDone;
  *done = 1;
  ++*steps;
  return w[kOk];
}

int SntBase::SubEval(Frame& f, Valor* c, const Pass& p, int* done, Variable* into, bool* stopped) {
  int d = 1;
  const int r = c->Run(f, p, St(f, kInProg) ? 0 : 1, &d, into);
  St(f, kInProg) = !d;
  if (!d) {
    *stopped = true;
    *done = 0;
    return 1;
  }
  if (TakeFaultAt(c->First())) return 0;  // a copy over the limit in the condition
  return r;
}

namespace {
// Step in a pass with no one-step mode and no debugger: a statement takes its lean run.
// *fresh: the scratch cell is as renewed, before and after (see Snt::ExecLean).
int LeanStep(SntBase* s, Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res, bool* fresh) {
  if (s->Kind() == kNodeStmt && !s->IsDirect())
    return static_cast<Snt*>(s)->ExecLean(f, p, restart, done, flow, res, fresh);
  *fresh = false;
  if (s->IsDirect()) {
    *done = 1;
    return s->RunDirect(f, p, flow, res);
  }
  return s->ExecIn(f, p, restart, done, flow, res);
}
}  // namespace

template <class List>
bool SntBase::RunList(Frame& f, const List& list, const Pass& p, int* done, int* flow,
                      Variable* res, bool clearBreak, int at, bool* fresh) {
  *flow = kFlowNone;
  const int n = static_cast<int>(list.size());
  int* w = &St(f, 0, at);
  const bool lean = p.direct && !p.dbg;
  bool unknown = false;
  if (!fresh) fresh = &unknown;
  for (int& i = w[kSaved]; i < n; ++i) {
    int d = 1;
    const int restart = w[kInProg] ? 0 : 1;
    const int r = lean ? LeanStep(list[i], f, p, restart, &d, flow, res, fresh)
                       : list[i]->Step(f, p, restart, &d, flow, res);
    w[kInProg] = !d;
    if (!d) {
      *done = 0;
      return false;
    }
    w[kOk] = w[kOk] && r;
    if (clearBreak && *flow == kFlowBreak) *flow = kFlowNone;
    else if (*flow == kFlowNone && r) continue;
    break;
  }
  w[kSaved] = n;
  return true;
}

template <class List>
int SntBase::RunListDirect(Frame& f, const List& list, size_t from, const Pass& p, int* flow,
                           Variable* res, bool clearBreak) {
  *flow = kFlowNone;
  int ok = 1;
  for (size_t i = from; i < list.size(); ++i) {
    const int r = list[i]->RunDirect(f, p, flow, res);
    ok = ok && r;
    if (clearBreak && *flow == kFlowBreak) *flow = kFlowNone;
    else if (*flow == kFlowNone && r) continue;
    break;
  }
  return ok;
}

// ---- Blocks ------------------------------------------------------------------------------
GrpSnt::GrpSnt(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : SntBase(first, toks, parent, page) {
  kind_ = kNodeBlock;
  Reserve(4);
}

GrpSnt::GrpSnt(const GrpSnt& src, Script2* parent, ScrPage page)
    : SntBase(src, parent, page), locals_(src.locals_, src.GetCode(), GetCode()) {
  Reserve(4);
  subs_.reserve(src.subs_.size(), Arena());
  for (SntBase* s : src.subs_) subs_.push_back(s->Clone(this, page), Arena());
}

GrpSnt::~GrpSnt() {
  for (SntBase* s : subs_) delete s;
}

namespace {
// A declaration in l, as the scope record of the parse in progress follows it.
VarRef Declare(Script2* at, Locals& l, const zchar* name) {
  Code* code = at->GetCode();
  const VarRef r = l.Add(name, code);
  const TokTbl* t = at->Toks();
  if (ScopeRec* s = t ? t->scope : nullptr; s && r) s->Declared(&l, code->VarName(r.slot), r.slot);
  return r;
}
}  // namespace

VarRef GrpSnt::AddRef(const zchar* name, const Code*) {
  NoteHeld();
  return Declare(this, locals_, name);
}

// A scope without locals reads no names of its code: the walk to the code is skipped.
VarRef GrpSnt::FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) {
  return locals_.Find(name, len, create, localOnly, parent_, locals_.Count() ? GetCode() : nullptr, code);
}

int GrpSnt::Link() {
  for (SntBase* s : subs_)
    if (!s->Link()) return 0;
  return 1;
}

bool GrpSnt::ListDbg(Frame& f, ScrDebug* dbg) {
  locals_.List(f, dbg);
  return false;
}

bool GrpSnt::Prepare() {
  bool d = true;
  for (SntBase* s : subs_) d = s->Prepare() && d;
  direct_ = d;
  return d;
}

namespace {
// block -> (stmt ";")*   (the items of a `var` list: item ("," item)*): the statements of
// owner into list, in context 0 or (the items) 1.
int ParseList(Script2* owner, NodeList<SntBase>& list, int* idx, int context) {
  TokTbl& t = *owner->Toks();
  const zchar sep = context ? ',' : ';';
  int ok = 1;
  for (;;) {
    while (t.IsChr(*idx, sep)) ++*idx;
    if (*idx >= t.Count()) break;
    const zchar c = t.First(*idx);
    if (c == '}' || c == ')' || (context && t.IsChr(*idx, ';')) ||
        (c == 'c' && t.Is(*idx, u"case")) || (c == 'd' && t.Is(*idx, u"default")))
      break;
    const int at = *idx;
    Snt* s = owner->NewChild<Snt>(at, context);
    if (list.push_back(s, owner->Arena())) ++t.looseLists;
    if (!s->Parse(idx)) {
      ok = 0;
      break;
    }
    if (*idx == at) break;  // nothing consumed: leave the token to the caller
  }
  if (list.Settle(owner->Arena())) --t.looseLists;
  return ok;
}
}  // namespace

int GrpSnt::Parse(int* idx) {
  first_ = *idx;
  const ScopeRec::Opened scope(Toks()->scope, &locals_);
  const int ok = ParseList(this, subs_, idx, 0);
  end_ = *idx;
  return ok;
}

int GrpSnt::ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) {
  return ExecList(f, p, restart, done, flow, res, nullptr);
}

int GrpSnt::ExecList(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res, bool* fresh) {
  int ret;
  if (Begin(f, restart, done, &ret)) return ret;
  if (OneStepWait(p, done)) return 1;
  if (!RunList(f, subs_, p, done, flow, res, false, 0, fresh)) return 1;
  return Finish(f, done, p.steps);
}

int GrpSnt::RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) {
  const int ok = RunListDirect(f, subs_, 0, p, flow, res, false);
  return ok;
}

bool EmitFunStep(const SntBase* s, FlatFun& out) {
  switch (s->Kind()) {
    case kNodeStmt: return static_cast<const Snt*>(s)->EmitFun(out);
    case kNodeBlock: return static_cast<const GrpSnt*>(s)->EmitFun(out);
    case kNodeIf: return static_cast<const If*>(s)->EmitFun(out);
    default: return false;
  }
}

// The list runs to its first flow code, a return, which ends the function.
bool GrpSnt::EmitFun(FlatFun& out) const {
  for (SntBase* sub : subs_.view())
    if (!EmitFunStep(sub, out)) return false;
  return true;
}

bool GrpSnt::EmitFlat(FlatLoop& out) const {
  for (SntBase* sub : subs_.view())
    if (sub->Kind() != kNodeStmt || !static_cast<const Snt*>(sub)->EmitFlat(out)) return false;
  return true;
}

// ---- Simple statements -------------------------------------------------------------------
Snt::Snt(int first, TokTbl* toks, Script2* parent, ScrPage page, int context)
    : SntBase(first, toks, parent, page), context_(context) {
  kind_ = kNodeStmt;
  Reserve(4);
}

Snt::Snt(const Snt& src, Script2* parent, ScrPage page)
    : SntBase(src, parent, page), form_(src.form_), assignOp_(src.assignOp_),
      context_(src.context_) {
  Reserve(4);
  if (form_ == kVar) {
    listLocals_ = nullptr;
    ::new (&items_) NodeList<SntBase>();
    ReserveLevels();
    if (src.listLocals_) listLocals_ = new Locals(*src.listLocals_, src.GetCode(), GetCode());
    items_.reserve(src.items_.size(), Arena());
    for (SntBase* s : src.items_) items_.push_back(s->Clone(this, page), Arena());
    return;
  }
  if (HoldsPart() && src.part_) part_ = src.part_->Clone(this, page);
  if (src.HasTarget()) SetTarget(FindRef(src.Target().Name(src.GetCode()), -1, 1, 0, GetCode()));
  if (HoldsExpr() && src.expr_) expr_ = NewNode<RValue>(src.expr_->Toks(), *src.expr_, this, page);
}

Snt::~Snt() {
  if (form_ == kVar) {
    for (SntBase* s : items_) delete s;
    items_.~NodeList();
    delete listLocals_;
  } else if (HoldsPart()) {
    delete part_;
  } else if (HoldsExpr()) {
    delete expr_;
  }
}

Valor* Snt::Top() const { return HoldsExpr() && expr_ ? expr_->Top() : nullptr; }

int Snt::SetObjCls(Script* cls) { return form_ != kVar && HasTarget() ? Target().BindCls(GetCode(), cls) : 0; }

// The list level finds what a nested list declared in it, then the holder level looks the
// name up in the enclosing scope, declaring it there when asked to create it.
VarRef Snt::FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) {
  if (form_ != kVar) return SntBase::FindRef(name, len, create, localOnly, code);
  if (listLocals_)
    if (VarRef r = listLocals_->Find(name, len, 0, 1, nullptr, GetCode(), code)) return r;
  if (localOnly || !parent_) return {};
  VarRef r = parent_->FindRef(name, -1, 0, 0, code);
  if (!r && create) r = parent_->AddRef(name, code);
  return r;
}

VarRef Snt::AddRef(const zchar* name, const Code* code) {
  if (form_ != kVar) return SntBase::AddRef(name, code);
  if (const TokTbl* t = Toks(); t && t->scope) t->scope->Off();  // not followed by the record
  if (!listLocals_) listLocals_ = new Locals;
  NoteHeld();
  return listLocals_->Add(name, GetCode());
}

bool Snt::ListDbg(Frame& f, ScrDebug* dbg) {
  if (form_ == kVar && listLocals_) listLocals_->List(f, dbg);
  return false;
}

int Snt::Link() { return HoldsExpr() && expr_ ? expr_->Link() : 1; }

namespace {
// A subtree that never reaches the variable r: no read of it, no call of a function (which
// may read a member), no creation, no step.
bool Untouched(Valor* v, const VarRef& r);

bool UntouchedArg(RValue* a, const VarRef& r) {
  if (a->Make()) return false;
  return !a->Expr() || Untouched(a->Expr(), r);
}

bool Untouched(Valor* v, const VarRef& r) {
  if (v->Kind() == kNodeValorVar) {
    auto* var = static_cast<ValorVar*>(v);
    if (var->HasMember() || var->HasStep()) return false;
    return var->IsLiteral() || !var->Ref().Same(r);
  }
  if (auto* call = dynamic_cast<ValorFun*>(v)) {
    if (call->Fun()) {
      if (!call->Fun()->IsBuiltin()) return false;
      for (int i = 0; i < call->Fun()->ParamCount(); ++i)
        if (call->Fun()->ParamByRef(i)) return false;  // it may write through a reference
      for (int i = 0; i < call->ArgCount(); ++i)
        if (!UntouchedArg(call->Arg(i), r)) return false;
    }
  } else if (dynamic_cast<ValorNew*>(v)) {
    return false;
  }
  for (int i = 0; i < v->OpCount(); ++i)
    if (!Untouched(v->Op(i), r)) return false;
  return true;
}
}  // namespace

bool Snt::Prepare() {
  bool d = true;
  Valor* top = Top();
  stepOnly_ = form_ == kExpr && assignOp_ < 0 && top && top->Kind() == kNodeValorVar &&
              static_cast<ValorVar*>(top)->HasStep();
  if (HoldsExpr() && expr_) d = expr_->Prepare() && d;
  if (HoldsPart() && part_) d = part_->Prepare() && d;
  if (form_ == kVar)
    for (SntBase* s : items_) d = s->Prepare() && d;
  direct_ = d;
  // t = t & piece & ...: the first operand reads t itself, and no piece can reach t.
  append_ = false;
  if (d && form_ == kExpr && assignOp_ == 0 && HasTarget() && expr_ && expr_->Expr()) {
    Valor* top = expr_->Expr();
    if (dynamic_cast<AgrString*>(top) && top->OpCount() >= 2 && top->Op(0)->Kind() == kNodeValorVar) {
      auto* first = static_cast<ValorVar*>(top->Op(0));
      bool ok = first->IsPlainRead() && first->Ref().Same(Target());
      for (int i = 1; ok && i < top->OpCount(); ++i) ok = Untouched(top->Op(i), Target());
      append_ = ok;
    }
  }
  if (form_ == kReturn && top) run_ = kRunReturn;
  else if (HoldsPart()) run_ = kRunPart;
  else if (form_ == kExpr && assignOp_ == 0 && HasTarget() && top && !append_) run_ = kRunStore;
  else if (stepOnly_) run_ = kRunStep;
  else run_ = kRunForm;
  return d;
}

int Snt::ParseCompound(int* idx, const zchar* word) {
  struct Kw {
    const zchar* word;
    int ctxErr;
  };
  static constexpr Kw kKw[] = {{u"if", kE_IfCtx}, {u"for", kE_ForCtx}, {u"while", kE_WhileCtx},
                               {u"do", kE_DoCtx}, {u"switch", kE_SwitchCtx}};
  int ok = 1;
  for (const Kw& k : kKw) {
    if (word[0] != k.word[0] || TxtCmp(word, k.word) != 0) continue;
    if (context_ != 0) {
      ErrAt(k.ctxErr, 100, *idx);
      ok = 0;
    }
    ++*idx;
    if (k.word[0] == 'i') part_ = NewChild<If>(*idx);
    else if (k.word[0] == 'f') part_ = NewChild<For>(*idx);
    else if (k.word[0] == 'w') part_ = NewChild<While>(*idx);
    else if (k.word[0] == 'd') part_ = NewChild<Do>(*idx);
    else part_ = NewChild<Switch>(*idx);
    form_ = kCompound;
    ok &= part_->Parse(idx);
    return ok;
  }
  return -1;
}

// stmt -> var | return | break | continue | "{" block "}" | compound | name op rvalue | rvalue
int Snt::Parse(int* idx) {
  TokTbl& t = *Toks();
  first_ = *idx;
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
  if (w[0] == 'v' && TxtCmp(w, u"var") == 0) {
    if (context_ == 1) {
      ErrAt(kE_VarCtx, 100, i);
      ok = 0;
    }
    ++*idx;
    if (*idx < t.Count() && ParseRef(t.Txt(*idx), 0)) {
      ErrAt(kE_VarUsed, 105, *idx);
      ok = 0;
    }
    form_ = kVar;
    ::new (&items_) NodeList<SntBase>();
    listLocals_ = nullptr;
    ReserveLevels();
    ScopeRec* s = t.scope;
    Script2* outer = s ? s->SetList(this) : nullptr;
    ok &= ParseItems(idx);
    if (s) s->SetList(outer);
  } else if (w[0] == 'r' && TxtCmp(w, u"return") == 0) {
    if (context_ != 0) {
      ErrAt(kE_ReturnCtx, 100, i);
      ok = 0;
    }
    form_ = kReturn;
    ++*idx;
    if (!t.IsChr(*idx, ';')) {
      expr_ = NewChild<RValue>(*idx);
      ok &= expr_->Parse(idx);
    }
  } else if ((w[0] == 'b' && TxtCmp(w, u"break") == 0) || (w[0] == 'c' && TxtCmp(w, u"continue") == 0)) {
    const bool brk = w[0] == 'b';
    if (context_ != 0) {
      ErrAt(brk ? kE_BreakCtx : kE_ContinueCtx, 100, i);
      ok = 0;
    }
    form_ = brk ? kBreak : kContinue;
    ++*idx;
  } else if (w[0] == '{' && !w[1]) {
    if (context_ != 0) {
      ErrAt(kE_BlockCtx, 100, i);
      ok = 0;
    }
    simple = false;
    form_ = kBlock;
    ++*idx;
    part_ = NewChild<GrpSnt>(*idx);
    ok &= part_->Parse(idx);
    if (t.IsChr(*idx, '}')) {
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
    const int op = AssignOp(t, i + 1);
    const zchar n1 = t.First(i + 1);
    const bool term = i + 1 < t.Count() && (n1 == ';' || n1 == ',' || n1 == ')' || n1 == '}');
    if (op < 0 && (!term || context_ == 0)) {
      form_ = kExpr;
      expr_ = NewChild<RValue>(i);
      ok &= expr_->Parse(idx);
    } else {
      SetTarget(ParseRef(t.Txt(i), 1));
      if (!HasTarget()) {
        ErrAt(kE_NotVar, 109, i);
        ok = 0;
      }
      ++*idx;
      if (op >= 0) {
        form_ = kExpr;
        assignOp_ = op;
        ++*idx;
        expr_ = NewChild<RValue>(*idx);
        ok &= expr_->Parse(idx);
      } else {
        form_ = kBare;
      }
    }
  }
  if (simple && context_ == 0 && !t.IsChr(*idx, ';')) {
    ErrAt(kE_Semicolon, 107, *idx);
    ok = 0;
  }
  end_ = *idx;
  --t.depth;
  return ok;
}

// A breakpoint mark on any token of the statement's first line.
bool Snt::BreakHere(int line) const {
  const TokTbl& t = *Toks();
  for (int i = first_; i < end_ && i < t.Count() && t.Line(i) == line; ++i)
    if (t.Stop(i)) return true;
  return false;
}

// Apart from ExecStmt, so that a pass that cannot stop pays none of its set-up.
int Snt::ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) {
  bool fresh = false;
  if (p.direct && !p.dbg) return ExecLean(f, p, restart, done, flow, res, &fresh);
  return ExecStmt(f, p, restart, done, flow, res);
}

int Snt::ExecStmt(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) {
  int ret;
  if (Begin(f, restart, done, &ret)) return ret;
  int& run = St(f, kRun);
  if (p.mode == kModeOneStep && *p.steps > 0 && run == 0) {
    *done = 0;
    return 1;
  }
  ScrDebug* dbg = p.dbg;
  const int mode = p.mode;
  const int line = dbg ? Line() : 0;
  if (dbg && run <= 1) {
    const bool lines = mode == kModeRun || mode == kModeCont || mode == kModeStepOver ||
                       mode == kModeStepInto;
    if (lines && dbg->GetStopLine() != line) dbg->SetStopLine(line);
    const bool stepping = mode == kModeStepOver || mode == kModeStepInto;
    if (!dbg->GetNoStop() && run == 0 &&
        (BreakHere(line) ||
         (stepping && dbg->GetPrvLine() != 0 && dbg->GetPrvLine() != dbg->GetStopLine()))) {
      if (mode == kModeStepCall) dbg->SetStopLine(line);
      run = 1;
      dbg->SetStopped(1);
      *done = 0;
      ListDbgVars(this, f, dbg);
      return 1;
    }
  }
  if (run <= 1) {
    run = 2;
    if (dbg) dbg->SetPrvLine(dbg->GetStopLine());
  }
  *flow = kFlowNone;
  *done = 1;
  bool stopped = false;
  int r = 1;
  // Memory that runs out inside the statement fails it, and with it the running script.
  try {
    r = ExecForm(f, p, done, flow, res, &stopped);
  } catch (const std::bad_alloc&) {
    ScrRaiseFault(kErrNoMemory, kMsgNoMemory);
    stopped = false;
    *done = 1;
    St(f, kInProg) = 0;
    r = 0;
  }
  if (stopped) return 1;
  if (TakeFaultAt(first_)) r = 0;
  St(f, kOk) = St(f, kOk) && r;
  if (dbg) dbg->SetPrvLine(line);
  if (form_ == kReturn) *flow = kFlowReturn;
  else if (form_ == kBreak) *flow = kFlowBreak;
  else if (form_ == kContinue) *flow = kFlowContinue;
  return Finish(f, done, p.steps);
}

// The words and steps ExecStmt keeps around the form's work, without its one-step and
// debugger checks; work(restart, &done) runs the nested part.
template <class Work>
[[gnu::always_inline]] inline int Snt::LeanRun(Frame& f, int restart, int* done, int* flow, int* steps,
                                                Work&& work) {
  int ret;
  int* const w = &St(f, 0);
  if (Begin(w, restart, done, &ret)) return ret;
  // Read before the work, which runs nested nodes on their own words alone: after a
  // restart it is the 1 Begin wrote, so the store below needs no load.
  const int okIn = w[kOk];
  const int sub = w[kInProg] ? 0 : 1;
  w[kRun] = 2;
  *flow = kFlowNone;
  *done = 1;
  int d = 1, r;
  try {
    r = work(sub, &d);
  } catch (const std::bad_alloc&) {
    ScrRaiseFault(kErrNoMemory, kMsgNoMemory);
    d = 1;
    r = 0;
  }
  w[kInProg] = !d;
  if (!d) {
    *done = 0;
    return 1;
  }
  if (TakeFaultAt(first_)) r = 0;
  const int ok = okIn && r;
  w[kOk] = ok;
  if (form_ == kReturn) *flow = kFlowReturn;
  w[kRun] = kStateDone;
  ++*steps;
  return ok;
}

// A block's own level is called straight, as the wrapper of most loop bodies. *fresh is
// kept only when the run ends normally; false stands for what is not known.
int Snt::ExecLean(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res, bool* fresh) {
  if (LeanExpr()) return ExecExpr(f, p, restart, done, flow, res, fresh);
  const bool renewed = *fresh;
  *fresh = false;
  if (run_ != kRunPart) return ExecStmt(f, p, restart, done, flow, res);
  return LeanRun(f, restart, done, flow, p.steps, [&](int sub, int* d) {
    if (part_->IsDirect()) return part_->RunDirect(f, p, flow, res);
    if (form_ != kBlock) return part_->ExecIn(f, p, sub, d, flow, res);
    bool kept = renewed;
    const int r = static_cast<GrpSnt*>(part_)->ExecList(f, p, sub, d, flow, res, &kept);
    *fresh = kept;
    return r;
  });
}

// A value that goes to a variable or the result cell leaves the scratch cell alone: from a
// restart, it is then as renewed.
[[gnu::always_inline]] inline int Snt::ExprPass(Frame& f, const Pass& p, int restart, int* done, int* flow,
                                                 Variable* res, bool* fresh) {
  const bool renewed = *fresh;
  *fresh = false;
  return LeanRun(f, restart, done, flow, p.steps, [&](int sub, int* d) {
    Variable& tmp = f.scratch;
    if (sub && !renewed) tmp.Renew();
    Variable* into = form_ == kReturn ? res : assignOp_ == 0 && HasTarget() ? TargetIn(f) : &tmp;
    // The top node straight: the expression's entry would only hand the pass on to it.
    Valor* top = expr_->Top();
    const int r = top ? top->Run(f, p, sub, d, into) : expr_->Run(f, p, sub, d, into);
    if (*d && assignOp_ > 0 && HasTarget()) Assign(f, &tmp);
    *fresh = sub && into != &tmp;
    return r;
  });
}

// Out of line, so that ExecLean's block run keeps the whole pass inlined as well.
[[gnu::noinline]] int Snt::ExecExpr(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res,
                                    bool* fresh) {
  return ExprPass(f, p, restart, done, flow, res, fresh);
}

void Snt::Assign(Frame& f, Variable* v) const {
  Variable* t = TargetIn(f);
  const double a = t->GetDbl(), b = v->GetDbl();
  switch (assignOp_) {
    case 1: t->SetDbl(a + b); break;
    case 2: t->SetDbl(a - b); break;
    case 3: t->SetDbl(a * b); break;
    case 4: t->SetDbl(a / b); break;
    default: t->SetInt(IntRem(DblToInt(a), v->GetInt())); break;
  }
  if (t->IsByRef() && t->GetLink()) t->GetLink()->CopyFrom(t);
}

int Snt::ExecForm(Frame& f, const Pass& p, int* done, int* flow, Variable* res, bool* stoppedOut) {
  bool& stopped = *stoppedOut;
  int r = 1;
  switch (form_) {
    case kVar: {
      int fl = 0, d = 1;
      r = ExecLevel(f, p, 1, St(f, kInProg) ? 0 : 1, &d, &fl, res);
      St(f, kInProg) = !d;
      if (!d) {
        stopped = true;
        *done = 0;
        r = 1;
      }
      break;
    }
    case kBlock:
      r = Sub(f, part_, p, done, flow, res, &stopped);
      break;
    case kCompound:
      r = Sub(f, part_, p, done, flow, res, &stopped);
      break;
    case kExpr:
    case kReturn: {
      if (!expr_) {
        if (form_ == kReturn) res->SetTxt(u"");
        break;
      }
      const bool inProg = St(f, kInProg);
      Variable& tmp = f.scratch;
      if (!inProg) tmp.Renew();
      Variable* into = form_ == kReturn ? res : assignOp_ == 0 && HasTarget() ? TargetIn(f) : &tmp;
      int d = 1;
      r = expr_->Run(f, p, inProg ? 0 : 1, &d, into);
      St(f, kInProg) = !d;
      if (!d) {
        stopped = true;
        *done = 0;
        break;
      }
      if (assignOp_ > 0 && HasTarget()) Assign(f, &tmp);
      break;
    }
    case kBare:
      if (HasTarget()) TargetIn(f)->SetTxt(u"");
      break;
    case kBreak:
    case kContinue:
      break;
  }
  return r;
}

// The debugger's lines as the resumable run keeps them; a direct run never stops.
int Snt::RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) {
  ScrDebug* dbg = p.dbg;
  const int line = dbg ? Line() : 0;
  if (dbg) {
    if ((p.mode == kModeRun || p.mode == kModeCont) && dbg->GetStopLine() != line) dbg->SetStopLine(line);
    dbg->SetPrvLine(dbg->GetStopLine());
  }
  *flow = kFlowNone;
  int r;
  try {
    switch (run_) {
      case kRunReturn: r = expr_->Top()->Calc(f, p, res); break;
      case kRunPart: r = part_->RunDirect(f, p, flow, res); break;
      case kRunStore: r = expr_->Top()->Calc(f, p, TargetIn(f)); break;
      case kRunStep: expr_->Top()->Num(f, p, &r); break;
      default: r = RunForm(f, p, flow, res); break;
    }
  } catch (const std::bad_alloc&) {
    ScrRaiseFault(kErrNoMemory, kMsgNoMemory);
    r = 0;
  }
  if (TakeFaultAt(first_)) r = 0;
  if (dbg) dbg->SetPrvLine(line);
  if (form_ == kReturn) *flow = kFlowReturn;
  else if (form_ == kBreak) *flow = kFlowBreak;
  else if (form_ == kContinue) *flow = kFlowContinue;
  return r;
}

// RunDirect's cases as steps: the value of a return or a store is only read as a number.
bool Snt::EmitFun(FlatFun& out) const {
  if (form_ == kCompound || form_ == kBlock) return part_ && EmitFunStep(part_, out);
  Valor* top = Top();
  FlatFun::Step s;
  if (form_ == kReturn) {
    if (expr_ && !top) return false;
    s.kind = FlatFun::Step::kReturn;
    if (top && !(s.prog = out.Prog(top))) return false;
    out.Add(s);
    return true;
  }
  if (form_ != kExpr || assignOp_ != 0 || targetKind_ != VarRef::kFrame || !top || append_) return false;
  s.kind = FlatFun::Step::kStore;
  s.reg = targetSlot_;
  if (!(s.prog = out.Prog(top))) return false;
  out.Add(s);
  return true;
}

// The cases of RunDirect that can neither fail nor allocate nor leave a flow code: a store
// of a number computed flat from constants and the activation's variables, a step, and
// blocks of them.
bool Snt::EmitFlat(FlatLoop& out) const {
  const bool block = form_ == kCompound || form_ == kBlock;
  if (block) return part_ && part_->Kind() == kNodeBlock && static_cast<const GrpSnt*>(part_)->EmitFlat(out);
  if (form_ != kExpr) return false;
  Valor* top = Top();
  if (assignOp_ == 0 && HasTarget() && top && !append_) {
    if (!top->NumericResult()) return false;  // a copy of a value (a text may allocate)
    std::unique_ptr<NumOp[]> prog = FlatLoop::Flat(top);
    if (!prog) return false;
    FlatLoop::Item it;
    it.target = Target();
    if (dynamic_cast<const MasMenos*>(top)) {  // its Calc stores the number as a double
      it.kind = FlatLoop::Item::kSetDbl;
      it.prog = prog.get();
      out.progs.push_back(std::move(prog));
    } else {
      it.kind = FlatLoop::Item::kCalc;
      it.node = top;
    }
    out.items.push_back(it);
    return true;
  }
  // The step alone (ValorVar::CalcNum with its value unused); a literal takes none.
  if (!stepOnly_ || !top || top->Kind() != kNodeValorVar) return false;
  const auto* var = static_cast<const ValorVar*>(top);
  if (var->IsLiteral() || !var->HasStep()) return false;
  FlatLoop::Item it;
  it.kind = FlatLoop::Item::kStep;
  it.target = var->Ref();
  it.step = static_cast<const MasMas*>(var->Op(0));
  out.items.push_back(it);
  return true;
}

int Snt::RunForm(Frame& f, const Pass& p, int* flow, Variable* res) {
  switch (form_) {
    case kVar: {
      int fl = 0;
      return RunListDirect(f, items_, 0, p, &fl, res, false);
    }
    case kBlock:
      return part_->RunDirect(f, p, flow, res);
    case kCompound:
      return part_->RunDirect(f, p, flow, res);
    case kExpr:
    case kReturn: {
      if (!expr_) {
        if (form_ == kReturn) res->SetTxt(u"");
        return 1;
      }
      if (form_ == kReturn) return expr_->Calc(f, p, res);
      if (assignOp_ == 0 && HasTarget()) {
        if (append_) return RunAppend(f, p);
        return expr_->Calc(f, p, TargetIn(f));
      }
      if (assignOp_ > 0 && assignOp_ < 5 && HasTarget()) {
        int ok = 1;
        const double b = expr_->CalcNum(f, p, &ok);
        Variable* t = TargetIn(f);
        const double a = t->GetDbl();
        switch (assignOp_) {
          case 1: t->SetDbl(a + b); break;
          case 2: t->SetDbl(a - b); break;
          case 3: t->SetDbl(a * b); break;
          default: t->SetDbl(a / b); break;
        }
        if (t->IsByRef() && t->GetLink()) t->GetLink()->CopyFrom(t);
        return ok;
      }
      // A step whose value nobody reads: the step alone.
      Valor* top = expr_->Top();
      if (assignOp_ < 0 && top && top->Kind() == kNodeValorVar && static_cast<ValorVar*>(top)->HasStep()) {
        int ok = 1;
        top->Num(f, p, &ok);
        return ok;
      }
      Variable& tmp = f.scratch;
      tmp.Renew();
      const int ok = expr_->Calc(f, p, &tmp);
      if (assignOp_ > 0 && HasTarget()) Assign(f, &tmp);
      return ok;
    }
    case kBare:
      if (HasTarget()) TargetIn(f)->SetTxt(u"");
      return 1;
    case kBreak:
    case kContinue:
      return 1;
  }
  return 1;
}

// t = t & piece & ...: the join of t's text and the pieces, made in t. The value is the
// one the join builds (each partial join decoded); the pieces cannot reach t, so t may
// take the pieces as they come. A t that is not a plain text is joined the usual way.
int Snt::RunAppend(Frame& f, const Pass& p) {
  Variable* t = TargetIn(f);
  if (!t->IsPlainTxt()) return expr_->Calc(f, p, t);
  if (!t->IsSettled()) t->SetTxt(t->GetTxt());  // the join starts from t's text stored again
  Valor* join = expr_->Expr();
  Variable& tmp = f.scratch;
  int ok = 1;
  for (int i = 1; i < join->OpCount(); ++i) {
    Valor* piece = join->Op(i);
    int r = 1;
    const zchar* s;
    if (piece->Kind() == kNodeValorVar) {
      s = static_cast<ValorVar*>(piece)->CalcTxt(f, p, &tmp, &r);
    } else {
      tmp.Renew();
      r = piece->Calc(f, p, &tmp);
      s = tmp.GetTxt();
    }
    t->AppendJoin(s, TxtLen(s));
    ok = ok && r;
    if (!ok) break;
  }
  return ok;
}

// ---- var lists ---------------------------------------------------------------------------
int Snt::ParseItems(int* idx) { return ParseList(this, items_, idx, 1); }

// The words of the two levels follow the statement's own four.
void Snt::ReserveLevels() {
  Code* code = GetCode();
  if (code->AddInts(8) != st_ + 4) st_ = code->AddInts(12);
}

// Level 1 runs level 2 as a nested part; level 2 runs the items from the saved one.
int Snt::ExecLevel(Frame& f, const Pass& p, int level, int restart, int* done, int* flow, Variable* res) {
  const int at = 4 * level;
  int ret;
  if (Begin(f, restart, done, &ret, at)) return ret;
  if (OneStepWait(p, done)) return 1;
  if (level == 1) {
    int d = 1;
    const int r = ExecLevel(f, p, 2, St(f, kInProg, at) ? 0 : 1, &d, flow, res);
    St(f, kInProg, at) = !d;
    if (!d) {
      *done = 0;
      return 1;
    }
    St(f, kOk, at) = St(f, kOk, at) && r;
  } else if (!RunList(f, items_, p, done, flow, res, false, at)) {
    return 1;
  }
  return Finish(f, done, p.steps, at);
}

// ---- if ----------------------------------------------------------------------------------
If::If(int first, TokTbl* toks, Script2* parent, ScrPage page) : SntBase(first, toks, parent, page) {
  kind_ = kNodeIf;
  Reserve(5);
}

If::If(const If& src, Script2* parent, ScrPage page) : SntBase(src, parent, page) {
  Reserve(5);
  if (src.cond_) cond_ = src.cond_->Clone(this, page);
  if (src.then_) then_ = NewNode<Snt>(src.then_->Toks(), *src.then_, this, page);
  if (src.else_) else_ = NewNode<Snt>(src.else_->Toks(), *src.else_, this, page);
}

If::~If() {
  delete cond_;
  delete then_;
  delete else_;
}

bool If::Prepare() {
  bool d = cond_ ? cond_->Prepare() : true;
  if (then_) d = then_->Prepare() && d;
  if (else_) d = else_->Prepare() && d;
  direct_ = d;
  return d;
}

int If::Parse(int* idx) {
  TokTbl& t = *Toks();
  first_ = *idx;
  int ok = 1;
  if (t.IsChr(*idx, '(')) ++*idx;
  else {
    ErrAt(kE_IfOpen, 118, *idx);
    ok = 0;
  }
  cond_ = Condicional::Make(idx, this, &ok);
  if (t.IsChr(*idx, ')')) ++*idx;
  else {
    ErrAt(kE_IfClose, 117, *idx);
    ok = 0;
  }
  then_ = NewChild<Snt>(*idx, 0);
  ok &= then_->Parse(idx);
  while (t.IsChr(*idx, ';')) ++*idx;
  if (t.Is(*idx, u"else")) {
    ++*idx;
    else_ = NewChild<Snt>(*idx, 0);
    if (!else_->Parse(idx)) ok = 0;
  }
  end_ = *idx;
  return ok;
}

int If::ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) {
  int ret;
  if (Begin(f, restart, done, &ret)) return ret;
  if (OneStepWait(p, done)) return 1;
  bool stopped = false;
  int& value = St(f, kAux);
  if (St(f, kRun) == 0) {
    Variable& tmp = f.scratch;
    if (!St(f, kInProg)) tmp.Renew();
    const int r = SubEval(f, cond_, p, done, &tmp, &stopped);
    if (stopped) return 1;
    St(f, kOk) = St(f, kOk) && r;
    value = DblToInt(tmp.GetDbl());
    St(f, kRun) = 2;
  }
  if (Snt* branch = value ? then_ : else_) {
    const int r = Sub(f, branch, p, done, flow, res, &stopped);
    if (stopped) return 1;
    St(f, kOk) = St(f, kOk) && r;
  }
  return Finish(f, done, p.steps);
}

int If::RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) {
  int ok = 1;
  const int value = DblToInt(cond_->Num(f, p, &ok));
  if (TakeFaultAt(cond_->First())) ok = 0;
  if (Snt* branch = value ? then_ : else_) ok = branch->RunDirect(f, p, flow, res) && ok;
  return ok;
}

bool If::EmitFun(FlatFun& out) const {
  FlatFun::Step test;
  test.kind = FlatFun::Step::kIfNot;
  if (!(test.prog = out.Prog(cond_))) return false;
  const int at = out.Add(test);
  if (then_ && !then_->EmitFun(out)) return false;
  if (!else_) {
    out.SetTarget(at, out.Here());
    return true;
  }
  FlatFun::Step jump;
  jump.kind = FlatFun::Step::kJump;
  const int over = out.Add(jump);
  out.SetTarget(at, out.Here());
  if (!else_->EmitFun(out)) return false;
  out.SetTarget(over, out.Here());
  return true;
}

// ---- Loops -------------------------------------------------------------------------------
Loop::Loop(int first, TokTbl* toks, Script2* parent, ScrPage page, int kind)
    : SntBase(first, toks, parent, page) {
  kind_ = kind;
  Reserve(5);
}

Loop::Loop(const Loop& src, Script2* parent, ScrPage page)
    : SntBase(src, parent, page), locals_(src.locals_, src.GetCode(), GetCode()) {
  Reserve(5);
  if (src.init_) init_ = NewNode<Snt>(src.init_->Toks(), *src.init_, this, page);
  if (src.cond_) cond_ = src.cond_->Clone(this, page);
  if (src.step_) step_ = NewNode<Snt>(src.step_->Toks(), *src.step_, this, page);
  if (src.body_) body_ = NewNode<Snt>(src.body_->Toks(), *src.body_, this, page);
}

Loop::~Loop() {
  delete init_;
  delete cond_;
  delete step_;
  delete body_;
}

VarRef Loop::AddRef(const zchar* name, const Code*) {
  NoteHeld();
  return Declare(this, locals_, name);
}

VarRef Loop::FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) {
  return locals_.Find(name, len, create, localOnly, parent_, locals_.Count() ? GetCode() : nullptr, code);
}

bool Loop::ListDbg(Frame& f, ScrDebug* dbg) {
  locals_.List(f, dbg);
  return false;
}

bool Loop::Prepare() {
  condNumeric_ = cond_ && cond_->NumericResult();
  flat_ = FlatState::kLater;
  bool d = true;
  if (init_) d = init_->Prepare() && d;
  if (cond_) d = cond_->Prepare() && d;
  if (step_) d = step_->Prepare() && d;
  if (body_) d = body_->Prepare() && d;
  direct_ = d;
  return d;
}

int Loop::Parse(int* idx) {
  first_ = *idx;
  const ScopeRec::Opened scope(Toks()->scope, &locals_);
  int ok = kind_ == kNodeFor ? ParseFor(idx) : kind_ == kNodeWhile ? ParseWhile(idx) : ParseDo(idx);
  end_ = *idx;
  return ok;
}

namespace {
// A punctuation token the statement grammar requires; reported when missing.
int Expect(Script2* self, TokTbl& t, int* idx, zchar tok, int site, int code) {
  if (t.IsChr(*idx, tok)) {
    ++*idx;
    return 1;
  }
  self->ErrAt(site, code, *idx);
  return 0;
}
}  // namespace

int Loop::ParseFor(int* idx) {
  TokTbl& t = *Toks();
  int ok = Expect(this, t, idx, '(', kE_ForOpen, 118);
  init_ = NewChild<Snt>(*idx, 2);
  ok &= init_->Parse(idx);
  ok &= Expect(this, t, idx, ';', kE_ForSemi1, 107);
  cond_ = Condicional::Make(idx, this, &ok);
  ok &= Expect(this, t, idx, ';', kE_ForSemi2, 107);
  step_ = NewChild<Snt>(*idx, 1);
  ok &= step_->Parse(idx);
  ok &= Expect(this, t, idx, ')', kE_ForClose, 117);
  body_ = NewChild<Snt>(*idx, 0);
  ok &= body_->Parse(idx);
  return ok;
}

int Loop::ParseWhile(int* idx) {
  TokTbl& t = *Toks();
  int ok = Expect(this, t, idx, '(', kE_WhileOpen, 118);
  cond_ = Condicional::Make(idx, this, &ok);
  ok &= Expect(this, t, idx, ')', kE_WhileClose, 117);
  body_ = NewChild<Snt>(*idx, 0);
  ok &= body_->Parse(idx);
  return ok;
}

int Loop::ParseDo(int* idx) {
  TokTbl& t = *Toks();
  int ok = 1;
  if (!t.IsChr(*idx, '{')) {
    ErrAt(kE_DoBrace, 102, *idx);
    ok = 0;
  }
  body_ = NewChild<Snt>(*idx, 0);
  ok &= body_->Parse(idx);
  if (!t.Is(*idx, u"while")) return ok;  // no condition: repeats until break or return
  ++*idx;
  ok &= Expect(this, t, idx, '(', kE_DoOpen, 118);
  cond_ = Condicional::Make(idx, this, &ok);
  ok &= Expect(this, t, idx, ')', kE_DoClose, 117);
  return ok;
}

// The phases run in a circle: init once, then condition, body, step for `for` and
// `while`; body, condition for `do`.
int Loop::ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) {
  int ret;
  if (Begin(f, restart, done, &ret)) return ret;
  int* const w = &St(f, 0);  // see Begin
  int& phase = w[kAux];
  if (restart) phase = kind_ == kNodeFor ? 0 : kind_ == kNodeDo ? 2 : 1;
  if (OneStepWait(p, done)) return 1;
  bool stopped = false;
  int& ok = w[kOk];
  Variable& tmp = f.scratch;
  if (phase == 0) {
    int fl = 0;
    if (!w[kInProg]) tmp.Renew();
    const int r = Sub(f, init_, p, done, &fl, &tmp, &stopped);
    if (stopped) return 1;
    ok = ok && r;
    phase = 1;
  }
  *flow = kFlowNone;
  // A pass that cannot stop runs the condition and step straight: flat when they are, and
  // through their nodes while a fault waits for one of them to report it. Its body takes
  // the lean run, which skips the renew of a scratch cell renewed with nothing run since.
  const bool lean = p.direct && !p.dbg;
  const FlatLoop* flat = lean && !direct_ ? Flat(f) : nullptr;
  const bool passes = flat && !body_->IsDirect();
  bool fresh = false;
  while (ok) {
    if (phase == 1 && passes && !w[kInProg]) {
      const int r = FlatPasses(f, p, *flat, done, flow, res);
      if (r == 0) return 1;
      if (r > 0) break;
    }
    // A condition or step that a one-step pass stopped part-way resumes by its node, which
    // clears the mark of a part in progress: a straight run would leave it to the body.
    if (phase == 1) {
      const bool straight = !w[kInProg], renewed = fresh;
      fresh = false;
      if (flat && straight && !ScrFaultWaiting()) {
        if (!renewed) tmp.Renew();
        fresh = true;  // the flat condition reads variables alone
        if (!flat->Holds(f)) break;
      } else if (cond_ && straight && p.direct && cond_->IsDirect()) {  // what Step would run, read as RunDirect reads it
        tmp.Renew();
        int r = 1;
        const int value = CondValue(f, p, &r);
        if (TakeFaultAt(cond_->First())) r = 0;
        ok = ok && r;
        if (value == 0) break;
      } else if (cond_) {
        if (!w[kInProg]) tmp.Renew();
        const int r = SubEval(f, cond_, p, done, &tmp, &stopped);
        if (stopped) return 1;
        ok = ok && r;
        if (tmp.GetInt() == 0) break;
      } else if (kind_ != kNodeDo) {
        break;
      }
      phase = 2;
    }
    if (phase == 2) {
      *flow = kFlowNone;
      int r;
      if (lean && !body_->IsDirect()) {
        int d = 1;
        r = body_->ExecLean(f, p, w[kInProg] ? 0 : 1, &d, flow, res, &fresh);
        w[kInProg] = !d;
        if (!d) {
          *done = 0;
          return 1;
        }
      } else {
        r = Sub(f, body_, p, done, flow, res, &stopped);
        if (stopped) return 1;
        fresh = false;
      }
      ok = ok && r;
      if (*flow == kFlowReturn) break;
      const bool brk = *flow == kFlowBreak;
      *flow = kFlowNone;
      if (brk) break;
      phase = step_ ? 3 : 1;
    }
    if (phase == 3) {
      int fl = 0;
      const bool straight = !w[kInProg];
      const bool renewed = fresh;
      fresh = false;
      if (flat && straight && !ScrFaultWaiting()) {
        if (!renewed) tmp.Renew();
        flat->RunItems(f, p);
        fresh = true;  // nodes alone: only statements use the scratch cell
      } else if (straight && p.direct && step_->IsDirect()) {  // cannot stop: no progress to keep
        tmp.Renew();
        ok = step_->RunDirect(f, p, &fl, &tmp) && ok;
      } else {
        if (!w[kInProg]) tmp.Renew();
        const int r = Sub(f, step_, p, done, &fl, &tmp, &stopped);
        if (stopped) return 1;
        ok = ok && r;
      }
      phase = 1;
    }
  }
  return Finish(f, done, p.steps);
}

// From the condition on: the words, renews and steps of the passes above, which only the
// body can stop here. 0: the body stopped part-way; 1: the loop is over; -1: a fault waits
// for a node of the condition or step to report it, at the phase the word names.
// The loop's ok word is set on entry (the general loop runs only while it is) and only a
// failed body clears it; its phase word is 1 on entry and written only where a pass
// leaves otherwise: the body runs nested nodes on their own words alone.
int Loop::FlatPasses(Frame& f, const Pass& p, const FlatLoop& flat, int* done, int* flow, Variable* res) {
  int* const w = &St(f, 0);
  Variable& tmp = f.scratch;
  bool fresh = false;
  for (;;) {
    if (ScrFaultWaiting()) return -1;
    if (!fresh) tmp.Renew();
    fresh = true;  // the flat condition reads variables alone
    if (!flat.Holds(f)) return 1;
    *flow = kFlowNone;
    int d = 1, r;
    if (body_->LeanExpr()) {
      r = body_->ExprPass(f, p, 1, &d, flow, res, &fresh);
    } else {
      // Apart, so that the inlined pass keeps its own in registers.
      bool kept = fresh;
      int dd = 1;
      r = body_->ExecLean(f, p, 1, &dd, flow, res, &kept);
      fresh = kept;
      d = dd;
    }
    if (!d) {
      w[kAux] = 2;
      w[kInProg] = 1;
      *done = 0;
      return 0;
    }
    if (!r) w[kOk] = 0;
    if (*flow == kFlowReturn || *flow == kFlowBreak) {
      w[kAux] = 2;
      if (*flow == kFlowBreak) *flow = kFlowNone;
      return 1;
    }
    *flow = kFlowNone;
    if (step_) {
      if (ScrFaultWaiting()) {
        w[kAux] = 3;
        return -1;
      }
      if (!fresh) tmp.Renew();
      flat.RunItems(f, p);
      fresh = true;  // nodes alone: only statements use the scratch cell
    }
    if (!r) return 1;
  }
}

// The condition's integer: a number straight from the condition when it always gives one
// (its integer is the number truncated), else read from the value.
int Loop::CondValue(Frame& f, const Pass& p, int* ok) const {
  if (condNumeric_) return DblToInt(cond_->Num(f, p, ok));
  Variable& tmp = f.scratch;
  tmp.Renew();
  *ok = cond_->Calc(f, p, &tmp);
  return tmp.GetInt();
}

const FlatLoop* Loop::Flat(Frame& f) {
  if (flat_ == FlatState::kKept) return f.GetCode()->LoopAt(st_);
  if (flat_ == FlatState::kNone) return nullptr;
  flat_ = FlatState::kNone;
  // Without a condition a do loop ends only by a break, which a flat body has not.
  if (!cond_ || !condNumeric_ || !body_) return nullptr;
  try {
    auto loop = std::make_unique<FlatLoop>();
    loop->cond = FlatLoop::Flat(cond_);
    if (!loop->cond) return nullptr;
    // Without the body's items the condition and step are kept alone, around the body's
    // node: a loop that is not direct runs its body resumably.
    loop->whole = direct_ && body_->EmitFlat(*loop);
    if (!loop->whole) {
      loop->items.clear();  // what a body that failed part-way had added
      loop->progs.clear();
    }
    if (step_ && !step_->EmitFlat(*loop)) return nullptr;
    loop->FindTest();
    if (loop->whole) loop->Compile();
    const FlatLoop* kept = f.GetCode()->SetLoop(st_, std::move(loop));
    if (kept) flat_ = FlatState::kKept;
    return kept;
  } catch (const std::bad_alloc&) {
    return nullptr;  // the nodes run it
  }
}

int Loop::RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) {
  int ok = 1;
  Variable& tmp = f.scratch;
  if (kind_ == kNodeFor && init_) {  // init and step cannot return: their result cell is not read
    int fl = 0;
    ok = init_->RunDirect(f, p, &fl, &tmp) && ok;
  }
  *flow = kFlowNone;
  // Flat: every statement gives 1 and no flow, and no fault can wait for one to report it.
  // The condition and step alone are flat while no fault waits for one of them.
  const FlatLoop* flat = ok && !p.dbg ? Flat(f) : nullptr;
  if (flat && flat->whole && !ScrFaultWaiting()) {
    flat->Run(f, p, kind_ == kNodeDo);
    return ok;
  }
  if (flat && flat->whole) flat = nullptr;
  bool first = kind_ == kNodeDo;
  while (ok) {
    if (!first) {
      if (flat && !ScrFaultWaiting()) {
        if (!flat->Holds(f)) break;
      } else if (cond_) {
        int r = 1;
        const int value = CondValue(f, p, &r);
        if (TakeFaultAt(cond_->First())) r = 0;
        ok = ok && r;
        if (value == 0) break;
      } else if (kind_ != kNodeDo) {
        break;
      }
    }
    first = false;
    *flow = kFlowNone;
    ok = body_->RunDirect(f, p, flow, res) && ok;
    if (*flow == kFlowReturn) break;
    const bool brk = *flow == kFlowBreak;
    *flow = kFlowNone;
    if (brk) break;
    if (flat && !ScrFaultWaiting()) {
      flat->RunItems(f, p);
    } else if (step_) {
      int fl = 0;
      ok = step_->RunDirect(f, p, &fl, &tmp) && ok;
    }
  }
  return ok;
}

// ---- switch ------------------------------------------------------------------------------
Switch::Switch(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : SntBase(first, toks, parent, page) {
  kind_ = kNodeSwitch;
  Reserve(4);
}

Switch::Switch(const Switch& src, Script2* parent, ScrPage page)
    : SntBase(src, parent, page), cases_(src.cases_), subjectName_(src.subjectName_) {
  Reserve(4);
  for (GrpSnt* b : src.blocks_) blocks_.push_back(NewNode<GrpSnt>(b->Toks(), *b, this, page));
  if (src.subject_) subject_ = FindRef(subjectName_.c_str(), -1, 0, 0, GetCode());
}

Switch::~Switch() {
  for (GrpSnt* b : blocks_) delete b;
}

bool Switch::Prepare() {
  bool d = true;
  for (GrpSnt* b : blocks_) d = b->Prepare() && d;
  direct_ = d;
  return d;
}

int Switch::Parse(int* idx) {
  TokTbl& t = *Toks();
  first_ = *idx;
  NoteHeld();  // its labels, blocks and subject name
  int ok = Expect(this, t, idx, '(', kE_SwOpen, 118);
  subjectName_ = t.Txt(*idx);
  subject_ = *idx < t.Count() ? FindRef(subjectName_.c_str(), -1, 0, 0, GetCode()) : VarRef();
  if (!subject_) {
    ErrAt(kE_SwVar, 100, *idx);
    ok = 0;
  }
  if (*idx < t.Count()) ++*idx;
  ok &= Expect(this, t, idx, ')', kE_SwClose, 117);
  if (!t.IsChr(*idx, '{')) {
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
      if (!Expect(this, t, idx, ':', kE_CaseColon, 108)) {
        ok = 0;
        break;
      }
    } else if (t.Is(*idx, u"default")) {
      ++*idx;
      if (!Expect(this, t, idx, ':', kE_DefColon, 108)) {
        ok = 0;
        break;
      }
      value = -1;
    } else if (t.IsChr(*idx, '}')) {
      break;
    } else {
      ErrAt(kE_SwLabel, 100, *idx);
      ok = 0;
      break;
    }
    cases_.push_back(value);
    GrpSnt* b = NewChild<GrpSnt>(*idx);
    blocks_.push_back(b);
    ok &= b->Parse(idx);
  }
  if (t.IsChr(*idx, '}')) {
    ++*idx;
  } else {
    ErrAt(kE_SwEnd, 103, *idx);
    ok = 0;
  }
  end_ = *idx;
  return ok;
}

size_t Switch::StartAt(Frame& f) const {
  const int v = subject_ ? subject_.In(f)->GetInt() : 0;
  const size_t n = cases_.size();
  for (size_t i = 0; i < n; ++i)
    if (cases_[i] == v) return i;
  for (size_t i = 0; i < n; ++i)
    if (cases_[i] == -1) return i;
  return n;
}

// Runs from the matching label to the last one: a label without break falls through.
int Switch::ExecIn(Frame& f, const Pass& p, int restart, int* done, int* flow, Variable* res) {
  int ret;
  if (Begin(f, restart, done, &ret)) return ret;
  if (OneStepWait(p, done)) return 1;
  if (St(f, kRun) == 0) {
    St(f, kSaved) = static_cast<int>(StartAt(f));
    St(f, kRun) = 2;
  }
  if (!RunList(f, blocks_, p, done, flow, res, true)) return 1;
  return Finish(f, done, p.steps);
}

int Switch::RunDirect(Frame& f, const Pass& p, int* flow, Variable* res) {
  const int ok = RunListDirect(f, blocks_, StartAt(f), p, flow, res, true);
  return ok;
}
