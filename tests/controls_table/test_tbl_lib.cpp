// ZOtbl.so as the host sees it: its dynamic symbols, the control it makes and its deletion.
#include <algorithm>
#include <set>

#include "tests/controls_table/TblFixture.h"

namespace {

// Besides the two exports a control library shows only the type information of the
// shared interfaces. The sanitizer build's type checks also emit it for the interfaces a
// control calls (host, drawing context, window manager, events); a plain build has only
// the control interface's.
TEST_F(TblTest, LibraryDefinesOnlyItsExportsAndTheInterfacesTypeInfo) {
  std::set<std::string> functions, typeInfo;
  for (const DynSymbol& s : DefinedDynSymbols(lib().path())) {
    SCOPED_TRACE(s.name);
    if (s.type == "T") {
      functions.insert(s.name);
    } else {
      typeInfo.insert(s.name);
      EXPECT_TRUE(s.name.rfind("_ZTI", 0) == 0 || s.name.rfind("_ZTS", 0) == 0);
    }
  }
  EXPECT_EQ(functions, (std::set<std::string>{"DelObjDLL", "NvoObjDLL"}));
  EXPECT_TRUE(typeInfo.count("_ZTI8BotonVrt") && typeInfo.count("_ZTS8BotonVrt"));
#if defined(__SANITIZE_ADDRESS__)
  const std::set<std::string> interfaces = {"8BotonVrt", "5ObjBs", "6TxtEdt", "6DevCon",
                                            "5color",    "6MnjWin", "6VnEvnt", "7VnEvntK",
                                            "7VnEvntM",  "4EXml",   "4AXml"};
  for (const std::string& t : typeInfo) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(interfaces.count(t.substr(4))) << "type information of a shared interface";
  }
#else
  EXPECT_EQ(typeInfo, (std::set<std::string>{"_ZTI8BotonVrt", "_ZTS8BotonVrt"}));
#endif
}

TEST_F(TblTest, NewControlSetsItsDefaultsOnTheElement) {
  ASSERT_NE(Make(), nullptr);
  EXPECT_EQ(Str(host.Att(u"id")), u"table");
  EXPECT_EQ(Str(host.Att(u"dim")), u"40,7");
  ASSERT_EQ(host.children.size(), 2u);
  EXPECT_EQ(host.children[0].tag, u"col");
  EXPECT_EQ(host.children[0].atts[u"id"], u"col1");
  EXPECT_EQ(host.children[0].atts[u"name"], u"Col1");
  EXPECT_EQ(host.children[1].atts[u"id"], u"col2");
  EXPECT_EQ(host.children[1].atts[u"name"], u"Col2");
  EXPECT_EQ(host.Count(u"AddScrollBars"), 1);
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), u"AddScrollBars|2|0"),
            host.calls.end());
  EXPECT_EQ(Str(ctl->GetTypeName()), u"tbl");
  EXPECT_EQ(Str(ctl->GetEdtPagName()), u"_zs_edttbl");
  EXPECT_EQ(ctl->HasChildElms(), 1);
  EXPECT_EQ(ctl->GetHost(), &host);
}

TEST_F(TblTest, DeletionTouchesNoHostAndNullIsNothing) {
  ASSERT_NE(Make(), nullptr);
  const size_t before = host.calls.size();
  Drop();  // the stores go through the XML table; the sanitizer run checks for leaks
  EXPECT_EQ(host.calls.size(), before);
  lib().Del(nullptr);
}

}  // namespace
