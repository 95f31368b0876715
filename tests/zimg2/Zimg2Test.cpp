// The image library: formats, animation frames, painting rules and hostile input.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "zapi/zimg2/ZImg.h"

namespace {

// Loads pictures from the test data folder, paints them on small cairo surfaces and compares
// single pixels with known colours. Surface supplies the device and reads it back, Check gives the
// colour expected in check.png, and ImgPtr frees the image when a test ends, even if an ASSERT
// leaves it early. The other tests cover sizes, frame timing, input that cannot be read and path
// conversion. The folder comes from ZELV_TEST_DATA, or tests/data when that is not set.
std::string Img(const char* name) {
  const char* d = std::getenv("ZELV_TEST_DATA");
  return std::string(d ? d : "tests/data") + "/img/" + name;
}

// A cairo context on a white RGB24 surface, and its pixels as 0xRRGGBB.
struct Surface {
  // The surface starts white, so 0xFFFFFF in a check means that nothing was painted at that pixel.
  cairo_surface_t* s;
  cairo_t* cr;
  Surface(int w, int h) {
    s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
  HDC dc() { return reinterpret_cast<HDC>(cr); }
  uint32_t At(int x, int y) {
    // Cairo may hold back drawing, so it is flushed before the memory is read. The stride is in
    // bytes, which is why the row is found on the byte pointer before the cast.
    cairo_surface_flush(s);
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                            y * cairo_image_surface_get_stride(s));
    // RGB24 leaves the top byte of each pixel unused, so it is masked off before comparing.
    return row[x] & 0xFFFFFF;
  }
};

// Red is 30x, green 40y and blue 200 - 10x. Pixel (6, 4) is therefore 180, 160, 140, or 0xB4A08C.
// Within 8 by 6 pixels no part leaves the range of a byte.
uint32_t Check(int x, int y) { return uint32_t(x * 30) << 16 | uint32_t(y * 40) << 8 | uint32_t(200 - x * 10); }

struct ImgPtr {
  HIMG p;
  explicit ImgPtr(HIMG i) : p(i) {}
  ~ImgPtr() { zimg2::Free(p); }
};

TEST(Zimg2, DecodesPngJpegGifAndBmp) {
  struct Case {
    const char* file;
    int w, h;
  } cases[] = {{"check.png", 8, 6}, {"check.jpg", 8, 6}, {"anim.gif", 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ImgPtr img(zimg2::LoadFile(Img(c.file)));
    ASSERT_NE(img.p, nullptr);
    int w = 0, h = 0;
    zimg2::Size(img.p, &w, &h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
  // The bitmap lies in a folder of its own, so Img, which adds /img/, cannot build this path.
  std::string bmp = std::string(std::getenv("ZELV_TEST_DATA") ? std::getenv("ZELV_TEST_DATA") : "tests/data") +
                    "/bmp/bits24.bmp";
  ImgPtr b(zimg2::LoadFile(bmp));
  ASSERT_NE(b.p, nullptr);
  int w = 0, h = 0;
  zimg2::Size(b.p, &w, &h);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 3);
}

TEST(Zimg2, PaintsUnscaledCroppedAndOnABackground) {
  ImgPtr img(zimg2::LoadFile(Img("check.png")));
  ASSERT_NE(img.p, nullptr);
  Surface s(20, 20);
  // The picture starts at (2, 3), so device pixel (8, 7) shows source pixel (6, 4), and (9, 8)
  // shows (7, 5), the transparent corner. Column 10 is the first one past the eight painted.
  zimg2::PaintFrame(img.p, 0, 2, 3, 8, 6, 0, 0, 8, 6, s.dc(), 0, 0, 19, 19, nullptr);
  EXPECT_EQ(s.At(2, 3), Check(0, 0));
  EXPECT_EQ(s.At(8, 7), Check(6, 4));
  EXPECT_EQ(s.At(9, 8), 0xFFFFFFu) << "a transparent pixel leaves the device";
  EXPECT_EQ(s.At(10, 3), 0xFFFFFFu);

  Surface bg(20, 20);
  zimg2::PaintFrame(img.p, 0, 2, 3, 8, 6, 0, 0, 8, 6, bg.dc(), 0, 0, 19, 19, "255,0,0");
  EXPECT_EQ(bg.At(9, 8), 0xFF0000u) << "a colour text is the background";

  Surface crop(20, 20);
  // The source rectangle begins at (4, 1) and is 3 by 2, so device (2, 1) shows source (6, 2).
  zimg2::PaintFrame(img.p, 0, 0, 0, 3, 2, 4, 1, 3, 2, crop.dc(), 0, 0, 19, 19, nullptr);
  EXPECT_EQ(crop.At(0, 0), Check(4, 1));
  EXPECT_EQ(crop.At(2, 1), Check(6, 2));
  EXPECT_EQ(crop.At(3, 0), 0xFFFFFFu);

  Surface beyond(20, 20);  // a source wholly outside the image takes the whole image
  zimg2::PaintFrame(img.p, 0, 0, 0, 8, 6, 30, 30, 8, 6, beyond.dc(), 0, 0, 19, 19, nullptr);
  EXPECT_EQ(beyond.At(1, 1), Check(1, 1));

  Surface clip(20, 20);
  // The clip runs from 2 to 3 in both directions, so pixels 1 and 4 stay white.
  zimg2::PaintFrame(img.p, 0, 0, 0, 8, 6, 0, 0, 8, 6, clip.dc(), 2, 2, 3, 3, nullptr);
  EXPECT_EQ(clip.At(1, 2), 0xFFFFFFu);
  EXPECT_EQ(clip.At(3, 3), Check(3, 3)) << "clip right and bottom inclusive";
  EXPECT_EQ(clip.At(4, 3), 0xFFFFFFu);

  Surface scaled(32, 24);
  // Each source pixel covers 4 by 4 device pixels, so (1, 1) lies inside the block of source (0,
  // 0).
  zimg2::PaintFrame(img.p, 0, 0, 0, 32, 24, 0, 0, 8, 6, scaled.dc(), 0, 0, 31, 23, nullptr);
  EXPECT_EQ(scaled.At(1, 1), Check(0, 0)) << "a stretched picture keeps its corners";
}

TEST(Zimg2, AnimatedGifKeepsItsFramesAndDelays) {
  ImgPtr img(zimg2::LoadFile(Img("anim.gif")));
  ASSERT_NE(img.p, nullptr);
  EXPECT_EQ(zimg2::FrameCount(img.p), 2);
  EXPECT_EQ(zimg2::FrameAt(img.p, 0), 0);
  // The first frame lasts 200 and the second 300, so one round takes 500. Both sides of each
  // change are tested.
  EXPECT_EQ(zimg2::FrameAt(img.p, 199), 0);
  EXPECT_EQ(zimg2::FrameAt(img.p, 200), 1);
  EXPECT_EQ(zimg2::FrameAt(img.p, 499), 1);
  EXPECT_EQ(zimg2::FrameAt(img.p, 500), 0) << "loops";
  Surface s(4, 4);
  // The second frame is painted before the first, so each must come out right whatever was drawn
  // earlier.
  zimg2::PaintFrame(img.p, 1, 0, 0, 4, 4, 0, 0, 4, 4, s.dc(), 0, 0, 3, 3, nullptr);
  EXPECT_EQ(s.At(2, 2), 0x0000FFu);
  zimg2::PaintFrame(img.p, 0, 0, 0, 4, 4, 0, 0, 4, 4, s.dc(), 0, 0, 3, 3, nullptr);
  EXPECT_EQ(s.At(2, 2), 0xFF0000u);
  ImgPtr still(zimg2::LoadFile(Img("check.png")));
  EXPECT_EQ(zimg2::FrameCount(still.p), 1);
  EXPECT_EQ(zimg2::FrameAt(still.p, 12345), 0);
}

TEST(Zimg2, RefusesWhatItCannotRead) {
  EXPECT_EQ(zimg2::LoadFile("/nonexistent/x.png"), nullptr);
  const char junk[] = "not an image at all, just text";
  EXPECT_EQ(zimg2::LoadBytes(junk, sizeof(junk)), nullptr);
  EXPECT_EQ(zimg2::LoadBytes(nullptr, 10), nullptr);
  std::ifstream f(Img("check.png"), std::ios::binary);
  std::vector<char> png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The cuts leave only the eight-byte PNG signature, half the file, and all but the last byte. No
  // result is asserted, as a decoder may accept or refuse them; the calls just have to return.
  for (size_t cut : {size_t(8), png.size() / 2, png.size() - 1}) {
    HIMG i = zimg2::LoadBytes(png.data(), cut);  // a cut file may or may not show a part
    zimg2::Free(i);
  }
  // The sizes start at 7 so that the zeros below can only have been written by the call.
  int w = 7, h = 7;
  zimg2::Size(nullptr, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  Surface s(4, 4);
  // There is nothing to compare here: painting a null image just has to return.
  zimg2::Paint(nullptr, 0, 0, 4, 4, 0, 0, 4, 4, s.dc(), 0, 0, 3, 3, nullptr);
  EXPECT_EQ(zimg2::FrameCount(nullptr), 0);
}

TEST(Zimg2, AnsiPathsBecomePosixPaths) {
  EXPECT_EQ(zimg2::AnsiPathToPosix("pics\\logo.png"), "pics/logo.png");
  EXPECT_EQ(zimg2::AnsiPathToPosix("caf\xe9.png"), "caf\xc3\xa9.png");
  EXPECT_EQ(zimg2::AnsiPathToPosix("\x80"), "\xe2\x82\xac") << "1252 has the euro sign at 0x80";
  EXPECT_EQ(zimg2::AnsiPathToPosix(nullptr), "");
}

}  // namespace
