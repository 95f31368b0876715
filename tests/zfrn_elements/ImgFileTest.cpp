// Picture files of elements: loading with the CRC of what was read, storing received files,
// and refusing names that would leave the picture folders.
#include <filesystem>

#include "ElmFixture.h"
#include "support/TempDir.h"

namespace {

class ImgFileTest : public ElmTest {
protected:
  void SetUp() override {
    ElmTest::SetUp();
    wnd.progDir = FromUtf8(dir.Path());
    pag = Page(u"<pag/>");
  }
  // Writes a file below the folder, making its folders.
  void Put(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir.Sys(name)).parent_path());
    dir.Write(name, bytes);
  }
  uint32_t CrcOf(const std::string& bytes) { return api.tbl.CrcCalc(bytes.data(), static_cast<int>(bytes.size())); }
  TempDir dir;
  std::unique_ptr<TestPag> pag;
};

TEST_F(ImgFileTest, MissingFileGivesNoPictureAndTheCrcOfNothing) {
  uint32_t crc = 77;
  EXPECT_EQ(pag->LoadImg(u"none.png", 0, &crc), nullptr);
  EXPECT_EQ(crc, CrcOf(""));
  EXPECT_TRUE(win.decoded.empty());
  Put("img/empty.png", "");
  crc = 77;
  EXPECT_EQ(pag->LoadImg(u"empty.png", 0, &crc), nullptr);
  EXPECT_EQ(crc, CrcOf(""));
}

TEST_F(ImgFileTest, PictureIsReadWholeFromTheImageOrTemporaryFolder) {
  Put("img/sub/pic.png", "abcdef");
  uint32_t crc = 0;
  EXPECT_NE(pag->LoadImg(u"sub/pic.png", 0, &crc), nullptr);
  EXPECT_EQ(crc, CrcOf("abcdef"));
  ASSERT_EQ(win.decoded.size(), 1u);
  EXPECT_EQ(win.decoded[0], 6u);
  const std::u16string name = win.decodedNames[0];
  EXPECT_EQ(name.substr(name.size() - 16), u"\\img\\sub\\pic.png");  // backslash separated
  Put("temp/data.bin", "xy");
  EXPECT_NE(pag->LoadImg(u"a\\b\\data.bin", 1, &crc), nullptr);  // only the last part counts
  EXPECT_EQ(crc, CrcOf("xy"));
}

TEST_F(ImgFileTest, SavingCreatesTheMissingFolder) {
  pag->SaveImgFile(u"new/deep/pic.png", "PNG1", 4, 0);
  EXPECT_EQ(dir.Read("img/new/deep/pic.png"), "PNG1");
  pag->SaveImgFile(u"new/deep/pic.png", "Q", 1, 0);  // replaced
  EXPECT_EQ(dir.Read("img/new/deep/pic.png"), "Q");
  pag->SaveImgFile(u"recv.bin", "T", 1, 1);
  EXPECT_EQ(dir.Read("temp/recv.bin"), "T");
  // Data beginning with a zero byte gets no folder made for it.
  const char zero[2] = {0, 1};
  pag->SaveImgFile(u"other/z.bin", zero, 2, 0);
  EXPECT_FALSE(dir.Exists("img/other/z.bin"));
}

TEST_F(ImgFileTest, NamesThatLeaveTheFolderAreRefused) {
  dir.Write("secret.png", "s");
  const char16_t* refused[] = {u"../secret.png", u"a/../../secret.png", u"/etc/passwd",
                               u"\\x.png",       u"C:x.png",            u"*.png",
                               u"_//host/x.png", u"__/x.png",           u"",
                               nullptr};
  for (const char16_t* name : refused) {
    SCOPED_TRACE(ToUtf8(U16(name)));
    EXPECT_EQ(IsSafeFileName(name), 0);
    uint32_t crc = 5;
    EXPECT_EQ(pag->LoadImg(name, 0, &crc), nullptr);
    EXPECT_EQ(crc, 5u);  // refused before anything was read
    pag->SaveImgFile(name, "EVIL", 4, 0);
  }
  EXPECT_TRUE(win.decoded.empty());
  EXPECT_EQ(dir.Read("secret.png"), "s");
  EXPECT_FALSE(dir.Exists("img"));
  for (const char16_t* name : {u"_IndFolderO.png", u"__logo.png", u"a/b.png", u"a..b.png"}) {
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(IsSafeFileName(name), 1);
  }
}

}  // namespace
