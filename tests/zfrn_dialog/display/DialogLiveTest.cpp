// A dialog over a real opener window under Xvfb, driven with xdotool: Alt alone selects the
// first title of the page's menu bar, Right goes round the bar, Down opens the menu below its
// title where xwininfo finds it, Up goes round the items, a click on a leaf posts its action
// (here a nested dialog), and Escape closes each dialog through its opener's queue.
#include <gtest/gtest.h>

#include <string>

#include "support/ApiTblDouble.h"
#include "support/RecordingVnt2.h"
#include "support/TempDir.h"
#include "support/XmlTree.h"
#include "zapi_win/WinTest.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/GrpSubMenu.h"
#include "zfrn/pages/menu/UMenu.h"
#include "zfrn/pages/menu/VntSubMenu.h"
#include "zfrn/windows/dialogs/GrpVntDlg.h"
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
    const std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r" + xml;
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

}  // namespace
