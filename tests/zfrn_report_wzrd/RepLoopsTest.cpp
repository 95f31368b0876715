// The writers that walk the report's column tree table by table: section numbers, the
// print and export loops of the page script, the heading rows, detail and sum sections of
// the format page and the sum loops, as golden lines for a report of three levels.
#include <functional>
#include <map>
#include <vector>

#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRepCols.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepLoops.h"
#include "zfrn_report_wzrd/RepGolden.h"

namespace {

const auto C = RepC;

// Three levels: table 1 (A) of one column with a separator and two code lines, its
// sub-tables 11 (A,B) and 12 (A,C), and 121 (A,C,D) under 12; table 2 (E) of four cells
// whose sub-table 21 (E,F) starts with a column aligned two cells on (xSp 2).
const std::u16string kThree =
    C(u"<col>a</col><data>A</data><ncel>10</ncel><dscr>Name</dscr><separator>1</separator>"
      u"<attrib><codeToAdd><r0>var k=1;</r0><r1>k++;</r1></codeToAdd></attrib>") +
    C(u"<col>b</col><data>A,B</data><ncel>4</ncel><dscr>B</dscr>") +
    C(u"<col>q</col><type>1</type><nd>2</nd><ncel>6</ncel><sum>1</sum><WhiteZero>1</WhiteZero><dscr>Qty</dscr>") +
    C(u"<col>c</col><data>A,C</data><ncel>4</ncel><dscr>C</dscr>") +
    C(u"<col>d</col><data>A,C,D</data><ncel>4</ncel><dscr>D</dscr>") +
    C(u"<col>e1</col><data>E</data><ncel>1</ncel><dscr>E1</dscr>") + C(u"<col>e2</col><ncel>1</ncel>") +
    C(u"<col>e3</col><ncel>1</ncel>") + C(u"<col>e4</col><ncel>1</ncel><align>k</align>") +
    C(u"<col>f</col><data>E,F</data><ncel>1</ncel><align>k</align><dscr>F</dscr>");

// Definition, tree and context are members, so one Build can feed several writers. The context
// lasts for the whole test: what a test sets in it (colPos, fmtStyle, bZ80) also holds for later
// writers until the test sets it back.
class RepLoops : public WzrdTest {
protected:
  // The tree of a cols element laid out on cells; the definition stays for the code lines.
  void Build(const std::u16string& cols) {
    // Kept as a member because the print loops get the same cols element again through Cols(),
    // long after the tree was made from it.
    def = XmlOf(u"<cols>" + cols + u"</cols>");
    root.reset(LinkedXml().NvoElm());
    // Nesting comes first and cells second, as the layout works on the tables and columns already
    // in the root. The blanks and export columns in the golden lines come from the second step.
    WzrdRepColTree(ctx, root.get(), def->GetChildAt(0), nullptr, nullptr);
    WzrdRepColCells(ctx, root.get());
  }
  EXml* Cols() { return def->GetChildAt(0); }
  static std::u16string Write(const std::function<void(WzrdOut&)>& w) {
    // A new output for each call, so the text holds the lines of one writer and ExpectLines can
    // compare their number too.
    WzrdOut out;
    w(out);
    return out.Txt();
  }

  WzrdRepCtx ctx;
  XmlPtr def, root;
};

// C1 has one column and no footer; table 12's path names table 1's key and row; "line"
// closes each row of the separator table inside its loop; the code lines come before the
// first rep.set; indentation grows by a tab a depth.
TEST_F(RepLoops, PrintLoopsOfThreeLevels) {
  Build(kThree);
  // The walk finds each column's definition entry, and with it the code lines, by a running
  // position, so it has to start at the first entry.
  ctx.colPos = 0;
  // The section number runs through all names of a table: table 11 has the loop variable i11, the
  // count n11, the fields z11_b and zs11_q and the sections C11 and CF11. Each level adds to the
  // path its parent's row and its own key, so 121 is reached by "A","r"&i1,"C","r"&i12,"D". In
  // this report the tables of more than one column, 11 and 2, get a footer after their loop,
  // printed only for more than one row; table 2 has one without any sum.
  ExpectLines(Write([&](WzrdOut& o) { WzrdRepPrintLoops(ctx, o, root.get(), Cols(), 0, nullptr); }), {
      {3, uR"~(for (var i1=0,n1=nXml(retXml,"A");i1<n1;i1++) {)~"},
      {4, uR"~(var k=1;)~"},
      {4, uR"~(k++;)~"},
      {4, uR"~(rep.set("z1_a",getXmlAtt(retXml,"A","r"&i1,"a"));)~"},
      {4, uR"~(rep.exe("C1");//--------------------------- C1 ----------------------------------------------------)~"},
      {4, uR"~(for (var i11=0,n11=nXml(retXml,"A","r"&i1,"B");i11<n11;i11++) {)~"},
      {5, uR"~(rep.set("z11_b",getXmlAtt(retXml,"A","r"&i1,"B","r"&i11,"b"));)~"},
      {5, uR"~(rep.set("z11_q",getXmlAtt(retXml,"A","r"&i1,"B","r"&i11,"q"));)~"},
      {5, uR"~(rep.exe("C11");//--------------------------- C11 ----------------------------------------------------)~"},
      {4, uR"~(})~"},
      {4, uR"~(rep.set("zs11_q",getXmlAtt(retXml,"A","r"&i1,"B","q"));)~"},
      {4, uR"~(if (nXml(retXml,"A","r"&i1,"B")>1) rep.exe("CF11");//--------------------------- CF11 ----------------------------------------------------)~"},
      {4, uR"~(for (var i12=0,n12=nXml(retXml,"A","r"&i1,"C");i12<n12;i12++) {)~"},
      {5, uR"~(rep.set("z12_c",getXmlAtt(retXml,"A","r"&i1,"C","r"&i12,"c"));)~"},
      {5, uR"~(rep.exe("C12");//--------------------------- C12 ----------------------------------------------------)~"},
      {5, uR"~(for (var i121=0,n121=nXml(retXml,"A","r"&i1,"C","r"&i12,"D");i121<n121;i121++) {)~"},
      {6, uR"~(rep.set("z121_d",getXmlAtt(retXml,"A","r"&i1,"C","r"&i12,"D","r"&i121,"d"));)~"},
      {6, uR"~(rep.exe("C121");//--------------------------- C121 ----------------------------------------------------)~"},
      {5, uR"~(})~"},
      {4, uR"~(})~"},
      {4, uR"~(rep.exe("line");//--------------------------- line ----------------------------------------------------)~"},
      {3, uR"~(})~"},
      {3, uR"~(for (var i2=0,n2=nXml(retXml,"E");i2<n2;i2++) {)~"},
      {4, uR"~(rep.set("z2_e1",getXmlAtt(retXml,"E","r"&i2,"e1"));)~"},
      {4, uR"~(rep.set("z2_e2",getXmlAtt(retXml,"E","r"&i2,"e2"));)~"},
      {4, uR"~(rep.set("z2_e3",getXmlAtt(retXml,"E","r"&i2,"e3"));)~"},
      {4, uR"~(rep.set("z2_e4",getXmlAtt(retXml,"E","r"&i2,"e4"));)~"},
      {4, uR"~(rep.exe("C2");//--------------------------- C2 ----------------------------------------------------)~"},
      {4, uR"~(for (var i21=0,n21=nXml(retXml,"E","r"&i2,"F");i21<n21;i21++) {)~"},
      {5, uR"~(rep.set("z21_f",getXmlAtt(retXml,"E","r"&i2,"F","r"&i21,"f"));)~"},
      {5, uR"~(rep.exe("C21");//--------------------------- C21 ----------------------------------------------------)~"},
      {4, uR"~(})~"},
      {3, uR"~(})~"},
      {3, uR"~(if (nXml(retXml,"E")>1) rep.exe("CF2");//--------------------------- CF2 ----------------------------------------------------)~"},
  });
  // kThree has ten columns, a to f; a column skipped or counted twice would leave another position
  // and shift the code lines of those behind it.
  EXPECT_EQ(ctx.colPos, 10) << "every column of the walk took its definition entry";
}

// xSp 2 at depth 1 clears c2 and c3 on the column's line and writes c4, in the titles and
// in the rows alike; later tables of a level start with their earlier siblings' cells.
TEST_F(RepLoops, ExportTitlesAndRows) {
  Build(kThree);
  // Six tables give six title rows, each closed by I++. A sub-table starts one export column
  // further right for each level, after clearing those before it: D at depth 2 stands in c3. The
  // second table of a level, 12 and 2, also has a line for c0, which the data rows below do not
  // have.
  ExpectLines(Write([&](WzrdOut& o) { WzrdRepExportTits(ctx, o, root.get(), 0); }), {
      {3, uR"~(setXml(tbl,"r"&I,"c1",tr("Name"));)~"},
      {3, uR"~(I++;)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c1","");)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c2",tr("B"));)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c3",tr("Qty"));)~"},
      {3, uR"~(I++;)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c0","");)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c1","");)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c2",tr("C"));)~"},
      {3, uR"~(I++;)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c1","");)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c2","");)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c3",tr("D"));)~"},
      {3, uR"~(I++;)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c0","");)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c1",tr("E1"));)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c2",tr(""));)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c3",tr(""));)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c4",tr(""));)~"},
      {3, uR"~(I++;)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c1","");)~"},
      {3, uR"~(setXml(tbl,"r"&I,"c2",""); setXml(tbl,"r"&I,"c3",""); setXml(tbl,"r"&I,"c4",tr("F"));)~"},
      {3, uR"~(I++;)~"},
  });
  // The parent's row is finished with I++ before the loops of its sub-tables begin, so their rows
  // come below it. The last table shows the aligned case: c1 is cleared for the depth, c2 and c3
  // for xSp, and the value goes to c4, under e4.
  ExpectLines(Write([&](WzrdOut& o) { WzrdRepExportRows(ctx, o, root.get(), 0, nullptr); }), {
      {3, uR"~(for (var i1=0,n1=nXml(retXml,"A");i1<n1;i1++) {)~"},
      {4, uR"~(setXml(tbl,"r"&I,"c1",getXmlAtt(retXml,"A","r"&i1,"a"));)~"},
      {4, uR"~(I++;)~"},
      {4, uR"~(for (var i11=0,n11=nXml(retXml,"A","r"&i1,"B");i11<n11;i11++) {)~"},
      {5, uR"~(setXml(tbl,"r"&I,"c1","");)~"},
      {5, uR"~(setXml(tbl,"r"&I,"c2",getXmlAtt(retXml,"A","r"&i1,"B","r"&i11,"b"));)~"},
      {5, uR"~(setXml(tbl,"r"&I,"c3",getXmlAtt(retXml,"A","r"&i1,"B","r"&i11,"q"));)~"},
      {5, uR"~(I++;)~"},
      {4, uR"~(})~"},
      {4, uR"~(for (var i12=0,n12=nXml(retXml,"A","r"&i1,"C");i12<n12;i12++) {)~"},
      {5, uR"~(setXml(tbl,"r"&I,"c1","");)~"},
      {5, uR"~(setXml(tbl,"r"&I,"c2",getXmlAtt(retXml,"A","r"&i1,"C","r"&i12,"c"));)~"},
      {5, uR"~(I++;)~"},
      {5, uR"~(for (var i121=0,n121=nXml(retXml,"A","r"&i1,"C","r"&i12,"D");i121<n121;i121++) {)~"},
      {6, uR"~(setXml(tbl,"r"&I,"c1","");)~"},
      {6, uR"~(setXml(tbl,"r"&I,"c2","");)~"},
      {6, uR"~(setXml(tbl,"r"&I,"c3",getXmlAtt(retXml,"A","r"&i1,"C","r"&i12,"D","r"&i121,"d"));)~"},
      {6, uR"~(I++;)~"},
      {5, uR"~(})~"},
      {4, uR"~(})~"},
      {3, uR"~(})~"},
      {3, uR"~(for (var i2=0,n2=nXml(retXml,"E");i2<n2;i2++) {)~"},
      {4, uR"~(setXml(tbl,"r"&I,"c1",getXmlAtt(retXml,"E","r"&i2,"e1"));)~"},
      {4, uR"~(setXml(tbl,"r"&I,"c2",getXmlAtt(retXml,"E","r"&i2,"e2"));)~"},
      {4, uR"~(setXml(tbl,"r"&I,"c3",getXmlAtt(retXml,"E","r"&i2,"e3"));)~"},
      {4, uR"~(setXml(tbl,"r"&I,"c4",getXmlAtt(retXml,"E","r"&i2,"e4"));)~"},
      {4, uR"~(I++;)~"},
      {4, uR"~(for (var i21=0,n21=nXml(retXml,"E","r"&i2,"F");i21<n21;i21++) {)~"},
      {5, uR"~(setXml(tbl,"r"&I,"c1","");)~"},
      {5, uR"~(setXml(tbl,"r"&I,"c2",""); setXml(tbl,"r"&I,"c3",""); setXml(tbl,"r"&I,"c4",getXmlAtt(retXml,"E","r"&i2,"F","r"&i21,"f"));)~"},
      {5, uR"~(I++;)~"},
      {4, uR"~(})~"},
      {3, uR"~(})~"},
  });
}

// The headings are measured and cut to their cells ("E1" in one cell of 10 units is "E").
TEST_F(RepLoops, HeadingRowsDetailAndSumSections) {
  Build(kThree);
  // A row starts with 1 + 2 * depth blanks, so 1, 3 and 5. F has 4 more: e4 ends at cell 8, and F
  // alone would end at 3 + 1 = 4. A number's heading is set to the right, like Qty, to stand over
  // its values.
  ExpectLines(Write([&](WzrdOut& o) { WzrdRepHdrRows(ctx, o, root.get(), 0); }), {
      {2, uR"~(<sp n="1"/><txt style="HeaderBold" dim="10">Name</txt><sp/><br/>)~"},
      {2, uR"~(<sp n="3"/><txt style="HeaderBold" dim="4">B</txt><sp/><txt style="HeaderBold" align="R" dim="6">Qty</txt><sp/><br/>)~"},
      {2, uR"~(<sp n="3"/><txt style="HeaderBold" dim="4">C</txt><sp/><br/>)~"},
      {2, uR"~(<sp n="5"/><txt style="HeaderBold" dim="4">D</txt><sp/><br/>)~"},
      {2, uR"~(<sp n="1"/><txt style="HeaderBold" dim="1">E</txt><sp/><txt style="HeaderBold" dim="1"></txt><sp/><txt style="HeaderBold" dim="1"></txt><sp/><txt style="HeaderBold" dim="1"></txt><sp/><br/>)~"},
      {2, uR"~(<sp n="3"/><sp n="4"/><txt style="HeaderBold" dim="1">F</txt><sp/><br/>)~"},
  });
  // Each table writes its C and CF sections before those of its sub-tables, and CF is there even
  // where the print loops never call it, as with CF1. The sum of q begins after 8 cells: 3 for the
  // depth, 4 for b and one between. With its 6 cells it ends at 14, the same cell as q itself. It
  // keeps nd but not WhiteZero.
  ExpectLines(Write([&](WzrdOut& o) { WzrdRepDetLines(ctx, o, root.get(), 0, nullptr); }), {
      {1, uR"~(<sp n="1"/>)~"},
      {1, uR"~(<inp dim="10,1" id="z1_a">123</inp><sp/>)~"},
      {1, uR"~(<br exe="C1" rem="-------- C1 --------------------------"/>)~"},
      {1, uR"~(<br exe="CF1" rem="-------- CF1 --------------------------"/>)~"},
      {1, uR"~(<sp n="3"/>)~"},
      {1, uR"~(<inp dim="4,1" id="z11_b">123</inp><sp/>)~"},
      {1, uR"~(<inp dim="6,1" id="z11_q" type="number" nd="2" WhiteZero="1">123</inp><sp/>)~"},
      {1, uR"~(<br exe="C11" rem="-------- C11 --------------------------"/>)~"},
      {1, uR"~(<sp n="8"/>)~"},
      {1, uR"~(<inp dim="6,1" id="zs11_q" type="number" nd="2">123</inp>)~"},
      {1, uR"~(<br exe="CF11" rem="-------- CF11 --------------------------"/>)~"},
      {1, uR"~(<sp n="3"/>)~"},
      {1, uR"~(<inp dim="4,1" id="z12_c">123</inp><sp/>)~"},
      {1, uR"~(<br exe="C12" rem="-------- C12 --------------------------"/>)~"},
      {1, uR"~(<br exe="CF12" rem="-------- CF12 --------------------------"/>)~"},
      {1, uR"~(<sp n="5"/>)~"},
      {1, uR"~(<inp dim="4,1" id="z121_d">123</inp><sp/>)~"},
      {1, uR"~(<br exe="C121" rem="-------- C121 --------------------------"/>)~"},
      {1, uR"~(<br exe="CF121" rem="-------- CF121 --------------------------"/>)~"},
      {1, uR"~(<sp n="1"/>)~"},
      {1, uR"~(<inp dim="1,1" id="z2_e1">123</inp><sp/>)~"},
      {1, uR"~(<inp dim="1,1" id="z2_e2">123</inp><sp/>)~"},
      {1, uR"~(<inp dim="1,1" id="z2_e3">123</inp><sp/>)~"},
      {1, uR"~(<inp dim="1,1" id="z2_e4">123</inp><sp/>)~"},
      {1, uR"~(<br exe="C2" rem="-------- C2 --------------------------"/>)~"},
      {1, uR"~(<br exe="CF2" rem="-------- CF2 --------------------------"/>)~"},
      {1, uR"~(<sp n="3"/><sp n="4"/>)~"},
      {1, uR"~(<inp dim="1,1" id="z21_f">123</inp><sp/>)~"},
      {1, uR"~(<br exe="C21" rem="-------- C21 --------------------------"/>)~"},
      {1, uR"~(<br exe="CF21" rem="-------- CF21 --------------------------"/>)~"},
  });
  // The sum variable is declared inside the loop of table 1, so it starts at 0 for each row of A,
  // and the total is stored on B after the inner loop. The print loops read that same attribute
  // for zs11_q, so the totals have to be there before the footer is printed. Loops are written
  // even for tables without a sum, such as 121 and 21.
  ExpectLines(Write([&](WzrdOut& o) { WzrdRepSums(ctx, o, root.get(), 0, nullptr); }), {
      {3, uR"~(for (var i1=0,n1=nXml(retXml,"A");i1<n1;i1++) {)~"},
      {4, uR"~(var S211=0;)~"},
      {4, uR"~(for (var i11=0,n11=nXml(retXml,"A","r"&i1,"B");i11<n11;i11++) {)~"},
      {3, u"   \tS211+=getXmlAtt(retXml,\"A\",\"r\"&i1,\"B\",\"r\"&i11,\"q\");"},  // three blanks, then a tab a depth
      {4, uR"~(})~"},
      {4, uR"~(setXmlAtt(retXml,"A","r"&i1,"B","q",S211);)~"},
      {4, uR"~(for (var i12=0,n12=nXml(retXml,"A","r"&i1,"C");i12<n12;i12++) {)~"},
      {5, uR"~(for (var i121=0,n121=nXml(retXml,"A","r"&i1,"C","r"&i12,"D");i121<n121;i121++) {)~"},
      {5, uR"~(})~"},
      {4, uR"~(})~"},
      {3, uR"~(})~"},
      {3, uR"~(for (var i2=0,n2=nXml(retXml,"E");i2<n2;i2++) {)~"},
      {4, uR"~(for (var i21=0,n21=nXml(retXml,"E","r"&i2,"F");i21<n21;i21++) {)~"},
      {4, uR"~(})~"},
      {3, uR"~(})~"},
  });
}

// The entry's limits keep section numbers unique: the tenth sub-table of table 1 is 20 and
// an eleventh, which would be 21 like the first sub-table of table 2, is refused.
TEST_F(RepLoops, SectionNumbersStayUniqueWithinTheLimits) {
  // Holds one number for each depth, in children r0, r1 and so on; a table's number is built from
  // the one its parent left a level above.
  XmlPtr counter(LinkedXml().NvoElm());
  struct Row {
    // The number is parent * 10 + i + 1. The tenth sub-table of 1 gives 1 * 10 + 10 = 20, and at
    // the ninth level 111111110 * 10 + 10 = 1111111110, still below 2147483647. One more level
    // would no longer fit an int.
    int depth, i, parent, n;
    const char* note;
  } rows[] = {
      {0, 0, 0, 1, "the first top table"},      {1, 1, 1, 12, "the second sub-table of table 1"},
      {1, 9, 1, 20, "the tenth sub-table of 1"}, {2, 0, 12, 121, "the first sub-table of 12"},
      {8, 9, 111111110, 1111111110, "the largest number, the tenth table at every level, fits an int"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // Stands in for the walk, which would have numbered the parent first; a top table has no
    // parent and takes 0.
    if (r.depth) counter->GetChildByCode(u'r', r.depth - 1, 0, 1, 0)->SetValInt(r.parent);
    EXPECT_EQ(WzrdRepSecNum(counter.get(), r.depth, r.i), r.n);
    EXPECT_EQ(counter->GetChildByCode(u'r', r.depth, 0, 0, 0)->GetValInt(), r.n) << "kept for the level below";
  }
  // The first column creates table A, and each further one a sub-table of its own (S0, S1 and so
  // on), so n counts sub-tables only.
  auto subTables = [](int n) {
    std::u16string cols = C(u"<col>a</col><data>A</data>");
    for (int k = 0; k < n; ++k) {
      const std::u16string t = FromUtf8(std::to_string(k));
      cols += C(u"<col>s" + t + u"</col><data>A,S" + t + u"</data>");
    }
    return cols;
  };
  Build(subTables(10));
  EXPECT_EQ(WzrdRepTreeFits(root.get()), 1);
  const std::u16string loops = Write([&](WzrdOut& o) { WzrdRepPrintLoops(ctx, o, root.get(), Cols(), 0, nullptr); });
  // Ten sub-tables are numbered 11 to 20, so C20 proves that the last one allowed is written under
  // a number no other table has.
  EXPECT_NE(loops.find(u"rep.exe(\"C20\")"), std::u16string::npos);
  Build(subTables(11));
  EXPECT_EQ(WzrdRepTreeFits(root.get()), 0) << "an eleventh table on a level";
  std::u16string deep;
  for (int d = 0; d < 10; ++d) {
    std::u16string path;
    // The path for level d has d + 1 one-letter keys, A, then A,B and so on to J, which makes ten
    // tables one inside the other.
    for (int k = 0; k <= d; ++k) path += (k ? u"," : u"") + std::u16string(1, static_cast<char16_t>(u'A' + k));
    deep += C(u"<col>c" + FromUtf8(std::to_string(d)) + u"</col><data>" + path + u"</data>");
  }
  Build(deep);
  EXPECT_EQ(WzrdRepTreeFits(root.get()), 0) << "a tenth level";
}

// A heading has 10 units for each of its cells. It loses one character at a time from the end
// until it fits, and only what is left is escaped; a cut after escaping could split an entity.
TEST_F(RepLoops, HeadingsAreCutPlainAndEscapedAfter) {
  struct Row {
    std::u16string dscr;
    int ncel;
    // Quantity measures 45, 38 and 31 units before Quant fits the 30 of three cells. W is still 60
    // wide in a cell of 10, but one character is the least that stays.
    std::map<std::u16string, int> widths;
    std::u16string txt;
    const char* note;
  } rows[] = {
      {u"Quantity", 3, {{u"Quantity", 45}, {u"Quantit", 38}, {u"Quanti", 31}, {u"Quant", 30}}, u">Quant<",
       "45 units in 3 cells is cut until it measures at most 30"},
      {u"WW", 1, {{u"WW", 90}, {u"W", 60}}, u">W<", "never below one character"},
      {u"R&D", 2, {}, u">R&amp;<", "R&D measures 24 units: cut to R& and escaped after the cut"},
      {u"<b>", 3, {}, u">&lt;b&gt;<", "what fits is escaped whole"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The widths are replaced as a whole, so no row measures with the entries of another; rows
    // with an empty map get the fixture's own measure.
    api.msrTexts = r.widths;
    api.msrLog.clear();
    XmlPtr level = XmlOf(u"<l><T><cols><x ncel=\"" + FromUtf8(std::to_string(r.ncel)) + u"\" dscr=\"" + u"\"/></cols></T></l>");
    // The heading is set as an attribute value and not written into the markup above, because the
    // & and < of two rows would make that text invalid XML. The four steps lead from the holder
    // through l, T and cols to x.
    level->GetChildAt(0)->GetChildAt(0)->GetChildAt(0)->GetChildAt(0)->SetAttVal(u"dscr", r.dscr.c_str());
    const std::u16string row = Write([&](WzrdOut& o) { WzrdRepHdrRow(ctx, 0, o, level->GetChildAt(0), 0); });
    EXPECT_NE(row.find(r.txt), std::u16string::npos) << ToUtf8(row);
    // Stops the row here if nothing was measured, as back() on an empty list is undefined.
    ASSERT_FALSE(api.msrLog.empty());
    EXPECT_EQ(api.msrLog.back(), u"font:Arial,16") << "the rows after the first are measured in Arial,16";
  }
}

TEST_F(RepLoops, StylesSuffixesAndLevelsWithoutColumns) {
  // One number column with WhiteZero, written first without style rules, so that the second text
  // shows what the rules and bZ80 change.
  Build(C(u"<col>n</col><data>N</data><type>1</type><nd>1</nd><ncel>5</ncel><WhiteZero>1</WhiteZero>"));
  const std::u16string plain = Write([&](WzrdOut& o) { WzrdRepDetLines(ctx, o, root.get(), 0, nullptr); });
  EXPECT_NE(plain.find(u"id=\"z1_n\" type=\"number\" nd=\"1\" WhiteZero=\"1\">"), std::u16string::npos) << ToUtf8(plain);
  // Already in the form of a style table, with rules as children under their object's name or id;
  // the txt rule inside HeaderBold applies to headings only.
  XmlPtr style = XmlOf(u"<s><inp fnt=\"Arial,8\"/><HeaderBold><txt clr=\"0,0,128\"/></HeaderBold></s>");
  // The context only points into style, which has to outlive the writers called while it is set.
  ctx.fmtStyle = style->GetChildAt(0);
  ctx.bZ80 = 1;
  const std::u16string z80 = Write([&](WzrdOut& o) { WzrdRepDetLines(ctx, o, root.get(), 0, nullptr); });
  EXPECT_NE(z80.find(u"id=\"z1_n\" type=\"number\" nd=\"1\" fnt=\"Arial,8\">"), std::u16string::npos)
      << "no WhiteZero with bZ80, the inp rule inline: " << ToUtf8(z80);
  const std::u16string hdr = Write([&](WzrdOut& o) { WzrdRepHdrRows(ctx, o, root.get(), 0); });
  // With a rule at hand its attributes are written into the element and take the place of the
  // style name seen in the plain heading rows.
  EXPECT_NE(hdr.find(u"<txt clr=\"0,0,128\" dim=\"5\">"), std::u16string::npos) << ToUtf8(hdr);
  // Both settings go back before the next trees are written, as the context is shared by the rest
  // of the test.
  ctx.fmtStyle = nullptr;
  ctx.bZ80 = 0;

  std::u16string many = C(u"<col>k</col><data>T</data>");
  // These columns have no data path and therefore stay in table T, beside k, which is not summed.
  for (int s = 1; s <= 11; ++s) many += C(u"<col>s" + FromUtf8(std::to_string(s)) + u"</col><type>1</type><sum>1</sum>");
  Build(many);
  const std::u16string sums = Write([&](WzrdOut& o) { WzrdRepSums(ctx, o, root.get(), 0, nullptr); });
  // The last character of a sum's name counts the summed columns and not all of them, so k takes
  // no number. One digit reaches to the ninth; from the tenth on it is a letter of code 97 plus
  // the number: 107 is k and 108 is l. Names stay of equal length this way.
  EXPECT_NE(sums.find(u",S11l=0;"), std::u16string::npos) << "the eleventh summed column: 1, 1 and code 108";
  EXPECT_NE(sums.find(u"S119=0,S11k=0,"), std::u16string::npos) << "the tenth: code 107";

  // A level none of whose tables has a column writes its loops behind "//", the sums of
  // the level below it live.
  XmlPtr bare = XmlOf(
      u"<l><T><cols/><child><U><cols><u sum=\"1\"/></cols><parents><r0>T</r0><r1>U</r1></parents></U></child>"
      u"<parents><r0>T</r0></parents></T></l>");
  // Only the tables of the level handed over count: T has no column of its own, and u in the table
  // below does not change the answer.
  EXPECT_EQ(WzrdRepHasCols(ctx, bare->GetChildAt(0)), 0);
  // This tree is written by hand with its parents lists, because a tree made from columns gives
  // each table at the end of a path at least one. The first and last lines are T's loop behind
  // "//"; what lies between is the sum of U, at the same depth as under a live loop.
  ExpectLines(Write([&](WzrdOut& o) { WzrdRepSums(ctx, o, bare->GetChildAt(0), 0, nullptr); }), {
      {3, uR"~(//for (var i1=0,n1=nXml(retXml,"T");i1<n1;i1++) {)~"},
      {4, uR"~(var S211=0;)~"},
      {4, uR"~(for (var i11=0,n11=nXml(retXml,"T","r"&i1,"U");i11<n11;i11++) {)~"},
      {3, u"   \tS211+=getXmlAtt(retXml,\"T\",\"r\"&i1,\"U\",\"r\"&i11,\"u\");"},
      {4, uR"~(})~"},
      {4, uR"~(setXmlAtt(retXml,"T","r"&i1,"U","u",S211);)~"},
      {3, uR"~(//})~"},
  });
}

}  // namespace
