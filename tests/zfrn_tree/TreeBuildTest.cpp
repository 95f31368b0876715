// Building the menu tree: the role and user filter, the logo, metrics and fonts.
#include "TreeFixture.h"
#include "zfrn/pages/page/PagZ.h"

namespace {

using BuildTest = TreeTest;

// The tree of the filter cases: a sales branch, an open branch without roles, a personal
// node and the administration branch.
constexpr char16_t kFiltered[] =
    u"<tree>"
    u"<f txt='Sales' roles='sales,buyer'><p txt='Orders'/><p txt='Quotes' roles='nobody'/>"
    u"<p txt='Secret' user='-Ana'/></f>"
    u"<f txt='Common'><p txt='Mine' user='bob,ANA'/><p txt='Theirs'/></f>"
    u"<f txt='Hidden'><p txt='Below' roles='sales'/></f>"
    u"<f txt='Admin' roles='admin' user='-ana'><p txt='Tools' roles='sales'/></f>"
    u"<p txt='Loose'/>"
    u"</tree>";

// The filter is checked through Visible(), which walks closed branches too, so a label absent from
// a case's list means the node was hidden and not merely folded away.
TEST_F(BuildTest, RoleAndUserListsDecideWhatIsShown) {
  struct Case {
    std::vector<const char16_t*> roles;
    const char16_t* user;
    const char16_t* visible;
    const char* note;
  };
  // In the first case Quotes shows although its own role is nobody, because Sales above it
  // matched, while Secret is taken out by its mark against Ana. User names match whatever their
  // letter case (ana against -Ana and ANA), unlike roles. Common has no list of its own and shows
  // through Mine. Admin stays away with Tools, although Tools names the role sales, because the
  // mark on Admin counts for the whole branch.
  const Case cases[] = {
      {{u"sales"}, u"ana",
       u"Sales,Orders,Quotes,Common,Mine,Hidden,Below",
       "a matching role shows the branch and all below, except a user's -mark; a named user "
       "shows a node and its parent; a visible child shows its hidden parent; the -mark hides "
       "even with a visible child"},
      {{u"Sales"}, u"ana", u"Common,Mine", "roles compare exactly, letter case included"},
      {{}, u"", u"", "no roles and no user: an ordinary session sees nothing unlisted"},
      {{u"x", u"%%%Superintendnt%%%"}, u"ana",
       u"Sales,Orders,Quotes,Secret,Common,Mine,Theirs,Hidden,Below,Admin,Tools,Loose",
       "the administrator sees everything and user lists are not read"},
      {{u"buyer"}, u"bob", u"Sales,Orders,Quotes,Secret,Common,Mine",
       "any token of the list matches; a user mark of another user changes nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The window outlives the cases, so the role list is emptied before each one; a role left over
    // would widen the next result.
    EXml* roles = wnd->GetMainXml();
    roles->DelChildren();
    for (const char16_t* r : c.roles) roles->AddChild(u"rol", r);
    // Roles and user must stand before Make, which loads the tree and lays it out in one go.
    wnd->cfg[u"user/name"] = c.user;
    Make(kFiltered);
    EXPECT_EQ(Visible(), c.visible);
    // The page owns the tree, so this frees it and leaves the fixture's tree pointer stale until
    // the next Make.
    pag->DelChildren();
  }
}

// The test gives the session no role, so the user list alone can make the node visible, and an
// empty result means that the list was not read.
TEST_F(BuildTest, UserListsLongerThanTheLimitAreNotRead) {
  wnd->cfg[u"user/name"] = u"ana";
  // 287 filler letters and the four characters of ",ana" make 291, one more than is still read.
  std::u16string longList(287, u'x');
  longList += u",ana";  // 291 characters
  Make(u"<tree><p txt='Long' user='" + longList + u"'/></tree>");
  EXPECT_EQ(Visible(), u"");
  // Dropping one filler letter leaves 290 characters with ana still the last entry, so the length
  // is the one difference between the two trees.
  Make(u"<tree><p txt='Fits' user='" + longList.substr(1) + u"'/></tree>");
  EXPECT_EQ(Visible(), u"Fits");
}

TEST_F(BuildTest, TheLogoClosesTheTopLevelOnlyWhenItsPictureLoads) {
  Roles({u"%%%Superintendnt%%%"});
  Make(u"<tree><f txt='A'><p txt='a1'/></f><p txt='B'/></tree>");
  EXPECT_EQ(Visible(), u"A,a1,B");
  // The assertion stops the test here when nothing was asked for, since the next line reads the
  // first record.
  ASSERT_FALSE(wnd->fileReads.empty());
  EXPECT_EQ(wnd->fileReads[0].name, u"IndLogo.png");  // asked of the server instead

  // The file has to exist before the second Make, because the picture is looked for while the tree
  // is being built.
  Put("img/IndLogo.png", "LOGO");
  Make(u"<tree><f txt='A'><p txt='a1'/></f><p txt='B'/></tree>");
  EXPECT_EQ(Visible(), u"A,a1,B,@");
  // The logo comes after A (0) and B (1), so it is child 2 of the invisible root and has depth 1
  // like them.
  arbol2* logo = tree->Root()->Kid(2);
  EXPECT_TRUE(logo->Logo);
  EXPECT_NE(logo->Img, nullptr);
  EXPECT_EQ(logo->Depth, 1);
}

TEST_F(BuildTest, EveryChildElementBecomesANodeWithItsAttributes) {
  Roles({u"%%%Superintendnt%%%"});
  Make(u"<tree><!-- c --><menu txt='A' pag='a' x='1'>text<item txt='B'/></menu></tree>");
  arbol2* a = Node(u"A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(U16(a->GetName()), u"menu");
  EXPECT_EQ(U16(a->Att(u"x")), u"1");
  // The text in front of the item element makes no node, so the menu has one child. In the same
  // way the comment before the menu adds nothing to the root, as the last check shows.
  ASSERT_EQ(a->KidCnt(), 1u);
  EXPECT_EQ(U16(a->Kid(0)->GetName()), u"item");
  EXPECT_EQ(a->Kid(0)->Depth, 2);
  EXPECT_EQ(tree->Root()->KidCnt(), 1u);
}

TEST_F(BuildTest, APageMakesATreeFromItsTag) {
  Roles({u"%%%Superintendnt%%%"});
  XmlDct doc;
  ASSERT_EQ(doc.Parse(u"<pag><tree dimImg='30,30,20,18'><f txt='A'><p txt='a1'/></f></tree></pag>", 1), 1);
  // The page is built on the stack and makes the tree itself from the tag, without the fixture's
  // Make, so this covers the way from page text to tree object.
  PagZ page(0, nullptr, wnd.get(), nullptr);
  page.LoadXml(doc.GetChild(0), 0);
  ASSERT_EQ(page.GetChildCnt(), 1u);
  // The page hands out its child as a general element; the cast gives null when the tag made some
  // other kind, and the next check reports that.
  auto* made = dynamic_cast<TreeV2*>(page.GetChildAt(0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetElmType(), kKindTree);
  ASSERT_NE(made->Root(), nullptr);
  ASSERT_EQ(made->Root()->KidCnt(), 1u);
  EXPECT_EQ(U16(made->Root()->Kid(0)->Att(u"txt")), u"A");
  EXPECT_EQ(made->TopRowH, 30);
}

// Each case loads a tree with other attributes, then reads the metrics from its fields and the
// fonts from what a recording context was asked for.
TEST_F(BuildTest, MetricsAndFontsComeFromDimImgAndTheFontTexts) {
  struct Case {
    const char16_t* atts;
    int topIcoW, topRowH, indent, rowH;
    const char16_t *nestedFace, *topFace;
    int nestedSize, topSize;
    bool icons;
    const char* note;
  };
  // The default font sizes in these rows fit four fifths of the row height, rounded: 16 gives 13,
  // 18 gives 14, 20 gives 16, 28 gives 22 and 30 gives 24. Nested rows take theirs from rowH and
  // top-level rows from topRowH, so a change of dimImg moves the font sizes as well. A size given
  // in fnt2 or fnt replaces the derived one.
  const Case cases[] = {
      {u"", 28, 28, 19, 16, u"MS Sans Serif", u"MS Sans Serif", 13, 22, false, "defaults"},
      {u"dimImg='30,30'", 30, 30, 19, 16, u"MS Sans Serif", u"MS Sans Serif", 13, 24, false,
       "only the top-level numbers: built-in painters"},
      {u"dimImg='30,30,20,18'", 30, 30, 20, 18, u"MS Sans Serif", u"MS Sans Serif", 14, 24, true,
       "four numbers load the icon pictures"},
      {u"dimImg='0,0,0,20'", 28, 28, 19, 20, u"MS Sans Serif", u"MS Sans Serif", 16, 22, false,
       "zero numbers take the defaults"},
      {u"fnt='Times,30'", 28, 28, 19, 16, u"MS Sans Serif", u"MS Sans Serif", 13, 22, false,
       "fnt without fnt2 is ignored"},
      {u"fnt2='Courier,11' fnt='Times,30b'", 28, 28, 19, 16, u"Courier", u"Times", 11, 30, false,
       "fnt2 and then fnt give face and size; flags are not used"},
      {u"fnt2='Courier'", 28, 28, 19, 16, u"MS Sans Serif", u"MS Sans Serif", 13, 22, false,
       "a font text without a comma keeps the default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The three pictures are there in every case, so whether they get loaded depends on the
    // attributes alone.
    Put("img/IndFolderO.png", "O");
    Put("img/IndFolderC.png", "C");
    Put("img/IndBranch.png", "B");
    Make(u"<tree " + std::u16string(c.atts) + u"><f txt='A'><p txt='B'/></f></tree>");
    EXPECT_EQ(tree->TopIcoW, c.topIcoW);
    EXPECT_EQ(tree->TopRowH, c.topRowH);
    EXPECT_EQ(tree->Indent, c.indent);
    EXPECT_EQ(tree->RowH, c.rowH);
    EXPECT_EQ(tree->GetCellH(), c.rowH);
    EXPECT_EQ(tree->GetRowsHeight(0, 3, nullptr), 3 * c.rowH);
    EXPECT_EQ(tree->IcoFolderO != nullptr && tree->IcoFolderC != nullptr && tree->IcoBranch != nullptr, c.icons);
    // Make has already laid the tree out with a context of its own that is gone by now, so a
    // second layout records the font requests here. The nested font is asked for first and the
    // top-level font second; the indexes below rely on that order.
    RecordingDevCon dc;
    tree->Layout(&dc);
    ASSERT_GE(dc.fontReqs.size(), 2u);
    EXPECT_EQ(dc.fontReqs[0].face, c.nestedFace);
    EXPECT_EQ(dc.fontReqs[0].height, c.nestedSize);
    EXPECT_EQ(dc.fontReqs[1].face, c.topFace);
    EXPECT_EQ(dc.fontReqs[1].height, c.topSize);
    EXPECT_EQ(dc.fontReqs[0].underline, 0);
    pag->DelChildren();
  }
}

TEST_F(BuildTest, ALoadReplacesTheWholeTreeAndSurvivesAMissingSource) {
  Roles({u"%%%Superintendnt%%%"});
  Make(u"<tree><p txt='A'/></tree>");
  XmlDct doc;
  ASSERT_EQ(doc.Parse(u"<tree close='Y'><p txt='X'/><p txt='Y'/></tree>", 1), 1);
  tree->LoadXml(doc.GetChild(0), 0);
  EXPECT_EQ(Visible(), u"X,Y");
  // A load drops the old current node together with its tree; no layout has run since, and it is
  // the layout that picks a first node.
  EXPECT_EQ(tree->CurNode, nullptr);
  EXPECT_EQ(U16(tree->OwnAtt(u"close")), u"Y");
  // A null source empties the tree instead of keeping the old one, so callers must expect Root()
  // to be null afterwards.
  tree->LoadXml(nullptr, 0);
  EXPECT_EQ(tree->Root(), nullptr);
  Relayout();  // nothing to lay out, nothing breaks
  EXPECT_EQ(Down(40), 0);
}

}  // namespace
