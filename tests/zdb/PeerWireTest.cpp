// The older generation's requests as an independent peer reads them: its own decoder of
// the frames and the token stream, and its own reading of the name:value items.
#include "PyPeer.h"
#include "ZdbFixture.h"

namespace {

// A text as the peer prints it (JSON with every character outside ASCII escaped).
std::string Js(const std::u16string& s) {
  std::string out = "\"";
  for (char16_t c : s) {
    // A quote or a backslash gets a backslash in front, as JSON needs, so a\' from the wire prints
    // as a\\'.
    if (c == u'"' || c == u'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out + "\"";
}

std::string JsList(const std::vector<std::u16string>& v) {
  std::string out = "[";
  for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Js(v[i]);
  return out + "]";
}

std::string Items(const std::vector<std::pair<std::u16string, std::u16string>>& v) {
  std::string out = "items [";
  // The separator also carries the opening bracket of the pair, so a single pair gives items
  // [["mode", "delete"]].
  for (size_t i = 0; i < v.size(); ++i) out += (i ? ", [" : "[") + Js(v[i].first) + ", " + Js(v[i].second) + "]";
  return out + "]";
}

TEST(PeerWire, TheDecoderReadsTheSeedEncodersTokens) {
  PyPeer peer({"tokens"});
  EXPECT_EQ(peer.Line(),
            "tree {\"name\": \"req\", \"value\": \"\", \"atts\": [[\"a\", \"1\"], [\"b\", \"2\"]], \"kids\": "
            "[{\"name\": \"x\", \"value\": \"9\", \"atts\": [], \"kids\": []}]}");
  EXPECT_EQ(peer.Finish(), 0);
}

TEST_F(ZdbTest, AnIndependentPeerReadsOneFileItemAndTheCloseInTwoFrames) {
  PyPeer peer({"listen", "db?"});
  const std::string first = peer.Line();
  // The port number starts right after this five-character prefix; without it the test stops here,
  // as there is nothing to connect to.
  ASSERT_EQ(first.rfind("port ", 0), 0u) << first;
  const std::u16string port = FromUtf8(first.substr(5));
  bridge.login[0] = u"u0";
  zdb::ObjDbBase* o = New7();
  Call(o, u"connect", {u"srv:127.0.0.1:" + port});
  // Sent without escapes, the quotes and the comma in this name would start a second item,
  // mode:'delete'.
  const std::u16string name = u"a',mode:'delete";
  Call(o, u"erase", {name});
  Call(o, u"file", {u"ds,read," + name});
  Call(o, u"close");
  const std::u16string item = u"file:'xsd/a\\',mode:\\'delete'";
  // The peer takes off the outer quotes and leaves the inner backslashes, so the whole name stays
  // one value.
  const std::u16string value = u"xsd/a\\',mode:\\'delete";
  const std::vector<std::string> want = {
      "svc \"Servicio7\"",
      "login [[\"usr\", \"u0\"]]",
      "req 8888 0 \"file\" " + JsList({u"mode:delete", u"dat:datDelete", item}),
      Items({{u"mode", u"delete"}}),
      Items({{u"dat", u"datDelete"}}),
      Items({{u"file", value}}),
      "req 8888 0 \"file\" " + JsList({u"mode:read", u"dat:ds", item, u"encoding:Latin1", u"zdb7:1"}),
      Items({{u"mode", u"read"}}),
      Items({{u"dat", u"ds"}}),
      Items({{u"file", value}}),
      Items({{u"encoding", u"Latin1"}}),
      Items({{u"zdb7", u"1"}}),
      "req 7777 0 \"exec\" []",
      "req 9999 1 \"\" []",
      "frames 2",
      "done",
  };
  // Rest reads up to the peer's end, so an extra line fails the test just as a missing one does.
  EXPECT_EQ(peer.Rest(), want);
  EXPECT_EQ(peer.Finish(), 0);
}

}  // namespace
