// The table in a real window under Xvfb: a page built by the element factory, its "tbl"
// hosted by ZOtbl.so, painted by the page window through the platform's context.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HostCtx.h"
#include "support/ApiTblDouble.h"
#include "support/FrnRestore.h"
#include "support/LivePagWnd.h"
#include "support/ScreenPixel.h"
#include "support/TestText.h"
#include "support/XmlTree.h"
#include "tests/controls_table/TblPeek.h"
#include "zapi_win/WinTest.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

guint32 PixelAt(Zwnd* z, int x, int y) {
  return WindowPixel(gtk_widget_get_window(static_cast<Zwnd2*>(z)->Widget()), x, y);
}

class TblWindowTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    saved_ = Frn();
    Frn().api = api_.Tbl();
    Frn().win = mgr_.get();
    Frn().xml = &LinkedXml();
    host_.Api = api_.Tbl();
    host_.Xml = &LinkedXml();
    Frn().host = &host_;
    wnd_ = new FocusPagWnd;
    wnd_->Attach(mgr_->NvoVntPopup(u"table", 60, 60, 420, 260, wnd_, nullptr));
  }
  void TearDown() override {
    if (IsSkipped()) {
      WinTest::TearDown();
      return;
    }
    if (wnd_) wnd_->root = nullptr;
    root_.reset();
    WinTest::TearDown();
    RestoreFrn(saved_);
  }
  // The page under the window's content root, which gives it the input while the window
  // has the keyboard focus.
  PagZ* Show(const std::u16string& xml) {
    XmlDct doc;
    EXPECT_TRUE(doc.Parse(xml.c_str(), 1)) << "bad test page";
    root_ = std::make_unique<LivePagRoot>(wnd_);
    pag_ = new PagZ(0, nullptr, wnd_, root_.get());
    root_->InsChild(0, pag_);
    for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
      Elm* root = doc.GetChild(i);
      if (U16(root->GetName()) == u"pag") pag_->LoadXml(root, 0);
    }
    wnd_->root = root_.get();
    return pag_;
  }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
  FrnCtx saved_;
  HostCtx host_{};
  FocusPagWnd* wnd_ = nullptr;  // deleted by the platform
  std::unique_ptr<LivePagRoot> root_;
  PagZ* pag_ = nullptr;  // owned by the root
};

TEST_F(TblWindowTest, TheHostedTablePaintsItsHeaderEdgesAndFocusedCell) {
  PagZ* pag = Show(u"<pag dim='-1,-1,10,20'><tbl id='t' bclr='250,240,230'><col id='a'/><col id='b'/>"
                   u"<col id='c'/></tbl></pag>");
  ObjetoX* h = ObjetoX::From(Base::FindElmById(pag, u"t"));
  ASSERT_NE(h, nullptr);
  BotonVrt* ctl = h->GetCtl();
  ASSERT_NE(ctl, nullptr) << "ZOtbl.so made the control";
  XmlPtr data(LinkedXml().NvoElm());
  ASSERT_TRUE(ParseInto(data.get(), u"<d><r a='one' b='two' c='three'/><r a='four' b='five' c='six'/>"
                                    u"<r a='seven' b='eight' c='nine'/></d>"));
  ctl->SetValXml(data.get());
  Zwnd* z = wnd_->GetZwnd();
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(z)));
  // The page part takes the input, and the page gives it to its first focusable element.
  static_cast<ObjBs*>(h)->SetFocus();
  if (!ctl->GetFocusState()) pag->SetFocus(1, 0, 0);
  ASSERT_EQ(ctl->GetFocusState(), 1);
  ASSERT_TRUE(RunUntil([&] { return static_cast<ObjBs*>(h)->IsFocused() == 1; }));
  z->Invalidate(0, 0, 420, 260);
  ASSERT_TRUE(RunUntil([&] { return wnd_->paints > 0; })) << "the page painted";
  int ex = 0, ey = 0, ew = 0, eh = 0;
  Base::GetWndBox(h, &ex, &ey, &ew, &eh);
  const int left = ex + Field(ctl, TblPeek::kFrameLeft), top = ey + Field(ctl, TblPeek::kFrameTop);
  // The header of column b, and the current cell (column a of the first row).
  const int bx = left + ctl->GetColsWidth(0, 2), bw = ctl->GetColsWidth(2, 1), hh = ctl->GetRowsHeight(0, 1);
  ASSERT_GT(bw, 10);
  ASSERT_TRUE(RunUntil([&] { return PixelAt(z, bx + 3, top + hh - 1) == 0x808080u; }))
      << "grey below the header: " << std::hex << PixelAt(z, bx + 3, top + hh - 1);
  EXPECT_EQ(PixelAt(z, bx + bw - 1, top + 3), 0x808080u) << "and on its right";
  EXPECT_EQ(PixelAt(z, bx + 3, top), 0xFAF0E6u) << "the background pen above";
  const int cx = left + ctl->GetColsWidth(0, 1), cw = ctl->GetColsWidth(1, 1);
  const int cy = top + hh, ch = ctl->GetRowsHeight(1, 1);
  EXPECT_EQ(PixelAt(z, cx + cw - 1, cy + ch - 1), 0x3F3F3Fu) << "the current cell's dark corner";
  EXPECT_EQ(PixelAt(z, cx + cw - 1, cy + ch), 0x3F3F3Fu) << "carried on below it";
}

}  // namespace
