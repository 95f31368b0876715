// The table fed by a scripted row provider: loads, headings, fetching forwards and
// backwards, search indexes, the write-back trees and the binding's life.
#include <deque>

#include "shared/ztext.h"
#include "tests/controls_table/TblFixture.h"

namespace {

// Answers from a queue of XML texts, in the three-level form the table reads; every
// request is kept as its children's texts joined by "|".
struct Script {
  // Answers are used from the front, one per request. Assigning a new list in a test drops
  // whatever was left over.
  std::deque<std::u16string> answers;
  std::vector<std::u16string> requests;
  // The user pointer is the fixture's Script, as handed over in Bind. The result is always 1: an
  // exhausted queue leaves the answer tree untouched and does not signal a failure.
  static int Provide(void* user, EXml* req, EXml* ans) {
    auto* s = static_cast<Script*>(user);
    std::u16string r;
    for (size_t i = 0; req && i < req->GetChildCount(nullptr); ++i)
      r += (i ? u"|" : u"") + std::u16string(req->GetChildAt(i)->GetVal());
    s->requests.push_back(r);
    if (s->answers.empty()) return 1;
    // The text is copied because pop_front destroys the element that front refers to.
    const std::u16string a = s->answers.front();
    s->answers.pop_front();
    if (!a.empty()) {
      EXPECT_TRUE(ParseInto(ans, a));
    }
    return 1;
  }
};

// An answer of columns and rows: columns id:type pairs, rows of cells.
std::u16string Answer(std::vector<std::pair<std::u16string, int>> cols, std::vector<std::vector<std::u16string>> rows,
                      int pos = 4, int first = 1, int last = 1, const std::u16string& claimed = u"") {
  // Numbers go into the answer as decimal texts.
  auto num = [](long long v) { return FromUtf8(std::to_string(v)); };
  std::u16string ids = u"<i>", types = u"<t>";
  for (auto& [id, t] : cols) {
    ids += u"<c>" + id + u"</c>";
    types += u"<c>" + num(t) + u"</c>";
  }
  // The data part opens with four children (i, t, u and n) before the first row. The counts and
  // positions further down include these four.
  std::u16string t = u"<a><d>" + ids + u"</i>" + types + u"</t><u/><n/>";
  for (auto& r : rows) {
    t += u"<r>";
    for (auto& c : r) t += u"<c>" + c + u"</c>";
    t += u"</r>";
  }
  // The claimed child count is the rows plus the four leading children, so two rows give 6, unless
  // the test claims another number. The position is offset in the same way: 4 is the first row and
  // 5 the second. The last two values tell whether the data's first and last rows have been
  // reached; 0 leaves that end open for fetching.
  t += u"</d><s><z><c/><c>" + (claimed.empty() ? num(static_cast<long long>(rows.size()) + 4) : claimed) + u"</c><c>" +
       num(static_cast<long long>(cols.size())) + u"</c><c>" + num(pos) + u"</c><c>" + num(first) + u"</c><c>" +
       num(last) + u"</c></z></s></a>";
  return t;
}

class TblSourceTest : public TblTest {
public:
  // The control keeps the address of the handle, not just its value: the last test sees it cleared
  // when the table goes. The handle therefore has to outlive the binding, which is why it is a
  // fixture member.
  int Bind(const zchar* headings = nullptr) {
    return ctl->SetDataSrc(headings, &script, &Script::Provide, &handle);
  }
  std::u16string Cell(int row, const zchar* col) { return Stored(FromUtf8(std::to_string(row)).c_str(), col); }
  Script script;
  BotonVrt* handle = nullptr;
};

TEST_F(TblSourceTest, HeadingsNameTheColumnsAndAmpersandStartsAgain) {
  Apply({});
  script.answers = {Answer({{u"code", 0}, {u"name", 2}}, {{u"ann", u"10"}, {u"bob", u"20.5"}})};
  // The ampersand moves back to the first column, so Key replaces Code while Name stays on the
  // second. The blanks after Key are dropped.
  EXPECT_EQ(Bind(u"Code,Name,&,Key  "), 1);
  EXPECT_EQ(handle, ctl) << "the out pointer gets the control";
  EXPECT_EQ(script.requests, std::vector<std::u16string>{u"1"}) << "the first load";
  EXPECT_EQ(LineCell(Lines(), 0, ObjTbl::kColCaption), u"Key");
  EXPECT_EQ(LineCell(Lines(), 1, ObjTbl::kColCaption), u"Name");
  EXPECT_EQ(LineCell(Lines(), 1, ObjTbl::kColType), u"1") << "answer type 2 is a number";
  EXPECT_EQ(F(TblPeek::kColCount), 2);
  EXPECT_EQ(F(TblPeek::kRowCount), 2);
  EXPECT_EQ(Cell(1, u"name"), u"21") << "the answer gives no decimals: 0";
  EXPECT_EQ(Cell(1, u"code"), u"bob");
}

TEST_F(TblSourceTest, AnEmptyFirstAnswerShowsOneRowAndFetchesNothingAtTheEnd) {
  Apply({});
  // No rows, but both end flags are set, so there is nothing further to ask for.
  script.answers = {Answer({{u"a", 0}}, {}, 4, 1, 1)};
  EXPECT_EQ(Bind(), 1);
  EXPECT_EQ(F(TblPeek::kRowCount), 0);
  EXPECT_EQ(F(TblPeek::kLastRow) + 1, 1) << "one empty row";
  EXPECT_EQ(TblFetchRange(ctl, 1), 0) << "the last row is loaded";
  EXPECT_EQ(script.requests.size(), 1u);
}

TEST_F(TblSourceTest, FetchingAppendsForwardsAndPrependsBackwardsInReverse) {
  Apply({});
  // Position 5 makes the second row current, and both end flags are 0, so the table may fetch in
  // either direction.
  script.answers = {Answer({{u"k", 0}}, {{u"m"}, {u"n"}}, 5, 0, 0)};
  Bind();
  EXPECT_EQ(F(TblPeek::kCurRow), 1) << "the answer's position";
  script.answers = {Answer({{u"k", 0}}, {{u"o"}}, 4, 0, 1)};
  // The refused call must not use up the queued answer, since the next line needs it.
  EXPECT_EQ(TblFetchRange(ctl, 0), 0) << "before the last loaded row nothing is fetched";
  EXPECT_EQ(TblFetchRange(ctl, 1), 1);
  // The request holds the column's id, a backslash and comma, then the value in the last loaded
  // row.
  EXPECT_EQ(script.requests.back(), u"2|k\\,n") << "code 2 and the last row's key text";
  EXPECT_EQ(Cell(2, u"k"), u"o");
  EXPECT_EQ(TblFetchRange(ctl, 2), 0) << "now the last row of the data is in";
  // A backward answer lists the row nearest to the loaded ones first. The answer a, b, c in front
  // of m, n, o therefore gives c, b, a, m, n, o.
  script.answers = {Answer({{u"k", 0}}, {{u"a"}, {u"b"}, {u"c"}}, 4, 1, 0)};
  EXPECT_EQ(TblFetchRange(ctl, -1), 1);
  EXPECT_EQ(script.requests.back(), u"3|k\\,m");
  EXPECT_EQ(Cell(0, u"k"), u"c");
  EXPECT_EQ(Cell(1, u"k"), u"b");
  EXPECT_EQ(Cell(2, u"k"), u"a");
  EXPECT_EQ(Cell(3, u"k"), u"m") << "the loaded rows moved down by three";
  EXPECT_EQ(Cell(5, u"k"), u"o");
  // The current row was 1 and three rows came in above it, so 4 still points at n.
  EXPECT_EQ(F(TblPeek::kCurRow), 4);
  EXPECT_EQ(TblFetchRange(ctl, -1), 0) << "the first row is in";
}

TEST_F(TblSourceTest, CountsAreCutToWhatTheAnswerHolds) {
  Apply({});
  // The answer claims a thousand million rows and holds two. The count must follow the children
  // really there, or later row access would run past them.
  script.answers = {Answer({{u"k", 0}}, {{u"a"}, {u"b"}}, 4, 1, 1, u"1000000004")};
  Bind();
  EXPECT_EQ(F(TblPeek::kRowCount), 2);
  EXPECT_EQ(Rows()->GetChildCount(nullptr), 2u);
}

TEST_F(TblSourceTest, SearchIndexesAnswerByKindAndSearchesSendTheirValues) {
  Apply({});
  // The index groups are spliced in after the z group, replacing the 8 characters of its end and
  // the end of s. Entries at the same place in each y group belong to one index.
  std::u16string a = Answer({{u"c0", 0}, {u"c1", 0}}, {{u"x", u"y"}});
  // Two indexes by name: C1 (type 2) and c0 (type 3).
  a.replace(a.find(u"</z></s>"), 8,
            u"</z><y><c>0</c><c>2</c><c>C1</c><c>c0</c></y><y><c/><c/><c>2</c><c>3</c></y>"
            u"<y><c/><c/><c>10</c><c>8</c></y><y><c/><c/><c>2</c><c>0</c></y></s>");
  script.answers = {a};
  Bind();
  EXPECT_EQ(Str(TblSrcCellTxt(ctl, 0, 9)), u"Y");
  EXPECT_EQ(Str(TblSrcCellTxt(ctl, 2, 9)), u"N") << "past the last index";
  EXPECT_EQ(Str(TblSrcCellTxt(ctl, 0, 2)), u"number");
  EXPECT_EQ(Str(TblSrcCellTxt(ctl, 1, 5)), u"CCYY-MM-DD");
  EXPECT_EQ(Str(TblSrcCellTxt(ctl, 0, 6)), u"C1");
  // C1 matches column c1 without regard to case, and the only row holds y there.
  EXPECT_EQ(Str(TblSrcCellTxt(ctl, 0, 7)), u"y") << "the current row's value of the index's column";
  // Through the record commands: "-99" reads and writes the indexes.
  XmlPtr args(LinkedXml().NvoElm());
  for (const char16_t* s : {u"t", u"-99", u"1", u"9"}) args->AddChild(u"r", s);
  XmlPtr rec(LinkedXml().NvoElm());
  ctl->WriteValRec(rec.get(), nullptr, 0, 2, args.get());
  EXPECT_EQ(Str(rec->GetVal()), u"Y");
  // A row number of 0 stores a search value for the first index; the -99 call below sends the
  // search.
  TblSaveSrcRow(ctl, 0, u"ab");
  script.answers = {Answer({{u"c0", 0}}, {{u"found"}})};
  TblSaveSrcRow(ctl, -99, nullptr);
  // Each index contributes its column's own id and its value, so C1 is sent as c1, and c0, which
  // was given no value, ends in an empty text.
  EXPECT_EQ(script.requests.back(), u"6|c1,ab,c0,");
  EXPECT_EQ(Cell(0, u"c0"), u"found");
}

TEST_F(TblSourceTest, WriteBackTreesForUpdateAndDelete) {
  Apply({});
  // Position 5 makes the second row current, so the trees below carry 3 and 4 and not the first
  // row's values.
  script.answers = {Answer({{u"a", 0}, {u"b", 0}}, {{u"1", u"2"}, {u"3", u"4"}}, 5)};
  Bind();
  XmlPtr mode(LinkedXml().NvoElm()), out(LinkedXml().NvoElm());
  auto texts = [](EXml* e) {
    std::vector<std::u16string> v;
    for (size_t i = 0; i < e->GetChildCount(nullptr); ++i) v.push_back(e->GetChildAt(i)->GetVal());
    return v;
  };
  // Mode 1 builds the update tree, led by 7, and mode 2 the delete tree, led by 8. Mode 3 is
  // refused with 0 and must leave the output empty.
  mode->AddChild(u"r", u"1");
  EXPECT_EQ(ctl->WriteRowsXml(mode.get(), out.get()), 1);
  EXPECT_EQ(texts(out.get()), (std::vector<std::u16string>{u"7", u"2", u"0", u"", u"3", u"4"}));
  mode->GetChildAt(0)->SetVal(u"2");
  // A fresh output tree keeps the children of the previous call out of the comparison.
  out.reset(LinkedXml().NvoElm());
  EXPECT_EQ(ctl->WriteRowsXml(mode.get(), out.get()), 1);
  EXPECT_EQ(texts(out.get()), (std::vector<std::u16string>{u"8", u"2", u"3", u"4"}));
  mode->GetChildAt(0)->SetVal(u"3");
  out.reset(LinkedXml().NvoElm());
  EXPECT_EQ(ctl->WriteRowsXml(mode.get(), out.get()), 0);
  EXPECT_EQ(out->GetChildCount(nullptr), 0u);
}

TEST_F(TblSourceTest, UnbindingStopsTheSourceAndAGoingTableClearsTheHandle) {
  Apply({});
  // Both ends are left open, so the later refusals come from the unbinding and not from having
  // reached the end of the data.
  script.answers = {Answer({{u"k", 0}}, {{u"a"}}, 4, 0, 0)};
  Bind();
  BotonVrt* other = nullptr;
  // Unbinding is matched by the handle's address: a different one leaves the binding in place.
  EXPECT_EQ(ctl->SetDataSrc(nullptr, nullptr, nullptr, &other), 0) << "another binding's unbinding";
  script.answers = {Answer({{u"k", 0}}, {{u"b"}})};
  EXPECT_EQ(TblReqPage(ctl, 0), 1) << "still bound";
  EXPECT_EQ(ctl->SetDataSrc(nullptr, nullptr, nullptr, &handle), 0);
  // The request count is taken after the unbinding, so any later call to the provider would show.
  const size_t asked = script.requests.size();
  EXPECT_EQ(TblReqPage(ctl, 0), 0);
  EXPECT_EQ(TblFetchRange(ctl, -1), 0);
  EXPECT_EQ(script.requests.size(), asked) << "no call after the unbinding";
  EXPECT_EQ(handle, ctl) << "the unbinding never writes the handle";
  // The table is bound again so that there is a live handle to clear. The queue is empty here, and
  // the provider then leaves its answer blank.
  Bind();
  Drop();
  EXPECT_EQ(handle, nullptr) << "the provider's handle is cleared when the table goes";
}

}  // namespace
