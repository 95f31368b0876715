// The client script library: its text (line form, banners, the one splice, the same on
// every call), its syntax through node --check, its data tree in plain node, and its
// screen, grid, search and message members in jsdom on markup of the shared blocks.
#include <gtest/gtest.h>

#include <string>

#include "WebCheck.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebJsLib.h"

namespace {

using webtest::Lines;
using webtest::StaticText;

std::u16string Lib() {
  std::u16string out;
  WzrdWebJsLib(out);
  return out;
}

// A page of the shared dialogs, a few fields of the focus order, a grid div and the
// library, with page functions that route to the library's objects and record calls.
std::u16string FixturePage() {
  // The order of the parts matters: the markup comes first, then the page functions, then the
  // library, and last the statements that create objects from it.
  std::u16string p = u"<!DOCTYPE html><html><head><title>lib</title></head><body>\n";
  // The fields f1 to f3, ta, cb and t1 share the class dir, while the wc divs and the span stay
  // outside it. The value of f1 has blanks on both sides.
  p += u"<input id='f1' class='Stndr dir' value='  12  '>\n<input id='f2' class='Stndr dir'>\n"
       u"<textarea id='ta' class='Stndr dir'></textarea>\n<input id='cb' type='checkbox' class='Stndr dir'>\n"
       u"<div id='t1' class='dir'></div>\n<input id='f3' class='Stndr dir'>\n"
       u"<div id='w1' class='wc'></div><div id='w2' class='wc'></div><div id='w3' class='wc'></div>\n"
       u"<span id='sp'>x</span>\n";
  std::u16string blocks;
  // Both dialogs go into one string as page script lines; StaticText then turns them into the
  // plain markup that the HTML needs.
  WzrdWebSearchDlg(blocks);
  WzrdWebDlgDiv(blocks);
  p += StaticText(blocks);
  // The page functions push their name and argument to calls, where a test can read them. KeyDown
  // routes by id: the three message buttons go to doc.mssg, inpSearch and tSearch to doc.search.
  // Doc may name Search and Mssg before the library defines them, because its body runs only at
  // new Doc.
  p += u"<script>\n"
       u"var calls=[];\n"
       u"var _z_source='', _z_lang='', _z_user='', _z_session='';\n"
       u"function Resize(){ calls.push(['Resize']); }\n"
       u"function closeFrame(v){ calls.push(['closeFrame',v]); }\n"
       u"function KeyDown(event,id,i,col){\n"
       u"  if (id=='yesMssg' || id=='noMssg' || id=='cancelMssg') doc.mssg.KeyDown(event.keyCode,id);\n"
       u"  else if (id=='inpSearch') doc.search.Dir(event.keyCode,id);\n"
       u"  else if (id=='tSearch') doc.search.KeyDown(event,i,col);\n"
       u"}\n"
       u"function KeyPress(event,id,i,col){}\nfunction Paste(id,i,col){}\nfunction Change(id,i,col){}\n"
       u"function Focus(id,i,col){ scr.Focus(id,i,col); }\nfunction FocusOut(id,i,col){ scr.FocusOut(id,i,col); }\n"
       u"function Click(id,i,col){ if (id=='yesMssg' || id=='noMssg' || id=='cancelMssg') doc.mssg.Click(id); }\n"
       u"var Doc=function(){ this.search=new Search(); this.mssg=new Mssg(); };\n"
       u"Doc.prototype.Disable=function(b){ calls.push(['Disable',b]); };\n"
       u"Doc.prototype.CloseERP=function(n){ calls.push(['CloseERP',n]); };\n"
       u"Doc.prototype.Srch=function(m){ calls.push(['Srch',m]); };\n";
  std::u16string msg;
  WzrdWebMsgScr(msg);
  p += StaticText(msg);
  // The second argument fills the place where the library joins in _z_srv.
  p += StaticText(Lib(), u"/srv");
  // The library assigns its constructors to variables, so these statements must follow it. The
  // single column of tSearch is set up before doc.search.ini is called.
  p += u"var zml=new Zml(); var scr=new Screen();\n"
       u"zml.defArray('tSearch','cols'); zml.set('tSearch','cols',0,'col','z_dscr');\n"
       u"zml.set('tSearch','cols',0,'dscr','Results:'); zml.set('tSearch','cols',0,'dsbl',2);\n"
       u"zml.set('tSearch','cols',0,'width',300);\n"
       u"var doc=new Doc(); doc.search.ini();\n"
       u"</script></body></html>\n";
  return p;
}

TEST(WebJsLib, TheLinesBannersAndSplice) {
  const std::u16string out = Lib();
  EXPECT_EQ(out, Lib()) << "the same text on every call";
  std::vector<std::u16string> banners;
  size_t splices = 0;
  for (const std::u16string& l : Lines(out)) {
    // The line form is asserted first because the substr below relies on the fixed start and end.
    ASSERT_TRUE(webtest::IsWebLine(l)) << std::string(l.begin(), l.end());
    // Three tabs, addXml(e, and the opening quote make 13 characters; the closing quote, bracket
    // and semicolon make 3 more, hence 16.
    const std::u16string inner = l.substr(13, l.size() - 16);
    for (size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] == u'\\') {
        // On a backslash in last place, inner[i + 1] is the string's terminating null, so the
        // check fails without reading past the end.
        EXPECT_EQ(inner[i + 1], u'"') << "the only backslash is the quote's";
      }
    }
    // Only a banner at the very start of the line's text is collected; an indented one would be
    // missing from the list below.
    if (inner.rfind(u"// -----", 0) == 0) banners.push_back(inner);
    // The searched text closes the string literal, joins in _z_srv and opens the literal again,
    // which is why its double quotes have no backslash.
    if (inner.find(u"'\" & _z_srv & \"/assets/images/'") != std::u16string::npos) ++splices;
  }
  // Comparing whole vectors fixes the order and the number of the banners, not just their
  // presence.
  EXPECT_EQ(banners, (std::vector<std::u16string>{u"// ----- Zml() ----------", u"// ----- Screen() ----------",
                                                  u"// ----- Search() ----------", u"// ----- Mssg() ----------"}));
  EXPECT_EQ(splices, 1u);
  EXPECT_NE(out.find(u"if (key=='89' || key=='121')"), std::u16string::npos);
  EXPECT_NE(out.find(u"key=='67' || key=='99'"), std::u16string::npos);
  EXPECT_NE(out.find(u"\t\t\taddXml(e,\"    var Screen=function(){};\");\r"), std::u16string::npos);
  // The library is checked as the browser would get it, after the script's own quoting is removed.
  EXPECT_EQ(webtest::JsCheck(StaticText(out, u"/srv")), "");
}

TEST(WebJsLib, TheDataTreeInPlainNode) {
  webtest::Scratch lib(".js"), json(".json");
  // Only the library is written here; the second file takes the JSON that the Python step reads
  // afterwards.
  lib.Write(StaticText(Lib()));
  const webtest::Ran r = webtest::NodeTest("zml_test.js", {lib.Path(), json.Path()});
  EXPECT_EQ(r.code, 0) << r.out;
  // A second JSON parser reads the file. Sorting a dict gives its keys, so the assertion demands
  // exactly these four, and on failure it prints the whole object.
  const webtest::Ran py = webtest::Run(std::string(ZELV_PYTHON) +
                                       " -c \"import json,sys; o=json.load(open(sys.argv[1])); "
                                       "assert sorted(o)==['k','z_lang','z_session','z_source'], o\" '" +
                                       json.Path() + "'");
  EXPECT_EQ(py.code, 0) << py.out;
}

class WebJsLibDom : public ::testing::TestWithParam<const char*> {};

TEST_P(WebJsLibDom, InJsdom) {
  webtest::Scratch page(".html");
  // Each section writes its own copy of the page, so nothing carries over from one to the next.
  page.Write(FixturePage());
  const webtest::Ran r = webtest::NodeTest("dom_test.js", {page.Path(), GetParam()});
  EXPECT_EQ(r.code, 0) << r.out;
}

// Each name becomes a test of its own, so one failing section does not keep the others from
// running.
INSTANTIATE_TEST_SUITE_P(Sections, WebJsLibDom, ::testing::Values("screen", "grid", "dialogs"));

}  // namespace
