// A dialog over a real opener window under Xvfb, driven with xdotool: Alt alone selects the
// first title of the page's menu bar, Right goes round the bar, Down opens the menu below its
// title where xwininfo finds it, Up goes round the items, a click on a leaf posts its action
// (here a nested dialog), and Escape closes each dialog through its opener's queue; a tool's
// tip shows below the pointer and goes when the pointer leaves the tool.
#include <gtest/gtest.h>

#include <string>

#include "support/ApiTblDouble.h"
#include "support/RecordingVnt2.h"
#include "support/TempDir.h"
#include "support/TestText.h"
#include "support/XmlTree.h"
#include "zapi_win/WinTest.h"
#include "zfrn_dialog/PagText.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/GrpSubMenu.h"
#include "zfrn/pages/menu/UMenu.h"
#include "zfrn/pages/menu/VntSubMenu.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/dialogs/GrpVntDlg.h"
#include "zfrn/windows/dialogs/VntToolTip.h"
#include "zfrn/windows/dialogs/VntDlg.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// An opener over a real platform window; its dialogs are the window base's. The platform
// deletes it when its platform window is destroyed.
class LiveOpener : public RecordingVnt2 {
public:
  ~LiveOpener() override {
    if (Frn().win && zwnd_) Frn().win->DelVnt(zwnd_);
  }
  void Attach(Zwnd* z) { zwnd_ = z; }
  int OpenDlg(const zchar* name, const zchar* caption, int maximise, EXml* arg) override {
    RecordingVnt2::OpenDlg(name, caption, maximise, arg);
    return Vnt2::OpenDlg(name, caption, maximise, arg);
  }
  // Its dialogs' captioned popups, owned by its platform window, as a page window makes them.
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int w, int h,
                  VntZ* sink) override {
    RecordingVnt2::NvoWndDlg(mode, caption, x, y, w, h, sink);
    return Frn().win->NvoVntPopup(caption, x, y, w, h, sink, zwnd_);
  }
};

// The upper-left corner xwininfo reports for a window.
bool ScreenCorner(Zwnd* z, int* x, int* y) {
  const std::string out = RunToolServed(
      {"xwininfo", "-id", std::to_string(XidOf(static_cast<Zwnd2*>(z)))});
  const size_t ax = out.find("Absolute upper-left X:");
  const size_t ay = out.find("Absolute upper-left Y:");
  if (ax == std::string::npos || ay == std::string::npos) return false;
  *x = std::stoi(out.substr(ax + 22));
  *y = std::stoi(out.substr(ay + 22));
  return true;
}

// The centre of an element in screen coordinates, its window's client at (cx, cy).
void ClickAt(int cx, int cy, Base* e) {
  int x = 0, y = 0, w = 0, h = 0;
  Base::GetWndBox(e, &x, &y, &w, &h);
  RunTool({"xdotool", "mousemove", std::to_string(cx + x + w / 2),
           std::to_string(cy + y + h / 2), "click", "1"});
}

class DialogLiveTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    if (!HaveTool("xdotool") || !HaveTool("xwininfo")) GTEST_SKIP() << "xdotool or xwininfo missing";
    saved_ = Frn();
    Frn().api = api_.Tbl();
    Frn().win = mgr_.get();
    Frn().xml = &LinkedXml();
    Frn().tipMaker = NvoVntToolTip;
    opener_ = new LiveOpener;
    opener_->Attach(mgr_->NvoVntPopup(u"opener", 40, 40, 640, 480, opener_, nullptr));
    opener_->cfg[u"server/local"] = dir_.Wide("");
    opener_->SetFocusMark(1);
    opener_->GetZwnd()->Show(1);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      WinTest::TearDown();  // destroys what is left; the platform deletes those windows
      Frn() = saved_;
      return;
    }
    WinTest::TearDown();
  }
  void Page(const std::string& name, const std::u16string& xml) {
    const std::u16string text = PagFileTxt(xml);
    api_.tbl.TxtSave(dir_.Wide(name + ".zpl").c_str(), text.c_str(), 0);
  }
  static bool Key(const char* name) { return RunTool({"xdotool", "key", name}) == 0; }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
  FrnCtx saved_;
  TempDir dir_;
  LiveOpener* opener_ = nullptr;
};

TEST_F(DialogLiveTest, ThePagesMenuBarTakesTheRealKeyboardAndMouse) {
  Page("dlg", u"<pag tit='Orders' dim='0,0,10,20'><grp dim='30,10,10,20'/>"
              u"<menu><menu name='File'><menu name='Open' macro='31'/>"
              u"<menu name='More' dialog='_inner'/><menu name='Exit' macro='1'/></menu>"
              u"<menu name='Edit'><menu name='Copy' macro='33'/></menu></menu></pag>");
  Page("inner", u"<pag tit='Inner'/>");
  ASSERT_EQ(opener_->Vnt2::OpenDlg(u"_dlg", nullptr, 0, nullptr), 1);
  auto* dlg = dynamic_cast<VntDlg*>(opener_->GetChild());
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(dlg->GetZwnd())));
  GrpMenu* bar = dlg->GetRoot()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  auto title = [&](size_t i) { return dynamic_cast<UMenu*>(bar->GetChildAt(i)); };
  ASSERT_TRUE(RunUntil([&] { return title(0)->W > 0; })) << "the dialog painted its bar";

  ASSERT_TRUE(Key("alt"));
  EXPECT_TRUE(RunUntil([&] { return title(0)->IsSelected() == 1; })) << "Alt alone";
  ASSERT_TRUE(Key("Right"));
  EXPECT_TRUE(RunUntil([&] { return title(1)->IsSelected() == 1; }));
  ASSERT_TRUE(Key("Right"));
  EXPECT_TRUE(RunUntil([&] { return title(0)->IsSelected() == 1; }))
      << "Right on the last title goes round to the first";

  ASSERT_TRUE(Key("Down"));
  ASSERT_TRUE(RunUntil([&] { return title(0)->GetPopup() != nullptr; }));
  VntSubMenu* popup = title(0)->GetPopup();
  int dx = 0, dy = 0, px = 0, py = 0;
  ASSERT_TRUE(ScreenCorner(dlg->GetZwnd(), &dx, &dy));
  ASSERT_TRUE(RunUntil([&] { return ScreenCorner(popup->GetZwnd(), &px, &py) && px > 0; }));
  int tx = 0, ty = 0, tw = 0, th = 0;
  Base::GetWndBox(title(0), &tx, &ty, &tw, &th);
  EXPECT_EQ(px, dx + tx + 1) << "the popup starts at the title's left edge";
  EXPECT_EQ(py, dy + ty + th - 2) << "just below the title";

  GrpSubMenu* items = popup->GetGrp();
  auto selected = [&] {
    for (size_t i = 0; i < items->GetChildCnt(); ++i) {
      if (items->GetChildAt(i)->GetFocus()) return static_cast<int>(i);
    }
    return -1;
  };
  EXPECT_EQ(selected(), 0) << "opened with its first item selected";
  ASSERT_TRUE(Key("Up"));
  EXPECT_TRUE(RunUntil([&] { return selected() == 2; })) << "Up on the first item goes round";

  ClickAt(px, py, items->GetChildAt(1));
  ASSERT_TRUE(RunUntil([&] { return dynamic_cast<VntDlg*>(dlg->GetChild()) != nullptr; }))
      << "the leaf's dialog opens over the dialog";
  EXPECT_EQ(title(0)->GetPopup(), nullptr) << "the action closed the menu first";
  auto* inner = static_cast<VntDlg*>(dlg->GetChild());
  EXPECT_EQ(dlg->IsModal(), 0) << "a dialog over a dialog is no message box";

  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(inner->GetZwnd())));
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(RunUntil([&] { return dlg->GetChild() == nullptr; }, 10000));
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(dlg->GetZwnd())));
  ASSERT_TRUE(Key("Escape"));
  EXPECT_TRUE(RunUntil([&] { return opener_->GetChild() == nullptr; }, 10000))
      << "Escape that nothing takes closes the dialog through its opener";
  RunFor(50);
}

TEST_F(DialogLiveTest, AToolsTipShowsBelowThePointerAndGoesWhenThePointerLeaves) {
  Page("dlg", u"<pag dim='0,0,10,20'><grp dim='30,10,10,20'/>"
              u"<tools><tool name='save' img='_save' tooltip='Save the order' macro='4'/></tools>"
              u"</pag>");
  ASSERT_EQ(opener_->Vnt2::OpenDlg(u"_dlg", nullptr, 0, nullptr), 1);
  auto* dlg = dynamic_cast<VntDlg*>(opener_->GetChild());
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(dlg->GetZwnd())));
  Base* tool = dlg->GetRoot()->GetToolBar()->GetChildAt(0);
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(RunUntil([&] { return tool->W > 0; })) << "the dialog painted its tool bar";
  int dx = 0, dy = 0, x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(ScreenCorner(dlg->GetZwnd(), &dx, &dy));
  Base::GetWndBox(tool, &x, &y, &w, &h);
  const int mx = dx + x + w / 2, my = dy + y + h / 2;
  RunTool({"xdotool", "mousemove", std::to_string(mx - 1), std::to_string(my)});
  RunTool({"xdotool", "mousemove", std::to_string(mx), std::to_string(my)});
  ASSERT_TRUE(RunUntil([&] { return dlg->IsTipShown() != 0; }, 5000)) << "after its delay";
  int tx = 0, ty = 0;
  const zchar* text = nullptr;
  dlg->GetTipShown(&tx, &ty, &text);
  EXPECT_EQ(U16(text), u"Save the order");
  EXPECT_EQ(tx, mx) << "at the pointer";
  EXPECT_EQ(ty, my + 21) << "21 below it";
  RunFor(200);
  EXPECT_EQ(dlg->HasFocus(), 1) << "the tip takes no focus";

  Base* pag = dlg->GetRoot()->Page();
  int px = 0, py = 0, pw = 0, ph = 0;
  Base::GetWndBox(pag, &px, &py, &pw, &ph);
  // The first move reaches the tool alone, which holds the mouse while hovered and lets go.
  for (int step = 0; step < 2; ++step) {
    RunTool({"xdotool", "mousemove", std::to_string(dx + px + pw / 2 + step),
             std::to_string(dy + py + ph / 2)});
    RunFor(50);
  }
  EXPECT_TRUE(RunUntil([&] { return dlg->IsTipShown() == 0; })) << "the tip window went once";
  RunFor(100);
}

}  // namespace
