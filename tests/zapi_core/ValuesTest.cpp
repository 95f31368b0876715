// Byte blocks, value accessors and the packed date-time fields.
#include <gtest/gtest.h>

#include <cstring>

#include "tables/Values.h"

using namespace zapi;

// Checks the packed date fields, the byte and character block copies and the null-tolerant value
// accessors, each by calling the function and looking at the memory it wrote. The date rows go
// through DatePack and then DateUnpack, so a row states both the input and what survives the field
// widths.
TEST(DatePack, ReplacesOnlyItsFieldsAndUnpacksSigned) {
  struct Row {
    PlainDate plain;
    PlainDate back;  // what unpacking gives
    const char* note;
  } rows[] = {
      {{738000, 45296789, 4}, {738000, 45296789, 4}, "ordinary values"},
      {{738000, 0, -8}, {738000, 0, -8}, "negative zone"},
      {{0x3FFFFF + 5, 0x7FFFFFF + 3, 63}, {4, 2, 63}, "fields are cut to their bits"},
      {{1, 1, -64}, {1, 1, -64}, "lowest zone"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // All bits start set, so a pack that cleared bits outside its fields would show.
    PackedDate p{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFF};
    DatePack(&r.plain, &p);
    EXPECT_EQ(p.day & ~0x3FFFFFu, ~0x3FFFFFu) << "the owner's top bits of the day word stay";
    EXPECT_EQ(p.time & ~0x7FFFFFFu, ~0x7FFFFFFu) << "and of the time word";
    EXPECT_EQ(p.zone & 0xFF80, 0xFF80) << "bit 7 and above of the zone word stay";
    PlainDate out{-1, -1, -1};
    DateUnpack(&p, &out);
    // The third row overflows: 0x3FFFFF + 5 is 0x400004, whose low 22 bits are 4, and 0x7FFFFFF +
    // 3 keeps 2 in its low 27 bits.
    EXPECT_EQ(out.day, r.back.day);
    EXPECT_EQ(out.ms, r.back.ms);
    EXPECT_EQ(out.zone, r.back.zone);
  }
  PackedDate p{1, 2, 3};
  DatePack(nullptr, &p);
  EXPECT_EQ(p.day, 1u);
  DateUnpack(&p, nullptr);
}

TEST(MemBlocks, AllocateTerminatedBlocksAndCopy) {
  size_t bytes = 0;
  char* place = nullptr;
  MemWideToBytes(u"ab", &place, 2, &bytes);
  EXPECT_EQ(bytes, 4u);
  ASSERT_NE(place, nullptr);
  // The count of 4 leaves out the two zero bytes that end the block; the caller frees it with
  // delete[].
  EXPECT_EQ(std::memcmp(place, "a\0b\0\0\0", 6), 0);
  delete[] place;

  // Without a destination the call only measures: 3 characters are 6 bytes.
  MemWideToBytes(u"abc", nullptr, 3, &bytes);
  EXPECT_EQ(bytes, 6u);

  // An odd length keeps every byte and still ends with a zero character.
  zchar* wide = nullptr;
  size_t chars = 0;
  MemBytesToWide("a\0b", &wide, 3, &chars);
  // Three bytes hold one whole character, so the count is 1 although the odd byte is stored too.
  EXPECT_EQ(chars, 1u);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide[0], u'a');
  EXPECT_EQ(wide[1], u'b');
  EXPECT_EQ(wide[2], 0);
  delete[] wide;

  zchar given[4] = {u'x', u'x', u'x', u'x'};
  // A pointer that is already set is used as the target, and no terminator is added after the
  // copied characters.
  zchar* into = given;
  MemBytesToWide("h\0i\0", &into, 4, &chars);
  EXPECT_EQ(chars, 2u);
  EXPECT_EQ(std::u16string(given, 2), u"hi");
  EXPECT_EQ(given[2], u'x');
}

TEST(ValueAccessors, StoreReadAndIgnoreNull) {
  int16_t i16 = 0;
  ValSetI16(0x12345, &i16);
  EXPECT_EQ(static_cast<uint16_t>(i16), 0x2345);
  uint16_t u16 = 0xFFFF;
  EXPECT_EQ(ValGetI16(&u16), 65535) << "zero-extended";
  int32_t i32 = 0;
  ValSetI32(-7, &i32);
  EXPECT_EQ(ValGetI32(&i32), -7);
  double d = 0;
  EXPECT_EQ(ValSetF64(2.5, &d), 2.5);
  EXPECT_EQ(ValGetF64(&d), 2.5);
  float f = 0;
  EXPECT_EQ(ValSetF32(1.5f, &f), 1.5f);
  EXPECT_EQ(ValGetF32(&f), 1.5f);

  ValSetI16(1, nullptr);
  ValSetI32(1, nullptr);
  EXPECT_EQ(ValSetF64(3.0, nullptr), 3.0);
  EXPECT_EQ(ValGetI16(nullptr), 0);
  EXPECT_EQ(ValGetI32(nullptr), 0);
  EXPECT_EQ(ValGetF64(nullptr), 0.0);
  EXPECT_EQ(ValGetF32(nullptr), 0.0f);
}
