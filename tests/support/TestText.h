// Helpers for tests that handle UTF-16 text.
#pragma once

#include <ostream>
#include <string>

#include "ZDefs.h"
#include "shared/ztext.h"

// GoogleTest prints u16string through this, so failures show readable text.
namespace std {
inline void PrintTo(const u16string& s, ostream* os) { *os << '"' << ToUtf8(s) << '"'; }
}  // namespace std

// A null-safe u16string of a NUL-terminated text.
inline std::u16string U16(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }
