// CRC-32 on known vectors and against zlib.
#include <gtest/gtest.h>
#include <zlib.h>
#undef ZEXPORT

#include <string>

#include "files/Crc.h"

using namespace zapi;

// Compares the checksum of a few byte strings with known CRC-32 values and with zlib's result for
// the same bytes, then the wide form with the byte form. Null or empty input gives 0.
TEST(Crc, KnownVectorsAndZlibAgree) {
  struct Row {
    std::string bytes;
    uint32_t crc;
  } rows[] = {
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {"a", 0xE8B7BE43u},
      {std::string("\0\0\0\0", 4), 0x2144DF1Cu},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.bytes);
    EXPECT_EQ(CrcCalc(r.bytes.data(), static_cast<int>(r.bytes.size())), r.crc);
    EXPECT_EQ(CrcCalc(r.bytes.data(), static_cast<int>(r.bytes.size())),
              crc32(0, reinterpret_cast<const Bytef*>(r.bytes.data()), r.bytes.size()));
  }
  EXPECT_EQ(CrcCalc(nullptr, 5), 0u);
  EXPECT_EQ(CrcCalc("x", 0), 0u);
  EXPECT_EQ(CrcCalcWide(u"a", 1), CrcCalc("a\0", 2)) << "the text's UTF-16LE bytes";
  EXPECT_EQ(CrcCalcWide(u"", 0), 0u);
}
