// Printing the table into the platform's file printer: the text and pages poppler reads
// back, the row bands of the rendered pages, the print job's grid and failures.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "shared/ztext.h"
#include "support/PdfText.h"
#include "support/TempDir.h"
#include "tests/controls_table/TblFixture.h"

namespace {

// A page of a PDF rendered by pdftoppm at 72 dots per inch (a pixel a point), as RGB.
struct Ppm {
  // Both sizes stay 0 when rendering fails, so every lookup in an unrendered page is out of range.
  int w = 0, h = 0;
  std::string rgb;
  // Coordinates are cut to whole pixels, with rows running from the top. In a picture 595 wide,
  // (100.7, 50.2) reads the three bytes at (50 * 595 + 100) * 3 = 89550. Outside the picture the
  // result is ~0u, which no 24-bit colour can equal, so a misplaced probe fails its comparison.
  uint32_t At(double x, double y) const {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    if (ix < 0 || iy < 0 || ix >= w || iy >= h) return ~0u;
    const size_t o = (static_cast<size_t>(iy) * w + ix) * 3;
    // The casts matter where char is signed: a byte such as 0xE6 would otherwise widen to a
    // negative int and fill the higher bits.
    return (static_cast<uint8_t>(rgb[o]) << 16) | (static_cast<uint8_t>(rgb[o + 1]) << 8) |
           static_cast<uint8_t>(rgb[o + 2]);
  }
};

// Each call writes the same page.ppm, because -singlefile leaves the page number out of the name.
// The picture is therefore read into memory before the next page is rendered.
Ppm RenderPage(const std::string& pdf, int page, const TempDir& dir) {
  Ppm out;
  const std::string base = dir.Sys("page");
  const std::string cmd = "pdftoppm -r 72 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                          " -singlefile '" + pdf + "' '" + base + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return out;
  std::ifstream f(base + ".ppm", std::ios::binary);
  std::string magic;
  int maxv = 0;
  f >> magic >> out.w >> out.h >> maxv;
  // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
  // general could swallow pixel bytes that happen to look like blanks.
  f.get();
  out.rgb.assign(std::istreambuf_iterator<char>(f), {});
  // Short pixel data empties the sizes, which keeps the index computed in At inside rgb.
  if (magic != "P6" || out.rgb.size() < static_cast<size_t>(out.w) * out.h * 3) out.w = out.h = 0;
  return out;
}

class TblPrintTest : public TblTest {
public:
  // A "print" command through the record kind, with its options text.
  int Print(const std::u16string& options) {
    // The options are the second child; the first is the table's id, the same "t" that Make gives
    // the table.
    XmlPtr args(LinkedXml().NvoElm());
    args->AddChild(u"r", u"t");
    args->AddChild(u"r", options.c_str());
    return ctl->ReadValRec(0, 0, 0, 0, 0, nullptr, 0, 0, 10, args.get(), 0, -1);
  }
  std::u16string FilePrinter(const std::string& name) { return u"printer:FILE:" + FromUtf8(dir.Sys(name)); }
  // A table of a label, an amount and a date, and the rows given.
  void Make(int rows) {
    Apply({Col({{u"id", u"label"}, {u"name", u"Row label of the table"}}),
           Col({{u"id", u"amount"}, {u"type", u"number"}, {u"nd", u"2"}}),
           Col({{u"id", u"day"}, {u"type", u"date"}})},
          {{u"id", u"t"}, {u"nren", u"fixed"}});
    std::u16string xml = u"<d>";
    // Labels run r1, r2 and so on, so a label found on a page tells its row number without
    // counting rows across pages.
    for (int i = 1; i <= rows; ++i)
      xml += u"<r label='r" + FromUtf8(std::to_string(i)) + u"' amount='1234.5' day='2024-03-05'/>";
    Load(xml + u"</d>");
  }
  TempDir dir;
};

TEST_F(TblPrintTest, ThePageLineAndTheCellsInTheirPrintForms) {
  Make(3);
  ASSERT_EQ(Print(FilePrinter("t.pdf")), 1);
  const PdfInfo info = ReadPdfInfo(dir.Sys("t.pdf"));
  ASSERT_TRUE(info.read) << "pdfinfo (poppler-utils) reads the file";
  EXPECT_EQ(info.pages, 1);
  const std::vector<PdfWord> words = ReadPdfWords(dir.Sys("t.pdf"));
  const PdfWord* orvath = FindWord(words, 1, "Orvath");
  const PdfWord* pag = FindWord(words, 1, "Pag");
  const PdfWord* one = FindWord(words, 1, "1");
  ASSERT_NE(orvath, nullptr);
  ASSERT_NE(pag, nullptr);
  ASSERT_NE(one, nullptr);
  EXPECT_GT(one->xMin, pag->xMax) << "the page number follows";
  EXPECT_NE(FindWord(words, 1, "1,234.50"), nullptr);
  EXPECT_NE(FindWord(words, 1, "05/03/24"), nullptr);
  const PdfWord* title = FindWord(words, 1, "Row");
  ASSERT_NE(title, nullptr);
  // The y coordinates grow downwards, so a larger yMin means lower on the page.
  EXPECT_GT(title->yMin, orvath->yMax) << "the titles below the page line";
  EXPECT_EQ(win.printers, 1);
}

TEST_F(TblPrintTest, TheHeaderOptionPrintsTitleLinesAboveThePageLine) {
  Make(2);
  // The blanks around "header" and before the semicolon are deliberate: the options must still be
  // recognised. The comma splits the header into its two lines.
  ASSERT_EQ(Print(u" header:Monthly report,Second line ; landscape:1;" + FilePrinter("h.pdf")), 1);
  const std::vector<PdfWord> words = ReadPdfWords(dir.Sys("h.pdf"));
  const PdfWord* monthly = FindWord(words, 1, "Monthly");
  const PdfWord* second = FindWord(words, 1, "Second");
  const PdfWord* orvath = FindWord(words, 1, "Orvath");
  ASSERT_NE(monthly, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(orvath, nullptr);
  // The lines have different heights, so their centres are compared instead of their edges.
  auto mid = [](const PdfWord* w) { return (w->yMin + w->yMax) / 2; };
  EXPECT_LT(mid(monthly), mid(second));
  EXPECT_LT(mid(second), mid(orvath));
  EXPECT_GT(monthly->yMax - monthly->yMin, orvath->yMax - orvath->yMin) << "the first line is the largest";
  const PdfInfo info = ReadPdfInfo(dir.Sys("h.pdf"));
  EXPECT_GT(info.width, info.height) << "landscape";
}

TEST_F(TblPrintTest, TheLastPageEndsThePrintAndBandsSwitchEveryThirdRow) {
  // The rows must overfill two pages; otherwise a page count of 2 would not show that pagL stopped
  // the print.
  Make(400);
  ASSERT_EQ(Print(u"pagL:2;" + FilePrinter("p.pdf")), 1);
  const PdfInfo info = ReadPdfInfo(dir.Sys("p.pdf"));
  ASSERT_TRUE(info.read);
  EXPECT_EQ(info.pages, 2);
  const std::vector<PdfWord> words = ReadPdfWords(dir.Sys("p.pdf"));
  // The last word of the first column's title lies further right than the short row labels. Its
  // right edge, taken from page 1, serves for both pages.
  const PdfWord* titleEnd = FindWord(words, 1, "table");
  ASSERT_NE(titleEnd, nullptr);
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    const Ppm img = RenderPage(dir.Sys("p.pdf"), page, dir);
    ASSERT_GT(img.w, 0) << "pdftoppm rendered the page";
    // The rows of the page in their order, by their labels.
    std::vector<const PdfWord*> rows;
    // A small r followed by a digit picks the labels and passes over the title's "Row". The cast
    // is needed because isdigit is undefined for negative values, which bytes of non-ASCII text
    // can be.
    for (const PdfWord& w : words)
      if (w.page == page && w.text.size() > 1 && w.text[0] == 'r' && std::isdigit(static_cast<unsigned char>(w.text[1])))
        rows.push_back(&w);
    ASSERT_GT(rows.size(), 9u);
    const int first = std::stoi(rows[0]->text.substr(1));
    if (page == 1) {
      EXPECT_EQ(first, 1);
    }
    // The colour starts again at white on each page, whatever band the page before ended in.
    bool grey = false;
    for (size_t i = 0; i < 9; ++i) {
      const PdfWord* w = rows[i];
      const int n = std::stoi(w->text.substr(1));
      // The probe sits on the row's middle line, halfway between the end of the label and the end
      // of the title, where only background is expected. With right edges at 40 and 120 it reads x
      // = 80. At 72 dots per inch the PDF's points serve directly as pixels.
      const uint32_t px = img.At((w->xMax + titleEnd->xMax) / 2, (w->yMin + w->yMax) / 2);
      SCOPED_TRACE(w->text);
      EXPECT_EQ(px, grey ? 0xE6E6E6u : 0xFFFFFFu) << "page " << page << " starts white";
      // The switch follows the row's number in the table, not its place on the page. Rows 1 to 3
      // are white, 4 to 6 grey, 7 to 9 white; a page starting at row 50 would have only 50 and 51
      // in its first white band.
      if (n % 3 == 0) grey = !grey;
    }
  }
}

TEST_F(TblPrintTest, APrinterThatCannotBeOpenedPrintsNothing) {
  Make(2);
  // The folder does not exist, so the output file cannot be created there.
  EXPECT_EQ(Print(u"printer:FILE:/nonexistent-folder/x.pdf"), 0);
  EXPECT_EQ(Print(u"printer:"), 0) << "no printer";
  EXPECT_EQ(ctl->PrintTbl(nullptr), 0) << "a document without a host";
}

}  // namespace
