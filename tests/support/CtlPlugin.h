// CtlPlugin: a control library of the program folder opened by dlopen, as the host opens
// it, and the dynamic symbols a library defines (nm -D --defined-only).
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ctl/BotonVrt.h"

// The folder of the running test program: the deliverables are built beside it.
inline std::string TestProgramDir() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  const std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return p.substr(0, p.rfind('/'));
}

// Opens <program folder>/<name>.so and binds both exports; ok() is false when the library
// or one of them is missing. The library is closed when the object goes.
class CtlPlugin {
public:
  explicit CtlPlugin(const std::string& name) : path_(TestProgramDir() + "/" + name + ".so") {
    lib_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib_) return;
    nvo_ = reinterpret_cast<NvoObjDLLFn>(dlsym(lib_, kNvoObjDLLName));
    del_ = reinterpret_cast<DelObjDLLFn>(dlsym(lib_, kDelObjDLLName));
  }
  ~CtlPlugin() {
    if (lib_) dlclose(lib_);
  }
  CtlPlugin(const CtlPlugin&) = delete;
  CtlPlugin& operator=(const CtlPlugin&) = delete;

  bool ok() const { return lib_ && nvo_ && del_; }
  const std::string& path() const { return path_; }
  BotonVrt* Nvo(const zchar* type, ObjBs* host, MnjWin* win, HostCtx* ctx) const {
    return nvo_ ? nvo_(type, host, win, ctx) : nullptr;
  }
  void Del(BotonVrt* ctl) const {
    if (del_) del_(ctl);
  }

private:
  std::string path_;
  void* lib_ = nullptr;
  NvoObjDLLFn nvo_ = nullptr;
  DelObjDLLFn del_ = nullptr;
};

// A dynamic symbol the library defines: its name and nm's type letter ("T" a function).
struct DynSymbol {
  std::string name;
  std::string type;
};

// The dynamic symbols the library defines, as nm lists them; empty when nm cannot read it.
inline std::vector<DynSymbol> DefinedDynSymbols(const std::string& path) {
  std::vector<DynSymbol> out;
  const std::string cmd = "nm -D --defined-only --format=posix '" + path + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char line[1024];
  while (fgets(line, sizeof line, p)) {
    const std::string s(line);
    const size_t blank = s.find(' ');
    if (blank == std::string::npos || blank == 0) continue;
    const size_t end = s.find_first_of(" \n", blank + 1);
    out.push_back({s.substr(0, blank), s.substr(blank + 1, end - blank - 1)});
  }
  pclose(p);
  return out;
}

// A control library's defined dynamic symbols that are neither its two exports nor the
// type information (_ZTI/_ZTS) of an interface of include/: empty for a sound library.
// Also empty-handed when nm lists nothing at all, so callers check ok() first.
inline std::vector<std::string> StrayCtlSymbols(const std::string& path) {
  static const std::set<std::string> kIfaces = {
      "4AXml",   "8BotonVrt", "9ClsExtern", "8CncLocal", "6DevCon", "4EXml",   "4Menu",
      "6MnjDrv", "9MnjFrnScr", "6MnjScr",  "9MnjScrDrv", "6MnjWin", "7MnjZdbs", "5ObjBs",
      "9ObjExtern", "8ScrDebug", "6Script", "9ScriptExt", "6TxtEdt", "6VnEvnt", "7VnEvntK",
      "7VnEvntM", "4VntZ",   "4Zdbs",    "4Zwnd",     "3bmp",    "5color",  "7zstring"};
  std::vector<std::string> stray;
  for (const DynSymbol& s : DefinedDynSymbols(path)) {
    if (s.type == "T" && (s.name == "NvoObjDLL" || s.name == "DelObjDLL")) continue;
    const bool typeInfo = s.name.rfind("_ZTI", 0) == 0 || s.name.rfind("_ZTS", 0) == 0;
    if (!typeInfo || !kIfaces.count(s.name.substr(4))) stray.push_back(s.name);
  }
  return stray;
}

// The plug-in of that name, opened once for the test program and kept loaded.
inline const CtlPlugin& SharedCtlPlugin(const std::string& name) {
  static std::map<std::string, std::unique_ptr<CtlPlugin>> plugins;
  auto& p = plugins[name];
  if (!p) p = std::make_unique<CtlPlugin>(name);
  return *p;
}
