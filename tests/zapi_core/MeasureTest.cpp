// The measuring font specs and text extents.
#include <gtest/gtest.h>

#include <cairo.h>

#include "shared/ztext.h"
#include "tables/Measure.h"
#include "zapi/draw/DeCon2.h"

using namespace zapi;

TEST(Measure, FontSpecsGiveFaceHeightAndFlags) {
  struct Row {
    const zchar* spec;
    std::u16string face;
    int height, weight;
    bool italic, underline;
    const char* note;
  } rows[] = {
      {u"Arial,16bi", u"Arial", 16, 900, true, false, "bold italic"},
      {u"Arial", u"Arial", 0, 0, false, false, "no comma: default size, no flags"},
      {u"Arial,0s", u"Arial", -1, 0, false, true, "size 0 gives -1, underlined"},
      {u"Times New Roman,-3", u"Times New Roman", -1, 0, false, false, "negative size"},
      {u"Courier New,12sib", u"Courier New", 12, 900, true, true, "all flags"},
      {nullptr, u"", -1, 0, true, true, "null spec"},
  };
  // In "Arial,16bi" the part before the comma is the face and 16 the height, b gives weight 900
  // and i italic; an s would underline. Height 0 means that no size was given, while a size of
  // zero or less becomes -1.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    MsrFont f = ParseMsrFont(r.spec);
    EXPECT_EQ(f.face, r.face);
    EXPECT_EQ(f.height, r.height);
    EXPECT_EQ(f.weight, r.weight);
    EXPECT_EQ(f.italic, r.italic);
    EXPECT_EQ(f.underline, r.underline);
  }
}

TEST(Measure, ExtentsFollowTextFontAndLength) {
  MsrOpen();
  EXPECT_EQ(MsrCurrentFont().face, u"Arial");
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  EXPECT_EQ(MsrGetDim(&w1, &h1, u"WWWW", -1), 1);
  // Four characters of "WWWW iiii" leave "WWWW", so the width must equal the first one.
  EXPECT_EQ(MsrGetDim(&w2, &h2, u"WWWW iiii", 4), 1) << "length cuts the text";
  EXPECT_EQ(w1, w2);
  EXPECT_GT(w1, 0);
  EXPECT_GT(h1, 10);

  int wi = 0, hi = 0;
  MsrGetDim(&wi, &hi, u"iiii", -1);
  EXPECT_LT(wi, w1);

  MsrSetFnt(u"Arial,32");
  int wBig = 0, hBig = 0;
  MsrGetDim(&wBig, &hBig, u"WWWW", -1);
  EXPECT_GT(wBig, w1 * 3 / 2);
  EXPECT_GT(hBig, h1 * 3 / 2);

  // Starting at 7 shows that a null text really writes zeros and does not just leave the outputs
  // alone.
  int wn = 7, hn = 7;
  EXPECT_EQ(MsrGetDim(&wn, &hn, nullptr, -1), 1);
  EXPECT_EQ(wn, 0);
  EXPECT_EQ(hn, 0);

  int w3 = 0, h3 = 0;
  MsrGetDim(&w3, &h3, u"a\nb", -1);
  // The 32 font is still selected, so hBig is the height of one line; two lines would come to
  // about twice that, well over the limit of one and a half.
  EXPECT_LT(h3, hBig * 3 / 2) << "one line: a line break does not add a line";
  MsrClose();
  // Closing again when already closed must do no harm.
  MsrClose();
}

// A layout measured before any window exists must fit the text a drawing context draws.
TEST(Measure, AgreesWithTheDrawingContext) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  {
    // The inner block ends the context before the surface it draws on is destroyed.
    DeCon2 dc(s);
    for (const zchar* spec : {u"Arial,16", u"Times New Roman,22b", u"Courier New,12i"}) {
      SCOPED_TRACE(ToUtf8(spec));
      MsrSetFnt(spec);
      const MsrFont f = MsrCurrentFont();
      // Measuring specs carry weight 0 or 900, while the context is asked for 400 or 700, so the
      // weight is translated to select the same font on both sides.
      dc.SelFnt(dc.GetFnt(f.face.c_str(), f.height, 0, f.weight >= 700 ? 700 : 400, f.italic, f.underline));
      int mw = 0, mh = 0, dw = 0, dh = 0;
      MsrGetDim(&mw, &mh, u"Invoice 2024-03", -1);
      dc.GetTxtDim(&dw, &dh, u"Invoice 2024-03", -1);
      EXPECT_EQ(mw, dw);
      EXPECT_EQ(mh, dh);
      EXPECT_EQ(mh, f.height);
    }
  }
  cairo_surface_destroy(s);
  MsrClose();
}
