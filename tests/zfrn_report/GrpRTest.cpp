// The report group: settings by name, sections copied into pages with the header on each
// page, the stored pages and their values, and the page build with its print grid.
#include <string>
#include <vector>

#include "RepFixture.h"
#include "zfrn/pages/report/Header.h"

namespace {

// How often the text holds the piece.
int Count(const std::u16string& text, const std::u16string& piece) {
  // The search restarts one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  int n = 0;
  for (size_t at = text.find(piece); at != std::u16string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// A one-group report: a header line and a detail line, each 16 pixels high.
constexpr char16_t kHdrRow[] =
    u"<grp dim='-1,-1,10,20'><txt>Head</txt><br exe='hdr'/><txt>row</txt><br exe='row'/></grp>";

// ============================================================================
// Settings
// ============================================================================

TEST_F(RepTest, FreshGroupReadsItsDefaults) {
  // The template has scale 50 here, which is where the 50 of both factors comes from. A name in
  // another case, an unknown name and a null name read -1, a value none of the defaults has.
  GrpR* rep = NewRep(kHdrRow);
  const struct {
    const char16_t* name;
    int expected;
  } rows[] = {
      {u"paper", 0},   {u"sizeX", 0},     {u"sizeY", 0},    {u"borderL", 0}, {u"borderR", 0},
      {u"borderT", 0}, {u"borderB", 0},   {u"copies", 1},   {u"pagF", 1},    {u"mult", 1},
      {u"pagL", 999},  {u"pagFx", 50},    {u"pagFy", 50},   {u"landscape", 0},
      {u"collate", 0}, {u"color", 0},     {u"PAPER", -1},   {u"nothing", -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.name));
    EXPECT_EQ(rep->GetPrm(r.name), r.expected);
  }
  EXPECT_EQ(rep->GetPrm(nullptr), -1);
}

// One template scale feeds both factors, so each row checks the two axes against the same number.
// A scale of 0, an empty one and a missing one must end up alike.
TEST_F(RepTest, FactorsFollowTheTemplateScale) {
  const struct {
    const char16_t* atts;
    int pct;
    const char* note;
  } rows[] = {
      {u" scale='80' dim='0,0,10,20'", 80, "the template's own scale"},
      {u" scale='0' dim='0,0,10,20'", 50, "0 counts as 50"},
      {u" scale='' dim='0,0,10,20'", 50, "no value counts as 50"},
      {u" dim='0,0,10,20'", 50, "no scale counts as 50"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    GrpR* rep = NewRep(kHdrRow, r.atts);
    EXPECT_EQ(rep->GetPrm(u"pagFx"), r.pct);
    EXPECT_EQ(rep->GetPrm(u"pagFy"), r.pct);
  }
}

// Each row writes to a report of its own, so no value carries over from the row before. Values out
// of range are replaced rather than refused: a width of 0 reads back as 1800. Writing a factor of
// 0 gives 100, while a factor that was not written follows the template's scale.
TEST_F(RepTest, SettingsWrittenAndReadBackByName) {
  const struct {
    const char16_t* name;
    int n;
    int expected;
    const char* note;
  } rows[] = {
      {u"sizeX", 2100, 2100, "tenths of a millimetre"},
      {u"sizeX", 0, 1800, "below 1: the default width"},
      {u"sizeY", -4, 1400, "below 1: the default height"},
      {u"borderL", 105, 105, ""},
      {u"borderB", 0, 0, "a margin of 0 stays 0"},
      {u"pagFx", 100, 100, "a percentage"},
      {u"pagFy", 250, 250, ""},
      {u"pagFx", 0, 100, "below 1: 100 percent"},
      {u"pagFx", 33, 33, "rounded back"},
      {u"copies", 3, 3, ""},
      {u"copies", 0, 1, "0 copies reads 1"},
      {u"pagL", 0, 999, "unset reads 999"},
      {u"pagF", 4, 4, ""},
      {u"landscape", 1, 1, ""},
      {u"mult", 0, 1, "kept, read as 1 when 0"},
      {u"color", 2, 2, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(ToUtf8(r.name)) + " " + r.note);
    GrpR* rep = NewRep(kHdrRow);
    rep->SetPrm(r.name, r.n);
    EXPECT_EQ(rep->GetPrm(r.name), r.expected);
  }
  // Neither a name in the wrong case nor a null name may change the stored paper code, which stays
  // at its default of 0.
  GrpR* rep = NewRep(kHdrRow);
  rep->SetPrm(u"Paper", 2);
  rep->SetPrm(nullptr, 2);
  EXPECT_EQ(rep->GetPrm(u"paper"), 0) << "names are exact";
}

TEST_F(RepTest, PaperCodesSetTheirSizesOnlyInTheWholePageSetting) {
  GrpR* rep = NewRep(kHdrRow);
  // Paper code 1 overrides the 3000 by 3000 passed with it: letter is 215.9 by 279.4 mm, or 2159
  // by 2794 in tenths. The margins are taken as given, in the order left, right, top, bottom, so
  // the third one, 120, is the top.
  rep->SetRepPage(u"any", 1, 3000, 3000, 100, 110, 120, 130, 50, 0, 1, 0, 0, 1, 2, 3, 4, 1, 0,
                  u"Invoices");
  EXPECT_EQ(rep->GetPrm(u"sizeX"), 2159);
  EXPECT_EQ(rep->GetPrm(u"sizeY"), 2794);
  EXPECT_EQ(rep->GetPrm(u"borderT"), 120);
  EXPECT_EQ(rep->GetPrm(u"pagFx"), 50);
  EXPECT_EQ(rep->GetPrm(u"pagFy"), 100) << "a percentage of 0 counts as 100";
  EXPECT_EQ(rep->GetPrm(u"pagL"), 4);
  EXPECT_EQ(rep->Prompt, 1);
  ASSERT_TRUE(rep->DocName.has_value());
  EXPECT_EQ(*rep->DocName, u"Invoices");

  // A second call replaces the whole setting: the null name clears the document name of the first
  // call instead of keeping it.
  rep->SetRepPage(nullptr, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(rep->GetPrm(u"sizeX"), 2159);
  EXPECT_EQ(rep->GetPrm(u"sizeY"), 3556) << "legal";
  EXPECT_FALSE(rep->DocName.has_value());

  rep->SetRepPage(nullptr, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(rep->GetPrm(u"sizeX"), 1800) << "exactly 0: the default size";
  EXPECT_EQ(rep->GetPrm(u"sizeY"), 1400);

  // Written by name, the paper code is a plain number. Code that switches paper this way has to
  // write the width and height as well, as the print tests do for legal.
  rep->SetPrm(u"sizeX", 1000);
  rep->SetPrm(u"paper", 1);
  EXPECT_EQ(rep->GetPrm(u"paper"), 1);
  EXPECT_EQ(rep->GetPrm(u"sizeX"), 1000) << "the paper code alone leaves the sizes";
}

// ============================================================================
// Sections and pages
// ============================================================================

// Ten lines of 16 fit on a page of 32 mm at 5 units per millimetre.
void TenLinePaper(GrpR* rep) {
  // 320 tenths are 32 mm, and 32 x 5 = 160 units, which is ten lines of 16. The 5 units per
  // millimetre hold at a factor of 100, so both settings are needed, and they must be made before
  // the first section runs because pages break while sections are copied.
  rep->SetPrm(u"sizeY", 320);
  rep->SetPrm(u"pagFy", 100);
}

TEST_F(RepTest, TheHeaderRepeatsOnEveryPage) {
  GrpR* rep = NewRep(kHdrRow);
  TenLinePaper(rep);
  rep->RunSec(u"hdr");
  // With the header using one of the ten lines, 60 rows fill six pages of nine and leave six rows
  // for a seventh.
  for (int i = 0; i < 60; ++i) rep->RunSec(u"row");
  // Pages that were filled up are stored on the way to the next one. The last page is still being
  // filled, so it has to be stored by hand before its text can be read.
  rep->StorePag(rep->PagCount() - 1);
  ASSERT_EQ(rep->PagCount(), 7) << "one header and nine rows a page";
  // The sum over the pages shows that no row is lost or doubled where a page breaks; the limit of
  // nine alone would not show it.
  int rows = 0;
  for (int p = 0; p < rep->PagCount(); ++p) {
    SCOPED_TRACE(p + 1);
    ASSERT_TRUE(rep->PagTxts[static_cast<size_t>(p)]);
    const std::u16string& t = *rep->PagTxts[static_cast<size_t>(p)];
    EXPECT_EQ(Count(t, u">Head<"), 1);
    EXPECT_LT(t.find(u">Head<"), t.find(u">row<"));
    rows += Count(t, u">row<");
    EXPECT_LE(Count(t, u">row<"), 9);
  }
  EXPECT_EQ(rows, 60);
  ASSERT_TRUE(rep->HdrSec.has_value());
  EXPECT_EQ(*rep->HdrSec, u"hdr");
}

TEST_F(RepTest, ASectionCopiesOnlyTheLinesItsBreaksEnd) {
  GrpR* rep = NewRep(
      u"<grp dim='-1,-1,10,20'><txt>a</txt><br exe='s'/><br exe='t'/><txt>b</txt><br/>"
      u"<txt>c</txt><br exe='t'/><grp dim='-1,-1,10,20'><txt>in</txt><br exe='t'/></grp></grp>");
  TenLinePaper(rep);
  rep->RunSec(u"t");
  // A section name that no break carries copies nothing and does no harm: the counts below are
  // those of "t" alone.
  rep->RunSec(u"none");
  rep->StorePag(0);
  const std::u16string& t = *rep->PagTxts[0];
  // The first "t" line is its break alone; an unmarked break ends a line too, so "b" is
  // not copied; groups nested in groups are not searched.
  EXPECT_EQ(Count(t, u"<br exe='t'/>"), 2) << ToUtf8(t);
  EXPECT_EQ(Count(t, u">a<"), 0);
  EXPECT_EQ(Count(t, u">b<"), 0);
  EXPECT_EQ(Count(t, u">c<"), 1);
  EXPECT_EQ(Count(t, u">in<"), 0);
}

TEST_F(RepTest, GroupsInsideTheTemplatePageAreCopiedWithTheirLines) {
  GrpR* rep = NewRep(u"<txt>top</txt><br exe='s'/><grp dim='-1,-1,10,20' clr='1,2,3'>"
                     u"<txt>x</txt><br exe='s'/><txt>y</txt><br exe='s'/></grp>");
  // One run copies the line outside the group and both lines inside it. The second inner line has
  // to find the group copy made for the first, otherwise the page would hold two groups.
  rep->RunSec(u"s");
  rep->StorePag(0);
  const std::u16string& t = *rep->PagTxts[0];
  EXPECT_EQ(Count(t, u"<grp"), 1) << "one copy of the group holds both lines: " << ToUtf8(t);
  EXPECT_EQ(Count(t, u"clr='1,2,3'"), 1);
  EXPECT_LT(t.find(u">x<"), t.find(u">y<"));
  EXPECT_LT(t.find(u">top<"), t.find(u"<grp"));
}

TEST_F(RepTest, ALineHigherThanThePageTakesAPageAndDoesNotAdvance) {
  GrpR* rep = NewRep(u"<grp dim='-1,-1,10,20'><txt>a</txt><br exe='s'/></grp>");
  rep->SetPrm(u"sizeY", 10);  // 1 mm: 5 units
  rep->SetPrm(u"pagFy", 100);
  // A line of 16 units does not fit in 5 even on an empty page. The line is placed after one page
  // change instead of looking for a page with room, so two runs add two pages to the first one.
  rep->RunSec(u"s");
  rep->RunSec(u"s");
  rep->StorePag(rep->PagCount() - 1);
  // Each copy starts a page of its own, the first page stays empty.
  ASSERT_EQ(rep->PagCount(), 3);
  EXPECT_EQ(Count(*rep->PagTxts[0], u">a<"), 0);
  EXPECT_EQ(Count(*rep->PagTxts[1], u">a<"), 1);
  EXPECT_EQ(Count(*rep->PagTxts[2], u">a<"), 1);
}

TEST_F(RepTest, AStoredPageKeepsItsFirstText) {
  GrpR* rep = NewRep(kHdrRow);
  TenLinePaper(rep);
  rep->RunSec(u"hdr");
  rep->StorePag(0);
  // This is a copy of the text, not a reference, so the later comparison would notice if the
  // stored page were rewritten.
  const std::u16string first = *rep->PagTxts[0];
  rep->RunSec(u"row");
  rep->StorePag(0);
  // Indexes below 0 and past the last page are ignored; they neither fail nor add a page.
  rep->StorePag(-1);
  rep->StorePag(5);
  EXPECT_EQ(*rep->PagTxts[0], first);
  EXPECT_EQ(rep->PagCount(), 1);
}

TEST_F(RepTest, RestartLeavesOneEmptyPage) {
  GrpR* rep = NewRep(kHdrRow);
  TenLinePaper(rep);
  // 25 lines cannot fit on a page of ten, so there are further pages for the restart to remove.
  for (int i = 0; i < 25; ++i) rep->RunSec(u"row");
  ASSERT_GT(rep->PagCount(), 1);
  rep->Restart();
  EXPECT_EQ(rep->PagCount(), 1);
  EXPECT_EQ(rep->PagTxts[0], nullptr);
  // After a restart the template page is linked to the new current page, so the next section has a
  // place to copy into. ClrPags differs: it leaves no current page at all.
  EXPECT_EQ(rep->CopyOf(rep->TmplPag), rep->CurPag);
  EXPECT_EQ(rep->CurPag->GetChildCnt(), 0u);
  rep->RunSec(u"row");
  rep->StorePag(0);
  EXPECT_EQ(Count(*rep->PagTxts[0], u">row<"), 1) << "the fill starts again at 0";
}

TEST_F(RepTest, CopyLinksAreForgottenWithTheirPage) {
  GrpR* rep = NewRep(kHdrRow);
  Base* g = rep->TmplPag->GetChildAt(0);
  rep->RunSec(u"row");
  Base* first = rep->CopyOf(g);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Parent, rep->CurPag);
  // A new page drops the link from the template group to its copy. If the link stayed, the next
  // row would go into the group of the page already finished.
  rep->AddPag();
  EXPECT_EQ(rep->CopyOf(g), nullptr);
  rep->RunSec(u"row");
  EXPECT_NE(rep->CopyOf(g), nullptr);
  // The reset covers the given element and what lies below it, so the page's own link goes
  // together with that of its group.
  rep->ResetGrpMark(rep->TmplPag);
  EXPECT_EQ(rep->CopyOf(g), nullptr);
  EXPECT_EQ(rep->CopyOf(rep->TmplPag), nullptr);
}

TEST_F(RepTest, InputValuesGoWithTheirPage) {
  GrpR* rep = NewRep(kHdrRow);
  rep->RunSec(u"row");
  // Leaving a page adds one record of its input values. Clearing the pages empties the list, but
  // the list itself remains and can still be asked for its count.
  rep->AddPag();
  ASSERT_NE(rep->ValRec, nullptr);
  EXPECT_EQ(rep->ValRec->GetChildCount(nullptr), 1u) << "the first page's record";
  rep->ClrPags();
  EXPECT_EQ(rep->ValRec->GetChildCount(nullptr), 0u);
  EXPECT_EQ(rep->CurPag, nullptr);
}

// ============================================================================
// The page build
// ============================================================================

TEST_F(RepTest, ThePrintGridComesFromThePaper) {
  // Letter less 10 mm on each side is 195.9 by 259.4 mm. At one unit per 10 mm that is 19.59 by
  // 25.94, which gives a grid of 20 by 26; landscape swaps the two.
  const struct {
    int landscape;
    int cols, rows;
  } cases[] = {{0, 20, 26}, {1, 26, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.landscape);
    GrpR* rep = NewRep(kHdrRow);
    rep->SetRepPage(nullptr, 1, 0, 0, 100, 100, 100, 100, 5000, 5000, c.landscape, 0, 0, 0, 0,
                    0, 0, 0, 0, nullptr);  // letter, 10 mm margins, 1 unit per 10 mm
    rep->RunSec(u"row");
    rep->StorePag(0);
    PagZ view(0, nullptr, &wnd, nullptr);
    GrpR::BuildRepPag(&view, 0, rep);
    ASSERT_NE(view.EdtGrp, nullptr);
    EXPECT_EQ(view.EdtGrp->FixedSize, 1);
    EXPECT_EQ(view.EdtGrp->FixedW, c.cols);
    EXPECT_EQ(view.EdtGrp->FixedH, c.rows);
  }
}

TEST_F(RepTest, ABuiltPageShowsItsStoredLines) {
  GrpR* rep = NewRep(kHdrRow, u" scale='50' dim='0,0,10,20' tit='Sales'");
  TenLinePaper(rep);
  rep->RunSec(u"hdr");
  // Nine of the twelve rows fill the first page, so page index 1 holds the repeated header and the
  // remaining three.
  for (int i = 0; i < 12; ++i) rep->RunSec(u"row");
  rep->StorePag(rep->PagCount() - 1);
  ASSERT_EQ(rep->PagCount(), 2);
  PagZ view(0, nullptr, &wnd, nullptr);
  GrpR::BuildRepPag(&view, 1, rep);
  EXPECT_EQ(U16(view.OwnAtt(u"tit")), u"Sales");
  const std::u16string t = GetRepPagTxt(&view);
  EXPECT_EQ(Count(t, u">Head<"), 1);
  EXPECT_EQ(Count(t, u">row<"), 3);
  // A negative index shows the view page as it stands.
  GrpR::BuildRepPag(&view, -1, rep);
  EXPECT_EQ(GetRepPagTxt(&view), t);
  // No report: an empty page.
  GrpR::BuildRepPag(&view, -1, nullptr);
  EXPECT_EQ(view.GetChildCnt(), 0u);
  EXPECT_EQ(view.EdtGrp, nullptr);
}

TEST_F(RepTest, WithoutPaperTheBuiltPageKeepsItsContentSize) {
  GrpR* rep = NewRep(kHdrRow);
  // No paper or size was set, so there is nothing to derive a print grid from and the group must
  // not be marked as fixed.
  rep->RunSec(u"row");
  rep->StorePag(0);
  PagZ view(0, nullptr, &wnd, nullptr);
  GrpR::BuildRepPag(&view, 0, rep);
  ASSERT_NE(view.EdtGrp, nullptr);
  EXPECT_EQ(view.EdtGrp->FixedSize, 0);
}

// An input element that keeps the values it is given.
class InpProbe : public Invisible {
public:
  InpProbe(Elm* src, Vnt2* wnd, Base* parent) : Invisible(src, nullptr, wnd, parent) {}
  // A null text is kept as empty, which differs from the starting "unset". A field that was
  // written with nothing can so be told from one that was left alone.
  void SetVal(const zchar* text) override { val = text ? text : u""; }
  std::u16string val = u"unset";
};

TEST_F(RepTest, PageNumberFieldsGetThePageAndTheCount) {
  XmlDct doc;
  ASSERT_TRUE(doc.Parse(u"<x><inp mcr='z_pag'/><inp mcr='z_pagT'/><inp mcr='other'/>"
                        u"<edt mcr='z_pag'/></x>", 1));
  Elm* src = doc.GetChild(0);
  PagZ page(0, nullptr, &wnd, nullptr);
  Grupo* g = page.EdtGrp;
  // The first two inputs sit in this nested group and the other two directly in the page's group,
  // so the numbering has to descend into groups to reach its fields.
  auto* inner = new Grupo(nullptr, &wnd, g, 0, 0);
  inner->SetStr(kSlotName, u"grp");
  std::vector<InpProbe*> probes;
  for (size_t i = 0; i < src->GetChildCnt(); ++i) {
    // All four probes are of the same class. The last one differs by its source tag, edt, and that
    // must be enough to leave it out although its mcr asks for the page number.
    auto* p = new InpProbe(src->GetChild(i), &wnd, i < 2 ? static_cast<Base*>(inner) : g);
    (i < 2 ? static_cast<Base*>(inner) : static_cast<Base*>(g))->InsChild(99, p);
    probes.push_back(p);
  }
  g->InsChild(0, inner);
  // The page number is 1 and the page count 3; with two different numbers, swapped fields would
  // show.
  GrpR::SetMcrVals(&page, 1, g, 3);
  EXPECT_EQ(probes[0]->val, u"1");
  EXPECT_EQ(probes[1]->val, u"3");
  EXPECT_EQ(probes[2]->val, u"unset");
  EXPECT_EQ(probes[3]->val, u"unset") << "only inputs";
}

TEST_F(RepTest, TheHeaderTagMakesAHeaderGroup) {
  auto pag = ZPage(u"<pag><header><txt>h</txt></header></pag>");
  // The cast gives null if the tag had made some other kind of element, so this checks the type
  // and not just that a child exists.
  auto* h = dynamic_cast<Header*>(pag->GetChildAt(0));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetChildCnt(), 1u);
  EXPECT_EQ(h->ExecOnExit(), 0);
  // Built without a source element, the group falls back to cells of 10 by 10.
  Header fresh(nullptr, &wnd, nullptr);
  EXPECT_EQ(fresh.GetCellW(), 10);
  EXPECT_EQ(fresh.GetCellH(), 10);
}

}  // namespace
