// Printer contexts on PDF surfaces, documents and pages, and the font lists.
#include <gtest/gtest.h>

#include <cairo-pdf.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "shared/ztext.h"
#include "zapi/draw/DeCon2.h"

namespace {

std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A4 at 300 dots per inch, printable to the edges.
PrnMetrics A4() {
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
  std::string path = testing::TempDir() + "zelv_draw_print.pdf";
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), 595.276, 841.89);
  {
    DeCon2 dc(pdf, A4(), 0, nullptr);
    cairo_surface_destroy(pdf);
    ASSERT_EQ(dc.IsPrn(), 1);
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
  std::string info = Shell("pdfinfo '" + path + "' 2>/dev/null");
  int pages = 0;
  size_t pagesAt = info.find("Pages:");
  ASSERT_NE(pagesAt, std::string::npos) << "pdfinfo (poppler-utils) reads the file";
  std::istringstream(info.substr(pagesAt + 6)) >> pages;
  EXPECT_EQ(pages, 2);
  EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << info;
  std::string words = Shell("pdftotext -bbox '" + path + "' - 2>/dev/null");
  size_t at = words.find(">Invoice<");
  ASSERT_NE(at, std::string::npos) << words;
  // The word's box: 20 mm from the left (56.7 points), 30 mm from the top (85 points).
  size_t box = words.rfind("<word", at);
  double xMin = 0, yMin = 0;
  ASSERT_EQ(std::sscanf(words.c_str() + box, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin), 2);
  EXPECT_NEAR(xMin, 56.7, 2.0);
  EXPECT_NEAR(yMin, 85.0, 3.0);
  EXPECT_NE(words.find(">Second<"), std::string::npos);
  std::remove(path.c_str());
}

TEST(Printer, FontListsComeFromTheInstalledFaces) {
  DeCon2 dc(nullptr, A4(), 0, nullptr);
  int all = dc.LoadFntLst(0);
  ASSERT_GT(all, 0);
  for (int i = 1; i < all; ++i)
    EXPECT_LE(TxtCmp(dc.GetFntName(i - 1), dc.GetFntName(i)), 0) << "sorted by code units";
  EXPECT_EQ(dc.GetFntName(all), nullptr);
  EXPECT_EQ(dc.GetFntName(-1), nullptr);
  int fixed = dc.LoadFntLst(1);
  EXPECT_LT(fixed, all);
  bool mono = false;
  for (int i = 0; i < fixed; ++i) mono |= ToUtf8(dc.GetFntName(i)) == "Liberation Mono";
  EXPECT_TRUE(mono);
  int sizes = dc.LoadFntSizes(u"Arial");
  ASSERT_GT(sizes, 0);
  EXPECT_GT(dc.GetFntSize(0), 0);
  EXPECT_EQ(dc.GetFntSize(sizes), 0);
  EXPECT_EQ(dc.FindFnt(u"Arial", 12), 0) << "found through its metric-compatible face";
  EXPECT_EQ(dc.FindFnt(u"Liberation Serif", 12), 0);
  EXPECT_EQ(dc.FindFnt(u"Zz No Such Face", 12), 1);
}

}  // namespace
