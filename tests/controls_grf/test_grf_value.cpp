// ZOgrf.so as the host sees it: its symbols, its defaults, the value tree it keeps and
// prepares, and the slots of its own.
#include <string>

#include "controls/small/grf/ObjGrf.h"
#include "controls/common/CtlLib.h"
#include "shared/ztext.h"
#include "support/TestEvnt.h"
#include "tests/controls_grf/GrfFixture.h"

namespace {

// The first check guards the second: a library whose symbols could not be read would also show no
// stray ones, and the empty list would then prove nothing.
TEST_F(GrfTest, LibraryDefinesOnlyItsExportsAndTheInterfacesTypeInfo) {
  EXPECT_FALSE(DefinedDynSymbols(lib().path()).empty()) << "nm reads the library";
  EXPECT_EQ(StrayCtlSymbols(lib().path()), std::vector<std::string>{});
}

TEST_F(GrfTest, NewChartSetsItsDefaultsAndNames) {
  EXPECT_EQ(Str(host.Att(u"id")), u"Graph");
  EXPECT_EQ(Str(host.Att(u"dim")), u"23,185");
  EXPECT_EQ(Str(ctl->GetTypeName()), u"grf");
  EXPECT_EQ(Str(ctl->GetEdtPagName()), u"_zs_edtgrf");
  EXPECT_EQ(ctl->GetVal(0, 0, 0), nullptr);
  EXPECT_EQ(ctl->GetHost(), &host);
  struct Row {
    const zchar* name;
    const zchar* want;
  } rows[] = {{u"brdr", u"1,0"},   {u"clr", u"50,50,50"},       {u"bclr", u"255,255,255"},
              {u"clrBrdr", u"210,210,210"}, {u"fnt", u"Arial,15"}, {u"clrSet", u""},
              {u"gBrdr", u""},     {u"abc", u""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.name));
    EXPECT_EQ(Str(ctl->GetAtt(r.name)), r.want);
  }
  // The style is set only after the loop, which expects the chart's own 50,50,50 for clr. It shows
  // the order of the lookup: the style sheet answers first and the built-in default is the last
  // resort.
  host.styles[u"clr"] = u"1,2,3";
  EXPECT_EQ(Str(ctl->GetAtt(u"clr")), u"1,2,3") << "the style sheet comes before the default";
  XmlPtr rec = Back();
  EXPECT_EQ(rec->GetChildCount(nullptr), 0u) << "no value: the record is emptied";
}

// Missing names and colours are written into the value, so records carry them.
TEST_F(GrfTest, PreparationFillsMissingNamesAndPaletteColours) {
  struct Row {
    const zchar* clrSet;
    int series;
    const zchar* type;
    // For two series wantLast repeats wantSecond. With one series wantSecond stays empty, as it is
    // compared only when r.series is above 1.
    std::u16string wantFirst, wantSecond, wantLast;
    const char* note;
  } rows[] = {
      {u"", 2, u"line", u"60,100,148", u"150,61,59", u"150,61,59", "the last palette column"},
      {u"1", 2, u"bar", u"139,184,198", u"0,164,197", u"0,164,197", "palette 1"},
      {u"2", 2, u"bar", u"208,89,94", u"239,52,59", u"239,52,59", "palette 2 is 1 reversed"},
      {u"12", 1, u"line", u"60,100,148", u"", u"60,100,148", "not one character: the default"},
      {u"5", 21, u"bar", u"1,66,122", u"255,213,4", u"1,66,122", "the 21st series wraps to 0"},
      {u"3", 3, u"line", u"200,225,255", u"255,200,225", u"255,255,200", "palette 3"},
      {u"4", 1, u"bar", u"21,27,84", u"", u"21,27,84", "palette 4"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    Make();
    // An empty clrSet in the row stands for an absent attribute, so it is erased rather than
    // stored as empty text. This comes before Give, because the colours are written into the value
    // while it is prepared.
    if (*r.clrSet) host.atts[u"clrSet"] = r.clrSet;
    else host.atts.erase(u"clrSet");
    // The categories and series are bare, without name or clr, so whatever names and colours the
    // record shows later were put there by the preparation.
    std::u16string v = std::u16string(u"<v type=\"") + r.type +
                       u"\"><categories><c/><c/><c/></categories><series>";
    for (int i = 0; i < r.series; ++i) v += u"<s><n>1</n><n>2</n></s>";
    Give(v + u"</series></v>");
    XmlPtr back = Back();
    EXml* cats = back->GetChild(u"categories", 0, 0, 0);
    EXml* series = back->GetChild(u"series", 0, 0, 0);
    ASSERT_NE(cats, nullptr);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(Str(cats->GetChildAt(0)->GetAttVal(u"name")), u"Elm 1");
    EXPECT_EQ(Str(cats->GetChildAt(2)->GetAttVal(u"name")), u"Elm 3");
    // FindAtt tells an absent attribute from one written with an empty text, which a comparison of
    // values could blur.
    EXPECT_EQ(cats->GetChildAt(0)->FindAtt(u"clr"), nullptr) << "bars take colours by series";
    // This has to be an ASSERT, since the checks below index children up to r.series - 1.
    ASSERT_EQ(series->GetChildCount(nullptr), static_cast<size_t>(r.series));
    EXPECT_EQ(Str(series->GetChildAt(0)->GetAttVal(u"name")), u"Serie 1");
    EXPECT_EQ(Str(series->GetChildAt(0)->GetAttVal(u"clr")), r.wantFirst);
    if (r.series > 1) {
      EXPECT_EQ(Str(series->GetChildAt(1)->GetAttVal(u"name")), u"Serie 2");
      EXPECT_EQ(Str(series->GetChildAt(1)->GetAttVal(u"clr")), r.wantSecond);
    }
    // With 21 series the last index is 20. Palette 5 starts again there, so the expected colour is
    // that of series 0, 1,66,122.
    EXPECT_EQ(Str(series->GetChildAt(static_cast<size_t>(r.series - 1))->GetAttVal(u"clr")), r.wantLast);
  }
}

// The slices of a donut are its categories, so the colours belong to them and not to the series.
// The palette moves on only when a colour is filled in: category 0 takes the first entry, category
// 1 keeps its own 1,2,3 and category 2 gets the second entry, not the third.
TEST_F(GrfTest, PieColoursGoByCategoryAndOnlyTheFirstSeriesIsNamed) {
  Give(u"<v type=\"donut\"><categories><c/><c clr=\"1,2,3\"/><c name=\"x\"/></categories>"
       u"<series><s><n>1</n></s><s><n>2</n></s></series></v>");
  XmlPtr back = Back();
  EXml* cats = back->GetChild(u"categories", 0, 0, 0);
  EXml* series = back->GetChild(u"series", 0, 0, 0);
  EXPECT_EQ(Str(cats->GetChildAt(0)->GetAttVal(u"clr")), u"60,100,148");
  EXPECT_EQ(Str(cats->GetChildAt(1)->GetAttVal(u"clr")), u"1,2,3") << "a given colour stays";
  EXPECT_EQ(Str(cats->GetChildAt(2)->GetAttVal(u"clr")), u"150,61,59")
      << "a given colour takes no palette entry";
  EXPECT_EQ(Str(cats->GetChildAt(2)->GetAttVal(u"name")), u"x");
  EXPECT_EQ(Str(series->GetChildAt(0)->GetAttVal(u"name")), u"Serie 1");
  // The second series stays in the value but is left as it came, in line with the total, which
  // counts the first series alone.
  EXPECT_EQ(series->GetChildAt(1)->FindAtt(u"name"), nullptr);
  EXPECT_EQ(series->GetChildAt(1)->FindAtt(u"clr"), nullptr);
}

// The prepared bounds, read from the chart class itself.
TEST(GrfPrepare, BoundsTotalAndKindFollowTheValue) {
  struct Row {
    std::u16string value;
    // A value that ends as kNothing also reports no categories and no series, even where it holds
    // some: the "Bar" row has two categories and one series and still expects 0 and 0.
    int kind;
    // Bars and lines fill the bounds and leave the total at 0, pies and donuts the reverse. The
    // bounds start from 0, so "0.4 0.9" has the minimum 0. "3.2 -1.5" goes out to 4 and -2. With
    // two categories "1 2 500" gives the maximum 2, as the third value has no category. The pie's
    // "-3 5" adds up to 3 + 5 = 8, and the 100 of its second series is not counted.
    double maxVal, minVal, total;
    int cats, series;
    const char* note;
  } rows[] = {
      {Value(u"bar", 2, {u"0.4 0.9"}), ObjGrf::kBar, 0.9, 0, 0, 2, 1, "at 1 or below nothing is rounded"},
      {Value(u"line", 2, {u"3.2 -1.5"}), ObjGrf::kLine, 4, -2, 0, 2, 1, "beyond 1: ceil and floor"},
      {Value(u"bar", 2, {u"1 2 500", u"-7"}), ObjGrf::kBar, 2, -7, 0, 2, 2, "extra values are ignored"},
      {Value(u"pie", 3, {u"-3 5", u"100"}), ObjGrf::kPie, 0, 0, 8, 3, 2, "absolute values of the first series"},
      {Value(u"donut", 1, {u"2 9"}), ObjGrf::kDonut, 0, 0, 2, 1, 1, "one category takes one value"},
      {Value(u"bar", 2, {u"12abc x"}), ObjGrf::kBar, 12, 0, 0, 2, 1, "read as the C library reads"},
      {Value(u"bar", 1, {u"inf"}), ObjGrf::kBar, 0, 0, 0, 1, 1, "an infinite value counts as 0"},
      {Value(u"Bar", 2, {u"5"}), ObjGrf::kNothing, 0, 0, 0, 0, 0, "the type is case-sensitive"},
      {u"<v type=\"bar\"><series><s><n>5</n></s></series></v>", ObjGrf::kNothing, 0, 0, 0, 0, 0,
       "no categories"},
      {u"<v><categories><c/></categories></v>", ObjGrf::kNothing, 0, 0, 0, 0, 0, "no type"},
      {Value(u"line", 3, {}), ObjGrf::kLine, 0, 0, 0, 3, 0, "categories without series"},
  };
  HostCtx ctx{};
  ctx.Xml = &LinkedXml();
  ClrMnjWin win;
  // The chart class is used here without the library's loader, so the window and the context must
  // be set by hand before the first chart is built. Both are locals of this test, which is why the
  // globals are set back to null at the end.
  CtlSetGlobals(&win, &ctx);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The host is declared before the chart that is given its address, so it is destroyed after
    // it.
    RecordingObjBs host;
    ObjGrf chart(&host);
    XmlPtr v = Tree(r.value);
    chart.SetValXml(v.get());
    EXPECT_EQ(chart.GetKind(), r.kind);
    EXPECT_DOUBLE_EQ(chart.GetMaxVal(), r.maxVal);
    EXPECT_DOUBLE_EQ(chart.GetMinVal(), r.minVal);
    EXPECT_DOUBLE_EQ(chart.GetTotal(), r.total);
    EXPECT_EQ(chart.GetCatCount(), r.cats);
    EXPECT_EQ(chart.GetSerCount(), r.series);
    // The host is new in each row, so the count covers the construction and one SetValXml. One
    // repaint is expected even for a value that draws nothing.
    EXPECT_EQ(host.Count(u"Redraw"), 1);
  }
  CtlSetGlobals(nullptr, nullptr);
}

// Preparation skips values beyond the categories but does not cut them off. One category with
// three values still gives three back, so a trip through a record loses no data.
TEST_F(GrfTest, ExtraValuesStayInTheValue) {
  Give(Value(u"bar", 1, {u"1 2 3"}));
  XmlPtr back = Back();
  EXPECT_EQ(back->GetChild(u"series", 0, 0, 0)->GetChildAt(0)->GetChildCount(nullptr), 3u);
}

TEST_F(GrfTest, ValuesComeByRecordXmlAndCopyButNeverAsText) {
  Give(Value(u"pie", 2, {u"1 2"}));
  EXPECT_EQ(host.Count(u"Redraw"), 1) << "a record value repaints";
  // The text is well-formed XML of another chart type on purpose: it shows that SetVal does not
  // parse it.
  ctl->SetVal(u"<v type=\"bar\"/>");
  ctl->SetValEx(u"x", 0, 1);
  EXPECT_EQ(Str(Back()->GetAttVal(u"type")), u"pie") << "texts leave the chart as it is";

  XmlPtr out(LinkedXml().NvoElm());
  // The last argument is the direction: 0 writes the chart's value into the element, 1 takes the
  // element as the new value.
  ctl->XchgValXml(out.get(), 0);
  EXPECT_EQ(Str(out->GetAttVal(u"type")), u"pie");
  XmlPtr in = Tree(Value(u"line", 1, {u"4"}));
  ctl->XchgValXml(in.get(), 1);
  EXPECT_EQ(Str(Back()->GetAttVal(u"type")), u"line");
  // One repaint came from Give and one from the inward exchange. The two texts and the outward
  // exchange added none.
  EXPECT_EQ(host.Count(u"Redraw"), 2);

  // Another chart's value is copied without a repaint; another kind of control is ignored.
  RecordingObjBs otherHost;
  BotonVrt* other = lib().Nvo(u"grf", &otherHost, &win, &ctx);
  XmlPtr bar = Tree(Value(u"bar", 2, {u"1 2"}));
  // This repaint goes to otherHost, so the count on host must still be 2 after the copy.
  other->SetValXml(bar.get());
  ctl->CopyValFrom(other);
  EXPECT_EQ(Str(Back()->GetAttVal(u"type")), u"bar");
  EXPECT_EQ(host.Count(u"Redraw"), 2);
  // A copy that emptied its target before reading the source would lose the value here.
  ctl->CopyValFrom(ctl);
  EXPECT_EQ(Str(Back()->GetAttVal(u"type")), u"bar") << "a copy from itself keeps the value";
  // The library made this chart, so the library deletes it. The last check below still finds
  // "bar", so the copied value does not depend on the chart it came from.
  lib().Del(other);

  // The overrides are bare stubs. What counts is a CtlSmall that is not a chart: a CopyValFrom
  // that cast its argument unchecked would read members this object does not have.
  class NotAChart final : public CtlSmall {
  public:
    NotAChart() : CtlSmall(nullptr, u"tbl", nullptr, 0) {}
    void CalcLayout(int*, int*, int*, int*, int*, int*, int*, DevCon*) override {}
    int WriteValRec(EXml*, const zchar*, int, int, EXml*) override { return 1; }
    int ReadValRec(int, int, int, int, int, EXml*, int, int, int, EXml*, int, int) override { return 1; }
    int WriteHtml(int, int, EXml*) override { return 1; }
    void Paint(int, int, DevCon*, int, int, int, int) override {}
  } table;
  ctl->CopyValFrom(&table);
  ctl->CopyValFrom(nullptr);
  EXPECT_EQ(Str(Back()->GetAttVal(u"type")), u"bar");
}

TEST_F(GrfTest, DoubleClickRunsOnMouseDOnlyWhenFocusableAndModifiableAndIsAlwaysTaken) {
  struct Row {
    bool script;
    const zchar* parentVisible;
    int modifiable;
    int runs;
    const char* note;
  } rows[] = {
      {true, nullptr, 1, 1, "focusable and modifiable"},
      {true, u"no", 1, 0, "the parent hides it: no focus"},
      {true, nullptr, 0, 0, "read-only"},
      {false, nullptr, 1, 0, "no script"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    host.calls.clear();
    host.parentAtts.clear();
    if (r.parentVisible) host.parentAtts[u"visible"] = r.parentVisible;
    // The rows share one host, so the script must be erased, or the last row would still find the
    // Go() of the row before it.
    if (r.script) host.atts[u"OnMouseD"] = u"Go()";
    else host.atts.erase(u"OnMouseD");
    host.modifiable = r.modifiable;
    // Being modifiable plays no part in the focus: the read-only row can still take it, and only
    // its script is held back.
    EXPECT_EQ(ctl->CanFocus(), r.parentVisible ? 0 : 1);
    TestMouseEvnt m(kMouseDblClk, 5, 5);
    ctl->OnDblClick(&m);
    EXPECT_EQ(host.Count(u"RunScr"), r.runs);
    EXPECT_EQ(m.State, kEvntDone);
    EXPECT_EQ(m.dones, 1);
  }
}

TEST_F(GrfTest, KeysAreReadAndLeftAndPastingTakesNothing) {
  TestKeyEvnt k(65, kKeyChar);
  // The chart returns 0 and leaves the event's state alone, so the key is still free for whoever
  // is asked next.
  EXPECT_EQ(ctl->OnKey(&k, 0, nullptr), 0);
  EXPECT_EQ(k.dones, 0);
  EXPECT_EQ(k.State, 0);
  EXPECT_EQ(ctl->PasteTxt(u"x"), 0);
  ctl->SetFocusState(1, 0, 0);
  EXPECT_EQ(ctl->PasteTxt(u"x"), 1) << "a focused chart answers the paste as taken";
  XmlPtr form(LinkedXml().NvoElm());
  ctl->AddFormVal(form.get(), 0, 0);
  EXPECT_EQ(form->GetChildCount(nullptr), 0u) << "the chart has no text value for forms";
  // The parent element is null here, so the chart must answer 1 without touching it.
  EXPECT_EQ(ctl->WriteHtml(0, 0, nullptr), 1);
  EXPECT_EQ(ctl->GetCurIndex(), 1);
}

TEST_F(GrfTest, ObjPrmTreatsElemAsAnAttribute) {
  host.atts[u"elem"] = u"7";
  zchar buf[32] = u"";
  int flag = 0;
  EXPECT_EQ(ctl->GetScrProp(u"ObjPrm", u"elem", buf, 32, nullptr, &flag), 1);
  EXPECT_EQ(std::u16string(buf), u"7");
  ctl->SetScrProp(u"setObjPrm", u"elem", u"9", nullptr);
  EXPECT_EQ(Str(host.Att(u"elem")), u"9");
}

TEST_F(GrfTest, LayoutTakesTheFaceMarginsAroundTheDimHeight) {
  struct Row {
    // The first number of brdr is the width, and a negative one counts as 0. The second picks the
    // face: 0 gives kind 4, 1 gives 11 and 7 gives 2. The null row must come first, because
    // nothing erases brdr afterwards; it shows the default "1,0".
    const zchar* brdr;
    int kind, border;
  } rows[] = {{nullptr, 4, 1}, {u"2,1", 11, 2}, {u"-3,0", 4, 0}, {u"3,7", 2, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(Str(r.brdr)));
    if (r.brdr) host.atts[u"brdr"] = r.brdr;
    dc.Clear();
    // The outputs start at -1, a value none of the checked results can have, so one that
    // CalcLayout left unset would show.
    int l = -1, t = -1, rt = -1, b = -1, cols = -1, height = -1, descent = -1;
    ctl->CalcLayout(&l, &t, &rt, &b, &cols, &height, &descent, &dc);
    ASSERT_EQ(dc.ctls.size(), 1u);
    EXPECT_EQ(dc.ctls[0].kind, r.kind);
    EXPECT_EQ(dc.ctls[0].border, r.border);
    EXPECT_EQ(dc.ctls[0].draw, 0) << "measured only";
    EXPECT_EQ(cols, 23);
    EXPECT_EQ(l, r.border);
    EXPECT_EQ(b, r.border);
    EXPECT_EQ(height, 185 + 2 * r.border);
    // The division is an integer one. For "2,1" the height is 185 + 4 = 189, and the descent 189 /
    // 6 + 2 = 33.
    EXPECT_EQ(descent, height / 6 + r.border);
    EXPECT_EQ(ctl->GetTxtHeight(), height);
  }
  // The border of the last row, 3, is still in force, which makes 50 + 6 = 56. No CalcLayout runs
  // in between, so the height cannot come from a stored layout.
  host.atts[u"dim"] = u"10,50";
  EXPECT_EQ(ctl->GetTxtHeight(), 50 + 2 * 3) << "the height follows dim before the next layout";
}

}  // namespace
