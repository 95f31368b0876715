// The built-in page schema: its text, and which pages and configuration files it admits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "XmlFixture.h"
#include "zfrn/xml/SchemaText.h"

namespace {

// Holds the built-in page schema to its text and to what it accepts. One test loads the schema,
// validates it against the meta-schema and fixes the order of its global declarations. The
// table-driven tests wrap fragments with Pag or Grp and hand them to RunCases, which parses,
// validates and compares the error code and position. The last test runs real example files
// through the same parse and validate steps. Pages and configuration files here declare this
// namespace on their root.
constexpr char16_t kNs[] = u"http://www.zelvarine.com/2003/ZSchema";

// One document and its expected verdict. A case with code 0 leaves the position empty, since
// RunCases looks at it only when an error is expected.
struct Case {
  std::u16string text;
  int code;            // 0: valid
  std::u16string at;   // where the error points: the first occurrence of this text ("pag": the root)
  const char* note;
};

// A page whose root pag holds `content`.
std::u16string Pag(const std::u16string& content, const std::u16string& atts = u"") {
  // The extra attributes are pasted directly behind the namespace's closing quote, so callers
  // begin them with a space, as in u" tit='t'".
  return u"<pag xmlns='" + std::u16string(kNs) + u"'" + atts + u">" + content + u"</pag>";
}
// A page whose one group holds `content`.
std::u16string Grp(const std::u16string& content) { return Pag(u"<grp dim='0,0,10,10'>" + content + u"</grp>"); }

// Parses and validates each case. A text that does not parse ends the whole run through the
// ASSERT, because a schema verdict on it would mean nothing; a wrong verdict is reported and the
// next case still runs.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    XmlDct doc;
    ASSERT_EQ(doc.Parse(c.text.c_str(), 1), 1) << ToUtf8(c.text);
    int ok = XmlDct::Validate(&doc);
    // Code and return value are checked separately: a valid document must give code 0 and also the
    // result 1.
    EXPECT_EQ(doc.GetErrCode(), c.code) << ToUtf8(c.text);
    EXPECT_EQ(ok, c.code == 0 ? 1 : 0);
    if (c.code) {
      // The position is the index of the offending element or attribute name, so the root's is 1,
      // just behind its angle bracket. Because find stops at the first match, a repeated name
      // needs more context: "css/></pag>" reaches the second css, where "css" would stop at the
      // first.
      EXPECT_EQ(doc.GetErrPos(), c.at == u"pag" ? 1 : c.text.find(c.at));
    }
  }
}

TEST(PageSchema, TheTextIsWellFormedAndPassesTheMetaSchema) {
  const auto& lines = PageSchemaLines();
  size_t chars = 0;
  std::u16string text;
  for (const auto& l : lines) {
    // The added 1 stands for the carriage return joined on below, so chars equals the length of
    // text.
    chars += l.size() + 1;
    text += l + u"\r";
  }
  EXPECT_GT(chars, 45000u);
  EXPECT_LT(chars, 60000u);

  XmlSchema schema(nullptr);
  ASSERT_EQ(schema.LoadPageSchema(), 1);
  // The loaded schema is itself a document, so it goes through the same Validate call as a page
  // does.
  EXPECT_EQ(XmlDct::Validate(&schema), 1) << "code " << schema.GetErrCode() << " at " << schema.GetErrPos();
  Elm* root = schema.GetChild(0);
  ASSERT_NE(root, nullptr);
  std::vector<std::u16string> globals;
  for (size_t i = 0; i < root->GetChildCnt(); ++i) {
    // Children of the root without a name attribute are passed over, so they do not disturb the
    // comparison with the expected list.
    if (Att* n = root->GetChild(i)->FindAtt(u"name")) globals.push_back(n->GetStr(kSlotText));
  }
  const std::vector<std::u16string> expected = {
      u"pag", u"grp", u"br", u"sp", u"tab", u"txt", u"bot", u"but", u"grf", u"inp", u"atxt", u"img",
      u"tbl", u"cmb", u"edt", u"rec", u"chck", u"ratio", u"list", u"date", u"clr", u"tree",
      u"branch", u"menuBar", u"menu", u"def", u"doc", u"sql", u"script", u"batch", u"toolBar",
      u"tool", u"tools", u"vSplit", u"Book", u"book", u"header", u"Page", u"page", u"LPage",
      u"RPage", u"statusBar", u"sttMnsj", u"sttNote", u"sttProgress", u"sttFig", u"hLine",
      u"vLine", u"config", u"start", u"win", u"server", u"user", u"mail", u"printer", u"emp",
      u"owner", u"key", u"css", u"lng"};
  // The vectors are compared in order, so moving a global declaration fails here just as adding or
  // removing one does.
  EXPECT_EQ(globals, expected);

  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run at the same time from overwriting
  // each other's file.
  fs::path out = fs::temp_directory_path() / ("zfrn_page_schema_" + std::to_string(getpid()) + ".xsd");
  {
    // The inner scope closes the stream, and so flushes it, before xmllint opens the file.
    std::ofstream f(out, std::ios::binary);
    f << ToUtf8(text);
  }
  // An independent parser confirms that the text is well formed. It needs xmllint on the search
  // path; without it the shell returns a nonzero status and the test fails.
  EXPECT_EQ(std::system(("xmllint --noout '" + out.string() + "'").c_str()), 0);
  fs::remove(out);
}

// The children of pag form a sequence. An empty page passes, but a page with a script and no grp
// fails with kErrMinimum at the parent, as there is no child to point at. A section out of order
// or repeated is reported at the child that does not fit.
TEST(PageSchema, RootAndPageSections) {
  // The same tag can follow different rules by place: tbl inside def takes a primaryKey, while tbl
  // inside a group refuses it. Number attributes differ too: max='mucho' passes on inp, but
  // n='dos' on sp does not.
  RunCases({
      {Pag(u""), 0, u"", "a page without children"},
      {Pag(u"<script>x</script>"), kErrMinimum, u"pag", "grp is required once children are there"},
      {Pag(u"<script>x</script><grp dim='1'/>"), kErrElement, u"grp", "sequence order"},
      {Pag(u"<grp dim='1'/><grp dim='2'/>"), kErrElement, u"grp dim='2'", "one grp only"},
      {Pag(u"<grp dim='1'/><css/><css/>"), kErrElement, u"css/></pag>", "two css"},
      {Pag(u"<grp dim='1'/><lng/><lng/>"), kErrElement, u"lng/></pag>", "two lng"},
      {Pag(u"<start page='a'/><grp dim='1'/><!-- c --><menu><menu/></menu><tools><tool/></tools>"
           u"<statusBar/><def/><doc><doc/></doc><sql>select 1</sql><css><css/></css><lng><lng id='x'/></lng>"
           u"<script><![CDATA[a<b]]></script><batch><key key='13'/></batch><win/><server/><config/>"
           u"<paramInfo><word id='w' txt='t'/></paramInfo>"),
       0, u"", "every section in order, with a comment between"},
      {Pag(u"<grp dim='1'/>", u" OnLeave='x'"), kErrAttribute, u"OnLeave", "OnLeave is not a pag attribute"},
      {Pag(u"<grp dim='1' type='t' minOccurs='0' name='g'/>", u" tit='t' OnExit='x'"), 0, u"",
       "the attributes of an element declaration are accepted everywhere"},
      {Pag(u"<grp dim='1'><inp max='mucho' min='poco'>12</inp><atxt max='x'/><edt min='y'/></grp>"
           u"<css hSpace='ancho'/>"),
       0, u"", "number attributes take any value"},
      {Grp(u"<sp n='dos'/>"), kErrAttribute, u"n='dos'", "a word as the n of an sp"},
      {Grp(u"<sp n='2'/><tab n='-1'/>"), 0, u"", "whole numbers"},
      {Pag(u"<grp dim='1'/><server Data='d' data='e' Pages='p' local='l'/>"), 0, u"", "both forms"},
      {Pag(u"<grp dim='1'/><def name='clientes'><dscr>d</dscr><stmt>select</stmt><col name='c'>x</col>"
           u"<tbl name='t'><col name='a' type='n'/><primaryKey name='pk'>a</primaryKey>"
           u"<index name='i' unique='1'>a</index><ins col='a'><rec col='a'>1</rec></ins>"
           u"<rec col='a' val='1'/></tbl></def>"),
       0, u"", "a table definition"},
      {Grp(u"<tbl><col name='a'/><primaryKey name='pk'/></tbl>"), kErrElement, u"primaryKey",
       "the table control admits no primaryKey"},
  });
}

// A configuration file has config as its root, so these texts are built without Pag and carry the
// namespace themselves. Its sections keep an order as well: start after win is refused at start.
TEST(PageSchema, ConfigurationFiles) {
  std::u16string ns = u" xmlns='" + std::u16string(kNs) + u"'";
  RunCases({
      {u"<config" + ns + u"><start page='inicio'/><win dim='1'/><server name='s' ip='1.2.3.4' socket='1801'/>"
       u"<user name='u' password='p' role='r' language='es'/><mail port='25'/><emp name='e'/>"
       u"<owner c0='a' c9='b'/><printer name='p' default='1'/></config>",
       0, u"", "every section"},
      {u"<config" + ns + u"><win/><start/></config>", kErrElement, u"start", "start after win"},
      {u"<config" + ns + u"><user pin='1'/></config>", kErrAttribute, u"pin", "unknown user attribute"},
  });
}

TEST(PageSchema, GroupsAndLayoutElements) {
  // Order matters in some containers and not in others. Groups and headers take their children in
  // any order, while a statusBar takes sttMnsj before sttFig and refuses it afterwards. A missing
  // dim is reported at the grp itself, and the nested case searches for "grp/>" because "grp"
  // alone would find the outer group.
  RunCases({
      {Pag(u"<grp/>"), kErrMissingAtt, u"grp", "grp without dim"},
      {Pag(u"<grp dim='1'/>"), 0, u"", "grp with dim and no children"},
      {Grp(u"<txt>a</txt><br/><grp dim='2'><txt>b</txt></grp><tbl/><txt>c</txt>"), 0, u"", "any order"},
      {Grp(u"<grp/>"), kErrMissingAtt, u"grp/>", "a nested grp needs its dim too"},
      {Grp(u"<script>x</script>"), kErrElement, u"script", "no script inside a group"},
      {Grp(u"<menu/>"), kErrElement, u"menu", "no menu inside a group"},
      {Grp(u"<chart/>"), kErrElement, u"chart", "a tag outside the 31"},
      {Pag(u"<grp dim='1' OnLeave='x'/>"), kErrAttribute, u"OnLeave", "grp has no OnLeave"},
      {Pag(u"<grp dim='1' OnCtrF5='x' OnCtrRright='y' zwResponsive='1' OnPgDn='z'/>"), 0, u"",
       "function and navigation key sets"},
      {Grp(u"<txt tooltip='t' align='c'>texto</txt>"), 0, u"", "text with a tooltip"},
      {Grp(u"<header><menuBar/><hLine/><toolBar><tool/></toolBar><br/><menuBar/></header>"), 0, u"",
       "header children in any order"},
      {Grp(u"<header><txt>x</txt></header>"), kErrElement, u"txt", "no txt in a header"},
      {Grp(u"<statusBar><sttMnsj/><sttMnsj/><sttFig/></statusBar>"), 0, u"", "status bar order"},
      {Grp(u"<statusBar><sttFig/><sttMnsj/></statusBar>"), kErrElement, u"sttMnsj", "sttMnsj after sttFig"},
      {Grp(u"<statusBar><sttNote/><sttProgress/></statusBar>"), kErrElement, u"sttProgress",
       "sttProgress after sttNote"},
      {Grp(u"<vSplit><LPage header='h'/><vLine/><RPage/></vSplit>"), 0, u"", "split with pages"},
      {Grp(u"<vSplit><pag><grp dim='1'><txt>t</txt></grp></pag></vSplit>"), 0, u"", "an embedded page"},
      {Grp(u"<Book><tree/><Page/><page/></Book><book rpage='r'/>"), 0, u"", "books"},
      {Grp(u"<tree><branch txt='1'><branch><branch><branch><branch txt='5'/></branch></branch></branch>"
           u"</branch></tree>"),
       0, u"", "branches five deep"},
  });
}

TEST(PageSchema, ControlElements) {
  // The parent decides what a rec may carry: c0 is refused on a record of a tbl and accepted on an
  // item of a list, and items of a cmb may nest. Attribute sets also differ between similar
  // controls, so each refusal, such as OnCtrLeft on edt, has an accepted counterpart nearby where
  // one exists.
  RunCases({
      {Grp(u"<tbl><col name='a'/><col/><col/><rec/><rec/></tbl>"), 0, u"", "columns then records"},
      {Grp(u"<tbl><rec/><col/></tbl>"), kErrElement, u"col", "a column after a record"},
      {Grp(u"<tbl><rec c0='x'/></tbl>"), kErrAttribute, u"c0", "record layout has no c0"},
      {Grp(u"<list><rec c0='x' txt='t'/></list>"), 0, u"", "an item record in a list"},
      {Grp(u"<cmb><rec><rec/><rec c9='9'/></rec></cmb>"), 0, u"", "items nest"},
      {Grp(u"<inp max='cualquiera'>12,50</inp>"), 0, u"", "input with text and any max"},
      {Grp(u"<tbl tooltip='t'/>"), kErrAttribute, u"tooltip", "a table has no tooltip"},
      {Grp(u"<date OnActive='x'/>"), kErrAttribute, u"OnActive", "date has no OnActive"},
      {Grp(u"<date OnMouseR='x'/>"), 0, u"", "date has the mouse set"},
      {Grp(u"<clr dll='x'/>"), kErrAttribute, u"dll", "clr has no dll"},
      {Grp(u"<inp dll='a'/><atxt dll='a'/><bot dll='a'/><but dll='a'/><grf dll='a'/><img dll='a'/>"
           u"<cmb dll='a'/><edt dll='a'/><chck dll='a'/><ratio dll='a'/><list dll='a'/><tbl dll='a'/>"
           u"<date dll='a'/>"),
       0, u"", "every other control names its library"},
      {Grp(u"<bot text='t' step='1' no3D='1' OnLeave='x'/><but text='t' step='1' no3D='1' OnLeave='x'/>"),
       0, u"", "bot and but alike"},
      {Grp(u"<edt OnCtrLeft='x'/>"), kErrAttribute, u"OnCtrLeft", "edt lacks OnCtrLeft"},
      {Grp(u"<inp OnCtrLeft='x'/>"), 0, u"", "inp has it"},
      {Grp(u"<ratio disClrBrdr='x'/>"), kErrAttribute, u"disClrBrdr", "ratio has two of the set"},
      {Grp(u"<atxt capital='1'/>"), kErrAttribute, u"capital", "atxt lacks capital"},
  });
}

// Every page and configuration file of the example folder passes the schema, so that the
// client opens each as it stands and a page written from it validates again; the pages that
// the table, book and small-control examples stand on are among them.
TEST(PageSchema, EveryExampleFilePasses) {
  namespace fs = std::filesystem;
  // Counts the files that were read to the end of the loop body, so that a folder without matching
  // files cannot pass unnoticed.
  int seen = 0;
  std::set<std::string> read;
  // The iterator does not descend into subfolders, so examples must lie directly in the folder.
  // Its path comes from a macro that has to be defined when the test is compiled.
  for (const auto& e : fs::directory_iterator(ZELV_EXAMPLES_DIR)) {
    if (e.path().extension() != ".zpl") continue;
    SCOPED_TRACE(e.path().filename().string());
    // Binary mode keeps the line ends as they are in the file, so error positions refer to the
    // text as stored.
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::u16string text = FromUtf8(bytes.str());
    // An unreadable file gives an empty stream and stops the test here, before an empty document
    // could be taken for a valid page.
    ASSERT_FALSE(text.empty());
    read.insert(e.path().filename().string());
    XmlDct doc;
    ASSERT_EQ(doc.Parse(text.c_str(), 1), 1);
    // EXPECT lets the remaining files be checked after a failure. The message shows up to 60
    // characters from the error; the position is capped at the text's size because substr throws
    // beyond it.
    EXPECT_EQ(XmlDct::Validate(&doc), 1) << "code " << doc.GetErrCode() << " at "
                                         << ToUtf8(text.substr(std::min(doc.GetErrPos(), text.size()), 60));
    ++seen;
  }
  EXPECT_GE(seen, 12) << "the example folder was read";
  // A count alone would still pass if one of these pages were renamed or removed while others were
  // added.
  for (const char* page : {"zs_table.zpl", "zs_book.zpl", "zs_chart.zpl", "zs_buttons.zpl"})
    EXPECT_EQ(read.count(page), 1u) << page;
}

}  // namespace
