// Frame commands on real page elements: attributes of texts and groups, the value record
// items of "exe", dialog strings and page parameters, "exit" in dialogs and main windows,
// and the bridge's report operations.
#include "BridgeFixture.h"
#include "zfrn/elements/text/Texto.h"

namespace {

std::string U8(const std::u16string& s) { return ToUtf8(s); }

TEST_F(BridgeTest, SetAttReachesTextRunsAndGroupsAndSetFallsBackOnTexts) {
  MakePage(u"frn.setAtt(\"t\", \"clr\", \"#FF0000\"); frn.setAtt(\"g\", \"bclr\", \"#00FF00\"); "
           u"frn.set(\"t\", \"v\"); x=frn.getAtt(\"g\", \"bclr\"); frn.set(\"seen\", x);",
           u"<grp id=\"g\"><txt id=\"t\">abc</txt></grp>");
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
  bridge.SetFrnCmd(p, u"exe");
  bridge.AddFrnArg(p, list.get());
  XmlPtr result(LinkedXml().NvoElm());
  int ok = 1, wait = 0, steps = 0;
  ASSERT_EQ(pag->ExecFrnCmd(0, 0, &ok, &wait, &steps, nullptr, result.get()), 1);
  ASSERT_EQ(e->seen.size(), 2u);
  EXPECT_EQ(e->seen[0].op, "update");
  EXPECT_EQ(e->seen[0].mode, 1);
  EXPECT_EQ(e->seen[0].value, u"7");  // the attribute filled the empty "val" child
  EXPECT_EQ(e->seen[1].op, "exec");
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
           u"x=frn.param(2); frn.set(\"g\", x);");
  pag->DlgLst->AddChild(u"r0", u"first");
  pag->DlgLst->AddChild(u"r1", u"v");
  pag->PrmTxt = u"a,'b,c',d";
  AddVal(u"v");
  RecordingVnt2 owner;  // in a dialog, param reads the page's parameters
  wnd.SetOwner(&owner);
  ASSERT_EQ(Go(), 1);
  wnd.SetOwner(nullptr);
  EXPECT_EQ(Var(u"a"), u"from-elm");  // "_strDlg1" stands for "v", which an element answers
  EXPECT_EQ(Var(u"b"), u"");      // no fourth string: a null id, then the store's empty answer
  EXPECT_EQ(Var(u"c"), u"_paramDlgX");
  EXPECT_EQ(Var(u"d"), u"first");
  EXPECT_EQ(Var(u"e"), u"b,c");   // quotes keep the comma and are removed
  EXPECT_EQ(Var(u"f"), u"3");
  EXPECT_EQ(Var(u"g"), u"d");
}

TEST_F(BridgeTest, ExitClosesDialogsEndsOrReturnsHome) {
  struct Row {
    const char16_t* how;
    bool dialog;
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
    if (r.dialog) wnd.SetOwner(&owner);
    MakePage(r.how ? u"frn.exit(\"" + std::u16string(r.how) + u"\");" : u"frn.exit();");
    ASSERT_EQ(Go(), 1);
    wnd.SetOwner(nullptr);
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
  EXPECT_EQ(bridge.GetRepAtt(p, u"x", u"clr"), nullptr) << "no report: null";
  EXPECT_EQ(bridge.SetRepVal(p, u"x", u"1", nullptr), 0);
  EXPECT_EQ(bridge.AddRepPag(p), 1) << "1 also without a report";
  EXPECT_EQ(bridge.AddRepPag(nullptr), 0);
  ASSERT_EQ(bridge.NvoRep(p, u"<pag><grp><txt id=\"t\">x</txt></grp></pag>"), 1);
  ASSERT_NE(pag->RepGrp, nullptr);
  const zchar* att = bridge.GetRepAtt(p, u"nobody", u"clr");
  ASSERT_NE(att, nullptr);
  EXPECT_EQ(std::u16string(att), u"") << "an unknown id answers the empty text";
  EXPECT_EQ(bridge.SetRepVal(p, u"nobody", u"1", nullptr), 1);
  EXPECT_EQ(bridge.ShowRep(p), 1);
}

}  // namespace
