// The element base classes: construction, ownership and the tree helpers.
#include "ElmFixture.h"
#include "zfrn/elements/Scroll.h"
#include "zfrn/xml/XmlSch.h"

namespace {

// Builds small element trees and checks what can be asked of them: children by index, lookups by
// id, tag, page or inherited attribute, the caret holder, dimensions and scroll bars. Most tests
// parse a short page text through the fixture and query the tree from its root or from a leaf;
// groups without a parent cover the ends of those walks. The last tests compare class marks with
// dynamic_cast, first over a page made by the element factory, then from probe children that run
// while their parent is being destroyed.
class BaseTest : public ElmTest {};

TEST_F(BaseTest, GetChildAt_NullAtTheChildCount) {
  auto pag = Page(u"<pag><sp/><br/></pag>");
  EXPECT_NE(pag->GetChildAt(1), nullptr);
  EXPECT_EQ(pag->GetChildAt(2), nullptr);
  // Cast to size_t, -1 becomes the largest index there is, so a bounds check that adds one to the
  // index would wrap to 0 and let it through.
  EXPECT_EQ(pag->GetChildAt(static_cast<size_t>(-1)), nullptr);
}

TEST_F(BaseTest, KindsAndTagsOfTheSimpleElements) {
  // The fixture has no branch for the menu tag, so it takes the fallback and becomes an Invisible
  // element, the one row that is not a design element.
  auto pag = Page(u"<pag><sp/><br/><tab/><menu/><grp/></pag>");
  const struct {
    int kind;
    const char16_t* tag;
    int dsgn;
  } rows[] = {{kKindBlanco, u"sp", 1}, {kKindCrLf, u"br", 1}, {kKindTab, u"tab", 1},
              {kKindInvisible, u"menu", 0}, {kKindGroup, u"grp", 1}};
  // One index serves the table and the page, so the rows must stand in the order of the tags in
  // the page text.
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(ToUtf8(U16(rows[i].tag)));
    Base* e = pag->GetChildAt(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetElmType(), rows[i].kind);
    EXPECT_EQ(U16(e->GetName()), rows[i].tag);
    EXPECT_EQ(e->IsDsgnElm(), rows[i].dsgn);
    EXPECT_EQ(e->Parent, pag.get());
    EXPECT_EQ(e->Wnd, &wnd);
  }
}

TEST_F(BaseTest, GetPag_FindsTheNearestPageOrNone) {
  auto pag = Page(u"<pag><grp><grp><sp/></grp></grp></pag>");
  Base* sp = pag->GetChildAt(0)->GetChildAt(0)->GetChildAt(0);
  EXPECT_EQ(Base::GetPag(sp), pag.get());
  EXPECT_EQ(Base::GetPag(pag.get()), pag.get());
  // This group has no parent and is no page, so the walk up from its blank ends without a hit and
  // both lookups give null.
  TestGrp loose(nullptr, &wnd, nullptr, 10, 10);
  Blanco* b = loose.Add(new Blanco(loose.Evnts, &wnd, &loose, 1));
  EXPECT_EQ(Base::GetPag(b), nullptr);
  EXPECT_EQ(Base::GetEdtRoot(b), nullptr);
  EXPECT_EQ(Base::GetEdtRoot(sp), pag.get());
}

TEST_F(BaseTest, FindElmById_ChildrenBeforeTheElementAndNullIdFindsNothing) {
  // The page and its first group share an id, so the result shows the search order; the last group
  // has no id and would match a null id if two nulls compared equal.
  auto pag = Page(u"<pag id='a'><grp id='a'><grp id='b'/></grp><grp/></pag>");
  Base* outer = pag->GetChildAt(0);
  EXPECT_EQ(Base::FindElmById(pag.get(), u"a"), outer);  // the child before the page itself
  EXPECT_EQ(Base::FindElmById(pag.get(), u"b"), outer->GetChildAt(0));
  EXPECT_EQ(Base::FindElmById(pag.get(), u"A"), nullptr);  // exact comparison
  EXPECT_EQ(Base::FindElmById(pag.get(), nullptr), nullptr);  // even with id-less elements
}

TEST_F(BaseTest, FindElmByTag_DirectChildrenFirstThenInsideGroups) {
  // In document order the nested menu comes first, yet the one directly under the page must win; a
  // plain depth-first walk would return the wrong one.
  auto pag = Page(u"<pag><grp><menu id='deep'/></grp><tools/><menu id='top'/></pag>");
  Base* found = Base::FindElmByTag(pag.get(), u"menu");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(U16(found->OwnAtt(u"id")), u"top");
  Base* deep = Base::FindElmByTag(pag->GetChildAt(0), u"menu");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(U16(deep->OwnAtt(u"id")), u"deep");
  EXPECT_EQ(Base::FindElmByTag(pag.get(), u"none"), nullptr);
}

TEST_F(BaseTest, GetAttUp_SkipSelfIgnoresTheOwnValue) {
  auto pag = Page(u"<pag><grp tit='outer'><grp tit='inner'><sp tit='own'/></grp></grp></pag>");
  Base* sp = pag->GetChildAt(0)->GetChildAt(0)->GetChildAt(0);
  EXPECT_EQ(U16(Base::GetAttUp(sp, u"tit", 0)), u"own");
  // With 1 the walk starts at the parent, and the nearest value wins: the inner group's, not the
  // outer's.
  EXPECT_EQ(U16(Base::GetAttUp(sp, u"tit", 1)), u"inner");
  EXPECT_EQ(Base::GetAttUp(sp, u"nothing", 0), nullptr);
}

TEST_F(BaseTest, GetCaretChild_ReportsTheHolderOrWhyThereIsNone) {
  auto pag = Page(u"<pag><sp/><sp/><sp/></pag>");
  // No call below can give 7, so a function that left the index unwritten would be noticed.
  int index = 7;
  EXPECT_EQ(Base::GetCaretChild(pag.get(), &index), nullptr);
  // The child count, here 3, means that no child holds the caret.
  EXPECT_EQ(index, 3);
  // State 2, a caret held but hidden, still makes this child the holder.
  pag->GetChildAt(1)->CaretState = 2;
  EXPECT_EQ(Base::GetCaretChild(pag.get(), &index), pag->GetChildAt(1));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(Base::GetCaretChild(pag->GetChildAt(0), &index), nullptr);
  // Asked about a blank rather than a group, the function reports -1, which is neither a position
  // nor a child count.
  EXPECT_EQ(index, -1);
}

TEST(ParseInt2Test, FirstTwoNumbers) {
  const struct {
    const char16_t* text;
    int a, b;
  } rows[] = {{u"40", 40, 0}, {u"40,7", 40, 7}, {u"-1,3,5", -1, 3}, {nullptr, 0, 0}, {u"x", 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(U16(r.text)));
    // Both start at 9 so that a missing number must be written as 0: "40" gives 40 and 0, null
    // gives 0 and 0.
    int a = 9, b = 9;
    ParseInt2(r.text, &a, &b);
    EXPECT_EQ(a, r.a);
    EXPECT_EQ(b, r.b);
  }
}

TEST_F(BaseTest, SetDimAndGetAttDim) {
  auto pag = Page(u"<pag/>");
  pag->SetDim(20, 20, 760, 560);
  EXPECT_EQ(U16(pag->OwnAtt(u"dim")), u"20,20,760,560");
  int a, b, c, d;
  EXPECT_EQ(GetAttDim(pag.get(), u"dim", &a, &b, &c, &d), 1);
  EXPECT_EQ(c, 760);
  EXPECT_EQ(GetAttDim(pag.get(), u"brdr", &a, &b, &c, &d), 0);
  // The earlier call left values adding up to 1360, so a sum of 0 shows that a missing attribute
  // clears the outputs instead of leaving them.
  EXPECT_EQ(a + b + c + d, 0);
}

TEST_F(BaseTest, ScrollBarsBelongToTheirOwnerAndNotToItsChildren) {
  auto pag = Page(u"<pag><sp/></pag>");
  pag->AddScrollBars(2, 0);
  ASSERT_NE(pag->VBar, nullptr);
  ASSERT_NE(pag->HBar, nullptr);
  ASSERT_NE(pag->Corner, nullptr);
  // The bars point to the page as their parent but stay out of its child list, so loops over the
  // children don't meet them.
  EXPECT_EQ(pag->GetChildCnt(), 1u);
  EXPECT_EQ(pag->VBar->Parent, pag.get());
  EXPECT_EQ(pag->VBar->GetElmType(), kKindScroll);
  // A scrollable element destroyed before it made any bar deletes nothing extra.
  TestGrp bare(nullptr, &wnd, nullptr, 10, 10);
  EXPECT_EQ(bare.VBar, nullptr);
}

TEST_F(BaseTest, NewPositionedElementsStartClear) {
  TestGrp g(nullptr, &wnd, nullptr, 10, 10);
  // 0 is a valid anchor position, so an element without a selection has to start at -1.
  EXPECT_EQ(g.Anchor, -1);
  EXPECT_EQ(g.BarSize, BaseScr::kBarSize);
  EXPECT_EQ(g.ShowV, 1);
  EXPECT_EQ(g.ShowH, 1);
  EXPECT_EQ(g.TotCols, 10);
  EXPECT_EQ(g.TotRows, 10);
  EXPECT_EQ(g.PageFlag + g.EdtRootFlag + g.PropContFlag, 0);
}

// Navigation reads the marks the element classes set instead of the run-time type: over a
// page of every kind the factory makes, and a child that is no element, they must agree.
TEST_F(BaseTest, NavigationMarksAgreeWithTheRunTimeTypes) {
  // ZPage lets the factory choose the classes, whereas Page creates them itself by tag and would
  // leave the factory's elements untested.
  auto pag = ZPage(
      u"<pag id='p'><header/><grp id='g'><txt id='a'>A</txt><sp/><br/><tab/><grp><txt>B</txt>"
      u"<sp n='3'/></grp></grp><book><page><grp id='in'><txt>C</txt></grp></page></book>"
      u"<hLine/><vLine/><menu/><tools/><tbl id='t'/></pag>");
  pag->AddElm(new XmlSch);  // a parsed node among the elements
  const MarkCounts n = ExpectMarksAgree(pag.get());
  // The lower bounds keep the test from passing on a walk that met too few nodes of some class to
  // compare.
  EXPECT_GE(n.elements, 12);
  EXPECT_GE(n.leaves, 4);
  EXPECT_GE(n.positioned, 4);
  EXPECT_GE(n.texts, 2);
  EXPECT_GE(n.runs, 2);
  EXPECT_GE(n.cells, 3);
  EXPECT_GE(n.edits, 3);
  EXPECT_GE(n.groups, 3);
  EXPECT_GE(n.scrolling, 3);
  EXPECT_GE(n.others, 1);
  EXPECT_EQ(Base::AsE(nullptr), nullptr);
  EXPECT_EQ(Base::AsP(nullptr), nullptr);
  EXPECT_EQ(Base::As<Grupo>(nullptr), nullptr);
}

// A child that, while its parent deletes it, compares what the marks say of the parent
// with the run-time type the parent has at that moment.
class ParentProbe : public CR_LF {
public:
  ParentProbe(BaseE* parent, std::vector<std::string>* out)
      : CR_LF(parent->Evnts, parent->Wnd, parent), out_(out) {}
  // While a destructor runs, dynamic_cast sees the parent as the class whose destructor is
  // running, so a mark must not claim a derived class that is already gone.
  ~ParentProbe() override {
    auto same = [&](const char* what, bool agree) {
      if (!agree) out_->push_back(what);
    };
    same("BaseE", Base::AsE(Parent) == dynamic_cast<BaseE*>(Parent));
    same("BaseP", Base::AsP(Parent) == dynamic_cast<BaseP*>(Parent));
    same("GrupoEdit", Base::As<GrupoEdit>(Parent) == dynamic_cast<GrupoEdit*>(Parent));
    same("Grupo", Base::As<Grupo>(Parent) == dynamic_cast<Grupo*>(Parent));
    same("BaseScr", Base::As<BaseScr>(Parent) == dynamic_cast<BaseScr*>(Parent));
    // Without this, deleting the children from a base class destructor would pass, since mark and
    // cast would both give null.
    same("the parent is still a group", Base::As<Grupo>(Parent) != nullptr);
  }

private:
  std::vector<std::string>* out_;  // not owned
};

TEST_F(BaseTest, MarksHoldWhileTheParentDeletesItsChildren) {
  // Declared outside the block because the probes write to it while the page is destroyed at the
  // block's end.
  std::vector<std::string> disagree;
  {
    auto pag = ZPage(u"<pag><grp id='g'/></pag>");
    auto* g = static_cast<BaseE*>(pag->GetChildAt(0));
    g->InsChild(0, new ParentProbe(g, &disagree));
    pag->InsChild(1, new ParentProbe(pag.get(), &disagree));
  }
  // Comparing with an empty list makes a failure print the names of the classes that disagreed.
  EXPECT_EQ(disagree, std::vector<std::string>{});
}

}  // namespace
