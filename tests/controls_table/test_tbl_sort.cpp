// Sorting the table's numbered rows: by one column with its toggle, by column and order
// pairs (against Python's sorted), and what it leaves alone.
#include <random>

#include "shared/ztext.h"
#include "tests/controls_table/PyOracle.h"
#include "tests/controls_table/TblFixture.h"

namespace {

// The parameters of a sort command: two leading children, then the texts given.
XmlPtr Params(std::initializer_list<const char16_t*> texts) {
  // The sort keys start at the third child, after these two.
  XmlPtr p(LinkedXml().NvoElm());
  p->AddChild(u"r", u"tbl");
  p->AddChild(u"r", u"sort");
  for (const char16_t* t : texts) p->AddChild(u"r", t);
  return p;
}

class TblSortTest : public TblTest {
public:
  // The column's stored values from row 0 on, as many as asked.
  std::vector<std::u16string> Column(const zchar* col, int n) {
    // Rows are asked for by number as text. A row that holds no value comes back as "(null)",
    // which the toggle test relies on.
    std::vector<std::u16string> out;
    for (int i = 0; i < n; ++i) out.push_back(Stored(FromUtf8(std::to_string(i)).c_str(), col));
    return out;
  }
  // The column is given twice, as an argument and as the first key text. Order "1" is ascending,
  // "2" descending, and "0" switches between them.
  int Reorder(const zchar* col, const char16_t* order) {
    XmlPtr p = Params({col, order});
    return ctl->SortRows(u"t", u"reorder", col, p.get());
  }
};

using Vals = std::vector<std::u16string>;

TEST_F(TblSortTest, NumbersByValueAndTextsWithoutCase) {
  Apply({Col({{u"id", u"n"}, {u"type", u"number"}}), Col({{u"id", u"s"}})}, {{u"id", u"t"}});
  // Compared as texts these numbers would come out as 10, 100, 9, so the expected 9, 10, 100 shows
  // the column's type at work.
  Load(u"<d><r n='10' s='b'/><r n='9' s='A'/><r n='100' s='a'/></d>");
  EXPECT_EQ(Reorder(u"n", u"1"), 1);
  EXPECT_EQ(Column(u"n", 3), (Vals{u"9", u"10", u"100"}));
  EXPECT_EQ(Column(u"s", 3), (Vals{u"A", u"b", u"a"})) << "rows move whole";
  // This sort starts from the order the first one left: A, b, a. A and a are equal without case,
  // so A stays ahead only because the sort is stable.
  EXPECT_EQ(Reorder(u"s", u"1"), 1);
  EXPECT_EQ(Column(u"s", 3), (Vals{u"A", u"a", u"b"})) << "A and a before b, in their order";
}

TEST_F(TblSortTest, OrderZeroTogglesAndTheAppendableRowStaysLast) {
  Apply({Col({{u"id", u"n"}, {u"type", u"number"}})}, {{u"id", u"t"}});
  Load(u"<d><r n='2'/><r n='3'/><r n='1'/></d>");
  ASSERT_EQ(F(TblPeek::kAutoAppend), 1);
  // Three rows are loaded; the fourth is the appendable one, seen as "(null)" at the end of both
  // expected orders.
  ASSERT_EQ(F(TblPeek::kRowCount), 4);
  const Vals asc = {u"1", u"2", u"3", u"(null)"}, desc = {u"3", u"2", u"1", u"(null)"};
  for (const Vals* want : {&asc, &desc, &asc}) {
    Reorder(u"n", u"0");
    EXPECT_EQ(Column(u"n", 4), *want);
  }
  // After an ascending sort of the first column the field holds 1; the explicit descending sort
  // below leaves 0, so the field tells the two directions apart.
  EXPECT_EQ(F(TblPeek::kLastSortCol), 1);
  Reorder(u"n", u"2");
  EXPECT_EQ(Column(u"n", 4), desc);
  EXPECT_EQ(F(TblPeek::kLastSortCol), 0);
}

TEST_F(TblSortTest, DatesSortByTheirDays) {
  Apply({Col({{u"id", u"d"}, {u"type", u"date"}, {u"fmt", u"DD/MM/CCYY"}})}, {{u"id", u"t"}});
  // In the column's display format the texts would sort as 05/03/2024, 20/01/2024, 31/12/2023,
  // which is a different order from the days.
  Load(u"<d><r d='2024-03-05'/><r d='2023-12-31'/><r d='2024-01-20'/></d>");
  Reorder(u"d", u"1");
  EXPECT_EQ(Column(u"d", 3), (Vals{u"2023-12-31", u"2024-01-20", u"2024-03-05"}));
}

TEST_F(TblSortTest, RecordTablesAndOtherIdsChangeNothing) {
  Apply({Col({{u"id", u"n"}}), Rec({{u"id", u"a"}}), Rec({{u"id", u"b"}})}, {{u"id", u"t"}});
  Load(u"<d z_setData='byRenName'><a n='2'/><b n='1'/></d>");
  // The command reports 1 although a table with several record kinds keeps its rows where they
  // are, so the result alone does not prove a sort.
  EXPECT_EQ(Reorder(u"n", u"1"), 1);
  EXPECT_EQ(Stored(u"a", u"n"), u"2");
  Apply({Col({{u"id", u"n"}})}, {{u"id", u"t"}});
  Load(u"<d><r n='2'/><r n='1'/></d>");
  XmlPtr p = Params({u"n", u"1"});
  EXPECT_EQ(ctl->SortRows(u"other", u"reorder", u"n", p.get()), 0);
  EXPECT_EQ(Column(u"n", 2), (Vals{u"2", u"1"}));
  // An unknown column still gives 1, whereas another table's id gives 0; neither moves a row.
  EXPECT_EQ(ctl->SortRows(u"t", u"reorder", u"nosuch", p.get()), 1);
  EXPECT_EQ(Column(u"n", 2), (Vals{u"2", u"1"}));
}

// 200 generated rows by (city, ascending) then (amount, descending), as Python sorts them.
TEST_F(TblSortTest, KeyPairsMatchPythonsSorted) {
  Apply({Col({{u"id", u"id"}}), Col({{u"id", u"city"}}), Col({{u"id", u"amount"}, {u"type", u"number"}})},
        {{u"id", u"t"}, {u"nren", u"fixed"}});
  // Lima and Bern come in two spellings, so the result is right only if case is ignored and rows
  // with equal keys keep their order.
  const char* cities[] = {"Lima", "lima", "Oslo", "Bern", "bern", "Quito", "Accra"};
  // The fixed seed repeats the same rows on each run, so a failure can be reproduced.
  std::mt19937 rng(112);
  std::u16string xml = u"<d>";
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) {
    const std::string city = cities[rng() % 7];
    const std::string amount = std::to_string(rng() % 40) + "." + std::to_string(rng() % 10);
    xml += FromUtf8("<r id='" + std::to_string(i) + "' city='" + city + "' amount='" + amount + "'/>");
    // Python splits this line at blanks, so neither cities nor amounts may contain one.
    lines.push_back(std::to_string(i) + " " + city + " " + amount);
  }
  Load(xml + u"</d>");
  // In these pairs 0 is ascending and 1 descending, unlike the codes used by Reorder. The column
  // argument "x" of the call below names no column of the table; the keys come from the pairs.
  XmlPtr p = Params({u"city", u"0", u"amount", u"1"});
  EXPECT_EQ(ctl->SortRows(u"t", u"sort", u"x", p.get()), 1);
  // Python sorts by the minor key first and the major key second, relying on its stable sort. Rows
  // equal in both keys keep their generated order, even with reverse=True, and the table must do
  // the same.
  const std::vector<std::string> want = PyOracle(
      "import sys\nfrom decimal import Decimal\n"
      "rows = [l.split() for l in open(sys.argv[1])]\n"
      "rows = sorted(rows, key=lambda r: Decimal(r[2]), reverse=True)\n"
      "rows = sorted(rows, key=lambda r: r[1].lower())\n"
      "open(sys.argv[2], 'w').write(''.join(r[0] + '\\n' for r in rows))\n",
      lines);
  ASSERT_EQ(want.size(), 200u) << "python3 gave no answer";
  std::vector<std::string> got;
  // Comparing the unique ids checks the place of every row, including those with equal keys.
  for (const std::u16string& v : Column(u"id", 200)) got.push_back(ToUtf8(v));
  EXPECT_EQ(got, want);
}

}  // namespace
