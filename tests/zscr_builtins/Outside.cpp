// Runs the outside checkers through a temporary input file and a pipe.
#include "Outside.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "shared/ztext.h"

// Runs shell commands whose input comes from a temporary file, so only the output goes through a
// pipe and long input cannot block against it. RunCheck builds the python3 command from ToolDir
// and ShellQuote and hands it to RunTool.
std::string ToolDir() { return ZSCR_BUILTINS_TOOLS; }

std::string ShellQuote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) {
    // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting reopened: it's becomes 'it'\''s'.
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

std::string RunTool(const std::string& command, const std::string& input, int* status) {
  char path[] = "/tmp/zscr_builtins_in_XXXXXX";
  const int fd = mkstemp(path);
  *status = -1;
  if (fd < 0) return {};
  {
    // The inner block closes the stream, so the input is flushed to disk before the command reads
    // it.
    std::ofstream f(path, std::ios::binary);
    f << input;
  }
  close(fd);
  std::string out;
  if (FILE* p = popen((command + " < " + ShellQuote(path)).c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  unlink(path);
  return out;
}

std::string Hex(const std::u16string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : ToUtf8(text)) out += kHex[b >> 4], out += kHex[b & 15];
  return out.empty() ? "-" : out;
}

std::string RunCheck(const std::string& mode, const std::string& input, int* status) {
  return RunTool("python3 " + ShellQuote(ToolDir() + "/check.py") + " " + mode, input, status);
}
