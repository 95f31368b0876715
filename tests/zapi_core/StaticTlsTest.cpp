// Every library of the program folder that has thread-locals keeps them in static TLS, so
// loading it by name gives it no dynamic TLS block (see the top-level build file).
#include <elf.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

struct TlsInfo {
  bool hasTls = false;
  bool staticTls = false;
};

// Reads only the headers and the dynamic section: the libraries are large.
template <typename T>
bool ReadAt(std::ifstream& in, std::streamoff at, T& out) {
  in.seekg(at);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&out), sizeof out));
}

TlsInfo ReadTlsInfo(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  TlsInfo info;
  Elf64_Ehdr eh;
  if (!ReadAt(in, 0, eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64)
    return info;
  for (int i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    if (!ReadAt(in, eh.e_phoff + static_cast<std::streamoff>(i) * eh.e_phentsize, ph)) break;
    if (ph.p_type == PT_TLS && ph.p_memsz > 0) info.hasTls = true;
    if (ph.p_type != PT_DYNAMIC) continue;
    for (Elf64_Xword d = 0; d + sizeof(Elf64_Dyn) <= ph.p_filesz; d += sizeof(Elf64_Dyn)) {
      Elf64_Dyn dyn;
      if (!ReadAt(in, ph.p_offset + d, dyn) || dyn.d_tag == DT_NULL) break;
      if (dyn.d_tag == DT_FLAGS && (dyn.d_un.d_val & DF_STATIC_TLS)) info.staticTls = true;
    }
  }
  return info;
}

}  // namespace

TEST(StaticTls, LibrariesWithThreadLocalsUseStaticTls) {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  ASSERT_GT(n, 0);
  const std::filesystem::path dir = std::filesystem::path(std::string(buf, n)).parent_path();
  int withTls = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".so") continue;
    const TlsInfo info = ReadTlsInfo(e.path());
    if (!info.hasTls) continue;
    ++withTls;
    EXPECT_TRUE(info.staticTls) << e.path().filename() << " has thread-locals in dynamic TLS";
  }
  // The script engine has thread-locals of its own, so the check never passes on nothing.
  ASSERT_TRUE(ReadTlsInfo(dir / "Zscr.so").hasTls);
  EXPECT_GT(withTls, 0);
}
