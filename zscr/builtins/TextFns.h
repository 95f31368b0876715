// The text built-ins as plain functions over UTF-16 texts (null reads as the empty text).
#pragma once

#include <string>

#include "ZDefs.h"

// strcmp: -1, 0 or 1 by code units; a prefix is lower.
int StrCmpTxt(const zchar* a, const zchar* b);
// memcmp: compares at most n code units, never past the shorter text's terminator; the
// sign of the first difference (-1, 0, 1). n <= 0 gives 0.
int MemCmpTxt(const zchar* a, const zchar* b, int n);
// mid: count units from start (negatives count as 0; count 0 means the rest).
std::u16string MidTxt(const zchar* text, int start, int count);
// trim: blanks, tabs and CRs (with a backslash escaping a CR) off both ends; LF stays.
std::u16string TrimTxt(const zchar* text);
// The backslash form of a text and back (insScpScn / delScpScn in text mode).
std::u16string EscScpTxt(const zchar* text);
std::u16string UnescScpTxt(const zchar* text);
