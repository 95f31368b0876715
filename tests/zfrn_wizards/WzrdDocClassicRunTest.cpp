// The classic document script run in a real page against the tests' server: Main's batch
// and the entry masks, the party lookup, the credit question and the save of the document
// tree, a connection lost mid-lookup, the item grid and journal arithmetic, and the lookups
// of typed values on MariaDB.
#include "DocRunFixture.h"
#include "support/ApiTblDouble.h"

#include "zfrn/wizards/document/WzrdDocCtx.h"
#include "zfrn/wizards/document/WzrdDocGen.h"

namespace {

using Str = std::u16string;

// Drives the classic document script: a definition from M1 opens a page, variables and grid cells
// are filled, a script function runs, and the test reads back variables, the frame commands
// recorded by the bridge and the requests sent to the server. Replies come from procs and stmts,
// keyed by procedure or result name, or from MariaDB tables. ClassicRun answers what Main asks
// for; PartyRun and LookupRun add their tables. Replies wanted by Main must be set before Open,
// because its batch goes out while the page opens.
Str M1(const Str& gender, const Str& pg, const Str& code = u"", const Str& inv = u"", const Str& prt = u"",
       const Str& acc = u"") {
  return u"<gender>" + gender + u"</gender><type>Invoice</type><group>Sales</group><typeCode>FAC</typeCode>"
         u"<grand>V</grand><z_pg>" + pg + u"</z_pg><z_pgcode>" + code + u"</z_pgcode><z_pginv>" + inv +
         u"</z_pginv><z_pgprt>" + prt + u"</z_pgprt><z_pgacc>" + acc + u"</z_pgacc>";
}

// A z_pg string with the given digits set to 1.
Str Pg(std::initializer_list<int> on) {
  // Pg({0, 10}) gives 100000000010000. The string has 15 places, so a digit must lie between 0 and
  // 14; the index is not checked.
  Str s(15, u'0');
  for (int i : on) s[static_cast<size_t>(i)] = u'1';
  return s;
}
// The values are positions in the z_pg string, to be passed to Pg, and not flags to be combined.
enum PgDigit { kCurrency = 0, kReference = 1, kDiscounts = 5, kTax = 6, kBank = 10, kInterest = 13 };

// A number as the page shows it: "111.60" and "111.6" are the same amount.
double Num(const Str& v) { return v.empty() ? 0 : std::stod(ToUtf8(v)); }

class ClassicRun : public DocRun {
protected:
  void SetUp() override {
    DocRun::SetUp();
    // Default replies of one row each. A test may replace an entry or add its own; the branch tax
    // of 16 here is set again through PutAt where a calculation depends on it.
    procs[u"orgBranch"] = [](const PeerTree&) { return DataSet(u"dBranch", {{{u"z_code", u"B1"}, {u"z_tax", u"16"}}}); };
    procs[u"docType"] = [](const PeerTree&) { return DataSet(u"dDct", {{{u"z_code", u"SAL"}}}); };
    procs[u"orgCurrencyRate"] = [](const PeerTree&) { return DataSet(u"dCur", {{{u"z_code", u"USD"}}}); };
  }
  // The texts of the plain message boxes (those without buttons) since the last look.
  std::vector<Str> Boxes() {
    // Without the platform double the answer is a text instead of an empty list, so a test that
    // expects no boxes fails rather than passing unseen. Reading also empties the list, which is
    // why tests call this once before the run they want to watch.
    ApiTblDouble* api = ApiTblDouble::Current();
    if (!api) return {u"(no platform double)"};
    std::vector<Str> out = api->messages;
    api->messages.clear();
    return out;
  }
  // The requests named so, over every batch.
  std::vector<Str> Sent(const Str& start) {
    // Matches by prefix, so sp|docSave| finds the save requests whatever fields follow.
    std::vector<Str> out;
    for (const Str& r : Requests())
      if (r.rfind(start, 0) == 0) out.push_back(r);
    return out;
  }
  // A page of a bare class around script functions the generator writes for a context
  // made by hand (sides the layout table never makes classic).
  void OpenFns(const Str& fns) {
    // The bare Main supplies the frn and zdb objects and connects, as generated functions expect
    // of their page. DueDate and Window have empty bodies, so a generated function that calls them
    // finds them and nothing more happens.
    const Str text = u"<pag><script><![CDATA[InstallDriver(\"ZDB8\"); class Main { var frn,zdb; fun Main() { frn=new FRNT; zdb=new ZDB; "
                     u"zdb.connect(); } fun DueDate() { } fun Window(a,b,c,d) { } " + fns + u" }]]></script></pag>";
    pag = ZPage(text);
    ASSERT_NE(pag->ScrObj, nullptr) << ToUtf8(Bridge().errors.empty() ? u"" : Bridge().errors[0]);
    wnd.root = pag.get();
    ASSERT_EQ(Frn().scr->RunMain(pag->ScrObj, nullptr), 1);
  }
};

// ==== Main and the entry masks =================================================================

TEST_F(ClassicRun, MainSendsOneBatchOfListsAndFillsTheCombos) {
  procs[u"accType"] = [](const PeerTree&) { return DataSet(u"dJType", {{{u"z_code", u"E"}}}); };
  Open(M1(u"N", Pg({kCurrency, kBank}), u"1", u"", u"", u"1"));
  const auto b = Batches();
  ASSERT_FALSE(b.empty());
  // The page's own date goes into the expected requests, so the test holds on any day; its length
  // is checked first because an empty date would make the comparison meaningless.
  const Str today = Var(u"date");
  ASSERT_EQ(today.size(), 10u) << ToUtf8(today);
  std::vector<Str> first;
  // Flattens each request of the first batch to its name and its children's values: sp with the
  // children orgBranch and dBranch becomes sp|orgBranch|dBranch.
  for (const PeerTree& q : b[0]) {
    Str s = q.name;
    for (const PeerTree& k : q.kids) s += u"|" + k.value;
    first.push_back(s);
  }
  // Order is part of the comparison. docType and accType take their branch from
  // _z_get(dBranch,r0,z_code), a reference to the result of orgBranch, so that request has to
  // stand ahead of them in the batch.
  EXPECT_EQ(first, (std::vector<Str>{
                       u"sp|orgBranch|dBranch",
                       u"sp|docType|branch:_z_get(dBranch,r0,z_code)|group:'V'|field:|stored:|data:dDct",
                       u"sp|orgCurrencyRate|" + today + u"|dCur",
                       u"sp|accType|branch:_z_get(dBranch,r0,z_code)|date:'" + today + u"'|data:dJType",
                       u"stmt|SELECT z_name,z_code FROM acrSeller|dTrader",
                       u"stmt|SELECT z_dscr,z_code FROM accBank|dBank",
                   }));
  EXml* branches = pag->VarLst->GetChild(u"branch", 0, 0, 0);
  ASSERT_NE(branches, nullptr);
  EXPECT_EQ(branches->GetChildCount(nullptr), 1u) << "the branch combo's rows";
  EXPECT_TRUE(shown.empty());
}

TEST_F(ClassicRun, TheSixMasksShowAndLockTheJournalColumns) {
  Open(M1(u"N", u"", u"", u"", u"", u"1"));
  // The combo is a placeholder: its rows are the values setMask sent, row by row.
  std::map<Str, std::map<Str, Str>> rows;
  // A recorded setX reads setX|value|mask|row|column, so f[1] is the value and f[3] and f[4] say
  // where it belongs. Commands for other elements or with another number of fields are passed
  // over.
  for (const Str& c : Bridge().Cmds(u"setX|")) {
    std::vector<Str> f;
    // The <= lets a text that ends in a bar yield a last empty field; after the final field, at is
    // one past the size and the loop ends.
    for (size_t at = 0, bar; at <= c.size(); at = bar + 1) {
      bar = c.find(u'|', at);
      if (bar == Str::npos) bar = c.size();
      f.push_back(c.substr(at, bar - at));
    }
    if (f.size() == 5 && f[2] == u"mask") rows[f[3]][f[4]] = f[1];
  }
  ASSERT_EQ(rows.size(), 6u);
  const Str cols[] = {u"acc", u"conc", u"subA", u"proj", u"dept"};
  // visible z_acc, visible z_conc, modify z_conc, visible z_sub, visible z_proj, visible z_dept
  const Str expected[] = {u"YNYNNN", u"YYNNYN", u"YYNNNY", u"YYYYYN", u"YYYYNY", u"YYYYYY"};
  const Str names[] = {u"Normal Entry", u"by Proyect", u"by Department", u"Concept/Proyecto", u"Concept/Depart",
                       u"Cnc/Proyect/Depart"};
  // Collects the Y or N of each setAtt on the journal in the order the script sent them. The
  // prefix setAtt|accnt| is 13 characters long, so the search from 13 finds the bar behind the
  // attribute name: in setAtt|accnt|visible|Y|z_sub it is at 20 and the flag at 21.
  auto flags = [&] {
    Str f;
    for (const Str& c : Bridge().Cmds(u"setAtt|accnt|")) {
      const size_t v = c.find(u'|', 13);
      f += c.substr(v + 1, 1);
    }
    return f;
  };
  EXPECT_EQ(VarAt({u"mask"}), u"Normal Entry") << "the first mask selected";
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(ToUtf8(names[i]));
    const Str row = FromUtf8(std::to_string(i));
    EXPECT_EQ(rows[row][u"0"], names[i]);
    // Row -1 acts as the selected row. Copying the columns of row i there is how the test picks
    // mask i before Mask() runs.
    for (const Str& c : cols) PutAt({u"mask", u"-1", c.c_str()}, rows[row][c]);
    for (const Str& stored : {Str(u"1"), Str(u"0")}) {
      Put(u"stored", stored);
      // Cleared before every run so that flags() sees the six commands of this one. With the first
      // mask, stored 1 gives YNYNNN, while stored 0 shows and unlocks everything, YYYYYY.
      Bridge().cmds.clear();
      Run(u"Mask()");
      EXPECT_EQ(flags(), stored == u"1" ? expected[i] : u"YYYYYY") << "stored " << ToUtf8(stored);
    }
  }
  // What is left in the record is the last run alone, the sixth mask with stored 0: one modify
  // command among five visible ones.
  EXPECT_EQ(Bridge().Cmds(u"setAtt|accnt|modify|").size(), 1u);
  EXPECT_EQ(Bridge().Cmds(u"setAtt|accnt|visible|Y|z_sub").size(), 1u) << "attribute, value, column";
}

TEST_F(ClassicRun, StoredModeAssignmentAndTheGroupsFlagShowAndHideTheirElements) {
  struct Case {
    Str def, params;
    std::vector<Str> shownCmds, absent;
    const char* note;
  } cases[] = {
      {M1(u"S", u"", u"1"), u"",
       {u"setAtt|save|visible|Y", u"setAtt|folio|visible|N", u"setAtt|delete|visible|N", u"setAtt|stored|clr|0,0,0"},
       {u"setAtt|update|visible|Y"}, "a new document"},
      {M1(u"S", u"", u"1"), u"G,1",
       {u"setAtt|save|visible|N", u"setAtt|folio|visible|Y", u"setAtt|foliotxt|visible|Y", u"setAtt|delete|visible|Y",
        u"setAtt|cancel|visible|Y", u"setAtt|update|visible|Y", u"setAtt|stored|clr|255,0,0"},
       {u"setAtt|save|visible|Y"}, "parameter 1 opens a stored document"},
      {M1(u"N", u"", u"1", u"", u"1"), u"G,0,1",
       {u"setAtt|stored|visible|N", u"setAtt|amount|available|N", u"setAtt|update|visible|Y",
        u"setAtt|chargeAll|visible|N"},
       {u"setAtt|delete|visible|Y", u"setAtt|cancel|visible|Y", u"setAtt|code|available|Y"},
       "an assignment is stored, without delete and cancel"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    Open(k.def, k.params);
    // Exactly one is asked for, so a command sent twice fails as well. Cmds compares prefixes; the
    // bar after the id keeps setAtt|folio| from also counting foliotxt.
    for (const Str& c : k.shownCmds) EXPECT_EQ(Bridge().Cmds(c).size(), 1u) << ToUtf8(c);
    for (const Str& c : k.absent) EXPECT_TRUE(Bridge().Cmds(c).empty()) << ToUtf8(c);
  }
  // A group whose c1 is N hides the whole party block.
  Open(M1(u"S", u"", u"1"));
  // N comes before Y on the same page, so the second round also shows that hidden elements come
  // back.
  for (const Str& c1 : {Str(u"N"), Str(u"Y")}) {
    PutAt({u"group", u"-1", u"c1"}, c1);
    Bridge().cmds.clear();
    Run(u"DataDelete()");
    for (const zchar* id : {u"code", u"code2", u"c", u"tin", u"tin2", u"NameAddr"})
      EXPECT_EQ(Bridge().Cmds(u"setAtt|" + Str(id) + u"|visible|" + (c1 == u"N" ? u"N" : u"Y")).size(), 1u) << ToUtf8(id);
  }
}

TEST_F(ClassicRun, FolioSaveAndDeleteTellWhatTheServerAnswered) {
  // The reply carries an error code and a field at once: err 1002 becomes the status text, and
  // z_limc must still reach crdLimit2.
  procs[u"docGet"] = [](const PeerTree&) {
    PeerTree ds = DataSet(u"datDoc");
    ds.Add(u"err", u"1002");
    ds.Add(u"z_limc", u"500");
    return ds;
  };
  // The save handler captures this variable by reference and reads it when it answers, so each
  // case below turns the same handler into an accepting or a refusing server.
  Str ok = u"1";
  procs[u"docSave"] = [&](const PeerTree&) {
    PeerTree all;
    PeerTree& data = all.Add(u"data");
    data.Set(u"ok", ok);
    data.Add(u"ok", ok);
    data.Add(u"err", u"Refused here");
    // F7 differs from the F1 typed into the page, so the dialog text tells whose folio was used:
    // the server's for a new document, the page's own for a stored one.
    data.Add(u"z_folio", u"F7");
    // The journal part of the reply; its type D and number 12 end up in the dialog of a new
    // document.
    PeerTree& dct = all.Add(u"dct");
    dct.Set(u"ok", u"1");
    PeerTree& pol = dct.Add(u"z_poliza");
    pol.Add(u"tpoliza", u"D");
    pol.Add(u"npoliza", u"12");
    return all;
  };
  procs[u"docDelete"] = [](const PeerTree&) {
    PeerTree ds = DataSet(u"dDel");
    ds.Add(u"ok", u"1");
    return ds;
  };
  Open(M1(u"S", u"", u"1"));
  Put(u"folio", u"F1");
  Run(u"Folio()");
  EXPECT_EQ(Var(u"status"), u"Document not found");
  EXPECT_EQ(Var(u"crdLimit2"), u"500") << "the reply is still read";
  struct Case {
    Str stored, ok, call, dialog;
    const char* note;
  } cases[] = {
      {u"0", u"1", u"Save()", u"dialog|save|Folio \"F7\" saved, and new  journal D 12", "a new document"},
      {u"1", u"1", u"Save()", u"dialog|save|Folio \"F1\" was successfully modified", "a stored document"},
      {u"0", u"0", u"Save()", u"dialog|save|Refused here", "a refused save"},
      {u"1", u"1", u"Delete(1)", u"dialog|save|Document Canceled: F1", "a cancel"},
      {u"1", u"1", u"Delete(0)", u"dialog|save|Document Deleted: F1", "a deletion"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    ok = k.ok;
    // The fields are filled again for each case because a successful save or deletion has emptied
    // the page.
    Put(u"stored", k.stored);
    Put(u"folio", u"F1");
    Put(u"code", u"C1");
    Bridge().cmds.clear();
    Run(k.call);
    EXPECT_EQ(Bridge().Cmds(k.dialog).size(), 1u);
    EXPECT_EQ(Var(u"code"), k.ok == u"1" ? u"" : u"C1") << "emptied only after a success";
  }
}

// ==== The party, the credit question and the save ==============================================

class PartyRun : public ClassicRun {
protected:
  void SetUp() override {
    ClassicRun::SetUp();
    ASSERT_TRUE(db_->Ok()) << db_->Error();
    // The table outlives a test in the database, so an earlier one is dropped before it is created
    // with known rows.
    ASSERT_TRUE(db_->Run("DROP TABLE IF EXISTS acrCustomer"));
    ASSERT_TRUE(db_->Run("CREATE TABLE acrCustomer (z_code VARCHAR(40), z_tin VARCHAR(20), z_name VARCHAR(40), "
                         "z_dayscred INT, z_discount1 INT, z_crdlimit INT, z_trader VARCHAR(8), z_addr1 VARCHAR(20), "
                         "z_shipto VARCHAR(20))"));
    // In insertion order: the first row is the one an empty code shows.
    const char* rows[][3] = {{"A1", "T0", "First"}, {"O\\'Brien", "T1", "Pat"}, {"x\\\\", "T2", "Slash"},
                             {"O", "T3", "Other"}, {"x", "T4", "Ex"}};
    for (auto& r : rows) {
      ASSERT_TRUE(db_->Run(std::string("INSERT INTO acrCustomer VALUES ('") + r[0] + "','" + r[1] + "','" + r[2] +
                           "',30,5,1000,'S1','Main St','Dock 4')"))
          << db_->Error();
    }
    sql = std::make_unique<SqlPeer>(*db_);
    ASSERT_TRUE(sql->Ok());
    // The page shows one figure from these three: 100 + 30 - 10 = 120.
    procs[u"acrMonitor"] = [](const PeerTree&) {
      return DataSet(u"dTrade", {{{u"z_balance", u"100"}, {u"z_debit", u"30"}, {u"z_credit", u"10"}}});
    };
  }
  // Items with the party code, its name box and the due date; the credit limit at a level.
  Str Def(zchar credit = u'0') { return M1(u"N", u"", Str(u"10011") + credit, u"1"); }
};

TEST_F(PartyRun, ACodeSelectsExactlyItsRowAndAnEmptyOneTheFirst) {
  Open(Def());
  struct Case {
    Str code, found, tin, name;
    const char* note;
  } cases[] = {
      {u"O'Brien", u"O'Brien", u"T1", u"Pat", "an apostrophe"},
      {u"x\\", u"x\\", u"T2", u"Slash", "a trailing backslash"},
      {u"", u"A1", u"T0", u"First", "an empty code shows the first party"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    ClearBatches();
    shown.clear();
    Put(u"code", k.code);
    Run(u"Code()");
    EXPECT_EQ(Var(u"code"), k.found);
    // Each row has its own tin, so this names the row that was read: T1 is O'Brien, while T3 would
    // be the decoy O.
    EXPECT_EQ(Var(u"tin"), k.tin);
    EXPECT_EQ(Var(u"addressee"), k.name);
    EXPECT_EQ(Num(Var(u"balance2")), 120) << "balance, debit and credit of the monitor";
    EXPECT_EQ(Var(u"crdLimit2"), u"1000");
    EXPECT_TRUE(shown.empty()) << ToUtf8(shown.empty() ? u"" : shown[0]);
  }
  // The batches were cleared at the start of each case, so these counts cover the last one, the
  // empty code. The monitor is asked with that empty code, not with the A1 that the lookup brings
  // back.
  EXPECT_EQ(Sent(u"stmt|SELECT * FROM acrCustomer LIMIT 1|dCode").size(), 1u) << "the first-row statement";
  EXPECT_EQ(Sent(u"sp|acrMonitor|branch:''|code:''|data:dTrade").size(), 1u);
  Put(u"code", u"none");
  Run(u"Code()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Code none not found|Error|Ok");
}

TEST_F(PartyRun, AConnectionLostDuringTheLookupSaysSoAndLeavesTheFields) {
  Open(Def());
  const size_t before = srv.SessionCount();
  // The handler cuts the connections while the page is waiting, before its row is returned. Z9 and
  // T9 differ from the typed values, so any trace of them in the page would show that a lost reply
  // was used.
  stmts[u"dCode"] = [this](const PeerTree&) {
    srv.DropAll();
    return DataSet(u"dCode", {{{u"z_code", u"Z9"}, {u"z_tin", u"T9"}}});
  };
  Put(u"code", u"O'Brien");
  Put(u"tin", u"kept");
  Put(u"addressee", u"kept too");
  shown.clear();
  Run(u"Code()");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"'Server not found/Connection lost'|An attempt will be made to reestablish the connection."
                      u"|Please try again|Connection lost|&Accept");
  EXPECT_EQ(Var(u"code"), u"O'Brien");
  EXPECT_EQ(Var(u"tin"), u"kept");
  EXPECT_EQ(Var(u"addressee"), u"kept too");
  // The new session appears on the server in its own time, so the test waits for the count to rise
  // above the one taken before the loss.
  EXPECT_TRUE(srv.WaitFor([&] { return srv.SessionCount() > before; })) << "a new connect";
}

TEST_F(PartyRun, TheCreditQuestionGoesOnWithEnterAndStopsWithEscape) {
  procs[u"docSave"] = [](const PeerTree&) { return DataSet(u"data", {{{u"z_folio", u"F1"}}}); };
  struct Case {
    zchar level;
    Str answer;
    Str text;
    size_t saves;
    const char* note;
  } cases[] = {
      {u'2', u"", u"Credit limit is exceeded. Press <Enter> to continue. Or <Esc> to abort|Error|Ok", 0, "Escape stops"},
      {u'2', u"1", u"Credit limit is exceeded. Press <Enter> to continue. Or <Esc> to abort|Error|Ok", 1, "Enter goes on"},
      {u'3', u"1", u"Credit limit is exceeded. Press <Enter> to continue|Error|Ok", 0, "level 3 refuses"},
      {u'1', u"1", u"", 1, "level 1 only shows the figures"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    // The level is the last digit of z_pgcode: level 2 gives 100112. A page is opened anew for
    // each case because the digit shapes the script the wizard writes.
    Open(Def(k.level));
    ClearBatches();
    shown.clear();
    // An amount of 50 against 20 available exceeds the limit at every level, so the outcome
    // depends on the level and the answer alone.
    Put(u"available", u"20");
    Put(u"amount", u"50");
    // The second argument answers the question box: 1 stands for Enter and an empty text for
    // Escape.
    Run(u"Save()", {k.answer});
    // A run without a box compares as an empty text, which is what level 1 expects.
    ASSERT_EQ(shown.empty() ? u"" : shown[0], k.text);
    EXPECT_EQ(Sent(u"sp|docSave|").size(), k.saves);
  }
}

TEST_F(PartyRun, EachSaveSendsOnlyItsOwnDocumentsFields) {
  procs[u"docSave"] = [](const PeerTree&) { return DataSet(u"data", {{{u"z_folio", u"F1"}}}); };
  Open(Def());
  // The statistics field by the type's z_sttstc, one type after the other.
  const std::pair<Str, Str> types[] = {{u"R", u"z_return"}, {u"S", u"z_sale"}, {u"B", u"z_bonus"},
                                       {u"D", u"z_dnote"},  {u"C", u"z_cnote"}, {u"x", u"error"}};
  // z_purchase is listed although no type leads to it, so its appearance in any save fails the
  // test. The code x shows what an unknown type gives, a field named error.
  const Str stats[] = {u"z_return", u"z_sale", u"z_bonus", u"z_dnote", u"z_cnote", u"error", u"z_purchase"};
  // All types are saved from one open page on purpose: a field left in the document tree by one
  // save would turn up in the next, such as z_return from R in the save of S.
  for (const auto& [code, field] : types) {
    SCOPED_TRACE(ToUtf8(code));
    PutAt({u"type", u"-1", u"z_sttstc"}, code);
    PutAt({u"type", u"-1", u"z_code"}, u"T" + code);
    Put(u"total", u"40");
    Put(u"code", u"C1");
    ClearBatches();
    Run(u"Save()");
    const PeerTree* save = nullptr;
    // Kept in a variable because save points into it and is read after the loops.
    const auto sent = Batches();
    for (const auto& batch : sent)
      for (const PeerTree& q : batch)
        if (q.name == u"sp" && !q.kids.empty() && q.kids[0].value == u"docSave") save = &q;
    ASSERT_NE(save, nullptr);
    // Checked before indexing: child 0 is the procedure name, 1 the document with its fields, 2
    // the update argument and 3 the name of the result.
    ASSERT_GE(save->kids.size(), 4u);
    std::map<Str, Str> fields;
    for (const PeerTree& f : save->kids[1].kids) fields[f.name] = f.value;
    for (const Str& s : stats) EXPECT_EQ(fields.count(s), s == field ? 1u : 0u) << ToUtf8(s);
    // Looking up a missing field yields an empty text, which Num turns into 0, so an absent
    // statistic fails here too.
    EXPECT_EQ(Num(fields[field]), 40);
    EXPECT_EQ(fields[u"z_type"], u"T" + code);
    EXPECT_EQ(fields[u"z_code"], u"C1");
    EXPECT_EQ(save->kids[2].value, u"update:");
    EXPECT_EQ(save->kids[3].value, u"data:data");
    ASSERT_FALSE(posted.empty());
  }
  EXPECT_EQ(Var(u"code"), u"") << "a saved new document empties the page";
}

// ==== The item grid ============================================================================

class ItemRun : public ClassicRun {
protected:
  // Items with every column, document discounts and tax, on the customer side.
  Str Def() { return M1(u"N", Pg({kDiscounts, kTax}), u"", u"11131"); }
};

TEST_F(ItemRun, TypeColumnSixChoosesRowTaxesOrTheBranchTax) {
  struct Case {
    Str col6;
    double tax, amount;
    const char* note;
  } cases[] = {
      {u"99", 8.1, 89.1, "99: each row's tax and discount summed"},
      {u"0", 12.96, 93.96, "otherwise from the total at the branch's tax"},
  };
  // Both cases share 2 * 50 = 100, less the row's 10 % = 90, less the document's 10 % = 81. Column
  // 6 then picks the tax: the row's 10 % of 81 is 8.1 and makes 89.1; the branch's 16 % is 12.96
  // and makes 93.96.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    Open(Def());
    DocCellElm* g = Grid(u"items", 1);
    Cells(g, u"0", {{u"z_q", u"2"}, {u"z_price", u"50"}, {u"z_discount1", u"10"}, {u"z_tax", u"10"}});
    PutAt({u"branch", u"-1", u"z_tax"}, u"16");
    PutAt({u"type", u"-1", u"6"}, k.col6);
    Put(u"discount1", u"10");
    Run(u"Total()");
    EXPECT_EQ(Num(At(g, u"0", u"z_amount")), 90) << "quantity, price and the row's discounts";
    EXPECT_EQ(Num(Var(u"total")), 90);
    EXPECT_NEAR(Num(Var(u"discount")), 9, 1e-9);
    EXPECT_NEAR(Num(Var(u"subt2")), 81, 1e-9);
    EXPECT_NEAR(Num(Var(u"tax")), k.tax, 1e-9);
    EXPECT_NEAR(Num(Var(u"amount")), k.amount, 1e-9);
  }
}

TEST_F(ItemRun, AUnitChangeConvertsThePriceOnTheCustomerSideAndTheAmountOnTheSupplierSide) {
  struct Case {
    bool supplier;
    Str from, to;
    const zchar* col;
    Str expected;
    const char* note;
  } cases[] = {
      {false, u"PZ", u"BOX", u"z_price", u"120", "customer: to the second unit multiplies the price"},
      {false, u"BOX", u"PZ", u"z_price", u"0.8333333333", "customer: back divides it"},
      {true, u"PZ", u"BOX", u"z_amount", u"120", "supplier: the amount"},
      {true, u"BOX", u"PZ", u"z_amount", u"0.8333333333", "supplier: back"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    if (k.supplier) {
      // The supplier side is generated straight from a context, and its function text is run
      // inside the bare page of OpenFns.
      WzrdDocCtx c;
      c.supplierSide = 1;
      WzrdDocItemsClassic(&c, 0, 0, 0);
      OpenFns(c.outTxt.Txt());
    } else {
      Open(Def());
    }
    DocCellElm* g = Grid(u"items", 1);
    // With a factor of 12, one BOX is 12 PZ: a value of 10 becomes 10 * 12 = 120 towards BOX and
    // 10 / 12 = 0.8333333333 towards PZ.
    Cells(g, u"-1", {{u"z_unit", k.from.c_str()}, {u"z_unit1", u"PZ"}, {u"z_unit2", u"BOX"}, {u"z_factor", u"12"},
                     {k.col, u"10"}});
    // The unit is altered with Change after the row is filled, because Unit() needs the former
    // unit as well as the new one: it converts between them or, for an unknown unit, puts the
    // former one back.
    g->Change(u"-1", u"z_unit", k.to);
    Run(u"Unit()");
    // The expected quotient is written with ten decimals, hence the tolerance.
    EXPECT_NEAR(Num(At(g, u"-1", k.col)), Num(k.expected), 1e-6);
    EXPECT_TRUE(Bridge().Cmds(u"dialog|").empty()) << "a known unit opens no dialog";
  }
  // An unknown unit puts the previous one back and opens the units dialog.
  Open(Def());
  DocCellElm* g = Grid(u"items", 1);
  Cells(g, u"-1", {{u"z_unit", u"PZ"}, {u"z_unit1", u"PZ"}, {u"z_unit2", u"BOX"}, {u"z_price", u"10"}});
  g->Change(u"-1", u"z_unit", u"KG");
  Run(u"Unit()");
  EXPECT_EQ(At(g, u"-1", u"z_unit"), u"PZ");
  EXPECT_EQ(Num(At(g, u"-1", u"z_price")), 10);
  EXPECT_EQ(Bridge().Cmds(u"dialog|units|items").size(), 1u);
}

TEST_F(ItemRun, AProductFillsTheRowAndATrackedItemStartsAtQuantityZero) {
  // The reply for the product has z_serial 1 in all three cases, so whether the quantity starts at
  // 0 depends on the type's z_auxinv: 3 becomes 0 with it and stays 3 without it.
  stmts[u"data"] = [](const PeerTree&) {
    return DataSet(u"data", {{{u"z_dscr", u"Bolt"}, {u"z_currency", u"EUR"}, {u"z_unit", u"PZ"}, {u"z_price", u"5"},
                              {u"z_price2", u"4"}, {u"z_serial", u"1"}}});
  };
  stmts[u"datPar"] = [](const PeerTree&) { return DataSet(u"datPar", {{{u"z_rate", u"2"}}}); };
  struct Case {
    Str auxinv, q, expectedQ;
    const char* note;
  } cases[] = {
      {u"1", u"3", u"0", "tracked on a type with auxiliary inventory: 0"},
      {u"0", u"3", u"3", "untracked type: the quantity stays"},
      {u"0", u"0", u"1", "an empty quantity becomes 1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    Open(Def());
    DocCellElm* g = Grid(u"items", 1);
    Cells(g, u"-1", {{u"z_item", u"B-1"}, {u"z_q", k.q.c_str()}});
    PutAt({u"type", u"-1", u"z_auxinv"}, k.auxinv);
    // The document is in USD and the product in EUR, so the price must be converted: 5 * 2 / 4 =
    // 2.5. z_price1 keeps the 5 as it came from the server.
    PutAt({u"currency", u"-1", u"z_code"}, u"USD");
    Put(u"rate", u"4");
    shown.clear();
    Run(u"Product()");
    EXPECT_EQ(At(g, u"-1", u"z_dscr"), u"Bolt");
    EXPECT_EQ(At(g, u"-1", u"z_unit1"), u"PZ");
    EXPECT_EQ(At(g, u"-1", u"z_price1"), u"5");
    EXPECT_EQ(At(g, u"-1", u"z_currencyprc"), u"EUR");
    EXPECT_EQ(Num(At(g, u"-1", u"z_q")), Num(k.expectedQ));
    EXPECT_EQ(Num(At(g, u"-1", u"z_rateprc")), 2) << "the price currency's rate";
    EXPECT_EQ(Num(At(g, u"-1", u"z_price")), 2.5) << "5 EUR at 2 in a document at 4";
    EXPECT_TRUE(shown.empty());
  }
}

// ==== The journal and the totals panel ==========================================================

class JournalRun : public ClassicRun {};

TEST_F(JournalRun, OnlyTaxRowsMakeTheTaxBaseAndTheSumRowTakesTheTotals) {
  Open(M1(u"N", Pg({kTax, kInterest}), u"", u"", u"", u"1"));
  DocCellElm* g = AddCell(u"accnt");
  // Rows 0 and 2 carry z_tax 1 and form a tax base of 100 + 50 = 150. Row 1 has 0: its credit of
  // 30 lowers the total to 120 but leaves the base alone.
  g->rows = 3;
  Cells(g, u"0", {{u"z_debit", u"100"}, {u"z_tax", u"1"}});
  Cells(g, u"1", {{u"z_credit", u"30"}, {u"z_tax", u"0"}});
  Cells(g, u"2", {{u"z_debit", u"50"}, {u"z_tax", u"1"}});
  PutAt({u"branch", u"-1", u"z_tax"}, u"16");
  Put(u"interestp", u"10");
  Run(u"Total()");
  EXPECT_EQ(Num(At(g, u"sum", u"z_debit")), 150);
  EXPECT_EQ(Num(At(g, u"sum", u"z_credit")), 30);
  EXPECT_EQ(Num(Var(u"total")), 120);
  // Interest is 10 % of the whole total of 120, not of the tax base. The amount then adds up as
  // 120 + 12 + 25.92 = 157.92.
  EXPECT_NEAR(Num(Var(u"interest")), 12, 1e-9);
  EXPECT_NEAR(Num(Var(u"tax")), 25.92, 1e-9) << "(150 of tax rows + 12 of interest) at 16 %";
  EXPECT_NEAR(Num(Var(u"amount")), 157.92, 1e-9);
}

TEST_F(JournalRun, WithoutAccountsTheTotalAndTheAmountWorkEachOtherOut) {
  Open(M1(u"S", Pg({kTax, kInterest})));
  PutAt({u"branch", u"-1", u"z_tax"}, u"16");
  Put(u"interestp", u"10");
  Put(u"total", u"100");
  Run(u"Total()");
  EXPECT_NEAR(Num(Var(u"interest")), 10, 1e-9);
  // There are no journal rows to tax, so the 16 % falls on the interest of 10 alone, and the
  // amount is 100 + 10 + 1.6 = 111.6.
  EXPECT_NEAR(Num(Var(u"tax")), 1.6, 1e-9);
  EXPECT_NEAR(Num(Var(u"amount")), 111.6, 1e-9);
  // The total is emptied first, so the 100 found afterwards must come from Amount(), which undoes
  // the sum: 111.6 / (1 + 0.1 * 1.16) = 100.
  Put(u"total", u"");
  Put(u"amount", u"111.6");
  Run(u"Amount()");
  EXPECT_NEAR(Num(Var(u"total")), 100, 0.01);
  EXPECT_NEAR(Num(Var(u"interest")), 10, 0.01);
  EXPECT_NEAR(Num(Var(u"tax")), 1.6, 0.01);
}

// ==== Lookups of typed values on MariaDB ========================================================

class LookupRun : public ClassicRun {
protected:
  void SetUp() override {
    ClassicRun::SetUp();
    ASSERT_TRUE(db_->Ok()) << db_->Error();
    // Codes with a quote or a backslash each have a shorter neighbour, such as c beside c'1 and b
    // beside b\, whose description differs. A lookup that cuts or misreads the typed text
    // therefore finds the wrong row instead of none, and the test sees it.
    for (const char* s :
         {"DROP TABLE IF EXISTS accAccount", "DROP TABLE IF EXISTS accConcept", "DROP TABLE IF EXISTS invItem",
          "DROP TABLE IF EXISTS orgRate", "CREATE TABLE orgRate (z_code VARCHAR(8), z_date DATETIME, z_rate DOUBLE)",
          "CREATE TABLE accAccount (z_account VARCHAR(40), z_dscr VARCHAR(40))",
          "CREATE TABLE accConcept (z_code VARCHAR(40), z_dscr VARCHAR(40), z_account VARCHAR(40))",
          "CREATE TABLE invItem (z_code VARCHAR(40), z_dscr VARCHAR(40), z_currency VARCHAR(8), z_unit VARCHAR(8), "
          "z_unit2 VARCHAR(8), z_factor INT, z_price INT, z_price2 INT, z_price3 INT, z_price4 INT, z_tax INT, "
          "z_tax2 INT, z_serial INT, z_lot INT, z_customs INT, z_smc INT, z_location INT)",
          "INSERT INTO accAccount VALUES ('O\\'Brien','Pat'),('O','Other'),('x\\\\','Slash'),('x','Ex'),"
          "('1100-01','Sub'),('1100','Main')",
          "INSERT INTO accConcept VALUES ('c\\'1','Fees','6100'),('c','Other','9')",
          "INSERT INTO invItem (z_code,z_dscr,z_price) VALUES ('it\\'s','Quote',7),('it','It',1),('b\\\\','Slash',3),"
          "('b','B',2)"})
      ASSERT_TRUE(db_->Run(s)) << s << ": " << db_->Error();
    sql = std::make_unique<SqlPeer>(*db_);
    ASSERT_TRUE(sql->Ok());
  }
};

TEST_F(LookupRun, TypedValuesWithQuotesAndBackslashesSelectOnlyTheirRow) {
  Open(M1(u"N", u"", u"", u"", u"", u"1"));
  DocCellElm* g = AddCell(u"accnt");
  g->rows = 1;
  struct Case {
    const zchar* fn;
    std::vector<std::pair<const zchar*, const zchar*>> typed;
    const zchar* col;
    Str expected;
    const char* note;
  } cases[] = {
      {u"Account()", {{u"z_acc", u"O'Brien"}, {u"z_sub", u""}}, u"z_dscr", u"Pat", "an apostrophe"},
      {u"Account()", {{u"z_acc", u"x\\"}, {u"z_sub", u""}}, u"z_dscr", u"Slash", "a trailing backslash"},
      {u"Account()", {{u"z_acc", u"1100"}, {u"z_sub", u"01"}}, u"z_dscr", u"Sub", "account, -, sub-account"},
      {u"Concept()", {{u"z_conc", u"c'1"}}, u"z_acc", u"6100", "the concept's account"},
      {u"Concept()", {{u"z_conc", u"c'1"}}, u"z_dscr", u"Fees", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    shown.clear();
    // The third case has to join 1100 and 01 into 1100-01 and find Sub; Main would mean that the
    // sub-account was ignored.
    Cells(g, u"-1", k.typed);
    Boxes();
    Run(k.fn);
    EXPECT_EQ(At(g, u"-1", k.col), k.expected);
    EXPECT_TRUE(Boxes().empty()) << "found";
  }
  // Not found: the message, and an empty description.
  Cells(g, u"-1", {{u"z_acc", u"none"}, {u"z_sub", u""}});
  Run(u"Account()");
  EXPECT_EQ(Boxes(), std::vector<Str>{u"Code none not found"});
  // The row still held the description of the case before, so an empty one shows that a failed
  // lookup clears it.
  EXPECT_EQ(At(g, u"-1", u"z_dscr"), u"");
  // An empty project sends nothing and only recomputes.
  const size_t ran = sql->Ran().size();
  Cells(g, u"-1", {{u"z_proj", u""}});
  Run(u"Project()");
  EXPECT_EQ(sql->Ran().size(), ran);
}

TEST_F(LookupRun, AnItemCodeWithQuotesOrBackslashesFindsItsItem) {
  Open(M1(u"N", u"", u"", u"1"));
  DocCellElm* g = Grid(u"items", 1);
  for (const auto& [code, dscr] : {std::pair<Str, Str>{u"it's", u"Quote"}, {u"b\\", u"Slash"}}) {
    SCOPED_TRACE(ToUtf8(code));
    shown.clear();
    // The old cells are dropped so that the description of the previous item cannot pass for the
    // new one.
    g->cells.clear();
    Cells(g, u"-1", {{u"z_item", code.c_str()}});
    Boxes();
    Run(u"Product()");
    EXPECT_EQ(At(g, u"-1", u"z_dscr"), dscr);
    EXPECT_TRUE(Boxes().empty()) << "found";
  }
  Cells(g, u"-1", {{u"z_item", u"none"}});
  Run(u"Product()");
  EXPECT_EQ(Boxes(), std::vector<Str>{u"Code none not found"});
}

}  // namespace
