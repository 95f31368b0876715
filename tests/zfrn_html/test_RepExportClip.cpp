// An export to the clipboard, read back by another program as text/html and as text.
#include "WinTest.h"
#include "support/ApiTblDouble.h"
#include "support/TestText.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/report/RepExport.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// The tests put a small report tree on the clipboard through ExportRepTbl and read it back with
// xclip, a separate process. SetUp builds a table with two font texts and a br between them and
// points the Frn() context at the API double and the window. TearDown deletes the tree and resets
// that context, so nothing carries over.
class ExportClip : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so this body has to stop on
    // its own.
    if (IsSkipped()) return;
    if (!HaveTool("xclip")) GTEST_SKIP() << "xclip is missing";
    OpenXmlH(&xml_, nullptr, api_.Tbl());
    root_ = xml_.NvoElm();
    root_->SetName(u"table");
    EXml* c = root_->AddChild(u"font", u"Total < 5 & more");
    c->SetAttInt(u"w", 100);
    root_->AddChild(u"br", nullptr);
    root_->AddChild(u"font", u"second");
    Frn().api = api_.Tbl();
    Frn().win = mgr_.get();
  }
  void TearDown() override {
    if (root_) xml_.DelElm(root_);
    Frn() = FrnCtx{};
    WinTest::TearDown();
  }
  std::string Paste(const char* target) {
    return RunToolServed({"xclip", "-selection", "clipboard", "-o", "-t", target});
  }

  ApiTblDouble api_;
  XmlTbl xml_{};
  EXml* root_ = nullptr;
};

}  // namespace

TEST_F(ExportClip, HtmlExportReadsBackAsHtml) {
  ASSERT_EQ(ExportRepTbl(nullptr, root_, 1), 1);
  const std::string html = Paste("text/html");
  EXPECT_NE(html.find("<font>Total &lt; 5 &amp; more</font>"), std::string::npos) << html;
  EXPECT_NE(html.find("<title>Reporte Orvath ERP</title>"), std::string::npos);
}

TEST_F(ExportClip, TextExportReadsBackAsText) {
  ASSERT_EQ(ExportRepTbl(nullptr, root_, 0), 1);
  EXPECT_EQ(Paste("UTF8_STRING"), "Total < 5 & more \r\nsecond ");
}
