// The arena of the syntax nodes: room apart and aligned, blocks filled before new ones are
// taken, and under the address sanitizer, nodes gone and room not handed out poisoned.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Class.h"
#include "NodeArena.h"
#include "NodeList.h"
#include "ScrTestUtil.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZSCR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define ZSCR_TEST_ASAN 1
#endif
#endif

namespace {
bool Poisoned(const void* p) {
#ifdef ZSCR_TEST_ASAN
  return __asan_address_is_poisoned(p) != 0;
#else
  (void)p;
  return false;
#endif
}

// The text a root (an RValue or a Valor) evaluates to under the harness h.
template <class Node>
std::u16string EvalText(Node* n, Script2* h) {
  Variable out;
  int wait = 0;
  const int ok = RunToEnd([&](int m, int restart, int* done, int* steps) {
    return n->Eval(m, restart, done, &wait, steps, h, nullptr, &out);
  });
  return ok == 1 ? U16(out.GetTxt()) : u"<failed>";
}

// Sizes as the parser asks for them, with odd ones and objects larger than a block between;
// each finds the arena's owner from its own address.
TEST(NodeArena, RoomIsAlignedApartAndPacked) {
  const std::vector<size_t> sizes = {136, 88, 128, 1, 7, 24, 200000, 136, 9, 70000, 88, 4096};
  int owner = 0;
  NodeArena a(&owner);
  struct Got {
    unsigned char* p;
    size_t n;
    unsigned char mark;
  };
  std::vector<Got> got;
  size_t asked = 0;
  for (int round = 0; round < 300; ++round)
    for (size_t n : sizes) {
      auto* p = static_cast<unsigned char*>(a.Take(n));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % NodeArena::kAlign, 0u) << n;
      ASSERT_EQ(NodeArena::OwnerOf(p), &owner) << n;
      const auto mark = static_cast<unsigned char>(got.size() * 37 + 1);
      std::memset(p, mark, n);
      got.push_back({p, n, mark});
      asked += n;
    }
  for (const Got& g : got) {
    SCOPED_TRACE(g.n);
    for (size_t k = 0; k < g.n; k += g.n > 64 ? 61 : 1) ASSERT_EQ(g.p[k], g.mark);
    ASSERT_EQ(g.p[g.n - 1], g.mark);
  }
  // The blocks hold what was asked with the size words and the last block's slack.
  EXPECT_LT(a.Held(), asked + asked / 8 + 128 * 1024);
}

TEST(NodeArena, NodesGoneAndRoomNotHandedOutArePoisoned) {
#ifndef ZSCR_TEST_ASAN
  GTEST_SKIP() << "needs the address sanitizer";
#else
  NodeArena a;
  auto* first = static_cast<char*>(a.Take(40));
  auto* second = static_cast<char*>(a.Take(24));
  EXPECT_FALSE(Poisoned(first));
  EXPECT_FALSE(Poisoned(first + 39));
  EXPECT_TRUE(Poisoned(first - 1)) << "the room in front of a node";
  EXPECT_TRUE(Poisoned(second + 24)) << "the room after the last node";
  NodeArena::Drop(first);
  EXPECT_TRUE(Poisoned(first));
  EXPECT_TRUE(Poisoned(first + 39));
  EXPECT_FALSE(Poisoned(second));
#endif
}

// The tree under a harness goes into the arena of its tokens and is freed by delete like
// the heap node at its root; clones land in the same arena.
TEST(NodeArena, ParsedTreesAndTheirClonesLiveInTheirTablesArena) {
  ScrFixture fx;
  fx.SetNum(u"a", 4);
  const size_t before = fx.h.Toks()->nodes.Held();
  auto r = fx.ParseExpr(u"a * 2 + (a - 1) * 3 & \"xy\"");
  ASSERT_TRUE(r);
  EXPECT_GT(fx.h.Toks()->nodes.Held(), before);
  Valor* top = r->Top();
  ASSERT_NE(top, nullptr);
  ASSERT_GT(top->OpCount(), 0);
  Valor* child = top->Op(0);
  std::unique_ptr<Valor> copy(top->Clone(&fx.h, nullptr));
  Valor* copyChild = copy->Op(0);
  EXPECT_EQ(EvalText(r.get(), &fx.h), u"17xy");
  EXPECT_EQ(EvalText(copy.get(), &fx.h), u"17xy");
  r.reset();
  copy.reset();
#ifdef ZSCR_TEST_ASAN
  EXPECT_TRUE(Poisoned(child));
  EXPECT_TRUE(Poisoned(copyChild));
#else
  (void)child, (void)copyChild;
#endif
}

// The page, the code and the tokens are held where a tree's root or function is, and
// every node finds them there: a root made with a page of its own, its clone placed with another, and the
// bodies of a compile unit's functions.
TEST(NodeArena, NodesFindThePageCodeAndTokensTheirRootHolds) {
  int pageA = 0, pageB = 0, pageC = 0;
  ScrFixture fx;
  fx.SetNum(u"a", 4);
  ASSERT_TRUE(fx.h.Tokenize(u"a * 2 + (a - 1) * 3", 0));
  auto r = std::make_unique<RValue>(0, fx.h.Toks(), &fx.h, &pageA);
  int i = 0;
  ASSERT_EQ(1, r->Parse(&i));
  Valor* top = r->Top();
  ASSERT_GT(top->OpCount(), 1);
  Valor* leaf = top->Op(1)->Op(0);
  EXPECT_EQ(fx.h.GetPage(), nullptr);
  EXPECT_EQ(leaf->GetPage(), &pageA);
  ASSERT_NE(r->GetCode(), nullptr);
  EXPECT_EQ(leaf->GetCode(), r->GetCode());
  EXPECT_EQ(leaf->Toks(), fx.h.Toks());

  std::unique_ptr<Valor> copy(top->Clone(&fx.h, &pageB));
  EXPECT_EQ(copy->Op(1)->Op(0)->GetPage(), &pageB);
  EXPECT_EQ(top->Op(1)->Op(0)->GetPage(), &pageA);
  ASSERT_NE(copy->GetCode(), nullptr);
  EXPECT_NE(copy->GetCode(), r->GetCode());
  EXPECT_EQ(copy->Op(1)->Op(0)->GetCode(), copy->GetCode());
  EXPECT_EQ(copy->Op(1)->Op(0)->Toks(), fx.h.Toks());
  EXPECT_EQ(EvalText(r.get(), &fx.h), u"17");
  EXPECT_EQ(EvalText(copy.get(), &fx.h), u"17");

  Unit u(u"class Main { var r;\rfun Main { r = 1; }\rfun F(a) { var t = a; return t; }\r}\r", &pageC);
  ASSERT_EQ(u.ok, 1);
  Class* main = u.root->FindCls(u"Main");
  ASSERT_NE(main, nullptr);
  Funcion* f = main->FindFun(u"F");
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->Body(), nullptr);
  EXPECT_EQ(f->Body()->GetPage(), &pageC);
  EXPECT_EQ(main->GetOwnerPag(), &pageC);
  EXPECT_EQ(f->Body()->GetCode(), f->GetCode());
  EXPECT_EQ(main->GetCode(), nullptr);
  EXPECT_EQ(f->Body()->Toks(), u.root->Toks());
  EXPECT_EQ(f->Toks(), u.root->Toks());
}
// A page kept by a node that runs often is the one its chain leads to now: moved under a
// root of another page, and back, the node finds each in turn.
TEST(NodeArena, AKeptPageFollowsTheParentChain) {
  int pageA = 0, pageB = 0;
  ScrFixture fx;
  fx.SetNum(u"a", 4);
  ASSERT_TRUE(fx.h.Tokenize(u"a * 2", 0));
  auto ra = std::make_unique<RValue>(0, fx.h.Toks(), &fx.h, &pageA);
  auto rb = std::make_unique<RValue>(0, fx.h.Toks(), &fx.h, &pageB);
  int i = 0;
  ASSERT_EQ(1, ra->Parse(&i));
  Valor* top = ra->Top();
  ASSERT_GT(top->OpCount(), 0);
  Valor* leaf = top->Op(0);
  Script2* home = leaf->GetParent();
  Script2::KeptPage kept;
  EXPECT_EQ(leaf->GetPage(kept), &pageA);
  EXPECT_EQ(leaf->GetPage(kept), &pageA);
  leaf->SetParent(rb.get());
  EXPECT_EQ(leaf->GetPage(kept), &pageB);
  leaf->SetParent(home);
  EXPECT_EQ(leaf->GetPage(kept), &pageA);
  // A root that takes a page of its own under the same parent is another chain again.
  auto rc = std::make_unique<RValue>(0, fx.h.Toks(), rb.get(), nullptr);
  leaf->SetParent(rc.get());
  EXPECT_EQ(leaf->GetPage(kept), nullptr);
  leaf->SetParent(home);
}

// A read and a literal keep only what they read in the node, a text literal that decoding
// changes and a folded minus keep the rest elsewhere: each form, alone and as an operand
// of arithmetic and joins, gives the same value parsed and cloned.
TEST(NodeArena, EachOperandFormAndItsCloneGiveTheSameValue) {
  struct Case {
    const zchar* text;
    const zchar* want;
    const char* note;
  } cases[] = {
      {u"a", u"4", "a read"},
      {u"-a", u"-4", "a read with its minus folded"},
      {u"7", u"7", "a number"},
      {u"-7", u"-7", "a number with its minus folded"},
      {u"-7 + a * 2", u"1", "numbers and reads inline in arithmetic"},
      {u"\"xy\" & a", u"xy4", "a text literal"},
      {u"\"x\\#065\"", u"xA", "a text literal that decoding changes"},
      {u"\"\\#049\" + a", u"5", "the number of a decoded text"},
      {u"-\"\\#049\" * a", u"-4", "a decoded text negated"},
      {u"\"12\" * a", u"48", "the number a text reads as"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    ScrFixture fx;
    fx.SetNum(u"a", 4);
    auto r = fx.ParseExpr(c.text);
    ASSERT_TRUE(r);
    std::unique_ptr<Valor> copy(r->Top()->Clone(&fx.h, nullptr));
    EXPECT_EQ(EvalText(r.get(), &fx.h), c.want);
    EXPECT_EQ(EvalText(copy.get(), &fx.h), c.want);
  }
}
// Only the nodes that have a name keep room for one: they hold short names in themselves,
// long ones as their own copy or by reference to their token, clones keep them; the other
// nodes read as "" and take none.
TEST(NodeArena, NamesAreKeptByTheNodesThatHaveOne) {
  ScrFixture fx;
  fx.SetNum(u"a", 4);
  fx.SetNum(u"alongname", 5);
  auto r = fx.ParseExpr(u"a + alongname * 2 & \"xyzw\"");
  ASSERT_TRUE(r);
  Valor* join = r->Top();
  ASSERT_EQ(join->OpCount(), 2);
  Valor* sum = join->Op(0);
  ASSERT_EQ(sum->OpCount(), 2);
  Valor* product = sum->Op(1);
  struct Case {
    Valor* node;
    const zchar* name;
    const char* note;
  } cases[] = {
      {sum->Op(0), u"a", "a short name, in the node"},
      {product->Op(0), u"alongname", "a long name, by its token"},
      {join->Op(1), u"xyzw", "a literal's text"},
      {join, u"", "an operator level"},
      {sum, u"", "another level"},
  };
  std::unique_ptr<Valor> copy(join->Clone(&fx.h, nullptr));
  Valor* copies[] = {copy->Op(0)->Op(0), copy->Op(0)->Op(1)->Op(0), copy->Op(1), copy.get(), copy->Op(0)};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].note);
    EXPECT_EQ(U16(cases[i].node->Name()), cases[i].name);
    EXPECT_EQ(U16(copies[i]->Name()), cases[i].name);
  }
  join->SetName(u"a level has no room for this name");
  EXPECT_EQ(U16(join->Name()), u"");
  Variable cell(u"cell");
  cell.SetName(u"a name longer than the room in the box");
  EXPECT_EQ(U16(cell.Name()), u"a name longer than the room in the box");
  cell.SetNameRef(u"by reference to a lasting text");
  EXPECT_EQ(U16(cell.Name()), u"by reference to a lasting text");
  cell.SetName(u"ab");
  EXPECT_EQ(U16(cell.Name()), u"ab");
  EXPECT_EQ(EvalText(r.get(), &fx.h), u"14xyzw");
}
// A child list holds none, one child in its own word, or a block of them: every count reads
// back in order, from the arena or the heap, reserved ahead or grown one by one, and a
// list grown on the heap settles into the arena. Each move from the arena onto the heap
// and back is told, once: a unit that frees its arena whole counts the lists still out.
// A list settled takes what comes after it on the heap again.
TEST(NodeArena, ChildListsOfEveryCountReadBackInOrder) {
  struct Item {
    int64_t v;
  };
  struct Case {
    size_t count;
    size_t reserve;
    bool arena;
    bool settle;
    int moved;     // pushes that told a move onto the heap
    bool settled;  // the settle told a move into the arena
    size_t after;  // children pushed after the settle
  } cases[] = {
      {0, 0, true, true, 0, false, 0},  {1, 0, true, false, 0, false, 0}, {1, 1, false, false, 0, false, 0},
      {2, 0, true, false, 0, false, 0}, {2, 2, false, true, 0, true, 0},  {3, 0, true, true, 1, true, 0},
      {3, 3, true, false, 0, false, 0}, {17, 0, false, true, 0, true, 0}, {17, 0, true, true, 1, true, 0},
      {40, 40, true, false, 0, false, 0}, {3, 0, true, true, 2, true, 1}, {5, 0, true, true, 1, true, 0},
  };
  NodeArena a;
  std::vector<Item> items(64);
  for (size_t i = 0; i < items.size(); ++i) items[i].v = static_cast<int64_t>(i);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " children, reserved " + std::to_string(c.reserve) +
                 (c.arena ? ", arena" : ", heap") + (c.settle ? ", settled" : ""));
    NodeList<Item> l;
    NodeArena* at = c.arena ? &a : nullptr;
    l.reserve(c.reserve, at);
    int moved = 0;
    for (size_t i = 0; i < c.count; ++i) moved += l.push_back(&items[i], at);
    if (c.settle) {
      EXPECT_EQ(l.Settle(&a), c.settled);
    }
    for (size_t i = c.count; i < c.count + c.after; ++i) moved += l.push_back(&items[i], at);
    EXPECT_EQ(moved, c.moved);
    const size_t n = c.count + c.after;
    ASSERT_EQ(l.size(), n);
    EXPECT_EQ(l.empty(), n == 0);
    ASSERT_EQ(static_cast<size_t>(l.end() - l.begin()), n);
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(l[i], &items[i]);
      EXPECT_EQ(l.begin()[i], &items[i]);
    }
    if (n) {
      EXPECT_EQ(l.back(), &items[n - 1]);
    }
  }
}
}  // namespace
