// The group container: construction, ownership of the page's edit-event list, the broadcasts
// to its children, its own attribute services and its text-editing face.
#include "zfrn_elements/ElmFixture.h"
#include "support/XmlTree.h"
#include "zfrn/elements/Evento.h"

#include <utility>
#include <vector>

namespace {

class GroupTest : public ElmTest {};

std::u16string DimOf(Base* e) { return U16(e->OwnAtt(u"dim")); }

TEST_F(GroupTest, ConstructionSetsDimTablesAndSpacing) {
  const struct {
    int cellW, cellH;
    const char16_t* dim;
    int cols, rows;  // entries made
  } rows[] = {
      {-1, -1, u"0,0,10,10", 1, 1},
      {0, 0, u"0,0,0,0", 0, 0},
      {10, -1, u"0,0,10,10", 0, 1},
      {10, 17, u"0,0,10,17", 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.cellW << "," << r.cellH);
    Grupo g(nullptr, &wnd, nullptr, r.cellW, r.cellH);
    EXPECT_EQ(DimOf(&g), r.dim);
    EXPECT_EQ(g.Cols.Count(), r.cols);
    EXPECT_EQ(g.Rows.Count(), r.rows);
    if (r.cols) {
      const ColTbl::Entry* c = g.Cols.Get(0);
      EXPECT_EQ(c->width, -1);
      EXPECT_EQ(c->before, 0);
      EXPECT_EQ(c->after, 0);
    }
    if (r.rows) {
      const RowTbl::Entry* e = g.Rows.Get(0);
      EXPECT_EQ(e->size, -1);
      EXPECT_EQ(e->lim[0], 0);
      EXPECT_EQ(e->lim[2], 0);
    }
    EXPECT_EQ(U16(g.GetName()), u"grp");
    EXPECT_EQ(U16(g.GetStr(kSlotWsStart)), u"\r");
    EXPECT_EQ(U16(g.GetStr(kSlotWsEnd)), u"\r");
    EXPECT_EQ(g.FindAtt(u"unfont"), nullptr);
    EXPECT_EQ(g.GetElmType(), kKindGroup);
  }
}

TEST_F(GroupTest, OnlyTheGroupThatMadeTheListDeletesIt) {
  auto* root = new Grupo(nullptr, &wnd, nullptr, 10, 10);
  ASSERT_TRUE(root->OwnsLst);
  EvntLst* lst = root->Evnts;
  ASSERT_NE(lst, nullptr);
  // Nested groups share the list; events on both chains hold copies of elements.
  auto* mid = new Grupo(lst, &wnd, root, 0, 0);
  root->InsChild(0, mid);
  auto* inner = new Grupo(lst, &wnd, mid, 0, 0);
  mid->InsChild(0, inner);
  inner->InsChild(0, new Blanco(lst, &wnd, inner, 2));
  EXPECT_FALSE(mid->OwnsLst);
  EXPECT_EQ(inner->Evnts, lst);
  auto* ev = new EvntGrp(1);
  ev->NvoEvnt(1, 0, 0, 0, 0, inner, 0, -1);
  lst->UndoChain = ev;
  lst->RedoChain = new EvntGrp(0);

  root->DelElm(0);  // a nested group with its own nested group goes; the list stays
  EXPECT_EQ(root->Evnts, lst);
  EXPECT_NE(lst->UndoChain, nullptr);
  root->InsChild(0, new Grupo(lst, &wnd, root, 0, 0));
  delete root;  // the list and both chains go with it (ASan checks)
}

TEST_F(GroupTest, DeepNestingIsDeletedChildByChild) {
  auto* root = new Grupo(nullptr, &wnd, nullptr, 10, 10);
  Base* at = root;
  for (int i = 0; i < 200; ++i) {
    auto* g = new Grupo(root->Evnts, &wnd, at, 0, 0);
    at->InsChild(0, g);
    g->InsChild(0, new Blanco(root->Evnts, &wnd, g, 1));
    at = g;
  }
  root->DelChildren();
  EXPECT_EQ(root->GetChildCnt(), 0u);
  EXPECT_EQ(root->Cols.Count(), 0);
  delete root;
}

TEST_F(GroupTest, CaretIndexOfTheChildThatHoldsIt) {
  auto pag = GPage(u"<pag><sp/><sp/><sp/></pag>");
  const struct {
    int holder;  // -1 none
    int pos;
  } rows[] = {{2, -1}, {1, 1}, {0, 0}, {-1, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.holder);
    for (size_t i = 0; i < 3; ++i) pag->GetChildAt(i)->CaretState = static_cast<int>(i) == r.holder;
    EXPECT_EQ(pag->GetCaretPos(0), r.pos);
  }
  auto one = GPage(u"<pag><sp/></pag>");
  one->GetChildAt(0)->CaretState = 1;
  EXPECT_EQ(one->GetCaretPos(0), 0);  // the last child of one is not -1
}

TEST_F(GroupTest, SetAttXYWritesTwoNumbersWithoutBlanks) {
  Grupo g(nullptr, &wnd, nullptr, 10, 10);
  g.SetAttXY(u"pos", -5, 7);
  EXPECT_EQ(U16(g.OwnAtt(u"pos")), u"-5,7");
}

TEST_F(GroupTest, EmptyWhenItTakesNoColumnsOrWasDeleted) {
  auto pag = GPage(u"<pag><grp dim='0,1,10,10'><sp/></grp><grp dim='2,1,10,10'/></pag>");
  auto* zero = static_cast<Grupo*>(pag->GetChildAt(0));
  auto* two = static_cast<Grupo*>(pag->GetChildAt(1));
  EXPECT_EQ(zero->IsEmpty(), 1);
  EXPECT_EQ(two->IsEmpty(), 0);
  two->DeletedMark = 1;
  EXPECT_EQ(two->IsEmpty(), 1);
}

TEST_F(GroupTest, CopyMarksClearInGroupsTaggedGrpOnly) {
  auto pag = GPage(u"<pag><grp><grp/></grp><grp/></pag>");
  auto* outer = static_cast<Grupo*>(pag->GetChildAt(0));
  auto* inner = static_cast<Grupo*>(outer->GetChildAt(0));
  auto* other = static_cast<Grupo*>(pag->GetChildAt(1));
  other->SetStr(kSlotName, u"pag");  // a nested page keeps its mark
  for (Grupo* g : {static_cast<Grupo*>(pag.get()), outer, inner, other}) g->CopyIdx = 3;
  pag->ClrCopyMark();
  EXPECT_EQ(pag->CopyIdx, 0);
  EXPECT_EQ(outer->CopyIdx, 0);
  EXPECT_EQ(inner->CopyIdx, 0);
  EXPECT_EQ(other->CopyIdx, 3);
}

// A leaf that answers the run-mode questions a group forwards.
class Answering : public Blanco {
public:
  Answering(Base* parent, int answer) : Blanco(nullptr, nullptr, parent, 1), answer_(answer) {}
  int GetBtnFocus() override { return answer_; }
  int ExecCmd(int, int, const zchar*) override { ++cmds; return answer_; }
  int OpenHome() override { ++homes; return answer_; }
  void RecvNotify(Base*) override { ++notes; }
  int cmds = 0, homes = 0, notes = 0;

private:
  int answer_;
};

TEST_F(GroupTest, BroadcastsReachEveryChildOrStopAtTheFirstAnswer) {
  auto pag = GPage(u"<pag/>");
  auto* a = new Answering(pag.get(), 0);
  auto* b = new Answering(pag.get(), 1);
  auto* c = new Answering(pag.get(), 7);
  for (Answering* x : {a, b, c}) pag->InsChild(pag->GetChildCnt(), x);
  EXPECT_EQ(pag->ExecCmd(5, 0, nullptr), 1);
  EXPECT_EQ(a->cmds + b->cmds + c->cmds, 3);  // every child is called
  EXPECT_EQ(pag->OpenHome(), 1);
  EXPECT_EQ(c->homes, 0);  // the rest are not asked once one said 1
  pag->RecvNotify(b);
  EXPECT_EQ(a->notes, 1);
  EXPECT_EQ(b->notes, 0);  // the sender is left out
  EXPECT_EQ(pag->GetBtnFocus(), 1);  // the first non-zero answer
  EXPECT_EQ(Grupo::GetUpCtlState(a), 1);  // from the element up to the page
  Grupo loose(nullptr, &wnd, nullptr, 10, 10);
  EXPECT_EQ(Grupo::GetUpCtlState(&loose), 0);  // no edit root
}

TEST_F(GroupTest, OwnIdAnswersAttributeRequestsBeforeTheChildren) {
  auto pag = GPage(u"<pag><grp id='g' clr='1,2,3'/><grp id='h'/></pag>");
  XmlPtr out(LinkedXml().NvoElm());
  EXPECT_EQ(pag->GetAttById(u"g", u"clr", out.get(), 0, 0), 1);
  EXPECT_EQ(U16(out->GetVal()), u"1,2,3");
  EXPECT_EQ(pag->SetAttById(u"h", u"clr", u"9,9,9", nullptr, 0, 0), 1);
  EXPECT_EQ(U16(pag->GetChildAt(1)->OwnAtt(u"clr")), u"9,9,9");
  EXPECT_EQ(pag->SetAttById(u"none", u"clr", u"9,9,9", nullptr, 0, 0), 0);
  EXPECT_EQ(pag->GetAttById(u"", u"clr", out.get(), 0, 0), 0);  // empty ids never match
}

// Every lookup by id reads the group's id: it must be what the general attribute search
// gives, whatever other attributes stand before it or look like it.
TEST_F(GroupTest, IdIsTheAttributeNamedExactlyId) {
  const struct {
    std::vector<std::pair<const char16_t*, const char16_t*>> atts;  // set in order
    const char16_t* id;                                               // null: none
    const char* note;
  } rows[] = {
      {{}, nullptr, "no id"},
      {{{u"id", u"a"}}, u"a", "the id alone"},
      {{{u"idx", u"1"}, {u"id", u"b"}}, u"b", "a longer name first"},
      {{{u"i", u"1"}, {u"ids", u"2"}, {u"d", u"3"}}, nullptr, "names that start or end alike"},
      {{{u" id", u"c"}, {u"id ", u"d"}}, nullptr, "stored with blanks"},
      {{{u"ID", u"e"}}, nullptr, "another case"},
      {{{u"clr", u"1,2,3"}, {u"fnt", u"x"}, {u"nom", u"n"}, {u"id", u"a&amp;b <c>"}}, u"a&b <c>", "last, entity text"},
      {{{u"id", u"f"}, {u"id", u"g"}}, u"g", "set twice"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Grupo g(nullptr, &wnd, nullptr, 10, 10);
    for (const auto& [name, val] : r.atts) g.SetAtt(name, val);
    if (r.id) EXPECT_EQ(U16(g.GetId()), r.id);
    else EXPECT_EQ(g.GetId(), nullptr);
    EXPECT_EQ(g.GetId(), g.OwnAtt(u"id"));
  }
}

TEST_F(GroupTest, FindNextByTagWalksOneTagWithACursor) {
  auto pag = GPage(u"<pag><edt/><btn/><edt/></pag>");
  Base* first = pag->GetChildAt(0);
  Base* third = pag->GetChildAt(2);
  EXPECT_EQ(pag->FindNextByTag(u"edt", 1), first);
  EXPECT_EQ(pag->FindNextByTag(u"edt", 0), third);
  EXPECT_EQ(pag->FindNextByTag(u"edt", 0), nullptr);
  EXPECT_EQ(pag->FindNextByTag(u"edt", 0), nullptr);
  EXPECT_EQ(pag->FindNextByTag(u"Edt", 1), nullptr);  // exact case
}

TEST_F(GroupTest, TextFacePlacesAndLaysOutTheGroup) {
  auto pag = GPage(u"<pag><sp n='3'/></pag>");
  TxtEdt* face = pag->GetTxtEdt();
  face->Place(0, 0, 5, 6, -40, 50, 0, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(pag->X, 5);
  EXPECT_EQ(pag->Y, 6);
  EXPECT_EQ(pag->W, 0);  // negative sizes become 0
  EXPECT_EQ(pag->H, 50);
  EXPECT_EQ(pag->ContentW, 30);  // laid out
  int x, y, w, h;
  face->GetRect(&x, &y, &w, &h);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(h, 50);
  face->SetCellH(33);
  EXPECT_EQ(DimOf(pag.get()), u"0,0,10,33");
  EXPECT_EQ(face->IsOverwrite(), 0);
  wnd.SetOverwrite(1);
  EXPECT_EQ(face->IsOverwrite(), 1);
  EXPECT_EQ(face->EndEdt(), 0);  // no child holds the caret
}

}  // namespace
