// Copy and paste in design mode through the X clipboard: a nested group round-trips through
// the private target that xclip lists, the plain text goes out as UTF-8, and blocks another
// program puts under the private target are refused whole.
#include <signal.h>
#include <sys/wait.h>

#include "zapi_win/WinTest.h"
#include "zapi/win/Clipboard.h"
#include "zfrn_vedit/VeditFixture.h"

namespace {

// A platform window whose clipboard is the real one.
class ClipZwnd : public RecordingZwnd {
public:
  // Copies go to the real clipboard in place of the recording one, with the format passed on
  // unchanged.
  int SetClipTxt(const void* data, int length, int format) override {
    return ClipWrite(data, length, format);
  }
  // The object keeps ownership of the text it returns. The pointer holds only until the next call,
  // which replaces last_.
  const zchar* GetClipTxt(int privateFormat) override {
    last_ = ClipRead(privateFormat != 0);
    return last_.get();
  }

private:
  std::unique_ptr<zchar[]> last_;
};

class ClipVnt2 : public RecordingVnt2 {
public:
  ClipVnt2() { zwnd_ = &clip; }
  ClipZwnd clip;
};

class VeditClipWinTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so it has to be asked about
    // here before going on.
    if (IsSkipped()) return;
    if (!HaveTool("xclip")) GTEST_SKIP() << "xclip is missing";
    saved_ = Frn();
    Frn().api = api.Tbl();
    Frn().win = &win;
  }
  void TearDown() override {
    StopOwner();
    // The page goes while the test's own context is still in place, because it was built and laid
    // out under it.
    pag.reset();
    Frn() = saved_;
    WinTest::TearDown();
  }

  // A page of real groups whose first child is the group holding content.
  Grupo* Make(const std::u16string& content) {
    XmlDct doc;
    EXPECT_TRUE(doc.Parse((u"<pag><grp dim='-1,8,10,20' unfont='0'>" + content + u"</grp></pag>").c_str(), 1));
    pag = std::make_unique<PagZ>(0, nullptr, &wnd, nullptr);
    pag->LoadXml(doc.GetChild(0), 0);
    pag->EdtRootFlag = 1;
    pag->W = 400;
    pag->H = 200;
    pag->Layout(nullptr);
    return static_cast<Grupo*>(pag->GetChildAt(0));
  }
  static void CaretAt(Base* g, size_t i, int pos) {
    g->SetCaretState(0);
    if (BaseE* e = dynamic_cast<BaseE*>(g->GetChildAt(i))) e->SetCaretPos(pos);
  }
  std::string Paste(const char* target = nullptr) {
    std::vector<std::string> argv = {"xclip", "-selection", "clipboard", "-o"};
    if (target) argv.insert(argv.end(), {"-t", target});
    return RunToolServed(argv);
  }
  // xclip owns the clipboard with these bytes under the private target.
  void CopyPrivate(const std::string& bytes) {
    StopOwner();
    GtkClipboard* c = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_clear(c);
    RunFor(20);
    owner_ = StartTool({"xclip", "-quiet", "-selection", "clipboard", "-i", "-t", kPrivateFormat}, bytes);
    ASSERT_GT(owner_, 0);
    GdkAtom want = gdk_atom_intern(kPrivateFormat, FALSE);
    // xclip takes the clipboard some time after it starts; pasting before the target is offered
    // would read nothing.
    ASSERT_TRUE(RunUntil([&] { return gtk_clipboard_wait_is_target_available(c, want); }));
  }
  void StopOwner() {
    // The test for a positive id matters: kill with 0 signals the caller's whole process group,
    // and with -1 every process it may signal.
    if (owner_ > 0) {
      kill(owner_, SIGTERM);
      waitpid(owner_, nullptr, 0);
    }
    owner_ = 0;
  }

  ApiTblDouble api;
  ElmTestWin win;
  ClipVnt2 wnd;
  std::unique_ptr<PagZ> pag;
  FrnCtx saved_;
  int owner_ = 0;
};

TEST_F(VeditClipWinTest, ANestedGroupRoundTripsThroughThePrivateTarget) {
  Grupo* grp = Make(u"<txt>a</txt><grp dim='3,1,10,20' bclr='1,2,3'><txt>in</txt>"
                    u"<grp dim='2,1,10,20'><txt>d\u00e9ep</txt></grp></grp><txt>t\u20acil</txt>");
  CaretAt(grp, 2, -1);
  // The selection runs from child 1 to the caret at the end of child 2. The text's anchor at 0
  // takes in all of its characters, so the copy holds the nested group and the whole last text.
  static_cast<Texto*>(grp->GetChildAt(2))->Anchor = 0;
  grp->Anchor = 1;
  EXPECT_EQ(grp->CopyEdt(), 1);
  const std::string targets = Paste("TARGETS");
  EXPECT_NE(targets.find(kPrivateFormat), std::string::npos) << targets;
  const std::string text = Paste();
  // The literal is split after the escape because a hex escape takes every hex digit that follows,
  // and the "e" of "ep" is one.
  EXPECT_NE(text.find("d\xc3\xa9" "ep"), std::string::npos) << "UTF-8: " << text;
  EXPECT_NE(text.find("t\xe2\x82\xac" "il"), std::string::npos) << "UTF-8: " << text;

  // The selection is dropped and the caret set to the end, so the paste adds the copy behind the
  // original and child 3 is the pasted group.
  grp->Anchor = -1;
  BaseE::ClrSel(grp);
  CaretAt(grp, 2, -1);
  EXPECT_EQ(grp->PasteEdt(), 1);
  EXPECT_EQ(VeditFlow(grp),
            u"\"a\" [\"in\" [\"d\u00e9ep\"]] \"t\u20acil\" [\"in\" [\"d\u00e9ep\"]] \"t\u20acil\"");
  EXPECT_EQ(U16(grp->GetChildAt(3)->OwnAtt(u"bclr")), u"1,2,3");
}

TEST_F(VeditClipWinTest, BlocksFromAnotherProgramAreRefusedWhole) {
  Grupo* grp = Make(u"<txt>ab</txt><grp dim='2,1,10,20'><txt>in</txt></grp>");
  // The blocks are byte copies, so they outlive the page they were made from, which the loop
  // replaces.
  const std::vector<DamagedBlock> rows = DamagedBlocks(grp);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    grp = Make(u"<txt>XY</txt>");
    CaretAt(grp, 0, -1);
    CopyPrivate(r.block);
    // A result of 1 doesn't mean that something was inserted; the flow below shows whether it was.
    EXPECT_EQ(grp->PasteEdt(), 1);
    EXPECT_EQ(VeditFlow(grp), u"\"XY\"") << "only the plain text, of which there is none";
  }
}

}  // namespace
