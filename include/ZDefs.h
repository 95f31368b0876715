// Export and visibility macros, and the project's wide character type.
#pragma once

// A library export: plain C linkage, visible to dlsym.
#define ZEXPORT extern "C" __attribute__((visibility("default")))

// Interface classes that cross library boundaries carry default visibility, so that
// their type information is one across libraries while everything else stays hidden.
#define ZIFACE __attribute__((visibility("default")))

// Wide text is UTF-16 everywhere.
using zchar = char16_t;
