// Saving, viewing, cancelling and deleting a document in a real page against the tests'
// server: the validations in their order, the questions and their answers, the server
// functions around the document procedures, the page in the local variant, and the page
// written into the document and read back.
#include "DocRunFixture.h"

namespace {

using Str = std::u16string;

Str Row(const Str& id, const Str& val) { return u"<r><id>" + id + u"</id><val>" + val + u"</val></r>"; }

// Helpers the tests reach the class members through, as a definition's own code.
const Str kProbe =
    u"<extraCode>fun SetDoc(d) { setXml(xmlGetDoc,\"z_date\",d); setXml(xmlGetDoc,\"z_branch\",\"B1\"); "
    u"setXml(xmlGetDoc,\"z_type\",\"FAC\"); setXml(xmlGetDoc,\"z_folio\",\"F1\"); }&#13;"
    u"fun Probe() { frn.set(\"probe\",xmlDoc); }&#13;fun Back() { xmlGetDoc=xmlDoc; }&#13;"
    u"fun Check(n) { zdb.rst(n); zdb.stmt(\"x\",n); return Exec(n); }</extraCode>";

class SaveRun : public DocRun {
protected:
  void SetUp() override {
    DocRun::SetUp();
    libScript = u"class Main { fun Main { } fun ValidOpDate(d) { var r; if (d&=\"1999-01-01\") { "
                u"setXmlAtt(r,\"invalid\",\"1\"); return r; } if (d&=\"\") return \"2024-05-17\"; return d; } "
                u"fun UserInfo(w) { return \"B1\"; } fun Init(p) { var r; return r; } }";
    procs[u"orgBranch"] = [](const PeerTree&) { return DataSet(u"dBranch", {{{u"z_code", u"B1"}}}); };
    procs[u"docType"] = [](const PeerTree&) { return DataSet(u"dDct", {{{u"z_code", u"SAL"}}}); };
    stmts[u"dParentGrp"] = [](const PeerTree&) { return DataSet(u"dParentGrp"); };
    procs[u"ServerSave"] = [this](const PeerTree&) {
      PeerTree ds = DataSet(u"dSrv");
      ds.Add(u"ok", srvOk);
      ds.Add(u"err", u"refused here");
      ds.Add(u"resDoc").Add(u"z_folio", u"123");
      return ds;
    };
    procs[u"ServerDelete"] = [this](const PeerTree&) {
      PeerTree ds = DataSet(u"dSrv");
      ds.Add(u"ok", srvOk);
      ds.Add(u"err", u"Not yours");
      return ds;
    };
  }
  // The requests named so, over every batch.
  std::vector<Str> Sent(const Str& start) {
    std::vector<Str> out;
    for (const Str& r : Requests())
      if (r.rfind(start, 0) == 0) out.push_back(r);
    return out;
  }
  Str srvOk = u"1";
};

// Items, the party code, a required previous document, mode 2.
const Str kItems = u"<gender>S</gender><type>T</type><group>G</group><rootDoc>R</rootDoc><inventory>Y</inventory>"
                   u"<acrCode>Y</acrCode><general>" +
                   Row(u"prevDoc", u"required") + u"</general>" + kProbe;

TEST_F(SaveRun, SaveChecksInStepOrderWithExactTexts) {
  Open(kItems);
  shown.clear();
  Run(u"Save()");
  Put(u"z_prvbranch", u"B1");
  Put(u"z_prvtype", u"FAC");
  Put(u"z_prvfolio", u"9");
  Put(u"prvDoc", u"B1-FAC-9");
  Run(u"Save()");
  Put(u"amount", u"10");
  Run(u"Save()");
  Put(u"code", u"C1");
  Run(u"Save(1)");
  Put(u"folio", u"F1");
  Run(u"SetDoc(1999-01-01)");
  Run(u"Save(1)");
  EXPECT_EQ(shown, (std::vector<Str>{
                       u"Previous document must be specified|Error|&Accept",
                       u"Cannot create a document with amount zero or negative|Error|&Accept",
                       u"Customer code must be specified|Error|&Accept",
                       u"Folio number must be specified|Error|Ok",
                       u"Cannot modify document because of date restrictions|Error|&Accept",
                   }));
  EXPECT_TRUE(Sent(u"xsp").empty()) << "nothing saved";
}

TEST_F(SaveRun, ASavedDocumentIsNotifiedAndARefusedOneShowsTheServersText) {
  Open(u"<gender>P</gender><type>T</type><group>G</group><z_pgprt>1</z_pgprt><z_pgcode>1</z_pgcode>" + kProbe);
  Put(u"code", u"S1");
  shown.clear();
  Run(u"Save()", {u"2"});
  ASSERT_EQ(Sent(u"xsp|").size(), 1u);
  EXPECT_EQ(Sent(u"xsp|")[0].rfind(u"xsp||ServerSave|dSrv|new|", 0), 0u) << "the page's own file, mode new";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Folio \"123\" saved. Print document?|Notification|&Yes|&No");
  EXPECT_EQ(Var(u"code"), u"") << "the page is emptied";
  shown.clear();
  srvOk = u"0";
  Put(u"code", u"S1");
  Run(u"Save()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"The following error has occurred:refused here|Error|Ok");
  EXPECT_EQ(Var(u"code"), u"S1") << "a refused save keeps the page";
}

TEST_F(SaveRun, TheCreditWarningGoesOnOnlyOnTheFirstButtonAndLevelThreeRefuses) {
  for (const Str& level : {Str(u"warning"), Str(u"validate")}) {
    for (const Str& answer : {Str(u"2"), Str(u""), Str(u"1")}) {
      SCOPED_TRACE(ToUtf8(level + u" answer " + answer));
      Open(u"<gender>S</gender><type>T</type><group>G</group><rootDoc>R</rootDoc><portfolio>Y</portfolio>"
           u"<acrCode>Y</acrCode><acr>" + Row(u"creditLimit", level) + u"</acr>" + kProbe);
      ClearBatches();
      shown.clear();
      Put(u"code", u"C1");
      Put(u"crdLimit", u"100");
      Put(u"available", u"20");
      Put(u"amount", u"50");
      PutAt({u"typeN", u"-1", u"z_bacr"}, u"1");
      PutAt({u"typeN", u"-1", u"z_nature"}, u"D");
      Run(u"Save()", {answer, u"2"});
      ASSERT_FALSE(shown.empty());
      if (level == u"validate") {
        EXPECT_EQ(shown[0], u"This transaction exceeds the credit limit|Error|Ok");
        EXPECT_TRUE(Sent(u"xsp").empty());
        continue;
      }
      EXPECT_EQ(shown[0], u"This transaction exceeds the credit limit Do you want to proceed?|Warning|&Yes|&No");
      EXPECT_EQ(Sent(u"xsp").size(), answer == u"1" ? 1u : 0u) << "No and Escape stop the save";
    }
  }
}

TEST_F(SaveRun, DeleteAsksFirstAndANoOrEscapeSendsNothing) {
  for (const Str& answer : {Str(u"2"), Str(u""), Str(u"1")}) {
    SCOPED_TRACE(ToUtf8(answer));
    Open(u"<gender>N</gender><type>T</type><group>G</group>" + kProbe);
    ClearBatches();
    shown.clear();
    Put(u"folio", u"F1");
    Run(u"SetDoc(2024-05-01)");
    Run(u"Delete(0)", {answer});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], u"Please confirm you want to delete document F1|Confirm|&Yes|&No");
    if (answer != u"1") {
      EXPECT_TRUE(Sent(u"xsp").empty());
      EXPECT_EQ(shown.size(), 1u);
      continue;
    }
    ASSERT_EQ(Sent(u"xsp|").size(), 1u);
    EXPECT_EQ(Sent(u"xsp|")[0].rfind(u"xsp||ServerDelete|dSrv|del|", 0), 0u);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], u"Document deleted: F1|Notification|Ok");
  }
  Open(u"<gender>N</gender><type>T</type><group>G</group>" + kProbe);
  shown.clear();
  Put(u"folio", u"F2");
  Run(u"SetDoc(2024-05-01)");
  srvOk = u"0";
  Run(u"Delete(1)");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], u"Please confirm you want to cancel document F2|Confirm|&Yes|&No");
  EXPECT_EQ(shown[1], u"Not yours|Error|Ok") << "the server's text, translated";
  shown.clear();
  Put(u"folio", u"");
  Run(u"View()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Folio number must be specified|Error|Ok");
}

// ==== The server functions in the page ==========================================================

class LocalRun : public SaveRun {
protected:
  void SetUp() override {
    SaveRun::SetUp();
    procs[u"TriggerIni"] = [](const PeerTree& q) {
      PeerTree ds = DataSet(u"datTriggerIni");
      PeerTree doc = q.kids.size() > 4 ? q.kids[4] : PeerTree{};
      doc.name = u"docData";
      ds.kids.push_back(doc);
      return ds;
    };
    procs[u"docSave"] = [](const PeerTree&) {
      PeerTree both;
      PeerTree res = DataSet(u"resDoc");
      res.Add(u"z_folio", u"77");
      PeerTree doc = DataSet(u"datDoc");
      doc.Add(u"z_branch", u"B1");
      doc.Add(u"z_type", u"FAC");
      doc.Add(u"z_folio", u"77");
      both.kids = {res, doc};
      return both;
    };
    procs[u"TriggerExec"] = [this](const PeerTree&) {
      PeerTree ds = DataSet(u"datTriggerExec");
      ds.Set(u"ok", trigOk);
      ds.Add(u"err", u"trigger failed");
      return ds;
    };
    procs[u"docDelete"] = [](const PeerTree&) { return DataSet(u"dDel"); };
  }
  Str trigOk = u"1";
};

TEST_F(LocalRun, ALocalPageRunsItsServerSaveAndCancelsWhenTheTriggerFails) {
  const Str def = u"<gender>N</gender><type>T</type><group>G</group><local>1</local>" + kProbe;
  EXPECT_NE(Gen(def).find(u"//zdb.xsp(frn.FileName(),\"ServerSave\""), Str::npos) << "the server request as a comment";
  Open(def);
  shown.clear();
  ClearBatches();
  Run(u"Save()", {u"2"});
  std::vector<Str> names;
  for (const Str& r : Requests())
    if (r.rfind(u"xsp|", 0) == 0 || r.rfind(u"sp|doc", 0) == 0) names.push_back(r.substr(0, r.find(u'|', 4)));
  EXPECT_EQ(names, (std::vector<Str>{u"xsp|xspTriggers", u"sp|docSave", u"xsp|xspTriggers", u"sp|docType"}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Folio \"77\" saved. Print document?|Notification|&Yes|&No");
  ClearBatches();
  shown.clear();
  trigOk = u"0";
  Run(u"Save()");
  bool cancel = false;
  for (const Str& r : Sent(u"sp|docDelete|"))
    cancel = cancel || (r.find(u"|cancel:1|") != Str::npos && r.find(u"folio:'77'") != Str::npos);
  EXPECT_TRUE(cancel) << "the stored document is canceled again";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"The following error has occurred:trigger failed|Error|Ok");
}

TEST_F(LocalRun, ServerDeleteKeepsTheDeletionWhenTheTriggerFails) {
  Open(u"<gender>N</gender><type>T</type><group>G</group><local>1</local>" + kProbe);
  Put(u"folio", u"F1");
  Run(u"SetDoc(2024-05-01)");
  trigOk = u"0";
  shown.clear();
  Run(u"Delete(0)");
  ASSERT_EQ(Sent(u"sp|docDelete|").size(), 1u);
  EXPECT_NE(Sent(u"sp|docDelete|")[0].find(u"|cancel:0|"), Str::npos);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], u"trigger failed|Error|Ok") << "no second delete: the deletion stands";
}

// ==== The batch and its errors ==================================================================

TEST_F(SaveRun, ExecSaysWhichDataSetFailedAndALostConnectionConnectsAgain) {
  stmts[u"dBad"] = [](const PeerTree&) {
    PeerTree ds = DataSet(u"dBad");
    ds.Set(u"ok", u"0").Set(u"err", u"E1").Set(u"ierr", u"I1").Set(u"mssg", u"Bad thing").Set(u"native1", u"N1");
    ds.Set(u"native2", u"N2").Set(u"native3", u"N3");
    return ds;
  };
  Open(u"<gender>N</gender><type>T</type><group>G</group>" + kProbe);
  shown.clear();
  Run(u"Check(dBad)");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"The following error occurred:'Bad thing'|E1|I1|N1|N2|N3||Error|&Accept");
  shown.clear();
  Run(u"Check()");
  EXPECT_TRUE(shown.empty()) << "without names only the connection counts";
  const size_t before = srv.SessionCount();
  srv.DropAll();
  Run(u"Check()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"'Server not found/Connection lost'|An attempt will be made to reestablish the connection."
                      u"|Please try again|Connection lost|&Accept");
  EXPECT_TRUE(srv.WaitFor([&] { return srv.SessionCount() > before; })) << "a new connect";
}

}  // namespace
