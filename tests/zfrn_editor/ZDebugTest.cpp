// The debugger's watch panel: its height in the parent's flow, the rows of names and values,
// the white client area, the mouse for its bars, and the sites that take kind 32 for a
// plug-in host.
#include <memory>
#include <string>

#include "EdtFixture.h"
#include "support/TestPlugins.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/debug/ZDebug.h"

namespace {

class ZDebugTest : public EdtTest {
protected:
  // A panel with n pairs "v0".."v<n-1>" = "x", placed at the top of a parent of the height.
  ZDebug* Panel(int n, int parentH = 300) {
    // The pairs are filled in before the panel is made, since its constructor takes the stop
    // state.
    ScrDebug2 stopped;
    for (int i = 0; i < n; ++i) stopped.AddVarVal(FromUtf8("v" + std::to_string(i)).c_str(), u"x");
    // The parent's size has to be set before Layout, because the panel's width and the limit on
    // its height are taken from it.
    host->H = parentH;
    host->W = 400;
    auto* z = host->Add(new ZDebug(&stopped, host->Evnts, &wnd, host.get()));
    host->Layout(nullptr);
    return z;
  }
};

// The height is the smaller of content plus 5 and a third of the parent: 300 gives 100 for the 50
// pairs. Two pairs need 2 * (kLh + 1) + 5 and so no bar, and an empty panel still keeps the 5.
TEST_F(ZDebugTest, HeightIsTheContentAndFiveAtMostAThirdOfTheVisibleArea) {
  struct Row {
    int pairs, height, bar;
    const char* note;
  } rows[] = {
      {50, 100, 1, "50 pairs in 300 pixels: a third, with a vertical bar"},
      {2, 2 * (kLh + 1) + 5, 0, "2 pairs: as high as their content and 5 more"},
      {0, 5, 0, "no pairs: content height 0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // A new parent for each row, so that the panel of the row before takes no space in the flow.
    host = std::make_unique<TestGrp>(nullptr, &wnd, nullptr, 10, 20);
    ZDebug* z = Panel(r.pairs);
    EXPECT_EQ(z->H, r.height);
    EXPECT_EQ(z->ContentH, r.pairs * (kLh + 1)) << "each pair the taller text plus 1";
    EXPECT_EQ(z->NeedV, r.bar);
    EXPECT_EQ(z->W, 400) << "the rest of the row";
  }
}

TEST_F(ZDebugTest, ValuesStartFifteenPixelsAfterTheLongestName) {
  ScrDebug2 stopped;
  stopped.AddVarVal(u"a", u"1");
  stopped.AddVarVal(u"abcdefghij", u"2");
  host->H = 300;
  auto* z = host->Add(new ZDebug(&stopped, host->Evnts, &wnd, host.get()));
  host->Layout(nullptr);
  RecordingDevCon dc;
  z->Paint(0, 0, &dc, 0, 0, 1999, 1999);
  // These start at -1 and are filled from the recorded texts, so a value that was not drawn would
  // show up in the comparisons.
  int x1 = -1, x2 = -1, name = -1;
  for (const auto& t : dc.texts) {
    if (t.text == u"1") x1 = t.x;
    if (t.text == u"2") x2 = t.x;
    if (t.text == u"abcdefghij") name = t.x;
    EXPECT_TRUE(t.opaque) << "texts are drawn on the white background";
  }
  EXPECT_EQ(z->GetWidestName(), 10 * kCw);
  EXPECT_EQ(x1, x2);
  // The values line up in one column set by the longer name. That name's x already includes
  // kNameGap, while kValueGap is counted from the same start, so the smaller gap is taken off
  // again.
  EXPECT_EQ(x1, name + 10 * kCw + ZDebug::kValueGap - ZDebug::kNameGap);
}

TEST_F(ZDebugTest, WithoutPairsTheClientAreaIsAllWhite) {
  ZDebug* z = Panel(0);
  RecordingDevCon dc;
  z->Paint(0, 0, &dc, 0, 0, 1999, 1999);
  // Exactly one fill, and it has to match the text area on all four sides, so no strip is left
  // unpainted when there are no rows to cover it.
  ASSERT_EQ(dc.fills.size(), 1u);
  int x, y, w, h;
  z->GetTextArea(&x, &y, &w, &h);
  EXPECT_EQ(dc.fills[0].x, x);
  EXPECT_EQ(dc.fills[0].y, y);
  EXPECT_EQ(dc.fills[0].w, w);
  EXPECT_EQ(dc.fills[0].h, h);
  EXPECT_EQ(dc.fills[0].brush, u"255,255,255");
}

TEST_F(ZDebugTest, OnlyItsBarsTakeTheMouse) {
  // 50 pairs are needed to get a vertical bar; the panel is then 100 pixels high.
  ZDebug* z = Panel(50);
  int bx, by, bw, bh;
  Base::GetWndBox(z, &bx, &by, &bw, &bh);
  Mouse inside(kMouseLDown, bx + 10, by + 10);
  EXPECT_EQ(z->HandleMouseLDown(&inside), 0);
  // A null here means that the point belongs to no element of the panel, so the mouse passes
  // through the rows of names and values.
  EXPECT_EQ(z->GetElmAt(bx + 10, by + 10), nullptr);
  EXPECT_NE(z->GetElmAt(bx + bw - 3, by + bh / 2), nullptr) << "the vertical bar";
  // The press is near the lower end of the bar. The panel starts at ScrollY 0, so this has to move
  // it down.
  Mouse onBar(kMouseLDown, bx + bw - 3, by + bh - 20);
  z->HandleMouseLDown(&onBar);
  EXPECT_GT(z->ScrollY, 0) << "a press on the bar's track scrolls";
}

TEST_F(ZDebugTest, ANewStopReplacesThePairs) {
  ZDebug* z = Panel(3);
  ScrDebug2 next;
  next.AddVarVal(u"only", u"1");
  z->Refresh(&next);
  // The old three pairs are replaced and not added to, and the content height follows without
  // another Layout call.
  EXPECT_EQ(z->GetState().GetVarCnt(), 1);
  EXPECT_EQ(z->ContentH, kLh + 1);
}

// Kind 32 is also the plug-in host's: every site that wants a host asks for its class.
TEST_F(ZDebugTest, APanelIsNeverTakenForAPlugInHost) {
  ZDebug* z = Panel(1);
  // The plug-ins have to be in place before NvoCtl, which gets its control from one of them.
  UseTestPlugins(api);
  Grupo grp(nullptr, &wnd, nullptr, 10, 20);
  Base* ctl = grp.NvoCtl(-1, u"zt", u"ZOzt");
  ASSERT_NE(ctl, nullptr) << "the test plug-in makes the control";
  // Both elements report the same kind, so the kind alone cannot separate them. AsCtlHost and
  // ObjetoX::From have to answer null for the panel and the object itself for the real host, or a
  // caller would treat a panel as a host.
  EXPECT_EQ(z->GetElmType(), kKindCtl);
  EXPECT_EQ(ctl->GetElmType(), kKindCtl);
  EXPECT_EQ(AsCtlHost(z), nullptr);
  EXPECT_EQ(ObjetoX::From(z), nullptr);
  EXPECT_NE(AsCtlHost(ctl), nullptr);
  EXPECT_EQ(ObjetoX::From(ctl), ctl);
  EXPECT_EQ(AsCtlHost(nullptr), nullptr);
}

TEST_F(ZDebugTest, AGroupRecordsAPanelsRemovalAsAnElement) {
  auto pag = std::make_unique<GrpPag>(&wnd, 10, 20);
  ScrDebug2 stopped;
  stopped.AddVarVal(u"a", u"1");
  auto* z = new ZDebug(&stopped, pag->Evnts, &wnd, pag.get());
  pag->InsChild(0, z);
  pag->SetCaretState(1);
  // The event is recorded while the panel is a child of the page. The undo chain is checked before
  // it is used, since with no event the two calls below would prove nothing.
  EXPECT_EQ(pag->NvoEvntElm(z, 0, 0, 0, 0), 1);
  ASSERT_NE(pag->Evnts->UndoChain, nullptr);
  pag->UndoEdt();
  pag->RedoEdt();
  EXPECT_EQ(pag->GetChildCnt(), 1u) << "replaying the event leaves the panel alone";
}

}  // namespace
