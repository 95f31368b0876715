// Table text files against Python: "saveTable" read back by the csv module, files written
// by Python read by "loadTable", and an export that cannot replace its file.
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/TempDir.h"
#include "tests/controls_table/PyOracle.h"
#include "tests/controls_table/TblFixture.h"

namespace {

class TblTextTest : public TblTest {
public:
  // The context is pointed at the double once the base fixture is set up, so that the export test
  // can make saving fail through binSaveFails.
  void SetUp() override {
    TblTest::SetUp();
    ctx.Api = api.Tbl();
  }
  // A "saveTable" (kind 14) or "loadTable" (13): the id, the file, the options.
  int Cmd(int kind, const std::string& file, std::initializer_list<const char16_t*> options) {
    // The order of the children is fixed: table id, full path in the temporary folder, then one
    // child per option.
    XmlPtr a(LinkedXml().NvoElm());
    a->AddChild(u"r", u"t");
    a->AddChild(u"r", FromUtf8(dir.Sys(file)).c_str());
    for (const char16_t* o : options) a->AddChild(u"r", o);
    return ctl->ReadValRec(0, 0, 0, 0, 0, nullptr, 0, 0, kind, a.get(), 0, -1);
  }
  std::u16string Cell(int row, const zchar* col) { return Stored(FromUtf8(std::to_string(row)).c_str(), col); }

  XmlTbl* first_ = &LinkedXml();  // its platform double first, so that api is the current one
  ApiTblDouble api;
  TempDir dir;
};

// Python reads the file as UTF-16LE CSV with every field quoted; its rows (empty ones
// left out: LF CR reads as two line ends there) with fields joined by "|".
std::vector<std::string> PyRows(const std::string& path) {
  // The path is the only input line. Opening with newline='' leaves the line ends to the csv
  // module, and line breaks inside a field are written as a backslash and n, so each row comes
  // back as a single line.
  return PyOracle(
      "import sys, csv\npath = open(sys.argv[1]).read().strip()\n"
      "rows = [r for r in csv.reader(open(path, encoding='utf-16-le', newline=''), quoting=csv.QUOTE_ALL) if r]\n"
      "open(sys.argv[2], 'w', encoding='utf-8').write(''.join('|'.join(r).replace('\\n', '\\\\n') + '\\n' for r in rows))\n",
      {path});
}

TEST_F(TblTextTest, QuotedExportsReadBackThroughCsvWithEachLineEnd) {
  Apply({Col({{u"id", u"a"}, {u"name", u"First"}}), Col({{u"id", u"b"}})}, {{u"id", u"t"}});
  // The tree is built directly so that the quotes and the line break reach the cells without any
  // escaping in XML text.
  XmlPtr data(LinkedXml().NvoElm());
  EXml* r0 = data->AddChild(u"r", nullptr);
  r0->SetAttVal(u"a", u"plain");
  r0->SetAttVal(u"b", u"with, comma");
  EXml* r1 = data->AddChild(u"r", nullptr);
  r1->SetAttVal(u"a", u"say \"hi\"");
  r1->SetAttVal(u"b", u"two\nlines");
  ctl->SetValXml(data.get());
  // The numbers are decimal character codes: 13_10 is CR LF and 10_13 the reverse. Whatever the
  // line end, Python must see the same rows.
  for (const char16_t* eof : {u"EOF:13_10", u"EOF:10_13", u"EOF:10", u"EOF:13"}) {
    SCOPED_TRACE(ToUtf8(eof));
    ASSERT_EQ(Cmd(14, "out.csv", {u"quot:Y", eof, u"head:1"}), 1);
    const std::vector<std::string> rows = PyRows(dir.Sys("out.csv"));
    ASSERT_GE(rows.size(), 3u) << "python3 read the file";
    // The second column has no name, so its title comes out as B, the capital of its id.
    EXPECT_EQ(rows[0], "First|B") << "the titles line";
    EXPECT_EQ(rows[1], "plain|with, comma");
    EXPECT_EQ(rows[2], "say \"hi\"|two\\nlines");
  }
  const std::string bytes = dir.Read("out.csv");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_NE(bytes.substr(0, 2), "\xFF\xFE") << "no byte-order mark";
  ASSERT_EQ(Cmd(14, "raw.csv", {}), 1);
  std::u16string raw;
  const std::string b = dir.Read("raw.csv");
  // The low byte comes first: 70 00 in hex becomes 0x0070, the letter p. The loop bound leaves out
  // an odd last byte.
  for (size_t i = 0; i + 1 < b.size(); i += 2) raw += static_cast<char16_t>(static_cast<uint8_t>(b[i]) | (static_cast<uint8_t>(b[i + 1]) << 8));
  // Without quoting, the comma and the line break inside the values stand bare, so this form
  // cannot be split back into the same cells.
  EXPECT_EQ(raw, u"plain,with, comma\rsay \"hi\",two\nlines\r") << "without options: raw values, CR ends";
}

TEST_F(TblTextTest, AnExportThatCannotReplaceItsFileKeepsTheOldBytes) {
  Apply({Col({{u"id", u"a"}})}, {{u"id", u"t"}});
  Load(u"<d><r a='new'/></d>");
  // The file must exist beforehand, because the test is about what a failed save leaves behind.
  dir.Write("keep.csv", "old bytes");
  api.binSaveFails = true;
  EXPECT_EQ(Cmd(14, "keep.csv", {}), 0);
  EXPECT_EQ(dir.Read("keep.csv"), "old bytes");
  api.binSaveFails = false;
  XmlPtr noName(LinkedXml().NvoElm());
  noName->AddChild(u"r", u"t");
  EXPECT_EQ(ctl->ReadValRec(0, 0, 0, 0, 0, nullptr, 0, 0, 14, noName.get(), 0, -1), 0) << "no file name";
  // The same export succeeds once saving works, which shows that the earlier 0 came from the
  // failed save.
  EXPECT_EQ(Cmd(14, "keep.csv", {}), 1);
}

TEST_F(TblTextTest, ExportWritesTitlesDatesFixedRecordsAndSkipsTheAppendableRow) {
  Apply({Col({{u"id", u"d"}, {u"type", u"date"}, {u"name", u"Day"}}), Rec({{u"id", u"f1"}, {u"fixed", u"Y"}})},
        {{u"id", u"t"}});
  Load(u"<d><r d='2024-03-05'/><r d=''/></d>");
  ASSERT_EQ(Cmd(14, "d.csv", {u"date:DD/MM/CCYY", u"title:Report", u"head:2", u"EOF:10"}), 1);
  // Line ends are turned into bars so that the whole file returns as one line, in which each bar
  // stands for one line end.
  const std::vector<std::string> lines =
      PyOracle("import sys\npath = open(sys.argv[1]).read().strip()\n"
               "open(sys.argv[2], 'w').write(open(path, encoding='utf-16-le', newline='').read().replace('\\n', '|'))\n",
               {dir.Sys("d.csv")});
  ASSERT_EQ(lines.size(), 1u);
  // The final empty piece is the loaded row with no date. An appendable row, if written, would add
  // one more bar.
  EXPECT_EQ(lines[0], "Report||Day|05/03/2024||") << "title, an empty line, titles, the two rows";
}

// Files written by Python (UTF-16LE, with and without a byte-order mark).
void PyWrite(const std::string& path, const std::u16string& text, const char* encoding) {
  // The text travels as hex because the input is one line split at blanks; quotes, blanks and line
  // breaks would not survive otherwise. The path itself must hold no blank for the same reason.
  std::string hex;
  // The bytes are taken as unsigned, since a negative char would print as more than two hex digits
  // and be cut by the small buffer.
  for (unsigned char c : ToUtf8(text)) {
    char b[3];
    snprintf(b, sizeof b, "%02x", c);
    hex += b;
  }
  // With "utf-16" Python puts a byte-order mark first, and with "utf-16-le" it does not. Opening
  // with newline='' writes the mixed line ends unchanged.
  PyOracle("import sys\npath, hexed = open(sys.argv[1]).read().split()\n"
           "open(path, 'w', encoding='" + std::string(encoding) + "', newline='').write(bytes.fromhex(hexed).decode('utf-8'))\n"
           "open(sys.argv[2], 'w').write('ok')\n",
           {path + " " + hex});
}

TEST_F(TblTextTest, PythonWrittenFilesImportAsTheyAreTabled) {
  Apply({Col({{u"id", u"a"}}), Col({{u"id", u"b"}}), Col({{u"id", u"c"}, {u"type", u"date"}, {u"fmt", u"DD.MM.CCYY"}})},
        {{u"id", u"t"}});
  // The lines end in CR LF, LF CR, LF and CR, and the last has no end at all. Each pair must count
  // as one line end, or an empty row would shift the row numbers checked below.
  PyWrite(dir.Sys("in.csv"),
          u"skip,me\r\n"
          u"a,\"b,c\",d\r\n"
          u"\"q\"\"uote\",x,5/Ene/24\n\r"
          u"r3,y,31/12/99\n"
          u"r4,z,32/01/24\r"
          u"last,w,12/25/2023",
          "utf-16-le");
  // The date option describes the file, not the column: 31/12/99 is read as day, month and
  // two-digit year and stored as 2099/12/31. A text that does not fit, such as d in the first row,
  // stays as it is.
  ASSERT_EQ(Cmd(13, "in.csv", {u"head:1", u"date:DD/MM/YY"}), 1);
  EXPECT_EQ(Cell(0, u"a"), u"a");
  EXPECT_EQ(Cell(0, u"b"), u"b,c") << "a quoted comma";
  EXPECT_EQ(Cell(0, u"c"), u"d");
  EXPECT_EQ(Cell(1, u"a"), u"q\"uote") << "a doubled quote";
  EXPECT_EQ(Cell(1, u"c"), u"2024/01/05") << "a month name";
  EXPECT_EQ(Cell(2, u"c"), u"2099/12/31");
  EXPECT_EQ(Cell(3, u"c"), u"32/01/24") << "no such day: unchanged";
  EXPECT_EQ(Cell(4, u"a"), u"last") << "a last line without its line end is stored";
  EXPECT_EQ(Cell(4, u"c"), u"12/25/2023") << "month 25: unchanged";
  // The position is set by hand because Cur reads the current cell. It also leaves the row at 1,
  // so the reset checked at the end is visible.
  Field(ctl, TblPeek::kCurRow) = 1;
  Field(ctl, TblPeek::kCurCol) = 2;
  EXPECT_EQ(Cur(1), u"05.01.2024") << "shown in the column's format";

  PyWrite(dir.Sys("mixed.csv"), u"1,2,05/03-24\r\n", "utf-16");
  // The layout mixes a slash and a hyphen just as the value does, so the value is left alone even
  // though it matches.
  ASSERT_EQ(Cmd(13, "mixed.csv", {u"date:DD/MM-YY"}), 1);
  EXPECT_EQ(Cell(0, u"c"), u"05/03-24") << "a mixed layout converts nothing";
  PyWrite(dir.Sys("us.csv"), u"1,2,12-25-2023\r\n", "utf-16");
  ASSERT_EQ(Cmd(13, "us.csv", {u"date:MM-DD-CCYY"}), 1);
  EXPECT_EQ(Cell(0, u"c"), u"2023/12/25");
  EXPECT_EQ(F(TblPeek::kCurRow), 0) << "the position is reset";
}

TEST_F(TblTextTest, AMissingFileChangesNoCellButRelaysOut) {
  Apply({Col({{u"id", u"a"}})}, {{u"id", u"t"}});
  Load(u"<d><r a='kept'/></d>");
  // A row other than 0 is needed for the reset to be seen.
  Field(ctl, TblPeek::kCurRow) = 1;
  // Clearing the log keeps the calls made while loading out of the counts below.
  host.calls.clear();
  // The command reports 1 even though there is no file, so the result does not tell whether
  // anything was read.
  EXPECT_EQ(Cmd(13, "missing.csv", {}), 1);
  EXPECT_EQ(Cell(0, u"a"), u"kept");
  EXPECT_EQ(F(TblPeek::kCurRow), 0);
  EXPECT_EQ(host.Count(u"ResetScroll"), 1);
  EXPECT_GE(host.Count(u"Redraw"), 1);
}

}  // namespace
