// The current document script run in a real page against the tests' server: Initialize's
// batch and the page parameters, the party lookup on MariaDB with hostile codes, and the
// item grid arithmetic on cells in the page's variable store.
#include "DocRunFixture.h"

namespace {

using Str = std::u16string;

// The type code FAC and the grand group V come back in the expected requests, as z_code='FAC' and
// group:'V'. Changing them here changes those texts too.
Str M1(const Str& gender, const Str& pg, const Str& code = u"", const Str& inv = u"", const Str& prt = u"") {
  return u"<gender>" + gender + u"</gender><type>Invoice</type><group>Sales</group><typeCode>FAC</typeCode>"
         u"<grand>V</grand><z_pg>" + pg + u"</z_pg><z_pgcode>" + code + u"</z_pgcode><z_pginv>" + inv +
         u"</z_pginv><z_pgprt>" + prt + u"</z_pgprt>";
}

// Supplies the answers that the page asks for while it opens. procs maps a procedure name to a
// function that gets the request and returns a data set. The fixtures below add their own answers
// on top, so their SetUp calls this one first.
class InitRun : public DocRun {
protected:
  void SetUp() override {
    DocRun::SetUp();
    procs[u"orgBranch"] = [](const PeerTree&) {
      return DataSet(u"dBranch", {{{u"z_code", u"B1"}, {u"z_dscr", u"Main"}}, {{u"z_code", u"B2"}, {u"z_dscr", u"North"}}});
    };
    procs[u"docType"] = [](const PeerTree&) { return DataSet(u"dDct", {{{u"z_code", u"SAL"}}}); };
    procs[u"orgCurrencyRate"] = [](const PeerTree&) { return DataSet(u"dCur", {{{u"z_code", u"USD"}}}); };
  }
};

TEST_F(InitRun, OneBatchHoldsTheListRequestsInOrderAndFillsTheCombos) {
  // The library has to be set before Open, since the page calls it while it initializes. Its fixed
  // operation date makes the currency request predictable.
  libScript = u"class Main { fun Main { } fun ValidOpDate(d) { return \"2024-05-17\"; } "
              u"fun UserInfo(w) { return \"*\"; } fun Init(p) { var r; return r; } }";
  Open(M1(u"S", u"10000000001", u"01", u"1"));
  const auto b = Batches();
  ASSERT_FALSE(b.empty());
  std::vector<Str> first;
  // Each request is flattened to its name and values joined by bars, so one comparison covers
  // order, kind and arguments. Just the first batch is looked at.
  for (const PeerTree& q : b[0]) {
    Str s = q.name;
    for (const PeerTree& k : q.kids) s += u"|" + k.value;
    first.push_back(s);
  }
  // The docType request takes its branch from row r0 of dBranch, the result of a request earlier
  // in the same batch. That is why orgBranch has to come before it.
  EXPECT_EQ(first, (std::vector<Str>{
                       u"stmt|SELECT z_name,z_code FROM acrSeller ORDER BY z_name,z_code|dTrader",
                       u"stmt|SELECT z_dscr,z_code,z_curr FROM accBank ORDER BY z_dscr,z_code|dBank",
                       u"stmt|SELECT z_parent FROM docType WHERE z_code='FAC' LIMIT 1|dParentGrp",
                       u"sp|orgBranch|dBranch",
                       u"sp|docType|branch:_z_get(dBranch,r0,z_code)|group:'V'|field:|stored:|data:dDct",
                       u"sp|orgCurrencyRate|2024-05-17|dCur",
                   }));
  EXml* branches = pag->VarLst->GetChild(u"branchN", 0, 0, 0);
  ASSERT_NE(branches, nullptr);
  ASSERT_EQ(branches->GetChildCount(nullptr), 2u) << "the combo's rows in the variable store";
  EXPECT_EQ(Str(branches->GetChildAt(1)->GetAttVal(u"z_code")), u"B2");
  EXml* cur = pag->VarLst->GetChild(u"currencyN", 0, 0, 0);
  ASSERT_NE(cur, nullptr);
  EXPECT_EQ(cur->GetChildCount(nullptr), 1u);
  EXPECT_EQ(Var(u"date"), u"2024-05-17") << "the library's operation date";
  EXPECT_EQ(Var(u"lblOperation"), u"NEW");
}

TEST_F(InitRun, PageParametersSetTheModeTheSelectionAndTheFolio) {
  // Sends the requested folio back, so the loaded document matches what the parameters asked for.
  procs[u"docGet"] = [](const PeerTree& q) {
    PeerTree ds = DataSet(u"datDoc");
    ds.Add(u"z_folio", ItemOf(q, u"folio"));
    return ds;
  };
  // label is the expected operation text, locked tells whether the type combo is made unavailable,
  // and folio whether the stored document is requested. In the case with modeview the missing
  // colon loses just that parameter: the mode stays new, but fixedDoc:N after it still unlocks the
  // combo.
  struct Case {
    Str params, label;
    bool locked, folio;
    const char* note;
  } cases[] = {
      {u"", u"NEW", true, false, "no parameter"},
      {u"mode:new,docType:NC,branch:B2,folio:77", u"NEW", true, false, "new loads no folio"},
      {u"mode:xyz,docType:NC,branch:B2,folio:77", u"NEW", true, false, "an unknown mode is new"},
      {u"mode:view,docType:NC,branch:B2,folio:77", u"VIEW", true, true, "a stored mode loads the folio"},
      {u"mode:view,docType:NC,folio:77", u"VIEW", true, false, "the folio needs the branch"},
      {u"modeview,docType:NC,fixedDoc:N", u"NEW", false, false, "a parameter without colon is ignored"},
      {u"mode:,fixedDoc:y", u"NEW", true, false, "an empty value is ignored"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    Open(M1(u"S", u"", u"", u"1"), k.params);
    EXPECT_EQ(Var(u"lblOperation"), k.label);
    // The count must be exactly 1 when locked, so sending the command twice would fail as well.
    EXPECT_EQ(Bridge().Cmds(u"setAtt|typeN|available|N").size(), k.locked ? 1u : 0u);
    bool folio = false;
    // The combos are placeholders: their selection by code reaches no row.
    for (const Str& r : Requests()) folio = folio || (r.rfind(u"sp|docGet|", 0) == 0 && r.find(u"|folio:'77'|") != Str::npos);
    EXPECT_EQ(folio, k.folio);
    // Without this, the docGet request of one case would still be found in the next and count as
    // its own.
    ClearBatches();
  }
}

// ==== The party on the server ===================================================================

class CodeRun : public InitRun {
protected:
  // Builds a real customer table, so that the escaping is judged by the database and not by a
  // comparison of texts. The assertions stop the set-up at the first failed statement.
  void SetUp() override {
    InitRun::SetUp();
    ASSERT_TRUE(db_->Ok()) << db_->Error();
    ASSERT_TRUE(db_->Run("DROP TABLE IF EXISTS acrCustomer"));
    ASSERT_TRUE(db_->Run("CREATE TABLE acrCustomer (z_code VARCHAR(40), z_name VARCHAR(40), z_tin VARCHAR(20), "
                         "z_status INT, z_dayscred INT)"));
    // The codes pass through a C++ literal and then an SQL literal. The first is stored as
    // O'Brien, the second as x\' OR 1=1 --. The rows O and x are the ones a lookup would hit if
    // the code were cut at its quote or backslash.
    const char* rows[][3] = {{"O\\'Brien", "Pat", "T1"}, {"x\\\\\\' OR 1=1 --", "Hostile", "T2"},
                             {"O", "Other", "T3"}, {"x", "Ex", "T4"}, {"In", "Gone", "T5"}};
    for (auto& r : rows) {
      // The row named Gone, with code In, gets status 1 and is the inactive customer; the others
      // get 0.
      ASSERT_TRUE(db_->Run(std::string("INSERT INTO acrCustomer VALUES ('") + r[0] + "','" + r[1] + "','" + r[2] +
                           "'," + (std::string(r[1]) == "Gone" ? "1" : "0") + ",30)"))
          << db_->Error();
    }
    sql = std::make_unique<SqlPeer>(*db_);
    ASSERT_TRUE(sql->Ok());
    // The portfolio procedure and the parent group statement get empty answers, since the database
    // set up here holds just the customer table.
    procs[u"acrPortfolio"] = [](const PeerTree&) { return DataSet(u"dPortfolio"); };
    stmts[u"dParentGrp"] = [](const PeerTree&) { return DataSet(u"dParentGrp"); };
  }
  // acrCode, tin, currency and a portfolio grid on the customer side.
  Str Def() { return M1(u"S", u"1", u"101", u"", u"1"); }
};

TEST_F(CodeRun, AHostileCodeSelectsExactlyItsRowAndTheArgumentsKeepIt) {
  Open(Def());
  struct Case {
    Str code, tin;
  } cases[] = {{u"O'Brien", u"T1"}, {u"x\\' OR 1=1 --", u"T2"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(ToUtf8(k.code));
    // Drops the requests made by Open and by the case before, so the portfolio request found below
    // comes from this Code() call.
    ClearBatches();
    Put(u"code", k.code);
    // The comma and the colon would add a second branch argument if the rate were pasted into the
    // argument list unchecked.
    Put(u"rate", u"1,branch:X");
    Run(u"Code()");
    EXPECT_EQ(Var(u"code"), k.code) << "the row of that code";
    EXPECT_EQ(Var(u"tin"), k.tin);
    EXPECT_TRUE(shown.empty()) << ToUtf8(shown.empty() ? u"" : shown[0]);
    // The procedure's arguments as the server reads them.
    const PeerTree* prtf = nullptr;
    // Keeps the batches in a local variable, because prtf points into them until the end of the
    // case.
    std::vector<std::vector<PeerTree>> b = Batches();
    for (const auto& batch : b)
      for (const PeerTree& q : batch)
        if (q.name == u"sp" && !q.kids.empty() && q.kids[0].value == u"acrPortfolio") prtf = &q;
    ASSERT_NE(prtf, nullptr);
    XmlPtr args(LinkedXml().NvoElm());
    for (const PeerTree& a : prtf->kids) args->AddChild(u"a", a.value.c_str());
    EXPECT_EQ(Str(args->GetParam(u"code", nullptr)), k.code);
    bool rate = false;
    for (const PeerTree& a : prtf->kids) rate = rate || a.value == u"rate:1";
    EXPECT_TRUE(rate) << "a rate that is no number goes out as 1";
  }
  ASSERT_FALSE(sql->Ran().empty());
  // The code O'Brien is looked up first, so its statement is at the front, with the quote escaped
  // by a backslash.
  EXPECT_NE(sql->Ran().front().find(u"z_code='O\\'Brien'"), Str::npos) << ToUtf8(sql->Ran()[0]);
}

TEST_F(CodeRun, AnUnknownOrInactiveCodeSaysSoAndEmptiesTheParty) {
  Open(Def());
  // No row has this code, so the lookup comes back empty. A message is recorded as its text, title
  // and button joined by bars.
  Put(u"code", u"none");
  Run(u"Code()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Code none not found|Error|Ok");
  EXPECT_EQ(Var(u"tin"), u"");
  shown.clear();
  // This code does exist, with the tax number T5. The status has to be checked before the row is
  // taken over, or T5 would show up in tin.
  Put(u"code", u"In");
  Run(u"Code()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Code In is marked as inactive, cannot be used in a new document|Error|Ok");
  EXPECT_EQ(Var(u"tin"), u"") << "an inactive party is not taken";
}

// ==== The item grid ============================================================================

class GridRun : public InitRun {
protected:
  using Key = DocCellElm::Key;
  // The item grid with n entry rows and the empty last row; its cells by row number.
  DocCellElm* Items(int n) { return Grid(u"items", n); }
  // The grid keys its cells by text, so the row number is converted here and in Cell in the same
  // way.
  static void Row(DocCellElm* g, int i, const std::vector<std::pair<const zchar*, const zchar*>>& cells) {
    Cells(g, FromUtf8(std::to_string(i)), cells);
  }
  static Str Cell(DocCellElm* g, int i, const zchar* col) { return At(g, FromUtf8(std::to_string(i)), col); }
  // Items with prices; extra digits of z_pg and z_pgcode as given.
  Str Def(const Str& pg = u"", const Str& code = u"", const Str& inv = u"101") { return M1(u"S", pg, code, inv); }
};

TEST_F(GridRun, TotalsTakeTaxIncludedPricesDiscountChainsAndTheAdvance) {
  // A negative rate means that the price includes the tax: 116 / 1.16 = 100, which leaves 16. In
  // the third case 2 x 50 less the row's 50% is 50; then 10% takes 5 and 10% of the remaining 45
  // takes 4.5, so the discount is 9.5 and not 10. The advance lowers amount but not subt2: 30 - 10
  // = 20.
  struct Case {
    Str pg, code, tax, disc1, disc2, advance;
    std::vector<std::pair<const zchar*, const zchar*>> row;
    Str total, discount, subt2, taxTotal, amount;
    const char* note;
  } cases[] = {
      {u"", u"", u"-16", u"", u"", u"", {{u"z_q", u"1"}, {u"z_price", u"116"}}, u"100", u"0", u"100", u"16", u"116",
       "a tax rate of -16 on 116 counts 100 and 16 of tax"},
      {u"", u"", u"16", u"", u"", u"", {{u"z_q", u"2"}, {u"z_price", u"50"}}, u"100", u"0", u"100", u"16", u"116",
       "the tax on top"},
      {u"000002", u"", u"0", u"10", u"10", u"", {{u"z_q", u"2"}, {u"z_price", u"50"}, {u"z_discount1", u"50"}}, u"50",
       u"9.5", u"40.5", u"0", u"40.5", "the row's discount, then the global chain"},
      {u"", u"0000001", u"0", u"", u"", u"10", {{u"z_q", u"1"}, {u"z_price", u"30"}}, u"30", u"0", u"30", u"0", u"20",
       "the advance is subtracted"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    // The page is opened again for every case, so no discount, advance or total is carried over.
    // The grid and the values have to be set after it.
    Open(Def(k.pg, k.code));
    DocCellElm* g = Items(1);
    Row(g, 0, k.row);
    // The key -1 stands for the current row, here the selected branch, which supplies the tax
    // rate. The grid tests below use the same key for the row being edited.
    PutAt({u"branchN", u"-1", u"z_tax"}, k.tax);
    Put(u"discount1", k.disc1);
    Put(u"discount2", k.disc2);
    Put(u"advance", k.advance);
    Run(u"Total()");
    EXPECT_EQ(Var(u"total"), k.total);
    EXPECT_EQ(Var(u"discount"), k.discount);
    EXPECT_EQ(Var(u"subt2"), k.subt2);
    EXPECT_EQ(Var(u"tax"), k.taxTotal);
    EXPECT_EQ(Var(u"amount"), k.amount);
  }
}

TEST_F(GridRun, AViewedDocumentKeepsItsStoredTotals) {
  Open(Def(), u"mode:view");
  DocCellElm* g = Items(1);
  // The row is worth 30. If Total() added up the grid, the stored 500 would be lost; instead subt2
  // is 500 - 20 = 480.
  Row(g, 0, {{u"z_q", u"1"}, {u"z_price", u"30"}});
  Put(u"total", u"500");
  Put(u"discount", u"20");
  Put(u"tax", u"7");
  Run(u"Total()");
  EXPECT_EQ(Var(u"total"), u"500");
  EXPECT_EQ(Var(u"discount"), u"20");
  EXPECT_EQ(Var(u"subt2"), u"480") << "recomputed from the stored totals";
  EXPECT_EQ(Var(u"tax"), u"7") << "and no further";
}

TEST_F(GridRun, AUnitChangeMultipliesOrDividesByTheFactor) {
  // The price starts at 10. To the second unit it is 10 x 12 = 120, back to the base unit 10 / 12
  // = 0.83, and with the factor -4 it is 10 x 1/4 = 2.5.
  struct Case {
    Str factor, from, to, price;
    const char* note;
  } cases[] = {
      {u"12", u"PZ", u"BOX", u"120", "to the second unit: times the factor"},
      {u"12", u"BOX", u"PZ", u"0.83", "back to the base unit: divided, rounded"},
      {u"-4", u"PZ", u"BOX", u"2.5", "a negative factor stands for 1/4"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    Open(Def(u"", u"", u"111"));
    DocCellElm* g = Items(1);
    g->cells[{u"-1", u"z_unit1"}] = u"PZ";
    g->cells[{u"-1", u"z_unit2"}] = u"BOX";
    g->cells[{u"-1", u"z_factor"}] = k.factor;
    g->cells[{u"-1", u"z_price"}] = u"10";
    g->cells[{u"-1", u"z_unit"}] = k.from;
    // Unit() needs the former unit to know the direction. The old unit is stored first and the new
    // one comes through Change, as an edit by the user would.
    g->Change(u"-1", u"z_unit", k.to);
    Run(u"Unit()");
    EXPECT_EQ(g->cells[Key(u"-1", u"z_price")], k.price);
  }
}

TEST_F(GridRun, ACodeFoundByItsBarcodeFillsTheRowAndUnknownCodesSaySo) {
  // The answer depends on the text of the statement: the barcode 7501 and the code OFF have rows,
  // and anything else gets an empty set. The item is known by its barcode alone, so finding it
  // proves that the lookup tries the barcode column too.
  stmts[u"data"] = [](const PeerTree& q) {
    if (q.kids[0].value.find(u"z_barcode='7501'") != Str::npos)
      return DataSet(u"data", {{{u"z_code", u"IT1"}, {u"z_dscr", u"Item one"}, {u"z_price", u"5"}, {u"z_unit", u"PZ"}}});
    if (q.kids[0].value.find(u"z_code='OFF'") != Str::npos)
      return DataSet(u"data", {{{u"z_code", u"OFF"}, {u"z_status", u"1"}}});
    return DataSet(u"data");
  };
  Open(Def());
  DocCellElm* g = Items(1);
  g->cells[{u"-1", u"z_item"}] = u"7501";
  Run(u"Product()");
  EXPECT_TRUE(shown.empty()) << ToUtf8(shown.empty() ? u"" : shown[0]);
  EXPECT_EQ(g->cells[Key(u"-1", u"z_item")], u"IT1") << "the item's code in place of the barcode";
  EXPECT_EQ(g->cells[Key(u"-1", u"z_dscr")], u"Item one");
  EXPECT_EQ(g->cells[Key(u"-1", u"z_q")], u"1") << "a found item counts one";
  EXPECT_EQ(g->cells[Key(u"-1", u"z_price")], u"5");
  // The row still holds the quantity 1 from the item found before, so the empty quantity below
  // shows that a failed lookup clears it.
  g->cells[{u"-1", u"z_item"}] = u"NOPE";
  Run(u"Product()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Code NOPE not found|Error|Ok");
  EXPECT_EQ(g->cells[Key(u"-1", u"z_q")], u"") << "the quantity is emptied";
  shown.clear();
  g->cells[{u"-1", u"z_item"}] = u"OFF";
  Run(u"Product()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Code OFF is marked as inactive, cannot be used in a new document|Error|Ok");
}

TEST_F(GridRun, TooLittleStockCutsTheQuantityWithItsMessage) {
  Open(Def());
  DocCellElm* g = Items(1);
  // Five are wanted and three are in stock, so one message appears and the quantity drops to 3.
  // The two values set on the selected document type are in place before Quantity() runs.
  g->cells[{u"-1", u"z_q"}] = u"5";
  g->cells[{u"-1", u"z_inv"}] = u"3";
  PutAt({u"typeN", u"-1", u"z_noneginv"}, u"1");
  PutAt({u"typeN", u"-1", u"z_nature"}, u"D");
  Run(u"Quantity()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Not enough inventory for the specified quantity|Error|&Accept");
  EXPECT_EQ(g->cells[Key(u"-1", u"z_q")], u"3");
  shown.clear();
  g->cells[{u"-1", u"z_mode"}] = u"N";  // a service item has no stock
  // The first run cut the quantity to 3, which the stock covers. It has to go back to 5, or the
  // missing message would prove nothing about service items.
  g->cells[{u"-1", u"z_q"}] = u"5";
  Run(u"Quantity()");
  EXPECT_TRUE(shown.empty());
}

TEST_F(GridRun, ARateChangeConvertsAllButTheLastRowAndATinyOneNothing) {
  Open(Def(u"1"));
  // Two entry rows get the indexes 0 and 1, and the empty last row is 2. It is given a price just
  // to show that the conversion stops before it.
  DocCellElm* g = Items(2);
  Row(g, 0, {{u"z_q", u"1"}, {u"z_price", u"100"}});
  Row(g, 1, {{u"z_q", u"1"}, {u"z_price", u"50"}});
  Row(g, 2, {{u"z_price", u"7"}});
  DocCellElm* rate = AddCell(u"rate");
  // The rate is a single field without row or column, so its value is kept under the empty key.
  rate->cells[{}] = u"1";
  // The step from 1 to 1.00005 is 0.00005 and stays under the limit.
  rate->Change(u"", u"", u"1.00005");
  Run(u"CurrencyRate()");
  EXPECT_EQ(Cell(g, 0, u"z_price"), u"100") << "a change below 0.0001 converts nothing";
  EXPECT_EQ(Var(u"total"), u"") << "and does not recompute the totals";
  // The new rate counts from the value before it, not from the first one: 100 x 1.00005 / 2 =
  // 50.0025 gives 50, and 50 x 1.00005 / 2 = 25.00125 gives 25.
  rate->Change(u"", u"", u"2");
  Run(u"CurrencyRate()");
  EXPECT_EQ(Cell(g, 0, u"z_price"), u"50") << "100 x 1.00005 / 2, rounded to the cents";
  EXPECT_EQ(Cell(g, 1, u"z_price"), u"25");
  EXPECT_EQ(Cell(g, 2, u"z_price"), u"7") << "the empty entry row is never converted";
}

}  // namespace
