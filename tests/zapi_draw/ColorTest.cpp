// Colour texts, shades and scales of color2.
#include <gtest/gtest.h>

#include <array>

#include "shared/ztext.h"
#include "draw/DevCon.h"
#include "draw/bmp.h"
#include "zapi/draw/color2.h"

namespace {

// Compares the three components of color2 objects, read as one array by Parts, with values worked
// out by hand. Table-driven cases cover parsing a colour text and scaling by a percentage; single
// cases cover writing the text, shading, equality and packing into a native value. Components are
// plain ints that may lie outside 0 to 255, and the expectations rely on their not being clamped.
struct Rgb {
  int r, g, b;
};

std::array<int, 3> Parts(const color& c) {
  std::array<int, 3> v{};
  c.GetRgb(&v[0], &v[1], &v[2]);
  return v;
}

TEST(Color, SetTxt_ParsesDecimalAndHexForms) {
  struct Case {
    const zchar* text;
    Rgb want;
    const char* note;
  } cases[] = {
      {u"75,75,75", {75, 75, 75}, "plain triple"},
      {u"75", {75, 0, 0}, "red only"},
      {u"75,,9", {75, 0, 9}, "empty green"},
      {u"1,2,3,4", {1, 2, 4}, "the last comma gives blue"},
      {u"1,2,", {1, 2, 0}, "a trailing comma changes nothing"},
      {u" -5, +7 ,x", {-5, 7, 0}, "blanks and signs, no digits gives 0"},
      {u"#FF8000", {255, 128, 0}, "hex"},
      {u"#ff8000", {0, 128, 0}, "lower-case digits count as 0"},
      {u"#12345", {0, 0, 0}, "six units is read as decimal"},
      {u"#0A0B0C0D", {10, 11, 12}, "units after the sixth digit ignored"},
      {u"", {0, 0, 0}, "empty"},
      {nullptr, {0, 0, 0}, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Starting from 9,9,9 shows that SetTxt overwrites all three components, even for null or
    // empty text: a component left alone would read 9 instead of 0.
    color2 col(9, 9, 9);
    col.SetTxt(c.text);
    EXPECT_EQ(Parts(col), (std::array<int, 3>{c.want.r, c.want.g, c.want.b}));
  }
}

TEST(Color, GetTxt_WritesSignedComponentsUntilNextCall) {
  color2 c(-1, 0, 300);
  const zchar* t = c.GetTxt();
  EXPECT_EQ(ToUtf8(t), "-1,0,300");
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
  // the minus sign applies.
  c.SetRgb(2147483647, -2147483647 - 1, 5);
  EXPECT_EQ(ToUtf8(c.GetTxt()), "2147483647,-2147483648,5");
  // Reading the text back must restore the same components, so the extremes of int survive writing
  // and parsing.
  color2 back(c.GetTxt());
  EXPECT_TRUE(back.IsEqual(&c));
}

TEST(Color, ShadeDarkensAndWrapsNegativeResults) {
  color2 c(10, 50, 200);
  c.Shade(40);
  // Green and blue are plain differences, 50 - 40 and 200 - 40. Red would be 10 - 40 = -30, below
  // 0, and comes out as 265, which is 10 + 255.
  EXPECT_EQ(Parts(c), (std::array<int, 3>{265, 10, 160}));
  c.Shade(-5);  // a negative amount lightens
  EXPECT_EQ(Parts(c), (std::array<int, 3>{270, 15, 165}));
}

TEST(Color, ScalePct_TowardsBlackAndWhite) {
  struct Case {
    Rgb in;
    int pct;
    Rgb want;
    int result;
    const char* note;
  } cases[] = {
      {{0, 0, 0}, 50, {0, 0, 0}, 0, "black stays"},
      {{100, 0, 0}, 50, {50, 0, 0}, 1, "halved"},
      {{101, 33, 7}, 33, {33, 10, 2}, 1, "truncated"},
      {{55, 255, 255}, -50, {155, 255, 255}, 1, "half way to white"},
      {{255, 255, 255}, -50, {255, 255, 255}, 0, "white stays"},
      {{255, 255, 255}, 80, {204, 204, 204}, 1, "white darkened"},
      {{0, 0, 0}, -100, {255, 255, 255}, 1, "black to white"},
      {{10, 20, 30}, 0, {0, 0, 0}, 1, "zero per cent is black"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    color2 col(c.in.r, c.in.g, c.in.b);
    // A positive percentage keeps that share, so 101 at 33 gives 33. A negative one covers that
    // share of the distance to 255: 55 + 200 * 50 / 100 = 155. The result is 0 where the colour
    // stays as it was.
    EXPECT_EQ(col.ScalePct(c.pct), c.result);
    EXPECT_EQ(Parts(col), (std::array<int, 3>{c.want.r, c.want.g, c.want.b}));
  }
}

TEST(Color, IsEqualAndNativeValue) {
  color2 a(1, 2, 3), b(1, 2, 3), c(1, 2, 4);
  EXPECT_EQ(a.IsEqual(&b), 1);
  EXPECT_EQ(a.IsEqual(&c), 0);
  EXPECT_EQ(a.IsEqual(nullptr), 0);
  // Native keeps the low eight bits of each component: 257 becomes 1 and -1 becomes 255.
  EXPECT_EQ(color2(256 + 1, -1, 2).Native(), 1 + 255 * 256 + 2 * 65536);
}

}  // namespace
