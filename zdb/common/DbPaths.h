// Local names of the database methods: which names are local and the paths they stand for.
#pragma once

#include <cstddef>
#include <string>

#include "ZDefs.h"
#include "shared/PathName.h"

namespace zdb {

// Room of the working buffers, terminator included: a longer path is refused.
inline constexpr size_t kCopyPathRoom = 300;  // copy and file operations
inline constexpr size_t kPagePathRoom = 512;  // page reads and saves

// A name beginning with '_' is local.
bool IsUnderscoreName(const zchar* name);
// ... and so is one beginning with a single backslash (not a "\\" share name).
bool IsLocalName(const zchar* name);

// The local path of a local name: the leading '_' dropped; a rest that is not absolute (a
// drive letter and ':', or a leading separator) gets the application folder and a
// backslash in front. slashes turns every '/' into '\'. False when the path would not fit
// in room characters.
bool LocalPath(const zchar* name, size_t room, bool slashes, std::u16string* out);

// A name from the server that is joined to one of the system's folders (shared rule).
using ::IsConfinedName;

// Every '/' turned into '\'.
std::u16string BackSlashed(std::u16string s);

}  // namespace zdb
