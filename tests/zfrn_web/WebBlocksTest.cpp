// The shared blocks as text: the style sheet and the print rule byte for byte, the line
// counts and fixed lines of the dialogs, the frame and the print preview, and the
// auxiliary dialog's cases.
#include <gtest/gtest.h>

#include <string>

#include "WebCheck.h"
#include "zfrn/wizards/web/WzrdWebBlocks.h"
#include "zfrn/wizards/web/WzrdWebPrint.h"

namespace {

using webtest::IsWebLine;
using webtest::Lines;
using webtest::Payload;

// Checks the shared page blocks as generated text, without running a page. Of calls a block on an
// empty string, Lines splits the result at CR, and Payloads takes the script call off each line to
// leave bare CSS or HTML. Fixed wording is compared exactly, the size of a block by its line
// count, and the rest by searching for pieces. The style texts also go through CssCheck, which
// runs an outside checker.
std::u16string Of(void (*block)(std::u16string&)) {
  std::u16string out;
  block(out);
  return out;
}

// The payloads of the lines, joined with LF.
std::u16string Payloads(const std::u16string& out) {
  // Payload returns empty text for a line in another form, so such a line turns into a blank one
  // here and does not fail by itself.
  std::u16string s;
  for (const std::u16string& l : Lines(out)) s += Payload(l) + u"\n";
  return s;
}

TEST(WebCss, FiftyRulesEachOnALineOfItsOwn) {
  const std::u16string out = Of(WzrdWebCss);
  const std::vector<std::u16string> lines = Lines(out);
  // Asserted, not just expected, because the checks below index up to lines[49] and call back() on
  // the text.
  ASSERT_EQ(lines.size(), 50u);
  // Lines gives the same list with or without a final CR, so the ending has to be checked on the
  // raw text.
  EXPECT_EQ(out.back(), u'\r');
  EXPECT_EQ(out.find(u'\n'), std::u16string::npos);
  const std::u16string open = u"\t\t\taddXml(e,\"    ";
  for (const std::u16string& l : lines) {
    EXPECT_EQ(l.compare(0, open.size(), open), 0) << "three tabs, the call and four blanks";
    // Four characters: the brace that ends the rule and the three that end the call.
    EXPECT_EQ(l.substr(l.size() - 4), u"}\");") << "the rule closes the line";
  }
  EXPECT_EQ(lines[0], u"\t\t\taddXml(e,\"    body,input,select,textarea,button { font-family:Arial,sans-serif; "
                      u"font-size:14px;}\");");
  // StndrD: the colours of rule 6, then the margin of rule 14.
  EXPECT_EQ(lines[5], u"\t\t\taddXml(e,\"    .WhiteS,.StndrD,.tdTbl { background-color:rgb(248,248,248); "
                      u"color:rgb(35,35,35);}\");");
  // Indexes start at 0, so rule 14 is lines[13]. The fixed positions also hold the order of the
  // rules, by which CSS settles clashes between selectors of equal weight.
  EXPECT_EQ(lines[13], u"\t\t\taddXml(e,\"    .StndrD { margin:0px 6px 0px 0px;}\");");
  EXPECT_EQ(lines[38], u"\t\t\taddXml(e,\"    .Total { position:absolute; top:0px; right:0px; bottom:0px; "
                       u"left:0px; overflow:auto;}\");");
  EXPECT_EQ(lines[49], u"\t\t\taddXml(e,\"    .link { color:rgb(2,114,255);}\");");
  // Five of the fifty rules are compared word for word above; the checker gets the whole sheet.
  EXPECT_EQ(webtest::CssCheck(Payloads(out)), "");
}

TEST(WebCss, ThePrintRulesAreWrittenLikeTheSheet) {
  const std::u16string out = Of(WzrdWebPrintCss);
  EXPECT_EQ(out, u"\t\t\taddXml(e,\"    #divPrint { position:absolute; left:0px; right:0px; top:0px; bottom:0px; "
                 u"padding:10px; background-color:#dddddd; display:none;}\");\r"
                 u"\t\t\taddXml(e,\"    #divPrint .Blue { background-color:#114488; color:white;}\");\r");
  EXPECT_EQ(webtest::CssCheck(Payloads(out)), "");
}

TEST(WebBlocks, EachBlockWritesItsLines) {
  // Only blocks that take nothing but the output string fit this table, since Of expects that
  // signature. WzrdWebPrintScr and WzrdWebAuxDlg need more arguments and have tests of their own.
  const struct {
    void (*block)(std::u16string&);
    size_t lines;
    const char* name;
  } cases[] = {
      {WzrdWebSearchDlg, 12, "search dialog"}, {WzrdWebMsgScr, 6, "message methods"},
      {WzrdWebDlgDiv, 16, "message dialog"},   {WzrdWebFrameVars, 1, "frame state"},
      {WzrdWebFrameScr, 12, "frame script"},   {WzrdWebFrameDiv, 3, "frame div"},
      {WzrdWebPrintObj, 26, "print object"},   {WzrdWebPrintDiv, 10, "print div"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string out = Of(c.block);
    const std::vector<std::u16string> lines = Lines(out);
    EXPECT_EQ(lines.size(), c.lines);
    // The message narrows each UTF-16 unit to a char, which is readable for ASCII text only.
    for (const std::u16string& l : lines) EXPECT_TRUE(IsWebLine(l)) << std::string(l.begin(), l.end());
    EXPECT_EQ(out.find(u'\n'), std::u16string::npos);
  }
  const std::vector<std::u16string> mssg = Lines(Of(WzrdWebDlgDiv));
  EXPECT_EQ(mssg[12], u"\t\t\taddXml(e,\"    </div></div></div></div></div>\");");
  EXPECT_NE(mssg[5].find(u"id='_z_butcM'"), std::u16string::npos) << "its own exit id";
  EXPECT_EQ(Lines(Of(WzrdWebPrintObj))[0], u"\t\t\taddXml(e,\"// ----- PrintObj() ----------\");");
}

TEST(WebBlocks, TheDialogFrameNamesItsParts) {
  const std::u16string search = Payloads(Of(WzrdWebSearchDlg));
  // Looks for pieces, so the text between them may change. The src piece includes the script's own
  // quotes and ampersands around _z_srv: Payload removes escapes but leaves a splice as it stands.
  for (const zchar* part :
       {u"<div id='divSearch' class='Total Opaque' style='display:none;'>", u"<div id='divSearchH' class='TotalH'>",
        u"<div class='TotalV Table tDialog Shadow' style='padding:10px;'>", u"<span id='pSearch'",
        u">Search</span>", u"id='butSearchO' src='\" & _z_srv & \"/assets/images/Exit.png'",
        u"<input id='inpSearch' class='StndrS' size='75'", u"id='butSearch'", u"<div id='tSearch' class='Table'"})
    EXPECT_NE(search.find(part), std::u16string::npos) << std::string(part, part + 20);
}

TEST(WebPrint, TheMethodsTakeAllOnlyWhenAsked) {
  std::u16string plain, all;
  WzrdWebPrintScr(plain, 0);
  WzrdWebPrintScr(all, 1);
  // The count is the same for both, so asking for all must not lengthen the script by a line.
  EXPECT_EQ(Lines(plain).size(), 11u);
  EXPECT_EQ(Lines(all).size(), 11u);
  EXPECT_EQ(plain.find(u"zml.agrJson('all'"), std::u16string::npos);
  // Found as one string, so the two calls must stand next to each other in this order.
  EXPECT_NE(all.find(u"zml.agrJson('all','Y'); zml.agrJson('assign','0');"), std::u16string::npos);
}

TEST(WebPrint, TheServerFunctionIsNineScriptLines) {
  std::u16string out;
  WzrdWebPrintSrv(out);
  const std::vector<std::u16string> lines = Lines(out);
  // Asserted because the checks below read lines[0] to lines[8].
  ASSERT_EQ(lines.size(), 9u);
  // These are statements of the page script, not addXml lines. Payload would return nothing for
  // them, so the raw lines are compared.
  EXPECT_EQ(lines[0], u"\t\tfun Print(eIn){");
  EXPECT_EQ(lines[8], u"\t\t}");
  // Only the first three tabs are compared, so deeper indentation passes too.
  for (size_t i = 1; i < 8; ++i) EXPECT_EQ(lines[i].compare(0, 3, u"\t\t\t"), 0);
  // Branch, type and folio each pass through insScpScn and stand between single quotes; losing
  // either for one of them changes this line and fails the test.
  EXPECT_EQ(lines[4], u"\t\t\tzdb.sp(\"docGet\",\"branch:'\"&insScpScn(branch)&\"'\",\"type:'\"&insScpScn(type)&\"'\","
                      u"\"folio:'\"&insScpScn(folio)&\"'\",\"web:1\",\"data:datDoc\");");
}

TEST(WebPrint, AuxiliaryDialogsTakeCommentsAndButtonsAsAsked) {
  // InvAuxX shows that the comments row belongs to the exact name InvAux and not to names that
  // begin with it.
  const struct {
    const zchar* name;
    int cancel, update;
    bool comments;
    const zchar* buttons;  // the button ids in order, "" for no button row
  } cases[] = {
      {u"InvAux", 0, 1, true, u"updateInvAux"},
      {u"InvAuxX", 0, 1, false, u"updateInvAuxX"},
      {u"AuxStock", 1, 1, false, u"cancelAuxStock updateAuxStock"},
      {u"PrvDoc", 1, 0, false, u"cancelPrvDoc"},
      {u"Plain", 0, 0, false, u""},
  };
  for (const auto& c : cases) {
    const std::u16string name = c.name;
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    std::u16string out;
    WzrdWebAuxDlg(c.name, out, c.cancel, c.update);
    const std::u16string p = Payloads(out);
    // The name is built into four ids, with div, p, but and t in front, and is also the caption.
    // Script that looks up these ids depends on the pattern.
    EXPECT_NE(p.find(u"<div id='div" + name + u"' class='Total Opaque'"), std::u16string::npos);
    EXPECT_NE(p.find(u"<span id='p" + name + u"'"), std::u16string::npos);
    EXPECT_NE(p.find(u">" + name + u"</span>"), std::u16string::npos);
    EXPECT_NE(p.find(u"id='but" + name + u"O'"), std::u16string::npos);
    EXPECT_NE(p.find(u"<div id='t" + name + u"' class='Table'>"), std::u16string::npos);
    // Compared with the flag both ways, so a comments row in the wrong dialog fails as well as a
    // missing one.
    EXPECT_EQ(p.find(u"cmmntItem") != std::u16string::npos, c.comments);
    if (c.comments) {
      EXPECT_NE(p.find(u"onchange=\"Change('InvAux',0,'cmmntItem')\""), std::u16string::npos);
    }
    std::u16string ids;
    for (size_t at = 0; (at = p.find(u"<button type='button' id='", at)) != std::u16string::npos;) {
      // 26 is the length of the text searched for, so at lands on the first letter of the id,
      // which runs to the next quote. For AuxStock the loop collects cancelAuxStock and then
      // updateAuxStock, which checks the order too.
      at += 26;
      if (!ids.empty()) ids += u' ';
      ids += p.substr(at, p.find(u'\'', at) - at);
    }
    EXPECT_EQ(ids, c.buttons);
    EXPECT_EQ(p.find(u"class='Cell Gray'") != std::u16string::npos, c.cancel || c.update) << "the button row";
    // 10 lines of frame and grid, one of comments, and the button row of 2 + its buttons.
    const size_t rows = (c.cancel || c.update) ? 2 + (c.cancel ? 1 : 0) + (c.update ? 1 : 0) : 0;
    // InvAux gives 11 + 1 + 3 = 15 lines, AuxStock 11 + 0 + 4 = 15, PrvDoc 11 + 0 + 3 = 14 and
    // Plain 11.
    EXPECT_EQ(Lines(out).size(), 11 + (c.comments ? 1 : 0) + rows);
  }
}

}  // namespace
