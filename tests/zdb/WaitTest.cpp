// Waits for a server's answers are bounded: a server that accepts and never answers, one
// that trickles its answer, one that never reads and one too busy to accept end each wait
// within the bound, through the call's own error path, and the object connects afresh
// afterwards. The bounds are shortened for this program by the test setting.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "ZdbFixture.h"
#include "Zdb8s2.h"
#include "db/DataSrc.h"
#include "support/FullListener.h"
#include "xml/EXml.h"

namespace {

constexpr int kBoundMs = 2000;
// Set before any client code reads it (once, at its first wait).
const bool kShortened = setenv("ZELV_DB_WAIT_MS", std::to_string(kBoundMs).c_str(), 0) == 0;

class Waits : public ZdbTest {
protected:
  void SetUp() override {
    ZdbTest::SetUp();
    ASSERT_TRUE(kShortened);
    mute.silent = true;
  }
  // Runs the call on its own thread. Watchdog: false when it is still waiting long after
  // the bound (the silent server gives up on a client only after its read limit, 8 s).
  bool Returns(const std::function<void()>& call) {
    std::atomic<bool> done{false};
    std::thread t([&] {
      call();
      done = true;
    });
    const bool quick = srv.WaitFor([&] { return done.load(); }, 4000);
    t.join();
    return quick;
  }
  // The time the call took, in milliseconds (-1 when it outlived the watchdog).
  long long Took(const std::function<void()>& call) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!Returns(call)) return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
        .count();
  }
  // A call that ended at the bound: not sooner (it did wait), and not much later.
  static void ExpectAtBound(long long took, int slackMs = 500) {
    EXPECT_GE(took, kBoundMs - 100);
    EXPECT_LT(took, kBoundMs + slackMs);
  }
  std::u16string MutePort() { return Num(mute.Port()); }
  // The object's failure as its page sees it: the call's result, ErrTxt and zdb.get("err").
  void ExpectNoAnswer(zdb::ObjDbBase* o) {
    EXPECT_NE(o->ErrTxt().find(u"did not answer in time"), std::u16string::npos);
    EXPECT_EQ(Call(o, u"get", {u"err"}).val, o->ErrTxt());
    EXPECT_EQ(Call(o, u"stmt", {u"x"}).val, u"0");  // closed
  }
  SrvPeer mute;
};

TEST_F(Waits, AnExecOfEitherKindEndsWithZero) {
  struct Case {
    bool older;
    int mode;  // 1: completed at once, 0: on the reply reader
    const char* note;
  };
  const Case cases[] = {
      {false, 1, "at once"},
      {false, 0, "on the reply reader"},
      {true, 1, "older, at once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    zdb::ObjDbBase* o = c.older ? New7() : New8();
    Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + MutePort(), u"psw:secret"});
    CallOut e;
    ASSERT_TRUE(Returns([&] {
      e = Call(o, u"exec", {}, c.mode);
      // The reader wakes the page when it gives up; the next call completes the exec.
      if (c.mode == 0)
        while (!e.ok) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          e = Call(o, u"exec", {}, 0);
        }
    }));
    EXPECT_EQ(e.ok, 1);
    EXPECT_EQ(e.val, u"0");
    EXPECT_NE(o->ErrTxt().find(u"did not answer in time"), std::u16string::npos);
    EXPECT_EQ(o->ErrTxt().find(u"secret"), std::u16string::npos);
    EXPECT_EQ(Call(o, u"stmt", {u"x"}).val, u"0");  // closed
    // A live server serves the next connect.
    Connect(o);
    EXPECT_EQ(Call(o, u"exec").val, u"1");
    EXPECT_EQ(o->ErrTxt(), u"");
    Drop(o);
  }
}

TEST_F(Waits, AHelloEndsAndTheNextConnectWorks) {
  zdb::ObjDbBase* o = New8();
  Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + MutePort()});
  ASSERT_TRUE(Returns([&] { o->RunTick(); }));
  ASSERT_TRUE(mute.WaitFor([&] { return mute.ReqCount(0) == 1; }));
  EXPECT_EQ(mute.Session(0).reqs[0].op, 9);
  EXPECT_FALSE(o->ErrTxt().empty());
  EXPECT_EQ(Call(o, u"stmt", {u"x"}).val, u"0");
  o->RunTick();  // nothing left to greet
  Connect(o);
  EXPECT_EQ(Call(o, u"exec").val, u"1");
}

TEST_F(Waits, CursorPagesAndCopiesFromTheServerEnd) {
  TempDir dir;
  dir.Write("keep.bin", "old");
  void* grid = nullptr;
  TblRowProviderFn provider = nullptr;
  void* user = nullptr;
  bridge.setTblDataSrc = [&](ScrPage, const zchar*, void*, void* u, void* p, void* out) {
    user = u;
    provider = reinterpret_cast<TblRowProviderFn>(p);
    *static_cast<void**>(out) = &grid;
    return 1;
  };
  zdb::ObjDbBase* o = New8();
  Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + MutePort()});
  Call(o, u"edittable", {u"ini", u"grid", u"table:t"});
  ASSERT_NE(provider, nullptr);
  zdb::ElmPtr req(xml.NvoElm()), ans(xml.NvoElm());
  req->AddChild(u"c", u"1");
  ASSERT_TRUE(Returns([&] { provider(user, req.get(), ans.get()); }));
  EXPECT_FALSE(o->ErrTxt().empty());
  EXPECT_EQ(provider(user, req.get(), ans.get()), 0);  // closed: nothing sent
  Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + MutePort()});
  ASSERT_TRUE(Returns([&] { Call(o, u"copy", {u"srv/x", u"_" + dir.Wide("keep.bin")}); }));
  EXPECT_EQ(dir.Read("keep.bin"), "old");
  EXPECT_FALSE(o->ErrTxt().empty());
}

TEST_F(Waits, SessionCallsEndWithTheirFailure) {
  MnjZdb8s2 mgr;
  std::unique_ptr<Zdb8s2> ses(static_cast<Zdb8s2*>(mgr.NvoZdbs(0)));
  const std::u16string muted = u"//127.0.0.1:" + MutePort() + u"/start";
  const zchar* page = u"unset";
  ASSERT_TRUE(Returns([&] { page = ses->GetPagDft(muted.c_str(), nullptr); }));
  EXPECT_EQ(page, nullptr);
  const char* file = "unset";
  // Every out value is written, however the call ends.
  int length = -7, empty = -7, flag = -7;
  ASSERT_TRUE(Returns([&] { file = ses->GetFile(muted.c_str(), 0, &length, &empty, &flag); }));
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(flag, 1);
  int put = -1;
  ASSERT_TRUE(Returns([&] { put = ses->PutFile(muted.c_str(), u"t", -1, nullptr, 0, nullptr); }));
  EXPECT_EQ(put, 0);
  int kept = -7;
  ASSERT_TRUE(Returns([&] { put = ses->PutBytes(muted.c_str(), "b", 1, 1, &kept); }));
  EXPECT_EQ(put, 0);
  EXPECT_EQ(kept, 0);
  int named = -1;
  zdb::ElmPtr rq(xml.NvoElm()), reply(xml.NvoElm());
  reply->AddChild(u"kept", nullptr);
  ASSERT_TRUE(Returns([&] { named = ses->ExecNamedReq(u"n", muted.c_str(), rq.get(), reply.get()); }));
  EXPECT_EQ(named, 0);
  EXPECT_NE(reply->GetChild(u"kept", 0, 0, 0), nullptr);
  // A live server answers the same session.
  srv.onPage = [](const PeerSession&, const PeerReq&) {
    PeerTree a;
    a.Add(u"ok", u"1");
    return std::make_pair(std::u16string(u"<pag/>"), a);
  };
  const zchar* live = ses->GetPagDft((u"//127.0.0.1:" + Port() + u"/start").c_str(), nullptr);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(std::u16string(live), u"<pag/>");
}

// A server that sends its answer a byte at a time: the bound is one for the whole answer,
// not one for each byte.
TEST_F(Waits, ATrickledAnswerEndsAtTheDeadline) {
  SrvPeer slow;
  slow.trickleMs = 100;
  // An exec's answer of about 56 bytes on the wire: five and a half seconds at this pace.
  slow.onTree = [](const PeerSession&, const PeerReq&) {
    PeerTree t;
    t.Add(u"ds").Set(u"ok", u"1").Set(u"v", u"a value");
    return t;
  };
  slow.onPage = [](const PeerSession&, const PeerReq&) {
    return std::make_pair(std::u16string(u"<pag/>"), PeerTree{});
  };
  const std::u16string port = Num(slow.Port());
  struct Case {
    int kind;  // 0: Zdb8 exec at once, 1: Zdb8 exec on the reader, 2: Zdb7 exec, 3: hello
    const char* note;
  };
  const Case cases[] = {{0, "an exec at once"}, {1, "an exec on the reply reader"},
                        {2, "an older exec"}, {3, "the hello"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    zdb::ObjDbBase* o = c.kind == 2 ? New7() : New8();
    Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + port});
    CallOut e;
    const long long took = Took([&] {
      if (c.kind == 3) {
        o->RunTick();
        return;
      }
      const int mode = c.kind == 1 ? 0 : 1;
      e = Call(o, u"exec", {}, mode);
      while (!e.ok) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        e = Call(o, u"exec", {}, 0);
      }
    });
    ExpectAtBound(took);
    if (c.kind != 3) {
      EXPECT_EQ(e.val, u"0");
    }
    ExpectNoAnswer(o);
    Drop(o);
  }
  // The sessions: a page and a stored text.
  MnjZdb8s2 mgr;
  std::unique_ptr<Zdb8s2> ses(static_cast<Zdb8s2*>(mgr.NvoZdbs(0)));
  const std::u16string at = u"//127.0.0.1:" + port + u"/start";
  const zchar* page = u"unset";
  int length = -7, empty = -7;
  long long took = Took([&] {
    page = ses->GetPag(at.c_str(), 0, &length, &empty, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0);
  });
  EXPECT_LT(took, kBoundMs + 500);
  EXPECT_EQ(page, nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(empty, 0);
  // Its answer is two ints: slower still, so that it outlasts the bound too.
  SrvPeer slower;
  slower.trickleMs = 250;
  int put = -1, kept = -7;
  took = Took([&] {
    put = ses->PutFile((u"//127.0.0.1:" + Num(slower.Port()) + u"/p").c_str(), u"t", -1, nullptr, 0,
                       &kept);
  });
  ExpectAtBound(took);
  EXPECT_EQ(put, 0);
  EXPECT_EQ(kept, 0);
}

// A server that accepts and never reads: a large request finds no room on the way, and the
// send ends at the bound of the exchange.
TEST_F(Waits, ALargeSendToAServerThatNeverReadsEnds) {
  SrvPeer deaf;
  deaf.deaf = true;
  const std::u16string port = Num(deaf.Port());
  TempDir dir;
  // Incompressible, so that the frame on the wire is as large as the file.
  std::string bytes(16 << 20, '\0');
  uint32_t x = 2463534242u;
  for (char& b : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = static_cast<char>(x);
  }
  dir.Write("big.bin", bytes);
  zdb::ObjDbBase* o = New8();
  Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + port});
  CallOut e;
  long long took = Took([&] {
    Call(o, u"copy", {u"_" + dir.Wide("big.bin"), u"srv/big.bin"});
    e = Call(o, u"exec");
  });
  ExpectAtBound(took, 1000);
  EXPECT_EQ(e.val, u"0");
  ExpectNoAnswer(o);
  // A session's 32 MB block.
  bytes += bytes;
  MnjZdb8s2 mgr;
  std::unique_ptr<Zdb8s2> ses(static_cast<Zdb8s2*>(mgr.NvoZdbs(0)));
  int put = -1, kept = -7;
  took = Took([&] {
    put = ses->PutBytes((u"//127.0.0.1:" + port + u"/b.bin").c_str(), bytes.data(),
                        static_cast<int>(bytes.size()), 0, &kept);
  });
  ExpectAtBound(took, 1000);
  EXPECT_EQ(put, 0);
  EXPECT_EQ(kept, 0);
}

// A server too busy to accept: its handshake never completes, and the connect ends at the
// greeting bound (shortened with the others), once, not again after resolving the address.
TEST_F(Waits, AConnectThatIsNeverAcceptedEndsAtTheGreetingBound) {
  FullListener full;
  ASSERT_TRUE(full.Full());
  for (bool older : {false, true}) {
    SCOPED_TRACE(older ? "older" : "current");
    zdb::ObjDbBase* o = older ? New7() : New8();
    const long long took =
        Took([&] { Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + Num(full.Port())}); });
    EXPECT_GE(took, kBoundMs - 100);
    EXPECT_LT(took, 2 * kBoundMs - 300);
    EXPECT_EQ(Call(o, u"exec").val, u"0");
    ExpectNoAnswer(o);
    // A refused connect is no time-out.
    int freePort;
    {
      FullListener gone;
      freePort = gone.Port();
    }
    Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + Num(freePort)});
    EXPECT_EQ(o->ErrTxt(), u"");
    Drop(o);
  }
}

}  // namespace

// A page's window keeps its loop running while a script's request waits: the wait goes
// through the bridge's live loop (the recording bridge's loop here looks at the request every
// few milliseconds and counts its looks), ends at the bound or when the loop gives it up, and
// the call completes at once with the request's failure.
class LiveWaits : public Waits {
protected:
  void SetUp() override {
    Waits::SetUp();
    bridge.waitLive = [this](int (*done)(void*), void* arg) {
      for (;;) {
        ++looks;
        if (done(arg)) return 1;
        if (giveUpAt > 0 && looks >= giveUpAt) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    };
  }
  std::atomic<int> looks{0};
  int giveUpAt = 0;  // the look at which the user gives the wait up; 0: never
};

TEST_F(LiveWaits, EveryRequestOfAScriptWaitsInTheWindowsLoopToTheBound) {
  TempDir dir;
  dir.Write("keep.bin", "old");
  struct Case {
    bool older;
    std::function<CallOut(zdb::ObjDbBase*)> call;
    const char* note;
  };
  const Case cases[] = {
      {false, [&](zdb::ObjDbBase* o) { return Call(o, u"exec", {}, 0); }, "exec from an event"},
      {false, [&](zdb::ObjDbBase* o) { return Call(o, u"exec", {}, 1); }, "exec from a direct call"},
      {true, [&](zdb::ObjDbBase* o) { return Call(o, u"exec", {}, 0); }, "older exec from an event"},
      {false, [&](zdb::ObjDbBase* o) { return Call(o, u"copy", {u"srv/x", u"_" + dir.Wide("keep.bin")}); },
       "copy from the server"},
      {false, [&](zdb::ObjDbBase* o) {
         o->RunTick();
         return CallOut{};
       },
       "the keep-alive hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    looks = 0;
    zdb::ObjDbBase* o = c.older ? New7() : New8();
    Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + MutePort()});
    CallOut e;
    const long long took = Took([&] { e = c.call(o); });
    ExpectAtBound(took);
    // Every 5 ms over the bound; a loaded machine looks less often, never only once or twice.
    EXPECT_GT(looks.load(), 20) << "the wait ran in the window's loop";
    if (e.result) {
      EXPECT_EQ(e.ok, 1) << "complete: the engine does not wait on a reader";
      EXPECT_EQ(e.val, u"0");
    }
    ExpectNoAnswer(o);
    Drop(o);
  }
  EXPECT_EQ(dir.Read("keep.bin"), "old");
}

TEST_F(LiveWaits, GivingTheWaitUpEndsTheCallAtOnceAndKeepsNothingOfTheLateAnswer) {
  srv.onTree = [](const PeerSession&, const PeerReq&) {
    PeerTree t;
    t.Add(u"d", u"late");
    return t;
  };
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode ? "a direct call" : "an event");
    srv.Hold();
    looks = 0;
    giveUpAt = 10;
    zdb::ObjDbBase* o = New8();
    Connect(o);
    CallOut e;
    const long long took = Took([&] { e = Call(o, u"exec", {}, mode); });
    EXPECT_GE(took, 0);
    EXPECT_LT(took, kBoundMs / 2) << "given up long before the bound";
    EXPECT_EQ(e.ok, 1);
    EXPECT_EQ(e.val, u"0") << "the script sees the request fail";
    EXPECT_NE(o->ErrTxt().find(u"given up"), std::u16string::npos);
    EXPECT_EQ(Call(o, u"get", {u"err"}).val, o->ErrTxt());
    EXPECT_EQ(Call(o, u"stmt", {u"x"}).val, u"0") << "the connection went with the wait";
    // The answer the server sends afterwards finds no connection to land on.
    srv.Release();
    ASSERT_TRUE(srv.WaitFor([&] { return srv.Session(srv.SessionCount() - 1).ended; }));
    EXPECT_EQ(Call(o, u"get", {u"d"}).val, u"");
    // The next connect starts afresh, and its exec waits for and reads the answer.
    giveUpAt = 0;
    Connect(o);
    EXPECT_EQ(Call(o, u"exec", {}, mode).val, u"1");
    EXPECT_EQ(Call(o, u"get", {u"d"}).val, u"late");
    EXPECT_EQ(o->ErrTxt(), u"");
    Drop(o);
  }
}

// Without a window to keep live (the bridge has no loop), an event's exec still goes to the
// reply reader and the engine waits for it, as in a server host.
TEST_F(Waits, WithoutAWindowAnEventsExecWaitsOnTheReader) {
  zdb::ObjDbBase* o = New8();
  Connect(o);
  srv.Hold();
  CallOut e = Call(o, u"exec", {}, 0);
  EXPECT_EQ(e.ok, 0);
  EXPECT_EQ(BridgeCalls(u"WaitLive").size(), 1u) << "asked for the window's loop first";
  srv.Release();
  ASSERT_TRUE(Returns([&] {
    while (!e.ok) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      e = Call(o, u"exec", {}, 0);
    }
  }));
  EXPECT_EQ(e.val, u"1");
}
