// The forty built-ins as scripts call them: registration, parameters by position,
// by-reference targets, results in the call's value, and XML values in variables.
#include <gtest/gtest.h>

#include <algorithm>

#include "BridgeDocs.h"
#include "Builtins.h"
#include "Funcion.h"
#include "ScrCtx.h"
#include "ScriptUnit.h"
#include "support/RecordingMnjFrnScr.h"
#include "support/TempDir.h"
#include "support/TestText.h"

namespace {

// The value of one expression, evaluated in a function of class Main.
std::string Value(const std::u16string& expr) {
  // The expression is pasted into the source as it stands, so quotes in it must already be script
  // syntax. The members a and x are there for calls that need a variable.
  const std::u16string src = u"class Main { var a, x; fun f() { return " + expr + u"; } }";
  ScriptUnit u(src.c_str());
  // A source that does not compile gives a text without the "txt" or "xml" prefix, so it cannot
  // pass for a result.
  return u.Ok() ? u.Call(u"f") : "no compile";
}

struct Row {
  const char16_t* expr;
  const char* want;
};

void ExpectValues(std::initializer_list<Row> rows) {
  // Value builds a new unit for each row, so nothing a call writes reaches the next one.
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.expr));
    EXPECT_EQ(Value(r.expr), r.want);
  }
}

}  // namespace

TEST(FunObjects, EveryBuiltinIsRegisteredWithItsName) {
  std::vector<FunStock*> made;
  MakeBuiltins(&made);
  // Must stop the test on a mismatch, since the loop indexes made by built-in id up to
  // kBuiltinCount.
  ASSERT_EQ(made.size(), static_cast<size_t>(kBuiltinCount));
  std::vector<const zchar*> names;
  std::vector<int> refs;
  for (int id = 0; id < kBuiltinCount; ++id) {
    SCOPED_TRACE(ToUtf8(BuiltinName(id)));
    EXPECT_EQ(TxtCmp(made[id]->GetName(), BuiltinName(id)), 0);
    // BuiltinParams refills names and refs for each id; here only the count it returns is compared
    // with the object.
    EXPECT_EQ(made[id]->ParamCount(), BuiltinParams(id, &names, &refs));
    EXPECT_TRUE(made[id]->IsBuiltin());
    // MakeBuiltins hands over the objects, so the test has to delete them.
    delete made[id];
  }
}

TEST(FunObjects, TextBuiltins) {
  // Number results reach a script as text, which is why even strlen shows as "txt". In mid,
  // positions start at 0, a count of 0 means up to the end and a negative start reads as 0. A
  // memcmp without a count compares nothing and gives 0.
  ExpectValues({
      {u"strlen(\"\")", "txt 0"},
      {u"strlen(\"abc\")", "txt 3"},
      {u"strcmp(\"abc\", \"abd\")", "txt -1"},
      {u"strcmp(\"abd\", \"abc\")", "txt 1"},
      {u"strcmp(\"ab\", \"abc\")", "txt -1"},
      {u"strcmp(\"\", \"\")", "txt 0"},
      {u"memcmp(\"abcX\", \"abcY\", 3)", "txt 0"},
      {u"memcmp(\"ab\", \"abc\", 100)", "txt -1"},
      {u"memcmp(\"b\", \"a\")", "txt 0"},
      {u"mid(\"abcdef\", 2, 3)", "txt cde"},
      {u"mid(\"abcdef\", 4, 10)", "txt ef"},
      {u"mid(\"abcdef\", 2, 0)", "txt cdef"},
      {u"mid(\"abcdef\", -1, 2)", "txt ab"},
      {u"mid(\"abc\", 5)", "txt "},
      {u"trim(\"  a b \")", "txt a b"},
      {u"fnDate(\"dayweek\", \"2024-05-17\")", "txt 5"},
      {u"fnDate(\"add\", \"2024-02-28\", 2)", "txt 2024-03-01"},
      {u"fnDate(\"addC\", \"2024-01-31\", 30)", "txt 2024-03-02"},
      {u"fnDate(\"difc\", \"2024-03-01\", \"2024-01-31\")", "txt 30"},
      {u"fnDate(\"daysmonth\", 2024, 2)", "txt 29"},
      {u"fnDate(2024, 13, 40)", "txt 2024-12-31"},
      {u"fnDate(\"cmp\", \"2024-01-02\", \"2024-01-01\")", "txt 1"},
  });
}

TEST(FunObjects, StrcpyAndStrcatWriteTheCallersVariable) {
  // The first argument is written in the caller's variable: a becomes "xyz" and then "xyz1", and
  // y, first a copy of a, ends as "q".
  ScriptUnit u(u"class Main { var a, x, y;"
               u" fun f() { strcpy(a, \"xyz\"); y = a; strcat(a, \"1\"); x = strcpy(y, \"q\"); return a; } }");
  ASSERT_TRUE(u.Ok());
  EXPECT_EQ(u.Call(u"f"), "txt xyz1");
  EXPECT_EQ(u.Show(u"a"), "txt xyz1");
  EXPECT_EQ(u.Show(u"y"), "txt q");
  EXPECT_EQ(u.Show(u"x"), "txt ") << "the value of a strcpy call is empty";
}

TEST(FunObjects, EscapeBuiltinsInTextAndXmlMode) {
  // Quotes are made from character codes 34 and 39. The last argument chooses the mode: 0 treats
  // the value as text, "1" as an XML tree whose values are changed. The functions depend on their
  // order, since g reads the x that f wrote and i reads the tree that h put into a.
  ScriptUnit u(u"class Main { var a, x, y;"
               u" fun f() { a = strFormat(\"AsciiToChar\", 34) & \"q\"; x = insScpScn(a, 0); return x; }"
               u" fun g() { y = delScpSqn(x, 0); return y; }"
               u" fun h() { setXml(a, \"k\", strFormat(\"AsciiToChar\", 39)); return insScpSqn(a, \"1\"); }"
               u" fun i() { return delScpScn(insScpScn(a, \"1\"), \"1\"); } }");
  ASSERT_TRUE(u.Ok());
  EXPECT_EQ(u.Call(u"f"), "txt \\\"q");
  EXPECT_EQ(u.Call(u"g"), "txt \"q");
  EXPECT_EQ(u.Call(u"h"), "xml ~{k=\\'}");
  EXPECT_EQ(u.Call(u"i"), "xml ~{k='}");
}

TEST(FunObjects, XmlValuesInVariables) {
  // The members keep their values between calls, so the order of the calls below matters: item and
  // xx work on the e that rows filled, and reset on the s that path filled. In the expected texts
  // "~" is an element without a name, "=" leads its value, square brackets hold attributes and
  // braces hold children.
  ScriptUnit u(u"class Main { var x, e, n, s;"
               u" fun empty() { n = nXml(x); return x; }"
               u" fun rows() { addXml(e, \"one\"); addXml(e, \"two\"); return nXml(e); }"
               u" fun item() { addXml(e, 0, \"item\", \"v\", \"id\", \"7\"); addXml(e, 1, \"sub\", \"w\"); return getXml(e, \"item\"); }"
               u" fun path() { setXml(s, \"a\", \"b\", \"v\"); setXmlAtt(s, \"a\", \"id\", \"7\"); return getXmlAtt(s, \"a\", \"id\"); }"
               u" fun xx() { return getXmlX(e, 5, 1); }"
               u" fun missing() { return getXml(e, \"r9\"); }"
               u" fun reset() { rstXml(s, \"a\"); return nXml(s); } }");
  ASSERT_TRUE(u.Ok());
  EXPECT_EQ(u.Call(u"empty"), "xml ~");
  EXPECT_EQ(u.Show(u"n"), "txt 0");
  EXPECT_EQ(u.Show(u"x"), "xml ~") << "the variable became an XML value";
  EXPECT_EQ(u.Call(u"rows"), "txt 2");
  EXPECT_EQ(u.Show(u"e"), "xml ~{r0=one r1=two}");
  // The number after e is the depth: 0 adds item beside r0 and r1, and 1 adds sub below the child
  // added last, which is item.
  EXPECT_EQ(u.Call(u"item"), "xml item=v[id=7]{sub=w}");
  EXPECT_EQ(u.Call(u"path"), "txt 7");
  EXPECT_EQ(u.Show(u"s"), "xml ~{a[id=7]{b=v}}");
  // Code 5 asks for a name and 1 is the position counted from 0. The children are r0, r1 and item,
  // so the answer is r1.
  EXPECT_EQ(u.Call(u"xx"), "txt r1");
  EXPECT_EQ(u.Call(u"missing"), "txt ");
  EXPECT_EQ(u.Call(u"reset"), "txt 0");
}

// Built-in calls run straight through in a normal run and node by node in the one-step
// mode: the values, and the variables the calls write, must be the same.
TEST(FunObjects, OneStepRunsGiveTheSameValues) {
  // The results combine several calls, so one wrong step changes the text. In the first row, two
  // children, the name at position 1 and the value of item give "2itemv". In the second, the
  // attribute 7 plus one child gives 8. The loop row adds the squares of 0 to 19, which is 2470.
  // In the last, fill sees one child and then two, because both calls add to the same x.
  const struct {
    const char16_t* src;
    const char16_t* var;  // a member read after the call
    const char* want;
  } rows[] = {
      {u"class Main { var e; fun f() { addXml(e, \"one\"); addXml(e, 0, \"item\", \"v\", \"id\", \"7\"); "
       u"return nXml(e) & getXmlX(e, 5, 1) & getXml(e, \"item\"); } }", u"e", "txt 2itemv"},
      {u"class Main { var s; fun f() { setXml(s, \"a\", \"b\", \"v\"); setXmlAtt(s, \"a\", \"id\", 7); "
       u"return getXmlAtt(s, \"a\", \"id\") + nXml(s, \"a\"); } }", u"s", "txt 8"},
      {u"class Main { var a, y; fun f() { strcpy(a, \"xyz\"); y = a; strcat(a, strlen(y)); return mid(a, 1, 3); } }",
       u"a", "txt yz3"},
      {u"class Main { var x, t; fun f() { var i; for (i=0;i<20;i++) addXml(x, i*i); t=0; "
       u"for (i=0;i<20;i++) t = t + getXml(x, \"r\" & i); return t; } }", u"t", "txt 2470"},
      {u"class Main { var x; fun fill(&d) { addXml(d, \"k\"); return nXml(d); } "
       u"fun f() { return fill(x) & fill(x) & getXml(x, \"r1\"); } }", u"x", "txt 12k"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.src));
    std::string value[2], var[2];
    const int modes[2] = {kModeRun, kModeOneStep};
    for (int k = 0; k < 2; ++k) {
      // A new unit for each mode, so that the second run does not find the variables filled by the
      // first.
      ScriptUnit u(r.src);
      ASSERT_TRUE(u.Ok());
      value[k] = u.Call(u"f", modes[k]);
      var[k] = u.Show(r.var);
    }
    EXPECT_EQ(value[0], r.want);
    // The one-step run is compared with the normal one, which was itself checked against the table
    // just above.
    EXPECT_EQ(value[1], value[0]);
    EXPECT_EQ(var[1], var[0]);
  }
}

TEST(FunObjects, XmlValuesThroughFunctionParameters) {
  // A by-reference parameter of a script function reaches the caller's tree.
  ScriptUnit u(u"class Main { var x;"
               u" fun fill(&t) { setXml(t, \"k\", \"v\"); }"
               u" fun f() { fill(x); return getXmlX(x, \"k\", 0); } }");
  ASSERT_TRUE(u.Ok());
  EXPECT_EQ(u.Call(u"f"), "txt v");
}

TEST(FunObjects, JsonHtmlCatAndSort) {
  // make has to run first, since json, html and cat read the y it fills; sort uses x and stands
  // alone.
  ScriptUnit u(u"class Main { var x, y;"
               // A script writes the quotes of a JSON text as character codes.
               u" fun make() { return setXmlJson(y, \"{\\#034a\\#034:1,\\#034b\\#034:[\\#034t\\#034,\\#034u\\#034]}\"); }"
               u" fun json() { return getXmlJson(y, \"\"); }"
               u" fun html() { return getXmlHtml(y); }"
               u" fun cat() { return catXml(getXml(y, \"b\"), \", \"); }"
               u" fun sort() { addXml(x, \"q\"); addXml(x, \"p\"); sortXml(x, \"z_name\", 1); return x; } }");
  ASSERT_TRUE(u.Ok());
  EXPECT_EQ(u.Call(u"make"), "txt 1");
  // This is the tree written out, not the JSON text that was read: n is the name, v the value and
  // c the children. The array b is marked with arr, and its entries have become children r0 and
  // r1.
  EXPECT_EQ(u.Call(u"json"), "txt {\"n\":\"\",\"c\":[{\"n\":\"a\",\"v\":\"1\"},{\"n\":\"b\",\"arr\":\"1\",\"c\":[{\"n\":\"r0\",\"v\":\"t\"},{\"n\":\"r1\",\"v\":\"u\"}]}]}");
  EXPECT_EQ(u.Call(u"html"), "txt <a>1</a>\r\n<b>\r\n  <r0>t</r0>\r\n  <r1>u</r1>\r\n</b>\r\n");
  // getXml gives the element b as a tree, and catXml joins the values of its children with the
  // separator between them.
  EXPECT_EQ(u.Call(u"cat"), "txt t, u");
  EXPECT_EQ(u.Call(u"sort"), "xml ~{r1=p r0=q}") << "descending by name";
}

TEST(FunObjects, CsvToTheClipboard) {
  // The children of x are the rows and their children the columns. The special name "_z_clipboard"
  // takes the place of a file path.
  ScriptUnit u(u"class Main { var x;"
               u" fun f() { setXml(x, \"r0\", \"c0\", 1); setXml(x, \"r0\", \"c1\", \"a\" & strFormat(\"AsciiToChar\", 34) & \"b\");"
               u" csvXml(x, \"_z_clipboard\", \";\", strFormat(\"AsciiToChar\", 34)); } }");
  ASSERT_TRUE(u.Ok());
  EXPECT_EQ(u.Call(u"f"), "txt ");
  EXPECT_TRUE(u.Api().hasClipboard);
  // With a quote character given, each field is quoted, the number too, and a quote inside a field
  // is doubled. No line end follows the last row.
  EXPECT_EQ(ToUtf8(u.Api().clipboard), "\"1\";\"a\"\"b\"");
}

TEST(FunObjects, FormattingSplitMathWebAndTranslation) {
  // strSplit has three forms: index 1 gives the second piece, -1 the number of pieces, and no
  // index a tree with the count as its value. Rounding 2.5 gives 3, so halves do not go to the
  // even number.
  ExpectValues({
      {u"strFormat(\"number\", 1234.56)", "txt UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 56/100"},
      {u"strFormat(\"nfmt\", 1234567.891, 2)", "txt 1,234,567.89"},
      {u"strFormat(\"date\", \"2024-05-17\", 1, \"dayweek\")", "txt Friday May 17, 2024"},
      {u"strSplit(\"a,b,c\", \",\", 1)", "txt b"},
      {u"strSplit(\"a,b,c\", \",\", -1)", "txt 3"},
      {u"strSplit(\"a,b,c\", \",\")", "xml ~=3{r0=a r1=b r2=c}"},
      {u"math(\"round\", 2.5, 0)", "txt 3"},
      {u"math(\"Abs\", -1)", "txt "},
      {u"webHtmlEnc(\"a<b\")", "txt a&lt;b"},
      {u"webUrlEnc(\"a b/c\")", "txt a+b%2Fc"},
      {u"tr(\"hello\")", "txt hello"},
      {u"wizard(\"viewimport\")", "txt "},
  });
}

TEST(FunObjects, WizardDeliversTheTableDefinition) {
  // The wizard reads the description and the CREATE TABLE statement from children of d. The
  // description names the group, CHAR(10) gives nc=10, and the separate PRIMARY KEY constraint
  // shows up as pk=1 on column a.
  ScriptUnit u(u"class Main { var d;"
               u" fun f() { setXml(d, \"dscr\", \"Orders\");"
               u" setXml(d, \"stmt\", \"CREATE TABLE t (a CHAR(10), CONSTRAINT k PRIMARY KEY (a))\");"
               u" return wizard(\"viewImport\", d, \"G\"); } }");
  ASSERT_TRUE(u.Ok());
  EXPECT_EQ(u.Call(u"f"), "xml ~[tit=Orders]{cols[tit=Orders]{g1{id=g1 obj=grp name=Orders} "
                          "a{col=a type=4 nc=10 pk=1 id=a obj=edt}}}");
}

TEST(FunObjects, CsvToAFileAndDiscarded) {
  TempDir dir;
  const std::u16string path = dir.Wide("rows.csv");
  // No quote character is passed, so the fields are written bare. The second csvXml has an empty
  // target, and the clipboard check at the end shows that its text does not land there instead.
  const std::u16string src = u"class Main { var x;"
                             u" fun f() { setXml(x, \"r0\", \"c0\", \"a\"); setXml(x, \"r0\", \"c1\", \"b\");"
                             u" setXml(x, \"r1\", \"c0\", \"c\"); csvXml(x, \"" + path + u"\", \",\"); csvXml(x, \"\"); } }";
  ScriptUnit u(src.c_str());
  ASSERT_TRUE(u.Ok());
  u.Call(u"f");
  // The platform writes text files as UTF-16LE after a byte-order mark.
  const std::string bytes = dir.Read("rows.csv");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  std::u16string text;
  // Starts after the two bytes of the mark and joins each pair low byte first. The casts to
  // unsigned char keep bytes from 0x80 up from being sign-extended into the other half.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  // Rows are separated by a single CR, with none after the last one.
  EXPECT_EQ(ToUtf8(text), "a,b\rc");
  EXPECT_FALSE(u.Api().hasClipboard);
}

namespace {

// A unit whose bridge is the recording one, answering with the document model.
struct BridgedUnit {
  RecordingMnjFrnScr bridge;
  // Read while the members are initialised, before the constructor body installs the recording
  // bridge, so it holds the bridge that was there before.
  MnjFrnScr* previous = GetScrCtx().bridge;
  ScriptUnit unit;
  explicit BridgedUnit(const char16_t* src) : unit(src) {
    // The unit has to exist by now, because the document slots read and write files through its
    // platform table.
    UseDocModel(bridge, unit.Api().Tbl());
    GetScrCtx().bridge = &bridge;
  }
  // The old bridge is put back before the members are destroyed, so the shared context is not left
  // pointing at a dead object.
  ~BridgedUnit() { GetScrCtx().bridge = previous; }
};

}  // namespace

TEST(FunObjects, XmlTextThroughTheBridge) {
  // The text after "EOF:" lists the character codes of the line end: 13_10 is CR LF, 10 is LF, and
  // 0 writes everything on one line without indents. Without a setting the line end is a single
  // CR.
  BridgedUnit b(u"class Main { var x;"
                u" fun make() { setXmlStr(x, \"<c>v</c>\"); return x; }"
                u" fun s0() { return getXmlStr(x, \"EOF:0\"); }"
                u" fun s1() { return getXmlStr(x, \"EOF:13_10\"); }"
                u" fun s2() { return getXmlStr(x, \"EOF:10\"); }"
                u" fun s3() { return getXmlStr(x, \"\"); } }");
  ASSERT_TRUE(b.unit.Ok());
  EXPECT_EQ(b.unit.Call(u"make"), "xml ~{c=v}");
  // The tree of a variable has no name, so one is set by hand to make the root tag appear in the
  // texts below.
  b.unit.Var(u"x")->GetXml(0)->SetName(u"root");
  EXPECT_EQ(b.unit.Call(u"s0"), "txt <root><c>v</c></root>");
  EXPECT_EQ(b.unit.Call(u"s1"), "txt <root>\r\n\t<c>v</c></root>");
  EXPECT_EQ(b.unit.Call(u"s2"), "txt <root>\n\t<c>v</c></root>");
  EXPECT_EQ(b.unit.Call(u"s3"), "txt <root>\r\t<c>v</c></root>");
  const auto calls = b.bridge.Calls();
  // The bridge records each call as its name and arguments joined by "|", which shows that the
  // parsing went through it.
  EXPECT_NE(std::find(calls.begin(), calls.end(), u"ParseXmlTxt|<c>v</c>"), calls.end());
}

TEST(FunObjects, SaveAndLoadThroughTheBridge) {
  TempDir dir;
  const std::u16string path = dir.Wide("saved.xml");
  const std::u16string src = u"class Main { var x, y;"
                             u" fun save() { setXml(x, \"a\", \"1\"); setXml(x, \"b\", \"c\", \"2\"); saveXml(x, \"" + path + u"\"); }"
                             u" fun load() { setXml(y, \"old\", \"gone\"); loadXml(y, \"" + path + u"\"); return y; }"
                             u" fun missing() { loadXml(y, \"" + dir.Wide("none.xml") + u"\"); return nXml(y); } }";
  BridgedUnit b(src.c_str());
  ASSERT_TRUE(b.unit.Ok());
  // save has to run before load, which reads the file it writes.
  b.unit.Call(u"save");
  std::string bytes = dir.Read("saved.xml");
  std::string text;
  // Skips the mark and takes the low byte of each unit, which is enough because the saved text is
  // ASCII.
  for (size_t i = 2; i < bytes.size(); i += 2) text += bytes[i];
  // A variable's tree has no name of its own: its children are the file's elements.
  EXPECT_EQ(text, "\r\t<a>1</a>\r\t<b>\r\t\t<c>2</c>\r\t</b>");
  EXPECT_EQ(b.unit.Call(u"load"), "xml ~{a=1 b{c=2}}") << "the tree comes back in place of the old one";
  // y still held the loaded tree, so 0 shows that a failed load empties it and does not keep the
  // old children.
  EXPECT_EQ(b.unit.Call(u"missing"), "txt 0") << "an unreadable file leaves the element empty";
  EXPECT_EQ(b.bridge.Calls()[0].rfind(u"WriteXmlFile|", 0), 0u);
}
