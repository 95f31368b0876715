// The element factory and group content: elements by tag, the TXT wrapper, plain text in
// and out, value records, HTML tables, the page's style sheet, and pages written back
// byte for byte.
#include <filesystem>

#include "support/TempDir.h"
#include "support/XmlTree.h"
#include "zfrn/elements/Line.h"
#include "zfrn_elements/ElmFixture.h"
#include "zfrn/xml/TxtBuf.h"

namespace {

// Parses small pages into element trees and checks the class, attributes and text of what comes
// out, then what the tree gives back as plain text, HTML or XML. The fixture sets the XML library
// and the program folder before a page is parsed, since parsing uses the one and a style sheet is
// looked up under the other. ClassOf turns an element into a name, so that one level of a tree is
// compared as a single list. Files written by Put land in a temporary folder that serves as the
// program folder.
constexpr char16_t kNs[] = u"http://www.zelvarine.com/2003/ZSchema";

class FactoryTest : public ElmTest {
protected:
  void SetUp() override {
    ElmTest::SetUp();
    Frn().xml = &LinkedXml();
    wnd.progDir = FromUtf8(dir.Path());
  }
  // What a child is, as the factory made it.
  static std::string ClassOf(Base* e) {
    if (!e) return "none";
    // The first cast that succeeds gives the name, so a class derived from another in this chain
    // has to be tested before its base.
    if (dynamic_cast<Zscript*>(e)) return "Zscript";
    if (dynamic_cast<Zcss*>(e)) return "Zcss";
    if (dynamic_cast<Invisible*>(e)) return "Invisible";
    if (dynamic_cast<Texto*>(e)) return "Texto";
    if (dynamic_cast<CR_LF*>(e)) return "CR_LF";
    if (dynamic_cast<Tab*>(e)) return "Tab";
    if (dynamic_cast<Blanco*>(e)) return "Blanco";
    // Both directions share the class Line, and the element kind tells them apart.
    if (dynamic_cast<Line*>(e)) return e->GetElmType() == kKindVLine ? "vLine" : "hLine";
    if (dynamic_cast<Grupo*>(e)) return "Grupo";
    return "other";
  }
  // Lists direct children alone; what is inside a nested group does not show.
  std::vector<std::string> Classes(Base* g) {
    std::vector<std::string> out;
    for (size_t i = 0; i < g->GetChildCnt(); ++i) out.push_back(ClassOf(g->GetChildAt(i)));
    return out;
  }
  void Put(const std::string& name, const std::u16string& text) {
    // The name may hold a folder, as in temp/sheet.zpl, which must exist before the file is saved.
    std::filesystem::create_directories(std::filesystem::path(dir.Sys(name)).parent_path());
    api.tbl.TxtSave(dir.Wide(name).c_str(), text.c_str(), 0);
  }
  TempDir dir;
};

using Names = std::vector<std::string>;

TEST_F(FactoryTest, ElementsByTagAndTagsThatOnlyLookKnown) {
  // Tag names are case-sensitive. A tag that makes no visible element still gives an Invisible
  // child, so the 15 nodes here give 15 children in their order.
  auto pag = ZPage(u"<pag><grp/><Grp/><txt>a</txt><Txt/><br/><Br/><tab/><sp/><hLine/><vLine/>"
                   u"<menu/><tools/><!--x--><xyz dll='Lib'/><css/></pag>");
  EXPECT_EQ(Classes(pag.get()),
            (Names{"Grupo", "Invisible", "Texto", "Invisible", "CR_LF", "Invisible", "Tab",
                   "Blanco", "hLine", "vLine", "Invisible", "Invisible", "Invisible",
                   "Invisible", "Zcss"}));
}

TEST_F(FactoryTest, TxtWrapperChildrenTakeItsPlaceAndWhiteSpaceIsKept) {
  auto pag = ZPage(u"<pag><TXT><txt>a</txt><txt fnt='Arial,12b'>b</txt></TXT>\r\n\t<sp/></pag>");
  EXPECT_EQ(Classes(pag.get()), (Names{"Texto", "Texto", "Blanco"}));
  // White space between elements is kept with the element that follows it, here the blank after
  // the wrapper.
  EXPECT_EQ(U16(pag->GetChildAt(2)->GetStr(kSlotWsStart)), u"\r\n\t");
  EXPECT_EQ(U16(pag->GetTxt()), u"ab");
}

TEST_F(FactoryTest, PlainTextBecomesTextsTabsAndLineBreaks) {
  const struct {
    const char16_t* text;
    Names classes;
    const char16_t* back;  // what GetTxt gives again
  } rows[] = {
      {u"a\tb", {"Texto", "Tab", "Texto"}, u"a   b"},
      {u"a\t\t\tb", {"Texto", "Tab", "Texto"}, u"a   b"},  // three blanks whatever the width
      {u"\r", {"Texto", "CR_LF", "Texto"}, u"\r"},
      {u"", {"Texto"}, u""},
      {u"x\ny", {"Texto"}, u"x\ny"},  // LF stays in the text
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.text));
    Grupo g(nullptr, &wnd, nullptr, 10, 20);
    // A tab or line break splits the text and leaves a text on both sides, even an empty one: a
    // lone CR gives three children.
    g.SetTxt(r.text);
    EXPECT_EQ(Classes(&g), r.classes);
    EXPECT_EQ(U16(g.GetTxt()), r.back);
    EXPECT_EQ(U16(g.GetTxtEdt()->GetTxt()), r.back);
  }
  Grupo g(nullptr, &wnd, nullptr, 10, 20);
  g.SetTxt(u"a\t\t\tb");
  // The run of three tabs is one element with a count of 3, yet it reads back as three blanks,
  // just as a single tab does.
  EXPECT_EQ(static_cast<CellElm*>(g.GetChildAt(1))->GetN(), 3);
  static_cast<Texto*>(g.GetChildAt(2))->CaretState = 1;
  static_cast<Texto*>(g.GetChildAt(2))->CaretIdx = 1;
  // The caret is at 1 in the text b: 1 for the text a plus 1 makes 2, and the tab between them
  // adds nothing.
  EXPECT_EQ(g.GetTxtEdt()->GetTxtLen(), 2);  // the texts before the caret and its position
}

TEST_F(FactoryTest, ValueRecordsGoByPositionPastTxtWrappers) {
  auto pag = ZPage(u"<pag><txt>a</txt><edt/><btn/></pag>");
  XmlPtr rec(LinkedXml().NvoElm());
  pag->XchgValXml(rec.get(), 0);
  // The edt and the btn give one record each.
  EXPECT_EQ(rec->GetChildCount(nullptr), 2u);  // the text is no value
}

TEST_F(FactoryTest, GroupsWriteATableWithBorderAndBackground) {
  // No border colour is given, so the style falls back to black; the background 255,0,0 is written
  // as #FF0000.
  auto pag = ZPage(u"<pag><grp brdr='1' bclr='255,0,0' dim='4,1,10,10'><sp/></grp></pag>");
  XmlPtr out(LinkedXml().NvoElm());
  HtmlArgs args;
  args.node = out.get();
  EXPECT_EQ(pag->GetChildAt(0)->GetElmType(), kKindGroup);
  EXPECT_EQ(static_cast<Grupo*>(pag->GetChildAt(0))->WriteHtml(&args), 1);
  ASSERT_EQ(out->GetChildCount(nullptr), 1u);
  EXml* table = out->GetChildAt(0);
  EXPECT_EQ(U16(table->GetName()), u"table");
  EXPECT_EQ(U16(table->GetAttVal(u"bgcolor")), u"#FF0000");
  EXPECT_EQ(U16(table->GetAttVal(u"_style")),
            u"border-width:1px; border-style:solid; border-color:rgb(0,0,0); ");
}

TEST_F(FactoryTest, APageWritesBackByteForByteAndValidates) {
  // Mixed quote characters, CRLF line ends, indents and a leading blank in a text are here because
  // the equality below fails if writing normalises one of them. The menu, which becomes an
  // Invisible element, must come back too.
  const std::u16string text =
      u"<pag xmlns='" + std::u16string(kNs) + u"' dim=\"0,0,10,20\">\r\n"
      u"\t<grp dim='-1,2,10,20' clr=\"1,2,3\">\r\n"
      u"\t\t<txt fnt='Arial,12b'>Hello</txt><txt> world</txt><br/>\r\n"
      u"\t\t<tab n='2'/><sp n=\"3\"/><hLine g='2'/>\r\n"
      u"\t</grp>\r\n"
      u"\t<menu><menu/></menu>\r\n"
      u"</pag>";
  auto pag = ZPage(text);
  TxtBuf buf;
  Elm::WriteXml(pag.get(), 0, &buf);
  EXPECT_EQ(U16(buf.GetTxt()), text);
  XmlDct doc;
  // Validation works on an XML document, not on the element tree, so the text is parsed a second
  // time.
  ASSERT_EQ(doc.Parse(text.c_str(), 1), 1);
  EXPECT_EQ(XmlDct::Validate(&doc), 1) << doc.GetErrCode() << " at " << doc.GetErrPos() << ": " << ToUtf8(text.substr(doc.GetErrPos(), 20));
}

TEST_F(FactoryTest, TidyingJoinsNeighboursAndDropsEmptiedChildren) {
  auto pag = ZPage(u"<pag><txt>a</txt><txt>b</txt><sp n='2'/><sp n='3'/><tab/><tab n='2'/>"
                   u"<grp dim='0,1,10,10'/><br/></pag>");
  // Index 7 is the br: two texts, two blanks, two tabs and the group come before it.
  static_cast<CR_LF*>(pag->GetChildAt(7))->Deleted = 1;
  EXPECT_EQ(pag->Cleanup(), 1);
  // The empty group directly inside the page stays; the deleted line break goes.
  EXPECT_EQ(Classes(pag.get()), (Names{"Texto", "Blanco", "Tab", "Grupo"}));
  auto* t = static_cast<Texto*>(pag->GetChildAt(0));
  EXPECT_EQ(U16(t->GetTxt()), u"ab");
  EXPECT_EQ(t->RunCnt(), 1);  // one style: one run
  // Joining adds the counts: 2 + 3 blanks make 5, and a tab without n counts as 1, so 1 + 2 make
  // 3.
  EXPECT_EQ(static_cast<CellElm*>(pag->GetChildAt(1))->GetN(), 5);
  EXPECT_EQ(static_cast<CellElm*>(pag->GetChildAt(2))->GetN(), 3);
  EXPECT_EQ(pag->Cleanup(), 0);  // nothing left to change
}

TEST_F(FactoryTest, GroupAttributesFromAnotherElement) {
  auto pag = ZPage(u"<pag><grp clr='1,1,1'><sp/></grp><grp bclr='2,2,2'/></pag>");
  auto* g = static_cast<Grupo*>(pag->GetChildAt(0));
  // The attributes are replaced, not merged: clr goes because the source lacks it. The group loses
  // its children as well.
  g->SetAttsFrom(pag->GetChildAt(1), 0);
  EXPECT_EQ(g->GetChildCnt(), 0u);
  EXPECT_EQ(g->OwnAtt(u"clr"), nullptr);
  EXPECT_EQ(U16(g->OwnAtt(u"bclr")), u"2,2,2");
  // With no source element the group gets default attributes, among them this dim.
  g->SetAttsFrom(nullptr, 0);
  EXPECT_EQ(U16(g->OwnAtt(u"dim")), u"1,-1,0,0");
}

TEST_F(FactoryTest, StyleSheetComesFromTheLocalCopyFolderOnly) {
  Put("temp/sheet.zpl", u"<pag><css><rule obj='grp' clr='1,2,3'/></css></pag>");
  Put("evil.zpl", u"<pag><css><rule obj='grp' clr='9,9,9'/></css></pag>");
  Put("evil2.zpl", u"<pag><css><rule obj='grp' clr='9,9,9'/></css></pag>");
  // The three colours tell the sources apart: 1,2,3 is the sheet in temp, 4,4,4 the page's own
  // rule, and 9,9,9 would mean that a file outside temp had been read.
  const struct {
    const char16_t* pag;
    const char16_t* clr;
    const char* note;
  } rows[] = {
      {u"sheet", u"1,2,3", "the copy in temp"},
      {u"../evil", u"4,4,4", "a climbing name reads only inside temp"},
      {u"_evil2", u"4,4,4", "a folder prefix is refused"},
      {u"", u"4,4,4", "no name: the element's own entries"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto pag = ZPage(u"<pag><css pag='" + std::u16string(r.pag) +
                     u"'><rule obj='grp' clr='4,4,4'/></css><grp/></pag>");
    EXPECT_EQ(U16(pag->GetChildAt(1)->GetAtt(u"clr")), r.clr);
  }
}

}  // namespace
