// System paths and the program folder.
#include "tables/Paths.h"

#include <unistd.h>

#include <climits>

#include "shared/ztext.h"

namespace zapi {

bool SysPath(std::u16string_view path, std::string* out) {
  out->clear();
  if (path.empty()) return false;
  // path[0] < 128 limits the test to ASCII letters. "C:\x" and "c:x" are refused, "data\x" becomes
  // "data/x".
  if (path.size() >= 2 && path[1] == u':' && path[0] < 128 && ChrIsAlpha(path[0])) return false;
  std::u16string p(path);
  for (zchar& c : p)
    if (c == u'\\') c = u'/';
  *out = ToUtf8(p);
  return true;
}

bool SysPath(const zchar* path, std::string* out) {
  // A string_view must not be made from a null pointer.
  if (!path) {
    out->clear();
    return false;
  }
  return SysPath(std::u16string_view(path), out);
}

const std::string& ProgramDir() {
  // Worked out once, on the first call.
  static const std::string dir = [] {
    char buf[PATH_MAX];
    // readlink writes no terminator, so the string is built from the length n.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string(".");
    std::string exe(buf, static_cast<size_t>(n));
    return DirName(exe);
  }();
  return dir;
}

std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string DirName(const std::string& path) {
  size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  // "/usr" is cut at 0, and an empty substring would lose the root.
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

}  // namespace zapi
