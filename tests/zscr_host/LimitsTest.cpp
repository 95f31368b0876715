// Scripts that try to exhaust the host: a by-value copy of an object tree without bound,
// a text doubled past the memory there is, and a source of a million nested parentheses.
// Each runs in a child process under an address-space limit and a watchdog, so that a
// fault fails the test instead of taking the machine or the test run with it.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "HostFixture.h"
#include "ThrowingNew.h"

namespace {
// Runs body in a child whose address space may grow by extraMb over what it has now and
// which is killed after seconds; the child's exit code (body's answer: 0 good, 1 bad), or
// 128 + the signal that ended it.
int InChild(size_t extraMb, unsigned seconds, const std::function<bool()>& body) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    long pages = 0;
    {
      std::ifstream statm("/proc/self/statm");
      statm >> pages;
    }
    rlimit lim{};
    lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (extraMb << 20);
    setrlimit(RLIMIT_AS, &lim);
    alarm(seconds);
    const bool good = body();
    fflush(nullptr);
    _exit(good ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The recorded error texts the page was shown.
bool Shown(const RecordingMnjFrnScr& b, const std::u16string& text) {
  for (const std::u16string& c : b.calls)
    if (c.find(u"ShowErr|") == 0 && c.find(text) != std::u16string::npos) return true;
  return false;
}

using LimitsTest = HostTest;

// x holds an object whose member holds another Main, and s=x copies it by value: without a
// bound the copied tree doubles at every level of the mutual construction.
TEST_F(LimitsTest, MutualConstructionWithCopiesEndsBounded) {
  const int rc = InChild(2048, 120, [&] {
    Objeto* o = Make(u"class Main { var x,s; fun Main { x=new E; s=x; } } class E { var f; fun E { f=new Main; } }");
    if (!o) return false;
    mgr->RunMain(o, nullptr);
    return !bridge.calls.empty();  // the page saw why the run stopped
  });
  EXPECT_EQ(rc, 0);
}

// Each level copies the level below into a second member: 2^24 cells if nothing stops it.
TEST_F(LimitsTest, CopyOverTheLimitFailsTheStatementAndThePageSeesIt) {
  const int rc = InChild(2048, 120, [&] {
    Objeto* o = Make(u"class Main { var t,done; fun Main { t=new T(24); done=1; } class T { var l,r; "
                     u"fun T(d) { if (d>0) { l=new T(d-1); r=l; } } } }");
    if (!o) return false;
    mgr->RunMain(o, nullptr);
    return Shown(bridge, u"value too large to copy") && Member(o, u"done") == u"1";
  });
  EXPECT_EQ(rc, 0);
}

// A tree refused as too large is not refused again once it has shrunk: T(18) holds two
// copies of T(17) (1.5 million cells), so T(19)'s copy of it is refused and T(18) is marked
// as too large; dropping one of its copies leaves T(19) about 800,000 cells, which copy.
TEST_F(LimitsTest, ATreeRefusedAsTooLargeCopiesOnceItHasShrunk) {
  const int rc = InChild(3072, 120, [&] {
    Objeto* o = Make(u"class Main { var t,c,k,done; fun Main { t=new T(19); c=new T(0); t.Trim(); c=t; "
                     u"k=c.Depth(); done=1; } class T { var l,r,d; fun T(n) { d=n; "
                     u"if (n>0) { l=new T(n-1); r=l; } } fun Trim() { l.Half(); } fun Half() { l=0; } "
                     u"fun Depth() { return d; } } }");
    if (!o) return false;
    mgr->RunMain(o, nullptr);
    return Shown(bridge, u"value too large to copy") && Member(o, u"k") == u"19" &&
           Member(o, u"done") == u"1";
  });
  EXPECT_EQ(rc, 0);
}

// A count kept from one copy must not outlive a change deep below. T nodes have 40
// members: T(12) is 335,831 cells and copies; then its leftmost leaf, 12 levels down, takes
// a T(13) (671,703 cells) and the tree, now past the limit, is refused. Growing the copy
// checks the counts and holders a copy hands on (c is made first, so that it is bound to
// the class).
TEST_F(LimitsTest, ATreeCountedForACopyIsCountedAgainOnceItGrewBelow) {
  const struct {
    const zchar* grow;
    const zchar* refused;  // the statement the error shows
    const char* note;
  } cases[] = {
      {u"t.Grow(); c=t;", u"value too large to copy: c=t;", "the original grew"},
      {u"c.Grow(); t=c;", u"value too large to copy: t=c;", "the copy grew"},
  };
  std::u16string fill;
  for (int i = 0; i < 36; ++i) fill += u",a" + std::u16string(1, static_cast<char16_t>(u'A' + i / 10)) +
                                        std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
  for (const auto& row : cases) {
    SCOPED_TRACE(row.note);
    const int rc = InChild(3072, 120, [&] {
      const std::u16string src =
          std::u16string(u"class Main { var t,c,k; fun Main { t=new T(12); c=new T(0); c=t; k=c.D(); ") +
          row.grow + u" } class T { var l,r,d,g" + fill +
          u"; fun T(n) { d=n; if (n>0) { l=new T(n-1); r=new T(n-1); } } "
          u"fun Grow() { if (d>0) { l.Grow(); } else { g=new T(13); } } fun D() { return d; } } }";
      Objeto* o = Make(src.c_str());
      if (!o) return false;
      mgr->RunMain(o, nullptr);
      return Member(o, u"k") == u"12" && Shown(bridge, row.refused);
    });
    EXPECT_EQ(rc, 0);
  }
}

// Doubling a text until memory runs out fails the statement, which ends the loop and the
// run (Main is done, as after any failed statement); the client then runs the next script.
TEST_F(LimitsTest, OutOfMemoryFailsTheScriptAndTheClientGoesOn) {
  const int rc = InChild(768, 120, [&] {
    Objeto* o = Make(u"class Main { var s,n; fun Main { s=\"ab\"; n=0; while (1) { s=s&s; n=n+1; } } }");
    if (!o) return false;
    mgr->RunMain(o, nullptr);
    if (!Shown(bridge, u"out of memory: s=s&s;")) return false;
    const int doublings = std::stoi(std::string(ToUtf8(Member(o, u"n").c_str())));
    if (doublings < 10 || doublings > 40) return false;
    mgr->DelObjScr(o);
    objs.clear();
    Objeto* next = Make(u"class Main { var y; fun Main { y=\"a\"&\"b\"; } }");
    return next && mgr->RunMain(next, nullptr) == 1 && Member(next, u"y") == u"ab";
  });
  EXPECT_EQ(rc, 0);
}

// An allocation that fails anywhere in a by-value copy (an instance with its cells, a
// member's text, a member's element) ends the copy with std::bad_alloc, which the statement
// reports as out of memory, or leaves it whole; what an ended copy had made goes with it:
// the leak checker sees a cell, text or element left over, the address checker one freed
// twice (a half-made instance's cells once reported their release to it).
TEST_F(LimitsTest, AnAllocationFailingAnywhereInACopyLeavesNothingBehind) {
  Objeto* o = Make(u"class Main { var t; fun Main { t=new T(3); } "
                   u"class T { var l,r,s,e; fun T(d) { s=\"a text past the inline room\"; setXmlStr(e,\"element\"); "
                   u"if (d>0) { l=new T(d-1); r=new T(d-1); } } } }");
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(mgr->RunMain(o, nullptr), 1);
  Variable* t = o->FindVar(u"t", -1, 0, 0);
  ASSERT_NE(t->GetScrObj(), nullptr);
  // Copies t into a cell of Main, the n-th allocation failing (0: none); the allocations made.
  auto copy = [&](long n, bool* threw) {
    Variable into(u"into");
    into.SetParent(o);
    const long before = NewsMade();
    FailNthNew(n);
    *threw = false;
    try {
      into.CopyFrom(t);
    } catch (const std::bad_alloc&) {
      *threw = true;
    }
    FailNthNew(0);
    const long made = NewsMade() - before;
    if (!*threw) {
      EXPECT_EQ(into.GetScrObj()->CountValues(1000), t->GetScrObj()->CountValues(1000));
    }
    return made;
  };
  bool threw = false;
  const long news = copy(0, &threw);
  ASSERT_FALSE(threw);
  ASSERT_GE(news, 15 * 3);  // an instance, a text and an element for each of the 15
  // The XML library answers a failed allocation of its own with a smaller element, so
  // not every failure ends the copy; every instance and text that fails does.
  long ended = 0;
  for (long n = 1; n <= news; ++n) {
    SCOPED_TRACE(n);
    copy(n, &threw);
    ended += threw;
  }
  EXPECT_GE(ended, 15 * 2);
  copy(0, &threw);
  EXPECT_FALSE(threw);
}

// A million nested parentheses are refused at the nesting limit; tokenizing them must not
// take time that grows with the square of the source.
TEST_F(LimitsTest, AMillionNestedParenthesesAreRefusedAtTheNestingLimit) {
  const int rc = InChild(4096, 60, [&] {
    std::u16string src = u"class Main { var x; fun Main { x=";
    src.append(1000000, u'(');
    src += u'1';
    src.append(1000000, u')');
    src += u"; } }";
    int site = 0, pos = 0;
    const zchar* msg = nullptr;
    return mgr->ParseScr(src.c_str(), nullptr, &site, &pos, &msg) == 0 && site == kErrParseDepth;
  });
  EXPECT_EQ(rc, 0);
}
}  // namespace
