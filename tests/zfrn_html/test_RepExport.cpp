// Export of an export tree as XHTML or text, to a file or the clipboard.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/ApiTblDouble.h"
#include "support/RecordingMnjWin.h"
#include "support/TempDir.h"
#include "support/TestText.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/report/RepExport.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace fs = std::filesystem;

namespace {

// A window manager whose clipboard keeps what it is given.
class ClipMnjWin : public RecordingMnjWin {
public:
  int SetClipTxt(const void* data, int length, int format) override {
    Record(kSetClipTxt, format);
    // Reads up to the terminating zero and ignores the length, so the exporter has to pass
    // terminated text.
    text = static_cast<const zchar*>(data);
    (void)length;
    return 1;
  }
  std::u16string text;
};

// The exporter finds its platform tables through Frn(), which is pointed at this fixture's
// members. An export tree is built under root, then written either to a file or to the clipboard
// that win keeps.
struct Export : testing::Test {
  ApiTblDouble api;
  ClipMnjWin win;
  XmlTbl xml{};
  EXml* root = nullptr;
  TempDir scratch;
  fs::path dir;

  void SetUp() override {
    // The table has to be filled before its functions can make the root element.
    OpenXmlH(&xml, nullptr, api.Tbl());
    root = xml.NvoElm();
    root->SetName(u"table");
    Frn().api = api.Tbl();
    Frn().win = &win;
    dir = scratch.Path();
  }
  void TearDown() override {
    xml.DelElm(root);
    // The context holds pointers to members that are about to go away, so it is reset for the next
    // test.
    Frn() = FrnCtx{};
  }

  // A cell node with its box.
  EXml* Cell(EXml* parent, const char16_t* name, int x, int w, const char16_t* value = nullptr) {
    // x and w are the box from which the exporter works out the columns; elements with the same x
    // share one.
    EXml* c = parent->AddChild(name, value);
    c->SetAttInt(u"x", x);
    c->SetAttInt(u"w", w);
    return c;
  }
  std::u16string Html() {
    // A null path sends the result to the clipboard, and format 1 is XHTML.
    EXPECT_EQ(ExportRepTbl(nullptr, root, 1), 1);
    return win.text;
  }
  std::string Bytes(const fs::path& p) {
    // Binary mode keeps the byte order mark and the line ends exactly as written.
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  static std::string Utf16File(const std::u16string& t) {
    // The mark FF FE announces the low byte first, so "A" is stored as 41 00.
    std::string b = "\xFF\xFE";
    for (zchar c : t) b += static_cast<char>(c & 255), b += static_cast<char>(c >> 8);
    return b;
  }
};

bool Contains(const std::u16string& hay, const std::u16string& needle) { return hay.find(needle) != std::u16string::npos; }

}  // namespace

// Each text is followed by a blank, and an escaped quote loses its backslash. A "br" becomes \r\n
// in format 0 but a lone \r in formats 2 and 7. The three formats write to the same path, so each
// export must also replace the file before it.
TEST_F(Export, TextFormatsAndLineEnds) {
  root->AddChild(u"font", u"A");
  root->AddChild(u"br", nullptr);
  root->AddChild(u"font", u"B\\\"");
  struct Row { int format; const char16_t* text; } rows[] = {
      {0, u"A \r\nB\" "}, {2, u"A \rB\" "}, {7, u"A \rB\" "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.format);
    const fs::path p = dir / "out.txt";
    EXPECT_EQ(ExportRepTbl(FromUtf8(p.string()).c_str(), root, r.format), 1);
    EXPECT_EQ(Bytes(p), Utf16File(r.text));
    EXPECT_EQ(ExportRepTbl(nullptr, root, r.format), 1);
    EXPECT_EQ(win.text, r.text);
    EXPECT_EQ(win.calls.back().arg, 0);  // Unicode text
  }
}

// The tree has elements but no text. The export then returns 0 and leaves neither a file nor a
// clipboard call behind.
TEST_F(Export, NothingToWriteWritesNothing) {
  root->AddChild(u"font", nullptr)->AddChild(u"b", nullptr);
  const fs::path p = dir / "empty.txt";
  EXPECT_EQ(ExportRepTbl(FromUtf8(p.string()).c_str(), root, 0), 0);
  EXPECT_FALSE(fs::exists(p));
  EXPECT_EQ(ExportRepTbl(nullptr, root, 0), 0);
  EXPECT_EQ(win.Count(RecordingMnjWin::kSetClipTxt), 0);
}

TEST_F(Export, CellsTakeTheirColumnWidths) {
  Cell(root, u"font", 0, 100, u"a");
  Cell(root, u"font", 100, 50, u"b");
  const std::u16string h = Html();
  EXPECT_TRUE(Contains(h, u"<td style=\"min-width:77px; \">")) << ToUtf8(h);  // (100 * 88 / 100) * 88 / 100
  // The same double scaling with whole numbers: 50 * 88 / 100 = 44, then 44 * 88 / 100 = 38.
  EXPECT_TRUE(Contains(h, u"<td style=\"min-width:38px; \">"));
  EXPECT_EQ(win.calls.back().arg, 4);  // "HTML Format"
  EXPECT_TRUE(Contains(h, u"<title>Reporte Orvath ERP</title>"));
  // The box serves the layout and must not reach the page as attributes.
  EXPECT_FALSE(Contains(h, u" x=\""));
  EXPECT_FALSE(Contains(h, u" w=\""));
}

// The second line starts at x = 100, so the column at 0 has to be filled or "b" would slide to the
// left. The filler's width is scaled once, 100 * 88 / 100 = 88.
TEST_F(Export, EmptyColumnsGetEmptyCells) {
  Cell(root, u"font", 0, 100, u"a");
  root->AddChild(u"br", nullptr);
  Cell(root, u"font", 100, 100, u"b");
  const std::u16string h = Html();
  // Searching again one past the first match finds the second row; the text from there on must
  // hold the empty cell before "b".
  const size_t second = h.find(u"<tr>", h.find(u"<tr>") + 1);
  ASSERT_NE(second, std::u16string::npos);
  const std::u16string row = h.substr(second);
  EXPECT_LT(row.find(u"<td style=\"min-width:88px; \"/>"), row.find(u">b<")) << ToUtf8(row);
}

// Two rows of three cells are numbered v0 to v5. Without a border attribute the table gets 1, and
// the second export of the same tree shows that a given value replaces it.
TEST_F(Export, TableControlBecomesABorderedTable) {
  EXml* t = Cell(root, u"tbl", 0, 100);
  for (int r = 0; r < 2; ++r) {
    EXml* row = t->AddChild(u"r", nullptr);
    for (int c = 0; c < 3; ++c) row->AddChild(u"c", (u"v" + FromUtf8(std::to_string(r * 3 + c))).c_str());
  }
  std::u16string h = Html();
  EXPECT_TRUE(Contains(h, u"<table border=\"1\" bgcolor=\"\">")) << ToUtf8(h);
  EXPECT_TRUE(Contains(h, u"<td>v5</td>"));
  int cells = 0;
  for (size_t p = h.find(u"<td>v"); p != std::u16string::npos; p = h.find(u"<td>v", p + 1)) ++cells;
  EXPECT_EQ(cells, 6);
  t->SetAtt(u"border", u"3");
  h = Html();
  EXPECT_TRUE(Contains(h, u"<table border=\"3\" bgcolor=\"\">"));
}

// A leading underscore sends the attribute to the surrounding cell, with the underscore removed;
// other names stay on the element itself.
TEST_F(Export, UnderscoreAttributesGoToTheCell) {
  EXml* c = Cell(root, u"font", 0, 100, u"a");
  c->SetAtt(u"_align", u"right");
  c->SetAtt(u"color", u"#FF0000");
  c->SetAtt(u"bad name", u"1");   // not an XML name: dropped
  c->SetAtt(u"_", u"1");          // nothing left after the underscore: dropped
  c->SetAtt(u"empty", u"");       // empty values are skipped
  const std::u16string h = Html();
  EXPECT_TRUE(Contains(h, u" align=\"right\">")) << ToUtf8(h);
  EXPECT_TRUE(Contains(h, u"<font color=\"#FF0000\">a</font>"));
  EXPECT_FALSE(Contains(h, u"bad name"));
  EXPECT_FALSE(Contains(h, u"empty"));
}

// The group's colour is also converted from decimal components to hexadecimal on its way to the
// body.
TEST_F(Export, BodyColourAndCollapsedGroups) {
  EXml* g = Cell(root, u"table", 0, 200);
  g->SetAtt(u"bgcolor", u"255,0,128");
  Cell(g, u"font", 0, 100, u"in");
  const std::u16string h = Html();
  EXPECT_TRUE(Contains(h, u"<body bgcolor=\"#FF0080\">")) << ToUtf8(h);
  // The single group takes the place of the root table: one table, not two.
  size_t tables = 0;
  for (size_t p = h.find(u"<table"); p != std::u16string::npos; p = h.find(u"<table", p + 1)) ++tables;
  EXPECT_EQ(tables, 1u);
}

// The second text begins at the same x as the first, so it has no column of its own. It must still
// be written and not be lost to the cell already there.
TEST_F(Export, CellsSharingAColumnAreKept) {
  Cell(root, u"font", 0, 100, u"first");
  Cell(root, u"font", 0, 100, u"second");  // starts where its predecessor did
  Cell(root, u"font", 100, 100, u"third");
  const std::u16string h = Html();
  EXPECT_TRUE(Contains(h, u">first<"));
  EXPECT_TRUE(Contains(h, u">second<")) << ToUtf8(h);
  EXPECT_TRUE(Contains(h, u">third<"));
}

TEST_F(Export, FileExportMakesItsFolder) {
  Cell(root, u"font", 0, 100, u"a");
  // The "exp" folder does not exist yet, so the export has to make it before opening the file.
  const fs::path p = dir / "exp" / "out.htm";
  EXPECT_EQ(ExportRepTbl(FromUtf8(p.string()).c_str(), root, 1), 1);
  ASSERT_TRUE(fs::exists(p));
  EXPECT_EQ(Bytes(p).substr(0, 2), "\xFF\xFE");
  // The current folder belongs to the whole process, so it is put back. The check in between is an
  // EXPECT because a failed ASSERT would leave the test before that happens.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  EXPECT_EQ(ExportRepTbl(u"plain.htm", root, 1), 1);  // no folder part: nothing to make
  fs::current_path(cwd);
  EXPECT_TRUE(fs::exists(dir / "plain.htm"));
}

// Data holding markup characters cannot break the page: it validates against the XHTML
// DTD and reads back unchanged.
TEST_F(Export, DataIsEscapedAndThePageValidates) {
  // The text holds the four characters that matter in markup and goes through three places:
  // element text, an attribute and a table cell.
  const std::u16string data = u"a < b & \"c\" > d";
  Cell(root, u"font", 0, 100, data.c_str())->SetAtt(u"title", data.c_str());
  EXml* t = Cell(root, u"tbl", 100, 100);
  // Written as it stands, this value would end its attribute and open a new tag.
  t->SetAtt(u"bclr", u"\"><x");
  t->AddChild(u"r", nullptr)->AddChild(u"c", data.c_str());
  const fs::path p = dir / "data.htm";
  ASSERT_EQ(ExportRepTbl(FromUtf8(p.string()).c_str(), root, 1), 1);
  // xmllint checks the page against the DTD named in its DOCTYPE. With --nonet it may not fetch
  // that DTD, so the machine needs a local copy. Messages are redirected so that a failure can
  // print them.
  const std::string check = "xmllint --noout --valid --nonet " + p.string() + " 2>&1";
  FILE* f = popen(check.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[512];
  std::string out;
  while (fgets(buf, sizeof buf, f)) out += buf;
  EXPECT_EQ(pclose(f), 0) << out;
  // A separate parser reads the page back, so escaping errors cannot cancel out. The page has one
  // font element, as the table's text sits in a td; hence one line for the text and one for the
  // title, both equal to the original data.
  const std::string read = "python3 -c \"import sys,xml.dom.minidom as m;d=m.parse(sys.argv[1]);"
                           "print('|'.join(n.firstChild.data for n in d.getElementsByTagName('font')));"
                           "print('|'.join(n.getAttribute('title') for n in d.getElementsByTagName('font')))\" " +
                           p.string();
  f = popen(read.c_str(), "r");
  ASSERT_NE(f, nullptr);
  out.clear();
  while (fgets(buf, sizeof buf, f)) out += buf;
  pclose(f);
  EXPECT_EQ(out, ToUtf8(data) + "\n" + ToUtf8(data) + "\n");
}
