// REP: method names, the bridge calls each method makes, page settings, report sources.
#include "RepObj.h"

#include "ObjTest.h"

namespace {

using Calls = std::vector<std::u16string>;

// Gives each test a fresh REP object. The base class owns it and deletes it through its class, so
// rep_ is only a borrowed pointer. The tests call methods by name and compare what the recording
// bridge wrote down: one text per call, with the fields separated by bars and a null pointer shown
// as (null).
class Rep : public ObjTest {
protected:
  ObjExtern* rep_ = nullptr;
  void SetUp() override {
    // Must run first: it puts the host and the recording bridge into the engine context that the
    // object works with.
    ObjTest::SetUp();
    rep_ = Make(NvoClsReporte);
    // A fatal failure in SetUp keeps the test body from running, so no test uses a null object.
    ASSERT_NE(rep_, nullptr);
  }
};

TEST_F(Rep, KnowsExactlyItsThirteenMethods) {
  ClsExtern* cls = rep_->GetCls();
  EXPECT_STREQ(reinterpret_cast<const char*>(cls->GetName()), reinterpret_cast<const char*>(u"REP"));
  for (const zchar* m : {u"setSource", u"source", u"exe", u"rst", u"set", u"getAtt", u"setAtt",
                         u"newPag", u"Win", u"win", u"print", u"page", u"export"}) {
    SCOPED_TRACE(ToUtf8(m));
    EXPECT_EQ(cls->IsMethod(m), 1);
  }
  // Near misses: another case, a letter too many, a letter too few and the empty name. Only the
  // exact spelling counts as a method.
  for (const zchar* m : {u"Print", u"pages", u"", u"SET", u"sourc"}) {
    SCOPED_TRACE(ToUtf8(m));
    EXPECT_EQ(cls->IsMethod(m), 0);
  }
  EXPECT_EQ(cls->IsMethod(nullptr), 0);
  EXPECT_EQ(rep_->IsExt(), 1);
  EXPECT_EQ(rep_->SetObjCls(nullptr), 0);
  EXPECT_EQ(rep_->GetTxt(), nullptr);
}

TEST_F(Rep, EachMethodMakesItsBridgeCall) {
  // The double answers "exported" only when it finds two children, which shows that both options
  // of the export row arrive as children of one element.
  bridge_.exportRep = [](EXml* options, EXml* result) {
    result->SetVal(options->GetChildCount(nullptr) == 2 ? u"exported" : u"?");
    return 1;
  };
  // Call fills the result with "untouched" beforehand, so the empty text expected from setAtt
  // means that the method cleared it. A missing argument reaches the bridge as an empty text in
  // exe and set, but as a null printer in print. The set row also shows an escape being removed:
  // di\"jo arrives as di"jo.
  struct Case {
    const zchar* method;
    std::vector<std::u16string> args;
    Calls calls;
    std::u16string result;
  } cases[] = {
      {u"rst", {}, {u"ClrRep|1"}, u"ok"},
      {u"exe", {u"cabecera"}, {u"ExecRepSec|1|cabecera"}, u"ok"},
      {u"exe", {}, {u"ExecRepSec|1|"}, u"ok"},
      {u"set", {u"cta", u"di\\\"jo"}, {u"SetRepVal|1|cta|di\"jo|(null)"}, u"ok"},
      {u"set", {u"cta"}, {u"SetRepVal|1|cta||(null)"}, u"ok"},
      {u"getAtt", {u"e1", u"width"}, {u"GetRepAtt|1|e1|width"}, u""},
      {u"setAtt", {u"e1", u"width", u"30"}, {u"SetRepAtt|1|e1|width|30"}, u""},
      {u"newPag", {}, {u"AddRepPag|1"}, u"ok"},
      {u"win", {}, {u"ShowRep|1"}, u"ok"},
      {u"Win", {}, {u"ShowRep|1"}, u"ok"},
      {u"print", {}, {u"PrintRep|1|(null)"}, u"ok"},
      {u"print", {u"Oficina"}, {u"PrintRep|1|Oficina"}, u"ok"},
      {u"export", {u"file:c:\\tmp\\r.html", u"format:html"},
       {u"ExportRep|1|{file:c:\\tmp\\r.html,format:html}"}, u"exported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.method));
    // The same object and bridge serve all rows, so the record is emptied to hold only the calls
    // of this one.
    bridge_.calls.clear();
    int ret = 0;
    EXPECT_EQ(Call(rep_, c.method, c.args, &ret), c.result);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(bridge_.calls, c.calls);
  }
  // Now the bridge has an attribute to give, and its text becomes the result. The getAtt row above
  // covers the empty answer when there is none.
  bridge_.hasRepAtt = true;
  bridge_.repAtt = u"12";
  EXPECT_EQ(Call(rep_, u"getAtt", {u"e1", u"width"}), u"12");
}

// ret starts at 1, so the 0 must come from the failed Invoke. "Print" differs from a known method
// only in its capital letter.
TEST_F(Rep, AnUnknownNameFailsAndLeavesTheResult) {
  int ret = 1;
  EXPECT_EQ(Call(rep_, u"Print", {u"x"}, &ret), u"untouched");
  EXPECT_EQ(ret, 0);
  EXPECT_TRUE(bridge_.calls.empty());
}

// A value with children travels in the last field, with the text field left empty. A plain text
// goes the other way round: text in its field and (null) for the element. The identifier is still
// read as text from its own element.
TEST_F(Rep, SetPassesAnXmlValueAsItsElement) {
  XmlPtr id = Tree(u"lineas", {});
  XmlPtr rows = Tree(u"", {u"a", u"b"});
  CallElms(rep_, u"set", {id.get(), rows.get()});
  EXPECT_EQ(bridge_.calls, Calls{u"SetRepVal|1|lineas||{a,b}"});
}

// Settings come as key=value or by position. Sizes, margins and scales are multiplied by 100: 21
// becomes 2100 and a scale of 0.5 becomes 50. The size 0.29 must give 29, although 0.29 * 100
// falls just below 29 in a double, so cutting the fraction would give 28. Fields that no setting
// reaches stay 0, except the scales, which stay 100.
TEST_F(Rep, PageSettingsReachTheBridgeAsNumbers) {
  // SetRepPage|printer|paper|width|length|left|right|top|bottom|scaleX|scaleY|landscape|
  // reserved|monochrome|prompt|align|hideWeb|copies|first|last|collate|multiple|name|page
  struct Case {
    // Two keys turn their meaning round on the way: color=no sets the monochrome field to 1, and
    // Orvath=N sets hideWeb to 1. In align, @emp=C gives 1 and @emp=R gives 2.
    std::vector<std::u16string> args;
    std::u16string call;
    const char* note;
  } cases[] = {
      {{u"paper=letter", u"copies=2"},
       u"SetRepPage|(null)|1|0|0|0|0|0|0|100|100|0|0|0|0|0|0|2|0|0|0|0|(null)|1", "keys"},
      {{u"paper=A4"}, u"SetRepPage|(null)|0|0|0|0|0|0|0|100|100|0|0|0|0|0|0|0|0|0|0|0|(null)|1",
       "an unknown paper leaves it"},
      {{u"paper=legalish"}, u"SetRepPage|(null)|2|0|0|0|0|0|0|100|100|0|0|0|0|0|0|0|0|0|0|0|(null)|1",
       "the paper's start counts"},
      {{u"0", u"21", u"29.7", u"1"},
       u"SetRepPage|(null)|0|2100|2970|100|0|0|0|100|100|0|0|0|0|0|0|0|0|0|0|0|(null)|1",
       "positional sizes in hundredths"},
      {{u"border=1,2,3,4"},
       u"SetRepPage|(null)|0|0|0|100|300|200|400|100|100|0|0|0|0|0|0|0|0|0|0|0|(null)|1",
       "keyed margins run left, top, right, bottom"},
      {{u"2", u"0", u"0", u"1", u"2", u"3", u"4", u"0.5", u"0.25", u"1", u"7", u"1", u"1", u"2",
        u"1", u"99"},
       u"SetRepPage|(null)|2|0|0|100|200|300|400|50|25|1|7|1|1|2|1|0|0|0|0|0|(null)|1",
       "positional margins run left, right, top, bottom; a sixteenth is ignored"},
      {{u"pages=2,5"}, u"SetRepPage|(null)|0|0|0|0|0|0|0|100|100|0|0|0|0|0|0|0|2|5|0|0|(null)|1",
       "page range"},
      {{u"pages=2.9,5"}, u"SetRepPage|(null)|0|0|0|0|0|0|0|100|100|0|0|0|0|0|0|0|2|5|0|0|(null)|1",
       "the range is whole pages"},
      {{u"copies="}, u"SetRepPage|(null)|0|0|0|0|0|0|0|100|100|0|0|0|0|0|0|0|0|0|0|0|(null)|1",
       "a key without a value is positional"},
      {{u"copies=3", u"5"}, u"SetRepPage|(null)|0|0|0|0|0|0|0|100|100|0|0|0|0|0|0|3|0|0|0|0|(null)|1",
       "after a key, other texts mean nothing"},
      {{u"size=21,0.29", u"F=1.5", u"landscape=yes", u"color=no", u"collate=Y", u"prompt=y",
        u"@emp=C", u"Orvath=N", u"mult=2", u"printer=Caja 1", u"name=Factura"},
       u"SetRepPage|Caja 1|0|2100|29|0|0|0|0|150|100|1|0|1|1|1|1|0|0|0|1|2|Factura|1",
       "every other key"},
      {{u"landscape=n", u"color=S", u"@emp=R"},
       u"SetRepPage|(null)|0|0|0|0|0|0|0|100|100|0|0|0|0|2|0|0|0|0|0|0|(null)|1", "flags off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    bridge_.calls.clear();
    EXPECT_EQ(Call(rep_, u"page", c.args), u"ok");
    EXPECT_EQ(bridge_.calls, Calls{c.call});
  }
}

// Twenty texts that are neither keys nor numbers use up the limit, so copies=9 in the twenty-first
// place is dropped and the copies field stays 0. The x texts standing where the scales go leave
// them at 100.
TEST_F(Rep, PageReadsAtMostTwentySettings) {
  std::vector<std::u16string> args(20, u"x");
  args.push_back(u"copies=9");
  Call(rep_, u"page", args);
  EXPECT_EQ(bridge_.calls,
            Calls{u"SetRepPage|(null)|0|0|0|0|0|0|0|100|100|0|0|0|0|0|0|0|0|0|0|0|(null)|1"});
}

// The definition element of setSource: its text and the cache attributes.
XmlPtr Source(const zchar* text, int sameCrc, int sameCssCrc) {
  XmlPtr e(LinkedXml().NvoElm());
  e->SetVal(text);
  e->SetAttVal(u"sPag", u"rep_ventas");
  // With 1 here setSource reads the page from the local store and ignores the text of this
  // element; with 0 it takes the text and stores it.
  e->SetAttInt(u"sameCrc", sameCrc);
  e->SetAttVal(u"css", u"estilo");
  // Written with script escapes, which are gone by the time it is stored: \"Arial\" becomes
  // "Arial".
  e->SetAttVal(u"csspag", u"td{font:\\\"Arial\\\"}");
  e->SetAttInt(u"sameCssCrc", sameCssCrc);
  return e;
}

// The two flags act independently. A needed local read comes first, then one SavePag if either
// text is fresh, then NvoRep with the text chosen. In SavePag a null name, or a null pair of style
// fields, marks the half that is not to be stored.
TEST_F(Rep, SetSourceStoresFreshTextsAndBuildsFromTheLocalCopyOtherwise) {
  // The local copy has escapes in it on purpose: it must reach NvoRep unchanged, unlike the
  // fetched text, which loses them.
  bridge_.pagText = u"<pag local=\\\"1\\\"/>";
  struct Case {
    int sameCrc, sameCssCrc;
    Calls calls;
    const char* note;
  } cases[] = {
      {0, 0,
       {u"SavePag|1|rep_ventas|<pag a=\"b\"/>|estilo|td{font:\"Arial\"}", u"NvoRep|1|<pag a=\"b\"/>"},
       "both fetched: both stored, escapes removed"},
      {1, 1, {u"ReadPag|1|rep_ventas", u"NvoRep|1|<pag local=\\\"1\\\"/>"},
       "both cached: nothing stored, the local copy as it stands"},
      {1, 0,
       {u"ReadPag|1|rep_ventas", u"SavePag|1|(null)|<pag local=\\\"1\\\"/>|estilo|td{font:\"Arial\"}",
        u"NvoRep|1|<pag local=\\\"1\\\"/>"},
       "only the style sheet is fresh"},
      {0, 1, {u"SavePag|1|rep_ventas|<pag a=\"b\"/>|(null)|(null)", u"NvoRep|1|<pag a=\"b\"/>"},
       "only the definition is fresh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    bridge_.calls.clear();
    // One element serves both method names, so the second call also shows that the first left the
    // element as it was.
    XmlPtr def = Source(u"<pag a=\\\"b\\\"/>", c.sameCrc, c.sameCssCrc);
    for (const zchar* m : {u"setSource", u"source"}) {
      bridge_.calls.clear();
      EXPECT_EQ(CallElms(rep_, m, {def.get()}), u"ok");
      EXPECT_EQ(bridge_.calls, c.calls);
    }
  }
}

// Without an argument both texts count as fresh but empty, so they are stored and an empty report
// is built. When the local read fails, the report is empty too: the element's own text, "ignored",
// is not used in its place.
TEST_F(Rep, SetSourceWithoutArgumentOrLocalCopyBuildsAnEmptyReport) {
  EXPECT_EQ(Call(rep_, u"setSource"), u"ok");
  EXPECT_EQ(bridge_.calls, (Calls{u"SavePag|1|||(null)|", u"NvoRep|1|"}));
  bridge_.calls.clear();
  bridge_.readPagOk = 0;
  XmlPtr def = Source(u"ignored", 1, 1);
  CallElms(rep_, u"setSource", {def.get()});
  EXPECT_EQ(bridge_.calls, (Calls{u"ReadPag|1|rep_ventas", u"NvoRep|1|"}));
}

TEST_F(Rep, WithoutABridgeMethodsOnlyAnswer) {
  // The answers must be the same as with a bridge, apart from getAtt having nothing to read.
  // TearDown puts the saved context back, so the null pointer does not outlast this test.
  GetScrCtx().bridge = nullptr;
  XmlPtr def = Source(u"x", 0, 0);
  EXPECT_EQ(CallElms(rep_, u"setSource", {def.get()}), u"ok");
  EXPECT_EQ(Call(rep_, u"rst"), u"ok");
  EXPECT_EQ(Call(rep_, u"getAtt", {u"a", u"b"}), u"");
  EXPECT_EQ(Call(rep_, u"page", {u"copies=2"}), u"ok");
  EXPECT_TRUE(bridge_.calls.empty());
}

// The first call leaves three arguments behind. The second gives one, so the other two fields must
// be empty and not the old b and c.
TEST_F(Rep, ArgumentsOfOneCallNeverLeakIntoTheNext) {
  Call(rep_, u"setAtt", {u"a", u"b", u"c"});
  bridge_.calls.clear();
  Call(rep_, u"setAtt", {u"x"});
  EXPECT_EQ(bridge_.calls, Calls{u"SetRepAtt|1|x||"});
}

}  // namespace
