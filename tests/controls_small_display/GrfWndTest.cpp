// A pie chart of the page, its value handed to the element, paints in a real window.
#include <gtest/gtest.h>

#include "support/XmlTree.h"
#include "tests/controls_small_display/SmallWnd.h"
#include "xml/EXml.h"
#include "zfrn/elements/Base.h"

namespace {

// Gives a chart element the values 1, 1 and 2 through SetValXml, shows its page in a real window
// and checks one screen pixel inside each slice. The shares are 1/4, 1/4 and 1/2, so the slices
// meet at twelve, three and six o'clock. The sample points are computed from the element's box,
// just beside those borders and 8 pixels inside the rim.
class GrfWndTest : public SmallWndTest {};

TEST_F(GrfWndTest, APieOfOneOneTwoPaintsFromTwelveOClock) {
  PagZ* pag = Show(
      u"<pag dim=\"0,0,10,20\"><grp dim=\"45,12,10,20\" bclr=\"200,200,200\">"
      u"<grf id=\"pie\" dim=\"40,185\"/></grp></pag>");
  ASSERT_NE(pag, nullptr);
  Base* chart = Base::FindElmById(pag, u"pie");
  ASSERT_NE(chart, nullptr) << "ZOgrf.so made the chart";
  XmlPtr v(LinkedXml().NvoElm());
  v->SetAttVal(u"type", u"pie");
  EXml* cats = v->AddChild(u"categories", nullptr);
  EXml* s = v->AddChild(u"series", nullptr)->AddChild(u"s", nullptr);
  for (const zchar* n : {u"1", u"1", u"2"}) {
    cats->AddChild(u"c", nullptr);
    s->AddChild(u"n", n);
  }
  chart->SetValXml(v.get());
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(wnd_->GetZwnd())));
  ASSERT_TRUE(RunUntil([&] { return wnd_->paints > 0; })) << "the page painted";
  int x, y, w, h;
  BoxOf(u"pie", &x, &y, &w, &h);
  // An element that is not found gives a zero box, which stops the test here.
  ASSERT_GT(w, 100);
  // The pie's place in the chart's inner box (a 1-pixel frame): centre and radius.
  const int iw = w - 2, ih = h - 2;
  // The pie leaves 10% free on the left, 30% on the right and 15% above and below: an inner box of
  // 200 by 100 gives pw 120, ph 70 and r 31.
  const int pw = iw - iw * 30 / 100 - iw * 10 / 100, ph = ih - 2 * (ih * 15 / 100);
  const int cx = x + 1 + iw * 10 / 100 + pw / 2, cy = y + 1 + ih * 15 / 100 + ph / 2;
  const int r = static_cast<int>(std::min(pw, ph) * 0.45);
  EXPECT_TRUE(RunUntil([&] { return PixelAt(cx + 3, cy - r + 8) == 0x3C6494u; }))
      << "the first slice just right of twelve: " << std::hex << PixelAt(cx + 3, cy - r + 8);
  EXPECT_EQ(PixelAt(cx - 3, cy + r - 8), 0x799244u) << "the third slice at six";
  EXPECT_EQ(PixelAt(cx + r - 8, cy + 3), 0x963D3Bu) << "the second slice below three";
}

}  // namespace
