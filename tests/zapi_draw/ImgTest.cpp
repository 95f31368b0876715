// Images through the drawing context and the image library loaded by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Canvas.h"
#include "draw/Zimg2.h"
#include "zapi/draw/Zimg2Lib.h"

namespace {

// Reaches the image library through functions looked up by name, then draws a small picture
// through DrawImg and compares pixels. The order is path, lookup, load, draw and delete. The
// second test points the path at a file that does not exist and expects lookups to give null and
// drawing to do nothing.
std::string Img(const char* name) {
  const char* d = std::getenv("ZELV_TEST_DATA");
  return std::string(d ? d : "tests/data") + "/img/" + name;
}

// Expected colour of the picture's pixel (x, y). Each position has its own colour, so a shifted or
// mirrored drawing is noticed: (6, 4) gives 180,160,140.
int Check(int x, int y) { return Rgb3(x * 30, y * 40, 200 - x * 10); }

TEST(DrawImg, DrawsAPngThroughZimg2) {
  Zimg2SetPath("");
  // Lookup yields an untyped address, so each cast must match the real signature of the function
  // it names.
  auto nvo = reinterpret_cast<Zimg2NvoImgFn>(Zimg2Proc("NvoImg"));
  auto del = reinterpret_cast<Zimg2DelImgFn>(Zimg2Proc("DelImg"));
  auto dim = reinterpret_cast<Zimg2DimImgFn>(Zimg2Proc("DimImg"));
  ASSERT_NE(nvo, nullptr) << "Zimg2.so beside the tests";
  ASSERT_NE(reinterpret_cast<Zimg2NvoImgFromBufFn>(Zimg2Proc("NvoImgFromBuf")), nullptr);
  HIMG img = nvo(Img("check.png").c_str());
  ASSERT_NE(img, nullptr);
  int w = 0, h = 0;
  dim(img, &w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 6);

  Canvas cv(20, 20);
  EXPECT_EQ(cv.dc().DrawImg(img, 3, 2, 8, 6, 0, 0, 8, 6, 0, 0, 19, 19, nullptr), 1);
  EXPECT_EQ(cv.At(3, 2), Check(0, 0));
  // The picture is placed at (3, 2) unscaled, so canvas pixel (9, 6) shows picture pixel (6, 4).
  // RightX becomes 3 + 8 = 11.
  EXPECT_EQ(cv.At(9, 6), Check(6, 4));
  EXPECT_EQ(cv.dc().RightX(), 11);

  Canvas outside(20, 20);
  EXPECT_EQ(outside.dc().DrawImg(img, 3, 2, 8, 6, 0, 0, 8, 6, 12, 0, 19, 19, nullptr), 1);
  EXPECT_EQ(outside.Inked(), 0) << "wholly left of the clip";
  EXPECT_EQ(outside.dc().DrawImg(img, 3, 2, 8, 6, 0, 0, 8, 6, 5, 5, 5, 9, nullptr), 1);
  EXPECT_EQ(outside.Inked(), 0) << "a clip one column wide draws nothing";
  EXPECT_EQ(outside.dc().RightX(), 11) << "the right-most x grows all the same";

  Canvas printed(20, 20);
  printed.dc().DrawImg(img, 3, 2, 8, 6, 0, 0, 8, 6, 0, 0, 19, 19, u"0,0,255");
  EXPECT_EQ(printed.At(10, 7), 0xFF0000) << "the text is handed on: the transparent pixel on blue";
  del(img);
}

TEST(DrawImg, WithoutZimg2NoImageAndNoCrash) {
  Zimg2SetPath("/nonexistent/Zimg2.so");
  EXPECT_EQ(Zimg2Lib(), nullptr);
  EXPECT_EQ(Zimg2Proc("NvoImg"), nullptr);
  Canvas cv(10, 10);
  // The handle is merely a non-null pointer, not an image. The call must not touch it when the
  // library is absent, and it still returns 1.
  EXPECT_EQ(cv.dc().DrawImg(reinterpret_cast<HIMG>(&cv), 0, 0, 8, 8, 0, 0, 8, 8, 0, 0, 9, 9, nullptr), 1);
  EXPECT_EQ(cv.Inked(), 0);
  Zimg2SetPath("");
  EXPECT_NE(Zimg2Lib(), nullptr) << "tried again on the next call";
  Zimg2Unload();
}

}  // namespace
