// The built-in page schema: every element and attribute of pages and configuration files,
// written as schema text from the tables below (60 global elements, in this order).
//
// Sections: notation | attribute sets | the tables | writing the text
#include <memory>
#include <string>
#include <vector>

#include "zfrn/xml/SchemaText.h"
#include "zfrn/xml/XmlDct.h"

namespace {

// ---- Notation ----------------------------------------------------------------------------
// An element's content is empty, text (character data besides the attributes), a sequence
// of items in order, or a choice of any number of the named elements in any order.
// Attributes are written as one text: names separated by blanks, "@set" for an attribute
// set, "name:type" for a type other than string and "name!" for a required attribute.

enum class Content { kEmpty, kText, kSequence, kChoice };

// Occurs tests for this value before it writes a count, so -1 itself does not reach the schema
// text.
constexpr int N = -1;  // unbounded

// Item and Decl refer to each other; a shared_ptr may point to a type that is still incomplete, so
// this line is enough for Item.
struct Decl;

// One particle of a content model. Either ref or local is filled, and Particle looks at local
// first, so ref counts only when local is null.
struct Item {
  std::u16string ref;            // a global element, or
  // Shared rather than unique because the tables put items in braced lists, which copy their
  // elements; copies of an Item then point to the same declaration.
  std::shared_ptr<Decl> local;   // a local declaration
  int min = 0, max = N;
};

// One element declaration, global or local. Empty, Text, Seq and Choice fill the fields by
// position, so a new field placed before atts would shift their values.
struct Decl {
  std::u16string name;
  Content content = Content::kEmpty;
  std::vector<Item> items;
  // Kept in the short notation until Writer::Attributes expands it; an empty text means no
  // attributes.
  std::u16string atts;
  // Read only by BuildLines for global elements. A local declaration takes its limits from the
  // Item that holds it, so setting these on one has no effect.
  int min = 1, max = 1;  // occurrence written on the declaration itself (1..1: none)
};

Decl Empty(const char16_t* name, const char16_t* atts = u"") { return {name, Content::kEmpty, {}, atts}; }
Decl Text(const char16_t* name, const char16_t* atts = u"") { return {name, Content::kText, {}, atts}; }
Decl Seq(const char16_t* name, std::vector<Item> items, const char16_t* atts = u"") {
  return {name, Content::kSequence, std::move(items), atts};
}
// A choice of global elements, any number in any order.
Decl Choice(const char16_t* name, const char16_t* refs, const char16_t* atts = u"") {
  // Splits refs at blanks: "LPage vLine pag" gives three items. Their 1..1 limits are not written,
  // since Element puts the repetition on the choice itself.
  Decl d{name, Content::kChoice, {}, atts};
  std::u16string r = refs;
  size_t i = 0;
  while (i < r.size()) {
    size_t e = r.find(u' ', i);
    if (e == std::u16string::npos) e = r.size();
    // Two blanks in a row, or one at either end, give an empty word (e equals i), which must not
    // become a reference without a name.
    if (e > i) d.items.push_back({r.substr(i, e - i), nullptr, 1, 1});
    i = e + 1;
  }
  return d;
}
// The defaults mean any number, none included. R(u"grp", 1, 1) writes no occurrence attributes,
// R(u"css", 0, 1) writes only minOccurs='0', and R(u"start") writes minOccurs='0'
// maxOccurs='unbounded'.
Item R(const char16_t* ref, int min = 0, int max = N) { return {ref, nullptr, min, max}; }
// Takes the declaration by value, so a named one such as defTbl is copied and stays usable, while
// a temporary is moved into the shared block.
Item L(Decl d, int min = 0, int max = N) { return {u"", std::make_shared<Decl>(std::move(d)), min, max}; }

// ---- Attribute sets ----------------------------------------------------------------------

struct Set {
  const char16_t* name;
  const char16_t* members;
};

// Attributes looks these up by the name after "@" and expands the members with the same parser, so
// a member may carry a type, "!" or another set. A set must not reach itself, or the expansion
// would not end. Duplicates are not removed: a list with @fk must not also name OnF1.
constexpr Set kSets[] = {
    {u"fk", u"OnF1 OnF2 OnF3 OnF4 OnF5 OnF6 OnF7 OnF8 OnF9 OnF10 OnF11 OnF12"},
    {u"cfk", u"OnCtrF1 OnCtrF2 OnCtrF3 OnCtrF4 OnCtrF5 OnCtrF6 OnCtrF7 OnCtrF8 OnCtrF9 OnCtrF10 "
             u"OnCtrF11 OnCtrF12"},
    {u"nav", u"OnPgUp OnPgDn OnIni OnEnd OnIns OnDel"},
    {u"cnav", u"OnCtrPgUp OnCtrPgDn OnCtrIni OnCtrEnd OnCtrIns OnCtrDel OnCtrLeft OnCtrRright "
              u"OnCtrUp OnCtrDown"},
    {u"mouse", u"OnMouseL OnMouseR OnMouseD"},
    {u"focus", u"OnEnter OnChange OnActive OnLeave"},
    {u"state", u"tooltip modify available visible"},
    {u"dis", u"disClr disClrBrdr disFntClr"},
};

// ---- The tables --------------------------------------------------------------------------

constexpr char16_t kInpAtts[] =
    u"id dim hk clr bclr clrBrdr brdr fnt style type nc nd nr fmt capital just align fit mcr link "
    u"linkCol max:number min:number ActiveEnter dll PartePaste WhiteZero @dis @state @nav @cnav @fk "
    u"@mouse @focus";
// The list of inp without capital, just, align, fit and mcr. Adjacent literals are joined as they
// stand, so the blank before each closing quote keeps the last name of one line apart from the
// first of the next.
constexpr char16_t kAtxtAtts[] =
    u"id dim hk clr bclr clrBrdr brdr fnt style type nc nd nr fmt link linkCol max:number "
    u"min:number ActiveEnter dll PartePaste WhiteZero @dis @state @nav @cnav @fk @mouse @focus";
constexpr char16_t kBotAtts[] =
    u"id dim hk clr bclr no3D clrBrdr brdr fnt style text default step dll @state @focus";

// Builds the declarations in the order in which they are written out. A name given to R or Choice
// has to be the name of an entry in the returned list; nothing here checks that.
std::vector<Decl> Globals() {
  Decl paramInfo = Seq(u"paramInfo", {L(Empty(u"word", u"id txt txt2 txt3 txt4"))});
  // Local to def, so it shares the name tbl with the global table element without touching it. Its
  // col and rec are local too and have other attributes than those of the global tbl.
  Decl defTbl = Seq(u"tbl",
                    {L(Empty(u"col", u"name type nc nd")), L(Text(u"primaryKey", u"name")),
                     L(Text(u"index", u"name unique")),
                     L(Seq(u"ins", {L(Text(u"rec", u"col"))}, u"col")),
                     L(Empty(u"rec", u"col val"))},
                    u"name");
  // The reference to css makes the element recursive, so css elements can nest to any depth. It is
  // built ahead of the list because its min is changed afterwards.
  Decl css = Seq(u"css", {R(u"css")},
                 u"pag id obj brdr clr bclr clrBrdr fnt no3D @dis gBrdr gClrBrdr clrSet WhiteZero "
                 u"alternClr hSpace:number fntClrBrdr fntBrdr clrCur clrHead bclrHead fntHead");
  // Makes BuildLines write minOccurs='0' maxOccurs='1' on the global declaration.
  css.min = 0;
  // Unlike css, the inner lng is a local, empty element, so the nesting stops after one level.
  Decl lng = Seq(u"lng", {L(Empty(u"lng", u"id hk txt trans"))},
                 u"pag id bot but brdr clr bclr clrBrdr fnt");
  lng.min = 0;
  Decl bot = Empty(u"bot", kBotAtts);
  Decl but = Empty(u"but", kBotAtts);
  return {
      Seq(u"pag",
          {R(u"start"), R(u"grp", 1, 1), R(u"menu"), R(u"tools"), R(u"statusBar"), R(u"def"),
           R(u"doc"), R(u"sql"), R(u"css", 0, 1), R(u"lng", 0, 1), R(u"script"), R(u"batch"),
           R(u"win"), R(u"server"), R(u"config"), L(paramInfo, 0, 1)},
          u"tit dim brdr scale menu tool roles server css OnEnter OnChange OnExit"),
      Choice(u"grp",
             u"grp br sp tab txt inp atxt bot but grf img cmb edt chck ratio list tbl date clr tree "
             u"menuBar toolBar hLine vLine vSplit Book book Page page header statusBar",
             u"id dim! tit fnt unfont clr bclr bclrInp bclrBot bclrTit bclrA clrA bclrE clrBrdr brdr "
             u"style fntBrdr fntClrBrdr hSpace img @state exe soloTxt mcr ActiveEnter @nav @cnav "
             u"OnEnter OnChange @fk @cfk OnExit zwResponsive"),
      Empty(u"br", u"exe rem"),
      Empty(u"sp", u"n:integer"),
      Empty(u"tab", u"n:integer"),
      Text(u"txt", u"id dim hk fnt clr bclr style tooltip visible align"),
      bot,
      but,
      Empty(u"grf", u"id dim hk clr bclr clrBrdr gBrdr gClrBrdr clrSet brdr fnt style text default "
                    u"step dll @state @focus @mouse"),
      Text(u"inp", kInpAtts),
      Text(u"atxt", kAtxtAtts),
      Empty(u"img", u"id dim bPx hk bclr clrBrdr brdr style img dll @state @focus @mouse"),
      Seq(u"tbl",
          {L(Empty(u"col", u"name id type nc nd fmt capital max min Reorder ActiveEnter np fixed "
                           u"@state @fk @focus @mouse")),
           L(Empty(u"rec", u"name id sub visible fixed type nc nd np justified"))},
          u"id dim hk clr bclr clrBrdr clrHead bclrHead fntHead clrSub clrCur brdr fnt style fmtDate "
          u"nren nrec modify available visible search insdel Reorder no3D WhiteZero alternClr "
          u"ActiveEnter dll @focus OnChangeEdt OnCtrIni OnCtrEnd OnCtrIns OnCtrDel @fk @cfk @mouse"),
      Seq(u"cmb", {R(u"rec")},
          u"id dim hk clr bclr clrBrdr brdr fnt style type nd fmt link page OnButton Null agrNull "
          u"active dll @dis @state @fk @mouse @focus"),
      Seq(u"edt", {R(u"rec")},
          u"id dim hk clr bclr clrBrdr brdr fnt style type nc nd fmt link page OnButton active "
          u"max:number min:number ActiveEnter dll Null OnIni OnEnd OnPgUp OnPgDn OnCtrIni OnCtrEnd "
          u"OnCtrUp OnCtrDown OnCtrPgUp OnCtrPgDn @dis @state @fk @mouse @focus"),
      Seq(u"rec", {R(u"rec")}, u"txt c0 c1 c2 c3 c4 c5 c6 c7 c8 c9 stt"),
      Empty(u"chck", u"id dim hk clr bclr clrBrdr brdr style YN dll DoOnEnter @dis @state @focus "
                     u"@mouse"),
      Empty(u"ratio", u"id dim hk clr no3D disClr disFntClr bclr style default dll @state @focus "
                      u"@mouse"),
      Seq(u"list", {R(u"rec")},
          u"id dim hk clr bclr clrBrdr brdr fnt style type nd fmt link active dll @dis @state @mouse "
          u"@focus"),
      Empty(u"date", u"id dim brdr clr bclr style tooltip language dll OnEnter OnChange @mouse"),
      Empty(u"clr", u"id dim brdr clr bclr clrBrdr style tooltip OnMouseL"),
      Seq(u"tree", {R(u"branch")},
          u"dim dimImg fnt fnt2 hk brdr bclr fntClr style tooltip close bclrCurAct bclrCurIna "
          u"fntClrCurAct fntClrCurIna OnEnter OnChange OnActive"),
      Seq(u"branch", {R(u"branch")}, u"txt pag doc image img hk tooltip param roles user"),
      Empty(u"menuBar", u"name dim clr bclr vanish"),
      Seq(u"menu", {R(u"menu")},
          u"name dim clr bclr hk img scut macro pag mainPag dialog xml save tooltip available "
          u"visible"),
      Seq(u"def",
          {L(Text(u"dscr")), L(Text(u"stmt")),
           L(Text(u"col", u"name id dscr dscr2 keyDate z7 tbl capital")), L(defTbl)},
          u"name z7 sysTable changeLog"),
      Seq(u"doc", {R(u"doc")}, u"id txt hk ref page img"),
      Text(u"sql", u"language"),
      Text(u"script", u"language"),
      Seq(u"batch", {R(u"key")}, u"delay"),
      Seq(u"toolBar", {R(u"tool")}, u"name dim clr bclr vanish"),
      Empty(u"tool", u"name macro dialog scut dim txt hk img @state OnMouseL OnEnter OnChange"),
      Seq(u"tools", {R(u"tool")}, u"name"),
      Choice(u"vSplit", u"LPage vLine pag RPage tree", u"name dim clr bclr"),
      Choice(u"Book", u"tree vLine Page page", u"name dim clr bclr rpage"),
      Choice(u"book", u"tree vLine Page page", u"name dim clr bclr rpage"),
      Choice(u"header", u"menuBar toolBar hLine br", u"dim"),
      Empty(u"Page", u"header"),
      Empty(u"page", u"header"),
      Empty(u"LPage", u"header"),
      Empty(u"RPage"),
      Seq(u"statusBar", {R(u"sttMnsj"), R(u"sttProgress"), R(u"sttNote"), R(u"sttFig")},
          u"name dim clr bclr lang"),
      Empty(u"sttMnsj", u"name id dim"),
      Empty(u"sttNote", u"name id dim"),
      Empty(u"sttProgress", u"name id dim"),
      Empty(u"sttFig", u"name dim"),
      Empty(u"hLine", u"dim g clr bclr"),
      Empty(u"vLine", u"g clr bclr"),
      Seq(u"config",
          {R(u"start"), R(u"win"), R(u"server"), R(u"user"), R(u"mail"), R(u"emp"), R(u"owner"),
           R(u"printer")}),
      Empty(u"start", u"frame page lpage rpage file"),
      Empty(u"win", u"dim max topmost oneinstance file"),
      Empty(u"server", u"Data data Pages pages LocalPages local name ip socket"),
      Empty(u"user", u"name password role language"),
      Empty(u"mail", u"port server sender user password"),
      Empty(u"printer", u"name default"),
      Empty(u"emp", u"name"),
      Empty(u"owner", u"c0 c1 c2 c3 c4 c5 c6 c7 c8 c9"),
      Empty(u"key", u"key ascii ctrl shift alt dir delay"),
      css,
      lng,
  };
}

// ---- Writing the text --------------------------------------------------------------------

class Writer {
public:
  // Indents by one blank per level. The text goes in unescaped, so names and attribute lists must
  // hold no quote, ampersand or angle bracket.
  void Line(int depth, const std::u16string& text) { lines.push_back(std::u16string(depth, u' ') + text); }

  // Writes one declaration and, through Particle, the local ones inside it, each three levels
  // deeper than its parent's content. occurs is either empty or starts with a blank, as it is put
  // straight after the name.
  void Element(const Decl& d, int depth, const std::u16string& occurs) {
    Line(depth, u"<element name='" + d.name + u"'" + occurs + u">");
    bool noAtts = d.atts.empty();
    // Only an empty element without attributes takes the short form, as RPage does. A text element
    // without attributes, such as dscr, still needs its extension below.
    if (d.content == Content::kEmpty && noAtts) {
      Line(depth + 1, u"<complexType/>");
    } else {
      Line(depth + 1, u"<complexType>");
      // Attributes belong directly in the complexType, except with text content, where they must
      // stand inside the extension; that case moves the depth to match.
      int attDepth = depth + 2;
      switch (d.content) {
        case Content::kEmpty: break;
        case Content::kText:
          // The two tags opened here stay open past the switch, so that the attributes land inside
          // them; the second test for kText closes them.
          Line(depth + 2, u"<simpleContent>");
          Line(depth + 3, u"<extension base='string'>");
          attDepth = depth + 4;
          break;
        case Content::kSequence:
          Line(depth + 2, u"<sequence>");
          for (const Item& i : d.items) Particle(i, depth + 3);
          Line(depth + 2, u"</sequence>");
          break;
        case Content::kChoice:
          Line(depth + 2, u"<sequence>");
          // The repetition sits on the choice, not on its elements: each round picks one name
          // anew, which is what allows any mix and order.
          Line(depth + 3, u"<choice minOccurs='0' maxOccurs='unbounded'>");
          for (const Item& i : d.items) Line(depth + 4, u"<element ref='" + i.ref + u"'/>");
          Line(depth + 3, u"</choice>");
          Line(depth + 2, u"</sequence>");
          break;
      }
      // XML Schema wants the attributes after the content model, so this call has to follow the
      // switch.
      Attributes(d.atts, attDepth);
      if (d.content == Content::kText) {
        Line(depth + 3, u"</extension>");
        Line(depth + 2, u"</simpleContent>");
      }
      Line(depth + 1, u"</complexType>");
    }
    Line(depth, u"</element>");
  }

  std::vector<std::u16string> lines;

private:
  // Leaves out a limit of 1, the default in XML Schema. For example 0..1 gives minOccurs='0', 1..N
  // gives maxOccurs='unbounded', and 1..1 gives an empty text.
  static std::u16string Occurs(int min, int max) {
    std::u16string s;
    if (min != 1) s += u" minOccurs='" + Num(min) + u"'";
    if (max == N) s += u" maxOccurs='unbounded'";
    else if (max != 1) s += u" maxOccurs='" + Num(max) + u"'";
    return s;
  }

  static std::u16string Num(int n) {
    std::u16string s;
    // The digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
    for (char c : std::to_string(n)) s.push_back(static_cast<char16_t>(c));
    return s;
  }

  // Closes the recursion with Element: a local declaration is written out in place, a global one
  // only by reference. That is why css can contain itself without endless output.
  void Particle(const Item& i, int depth) {
    if (i.local) Element(*i.local, depth, Occurs(i.min, i.max));
    else Line(depth, u"<element ref='" + i.ref + u"'" + Occurs(i.min, i.max) + u"/>");
  }

  // Turns the notation into attribute lines. "max:number" gives name max and type number, "dim!"
  // gives a required string, and "@mouse" gives the three lines of that set at the same depth.
  void Attributes(const std::u16string& spec, int depth) {
    size_t i = 0;
    while (i < spec.size()) {
      size_t e = spec.find(u' ', i);
      if (e == std::u16string::npos) e = spec.size();
      std::u16string word = spec.substr(i, e - i);
      // Has to come before the tests below, since their continue would otherwise read the same
      // word again without end.
      i = e + 1;
      if (word.empty()) continue;
      if (word[0] == u'@') {
        for (const Set& s : kSets) {
          // Compares the whole rest of the word after "@", so "@nav" does not also match cnav. A
          // name that is in no set writes nothing and raises no error.
          if (word.compare(1, std::u16string::npos, s.name) == 0) Attributes(s.members, depth);
        }
        continue;
      }
      std::u16string type = u"string";
      std::u16string use;
      // The type is cut off before "!" is looked for, so a required attribute with a type is
      // written "name!:type"; in "name:type!" the mark would become part of the type.
      size_t colon = word.find(u':');
      if (colon != std::u16string::npos) {
        type = word.substr(colon + 1);
        word.resize(colon);
      }
      if (!word.empty() && word.back() == u'!') {
        word.pop_back();
        use = u" use='required'";
      }
      Line(depth, u"<attribute name='" + word + u"' type='" + type + u"'" + use + u"/>");
    }
  }
};

std::vector<std::u16string> BuildLines() {
  Writer w;
  // Makes the XML Schema namespace the default one, so the tags can be written without a prefix.
  w.Line(0, std::u16string(u"<schema xmlns='") + kXsdNamespace + u"'>");
  for (const Decl& d : Globals()) {
    std::u16string occurs;
    // Any min other than 1 gives the fixed limits 0 and 1; the values of min and max themselves
    // are not written.
    if (d.min != 1) occurs += u" minOccurs='0'";
    if (d.min != 1) occurs += u" maxOccurs='1'";
    w.Element(d, 1, occurs);
  }
  w.Line(0, u"</schema>");
  // A member of a local object is not moved on return by itself; without the move the whole list
  // would be copied.
  return std::move(w.lines);
}

}  // namespace

const std::vector<std::u16string>& PageSchemaLines() {
  // Built at the first call and kept until the program ends, so callers may hold the reference,
  // and simultaneous first calls still build it once.
  static const std::vector<std::u16string> lines = BuildLines();
  return lines;
}

int XmlDct::LoadPageSchema() {
  // The lines are appended to what the document's buffer already holds, so the call expects an
  // empty buffer. The result is that of Parse.
  for (const std::u16string& line : PageSchemaLines()) AddLine(line.c_str());
  return Parse(nullptr, 1);
}
