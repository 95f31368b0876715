// Windows wildcards and folder searches.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "support/TempDir.h"
#include "files/Search.h"

using namespace zapi;

TEST(WildMatch, WindowsRules) {
  struct Row {
    std::u16string mask, name;
    bool match;
    const char* note;
  } rows[] = {
      {u"*.*", u"README", true, "*.* matches names without a dot"},
      {u"*.*", u"a.b.c", true, ""},
      {u"*", u".hidden", true, ""},
      {u"*.txt", u"a.txt", true, ""},
      {u"*.txt", u"a.TXT", false, "letter case counts"},
      {u"*.txt", u"a.txt.bak", false, ""},
      {u"?.txt", u"ab.txt", false, "? is one character"},
      {u"a?c", u"abc", true, ""},
      {u"rep*.zpl", u"report.zpl", true, ""},
      {u"rep*.zpl", u"rep.zpl", true, "* may be empty"},
      {u"c.*", u"c", true, "a mask ending in .* matches the bare name"},
      {u"c.*", u"cd", false, ""},
      {u"*.", u"noext", true, "a mask ending in . wants no extension"},
      {u"*.", u"a.txt", false, ""},
      {u"a*b*c", u"aXbYbZc", true, "backtracking"},
      {u"a*b*c", u"aXbYbZ", false, ""},
  };
  // The mask has to cover the whole name. For a*b*c against aXbYbZc the first * takes X and the
  // second has to grow over YbZ before the final c fits; without that c in the name no split
  // works.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(WildMatch(r.mask, r.name), r.match) << std::string(r.mask.begin(), r.mask.end()) << " / "
                                                  << std::string(r.name.begin(), r.name.end());
  }
}

namespace {

// Runs a whole search and returns the names in the order found; a search that finds nothing gives
// an empty list.
std::vector<std::u16string> Names(const std::u16string& pattern) {
  std::vector<std::u16string> out;
  zchar name[300];
  void* s = FindFirst(pattern.c_str(), name, 300);
  // A null search holds nothing, so there is no FindEnd for it.
  if (!s) return out;
  // FindFirst has already put the first match in the buffer, so it is stored before FindNext
  // overwrites it.
  do out.push_back(name);
  while (FindNext(s, name, 300));
  EXPECT_EQ(name[0], 0) << "the end leaves an empty name";
  FindEnd(s);
  return out;
}

}  // namespace

TEST(FindFirst, ListsMatchesInOrderWithFolderFlagsAndSizes) {
  TempDir dir;
  dir.Write("b.txt", "12345");
  dir.Write("a.txt", "1");
  dir.Write("C.TXT", "");
  mkdir(dir.Sys("sub").c_str(), 0777);
  std::u16string base = dir.Wide("");

  EXPECT_EQ(Names(base + u"*.txt"), (std::vector<std::u16string>{u"a.txt", u"b.txt"}));
  // Capitals sort before small letters, so C.TXT comes ahead of a.txt; the case rule also keeps it
  // out of the *.txt list above. The folder's own . and .. entries are listed too.
  EXPECT_EQ(Names(base + u"*.*"), (std::vector<std::u16string>{u".", u"..", u"C.TXT", u"a.txt", u"b.txt", u"sub"}));
  std::u16string back = base;
  back.back() = u'\\';
  EXPECT_EQ(Names(back + u"?.txt"), (std::vector<std::u16string>{u"a.txt", u"b.txt"})) << "backslashes";
  EXPECT_EQ(Names(base + u"b.txt"), (std::vector<std::u16string>{u"b.txt"})) << "a plain name";
  EXPECT_TRUE(Names(base + u"*.zpl").empty());
  EXPECT_TRUE(Names(base + u"missing.txt").empty());
  EXPECT_TRUE(Names(u"/nonexistent/zapi/*.*").empty());

  int folder = -1;
  size_t size = 0;
  zchar name[300];
  void* s = FindFirstInfo((base + u"sub").c_str(), name, 300, &folder, &size);
  ASSERT_NE(s, nullptr);
  // A folder reports 16 and a plain file 0.
  EXPECT_EQ(folder, 16);
  FindEnd(s);
  s = FindFirstInfo((base + u"b*").c_str(), name, 300, &folder, &size);
  EXPECT_EQ(folder, 0);
  // The length of "12345". Only b.txt matches b*, so the next step finds the end.
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(FindNextInfo(s, name, 300, &folder, &size), 0);
  FindEnd(s);
  FindEnd(nullptr);
}

TEST(FindFirst, NameThatDoesNotFitComesBackEmpty) {
  TempDir dir;
  dir.Write("longname.txt", "");
  // The name needs 12 characters and a terminator, more than the 8 units here. The x put in first
  // shows that the search itself empties the buffer.
  zchar name[8] = {u'x'};
  void* s = FindFirst(dir.Wide("*.txt").c_str(), name, 8);
  ASSERT_NE(s, nullptr) << "the search still found it";
  EXPECT_EQ(name[0], 0);
  FindEnd(s);
  name[0] = u'x';
  // The buffer is emptied here too, so only the returned pointer tells no match from a name that
  // did not fit.
  EXPECT_EQ(FindFirst(dir.Wide("*.zpl").c_str(), name, 8), nullptr);
  EXPECT_EQ(name[0], 0);
}
