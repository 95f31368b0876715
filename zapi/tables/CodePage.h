// Code-page conversion of the service table: ANSI, OEM and UTF-8 against UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ZDefs.h"

namespace zapi {

// The one place that names the system's 8-bit code pages.
inline constexpr const char* kAnsiCharset = "CP1252";
inline constexpr const char* kOemCharset = "CP850";

// Whole-text conversions. Selector 0 ANSI, 1 OEM, 2 UTF-8, any other ANSI. A character the
// code page lacks becomes '?'; a byte the code page leaves undefined becomes the character
// of the same number (so such bytes survive a round trip); bad UTF-8 becomes U+FFFD.
std::string WideToCp(std::u16string_view text, int selector);
std::u16string CpToWideStr(std::string_view bytes, int selector);

// chars / length (size_t)-1: the text with its terminator. A null out or a size of 0 asks
// for the size needed; a result that does not fit gives 0 and writes nothing.
int CpToMb(const zchar* text, char* out, size_t chars, int outBytes, int selector);
int CpToWide(const char* bytes, zchar* out, size_t length, int outChars, int selector);
// 8-bit texts between the OEM and ANSI code pages; the target may be the source.
int CpOemToAnsi(const char* source, char* target);
int CpAnsiToOem(const char* source, char* target);

}  // namespace zapi
