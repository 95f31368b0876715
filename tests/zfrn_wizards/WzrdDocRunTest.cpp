// The current document script run in a real page against the tests' server: Initialize's
// batch and the page parameters, the party lookup on MariaDB with hostile codes, and the
// item grid arithmetic on cells in the page's variable store.
#include "DocRunFixture.h"

namespace {

using Str = std::u16string;

Str M1(const Str& gender, const Str& pg, const Str& code = u"", const Str& inv = u"", const Str& prt = u"") {
  return u"<gender>" + gender + u"</gender><type>Invoice</type><group>Sales</group><typeCode>FAC</typeCode>"
         u"<grand>V</grand><z_pg>" + pg + u"</z_pg><z_pgcode>" + code + u"</z_pgcode><z_pginv>" + inv +
         u"</z_pginv><z_pgprt>" + prt + u"</z_pgprt>";
}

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
  libScript = u"class Main { fun Main { } fun ValidOpDate(d) { return \"2024-05-17\"; } "
              u"fun UserInfo(w) { return \"*\"; } fun Init(p) { var r; return r; } }";
  Open(M1(u"S", u"10000000001", u"01", u"1"));
  const auto b = Batches();
  ASSERT_FALSE(b.empty());
  std::vector<Str> first;
  for (const PeerTree& q : b[0]) {
    Str s = q.name;
    for (const PeerTree& k : q.kids) s += u"|" + k.value;
    first.push_back(s);
  }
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
  procs[u"docGet"] = [](const PeerTree& q) {
    PeerTree ds = DataSet(u"datDoc");
    ds.Add(u"z_folio", ItemOf(q, u"folio"));
    return ds;
  };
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
    EXPECT_EQ(Bridge().Cmds(u"setAtt|typeN|available|N").size(), k.locked ? 1u : 0u);
    bool folio = false;
    // The combos are placeholders: their selection by code reaches no row.
    for (const Str& r : Requests()) folio = folio || (r.rfind(u"sp|docGet|", 0) == 0 && r.find(u"|folio:'77'|") != Str::npos);
    EXPECT_EQ(folio, k.folio);
    ClearBatches();
  }
}

// ==== The party on the server ===================================================================

class CodeRun : public InitRun {
protected:
  void SetUp() override {
    InitRun::SetUp();
    ASSERT_TRUE(db_->Ok()) << db_->Error();
    ASSERT_TRUE(db_->Run("DROP TABLE IF EXISTS acrCustomer"));
    ASSERT_TRUE(db_->Run("CREATE TABLE acrCustomer (z_code VARCHAR(40), z_name VARCHAR(40), z_tin VARCHAR(20), "
                         "z_status INT, z_dayscred INT)"));
    const char* rows[][3] = {{"O\\'Brien", "Pat", "T1"}, {"x\\\\\\' OR 1=1 --", "Hostile", "T2"},
                             {"O", "Other", "T3"}, {"x", "Ex", "T4"}, {"In", "Gone", "T5"}};
    for (auto& r : rows) {
      ASSERT_TRUE(db_->Run(std::string("INSERT INTO acrCustomer VALUES ('") + r[0] + "','" + r[1] + "','" + r[2] +
                           "'," + (std::string(r[1]) == "Gone" ? "1" : "0") + ",30)"))
          << db_->Error();
    }
    sql = std::make_unique<SqlPeer>(*db_);
    ASSERT_TRUE(sql->Ok());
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
    ClearBatches();
    Put(u"code", k.code);
    Put(u"rate", u"1,branch:X");
    Run(u"Code()");
    EXPECT_EQ(Var(u"code"), k.code) << "the row of that code";
    EXPECT_EQ(Var(u"tin"), k.tin);
    EXPECT_TRUE(shown.empty()) << ToUtf8(shown.empty() ? u"" : shown[0]);
    // The procedure's arguments as the server reads them.
    const PeerTree* prtf = nullptr;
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
  EXPECT_NE(sql->Ran().front().find(u"z_code='O\\'Brien'"), Str::npos) << ToUtf8(sql->Ran()[0]);
}

TEST_F(CodeRun, AnUnknownOrInactiveCodeSaysSoAndEmptiesTheParty) {
  Open(Def());
  Put(u"code", u"none");
  Run(u"Code()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Code none not found|Error|Ok");
  EXPECT_EQ(Var(u"tin"), u"");
  shown.clear();
  Put(u"code", u"In");
  Run(u"Code()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Code In is marked as inactive, cannot be used in a new document|Error|Ok");
  EXPECT_EQ(Var(u"tin"), u"") << "an inactive party is not taken";
}

}  // namespace
