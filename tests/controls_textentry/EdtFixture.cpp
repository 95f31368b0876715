// The Python runner of the text-entry tests.
#include "EdtFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// The program reaches the interpreter as a temporary script file; a short write, a failed start or
// a nonzero exit status all give an empty string, even when some output was already read.
std::string RunPython(const std::string& program) {
  char path[] = "/tmp/zelv_edt_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  const bool written = write(fd, program.data(), program.size()) == static_cast<ssize_t>(program.size());
  close(fd);
  std::string out;
  if (written) {
    if (FILE* p = popen(("/usr/bin/python3 " + std::string(path)).c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      if (pclose(p) != 0) out.clear();
    }
  }
  unlink(path);
  return out;
}
