// The form builders as text: the input's attribute rules, the select's two forms, the
// rows, the text areas, the field buttons and the tool bar.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WebCheck.h"
#include "support/WebEngine.h"
#include "xml/EXml.h"
#include "xml/XmlTbl.h"
#include "zfrn/wizards/web/WzrdWebForm.h"

namespace {

// Cuts each UTF-16 unit to one byte. That is enough for the ASCII texts of these tests, where it
// serves the failure messages alone.
std::string U8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Owns an option element for the length of a test. The builders get the plain pointer elm, so the
// object must outlive the calls that use it.
struct Opts {
  // The child's name is the text that the option shows and its value is the option's value: {Cash,
  // 1} stands for the option Cash with value 1.
  Opts(std::initializer_list<std::pair<const zchar*, const zchar*>> kids) {
    elm = WebEngine::Xml().NvoElm();
    for (const auto& [n, v] : kids) elm->AddChild(n, v);
  }
  ~Opts() { WebEngine::Xml().DelElm(elm); }
  EXml* elm;
};

// Input with one parameter changed from a plain text input "f".
struct InpCase {
  // Appends the input under test to the given text. It is a function because the cases change
  // different parameters.
  std::function<void(std::u16string&)> make;
  // Texts that must occur. Several join neighbouring attributes, such as type and size, and so fix
  // their order too.
  std::vector<const zchar*> has;
  // Texts that must be absent, for rules that leave an attribute out.
  std::vector<const zchar*> hasNot;
  const char* note;
};

// Puts the parameters that the cases change first and gives them neutral defaults, so a case names
// just what differs. The order is not that of WzrdWebInp, and the parameters not offered here go
// in as 0 or null.
void Inp(std::u16string& o, const zchar* id, int type, const zchar* size, const zchar* dflt = nullptr,
         int disabled = 0, const zchar* field = nullptr, const zchar* handler = nullptr, int fromRecord = 0,
         int width = 0, const zchar* cls = nullptr, int end = 0) {
  WzrdWebInp(id, type, size, o, dflt, end, 0, disabled, nullptr, field, handler, fromRecord, 0, width, cls);
}

TEST(WebForm, InputAttributesFollowTheirRules) {
  // Besides single attributes, the cases fix which source of the value wins: a default goes before
  // the field. Defaults that begin with _z_ become script expressions or an empty value, while
  // other texts are written as they are, with HTML escapes.
  const InpCase cases[] = {
      {[](auto& o) { Inp(o, u"", 0, u"", nullptr, 0, u"fld"); },
       {u"<input class='Stndr dir' value='\" & insScpScn(webHtmlEnc(zdb.get(\"dat\",\"r0\",\"fld\"))) & \"'"},
       {u" id="},
       "no id: no id attribute, the data set is dat alone"},
      {[](auto& o) { Inp(o, u"d", 2, u"20"); }, {u" type='date' size='8'"}, {}, "a date's size is 8"},
      {[](auto& o) { Inp(o, u"d", 3, u""); }, {u" type='time' onchange"}, {u" size="}, "no size text, no size"},
      {[](auto& o) { Inp(o, u"n", 1, u"5", nullptr, 0, nullptr, nullptr, 0, 40); },
       {u" type='number' size='5' style='text-align:right;width:40px'"},
       {},
       "numbers right-aligned, then the width"},
      {[](auto& o) { Inp(o, u"s", 4, nullptr); }, {u" type='string'"}, {}, "type 4"},
      {[](auto& o) { Inp(o, u"c", 5, nullptr); }, {u" type='checkbox'"}, {}, "type 5"},
      {[](auto& o) { Inp(o, u"x", 7, nullptr); }, {u" type='number'"}, {u"text-align"}, "another code"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr, nullptr, 1); }, {u"class='StndrD'", u" disabled>"}, {u"dir"},
       "disabled without a class"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr, nullptr, 1, nullptr, nullptr, 0, 0, u"Stndr"); },
       {u"class='Stndr dir'", u" disabled>"},
       {},
       "disabled with the class Stndr"},
      {[](auto& o) { Inp(o, u"folio", 0, nullptr, nullptr, 0, nullptr, u"_z_id"); }, {u" onchange='folio()'"}, {},
       "the handler _z_id names the field's function"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr, nullptr, 0, nullptr, u"doc.Go(id)"); }, {u" onchange='doc.Go(id)'"},
       {}, "another handler as given"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr); },
       {u" onchange='Change(id)' onkeydown='KeyDown(event,id)' onkeypress='KeyPress(event,id)' "
        u"onpaste='Paste(id)' onfocus='Focus(id)' onfocusout='FocusOut(id)'>"},
       {u"value="},
       "the fixed handlers, no starting value"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr, u"_z_year"); }, {u" value='\" & sys.date(\"year\") & \"'"}, {},
       "year"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr, u"_z_dateyear", 0, nullptr, nullptr, 0, 0, nullptr, 1); },
       {u"fnDate(\"fmt\",sys.date(\"year\")&\"-12-31\",\"CCYY-MM-DD\")"},
       {},
       "the last day of the year"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr, u"_z_datemonth"); },
       {u"fnDate(\"fmt\",sys.date(\"year\")&\"-\"&sys.date(\"month\")&\"-1\",\"CCYY-MM-DD\")"},
       {},
       "the first of the month"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr, u"_z_date"); }, {u"fnDate(\"fmt\",sys.date(),\"CCYY-MM-DD\")"}, {},
       "today"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr, u"_z_white"); }, {u" value=''"}, {}, "white"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr, u"O'Neil <x>"); }, {u" value='O&apos;Neil &lt;x&gt;'"}, {},
       "a literal default, escaped"},
      {[](auto& o) { Inp(o, u"a", 0, nullptr, u"lit", 0, u"fld"); }, {u" value='lit'"}, {u"zdb.get"},
       "the default before the field"},
      {[](auto& o) { Inp(o, u"code", 0, nullptr, nullptr, 0, nullptr, nullptr, 1); },
       {u" value='\" & insScpScn(webHtmlEnc(zdb.get(\"z_data\",\"r0\",\"code\"))) & \"' onchange"},
       {},
       "from the record, after the style"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string out;
    c.make(out);
    // The text must start with the tag itself, so a caller can put an input straight after other
    // markup.
    EXPECT_EQ(out.compare(0, 6, u"<input"), 0);
    for (const zchar* h : c.has) EXPECT_NE(out.find(h), std::u16string::npos) << U8(h) << "\n in " << U8(out);
    for (const zchar* h : c.hasNot) EXPECT_EQ(out.find(h), std::u16string::npos) << U8(h) << "\n in " << U8(out);
  }
  std::u16string chg;
  // Compares the whole text, which fixes the order of the attributes from id to disabled. The
  // empty size gives no size attribute, and the text "ignored" leaves no trace in the result.
  WzrdWebInpChg(u"q", 1, u"", chg, 30, 1, 0, u"ignored", nullptr);
  EXPECT_EQ(chg, u"<input id='q' class='StndrD' type='number' style='text-align:right;width:30px' onchange='Change(id)'"
                 u" onkeydown='KeyDown(event,id)' onkeypress='KeyPress(event,id)' onpaste='Paste(id)' "
                 u"onfocus='Focus(id)' onfocusout='FocusOut(id)' disabled>");
}

TEST(WebForm, LabelsAreEscapedInsideTheirTranslation) {
  // Two layers of escaping are involved. HTML comes first, so a double quote becomes &quot; and
  // cannot close the script literal; a backslash means nothing to HTML and is doubled for the
  // script.
  const struct {
    const zchar* label;
    const zchar* want;
  } cases[] = {
      {u"Sales & Tax", u"tr(\"Sales &amp; Tax\")"},
      {u"<b>'q\"", u"tr(\"&lt;b&gt;&apos;q&quot;\")"},
      {u"end\\", u"tr(\"end\\\\\")"},  // a trailing backslash cannot end the literal
      {u"", u"tr(\"\")"},
      {nullptr, u"tr(\"\")"},
  };
  for (const auto& c : cases) {
    std::u16string out;
    WzrdWebTr(c.label, out);
    EXPECT_EQ(out, c.want);
  }
}

using webtest::Count;

TEST(WebForm, StaticOptionsComeFromTheChildren) {
  // The names differ from the values, so the first case can show that the default Credit is
  // compared with the name and marks the option whose value is 2.
  Opts opts({{u"Cash", u"1"}, {u"Credit", u"2"}, {u"Mixed", u"3"}});
  const struct {
    const zchar* dflt;
    int last, fromRecord, noBlank;
    const zchar* selected;  // the option marked selected, "" for none, "rec" for the spliced tests
    bool blank;
    const char* note;
  } cases[] = {
      {u"Credit", 0, 0, 0, u"2", true, "the default names the option, whatever its value"},
      {u"", 0, 0, 0, u"1", true, "no default: the first"},
      {u"", 1, 0, 1, u"", false, "the last flag turns the first off; no blank asked"},
      {u"_z_white", 0, 0, 0, u"", true, "white marks the blank"},
      {u"", 0, 1, 0, u"rec", true, "from the record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string out;
    WzrdWebSel(u"pay", 0, 2, out, c.dflt, c.last, 0, nullptr, nullptr, nullptr, c.fromRecord, 0, nullptr, nullptr,
               nullptr, opts.elm, c.noBlank);
    const std::vector<std::u16string> lines = webtest::Lines(out);
    // Five lines are fixed: the opening tag, three options and the closing tag. The blank option
    // adds a sixth, directly after the opening tag.
    ASSERT_EQ(lines.size(), 5u + (c.blank ? 1 : 0));
    EXPECT_EQ(lines[0], u"\t\t\taddXml(e,\"      <select id='pay' class='Stndr dir' onchange='Change(id)' "
                        u"onkeydown='KeyDown(event,id)' onfocus='Focus(id)' onfocusout='FocusOut(id)'>\");");
    EXPECT_EQ(lines.back(), u"\t\t\taddXml(e,\"      </select>\");");
    if (c.blank) {
      // The whole line is compared, so this also proves that the blank is marked for _z_white and
      // for no other default.
      EXPECT_EQ(lines[1], std::u16string(u"\t\t\taddXml(e,\"        <option value=''") +
                              (std::u16string_view(c.dflt) == u"_z_white" ? u" selected" : u"") +
                              u">_undefined_</option>\");");
    }
    EXPECT_NE(out.find(u"<option value='2'"), std::u16string::npos);
    EXPECT_NE(out.find(u">Credit</option>"), std::u16string::npos);
    const std::u16string sel = c.selected;
    if (sel == u"rec") {
      // The record's value is not known when the page is built, so each of the three options
      // carries its own comparison for the server to evaluate.
      EXPECT_EQ(Count(out, u"zdb.get(\"z_data\",\"r0\",\"pay\") &= \""), 3u);
    } else if (!sel.empty()) {
      // The count comes with the position: one option is marked, and it is the right one.
      EXPECT_EQ(Count(out, u" selected"), 1u);
      EXPECT_NE(out.find(u"<option value='" + sel + u"' selected>"), std::u16string::npos);
    } else if (std::u16string_view(c.dflt) != u"_z_white") {
      // The white case is kept out of this check because its blank rightly carries the mark.
      EXPECT_EQ(Count(out, u" selected"), 0u);
    }
  }
}

TEST(WebForm, DataOptionsComeFromALoopOverTheRows) {
  // The second child would make a normal option. It is there to show that a first child named
  // events decides the form and that the children are then not written as options.
  Opts events({{u"events", u"x"}, {u"Cash", u"1"}});
  const struct {
    EXml* opts;
    const zchar* dflt;
    int last, fromRecord;
    // The text that the server evaluates for each row, or null if no row may carry a mark.
    const zchar* mark;  // the spliced condition
    bool blank;
    const char* note;
  } cases[] = {
      {events.elm, u"", 0, 0, u"(i==0 ? \" selected\" : \"\")", true, "a first child events: data form"},
      {nullptr, u"", 1, 0, u"(i==n-1 ? \" selected\" : \"\")", true, "the last row"},
      {nullptr, u"B'1", 0, 0, u"(zdb.get(\"dPay\",\"r\"&i,\"z_code\") &= \"B\\'1\" ? \" selected\" : \"\")", true,
       "the default's key"},
      {nullptr, u"", 0, 1, u"(zdb.get(\"dPay\",\"r\"&i,\"z_code\") &= zdb.get(\"z_data\",\"r0\",\"pay\") ? "
                         u"\" selected\" : \"\")",
       false, "the record's key, no blank"},
      {nullptr, u"_z_white", 0, 0, nullptr, true, "white: only the blank"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    std::u16string out;
    WzrdWebSel(u"pay", 0, 0, out, c.dflt, c.last, 0, u"dPay", nullptr, nullptr, c.fromRecord, 0, u"z_code",
               u"z_dscr", u"z_code", c.opts, 0);
    const std::vector<std::u16string> lines = webtest::Lines(out);
    // Five lines again, but now the opening tag, the head of the loop, one row, the closing brace
    // and the closing tag. However many rows the data set has, the generated text keeps this
    // length.
    ASSERT_EQ(lines.size(), 5u + (c.blank ? 1 : 0));
    // The blank stands before the loop and moves its head from index 1 to 2.
    const size_t loop = c.blank ? 2 : 1;
    EXPECT_EQ(lines[loop], u"\t\t\tfor (var i=0,n=zdb.N(\"dPay\");i<n;i++) {");
    EXPECT_EQ(lines[loop + 2], u"\t\t\t}");
    const std::u16string& row = lines[loop + 1];
    // Code and description come from the data at run time, so their escaping is part of the
    // generated expression: first for HTML, then for the script text around it.
    EXPECT_NE(row.find(u"<option value='\" & insScpScn(webHtmlEnc(zdb.get(\"dPay\",\"r\"&i,\"z_code\"))) & \"'"),
              std::u16string::npos)
        << U8(row);
    EXPECT_NE(row.find(u">\" & insScpScn(webHtmlEnc(zdb.get(\"dPay\",\"r\"&i,\"z_dscr\"))) & \" - \" & "),
              std::u16string::npos);
    // For the default B'1 the condition holds B\'1, the quote being escaped inside the script
    // literal. With white, the row must not mention selected at all.
    if (c.mark) EXPECT_NE(row.find(c.mark), std::u16string::npos) << U8(row);
    else EXPECT_EQ(row.find(u"selected"), std::u16string::npos);
  }
  std::u16string code;
  // Without a blank, a select would show its first row anyway; the generated condition marks that
  // row openly. The level sets the indent at two blanks per step, so 6 gives 12.
  WzrdWebSelCode(u"branch", 0, 0, code, 0, u"dBranch", 0, u"z_dscr", 0, u"");
  EXPECT_EQ(code.find(u"_undefined_"), std::u16string::npos) << "a code select has no blank";
  EXPECT_NE(code.find(u"(i==0 ? \" selected\" : \"\")"), std::u16string::npos) << "so its first row is taken";
  EXPECT_NE(code.find(u"            <select id='branch'"), std::u16string::npos) << "level 6";
}

TEST(WebForm, RowsHoldTheLabelAndTheField) {
  std::u16string row;
  // The complete row is compared because the order matters: label cell, input, search button,
  // frame button. The two buttons take their ids from the field, with _zs_ and _zf_ in front, and
  // the input calls code(), a function named after the field.
  WzrdWebRowInp(u"code", 0, u"Code", nullptr, nullptr, 0, 1, 1, u"acrCustomer", row, 3, 0, 0, u"10", 1);
  EXPECT_EQ(row, u"\t\t\taddXml(e,\"      <div class='Row'><div class='Cell sDscr pDscr'>\" & tr(\"Code\") & \"</div>"
                 u"<div class='Cell'><input id='code' class='Stndr dir' size='10' onchange='code()' "
                 u"onkeydown='KeyDown(event,id)' onkeypress='KeyPress(event,id)' onpaste='Paste(id)' "
                 u"onfocus='Focus(id)' onfocusout='FocusOut(id)' autofocus><input type='image' id='_zs_code' "
                 u"class='Stndr dir' src='\" & _z_srv & \"/assets/images/Pag_Search.png' "
                 u"style='width:1.1em;height:1.1em; margin:0px 0px 0px 0px;' onkeydown='KeyDown(event,id)' "
                 u"onclick='Click(id)' onfocus='Focus(id)' onfocusout='FocusOut(id)'><input type='image' "
                 u"id='_zf_code' class='Stndr dir' src='\" & _z_srv & \"/assets/images/Import.png' "
                 u"style='width:1.1em;height:1.1em; margin:0px 0px 0px 0px;' onkeydown='KeyDown(event,id)' "
                 u"onclick='Click(id)' onfocus='Focus(id)' onfocusout='FocusOut(id)' title='Edit Table'>"
                 u"</div></div>\");\r");
  // From the record the own handler gives way to Change(id).
  row.clear();
  WzrdWebRowInp(u"code", 0, u"Code", nullptr, nullptr, 0, 1, 0, nullptr, row, 20, 1, 0, nullptr, 0);
  EXPECT_NE(row.find(u"onchange='Change(id)'"), std::u16string::npos);
  // The compared length is 13 for the start of the line up to its quote, 28 for the blanks and 1
  // for the bracket. The bracket makes the test exact: level 20 would give 40 blanks, and a 29th
  // already fails.
  EXPECT_EQ(row.compare(0, 13 + 28 + 1, u"\t\t\taddXml(e,\"" + std::u16string(28, u' ') + u"<"), 0)
      << "a level above 14 is clamped to 28 blanks";

  Opts opts({{u"A", u"1"}});
  std::u16string cmb;
  WzrdWebRowCmb(u"kind", 0, u"Kind", nullptr, nullptr, 0, 0, 1, u"t", cmb, 1, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                opts.elm, 0, 0, 1);
  // The eight lines are the row's start, the opening tag, the blank, the option A, the closing
  // tag, the search button, the frame button and the row's end. The indexes below follow from
  // this.
  const std::vector<std::u16string> l = webtest::Lines(cmb);
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[0], u"\t\t\taddXml(e,\"  <div class='Row'><div class='Cell sDscr pDscr'>\" & tr(\"Kind\") & \"</div>"
                  u"<div class='Cell'>\");");
  EXPECT_NE(l[2].find(u">_undefined_<"), std::u16string::npos) << "the blank flag asks for the blank";
  EXPECT_NE(l[5].find(u"id='_zs_kind'"), std::u16string::npos);
  EXPECT_NE(l[6].find(u"id='_zf_kind'"), std::u16string::npos);
  EXPECT_EQ(l[7], u"\t\t\taddXml(e,\"  </div></div>\");");

  std::u16string ta;
  // An empty label still gets its cell, with an empty translation. The null label further down
  // drops the cell, so the two are not interchangeable.
  WzrdWebRowTxtArea(u"notes", u"3", 0, ta, 0, 0, 0, u"");
  EXPECT_EQ(ta, u"\t\t\taddXml(e,\"          <div class='Row'><div class='Cell sDscr pDscr'>\" & tr(\"\") & \"</div>"
                u"<div class='Cell'><textarea id='notes' class='Stndr dir' cols='80' rows='3' "
                u"onkeydown='KeyDown(event,id)' onkeypress='KeyPress(event,id)' onpaste='Paste(id)' "
                u"onfocus='Focus(id)' onfocusout='FocusOut(id)' onchange='Change(id)' style='resize:none; "
                u"border:1px solid; border-color:rgb(226,226,226); padding:2px 0px 2px 0px;'></textarea>"
                u"</div></div>\");\r");
  ta.clear();
  WzrdWebRowTxtArea(u"notes", u"3", 0, ta, 0, 0, 0, nullptr);
  EXPECT_EQ(ta.find(u"sDscr"), std::u16string::npos) << "no label, no label cell";
  ta.clear();
  // With both texts empty and the area disabled, the handlers follow the class directly. The 34
  // characters end in the "on" of the first handler, which leaves no room for cols or rows in
  // between.
  WzrdWebTxtArea(u"n", u"", u"", ta, 0, 1);
  EXPECT_EQ(ta.compare(0, 34, u"<textarea id='n' class='StndrD' on"), 0);
  EXPECT_NE(ta.find(u" disabled></textarea>"), std::u16string::npos);
}

TEST(WebForm, TheToolBarHasTheAskedButtonsInOrder) {
  std::u16string none, all;
  // The title holds angle brackets to show that it is escaped; unlike the labels of the rows, it
  // is written without a translation call.
  WzrdWebToolBar(none, u"Sales <Invoices>", 0, 0, 0, 0, 0, 0, 0);
  WzrdWebToolBar(all, u"T", 1, 1, 1, 1, 1, 1, 1);
  const std::vector<std::u16string> n = webtest::Lines(none);
  // Four lines remain without optional buttons, among them the title and the exit button, which no
  // flag controls.
  ASSERT_EQ(n.size(), 4u);
  EXPECT_NE(n[0].find(u"font-size:120%;'>Sales &lt;Invoices&gt;</span>"), std::u16string::npos);
  EXPECT_NE(n[1].find(u"<input type='image' id='_z_butc' src='\" & _z_srv & \"/assets/images/Exit.png'"),
            std::u16string::npos);
  const std::vector<std::u16string> a = webtest::Lines(all);
  // Seven buttons on top of the four fixed lines make eleven. They stand together at indexes 3 to
  // 9, with one fixed line after them.
  ASSERT_EQ(a.size(), 11u);
  const zchar* order[] = {u"_z_buti", u"_z_butp", u"_z_butn", u"_z_bute", u"_z_butd", u"_z_buta", u"_z_buth"};
  // The ids are compared by position, so two buttons that changed places would fail even though
  // both are present.
  for (int i = 0; i < 7; ++i) EXPECT_NE(a[3 + i].find(std::u16string(u"id='") + order[i] + u"'"), std::u16string::npos);
  // The help button calls Help() directly, whereas the first button below goes through Click(id)
  // and is told apart by its id.
  EXPECT_NE(a[9].find(u"onclick='Help()' title='Help'"), std::u16string::npos);
  EXPECT_NE(a[3].find(u"First.png' style='margin:3px 1px 0px 1px; width:1.5em; height:1.5em;' "
                      u"onkeydown='KeyDown(event,id)' onclick='Click(id)' title='First'>"),
            std::u16string::npos);
}

}  // namespace
