// SysFileOp on real temporary files through the test platform table.
#include "SysFileOp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ApiTblDouble.h"
#include "support/TempDir.h"
#include "support/TestText.h"

namespace {

// UTF-16LE bytes of a text, as the file operations write them (no byte-order mark).
std::string Le(const std::u16string& s) {
  std::string b;
  // Low byte first: A, U+0041, becomes the bytes 41 00. The comma joins both appends into the one
  // statement of the loop.
  for (char16_t c : s) b += static_cast<char>(c & 0xFF), b += static_cast<char>(c >> 8);
  return b;
}

// Runs the file operations against a scratch folder and one state object per test. The state
// carries the open file and the listing from one Op to the next, so the order of the calls
// matters. TearDown ends them while the folder still exists, since the members are destroyed after
// it.
class SysFile : public ::testing::Test {
protected:
  // Points the state at the fixture's answer buffer, which has to be in place before the first
  // operation.
  void SetUp() override { st_.answer = answer_; }
  void TearDown() override { SysFileEnd(api_.Tbl(), &st_); }

  std::u16string Op(const zchar* mode, const std::u16string& text = u"",
                    const zchar* option = nullptr) {
    // An empty text is passed as a null pointer, so Op("open") is an open without a name. The
    // answer is returned as a string of its own and stays valid after later operations.
    return U16(SysFileOp(api_.Tbl(), mode, text.empty() ? nullptr : text.c_str(), option, &st_));
  }
  std::u16string Path(const std::string& name) { return dir_.Wide(name); }

  ApiTblDouble api_;
  TempDir dir_;
  zchar answer_[kSysAnswerChars] = {};
  SysFileSt st_;
};

TEST_F(SysFile, ReadsLinesSkippingEmptyOnesAndLeavesTheFileAsItWas) {
  EXPECT_EQ(Op(u"read"), u"");  // nothing open
  // The two line ends in a row must not produce an empty line between a and b. The single 0x41 is
  // half a UTF-16 unit and must not be read as a letter.
  const std::string bytes = Le(u"a\r\n\r\nb\r\n") + "\x41";  // an odd last byte is no character
  dir_.Write("t.txt", bytes);
  EXPECT_EQ(Op(u"open", Path("t.txt")), u"");
  EXPECT_EQ(Op(u"read"), u"a");
  EXPECT_EQ(Op(u"read"), u"b");
  EXPECT_EQ(Op(u"read"), u"");
  EXPECT_EQ(Op(u"read"), u"");
  EXPECT_EQ(Op(u"close"), u"");
  EXPECT_EQ(dir_.Read("t.txt"), bytes);
}

// Backslashes, double quotes and single quotes each get a backslash in front, so C:\tmp comes back
// as C:\\tmp. The file itself holds the plain text.
TEST_F(SysFile, ReadLinesComeBackInBackslashForm) {
  dir_.Write("t.txt", Le(u"C:\\tmp \"q\" it's\r"));
  Op(u"open", Path("t.txt"));
  EXPECT_EQ(Op(u"read"), u"C:\\\\tmp \\\"q\\\" it\\'s");
}

// The option names character codes in the order they are written: 10_13 gives line feed, then
// carriage return. No option, or an unknown one, gives a carriage return alone.
TEST_F(SysFile, WriteEndsEachTextWithTheChosenLineEnd) {
  struct Case {
    const zchar* option;
    std::u16string written;
  } cases[] = {
      {nullptr, u"x\r"},  {u"13", u"x\r"},      {u"bogus", u"x\r"},
      {u"10", u"x\n"},    {u"10_13", u"x\n\r"}, {u"13_10", u"x\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option ? ToUtf8(c.option) : "none");
    // Opened without the append flag, so what the previous row wrote is replaced and the file
    // holds this row's text alone.
    Op(u"open", Path("w.txt"));
    Op(u"write", u"x", c.option);
    Op(u"close");
    EXPECT_EQ(dir_.Read("w.txt"), Le(c.written));
  }
}

TEST_F(SysFile, AppendAddsAfterTheOldContent) {
  for (const zchar* flag : {u"append", u"1"}) {
    SCOPED_TRACE(ToUtf8(flag));
    // Put back for each flag; otherwise the second round would append to the result of the first.
    dir_.Write("a.txt", Le(u"old\r\n"));
    Op(u"open", Path("a.txt"), flag);
    Op(u"write", u"x", u"13_10");
    Op(u"close");
    EXPECT_EQ(dir_.Read("a.txt"), Le(u"old\r\nx\r\n"));
  }
}

TEST_F(SysFile, OverwriteReplacesTheWholeContent) {
  dir_.Write("o.txt", Le(u"a much longer old text\r"));
  Op(u"open", Path("o.txt"));
  EXPECT_EQ(Op(u"read"), u"a much longer old text");
  // The new content is shorter than the old, so any old text left behind would show at the end of
  // the file.
  Op(u"write", u"new");
  Op(u"write", u"two", u"10");
  EXPECT_EQ(Op(u"read"), u"");  // writing dropped the text read at open
  Op(u"close");
  EXPECT_EQ(dir_.Read("o.txt"), Le(u"new\rtwo\n"));
}

TEST_F(SysFile, OpenWithoutANameOrAnUnopenableFileOpensNothing) {
  Op(u"open");
  Op(u"write", u"x");
  EXPECT_EQ(Op(u"read"), u"");
  Op(u"open", Path("no/such/folder/f.txt"));
  Op(u"write", u"x");
  EXPECT_EQ(Op(u"read"), u"");
  EXPECT_FALSE(dir_.Exists("no"));
  // A missing file in an existing folder is made.
  Op(u"open", Path("new.txt"));
  Op(u"write", u"y", u"10");
  Op(u"close");
  EXPECT_EQ(dir_.Read("new.txt"), Le(u"y\n"));
}

TEST_F(SysFile, ListsMatchingNamesThenEof) {
  EXPECT_EQ(Op(u"listNext"), u"_EOF_");
  dir_.Write("one.dat", "1");
  dir_.Write("two.dat", "2");
  dir_.Write("other.txt", "3");
  // listIni already answers with the first name, so the list starts with it and listNext supplies
  // the rest.
  std::vector<std::u16string> names{Op(u"listIni", Path("*.dat"))};
  for (std::u16string n; (n = Op(u"listNext")) != u"_EOF_";) names.push_back(n);
  // A folder is listed in no promised order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"one.dat", u"two.dat"}));
  EXPECT_EQ(Op(u"listNext"), u"_EOF_");
  EXPECT_EQ(Op(u"listEnd"), u"");
  EXPECT_EQ(Op(u"listNext"), u"_EOF_");
  EXPECT_EQ(Op(u"listIni", Path("*.none")), u"_EOF_");
  // A new listing ends the one in progress.
  EXPECT_NE(Op(u"listIni", Path("*.dat")), u"_EOF_");
  EXPECT_NE(Op(u"listIni", Path("other.*")), u"_EOF_");
  EXPECT_EQ(Op(u"listNext"), u"_EOF_");
}

TEST_F(SysFile, DeleteClosesTheOpenFileAndCountsWhatItRemoved) {
  dir_.Write("a.tmp", Le(u"a"));
  dir_.Write("b.tmp", Le(u"b"));
  dir_.Write("keep.txt", "k");
  // a.tmp is open while the pattern removes it. The later write must find no open file and must
  // not bring a.tmp back.
  Op(u"open", Path("a.tmp"));
  EXPECT_EQ(Op(u"delete", Path("*.tmp")), u"2");
  EXPECT_EQ(Op(u"read"), u"");
  Op(u"write", u"lost");
  EXPECT_FALSE(dir_.Exists("a.tmp"));
  EXPECT_TRUE(dir_.Exists("keep.txt"));
  EXPECT_EQ(Op(u"delete", Path("*.tmp")), u"0");
}

TEST_F(SysFile, RenameAnswersOneOrZeroAndCreateDirMakesEveryLevel) {
  dir_.Write("r.txt", "r");
  // The new name travels in the option argument, the same place that holds the append flag or the
  // line end in other modes.
  EXPECT_EQ(Op(u"rename", Path("r.txt"), Path("s.txt").c_str()), u"1");
  EXPECT_TRUE(dir_.Exists("s.txt"));
  EXPECT_EQ(Op(u"rename", Path("r.txt"), Path("t.txt").c_str()), u"0");

  // None of x, y and z exists yet, so one call has to make all three.
  EXPECT_EQ(Op(u"createDir", Path("x/y") + u"/z"), u"");
  EXPECT_TRUE(dir_.Exists("x/y/z"));
  EXPECT_EQ(Op(u"createDir"), u"");
  EXPECT_EQ(Op(u"Open", Path("s.txt")), u"");  // modes are case-sensitive
  EXPECT_EQ(Op(u"read"), u"");
  EXPECT_EQ(SysFileOp(api_.Tbl(), nullptr, nullptr, nullptr, &st_), std::u16string(u""));
}

}  // namespace
