// The window's server services: the server pages override, the login each session gives a
// server, file reads at once and on workers, the company name, translation through the
// session element and document types.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LoadFixture.h"
#include "support/TestGrp.h"
#include "zfrn/pages/root/GrpBaseP2.h"
#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/pages/status/ObjStt.h"
#include "zfrn/xml/XmlDct.h"
#include "zfrn/windows/base/VnEvnt.h"
#include "zfrn/windows/base/VntCnc.h"

namespace {

// An element that keeps the file data it is handed.
class ImgElm : public TestGrp {
public:
  explicit ImgElm(Vnt2* w) : TestGrp(nullptr, w, nullptr, 10, 20) {}
  struct Got {
    std::u16string name;
    int size;
    std::string bytes;
  };
  std::vector<Got> got;
  // Keeps copies of the name and bytes, so a check made later does not depend on how long the
  // caller's buffers live. A null name becomes the empty text and null bytes become "<null>",
  // which tells a delivery without data from one that carries zero bytes.
  int SetImgData(const zchar* name, int size, const void* bytes) override {
    got.push_back({name ? name : u"", size,
                   bytes ? std::string(static_cast<const char*>(bytes), size) : "<null>"});
    return 1;
  }
};

// The file-data events of the window's queue, taken in order: "name=bytes".
std::vector<std::string> TakeFileEvnts(Vnt2& w, size_t want) {
  std::vector<std::string> out;
  // The ten seconds limit the wait for a worker. When they run out the function returns what it
  // has, so a missing delivery shows as a short list in the caller's comparison and not as a
  // hanging test.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (out.size() < want && std::chrono::steady_clock::now() < until) {
    VnEvnt* e = w.GetEvnts()->GetFirst();
    if (!e) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // An event of another type is taken off the queue and dropped without counting towards want.
    if (auto* f = dynamic_cast<VnEvntI*>(e)) {
      int size = 0;
      const zchar* name = nullptr;
      const unsigned char* bytes = nullptr;
      f->GetData(&size, &name, &bytes);
      // The text is built before the event is deleted, since the name and byte pointers were
      // obtained from that event. The size sets the length, so a zero byte in the data does not
      // cut it short.
      out.push_back(ToUtf8(name) + "=" + std::string(reinterpret_cast<const char*>(bytes), size));
    }
    // Deleting the event lets the next GetFirst reach the one behind it; leaving one of another
    // type in place would block the loop until the deadline.
    w.GetEvnts()->DelEvnt(e);
  }
  return out;
}

// The name a page or file request asks for.
std::u16string Arch(const PeerReq& r) {
  // A request without an "arch" child gives the empty text, so peers can search the result without
  // a null check.
  const PeerTree* a = r.tree.Kid(u"arch");
  return a ? a->value : u"";
}

// Turns a null answer into a visible word: a getter that returns null then fails its comparison
// with a readable message, where building a string from null would be undefined.
std::u16string Text(const zchar* t) { return t ? t : u"<null>"; }

// ==== Server pages override ===================================================================

TEST_F(LoadTest, SrvPag_OverrideIsCutToNAndClearedByTheConfiguredServer) {
  RecordingVnt2& w = Wnd(LoadCfgText(u"10.0.0.5", u""));
  struct {
    const zchar* text;
    int n;
    const char16_t* expected;
    const char* note;
  } rows[] = {
      {u"//srv1:80/ab", 9, u"//srv1:80", "twelve characters, n 9 keeps nine"},
      {u"//srv1:80/ab", 0, u"//srv1:80/ab", "n 0 keeps the whole text"},
      {u"//srv1:80/ab", 40, u"//srv1:80/ab", "n beyond the text keeps it whole"},
      {u"", 0, u"10.0.0.5", "the empty text leaves the configured server"},
  };
  // The rows share one window and run in order. The last one therefore also shows that an empty
  // text ends an override, because the row before it left "//srv1:80/ab" in force.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    w.SetSrvPag(r.text, r.n);
    EXPECT_EQ(Text(w.GetSrvPag()), r.expected);
  }
  // Sets an override again, so that the configuration change after it has something to end.
  w.SetSrvPag(u"//other", 0);
  w.SetCfg(u"server", u"pages", u"10.0.0.9");
  EXPECT_EQ(Text(w.GetSrvPag()), u"10.0.0.9") << "a new configured server ends the override";
  // With neither an override nor a configured server, the answer falls back to the local host.
  w.SetCfg(u"server", u"pages", u"");
  EXPECT_EQ(Text(w.GetSrvPag()), u"127.0.0.1");
}

TEST(IsCfgServer, ComparesHostWithoutCaseAndPortWithItsDefault) {
  struct {
    const zchar* location;
    std::u16string server;
    int expected;
    const char* note;
  } rows[] = {
      {u"pages/x.zpl", u"srv:90", 1, "a local location"},
      {u"//SRV:90/x.zpl", u"srv:90", 1, "host letters in another case"},
      {u"\\\\srv:90\\x.zpl", u"//srv:90", 1, "backslashes and a configured '//'"},
      {u"//srv/x.zpl", u"srv:1801", 1, "a missing port is 1801"},
      {u"//srv:91/x.zpl", u"srv:90", 0, "another port"},
      {u"//srv2:90/x.zpl", u"srv:90", 0, "another host"},
      {u"//127.0.0.1/x", u"", 1, "an empty configuration means 127.0.0.1"},
      {u"//:90/x", u"srv:90", 0, "no host"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(IsCfgServer(r.location, r.server), r.expected);
  }
}

// ==== Sessions and their login ================================================================

// The stored password goes to the configured server only: another server gets an empty
// one, unless a password came with the load that names it.
TEST_F(LoadTest, Cnc_StoredPasswordReachesOnlyTheConfiguredServer) {
  SrvPeer a, b;
  // Peer a is the configured server and pwA its stored password; b is known to the window only
  // through the locations below.
  RecordingVnt2& w = Wnd(LoadCfgText(Addr(a), u"pwA"));
  struct {
    SrvPeer* peer;
    const zchar* givenPassword;
    std::vector<std::u16string> login;
    const char* note;
  } rows[] = {
      {&a, nullptr, {u"ana", u"pwA", u"boss", u"es"}, "the configured server"},
      {&b, nullptr, {u"ana", u"", u"boss", u"es"}, "another server"},
      {&b, u"pwB", {u"ana", u"pwB", u"boss", u"es"}, "another server with a given password"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    // Sessions are numbered from 0 at each peer, so the count taken before the load is the index
    // of the session it opens. In the third row b already has one from the second row, so before
    // is 1 and Session(1) is checked.
    const size_t before = r.peer->SessionCount();
    Zdbs* cnc = w.NvoCnc();
    ASSERT_NE(cnc, nullptr);
    // Only the password is given. The expected login still has ana, boss and es, so a null
    // argument leaves that part of the login as it was.
    if (r.givenPassword) cnc->SetLogin(nullptr, r.givenPassword, nullptr, nullptr);
    // The leading "//" and the peer's address make the location name its server, which is what
    // decides the password.
    const std::u16string loc = u"//" + Addr(*r.peer) + u"/x";
    int len = 0, same = 0, edit = 0;
    // The page itself does not matter here, so the results go unchecked; the call is made because
    // the load is what opens the session and sends the login.
    cnc->GetPag(loc.c_str(), 0, &len, &same, &edit, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0);
    w.DelCnc(cnc);
    // The peer counts the session on its own time, so the test waits for the count to rise before
    // it reads the login.
    ASSERT_TRUE(r.peer->WaitFor([&] { return r.peer->SessionCount() > before; }));
    EXPECT_EQ(r.peer->Session(before).loginTexts, r.login);
  }
  EXPECT_EQ(VntCnc::OpenCount(), 0) << "every session was released";
  Drain(a);
  Drain(b);
}

TEST_F(LoadTest, Cnc_NoneWithoutASessionManager) {
  RecordingVnt2& w = Wnd(LoadCfgText(u"10.0.0.5", u""));
  Frn().zdbs = nullptr;
  EXPECT_EQ(w.NvoCnc(), nullptr);
  // Releasing a null session has to be accepted, so that a caller can pass on whatever NvoCnc gave
  // it. There is no check but that the call returns.
  w.DelCnc(nullptr);
}

// ==== File reads ==============================================================================

TEST_F(LoadTest, ReadSrvFile_AtOnceHandsTheBytesToTheElement) {
  SrvPeer srv;
  // The answer repeats the requested name behind "PNG:", so the bytes prove both that they came
  // from this peer and which file was asked for.
  srv.onFile = [](const PeerSession&, const PeerReq& r) {
    PeerTree t;
    t.Set(u"ok", u"1");
    return std::make_pair(std::string("PNG:") + ToUtf8(Arch(r)), t);
  };
  RecordingVnt2& w = Wnd(LoadCfgText(Addr(srv), u"pw"));
  ImgElm elm(&w);
  // With 1 as the third argument the element has its data before the call returns, which is why
  // the next line can check it without waiting.
  EXPECT_EQ(w.ReadSrvFile(u"img/logo.png", 77, 1, &elm), 1);
  ASSERT_EQ(elm.got.size(), 1u);
  EXPECT_EQ(elm.got[0].name, u"img/logo.png");
  // rfind with position 0 is a test for the beginning of the text. The check after it looks for
  // the file name alone, so the folder part of the requested name is left open.
  EXPECT_EQ(elm.got[0].bytes.rfind("PNG:", 0), 0u);
  EXPECT_NE(elm.got[0].bytes.find("logo.png"), std::string::npos);
  // Without a session the element still hears of it, with nothing.
  Frn().zdbs = nullptr;
  // The call still answers 1 and makes one delivery, with size 0 and null bytes, so an element
  // waiting for its image learns that none will come.
  EXPECT_EQ(w.ReadSrvFile(u"img/logo.png", 0, 1, &elm), 1);
  ASSERT_EQ(elm.got.size(), 2u);
  EXPECT_EQ(elm.got[1].size, 0);
  EXPECT_EQ(elm.got[1].bytes, "<null>");
  // An empty name is the one case here that answers 0 and leaves the element uncalled.
  EXPECT_EQ(w.ReadSrvFile(u"", 0, 1, &elm), 0);
  EXPECT_EQ(elm.got.size(), 2u) << "an empty name reads nothing";
  Drain(srv);
}

// Background reads run one at a time on workers and come back as file data in order; a
// worker that cannot start leaves the read to the caller, with the same delivery.
TEST_F(LoadTest, ReadSrvFile_InTheBackgroundArrivesAsFileDataOneAfterTheOther) {
  SrvPeer srv;
  // The bytes depend on the name asked for, so a reply delivered under the wrong name would show:
  // a.png gives AAA, anything else BB.
  srv.onFile = [](const PeerSession&, const PeerReq& r) {
    const std::u16string name = Arch(r);
    PeerTree t;
    t.Set(u"ok", u"1");
    return std::make_pair(std::string(name.find(u"a.png") != std::u16string::npos ? "AAA" : "BB"), t);
  };
  RecordingVnt2& w = Wnd(LoadCfgText(Addr(srv), u"pw"));
  // With 0 as the third argument and no element, the result arrives as an event in the window's
  // queue.
  ASSERT_EQ(w.ReadSrvFile(u"a.png", 0, 0, nullptr), 1);
  ASSERT_EQ(w.ReadSrvFile(u"b.png", 0, 0, nullptr), 1);
  // Whichever worker takes the mutex first reads first.
  std::vector<std::string> got = TakeFileEvnts(w, 2);
  // Sorted because either worker may read first; the test fixes the pairs of name and bytes, not
  // their order.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"a.png=AAA", "b.png=BB"}));
  // Two sessions at the peer show that each background read opened its own and did not share one.
  ASSERT_TRUE(srv.WaitFor([&] { return srv.SessionCount() == 2; }));
  Drain(srv);

  // A null thread handle stands for a worker that could not start. The call below still answers 1
  // and its data still comes through the queue, so the caller of ReadSrvFile need not tell the two
  // ways apart.
  api.tbl.ThrStart = [](ZThrProc, void*) -> void* { return nullptr; };
  ASSERT_EQ(w.ReadSrvFile(u"a.png", 0, 0, nullptr), 1);
  EXPECT_EQ(TakeFileEvnts(w, 1), (std::vector<std::string>{"a.png=AAA"}));
  // The count also covers the sessions of the two workers above, so a session that any of the
  // three reads kept would show here.
  EXPECT_EQ(VntCnc::OpenCount(), 0);
  Drain(srv);
}

// A read that ends after its window went delivers nothing.
TEST_F(LoadTest, ReadSrvFile_AWindowThatWentGetsNothing) {
  SrvPeer srv;
  // The peer is held before the read starts, so the read cannot finish while the window is still
  // there.
  srv.Hold();
  RecordingVnt2& w = Wnd(LoadCfgText(Addr(srv), u"pw"));
  ASSERT_EQ(w.ReadSrvFile(u"a.png", 0, 0, nullptr), 1);
  // This destroys the window, so the reference w is dangling from here on and must not be used
  // again.
  wnd.reset();
  srv.Release();
  // Shows that the worker did reach the peer. Without this the count of open sessions could be 0
  // just because the read had not begun.
  ASSERT_TRUE(srv.WaitFor([&] { return srv.SessionCount() == 1; }));
  Drain(srv);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The worker finishes on its own time, so the count is polled for up to ten seconds; a session
  // that is never released fails the check after the loop.
  while (VntCnc::OpenCount() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(VntCnc::OpenCount(), 0) << "the worker released its session";
}

// ==== Company name ============================================================================

TEST_F(LoadTest, EmpName_OverrideThenConfigurationThenTheBuiltInName) {
  RecordingVnt2& w = Wnd(LoadCfgText(u"10.0.0.5", u""));
  // The configuration text sets no company name, so the built-in one answers.
  EXPECT_EQ(Text(w.GetEmpName()), kDefaultEmpName);
  w.SetCfg(u"emp", u"name", u"Acme");
  EXPECT_EQ(Text(w.GetEmpName()), u"Acme");
  w.SetEmpName(u"");
  EXPECT_EQ(Text(w.GetEmpName()), u"Acme") << "an empty name changes nothing";
  w.SetEmpName(u"Beta SA");
  EXPECT_EQ(Text(w.GetEmpName()), u"Beta SA");
  // The name set by SetEmpName is also what the configuration answers from then on, so code that
  // reads the setting directly sees the same name as GetEmpName.
  EXPECT_EQ(Text(w.GetCfg(u"emp", u"name", 0)), u"Beta SA");
}

// A company name that comes with a page shows in the status bar at once: its message item
// builds its caption again, not only when the bar is loaded anew.
TEST_F(LoadTest, EmpName_RebuildsTheStatusBarsCaption) {
  RecordingVnt2& w = Wnd(LoadCfgText(u"10.0.0.5", u""));
  GrpBaseP2 root(&w);
  XmlDct doc;
  ASSERT_TRUE(doc.Parse(u"<statusBar dim='-1,1,10,17'><sttMnsj/></statusBar>", 1));
  auto* bar = new GrpStts(root.Evnts, &w, &root);
  root.InsChild(0, bar);
  bar->LoadXml(doc.GetChild(0), 0);
  // The bar and the root are linked by hand, as no page is loaded here; they give the window a way
  // to the bar when the name changes.
  root.StatusBar = bar;
  w.root = &root;
  auto* msg = dynamic_cast<MensajeDePie*>(bar->FindItem(u"sttMnsj"));
  ASSERT_NE(msg, nullptr);
  // Checked before the change, so that finding the name afterwards can only come from a rebuilt
  // caption.
  EXPECT_EQ(Text(msg->GetInfo()).find(u"Gamma"), std::u16string::npos);
  w.SetEmpName(u"Gamma SL");
  EXPECT_EQ(Text(msg->GetInfo()).rfind(u"Gamma SL", 0), 0u) << ToUtf8(Text(msg->GetInfo()));
  // The root is a local of this test and goes before the window does, so the window must not keep
  // its address.
  w.root = nullptr;
}

// ==== Translation and document types ==========================================================

class SessionTest : public LoadTest {
protected:
  // The session element with one language node under server "h", connection "s".
  EXml* Lng(RecordingVnt2& w) {
    EXml* s = w.GetSession();
    // The two attributes say which server and connection are current; the nodes made below carry
    // the same names, which is how the lookup gets from the session to its language.
    s->SetAtt(u"ip", u"h");
    s->SetAtt(u"sckt", u"s");
    // GetChild called this way makes a node that is not there yet, so the chain builds h, s and es
    // in an empty session and returns the language node.
    return s->GetChild(u"h", 0, 1, 0)->GetChild(u"s", 0, 1, 0)->GetChild(u"es", 0, 1, 0);
  }
};

TEST_F(SessionTest, Translate_ThroughTheDictionaryOfTheCurrentLanguage) {
  RecordingVnt2& w = Wnd(LoadCfgText(u"10.0.0.5", u""));
  EXPECT_EQ(Text(w.Translate(u"Total")), u"Total") << "no language node";
  // A null text gives the empty text, not null, so the result can be used as it is.
  EXPECT_EQ(Text(w.Translate(nullptr)), u"");
  EXml* lng = Lng(w);
  lng->SetAtt(u"datefmt", u"DD/MM/YY");
  // Each child of the dictionary is named by the source text and holds its translation in
  // z_transl.
  EXml* dict = lng->AddChild(u"z_dict", nullptr);
  dict->AddChild(u"Total", nullptr)->SetAtt(u"z_transl", u"Suma");
  dict->AddChild(u"Bare", nullptr);
  struct {
    const zchar* text;
    const char16_t* expected;
    const char* note;
  } rows[] = {
      {u"Total", u"Suma", "an entry"},
      {u"Bare", u"", "an entry without translation gives the empty text"},
      {u"Other", u"Other", "no entry gives the text itself"},
      {u"_z_datefmt", u"DD/MM/YY", "the date format"},
      {u"_z_numberfmt", u"", "an absent number format"},
      {u"", u"", "the empty text"},
  };
  // The two names that begin with "_z_" are read from the language node's attributes, not from the
  // dictionary. That is why a missing number format gives the empty text, while a missing entry
  // such as "Other" gives back the text itself.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Text(w.Translate(r.text)), r.expected);
  }
  w.SetCfg(u"user", u"language", u"fr");
  EXPECT_EQ(Text(w.Translate(u"Total")), u"Total") << "another language has no node";
  w.ClrSession();
  // The language goes back to es first, so the missing translation is due to the cleared session
  // and not to the language.
  w.SetCfg(u"user", u"language", u"es");
  EXPECT_EQ(Text(w.Translate(u"Total")), u"Total") << "a cleared session translates nothing";
}

TEST_F(SessionTest, DocType_RowGroupAndGrandparentWithInheritedPageSettings) {
  RecordingVnt2& w = Wnd(LoadCfgText(u"10.0.0.5", u""));
  EXml* types = Lng(w)->AddChild(u"z_docType", nullptr);
  // Three levels linked by z_parent: FAC belongs to VEN and VEN to DOC. The codes are child names,
  // so a parent is found by its name under the same node.
  EXml* row = types->AddChild(u"FAC", nullptr);
  for (auto [n, v] : {std::pair{u"z_gender", u"F"}, {u"z_nature", u"V"}, {u"z_dscr", u"Factura"},
                      {u"z_parent", u"VEN"}, {u"z_jtype", u"2"}, {u"z_level", u"3"},
                      {u"z_pg", u"fac.zpl"}}) {
    row->SetAtt(n, v);
  }
  EXml* grp = types->AddChild(u"VEN", nullptr);
  grp->SetAtt(u"z_dscr", u"Ventas");
  grp->SetAtt(u"z_parent", u"DOC");
  // Both VEN and DOC give z_pgcode and the nearer one wins: FAC has none, so it gets ven_code.
  // Only DOC gives z_pgacc, so that comes from two levels up, and z_pginv, which no level gives,
  // ends up empty.
  grp->SetAtt(u"z_pgcode", u"ven_code");
  EXml* top = types->AddChild(u"DOC", nullptr);
  top->SetAtt(u"z_pgcode", u"doc_code");
  top->SetAtt(u"z_pgacc", u"doc_acc");

  XmlTbl& x = xml;
  EXml* out = x.NvoElm();
  // The answer is 0 here and also for the codes below that write nothing, so the children of out
  // are what tells a found type from the others.
  EXPECT_EQ(w.GetDocType(u"FAC", out), 0);
  std::u16string got;
  // Flattening the children to "name=value;" fixes their order as well as their values.
  for (size_t i = 0; i < out->GetChildCount(nullptr); ++i) {
    got += std::u16string(out->GetChildName(i)) + u"=" + out->GetChildAt(i)->GetVal() + u";";
  }
  EXPECT_EQ(got,
            u"language=ENGLISH;gender=F;nature=V;type=Factura;typeCode=FAC;group=Ventas;grand=DOC;"
            u"jtype=2;level=3;z_pg=fac.zpl;z_pgcode=ven_code;z_pginv=;z_pgprt=;z_pgacc=doc_acc;");
  // Emptied so that the counts below show what the later calls write, not what is left of FAC.
  out->Clear();
  // A group without a parent code completes no definition.
  EXPECT_EQ(w.GetDocType(u"VEN", out), 0);
  EXPECT_EQ(out->GetChildCount(nullptr), 0u);
  EXPECT_EQ(w.GetDocType(u"NONE", out), 0);
  EXPECT_EQ(out->GetChildCount(nullptr), 0u);
  x.DelElm(out);
}

}  // namespace
