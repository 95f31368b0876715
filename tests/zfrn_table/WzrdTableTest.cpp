// The table wizard: the maintenance page, its stored definition and statements, the
// refusals, and the checks every generated page passes.
#include "zfrn/wizards/Wizards.h"
#include "zfrn_table/TableDefs.h"
#include "zfrn_table/TableFixture.h"

namespace {

// Each test builds a definition, runs the real WzrdTable on it and searches the returned page as
// plain text. The expected strings are therefore exact down to tabs, blanks and the closing
// carriage return, and a change of spacing in the wizard shows up here as a failure.
class TableWzrd : public WzrdTest {
protected:
  // The page written for the definition; "(refused)" when the wizard returned 0 and left
  // the result as it was.
  std::u16string Run(const std::u16string& def) {
    // args keeps ownership for the whole call. RunArgs borrows the raw pointer and hands back a
    // string of its own, so nothing refers to the tree once it is freed on return.
    XmlPtr args = WzrdArgs(u"table", def);
    return RunArgs(args.get());
  }
  // Split from Run so that a test can pass arguments that hold no definition at all, which Run
  // cannot express because it adds one each time.
  std::u16string RunArgs(EXml* args) {
    XmlPtr result(LinkedXml().NvoElm());
    // The marker is what makes a half-written result visible. If the wizard stored part of a page
    // and then returned 0, the value would differ from the marker and the caller would get
    // "(touched)" in place of "(refused)".
    result->SetVal(u"(untouched)");
    const int r = WzrdTable(result.get(), args);
    // Both outcomes of a 0 return are words in parentheses, which cannot be mistaken for a page,
    // since a page begins with the XML declaration.
    if (!r) return result->GetVal() == std::u16string(u"(untouched)") ? u"(refused)" : u"(touched)";
    return result->GetVal();
  }
  // The text of every stmt line of the page, in order.
  static std::vector<std::u16string> Stmts(const std::u16string& page) {
    // The order of the result is the order of the lines, so a test can address the table statement
    // as entry 0 and the indexes after it.
    std::vector<std::u16string> out;
    for (const std::u16string& l : Lines(page)) {
      // This relies on the wizard writing a whole statement on one line. A statement broken over
      // two lines would be cut wrongly by the arithmetic below.
      const size_t a = l.find(u"<stmt><![CDATA[");
      // The opening text is 15 characters and the closing "]]></stmt>" is 10, and the line has to
      // end there. For two tabs and the statement X the line is 28 long with a = 2, so the length
      // is 28 - 2 - 15 - 10 = 1, which is X itself.
      if (a != std::u16string::npos) out.push_back(l.substr(a + 15, l.size() - a - 15 - 10));
    }
    return out;
  }
};

// Pins the whole layout above the script. A field's line ends with the label of the next field, so
// "Quantity" stands on the line of code. The column note has no label of its own and shows its
// name. The same quote is written as \' inside an SQL literal and as &quot; inside an attribute.
TEST_F(TableWzrd, TheItemPageIsWrittenLineForLine) {
  const std::u16string page = Run(kItemDef);
  const std::vector<std::u16string> lines = Lines(page);
  // Must be fatal, because the loop below indexes lines without a bound check, up to lines[17].
  ASSERT_GE(lines.size(), 20u);
  // Neighbouring literals without a comma between them join into one element, so an entry can span
  // two source lines. Count entries by their commas when inserting one, or every later index
  // shifts.
  const std::u16string head[] = {
      u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
      u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"item\" roles=\"TOPMANAGER\">",
      u"\t<grp dim=\"1,-1,10,20\" OnPgUp=\"Srch(prv)\" OnPgDn=\"Srch(nxt)\" OnCtrIni=\"Srch(ini)\" OnCtrEnd=\"Srch(end)\" "
      u"OnCtrDel=\"Delete()\" OnF9=\"Search()\" OnEnter=\"Exit()\" brdr=\"2,1\" clr=\"0,0,0\" bclr=\"213,210,210\">",
      u"\t\t<br/><sp/><txt dim=\"9\">Code</txt><tab/>",
      u"\t\t<inp id=\"code\" dim=\"10,1\" brdr=\"2,1\" bclr=\"255,255,255\" nc=\"10\" OnChange=\"Srch(match)\"/>"
      u"<br/><sp/><txt dim=\"9\">Quantity</txt><tab/>",
      u"\t\t<inp id=\"qty\" dim=\"12,1\" brdr=\"2,1\" bclr=\"255,255,255\" type=\"number\" nc=\"12\" nd=\"2\" "
      u"OnChange=\"Update(qty)\"/><br/><sp/><txt dim=\"9\">note</txt><tab/>",
      u"\t\t<inp id=\"note\" dim=\"40,1\" brdr=\"2,1\" bclr=\"255,255,255\" nc=\"40\" OnChange=\"Update(note)\" "
      u"tooltip=\"say &quot;hi&quot;\" OnF10=\"Dialog(zd_notes,note)\"/>",
      u"\t\t<but id=\"a\" dim=\"1,0\" brdr=\"2,0\" text=\"!\" OnEnter=\"Dialog(zd_notes,note)\"/>"
      u"<br/><br/><sp/><txt>*Press &lt;F9&gt; for search</txt>",
      u"\t</grp>",
      u"\t<def>",
      u"\t\t<dscr>Items &amp; more</dscr>",
      u"\t\t<stmt><![CDATA[CREATE TABLE item (code CHAR(10),qty NUMERIC(12,2) default 1,note CHAR(40) default 'none', "
      u"CONSTRAINT pk_item PRIMARY KEY(code))]]></stmt>",
      u"\t\t<stmt><![CDATA[INSERT INTO item (code,qty) VALUES ('it\\'s',5)]]></stmt>",
      u"\t\t<col name=\"code\" dscr=\"Code\"></col>",
      u"\t\t<col name=\"qty\" dscr=\"Quantity\"></col>",
      u"\t\t<col name=\"note\" dscr=\"\" tbl=\"notes\">say &quot;hi&quot;</col>",
      u"\t</def>",
      u"\t<script><![CDATA[",
  };
  // The loop stops where head stops, at the line that opens the script. The script's own text is
  // checked piecewise by TheScriptFollowsTheKey.
  for (size_t i = 0; i < std::size(head); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i], head[i]);
  }
  // The page ends with a carriage return, yet the last entry is the closing tag, so Lines yields
  // no empty entry for the text after the final separator.
  EXPECT_EQ(lines.back(), u"</pag>");
  EXPECT_EQ(page.find(u'\n'), std::u16string::npos) << "lines end with CR alone";
  EXPECT_EQ(page.back(), u'\r');
}

// Key columns are ordered by pk, and equal positions keep the order of the definition. In the row
// with pk 9 of five columns, e drops out of PRIMARY KEY because 9 is beyond 5, but it still gets
// the key's OnChange and no Set call. A value containing ]]> is split over two CDATA sections,
// "]]" closing the first and ">" opening the second, so the end mark cannot cut the statement
// short.
TEST_F(TableWzrd, DefinitionsGiveTheirPagesAndStatements) {
  // One definition with the fragments that its page must and must not contain. To cover another
  // rule, add a row; the loop below applies the same checks to it.
  struct Row {
    // Index rows show how unique works: with 1 and three entries, sindt01 and sindt02 are unique
    // and sindt03 is plain, so the number is the last unique position counted from 0. A value of 5
    // with a single entry makes that entry plain, and leaving the element out makes the indexes
    // unique.
    std::u16string def;
    // Plain substrings, so the fragment has to carry its own limits. "PRIMARY KEY(a))" with both
    // closing brackets fails if another column joins the key, whereas "PRIMARY KEY(a" would still
    // match.
    std::vector<std::u16string> has, hasNot;
    // Goes into the trace of a failure, which otherwise would not tell which definition was at
    // fault.
    const char* note;
  } rows[] = {
      {Def(u"<c><col>b</col><pk>2</pk></c><c><col>a</col><pk>1</pk></c>"), {u"PRIMARY KEY(a,b))"}, {}, "key order"},
      {Def(u"<c><col>x</col><pk>1</pk></c><c><col>y</col><pk>1</pk></c>"), {u"PRIMARY KEY(x,y))"}, {}, "equal key positions"},
      {Def(u"<c><col>a</col><pk>1</pk></c><c><col>b</col></c><c><col>c</col></c><c><col>d</col></c>"
           u"<c><col>e</col><pk>9</pk></c>"),
       {u"PRIMARY KEY(a))", u"<inp id=\"e\" dim=\"8,1\" brdr=\"2,1\" bclr=\"255,255,255\" nc=\"\" OnChange=\"Srch(match)\"/>",
        u"Set(\"b\"); Set(\"c\"); Set(\"d\"); \r"},
       {u"Set(\"e\")"},
       "pk 9 of five columns: no key position, key OnChange, no set"},
      {Def(u"<c><col>a</col><pk>1</pk></c><c><col>b</col></c>",
           u"<index><i><c>a</c></i><i><c>a</c><c>b</c></i><i><c>b</c><c>a</c></i></index>"),
       {u"<stmt><![CDATA[CREATE UNIQUE INDEX sindt01 ON t(a)]]>",
        u"<stmt><![CDATA[CREATE UNIQUE INDEX sindt02 ON t(a,b)]]>"},
       {u"sindt03"},
       "a one-child entry is not counted but still written by position"},
      {Def(u"<c><col>a</col><pk>1</pk></c><c><col>b</col></c>",
           u"<unique>1</unique><index><i><c>a</c><c>b</c></i><i><c>b</c><c>a</c></i><i><c>b</c><c></c><c>b</c></i></index>"),
       {u"CREATE UNIQUE INDEX sindt01 ON t(a,b)", u"CREATE UNIQUE INDEX sindt02 ON t(b,a)",
        u"CREATE INDEX sindt03 ON t(b,b)"},
       {},
       "unique 1 of three, empty values skipped"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"<unique>5</unique><index><i><c>a</c><c>a</c></i></index>"),
       {u"CREATE INDEX sindt01 ON t(a,a)"}, {u"UNIQUE"}, "unique beyond the count: all plain"},
      {Def(u"<c><col>a</col><pk>1</pk><type>1</type><nc>12</nc></c>"),
       {u"a NUMERIC(12,0),", u"<inp id=\"a\" dim=\"12,1\" brdr=\"2,1\" bclr=\"255,255,255\" type=\"number\" nc=\"12\" nd=\"\""},
       {},
       "NUMERIC with an empty nd"},
      {Def(u"<c><col>a</col><pk>1</pk></c><c><col>f</col><type>2</type><nc>9</nc></c>"),
       {u"f FLOAT,", u"<inp id=\"f\" dim=\"9,1\" brdr=\"2,1\" bclr=\"255,255,255\" type=\"number\" nc=\"17\" nd=\"-1\""},
       {},
       "FLOAT"},
      {Def(u"<c><col>a</col><pk>1</pk></c><c><col>d</col><type>3</type></c>"),
       {u"d DATE,", u"<inp id=\"d\" dim=\"15,1\" brdr=\"2,1\" bclr=\"255,255,255\" type=\"timestamp\" OnChange"},
       {},
       "DATE"},
      {Def(u"<c><col>a</col><pk>1</pk><nc>1</nc></c><c><col>s</col><type>7</type><nc>4</nc></c>",
           u"<data><r><a>k</a><s>x</s></r></data>"),
       {u"a CHAR(1),s CHAR(4),", u"<inp id=\"a\" dim=\"2,1\"", u"<inp id=\"s\" dim=\"4,1\" brdr=\"2,1\" bclr=\"255,255,255\" OnChange",
        u"INSERT INTO t (a) VALUES ('k')"},
       {},
       "type 7: CHAR in SQL, no type attributes, never inserted"},
      {Def(u"<c><col>a</col><pk>1</pk></c><c><col>n</col><type>1</type></c>",
           u"<data><r><a>x</a><n>0</n></r><r><n>0.0000001</n></r><r><n>abc</n><a></a></r><r><n>1); DROP TABLE t; --</n></r>"
           u"<r><n> 2.5e3 </n></r></data>"),
       {u"INSERT INTO t (a) VALUES ('x')", u"INSERT INTO t (n) VALUES (2.5e3)"},
       {u"DROP", u"0.0000001", u"abc"},
       "numbers: only whole decimal numbers above the threshold; an empty row writes nothing"},
      {Def(u"<c><col>a</col><pk>1</pk></c>",
           u"<data><r><a>x'y</a></r><r><a>a\\</a></r><r><a>\\' OR 1=1 -- </a></r><r><a>]]></a></r></data>"),
       {u"VALUES ('x\\'y')", u"VALUES ('a\\\\')", u"VALUES ('\\\\\\' OR 1=1 -- ')", u"VALUES (']]]]><![CDATA[>')"},
       {},
       "hostile values stay inside their literal and CDATA"},
      {Def(u"<c><col>a</col><pk>1</pk><def>it's \\</def></c><c><col>n</col><type>1</type><def> 7 </def></c>"),
       {u"a CHAR() default 'it\\'s \\\\',n NUMERIC(,0) default 7,"}, {}, "defaults"},
      {Def(u"<c><col>a</col><pk>1</pk><dscr>A&lt;B</dscr><dscr2>q\"&amp;'</dscr2></c>"),
       {u"<txt dim=\"5\">A&lt;B</txt>", u"tooltip=\"q&quot;&amp;&apos;\"",
        u"<col name=\"a\" dscr=\"A&lt;B\">q&quot;&amp;&apos;</col>"},
       {},
       "labels and help texts are escaped"},
      {Def(u"<c><col>a</col><pk>1</pk><tbl>zd_orders</tbl></c><c><col>b</col><tbl>zd_</tbl></c>"),
       {u"OnF10=\"Dialog(zd_orders,a)\"", u"OnF10=\"Dialog(zd_zd_,b)\"", u"<but id=\"a\" dim=\"1,0\" brdr=\"2,0\" text=\"!\" OnEnter=\"Dialog(zd_zd_,b)\"/>"},
       {},
       "lookup pages"},
      {Def(u"<c><col>a</col><pk>1</pk></c><c><col>d</col><type>3</type><dscr2>day</dscr2></c>", u"<per>1</per><date>d</date>"),
       {u"<txt dim=\"3\">Year</txt>", u"<inp id=\"z_per\" dim=\"2,1\" brdr=\"2,1\" bclr=\"255,255,255\" type=\"number\" fmt=\"5\" nc=\"4\" nd=\"0\" "
        u"OnChange=\"Srch(ini)\" tooltip=\"Specify the date period you want to work\"/>",
        u"<col name=\"d\" dscr=\"\" keyDate=\"Y\">day</col>", u"fnDate(\"YY\",sys.date())"},
       {},
       "per 1"},
      {Def(u"<c><col>a</col><pk>1</pk></c><c><col>d</col><type>3</type><dscr2>day</dscr2></c>", u"<per>5</per><date>d</date>"),
       {u"<txt dim=\"3\">Year Month</txt>", u"<inp id=\"z_per\" dim=\"4,1\"", u"keyDate=\"M\"", u"fnDate(\"YYMM\",sys.date())",
        u"param(3) = Name of the input field (or column)"},
       {},
       "per 5 counts as year and month"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"<per>-1</per>"), {u"Year Month"}, {u"keyDate"}, "per -1, no date column"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"<sysTable>Y</sysTable><z7>f</z7><changeLog>1</changeLog>"),
       {u"\t<def z7=\"f\" sysTable=\"Y\" changeLog=\"1\">", u"zdb.connect(\"src:sys\");", u"frn.dialog(\"catSearchSys\",tbl,cols,\"a\");"},
       {},
       "a system table"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"<sysTable>y</sysTable>"), {u"zdb.connect();", u"\"catSearch\","}, {u"Sys"}, "y is no system table"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"<sysTable>Yes</sysTable>"), {u"zdb.connect();"}, {u"catSearchSys"}, "nor is Yes"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"<tbl>second</tbl>"), {u"tit=\"t\"", u"CREATE TABLE t ("}, {u"second"}, "the first tbl counts"},
      {Def(u"<c><col></col><pk>1</pk><dscr>Ghost</dscr></c><c><col>a</col><pk>2</pk></c>"),
       {u"PRIMARY KEY(a))", u"cols=\"a\";"},
       {u"Ghost"},
       "an unnamed column is left out"},
  };
  // Insert rows behave the same way: of the values 0, 0.0000001, abc, "1); DROP TABLE t; --" and "
  // 2.5e3 ", the last alone reaches a statement, trimmed to 2.5e3. A record left without a value
  // writes no INSERT.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    const std::u16string page = Run(r.def);
    // Without this stop the hasNot checks would pass on the word "(refused)", which contains none
    // of the fragments. Being fatal, it also ends the rows that follow.
    ASSERT_NE(page, u"(refused)");
    for (const std::u16string& h : r.has) EXPECT_NE(page.find(h), std::u16string::npos) << ToUtf8(h);
    for (const std::u16string& h : r.hasNot) EXPECT_EQ(page.find(h), std::u16string::npos) << ToUtf8(h);
    // Run for every row, including those with quotes, brackets and ]]> in their values, so a
    // missing escape is caught even where no fragment mentions it. An empty string means that the
    // parser had no complaint.
    EXPECT_EQ(XmlLint(page), "");
    EXPECT_EQ(PageValid(page), 1);
  }
}

// Guards the step from one digit to two: the ninth index is sindt09 and the tenth sindt10, not
// sindt010.
TEST_F(TableWzrd, TwelveIndexesAreNumberedInTwoDigits) {
  std::u16string index;
  // The entries are alike on purpose, so the number is the one thing that can differ between the
  // statements. Two columns each make every entry count, unlike an entry with a single child.
  for (int i = 0; i < 12; ++i) index += u"<i><c>a</c><c>b</c></i>";
  // Thirteen is the table statement plus twelve indexes. The definition has no data records, so no
  // INSERT stands among them.
  const std::vector<std::u16string> s = Stmts(Run(Def(u"<c><col>a</col><pk>1</pk></c><c><col>b</col></c>", u"<index>" + index + u"</index>")));
  ASSERT_EQ(s.size(), 13u);
  const char16_t* names[] = {u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08", u"09", u"10", u"11", u"12"};
  // s[0] is the CREATE TABLE, hence the offset of one. UNIQUE is expected throughout because the
  // definition has no unique element.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s[1 + i], u"CREATE UNIQUE INDEX sindt" + std::u16string(names[i]) + u" ON t(a,b)");
}

// Compares the scripts of a two-column key, a key with a period, and a one-column key, because the
// number of key columns changes the search conditions, the parameter numbers and the copy steps.
TEST_F(TableWzrd, TheScriptFollowsTheKey) {
  const std::u16string two = Run(Def(u"<c><col>a</col><pk>1</pk></c><c><col>b</col><pk>2</pk></c><c><col>n</col></c>"));
  // The script text that turns a field into an SQL literal: the value passes through delScpScn and
  // then insScpScn before it is put between single quotes. It is built once here because the
  // conditions below repeat it for both columns.
  const std::u16string lit_a = u"\"'\" & insScpScn(delScpScn(frn.get(\"a\"))) & \"'\"",
                       lit_b = u"\"'\" & insScpScn(delScpScn(frn.get(\"b\"))) & \"'\"";
  // The "nxt" condition orders rows by the whole key: a is greater, or a is equal and b is
  // greater. From (x,1) the row (x,2) is found by the second half and (y,0) by the first. A
  // condition of a> AND b> would miss both. The last key column b travels in the first parameters,
  // while the outer column a starts at param(3).
  const std::u16string has[] = {
      u"\t\t\t\tif (mode&=\"nxt\") return \"a>\" & " + lit_a + u" & \" OR a=\" & " + lit_a + u" & \" AND b>\" & " + lit_b + u";\r",
      u"\t\t\t\tif (mode&=\"match\") return \"a=\" & " + lit_a + u" & \" AND b=\" & " + lit_b + u";\r",
      u"\t\t\tparam(3+n)=(Optional) Name of the input fields (or columns), in the parent page, that specify the Primary Key fields but the last one.\r",
      u"\t\t\t\t\tif (bGrid) frn.set(\"a\",frP.get(frn.param(0),-1,frn.param(3))); else frn.set(\"a\",frP.get(frn.param(3)));\r",
      u"\t\t\t\t\tif (bGrid) frn.set(\"b\",frP.get(frn.param(0),-1,frn.param(1))); else frn.set(\"b\",frP.get(frn.param(0)));\r",
      u"\t\t\t\t\tif (bGrid) frP.setX(frn.get(\"a\"),frn.param(0),-1,frn.param(3)); else frP.set(frn.param(3),frn.get(\"a\"));\r",
      u"\t\t\t\t\t\tSet(\"a\"); Set(\"b\"); } //PK Cols\r",
      u"\t\t\t\t\tSet(\"n\");\r",
  };
  for (const std::u16string& h : has) EXPECT_NE(two.find(h), std::u16string::npos) << ToUtf8(h);
  // A period takes param(3) for the date column's field, so the outer key columns move up by one
  // to param(4). The key column b is numeric here, and for it the script treats 0 as an empty key
  // and goes to the first row instead of searching for a match.
  const std::u16string withPer = Run(Def(u"<c><col>a</col><pk>1</pk></c><c><col>b</col><pk>2</pk><type>1</type></c>", u"<per>1</per>"));
  EXPECT_NE(withPer.find(u"\t\t\tparam(4+n)=(Optional)"), std::u16string::npos);
  EXPECT_NE(withPer.find(u"else frn.set(\"a\",frP.get(frn.param(4)));"), std::u16string::npos);
  EXPECT_NE(withPer.find(u"if (frn.get(\"b\")==0) Srch(\"ini\"); else Srch(\"match\");"), std::u16string::npos);
  // With a single key column there is no outer part, so neither the optional parameters nor any
  // use of param(3) may appear.
  const std::u16string one = Run(Def(u"<c><col>a</col><pk>1</pk></c><c><col>n</col></c>"));
  EXPECT_EQ(one.find(u"+n)=(Optional)"), std::u16string::npos);
  EXPECT_EQ(one.find(u"frn.param(3)"), std::u16string::npos) << "no outer-key steps in Main and Exit";
  // Elsewhere a blank follows the call when more columns come after it, as after Set("d") when e
  // is still to come. Here n is the last column, so the carriage return follows at once.
  EXPECT_NE(one.find(u"\t\t\t\t\tSet(\"n\");\r"), std::u16string::npos) << "the last column gets no blank after its call";
}

// Names, sizes and numeric defaults end up unquoted in SQL and in attributes, where escaping
// cannot help, so the wizard refuses the whole definition. Labels, help texts and character values
// are quoted and get escaped instead.
TEST_F(TableWzrd, BadDefinitionsAreRefusedAndTheResultIsUntouched) {
  // A definition that must fail and why. In the row of key positions 0 and 3, neither lies between
  // 1 and the two columns there are, so no key is left. Compare the accepted definition where pk 9
  // is out of range but another column holds pk 1.
  struct Row {
    std::u16string def;
    const char* note;
  } rows[] = {
      {u"<def><tbl>t</tbl></def>", "no cols"},
      {u"<def><tbl>t</tbl><cols/></def>", "empty cols"},
      {u"<def><cols><c><col>a</col><pk>1</pk></c></cols></def>", "no tbl"},
      {Def(u"<c><col>a</col></c>"), "no key column"},
      {Def(u"<c><col>a</col><pk>0</pk></c><c><col>b</col><pk>3</pk></c>"), "key positions beyond the columns"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"", u"t x"), "blank in the table name"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"", u"db..t"), "two dots"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"", u"t\" x=\"1"), "quote in the table name"},
      {Def(u"<c><col>a b</col><pk>1</pk></c>"), "blank in a column name"},
      {Def(u"<c><col>a</col><pk>1</pk></c><c><col>x');--</col></c>"), "SQL in a column name"},
      {Def(u"<c><col>a</col><pk>1</pk><tbl>../x</tbl></c>"), "a lookup table with a path"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"<index><i><c>a</c><c>b)--</c></i></index>"), "SQL in an index column"},
      {Def(u"<c><col>a</col><pk>1</pk></c>", u"<per>1</per><date>d d</date>"), "a bad date column"},
      {Def(u"<c><col>a</col><pk>1</pk></c><c><col>n</col><type>1</type><def>1); DROP TABLE t; --</def></c>"), "a number default that is not a number"},
      {Def(u"<c><col>a</col><pk>1</pk><nc>10) x</nc></c>"), "a size that is not a number"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The log grows over all calls on this fixture, so it is emptied before each run to let the
    // comparison below cover one run alone.
    api.msrLog.clear();
    EXPECT_EQ(Run(r.def), u"(refused)");
    // Holds for every way out of the wizard after measuring has begun. An early return that
    // skipped the closing call would leave "open" by itself.
    EXPECT_EQ(api.msrLog, (std::vector<std::u16string>{u"open", u"close"})) << "measuring opened once and closed";
  }
  api.msrLog.clear();
  // Arguments without a definition go straight to RunArgs. This refusal comes before measuring
  // starts, so the log stays empty instead of showing a pair.
  XmlPtr noDef = WzrdArgs(u"table");
  EXPECT_EQ(RunArgs(noDef.get()), u"(refused)");
  EXPECT_TRUE(api.msrLog.empty()) << "nothing opened without a definition";
  // The page is ignored. The run shows that success leaves the same single pair in the log as a
  // refusal does.
  Run(kItemDef);
  EXPECT_EQ(api.msrLog, (std::vector<std::u16string>{u"open", u"close"}));
}

// The widest label sets the width for all labels of the page, which keeps the fields aligned.
// "Short" is set to 0 px and still gets 12 cells from its neighbour.
TEST_F(TableWzrd, LabelsAreMeasuredIntoCells) {
  // Widths are given by hand, so the result does not depend on the fonts of the machine.
  api.msrTexts[u"Short"] = 0;
  api.msrTexts[u"Long label"] = 91;
  const std::u16string page = Run(Def(u"<c><col>a</col><pk>1</pk><dscr>Short</dscr></c><c><col>b</col><dscr>Long label</dscr></c>"));
  EXPECT_NE(page.find(u"<txt dim=\"12\">Short</txt>"), std::u16string::npos) << "91 px is ten cells, plus two";
  // One pixel less crosses the rounding limit: 91 px round up to ten cells and give 12 with the
  // two added, while 90 px fill exactly nine and give 11.
  api.msrTexts[u"Long label"] = 90;
  EXPECT_NE(Run(Def(u"<c><col>a</col><pk>1</pk><dscr>Long label</dscr></c>")).find(u"<txt dim=\"11\">"), std::u16string::npos);
}

}  // namespace
