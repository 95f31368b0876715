// ZMail.so's export against a test SMTP peer: sessions, composition, login, failures.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "mail/ZMail.h"
#include "support/SmtpPeer.h"
#include "support/TempDir.h"

namespace {

std::string ProgramDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating zero, so its return value gives the length. On failure the text
  // is empty, rfind gives npos, npos + 1 wraps to 0 and the result is "".
  std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
  return p.substr(0, p.rfind('/') + 1);
}

// A header line of a message ("Subject: ..."), or "" when there is none.
std::string Header(const std::string& msg, const std::string& name) {
  std::string head = msg.substr(0, msg.find("\r\n\r\n"));
  // The added line break lets the first header match like the others. It also shifts every
  // position by two, exactly the length of the break that is matched, so at is the index of the
  // name in head itself.
  size_t at = ("\r\n" + head).find("\r\n" + name + ": ");
  if (at == std::string::npos) return "";
  size_t end = head.find("\r\n", at);
  // Only the first physical line of a header is returned; folded lines that follow it are left
  // out. For "Cc: x" the value starts at 2 + 2 characters after at.
  return head.substr(at + name.size() + 2, end == std::string::npos ? std::string::npos : end - at - name.size() - 2);
}

std::string Body(const std::string& msg) {
  size_t at = msg.find("\r\n\r\n");
  return at == std::string::npos ? "" : msg.substr(at + 4);
}

// Loads the library anew for each test and keeps one session in cnc_. Call goes through that
// session and leaves the reason of a failure in err_, where Err reads it.
class SendMail : public ::testing::Test {
protected:
  void SetUp() override {
    lib_ = dlopen((ProgramDir() + "ZMail.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib_, nullptr) << dlerror();
    send_ = reinterpret_cast<SendMailFn>(dlsym(lib_, "sendMail"));
    ASSERT_NE(send_, nullptr);
  }
  void TearDown() override {
    // The session ends before dlclose because the code that ends it lives in the library. A test
    // that ends its session itself must set cnc_ to null, or it would be ended twice.
    if (cnc_) send_("end", "", cnc_, 0, nullptr);
    if (lib_) dlclose(lib_);
  }

  // A session aimed at the peer, with a sender and a recipient.
  void Open(SmtpPeer& peer) {
    cnc_ = send_("ini", std::to_string(peer.Port()).c_str(), nullptr, 0, nullptr);
    // A failed ASSERT here leaves Open but not the test that called it, so later lines of the test
    // still run.
    ASSERT_NE(cnc_, nullptr);
    ASSERT_TRUE(Call("server", "127.0.0.1"));
    ASSERT_TRUE(Call("timeout", "10"));
    ASSERT_TRUE(Call("from", "Ventas <ventas@example.com>"));
  }
  bool Call(const char* cmd, const char* data = "", int option = 0) {
    // Cleared first, so that Err cannot show the reason of an earlier call.
    err_ = nullptr;
    return send_(cmd, data, cnc_, option, &err_) != nullptr;
  }
  std::string Err() const { return err_ ? err_ : ""; }

  void* lib_ = nullptr;
  SendMailFn send_ = nullptr;
  void* cnc_ = nullptr;
  // Points to text handed out by the library; the fixture does not free it.
  const char* err_ = nullptr;
};

TEST_F(SendMail, SendsAComposedMailToThePeer) {
  SmtpPeer peer;
  Open(peer);
  // The semicolon separates addresses, while the comma inside the quoted name must not.
  ASSERT_TRUE(Call("to", "ana@example.com; \"Diaz, Luis\" <luis@example.com>"));
  ASSERT_TRUE(Call("cc", "jefe@example.com"));
  ASSERT_TRUE(Call("bcc", "archivo@example.com"));
  ASSERT_TRUE(Call("subject", "Factura 12"));
  ASSERT_TRUE(Call("body", "Linea 1\r.punto\r"));
  // Body calls add to each other: the first ends with a line end, so this text starts a line of
  // its own.
  ASSERT_TRUE(Call("body", "Linea 3"));
  ASSERT_TRUE(Call("send")) << Err();
  EXPECT_EQ(err_, nullptr);

  auto mails = peer.Mails();
  ASSERT_EQ(mails.size(), 1u);
  const SmtpPeer::Mail& m = mails[0];
  EXPECT_EQ(m.from, "ventas@example.com");
  // The envelope holds bare addresses in the order to, cc, bcc, without display names.
  EXPECT_EQ(m.rcpt, (std::vector<std::string>{"ana@example.com", "luis@example.com",
                                              "jefe@example.com", "archivo@example.com"}));
  EXPECT_EQ(Header(m.data, "From"), "Ventas <ventas@example.com>");
  // The header is folded after the first address and Header stops at the line end, so the second
  // address is looked up in the whole message.
  EXPECT_EQ(Header(m.data, "To"), "ana@example.com,");
  EXPECT_NE(m.data.find("\"Diaz, Luis\" <luis@example.com>"), std::string::npos);
  EXPECT_EQ(Header(m.data, "Cc"), "jefe@example.com");
  EXPECT_EQ(Header(m.data, "Bcc"), "");  // blind copies stay in the envelope only
  EXPECT_EQ(m.data.find("archivo@"), std::string::npos);
  EXPECT_EQ(Header(m.data, "Subject"), "Factura 12");
  EXPECT_EQ(Header(m.data, "Content-Type"), "text/plain; charset=UTF-8");
  EXPECT_EQ(Body(m.data), "Linea 1\r\n.punto\r\nLinea 3\r\n");  // the dot survives stuffing
}

TEST_F(SendMail, OneConnectionServesSeveralMailsAndEndSaysGoodbye) {
  SmtpPeer peer;
  Open(peer);
  for (const char* subject : {"uno", "dos"}) {
    // The recipient is given again in each round because a send clears it; server and sender
    // belong to the session and stay.
    ASSERT_TRUE(Call("to", "ana@example.com"));
    ASSERT_TRUE(Call("subject", subject));
    ASSERT_TRUE(Call("send")) << Err();
  }
  // A send clears the message: without a new recipient there is nothing to send.
  EXPECT_FALSE(Call("send"));
  EXPECT_EQ(Err(), "no recipient");
  auto mails = peer.Mails();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(Header(mails[1].data, "Subject"), "dos");
  EXPECT_EQ(peer.Connections(), 1);

  EXPECT_NE(send_("end", "", cnc_, 0, nullptr), nullptr);
  // Keeps TearDown from ending the same session a second time.
  cnc_ = nullptr;
  EXPECT_TRUE(peer.WaitClosed(1, 10000));
}

TEST_F(SendMail, LogsInWithTheGivenUserAndReportsARefusedLogin) {
  SmtpPeer::Options o;
  o.offerAuth = true;
  o.password = "clave";
  SmtpPeer peer(o);
  Open(peer);
  ASSERT_TRUE(Call("user", "ventas"));
  ASSERT_TRUE(Call("password", "mala"));
  ASSERT_TRUE(Call("to", "ana@example.com"));
  EXPECT_FALSE(Call("send"));
  EXPECT_NE(Err().find("mail not sent"), std::string::npos) << Err();
  EXPECT_EQ(Err().find("mala"), std::string::npos);  // the password never shows
  EXPECT_TRUE(peer.Mails().empty());

  ASSERT_TRUE(Call("password", "clave"));
  // No recipient is given again here, so this send can succeed only with the one the refused
  // attempt left in place.
  ASSERT_TRUE(Call("send")) << Err();  // the failed send kept the message
  auto mails = peer.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].user, "ventas");
  EXPECT_EQ(mails[0].password, "clave");
}

TEST_F(SendMail, TakesServerPortSenderAndLoginFromTheConfiguration) {
  SmtpPeer::Options o;
  o.offerAuth = true;
  SmtpPeer peer(o);
  TempDir dir;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r<config>\r\t<mail server=\"127.0.0.1\" port=\"" +
                    std::to_string(peer.Port()) +
                    "\" sender=\"caja@example.com\" user=\"caja\" password=\"secret\"/>\r</config>";
  std::string bytes("\xFF\xFE", 2);
  // Each ASCII character becomes a UTF-16LE unit, low byte first, to match the mark above.
  for (char c : xml) bytes += c, bytes += '\0';
  dir.Write("config.zpl", bytes);

  cnc_ = send_("ini", "25", nullptr, 0, nullptr);  // 25: the caller named no port
  ASSERT_NE(cnc_, nullptr);
  // No server or sender is set by command, and the peer listens on its own port. The mail can
  // arrive only if the file supplies all three and its port replaces 25.
  ASSERT_TRUE(Call("config", dir.Sys("config.zpl").c_str())) << Err();
  ASSERT_TRUE(Call("timeout", "10"));
  ASSERT_TRUE(Call("to", "ana@example.com"));
  ASSERT_TRUE(Call("send")) << Err();
  auto mails = peer.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].from, "caja@example.com");
  EXPECT_EQ(mails[0].user, "caja");

  // A file that is not there is reported in the same way as one without a mail section.
  EXPECT_FALSE(Call("config", dir.Sys("missing.zpl").c_str()));
  EXPECT_NE(Err().find("no mail section"), std::string::npos);
}

TEST_F(SendMail, AnsiTextIsSentAsUtf8AndHeadersCannotBeInjected) {
  SmtpPeer peer;
  Open(peer);
  ASSERT_TRUE(Call("to", "ana@example.com"));
  ASSERT_TRUE(Call("subject", "A\xF1o\r\nBcc: intruso@example.com"));
  ASSERT_TRUE(Call("body", "Se\xF1or"));
  ASSERT_TRUE(Call("send")) << Err();
  auto mails = peer.Mails();
  ASSERT_EQ(mails.size(), 1u);
  const std::string& d = mails[0].data;
  EXPECT_EQ(Header(d, "Bcc"), "");
  EXPECT_EQ(mails[0].rcpt.size(), 1u);
  // The letter outside ASCII makes the whole subject an encoded word, so the line break and the
  // "Bcc" text cannot start a header line.
  EXPECT_EQ(Header(d, "Subject").rfind("=?UTF-8?B?", 0), 0u);
  EXPECT_EQ(Header(d, "Content-Transfer-Encoding"), "base64");
  EXPECT_EQ(Body(d), "U2XDsW9y\r\n");  // "Señor" in UTF-8

  // Addresses with line breaks or blanks never reach the envelope.
  EXPECT_FALSE(Call("to", "a@b\r\nRCPT TO:<x@y>"));
  EXPECT_NE(Err().find("invalid address"), std::string::npos);
  EXPECT_FALSE(Call("from", "x y@example.com"));
}

TEST_F(SendMail, AttachesFilesAndRefusesAMissingOne) {
  SmtpPeer peer;
  Open(peer);
  TempDir dir;
  // The length is given because the content has a zero byte, at which a plain literal would end.
  // The 7 bytes become 12 base64 characters, two of them padding.
  dir.Write("factura.pdf", std::string("%PDF\0\x01\x02", 7));
  ASSERT_TRUE(Call("to", "ana@example.com"));
  // Option 1 marks the body as HTML, which the text/html part below confirms.
  ASSERT_TRUE(Call("body", "<b>Adjunto</b>", 1));
  ASSERT_TRUE(Call("attach", dir.Sys("factura.pdf").c_str()));
  ASSERT_TRUE(Call("send")) << Err();
  auto mails = peer.Mails();
  ASSERT_EQ(mails.size(), 1u);
  const std::string& d = mails[0].data;
  // Only the start is compared, so the test does not depend on the boundary text.
  EXPECT_EQ(Header(d, "Content-Type").rfind("multipart/mixed; boundary=", 0), 0u);
  EXPECT_NE(d.find("Content-Type: text/html; charset=UTF-8"), std::string::npos);
  EXPECT_NE(d.find("Content-Type: application/pdf; name=\"factura.pdf\""), std::string::npos);
  EXPECT_NE(d.find("filename=\"factura.pdf\"\r\n\r\nJVBERgABAg==\r\n"), std::string::npos);

  ASSERT_TRUE(Call("to", "ana@example.com"));
  // The name is accepted without a look at the file; reading happens during send, which is where
  // the failure shows.
  ASSERT_TRUE(Call("attach", dir.Sys("none.pdf").c_str()));
  EXPECT_FALSE(Call("send"));
  EXPECT_NE(Err().find("attachment cannot be read"), std::string::npos);
  // Still the one mail from before: the failed send delivered nothing, not even the mail without
  // its attachment.
  EXPECT_EQ(peer.Mails().size(), 1u);
}

TEST_F(SendMail, FailuresAnswerNullWithAReason) {
  SmtpPeer::Options o;
  o.refuseRcpt = {"nadie@example.com"};
  SmtpPeer peer(o);
  Open(peer);
  struct Case {
    const char* cmd;
    const char* data;
    const char* why;
  } cases[] = {
      {"port", "99999", "invalid port"},   {"server", "a b", "invalid server"},
      {"tls", "7", "invalid TLS mode"},    {"attach", "", "no attachment named"},
      {"frobnicate", "", "unknown command"}, {"to", " ; ", "no address given"},
  };
  // All rows run on one open session, so a refused command must leave it usable for the send after
  // the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    EXPECT_FALSE(Call(c.cmd, c.data));
    EXPECT_NE(Err().find(c.why), std::string::npos) << Err();
  }
  ASSERT_TRUE(Call("to", "nadie@example.com"));
  EXPECT_FALSE(Call("send"));
  EXPECT_NE(Err().find("mail not sent"), std::string::npos);
  EXPECT_TRUE(peer.Mails().empty());

  // No connection: every command but "ini" fails.
  const char* err = nullptr;
  // Called directly because Call would pass the open session. The reason is delivered even without
  // a session.
  EXPECT_EQ(send_("send", "", nullptr, 0, &err), nullptr);
  EXPECT_STREQ(err, "no mail connection");
}

TEST_F(SendMail, TlsIsTriedByDefaultAndCanBeRequired) {
  SmtpPeer peer;  // offers no STARTTLS
  Open(peer);
  ASSERT_TRUE(Call("to", "ana@example.com"));
  ASSERT_TRUE(Call("tls", "2"));
  EXPECT_FALSE(Call("send"));
  EXPECT_NE(Err().find("mail not sent"), std::string::npos);
  EXPECT_TRUE(peer.Mails().empty());
  // Only the mode changes between the two sends; the recipient survives the failed one.
  ASSERT_TRUE(Call("tls", "1"));  // plain text when the server offers nothing better
  EXPECT_TRUE(Call("send")) << Err();
  EXPECT_EQ(peer.Mails().size(), 1u);
}

TEST_F(SendMail, AServerThatIsNotThereFailsTheSend) {
  int port;
  {
    // The block destroys the peer but keeps its port number, so that the connection finds nobody
    // listening.
    SmtpPeer gone;  // a port that was free a moment ago and has no listener now
    port = gone.Port();
  }
  cnc_ = send_("ini", std::to_string(port).c_str(), nullptr, 0, nullptr);
  ASSERT_NE(cnc_, nullptr);
  ASSERT_TRUE(Call("server", "127.0.0.1"));
  // Bounds the wait should the connection attempt hang instead of being refused.
  ASSERT_TRUE(Call("timeout", "5"));
  ASSERT_TRUE(Call("from", "a@example.com"));
  ASSERT_TRUE(Call("to", "b@example.com"));
  EXPECT_FALSE(Call("send"));
  EXPECT_NE(Err().find("mail not sent"), std::string::npos);
}

}  // namespace
