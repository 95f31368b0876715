// The script bridge's report requests on a page: building the report, its sections, values
// and attributes, showing, printing and exporting it, and its settings all at once.
#include <string>

#include "RepFixture.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/pages/bridge/MnjFrnScr2.h"

namespace {

// The group carries an id and a colour because the value and attribute requests find their element
// by id.
constexpr char16_t kBody[] =
    u"<grp id='body' clr='1,2,3' dim='-1,-1,10,20'><txt>Head</txt><br exe='hdr'/>"
    u"<txt>row</txt><br exe='row'/></grp>";

class RepBridgeTest : public RepTest {
protected:
  ScrPage Page() { return owner->AsScrPage(); }
  // Builds the page's report through the bridge.
  GrpR* Build() {
    // The definition is a temporary string that ends with this statement, so the pointer is good
    // during the call and no longer. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value; callers test the pointer themselves.
    EXPECT_EQ(bridge.NvoRep(Page(), Def(kBody).c_str()), 1);
    return owner->RepGrp;
  }
  MnjFrnScr2 bridge;
};

TEST_F(RepBridgeTest, ANewReportReplacesThePagesOld) {
  EXPECT_EQ(bridge.NvoRep(nullptr, Def(kBody).c_str()), 0);
  GrpR* first = Build();
  ASSERT_NE(first, nullptr);
  // Running the header section leaves a mark in the first report. The second one is recognised by
  // lacking it, which says more than comparing pointers, as a new object may get an old one's
  // address.
  bridge.ExecRepSec(Page(), u"hdr");
  GrpR* second = Build();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->HdrSec.has_value()) << "a fresh report";
}

TEST_F(RepBridgeTest, SectionsPagesAndClearing) {
  // The answers differ on purpose between the requests: without a report a section gives 0 but a
  // new page gives 1, and 0 there means that the page is missing.
  EXPECT_EQ(bridge.ExecRepSec(Page(), u"row"), 0) << "no report";
  EXPECT_EQ(bridge.AddRepPag(Page()), 1) << "1 also without report";
  EXPECT_EQ(bridge.AddRepPag(nullptr), 0);
  GrpR* rep = Build();
  EXPECT_EQ(bridge.ExecRepSec(Page(), u"hdr"), 1);
  EXPECT_EQ(bridge.ExecRepSec(Page(), u"row"), 1);
  EXPECT_EQ(U16(rep->HdrSec ? rep->HdrSec->c_str() : nullptr), u"hdr");
  const int pages = rep->PagCount();
  bridge.AddRepPag(Page());
  EXPECT_EQ(rep->PagCount(), pages + 1);
  // Clearing through the bridge ends in the state of a restart, with one empty page ready to fill,
  // not in that of ClrPags, which leaves none.
  bridge.ClrRep(Page());
  ASSERT_EQ(rep->PagCount(), 1) << "one empty first page";
  EXPECT_EQ(rep->PagTxts[0], nullptr);
}

TEST_F(RepBridgeTest, ValuesAndAttributesById) {
  // Null from GetRepAtt means that there is no report, while an unknown id gives an empty text.
  // The two setters also disagree on an unknown id: SetRepVal answers 1 and SetRepAtt 0.
  EXPECT_EQ(bridge.SetRepVal(Page(), u"body", u"x", nullptr), 0) << "no report";
  EXPECT_EQ(bridge.GetRepAtt(Page(), u"body", u"clr"), nullptr);
  EXPECT_EQ(bridge.SetRepAtt(Page(), u"body", u"clr", u"4,5,6"), 0);
  Build();
  EXPECT_EQ(bridge.SetRepVal(Page(), u"nobody", u"x", nullptr), 1) << "no such id is no failure";
  EXPECT_EQ(U16(bridge.GetRepAtt(Page(), u"body", u"clr")), u"1,2,3");
  EXPECT_EQ(U16(bridge.GetRepAtt(Page(), u"nobody", u"clr")), u"") << "not null";
  EXPECT_EQ(bridge.SetRepAtt(Page(), u"body", u"clr", u"4,5,6"), 1);
  EXPECT_EQ(U16(bridge.GetRepAtt(Page(), u"body", u"clr")), u"4,5,6");
  EXPECT_EQ(bridge.SetRepAtt(Page(), u"nobody", u"clr", u"4,5,6"), 0);
}

TEST_F(RepBridgeTest, ShowingStoresThePageAndAsksTheWindowForTheViewer) {
  GrpR* rep = Build();
  bridge.ExecRepSec(Page(), u"row");
  // The viewer works from stored pages, so the page still being filled is stored as part of the
  // request. Just the first 15 characters of the recorded call are compared, which is its name and
  // first two numbers.
  EXPECT_EQ(bridge.ShowRep(Page()), 1);
  ASSERT_NE(rep->PagTxts[0], nullptr) << "the current page is stored";
  ASSERT_EQ(wnd.CallsOf("PostAction").size(), 1u);
  EXPECT_EQ(wnd.CallsOf("PostAction")[0].substr(0, 15), u"PostAction|0|13");
  EXPECT_EQ(bridge.ShowRep(nullptr), 0);
}

TEST_F(RepBridgeTest, PrintingWithoutPromptAndExportAnswers) {
  EXPECT_EQ(bridge.PrintRep(Page(), u"lp"), 1) << "1 also without report";
  EXPECT_EQ(win.Count(11), 0);
  EXPECT_EQ(bridge.PrintRep(nullptr, u"lp"), 0);
  GrpR* rep = Build();
  bridge.ExecRepSec(Page(), u"row");
  // Earlier window calls are dropped so that the count below belongs to this print alone. Slot 11
  // is the request for a named printer's context.
  win.calls.clear();
  bridge.PrintRep(Page(), u"lp");
  EXPECT_NE(rep->PagTxts[0], nullptr) << "stored before printing";
  ASSERT_EQ(win.Count(11), 1);
  for (const auto& c : win.calls) {
    if (c.slot == 11) {
      EXPECT_EQ(c.arg, 0) << "no setup dialog";
    }
  }
  EXml* options = Frn().xml->NvoElm();
  options->AddChild(u"o", u"clipboard");
  EXPECT_EQ(bridge.ExportRep(Page(), options, nullptr), 0) << "nothing written";
  EXPECT_EQ(bridge.ExportRep(nullptr, options, nullptr), 0);
  Frn().xml->DelElm(options);
}

TEST_F(RepBridgeTest, PageSettingsGoToTheReportTheWindowShows) {
  GrpR* rep = Build();
  wnd.root = owner.get();
  // The 2 and 1 in front of the 3 differ from it, so reading the copies one or two places too
  // early would give 1 or 2 instead of 3. The first and last page, 2 and 9, follow directly.
  EXPECT_EQ(bridge.SetRepPage(nullptr, 1, 3000, 3000, 100, 100, 100, 100, 100, 100, 1, 0, 0, 0,
                              2, 1, 3, 2, 9, 1, 1, u"Invoices", Page()),
            1);
  EXPECT_EQ(rep->GetPrm(u"sizeX"), 2159) << "letter";
  EXPECT_EQ(rep->GetPrm(u"landscape"), 1);
  EXPECT_EQ(rep->GetPrm(u"copies"), 3) << "after the two values a report has no use for";
  EXPECT_EQ(rep->GetPrm(u"pagF"), 2);
  EXPECT_EQ(rep->GetPrm(u"pagL"), 9);
  EXPECT_EQ(U16(rep->DocName ? rep->DocName->c_str() : nullptr), u"Invoices");
}

}  // namespace
