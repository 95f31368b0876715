// Drop-down list windows over real platform windows under Xvfb: the list sized and placed
// within the monitor's work area, and a release on the list closing every drop-down
// through the owner's empty action; with the tests' list and with the real list box.
#include <gtest/gtest.h>

#include <string>

#include "HostCtx.h"
#include "support/ApiTblDouble.h"
#include "support/CtlPlugin.h"
#include "support/FrnRestore.h"
#include "support/RecordingVnt2.h"
#include "support/TestEvnt.h"
#include "support/TestPlugins.h"
#include "support/XmlTree.h"
#include "zapi_win/WinTest.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/windows/dropdown/GrpCmb.h"
#include "zfrn/windows/dropdown/VntCmb.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// An owner whose popups are real borderless platform windows, as a page window makes them:
// the platform deletes their sinks when it destroys them.
class Owner : public RecordingVnt2 {
public:
  Zwnd* NvoWndPopup(const zchar* title, int x, int y, int width, int height,
                    VntZ* sink) override {
    return Frn().win->NvoVntBare(title, x, y, width, height, sink, nullptr);
  }
};

// The list from the tests' list library in the plug-in folder, or from the real ZOlist.so
// beside the test program.
enum class ListLib { kStub, kReal };

class DropWndTest : public WinTest, public ::testing::WithParamInterface<ListLib> {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    saved_ = Frn();
    Frn().api = api_.Tbl();
    Frn().win = mgr_.get();
    Frn().xml = &LinkedXml();
    // The list box keeps its items in elements of the context's XML table.
    host_.Api = api_.Tbl();
    host_.Xml = &LinkedXml();
    Frn().host = &host_;
    UseTestPlugins(api_);
    if (GetParam() == ListLib::kReal) {
      api_.libDir = TestProgramDir();
      if (ApiTblDouble* current = ApiTblDouble::Current()) current->libDir = TestProgramDir();
    }
  }
  void TearDown() override {
    if (IsSkipped()) {
      WinTest::TearDown();
      return;
    }
    VntCmb::Close(drop_);
    drop_ = nullptr;
    WinTest::TearDown();
    RestoreFrn(saved_);
  }
  // A list window at (x, y) holding the rows.
  VntCmb* Open(int x, int y, std::initializer_list<std::u16string> rows) {
    drop_ = new VntCmb(x, y, 100, u"0,0,0", u"255,255,255", &owner_);
    ObjetoX* l = drop_->GetList();
    if (!l || !l->GetCtl()) return nullptr;
    int i = 0;
    for (const auto& r : rows) l->GetCtl()->SelItem(i++, 0, r.c_str(), 0);
    l->SetAttXY(u"dim", 10, i);
    drop_->FitSize();
    return drop_;
  }
  bool Shown(VntCmb* d) {
    return RunUntil([d] {
      int w = 0, h = 0;
      d->GetZwnd()->GetClientDim(&w, &h);
      return w > 1 && h > 1;
    });
  }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
  FrnCtx saved_;
  HostCtx host_{};
  Owner owner_;
  VntCmb* drop_ = nullptr;
};

TEST_P(DropWndTest, AListWiderThanTheWorkAreaIsCutToItAndStartsAtItsLeftEdge) {
  VntCmb* d = Open(-300, 40, {std::u16string(400, u'w'), u"b"});
  ASSERT_NE(d, nullptr) << "ZOlist.so makes the list";
  ASSERT_NE(d->GetZwnd(), nullptr);
  ASSERT_TRUE(Shown(d));
  int ax = 0, ay = 0, aw = 0, ah = 0;
  ASSERT_TRUE(d->GetZwnd()->GetWorkArea(&ax, &ay, &aw, &ah));
  int x = 0, y = 0, w = 0, h = 0;
  d->GetZwnd()->GetDim(&x, &y, &w, &h);
  EXPECT_EQ(x, ax);
  EXPECT_LE(w, aw);
  EXPECT_GE(w, aw - 10) << "as wide as the work area lets it be";
  EXPECT_GE(y, ay);
}

TEST_P(DropWndTest, AShortListKeepsItsPlaceAndSize) {
  VntCmb* d = Open(100, 120, {u"one", u"two"});
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(Shown(d));
  int x = 0, y = 0, w = 0, h = 0;
  d->GetZwnd()->GetDim(&x, &y, &w, &h);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 120);
  EXPECT_LT(w, 200);
  EXPECT_GT(h, 2);
}

TEST_P(DropWndTest, AReleaseOnTheListClosesTheDropDownsThroughTheOwner) {
  VntCmb* d = Open(100, 120, {u"one", u"two"});
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(Shown(d));
  ObjetoX* l = d->GetList();
  int bx = 0, by = 0, bw = 0, bh = 0;
  Base::GetWndBox(l, &bx, &by, &bw, &bh);
  TestMouseEvnt down(kMouseLDown, bx + 3, by + 3);
  d->OnMouseEvnt(&down);
  TestMouseEvnt up(kMouseLUp, bx + 3, by + 3);
  d->OnMouseEvnt(&up);
  EXPECT_EQ(up.State, kEvntDone);
  EXPECT_EQ(owner_.CallsOf("PostAction").size(), 1u);
  EXPECT_EQ(owner_.CallsOf("PostAction")[0].substr(0, 15), u"PostAction|0|0|");
  // Outside the group a release is only marked done.
  TestMouseEvnt away(kMouseLUp, bx + bw + 500, by + bh + 500);
  d->OnMouseEvnt(&away);
  EXPECT_EQ(away.State, kEvntDone);
  EXPECT_EQ(owner_.CallsOf("PostAction").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lists, DropWndTest, ::testing::Values(ListLib::kStub, ListLib::kReal),
                         [](const auto& info) {
                           return std::string(info.param == ListLib::kStub ? "TestList" : "ZOlist");
                         });

}  // namespace
