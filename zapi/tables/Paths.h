// Paths of the tables (UTF-16, "\" or "/") turned into system paths, and the program folder.
#pragma once

#include <string>

#include "ZDefs.h"

namespace zapi {

// The system path of a path of the tables: "\" and "/" alike, UTF-8. False (and out left
// empty) for a null or empty path and for a drive-letter prefix such as "C:", which has no
// meaning here.
bool SysPath(const zchar* path, std::string* out);
bool SysPath(std::u16string_view path, std::string* out);

// The folder of the running program (from /proc/self/exe), without a trailing "/".
const std::string& ProgramDir();

// The last component of a system path, and the folder before it ("." when there is none).
std::string BaseName(const std::string& path);
std::string DirName(const std::string& path);

}  // namespace zapi
