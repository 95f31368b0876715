// AXml2 and EXml2: the attribute and element objects behind AXml and EXml.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ZDefs.h"
#include "xml/AXml.h"
#include "xml/EXml.h"
#include "zxml/NameIndex.h"

inline constexpr zchar kNoTxt[] = u"";

// Owned wide texts: null stays null (unset), anything else is copied with new[].
zchar* CopyTxt(const zchar* text);
inline const zchar* OrEmpty(const zchar* text) { return text ? text : kNoTxt; }

// Room for a coded name or the digits of any 64-bit number.
inline constexpr int kNumTxtRoom = 24;
// The decimal digits of v, with "-" when negative.
zchar* IntTxt(zchar* out, int64_t v);
zchar* UIntTxt(zchar* out, uint64_t v);
// A coded name: the character (none when 0) followed by the digits of n.
zchar* CodedName(zchar* out, zchar c, int64_t n);

class AXml2 : public AXml {
public:
  AXml2() = default;
  AXml2(const zchar* name, const zchar* val);
  ~AXml2() override;
  AXml2(const AXml2&) = delete;
  AXml2& operator=(const AXml2&) = delete;

  // ORDER AXml
  const zchar* GetName() override { return OrEmpty(name_); }
  const zchar* GetNameOrNull() override { return name_; }
  void SetName(const zchar* name) override;
  const zchar* GetVal() override { return OrEmpty(val_); }
  const zchar* GetValOrNull() override { return val_; }
  int GetValInt() override;
  double GetValDbl() override;
  void SetValDbl(double v) override;
  void SetVal(const zchar* val) override;
  void Copy(AXml* src) override;

  // The owned value itself, for in-place edits (null when unset).
  zchar* ValBuf() { return val_; }
  // Takes ownership of a new[] text as the name.
  void AdoptName(zchar* name) {
    delete[] name_;
    name_ = name;
  }

protected:
  zchar* name_ = nullptr;  // null: unset
  zchar* val_ = nullptr;   // null: unset
};

class EXml2;

// Everything of an element beyond its name and value, made on first need.
struct ElmData {
  struct Kid {
    EXml2* elm;            // owned
    ChildIndex::Key key;   // the child-name index entry it is listed under, or null
  };

  ElmData() = default;
  ~ElmData();
  ElmData(const ElmData&) = delete;
  ElmData& operator=(const ElmData&) = delete;

  void* user = nullptr;            // the caller's pointer: copied, never freed
  int nameState = 0;               // 0 no named child, 1 every child bears sharedName, 2 mixed
  std::u16string sharedName;       // the first name entered while nameState was 0
  std::vector<AXml2*> atts;        // owned, in order
  std::vector<Kid> kids;           // in order
  AttIndex attIdx;                 // names of the attributes
  ChildIndex kidIdx;               // names of the children
  EXml2* cache = nullptr;          // the parameter cache, owned
  uint64_t stamp = 0;              // GetKidsStamp's last answer; 0: the kids changed since
};

class EXml2 final : public AXml2, public EXml {
  friend struct ElmData;

public:
  EXml2() = default;
  EXml2(const zchar* name, const zchar* val);
  ~EXml2() override;

  // ORDER EXml
  void Clear() override;
  void DelAtts() override;
  const zchar* GetName() override { return OrEmpty(name_); }
  const zchar* GetNameOrNull() override { return name_; }
  void SetName(const zchar* name) override { AXml2::SetName(name); }
  const zchar* GetVal() override { return OrEmpty(val_); }
  const zchar* GetValOrNull() override { return val_; }
  double GetValDbl() override { return AXml2::GetValDbl(); }
  int GetValInt() override { return AXml2::GetValInt(); }
  int GetValDate() override;
  void* GetUserData() override { return data_ ? data_->user : nullptr; }
  void Copy(EXml* src) override;
  using AXml2::Copy;  // the name and value part copies as an attribute
  void SetValDbl(double v) override { AXml2::SetValDbl(v); }
  void SetValInt(int v) override;
  void SetVal(const zchar* val) override { AXml2::SetVal(val); }
  void SetUserData(void* data) override;
  void CopyContent(EXml* src) override;

  size_t GetAttCount() override { return data_ ? data_->atts.size() : 0; }
  const zchar* GetAttName(size_t index) override;
  void SetAttName(size_t index, const zchar* name) override;
  AXml* SetAttEx(const zchar* name, int create, const zchar* text, int value, int suffix) override;
  AXml* FindAtt(const zchar* name) override;
  AXml* GetAttAt(size_t index) override;
  const zchar* GetAttValByCode(zchar c, int n) override;
  const zchar* GetAttVal(const zchar* name) override;
  const zchar* GetAttValAt(size_t index) override;
  const zchar* GetAttValOrNull(const zchar* name) override;
  const zchar* GetAttValNoCase(const zchar* name) override;
  int GetAttIntAt(size_t index) override;
  int GetAttIntByCode(zchar c, int n) override;
  int GetAttInt(const zchar* name) override;
  int GetAttDate(const zchar* name) override;
  int GetAttIntNoCase(const zchar* name) override;
  double GetAttDblByCode(zchar c, int n) override;
  double GetAttDblAt(size_t index) override;
  double GetAttDbl(const zchar* name) override;
  double GetAttDblNoCase(const zchar* name) override;
  void CopyAtts(EXml* src) override;
  AXml* AddAttDbl(const zchar* name, double v, int add) override;
  AXml* SetAttDate(const zchar* name, int dayNum, int time) override;
  AXml* SetAtt(const zchar* name, int v) override { return SetAttInt(name, v); }
  AXml* SetAtt(const zchar* name, unsigned v) override;
  AXml* SetAtt(const zchar* name, const zchar* text) override { return SetAttVal(name, text); }
  AXml* CopyAtt(AXml* att) override;
  AXml* SetAttDblByCode(zchar c, int n, double v) override;
  AXml* SetAttDbl(const zchar* name, double v) override;
  AXml* SetAttIntByCode(zchar c, int n, int v) override;
  AXml* SetAttI64(const zchar* name, int64_t v) override;
  AXml* SetAttInt(const zchar* name, int v) override;
  AXml* SetAttValByCode(zchar c, int n, const zchar* text) override;
  AXml* SetAttVal(const zchar* name, const zchar* text) override;

  void ParseColonLst(const zchar* text) override;
  void ParseEqLst(const zchar* text) override;
  void ParseTokens(const zchar* text) override;

  size_t GetChildCount(const zchar* name) override;
  EXml* AddChildCopy(EXml* src, int code) override;
  EXml* AddChildDate(const zchar* name, int dayNum, int time) override;
  EXml* AddChildDbl(const zchar* name, double v) override;
  EXml* AddChildByCode(zchar c, int n, const zchar* text) override;
  EXml* AddChild(const zchar* name, const zchar* text) override;
  EXml* GetChildByCode(zchar c, int n, size_t occurrence, int create, int reset) override;
  EXml* GetChild(const zchar* name, size_t occurrence, int create, int reset) override;
  EXml* GetChildAt(size_t index) override;
  EXml* GetChildNoCase(const zchar* name) override;
  const zchar* GetChildName(size_t index) override;
  int GetChildNameInt(size_t index) override;
  void SetChildName(const zchar* name, size_t occurrence, const zchar* newName) override;
  void SetChildNameAt(size_t index, const zchar* newName) override;
  EXml* GetOrAddChildAt(size_t index) override;
  void ClearContent() override;
  void DelChildren() override;
  EXml* InsChild(size_t index, const zchar* name, const zchar* text) override;
  EXml* SetChildValDbl(const zchar* name, double v, int create) override;
  EXml* SetChildValInt(const zchar* name, int v, int create) override;
  EXml* SetChildVal(const zchar* name, const zchar* text, int create) override;
  void SetChildAt(size_t index, EXml* src) override;
  void CopyChildren(EXml* src) override;
  int DelChild(const zchar* name, int occurrence) override;
  void DelChildAt(size_t index) override;
  int KeepChildren(size_t count, size_t start) override;
  void SortChildren(EXml* spec) override;

  void EscTree() override;
  void UnescTree() override;
  const zchar* GetParamAt(size_t index, EXml* context) override;
  const zchar* GetParam(const zchar* name, EXml* context) override;
  int GetParamIntAt(size_t index, EXml* context) override;
  int GetParamInt(const zchar* name, EXml* context) override;
  double GetParamDblAt(size_t index, EXml* context) override;
  double GetParamDbl(const zchar* name, EXml* context) override;
  void SetParamDbl(const zchar* name, double v) override;
  void SetParamInt(const zchar* name, int v) override;
  void SetParam(const zchar* name, const zchar* text) override;
  EXml* FindPath(size_t depth, EXml* path) override;
  void SetPath(EXml* src, size_t depth, EXml* path) override;
  size_t GetChildIndex(const zchar* name, size_t occurrence) override;
  void Nop() override {}
  void Dump(int depth, zstring* out) override;
  int IsEqual(EXml* other) override;
  void Merge(EXml* src) override;
  uint64_t GetKidsStamp() override;
  void GetLeaf(EXmlLeaf* out) override {
    out->name = name_;
    out->val = val_;
    out->atts = data_ ? data_->atts.size() : 0;
    out->kids = KidCount();
    out->user = data_ ? data_->user : nullptr;
  }

  // ---- Inside the library ---------------------------------------------------------------
  // A new element made a deep copy of src (null: an empty element). May throw bad_alloc.
  static EXml2* NewCopy(EXml* src);
  // Appends an owned child and enters its name; takes ownership even when it throws.
  EXml2* AppendKid(EXml2* kid);
  // The children in order (empty without a data block).
  size_t KidCount() const { return data_ ? data_->kids.size() : 0; }
  EXml2* KidAt(size_t i) const { return data_->kids[i].elm; }
  // Neither attributes nor children nor the caller's pointer.
  bool IsLeaf() const { return !data_ || (data_->atts.empty() && data_->kids.empty() && !data_->user); }
  // Re-enters every child after its list was rearranged, for the sort.
  void ReindexKids(std::vector<EXml2*>&& order, bool rename);

private:
  ElmData& Data();
  void DropData();
  AXml2* SetAttValRaw(const zchar* name, const zchar* text);
  // Copies src's name, value, user data, attributes and children into this empty element.
  void FillCopy(EXml* src);
  void CopyAttsExact(EXml* src);
  ptrdiff_t KidPos(const zchar* name, size_t occurrence);
  void EnterKid(size_t pos);
  void LeaveKid(size_t pos);
  void LeaveKidsFrom(size_t pos);
  void EnterKidsFrom(size_t pos);
  void EraseKids(const std::vector<bool>& doomed, size_t first);
  EXml2* NewKid(const zchar* name, const zchar* text);
  EXml2* Cache();
  template <class Visit>
  void EachValue(Visit visit);
  std::u16string ResolvePath(std::u16string_view ref, EXml* context, bool childFallback);

  ElmData* data_ = nullptr;  // null until first needed
};

// Makes room for extra more items, at least doubling, so that the appends after it cannot
// throw and repeated small batches stay amortised constant time.
template <class V>
void RoomFor(V& v, size_t extra) {
  if (v.capacity() - v.size() < extra) v.reserve(std::max(v.size() + extra, 2 * v.size()));
}

inline EXml2* AsElm2(EXml* e) { return static_cast<EXml2*>(e); }
