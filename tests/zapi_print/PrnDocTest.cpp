// Printer contexts by name: the file printer's PDF pages, the page header, the document
// lifecycle, and jobs handed to the spooler.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <memory>
#include <string>

#include "FakeSpooler.h"
#include "support/PdfText.h"
#include "shared/ztext.h"
#include "support/TempDir.h"
#include "tables/Slots.h"
#include "zapi/draw/DeCon2.h"
#include "zapi/draw/PagHdr.h"

namespace {

using namespace zapi;

// Holds one context and the value the factory wrote to ok. The -1 start is neither the 1 of
// success nor the 0 of failure, so an ok left unwritten fails both checks. The context dies with
// the Made, so a closing brace around one is also the moment the printer context is deleted.
struct Made {
  std::unique_ptr<DeCon2> dc;
  int ok = -1;
};

// The parameters are ordered by how often tests set them, not as the factory takes them: copies
// and lastPage stand before mono and collate here and after them in the call. Sizes are in tenths
// of a millimetre, so the defaults 1480 by 2100 are A5, the same paper as code 14.
Made Printer(const std::u16string& name, int landscape = 0, int code = 14, int width = 1480,
             int length = 2100, int copies = 1, int lastPage = 0, int mono = 0, int collate = 0) {
  Made m;
  DevCon* dc = PrnNvoDevCon(nullptr, name.c_str(), 0, landscape, code, width, length, 0, mono,
                            collate, copies, lastPage, &m.ok);
  // The cast is unchecked and relies on the factory handing out a DeCon2. A context comes back
  // even when ok is 0, so ownership is taken without looking at ok.
  m.dc.reset(static_cast<DeCon2*>(dc));
  return m;
}

// Builds a printer name from the file's path. The file printer is chosen by the prefix alone, so
// no spooler queue is needed.
Made FilePrinter(const TempDir& dir, const std::string& file, int landscape = 0, int code = 14,
                 int width = 1480, int length = 2100) {
  return Printer(u"FILE:" + FromUtf8(dir.Sys(file)), landscape, code, width, length);
}

// Converts dots at 600 to the inch into PDF points at 72 to the inch: 600 dots give 72, and 472
// give 56.64.
double Pt(int device) { return device * 72.0 / 600.0; }

// Gives the names in a folder, so a test can show that no temporary file was left beside the
// document. A folder that cannot be opened gives the same empty list as an empty one.
std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
    closedir(d);
  }
  // readdir promises no order; sorting lets a test compare the result with a fixed list.
  std::sort(out.begin(), out.end());
  return out;
}

// Runs the shortest full document: start, one page with text, end. A failed ASSERT returns from
// this helper alone, so the calling test carries on and its later checks fail as well.
void OnePage(DeCon2& dc, const zchar* text = u"Page") {
  ASSERT_EQ(dc.StartDoc(u"doc"), 1);
  ASSERT_EQ(dc.StartPag(), 1);
  dc.DrawTxt(text, 0, 0, 0, 0, 10000, 10000, -1, 1);
  ASSERT_EQ(dc.EndPag(), 1);
  ASSERT_EQ(dc.EndDoc(), 1);
}

// ============================================================================
// The file printer's pages
// ============================================================================

TEST(FilePrinter, PagesTakeThePaperOfTheCode) {
  // Width and length are tenths of a millimetre and the expected sizes are points: 1000 is 100 mm,
  // and 100 * 72 / 25.4 = 283.465. Landscape swaps the two expected sides.
  struct Row {
    int landscape, code, width, length;
    double wPt, hPt;
    const char* note;
  } rows[] = {
      {0, 3, 0, 0, 595.276, 841.89, "A4"},
      {1, 3, 0, 0, 841.89, 595.276, "landscape A4"},
      {0, 1, 0, 0, 612, 792, "letter"},
      {0, 2, 0, 0, 612, 1008, "legal"},
      {0, 14, 0, 0, 419.528, 595.276, "A5"},
      {0, 27, 0, 0, 311.811, 623.622, "envelope DL, a code that stands for itself"},
      {0, 0, 1000, 1500, 283.465, 425.197, "a custom paper"},
      {1, 0, 1000, 1500, 425.197, 283.465, "a custom paper, landscape"},
      {0, 0, 0, 0, 595.276, 841.89, "no paper: the file printer's A4"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    TempDir dir;
    {
      Made m = FilePrinter(dir, "out.pdf", r.landscape, r.code, r.width, r.length);
      ASSERT_EQ(m.ok, 1);
      ASSERT_NE(m.dc->GetHdc(), nullptr);
      EXPECT_EQ(m.dc->IsPrn(), 1);
      OnePage(*m.dc);
    }
    PdfInfo info = ReadPdfInfo(dir.Sys("out.pdf"));
    ASSERT_TRUE(info.read) << "pdfinfo (poppler-utils) reads the file";
    EXPECT_EQ(info.pages, 1);
    // The tolerance is tight enough to tell the paper's true size from one rounded to dots: A4's
    // 4960 dots would be 595.2 points, 0.076 short of 595.276.
    EXPECT_NEAR(info.width, r.wPt, 0.01);
    EXPECT_NEAR(info.height, r.hPt, 0.01);
  }
}

TEST(FilePrinter, DeviceIsTheWholePaperAt600Dpi) {
  TempDir dir;
  Made m = FilePrinter(dir, "a4.pdf", 0, 3, 2100, 2970);
  int x = 0, y = 0;
  // The last argument selects the unit: 0 gives dots, 1 dots per inch, 2 millimetres. The height
  // is also the return value. Fractions are cut: 297 / 25.4 * 600 = 7015.7 gives 7015, and 210 mm
  // gives 4960.
  EXPECT_EQ(m.dc->GetDevDim(&x, &y, 0), 7015);
  EXPECT_EQ(x, 4960);
  m.dc->GetDevDim(&x, &y, 1);
  EXPECT_EQ(x, 600);
  m.dc->GetDevDim(&x, &y, 2);
  EXPECT_EQ(x, 210);
  EXPECT_EQ(y, 297);
  m.dc->GetDevDim(&x, &y, 3);
  EXPECT_EQ(x, 4960);
  // The margins go left, right, top, bottom in millimetres. The last two arguments set the scale,
  // where 10 makes one logical unit a millimetre, so the page area is 297 - 20 = 277 by 210 - 20 =
  // 190.
  m.dc->SetMargins(10, 10, 10, 10, 10, 10);
  int w = 0, h = 0;
  EXPECT_EQ(m.dc->GetPagDim(&w, &h), 277) << "nothing unprintable: margins as asked";
  EXPECT_EQ(w, 190);
  EXPECT_EQ(m.dc->GetPagFrom(), 0);
  // Printer passed a last page of 0, which reads back as 999.
  EXPECT_EQ(m.dc->GetPagTo(), 999);
}

TEST(FilePrinter, TextLandsWhereTheTransformPutsIt) {
  TempDir dir;
  {
    Made m = FilePrinter(dir, "t.pdf", 0, 3, 2100, 2970);
    DeCon2& dc = *m.dc;
    // Different left and top margins, 25 and 40, show up a swap of the axes. They leave 210 - 25 -
    // 10 = 175 by 297 - 40 - 10 = 247 units, the extent given to DrawTxt below.
    dc.SetMargins(25, 10, 40, 10, 10, 10);  // 1 logical unit per mm
    ASSERT_EQ(dc.StartDoc(u"t"), 1);
    ASSERT_EQ(dc.StartPag(), 1);
    dc.SelFnt(dc.GetFnt(u"Arial", 8, 0, 0, 0, 0));
    dc.DrawTxt(u"Invoice", 10, 20, 0, 0, 175, 247, -1, 1);
    ASSERT_EQ(dc.EndPag(), 1);
    ASSERT_EQ(dc.EndDoc(), 1);
  }
  std::vector<PdfWord> words = ReadPdfWords(dir.Sys("t.pdf"));
  const PdfWord* w = FindWord(words, 1, "Invoice");
  ASSERT_NE(w, nullptr);
  // The left margin of 25 plus the text's x of 10 makes 35 mm, or 99.2 points; downwards 40 + 20
  // makes 60 mm, or 170.1 points.
  EXPECT_NEAR(w->xMin, 35 * 72 / 25.4, 1.0) << "35 mm from the paper's left edge";
  EXPECT_NEAR(w->yMin, 60 * 72 / 25.4, 1.5) << "60 mm from its top";
}

// ============================================================================
// The page header
// ============================================================================

// Where the header of a page must be, from the context's metrics and the widths of
// its texts in the header fonts.
struct HdrPlace {
  // Everything is in dots, which Pt turns into points. tw and sw are the widths of the text and
  // the suffix, so the suffix ends at suffixX + sw; without a suffix sw stays 0.
  int x, y, suffixX, suffixY, tw, sw;
};

// Works out the header's place a second time, with the context used just to measure text. The
// paper and margins are fixed, so it fits tests on portrait A5 with 20 mm left and top margins and
// a scale of 100. It leaves a header font selected, and a caller that goes on drawing must select
// its own again.
HdrPlace Expect(DeCon2& dc, const std::u16string& text, const std::u16string& suffix, int align,
                int rightX) {
  // A5 at 600 dpi with 20 mm left and top margins and 10 units a millimetre.
  const int horzRes = 3496, vertRes = 4960, horzSize = 148, vertSize = 210, mL = 20, mT = 20;
  const double scaleY = 100;
  // Whole-number division cuts the fraction: 3496 * 20 / 148 = 472. The top margin is 20 * 4960 /
  // 210 = 472 dots, so its middle is at 236.
  int leftDev = horzRes * mL / horzSize;
  int midTop = (mT * vertRes / vertSize) / 2;
  // The right edge for alignment is the furthest x drawn so far, held to the device width when
  // text ran past it.
  int limit = std::min(horzRes, rightX);
  // Half of 5 mm in dots: 4960 * 5 / 210 = 118, halved to 59. The suffix gets four fifths of that,
  // 47.
  int s = (vertRes * 5 / vertSize) / 2, s2 = 4 * s / 5;
  // Turns dots back into logical units, because GetFnt takes its height in them: 59 dots become 24
  // units and the suffix's 47 become 19. The cut to a whole number matters, since another height
  // would give other text widths.
  int hdrH = int(std::max(s, 5) * scaleY * vertSize / vertRes / 10);
  int sufH = int(std::max(s2, 5) * scaleY * vertSize / vertRes / 10);
  HdrPlace p{};
  int th = 0, sh = 0;
  dc.SelFnt(dc.GetFnt(u"Arial", hdrH, 0, 0, 0, 0));
  dc.GetTxtDimDev(&p.tw, &th, text.c_str(), -1);
  // Without a suffix sw and sh stay 0, so the sums below place the text alone.
  if (!suffix.empty()) {
    dc.SelFnt(dc.GetFnt(u"Arial", sufH, 0, 0, 0, 0));
    dc.GetTxtDimDev(&p.sw, &sh, suffix.c_str(), -1);
  }
  // Where the text must start for text and suffix together to end at the limit. It goes negative
  // when they are wider than what was drawn.
  int l = limit - p.sw - p.tw;
  // Centring halves the room between the left margin and l, or stays at the margin if there is
  // none. Right alignment uses l; a negative l becomes 0, except that a limit of 0, where nothing
  // was drawn, falls back to the left margin.
  p.x = align == 1 ? leftDev + std::max(l - leftDev, 0) / 2
      : align == 2 ? (l >= 0 ? l : limit != 0 ? 0 : leftDev)
                   : leftDev;
  // Each text is centred on the middle of the top margin by its own height, so the smaller suffix
  // starts lower than the text. The clamp keeps a tall font on the page.
  p.y = std::max(midTop - th / 2, 0);
  p.suffixX = p.x + p.tw;
  p.suffixY = std::max(midTop - sh / 2, 0);
  return p;
}

TEST(PageHeader, StampedOnEveryPageAtEachAlignment) {
  const std::u16string text = u"Statement of account";
  const std::u16string suffix = u" -- www.zelvarine.com";
  for (int align : {0, 1, 2}) {
    SCOPED_TRACE(align);
    TempDir dir;
    // One place per page, because a right-aligned header depends on how far right the drawing had
    // reached when that page ended.
    HdrPlace want[2];
    {
      Made m = FilePrinter(dir, "h.pdf");
      DeCon2& dc = *m.dc;
      dc.SetPagHdr(text.c_str(), align, 2);
      dc.SetMargins(20, 15, 20, 15, 100, 100);
      ASSERT_EQ(dc.StartDoc(u"statement"), 1);
      // The second line is much the longer, so the right-most x must grow from page one to page
      // two.
      const zchar* lines[] = {u"Total 123", u"A much longer closing line of the statement"};
      for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(dc.StartPag(), 1);
        HFONT body = dc.GetFnt(u"Arial", 40, 0, 0, 0, 0);
        dc.SelFnt(body);
        dc.DrawTxt(lines[page], 0, 100, 0, 0, 2000, 2000, -1, 1);
        // Has to come after the page's text, which moves RightX, and before EndPag, so the
        // expected place rests on the same right-most x the header is stamped with.
        want[page] = Expect(dc, text, suffix, align, dc.RightX());
        // Expect left a header font selected; this puts the body font back before the page ends.
        dc.SelFnt(body);
        ASSERT_EQ(dc.EndPag(), 1);
      }
      ASSERT_EQ(dc.EndDoc(), 1);
    }
    ASSERT_EQ(ReadPdfInfo(dir.Sys("h.pdf")).pages, 2);
    std::vector<PdfWord> words = ReadPdfWords(dir.Sys("h.pdf"));
    for (int page = 1; page <= 2; ++page) {
      SCOPED_TRACE(page);
      // Pages count from 1 in the PDF helpers and from 0 in want.
      const HdrPlace& p = want[page - 1];
      const PdfWord* first = FindWord(words, page, "Statement");
      const PdfWord* site = FindWord(words, page, "www.zelvarine.com");
      ASSERT_NE(first, nullptr);
      ASSERT_NE(site, nullptr);
      ASSERT_NE(FindWord(words, page, "--"), nullptr);
      EXPECT_NEAR(first->xMin, Pt(p.x), 0.6);
      EXPECT_NEAR(first->yMin, Pt(p.y), 1.0);
      // The address is the suffix's last word, so its right edge is the end of the whole header.
      EXPECT_NEAR(site->xMax, Pt(p.suffixX + p.sw), 0.8) << "the suffix follows the text";
      EXPECT_NEAR(site->yMin, Pt(p.suffixY), 1.0);
      EXPECT_LT(site->yMax - site->yMin, first->yMax - first->yMin) << "a smaller font";
    }
    if (align == 2) {
      EXPECT_GT(want[1].x, want[0].x) << "the right-most x grew with the second page";
    }
  }
}

TEST(PageHeader, RightAlignedBeforeAnythingWasDrawnStartsAtTheLeftMargin) {
  TempDir dir;
  HdrPlace want{};
  {
    Made m = FilePrinter(dir, "r.pdf");
    DeCon2& dc = *m.dc;
    dc.SetPagHdr(u"Header", 2, 0);
    dc.SetMargins(20, 15, 20, 15, 100, 100);
    ASSERT_EQ(dc.StartDoc(u"r"), 1);
    ASSERT_EQ(dc.StartPag(), 1);
    // With a right-most x of 0 the limit is 0 and l is minus the text's width, so the place falls
    // back to the left margin instead of 0.
    want = Expect(dc, u"Header", u"", 2, 0);
    ASSERT_EQ(dc.EndPag(), 1);
    ASSERT_EQ(dc.EndDoc(), 1);
  }
  // The left margin in dots: 3496 * 20 / 148, cut to a whole number.
  EXPECT_EQ(want.x, 472);
  std::vector<PdfWord> words = ReadPdfWords(dir.Sys("r.pdf"));
  const PdfWord* w = FindWord(words, 1, "Header");
  ASSERT_NE(w, nullptr);
  EXPECT_NEAR(w->xMin, Pt(472), 0.6);
  // The header is the page's sole word, since the test draws no text itself.
  EXPECT_EQ(words.size(), 1u) << "no suffix without a site mark";
}

TEST(PageHeader, SuffixAloneAndTheMakersAddress) {
  // The words are the page's whole text in order, so an unwanted suffix or a missing dash fails
  // the row.
  struct Row {
    const zchar* text;
    int mark;
    std::vector<std::string> words;
    const char* note;
  } rows[] = {
      {nullptr, 2, {"--", "www.zelvarine.com"}, "a null text prints the suffix alone"},
      {u"Stock", 5, {"Stock", "--", "www.maker.example"}, "any other mark: the maker's address"},
      {u"Stock", 2, {"Stock", "--", "www.product.example"}, "the product's address"},
      {u"Stock", 0, {"Stock"}, "no mark, no suffix"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The addresses are set outside any context and outlast each one, so every row sets both
    // again. Null restores the default, which the first row expects for mark 2.
    SetSiteAddr(5, u"www.maker.example");
    SetSiteAddr(2, r.text ? u"www.product.example" : nullptr);
    TempDir dir;
    {
      Made m = FilePrinter(dir, "s.pdf");
      m.dc->SetPagHdr(r.text, 0, r.mark);
      m.dc->SetMargins(20, 15, 20, 15, 100, 100);
      ASSERT_EQ(m.dc->StartDoc(u"s"), 1);
      ASSERT_EQ(m.dc->StartPag(), 1);
      ASSERT_EQ(m.dc->EndPag(), 1);
      ASSERT_EQ(m.dc->EndDoc(), 1);
    }
    std::vector<std::string> got;
    for (const PdfWord& w : ReadPdfWords(dir.Sys("s.pdf"))) got.push_back(w.text);
    EXPECT_EQ(got, r.words);
  }
  // Puts the defaults back, so tests that run later do not meet this test's addresses.
  SetSiteAddr(2, nullptr);
  SetSiteAddr(5, nullptr);
  EXPECT_EQ(SiteAddr(1), SiteAddr(3)) << "every mark but 2 is the maker's";
  EXPECT_EQ(SiteAddr(0), u"");
}

TEST(PageHeader, AddressesComeFromTheEnvironmentWhenSet) {
  // The variable belongs to the whole process, so it is removed again below. It changes mark 2
  // alone; mark 1 keeps its own default.
  setenv("ZELV_SITE_PRODUCT", "erp.example.org", 1);
  SetSiteAddr(2, nullptr);  // back to the default, which the environment now gives
  EXPECT_EQ(SiteAddr(2), u"erp.example.org");
  EXPECT_EQ(SiteAddr(1), u"www.zelvarine.com");
  unsetenv("ZELV_SITE_PRODUCT");
  // Resets the address once more with the variable gone, so the built-in default is what later
  // tests find.
  SetSiteAddr(2, nullptr);
  EXPECT_EQ(SiteAddr(2), u"www.zelvarine.com");
}

TEST(PageHeader, CallersFontAndColoursSurviveTheHeader) {
  TempDir dir;
  Made m = FilePrinter(dir, "c.pdf");
  DeCon2& dc = *m.dc;
  dc.SetPagHdr(u"Kept", 1, 2);
  dc.SetMargins(20, 15, 20, 15, 100, 100);
  ASSERT_EQ(dc.StartDoc(u"c"), 1);
  ASSERT_EQ(dc.StartPag(), 1);
  // Differs from the header's Arial in face, height and weight, so a header font left selected
  // could not pass for it.
  HFONT body = dc.GetFnt(u"Liberation Serif", 30, 0, 700, 0, 0);
  dc.SelFnt(body);
  dc.SetTxtClrRgb(200, 0, 0);
  dc.SetBkClrRgb(0, 0, 200);
  ASSERT_EQ(dc.EndPag(), 1);
  EXPECT_EQ(dc.Font(), body);
  // Red sits in the lowest byte and blue in the third: (200, 0, 0) reads as 200 and (0, 0, 200) as
  // 200 << 16. Unequal colours also show a swap of text and background.
  EXPECT_EQ(dc.TxtClr(), 200);
  EXPECT_EQ(dc.BkClr(), 200 << 16);
  EXPECT_EQ(dc.EndDoc(), 1);
}

// ============================================================================
// Documents
// ============================================================================

TEST(PrnDocument, OnlyAFinishedDocumentBecomesTheFile) {
  TempDir dir;
  // An earlier file of the same name shows whether an unfinished document touches it.
  dir.Write("out.pdf", "the previous file");
  {
    Made m = FilePrinter(dir, "out.pdf");
    ASSERT_EQ(m.dc->StartDoc(u"d"), 1);
    ASSERT_EQ(m.dc->StartPag(), 1);
    m.dc->DrawTxt(u"abandoned", 0, 0, 0, 0, 999, 999, -1, 1);
    ASSERT_EQ(m.dc->EndPag(), 1);
  }  // deleted before EndDoc
  EXPECT_EQ(dir.Read("out.pdf"), "the previous file");
  EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"out.pdf"}) << "no temporary left";
  {
    Made m = FilePrinter(dir, "out.pdf");
    OnePage(*m.dc, u"replaced");
    // Looked at while the context still lives, so the temporary must be gone once EndDoc returns,
    // not at deletion.
    EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"out.pdf"});
  }
  EXPECT_NE(FindWord(ReadPdfWords(dir.Sys("out.pdf")), 1, "replaced"), nullptr);
}

TEST(PrnDocument, AFileThatCannotBeWrittenFailsTheDocumentAndKeepsTheOldOne) {
  TempDir dir;
  dir.Write("out.pdf", "the previous file");
  // Files of this process may not grow past 4 KiB for a while: the document's writes fail.
  struct rlimit was;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error that the document can report.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = was;
  // Lowers the soft limit and leaves the hard one, so the process may raise it again without
  // privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int endDoc = -1;
  {
    Made m = FilePrinter(dir, "out.pdf");
    ASSERT_EQ(m.dc->StartDoc(u"big"), 1);
    // Twenty pages of sixty lines, enough to take the PDF past 4096 bytes.
    for (int page = 0; page < 20; ++page) {
      ASSERT_EQ(m.dc->StartPag(), 1);
      for (int line = 0; line < 60; ++line)
        m.dc->DrawTxt(u"A line of a long report that will not fit", 0, line * 60, 0, 0, 9999,
                      9999, -1, 1);
      // Not checked, as a failed write may already show here; EndDoc is where the failure must be
      // reported.
      m.dc->EndPag();
    }
    endDoc = m.dc->EndDoc();
  }
  // The limit holds for every file the process writes, a redirected test log too, so it is lifted
  // before the checks can print anything.
  setrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(endDoc, 0);
  EXPECT_EQ(dir.Read("out.pdf"), "the previous file");
  EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"out.pdf"}) << "no temporary left";
}

TEST(PrnDocument, OneDocumentPerContextAndNoPagesNoFile) {
  TempDir dir;
  Made m = FilePrinter(dir, "none.pdf");
  DeCon2& dc = *m.dc;
  EXPECT_EQ(dc.EndDoc(), 0) << "no document started";
  ASSERT_EQ(dc.StartDoc(u"empty"), 1);
  EXPECT_EQ(dc.StartDoc(u"again"), 0) << "already open";
  // A document without pages still ends with success; what is missing is the file.
  EXPECT_EQ(dc.EndDoc(), 1);
  EXPECT_FALSE(dir.Exists("none.pdf")) << "a document without pages prints nothing";
  EXPECT_TRUE(Files(dir.Path()).empty());
  // After EndDoc the context refuses a new document, and with none open the page calls return 0
  // too.
  EXPECT_EQ(dc.StartDoc(u"second"), 0) << "the context served its job";
  EXPECT_EQ(dc.StartPag(), 0);
  EXPECT_EQ(dc.EndPag(), 0);
}

TEST(PrnDocument, PrintersThatCannotBeOpened) {
  TempDir dir;
  FakeSpooler sp;  // no printers at all
  // Each name fails at a different point: the queue lookup, the folder, the file part, or the name
  // itself.
  struct Row {
    std::u16string name;
    const char* note;
  } rows[] = {
      {u"Nowhere", "no such queue"},
      {u"FILE:" + FromUtf8(dir.Sys("missing/out.pdf")), "a folder that does not exist"},
      {u"FILE:", "a file printer without a file"},
      {u"FILE:" + FromUtf8(dir.Path()) + u"/", "a folder, not a file"},
      {u"", "empty"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The last page of 40 is there to show below that it survives although the printer did not
    // open.
    Made m = Printer(r.name, 0, 14, 1480, 2100, 1, 40);
    ASSERT_NE(m.dc, nullptr) << "a context all the same";
    EXPECT_EQ(m.ok, 0);
    EXPECT_EQ(m.dc->GetHdc(), nullptr);
    EXPECT_EQ(m.dc->IsPrn(), 1) << "the flag stays while the metrics are 0";
    EXPECT_EQ(m.dc->GetPagTo(), 40);
    // These two calls have no result to check; the test is that a context without a device takes
    // them without crashing.
    m.dc->SetMargins(10, 10, 10, 10, 10, 10);
    m.dc->DrawTxt(u"x", 0, 0, 0, 0, 10, 10, -1, 0);
    EXPECT_EQ(m.dc->StartDoc(u"x"), 0);
    EXPECT_EQ(m.dc->EndPag(), 0);
  }
  DevCon* dc = PrnNvoDevCon(nullptr, nullptr, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0, nullptr);
  ASSERT_NE(dc, nullptr) << "a null printer and a null ok";
  delete dc;
}

TEST(PrnDocument, FileNamesTheWaysUsersWriteThem) {
  TempDir dir;
  std::string back = dir.Path();
  // Turns every separator, not just the last, into a backslash.
  std::replace(back.begin(), back.end(), '/', '\\');
  // The printer name as written and the file it must produce. In the URI row %20 has to become a
  // space.
  struct Row {
    std::u16string name;
    const char* file;
    const char* note;
  } rows[] = {
      {u"file:" + FromUtf8(dir.Sys("lower.pdf")), "lower.pdf", "the prefix in any case"},
      {u"FILE:" + FromUtf8(back) + u"\\back.pdf", "back.pdf", "backslashes"},
      {u"FILE://" + FromUtf8(dir.Sys("uri%20name.pdf")), "uri name.pdf", "a file URI"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    {
      // Uses Printer, because FilePrinter would put its own plain prefix in front.
      Made m = Printer(r.name);
      ASSERT_EQ(m.ok, 1);
      OnePage(*m.dc);
    }
    EXPECT_TRUE(dir.Exists(r.file));
  }
}

// ============================================================================
// Jobs on spooler queues
// ============================================================================

TEST(PrnQueue, JobCarriesTheSettingsAndTheDocument) {
  FakeSpooler sp;
  sp.dests = {{"Accounts", "ipp://printhost/ipp/print", kPrnAttrLocal}};
  {
    // Copies 3, last page 0, monochrome and collated, in Printer's order; each setting must turn
    // up among the job's options.
    Made m = Printer(u"Accounts", 0, 3, 2100, 2970, 3, 0, 1, 1);
    ASSERT_EQ(m.ok, 1);
    ASSERT_EQ(m.dc->StartDoc(u"Invoice 42"), 1);
    ASSERT_EQ(m.dc->StartPag(), 1);
    ASSERT_EQ(m.dc->EndPag(), 1);
    ASSERT_EQ(m.dc->StartPag(), 1);
    ASSERT_EQ(m.dc->EndPag(), 1);
    EXPECT_TRUE(sp.jobs.empty()) << "nothing is sent before the document ends";
    ASSERT_EQ(m.dc->EndDoc(), 1);
  }
  ASSERT_EQ(sp.jobs.size(), 1u);
  const FakeJob& j = sp.jobs[0];
  EXPECT_EQ(j.queue, "Accounts");
  EXPECT_EQ(j.title, "Invoice 42");
  EXPECT_EQ(j.Option("media"), "iso_a4_210x297mm");
  EXPECT_EQ(j.Option("print-scaling"), "none");
  EXPECT_EQ(j.Option("copies"), "3");
  EXPECT_EQ(j.Option("collate"), "true");
  EXPECT_EQ(j.Option("print-color-mode"), "monochrome");
  // rfind with start 0 can match at the beginning alone, so this tests the prefix.
  EXPECT_EQ(j.bytes.rfind("%PDF", 0), 0u);
  // The fake keeps the bytes it was sent, so they can be examined after the file itself is gone.
  EXPECT_EQ(access(j.file.c_str(), F_OK), -1) << "the spooled file is removed";
  TempDir dir;
  dir.Write("job.pdf", j.bytes);
  PdfInfo info = ReadPdfInfo(dir.Sys("job.pdf"));
  // Two pages, not six: the three copies travel as an option and are not repeated in the document.
  EXPECT_EQ(info.pages, 2);
  EXPECT_NEAR(info.width, 595.276, 0.01);
}

TEST(PrnQueue, SingleColourCopyHasNoCopyOptions) {
  FakeSpooler sp;
  sp.dests = {{"Accounts", "", 0}};
  {
    // Landscape with copies 0, which counts as a single copy and so adds no option.
    Made m = Printer(u"Accounts", 1, 3, 2100, 2970, 0);
    OnePage(*m.dc);
  }
  ASSERT_EQ(sp.jobs.size(), 1u);
  EXPECT_FALSE(sp.jobs[0].Has("copies"));
  EXPECT_FALSE(sp.jobs[0].Has("print-color-mode"));
  EXPECT_EQ(sp.jobs[0].Option("media"), "iso_a4_210x297mm") << "media is named portrait";
  EXPECT_EQ(sp.jobs[0].title, "doc");
}

TEST(PrnQueue, UnprintableEdgesShrinkTheDeviceAndShiftTheDrawing) {
  FakeSpooler sp;
  sp.dests = {{"Edges", "", 0}};
  // Hundredths of a millimetre, in the order left, right, top, bottom. The printable area is then
  // 210 - 8 = 202 by 297 - 10 = 287 mm.
  sp.margins = {500, 300, 400, 600};  // 5, 3, 4, 6 mm
  std::string bytes;
  {
    Made m = Printer(u"Edges", 0, 3, 2100, 2970);
    int x = 0, y = 0;
    m.dc->GetDevDim(&x, &y, 2);
    EXPECT_EQ(x, 202);
    EXPECT_EQ(y, 287);
    m.dc->GetDevDim(&x, &y, 0);
    // 202 mm in dots, cut to a whole number: 4771.
    EXPECT_EQ(x, 20200 * 600 / 2540);
    m.dc->SetMargins(20, 20, 20, 20, 10, 10);
    int l, r, t, b;
    m.dc->GetInnerMargins(&l, &r, &t, &b);
    // Half of the unprintable total comes off each asked margin: 20 - 8 / 2 = 16 across and 20 -
    // 10 / 2 = 15 down.
    EXPECT_EQ(l, 16) << "the unprintable 8 mm split 4 and 4";
    EXPECT_EQ(t, 15);
    ASSERT_EQ(m.dc->StartDoc(u"e"), 1);
    ASSERT_EQ(m.dc->StartPag(), 1);
    m.dc->SelFnt(m.dc->GetFnt(u"Arial", 8, 0, 0, 0, 0));
    m.dc->DrawTxt(u"Edge", 0, 0, 0, 0, 100, 100, -1, 1);
    ASSERT_EQ(m.dc->EndPag(), 1);
    ASSERT_EQ(m.dc->EndDoc(), 1);
  }
  ASSERT_EQ(sp.jobs.size(), 1u);
  TempDir dir;
  dir.Write("e.pdf", sp.jobs[0].bytes);
  std::vector<PdfWord> words = ReadPdfWords(dir.Sys("e.pdf"));
  const PdfWord* w = FindWord(words, 1, "Edge");
  ASSERT_NE(w, nullptr);
  // Drawing starts at the printable corner, so the 5 mm edge is added to the inner 16. That makes
  // 21 mm, not the 20 asked, because the edges are uneven; down the page it is 4 + 15 = 19.
  EXPECT_NEAR(w->xMin, (5 + 16) * 72 / 25.4, 1.0) << "edge plus the margin inside";
  EXPECT_NEAR(w->yMin, (4 + 15) * 72 / 25.4, 1.5);
}

TEST(PrnQueue, PrintersDefaultPaperWhenTheCallerNamesNone) {
  FakeSpooler sp;
  sp.dests = {{"Letters", "", 0}};
  // Hundredths of a millimetre: 215.9 by 279.4 mm is letter paper. A file printer given the same
  // empty paper uses A4.
  sp.defaults["Letters"] = {21590, 27940, true};
  {
    Made m = Printer(u"Letters", 0, 0, 0, 0);
    OnePage(*m.dc);
  }
  ASSERT_EQ(sp.jobs.size(), 1u);
  EXPECT_EQ(sp.jobs[0].Option("media"), "na_letter_8.5x11in");
}

TEST(PrnQueue, RefusedAndEmptyJobs) {
  FakeSpooler sp;
  sp.dests = {{"Q", "", 0}};
  // The pages succeed all the same, since the spooler is first asked when the document ends.
  sp.refuse = true;
  std::string spooled;
  {
    Made m = Printer(u"Q");
    ASSERT_EQ(m.dc->StartDoc(u"r"), 1);
    ASSERT_EQ(m.dc->StartPag(), 1);
    ASSERT_EQ(m.dc->EndPag(), 1);
    EXPECT_EQ(m.dc->EndDoc(), 0) << "the spooler's refusal is the document's failure";
  }
  sp.refuse = false;
  {
    Made m = Printer(u"Q");
    ASSERT_EQ(m.dc->StartDoc(u"empty"), 1);
    // An empty document is a success that sends no job, as with the file printer.
    EXPECT_EQ(m.dc->EndDoc(), 1);
  }
  {
    Made m = Printer(u"Q");
    ASSERT_EQ(m.dc->StartDoc(u"dropped"), 1);
    ASSERT_EQ(m.dc->StartPag(), 1);
    ASSERT_EQ(m.dc->EndPag(), 1);
  }
  EXPECT_TRUE(sp.jobs.empty()) << "neither an empty nor an abandoned document is sent";
}

}  // namespace
