// The vtables of AXml and EXml and the cells of XmlTbl cross library boundaries: every
// operation must stay in its numbered slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "xml/AXml.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"

namespace {

// Itanium C++ ABI: a pointer to a virtual member holds 1 + the byte offset of its vtable
// entry. The virtual destructor takes two entries, so slot k >= 1 is entry k + 1.
template <class F>
int SlotOf(F f) {
  // Mirrors the two words of a member function pointer; only the first is needed to find the slot.
  struct {
    uintptr_t ptr;
    ptrdiff_t adj;
  } raw;
  static_assert(sizeof(raw) == sizeof(f));
  // The bytes are copied because the language has no cast from a member pointer to an integer.
  std::memcpy(&raw, &f, sizeof raw);
  // An even value is the address of a function that is not virtual. The result -1 matches no
  // wanted slot, so a method that lost its virtual fails the check.
  if ((raw.ptr & 1) == 0) return -1;
  // With 8-byte pointers, slot 1 is entry 2 at byte offset 16, so ptr is 17 and (17 - 1) / 8 - 1
  // gives 1.
  return static_cast<int>((raw.ptr - 1) / sizeof(void*)) - 1;
}

struct Slot {
  const char* name;
  int got;
  int want;
};

// The method name becomes both the text for the failure message and the member whose slot is
// measured.
#define SLOT(cls, fn, n) Slot{#fn, SlotOf(&cls::fn), n}
// The address of an overloaded method is ambiguous, so the cast to an exact signature picks the
// one to measure.
#define SLOT_AS(cls, fn, type, n) Slot{#fn, SlotOf(static_cast<type>(&cls::fn)), n}

void Check(const std::initializer_list<Slot>& slots) {
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.name);
    // A mismatch does not stop the loop. A virtual inserted in the middle shifts all those after
    // it, and the first name reported marks the place.
    EXPECT_EQ(s.got, s.want);
  }
}

TEST(SlotOrder, AXmlSlotsStayInPlace) {
  Check({SLOT(AXml, GetName, 1), SLOT(AXml, GetNameOrNull, 2), SLOT(AXml, SetName, 3),
         SLOT(AXml, GetVal, 4), SLOT(AXml, GetValOrNull, 5), SLOT(AXml, GetValInt, 6),
         SLOT(AXml, GetValDbl, 7), SLOT(AXml, SetValDbl, 8), SLOT(AXml, SetVal, 9),
         SLOT(AXml, Copy, 10)});
  // Copy is the last method listed, in slot 10, so the constant must be 11: it counts the
  // destructor's slot 0 too.
  EXPECT_EQ(SlotOf(&AXml::Copy) + 1, kAXmlSlots);
}

TEST(SlotOrder, EXmlSlotsStayInPlace) {
  using SetAttInt = AXml* (EXml::*)(const zchar*, int);
  using SetAttUns = AXml* (EXml::*)(const zchar*, unsigned);
  using SetAttTxt = AXml* (EXml::*)(const zchar*, const zchar*);
  // The list runs from 1 to 101 without a gap. The three overloads of SetAtt share a name but have
  // slots of their own, so they are told apart by the signatures above.
  Check({
      SLOT(EXml, Clear, 1), SLOT(EXml, DelAtts, 2), SLOT(EXml, GetName, 3),
      SLOT(EXml, GetNameOrNull, 4), SLOT(EXml, SetName, 5), SLOT(EXml, GetVal, 6),
      SLOT(EXml, GetValOrNull, 7), SLOT(EXml, GetValDbl, 8), SLOT(EXml, GetValInt, 9),
      SLOT(EXml, GetValDate, 10), SLOT(EXml, GetUserData, 11), SLOT(EXml, Copy, 12),
      SLOT(EXml, SetValDbl, 13), SLOT(EXml, SetValInt, 14), SLOT(EXml, SetVal, 15),
      SLOT(EXml, SetUserData, 16), SLOT(EXml, CopyContent, 17), SLOT(EXml, GetAttCount, 18),
      SLOT(EXml, GetAttName, 19), SLOT(EXml, SetAttName, 20), SLOT(EXml, SetAttEx, 21),
      SLOT(EXml, FindAtt, 22), SLOT(EXml, GetAttAt, 23), SLOT(EXml, GetAttValByCode, 24),
      SLOT(EXml, GetAttVal, 25), SLOT(EXml, GetAttValAt, 26), SLOT(EXml, GetAttValOrNull, 27),
      SLOT(EXml, GetAttValNoCase, 28), SLOT(EXml, GetAttIntAt, 29),
      SLOT(EXml, GetAttIntByCode, 30), SLOT(EXml, GetAttInt, 31), SLOT(EXml, GetAttDate, 32),
      SLOT(EXml, GetAttIntNoCase, 33), SLOT(EXml, GetAttDblByCode, 34),
      SLOT(EXml, GetAttDblAt, 35), SLOT(EXml, GetAttDbl, 36), SLOT(EXml, GetAttDblNoCase, 37),
      SLOT(EXml, CopyAtts, 38), SLOT(EXml, AddAttDbl, 39), SLOT(EXml, SetAttDate, 40),
      SLOT_AS(EXml, SetAtt, SetAttInt, 41), SLOT_AS(EXml, SetAtt, SetAttUns, 42),
      SLOT_AS(EXml, SetAtt, SetAttTxt, 43), SLOT(EXml, CopyAtt, 44),
      SLOT(EXml, SetAttDblByCode, 45), SLOT(EXml, SetAttDbl, 46),
      SLOT(EXml, SetAttIntByCode, 47), SLOT(EXml, SetAttI64, 48), SLOT(EXml, SetAttInt, 49),
      SLOT(EXml, SetAttValByCode, 50), SLOT(EXml, SetAttVal, 51), SLOT(EXml, ParseColonLst, 52),
      SLOT(EXml, ParseEqLst, 53), SLOT(EXml, ParseTokens, 54), SLOT(EXml, GetChildCount, 55),
      SLOT(EXml, AddChildCopy, 56), SLOT(EXml, AddChildDate, 57), SLOT(EXml, AddChildDbl, 58),
      SLOT(EXml, AddChildByCode, 59), SLOT(EXml, AddChild, 60), SLOT(EXml, GetChildByCode, 61),
      SLOT(EXml, GetChild, 62), SLOT(EXml, GetChildAt, 63), SLOT(EXml, GetChildNoCase, 64),
      SLOT(EXml, GetChildName, 65), SLOT(EXml, GetChildNameInt, 66),
      SLOT(EXml, SetChildName, 67), SLOT(EXml, SetChildNameAt, 68),
      SLOT(EXml, GetOrAddChildAt, 69), SLOT(EXml, ClearContent, 70), SLOT(EXml, DelChildren, 71),
      SLOT(EXml, InsChild, 72), SLOT(EXml, SetChildValDbl, 73), SLOT(EXml, SetChildValInt, 74),
      SLOT(EXml, SetChildVal, 75), SLOT(EXml, SetChildAt, 76), SLOT(EXml, CopyChildren, 77),
      SLOT(EXml, DelChild, 78), SLOT(EXml, DelChildAt, 79), SLOT(EXml, KeepChildren, 80),
      SLOT(EXml, SortChildren, 81), SLOT(EXml, EscTree, 82), SLOT(EXml, UnescTree, 83),
      SLOT(EXml, GetParamAt, 84), SLOT(EXml, GetParam, 85), SLOT(EXml, GetParamIntAt, 86),
      SLOT(EXml, GetParamInt, 87), SLOT(EXml, GetParamDblAt, 88), SLOT(EXml, GetParamDbl, 89),
      SLOT(EXml, SetParamDbl, 90), SLOT(EXml, SetParamInt, 91), SLOT(EXml, SetParam, 92),
      SLOT(EXml, FindPath, 93), SLOT(EXml, SetPath, 94), SLOT(EXml, GetChildIndex, 95),
      SLOT(EXml, Nop, 96), SLOT(EXml, Dump, 97), SLOT(EXml, IsEqual, 98), SLOT(EXml, Merge, 99),
      SLOT(EXml, GetKidsStamp, 100), SLOT(EXml, GetLeaf, 101),
  });
  // GetLeaf is in slot 101, which makes the constant 102 with the destructor counted. A method
  // placed before it shifts this result as well.
  EXPECT_EQ(SlotOf(&EXml::GetLeaf) + 1, kEXmlSlots);
}

TEST(SlotOrder, XmlTblCellsStayInPlace) {
  // Cells 3 to 6 are not listed, but they are checked indirectly: SendTree is cell 7 only while
  // the reserved cells before it fill exactly four pointers.
  const struct {
    const char* name;
    size_t got;
    size_t want;
  } cells[] = {
      {"NvoElm", offsetof(XmlTbl, NvoElm), 0},         {"NvoElmCopy", offsetof(XmlTbl, NvoElmCopy), 1},
      {"DelElm", offsetof(XmlTbl, DelElm), 2},         {"SendTree", offsetof(XmlTbl, SendTree), 7},
      {"RecvTree", offsetof(XmlTbl, RecvTree), 8},     {"GetEscLen", offsetof(XmlTbl, GetEscLen), 9},
      {"EscTxt", offsetof(XmlTbl, EscTxt), 10},        {"UnescTxt", offsetof(XmlTbl, UnescTxt), 11},
      {"LoadRows", offsetof(XmlTbl, LoadRows), 12},    {"NvoAtt", offsetof(XmlTbl, NvoAtt), 13},
      {"NvoElmOut", offsetof(XmlTbl, NvoElmOut), 14},  {"NvoZstring", offsetof(XmlTbl, NvoZstring), 15},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.name);
    // The wanted numbers count cells while offsetof counts bytes: cell 8 is byte 64 with 8-byte
    // pointers.
    EXPECT_EQ(c.got, c.want * sizeof(void*));
  }
}

}  // namespace
