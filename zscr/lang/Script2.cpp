// Script2 defaults, the token table and the tokenizer.
#include "Script2.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "Class.h"
#include "Frame.h"
#include "Funcion.h"
#include "ScrCtx.h"
#include "shared/ztext.h"

// ---- Character classes -------------------------------------------------------------------
// Legend: S white space the scanner skips, O one-character operator token, L letter or
// underscore, D digit, P full stop. Characters outside ASCII start nothing.
namespace {
enum : uint8_t { S = 1, O = 2, L = 4, D = 8, P = 16 };
constexpr uint8_t kChr[128] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, S, S, 0, 0, S, 0, 0,  // TAB LF CR
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    S, O, 0, 0, 0, O, O, 0, O, O, O, O, O, O, P, O,  // blank ! " # $ % & ' ( ) * + , - . /
    D, D, D, D, D, D, D, D, D, D, O, O, O, O, O, O,  // 0-9 : ; < = > ?
    0, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,  // @ A-O
    L, L, L, L, L, L, L, L, L, L, L, O, 0, O, 0, L,  // P-Z [ \ ] ^ _
    0, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,  // ` a-o
    L, L, L, L, L, L, L, L, L, L, L, O, 0, O, 0, 0,  // p-z { | } ~ DEL
};
inline uint8_t Cls(zchar c) { return c < 128 ? kChr[c] : 0; }

// ORDER TwoCharOp
constexpr const zchar* kTwoCharOps[] = {u"+=", u"-=", u"*=", u"/=", u"%=", u"==", u"!=", u"<=",
                                        u">=", u"&&", u"||", u"++", u"--", u"&=", u"&!"};
static_assert(sizeof(kTwoCharOps) / sizeof(kTwoCharOps[0]) == 15);

constexpr const zchar* kReserved[] = {
    u"class", u"if",  u"else", u"return", u"break",         u"continue", u"for",
    u"do",    u"while", u"fun", u"var",   u"switch",        u"case",     u"floor",
    u"InstallDriver", u"mid", u"trim", u"strlen", u"strcpy_s", u"strcat", u"strcmp"};
static_assert(sizeof(kReserved) / sizeof(kReserved[0]) == 21);
}  // namespace

namespace {
// The list above by its first character, as the tokenizer asks at every operator.
constexpr bool TwoCharOp(zchar a, zchar b) {
  switch (a) {
    case '+': return b == '=' || b == '+';
    case '-': return b == '=' || b == '-';
    case '*': case '/': case '%': case '<': case '>': case '=': case '!': return b == '=';
    case '&': return b == '&' || b == '=' || b == '!';
    case '|': return b == '|';
    default: return false;
  }
}
// The switch takes the listed pairs and no other.
constexpr bool TwoCharOpsAgree() {
  int n = 0;
  for (zchar a = 1; a < 128; ++a)
    for (zchar b = 0; b < 128; ++b) n += TwoCharOp(a, b);
  for (const zchar* op : kTwoCharOps)
    if (!TwoCharOp(op[0], op[1])) return false;
  return n == sizeof(kTwoCharOps) / sizeof(kTwoCharOps[0]);
}
static_assert(TwoCharOpsAgree());
}  // namespace

int IsTwoCharOp(const zchar* text, int index) {
  if (!text) return 0;
  const zchar a = text[index];
  return a && TwoCharOp(a, text[index + 1]) ? 1 : 0;
}

int IsReservedWord(const zchar* word) {
  if (!word) return 0;
  for (const zchar* w : kReserved)
    if (TxtCmp(w, word) == 0) return 1;
  return 0;
}

int IsOpToken(const zchar* t) {
  if (!t || !t[0]) return 0;
  if (!t[1]) {
    switch (t[0]) {
      case '+': case '-': case '*': case '/': case '%': case '<': case '=': case '>':
      case '|': case '&':
        return 1;
      default:
        return 0;
    }
  }
  return t[0] == '!';
}

int IsBadName(const TokTbl& t, int i, bool forClass) {
  if (i >= t.Count()) return 1;
  const zchar* s = t.Txt(i);
  if (!s[0]) return 1;
  if (!s[1]) {
    switch (s[0]) {
      case '+': case '-': case '*': case '/': case '%': case '<': case '=': case '>': case '|':
      case '&':
        return 1;
      case '!':
        if (forClass) return 1;
        break;
      default:
        break;
    }
  } else if (s[0] == '!' && !forClass) {
    return 1;
  }
  switch (s[0]) {
    case '{': case '}': case '(': case ')': case ',': case ';': case 13: case 10:
      return 1;
    default:
      return IsReservedWord(s);
  }
}

// ---- Token table -------------------------------------------------------------------------

void TokTbl::BeginFill(size_t n) {
  quoted.assign(quoted.size() + n, false);
  chars.resize(chars.size() + 2 * n);
  fill_ = chars.size() - 2 * n;
  filling_ = true;
}

void TokTbl::EndFill() {
  if (!filling_) return;
  quoted.resize(static_cast<size_t>(count_));
  chars.resize(fill_);
  filling_ = false;
}

void TokTbl::Widen() {
  std::vector<Tok> all;
  all.reserve(base.capacity() << kGroupBits);
  for (int i = 0; i < count_; ++i) all.push_back(At(i));
  base.swap(all);
  std::vector<Near>().swap(near);
  wide = true;
}

void TokTbl::Reserve(size_t n) {
  if (wide) {
    base.reserve(n);
    return;
  }
  near.reserve(n);
  base.reserve((n >> kGroupBits) + 1);
}

int TokTbl::LineAt(uint32_t pos) const {
  return firstLine + static_cast<int>(std::lower_bound(lineEnds.begin(), lineEnds.end(), pos) - lineEnds.begin());
}

void TokTbl::Clear() {
  keptClosers.clear();
  keptAsked = 0;
  quoted.clear();
  stops.clear();
  lineEnds.clear();
  firstLine = 0;
  if (!chars.empty()) {
    // The nodes parsed so far keep reading these (as whole records: only a table that is
    // filled again retires any).
    std::vector<Tok> all;
    all.reserve(static_cast<size_t>(count_));
    for (int i = 0; i < count_; ++i) all.push_back(At(i));
    retired.push_back({std::move(all), std::move(chars)});
    nodes.NextTag();
  }
  base = {};
  near = {};
  wide = false;
  count_ = 0;
  filling_ = false;
  fill_ = 0;
  chars = {};
  srcLen = 0;
  depth = 0;
  anyStop = false;
}

// Only a large slack is worth the copy.
void TokTbl::Fit() {
  auto fit = [](auto& v) {
    if (v.capacity() - v.size() > v.capacity() / 4) v.shrink_to_fit();
  };
  // The records are most of the table: they are kept to their count whenever that saves
  // more than a sixteenth.
  auto fitRecords = [](auto& v) {
    if (v.capacity() - v.size() > v.capacity() / 16) v.shrink_to_fit();
  };
  fitRecords(base);
  fitRecords(near);
  fit(quoted);
  fit(chars);
  fit(lineEnds);
}

// ---- Node defaults -----------------------------------------------------------------------
// Most nodes hold nothing beside their room: the thousands of a body go with a test each.
Script2::~Script2() {
  if ((nameKind_ & kNameHow) == kNameOwn || ownToks_ || ownCode_ || pageHeld_ || toksHeld_) DropHeld();
}

void Script2::DropHeld() {
  if ((nameKind_ & kNameHow) == kNameOwn) FreeName();
  if (ownToks_) delete Toks();  // a class has given its own up already
  if (ownCode_ || pageHeld_ || toksHeld_) DropRoot();
}

void Script2::operator delete(Script2* p, std::destroying_delete_t) {
  const bool inArena = p->inArena_;
  p->~Script2();
  if (inArena) NodeArena::Drop(p);
  else ::operator delete(p);
}

// ---- Names -------------------------------------------------------------------------------
void Script2::HaveName(NameBox* box) {
  const ptrdiff_t at = reinterpret_cast<char*>(box) - reinterpret_cast<char*>(this);
  assert(at > 0 && at % static_cast<ptrdiff_t>(sizeof(void*)) == 0 &&
         at / static_cast<ptrdiff_t>(sizeof(void*)) < (1 << (8 - kNameAtShift)));
  nameKind_ = static_cast<uint8_t>((at / static_cast<ptrdiff_t>(sizeof(void*))) << kNameAtShift | kNameIn);
  box->in[0] = 0;
}

void Script2::FreeName() {
  NameBox* b = Box();
  if (!b) return;
  if ((nameKind_ & kNameHow) == kNameOwn) delete[] b->at;
  SetNameHow(kNameIn);
  b->in[0] = 0;
}

// The new name is copied before the old one goes: it may be a part of it.
void Script2::SetName(const zchar* name) {
  NameBox* b = Box();
  if (!b) return;
  if (!name) name = u"";
  if (name == Name()) return;
  const size_t n = TxtLen(name);
  if (n <= kNameInLen) {
    zchar in[kNameInLen + 1];
    std::copy(name, name + n + 1, in);
    FreeName();
    std::copy(in, in + n + 1, b->in);
    return;
  }
  zchar* own = new zchar[n + 1];
  std::copy(name, name + n + 1, own);
  FreeName();
  b->at = own;
  SetNameHow(kNameOwn);
}

void Script2::SetNameRef(const zchar* text) {
  NameBox* b = Box();
  if (!b) return;
  if (TxtLen(text) <= kNameInLen) {
    SetName(text);
    return;
  }
  FreeName();
  b->at = text;
  SetNameHow(kNameRef);
}

// The token's text is never the node's own name: the old one can go first.
void Script2::SetNameTok(int i) {
  NameBox* b = Box();
  if (!b) {
    if (i == first_) SetNameHow(kNameTok);
    return;
  }
  const TokTbl* t = Toks();
  const zchar* text = t->Txt(i);
  const int n = t->Len(i);
  FreeName();
  if (n <= kNameInLen) {
    std::copy(text, text + n, b->in);
    b->in[n] = 0;
    return;
  }
  b->at = text;
  SetNameHow(kNameTok);
}

void Script2::CopyName(const Script2& src) {
  if (&src == this) return;
  if (!Box()) {
    if (!src.Box() && (src.nameKind_ & kNameHow) == kNameTok && src.first_ == first_ &&
        Toks() == src.Toks())
      SetNameHow(kNameTok);
    return;
  }
  if ((src.nameKind_ & kNameHow) == kNameTok && Toks() && Toks() == src.Toks()) {
    FreeName();
    Box()->at = src.Box()->at;
    SetNameHow(kNameTok);
    return;
  }
  SetName(src.Name());
}

// ---- Code and page held beside the nodes ------------------------------------------------
namespace {
// What a node holds beside the nodes: the code of a root that owns a code and is not a
// function, the page and the tokens of one whose page or tokens are not its parent's.
struct RootRec {
  Code* code = nullptr;
  ScrPage page = nullptr;
  TokTbl* toks = nullptr;
  bool Empty() const { return !code && !page && !toks; }
};
// The table goes with the library (which may be unloaded before the process ends); a node
// that goes later finds nothing held.
struct RootTbl {
  std::mutex lock;
  std::unordered_map<const Script2*, RootRec> of;
  ~RootTbl() { gone = true; }
  static inline bool gone = false;
};
RootTbl* Roots() {
  static RootTbl t;
  return RootTbl::gone ? nullptr : &t;
}
// What n holds (nothing when it holds nothing).
RootRec RootOf(const Script2* n) {
  RootTbl* t = Roots();
  if (!t) return {};
  std::lock_guard<std::mutex> g(t->lock);
  const auto it = t->of.find(n);
  return it == t->of.end() ? RootRec{} : it->second;
}
// Changes what n holds (edit(record)); a record left empty goes.
template <class Edit>
void EditRoot(const Script2* n, Edit edit) {
  RootTbl* t = Roots();
  if (!t) return;
  std::lock_guard<std::mutex> g(t->lock);
  RootRec& rec = t->of[n];
  edit(rec);
  if (rec.Empty()) t->of.erase(n);
}
}  // namespace

ScrPage Script2::GetPage() const {
  for (const Script2* n = this; n; n = n->parent_) {
    if (n->pageField_) return static_cast<const BaseCls*>(n)->PageField();
    if (n->pageHeld_) return RootOf(n).page;
  }
  return nullptr;
}

TokTbl* Script2::HeapToks() const {
  if (kind_ == kNodeClass || kind_ == kNodeObject) return static_cast<const BaseCls*>(this)->toks_;
  if (kind_ == kNodeFunction) return static_cast<const Funcion*>(this)->toks_;
  if (toksHeld_) return RootOf(this).toks;
  return parent_ ? parent_->Toks() : nullptr;
}

void Script2::HoldToks(TokTbl* t) {
  EditRoot(this, [t](RootRec& r) { r.toks = t; });
  toksHeld_ = true;
}

void Script2::DropToks() {
  if (toksHeld_) EditRoot(this, [](RootRec& r) { r.toks = nullptr; });
  toksHeld_ = false;
}

void Script2::SetToks(TokTbl* t) {
  if (kind_ == kNodeClass || kind_ == kNodeObject) {
    static_cast<BaseCls*>(this)->toks_ = t;
  } else if (kind_ == kNodeFunction) {
    static_cast<Funcion*>(this)->toks_ = t;
  } else if (!ownToks_ && !inArena_ && t == (parent_ ? parent_->Toks() : nullptr)) {
    DropToks();
  } else {
    HoldToks(t);
  }
}

void Script2::TakePageField() {
  if (pageHeld_) EditRoot(this, [](RootRec& r) { r.page = nullptr; });
  pageHeld_ = false;
  pageField_ = true;
}

Code* Script2::GetCode() const {
  const Script2* n = this;
  while (n->joinCode_) n = n->parent_;
  if (n->kind_ == kNodeFunction) return static_cast<const Funcion*>(n)->GetCode();
  return n->ownCode_ ? RootOf(n).code : nullptr;
}

void Script2::HoldCode(Code* code) {
  if (kind_ == kNodeFunction) static_cast<Funcion*>(this)->code_ = code;
  else EditRoot(this, [code](RootRec& r) { r.code = code; });
  ownCode_ = true;
}

// A function deletes its code itself (its field is gone by the time this base goes).
void Script2::DropCode() {
  if (!ownCode_ || kind_ == kNodeFunction) return;
  Code* code = nullptr;
  EditRoot(this, [&code](RootRec& r) { std::swap(code, r.code); });
  delete code;
  ownCode_ = false;
}

void Script2::DropRoot() {
  DropCode();
  if (pageHeld_ || toksHeld_) EditRoot(this, [](RootRec& r) { r.page = nullptr, r.toks = nullptr; });
  pageHeld_ = toksHeld_ = false;
}

// One record for both: a node that cannot hold them is not made. A page or table of null
// needs no record (a node that holds one and has none reads null).
void Script2::HoldRoot(bool holdToks, TokTbl* toks, bool holdPage, ScrPage page) {
  EditRoot(this, [&](RootRec& r) {
    if (holdToks) r.toks = toks;
    if (holdPage) r.page = page;
  });
  toksHeld_ = holdToks;
  pageHeld_ = holdPage;
}

void Script2::BecomeHolder(int kind, TokTbl*& field) {
  TokTbl* t = Toks();
  DropToks();
  kind_ = static_cast<uint8_t>(kind);
  field = t;
}

bool Script2::HasCode() const {
  if (joinCode_ || (ownCode_ && kind_ != kNodeFunction)) return true;
  return kind_ == kNodeFunction && static_cast<const Funcion*>(this)->GetCode();
}

void Script2::JoinCode() {
  if (parent_ && parent_->HasCode()) joinCode_ = true;
  else OwnCode();
}

void Script2::OwnCode() {
  if (ownCode_) return;
  auto code = std::make_unique<Code>();
  HoldCode(code.get());
  code.release();
}

void Script2::LeaveCode() {
  DropCode();
  joinCode_ = false;
}

void Script2::OwnTokens() {
  if (!ownToks_) {
    auto t = std::make_unique<TokTbl>();
    SetToks(t.get());
    t.release();
    ownToks_ = true;
  }
}

int Script2::SetObjCls(Script*) { return 0; }

void Script2::SetErr(int id, int code, int pos) {
  if (parent_) parent_->SetErr(id, code, pos);
}

int Script2::GetErr(int*, int*) { return 0; }

Variable* Script2::AddVar(const zchar* name, int len) {
  return parent_ ? parent_->AddVar(name, len) : nullptr;
}

Variable* Script2::FindVar(const zchar* name, int len, int create, int localOnly) {
  return parent_ ? parent_->FindVar(name, len, create, localOnly) : nullptr;
}

VarRef Script2::FindRef(const zchar* name, int len, int create, int localOnly, const Code* code) {
  return parent_ ? parent_->FindRef(name, len, create, localOnly, code) : VarRef();
}

VarRef Script2::AddRef(const zchar* name, const Code* code) {
  return parent_ ? parent_->AddRef(name, code) : VarRef();
}

// A scope whose variables are cells (members, parameters, harness variables).
VarRef Script2::CellRef(const zchar* name, int len, int create, int localOnly, const Code* code) {
  return VarRef::Of(FindVar(name, len, create, localOnly), code);
}

Funcion* Script2::FindFun(const zchar* name) { return parent_ ? parent_->FindFun(name) : nullptr; }

FunStock* Script2::FindFunStock(const zchar* name) {
  return parent_ ? parent_->FindFunStock(name) : nullptr;
}

// Only classes and instances answer: the nodes between hand the question on.
Class* Script2::FindCls(const zchar* name) {
  Script2* n = parent_;
  while (n && n->kind_ != kNodeClass && n->kind_ != kNodeObject) n = n->parent_;
  return n ? n->FindCls(name) : nullptr;
}

ClsExtern* Script2::FindClsExt(const zchar* name) {
  return parent_ ? parent_->FindClsExt(name) : nullptr;
}

Class* Script2::GetCls() { return parent_ ? parent_->GetCls() : nullptr; }

void Script2::FaultAt(int id, int code, int tok) noexcept {
  try {
    const TokTbl* t = Toks();
    SetErr(id, code, t ? t->Pos(tok) : 0);
  } catch (...) {
  }
}

bool Script2::ReportFault(int tok) noexcept {
  int site = 0, code = 0;
  if (!ScrTakeFault(&site, &code)) return false;
  FaultAt(site, code, tok);
  return true;
}

void Script2::AddDbgVars(ScrDebug*) {}

bool Script2::ListDbg(Frame&, ScrDebug*) { return false; }

// ---- Tokenizer ---------------------------------------------------------------------------
int Script2::Tokenize(const zchar* src, int firstLine) {
  OwnTokens();
  TokTbl& t = *Toks();
  t.Clear();
  if (!src) src = u"";
  const int n = static_cast<int>(TxtLen(src));
  t.srcLen = static_cast<uint32_t>(n);
  t.firstLine = firstLine;
  auto newLine = [&](int at) { t.lineEnds.push_back(static_cast<uint32_t>(at)); };
  int ok = 1;
  // About one token in four characters of script: room for most sources at once. The
  // arrays grow geometrically beyond, so that a source of n tokens costs time in n.
  t.Reserve(static_cast<size_t>(n) / 4 + 16);
  t.BeginFill(static_cast<size_t>(n));
  auto add = [&](int at, const zchar* s, int len, int quoted) { t.Add(at, s, len, quoted); };
  auto lastIsOp = [&]() { return t.Count() > 0 && IsOpToken(t.Txt(t.Count() - 1)); };
  // A word or literal is flagged quoted when a double quote stands on both sides of it.
  auto quotedAt = [&](int from, int to) {
    return from > 0 && src[from - 1] == '"' && to < n && src[to] == '"' ? 1 : 0;
  };

  // The classes of the characters are apart (a letter is never an operator), so the
  // order of the tests below follows how often each occurs, not a priority.
  int p = 0;
  while (p < n && ok) {
    const zchar c = src[p];
    const uint8_t k = Cls(c);
    if (k & S) {
      if (c == 13) newLine(p);
      ++p;
      continue;
    }
    if (k & (L | D | P)) {
      if ((k & P) && !(p + 1 < n && (Cls(src[p + 1]) & D))) {
        add(p, src + p, 1, 0);  // a lone full stop
        ++p;
        continue;
      }
      int q = p;
      bool letter = false;
      for (; q < n; ++q) {
        const uint8_t kq = Cls(src[q]);
        if (kq & L) letter = true;
        else if (kq & P) {
          if (letter) break;
        } else if (!(kq & D)) break;
      }
      add(p, src + p, q - p, quotedAt(p, q));
      p = q;
      if (p < n && src[p] == '"') ++p;  // a quote right after a word is skipped
      continue;
    }
    if ((k & O || c == '|') && p + 1 < n) {
      const zchar d = src[p + 1];
      if (c == '/' && d == '/') {  // line comment up to and including the next CR
        p += 2;
        while (p < n && src[p] != 13) ++p;
        newLine(p++);
        continue;
      }
      if (c == '/' && d == '*') {  // block comment; an open one ends the text
        p += 2;
        while (p < n && !(src[p] == '*' && p + 1 < n && src[p + 1] == '/')) {
          if (src[p] == 13) newLine(p);
          ++p;
        }
        p += 2;
        continue;
      }
      if (TwoCharOp(c, d)) {
        const bool bad = lastIsOp();
        add(p, src + p, 2, 0);
        if (bad) {
          SetErr(1001, 100, p);
          ok = 0;
        }
        p += 2;
        continue;
      }
    }
    if (k & O) {
      add(p, src + p, 1, 0);
      const int cnt = t.Count();
      const zchar one[2] = {c, 0};  // the token just added
      if (cnt >= 2 && c != '-' && IsOpToken(one) && IsOpToken(t.Txt(cnt - 2)) && !t.Quoted(cnt - 2)) {
        SetErr(1002, 100, p);
        ok = 0;
      }
      ++p;
      continue;
    }
    if (c == '"' && (p == 0 || src[p - 1] != '\\')) {
      // The literal closes at the first quote not escaped by a single backslash.
      int q = p + 1;
      while (q < n && !(src[q] == '"' && (src[q - 1] != '\\' || (q >= 2 && src[q - 2] == '\\'))))
        ++q;
      add(p + 1, src + p + 1, q - (p + 1), quotedAt(p + 1, q));
      if (q >= n) {
        SetErr(1003, 116, p + 1);
        ok = 0;
        p = n;
        continue;
      }
      p = q + 1;  // past the closing quote
      continue;
    }
    SetErr(1004, 100, p);
    ok = 0;
  }
  t.EndFill();
  t.Fit();
  first_ = 0;
  end_ = t.Count();
  return ok;
}

// ---- Bracket matcher ---------------------------------------------------------------------
// Walks with an explicit stack of closers, so that deep nesting cannot exhaust the native
// stack: an opener pushes its closer, the innermost closer pops.
int Script2::FindCloser(int* idx, int end, zchar closer) const {
  TokTbl& t = *Toks();
  if (end > t.Count()) end = t.Count();
  std::vector<std::pair<int, int>>& kept = t.keptClosers;
  if (closer == '}' && !kept.empty()) {
    // A body the first scan passed: its closer is known (whatever the end, as a scan from
    // the same token reads the same tokens up to it).
    auto it = std::lower_bound(kept.begin(), kept.end(), std::make_pair(*idx, -1));
    if (it != kept.end() && it->first == *idx) {
      const int m = it->second;
      if (++t.keptAsked == kept.size()) {
        std::vector<std::pair<int, int>>().swap(kept);
        t.keptAsked = 0;
      }
      *idx = m < end ? m : end;
      return m < end ? 1 : 0;
    }
  }
  const bool keep = closer == '}' && kept.empty() && t.Count() > 0;
  std::vector<zchar> want{closer};
  std::vector<int> from{*idx};  // where each level's tokens start
  const zchar* chars = t.chars.data();
  zchar top = closer;  // want.back()
  for (int i = *idx; i < end; ++i) {
    const zchar c = chars[t.TextAt(i)];
    // Most tokens neither close nor open anything: they are passed on their first character.
    if (c != top && c != '(' && c != '{' && c != '[') continue;
    if (t.quoted[i]) continue;
    if (c && c == top) {
      want.pop_back();
      if (want.empty()) {
        *idx = i;
        return 1;
      }
      top = want.back();
      if (keep && want.size() == 1 && c == '}') kept.emplace_back(from.back(), i);
      from.pop_back();
      continue;
    }
    if (t.LenOf(i) == 1) {
      const zchar w = c == '(' ? ')' : c == '{' ? '}' : c == '[' ? ']' : 0;
      if (w) {
        want.push_back(w);
        top = w;
        from.push_back(i + 1);
      }
    }
  }
  *idx = end;
  return 0;
}
