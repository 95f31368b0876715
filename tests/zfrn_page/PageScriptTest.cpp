// Page scripts: the script element compiles into the page's script object (the last one
// wins), through the real script engine the frame-command names decide what compiles, and
// the bridge's name table.
#include <cctype>

#include "HostCtx.h"
#include "support/ErrBridge.h"
#include "support/RecordingMnjScr.h"
#include "support/XmlTree.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/windows/frame/FrnEntry.h"
#include "zfrn_elements/ElmFixture.h"

namespace {

// Parses pages with script elements and follows each script to its compilation, the page's script
// object and the errors given to the bridge. One test puts a recording manager in the engine's
// place to see which texts are compiled and which objects released. Others use the real engine
// with a bridge that collects errors, and the name table is checked without a page. Page, manager
// and script library depend on one another, so they are taken down in that order.
class PageScriptTest : public ElmTest {
protected:
  void SetUp() override {
    ElmTest::SetUp();
    Frn().xml = &LinkedXml();
    host.Api = api.Tbl();
    host.Xml = &LinkedXml();
    Frn().host = &host;
  }
  void TearDown() override {
    // The page releases its script object through the manager, so it must go while the manager
    // still exists.
    pag.reset();
    FrnCtx& f = Frn();
    // The recording manager is a member of the fixture and must not be deleted here. An engine's
    // manager is deleted before its library is freed, since its code may live there.
    if (f.scr && f.scr != &recording && f.delMnjScr) f.delMnjScr(f.scr);
    f.scr = nullptr;
    if (f.scrLib) api.tbl.LibFree(f.scrLib);
    f.scrLib = nullptr;
    f.nvoMnjScr = nullptr;
    f.delMnjScr = nullptr;
    // A bridge made by the page on first need is deleted here, while the fixture's own is a member
    // and only detached.
    if (f.bridge != &bridge) delete f.bridge;
    f.bridge = nullptr;
    ElmTest::TearDown();
  }
  // The recording manager stands in for the engine.
  void UseRecording() {
    // Objects are numbered in order of compiling, so the third is the pointer value 3, which
    // serves for comparison and points to nothing.
    recording.fakeObjects = 1;
    Frn().scr = &recording;
    Frn().nvoMnjScr = [](MnjFrnScr*, HostCtx*) -> MnjScr* { return nullptr; };
  }
  std::u16string Script(const std::u16string& body) {
    // The body runs in Main after frn has been set to a new FRNT, so a call such as frn.set is
    // checked as a frame command when the script compiles.
    return u"<script>class Main { var frn; fun Main { frn=new FRNT; " + body + u" } }</script>";
  }

  HostCtx host{};
  RecordingMnjScr recording;
  ErrBridge bridge;
  std::unique_ptr<PagZ> pag;
};

TEST_F(PageScriptTest, TheLastScriptElementWins) {
  UseRecording();
  pag = ZPage(u"<pag><script>one</script><grp><script>two</script></grp><script/></pag>");
  ASSERT_EQ(recording.compiles.size(), 3u);
  EXPECT_EQ(recording.compiles[0], u"one");
  EXPECT_EQ(recording.compiles[1], u"two");  // a nested group's script belongs to the page
  EXPECT_EQ(recording.compiles[2], u"");     // no children: the empty text
  // Each later compile replaces the page's object and releases the one before; the third stays
  // until the page goes.
  EXPECT_EQ(recording.released.size(), 2u);   // the earlier objects were released
  EXPECT_EQ(pag->ScrObj, reinterpret_cast<Objeto*>(3));
  EXPECT_NE(dynamic_cast<MnjFrnScr2*>(Frn().bridge), nullptr);  // made on first need
  EXPECT_NE(dynamic_cast<Zscript*>(pag->GetChildAt(0)), nullptr);
  pag.reset();
  EXPECT_EQ(recording.released.size(), 3u);
}

TEST_F(PageScriptTest, FrameCommandNamesDecideWhatCompiles) {
  // Set before the page is parsed, so the page finds a bridge and the compile errors land in this
  // one.
  Frn().bridge = &bridge;
  pag = ZPage(u"<pag>" + Script(u"frn.set(\"a\", 1); frn.getAtt(\"a\", \"clr\");") + u"</pag>");
  ASSERT_NE(Frn().scr, nullptr) << "Zscr.so beside the test program";
  EXPECT_NE(pag->ScrObj, nullptr);
  EXPECT_TRUE(bridge.errors.empty());
  pag = ZPage(u"<pag>" + Script(u"frn.nope(1);") + u"</pag>");
  EXPECT_EQ(pag->ScrObj, nullptr);
  ASSERT_EQ(bridge.errors.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
  // the message is free.
  EXPECT_EQ(bridge.errors[0].rfind(u"function name expected", 0), 0u);  // code 106
  bridge.errors.clear();
  pag = ZPage(u"<pag>" + Script(u"frn.Set(1);") + u"</pag>");  // names are case-sensitive
  EXPECT_EQ(pag->ScrObj, nullptr);
  EXPECT_EQ(bridge.errors.size(), 1u);
}

// The page's element text is copied while it compiles; a run-time error later quotes the
// script from the page's own copy (ASan reads a freed text otherwise).
TEST_F(PageScriptTest, ARunTimeErrorQuotesTheScriptThePageKept) {
  Frn().bridge = &bridge;
  // f calls itself without end: the script compiles, and the error comes only when Main runs.
  pag = ZPage(u"<pag><script>class Main { fun Main { f(); } fun f() { f(); } }</script></pag>");
  ASSERT_NE(pag->ScrObj, nullptr) << "Zscr.so beside the test program";
  EXPECT_TRUE(bridge.errors.empty());
  Frn().scr->RunMain(pag->ScrObj, nullptr);
  ASSERT_EQ(bridge.errors.size(), 1u);
  const std::u16string& e = bridge.errors[0];
  const size_t quote = e.find(u": ");
  ASSERT_NE(quote, std::u16string::npos);
  // The quoted script begins after the first colon and blank, at the call that failed.
  EXPECT_EQ(e.substr(quote + 2, 3), u"f()") << std::string(e.begin(), e.end());
}

TEST(FrnCmdNames, ExactlyTheFrameCommands) {
  const char16_t* names[] = {
      u"N", u"get", u"getPrv", u"getM", u"getI", u"getJ", u"getIdI", u"getIdJ", u"getPos",
      u"set", u"set2", u"setM", u"setX", u"rst", u"append", u"grid", u"loadTable",
      u"saveTable", u"print", u"getAtt", u"setAtt", u"setImg", u"setPos", u"exe", u"macro",
      u"strDlg", u"dataPag", u"paramTree", u"Param", u"param", u"nParam", u"open", u"open2",
      u"execute", u"readPage", u"connectServer", u"edit", u"mainPag", u"subPag", u"xml",
      u"dialog", u"message", u"closeDialog", u"CloseDialog", u"NewObj", u"exit", u"closeEdit",
      u"PageName", u"PagePrm", u"setPageName", u"setPagePrm", u"FileName", u"message_stt", u"messageBar",
      u"sound", u"script", u"scriptElm", u"lib", u"timer", u"batch", u"savePag", u"openFile",
      u"SaveAs", u"saveAs", u"selectFromTo", u"goToLine", u"getSearch", u"setSearch",
      u"edttree", u"edtreference", u"fonts", u"fontsize", u"export", u"wizard", u"test",
      u"type", u"ZWS", u"ZNet", u"config", u"configSet", u"rstSrvData", u"getParamRep",
      u"setParamRep", u"printExe", u"PagRep", u"GoToRep", u"ObjAtt", u"ObjSize", u"ObjColor",
      u"ObjFont", u"ObjPrm", u"BreakExe", u"setObjAtt", u"setObjSize", u"setObjColor",
      u"setObjFont", u"setObjPrm", u"setBreakExe", u"GrpAtt", u"GrpSize", u"GrpColor",
      u"GrpFont", u"GrpPrm", u"setGrpAtt", u"setGrpSize", u"setGrpColor", u"setGrpFont",
      u"setGrpPrm"};
  ASSERT_EQ(std::size(names), 108u);
  MnjFrnScr2 b;
  // Any non-null pointer will do as the page here; the lookup is given the address of a plain int.
  int page = 0;
  for (const char16_t* n : names) {
    SCOPED_TRACE(ToUtf8(n));
    EXPECT_EQ(b.IsFrnCmd(&page, n), 1);
    EXPECT_EQ(b.IsFrnCmdP(&page, n), 1);
    EXPECT_EQ(b.IsFrnCmd(nullptr, n), 0);  // no page, no command
    // Flipping the whole name keeps clear of pairs such as closeDialog and CloseDialog, which
    // differ in one letter and are both commands: CloseDialog becomes cLOSEdIALOG.
    std::u16string flipped = n;  // every letter in the other case
    for (char16_t& c : flipped) {
      // isalpha is defined only for unsigned char values and EOF, so wider characters are kept
      // away from it.
      if (c < 128 && std::isalpha(static_cast<int>(c))) {
        c = std::isupper(static_cast<int>(c)) ? static_cast<char16_t>(std::tolower(c))
                                              : static_cast<char16_t>(std::toupper(c));
      }
    }
    EXPECT_EQ(b.IsFrnCmd(&page, flipped.c_str()), 0) << ToUtf8(flipped);
  }
  // Near misses show that whole names are compared: a shortened getPrv, setX with a letter added,
  // FileName in lower case, the empty name and get with a trailing blank.
  for (const char16_t* n : {u"getP", u"setXP", u"filename", u"", u"get "}) {
    EXPECT_EQ(b.IsFrnCmd(&page, n), 0) << ToUtf8(n);
  }
  EXPECT_EQ(b.IsFrnCmd(&page, nullptr), 0);
}

}  // namespace
