// The page editor and the secondary windows in the whole client. Each test lays out a local
// folder of its own (the example pages, a frame page whose menu gives the editing commands
// shortcuts, and what the test changes), points config.zpl at it and drives the real program
// through xdotool. The window placement cases run on an X server of their own at 1920x1080.
// Every wait is bounded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ClientRun.h"
#include "support/SrvPeer.h"

namespace {

using namespace client_run;

const std::string kLocal = kDir + "/edit_local";

// The frame page of these tests: the page holder, a menu bar and the status bar, and the
// commands the tests give through shortcuts (save 4, source editor 19, reference window 48,
// exit 1, design mode on 16 and off 18, undo 5).
const char kFramePag[] = R"(<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Editing">
	<grp dim="1,-1,10,20" clr="30,30,40" bclr="236,238,242">
		<page id="pages" dim="-1,-1,10,10"/>
		<menuBar dim="-1,1,10,20"/>
		<statusBar dim="-1,1,10,17">
			<sttMnsj/>
		</statusBar>
	</grp>
	<menu>
		<menu name="File" hk="F">
			<menu name="Save" hk="S" macro="4" scut="Ctrl+S"/>
			<menu name="Source" hk="o" macro="19" scut="F6"/>
			<menu name="References" hk="R" macro="48" scut="F5"/>
			<menu name="Exit" hk="x" macro="1" scut="F12"/>
		</menu>
		<menu name="Edit" hk="E">
			<menu name="Design mode" hk="D" macro="16" scut="F7"/>
			<menu name="Leave design mode" hk="L" macro="18" scut="F8"/>
			<menu name="Undo" hk="U" macro="5" scut="Ctrl+Z"/>
		</menu>
	</menu>
</pag>
)";

// The local folder anew: every example page, the frame page above, and the reference
// window's Close (menu 51) with a shortcut of its own; the configured server and password
// as given.
void LayLocal(const std::string& startPag, const std::string& server = "127.0.0.1",
              const std::string& password = "") {
  Sh("rm -rf '" + kLocal + "' && mkdir -p '" + kLocal + "' && cp '" + kExamples + "'/*.zpl '" +
     kLocal + "/'");
  Spit(kLocal + "/zs_efrm.zpl", kFramePag);
  std::string ref = Slurp(kLocal + "/zs_edtrefer.zpl");
  const std::string close = "macro=\"51\"";
  if (const size_t at = ref.find(close); at != std::string::npos) {
    ref.insert(at + close.size(), " scut=\"F4\"");
  }
  Spit(kLocal + "/zs_edtrefer.zpl", ref);
  Spit(kProg + "/config.zpl",
       "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
       "<config xmlns=\"http://www.zelvarine.com/2003/ZSchema\">\n"
       "\t<start frame=\"_zs_efrm\" page=\"" + startPag + "\"/>\n"
       "\t<win dim=\"40,40,900,600\"/>\n"
       "\t<server pages=\"" + server + "\" local=\"" + kLocal + "\"/>\n"
       "\t<user name=\"USER\" password=\"" + password + "\" role=\"\" language=\"ENGLISH\"/>\n"
       "</config>\n");
  for (const char* f : {"fileMono", "configEdt.zpl", "configRef.zpl"}) {
    unlink((kProg + "/" + f).c_str());
  }
}

class EditorClientTest : public ::testing::Test {
public:
  void SetUp() override {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
};

// Design mode from the menu, three typed characters of which Ctrl+Z takes back the last,
// leaving design mode (the page is built again from its text), then the save command: the
// save stores the page only when its text passes the page schema, and the file it writes
// passes xmllint and holds the edit.
TEST_F(EditorClientTest, DesignModeTypingUndoAndLeavingItRebuildThePageWhoseTextSavesValid) {
  LayLocal("_edit.zpl");
  const std::string saved = kLocal + "/edit.zpl";
  const std::string before = Slurp(saved);  // the example as shipped, UTF-8
  ASSERT_EQ(before.find("Kqw"), std::string::npos);
  Client c("design", "");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty()) << "the frame window shows";
  c.Keys(w, "F7");
  c.Keys(w, "K q w");
  c.Keys(w, "ctrl+z");
  c.Keys(w, "F8");
  c.Keys(w, "ctrl+s");
  EXPECT_TRUE(WaitSh("iconv -f UTF-16 -t UTF-8 \"" + saved + "\" 2>/dev/null | grep -q Kq", 10))
      << "the save wrote the edited page";
  const std::string after = Utf8Of(saved);
  EXPECT_NE(after.find(">KqOrder<"), std::string::npos) << "typed at the start of the first text";
  EXPECT_EQ(after.find("Kqw"), std::string::npos) << "Ctrl+Z took back the last key only";
  EXPECT_EQ(system(("xmllint --noout '" + saved + "' 2>/dev/null").c_str()), 0);
  EXPECT_EQ(XPathIn(saved, "count(//*[local-name()='grp'][@id='order'])"), "1");
  EXPECT_EQ(XPathIn(saved, "count(//*[local-name()='grp'][@id='notes']/*[local-name()='grp'])"), "1")
      << "the nested group kept";
  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// In design mode a click places the caret where it was pressed: inside "Customer", on the
// second line of the order group (the page at the window's top left, as design mode lays it
// out without centring), and not at the start of the first text.
TEST_F(EditorClientTest, DesignModeClickPlacesTheCaretWhereItWasPressed) {
  LayLocal("_edit.zpl");
  const std::string saved = kLocal + "/edit.zpl";
  Client c("designclick", "");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  c.Keys(w, "F7");
  Sh("xdotool mousemove --window " + w + " 40 26 click 1");
  c.Keys(w, "K q");
  c.Keys(w, "F8");
  c.Keys(w, "ctrl+s");
  EXPECT_TRUE(WaitSh("iconv -f UTF-16 -t UTF-8 \"" + saved + "\" 2>/dev/null | grep -q Kq", 10))
      << "the save wrote the edited page";
  const std::string after = Utf8Of(saved);
  const size_t at = after.find("Kq");
  ASSERT_NE(at, std::string::npos);
  const size_t open = after.rfind('>', at), close = after.find('<', at);
  const std::string text = after.substr(open + 1, close - open - 1);
  EXPECT_NE(text.find("Cus"), std::string::npos) << "typed into \"Customer\": " << text;
  EXPECT_NE(text.find("mer"), std::string::npos) << text;
  EXPECT_EQ(after.find(">KqOrder<"), std::string::npos) << "not at the start of the first text";
  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// Copy and paste in design mode through the X clipboard of the real program, Ctrl+C and
// Ctrl+V coming from the menu of the design-mode bars page: the first line selected with
// Shift+End goes out as plain text and under the private target; pasted at the end of the line
// it stands twice in the page, and the page saved afterwards passes xmllint.
TEST_F(EditorClientTest, DesignModeCopyAndPasteGoThroughTheClipboard) {
  LayLocal("_edit.zpl");
  Client c("designclip", "");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  c.Keys(w, "F7");
  c.Keys(w, "shift+End ctrl+c");
  EXPECT_NE(Sh("xclip -selection clipboard -o -t TARGETS 2>/dev/null").find("&%$ORVATH95&%$"), std::string::npos)
      << "the private target listed";
  const std::string plain = Sh("xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null");
  EXPECT_NE(plain.find("10-2207"), std::string::npos) << plain;
  c.Keys(w, "End ctrl+v");
  c.Keys(w, "F8");
  c.Keys(w, "ctrl+s");
  const std::string saved = kLocal + "/edit.zpl";
  EXPECT_TRUE(WaitSh("test \"$(iconv -f UTF-16 -t UTF-8 '" + saved + "' 2>/dev/null | grep -o 10-2207 | wc -l)\" = 2", 10))
      << Utf8Of(saved);
  EXPECT_EQ(system(("xmllint --noout '" + saved + "' 2>/dev/null").c_str()), 0);
  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// The source editor from the menu on a 1920x1080 screen opens at 80 % of it, an eighth of its
// size in from the corner; both ways of ending the program with the editor open keep the
// editor's placement in configEdt.zpl.
TEST_F(EditorClientTest, TheEditorOpensAtItsScreenPlaceAndTheExitKeepsItInConfigEdt) {
  OwnX x;
  ASSERT_FALSE(x.Display().empty()) << "an X server of its own";
  const struct {
    const char* key;
    const char* note;
  } kExits[] = {
      {"F12", "menu command 1"},
      {"F3", "the start page's script, frn.exit(\"frame\")"},
  };
  for (const auto& row : kExits) {
    SCOPED_TRACE(row.note);
    LayLocal("_zs_ini.zpl");
    Client c("editor", x.Display());
    const std::string w = c.FrameShown();
    ASSERT_FALSE(w.empty());
    const std::string edt = c.Opened(w, "F6");
    ASSERT_FALSE(edt.empty()) << "the editor shows";
    EXPECT_EQ(WinInfo(c, edt), (std::vector<int>{192, 108, 1536, 864}));
    c.Keys(w, row.key);
    EXPECT_EQ(c.Wait(), 0) << "the program ended";
    EXPECT_EQ(c.SanitizerReport(), "");
    const std::string cfg = kProg + "/configEdt.zpl";
    ASSERT_TRUE(Exists(cfg)) << "the editor's placement saved on the way out";
    EXPECT_EQ(system(("xmllint --noout '" + cfg + "' 2>/dev/null").c_str()), 0);
    EXPECT_EQ(XPathIn(cfg, "string(//*[local-name()='win']/@dim)"), "192,108,1536,864");
  }
}

// The reference window's menu command 51 closes it, and configRef.zpl holds its placement.
TEST_F(EditorClientTest, MenuCommand51ClosesTheReferenceWindowWhichKeepsItsPlacement) {
  OwnX x;
  ASSERT_FALSE(x.Display().empty());
  LayLocal("_zs_ini.zpl");
  Client c("reference", x.Display());
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  const std::string ref = c.Opened(w, "F5");
  ASSERT_FALSE(ref.empty()) << "the reference window shows";
  const std::vector<int> place = WinInfo(c, ref);
  c.Keys(ref, "F4");
  EXPECT_TRUE(c.Closed(ref)) << "menu 51 closed it";
  EXPECT_TRUE(c.Running()) << "the frame goes on";
  const std::string cfg = kProg + "/configRef.zpl";
  ASSERT_TRUE(Exists(cfg));
  EXPECT_EQ(XPathIn(cfg, "string(//*[local-name()='win']/@dim)"),
            std::to_string(place[0]) + "," + std::to_string(place[1]) + "," +
                std::to_string(place[2]) + "," + std::to_string(place[3]));
  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// A page whose F1 runs a script ending the program; its eleventh line, the first statement
// of Quit, is the one to stop at.
const char kStopPag[] = R"zpl(<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Stop" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" bclr="255,255,255" OnF1="Quit()">
		<txt>F1 runs a script to stop in.</txt>
	</grp>
	<script><![CDATA[
class Main {
	var frn;
	fun Main { frn=new FRNT; }
	fun Quit() {
		frn.messageBar("going on");
		frn.exit("frame");
	}
}
]]></script>
</pag>
)zpl";

// A breakpoint set in the source editor and handed back with the text stops the page's
// script in the real engine: the editor opens in debug mode while the script waits. F5 there
// lets the script go on to frn.exit, which ends the program; F10 and F11 each run one
// statement: the first leaves the script waiting at frn.exit in the same editor, the second
// runs it.
TEST_F(EditorClientTest, ABreakpointStopOpensTheEditorInDebugModeWhereTheKeysRunTheScript) {
  const struct {
    const char* first;  // typed into the debug editor while the script waits; "" for none
    const char* last;   // the key that lets it reach frn.exit
  } kRows[] = {
      {"", "F5"},
      {"F10", "F10"},
      {"F11", "F11"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(std::string(row.first) + " " + row.last);
    LayLocal("_stop.zpl");
    Spit(kLocal + "/stop.zpl", kStopPag);
    Client c("stop", "");
    const std::string w = c.FrameShown();
    ASSERT_FALSE(w.empty());
    const std::string edt = c.Opened(w, "F6");
    ASSERT_FALSE(edt.empty()) << "the editor shows";
    c.Keys(edt, "ctrl+Home Down Down Down Down Down Down Down Down Down Down F9");
    ASSERT_TRUE(c.CloseBox(edt));
    ASSERT_TRUE(c.Closed(edt)) << "the editor closed, its text handed back";
    const std::string dbg = c.Opened(w, "F1");
    ASSERT_FALSE(dbg.empty()) << "the stop opened the editor";
    EXPECT_TRUE(c.Running()) << "the script waits at its breakpoint";
    if (*row.first) {
      c.Keys(dbg, row.first);
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      EXPECT_TRUE(c.Running()) << "the script waits at frn.exit";
      EXPECT_TRUE(c.Shown(dbg)) << "in the same editor";
    }
    c.Keys(dbg, row.last);
    EXPECT_EQ(c.Wait(), 0) << "the script ran frn.exit";
    EXPECT_EQ(c.SanitizerReport(), "");
  }
}

// Text typed in the source editor comes back to the page when the editor closes: the page
// is built from it, and the save command stores it.
TEST_F(EditorClientTest, TheEditorsTextComesBackToThePageWhenItCloses) {
  LayLocal("_stop.zpl");
  Spit(kLocal + "/stop.zpl", kStopPag);
  Client c("handback", "");
  const std::string w = c.FrameShown();
  ASSERT_FALSE(w.empty());
  const std::string edt = c.Opened(w, "F6");
  ASSERT_FALSE(edt.empty()) << "the editor shows";
  // A line break element before the fourth line's text.
  c.Keys(edt, "ctrl+Home Down Down Down Home");
  Sh("xdotool type --delay 80 '<br/>'");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(c.CloseBox(edt));
  ASSERT_TRUE(c.Closed(edt)) << "the text passed the editor's check";
  c.Keys(w, "ctrl+s");
  const std::string saved = kLocal + "/stop.zpl";
  EXPECT_TRUE(WaitSh("iconv -f UTF-16 -t UTF-8 \"" + saved + "\" 2>/dev/null | grep -q \"<br/>\"", 10))
      << "the page saved the text the editor handed back";
  EXPECT_EQ(XPathIn(saved, "count(//*[local-name()='grp']/*[local-name()='br'])"), "1");
  EXPECT_EQ(system(("xmllint --noout '" + saved + "' 2>/dev/null").c_str()), 0);
  ASSERT_TRUE(c.CloseBox(w));
  EXPECT_EQ(c.Wait(), 1);
  EXPECT_EQ(c.SanitizerReport(), "");
}

// The first session from the index on that sent a request with the opcode.
std::optional<PeerSession> SessionWith(SrvPeer& srv, size_t from, int op) {
  const std::vector<PeerSession> all = srv.Sessions();
  for (size_t i = from; i < all.size(); ++i)
    for (const PeerReq& r : all[i].reqs)
      if (r.op == op) return all[i];
  return std::nullopt;
}

// A page of a server other than the configured one, opened in the source editor and saved
// there with Ctrl+S: neither its read nor its save carries the stored password; a page of
// the configured server gets it on both. The two servers are the tests' own.
TEST_F(EditorClientTest, TheSourceEditorsSaveGivesThePasswordOnlyToTheConfiguredServer) {
  SrvPeer own, other;
  for (SrvPeer* p : {&own, &other}) {
    p->onPage = [](const PeerSession&, const PeerReq&) {
      PeerTree a;
      a.Add(u"ok", u"1");
      a.Add(u"bAutModif", u"1");
      return std::make_pair(
          std::u16string(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\""
                         u"http://www.zelvarine.com/2003/ZSchema\" tit=\"Remote\">\r"
                         u"<grp dim=\"1,1,10,20\"><txt>remote</txt></grp>\r</pag>"),
          a);
    };
  }
  const std::string ownSrv = "127.0.0.1:" + std::to_string(own.Port());
  const struct {
    SrvPeer* srv;
    bool named;  // the page is opened naming its server, as the address tool does
    const char16_t* password;
    const char* note;
  } kRows[] = {
      {&other, true, u"", "another server"},
      {&own, false, u"pw", "the configured server"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.note);
    LayLocal("_go.zpl", ownSrv, "pw");
    const std::string open = row.named ? "frn.open(\"order\",\"0\",\"127.0.0.1\",\"" +
                                             std::to_string(row.srv->Port()) + "\");"
                                       : "frn.open(\"order\");";
    Spit(kLocal + "/go.zpl",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
         "<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"Go\" dim=\"-1,-1,10,20\">\n"
         "\t<grp dim=\"-1,28,10,20\" bclr=\"255,255,255\" OnF1=\"Go()\"><txt>F1 opens the page.</txt></grp>\n"
         "\t<script><![CDATA[\nclass Main {\n\tvar frn;\n\tfun Main { frn=new FRNT; }\n"
         "\tfun Go() { " + open + " }\n}\n]]></script>\n</pag>\n");
    const size_t before = row.srv->SessionCount();
    Client c("twosrv", "");
    const std::string w = c.FrameShown();
    ASSERT_FALSE(w.empty());
    c.Keys(w, "F1");
    ASSERT_TRUE(row.srv->WaitFor([&] { return SessionWith(*row.srv, before, 1).has_value(); }, 15000))
        << "the page was read from its server";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const std::string edt = c.Opened(w, "F6");
    ASSERT_FALSE(edt.empty()) << "the editor shows";
    c.Keys(edt, "ctrl+End Return");
    c.Keys(edt, "ctrl+s");
    // The sessions of this run: the page read, then the editor's save.
    ASSERT_TRUE(row.srv->WaitFor([&] { return SessionWith(*row.srv, before, 4).has_value(); }, 15000))
        << "the save reached the server";
    const PeerSession saved = *SessionWith(*row.srv, before, 4);
    ASSERT_EQ(saved.loginTexts.size(), 4u);
    EXPECT_EQ(saved.loginTexts[0], u"USER");
    EXPECT_EQ(saved.loginTexts[1], row.password) << "the save's password";
    ASSERT_GE(saved.reqs.back().texts.size(), 2u);
    EXPECT_NE(saved.reqs.back().texts[1].find(u"remote"), std::u16string::npos) << "the editor's text";
    const std::optional<PeerSession> read = SessionWith(*row.srv, before, 1);
    ASSERT_TRUE(read.has_value()) << "the page came from the server";
    EXPECT_EQ(read->loginTexts.at(1), row.password) << "the read's password";
    ASSERT_TRUE(c.CloseBox(w));
    EXPECT_EQ(c.Wait(), 1);
    EXPECT_EQ(c.SanitizerReport(), "");
  }
}

}  // namespace
