// The menu tree on a page in a real window under Xvfb: the element factory makes it from the
// page text, the window paints what the user's roles let it show, and keys and clicks from
// the X server open its branches, walk it and ask the page to open a node's page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenPixels.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/LivePagWnd.h"
#include "support/RecordingVnt2.h"
#include "support/XmlTree.h"
#include "zapi_win/WinTest.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/pages/root/GrpBaseP2.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// The page: what it was asked to open, as "pag|show". Without a book nothing holds the page.
class OpenPagZ : public PagZ {
public:
  using PagZ::PagZ;
  int OpenPag(const zchar* pag, const zchar*, Elm*, int show) override {
    opened.push_back((pag ? std::u16string(pag) : u"") + u"|" + (show ? u"1" : u"0"));
    return 1;
  }
  std::vector<std::u16string> opened;
};

class TreeWndLive : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is missing";
    saved_ = Frn();
    Frn().api = api_.Tbl();
    Frn().win = mgr_.get();
    Frn().xml = &LinkedXml();
    wnd_ = new FocusPagWnd;
    wnd_->Attach(mgr_->NvoVntPopup(u"menu", 40, 40, 320, 360, wnd_, nullptr));
    XmlDct doc;
    ASSERT_TRUE(doc.Parse(
        u"<pag dim=\"-1,20,10,20\" bclr=\"#FFFFFF\" clr=\"0,0,0\"><tree dim=\"30,15,10,20\">"
        u"<f txt=\"Payroll\" roles=\"hr\"><p txt=\"Slips\" pag=\"hr/slips\"/></f>"
        u"<f txt=\"Sales\" roles=\"sales\"><p txt=\"Orders\" pag=\"sales/orders\"/>"
        u"<p txt=\"Quotes\" pag=\"sales/quotes\"/></f>"
        u"<f txt=\"Stock\" roles=\"stock\"><p txt=\"Items\" pag=\"stock/items\"/></f></tree></pag>", 1));
    // The user's roles, which decide what the tree shows.
    EXml* roles = wnd_->GetMainXml();
    ASSERT_NE(roles, nullptr);
    for (const char16_t* r : {u"sales", u"stock"}) roles->AddChild(u"rol", r);
    root_ = std::make_unique<LivePagRoot>(wnd_);
    pag_ = new OpenPagZ(0, nullptr, wnd_, root_.get());
    root_->InsChild(0, pag_);
    pag_->LoadXml(doc.GetChild(0), 0);
    wnd_->root = root_.get();
    tree_ = FindTree(pag_);
  }
  void TearDown() override {
    if (IsSkipped()) {
      WinTest::TearDown();
      return;
    }
    // The page goes before its window, which the platform deletes with its platform window.
    if (wnd_) wnd_->root = nullptr;
    root_.reset();
    WinTest::TearDown();
    Frn() = saved_;
  }
  static TreeV2* FindTree(Base* e) {
    if (auto* t = dynamic_cast<TreeV2*>(e)) return t;
    for (size_t i = 0; e && i < e->GetChildCnt(); ++i) {
      if (TreeV2* t = FindTree(e->GetChildAt(i))) return t;
    }
    return nullptr;
  }
  // Top-level entries: 0 Payroll (hidden by its role), 1 Sales, 2 Stock.
  arbol2* Top(size_t i) const { return tree_->Root()->Kid(i); }
  std::u16string Current() const {
    const zchar* t = tree_->CurNode ? tree_->CurNode->Att(u"txt") : nullptr;
    return t ? t : u"-";
  }
  // The pixels inside the tree's box (its frame left out) that differ from its first one.
  int Inked() {
    int x = 0, y = 0, w = 0, h = 0;
    Base::GetWndBox(tree_, &x, &y, &w, &h);
    return CountPixels(static_cast<Zwnd2*>(wnd_->GetZwnd()), x + 2, y + 2, w - 4, h - 4,
                       [](guint32 p, guint32 first) { return p != first; });
  }
  // Clicks on a node's label (twice for a double click) in window coordinates.
  bool ClickLabel(arbol2* n, int times) {
    return RunTool({"xdotool", "mousemove", "--window", std::to_string(XidOf(static_cast<Zwnd2*>(wnd_->GetZwnd()))),
                    std::to_string(n->X + 40), std::to_string(n->Y + n->LineH / 2), "click",
                    "--repeat", std::to_string(times), "--delay", "60", "1"}) == 0;
  }

  ApiTblDouble api_;
  FrnCtx saved_;
  FocusPagWnd* wnd_ = nullptr;  // deleted by the platform
  std::unique_ptr<LivePagRoot> root_;
  OpenPagZ* pag_ = nullptr;  // owned by the root
  TreeV2* tree_ = nullptr;  // owned by the page
};

TEST_F(TreeWndLive, KeysAndClicksOpenBranchesWalkAndAskThePageForANodesPage) {
  ASSERT_NE(tree_, nullptr) << "the factory made the tree";
  ASSERT_TRUE(ShowAndFocus(static_cast<Zwnd2*>(wnd_->GetZwnd())));
  ASSERT_TRUE(RunUntil([&] { return wnd_->paints > 0 && Inked() > 0; })) << "the tree painted";
  EXPECT_EQ(Top(0)->Hidden, 1) << "Payroll is not among the user's roles";
  const int closedInk = Inked();
  // A double click on a branch's label opens it; its rows appear on the screen.
  ASSERT_TRUE(ClickLabel(Top(1), 2));
  ASSERT_TRUE(RunUntil([&] { return Top(1)->Open == 1; })) << "Sales opened";
  EXPECT_EQ(Current(), u"Sales");
  EXPECT_TRUE(RunUntil([&] { return Inked() > closedInk; })) << "the new rows were painted";
  // Down walks into the branch; a click on a label makes its node current.
  ASSERT_EQ(RunTool({"xdotool", "key", "--delay", "30", "Down"}), 0);
  EXPECT_TRUE(RunUntil([&] { return Current() == u"Orders"; })) << ToUtf8(Current());
  ASSERT_TRUE(ClickLabel(Top(2), 1));
  EXPECT_TRUE(RunUntil([&] { return Current() == u"Stock"; })) << ToUtf8(Current());
  EXPECT_TRUE(pag_->opened.empty()) << "neither opens a page";
  ASSERT_TRUE(ClickLabel(Top(1)->Kid(1), 2));
  ASSERT_TRUE(RunUntil([&] { return !pag_->opened.empty(); }));
  EXPECT_EQ(pag_->opened.front(), u"sales/quotes|1");
  EXPECT_EQ(Current(), u"Quotes");
}

}  // namespace
