// Text helpers over UTF-16 code units: length, compare, copy, case folding, numbers, UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ZDefs.h"

// Length of a NUL-terminated text; null gives 0.
size_t TxtLen(const zchar* s);
// Compare as unsigned 16-bit units; null acts as the empty text.
int TxtCmp(const zchar* a, const zchar* b);
int TxtCmpN(const zchar* a, const zchar* b, size_t n);
// Compare ignoring case (ChrLower on both sides).
int TxtCmpNoCase(const zchar* a, const zchar* b);
int TxtCmpNoCaseN(const zchar* a, const zchar* b, size_t n);
// Copy with terminator; TxtCpyN writes at most size units including the terminator.
zchar* TxtCpy(zchar* dst, const zchar* src);
zchar* TxtCpyN(zchar* dst, const zchar* src, size_t size);
// First occurrence, or null.
const zchar* TxtChr(const zchar* s, zchar c);
const zchar* TxtStr(const zchar* s, const zchar* needle);

// Locale-independent case folding: full simple Unicode mapping of the fixed C.UTF-8
// locale, whatever the process locale is.
zchar ChrLower(zchar c);
zchar ChrUpper(zchar c);
bool ChrIsSpace(zchar c);  // blank, TAB, LF, VT, FF, CR
bool ChrIsDigit(zchar c);  // 0-9 only
bool ChrIsAlpha(zchar c);  // letters of the C.UTF-8 locale

// Numbers by C library rules, never the process locale: leading white space skipped, an
// optional sign, stop at the first unit that does not fit. *end (when given) points there,
// or at s itself when nothing was read.
long TxtToLong(const zchar* s, const zchar** end = nullptr, int base = 10);
unsigned long TxtToULong(const zchar* s, const zchar** end = nullptr, int base = 10);
double TxtToDbl(const zchar* s, const zchar** end = nullptr);
// As the C library's atoi: TxtToLong saturated to the int range.
int TxtToInt(const zchar* s);

// UTF-16 <-> UTF-8, for the edges (file names, pango, GTK, the terminal). Lone
// surrogates become U+FFFD; malformed UTF-8 bytes become U+FFFD.
std::string ToUtf8(std::u16string_view s);
std::string ToUtf8(const zchar* s);
std::u16string FromUtf8(std::string_view s);
