// The page and file methods of the current generation: local paths, the file modes with
// their encodings and line ends, read and save of pages, and copies in every direction.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include "ZdbFixture.h"
#include "common/DbPaths.h"
#include "xml/EXml.h"

namespace {

std::string U16Bytes(const std::u16string& s) {
  std::string b;
  for (char16_t c : s) {
    b.push_back(static_cast<char>(c & 0xFF));
    b.push_back(static_cast<char>(c >> 8));
  }
  return b;
}

// The application folder is the test's own folder.
const TempDir* g_dir = nullptr;
// A plain function has no fixture to ask, so it finds the folder through g_dir, which must be set
// before any relative name is resolved. The last character is cut so that the folder has no
// closing separator. The result is the full length even when chars is too small to hold it.
int TempDirGetCur(zchar* buf, int chars) {
  const std::u16string d = g_dir->Wide("").substr(0, g_dir->Wide("").size() - 1);
  if (chars > 0) TxtCpyN(buf, d.c_str(), static_cast<size_t>(chars));
  return static_cast<int>(d.size());
}

class Files : public ZdbTest {
protected:
  void SetUp() override {
    ZdbTest::SetUp();
    g_dir = &dir;
    api.tbl.DirGetCur = TempDirGetCur;
    o = New8();
  }
  // The base is torn down while g_dir is still set, so a path asked for on the way still has a
  // folder behind it. The folder itself lives until the fixture is destroyed.
  void TearDown() override {
    ZdbTest::TearDown();
    g_dir = nullptr;
  }
  // "_" and the file's absolute path.
  std::u16string Local(const std::string& name) { return u"_" + dir.Wide(name); }
  // zdb.file with items, and lines as the last argument when given.
  EXml* File(std::vector<std::u16string> items, std::vector<std::u16string> lines = {}) {
    // held owns the elements and raw only lends their pointers to the call, so held has to live
    // until CallElms returns.
    std::vector<zdb::ElmPtr> held;
    std::vector<EXml*> raw;
    for (const auto& a : items) {
      held.push_back(Txt(a));
      raw.push_back(held.back().get());
    }
    // An empty list adds no lines argument at all, so a write of no lines passes its items alone.
    if (!lines.empty()) {
      held.emplace_back(xml.NvoElm());
      for (const auto& l : lines) held.back()->AddChild(u"l", l.c_str());
      raw.push_back(held.back().get());
    }
    CallElms(o, u"file", raw);
    // The pointer belongs to the reply tree. If a call makes no ds, one left by an earlier call
    // would be found here, so a test that expects null clears the reply first.
    return o->ReplyTree()->GetChild(u"ds", 0, 0, 0);
  }
  // A null ds gives an empty list, the same as a ds without rows; tests that need the difference
  // check the pointer.
  static std::vector<std::u16string> Rows(EXml* ds) {
    std::vector<std::u16string> rows;
    for (size_t i = 0; ds && i < ds->GetChildCount(nullptr); ++i) rows.push_back(ds->GetChildAt(i)->GetVal());
    return rows;
  }
  // "(none)" keeps a missing ok apart from ok=0: a file that cannot be opened leaves no ok, while
  // a rename that fails sets 0.
  static std::u16string Ok(EXml* ds) { return ds && ds->FindAtt(u"ok") ? ds->GetAttVal(u"ok") : u"(none)"; }
  TempDir dir;
  zdb::ObjDbBase* o = nullptr;
};

TEST_F(Files, LocalNamesBecomePaths) {
  const std::u16string app = dir.Wide("").substr(0, dir.Wide("").size() - 1);
  struct Case {
    std::u16string name;
    // When set, the slashes of the whole result are turned, the application folder's included,
    // which is why the relative case expects BackSlashed(app). When not set, both parts stay as
    // they were given.
    bool slashes;
    std::u16string path;  // empty: refused
    const char* note;
  };
  const Case cases[] = {
      {u"_C:\\data\\x.txt", true, u"C:\\data\\x.txt", "a drive letter is absolute"},
      {u"_dir/sub/f.txt", true, zdb::BackSlashed(app) + u"\\dir\\sub\\f.txt", "relative: the application folder"},
      {u"_dir/f.txt", false, app + u"\\dir/f.txt", "slashes kept when not asked"},
      {u"\\abs\\f", true, u"\\abs\\f", "a single backslash is absolute"},
      {u"_" + std::u16string(400, u'a'), true, u"", "too long for the buffer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string got;
    // A refused name has to show in both ways, a false result and an empty got, so an expected
    // empty path stands for both.
    EXPECT_EQ(zdb::LocalPath(c.name.c_str(), zdb::kCopyPathRoom, c.slashes, &got), !c.path.empty());
    EXPECT_EQ(got, c.path);
  }
  // One leading backslash means this machine; two begin a network share, which is handled like a
  // server name, and so is a bare name.
  EXPECT_TRUE(zdb::IsLocalName(u"\\x"));
  EXPECT_FALSE(zdb::IsLocalName(u"\\\\share\\x"));
  EXPECT_FALSE(zdb::IsLocalName(u"x"));
}

TEST_F(Files, WriteJoinsLinesWithTheLineEnd) {
  EXml* ds = File({u"dat:ds,mode:write,file:" + Local("w.txt")}, {u"a", u"b", u"c"});
  EXPECT_EQ(Ok(ds), u"1");
  EXPECT_EQ(dir.Read("w.txt"), U16Bytes(u"a\rb\rc"));  // ten bytes, no byte-order mark
  // The file already has text, so a line end is written before the first new line: a\rb\rc grows
  // by \rd\re. None follows the last line.
  File({u"dat:ds,mode:write,append:1,file:" + Local("w.txt")}, {u"d", u"e"});
  EXPECT_EQ(dir.Read("w.txt"), U16Bytes(u"a\rb\rc\rd\re"));
  // Appending to an empty file starts without a line end.
  dir.Write("e.txt", "");
  File({u"dat:ds,mode:write,append:1,file:" + Local("e.txt")}, {u"z"});
  EXPECT_EQ(dir.Read("e.txt"), U16Bytes(u"z"));
  // Without append the file is replaced.
  File({u"dat:ds,mode:write,file:" + Local("w.txt")}, {u"q"});
  EXPECT_EQ(dir.Read("w.txt"), U16Bytes(u"q"));
  // The mode may be the first argument's whole text; the file a relative name.
  File({u"write", u"dat:ds", u"file:_sub.txt", u"EOL:13_10"}, {u"1", u"2"});
  // The relative name lands in the test's folder because DirGetCur answers with it, and 13_10
  // gives the two line-end characters in the order they are written, CR then LF.
  EXPECT_EQ(dir.Read("sub.txt"), U16Bytes(u"1\r\n2"));
}

TEST_F(Files, WriteEncodingsAndLineEnds) {
  struct Case {
    std::u16string opts;
    std::string bytes;
    const char* note;
  };
  const Case cases[] = {
      {u"", U16Bytes(u"\u00e9\rz"), "UTF-16LE by default"},
      {u",encoding:UTF8", "\xC3\xA9\rz", "UTF-8"},
      {u",encoding:Latin1", "\xE9\rz", "the ANSI code page"},
      {u",encoding:OEM", "\x82\rz", "the OEM code page"},
      {u",encoding:utf8", U16Bytes(u"\u00e9\rz"), "names are exact"},
      {u",encoding:UTF8,EOL:10", "\xC3\xA9\nz", "LF"},
      {u",encoding:UTF8,EOL:10_13", "\xC3\xA9\n\rz", "LF CR"},
      {u",encoding:UTF8,EOL:99", "\xC3\xA9\rz", "anything else is CR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // All cases write the same file without append, so each one replaces the bytes of the case
    // before.
    File({u"dat:ds,mode:write,file:" + Local("enc.txt") + c.opts}, {u"\u00e9", u"z"});
    EXPECT_EQ(dir.Read("enc.txt"), c.bytes);
  }
}

// By default CR and LF each end a line, and a CR followed by LF counts once, so x\n\ny has an
// empty row in the middle. With EOL:13_10 a break takes two characters, and the same bytes give
// only x and y.
TEST_F(Files, ReadSplitsLinesByTheLineEndSetting) {
  struct Case {
    std::string bytes;
    std::u16string opts;
    std::vector<std::u16string> rows;
    const char* note;
  };
  const Case cases[] = {
      {U16Bytes(u"x\r\ny"), u"", {u"x", u"y"}, "CR LF is one break"},
      {U16Bytes(u"x\n\ny"), u"", {u"x", u"", u"y"}, "the same break twice is two"},
      {U16Bytes(u"x\n\ny"), u",EOL:13_10", {u"x", u"y"}, "a two-character setting takes both"},
      {U16Bytes(u"\ufeffa\rb\r"), u"", {u"a", u"b"}, "mark skipped, no empty last row"},
      {U16Bytes(std::u16string(u"a\0b", 3)), u"", {u"a", u"b"}, "NUL breaks"},
      {"", u"", {}, "empty file"},
      {"\xC3\xA9\nz", u",encoding:UTF8", {u"\u00e9", u"z"}, "UTF-8 lines"},
      {"\xE9\r\n\xE8", u",encoding:Latin1", {u"\u00e9", u"\u00e8"}, "ANSI lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    dir.Write("r.txt", c.bytes);
    EXml* ds = File({u"dat:ds,mode:read,file:" + Local("r.txt") + c.opts});
    // An empty file opens like any other, so ok is 1 even where no rows are expected.
    EXPECT_EQ(Ok(ds), u"1");
    EXPECT_EQ(Rows(ds), c.rows);
  }
}

TEST_F(Files, FilesThatCannotBeOpenedLeaveNoOk) {
  EXml* ds = File({u"dat:ds,mode:read,file:" + Local("missing.txt")});
  // The ds is made even though the open fails, so a caller has to look for ok and not for the
  // element.
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(Ok(ds), u"(none)");
  EXPECT_TRUE(Rows(ds).empty());
  // Writing over a folder fails and leaves the folder and its files alone.
  std::filesystem::create_directory(dir.Sys("fold"));
  // A file inside makes damage visible: it would be lost if the write cleared the folder out of
  // its way.
  dir.Write("fold/keep.txt", "k");
  ds = File({u"dat:ds,mode:write,file:" + Local("fold")}, {u"x"});
  EXPECT_EQ(Ok(ds), u"(none)");
  EXPECT_EQ(dir.Read("fold/keep.txt"), "k");
  // Items missing: nothing at all.
  o->ReplyTree()->Clear();
  // Both dat and file are needed: one names the element for the result, the other the file. With
  // either missing no ds is made.
  EXPECT_EQ(File({u"dat:ds,mode:read"}), nullptr);
  EXPECT_EQ(File({u"mode:read,file:" + Local("x")}), nullptr);
}

TEST_F(Files, RenameDeleteCreateAndList) {
  dir.Write("a.txt", "aa");
  dir.Write("b.log", "b");
  EXml* ds = File({u"dat:ds,mode:rename,file:" + Local("a.txt") + u",dest:c.txt"});
  EXPECT_EQ(Ok(ds), u"1");
  EXPECT_TRUE(dir.Exists("c.txt"));
  EXPECT_FALSE(dir.Exists("a.txt"));
  // The first rename has moved a.txt away, so the same source now fails; the mode did run, and its
  // ok is 0 and not absent.
  ds = File({u"dat:ds,mode:rename,file:" + Local("a.txt") + u",dest:d.txt"});
  EXPECT_EQ(Ok(ds), u"0");
  ds = File({u"dat:ds,mode:create,file:" + Local("newdir")});
  EXPECT_EQ(Ok(ds), u"1");
  ds = File({u"dat:ds,mode:list,file:" + Local("*")});
  EXPECT_EQ(Ok(ds), u"1");
  std::vector<std::u16string> listed;
  for (size_t i = 0; i < ds->GetChildCount(nullptr); ++i) {
    EXml* r = ds->GetChildAt(i);
    // Rows are numbered from r0 in the order they were found, which says nothing about their
    // names.
    EXPECT_EQ(std::u16string(r->GetName()), u"r" + Num(static_cast<long long>(i)));
    listed.push_back(std::u16string(r->GetVal()) + u":" + r->GetAttVal(u"dir") + u":" + r->GetAttVal(u"len"));
  }
  // The order in which a folder lists its entries is not promised, so the rows are sorted before
  // they are compared.
  std::sort(listed.begin(), listed.end());
  // Each text is name, dir flag and length. The folder counts as length 0, and the entries for the
  // folder itself and its parent are not listed.
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"b.log:0:1", u"c.txt:0:2", u"newdir:1:0"}));
  ds = File({u"dat:ds,mode:list,file:" + Local("none*")});
  // A pattern that matches nothing is still a successful list, with ok 1 and no rows.
  EXPECT_EQ(Ok(ds), u"1");
  EXPECT_TRUE(Rows(ds).empty());
  ds = File({u"dat:ds,mode:delete,file:" + Local("*.txt")});
  EXPECT_EQ(Ok(ds), u"1");
  // N holds how many files went: of b.log, c.txt and newdir only c.txt matches the pattern.
  EXPECT_EQ(std::u16string(ds->GetChild(u"N", 0, 0, 0)->GetVal()), u"1");
  EXPECT_TRUE(dir.Exists("b.log"));
  ds = File({u"dat:ds,mode:unknown,file:" + Local("b.log")});
  // The delete before it left ok at 1 under the same ds name, so this also shows that an old ok
  // does not survive into the next call.
  EXPECT_EQ(Ok(ds), u"(none)");
}

TEST_F(Files, ServerFilesAreQueued) {
  Connect(o);
  File({u"dat:ds,mode:read,file:srv/x.txt"});
  File({u"dat:ds,mode:read,file:\\\\\\\\share\\x.txt"});  // un-escaped to two backslashes
  Call(o, u"exec");
  // Two file requests and the exec itself make three. The server takes them in on its own time, so
  // the count is waited for before the session is read.
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 3; }));
  const PeerSession s = srv.Session(0);
  EXPECT_EQ(s.reqs[0].op, 8888);
  EXPECT_EQ(s.reqs[0].tree.name, u"file");
  // The items travel as the one text they were given as; they are not split into attributes on
  // this side.
  EXPECT_EQ(s.reqs[0].tree.kids[0].value, u"dat:ds,mode:read,file:srv/x.txt");
  EXPECT_EQ(s.reqs[1].tree.name, u"file");
}

TEST_F(Files, ReadAndSavePages) {
  // The page file starts with a byte-order mark, which is dropped on reading: the reply holds only
  // the text after it.
  dir.Write("p.zpl", "\xFF\xFE" + U16Bytes(u"<pag/>"));
  Call(o, u"read", {Local("p.zpl"), u"pg"});
  EXPECT_EQ(Call(o, u"getNoScp", {u"pg"}).val, u"<pag/>");
  Call(o, u"read", {Local("gone.zpl"), u"pg"});  // unreadable: the reply stays
  EXPECT_EQ(Call(o, u"getNoScp", {u"pg"}).val, u"<pag/>");
  Call(o, u"save", {Local("s.zpl"), u"<a x=\\\"1\\\"/>"});
  EXPECT_EQ(dir.Read("s.zpl"), "\xFF\xFE" + U16Bytes(u"<a x=\"1\"/>"));  // un-escaped
  Call(o, u"save", {u"_rel.zpl", u"t"});
  EXPECT_EQ(dir.Read("rel.zpl"), "\xFF\xFE" + U16Bytes(u"t"));
  // Server pages are queued with the local copies' CRCs.
  bridge.pagCrc = 0xFFFFFFFEu;
  bridge.cssName = u"css1";
  bridge.cssCrc = 7;
  Call(o, u"read", {u"menu", u"pg"});  // closed: nothing
  Connect(o);
  Call(o, u"read", {u"menu", u"pg"});
  Call(o, u"save", {u"srvpage", u"text"});
  Call(o, u"exec");
  // Exactly three requests, read, save and exec, show that the read made while closed was dropped
  // and not kept for later.
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 3; }));
  const PeerSession s = srv.Session(0);
  EXPECT_EQ(s.reqs[0].tree.name, u"read");
  // The page CRC is sent as a signed 32-bit number, so 0xFFFFFFFE arrives as -2.
  EXPECT_EQ(s.reqs[0].tree.AttList(), u"css=css1;crc=-2;crc2=7");
  EXPECT_EQ(s.reqs[1].tree.name, u"save");
  EXPECT_EQ(s.reqs[1].tree.kids[1].value, u"text");
  // There is one entry for two reads of menu: the closed one does not even ask for the CRC, and
  // neither do local pages.
  EXPECT_EQ(BridgeCalls(u"GetPagCrc"), std::vector<std::u16string>{u"GetPagCrc|7|menu"});
}

TEST_F(Files, CopiesLocallyAndThroughTheServer) {
  // The length is given because the text has a NUL inside; without it the string would stop after
  // the a.
  dir.Write("src.bin", std::string("a\0b", 3));
  Call(o, u"copy", {Local("src.bin"), Local("dst.bin")});
  EXPECT_EQ(dir.Read("dst.bin"), std::string("a\0b", 3));
  // A source that cannot be read leaves the destination as it was.
  Call(o, u"copy", {Local("gone.bin"), Local("dst.bin")});
  EXPECT_EQ(dir.Read("dst.bin"), std::string("a\0b", 3));
  srv.onCopyFrom = [](const PeerSession&, const PeerReq& r) {
    return r.texts[0] == u"srv\\drop" ? std::string() : std::string("from server");
  };
  Call(o, u"copy", {Local("src.bin"), u"srv/up.bin"});  // closed: nothing
  Connect(o);
  Call(o, u"copy", {Local("src.bin"), u"srv/up.bin"});
  // Unlike the upload before it, this copy cannot wait for exec: its bytes must be in the file
  // when the call returns, so it is sent at once and takes the queued upload along.
  Call(o, u"copy", {u"srv/down.bin", Local("down.bin")});
  EXPECT_EQ(dir.Read("down.bin"), "from server");
  Call(o, u"copy", {u"srv/a", u"srv/b"});
  Call(o, u"exec");
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 4; }));
  const PeerSession s = srv.Session(0);
  // The first number differs with the direction: 2 for an upload, 3 for a download, 4 between two
  // server names. Slashes in server names are turned to backslashes before they are sent.
  EXPECT_EQ(s.reqs[0].ints, (std::vector<int>{2, 3}));
  EXPECT_EQ(s.reqs[0].texts, std::vector<std::u16string>{u"srv\\up.bin"});
  EXPECT_EQ(s.reqs[0].bytes, std::string("a\0b", 3));
  EXPECT_EQ(s.reqs[1].ints, std::vector<int>{3});
  EXPECT_EQ(s.reqs[1].texts, std::vector<std::u16string>{u"srv\\down.bin"});
  EXPECT_EQ(s.reqs[2].ints, std::vector<int>{4});
  EXPECT_EQ(s.reqs[2].texts, (std::vector<std::u16string>{u"srv\\a", u"srv\\b"}));
  EXPECT_GT(s.reqs[3].frame, s.reqs[0].frame);  // the download flushed its frame
}

// A copy from the server is done at once, so the call answers for it: 1 when the
// destination holds the server's bytes, 0 when the old file was kept, and the exec after a
// copy that kept the old file answers 0 though the connection holds; the copies that are
// queued or local answer nothing, as before.
TEST_F(Files, ACopyFromTheServerAnswersWhetherTheDestinationWasReplaced) {
  dir.Write("keep.bin", "old");
  srv.onCopyFrom = [](const PeerSession&, const PeerReq&) { return std::string("new"); };
  Connect(o);
  // Only the write to disk fails; the server's bytes have arrived and the connection is good, so a
  // 0 can come from the kept file alone.
  api.binSaveFails = true;
  EXPECT_EQ(Call(o, u"copy", {u"srv/x", Local("keep.bin")}).val, u"0");
  EXPECT_EQ(dir.Read("keep.bin"), "old");
  api.binSaveFails = false;
  EXPECT_EQ(Call(o, u"exec").val, u"0") << "the copy before it kept the old file";
  EXPECT_EQ(Call(o, u"exec").val, u"1") << "the next exec starts afresh";
  EXPECT_EQ(Call(o, u"copy", {u"srv/x", Local("keep.bin")}).val, u"1");
  EXPECT_EQ(dir.Read("keep.bin"), "new");
  // An upload is only queued here, so its outcome is not known yet and the answer stays empty.
  EXPECT_EQ(Call(o, u"copy", {Local("keep.bin"), u"srv/up"}).val, u"");
  EXPECT_EQ(Call(o, u"copy", {Local("keep.bin"), Local("other.bin")}).val, u"");
  EXPECT_EQ(Call(o, u"exec").val, u"1");
  Call(o, u"close");
  EXPECT_EQ(Call(o, u"copy", {u"srv/x", Local("keep.bin")}).val, u"") << "closed: nothing done";
}

TEST_F(Files, ADownloadCutShortKeepsTheDestination) {
  dir.Write("keep.bin", "old");
  srv.onCopyFrom = [](const PeerSession&, const PeerReq&) { return std::string("new"); };
  // A held server takes the request but does not answer, so the copy below is still waiting when
  // the connection goes.
  srv.Hold();
  Connect(o);
  // The copy blocks this thread until it is answered or cut off, so the drop has to come from
  // another one.
  std::thread drop([&] {
    // Waiting for the request makes sure that the copy has begun; an earlier drop would only test
    // a closed connection.
    srv.WaitFor([&] { return srv.ReqCount(0) == 1; });
    srv.DropAll();
    srv.Release();
  });
  EXPECT_EQ(Call(o, u"copy", {u"srv/x", Local("keep.bin")}).val, u"0");
  // The thread uses srv by reference, so it must end before the test does.
  drop.join();
  EXPECT_EQ(dir.Read("keep.bin"), "old");
}

}  // namespace

namespace {

// Every whole-file replacement goes through the platform's replacing write: when that write
// fails the old file still holds its old bytes (nothing deleted it first), and when it works
// the file holds exactly the new bytes.
TEST_F(Files, ReplacementsGoThroughOneReplacingWrite) {
  dir.Write("src.bin", "new!");
  dir.Write("empty.bin", "");
  // The name srv\none gives an empty download, which is still a success and has to replace the old
  // bytes with an empty file.
  srv.onCopyFrom = [](const PeerSession&, const PeerReq& r) {
    return r.texts[0] == u"srv\\none" ? std::string() : std::string("fresh");
  };
  Connect(o);
  EXml* ds = nullptr;
  struct Case {
    // Each step runs twice on the same object, first with the write failing and then with it
    // working, so it must not depend on being the first.
    std::function<void()> run;
    std::string file;
    std::string bytes;
    const char* note;
  };
  const Case cases[] = {
      {[&] { Call(o, u"copy", {Local("src.bin"), Local("d1.bin")}); }, "d1.bin", "new!", "a local copy"},
      {[&] { Call(o, u"copy", {Local("empty.bin"), Local("d2.bin")}); }, "d2.bin", "", "a local copy of nothing"},
      {[&] { Call(o, u"copy", {u"srv/x", Local("d3.bin")}); }, "d3.bin", "fresh", "a copy from the server"},
      {[&] { Call(o, u"copy", {u"srv/none", Local("d4.bin")}); }, "d4.bin", "", "an empty copy from the server"},
      {[&] { ds = File({u"dat:ds,mode:write,file:" + Local("w1.txt")}, {u"a", u"b"}); }, "w1.txt",
       U16Bytes(u"a\rb"), "a write"},
      {[&] { ds = File({u"dat:ds,mode:write,encoding:UTF8,file:" + Local("w2.txt")}, {u"\u00e9"}); }, "w2.txt",
       "\xC3\xA9", "a write in UTF-8"},
      {[&] { ds = File({u"dat:ds,mode:write,file:" + Local("w3.txt")}); }, "w3.txt", "", "a write of no lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    dir.Write(c.file, "old");
    const std::u16string target = zdb::BackSlashed(dir.Wide(c.file));
    // The log entry is the target path, a bar and the byte count: the write of a and b ends in |6,
    // since a\rb is three characters of two bytes. Empty files are saved too, and end in |0.
    const std::u16string saved = target + u"|" + Num(static_cast<long long>(c.bytes.size()));
    api.binSaveFails = true;
    api.binSaves.clear();
    // Only the write cases set ds. Null after the run means a copy, which has no ok to check.
    ds = nullptr;
    c.run();
    EXPECT_EQ(dir.Read(c.file), "old");
    // One entry, even after a failure, means the write was neither tried again nor sent by way of
    // another file name.
    EXPECT_EQ(api.binSaves, std::vector<std::u16string>{saved});
    if (ds) {
      EXPECT_EQ(Ok(ds), u"(none)");
    }
    api.binSaveFails = false;
    api.binSaves.clear();
    c.run();
    EXPECT_EQ(dir.Read(c.file), c.bytes);
    EXPECT_EQ(api.binSaves, std::vector<std::u16string>{saved});
    if (ds) {
      EXPECT_EQ(Ok(ds), u"1");
    }
  }
}

}  // namespace
