// Element and attribute trees: values, attributes, children, the name index and copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shared/zstring2.h"
#include "zxml/XmlTest.h"

namespace {

// ---- Values and attributes -------------------------------------------------------------------

TEST(Values, UnsetAndEmptyDiffer) {
  // GetVal gives an empty text for an unset value, so only GetValOrNull can tell unset from empty.
  // Setting null brings the unset state back.
  Elm e = NewElm();
  EXPECT_EQ(U16(e->GetVal()), u"");
  EXPECT_EQ(e->GetValOrNull(), nullptr);
  EXPECT_EQ(e->GetNameOrNull(), nullptr);
  e->SetVal(u"");
  ASSERT_NE(e->GetValOrNull(), nullptr);
  EXPECT_EQ(U16(e->GetValOrNull()), u"");
  e->SetVal(nullptr);
  EXPECT_EQ(e->GetValOrNull(), nullptr);

  AXml* a = nullptr;
  // The new attribute is handed back through the pointer and belongs to the caller, hence the
  // deletes at the end.
  Xml().NvoAtt(&a, nullptr, u"v");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetNameOrNull(), nullptr);
  EXPECT_EQ(U16(a->GetName()), u"");
  AXml* b = nullptr;
  // Starts out the other way round from a, with a name and no value, so that Copy has to unset one
  // and set the other.
  Xml().NvoAtt(&b, u"n", nullptr);
  b->Copy(a);  // unset stays unset
  EXPECT_EQ(b->GetNameOrNull(), nullptr);
  EXPECT_EQ(U16(b->GetValOrNull()), u"v");
  b->Copy(nullptr);
  EXPECT_EQ(b->GetValOrNull(), nullptr);
  delete a;
  delete b;
}

// One read of the name, the value and what else the element holds stands for the five
// single readers, and calls the element plain only when it holds nothing else.
TEST(Values, LeafReadsWhatTheSingleReadersRead) {
  int user = 0;
  const struct {
    // Brings a new, empty element into the state under test.
    std::function<void(EXml*)> edit;
    // What Plain must answer. An unset or empty name or value does not count against it;
    // attributes, children and user data do.
    bool plain;
    const char* note;
  } rows[] = {
      {[](EXml*) {}, true, "unset name and value"},
      {[](EXml* e) { e->SetName(u"n"), e->SetVal(u"v"); }, true, "name and value"},
      {[](EXml* e) { e->SetAttVal(u"a", u"1"), e->SetAttVal(u"b", u"2"); }, false, "attributes"},
      {[](EXml* e) { AddKids(e, {u"k", u"k", u"j"}); }, false, "children"},
      {[&user](EXml* e) { e->SetUserData(&user); }, false, "user data"},
      {[](EXml* e) { e->SetAttVal(u"a", u"1"), AddKids(e, {u"k"}), e->DelAtts(), e->DelChildren(); }, true,
       "attributes and children deleted again"},
      {[](EXml* e) { e->SetVal(u"v"), AddKids(e, {u"k"}), e->Clear(); }, true, "cleared"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Elm e = NewElm();
    r.edit(e.get());
    EXmlLeaf leaf;
    e->GetLeaf(&leaf);
    // Name and value are compared as pointers, not as texts: the leaf hands out the same text the
    // single reader does and makes no copy of it.
    EXPECT_EQ(leaf.name, e->GetNameOrNull());
    EXPECT_EQ(leaf.val, e->GetValOrNull());
    EXPECT_EQ(leaf.atts, e->GetAttCount());
    EXPECT_EQ(leaf.kids, e->GetChildCount(nullptr));
    EXPECT_EQ(leaf.user, e->GetUserData());
    EXPECT_EQ(leaf.Plain(), r.plain);
  }
}

TEST(Values, NumbersReadByCRulesAndWrittenInAutomaticForm) {
  const struct {
    const char16_t* text;
    int i;
    double d;
  } reads[] = {
      {u"  12abc", 12, 12}, {u"-7", -7, -7}, {u"x1", 0, 0}, {u"2.5e1", 2, 25}, {u"", 0, 0},
  };
  Elm e = NewElm();
  for (const auto& r : reads) {
    SCOPED_TRACE(ToUtf8(r.text));
    e->SetVal(r.text);
    // Reading stops at the first character that does not belong to the number, so 2.5e1 is 2 as an
    // int but 25 as a double. Text without a leading number gives 0.
    EXPECT_EQ(e->GetValInt(), r.i);
    EXPECT_DOUBLE_EQ(e->GetValDbl(), r.d);
  }
  e->SetValDbl(1.0 / 3);
  // The automatic form keeps ten significant digits here.
  EXPECT_EQ(U16(e->GetVal()), u"0.3333333333");
  e->SetValInt(-42);
  EXPECT_EQ(U16(e->GetVal()), u"-42");
  // Above the largest 32-bit signed int, 2147483647, so the value must be written as unsigned; the
  // next line needs 64 bits.
  EXPECT_EQ(U16(e->SetAtt(u"u", 4000000000u)->GetVal()), u"4000000000");
  EXPECT_EQ(U16(e->SetAttI64(u"l", -9000000000LL)->GetVal()), u"-9000000000");
  EXPECT_EQ(U16(e->SetAttDbl(u"d", 12.5)->GetVal()), u"12.5");
  // The last argument selects adding: 12.5 + 0.25 gives 12.75. With 0 on the next line the old
  // value is replaced, giving 1.
  EXPECT_EQ(U16(e->AddAttDbl(u"d", 0.25, 1)->GetVal()), u"12.75");
  EXPECT_EQ(U16(e->AddAttDbl(u"d", 1, 0)->GetVal()), u"1");
}

TEST(Values, DatesThroughTheTreeTexts) {
  Elm e = NewElm();
  // 5 March 2024, 08:05:03 in hundredths of a second.
  const int day = 738950, time = (8 * 3600 + 5 * 60 + 3) * 100;
  // Month, day and minute are padded to two digits, hour and second are not. Anything that
  // compares these texts depends on this exact form.
  EXPECT_EQ(U16(e->SetAttDate(u"d", day, time)->GetVal()), u"2024/03/05 8:05:3");
  EXPECT_EQ(e->GetAttDate(u"d"), day);
  // A time of 0 leaves the time out of the text altogether, so midnight cannot be told from a date
  // alone.
  EXPECT_EQ(U16(e->AddChildDate(u"c", day, 0)->GetVal()), u"2024/03/05");
  EXPECT_EQ(e->GetChild(u"c", 0, 0, 0)->GetValDate(), day);
  e->SetVal(u"not a date");
  // Text that is no date and an attribute that is missing both read as day 0.
  EXPECT_EQ(e->GetValDate(), 0);
  EXPECT_EQ(e->GetAttDate(u"missing"), 0);
}

TEST(Attributes, SetOverwritesByNameAndKeepsOrder) {
  Elm e = NewElm();
  AXml* a1 = e->SetAttVal(u"a", u"1");
  e->SetAttVal(u"b", u"2");
  AXml* a2 = e->SetAttVal(u"a", u"3");
  // Setting a known name returns the same object, so pointers to an attribute outlive a new value.
  EXPECT_EQ(a1, a2);
  EXPECT_EQ(Atts(e.get()), "a=3 b=2");
  e->SetAttVal(u"a", nullptr);  // a null text unsets the value, the attribute stays
  EXPECT_EQ(Atts(e.get()), "a=~ b=2");
  EXPECT_EQ(e->GetAttValOrNull(u"a"), nullptr);
  EXPECT_EQ(U16(e->GetAttVal(u"a")), u"");
}

TEST(Attributes, NullAndEmptyNamesAreReachedByPositionOnly) {
  Elm e = NewElm();
  e->SetAttVal(nullptr, u"x");
  e->SetAttVal(u"", u"y");
  e->SetAttVal(u"", u"z");  // never matched: a third attribute
  ASSERT_EQ(e->GetAttCount(), 3u);
  EXPECT_EQ(e->FindAtt(u""), nullptr);
  EXPECT_EQ(e->FindAtt(nullptr), nullptr);
  EXPECT_EQ(e->GetAttAt(0)->GetNameOrNull(), nullptr);
  EXPECT_EQ(U16(e->GetAttAt(1)->GetNameOrNull()), u"");
  EXPECT_EQ(U16(e->GetAttName(1)), u"");
  // Past the end the name is null, while GetAttValAt below gives an empty text. A loop by position
  // can stop on the null name.
  EXPECT_EQ(e->GetAttName(3), nullptr);
  EXPECT_EQ(U16(e->GetAttValAt(2)), u"z");
  EXPECT_EQ(U16(e->GetAttValAt(9)), u"");
}

TEST(Attributes, CodedNamesAndLookupIgnoringCase) {
  Elm e = NewElm();
  // The name is put together from the character and the number: c and 12 give c12. Negative
  // numbers keep their sign, as n-1 shows.
  e->SetAttValByCode(u'c', 12, u"v");
  e->SetAttIntByCode(u'n', -1, 5);
  e->SetAttDblByCode(u'd', 0, 0.5);
  EXPECT_EQ(Atts(e.get()), "c12=v n-1=5 d0=0.5");
  EXPECT_EQ(e->GetAttIntByCode(u'n', -1), 5);
  EXPECT_DOUBLE_EQ(e->GetAttDblByCode(u'd', 0), 0.5);
  EXPECT_EQ(U16(e->GetAttValByCode(0, 12)), u"");  // character 0: the empty name
  e->SetAttVal(u"Mixed", u"7");
  // The lookup ignoring case is a separate set of methods; the stored name keeps its spelling.
  EXPECT_EQ(U16(e->GetAttValNoCase(u"MIXED")), u"7");
  EXPECT_EQ(e->GetAttIntNoCase(u"mixed"), 7);
  EXPECT_DOUBLE_EQ(e->GetAttDblNoCase(u"mIxEd"), 7);
  EXPECT_EQ(U16(e->GetAttValNoCase(u"other")), u"");
}

TEST(Attributes, SetAttExFindsCreatesAndCodes) {
  Elm e = NewElm();
  // The arguments are name, create flag, text, int and suffix. An int of 0 means no int is given,
  // and a suffix of -1 means the name is used as it stands.
  EXPECT_EQ(e->SetAttEx(u"a", 0, u"1", 0, -1), nullptr);  // missing, no create
  EXPECT_EQ(e->GetAttCount(), 0u);
  EXPECT_EQ(U16(e->SetAttEx(u"a", 1, u"1", 0, -1)->GetVal()), u"1");
  EXPECT_EQ(U16(e->SetAttEx(u"a", 0, u"2", 9, -1)->GetVal()), u"9");  // the int wins
  // Neither a text nor an int is given: the attribute is found and keeps its 9.
  EXPECT_EQ(U16(e->SetAttEx(u"a", 0, nullptr, 0, -1)->GetVal()), u"9");
  e->SetAttEx(u"xyz", 1, u"s", 0, 4);  // first character and the suffix: x4
  EXPECT_EQ(Atts(e.get()), "a=9 x4=s");
}

TEST(Attributes, RenameKeepsTheIndexInStep) {
  Elm e = NewElm();
  e->SetAttVal(u"a", u"1");
  e->SetAttVal(u"b", u"2");
  // The entry for a must go and one for c must come, otherwise FindAtt would still find the
  // attribute under its old name.
  e->SetAttName(0, u"c");
  EXPECT_EQ(e->FindAtt(u"a"), nullptr);
  EXPECT_EQ(U16(e->GetAttVal(u"c")), u"1");
  e->SetAttName(1, u"c");  // c is held by position 0: it keeps the entry
  EXPECT_EQ(e->FindAtt(u"c"), e->GetAttAt(0));
  // The old name is dropped from the index even though the new one, c, was already taken.
  EXPECT_EQ(e->FindAtt(u"b"), nullptr);
  // The new name is the very text the attribute handed out, so it must still be readable while the
  // old name is being replaced.
  e->SetAttName(0, e->GetAttName(0));  // renaming to its own name keeps it indexed
  EXPECT_EQ(e->FindAtt(u"c"), e->GetAttAt(0));
  e->SetAttName(5, u"z");  // out of range: nothing
  EXPECT_EQ(Atts(e.get()), "c=1 c=2");
}

TEST(Attributes, CopyAttsOverwritesAndDelAttsKeepsTheRest) {
  Elm src = NewElm();
  src->SetAttVal(u"a", u"new");
  src->SetAttVal(u"z", u"26");
  Elm e = NewElm(u"e", u"v");
  e->SetAttVal(u"a", u"old");
  e->SetAttVal(u"b", u"2");
  e->AddChild(u"k", nullptr);
  // a is overwritten where it stands, b stays, and z, which was not there, is appended.
  e->CopyAtts(src.get());
  EXPECT_EQ(Atts(e.get()), "a=new b=2 z=26");
  EXPECT_EQ(e->CopyAtt(nullptr), nullptr);
  // Name, value and child stay. Removing the attributes has to empty their index too, or FindAtt
  // would lead to a deleted object.
  e->DelAtts();
  EXPECT_EQ(Tree(e.get()), "e=v{k}");
  EXPECT_EQ(e->FindAtt(u"a"), nullptr);
  e->SetAttVal(u"a", u"again");  // the index works after DelAtts
  EXPECT_EQ(U16(e->GetAttVal(u"a")), u"again");
}

// ---- Children ----------------------------------------------------------------------------

TEST(Children, GetChildWithOccurrenceAndCreate) {
  Elm e = NewElm();
  EXPECT_EQ(e->GetChild(u"r", 0, 0, 0), nullptr);
  // The arguments are name, occurrence, create and reset. Occurrences count from 0, so asking for
  // number 2 of a missing name makes three children and returns the last.
  EXml* third = e->GetChild(u"r", 2, 1, 0);
  EXPECT_EQ(e->GetChildCount(nullptr), 3u);
  EXPECT_EQ(e->GetChildAt(2), third);
  EXPECT_EQ(e->GetChild(u"r", 0, 0, 0), e->GetChildAt(0));
  // Children without a usable name cannot be looked up, so create makes none for an empty or null
  // name.
  EXPECT_EQ(e->GetChild(u"", 0, 1, 0), nullptr);
  EXPECT_EQ(e->GetChild(nullptr, 0, 1, 0), nullptr);
  EXPECT_EQ(e->GetChildCount(u"r"), 3u);
  EXPECT_EQ(e->GetChildCount(u"x"), 0u);
}

TEST(Children, GetChildWithResetEmptiesTheSameObject) {
  Elm e = NewElm();
  EXml* k = e->AddChild(u"k", u"v");
  k->SetAttVal(u"a", u"1");
  k->AddChild(u"g", nullptr);
  k->SetUserData(&e);
  // The reset drops value, attributes, children and user data but keeps the object and its name,
  // so pointers the caller holds stay good.
  EXPECT_EQ(e->GetChild(u"k", 0, 0, 1), k);
  EXPECT_EQ(Tree(k), "k");
  EXPECT_EQ(k->GetValOrNull(), nullptr);
  EXPECT_EQ(k->GetUserData(), nullptr);
}

TEST(Children, ChildIndexFollowsInsertions) {
  Elm e = NewElm();
  AddKids(e.get(), {u"a", u"b", u"a"});
  const struct {
    const char16_t* name;
    // Expected positions before and after the insertion below, counted from 1, with 0 for not
    // found. In a b a the second a is 3.
    size_t occ, before, after;
  } rows[] = {{u"a", 0, 1, 1}, {u"a", 1, 3, 2}, {u"a", 2, 0, 4}, {u"b", 0, 2, 3}, {u"c", 0, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.name) + std::to_string(r.occ));
    EXPECT_EQ(e->GetChildIndex(r.name, r.occ), r.before);
  }
  // The new a goes in front, giving a a b a. Old occurrence 0 becomes 1, and the entries of all
  // later children have to move up by one.
  EXPECT_NE(e->InsChild(0, u"a", nullptr), nullptr);
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.name) + std::to_string(r.occ));
    EXPECT_EQ(e->GetChildIndex(r.name, r.occ), r.after);
  }
  // The list has four children at positions 0 to 3. Position 4 is refused and gives null, so a
  // caller who wants to append has to use AddChild.
  EXPECT_EQ(e->InsChild(4, u"z", nullptr), nullptr);  // never appends
  EXPECT_EQ(Kids(e.get()), "a a b a");
}

TEST(Children, OneSharedNameThenAnother) {
  // While every child bears one name, occurrences are positions; a second name must
  // end that shortcut, or occurrence 1 of r would still be position 1.
  Elm e = NewElm();
  AddKids(e.get(), {u"r", u"r", u"r"});
  // The list is now r q r, so occurrence 1 of r is at position 2.
  e->SetChildNameAt(1, u"q");
  EXPECT_EQ(e->GetChildCount(u"r"), 2u);
  EXPECT_EQ(e->GetChild(u"r", 1, 0, 0), e->GetChildAt(2));
  EXPECT_EQ(e->GetChild(u"q", 0, 0, 0), e->GetChildAt(1));
  e->SetChildNameAt(1, u"r");  // back again: the occurrences follow the child order
  EXPECT_EQ(e->GetChild(u"r", 1, 0, 0), e->GetChildAt(1));
  EXPECT_EQ(e->GetChild(u"r", 2, 0, 0), e->GetChildAt(2));
  // A null name takes the child out of the lookup by name; it stays in the list at its position.
  e->SetChildNameAt(2, nullptr);
  EXPECT_EQ(e->GetChildCount(u"r"), 2u);
  EXPECT_EQ(Kids(e.get()), "r r ~");
}

TEST(Children, RenameThroughParentAndThroughChild) {
  Elm e = NewElm();
  AddKids(e.get(), {u"a", u"a", u"a"});
  e->SetChildName(u"x", 0, u"y");  // no child x: nothing
  EXPECT_EQ(Kids(e.get()), "a a a");
  e->SetChildName(u"a", 1, u"b");
  EXPECT_EQ(Kids(e.get()), "a b a");
  EXPECT_EQ(e->GetChild(u"b", 0, 0, 0), e->GetChildAt(1));

  // A child renamed through its own SetName is still found under its old name...
  EXml* c = e->GetChildAt(1);
  c->SetName(u"own");
  EXPECT_EQ(e->GetChild(u"b", 0, 0, 0), c);
  EXPECT_EQ(e->GetChild(u"own", 0, 0, 0), nullptr);
  // ...until it moves: then it is listed under the name it bears, and the old entry is
  // gone rather than pointing at whichever child took the position.
  e->DelChildAt(0);
  EXPECT_EQ(e->GetChild(u"own", 0, 0, 0), c);
  EXPECT_EQ(e->GetChild(u"b", 0, 0, 0), nullptr);
  EXPECT_EQ(e->GetChild(u"a", 0, 0, 0), e->GetChildAt(1));
}

TEST(Children, DeleteByNameOccurrenceAndPosition) {
  Elm e = NewElm();
  AddKids(e.get(), {u"a", u"b", u"a"});
  // Occurrence -1 stands for every child of that name, and the result is the number deleted.
  EXPECT_EQ(e->DelChild(u"a", -1), 2);
  EXPECT_EQ(Kids(e.get()), "b");
  EXPECT_EQ(e->GetChild(u"b", 0, 0, 0), e->GetChildAt(0));
  EXPECT_EQ(e->DelChild(u"a", 0), 0);
  // Other negative occurrences are no wildcard and delete nothing.
  EXPECT_EQ(e->DelChild(u"b", -2), 0);
  AddKids(e.get(), {u"c", u"b"});
  // The list is b c b here; only its last child goes, the first b stays.
  EXPECT_EQ(e->DelChild(u"b", 1), 1);
  EXPECT_EQ(Kids(e.get()), "b c");
  // Out of range, and therefore without effect.
  e->DelChildAt(7);
  e->DelChildAt(0);
  EXPECT_EQ(e->GetChildIndex(u"c", 0), 1u);
}

TEST(Children, KeepChildren) {
  const struct {
    // How many children to keep, and the position from which to keep them.
    size_t count, start;
    const char* kept;
  } rows[] = {
      {2, 1, "1 2"}, {0, 0, ""}, {9, 3, "3 4"}, {1, 9, ""}, {SIZE_MAX, 1, "1 2 3 4"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.count) + "," + std::to_string(r.start));
    Elm e = NewElm();
    AddKids(e.get(), {u"0", u"1", u"2", u"3", u"4"});
    // The result is 1 even when nothing is kept; 0 is for a list that was empty to begin with, as
    // the last check shows.
    EXPECT_EQ(e->KeepChildren(r.count, r.start), 1);
    EXPECT_EQ(Kids(e.get()), r.kept);
    if (*r.kept) {
      // The first child kept has moved to the front and must be found there, at position 1 counted
      // from 1. It fails if the index still holds the positions from before the cut.
      EXPECT_EQ(e->GetChildIndex(e->GetChildName(0), 0), 1u);
    }
  }
  Elm empty = NewElm();
  EXPECT_EQ(empty->KeepChildren(1, 0), 0);
}

TEST(Children, AddFormsAndSetChildValues) {
  Elm e = NewElm();
  // With character 0 the name is the bare number, which GetChildNameInt reads back further down.
  EXPECT_EQ(U16(e->AddChildByCode(0, 7, nullptr)->GetName()), u"7");
  e->AddChildByCode(u'r', 3, u"v");
  e->AddChildDbl(u"d", 2.0);
  // The last argument is the create flag. d exists, so its value is replaced; i and f below are
  // made because the flag is 1, and none with flag 0 gives null.
  e->SetChildVal(u"d", u"x", 0);
  e->SetChildValInt(u"i", 5, 1);
  e->SetChildValDbl(u"f", 0.5, 1);
  EXPECT_EQ(e->SetChildVal(u"none", u"x", 0), nullptr);
  e->SetChildValInt(u"i", 6, 0);
  EXPECT_EQ(Kids(e.get()), "7 r3=v d=x i=6 f=0.5");
  EXPECT_EQ(e->GetChildNameInt(0), 7);
  // Unlike GetAttName, the name of a child past the end is an empty text and not null.
  EXPECT_EQ(U16(e->GetChildName(9)), u"");
  EXPECT_EQ(e->GetChildNoCase(u"R3"), e->GetChildAt(1));
  EXPECT_EQ(e->GetChildNoCase(u"zz"), nullptr);
}

TEST(Children, GetOrAddChildAtAndSetChildAt) {
  Elm e = NewElm();
  e->AddChild(u"x", nullptr);
  // Gaps are filled on the way: with one child present, positions 1 and 2 are added and named r
  // plus the position.
  EXml* third = e->GetOrAddChildAt(2);
  EXPECT_EQ(Kids(e.get()), "x r1 r2");
  EXPECT_EQ(e->GetOrAddChildAt(2), third);
  Elm src = NewElm(u"z", u"9");
  src->AddChild(u"g", nullptr);
  // The slot takes over the source's name as well, so r1 has to leave the index and z has to enter
  // it.
  e->SetChildAt(1, src.get());
  EXPECT_EQ(Tree(e.get()), "~{x z=9{g} r2}");
  EXPECT_EQ(e->GetChild(u"z", 0, 0, 0), e->GetChildAt(1));
  EXPECT_EQ(e->GetChild(u"r1", 0, 0, 0), nullptr);
  // Two places past position 2, the last one in use: r3 is made as a filler, then position 4 gets
  // the copy.
  e->SetChildAt(4, src.get());
  EXPECT_EQ(Kids(e.get()), "x z=9 r2 r3 z=9");
  EXPECT_EQ(e->GetChild(u"z", 1, 0, 0), e->GetChildAt(4));
}

// A short list emptied and refilled many times over (a command's argument list) keeps its
// room: its name index must forget the old children and find only the new ones.
TEST(Children, ARefilledShortListFindsOnlyItsNewChildren) {
  Elm e = NewElm();
  Elm leaf = NewElm(u"b", u"2");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    e->AddChild(u"a", u"1");
    // Position 1 is just past the end, so this appends a slot and copies the leaf into it.
    e->SetChildAt(1, leaf.get());
    // The source is a child of the list that grows by this very call, so it has to stay readable
    // while the new slot is added.
    e->SetChildAt(2, e->GetChildAt(0));
    EXPECT_EQ(Kids(e.get()), "a=1 b=2 a=1");
    EXPECT_EQ(e->GetChild(u"a", 1, 0, 0), e->GetChildAt(2));
    EXPECT_EQ(e->GetChild(u"b", 0, 0, 0), e->GetChildAt(1));
    e->DelChildren();
    EXPECT_EQ(e->GetChildCount(nullptr), 0u);
    // After the emptying, a lookup must not lead to one of the deleted children, though their
    // entries were made in the same index.
    EXPECT_EQ(e->GetChild(u"a", 0, 0, 0), nullptr);
    e->AddChild(u"c", nullptr);
    EXPECT_EQ(e->GetChild(u"c", 0, 0, 0), e->GetChildAt(0));
    // b is from the first half of the round and must not come back when the index is filled again.
    EXPECT_EQ(e->GetChild(u"b", 0, 0, 0), nullptr);
    e->DelChildren();
  }
  // An element set as its own next child is copied with that child already in place.
  e->SetChildAt(0, e.get());
  EXPECT_EQ(Tree(e.get()), "~{~{r0}}");
}

// A child set over a slot must end as a copy of the source would leave it, whether the slot
// takes the value alone (a plain leaf of the same name) or the whole copy; twice over, so
// that a reused slot is set again.
TEST(Children, SetChildAtLeavesTheSlotAsACopyOfTheSource) {
  // The one thing beyond name and value that an element gets, enough to make it no plain leaf.
  enum Extra { kNone, kAtt, kKid, kUser };
  // Long enough that one row must make room in the slot for a bigger text, and another must leave
  // no tail of the old one behind.
  const std::u16string longTxt(300, u'w');
  const struct {
    const char16_t* kidName;  // null: unset
    const char16_t* kidVal;
    Extra kidExtra;
    const char16_t* srcName;
    const char16_t* srcVal;
    Extra srcExtra;
    const char* note;
  } rows[] = {
      {u"a", u"1", kNone, u"a", u"2", kNone, "leaf over leaf"},
      {u"a", u"1", kNone, u"a", longTxt.c_str(), kNone, "a longer text"},
      {u"a", longTxt.c_str(), kNone, u"a", u"x", kNone, "a much shorter text"},
      {u"a", u"xyz", kNone, u"a", u"", kNone, "an empty text"},
      {u"a", u"xyz", kNone, u"a", nullptr, kNone, "an unset value"},
      {u"a", nullptr, kNone, u"a", u"v", kNone, "over an unset value"},
      {u"a", u"1", kNone, u"a", u"&amp;&lt;b&gt;", kNone, "entity text"},
      {nullptr, u"1", kNone, nullptr, u"2", kNone, "both unnamed"},
      {nullptr, u"1", kNone, u"a", u"2", kNone, "over an unnamed slot"},
      {u"a", u"1", kNone, u"b", u"2", kNone, "another name"},
      {u"a", u"1", kNone, u"ab", u"2", kNone, "a longer name"},
      {u"a", u"1", kNone, u"a", u"2", kAtt, "the source has an attribute"},
      {u"a", u"1", kNone, u"a", u"2", kKid, "the source has a child"},
      {u"a", u"1", kNone, u"a", u"2", kUser, "the source has user data"},
      {u"a", u"1", kAtt, u"a", u"2", kNone, "the slot has an attribute"},
      {u"a", u"1", kKid, u"a", u"2", kNone, "the slot has a child"},
      {u"a", u"1", kUser, u"a", u"2", kNone, "the slot has user data"},
  };
  int tag = 0;
  // Used for sources and slots alike. The user data is just an address to compare; it is not read.
  auto add = [&](EXml* e, Extra x) {
    if (x == kAtt) e->SetAttVal(u"t", u"1");
    if (x == kKid) e->AddChild(u"k", u"9");
    if (x == kUser) e->SetUserData(&tag);
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Elm src = NewElm(r.srcName, r.srcVal);
    add(src.get(), r.srcExtra);
    Elm e = NewElm(u"list"), want = NewElm(u"list");
    // Both lists are built alike, with the slot at position 1. The a after it matters: when the
    // slot gains or loses the name a, the occurrence numbers of that last child shift.
    for (EXml* list : {e.get(), want.get()}) {
      list->AddChild(u"p", u"0");
      EXml* kid = list->AddChild(r.kidName, r.kidVal);
      add(kid, r.kidExtra);
      list->AddChild(u"a", u"9");
    }
    // The expected state, made the long way round by a full copy; SetChildAt has to match it
    // whichever way it takes.
    want->GetChildAt(1)->Copy(src.get());
    want->SetChildNameAt(1, src->GetNameOrNull());  // re-enters the slot under its name
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      e->SetChildAt(1, src.get());
      ASSERT_EQ(Tree(e.get()), Tree(want.get()));
      EXml* slot = e->GetChildAt(1);
      EXPECT_EQ(slot->GetValOrNull() == nullptr, r.srcVal == nullptr);
      EXPECT_EQ(slot->GetUserData(), src->GetUserData());
      for (const char16_t* name : {u"p", u"a", u"b", u"ab"}) {
        SCOPED_TRACE(ToUtf8(name));
        // a occurs at most twice, so the third occurrence checks that both indexes also agree on
        // not found.
        for (size_t occ = 0; occ < 3; ++occ) {
          EXPECT_EQ(e->GetChildIndex(name, occ), want->GetChildIndex(name, occ));
        }
      }
    }
  }
  // A slot set from itself or from a sibling of its name.
  Elm e = NewElm();
  e->AddChild(u"a", u"1");
  e->AddChild(u"a", u"2");
  // Source and slot are the same object; emptying the slot before reading the source would lose
  // the value 2.
  e->SetChildAt(1, e->GetChildAt(1));
  EXPECT_EQ(Kids(e.get()), "a=1 a=2");
  e->SetChildAt(1, e->GetChildAt(0));
  EXPECT_EQ(Kids(e.get()), "a=1 a=1");
  EXPECT_EQ(e->GetChild(u"a", 1, 0, 0), e->GetChildAt(1));
}

TEST(Children, RefusesToGrowWithoutBound) {
  // An index or occurrence that came from -1 must not append children until memory runs out.
  Elm e = NewElm();
  // As size_t, -1 is the largest value there is, so filling the gap up to it would not end before
  // memory does. The call gives null and adds nothing.
  EXPECT_EQ(e->GetOrAddChildAt(static_cast<size_t>(-1)), nullptr);
  EXPECT_EQ(e->GetChild(u"r", static_cast<size_t>(-1), 1, 0), nullptr);
  EXPECT_EQ(e->GetChildCount(nullptr), 0u);
}

// ---- Clearing and copying ---------------------------------------------------------------------

TEST(Copies, ClearAndClearContent) {
  int tag = 0;
  Elm e = NewElm(u"n", u"v");
  e->SetAttVal(u"a", u"1");
  e->AddChild(u"k", nullptr);
  e->SetUserData(&tag);
  // Attributes, children and user data go, name and value stay. Clear, below, drops the value too
  // and keeps only the name.
  e->ClearContent();
  EXPECT_EQ(Tree(e.get()), "n=v");
  EXPECT_EQ(e->GetUserData(), nullptr);
  e->AddChild(u"k", nullptr);
  e->Clear();
  EXPECT_EQ(Tree(e.get()), "n");
  // The index must be emptied with the list, or this would return a deleted child.
  EXPECT_EQ(e->GetChild(u"k", 0, 0, 0), nullptr);
}

TEST(Copies, CopyIsDeepAndKeepsUnsetValues) {
  int tag = 0;
  Elm src = NewElm(u"root");
  src->SetAttVal(u"a", u"1");
  src->SetUserData(&tag);
  EXml* k = src->AddChild(u"k", u"v");
  k->SetAttVal(u"b", u"2");
  k->AddChild(u"g", nullptr);
  src->AddChild(nullptr, u"unnamed");

  // The copy is a new element, and Elm takes ownership of it.
  Elm copy(Xml().NvoElmCopy(src.get()));
  EXPECT_EQ(Tree(copy.get()), "root[a=1]{k=v[b=2]{g} ~=unnamed}");
  // User data is copied as a pointer: both elements now refer to the same tag, unlike the
  // children, which are separate objects.
  EXPECT_EQ(copy->GetUserData(), &tag);
  EXPECT_NE(copy->GetChildAt(0), k);
  EXPECT_EQ(copy->GetChild(u"k", 0, 0, 0), copy->GetChildAt(0));
  k->SetVal(u"changed");
  EXPECT_EQ(U16(copy->GetChildAt(0)->GetVal()), u"v");

  // Copying from null also removes the name, which Clear would have kept.
  copy->Copy(nullptr);
  EXPECT_EQ(Tree(copy.get()), "~");
  Elm empty(Xml().NvoElmCopy(nullptr));
  EXPECT_EQ(Tree(empty.get()), "~");
}

TEST(Copies, CopyKeepsAttributesThatShareAName) {
  Elm src = NewElm(u"s");
  src->SetAttVal(u"a", u"1");
  src->SetAttVal(u"b", u"2");
  // Only a rename can bring this about, since SetAttVal would find the first a. A copy that set
  // the attributes by name would end with the single a=2, so it has to append them one by one.
  src->SetAttName(1, u"a");  // two attributes named a
  Elm copy(Xml().NvoElmCopy(src.get()));
  EXPECT_EQ(Atts(copy.get()), "a=1 a=2");
  // The first of the two is the one found by name, as in the source.
  EXPECT_EQ(copy->FindAtt(u"a"), copy->GetAttAt(0));
  EXPECT_EQ(copy->IsEqual(src.get()), 1);
}

TEST(Copies, CopyFromOwnDescendant) {
  // The source lives inside the element being replaced: it must be read before the
  // element lets go of its old content.
  Elm e = NewElm(u"top", u"t");
  EXml* mid = e->AddChild(u"mid", u"m");
  mid->AddChild(u"leaf", u"l")->SetAttVal(u"a", u"1");
  e->Copy(mid);
  EXPECT_EQ(Tree(e.get()), "mid=m{leaf=l[a=1]}");
  e->Copy(e.get());
  EXPECT_EQ(Tree(e.get()), "mid=m{leaf=l[a=1]}");
  // Name and value stay those of e. Only the attributes and children of leaf are taken, and leaf,
  // itself a child of e, has to be read before it is deleted.
  e->CopyContent(e->GetChildAt(0));
  EXPECT_EQ(Tree(e.get()), "mid=m[a=1]");
}

TEST(Copies, CopyContentCopyChildrenAndAddChildCopy) {
  Elm src = NewElm(u"s", u"sv");
  src->SetAttVal(u"a", u"1");
  src->AddChild(u"k", u"kv");
  Elm e = NewElm(u"e", u"ev");
  e->SetAttVal(u"old", u"x");
  e->AddChild(u"old", nullptr);
  e->CopyContent(src.get());
  EXPECT_EQ(Tree(e.get()), "e=ev[a=1]{k=kv}");
  // The number of children must be taken before the first one is appended, otherwise the loop
  // would chase its own copies. One k becomes two.
  e->CopyChildren(e.get());  // copies of its own children, appended
  EXPECT_EQ(Kids(e.get()), "k=kv k=kv");
  EXPECT_EQ(e->GetChildCount(u"k"), 2u);
  // Null does not mean nothing to add here: it removes the children there are.
  e->CopyChildren(nullptr);
  EXPECT_EQ(Tree(e.get()), "e=ev[a=1]");
  e->CopyContent(nullptr);
  EXPECT_EQ(Tree(e.get()), "e=ev");

  // With code 0 the child is a full copy with the source's own name and value. It is the first
  // child, hence c1 for the next one.
  EXPECT_EQ(Tree(e->AddChildCopy(src.get(), 0)), "s=sv[a=1]{k=kv}");
  // With a code the child is c<count>, emptied, and gets attributes and children only.
  EXPECT_EQ(Tree(e->AddChildCopy(src.get(), u'c')), "c1[a=1]{k=kv}");
  EXPECT_EQ(e->AddChildCopy(nullptr, 0), nullptr);
  EXPECT_EQ(Kids(e.get()), "s=sv c1");
}

TEST(Copies, DeepChainWithoutRecursion) {
  // A chain far deeper than the call stack allows when every level takes a frame.
  Elm e = NewElm(u"r");
  EXml* cur = e.get();
  // The value is a single quote so that escaping has something to change on each level.
  for (int i = 0; i < 100000; ++i) cur = cur->AddChild(u"c", u"'");
  // Sits on the deepest element, so a copy or comparison that stops early would not see it.
  cur->SetAttVal(u"leaf", u"1");
  Elm copy(Xml().NvoElmCopy(e.get()));
  EXPECT_EQ(copy->IsEqual(e.get()), 1);
  copy->EscTree();
  EXPECT_EQ(copy->IsEqual(e.get()), 0);
  // Unescaping must bring back exactly the texts from before, otherwise the comparison that
  // follows fails.
  copy->UnescTree();
  EXPECT_EQ(copy->IsEqual(e.get()), 1);
  Elm merged = NewElm();
  // Merging into an empty element has to give the whole tree, including the root's name.
  merged->Merge(e.get());
  EXPECT_EQ(merged->IsEqual(e.get()), 1);
  // Freeing the chains is part of the test: deleting a child from within its parent's destructor,
  // level after level, would use up the stack as well.
  e.reset();
  copy.reset();
  merged.reset();
}

TEST(Copies, DumpListsTheSubtree) {
  Elm e = NewElm(u"x", u"5");
  e->SetAttVal(u"w", u"2");
  e->AddChild(u"y", nullptr);
  zstring2 out;
  // Level 1 indents the element by two spaces and its child by three. Unset values are written as
  // empty ones, and lines end in CR LF.
  e->Dump(1, &out);
  EXPECT_EQ(U16(out.GetTxt()), u"  <x='5' w='2'>\r\n   <y=''>\r\n");
  e->Dump(0, nullptr);
  e->Nop();
}

// A caller keeps what GetChild found while the stamp stays: every change of the list must
// move it, to a value no list had before, and reads and values of the kids must not.
TEST(Children, KidsStampMovesWithEveryChangeOfTheList) {
  const struct {
    // Applied to a list a b a.
    std::function<void(EXml*)> edit;
    // True where a pointer or position remembered from before the edit may no longer be right.
    bool moves;
    const char* note;
  } rows[] = {
      {[](EXml* e) { e->GetChild(u"b", 0, 0, 0), e->GetChildCount(u"a"), e->GetChildAt(9); }, false, "reads"},
      {[](EXml* e) { e->SetChildVal(u"a", u"new", 0), e->GetChildAt(1)->SetName(u"z"); }, false,
       "a kid's value, a kid renamed behind the list's back (its index stays)"},
      {[](EXml* e) { e->SetAttVal(u"at", u"1"); }, false, "an attribute"},
      {[](EXml* e) { e->AddChild(u"c", nullptr); }, true, "an append"},
      {[](EXml* e) { e->GetChild(u"c", 1, 1, 0); }, true, "children made by a lookup"},
      {[](EXml* e) { e->GetOrAddChildAt(4); }, true, "children made by position"},
      {[](EXml* e) { e->InsChild(0, u"b", nullptr); }, true, "an insertion before a name"},
      {[](EXml* e) { e->DelChildAt(2); }, true, "a deletion"},
      {[](EXml* e) { e->DelChild(u"a", -1); }, true, "every kid of a name deleted"},
      {[](EXml* e) { e->SetChildNameAt(1, u"a"); }, true, "a rename through the list"},
      {[](EXml* e) { e->SetChildName(u"b", 0, u"q"); }, true, "a rename by name"},
      {[](EXml* e) {
         // This tree is gone when the lambda returns; the slot holds a copy of it.
         Elm t = NewElm(u"b", u"tv");
         t->AddChild(u"k", u"kv");
         e->SetChildAt(1, t.get());
       }, true, "a kid replaced by a tree"},
      {[](EXml* e) { e->KeepChildren(1, 1); }, true, "kids kept"},
      {[](EXml* e) { e->DelChildren(); }, true, "all kids deleted"},
      {[](EXml* e) { e->Clear(), e->AddChild(u"a", nullptr); }, true, "cleared and refilled"},
      {[](EXml* e) {
         // Same number of children and similar names on purpose: the stamp must move because the
         // list was replaced, not because it looks different.
         Elm o = NewElm();
         AddKids(o.get(), {u"a", u"b"});
         e->Copy(o.get());
       }, true, "a copy of a list of the same names"},
  };
  // A second list, filled before any of the others, to show that two lists do not share a stamp.
  Elm other = NewElm();
  AddKids(other.get(), {u"a"});
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    Elm e = NewElm();
    AddKids(e.get(), {u"a", u"b", u"a"});
    const uint64_t before = e->GetKidsStamp();
    ASSERT_NE(before, 0u);
    // Asking for the stamp must not move it.
    EXPECT_EQ(e->GetKidsStamp(), before);
    EXPECT_NE(other->GetKidsStamp(), before);
    r.edit(e.get());
    const uint64_t after = e->GetKidsStamp();
    if (r.moves) {
      EXPECT_GT(after, before);  // handed out after every earlier stamp
    } else {
      EXPECT_EQ(after, before);
    }
  }
  // An element that has had no children gives 0, which is why a filled list must not.
  EXPECT_EQ(NewElm(u"bare", u"v")->GetKidsStamp(), 0u);
}

}  // namespace
