// Page and file names resolved with a Linux program folder, and names that must stay inside
// the temporary and picture folders.
#include <gtest/gtest.h>

#include <string>

#include "shared/ztext.h"
#include "support/RecordingVnt2.h"

namespace {

// One lookup with its expected outcome. A null path stands for a refusal, which Check turns into
// two expectations: the result 0 and an empty output buffer.
struct Row {
  const char16_t* name;
  int kind;
  const char16_t* local;  // server/local, null when absent
  const char16_t* path;   // null: refused
  const char* note;
};

// Builds a new window for each row, so one row's server/local setting can't leak into the next.
// The key is stored only when local is given, which keeps "no such key" apart from a key with an
// empty value.
std::u16string Resolve(const Row& r, int* ok) {
  RecordingVnt2 wnd;
  wnd.progDir = u"/opt/zelv";
  if (r.local) wnd.cfg[u"server/local"] = r.local;
  // The buffer starts with text in it, so a refusal that returned 0 without clearing it would show
  // up as "stale" in Check.
  zchar out[kPagPathMax] = u"stale";
  *ok = GetPagPath(&wnd, r.name, r.kind, out);
  return out;
}

// Runs the rows independently. The trace adds the note, name and kind to a failure, since the
// expectations themselves name no row.
void Check(const Row* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(std::string(r.note) + ": " + ToUtf8(r.name) + " kind " + std::to_string(r.kind));
    int ok = -1;
    const std::u16string out = Resolve(r, &ok);
    EXPECT_EQ(ok, r.path ? 1 : 0);
    // A refusal leaves nothing a caller could take for a path.
    EXPECT_EQ(out, r.path ? r.path : u"");
  }
}

// With no server/local the local folder is the program folder, which is why "_menu" and "__tools"
// both end up under /opt/zelv. A page name without an extension gets .zpl, while "data.txt" and
// "b.png" keep theirs.
TEST(GetPagPathTest, TheFolderExamplesWithALinuxProgramFolder) {
  const Row rows[] = {
      {u"index", 0, nullptr, u"//127.0.0.1/index.zpl", "server page"},
      {u"_menu", 0, nullptr, u"/opt/zelv/menu.zpl", "frame page in the local folder"},
      {u"_menu", 5, nullptr, u"/opt/zelv/menu.zpl", "the prefix wins over the caller's kind"},
      {u"_menu", 4, nullptr, u"//127.0.0.1/menu.zpl", "kind 4 keeps the server"},
      {u"__tools", 3, nullptr, u"/opt/zelv/tools.zpl", "program folder"},
      {u"a/b.png", 5, nullptr, u"/opt/zelv/img/a/b.png", "picture below img"},
      {u"x\\y\\data.txt", 3, nullptr, u"/opt/zelv/temp/data.txt", "temporary copy"},
      {u"_p", 0, u"pages", u"/opt/zelv/pages/p.zpl", "relative local folder"},
      {u"_p", 0, u"/srv/zpl", u"/srv/zpl/p.zpl", "a local folder from the root is used as it is"},
      {u"pic.png", 5, u"/srv/zpl", u"/srv/zpl/img/pic.png", "pictures of an absolute local folder"},
      {u"_p", 0, u"D:/pages", u"D:/pages/p.zpl", "a drive form stays as written"},
      {u"/etc/motd.txt", 0, nullptr, u"/etc/motd.txt", "a name opened on purpose is not confined"},
      {u"../x", 1, nullptr, u"/opt/zelv/../x.zpl", "nor is a local page"},
  };
  Check(rows, std::size(rows));
}

// The two kinds are confined differently. Kind 3 keeps the last component alone, so "//h/a/p"
// becomes temp/p.zpl and just a last component that names no file is refused. Kind 5 keeps the
// folders below img, so a dot or parent component anywhere in the name refuses it, even where
// "a/../p.png" would end inside img.
TEST(GetPagPathTest, TemporaryCopiesAndPicturesStayInTheirFolders) {
  const Row rows[] = {
      {u"//h/a/p", 3, nullptr, u"/opt/zelv/temp/p.zpl", "a server page's local copy"},
      {u"..", 3, nullptr, nullptr, "parent as the last component"},
      {u"x/..", 3, nullptr, nullptr, "parent after a folder"},
      {u"x/.", 3, nullptr, nullptr, "the folder itself"},
      {u"x/", 3, nullptr, nullptr, "no file name"},
      {u"x\\..", 3, nullptr, nullptr, "backslash form"},
      {u"..x", 3, nullptr, u"/opt/zelv/temp/..x", "dots inside a name are a name"},
      {u"../p.png", 5, nullptr, nullptr, "climbs out of img"},
      {u"a/../p.png", 5, nullptr, nullptr, "climbs out through a folder"},
      {u"a\\..\\..\\p.png", 5, nullptr, nullptr, "backslash form"},
      {u"./p.png", 5, nullptr, nullptr, "a dot component"},
      {u"/etc/p.png", 5, nullptr, nullptr, "from the root"},
      {u"\\etc\\p.png", 5, nullptr, nullptr, "from the root, backslashes"},
      {u"//host/p.png", 5, nullptr, nullptr, "a server form"},
      {u"c:/p.png", 5, nullptr, nullptr, "a drive form"},
      {u"a..b/p.png", 5, nullptr, u"/opt/zelv/img/a..b/p.png", "dots inside a name are a name"},
  };
  Check(rows, std::size(rows));
}

TEST(GetPagPathTest, TooLongFailsWithAnEmptyOutput) {
  const std::u16string name(295, u'a');
  const Row r{name.c_str(), 0, nullptr, nullptr, "295 characters"};
  Check(&r, 1);
}

}  // namespace
