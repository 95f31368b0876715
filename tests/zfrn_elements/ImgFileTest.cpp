// Picture files of elements: loading with the CRC of what was read, storing received files,
// and refusing names that would leave the picture folders.
#include <cstdio>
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
  EXPECT_EQ(pag->SaveImgFile(u"new/deep/pic.png", "PNG1", 4, 0), 1);
  EXPECT_EQ(dir.Read("img/new/deep/pic.png"), "PNG1");
  EXPECT_EQ(pag->SaveImgFile(u"new/deep/pic.png", "Q", 1, 0), 1);  // replaced
  EXPECT_EQ(dir.Read("img/new/deep/pic.png"), "Q");
  EXPECT_EQ(pag->SaveImgFile(u"recv.bin", "T", 1, 1), 1);
  EXPECT_EQ(dir.Read("temp/recv.bin"), "T");
  // Data beginning with a zero byte gets no folder made for it.
  const char zero[2] = {0, 1};
  EXPECT_EQ(pag->SaveImgFile(u"other/z.bin", zero, 2, 0), 0);
  EXPECT_FALSE(dir.Exists("img/other/z.bin"));
}

// The platform's save writes a new file beside the old one and renames it; a failed save
// leaves the old file as it was.
int gSaves = 0;
int gFailFrom = 0;  // saves from this one on fail; 0 none
int FailingBinSave(const zchar* path, const void* bytes, size_t length) {
  ++gSaves;
  if (gFailFrom && gSaves >= gFailFrom) return 0;
  const std::string p = TestPath(path);
  const std::string tmp = p + ".new";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return 0;
  const bool ok = std::fwrite(bytes, 1, length, f) == length;
  std::fclose(f);
  return ok && std::rename(tmp.c_str(), p.c_str()) == 0;
}

TEST_F(ImgFileTest, FailedSaveKeepsTheOldFileAndReportsIt) {
  api.tbl.BinSave = FailingBinSave;
  Put("img/pic.png", "OLD");
  const struct {
    const char* note;
    int failFrom, result;
    const char* left;
  } rows[] = {
      {"first save fails, the retry after making the folder too", 1, 0, "OLD"},
      {"every save works", 0, 1, "NEW"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Put("img/pic.png", "OLD");
    gSaves = 0;
    gFailFrom = r.failFrom;
    EXPECT_EQ(pag->SaveImgFile(u"pic.png", "NEW", 3, 0), r.result);
    EXPECT_EQ(dir.Read("img/pic.png"), r.left);
  }
  // A missing folder: the first save fails, the folder is made, the second one stores.
  gSaves = 0;
  gFailFrom = 0;
  EXPECT_EQ(pag->SaveImgFile(u"fresh/pic.png", "NEW", 3, 0), 1);
  EXPECT_EQ(gSaves, 2);
  EXPECT_EQ(dir.Read("img/fresh/pic.png"), "NEW");
}

TEST_F(ImgFileTest, SavesRefuseTheLocalAndProgramPrefixes) {
  wnd.cfg[u"server/local"] = u"loc";
  Put("loc/config.zpl", "CFG");
  Put("Zfrn.so", "LIB");
  for (const char16_t* name : {u"__Zfrn.so", u"_config.zpl", u"_x.png"}) {
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(pag->SaveImgFile(name, "EVIL", 4, 0), 0);
    EXPECT_EQ(pag->SaveImgFile(name, "EVIL", 4, 1), 0);
  }
  EXPECT_EQ(dir.Read("loc/config.zpl"), "CFG");
  EXPECT_EQ(dir.Read("Zfrn.so"), "LIB");
  EXPECT_FALSE(dir.Exists("img"));
  EXPECT_FALSE(dir.Exists("temp"));
  // Loading a frame picture by its prefix is still allowed.
  Put("loc/logo.png", "PNG");
  uint32_t crc = 0;
  EXPECT_NE(pag->LoadImg(u"_logo.png", 0, &crc), nullptr);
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
    EXPECT_EQ(pag->SaveImgFile(name, "EVIL", 4, 0), 0);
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
