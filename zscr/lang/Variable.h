// Variable: the one value type of the script language (the value cell).
#pragma once

#include <climits>
#include <memory>
#include <string>

#include "CellText.h"
#include "Script2.h"

class Code;
class EXml;
class Objeto;

// A cell holds a scalar in up to three representations at once (integer, double, text),
// each with its validity flag, converting lazily; or an XML element tree, or a script or
// external object. What it reads as: the element first, then the object, then the valid
// representations. It owns its text, its element and its object.
class Variable : public Script2 {
public:
  explicit Variable(const zchar* name = u"");
  // Copy: the source's name, the given parent and page, then CopyFrom. A nameRef (src's
  // name, in a text that outlives the copy) names the copy by reference.
  Variable(Variable* src, Script2* parent, ScrPage page, const zchar* nameRef = nullptr);
  ~Variable() override;

  int SetObjCls(Script* cls) override;  // binds once: 0 when a class is bound already
  Variable* FindVar(const zchar*, int, int, int) override { return nullptr; }
  VarRef FindRef(const zchar*, int, int, int, const Code*) override;
  Funcion* FindFun(const zchar*) override { return nullptr; }
  Class* GetCls() override { return nullptr; }
  void AddDbgVars(ScrDebug* dbg) override;

  // Releases everything; reads 0 / 0.0 / "" afterwards. The reference, made-by-new and
  // link-without-copy flags, the link, the bound class and the call fields stay.
  void Clear() {
    if (obj_) ReleaseObj();
    if (elm_) DropElm();
    int_ = 0;
    dbl_ = 0.0;
    intOk_ = dblOk_ = true;
    txtOk_ = false;
    DropTxt();
    settled_ = true;
  }
  // Back to the state of a new cell (reads "", no flags, no link), the name kept: a
  // scratch cell reused in place of a fresh temporary.
  void Renew() {
    if (obj_ || elm_ || txt_.capacity() > kKeptText) ClearHeld();
    int_ = 0;
    dbl_ = 0.0;
    txt_.clear();
    settled_ = true;
    intOk_ = dblOk_ = false;
    txtOk_ = true;
    byRef_ = byNew_ = linkNoCopy_ = refArg_ = false;
    if (rare_) rare_->link = nullptr, rare_->objCls = nullptr;
  }
  // Renew, then the by-reference flag as given: a variable of an activation not yet begun.
  void Fresh(bool byRef) {
    Renew();
    byRef_ = byRef;
  }
  // Holds something worth releasing when its activation ends: an element, an object or a
  // long text.
  bool Holds() const { return elm_ || obj_ || txt_.capacity() > kKeptText; }
  void SetInt(int v) {                 // integer and double valid
    ClearCheap();
    int_ = v;
    dbl_ = v;
    intOk_ = dblOk_ = true;
  }
  // Double valid only: ClearCheap and the flags in one store of their byte, so that the
  // next number stored or read meets one store of it, not two of different widths.
  void SetDbl(double v) {
    if (obj_ || elm_ || txt_.capacity() > kKeptText) ClearHeld();
    int_ = 0;
    intOk_ = txtOk_ = false;
    dblOk_ = settled_ = true;
    dbl_ = v;
  }
  // A decoded copy (backslash, "#" and three digits 001-255 become that character); null
  // leaves no representation valid, which reads as "" and 0.
  void SetTxt(const zchar* text) {
    if (text && !text[0]) {  // the empty text: nothing to decode
      ClearCheap();
      txt_.clear();
      intOk_ = dblOk_ = false;
      txtOk_ = true;
      return;
    }
    SetTxtDecoded(text);
  }
  void SetTxt(const std::u16string& text) { SetTxt(text.c_str()); }
  int GetInt();
  double GetDbl();
  const zchar* GetTxt();               // never null; valid until the cell changes
  void CopyFrom(Variable* src);        // value copy; external objects are not copied
  // CopyFrom for a source that is discarded right after: its text, element and script
  // object are taken over instead of copied; the source reads "" afterwards.
  void MoveFrom(Variable* src);
  // The double GetDbl gives, without keeping it in the cell.
  double NumDbl() const {
    if (dblOk_ && !elm_ && !obj_) return dbl_;
    return NumDblSlow();
  }
  // The join of this cell's text and piece, as SetTxt of the two joined would store it, at
  // the cost of the piece (amortised) when the text is a plain one: the append of
  // "t = t & piece".
  void AppendJoin(const zchar* piece, size_t n);
  // The cell holds a text only (no element, object or number): AppendJoin's fast case.
  bool IsPlainTxt() const { return txtOk_ && !intOk_ && !dblOk_ && !elm_ && !obj_; }
  // Its text holds no character-code group: storing it again would keep it as it is.
  bool IsSettled() const { return settled_; }
  // The element, following by-reference links; create 1 makes one when missing.
  EXml* GetXml(int create);
  // GetXml(1)->Copy(elm) without the copy: the cell at the end of the links takes elm when
  // it holds no element yet (true), else nothing changes (false).
  bool AdoptXml(EXml* elm) {
    if (byRef_) return AdoptXmlLinked(elm);
    if (elm_) return false;
    elm_ = elm;
    return true;
  }
  int HasMethod(const zchar* name);    // the bound class has that method
  static int ClsHasMethod(Script* cls, const zchar* name);  // cls (may be null) has that method

  // The cell's own element (no link followed); the cell adopts a new one.
  EXml* GetElm() const { return elm_; }
  void SetElm(EXml* elm);
  // The object held (script or external); the cell adopts it.
  Script* GetObj() const { return obj_; }
  // The object held when it is a script object (not an external one), else null (defined
  // in Class.h, where an instance is complete).
  Objeto* GetScrObj() const;
  void SetObj(Script* obj, bool byNew);

  bool IsByRef() const { return byRef_; }
  void SetByRef(bool on) { byRef_ = on; }
  // An argument cell of a by-reference parameter: a plain variable read into it links it
  // to that variable (a by-reference parameter as an assignment target keeps its link).
  bool IsRefArg() const { return refArg_; }
  void SetRefArg(bool on) { refArg_ = on; }
  Variable* GetLink() const { return rare_ ? rare_->link : nullptr; }
  void SetLink(Variable* v) {
    if (v || rare_) Rares().link = v;
  }
  // The cell a by-reference parameter stands for, else the cell itself.
  Variable* Target() { return byRef_ && rare_ && rare_->link ? rare_->link : this; }
  bool LinkNoCopy() const { return linkNoCopy_; }
  void SetLinkNoCopy(bool on) { linkNoCopy_ = on; }
  Script* GetObjCls() const { return rare_ ? rare_->objCls : nullptr; }
  bool IsEmpty() const { return !intOk_ && !dblOk_ && !txtOk_ && !elm_ && !obj_; }
  // SetTxt(nullptr) for a cell that is not in that state already (the parameters a call
  // leaves out are, from the call before).
  void SetNone() {
    if (!IsEmpty() || Holds() || !txt_.empty() || !settled_ || int_ != 0 || dbl_ != 0.0) SetTxtDecoded(nullptr);
  }

  // Where a declaration lives at run time: a variable of each activation's frame, or a
  // member of each instance, at slot. Other cells (temporaries, harness variables) are
  // themselves what their readers use.
  enum : uint8_t { kDeclNone, kDeclFrame, kDeclMember };
  void SetDecl(uint8_t kind, int slot, const Code* code) {
    Rare& r = Rares();
    r.declKind = kind, r.declSlot = slot, r.declCode = code;
  }
  uint8_t DeclKind() const { return rare_ ? rare_->declKind : uint8_t{kDeclNone}; }
  int DeclSlot() const { return rare_ ? rare_->declSlot : -1; }
  const Code* DeclCode() const { return rare_ ? rare_->declCode : nullptr; }

private:
  static constexpr size_t kKeptText = 256;  // text room a reused cell keeps
  // Clear without its calls when the cell holds nothing to release: the stores a number
  // then overwrites (a text left behind is no longer valid and is not read).
  void ClearCheap() {
    if (obj_ || elm_ || txt_.capacity() > kKeptText) {
      ClearHeld();
      return;
    }
    int_ = 0;
    txtOk_ = false;
    settled_ = true;
  }
  void SetTxtDecoded(const zchar* text);  // SetTxt of a text that is not empty
  // A long text goes with its room, so that a reused cell does not keep it.
  void DropTxt() {
    if (txt_.capacity() > kKeptText) txt_.Release();
    else txt_.clear();
  }
  bool AdoptXmlLinked(EXml* elm);  // AdoptXml through the links of a by-reference cell
  void DropElm();                  // lets the element go
  // Clear, out of line: the rare case of the number and text stores stays out of their
  // inlined bodies (and out of the loops they are inlined in).
  void ClearHeld();
  void ReleaseObj();
  // The cell took the script object it holds now: it is the object's holder.
  void TookScrObj();
  // A member of an object (its parent is the instance).
  bool HeldByObject() const { return parent_ && parent_->Kind() == kNodeObject; }
  void StoreDecoded(const zchar* t, size_t n);
  double NumDblSlow() const;

  // Ordered so that a cell packs into 96 bytes: a by-value copy makes one per member. The
  // four flags a stored value sets share one byte.
  NameBox name_;  // the variable's name (Name)
  int int_ = 0;
  bool intOk_ : 1 = false;
  bool dblOk_ : 1 = false;
  bool txtOk_ : 1 = true;
  bool settled_ : 1 = true;    // the text holds no character-code group: SetTxt keeps it as it is
  bool scrObj_ : 1 = false;    // obj_ is a script object (an instance)
  bool byRef_ : 1 = false;     // stands for another cell (a by-reference parameter)
  bool byNew_ : 1 = false;     // the object came from `new`: an external one goes back to its class
  bool linkNoCopy_ : 1 = false;  // a plain variable reference is only linked, never copied
  bool refArg_ : 1 = false;    // the argument cell of a by-reference parameter
  double dbl_ = 0.0;
  CellText txt_;               // the text, or the latest formatted number
  EXml* elm_ = nullptr;
  Script* obj_ = nullptr;
  // What few cells need, made on first need: the link of a by-reference cell and what the
  // parser records of a declaration. The members a by-value copy makes have none.
  struct Rare {
    Variable* link = nullptr;        // not owned
    Script* objCls = nullptr;        // not owned: bound by the parser
    const Code* declCode = nullptr;  // not owned: the code of a frame declaration
    int declSlot = -1;
    uint8_t declKind = kDeclNone;
  };
  std::unique_ptr<Rare> rare_;
  Rare& Rares() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
  }
};

// Conversions that plain C++ gets wrong: a double outside the int32 range (or NaN) gives
// -2147483648; the remainder by 0, and of -2147483648 by -1, is 0.
inline int DblToInt(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT_MIN;  // NaN fails both tests
  return static_cast<int>(v);
}
inline int IntRem(int a, int b) {
  if (b == 0 || (b == -1 && a == INT_MIN)) return 0;
  return a % b;
}
