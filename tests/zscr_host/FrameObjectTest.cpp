// The frame objects FRNT and FRNTP across the recording bridge: the method check, the call
// sequence, escaping of arguments and replies, waiting commands and the objects' texts.
#include "HostFixture.h"
#include "scr/ClsExtern.h"
#include "scr/ObjExtern.h"
#include "xml/EXml.h"

namespace {
class Frame : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    bridge.frnCmds = {u"set", u"msg"};
  }
  // The bridge calls that begin with one of the names, in order.
  std::vector<std::u16string> Seen(std::initializer_list<const zchar*> names) {
    std::vector<std::u16string> out;
    for (const std::u16string& c : bridge.calls)
      for (const zchar* n : names)
        if (c.rfind(std::u16string(n) + u"|", 0) == 0) out.push_back(c);
    return out;
  }
};

TEST_F(Frame, UnknownCommandsDoNotCompile) {
  int ok = 1;
  EXPECT_EQ(Make(u"class Main { var frn; fun Main { frn=new FRNT; frn.foo(); } }", Page(), &ok), nullptr);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(Seen({u"ShowErr"}).back().substr(0, 32), u"ShowErr|1|function name expected");
  EXPECT_NE(Make(u"class Main { var frn; fun Main { frn=new FRNT; frn.set(); } }"), nullptr);
  EXPECT_NE(Make(u"class Main { var p; fun Main { p=new FRNTP; p.msg(); } }"), nullptr);
}

TEST_F(Frame, CallsReachTheFrameUnescapedAndRepliesComeBackEscaped) {
  Objeto* o = Make(u"class Main { var frn,x,r; fun Main { frn=new FRNT; } fun Go() { r=frn.set(\"a\", x); return r; } }");
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(mgr->RunMain(o, nullptr), 1);
  Variable* x = o->FindVar(u"x", -1, 0, 0);
  x->GetXml(1)->SetVal(u"line\\\nsays \\\"hi\\\"");  // a tree in backslash form
  bridge.hasSrvAddr = true;
  bridge.srvAddr = u"10.0.0.1";
  bridge.execFrnCmd = [](int* ok, int*, EXml* result) {
    EXPECT_EQ(*ok, 1);  // set before the call
    result->SetVal(u"two\nlines \"q\"");
    return 1;
  };
  bridge.calls.clear();
  EXPECT_EQ(Exec(o, u"Go"), u"two\\\nlines \\\"q\\\"");
  const auto seen = Seen({u"SetFrnCmd", u"AddFrnArg", u"ExecFrnCmd"});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], u"SetFrnCmd|1|set");
  EXPECT_EQ(seen[1], u"AddFrnArg|1|a");
  EXPECT_EQ(seen[2], u"AddFrnArg|1|line\nsays \"hi\"");
  EXPECT_EQ(seen[3].substr(0, 15), u"ExecFrnCmd|1|1|");  // mode 1 of the direct call, restart
  EXPECT_EQ(U16(x->GetElm()->GetVal()), u"line\\\nsays \\\"hi\\\"");  // the frame had a copy
  EXPECT_EQ(Seen({u"GetSrvAddr"}).size(), 1u);  // asked once per call, used by no frame object
}

// The same script on two pages, run by turns: each call goes out for its own page, with
// the command and the literal it names.
TEST_F(Frame, EachCallGoesOutForItsOwnPage) {
  const zchar* src = u"class Main { var frn; fun Main { frn=new FRNT; } fun Go() { frn.set(\"a\"); } }";
  const ScrPage other = reinterpret_cast<ScrPage>(2);
  Objeto* one = Make(src);
  Objeto* two = Make(src, other);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  ASSERT_EQ(mgr->RunMain(one, nullptr), 1);
  ASSERT_EQ(mgr->RunMain(two, nullptr), 1);
  bridge.calls.clear();
  for (Objeto* o : {one, two, two, one}) Exec(o, u"Go");
  const auto seen = Seen({u"SetFrnCmd", u"AddFrnArg", u"GetSrvAddr"});
  std::vector<std::u16string> want;
  for (const char16_t* pg : {u"1", u"2", u"2", u"1"})
    for (const char16_t* c : {u"SetFrnCmd|#|set", u"AddFrnArg|#|a", u"GetSrvAddr|#"}) {
      std::u16string row = c;
      row.replace(row.find(u'#'), 1, pg);
      want.push_back(row);
    }
  EXPECT_EQ(seen, want);
}

// A call of texts alone goes out in one piece in a straight run and slot by slot in the
// one-step run: the bridge sees the same calls in the same order either way, whichever of
// the texts it takes as texts.
TEST_F(Frame, ACallOfTextsReachesTheBridgeAsSlotBySlot) {
  const struct {
    std::u16string call;
    int takeTxts;
    std::vector<std::u16string> want;
    const char* note;
  } rows[] = {
      {u"frn.set(\"a\", \"b\")", 0,
       {u"SetFrnCmd|1|set", u"AddFrnArg|1|a", u"AddFrnArg|1|b", u"GetSrvAddr|1", u"ExecFrnCmd"},
       "a bridge that takes no text"},
      {u"frn.set(\"a\", \"b\")", 1,
       {u"SetFrnCmd|1|set", u"AddFrnArgTxt|1|a", u"AddFrnArgTxt|1|b|refused", u"AddFrnArg|1|b", u"GetSrvAddr|1",
        u"ExecFrnCmd"},
       "the second text refused, once"},
      {u"frn.set(\"a\", \"b\")", 2,
       {u"SetFrnCmd|1|set", u"AddFrnArgTxt|1|a", u"AddFrnArgTxt|1|b", u"GetSrvAddr|1", u"ExecFrnCmd"},
       "every text taken"},
      {u"frn.set(\"a\", \"x\\\\y\", \"c\")", 3,
       {u"SetFrnCmd|1|set", u"AddFrnArgTxt|1|a", u"AddFrnArg|1|x\\y", u"AddFrnArgTxt|1|c", u"GetSrvAddr|1",
        u"ExecFrnCmd"},
       "a text to unescape goes as an element"},
      {u"frn.set()", 0, {u"SetFrnCmd|1|set", u"GetSrvAddr|1", u"ExecFrnCmd"}, "no arguments"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    for (int mode : {1, 888}) {
      SCOPED_TRACE(mode);
      const std::u16string src = u"class Main { var frn; fun Main { frn=new FRNT; } fun Go() { " + r.call + u"; } }";
      Objeto* o = Make(src.c_str());
      ASSERT_NE(o, nullptr);
      ASSERT_EQ(mgr->RunMain(o, nullptr), 1);
      bridge.takeTxts = r.takeTxts;
      bridge.calls.clear();
      Exec(o, u"Go", nullptr, nullptr, mode);
      auto seen = Seen({u"SetFrnCmd", u"AddFrnArg", u"AddFrnArgTxt", u"GetSrvAddr", u"ExecFrnCmd"});
      for (std::u16string& c : seen)
        if (c.rfind(u"ExecFrnCmd|", 0) == 0) c = u"ExecFrnCmd";  // its mode is the run's
      EXPECT_EQ(seen, r.want);
    }
  }
}

// An argument that fails stops the list there: the call still goes out with the arguments
// after it empty, literals included, and the call fails.
TEST_F(Frame, ArgumentsAfterAFailedOneGoOutEmpty) {
  Objeto* o = Make(u"class Main { var frn; fun Main { frn=new FRNT; } fun Go() { frn.set(\"a\", R(), \"after\", 5); } "
                   u"fun R() { return R(); } }");
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(mgr->RunMain(o, nullptr), 1);
  bridge.calls.clear();
  Exec(o, u"Go");
  const auto seen = Seen({u"SetFrnCmd", u"AddFrnArg"});
  const std::vector<std::u16string> want = {u"SetFrnCmd|1|set", u"AddFrnArg|1|a", u"AddFrnArg|1|",
                                            u"AddFrnArg|1|", u"AddFrnArg|1|"};
  EXPECT_EQ(seen, want);
}

TEST_F(Frame, OwnerFrameCommandsWriteTheResultThemselves) {
  Objeto* o = Make(u"class Main { var p,x,r; fun Main { p=new FRNTP; } fun Go() { r=p.msg(x); return r; } }");
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(mgr->RunMain(o, nullptr), 1);
  o->FindVar(u"x", -1, 0, 0)->GetXml(1)->SetVal(u"a\\\"b");
  bridge.execFrnCmd = [](int*, int*, EXml* result) {
    result->SetVal(u"raw\n");
    return 1;
  };
  bridge.calls.clear();
  EXPECT_EQ(Exec(o, u"Go"), u"raw\n");  // not escaped on the way back
  const auto seen = Seen({u"SetFrnCmdP", u"AddFrnArgP", u"ExecFrnCmdP"});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], u"SetFrnCmdP|1|msg");
  EXPECT_EQ(seen[1], u"AddFrnArgP|1|a\"b");  // the bridge unescapes the element it is handed
  EXPECT_EQ(seen[2].substr(0, 16), u"ExecFrnCmdP|1|1|");
}

// A command that opens a window asks the script to wait; the call then delivers the text
// the window was closed with (FRNT), or nothing (FRNTP).
TEST_F(Frame, WaitingCommandsDeliverTheWindowsText) {
  Objeto* o = Make(u"class Main { var frn,p,r,s; fun Main { frn=new FRNT; p=new FRNTP; } "
                   u"fun Go() { r=frn.msg(\"q\"); s=p.msg(); return r; } }");
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(mgr->RunMain(o, nullptr), 1);
  bridge.execFrnCmd = [](int*, int* wait, EXml*) {
    *wait = 1;
    return 1;
  };
  bridge.hasVntRet = true;
  bridge.vntRet = u"Yes";
  int passes = 0, ok = 0;
  EXPECT_EQ(Exec(o, u"Go", &ok, &passes), u"Yes");
  EXPECT_EQ(ok, 1);
  EXPECT_GT(passes, 1);  // the waits ended passes
  EXPECT_EQ(Member(o, u"r"), u"Yes");
  EXPECT_EQ(Member(o, u"s"), u"");
}

TEST_F(Frame, WindowCommandsOnlyForTheOwnerFrame) {
  XmlPtr res(LinkedXml().NvoElm());
  ClsExtern* f = GetScrCtx().makeExt[kExtFrnt](Page());
  ClsExtern* p = GetScrCtx().makeExt[kExtFrntP](Page());
  ObjExtern* fo = f->NvoObj(Page());
  ObjExtern* po = p->NvoObj(Page());
  EXPECT_EQ(U16(fo->GetName()), u"FRNT");
  EXPECT_EQ(fo->GetCls(), f);
  EXPECT_EQ(fo->ExecVntCmd(u"print", res.get()), 1);
  EXPECT_EQ(po->ExecVntCmd(u"print", res.get()), 1);
  EXPECT_EQ(Seen({u"ExecVntCmd"}), (std::vector<std::u16string>{u"ExecVntCmd|1|print"}));
  EXPECT_EQ(po->GetTxt(), nullptr);
  f->DelObj(fo);
  p->DelObj(po);
  delete f;
  delete p;
}
}  // namespace
