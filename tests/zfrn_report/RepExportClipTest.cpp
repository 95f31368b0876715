// A report exported to the clipboard, read back by another program.
#include "RepFixture.h"
#include "WinTest.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {

// The report test's page and window, with the real window manager for the export: the
// clipboard is the display's own.
class RepClipTest : public RepTest {
protected:
  void SetUp() override {
    RepTest::SetUp();
    dog_ = std::make_unique<Watchdog>(60);
    if (!WinInit()) GTEST_SKIP() << "no display";
    if (!HaveTool("xclip")) GTEST_SKIP() << "xclip is missing";
    RegVntCls(nullptr);
    mgr_ = std::make_unique<MnjWin2>(nullptr, nullptr);
  }
  void TearDown() override {
    for (EXml* e : elms_) Frn().xml->DelElm(e);
    Frn().win = &win;
    mgr_.reset();
    dog_.reset();
    RepTest::TearDown();
  }
  EXml* Elm(const std::vector<std::u16string>& children) {
    EXml* o = Frn().xml->NvoElm();
    elms_.push_back(o);
    for (const auto& t : children) o->AddChild(u"o", t.c_str());
    return o;
  }
  // Exports a one-row report with the options through the real window manager.
  int Export(const std::vector<std::u16string>& options, EXml* result) {
    GrpR* rep = NewRep(u"<grp dim='-1,10,10,20'><txt>Total</txt><br exe='row'/></grp>");
    rep->RunSec(u"row");
    Frn().win = mgr_.get();
    const int answer = rep->ExportRep(Elm(options), result);
    Frn().win = &win;
    return answer;
  }
  std::string Paste() {
    return RunToolServed({"xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"});
  }

  std::unique_ptr<MnjWin2> mgr_;
  std::unique_ptr<Watchdog> dog_;
  std::vector<EXml*> elms_;
};

TEST_F(RepClipTest, AFileOptionThenClipboardGoesToTheClipboard) {
  EXml* result = Elm({});
  ASSERT_EQ(Export({u"file:never.txt", u"clipboard"}, result), 1);
  EXPECT_EQ(U16(result->GetVal()), u"ok");
  EXPECT_EQ(Paste(), "Total \r\n\r\n");
}

TEST_F(RepClipTest, TheClipboardAloneWritesNothing) {
  mgr_->SetClipTxt(u"before", -1, 0);
  EXml* result = Elm({});
  EXPECT_EQ(Export({u"clipboard"}, result), 0);
  EXPECT_EQ(U16(result->GetVal()), u"");
  EXPECT_EQ(Paste(), "before");
}

}  // namespace
