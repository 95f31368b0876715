// The progress window over real platform windows under Xvfb: made at its first place and
// size, moved over the progress item of a status bar while work runs, hidden when it ends,
// and forgotten by its item when the platform destroys it.
#include <gtest/gtest.h>

#include <memory>

#include "support/ApiTblDouble.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingVnt2.h"
#include "support/XmlTree.h"
#include "zapi_win/WinTest.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/pages/status/ObjStt.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/windows/progress/VntProg.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// A framework window over a real popup; the platform deletes it with its native window.
class HostWnd : public RecordingVnt2 {
public:
  ~HostWnd() override {
    if (zwnd_ != &zwnd && Frn().win) Frn().win->DelVnt(zwnd_);
  }
  void Attach(Zwnd* z) { zwnd_ = z; }
};

class ProgressLiveTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    saved_ = Frn();
    Frn().api = api_.Tbl();
    Frn().win = mgr_.get();
    Frn().xml = &LinkedXml();
    host_ = new HostWnd;
    host_->Attach(mgr_->NvoVntPopup(u"bar", 40, 40, 600, 200, host_, nullptr));
    host_->GetZwnd()->Show(1);
    RunFor(20);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      WinTest::TearDown();
      Frn() = saved_;
      return;
    }
    WinTest::TearDown();
  }

  // The screen place of the host's client area: a child made at 0, 0 reports it.
  void ClientOrigin(int* x, int* y) {
    RecordingVntZ sink;
    Zwnd* probe = host_->GetZwnd()->NvoChildLite(0, 0, 1, 1, &sink);
    int w, h;
    ASSERT_NE(probe, nullptr);
    probe->GetDim(x, y, &w, &h);
    mgr_->CloseVnt(probe);
    mgr_->DelVnt(probe);
  }
  // A 600-pixel bar 150 pixels down the host, laid out as its window lays it out.
  std::unique_ptr<GrpStts> Bar() {
    auto bar = std::make_unique<GrpStts>(nullptr, host_, nullptr);
    XmlDct doc;
    EXPECT_TRUE(doc.Parse(u"<statusBar dim='-1,1,10,17'><sttMnsj/><sttProgress/><sttFig/></statusBar>", 1));
    bar->LoadXml(doc.GetChild(0), 0);
    bar->Y = 150;
    bar->W = 600;
    bar->H = 17;
    bar->Layout(nullptr);
    bar->Layout(nullptr);
    return bar;
  }
  static bool Visible(Zwnd* z) {
    auto* w = static_cast<Zwnd2*>(z);
    return w && w->Widget() && gtk_widget_get_visible(w->Widget());
  }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
  FrnCtx saved_;
  HostWnd* host_ = nullptr;  // deleted by the platform with its window
};

TEST_F(ProgressLiveTest, MadeAsALightChildAtItsFirstPlace) {
  int ox = 0, oy = 0;
  ClientOrigin(&ox, &oy);
  VntProg prog(host_, nullptr);
  ASSERT_NE(prog.GetZwnd(), nullptr);
  EXPECT_EQ(prog.GetKind(), 9);
  int x, y, w, h;
  ASSERT_TRUE(prog.GetZwnd()->GetDim(&x, &y, &w, &h));
  // Sizes read back inclusive: one more than given.
  EXPECT_EQ(x, ox + 10);
  EXPECT_EQ(y, oy + 20);
  EXPECT_EQ(w, 101);
  EXPECT_EQ(h, 21);
}

TEST_F(ProgressLiveTest, NestedStartsKeepTheWindowOverTheItemUntilTheLastStop) {
  int ox = 0, oy = 0;
  ClientOrigin(&ox, &oy);
  auto bar = Bar();
  auto* item = static_cast<ProgressBar*>(bar->GetChildAt(1));
  ASSERT_EQ(item->W, 130);
  item->SetState(1);
  item->SetState(1);
  item->SetState(2);
  RunFor(20);
  ASSERT_NE(item->Wnd_, nullptr);
  Zwnd* z = item->Wnd_->GetZwnd();
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(Visible(z)) << "two starts and one stop leave it shown";
  int ix, iy, iw, ih;
  Base::GetWndBox(item, &ix, &iy, &iw, &ih);
  int x, y, w, h;
  ASSERT_TRUE(z->GetDim(&x, &y, &w, &h));
  EXPECT_EQ(x, ox + ix);
  EXPECT_EQ(y, oy + iy);
  EXPECT_EQ(w, iw + 1);
  EXPECT_EQ(h, ih + 1);
  EXPECT_EQ(iy, 150);

  item->SetState(2);
  RunFor(20);
  EXPECT_FALSE(Visible(z)) << "the second stop hides it";
  EXPECT_EQ(item->Wnd_->GetZwnd(), z) << "the window stays for the next start";
  item->SetState(1);
  EXPECT_TRUE(Visible(z));
  item->SetState(3);
  EXPECT_FALSE(Visible(z));
}

TEST_F(ProgressLiveTest, PaintsThePictureOverTheWholeClientArea) {
  VntProg prog(host_, nullptr);
  RecordingDevCon dc;
  prog.OnPaint(&dc, 0, 0, 99, 19);
  // Without the picture nothing is drawn; with it one stretched draw.
  EXPECT_EQ(dc.imgDraws, prog.GetImg() ? 1 : 0);
  prog.OnPaint(&dc, 0, 0, 0, 0);
  EXPECT_EQ(dc.imgDraws, prog.GetImg() ? 1 : 0) << "an empty clip draws nothing";
}

TEST_F(ProgressLiveTest, ItemForgetsAWindowThePlatformDestroyed) {
  auto bar = Bar();
  auto* item = static_cast<ProgressBar*>(bar->GetChildAt(1));
  item->SetState(1);
  ASSERT_NE(item->Wnd_, nullptr);
  gtk_widget_destroy(static_cast<Zwnd2*>(item->Wnd_->GetZwnd())->Widget());
  RunFor(20);
  EXPECT_EQ(item->Wnd_, nullptr) << "the platform deleted it with its native window";
  item->SetState(2);
  item->SetState(1);
  ASSERT_NE(item->Wnd_, nullptr) << "a new one is made";
  EXPECT_TRUE(Visible(item->Wnd_->GetZwnd()));
  bar.reset();  // deletes the new window (ASan checks the first is not deleted twice)
}

}  // namespace
