// The text helpers of the mail library: code page 1252, configuration reading, encodings.
#include <gtest/gtest.h>

#include "zscr/zmail/MailText.h"

using namespace zmail;

TEST(MailText, AnsiRoundTripsThroughUtf8) {
  // 0x80 is the euro sign, 0x81 is undefined in 1252 and keeps its value.
  std::string ansi = "A\xF1o \x80 \x93q\x94 \x81";
  std::string utf8 = AnsiToUtf8(ansi);
  EXPECT_EQ(utf8, "A\xC3\xB1o \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC2\x81");
  EXPECT_EQ(Utf8ToAnsi(utf8), ansi);
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "?");  // no 1252 form
}

TEST(MailText, DecodesConfigurationBytesOfEveryForm) {
  const std::string xml = "<config><mail server=\"s\"/></config>";
  // leBare has the byte order of le but no mark, so the zero high bytes are what tells it from
  // plain text.
  std::string le("\xFF\xFE", 2), leBare, be("\xFE\xFF", 2);
  for (char c : xml) {
    le += c, le += '\0';
    leBare += c, leBare += '\0';
    be += '\0', be += c;
  }
  struct Case {
    std::string bytes;
    const char* note;
  } cases[] = {
      {le, "UTF-16LE with mark"},
      {leBare, "UTF-16LE without mark"},
      {be, "UTF-16BE with mark"},
      {"\xEF\xBB\xBF" + xml, "UTF-8 with mark"},
      {xml, "plain ASCII"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(DecodeCfgBytes(c.bytes), xml);
  }
  // 0xE9 would open a three-byte UTF-8 sequence, but a quote follows it, so the bytes are not
  // UTF-8 and are read as 1252.
  EXPECT_EQ(DecodeCfgBytes("<a b=\"\xE9\"/>"), "<a b=\"\xC3\xA9\"/>");  // 1252, not UTF-8
}

TEST(MailText, ReadsTheMailSection) {
  MailCfg cfg;
  // The mailbox element is a decoy: its name starts with "mail" and it has a server of its own.
  // The real section mixes both quote styles, blanks around "=", and named, decimal and
  // hexadecimal entities.
  ASSERT_TRUE(ParseMailCfg(
      "<config><mailbox server='no'/><user name='u'/>\r\n\t<mail port = '2525' "
      "server=\"smtp.example.com\" sender=\"Ventas &amp; Co &lt;v@example.com&gt;\" "
      "user='me' password='p&#39;w&#x21;'/></config>",
      &cfg));
  EXPECT_EQ(cfg.server, "smtp.example.com");
  EXPECT_EQ(cfg.port, "2525");
  EXPECT_EQ(cfg.sender, "Ventas & Co <v@example.com>");
  EXPECT_EQ(cfg.user, "me");
  EXPECT_EQ(cfg.password, "p'w!");

  EXPECT_FALSE(ParseMailCfg("<config><user name='u'/></config>", &cfg));
  // A broken attribute ends the section without reading past it.
  ASSERT_TRUE(ParseMailCfg("<mail server='a' port=25 user='x'/>", &cfg));
  EXPECT_EQ(cfg.server, "a");
  // The user was "me" after the first parse, so the empty text also shows that no old value is
  // left in a reused cfg.
  EXPECT_EQ(cfg.user, "");
}

TEST(MailText, Base64Table) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Base64(c.in, false), c.out);
  }
  std::string wrapped = Base64(std::string(120, 'x'), true);
  EXPECT_EQ(wrapped.find("\r\n"), 76u);
  EXPECT_EQ(wrapped.size(), 160u + 2u * 2u);  // two line breaks: 76 + 76 + 8
}

TEST(MailText, HeaderTextNeverBreaksTheHeader) {
  EXPECT_EQ(HeaderText("Invoice 12"), "Invoice 12");
  // CR and LF become one blank each, hence two blanks before "Bcc".
  EXPECT_EQ(HeaderText("Hi\r\nBcc: x@y"), "Hi  Bcc: x@y");
  EXPECT_EQ(HeaderText("A\xC3\xB1o"), "=?UTF-8?B?QcOxbw==?=");
  // Long texts become several words, each at most 75 characters, split between characters.
  std::string longText;
  // The frame of a word takes 12 characters, which leaves room for 60 of base64, or 45 bytes. At
  // two bytes each, 22 letters fit, so 40 letters need two words.
  for (int i = 0; i < 40; ++i) longText += "\xC3\xB1";
  std::string h = HeaderText(longText);
  size_t from = 0;
  int words = 0;
  while (from < h.size()) {
    size_t end = h.find("\r\n ", from);
    std::string word = h.substr(from, end == std::string::npos ? std::string::npos : end - from);
    EXPECT_LE(word.size(), 75u);
    EXPECT_EQ(word.rfind("=?UTF-8?B?", 0), 0u);
    ++words;
    // The 3 skips CR, LF and the blank that marks a continued header line.
    from = end == std::string::npos ? h.size() : end + 3;
  }
  EXPECT_EQ(words, 2);
}

TEST(MailText, LineEndsBecomeCrLf) {
  EXPECT_EQ(CrLfLines("a\rb\nc\r\nd"), "a\r\nb\r\nc\r\nd");
  // Two lone CRs are two line ends, while a CR directly before LF counts as one with it.
  EXPECT_EQ(CrLfLines("\r\r"), "\r\n\r\n");
}
