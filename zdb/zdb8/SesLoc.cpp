// Parsing of session locations.
#include "SesLoc.h"

#include "common/DbPaths.h"

namespace {

// Splits a location text into host, port and path, or into folder and path, and builds a local
// file name from the result. ParseSesLoc sets only the parts it meets, so an unset part differs
// from an empty one.
bool IsSep(zchar c) { return c == u'/' || c == u'\\'; }

}  // namespace

std::u16string SesLoc::PortText() const { return port && !port->empty() ? *port : u"1801"; }

SesLoc ParseSesLoc(const zchar* text) {
  SesLoc loc;
  const std::u16string s = text ? text : u"";
  const bool server = s.size() >= 2 && ((s[0] == u'/' && s[1] == u'/') || (s[0] == u'\\' && s[1] == u'\\'));
  if (!server) {
    const size_t cut = s.find_last_of(u"/\\");
    if (cut == std::u16string::npos) {
      loc.path = s;
    } else {
      loc.folder = s.substr(0, cut);
      loc.path = s.substr(cut + 1);
    }
    return loc;
  }
  size_t i = 2;
  while (i < s.size() && s[i] != u':' && !IsSep(s[i])) ++i;
  loc.host = s.substr(2, i - 2);
  if (i < s.size() && s[i] == u':') {
    const size_t from = ++i;
    while (i < s.size() && !IsSep(s[i])) ++i;
    loc.port = s.substr(from, i - from);
  }
  if (i < s.size()) {  // at the first separator after the host
    // A single name loses its separator and a deeper path keeps it: "//h:1801/a.zpl" gives
    // "a.zpl", while "//h/d/a.zpl" gives "/d/a.zpl".
    const bool deeper = s.find_first_of(u"/\\", i + 1) != std::u16string::npos;
    loc.path = deeper ? s.substr(i) : s.substr(i + 1);
  }
  return loc;
}

std::u16string WithExt(const std::u16string& path, const zchar* defaultExt) {
  // A dot anywhere counts, even in a folder part: "v1.2/a" gets no extension.
  if (path.find(u'.') != std::u16string::npos) return path;
  return path + (defaultExt ? defaultExt : u"");
}

std::u16string SesLocalName(const SesLoc& loc, const zchar* defaultExt) {
  std::u16string name;
  if (loc.folder) {
    name = *loc.folder;
    if (!name.empty() && name[0] == u'_') name.erase(0, 1);
    if (!name.empty()) name += u'\\';
  }
  name += WithExt(loc.path ? *loc.path : std::u16string(), defaultExt);
  return zdb::BackSlashed(std::move(name));
}
