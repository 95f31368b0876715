// AXml: the attribute interface of the XML trees (also the name/value view of an element).
#pragma once

#include "ZDefs.h"

// ORDER AXml: the slots below are a cross-library vtable; never reorder them.
// Texts are NUL-terminated UTF-16 owned by the attribute, valid until that text is changed
// or the attribute is deleted. Unset and empty differ: an unset name or value reads as the
// empty text through GetName/GetVal and as null through the OrNull readers.
class ZIFACE AXml {
public:
  virtual ~AXml() {}                              // 0 frees name, value and the object
  virtual const zchar* GetName() = 0;             // 1 empty when unset
  virtual const zchar* GetNameOrNull() = 0;       // 2 null when unset
  virtual void SetName(const zchar* name) = 0;    // 3 a copy; null unsets
  virtual const zchar* GetVal() = 0;              // 4 empty when unset
  virtual const zchar* GetValOrNull() = 0;        // 5 null when unset
  virtual int GetValInt() = 0;                    // 6 C rules (blanks, sign, digits); 0 when unset
  virtual double GetValDbl() = 0;                 // 7 C rules; 0.0 when unset
  virtual void SetValDbl(double v) = 0;           // 8 FmtDbl automatic form
  virtual void SetVal(const zchar* val) = 0;      // 9 a copy; null unsets
  virtual void Copy(AXml* src) = 0;               // 10 name and value of src (unset stays unset);
                                                  //    null unsets both
};
// Counting the destructor as one slot, as the tables elsewhere do.
inline constexpr int kAXmlSlots = 11;
