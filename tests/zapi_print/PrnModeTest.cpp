// Page settings written into a settings block and read back, and the block's packing.
#include <gtest/gtest.h>

#include <cstring>

#include "zapi/print/PrnMode.h"

namespace {

using namespace zapi;

// A block filled with values the writer must replace or leave alone. 555 and 777 are no paper's
// sides, so finding them afterwards proves the field was not touched, and the full mask shows
// whether old bits survive.
ZDevMode Dirty() {
  ZDevMode m;
  std::memset(&m, 0, sizeof m);
  m.fields = 0xFFFFFFFF;
  m.paperLength = 777;
  m.paperWidth = 555;
  m.paperSize = 99;
  return m;
}

TEST(WritePrnMode, FieldsAndMasks) {
  // The two expected masks differ by 0x000C, which is set in just the rows where code 0 comes with
  // a length. In those rows width and length are written, a width of 0 included; in the others 555
  // and 777 remain. Orientation is 1 for portrait and 2 for landscape, colour 1 for monochrome and
  // 2 for colour.
  struct Row {
    int landscape, code, width, length, mono, collate, copies;
    uint32_t fields;
    int size, outWidth, outLength, orientation, color, outCollate, outCopies;
    const char* note;
  } rows[] = {
      {0, 3, 0, 0, 0, 0, 1, 0x8903, 9, 555, 777, 1, 2, 0, 1,
       "a table paper: its size number, the paper fields left alone"},
      {1, 14, 0, 0, 1, 1, 3, 0x8903, 11, 555, 777, 2, 1, 1, 3, "landscape A5, monochrome, collated"},
      {0, 0, 1000, 1500, 0, 0, 2, 0x890F, 0, 1000, 1500, 1, 2, 0, 2,
       "code 0 with a length: a custom paper"},
      {0, 0, 1000, 0, 0, 0, 1, 0x8903, 0, 555, 777, 1, 2, 0, 1,
       "code 0 without a length: size 0 with the standard mask"},
      {0, 0, 0, 1500, 0, 0, 1, 0x890F, 0, 0, 1500, 1, 2, 0, 1, "a length alone is custom too"},
      {0, 3, 0, 0, 0, 0, 0, 0x8903, 9, 555, 777, 1, 2, 0, 1, "copies 0 writes one copy"},
      {2, 3, 0, 0, 0, 0, 1, 0x8903, 9, 555, 777, 1, 2, 0, 1, "only 1 means landscape"},
      {0, 42, 0, 0, 7, 5, 1, 0x8903, 0, 555, 777, 1, 1, 5, 1,
       "a code outside the table; any non-zero monochrome; collate as given"},
      {0, 30, 0, 0, 0, 0, 1, 0x8903, 30, 555, 777, 1, 2, 0, 1, "codes 27-41 stand for themselves"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    ZDevMode m = Dirty();
    // The 12345 stands where the reader returns the quality; none of the fields checked below may
    // pick it up.
    WritePrnMode(&m, r.landscape, r.code, r.width, r.length, 12345, r.mono, r.collate, r.copies);
    EXPECT_EQ(m.fields, r.fields) << "the mask is replaced, not added to";
    EXPECT_EQ(m.paperSize, r.size);
    EXPECT_EQ(m.paperWidth, r.outWidth);
    EXPECT_EQ(m.paperLength, r.outLength);
    EXPECT_EQ(m.orientation, r.orientation);
    EXPECT_EQ(m.color, r.color);
    EXPECT_EQ(m.collate, r.outCollate);
    EXPECT_EQ(m.copies, r.outCopies);
  }
  WritePrnMode(nullptr, 1, 3, 0, 0, 0, 0, 0, 1);  // nothing happens
}

TEST(ReadPrnMode, FieldsBack) {
  // The first four columns are raw fields of the block, the next four what the reader makes of
  // them: size number 9 becomes code 3, and the quality becomes a class from 0 to 3.
  struct Row {
    int orientation, size, quality, color;
    int landscape, code, qualityClass, mono;
    const char* note;
  } rows[] = {
      {2, 9, kResDraft, 1, 1, 3, 0, 1, "landscape A4 in draft, monochrome"},
      {1, 11, kResLow, 2, 0, 14, 1, 0, "portrait A5, low"},
      {1, 1, kResMedium, 2, 0, 1, 2, 0, "letter, medium"},
      {1, 5, kResHigh, 2, 0, 2, 3, 0, "legal, high"},
      {1, 5, 600, 2, 0, 2, 3, 0, "dots per inch count as high"},
      {3, 0, 0, 0, 0, 0, 3, 0, "no size number; odd orientation and colour"},
      {1, 300, 0, 1, 0, 0, 3, 1, "a size outside the table reads as code 0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    ZDevMode m = Dirty();
    m.orientation = r.orientation;
    m.paperSize = r.size;
    m.printQuality = r.quality;
    m.color = r.color;
    m.collate = 1;
    m.copies = 4;
    // No row expects -9, so an output left unwritten fails.
    int v[8] = {-9, -9, -9, -9, -9, -9, -9, -9};
    ReadPrnMode(&m, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    EXPECT_EQ(v[0], r.landscape);
    EXPECT_EQ(v[1], r.code);
    // Width and length come back as they stand in the block, even when the paper is named by a
    // size number.
    EXPECT_EQ(v[2], 555);
    EXPECT_EQ(v[3], 777);
    EXPECT_EQ(v[4], r.qualityClass);
    EXPECT_EQ(v[5], r.mono);
    EXPECT_EQ(v[6], 1);
    EXPECT_EQ(v[7], 4);
  }
  ZDevMode m = Dirty();
  // Each output may be null, and so may the block itself. The calls pass by not crashing.
  ReadPrnMode(&m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  ReadPrnMode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST(ReadPrnMode, WrittenSettingsComeBack) {
  // What a caller writes, it reads back unchanged (the paper size number turned back into
  // the code), for every code of the table.
  for (int code = 1; code <= 41; ++code) {
    SCOPED_TRACE(code);
    ZDevMode m = Dirty();
    // The settings change at different steps, so mixed-up fields show: code 10 is portrait,
    // colour, collated with 10 copies, while code 9 is landscape, monochrome, uncollated with 9.
    WritePrnMode(&m, code % 2, code, 0, 0, 0, code % 3 == 0, code % 5 == 0, code);
    int landscape, back, w, l, q, mono, collate, copies;
    ReadPrnMode(&m, &landscape, &back, &w, &l, &q, &mono, &collate, &copies);
    EXPECT_EQ(landscape, code % 2);
    // Holds just if no two codes share a size number, which anyone adding a paper to the table
    // must keep true.
    EXPECT_EQ(back, code);
    EXPECT_EQ(mono, code % 3 == 0 ? 1 : 0);
    EXPECT_EQ(collate, code % 5 == 0 ? 1 : 0);
    EXPECT_EQ(copies, code);
  }
}

TEST(PrnModeBlock, PacksAndUnpacks) {
  // The name has a character outside ASCII, which must survive packing.
  PrnMode m = DefaultPrnMode(u"Accounts \u00e9tage 2", 0, 0, false);
  m.settings = "[Print Settings]\nprinter=Accounts\n";
  m.setup = "[Page Setup]\nPPDName=A4\n";
  WritePrnMode(&m.head, 1, 14, 0, 0, 0, 1, 1, 2);
  std::vector<unsigned char> bytes = m.Pack();
  PrnMode back;
  ASSERT_TRUE(PrnMode::Unpack(bytes.data(), int(bytes.size()), &back));
  EXPECT_EQ(back.device, m.device);
  EXPECT_EQ(back.settings, m.settings);
  EXPECT_EQ(back.setup, m.setup);
  // Pack writes the length of the whole block into the head, not the size of the head alone.
  EXPECT_EQ(back.head.size, bytes.size());
  EXPECT_EQ(std::memcmp(&back.head, bytes.data(), sizeof(ZDevMode)), 0);
  int w = 0, l = 0;
  ASSERT_TRUE(back.PagePaper(&w, &l));
  EXPECT_EQ(w, 2100) << "landscape A5 in page orientation";
  EXPECT_EQ(l, 1480);

  // Every cut of the block, and a block with a wrong count or mark, is refused.
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(PrnMode::Unpack(bytes.data(), int(n), &back)) << n;
  std::vector<unsigned char> longer = bytes;
  // One byte too many is refused as well: the length has to match exactly.
  longer.push_back(0);
  EXPECT_FALSE(PrnMode::Unpack(longer.data(), int(longer.size()), &back));
  std::vector<unsigned char> bad = bytes;
  // Flips a single bit in the first byte, which is enough for a refusal.
  bad[0] ^= 1;
  EXPECT_FALSE(PrnMode::Unpack(bad.data(), int(bad.size()), &back));
  bad = bytes;
  ZDevMode h;
  // The head is copied out, changed and copied back, because a byte buffer promises no alignment
  // for reading it in place.
  std::memcpy(&h, bad.data(), sizeof h);
  h.nameUnits = 0x7FFFFFFF;  // would read far past the block
  std::memcpy(bad.data(), &h, sizeof h);
  EXPECT_FALSE(PrnMode::Unpack(bad.data(), int(bad.size()), &back));
  EXPECT_FALSE(PrnMode::Unpack(nullptr, 100, &back));
}

TEST(PrnModeBlock, PaperOfTheBlock) {
  // Page sizes are tenths of a millimetre as the page is turned, so landscape A4 is 2970 by 2100.
  // The last three rows give no usable paper.
  struct Row {
    int landscape, code, width, length;
    bool found;
    int pageWidth, pageLength;
    const char* note;
  } rows[] = {
      {0, 3, 0, 0, true, 2100, 2970, "A4"},
      {1, 3, 0, 0, true, 2970, 2100, "landscape A4"},
      {0, 0, 1000, 1500, true, 1000, 1500, "custom"},
      {1, 0, 1000, 1500, true, 1500, 1000, "landscape custom"},
      {0, 0, 0, 1500, false, 0, 0, "custom without a width"},
      {0, 0, 0, 0, false, 0, 0, "neither"},
      {0, 50, 0, 0, false, 0, 0, "a code outside the table"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    PrnMode m = DefaultPrnMode(u"P", 0, 0, false);
    WritePrnMode(&m.head, r.landscape, r.code, r.width, r.length, 0, 0, 0, 1);
    int w = 0, l = 0;
    EXPECT_EQ(m.PagePaper(&w, &l), r.found);
    if (r.found) {
      EXPECT_EQ(w, r.pageWidth);
      EXPECT_EQ(l, r.pageLength);
    }
  }
}

TEST(PrnModeBlock, DefaultsOfAPrinter) {
  // No paper given, so the default is A4, size number 9.
  PrnMode a4 = DefaultPrnMode(u"P", 0, 0, false);
  EXPECT_EQ(a4.head.paperSize, 9);
  EXPECT_EQ(a4.head.copies, 1);
  EXPECT_EQ(a4.head.color, kColorColor);
  // 215.9 by 279.4 mm is recognised as letter and stored by its size number, 1.
  PrnMode letter = DefaultPrnMode(u"P", 2159, 2794, true);
  EXPECT_EQ(letter.head.paperSize, 1);
  EXPECT_EQ(letter.head.color, kColorMono);
  // 80 by 200 mm matches no paper of the table, so the size number is 0 and the sides are kept as
  // a custom paper.
  PrnMode roll = DefaultPrnMode(u"P", 800, 2000, false);
  EXPECT_EQ(roll.head.paperSize, 0);
  int w = 0, l = 0;
  ASSERT_TRUE(roll.PagePaper(&w, &l));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(l, 2000);
}

}  // namespace
