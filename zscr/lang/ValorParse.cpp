// Expression parsing: one recursive-descent function per precedence level, and the clones.
//
// Sections: base, levels, primaries, RValue, clones.
#include "Class.h"
#include "Funcion.h"
#include "ScrCtx.h"
#include "Valor.h"
#include "scr/ClsExtern.h"
#include "shared/ztext.h"

// Error sites of the expression parsers (message codes in Class.cpp).
namespace {
enum : int {
  kE_StepNoTok = 1006, kE_StepBad = 1007, kE_StepNoParent = 1008, kE_ClassAsValue = 1009,
  kE_MethodParen = 1010, kE_CallParen = 1013, kE_Paren = 1015, kE_OpStart = 1017,
  kE_ThirdOp = 1021, kE_NewParen = 1026, kE_NoClass = 1027, kE_BoundTwice = 1080,
  kE_NoMethod = 1081, kE_MemberNoVar = 1086, kE_MemberLiteral = 1087, kE_NotVar = 1088,
};

// A token that begins with these two characters.
bool Starts2(const TokTbl& t, int i, zchar a, zchar b) {
  const zchar* s = t.Txt(i);
  return s[0] == a && s[0] && s[1] == b;
}
}  // namespace

// ---- Base --------------------------------------------------------------------------------
Valor::Valor(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : Script2(first, toks, parent, page) {}

Valor::Valor(const Valor& src, Script2* parent, ScrPage page)
    : Script2(src.first_, src.toks_, parent, page) {
  kind_ = src.kind_;
  second_ = src.second_, third_ = src.third_, end_ = src.end_;
  name_ = src.name_;
  opBefore_ = src.opBefore_;
  level_ = src.level_;
}

Valor::~Valor() {
  for (Valor* v : ops_) delete v;
}

void Valor::CloneOps(const Valor& src) {
  for (Valor* v : src.ops_) ops_.push_back(v->Clone(this, page_));
}

int Valor::EndParse(int idx, int ok) {
  end_ = idx;
  reduced_ = Reduce();
  return ok;
}

Valor* Valor::Reduce() { return ops_.size() == 1 ? ops_[0]->reduced_ : this; }

void Valor::ResetVal() {
  for (Valor* v : ops_) v->ResetVal();
  val_.SetTxt(u"");
}

int Valor::Link() {
  for (Valor* v : ops_)
    if (!v->Link()) return 0;
  return 1;
}

// ---- Levels ------------------------------------------------------------------------------
// The depth guard lives here: every parenthesis, branch and argument list enters a new
// conditional.
int Condicional::Parse(int* idx) {
  TokTbl& t = *toks_;
  if (t.depth >= kMaxParseDepth) {
    ErrAt(kErrParseDepth, kMsgTooDeep, *idx);
    return EndParse(*idx, 0);
  }
  ++t.depth;
  int ok = AddOp<LogicoOR>(*idx, 0)->Parse(idx);
  if (t.Len(*idx) == 1 && t.First(*idx) == '?') {
    ++*idx;
    ok &= AddOp<LogicoOR>(*idx, 1)->Parse(idx);
    if (t.Len(*idx) == 1 && t.First(*idx) == ':') {
      ++*idx;
      ok &= AddOp<LogicoOR>(*idx, 2)->Parse(idx);
    }
  }
  --t.depth;
  return EndParse(*idx, ok);
}

int LogicoOR::Parse(int* idx) {
  int ok = AddOp<LogicoAND>(*idx, 0)->Parse(idx);
  while (Starts2(*toks_, *idx, '|', '|')) {
    ++*idx;
    ok &= AddOp<LogicoAND>(*idx, 0)->Parse(idx);
  }
  return EndParse(*idx, ok);
}

int LogicoAND::Parse(int* idx) {
  int ok = AddOp<IgualStr>(*idx, 0)->Parse(idx);
  while (Starts2(*toks_, *idx, '&', '&')) {
    ++*idx;
    ok &= AddOp<IgualStr>(*idx, 0)->Parse(idx);
  }
  return EndParse(*idx, ok);
}

// The two comparison levels take at most two operands: a third is reported, and parsed.
int IgualStr::Parse(int* idx) {
  TokTbl& t = *toks_;
  int ok = AddOp<Igualdad>(*idx, 0)->Parse(idx);
  for (int code; (code = Starts2(t, *idx, '&', '=') ? 1 : Starts2(t, *idx, '&', '!') ? 2 : 0);) {
    ++*idx;
    if (ops_.size() == 2) {
      ErrAt(kE_ThirdOp, 100, *idx);
      ok = 0;
    }
    ok &= AddOp<Igualdad>(*idx, code)->Parse(idx);
  }
  return EndParse(*idx, ok);
}

int Igualdad::Parse(int* idx) {
  TokTbl& t = *toks_;
  int ok = AddOp<Relacional>(*idx, 0)->Parse(idx);
  for (int code; (code = Starts2(t, *idx, '=', '=') ? 1 : Starts2(t, *idx, '!', '=') ? 2 : 0);) {
    ++*idx;
    if (ops_.size() == 2) {
      ErrAt(kE_ThirdOp, 100, *idx);
      ok = 0;
    }
    ok &= AddOp<Relacional>(*idx, code)->Parse(idx);
  }
  return EndParse(*idx, ok);
}

int Relacional::Parse(int* idx) {
  TokTbl& t = *toks_;
  int ok = AddOp<AgrString>(*idx, 0)->Parse(idx);
  // One comparison at most: a further operator is left to the caller, and so is an
  // operator that is the last token.
  const zchar* s = t.Txt(*idx);
  if ((s[0] == '>' || s[0] == '<') && *idx + 1 < t.Count()) {
    int code = 0;
    if (!s[1]) code = s[0] == '>' ? 1 : 3;
    else if (s[1] == '=' && !s[2]) code = s[0] == '>' ? 2 : 4;
    if (code) {
      ++*idx;
      ok &= AddOp<AgrString>(*idx, code)->Parse(idx);
    }
  }
  return EndParse(*idx, ok);
}

int AgrString::Parse(int* idx) {
  TokTbl& t = *toks_;
  if (t.IsChr(*idx, '&')) ++*idx;
  int ok = AddOp<MasMenos>(*idx, 0)->Parse(idx);
  while (t.Len(*idx) == 1 && t.First(*idx) == '&') {
    ++*idx;
    ok &= AddOp<MasMenos>(*idx, 0)->Parse(idx);
  }
  return EndParse(*idx, ok);
}

int MasMenos::Parse(int* idx) {
  TokTbl& t = *toks_;
  int code = 0;
  if (t.IsChr(*idx, '+')) ++*idx;
  else if (t.IsChr(*idx, '-')) code = 1, ++*idx;
  int ok = AddOp<PorEntre>(*idx, code)->Parse(idx);
  while (*idx < t.Count() && (t.First(*idx) == '+' || t.First(*idx) == '-')) {
    code = t.First(*idx) == '-' ? 1 : 0;
    ++*idx;
    ok &= AddOp<PorEntre>(*idx, code)->Parse(idx);
  }
  // A lone minus before a variable or a literal is folded into it.
  if (ops_.size() == 1 && ops_[0]->OpBefore() == 1 && ops_[0]->Reduced()->Kind() == kNodeValorVar) {
    ValorVar* v = static_cast<ValorVar*>(ops_[0]->Reduced());
    if (v->IsLiteral() && !v->HasMember()) v->NegateNumber();
    else v->Negate();
    ops_[0]->SetOpBefore(0);
  }
  return EndParse(*idx, ok);
}

// A minus that was not folded belongs to this node, so it must not be skipped.
Valor* MasMenos::Reduce() {
  if (ops_.size() == 1 && ops_[0]->OpBefore() == 1) return this;
  return Valor::Reduce();
}

int PorEntre::Parse(int* idx) {
  TokTbl& t = *toks_;
  int ok = 1;
  int code = 0;
  for (;;) {
    if (!t.Quoted(*idx) && IsOpToken(t.Txt(*idx))) {
      ErrAt(kE_OpStart, 100, *idx);
      ok = 0;
    }
    ok &= AddOp<Negacion>(*idx, code)->Parse(idx);
    if (*idx >= t.Count()) break;
    const zchar c = t.First(*idx);
    if (c == '*') code = 0;
    else if (c == '/') code = 1;
    else if (c == '%') code = 2;
    else break;
    ++*idx;
  }
  return EndParse(*idx, ok);
}

int Negacion::Parse(int* idx) {
  TokTbl& t = *toks_;
  if (t.First(*idx) == '!' && !t.Quoted(*idx)) {
    level_ = 1;
    ++*idx;
  }
  int ok = AddOp<Parentesis>(*idx, 0)->Parse(idx);
  return EndParse(*idx, ok);
}

Valor* Negacion::Reduce() { return level_ ? this : Valor::Reduce(); }

int Parentesis::Parse(int* idx) {
  TokTbl& t = *toks_;
  int ok;
  if (t.First(*idx) == '(' && !t.Quoted(*idx)) {
    level_ = 1;
    ++*idx;
    ok = AddOp<Condicional>(*idx, 0)->Parse(idx);
    if (*idx < t.Count()) {
      if (t.First(*idx) != ')') {
        ErrAt(kE_Paren, 117, *idx);
        ok = 0;
      }
      ++*idx;
    }
  } else {
    ok = AddOp<ValorFun>(*idx, 0)->Parse(idx);
  }
  return EndParse(*idx, ok);
}

// ---- Primaries ---------------------------------------------------------------------------
Valor_RVal::Valor_RVal(const Valor_RVal& src, Script2* parent, ScrPage page)
    : Valor(src, parent, page) {
  for (RValue* a : src.args_) args_.push_back(new RValue(*a, this, page));
}

Valor_RVal::~Valor_RVal() {
  for (RValue* a : args_) delete a;
}

RValue* Valor_RVal::AddArg() {
  RValue* a = new RValue(0, toks_, this, page_);
  args_.push_back(a);
  return a;
}

void Valor_RVal::ResetVal() {
  for (RValue* a : args_) a->ResetVal();
  Valor::ResetVal();
}

int Valor_RVal::LinkArgs() {
  for (RValue* a : args_)
    if (!a->Link()) return 0;
  return 1;
}

// args -> (rvalue ("," rvalue)*)? ")"
int Valor_RVal::ParseArgs(int* idx, int missId) {
  TokTbl& t = *toks_;
  int ok = 1;
  ++*idx;  // "("
  while (*idx < t.Count() && t.First(*idx) != ')') {
    RValue* a = AddArg();
    ok &= a->Parse(idx);
    if (*idx < t.Count() && t.First(*idx) == ',') {
      ++*idx;
      continue;
    }
    break;
  }
  if (*idx < t.Count() && t.First(*idx) == ')') {
    ++*idx;
  } else {
    ErrAt(missId, 117, *idx);
    ok = 0;
    if (*idx < t.Count()) ++*idx;
  }
  return ok;
}

int ValorFun::Parse(int* idx) {
  TokTbl& t = *toks_;
  const int i = *idx;
  const bool call = i < t.Count() && !t.Quoted(i) && i + 1 < end_ && t.IsChr(i + 1, '(');
  if (call) {
    fun_ = FindFun(t.Txt(i));
    if (!fun_) fun_ = FindFunStock(t.Txt(i));
  }
  if (!fun_) {
    int ok = AddOp<ValorVar>(i, 0)->Parse(idx);
    return EndParse(*idx, ok);
  }
  SetName(t.Txt(i));
  *idx += 2;
  int ok = 1;
  // args -> (arg? ("," arg?)*) ")": an empty argument is kept as an empty slot.
  for (;;) {
    if (*idx >= t.Count()) {
      ErrAt(kE_CallParen, 117, *idx);
      ok = 0;
      break;
    }
    if (t.First(*idx) == ')') {
      ++*idx;
      break;
    }
    RValue* a = AddArg();
    if (!t.IsChr(*idx, ',')) ok &= a->Parse(idx);
    if (*idx < t.Count() && t.First(*idx) == ',') {
      ++*idx;
      continue;
    }
    if (*idx < t.Count() && t.First(*idx) == ')') {
      ++*idx;
      break;
    }
    ErrAt(kE_CallParen, 117, *idx);
    ok = 0;
    if (*idx < t.Count()) ++*idx;
    break;
  }
  return EndParse(*idx, ok);
}

Valor* ValorFun::Reduce() {
  if (!fun_ && ops_.size() == 1) return ops_[0]->Reduced();
  return this;
}

int ValorFun::Link() {
  if (!LinkArgs()) return 0;
  return Valor::Link();
}

ValorVar::ValorVar(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor_RVal(first, t, p, pg) {
  kind_ = kNodeValorVar;
}

namespace {
// Digits with at most one point, not a leading zero before another digit: a number.
bool IsNumberWord(const std::u16string& s) {
  if (s.empty() || s == u".") return false;
  if (s.size() >= 2 && s[0] == '0' && s[1] != '.') return false;
  int points = 0;
  for (zchar c : s) {
    if (c == '.') ++points;
    else if (!ChrIsDigit(c)) return false;
  }
  return points <= 1;
}
}  // namespace

int ValorVar::Parse(int* idx) {
  TokTbl& t = *toks_;
  int ok = 1;
  const int i = *idx;
  if (i >= t.Count()) {  // an operand expected after the last token
    ErrAt(kE_NotVar, 109, i);
    return EndParse(*idx, 0);
  }
  const zchar* name = t.Txt(i);
  const bool quoted = t.Quoted(i);
  SetName(name);
  if (!quoted && !(i + 1 < end_ && t.IsChr(i + 1, '('))) var_ = FindVar(name, -1, 0, 0);
  if (!quoted && FindCls(name)) {
    ErrAt(kE_ClassAsValue, 115, i);
    ok = 0;
  }
  if (!var_) {
    literal_ = true;
    text_ = name;
    number_ = TxtToDbl(name);
    txtLiteral_ = quoted || !IsNumberWord(text_);
    if (txtLiteral_ && !quoted) {
      ErrAt(kE_NotVar, 109, i);
      ok = 0;
    }
  }
  ++*idx;
  if (t.Len(*idx) == 1 && t.First(*idx) == '.') {
    if (literal_) {
      ErrAt(kE_MemberLiteral, 109, i);
      ok = 0;
    }
    ++*idx;
    hasMember_ = true;
    if (*idx >= t.Count()) {  // "." as the very last token
      ErrAt(kE_StepNoTok, 100, *idx - 1);
      return EndParse(*idx, 0);
    }
    member_ = t.Txt(*idx);
    memberTok_ = *idx;
    ++*idx;
    if (t.First(*idx) == '(' && !t.Quoted(*idx)) ok &= ParseArgs(idx, kE_MethodParen);
  }
  if (!literal_ && (t.Is(*idx, u"++") || t.Is(*idx, u"--"))) ok &= AddOp<MasMas>(*idx, 0)->Parse(idx);
  return EndParse(*idx, ok);
}

int ValorVar::Link() {
  if (!hasMember_) return 1;
  if (!var_) {
    ErrAt(kE_MemberNoVar, 105, memberTok_);
    return 0;
  }
  if (!var_->HasMethod(member_.c_str())) {
    ErrAt(kE_NoMethod, 106, memberTok_);
    return 0;
  }
  return 1;
}

int MasMas::Parse(int* idx) {
  TokTbl& t = *toks_;
  int ok = 1;
  if (*idx >= t.Count()) {
    ErrAt(kE_StepNoTok, 100, *idx);
    return EndParse(*idx, 0);
  }
  if (t.Is(*idx, u"++")) level_ = 1;
  else if (t.Is(*idx, u"--")) level_ = 2;
  else {
    ErrAt(kE_StepBad, 100, *idx);
    ok = 0;
  }
  if (!parent_) {
    ErrAt(kE_StepNoParent, 100, *idx);
    ok = 0;
  }
  ++*idx;
  return EndParse(*idx, ok);
}

int ValorNew::Parse(int* idx) {
  TokTbl& t = *toks_;
  const zchar* name = t.Txt(*idx);
  if (*idx < t.Count()) {
    cls_ = FindCls(name);
    if (!cls_) ext_ = FindClsExt(name);
  }
  if (!cls_ && !ext_) {
    ErrAt(kE_NoClass, 101, *idx);
    return EndParse(*idx, 0);
  }
  int ok = 1;
  SetName(name);
  Script* c = cls_ ? static_cast<Script*>(cls_) : static_cast<Script*>(ext_);
  if (!parent_->SetObjCls(c)) {
    ErrAt(kE_BoundTwice, 119, *idx);
    ok = 0;
  }
  ++*idx;
  if (t.First(*idx) == '(' && !t.Quoted(*idx)) ok &= ParseArgs(idx, kE_NewParen);
  return EndParse(*idx, ok);
}

// ---- RValue ------------------------------------------------------------------------------
RValue::RValue(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : Script2(first, toks, parent, page) {}

RValue::RValue(const RValue& src, Script2* parent, ScrPage page)
    : Script2(src.first_, src.toks_, parent, page) {
  end_ = src.end_;
  if (src.expr_) expr_ = static_cast<Condicional*>(src.expr_->Clone(this, page));
  if (src.make_) make_ = static_cast<ValorNew*>(src.make_->Clone(this, page));
}

RValue::~RValue() {
  delete expr_;
  delete make_;
}

int RValue::Parse(int* idx) {
  first_ = *idx;
  int ok;
  if (toks_->Is(*idx, u"new")) {
    ++*idx;
    make_ = new ValorNew(*idx, toks_, this, page_);
    ok = make_->Parse(idx);
  } else {
    expr_ = new Condicional(*idx, toks_, this, page_);
    ok = expr_->Parse(idx);
  }
  end_ = *idx;
  return ok;
}

int RValue::Link() {
  if (expr_ && !expr_->Link()) return 0;
  if (make_ && !make_->Link()) return 0;
  return 1;
}

void RValue::ResetVal() {
  if (expr_) expr_->ResetVal();
  if (make_) make_->ResetVal();
}

// ---- Clones ------------------------------------------------------------------------------
#define ZSCR_CLONE(Name)                                                     \
  Valor* Name::Clone(Script2* parent, ScrPage page) const {                  \
    Name* n = new Name(static_cast<const Valor&>(*this), parent, page);      \
    n->CloneOps(*this);                                                      \
    n->reduced_ = n->Reduce();                                               \
    return n;                                                                \
  }
ZSCR_CLONE(Condicional)
ZSCR_CLONE(LogicoOR)
ZSCR_CLONE(LogicoAND)
ZSCR_CLONE(IgualStr)
ZSCR_CLONE(Igualdad)
ZSCR_CLONE(Relacional)
ZSCR_CLONE(AgrString)
ZSCR_CLONE(MasMenos)
ZSCR_CLONE(PorEntre)
ZSCR_CLONE(Negacion)
ZSCR_CLONE(Parentesis)
ZSCR_CLONE(MasMas)
#undef ZSCR_CLONE

ValorFun::ValorFun(const ValorFun& src, Script2* parent, ScrPage page) : Valor_RVal(src, parent, page) {
  if (src.fun_) {
    fun_ = FindFun(src.name_.c_str());
    if (!fun_) fun_ = FindFunStock(src.name_.c_str());
  }
}

Valor* ValorFun::Clone(Script2* parent, ScrPage page) const {
  ValorFun* n = new ValorFun(*this, parent, page);
  n->CloneOps(*this);
  n->reduced_ = n->Reduce();
  return n;
}

ValorVar::ValorVar(const ValorVar& src, Script2* parent, ScrPage page)
    : Valor_RVal(src, parent, page), literal_(src.literal_), txtLiteral_(src.txtLiteral_),
      number_(src.number_), text_(src.text_), negate_(src.negate_), hasMember_(src.hasMember_),
      member_(src.member_), memberTok_(src.memberTok_) {
  if (src.var_) {
    var_ = FindVar(src.name_.c_str(), -1, 0, 0);
    if (var_ && var_ != src.var_ && !CloneBindOnly::On()) var_->CopyFrom(src.var_);
  }
}

Valor* ValorVar::Clone(Script2* parent, ScrPage page) const {
  ValorVar* n = new ValorVar(*this, parent, page);
  n->CloneOps(*this);
  n->reduced_ = n;
  return n;
}

ValorNew::ValorNew(const ValorNew& src, Script2* parent, ScrPage page)
    : Valor_RVal(src, parent, page), cls_(src.cls_), ext_(src.ext_) {}

Valor* ValorNew::Clone(Script2* parent, ScrPage page) const {
  ValorNew* n = new ValorNew(*this, parent, page);
  n->CloneOps(*this);
  n->reduced_ = n;
  return n;
}
