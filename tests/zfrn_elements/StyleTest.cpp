// Attribute, font and style resolution: own values, property containers, the style sheet
// climb, write-back, defaults, the inherited switches and the font text.
#include <initializer_list>
#include <utility>

#include "ElmFixture.h"
#include "support/XmlTree.h"

namespace {

using Atts = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

// Fixture for lookups through a style sheet. Tests first collect rules under rules_ with Rule,
// then StyledPage puts them into a new page's CssLst, so a test's rules have to be made before its
// page. Elements are reached by index path through At.
class StyleTest : public ElmTest {
protected:
  void SetUp() override {
    ElmTest::SetUp();
    // The rule root comes from the same XML backend that the global context is given here, so
    // rules and context work with one implementation.
    Frn().xml = &LinkedXml();
    rules_.reset(LinkedXml().NvoElm());
  }
  // A style rule; with a parent rule, a child rule of it.
  EXml* Rule(Atts atts, EXml* parent = nullptr) {
    // Without a parent the rule lands directly under rules_, the top level of the sheet. The
    // returned pointer serves as the parent of a nested rule and is not freed by the tests.
    EXml* r = (parent ? parent : rules_.get())->AddChild(u"rule", nullptr);
    for (const auto& [n, v] : atts) r->SetAttVal(n, v);
    return r;
  }
  // A page element built by the factory whose style sheet holds the rules made so far.
  std::unique_ptr<PagZ> StyledPage(const std::u16string& xml) {
    auto pag = ZPage(xml);
    // The sheet is filled after the elements have been built, so the values the tests see are
    // resolved when GetAtt asks, not while the page is read.
    pag->CssLst->Copy(rules_.get());
    return pag;
  }
  XmlPtr rules_;
};

// Walks down one child index per entry: {0, 1} is the second child of the first child. Once a step
// yields null the rest stays null; most callers use the result unchecked, so a path must match the
// page text.
Base* At(Base* e, std::initializer_list<size_t> path) {
  for (size_t i : path) e = e ? e->GetChildAt(i) : nullptr;
  return e;
}

TEST_F(StyleTest, DefaultsWhenNothingIsFound) {
  auto pag = StyledPage(u"<pag><grp/></pag>");
  Base* g = At(pag.get(), {0});
  // With no rule and no own value the colours and the font have fixed fallbacks. A border answers
  // null, while "tit" and the empty name answer an empty text, so callers have to tell the two
  // apart.
  const struct {
    const char16_t* name;
    const char16_t* value;  // null: the answer is null
  } rows[] = {{u"clr", u"75,75,75"}, {u"bclr", u"246,246,246"}, {u"fnt", u"Arial,16"},
              {u"tit", u""},         {u"brdr", nullptr},       {u"clrBrdr", nullptr},
              {u"", u""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.name));
    const zchar* v = g->GetAtt(r.name);
    if (r.value) EXPECT_EQ(U16(v), r.value);
    else EXPECT_EQ(v, nullptr);
  }
  EXPECT_EQ(U16(g->GetAtt(nullptr)), u"");
}

TEST_F(StyleTest, PropertyContainerGivesMissingAttributesButNotItsBorder) {
  // A control host with its inner text-entry group, an edit root.
  auto pag = StyledPage(u"<pag><grp clr='1,2,3' brdr='5'><grp/><grp clr='4,4,4'/></grp></pag>");
  // The page text carries only colours and the border, so both flags are set on the built elements
  // before the first lookup.
  static_cast<Grupo*>(At(pag.get(), {0}))->PropContFlag = 1;
  static_cast<Grupo*>(At(pag.get(), {0, 0}))->EdtRootFlag = 1;
  Base* inner = At(pag.get(), {0, 0});
  EXPECT_EQ(U16(inner->GetAtt(u"clr")), u"1,2,3");
  // The host's brdr='5' is not handed in, although its clr is; with no rule in the sheet the
  // answer stays null.
  EXPECT_EQ(inner->GetAtt(u"brdr"), nullptr);
  EXPECT_EQ(U16(At(pag.get(), {0, 1})->GetAtt(u"clr")), u"4,4,4");  // an own value first
}

TEST_F(StyleTest, EditRootAskedForItsBorderSkipsTheStyleSheet) {
  // One rule matches both groups, so the different answers below come from EdtRootFlag alone.
  Rule({{u"obj", u"grp"}, {u"brdr", u"3"}});
  auto pag = StyledPage(u"<pag><grp/><grp/></pag>");
  static_cast<Grupo*>(At(pag.get(), {1}))->EdtRootFlag = 1;
  EXPECT_EQ(U16(At(pag.get(), {0})->GetAtt(u"brdr")), u"3");
  EXPECT_EQ(At(pag.get(), {1})->GetAtt(u"brdr"), nullptr);
}

TEST_F(StyleTest, ResolvedStyleValueIsWrittenBackOnlyWhenTheSessionAsks) {
  Rule({{u"obj", u"grp"}, {u"clr", u"9,9,9"}});
  const struct {
    const char16_t* setting;  // null: absent
    bool written;
  } rows[] = {{u"Y", true}, {u"Yes", true}, {u"N", false}, {nullptr, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(U16(r.setting)));
    // The settings outlive a round. Without clearing, the last row, which means "absent", would
    // still see the "N" of the row before it.
    wnd.cfg.clear();
    if (r.setting) wnd.cfg[u"temp/to_z80zpl"] = r.setting;
    // Each row needs a new page: a colour written back in the "Y" round would otherwise still be
    // an own value in the "N" round.
    auto pag = StyledPage(u"<pag><grp/></pag>");
    Base* g = At(pag.get(), {0});
    // The lookup has to run before the OwnAtt check, because resolving the value is what writes it
    // back.
    EXPECT_EQ(U16(g->GetAtt(u"clr")), u"9,9,9");
    EXPECT_EQ(g->OwnAtt(u"clr") != nullptr, r.written);
  }
}

TEST_F(StyleTest, StyleRuleOwnValueComesBeforeItsRuleForTheTag) {
  // Three places offer clr: the style itself, its nested rule for grp and the top-level rule for
  // grp. Each lookup below drops one source: bclr is missing from the style, fnt from the style
  // and its nested rule.
  EXml* s = Rule({{u"id", u"s"}, {u"clr", u"1,1,1"}});
  Rule({{u"obj", u"grp"}, {u"clr", u"2,2,2"}, {u"bclr", u"3,3,3"}}, s);
  Rule({{u"obj", u"grp"}, {u"clr", u"4,4,4"}, {u"bclr", u"5,5,5"}, {u"fnt", u"Tahoma,9"}});
  auto pag = StyledPage(u"<pag><grp style='s'/></pag>");
  Base* g = At(pag.get(), {0});
  EXPECT_EQ(U16(g->GetAtt(u"clr")), u"1,1,1");
  EXPECT_EQ(U16(g->GetAtt(u"bclr")), u"3,3,3");   // the style's rule for the tag
  EXPECT_EQ(U16(g->GetAtt(u"fnt")), u"Arial,16");  // a style never falls back to the tag rule
}

TEST_F(StyleTest, WithoutStyleTheEnclosingGroupsComeBeforeThePageRule) {
  // The tag rule offers clr too, yet the innermost group gets 5,5,5 from two levels up. Only bclr,
  // which no enclosing group or style supplies, reaches this rule.
  Rule({{u"obj", u"grp"}, {u"clr", u"7,7,7"}, {u"bclr", u"8,8,8"}});
  Rule({{u"id", u"outer"}, {u"fnt", u"Verdana,9"}});
  auto pag = StyledPage(u"<pag><grp clr='5,5,5' style='outer'><grp><grp/></grp></grp></pag>");
  Base* deep = At(pag.get(), {0, 0, 0});
  EXPECT_EQ(U16(deep->GetAtt(u"clr")), u"5,5,5");     // nearest own value up the groups
  EXPECT_EQ(U16(deep->GetAtt(u"fnt")), u"Verdana,9");  // an enclosing group's style
  EXPECT_EQ(U16(deep->GetAtt(u"bclr")), u"8,8,8");     // then the page's rule for the tag
}

TEST_F(StyleTest, ExColoursInsideAnEditRootReadTheSurroundingGroup) {
  // Four nested groups: the coloured one, the property container, the edit root and the element
  // asked. The names ending in Ex appear nowhere in the page; they are answered from clr and bclr
  // of the outermost group.
  auto pag = StyledPage(u"<pag><grp clr='4,4,4' bclr='6,6,6'><grp><grp><grp/></grp></grp></grp></pag>");
  auto* host = static_cast<Grupo*>(At(pag.get(), {0, 0}));
  host->PropContFlag = 1;
  static_cast<Grupo*>(At(pag.get(), {0, 0, 0}))->EdtRootFlag = 1;
  Base* e = At(pag.get(), {0, 0, 0, 0});
  EXPECT_EQ(U16(e->GetAtt(u"clrEx")), u"4,4,4");
  EXPECT_EQ(U16(e->GetAtt(u"bclrEx")), u"6,6,6");
}

TEST_F(StyleTest, InheritedSwitchesStopBelowTheNearestEditRoot) {
  auto pag = StyledPage(u"<pag><grp visible='No' modify='N' available='Y'><sp/><grp><sp/></grp></grp></pag>");
  static_cast<Grupo*>(At(pag.get(), {0, 1}))->EdtRootFlag = 1;
  // The edit root itself still inherits No and N from the group around it, but the leaf below it
  // gets 1 for both, as the climb ends at the edit root. The page has no switches of its own and
  // answers 1 throughout.
  const struct {
    const char* note;
    Base* e;
    int visible, modifiable, available;
  } rows[] = {
      {"leaf in the hidden group", At(pag.get(), {0, 0}), 0, 0, 1},
      {"edit root asked itself", At(pag.get(), {0, 1}), 0, 0, 1},
      {"leaf below the edit root", At(pag.get(), {0, 1, 0}), 1, 1, 1},
      {"the page", pag.get(), 1, 1, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Base::IsVisible(r.e), r.visible);
    EXPECT_EQ(Base::IsModifiable(r.e), r.modifiable);
    EXPECT_EQ(Base::IsAvailable(r.e), r.available);
  }
}

TEST_F(StyleTest, FontTextParsing) {
  // Position matters for 'j': "12cj" sets it, "12jc" does not. Size 0 comes back as -1. Text
  // without a comma gives no face and zeros, whereas empty or null text gives -1 everywhere. A
  // face of "-1" counts as none, but an empty face before the comma stays an empty text.
  const struct {
    const char16_t* text;
    const char16_t* face;  // null: no face
    int size, bold, underline, italic, j;
  } rows[] = {
      {u"Times,12bj", u"Times", 12, 1, 0, 0, 1},
      {u"Times,12jc", u"Times", 12, 0, 0, 0, 0},
      {u"Times,12cj", u"Times", 12, 0, 0, 0, 1},
      {u"Courier New,10bi", u"Courier New", 10, 1, 0, 1, 0},
      {u"Arial,16s", u"Arial", 16, 0, 1, 0, 0},
      {u"Arial,0", u"Arial", -1, 0, 0, 0, 0},
      {u"Times", nullptr, 0, 0, 0, 0, 0},
      {u"-1,10", nullptr, 10, 0, 0, 0, 0},
      {u",8", u"", 8, 0, 0, 0, 0},
      {u"", nullptr, -1, -1, -1, -1, -1},
      {nullptr, nullptr, -1, -1, -1, -1, -1},
  };
  auto pag = Page(u"<pag/>");
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(U16(r.text)));
    // No row expects a 9, so an output that ParseFnt leaves untouched shows up as a failure, also
    // for empty and null text.
    int v[5] = {9, 9, 9, 9, 9};
    const zchar* face = pag->ParseFnt(r.text, &v[0], &v[1], &v[2], &v[3], &v[4]);
    if (r.face) EXPECT_EQ(U16(face), r.face);
    else EXPECT_EQ(face, nullptr);
    EXPECT_EQ(v[0], r.size);
    EXPECT_EQ(v[1], r.bold);
    EXPECT_EQ(v[2], r.underline);
    EXPECT_EQ(v[3], r.italic);
    EXPECT_EQ(v[4], r.j);
  }
}

TEST_F(StyleTest, SetFntWritesTheFontTextOrRemovesIt) {
  // A size of -1 is left out, giving "Arial,b", and a null face leaves the comma in front. The
  // letters are written in the order b, i, s, j, although underline precedes italic in the
  // parameters. With no face and -1 everywhere the attribute goes away.
  const struct {
    const char16_t* face;
    int size, bold, underline, italic, j;
    const char16_t* text;  // null: removed
  } rows[] = {
      {u"Arial", -1, 1, 0, 0, 0, u"Arial,b"},
      {u"Arial", 12, 1, 1, 1, 1, u"Arial,12bisj"},
      {nullptr, 14, 0, 0, 0, 0, u",14"},
      {nullptr, -1, -1, -1, -1, -1, nullptr},
      {u"", -1, -1, -1, -1, -1, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(U16(r.text)));
    // The old font shows that nothing is merged: the first row gives "Arial,b", without the
    // earlier 9.
    auto pag = Page(u"<pag fnt='Old,9'/>");
    pag->SetFnt(r.face, r.size, r.bold, r.underline, r.italic, r.j);
    if (r.text) EXPECT_EQ(U16(pag->OwnAtt(u"fnt")), r.text);
    else EXPECT_EQ(pag->FindAtt(u"fnt"), nullptr);
  }
}

TEST_F(StyleTest, SetFntNameKeepsTheOtherParts) {
  auto pag = Page(u"<pag><grp fnt='Arial,12bi'/></pag>");
  auto* g = static_cast<BaseP*>(At(pag.get(), {0}));
  // Only the part before the comma is replaced; size and letters come from the text already there,
  // unlike SetFnt, which takes all parts from its caller.
  g->SetFntName(u"Tahoma");
  EXPECT_EQ(U16(g->OwnAtt(u"fnt")), u"Tahoma,12bi");
}

TEST(FmtFntSpecTest, WritesTheFontText) {
  // Here a negative size is written as 0 instead of being left out as SetFnt does with -1.
  const struct {
    const char16_t* face;
    int size, bold, underline, italic, j;
    const char16_t* text;
  } rows[] = {
      {u"Arial", -5, 0, 0, 0, 0, u"Arial,0"},
      {u"Arial", 16, 1, 1, 1, 1, u"Arial,16bisj"},
      {nullptr, 12, 1, 0, 0, 0, u",12b"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.text));
    zchar buf[kFntSpecMax];
    FmtFntSpec(buf, r.face, r.size, r.bold, r.underline, r.italic, r.j);
    EXPECT_EQ(U16(buf), r.text);
  }
}

TEST_F(StyleTest, PositionedFontFillsMissingPartsFromTheStyleSheet) {
  Rule({{u"obj", u"grp"}, {u"fnt", u"Courier New,10b"}});
  auto pag = StyledPage(u"<pag><grp/><grp fnt=',14'/><grp fnt='-1,11i'/></pag>");
  // The second and third groups lack only a face, given as empty or as -1, and take Courier New
  // from the rule. Their letters are their own: ",14" is not bold although the rule says "10b".
  const struct {
    size_t index;
    const char16_t* face;
    int size, bold, italic;
  } rows[] = {{0, u"Courier New", 10, 1, 0}, {1, u"Courier New", 14, 0, 0},
              {2, u"Courier New", 11, 0, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    // The five outputs start without a value, so GetFnt has to write all of them whichever source
    // the font comes from.
    int size, bold, underline, italic, j;
    const zchar* face = At(pag.get(), {r.index})->GetFnt(&size, &bold, &underline, &italic, &j);
    EXPECT_EQ(U16(face), r.face);
    EXPECT_EQ(size, r.size);
    EXPECT_EQ(bold, r.bold);
    EXPECT_EQ(italic, r.italic);
    EXPECT_EQ(underline, 0);
    EXPECT_EQ(j, 0);
  }
}

TEST_F(StyleTest, PositionedFontDefaultsAndTheEditRootKeepsTheFaceFoundAboveIt) {
  auto plain = Page(u"<pag><grp/></pag>");
  int size, bold, underline, italic, j;
  EXPECT_EQ(U16(At(plain.get(), {0})->GetFnt(&size, &bold, &underline, &italic, &j)), u"Arial");
  EXPECT_EQ(size, 16);
  EXPECT_EQ(bold + underline + italic + j, 0);

  // The leaf below the edit root takes size 11 and the underline from this rule, but its face is
  // the default Arial. The rule's Tahoma is found in the edit root's font cache instead, read
  // after the leaf's GetFnt call.
  Rule({{u"obj", u"grp"}, {u"fnt", u"Tahoma,11s"}});
  auto pag = StyledPage(u"<pag><grp><grp><grp/></grp></grp></pag>");
  auto* root = static_cast<Grupo*>(At(pag.get(), {0, 0}));
  root->EdtRootFlag = 1;
  const zchar* face = At(pag.get(), {0, 0, 0})->GetFnt(&size, &bold, &underline, &italic, &j);
  EXPECT_EQ(U16(face), u"Arial");
  EXPECT_EQ(size, 11);
  EXPECT_EQ(underline, 1);
  EXPECT_EQ(U16(root->GetFntCache()), u"Tahoma");
}

}  // namespace
