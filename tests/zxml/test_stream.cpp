// The token stream of trees over a connection, and the row loader.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/ApiTblDouble.h"
#include "support/CncPipe.h"
#include "support/TempDir.h"
#include "zxml/TokenStream.h"
#include "zxml/XmlTest.h"

namespace {

// req[a=1 b=2]{x=9}
Elm Req() {
  // Must stay in step with kReqTokens below: the same element as the token list that the receive
  // tests feed.
  Elm req = NewElm(u"req");
  req->SetAttVal(u"a", u"1");
  req->SetAttVal(u"b", u"2");
  req->AddChild(u"x", u"9");
  return req;
}

// Name and value come first, then the att triples, then the children. The empty second token is
// req's unset value; the first end closes x, the second closes req.
const std::initializer_list<std::u16string_view> kReqTokens = {
    u"req", u"", u"att", u"a", u"1", u"att", u"b", u"2", u"elm", u"x", u"9", u"end", u"end"};

TEST(TokenStream, SendsTheTreeTokenForToken) {
  CncPipe pipe(CncPipe::Mode::Split);
  Elm req = Req();
  Xml().SendTree(req.get(), pipe.Cnc());
  EXPECT_EQ(pipe.Sent(), WireTokens(kReqTokens));
  // The wire form of the first tokens, byte for byte.
  const std::vector<uint8_t> head = {3, 0, 0, 0, 'r', 0, 'e', 0, 'q', 0, 0, 0, 0, 0};
  // Four count bytes, low byte first, hold 3 characters (not 6 bytes), then come three UTF-16
  // units; the last four zeros are the count of the empty value.
  EXPECT_TRUE(std::equal(head.begin(), head.end(), pipe.Sent().begin()));
}

TEST(TokenStream, SendsUnsetAsEmptyAndNothingWithoutAConnection) {
  CncPipe pipe(CncPipe::Mode::Split);
  Elm e = NewElm();
  // Null for both still adds an attribute, so an att triple goes out. On the wire an unset text
  // and an empty one look the same.
  e->SetAttVal(nullptr, nullptr);
  e->AddChild(nullptr, nullptr);
  Xml().SendTree(e.get(), pipe.Cnc());
  EXPECT_EQ(pipe.SentTexts(), (std::vector<std::u16string>{u"", u"", u"att", u"", u"", u"elm",
                                                            u"", u"", u"end", u"end"}));
  // There is nothing to inspect after this call; the point is that it returns.
  Xml().SendTree(e.get(), nullptr);
  CncPipe broken(CncPipe::Mode::Split);
  broken.Break();
  Xml().SendTree(e.get(), broken.Cnc());
  EXPECT_TRUE(broken.Sent().empty());
}

TEST(TokenStream, ReceiveReplacesWithMergeZero) {
  CncPipe pipe(CncPipe::Mode::Split);
  pipe.FeedTokens(kReqTokens);
  // Name, value, attribute and child are all filled in beforehand, so that anything surviving the
  // receive would show in the text below.
  Elm tree = NewElm(u"old", u"v");
  tree->SetAttVal(u"gone", u"1");
  tree->AddChild(u"gone", nullptr);
  EXPECT_EQ(Xml().RecvTree(tree.get(), pipe.Cnc(), 0), 1);
  EXPECT_EQ(Tree(tree.get()), "req[a=1 b=2]{x=9}");
  // The reader stops exactly at the root's end and leaves no bytes over.
  EXPECT_EQ(pipe.Unread(), 0u);
  EXPECT_TRUE(pipe.Ok());
}

TEST(TokenStream, ReceiveMergesTopLevelChildrenByName) {
  CncPipe pipe(CncPipe::Mode::Split);
  pipe.FeedTokens(kReqTokens);
  Elm tree = NewElm(u"t");
  tree->SetAttVal(u"keep", u"k");
  tree->SetAttVal(u"a", u"old");
  tree->AddChild(u"x", u"1")->SetAttVal(u"w", u"1");
  tree->AddChild(u"y", nullptr);
  EXml* x = tree->GetChildAt(0);
  EXPECT_EQ(Xml().RecvTree(tree.get(), pipe.Cnc(), 1), 1);
  // keep and y are not in the stream and stay; a is overwritten in its place, b is appended. The
  // merged x loses its old attribute w, because a matched child is emptied before it is filled.
  EXPECT_EQ(Tree(tree.get()), "req[keep=k a=1 b=2]{x=9 y}");
  EXPECT_EQ(tree->GetChildAt(0), x);  // refilled in place
}

TEST(TokenStream, RoundTripsThroughTheConnection) {
  Elm src = NewElm(u"root", u"rv");
  src->SetAttVal(u"a", u"1");
  EXml* k = src->AddChild(u"k", u"kv");
  k->AddChild(u"g", u"gv")->SetAttVal(u"b", u"2");
  // A second g below k: merging goes by name for the root's own children only, so merge 1 must
  // still deliver both.
  k->AddChild(u"g", u"second");
  src->AddChild(u"j", u"other");
  for (int merge : {0, 1}) {
    SCOPED_TRACE(merge);
    CncPipe pipe;  // loopback
    Xml().SendTree(src.get(), pipe.Cnc());
    Elm got = NewElm(u"before");
    ASSERT_EQ(Xml().RecvTree(got.get(), pipe.Cnc(), merge), 1);
    EXPECT_EQ(Tree(got.get()), Tree(src.get()));
    EXPECT_EQ(got->IsEqual(src.get()), 1);
  }
  // Compressed frames carry the same stream.
  CncPipe pipe;
  // The packed section has to be closed before the reader starts, and the receiving side has to be
  // switched to unpacking before the first token is read.
  pipe.PackSendBegin();
  Xml().SendTree(src.get(), pipe.Cnc());
  pipe.PackSendEnd();
  pipe.PackRecvBegin();
  Elm got = NewElm();
  ASSERT_EQ(Xml().RecvTree(got.get(), pipe.Cnc(), 0), 1);
  EXPECT_EQ(Tree(got.get()), Tree(src.get()));
}

TEST(TokenStream, MergedChildrenOfOneNameLandOnTheFirst) {
  CncPipe pipe(CncPipe::Mode::Split);
  // Both x elements are matched to the first x of the tree: it becomes 1, then is refilled as 2
  // with child g. The second x of the tree is not touched.
  pipe.FeedTokens({u"t", u"", u"elm", u"x", u"1", u"end", u"elm", u"x", u"2", u"elm", u"g", u"",
                   u"end", u"end", u"end"});
  Elm tree = NewElm(u"t");
  tree->AddChild(u"x", u"0");
  tree->AddChild(u"x", u"untouched");
  EXPECT_EQ(Xml().RecvTree(tree.get(), pipe.Cnc(), 1), 1);
  EXPECT_EQ(Tree(tree.get()), "t{x=2{g} x=untouched}");
}

TEST(TokenStream, EmptyTokensKeepNameAndValue) {
  CncPipe pipe(CncPipe::Mode::Split);
  // With merge 1 an empty root name or value means no change. The child's empty name does create a
  // child, shown as nothing between the braces.
  pipe.FeedTokens({u"", u"", u"elm", u"", u"", u"end", u"end"});
  Elm tree = NewElm(u"keep", u"v");
  EXPECT_EQ(Xml().RecvTree(tree.get(), pipe.Cnc(), 1), 1);
  EXPECT_EQ(Tree(tree.get()), "keep=v{}");
}

TEST(TokenStream, RefusedStreamsMarkTheConnectionFailed) {
  const struct {
    std::initializer_list<std::u16string_view> tokens;
    // The tree after the refusal. Whatever was read up to the fault stays in it, so a caller has
    // to go by the result and not by the tree.
    const char* left;
    const char* note;
  } rows[] = {
      {{u"req", u"", u"elm", u"x"}, "req{x}", "the peer stops after a child's name"},
      {{u"req", u"", u"att", u"a"}, "req[a=0]", "the peer stops inside an attribute"},
      {{u"req"}, "req", "the peer stops after the name"},
      {{u"req", u"", u"bad"}, "req", "an unknown token"},
      {{u"req", u"", u"elm", u"x", u"", u"Att"}, "req{x}", "tokens are exact"},
      {{u"req", u"", u"elm", u"x", u"", u"end"}, "req{x}", "the root's end is missing"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    CncPipe pipe(CncPipe::Mode::Split);
    pipe.FeedTokens(r.tokens);
    Elm tree = NewElm();
    EXPECT_EQ(Xml().RecvTree(tree.get(), pipe.Cnc(), 0), 0);
    EXPECT_EQ(Tree(tree.get()), r.left);
    EXPECT_EQ(CncPipe::Tbl()->IsOpen(pipe.Cnc()), 0);
  }
}

TEST(TokenStream, EveryTruncationFailsCleanly) {
  const std::vector<uint8_t> whole = WireTokens(kReqTokens);
  // The 13 tokens take 52 count bytes and 48 text bytes, so cuts run from 0 to 99 and also fall
  // inside a count or a character. The full 100 bytes would succeed and are left out.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    CncPipe pipe(CncPipe::Mode::Split);
    pipe.Feed(whole.data(), cut);
    Elm tree = NewElm();
    EXPECT_EQ(Xml().RecvTree(tree.get(), pipe.Cnc(), 0), 0);
    EXPECT_FALSE(pipe.Ok());
  }
}

TEST(TokenStream, NestingIsLimited) {
  // The root counts as a level: 3 levels give root, two nested c elements and three end tokens.
  auto nested = [](CncPipe& pipe, size_t levels) {
    pipe.FeedTokens({u"root", u""});
    for (size_t i = 1; i < levels; ++i) pipe.FeedTokens({u"elm", u"c", u""});
    for (size_t i = 0; i < levels; ++i) pipe.FeedTxt(u"end");
  };
  // Follows first children only, which is enough for a chain; a lone root has depth 1.
  auto depth = [](EXml* e) {
    size_t d = 1;
    while ((e = e->GetChildAt(0))) ++d;
    return d;
  };
  CncPipe ok(CncPipe::Mode::Split);
  // Exactly the limit must still be accepted.
  nested(ok, kMaxTreeDepth);
  Elm tree = NewElm();
  EXPECT_EQ(Xml().RecvTree(tree.get(), ok.Cnc(), 0), 1);
  EXPECT_EQ(depth(tree.get()), kMaxTreeDepth);
  EXPECT_TRUE(ok.Ok());

  CncPipe deep(CncPipe::Mode::Split);
  nested(deep, 100000);  // a hostile peer
  EXPECT_EQ(Xml().RecvTree(tree.get(), deep.Cnc(), 0), 0);
  // The connection is failed once, not once for each level on the way back out.
  EXPECT_EQ(deep.FailCalls(), 1);
  EXPECT_EQ(CncPipe::Tbl()->IsOpen(deep.Cnc()), 0);
  EXPECT_EQ(depth(tree.get()), kMaxTreeDepth);  // what was read stays
}

TEST(TokenStream, NullConnectionLeavesTheTreeAlone) {
  Elm tree = Req();
  // Merge 0 would empty the tree, so the missing connection has to be noticed before anything is
  // cleared.
  EXPECT_EQ(Xml().RecvTree(tree.get(), nullptr, 0), 0);
  EXPECT_EQ(Tree(tree.get()), "req[a=1 b=2]{x=9}");
}

TEST(TokenStream, AStarvedReceiveCanBeAnsweredByAPeer) {
  CncPipe pipe(CncPipe::Mode::Split);
  // Called when the reader wants bytes that are not there. The peer answers only after something
  // was sent, so the reply depends on the request.
  pipe.onStarve = [](CncPipe& p) {
    if (p.Sent().size()) p.FeedTokens({u"reply", u"ok", u"end"});
  };
  Elm req = Req();
  Xml().SendTree(req.get(), pipe.Cnc());
  Elm reply = NewElm();
  EXPECT_EQ(Xml().RecvTree(reply.get(), pipe.Cnc(), 0), 1);
  EXPECT_EQ(Tree(reply.get()), "reply=ok");
}

// ---- Rows ----------------------------------------------------------------------------------

class Rows : public ::testing::Test {
protected:
  // Runs after each test, also when no file was written; the result of remove is ignored.
  void TearDown() override { std::remove(path_.c_str()); }

  // Writes the bytes to a scratch file and loads them.
  int Load(const std::string& bytes, EXml* into) {
    // Binary mode, so that line feeds are written as they are and the byte counts in the cases
    // hold on Windows too.
    FILE* f = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::u16string wide = FromUtf8(path_);
    return Xml().LoadRows(into, wide.c_str());
  }

  // Puts the count in front as two bytes, low byte first: 5 becomes 05 00. It is not checked
  // against the body, so a case can state a count that is too small or too large.
  static std::string Counted(int16_t count, const std::string& body) {
    std::string s;
    s += static_cast<char>(count & 0xFF);
    s += static_cast<char>((count >> 8) & 0xFF);
    return s + body;
  }

  // Has to be declared before path_, whose initializer uses it: members are initialized in order
  // of declaration.
  TempDir dir_;
  std::string path_ = dir_.Sys("zxml-rows");
};

TEST_F(Rows, LinesEndedByLineFeeds) {
  const struct {
    std::string bytes;
    int result;
    const char* rows;
    const char* note;
  } cases[] = {
      {Counted(5, "ab\ncd"), 1, "r0=ab", "the bytes after the last LF are no row"},
      {Counted(6, "ab\ncd\n"), 1, "r0=ab r1=cd", "two rows"},
      {Counted(5, "ab\ncd\n"), 1, "r0=ab r1=cd", "one byte beyond the count is read"},
      {Counted(20, "ab\n"), 1, "r0=ab", "a short file reads as zeros"},
      {Counted(4, "\r\n\n"), 1, "r0=\r r1=", "CR stays; an empty line is a row"},
      {Counted(3, "\x80\xE9\n"), 1, "r0=\xE2\x82\xAC\xC3\xA9", "ANSI (1252) bytes"},
      {Counted(6, std::string("a\0b\ncd", 6)), 1, "r0=a", "a zero byte ends the line's text"},
      {"\xFF\xFE" "a\0\n\0", 0, "", "a UTF-16 mark reads as a negative count"},
      {Counted(0, "ab\n"), 0, "", "a count of 0"},
      {"\x05", 0, "", "no room for the count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    Elm e = NewElm(u"rows");
    // An old child in the element shows that the loader clears it even where it gives 0.
    e->AddChild(u"old", nullptr);
    EXPECT_EQ(Load(c.bytes, e.get()), c.result);
    EXPECT_EQ(Kids(e.get()), c.rows);
  }
}

TEST_F(Rows, AnyNumberOfRows) {
  std::string body;
  // 3000 rows of two bytes make 6000, which fits the signed 16-bit count. From 16384 rows on, the
  // count would turn negative and the load would be refused.
  for (int i = 0; i < 3000; ++i) body += "x\n";
  Elm e = NewElm();
  ASSERT_EQ(Load(Counted(static_cast<int16_t>(body.size()), body), e.get()), 1);
  EXPECT_EQ(e->GetChildCount(nullptr), 3000u);
  EXPECT_EQ(U16(e->GetChildName(2999)), u"r2999");
}

TEST_F(Rows, MissingFileClearsAndGivesZero) {
  Elm e = NewElm(u"n", u"v");
  e->AddChild(u"old", nullptr);
  // The name survives; the value and the children are gone although nothing was loaded.
  EXPECT_EQ(Xml().LoadRows(e.get(), u"/nonexistent/zxml/rows.txt"), 0);
  EXPECT_EQ(Tree(e.get()), "n");
}

}  // namespace
