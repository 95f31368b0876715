// EXml: the element interface of the XML trees that every library exchanges.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ZDefs.h"
#include "xml/AXml.h"

class zstring;

// What GetLeaf reads of an element in one call.
struct EXmlLeaf {
  const zchar* name = nullptr;  // null when unset
  const zchar* val = nullptr;   // null when unset
  size_t atts = 0;              // attribute count
  size_t kids = 0;              // child count
  void* user = nullptr;         // the user data
  // Name and value alone: no attributes, children or user data.
  bool Plain() const { return !atts && !kids && !user; }
};

// ORDER EXml: the slots below are a cross-library vtable; never reorder them.
//
// Conventions of every slot:
// - Texts are NUL-terminated UTF-16. A returned text points into the tree and stays valid
//   until that text is changed or its owner is cleared or deleted. Unset names and values
//   read as the empty text through the plain readers and as null through the OrNull ones.
// - Index and occurrence arguments count from 0; create and reset are 0/1 flags.
// - Returned EXml* and AXml* point into the tree and are owned by it. No operation adopts
//   a caller's element: the tree operations copy.
// - A coded name is the character followed by the decimal digits of the number (c, 0 gives
//   c0); with character 0 the coded name is empty, except in AddChildByCode (digits alone).
// - Missing names, positions out of range and null arguments give the empty result (null,
//   0, the empty text, or no change); nothing throws.
// - Elements are made and deleted through XmlTbl (xml/XmlTbl.h).
class ZIFACE EXml {
public:
  virtual ~EXml() {}                                                    // 0 Clear, then frees all
  virtual void Clear() = 0;                                             // 1 value unset (name stays), content and user data gone
  virtual void DelAtts() = 0;                                           // 2 every attribute
  virtual const zchar* GetName() = 0;                                   // 3 empty when unset
  virtual const zchar* GetNameOrNull() = 0;                             // 4 null when unset
  virtual void SetName(const zchar* name) = 0;                          // 5 the parent is not told
  virtual const zchar* GetVal() = 0;                                    // 6 empty when unset
  virtual const zchar* GetValOrNull() = 0;                              // 7 null when unset
  virtual double GetValDbl() = 0;                                       // 8
  virtual int GetValInt() = 0;                                          // 9
  virtual int GetValDate() = 0;                                         // 10 day number; 0 when no date
  virtual void* GetUserData() = 0;                                      // 11 never freed by the tree
  virtual void Copy(EXml* src) = 0;                                     // 12 deep copy; null: empty, unnamed
  virtual void SetValDbl(double v) = 0;                                 // 13 FmtDbl automatic form
  virtual void SetValInt(int v) = 0;                                    // 14
  virtual void SetVal(const zchar* val) = 0;                            // 15 null unsets
  virtual void SetUserData(void* data) = 0;                             // 16
  virtual void CopyContent(EXml* src) = 0;                              // 17 attributes and children; own name and value stay

  // ---- Attributes ---------------------------------------------------------------------
  virtual size_t GetAttCount() = 0;                                     // 18
  virtual const zchar* GetAttName(size_t index) = 0;                    // 19 null when out of range
  virtual void SetAttName(size_t index, const zchar* name) = 0;         // 20 keeps the index in step
  // suffix >= 0: the name used is name[0] followed by the suffix's digits. Finds, or with
  // create appends, the attribute; a non-null text becomes its value, then a non-zero
  // value replaces that by its decimal text.
  virtual AXml* SetAttEx(const zchar* name, int create, const zchar* text, int value,
                         int suffix) = 0;                               // 21
  virtual AXml* FindAtt(const zchar* name) = 0;                         // 22 exact name
  virtual AXml* GetAttAt(size_t index) = 0;                             // 23
  virtual const zchar* GetAttValByCode(zchar c, int n) = 0;             // 24
  virtual const zchar* GetAttVal(const zchar* name) = 0;                // 25 empty when absent
  virtual const zchar* GetAttValAt(size_t index) = 0;                   // 26
  virtual const zchar* GetAttValOrNull(const zchar* name) = 0;          // 27 null when absent or unset
  virtual const zchar* GetAttValNoCase(const zchar* name) = 0;          // 28 exact first, then ignoring case
  virtual int GetAttIntAt(size_t index) = 0;                            // 29
  virtual int GetAttIntByCode(zchar c, int n) = 0;                      // 30
  virtual int GetAttInt(const zchar* name) = 0;                         // 31
  virtual int GetAttDate(const zchar* name) = 0;                        // 32 day number
  virtual int GetAttIntNoCase(const zchar* name) = 0;                   // 33
  virtual double GetAttDblByCode(zchar c, int n) = 0;                   // 34
  virtual double GetAttDblAt(size_t index) = 0;                         // 35
  virtual double GetAttDbl(const zchar* name) = 0;                      // 36
  virtual double GetAttDblNoCase(const zchar* name) = 0;                // 37
  virtual void CopyAtts(EXml* src) = 0;                                 // 38 same names overwritten
  virtual AXml* AddAttDbl(const zchar* name, double v, int add) = 0;    // 39 add != 0: adds to the old value
  virtual AXml* SetAttDate(const zchar* name, int dayNum, int time) = 0;  // 40 "CCYY/MM/DD HH:MM:SS"
  virtual AXml* SetAtt(const zchar* name, int v) = 0;                   // 41 as SetAttInt
  virtual AXml* SetAtt(const zchar* name, unsigned v) = 0;              // 42 decimal digits
  virtual AXml* SetAtt(const zchar* name, const zchar* text) = 0;       // 43 as SetAttVal
  virtual AXml* CopyAtt(AXml* att) = 0;                                 // 44 null: null
  virtual AXml* SetAttDblByCode(zchar c, int n, double v) = 0;          // 45
  virtual AXml* SetAttDbl(const zchar* name, double v) = 0;             // 46
  virtual AXml* SetAttIntByCode(zchar c, int n, int v) = 0;             // 47
  virtual AXml* SetAttI64(const zchar* name, int64_t v) = 0;            // 48
  virtual AXml* SetAttInt(const zchar* name, int v) = 0;                // 49
  virtual AXml* SetAttValByCode(zchar c, int n, const zchar* text) = 0;  // 50
  // The central setter: an existing name gets the text (null unsets the value); a new,
  // null or empty name appends an attribute. Null and empty names are never indexed.
  virtual AXml* SetAttVal(const zchar* name, const zchar* text) = 0;    // 51

  // ---- Lists and tokens ---------------------------------------------------------------
  virtual void ParseColonLst(const zchar* text) = 0;                    // 52 a:b,c:'d' into attributes
  virtual void ParseEqLst(const zchar* text) = 0;                       // 53 clears, then a=b c='d'
  virtual void ParseTokens(const zchar* text) = 0;                      // 54 children r0, r1 ... one per token

  // ---- Children -----------------------------------------------------------------------
  virtual size_t GetChildCount(const zchar* name) = 0;                  // 55 null: all children
  virtual EXml* AddChildCopy(EXml* src, int code) = 0;                  // 56
  virtual EXml* AddChildDate(const zchar* name, int dayNum, int time) = 0;  // 57
  virtual EXml* AddChildDbl(const zchar* name, double v) = 0;           // 58
  virtual EXml* AddChildByCode(zchar c, int n, const zchar* text) = 0;  // 59
  virtual EXml* AddChild(const zchar* name, const zchar* text) = 0;     // 60 appends
  virtual EXml* GetChildByCode(zchar c, int n, size_t occurrence, int create,
                               int reset) = 0;                          // 61
  // The occurrence-th child of that name; create appends the missing ones; reset empties
  // the child found (name kept, value unset).
  virtual EXml* GetChild(const zchar* name, size_t occurrence, int create, int reset) = 0;  // 62
  virtual EXml* GetChildAt(size_t index) = 0;                           // 63
  virtual EXml* GetChildNoCase(const zchar* name) = 0;                  // 64
  virtual const zchar* GetChildName(size_t index) = 0;                  // 65 empty when out of range
  virtual int GetChildNameInt(size_t index) = 0;                        // 66
  virtual void SetChildName(const zchar* name, size_t occurrence, const zchar* newName) = 0;  // 67
  virtual void SetChildNameAt(size_t index, const zchar* newName) = 0;  // 68 keeps the index in step
  virtual EXml* GetOrAddChildAt(size_t index) = 0;                      // 69 appends r<pos> children
  virtual void ClearContent() = 0;                                      // 70 as Clear; name and value stay
  virtual void DelChildren() = 0;                                       // 71
  virtual EXml* InsChild(size_t index, const zchar* name, const zchar* text) = 0;  // 72 never appends
  virtual EXml* SetChildValDbl(const zchar* name, double v, int create) = 0;  // 73
  virtual EXml* SetChildValInt(const zchar* name, int v, int create) = 0;     // 74
  virtual EXml* SetChildVal(const zchar* name, const zchar* text, int create) = 0;  // 75
  virtual void SetChildAt(size_t index, EXml* src) = 0;                 // 76 a deep copy of src
  virtual void CopyChildren(EXml* src) = 0;                             // 77 appends copies; null deletes all
  virtual int DelChild(const zchar* name, int occurrence) = 0;          // 78 -1: every one, gives the count
  virtual void DelChildAt(size_t index) = 0;                            // 79
  virtual int KeepChildren(size_t count, size_t start) = 0;             // 80 0 when there are none
  virtual void SortChildren(EXml* spec) = 0;                            // 81

  // ---- Whole-tree services ------------------------------------------------------------
  virtual void EscTree() = 0;                                           // 82 backslash form, values only
  virtual void UnescTree() = 0;                                         // 83
  // Parameters are name:value items in the children's values; a value may be a path
  // reference "_get(step,...,last)" resolved in the context. Returned texts live in the
  // element's parameter cache until the same parameter is read again.
  virtual const zchar* GetParamAt(size_t index, EXml* context) = 0;     // 84
  virtual const zchar* GetParam(const zchar* name, EXml* context) = 0;  // 85 null for a null name
  virtual int GetParamIntAt(size_t index, EXml* context) = 0;           // 86
  virtual int GetParamInt(const zchar* name, EXml* context) = 0;        // 87
  virtual double GetParamDblAt(size_t index, EXml* context) = 0;        // 88
  virtual double GetParamDbl(const zchar* name, EXml* context) = 0;     // 89
  virtual void SetParamDbl(const zchar* name, double v) = 0;            // 90
  virtual void SetParamInt(const zchar* name, int v) = 0;               // 91
  // Replaces the first item "name:..." found in the children's values, else appends a
  // child holding the item; GetParam reads it back.
  virtual void SetParam(const zchar* name, const zchar* text) = 0;      // 92
  virtual EXml* FindPath(size_t depth, EXml* path) = 0;                 // 93 path's child values from depth on
  virtual void SetPath(EXml* src, size_t depth, EXml* path) = 0;        // 94 creates the steps
  virtual size_t GetChildIndex(const zchar* name, size_t occurrence) = 0;  // 95 position + 1; 0 when none
  virtual void Nop() = 0;                                               // 96
  virtual void Dump(int depth, zstring* out) = 0;                       // 97 readable listing
  virtual int IsEqual(EXml* other) = 0;                                 // 98 attributes and children only
  virtual void Merge(EXml* src) = 0;                                    // 99
  // A number that stays while GetChild finds the same children by name and changes with
  // any change of the children's list; never the same for two lists. 0: none kept, so the
  // caller looks the child up again.
  virtual uint64_t GetKidsStamp() { return 0; }                        // 100
  // GetNameOrNull, GetValOrNull, GetAttCount, GetChildCount(null) and GetUserData at once.
  virtual void GetLeaf(EXmlLeaf* out) {                                 // 101
    out->name = GetNameOrNull();
    out->val = GetValOrNull();
    out->atts = GetAttCount();
    out->kids = GetChildCount(nullptr);
    out->user = GetUserData();
  }
};
// Counting the destructor as one slot, as the tables elsewhere do.
inline constexpr int kEXmlSlots = 102;
