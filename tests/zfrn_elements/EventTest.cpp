// Edit events: what they copy, their factory, their chains, and how the simple elements
// apply them.
#include "ElmFixture.h"

namespace {

// Checks an edit event from the moment an element is recorded to the moment the event is applied.
// An EvntGrp turns an element into a child Evento that holds a copy of its name, attributes and
// children, and an element's ApplyEvnt later reads that copy to change its own cells. Removals
// take a longer path: DelTxt on an element goes through the parent page, whose undo chain then
// starts with a group holding the event. Chains are owned from the head, so deleting the head
// frees the rest.
class EventTest : public ElmTest {};

// An element of the text kind whose first child is its first run.
class TextLike : public Invisible {
public:
  using Invisible::Invisible;
  // The reported kind is the one thing that sets this class apart from Invisible, so the cutting
  // of the first run in the text test hangs on it.
  int GetElmType() override { return kKindText; }
};

// Counts the events alive, to see a chain go.
class CountEvnt : public Evento {
public:
  // Shared by the whole test program and not reset between tests, so exact counts hold only while
  // earlier events have been destroyed.
  static inline int live = 0;
  CountEvnt() : Evento(kEvntGrpKind, 0) { ++live; }
  ~CountEvnt() override { --live; }
};

TEST_F(EventTest, NullElementRecordsNothing) {
  EvntGrp g(1);
  EXPECT_EQ(g.NvoEvnt(0, 1, 2, 3, 4, nullptr, 0, 0), nullptr);
  EXPECT_EQ(g.GetChildCnt(), 0u);
}

TEST_F(EventTest, EventCopiesTheElementAndTakesTheGroupsMark) {
  auto pag = Page(u"<pag><br exe='1'><x a='b'/></br></pag>");
  EvntGrp g(1);
  Evento* ev = g.NvoEvnt(1, 3, 0, -1, -1, pag->GetChildAt(0), 0, 0);
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(ev->Kind, kKindCrLf);
  EXPECT_EQ(ev->Mark, 1);
  EXPECT_EQ(ev->Removed, 1);
  EXPECT_EQ(ev->AttEvnt, 0);
  EXPECT_EQ(std::make_pair(ev->RedoIdx, ev->UndoIdx), std::make_pair(3, 3));  // after = before
  EXPECT_EQ(U16(ev->GetName()), u"br");
  EXPECT_EQ(U16(ev->FindAtt(u"exe")->GetStr(kSlotText)), u"1");
  ASSERT_EQ(ev->GetChildCnt(), 1u);
  EXPECT_EQ(U16(ev->GetChild(0)->GetName()), u"x");
  EXPECT_EQ(g.GetChild(0), ev);
}

// The event stands for three cells, so 5 becomes 2 and 4 becomes 1. With 2 cells the result stops
// at 0 instead of going to -1. A count of one is stored by dropping "n", which is why the last row
// expects no attribute.
TEST_F(EventTest, BlankEventRemovesItsCellsAgain) {
  const struct {
    int n, after;
    const char16_t* att;  // "n" afterwards, null when absent
  } rows[] = {{5, 2, u"2"}, {2, 0, u"0"}, {4, 1, nullptr}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.n);
    auto pag = LaidOut(u"<pag><sp/></pag>", 200, 100);
    auto* b = static_cast<Blanco*>(pag->GetChildAt(0));
    EvntGrp g(0);
    Evento* ev = g.NvoEvnt(0, 0, 1, -1, -1, b, 0, 3);  // three cells were inserted
    EXPECT_EQ(U16(ev->FindAtt(u"n")->GetStr(kSlotText)), u"3");
    b->SetN(r.n);
    EXPECT_EQ(b->ApplyEvnt(1, ev), 1);
    EXPECT_EQ(b->GetN(), r.after);
    const zchar* att = b->OwnAtt(u"n");
    if (r.att) EXPECT_EQ(U16(att), r.att);
    else EXPECT_EQ(b->FindAtt(u"n"), nullptr);
  }
}

TEST_F(EventTest, NegativeCaretCountsFromTheElementsEnd) {
  auto pag = LaidOut(u"<pag><sp n='6'/><tab/></pag>", 300, 100);
  auto* b = static_cast<Blanco*>(pag->GetChildAt(0));
  EvntGrp g(0);
  Evento* ev = g.NvoEvnt(0, 0, -2, -1, -1, b, 0, 1);
  EXPECT_EQ(b->ApplyEvnt(0, ev), 1);
  EXPECT_EQ(b->GetN(), 5);
  // The offset is added to the count before the removal, 6, and not to the 5 cells left.
  EXPECT_EQ(b->CaretIdx, 4);  // -2 + 6
  EXPECT_EQ(b->CaretState, 1);
  EXPECT_EQ(pag->GetChildAt(1)->GetElmType(), kKindTab);
  EXPECT_EQ(static_cast<Tab*>(pag->GetChildAt(1))->ApplyEvnt(0, ev), 0);  // not its kind
}

TEST_F(EventTest, TextEventKeepsThePartOfItsFirstRun) {
  Elm src;
  src.SetStr(kSlotName, u"txt");
  for (const char16_t* t : {u"Hello world", u"second"}) {
    Elm* run = src.AddElm(new Elm);
    run->SetStr(kSlotName, u"r");
    run->SetStr(kSlotText, t);
  }
  TextLike text(&src, nullptr, &wnd, nullptr);
  const struct {
    // A length of -1 keeps everything from start on, and a start past the 11 characters keeps an
    // empty text. A start of -1 switches the cutting off, so the length 3 beside it has no effect.
    // The second run stays whole in each row.
    int start, len;
    const char16_t* kept;
  } rows[] = {{6, -1, u"world"}, {6, 3, u"wor"}, {0, 5, u"Hello"}, {20, -1, u""}, {-1, 3, u"Hello world"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.start << "," << r.len);
    EvntGrp g(0);
    Evento* ev = g.NvoEvnt(1, 0, 0, 0, 0, &text, r.start, r.len);
    ASSERT_EQ(ev->GetChildCnt(), 2u);
    EXPECT_EQ(U16(ev->GetChild(0)->GetStr(kSlotText)), r.kept);
    EXPECT_EQ(U16(ev->GetChild(1)->GetStr(kSlotText)), u"second");
  }
}

TEST_F(EventTest, DeletingTheHeadDeletesTheWholeChain) {
  auto* head = new CountEvnt;
  Evento* tail = head;
  for (int i = 0; i < 200000; ++i) tail = tail->Next = new CountEvnt;  // long chains unwind in a loop
  EXPECT_EQ(CountEvnt::live, 200001);
  delete head;
  EXPECT_EQ(CountEvnt::live, 0);
  EvntLst lst;
  lst.UndoChain = new CountEvnt;
  lst.UndoChain->Next = new CountEvnt;
  lst.RedoChain = new CountEvnt;
  lst.ClrUndo();
  // Both undo events are gone and the one redo event is still alive: ClrUndo leaves the redo chain
  // alone.
  EXPECT_EQ(CountEvnt::live, 1);
  EXPECT_EQ(lst.NewAction, 1);
}

TEST_F(EventTest, TextAndAttributeEventsAreAppliedByTheElement) {
  EvntGrp g(1);
  const int vals[7] = {1, 2, 3, 4, 5, 6, 7};
  // The kind picks the class: 101 gives an event with all seven values, 122 one with six, and 90
  // gives null and adds no child, hence the final count of two.
  auto* t = dynamic_cast<EvntTxtCambio*>(g.NvoEvntTxt(101, 4, 9, vals, u"old", nullptr));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Kind, 101);
  EXPECT_EQ(t->AttEvnt, 1);
  EXPECT_EQ(t->Mark, 1);
  EXPECT_EQ(std::make_pair(t->RedoIdx, t->UndoIdx), std::make_pair(4, 4));
  EXPECT_EQ(std::make_pair(t->RedoPos, t->UndoPos), std::make_pair(9, 9));
  EXPECT_EQ(t->Vals[6], 7);
  EXPECT_EQ(U16(t->OldTxt), u"old");
  EXPECT_EQ(t->NewTxt, nullptr);
  auto* c = dynamic_cast<EvntCambio*>(g.NvoEvntTxt(122, 2, 9, vals, u"a", u"b"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Vals[0], 2);  // the last six of the seven
  EXPECT_EQ(c->Vals[5], 7);
  EXPECT_EQ(c->RedoPos, 0);
  EXPECT_EQ(U16(c->NewTxt), u"b");
  EXPECT_EQ(g.NvoEvntTxt(90, 0, 0, vals, nullptr, nullptr), nullptr);
  EXPECT_EQ(g.GetChildCnt(), 2u);

  EvntCVal v(0, 3, 8, 2, 1);
  EXPECT_EQ(v.Kind, kEvntCValKind);
  EXPECT_EQ(v.AttEvnt, 1);
  // Here the new text comes before the old one, the reverse of NvoEvntTxt above, which takes old
  // and then new.
  EvntCStr s(0, 3, 5, u"Arial,12", nullptr);
  EXPECT_EQ(s.Kind, kEvntCStrKind);
  EXPECT_EQ(U16(s.NewTxt), u"Arial,12");
  EXPECT_EQ(s.OldTxt, nullptr);
}

TEST_F(EventTest, RemovalsAreRecordedThroughTheParentGroup) {
  auto pag = LaidOut(u"<pag><sp n='4'/><br/></pag>", 200, 100);
  auto* b = static_cast<Blanco*>(pag->GetChildAt(0));
  auto* br = static_cast<CR_LF*>(pag->GetChildAt(1));
  EXPECT_EQ(b->DelTxt(1, 1, 2), 1);
  ASSERT_EQ(pag->evntElm.size(), 1u);
  EXPECT_EQ(pag->evntElm[0].atIndex, 1);  // cells remain
  EXPECT_EQ(pag->evntElm[0].pos, 1);
  EXPECT_EQ(pag->evntElm[0].len, 2);
  // The chain holds groups, not bare events: its head is the latest group, and the removed cells
  // are in that group's first child.
  Evento* root = pag->Evnts->UndoChain;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Mark, 1);
  auto* ev = static_cast<Evento*>(root->GetChild(0));
  EXPECT_EQ(ev->Kind, kKindBlanco);
  EXPECT_EQ(U16(ev->FindAtt(u"n")->GetStr(kSlotText)), u"2");
  EXPECT_EQ(b->GetN(), 2);
  EXPECT_EQ(b->DelTxt(0, 0, 1), 1);  // without recording
  EXPECT_EQ(pag->evntElm.size(), 1u);

  EXPECT_EQ(br->DelTxt(1, 1, 1), 0);  // only before the break
  EXPECT_EQ(br->DelTxt(1, 0, 1), 1);
  EXPECT_EQ(br->IsEmpty(), 1);
  EXPECT_EQ(pag->evntElm.size(), 2u);
  EXPECT_EQ(pag->Evnts->UndoChain->Mark, 0);  // one user action until the next key
  CR_LF fresh(nullptr, &wnd, nullptr);
  // The recorded event is enough by itself: a break that never belonged to the page becomes
  // deleted when it is applied.
  EXPECT_EQ(fresh.ApplyEvnt(1, static_cast<Evento*>(pag->Evnts->UndoChain->GetChild(0))), 1);
  EXPECT_EQ(fresh.Deleted, 1);
}

}  // namespace
