// A book on a page in a real window under Xvfb, its pages loaded by name from the local
// page folder: a double click on an index node opens the node's page in the page part, and
// the splitter dragged with the X server's pointer moves on the screen.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>
#include <string>

#include "HostCtx.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/FrnRestore.h"
#include "support/LivePagWnd.h"
#include "support/ScreenPixel.h"
#include "zfrn_book/PagTit.h"
#include "support/NetCnc.h"
#include "support/TempDir.h"
#include "support/TestText.h"
#include "xml/EXml.h"
#include "zapi/win/Zwnd2.h"
#include "zapi_win/WinTest.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/elements/tree/arbol2.h"
#include "zfrn/pages/book/ZBook.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

namespace {

const std::u16string kNs = u"http://www.zelvarine.com/2003/ZSchema";

std::u16string PagTxt(const std::u16string& tit, const std::u16string& bclr) {
  return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<pag xmlns=\"" + kNs + u"\" tit=\"" + tit +
         u"\" bclr=\"" + bclr + u"\">\r<grp dim=\"-1,-1,10,20\" bclr=\"" + bclr +
         u"\"><txt>" + tit + u"</txt></grp>\r</pag>\r";
}

// The page window with the mouse held for the element that captured it, as the page
// window's root keeps it.
class BookWnd : public FocusPagWnd {
public:
  void SetCapture(Base* elm) override {
    RecordingVnt2::SetCapture(elm);
    if (auto* r = dynamic_cast<GrpBaseP2*>(root)) r->Capture = elm;
    if (GetZwnd()) GetZwnd()->CaptureMouse();
  }
  void RelCapture() override {
    RecordingVnt2::RelCapture();
    if (auto* r = dynamic_cast<GrpBaseP2*>(root)) r->Capture = nullptr;
    if (GetZwnd()) GetZwnd()->ReleaseMouse();
  }
};

class BookWndLive : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    if (!HaveTool("xdotool")) GTEST_SKIP() << "xdotool is missing";
    saved_ = Frn();
    OpenXmlH(&xml_, &NetCnc(), api_.Tbl());
    host_.Api = api_.Tbl();
    host_.Cnc = &NetCnc();
    host_.Xml = &xml_;
    zdb::Env().host = &host_;
    Frn().api = api_.Tbl();
    Frn().win = mgr_.get();
    Frn().xml = &xml_;
    Frn().host = &host_;
    Frn().zdbs = &zdbs_;
    api_.libDir = dir_.Sys("nolibs");
    Put("config.zpl",
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<config xmlns=\"" + kNs +
            u"\">\r<start frame=\"_zs_frame\" page=\"_zs_ini.zpl\"/>\r<server pages=\"127.0.0.1\" "
            u"local=\"\"/>\r<user name=\"ana\" password=\"pw\" role=\"boss\" language=\"es\"/>\r"
            u"</config>\r");
    Put("pages/a.zpl", PagTxt(u"a", u"0,0,255"));
    Put("pages/c.zpl", PagTxt(u"c", u"0,160,0"));

    wnd_ = new BookWnd;
    wnd_->realSrv = true;
    wnd_->progDir = FromUtf8(dir_.Path());
    ASSERT_EQ(wnd_->LoadCfg(u"config.zpl"), 1);
    wnd_->SetCfg(u"server", u"local", FromUtf8(dir_.Sys("pages")).c_str());
    EXml* roles = wnd_->GetMainXml();
    ASSERT_NE(roles, nullptr);
    roles->AddChild(u"rol", u"%%%Superintendnt%%%");
    wnd_->Attach(mgr_->NvoVntPopup(u"book", 40, 40, kW, kH, wnd_, nullptr));

    XmlDct doc;
    ASSERT_TRUE(doc.Parse(
        u"<pag dim=\"-1,20,10,20\" bclr=\"255,255,255\" clr=\"0,0,0\"><grp dim=\"70,19,10,20\">"
        u"<Book rpage=\"_a\" dim=\"70,19,10,20\"><tree>"
        u"<f txt=\"Sales\"><p txt=\"Quotes\" pag=\"_a\"/></f><p txt=\"Stock\" pag=\"_c\"/>"
        u"</tree><vLine bclr=\"255,0,0\"/><page/></Book></grp></pag>",
        1));
    root_ = std::make_unique<LivePagRoot>(wnd_);
    pag_ = new PagZ(0, nullptr, wnd_, root_.get());
    root_->InsChild(0, pag_);
    pag_->LoadXml(doc.GetChild(0), 0);
    wnd_->root = root_.get();
    book_ = dynamic_cast<ZBook*>(Base::FindElmByTag(pag_, u"Book"));
    ASSERT_NE(book_, nullptr) << "the factory made the book";
    pag_->ExecStart();
  }
  void TearDown() override {
    if (IsSkipped()) {
      WinTest::TearDown();
      return;
    }
    if (wnd_) wnd_->root = nullptr;
    root_.reset();
    WinTest::TearDown();
    EXPECT_EQ(ApiTblDouble::WaitThreads(), 1);
    if (Frn().workerMtx) api_.tbl.MtxDel(Frn().workerMtx);
    zdb::Env() = zdb::DbEnv{};
    RestoreFrn(saved_);
  }
  void Put(const std::string& name, const std::u16string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_.Sys(name)).parent_path());
    api_.tbl.TxtSave(dir_.Wide(name).c_str(), text.c_str(), 0);
  }
  Zwnd2* Z() const { return static_cast<Zwnd2*>(wnd_->GetZwnd()); }
  std::string Xid() const { return std::to_string(XidOf(Z())); }
  // The screen's colour at a window point.
  guint32 PixelAt(int x, int y) { return WindowPixel(gtk_widget_get_window(Z()->Widget()), x, y); }
  // The window x of the splitter on the screen: the first red column on the book's middle
  // row; -1 when none shows.
  int SplitOnScreen() {
    int bx = 0, by = 0, bw = 0, bh = 0;
    Base::GetWndBox(book_, &bx, &by, &bw, &bh);
    gdk_display_sync(gdk_display_get_default());
    GdkPixbuf* pb =
        gdk_pixbuf_get_from_window(gtk_widget_get_window(Z()->Widget()), bx, by + bh / 2, bw, 1);
    if (!pb) return -1;
    const guchar* px = gdk_pixbuf_get_pixels(pb);
    const int step = gdk_pixbuf_get_n_channels(pb);
    int at = -1;
    for (int c = 0; c < gdk_pixbuf_get_width(pb) && at < 0; ++c) {
      const guchar* p = px + c * step;
      if (p[0] == 255 && p[1] == 0 && p[2] == 0) at = bx + c;
    }
    g_object_unref(pb);
    return at;
  }

  static constexpr int kW = 700, kH = 400;
  ApiTblDouble api_;
  TempDir dir_;
  XmlTbl xml_{};
  HostCtx host_{};
  MnjZdb8s2 zdbs_;
  FrnCtx saved_;
  BookWnd* wnd_ = nullptr;  // deleted by the platform
  std::unique_ptr<LivePagRoot> root_;
  PagZ* pag_ = nullptr;     // owned by the root
  ZBook* book_ = nullptr;   // owned by the page
};

TEST_F(BookWndLive, ANodeOpensItsPageInThePagePartAndTheSplitterFollowsThePointer) {
  ASSERT_TRUE(ShowAndFocus(Z()));
  ASSERT_EQ(TitOf(book_->PartPag()), u"a") << "rpage opened at the start";
  int bx = 0, by = 0, bw = 0, bh = 0;
  ASSERT_TRUE(RunUntil([&] {
    Base::GetWndBox(book_, &bx, &by, &bw, &bh);
    return wnd_->paints > 0 && SplitOnScreen() == bx + 275;
  })) << "the splitter shows at 275: " << SplitOnScreen() - bx;
  EXPECT_GT(bw, 500);
  EXPECT_EQ(PixelAt(bx + 400, by + bh / 2), 0x0000FFu) << "page a in the page part";

  // A double click on "Stock" opens its page in the page part, in the background.
  auto* tree = dynamic_cast<TreeV2*>(book_->Idx);
  ASSERT_NE(tree, nullptr);
  arbol2* stock = tree->Root()->Kid(1);
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--window", Xid(), std::to_string(stock->X + 30),
                     std::to_string(stock->Y + stock->LineH / 2), "click", "--repeat", "2",
                     "--delay", "60", "1"}),
            0);
  ASSERT_TRUE(RunUntil([&] { return TitOf(book_->PartPag()) == u"c"; }))
      << ToUtf8(TitOf(book_->PartPag()));
  EXPECT_EQ(book_->PagActive, 1) << "the page part takes the input";
  EXPECT_TRUE(RunUntil([&] { return PixelAt(bx + 400, by + bh / 2) == 0x00A000u; }))
      << "page c on the screen";

  // The splitter dragged 100 px to the right moves, and the screen shows it there.
  const std::string y = std::to_string(by + bh / 2);
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--window", Xid(), std::to_string(bx + 276), y,
                     "mousedown", "1", "mousemove", "--window", Xid(), std::to_string(bx + 326), y,
                     "mousemove", "--window", Xid(), std::to_string(bx + 376), y, "mouseup", "1"}),
            0);
  ASSERT_TRUE(RunUntil([&] { return book_->SplitPos == 375 && book_->DragX == -1; }))
      << book_->SplitPos;
  EXPECT_TRUE(RunUntil([&] { return SplitOnScreen() == bx + 375; }))
      << "the new split on the screen: " << SplitOnScreen() - bx;

  // Dragged far past the right edge it stops 100 px before it.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "--window", Xid(), std::to_string(bx + 376), y,
                     "mousedown", "1", "mousemove", "--window", Xid(), std::to_string(kW + 200), y,
                     "mouseup", "1"}),
            0);
  EXPECT_TRUE(RunUntil([&] { return book_->SplitPos == bw - 100 && book_->DragX == -1; }))
      << book_->SplitPos;
}

}  // namespace
