// Interoperation with a peer written without the project's code (Python and python-lzo).
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RawPeer.h"
#include "support/TestText.h"

namespace {

// The peer process; its output lines are read as they come.
class Peer {
public:
  // Arguments reach the shell in single quotes, so "frame?" is not expanded; an argument must not
  // hold a single quote itself. Only the peer's standard output comes through the pipe.
  explicit Peer(const std::vector<std::string>& args) {
    std::string cmd = std::string(ZELV_PYTHON) + " " + ZELV_LZO_PEER;
    for (const std::string& a : args) cmd += " '" + a + "'";
    pipe_ = ::popen(cmd.c_str(), "r");
  }
  ~Peer() { Finish(); }
  // The end marker stands both for the end of output and for a pipe that could not be opened. A
  // line of 65535 characters or more comes back in pieces.
  std::string Line() {
    char buf[1 << 16];
    if (!pipe_ || !std::fgets(buf, sizeof buf, pipe_)) return "<eof>";
    std::string s(buf);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  std::vector<std::string> Rest() {
    std::vector<std::string> out;
    for (std::string l = Line(); l != "<eof>"; l = Line()) out.push_back(l);
    return out;
  }
  // Waits for the process to exit and gives its wait status, 0 when it exited with code 0.
  // Clearing the pipe lets the destructor call this again after a test has: pclose is then skipped
  // and the result is -1.
  int Finish() {
    int rc = pipe_ ? ::pclose(pipe_) : -1;
    pipe_ = nullptr;
    return rc;
  }

private:
  FILE* pipe_ = nullptr;
};

// Repeats a 21-character tag and a changing digit, so the result compresses well. Whole units are
// appended until n is reached, then the surplus is cut: for 5000, 228 units make 5016 bytes and 16
// go.
Bytes Pattern(size_t n) {
  Bytes b;
  const std::string unit = "<fld name=\"qty\" val=\"";
  for (size_t i = 0; b.size() < n; ++i) {
    b.insert(b.end(), unit.begin(), unit.end());
    b.push_back(static_cast<uint8_t>('0' + i % 10));
  }
  b.resize(n);
  return b;
}

TEST(CncPeer, ClientSendsToIndependentPeer) {
  Bytes blob = Pattern(5000);
  Peer peer({"listen", "recv:10", "recv:4", "recv:4", "frame?", "recv:4", "eof?"});
  std::string first = peer.Line();
  ASSERT_EQ(first.rfind("port ", 0), 0u) << first;
  int port = std::stoi(first.substr(5));

  void* c = Cnc().Open(u"127.0.0.1", port, 0, 0);
  ASSERT_TRUE(c);
  Cnc().SendTxt(c, u"abc");
  Cnc().SendTxt(c, nullptr);
  Cnc().SendInt(c, 0x01020304);
  Cnc().PackSendBegin(c);
  Cnc().SendTxt(c, u"Zelvarine");
  Cnc().SendInt(c, -1);
  Cnc().SendBytes(c, blob.data(), static_cast<int>(blob.size()));
  Cnc().PackSendEnd(c);
  Cnc().SendInt(c, 7);
  Cnc().Close(c);

  // One frame holds 4 count bytes, 18 of text, 4 of int and 5000 of blob: 5026 bytes. Rest reads
  // to the end of the peer's output, so the connection is closed before it.
  Bytes payload = Cat({Le32(9), Hex("5a0065006c0076006100720069006e006500"), Le32(-1), blob});
  std::vector<std::string> lines = peer.Rest();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "raw 03000000610062006300");
  EXPECT_EQ(lines[1], "raw 00000000");
  EXPECT_EQ(lines[2], "raw 04030201");
  std::string frame = lines[3];
  std::string tail = " " + std::to_string(payload.size()) + " " + ToHex(payload);
  ASSERT_EQ(frame.rfind("frame ", 0), 0u);
  // Position 6 is where the compressed size starts; the search skips that number, and the plain
  // size and hex must match exactly.
  EXPECT_EQ(frame.substr(frame.find(' ', 6)), tail);
  EXPECT_LT(std::stoi(frame.substr(6)), static_cast<int>(payload.size())) << "compressed";
  EXPECT_EQ(lines[4], "raw 07000000");
  EXPECT_EQ(lines[5], "eof 0");
  EXPECT_EQ(lines[6], "done");
  EXPECT_EQ(peer.Finish(), 0);
}

TEST(CncPeer, ServerAcceptsAndReadsIndependentPeer) {
  void* listener = Cnc().OpenSrv(nullptr, 0);
  ASSERT_TRUE(listener);
  Bytes blob = Pattern(40'000);  // its hex must fit one command-line argument
  // 4 + 8 + 40000 bytes give 80024 hex digits. popen passes the whole command to the shell as one
  // argument, so the other arguments count toward the same limit.
  Bytes framed = Cat({Le32(42), Hex("02000000 4f004b00"), blob});
  Peer peer({"connect", std::to_string(Cnc().GetPort(listener)), "int:-5", "txt:abc", "txt:-",
             "raw:ff00", "frame:" + ToHex(framed), "int:9", "recv:4", "eof?"});
  // A listener is readable once a client waits; a peer that never came fails here, not in a hang.
  ASSERT_EQ(Cnc().WaitRecv(listener, 20000), 0) << "peer did not connect";
  int a[4] = {0, 0, 0, 0};
  void* c = Cnc().OpenSrvPeer(listener, 0, &a[0], &a[1], &a[2], &a[3]);
  ASSERT_EQ(Cnc().IsOpen(c), 1);
  EXPECT_EQ((std::vector<int>{a[0], a[1], a[2], a[3]}), (std::vector<int>{127, 0, 0, 1}));

  EXPECT_EQ(Cnc().RecvInt(c), -5);
  EXPECT_EQ(U16(Cnc().RecvTxt(c)), u"abc");
  EXPECT_EQ(U16(Cnc().RecvTxt(c)), u"");
  auto* raw = static_cast<const uint8_t*>(Cnc().RecvBytes(c, 2));
  ASSERT_TRUE(raw);
  EXPECT_EQ(Bytes(raw, raw + 2), Hex("ff00"));
  Cnc().PackRecvBegin(c);
  EXPECT_EQ(Cnc().RecvInt(c), 42);
  EXPECT_EQ(U16(Cnc().RecvTxt(c)), u"OK");
  auto* got = static_cast<const uint8_t*>(Cnc().RecvBytes(c, static_cast<int>(blob.size())));
  ASSERT_TRUE(got);
  EXPECT_EQ(Bytes(got, got + blob.size()), blob);
  Cnc().PackRecvEnd(c);
  EXPECT_EQ(Cnc().RecvInt(c), 9);
  Cnc().SendInt(c, 0x0a0b0c0d);
  EXPECT_EQ(Cnc().IsOpen(c), 1);
  Cnc().Close(c);
  Cnc().Close(listener);

  EXPECT_EQ(peer.Rest(), (std::vector<std::string>{"raw 0d0c0b0a", "eof 0", "done"}));
  EXPECT_EQ(peer.Finish(), 0);
}

}  // namespace
