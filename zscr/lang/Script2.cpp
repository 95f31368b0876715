// Script2 defaults, the token table and the tokenizer.
#include "Script2.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "Class.h"
#include "Frame.h"
#include "Funcion.h"
#include "ScopeRec.h"
#include "ScrCtx.h"
#include "shared/ztext.h"

// ---- Character classes -------------------------------------------------------------------
// Legend: S white space the scanner skips, O one-character operator token, L letter or
// underscore, D digit, P full stop, X an operator token when it stands alone (IsOpToken),
// B a bracket. Characters outside ASCII start nothing.
namespace {
enum : uint8_t { S = 1, O = 2, L = 4, D = 8, P = 16, X = 32, B = 64 };
constexpr uint8_t OX = O | X, OB = O | B;
constexpr uint8_t kChr[128] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, S, S, 0, 0, S, 0, 0,  // TAB LF CR
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    S, O, 0, 0, 0, OX, OX, 0, OB, OB, OX, OX, O, OX, P, OX,  // blank ! " # $ % & ' ( ) * + , - . /
    D, D, D, D, D, D, D, D, D, D, O, O, OX, OX, OX, O,   // 0-9 : ; < = > ?
    0, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,  // @ A-O
    L, L, L, L, L, L, L, L, L, L, L, OB, 0, OB, 0, L,  // P-Z [ \ ] ^ _
    0, L, L, L, L, L, L, L, L, L, L, L, L, L, L, L,  // ` a-o
    L, L, L, L, L, L, L, L, L, L, L, OB, X, OB, 0, 0,  // p-z { | } ~ DEL
};
inline uint8_t Cls(zchar c) { return c < 128 ? kChr[c] : 0; }
// IsOpToken of a text of len characters.
inline bool OpText(const zchar* s, size_t len) { return len == 1 ? (Cls(s[0]) & X) != 0 : len >= 2 && s[0] == '!'; }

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
  return OpText(t, t[1] ? 2 : 1) ? 1 : 0;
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

int TokTbl::LineAt(uint32_t pos) const {
  return firstLine + static_cast<int>(std::lower_bound(lineEnds.begin(), lineEnds.end(), pos) - lineEnds.begin());
}

void TokTbl::Clear() {
  keptClosers.clear();
  keptAsked = 0;
  quoted.clear();
  brackets.clear();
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
  fit(brackets);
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
  if (!p->inArena_) {
    p->~Script2();
    ::operator delete(p);
    return;
  }
  TokTbl* t = static_cast<TokTbl*>(NodeArena::OwnerOf(p));
  if (t->retiring) return;           // the arena goes whole, its holders destroyed apart
  if (p->listed_) t->StopListing();  // a holder gone before: the teardown walks the trees
  p->~Script2();
  NodeArena::Drop(p);
}

// A note that cannot be made gives the whole teardown up.
void Script2::ListHeld() noexcept {
  if (!inArena_) {
    listed_ = true;
    return;
  }
  TokTbl* t = Toks();
  if (!t->listing) return;
  try {
    t->holders.push_back(this);
    listed_ = true;
  } catch (...) {
    t->StopListing();
  }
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
  NoteHeld();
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
void Script2::SetNameInBox(int i) {
  NameBox* b = Box();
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
  Script2::ChainsChanged();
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
  NoteHeld();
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
  ChainsChanged();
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
  NoteHeld();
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
  NoteHeld();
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

void Script2::JoinCodeMore() {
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

VarRef Script2::WalkRef(const zchar* name, int create) { return FindRef(name, -1, create, 0, GetCode()); }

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
// The tokenizer's writer: records, texts and quoted marks go into room of its own, which
// doubles when full, and into the table once the source is read, each cut to what it took
// (the arrays in place, handed over without a copy).
class TokTbl::Fill {
public:
  explicit Fill(TokTbl& t) : t_(t) {}
  // A token of len characters from s, at source position pos (positions only grow).
  [[gnu::always_inline]] void Add(uint32_t pos, const zchar* s, uint32_t len, bool quoted) {
    if (at_ + len + 1 > charRoom_) GrowChars(at_ + len + 1);
    if (count_ == room_) GrowRecords();
    const auto at = static_cast<uint32_t>(at_);
    if (!wide_) {
      const size_t g = count_ >> kGroupBits;
      if ((count_ & kGroupMask) == 0) base_[g] = {at, pos};
      const Tok b = base_[g];
      if (at - b.at <= 0xFFFF && pos - b.pos <= 0xFFFF)
        near_[count_] = {static_cast<uint16_t>(at - b.at), static_cast<uint16_t>(pos - b.pos)};
      else
        Widen();
    }
    if (wide_) whole_[count_] = {at, pos};
    if (quoted) Mark(quoted_);
    else if (len && (Cls(s[0]) & B)) Mark(brackets_);
    zchar* d = chars_.data() + at_;
    for (uint32_t k = 0; k < len; ++k) d[k] = s[k];  // most tokens are a few characters
    d[len] = 0;
    at_ += len + 1;
    ++count_;
  }
  // The tokens go into the table.
  void Done() {
    if (wide_) {
      Hand(whole_, count_, t_.base);
    } else {
      Hand(base_, (count_ + kGroupMask) >> kGroupBits, t_.base);
      Hand(near_, count_, t_.near);
    }
    t_.wide = wide_;
    for (std::vector<uint64_t>* v : {&quoted_, &brackets_}) v->resize((count_ + 63) >> 6);
    t_.quoted.assign(quoted_.begin(), quoted_.end());
    t_.brackets.assign(brackets_.begin(), brackets_.end());
    Hand(chars_, at_, t_.chars);
    t_.count_ = static_cast<int>(count_);
  }

private:
  static constexpr size_t kGroupMask = (size_t{1} << kGroupBits) - 1;
  // The first n items of room, cut to them, become to.
  template <class T>
  static void Hand(PodArr<T>& room, size_t n, PodArr<T>& to) {
    room.SetSize(n);
    room.shrink_to_fit();
    to = std::move(room);
  }
  // Room of n items, the first used kept.
  template <class T>
  static void Regrow(PodArr<T>& room, size_t used, size_t n) {
    room.SetSize(used);
    room.Reserve(n);
  }
  [[gnu::noinline]] void GrowChars(size_t need) {
    size_t n = charRoom_ ? 2 * charRoom_ : 1024;
    while (n < need) n *= 2;
    Regrow(chars_, at_, n);
    charRoom_ = n;
  }
  [[gnu::noinline]] void GrowRecords() {
    const size_t n = room_ ? 2 * room_ : 256;
    if (wide_) {
      Regrow(whole_, count_, n);
    } else {
      Regrow(base_, (count_ + kGroupMask) >> kGroupBits, (n >> kGroupBits) + 1);
      Regrow(near_, count_, n);
    }
    room_ = n;
  }
  // The token being added gets its bit in bits.
  [[gnu::noinline]] void Mark(std::vector<uint64_t>& bits) {
    const size_t w = count_ >> 6;
    if (w >= bits.size()) bits.resize(w + 1);
    bits[w] |= uint64_t{1} << (count_ & 63);
  }
  // A group spans more than the offsets reach: whole records from now on.
  [[gnu::noinline]] void Widen() {
    whole_.Reserve(room_);
    for (size_t i = 0; i < count_; ++i) {
      const Tok b = base_[i >> kGroupBits];
      whole_[i] = {b.at + near_[i].at, b.pos + near_[i].pos};
    }
    base_ = {};
    near_ = {};
    wide_ = true;
  }

  TokTbl& t_;
  PodArr<zchar> chars_;
  size_t charRoom_ = 0;
  size_t at_ = 0;  // where the next text goes
  PodArr<Tok> base_;   // by group
  PodArr<Near> near_;  // by token
  PodArr<Tok> whole_;  // by token, once wide
  size_t room_ = 0;               // tokens the records have room for
  size_t count_ = 0;
  bool wide_ = false;
  std::vector<uint64_t> quoted_;
  std::vector<uint64_t> brackets_;
};

// The source ends at its zero, which belongs to no class: scans stop there by themselves.
int Script2::Tokenize(const zchar* src, int firstLine) {
  OwnTokens();
  TokTbl& t = *Toks();
  t.Clear();
  if (!src) src = u"";
  t.firstLine = firstLine;
  TokTbl::Fill out(t);
  bool lastOp = false;      // the last token is an operator token (IsOpToken)
  bool lastQuoted = false;  // the last token is flagged quoted
  auto add = [&](int at, int len, bool quoted, bool op) {
    out.Add(static_cast<uint32_t>(at), src + at, static_cast<uint32_t>(len), quoted);
    lastOp = op;
    lastQuoted = quoted;
  };
  auto newLine = [&](int at) { t.lineEnds.push_back(static_cast<uint32_t>(at)); };
  // A word or literal is flagged quoted when a double quote stands on both sides of it.
  auto quotedAt = [&](int from, int to) { return from > 0 && src[from - 1] == '"' && src[to] == '"'; };
  int err = 0, errCode = 100;

  // The classes of the characters are apart (a letter is never an operator), so the
  // order of the tests below follows how often each occurs, not a priority.
  int p = 0;
  for (zchar c; (c = src[p]) != 0;) {
    const uint8_t k = Cls(c);
    if (k & S) {
      if (c == 13) newLine(p);
      ++p;
      continue;
    }
    if (k & (L | D | P)) {
      if ((k & P) && !(Cls(src[p + 1]) & D)) {
        add(p, 1, false, false);  // a lone full stop
        ++p;
        continue;
      }
      // Digits and full stops up to the first letter, then letters and digits.
      int q = p;
      if (!(k & L))
        while (Cls(src[q]) & (D | P)) ++q;
      while (Cls(src[q]) & (L | D)) ++q;
      add(p, q - p, quotedAt(p, q), false);
      p = q;
      if (src[p] == '"') ++p;  // a quote right after a word is skipped
      continue;
    }
    if (k & (O | X)) {
      const zchar d = src[p + 1];
      if (c == '/' && d == '/') {  // line comment up to and including the next CR
        p += 2;
        while (src[p] && src[p] != 13) ++p;
        newLine(p);
        if (!src[p]) break;
        ++p;
        continue;
      }
      if (c == '/' && d == '*') {  // block comment; an open one ends the text
        p += 2;
        while (src[p] && !(src[p] == '*' && src[p + 1] == '/')) {
          if (src[p] == 13) newLine(p);
          ++p;
        }
        if (!src[p]) break;
        p += 2;
        continue;
      }
      if (TwoCharOp(c, d)) {
        const bool bad = lastOp;
        add(p, 2, false, c == '!');
        if (bad) {
          err = 1001;
          break;
        }
        p += 2;
        continue;
      }
    }
    if (k & O) {
      const bool bad = c != '-' && (k & X) && lastOp && !lastQuoted;
      add(p, 1, false, k & X);
      if (bad) {
        err = 1002;
        break;
      }
      ++p;
      continue;
    }
    if (c == '"' && (p == 0 || src[p - 1] != '\\')) {
      // The literal closes at the first quote not escaped by a single backslash.
      int q = p + 1;
      while (src[q] && !(src[q] == '"' && (src[q - 1] != '\\' || (q >= 2 && src[q - 2] == '\\')))) ++q;
      const int len = q - (p + 1);
      add(p + 1, len, quotedAt(p + 1, q), OpText(src + p + 1, static_cast<size_t>(len)));
      if (!src[q]) {
        err = 1003;
        errCode = 116;
        ++p;
        break;
      }
      p = q + 1;  // past the closing quote
      continue;
    }
    err = 1004;
    break;
  }
  out.Done();
  t.srcLen = static_cast<uint32_t>(p + TxtLen(src + p));
  t.Fit();
  first_ = 0;
  end_ = t.Count();
  if (err) SetErr(err, errCode, p);
  return err ? 0 : 1;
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
  // While every closer wanted is a bracket, only the tokens marked as beginning with one
  // are read.
  const bool byMarks = !t.brackets.empty() && (closer == ')' || closer == '}' || closer == ']');
  const uint64_t* marks = t.brackets.data();
  for (int i = *idx; i < end; ++i) {
    if (byMarks) {
      const uint64_t w = marks[static_cast<size_t>(i) >> 6] >> (i & 63);
      if (!w) {
        i |= 63;  // the next word's first token comes next
        continue;
      }
      i += std::countr_zero(w);
      if (i >= end) break;
    }
    const zchar c = chars[t.TextAt(i)];
    // Most tokens neither close nor open anything: they are passed on their first character.
    if (c != top && c != '(' && c != '{' && c != '[') continue;
    if (t.QuotedAt(i)) continue;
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
