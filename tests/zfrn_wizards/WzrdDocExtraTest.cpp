// The extra input fields a definition supplies: which items are read, the rows they make,
// the page fields, the print-page fields, the lines of the standard functions and the
// report lines; and hostile definition texts that still give a page that parses.
#include "DocFixture.h"

#include "zfrn/wizards/document/WzrdDocCtx.h"
#include "zfrn/wizards/document/WzrdDocGen.h"

namespace {

using Str = std::u16string;

// An item of extraInputs from its children.
Str Item(const Str& id, const Str& sect, const Str& more = u"") {
  // The texts go into the markup as they stand, so a caller escapes an ampersand or a less-than
  // sign itself. A quote is harmless in element text, which is why the id a"b can be passed
  // plainly.
  return u"<i><id>" + id + u"</id><frnSect>" + sect + u"</frnSect>" + more + u"</i>";
}

// Runs the reading step alone and then the writers on its rows, without generating a page. Read
// fills the tree under c.extraElm, Sec picks one section of it, and Fields and Code return the
// text that the writers make from it. The element pointers belong to scratch_, so those taken
// before a Read must not be used after it.
class ExtraTest : public DocTest {
protected:
  // Reads the items into the run's rows.
  void Read(const Str& items) {
    // A new root for each Read keeps the rows of an earlier case out of the next one. c.extraElm
    // is a raw pointer into this tree and has to be set again after the reset.
    scratch_.reset(LinkedXml().NvoElm());
    c.extraElm = scratch_.get();
    c.pageWnd = &wnd;
    // The items are direct children of the element passed in. In a complete definition they sit
    // one level deeper, inside extraInputs.
    WzrdDocExtraIn(&c, Def(items), c.extraElm);
  }
  EXml* Sec(const zchar* name) { return WzrdDocExtraSec(&c, name); }
  // The level 1 passed to the writer is the single leading tab in the expected texts. The writer's
  // return value is the number of rows, handed out through rows when the caller wants it.
  Str Fields(const zchar* sec, int* rows = nullptr) {
    WzrdOut o;
    const int n = WzrdDocExtraFld(&c, Sec(sec), o, 1);
    if (rows) *rows = n;
    return o.Txt();
  }
  // The result 1 means that the function name is known, not that something was written: with no
  // rows it is still 1 and the text is empty. An unknown name therefore can't be tested through
  // this helper.
  Str Code(const zchar* fn, int lock = 0) {
    WzrdOut o;
    EXPECT_EQ(WzrdDocExtraCode(&c, c.extraElm, o, fn, lock), 1);
    return o.Txt();
  }
  // The page field of a row as a parsed element: the first element of the section's text.
  EXml* Field(const zchar* sec, const Str& id) {
    // The fields are written as siblings without a common parent, so they need a root element
    // before they can be parsed. Finding the field by id skips the label and spacers in front of
    // it.
    EXml* pag = Tree(u"<pag>" + Fields(sec) + u"</pag>");
    return Find(pag, id);
  }

  WzrdDocCtx c;

private:
  XmlPtr scratch_;
};

TEST_F(ExtraTest, ItemsNeedAnIdAndOneOfTheSixSectionsExactly) {
  // Ten items go in and four stay: a and f in detailLeft, d in footerRight, e in afterGrid. An
  // empty id or section, a section name in other case, and an id, link or control name with a
  // quote or space each drop the whole item, not just the bad value.
  Read(Item(u"a", u"detailLeft") + Item(u"", u"detailLeft") + Item(u"b", u"") + Item(u"c", u"DetailLeft") +
       Item(u"d", u"footerRight") + Item(u"e", u"afterGrid") + Item(u"f", u"detailLeft") +
       Item(u"a\"b", u"detailLeft") + Item(u"g", u"detailLeft", u"<link>x y</link>") +
       Item(u"h", u"detailLeft", u"<but>inp onload</but>"));
  ASSERT_EQ(c.extraElm->GetChildCount(nullptr), 3u) << "sections in the order of their first items";
  EXPECT_EQ(Str(c.extraElm->GetChildAt(0)->GetName()), u"detailLeft");
  EXPECT_EQ(Str(c.extraElm->GetChildAt(1)->GetName()), u"footerRight");
  EXPECT_EQ(Str(c.extraElm->GetChildAt(2)->GetName()), u"afterGrid");
  EXml* left = Sec(u"detailLeft");
  ASSERT_EQ(left->GetChildCount(nullptr), 2u) << "a, f: the rest is skipped, names that are not plain too";
  // Rows are numbered within their section and skipped items use up no number: f is the seventh
  // item in the list but becomes r1.
  EXPECT_EQ(Str(left->GetChildAt(0)->GetName()), u"r0");
  EXPECT_EQ(Str(left->GetChildAt(1)->GetName()), u"r1");
  EXPECT_EQ(Str(left->GetChildAt(1)->GetAttVal(u"id")), u"f");
  int rows = 0;
  Fields(u"detailLeft", &rows);
  EXPECT_EQ(rows, 2);
}

TEST_F(ExtraTest, RowsCarryTheWidthsTheControlAndTheLabelNeed) {
  // ncel is the width drawn on the page, nc the width the definition asks for, and nclbl the width
  // of the label. A number asked for with 30 is drawn 10 wide and keeps 30 in nc; an edit box
  // asked for with 8 is drawn 8 + 2 = 10 wide.
  struct Case {
    Str more, ncel, nc, nclbl;
    const char* note;
  } cases[] = {
      {u"<type>number</type><ncel>30</ncel>", u"10", u"30", u"5", "a number is 10 wide"},
      {u"<but>edt</but><ncel>8</ncel>", u"10", u"8", u"5", "an edit box takes two more"},
      {u"<but>cmb</but><ncel>8</ncel>", u"10", u"8", u"5", "a combo too"},
      {u"<ncel>8</ncel><nclbl>12</nclbl>", u"8", u"8", u"12", "an input takes its own width"},
      {u"<nclbl>0</nclbl>", u"20", u"0", u"5", "no width: 20; label 0: 5"},
      {u"<nclbl>-3</nclbl>", u"20", u"0", u"5", "a negative label width: 5"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    Read(Item(u"x", u"detailLeft", k.more));
    EXml* row = Sec(u"detailLeft")->GetChildAt(0);
    EXPECT_EQ(Str(row->GetAttVal(u"ncel")), k.ncel);
    EXPECT_EQ(Str(row->GetAttVal(u"nc")), k.nc);
    EXPECT_EQ(Str(row->GetAttVal(u"nclbl")), k.nclbl);
  }
  Read(Item(u"x", u"detailLeft", u"<type>number</type><ncel>30</ncel><nd>3</nd><txt>Weight</txt>"));
  // The row's ncel of 10 becomes the first part of dim and its nc of 30 becomes the nc attribute.
  // The label takes the default width 5 because no nclbl is given. Lines end with a carriage
  // return alone.
  EXPECT_EQ(Fields(u"detailLeft"),
            u"\t<sp/><txt dim=\"5\">Weight</txt><sp/>\r\t<inp id=\"x\" dim=\"10,1\" type=\"number\" nd=\"3\" nc=\"30\"/>"
            u"<br/>\r");
  // The row itself holds nc 0 in this case, so the writer has to leave a zero out instead of
  // copying it.
  Read(Item(u"x", u"detailLeft"));
  EXPECT_EQ(Atts(Field(u"detailLeft", u"x")), u"id=x dim=20,1") << "no width gives no nc";
}

TEST_F(ExtraTest, AListStatementBecomesItemChildren) {
  // The three statements cover the three readings: a list of values, a query and a catalogue call.
  // In the list, a gives the same name and value, b[Beta] gives name b with value Beta, and the
  // quotes around c,d keep its comma from splitting it.
  Read(Item(u"x", u"detailLeft", u"<stmt>a,b[Beta],'c,d'</stmt>") +
       Item(u"y", u"detailLeft", u"<stmt>SELECT a,b FROM t</stmt>") +
       Item(u"z", u"detailLeft", u"<stmt>_z_catalog(recSearch, invItem ,z_code) ignored,more</stmt>"));
  EXml* x = Sec(u"detailLeft")->GetChildAt(0);
  ASSERT_EQ(x->GetChildCount(nullptr), 3u);
  const Str names[] = {u"a", u"b", u"c,d"}, vals[] = {u"a", u"Beta", u"c,d"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Str(x->GetChildAt(i)->GetName()), names[i]);
    EXPECT_EQ(Str(x->GetChildAt(i)->GetVal()), vals[i]);
  }
  EXPECT_EQ(Str(x->GetAttVal(u"bCtlg")), u"0");
  // The query contains a comma too, so splitting it like a list would have given children.
  EXPECT_EQ(Sec(u"detailLeft")->GetChildAt(1)->GetChildCount(nullptr), 0u) << "a statement is not parsed";
  // The arguments between the parentheses become the children recSearch, invItem and z_code, with
  // the blanks around invItem trimmed. The comma in the text after the closing parenthesis adds
  // nothing, and bCtlg tells this kind of row from a plain list.
  EXml* z = Sec(u"detailLeft")->GetChildAt(2);
  EXPECT_EQ(Str(z->GetAttVal(u"bCtlg")), u"1");
  ASSERT_EQ(z->GetChildCount(nullptr), 3u) << "a catalogue call stops at its parenthesis";
  EXPECT_EQ(Str(z->GetChildAt(1)->GetVal()), u"invItem");
}

TEST_F(ExtraTest, CatalogueEditsGetTheirDialogsInEitherForm) {
  // In the search form the link column joins the code column inside the quotes, the source follows
  // as src:inv, and x:z_code ties the field to the code column. The name CatalogSearch is written
  // as recSearch. In the general form the field's id comes second, and link and source are plain
  // arguments at the end.
  struct Case {
    Str more, button, change;
    const char* note;
  } cases[] = {
      {u"<stmt>_z_catalog(CatalogSearch,invItem,z_code)</stmt><link>z_dscr</link><source>inv</source>",
       u"Dialog(recSearch,invItem,'z_code,z_dscr',,;src:inv,,x:z_code)", u"Codex()", "the search form, any case"},
      {u"<stmt>_z_catalog(recSearch,invItem,z_code)</stmt>", u"Dialog(recSearch,invItem,'z_code',,,,x:z_code)",
       u"Codex()", "without link and source"},
      {u"<stmt>_z_catalog(invDlg,invItem,z_code)</stmt>", u"Dialog(invDlg,x,invItem,z_code,)", u"Codex()",
       "the general form keeps its empty link"},
      {u"<stmt>_z_catalog(invDlg,invItem,z_code)</stmt><link>z_dscr</link><source>s</source>",
       u"Dialog(invDlg,x,invItem,z_code,z_dscr,s)", u"Codex()", "the general form with link and source"},
      {u"<stmt>_z_catalog(invDlg,invItem,z_code)</stmt><evnts><e><event>OnChange</event><value>Mine()</value></e>"
       u"</evnts>",
       u"Dialog(invDlg,x,invItem,z_code,)", u"Mine()", "an event replaces the change handler"},
      {u"<stmt>_z_catalog(inv Dlg,invItem,z_code)</stmt>", u"", u"", "no dialog for a name that is not plain"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    // The edit box is put in front of every case, so the cases differ just in statement, link,
    // source and events.
    Read(Item(u"x", u"detailLeft", u"<but>edt</but>" + k.more));
    EXml* f = Field(u"detailLeft", u"x");
    // This holds for the last case as well: a dialog name with a space costs the field its dialog
    // and its change handler, but the field is still drawn.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Str(f->GetAttVal(u"OnButton")), k.button);
    EXPECT_EQ(Str(f->GetAttVal(u"OnF9")), k.button);
    EXPECT_EQ(Str(f->GetAttVal(u"OnChange")), k.change);
  }
}

TEST_F(ExtraTest, DatesGetTheDateDialogUnlessAnEventGivesOne) {
  // The item t has four event entries and one survives. Later() overwrites Own(), the entry with
  // the empty name is dropped, and so is On Bad because of its space.
  Read(Item(u"d", u"detailLeft", u"<but>edt</but><type>date</type>") +
       Item(u"t", u"detailLeft", u"<type>timestamp</type><evnts><e><event>OnF9</event><value>Own()</value></e>"
                                 u"<e><event>OnF9</event><value>Later()</value></e><e><event></event><value>x</value>"
                                 u"</e><e><event>On Bad</event><value>x</value></e></evnts>"));
  // The whole attribute list is compared, so order counts and an unexpected attribute fails the
  // test. The edit box gets the same dialog on the key and on its button, with its own id as the
  // argument.
  EXPECT_EQ(Atts(Field(u"detailLeft", u"d")),
            u"id=d dim=20,1 type=date OnF9=DialogCond(_zs_date,d) OnButton=DialogCond(_zs_date,d)");
  EXPECT_EQ(Atts(Field(u"detailLeft", u"t")), u"id=t dim=20,1 type=timestamp OnF9=Later()")
      << "a later entry of one event replaces the earlier; empty and odd names are left out";
}

TEST_F(ExtraTest, CombosTakeNoTypeAndAreRequiredUnlessTheyMayBeEmpty) {
  // The parts of objParams are separated by semicolons. The last character of the first part tells
  // whether the combo may be empty, the second part holds the merge columns and the third the key
  // columns. So xx1 leaves out Null=N, and xx0 writes it.
  Read(Item(u"a", u"detailLeft", u"<but>cmb</but><type>number</type><ncel>4</ncel>") +
       Item(u"b", u"detailLeft", u"<but>cmb</but><default>_z_white</default>") +
       Item(u"c", u"detailLeft", u"<but>cmb</but><objParams>xx1;m;z_a,z_b</objParams><link>z_dscr</link>") +
       Item(u"d", u"detailLeft", u"<but>cmb</but><objParams>xx0;;z_a</objParams>"));
  // The width is 10 and not 4 + 2 = 6, as for other number fields, although the type itself is not
  // written on a combo.
  EXPECT_EQ(Atts(Field(u"detailLeft", u"a")), u"id=a dim=10,1 Null=N");
  EXPECT_EQ(Atts(Field(u"detailLeft", u"b")), u"id=b dim=20,1");
  EXPECT_EQ(Atts(Field(u"detailLeft", u"c")), u"id=c dim=20,1") << "bNull 1";
  // A link adds a second element next to the combo. Its id is the word link followed by the
  // combo's id, and its link attribute names the combo and the column to show.
  EXPECT_EQ(Atts(Field(u"detailLeft", u"linkc")), u"id=linkc dim=40,1 available=N link=c,z_dscr style=NoInp");
  EXPECT_EQ(Str(Sec(u"detailLeft")->GetChildAt(2)->GetAttVal(u"pkCols")), u"z_a,z_b");
  // In d the second part of objParams is empty, so its key column z_a is dropped. Asking for null
  // tells a missing attribute from an empty one.
  EXPECT_EQ(Sec(u"detailLeft")->GetChildAt(3)->GetAttValOrNull(u"pkCols"), nullptr)
      << "key columns need the merge columns";
  EXPECT_EQ(Atts(Field(u"detailLeft", u"d")), u"id=d dim=20,1 Null=N");
}

TEST_F(ExtraTest, TheStandardFunctionsGetTheirLinesExactly) {
  // The items are listed in the order a, b, c, d, e, but detailLeft comes first and holds a and c.
  // The lines below therefore run a, c, b, d, e.
  Read(Item(u"a", u"detailLeft", u"<but>inp</but><default>x \"q\"</default>") +
       Item(u"b", u"footerRight", u"<but>cmb</but><default>v</default><objParams>xx0;m;z_k</objParams>") +
       Item(u"c", u"detailLeft", u"<but>edt</but><default>_z_today</default>") +
       Item(u"d", u"afterGrid", u"<default>v</default>") + Item(u"e", u"afterGrid", u"<but>cmb</but>"));
  // Four defaults are given and one is written, with its quotes escaped for the script. b is a
  // combo, c has a _z_ value, and d names no control at all, which is not enough to count as an
  // input here.
  EXPECT_EQ(Code(u"DataDelete"), u"\t\t\tfrn.set(\"a\",\"x \\\"q\\\"\",\"c\",\"\",\"b\",\"\",\"d\",\"\",\"e\",\"\");\r")
      << "sections in order; only inputs and edits keep a default that is not _z_";
  EXPECT_EQ(Code(u"EnableObj"),
            u"\t\t\tSetMfy(\"a\",val);SetMfy(\"c\",val);SetMfy(\"b\",val);SetMfy(\"d\",val);SetMfy(\"e\",val);\r");
  // The lock flag replaces the variable val by a fixed 0; the fields and their order stay the
  // same.
  EXPECT_EQ(Code(u"EnableObj", 1),
            u"\t\t\tSetMfy(\"a\",0);SetMfy(\"c\",0);SetMfy(\"b\",0);SetMfy(\"d\",0);SetMfy(\"e\",0);\r");
  // The third argument depends on the control. The combo b passes its key columns as text, the
  // combo e has none and passes 1, and the other fields have no third argument.
  EXPECT_EQ(Code(u"XmlToPag"), u"\t\t\tgetTrade(\"a\",\"a\");\r\t\t\tgetTrade(\"c\",\"c\");\r"
                               u"\t\t\tgetTrade(\"b\",\"b\",\"z_k\");\r\t\t\tgetTrade(\"d\",\"d\");\r"
                               u"\t\t\tgetTrade(\"e\",\"e\",1);\r");
  EXPECT_EQ(Code(u"PagToXml"), u"\t\t\tsetTrade(\"a\",\"a\");\r\t\t\tsetTrade(\"c\",\"c\");\r"
                               u"\t\t\tsetTrade(\"b\",\"b\",\"z_k\");\r\t\t\tsetTrade(\"d\",\"d\");\r"
                               u"\t\t\tsetTrade(\"e\",\"e\",1);\r");
  WzrdOut o;
  // The writer is called directly because Code expects the result 1, and an unknown function name
  // gives 0.
  EXPECT_EQ(WzrdDocExtraCode(&c, c.extraElm, o, u"", 0), 0);
  Read(u"");
  EXPECT_EQ(Code(u"DataDelete"), u"") << "no extra inputs, no line";
}

TEST_F(ExtraTest, ReportAndPrintLinesTakeThePrintedFieldsOnly) {
  // The values Y and 1 switch printing on here; n and 0 leave it off. So detailLeft prints a and
  // c, and footerLeft prints nothing.
  Read(Item(u"a", u"detailLeft", u"<print>Y</print><txt>A</txt><nclbl>7</nclbl><ncel>12</ncel>") +
       Item(u"b", u"detailLeft", u"<print>n</print>") +
       Item(u"c", u"detailLeft", u"<print>1</print><type>number</type><nd>2</nd><ncel>6</ncel>") +
       Item(u"d", u"footerLeft", u"<print>0</print>"));
  WzrdOut rep;
  // The result is the number of fields written, which lets a caller tell whether the section gave
  // a line at all.
  EXPECT_EQ(WzrdDocExtraRep(&c, Sec(u"detailLeft"), rep, 3), 2);
  EXPECT_EQ(WzrdDocExtraRep(&c, Sec(u"footerLeft"), rep, 3), 0);
  // A null section is valid input and counts as one without printed fields.
  EXPECT_EQ(WzrdDocExtraRep(&c, nullptr, rep, 3), 0);
  EXPECT_EQ(rep.Txt(), u"\t\t\trep.set(\"a\",frn.get(\"a\")); rep.set(\"c\",frn.get(\"c\"));\r")
      << "one line; a section without printed fields writes nothing";
  WzrdOut prt;
  // With a name, each field's line break becomes a marker that carries the name in exe and rem;
  // with null it is a bare break. Both calls append to the same output, so the expected text holds
  // them one after the other, with two tabs and then one.
  EXPECT_EQ(WzrdDocExtraPrt(&c, Sec(u"detailLeft"), prt, 2, u"head"), 2);
  EXPECT_EQ(WzrdDocExtraPrt(&c, Sec(u"detailLeft"), prt, 1, nullptr), 2);
  // The number c is printed 6 wide, its own ncel, while the page field of a number is 10 wide. Its
  // label has no text but keeps the default width 5, so the inputs stay in line.
  EXPECT_EQ(prt.Txt(), u"\t\t<txt dim=\"7\">A</txt><sp/>\r\t\t<inp id=\"a\" dim=\"12,1\"/><br exe=\"head\" rem=\"head\"/>\r"
                       u"\t\t<txt dim=\"5\"></txt><sp/>\r\t\t<inp id=\"c\" dim=\"6,1\" type=\"number\" nd=\"2\"/>"
                       u"<br exe=\"head\" rem=\"head\"/>\r"
                       u"\t<txt dim=\"7\">A</txt><sp/>\r\t<inp id=\"a\" dim=\"12,1\"/><br/>\r"
                       u"\t<txt dim=\"5\"></txt><sp/>\r\t<inp id=\"c\" dim=\"6,1\" type=\"number\" nd=\"2\"/><br/>\r");
}

TEST_F(ExtraTest, TheirLinesCountInTheColumnsOfThePage) {
  // The items cover both detail columns, the footer and the place before the grid. The one in
  // DetailLeft has a wrong section name, so it must neither appear nor add to a height.
  const Str def = u"<gender>N</gender><type>T</type><group>G</group><z_pgcode>0001</z_pgcode><extraInputs>" +
                  Item(u"e1", u"detailLeft") + Item(u"e2", u"detailLeft") + Item(u"e3", u"detailRight") +
                  Item(u"e4", u"footerRight") + Item(u"skip", u"DetailLeft") + Item(u"b1", u"beforeGrid") +
                  u"</extraInputs>";
  const Str page = Gen(def);
  ASSERT_EQ(Check(page), "");
  EXml* pag = Tree(page);
  EXml* det = Find(pag, u"Details", u"tit");
  ASSERT_NE(det, nullptr);
  EXPECT_EQ(Str(det->GetAttVal(u"dim")), u"80,8,10,20") << "address 4 + two extra";
  // The right column holds just e3 and is one row high, although the left one is taller. The two
  // heights are counted separately.
  EXPECT_EQ(Str(det->GetChild(u"grp", 1, 0, 0)->GetAttVal(u"dim")), u"42,1,10,20");
  EXPECT_NE(Find(det->GetChild(u"grp", 1, 0, 0), u"e3"), nullptr);
  EXPECT_EQ(Find(pag, u"skip"), nullptr);
  EXml* b1 = Find(pag, u"b1");
  ASSERT_NE(b1, nullptr);
  bool direct = false;
  EXml* main = Find(pag, u"MainGrp");
  // Find looks through the whole tree and would also accept b1 inside a nested group. Comparing
  // the direct children of MainGrp by pointer fixes the level.
  for (size_t i = 0; i < main->GetChildCount(nullptr); ++i) direct = direct || main->GetChildAt(i) == b1;
  EXPECT_TRUE(direct) << "before the grid: directly in MainGrp";
  // The totals group is recognised by its look: style IntGrp, no title, and a size of 80,2. A
  // change of that layout has to be made here too.
  bool totals = false;
  Each(pag, [&](EXml* e) {
    totals = totals || (Str(e->GetName()) == u"grp" && Str(e->GetAttVal(u"style")) == u"IntGrp" &&
                        e->GetAttValOrNull(u"tit") == nullptr && Str(e->GetAttVal(u"dim")) == u"80,2,10,20");
  });
  EXPECT_TRUE(totals) << "an extra footer input alone makes the totals group";
}

TEST_F(DocTest, HostileTexts_GiveAPageThatParsesAndKeepsThem) {
  // The text holds what could end an attribute, an element or a CDATA section early. The
  // definition below spells it with entities, so that it parses back to exactly this string.
  const Str evil = u"a\"b<c&d'e]]>f";
  // The endings 1 and 2 tell the translated label from the translated tooltip, and both from the
  // same text coming out of the definition.
  wnd.translations = {{u"Branch", evil + u"1"}, {u"Accept data (Ctrl+T)", evil + u"2"}};
  const Str def = u"<gender>S</gender><type>" + Str(u"t&amp;") + u"</type><group>a&quot;b&lt;c&amp;d&apos;e]]&gt;f"
                  u"</group><z_pginv>1</z_pginv><extraInputs>"
                  u"<i><id>ok</id><frnSect>afterGrid</frnSect><txt>a&quot;b&lt;c&amp;d&apos;e]]&gt;f</txt>"
                  u"<default>a&quot;b</default><type>x&quot; y</type>"
                  u"<evnts><e><event>OnF8</event><value>a&quot;b&lt;c&amp;d&apos;e]]&gt;f</value></e></evnts></i>"
                  u"<i><id>a&quot;b</id><frnSect>afterGrid</frnSect></i></extraInputs>";
  const Str page = Gen(def);
  ASSERT_EQ(Check(page), "") << ToUtf8(page);
  EXml* pag = Tree(page);
  EXPECT_EQ(Str(pag->GetAttVal(u"tit")), evil);
  EXPECT_EQ(Str(Find(pag, u"MainGrp")->GetAttVal(u"tit")), evil);
  EXml* ok = Find(pag, u"ok");
  ASSERT_NE(ok, nullptr);
  // A quote in the type that closed its attribute early would leave the rest of the text as
  // further attributes, so the full list is compared.
  EXPECT_EQ(Atts(ok), u"id=ok dim=20,1 type=x\" y OnF8=" + evil) << "no attribute more";
  bool label = false, tooltip = false;
  Each(pag, [&](EXml* e) {
    // The values are compared after parsing, so a match means that the escaping written and the
    // reading agree.
    label = label || Str(e->GetVal()) == evil + u"1" || Str(e->GetVal()) == evil;
    tooltip = tooltip || Str(e->GetAttVal(u"tooltip")) == evil + u"2";
  });
  EXPECT_TRUE(label);
  EXPECT_TRUE(tooltip);
  EXPECT_EQ(Find(pag, u"a\"b"), nullptr) << "an id that is not a name is left out";
  // Text taken for markup would add elements without necessarily breaking the page. The elements
  // under MainGrp are therefore counted and compared with those of the same definition with
  // harmless texts, whose item list leaves out the item that is dropped anyway.
  int elements = 0;
  Each(Find(pag, u"MainGrp"), [&](EXml*) { ++elements; });
  const Str plain = Gen(u"<gender>S</gender><type>t</type><group>g</group><z_pginv>1</z_pginv><extraInputs>"
                        u"<i><id>ok</id><frnSect>afterGrid</frnSect><txt>x</txt><type>x</type>"
                        u"<evnts><e><event>OnF8</event><value>x</value></e></evnts></i></extraInputs>");
  int plainElements = 0;
  Each(Find(Tree(plain), u"MainGrp"), [&](EXml*) { ++plainElements; });
  EXPECT_EQ(elements, plainElements) << "no element more";
}

}  // namespace
