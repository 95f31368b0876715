// Saving, viewing, cancelling and deleting a document in a real page against the tests'
// server: the validations in their order, the questions and their answers, the server
// functions around the document procedures, the page in the local variant, and the page
// written into the document and read back.
#include "DocRunFixture.h"
#include "zfrn/pages/report/GrpR.h"

namespace {

using Str = std::u16string;

// Builds one row of a definition section from an id and its value. Both strings are joined in as
// they are, without escaping, so an argument holding markup characters would change the structure
// of the definition.
Str Row(const Str& id, const Str& val) { return u"<r><id>" + id + u"</id><val>" + val + u"</val></r>"; }

// Helpers the tests reach the class members through, as a definition's own code.
const Str kProbe =
    u"<extraCode>fun SetDoc(d) { setXml(xmlGetDoc,\"z_date\",d); setXml(xmlGetDoc,\"z_branch\",\"B1\"); "
    u"setXml(xmlGetDoc,\"z_type\",\"FAC\"); setXml(xmlGetDoc,\"z_folio\",\"F1\"); }&#13;"
    u"fun Probe() { frn.set(\"probe\",xmlDoc); }&#13;fun Back() { xmlGetDoc=xmlDoc; }&#13;"
    u"fun Check(n) { zdb.rst(n); zdb.stmt(\"x\",n); return Exec(n); }</extraCode>";

// Opens pages against canned answers: the library functions, the lookups run on opening, and the
// two server functions that save and delete. The answers are callbacks that run when a request
// arrives, so a test can change the outcome between two calls to Run on the same page.
class SaveRun : public DocRun {
protected:
  void SetUp() override {
    DocRun::SetUp();
    // ValidOpDate has three outcomes the tests build on: 1999-01-01 comes back as an element
    // marked invalid, an empty date becomes 2024-05-17, and another date is returned unchanged.
    // UserInfo answers B1, the same branch that orgBranch returns and SetDoc writes.
    libScript = u"class Main { fun Main { } fun ValidOpDate(d) { var r; if (d&=\"1999-01-01\") { "
                u"setXmlAtt(r,\"invalid\",\"1\"); return r; } if (d&=\"\") return \"2024-05-17\"; return d; } "
                u"fun UserInfo(w) { return \"B1\"; } fun Init(p) { var r; return r; } }";
    procs[u"orgBranch"] = [](const PeerTree&) { return DataSet(u"dBranch", {{{u"z_code", u"B1"}}}); };
    procs[u"docType"] = [](const PeerTree&) { return DataSet(u"dDct", {{{u"z_code", u"SAL"}}}); };
    stmts[u"dParentGrp"] = [](const PeerTree&) { return DataSet(u"dParentGrp"); };
    // The answer carries the error text and a folio whatever srvOk says, so the page has to decide
    // by ok alone. The lambda captures this and reads srvOk at the time of the call; a copy taken
    // here would freeze it at 1.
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
    // A request counts when it begins with the given text, since rfind from position 0 can match
    // nowhere else. A start of "xsp" is therefore wider than "xsp|": the checks that nothing was
    // sent use the wide form, the counts the narrow one.
    std::vector<Str> out;
    for (const Str& r : Requests())
      if (r.rfind(start, 0) == 0) out.push_back(r);
    return out;
  }
  // The ok value both server functions answer with: "1" accepts, "0" refuses. Set it before the
  // Run it is meant for.
  Str srvOk = u"1";
};

// Items, the party code, a required previous document, mode 2.
const Str kItems = u"<gender>S</gender><type>T</type><group>G</group><rootDoc>R</rootDoc><inventory>Y</inventory>"
                   u"<acrCode>Y</acrCode><general>" +
                   Row(u"prevDoc", u"required") + u"</general>" + kProbe;

TEST_F(SaveRun, SaveChecksInStepOrderWithExactTexts) {
  Open(kItems);
  // Opening may show messages of its own; they are dropped here so that the list compared at the
  // end holds just those of the five saves.
  shown.clear();
  // Each save stops at its first failed check, and the lines between the saves repair just that
  // one. On this first call the amount and the party code are missing too, so the message about
  // the previous document also proves that it is checked before them.
  Run(u"Save()");
  Put(u"z_prvbranch", u"B1");
  Put(u"z_prvtype", u"FAC");
  Put(u"z_prvfolio", u"9");
  Put(u"prvDoc", u"B1-FAC-9");
  Run(u"Save()");
  Put(u"amount", u"10");
  Run(u"Save()");
  Put(u"code", u"C1");
  // With the argument 1 a folio is required. The test after this one calls Save without an
  // argument, enters no folio and still reaches the server.
  Run(u"Save(1)");
  Put(u"folio", u"F1");
  // The folio and the party are in order by now, so the date is what is left to fail: ValidOpDate
  // in the library script marks 1999-01-01 as invalid, and the page turns that mark into the
  // restriction message.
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
  // The answer 2 presses the second button, No, on the question about printing, so no report
  // follows the save.
  Run(u"Save()", {u"2"});
  ASSERT_EQ(Sent(u"xsp|").size(), 1u);
  // Compares the beginning of the request alone: the function, its data set and the mode are
  // fixed, the parameters after them are left open.
  EXPECT_EQ(Sent(u"xsp|")[0].rfind(u"xsp||ServerSave|dSrv|new|", 0), 0u) << "the page's own file, mode new";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Folio \"123\" saved. Print document?|Notification|&Yes|&No");
  EXPECT_EQ(Var(u"code"), u"") << "the page is emptied";
  shown.clear();
  srvOk = u"0";
  // The successful save emptied the field, so the code is entered again; otherwise the last check
  // could not tell a kept page from an emptied one.
  Put(u"code", u"S1");
  Run(u"Save()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"The following error has occurred:refused here|Error|Ok");
  EXPECT_EQ(Var(u"code"), u"S1") << "a refused save keeps the page";
}

TEST_F(SaveRun, TheCreditWarningGoesOnOnlyOnTheFirstButtonAndLevelThreeRefuses) {
  // Six runs, two levels by three answers, each on a freshly opened page. The empty answer stands
  // for Escape, which has to act like No.
  for (const Str& level : {Str(u"warning"), Str(u"validate")}) {
    for (const Str& answer : {Str(u"2"), Str(u""), Str(u"1")}) {
      SCOPED_TRACE(ToUtf8(level + u" answer " + answer));
      Open(u"<gender>S</gender><type>T</type><group>G</group><rootDoc>R</rootDoc><portfolio>Y</portfolio>"
           u"<acrCode>Y</acrCode><acr>" + Row(u"creditLimit", level) + u"</acr>" + kProbe);
      ClearBatches();
      shown.clear();
      Put(u"code", u"C1");
      // The amount of 50 is below the limit of 100 but above the 20 still available, so the
      // message can appear only if the page looks at what is available and not at the limit alone.
      Put(u"crdLimit", u"100");
      Put(u"available", u"20");
      Put(u"amount", u"50");
      PutAt({u"typeN", u"-1", u"z_bacr"}, u"1");
      PutAt({u"typeN", u"-1", u"z_nature"}, u"D");
      // The first answer goes to the credit question, the second to the print question that
      // follows a completed save. When the credit question stops the save, the second is not
      // needed.
      Run(u"Save()", {answer, u"2"});
      ASSERT_FALSE(shown.empty());
      // At this level the message has a single Ok button, so the answer makes no difference: all
      // three runs must end with the refusal and no request.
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
    // Delete works on a loaded document, so SetDoc writes date, branch, type and folio into
    // xmlGetDoc in place of a real View.
    Run(u"SetDoc(2024-05-01)");
    Run(u"Delete(0)", {answer});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], u"Please confirm you want to delete document F1|Confirm|&Yes|&No");
    // The question must be the one message shown: a second would mean that the page went on after
    // No or Escape.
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
  // The argument 1 changes the question from deleting to canceling. SetDoc still writes F1 into
  // the document while the input holds F2, and the message names F2, so the text takes its folio
  // from the page and not from the loaded document.
  Open(u"<gender>N</gender><type>T</type><group>G</group>" + kProbe);
  shown.clear();
  Put(u"folio", u"F2");
  Run(u"SetDoc(2024-05-01)");
  srvOk = u"0";
  // No answer is handed in, yet the server's refusal shows up as the second message, so the
  // confirmation went through as accepted.
  Run(u"Delete(1)");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], u"Please confirm you want to cancel document F2|Confirm|&Yes|&No");
  EXPECT_EQ(shown[1], u"Not yours|Error|Ok") << "the server's text, translated";
  shown.clear();
  // Without a folio View must stop at its own check; the single message shows that nothing else
  // was reported after it.
  Put(u"folio", u"");
  Run(u"View()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Folio number must be specified|Error|Ok");
}

// ==== The server functions in the page ==========================================================

class LocalRun : public SaveRun {
protected:
  // The base setup runs first and the answers for the procedures are added to it. In a local page
  // the page itself calls the triggers and the document procedures, which ServerSave and
  // ServerDelete stand for in the other tests.
  void SetUp() override {
    SaveRun::SetUp();
    // Hands the document back as it came: the fifth child of the request is copied and renamed
    // docData. A request with four children or fewer gives an empty docData instead of reading
    // past the end.
    procs[u"TriggerIni"] = [](const PeerTree& q) {
      PeerTree ds = DataSet(u"datTriggerIni");
      PeerTree doc = q.kids.size() > 4 ? q.kids[4] : PeerTree{};
      doc.name = u"docData";
      ds.kids.push_back(doc);
      return ds;
    };
    // One procedure answers with two data sets, so they are returned as children of an unnamed
    // parent. Both carry folio 77, the number the tests later look for in the notification and in
    // the cancellation.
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
  // Read each time the trigger runs. Setting it to "0" lets docSave succeed first and fails the
  // step after it, which is the case in which a stored document has to be undone.
  Str trigOk = u"1";
};

TEST_F(LocalRun, ALocalPageRunsItsServerSaveAndCancelsWhenTheTriggerFails) {
  const Str def = u"<gender>N</gender><type>T</type><group>G</group><local>1</local>" + kProbe;
  EXPECT_NE(Gen(def).find(u"//zdb.xsp(frn.FileName(),\"ServerSave\""), Str::npos) << "the server request as a comment";
  Open(def);
  shown.clear();
  // Drops the requests made while opening, so the list below starts with the save.
  ClearBatches();
  Run(u"Save()", {u"2"});
  std::vector<Str> names;
  // Cuts each request to its kind and name by searching for a bar from index 4 on. In
  // "xsp|xspTriggers|..." that is just past the first bar, in "sp|docSave|..." it is inside the
  // name, so in both the bar found is the one after the name.
  for (const Str& r : Requests())
    if (r.rfind(u"xsp|", 0) == 0 || r.rfind(u"sp|doc", 0) == 0) names.push_back(r.substr(0, r.find(u'|', 4)));
  // Fixes the order of the work: one trigger call before the document is stored and one after it,
  // then the document type is read again.
  EXPECT_EQ(names, (std::vector<Str>{u"xsp|xspTriggers", u"sp|docSave", u"xsp|xspTriggers", u"sp|docType"}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Folio \"77\" saved. Print document?|Notification|&Yes|&No");
  ClearBatches();
  shown.clear();
  trigOk = u"0";
  Run(u"Save()");
  // One request has to satisfy both conditions, cancel:1 and folio 77; other docDelete requests in
  // between do not matter.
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
  // Unlike a failed trigger after a save, this one leads to no second call. The single request
  // carries cancel:0, a deletion, and the two messages are the question and the trigger's text.
  ASSERT_EQ(Sent(u"sp|docDelete|").size(), 1u);
  EXPECT_NE(Sent(u"sp|docDelete|")[0].find(u"|cancel:0|"), Str::npos);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], u"trigger failed|Error|Ok") << "no second delete: the deletion stands";
}

// ==== The batch and its errors ==================================================================

TEST_F(SaveRun, ExecSaysWhichDataSetFailedAndALostConnectionConnectsAgain) {
  // Each field gets a different text, so the message compared below shows which field lands in
  // which place: mssg comes first in quotes, then err, ierr and the three native values in order.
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
  // The same helper with no data set named: Exec then has nothing to look up, and an earlier error
  // in dBad must not come back.
  Run(u"Check()");
  EXPECT_TRUE(shown.empty()) << "without names only the connection counts";
  // Counted before the connections are dropped, so a higher count afterwards can come only from a
  // new session. The check waits for it, because the session may reach the server after Run has
  // returned.
  const size_t before = srv.SessionCount();
  srv.DropAll();
  Run(u"Check()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"'Server not found/Connection lost'|An attempt will be made to reestablish the connection."
                      u"|Please try again|Connection lost|&Accept");
  EXPECT_TRUE(srv.WaitFor([&] { return srv.SessionCount() > before; })) << "a new connect";
}

}  // namespace

namespace {

// ==== The document XML and the page ============================================================

const Str kTrade =
    u"<gender>S</gender><type>T</type><group>G</group><rootDoc>R</rootDoc><inventory>Y</inventory><acrCode>Y</acrCode>"
    u"<general>" +
    Row(u"currency", u"Y") + Row(u"reference", u"Y") + Row(u"referenceDate", u"Y") + Row(u"discounts", u"1") +
    Row(u"terms", u"Y") + Row(u"prevDoc", u"Y") + u"</general>" +
    u"<extraCode>fun Probe() { frn.set(\"probe\",xmlDoc); }&#13;fun Back() { xmlGetDoc=xmlDoc; }&#13;"
    u"fun Lower() { setXml(xmlGetDoc,\"z_refdate\",getXml(xmlGetDoc,\"z_refDate\")); rstXml(xmlGetDoc,\"z_refDate\"); }"
    u"</extraCode>";

TEST_F(SaveRun, ThePageGoesIntoTheDocumentAndComesBack) {
  Open(kTrade);
  DocCellElm* items = AddCell(u"items");
  items->rows = 2;
  // The blanks around the text are there to be trimmed: the document must hold "fragile". The
  // second row has no comment at all.
  items->cells[{u"0", u"z_comment"}] = u"  fragile  ";
  PutAt({u"branchN", u"-1", u"z_code"}, u"B1");
  PutAt({u"typeN", u"-1", u"z_code"}, u"FAC");
  PutAt({u"currencyN", u"-1", u"z_code"}, u"USD");
  Put(u"folio", u"F9");
  Put(u"date", u"2024-05-17");
  Put(u"rate", u"18.5");
  Put(u"code", u"C1");
  Put(u"reference", u"PO-7");
  Put(u"refDate", u"2024-05-01");
  // Three ways of having no value: a discount of 0 and empty terms leave no element behind, while
  // the amount of 0 set below must not keep z_debit out of the document.
  Put(u"discount1", u"0");
  Put(u"terms", u"");
  Put(u"total", u"100");
  Put(u"amount", u"0");
  Run(u"PagToXml()");
  // Puts the script's document among the page's variables, where the test can reach it as an
  // element tree.
  Run(u"Probe()");
  EXml* doc = pag->VarLst->GetChild(u"probe", 0, 0, 0);
  ASSERT_NE(doc, nullptr);
  std::vector<Str> names;
  for (size_t i = 0; i < doc->GetChildCount(nullptr); ++i) names.push_back(doc->GetChildAt(i)->GetName());
  EXPECT_EQ(names, (std::vector<Str>{u"z_branch", u"z_type", u"z_folio", u"z_date", u"z_currency", u"z_rate", u"z_code",
                                     u"z_reference", u"z_refDate", u"z_total", u"z_debit", u"itemsExtra"}))
      << "in the table's order; empty and 0 values left out, the debit always";
  EXPECT_EQ(Str(doc->GetChild(u"z_debit", 0, 0, 0)->GetVal()), u"0");
  EXPECT_EQ(Str(doc->GetChild(u"itemsExtra", 0, 0, 0)->GetChild(u"r0", 0, 0, 0)->GetChild(u"z_comment", 0, 0, 0)->GetVal()),
            u"fragile");

  // Back into an emptied page.
  Run(u"Back()");
  for (const zchar* id : {u"folio", u"date", u"code", u"reference", u"refDate", u"total", u"document"}) Put(id, u"");
  // The cells and the recorded commands are cleared before reading back, so the comment and the
  // setPos command found afterwards can come only from XmlToPag.
  items->cells.clear();
  Bridge().cmds.clear();
  Run(u"XmlToPag()");
  EXPECT_EQ(Var(u"folio"), u"F9");
  EXPECT_EQ(Var(u"document"), u"F000000009") << "the folio input shows it in its folio form";
  EXPECT_EQ(Var(u"date"), u"2024-05-17");
  EXPECT_EQ(Var(u"code"), u"C1");
  EXPECT_EQ(Var(u"reference"), u"PO-7");
  EXPECT_EQ(Var(u"refDate"), u"2024-05-01");
  EXPECT_EQ(Var(u"total"), u"100");
  EXPECT_EQ(Bridge().Cmds(u"setPos|currencyN|-1|z_code|internal:Y|val:'USD'").size(), 1u) << "a combo by its code";
  EXPECT_EQ(items->cells[DocCellElm::Key(u"0", u"z_comment")], u"fragile");
  // A previous document takes neither its date nor its folio; a store that lowered the
  // reference date's name still gives it.
  for (const zchar* id : {u"folio", u"date", u"refDate"}) Put(id, u"");
  // Moves the reference date to the name z_refdate and removes z_refDate, so the date can be found
  // only if XmlToPag also tries the lowered name.
  Run(u"Lower()");
  Run(u"XmlToPag(1)");
  EXPECT_EQ(Var(u"folio"), u"");
  EXPECT_EQ(Var(u"date"), u"");
  EXPECT_EQ(Var(u"refDate"), u"2024-05-01");
}

// ==== The portfolio ============================================================================

class PrtfRun : public SaveRun {
protected:
  // Each inner list is one row, given as column and value pairs; rows are numbered from 0 in the
  // order written, and the grid's row count is set to match. Columns not listed have no cell.
  DocCellElm* Grid(std::initializer_list<std::initializer_list<std::pair<const zchar*, const zchar*>>> rows) {
    DocCellElm* g = AddCell(u"portfolio");
    int i = 0;
    for (const auto& r : rows) {
      for (auto [c, v] : r) g->cells[{FromUtf8(std::to_string(i)), c}] = v;
      ++i;
    }
    g->rows = i;
    return g;
  }
  static Str At(DocCellElm* g, const zchar* row, const zchar* col) { return g->cells[{row, col}]; }
  const Str def = u"<gender>S</gender><type>T</type><group>G</group><z_pgprt>1</z_pgprt>";
};

TEST_F(PrtfRun, SumCutsAnAmountToItsConvertedBalance) {
  Open(def);
  DocCellElm* g = Grid({{{u"z_balancec", u"50"}, {u"z_currency", u"USD"}, {u"z_rate", u"2"}, {u"z_amount", u"150"}},
                        {{u"z_balancec", u"20"}, {u"z_amount", u"5"}}});
  Put(u"rate", u"1");
  // The first row's balance is 50 x 2 / 1 = 100, so its 150 is cut to 100. The second row names no
  // currency or rate, and its 5 fits within 20, so it stays. The total is 100 + 5 = 105.
  Run(u"Sum()");
  EXPECT_EQ(At(g, u"0", u"z_balance"), u"100") << "50 of the row's currency at 2";
  EXPECT_EQ(At(g, u"0", u"z_amount"), u"100");
  EXPECT_EQ(At(g, u"1", u"z_amount"), u"5");
  EXPECT_EQ(Var(u"total"), u"105");
}

TEST_F(PrtfRun, AnAssignmentKeepsTheEnteredAmount) {
  Open(def, u"acrAssign:Y");
  Grid({{{u"z_balancec", u"100"}, {u"z_amount", u"100"}}});
  Put(u"amount", u"30");
  // The row assigns 100 and 30 was entered: Total leaves the difference, 70, in the amount and 0
  // in toassign.
  Run(u"Total()");
  EXPECT_EQ(Var(u"amount"), u"70");
  EXPECT_EQ(Var(u"toassign"), u"0");
}

TEST_F(PrtfRun, AntiquityAppliesTheAmountInGridOrder) {
  Open(def);
  DocCellElm* g = Grid({{{u"z_balancec", u"50"}}, {{u"z_balancec", u"40"}}});
  // Sum fills z_balance from z_balancec before the amount is spread over the rows.
  Run(u"Sum()");
  Put(u"amount", u"30");
  Run(u"Antiquity()");
  EXPECT_EQ(At(g, u"0", u"z_amount"), u"30") << "an amount below the first balance goes to the first row";
  EXPECT_EQ(At(g, u"1", u"z_amount"), u"0");
  // The second call replaces the first result instead of adding to it: 70 fills the first row up
  // to its balance of 50, and the remaining 20 goes to the second, whose balance is 40.
  Put(u"amount", u"70");
  Run(u"Antiquity()");
  EXPECT_EQ(At(g, u"0", u"z_amount"), u"50");
  EXPECT_EQ(At(g, u"1", u"z_amount"), u"20");
}

TEST_F(PrtfRun, PaidTaxesSkipRowsWithoutTheirOriginalAmount) {
  Open(def);
  // The share is the tax times amount over original amount, so the 0 in the second row would be a
  // division by zero if the row were not skipped. The first row gives 8, and at its z_rateo of 2
  // that makes 16 in paidtaxb.
  Grid({{{u"z_balancec", u"100"}, {u"z_amount", u"58"}, {u"z_tax", u"16"}, {u"z_amounto", u"116"}, {u"z_rateo", u"2"}},
        {{u"z_balancec", u"10"}, {u"z_amount", u"10"}, {u"z_tax", u"16"}, {u"z_amounto", u"0"}}});
  Run(u"Total()");
  EXPECT_EQ(Var(u"paidtax"), u"8") << "16 x 58/116; the second row pays no share";
  EXPECT_EQ(Var(u"paidtaxb"), u"16");
}

// ==== The report ===============================================================================

TEST_F(SaveRun, TheReportFillsThePrintPageAndShowsTheViewer) {
  const Str def = u"<gender>S</gender><type>T</type><group>G</group><rootDoc>Print</rootDoc><inventory>Y</inventory>"
                  u"<acrCode>Y</acrCode>";
  // The same definition is used twice: the wizard turns it into a print page here, and Open below
  // turns it into the page that prints. The extra def element gives the parser a single root to
  // pass on.
  XmlPtr holder(LinkedXml().NvoElm());
  ParseTxtExml((u"<def>" + def + u"</def>").c_str(), holder.get());
  XmlPtr out(LinkedXml().NvoElm());
  WzrdDoc(&wnd, out.get(), nullptr, holder->GetChildAt(0));
  const Str fmt = out->GetChild(u"Fmt", 0, 0, 0)->GetVal();
  // Serves the generated print page under the name the report asks for. The text is captured by
  // value, so the answer does not depend on the element tree it came from.
  procs[u"docPurchaseF.zpl"] = [fmt](const PeerTree&) {
    PeerTree ds;
    ds.name = u"Fmt";
    ds.value = fmt;
    return ds;
  };
  stmts[u"datAddr1"] = [](const PeerTree&) { return DataSet(u"datAddr1", {{{u"z_value", u"Main street 1"}}}); };
  Open(def);
  DocCellElm* items = AddCell(u"items");
  items->rows = 2;
  items->cells[{u"0", u"z_item"}] = u"IT1";
  items->cells[{u"0", u"z_q"}] = u"3";
  Put(u"typeN", u"Invoice");
  Put(u"code", u"C1");
  Put(u"amount", u"12");
  shown.clear();
  posted.clear();
  Run(u"Report()");
  EXPECT_TRUE(shown.empty()) << ToUtf8(shown.empty() ? u"" : shown[0]);
  GrpR* rep = pag->RepGrp;
  ASSERT_NE(rep, nullptr) << "the print page became the report";
  const RepSettings& s = rep->Settings();
  EXPECT_EQ(s.paper, 1) << "letter";
  EXPECT_NEAR(s.borderL, 12, 0.01);
  EXPECT_NEAR(s.borderB, 12, 0.01);
  EXPECT_EQ(s.copies, 1);
  EXPECT_EQ(s.pagF, 1);
  EXPECT_EQ(s.pagL, 999);
  ASSERT_GE(rep->PagCount(), 1);
  // The inputs are placeholders until the input library is built: the values are read where
  // they reach the report, and each names a field of the print page.
  auto set = [&](const Str& v) {
    return std::find(Bridge().repVals.begin(), Bridge().repVals.end(), v) != Bridge().repVals.end();
  };
  // Values are compared as whole "id=value" texts, so the blank at the end of "name=C1 " counts.
  for (const Str& v : {Str(u"title=Invoice"), Str(u"orgAddr1=Main street 1"), Str(u"z_item=IT1"), Str(u"z_q=3"),
                       Str(u"name=C1 "), Str(u"amount=12")}) {
    EXPECT_TRUE(set(v)) << ToUtf8(v);
  }
  // Every section printed is a marker of the print page, and the fields of its contract are
  // fields of it.
  EXPECT_EQ(Bridge().repSecs.front(), u"header");
  for (const Str& sec : Bridge().repSecs)
    EXPECT_NE(fmt.find(u"exe=\"" + sec + u"\""), Str::npos) << ToUtf8(sec);
  // Takes the part before the equals sign and looks for a field with that id in the print page, so
  // a value sent to a field that does not exist there fails with its name.
  for (const Str& v : Bridge().repVals) {
    const Str id = v.substr(0, v.find(u'='));
    // The report always sets the clock and the total; the print page of this wizard has no
    // clock fields and shows a total only beside discounts, taxes, freight or a portfolio.
    if (id == u"z_date" || id == u"z_time" || id == u"total") continue;
    EXPECT_NE(fmt.find(u"id=\"" + id + u"\""), Str::npos) << ToUtf8(id);
  }
  EXPECT_EQ(wnd.CallsOf("PostAction").size(), 1u) << "rep.win() asks the window for the report viewer";
  // The count above is an EXPECT and lets the test go on after a failure, so the list is checked
  // again before its first entry is read.
  if (!wnd.CallsOf("PostAction").empty()) {
    EXPECT_EQ(wnd.CallsOf("PostAction")[0].rfind(u"PostAction|0|13|", 0), 0u);
  }
}

}  // namespace
