// Zelvarine95, the program: installs the crash reporter, loads the platform layer from the
// program's folder and runs its Principal, whose result is the exit code.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "api/Entry.h"
#include "launcher/CrashFilter.h"

namespace {

// The platform keeps the base folder for the process's life.
const zchar kBaseFolder[] = u"";

std::string ProgramDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : exe.substr(0, slash);
}

// Standard error is all there is before the platform's windows exist.
int Fail(const char* text, const char* reason) {
  std::fprintf(stderr, "%s\n", text);
  if (reason) std::fprintf(stderr, "%s\n", reason);
  return 1;
}

}  // namespace

int main() {
  launcher::InstallCrashFilter();
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  std::string path = ProgramDir() + "/Zapi.so";
  void* zapi = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!zapi) return Fail("Zapi not found", dlerror());
  auto principal = reinterpret_cast<ZapiPrincipalFn>(dlsym(zapi, "Principal"));
  if (!principal) {
    int code = Fail("Procedure Principal not found", nullptr);
    dlclose(zapi);
    return code;
  }
  // The instance handle is the program's own module; there is never a previous instance.
  void* instance = dlopen(nullptr, RTLD_NOW);
  int code = principal(instance, nullptr, 1, kBaseFolder);
  dlclose(zapi);
  return code;
}
