// The source editor's page commands: the check that puts the caret on the error, opening a
// page by name, the new page beside the current one, saving through a session of the
// window's engine, and saving under another name.
#include <string>
#include <vector>

#include "EdtFixture.h"
#include "db/MnjZdbs.h"
#include "support/RecordingMnjScr.h"
#include "support/RecordingZdbs.h"
#include "support/TempDir.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/debug/ScrDebug2.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// Runs the editor's check, new, open, save and save-as commands with doubles in place of the
// script engine and the storage session. A save asks the manager in Frn().zdbs for a session, logs
// in, stores the page text as the XML writer forms it, and hands the session back; the doubles
// record these calls for the tests to compare. Checking reports its result through the caret, and
// the page's name and path follow whichever command changed them.
const std::u16string kNs = u"http://www.zelvarine.com/2003/ZSchema";
const std::u16string kValid = u"<pag xmlns=\"" + kNs + u"\">\r<grp dim=\"1,1,10,20\"/>\r</pag>";

// The hook installed in SetUp captures nothing, so it reaches the current test's scr through this
// pointer. It is set only between SetUp and TearDown, because scr goes away with the fixture.
RecordingMnjScr* g_scr = nullptr;

// A session that also records its login.
class LoginZdbs : public RecordingZdbs {
public:
  std::vector<std::u16string> logins;  // user|password|role|language
  int keptAnswer = 0;                  // what *kept receives
  void SetLogin(const zchar* u, const zchar* p, const zchar* r, const zchar* l) override {
    logins.push_back(std::u16string(u) + u"|" + p + u"|" + r + u"|" + l);
  }
  int PutFile(const zchar* location, const zchar* text, int count, const zchar* ext, int keep,
              int* kept) override {
    // Callers may pass no kept. The answer is written before the base call, so it reaches the
    // caller only as long as the base leaves *kept alone.
    if (kept) *kept = keptAnswer;
    return RecordingZdbs::PutFile(location, text, count, ext, keep, kept);
  }
};

// Hands out its one session for the engines it knows; records what it was asked.
class MgrDouble : public MnjZdbs {
public:
  LoginZdbs ses;
  bool give = true;
  std::vector<int> engines;
  int dels = 0;
  Zdbs* NvoZdbs(int engine) override {
    engines.push_back(engine);
    return give ? &ses : nullptr;
  }
  // Only counts: the session is a member, so it must not be deleted, and its recorded logins and
  // puts stay readable after the editor has handed it back.
  void DelZdbs(Zdbs*) override { ++dels; }
};

class EdtPagTest : public EdtTest {
protected:
  void SetUp() override {
    EdtTest::SetUp();
    g_scr = &scr;
    SetGetMnjScr([]() -> MnjScr* { return g_scr; });
    // Has to follow the base SetUp, which saves the whole Frn() first. The saved copy then holds
    // no pointer to mgr, and the base TearDown removes this one by restoring it.
    Frn().zdbs = &mgr;
  }
  void TearDown() override {
    SetGetMnjScr(nullptr);
    g_scr = nullptr;
    EdtTest::TearDown();
  }
  RecordingMnjScr scr;
  MgrDouble mgr;
};

// ---- Checking -----------------------------------------------------------------------------

TEST_F(EdtPagTest, CheckPag_PutsTheCaretOnTheFirstError) {
  const std::u16string head = u"<pag xmlns=\"" + kNs + u"\">\r";
  const std::u16string script = head + u"<grp dim=\"1,1,10,20\"/>\r<script>class Main { x = ; }</script>\r</pag>";
  // An XML error puts the caret one past the offending element's "<", at head.size() + 1. A script
  // error is reported relative to the script's own text, so the engine's position 4 is added to
  // the offset of "class", where that text begins in the page.
  struct Row {
    std::u16string text;
    int ok;
    size_t caret;  // where the caret goes on failure
    const char* note;
  } rows[] = {
      {kValid, 1, 0, "a valid page"},
      {head + u"<bogus/>\r</pag>", 0, head.size() + 1, "an element the page schema does not admit"},
      {head + u"<grp/>\r</pag>", 0, head.size() + 1, "a group without its dim"},
      {script, 0, script.find(u"class") + 4, "a script that does not compile"},
  };
  scr.failWhenContains = u"x = ;";
  scr.parsePos = 4;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Open(r.text);
    // A starting place that no failing row expects, so a valid page also proves that the check
    // leaves the caret alone.
    edt->GetDoc()->SetCaret(3);
    EXPECT_EQ(edt->CheckPag(r.text.c_str()), r.ok);
    EXPECT_EQ(static_cast<size_t>(Caret()), r.ok ? 3 : r.caret);
  }
  EXPECT_EQ(edt->CheckPag(u""), 0) << "an empty text is no page";
  EXPECT_EQ(edt->CheckPag(nullptr), 0);
}

// ---- New page -----------------------------------------------------------------------------

TEST_F(EdtPagTest, NewPag_LiesBesideTheCurrentPageAndCannotBeUndone) {
  struct Row {
    const zchar* path;
    const zchar* now;
    const char* note;
  } rows[] = {
      {u"pages/sales/order.zpl", u"pages/sales/NewPage.zpl", "the folder part is kept"},
      {u"pages\\sales\\order.zpl", u"pages\\sales\\NewPage.zpl", "backslashes too"},
      {u"C:order.zpl", u"C:NewPage.zpl", "a drive without a folder"},
      {u"order.zpl", u"NewPage.zpl", "no folder"},
      {u"", u"NewPage.zpl", "no path"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    owner.path = r.path;
    Open(kValid);
    // Opening the editor may set a title too; clearing here leaves just the calls NewPag makes.
    wnd.calls.clear();
    edt->NewPag();
    EXPECT_EQ(edt->GetPagName(), u"NewPage");
    EXPECT_EQ(edt->GetPagPath(), r.now);
    EXPECT_EQ(edt->GetDoc()->Undo(), 0);
    EXPECT_EQ(wnd.CallsOf("SetTitle"), std::vector<std::u16string>{u"SetTitle|NewPage"});
    EXPECT_NE(Txt().find(u"<pag"), std::u16string::npos) << "the template";
  }
  owner.path = std::u16string(600, u'd') + u"/order.zpl";
  Open(kValid);
  edt->NewPag();
  EXPECT_EQ(edt->GetPagPath(), u"NewPage.zpl") << "a folder too long for the path is dropped";
}

// ---- Opening ------------------------------------------------------------------------------

TEST_F(EdtPagTest, OpenPag_ShowsTheWrittenPageWithAnEmptyHistory) {
  TempDir dir;
  wnd.progDir = FromUtf8(dir.Path());
  // The script is stored with an escaped "<", while the editor is expected to show it as CDATA.
  // That difference proves the page was parsed and written anew, not copied from the file.
  ASSERT_EQ(api.tbl.TxtSave((wnd.progDir + u"/menu.zpl").c_str(),
                            (u"<pag xmlns=\"" + kNs + u"\"><grp dim=\"1,1,10,20\"/><script>a&lt;b</script></pag>").c_str(), 0),
            1);
  Open(kValid);
  // Puts a step into the history, so the later Undo() returning 0 shows that opening the page
  // emptied it.
  Type(u"x");
  wnd.calls.clear();
  EXPECT_EQ(edt->OpenPag(u"_menu"), 1);
  EXPECT_NE(Txt().find(u"<script><![CDATA[a<b]]></script>"), std::u16string::npos)
      << "as the writer writes it";
  EXPECT_EQ(Caret(), 0);
  EXPECT_EQ(edt->GetDoc()->Undo(), 0);
  EXPECT_EQ(edt->GetPagPath(), wnd.progDir + u"/menu.zpl");
  EXPECT_EQ(edt->GetPagName(), edt->GetPagPath()) << "the name as loading resolved it";
  EXPECT_EQ(wnd.CallsOf("SetTitle"), std::vector<std::u16string>{u"SetTitle|" + edt->GetPagPath()});
}

TEST_F(EdtPagTest, OpenPag_AMissingPageShowsTheNotFoundPageAndDebugModeOpensNothing) {
  TempDir dir;
  wnd.progDir = FromUtf8(dir.Path());
  Open(kValid);
  edt->OpenPag(u"_nothere");
  EXPECT_NE(Txt().find(u"P\u00e1gina no encontrada"), std::u16string::npos);
  ScrDebug2 dbg;
  Open(kValid, 1, 400, 160, nullptr, &dbg);
  EXPECT_EQ(edt->OpenPag(u"_nothere"), 1);
  // The call answers 1 although nothing was opened; the text is the old one plus the break with
  // which the document closes its last line.
  EXPECT_EQ(Txt(), kValid + u"\r");
}

// The page of the window the editor came from takes the name of what the editor shows, with
// forward slashes, whichever command changed it.
TEST_F(EdtPagTest, OpenNewAndSaveAs_RenameTheOpenersPage) {
  TempDir dir;
  wnd.progDir = FromUtf8(dir.Path());
  ASSERT_EQ(api.tbl.TxtSave((wnd.progDir + u"/menu.zpl").c_str(), kValid.c_str(), 0), 1);
  PagZ opener(0, nullptr, &owner, nullptr);
  owner.root = &opener;
  Open(kValid);
  edt->OpenPag(u"_menu");
  EXPECT_EQ(opener.PagName, wnd.progDir + u"/menu.zpl") << "the resolved name";
  edt->NewPag();
  EXPECT_EQ(opener.PagName, wnd.progDir + u"/NewPage.zpl") << "the new page's path";
  edt->SavePagAs(u"sales\\offer", 0, nullptr);
  EXPECT_EQ(opener.PagName, u"//127.0.0.1/sales/offer.zpl") << "the saved path, slashes turned";
  // The owner belongs to the fixture and outlives the local opener, so its pointer is cleared
  // before opener is destroyed.
  owner.root = nullptr;
}

// ---- Saving -------------------------------------------------------------------------------

TEST_F(EdtPagTest, SavePag_StoresTheNormalisedTextThroughASessionOfTheEngine) {
  wnd.ownCnc = true;
  wnd.cfg = {{u"server/eng", u"3"},    {u"user/name", u"ana"}, {u"user/password", u"pw"},
             {u"user/role", u"boss"},  {u"user/language", u"es"}};
  // Single quotes and an escaped "<" make the typed text differ from the writer's form, so storing
  // it unchanged would fail the test.
  Open(u"<pag xmlns=\"" + kNs + u"\"><grp dim='1,1,10,20'/><script>a&lt;b</script></pag>");
  mgr.ses.keptAnswer = 1;
  int exists = 0;
  EXPECT_EQ(edt->SavePag(1, &exists), 1);
  EXPECT_EQ(mgr.engines, std::vector<int>{3});
  EXPECT_EQ(mgr.ses.logins, std::vector<std::u16string>{u"ana|pw|boss|es"});
  ASSERT_EQ(mgr.ses.puts.size(), 1u);
  EXPECT_EQ(mgr.ses.puts[0].location, u"//127.0.0.1/sales/order.zpl");
  EXPECT_NE(mgr.ses.puts[0].text.find(u"<script><![CDATA[a<b]]></script>"), std::u16string::npos)
      << "the text as the writer writes it";
  EXPECT_EQ(mgr.ses.puts[0].count, -1);
  EXPECT_EQ(mgr.ses.puts[0].keep, 1);
  EXPECT_EQ(exists, 1) << "the session's answer reaches the caller";
  EXPECT_EQ(mgr.dels, 1);
}

TEST_F(EdtPagTest, SavePag_NeverStoresAnInvalidTextOrWithoutASession) {
  wnd.ownCnc = true;
  Open(u"<pag xmlns=\"" + kNs + u"\"><bogus/></pag>");
  EXPECT_EQ(edt->SavePag(0, nullptr), 0);
  EXPECT_TRUE(mgr.ses.puts.empty());
  // The count shows that the session is taken even though the text turns out invalid, so the
  // failing path has to give it back as well.
  EXPECT_EQ(mgr.dels, 1) << "the session goes back in every case";
  Open(kValid);
  mgr.give = false;
  EXPECT_EQ(edt->SavePag(0, nullptr), 0);
  // The count runs on over the three saves of this test: it is still the 1 from the invalid page.
  EXPECT_EQ(mgr.dels, 1) << "no session was made, so none goes back";
  Frn().zdbs = nullptr;
  EXPECT_EQ(edt->SavePag(0, nullptr), 0) << "no session manager";
}

TEST_F(EdtPagTest, SavePagAs_ResolvesANewNameAndKeepsTheCurrentOnesPath) {
  wnd.ownCnc = true;
  Open(kValid);
  // This is the name the owner already gave the page, so the path it came with stays; the next
  // name gets a path built for it, with server and extension added.
  EXPECT_EQ(edt->SavePagAs(u"sales/order", 0, nullptr), 1);
  EXPECT_EQ(edt->GetPagPath(), u"//127.0.0.1/sales/order.zpl") << "the same name: no new path";
  EXPECT_EQ(edt->SavePagAs(u"sales/offer", 0, nullptr), 1);
  EXPECT_EQ(edt->GetPagName(), u"sales/offer");
  EXPECT_EQ(edt->GetPagPath(), u"//127.0.0.1/sales/offer.zpl");
  ASSERT_EQ(mgr.ses.puts.size(), 2u);
  EXPECT_EQ(mgr.ses.puts[1].location, u"//127.0.0.1/sales/offer.zpl");
}

}  // namespace
