// Local names and paths.
#include "DbPaths.h"

#include <string_view>
#include <vector>

#include "DbEnv.h"

namespace zdb {

// Decides whether a name is local and builds the path it stands for. LocalPath drops the
// underscore, puts the current folder from the host in front of a relative rest, and checks the
// length last, so out stays empty on failure.
bool IsUnderscoreName(const zchar* name) { return name && name[0] == u'_'; }

bool IsLocalName(const zchar* name) {
  return IsUnderscoreName(name) || (name && name[0] == u'\\' && name[1] != u'\\');
}

std::u16string BackSlashed(std::u16string s) {
  for (zchar& c : s)
    if (c == u'/') c = u'\\';
  return s;
}

bool LocalPath(const zchar* name, size_t room, bool slashes, std::u16string* out) {
  out->clear();
  if (!name) return false;
  std::u16string rest(name[0] == u'_' ? name + 1 : name);
  const bool absolute = (rest.size() > 1 && rest[1] == u':') ||
                        (!rest.empty() && (rest[0] == u'\\' || rest[0] == u'/'));
  std::u16string path;
  if (!absolute) {
    ApiTbl* api = Api();
    if (!api || !api->DirGetCur) return false;
    std::vector<zchar> cur(room + 1, 0);
    const int n = api->DirGetCur(cur.data(), static_cast<int>(cur.size()));
    // A result that does not fit the buffer is refused, not cut.
    if (n < 0 || static_cast<size_t>(n) >= cur.size()) return false;
    path.assign(cur.data(), static_cast<size_t>(n));
    path.push_back(u'\\');
  }
  path += rest;
  // With the folder C:\App, _sub/a.txt becomes C:\App\sub\a.txt.
  if (slashes) path = BackSlashed(std::move(path));
  if (path.size() >= room) return false;
  *out = std::move(path);
  return true;
}

}  // namespace zdb
