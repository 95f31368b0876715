// The colour picker and the image box under the real plug-in host: the host's own script
// after a pick, and the picture files of a test program folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/CtlPlugin.h"
#include "support/RecordingDevCon.h"
#include "support/TempDir.h"
#include "zfrn_host/HostFixture.h"

namespace {

// CRC-32 of the PNG and zip family, bit by bit.
uint32_t Crc32(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// A PNG of one white pixel.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\xda\x63"
    "\xf8\xff\xff\x3f\x00\x05\xfe\x02\xfe\x33\x12\x95\x14\x00\x00\x00\x00\x49\x45\x4e\x44\xae"
    "\x42\x60\x82",
    69);

class SmallHostTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // The deliverables themselves, from the test program's folder.
    api.libDir = TestProgramDir();
    if (ApiTblDouble* current = ApiTblDouble::Current()) current->libDir = TestProgramDir();
    wnd.progDir = FromUtf8(dir.Path());
  }
  // The page goes before the context that holds its control libraries.
  void TearDown() override {
    pag_.reset();
    HostTest::TearDown();
  }
  // The host of the tag on a new page, its control laid out in a box of that size.
  ObjetoX* Make(const zchar* tag, const zchar* dll, int w, int h) {
    pag_ = GPage(u"<pag/>");
    ObjetoX* host = Host(pag_.get(), tag, dll);
    if (!host || !host->GetCtl()) return nullptr;
    wnd.scripts[pag_.get()] = {reinterpret_cast<Objeto*>(7), {}};
    host->W = w;
    host->H = h;
    int l, t, r, b, cols, height, descent;
    host->GetCtl()->CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, &dc);
    return host;
  }
  std::u16string Value(ObjetoX* host) {
    XmlPtr rec(LinkedXml().NvoElm());
    host->GetCtl()->WriteValRec(rec.get(), nullptr, 0, 2, nullptr);
    return U16(rec->GetVal());
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir.Sys(name)).parent_path());
    dir.Write(name, bytes);
  }
  void PaintOnce(ObjetoX* host) { host->Paint(0, 0, &dc, 0, 0, 1000, 1000); }

  TempDir dir;
  RecordingDevCon dc;
  std::unique_ptr<GrpPag> pag_;
};

// The host queues the element's "OnMouseL" after every left press the picker allows; the
// picker only picks, so one click runs the script once.
TEST_F(SmallHostTest, APickQueuesThePickersOnMouseLOnce) {
  ObjetoX* h = Make(u"clr", u"ZOclr", 300, 183);
  ASSERT_NE(h, nullptr) << "ZOclr.so made the picker";
  h->Elm::SetAtt(u"OnMouseL", u"picked()");
  TestMouseEvnt square(kMouseLDown, 1, 1);
  h->HandleMouseLDown(&square);
  EXPECT_EQ(WndTest::Queued(wnd), std::vector<std::string>{"scr picked()"});
  EXPECT_EQ(Value(h), u"255,0,0");
  TestMouseEvnt gap(kMouseLDown, 1 + 185, 50);
  h->HandleMouseLDown(&gap);
  EXPECT_EQ(WndTest::Queued(wnd), (std::vector<std::string>{"scr picked()", "scr picked()"}))
      << "a press in the gap picks nothing; the host queues its script as for any press";
  EXPECT_EQ(Value(h), u"255,0,0");
}

TEST_F(SmallHostTest, PicturesComeFromTheFoldersAndDeliveriesReplaceOrDeleteThem) {
  Put("img/Find.png", kPng);
  ObjetoX* h = Make(u"img", u"ZOimg", 100, 30);
  ASSERT_NE(h, nullptr) << "ZOimg.so made the image box";
  BotonVrt* box = h->GetCtl();
  box->ApplyAtts();
  PaintOnce(h);
  EXPECT_EQ(win.decoded, std::vector<unsigned>{69u}) << "the built-in picture from img";
  EXPECT_TRUE(wnd.fileReads.empty()) << "found there: not fetched";

  Put("temp/report.png", kPng + "x");
  box->SetImg(u"report.png");
  PaintOnce(h);
  EXPECT_EQ(win.decoded, (std::vector<unsigned>{69u, 70u}));
  ASSERT_EQ(wnd.fileReads.size(), 1u);
  EXPECT_EQ(wnd.fileReads[0].name, u"report.png");
  const std::string bytes = kPng + "x";
  EXPECT_EQ(wnd.fileReads[0].crc, Crc32(bytes)) << "asked with the local copy's CRC";

  EXPECT_EQ(box->SetImgData(u"report.png", static_cast<int>(kPng.size()), kPng.data()), 1);
  EXPECT_EQ(dir.Read("temp/report.png"), kPng) << "stored in one piece";
  EXPECT_EQ(win.decoded.back(), 69u) << "and shown";
  EXPECT_EQ(box->SetImgData(u"report.png", 0, nullptr), 1);
  EXPECT_FALSE(dir.Exists("temp/report.png")) << "an empty delivery deletes the file";

  // Names that leave the folders: nothing read, fetched, stored or deleted.
  Put("x.png", "KEEP");
  const size_t decoded = win.decoded.size();
  for (const zchar* name : {u"../x.png", u"_../x.png", u"a*.png"}) {
    box->SetImg(name);
    PaintOnce(h);
    EXPECT_EQ(box->SetImgData(name, 3, "NEW"), 0);
  }
  EXPECT_EQ(win.decoded.size(), decoded);
  EXPECT_EQ(wnd.fileReads.size(), 1u);
  EXPECT_EQ(dir.Read("x.png"), "KEEP");
}

}  // namespace
