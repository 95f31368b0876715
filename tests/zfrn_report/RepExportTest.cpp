// Exporting a report: the option table, the page range, and the HTML file read back by
// xmllint as HTML with the report's cells.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "RepFixture.h"
#include "support/TempDir.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {

// The output of a shell command line; status -1 when it could not run.
std::string Shell(const std::string& cmd, int* status) {
  std::string out;
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) {
    *status = -1;
    return out;
  }
  char buf[512];
  while (fgets(buf, sizeof buf, f)) out += buf;
  *status = pclose(f);
  return out;
}

// The bytes of a text file the export writes: UTF-16 little-endian after its mark.
std::string Utf16File(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

class RepExportTest : public RepTest {
protected:
  void TearDown() override {
    for (EXml* e : elms_) Frn().xml->DelElm(e);
    RepTest::TearDown();
  }
  // A report of a header and n rows on ten-line pages (nine rows a page).
  GrpR* Report(int rows) {
    GrpR* rep = NewRep(u"<grp dim='-1,10,10,20'><txt>Head</txt><br exe='hdr'/>"
                       u"<txt>row</txt><br exe='row'/></grp>");
    rep->SetPrm(u"sizeY", 520);  // 32 mm of page run: ten lines of 16 at 5 per mm
    rep->SetPrm(u"borderT", 100);
    rep->SetPrm(u"borderB", 100);
    rep->SetPrm(u"pagFy", 100);
    rep->RunSec(u"hdr");
    for (int i = 0; i < rows; ++i) rep->RunSec(u"row");
    return rep;
  }
  // An option list of the texts, and an empty result element.
  EXml* Options(const std::vector<std::u16string>& texts) {
    EXml* o = Frn().xml->NvoElm();
    elms_.push_back(o);
    for (const auto& t : texts) o->AddChild(u"o", t.c_str());
    return o;
  }
  EXml* Result() {
    EXml* r = Frn().xml->NvoElm();
    elms_.push_back(r);
    return r;
  }
  std::u16string File(const std::string& name) { return u"file:" + FromUtf8(dir.Sys(name)); }
  // The texts of the innermost cells of an HTML file, one a line, as xmllint reads the
  // file as HTML; status is xmllint's.
  std::string Cells(const std::string& name, int* status) {
    const std::string out = Shell("xmllint --html --nonet --xpath '//td[not(.//td)]' " +
                                  dir.Sys(name) + " 2>&1; echo \"status $?\"", status);
    const size_t at = out.rfind("status ");
    *status = at == std::string::npos ? -1 : std::stoi(out.substr(at + 7));
    std::string cells, word;
    bool tag = false;
    for (size_t i = 0; i < std::min(at, out.size()); ++i) {
      const char c = out[i];
      if (c == '<' || c == '>') {
        tag = c == '<';
        if (!word.empty()) cells += word + "\n";
        word.clear();
      } else if (!tag && c == '&') {
        i = out.find(';', i);  // the CR entities of the line ends
        if (i == std::string::npos) break;
      } else if (!tag && !isspace(static_cast<unsigned char>(c))) {
        word += c;
      } else if (!word.empty()) {
        cells += word + "\n";
        word.clear();
      }
    }
    return cells;
  }
  // What Cells gives for pages of a header and the rows.
  static std::string Expected(const std::vector<int>& pages) {
    std::string e;
    for (int rows : pages) {
      e += "Head\n";
      for (int i = 0; i < rows; ++i) e += "row\n";
    }
    return e;
  }

  TempDir dir;
  std::vector<EXml*> elms_;
};

TEST_F(RepExportTest, HtmlFileHoldsTheCellsOfTheChosenPages) {
  GrpR* rep = Report(15);  // pages of 9 and 6 rows
  EXml* result = Result();
  EXPECT_EQ(rep->ExportRep(Options({File("all.html"), u"format:html"}), result), 1);
  EXPECT_EQ(U16(result->GetVal()), u"ok");
  EXPECT_EQ(rep->PagCount(), 2) << "the page being filled was stored first";
  int status = -1;
  EXPECT_EQ(Cells("all.html", &status), Expected({9, 6}));
  EXPECT_EQ(status, 0) << "xmllint reads the file as HTML";
  EXPECT_EQ(rep->GetPrm(u"pagF"), 1);
  EXPECT_EQ(rep->GetPrm(u"pagL"), 9999) << "the range's defaults are stored back";

  rep->SetPrm(u"pagF", 2);
  rep->ExportRep(Options({File("second.html"), u"format:html"}), Result());
  EXPECT_EQ(Cells("second.html", &status), Expected({6}));
}

TEST_F(RepExportTest, OptionsReadInOrder) {
  const struct {
    std::vector<std::u16string> options;  // "@" stands for the file option
    int answer;
    bool file;
    const char* note;
  } rows[] = {
      {{u"clipboard"}, 0, false, "the clipboard alone: nothing written"},
      {{u"format:html"}, 0, false, "no file option"},
      {{u"clipboard", u"@"}, 1, true, "a later file option takes the file back"},
      {{u"@", u"format:text13"}, 1, true, "text"},
      {{u"@", u"format:htm"}, 1, true, "a short format text is no option"},
  };
  GrpR* rep = Report(3);
  int i = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    const std::string name = "out" + std::to_string(i++) + ".txt";
    std::vector<std::u16string> options = r.options;
    for (auto& o : options) {
      if (o == u"@") o = File(name);
    }
    EXml* result = Result();
    EXPECT_EQ(rep->ExportRep(Options(options), result), r.answer);
    EXPECT_EQ(U16(result->GetVal()), r.answer ? u"ok" : u"");
    EXPECT_EQ(dir.Exists(name), r.file);
  }
}

TEST_F(RepExportTest, TextFormatsEndTheirLinesAndPages) {
  GrpR* rep = Report(2);
  const struct {
    std::vector<std::u16string> options;
    const char16_t* expected;
    const char* note;
  } rows[] = {
      {{u"format:text13"}, u"Head \rrow \rrow \r\r", "CR line ends"},
      {{}, u"Head \r\nrow \r\nrow \r\n\r\n", "CR LF line ends by default"},
  };
  int i = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    const std::string name = "t" + std::to_string(i++) + ".txt";
    std::vector<std::u16string> options{File(name)};
    options.insert(options.end(), r.options.begin(), r.options.end());
    ASSERT_EQ(rep->ExportRep(Options(options), Result()), 1);
    EXPECT_EQ(dir.Read(name), Utf16File(r.expected));
  }
}

TEST_F(RepExportTest, RefusedTargetsAndEmptyReportsWriteNothing) {
  GrpR* rep = Report(1);
  EXml* result = Result();
  EXPECT_EQ(rep->ExportRep(Options({u"file:../outside.html"}), result), 0);
  EXPECT_EQ(U16(result->GetVal()), u"");
  rep->ClrPags();
  EXPECT_EQ(rep->ExportRep(Options({File("empty.html")}), result), 0);
  EXPECT_FALSE(dir.Exists("empty.html"));
}

}  // namespace
