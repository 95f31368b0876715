// Classes and instances: the class parser, name lookup, the external classes of a unit,
// and the record of the first compile error with its message.
//
// Sections: message table, BaseCls, the compile unit and nested classes, the class parser,
// direct runs, errors, lookups, instances.
#include "Class.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <unordered_map>
#include <new>

#include "Builtins.h"
#include "Funcion.h"
#include "ScrCtx.h"
#include "Snt.h"
#include "Variable.h"
#include "scr/ClsExtern.h"
#include "scr/MnjFrnScr.h"
#include "scr/ScrDebug.h"
#include "shared/ztext.h"

namespace {
enum : int {
  kE_ClassName = 1070, kE_ClassBrace = 1071, kE_ClassEnd = 1072, kE_TopVar = 1073,
  kE_VarName = 1074, kE_VarSemi = 1075, kE_TopFun = 1076, kE_Decl = 1077, kE_DrvOpen = 1083,
  kE_DrvClose = 1084, kE_DrvSemi = 1085,
};

constexpr int kMsgQuote = 30;    // source characters quoted after the text
constexpr int kMsgMax = 400;     // message length limit

// ---- Message table -----------------------------------------------------------------------
struct ErrText {
  int code;
  const zchar* text;
};
constexpr ErrText kErrTexts[] = {
    {100, u"syntax error"},
    {101, u"class name expected"},
    {102, u"'{' expected"},
    {103, u"'}' not found"},
    {104, u"',' expected"},
    {105, u"variable name already used"},
    {106, u"function name expected"},
    {107, u"';' expected"},
    {108, u"':' expected"},
    {109, u"variable name expected"},
    {110, u"more than one constructor"},
    {111, u"global variable not alowed"},
    {112, u"global function not alowed"},
    {114, u"',' not expected"},
    {115, u"'new' operator, expected"},
    {116, u"'\"' expected"},
    {117, u"')' not found"},
    {118, u"'(' expected"},
    {119, u"no more than one object assignation to a variable"},
    {120, u"LValue expected"},
    {121, u"function name already used"},
    {kMsgTooDeep, u"nested too deeply"},
    {kMsgTooBig, u"value too large to copy"},
    {kMsgNoMemory, u"out of memory"},
};

}  // namespace

const zchar* ScrErrText(int code) {
  for (const ErrText& e : kErrTexts)
    if (e.code == code) return e.text;
  return u"";
}

// ---- BaseCls -----------------------------------------------------------------------------
BaseCls::BaseCls(int first, TokTbl* toks, Script2* parent, ScrPage page)
    : Script2(first, toks, parent, page), page_(page) {
  HaveName(&name_);
  BecomeHolder(kNodeClass, toks_);
  TakePageField();
}

BaseCls::~BaseCls() {
  // An instance's members go with it, and none has an owner's count to take back: also
  // when the instance is only partly made (a copy that ran out of memory).
  if (varRoom_ != kVarsOfClass)
    for (int i = 0; i < varCount_; ++i) {
      vars_[i]->SetParent(nullptr);
      vars_[i]->~Variable();
    }
  if (varRoom_ == kVarsBlock) ::operator delete(vars_);
  for (Funcion* f : Funs()) delete f;
  // The table goes after every node parsed from it (its arena holds them).
  if (ownToks_) delete toks_;
  ownToks_ = false;
}

Variable* BaseCls::FindMember(const zchar* name, int len) const {
  if (!name) return nullptr;
  const size_t n = TxtLen(name);
  if (len != -1 && (len <= 0 || static_cast<size_t>(len) > n)) return nullptr;
  const size_t want = len == -1 ? n : static_cast<size_t>(len);
  // An instance's members stand in its class's order: the class's index finds them.
  const Class* names = Kind() == kNodeObject ? static_cast<const Objeto*>(this)->Cls() : static_cast<const Class*>(this);
  if (names && names->varIndex_.Active() && names->VarCount() == VarCount()) {
    const int i = names->varIndex_.Find(name, want, [names](int e) { return names->VarAt(e)->GetName(); });
    return i >= 0 ? vars_[i] : nullptr;
  }
  for (int i = 0; i < varCount_; ++i)
    if (TxtLen(vars_[i]->GetName()) == want && TxtCmpN(vars_[i]->GetName(), name, want) == 0) return vars_[i];
  return nullptr;
}

Funcion* BaseCls::FindMemberFun(const zchar* name) const {
  if (!name) return nullptr;
  if (!more_) return nullptr;
  auto it = more_->funByName.find(std::u16string_view(name));
  return it == more_->funByName.end() ? nullptr : it->second;
}

void BaseCls::AddFun(Funcion* f) {
  More& m = Own();
  m.funs.push_back(f);
  m.funByName.emplace(std::u16string_view(f->GetName()), f);
}

void Class::AddStock(FunStock* f) {
  stock_.push_back(f);
  stockByName_.emplace(std::u16string_view(f->GetName()), f);
}

void BaseCls::SetBreaks(const int* lines, int count) {
  if (lines && count > 0) Own().brk.assign(lines, lines + count);
  else if (more_) more_->brk.clear();
}

void BaseCls::MarkBreaks() {
  if (!toks_) return;
  TokTbl& t = *toks_;
  const std::vector<int>& brk = Breaks();
  int lastLine = -1;
  t.anyStop = false;
  t.stops.clear();
  if (std::find(brk.begin(), brk.end(), 1) == brk.end()) return;  // no line stops
  size_t ends = 0;  // the line ends before token i: tokens stand in source order
  for (int i = 0; i < t.Count(); ++i) {
    while (ends < t.lineEnds.size() && t.lineEnds[ends] < t.PosAt(i)) ++ends;
    const int line = t.firstLine + static_cast<int>(ends);
    if (line == lastLine) continue;
    lastLine = line;
    if (line >= 0 && line < static_cast<int>(brk.size()) && brk[line] == 1) {
      if (t.stops.empty()) t.stops.resize(static_cast<size_t>(t.Count()));
      t.stops[i] = true;
      t.anyStop = true;
    }
  }
}

// ---- The compile unit and nested classes -------------------------------------------------
Class::Class(int firstLine, const zchar* source, int* ok, ScrPage page, const int* brk, int brkCount)
    : BaseCls(0, nullptr, nullptr, page), topLevel_(true), source_(source) {
  kind_ = kNodeClass;
  SetBreaks(brk, brkCount);
  std::vector<FunStock*> made;
  MakeBuiltins(&made);
  for (FunStock* f : made) AddStock(f);
  AddExtClasses();
  OwnTokens();
  // A source too large for the memory there is fails the compile like any other error.
  try {
    if (*ok) *ok = Tokenize(source, firstLine);
    MarkBreaks();
    if (*ok) {
      bodyStart_ = 0;
      end_ = toks_->Count();
      // Only the bodies' nodes go into the arena, and a body that makes a database class
      // as it parses could make another when parsed again: then nothing is retired.
      const bool retire = toks_->nodes.Held() == 0;
      const size_t extBefore = ext_.size();
      toks_->listing = retire;
      *ok = ParseBody();
      if (*ok) *ok = Link();
      if (*ok) PrepareUnit();
      if (*ok && retire && ext_.size() == extBefore) RetireBodies();
      toks_->StopListing();
    }
  } catch (const std::bad_alloc&) {
    toks_->StopListing();
    *ok = 0;
    FaultAt(kErrNoMemory, kMsgNoMemory, 0);
  }
}

void Class::AddExtClasses() {
  ScrCtx& ctx = GetScrCtx();
  for (int i = 0; i < kExtClassCount; ++i) {
    if (!ctx.makeExt[i]) continue;
    if (ClsExtern* c = ctx.makeExt[i](page_)) {
      ext_.push_back(c);
      extLib_.push_back(kDbNone);
    }
  }
}

// class -> "class" name "{" members "}"
Class::Class(int* idx, int* ok, Script2* parent, ScrPage page)
    : BaseCls(*idx, parent->Toks(), parent, page) {
  kind_ = kNodeClass;
  TokTbl& t = *toks_;
  int i = *idx + 1;
  if (IsBadName(t, i, true)) {
    ErrAt(kE_ClassName, 101, i);
    *ok = 0;
  }
  SetNameTok(i);
  ++i;
  if (t.IsChr(i, '{')) {
    ++i;
  } else {
    ErrAt(kE_ClassBrace, 102, i);
    *ok = 0;
  }
  bodyStart_ = i;
  int j = i;
  if (FindCloser(&j, t.Count(), '}') && t.IsChr(j, '}')) {
    end_ = j + 1;
  } else {
    ErrAt(kE_ClassEnd, 103, i);
    *ok = 0;
    end_ = j + 1 < t.Count() ? j + 1 : t.Count();
  }
  *idx = end_;
}

Class::~Class() {
  ScrCtx& ctx = GetScrCtx();
  for (size_t i = 0; i < ext_.size(); ++i) {
    if (extLib_[i] != kDbNone && ctx.delClsDb) ctx.delClsDb(extLib_[i], ext_[i]);
    else delete ext_[i];
  }
  for (Class* c : nested_) delete c;
  for (FunStock* f : stock_) delete f;
  for (Variable* v : members_) delete v;
  vars_ = nullptr;
  varCount_ = 0;
}

// ---- The class parser --------------------------------------------------------------------
// members -> (InstallDriver | var | class | fun)* "}"; then every nested class body and
// every function body, so that bodies may use what is declared further down.
int Class::ParseBody() {
  TokTbl& t = *toks_;
  int ok = 1;
  int idx = bodyStart_;
  while (ok && idx < end_ && idx < t.Count()) {
    const zchar* w = t.Txt(idx);
    if (t.Is(idx, u"InstallDriver")) {
      ok = ParseDriver(&idx);
    } else if (t.Is(idx, u"var")) {
      if (topLevel_) {
        ErrAt(kE_TopVar, 111, idx);
        ok = 0;
      }
      ++idx;
      ok &= ParseVarList(&idx);
    } else if (t.Is(idx, u"class")) {
      nested_.push_back(new Class(&idx, &ok, this, page_));
    } else if (t.Is(idx, u"fun")) {
      if (topLevel_) {
        ErrAt(kE_TopFun, 112, idx);
        ok = 0;
      }
      auto* f = new Funcion(&idx, &ok, this, page_);
      f->SetIndexInClass(FunCount());
      AddFun(f);
    } else if (w[0] == '}') {
      break;
    } else {
      ErrAt(kE_Decl, 100, idx);
      ok = 0;
    }
  }
  // Bodies in declaration order: nested classes and functions as they stand in the source.
  size_t c = 0, f = 0;
  const std::vector<Funcion*>& funs = Funs();
  while (c < nested_.size() || f < funs.size()) {
    const bool cls = f >= funs.size() || (c < nested_.size() && nested_[c]->First() < funs[f]->First());
    ok &= cls ? nested_[c++]->ParseBody() : funs[f++]->ParseBody();
  }
  return ok;
}

// "InstallDriver" "(" word ")" ";"
int Class::ParseDriver(int* idx) {
  TokTbl& t = *toks_;
  ++*idx;
  if (!t.IsChr(*idx, '(')) {
    ErrAt(kE_DrvOpen, 199, *idx);
    return 0;
  }
  ++*idx;
  const zchar* w = t.Txt(*idx);
  if (TxtCmp(w, u"ZDB8") == 0 || TxtCmp(w, u"ZDB9") == 0) driver_ = kDbZdb8;
  else if (TxtCmp(w, u"ZDB75") == 0 || TxtCmp(w, u"ZDB7") == 0) driver_ = kDbZdb7;
  if (*idx < t.Count()) ++*idx;
  if (!t.IsChr(*idx, ')')) {
    ErrAt(kE_DrvClose, 199, *idx);
    return 0;
  }
  ++*idx;
  if (!t.IsChr(*idx, ';')) {
    ErrAt(kE_DrvSemi, 199, *idx);
    return 0;
  }
  ++*idx;
  return 1;
}

// name ("," name)* ";"   (members have no initialiser)
int Class::ParseVarList(int* idx) {
  TokTbl& t = *toks_;
  int ok = 1;
  while (*idx < t.Count()) {
    const zchar* name = t.Txt(*idx);
    if (t.IsChr(*idx, ',')) {
      ErrAt(kE_VarName, 114, *idx);
      ok = 0;
    } else if (FindMember(name, -1)) {
      ErrAt(kE_VarName, 105, *idx);
      ok = 0;
    }
    members_.push_back(new Variable(name));
    vars_ = members_.data();
    varCount_ = static_cast<int>(members_.size());
    vars_[varCount_ - 1]->SetDecl(Variable::kDeclMember, varCount_ - 1, nullptr);
    varIndex_.Grew(varCount_, [this](int e) { return vars_[e]->GetName(); });
    ++*idx;
    if (t.IsChr(*idx, ',')) {
      ++*idx;
      continue;
    }
    break;
  }
  if (t.IsChr(*idx, ';')) {
    ++*idx;
  } else {
    ErrAt(kE_VarSemi, 107, *idx);
    ok = 0;
  }
  return ok;
}

// ---- Direct runs -------------------------------------------------------------------------
namespace {
thread_local std::vector<Funcion*>* t_callees = nullptr;  // the walk that notes callees
}  // namespace

void NoteCallee(Funcion* callee) {
  if (t_callees && callee) t_callees->push_back(callee);
}

bool CalleeDirect(const Funcion* callee) { return t_callees ? true : callee && callee->IsDirect(); }

void Class::CollectFuns(std::vector<Funcion*>* out) const {
  for (Funcion* f : Funs()) out->push_back(f);
  for (Class* c : nested_) c->CollectFuns(out);
}

// Each body is walked once with every call counted direct, noting what it calls; a
// function that is not direct on its own makes its callers not direct, through the calls
// backwards; then each body is marked again with the callees' marks.
void Class::PrepareUnit() {
  std::vector<Funcion*> all;
  CollectFuns(&all);
  std::vector<std::vector<Funcion*>> callees(all.size());
  std::vector<bool> direct(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    t_callees = &callees[i];
    direct[i] = all[i]->PrepareBody();
    t_callees = nullptr;
  }
  std::unordered_map<const Funcion*, size_t> at;
  for (size_t i = 0; i < all.size(); ++i) at[all[i]] = i;
  std::vector<std::vector<size_t>> callers(all.size());
  for (size_t i = 0; i < all.size(); ++i)
    for (Funcion* c : callees[i])
      if (auto it = at.find(c); it != at.end()) callers[it->second].push_back(i);
  std::vector<size_t> todo;
  for (size_t i = 0; i < all.size(); ++i)
    if (!direct[i]) todo.push_back(i);
  while (!todo.empty()) {
    const size_t j = todo.back();
    todo.pop_back();
    for (size_t i : callers[j])
      if (direct[i]) {
        direct[i] = false;
        todo.push_back(i);
      }
  }
  // A body whose callees are all direct was marked right by the first walk.
  for (size_t i = 0; i < all.size(); ++i) {
    all[i]->SetDirect(direct[i]);
    bool again = false;
    for (Funcion* c : callees[i])
      if (auto it = at.find(c); it != at.end() && !direct[it->second]) again = true;
    if (again) all[i]->PrepareBody();
  }
}

// When every body can go and the arena's holders are all known, only the holders are
// destroyed and the rest of the nodes go with the arena's blocks, without a walk. A node
// deletes its children through their virtual destructors: every owner goes before what it
// owns (the bodies first, then the holders by depth), so that none is reached once gone.
void Class::RetireBodies() {
  std::vector<Funcion*> funs;
  CollectFuns(&funs);
  TokTbl& t = *toks_;
  if (t.listing && t.looseLists == 0 && std::all_of(funs.begin(), funs.end(), [](const Funcion* f) { return f->CanRetire(); })) {
    std::vector<std::pair<int, Script2*>> byDepth;
    byDepth.reserve(t.holders.size());
    for (Script2* n : t.holders) {
      int depth = 0;
      for (const Script2* p = n; p && p->InArena(); p = p->GetParent()) ++depth;
      byDepth.emplace_back(depth, n);
    }
    std::sort(byDepth.begin(), byDepth.end());
    t.retiring = true;
    for (Funcion* f : funs) f->RetireBody();
    for (auto& [depth, n] : byDepth) n->~Script2();
    t.nodes.Clear();
  } else {
    bool all = true;
    for (Funcion* f : funs) all = f->RetireBody() && all;
    if (all) t.nodes.Clear();
  }
  t.StopListing();
  t.DropBracketMarks();
}

int Class::Link() {
  for (Class* c : nested_)
    if (!c->Link()) return 0;
  for (Funcion* f : Funs())
    if (!f->Link()) return 0;
  return 1;
}

// ---- Errors ------------------------------------------------------------------------------
void Class::ClrErr() {
  if (parent_) {
    parent_->ClrErr();
    return;
  }
  hasErr_ = false;
  errId_ = 0;
  errPos_ = 0;
  errMsg_.clear();
}

// Only the first error of a unit is kept; with a page it is shown as the code's text, ": "
// and up to 30 characters of source from the position, line breaks and tabs as blanks.
void Class::SetErr(int id, int code, int pos) {
  if (parent_) {
    parent_->SetErr(id, code, pos);
    return;
  }
  if (hasErr_) return;
  hasErr_ = true;
  errId_ = id;
  errCode_ = code;
  errPos_ = pos;
  errMsg_ = ScrErrText(code);
  errMsg_ += u": ";
  const int len = static_cast<int>(TxtLen(source_));
  if (pos >= 0 && pos < len) errMsg_.append(source_ + pos, std::min(kMsgQuote, len - pos));
  for (zchar& c : errMsg_)
    if (c == 9 || c == 10 || c == 13) c = ' ';
  if (errMsg_.size() > static_cast<size_t>(kMsgMax)) errMsg_.resize(kMsgMax);
  MnjFrnScr* bridge = ScrBridge();
  if (page_ && bridge) bridge->ShowErr(page_, errMsg_.c_str(), pos);
}

int Class::GetErr(int* id, int* pos) {
  if (parent_) return parent_->GetErr(id, pos);
  if (id) *id = errId_;
  if (pos) *pos = errPos_;
  return errCode_;
}

// ---- Lookups -----------------------------------------------------------------------------
Variable* Class::AddVar(const zchar* name, int len) {
  return parent_ ? parent_->AddVar(name, len) : nullptr;
}

Variable* Class::FindVar(const zchar* name, int len, int, int) { return FindMember(name, len); }

FunStock* Class::FindFunStock(const zchar* name) {
  if (name) {
    auto it = stockByName_.find(std::u16string_view(name));
    if (it != stockByName_.end()) return it->second;
  }
  return parent_ ? parent_->FindFunStock(name) : nullptr;
}

Class* Class::FindCls(const zchar* name) {
  if (name)
    for (Class* c : nested_) {
      const zchar* n = c->GetName();
      if ((n ? n[0] : 0) == name[0] && TxtCmp(n, name) == 0) return c;
    }
  return parent_ ? parent_->FindCls(name) : nullptr;
}

// The unit's listed classes; then, by name and the installed driver, a class of one of the
// database class libraries, listed from then on.
ClsExtern* Class::FindClsExt(const zchar* name) {
  if (!name) return nullptr;
  for (ClsExtern* c : ext_)
    if (TxtCmp(c->GetName(), name) == 0) return c;
  if (parent_) return parent_->FindClsExt(name);
  int lib = kDbNone;
  const bool zdb = TxtCmp(name, u"ZDB") == 0;
  if (TxtCmp(name, u"ZDB7") == 0 || (zdb && driver_ == kDbZdb7)) lib = kDbZdb7;
  else if (TxtCmp(name, u"ZDB9") == 0 || (zdb && driver_ == kDbZdb8)) lib = kDbZdb8;
  ScrCtx& ctx = GetScrCtx();
  if (lib == kDbNone || !ctx.nvaClsDb) return nullptr;
  ClsExtern* c = ctx.nvaClsDb(lib);
  if (!c) return nullptr;
  ext_.push_back(c);
  extLib_.push_back(lib);
  return c;
}

// ---- Instances ---------------------------------------------------------------------------
Objeto::Objeto(Class* cls) : BaseCls(cls->First(), cls->Toks(), cls, cls->GetOwnerPag()), cls_(cls) {
  kind_ = kNodeObject;
  SetNameRef(cls->GetName());  // the class outlives its instances
  CopyMembers(*cls, nullptr);
}

Objeto::Objeto(const Objeto& src, Script2* parent, ScrPage page, void* room)
    : BaseCls(src.first_, src.toks_, parent, page), cls_(src.cls_) {
  kind_ = kNodeObject;
  if (cls_ && TxtCmp(src.Name(), cls_->GetName()) == 0) SetNameRef(cls_->GetName());
  else CopyName(src);
  CopyMembers(src, room);
  // The copy has the source's shape: its count, when the source has one (after the members,
  // whose objects made it uncounted).
  counted_ = src.counted_;
  cells_ = src.cells_;
}

Objeto::~Objeto() {
  // Functions go before variables: their cells point at the members.
  if (more_) {
    more_->calls.clear();
    for (Funcion* f : more_->funs) delete f;
    more_->funs.clear();
    more_->funByName.clear();
  }
  // The members go in ~BaseCls.
}

Objeto* Objeto::NewCopy(const Objeto& src, Script2* parent, ScrPage page) {
  static_assert(sizeof(Objeto) % alignof(Variable) == 0);
  void* at = ::operator new(sizeof(Objeto) + RoomFor(src.VarCount()));
  try {
    return ::new (at) Objeto(src, parent, page, static_cast<char*>(at) + sizeof(Objeto));
  } catch (...) {
    ::operator delete(at);
    throw;
  }
}

// The block holds the pointers, then the cells; a cell that fails to be made leaves those
// before it to the destructor (varCount_ counts the cells made).
void Objeto::CopyMembers(const BaseCls& src, void* room) {
  static_assert(sizeof(Variable) % alignof(Variable*) == 0 && alignof(Variable) <= alignof(std::max_align_t));
  const int n = src.VarCount();
  if (room) {
    vars_ = static_cast<Variable**>(room);
    varRoom_ = kVarsAfter;
  } else if (n > 0) {
    vars_ = static_cast<Variable**>(::operator new(RoomFor(n)));
    varRoom_ = kVarsBlock;
  }
  Variable* cells = reinterpret_cast<Variable*>(vars_ + n);
  // Members stand in their class's order: a name the class's member has is named by it,
  // so that a copy allocates no names.
  const BaseCls* names = cls_ && cls_->VarCount() == n ? cls_ : nullptr;
  for (int i = 0; i < n; ++i) {
    Variable* from = src.VarAt(i);
    const zchar* ref = names ? names->VarAt(i)->GetName() : nullptr;
    if (ref && TxtCmp(ref, from->GetName()) != 0) ref = nullptr;
    vars_[i] = ::new (cells + i) Variable(from, this, page_, ref);
    varCount_ = i + 1;
  }
  if (!src.Breaks().empty()) Own().brk = src.Breaks();
}

void Objeto::MakeFuns() {
  if (funsMade_ || !cls_) return;
  funsMade_ = true;
  for (int i = 0; i < cls_->FunCount(); ++i) AddFun(new Funcion(cls_->FunAt(i), this));
}

void Objeto::SetErr(int id, int code, int pos) {
  if (cls_) cls_->SetErr(id, code, pos);
}

Variable* Objeto::FindVar(const zchar* name, int len, int, int) { return FindMember(name, len); }

FunStock* Objeto::FindFunStock(const zchar* name) { return cls_ ? cls_->FindFunStock(name) : nullptr; }

Class* Objeto::FindCls(const zchar* name) {
  if (!name) return cls_;
  return cls_ ? cls_->FindCls(name) : nullptr;
}

ClsExtern* Objeto::FindClsExt(const zchar* name) { return cls_ ? cls_->FindClsExt(name) : nullptr; }

void Objeto::AddDbgVars(ScrDebug* dbg) {
  if (!dbg) return;
  for (int i = 0; i < varCount_; ++i) vars_[i]->AddDbgVars(dbg);
}

namespace {
thread_local int t_copyDepth = 0;  // nesting of object copies: the outermost one is counted
}  // namespace

// An object whose count is gone has none above it either: the walk stops there.
void NoteHeldChange(Script2* owner) {
  for (Script2* p = owner; p && p->Kind() == kNodeObject;) {
    Objeto* o = static_cast<Objeto*>(p);
    if (!o->counted_) return;
    o->counted_ = false;
    p = o->holder_ ? o->holder_->GetParent() : nullptr;
  }
}

// Depth first, each object's count settled once all below it are: a walk stopped past the
// limit leaves the objects it did not finish uncounted, and what it finished is kept.
long Objeto::CountValues(long limit) const {
  if (counted_) return cells_;
  limit = std::min(limit, static_cast<long>(INT_MAX));
  struct Step {
    const Objeto* obj;
    size_t next;  // the member to look at next
    long cells;   // of obj's tree, so far
  };
  thread_local std::vector<Step> path;  // kept: a count runs before every copy
  path.clear();
  path.push_back({this, 0, 1 + static_cast<long>(varCount_)});
  long total = path.back().cells;  // every cell found by the walk
  while (total <= limit) {
    Step& at = path.back();
    if (at.next == static_cast<size_t>(at.obj->varCount_)) {
      at.obj->cells_ = static_cast<int>(at.cells);  // at most total, within the limit
      at.obj->counted_ = true;
      const long done = at.cells;
      path.pop_back();
      if (path.empty()) return done;
      path.back().cells += done;
      continue;
    }
    const Objeto* held = at.obj->vars_[at.next++]->GetScrObj();
    if (!held) continue;
    if (held->counted_) {
      at.cells += held->cells_;
      total += held->cells_;
      continue;
    }
    const long own = 1 + static_cast<long>(held->varCount_);
    total += own;
    path.push_back({held, 0, own});
  }
  return total;
}

Script* CopyScriptObj(Script* src, Script2* parent, ScrPage page) {
  if (!src || src->IsExt()) return nullptr;
  Objeto* o = static_cast<Objeto*>(src);
  if (t_copyDepth == 0 && o->CountValues(kMaxCopyValues) > kMaxCopyValues) {
    ScrRaiseFault(kErrCopyLimit, kMsgTooBig);
    return nullptr;
  }
  struct Depth {
    Depth() { ++t_copyDepth; }
    ~Depth() { --t_copyDepth; }
  } depth;
  return Objeto::NewCopy(*o, parent, page);
}
