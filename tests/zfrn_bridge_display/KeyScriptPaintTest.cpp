// F1 typed with xdotool into a real window runs the page's key script, whose frn.setAtt on a
// group's background repaints that group: the screen shows the new colour there and the old
// one beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HostCtx.h"
#include "scr/MnjScr.h"
#include "support/ApiTblDouble.h"
#include "support/LivePagWnd.h"
#include "support/RecordingVnt2.h"
#include "support/ScreenPixel.h"
#include "support/TestText.h"
#include "support/XmlTree.h"
#include "zfrn_bridge/ScrEngine.h"
#include "zapi_win/WinTest.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// The colour of a screen pixel of a window's client area.
guint32 PixelAt(Zwnd* z, int x, int y) {
  return WindowPixel(gtk_widget_get_window(static_cast<Zwnd2*>(z)->Widget()), x, y);
}

class KeyScriptPaintTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool missing";
    saved_ = Frn();
    Frn().api = api_.Tbl();
    Frn().win = mgr_.get();
    Frn().xml = &LinkedXml();
    host_.Api = api_.Tbl();
    host_.Xml = &LinkedXml();
    Frn().host = &host_;
    Frn().bridge = &bridge_;
    wnd_ = new LivePagWnd;
    wnd_->Attach(mgr_->NvoVntPopup(u"page", 60, 60, 400, 300, wnd_, nullptr));
  }
  void TearDown() override {
    if (IsSkipped()) {
      WinTest::TearDown();
      return;
    }
    // The page goes before its window, which the platform deletes with its platform window.
    if (wnd_) wnd_->root = nullptr;
    pag_.reset();
    DropScrEngine(api_);
    WinTest::TearDown();
    Frn() = saved_;
  }
  // The page built by the element factory from a "pag" text, shown by the window.
  PagZ* Show(const std::u16string& xml) {
    XmlDct doc;
    EXPECT_TRUE(doc.Parse(xml.c_str(), 1)) << "bad test page";
    pag_ = std::make_unique<PagZ>(0, nullptr, wnd_, nullptr);
    for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
      Elm* root = doc.GetChild(i);
      if (U16(root->GetName()) == u"pag") pag_->LoadXml(root, 0);
    }
    if (Frn().scr && pag_->ScrObj) Frn().scr->RunMain(pag_->ScrObj, nullptr);
    wnd_->root = pag_.get();
    return pag_.get();
  }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
  FrnCtx saved_;
  HostCtx host_{};
  MnjFrnScr2 bridge_;
  LivePagWnd* wnd_ = nullptr;  // deleted by the platform
  std::unique_ptr<PagZ> pag_;
};

TEST_F(KeyScriptPaintTest, F1RunsTheKeyScriptWhoseSetAttRepaintsTheGroup) {
  PagZ* pag = Show(
      u"<pag dim=\"0,0,10,20\"><grp id=\"form\" OnF1=\"Paint()\" dim=\"30,10,10,20\">"
      u"<grp id=\"g\" bclr=\"#FF0000\" dim=\"10,3,10,20\"/>"
      u"<grp id=\"h\" bclr=\"#0000FF\" dim=\"10,3,10,20\"/></grp>"
      u"<script>class Main { var frn; fun Main { frn=new FRNT; } "
      u"fun Paint() { frn.setAtt(\"g\", \"bclr\", \"#00FF00\"); } }</script></pag>");
  ASSERT_NE(pag->ScrObj, nullptr) << "the page script compiles in Zscr.so";
  Zwnd* z = wnd_->GetZwnd();
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(z)));
  ASSERT_TRUE(RunUntil([&] { return wnd_->paints > 0; })) << "the page painted";
  Base* g = Base::FindElmById(pag, u"g");
  Base* h = Base::FindElmById(pag, u"h");
  ASSERT_NE(g, nullptr);
  ASSERT_NE(h, nullptr);
  int gx = 0, gy = 0, gw = 0, gh = 0, hx = 0, hy = 0, hw = 0, hh = 0;
  Base::GetWndBox(g, &gx, &gy, &gw, &gh);
  Base::GetWndBox(h, &hx, &hy, &hw, &hh);
  ASSERT_GT(gw, 4);
  ASSERT_GT(gh, 4);
  const int px = gx + gw / 2, py = gy + gh / 2;
  const int qx = hx + hw / 2, qy = hy + hh / 2;
  ASSERT_TRUE(RunUntil([&] { return PixelAt(z, px, py) == 0xFF0000u; }))
      << "the group shows its first background: " << std::hex << PixelAt(z, px, py);
  EXPECT_EQ(PixelAt(z, qx, qy), 0x0000FFu);

  ASSERT_EQ(RunTool({"xdotool", "key", "F1"}), 0);
  EXPECT_TRUE(RunUntil([&] { return PixelAt(z, px, py) == 0x00FF00u; }))
      << "the group shows its new background: " << std::hex << PixelAt(z, px, py);
  EXPECT_EQ(PixelAt(z, qx, qy), 0x0000FFu) << "its neighbour keeps its own";
  EXPECT_NE(std::find(wnd_->keys.begin(), wnd_->keys.end(), 112), wnd_->keys.end())
      << "F1 came through the window's queue";
}

}  // namespace
