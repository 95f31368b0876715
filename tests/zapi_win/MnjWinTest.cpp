// The window manager's own slots: bitmap names, time text, screen size, colours, images
// through Zimg2, code pages, ports, printers, message boxes and class registration.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "WinTest.h"
#include "draw/bmp.h"
#include "draw/color.h"
#include "support/TempDir.h"
#include "support/TestText.h"
#include "tables/Slots.h"
#include "zapi/draw/Zimg2Lib.h"
#include "zapi/win/MsgBox.h"

namespace {

// The rows fit a rule that asks only whether the fourth character from the end is a dot: "x.png"
// stays as it is, but "a.bm" becomes "a.bm.bmp". "abc" is shorter than four characters, so there
// is no such place to look at. An empty or null name stays empty.
TEST(MnjWinNames, BitmapFileNames) {
  struct Row {
    const zchar* name;
    std::u16string want;
  };
  const Row rows[] = {
      {u"logo", u"logo.bmp"},     {u"a.bm", u"a.bm.bmp"},   {u"pic.bmp", u"pic.bmp"},
      {u"x.png", u"x.png"},       {u"abc", u"abc.bmp"},     {u"", u""},
      {nullptr, u""},             {u".bmp", u".bmp"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want.empty() ? "empty" : ToUtf8(r.want));
    EXPECT_EQ(MnjWin2::BmpFileName(r.name), r.want);
  }
  // Of the 150 characters 99 are kept, which with the terminating zero fill the buffer of 100. The
  // extension is added after the cut, so the result has 103.
  std::u16string longName(150, u'n');
  EXPECT_EQ(MnjWin2::BmpFileName(longName.c_str()), std::u16string(99, u'n') + u".bmp")
      << "cut to the 100-character buffer, never written past it";
}

TEST(MnjWinNames, TimeText) {
  // Ten characters such as "[07:05:09]" and the terminating zero.
  zchar out[11];
  MnjWin2::FormatTime(out, 7, 5, 9);
  EXPECT_EQ(U16(out), u"[07:05:09]");
  MnjWin2::FormatTime(out, 23, 59, 0);
  EXPECT_EQ(U16(out), u"[23:59:00]");
}

class MnjWinTest : public WinTest {};

TEST_F(MnjWinTest, ScreenSizeAndTime) {
  int w = 0, h = 0;
  ASSERT_TRUE(ScreenSize(&w, &h));
  EXPECT_EQ(mgr_->GetScreenDim(0), w);
  EXPECT_EQ(mgr_->GetScreenDim(2), w) << "anything but 1 is the width";
  EXPECT_EQ(mgr_->GetScreenDim(1), h);
  zchar out[11] = {};
  // The buffer passed in is returned, so nothing has to be freed.
  EXPECT_EQ(mgr_->GetTimeTxt(out), out);
  std::u16string t = U16(out);
  // The time itself changes, so only the length and the fixed characters can be compared.
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[0], u'[');
  EXPECT_EQ(t[3], u':');
  EXPECT_EQ(t[9], u']');
  // This ties the check to the name of the test program; renaming the program breaks it.
  EXPECT_NE(std::u16string(mgr_->GetCmdLine()).find(u"zapi_win_tests"), std::u16string::npos);
}

TEST_F(MnjWinTest, ColoursAndDrawingContexts) {
  EXPECT_EQ(mgr_->NvoClrTxt(nullptr), nullptr);
  color* c = mgr_->NvoClrTxt(u"#102030");
  int r, g, b;
  c->GetRgb(&r, &g, &b);
  // Each pair of hexadecimal digits is one channel: 10, 20 and 30 are 16, 32 and 48.
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{16, 32, 48}));
  color* copy = mgr_->NvoClrCopy(c);
  EXPECT_EQ(copy->IsEqual(c), 1);
  EXPECT_EQ(mgr_->NvoClrCopy(nullptr), nullptr);
  mgr_->DelClr(copy);
  mgr_->DelClr(c);
  // Null is accepted when deleting, and copying null gives null, so callers need no check of their
  // own.
  mgr_->DelClr(nullptr);
  DevCon* dc = mgr_->NvoDevCon(nullptr);
  ASSERT_NE(dc, nullptr);
  mgr_->DelDevCon(dc);
  mgr_->DelDevCon(nullptr);
}

TEST_F(MnjWinTest, BitmapsLoadFromBmpFiles) {
  TempDir dir;
  // The file is 14 bytes of file header, 40 of info header and 8 of pixels, together 62, and the
  // pixels start at 54. A row of two pixels takes 6 bytes and is padded to 8, as rows end on a
  // multiple of four. Colours are stored blue first, so 255, 0, 0 is blue.
  std::string path = dir.Sys("logo.bmp");
  // A 2x1 24-bit file: blue, red.
  const unsigned char file[] = {
      'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
      40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // info header
      255, 0, 0, 0, 0, 255, 0, 0,                       // one row, padded to 8 bytes
  };
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(file, 1, sizeof file, f);
  std::fclose(f);
  // The name is passed without its extension, so the bitmap loads only if ".bmp" is added on the
  // way.
  std::u16string base = FromUtf8(dir.Sys("logo"));
  bmp* bm = mgr_->NvoBmp(base.c_str());
  ASSERT_NE(bm, nullptr) << "logo loads logo.bmp";
  int w = 0, h = 0;
  mgr_->GetBmpDim(bm, &w, &h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  mgr_->DelBmp(bm);
  std::u16string missing = FromUtf8(dir.Sys("none"));
  EXPECT_EQ(mgr_->NvoBmp(missing.c_str()), nullptr);
  EXPECT_EQ(mgr_->NvoBmp(u""), nullptr);
}

TEST_F(MnjWinTest, ImagesThroughZimg2AndWithoutIt) {
  TempDir dir;
  std::string png = dir.Sys("pic.png");
  // Width and height differ, so a mix-up of the two would show in the sizes below.
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 7, 5);
  gdk_pixbuf_fill(pb, 0xFF0000FF);
  ASSERT_TRUE(gdk_pixbuf_save(pb, png.c_str(), "png", nullptr, nullptr));
  g_object_unref(pb);
  std::u16string wpng = FromUtf8(png);

  HIMG img = mgr_->NvoImg(wpng.c_str());
  ASSERT_NE(img, nullptr) << "Zimg2.so beside the program decodes it";
  int w = 0, h = 0;
  EXPECT_EQ(mgr_->GetImgDim(img, &w, &h), 1);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(mgr_->DelImg(img), 1);

  // The same picture as bytes in memory, read in pieces of up to 4096 until nothing more comes.
  std::string bytes;
  {
    FILE* f = std::fopen(png.c_str(), "rb");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  HIMG fromBuf = mgr_->NvoImgFromBuf(bytes.data(), static_cast<unsigned>(bytes.size()), u"pic.png");
  EXPECT_NE(fromBuf, nullptr);
  mgr_->DelImg(fromBuf);

  // The library is in use from the calls above. It has to be unloaded first, or the new path would
  // have no effect on them.
  Zimg2Unload();
  Zimg2SetPath(dir.Sys("nothing.so"));
  EXPECT_EQ(mgr_->NvoImg(wpng.c_str()), nullptr) << "no library: no image";
  EXPECT_EQ(mgr_->NvoImgFromBuf(bytes.data(), static_cast<unsigned>(bytes.size()), u"p"), nullptr);
  // The value -5 cannot be a size, so it shows that the call leaves its outputs alone even though
  // it returns 1.
  w = h = -5;
  EXPECT_EQ(mgr_->GetImgDim(nullptr, &w, &h), 1);
  EXPECT_EQ(w, -5) << "without effect";
  EXPECT_EQ(mgr_->DelImg(nullptr), 1);
  // The setting outlasts this test, so the path to the missing library must not stay for those
  // that follow.
  Zimg2SetPath("");
}

TEST_F(MnjWinTest, CodePagesUseTheAnsiPage) {
  char out[8] = {};
  // The count is given, so no terminating zero is involved: three characters become three bytes.
  // In the Western page 1252 the n with tilde is 0xF1 and the euro sign 0x80.
  EXPECT_EQ(mgr_->WideToAnsi(u"a\u00f1\u20ac", out, 3), 3);
  EXPECT_EQ(std::string(out, 3), "a\xf1\x80");
  zchar back[8] = {};
  EXPECT_EQ(mgr_->AnsiToWide2(out, back, 3), 3);
  EXPECT_EQ(std::u16string(back, 3), u"a\u00f1\u20ac");
  EXPECT_EQ(mgr_->WideToAnsi(nullptr, out, 3), 0);
}

TEST_F(MnjWinTest, PortsAndPrinters) {
  EXPECT_EQ(mgr_->WritePort(u"x", 7, -1), 0) << "no port 7";
  EXPECT_EQ(mgr_->WritePort(u"x", -1, -1), 0);
  // A null text asks for the port to be closed.
  EXPECT_EQ(mgr_->WritePort(nullptr, 0, -1), 1) << "closing a closed port";
  // The machine may have no printers, so 0 is a good count too. Valid indexes run from 0 to n - 1,
  // which makes n the first one that must give null.
  int n = mgr_->LoadPrnLst();
  EXPECT_GE(n, 0);
  EXPECT_EQ(mgr_->GetPrnName(static_cast<unsigned>(n)), nullptr) << "index equal to the count";
  mgr_->DelPrnLst();
  // Once the list is deleted, even index 0 gives null.
  EXPECT_EQ(mgr_->GetPrnName(0), nullptr);
}

TEST_F(MnjWinTest, FileSearchesGiveFolderFlagsAndSizes) {
  TempDir dir;
  std::filesystem::create_directory(dir.Sys("sub"));
  FILE* f = std::fopen(dir.Sys("data.txt").c_str(), "wb");
  std::fwrite("12345", 1, 5, f);
  std::fclose(f);
  std::u16string pattern = FromUtf8(dir.Sys("data.*"));
  zchar name[64];
  // Start at -1 so that an output left unset is noticed.
  int folder = -1, size = -1;
  void* s = mgr_->FindFirstInfo(pattern.c_str(), name, 64, &folder, &size);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(U16(name), u"data.txt");
  EXPECT_EQ(folder, 0);
  EXPECT_EQ(size, 5);
  // Only one file matches, so 0 says that the search is over. The handle still has to be closed
  // with FindEnd.
  EXPECT_EQ(mgr_->FindNext(s, name, 64), 0);
  mgr_->FindEnd(s);
  std::u16string sub = FromUtf8(dir.Sys("su*"));
  s = mgr_->FindFirstInfo(sub.c_str(), name, 64, &folder, &size);
  ASSERT_NE(s, nullptr);
  // A folder is reported as the native attribute 16 and not as 1, so code that uses it should test
  // for non-zero.
  EXPECT_EQ(folder, 16);
  mgr_->FindEnd(s);
  std::u16string none = FromUtf8(dir.Sys("zz*"));
  // A search without a match gives no handle, so there is nothing to end.
  EXPECT_EQ(mgr_->FindFirst(none.c_str(), name, 64), nullptr);
}

TEST_F(MnjWinTest, MessageBoxesAnswerWithTheButtonPressed) {
  struct Row {
    int kind;
    int answer;
    int want;
    int type;
    const char* note;
  };
  const Row rows[] = {
      {1, kIdOk, 1, kMbOkCancel, "OK/Cancel: OK"},
      {1, kIdCancel, 0, kMbOkCancel, "OK/Cancel: Cancel"},
      {2, kIdYes, 1, kMbYesNo, "Yes/No: Yes"},
      {2, kIdNo, 0, kMbYesNo, "Yes/No: No"},
      {0, kIdOk, 1, kMbOk, "OK"},
  };
  std::vector<std::u16string> texts;
  int asked = -1, answer = 0;
  // Stands in for the box, so that no window opens. It captures locals by reference and has to be
  // removed before they go out of scope, and before the real box below.
  Ctx().msgBoxHook = [&](GtkWindow*, const zchar* t, const zchar*, int type) {
    texts.push_back(U16(t));
    asked = type;
    return answer;
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    answer = r.answer;
    // MsgShow turns the button into 1 for OK or Yes and 0 for Cancel or No; ShowMsg below returns
    // the button's id itself.
    EXPECT_EQ(zapi::MsgShow(nullptr, u"sure?", u"cap", r.kind), r.want);
    EXPECT_EQ(asked, r.type);
  }
  answer = kIdOk;
  EXPECT_EQ(mgr_->ShowMsg(u"plain", u"cap"), kIdOk);
  EXPECT_EQ(asked, kMbOk);
  Ctx().msgBoxHook = nullptr;

  // A real box, answered from the loop it runs.
  g_timeout_add(100, [](gpointer) {
    GList* tops = gtk_window_list_toplevels();
    for (GList* i = tops; i; i = i->next)
      if (GTK_IS_MESSAGE_DIALOG(i->data)) gtk_dialog_response(GTK_DIALOG(i->data), kIdNo);
    g_list_free(tops);
    return G_SOURCE_REMOVE;
  }, nullptr);
  Zwnd* popup = mgr_->NvoVntPopup(u"owner", 0, 0, 100, 100, NewSink(), nullptr);
  EXPECT_EQ(popup->ShowMsg(u"Keep it?", u"Question", kMbYesNoCancel | kMbIconQuestion, 0), kIdNo);
}

TEST_F(MnjWinTest, RegisteringAgainIsHarmless) {
  EXPECT_EQ(mgr_->SetInstance(nullptr, reinterpret_cast<void*>(0x10), nullptr), 1);
  // Still five classes: registering again replaces or keeps the entries and adds none.
  EXPECT_EQ(Ctx().classes.size(), 5u);
  EXPECT_NE(mgr_->NvoVntPopup(u"p", 0, 0, 10, 10, NewSink(), nullptr)->GetHnd(), nullptr);
}

using MnjWinDeathTest = MnjWinTest;

TEST_F(MnjWinDeathTest, AFailedClassRegistrationEndsTheProcessWithItsText) {
  // This style starts the test program anew for each child instead of going on in a forked copy,
  // which matters because GTK and its display connection do not survive a fork well.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Row {
    int cls;
    const char* text;
  };
  // Five classes share four texts: classes 1 and 2 both give "Error Main 002".
  const Row rows[] = {{0, "Error Main 001"}, {1, "Error Main 002"}, {2, "Error Main 002"},
                      {3, "Error Main 003"}, {4, "Error Main 004"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // The failure and the hook are set inside the statement, so they exist in the child process
    // only. The expected text must be followed at once by a line end: had the box an owner or a
    // caption, " owned" or " captioned" would come between and the match would fail. The exit code
    // is 0 even though registration failed.
    EXPECT_EXIT(
        {
          Ctx().failClass = r.cls;
          Ctx().msgBoxHook = [](GtkWindow* owner, const zchar* t, const zchar* caption, int) {
            std::fprintf(stderr, "%s%s%s\n", ToUtf8(t).c_str(), owner ? " owned" : "",
                         caption ? " captioned" : "");
            return kIdOk;
          };
          RegVntCls(nullptr);
        },
        ::testing::ExitedWithCode(0), std::string(r.text) + "\n");
  }
}

}  // namespace
