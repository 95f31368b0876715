// The class's method names, the argument parser, and the data methods over the reply tree:
// rst, get, getNoScp and N.
#include "ZdbFixture.h"
#include "common/DbArgs.h"
#include "xml/EXml.h"

namespace {

// Names match whole and in exact case: Exec and n are refused although exec and N are methods, and
// so is execx. A null pointer and an empty name answer 0 as well.
TEST_F(ZdbTest, MethodNamesAreExact) {
  for (const zchar* m : {u"connect", u"close", u"native", u"rst", u"read", u"save", u"copy", u"file",
                         u"wsc", u"stmt", u"sp", u"xsp", u"test", u"get", u"getNoScp", u"N", u"NA",
                         u"edittable", u"getConfig", u"setConfig", u"date", u"exec"})
    EXPECT_EQ(cls8.IsMethod(m), 1) << ToUtf8(m);
  for (const zchar* m : {u"Exec", u"n", u"readPage", u"", u"execx"}) EXPECT_EQ(cls8.IsMethod(m), 0) << ToUtf8(m);
  EXPECT_EQ(cls8.IsMethod(nullptr), 0);
  EXPECT_EQ(std::u16string(cls8.GetName()), u"ZDB9");
  // A new object is on the tick list from the start.
  zdb::ObjDbBase* o = New8();
  EXPECT_EQ(std::u16string(o->GetName()), u"ZDB9");
  EXPECT_EQ(BridgeCalls(u"SetTimerObj").size(), 1u);
  // The log joins a call's fields with a bar, so cutting off the last two characters checks the
  // last field alone, whatever stands before it.
  EXPECT_EQ(BridgeCalls(u"SetTimerObj")[0].substr(BridgeCalls(u"SetTimerObj")[0].size() - 2), u"|0");
}

TEST_F(ZdbTest, ArgumentItemsBecomeAttributes) {
  struct Case {
    std::vector<std::u16string> args;
    std::u16string atts;  // name=value;... ("name=" for none)
    const char* note;
  };
  const Case cases[] = {
      {{u"usr:'a,b',psw:x"}, u"usr=a,b;psw=x", "quoted value keeps its comma"},
      {{u"word"}, u"word=", "a bare word has no value"},
      {{u"a:1", u"b:2,a:3"}, u"a=3;b=2", "a later item overwrites"},
      {{u"srv:h:2000"}, u"srv=h:2000", "only the first colon splits"},
      {{u"file:'C:\\x,y'"}, u"file=C:\\x,y", "colons and commas inside quotes"},
      {{u"p:it\\'s,q:1"}, u"p=it\\'s;q=1", "an escaped quote opens nothing; backslashes stay"},
      {{u"'a,b'"}, u"'a=;b'=", "a quote at the very start opens nothing"},
      {{u":x,,c:"}, u"c=", "empty names give nothing; an empty value stays"},
      {{u""}, u"", "an empty argument adds nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    zdb::ElmPtr call(xml.NvoElm()), out(xml.NvoElm());
    // Each argument becomes a child of its own, and the end of an argument ends an item just as a
    // comma does: a:1 followed by b:2,a:3 is read as three items.
    for (const auto& a : c.args) call->AddChild(u"a", a.c_str());
    zdb::ParseArgItems(call.get(), out.get());
    std::u16string got;
    // Reading back by index pins the order too: in a=3;b=2 the overwritten a keeps its first place
    // and is not moved behind b.
    for (size_t i = 0; i < out->GetAttCount(); ++i) {
      if (i) got += u";";
      got += std::u16string(out->GetAttName(i)) + u"=" + out->GetAttValAt(i);
    }
    EXPECT_EQ(got, c.atts);
  }
}

// Every test here starts from the same small reply, built straight into the tree without a server,
// so the data methods can be checked without a connection.
class Data : public ZdbTest {
protected:
  void SetUp() override {
    ZdbTest::SetUp();
    o = New8();
    EXml* r = o->ReplyTree();
    EXml* d = r->AddChild(u"d", u"child");
    // The name d now exists twice at the top, as this attribute and as the child above. That is
    // how a test can tell which one get prefers, and that the path d, r0 still goes through the
    // child.
    r->SetAttVal(u"d", u"att");
    d->AddChild(u"r0", u"x");
    EXml* a = r->AddChild(u"a", nullptr);
    // These three and the b added next give a the four children that N counts later.
    for (const zchar* v : {u"1", u"2", u"3"}) a->AddChild(u"r", v);
    a->AddChild(u"b", u"bee")->SetAttVal(u"k", u"v");
    // The stored text has one plain backslash, one single quote and two double quotes. get puts a
    // backslash before each of the four, getNoScp before none.
    r->AddChild(u"q", u"it's \\ \"so\"");
  }
  zdb::ObjDbBase* o = nullptr;
};

TEST_F(Data, GetFindsAttributeBeforeChild) {
  struct Case {
    std::vector<std::u16string> path;
    const zchar* method;
    std::u16string val;
    const char* note;
  };
  const Case cases[] = {
      {{u"d"}, u"get", u"att", "the top's attribute wins over its child"},
      {{u"d", u"r0"}, u"get", u"x", "a child's value"},
      {{u"a", u"b", u"k"}, u"get", u"v", "an attribute deeper down"},
      {{u"q"}, u"get", u"it\\'s \\\\ \\\"so\\\"", "escaped"},
      {{u"q"}, u"getNoScp", u"it's \\ \"so\"", "as stored"},
      {{u"nope", u"x"}, u"get", u"", "a missing step"},
      {{u"a", u"zz"}, u"get", u"", "a missing last name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // A path that breaks off, at a middle step or at the last name, gives empty text and not an
    // error.
    EXPECT_EQ(Call(o, c.method, c.path).val, c.val);
  }
  // A child comes back whole.
  const CallOut b = Call(o, u"get", {u"a", u"b"});
  EXPECT_EQ(std::u16string(b.result->GetName()), u"b");
  EXPECT_EQ(std::u16string(b.result->GetAttVal(u"k")), u"v");
  // Without names: a copy of the whole reply.
  EXPECT_EQ(Call(o, u"get").result->GetChildCount(nullptr), 3u);
}

// The first call finds the marker, reads the page named by sPag through the bridge and keeps its
// text in the reply. The second call finds that text, so the log holds one ReadPag for two gets.
TEST_F(Data, TheLocalCopyStandsInForASameCrcMarkerOnce) {
  o->ReplyTree()->AddChild(u"pg", u"_z_sameCrc")->SetAttVal(u"sPag", u"menu");
  bridge.pagText = u"<pag/>";
  EXPECT_EQ(Call(o, u"getNoScp", {u"pg"}).val, u"<pag/>");
  EXPECT_EQ(Call(o, u"getNoScp", {u"pg"}).val, u"<pag/>");
  EXPECT_EQ(BridgeCalls(u"ReadPag"), std::vector<std::u16string>{u"ReadPag|7|menu"});
  // A page that cannot be read leaves the marker for a later try.
  o->ReplyTree()->AddChild(u"pg2", u"_z_sameCrc")->SetAttVal(u"sPag", u"gone");
  bridge.readPagOk = 0;
  EXPECT_EQ(Call(o, u"getNoScp", {u"pg2"}).val, u"_z_sameCrc");
}

// The page a marker names comes from the server: a name that would leave the page folders
// is never read, in either generation; the marker then stays as the value.
TEST_F(Data, ServerPageNamesOutsideThePageFoldersAreNotRead) {
  struct Case {
    std::u16string page;
    bool read;
    const char* note;
  };
  const Case cases[] = {
      {u"..\\x", false, "a step up"},
      {u"pages/../../x", false, "a step up further in"},
      {u"\\x", false, "absolute"},
      {u"/etc/x", false, "absolute, the other separator"},
      {u"C:x", false, "a drive"},
      {u"a*", false, "a wildcard"},
      {u"", false, "no name"},
      {u"pages\\start", true, "inside the folders"},
  };
  bridge.pagText = u"<pag/>";
  for (const bool older : {false, true}) {
    zdb::ObjDbBase* obj = older ? New7() : New8();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.note) + (older ? " (older)" : ""));
      // The object serves all cases of its generation, so the log and the reply are emptied first;
      // otherwise a read from an earlier case would be counted here.
      bridge.calls.clear();
      obj->ReplyTree()->Clear();
      obj->ReplyTree()->AddChild(u"pg", u"_z_sameCrc")->SetAttVal(u"sPag", c.page.c_str());
      const std::u16string want = c.read ? u"<pag/>" : u"_z_sameCrc";
      EXPECT_EQ(Call(obj, u"get", {u"pg"}).val, want);
      // The repeated get separates the two outcomes: a page that was read now comes from the
      // reply, keeping the count at 1, while a refused name meets the marker again and still reads
      // nothing.
      EXPECT_EQ(Call(obj, u"get", {u"pg"}).val, want);
      const std::vector<std::u16string> reads = BridgeCalls(u"ReadPag");
      EXPECT_EQ(reads.size(), c.read ? 1u : 0u);
    }
  }
}

TEST_F(Data, RstEmptiesTheElementNamedAndNCounts) {
  // N counts children of any name: three r and one b make 4. A missing element, or no name at all,
  // gives empty text and not 0.
  EXPECT_EQ(Call(o, u"N", {u"a"}).val, u"4");
  EXPECT_EQ(Call(o, u"N", {u"gone"}).val, u"");
  EXPECT_EQ(Call(o, u"N").val, u"");
  // With a path, rst clears only the element at its end and leaves it in its parent, so k is gone
  // but the count of a does not change.
  Call(o, u"rst", {u"a", u"b"});
  EXPECT_EQ(Call(o, u"get", {u"a", u"b", u"k"}).val, u"");
  EXPECT_EQ(Call(o, u"N", {u"a"}).val, u"4");  // b is still there, emptied
  Call(o, u"rst", {u"gone", u"b"});            // nothing to clear
  Call(o, u"rst", {u"a"});
  EXPECT_EQ(Call(o, u"N", {u"a"}).val, u"0");
  // Without names the whole reply is cleared, including the attribute d that sits on its top
  // element.
  Call(o, u"rst");
  EXPECT_EQ(o->ReplyTree()->GetChildCount(nullptr), 0u);
  EXPECT_EQ(o->ReplyTree()->GetAttCount(), 0u);
}

}  // namespace
