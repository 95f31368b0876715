// The table's model: definitions from child elements, row keys, reading and writing cells
// with their conversions and limits, data loads, focus and the cell editor.
#include <functional>
#include <random>

#include "controls/common/CtlBase.h"
#include "shared/ztext.h"
#include "support/RecordingDevCon.h"
#include "tests/controls_table/PyOracle.h"
#include "tests/controls_table/TblFixture.h"

namespace {

using Kids = std::vector<RecordingObjBs::Child>;

// ---- Definitions ------------------------------------------------------------------------------

TEST_F(TblTest, DefinitionsFromColumnAndRecordChildren) {
  // The lambdas capture nothing. The loop hands them the fixture after Apply, so each one reads
  // the model that its own children and attributes produced.
  struct Case {
    Kids kids;
    RecordingObjBs::Atts atts;
    std::function<void(TblTest&)> check;
    const char* note;
  };
  const Case cases[] = {
      {{}, {}, [](TblTest& t) {
         EXPECT_EQ(t.F(TblPeek::kColCount), 0);
         EXPECT_EQ(t.F(TblPeek::kRowCount), 1);
         EXPECT_EQ(t.F(TblPeek::kPlainRows), 1);
         // The current column is 0 even though there are no columns, so kCurCol alone does not
         // prove that a column exists.
         EXPECT_EQ(t.F(TblPeek::kCurCol), 0);
         EXPECT_EQ(LineCell(t.Lines(), 0, ObjTbl::kRowCaption), u"1");
       }, "no col: unbounded columns and one numbered row"},
      {{Col({{u"id", u"a"}, {u"type", u"capital"}}), Rec({{u"id", u"r"}, {u"type", u"number"}, {u"nd", u"3"}})}, {},
       [](TblTest& t) {
         EXPECT_EQ(LineCell(t.Lines(), 0, ObjTbl::kColType), u"4");
         // An absent "nd" is kept as -1 and not 0, because 0 is a real setting: it rounds 12.5 to
         // 13 in the storing test below.
         EXPECT_EQ(LineCell(t.Lines(), 0, ObjTbl::kColNd), u"-1");
         // Record types and column types are numbered differently. "number" is 2 for a record but
         // 1 for a column, where 2 means "date", so the two codes cannot be compared with each
         // other.
         EXPECT_EQ(LineCell(t.Lines(), 0, ObjTbl::kRowType), u"2");
         EXPECT_EQ(LineCell(t.Lines(), 0, ObjTbl::kRowNd), u"3");
       }, "capital column, number record"},
      {{Col({{u"id", u"x"}}), Col({{u"id", u"y"}}), Col({{u"id", u"z"}}), Rec({{u"id", u"a"}, {u"name", u"A"}}),
        Rec({{u"id", u"b"}, {u"name", u"B"}, {u"type", u"comment"}, {u"justified", u"Down"}})}, {},
       [](TblTest& t) {
         EXPECT_EQ(t.F(TblPeek::kColCount), 3);
         EXPECT_EQ(t.F(TblPeek::kRowCount), 2);
         EXPECT_EQ(t.F(TblPeek::kPlainRows), 0);
         EXPECT_EQ(LineCell(t.Lines(), 0, ObjTbl::kRowKey), u"a");
         EXPECT_EQ(LineCell(t.Lines(), 1, ObjTbl::kRowKey), u"b");
         EXPECT_EQ(LineCell(t.Lines(), 1, ObjTbl::kComment), u"1");
         EXPECT_EQ(LineCell(t.Lines(), 1, ObjTbl::kJustify), u"-1");
         EXPECT_EQ(t.F(TblPeek::kAutoAppend), 0) << "records are never appended";
       }, "records keyed by their ids"},
      {{Col({{u"id", u"x"}}), Rec({{u"id", u"f"}, {u"fixed", u"Yes"}, {u"name", u"Total"}})}, {{u"fixed", u"1"}},
       [](TblTest& t) {
         EXPECT_EQ(t.F(TblPeek::kFixedRecCount), 1);
         EXPECT_EQ(t.F(TblPeek::kPlainRows), 1) << "a fixed record keeps the rows numbered";
         EXPECT_EQ(t.F(TblPeek::kFixedCols), 1);
         EXPECT_EQ(LineCell(t.Lines(), 0, ObjTbl::kFixKey), u"f");
         EXPECT_EQ(LineCell(t.Lines(), 0, ObjTbl::kFixCaption), u"Total");
       }, "fixed record"},
      {{Col({{u"id", u"x"}, {u"available", u"N"}}), Col({{u"id", u"y"}, {u"visible", u"0"}}), Col({{u"id", u"z"}})}, {},
       [](TblTest& t) { EXPECT_EQ(t.F(TblPeek::kCurCol), 2); }, "the first usable column is current"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    ASSERT_NE(Apply(c.kids, c.atts), nullptr);
    c.check(*this);
  }
}

TEST_F(TblTest, AutoAppendFollowsNrenThenNrec) {
  struct Case {
    RecordingObjBs::Atts atts;
    int want;
    const char* note;
  };
  // The last case separates precedence from a simple "either one says fixed". With that rule the
  // "fijo" in nrec would give 0, but a non-empty nren is the only one consulted, and "more" leaves
  // appending on.
  const Case cases[] = {
      {{{u"nren", u"fixed"}}, 0, "nren fixed"},
      {{{u"nrec", u"fijo"}}, 0, "nren absent, nrec fijo"},
      {{}, 1, "both absent"},
      {{{u"nren", u""}, {u"nrec", u"fixed"}}, 0, "an empty nren gives way to nrec"},
      {{{u"nren", u"more"}, {u"nrec", u"fijo"}}, 1, "nren decides when set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Apply({Col({{u"id", u"a"}})}, c.atts);
    EXPECT_EQ(F(TblPeek::kAutoAppend), c.want);
  }
}

TEST_F(TblTest, ColumnsChangedByScriptReachTheModel) {
  Apply({Col({{u"id", u"a"}}), Col({{u"id", u"b"}})});
  ctl->OnChildAtt(u"b", u"type", u"date");
  ctl->OnChildAtt(u"b", u"name", u"Born");
  // A null value stands for a removed attribute and must put "nd" back to the -1 of a column that
  // never had one.
  ctl->OnChildAtt(u"b", u"nd", nullptr);
  ctl->OnChildAtt(u"zz", u"name", u"nobody");
  EXPECT_EQ(LineCell(Lines(), 1, ObjTbl::kColType), u"2");
  EXPECT_EQ(LineCell(Lines(), 1, ObjTbl::kColCaption), u"Born");
  EXPECT_EQ(LineCell(Lines(), 1, ObjTbl::kColNd), u"-1");
  EXPECT_EQ(LineCell(Lines(), 0, ObjTbl::kColCaption), u"");
}

// ---- Cells --------------------------------------------------------------------------------------

// Stored values pass KeepNumChars, the limits, rounding and "nc"; reads show capitals.
TEST_F(TblTest, StoringAppliesTheColumnsRules) {
  struct Case {
    RecordingObjBs::Atts col;
    const char16_t* value;
    const char16_t* stored;
    int beeps;
    const char* note;
  };
  // The folio case keeps its letters as a capital prefix and pads the number with zeros up to nc:
  // "AB" takes 2 of the 8 places, so 42 becomes 000042. The number cases with "nd" show that
  // rounding can carry into the whole part, 9.996 giving 10.00.
  const Case cases[] = {
      {{{u"type", u"number"}, {u"max", u"1000"}}, u"1500", u"1000", 1, "above max: the limit, with a beep"},
      {{{u"type", u"number"}, {u"min", u"-5"}}, u"-12", u"-5", 1, "below min"},
      {{{u"type", u"number"}}, u"-", u"", 0, "a lone minus is empty"},
      {{{u"type", u"number"}}, u"Total: -12,345.67 EUR", u"-12345.67", 0, "only the number is kept"},
      {{{u"type", u"number"}, {u"nd", u"2"}}, u"9.996", u"10.00", 0, "rounded half up to nd"},
      {{{u"type", u"number"}, {u"nd", u"0"}}, u"12.5", u"13", 0, "rounded to a whole number"},
      {{{u"nc", u"3"}}, u"abcdef", u"abc", 1, "cut to nc with a beep"},
      {{{u"type", u"folio"}, {u"nc", u"8"}}, u"ab42", u"AB000042", 0, "a folio fills its width"},
      {{{u"type", u"capital"}}, u"  abc  ", u"abc", 0, "capital: blanks cut at both ends"},
      {{}, u"text  ", u"text", 0, "trailing blanks are cut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The case is const and the column still needs an id, so the attributes are copied first.
    // Every case uses the id "v", the name its value is loaded and read back under.
    RecordingObjBs::Atts col = c.col;
    col[u"id"] = u"v";
    Apply({Col(col)});
    // Forget what Apply asked of the window manager, so that the beeps counted below come from the
    // load alone.
    win.calls.clear();
    XmlPtr data(LinkedXml().NvoElm());
    // The element's name does not become the row's key. Rows without records are numbered as they
    // arrive, so "r0" is read back as "0".
    data->AddChild(u"r0", nullptr)->SetAttVal(u"v", c.value);
    ctl->SetValXml(data.get());
    EXPECT_EQ(Stored(u"0", u"v"), c.stored);
    EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep), c.beeps);
  }
}

TEST_F(TblTest, DisplayFormatsByColumnType) {
  struct Case {
    RecordingObjBs::Atts col;
    RecordingObjBs::Atts tblAtts;
    const char16_t* stored;
    const char16_t* shown;
    const char* note;
  };
  // Cur(1) gives the display form, which here neither groups digits nor pads to "nd": 1234.5 stays
  // 1234.5 with two decimals and a grouping format. Painting does both, as the paint tests show
  // with 1,234.50.
  const Case cases[] = {
      {{{u"type", u"capital"}}, {}, u"abc\u00e9", u"ABC\u00c9", "capital letters, Latin-1 too"},
      {{{u"type", u"number"}, {u"nd", u"2"}, {u"fmt", u"1,000.00"}}, {}, u"1234.5", u"1234.5", "no grouping unless fixed"},
      {{{u"type", u"number"}}, {}, u"0", u"", "WhiteZero 1 blanks a zero"},
      {{{u"type", u"number"}}, {{u"WhiteZero", u"0"}}, u"0", u"0", "WhiteZero 0 shows it"},
      {{{u"type", u"number"}, {u"fmt", u"1"}}, {}, u"12.5", u"12,5", "the column's own format"},
      {{{u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}}, {}, u"2024-03-05", u"05/03/2024", "date in the column's mask"},
      {{{u"type", u"timestamp"}, {u"fmt", u"DD/MM/CCYY HH:MM"}}, {}, u"2024-03-05 10:20:30.000 +00:00", u"05/03/2024 10:20",
       "timestamp in the column's mask"},
      {{}, {}, u"plain", u"plain", "text as stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    RecordingObjBs::Atts col = c.col;
    col[u"id"] = u"v";
    Apply({Col(col)}, c.tblAtts);
    // The host outlives the case, so what is set here has to be erased at the end of the loop
    // body. That erase names WhiteZero only; a case with another table attribute needs its own.
    for (auto& [k, v] : c.tblAtts) host.atts[k] = v;
    XmlPtr data(LinkedXml().NvoElm());
    data->AddChild(u"r0", nullptr)->SetAttVal(u"v", c.stored);
    ctl->SetValXml(data.get());
    EXPECT_EQ(Cur(1), c.shown);
    host.atts.erase(u"WhiteZero");
  }
}

// The editor's text goes in through the display form and back out through it.
TEST_F(TblTest, CommitStoresTheEditorsTextFromItsDisplayForm) {
  TxtEdtDouble ed;
  host.txtEdt = &ed;
  struct Case {
    RecordingObjBs::Atts col;
    const char16_t* typed;
    const char16_t* stored;
    const char16_t* shown;
    const char* note;
  };
  // In the first case the points are dropped as group marks and the comma becomes the decimal
  // point, so "1.234,56" is stored as 1234.56. It is shown with the comma again but without the
  // group mark. Capitals are a matter of display: the stored text keeps its small letters.
  const Case cases[] = {
      {{{u"type", u"number"}, {u"fmt", u"1"}, {u"nd", u"2"}}, u"1.234,56", u"1234.56", u"1234,56", "point-comma format"},
      {{{u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}}, u"31/12/1999", u"1999-12-31", u"31/12/1999", "date"},
      {{{u"type", u"capital"}}, u"\u00e9t\u00e9", u"\u00e9t\u00e9", u"\u00c9T\u00c9", "233 reads as 201"},
      {{}, u" \t\r\n", u"", u"", "blanks only count as empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    RecordingObjBs::Atts col = c.col;
    col[u"id"] = u"v";
    Apply({Col(col)});
    ASSERT_EQ(ctl->SetFocusState(1, 0, 0), 1);
    // The text is set after the focus has arrived, so nothing that focusing puts in the editor can
    // replace it. With editing set to 1 the editor counts as open, and the loss of focus below is
    // what commits the text.
    ed.text = c.typed;
    ed.editing = 1;
    ctl->SetFocusState(0, 0, 0);
    EXPECT_EQ(Stored(u"0", u"v"), c.stored);
    EXPECT_EQ(Cur(1), c.shown);
    EXPECT_EQ(ed.editing, 0) << "the editor is closed";
    EXPECT_EQ(ed.text, u"") << "and emptied";
  }
}

// Leaving runs OnLeave, then the first change script of the column, then of the table.
TEST_F(TblTest, LeavingAnEditRunsTheFirstChangeScript) {
  TxtEdtDouble ed;
  host.txtEdt = &ed;
  struct Case {
    RecordingObjBs::Atts col;
    RecordingObjBs::Atts tbl;
    std::vector<std::u16string> ran;
    const char* note;
  };
  // The first case also sets OnEnter, which would show up in the list if leaving ran it. The
  // second sets both OnChange and OnChangeEdt and expects one script, so the search stops at the
  // first one found.
  const Case cases[] = {
      {{{u"OnChange", u"colChange"}}, {{u"OnEnter", u"tblEnter"}, {u"OnLeave", u"leave"}},
       {u"RunScr|leave", u"RunScr|colChange"}, "the column's script first"},
      {{}, {{u"OnChange", u"tblChange"}, {u"OnChangeEdt", u"edt"}}, {u"RunScr|tblChange"}, "then the table's"},
      {{}, {}, {}, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    RecordingObjBs::Atts col = c.col;
    col[u"id"] = u"v";
    Apply({Col(col)}, c.tbl);
    ctl->SetFocusState(1, 0, 0);
    ed.text = u"x";
    ed.editing = 1;
    // Dropping the calls made while gaining focus leaves only those of the leave, so a script run
    // on entering cannot be taken for one of them.
    host.calls.clear();
    ctl->SetFocusState(0, 0, 0);
    std::vector<std::u16string> ran;
    for (const auto& call : host.calls)
      if (call.rfind(u"RunScr", 0) == 0) ran.push_back(call);
    EXPECT_EQ(ran, c.ran);
    // The undo text is cleared once on each leave, also in the case where no script runs.
    EXPECT_EQ(host.Count(u"ClearTxtUndo"), 1);
    EXPECT_EQ(F(TblPeek::kFocusState), 0);
    for (auto& [k, v] : c.tbl) host.atts.erase(k);
  }
}

// ---- Rows ---------------------------------------------------------------------------------------

TEST_F(TblTest, DataLoadsReplaceRowsAndCanListColumns) {
  Apply({Col({{u"id", u"a"}})});
  // z_setHeader names the child that lists the columns. Its children p and q replace column a,
  // their texts become the captions, and z_typeCol gives both the type number.
  Load(u"<d z_setHeader='h' z_typeCol='number' z_typeNd='2'><h><p>Price</p><q>Qty</q></h>"
       u"<r q='3' p='1.5'/><r p='2'><q>4</q><note>kept</note></r></d>");
  EXPECT_EQ(F(TblPeek::kColCount), 2);
  EXPECT_EQ(LineCell(Lines(), 0, ObjTbl::kColId), u"p");
  EXPECT_EQ(LineCell(Lines(), 1, ObjTbl::kColCaption), u"Qty");
  EXPECT_EQ(LineCell(Lines(), 1, ObjTbl::kColType), u"1");
  // A value with fewer decimals than z_typeNd is not padded: 1.5 stays 1.5. The row writes q
  // before p, so cells are matched by name here and not by order.
  EXPECT_EQ(Stored(u"0", u"p"), u"1.5");
  EXPECT_EQ(Stored(u"0", u"q"), u"3");
  EXPECT_EQ(Stored(u"1", u"q"), u"4") << "a child named by a column is its cell";
  EXml* r1 = Rows()->GetChild(u"1", 0, 0, 0);
  ASSERT_NE(r1, nullptr);
  ASSERT_NE(r1->GetChild(u"note", 0, 0, 0), nullptr);
  EXPECT_EQ(Str(r1->GetChild(u"note", 0, 0, 0)->GetVal()), u"kept");
  EXPECT_EQ(Rows()->GetChild(u"2", 0, 0, 0), nullptr) << "the column list is no row";
  EXPECT_EQ(F(TblPeek::kCurRow), 0);

  // With z_ByPosition the attributes c0 and c1 go to columns 0 and 1. Those are still p and q from
  // the load before, because this one lists no columns.
  Load(u"<d z_ByPosition='1'><r c0='7' c1='8'/></d>");
  EXPECT_EQ(Stored(u"0", u"p"), u"7") << "by position";
  EXPECT_EQ(Stored(u"0", u"q"), u"8");
  EXPECT_EQ(Rows()->GetChild(u"1", 0, 0, 0), nullptr) << "a load replaces every row";
}

TEST_F(TblTest, LoadByKeyFillsRecordsAndKeepsTheRestAside) {
  Apply({Col({{u"id", u"v"}}), Rec({{u"id", u"a"}}), Rec({{u"id", u"b"}})});
  // The rows come as b, zz, a while the records are a, b, so only matching by name can pass. A row
  // that matches no record goes to the extra data with its attributes and its children.
  Load(u"<d z_setData='byRenName'><b v='2'/><zz v='9'><x>1</x></zz><a v='1'/></d>");
  EXPECT_EQ(Stored(u"a", u"v"), u"1");
  EXPECT_EQ(Stored(u"b", u"v"), u"2");
  EXPECT_EQ(Rows()->GetChild(u"zz", 0, 0, 0), nullptr);
  EXml* extra = Store(ctl, TblPeek::kExtraData)->GetChild(u"zz", 0, 0, 0);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(Str(extra->GetAttVal(u"v")), u"9");
  EXPECT_EQ(extra->GetChildCount(nullptr), 1u);
}

TEST_F(TblTest, CopyTakesAnotherTablesRowsButTheAppendableOne) {
  Apply({Col({{u"id", u"v"}})});
  Load(u"<d><r v='a'/><r v='b'/></d>");  // rows 0, 1 and the appendable 2
  ASSERT_EQ(ctl->IsEmpty(), 0);
  // The appendable row counts in kRowCount but has no element in the row store. That is why the
  // copy below finds two rows to take and not three.
  EXPECT_EQ(F(TblPeek::kRowCount), 3);
  BotonVrt* from = ctl;
  RecordingObjBs otherHost;
  otherHost.xml = &LinkedXml();
  BotonVrt* to = lib().Nvo(u"tbl", &otherHost, &win, &ctx);
  // A new control puts its default columns col1 and col2 on its element, so the children are
  // replaced after Nvo and before ApplyAtts reads them.
  otherHost.children = {Col({{u"id", u"v"}})};
  to->ApplyAtts();
  to->CopyValFrom(from);
  EXml* rows = Store(to, TblPeek::kRows);
  EXPECT_EQ(Str(rows->GetChildName(0)), u"0");
  EXPECT_EQ(Str(rows->GetChildName(1)), u"1");
  EXPECT_EQ(rows->GetChildCount(nullptr), 2u) << "WriteRows wrote r0 and r1 only";
  EXPECT_EQ(Str(rows->GetChild(u"1", 0, 0, 0)->GetAttVal(u"v")), u"b");

  // Any other control copies nothing.
  struct Plain final : CtlBase {
    Plain() : CtlBase(nullptr, u"list", nullptr, 0) {}
    void CalcLayout(int*, int*, int*, int*, int*, int*, int*, DevCon*) override {}
    int WriteValRec(EXml*, const zchar*, int, int, EXml*) override { return 0; }
    int ReadValRec(int, int, int, int, int, EXml*, int, int, int, EXml*, int, int) override { return 0; }
    void AddFormVal(EXml*, int, int) override {}
    int WriteHtml(int, int, EXml*) override { return 0; }
    void Paint(int, int, DevCon*, int, int, int, int) override {}
  } list;
  // The rows copied before must survive. A source that is not a table leaves the target as it was
  // and does not empty it.
  to->CopyValFrom(&list);
  EXPECT_EQ(rows->GetChildCount(nullptr), 2u);
  // This control was made directly through the library and not by the fixture, so the test deletes
  // it itself, while the host it points to is still alive.
  lib().Del(to);
}

TEST_F(TblTest, CurrentValueNeedsACellInsideTheTable) {
  Apply({Col({{u"id", u"v"}})});
  Load(u"<d><r v='a'/></d>");
  EXPECT_EQ(Cur(0), u"a");
  // Field gives access to the control's own integer, so the write bypasses whatever the control
  // does when it moves. The row total is the first value outside: valid rows run from 0 to total -
  // 1.
  Field(ctl, TblPeek::kCurRow) = F(TblPeek::kRowCount);
  EXPECT_EQ(Cur(0), u"") << "CurRow equal to the row total";
  // The row goes back inside before the column leaves, so each check has just one coordinate out
  // of range. With a single column, 1 is the first invalid index.
  Field(ctl, TblPeek::kCurRow) = 0;
  Field(ctl, TblPeek::kCurCol) = 1;
  EXPECT_EQ(Cur(0), u"");
}

// ---- Bounds ---------------------------------------------------------------------------------------

TEST_F(TblTest, TablesWithoutColumnsBoundTheirColumnSearches) {
  Apply({});
  // The host counts the attribute searches made on its children. A search for a usable column must
  // not go on through columns that do not exist, so at most one lookup is allowed.
  host.findChildAttCalls = 0;
  EXPECT_EQ(ctl->CanFocus(), 1);
  ASSERT_LE(host.findChildAttCalls, 1);
  host.findChildAttCalls = 0;
  ctl->SetFocusState(1, 0, 0);  // a focus from 0 looks for the first usable column
  ctl->SetFocusState(0, 0, 0);
  // An invalid current column has to end at 0 after focusing. The counter was not reset since the
  // first focus, so the limit of one lookup covers both gains of focus and the loss between them.
  Field(ctl, TblPeek::kCurCol) = -1;
  ctl->SetFocusState(1, 0, 0);
  EXPECT_LE(host.findChildAttCalls, 1);
  EXPECT_EQ(F(TblPeek::kCurCol), 0);
}

TEST_F(TblTest, RowKeysPastTheLimitCreateNothing) {
  TxtEdtDouble ed;
  host.txtEdt = &ed;
  Apply({Col({{u"id", u"v"}})});
  // The line count is taken before the commit, because a key this far out could otherwise make the
  // store grow up to it. No data was loaded, so the row store must still be empty afterwards.
  const size_t lines = Lines()->GetChildCount(nullptr);
  Field(ctl, TblPeek::kCurRow) = 2000000;
  ctl->SetFocusState(1, 0, 0);
  ed.text = u"x";
  ed.editing = 1;
  ctl->SetFocusState(0, 0, 0);
  EXPECT_EQ(Lines()->GetChildCount(nullptr), lines);
  EXPECT_EQ(Rows()->GetChildCount(nullptr), 0u);
  EXPECT_EQ(F(TblPeek::kRowCount), 1);
}

// ---- Fonts ----------------------------------------------------------------------------------------

TEST_F(TblTest, FontComesFromTheTextOrTheElementAndEmphasisIsBold) {
  Apply({Col({{u"id", u"v"}})});
  RecordingDevCon dc;
  ctl->SelectFnt(1, &dc, u"Courier New,12");
  // With no font text the request must come from the element. Arial in the second request shows
  // that Courier New did not linger from the call before.
  ctl->SelectFnt(0, &dc, nullptr);
  ASSERT_EQ(dc.fontReqs.size(), 2u);
  EXPECT_EQ(dc.fontReqs[0].weight, 700);
  EXPECT_EQ(dc.fontReqs[0].underline, 0) << "emphasis is bold, not underlined";
  EXPECT_EQ(dc.fontReqs[1].weight, 0);
  EXPECT_EQ(dc.fontReqs[1].face, u"Arial");
  // Without a context the control gets one from the window manager, so the count of contexts made
  // must rise by exactly one.
  const int before = win.devCons;
  EXPECT_EQ(ctl->SelectFnt(0, nullptr, nullptr), 1) << "selected into a context of its own";
  EXPECT_EQ(win.devCons, before + 1);
}

}  // namespace

namespace {

// ---- Against Python -----------------------------------------------------------------------------

// 500 generated numbers stored in a column of "nd" 2: half up as Python's decimal rounds.
TEST_F(TblTest, RoundingMatchesPythonsHalfUpDecimals) {
  Apply({Col({{u"id", u"v"}, {u"type", u"number"}, {u"nd", u"2"}})});
  // The fixed seed repeats the same numbers on each run, so a mismatch can be reproduced.
  std::mt19937 rng(52);
  std::vector<std::string> values;
  XmlPtr data(LinkedXml().NvoElm());
  for (int i = 0; i < 500; ++i) {
    std::string v = (rng() % 4 == 0 ? "-" : "") + std::to_string(rng() % 100000) + ".";
    const int digits = static_cast<int>(rng() % 6);
    for (int d = 0; d < digits; ++d) v += static_cast<char>('0' + rng() % 10);
    // These ties, such as 50.005 giving 50.01, cannot be held exactly in a binary double, so they
    // tell decimal rounding from rounding done in floating point. The -0.004 below rounds to a
    // negative zero.
    if (i % 50 == 0) v = std::to_string(i) + ".005";  // ties
    if (i % 50 == 1) v = "-0.004";
    values.push_back(v);
    data->AddChild(u"r", nullptr)->SetAttVal(u"v", FromUtf8(v).c_str());
  }
  ctl->SetValXml(data.get());
  // Both sides compare in one form: no trailing zeros after the point, no negative zero.
  const std::vector<std::string> want = PyOracle(
      "import sys\nfrom decimal import Decimal, ROUND_HALF_UP\n"
      "out = open(sys.argv[2], 'w')\n"
      "for l in open(sys.argv[1]):\n"
      "    s = format(Decimal(l.strip()).quantize(Decimal('0.01'), rounding=ROUND_HALF_UP), 'f')\n"
      "    s = s.rstrip('0').rstrip('.') if '.' in s else s\n"
      "    out.write(('0' if s in ('-0', '') else s) + '\\n')\n",
      values);
  // The loop below indexes want by the position in values, so a short answer has to stop the test
  // here.
  ASSERT_EQ(want.size(), values.size()) << "python3 gave no answer";
  auto plain = [](std::string s) {
    // Zeros are cut only after a point, so "100" is not turned into "1". "10.00" becomes "10", and
    // "-0.00" becomes "-0" and then "0".
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s == "-0" || s.empty() ? std::string("0") : s;
  };
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    const std::u16string key = FromUtf8(std::to_string(i));
    EXPECT_EQ(plain(ToUtf8(Stored(key.c_str(), u"v"))), want[i]);
  }
}

// 500 generated dates typed in "DD/MM/CCYY": stored as Python's ISO date, shown as its
// strftime.
TEST_F(TblTest, DatesMatchPythonsCalendar) {
  TxtEdtDouble ed;
  host.txtEdt = &ed;
  Apply({Col({{u"id", u"d"}, {u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}})});
  std::mt19937 rng(1052);
  std::vector<std::string> ordinals;
  // Python counts days from 1 January of year 1, so these ordinals run from 1917 to 2191. The
  // range holds 2000, a leap year, and 2100, which is not one, and each year has four digits.
  for (int i = 0; i < 500; ++i) ordinals.push_back(std::to_string(700000 + rng() % 100000));
  const std::vector<std::string> want = PyOracle(
      "import sys, datetime\nout = open(sys.argv[2], 'w')\n"
      "for l in open(sys.argv[1]):\n"
      "    d = datetime.date.fromordinal(int(l))\n"
      "    out.write(d.strftime('%d/%m/%Y') + ' ' + d.isoformat() + '\\n')\n",
      ordinals);
  ASSERT_EQ(want.size(), ordinals.size()) << "python3 gave no answer";
  for (size_t i = 0; i < want.size(); ++i) {
    // Each answer is a ten-character date, a space and the ISO date, as in "05/03/2024
    // 2024-03-05", so the second part starts at 11.
    const std::string shown = want[i].substr(0, 10), iso = want[i].substr(11);
    SCOPED_TRACE(shown);
    // No data is loaded, so rows 0 to i - 1 are those written by earlier turns, and i is the next
    // one. The loop therefore also exercises the growth of the table row by row.
    Field(ctl, TblPeek::kCurRow) = static_cast<int>(i);
    ctl->SetFocusState(1, 0, 0);
    ed.text = FromUtf8(shown);
    ed.editing = 1;
    ctl->SetFocusState(0, 0, 0);
    const std::u16string key = FromUtf8(std::to_string(i));
    ASSERT_EQ(ToUtf8(Stored(key.c_str(), u"d")), iso);
    ASSERT_EQ(ToUtf8(Cur(1)), shown);
  }
}

}  // namespace
