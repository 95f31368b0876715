// The paper-code table, the papers behind the size numbers and their media names.
#include <gtest/gtest.h>

#include "zapi/print/Paper.h"

namespace {

using namespace zapi;

// Codes 1 to 26 are mostly a reordering of the size numbers, so each row is checked both ways:
// code 3 gives size 9, and size 9 must give 3 again. From 27 to 41 code and size are equal, so the
// rows sample that run at its ends and once between.
TEST(Paper, CodesStandForSizeNumbers) {
  struct Row {
    int code, size;
    const char* note;
  } rows[] = {
      {1, 1, "letter"},         {2, 5, "legal"},           {3, 9, "A4"},
      {4, 24, "C sheet"},       {5, 25, "D sheet"},        {6, 26, "E sheet"},
      {7, 2, "letter small"},   {8, 3, "tabloid"},         {9, 4, "ledger"},
      {10, 6, "statement"},     {11, 7, "executive"},      {12, 8, "A3"},
      {13, 10, "A4 small"},     {14, 11, "A5"},            {15, 12, "B4"},
      {16, 13, "B5"},           {17, 14, "folio"},         {18, 15, "quarto"},
      {19, 16, "10 x 14"},      {20, 17, "11 x 17"},       {21, 18, "note"},
      {22, 19, "envelope #9"},  {23, 20, "envelope #10"},  {24, 21, "envelope #11"},
      {25, 22, "envelope #12"}, {26, 23, "envelope #14"},  {27, 27, "first of the same numbers"},
      {35, 35, "envelope B6"},  {41, 41, "last of the same numbers"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(PaperSizeOfCode(r.code), r.size);
    EXPECT_EQ(PaperCodeOfSize(r.size), r.code) << "read back";
  }
}

TEST(Paper, CodesOutsideTheTableStandForNone) {
  // 0 and 42 lie just outside the table's two ends, where a bound off by one would show.
  for (int code : {0, -1, 42, 256, 1000}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(PaperSizeOfCode(code), 0);
  }
  for (int size : {0, -3, 42, 256}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(PaperCodeOfSize(size), 0);
  }
  // Every code of the table reads back as itself, and no two codes share a size.
  for (int code = 1; code <= 41; ++code) EXPECT_EQ(PaperCodeOfSize(PaperSizeOfCode(code)), code);
}

// Dimensions are in tenths of a millimetre: A4 is 2100 by 2970, and letter's 8.5 inches are 2159.
// The ledger row goes in as 4318 by 2794, yet its media name puts the 11 inch side first.
TEST(Paper, PhysicalSizesAndTheirLookup) {
  struct Row {
    int size, width, length;
    const char* media;
    const char* note;
  } rows[] = {
      {1, 2159, 2794, "na_letter_8.5x11in", "letter"},
      {5, 2159, 3556, "na_legal_8.5x14in", "legal"},
      {9, 2100, 2970, "iso_a4_210x297mm", "A4"},
      {11, 1480, 2100, "iso_a5_148x210mm", "A5"},
      {8, 2970, 4200, "iso_a3_297x420mm", "A3"},
      {27, 1100, 2200, "iso_dl_110x220mm", "envelope DL"},
      {4, 4318, 2794, "na_ledger_11x17in", "listed landscape: the media name turns it"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    int w = 0, l = 0;
    ASSERT_TRUE(PaperDims(r.size, &w, &l));
    EXPECT_EQ(w, r.width);
    EXPECT_EQ(l, r.length);
    EXPECT_EQ(PaperMediaName(w, l), r.media);
  }
  // An unknown size is refused even with null outputs.
  EXPECT_FALSE(PaperDims(0, nullptr, nullptr));
  EXPECT_FALSE(PaperDims(42, nullptr, nullptr));

  // The lookup works back from dimensions to a size number. Where papers share dimensions the one
  // listed first wins, and either orientation matches. 2105 by 2965 is half a millimetre off A4 on
  // both sides and still counts as A4, while 2120 is two millimetres off and gives 0.
  struct Find {
    int width, length, size;
    const char* note;
  } finds[] = {
      {2100, 2970, 9, "A4, not the A4 small listed after it"},
      {2159, 2794, 1, "letter, not note"},
      {2970, 2100, 9, "turned A4"},
      {2105, 2965, 9, "within a millimetre"},
      {2120, 2970, 0, "two millimetres off"},
      {1000, 1500, 0, "no such paper"},
  };
  for (const Find& f : finds) {
    SCOPED_TRACE(f.note);
    EXPECT_EQ(PaperSizeOfDims(f.width, f.length), f.size);
  }
  // Only the prefix is checked for dimensions that match no listed paper; the full name is printed
  // on failure.
  EXPECT_EQ(PaperMediaName(1234, 1567).rfind("custom_", 0), 0u) << PaperMediaName(1234, 1567);
}

}  // namespace
