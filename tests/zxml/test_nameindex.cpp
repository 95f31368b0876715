// The child-name index on its own, checked against a plain map of sorted position lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zxml/NameIndex.h"

namespace {

using Model = std::map<std::u16string, std::vector<size_t>>;

std::vector<size_t> Listed(const PosList* list) {
  std::vector<size_t> out;
  if (list)
    for (size_t i = 0; i < list->Size(); ++i) out.push_back(list->At(i));
  return out;
}

void ExpectSame(const ChildIndex& idx, const Model& model, const std::vector<std::u16string>& names) {
  for (const std::u16string& n : names) {
    auto it = model.find(n);
    const PosList* list = idx.Find(n);
    ASSERT_EQ(list != nullptr, it != model.end()) << std::string(n.begin(), n.end());
    if (list) {
      ASSERT_EQ(Listed(list), it->second) << std::string(n.begin(), n.end());
    }
  }
}

TEST(PosListTest, KeepsPositionsSortedWithDuplicates) {
  const struct {
    std::vector<size_t> enter, erase, expected;
    const char* note;
  } rows[] = {
      {{}, {}, {}, "empty"},
      {{7}, {}, {7}, "one, held inline"},
      {{7}, {7}, {}, "one erased"},
      {{7}, {8}, {7}, "erasing what is not listed changes nothing"},
      {{5, 3}, {}, {3, 5}, "two out of order"},
      {{3, 3}, {3}, {3}, "a duplicate erased once"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 9, 5}, {2, 3, 4, 6, 7, 8}, "past the first block"},
      {{9, 1, 8, 2, 7, 3}, {9, 8, 7, 3, 2}, {1}, "back to one"},
      {{0, size_t{1} << 40}, {}, {0, size_t{1} << 40}, "large positions"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    PosList list;
    for (size_t p : r.enter) list.Insert(p);
    for (size_t p : r.erase) list.Erase(p);
    EXPECT_EQ(Listed(&list), r.expected);
    EXPECT_EQ(list.Empty(), r.expected.empty());
    PosList moved(std::move(list));
    EXPECT_EQ(Listed(&moved), r.expected);
    EXPECT_TRUE(list.Empty());
  }
}

// Enters, removes and clears in a fixed pseudo-random order over many names, long and
// short: the table grows, frees slots in the middle of probe runs and rewrites its key
// texts, and every lookup must still give the model's positions.
TEST(ChildIndexTest, FollowsAModelThroughGrowthRemovalsAndClear) {
  std::vector<std::u16string> names;
  for (int i = 0; i < 3000; ++i) {
    std::string s = "r" + std::to_string(i);
    if (i % 7 == 0) s += std::string(40, 'x');  // beyond any small-string room
    names.emplace_back(s.begin(), s.end());
  }
  names.push_back(u"");
  ChildIndex idx;
  Model model;
  std::vector<std::pair<ChildIndex::Key, size_t>> keys(names.size() * 4, {ChildIndex::kNone, 0});
  std::vector<size_t> nameOf(keys.size());
  uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<size_t>(seed >> 33);
  };
  for (int step = 0; step < 60000; ++step) {
    size_t pos = next() % keys.size();
    if (step == 40000) {
      idx.Clear();
      model.clear();
      std::fill(keys.begin(), keys.end(), std::make_pair(ChildIndex::kNone, size_t{0}));
    }
    if (keys[pos].first == ChildIndex::kNone) {
      // Early on, names are few, so lists grow long; later most names are borne once.
      size_t n = step < 10000 ? next() % 40 : next() % names.size();
      keys[pos] = {idx.Enter(names[n], pos), pos};
      ASSERT_NE(keys[pos].first, ChildIndex::kNone);
      nameOf[pos] = n;
      auto& l = model[names[n]];
      l.insert(std::lower_bound(l.begin(), l.end(), pos), pos);
    } else if (next() % 3) {
      idx.Remove(keys[pos].first, pos);
      keys[pos].first = ChildIndex::kNone;
      auto& l = model[names[nameOf[pos]]];
      l.erase(std::find(l.begin(), l.end(), pos));
      if (l.empty()) model.erase(names[nameOf[pos]]);
    }
    if (step % 5000 == 0) ExpectSame(idx, model, names);
  }
  ExpectSame(idx, model, names);
  for (size_t pos = 0; pos < keys.size(); ++pos)
    if (keys[pos].first != ChildIndex::kNone) idx.Remove(keys[pos].first, pos);
  for (const std::u16string& n : names) EXPECT_EQ(idx.Find(n), nullptr);
  idx.Remove(ChildIndex::kNone, 0);  // a position never entered is no fault
}

TEST(ChildIndexTest, RemoveNeedsTheKeyAndThePosition) {
  ChildIndex idx;
  EXPECT_EQ(idx.Find(u"a"), nullptr);
  ChildIndex::Key a = idx.Enter(u"a", 0), b = idx.Enter(u"b", 1);
  idx.Enter(u"a", 2);
  idx.Remove(b, 0);  // position 0 is not listed under b
  idx.Remove(a, 1);  // nor position 1 under a
  EXPECT_EQ(Listed(idx.Find(u"a")), (std::vector<size_t>{0, 2}));
  EXPECT_EQ(Listed(idx.Find(u"b")), (std::vector<size_t>{1}));
  idx.Remove(a, 0);
  EXPECT_EQ(Listed(idx.Find(u"a")), (std::vector<size_t>{2}));
  ChildIndex taken(std::move(idx));
  EXPECT_EQ(idx.Find(u"b"), nullptr);
  EXPECT_EQ(Listed(taken.Find(u"b")), (std::vector<size_t>{1}));
  idx = std::move(taken);
  EXPECT_EQ(Listed(idx.Find(u"b")), (std::vector<size_t>{1}));
}

}  // namespace
