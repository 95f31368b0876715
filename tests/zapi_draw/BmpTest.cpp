// Bitmaps: BMP files against an independent decoder, hostile headers, saving, drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "shared/ztext.h"
#include "support/TempDir.h"
#include "zapi/draw/BmpApi.h"
#include "zapi/draw/BmpFile.h"

namespace {

// Checks loading, saving and drawing of bitmaps, with pixels compared as 0xRRGGBB lists from the
// top row down. Fixture files are decoded by an external Python script and by BmpApi, whose result
// Drawn reads back from a canvas. Damaged files are built in memory, mostly by changing fields of
// one valid 4 x 2 image. The fixtures are found through ZELV_TEST_DATA, or else relative to the
// working directory.
std::string DataDir() {
  const char* d = std::getenv("ZELV_TEST_DATA");
  return std::string(d ? d : "tests/data") + "/bmp/";
}

// A file that cannot be opened gives an empty vector, so callers check the size before they index.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// PIL's reading of the file: size, then hexadecimal RGB pixels from the top row.
bool PilDecode(const std::string& path, BmpPixels* out) {
  // The single quotes keep a path with spaces together for the shell, so the path must not contain
  // one itself.
  std::string cmd = std::string("/usr/bin/python3 ") + ZELV_DRAW_TEST_DIR + "/pil_decode.py '" +
                    path + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) text.append(buf, n);
  // popen succeeds as soon as the shell starts, so a missing interpreter or a failing script shows
  // only in this exit status.
  if (pclose(p) != 0) return false;
  std::istringstream in(text);
  if (!(in >> out->width >> out->height)) return false;
  out->rgb.clear();
  std::string px;
  while (in >> px) out->rgb.push_back(uint32_t(std::stoul(px, nullptr, 16)));
  // Cut output fails here instead of being taken for a smaller image.
  return out->rgb.size() == size_t(out->width) * size_t(out->height);
}

// What a loaded bitmap holds, read back by drawing it onto a canvas.
BmpPixels Drawn(BmpApi& b) {
  // The odd background colour makes pixels that the draw leaves out show up as a mismatch.
  Canvas cv(b.Width(), b.Height(), Rgb3(1, 2, 3));
  b.Draw(cv.dc().GetHdc(), 0, 0, b.Width(), b.Height());
  BmpPixels px;
  px.width = b.Width();
  px.height = b.Height();
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      // Canvas::At returns red in the low byte, while rgb keeps it in bits 16 to 23, so pure red
      // turns from 0x0000FF into 0xFF0000.
      int c = cv.At(x, y);
      px.rgb.push_back(uint32_t(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)));
    }
  return px;
}

const char* const kFixtures[] = {
    "bits1.bmp",         "bits4.bmp",     "bits4_used5.bmp", "bits8.bmp",
    "bits8_topdown.bmp", "bits8_v4header.bmp", "bits24.bmp", "bits24_v5header.bmp",
    "bits32.bmp",        "bits16_555.bmp", "bits16_565.bmp", "rle8.bmp",
    "rle4.bmp"};

TEST(BmpFile, LoadsEveryFormLikeAnIndependentDecoder) {
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    std::string path = DataDir() + name;
    BmpPixels want;
    // ASSERT ends the whole test, so without PIL the remaining fixtures are not tried either.
    ASSERT_TRUE(PilDecode(path, &want)) << "PIL (python3-pil) must read the fixture";
    BmpApi b;
    ASSERT_EQ(b.LoadFile(FromUtf8(path).c_str()), 1);
    EXPECT_EQ(b.Width(), want.width);
    EXPECT_EQ(b.Height(), want.height);
    BmpPixels got = Drawn(b);
    EXPECT_EQ(got.rgb, want.rgb);
  }
}

TEST(BmpFile, SavesTwentyFourBitsAndLoadsTheSamePixelsAgain) {
  TempDir dir;
  std::string out = dir.Sys("zelv_bmp_roundtrip.bmp");
  for (const char* name : {"bits1.bmp", "bits4.bmp", "bits8.bmp", "bits24.bmp", "rle8.bmp"}) {
    SCOPED_TRACE(name);
    BmpApi a;
    ASSERT_EQ(a.LoadFile(FromUtf8(DataDir() + name).c_str()), 1);
    // The two calls report success differently: SaveFile with 0, LoadFile with 1.
    ASSERT_EQ(a.SaveFile(FromUtf8(out).c_str()), 0) << "0 means written";
    std::vector<uint8_t> bytes = ReadBytes(out);
    // 54 bytes are the 14-byte file header and the 40-byte info header, which hold all the fields
    // read below.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[28], 24) << "bit count of the display";
    // The size is stored lowest byte first. Three of its four bytes are enough for files below 16
    // MiB.
    EXPECT_EQ(bytes[2] | (bytes[3] << 8) | (bytes[4] << 16), int(bytes.size())) << "file size";
    EXPECT_EQ(bytes[10], 54) << "bits right after the headers";
    BmpApi b;
    ASSERT_EQ(b.LoadFile(FromUtf8(out).c_str()), 1);
    EXPECT_EQ(Drawn(b).rgb, Drawn(a).rgb);
    BmpPixels pil;
    ASSERT_TRUE(PilDecode(out, &pil));
    EXPECT_EQ(pil.rgb, Drawn(a).rgb) << "the written file reads the same elsewhere";
  }
  std::remove(out.c_str());
}

TEST(BmpFile, SaveReportsFailureWhenThereIsNothingOrNowhereToWrite) {
  BmpApi empty;
  TempDir dir;
  EXPECT_EQ(empty.SaveFile(FromUtf8(dir.Sys("zelv_never.bmp")).c_str()), 1);
  BmpApi a;
  ASSERT_EQ(a.LoadFile(FromUtf8(DataDir() + "bits8.bmp").c_str()), 1);
  EXPECT_EQ(a.SaveFile(u"/nonexistent-folder/x.bmp"), 1);
  EXPECT_EQ(a.SaveFile(nullptr), 1);
}

// A valid 8-bit 4 x 2 file, and the fields a hostile one changes.
std::vector<uint8_t> Valid8() {
  // Headers of 14 + 40 bytes, 256 colours of 4 bytes and two rows of 4 one-byte pixels make 1086
  // bytes. A row of 4 bytes needs no padding.
  std::vector<uint8_t> f(14 + 40 + 256 * 4 + 8, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B', f[1] = 'M';
  put32(2, uint32_t(f.size()));
  // The pixels begin at 1078, right after the colour table.
  put32(10, 14 + 40 + 1024);
  put32(14, 40);
  put32(18, 4);
  put32(22, 2);
  f[26] = 1;
  f[28] = 8;
  return f;
}

// Writes the lowest byte first, as BMP fields are stored. The vector must already reach at + 4, so
// edits that shorten the file do not combine with a later field.
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
}

TEST(BmpFile, RefusesHostileHeaders) {
  struct Case {
    const char* note;
    // A plain function pointer is enough because the edits capture nothing; each gets its own
    // fresh copy of the valid file.
    void (*edit)(std::vector<uint8_t>&);
    BmpStatus want;
  } cases[] = {
      {"valid", [](std::vector<uint8_t>&) {}, BmpStatus::kOk},
      {"no signature", [](std::vector<uint8_t>& f) { f[0] = 'X'; }, BmpStatus::kNotBmp},
      {"cut in the file header", [](std::vector<uint8_t>& f) { f.resize(10); }, BmpStatus::kShort},
      {"cut in the info header", [](std::vector<uint8_t>& f) { f.resize(30); }, BmpStatus::kShort},
      {"core header", [](std::vector<uint8_t>& f) { Put32(f, 14, 12); }, BmpStatus::kCoreHeader},
      {"header longer than the file", [](std::vector<uint8_t>& f) { Put32(f, 14, 0x7FFFFFF0); },
       BmpStatus::kShort},
      {"header of 20 bytes", [](std::vector<uint8_t>& f) { Put32(f, 14, 20); }, BmpStatus::kBadHeader},
      {"width 0", [](std::vector<uint8_t>& f) { Put32(f, 18, 0); }, BmpStatus::kBadHeader},
      {"negative width", [](std::vector<uint8_t>& f) { Put32(f, 18, uint32_t(-4)); },
       BmpStatus::kBadHeader},
      {"height 0", [](std::vector<uint8_t>& f) { Put32(f, 22, 0); }, BmpStatus::kBadHeader},
      {"lowest height", [](std::vector<uint8_t>& f) { Put32(f, 22, 0x80000000u); },
       BmpStatus::kBadHeader},
      {"planes 0", [](std::vector<uint8_t>& f) { f[26] = 0; }, BmpStatus::kBadHeader},
      {"bit count 7", [](std::vector<uint8_t>& f) { f[28] = 7; }, BmpStatus::kUnsupported},
      {"embedded JPEG", [](std::vector<uint8_t>& f) { f[30] = 4; }, BmpStatus::kUnsupported},
      {"run-length with 24 bits", [](std::vector<uint8_t>& f) { f[28] = 24, f[30] = 1; },
       BmpStatus::kUnsupported},
      {"run-length top-down", [](std::vector<uint8_t>& f) { f[30] = 1, Put32(f, 22, uint32_t(-2)); },
       BmpStatus::kBadHeader},
      {"more colours than 8 bits index", [](std::vector<uint8_t>& f) { Put32(f, 46, 0x7FFFFFFF); },
       BmpStatus::kBadHeader},
      {"a 24-bit palette larger than the file",
       [](std::vector<uint8_t>& f) { f[28] = 24, Put32(f, 46, 0x40000000), Put32(f, 10, 0); },
       BmpStatus::kShort},
      {"a billion pixels", [](std::vector<uint8_t>& f) { Put32(f, 18, 40000), Put32(f, 22, 40000); },
       BmpStatus::kTooLarge},
      {"rows cut short", [](std::vector<uint8_t>& f) { f.pop_back(); }, BmpStatus::kShort},
      {"bits beyond the end", [](std::vector<uint8_t>& f) { Put32(f, 10, 0x7FFFFFFF); },
       BmpStatus::kShort},
      {"table beyond the end", [](std::vector<uint8_t>& f) { f.resize(14 + 40 + 100); },
       BmpStatus::kShort},
      {"size field lies, rows are there",
       [](std::vector<uint8_t>& f) { Put32(f, 34, 3), Put32(f, 2, 5); }, BmpStatus::kOk},
  };
  // Some cases also fix the order of checks. 40000 x 40000 is 1.6 billion pixels in a file of 1086
  // bytes, yet the wanted status is kTooLarge and not kShort, so the pixel limit must come before
  // the row length.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::vector<uint8_t> f = Valid8();
    c.edit(f);
    BmpPixels px;
    EXPECT_EQ(DecodeBmp(f.data(), f.size(), &px).status, c.want);
    BmpApi b;
    // LoadBytes has to agree with the decoder: it returns 1 and holds a bitmap for kOk, and
    // otherwise returns 0 and holds none.
    EXPECT_EQ(b.LoadBytes(f.data(), f.size()), c.want == BmpStatus::kOk ? 1 : 0);
    EXPECT_EQ(b.Bitmap() != nullptr, c.want == BmpStatus::kOk);
  }
}

TEST(BmpFile, RunLengthStreamsThatBreakOffOrWander) {
  auto rle = [](std::vector<uint8_t> data) {
    std::vector<uint8_t> f = Valid8();
    // Drops the 8 plain pixel bytes, so the stream starts at 1078, where the header still points.
    f.resize(14 + 40 + 1024);
    f[30] = 1;
    Put32(f, 34, uint32_t(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
  };
  BmpPixels px;
  std::vector<uint8_t> cut = rle({0, 5, 1, 2});  // an absolute run of 5 with 2 bytes
  EXPECT_EQ(DecodeBmp(cut.data(), cut.size(), &px).status, BmpStatus::kShort);
  // 0, 2 moves the position by 200 columns and 200 rows, off the 4 x 2 image. The run of four 7s
  // then has nowhere to land, but the stream ends properly with 0, 1 and counts as valid.
  std::vector<uint8_t> wander = rle({0, 2, 200, 200, 4, 7, 0, 1});  // a delta far outside
  EXPECT_EQ(DecodeBmp(wander.data(), wander.size(), &px).status, BmpStatus::kOk);
  // 0, 0 ends a row with nothing in it, 0, 3 brings the indexes 1, 2, 3 and a padding byte, and 0,
  // 1 ends the bitmap.
  std::vector<uint8_t> odd = rle({0, 0, 0, 3, 1, 2, 3, 0, 0, 1});  // end of line first
  ASSERT_TRUE(DecodeBmp(odd.data(), odd.size(), &px).ok());
}

TEST(BmpFile, RunLengthOddAbsoluteRunKeepsEveryIndex) {
  // 4 bits: an absolute run of 3 indexes lies in 2 bytes (3, 4, 5), word aligned.
  std::vector<uint8_t> f = Valid8();
  // Removes the 256-colour table as well, to make room for the 16 entries that 4 bits can index.
  f.resize(14 + 40);
  f[28] = 4;
  f[30] = 2;
  // With an offset of 0 the header names no place for the pixels, so the decoder has to take the
  // stream right behind the table.
  Put32(f, 10, 0);
  Put32(f, 22, 1);
  for (int i = 0; i < 16; ++i) {
    // Entries are stored as blue, green, red. Index 3 gets 3, 6, 9, which c(3) below gives as
    // 0x090603.
    uint8_t e[4] = {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3), 0};
    f.insert(f.end(), e, e + 4);
  }
  // 0x34 holds indexes 3 and 4, 0x50 holds 5 and an unused half. Then 1, 0x90 is a run of one
  // pixel with index 9, which fills the row of four.
  uint8_t data[] = {0, 3, 0x34, 0x50, 1, 0x90, 0, 1};
  f.insert(f.end(), data, data + sizeof(data));
  BmpPixels px;
  ASSERT_TRUE(DecodeBmp(f.data(), f.size(), &px).ok());
  auto c = [](uint32_t i) { return (i * 3) << 16 | (i * 2) << 8 | i; };
  EXPECT_EQ(px.rgb, (std::vector<uint32_t>{c(3), c(4), c(5), c(9)}));
}

// Found by the fuzz entry: a mask with a gap let a channel spill into its neighbours.
TEST(BmpFile, BitFieldMaskWithAGapStaysInItsChannel) {
  std::vector<uint8_t> f = ReadBytes(DataDir() + "bits16_565.bmp");
  // Three 4-byte colour masks follow the first 54 bytes, so a file with pixels is longer than 66.
  ASSERT_GT(f.size(), 66u);
  Put32(f, 54, 0xF00F);  // red: bits 0-3 and 12-15
  BmpPixels px;
  ASSERT_TRUE(DecodeBmp(f.data(), f.size(), &px).ok());
  // Bits above 23 belong to no channel, so a spill from red would appear there. The round trip
  // through 24 bits catches it too, since the saved file has no place for such bits.
  for (uint32_t v : px.rgb) EXPECT_EQ(v & 0xFF000000u, 0u);
  std::vector<uint8_t> again = EncodeBmp24(px);
  BmpPixels back;
  ASSERT_TRUE(DecodeBmp(again.data(), again.size(), &back).ok());
  EXPECT_EQ(back.rgb, px.rgb);
}

TEST(BmpDraw, DrawPartRulesOnACanvas) {
  BmpApi b;
  ASSERT_EQ(b.LoadFile(FromUtf8(DataDir() + "bits24.bmp").c_str()), 1);  // 5 x 3
  BmpPixels src = Drawn(b);
  auto at = [&](int x, int y) {
    // The 5 is the width of this fixture. Red and blue are swapped to match what Canvas::At
    // returns.
    uint32_t v = src.rgb[size_t(y) * 5 + size_t(x)];
    return int(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
  };

  // All four sizes -1 and a clip over the right half: the right half, unscaled.
  Canvas half(10, 5, kWhite);
  // The bitmap lies at (2, 1), so canvas x 5 shows column 5 - 2 = 3 and y 1 shows row 0. Column 4
  // lands on x 6, and x 7 is already past the bitmap.
  EXPECT_EQ(b.DrawPart(half.dc().GetHdc(), 2, 1, -1, -1, 0, 0, -1, -1, 5, 0, 10, 5), 1);
  EXPECT_EQ(half.At(4, 1), kWhite);
  EXPECT_EQ(half.At(5, 1), at(3, 0));
  EXPECT_EQ(half.At(6, 3), at(4, 2));
  EXPECT_EQ(half.At(7, 1), kWhite) << "nothing right of the bitmap";

  // A source past the bitmap's edge reads to the edge and still fills the destination.
  Canvas wide(12, 3, kWhite);
  // The source asks for columns 3 to 8, but only 3 and 4 exist. These two are stretched over 12
  // pixels, so column 4 begins at x 6.
  b.DrawPart(wide.dc().GetHdc(), 0, 0, 12, 3, 3, 0, 6, 3, 0, 0, 12, 3);
  EXPECT_EQ(wide.At(0, 0), at(3, 0));
  EXPECT_EQ(wide.At(11, 0), at(4, 0));
  EXPECT_EQ(wide.At(6, 2), at(4, 2));

  Canvas none(4, 4, kWhite);
  BmpApi empty;
  EXPECT_EQ(empty.Draw(none.dc().GetHdc(), 0, 0, 4, 4), 0);
  // The clip starts at x 4, just past the last column of the 4-pixel destination.
  EXPECT_EQ(b.DrawPart(none.dc().GetHdc(), 0, 0, 4, 4, 0, 0, -1, -1, 4, 0, 4, 4), 0)
      << "clip leaves nothing";
  EXPECT_EQ(none.Inked(), 0);

  // Through the drawing context, which raises the right-most x.
  Canvas dc(8, 4, kWhite);
  // Drawn at x 1 with width 5, so the right-most x becomes 6.
  dc.dc().DrawBmp(&b, 1, 0, 5, 3, 0, 0, 5, 3, 0, 0, 8, 4);
  EXPECT_EQ(dc.At(1, 0), at(0, 0));
  EXPECT_EQ(dc.dc().RightX(), 6);
  // Even a null bitmap counts towards the right-most x: 0 + 7 = 7.
  dc.dc().DrawBmp(nullptr, 0, 0, 7, 3, 0, 0, 5, 3, 0, 0, 8, 4);
  EXPECT_EQ(dc.dc().RightX(), 7);
}

TEST(BmpDraw, MissingFileAndCapturesWithoutAWindowLeaveNoBitmap) {
  BmpApi b;
  EXPECT_EQ(b.LoadFile(u"/nonexistent/none.bmp"), 0);
  EXPECT_EQ(b.LoadFile(nullptr), 0);
  ASSERT_EQ(b.LoadFile(FromUtf8(DataDir() + "bits1.bmp").c_str()), 1);
  // This file exists but is no BMP, and it is loaded over a good bitmap to show that the old one
  // is dropped.
  EXPECT_EQ(b.LoadFile(FromUtf8(DataDir() + "make_fixtures.py").c_str()), 0);
  EXPECT_EQ(b.Bitmap(), nullptr) << "a failed load leaves no bitmap";
  // Loads a bitmap again, so the null below is the work of the capture and not left from the
  // failed load.
  ASSERT_EQ(b.LoadFile(FromUtf8(DataDir() + "bits1.bmp").c_str()), 1);
  b.CaptureVnt(nullptr, 1);
  EXPECT_EQ(b.Bitmap(), nullptr);
  EXPECT_EQ(b.CaptureScreen(0, 0, 0, 10), nullptr) << "an empty rectangle captures nothing";
  // 13 is the width of bits1.bmp, loaded before the captures.
  EXPECT_EQ(b.Width(), 13) << "captures keep the recorded size";
}

}  // namespace
