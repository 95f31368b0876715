// What the wizards share around a definition: the name check, the child accessors, and the
// guards that free scratch trees and close the measurer on every way out.
#include <gtest/gtest.h>

#include <string>

#include "api/ApiTbl.h"
#include "shared/ztext.h"
#include "support/XmlTree.h"
#include "zfrn/wizards/WzrdDef.h"

namespace {

// Checks the helpers a wizard leans on while it reads a definition and writes a page. Names are
// tried against four sets of rules, child values are read by index and by name, and the two guards
// are watched through counters. The counters are globals bumped by replaced table entries, so a
// test sees an element or the measurer being released without looking inside the guard.
TEST(WzrdIsName, LettersOfAnyScriptDigitsAndUnderscoreOnly) {
  struct Row {
    std::u16string text;
    bool plain, list, table, page;
    const char* note;
  } rows[] = {
      {u"z_code", true, true, true, true, "letters and underscore"},
      {u"Item2", true, true, true, true, "digits"},
      {u"a\u00f1o", true, true, true, true, "a letter outside ASCII"},
      {u"", false, false, false, false, "empty"},
      {u"a b", false, false, false, false, "blank"},
      {u"a\"b", false, false, false, false, "quote"},
      {u"a'b", false, false, false, false, "apostrophe"},
      {u"a(b)", false, false, false, false, "parentheses"},
      {u"a-b", false, false, false, true, "minus only in a page name"},
      {u"a;b", false, false, false, false, "semicolon"},
      {u"z_a,z_b", false, true, false, false, "comma only in a column list"},
      {u"db.tbl", false, false, true, true, "one point only in a table or page name"},
      {u"db..tbl", false, false, false, false, "never two points"},
      {u"a.b.c", false, false, true, true, "points apart"},
      {u"rep-1F.zpl", false, false, false, true, "a page file name"},
      {u"a\\b", false, false, false, false, "no folder"},
  };
  // One text is asked under all four kinds, since each extra character belongs to certain kinds:
  // z_a,z_b passes as a list alone, while a.b.c passes as a table and as a page.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(WzrdIsName(r.text), r.plain);
    EXPECT_EQ(WzrdIsName(r.text, WzrdName::List), r.list);
    EXPECT_EQ(WzrdIsName(r.text, WzrdName::Table), r.table);
    EXPECT_EQ(WzrdIsName(r.text, WzrdName::Page), r.page);
  }
}

TEST(WzrdChild, ByIndexAndByNameWithEmptyAnswersForMissingChildren) {
  XmlPtr def(LinkedXml().NvoElm());
  def->AddChild(u"kind", u"document");
  def->AddChild(u"n", u"42");
  def->AddChild(u"n", u"7");
  def->AddChild(u"empty", nullptr);
  EXPECT_EQ(std::u16string(WzrdChildTxt(def.get(), 0)), u"document");
  // Index 3 is a child that exists but was added with a null value; it reads the same as a missing
  // one.
  EXPECT_EQ(std::u16string(WzrdChildTxt(def.get(), 3)), u"");
  EXPECT_EQ(std::u16string(WzrdChildTxt(def.get(), 4)), u"") << "past the end";
  EXPECT_EQ(std::u16string(WzrdChildTxt(def.get(), -1)), u"");
  EXPECT_EQ(std::u16string(WzrdChildTxt(nullptr, 0)), u"");
  EXPECT_EQ(WzrdChildVal(def.get(), u"n"), 42) << "the first of that name";
  // A text that is no number gives 0, so a caller cannot tell it from a missing child.
  EXPECT_EQ(WzrdChildVal(def.get(), u"kind"), 0);
  EXPECT_EQ(WzrdChildVal(def.get(), u"none"), 0);
  EXPECT_EQ(WzrdChildVal(nullptr, u"n"), 0);
}

// A factory table whose elements are counted as they are made and deleted.
int g_live = 0;
// Copies the linked table and replaces two entries; the real factory still does the work, so the
// elements behave as usual.
XmlTbl CountingXml() {
  XmlTbl t = LinkedXml();
  t.NvoElm = [] { ++g_live; return LinkedXml().NvoElm(); };
  t.DelElm = [](EXml* e) { --g_live; LinkedXml().DelElm(e); };
  return t;
}

// Leaves at three points: 0 with both trees untouched, 1 after one has a child, 2 at the end. A
// result of -1 would mean the second tree was never made.
int Early(XmlTbl* xml, int when) {
  WzrdElm a(xml), b(xml);
  if (when == 0) return 0;
  a->AddChild(u"x", u"1");
  if (when == 1) return 1;
  return b ? 2 : -1;
}

TEST(WzrdElm, ScratchTreesGoOnEveryWayOut) {
  XmlTbl xml = CountingXml();
  for (int when : {0, 1, 2}) {
    SCOPED_TRACE(when);
    Early(&xml, when);
    // Zero after each call means as many deletions as creations; a leak in one round would also
    // upset the next.
    EXPECT_EQ(g_live, 0);
  }
  WzrdElm none(nullptr);
  EXPECT_FALSE(none);
}

int g_open = 0, g_close = 0;

TEST(WzrdMsr, OpensOnceAndClosesOnce) {
  ApiTbl api{};
  api.MsrOpen = [] { ++g_open; };
  api.MsrClose = [] { ++g_close; };
  {
    WzrdMsr m(&api);
    EXPECT_EQ(g_open, 1);
    EXPECT_EQ(g_close, 0);
  }
  // The inner block has ended, so the guard's destructor has done the closing.
  EXPECT_EQ(g_close, 1);
  WzrdMsr none(nullptr);  // nothing to open or close
  EXPECT_EQ(g_open, 1);
}

}  // namespace
