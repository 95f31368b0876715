// The secondary windows over real platform windows under Xvfb: where the editor opens with
// no stored placement (read back with xwininfo), the reference window closed by menu command
// 51 through both windows' queues, and the exit's destruction of an open editor, each
// leaving the placement in the window's own configuration file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SecFixture.h"
#include "zapi_win/WinTest.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/secondary/VntEdXml.h"
#include "zfrn/windows/secondary/VntRef.h"

namespace {

// The page window over a platform window of its own, whose captioned windows are real; the
// platform deletes it with its window.
class LiveOwner : public SecOwner {
public:
  explicit LiveOwner(MnjWin* mgr) : mgr_(mgr) {
    zwnd_ = mgr->NvoVntPopup(u"owner", 10, 10, 300, 200, this, nullptr);
  }
  ~LiveOwner() override {
    Zwnd* z = zwnd_;
    zwnd_ = &zwnd;
    if (z && Frn().win) Frn().win->DelVnt(z);
  }
  Zwnd* NvoWndDlg(int, const zchar* caption, int x, int y, int width, int height,
                  VntZ* sink) override {
    return mgr_->NvoVntPopup(caption, x, y, width, height, sink, zwnd_);
  }

private:
  MnjWin* mgr_;  // not owned
};

class SecLiveTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    if (IsSkipped()) return;
    saved_ = Frn();
    Frn().api = api_.Tbl();
    Frn().win = mgr_.get();
    Frn().xml = xml_;
    owner_ = new LiveOwner(mgr_.get());
    owner_->progDir = FromUtf8(dir_.Path());
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (Zwnd* z = owner_->GetZwnd()) z->CloseHnd();  // the platform deletes the owner
      RunFor(20);
      Frn() = saved_;
    }
    WinTest::TearDown();
  }
  std::string Cfg(const char* name) { return dir_.Exists(name) ? ToUtf8(Wide(dir_.Read(name))) : ""; }
  static std::u16string Wide(const std::string& bytes) {
    // UTF-16LE with a byte-order mark, as the platform writes text files.
    std::u16string s;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      s += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return s;
  }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api_ is the current one
  ApiTblDouble api_;
  TempDir dir_;
  LiveOwner* owner_ = nullptr;  // the platform deletes it
  FrnCtx saved_;
};

// One geometry line of xwininfo, such as "Width:".
int XwinInfo(unsigned long xid, const char* field) {
  const std::string cmd = "xwininfo -id " + std::to_string(xid);
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char line[256];
  int v = -1;
  while (fgets(line, sizeof line, p)) {
    const std::string l = line;
    const size_t at = l.find(field);
    if (at != std::string::npos) v = std::atoi(l.c_str() + at + std::string(field).size());
  }
  pclose(p);
  return v;
}

TEST_F(SecLiveTest, TheEditorOpensAtEightTenthsOfTheScreen) {
  if (!HaveTool("xwininfo")) GTEST_SKIP() << "xwininfo is missing";
  owner_->OpenEdt(0, nullptr, nullptr);
  auto* w = dynamic_cast<VntEdXml*>(owner_->GetChild());
  ASSERT_NE(w, nullptr);
  auto* z = static_cast<Zwnd2*>(w->GetZwnd());
  const int sw = mgr_->GetScreenDim(0), sh = mgr_->GetScreenDim(1);
  const int width = sw * 8 / 10, height = sh * 8 / 10;
  RunUntil([&] { return XwinInfo(XidOf(z), "Width:") == width; });
  EXPECT_EQ(XwinInfo(XidOf(z), "Width:"), width);
  EXPECT_EQ(XwinInfo(XidOf(z), "Height:"), height);
  EXPECT_EQ(XwinInfo(XidOf(z), "Absolute upper-left X:"), width / 8);
  EXPECT_EQ(XwinInfo(XidOf(z), "Absolute upper-left Y:"), height / 8);
}

TEST_F(SecLiveTest, MenuCommandFiftyOneClosesTheReferenceWindowThroughTheQueues) {
  owner_->OpenRef();
  Vnt2* w = owner_->GetChild();
  ASSERT_NE(w, nullptr);
  RunFor(50);
  w->GetEvnts()->AddAction(0, 0, u"51", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
  w->GetZwnd()->Wake(0);
  ASSERT_TRUE(RunUntil([&] { return owner_->GetChild() == nullptr; }, 10000));
  EXPECT_NE(Cfg("configRef.zpl").find("<win dim=\""), std::string::npos) << Cfg("configRef.zpl");
}

TEST_F(SecLiveTest, TheExitDestroysAnOpenEditorWhichSavesItsPlacement) {
  owner_->OpenEdt(0, nullptr, nullptr);
  ASSERT_NE(owner_->GetChild(), nullptr);
  RunFor(50);
  owner_->DestroyEdt();
  EXPECT_EQ(owner_->GetChild(), nullptr) << "deleted by the platform after its destroy callback";
  EXPECT_NE(Cfg("configEdt.zpl").find("<win dim=\""), std::string::npos) << Cfg("configEdt.zpl");
  RunFor(50);
}

}  // namespace
