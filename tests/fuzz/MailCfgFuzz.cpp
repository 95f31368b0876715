// Fuzz entry: the mail library's configuration reader and header encoder on hostile bytes.
// A header text must never carry a line break that is not a folding one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zscr/zmail/MailText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zmail::MailCfg cfg;
  zmail::ParseMailCfg(zmail::DecodeCfgBytes(bytes), &cfg);
  std::string header = zmail::HeaderText(zmail::AnsiToUtf8(bytes));
  for (size_t at = header.find_first_of("\r\n"); at != std::string::npos;
       at = header.find_first_of("\r\n", at + 1)) {
    if (header.compare(at, 3, "\r\n ") != 0) std::abort();
    ++at;
  }
  std::string lines = zmail::CrLfLines(bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == '\r' && (i + 1 >= lines.size() || lines[i + 1] != '\n')) std::abort();
    if (lines[i] == '\n' && (i == 0 || lines[i - 1] != '\r')) std::abort();
  }
  return 0;
}
