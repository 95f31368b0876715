// The value cell: representations, conversions, copies and release.
#include "Variable.h"

#include <cmath>
#include <climits>

#include "Class.h"
#include "ScrCtx.h"
#include "scr/ClsExtern.h"
#include "scr/ObjExtern.h"
#include "scr/ScrDebug.h"
#include "shared/zstring2.h"
#include "shared/ztext.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

int DblToInt(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT_MIN;  // NaN fails both tests
  return static_cast<int>(v);
}

int IntRem(int a, int b) {
  if (b == 0 || (b == -1 && a == INT_MIN)) return 0;
  return a % b;
}

Variable::Variable(const zchar* name) : Script2(0, nullptr, nullptr, nullptr) {
  kind_ = kNodeVariable;
  if (name && name[0]) SetName(name);
}

Variable::Variable(Variable* src, Script2* parent, ScrPage page) : Script2(0, nullptr, parent, page) {
  kind_ = kNodeVariable;
  if (src) {
    SetName(src->GetName());
    toks_ = src->toks_;
    first_ = src->first_;
    CopyFrom(src);
  }
}

Variable::~Variable() { Clear(); }

int Variable::SetObjCls(Script* cls) {
  if (objCls_) return 0;
  objCls_ = cls;
  return 1;
}

void Variable::AddDbgVars(ScrDebug* dbg) {
  if (dbg) dbg->AddVarVal(GetName(), GetTxt());
}

// Every object the cell holds is its own. An external object from `new` goes back to its
// class; a script object is deleted whether `new` made it or a copy did, since no other
// cell can hold the same instance.
void Variable::ReleaseObj() {
  if (!obj_) return;
  Script* o = obj_;
  obj_ = nullptr;
  scrObj_ = nullptr;
  if (o->IsExt() && byNew_) {
    ObjExtern* e = static_cast<ObjExtern*>(o);
    if (ClsExtern* c = e->GetCls()) {
      c->DelObj(e);
      return;
    }
  }
  delete o;
}

void Variable::Clear() {
  if (obj_) ReleaseObj();
  if (elm_) {
    EXml* e = elm_;
    elm_ = nullptr;
    ScrDelElm(e);
  }
  int_ = 0;
  dbl_ = 0.0;
  intOk_ = dblOk_ = true;
  txtOk_ = false;
  txt_.clear();
}

void Variable::Renew() {
  Clear();
  intOk_ = dblOk_ = false;
  txtOk_ = true;
  byRef_ = byNew_ = linkNoCopy_ = refArg_ = false;
  link_ = nullptr;
  objCls_ = nullptr;
  callMethod_ = nullptr;
  callObj_ = nullptr;
}

void Variable::SetInt(int v) {
  Clear();
  int_ = v;
  dbl_ = v;
}

void Variable::SetDbl(double v) {
  Clear();
  dbl_ = v;
  intOk_ = false;
}

void Variable::SetTxt(const zchar* t) {
  Clear();
  intOk_ = dblOk_ = false;
  if (!t) return;
  txtOk_ = true;
  const size_t n = TxtLen(t);
  const zchar* bs = TxtChr(t, '\\');
  if (!bs) {  // nothing to decode
    txt_.assign(t, n);
    return;
  }
  txt_.reserve(n);
  for (size_t i = 0; t[i]; ++i) {
    if (t[i] == '\\' && t[i + 1] == '#' && ChrIsDigit(t[i + 2]) && ChrIsDigit(t[i + 3]) &&
        ChrIsDigit(t[i + 4])) {
      const int code = (t[i + 2] - '0') * 100 + (t[i + 3] - '0') * 10 + (t[i + 4] - '0');
      if (code >= 1 && code <= 255) {
        txt_ += static_cast<zchar>(code);
        i += 4;
        continue;
      }
    }
    txt_ += t[i];
  }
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

double Variable::GetDbl() {
  if (elm_) return elm_->GetValDbl();
  if (obj_) return 0.0;
  if (dblOk_) return dbl_;
  if (txtOk_) dbl_ = TxtToDbl(txt_.c_str());
  else dbl_ = intOk_ ? int_ : 0.0;
  dblOk_ = true;
  return dbl_;
}

const zchar* Variable::GetTxt() {
  if (elm_) return elm_->GetVal();
  if (obj_) return u"";
  if (txtOk_) return txt_.c_str();
  if (dblOk_) {
    // Formatted at each read: the text stays invalid so that the number keeps the lead.
    zchar buf[kDblTxtRoom];
    FmtDbl(buf, kDblTxtRoom, -1, dbl_);
    txt_ = buf;
    return txt_.c_str();
  }
  if (intOk_) {
    zchar buf[16];
    int n = 0;
    long long v = int_;
    const bool neg = v < 0;
    if (neg) v = -v;
    do {
      buf[n++] = static_cast<zchar>('0' + v % 10);
      v /= 10;
    } while (v);
    txt_.clear();
    if (neg) txt_ += '-';
    while (n) txt_ += buf[--n];
    txtOk_ = true;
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
  if (src->txtOk_) txt_ = src->txt_;
  if (src->elm_) {
    Variable* to = byRef_ && link_ ? link_ : this;
    if (!to->elm_) to->elm_ = ScrNvoElm();
    if (to->elm_ && to->elm_ != src->elm_) to->elm_->Copy(src->elm_);
  }
  if (src->scrObj_) {
    obj_ = CopyScriptObj(src->scrObj_, parent_, page_);
    scrObj_ = static_cast<Objeto*>(obj_);
  }
}

EXml* Variable::GetXml(int create) {
  Variable* v = this;
  // A chain of references is followed to its end; a cycle would be a fault elsewhere, so
  // the walk is bounded rather than trusted.
  for (int hops = 0; v->byRef_ && v->link_ && hops < 64; ++hops) v = v->link_;
  if (!v->elm_ && create) v->elm_ = ScrNvoElm();
  return v->elm_;
}

int Variable::HasMethod(const zchar* name) {
  if (!objCls_) return 0;
  if (objCls_->IsExt()) return static_cast<ClsExtern*>(objCls_)->IsMethod(name) ? 1 : 0;
  return static_cast<Class*>(objCls_)->FindFun(name) ? 1 : 0;
}

void Variable::SetElm(EXml* elm) {
  if (elm_ == elm) return;
  ScrDelElm(elm_);
  elm_ = elm;
}

void Variable::SetObj(Script* obj, bool byNew) {
  ReleaseObj();
  obj_ = obj;
  scrObj_ = obj && !obj->IsExt() ? static_cast<Objeto*>(obj) : nullptr;
  byNew_ = byNew;
}
