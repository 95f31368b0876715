// The report parameter list from a definition's limits.
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepPrm.h"
#include "zfrn_table/TableFixture.h"

namespace {

// Turns limits elements into the report's parameter list and compares it with the expected form as
// one line of text. List parses the limits, calls WzrdRepPrmList with a fresh context and gives
// the list back, or a marker when the call returns 0. P wraps the fields of one entry, and Atts
// writes the attributes every parameter carries, in their fixed order, so a case spells out just
// what is special to it.
class RepPrm : public WzrdTest {
protected:
  // The list made from a limits element, as one line; "(refused)" for 0.
  std::u16string List(const std::u16string& limits, int* labelW = nullptr, int* fieldW = nullptr) {
    XmlPtr l = XmlOf(limits);
    XmlPtr list(LinkedXml().NvoElm());
    // The field width starts at -5 so that the 0 expected for an empty list has to come from the
    // call.
    int lw = 0, fw = -5;
    WzrdRepCtx ctx;
    // On a refusal labelW and fieldW are left as the caller had them.
    if (!WzrdRepPrmList(ctx, l->GetChildAt(0), list.get(), &lw, &fw)) return u"(refused)";
    if (labelW) *labelW = lw;
    if (fieldW) *fieldW = fw;
    return Compact(list.get());
  }
  static std::u16string P(const std::u16string& fields) { return u"<p>" + fields + u"</p>"; }
};

// The attributes every parameter carries, for an entry with only these fields.
std::u16string Atts(const std::u16string& id, const std::u16string& but, const std::u16string& stmt, int ti, int nc, int ncel,
                    int ctlg, int w2 = 1) {
  // nc repeats the ncel of the entry, or is 0 without one, while ncel is the width that results:
  // 20 when the entry gives none, 10 for a date, and 5 + 2 = 7 for a cmb of 5.
  const auto d = [](int v) { return FromUtf8(std::to_string(v)); };
  return u"[id=" + id + u"][txt=][but=" + but + u"][stmt=" + stmt + u"][F=0][field=][default=][link=][source=][tooltip=][ti=" +
         d(ti) + u"][nc=" + d(nc) + u"][nd=0][w2=" + d(w2) + u"][ncel=" + d(ncel) + u"][bCtlg=" + d(ctlg) + u"]";
}

TEST_F(RepPrm, EntriesBecomeTheParameterList) {
  // In a stmt of fixed choices a text without brackets is its own value: No[0] gives No=0, and
  // 'a,b' gives a,b=a,b, the quotes keeping the comma inside.
  struct Row {
    // For cmb and edt the third character of objParams gives bNull. A cmb may go on with mergeCols
    // and pkCols, split at semicolons: xx1;a,b;k gives 1, then a,b, then k. An empty second field
    // leaves out the third as well.
    std::u16string limits, list;
    const char* note;
  } rows[] = {
      {u"<l>" + P(u"<id>a</id>") + P(u"") + P(u"<id>b</id>") + P(u"") + u"</l>",
       u"{r0" + Atts(u"a", u"", u"", 0, 0, 20, 0) + u",r1[but=br],r2" + Atts(u"b", u"", u"", 0, 0, 20, 0) + u"}",
       "a line break in the middle, none at the end"},
      {u"<l>" + P(u"<txt>Label</txt>") + u"</l>", u"", "no id: nothing"},
      {u"<l>" + P(u"<id>d</id><type>2</type><ncel>30</ncel>") + u"</l>", u"{r0" + Atts(u"d", u"", u"", 2, 30, 10, 0) + u"}",
       "a date is 10 wide"},
      {u"<l>" + P(u"<id>c</id><but>cmb</but><ncel>5</ncel><objParams>xx</objParams>") + u"</l>",
       u"{r0" + Atts(u"c", u"cmb", u"", 0, 5, 7, 0) + u"}", "a cmb of two option characters sets nothing"},
      {u"<l>" + P(u"<id>c</id><but>cmb</but><objParams>xx1</objParams>") + u"</l>",
       u"{r0" + Atts(u"c", u"cmb", u"", 0, 0, 20, 0) + u"[bNull=1]}", "only bNull"},
      {u"<l>" + P(u"<id>c</id><but>cmb</but><objParams>xx1;a,b;k</objParams>") + u"</l>",
       u"{r0" + Atts(u"c", u"cmb", u"", 0, 0, 20, 0) + u"[bNull=1][mergeCols=a,b][pkCols=k]}", "three fields"},
      {u"<l>" + P(u"<id>c</id><but>cmb</but><objParams>xx1;;k</objParams>") + u"</l>",
       u"{r0" + Atts(u"c", u"cmb", u"", 0, 0, 20, 0) + u"[bNull=1]}", "an empty second field"},
      {u"<l>" + P(u"<id>e</id><but>edt</but><objParams>xx0;rest</objParams>") + u"</l>",
       u"{r0" + Atts(u"e", u"edt", u"", 0, 0, 20, 0) + u"[bNull=0]}", "edt"},
      {u"<l>" + P(u"<id>k</id><but>chck</but><objParams>SN</objParams>") + P(u"<id>m</id><but>chck</but><objParams>SNx</objParams>") + u"</l>",
       u"{r0" + Atts(u"k", u"chck", u"", 0, 0, 20, 0) + u"[YN=SN],r1" + Atts(u"m", u"chck", u"", 0, 0, 20, 0) + u"}",
       "chck: two characters only"},
      {u"<l>" + P(u"<id>s</id><stmt>'a,b',Yes[1],No[0]</stmt>") + u"</l>",
       u"{r0" + Atts(u"s", u"", u"'a,b',Yes[1],No[0]", 0, 0, 20, 0) + u"{FixedElements{a,b=a,b,Yes=1,No=0}}}", "fixed choices"},
      {u"<l>" + P(u"<id>s</id><stmt>_z_catalog(recSearch, invItem ,z_code)</stmt>") + u"</l>",
       u"{r0" + Atts(u"s", u"", u"_z_catalog(recSearch, invItem ,z_code)", 0, 0, 20, 1) +
           u"{recSearch=recSearch,invItem=invItem,z_code=z_code}}",
       "catalogue arguments on the entry"},
      {u"<l>" + P(u"<id>s</id><stmt>select z_code from t</stmt>") + u"</l>",
       u"{r0" + Atts(u"s", u"", u"select z_code from t", 0, 0, 20, 0) + u"}", "a list statement gives no choices"},
      {u"<l>" + P(u"<id>s</id><stmt>A[1, 2],B,</stmt>") + u"</l>",
       u"{r0" + Atts(u"s", u"", u"A[1, 2],B,", 0, 0, 20, 0) + u"{FixedElements{A=1,B=B,}}}",
       "a bracket keeps its first value; a final comma adds an empty choice"},
      {u"<l>" + P(u"<id>s</id><stmt>x,'open, never closed</stmt>") + u"</l>",
       u"{r0" + Atts(u"s", u"", u"x,'open, never closed", 0, 0, 20, 0) + u"{FixedElements{x=x,'open, never closed='open, never closed}}}",
       "an unclosed quote runs to the end and ends the parse"},
      {u"<l>" + P(u"<id>v</id><evnts>OnChange=Go(1) ;;noEq;=x;OnEnter=a=b</evnts>") + u"</l>",
       u"{r0" + Atts(u"v", u"", u"", 0, 0, 20, 0) + u"{events{OnChange=Go(1) ,OnEnter=a=b}}}", "events, blanks kept"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // Events are split at semicolons and then at the first equals sign, so OnEnter=a=b keeps a=b
    // as its text; pieces without a name or an equals sign are dropped.
    EXPECT_EQ(List(r.limits), r.list);
  }
}

TEST_F(RepPrm, WidthsOfLabelsAndFields) {
  // The label widths in pixels are set by hand. 10 and 11 lie on either side of a step, giving two
  // and three cells.
  api.msrTexts[u"zero"] = 0;
  api.msrTexts[u"ten"] = 10;
  api.msrTexts[u"eleven"] = 11;
  int lw = 0, fw = 0;
  const std::u16string list = List(u"<l>" + P(u"<id>a</id><txt>zero</txt>") + P(u"<id>b</id><txt>ten</txt>") +
                                   P(u"<id>c</id><txt>eleven</txt><but>edt</but><ncel>12</ncel><link>z_name</link>") + u"</l>",
                                   &lw, &fw);
  EXPECT_NE(list.find(u"[id=a][txt=zero]"), std::u16string::npos);
  EXPECT_NE(list.find(u"[w2=1][ncel=20]"), std::u16string::npos) << "0 px: one cell";
  EXPECT_NE(list.find(u"[w2=2][ncel=20]"), std::u16string::npos) << "10 px: two";
  EXPECT_NE(list.find(u"[w2=3][ncel=14]"), std::u16string::npos) << "11 px: three; an edt gets two more";
  EXPECT_EQ(lw, 3);
  // The field of c takes 12 + 2 + 42 = 56, more than the 20 of the other two; the result is the
  // widest field, not the sum.
  EXPECT_EQ(fw, 56) << "a linked description takes 42 more";
  List(u"<l/>", &lw, &fw);
  EXPECT_EQ(fw, 0) << "the field width starts at 0";
}

TEST_F(RepPrm, IdsAndEventNamesMustBeNames) {
  EXPECT_EQ(List(u"<l>" + P(u"<id>a b</id>") + u"</l>"), u"(refused)");
  EXPECT_EQ(List(u"<l>" + P(u"<id>a\"</id>") + u"</l>"), u"(refused)");
  // An event without a name is merely dropped, but a blank or a quote in a name refuses the whole
  // list.
  EXPECT_EQ(List(u"<l>" + P(u"<id>a</id><evnts> OnEnter=x</evnts>") + u"</l>"), u"(refused)");
  EXPECT_EQ(List(u"<l>" + P(u"<id>a</id><evnts>On\"x=1</evnts>") + u"</l>"), u"(refused)");
  struct Row {
    std::u16string stmt;
    bool list, ctlg;
  } rows[] = {
      {u"SELECT a", true, false}, {u"SELECT ", false, false}, {u"zsp p", true, false}, {u"ZSP ", false, false},
      {u"_z_catalog(a)", false, true}, {u"_z_catalog()", false, true}, {u"_z_catalog(", false, false},
      {u"_Z_catalog(a)", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.stmt));
    // The keyword, a blank and at least one more character are needed, so SELECT followed by just
    // its blank is no list statement.
    EXPECT_EQ(WzrdRepIsListStmt(r.stmt), r.list);
    // The closing bracket is needed but arguments are not, and the name must match in case.
    EXPECT_EQ(WzrdRepIsCtlg(r.stmt), r.ctlg);
  }
}

}  // namespace
