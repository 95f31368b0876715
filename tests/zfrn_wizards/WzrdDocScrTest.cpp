// The current document script: it compiles for every switch on alone, on both sides and in
// both definition forms, and its functions and members stand in the order the page needs.
#include "DocScrFixture.h"

#include <cctype>

namespace {

using Str = std::u16string;

// Builds a definition whose switches are digit strings, one digit per switch. A string left out
// stays empty, which the tests use as all of its switches off.
Str M1(const Str& gender, const Str& pg, const Str& code = u"", const Str& inv = u"", const Str& prt = u"") {
  return u"<gender>" + gender + u"</gender><type>Invoice</type><group>Sales</group><typeCode>FAC</typeCode>"
         u"<grand>V</grand><z_pg>" + pg + u"</z_pg><z_pgcode>" + code + u"</z_pgcode><z_pginv>" + inv +
         u"</z_pginv><z_pgprt>" + prt + u"</z_pgprt>";
}

// A digit string with one digit set.
Str Digit(int pos, zchar d = u'1') {
  // The string ends at the digit that was set, with zeros before it: Digit(3) gives "0001" and
  // Digit(5, u'3') gives "000003". Later positions are absent, not zero.
  Str s(static_cast<size_t>(pos) + 1, u'0');
  s[static_cast<size_t>(pos)] = d;
  return s;
}

// The names of the class's functions in the order they are written.
std::vector<std::string> Functions(const Str& text) {
  // Finds functions by the exact start of their line: a carriage return, two tabs and "fun ". Text
  // at another depth or behind comment signs does not match, so a change in the script's
  // indentation would make this list come out empty.
  std::vector<std::string> out;
  const std::u16string mark = u"\r\t\tfun ";
  for (size_t at = text.find(mark); at != std::u16string::npos; at = text.find(mark, at + 1)) {
    size_t end = at + mark.size();
    while (end < text.size() && (std::isalnum(text[end]) || text[end] == u'_')) ++end;
    out.push_back(ToUtf8(text.substr(at + mark.size(), end - at - mark.size())));
  }
  return out;
}

TEST_F(DocScrTest, EverySwitchOnAloneCompilesOnBothSidesAndInBothForms) {
  struct Side {
    Str gender, inv, prt;
  } sides[] = {{u"N", u"", u""}, {u"S", u"1", u""}, {u"P", u"", u"1"}, {u"S", u"1", u"1"}};
  // Counts the pages compiled, so that a loop that stops running is noticed at the end instead of
  // passing in silence.
  int pages = 0;
  for (const Side& s : sides) {
    for (int i = 0; i < 15; ++i) {
      SCOPED_TRACE(ToUtf8(s.gender + u" z_pg " + Digit(i)));
      // Compile gives back the error text, so an empty string means success. Position 5 is tried
      // with a 3 in place of a 1.
      EXPECT_EQ(Compile(Gen(M1(s.gender, Digit(i, i == 5 ? u'3' : u'1'), u"", s.inv, s.prt))), "");
      ++pages;
    }
    for (int i = 0; i < 7; ++i) {
      SCOPED_TRACE(ToUtf8(s.gender + u" z_pgcode " + Digit(i)));
      EXPECT_EQ(Compile(Gen(M1(s.gender, u"", Digit(i, i == 5 ? u'3' : u'1'), s.inv, s.prt))), "");
      ++pages;
    }
    for (int i = 1; i < 5 && s.gender != u"N"; ++i) {  // gender N with items is the classic layout
      SCOPED_TRACE(ToUtf8(s.gender + u" z_pginv " + Digit(i)));
      // The first digit is switched on together with the one under test, because the others refine
      // the items grid it stands for: for i = 3 the string is "1003".
      Str inv = Digit(i, i == 3 ? u'3' : u'1');
      inv[0] = u'1';
      EXPECT_EQ(Compile(Gen(M1(s.gender, u"", u"", inv, s.prt))), "");
      ++pages;
    }
  }
  // Mode 2 keys alone, the required previous document, and every row key of a section.
  const Str keys[][3] = {
      {u"general", u"prevDoc", u"required"}, {u"general", u"printJournal", u"Y"}, {u"general", u"nd", u"3"},
      {u"prtf", u"balance", u"Y"},           {u"prtf", u"tax", u"Y"},           {u"prtf", u"multiBranch", u"Y"},
      {u"acr", u"creditLimit", u"warning"},  {u"acr", u"creditLimit", u"validate"},
  };
  for (const auto& k : keys) {
    for (const Str& g : {Str(u"S"), Str(u"P")}) {
      SCOPED_TRACE(ToUtf8(g + u" " + k[1] + u" " + k[2]));
      // Each key goes alone into its own section with one row, while both grids and the party code
      // are on, so the section has something to act on. The same form is compiled for customer and
      // supplier.
      EXPECT_EQ(Compile(Gen(u"<gender>" + g + u"</gender><type>T</type><group>G</group><rootDoc>R</rootDoc>"
                            u"<inventory>Y</inventory><portfolio>Y</portfolio><acrCode>Y</acrCode><" +
                            k[0] + u"><r><id>" + k[1] + u"</id><val>" + k[2] + u"</val></r></" + k[0] + u">")),
                "");
      ++pages;
    }
  }
  // Extra inputs in all six sections, the local variant, items, portfolio, both, neither.
  Str extra = u"<extraInputs>";
  // One input for each section, with its id made from the section's name so that no two inputs
  // share one. Each has a statement and a default, so that code is generated for them too.
  for (const zchar* sec : {u"detailLeft", u"detailRight", u"beforeGrid", u"afterGrid", u"footerLeft", u"footerRight"}) {
    extra += u"<i><id>x" + Str(sec) + u"</id><frnSect>" + sec + u"</frnSect><print>Y</print><but>edt</but>"
             u"<stmt>_z_catalog(recSearch,invItem,z_code)</stmt><default>d</default></i>";
  }
  extra += u"</extraInputs>";
  for (const Str& g : {Str(u"S"), Str(u"P")}) {
    for (const Str& grids : {Str(u"<inventory>Y</inventory>"), Str(u"<portfolio>Y</portfolio>"),
                             Str(u"<inventory>Y</inventory><portfolio>Y</portfolio>")}) {
      for (const Str& local : {Str(u"0"), Str(u"1")}) {
        SCOPED_TRACE(ToUtf8(g + grids + local));
        const Str text = Gen(u"<gender>" + g + u"</gender><type>T</type><group>G</group><rootDoc>R</rootDoc>" + grids +
                             u"<acrCode>Y</acrCode><local>" + local + u"</local>" + extra);
        EXPECT_EQ(Compile(text), "");
        ++pages;
      }
    }
  }
  EXPECT_EQ(Compile(Gen(u"<gender>N</gender><type>T</type><group>G</group><rootDoc>R</rootDoc><local>1</local>" + extra)),
            "") << "neither grid";
  // The loops above add up to 128: 60 for z_pg, 28 for z_pgcode, 12 for z_pginv, 16 for the keys
  // and 12 for the extra inputs. The bound leaves room to drop a few cases, but not a whole large
  // loop.
  EXPECT_GT(pages, 100);
}

TEST_F(DocScrTest, FunctionsStandInTheOrderOfTheFunctionTable) {
  struct Case {
    Str def;
    std::vector<std::string> fns;
    const char* note;
  } cases[] = {
      {M1(u"N", u""),
       {"Main", "Initialize", "Date", "Group", "CheckDocType", "Stored", "OpModeObj", "EnableObjs", "ObjChangeValidate",
        "Total", "DataDelete", "FolioSearch", "Folio", "Execute", "Save", "ServerSave", "View", "Delete", "ServerDelete",
        "XmlToPag", "getTrade", "getTradeX", "PagToXml", "setTrade", "setTradeX", "Report", "SetMfy", "SetVbl",
        "Dialog", "DialogCond", "Exec", "SqlNum"},
       "all off: the single Total"},
      {M1(u"S", u"10001", u"1000101", u"11111"),
       {"Main", "Initialize", "Date", "Group", "CheckDocType", "Stored", "OpModeObj", "EnableObjs", "ObjChangeValidate",
        "Code", "Product", "Quantity", "Unit", "Price", "Amount", "Total", "WindowAux", "ItemsUpdate", "DueDate",
        "CurrencyRate", "RateSearch", "DataDelete", "Documents", "PrvDocumentExe", "PrvItems", "Advance", "FolioSearch",
        "Folio", "Execute", "Save", "ServerSave", "View", "Delete", "ServerDelete", "XmlToPag", "getTrade", "getTradeX",
        "PagToXml", "setTrade", "setTradeX", "Report", "AuxDataReport", "SetMfy", "SetVbl", "Dialog", "DialogCond",
        "Exec", "SqlNum"},
       "customer items with prices"},
      {M1(u"P", u"", u"1", u"1", u""),
       {"Main", "Initialize", "Date", "Group", "CheckDocType", "Stored", "OpModeObj", "EnableObjs", "ObjChangeValidate",
        "Code", "Product", "AdjAmount", "Quantity", "Unit", "Total", "WindowAux", "ItemsUpdate", "DataDelete",
        "FolioSearch", "Folio", "Execute", "Save", "ServerSave", "View", "Delete", "ServerDelete", "XmlToPag",
        "getTrade", "getTradeX", "PagToXml", "setTrade", "setTradeX", "Report", "AuxDataReport", "SetMfy", "SetVbl",
        "Dialog", "DialogCond", "Exec", "SqlNum"},
       "supplier items without prices: AdjAmount, no Price"},
      {M1(u"S", u"", u"", u"", u"1"),
       {"Main", "Initialize", "Date", "Group", "CheckDocType", "Stored", "OpModeObj", "EnableObjs", "ObjChangeValidate",
        "Total", "Amount", "Sum", "ChargeAll", "Antiquity", "DataDelete", "FolioSearch", "Folio", "Execute", "Save",
        "ServerSave", "View", "Delete", "ServerDelete", "XmlToPag", "getTrade", "getTradeX", "PagToXml", "setTrade",
        "setTradeX", "Report", "SetMfy", "SetVbl", "Dialog", "DialogCond", "Exec", "SqlNum"},
       "the portfolio block"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    // Whole lists are compared, so a missing, an added and a moved function all fail. Note that
    // Total changes its place with the switches: after Amount with priced items, before it in the
    // portfolio block. A new function in the script has to be added to each case that writes it.
    EXPECT_EQ(Functions(Gen(k.def)), k.fns);
  }
  // Just the presence of CodeRst is checked here, not its position.
  const Str req = Gen(u"<gender>S</gender><type>T</type><group>G</group><rootDoc>R</rootDoc><inventory>Y</inventory>"
                      u"<acrCode>Y</acrCode><general><r><id>prevDoc</id><val>required</val></r></general>");
  const auto f = Functions(req);
  EXPECT_NE(std::find(f.begin(), f.end(), "CodeRst"), f.end()) << "a required previous document resets by party";
}

TEST_F(DocScrTest, MembersAndTheParameterCommentFollowTheSwitches) {
  const Str plain = Gen(M1(u"S", u"", u"", u"1"));
  const Str all = Gen(M1(u"S", u"00001", u"", u"1", u"1"));
  // Splits the text from the class line up to the first function at the carriage returns. Entry 0
  // is the class line itself, so the members begin at 1.
  auto lines = [](const Str& t) {
    std::vector<Str> out;
    const size_t from = t.find(u"class Main {"), to = t.find(u"fun Main()");
    size_t at = from;
    while (at < to) {
      const size_t cr = t.find(u'\r', at);
      out.push_back(t.substr(at, cr - at));
      at = cr + 1;
    }
    return out;
  };
  const std::vector<Str> p = lines(plain), a = lines(all);
  // Stops the test here if the list is too short, since the entries up to 4 are read by index
  // below.
  ASSERT_GE(p.size(), 5u);
  // The beginnings alone are compared, because more may follow a declaration on its line.
  EXPECT_EQ(p[1].substr(0, 27), u"\t\tvar frn,frP,zdb,rep,sys; ");
  EXPECT_EQ(p[2].substr(0, 24), u"\t\tvar opMode,modeButton;");
  EXPECT_EQ(p[3].substr(0, 31), u"\t\tvar xmlDoc,xmlGetDoc,rootGrp;");
  EXPECT_EQ(p[4].substr(0, 15), u"\t\tvar mrpParam;");
  // The two optional lines stand after the four fixed ones, portfolio first. With both switches on
  // they are entries 5 and 6.
  EXPECT_EQ(a[5].substr(0, 14), u"\t\tvar bAssign;") << "portfolio";
  EXPECT_EQ(a[6].substr(0, 16), u"\t\tvar authLevel;") << "previous documents";
  auto has = [](const std::vector<Str>& l, const Str& s) {
    for (const Str& x : l)
      if (x.find(s) != Str::npos) return true;
    return false;
  };
  EXPECT_FALSE(has(p, u"var bAssign"));
  EXPECT_TRUE(has(p, u"\t\t/* PAGE PARAMETERS"));
  EXPECT_TRUE(has(p, u"\t\tmode\t\t= (Optional)"));
  EXPECT_FALSE(has(p, u"acrAssign"));
  EXPECT_TRUE(has(a, u"\t\tacrAssign\t= (Optional)"));
  EXPECT_TRUE(has(a, u"\t\tauthLevel\t= (Optional)"));
  // Both searches must end at the same place, so the first style sheet line is the one followed
  // directly by the script, the driver line and the class.
  EXPECT_EQ(plain.find(u"<css pag=\"css.zpl\"/>\r<script><![CDATA[\r\tInstallDriver(\"ZDB8\");\r\tclass Main {\r"),
            plain.find(u"<css ")) << "the script follows the style sheet";
}

TEST_F(DocScrTest, TheChangeLogAndTheDefinitionsCodeCloseTheClass) {
  auto row = [](const Str& a, const Str& d, const Str& c) {
    return u"<r><author>" + a + u"</author><date>" + d + u"</date><change>" + c + u"</change></r>";
  };
  // Five rows for five cases: an author that fills the column, one a character short of it, a row
  // with nothing in it, a row without an author, and a change text holding a comment end and a
  // carriage return.
  const Str text = Gen(M1(u"N", u"") + u"<changesLog>" + row(Str(30, u'a'), u"2024", u"thirty") +
                       row(Str(29, u'b'), u"d", u"twenty-nine") + row(u"", u"", u"") + row(u"", u"x", u"nobody") +
                       row(u"Ana", u"2024-05-17", u"ends */ here\r") + u"</changesLog>" +
                       u"<extraCode>fun Extra() { var s=\"]]&gt;\"; return s; }</extraCode>");
  // The parser turns the escaped sign into a real "]]>", which would end the script's CDATA
  // section early. It is split over two sections, so that reading them joined gives the code back
  // unchanged.
  EXPECT_NE(text.find(u"\r\t\t//Code Functions defined in document wizard\r\t\tfun Extra() { var s=\"]]]]><![CDATA[>\"; return s; }\r\r\t}\r"),
            Str::npos)
      << "one piece without CR, its end mark split";
  const size_t log = text.find(u"\t/*\r\tAUTHOR\t\t\t\t\t\t\t\tDATE\t\t\t\tCHANGE\r\t" + Str(102, u'-') + u"\r");
  ASSERT_NE(log, Str::npos);
  // Offset 60 falls within the 102 dashes, which start after about 35 characters of header, so the
  // next carriage return is the one that ends the header.
  const Str rows = text.substr(text.find(u'\r', log + 60) + 1);
  // The padding fits one tab for every three full characters, out of ten for the author and five
  // for the date: Ana is followed by 9, a date of 4 characters by 4, one of 10 by 2. In the last
  // row the comment end is written apart and the carriage return becomes a blank, so the row can
  // neither close the comment nor break the line.
  const Str expected = u"\t" + Str(30, u'a') + u"2024\t\t\t\tthirty\r"
                       u"\t" + Str(29, u'b') + u"\td\t\t\t\t\ttwenty-nine\r"
                       u"\t\t\t\t\t\t\t\t\t\t\tx\t\t\t\t\tnobody\r"
                       u"\tAna\t\t\t\t\t\t\t\t\t2024-05-17\t\tends * / here \r"
                       u"\t*/\r]]></script>\r</pag>\r";
  EXPECT_EQ(rows, expected) << "no tab after 30 characters, one after 29, ten for none; an empty row writes nothing";
  EXPECT_EQ(Compile(text), "") << "a comment end in a change and a CDATA end in the code still compile";
}

TEST_F(DocScrTest, DefinitionCodeIsCutAtEveryCarriageReturn) {
  // The two carriage returns are where the code is cut, and each piece is written with two tabs
  // before it. The line feed is not a cut, so it lands between the tabs and the second function,
  // and the script must still compile with it.
  const Str text = Gen(M1(u"N", u"") + u"<extraCode>fun A() { return 1; }&#13;&#10;fun B() { return 2; }&#13;</extraCode>");
  EXPECT_NE(text.find(u"\t\tfun A() { return 1; }\r\t\t\nfun B() { return 2; }\r\r\t}"), Str::npos)
      << "the LF stays at the start of the next piece; no piece after the last CR";
  EXPECT_EQ(Compile(text), "");
}

}  // namespace
