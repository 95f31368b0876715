// The older generation: its method names, connect by position, its close in two frames,
// its data methods, the list splitter, its page and file requests, and its cursor.
#include "ListSplit.h"
#include "ZdbFixture.h"
#include "common/DbArgs.h"
#include "db/DataSrc.h"
#include "xml/EXml.h"

namespace {

// Joins the values of the direct children with bars, so one string checks both order and count. An
// empty last child shows as a trailing bar, as in "CUR|2|", but empty children at the front leave
// no mark because the bar is added only once the text is non-empty.
std::u16string Kids(const PeerTree& t) {
  std::u16string s;
  for (const PeerTree& k : t.kids) s += (s.empty() ? u"" : u"|") + k.value;
  return s;
}

TEST_F(ZdbTest, OlderMethodNames) {
  EXPECT_EQ(std::u16string(cls7.GetName()), u"ZDB7");
  for (const zchar* m : {u"def", u"tableX", u"NR", u"ok", u"readPage", u"erase", u"load", u"mailer", u"shell", u"exec"})
    EXPECT_EQ(cls7.IsMethod(m), 1) << ToUtf8(m);
  // Lookup is case-sensitive: "exec" is a method above, "Exec" is not.
  for (const zchar* m : {u"getNoScp", u"NA", u"Exec", u"wsc"}) EXPECT_EQ(cls7.IsMethod(m), 0) << ToUtf8(m);
}

TEST_F(ZdbTest, OlderConnectTakesArgumentsByPosition) {
  zdb::ObjDbBase* o = New7();
  // The position decides the meaning here: address with port, an empty second place, then user and
  // password, which arrive in the login as usr and psw.
  Call(o, u"connect", {u"127.0.0.1:" + Port(), u"", u"bob", u"pw"});
  Call(o, u"stmt", {u"s"});
  Call(o, u"exec");
  // The requests are recorded on the server's side, so wait for both stmt and exec before taking
  // the copy.
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 2; }));
  const PeerSession s = srv.Session(0);
  EXPECT_EQ(s.service, u"Servicio7");
  EXPECT_EQ(s.login.AttList(), u"usr=bob;psw=pw");
  EXPECT_EQ(s.reqs[0].op, 7777);
  EXPECT_EQ(s.reqs[1].op, 7777);
  EXPECT_EQ(s.reqs[1].tree.name, u"exec");
  // Close: the exec request and a bare bye, each in a frame of its own.
  Call(o, u"close");
  ASSERT_TRUE(srv.WaitFor([&] { return srv.Session(0).ended; }));
  // The copy taken before the close does not grow, so the session is fetched again once it has
  // ended.
  const PeerSession e = srv.Session(0);
  ASSERT_EQ(e.reqs.size(), 4u);
  EXPECT_EQ(e.reqs[2].op, 7777);
  EXPECT_EQ(e.reqs[2].tree.name, u"exec");
  EXPECT_EQ(e.reqs[3].op, 9999);
  EXPECT_EQ(e.reqs[3].frame, e.reqs[2].frame + 1);
  // The close takes two of the three frames, which leaves one for stmt and the first exec: they
  // travelled together.
  EXPECT_EQ(e.frames, 3);
  EXPECT_EQ(e.fault, u"");
}

TEST_F(ZdbTest, OlderDefaultPortComesFromThePlatform) {
  // The connect below names no port, so it can reach this server only through the platform table's
  // value.
  api.tbl.SrvPort = srv.Port();
  zdb::ObjDbBase* o = New7();
  Call(o, u"connect", {u"srv:127.0.0.1"});
  EXPECT_EQ(Call(o, u"exec").val, u"1");
  EXPECT_EQ(srv.SessionCount(), 1u);
  // The page address's port replaces a given one.
  zdb::ObjDbBase* p = New7();
  // The last argument is the page address. If prt:1 won over it, the exec would not reach this
  // server and no second session would be counted.
  Call(p, u"connect", {u"", u"prt:1"}, 1, (u"127.0.0.1:" + Port()).c_str());
  EXPECT_EQ(Call(p, u"exec").val, u"1");
  EXPECT_EQ(srv.SessionCount(), 2u);
}

TEST_F(ZdbTest, OlderDataMethods) {
  zdb::ObjDbBase* o = New7();
  // The reply tree is filled by hand, so the data methods run without any connection.
  EXml* d = o->ReplyTree()->AddChild(u"d", nullptr);
  for (const zchar* n : {u"r0", u"r1", u"x", u"r12", u"r", u"r1a"}) d->AddChild(n, u"v");
  // AddChild returns the new child, so this nests one ok inside another. That gives d its seventh
  // child and makes the two-step path d, ok find an ok below it.
  d->AddChild(u"ok", nullptr)->AddChild(u"ok", nullptr);
  o->ReplyTree()->AddChild(u"q", u"it's");
  struct Case {
    const zchar* method;
    std::vector<std::u16string> args;
    std::u16string val;
    const char* note;
  };
  // Of d's seven children NR counts r0, r1 and r12: a bare r has no digits and r1a ends in a
  // letter. N without arguments counts d and q.
  const Case cases[] = {
      {u"NR", {u"d"}, u"3", "only r and digits"},
      {u"n", {u"d"}, u"7", "every child"},
      {u"N", {}, u"2", "the reply's own children"},
      {u"N", {u"gone"}, u"0", "missing"},
      {u"ok", {u"d"}, u"1", "an ok child"},
      {u"ok", {}, u"0", "none at the top"},
      {u"ok", {u"d", u"ok"}, u"1", "two steps"},
      {u"ok", {u"d", u"ok", u"ok", u"x"}, u"0", "more than three names"},
      {u"get", {u"q"}, u"it's", "never escaped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(Call(o, c.method, c.args).val, c.val);
  }
  // Nothing at the last step clears the result rather than giving the empty text.
  EXPECT_EQ(Call(o, u"get", {u"d", u"zz"}).result->GetValOrNull(), nullptr);
  // Here the path already breaks at its first name, and the result is then a non-null text, so a
  // caller can tell the two misses apart.
  EXPECT_NE(Call(o, u"get", {u"gone", u"zz"}).result->GetValOrNull(), nullptr);
}

TEST(ListSplit, ItemsQuotesAndRanges) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> items;
    const char* note;
  };
  // Quotes around a whole item are removed and protect its commas, while backslashes stay in the
  // item. A range expands only when both ends share the letter, the numbers rise and the span is
  // not too wide; otherwise the text is kept as one item.
  const Case cases[] = {
      {u"a1...a3,x", {u"a1", u"a2", u"a3", u"x"}, "a range and an item"},
      {u"a1...a3", {u"a1", u"a2", u"a3"}, "seven characters expand"},
      {u"a1...3", {u"a1...3"}, "the letter must repeat"},
      {u"a1...b3", {u"a1...b3"}, "the same letter"},
      {u"a3...a1", {u"a3...a1"}, "a falling range stays"},
      {u"a1...a99999", {u"a1...a99999"}, "too wide a range stays"},
      {u"'x,y',z", {u"x,y", u"z"}, "a quoted comma"},
      {u"p\\,q,r", {u"p\\,q", u"r"}, "an escaped comma"},
      {u"'it\\'s',t", {u"it\\'s", u"t"}, "an escaped quote inside"},
      {u"", {u""}, "one empty item"},
  };
  // This test has no fixture, so it opens an XML table of its own.
  XmlTbl xml{};
  OpenXmlH(&xml, &NetCnc(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    zdb::ElmPtr out(xml.NvoElm());
    const int n = SplitList(c.text.c_str(), out.get());
    std::vector<std::u16string> got;
    for (size_t i = 0; i < out->GetChildCount(nullptr); ++i) {
      // Items are named r0, r1 and so on, the form of name that NR counts.
      EXPECT_EQ(std::u16string(out->GetChildName(i)), u"r" + Num(static_cast<long long>(i)));
      got.push_back(out->GetChildAt(i)->GetVal());
    }
    EXPECT_EQ(got, c.items);
    EXPECT_EQ(n, static_cast<int>(c.items.size()));
    // The pointer gives up ownership first, so the element is deleted once, through the table that
    // made it.
    xml.DelElm(out.release());
  }
}

TEST_F(ZdbTest, OlderPageAndFileRequests) {
  // This value must come back as crc=3 in the attributes of the page request.
  bridge.pagCrc = 3;
  zdb::ObjDbBase* o = New7();
  Call(o, u"connect", {u"srv:127.0.0.1:" + Port()});
  Call(o, u"readPage", {u"ds", u"menu"});
  Call(o, u"readPage", {u"ds", u"menu.ZPL"});
  Call(o, u"load", {u"ds", u"a/b.txt"});
  // Both arguments carry escaped quotes, but they are treated differently: the name is sent
  // un-escaped, the text as it was given.
  Call(o, u"save", {u"a/\\'c\\'.txt", u"t\\'x"});
  Call(o, u"erase", {u"old.txt"});
  zdb::ElmPtr lines(xml.NvoElm());
  lines->AddChild(u"l", u"L1");
  zdb::ElmPtr pos = Txt(u"ds,write,dir/f.txt"), opts = Txt(u"EOL:13_10,append");
  CallElms(o, u"file", {pos.get(), lines.get(), opts.get()});
  Call(o, u"copy", {u"a.txt", u"b.txt"});
  Call(o, u"exec");
  // Seven calls and the exec make eight requests, recorded in the order of the calls.
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == 8; }));
  const PeerSession s = srv.Session(0);
  EXPECT_EQ(s.reqs[0].op, 8888);
  // A page name without an extension gets .zpl, while menu.ZPL below keeps its own. The name goes
  // before the data set, the reverse of the script's order.
  EXPECT_EQ(s.reqs[0].tree.name + u":" + Kids(s.reqs[0].tree), u"read:menu.zpl|ds");
  EXPECT_EQ(s.reqs[0].tree.AttList(), u"css=;crc=3;crc2=0");
  EXPECT_EQ(Kids(s.reqs[1].tree), u"menu.ZPL|ds");
  EXPECT_EQ(s.reqs[2].op, 7777);
  EXPECT_EQ(Kids(s.reqs[2].tree), u"a/b.txt|ds|absolutePath:1");
  EXPECT_EQ(s.reqs[3].op, 7777);
  EXPECT_EQ(s.reqs[3].tree.name + u":" + Kids(s.reqs[3].tree), u"save:a/'c'.txt|t\\'x|absolutePath:1");
  EXPECT_EQ(s.reqs[4].op, 8888);
  EXPECT_EQ(Kids(s.reqs[4].tree), u"mode:delete|dat:datDelete|file:'xsd/old.txt'");
  EXPECT_EQ(s.reqs[5].op, 8888);
  // Latin1 was not among the options, so it is the default. The bare word append becomes append:1.
  // The trailing bar is the last child, which has no value of its own and holds the lines.
  EXPECT_EQ(Kids(s.reqs[5].tree),
            u"mode:write|dat:ds|file:'xsd/dir/f.txt'|encoding:Latin1|EOL:13_10|append:1|zdb7:1|");
  ASSERT_EQ(s.reqs[5].tree.kids.back().kids.size(), 1u);
  EXPECT_EQ(s.reqs[5].tree.kids.back().kids[0].value, u"L1");
  // A copy carries two plain texts instead of a tree, and its paths are joined with a backslash
  // where the file requests use a slash.
  EXPECT_EQ(s.reqs[6].op, 3);
  EXPECT_EQ(s.reqs[6].texts, (std::vector<std::u16string>{u"xsd\\a.txt", u"xsd\\b.txt"}));
}

TEST_F(ZdbTest, OlderLocalFilesDefaultToTheAnsiCodePage) {
  TempDir dir;
  zdb::ObjDbBase* o = New7();
  zdb::ElmPtr lines(xml.NvoElm());
  lines->AddChild(u"l", u"\u00e9");
  lines->AddChild(u"l", u"z");
  // The leading underscore marks a local path, so no server is needed in this test.
  const std::u16string file = u"_" + dir.Wide("f.txt");
  zdb::ElmPtr pos = Txt(u"ds,write," + file);
  CallElms(o, u"file", {pos.get(), lines.get()});
  // One byte for the accented letter shows the single-byte code page. A lone carriage return
  // separates the lines, and none follows the last.
  EXPECT_EQ(dir.Read("f.txt"), "\xE9\rz");
  // A read has no lines to pass, so its options stand in the second place, where a write has its
  // lines.
  zdb::ElmPtr rd = Txt(u"ds,read," + file), enc = Txt(u"encoding:utf8");
  dir.Write("f.txt", "\xC3\xA9\nz");
  CallElms(o, u"file", {rd.get(), enc.get()});
  EXml* ds = o->ReplyTree()->GetChild(u"ds", 0, 0, 0);
  ASSERT_NE(ds, nullptr);
  ASSERT_EQ(ds->GetChildCount(nullptr), 2u);
  EXPECT_EQ(std::u16string(ds->GetChildAt(0)->GetVal()), u"\u00e9");
  // The new name of a rename is the fourth item.
  zdb::ElmPtr mv = Txt(u"ds,rename," + file + u",g.txt");
  CallElms(o, u"file", {mv.get()});
  // The new name was given without a folder and lands beside the old file.
  EXPECT_TRUE(dir.Exists("g.txt"));
  // The length is explicit because the text holds zero bytes and would otherwise stop after the
  // third byte. The eight bytes are a UTF-16 little-endian mark and three characters; the mark is
  // not part of the value read.
  dir.Write("p.zpl", std::string("\xFF\xFE<\0/\0>\0", 8));
  Call(o, u"readPage", {u"pg", u"_" + dir.Wide("p")});
  EXPECT_EQ(Call(o, u"get", {u"pg"}).val, u"</>");
  Call(o, u"erase", {u"_" + dir.Wide("g.txt")});
  EXPECT_FALSE(dir.Exists("g.txt"));
}

// A name put between the quotes of a "file:" or "dest:" item is escaped, so that it reads
// back as that one item however it is split: by the positional list splitter and by the
// name:value item parser. A plain name travels byte for byte.
TEST_F(ZdbTest, OlderFileNamesStayOneItem) {
  struct Case {
    std::u16string name;  // as the script means it
    std::u16string sent;  // the name as it stands between the quotes
    const char* note;
  };
  const Case cases[] = {
      {u"a',mode:'delete", u"a\\',mode:\\'delete", "quotes that would add an item"},
      {u"end\\", u"end\\\\", "a trailing backslash"},
      {u"x\\'y", u"x\\\\\\'y", "a backslash before a quote"},
      {u"dir\\a.txt", u"dir\\a.txt", "an inner backslash travels as it is"},
      {u"plain.txt", u"plain.txt", "a plain name"},
  };
  // Backslash-escaped for the script's argument, which file un-escapes first.
  auto scriptText = [](const std::u16string& s) {
    std::u16string e;
    for (zchar ch : s) {
      if (ch == u'\\') e += u'\\';
      e += ch;
    }
    return e;
  };
  zdb::ObjDbBase* o = New7();
  Call(o, u"connect", {u"srv:127.0.0.1:" + Port()});
  for (const Case& c : cases) {
    // Erase takes the name as it is; the two file calls pass it inside a list, so its backslashes
    // must be doubled first.
    Call(o, u"erase", {c.name});
    Call(o, u"file", {u"ds,read," + scriptText(c.name)});
    Call(o, u"file", {u"ds,rename,x.txt," + scriptText(c.name)});
  }
  Call(o, u"exec");
  // Erase, read and rename for each case, plus the closing exec: 3 * 5 + 1 = 16.
  const size_t want = 3 * std::size(cases) + 1;
  ASSERT_TRUE(srv.WaitFor([&] { return srv.ReqCount(0) == want; }));
  const PeerSession s = srv.Session(0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.note);
    // Requests keep the order of the calls, so case i owns the three from 3 * i on. A new call in
    // the loop above must change this stride and the count together.
    const PeerTree& erase = s.reqs[3 * i].tree;
    const PeerTree& read = s.reqs[3 * i + 1].tree;
    const PeerTree& rename = s.reqs[3 * i + 2].tree;
    ASSERT_EQ(erase.kids.size(), 3u);
    ASSERT_GE(read.kids.size(), 3u);
    ASSERT_GE(rename.kids.size(), 5u);
    const std::u16string fileItem = u"file:'xsd/" + c.sent + u"'";
    EXPECT_EQ(erase.kids[2].value, fileItem);
    EXPECT_EQ(read.kids[2].value, fileItem);
    // The new name carries no xsd/ prefix, unlike the file item.
    EXPECT_EQ(rename.kids[4].value, u"dest:'" + c.sent + u"'");
    for (const std::u16string& item : {fileItem, rename.kids[4].value}) {
      zdb::ElmPtr list(xml.NvoElm()), call(xml.NvoElm()), atts(xml.NvoElm());
      EXPECT_EQ(SplitList(item.c_str(), list.get()), 1);
      // The quotes open after "file:" or "dest:", not at the start of the item, so the splitter
      // leaves them in place.
      EXPECT_EQ(std::u16string(list->GetChildAt(0)->GetVal()), item);
      call->AddChild(u"a", item.c_str());
      zdb::ParseArgItems(call.get(), atts.get());
      // A quote that ended the name early would show here as a second attribute, such as mode.
      ASSERT_EQ(atts->GetAttCount(), 1u);
      const std::u16string key = atts->GetAttName(0);
      // The item parser removes the enclosing quotes but keeps the backslashes, so the value
      // equals the sent form, not the script's name.
      EXPECT_EQ(std::u16string(atts->GetAttValAt(0)), key == u"file" ? u"xsd/" + c.sent : c.sent);
    }
  }
  // The mode, data set and other bare items are the script's own words, sent as before.
  EXPECT_EQ(s.reqs[1].tree.kids[0].value, u"mode:read");
  EXPECT_EQ(s.reqs[1].tree.kids[1].value, u"dat:ds");
}

// The older cursor: requests by position, the table's texts, and answers read by position.
class OlderEdt : public ZdbTest {
protected:
  void SetUp() override {
    ZdbTest::SetUp();
    // Stands in for the table: it keeps the callback and its user pointer from the binding, so
    // that Ask can request rows as the table would. Null headings are recorded as "(null)" to tell
    // them from empty ones.
    bridge.setTblDataSrc = [this](ScrPage, const zchar*, void* h, void* u, void* p, void* out) {
      headings = h ? static_cast<const zchar*>(h) : u"(null)";
      user = u;
      provider = reinterpret_cast<TblRowProviderFn>(p);
      *static_cast<void**>(out) = this;
      return 1;
    };
    // The table's current row, the source of the values an update sends.
    bridge.writeTblRowsXml = [](void*, EXml*, EXml* out) {
      for (const zchar* v : {u"7", u"2", u"0", u"old", u"a", u"b"}) out->AddChild(u"c", v);
      return 1;
    };
    // Each request is answered with the values in reply at that moment, as a flat list, so a test
    // sets reply before it asks.
    srv.onTree = [this](const PeerSession&, const PeerReq&) {
      PeerTree t;
      for (const auto& v : reply) t.Add(u"v", v);
      return t;
    };
    o = New7();
    Call(o, u"connect", {u"srv:127.0.0.1:" + Port()});
  }
  // The first text is the table's request kind, the second an optional key. An edittable call that
  // binds the table must come first, since provider is null until then.
  zdb::ElmPtr Ask(std::vector<std::u16string> kids) {
    zdb::ElmPtr req(xml.NvoElm()), ans(xml.NvoElm());
    for (const auto& k : kids) req->AddChild(u"c", k.c_str());
    result = provider(user, req.get(), ans.get());
    return ans;
  }
  // The latest request of the first session; at least one must have been recorded.
  PeerTree Sent() { return srv.Session(0).reqs.back().tree; }
  // Walks three levels of child positions. A gap at any level gives "(none)", which differs from a
  // cell that is present but empty.
  static std::u16string Cell(EXml* a, size_t i, size_t j, size_t k) {
    EXml* e = a->GetChildAt(i);
    e = e ? e->GetChildAt(j) : nullptr;
    e = e ? e->GetChildAt(k) : nullptr;
    return e ? e->GetVal() : u"(none)";
  }
  zdb::ObjDbBase* o = nullptr;
  std::vector<std::u16string> reply;
  std::u16string headings;
  void* user = nullptr;
  TblRowProviderFn provider = nullptr;
  int result = 0;
};

TEST_F(OlderEdt, RowsAndIndexListsByPosition) {
  Call(o, u"edittable", {u"CUR", u"2", u"grid", u"Code,Name  "});
  // The trailing spaces of the heading text are gone.
  EXPECT_EQ(headings, u"Code,Name");
  // A count of two, then two groups of four: 1, 2, 10, 0 and 5, 3, 4, 1.
  reply = {u"2", u"1", u"2", u"10", u"0", u"5", u"3", u"4", u"1"};
  zdb::ElmPtr idx = Ask({u"1"});
  // The table's request kinds are renumbered on the way: 1 is sent as 2, 2 as 3 and 4 as 0.
  // Without a key the last child is empty.
  EXPECT_EQ(Kids(Sent()), u"CUR|2|");
  EXPECT_EQ(Cell(idx.get(), 1, 1, 0) + Cell(idx.get(), 1, 1, 1), u"12");
  // The first group's values 1, 2, 10 and 0 run down the entries at column 2; the second group
  // stands in column 3, where its last value, 1, is checked next.
  EXPECT_EQ(Cell(idx.get(), 1, 1, 2) + Cell(idx.get(), 1, 2, 2) + Cell(idx.get(), 1, 3, 2) + Cell(idx.get(), 1, 4, 2),
            u"12100");
  EXPECT_EQ(Cell(idx.get(), 1, 4, 3), u"1");
  // Rows: o rows of t cells, then position and end marks.
  reply = {u"2", u"2", u"a", u"b", u"c", u"d", u"5", u"1", u"0"};
  zdb::ElmPtr rows = Ask({u"2", u"KEY"});
  EXPECT_EQ(Kids(Sent()), u"CUR|3|KEY");
  EXPECT_EQ(Cell(rows.get(), 0, 0, 0) + Cell(rows.get(), 0, 0, 1) + Cell(rows.get(), 0, 1, 1), u"abd");
  // The row and cell counts, followed by the three marks 5, 1 and 0 from the end of the reply.
  EXPECT_EQ(Cell(rows.get(), 1, 0, 1) + Cell(rows.get(), 1, 0, 2), u"22");
  EXPECT_EQ(Cell(rows.get(), 1, 0, 3) + Cell(rows.get(), 1, 0, 4) + Cell(rows.get(), 1, 0, 5), u"510");
  // Counts beyond what arrived are cut to it.
  reply = {u"2000000000", u"2", u"a", u"b"};
  // The reply claims 2000000000 rows of two cells, a product beyond a 32-bit int, yet brings only
  // two cells, so one row remains.
  zdb::ElmPtr cut = Ask({u"4"});
  EXPECT_EQ(Kids(Sent()), u"CUR|0|");
  EXPECT_EQ(Cell(cut.get(), 1, 0, 1), u"1");
  // The second search form sends nothing.
  const size_t before = srv.ReqCount(0);
  EXPECT_EQ(Ask({u"9", u"x"})->GetChildCount(nullptr), 0u);
  EXPECT_EQ(srv.ReqCount(0), before);
  // Updates carry the table's row.
  Call(o, u"edittable", {u"Update"});
  // The key is empty and the row follows from its second value on: the leading 7 is not sent.
  EXPECT_EQ(Kids(Sent()), u"CUR|6||2|0|old|a|b");
}

TEST_F(OlderEdt, KindNineBindsNothing) {
  Call(o, u"edittable", {u"CUR", u"9", u"grid"});
  // The call returns without reaching the bridge, so no callback is bound for this kind.
  EXPECT_TRUE(BridgeCalls(u"SetTblDataSrc").empty());
  Call(o, u"edittable", {u"CUR", u"1", u"grid"});
  // Kind 1 does bind, and with no fourth argument the table receives null headings, not an empty
  // text.
  EXPECT_EQ(headings, u"(null)");
}

}  // namespace
