// zstring: the growable UTF-16 string builder interface handed across libraries.
#pragma once

#include "ZDefs.h"

// ORDER zstring: the slots below are a cross-library vtable; never reorder them.
// Every text argument is a NUL-terminated UTF-16 text; null acts as the empty text.
class ZIFACE zstring {
public:
  virtual ~zstring() {}                                             // 0
  virtual void Clear() = 0;                                         // 1 empty, room for 200
  virtual const zchar* GetTxt() = 0;                                // 2 valid until the next change
  virtual void Set(int v) = 0;                                      // 3 as SetInt
  virtual void SetInt(int v) = 0;                                   // 4
  virtual void SetTxt(const zchar* t, int trim = 0, int max = 0) = 0;  // 5 cut to max (>0), then trim blanks
  virtual void AddChr(zchar c) = 0;                                 // 6
  virtual void AddTxt(const zchar* t, int trim = 0, int max = 0) = 0;  // 7 cut and trim as SetTxt
  virtual void AddDbl(double v) = 0;                                // 8 FmtDbl automatic form
  virtual void Add(int v) = 0;                                      // 9 as AddInt
  virtual void AddInt(int v) = 0;                                   // 10
  virtual void AddRep(const zchar* t, int count) = 0;               // 11
  virtual void AddEsc(const zchar* t) = 0;                          // 12 backslash form
  virtual void AddCrLf() = 0;                                       // 13
  virtual void Unesc() = 0;                                         // 14 drop backslash escapes
  virtual void AddEscXml(const zchar* t) = 0;                       // 15 five XML entities
  virtual void UnescXml() = 0;                                      // 16
  virtual void AddEscJson(const zchar* t) = 0;                      // 17
  virtual void UnescJson() = 0;                                     // 18
};
inline constexpr int kZstringSlots = 19;
