// The report wizard's small writers, the data-source tree rebuilt from the query lines and
// the style tables with their lookup.
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn_table/TableFixture.h"

namespace {

// Calls the report wizard's helpers one by one, without the wizard entry, on small trees parsed
// from text. Results come back as appended text, as a number or as a changed tree, which Compact
// puts on one line for comparison. The writers and the style lookup take a WzrdRepCtx, which holds
// the number writer's cache, so rows that share a context also share what it remembers.
class RepPrep : public WzrdTest {};

TEST_F(RepPrep, TheSmallWriters) {
  WzrdRepCtx ctx;
  struct Row {
    std::function<void(std::u16string&)> write;
    // Numbers from 10 up become one letter, the character of code 97 + n: 10 gives k and 11 gives
    // l, while 9 stays a digit. The escape takes exactly four hex digits, so the 0 after 006B is a
    // character of its own.
    std::u16string out;
    const char* note;
  } rows[] = {
      {[&](std::u16string& t) { WzrdAddSecSfx(ctx, t, 1, 10, 0); }, u"1\u006B0", "10 is the character of code 107"},
      {[&](std::u16string& t) { WzrdAddSecSfx(ctx, t, 11, 9, 2); }, u"\u006C92", "11 gives code 108"},
      {[&](std::u16string& t) { WzrdAddNum(ctx, t, -12); }, u"-12", "a plain number"},
      {[&](std::u16string& t) { WzrdAddInt(ctx, t, 123456789012LL); WzrdAddInt(ctx, t, 123456789012LL); },
       u"123456789012123456789012", "the cache gives the same text twice"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    // The text starts non-empty, so a writer that replaced it instead of appending would fail.
    std::u16string t = u">";
    r.write(t);
    EXPECT_EQ(t, u">" + r.out);
  }
  WzrdRepCtx fresh;
  std::u16string t;
  WzrdAddInt(fresh, t, -1);
  EXPECT_EQ(t, u"-1") << "the cache starts empty: -1 is written on the first call";
  XmlPtr e = XmlOf(u"<x><a>7</a><b>x</b></x>");
  EXPECT_EQ(WzrdChildIntAt(e->GetChildAt(0), 0), 7);
  EXPECT_EQ(WzrdChildIntAt(e->GetChildAt(0), 2), 0);
  XmlPtr tree = XmlOf(u"<cols><X><child><Y/></child></X><W/></cols>");
  int n = 0;
  WzrdCountCols(tree->GetChildAt(0), n);
  EXPECT_EQ(n, 3);
  // Counting changes the tree: Y and W had no child element before, and each has an empty one
  // afterwards.
  EXPECT_EQ(Compact(tree->GetChildAt(0)), u"cols{X{child{Y{child}}},W{child}}") << "the empty child elements stay";
}

TEST_F(RepPrep, StyleTablesAndTheirLookup) {
  XmlPtr css = XmlOf(u"<css><s obj=\"txt\" fnt=\"Arial,10\"/><s id=\"HeaderBold\" fnt=\"Arial,10b\"><s obj=\"txt\" clr=\"0,0,128\"/></s>"
                     u"<s id=\"HeaderBold\" pag=\"x\"/><s obj=\"inpx\" id=\"Both\" fnt=\"F\"><s obj=\"q\" clr=\"1\"/></s>"
                     u"<s fnt=\"none\"/><s obj=\"grp\" bclr=\"1,2,3\"/><s id=\"Named\" clr=\"9\"><s obj=\"grp\" bclr=\"7\"/></s></css>");
  XmlPtr style(LinkedXml().NvoElm());
  WzrdCssLoad(css->GetChildAt(0), style.get());
  EXPECT_EQ(Compact(style.get()), u"{txt[fnt=Arial,10],HeaderBold[fnt=Arial,10b]{txt[clr=0,0,128]},inpx[fnt=F],"
                                  u"grp[bclr=1,2,3],Named[clr=9]{grp[bclr=7]}}")
      << "pag is never copied; obj and id together are keyed by obj, its nested entries not loaded";
  WzrdRepCtx ctx;
  struct Row {
    const zchar* tag;
    const zchar* name;
    std::u16string atts;
  } rows[] = {
      {u"txt", u"HeaderBold", u" clr=\"0,0,128\""}, {u"inp", u"HeaderBold", u" fnt=\"Arial,10b\""},
      {u"txt", nullptr, u" fnt=\"Arial,10\""},     {u"txt", u"Missing", u" fnt=\"Arial,10\""},
      {u"grp", u"Named", u" clr=\"9\""},           {u"", u"Named", u""},
      {u"edt", nullptr, u""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(std::u16string(r.tag) + u"/" + (r.name ? r.name : u"")));
    // One rule supplies all the attributes; they are not merged. The rule nested for the tag under
    // the name comes first, then the name's own, then the tag's: HeaderBold gives txt just clr,
    // and gives inp its own fnt. A grp is the exception and takes the named rule's own clr
    // although a nested grp rule exists.
    EXPECT_EQ(WzrdCssAtts(ctx, style.get(), r.tag, r.name), r.atts);
  }
  EXPECT_EQ(WzrdCssAtts(ctx, nullptr, u"txt", nullptr), u"");
}

TEST_F(RepPrep, QueryLinesBecomeTheDataSourceTree) {
  struct Row {
    // A stored text that starts with SELECT, select or zsp opens a new statement; other lines add
    // to the one before. Paths are joined without a blank, so da and ta make data, and each
    // further name in a path goes one hijos level down. Without a path the name is data.
    std::u16string def, body;
    const char* note;
  } rows[] = {
      {u"<d><_z_body><old/></_z_body></d>", u"_z_body", "no query empties the old tree"},
      {u"<d><query><q><stmt>SELECT x</stmt></q><q><stmt> SELECT y</stmt></q></query></d>",
       u"_z_body[data=data]{data[stmt=SELECT x SELECT y][data=data][source=]{cols}}",
       "a line is tested as stored: a leading blank continues the statement"},
      {u"<d><query><q><stmt>note</stmt></q><q><stmt>SELECT a FROM t </stmt><data> data</data><source>s1</source></q></query></d>",
       u"_z_body[data=data]{data[stmt=SELECT a FROM t][data=data][source=s1]{cols}}",
       "lines before the first statement are dropped"},
      {u"<d><query><q><stmt>select a</stmt><data>da</data></q><q><stmt>FROM t</stmt><data>ta</data><source>x</source></q></query></d>",
       u"_z_body[data=data]{data[stmt=select a FROM t][data=data][source=x]{cols}}",
       "continuation lines: one blank between the texts, paths joined directly"},
      {u"<d><query><q><stmt>SELECT 1</stmt><data>data,det</data></q></query></d>",
       u"_z_body[data=data,det]{data{hijos{det[stmt=SELECT 1][data=det][source=]{cols}}}}", "a path of two names"},
      {u"<d><query><q><stmt>SELECT 1</stmt><data>a,b,c</data></q><q><stmt>zsp p</stmt><data>x</data></q></query></d>",
       u"_z_body[data=a,b,c]{a{hijos{b{hijos{c[stmt=SELECT 1][data=c][source=]{cols}}}}},x[stmt=zsp p][data=x][source=]{cols}}",
       "a short path after a long one lands at its own place"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    XmlPtr def = XmlOf(r.def);
    EXPECT_EQ(WzrdRepQuery(def->GetChildAt(0), nullptr), 1);
    // Fetched after the call, because the definitions with a query have no _z_body until the call
    // makes one.
    EXPECT_EQ(Compact(def->GetChildAt(0)->GetChild(u"_z_body", 0, 0, 0)), r.body);
  }
}

}  // namespace
