// The clipboard: Unicode text, "HTML Format" as text/html and the private format, each way
// with xclip, and the checks on what arrives.
#include <signal.h>
#include <sys/wait.h>

#include <cstring>

#include "WinTest.h"
#include "support/TestText.h"
#include "tables/Slots.h"
#include "zapi/win/Clipboard.h"

namespace {

// A private block: its int32 total length, then the payload.
std::string Block(const std::string& payload, int32_t claimed = -1) {
  // The length counts its own four bytes: Block("tree") claims 8. A claimed value of zero or more
  // is written as it is, so a test can make the length disagree with the payload.
  int32_t n = claimed >= 0 ? claimed : static_cast<int32_t>(4 + payload.size());
  std::string b(4, '\0');
  std::memcpy(&b[0], &n, 4);
  return b + payload;
}

class ClipboardTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    // A skip in the base SetUp returns from that function only, so it has to be checked again
    // here.
    if (IsSkipped()) return;
    if (!HaveTool("xclip")) GTEST_SKIP() << "xclip is missing";
  }
  void TearDown() override {
    // This also runs after a skipped SetUp, when no owner was started and StopOwner has nothing to
    // kill.
    StopOwner();
    WinTest::TearDown();
  }

  // What another program reads from our clipboard.
  std::string Paste(const char* target = nullptr) {
    std::vector<std::string> argv = {"xclip", "-selection", "clipboard", "-o"};
    if (target) argv.insert(argv.end(), {"-t", target});
    return RunToolServed(argv);
  }

  // Another program owns the clipboard with these bytes under the target.
  void Copy(const std::string& bytes, const char* target = nullptr) {
    // The order matters: the previous xclip goes first, then our own offer, and only then does the
    // new owner start. Otherwise the wait at the end could be satisfied by an older offer of the
    // same target.
    StopOwner();
    GtkClipboard* c = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_clear(c);  // so that what is offered next is xclip's
    RunFor(20);
    // With -quiet xclip stays in the foreground, so the process started here is the one that holds
    // the selection, and StopOwner can end it by its id.
    std::vector<std::string> argv = {"xclip", "-quiet", "-selection", "clipboard", "-i"};
    if (target) argv.insert(argv.end(), {"-t", target});
    owner_ = StartTool(argv, bytes);
    ASSERT_GT(owner_, 0);
    // xclip takes the selection some time after it starts, and a read before that would miss the
    // bytes. Without a target the text is awaited as UTF8_STRING.
    GdkAtom want = gdk_atom_intern(target ? target : "UTF8_STRING", FALSE);
    ASSERT_TRUE(RunUntil([&] { return gtk_clipboard_wait_is_target_available(c, want); }))
        << "xclip took the clipboard";
  }

  void StopOwner() {
    if (owner_ > 0) {
      kill(owner_, SIGTERM);
      // Waiting reaps the child, so it is gone before another owner starts; the zero below makes a
      // second call harmless.
      waitpid(owner_, nullptr, 0);
    }
    owner_ = 0;
  }

  int owner_ = 0;
};

TEST(ClipboardHtml, DocumentOffsetsOfOneLetter) {
  std::string doc = BuildHtmlClip(u"a");
  EXPECT_EQ(doc.size(), 172u);
  EXPECT_EQ(doc.substr(0, 97),
            "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:00000172\r\n"
            "StartFragment:00000111\r\nEndFragment:00000136\r\n");
  EXPECT_EQ(doc.substr(97, 6), "<html>");
  EXPECT_EQ(doc.substr(111, 20), "<!--StartFragment-->");
  EXPECT_EQ(doc.substr(136, 18), "<!--EndFragment-->");
  EXPECT_EQ(doc.substr(doc.size() - 7), "</html>");
}

TEST(ClipboardHtml, OffsetsCountBytesOfTheUtf8Fragment) {
  std::string doc = BuildHtmlClip(u"\u00e9\u20ac");  // 2 + 3 bytes
  // Five bytes of text stand where the one-letter document had one, so the size and the end
  // marker's offset both grow by 4, from 136 to 140.
  EXPECT_EQ(doc.size(), 172u + 4);
  EXPECT_NE(doc.find("EndFragment:00000140"), std::string::npos);
}

TEST_F(ClipboardTest, TextGoesOutAsUtf8) {
  struct Row {
    const zchar* text;
    int length;
    const char* pasted;
    const char* note;
  };
  const Row rows[] = {
      {u"h\u00e9llo \u20ac", -1, "h\xc3\xa9llo \xe2\x82\xac", "the whole text"},
      {u"abcdef", 3, "abc", "a length in characters"},
      {u"", -1, "", "empty"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(ClipWrite(r.text, r.length, 0), 1);
    EXPECT_EQ(Paste(), r.pasted);
  }
}

// Another X application pastes text/html as the bare document: none of the header lines
// of "HTML Format" and no terminating zero.
TEST_F(ClipboardTest, HtmlFormatIsOfferedAsTextHtmlAlone) {
  // The length of 0 doesn't cut the markup: the whole fragment is expected below.
  EXPECT_EQ(ClipWrite(u"<b>\u00fc</b>", 0, 4), 1);
  std::string html = Paste("text/html");
  EXPECT_EQ(html, "<html><body>\r\n<!--StartFragment-->\r\n<b>\xc3\xbc</b>\r\n<!--EndFragment-->\r\n"
                  "</body>\r\n</html>");
  std::string targets = Paste("TARGETS");
  EXPECT_NE(targets.find("text/html"), std::string::npos);
  EXPECT_EQ(targets.find("UTF8_STRING"), std::string::npos) << "the HTML alone";
  EXPECT_EQ(ClipWriteHtml(u""), 0);
  EXPECT_EQ(ClipWriteHtml(nullptr), 0);
}

TEST_F(ClipboardTest, PrivateDataHasATargetOfItsOwnName) {
  std::string block = Block("tree");
  EXPECT_EQ(ClipWrite(block.data(), static_cast<int>(block.size()), 1), 1);
  // The 8-byte block arrives as 9 bytes; the added zero is not counted in the block's own length
  // field.
  EXPECT_EQ(Paste(kPrivateFormat), block + '\0') << "the writer adds one zero byte";
  EXPECT_EQ(Paste("TARGETS").find("UTF8_STRING"), std::string::npos);
}

TEST_F(ClipboardTest, PrivateDataThenTextLeaveBoth) {
  std::string block = Block("elements");
  EXPECT_EQ(ClipWrite(block.data(), static_cast<int>(block.size()), 2), 1);
  // Code 3 adds the text beside the private block written with code 2, whereas the block written
  // with code 1 in the test above is offered without text.
  EXPECT_EQ(ClipWrite(u"as text", -1, 3), 1);
  EXPECT_EQ(Paste(), "as text");
  EXPECT_EQ(Paste(kPrivateFormat), block + '\0');
  auto back = ClipRead(true);
  ASSERT_TRUE(back);
  EXPECT_EQ(std::memcmp(back.get(), block.data(), block.size()), 0);
}

TEST_F(ClipboardTest, OtherProgramsTextIsReadAsANewCopy) {
  // The literal is split because a hex escape takes every hex digit that follows, and the "e"
  // would become part of it.
  Copy("Gr\xc3\xbc\xc3\x9f" "e");
  auto t = ClipRead(false);
  ASSERT_TRUE(t);
  EXPECT_EQ(U16(t.get()), u"Gr\u00fc\u00dfe");

  // The service table's reader hands over an allocation of its own.
  zchar* owned = zapi::ClipGetTxt();
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(U16(owned), u"Gr\u00fc\u00dfe");
  // The caller owns this array and must release it with delete[].
  delete[] owned;

  // The window manager's keeps one copy, replaced by the next read.
  const zchar* first = mgr_->GetClipTxt(0);
  // The first result is compared before the second call, because that call may leave the pointer
  // dangling.
  EXPECT_EQ(U16(first), u"Gr\u00fc\u00dfe");
  const zchar* second = mgr_->GetClipTxt(0);
  EXPECT_EQ(U16(second), u"Gr\u00fc\u00dfe");
  EXPECT_EQ(mgr_->GetClipTxt(1), nullptr) << "no private data there";
}

TEST_F(ClipboardTest, PrivateBlocksWhoseLengthLiesAreRefused) {
  struct Row {
    std::string bytes;
    bool accepted;
    const char* note;
  };
  const Row rows[] = {
      {Block("payload"), true, "the length of the block"},
      {Block("payload", 6), true, "shorter than what arrived: the first 6 bytes"},
      {Block("payload", 1000), false, "longer than what arrived"},
      {Block("payload", 3), false, "shorter than the length field"},
      {Block("", 0x7FFFFFFF), false, "the largest length"},
      {std::string("ab"), false, "no room for the length"},
  };
  // A block is accepted when its claimed length is at least 4 and no more than what arrived.
  // Block("payload") is 11 bytes, so a claim of 6 passes and keeps the length field plus "pa",
  // with a zero at index 6, while 3 and 1000 are refused.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Copy(r.bytes, kPrivateFormat);
    auto got = ClipRead(true);
    EXPECT_EQ(got != nullptr, r.accepted);
    if (got && r.accepted) {
      int32_t n;
      std::memcpy(&n, r.bytes.data(), 4);
      EXPECT_EQ(std::memcmp(got.get(), r.bytes.data(), n), 0);
      EXPECT_EQ(reinterpret_cast<const char*>(got.get())[n], 0) << "zero after the block";
    }
  }
}

TEST_F(ClipboardTest, WindowsReadAndWriteTheSameClipboard) {
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 50, 50, NewSink(), nullptr);
  EXPECT_EQ(popup->SetClipTxt(u"from a window", -1, 0), 1);
  EXPECT_EQ(U16(mgr_->GetClipTxt(0)), u"from a window");
  EXPECT_EQ(zapi::ClipSetTxt(u"from the table"), 1);
  EXPECT_EQ(U16(popup->GetClipTxt(0)), u"from the table");
  // The call still reports 1, and the read after it shows that the earlier text was left in place.
  EXPECT_EQ(popup->SetClipTxt(nullptr, 0, 9), 1) << "other codes put nothing";
  EXPECT_EQ(U16(popup->GetClipTxt(0)), u"from the table");
}

}  // namespace
