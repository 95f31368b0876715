// The report and property commands of a page: report settings by name, printing with or
// without the printer's setup, and the property requests with what they answer.
#include <memory>
#include <string>
#include <vector>

#include "RepFixture.h"
#include "CmdRunner.h"

namespace {

// A window whose group property service knows one answer.
class PropWnd : public RecordingVnt2 {
public:
  int GetGrpProp(const zchar* prop, const zchar* part, zchar* buf, int size) override {
    // The base class still records the call; its own answer is dropped in favour of the one below.
    RecordingVnt2::GetGrpProp(prop, part, buf, size);
    // Both characters are written under the one condition, so a null or too small buffer is left
    // as it was, though the answer is still 1.
    if (buf && size > 2) buf[0] = u'7', buf[1] = 0;
    return 1;
  }
};

class RepCmdTest : public RepTest {
protected:
  // The runner goes first, while the page and window its commands were given still exist.
  void TearDown() override {
    cmds_.reset();
    RepTest::TearDown();
  }
  std::u16string Run(const char16_t* name, const std::vector<std::u16string>& args,
                     Vnt2* w = nullptr) {
    // The context is new for each call and carries the test's page. A test that needs another
    // window passes it, otherwise the recording one is used.
    FrnCmdCtx call;
    call.pag = owner.get();
    call.own = w ? w : &wnd;
    return cmds_->Run(name, args, call);
  }
  GrpR* Report() {
    GrpR* rep = NewRep(u"<grp dim='-1,-1,10,20'><txt>row</txt><br exe='row'/></grp>");
    rep->RunSec(u"row");
    // The page has to be stored: a report without pages asks for no printer context, and the print
    // test counts those.
    rep->StorePag(0);
    return rep;
  }
  std::unique_ptr<CmdRunner> cmds_ = std::make_unique<CmdRunner>();
};

TEST_F(RepCmdTest, TheTableHasEveryCommandOnce) {
  for (size_t i = 0; i < kCfgRepCmdCount; ++i) {
    SCOPED_TRACE(ToUtf8(kCfgRepCmds[i].name));
    // Comparing addresses finds doubled names as well, since a lookup by name can return just one
    // of two equal entries.
    EXPECT_EQ(FindCfgRepCmd(kCfgRepCmds[i].name), &kCfgRepCmds[i]);
    EXPECT_EQ(FindFrnCmd(kCfgRepCmds[i].name), kCfgRepCmds[i].run) << "the dispatcher runs it";
  }
  EXPECT_EQ(FindCfgRepCmd(u"configset"), nullptr);
}

TEST_F(RepCmdTest, ReportSettingsWithAndWithoutAReport) {
  EXPECT_EQ(Run(u"getParamRep", {u"sizeX"}), u"0") << "no report group";
  // With no report there is nothing to write to, so this call just has to pass without failing;
  // the same setting is written again once a report exists.
  Run(u"setParamRep", {u"sizeX", u"2100"});
  GrpR* rep = Report();
  Run(u"setParamRep", {u"sizeX", u"2100"});
  EXPECT_EQ(Run(u"getParamRep", {u"sizeX"}), u"2100");
  Run(u"setParamRep", {u"sizeX", u"0"});
  EXPECT_EQ(Run(u"getParamRep", {u"sizeX"}), u"1800");
  EXPECT_EQ(Run(u"getParamRep", {u"pagL"}), u"999");
  EXPECT_EQ(rep->GetPrm(u"sizeX"), 1800);
  EXPECT_EQ(Run(u"PagRep", {}), u"<untouched>") << "the viewer's command";
  EXPECT_EQ(Run(u"GoToRep", {u"2"}), u"<untouched>");
}

TEST_F(RepCmdTest, PrintExePromptsOnlyForTheExactWord) {
  Report();
  const struct {
    std::vector<std::u16string> args;
    int prompt;
    const char* note;
  } rows[] = {
      {{u"lp"}, 0, "a printer"},
      {{u"lp", u"2", u"prompt"}, 1, "prompt after the first argument"},
      {{u"lp", u"Prompt"}, 0, "another case does not prompt"},
      {{u"prompt"}, 0, "the printer itself is no option"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    win.calls.clear();
    // The options are searched from the second argument on, and other words such as "2" are
    // skipped. A printer that is itself called "prompt" therefore does not bring up the setup.
    Run(u"printExe", r.args);
    ASSERT_EQ(win.Count(11), 1) << "one named printer's context";
    for (const auto& c : win.calls) {
      if (c.slot == 11) {
        EXPECT_EQ(c.arg, r.prompt);
      }
    }
  }
}

TEST_F(RepCmdTest, PropertyRequestsAnswerWhatTheWindowsServicesGive) {
  EXPECT_EQ(Run(u"ObjSize", {u"w"}), u"") << "no design selection: nothing";
  EXPECT_EQ(wnd.CallsOf("GetObjProp").size(), 1u);
  // The service takes the property before the part, the reverse of the command's arguments, hence
  // "clr|w" for the arguments w and clr.
  Run(u"ObjAtt", {u"w", u"clr"});
  EXPECT_NE(wnd.CallsOf("GetObjProp").back().find(u"clr|w"), std::u16string::npos)
      << ToUtf8(wnd.CallsOf("GetObjProp").back());
  Run(u"setObjColor", {u"w", u"0,0,0"});
  EXPECT_NE(wnd.CallsOf("SetObjProp").back().find(u"setObjColor|w|0,0,0"), std::u16string::npos);
  PropWnd props;
  EXPECT_EQ(Run(u"GrpSize", {u"h"}, &props), u"7");
  // This window would answer "7" to any property, so the empty result shows that its answer is not
  // passed on. The matching setter likewise does not reach SetGrpProp, while the font setter does.
  EXPECT_EQ(Run(u"GrpAtt", {u"h"}, &props), u"") << "no attribute form";
  Run(u"setGrpAtt", {u"h", u"9"}, &props);
  EXPECT_TRUE(props.CallsOf("SetGrpProp").empty());
  Run(u"setGrpFont", {u"h", u"Arial"}, &props);
  EXPECT_EQ(props.CallsOf("SetGrpProp").size(), 1u);
}

}  // namespace
