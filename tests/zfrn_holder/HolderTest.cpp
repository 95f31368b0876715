// The embedded page holder: its slots after the element interface, the held page filling
// it, the mouse it passes on and the releases it keeps, its text and attributes, and the
// pages it opens by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEvnt.h"
#include "support/VtableSlot.h"
#include "zfrn/pages/holder/PagP2.h"
#include "zfrn_load/PagFixture.h"

namespace {

// ==== Slots ===================================================================================

TEST(BasePagSlots, HolderOperationsFollowTheElementInterface) {
  using B = BasePag;
  // Each row pairs a method's place in the virtual table with its slot number, so a virtual method
  // inserted, removed or moved in the class shifts the rows after it and fails here. GetPag,
  // OpenHome and OpenPag are cast to one signature to pick the overload that is meant.
  struct {
    int entry;
    int slot;
    const char* name;
  } rows[] = {
      {VtableEntry(&BaseP::NvoEvntCStr), 120, "the element interface ends at 120"},
      {VtableEntry(static_cast<PagZ* (B::*)()>(&B::GetPag)), 121, "GetPag"},
      {VtableEntry(&B::SetBtnOff), 122, "SetBtnOff"},
      {VtableEntry(&B::GetPagXml), 123, "GetPagXml"},
      {VtableEntry(&B::GetPagName), 124, "GetPagName"},
      {VtableEntry(&B::ReloadPag), 125, "ReloadPag"},
      {VtableEntry(&B::SavePagAs), 126, "SavePagAs"},
      {VtableEntry(&B::SavePag), 127, "SavePag"},
      {VtableEntry(&B::NewPag), 128, "NewPag"},
      {VtableEntry(static_cast<int (B::*)(int, int, int)>(&B::OpenHome)), 129, "OpenHome"},
      {VtableEntry(&B::OpenIdxPag), 130, "OpenIdxPag"},
      {VtableEntry(static_cast<int (B::*)(const zchar*, const zchar*, int, int, int, Base**, int,
                                          const zchar*, const zchar*, const zchar*,
                                          const zchar*, const zchar*, const zchar*, int)>(
           &B::OpenPag)),
       131, "OpenPag"},
      {VtableEntry(&B::SetDsgnMode), 132, "SetDsgnMode"},
      {VtableEntry(&B::InsNewElm), 133, "InsNewElm"},
      {VtableEntry(&B::GetRepGrp), 134, "GetRepGrp"},
      {VtableEntry(&B::UndoEdt), 135, "UndoEdt"},
      {VtableEntry(&B::RedoEdt), 136, "RedoEdt"},
      {VtableEntry(&B::CopyEdt), 137, "CopyEdt"},
      {VtableEntry(&B::PasteEdt), 138, "PasteEdt"},
      {VtableEntry(&B::CutEdt), 139, "CutEdt"},
      {VtableEntry(&B::DelEdt), 140, "DelEdt"},
      {VtableEntry(&B::FindEdt), 141, "FindEdt"},
      {VtableEntry(&B::SetSelFnt), 142, "SetSelFnt"},
      {VtableEntry(&B::GetScrObj), 143, "GetScrObj"},
      {VtableEntry(&B::SetPagCaretPos), 144, "SetCaretPos"},
      {VtableEntry(&B::SetPagData), 145, "SetPagData"},
      {VtableEntry(&B::GetTit), 146, "GetTit"},
      {VtableEntry(&B::SetTit), 147, "SetTit"},
      {VtableEntry(&B::GetPagAtt), 148, "GetPagAtt"},
      {VtableEntry(&B::SetPagAtt), 149, "SetPagAtt"},
      {VtableEntry(&B::GetObjProp), 150, "GetObjProp"},
      {VtableEntry(&B::SetObjProp), 151, "SetObjProp"},
      {VtableEntry(&B::GetGrpProp), 152, "GetGrpProp"},
      {VtableEntry(&B::SetGrpProp), 153, "SetGrpProp"},
      {VtableEntry(&B::LoadXmlVals), 154, "LoadXmlVals"},
      {VtableEntry(&B::GetVar), 155, "GetVar"},
      {VtableEntry(&B::RunDebug), 156, "RunDebug"},
      {VtableEntry(&B::LoadPagByName), 157, "LoadPagByName"},
      {VtableEntry(&B::BeginSplitDrag), 158, "BeginSplitDrag"},
      {VtableEntry(&B::DragSplit), 159, "DragSplit"},
      {VtableEntry(&B::EndSplitDrag), 160, "EndSplitDrag"},
  };
  // One row stands for the last slot of the element interface and 40 for the holder's own, 121 to
  // 160. A new slot therefore needs a new row before this compiles.
  static_assert(sizeof rows / sizeof rows[0] == kBasePagSlots + 1);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // In the Itanium C++ ABI a virtual destructor fills two entries, so methods after it lie one
    // entry further than their slot number: GetPag, slot 121, is entry 122.
    EXPECT_EQ(r.entry, r.slot + 1) << "the destructor takes two entries";
  }
}

// ==== Holder in a page ========================================================================

// A group that records the mouse kinds it is given.
class MouseRec : public Grupo {
public:
  // The overrides do not call the Grupo handlers, so an event given to this group is noted and
  // goes no further down.
  MouseRec(EvntLst* lst, Vnt2* wnd, Base* parent) : Grupo(lst, wnd, parent, 10, 20) {}
  std::vector<int> seen;
  int HandleMouseLDown(VnEvntM*) override { return Note(kMouseLDown); }
  int HandleMouseLUp(VnEvntM*) override { return Note(kMouseLUp); }
  int HandleMouseRDown(VnEvntM*) override { return Note(kMouseRDown); }
  int HandleMouseRUp(VnEvntM*) override { return Note(kMouseRUp); }
  int HandleMouseMove(VnEvntM*) override { return Note(kMouseMove); }

private:
  // Kinds are kept in order of arrival, and every handler answers 0.
  int Note(int kind) {
    seen.push_back(kind);
    return 0;
  }
};

class HolderTest : public PagLoadTest {
protected:
  // An outer page laid out in a 400 x 300 box whose group holds an embedded page holder.
  PagP2* Holder(const std::u16string& holderAtts = u" dim=\"30,10,10,20\"") {
    // The page of an earlier call is dropped first, so a test may call this in a loop, but a
    // holder returned before must not be used after the next call.
    pag.reset();
    PagZ& outer = Page();
    // These checks are EXPECT and not ASSERT because a gtest ASSERT returns without a value, which
    // a function returning a pointer cannot do. Callers test the pointer where they need to stop.
    EXPECT_EQ(outer.SetPagTxt(Pag(u"<grp dim=\"-1,-1,10,20\"><br/><page" + holderAtts + u"/></grp>").c_str(), 0, 0), 1);
    auto* h = dynamic_cast<PagP2*>(Base::FindElmByTag(&outer, u"page"));
    EXPECT_NE(h, nullptr) << "the factory makes holders for \"page\"";
    // Layout works from the box already set on the page, so position and size come first.
    outer.X = outer.Y = 0;
    outer.W = 400;
    outer.H = 300;
    outer.Layout(nullptr);
    return h;
  }
};

TEST_F(HolderTest, HeldPageFillsTheHolderWhateverItsAttributes) {
  // The cases vary the size rule, a border and a scale, each of which would move or shrink the
  // content of an ordinary group.
  const char16_t* atts[] = {u" dim=\"30,10,10,20\"", u" dim=\"1,-1,0,0\" brdr=\"4\"",
                            u" dim=\"12,3,7,9\" scale=\"1\""};
  for (const char16_t* a : atts) {
    SCOPED_TRACE(std::string(a, a + std::char_traits<char16_t>::length(a)));
    PagP2* h = Holder(a);
    ASSERT_NE(h, nullptr);
    PagZ* p = h->GetPag();
    ASSERT_NE(p, nullptr);
    // Without this, two empty boxes at one place would compare as equal and prove nothing.
    EXPECT_GT(h->W, 0);
    EXPECT_EQ(p->X, 0);
    EXPECT_EQ(p->Y, 0);
    int hx, hy, hw, hh, px, py, pw, ph;
    Base::GetWndBox(h, &hx, &hy, &hw, &hh);
    Base::GetWndBox(p, &px, &py, &pw, &ph);
    // The held page sits at 0,0 in its holder, and its window box equals the holder's even with
    // brdr 4: the frame does not inset it.
    EXPECT_EQ(std::vector<int>({px, py, pw, ph}), std::vector<int>({hx, hy, hw, hh}));
  }
}

// The page schema gives "page" no dim: such a holder takes the rest of its row and the
// row's height, where a holder of dim "0,0,..." would take nothing.
TEST_F(HolderTest, AHolderWithoutDimTakesTheRestOfItsRow) {
  PagP2* h = Holder(u"");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->W, 400) << "the whole row after the line break";
  EXPECT_EQ(h->H, 20) << "the height of its row: the group's cell height";
  EXPECT_EQ(h->GetPag()->W, h->W);
}

// The script properties of elements and groups, and the element insertion of the visual
// editor, are the held page's: the holder answers what the page answers.
TEST_F(HolderTest, PropertiesAndInsertionGoToTheHeldPage) {
  PagP2* h = Holder();
  PagZ* p = h->GetPag();
  // The text is loaded straight into the held page, so the font and sizes asked for below exist
  // there and not on the holder.
  ASSERT_EQ(p->SetPagTxt(Pag(u"<grp dim=\"1,-1,10,20\"><txt>a</txt></grp>", u" fnt=\"Tahoma,7\"").c_str(), 0, 0), 1);
  const struct {
    const char16_t* cmd;
    const char16_t* part;
  } rows[] = {{u"GrpFont", u"font"}, {u"GrpFont", u"fnth"}, {u"GrpSize", u"w2"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(std::u16string(r.cmd) + u" " + r.part));
    // Both buffers start as a dash. Equal results could otherwise mean that neither call wrote
    // anything, which the last check of the loop rules out.
    zchar own[64] = u"-", held[64] = u"-";
    p->GetGrpProp(r.cmd, r.part, u"", own, 64);
    EXPECT_EQ(h->GetGrpProp(r.cmd, r.part, held, 64), 1);
    EXPECT_EQ(std::u16string(held), std::u16string(own));
    EXPECT_NE(std::u16string(held), u"-");
  }
  zchar font[64] = u"-";
  h->GetGrpProp(u"GrpFont", u"font", font, 64);
  EXPECT_EQ(std::u16string(font), u"Tahoma");
  // Written through the holder and read from the page itself, the size changes from the 7 of the
  // loaded text to 9.
  h->SetGrpProp(u"setGrpFont", u"fnth", u"9");
  zchar size[64] = u"-";
  p->GetGrpProp(u"GrpFont", u"fnth", u"", size, 64);
  EXPECT_EQ(std::u16string(size), u"9") << "the setter reached the page";
}

// The visual editor's element insertion (action 10) and the "j" toggle of the element at
// the design caret (menu command 11) reach the held page, as they reach a book's part page.
TEST_F(HolderTest, InsertionAndTheJToggleGoToTheHeldPage) {
  PagP2* h = Holder();
  PagZ* p = h->GetPag();
  ASSERT_EQ(p->SetPagTxt(Pag(u"<grp dim=\"1,-1,10,20\"><sp n=\"2\" fnt=\"Arial,16b\"/><txt>ab</txt></grp>").c_str(), 0, 0), 1);
  auto* grp = dynamic_cast<Grupo*>(Base::FindElmByTag(p, u"grp"));
  ASSERT_NE(grp, nullptr);
  Base* sp = grp->GetChildAt(0);
  auto* txt = dynamic_cast<BaseE*>(grp->GetChildAt(1));
  ASSERT_NE(txt, nullptr);
  // The group's caret state is set to 0 before the caret goes to a child, here the blank and
  // further down the text, so that each command acts on the element meant.
  grp->SetCaretState(0);
  // The static_cast on the next line relies on this check.
  ASSERT_NE(dynamic_cast<BaseE*>(sp), nullptr);
  static_cast<BaseE*>(sp)->SetCaretPos(1);
  // The first call adds the j to the blank's own font, the second takes it away again and leaves
  // the text as loaded.
  EXPECT_EQ(h->SetSelFnt(0, 0, 0), 1);
  EXPECT_EQ(ToUtf8(sp->OwnAtt(u"fnt") ? sp->OwnAtt(u"fnt") : u""), "Arial,16bj") << "the held page toggled j";
  h->SetSelFnt(0, 0, 0);
  EXPECT_EQ(ToUtf8(sp->OwnAtt(u"fnt") ? sp->OwnAtt(u"fnt") : u""), "Arial,16b");
  grp->SetCaretState(0);
  txt->SetCaretPos(1);
  auto kids = [&] {
    // The count runs until GetChildAt gives null, which it does for an index past the last child.
    size_t n = 0;
    while (grp->GetChildAt(n)) ++n;
    return n;
  };
  // The caret is at position 1 of "ab", so the insertion turns one child into three: the text
  // before the caret, the line and the text after it.
  const size_t before = kids();
  h->InsNewElm(u"hline", 0, 0);
  EXPECT_EQ(kids(), before + 2) << "the line splits the text in the held page";
}

TEST_F(HolderTest, ReleasesNeverReachThePageAndPressesOnlyInsideIt) {
  PagP2* h = Holder();
  PagZ* p = h->GetPag();
  // The recorder becomes a child of the held page's edit group, which deletes it with its other
  // children, so the test must not.
  auto* rec = new MouseRec(nullptr, wnd.get(), p->EdtGrp);
  p->EdtGrp->InsChild(0, rec);
  int hx, hy, hw, hh;
  Base::GetWndBox(h, &hx, &hy, &hw, &hh);
  // Both releases lie inside the holder's box. Their place is therefore no reason to hold them
  // back; only their kind is.
  TestMouseEvnt lup(kMouseLUp, hx + 5, hy + 5), rup(kMouseRUp, hx + 5, hy + 5);
  EXPECT_EQ(h->HandleMouseLUp(&lup), 0);
  EXPECT_EQ(h->HandleMouseRUp(&rup), 0);
  // This press lies beyond the right and the bottom edge.
  TestMouseEvnt outside(kMouseLDown, hx + hw + 5, hy + hh + 5);
  h->HandleMouseLDown(&outside);
  EXPECT_TRUE(rec->seen.empty()) << "releases and presses outside the page stay with the holder";
  // The move is also beyond the right edge, where a press would not be passed on.
  TestMouseEvnt move(kMouseMove, hx + hw + 5, hy + 5);
  h->HandleMouseMove(&move);
  // Comparing the whole list also shows that nothing else arrived before the move.
  EXPECT_EQ(rec->seen, std::vector<int>({kMouseMove})) << "moves always reach the page";
}

TEST_F(HolderTest, LoadingTheHolderLeavesItsPage) {
  PagP2* h = Holder();
  PagZ* p = h->GetPag();
  XmlDct doc;
  // The element has attributes and two children. The holder takes the attributes for itself but
  // must not build the children, since its one child is the held page and the same page object has
  // to remain.
  ASSERT_EQ(doc.Parse(u"<page tit=\"holder\" dim=\"5,5,10,20\"><grp/><txt>x</txt></page>", 1), 1);
  h->LoadXml(doc.GetChild(0), 0);
  EXPECT_EQ(h->GetPag(), p);
  EXPECT_EQ(h->GetChildCnt(), 1u) << "only the held page";
  ASSERT_NE(h->OwnAtt(u"tit"), nullptr);
  EXPECT_EQ(std::u16string(h->OwnAtt(u"tit")), u"holder");
  EXPECT_EQ(h->GetElmType(), kKindPagHolder);
}

TEST_F(HolderTest, TitleAndAttributesOfThePage) {
  PagP2* h = Holder();
  EXPECT_EQ(h->GetTit(), nullptr) << "a page without \"tit\"";
  EXPECT_EQ(h->GetPagAtt(u"nothing", 0, 0), nullptr);
  h->SetTit(u"Orders");
  ASSERT_NE(h->GetTit(), nullptr);
  EXPECT_EQ(std::u16string(h->GetTit()), u"Orders");

  // "scale" resets the scale state of the page's first group before the repaint.
  PutTitled("a");
  // The page is fetched after this load, so that the group examined below belongs to the page now
  // held.
  h->LoadPagByName(u"_a");
  PagZ* p = h->GetPag();
  auto* g = dynamic_cast<Grupo*>(p->GetChildAt(0));
  ASSERT_NE(g, nullptr);
  // Values other than 0 are put in by hand, so the zeros read afterwards can only come from
  // SetPagAtt.
  g->RulerScale[0] = 2.5;
  g->RulerScale[1] = 3.5;
  h->SetPagAtt(u"scale", u"1", 0);
  EXPECT_EQ(g->RulerScale[0], 0);
  EXPECT_EQ(g->RulerScale[1], 0);
  ASSERT_NE(h->GetPagAtt(u"scale", 0, 0), nullptr);
  EXPECT_EQ(std::u16string(h->GetPagAtt(u"scale", 0, 0)), u"1");
}

TEST_F(HolderTest, OpensPagesByNameAndTheSecondNameWhenAsked) {
  PagP2* h = Holder();
  // Each page's title is its own name, so the title tells which of the two is loaded.
  for (const char* n : {"a", "b"}) PutTitled(n);
  h->LoadPagByName(u"_a");
  EXPECT_EQ(Tit(*h->GetPag()), u"a");
  EXPECT_EQ(h->GetPag()->StartFlag, 1) << "a start page";
  Base* out = nullptr;
  // Two names are passed and the first is opened. The out pointer starts as null, so the page
  // found in it afterwards was put there by this call.
  EXPECT_EQ(h->OpenPag(u"_b", u"_a", 0, 0, 1, &out, 0, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, 0),
            1);
  EXPECT_EQ(Tit(*h->GetPag()), u"b");
  EXPECT_EQ(out, h->GetPag()) << "no sub-page: the held page takes the input";
  // Besides the first name, the fourth and the last argument differ from the call above. Page b is
  // held at this point, so the title "a" shows that a page was really loaded again.
  EXPECT_EQ(h->OpenPag(u"$%$%logout%$%$", u"_a", 0, 1, 1, &out, 0, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, 1),
            1);
  EXPECT_EQ(Tit(*h->GetPag()), u"a") << "the second name instead of the first";
  EXPECT_EQ(std::u16string(h->GetPagName(0, 0)), h->GetPag()->PagName);
  // The name is searched for and not compared whole, because the stored page name may hold more
  // than the file name.
  EXPECT_NE(h->GetPag()->PagName.find(u"a.zpl"), std::u16string::npos);
}

}  // namespace
