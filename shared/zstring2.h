// zstring2: the string builder, the number formatter FmtDbl and small text helpers.
#pragma once

#include <cstddef>

#include "ZDefs.h"
#include "text/zstring.h"

class zstring2 : public zstring {
public:
  static constexpr int kInitialRoom = 200;

  zstring2();
  ~zstring2() override;
  zstring2(const zstring2&) = delete;
  zstring2& operator=(const zstring2&) = delete;

  // ORDER zstring
  void Clear() override;
  const zchar* GetTxt() override { return buf_; }
  void Set(int v) override { SetInt(v); }
  void SetInt(int v) override;
  void SetTxt(const zchar* t, int trim = 0, int max = 0) override;
  void AddChr(zchar c) override;
  void AddTxt(const zchar* t, int trim = 0, int max = 0) override;
  void AddDbl(double v) override;
  void Add(int v) override { AddInt(v); }
  void AddInt(int v) override;
  void AddRep(const zchar* t, int count) override;
  void AddEsc(const zchar* t) override;
  void AddCrLf() override;
  void Unesc() override;
  void AddEscXml(const zchar* t) override;
  void UnescXml() override;
  void AddEscJson(const zchar* t) override;
  void UnescJson() override;

  int Len() const { return len_; }
  int Cap() const { return cap_; }  // characters of room, terminator not counted

private:
  void Reserve(int cap);          // ordinary growth: at least cap characters of room
  void Grow(int n);               // the 90 % rule before appending n characters
  void Append(const zchar* t, int n);  // appends n characters; room must be there

  zchar* buf_ = nullptr;
  int len_ = 0;
  int cap_ = 0;
};

// A new builder; a non-null text is appended as AddTxt(text, 0, max).
zstring2* NvoZstring(const zchar* text, int max);
// Deletes through the virtual destructor; null does nothing.
void DelZstring(zstring* s);

// Room for the text of any finite double in fixed notation (309 integer digits, a sign,
// a point, ten decimals) and its terminator.
inline constexpr int kDblTxtRoom = 400;

// The number as text: decimals < 0 is the automatic form (at most ten decimals, trailing
// zeros cut). |x| < 1e-9 gives "0"; NaN gives "NaN", infinities "INF" and "-INF". A text
// that does not fit size characters (terminator included) gives the empty text.
zchar* FmtDbl(zchar* dst, int size, int decimals, double x);

// A new[] copy: count 0 copies the whole text, count > 0 exactly count characters (the
// caller guarantees them); null gives a new empty text.
zchar* DupTxt(const zchar* text, int count);
// 1 when text contains needle ignoring case; an empty needle is found everywhere.
int FindTxtNoCase(const zchar* needle, const zchar* text);
// Compares count units as unsigned 16-bit numbers (terminators take part): -1, 0 or 1.
int CmpTxtN(const zchar* a, const zchar* b, int count);
