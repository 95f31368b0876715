// dlopen of "<folder>/<name>.so" and dlsym, with the loader's fatal failures.
#include "tables/Loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "shared/ztext.h"
#include "tables/Paths.h"
#include "tables/Platform.h"
#include "tables/Slots.h"

namespace zapi {

namespace {

// With "/" and "." refused, a name cannot lead out of the folder it is joined to.
bool IsPlainLibName(const std::u16string& name) {
  if (name.empty()) return false;
  for (zchar c : name) {
    bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
              c == u'_';
    if (!ok) return false;
  }
  return true;
}

// The alternative-folder flag sends only these libraries to the base folder.
bool HonoursAltDir(const std::u16string& name) {
  for (const zchar* n : {u"ZSfrn", u"ZZcrd2", u"ZZdct"})
    if (TxtCmpNoCase(name.c_str(), n) == 0) return true;
  return false;
}

bool BaseFolderApplies(const std::u16string& name) {
  const PlatformState& s = State();
  // State() starts with startFlag 1 and altDirFlag 0, and then no name uses the base folder.
  return s.startFlag == 0 || (s.altDirFlag != 0 && HonoursAltDir(name));
}

void* OpenLib(const std::string& path) {
  // An empty path is how the path builders refuse a name; it stops here and dlopen is not asked.
  if (path.empty()) return nullptr;
  // RTLD_NOW makes a library with unresolved symbols fail here, not at a later call.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::string LibPathInBase(const std::u16string& name) {
  if (!IsPlainLibName(name) || !BaseFolderApplies(name)) return {};
  std::string dir;
  if (!SysPath(State().baseDir, &dir)) return {};
  // dir is not empty here, since SysPath refuses an empty path.
  if (dir.back() != '/') dir += '/';
  return dir + ToUtf8(name) + ".so";
}

std::string LibPathInProgram(const std::u16string& name) {
  if (!IsPlainLibName(name)) return {};
  return ProgramDir() + "/" + ToUtf8(name) + ".so";
}

void* LibLoad(const zchar* name, int fatal) {
  // A null name becomes the empty one, which both path builders refuse.
  std::u16string n = name ? std::u16string(name) : std::u16string();
  void* module = OpenLib(LibPathInBase(n));
  if (!module) module = OpenLib(LibPathInProgram(n));
  if (!module && fatal) FatalExit(n + u" not found");
  return module;
}

int LibFree(void* module) {
  if (!module) return 1;
  return dlclose(module) == 0 ? 1 : 0;
}

void* LibGetProc(void* module, const char* exportName) {
  if (!module) return nullptr;
  const char* name = exportName ? exportName : "";
  void* fn = dlsym(module, name);
  // A symbol whose address is null counts as missing too.
  if (!fn) FatalExit(u"Procedure " + FromUtf8(name) + u" not found");
  return fn;
}

void FatalExit(const std::u16string& text) {
  // Printed and flushed first, because a message box can hold the process up before exit.
  std::fprintf(stderr, "%s\n", ToUtf8(text).c_str());
  std::fflush(stderr);
  // A message box needs the window manager; before it exists standard error is all.
  if (State().winMgr) MsgShow(nullptr, text.c_str(), nullptr, 0);
  std::exit(1);
}

}  // namespace zapi
