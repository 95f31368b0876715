// Node pictures of the menu tree: loaded once per name, asked of the server, stored when the
// server sends them, and never written outside the picture folders.
#include "TreeFixture.h"

namespace {

class PictureTest : public TreeTest {
protected:
  void SetUp() override { Roles({u"%%%Superintendnt%%%"}); }
  std::vector<std::u16string> Reads() {
    std::vector<std::u16string> out;
    for (const auto& r : wnd->fileReads) out.push_back(r.name);
    return out;
  }
};

TEST_F(PictureTest, APictureIsDecodedOncePerNameAndSharedByItsNodes) {
  Put("temp/same.png", "SAME");
  Put("img/fw.png", "FW");
  Make(u"<tree><p txt='a' img='same.png'/><p txt='b' img='same.png'/><p txt='c' img='_fw.png'/></tree>");
  arbol2* a = Node(u"a");
  arbol2* b = Node(u"b");
  arbol2* c = Node(u"c");
  ASSERT_NE(a->Img, nullptr);
  EXPECT_EQ(a->Img, b->Img);
  EXPECT_NE(c->Img, nullptr);
  EXPECT_EQ(U16(c->ImgName), u"fw.png");
  EXPECT_TRUE(c->ImgFw);
  EXPECT_EQ(win.decoded.size(), 2u);
  EXPECT_EQ(tree->Pics.ImgMap->GetChildCount(nullptr), 2u);
  EXPECT_EQ(tree->Pics.GetCap(), TreeImgs::kGrowBy);
  // A page picture is also asked of the server, with the CRC of the copy read; a framework
  // picture that loaded is not.
  const std::vector<std::u16string> want{u"same.png", u"IndLogo.png"};
  EXPECT_EQ(Reads(), want);
  EXPECT_NE(wnd->fileReads[0].crc, 0u);
}

TEST_F(PictureTest, AFileFromTheServerServesEveryNodeThatWaitsForIt) {
  Make(u"<tree><f txt='a' img='pic.png'><p txt='b' img='PIC.png'/></f><p txt='c' img='pic.png'/>"
       u"<p txt='d' img='other.png'/></tree>");
  EXPECT_EQ(Node(u"a")->Img, nullptr);
  EXPECT_EQ(tree->SetImgData(u"pic.png", 3, "PNG"), 0);  // others still see the file
  EXPECT_EQ(dir.Read("temp/pic.png"), "PNG");
  EXPECT_NE(Node(u"a")->Img, nullptr);
  EXPECT_EQ(Node(u"c")->Img, Node(u"a")->Img);
  EXPECT_EQ(Node(u"b")->Img, nullptr);  // below a node that took it: not asked
  EXPECT_EQ(Node(u"d")->Img, nullptr);
  EXPECT_EQ(win.decoded.size(), 1u);  // stored and decoded once
  EXPECT_GT(wnd->zwnd.Count(RecordingZwnd::kInvalidate), 0);
}

TEST_F(PictureTest, NamesThatWouldLeaveThePictureFoldersAreNeverWritten) {
  struct Case {
    const char16_t* img;     // the node's "img"
    const char16_t* sent;    // the name the server sends
    const char* note;
  };
  const Case cases[] = {
      {u"___x", u"__x", "a further double prefix after the leading one"},
      {u"../evil.png", u"../evil.png", "a parent folder"},
      {u"/tmp/evil.png", u"/tmp/evil.png", "an absolute name"},
      {u"*.png", u"*.png", "a wildcard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Make(u"<tree><p txt='a' img='" + std::u16string(c.img) + u"'/></tree>");
    EXPECT_EQ(tree->SetImgData(c.sent, 4, "EVIL"), 0);
    EXPECT_EQ(Node(u"a")->Img, nullptr);
    pag->DelChildren();
  }
  EXPECT_TRUE(win.decoded.empty());
  EXPECT_FALSE(dir.Exists("x"));
  EXPECT_FALSE(dir.Exists("img"));
  EXPECT_FALSE(dir.Exists("temp"));
}

TEST_F(PictureTest, PicturesAndBuiltInIconsArePaintedInTheIconCell) {
  Put("temp/pic.png", "P");
  Make(u"<tree dimImg='28,28,19,16'><f txt='A'><p txt='p' img='pic.png'/><p txt='q'/>"
       u"<f txt='B' img='book'><p txt='b'/></f></f></tree>");
  tree->CurNode->Open = 1;
  Relayout();
  RecordingDevCon dc;
  tree->Paint(0, 0, &dc, 0, 0, 1000, 1000);
  // One picture for p; A, q and B use the built-in folder, page and book painters, which
  // draw lines in their colours: the folder's olive, the page's blue and the book's purple.
  EXPECT_EQ(dc.imgDraws, 1);
  auto drew = [&](int r, int g, int b) {
    for (const auto& l : dc.lines)
      if (l.r == r && l.g == g && l.b == b) return true;
    return false;
  };
  EXPECT_TRUE(drew(140, 140, 0));
  EXPECT_TRUE(drew(0, 0, 255));
  EXPECT_TRUE(drew(128, 0, 128));
}

}  // namespace
