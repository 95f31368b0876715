// Sorting children by text, number and date keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zxml/XmlTest.h"

namespace {

// Builds small sort specs and row sets, sorts them and compares the resulting order as one line of
// text. A spec is an element with one child for each key, whose attributes say what to compare,
// how and in which direction; attributes on the spec itself apply to the whole sort. The helpers
// turn compact lists into these elements, and the table test runs the key types through them. The
// other tests set further spec attributes by hand and look at object identity, name lookup and
// renaming.
struct KeyDef {
  const char16_t* cmp;
  const char16_t* type;  // null: missing
  const char16_t* des;   // null: missing
};

Elm Spec(std::initializer_list<KeyDef> keys, const char16_t* des = nullptr) {
  Elm s = NewElm(u"spec");
  if (des) s->SetAttVal(u"des", des);
  for (const KeyDef& k : keys) {
    EXml* c = s->AddChild(u"k", nullptr);
    // Only cmp is written every time. A null type or des leaves the attribute out, which is a
    // different case from the empty des in one of the table rows.
    c->SetAttVal(u"cmp", k.cmp);
    if (k.type) c->SetAttVal(u"type", k.type);
    if (k.des) c->SetAttVal(u"des", k.des);
  }
  return s;
}

// Rows with attribute v (and w when given, after a "|").
Elm Rows(std::initializer_list<const char16_t*> vs) {
  Elm e = NewElm(u"rows");
  int i = 0;
  for (const char16_t* v : vs) {
    std::u16string s(v);
    // The rows are named n0, n1 and so on in input order. The text before the bar becomes v and
    // the text after it w: "a|2" gives v=a and w=2.
    EXml* r = e->AddChildByCode(u'n', i++, nullptr);
    size_t slash = s.find(u'|');
    // Without a bar the position is npos, and substr then takes the whole text.
    r->SetAttVal(u"v", s.substr(0, slash).c_str());
    if (slash != std::u16string::npos) r->SetAttVal(u"w", s.substr(slash + 1).c_str());
  }
  return e;
}

std::string Order(EXml* e, const char16_t* att = u"v") {
  std::string s;
  for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) {
    if (i) s += ' ';
    s += ToUtf8(e->GetChildAt(i)->GetAttVal(att));
    // The bar is added only where w exists, so the output has the same form as the input lists.
    if (e->GetChildAt(i)->FindAtt(u"w")) s += "|" + ToUtf8(e->GetChildAt(i)->GetAttVal(u"w"));
  }
  return s;
}

TEST(Sort, KeyTypesAndDirections) {
  const struct {
    std::initializer_list<const char16_t*> rows;
    std::initializer_list<KeyDef> keys;
    const char16_t* specDes;
    const char* expected;
    const char* note;
  } cases[] = {
      {{u"10", u"9", u"100"}, {{u"v", u"0", nullptr}}, nullptr, "10 100 9", "text order"},
      {{u"10", u"9", u"100"}, {{u"v", u"1", nullptr}}, nullptr, "9 10 100", "number order"},
      {{u"10", u"9", u"100"}, {{u"v", u"1", u"1"}}, nullptr, "100 10 9", "descending key"},
      {{u"10", u"9", u"100"}, {{u"v", u"1", nullptr}}, u"1", "100 10 9", "the spec's direction"},
      {{u"10", u"9", u"100"}, {{u"v", u"1", u"0"}}, u"1", "9 10 100", "the key's own 0 wins"},
      {{u"10", u"9", u"100"}, {{u"v", u"1", u""}}, u"1", "100 10 9", "an empty des is missing"},
      {{u"b", u"B", u"a", u"ab"}, {{u"v", nullptr, nullptr}}, nullptr, "B a ab b",
       "case matters; a prefix is smaller"},
      {{u"x", u"-1", u"2.5", u"1e1"}, {{u"v", u"1", nullptr}}, nullptr, "-1 x 2.5 1e1",
       "no number reads 0"},
      {{u"b", u"a"}, {{u"v", u"7", nullptr}}, nullptr, "a b", "an unknown type compares as text"},
      {{u"nan", u"1", u"-inf", u"nan", u"0"}, {{u"v", u"1", nullptr}}, nullptr,
       "nan nan -inf 0 1", "NaN sorts before every number"},
      {{u"a|2", u"b|1", u"a|1"}, {{u"v", nullptr, nullptr}, {u"w", u"1", nullptr}}, nullptr,
       "a|1 a|2 b|1", "the second key breaks ties"},
      {{u"a|2", u"b|1", u"a|1"}, {{u"v", nullptr, u"1"}, {u"w", u"1", nullptr}}, nullptr,
       "b|1 a|1 a|2", "mixed directions"},
      {{u"2024/01/02 10:00:00", u"2024/01/02 09:00:00", u"2023/12/31"}, {{u"v", u"2", nullptr}},
       nullptr, "2023/12/31 2024/01/02 09:00:00 2024/01/02 10:00:00", "days, then the time of day"},
      {{u"2024/01/02", u"junk", u"2024/01/01"}, {{u"v", u"2", u"1"}}, nullptr,
       "2024/01/02 2024/01/01 junk", "no date is the zero value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    Elm rows = Rows(c.rows);
    Elm spec = Spec(c.keys, c.specDes);
    // The same three texts show the types apart: as text "10" is a prefix of "100" and both come
    // before "9", as numbers they run 9, 10, 100. A text that is no number reads as 0, which puts
    // x between -1 and 2.5. The value without a date is the smallest, so it comes last in the
    // descending row.
    rows->SortChildren(spec.get());
    EXPECT_EQ(Order(rows.get()), c.expected);
  }
}

TEST(Sort, DateKeysUseTheSpecsOrderCode) {
  Elm rows = Rows({u"01/02/2024", u"02/01/2024"});
  Elm spec = Spec({{u"v", u"2", nullptr}});
  spec->SetAttVal(u"fmt", u"2");  // day-month-year: 2 January before 1 February
  // With code 2 the text 02/01/2024 is 2 January and 01/02/2024 is 1 February, so the two rows
  // change places.
  rows->SortChildren(spec.get());
  EXPECT_EQ(Order(rows.get()), "02/01/2024 01/02/2024");
  spec->SetAttVal(u"fmt", u"1");  // month-day-year: 2 January before 1 February again
  // The expected order is the reverse of the last result, so a sort that ignored the new code
  // would fail.
  rows->SortChildren(spec.get());
  EXPECT_EQ(Order(rows.get()), "01/02/2024 02/01/2024");
}

TEST(Sort, ChildAndNameKeys) {
  Elm rows = NewElm();
  const char16_t* prices[] = {u"5", nullptr, u"3"};
  for (int i = 0; i < 3; ++i) {
    // The rows are named z2, z1 and z0, against their order, so that the later sort by name has
    // something to do.
    EXml* r = rows->AddChildByCode(u'z', 2 - i, nullptr);
    r->SetAttVal(u"v", prices[i] ? prices[i] : u"none");
    if (prices[i]) r->AddChild(u"price", prices[i]);
  }
  Elm spec = Spec({{u"price", u"0", nullptr}});
  // With this set, cmp names a child of the row and its value is compared, not an attribute.
  spec->SetAttVal(u"hijo", u"Yes");
  rows->SortChildren(spec.get());
  EXPECT_EQ(Order(rows.get()), "none 3 5");  // without the child: the empty text, first

  // The child setting is still in place, so this also shows that the name key wins over it.
  spec->SetAttVal(u"name", u"Y");  // the row's own name, whatever cmp says
  rows->SortChildren(spec.get());
  EXPECT_EQ(Kids(rows.get()), "z0 z1 z2");
}

TEST(Sort, KeepsTheObjectsAndRebuildsTheIndex) {
  Elm rows = NewElm();
  const char16_t* names[] = {u"x", u"y", u"z"};
  const char16_t* keys[] = {u"2", u"3", u"1"};
  // These pointers only record identity; the rows stay owned by the tree.
  std::vector<EXml*> objects;
  for (int i = 0; i < 3; ++i) {
    objects.push_back(rows->AddChild(names[i], nullptr));
    objects.back()->SetAttVal(u"v", keys[i]);
  }
  Elm spec = Spec({{u"v", u"1", nullptr}});
  rows->SortChildren(spec.get());
  EXPECT_EQ(Kids(rows.get()), "z x y");
  // Sorting moves the same objects instead of copying them, so a pointer held by a caller still
  // leads to its row.
  EXPECT_EQ(rows->GetChild(u"x", 0, 0, 0), objects[0]);
  // x has key 2 and is now the second child; the index returned counts from one.
  EXPECT_EQ(rows->GetChildIndex(u"x", 0), 2u);

  spec->SetAttVal(u"bRename", u"1");
  rows->SortChildren(spec.get());
  EXPECT_EQ(Kids(rows.get()), "r0 r1 r2");
  EXPECT_EQ(rows->GetChild(u"x", 0, 0, 0), nullptr);
  // New names follow the new positions: the object once named x is second, so it becomes r1, and
  // the old name must no longer find it.
  EXPECT_EQ(rows->GetChild(u"r1", 0, 0, 0), objects[0]);
  EXPECT_EQ(rows->GetChildCount(u"r1"), 1u);
}

TEST(Sort, EmptyAndKeylessSpecs) {
  Elm none = NewElm();
  Elm spec = Spec({{u"v", u"1", nullptr}});
  none->SortChildren(spec.get());
  none->SortChildren(nullptr);
  EXPECT_EQ(none->GetChildCount(nullptr), 0u);

  Elm rows = Rows({u"b", u"a"});
  Elm keyless = NewElm();
  // Renaming does not depend on keys: n0 and n1 become r0 and r1 although the spec lists none.
  keyless->SetAttVal(u"bRename", u"1");
  rows->SortChildren(keyless.get());
  EXPECT_EQ(Kids(rows.get()), "r0 r1");
  // The spec may be one of the rows: it is read before the rows move.
  Elm self = Rows({u"2", u"1"});
  EXml* k = self->GetChildAt(0)->AddChild(u"k", nullptr);
  k->SetAttVal(u"cmp", u"v");
  k->SetAttVal(u"type", u"1");
  // The spec is the row with v=2, which has to move behind the other one during the sort it
  // describes.
  self->SortChildren(self->GetChildAt(0));
  EXPECT_EQ(Order(self.get()), "1 2");
}

}  // namespace
