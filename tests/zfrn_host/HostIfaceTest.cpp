// The host interface a control calls: style resolution, formats, the item rowset, the
// text editor with its limits, files by the picture-name rule, and redraw targets.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "HostFixture.h"
#include "support/TempDir.h"

namespace {

using Atts = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

// Builds pages with hosts in them and calls the functions a control would call on its host. Style
// rules are gathered with Rule() first and reach a page when StyledPage() copies them in. The
// program folder is a temporary one, so file tests can put, save and delete real files and look at
// the result on disk.
class HostIfaceTest : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    rules_.reset(LinkedXml().NvoElm());
    // Sends the host's file access into the test's own folder, where "img" and "temp" are then
    // looked up.
    wnd.progDir = FromUtf8(dir.Path());
  }
  void Rule(Atts atts) {
    EXml* r = rules_->AddChild(u"rule", nullptr);
    for (const auto& [n, v] : atts) r->SetAttVal(n, v);
  }
  // A factory-built page with the rules so far; its first child at the path is the host.
  std::unique_ptr<PagZ> StyledPage(const std::u16string& xml) {
    auto pag = ZPage(xml);
    pag->CssLst->Copy(rules_.get());
    return pag;
  }
  // Makes the parent folders first, so a test can name a nested file directly.
  void Put(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir.Sys(name)).parent_path());
    dir.Write(name, bytes);
  }
  XmlPtr rules_;
  TempDir dir;
};

// Passes a null group on as null, so one assertion in the test covers both a missing group and a
// missing host.
ObjetoX* First(Base* g) { return g ? ObjetoX::From(g->GetChildAt(0)) : nullptr; }

TEST_F(HostIfaceTest, StyleAttributesFallBackToTheGroupStyleExceptBorders) {
  // The first rule applies to groups by tag, the second is reached by its id. The second sets no
  // "clr", which shows whether a named style falls through to the first.
  Rule({{u"obj", u"grp"}, {u"clr", u"9,9,9"}, {u"brdr", u"3"}, {u"bclr", u"8,8,8"}});
  Rule({{u"id", u"own"}, {u"bclr", u"1,1,1"}});
  auto pag = StyledPage(u"<pag><zt/><zt style='own'/><zt style='own' visible='N'/></pag>");
  ObjetoX* plain = ObjetoX::From(pag->GetChildAt(0));
  ObjetoX* styled = ObjetoX::From(pag->GetChildAt(1));
  ObjetoX* hidden = ObjetoX::From(pag->GetChildAt(2));
  ASSERT_NE(hidden, nullptr);
  const struct {
    ObjetoX* h;
    const char16_t* name;
    const char16_t* tag;
    const char16_t* want;  // null or empty: no value
    const char* note;
  } rows[] = {
      {plain, u"clr", u"tbl", u"9,9,9", "a tag without the rule asks the group style"},
      {plain, u"brdr", u"tbl", nullptr, "borders never fall back to the group style"},
      {styled, u"clr", u"tbl", nullptr, "a named style stands alone"},
      {styled, u"bclrEx", u"tbl", u"1,1,1", "the surrounding colour through the style"},
      {hidden, u"bclrEx", u"tbl", u"8,8,8", "hidden: the group's colour, not its style"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    const zchar* v = r.h->GetStyleAtt(r.name, r.tag);
    // An absent value may come back as a null pointer or as an empty string, and both count as no
    // value.
    if (r.want) EXPECT_EQ(U16(v), r.want);
    else EXPECT_TRUE(!v || !*v) << ToUtf8(U16(v));
  }
}

TEST_F(HostIfaceTest, TheTextEditorsTakeMissingAttributesFromTheHost) {
  auto pag = StyledPage(u"<pag><grp clr='4,4,4' bclr='6,6,6'><zt fnt='Verdana,9' brdr='5'/></grp></pag>");
  ObjetoX* h = First(pag->GetChildAt(0));
  ASSERT_NE(h, nullptr);
  // The editor is asked for before its group, which the next line reads.
  ASSERT_NE(h->GetTxtEdt(0), nullptr);
  Grupo* inner = h->GetTxtGrp();
  // A group one level deeper shows that the lookup climbs through the inner group to the host and
  // on to the group around it.
  auto* deep = new Grupo(nullptr, &wnd, inner, 10, 20);
  inner->InsChild(0, deep);
  EXPECT_EQ(U16(inner->GetAtt(u"fnt")), u"Verdana,9");
  EXPECT_EQ(inner->GetAtt(u"brdr"), nullptr) << "the host's border is its own";
  EXPECT_EQ(U16(deep->GetAtt(u"clrEx")), u"4,4,4") << "the group around the host";
  EXPECT_EQ(U16(deep->GetAtt(u"bclrEx")), u"6,6,6");
}

TEST_F(HostIfaceTest, FormatsComeFromTheElementTranslationSettingOrDefault) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  // The first call that fills the cache decides the time part for good.
  EXPECT_EQ(U16(h->GetDateFmt(1)), u"CCYY-MM-DD HH:MM:SS.NNN +ZZ:ZZ");
  // Asking with 0 after 1 gives the same text, time included, because the first answer was cached.
  EXPECT_EQ(U16(h->GetDateFmt(0)), u"CCYY-MM-DD HH:MM:SS.NNN +ZZ:ZZ");
  h->Elm::SetAtt(u"fmt", u"DD.MM.CCYY");
  EXPECT_EQ(U16(h->GetDateFmt(0)), u"DD.MM.CCYY") << "an own format comes first";

  // A new host starts with an empty cache and no format of its own, so the next sources can be
  // seen.
  ObjetoX* t = Host(pag.get(), u"zt");
  wnd.translations[u"_z_datefmt"] = u"MM/DD/CCYY";
  wnd.translations[u"_z_numberfmt"] = u"1.000,00";
  EXPECT_EQ(U16(t->GetDateFmt(1)), u"MM/DD/CCYY") << "a translation is never cached";
  EXPECT_EQ(U16(t->GetNumberFmt()), u"1.000,00");
  // With the translations gone the setting is read. Had "MM/DD/CCYY" been cached, it would appear
  // here in its place.
  wnd.translations.clear();
  wnd.cfg[u"user/dateFmt"] = u"CCYYMMDD";
  wnd.cfg[u"user/numberFmt"] = u"1000.0";
  EXPECT_EQ(U16(t->GetDateFmt(0)), u"CCYYMMDD");
  EXPECT_EQ(U16(t->GetNumberFmt()), u"1000.0");
  wnd.cfg.clear();
  EXPECT_EQ(U16(t->GetNumberFmt()), u"1000.0") << "cached";
  // Neither translation, setting nor cache is left for this host, so it gives the default.
  ObjetoX* d = Host(pag.get(), u"zt");
  EXPECT_EQ(U16(d->GetNumberFmt()), u"1,000.00");
}

TEST_F(HostIfaceTest, TheItemRowsetGoesToTheControlOnlyForElmn) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"list", nullptr);
  ASSERT_NE(h, nullptr) << "ZOlist.so makes list controls";
  h->AddChildElm(u"item", nullptr, u"txt", u"first", u"id", u"1");
  h->AddChildElm(u"item", u"body", u"txt", u"second", nullptr, nullptr);
  // A name other than "elmn" returns -1 and hands nothing to the control, though the two items are
  // already children of the host.
  EXPECT_EQ(h->LoadElmnLst(u"items"), -1);
  EXPECT_EQ(h->GetCtl()->GetItemTxt(0, nullptr, 0), nullptr) << "the control is left alone";
  EXPECT_EQ(h->LoadElmnLst(u"elmn"), 0);
  EXPECT_EQ(U16(h->GetCtl()->GetItemTxt(0, nullptr, 0)), u"first");
  EXPECT_EQ(U16(h->GetCtl()->GetItemTxt(1, nullptr, 0)), u"second");
  EXPECT_EQ(U16(h->GetChildTxt(1)), u"body");
  EXPECT_EQ(h->GetChildTxt(2), nullptr);
  // An index below zero gives null, as does index 2 above, which is one past the two children.
  EXPECT_EQ(h->GetChildAtt(-1, u"txt"), nullptr);
}

TEST_F(HostIfaceTest, TheTextEntryGroupTakesItsLimitsFromNcAndNr) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  h->Elm::SetAtt(u"nc", u"5");
  // Read as two limits, at most 2 lines of at most 8 characters.
  h->Elm::SetAtt(u"nr", u"2,8");
  TxtEdt* ed = h->GetTxtEdt(0);
  ASSERT_NE(ed, nullptr);
  Grupo* g = h->GetTxtGrp();
  EXPECT_EQ(g->PlainEdt, 1);
  EXPECT_EQ(g->EdtRootFlag, 1);
  // The argument 0 takes the limit from nc, which is 5. -1 sets it to 0 and 9 sets it to 9, while
  // the line limits stay at 2 and 8 throughout.
  const struct {
    int arg, chars, lines, lineLen;
    const char* note;
  } rows[] = {
      {0, 5, 2, 8, "first call: nc and nr"},
      {-1, 0, 2, 8, "a negative maximum clears the character limit"},
      {9, 9, 2, 8, "later calls read nr no more"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // Each call must return the same editor; just its character limit changes.
    EXPECT_EQ(h->GetTxtEdt(r.arg), ed);
    EXPECT_EQ(g->Limits.MaxChars, r.chars);
    EXPECT_EQ(g->Limits.MaxLines, r.lines);
    EXPECT_EQ(g->Limits.MaxLineLen, r.lineLen);
  }
  ObjetoX* area = Host(pag.get(), u"atxt");
  ASSERT_NE(area, nullptr);
  EXPECT_NE(area->GetTxtEdt(0), nullptr);
  EXPECT_EQ(area->GetTxtGrp(), nullptr) << "the text area is its own editor";
}

// ---- Files ------------------------------------------------------------------------------

int gSaves = 0;
int gFail = 0;
// Counts its calls and writes nothing. It returns 0 for failure while gFail is set and 1
// otherwise.
int FailingBinSave(const zchar*, const void*, size_t) {
  ++gSaves;
  return gFail ? 0 : 1;
}

TEST_F(HostIfaceTest, SavingAndDeletingKeepToOnePlainFileInItsFolder) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  h->SaveFile(u"sub/a.bin", "NEW", 3, 0);
  EXPECT_EQ(dir.Read("img/sub/a.bin"), "NEW") << "the missing folder is made";
  // The last argument chooses the folder: 0 saves under "img" and 1 under "temp".
  h->SaveFile(u"t.bin", "T", 1, 1);
  EXPECT_EQ(dir.Read("temp/t.bin"), "T");
  Put("Zfrn.so", "LIB");
  h->SaveFile(u"__Zfrn.so", "EVIL", 4, 0);
  EXPECT_EQ(dir.Read("Zfrn.so"), "LIB");

  Put("img/keep.png", "K");
  Put("img/x", "X");
  Put("img/sub/b.png", "B");
  // None of these names may delete a thing checked below: patterns, a step to the parent, a
  // folder, an absolute path and the library's name.
  for (const char16_t* name : {u"*", u"*.png", u"..\\x", u"sub", u"/etc/x", u"__Zfrn.so"}) {
    SCOPED_TRACE(ToUtf8(name));
    h->DelFile(name, 0);
  }
  EXPECT_TRUE(dir.Exists("img/keep.png"));
  EXPECT_TRUE(dir.Exists("img/sub/b.png"));
  EXPECT_TRUE(dir.Exists("Zfrn.so"));
  // A plain name does delete, which shows that the files above survived because of their names and
  // not because DelFile had no effect.
  h->DelFile(u"keep.png", 0);
  EXPECT_FALSE(dir.Exists("img/keep.png"));
  h->DelFile(u"t.bin", 1);
  EXPECT_FALSE(dir.Exists("temp/t.bin"));
}

TEST_F(HostIfaceTest, AFailedSaveKeepsTheOldBytes) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  Put("img/pic.png", "OLD");
  api.tbl.BinSave = FailingBinSave;
  gSaves = 0;
  gFail = 1;
  h->SaveFile(u"pic.png", "NEW", 3, 0);
  // Two calls for one save: the first fails, the folder is made, and the second fails too.
  EXPECT_EQ(gSaves, 2) << "tried again after making the folder";
  EXPECT_EQ(dir.Read("img/pic.png"), "OLD");
}

TEST_F(HostIfaceTest, RedrawTargetsAndTheScrollReset) {
  auto pag = GPage(u"<pag/>");
  ObjetoX* h = Host(pag.get(), u"zt");
  h->ScrollX = 4;
  h->ScrollY = 5;
  h->FirstRow = 2;
  h->Redraw(3);
  EXPECT_EQ(h->ScrollY, 5) << "an unknown target redraws only";
  // Target 99 also returns the view to its start, so the 4, 5 and 2 set above must all be 0
  // afterwards.
  h->Redraw(99);
  EXPECT_EQ(h->ScrollX + h->ScrollY + h->FirstRow + h->FirstCol, 0);
}

}  // namespace
