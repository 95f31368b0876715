// File searches with Windows wildcards, and the pattern matching they use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ZDefs.h"

namespace zapi {

// Windows wildcard matching, letter case counting: '*' any run, '?' one character; a mask
// ending in ".*" also matches the name without an extension ("*.*" matches everything),
// and a mask ending in "." matches only names without a dot.
bool WildMatch(std::u16string_view mask, std::u16string_view name);

struct FoundEntry {
  std::u16string name;  // file name only
  bool folder = false;
  uint64_t size = 0;
};

// The entries a system pattern matches, sorted by name: the folder part is searched for the
// last component (a wildcard mask, or a plain name that must exist). "." and ".." are
// among them when the mask matches them, as callers expect.
std::vector<FoundEntry> FindEntries(const std::string& pattern);

void* FindFirst(const zchar* pattern, zchar* nameOut, size_t nameChars);
void* FindFirstInfo(const zchar* pattern, zchar* nameOut, size_t nameChars, int* isFolder,
                    size_t* size);
int FindNext(void* search, zchar* nameOut, size_t nameChars);
int FindNextInfo(void* search, zchar* nameOut, size_t nameChars, int* isFolder, size_t* size);
void FindEnd(void* search);

}  // namespace zapi
