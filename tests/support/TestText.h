// Helpers for tests that handle UTF-16 text.
#pragma once

#include <string>

#include "ZDefs.h"
#include "shared/ztext.h"

// A null-safe u16string of a NUL-terminated text.
inline std::u16string U16(const zchar* s) { return s ? std::u16string(s) : std::u16string(); }
