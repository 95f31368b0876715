// Input fields in a real window: a page built by the element factory, whose fields come from
// ZOinp.so in the program folder, shown by the page window's stand-in; the screen shows the
// disabled and the selected looks; the combo box and the list box come from their libraries.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HostCtx.h"
#include "support/ApiTblDouble.h"
#include "support/CtlPlugin.h"
#include "support/FrnRestore.h"
#include "support/LivePagWnd.h"
#include "support/ScreenPixel.h"
#include "shared/ztext.h"
#include "support/XmlTree.h"
#include "zapi_win/WinTest.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

guint32 PixelAt(Zwnd* z, int x, int y) {
  return WindowPixel(gtk_widget_get_window(static_cast<Zwnd2*>(z)->Widget()), x, y);
}

class InpWndTest : public WinTest {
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
    wnd_ = new LivePagWnd;
    wnd_->progDir = FromUtf8(TestProgramDir());
    wnd_->Attach(mgr_->NvoVntPopup(u"page", 60, 60, 400, 200, wnd_, nullptr));
  }
  void TearDown() override {
    if (IsSkipped()) {
      WinTest::TearDown();
      return;
    }
    if (wnd_) wnd_->root = nullptr;
    pag_.reset();
    WinTest::TearDown();
    RestoreFrn(saved_);
  }
  PagZ* Show(const std::u16string& xml) {
    XmlDct doc;
    EXPECT_TRUE(doc.Parse(xml.c_str(), 1)) << "bad test page";
    pag_ = std::make_unique<PagZ>(0, nullptr, wnd_, nullptr);
    pag_->LoadXml(doc.GetChild(0), 0);
    wnd_->root = pag_.get();
    return pag_.get();
  }
  // The middle of a field's right half, where no text is drawn.
  static void Inside(Base* e, int* x, int* y) {
    int bx = 0, by = 0, bw = 0, bh = 0;
    Base::GetWndBox(e, &bx, &by, &bw, &bh);
    *x = bx + bw * 3 / 4;
    *y = by + bh / 2;
  }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
  FrnCtx saved_;
  HostCtx host_{};
  LivePagWnd* wnd_ = nullptr;  // deleted by the platform
  std::unique_ptr<PagZ> pag_;
};

TEST_F(InpWndTest, DisabledAndSelectedFieldsShowTheirShades) {
  PagZ* pag = Show(
      u"<pag dim=\"0,0,10,20\" bclr=\"#FFFFFF\">"
      u"<inp id=\"plain\" dim=\"12,1\" brdr=\"1,0\" bclr=\"200,220,240\"/><br/>"
      u"<inp id=\"off\" dim=\"12,1\" brdr=\"1,0\" bclr=\"200,220,240\" available=\"N\"/><br/>"
      u"<inp id=\"sel\" dim=\"12,1\" brdr=\"1,0\" bclr=\"200,220,240\"/></pag>");
  ObjetoX* plain = ObjetoX::From(Base::FindElmById(pag, u"plain"));
  ObjetoX* off = ObjetoX::From(Base::FindElmById(pag, u"off"));
  ObjetoX* sel = ObjetoX::From(Base::FindElmById(pag, u"sel"));
  ASSERT_TRUE(plain && off && sel) << "ZOinp.so beside the test program";
  // The visual editor's selection over the field: an anchor apart from the caret.
  sel->SetSelAnchor(0);
  sel->CaretIdx = 2;
  Zwnd* z = wnd_->GetZwnd();
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(z)));
  ASSERT_TRUE(RunUntil([&] { return wnd_->paints > 0; })) << "the page painted";
  const struct {
    ObjetoX* field;
    guint32 want;
    const char* note;
  } rows[] = {{plain, 0xC8DCF0u, "its own background"},
              {off, 0xB9CDE1u, "disabled: darker by 15"},
              {sel, 0x485C70u, "selected: darker by 128"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    int x = 0, y = 0;
    Inside(r.field, &x, &y);
    EXPECT_TRUE(RunUntil([&] { return PixelAt(z, x, y) == r.want; }))
        << std::hex << PixelAt(z, x, y);
  }
}

// The combo box's face and the triangle on its drop button.
TEST_F(InpWndTest, AComboShowsItsFaceAndTheTriangleOnItsButton) {
  PagZ* pag = Show(
      u"<pag dim=\"0,0,10,20\" bclr=\"#FFFFFF\">"
      u"<cmb id=\"pick\" dim=\"12,1\" brdr=\"1,0\" bclr=\"200,220,240\"><rec txt=\"one\"/>"
      u"<rec txt=\"two\"/></cmb></pag>");
  ObjetoX* pick = ObjetoX::From(Base::FindElmById(pag, u"pick"));
  ASSERT_NE(pick, nullptr) << "ZOcmb.so beside the test program";
  Zwnd* z = wnd_->GetZwnd();
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(z)));
  ASSERT_TRUE(RunUntil([&] { return wnd_->paints > 0; })) << "the page painted";
  int bx = 0, by = 0, bw = 0, bh = 0;
  Base::GetWndBox(pick, &bx, &by, &bw, &bh);
  // The face right of the item's text, left of the button.
  EXPECT_TRUE(RunUntil([&] { return PixelAt(z, bx + bw - 24, by + bh / 2) == 0xC8DCF0u; }))
      << std::hex << PixelAt(z, bx + bw - 24, by + bh / 2);
  // The triangle: 7 + 5 + 3 + 1 dark pixels inside the button, its left edge aside.
  const int left = bx + bw - pick->MarginL - 14;
  int dark = 0;
  for (int y = by; y < by + bh; ++y)
    for (int x = left + 1; x < left + 14; ++x) dark += PixelAt(z, x, y) == 0x323232u;
  EXPECT_EQ(dark, 16);
}

// The list box: the cursor row drawn inverted while focused, the active row framed in dots
// of 245,219,149 and black.
TEST_F(InpWndTest, AListShowsItsCursorRowInvertedAndItsActiveRowInDots) {
  PagZ* pag = Show(
      u"<pag dim=\"0,0,10,20\" bclr=\"#FFFFFF\">"
      u"<list id=\"l\" dim=\"12,4\" brdr=\"1,0\" clr=\"10,40,100\" bclr=\"255,255,255\">"
      u"<rec txt=\"one\"/><rec txt=\"two\"/><rec txt=\"three\"/></list></pag>");
  ObjetoX* list = ObjetoX::From(Base::FindElmById(pag, u"l"));
  ASSERT_NE(list, nullptr) << "ZOlist.so beside the test program";
  list->GetCtl()->SetCurPos(u"0", nullptr, 0, nullptr);
  list->SetFocus(1, 0, 0);
  VnEvntK2 down(40, kKeyDown, 0, 0, 0);
  Base* out = nullptr;
  list->HandleKey(&down, 0, &out);
  ASSERT_EQ(list->GetCtl()->GetCurIndex(), 0) << "the cursor moved, the choice stayed";
  Zwnd* z = wnd_->GetZwnd();
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(z)));
  ASSERT_TRUE(RunUntil([&] { return wnd_->paints > 0; })) << "the page painted";
  int bx = 0, by = 0, bw = 0, bh = 0;
  Base::GetWndBox(list, &bx, &by, &bw, &bh);
  const int x0 = bx + list->MarginL, y0 = by + list->MarginT;
  const int lineH = list->GetCtl()->GetRowsHeight(0, 1);
  ASSERT_GT(lineH, 4);
  EXPECT_TRUE(RunUntil([&] { return PixelAt(z, x0, y0) == 0xF5DB95u; }))
      << "the active row's first dot: " << std::hex << PixelAt(z, x0, y0);
  EXPECT_EQ(PixelAt(z, x0 + 1, y0), 0u) << "then black";
  EXPECT_EQ(PixelAt(z, x0 + 2, y0), 0xF5DB95u);
  EXPECT_EQ(PixelAt(z, x0, y0 + 1), 0u) << "down the left edge";
  EXPECT_EQ(PixelAt(z, bx + bw / 2 + 20, y0 + lineH + lineH / 2), 0x0A2864u)
      << "the cursor row's background is the text colour";
  EXPECT_EQ(PixelAt(z, bx + bw / 2 + 20, y0 + 2 * lineH + lineH / 2), 0xFFFFFFu);
}

}  // namespace
