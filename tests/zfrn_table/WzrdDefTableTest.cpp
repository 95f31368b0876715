// The table definition reader: the statements and column descriptions of a stored page
// back into a definition, and the round trip through the table wizard.
#include "zfrn/wizards/Wizards.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/table/WzrdDefTable.h"
#include "zfrn_table/TableDefs.h"
#include "zfrn_table/TableFixture.h"

namespace {

// Read sends a whole page through the reader, while Cols and Row call the statement parsers
// directly on a single statement. They compare Compact's one-line form, so the order of the
// children counts too, and a child with an empty value shows as its bare name.
class DefTable : public WzrdTest {
protected:
  // The definition read from a page holder; "(refused)" when the reader returned 0.
  std::u16string Read(const std::u16string& page) {
    // The reader gets the holder, with pag as its child, not the pag element itself.
    XmlPtr holder = XmlOf(page);
    XmlPtr result(LinkedXml().NvoElm());
    if (!WzrdDefTable(result.get(), holder.get())) return u"(refused)";
    return Compact(result.get());
  }
  // The title t is what the expected definitions show as tbl=t. defAtts is joined straight onto
  // the tag name, so it must begin with a blank.
  static std::u16string Page(const std::u16string& defBody, const std::u16string& defAtts = u"") {
    return u"<pag tit=\"t\"><grp/><def" + defAtts + u">" + defBody + u"</def></pag>";
  }
  // CDATA lets the SQL stand unescaped, but a statement that contains the CDATA end mark has to be
  // split by the caller, as the last row of the rows case below does.
  static std::u16string Stmt(const std::u16string& s) { return u"<stmt><![CDATA[" + s + u"]]></stmt>"; }
  static std::u16string Cols(const std::u16string& create) {
    XmlPtr def(LinkedXml().NvoElm());
    // The parser works on a copy, so the caller's const text cannot change whatever the parser
    // does with its argument.
    std::u16string copy = create;
    ParseCreateTable(copy, def.get());
    return Compact(def->GetChild(u"cols", 0, 0, 0));
  }
  static std::u16string Row(const std::u16string& insert) {
    XmlPtr def(LinkedXml().NvoElm());
    std::u16string copy = insert;
    ParseInsert(copy, def.get());
    return Compact(def->GetChild(u"data", 0, 0, 0));
  }
};

TEST_F(DefTable, CreateTableStatementsGiveTheirColumns) {
  // Inside this test the local struct hides the fixture's Row function. In the expected texts pk
  // is the column's place in the PRIMARY KEY list: (a,c) numbers a 1 and c 2, and (x,d) gives d 2
  // although x is no column. Compact escapes nothing, so def=x,y is one value with a comma in it.
  struct Row {
    std::u16string stmt, cols;
    const char* note;
  } rows[] = {
      {u"CREATE TABLE t (a CHAR(10),b NUMERIC(12,2) default 0,c CHAR(5) default 'x', CONSTRAINT pk_t PRIMARY KEY(a,c))",
       u"cols{a{col=a,type=0,nc=10,pk=1},b{col=b,type=1,nc=12,nd=2,def=0},c{col=c,type=0,nc=5,def=x,pk=2}}",
       "the example"},
      {u"CREATE TABLE t (c CHAR(5) default 'x,y', CONSTRAINT pk_t PRIMARY KEY(c))",
       u"cols{c{col=c,type=0,nc=5,nd=0,def=x,y,pk=1}}", "a comma inside the default"},
      {u"CREATE TABLE t (a CHAR(3) default 'it\\'s',b CHAR(3) default 'a\\\\',c CHAR(2) default '', CONSTRAINT k PRIMARY KEY(b))",
       u"cols{a{col=a,type=0,nc=3,def=it's},b{col=b,type=0,nc=3,def=a\\,pk=1},c{col=c,type=0,nc=2,def}}",
       "escaped apostrophes and a final escaped backslash"},
      {u"CREATE TABLE t (f FLOAT,d DATE, CONSTRAINT k PRIMARY KEY(x,d))",
       u"cols{f{col=f,type=2},d{col=d,type=3,pk=2}}", "no sizes; a key name without a column keeps its number"},
      {u"CREATE TABLE t (a CHAR(2",
       u"cols", "cut short"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Cols(r.stmt), r.cols);
  }
}

TEST_F(DefTable, InsertStatementsGiveOneRowEach) {
  EXPECT_EQ(Row(u"INSERT INTO t (a,b) VALUES ('x\\'y',5)"), u"data{r0{a=x'y,b=5}}");
  // The doubled backslash is one escaped backslash, so the apostrophe after it closes the text.
  // Brackets and commas inside quotes do not end a value or the list.
  EXPECT_EQ(Row(u"INSERT INTO t (a,b) VALUES ('a\\\\','(,)')"), u"data{r0{a=a\\,b=(,)}}");
  // A statement cut off after the opening bracket still gives its row, with column a left empty.
  EXPECT_EQ(Row(u"INSERT INTO t (a) VALUES ("), u"data{r0{a}}");
}

TEST_F(DefTable, StoredPagesGiveTheirDefinitions) {
  // The table fields dscr, z7, sysTable and changeLog appear even when the page has none, as bare
  // names. A col element's dscr fills both name and dscr, and its text becomes dscr2. keyDate M
  // gives per=2 and Y gives per=1, each with its own date entry.
  struct Row {
    std::u16string page, def;
    const char* note;
  } rows[] = {
      {Page(u""), u"{cols,tbl=t,dscr,z7,sysTable,changeLog}", "no statements"},
      {Page(u"<dscr>D</dscr>", u" z7=\"f\" sysTable=\"Y\" changeLog=\"1\""),
       u"{cols,tbl=t,dscr=D,z7=f,sysTable=Y,changeLog=1}", "table fields"},
      {Page(Stmt(u"CREATE TABLE t (a CHAR(1),b CHAR(1), CONSTRAINT pk_t PRIMARY KEY(a))") +
            Stmt(u"CREATE UNIQUE INDEX sindt01 ON t(a,b)") + Stmt(u"CREATE INDEX sindt02 ON t(b)")),
       u"{cols{a{col=a,type=0,nc=1,pk=1},b{col=b,type=0,nc=1}},index{r0{col1=a,col2=b},r1{col1=b}},tbl=t,dscr,z7,"
       u"sysTable,changeLog,unique=1}",
       "indexes"},
      {Page(Stmt(u"create table t (a CHAR(1))") + Stmt(u"CREATE  TABLE t (a CHAR(1))") + Stmt(u"INSERT INTO") +
            Stmt(u"SELECT 1")),
       u"{cols,tbl=t,dscr,z7,sysTable,changeLog}", "lower case, two blanks and short texts are ignored"},
      {Page(u"<col name=\"d\" keyDate=\"M\"/>" + Stmt(u"CREATE TABLE t (d DATE,e DATE, CONSTRAINT k PRIMARY KEY(d))") +
            u"<col name=\"d\" keyDate=\"M\" dscr=\"Day\" id=\"7\" z7=\"2\" tbl=\"days\">help \\' text</col>"
            u"<col name=\"e\" keyDate=\"Y\"/><col name=\"zz\" dscr=\"none\"/>"),
       u"{cols{d{col=d,type=3,pk=1,tbl=days,name=Day,z7=2,dscr=Day,dscr2=help \\' text,id=7},e{col=e,type=3,name,z7,dscr,"
       u"dscr2,id}},date=d,per=2,date=e,per=1,tbl=t,dscr,z7,sysTable,changeLog}",
       "descriptions: before the statement and of unknown columns ignored, help texts kept as written"},
      {Page(Stmt(u"CREATE TABLE t (a CHAR(3), CONSTRAINT k PRIMARY KEY(a))") + Stmt(u"INSERT INTO t (a) VALUES ('x\\'y')") +
            Stmt(u"INSERT INTO t (a) VALUES (']]]]><![CDATA[>')")),
       u"{cols{a{col=a,type=0,nc=3,pk=1}},data{r0{a=x'y},r1{a=]]>}},tbl=t,dscr,z7,sysTable,changeLog}",
       "rows, one split CDATA"},
      {u"<x/>", u"(refused)", "no pag"},
      {u"<pag><def/></pag>", u"(refused)", "no grp"},
      {u"<pag><grp/></pag>", u"(refused)", "no def"},
  };
  // The last three cases show that pag, grp and def must all be there, or the reader returns 0.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Read(r.page), r.def);
  }
}

// A field of the definition's column `col`, "" when missing.
std::u16string Field(EXml* def, const zchar* col, const zchar* field) {
  EXml* cols = def->GetChild(u"cols", 0, 0, 0);
  // In a definition that was read back, each column element is named after its column, so it is
  // found by that name.
  EXml* c = cols ? cols->GetChild(col, 0, 0, 0) : nullptr;
  EXml* f = c ? c->GetChild(field, 0, 0, 0) : nullptr;
  // Missing and empty look the same here; the check that qty has no pk relies on "" for a missing
  // field.
  return f ? f->GetVal() : u"";
}

TEST_F(DefTable, WhatTheWizardWritesReadsBack) {
  // One text with markup characters, both quotes, a backslash, the end marks of CDATA and of a
  // block comment, and a backslash before an apostrophe. It ends in a letter, so trimming of
  // trailing blanks cannot blur the comparison.
  const std::u16string hostile = u"<&>\"' \\ ]]> */ \\' x";
  // Escaped once, for the definition's XML only. Whatever the page needs on top is the wizard's
  // work, so the checks below compare with the unescaped text.
  const std::u16string h = WzrdEscXml(hostile);
  // The key order is the reverse of the column order, d first and code second, so that numbering
  // keys by column position would be noticed. The second row ends a text in a backslash, and each
  // row leaves out columns that the other fills.
  const std::u16string def =
      u"<def><tbl>inv.item</tbl><dscr>" + h + u"</dscr><per>2</per><date>d</date><unique>1</unique><z7>" + h +
      u"</z7><sysTable>Y</sysTable><changeLog>" + h + u"</changeLog><cols>"
      u"<c><col>code</col><nc>10</nc><pk>2</pk><dscr>" + h + u"</dscr><dscr2>" + h + u"</dscr2><id>" + h +
      u"</id><def>" + h + u"</def></c>"
      u"<c><col>qty</col><type>1</type><nc>12</nc><nd>3</nd><def>-1.5</def><z7>1</z7><tbl>zd_units</tbl><dscr>Qty</dscr></c>"
      u"<c><col>d</col><type>3</type><pk>1</pk><dscr2>day</dscr2></c>"
      u"<c><col>f</col><type>2</type></c></cols>"
      u"<index><i><c>code</c><c>qty</c></i><i><c>f</c><c>d</c></i></index>"
      u"<data><r><code>" + h + u"</code><qty>7</qty><d>2024-01-31</d></r><r><code>a\\</code><f>2.5</f></r></data></def>";
  XmlPtr args = WzrdArgs(u"table", def);
  XmlPtr page(LinkedXml().NvoElm());
  ASSERT_EQ(WzrdTable(page.get(), args.get()), 1);
  XmlPtr holder = XmlOf(page->GetVal());
  XmlPtr back(LinkedXml().NvoElm());
  ASSERT_EQ(WzrdDefTable(back.get(), holder.get()), 1);
  // The literals are wrapped in a string because two bare character pointers would be compared by
  // address, not by text.
  EXPECT_EQ(GetChildTxt(back.get(), u"tbl"), std::u16string(u"inv.item"));
  EXPECT_EQ(GetChildTxt(back.get(), u"dscr"), hostile);
  EXPECT_EQ(GetChildTxt(back.get(), u"z7"), hostile);
  EXPECT_EQ(GetChildTxt(back.get(), u"changeLog"), hostile);
  EXPECT_EQ(GetChildTxt(back.get(), u"sysTable"), std::u16string(u"Y"));
  EXPECT_EQ(GetChildTxt(back.get(), u"date"), std::u16string(u"d"));
  EXPECT_EQ(GetChildTxt(back.get(), u"per"), std::u16string(u"2"));
  EXPECT_EQ(GetChildTxt(back.get(), u"unique"), std::u16string(u"1"));
  struct Want {
    const zchar* col;
    const zchar* field;
    std::u16string value;
  } want[] = {
      {u"code", u"type", u"0"},   {u"code", u"nc", u"10"},   {u"code", u"pk", u"2"},     {u"code", u"def", hostile},
      {u"code", u"dscr", hostile}, {u"code", u"name", hostile}, {u"code", u"dscr2", hostile}, {u"code", u"id", hostile},
      {u"qty", u"type", u"1"},    {u"qty", u"nc", u"12"},    {u"qty", u"nd", u"3"},      {u"qty", u"def", u"-1.5"},
      {u"qty", u"z7", u"1"},      {u"qty", u"tbl", u"zd_units"}, {u"qty", u"pk", u""},
      {u"d", u"type", u"3"},      {u"d", u"pk", u"1"},       {u"d", u"dscr2", u"day"},
      {u"f", u"type", u"2"},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(ToUtf8(std::u16string(w.col) + u"." + w.field));
    EXPECT_EQ(Field(back.get(), w.col, w.field), w.value);
  }
  // The reader names the entries r0, r1 and their columns col1, col2, where the input wrote i and
  // c.
  EXPECT_EQ(Compact(back->GetChild(u"index", 0, 0, 0)), u"index{r0{col1=code,col2=qty},r1{col1=f,col2=d}}");
  EXml* data = back->GetChild(u"data", 0, 0, 0);
  // ASSERT, because the lines below dereference data.
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(GetChildTxt(data->GetChildAt(0), u"code"), hostile);
  EXPECT_EQ(GetChildTxt(data->GetChildAt(0), u"qty"), std::u16string(u"7"));
  EXPECT_EQ(GetChildTxt(data->GetChildAt(0), u"d"), std::u16string(u"2024-01-31"));
  EXPECT_EQ(GetChildTxt(data->GetChildAt(1), u"code"), std::u16string(u"a\\"));
  EXPECT_EQ(GetChildTxt(data->GetChildAt(1), u"f"), std::u16string(u"2.5"));
  // Read again, the definition writes the same page.
  XmlPtr args2(LinkedXml().NvoElm());
  // Built by hand since WzrdArgs takes XML text and here the definition is already a tree. The
  // layout is the same: the kind in r0, then the definition element.
  args2->AddChild(u"r0", u"table");
  EXml* d2 = args2->AddChild(u"def", nullptr);
  // back is only a holder for the definition's fields, so its children are copied under a def
  // element to give the wizard its usual shape.
  d2->CopyChildren(back.get());
  XmlPtr page2(LinkedXml().NvoElm());
  ASSERT_EQ(WzrdTable(page2.get(), args2.get()), 1);
  // Comparing whole pages also catches losses in fields not checked one by one above. It needs the
  // wizard to accept the reader's element names, such as r0 and col1, as well as the i and c of
  // the input. GetVal returns a pointer, so both sides are wrapped to compare the texts.
  EXPECT_EQ(std::u16string(page2->GetVal()), std::u16string(page->GetVal()));
}

}  // namespace
