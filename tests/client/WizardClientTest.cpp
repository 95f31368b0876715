// The page wizards in the real client: a page's script has a wizard write a page, stores it
// in the local folder and opens it, and a wizard page name opens the page a wizard writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ClientRun.h"

namespace {

using namespace client_run;

class WizardClientTest : public ::testing::Test {
public:
  static void SetUpTestSuite() { gdk_init(nullptr, nullptr); }
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // The example frame page and the wizard page in a page folder of the test's own, which
    // also takes the pages the scripts store.
    pages = kDir + "/wizardpages";
    std::filesystem::remove_all(pages);
    std::filesystem::create_directories(pages);
    for (const char* p : {"zs_frame.zpl", "zs_wizard.zpl"}) {
      std::filesystem::copy_file(kExamples + "/" + p, pages + "/" + p);
    }
    WriteCfg("", "_zs_frame", "_zs_wizard.zpl");
    std::string cfg = Slurp(kProg + "/config.zpl");
    SetAttTxt(&cfg, "local", pages);
    Spit(kProg + "/config.zpl", cfg);
  }
  // Waits for the page a wizard stores as `name` in the local folder, then reads it. Run
  // under ASSERT_NO_FATAL_FAILURE: a page that never comes ends the test.
  void Stored(const std::string& name, std::string* gen) {
    ASSERT_TRUE(WaitSh("test -s " + pages + "/" + name)) << "the page stored in the local folder";
    *gen = Utf8Of(pages + "/" + name);
  }
  // Quits by the frame's key: the client ends cleanly, without a sanitizer report.
  static void Quits(Client& c, const std::string& w) {
    c.Keys(w, "ctrl+q");
    EXPECT_EQ(c.Wait(), 0);
    EXPECT_EQ(c.SanitizerReport(), "");
  }
  std::string pages;
};

constexpr uint32_t kWizardBack = 0xF4F0E6;  // the wizard page's group: 244,240,230

TEST_F(WizardClientTest, TheDocumentWizardWritesAPageThatIsStoredAndOpened) {
  Client c("wizard");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + 20, g.y + 140, kWizardBack), kWizardBack) << "the wizard page";
  c.Keys(w, "F5");
  EXPECT_FALSE(WaitWindow("Sales & Returns").empty()) << "the window takes the generated page's title";
  std::string gen;
  ASSERT_NO_FATAL_FAILURE(Stored("gen.zpl", &gen));
  EXPECT_NE(gen.find("tit=\"Sales &amp; Returns\""), std::string::npos) << gen.substr(0, 300);
  EXPECT_NE(gen.find("id=\"items\""), std::string::npos) << "the invoice's item grid";
  EXPECT_EQ(Sh("xmllint --noout '" + pages + "/gen.zpl' 2>&1"), "");
  // The page's script runs: without a server its first request fails, and it says so.
  ASSERT_TRUE(AnswerBox("Connection lost")) << "the script's message box";
  Shot(g, "wizard-generated");

  // Back on the wizard page, F6 opens the wizard's page for a type no server knows.
  c.Keys(w, "alt+Left");
  EXPECT_EQ(WaitPixel(g.x + 20, g.y + 140, kWizardBack), kWizardBack) << "back on the wizard page";
  c.Keys(w, "F6");
  // The page of an unknown type has no group text to title the window with; the built-in
  // error pages are titled "Error".
  EXPECT_FALSE(WaitWindow("^ www.zelvarine.com$").empty()) << "the wizard's untitled page";
  EXPECT_EQ(Sh("xdotool search --onlyvisible --name Error 2>/dev/null"), "") << "no error page";
  Shot(g, "wizard-inactive");
  Quits(c, w);
}

TEST_F(WizardClientTest, TheDocumentWizardWritesAClassicPageThatIsStoredAndOpened) {
  Client c("wizard-classic");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + 20, g.y + 140, kWizardBack), kWizardBack) << "the wizard page";
  c.Keys(w, "F8");
  EXPECT_FALSE(WaitWindow("Journal & Entries").empty()) << "the window takes the generated page's title";
  std::string gen;
  ASSERT_NO_FATAL_FAILURE(Stored("genc.zpl", &gen));
  EXPECT_NE(gen.find("bclr=\"213,210,210\" brdr=\"2,1\" OnPgUp=\"PgUp\""), std::string::npos) << gen.substr(0, 300);
  EXPECT_NE(gen.find("<tbl id=\"accnt\""), std::string::npos) << "the journal grid";
  EXPECT_NE(gen.find("<chck id=\"month13\""), std::string::npos);
  EXPECT_EQ(Sh("xmllint --noout '" + pages + "/genc.zpl' 2>&1"), "");
  // Its Main asks the server for the lists; without a server the batch fails and it says so.
  ASSERT_TRUE(AnswerBox("Connection lost")) << "the classic script's message box";
  EXPECT_TRUE(WaitGone("Connection lost")) << "the answered box goes";
  EXPECT_EQ(Sh("xdotool search --onlyvisible --name Error 2>/dev/null"), "") << "no error page";
  Shot(g, "wizard-classic");
  Quits(c, w);
}

TEST_F(WizardClientTest, TheTableWizardWritesAPageThatIsStoredAndOpened) {
  Client c("wizard-table");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + 20, g.y + 140, kWizardBack), kWizardBack) << "the wizard page";
  c.Keys(w, "F7");
  // The table page's Main asks the server for the first row; there is none, so its box
  // says so, and the test answers it.
  const std::string box = WaitWindow("^Error$");
  ASSERT_FALSE(box.empty()) << "the table page's message box";
  Shot(g, "wizard-table");
  EXPECT_TRUE(AnswerBox("^Error$"));
  EXPECT_TRUE(WaitGone("^Error$")) << "the answered box goes";
  EXPECT_FALSE(WaitWindow("^ t_x - ").empty()) << "the window takes the table's name as its title";
  std::string gen;
  ASSERT_NO_FATAL_FAILURE(Stored("zd_t_x.zpl", &gen));
  EXPECT_NE(gen.find("CREATE TABLE t_x (code CHAR(8),name CHAR(30), CONSTRAINT pk_t_x PRIMARY KEY(code))"),
            std::string::npos) << gen.substr(0, 400);
  EXPECT_NE(gen.find("INSERT INTO t_x (code,name) VALUES ('A1','it\\'s')"), std::string::npos);
  EXPECT_NE(gen.find(">Name &lt;full&gt;</txt>"), std::string::npos);
  EXPECT_EQ(Sh("xmllint --noout '" + pages + "/zd_t_x.zpl' 2>&1"), "");
  Quits(c, w);
}

TEST_F(WizardClientTest, TheCatalogueWizardWritesAPageThatIsStoredAndOpened) {
  Client c("wizard-view");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  const Geometry g = GeometryOf(w);
  EXPECT_EQ(WaitPixel(g.x + 20, g.y + 140, kWizardBack), kWizardBack) << "the wizard page";
  c.Keys(w, "F9");
  // The catalogue's Main asks the server for the first record; without a server its box
  // says so, and the test answers it.
  const std::string box = WaitWindow("^Connection lost$");
  ASSERT_FALSE(box.empty()) << "the catalogue page's message box";
  Shot(g, "wizard-view");
  EXPECT_TRUE(AnswerBox("^Connection lost$"));
  EXPECT_TRUE(WaitGone("^Connection lost$")) << "the answered box goes";
  std::string gen;
  ASSERT_NO_FATAL_FAILURE(Stored("zv_t_x.zpl", &gen));
  EXPECT_NE(gen.find("tit=\"Catalogue of t_x &amp; its kinds\""), std::string::npos) << gen.substr(0, 400);
  EXPECT_NE(gen.find(">Name &lt;full&gt;</txt>"), std::string::npos);
  EXPECT_NE(gen.find("setXml(defVals,\"kind\",\"A\");"), std::string::npos);
  EXPECT_EQ(Sh("xmllint --noout '" + pages + "/zv_t_x.zpl' 2>&1"), "");
  // The name's input: white, right of the labels, on the second row of the form.
  EXPECT_EQ(WaitPixel(g.x + 500, g.y + 233, 0xFFFFFF), 0xFFFFFFu) << "the catalogue form shows";
  Shot(g, "wizard-view-page");
  Quits(c, w);
}

}  // namespace
