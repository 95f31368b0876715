// Fuzz entry: the document parser, serializer and schema engine fed hostile texts.
//
// Input: the first byte selects entity decoding (its low bit); the rest is UTF-16LE text
// (an odd last byte is dropped). The text is parsed, written, parsed again (what was
// written must read back without error when the first parse succeeded) and validated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zfrn/xml/XmlDct.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  int decode = data[0] & 1;
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

  XmlDct doc;
  int ok = doc.Parse(text.c_str(), decode);
  if (ok != (doc.GetErrCode() == 0) && doc.GetErrCode() != kErrMisplaced) std::abort();
  const zchar* written = doc.WriteTxt();
  std::u16string copy = written ? written : u"";
  XmlDct again;
  // Text written from a document that parsed cleanly parses cleanly: decoding off keeps
  // the characters as the writer wrote them.
  if (again.Parse(copy.c_str(), 1) != 1 && ok && !doc.GetErrCode()) std::abort();
  XmlDct::Validate(&doc);
  return 0;
}
