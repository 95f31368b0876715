// The report's column tree from a definition's flat column list, the cell layout with its
// alignments, the widest row, the measured title lines, and the limits and names the
// report writers rely on.
#include <vector>

#include "zfrn/wizards/report/WzrdRepCols.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn_table/TableFixture.h"

namespace {

// A column entry of a definition from its fields ("<col>a</col><data>A</data>" ...).
std::u16string C(const std::u16string& fields) { return u"<c>" + fields + u"</c>"; }

// The tree in one line as Compact writes it, with only the named attributes.
std::u16string Shape(EXml* e, const std::vector<std::u16string>& keep) {
  // A missing element reads as "(null)", so a wrong path in a test row fails as a text difference
  // with its note instead of crashing on a null pointer.
  if (!e) return u"(null)";
  std::u16string s = e->GetName();
  // The value is written only when it is not empty, so an element with an empty value and one with
  // none look alike here.
  if (*e->GetVal()) s += u"=" + std::u16string(e->GetVal());
  // Attributes come out in the order of keep, not in the element's own order, and one that is
  // absent writes nothing at all. An attribute that is present but empty still shows, as
  // "[dscr=]".
  for (const std::u16string& a : keep)
    if (const zchar* v = e->GetAttValOrNull(a.c_str())) s += u"[" + a + u"=" + v + u"]";
  if (size_t n = e->GetChildCount(nullptr)) {
    s += u"{";
    // The same keep list goes down to every level, so a name asked for the top tables also shows
    // on columns and sub-tables that have it.
    for (size_t i = 0; i < n; ++i) s += (i ? u"," : u"") + Shape(e->GetChildAt(i), keep);
    s += u"}";
  }
  return s;
}

// The element at a path of child names joined by "/" ("" is the element itself).
EXml* At(EXml* e, const std::u16string& path) {
  // Walks one name at a time and stops at the first child that is not found. "A/child/A,B/cols"
  // gives the names A, child, "A,B" and cols: the comma belongs to a table's name and only the
  // slash separates. An empty path never enters the loop.
  for (size_t at = 0; e && at < path.size();) {
    size_t slash = path.find(u'/', at);
    // The last name has no slash behind it; taking the end of the path instead sets at to size + 1
    // below, which ends the loop.
    if (slash == std::u16string::npos) slash = path.size();
    e = e->GetChild(path.substr(at, slash - at).c_str(), 0, 0, 0);
    at = slash + 1;
  }
  return e;
}

// The tree is built anew for each row, with a context of its own, so no row sees the anchors or
// tables of an earlier one.
class RepCols : public WzrdTest {
protected:
  // The tree of a cols element laid out on cells.
  XmlPtr Tree(const std::u16string& cols) {
    // The definition is released when this method returns, so the tests read the tree after its
    // source is gone.
    XmlPtr def = XmlOf(u"<cols>" + cols + u"</cols>");
    XmlPtr root(LinkedXml().NvoElm());
    WzrdRepCtx ctx;
    WzrdRepColTree(ctx, root.get(), def->GetChildAt(0), nullptr, nullptr);
    // The layout is given nothing but the root, so the nested tables must be in it before this
    // call.
    WzrdRepColCells(ctx, root.get());
    return root;
  }
};

// Each row builds one tree and looks at one or more places in it. Only the attributes a check
// names are compared, so a row about nesting does not depend on cell numbers and the reverse.
TEST_F(RepCols, FlatColumnsBecomeNestedTablesLaidOutOnCells) {
  // The rows bear these numbers out: at depth 0 a column ends (acel) at its width plus one, and a
  // sub-table starts two cells further in. In the third row s ends at 11 + 1 + 5 = 17, while u
  // alone would end at 3 + 5 = 8, so nSp is 17 - 8 = 9. For export, e would stand in column 2 but
  // its anchor is 4, so xSp is 2.
  const std::vector<std::u16string> cells = {u"nSp", u"xSp", u"acel", u"xcel"};
  struct Check {
    std::u16string path;
    std::vector<std::u16string> keep;
    std::u16string shape;
  };
  // In the row with K and M the first sweep puts A1 at cell 2, and C2 later raises K to 11 + 1 + 1
  // = 13. The second sweep then gives A1 11 blanks, which pushes A2 to 15, and B1 follows M from 2
  // to 15 with 13 blanks.
  struct Row {
    std::u16string cols;
    std::vector<Check> checks;
    const char* note;
  } rows[] = {
      {C(u"<col>X</col><data>A</data><type>1</type><ncel>5</ncel>") + C(u"<col>Y</col><ncel>3</ncel>") +
           C(u"<col>W</col><data>A,B</data><ncel>4</ncel>"),
       {{u"", {u"data"}, u"{A[data=A]{cols{X,Y},child=A{A,B[data=B]{cols{W},child=B,parents{r0=A,r1=B}}},parents{r0=A}}}"}},
       "an empty path stays in the table above; A,B nests in A with the keys of both"},
      {C(u"<col>t</col><data>T</data><ncel>7</ncel>") + C(u"<col>n</col><data>N</data><type>1</type><ncel>5</ncel>"),
       {{u"T/cols", cells, u"cols{t[nSp=0][xSp=0][acel=8][xcel=1]}"}, {u"N/cols", cells, u"cols{n[nSp=0][xSp=0][acel=6][xcel=1]}"}},
       "first columns: a text starts one cell in, a number ends at its width plus one"},
      {C(u"<col>a</col><data>A</data><ncel>10</ncel>") + C(u"<col>s</col><type>1</type><ncel>5</ncel><align>m</align>") +
           C(u"<col>u</col><data>A,B</data><type>1</type><ncel>5</ncel><align>m</align>"),
       {{u"A/cols", {u"nSp", u"acel"}, u"cols{a[nSp=0][acel=11],s[nSp=0][acel=17]}"},
        {u"A/child/A,B/cols", {u"nSp", u"acel"}, u"cols{u[nSp=9][acel=17]}"}},
       "two aligned numbers end at cell 17, the sub-table's after 9 blank cells"},
      {C(u"<col>a</col><data>A</data><ncel>1</ncel>") + C(u"<col>b</col><ncel>1</ncel>") + C(u"<col>c</col><ncel>1</ncel>") +
           C(u"<col>d</col><ncel>1</ncel><align>k</align>") + C(u"<col>e</col><data>A,B</data><ncel>1</ncel><align>k</align>"),
       {{u"A/child/A,B/cols", cells, u"cols{e[nSp=4][xSp=2][acel=8][xcel=4]}"}},
       "an aligned export column at depth 1 leaves two empty export columns"},
      {C(u"<col>A1</col><data>A</data><ncel>1</ncel><align>K</align>") + C(u"<col>A2</col><ncel>1</ncel><align>M</align>") +
           C(u"<col>B1</col><data>B</data><ncel>1</ncel><align>M</align>") + C(u"<col>C1</col><data>C</data><ncel>10</ncel>") +
           C(u"<col>C2</col><ncel>1</ncel><align>K</align>"),
       {{u"A/cols", {u"nSp", u"acel"}, u"cols{A1[nSp=11][acel=13],A2[nSp=0][acel=15]}"},
        {u"B/cols", {u"nSp", u"acel"}, u"cols{B1[nSp=13][acel=15]}"}},
       "an anchor raised by a later table moves an earlier table's columns on the second sweep"},
      {C(u"<col>p</col><ncel>3</ncel>") + C(u"<col></col><data>Z</data>") + C(u"<col>q</col>") +
           C(u"<col>r</col><data>A</data>"),
       {{u"", {}, u"{A{cols{r},child=A,parents{r0=A}}}"}},
       "columns before the first data path and an empty col appear nowhere"},
      {C(u"<col>a</col><data>A</data><datDscr>First</datDscr><grdSize>1,2</grdSize>") +
           C(u"<col>b</col><data>A</data><datDscr>Second</datDscr><separator>1</separator>"),
       {{u"", {u"data", u"datDscr", u"grdSize", u"separator"},
         u"{A[data=A][datDscr=First][grdSize=1,2][separator=1]{cols{a,b},child=A,parents{r0=A,r1=A}}}"}},
       "table fields from the first column with a path; a repeated path adds its key again"},
      {C(u"<col>e</col><data>A</data><evnts>OnEnter=Go();;OnF2 = Help()</evnts>"),
       {{u"A/cols/e/events", {}, u"events{OnEnter=Go(),OnF2 = Help()}"}}, "events, blanks kept"},
      {C(u"<col>x</col><data>A</data><ncel>2</ncel><dscr>One</dscr>") + C(u"<col>x</col><ncel>4</ncel><dscr>Two</dscr>"),
       {{u"A/cols", {u"ncel", u"dscr", u"acel"}, u"cols{x[ncel=4][dscr=Two][acel=5]}"}},
       "a second column of one name in a table takes the first one's entry"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    XmlPtr root = Tree(r.cols);
    // One tree serves the checks of its row, so they describe the same layout seen at different
    // tables.
    for (const Check& c : r.checks) {
      SCOPED_TRACE(ToUtf8(c.path));
      EXPECT_EQ(Shape(At(root.get(), c.path), c.keep), c.shape);
    }
  }
}

TEST_F(RepCols, TheWidestRowAndTheTitleLines) {
  XmlPtr root = Tree(C(u"<col>a</col><data>A</data><ncel>10</ncel>") + C(u"<col>s</col><type>1</type><ncel>5</ncel><align>m</align>") +
                     C(u"<col>u</col><data>A,B</data><ncel>30</ncel>"));
  // A new context is enough here, as the widths are already in the tree as attributes.
  WzrdRepCtx ctx;
  int max = 0;
  WzrdRepMaxCel(ctx, &max, root.get(), 0);
  // The table above ends at cell 17 (10 and 5 wide, each with a cell before it), so the maximum
  // has to come from the level below.
  EXPECT_EQ(max, 33) << "the sub-table's text: indented 2, one free cell, 30 wide";

  // The two widths sit on either side of a cell's edge of 10 units: 10 units take one cell and 11
  // take two, and w2 adds one more, giving 2 and 3. An empty title, or an entry without tit, gets
  // 1.
  api.msrTexts[u"ten"] = 10;
  api.msrTexts[u"eleven"] = 11;
  XmlPtr header = XmlOf(u"<header><h><tit></tit></h><h><tit>ten</tit></h><h><tit>eleven</tit></h><h/></header>");
  XmlPtr list(LinkedXml().NvoElm());
  // Back to 0, because the 33 of the columns would otherwise be able to hide the 3 expected from
  // the titles.
  max = 0;
  WzrdRepTitles(ctx, header->GetChildAt(0), list.get(), &max);
  EXPECT_EQ(Compact(list.get()), u"{r0[tit=][w2=1],r1[tit=ten][w2=2],r2[tit=eleven][w2=3],r3[tit=][w2=1]}");
  EXPECT_EQ(max, 3);
}

// Each limit is tried at its last fitting size and one past it: ten tables on a level, at the top
// as well as below a table, and nine levels.
TEST_F(RepCols, TreesPastTheLimitsDoNotFit) {
  // n sibling tables T0 ... under one path prefix, or a chain of n levels.
  auto siblings = [](const std::u16string& prefix, int n) {
    // With a prefix, a first column creates the parent table, so that the n tables counted are its
    // children and the top level holds just one.
    std::u16string cols = prefix.empty() ? u"" : C(u"<col>p</col><data>" + prefix + u"</data>");
    for (int i = 0; i < n; ++i) {
      const std::u16string key = u"T" + FromUtf8(std::to_string(i));
      cols += C(u"<col>c</col><data>" + (prefix.empty() ? key : prefix + u"," + key) + u"</data>");
    }
    return cols;
  };
  auto chain = [](int n) {
    std::u16string cols, path;
    for (int i = 0; i < n; ++i) {
      // The inner parentheses make the right side a string first; two literals cannot be added.
      // The path grows on each turn (L0, then L0,L1), so each column opens a table one level below
      // the last.
      path += (i ? u"," : u"") + (u"L" + FromUtf8(std::to_string(i)));
      cols += C(u"<col>c</col><data>" + path + u"</data>");
    }
    return cols;
  };
  struct Row {
    std::u16string cols;
    int fits;
    const char* note;
  } rows[] = {
      {siblings(u"", 10), 1, "ten top tables"},
      {siblings(u"", 11), 0, "eleven top tables"},
      {siblings(u"A", 10), 1, "ten sub-tables"},
      {siblings(u"A", 11), 0, "eleven sub-tables"},
      {chain(9), 1, "nine levels"},
      {chain(10), 0, "ten levels"},
      {u"", 1, "no table"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // Trees past the limits are still built and laid out; the answer comes from WzrdRepTreeFits
    // alone, which a caller has to ask before it writes sections.
    XmlPtr root = Tree(r.cols);
    EXPECT_EQ(WzrdRepTreeFits(root.get()), r.fits);
  }
}

// Report, format page, column, path segment, event and data source names are each tried with one
// bad character or an empty part, next to forms that must pass.
TEST_F(RepCols, NamesTheWritersSpliceMustBeNames) {
  struct Row {
    std::u16string def;
    int ok;
    const char* note;
  } rows[] = {
      {u"<rep>sales-1.v2</rep><repFto>salesF.zpl</repFto>", 1, "report and page names with - and ."},
      {u"<rep>a..b</rep>", 0, "never two points"},
      {u"<rep></rep>", 0, "no report name"},
      {u"<rep>a\\b</rep>", 0, "no folder"},
      {u"<rep>r</rep><repFto>x y</repFto>", 0, "a format page name with a blank"},
      {u"<rep>r</rep><cols>" + C(u"<col>a b</col>") + u"</cols>", 0, "a column with a blank"},
      {u"<rep>r</rep><cols>" + C(u"<col>a\"</col>") + u"</cols>", 0, "a column with a quote"},
      {u"<rep>r</rep><cols>" + C(u"<col></col><data>a b</data>") + u"</cols>", 1, "an entry without col is never read"},
      {u"<rep>r</rep><cols>" + C(u"<col>a</col><data>A,B'</data>") + u"</cols>", 0, "a path segment with an apostrophe"},
      {u"<rep>r</rep><cols>" + C(u"<col>a</col><data>A,,B</data>") + u"</cols>", 0, "an empty path segment"},
      {u"<rep>r</rep><cols>" + C(u"<col>a</col><evnts>On Enter=x</evnts>") + u"</cols>", 0, "an event name with a blank inside"},
      {u"<rep>r</rep><cols>" + C(u"<col>a</col><evnts>OnF2 = Help(\"x\");bad</evnts>") + u"</cols>", 1,
       "blanks around an event name; the text is free"},
      {u"<rep>r</rep><_z_body><data><hijos><d-x/></hijos></data></_z_body>", 0, "a data source name"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    XmlPtr def = XmlOf(u"<d>" + r.def + u"</d>");
    // The columns are passed apart from the definition, and several rows have no cols element, so
    // the names outside the columns must be checked without them. The last row is refused for the
    // name of an element, d-x, not for a value.
    EXPECT_EQ(WzrdRepNamesOk(def->GetChildAt(0), def->GetChildAt(0)->GetChild(u"cols", 0, 0, 0)), r.ok);
  }
}

}  // namespace
