// The navigation history: the running list, the file "history" of the current folder as
// an independent reader sees it, loading hand-made files, and a folder of that name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/ztext.h"
#include "support/ApiTblDouble.h"
#include "support/TempDir.h"
#include "zfrn/elements/history/Hist.h"
#include "zfrn/windows/frame/FrnCtx.h"

namespace {

// Checks the history list in memory against the file "history" that it is kept in. HistAdd changes
// the list and writes the file, HistGet loads the file when no list exists yet, and HistFree drops
// the list so that the next use reads again. The file is always looked at from outside: a python
// script compares entries, and WriteFile makes files by hand. List, file and current folder are
// shared by the whole process, so each test starts with a freed list in its own folder.
class HistTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The frame context is global, so it is copied whole and put back later; the API double in it
    // lives only as long as this test.
    saved_ = Frn();
    Frn().api = api.Tbl();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    HistFree();
    HistRecNext = 0;
  }
  void TearDown() override {
    HistFree();
    std::filesystem::current_path(old_);
    Frn() = saved_;
  }
  // A missing list and an empty one both come back empty, so a test that must tell them apart
  // looks at HistLst itself.
  std::vector<std::u16string> List() { return HistLst ? HistLst->Items : std::vector<std::u16string>{}; }
  // The file as python reads it: 0 when it holds exactly these entries.
  int PyCheck(const std::vector<std::string>& entries) {
    // Single quotes let the shell pass backslashes unchanged, as in ventas\pedido; an entry must
    // therefore hold no single quote.
    std::string cmd = std::string(ZELV_PYTHON) + " " + ZELV_TOOLBAR_TEST_DIR + "/hist_check.py '" +
                      dir.Sys("history") + "'";
    for (const auto& e : entries) cmd += " '" + e + "'";
    return std::system(cmd.c_str());
  }
  // Writes each 16-bit character low byte first and no mark in front, so "A" becomes the bytes 65
  // and 0. Opening the stream replaces the earlier content.
  void WriteFile(const std::u16string& text) {
    std::ofstream f(dir.Sys("history"), std::ios::binary);
    for (zchar c : text) f.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
  }

  ApiTblDouble api;
  TempDir dir;
  FrnCtx saved_;
  std::filesystem::path old_;
};

TEST_F(HistTest, FileHoldsTheEntriesMostRecentFirstWithoutAMark) {
  HistAdd(u"_pag2");
  HistAdd(u"ventas\\pedido");
  HistAdd(u"_pag2");
  EXPECT_EQ(List(), (std::vector<std::u16string>{u"_pag2", u"ventas\\pedido"}))
      << "a name opened twice appears once, at the front";
  EXPECT_EQ(PyCheck({"_pag2", "ventas\\pedido"}), 0);
  HistAdd(u"\u00f1and\u00fa");
  EXPECT_EQ(PyCheck({"\u00f1and\u00fa", "_pag2", "ventas\\pedido"}), 0);
}

TEST_F(HistTest, TheFileKeepsTwentyAndTheListAll) {
  std::vector<std::string> want;
  for (int i = 1; i <= 21; ++i) HistAdd(FromUtf8("p" + std::to_string(i)).c_str());
  // Counts from p21 down to p2, which is twenty names with the latest first; p1 is the one
  // missing.
  for (int i = 21; i >= 2; --i) want.push_back("p" + std::to_string(i));
  EXPECT_EQ(PyCheck(want), 0) << "the 21st name drops the oldest from the file";
  ASSERT_EQ(List().size(), 21u) << "but not from the running list";
  EXPECT_EQ(List().back(), u"p1");
}

TEST_F(HistTest, EmptyTextChangesNothingButRewritesTheFile) {
  HistAdd(u"a");
  // With the file gone, the python check at the end can pass only if a call with empty text wrote
  // it anew.
  std::filesystem::remove(dir.Sys("history"));
  HistAdd(u"");
  HistAdd(nullptr);
  EXPECT_EQ(List(), std::vector<std::u16string>{u"a"});
  EXPECT_EQ(PyCheck({"a"}), 0);
}

TEST_F(HistTest, MissingFileIsCreatedEmptyAtTheFirstUse) {
  EXPECT_EQ(HistLst, nullptr) << "no list before it is used";
  ASSERT_NE(HistGet(), nullptr);
  EXPECT_TRUE(List().empty());
  EXPECT_TRUE(std::filesystem::exists(dir.Sys("history")));
  EXPECT_EQ(std::filesystem::file_size(dir.Sys("history")), 0u);
}

// In "A\r\r\r" the first CR ends "A", the second is taken as the first character of the next entry
// and the third ends it, which gives "A" and "\r".
TEST_F(HistTest, LoadingTakesEntriesUpToEachCr) {
  struct Case {
    std::u16string file;
    std::vector<std::u16string> want;
    const char* note;
  } cases[] = {
      {u"A\rB\rA\rC\r", {u"A", u"B", u"C"}, "a later copy of the first entry is dropped"},
      {u"B\rA\rA\r", {u"B", u"A", u"A"}, "other repeats are kept"},
      {u"A\rB", {u"A"}, "text after the last CR is no entry"},
      {u"\rX\r", {u"\rX"}, "a CR first in the file belongs to the first entry"},
      {u"A\r\r\r", {u"A", u"\r"}, "the character after a CR always belongs to the next entry"},
      {std::u16string(u"\0A\r", 3), {}, "a NUL first: nothing"},
      {u"", {}, "an empty file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // Without this the list of the case before would stay loaded and the new file would not be
    // read.
    HistFree();
    WriteFile(c.file);
    HistGet();
    EXPECT_EQ(List(), c.want);
  }
}

TEST_F(HistTest, AnOddByteAtTheEndIsIgnored) {
  {
    std::ofstream f(dir.Sys("history"), std::ios::binary);
    // Five bytes: "A" and the CR take two each, and the lone "B" is half a character.
    f.write("A\0\r\0B", 5);
  }
  HistGet();
  EXPECT_EQ(List(), std::vector<std::u16string>{u"A"});
}

TEST_F(HistTest, AFolderNamedHistoryStaysUntouched) {
  // The folder takes the file's name, so the history cannot be written while the list in memory
  // still can grow.
  std::filesystem::create_directory(dir.Sys("history"));
  {
    std::ofstream f(dir.Sys("history/keep.txt"));
    f << "kept";
  }
  HistAdd(u"_pag2");
  EXPECT_TRUE(std::filesystem::is_directory(dir.Sys("history")));
  std::ifstream in(dir.Sys("history/keep.txt"));
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "kept");
  EXPECT_EQ(List(), std::vector<std::u16string>{u"_pag2"}) << "the list still records the visit";
}

}  // namespace
