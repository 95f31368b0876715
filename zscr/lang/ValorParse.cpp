// Expression parsing: one recursive-descent function per precedence level, and the clones.
//
// Sections: base, levels, primaries, RValue, clones.
#include <algorithm>

#include "Class.h"
#include "Funcion.h"
#include "ScopeRec.h"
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

// The binary levels, loosest first (a level's operands are of the next one).
// ORDER Levels
enum Level : int { kNoLevel, kOr, kAnd, kStrEq, kEq, kRel, kJoin, kSum, kProd };

Valor* Climb(int level, int* idx, Script2* parent, int* ok);
}  // namespace

// ---- Base --------------------------------------------------------------------------------
Valor::Valor(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : Script2(first, toks, parent, page) {
  JoinCode();
}

Valor::Valor(const Valor& src, Script2* parent, ScrPage page)
    : Script2(src.first_, src.Toks(), parent, page) {
  JoinCode();
  kind_ = src.kind_;
  end_ = src.end_;
  opBefore_ = src.opBefore_;
  level_ = src.level_;
}

Valor::~Valor() {
  for (Valor* v : ops_) delete v;
}

void Valor::Adopt(Valor* op, int code) {
  op->opBefore_ = code;
  op->SetParent(this);
  NodeArena* a = Arena();
  if (ops_.empty()) ops_.reserve(2, a);  // most levels hold one operator's two operands
  if (ops_.push_back(op, a)) ++Toks()->looseLists;
}

void Valor::CloneOps(const Valor& src) {
  ops_.reserve(src.ops_.size(), Arena());
  for (Valor* v : src.ops_) ops_.push_back(v->Clone(this, GetPage()), Arena());
}

int Valor::EndParse(int idx, int ok) {
  if (ops_.Settle(Arena())) --Toks()->looseLists;
  end_ = idx;
  toOp_ = Reduce() != this;
  Layout();
  return ok;
}

void Valor::Reserve(int ints, int cells) {
  Code* code = GetCode();
  st_ = code->AddInts(ints);
  cell_ = code->AddCells(cells);
}

Valor* Valor::Reduce() { return ops_.size() == 1 ? ops_[0]->Reduced() : this; }

void Valor::ResetVal() {
  for (Valor* v : ops_) v->ResetVal();
}

int Valor::Link() {
  for (Valor* v : ops_)
    if (!v->Link()) return 0;
  return 1;
}

bool Valor::Prepare() {
  bool d = true;
  for (Valor* v : ops_) d = v->Prepare() && d;
  direct_ = d;
  return d;
}

// ---- Levels ------------------------------------------------------------------------------
// Each level's Make parses the level at *idx for parent and hands back what stands for it:
// the operand of the level below when no separator of the level follows it, else a node
// of the level holding the operands. Parse reads the level into a node made by its caller.
// The binary levels share one climb (Climb, after the levels) instead of a call for each
// level between an operand and the level that asked for it.

// The depth guard lives here: every parenthesis, branch and argument list enters a new
// conditional.
int Condicional::Parse(int* idx) {
  TokTbl& t = *Toks();
  if (t.depth >= kMaxParseDepth) {
    ErrAt(kErrParseDepth, kMsgTooDeep, *idx);
    return EndParse(*idx, 0);
  }
  ++t.depth;
  int ok = 1;
  Adopt(LogicoOR::Make(idx, this, &ok), 0);
  if (t.First(*idx) == '?' && t.Len(*idx) == 1) {
    ++*idx;
    Adopt(LogicoOR::Make(idx, this, &ok), 1);
    if (t.First(*idx) == ':' && t.Len(*idx) == 1) {
      ++*idx;
      Adopt(LogicoOR::Make(idx, this, &ok), 2);
    }
  }
  --t.depth;
  return EndParse(*idx, ok);
}

// cond as an operand: the conditional node only when it has branches (the depth guard as
// in Parse).
Valor* Condicional::Make(int* idx, Script2* parent, int* ok) {
  TokTbl& t = *parent->Toks();
  if (t.depth >= kMaxParseDepth) {
    auto* c = parent->NewChild<Condicional>(*idx);
    *ok &= c->Parse(idx);
    return c;
  }
  const int at = *idx;
  ++t.depth;
  Valor* first = Climb(kOr, idx, parent, ok);
  if (!(t.First(*idx) == '?' && t.Len(*idx) == 1)) {
    --t.depth;
    return first;
  }
  auto* c = parent->NewChild<Condicional>(at);
  c->Adopt(first, 0);
  ++*idx;
  c->Adopt(LogicoOR::Make(idx, c, ok), 1);
  if (t.First(*idx) == ':' && t.Len(*idx) == 1) {
    ++*idx;
    c->Adopt(LogicoOR::Make(idx, c, ok), 2);
  }
  --t.depth;
  c->EndParse(*idx, 1);
  return c;
}

#define ZSCR_GROW(Name, Lvl)                                                          \
  Valor* Name::Make(int* idx, Script2* parent, int* ok) { return Climb(Lvl, idx, parent, ok); } \
  Valor* Name::Grow(Valor* first, int at, int* idx, Script2* parent, int* ok) {      \
    auto* n = parent->NewChild<Name>(at);                                           \
    n->Adopt(first, 0);                                                             \
    *ok &= n->ParseRest(idx, 1);                                                    \
    return n;                                                                       \
  }
#define ZSCR_MAKE(Name, Lvl)                                             \
  ZSCR_GROW(Name, Lvl)                                                   \
  int Name::Parse(int* idx) {                                            \
    int ok = 1;                                                          \
    Adopt(Climb(Lvl + 1, idx, this, &ok), 0);                            \
    return ParseRest(idx, ok);                                           \
  }

ZSCR_MAKE(LogicoOR, kOr)
int LogicoOR::ParseRest(int* idx, int ok) {
  while (Starts2(*Toks(), *idx, '|', '|')) {
    ++*idx;
    Adopt(LogicoAND::Make(idx, this, &ok), 0);
  }
  return EndParse(*idx, ok);
}

ZSCR_MAKE(LogicoAND, kAnd)
int LogicoAND::ParseRest(int* idx, int ok) {
  while (Starts2(*Toks(), *idx, '&', '&')) {
    ++*idx;
    Adopt(IgualStr::Make(idx, this, &ok), 0);
  }
  return EndParse(*idx, ok);
}

namespace {
int StrEqCode(const TokTbl& t, int i) { return Starts2(t, i, '&', '=') ? 1 : Starts2(t, i, '&', '!') ? 2 : 0; }
int EqCode(const TokTbl& t, int i) { return Starts2(t, i, '=', '=') ? 1 : Starts2(t, i, '!', '=') ? 2 : 0; }
}  // namespace

// The two comparison levels take at most two operands: a third is reported, and parsed.
ZSCR_MAKE(IgualStr, kStrEq)
int IgualStr::ParseRest(int* idx, int ok) {
  for (int code; (code = StrEqCode(*Toks(), *idx));) {
    ++*idx;
    if (ops_.size() == 2) {
      ErrAt(kE_ThirdOp, 100, *idx);
      ok = 0;
    }
    Adopt(Igualdad::Make(idx, this, &ok), code);
  }
  return EndParse(*idx, ok);
}

ZSCR_MAKE(Igualdad, kEq)
int Igualdad::ParseRest(int* idx, int ok) {
  for (int code; (code = EqCode(*Toks(), *idx));) {
    ++*idx;
    if (ops_.size() == 2) {
      ErrAt(kE_ThirdOp, 100, *idx);
      ok = 0;
    }
    Adopt(Relacional::Make(idx, this, &ok), code);
  }
  return EndParse(*idx, ok);
}

namespace {
// One comparison at most: a further operator is left to the caller, and so is an operator
// that is the last token. 0 when none stands at i.
int RelCode(const TokTbl& t, int i) {
  const zchar* s = t.Txt(i);
  if ((s[0] != '>' && s[0] != '<') || i + 1 >= t.Count()) return 0;
  if (!s[1]) return s[0] == '>' ? 1 : 3;
  if (s[1] == '=' && !s[2]) return s[0] == '>' ? 2 : 4;
  return 0;
}
}  // namespace

ZSCR_MAKE(Relacional, kRel)
int Relacional::ParseRest(int* idx, int ok) {
  if (ops_.size() < 2) {
    if (const int code = RelCode(*Toks(), *idx)) {
      ++*idx;
      Adopt(AgrString::Make(idx, this, &ok), code);
    }
  }
  return EndParse(*idx, ok);
}

// The leading "&" of the first operand is skipped before the level decides (Climb).
ZSCR_GROW(AgrString, kJoin)

int AgrString::Parse(int* idx) {
  TokTbl& t = *Toks();
  if (t.IsChr(*idx, '&')) ++*idx;
  int ok = 1;
  Adopt(MasMenos::Make(idx, this, &ok), 0);
  return ParseRest(idx, ok);
}

int AgrString::ParseRest(int* idx, int ok) {
  TokTbl& t = *Toks();
  while (t.First(*idx) == '&' && t.Len(*idx) == 1) {
    ++*idx;
    Adopt(MasMenos::Make(idx, this, &ok), 0);
  }
  return EndParse(*idx, ok);
}

namespace {
bool SumSep(const TokTbl& t, int i) { return i < t.Count() && (t.First(i) == '+' || t.First(i) == '-'); }

// A lone minus before a variable or a literal is folded into it: true when it was.
bool FoldMinus(Valor* op) {
  if (op->Reduced()->Kind() != kNodeValorVar) return false;
  auto* v = static_cast<ValorVar*>(op->Reduced());
  if (v->IsLiteral() && !v->HasMember()) v->NegateNumber();
  else v->Negate();
  return true;
}
}  // namespace

Valor* MasMenos::Make(int* idx, Script2* parent, int* ok) { return Climb(kSum, idx, parent, ok); }

// The sign of the first operand was read before it (Climb): code 1 for a minus.
Valor* MasMenos::Grow(Valor* first, int at, int code, int* idx, Script2* parent, int* ok) {
  if (!SumSep(*parent->Toks(), *idx) && (code == 0 || FoldMinus(first))) return first;
  auto* n = parent->NewChild<MasMenos>(at);
  n->Adopt(first, code);
  *ok &= n->ParseOps(idx, code, 1);
  return n;
}

int MasMenos::Parse(int* idx) {
  TokTbl& t = *Toks();
  int code = 0;
  if (t.IsChr(*idx, '+')) ++*idx;
  else if (t.IsChr(*idx, '-')) code = 1, ++*idx;
  int ok = 1;
  Adopt(PorEntre::Make(idx, this, &ok), code);
  return ParseOps(idx, code, ok);
}

int MasMenos::ParseOps(int* idx, int, int ok) {
  TokTbl& t = *Toks();
  while (SumSep(t, *idx)) {
    const int code = t.First(*idx) == '-' ? 1 : 0;
    ++*idx;
    Adopt(PorEntre::Make(idx, this, &ok), code);
  }
  if (ops_.size() == 1 && ops_[0]->OpBefore() == 1 && FoldMinus(ops_[0])) ops_[0]->SetOpBefore(0);
  return EndParse(*idx, ok);
}

// A minus that was not folded belongs to this node, so it must not be skipped.
Valor* MasMenos::Reduce() {
  if (ops_.size() == 1 && ops_[0]->OpBefore() == 1) return this;
  return Valor::Reduce();
}

namespace {
// Before each operand of a product: an operator token there (text s) is reported (and the
// operand parsed all the same). Every operator token begins below 'A' or with '|'.
void CheckOpStart(Script2* at, const zchar* s, bool quoted, int i, int* ok) {
  if (!quoted && (s[0] < 'A' || s[0] == '|') && IsOpToken(s)) {
    at->ErrAt(kE_OpStart, 100, i);
    *ok = 0;
  }
}
void CheckOpStart(Script2* at, const TokTbl& t, int i, int* ok) { CheckOpStart(at, t.Txt(i), t.Quoted(i), i, ok); }

int ProductCode(const TokTbl& t, int i) {
  if (i >= t.Count()) return -1;
  switch (t.First(i)) {
    case '*': return 0;
    case '/': return 1;
    case '%': return 2;
    default: return -1;
  }
}
}  // namespace

// The operator check before the first operand is Climb's.
ZSCR_GROW(PorEntre, kProd)

int PorEntre::Parse(int* idx) {
  int ok = 1;
  CheckOpStart(this, *Toks(), *idx, &ok);
  Adopt(Negacion::Make(idx, this, &ok), 0);
  return ParseRest(idx, ok);
}

int PorEntre::ParseRest(int* idx, int ok) {
  TokTbl& t = *Toks();
  for (int code; (code = ProductCode(t, *idx)) >= 0;) {
    ++*idx;
    CheckOpStart(this, t, *idx, &ok);
    Adopt(Negacion::Make(idx, this, &ok), code);
  }
  return EndParse(*idx, ok);
}

Valor* Negacion::Make(int* idx, Script2* parent, int* ok) {
  TokTbl& t = *parent->Toks();
  if (!(t.First(*idx) == '!' && !t.Quoted(*idx))) return Parentesis::Make(idx, parent, ok);
  auto* n = parent->NewChild<Negacion>(*idx);
  *ok &= n->Parse(idx);
  return n;
}

int Negacion::Parse(int* idx) {
  TokTbl& t = *Toks();
  if (t.First(*idx) == '!' && !t.Quoted(*idx)) {
    level_ = 1;
    ++*idx;
  }
  int ok = 1;
  Adopt(Parentesis::Make(idx, this, &ok), 0);
  return EndParse(*idx, ok);
}

Valor* Negacion::Reduce() { return level_ ? this : Valor::Reduce(); }

namespace {
// After "(" cond: the ")" (reported when another token stands there; the index moves past
// that token in either case; nothing when no token remains).
void CloseParen(Script2* at, const TokTbl& t, int* idx, int* ok) {
  if (*idx >= t.Count()) return;
  if (t.First(*idx) != ')') {
    at->ErrAt(kE_Paren, 117, *idx);
    *ok = 0;
  }
  ++*idx;
}
}  // namespace

Valor* Parentesis::Make(int* idx, Script2* parent, int* ok) {
  TokTbl& t = *parent->Toks();
  if (!(t.First(*idx) == '(' && !t.Quoted(*idx))) return ValorFun::Make(idx, parent, ok);
  ++*idx;
  Valor* inner = Condicional::Make(idx, parent, ok);
  CloseParen(parent, t, idx, ok);
  return inner;
}

int Parentesis::Parse(int* idx) {
  TokTbl& t = *Toks();
  int ok = 1;
  if (t.First(*idx) == '(' && !t.Quoted(*idx)) {
    level_ = 1;
    ++*idx;
    AddOp<Condicional>(*idx, 0);
    ok = ops_[0]->Parse(idx);
    CloseParen(this, t, idx, &ok);
  } else {
    Adopt(ValorFun::Make(idx, this, &ok), 0);
  }
  return EndParse(*idx, ok);
}

#undef ZSCR_MAKE
#undef ZSCR_GROW

namespace {
// The separator at token i: the binary level it belongs to (kNoLevel for none) and its
// code there, as each level's own test reads it. The levels' first characters differ, so
// one look at the token tells them apart.
struct BinOp {
  int level;
  int code;
};
BinOp BinOpAt(const TokTbl& t, int i) {
  const zchar* s = t.Txt(i);
  switch (s[0]) {
    case '|': return {s[1] == '|' ? kOr : kNoLevel, 0};
    case '&':
      if (s[1] == '&') return {kAnd, 0};
      if (s[1] == '=') return {kStrEq, 1};
      if (s[1] == '!') return {kStrEq, 2};
      return {t.Len(i) == 1 ? kJoin : kNoLevel, 0};
    case '=': return {s[1] == '=' ? kEq : kNoLevel, 1};
    case '!': return {s[1] == '=' ? kEq : kNoLevel, 2};
    case '<': case '>': {
      const int code = RelCode(t, i);
      return {code ? kRel : kNoLevel, code};
    }
    case '+': return {kSum, 0};
    case '-': return {kSum, 1};
    case '*': return {kProd, 0};
    case '/': return {kProd, 1};
    case '%': return {kProd, 2};
    default: return {kNoLevel, 0};
  }
}

// level -> what the Make of each level from `level` down to the product would read: the
// prefixes on the way down (the join's "&", the sum's sign, the product's operator check),
// the unary operand, then, from the tightest level up, each level whose separator follows.
Valor* Climb(int level, int* idx, Script2* parent, int* ok) {
  TokTbl& t = *parent->Toks();
  const int at = *idx;  // where the levels up to the join start
  const zchar* s = t.Txt(*idx);  // the text at *idx (each prefix test looks at it first)
  if (level <= kJoin && s[0] == '&' && t.IsChr(*idx, '&')) s = t.Txt(++*idx);
  const int atSum = *idx;
  int sign = 0;
  if (level <= kSum && (s[0] == '+' || s[0] == '-') && t.IsChr(*idx, s[0])) {
    sign = s[0] == '-';
    s = t.Txt(++*idx);
  }
  const int atProd = *idx;
  const bool quoted = t.Quoted(*idx);
  CheckOpStart(parent, s, quoted, *idx, ok);
  // Most operands are a name or a literal: straight to it, past the "!" and "(" tests.
  Valor* v = (s[0] == '!' || s[0] == '(') && !quoted ? Negacion::Make(idx, parent, ok)
                                                     : ValorFun::Make(idx, parent, ok);
  BinOp op = BinOpAt(t, *idx);
  if (op.level == kProd) v = PorEntre::Grow(v, atProd, idx, parent, ok), op = BinOpAt(t, *idx);
  if (level > kSum) return v;
  if (op.level == kSum || sign) v = MasMenos::Grow(v, atSum, sign, idx, parent, ok), op = BinOpAt(t, *idx);
  if (level > kJoin || op.level == kNoLevel) return v;
  if (op.level == kJoin) v = AgrString::Grow(v, at, idx, parent, ok), op = BinOpAt(t, *idx);
  if (level <= kRel && op.level == kRel) v = Relacional::Grow(v, at, idx, parent, ok), op = BinOpAt(t, *idx);
  if (level <= kEq && op.level == kEq) v = Igualdad::Grow(v, at, idx, parent, ok), op = BinOpAt(t, *idx);
  if (level <= kStrEq && op.level == kStrEq) v = IgualStr::Grow(v, at, idx, parent, ok), op = BinOpAt(t, *idx);
  if (level <= kAnd && op.level == kAnd) v = LogicoAND::Grow(v, at, idx, parent, ok), op = BinOpAt(t, *idx);
  if (level <= kOr && op.level == kOr) v = LogicoOR::Grow(v, at, idx, parent, ok);
  return v;
}
}  // namespace

// ---- Primaries ---------------------------------------------------------------------------
RValue* Valor::AddArgTo(NodeList<RValue>& args) {
  RValue* a = NewChild<RValue>(0);
  if (args.push_back(a, Arena())) ++Toks()->looseLists;
  return a;
}

void Valor::CloneArgList(NodeList<RValue>& to, const NodeList<RValue>& from, ScrPage page) {
  to.reserve(from.size(), Arena());
  for (RValue* a : from) to.push_back(NewNode<RValue>(a->Toks(), *a, this, page), Arena());
}

int Valor::LinkArgList(const NodeList<RValue>& args) {
  for (RValue* a : args)
    if (!a->Link()) return 0;
  return 1;
}

bool Valor::PrepareArgList(const NodeList<RValue>& args) {
  bool d = true;
  for (RValue* a : args) d = a->Prepare() && d;
  return d;
}

void Valor::ResetArgList(const NodeList<RValue>& args) {
  for (RValue* a : args) a->ResetVal();
}

void Valor::FreeArgList(const NodeList<RValue>& args) {
  for (RValue* a : args) delete a;
}

Valor_RVal::Valor_RVal(const Valor_RVal& src, Script2* parent, ScrPage page)
    : Valor(src, parent, page) {
  CloneArgList(args_, src.args_, page);
}

Valor_RVal::~Valor_RVal() { FreeArgList(args_); }

void Valor_RVal::ResetVal() {
  ResetArgList(args_);
  Valor::ResetVal();
}

bool Valor_RVal::Prepare() {
  bool d = Valor::Prepare();
  d = PrepareArgList(args_) && d;
  direct_ = d;
  return d;
}

// args -> (rvalue ("," rvalue)*)? ")"
int Valor::ParseArgList(NodeList<RValue>& args, int* idx, int missId) {
  TokTbl& t = *Toks();
  int ok = 1;
  ++*idx;  // "("
  while (*idx < t.Count() && t.First(*idx) != ')') {
    RValue* a = AddArgTo(args);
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
  if (args.Settle(Arena())) --Toks()->looseLists;
  return ok;
}

// A name followed by "(" that names a function is a call; anything else is a variable or
// a literal, parsed as one without a call node around it.
Valor* ValorFun::Make(int* idx, Script2* parent, int* ok) {
  TokTbl& t = *parent->Toks();
  const int i = *idx;
  const bool call = i < t.Count() && !t.Quoted(i) && i + 1 < t.Count() && t.IsChr(i + 1, '(') &&
                    (parent->FindFun(t.Txt(i)) || parent->FindFunStock(t.Txt(i)));
  Valor* n;
  if (call) n = parent->NewChild<ValorFun>(i);
  else n = parent->NewChild<ValorVar>(i);
  *ok &= n->Parse(idx);
  return n;
}

int ValorFun::Parse(int* idx) {
  TokTbl& t = *Toks();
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
  if (!fun_->IsBuiltin()) funIdx_ = fun_->IndexInClass();
  SetNameTok(i);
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
  if (args_.Settle(Arena())) --Toks()->looseLists;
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

ValorVar::ValorVar(int first, TokTbl* t, Script2* p, ScrPage pg) : Valor(first, t, p, pg) {
  kind_ = kNodeValorVar;
}

ValorVar::~ValorVar() {
  if (!Has(kExt)) return;
  FreeArgList(ext_->args);
  if (Has(kExtArena)) {
    ext_->~Ext();
    NodeArena::Drop(ext_);
  } else {
    delete ext_;
  }
}

ValorVar::Ext& ValorVar::ToExt() {
  if (Has(kExt)) return *ext_;
  NodeArena* a = Arena();
  Ext* e = a ? ::new (a->Take(sizeof(Ext))) Ext() : new Ext();
  e->var = Ref();
  if (Has(kLiteral)) e->num = num_;
  ext_ = e;
  level_ = static_cast<int8_t>((Bits() & ~kRefKind) | kExt | (a ? kExtArena : 0));
  NoteHeld();
  return *e;
}

void ValorVar::SetRef(const VarRef& r) {
  if (Has(kExt)) {
    ext_->var = r;
    return;
  }
  level_ = static_cast<int8_t>((Bits() & ~kRefKind) | (static_cast<uint8_t>(r.kind) & kRefKind));
  leafSlot_ = r.slot;
  decl_ = r.decl;
}

void ValorVar::ResetVal() {
  if (Has(kExt)) ResetArgList(ext_->args);
  Valor::ResetVal();
}

namespace {
// Digits with at most one point, not a leading zero before another digit: a number.
bool IsNumberWord(const zchar* s) {
  if (!s[0] || (s[0] == '.' && !s[1])) return false;
  if (s[0] == '0' && s[1] && s[1] != '.') return false;
  int points = 0;
  for (; *s; ++s) {
    const zchar c = *s;
    if (c == '.') ++points;
    else if (!ChrIsDigit(c)) return false;
  }
  return points <= 1;
}

// The number of a literal: a word of up to 15 digits is that integer exactly, as the
// general conversion reads it; anything else goes through the conversion.
double LiteralNumber(const zchar* s) {
  double v = 0.0;
  int k = 0;
  for (; s[k] >= '0' && s[k] <= '9'; ++k) v = v * 10.0 + (s[k] - '0');
  return k > 0 && k <= 15 && !s[k] ? v : TxtToDbl(s);
}
}  // namespace

int ValorVar::Parse(int* idx) {
  TokTbl& t = *Toks();
  int ok = 1;
  const int i = *idx;
  if (i >= t.Count()) {  // an operand expected after the last token
    ErrAt(kE_NotVar, 109, i);
    return EndParse(*idx, 0);
  }
  const zchar* name = t.Txt(i);
  const bool quoted = t.Quoted(i);
  first_ = i;  // the node is named by its first token
  SetNameTok(i);
  // The token after the name ("(", ".", a step) is read once (the empty text past the end).
  const zchar* next = t.Txt(i + 1);
  VarRef var;
  if (!quoted && !(i + 1 < end_ && next[0] == '(' && t.IsChr(i + 1, '('))) var = ParseRef(name, 0);
  SetRef(var);
  const ScopeRec* scope = t.scope;
  if (!quoted && (!scope || scope->MayNameCls(name[0])) && FindCls(name)) {
    ErrAt(kE_ClassAsValue, 115, i);
    ok = 0;
  }
  if (!var) {
    SetBits(kLiteral);
    num_ = LiteralNumber(name);
    const bool txt = quoted || !IsNumberWord(name);
    if (txt) {
      SetBits(kTxtLit);
      Variable cell;  // the literal as a cell stores it
      cell.SetTxt(name);
      num_ = cell.GetDbl();
      if (TxtCmp(cell.GetTxt(), name) != 0) {
        Ext& e = ToExt();
        e.decoded = cell.GetTxt();
        e.hasDecoded = true;
      }
    }
    if (txt && !quoted) {
      ErrAt(kE_NotVar, 109, i);
      ok = 0;
    }
  }
  ++*idx;
  if (next[0] == '.' && t.Len(*idx) == 1) {
    if (Has(kLiteral)) {
      ErrAt(kE_MemberLiteral, 109, i);
      ok = 0;
    }
    ++*idx;
    Ext& e = ToExt();
    SetBits(kMember);
    e.memberTok = *idx;
    if (*idx >= t.Count()) {  // "." as the very last token
      ErrAt(kE_StepNoTok, 100, *idx - 1);
      return EndParse(*idx, 0);
    }
    ++*idx;
    if (t.First(*idx) == '(' && !t.Quoted(*idx)) ok &= ParseArgList(e.args, idx, kE_MethodParen);
    next = t.Txt(*idx);
  }
  if (!Has(kLiteral) && (next[0] == '+' || next[0] == '-') && (t.Is(*idx, u"++") || t.Is(*idx, u"--")))
    ok &= AddOp<MasMas>(*idx, 0)->Parse(idx);
  // EndParse with this class's own Reduce (the node itself) and Layout, without the calls.
  ops_.Settle(Arena());
  end_ = *idx;
  toOp_ = false;
  ValorVar::Layout();
  return ok;
}

int ValorVar::Link() {
  if (!Has(kMember)) return 1;
  if (!ext_->var) {
    ErrAt(kE_MemberNoVar, 105, ext_->memberTok);
    return 0;
  }
  if (!ext_->var.HasMethod(GetCode(), Member().c_str())) {
    ErrAt(kE_NoMethod, 106, ext_->memberTok);
    return 0;
  }
  return 1;
}

bool ValorVar::Prepare() {
  bool d = Valor::Prepare();
  if (Has(kExt)) {
    d = PrepareArgList(ext_->args) && d;
    Ext& e = *ext_;
    e.litArgs = 0;
    const size_t n = std::min(e.args.size(), kLitBits);
    for (size_t i = 0; i < n; ++i)
      if (e.args[i]->IsDirect() && TxtLitArg(e.args[i])) e.litArgs |= kLitArg << i;
    e.litKnown = true;
    e.litsOnly = e.var && e.args.size() <= kLitBits && e.litArgs == static_cast<int>(((1u << e.args.size()) - 1) * kLitArg);
    // The texts a call hands over on every run, found once.
    if (e.litArgs && !e.litTxt && Has(kExtArena))
      e.litTxt = static_cast<const zchar**>(Arena()->Take(n * sizeof(const zchar*)));
    if (e.litTxt)
      for (size_t i = 0; i < n; ++i) e.litTxt[i] = e.litArgs & (kLitArg << i) ? TxtLitArg(e.args[i]) : nullptr;
  }
  direct_ = d && !Has(kMember);  // a member call may wait, and takes a pass of its own
  // The reads CalcNum makes without anything of its own (the literal's number ignores a
  // folded minus, which NegateNumber has put into it).
  leaf_ = Leaf::kNone;
  if (Has(kExt)) return direct_;
  if (Has(kLiteral)) {
    leaf_ = Leaf::kConst;
  } else if ((Bits() & kRefKind) == VarRef::kFrame && ops_.empty() && !Has(kNegate)) {
    leaf_ = Leaf::kFrameVar;
  }
  return direct_;
}

int MasMas::Parse(int* idx) {
  TokTbl& t = *Toks();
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
  TokTbl& t = *Toks();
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
  SetNameTok(*idx);
  Script* c = cls_ ? static_cast<Script*>(cls_) : static_cast<Script*>(ext_);
  if (!parent_->SetObjCls(c) && !ReparsingBody()) {
    ErrAt(kE_BoundTwice, 119, *idx);
    ok = 0;
  }
  ++*idx;
  if (t.First(*idx) == '(' && !t.Quoted(*idx)) ok &= ParseArgs(idx, kE_NewParen);
  return EndParse(*idx, ok);
}

// ---- RValue ------------------------------------------------------------------------------
RValue::RValue(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : Script2(first, toks, parent, page) {
  JoinCode();
}

RValue::RValue(const RValue& src, Script2* parent, ScrPage page)
    : Script2(src.first_, src.Toks(), parent, page) {
  JoinCode();
  end_ = src.end_;
  if (src.part_) part_ = src.part_->Clone(this, page);
  mark_ = src.mark_;
}

RValue::~RValue() {
  delete part_;
}

int RValue::Parse(int* idx) {
  first_ = *idx;
  int ok;
  const TokTbl& t = *Toks();
  if (t.First(*idx) == 'n' && t.Is(*idx, u"new")) {
    ++*idx;
    part_ = NewChild<ValorNew>(*idx);
    mark_ = true;
    ok = part_->Parse(idx);
  } else {
    ok = 1;
    part_ = Condicional::Make(idx, this, &ok);
  }
  end_ = *idx;
  return ok;
}

int RValue::Link() {
  return part_ ? part_->Link() : 1;
}

void RValue::ResetVal() {
  if (part_) part_->ResetVal();
}

bool RValue::Prepare() {
  bool d = true;
  if (part_) d = part_->Prepare() && d;
  direct_ = d;
  return d;
}


// ---- Clones ------------------------------------------------------------------------------
#define ZSCR_CLONE(Name)                                                     \
  Valor* Name::Clone(Script2* parent, ScrPage page) const {                  \
    Name* n = NewNode<Name>(Toks(), static_cast<const Valor&>(*this), parent, page); \
    n->CloneOps(*this);                                                      \
    n->toOp_ = n->Reduce() != n;                                             \
    n->Layout();                                                             \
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
  HaveName(&name_);
  CopyName(src);
  if (src.fun_) {
    fun_ = FindFun(src.Name());
    if (!fun_) fun_ = FindFunStock(src.Name());
    if (fun_ && !fun_->IsBuiltin()) funIdx_ = fun_->IndexInClass();
  }
}

Valor* ValorFun::Clone(Script2* parent, ScrPage page) const {
  ValorFun* n = NewNode<ValorFun>(Toks(), *this, parent, page);
  n->CloneOps(*this);
  n->toOp_ = n->Reduce() != n;
  n->Layout();
  return n;
}

ValorVar::ValorVar(const ValorVar& src, Script2* parent, ScrPage page) : Valor(src, parent, page) {
  CopyName(src);
  level_ = static_cast<int8_t>(src.Bits() & ~(kExt | kExtArena));
  if (src.Has(kExt)) {
    Ext& e = ToExt();
    e.num = src.ext_->num;
    e.memberTok = src.ext_->memberTok;
    e.hasDecoded = src.ext_->hasDecoded;
    e.decoded = src.ext_->decoded;
    CloneArgList(e.args, src.ext_->args, page);
  } else if (src.Has(kLiteral)) {
    num_ = src.num_;
  }
  if (src.Ref()) SetRef(FindRef(src.Name(), -1, 0, 0, GetCode()));
}

Valor* ValorVar::Clone(Script2* parent, ScrPage page) const {
  ValorVar* n = NewNode<ValorVar>(Toks(), *this, parent, page);
  n->CloneOps(*this);
  n->Layout();
  return n;
}

ValorNew::ValorNew(const ValorNew& src, Script2* parent, ScrPage page)
    : Valor_RVal(src, parent, page), cls_(src.cls_), ext_(src.ext_) {
  HaveName(&name_);
  CopyName(src);
}

Valor* ValorNew::Clone(Script2* parent, ScrPage page) const {
  ValorNew* n = NewNode<ValorNew>(Toks(), *this, parent, page);
  n->CloneOps(*this);
  n->Layout();
  return n;
}
