// Script2: the base of every syntax node, the shared token table of a compile unit and the
// tokenizer that fills it.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "NodeArena.h"
#include "PodArr.h"
#include "ScrCtx.h"
#include "ZDefs.h"
#include "scr/Script.h"

class Class;
class ClsExtern;
class Code;
class Frame;
class FunStock;
class Funcion;
class ScopeRec;
class Script2;
class ScrDebug;
class Variable;
struct VarRef;

// Node kinds; the parsers test kind 5 and the statements their own kinds.
enum NodeKind : int {
  kNodePlain = 0,     // expression operators, argument holders
  kNodeVariable = 1,
  kNodeFunction = 2,  // user and built-in functions
  kNodeClass = 3,
  kNodeObject = 4,
  kNodeValorVar = 5,
  kNodeStmt = 6,
  kNodeBlock = 7,
  kNodeCond = 8,
  kNodeIf = 9,
  kNodeFor = 10,
  kNodeWhile = 11,
  kNodeDo = 12,
  kNodeSwitch = 13,
};

// The tokens of one compile unit, shared by every node of its tree and read by index. A
// quoted literal is stored without its quotes. The texts sit one after another in one
// buffer, each ended by a zero; they stay where they are once the source is tokenized.
struct TokTbl {
  // Where a token's text starts in chars and where it stands in the source. A token's
  // length is where the next text starts (or the end of the buffer), less its zero.
  struct Tok {
    uint32_t at;
    uint32_t pos;
  };
  // The records are kept as 16-bit offsets from the record of their group of kGroup
  // tokens; a table in which some group spans more than the offsets reach (a literal or a
  // gap of 64K characters) keeps whole records instead.
  static constexpr int kGroupBits = 6;
  struct Near {
    uint16_t at;
    uint16_t pos;
  };
  PodArr<Tok> base;          // by group; or, when wide, by token
  PodArr<Near> near;         // by token, unless wide
  bool wide = false;
  // By token, one bit each, in as many words as the tokens fill: a quoted string literal.
  std::vector<uint64_t> quoted;
  // By token, one bit each, as quoted: not quoted and beginning with a bracket (the tokens
  // the bracket scan has to read). A compiled unit drops them (DropBracketMarks): the scans
  // of its bodies parsed again are short and read every token.
  std::vector<uint64_t> brackets;
  std::vector<bool> stops;   // by token, where there are any: the first of a breakpoint line
  PodArr<zchar> chars;
  // The source lines: the first one's number and, in order, where each line end that
  // counts stands (a line end inside a literal does not).
  int firstLine = 0;
  std::vector<uint32_t> lineEnds;
  // The tokens of earlier tokenizings of the same table: nodes parsed from them may still
  // name themselves by their tokens. The k-th is what the nodes of the arena's tag k read.
  struct Retired {
    std::vector<Tok> toks;
    PodArr<zchar> chars;
  };
  std::vector<Retired> retired;
  // The room of the nodes parsed from these tokens (NewNode): they go before the table. A
  // node in it finds the table as the arena's owner.
  NodeArena nodes{this};
  // While a compile unit parses its bodies (listing), the nodes of the arena that hold
  // something outside it (a name of their own, locals, a record beside the node, ...), each
  // once: a teardown of the whole arena destroys only them, and while it runs (retiring)
  // deleting any other node of it leaves the node to its block.
  std::vector<Script2*> holders;
  int looseLists = 0;  // child lists of the nodes moved onto the heap and not settled back
  bool listing = false;
  bool retiring = false;
  // The matches of the braces a unit's first bracket scan passed at its own level (the
  // bodies of its functions and classes): the token after each "{", and its "}". They go
  // once each has been asked for.
  std::vector<std::pair<int, int>> keptClosers;
  size_t keptAsked = 0;
  uint32_t srcLen = 0;           // length of the tokenized source
  int depth = 0;                 // nesting of the parser in progress (depth guard)
  ScopeRec* scope = nullptr;     // the names in scope of the function body being parsed
  bool anyStop = false;          // some token carries a breakpoint mark

  int Count() const { return count_; }
  // The record of token i (in range).
  Tok At(int i) const {
    if (wide) return base[i];
    const Tok& b = base[static_cast<size_t>(i) >> kGroupBits];
    const Near& d = near[i];
    return {b.at + d.at, b.pos + d.pos};
  }
  uint32_t TextAt(int i) const {
    return wide ? base[i].at : base[static_cast<size_t>(i) >> kGroupBits].at + near[i].at;
  }
  uint32_t PosAt(int i) const {
    return wide ? base[i].pos : base[static_cast<size_t>(i) >> kGroupBits].pos + near[i].pos;
  }
  bool In(int i) const { return static_cast<unsigned>(i) < static_cast<unsigned>(count_); }
  // Out of range: the empty text, not quoted, the end of the source.
  const zchar* Txt(int i) const { return In(i) ? chars.data() + TextAt(i) : u""; }
  int Len(int i) const { return In(i) ? static_cast<int>(LenOf(i)) : 0; }
  bool Quoted(int i) const { return In(i) && QuotedAt(i); }
  int Pos(int i) const { return In(i) ? static_cast<int>(PosAt(i)) : static_cast<int>(srcLen); }
  int Line(int i) const { return In(i) ? LineAt(PosAt(i)) : 0; }
  bool Stop(int i) const { return In(i) && static_cast<size_t>(i) < stops.size() && stops[i]; }
  // The token is exactly this text and not a quoted literal.
  bool Is(int i, const zchar* t) const {
    if (!In(i)) return false;
    const zchar* s = chars.data() + TextAt(i);
    if (s[0] != t[0]) return false;  // most asks differ at once (the empty text ends in 0)
    if (QuotedAt(i)) return false;
    const uint32_t n = LenOf(i);
    uint32_t k = 0;
    for (; k < n; ++k)
      if (s[k] != t[k]) return false;
    return !t[k];
  }
  // The token is the single character c and not a quoted literal (the character first:
  // most asks differ there).
  bool IsChr(int i, zchar c) const {
    return In(i) && chars[TextAt(i)] == c && LenOf(i) == 1 && !QuotedAt(i);
  }
  // The text of token i as the nodes of the arena's tag tag read it.
  const zchar* TxtOfTag(uint32_t tag, int i) const {
    if (tag >= retired.size()) return Txt(i);
    const Retired& r = retired[tag];
    return i >= 0 && static_cast<size_t>(i) < r.toks.size() ? r.chars.data() + r.toks[i].at : u"";
  }
  // The token's first character (0 for the empty text or out of range).
  zchar First(int i) const { return Txt(i)[0]; }
  // The quoted mark of token i (in range).
  bool QuotedAt(int i) const { return (quoted[static_cast<size_t>(i) >> 6] >> (i & 63)) & 1; }
  // The line of source position pos.
  int LineAt(uint32_t pos) const;
  void Clear();
  void DropBracketMarks() { std::vector<uint64_t>().swap(brackets); }
  // The holders are no longer noted (nor the arena torn down whole).
  void StopListing() {
    listing = retiring = false;
    looseLists = 0;
    std::vector<Script2*>().swap(holders);
  }
  // The arrays down to about what the tokens fill, once the source is tokenized.
  void Fit();
  // The length of token i (in range).
  uint32_t LenOf(int i) const {
    const size_t next = i + 1 < count_ ? TextAt(i + 1) : chars.size();
    return static_cast<uint32_t>(next - TextAt(i) - 1);
  }

private:
  friend class Script2;
  class Fill;  // the tokenizer's writer
  int count_ = 0;
};

// A two-character operator starts at text[index].
int IsTwoCharOp(const zchar* text, int index);
// One of the 21 reserved words (case-sensitive).
int IsReservedWord(const zchar* word);
// A token that cannot name a class or a function: missing, an operator character alone,
// punctuation, a line end or a reserved word. A lone "!" is refused as a class name, a
// longer word beginning with "!" as a function name.
int IsBadName(const TokTbl& t, int i, bool forClass);
// The operator-token test of the tokenizer and of the multiplicative parser: one of
// + - * / % < = > | & alone, or two or more characters beginning with "!".
int IsOpToken(const zchar* text);

template <class T, class... A>
T* NewNode(TokTbl* toks, A&&... a);

// Where a node that has a name keeps it (Script2::Name): up to three characters in itself,
// else the text's address.
union NameBox {
  zchar in[4];
  const zchar* at;
};

// The page argument of a node made under its parent with the parent's page (NewChild):
// taken as it is, without looking the parent's up.
inline char gParentPageTag;
inline const ScrPage kParentPage = &gParentPageTag;

// Every syntax node: lookups and error reports climb the parent chain until a node that
// owns the answer is reached (the compile-unit class at the root).
class Script2 : public Script {
public:
  Script2(int first, TokTbl* toks, Script2* parent, ScrPage page);
  ~Script2() override;
  Script2(const Script2&) = delete;
  Script2& operator=(const Script2&) = delete;
  // delete frees a node wherever it was made: on the heap, or in its table's arena.
  static void operator delete(Script2* p, std::destroying_delete_t);

  // ORDER Script2: Script's four slots, then these.
  const zchar* GetName() override { return Name(); }
  int SetObjCls(Script* cls) override;
  int IsExt() override { return 0; }
  virtual void ClrErr() {}
  virtual void SetErr(int id, int code, int pos);
  virtual int GetErr(int* id, int* pos);
  virtual Variable* AddVar(const zchar* name, int len);
  virtual Variable* FindVar(const zchar* name, int len = -1, int create = 0, int localOnly = 0);
  // The variable a node of code reads by this name (FindVar's arguments): the scopes of
  // compiled code answer with a slot of its frames (a local has no cell of its own), the
  // others with what FindVar finds. AddRef declares the name in the nearest scope that
  // takes declarations (what AddVar does for cells).
  virtual VarRef FindRef(const zchar* name, int len, int create, int localOnly, const Code* code);
  virtual VarRef AddRef(const zchar* name, const Code* code);
  virtual Funcion* FindFun(const zchar* name);
  virtual FunStock* FindFunStock(const zchar* name);
  virtual Class* FindCls(const zchar* name);
  virtual ClsExtern* FindClsExt(const zchar* name);
  virtual Class* GetCls();
  virtual int Link() { return 1; }
  // The debugger's variable list from this object on (instances list their members).
  virtual void AddDbgVars(ScrDebug* dbg);
  // The part of the list a node of compiled code adds for frame f (the locals of a block,
  // the parameters of a function); true when the node went on to the rest of the list
  // itself (a function continues with its caller).
  virtual bool ListDbg(Frame& f, ScrDebug* dbg);

  // The name: a copy of its own (null reads as ""), or, by reference, a text that outlives
  // the node (a code's variable name). A node with no room for a name (HaveName) can be
  // named only by its first token, and otherwise reads as "".
  const zchar* Name() const {
    const NameBox* b = Box();
    if (!b) return (nameKind_ & kNameHow) == kNameTok ? FirstTokTxt() : u"";
    return (nameKind_ & kNameHow) == kNameIn ? b->in : b->at;
  }
  void SetName(const zchar* name);
  void SetNameRef(const zchar* text);
  // Fills this node's own token table from src (null reads as ""); 1 when the whole text
  // was tokenized, 0 after an error (reported through SetErr, sites 1001-1004).
  int Tokenize(const zchar* src, int firstLine);
  // Bracket matcher over the tokens from *idx up to end: 1 with *idx on the closer.
  int FindCloser(int* idx, int end, zchar closer) const;

  Script2* GetParent() const { return parent_; }
  bool InArena() const { return inArena_; }
  void SetParent(Script2* p) {
    parent_ = p;
    ChainsChanged();
  }
  // The owner page: a node whose page is its parent's finds it up the chain, at the class,
  // instance or root that holds it.
  ScrPage GetPage() const;
  // GetPage kept by a node that asks on every run: found again once any node's parent or
  // held page has changed since.
  struct KeptPage {
    ScrPage page = nullptr;
    uint64_t stamp = 0;  // the chains' stamp it was found under; 0: never
  };
  ScrPage GetPage(KeptPage& kept) const {
    const uint64_t s = chainStamp_.load(std::memory_order_relaxed);
    if (kept.stamp != s) {
      kept.page = GetPage();
      kept.stamp = s;
    }
    return kept.page;
  }
  static void ChainsChanged() { chainStamp_.fetch_add(1, std::memory_order_relaxed); }
  // The compiled code this node belongs to (null for classes, instances and cells): a
  // node that joined its parent's code finds it up the chain, at the function or root
  // that holds it.
  Code* GetCode() const;
  // The token table: the owner of the arena a node sits in, else held by the class,
  // instance or function, beside the nodes where it differs from the parent's, or the
  // parent's.
  TokTbl* Toks() const {
    if (inArena_) return static_cast<TokTbl*>(NodeArena::OwnerOf(this));
    return HeapToks();
  }
  // Where the node's own small blocks go: the arena of its tokens, if it has them.
  NodeArena* Arena() const {
    TokTbl* t = Toks();
    return t ? &t->nodes : nullptr;
  }
  int Kind() const { return kind_; }
  int First() const { return first_; }
  int End() const { return end_; }
  // Reports at the position of token i.
  void ErrAt(int id, int code, int tok) { SetErr(id, code, Toks()->Pos(tok)); }
  // Reports a run fault at the position of token i; a report that cannot be made (memory
  // is short) is dropped rather than thrown.
  void FaultAt(int id, int code, int tok) noexcept;
  // The waiting run fault (ScrTakeFault), reported at token i: true when there was one.
  bool TakeFaultAt(int tok) noexcept { return ScrFaultWaiting() && ReportFault(tok); }
  // NewNode placed the node in the arena of toks, which are its tokens.
  void MarkInArena([[maybe_unused]] TokTbl* toks) {
    assert(Toks() == toks);
    if (toksHeld_) DropToks();
    inArena_ = true;
    if (listed_) {  // it took something while it was made
      listed_ = false;
      ListHeld();
    }
  }
  // The node holds something outside its arena from now on: a teardown of the whole arena
  // has to destroy it.
  void NoteHeld() noexcept {
    if (!listed_) ListHeld();
  }
  // A node of this one's tree made from token first on (T's further constructor arguments
  // follow), under this node, in the arena of the tokens.
  template <class T, class... A>
  T* NewChild(int first, A&&... more) {
    TokTbl* t = Toks();
    return NewNode<T>(t, first, t, this, kParentPage, std::forward<A>(more)...);
  }

protected:
  // FindRef(name, -1, create, 0, GetCode()) asked by a node being parsed whose own FindRef
  // hands the question to its parent: the body's scope record answers where there is one.
  inline VarRef ParseRef(const zchar* name, int create);  // ScopeRec.h
  VarRef WalkRef(const zchar* name, int create);  // ParseRef without a record
  // The node keeps its name in box, a field of its own class (before any name is set).
  void HaveName(NameBox* box);
  // FindRef of a scope whose variables are cells: what FindVar finds, resolved for code.
  VarRef CellRef(const zchar* name, int len, int create, int localOnly, const Code* code);
  // The name is the text of token i, which the token table keeps for as long as it lives.
  // A node without a box of its own (most) only marks itself named by its first token.
  void SetNameTok(int i) {
    if (nameKind_ >> kNameAtShift) SetNameInBox(i);
    else if (i == first_) SetNameHow(kNameTok);
  }
  void SetNameInBox(int i);
  // The name as src has it: by reference when src refers into the same token table.
  void CopyName(const Script2& src);
  bool ReportFault(int tok) noexcept;
  // A node that owns its token table (compile units, the self-test harness).
  void OwnTokens();
  // The node's tokens are t from now on.
  void SetToks(TokTbl* t);
  // A class, instance or function (kind) keeps its tokens in field from now on.
  void BecomeHolder(int kind, TokTbl*& field);
  // Expression and statement nodes run in the code of their parent; a node whose parent
  // has none roots a code of its own (the roots the self-tests evaluate). A parent that
  // joins a code is the common case, taken without the call.
  void JoinCode() {
    if (parent_ && parent_->joinCode_) joinCode_ = true;
    else JoinCodeMore();
  }
  void JoinCodeMore();
  // The node runs in a code (GetCode is not null), known without the walk.
  bool HasCode() const;
  // A compiled function owns its code.
  void OwnCode();
  // The node runs no code of its own (the self-test harness node).
  void LeaveCode();
  // A class or instance keeps its page in a field of its own (BaseCls).
  void TakePageField();

  int first_ = 0;     // the node's first token
  int end_ = 0;       // index after the node's last token
  int st_ = 0;        // a node of compiled code: its first state word in the frame
  uint8_t kind_ = kNodePlain;
  bool direct_ : 1 = false;    // a node of compiled code: it can run directly (set by Prepare)
  bool ownToks_ : 1 = false;   // the token table is this node's own
  bool ownCode_ : 1 = false;   // the node owns its code (HoldCode)
  bool inArena_ : 1 = false;   // the node's room is in an arena (delete only destroys it)
  bool joinCode_ : 1 = false;  // the node runs in its parent's code (GetCode)
  bool pageHeld_ : 1 = false;  // the page differs from the parent's: held beside the nodes
  bool pageField_ : 1 = false; // a class or instance: the page is its field
  bool toksHeld_ : 1 = false;  // the tokens differ from the parent's: held beside the nodes
  bool mark_ : 1 = false;      // a mark of the node's own class (RValue: a creation)
  bool listed_ : 1 = false;    // among its table's holders (while it is made: it holds some)
  // How the name is held (kNameHow: in the box, owned, or not owned), and where the box is
  // (the rest, in words from the node's start; 0 when the node has none).
  uint8_t nameKind_ = 0;
  Script2* parent_ = nullptr;  // not owned: lookups and errors go there
  // Moves on whenever a parent or a held page changes anywhere (compiles may run on other
  // threads), so that no kept page outlives the chain it was found on.
  static inline std::atomic<uint64_t> chainStamp_{1};

private:
  void FreeName();
  [[gnu::noinline]] void DropHeld();  // the name, tokens, code and page the node holds go
  // NoteHeld past its test: a node not yet in its arena is only marked.
  [[gnu::noinline]] void ListHeld() noexcept;
  const NameBox* Box() const {
    const int at = nameKind_ >> kNameAtShift;
    return at ? reinterpret_cast<const NameBox*>(reinterpret_cast<const char*>(this) + at * sizeof(void*))
              : nullptr;
  }
  NameBox* Box() { return const_cast<NameBox*>(static_cast<const Script2*>(this)->Box()); }
  // The text of the node's first token, from the tokens it was parsed from.
  const zchar* FirstTokTxt() const {
    if (!inArena_) return Toks()->Txt(first_);
    return static_cast<const TokTbl*>(NodeArena::OwnerOf(this))->TxtOfTag(NodeArena::TagOf(this), first_);
  }
  void SetNameHow(uint8_t how) { nameKind_ = static_cast<uint8_t>((nameKind_ & ~kNameHow) | how); }
  // The code of a node that owns one: a function keeps its own, other roots are found in
  // a table beside the nodes (there are few of them).
  void HoldCode(Code* code);
  void DropCode();
  // Toks of a node outside an arena.
  TokTbl* HeapToks() const;
  void HoldToks(TokTbl* t);
  void DropToks();
  void DropRoot();  // the code, page and tokens held beside the nodes go
  void HoldRoot(bool holdToks, TokTbl* toks, bool holdPage, ScrPage page);
  // Most names are a few characters: up to three sit in the box itself.
  enum : uint8_t { kNameIn, kNameOwn, kNameRef, kNameTok, kNameHow = 3, kNameAtShift = 2 };
  static constexpr int kNameInLen = 3;
};

// In the header: every node is made through it, most of them under a parent whose tokens
// and page they share.
inline Script2::Script2(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : first_(first), parent_(parent) {
  end_ = toks ? toks->Count() : 0;
  if (page == kParentPage) {  // NewChild's: the parent's tokens and page, nothing to hold
    assert(parent && toks == parent->Toks());
    return;
  }
  const bool ownToks = toks != (parent ? parent->Toks() : nullptr);
  const bool ownPage = page != kParentPage && page != (parent ? parent->GetPage() : nullptr);
  if (ownToks || ownPage) HoldRoot(ownToks, toks, ownPage, page);
}

inline constexpr int kStateDone = 999;

// A node of the tree parsed from toks, in toks' arena (a node with no table is made on the
// heap). The node must not own a table of its own: the arena goes with the table.
template <class T, class... A>
T* NewNode(TokTbl* toks, A&&... a) {
  static_assert(alignof(T) <= NodeArena::kAlign);
  if (!toks) return new T(std::forward<A>(a)...);
  void* room = toks->nodes.Take(sizeof(T));
  T* n;
  try {
    n = ::new (room) T(std::forward<A>(a)...);
  } catch (...) {
    NodeArena::Drop(room);
    throw;
  }
  n->MarkInArena(toks);
  return n;
}
