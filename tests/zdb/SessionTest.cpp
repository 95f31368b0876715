// The framework's page-and-file sessions: locations, pages and files from the server or a
// local folder, stored texts and bytes, and tree requests.
#include <cstring>

#include "SesLoc.h"
#include "ZdbFixture.h"
#include "Zdb8s2.h"
#include "xml/EXml.h"

namespace {

// The byte order mark FF FE comes first, then the low byte of each unit before the high one: u"p"
// gives FF FE 70 00.
std::string Utf16(const std::u16string& s) {
  std::string b = "\xFF\xFE";
  for (char16_t c : s) {
    b.push_back(static_cast<char>(c & 0xFF));
    b.push_back(static_cast<char>(c >> 8));
  }
  return b;
}

TEST(SesLoc, LocationsSplitIntoTheirParts) {
  struct Case {
    std::u16string text;
    // Absent and empty are different results: "//:5/x" has a host that is empty, while "start.txt"
    // has no host at all.
    const char16_t *folder, *host, *port, *path;  // null: absent
    std::u16string local;                         // the local file name
    const char* note;
  };
  // The separator after the host is dropped for a single name ("//h:2000/start" gives start) but
  // kept for a deeper path ("//h/dir/start" gives /dir/start). The local name gets the default
  // extension when the path has none, loses the underscore of its folder, and uses backslashes.
  const Case cases[] = {
      {u"pages\\start", u"pages", nullptr, nullptr, u"start", u"pages\\start.zpl", "local"},
      {u"_pages/start", u"_pages", nullptr, nullptr, u"start", u"pages\\start.zpl", "underscore folder"},
      {u"start.txt", nullptr, nullptr, nullptr, u"start.txt", u"start.txt", "no folder, has an extension"},
      {u"//h:2000/start", nullptr, u"h", u"2000", u"start", u"start.zpl", "host and port"},
      {u"//h/dir/start", nullptr, u"h", nullptr, u"/dir/start", u"\\dir\\start.zpl", "deeper path keeps its separator"},
      {u"\\\\h:1/a", nullptr, u"h", u"1", u"a", u"a.zpl", "backslashes"},
      {u"//h", nullptr, u"h", nullptr, nullptr, u".zpl", "no path"},
      {u"//:5/x", nullptr, u"", u"5", u"x", u"x.zpl", "empty host"},
  };
  // Both helpers turn an absent part into the same marker text, so an absent part cannot pass for
  // an empty one and a failure prints readably.
  auto opt = [](const std::optional<std::u16string>& o) { return o ? *o : std::u16string(u"(absent)"); };
  auto want = [](const char16_t* s) { return s ? std::u16string(s) : std::u16string(u"(absent)"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const SesLoc l = ParseSesLoc(c.text.c_str());
    EXPECT_EQ(opt(l.folder), want(c.folder));
    EXPECT_EQ(opt(l.host), want(c.host));
    EXPECT_EQ(opt(l.port), want(c.port));
    EXPECT_EQ(opt(l.path), want(c.path));
    EXPECT_EQ(SesLocalName(l, u".zpl"), c.local);
  }
}

// Gives the tests a session already logged in, the fixture's server peer to answer it, and a
// temporary folder for local files. Nothing connects in SetUp; the tests count server sessions
// from zero.
class Sessions : public ZdbTest {
protected:
  void SetUp() override {
    ZdbTest::SetUp();
    // The cast relies on this manager making Zdb8s2 objects. The 3 is the number that Engine()
    // gives back in the last test.
    ses.reset(static_cast<Zdb8s2*>(mgr.NvoZdbs(3)));
    ses->SetLogin(u"ana", u"secret", u"boss", u"es");
  }
  std::u16string Srv(const std::u16string& path) { return u"//127.0.0.1:" + Port() + u"/" + path; }
  MnjZdb8s2 mgr;
  // Declared after mgr, so it is destroyed before the manager that made it.
  std::unique_ptr<Zdb8s2> ses;
  TempDir dir;
};

TEST_F(Sessions, LocalPagesAndFilesComeFromTheFolder) {
  dir.Write("p.zpl", Utf16(u"<pag/>"));
  // Starting at 9, a value the call should not produce, shows whether the outputs were really
  // written.
  int empty = 9, modif = 9;
  const zchar* t = ses->GetPag(dir.Wide("p").c_str(), 0, nullptr, &empty, &modif, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::u16string(t), u"<pag/>");
  // One check for two flags: with values of 0 or 1, a sum of 10 means empty is 0 and modif is 1.
  EXPECT_EQ(empty + 10 * modif, 10);
  const zchar* missing = ses->GetPagDft(dir.Wide("none").c_str(), nullptr);
  ASSERT_NE(missing, nullptr);  // a missing page is an empty text
  EXPECT_EQ(std::u16string(missing), u"");
  // The length is given because the data holds a zero byte, which would otherwise end the string
  // after one byte.
  dir.Write("img.bin", std::string("\x01\x00\x02", 3));
  int len = 0, flag = 0;
  const char* b = ses->GetFile(dir.Wide("img.bin").c_str(), 0, &len, &empty, &flag);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(len, 3);
  // Reads one byte past len on purpose: the buffer must hold a closing zero that the length of 3
  // does not count.
  EXPECT_EQ(std::string(b, 4), std::string("\x01\x00\x02\x00", 4));  // a zero byte after it
  // An empty location gives null, unlike the missing page above, which gives an empty text.
  EXPECT_EQ(ses->GetPagDft(u"", nullptr), nullptr);
  EXPECT_EQ(srv.SessionCount(), 0u);
}

TEST_F(Sessions, AServerPageBringsItsAnswer) {
  srv.onPage = [](const PeerSession&, const PeerReq&) {
    PeerTree a;
    a.Add(u"ok", u"1");
    a.Add(u"arch", u"start.zpl");
    // With sameCrc at 0 the answer carries the style text itself, and pag names the file to write
    // in the caller's folder. That name, st.css, differs from the main.css sent in the request, so
    // the test can tell which one is used.
    a.Add(u"css").Set(u"sameCrc", u"0").Set(u"file", u"body{}").Set(u"pag", u"st.css");
    a.Add(u"rol", u"admin");
    PeerTree& rols = a.Add(u"rols");
    // The empty third entry ends the list, so c must not reach the caller.
    for (const zchar* r : {u"a", u"b", u"", u"c"}) rols.Add(u"r", r);
    a.Add(u"emp", u"ACME");
    a.Add(u"bAutModif", u"1");
    a.Add(u"bGblA", u"G");
    return std::make_pair(std::u16string(u"<pag>x</pag>"), a);
  };
  int length = 0, empty = 9, modif = 9;
  zchar* gbl = nullptr;
  const zchar *file = nullptr, *role = nullptr, *company = nullptr;
  zdb::ElmPtr roles(xml.NvoElm());
  const std::u16string cssFolder = dir.Wide("");
  const zchar* t = ses->GetPag(Srv(u"start").c_str(), -5, &length, &empty, &modif, &gbl, nullptr, &file, &role,
                               roles.get(), &company, cssFolder.c_str(), u"main.css", 9, nullptr, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::u16string(t), u"<pag>x</pag>");
  // Twelve is the count of characters in <pag>x</pag>, 5 + 1 + 6, without a closing zero.
  EXPECT_EQ(length, 12);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(modif, 1);
  EXPECT_EQ(std::u16string(file), u"start.zpl");
  EXPECT_EQ(std::u16string(role), u"admin");
  EXPECT_EQ(std::u16string(company), u"ACME");
  ASSERT_NE(gbl, nullptr);
  EXPECT_EQ(std::u16string(gbl), u"G");
  // The caller owns this text and must free it with delete[]; file, role and company are read here
  // but not freed.
  delete[] gbl;
  ASSERT_EQ(roles->GetChildCount(nullptr), 2u);  // up to the first empty one
  EXPECT_EQ(std::u16string(roles->GetChildAt(1)->GetVal()), u"b");
  // The style text arrives as characters and is stored as UTF-16 with its byte order mark.
  EXPECT_EQ(dir.Read("st.css"), Utf16(u"body{}"));
  const PeerSession s = srv.Session(0);
  EXPECT_EQ(s.service, u"Servicio8");
  EXPECT_EQ(s.loginTexts, (std::vector<std::u16string>{u"ana", u"secret", u"boss", u"es"}));
  ASSERT_EQ(s.reqs.size(), 1u);
  EXPECT_EQ(s.reqs[0].op, 1);
  // Joining the children in order checks their names, values and sequence at once. The -5 and 9
  // passed to GetPag appear as crc and crc2, and start has gained its extension.
  std::u16string kids;
  for (const PeerTree& k : s.reqs[0].tree.kids) kids += k.name + u"=" + k.value + u";";
  EXPECT_EQ(kids, u"arch=start.zpl;crc=-5;sCss=main.css;crc2=9;bSoloSrvData=0;lng=es;");
}

TEST_F(Sessions, ServerNamesThatWouldLeaveTheirFolderAreRefused) {
  srv.onPage = [](const PeerSession&, const PeerReq&) {
    PeerTree a;
    a.Add(u"ok", u"1");
    a.Add(u"arch", u"..");
    a.Add(u"css").Set(u"sameCrc", u"0").Set(u"file", u"x").Set(u"pag", u"../evil.css");
    return std::make_pair(std::u16string(u"p"), a);
  };
  const zchar* file = u"unset";
  // From sub/, the name ../evil.css leads to dir itself, which is where the last check looks.
  const std::u16string cssFolder = dir.Wide("sub/");
  ASSERT_NE(ses->GetPag(Srv(u"start").c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, &file, nullptr,
                        nullptr, nullptr, cssFolder.c_str(), nullptr, 0, nullptr, 0),
            nullptr);
  // A refused name does not fail the call: the page still comes back, and the file pointer keeps
  // the value it had before.
  EXPECT_EQ(std::u16string(file), u"unset");
  EXPECT_FALSE(dir.Exists("evil.css"));
}

TEST_F(Sessions, ServerDataAreAskedOnceByHostPortAndLanguage) {
  srv.onPage = [](const PeerSession&, const PeerReq& r) {
    PeerTree a;
    a.Add(u"ok", u"1");
    // The data go out just when the request asks for them, so the answer follows what the session
    // decided to send.
    if (r.tree.Kid(u"bSrvData")) a.Add(u"z_SrvData").Add(u"k", u"v");
    return std::make_pair(std::u16string(u"p"), a);
  };
  zdb::ElmPtr tree(xml.NvoElm());
  // The calls share one tree, which acts as the store: what the first call puts there decides what
  // the later ones ask.
  auto get = [&](int dataOnly) {
    return ses->GetPag(Srv(u"start").c_str(), 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, 0, tree.get(), dataOnly);
  };
  ASSERT_NE(get(0), nullptr);
  EXPECT_NE(srv.Session(0).reqs[0].tree.Kid(u"bSrvData"), nullptr);
  EXPECT_EQ(std::u16string(tree->GetAttVal(u"ip")), u"127.0.0.1");
  EXPECT_EQ(std::u16string(tree->GetAttVal(u"sckt")), Port());
  EXPECT_EQ(std::u16string(tree->GetAttVal(u"lng")), u"es");
  // Entries are nested by host, then port, then language, so data for another language would have
  // a place of their own.
  EXml* entry = tree->GetChild(u"127.0.0.1", 0, 0, 0);
  entry = entry ? entry->GetChild(Port().c_str(), 0, 0, 0) : nullptr;
  entry = entry ? entry->GetChild(u"es", 0, 0, 0) : nullptr;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::u16string(entry->GetChild(u"k", 0, 0, 0)->GetVal()), u"v");
  ASSERT_NE(get(0), nullptr);
  // The entry is found this time, so the page is requested without bSrvData.
  EXPECT_EQ(srv.Session(1).reqs[0].tree.Kid(u"bSrvData"), nullptr);
  // Asking for data alone when they are already stored returns null and opens no connection, hence
  // two sessions for three calls.
  EXPECT_EQ(get(1), nullptr);  // nothing to fetch
  EXPECT_EQ(srv.SessionCount(), 2u);
}

TEST_F(Sessions, ARefusedPageKeepsItsTextsButNoPage) {
  srv.onPage = [](const PeerSession&, const PeerReq&) {
    PeerTree a;
    a.Add(u"ok", u"0");
    a.Add(u"rol", u"guest");
    a.Add(u"rols").Add(u"r", u"x");
    return std::make_pair(std::u16string(u"secret page"), a);
  };
  int length = 0, empty = 9;
  const zchar* role = nullptr;
  zdb::ElmPtr roles(xml.NvoElm());
  const zchar* t = ses->GetPag(Srv(u"start").c_str(), 0, &length, &empty, nullptr, nullptr, nullptr, nullptr, &role,
                               roles.get(), nullptr, nullptr, nullptr, 0, nullptr, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::u16string(t), u"");
  // The empty flag stays 0 although the returned text is empty, so a caller cannot take a refusal
  // for an empty page by that flag.
  EXPECT_EQ(length + empty, 0);
  EXPECT_EQ(std::u16string(role), u"guest");
  // The role text is passed on from a refused answer, but the list of roles is not filled.
  EXPECT_EQ(roles->GetChildCount(nullptr), 0u);
}

TEST_F(Sessions, AConnectionLostBeforeTheAnswerGivesNull) {
  srv.Hold();
  // The thread waits until the request has arrived, then drops the connection before releasing the
  // peer, so the loss falls between request and answer.
  std::thread drop([&] {
    srv.WaitFor([&] { return srv.ReqCount(0) == 1; });
    srv.DropAll();
    srv.Release();
  });
  EXPECT_EQ(ses->GetPagDft(Srv(u"start").c_str(), nullptr), nullptr);
  drop.join();
  // An unreachable server.
  std::u16string gone;
  {
    // The peer lives just long enough to supply a port number; once it is destroyed, nothing of
    // the test listens there.
    SrvPeer p;
    gone = u"//127.0.0.1:" + Num(p.Port()) + u"/x";
  }
  // A failed connection shows as null from the reading calls and as 0 from the storing and request
  // calls.
  EXPECT_EQ(ses->GetPagDft(gone.c_str(), nullptr), nullptr);
  EXPECT_EQ(ses->GetFile(gone.c_str(), 0, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(ses->PutFile(gone.c_str(), u"t", -1, nullptr, 0, nullptr), 0);
  EXPECT_EQ(ses->ExecNamedReq(u"n", gone.c_str(), nullptr, nullptr), 0);
  // No host: nothing goes out.
  EXPECT_EQ(ses->GetPagDft(u"//:1/x", nullptr), nullptr);
}

TEST_F(Sessions, ServerFiles) {
  srv.onFile = [](const PeerSession&, const PeerReq& r) {
    // The length 2 is needed because the data start with a zero byte; without it the string would
    // be empty.
    return std::make_pair(r.tree.Kid(u"arch")->value == u"e.bin" ? std::string() : std::string("\x00\x01", 2),
                          PeerTree{});
  };
  int len = 0, empty = 9, flag = 0;
  const char* b = ses->GetFile(Srv(u"img/a.png").c_str(), 77, &len, &empty, &flag);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string(b, 3), std::string("\x00\x01\x00", 3));
  EXPECT_EQ(len, 2);
  EXPECT_EQ(empty + 10 * flag, 10);
  const PeerTree req = srv.Session(0).reqs[0].tree;
  // A deeper path goes out with its leading separator, whereas start above was sent without one.
  EXPECT_EQ(req.Kid(u"arch")->value, u"/img/a.png");
  EXPECT_EQ(req.Kid(u"crc")->value, u"77");
  b = ses->GetFile(Srv(u"e.bin").c_str(), 0, &len, &empty, &flag);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(empty, 1);
  // Even an empty file gives a readable buffer with the closing zero, so null is left to mean
  // failure.
  EXPECT_EQ(b[0], 0);
}

// A count that cannot be a count never becomes a length: a negative one is an empty
// answer, one whose characters or bytes cannot follow fails the call.
TEST_F(Sessions, AnUnreadableCountGivesNoLength) {
  srv.onPage = [](const PeerSession&, const PeerReq&) {
    PeerTree a;
    a.Add(u"ok", u"1");
    return std::make_pair(std::u16string(), a);
  };
  struct Case {
    int count;
    bool answered;  // an empty answer rather than none
    const char* note;
  };
  const Case cases[] = {
      {2147483647, false, "more than any frame holds"},
      {-1, true, "negative"},
      {-3, true, "negative, not the usual one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The peer sends this count in place of the true one, for the page request and for the file
    // request below.
    srv.badCount = c.count;
    int length = 99, empty = 9;
    const zchar* t = ses->GetPag(Srv(u"start").c_str(), 0, &length, &empty, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0);
    // The length must be 0 in both outcomes, so a caller that ignores a null result still sees no
    // size.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(t != nullptr, c.answered);
    if (t) {
      EXPECT_EQ(std::u16string(t), u"");
      EXPECT_EQ(empty, 1);
    }
    // Set again so that the 0 expected below has to come from GetFile, not from the page call.
    length = 99;
    const char* b = ses->GetFile(Srv(u"f.bin").c_str(), 0, &length, &empty, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(b != nullptr, c.answered);
    if (b) {
      EXPECT_EQ(b[0], 0);
    }
  }
}

TEST_F(Sessions, StoringTextsAndBytes) {
  // The two kinds of request get different results, 5 and 6, so the checks show that the server's
  // number is returned unchanged.
  srv.onPut = [](const PeerSession&, const PeerReq& r) { return std::make_pair(r.op == 4 ? 5 : 6, 1); };
  int kept = 0;
  EXPECT_EQ(ses->PutFile(Srv(u"doc").c_str(), u"ab", -1, nullptr, 1, &kept), 5);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(ses->PutBytes(Srv(u"raw.bin").c_str(), "xyz", 3, 0, nullptr), 6);
  // An explicit length of 0 returns 1 without connecting; the session count below stays at two.
  EXPECT_EQ(ses->PutFile(Srv(u"doc").c_str(), u"", 0, nullptr, 0, nullptr), 1);  // nothing to send
  const PeerSession put = srv.Session(0), bytes = srv.Session(1);
  EXPECT_EQ(put.reqs[0].op, 4);
  EXPECT_EQ(put.reqs[0].texts, (std::vector<std::u16string>{u"doc.zpl", std::u16string(u"ab\0", 3)}));
  // With -1 the length is measured from the text, and the closing zero is sent too: ab counts as
  // 3.
  EXPECT_EQ(put.reqs[0].ints, (std::vector<int>{1, 3}));
  EXPECT_EQ(bytes.reqs[0].op, 5);
  EXPECT_EQ(bytes.reqs[0].texts, std::vector<std::u16string>{u"raw.bin"});
  EXPECT_EQ(bytes.reqs[0].bytes, "xyz");
  EXPECT_EQ(srv.SessionCount(), 2u);
  // Local: an existing file is kept when asked.
  dir.Write("k.zpl", "old");
  kept = 0;
  // Keeping the old file also returns 1, so kept is what tells the caller that nothing was
  // written.
  EXPECT_EQ(ses->PutFile(dir.Wide("k").c_str(), u"new", -1, nullptr, 1, &kept), 1);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dir.Read("k.zpl"), "old");
  EXPECT_EQ(ses->PutFile(dir.Wide("k").c_str(), u"new", -1, nullptr, 0, nullptr), 1);
  EXPECT_EQ(dir.Read("k.zpl"), Utf16(u"new"));
  EXPECT_EQ(ses->PutBytes(dir.Wide("b.bin").c_str(), "\x01\x02", 2, 0, nullptr), 1);
  EXPECT_EQ(dir.Read("b.bin"), "\x01\x02");
}

TEST_F(Sessions, TreeAndNamedRequests) {
  srv.onTree = [](const PeerSession&, const PeerReq& r) {
    PeerTree a;
    a.Add(u"op", Num(r.op));
    return a;
  };
  zdb::ElmPtr req(xml.NvoElm()), reply(xml.NvoElm());
  req->SetName(u"q");
  // An old child left in the reply must be gone after the call, or its data would mix with the new
  // answer.
  reply->AddChild(u"stale", nullptr);
  ses->ExecTreeReq(req.get(), reply.get(), Srv(u"").c_str());
  EXPECT_EQ(std::u16string(reply->GetChild(u"op", 0, 0, 0)->GetVal()), u"7");
  EXPECT_EQ(reply->GetChild(u"stale", 0, 0, 0), nullptr);
  EXPECT_EQ(ses->ExecNamedReq(u"SrvReference", Srv(u"").c_str(), req.get(), reply.get()), 1);
  // The same reply tree is used again; reading 8 rather than 7 shows that the earlier answer was
  // replaced.
  EXPECT_EQ(std::u16string(reply->GetChild(u"op", 0, 0, 0)->GetVal()), u"8");
  EXPECT_EQ(srv.Session(1).reqs[0].texts, std::vector<std::u16string>{u"SrvReference"});
  EXPECT_EQ(srv.Session(1).reqs[0].tree.name, u"q");
  ses->ExecTreeReq(req.get(), reply.get(), u"local\\x");  // no host: nothing
  EXPECT_EQ(ses->OpenSes(u"start", reply.get()), 0);
  EXPECT_EQ(srv.SessionCount(), 2u);
  EXPECT_EQ(ses->Engine(), 3);
}

}  // namespace
