// The tool-tip window: its size from the text, its place, its pixels, and the framework
// installing it as the windows' tip maker.
#include "support/TempDir.h"
#include "zapi_draw/Canvas.h"
#include "zfrn_menu/MenuFixture.h"
#include "zfrn/windows/dialogs/VntToolTip.h"
#include "zfrn/windows/frame/FrnEntry.h"

namespace {

// Checks the tip window as the opener shows it through SetTip and ShowTip, as pixels on a canvas,
// and as the maker that Principal leaves in Frn().tipMaker. That pointer is the link between the
// two sides: the first test sets it by hand, the last one finds it set.
class ToolTipTest : public MenuTest {};

TEST_F(ToolTipTest, AShownTipIsItsTextAndSixByThreeWhereTheWindowPutsIt) {
  Frn().tipMaker = NvoVntToolTip;
  Grupo elm(nullptr, &wnd, nullptr, 0, 0);
  wnd.zwnd.dim[0] = 300;
  wnd.zwnd.dim[1] = 200;
  wnd.SetTipOffset(4, 20);
  wnd.SetTip(10, 30, u"Hello", &elm);
  wnd.ShowTip();
  ASSERT_EQ(wnd.IsTipShown(), 1);
  ASSERT_EQ(win.made.size(), 1u);
  const PlacedZwnd* z = win.made[0];
  // With the numbers put in, the tip stands at 314, 271 and measures 46 by 19.
  EXPECT_EQ(z->dim[0], 300 + 4 + 10);
  EXPECT_EQ(z->dim[1], 200 + 20 + 30 + 21);
  EXPECT_EQ(z->dim[2], 5 * 8 + 6);
  EXPECT_EQ(z->dim[3], 16 + 3);
  EXPECT_EQ(z->Count(70), 1) << "moved into the work area";
  EXPECT_EQ(z->shown, 1);
  wnd.HideTip();
  EXPECT_EQ(win.liveWnds, 0) << "hiding deletes the window and its platform window";
}

TEST_F(ToolTipTest, TheTipIsPaleYellowInsideABlackBorder) {
  VntToolTip tip(0, 0, u"Hi", &wnd);
  const int w = tip.GetBoxW(), h = tip.GetBoxH();
  ASSERT_EQ(w, 2 * 8 + 6);
  // The canvas starts in a colour that is neither border nor filling, so a pixel the tip fails to
  // paint does not match.
  Canvas canvas(w, h, Rgb3(1, 2, 3));
  tip.OnPaint(&canvas.dc(), 0, 0, w - 1, h - 1);
  const int yellow = Rgb3(255, 255, 225);
  const struct {
    int x, y, want;
    const char* note;
  } rows[] = {
      {0, 0, kBlack, "the border"},      {w - 1, h - 1, kBlack, ""},
      {w / 2, 0, kBlack, ""},            {0, h / 2, kBlack, ""},
      {1, 1, yellow, "the left margin"}, {2, h - 2, yellow, "the bottom margin"},
      {w - 2, 1, yellow, "the right margin"}, {w - 3, h / 2, yellow, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(canvas.At(r.x, r.y), r.want) << r.x << "," << r.y;
  }
  int inked = 0;
  // The ranges leave out the border and the margins, so what is not yellow here belongs to the
  // text.
  for (int y = 1; y < h - 2; ++y) {
    for (int x = 3; x < w - 3; ++x) inked += canvas.At(x, y) != yellow;
  }
  EXPECT_GT(inked, 0) << "the text is drawn";
}

TEST_F(ToolTipTest, TheFrameworkInstallsTheTipWindowAsTheTipMaker) {
  // Static, so that the lambda can reach it without a capture.
  static TipMakerFn seen = nullptr;
  TempDir none;
  api.libDir = none.Path();
  SetFrameMaker([](MnjWin*, HostCtx*) -> VntZ* {
    seen = Frn().tipMaker;
    return nullptr;
  });
  // Cleared first, so the maker seen during the run must have been put there by Principal.
  Frn().tipMaker = nullptr;
  Principal(nullptr, &win, api.Tbl(), nullptr);
  SetFrameMaker(nullptr);
  EXPECT_EQ(seen, &NvoVntToolTip);
}

}  // namespace
