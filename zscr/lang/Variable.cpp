// The value cell: representations, conversions, copies and release.
#include "Variable.h"

#include <cmath>
#include <climits>

#include "Class.h"
#include "Frame.h"
#include "ScrCtx.h"
#include "scr/ClsExtern.h"
#include "scr/ObjExtern.h"
#include "scr/ScrDebug.h"
#include "shared/zstring2.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"


Variable::Variable(const zchar* name) : Script2(0, nullptr, nullptr, nullptr) {
  HaveName(&name_);
  kind_ = kNodeVariable;
  if (name && name[0]) SetName(name);
}

// A member copied under an instance reads its instance's tokens, so it holds nothing beside
// the nodes (a class's own members have no tokens to hand on).
Variable::Variable(Variable* src, Script2* parent, ScrPage page, const zchar* nameRef)
    : Script2(0, parent ? parent->Toks() : nullptr, parent, page) {
  HaveName(&name_);
  kind_ = kNodeVariable;
  end_ = 0;
  if (src) {
    if (nameRef) SetNameRef(nameRef);
    else CopyName(*src);
    first_ = src->first_;
    try {
      CopyFrom(src);
    } catch (...) {  // what the copy had taken goes: the destructor does not run
      Clear();
      throw;
    }
  }
}

Variable::~Variable() { Clear(); }

int Variable::SetObjCls(Script* cls) {
  if (GetObjCls()) return 0;
  if (cls) Rares().objCls = cls;
  return 1;
}

VarRef Variable::FindRef(const zchar*, int, int, int, const Code*) { return {}; }

void Variable::AddDbgVars(ScrDebug* dbg) {
  if (dbg) dbg->AddVarVal(GetName(), GetTxt());
}

// Every object the cell holds is its own. An external object from `new` goes back to its
// class; a script object is deleted whether `new` made it or a copy did, since no other
// cell can hold the same instance.
void Variable::ReleaseObj() {
  if (!obj_) return;
  if (scrObj_ && HeldByObject()) NoteHeldChange(parent_);
  Script* o = obj_;
  obj_ = nullptr;
  scrObj_ = false;
  if (o->IsExt() && byNew_) {
    ObjExtern* e = static_cast<ObjExtern*>(o);
    if (ClsExtern* c = e->GetCls()) {
      c->DelObj(e);
      return;
    }
  }
  delete o;
}

void Variable::DropElm() {
  EXml* e = elm_;
  elm_ = nullptr;
  ScrDelElm(e);
}

void Variable::ClearHeld() { Clear(); }

namespace {
// The character of a code group at s[i] (backslash, "#" and three digits of a value from 1
// to 255, all before n), or 0.
zchar GroupAt(const zchar* s, size_t i, size_t n) {
  if (i + 5 > n || s[i] != '\\' || s[i + 1] != '#' || !ChrIsDigit(s[i + 2]) || !ChrIsDigit(s[i + 3]) ||
      !ChrIsDigit(s[i + 4]))
    return 0;
  const int code = (s[i + 2] - '0') * 100 + (s[i + 3] - '0') * 10 + (s[i + 4] - '0');
  return code >= 1 && code <= 255 ? static_cast<zchar>(code) : 0;
}

bool HasGroup(const CellText& s, size_t from) {
  const zchar* d = s.data();
  for (size_t i = from; i < s.size(); ++i)
    if (d[i] == '\\' && GroupAt(d, i, s.size())) return true;
  return false;
}

bool HasBackslash(const zchar* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (s[i] == '\\') return true;
  return false;
}

// Appends the decoded form of t[0..n) to out.
void AppendDecoded(CellText& out, const zchar* t, size_t n) {
  if (!HasBackslash(t, n)) {
    out.append(t, n);
    return;
  }
  out.reserve(out.size() + n);
  for (size_t i = 0; i < n; ++i) {
    if (const zchar c = GroupAt(t, i, n)) {
      out.push_back(c);
      i += 4;
      continue;
    }
    out.push_back(t[i]);
  }
}
}  // namespace

void Variable::StoreDecoded(const zchar* t, size_t n) {
  txt_.clear();
  AppendDecoded(txt_, t, n);
  // A decoded text can hold a group again (a backslash made from its code): the next join
  // decodes it, so such a text is not settled.
  settled_ = !HasBackslash(txt_.data(), txt_.size()) || !HasGroup(txt_, 0);
}

void Variable::SetTxtDecoded(const zchar* t) {
  if (t && t >= txt_.data() && t <= txt_.data() + txt_.size()) {  // the cell's own text
    const std::u16string own(t);
    SetTxt(own.c_str());
    return;
  }
  Clear();
  intOk_ = dblOk_ = false;
  if (!t) return;
  txtOk_ = true;
  StoreDecoded(t, TxtLen(t));
}

void Variable::AppendJoin(const zchar* piece, size_t n) {
  if (!IsPlainTxt() || !settled_ || (piece >= txt_.data() && piece <= txt_.data() + txt_.size())) {
    std::u16string joined = GetTxt();
    joined.append(piece, n);
    SetTxt(joined.c_str());
    return;
  }
  // The text has no group, so the join decodes only what starts in its last four
  // characters or in the piece.
  const size_t len = txt_.size();
  const size_t keep = len > 4 ? len - 4 : 0;
  if (!HasBackslash(txt_.data() + keep, len - keep) && !HasBackslash(piece, n)) {
    txt_.append(piece, n);
    return;
  }
  std::u16string tail(txt_.data() + keep, len - keep);
  tail.append(piece, n);
  txt_.Truncate(keep);
  AppendDecoded(txt_, tail.data(), tail.size());
  settled_ = !HasGroup(txt_, keep >= 4 ? keep - 4 : 0);
}

int Variable::GetInt() {
  if (elm_) return elm_->GetValInt();
  if (obj_) return 0;
  if (intOk_) return int_;
  if (dblOk_) int_ = DblToInt(dbl_);
  else if (txtOk_) int_ = TxtToInt(txt_.c_str());
  else int_ = 0;
  intOk_ = true;
  return int_;
}

double Variable::NumDblSlow() const {
  if (elm_) return elm_->GetValDbl();
  if (obj_) return 0.0;
  if (dblOk_) return dbl_;
  if (txtOk_) return TxtToDbl(txt_.c_str());
  return intOk_ ? int_ : 0.0;
}

double Variable::GetDbl() {
  if (elm_) return elm_->GetValDbl();
  if (obj_) return 0.0;
  if (dblOk_) return dbl_;
  if (txtOk_) dbl_ = TxtToDbl(txt_.c_str());
  else dbl_ = intOk_ ? int_ : 0.0;
  dblOk_ = true;
  return dbl_;
}

namespace {
// The decimal digits of v into txt (replacing it).
void PutInteger(CellText& txt, long long v) {
  zchar buf[24];
  int n = 0;
  const bool neg = v < 0;
  unsigned long long u = neg ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    buf[n++] = static_cast<zchar>('0' + u % 10);
    u /= 10;
  } while (u);
  zchar out[24];
  int k = 0;
  if (neg) out[k++] = '-';
  while (n) out[k++] = buf[--n];
  txt.assign(out, static_cast<size_t>(k));
}
}  // namespace

const zchar* Variable::GetTxt() {
  if (elm_) return elm_->GetVal();
  if (obj_) return u"";
  if (txtOk_) return txt_.c_str();
  if (dblOk_) {
    // Formatted at each read: the text stays invalid so that the number keeps the lead.
    // A whole number reads as its digits, which is what the general format gives it (no
    // "-0" either), at a fraction of the cost: counters and keys are whole numbers.
    if (dbl_ == std::floor(dbl_) && std::fabs(dbl_) < 1e18) {
      PutInteger(txt_, static_cast<long long>(dbl_));
      return txt_.c_str();
    }
    zchar buf[kDblTxtRoom];
    FmtDbl(buf, kDblTxtRoom, -1, dbl_);
    txt_ = buf;
    return txt_.c_str();
  }
  if (intOk_) {
    PutInteger(txt_, int_);
    txtOk_ = true;
    settled_ = true;
    return txt_.c_str();
  }
  return u"";
}

void Variable::CopyFrom(Variable* src) {
  if (!src || src == this) return;
  if (obj_ || elm_) Clear();  // every other field is overwritten below
  int_ = src->int_;
  intOk_ = src->intOk_;
  dblOk_ = src->dblOk_;
  txtOk_ = src->txtOk_;
  dbl_ = src->dbl_;
  // A text that is not valid is only the last formatting of the number: no need to copy.
  if (src->txtOk_) {
    txt_ = src->txt_;
    settled_ = src->settled_;
  }
  if (src->elm_) {
    Variable* to = Target();
    if (!to->elm_) to->elm_ = ScrNvoElm();
    if (to->elm_ && to->elm_ != src->elm_) to->elm_->Copy(src->elm_);
  }
  if (src->scrObj_) {
    obj_ = CopyScriptObj(src->obj_, parent_, GetPage());
    scrObj_ = obj_ != nullptr;
    TookScrObj();
  }
}

void Variable::MoveFrom(Variable* src) {
  if (!src || src == this) return;
  // A tree given to a linked reference cell goes into the variable it stands for.
  if (src->elm_ && byRef_ && GetLink()) {
    CopyFrom(src);
    src->Clear();
    return;
  }
  // An element replaced by one moved in goes with the source, as Clear would let it go
  // here: a call's result stored over the last one needs no Clear of its own.
  EXml* const old = obj_ || src->obj_ ? nullptr : elm_;
  if (old) {
    // A short text left behind is no longer valid and is not read (as ClearCheap leaves it).
    settled_ = true;
    if (!src->txtOk_ && txt_.capacity() > kKeptText) txt_.Release();
  } else if (obj_ || elm_) {
    Clear();
  }
  // The source's flags read before any is written: their byte is then read once.
  const bool i = src->intOk_, d = src->dblOk_, t = src->txtOk_, s = src->settled_;
  int_ = src->int_;
  dbl_ = src->dbl_;
  intOk_ = i;
  dblOk_ = d;
  txtOk_ = t;
  if (t) {
    txt_.swap(src->txt_);
    settled_ = s;
  }
  elm_ = src->elm_;
  src->elm_ = old;
  // A script object is taken over; an external one stays with the source, as a copy
  // would not take it either.
  if (src->scrObj_) {
    if (src->HeldByObject()) NoteHeldChange(src->parent_);
    obj_ = src->obj_;
    scrObj_ = true;
    src->obj_ = nullptr;
    src->scrObj_ = false;
    TookScrObj();
  }
  src->Clear();
}

EXml* Variable::GetXml(int create) {
  Variable* v = this;
  // A chain of references is followed to its end; a cycle would be a fault elsewhere, so
  // the walk is bounded rather than trusted.
  for (int hops = 0; hops < 64 && v->Target() != v; ++hops) v = v->Target();
  if (!v->elm_ && create) v->elm_ = ScrNvoElm();
  return v->elm_;
}

bool Variable::AdoptXmlLinked(EXml* elm) {
  Variable* v = this;
  for (int hops = 0; hops < 64 && v->Target() != v; ++hops) v = v->Target();
  if (v->elm_) return false;
  v->elm_ = elm;
  return true;
}

int Variable::HasMethod(const zchar* name) { return ClsHasMethod(GetObjCls(), name); }

int Variable::ClsHasMethod(Script* cls, const zchar* name) {
  if (!cls) return 0;
  if (cls->IsExt()) return static_cast<ClsExtern*>(cls)->IsMethod(name) ? 1 : 0;
  return static_cast<Class*>(cls)->FindFun(name) ? 1 : 0;
}

void Variable::SetElm(EXml* elm) {
  if (elm_ == elm) return;
  ScrDelElm(elm_);
  elm_ = elm;
}

void Variable::SetObj(Script* obj, bool byNew) {
  ReleaseObj();
  obj_ = obj;
  scrObj_ = obj && !obj->IsExt();
  byNew_ = byNew;
  TookScrObj();
}

void Variable::TookScrObj() {
  if (!scrObj_) return;
  static_cast<Objeto*>(obj_)->SetHolder(this);
  if (HeldByObject()) NoteHeldChange(parent_);
}
