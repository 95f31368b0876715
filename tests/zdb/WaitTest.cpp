// Waits for a server's answers are bounded: a server that accepts and never answers ends
// each wait within the bound, through the call's own error path, and the object connects
// afresh afterwards. The bounds are shortened for this program by the test setting.
#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "ZdbFixture.h"
#include "Zdb8s2.h"
#include "db/DataSrc.h"
#include "xml/EXml.h"

namespace {

constexpr int kBoundMs = 1000;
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
  std::u16string MutePort() { return Num(mute.Port()); }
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
  ASSERT_TRUE(Returns([&] { file = ses->GetFile(muted.c_str(), 0, nullptr, nullptr, nullptr); }));
  EXPECT_EQ(file, nullptr);
  int put = -1;
  ASSERT_TRUE(Returns([&] { put = ses->PutFile(muted.c_str(), u"t", -1, nullptr, 0, nullptr); }));
  EXPECT_EQ(put, 0);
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

}  // namespace
