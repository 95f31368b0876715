// The connection of a current-generation database object: host and port, greeting and
// login, queued requests in one frame, exec now and on the reply reader, merged replies,
// the sort message, the keep-alive hello, close, and the in-process connection.
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "ZdbFixture.h"
#include "db/CncLocal.h"
#include "xml/EXml.h"

namespace {

// ---- Host and port ------------------------------------------------------------------------

// Open records what it was asked for and connects to the tests' server instead.
struct OpenLog {
  std::u16string host;
  int port = -1;
  int target = 0;
};
OpenLog* g_open = nullptr;

void* RecordingOpen(const zchar* host, int port, int, int timeout) {
  g_open->host = host ? host : u"";
  g_open->port = port;
  return NetCnc().Open(u"127.0.0.1", g_open->target, 0, timeout);
}

class HostPort : public ZdbTest {
protected:
  void SetUp() override {
    ZdbTest::SetUp();
    cnc = NetCnc();
    cnc.Open = RecordingOpen;
    host.Cnc = &cnc;
    log.target = srv.Port();
    g_open = &log;
  }
  void TearDown() override {
    ZdbTest::TearDown();
    g_open = nullptr;
  }
  CncTbl cnc{};
  OpenLog log;
};

TEST_F(HostPort, ChosenFromArgumentsThenThePageAddress) {
  struct Case {
    std::vector<std::u16string> args;
    const zchar* pageAddr;  // null: none kept
    std::u16string host;
    int port;
    const char* note;
  };
  const Case cases[] = {
      {{}, nullptr, u"127.0.0.1", 1801, "nothing given"},
      {{}, u"www.example.org:2000", u"example.org", 2000, "www and its period skipped"},
      {{}, u"www:2000", u"127.0.0.1", 2000, "www alone leaves no host"},
      {{}, u"example.org", u"example.org", 1801, "bare host"},
      {{}, u"h:", u"h", 1801, "colon without port"},
      {{u"srv://h2"}, nullptr, u"h2", 1801, "two slashes skipped"},
      {{u"srv:h", u"prt:abc"}, nullptr, u"h", 1801, "port not a number"},
      {{u"srv:h", u"prt:3000"}, u"x:2000", u"h", 3000, "arguments win"},
      {{u"prt:3000"}, u"x:2000", u"x", 3000, "host from the address, port given"},
      {{u"srv:h"}, u"x:2000", u"h", 1801, "a given host ignores the address"},
      {{u"srv:h", u"prt:70000"}, nullptr, u"h", 70000 - 65536, "port as a 16-bit number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    zdb::ObjDbBase* o = New8();
    log = OpenLog{u"", -1, srv.Port()};
    Call(o, u"connect", c.args, 1, c.pageAddr);
    EXPECT_EQ(log.host, c.host);
    EXPECT_EQ(log.port, c.port);
    Drop(o);
  }
}

// ---- Greeting, login and frames ------------------------------------------------------------

TEST_F(ZdbTest, LoginTakesArgumentsThenTheWindowsDefaults) {
  bridge.login[0] = u"u0";
  bridge.login[1] = u"p0";
  bridge.login[2] = u"r0";
  bridge.login[4] = u"s0";
  bridge.login[5] = u"pages\\start";
  bridge.keepAlive = 0;
  zdb::ObjDbBase* o = New8();
  // The window's server is the tests' server: the default password goes to it alone.
  const std::u16string own = u"127.0.0.1:" + Port();
  Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + Port(), u"usr:bob", u"dat:'2024,1'"}, 1, own.c_str());
  EXPECT_EQ(Call(o, u"exec").val, u"1");
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 1; }));
  const PeerSession s = srv.Session(0);
  EXPECT_EQ(s.service, u"Servicio80");
  EXPECT_EQ(s.login.name, u"");
  // No language: neither given nor a default.
  EXPECT_EQ(s.login.AttList(), u"usr=bob;psw=p0;rol=r0;src=s0;dat=2024,1;page=pages\\start;bKeepAlive=0");
}

// The window's defaults are its login to its own server: the password goes only where a
// connect resolves to that server (host names without regard to case); the user, role and
// language defaults go everywhere.
TEST_F(ZdbTest, TheDefaultPasswordGoesOnlyToTheWindowsServer) {
  bridge.login[0] = u"u0";
  bridge.login[1] = u"p0";
  SrvPeer other;
  const std::u16string a = Port(), b = Num(other.Port());
  const std::u16string own = u"127.0.0.1:" + a;
  struct Case {
    bool older;
    std::vector<std::u16string> args;
    std::u16string pageAddr;
    bool toOther;
    std::u16string psw;
    const char* note;
  };
  const Case cases[] = {
      {false, {}, own, false, u"p0", "no server named: the window's"},
      {false, {u"srv:127.0.0.1", u"prt:" + a}, own, false, u"p0", "the window's server named"},
      {false, {u"srv:LocalHost", u"prt:" + a}, u"localhost:" + a, false, u"p0", "host names without case"},
      {false, {u"srv:127.0.0.1", u"prt:" + b}, own, true, u"", "another port of the same host"},
      {false, {u"srv:127.0.0.1", u"prt:" + b, u"psw:given"}, own, true, u"given", "a password the script gives"},
      {true, {}, own, false, u"p0", "older: no server named"},
      {true, {u"127.0.0.1:" + a}, own, false, u"p0", "older: the window's server by position"},
      {true, {u"srv:127.0.0.1:" + b}, own, true, u"", "older: another server"},
      {true, {u"127.0.0.1:" + b, u"", u"", u"mine"}, own, true, u"mine", "older: a password by position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    SrvPeer& to = c.toOther ? other : srv;
    const size_t before = to.SessionCount();
    zdb::ObjDbBase* o = c.older ? New7() : New8();
    Call(o, u"connect", c.args, 1, c.pageAddr.c_str());
    EXPECT_EQ(Call(o, u"exec").val, u"1");
    ASSERT_EQ(to.SessionCount(), before + 1);
    const PeerSession s = to.Session(before);
    EXPECT_EQ(s.login.AttOr(u"usr"), u"u0");
    EXPECT_EQ(s.login.AttOr(u"psw"), c.psw);
    if (c.psw.empty()) {
      EXPECT_EQ(s.login.Att(u"psw"), nullptr);
    }
    Drop(o);
  }
}

// A reconnect closes the old connection first: its goodbye carries an empty tree, never
// the connect call with the new server's password.
TEST_F(ZdbTest, AReconnectSaysByeWithoutTheNewCall) {
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "older" : "current");
    SrvPeer first, second;
    zdb::ObjDbBase* o = older ? New7() : New8();
    Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + Num(first.Port()), u"psw:PwA"});
    EXPECT_EQ(Call(o, u"exec").val, u"1");
    Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + Num(second.Port()), u"psw:PwB"});
    EXPECT_EQ(Call(o, u"exec").val, u"1");
    ASSERT_TRUE(first.WaitFor([&] { return first.Session(0).ended; }));
    const PeerSession a = first.Session(0);
    ASSERT_FALSE(a.reqs.empty());
    const PeerReq& bye = a.reqs.back();
    EXPECT_EQ(bye.op, 9999);
    if (!older) {
      EXPECT_EQ(bye.tree.name, u"");
      EXPECT_TRUE(bye.tree.kids.empty());
      EXPECT_TRUE(bye.tree.atts.empty());
    }
    for (const PeerReq& r : a.reqs) {
      std::u16string all = r.tree.name + r.tree.value + r.tree.AttList();
      for (const PeerTree& k : r.tree.kids) all += k.name + k.value;
      EXPECT_EQ(all.find(u"PwB"), std::u16string::npos);
    }
    EXPECT_EQ(second.Session(0).login.AttOr(u"psw"), u"PwB");
    Drop(o);
  }
}

TEST_F(ZdbTest, QueuedRequestsTravelWithTheExecInOneFrame) {
  zdb::ObjDbBase* o = New8();
  Connect(o);
  EXPECT_EQ(Call(o, u"stmt", {u"select 1"}).val, u"1");
  EXPECT_EQ(Call(o, u"sp", {u"p", u"q"}).val, u"1");
  EXPECT_EQ(Call(o, u"NA", {}).val, u"1");
  EXPECT_EQ(srv.Session(0).frames, 0);  // nothing flushed yet
  EXPECT_EQ(Call(o, u"exec").val, u"1");
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 4; }));
  const PeerSession s = srv.Session(0);
  EXPECT_EQ(s.frames, 1);
  std::vector<std::u16string> names;
  for (const PeerReq& r : s.reqs) {
    EXPECT_EQ(r.op, 8888);
    EXPECT_EQ(r.frame, 0);
    names.push_back(r.tree.name);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"stmt", u"sp", u"NA", u"exec"}));
  ASSERT_EQ(s.reqs[1].tree.kids.size(), 2u);
  EXPECT_EQ(s.reqs[1].tree.kids[1].value, u"q");
  // After the reply the next requests go in a new frame.
  Call(o, u"stmt", {u"x"});
  Call(o, u"exec");
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 6; }));
  EXPECT_EQ(srv.Session(0).reqs[4].frame, 1);
}

TEST_F(ZdbTest, RepliesMergeByDataSet) {
  int n = 0;
  srv.onTree = [&](const PeerSession&, const PeerReq&) {
    PeerTree t;
    ++n;
    t.Add(u"a").Set(u"x", Num(n));
    if (n == 1) t.Add(u"b", u"kept");
    return t;
  };
  zdb::ObjDbBase* o = New8();
  Connect(o);
  Call(o, u"exec");
  Call(o, u"exec");
  EXPECT_EQ(Call(o, u"get", {u"a", u"x"}).val, u"2");
  EXPECT_EQ(Call(o, u"get", {u"b"}).val, u"kept");
  EXPECT_EQ(o->ReplyTree()->GetChildCount(u"a"), 1u);
}

TEST_F(ZdbTest, ARequestOnAClosedObjectSendsNothing) {
  zdb::ObjDbBase* o = New8();
  EXPECT_EQ(Call(o, u"stmt", {u"x"}).val, u"0");
  const CallOut e = Call(o, u"exec", {}, 0);
  EXPECT_EQ(e.ok, 1);  // nothing went out, so nothing is awaited
  EXPECT_EQ(e.val, u"0");
  // A server that is not there leaves the object closed.
  std::u16string port;
  {
    SrvPeer gone;
    port = Num(gone.Port());
  }
  Call(o, u"connect", {u"srv:127.0.0.1", u"prt:" + port});
  EXPECT_EQ(Call(o, u"stmt", {u"x"}).val, u"0");
  EXPECT_EQ(srv.SessionCount(), 0u);
}

// ---- Exec on the reply reader ----------------------------------------------------------------

class AsyncExec : public ZdbTest {
protected:
  void SetUp() override {
    ZdbTest::SetUp();
    bridge.onVntBusy = [this](ScrPage, int flag, int) {
      std::lock_guard<std::mutex> l(m);
      if (!flag) ++wakes;
      cv.notify_all();
    };
  }
  bool WaitWake(int n) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::seconds(5), [&] { return wakes >= n; });
  }
  std::mutex m;
  std::condition_variable cv;
  int wakes = 0;
};

TEST_F(AsyncExec, CallsWaitUntilTheReplyIsIn) {
  srv.onTree = [](const PeerSession&, const PeerReq&) {
    PeerTree t;
    t.Add(u"d", u"done");
    return t;
  };
  srv.Hold();
  zdb::ObjDbBase* o = New8();
  Connect(o);
  const CallOut first = Call(o, u"exec", {}, 0);
  EXPECT_EQ(first.ok, 0);
  EXPECT_TRUE(o->IsPending());
  EXPECT_EQ(BridgeCalls(u"SetVntBusy"), std::vector<std::u16string>{u"SetVntBusy|7|1|0"});
  EXPECT_EQ(BridgeCalls(u"SetPrgState"), std::vector<std::u16string>{u"SetPrgState|7|1"});
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 1; }));
  // Every call while the reply is out answers wait and touches nothing.
  const CallOut during = Call(o, u"get", {u"d"}, 0);
  EXPECT_EQ(during.ok, 0);
  EXPECT_EQ(during.wait, 1);
  o->RunTick();
  srv.Release();
  ASSERT_TRUE(WaitWake(1));
  const CallOut done = Call(o, u"exec", {}, 0);
  EXPECT_EQ(done.ok, 1);
  EXPECT_EQ(done.val, u"1");
  EXPECT_FALSE(o->IsPending());
  EXPECT_EQ(BridgeCalls(u"SetPrgState").back(), u"SetPrgState|7|2");
  EXPECT_EQ(Call(o, u"get", {u"d"}).val, u"done");
  EXPECT_EQ(srv.ReqCount(0), 1u);  // the tick sent no hello
}

TEST_F(AsyncExec, ServerModeReadsOnTheCallingThread) {
  host.SrvMode = 1;
  zdb::ObjDbBase* o = New8();
  Connect(o);
  EXPECT_EQ(Call(o, u"exec", {}, 0).ok, 0);
  EXPECT_EQ(wakes, 1);  // already read
  const CallOut done = Call(o, u"exec", {}, 0);
  EXPECT_EQ(done.ok, 1);
  EXPECT_EQ(done.val, u"1");
}

TEST_F(AsyncExec, WithoutAThreadTheReplyIsReadAtOnce) {
  // The answer is held until the reader would start, so that it cannot already be in when
  // the exec looks (an answer that is in completes the exec at once, on any load).
  static SrvPeer* held;
  held = &srv;
  api.tbl.ThrStart = [](ZThrProc, void*) -> void* {
    held->Release();
    return nullptr;
  };
  zdb::ObjDbBase* o = New8();
  Connect(o);
  srv.Hold();
  EXPECT_EQ(Call(o, u"exec", {}, 0).ok, 0);
  EXPECT_EQ(wakes, 1);  // read and woken rather than left waiting for good
  EXPECT_EQ(Call(o, u"exec", {}, 0).ok, 1);
}

TEST_F(AsyncExec, AnObjectDeletedWhileItsReplyIsOutLeavesItToTheReader) {
  std::vector<std::thread> threads;
  static std::vector<std::thread>* started;
  started = &threads;
  // Threads the test joins itself, so that the object's end does not wait for the reply.
  api.tbl.ThrStart = [](ZThrProc fn, void* p) -> void* {
    started->emplace_back([fn, p] { fn(p); });
    return reinterpret_cast<void*>(started->size());
  };
  api.tbl.ThrClose = [](void*) { return 1; };
  srv.Hold();
  zdb::ObjDbBase* o = New8();
  Connect(o);
  Call(o, u"exec", {}, 0);
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 1; }));
  Drop(o);  // no bye goes out: the reader owns the connection
  srv.Release();
  for (std::thread& t : threads) t.join();
  ASSERT_TRUE(srv.WaitFor([&] { return srv.Session(0).ended; }));
  EXPECT_EQ(srv.ReqCount(0), 1u);
  EXPECT_EQ(wakes, 0);  // nobody left to wake
}

// An object that ends while its reply is out, from a server that stays silent, ends its
// reader's wait at once and waits for it: its end returns promptly and the connection goes.
TEST_F(AsyncExec, AnObjectEndingDuringASilentExecReleasesItsReaderAtOnce) {
  srv.silent = true;
  zdb::ObjDbBase* o = New8();
  Connect(o);
  EXPECT_EQ(Call(o, u"exec", {}, 0).ok, 0);
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 1; }));
  std::atomic<bool> gone{false};
  std::thread end([&] {
    Drop(o);
    gone = true;
  });
  // Watchdog: the silent server gives up on the client only after its read limit (8 s).
  const bool quick = srv.WaitFor([&] { return gone.load(); }, 3000);
  const bool ended = srv.WaitFor([&] { return srv.Session(0).ended; }, 3000);
  end.join();
  EXPECT_TRUE(quick);
  EXPECT_TRUE(ended);
  EXPECT_EQ(srv.Session(0).fault, u"");
  EXPECT_EQ(srv.ReqCount(0), 1u);  // no bye on a connection whose reply never came
  EXPECT_EQ(wakes, 0);
}

TEST_F(ZdbTest, ASortMessageOfTheReplyIsShown) {
  srv.onTree = [](const PeerSession&, const PeerReq&) {
    PeerTree t;
    t.Add(u"srtCorrupted", u"index broken");
    return t;
  };
  zdb::ObjDbBase* o = New8();
  Connect(o);
  Call(o, u"exec");
  EXPECT_EQ(BridgeCalls(u"ShowSrtErr"), std::vector<std::u16string>{u"ShowSrtErr|7|index broken|0"});
}

// ---- Hello and close ---------------------------------------------------------------------------

TEST_F(ZdbTest, TheTickSaysHelloWithTheQueuedRequests) {
  srv.onTree = [](const PeerSession&, const PeerReq& r) {
    PeerTree t;
    if (r.op == 9) t.Add(u"h", u"hi");
    return t;
  };
  zdb::ObjDbBase* o = New8();
  o->RunTick();  // closed: nothing
  Connect(o);
  Call(o, u"stmt", {u"x"});
  o->RunTick();
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 2; }));
  const PeerSession s = srv.Session(0);
  EXPECT_EQ(s.reqs[1].op, 9);
  EXPECT_EQ(s.reqs[1].tree.name, u"stmt");
  EXPECT_EQ(s.reqs[1].tree.AttOr(u"ok"), u"Hello");
  EXPECT_EQ(s.reqs[0].frame, s.reqs[1].frame);
  EXPECT_EQ(Call(o, u"get", {u"h"}).val, u"hi");
}

TEST_F(ZdbTest, CloseSaysByeWithTheCallAndLeavesTheTickList) {
  zdb::ObjDbBase* o = New8();
  Call(o, u"close");  // closed: only the tick list
  const auto ticks = BridgeCalls(u"SetTimerObj");
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.back().substr(ticks.back().size() - 3), u"|-1");
  Connect(o);
  Call(o, u"close", {u"now"});
  ASSERT_TRUE(srv.WaitFor([&] { return srv.Session(0).ended; }));
  const PeerSession s = srv.Session(0);
  ASSERT_EQ(s.reqs.size(), 1u);
  EXPECT_EQ(s.reqs[0].op, 9999);
  EXPECT_EQ(s.reqs[0].tree.name, u"close");
  EXPECT_EQ(s.fault, u"");
  EXPECT_EQ(Call(o, u"stmt").val, u"0");
}

// ---- In-process connection ---------------------------------------------------------------------

// A host's in-process server: it answers every tree it receives with a data set "got"
// naming the request.
class LocalCnc : public CncLocal {
public:
  void Begin(EXml* reply) override { log += u"begin(" + std::u16string(reply ? u"reply" : u"") + u");"; }
  void SendInt(int ch, int v) override { log += u"int" + Num(ch) + u"=" + Num(v) + u";"; }
  void SendTxt(int, const zchar* t) override { log += u"txt=" + std::u16string(t) + u";"; }
  void SendChars(int, const zchar*, int) override { log += u"chars;"; }
  void SendBytes(int, const void*, int n) override { log += u"bytes" + Num(n) + u";"; }
  void SendTree(int, EXml* t) override {
    last = t->GetName();
    log += u"tree=" + last + u";";
  }
  int RecvInt(int) override { return 0; }
  const zchar* RecvTxt(int) override { return nullptr; }
  const zchar* RecvChars(int, int) override { return nullptr; }
  const void* RecvBytes(int, int) override { return nullptr; }
  int RecvTree(int, EXml* tree, int merge) override {
    log += u"recv" + Num(merge) + u";";
    tree->GetChild(u"got", 0, 1, 1)->SetVal(last.c_str());
    return 1;
  }
  std::u16string log, last;
  static LocalCnc* made;
  static std::u16string openedFor;
  static int closed;
};
LocalCnc* LocalCnc::made = nullptr;
std::u16string LocalCnc::openedFor;
int LocalCnc::closed = 0;

TEST_F(ZdbTest, AHostsInProcessConnectionServesWithoutFrames) {
  LocalCnc local;
  LocalCnc::made = &local;
  LocalCnc::closed = 0;
  host.NvoCncLocal = [](const zchar* h) -> void* {
    LocalCnc::openedFor = h;
    return LocalCnc::made;
  };
  host.DelCncLocal = [](void* c) { LocalCnc::closed += c == LocalCnc::made; };
  bridge.srvLocal = 1;
  zdb::ObjDbBase* o = New8();
  Call(o, u"connect");
  EXPECT_EQ(LocalCnc::openedFor, u"127.0.0.1");
  EXPECT_EQ(Call(o, u"stmt", {u"x"}).val, u"1");
  const CallOut e = Call(o, u"exec", {}, 0);  // in-process is always read at once
  EXPECT_EQ(e.ok, 1);
  EXPECT_EQ(e.val, u"1");
  EXPECT_EQ(Call(o, u"get", {u"got"}).val, u"exec");
  Call(o, u"close");
  EXPECT_EQ(LocalCnc::closed, 1);
  EXPECT_EQ(local.log,
            u"begin(reply);txt=Servicio80;tree=;int0=8888;tree=stmt;int0=8888;tree=exec;recv1;"
            u"begin(reply);int0=9999;tree=close;");
  EXPECT_EQ(srv.SessionCount(), 0u);
  // A closed object of the in-process kind still answers 1.
  EXPECT_EQ(Call(o, u"stmt").val, u"1");
}

}  // namespace

namespace {

TEST_F(ZdbTest, AServerThatGoesAwayCompletesTheExecWithZero) {
  srv.Hold();
  zdb::ObjDbBase* o = New8();
  Connect(o);
  std::thread drop([&] {
    srv.WaitFor([&] { return srv.ReqCount(0) == 1; });
    srv.DropAll();
    srv.Release();
  });
  const CallOut e = Call(o, u"exec");
  drop.join();
  EXPECT_EQ(e.ok, 1);
  EXPECT_EQ(e.val, u"0");
  EXPECT_EQ(Call(o, u"stmt", {u"x"}).val, u"0");
}

}  // namespace
