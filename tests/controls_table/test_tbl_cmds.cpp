// The table's record commands in both directions, its row operations and its script
// properties, as the frame's commands deliver them.
#include "shared/ztext.h"
#include "tests/controls_table/TblFixture.h"

namespace {

// Drives one table control through its numbered commands and compares the answers with its stores.
// Reads go through WriteValRec and writes through ReadValRec; the helpers build the argument tree
// that each form expects, with the table's id before the other texts. Most tests start from a
// small table set up by Apply or Make, change it step by step and check stored rows, line cells
// and fields after each step, so later expectations depend on the earlier commands.
class TblCmdTest : public TblTest {
public:
  // An argument list: the table's id, then the texts.
  static XmlPtr Args(std::initializer_list<const char16_t*> texts, bool withId = true) {
    XmlPtr a(LinkedXml().NvoElm());
    if (withId) a->AddChild(u"r", u"t");
    for (const char16_t* t : texts) a->AddChild(u"r", t);
    return a;
  }
  // A read: the record's text after the command.
  std::u16string Read(int kind, std::initializer_list<const char16_t*> texts = {}) {
    XmlPtr a = Args(texts);
    // The record stays in the fixture after the call, so a test can also inspect the children
    // written beside the text.
    rec.reset(LinkedXml().NvoElm());
    EXPECT_EQ(ctl->WriteValRec(rec.get(), nullptr, 0, kind, a.get()), 1);
    return Str(rec->GetVal());
  }
  // "setX": child 0 the value tree (its text), child 1 the id, then the texts.
  int SetX(const char16_t* value, std::initializer_list<const char16_t*> texts, int script = 0) {
    // The value travels inside the argument tree here, which moves the id to child 1; Write passes
    // its value as a separate parameter instead.
    XmlPtr a(LinkedXml().NvoElm());
    a->AddChild(u"r", value);
    a->AddChild(u"r", u"t");
    for (const char16_t* t : texts) a->AddChild(u"r", t);
    return ctl->ReadValRec(0, 0, 0, 0, 0, nullptr, 0, 0, 3, a.get(), script, -1);
  }
  int Write(int kind, XmlPtr args, EXml* value = nullptr) {
    return ctl->ReadValRec(0, 0, 0, 0, 0, value, 0, 0, kind, args.get(), 0, -1);
  }
  int Grid(const char16_t* mode, int rec) {
    // The mode and the zero-based row are parameters of the argument tree, not children, so the id
    // is its only child.
    XmlPtr a(LinkedXml().NvoElm());
    a->AddChild(u"r", u"t");
    a->SetParam(u"mode", mode);
    a->SetParam(u"rec", FromUtf8(std::to_string(rec)).c_str());
    return Write(16, std::move(a));
  }
  // The numbered table t with columns code and price (a number) and rows x/1, y/2, z/3.
  void Make() {
    // This Make hides the fixture's, but Apply still calls the fixture's own, which is not
    // virtual. The rows carry no id, so their keys are their positions 0 to 2; the appendable row
    // brings RowCount to 4.
    Apply({Col({{u"id", u"code"}}), Col({{u"id", u"price"}, {u"type", u"number"}})}, {{u"id", u"t"}});
    Load(u"<d><r code='x' price='1'/><r code='y' price='2'/><r code='z' price='3'/></d>");
  }
  XmlPtr rec;
};

using Vals = std::vector<std::u16string>;

TEST_F(TblCmdTest, ReadKindsAnswerFromTheModel) {
  Make();
  // Setting the fields directly puts the current cell on row y, column price, without focus or key
  // events. The expected 2, y, price and 1 below follow from this.
  Field(ctl, TblPeek::kCurRow) = 1;
  Field(ctl, TblPeek::kCurCol) = 1;
  struct Case {
    int kind;
    std::initializer_list<const char16_t*> args;
    const char16_t* want;
    const char* note;
  };
  const Case cases[] = {
      {1, {}, u"4", "N with only the id: the row count (the appendable row too)"},
      {1, {u"0", u"price"}, u"0", "N of a cell without a sub-tree"},
      {2, {u"0", u"code"}, u"x", "get of a cell"},
      {2, {u"", u"code"}, u"y", "an empty key is the current row"},
      {2, {u"-1", u"-1"}, u"2", "-1 and -1: the current cell"},
      {2, {u"nosuch", u"code"}, u"", "a key of no row reads the extra data"},
      {7, {u"2", u"price"}, u"3", "getP as get"},
      {8, {}, u"1", "getI: the current column"},
      {9, {}, u"1", "getJ: the current row"},
      {10, {}, u"price", "getIdI"},
      {11, {}, u"1", "getIdJ"},
      {5, {}, u"", "getM answers nothing"},
      {3, {u"0", u"code"}, u"", "getPrv before any write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(Read(c.kind, c.args), c.want);
  }
  // "get" with only the id: every row in the record, its text the current cell's.
  EXPECT_EQ(Read(2), u"2");
  // RowCount is 4 at this point, but the row still waiting to be filled is left out of the record.
  ASSERT_EQ(rec->GetChildCount(nullptr), 3u) << "r0 to r2, not the appendable row";
  EXPECT_EQ(Str(rec->GetChildAt(2)->GetChild(u"code", 0, 0, 0)->GetVal()), u"z");
  // "get" with a key alone writes that row.
  Read(2, {u"0"});
  // With a key the columns are direct children of the record; without one there is a level of row
  // elements above them.
  EXPECT_EQ(Str(rec->GetChild(u"price", 0, 0, 0)->GetVal()), u"1");
}

TEST_F(TblCmdTest, PreviousValueBelongsToTheLastCellWritten) {
  Make();
  // Row 1 goes from 2 to 9, and the 2 is kept as the previous value. Only one cell is remembered:
  // the write to row 0 below replaces it with x, and asking for the price then gives an empty
  // text.
  EXPECT_EQ(SetX(u"9", {u"1", u"price"}), 1);
  EXPECT_EQ(Read(3, {u"1", u"price"}), u"2") << "the value before setX";
  SetX(u"w", {u"0", u"code"});
  EXPECT_EQ(Read(3, {u"1", u"price"}), u"") << "another cell was written since";
  EXPECT_EQ(Read(3, {u"0", u"code"}), u"x");
}

TEST_F(TblCmdTest, SetXFormsWriteColumnsCellsAndRows) {
  Make();
  // The table has four rows, so -2 selects index 3, the appendable one, and the write creates a
  // stored row with key 3.
  EXPECT_EQ(SetX(u"12", {u"-2", u"price"}), 1);
  EXPECT_EQ(Stored(u"3", u"price"), u"12") << "-2 is the last row";
  SetX(u"Total", {u"1", u"z_name"});
  EXPECT_EQ(LineCell(Lines(), 1, ObjTbl::kRowCaption), u"Total");
  SetX(u"abc", {u"0", u"code"});
  EXPECT_EQ(Stored(u"0", u"code"), u"abc");
  // Three names for two columns add a third column, and each name replaces both the id and the
  // caption, so code and price become a and b.
  EXPECT_EQ(SetX(u"a,b,c", {u"z_ColName"}), 1);
  EXPECT_EQ(F(TblPeek::kColCount), 3);
  for (int j = 0; j < 3; ++j) {
    const std::u16string want(1, static_cast<char16_t>(u'a' + j));
    EXPECT_EQ(LineCell(Lines(), j, ObjTbl::kColId), want);
    EXPECT_EQ(LineCell(Lines(), j, ObjTbl::kColCaption), want);
  }
  // The four pieces are matched to columns by position: the ids a, b, c become x, b, y, and w
  // creates a fourth column.
  SetX(u"x,,y,w", {u"z_ColID"});
  EXPECT_EQ(F(TblPeek::kColCount), 4);
  EXPECT_EQ(LineCell(Lines(), 1, ObjTbl::kColId), u"b") << "an empty piece keeps the id";
  EXPECT_EQ(LineCell(Lines(), 3, ObjTbl::kColId), u"w");
  SetX(u"1,,6", {u"z_ColType"});
  EXPECT_EQ(LineCell(Lines(), 2, ObjTbl::kColType), u"6");
  // The value node is added without text and filled afterwards; a single piece reaches only the
  // first column.
  XmlPtr a(LinkedXml().NvoElm());
  a->AddChild(u"r", nullptr);
  a->AddChild(u"r", u"t");
  a->AddChild(u"r", u"z_ColNd");
  a->GetChildAt(0)->SetVal(u"2");
  Write(3, std::move(a));
  EXPECT_EQ(LineCell(Lines(), 0, ObjTbl::kColNd), u"2");
}

TEST_F(TblCmdTest, SetXRowLoadsByNameAndRunsTheChangeScriptWhenAsked) {
  Apply({Col({{u"id", u"code"}}), Rec({{u"id", u"a"}}), Rec({{u"id", u"b"}})},
        {{u"id", u"t"}, {u"OnChange", u"Changed()"}});
  XmlPtr a(LinkedXml().NvoElm());
  // The value has no text, only an attribute named after a column, and the arguments stop at the
  // row key, so the whole row is loaded by column name.
  a->AddChild(u"r", nullptr)->SetAttVal(u"code", u"B1");
  a->AddChild(u"r", u"t");
  a->AddChild(u"r", u"b");
  host.calls.clear();
  // The script argument 1 asks for OnChange; the calls were cleared just before, so the single
  // RunScr belongs to this command.
  EXPECT_EQ(ctl->ReadValRec(0, 0, 0, 0, 0, nullptr, 0, 0, 3, a.get(), 1, -1), 1);
  EXPECT_EQ(Stored(u"b", u"code"), u"B1");
  EXPECT_EQ(host.Count(u"RunScr"), 1);
}

TEST_F(TblCmdTest, RowOperationsKeepKeysEqualToPositions) {
  Make();
  EXPECT_EQ(Grid(u"swapUp", 0), 1) << "the command answers; the swap does nothing";
  EXPECT_EQ(Stored(u"0", u"code"), u"x");
  // Traced by code, x y z becomes x z y here, then z x y after swapDown on row 0. Deleting row 0
  // leaves x y, and inserting at 1 gives x, an empty row, y. The keys are renumbered each time, so
  // a row is found by its new position.
  Grid(u"swapUp", 2);
  EXPECT_EQ(Stored(u"1", u"code"), u"z");
  EXPECT_EQ(Stored(u"2", u"code"), u"y");
  Grid(u"swapDown", 0);
  EXPECT_EQ(Stored(u"0", u"code"), u"z");
  EXPECT_EQ(Stored(u"1", u"code"), u"x");
  Grid(u"delRec", 3);
  EXPECT_EQ(F(TblPeek::kRowCount), 4) << "the appendable last row is never deleted";
  Grid(u"delRec", 0);
  EXPECT_EQ(F(TblPeek::kRowCount), 3);
  EXPECT_EQ(Stored(u"0", u"code"), u"x");
  EXPECT_EQ(Stored(u"1", u"code"), u"y");
  Grid(u"insRec", 1);
  EXPECT_EQ(F(TblPeek::kRowCount), 4);
  EXPECT_EQ(Stored(u"1", u"code"), u"(null)") << "a new empty row";
  EXPECT_EQ(Stored(u"2", u"code"), u"y");
}

TEST_F(TblCmdTest, AppendClearRstAndLoads) {
  // The table starts with no stored rows, so the first append lands on key 0 and the second on key
  // 1; with the appendable row that makes the 3 checked below.
  Apply({Col({{u"id", u"code"}, {u"nc", u"3"}}), Col({{u"id", u"n"}, {u"type", u"number"}, {u"nd", u"1"}, {u"max", u"50"}})},
        {{u"id", u"t"}});
  // The texts after the id fill the columns in order: abcdef is cut to 3 characters and 12.36 is
  // rounded to one decimal.
  Write(15, Args({u"abcdef", u"12.36"}));
  EXPECT_EQ(Stored(u"0", u"code"), u"abc") << "cut to nc";
  EXPECT_EQ(Stored(u"0", u"n"), u"12.4") << "rounded to nd";
  Write(15, Args({u"q", u"99"}));
  EXPECT_EQ(Stored(u"1", u"n"), u"50") << "the limit";
  EXPECT_EQ(F(TblPeek::kRowCount), 3);
  XmlPtr data(LinkedXml().NvoElm());
  ASSERT_TRUE(ParseInto(data.get(), u"<d><r code='k'/></d>"));
  Write(1, Args({}), data.get());
  EXPECT_EQ(Stored(u"0", u"code"), u"k");
  EXPECT_EQ(Rows()->GetChild(u"1", 0, 0, 0), nullptr) << "set replaces the rows";
  host.calls.clear();
  Write(9, Args({}));
  // The store is empty while RowCount is 1, because the remaining row is shown but has no stored
  // element.
  EXPECT_EQ(Rows()->GetChildCount(nullptr), 0u);
  EXPECT_EQ(F(TblPeek::kRowCount), 1) << "rst leaves one empty row";
  EXPECT_EQ(F(TblPeek::kCurRow), 0);
  EXPECT_EQ(host.Count(u"Redraw"), 1);
  EXPECT_EQ(host.Count(u"ResetScroll"), 1);
}

TEST_F(TblCmdTest, ElemPropertiesListAndChangeTheColumnDefinitions) {
  // The rec between the two columns matters: b is the second column but the third child, so it is
  // listed as r2 and found at host.children[2].
  Apply({Col({{u"id", u"a"}, {u"name", u"A"}, {u"type", u"date"}, {u"nc", u"8"}}), Rec({{u"id", u"r"}}),
         Col({{u"id", u"b"}})});
  XmlPtr out(LinkedXml().NvoElm());
  int flag = 0;
  zchar buf[10] = {};
  EXPECT_EQ(ctl->GetScrProp(u"ObjPrm", u"elem", buf, 10, out.get(), &flag), 1);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(out->GetChildCount(nullptr), 2u);
  EXPECT_EQ(Str(out->GetChildName(1)), u"r2") << "named by the position among all children";
  EXPECT_EQ(Str(out->GetChildAt(0)->GetAttVal(u"type")), u"2");
  EXPECT_EQ(Str(out->GetChildAt(0)->GetAttVal(u"nc")), u"8");
  XmlPtr v(LinkedXml().NvoElm());
  // The second text names the column, the third the attribute and the fourth its new value; type
  // code 1 is written back to the host's definition as the word number.
  for (const char16_t* t : {u"", u"b", u"type", u"1", u""}) v->AddChild(u"r", t);
  ctl->SetScrProp(u"setObjPrm", u"elem", nullptr, v.get());
  EXPECT_EQ(host.children[2].atts[u"type"], u"number");
  XmlPtr n(LinkedXml().NvoElm());
  // Here the column id is empty and the last text, gone, matches no column, so the three
  // definitions become four.
  for (const char16_t* t : {u"", u"", u"id", u"c", u"gone"}) n->AddChild(u"r", t);
  ctl->SetScrProp(u"setObjPrm", u"elem", nullptr, n.get());
  ASSERT_EQ(host.children.size(), 4u) << "an unknown previous id appends a definition";
  EXPECT_EQ(host.children[3].atts[u"id"], u"c");
}

}  // namespace
