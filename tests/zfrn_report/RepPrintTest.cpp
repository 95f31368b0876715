// Printing a report: real PDF files from the platform's file printer (pdfinfo, pdftotext)
// for the pages, papers and scales, and a recording printer context for the job itself.
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RepFixture.h"
#include "support/PdfText.h"
#include "support/TempDir.h"
#include "tables/Slots.h"

namespace {

// Printer contexts: the platform's own, or recording ones that outlive their deletion so
// that a test can read what the job did.
class PrnWin : public ElmTestWin {
public:
  bool recording = false;
  int dlgOk = 1;          // the print dialog's answer
  int pagesOk = -1;       // handed to each recording context
  // One request for a printer context. A dialog request has no setup flag of its own and is noted
  // with 0.
  struct Req {
    bool dialog;
    std::u16string printer;
    int showSetup, landscape, paper, width, length;
  };
  std::vector<Req> reqs;
  std::vector<std::unique_ptr<RecordingDevCon>> jobs;  // deleted recording contexts
  int deletedPrinters = 0;

  DevCon* NvoPrnDevCon(Zwnd* w, const zchar* printer, int setup, int landscape, int paper,
                       int width, int length, int reserved, int color, int collate, int copies,
                       int lastPage, int* ok) override {
    // Requests are noted before the two kinds part, so tests that print real files can check the
    // sizes too. When recording, ok is left as the caller set it.
    reqs.push_back({false, printer ? printer : u"", setup, landscape, paper, width, length});
    if (!recording) {
      return zapi::PrnNvoDevCon(w, printer, setup, landscape, paper, width, length, reserved,
                                color, collate, copies, lastPage, ok);
    }
    return Recorded();
  }
  DevCon* NvoPrnDlgDevCon(HWND, const zchar* printer, int landscape, int paper, int width,
                          int length, int, int, int, int, int* ok) override {
    // No dialog is shown and the context is a recording one whatever the mode. A cancelled dialog,
    // dlgOk 0, still hands out a context, which the job has to give back.
    reqs.push_back({true, printer ? printer : u"", 0, landscape, paper, width, length});
    *ok = dlgOk;
    return Recorded();
  }
  void DelDevCon(DevCon* dc) override {
    // A recording context is moved to jobs instead of being deleted, so its counts can be read
    // afterwards. The return must follow the erase at once, because erasing ends the validity of
    // the loop's iterators.
    for (RecordingDevCon* p : live_) {
      if (p == dc) {
        ++deletedPrinters;
        jobs.emplace_back(p);
        live_.erase(std::find(live_.begin(), live_.end(), p));
        return;
      }
    }
    // Real printer contexts are counted and deleted here; a null one and those that are not for a
    // printer go on to the base class.
    if (dc && dc->IsPrn()) {
      ++deletedPrinters;
      delete dc;
      return;
    }
    ElmTestWin::DelDevCon(dc);
  }
  ~PrnWin() override {
    // Contexts that were not given back are still in live_, the others belong to jobs, so each one
    // is freed once.
    for (RecordingDevCon* p : live_) delete p;
  }

private:
  DevCon* Recorded() {
    auto* dc = new RecordingDevCon;
    dc->pagesOk = pagesOk;
    live_.push_back(dc);
    return dc;
  }
  std::vector<RecordingDevCon*> live_;
};

class RepPrintTest : public RepTest {
protected:
  void SetUp() override {
    RepTest::SetUp();
    // From here on the report gets its printer contexts from prn, so each test can choose between
    // real files and recorded jobs.
    Frn().win = &prn;
  }
  // A report of a header and n rows on ten-line pages of letter paper.
  GrpR* Report(int rows) {
    GrpR* rep = NewRep(u"<grp dim='-1,-1,10,20'><txt>Head</txt><br exe='hdr'/>"
                       u"<txt>row</txt><br exe='row'/></grp>");
    rep->SetRepPage(nullptr, 1, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    nullptr);
    // The pages are filled at one height and printed at another. 52 mm less two margins of 10 is
    // 32 mm, room for ten lines. Setting the letter height afterwards does not break the stored
    // pages anew, so the row counts stay easy to foresee.
    rep->SetPrm(u"sizeY", 520);  // the page run fills 32 mm: ten lines of 16 at 5 per mm
    rep->SetPrm(u"pagFy", 100);
    rep->RunSec(u"hdr");
    for (int i = 0; i < rows; ++i) rep->RunSec(u"row");
    rep->StorePag(rep->PagCount() - 1);
    rep->SetPrm(u"sizeY", 2794);  // but prints on letter
    return rep;
  }
  std::u16string FilePrinter(const std::string& name) {
    // The FILE: prefix makes the platform's file printer write a PDF to the path behind it.
    return u"FILE:" + FromUtf8(dir.Sys(name));
  }
  PrnWin prn;
  TempDir dir;
};

TEST_F(RepPrintTest, EveryPagePrintsWithItsHeader) {
  GrpR* rep = Report(60);
  ASSERT_EQ(rep->PagCount(), 7);
  EXPECT_EQ(rep->PrintRep(FilePrinter("rep.pdf").c_str(), 0), 1);
  const PdfInfo info = ReadPdfInfo(dir.Sys("rep.pdf"));
  ASSERT_TRUE(info.read) << "pdfinfo (poppler-utils) reads the file";
  EXPECT_EQ(info.pages, 7);
  const std::vector<PdfWord> words = ReadPdfWords(dir.Sys("rep.pdf"));
  int rows = 0;
  for (int p = 1; p <= 7; ++p) {
    SCOPED_TRACE(p);
    const PdfWord* head = FindWord(words, p, "Head");
    ASSERT_NE(head, nullptr);
    for (const PdfWord& w : words) {
      if (w.page != p || w.text != "row") continue;
      ++rows;
      // The vertical position grows downwards in the word list, so a larger yMin is lower on the
      // page.
      EXPECT_GT(w.yMin, head->yMin) << "the header stands above the rows";
    }
  }
  EXPECT_EQ(rows, 60);
  ASSERT_FALSE(prn.reqs.empty());
  EXPECT_EQ(prn.reqs[0].width, 2159);
  EXPECT_EQ(prn.reqs[0].length, 2794);
  EXPECT_EQ(prn.deletedPrinters, 1);
}

TEST_F(RepPrintTest, PapersAndLandscapeGiveTheirPageSizes) {
  // The sizes are in points, 72 to the inch: 215.9 mm are 8.5 inches or 612 points, 279.4 mm give
  // 792 and 355.6 mm give 1008.
  const struct {
    int paper, landscape;
    double w, h;
    const char* note;
  } rows[] = {
      {1, 0, 612, 792, "letter"},
      {2, 0, 612, 1008, "legal"},
      {1, 1, 792, 612, "letter, landscape"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    GrpR* rep = Report(3);
    rep->SetPrm(u"paper", r.paper);
    // Writing the paper code does not change the height, so legal needs its own. The width is the
    // same as that of letter.
    if (r.paper == 2) rep->SetPrm(u"sizeY", 3556);
    rep->SetPrm(u"landscape", r.landscape);
    const std::string file = std::string(r.note) + ".pdf";
    rep->PrintRep(FilePrinter(file).c_str(), 0);
    const PdfInfo info = ReadPdfInfo(dir.Sys(file));
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, r.w, 0.5);
    EXPECT_NEAR(info.height, r.h, 0.5);
  }
}

TEST_F(RepPrintTest, TheRangeChoosesThePagesAndUnsetEndsAreStoredBack) {
  // 100 rows at nine a page are eleven full pages and one with a single row.
  GrpR* rep = Report(100);  // 12 pages
  ASSERT_EQ(rep->PagCount(), 12);
  prn.recording = true;
  rep->PrintRep(u"any", 0);
  ASSERT_EQ(prn.jobs.size(), 1u);
  EXPECT_EQ(prn.jobs[0]->pagesStarted, 12);
  EXPECT_EQ(prn.jobs[0]->pagesEnded, 12);
  // Printing with an open range leaves 1 and 9999 in the settings, where an unset last page reads
  // 999. Later prints on the same group start from these stored values.
  EXPECT_EQ(rep->GetPrm(u"pagF"), 1);
  EXPECT_EQ(rep->GetPrm(u"pagL"), 9999);

  rep->SetPrm(u"pagF", 3);
  rep->SetPrm(u"pagL", 4);
  rep->PrintRep(u"any", 0);
  ASSERT_EQ(prn.jobs.size(), 2u);
  EXPECT_EQ(prn.jobs[1]->pagesStarted, 2);

  // A range that ends before it starts is not turned round: no page is printed, but the document
  // is still opened and closed.
  rep->SetPrm(u"pagF", 3);
  rep->SetPrm(u"pagL", 2);
  rep->PrintRep(u"any", 0);
  ASSERT_EQ(prn.jobs.size(), 3u);
  EXPECT_EQ(prn.jobs[2]->pagesStarted, 0) << "nothing printed";
  EXPECT_EQ(prn.jobs[2]->docs.size(), 1u) << "yet the job starts";
  EXPECT_EQ(prn.jobs[2]->docsEnded, 1) << "and ends";
}

TEST_F(RepPrintTest, ThePrintedRangeInAFile) {
  GrpR* rep = Report(60);
  rep->SetPrm(u"pagF", 2);
  rep->SetPrm(u"pagL", 3);
  rep->PrintRep(FilePrinter("range.pdf").c_str(), 0);
  EXPECT_EQ(ReadPdfInfo(dir.Sys("range.pdf")).pages, 2);
}

TEST_F(RepPrintTest, TheJobIsNamedByTheDocumentOrTheProduct) {
  const struct {
    const char16_t* exeT;  // null: unset
    const char16_t* docName;
    const char16_t* job;
  } rows[] = {
      {nullptr, nullptr, u"RepOrvath"},
      {u"1", nullptr, u"RepZelvarine"},
      {u"2", nullptr, u"RepOrvath"},
      {u"", nullptr, u"RepOrvath"},
      {u"1", u"Invoices", u"Invoices"},
  };
  prn.recording = true;
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.job));
    // The key is erased first so that the rows with a null see it unset, not with the value of the
    // row before. A document name wins over whatever the key says.
    wnd.cfg.erase(u"start/exeT");
    if (r.exeT) wnd.cfg[u"start/exeT"] = r.exeT;
    GrpR* rep = Report(1);
    if (r.docName) {
      rep->SetRepPage(nullptr, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, r.docName);
    }
    prn.jobs.clear();
    rep->PrintRep(u"any", 0);
    ASSERT_EQ(prn.jobs.size(), 1u);
    ASSERT_EQ(prn.jobs[0]->docs.size(), 1u);
    EXPECT_EQ(prn.jobs[0]->docs[0], r.job);
  }
}

TEST_F(RepPrintTest, AFactorOfZeroPrintsAtTheScaleTheSettingsReport) {
  // A fresh group's factors are 0 until a setting gives them.
  GrpR* fresh = NewRep(u"<grp dim='-1,-1,10,20'><txt>Head</txt><br exe='hdr'/>"
                       u"<txt>row</txt><br exe='row'/></grp>");
  fresh->SetPrm(u"paper", 1);
  fresh->SetPrm(u"sizeX", 2159);
  fresh->SetPrm(u"sizeY", 2794);
  fresh->SetPrm(u"borderL", 100);  // words at the paper's edge would be cut
  fresh->SetPrm(u"borderT", 100);
  fresh->RunSec(u"hdr");
  fresh->RunSec(u"row");
  fresh->StorePag(0);
  // The setting reads 50 while the factor behind it is still 0. Writing the 50 back gives 50 / 50
  // x 100 = 100, the same scale that a factor of 0 prints at, so reading and rewriting the
  // settings must not change the print.
  const int pct = fresh->GetPrm(u"pagFx");
  EXPECT_EQ(pct, 50);
  prn.recording = true;
  fresh->PrintRep(u"any", 0);
  ASSERT_EQ(prn.jobs.size(), 1u);
  EXPECT_EQ(prn.jobs[0]->margins.scaleX, 100) << "a factor of 0 prints as 100";
  EXPECT_EQ(prn.jobs[0]->margins.scaleY, 100);
  EXPECT_EQ(prn.jobs[0]->pagesStarted, 1);

  // The same report with the factor the settings report, set back: the same print.
  prn.recording = false;
  // This file has to be printed before the factors are written, since afterwards the 0 is gone.
  fresh->PrintRep(FilePrinter("zero.pdf").c_str(), 0);
  fresh->SetPrm(u"pagFx", pct);
  fresh->SetPrm(u"pagFy", fresh->GetPrm(u"pagFy"));
  fresh->PrintRep(FilePrinter("set.pdf").c_str(), 0);
  const auto a = ReadPdfWords(dir.Sys("zero.pdf")), b = ReadPdfWords(dir.Sys("set.pdf"));
  // Equal sizes are required because the loop indexes both lists by the first, and the next check
  // keeps an empty list from passing without any comparison.
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].text, b[i].text);
    EXPECT_NEAR(a[i].xMin, b[i].xMin, 0.01);
    EXPECT_NEAR(a[i].yMin, b[i].yMin, 0.01);
  }
}

TEST_F(RepPrintTest, MarginsGoToTheContextInWholeMillimetres) {
  GrpR* rep = Report(1);
  rep->SetPrm(u"borderL", 155);
  rep->SetPrm(u"borderT", 99);
  rep->SetPrm(u"pagFx", 200);
  prn.recording = true;
  rep->PrintRep(u"any", 0);
  ASSERT_EQ(prn.jobs.size(), 1u);
  // The tenths are cut off, not rounded: 15.5 mm becomes 15 and 9.9 mm becomes 9.
  EXPECT_EQ(prn.jobs[0]->margins.left, 15);
  EXPECT_EQ(prn.jobs[0]->margins.top, 9);
  EXPECT_DOUBLE_EQ(prn.jobs[0]->margins.scaleX, 25.0) << "50 / 200 % x 100";
}

TEST_F(RepPrintTest, TheDialogOrTheNamedPrinterWithItsSetup) {
  GrpR* rep = Report(1);
  prn.recording = true;
  rep->PrintRep(nullptr, 0);
  rep->PrintRep(u"", 0);
  rep->PrintRep(u"lp", 1);
  // The group's prompt is set after the third print, so that one shows the argument working alone
  // and the fourth shows the prompt working with an argument of 0.
  rep->Prompt = 1;
  rep->PrintRep(u"lp", 0);
  ASSERT_EQ(prn.reqs.size(), 4u);
  EXPECT_TRUE(prn.reqs[0].dialog);
  EXPECT_TRUE(prn.reqs[1].dialog) << "an empty name is no printer";
  EXPECT_FALSE(prn.reqs[2].dialog);
  EXPECT_EQ(prn.reqs[2].showSetup, 1);
  EXPECT_EQ(prn.reqs[3].showSetup, 1) << "the group's own prompt";
}

TEST_F(RepPrintTest, ACancelledDialogOrAFailingPagePrintsNoMore) {
  // 31 lines need four pages, so stopping after two is a real break in the middle of the job.
  GrpR* rep = Report(30);
  prn.recording = true;
  prn.dlgOk = 0;
  EXPECT_EQ(rep->PrintRep(nullptr, 0), 1);
  ASSERT_EQ(prn.jobs.size(), 1u);
  EXPECT_TRUE(prn.jobs[0]->docs.empty()) << "the context is deleted unused";

  prn.dlgOk = 1;
  prn.pagesOk = 2;
  rep->PrintRep(nullptr, 0);
  ASSERT_EQ(prn.jobs.size(), 2u);
  EXPECT_EQ(prn.jobs[1]->pagesStarted, 2);
  EXPECT_EQ(prn.jobs[1]->pagesEnded, 2);
  EXPECT_EQ(prn.jobs[1]->docsEnded, 1) << "the job still ends";
}

TEST_F(RepPrintTest, AReportWithoutPagesPrintsNothing) {
  GrpR* rep = Report(1);
  rep->ClrPags();
  prn.recording = true;
  // The answer is 1 although nothing is printed, so it cannot be used to tell whether pages came
  // out. The printer is not even asked for a context.
  EXPECT_EQ(rep->PrintRep(u"lp", 0), 1);
  EXPECT_TRUE(prn.reqs.empty());
}

}  // namespace
