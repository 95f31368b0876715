// The export-target rule: names joined to the client's folders stay inside them, and no
// export replaces the files the client runs from.
#include "zfrn/pages/report/ExportPath.h"

#include <string>
#include <vector>

#include "shared/Escape.h"
#include "shared/ztext.h"
#include "zfrn/windows/base/Vnt2.h"

namespace {

bool IsSep(zchar c) { return c == u'/' || c == u'\\'; }

// Every component of a relative name names a file or folder of its own.
bool PlainRelative(const std::u16string& name) {
  if (name.empty()) return true;
  if (IsSep(name[0])) return false;
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsSep(name[i])) {
      const zchar c = name[i];
      if (c == u'*' || c == u'?' || c == u':') return false;
      continue;
    }
    const std::u16string part = name.substr(start, i - start);
    if (part == u"." || part == u"..") return false;
    start = i + 1;
  }
  return true;
}

// The path with "/" separators, without empty and "." components, ".." taken back.
std::u16string Normal(const std::u16string& path) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsSep(path[i])) continue;
    std::u16string part = path.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::u16string out;
  for (const auto& p : parts) out += u"/" + p;
  return out.empty() ? u"/" : out;
}

bool EndsNoCase(const std::u16string& s, const zchar* tail) {
  const size_t n = TxtLen(tail);
  return s.size() >= n && TxtCmpNoCase(s.c_str() + s.size() - n, tail) == 0;
}

// The files the client runs from, by their name in the program folder.
bool IsClientFile(const std::u16string& file) {
  if (EndsNoCase(file, u".so")) return true;
  if (file.size() >= 6 && TxtCmpNoCaseN(file.c_str(), u"config", 6) == 0 && EndsNoCase(file, u".zpl"))
    return true;
  return TxtCmpNoCase(file.c_str(), u"history") == 0 || TxtCmpNoCase(file.c_str(), u"history.zpl") == 0 ||
         TxtCmpNoCase(file.c_str(), u"Zelvarine95") == 0 ||
         TxtCmpNoCase(file.c_str(), u"Zelvarine95.zpl") == 0;
}

}  // namespace

int RepExportPath(Vnt2* wnd, const zchar* name, zchar* out) {
  if (!out) return 0;
  out[0] = 0;
  if (!wnd || !name) return 0;
  std::u16string copy = name;
  UnescTxt(copy.data());
  copy.resize(TxtLen(copy.c_str()));
  // The part joined to a folder: after "__" or "_" (unless "_//", a location of its own),
  // or the whole name when it is not absolute.
  std::u16string joined;
  bool relative = true;
  if (copy.size() >= 2 && copy[0] == u'_' && copy[1] == u'_') {
    joined = copy.substr(2);
  } else if (copy.size() >= 3 && copy[0] == u'_' && IsSep(copy[1]) && IsSep(copy[2])) {
    relative = false;
  } else if (!copy.empty() && copy[0] == u'_') {
    joined = copy.substr(1);
  } else if (!copy.empty() && IsSep(copy[0])) {
    relative = false;
  } else {
    joined = copy;
  }
  if (relative && !PlainRelative(joined)) return 0;
  zchar path[kPagPathMax];
  if (!GetPagPath(wnd, copy.c_str(), kPathProgram, path)) return 0;
  const std::u16string target = Normal(path);
  const zchar* prog = wnd->GetCmdArg(0);
  const std::u16string folder = Normal(prog ? prog : u"");
  const size_t slash = target.find_last_of(u'/');
  const std::u16string dir = slash == 0 ? u"/" : target.substr(0, slash);
  if (dir == folder && IsClientFile(target.substr(slash + 1))) return 0;
  if (target.size() >= static_cast<size_t>(kPagPathMax)) return 0;
  for (size_t i = 0; i < target.size(); ++i) out[i] = target[i] == u'/' ? u'\\' : target[i];
  out[target.size()] = 0;
  return 1;
}
