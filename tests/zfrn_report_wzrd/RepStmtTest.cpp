// The report's data statements: the parameter statements of the screen, the Exec function,
// and the data function's statements with the parameter references replaced by safe
// literals, named by the paths of their sources.
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"
#include "zfrn/wizards/report/WzrdRepPrm.h"
#include "zfrn/wizards/report/WzrdRepStmt.h"
#include "zfrn_report_wzrd/RepGolden.h"

namespace {

using Str = std::u16string;

// Each test gets its own ctx, which the helper and the tree building share. Lists and outputs are
// made locally, so nothing carries over from one test to the next.
class RepStmt : public WzrdTest {
protected:
  // The parameter list of a limits text.
  XmlPtr Prms(const Str& limits, int expect = 1) {
    // The text is wrapped in one root so that a limits text with several p elements still parses.
    // GetChildAt(0) below then hands that root to the list builder.
    XmlPtr l = XmlOf(u"<limits>" + limits + u"</limits>");
    XmlPtr list(LinkedXml().NvoElm());
    int labelW = 0, fieldW = 0;
    // A mismatch is recorded without stopping, and the message prints the limits text because
    // callers loop over several. The list is returned even when the builder answers 0, so a caller
    // that expects a refusal must drop it.
    EXPECT_EQ(WzrdRepPrmList(ctx, l->GetChildAt(0), list.get(), &labelW, &fieldW), expect) << ToUtf8(limits);
    return list;
  }
  WzrdRepCtx ctx;
};

// Type 1 makes the parameter a number, which enters a statement without apostrophes. The
// parameters of kTxt have no type and enter as escaped text.
const Str kNum = u"<p><id>num</id><type>1</type></p>";
// One id has a single character and the other two, because the reference search treats a
// one-character name at the very end of a statement differently.
const Str kTxt = u"<p><id>a</id></p><p><id>bb</id></p>";

// In a _z_catalog source the second name becomes the table and the third the key, while the first
// does not reach the statement. With link dscr, (pg,invItem,z_code) gives SELECT z_code,dscr FROM
// invItem, and F set to 1 adds DESC. The data name is "dat" plus the id, so c is read back as
// datc. All resets are written on one line before the first fetch.
TEST_F(RepStmt, ParameterStatements) {
  struct Row {
    Str limits;
    int ret;
    Str text;
    const char* note;
  } rows[] = {
      {kNum + kTxt + u"<p><id>f</id><stmt>x,y</stmt></p>", 0, u"", "no parameter takes part: nothing and 0"},
      {u"<p><id>c</id><link>dscr</link><F>1</F><stmt>_z_catalog(pg,invItem,z_code)</stmt></p>", 1,
       u"\t\t\tzdb.rst(\"datc\");\r\t\t\tzdb.stmt(\"SELECT z_code,dscr FROM invItem ORDER BY z_code DESC LIMIT 1\",\"datc\");\r",
       "the final parameter of a range starts at the last key"},
      {u"<p><id>c</id><stmt>_z_catalog(pg,invItem,z_code)</stmt><source>S</source></p>", 1,
       u"\t\t\tzdb.rst(\"datc\");\r\t\t\tzdb.stmt(\"SELECT z_code, FROM invItem ORDER BY z_code LIMIT 1\",\"datc\",\"src:S\");\r",
       "an empty link: the comma right before FROM; a data source"},
      {u"<p><id>l</id><but>cmb</but><stmt>SELECT a FROM t</stmt></p><p><id>d</id><but>edt</but><type>2</type>"
       u"<stmt>SELECT d FROM t</stmt></p><p><id>m</id><but>chck</but><stmt>SELECT b FROM t</stmt></p>",
       1, u"\t\t\tzdb.rst(\"datl\");zdb.rst(\"datd\");\r\t\t\tzdb.stmt(\"SELECT a FROM t\",\"datl\");\r",
       "a date with a list statement is reset and fetches nothing; a check box never fetches"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    XmlPtr prms = Prms(r.limits);
    WzrdOut out;
    // The answer is checked apart from the text: 0 goes with no output at all. The first row has a
    // parameter with the statement "x,y" and still counts as having nothing to do.
    EXPECT_EQ(WzrdRepPrmStmts(out, prms.get()), r.ret);
    EXPECT_EQ(ToUtf8(out.Txt()), ToUtf8(r.text));
  }
}

// Links and catalog names go into the generated statement without quotes, so the list builder must
// refuse whatever could end or extend it: a blank inside a name, a semicolon or a quote. A catalog
// with two names instead of three is refused as well.
TEST_F(RepStmt, IdentifiersThatGoUnquotedAreNames) {
  const Str bad[] = {
      u"<p><id>c</id><link>a b</link></p>",
      u"<p><id>c</id><stmt>_z_catalog(pg,t;DROP,z_code)</stmt></p>",
      u"<p><id>c</id><stmt>_z_catalog(pg,t,z code)</stmt></p>",
      u"<p><id>c</id><stmt>_z_catalog(p\"g,t,k)</stmt></p>",
      u"<p><id>c</id><stmt>_z_catalog(pg,t)</stmt></p>",
  };
  for (const Str& b : bad) Prms(b, 0);
  // The counterpart that must pass: dashes and dots belong to names, and blanks after a comma are
  // no part of the name that follows.
  Prms(u"<p><id>c</id><link>dscr</link><stmt>_z_catalog(rec-1.zpl, db.t, k)</stmt></p>", 1);
}

// The expected texts start after the opening quote, which the caller writes, and carry the closing
// one themselves. A reference closes the quote, joins the value with & and reopens it only if text
// follows. So n=_z@(num) ends as n="&num with no quote left to close, while a following " AND 1"
// brings it back.
TEST_F(RepStmt, ReferencesAreReplacedBySafeLiterals) {
  // The list also holds a parameter without an id, so the row with _z@() proves that an empty name
  // does not match it.
  XmlPtr prms = Prms(kNum + kTxt + u"<p><id>x</id></p><p><txt>no id</txt></p>");
  struct Row {
    Str stmt, cmd;
    const char* note;
  } rows[] = {
      {u"SELECT * FROM t", u"SELECT * FROM t\"", "no reference: the statement whole"},
      {u"", u"\"", "an empty statement"},
      {u"SELECT * FROM t WHERE n=_z@(num)", u"SELECT * FROM t WHERE n=\"&num", "a number that ends the statement"},
      {u"SELECT * FROM t WHERE n=_z@(num) AND 1", u"SELECT * FROM t WHERE n=\"&num&\" AND 1\"", "a number in the middle"},
      {u"WHERE a='_z@(a)' OR b=_z@(bb)",
       u"WHERE a='\"&insScpScn(delScpScn(a))&\"' OR b='\"&insScpScn(delScpScn(bb))&\"'\"",
       "a text enters escaped, inside the statement's apostrophes or ones added"},
      {u"WHERE a=_z@(q) AND _z@()", u"WHERE a=_z@(q) AND _z@()\"", "unknown names and the empty name stay"},
      {u"WHERE a=_z@(x)", u"WHERE a=_z@(x)\"", "a one-character name that ends the statement is no reference"},
      {u"WHERE a=_z@(x) ", u"WHERE a='\"&insScpScn(delScpScn(x))&\"' \"", "one character more and it is"},
      {u"WHERE _z@(a\")\"", u"WHERE _z@(a\")\"\"", "a quoted stretch hides its \")\": no end, no reference"},
      {u"WHERE _z@(num)_z@(bb)", u"WHERE \"&num&\"'\"&insScpScn(delScpScn(bb))&\"'\"", "two in a row"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    WzrdOut out;
    // The apostrophes depend on what already surrounds the reference: '_z@(a)' keeps its own pair,
    // and a bare _z@(bb) gets one. Without that check the first would come out with doubled
    // apostrophes.
    WzrdRepStmtRefs(out, r.stmt, prms.get());
    EXPECT_EQ(ToUtf8(out.Txt()), ToUtf8(r.cmd));
  }
}

// Each level of hijos adds its tag to the path, giving T, then T,U, then T,U,V. W is a sibling of
// T, so its path starts afresh. An empty statement still writes both lines, and a source becomes
// the third argument, "src:S".
TEST_F(RepStmt, DataStatementsNamedByTheirPaths) {
  XmlPtr prms = Prms(kNum);
  XmlPtr body = XmlOf(u"<b><T stmt=\"SELECT 1\"><hijos><U stmt=\"SELECT _z@(num)\"><hijos><V stmt=\"\" source=\"S\"/></hijos></U>"
                      u"</hijos></T><W stmt=\"SELECT 2\"/></b>");
  XmlPtr tree(LinkedXml().NvoElm());
  // The statement tree must be filled before the data statements are written, as they are taken
  // from it and not from the body.
  WzrdRepStmtTree(ctx, body->GetChildAt(0), tree.get(), nullptr);
  WzrdOut out;
  WzrdRepDataStmts(ctx, out, tree.get(), prms.get(), 0);
  ExpectLines(out.Txt(), {
      {3, uR"~(cmd="SELECT 1";)~"},
      {3, uR"~(zdb.stmt(cmd,"T");)~"},
      {3, uR"~(cmd="SELECT "&num;)~"},
      {3, uR"~(zdb.stmt(cmd,"T,U");)~"},
      {3, uR"~(cmd="";)~"},
      {3, uR"~(zdb.stmt(cmd,"T,U,V","src:S");)~"},
      {3, uR"~(cmd="SELECT 2";)~"},
      {3, uR"~(zdb.stmt(cmd,"W");)~"},
  });
}

// The generated script numbers the results it keeps from r0 without gaps, because each key uses
// the count so far, and the loop from 0 to n relies on that. The first result that reports an
// error shows its message and returns 0, so later ones are not looked at. When the connection
// fails it reconnects but still returns the failed okCnc.
TEST_F(RepStmt, ExecFunction) {
  WzrdOut out;
  WzrdRepExecFun(out);
  ExpectLines(out.Txt(), {
      {2, uR"~(fun Exec(dat1,dat2,dat3,dat4,dat5,dat6,dat7,dat8,dat9,dat10){)~"},
      {3, uR"~(var okCnc=zdb.exec();)~"},
      {3, uR"~(if(!okCnc){)~"},
      {4, uR"~(frn.message(tr("'Server not found/Connection lost'|An attempt will be made to reestablish the connection.|Please try again"),tr("Connection lost"),tr("&Accept"));)~"},
      {4, uR"~(zdb.connect();)~"},
      {3, uR"~(}else{)~"},
      {4, uR"~(var datSets;)~"},
      {4, uR"~(if(dat1 &! "")setXml(datSets,"r" & nXml(datSets),dat1); if(dat2 &! "")setXml(datSets,"r" & nXml(datSets),dat2);)~"},
      {4, uR"~(if(dat3 &! "")setXml(datSets,"r" & nXml(datSets),dat3); if(dat4 &! "")setXml(datSets,"r" & nXml(datSets),dat4);)~"},
      {4, uR"~(if(dat5 &! "")setXml(datSets,"r" & nXml(datSets),dat5); if(dat6 &! "")setXml(datSets,"r" & nXml(datSets),dat6);)~"},
      {4, uR"~(if(dat7 &! "")setXml(datSets,"r" & nXml(datSets),dat7); if(dat8 &! "")setXml(datSets,"r" & nXml(datSets),dat8);)~"},
      {4, uR"~(if(dat9 &! "")setXml(datSets,"r" & nXml(datSets),dat9); if(dat10 &! "")setXml(datSets,"r" & nXml(datSets),dat10);)~"},
      {4, uR"~(for(var i=0,n=nXml(datSets);i<n;i++){)~"},
      {5, uR"~(var dati=getXml(datSets,"r"&i);)~"},
      {5, uR"~(var ok=zdb.get(dati,"ok");)~"},
      {5, uR"~(if (ok &! "" && !ok){)~"},
      {6, uR"~(var err=zdb.get(dati,"err"),ierr=zdb.get(dati,"ierr"),mssg=zdb.get(dati,"mssg");)~"},
      {6, uR"~(var native1=zdb.get(dati,"native1"),native2=zdb.get(dati,"native2"),native3=zdb.get(dati,"native3");)~"},
      {6, uR"~(frn.message(tr("The following error occurred:") & "'" & mssg & "'|" & err & "|" & ierr & "|" & native1 & "|" & native2 & "|" & native3 & "|" ,tr("Error"),tr("&Accept"));)~"},
      {6, uR"~(return 0;)~"},
      {5, uR"~(})~"},
      {4, uR"~(})~"},
      {3, uR"~(})~"},
      {3, uR"~(return okCnc;)~"},
      {2, uR"~(})~"},
  });
}

}  // namespace
