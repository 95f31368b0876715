// Frame commands addressed to a dialog window: a script of a window the dialog owns reaches
// the dialog's page through FRNTP, and a dialog page that renames itself retitles its caption.
#include <memory>

#include "BridgeFixture.h"
#include "support/RecordingZwnd.h"
#include "support/TempDir.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/dialogs/GrpVntDlg.h"
#include "zfrn/windows/dialogs/VntDlg.h"
#include "zfrn/xml/SchemaText.h"

namespace {

// A platform window that keeps the caption it is given.
class CaptionZwnd : public RecordingZwnd {
public:
  int SetTxt(const zchar* text) override {
    RecordingZwnd::SetTxt(text);
    caption = text ? text : u"";
    return 1;
  }
  std::u16string caption;
};

// An opener whose dialogs get captioned platform windows of the test.
class DlgOpener : public RecordingVnt2 {
public:
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int w, int h,
                  VntZ* sink) override {
    RecordingVnt2::NvoWndDlg(mode, caption, x, y, w, h, sink);
    return &dlgWnd;
  }
  CaptionZwnd dlgWnd;
};

class DialogCmdTest : public BridgeTest {
protected:
  void SetUp() override {
    BridgeTest::SetUp();
    opener.cfg[u"server/local"] = FromUtf8(dir.Path());
  }
  void TearDown() override {
    wnd.SetOwner(nullptr);
    dlg.reset();
    BridgeTest::TearDown();
  }
  // Opens a dialog on a page of that body whose script's functions are given.
  VntDlg* Open(const std::u16string& body, const std::u16string& funs) {
    const std::u16string text =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\"" +
        std::u16string(kPageNamespace) + u"\" tit=\"Orders\">" + body +
        u"<script><![CDATA[class Main { var frn; fun Main { frn=new FRNT; frn.set(\"ran\", \"1\"); } " + funs +
        u" }]]></script></pag>";
    api.tbl.TxtSave(dir.Wide("dlg.zpl").c_str(), text.c_str(), 0);
    dlg = std::make_unique<VntDlg>(400, 300, u"_dlg", nullptr, nullptr, nullptr, nullptr, &opener);
    return dlg.get();
  }
  PagZ* DlgPag() { return dlg->GetRoot()->Page(); }

  TempDir dir;
  DlgOpener opener;
  std::unique_ptr<VntDlg> dlg;
};

TEST_F(DialogCmdTest, AScriptOfAWindowTheDialogOwnsRunsCommandsOnTheDialogsPage) {
  Open(u"<grp id=\"g\" dim=\"10,2,10,20\"/>", u"");
  ASSERT_NE(DlgPag()->ScrObj, nullptr) << "the dialog's page script compiled";
  wnd.SetOwner(dlg.get());
  MakePage(u"y=new FRNTP; y.set(\"name\", \"Ana\"); x=y.get(\"name\"); frn.set(\"seen\", x); "
           u"y.setAtt(\"g\", \"bclr\", \"#00FF00\"); x=y.PagePrm(\"tit\"); frn.set(\"tit\", x);");
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"name", DlgPag()), u"Ana") << "the dialog's page took the value";
  EXPECT_EQ(Var(u"name"), u"(none)") << "the calling page did not";
  EXPECT_EQ(Var(u"seen"), u"Ana") << "and answered it back";
  Base* g = Base::FindElmById(DlgPag(), u"g");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(std::u16string(g->OwnAtt(u"bclr")), u"#00FF00");
  EXPECT_EQ(Var(u"tit"), u"Orders") << "window commands act on the dialog";
}

TEST_F(DialogCmdTest, ADialogPageThatRenamesItselfRetitlesItsCaption) {
  Open(u"", u"fun Retitle() { frn.setPagePrm(\"tit\", \"Orders 2\"); }");
  EXPECT_EQ(opener.dlgWnd.caption, u"Orders");
  ASSERT_EQ(Call(DlgPag(), u"Retitle()"), 1);
  EXPECT_EQ(opener.dlgWnd.caption, u"Orders 2");
}

// The dialog's page is read from the local page folder: its Main runs as the dialog opens,
// and a setting it changes is kept, as the installation's own settings pages need.
TEST_F(DialogCmdTest, TheDialogPagesMainRunsAtOpenAndItsLocalPageKeepsItsSettings) {
  Open(u"", u"fun Save() { frn.configSet(\"user\", \"name\", \"ana\"); }");
  EXPECT_EQ(Var(u"ran", DlgPag()), u"1") << "Main ran when the dialog opened";
  ASSERT_EQ(Call(DlgPag(), u"Save()"), 1);
  const auto saved = opener.CallsOf("SetCfg");
  ASSERT_EQ(saved.size(), 1u) << "the opener's configuration takes it";
  EXPECT_NE(saved[0].find(u"user|name|ana"), std::u16string::npos) << ToUtf8(saved[0]);
}

}  // namespace
