// The source document's text model: runs, lines, editing primitives, undo, self-tests.
#include <gtest/gtest.h>

#include "support/TestText.h"
#include "zfrn/windows/editor/SrcDoc.h"
#include "zfrn/windows/frame/FrnSelfTests.h"
#include "zfrn/xml/SelfTest.h"

namespace {

// Fills a document with text, edits it by position and reads it back as lines, runs or one string.
// Positions count through the whole text, with a line break taking one place, and GetText writes
// that break as CR. Edits go into an undo chain, undone ones into a redo chain that the next new
// edit empties. Breakpoint marks sit on the lines and move with them.
std::u16string Text(doc& d) { return U16(d.GetText()); }

// The line's text comes without its break: "abc" gives "abc" here and "abc\r" from Text.
std::u16string LineTxt(doc& d, int i) { return U16(d.Line(i).GetTxt()); }

// The runs of a text cut with the document's reserved words, as "kind:text" items.
std::vector<std::pair<int, std::u16string>> Cut(const char16_t* text) {
  static doc2 words;  // only for its reserved-word table
  std::vector<std::pair<int, std::u16string>> out;
  const int end = static_cast<int>(TxtLen(text));
  for (int p = 0; p < end;) {
    elm r(&words.Words());
    // Cut moves p past the run it takes. The loop relies on this, as a run that took nothing would
    // keep it going forever.
    r.Cut(&p, end, text);
    out.emplace_back(r.kind, r.txt);
  }
  return out;
}

}  // namespace

// The runs of each row joined together give the input again, so cutting drops nothing. What
// follows "<script" decides its kind although the run holds only the name: a plain > gives 2, even
// after attributes, and /> gives 1.
TEST(SrcDocCut, RunsByRule) {
  using Runs = std::vector<std::pair<int, std::u16string>>;
  struct Row { const char16_t* in; Runs want; const char* note; } rows[] = {
      {u"\t\tx", {{9, u"\t\t"}, {0, u"x"}}, "TABs then text"},
      {u"<grp dim=\"1\">", {{1, u"<grp"}, {0, u" dim="}, {6, u"\"1\""}, {0, u">"}}, "tag, text, string"},
      {u"<script>", {{2, u"<script"}, {0, u">"}}, "opening script tag"},
      {u"<script lang=\"x\">", {{2, u"<script"}, {0, u" lang="}, {6, u"\"x\""}, {0, u">"}}, "attribute before >"},
      {u"<script/>", {{1, u"<script"}, {0, u"/>"}}, "closed by / and > stays a tag"},
      {u"</script>", {{3, u"</script"}, {0, u">"}}, "closing script tag"},
      {u"<?xml ", {{1, u"<?xml"}, {0, u" "}}, "processing instruction"},
      {u"a /* b */", {{0, u"a "}, {0, u"/*"}, {0, u" b "}, {0, u"*/"}}, "comment marks are runs of their own"},
      {u"x // note\t", {{0, u"x "}, {5, u"// note"}, {9, u"\t"}}, "line comment to the TAB"},
      {u"\"a\\\"b\" c", {{6, u"\"a\\\"b\""}, {0, u" c"}}, "escaped quote stays inside the string"},
      {u"return;", {{0, u"return;"}}, "no character after the delimiter: not a word"},
      {u"return;x", {{4, u"return"}, {0, u";x"}}, "a word needs one more character"},
      {u"a=var x", {{0, u"a="}, {4, u"var"}, {0, u" x"}}, "word after a delimiter ends the plain run"},
      {u"avar x", {{0, u"avar x"}}, "inside a name it is no word"},
      {u"getXml2(a)", {{4, u"getXml2"}, {0, u"(a)"}}, "longer name after a shorter prefix"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(Cut(r.in), r.want);
  }
}

// CR LF and LF CR each count as one break, so "a\n\r\r\nb" has two breaks and one empty line
// between them. The empty last line is added only when the text does not already end in a break.
TEST(SrcDocText, LineBreaksAndTrailingLine) {
  struct Row { const char16_t* in; std::vector<std::u16string> lines; const char* note; } rows[] = {
      {u"abc", {u"abc", u""}, "a trailing empty line is added"},
      {u"\r\nabc", {u"", u"abc", u""}, "CR LF first gives an empty first line"},
      {u"a\n\r\r\nb", {u"a", u"", u"b", u""}, "LF CR then CR LF"},
      {u"a\rb\nc\r", {u"a", u"b", u"c", u""}, "CR and LF alone"},
      {u"a\r\r", {u"a", u"", u""}, "empty last line already there"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    doc2 d;
    d.SetText(r.in, nullptr, 0);
    ASSERT_EQ(d.LineCount(), static_cast<int>(r.lines.size()));
    for (int i = 0; i < d.LineCount(); ++i) EXPECT_EQ(LineTxt(d, i), r.lines[static_cast<size_t>(i)]);
  }
  doc2 d;
  d.SetText(u"abc", nullptr, 0);
  EXPECT_EQ(Text(d), u"abc\r");
  EXPECT_EQ(d.TextLen(), 4);
  EXPECT_EQ(d.GetChrAt(3), 13);
  EXPECT_EQ(d.GetChrAt(4), 0);
  EXPECT_EQ(d.GetChrAt(99), 0);
  // An empty text leaves no lines at all, not even the trailing one, and GetText then gives null
  // instead of an empty string.
  d.SetText(u"", nullptr, 0);
  EXPECT_EQ(d.LineCount(), 0);
  EXPECT_EQ(d.GetText(), nullptr);
  d.SetText(nullptr, nullptr, 0);
  EXPECT_EQ(d.GetText(), nullptr);
}

TEST(SrcDocText, BreakpointsOnlyInsideScripts) {
  doc2 d;
  const int marks[] = {1, 1, 1, 1};
  d.SetText(u"<pag>\r<script>\rvar x;\r</script>", marks, 4);
  int* m = nullptr;
  int n = 0;
  d.GetTextBreaks(&m, &n);
  ASSERT_EQ(n, 5);
  // Four marks were given for five lines. Those on the opening script line and the line after it
  // count; those on "<pag>" and on the closing script line do not.
  EXPECT_EQ(std::vector<int>(m, m + n), (std::vector<int>{0, 1, 1, 0, 0}));
  // The array belongs to the caller, who must free it with delete[].
  delete[] m;
}

// The marks are read from the lines themselves, because GetTextBreaks reports none outside a
// script.
TEST(SrcDocEdit, BreakpointsFollowTheirLines) {
  doc2 d;
  const int marks[] = {0, 1};
  d.SetText(u"aa\rbb", marks, 2);
  // Position 3 is the first b, as the break takes position 2. The new empty line gets no mark, and
  // the mark goes on with "bb".
  d.InsChrAt(3, u'\r');  // a CR at the start of the marked line
  EXPECT_EQ(LineTxt(d, 2), u"bb");
  EXPECT_EQ(d.Line(1).mark, 0);
  EXPECT_EQ(d.Line(2).mark, 1);
  d.DelAt(2, 1);  // join the first two lines
  EXPECT_EQ(LineTxt(d, 0), u"aa");
  EXPECT_EQ(LineTxt(d, 1), u"bb");
  EXPECT_EQ(d.Line(1).mark, 1);
  d.SetChrAt(2, u'x');  // the break becomes a letter: one line
  EXPECT_EQ(LineTxt(d, 0), u"aaxbb");
  EXPECT_EQ(d.LineCount(), 2);
}

TEST(SrcDocEdit, LineFeedIsALineBreakToo) {
  doc2 d;
  d.SetText(u"abcd", nullptr, 0);
  d.InsChrAt(2, u'\n');  // nothing after the break may be lost
  EXPECT_EQ(LineTxt(d, 0), u"ab");
  EXPECT_EQ(LineTxt(d, 1), u"cd");
}

TEST(SrcDocEdit, InsertingPastTheEndFillsWithSpaces) {
  doc2 d;
  d.InsChrAt(3, u'x');  // no lines yet: rebuilt
  EXPECT_EQ(LineTxt(d, 0), u"   x");
  // The text is now "   x\r", 5 long, so position 6 is one past its end and one space is filled in
  // before "yz".
  d.InsTxtAt(6, u"yz");
  EXPECT_EQ(Text(d), u"   x\r yz\r");
}

TEST(SrcDocUndo, ReplaceSelectionUndoRedo) {
  doc2 d;
  d.SetText(u"hello world", nullptr, 0);
  d.Select(6, 11);
  EXPECT_EQ(U16(d.GetSelText()), u"world");
  d.ReplaceSel(u"there", 1);
  EXPECT_EQ(LineTxt(d, 0), u"hello there");
  EXPECT_EQ(d.Caret(), 11);
  // One Undo takes back the whole replacement, both the removed "world" and the inserted "there".
  ASSERT_EQ(d.Undo(), 1);
  EXPECT_EQ(LineTxt(d, 0), u"hello world");
  EXPECT_EQ(d.History().RedoCount(), 1);
  ASSERT_EQ(d.Redo(), 1);
  EXPECT_EQ(LineTxt(d, 0), u"hello there");
  d.Undo();
  d.Select(0, 5);
  d.DelSel();  // a new edit empties the redo chain
  EXPECT_EQ(d.History().RedoCount(), 0);
  EXPECT_EQ(LineTxt(d, 0), u" world");
  d.Undo();
  EXPECT_EQ(LineTxt(d, 0), u"hello world");
  // Nothing is left to undo: the replacement was undone earlier and its redo was thrown away by
  // DelSel. The Redo below brings back the deletion.
  EXPECT_EQ(d.Undo(), 0);
  EXPECT_EQ(d.Redo(), 1);
}

TEST(SrcDocUndo, LongHistoryIsFreedWithoutRecursion) {
  auto* list = new LstEvnXml;
  for (int i = 0; i < 200000; ++i) list->Add(0, i, u'x', 0);
  EXPECT_EQ(list->UndoCount(), 200000);
  // No expectation follows; getting past the delete is the check.
  delete list;  // would overflow the stack if each event deleted the next recursively
}

TEST(SrcDocSelection, ClampedToTheText) {
  doc2 d;
  d.SetText(u"abc", nullptr, 0);
  // The text is "abc\r", so the end is cut from 99 to 4 and the selection takes in the final
  // break. After the deletion the text still ends in a break.
  d.Select(2, 99);
  EXPECT_EQ(U16(d.GetSelText()), u"c\r");
  EXPECT_EQ(d.DelSel(), 1);
  EXPECT_EQ(Text(d), u"ab\r");
  d.Select(1, 1);
  EXPECT_EQ(d.GetSelText(), nullptr);
  EXPECT_EQ(d.DelSel(), 0);
  d.MoveToLine(1);
  EXPECT_EQ(d.Caret(), 3);
  EXPECT_EQ(d.HasSel(), 0);
}

// A compacted text must reach the same column with stops every three. In "abcd   \t" the spaces
// lead from 4 to 7 and the TAB to 9; in "abcd\t\t" the TABs lead to 6 and then 9. An undo event is
// recorded only when the text gets shorter.
TEST(SrcDocTabs, CompactionRules) {
  struct Row { const char16_t* in; const char16_t* out; int recorded; const char* note; } rows[] = {
      {u"ab \t", u"ab\t\t", 0, "one space becomes one TAB: nothing shorter, no event"},
      {u"abcd   \t", u"abcd\t\t", 1, "three spaces from column 4 become one TAB"},
      {u"\t\t", u"\t\t", 0, "TABs alone stay"},
      {u"a  b\t", u"a  b\t", 0, "a letter closes the run"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    doc2 d;
    // A copy that can be written to, since CompactTabs changes the text in place.
    std::u16string t = r.in;
    EXPECT_EQ(d.CompactTabs(t.data(), 1), r.recorded);
    EXPECT_EQ(U16(t.c_str()), r.out);
    EXPECT_EQ(d.History().UndoCount(), r.recorded);
  }
}

TEST(SrcDocColumns, TabStopsEveryThreeColumns) {
  doc2 d;
  d.SetText(u"\tx\r ab\t\ty", nullptr, 0);
  EXPECT_EQ(d.ColToPos(0, 0), 0);
  EXPECT_EQ(d.ColToPos(2, 0), 0);  // inside the TAB
  EXPECT_EQ(d.ColToPos(3, 0), 1);
  EXPECT_EQ(d.ColToPos(50, 0), 2);  // past the end: the line's end
  int col, line;
  d.PosToCol(8, &col, &line);  // after both TABs of line 1
  EXPECT_EQ(line, 1);
  EXPECT_EQ(col, 9);
  d.PosToCol(7, &col, &line);  // after the first one
  EXPECT_EQ(col, 6);
}

TEST(SrcDocTemplate, FiftySixLinesWithoutFinalBreak) {
  doc2 d;
  d.NewPagTxt();
  ASSERT_EQ(d.LineCount(), 56);
  int sum = 0;
  for (int i = 0; i < 56; ++i) sum += d.Line(i).Len();
  // 56 lines have 55 breaks between them, because the template's last line carries none.
  EXPECT_EQ(d.TextLen(), 55 + sum);
  const std::u16string t = Text(d);
  EXPECT_NE(t.back(), 13);
  EXPECT_EQ(LineTxt(d, 1), u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" roles=\"\" tit=\"Title\">");
  EXPECT_EQ(LineTxt(d, 15), u"\t\tparam(0) = ");
  EXPECT_EQ(LineTxt(d, 55), u"</pag>");
  EXPECT_EQ(d.Line(10).runs[0].kind, kRunScriptOpen);
  EXPECT_EQ(d.Line(54).runs[1].kind, kRunScriptClose);
  int* m = nullptr;
  int n = 0;
  d.GetTextBreaks(&m, &n);
  EXPECT_EQ(std::count(m, m + n, 1), 0);
  delete[] m;
  d.Line(18).mark = 1;
  d.Line(5).mark = 1;
  d.GetTextBreaks(&m, &n);
  EXPECT_EQ(m[18], 1);
  EXPECT_EQ(m[5], 0);
  delete[] m;
}

TEST(SrcDocSelfTest, AllChecksPass) {
  // The two results run opposite ways: TestDocChecks gives 0 when all is well, TestDoc gives 1.
  EXPECT_EQ(TestDocChecks(0), 0);
  EXPECT_EQ(TestDoc(), 1);
}

TEST(SrcDocSelfTestDeathTest, AFailingCheckEndsTheProcess) {
  // The call ends the process instead of returning, so it has to run as a death test, in a process
  // of its own.
  EXPECT_EXIT(TestDoc(23), testing::ExitedWithCode(1), "");
}

TEST(SrcDocSelfTest, BatteryRunsTheEditorTest) {
  InstallSelfTests();
  EXPECT_EQ(RunSelfTest(4), 1);  // schema tests, editor document, dates
}
