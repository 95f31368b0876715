// The page's lookups by id through its index: the same element as the group's walk while
// elements come and go and ids change, the walk's order for ids written twice, the index
// made once while the trees stand still, a set attribute repainting only its box, a read none.
#include <functional>
#include <vector>

#include "BridgeFixture.h"
#include "zfrn/elements/text/Texto.h"

namespace {

constexpr const zchar* kPage =
    u"<grp id=\"g\" n=\"g1\"><txt id=\"a\" n=\"a1\">A</txt><grp id=\"h\" n=\"h1\"><txt id=\"b\" "
    u"n=\"b1\">B</txt></grp></grp><txt id=\"c\" n=\"c1\">C</txt>";

class IdIndexTest : public BridgeTest {
public:  // the table's changes reach the page through these
  // The "n" of the element that answers id, "(none)" when none does; through the index
  // and through the group's own walk, which must agree.
  std::u16string Through(const zchar* id, bool walk) {
    XmlPtr res(LinkedXml().NvoElm());
    const int r = walk ? pag->Grupo::GetAttById(id, u"n", res.get(), nullptr, nullptr)
                       : pag->GetAttById(id, u"n", res.get(), nullptr, nullptr);
    return r ? std::u16string(res->GetVal()) : u"(none)";
  }
  Base* El(const zchar* id) { return Base::FindElmById(pag.get(), id); }
  // Deletes the element from its parent's children.
  static void Remove(Base* e) {
    Base* p = e->Parent;
    for (size_t i = 0; i < p->GetChildCnt(); ++i)
      if (p->GetChild(i) == e) return p->DelElm(i);
  }
  // Boxes of their own for g, h and b, so that each box tells its element.
  void OwnBoxes() {
  int n = 0;
  for (const zchar* id : {u"g", u"h", u"b"}) {
    Base* e = El(id);
    e->X = 5 + n;
    e->Y = 7 + 2 * n;
    e->W = 100 - 10 * n;
    e->H = 40 - 5 * n;
    ++n;
  }
  }
  Grupo* Into() { return pag->EdtGrp ? static_cast<Grupo*>(pag->EdtGrp) : pag.get(); }
  // A group with an id and an "n", inserted at index into the parent.
  Grupo* NewGrp(Base* parent, size_t index, const zchar* id, const zchar* n) {
    auto* g = new Grupo(nullptr, &wnd, parent, 0, 0);
    g->SetStr(kSlotName, u"grp");
    g->Elm::SetAtt(u"id", id);
    g->Elm::SetAtt(u"n", n);
    Through(u"a", false);  // the index made again: only the insertion is left to see
    parent->InsChild(index, g);
    return g;
  }
};

TEST_F(IdIndexTest, AnswersAsTheWalkWhileElementsComeGoAndChangeTheirIds) {
  struct Case {
    const char* note;
    std::function<void(IdIndexTest&)> change;
    const zchar* id;
    const zchar* expected;
  };
  const Case cases[] = {
      {"unchanged, nested", [](IdIndexTest&) {}, u"b", u"b1"},
      {"unknown id", [](IdIndexTest&) {}, u"zz", u"(none)"},
      {"empty id", [](IdIndexTest&) {}, u"", u"(none)"},
      {"an id that begins with a group's", [](IdIndexTest&) {}, u"gg", u"(none)"},
      {"an id a group's begins with",
       [](IdIndexTest& t) { t.El(u"h")->Elm::SetAtt(u"id", u"hh"); }, u"h", u"(none)"},
      {"a group renamed", [](IdIndexTest& t) { t.El(u"h")->Elm::SetAtt(u"id", u"x"); }, u"x", u"h1"},
      {"its old id gone", [](IdIndexTest& t) { t.El(u"h")->Elm::SetAtt(u"id", u"x"); }, u"h", u"(none)"},
      {"an id removed", [](IdIndexTest& t) { t.El(u"g")->Elm::SetAtt(u"id", nullptr); }, u"g", u"(none)"},
      {"a new element ahead takes the id",
       [](IdIndexTest& t) { t.NewGrp(t.Into(), 0, u"b", u"new"); }, u"b", u"new"},
      {"a new element behind does not",
       [](IdIndexTest& t) { t.NewGrp(t.Into(), 99, u"b", u"new"); }, u"b", u"b1"},
      {"a new element deep inside",
       [](IdIndexTest& t) { t.NewGrp(t.El(u"h"), 0, u"q", u"deep"); }, u"q", u"deep"},
      {"the element deleted",
       [](IdIndexTest& t) { Remove(t.El(u"a")); },
       u"a", u"(none)"},
      {"its group deleted with it", [](IdIndexTest& t) { Remove(t.El(u"g")); }, u"b", u"(none)"},
      {"a text's run takes another id",
       [](IdIndexTest& t) {
         auto* c = static_cast<Texto*>(t.El(u"c"));
         c->Run(0)->Elm::SetAtt(u"id", u"z");
       },
       u"z", u"c1"},
      {"a slot written in place is caught by the id check",
       [](IdIndexTest& t) {
         auto* c = static_cast<Texto*>(t.El(u"c"));
         c->Run(0)->FindAtt(u"id")->SetStr(kSlotText, u"w");
       },
       u"c", u"(none)"},
      {"a slot written in place to an id the old one begins",
       [](IdIndexTest& t) {
         auto* a = static_cast<Texto*>(t.El(u"a"));
         auto* c = static_cast<Texto*>(t.El(u"c"));
         c->Run(0)->FindAtt(u"id")->SetStr(kSlotText, u"cw");
         a->Run(0)->FindAtt(u"id")->SetStr(kSlotText, u"c");
       },
       u"c", u"a1"},
      {"a slot written in place and announced",
       [](IdIndexTest& t) {
         auto* c = static_cast<Texto*>(t.El(u"c"));
         c->Run(0)->FindAtt(u"id")->SetStr(kSlotText, u"w");
         Elm::TouchTree();
       },
       u"w", u"c1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    MakePage(u"", kPage);
    ASSERT_EQ(Through(u"a", false), u"a1");  // the index is made before the change
    c.change(*this);
    EXPECT_EQ(Through(c.id, false), c.expected);
    EXPECT_EQ(Through(c.id, true), c.expected);
  }
}

// Line breaks, tabs, separators and invisible elements answer no id: the index does not ask
// them, and every answer stays the walk's, an id they carry included.
TEST_F(IdIndexTest, ElementsThatAnswerNoIdLeaveEveryAnswerAsTheWalksIs) {
  MakePage(u"", u"<br/><tab/><grp id=\"g\" n=\"g1\"><br/><txt id=\"a\" n=\"a1\">A</txt><tab "
                u"id=\"t\"/></grp><br id=\"x\"/><css id=\"c\"/>");
  const struct {
    const zchar* id;
    const zchar* expected;
  } rows[] = {{u"g", u"g1"}, {u"a", u"a1"}, {u"t", u"(none)"}, {u"x", u"(none)"},
              {u"c", u"(none)"}, {u"zz", u"(none)"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.id));
    EXPECT_EQ(Through(r.id, false), r.expected);
    EXPECT_EQ(Through(r.id, true), r.expected);
  }
}

// The value slots ask the elements that answer their own id and those that may answer any
// id in the walk's order: the first answer wins, and one that declines lets the walk go on.
TEST_F(IdIndexTest, ValueQueriesKeepTheWalksOrderAcrossBothKindsOfElements) {
  MakePage(u"x=frn.get(\"k\"); frn.set(\"k\", \"7\"); frn.set(\"seen\", x);", kPage);
  ValElm* any = AddVal(u"other");
  any->SetRole(IdRole::kAny);
  ValElm* leaf = AddVal(u"k");
  leaf->SetRole(IdRole::kLeaf);
  leaf->answer = u"leaf";
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"seen"), u"leaf");
  ASSERT_EQ(leaf->seen.size(), 2u);
  EXPECT_EQ(leaf->seen[1].op, "update");
  EXPECT_EQ(Var(u"k"), u"(none)") << "the element took the value, not the store";

  // A second element of the same id ahead of the first answers instead.
  ValElm* ahead = new ValElm(&wnd, Into(), u"k");
  ahead->SetRole(IdRole::kLeaf);
  ahead->answer = u"ahead";
  Into()->InsChild(0, ahead);
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"seen"), u"ahead");
  EXPECT_EQ(leaf->seen.size(), 2u) << "the later one is not asked";

  // Deleted, it answers no more: the query goes on to the next one.
  Remove(ahead);
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"seen"), u"leaf");
}

TEST_F(IdIndexTest, MadeOnceWhileOnlyValuesAndNonIdAttributesChange) {
  MakePage(u"for (var i=0;i<50;i++) { frn.setAtt(\"g\", \"bclr\", \"#00FF00\"); "
           u"x=frn.getAtt(\"b\", \"n\"); y=frn.get(\"v\"); frn.set(\"v\", i); } frn.set(\"sx\", x); "
           u"frn.set(\"sy\", y);",
           kPage);
  ASSERT_EQ(Go(), 1);
  const size_t builds = pag->Ids().Builds();
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(pag->Ids().Builds(), builds) << "a second run finds the index made";
  EXPECT_EQ(Var(u"sx"), u"b1");
  EXPECT_EQ(Var(u"sy"), u"48");
  // An id set through the attribute command is found at once.
  MakePage(u"frn.setAtt(\"b\", \"id\", \"bb\"); x=frn.getAtt(\"bb\", \"n\"); y=frn.getAtt(\"b\", \"n\"); "
           u"frn.set(\"sx\", x); frn.set(\"sy\", y);",
           kPage);
  ASSERT_EQ(Go(), 1);
  EXPECT_EQ(Var(u"sx"), u"b1");
  EXPECT_EQ(Var(u"sy"), u"");
}

// A set attribute repaints the element's own window box, once, and nothing else.
TEST_F(IdIndexTest, SetAttRepaintsOnlyTheElementsBox) {
  MakePage(u"frn.setAtt(\"b\", \"clr\", \"#FF0000\"); frn.setAtt(\"h\", \"bclr\", \"#00FF00\");",
           kPage);
  OwnBoxes();
  wnd.zwnd.calls.clear();
  ASSERT_EQ(Go(), 1);
  std::vector<RecordingZwnd::Call> inv;
  for (const auto& c : wnd.zwnd.calls)
    if (c.slot == RecordingZwnd::kInvalidate) inv.push_back(c);
  ASSERT_EQ(inv.size(), 2u);
  const zchar* ids[] = {u"b", u"h"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    int x, y, w, h;
    Base::GetWndBox(El(ids[i]), &x, &y, &w, &h);
    EXPECT_GT(w, 0);
    EXPECT_EQ(inv[i].a, x);
    EXPECT_EQ(inv[i].b, y);
    EXPECT_EQ(inv[i].c, w);
    EXPECT_EQ(inv[i].d, h);
  }
}

// Reads and sets of values and attributes through the commands: each answers what the
// element or the store holds, a read repaints nothing and a set repaints exactly the box of
// the element that took it.
TEST_F(IdIndexTest, CommandsAnswerTheirValueAndOnlySetsRepaintTheirElement) {
  struct Case {
    const char* note;
    const zchar* body;      // leaves its answer in x
    const zchar* expected;  // x as a script reads it
    std::vector<const zchar*> damaged;  // ids whose box is repainted, in order
  };
  const Case cases[] = {
      {"a group's attribute read", u"x=frn.getAtt(\"h\", \"n\");", u"h1", {}},
      {"the outer group's read", u"x=frn.getAtt(\"g\", \"n\");", u"g1", {}},
      {"a text's attribute read", u"x=frn.getAtt(\"b\", \"n\");", u"b1", {}},
      {"a missing attribute read", u"x=frn.getAtt(\"h\", \"bclr\");", u"", {}},
      {"an unknown id read", u"x=frn.getAtt(\"zz\", \"n\");", u"", {}},
      {"a group's attribute set", u"frn.setAtt(\"h\", \"bclr\", \"#00FF00\"); x=frn.getAtt(\"h\", \"bclr\");",
       u"#00FF00", {u"h"}},
      {"set to the value it holds", u"frn.setAtt(\"h\", \"n\", \"h1\"); x=frn.getAtt(\"h\", \"n\");",
       u"h1", {u"h"}},
      {"a value the held one begins with", u"frn.setAtt(\"h\", \"n\", \"h\"); x=frn.getAtt(\"h\", \"n\");",
       u"h", {u"h"}},
      {"a value that begins with the held one",
       u"frn.setAtt(\"h\", \"n\", \"h12\"); x=frn.getAtt(\"h\", \"n\");", u"h12", {u"h"}},
      {"the same set twice", u"frn.setAtt(\"g\", \"n\", \"q\"); frn.setAtt(\"g\", \"n\", \"q\"); x=frn.getAtt(\"g\", \"n\");",
       u"q", {u"g", u"g"}},
      {"a text's run set", u"frn.setAtt(\"b\", \"n\", \"b2\"); x=frn.getAtt(\"b\", \"n\");", u"b2",
       {u"b"}},
      {"an unknown id set", u"frn.setAtt(\"zz\", \"n\", \"1\"); x=frn.getAtt(\"zz\", \"n\");", u"", {}},
      {"a variable set and read", u"frn.set(\"v\", \"7\"); x=frn.get(\"v\");", u"7", {}},
      {"a variable read over and over",
       u"frn.set(\"v\", \"7\"); frn.set(\"w\", \"longer\"); x=frn.get(\"w\"); x=frn.get(\"v\"); x=frn.get(\"v\");",
       u"7", {}},
      {"an unknown variable", u"x=frn.get(\"nothing\");", u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    MakePage(std::u16string(c.body) + u" frn.set(\"seen\", x);", kPage);
    OwnBoxes();
    wnd.zwnd.Clear();
    ASSERT_EQ(Go(), 1);
    EXPECT_EQ(Var(u"seen"), c.expected);
    const auto inv = wnd.zwnd.Of(RecordingZwnd::kInvalidate);
    ASSERT_EQ(inv.size(), c.damaged.size());
    for (size_t i = 0; i < inv.size(); ++i) {
      int x, y, w, h;
      Base::GetWndBox(El(c.damaged[i]), &x, &y, &w, &h);
      EXPECT_EQ(std::vector<int>({inv[i].a, inv[i].b, inv[i].c, inv[i].d}),
                std::vector<int>({x, y, w, h}))
          << "damage " << i;
    }
  }
}

}  // namespace
