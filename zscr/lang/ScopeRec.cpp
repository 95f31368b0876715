// ScopeRec: the names in scope while one function body parses.
#include "ScopeRec.h"

#include "Class.h"
#include "Funcion.h"
#include "Script2.h"
#include "Snt.h"

ScopeRec::ScopeRec(TokTbl* toks, Funcion* fun, Code* code)
    : toks_(toks), outer_(toks->scope), fun_(fun), code_(code), table_(64) {
  toks_->scope = this;
  binds_.reserve(16);
  levels_.reserve(8);
  NoteClasses(fun->GetParent());
}

ScopeRec::~ScopeRec() { toks_->scope = outer_; }

// What Script2::FindCls reaches from the body: the classes up the chain, each asking its
// nested classes, then its parent. An instance on the way answers through its class,
// which this does not follow: every name is asked then.
void ScopeRec::NoteClasses(const Script2* n) {
  for (;;) {
    while (n && n->Kind() != kNodeClass && n->Kind() != kNodeObject) n = n->GetParent();
    if (!n) return;
    if (n->Kind() == kNodeObject) {
      clsFirst_[0] = clsFirst_[1] = ~uint64_t{0};
      return;
    }
    const Class* c = static_cast<const Class*>(n);
    for (int i = 0; i < c->ClassCount(); ++i) {
      const zchar* name = c->ClassAt(i)->GetName();
      const zchar f = name ? name[0] : 0;
      if (f < 128) clsFirst_[f >> 6] |= uint64_t{1} << (f & 63);
    }
    n = n->GetParent();
  }
}

// A scope opens empty; one that holds names already is not followed.
void ScopeRec::Open(const Locals* l) {
  if (l->Count()) Off();
  levels_.push_back({l, binds_.size()});
}

void ScopeRec::Close() {
  const size_t from = levels_.back().binds;
  levels_.pop_back();
  while (binds_.size() > from) {
    const Binding& b = binds_.back();
    table_[b.entry].bind = b.hides;
    binds_.pop_back();
  }
}

void ScopeRec::Grow() {
  std::vector<Entry> old(2 * table_.size());
  old.swap(table_);
  std::vector<int> moved(old.size(), -1);
  const uint32_t mask = static_cast<uint32_t>(table_.size()) - 1;
  for (size_t k = 0; k < old.size(); ++k) {
    if (!old[k].name) continue;
    uint32_t i = old[k].hash & mask;
    while (table_[i].name) i = (i + 1) & mask;
    table_[i] = old[k];
    moved[k] = static_cast<int>(i);
  }
  for (Binding& b : binds_) b.entry = moved[b.entry];
}

ScopeRec::Entry& ScopeRec::Claim(const zchar* s, uint32_t n, uint32_t h) {
  Entry* e = &Slot(s, n, h);
  if (e->name) return *e;
  if (2 * (used_ + 1) > table_.size()) {
    Grow();
    e = &Slot(s, n, h);
  }
  e->name = s;
  e->len = n;
  e->hash = h;
  ++used_;
  return *e;
}

// Only the innermost scope takes declarations that this follows: the walk would find a
// declaration in an outer one after the inner ones, which a probe cannot tell.
void ScopeRec::Declared(const Locals* l, const zchar* name, int slot) {
  if (!on_) return;
  if (levels_.empty() || levels_.back().locals != l) {
    Off();
    return;
  }
  uint32_t n;
  const uint32_t h = Hash(name, &n);
  Entry& e = Claim(name, n, h);
  if (e.bind >= 0 && static_cast<size_t>(e.bind) >= levels_.back().binds)
    return;  // a second of the same name in one scope: the first is the one found
  binds_.push_back({slot, static_cast<int>(&e - table_.data()), e.bind});
  e.bind = static_cast<int>(binds_.size()) - 1;
}

// The walk's answer: the innermost local of the name; else the function's, where a `var`
// list asks without creating and declares what is not found in the scope around it. The
// function's answer (parameters, members) stays the same while its body parses: it is
// asked once for each name.
VarRef ScopeRec::FindMore(const zchar* name, uint32_t n, uint32_t h, int create) {
  Entry* e = &Slot(name, n, h);
  if (e->name && e->bind >= 0) return VarRef::InFrame(binds_[e->bind].slot);
  const int ask = list_ ? 0 : create;
  VarRef r;
  if (ask) {
    r = fun_->FindRef(name, -1, ask, 0, code_);
  } else {
    if (!e->name || !e->known) {
      r = fun_->FindRef(name, -1, 0, 0, code_);
      e = &Claim(name, n, h);
      e->outer = r;
      e->known = true;
    }
    r = e->outer;
  }
  if (list_ && !r && create) r = list_->GetParent()->AddRef(name, code_);
  return r;
}
