// The debugger state: variable pairs (first of a name wins), copies and the breakpoint array.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zfrn/windows/debug/ScrDebug2.h"

namespace {

// Flattens the pairs into name=value texts in index order, so that one comparison checks count,
// order and contents. An empty value still shows, as "b=". The index stays below GetVarCnt because
// both getters give null beyond it, and a null must not reach the string constructor.
std::vector<std::u16string> Pairs(ScrDebug& d) {
  std::vector<std::u16string> out;
  for (int i = 0; i < d.GetVarCnt(); ++i)
    out.push_back(std::u16string(d.GetVarName(i)) + u"=" + d.GetVarVal(i));
  return out;
}

TEST(ScrDebug2, AddVarValKeepsTheFirstPairOfANameAndIgnoresUnnamedOrValueless) {
  struct Case {
    const char* note;
    std::vector<std::pair<const zchar*, const zchar*>> adds;
    std::vector<std::u16string> want;
  };
  const Case cases[] = {
      {"a repeated name keeps its first value; an empty value is accepted",
       {{u"a", u"1"}, {u"a", u"2"}, {u"b", u""}},
       {u"a=1", u"b="}},
      {"an empty name, a null name and a null value change nothing",
       {{u"", u"1"}, {nullptr, u"1"}, {u"c", nullptr}},
       {}},
      {"names are case-sensitive", {{u"x", u"1"}, {u"X", u"2"}}, {u"x=1", u"X=2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    ScrDebug2 d;
    for (auto [n, v] : c.adds) d.AddVarVal(n, v);
    EXPECT_EQ(Pairs(d), c.want);
  }
}

TEST(ScrDebug2, ReadsOutOfRangeGiveNull) {
  ScrDebug2 d;
  d.AddVarVal(u"a", u"1");
  // With one pair at index 0, these are the index before it, the first one past the end and one
  // far beyond.
  for (int i : {-1, 1, 100}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.GetVarName(i), nullptr);
    EXPECT_EQ(d.GetVarVal(i), nullptr);
  }
}

TEST(ScrDebug2, CopyFromTakesPairsAndBreakpointsButNoLinesOrFlags) {
  ScrDebug2 src;
  src.AddVarVal(u"a", u"1");
  const int bps[] = {0, 1, 0, 1};
  src.SetBrkLines(4, bps);
  src.SetStopLine(9);
  src.SetStopped(1);
  ScrDebug2 dst;
  // The target starts with a pair and a previous line of its own: the pair must be replaced, not
  // joined, and the 3 must survive. The source's stop line and flag are non-zero so that a copied
  // one would show.
  dst.AddVarVal(u"old", u"x");
  dst.SetPrvLine(3);
  dst.CopyFrom(&src);
  EXPECT_EQ(Pairs(dst), std::vector<std::u16string>{u"a=1"});
  ASSERT_EQ(dst.GetBrkCnt(), 4);
  EXPECT_EQ(std::vector<int>(dst.GetBrkLines(), dst.GetBrkLines() + 4),
            std::vector<int>(bps, bps + 4));
  EXPECT_NE(dst.GetBrkLines(), src.GetBrkLines()) << "its own array";
  EXPECT_EQ(dst.GetStopLine(), 0);
  EXPECT_EQ(dst.GetStopped(), 0);
  EXPECT_EQ(dst.GetPrvLine(), 3);

  ScrDebug2 empty;
  dst.CopyFrom(&empty);
  EXPECT_EQ(dst.GetVarCnt(), 0);
  EXPECT_EQ(dst.GetBrkCnt(), 0);
  EXPECT_EQ(dst.GetBrkLines(), nullptr);
  dst.CopyFrom(&dst);  // a copy of itself keeps everything
  EXPECT_EQ(dst.GetBrkCnt(), 0);
}

TEST(ScrDebug2, ClrDataKeepsTheLinesAndFlags) {
  ScrDebug2 d;
  d.AddVarVal(u"a", u"1");
  const int bps[] = {1};
  d.SetBrkLines(1, bps);
  d.SetStopLine(4);
  d.SetStopped(1);
  d.SetVarsDone(1);
  d.ClrData();
  EXPECT_EQ(d.GetVarCnt(), 0);
  EXPECT_EQ(d.GetBrkCnt(), 0);
  EXPECT_EQ(d.GetStopLine(), 4);
  EXPECT_EQ(d.GetStopped(), 1);
  EXPECT_EQ(d.GetVarsDone(), 1);
}

TEST(ScrDebug2, SetBrkLinesCopiesEvenFromItsOwnArray) {
  ScrDebug2 d;
  const int bps[] = {0, 1, 1};
  d.SetBrkLines(3, bps);
  // The source is the array being replaced, so its values must be read before it is released. The
  // count shrinks from 3 to 2 and leaves {0, 1}.
  d.SetBrkLines(2, d.GetBrkLines());
  ASSERT_EQ(d.GetBrkCnt(), 2);
  EXPECT_EQ(d.GetBrkLines()[1], 1);
  // A null array overrides the count: 5 with no data leaves 0 breakpoints, not 5.
  d.SetBrkLines(5, nullptr);
  EXPECT_EQ(d.GetBrkCnt(), 0);
}

}  // namespace
