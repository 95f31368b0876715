// Frame commands on real page elements: attributes of texts and groups, the value record
// items of "exe", dialog strings and page parameters, "exit" in dialogs and main windows,
// the bridge's report operations, library pages, and the configuration, report and
// property commands reached through the one dispatcher.
#include "BridgeFixture.h"
#include "support/TempDir.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/pages/bridge/FrnCmdFamilies.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/xml/SchemaText.h"

namespace {

// Turns UTF-16 into UTF-8 for traces and messages. The unnamed namespace keeps it apart from the
// function of the same name in the other test file.
std::string U8(const std::u16string& s) { return ToUtf8(s); }

TEST_F(BridgeTest, SetAttReachesTextRunsAndGroupsAndSetFallsBackOnTexts) {
  // The same command sets an attribute on a text and on a group. On the text it must arrive at the
  // run inside it, on the group at the group itself.
  MakePage(u"frn.setAtt(\"t\", \"clr\", \"#FF0000\"); frn.setAtt(\"g\", \"bclr\", \"#00FF00\"); "
           u"frn.set(\"t\", \"v\"); x=frn.getAtt(\"g\", \"bclr\"); frn.set(\"seen\", x);",
           u"<grp id=\"g\"><txt id=\"t\">abc</txt></grp>");
  // Counted after the page is built, so that repaints caused by building it are not taken for
  // those of the commands.
  const int before = wnd.zwnd.Count(RecordingZwnd::kInvalidate);
  ASSERT_EQ(Go(), 1);
  auto* g = dynamic_cast<Grupo*>(Base::FindElmById(pag.get(), u"g"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(std::u16string(g->OwnAtt(u"bclr")), u"#00FF00");
  auto* t = dynamic_cast<Texto*>(Base::FindElmById(pag.get(), u"t"));
  ASSERT_NE(t, nullptr);
  ASSERT_GT(t->RunCnt(), 0);
  const zchar* clr = t->Run(0)->OwnAtt(u"clr");
  EXPECT_EQ(std::u16string(clr ? clr : u"(none)"), u"#FF0000");
  EXPECT_GT(wnd.zwnd.Count(RecordingZwnd::kInvalidate), before) << "both repaint";
  // A text takes no value update: the value goes to the variable store.
  EXPECT_EQ(Var(u"t"), u"v");
  EXPECT_EQ(Var(u"seen"), u"#00FF00");
}

TEST_F(BridgeTest, ExeItemsSetValuesAttributesAndPositionsWithoutTheScriptMark) {
  MakePage(u"x=1;", u"<grp id=\"g\"/>");
  ValElm* e = AddVal(u"e");
  // The list is built here: the engine hands the XML value of y to the command.
  XmlPtr list(LinkedXml().NvoElm());
  // Four items follow: a value, an attribute, a position, and one whose mode is unknown and which
  // must be passed over without stopping the command.
  EXml* set = list->AddChild(u"i", nullptr);
  set->SetAtt(u"mode", u"set");
  set->SetAtt(u"id", u"e");
  set->SetAtt(u"val", u"7");
  EXml* att = list->AddChild(u"i", nullptr);
  att->SetAtt(u"mode", u"setAtt");
  att->SetAtt(u"id", u"g");
  att->SetAtt(u"att", u"clr");
  att->SetAtt(u"val", u"#010203");
  EXml* pos = list->AddChild(u"i", nullptr);
  pos->SetAtt(u"mode", u"setPos");
  pos->SetAtt(u"id", u"e");
  pos->SetAtt(u"row", u"2");
  EXml* skip = list->AddChild(u"i", nullptr);
  skip->SetAtt(u"mode", u"other");
  ScrPage p = pag->AsScrPage();
  // Name first, then the argument, then the run: setting the name starts a new argument list, so
  // an argument added earlier would be lost.
  bridge.SetFrnCmd(p, u"exe");
  bridge.AddFrnArg(p, list.get());
  XmlPtr result(LinkedXml().NvoElm());
  int ok = 1, wait = 0, steps = 0;
  ASSERT_EQ(pag->ExecFrnCmd(0, 0, &ok, &wait, &steps, nullptr, result.get()), 1);
  // The value and the position reach this element. The attribute goes to the group "g", and the
  // unknown mode leaves no record.
  ASSERT_EQ(e->seen.size(), 2u);
  EXPECT_EQ(e->seen[0].op, "update");
  EXPECT_EQ(e->seen[0].mode, 1);
  EXPECT_EQ(e->seen[0].value, u"7");  // the attribute filled the empty "val" child
  EXPECT_EQ(e->seen[1].op, "exec");
  // The item has a row but no "col", and the missing attribute arrives as the empty text, not as
  // null; null would read "2,(null)".
  EXPECT_EQ(e->seen[1].extra, u"2,");
  EXPECT_EQ(pag->PosByScr, 0) << "an exe item never marks the focus by script";
  auto* g = Base::FindElmById(pag.get(), u"g");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(std::u16string(g->OwnAtt(u"clr")), u"#010203");
}

TEST_F(BridgeTest, DialogStringsStandForNamesAndParametersComeFromThePage) {
  MakePage(u"frn.set(\"v\", \"var\"); x=frn.get(\"_strDlg1\"); frn.set(\"a\", x); "
           u"x=frn.get(\"_strDlg3\"); frn.set(\"b\", x); x=frn.get(\"_paramDlgX\"); "
           u"frn.set(\"c\", x); x=frn.strDlg(0); frn.set(\"d\", x); "
           u"x=frn.paramTree(1); frn.set(\"e\", x); x=frn.nParam(); frn.set(\"f\", x); "
           u"x=frn.param(2); frn.set(\"g\", x); frn.set(\"_paramDl\", \"short\"); "
           u"x=frn.get(\"_paramDl\"); frn.set(\"h\", x);");
  // The dialog strings are filled in by hand, in the place where an opened dialog would find them.
  // They are counted from 0, so "_strDlg1" is "v" and "_strDlg3" lies past the end.
  pag->DlgLst->AddChild(u"r0", u"first");
  pag->DlgLst->AddChild(u"r1", u"v");
  // This splits into three parameters: a, then b,c and then d. That gives nParam 3, paramTree(1)
  // "b,c" and param(2) "d".
  pag->PrmTxt = u"a,'b,c',d";
  AddVal(u"v");
  RecordingVnt2 owner;  // in a dialog, param reads the page's parameters
  wnd.SetOwner(&owner);
  ASSERT_EQ(Go(), 1);
  // The owner is local to this test and must be unlinked before it is destroyed.
  wnd.SetOwner(nullptr);
  EXPECT_EQ(Var(u"a"), u"from-elm");  // "_strDlg1" stands for "v", which an element answers
  EXPECT_EQ(Var(u"b"), u"");      // no fourth string: a null id, then the store's empty answer
  EXPECT_EQ(Var(u"c"), u"_paramDlgX");
  EXPECT_EQ(Var(u"d"), u"first");
  EXPECT_EQ(Var(u"e"), u"b,c");   // quotes keep the comma and are removed
  EXPECT_EQ(Var(u"f"), u"3");
  EXPECT_EQ(Var(u"g"), u"d");
  EXPECT_EQ(Var(u"h"), u"short");  // a name shorter than "_paramDlg" is a variable's
}

TEST_F(BridgeTest, ExitClosesDialogsEndsOrReturnsHome) {
  struct Row {
    // The argument of exit; null calls it without one.
    const char16_t* how;
    bool dialog;
    // Written as the helper below prints them: "9;" is action 9, and "0:14;" is action 0 with "14"
    // as its first parameter.
    const char16_t* ownWant;    // codes and first parameters posted on the own window
    const char16_t* ownerWant;  // ... and on the owner
  } rows[] = {
      {nullptr, true, u"", u"9;"},
      {u"frame", true, u"", u"9;0:1;"},
      {u"other", true, u"", u"9;"},
      {nullptr, false, u"", u""},
      {u"EnDialogo", false, u"", u""},
      {u"logout", false, u"0:14;", u""},
      {u"1", false, u"14;", u""},
      {u"Close", false, u"14;", u""},
      {u"2", false, u"", u""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.how ? U8(r.how) : "none");
    RecordingVnt2 owner;
    // Having an owner is what makes the window a dialog here. The same call without an argument
    // then posts action 9 to the owner, and nothing at all without one.
    if (r.dialog) wnd.SetOwner(&owner);
    MakePage(r.how ? u"frn.exit(\"" + std::u16string(r.how) + u"\");" : u"frn.exit();");
    ASSERT_EQ(Go(), 1);
    wnd.SetOwner(nullptr);
    // Prints a queue as text, such as "9;0:1;" for action 9 followed by action 0 with parameter
    // "1". The parameter is shown for code 0 alone, because the other codes tell their meaning
    // without it.
    auto codes = [](std::vector<Posted> a) {
      std::u16string s;
      for (const Posted& p : a) {
        s += FromUtf8(std::to_string(p.code));
        if (p.code == 0) s += u":" + p.p[0];
        s += u";";
      }
      return s;
    };
    EXPECT_EQ(U8(codes(Actions())), U8(r.ownWant));
    EXPECT_EQ(U8(codes(Actions(owner))), U8(r.ownerWant));
  }
}

TEST_F(BridgeTest, ReportOperationsAnswerAsTheirCallersExpect) {
  MakePage(u"x=1;");
  ScrPage p = pag->AsScrPage();
  // Callers can tell two cases apart: null means there is no report, the empty text further down
  // means there is one but the id is unknown.
  EXPECT_EQ(bridge.GetRepAtt(p, u"x", u"clr"), nullptr) << "no report: null";
  EXPECT_EQ(bridge.SetRepVal(p, u"x", u"1", nullptr), 0);
  EXPECT_EQ(bridge.AddRepPag(p), 1) << "1 also without a report";
  EXPECT_EQ(bridge.AddRepPag(nullptr), 0);
  // Creates the report group on the page, which changes the answers of the same calls from here
  // on.
  ASSERT_EQ(bridge.NvoRep(p, u"<pag><grp><txt id=\"t\">x</txt></grp></pag>"), 1);
  ASSERT_NE(pag->RepGrp, nullptr);
  const zchar* att = bridge.GetRepAtt(p, u"nobody", u"clr");
  ASSERT_NE(att, nullptr);
  EXPECT_EQ(std::u16string(att), u"") << "an unknown id answers the empty text";
  // With a report the answer is 1 even though no element has this id; without one it was 0.
  EXPECT_EQ(bridge.SetRepVal(p, u"nobody", u"1", nullptr), 1);
  EXPECT_EQ(bridge.ShowRep(p), 1);
}

// Every name the engine accepts reaches one row of the dispatcher; "setImg" alone has none.
TEST_F(BridgeTest, EveryAcceptedNameButSetImgHasExactlyOneRow) {
  size_t rows = 0;
  for (const FrnCmdFamily& f : FrnCmdFamilies()) {
    for (size_t i = 0; i < f.count; ++i) {
      SCOPED_TRACE(U8(f.rows[i].name));
      ++rows;
      EXPECT_EQ(MnjFrnScr2::IsFrnCmdName(f.rows[i].name), 1) << "a row no script can reach";
      // The lookup by name must lead back to this very row. If two rows shared a name, the lookup
      // would give one function for both, and a row with a different one would fail.
      EXPECT_EQ(FindFrnCmd(f.rows[i].name), f.rows[i].run) << "shadowed by another row";
    }
  }
  EXPECT_EQ(rows, 107u) << "108 names, setImg without a branch";
  EXPECT_EQ(FindFrnCmd(u"setImg"), nullptr);
}

TEST_F(BridgeTest, FileNameAnswersTheNameThePageWasOpenedUnder) {
  // The "|" is appended so that an empty answer still leaves a visible text in the variable,
  // distinct from "(none)" for a variable that was never set.
  MakePage(u"frn.set(\"n\", frn.FileName() & \"|\");");
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"n"), u"|") << "a page without a name";
  // The page is not built again: the name is read when the command runs, so the next Go sees the
  // new one.
  pag->PagName = u"_orders.zpl";
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"n"), u"_orders.zpl|");
  pag->PagName = std::u16string(299, u'a');
  ASSERT_EQ(Go(), 1);
  // 299 characters of name and the "|" make 300; one more character in the name and the answer is
  // empty.
  EXPECT_EQ(Var(u"n").size(), 300u);
  pag->PagName = std::u16string(300, u'a');
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"n"), u"|") << "300 characters are too long";
}

TEST_F(BridgeTest, LibRunsTheLibraryFunctionWithItsArgumentsAndGivesItsValue) {
  TempDir dir;
  // The script calls this page "_lib", while the file is saved as lib.zpl in the local page
  // folder.
  SaveLibPage(dir, "lib.zpl",
              u"class Main { var n; fun Main { n=0; } "
              u"fun join(a, b) { n=n+1; return a & \"-\" & b & n; } }");
  // The counter n belongs to the library's Main. The first call makes it 1 and the second 2; a
  // page loaded anew for the second call would give "r-s1".
  MakePage(u"x=frn.lib(\"_lib\", \"join\", \"p\", \"q\"); frn.set(\"first\", x); "
           u"y=frn.lib(\"_lib\", \"join\", \"r\", \"s\"); frn.set(\"second\", y);");
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"first"), u"p-q1");
  EXPECT_EQ(Var(u"second"), u"r-s2") << "the same library page, loaded once, keeps its state";
  ASSERT_EQ(pag->LibPags.size(), 1u);
  EXPECT_NE(pag->LibPags[0]->ScrObj, nullptr) << "the library's script compiled";
}

// A library function that calls itself through "lib" loads one more page each time: the
// nesting stops at its limit and every call returns.
TEST_F(BridgeTest, ALibraryThatCallsItselfStopsAtTheNestingLimit) {
  TempDir dir;
  SaveLibPage(dir, "self.zpl",
              u"class Main { var frn; fun Main { frn=new FRNT; } "
              u"fun deeper() { var d; d=frn.lib(\"_self\", \"deeper\"); return d & \"+\"; } }");
  // Each level appends one "+" to what the level below returned. The refused innermost call adds
  // nothing, so the number of signs is the number of levels that ran.
  MakePage(u"x=frn.lib(\"_self\", \"deeper\"); frn.set(\"got\", x);");
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"got"), std::u16string(16, u'+')) << "sixteen levels, each one answering";
  size_t pages = 0;
  // Every library page holds the page it loaded in turn, so following the first entry from page to
  // page measures the depth.
  for (PagZ* p = pag.get(); !p->LibPags.empty(); p = p->LibPags[0].get()) ++pages;
  EXPECT_EQ(pages, 16u);
}

TEST_F(BridgeTest, SetPagePrmRefreshesTheTitleOnlyForTit) {
  MakePage(u"frn.setPagePrm(\"clr\", \"#000000\"); x=1;");
  // The qualified call runs Elm's own SetAtt whatever the page class does in its place. The title
  // is set, and yet the command for "clr" must not show it.
  pag->Elm::SetAtt(u"tit", u"Orders");
  ASSERT_EQ(Go(), 1);
  EXPECT_TRUE(wnd.CallsOf("SetTitle").empty()) << "another attribute leaves the title";
  // Empties the queue, so that the codes collected at the end come from the second page alone.
  Actions();
  MakePage(u"frn.setPagePrm(\"tit\", \"Orders\");");
  pag->Elm::SetAtt(u"tit", u"Orders");  // what the window's SetPagAtt does to its page
  ASSERT_EQ(Go(), 1);
  ASSERT_EQ(wnd.CallsOf("SetTitle").size(), 1u);
  EXPECT_NE(wnd.CallsOf("SetTitle")[0].find(u" Orders - www.zelvarine.com"), std::u16string::npos)
      << U8(wnd.CallsOf("SetTitle")[0]);
  std::vector<int> codes;
  for (const Posted& a : Actions()) codes.push_back(a.code);
  EXPECT_EQ(codes, std::vector<int>({9})) << "then the child window closes";
}

TEST_F(BridgeTest, ConfigurationCommandsKeepThePasswordAndServerPagesToThisRun) {
  wnd.cfg[u"user/password"] = u"s3cret";
  wnd.cfg[u"user/name"] = u"bob";
  // Three reads through the same command: the version, the password, which must come back empty,
  // and the name, which shows that the section itself can be read.
  MakePage(u"x=frn.config(\"_z_version\", \"any\"); frn.set(\"v\", x); "
           u"x=frn.config(\"user\", \"password\"); frn.set(\"pw\", x); "
           u"x=frn.config(\"user\", \"name\"); frn.set(\"name\", x);");
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"v"), u"202606190");
  EXPECT_EQ(Var(u"pw"), u"") << "the stored password never reaches a script";
  EXPECT_EQ(Var(u"name"), u"bob");
  // Where the page came from decides whether its login changes are saved.
  const struct {
    const char16_t* path;
    size_t saved;
    const char* note;
  } rows[] = {
      {u"\\\\srv\\pages\\a.zpl", 0, "a server page: this run only"},
      {u"//srv/pages/a.zpl", 0, "a server page written the other way"},
      {u"", 0, "a page without a path counts as a server's"},
      {u"/opt/zel/pages/a.zpl", 1, "a local page is saved"},
      {u"c:\\zel\\a.zpl", 1, "a local page on a drive"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // Dropped for every row, so that the counts below belong to this page's two commands.
    wnd.calls.clear();
    MakePage(u"frn.configSet(\"user\", \"name\", \"mallory\"); "
             u"frn.configSet(\"server\", \"pages\", \"h2\");");
    // Set before Go, because the path is what decides how the commands treat the change.
    pag->PagPath = r.path;
    ASSERT_EQ(Go(), 1);
    // Two settings are changed, so a local page saves twice and a server page not at all.
    EXPECT_EQ(wnd.CallsOf("SetCfg").size(), 2 * r.saved);
    if (!r.saved) {
      EXPECT_EQ(wnd.CallsOf("SetSrvPag").size(), 1u) << "the run's server override";
    }
  }
}

TEST_F(BridgeTest, ReportCommandsWithAndWithoutAReportGroup) {
  MakePage(u"x=frn.getParamRep(\"sizeX\"); frn.set(\"r\", x); frn.printExe(\"e\", \"prompt\");");
  ValElm* e = AddVal(u"e");
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"r"), u"0") << "no report group";
  ASSERT_EQ(e->seen.size(), 1u) << "without a report the elements print";
  EXPECT_EQ(e->seen[0].op, "update");
  EXPECT_EQ(e->seen[0].mode, 10);
  EXPECT_EQ(e->seen[0].args, 2u) << "with the call's arguments";
  // Slot 11 of the recorded platform calls is the one that asks for a printer's context.
  EXPECT_EQ(win.Count(11), 0) << "no printer is asked for";

  const struct {
    const char16_t* args;
    int prompt;
    const char* note;
  } rows[] = {
      {u"\"lp\"", 0, "a printer alone"},
      {u"\"lp\", \"2\", \"prompt\"", 1, "prompt anywhere after the printer"},
      {u"\"lp\", \"Prompt\"", 0, "another case does not prompt"},
      {u"\"prompt\"", 0, "the printer itself is no option"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    MakePage(u"frn.printExe(" + std::u16string(r.args) + u");");
    ASSERT_EQ(bridge.NvoRep(pag->AsScrPage(), u"<pag><grp dim='-1,-1,10,20'><txt>row</txt>"
                                              u"<br exe='row'/></grp></pag>"), 1);
    // Runs the section and stores the result as a page, so that the report has something to print.
    pag->RepGrp->RunSec(u"row");
    pag->RepGrp->StorePag(0);
    // Calls made while the report was being built are dropped, which leaves those of printExe.
    win.calls.clear();
    ASSERT_EQ(Go(), 1);
    ASSERT_EQ(win.Count(11), 1) << "one named printer's context";
    for (const auto& c : win.calls) {
      if (c.slot == 11) {
        // The recorded argument says whether the user is asked: 1 for "prompt" after the printer's
        // name, 0 for "Prompt" or when the word stands in the printer's place.
        EXPECT_EQ(c.arg, r.prompt);
      }
    }
  }
}

TEST_F(BridgeTest, PropertyCommandsWithoutASelectionAnswerTheEmptyText) {
  // Two reads and two writes, one of each on the object's or group's size and one on a group
  // attribute. The size commands go to the window, the attribute commands end before it.
  MakePage(u"x=frn.ObjSize(\"w\"); frn.set(\"size\", x); x=frn.GrpAtt(\"h\"); "
           u"frn.set(\"att\", x); frn.setGrpAtt(\"h\", \"9\"); frn.setGrpSize(\"h\", \"9\");");
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"size"), u"");
  EXPECT_EQ(Var(u"att"), u"");
  ASSERT_EQ(wnd.CallsOf("GetObjProp").size(), 1u) << "ObjSize asks the window";
  // The window receives the command's name and its argument, joined by "|" in the recording.
  EXPECT_NE(wnd.CallsOf("GetObjProp")[0].find(u"ObjSize|w"), std::u16string::npos);
  EXPECT_TRUE(wnd.CallsOf("GetGrpProp").empty()) << "GrpAtt has no property to ask for";
  EXPECT_EQ(wnd.CallsOf("SetGrpProp").size(), 1u) << "setGrpSize alone reaches the window";
}

}  // namespace
