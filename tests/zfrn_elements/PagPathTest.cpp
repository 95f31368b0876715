// Page and file names resolved through a window's folders.
#include <gtest/gtest.h>

#include "support/RecordingVnt2.h"
#include "support/TestText.h"

namespace {

// One name to resolve and the path expected for it. A fresh window is set up from each row, and
// the result depends on the name's prefix, the kind and the local folder together.
struct PathCase {
  const char16_t* name;
  int kind;
  const char16_t* local;  // server/local, null when absent
  const char16_t* path;
};

TEST(PagPathTest, ResolvesAgainstTheServerTheLocalAndTheProgramFolders) {
  // A name without an extension gets .zpl. One leading underscore selects the local folder, or the
  // program folder when none is set, though kind 4 sends it to the server. A relative local folder
  // is joined to the program folder: "pages" gives C:/app/pages, while D:/pages stands alone. Kind
  // 5 adds img, and kind 3 keeps only the last name part under temp.
  const PathCase rows[] = {
      {u"index", 0, nullptr, u"//127.0.0.1/index.zpl"},
      {u"_menu", 0, nullptr, u"C:/app/menu.zpl"},
      {u"_menu", 3, nullptr, u"C:/app/menu.zpl"},
      {u"_menu", 4, nullptr, u"//127.0.0.1/menu.zpl"},
      {u"__tools", 0, nullptr, u"C:/app/tools.zpl"},
      {u"a/b.png", 5, nullptr, u"C:/app/img/a/b.png"},
      {u"x\\y\\data.txt", 3, nullptr, u"C:/app/temp/data.txt"},
      {u"page.htm", 0, nullptr, u"//127.0.0.1/page.htm"},
      {u"dir/", 1, nullptr, u"C:/app/dir/"},
      {u"//host/x", 0, nullptr, u"//host/x.zpl"},
      {u"//host", 0, nullptr, u"//host/"},
      {u"_p", 0, u"D:/pages", u"D:/pages/p.zpl"},
      {u"_p", 0, u"pages", u"C:/app/pages/p.zpl"},
      {u"pic.png", 5, u"pages", u"C:/app/pages/img/pic.png"},
      {u"", 0, nullptr, u"//127.0.0.1/"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.name) + " kind " + std::to_string(r.kind));
    RecordingVnt2 wnd;
    wnd.progDir = u"C:/app";
    if (r.local) wnd.cfg[u"server/local"] = r.local;
    zchar out[kPagPathMax];
    // Fatal, because after a failure out would not hold a path worth comparing.
    ASSERT_EQ(GetPagPath(&wnd, r.name, r.kind, out), 1);
    EXPECT_EQ(U16(out), r.path);
  }
}

TEST(PagPathTest, TooLongFailsAndClearsTheOutput) {
  RecordingVnt2 wnd;
  wnd.progDir = u"C:/app";
  const std::u16string name(295, u'a');
  zchar out[kPagPathMax] = u"kept";
  EXPECT_EQ(GetPagPath(&wnd, name.c_str(), 0, out), 0);
  EXPECT_EQ(U16(out), u"");
  EXPECT_EQ(GetPagPath(nullptr, u"x", 0, out), 0);
  const std::u16string fits(260, u'a');
  EXPECT_EQ(GetPagPath(&wnd, fits.c_str(), 2, out), 1);
  // The call also leaves its kind in the window, where it can be read back afterwards.
  EXPECT_EQ(wnd.GetPathKind(), 2);
}

}  // namespace
