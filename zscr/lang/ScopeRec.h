// ScopeRec: the names in scope while one function body parses, so that a name read by the
// parse costs one probe instead of a walk through every block up to the function.
#pragma once

#include <cstdint>
#include <vector>

#include "Frame.h"
#include "Script2.h"
#include "ZDefs.h"

class Funcion;
class Locals;
class Script2;
struct TokTbl;

// It holds the locals of the blocks and loops whose parse is in progress (the scopes that
// enclose every node being parsed), innermost last, and the `var` list being parsed; a name
// none of them declares is asked of the function, where the walk would end. It stands in
// the body's token table from construction to destruction. Anything it does not follow (a
// declaration outside the innermost scope) turns it off for the rest of the body: the walk
// answers from then on.
class ScopeRec {
public:
  ScopeRec(TokTbl* toks, Funcion* fun, Code* code);
  ~ScopeRec();
  ScopeRec(const ScopeRec&) = delete;
  ScopeRec& operator=(const ScopeRec&) = delete;

  bool On() const { return on_; }
  void Off() { on_ = false; }
  // A block or loop with the locals l starts / ends its parse.
  void Open(const Locals* l);
  void Close();
  // The `var` statement whose list parses from now on (null: none); the one before.
  Script2* SetList(Script2* list) {
    Script2* before = list_;
    list_ = list;
    return before;
  }
  // The scope of l is open for the guard's life (nothing without a record).
  class Opened {
  public:
    Opened(ScopeRec* r, const Locals* l) : r_(r) {
      if (r_) r_->Open(l);
    }
    ~Opened() {
      if (r_) r_->Close();
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

  private:
    ScopeRec* r_;
  };
  // l declared name in slot of the code.
  void Declared(const Locals* l, const zchar* name, int slot);
  // What FindRef(name, -1, create, 0, code) answers from a node being parsed whose own
  // FindRef hands the question to its parent. A local in scope, and a name asked without
  // creating whose answer is kept, are one probe here; the rest is FindMore's.
  VarRef Find(const zchar* name, int create) {
    uint32_t n;
    const uint32_t h = Hash(name, &n);
    const Entry& e = Slot(name, n, h);
    if (e.name) {
      if (e.bind >= 0) return VarRef::InFrame(binds_[e.bind].slot);
      if (e.known && !create) return e.outer;
    }
    return FindMore(name, n, h, create);
  }
  // False when no class that the body can name starts with c (FindCls finds nothing).
  bool MayNameCls(zchar c) const {
    return c >= 128 || c == 0 || (clsFirst_[c >> 6] >> (c & 63) & 1);
  }

private:
  // A name that has been in scope: its table entry stays for the body, what it names may
  // change as scopes open and close.
  struct Entry {
    const zchar* name = nullptr;
    uint32_t len = 0;
    uint32_t hash = 0;
    int bind = -1;  // the binding in scope, or -1
    bool known = false;  // outer holds what the function answers for the name
    VarRef outer;
  };
  struct Binding {
    int slot;
    int entry;
    int hides;  // the binding of the same name it hides, or -1
  };
  struct Level {
    const Locals* locals;
    size_t binds;  // bindings made before it opened
  };
  static uint32_t Hash(const zchar* s, uint32_t* len) {
    uint32_t h = 2166136261u, n = 0;
    for (; s[n]; ++n) h = (h ^ s[n]) * 16777619u;
    *len = n;
    return h;
  }
  static bool Same(const zchar* a, const zchar* b, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k)
      if (a[k] != b[k]) return false;
    return true;
  }
  // The entry of the name (hash h, length n): its own, or the empty one where it would go.
  Entry& Slot(const zchar* s, uint32_t n, uint32_t h) {
    const uint32_t mask = static_cast<uint32_t>(table_.size()) - 1;
    for (uint32_t i = h & mask;; i = (i + 1) & mask) {
      Entry& e = table_[i];
      if (!e.name || (e.hash == h && e.len == n && Same(e.name, s, n))) return e;
    }
  }
  VarRef FindMore(const zchar* name, uint32_t n, uint32_t h, int create);
  Entry& Claim(const zchar* s, uint32_t n, uint32_t h);  // the name's entry, taken if new
  void Grow();
  void NoteClasses(const Script2* from);

  TokTbl* toks_;
  ScopeRec* outer_;  // the record of a body whose parse this one interrupts
  Funcion* fun_;
  Code* code_;
  Script2* list_ = nullptr;
  bool on_ = true;
  uint32_t used_ = 0;  // entries taken
  std::vector<Entry> table_;
  std::vector<Binding> binds_;
  std::vector<Level> levels_;
  uint64_t clsFirst_[2] = {0, 0};  // first characters of the class names (ASCII)
};

inline VarRef Script2::ParseRef(const zchar* name, int create) {
  ScopeRec* s = Toks()->scope;
  return s && s->On() ? s->Find(name, create) : WalkRef(name, create);
}
