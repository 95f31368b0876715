// Temporary folders for tests that use real files.
#include "support/TempDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/ztext.h"

TempDir::TempDir() {
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/zelv_test.XXXXXX";
  // mkdtemp creates the folder and overwrites the six X's in place, so it needs a writable buffer
  // and path_ is taken afterwards.
  if (!mkdtemp(tmpl.data())) std::abort();
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code, remove_all does not throw on a file system error, which would end the
  // process from a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::u16string TempDir::Wide(const std::string& name) const { return FromUtf8(Sys(name)); }

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(Sys(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(Sys(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(const std::string& name) const {
  struct stat st {};
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return lstat(Sys(name).c_str(), &st) == 0;
}
