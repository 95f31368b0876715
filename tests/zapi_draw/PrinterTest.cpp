// Printer contexts on PDF surfaces, documents and pages, and the font lists.
#include <gtest/gtest.h>

#include <cairo-pdf.h>

#include <string>

#include "shared/ztext.h"
#include "support/PdfText.h"
#include "support/TempDir.h"
#include "zapi/draw/DeCon2.h"

namespace {

// A4 at 300 dots per inch, printable to the edges.
PrnMetrics A4() {
  // Resolution, pixels and millimetres have to agree: 2480 / 300 * 25.4 is about 210 mm and 3508 /
  // 300 * 25.4 about 297 mm. The paper size is in tenths of a millimetre.
  PrnMetrics m;
  m.dpiX = m.dpiY = 300;
  m.horzRes = m.physWidth = 2480;
  m.vertRes = m.physHeight = 3508;
  m.horzSize = 210;
  m.vertSize = 297;
  m.paperWidth = 2100;
  m.paperLength = 2970;
  return m;
}

TEST(Printer, PdfPagesCarryTextWhereTheTransformPutsIt) {
  TempDir dir;
  std::string path = dir.Sys("print.pdf");
  // Cairo measures PDF pages in points of 1/72 inch: 210 mm / 25.4 * 72 = 595.276.
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), 595.276, 841.89);
  {
    DeCon2 dc(pdf, A4(), 0, nullptr);
    // This gives up the test's own reference. Drawing goes on afterwards, so the context has to
    // hold one of its own.
    cairo_surface_destroy(pdf);
    ASSERT_EQ(dc.IsPrn(), 1);
    // The margins leave 210 - 20 - 20 = 170 by 297 - 30 - 20 = 247 units, the clip used in the
    // calls below.
    dc.SetMargins(20, 20, 30, 20, 10, 10);  // 1 logical unit per mm
    ASSERT_EQ(dc.StartDoc(u"statement"), 1);
    ASSERT_EQ(dc.StartPag(), 1);
    dc.SelFnt(dc.GetFnt(u"Arial", 6, 0, 0, 0, 0));
    dc.DrawTxt(u"Invoice 42", 0, 0, 0, 0, 170, 247, -1, 1);
    dc.SelBrush(dc.GetBrushRgb(0, 0, 0));
    dc.FillRect(0, 20, 170, 1, 0, 0, 170, 247);
    ASSERT_EQ(dc.EndPag(), 1);
    ASSERT_EQ(dc.StartPag(), 1);
    dc.DrawTxt(u"Second page", 100, 200, 0, 0, 170, 247, -1, 1);
    ASSERT_EQ(dc.EndPag(), 1);
    ASSERT_EQ(dc.EndDoc(), 1);
  }
  // The file is read after the inner block has ended, when the document is closed and the context
  // destroyed.
  PdfInfo info = ReadPdfInfo(path);
  ASSERT_TRUE(info.read) << "pdfinfo (poppler-utils) reads the file";
  EXPECT_EQ(info.pages, 2);
  EXPECT_NEAR(info.width, 595.276, 0.01);
  EXPECT_NEAR(info.height, 841.89, 0.01);
  std::vector<PdfWord> words = ReadPdfWords(path);
  const PdfWord* invoice = FindWord(words, 1, "Invoice");
  ASSERT_NE(invoice, nullptr);
  // The word's box: 20 mm from the left (56.7 points), 30 mm from the top (85 points).
  EXPECT_NEAR(invoice->xMin, 56.7, 2.0);
  EXPECT_NEAR(invoice->yMin, 85.0, 3.0);
  EXPECT_NE(FindWord(words, 2, "Second"), nullptr);
}

TEST(Printer, FontListsComeFromTheInstalledFaces) {
  // Listing fonts needs no surface, so null is passed.
  DeCon2 dc(nullptr, A4(), 0, nullptr);
  int all = dc.LoadFntLst(0);
  ASSERT_GT(all, 0);
  for (int i = 1; i < all; ++i)
    EXPECT_LE(TxtCmp(dc.GetFntName(i - 1), dc.GetFntName(i)), 0) << "sorted by code units";
  EXPECT_EQ(dc.GetFntName(all), nullptr);
  EXPECT_EQ(dc.GetFntName(-1), nullptr);
  // Loading again replaces the earlier list, so the names read below are those of the fixed-pitch
  // faces.
  int fixed = dc.LoadFntLst(1);
  EXPECT_LT(fixed, all);
  bool mono = false;
  for (int i = 0; i < fixed; ++i) mono |= ToUtf8(dc.GetFntName(i)) == "Liberation Mono";
  EXPECT_TRUE(mono);
  int sizes = dc.LoadFntSizes(u"Arial");
  ASSERT_GT(sizes, 0);
  EXPECT_GT(dc.GetFntSize(0), 0);
  EXPECT_EQ(dc.GetFntSize(sizes), 0);
  // A failed load also clears the heights loaded for Arial, which is why index 0 then gives 0.
  EXPECT_EQ(dc.LoadFntSizes(u"Zz No Such Face"), 0) << "no family, no heights";
  EXPECT_EQ(dc.GetFntSize(0), 0);
  // FindFnt returns 0 for a face that is found and 1 for one that is not.
  EXPECT_EQ(dc.FindFnt(u"Arial", 12), 0) << "found through its metric-compatible face";
  EXPECT_EQ(dc.FindFnt(u"Liberation Serif", 12), 0);
  EXPECT_EQ(dc.FindFnt(u"Zz No Such Face", 12), 1);
}

}  // namespace
