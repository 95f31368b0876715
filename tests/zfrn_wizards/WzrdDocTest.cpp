// The document page wizard: the entry, the switches of both definition forms, the layout
// choice, the "Inactive document" pages and the current page.
#include "DocFixture.h"

#include <cstdio>
#include <cstdlib>

#include "support/TempDir.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/wizards/document/WzrdDocCtx.h"

namespace {

using Str = std::u16string;

// The exact opening of a page, for the test that compares pages character by character. Lines end
// with CR alone, so a line feed added here or by the page writer fails that comparison. The tit
// value is the group text of the definitions used there, which is Sales.
constexpr char16_t kHead[] =
    u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r"
    u"<pag xmlns=\"http://www.zelvarine.com/2003/ZSchema\" tit=\"Sales\">\r";

// A mode 1 definition of a side with the digit strings given.
Str M1(const Str& gender, const Str& pg, const Str& code = u"", const Str& inv = u"", const Str& prt = u"",
       const Str& acc = u"") {
  // Each digit string becomes the text of its own element, and the position in it, counted from 0,
  // picks the switch: in z_pg position 0 is currency, 1 is reference, 2 is referenceDate and 5 is
  // the discount count. An argument left out gives an empty element, whose positions read 0.
  // Leaving out rootDoc is what makes the definition mode 1.
  return u"<gender>" + gender + u"</gender><type>Invoice</type><group>Sales</group><typeCode>FAC</typeCode>"
         u"<grand>V</grand><z_pg>" + pg + u"</z_pg><z_pgcode>" + code + u"</z_pgcode><z_pginv>" + inv +
         u"</z_pginv><z_pgprt>" + prt + u"</z_pgprt><z_pgacc>" + acc + u"</z_pgacc>";
}

// A mode 2 definition: rootDoc set, the given sections and own values.
Str M2(const Str& gender, const Str& body) {
  // Any non-empty rootDoc text selects mode 2. The body is placed beside it, so sections such as
  // general and acr become direct children of the definition.
  return u"<gender>" + gender + u"</gender><type>Invoice</type><group>Sales</group><rootDoc>R</rootDoc>" + body;
}

// A section row of a mode 2 definition.
Str Row(const Str& id, const Str& val) { return u"<r><id>" + id + u"</id><val>" + val + u"</val></r>"; }

// Runs the switch reader on a definition.
struct SwRead {
  // The context stays accessible after construction, so a test reads the switches from c.sw and
  // the decimals text from c.nd.
  WzrdDocCtx c;
  SwRead(EXml* def) {
    c.defElm = def;
    // A rootDoc that is absent or has no text counts as mode 1. The mode must be set before the
    // reader runs, because the same switch comes from a digit in one mode and from a named row in
    // the other.
    c.defMode = std::u16string(GetChildTxt(def, u"rootDoc")).empty() ? 1 : 2;
    WzrdDocReadSw(&c);
  }
};

// ==== Switches and layout ======================================================================

TEST_F(DocTest, Switches_ReadByModeAsTheTableSays) {
  // The member pointer lets one table check different switches. The expected value is a number and
  // not a flag, because some switches carry a count or a level: z_pg 000007 has 7 at position 5,
  // so discounts reads 7 and not 1.
  struct Case {
    Str def;
    int WzrdDocSw::*sw;
    int expected;
    const char* note;
  } cases[] = {
      {M1(u"S", u"1"), &WzrdDocSw::currency, 1, "z_pg 1 turns currency on"},
      {M1(u"S", u"1"), &WzrdDocSw::reference, 0, "a position beyond the end reads 0"},
      {M1(u"S", u"1a1"), &WzrdDocSw::reference, 0, "a letter at the position reads 0"},
      {M1(u"S", u"1a1"), &WzrdDocSw::referenceDate, 1, "the digits after a letter still count"},
      {M1(u"S", u"000007"), &WzrdDocSw::discounts, 7, "a count keeps its digit"},
      {M1(u"S", u"000000000001"), &WzrdDocSw::customs, 1, "customs is digit 11 of mode 1"},
      {M1(u"S", u"", u"0000090"), &WzrdDocSw::creditLimit, 9, "a level keeps its digit"},
      {M1(u"S", u"", u"", u"0001"), &WzrdDocSw::itemDiscounts, 1, "z_pginv digit 3"},
      {M1(u"S", u"", u"", u"", u"", u"1"), &WzrdDocSw::accounts, 1, "z_pgacc digit 0"},
      {M2(u"S", u"<general>" + Row(u"currency", u"Yes") + u"</general>"), &WzrdDocSw::currency, 1, "Yes is on"},
      {M2(u"S", u"<general>" + Row(u"currency", u"yes") + u"</general>"), &WzrdDocSw::currency, 1, "yes is on"},
      {M2(u"S", u"<general>" + Row(u"currency", u"10") + u"</general>"), &WzrdDocSw::currency, 1, "10 is on"},
      {M2(u"S", u"<general>" + Row(u"currency", u"true") + u"</general>"), &WzrdDocSw::currency, 0, "true is off"},
      {M2(u"S", u"<general>" + Row(u"Currency", u"Y") + u"</general>"), &WzrdDocSw::currency, 0,
       "an id of another case is not found"},
      {M2(u"S", u"<general>" + Row(u"currency", u"N") + Row(u"currency", u"Y") + u"</general>"),
       &WzrdDocSw::currency, 0, "the first of two rows serves"},
      {M2(u"S", u"<general>" + Row(u"discounts", u"2") + u"</general>"), &WzrdDocSw::discounts, 2, "a count"},
      {M2(u"S", u"<acr>" + Row(u"creditLimit", u"show") + u"</acr>"), &WzrdDocSw::creditLimit, 1, "show"},
      {M2(u"S", u"<acr>" + Row(u"creditLimit", u"warning") + u"</acr>"), &WzrdDocSw::creditLimit, 2, "warning"},
      {M2(u"S", u"<acr>" + Row(u"creditLimit", u"validate") + u"</acr>"), &WzrdDocSw::creditLimit, 3, "validate"},
      {M2(u"S", u"<acr>" + Row(u"creditLimit", u"Warning") + u"</acr>"), &WzrdDocSw::creditLimit, 0,
       "Warning with a capital is level 0"},
      {M2(u"S", u"<general>" + Row(u"prevDoc", u"required") + u"</general>"), &WzrdDocSw::prevDoc, 1,
       "required turns prevDoc on"},
      {M2(u"S", u"<general>" + Row(u"prevDoc", u"required") + u"</general>"), &WzrdDocSw::prevDocRequired, 1,
       "and prevDocRequired"},
      {M2(u"S", u"<general>" + Row(u"prevDoc", u"Y") + u"</general>"), &WzrdDocSw::prevDocRequired, 0,
       "Y is only prevDoc"},
      {M2(u"S", u"<inventory>Y</inventory>"), &WzrdDocSw::inventory, 1, "a section's own value"},
      {M2(u"S", u"<inventory>no</inventory>"), &WzrdDocSw::inventory, 0, "an own value that is off"},
      {M2(u"S", u"<z_pg>111111111111</z_pg>"), &WzrdDocSw::customs, 0, "customs is always off in mode 2"},
      {M2(u"S", u"<prtf>" + Row(u"multiBranch", u"1") + u"</prtf>"), &WzrdDocSw::multiBranch, 1, "prtf rows"},
      {M1(u"S", u"1111111111111111"), &WzrdDocSw::printJournal, 0, "printJournal is off in mode 1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    // A new context for each case, so a switch set by one definition cannot leak into the next.
    SwRead r(Def(k.def));
    // The member pointer operator binds more loosely than the dots before it, so this reads the
    // field k.sw of r.c.sw.
    EXPECT_EQ(r.c.sw.*k.sw, k.expected);
  }
}

// The decimals are kept as text because they go into the nd attributes of the page. In mode 2 a
// row that is absent, empty or 0 falls back to 2, while any other text in the table, even -1,
// passes unchanged.
TEST_F(DocTest, Switches_TheDecimalsTextIsTwoUnlessModeTwoGivesAnother) {
  struct Case {
    Str def, nd;
    const char* note;
  } cases[] = {
      {M1(u"S", u"1"), u"2", "mode 1 keeps the cents"},
      {M2(u"S", u""), u"2", "absent"},
      {M2(u"S", u"<general>" + Row(u"nd", u"0") + u"</general>"), u"2", "0"},
      {M2(u"S", u"<general>" + Row(u"nd", u"") + u"</general>"), u"2", "empty"},
      {M2(u"S", u"<general>" + Row(u"nd", u"3") + u"</general>"), u"3", "a number of its own"},
      {M2(u"S", u"<general>" + Row(u"nd", u"-1") + u"</general>"), u"-1", "the automatic form"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    // The temporary reader lives until the comparison ends, so its nd can be read directly.
    EXPECT_EQ(SwRead(Def(k.def)).c.nd, k.nd);
  }
}

// S and P need the items or the portfolio grid for the current layout, while N loses it as soon as
// items or accounts are on. The gender is compared as a whole and with its case, which is why p
// and PS fall to the classic layout.
TEST_F(DocTest, Layout_TheCurrentPageServesSidesWithGridsAndBareGenderN) {
  struct Case {
    Str gender, pginv, pgprt, pgacc;
    int current;
    const char* note;
  } cases[] = {
      {u"S", u"1", u"", u"", 1, "customer items"},
      {u"P", u"", u"1", u"", 1, "supplier portfolio"},
      {u"S", u"", u"", u"", 0, "a side without grids is classic"},
      {u"p", u"1", u"", u"", 0, "p is no side"},
      {u"PS", u"1", u"", u"", 0, "PS is no side"},
      {u"", u"1", u"", u"", 0, "the empty gender"},
      {u"N", u"", u"", u"", 1, "N with nothing on"},
      {u"N", u"", u"", u"1", 0, "N with accounts"},
      {u"N", u"1", u"", u"", 0, "N with items"},
      {u"X", u"1", u"1", u"", 0, "any other gender"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    // The context is filled by hand and defMode keeps its initial value, which suits the mode 1
    // definitions of this table. The gender is set separately so that it agrees with the
    // definition.
    WzrdDocCtx c;
    c.defElm = Def(M1(k.gender, u"", u"", k.pginv, k.pgprt, k.pgacc));
    c.gender = k.gender;
    WzrdDocReadSw(&c);
    EXPECT_EQ(WzrdDocIsCurrent(&c), k.current);
    const Str page = Gen(c.defElm);
    // The id MainGrp marks the current layout, as the classic group is written without an id.
    // Finding it exactly when the predicate says 1 proves that the entry chooses by the same rule
    // as WzrdDocIsCurrent.
    EXPECT_EQ(page.find(u"id=\"MainGrp\"") != Str::npos, k.current == 1);
    EXPECT_EQ(Check(page), "");
  }
}

// Order matters here: the label is renamed first and then looked up. On the supplier side Customer
// becomes Supplier and then Proveedor; a lookup before the renaming would give Cliente.
TEST_F(DocTest, PartyLabels_TheSupplierSideRenamesCustomerAndSellerBeforeTranslating) {
  wnd.translations = {{u"Supplier", u"Proveedor"}, {u"Customer", u"Cliente"}, {u"Due date", u"Vence"}};
  WzrdDocCtx c;
  c.pageWnd = &wnd;
  EXPECT_EQ(WzrdDocPartyLbl(&c, u"Customer"), u"Cliente");
  EXPECT_EQ(WzrdDocPartyLbl(&c, u"Seller"), u"Seller") << "no entry: the text itself";
  // From here the same context answers for the supplier side, so the pairs of calls differ in this
  // flag alone.
  c.supplierSide = 1;
  EXPECT_EQ(WzrdDocPartyLbl(&c, u"Customer"), u"Proveedor");
  // Seller becomes Buyer, and since Buyer has no translation the renamed label is returned, not
  // the original one.
  EXPECT_EQ(WzrdDocPartyLbl(&c, u"Seller"), u"Buyer");
  EXPECT_EQ(WzrdDocPartyLbl(&c, u"Due date"), u"Vence");
  EXPECT_EQ(WzrdDocPartyLbl(&c, u"customer"), u"customer") << "the comparison keeps case";
  EXPECT_EQ(WzrdDocTr(&c, u""), u"");
}

// ==== The entry and the "Inactive document" pages ==============================================

TEST_F(DocTest, Inactive_BothEndingsAreExactAndAnswerZero) {
  // The pages are compared whole, so any change in indentation, attribute order or line ends shows
  // here. The message itself goes through the translations, while the title is the group text as
  // given.
  wnd.translations = {{u"Inactive document", u"Documento inactivo"}};
  const Str current = Str(kHead) +
                      u"<grp dim=\"1,-1,10,20\" id=\"MainGrp\" unfont=\"0\" tit=\"Sales\" style=\"MainGrp\"><br/>\r"
                      u"\t<br/><sp/><txt dim=\"9\">Documento inactivo</txt><sp/>\r</grp>\r</pag>\r";
  const Str classic = Str(kHead) +
                      u"\t<grp dim=\"1,-1,10,20\" clr=\"0,0,0\" bclr=\"213,210,210\" brdr=\"2,1\" OnPgUp=\"PgUp\" "
                      u"OnPgDn=\"PgDn\" OnCtrPgUp=\"CtrPgUp\">\r"
                      u"\t\t<br/><sp/><txt dim=\"9\">Documento inactivo</txt><sp/>\r\t</grp>\r</pag>\r";
  // None of these definitions has a type. The first has the items grid and so takes the current
  // layout; the second has no grid, and the third is N with accounts on, so both take the classic
  // one.
  struct Case {
    Str def, page;
    const char* note;
  } cases[] = {
      {u"<gender>S</gender><group>Sales</group><z_pginv>1</z_pginv>", current, "current layout, mode 1"},
      {u"<gender>S</gender><group>Sales</group>", classic, "classic layout"},
      {u"<gender>N</gender><group>Sales</group><rootDoc>R</rootDoc><accounts>Y</accounts>", classic,
       "classic layout in mode 2"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    EXPECT_EQ(Gen(k.def), k.page);
    // The entry answers 0 although it has written a page. It also answers 0 when it writes
    // nothing, so a caller cannot tell the two apart by the result alone.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Check(k.page), "");
    EXPECT_EQ(fmt, u"") << "no print page";
  }
  // Mode 2 writes the whole current page though the type is empty.
  const Str full = Gen(u"<gender>N</gender><group>Sales</group><rootDoc>R</rootDoc>");
  EXPECT_NE(result, 0);
  // The save button tells a full page from the short ones above, which hold just the message.
  EXPECT_NE(full.find(u"id=\"btnSave\""), Str::npos);
}

// The definition is looked for in two places: the explicit one serves if it has at least one
// child, otherwise child 1 of the wrapper, counted from 0. With neither, the entry answers 0 and
// writes nothing.
TEST_F(DocTest, Entry_TheExplicitDefinitionServesOnlyWithChildren) {
  XmlPtr out(LinkedXml().NvoElm());
  XmlPtr wrapper(LinkedXml().NvoElm());
  // A marker text: if any of the failing calls below wrote to the output, it would be gone.
  out->SetVal(u"kept");
  EXPECT_EQ(WzrdDoc(&wnd, out.get(), nullptr, nullptr), 0);
  EXPECT_EQ(WzrdDoc(&wnd, out.get(), wrapper.get(), Def(u"")), 0) << "childless, and no wrapper child 1";
  // This becomes child 0 of the wrapper, so position 1 is still empty and the next call must fail
  // too.
  wrapper->AddChild(u"r", nullptr);
  EXPECT_EQ(WzrdDoc(&wnd, out.get(), wrapper.get(), nullptr), 0);
  EXPECT_EQ(Str(out->GetVal()), u"kept") << "no usable definition leaves the output untouched";
  // A usable definition does not help without an output element; the answer is again 0.
  EXPECT_EQ(WzrdDoc(&wnd, nullptr, wrapper.get(), Def(u"<type>x</type>")), 0);

  // The wrapper's child 1 serves a childless explicit definition.
  EXml* r2 = wrapper->AddChild(u"r2", nullptr);
  // The parsed elements become children of r2, which turns the wrapper's child 1 into a usable
  // definition. Its group text differs from the other tests so that the title proves where the
  // definition came from.
  ParseTxtExml(u"<gender>S</gender><type>T</type><group>From type</group><z_pginv>1</z_pginv>", r2);
  EXPECT_NE(WzrdDoc(&wnd, out.get(), wrapper.get(), Def(u"")), 0);
  EXPECT_NE(Str(out->GetVal()).find(u"tit=\"From type\""), Str::npos);
  // An explicit definition with any child is used as it is: only "doc" gives the classic
  // "Inactive document" page.
  EXPECT_EQ(WzrdDoc(&wnd, out.get(), wrapper.get(), Def(u"<doc>FAC</doc>")), 0);
  // The wrapper's child 1 is still usable here and would give a full page, so the message shows
  // that the explicit definition won.
  EXPECT_NE(Str(out->GetVal()).find(u"Inactive document"), Str::npos);
  EXPECT_NE(Str(out->GetVal()).find(u"OnPgUp"), Str::npos) << "the classic group";
}

// ==== The current page ==========================================================================

TEST_F(DocTest, CurrentPage_AllOffHasTheFixedGroupsAndTheButtonsOnly) {
  // Gender N with no switch on takes the current layout, which makes this the smallest full page.
  const Str page = Gen(M1(u"N", u""));
  ASSERT_EQ(Check(page), "");
  EXml* pag = Tree(page);
  // The lists are compared in order, so moving a field on the page fails here as well as adding or
  // dropping one.
  EXPECT_EQ(Ids(pag), (std::vector<Str>{u"MainGrp", u"branchN", u"groupN", u"typeN", u"lblOperation",
                                        u"btnStored", u"foliotxt", u"folio", u"typecode", u"document", u"date",
                                        u"docStatus", u"btnClear", u"btnSave", u"btnDel", u"btnCan", u"btnUpd"}));
  int groups = 0, grids = 0;
  Each(pag, [&](EXml* e) {
    groups += Str(e->GetName()) == u"grp";
    grids += Str(e->GetName()) == u"tbl";
  });
  // The ids above do not tell which elements are groups or grids, so these are counted by element
  // name.
  EXPECT_EQ(groups, 3) << "MainGrp, General information, Document";
  EXPECT_EQ(grids, 0);
  EXPECT_NE(pag->GetChild(u"tools", 0, 0, 0), nullptr);
  EXPECT_EQ(Atts(pag->GetChild(u"css", 0, 0, 0)), u"pag=css.zpl");
  EXPECT_EQ(Atts(Find(pag, u"MainGrp")), u"dim=1,-1,10,20 id=MainGrp unfont=0 tit=Sales style=MainGrp");
}

// In every row the Details height is the taller of its two halves plus 2: with the address alone
// the left half has 4 lines and the right 1, which gives 6. A half without any field still takes 1
// line. The widths 38 and 42 add up to the 80 of the group.
TEST_F(DocTest, CurrentPage_GroupSizesFollowTheLineCounts) {
  struct Case {
    Str def;
    Str details, left, right;
    const char* note;
  } cases[] = {
      {M1(u"N", u"", u"0001"), u"80,6,10,20", u"38,4,10,20", u"42,1,10,20", "address alone"},
      {M1(u"N", u"011"), u"80,4,10,20", u"38,1,10,20", u"42,2,10,20", "reference and its date count 2"},
      {M1(u"N", u"1", u"111"), u"80,5,10,20", u"38,2,10,20", u"42,3,10,20", "currency counts 2, trader 1"},
      {M1(u"N", u"00000000001", u"101"), u"80,5,10,20", u"38,3,10,20", u"42,1,10,20", "bank, code, tin"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    const Str page = Gen(k.def);
    ASSERT_EQ(Check(page), "");
    // The Details group is found by its title, so the third argument replaces the usual search by
    // id.
    EXml* det = Find(Tree(page), u"Details", u"tit");
    ASSERT_NE(det, nullptr);
    EXPECT_EQ(Str(det->GetAttVal(u"dim")), k.details);
    ASSERT_EQ(det->GetChildCount(u"grp"), 2u);
    EXPECT_EQ(Atts(det->GetChild(u"grp", 0, 0, 0)), u"dim=" + k.left + u" brdr=0,0");
    EXPECT_EQ(Atts(det->GetChild(u"grp", 1, 0, 0)), u"dim=" + k.right + u" brdr=0,0");
  }
}

// The switch reader keeps the digit as it stands, so a count of 9 arrives here as 9 and it is the
// page that stops at three inputs.
TEST_F(DocTest, CurrentPage_DiscountInputsFollowTheCountUpToThree) {
  struct Case {
    Str pg;
    int inputs;
  } cases[] = {{u"000001", 1}, {u"000002", 2}, {u"000009", 3}, {u"000007", 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(ToUtf8(k.pg));
    EXml* pag = Tree(Gen(M1(u"N", k.pg)));
    for (int i = 1; i <= 3; ++i) {
      // The digit is added to the character 0, so i = 2 gives discount2. The sum is an int, hence
      // the cast.
      const Str id = u"discount" + Str(1, static_cast<zchar>(u'0' + i));
      // Presence and absence are both checked: with a count of 2, discount1 and discount2 must
      // exist and discount3 must not.
      EXPECT_EQ(Find(pag, id) != nullptr, i <= k.inputs) << i;
    }
    EXPECT_EQ(Atts(Find(pag, u"discount1")), u"id=discount1 dim=3,1 nc=3 type=number modify=Y OnChange=Total()");
    EXPECT_NE(Find(pag, u"discount"), nullptr) << "the discount total";
  }
}

// The same switches are used for both sides, so each difference found comes from the gender: the
// dialog names, the party labels, the change handler of the price and the debit or credit text.
TEST_F(DocTest, CurrentPage_TheSupplierSideNamesItsDialogsAndLabels) {
  // Seller is left without a translation on purpose of the test data: on the customer side it must
  // appear as it is, while Buyer must appear translated.
  wnd.translations = {{u"Supplier", u"Proveedor"}, {u"Buyer", u"Comprador"}, {u"Due date", u"Vence"},
                      {u"Customer", u"Cliente"}, {u"Debit", u"Cargo"}, {u"Credit", u"Abono"}};
  for (int supplier : {1, 0}) {
    SCOPED_TRACE(supplier);
    const Str page = Gen(M1(supplier ? u"P" : u"S", u"", u"11001", u"1011", u"1"));
    ASSERT_EQ(Check(page), "");
    EXml* pag = Tree(page);
    const Str srch = supplier ? u"acpSearch" : u"acrSearch", ctlg = supplier ? u"acpCSupplier" : u"acrCCustomer";
    EXPECT_EQ(Atts(Find(pag, u"code")), u"id=code dim=20,1 type=capital nc=20 modify=Y OnButton=DialogCond(" + srch +
                                            u",code) OnF9=DialogCond(" + srch + u",code) OnF10=DialogCond(" + ctlg +
                                            u",code) OnChange=Code()");
    EXPECT_EQ(Str(Find(pag, u"traderN")->GetAttVal(u"OnF9")),
              supplier ? u"DialogCond(acpCBuyer,traderN,,11111)" : u"DialogCond(acRCSeller,traderN,,11111)");
    // The price column has a change handler on the customer side and none on the supplier side.
    // GetAttValOrNull is used because the attribute has to be absent, not just empty.
    EXPECT_EQ(Find(pag, u"z_price")->GetAttValOrNull(u"OnChange") != nullptr, supplier == 0);
    // Texts with dim 9 are taken as the labels. Their place on the page is not checked, just that
    // the expected words are among them.
    std::vector<Str> labels;
    Each(pag, [&](EXml* e) {
      if (Str(e->GetName()) == u"txt" && Str(e->GetAttVal(u"dim")) == u"9") labels.push_back(e->GetVal());
    });
    auto has = [&](const Str& l) { return std::find(labels.begin(), labels.end(), l) != labels.end(); };
    EXPECT_TRUE(has(supplier ? u"Proveedor" : u"Cliente"));
    EXPECT_TRUE(has(supplier ? u"Comprador" : u"Seller"));
    EXPECT_TRUE(has(u"Vence")) << "Due date is only translated";
    EXml* prtf = Tree(Gen(M1(supplier ? u"P" : u"S", u"", u"", u"", u"1")));
    bool debit = false;
    // The flag keeps an earlier hit while the walk goes on. Despite its name it stands for the
    // credit text on the customer side.
    Each(prtf, [&](EXml* e) { debit = debit || Str(e->GetVal()) == (supplier ? u"Cargo" : u"Abono"); });
    EXPECT_TRUE(debit) << "portfolio without items: debit or credit";
  }
}

// Position 10 of z_pg puts the bank on the page. The field becomes mandatory, Null=N, and gets its
// validating handler together, either because foliofield is exactly z_bank or because the
// portfolio is on.
TEST_F(DocTest, CurrentPage_TheBankIsRequiredForFoliosPerBankOrWithPortfolio) {
  struct Case {
    Str def, atts;
    const char* note;
  } cases[] = {
      {M1(u"N", u"00000000001") + u"<foliofield>z_bank</foliofield>",
       u"id=bankN dim=24,1 Null=N OnChange=ObjChangeValidate(bankN)", "folios per bank"},
      {M1(u"N", u"00000000001") + u"<foliofield>Z_BANK</foliofield>", u"id=bankN dim=24,1 Null=Y",
       "another case is no folio field"},
      {M1(u"N", u"00000000001"), u"id=bankN dim=24,1 Null=Y", "a bank of its own"},
      {M1(u"S", u"00000000001", u"", u"", u"1"), u"id=bankN dim=24,1 Null=N OnChange=ObjChangeValidate(bankN)",
       "with portfolio"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    EXPECT_EQ(Atts(Find(Tree(Gen(k.def)), u"bankN")), k.atts);
  }
}

// With prevDoc set to required, changing the date or the party calls DataDelete and CodeRst. With
// a plain Y the ordinary handlers Date and Code stay, so the two values must not be treated alike.
TEST_F(DocTest, CurrentPage_ARequiredPreviousDocumentResetsOnDateAndParty) {
  EXml* pag = Tree(Gen(M2(u"N", u"<general>" + Row(u"prevDoc", u"required") + u"</general><acrCode>Y</acrCode>")));
  EXPECT_EQ(Str(Find(pag, u"date")->GetAttVal(u"OnChange")), u"DataDelete()");
  EXPECT_EQ(Str(Find(pag, u"code")->GetAttVal(u"OnChange")), u"CodeRst()");
  EXPECT_NE(Find(pag, u"btnPrvDoc"), nullptr);
  // The variable now points into a second page; nothing found in the first one is used after this.
  pag = Tree(Gen(M2(u"N", u"<general>" + Row(u"prevDoc", u"Y") + u"</general><acrCode>Y</acrCode>")));
  EXPECT_EQ(Str(Find(pag, u"date")->GetAttVal(u"OnChange")), u"Date()");
  EXPECT_EQ(Str(Find(pag, u"code")->GetAttVal(u"OnChange")), u"Code()");
}

// The amount field depends on whether items are present. With items it is not available for
// typing; with the portfolio alone it is available, has a minimum of 0 and its own change handler.
TEST_F(DocTest, CurrentPage_ItemsWithPortfolioWriteBothGridsAndTheItemsAmount) {
  const Str page = Gen(M1(u"S", u"0000001000001", u"0000001", u"11111", u"1"));
  ASSERT_EQ(Check(page), "");
  EXml* pag = Tree(page);
  EXml* items = Find(pag, u"items");
  EXml* prtf = Find(pag, u"portfolio");
  ASSERT_NE(items, nullptr);
  ASSERT_NE(prtf, nullptr);
  EXPECT_EQ(Atts(items), u"dim=80,10 id=items fixed=2 Reorder=Y modify=Y OnChange=Total()");
  EXPECT_EQ(Atts(prtf), u"dim=80,12 id=portfolio Reorder=Y nrec=fixed modify=Y OnF10=Dialog(docComment,portfolio) "
                        u"OnChange=Total()");
  std::vector<Str> cols;
  // A null name counts all children, so an unexpected column would show up in the list.
  for (size_t i = 0; i < items->GetChildCount(nullptr); ++i) cols.push_back(items->GetChildAt(i)->GetAttVal(u"id"));
  // Digit 3 of z_pginv is 1, which gives the single column z_discount1, placed between the price
  // and the amount.
  EXPECT_EQ(cols, (std::vector<Str>{u"z_item", u"z_q", u"z_unit", u"z_price", u"z_discount1", u"z_amount", u"z_dscr"}));
  // The quantity uses nd=-1, the automatic form, and does not follow the two decimals of the
  // amounts.
  EXPECT_EQ(Atts(items->GetChildAt(1)), u"name=Qty id=z_q type=number nd=-1 OnF9=WindowAux() "
                                        u"OnF10=Dialog(docComment,items) OnMouseL=WindowAux() OnChange=Quantity() "
                                        u"OnActive=Quantity(1)");
  EXPECT_EQ(Atts(Find(pag, u"amount")), u"id=amount dim=14,1 type=number nd=2 available=N style=NoInp");
  EXPECT_EQ(Find(pag, u"toassign"), nullptr);
  EXPECT_EQ(Find(pag, u"paidtax"), nullptr);
  EXPECT_NE(Find(pag, u"chargeAll"), nullptr);
  EXPECT_NE(Find(pag, u"antiquity"), nullptr);
  EXPECT_EQ(Atts(Find(pag, u"advance")),
            u"id=advance dim=13,1 type=number nd=2 available=N OnChange=Advance() style=NoInp");
  // The portfolio without items takes the three assignment rows instead.
  pag = Tree(Gen(M1(u"S", u"", u"", u"", u"1")));
  // On this page the field is paidtaxb and it is written but hidden; with items above, paidtax was
  // not written at all.
  EXPECT_EQ(Atts(Find(pag, u"paidtaxb")), u"id=paidtaxb dim=14,1 type=number nd=2 available=N visible=N style=NoInp");
  EXPECT_EQ(Atts(Find(pag, u"amount")), u"id=amount dim=14,1 type=number nd=2 min=0 available=Y OnChange=Amount()");
  EXPECT_NE(Find(pag, u"toassign"), nullptr);
}

// Both definitions ask for three discounts in digit 3 and differ in digit 2, the price: 1003 gives
// no discount column, 1013 gives them up to z_discount3.
TEST_F(DocTest, CurrentPage_ItemDiscountsNeedThePriceColumn) {
  EXml* items = Find(Tree(Gen(M1(u"S", u"", u"", u"1003"))), u"items");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(Find(items, u"z_discount1"), nullptr);
  items = Find(Tree(Gen(M1(u"S", u"", u"", u"1013"))), u"items");
  EXPECT_NE(Find(items, u"z_discount3"), nullptr);
  EXPECT_EQ(Str(Find(items, u"z_amount")->GetAttVal(u"OnChange")), u"Amount()");
}

// A second opinion from a parser outside the program. The definitions run from the bare page to
// both sides with nearly everything on, the portfolio without items, and a mode 2 page.
TEST_F(DocTest, CurrentPage_EveryPageOfTheMatrixIsWellFormedForXmllint) {
  const Str defs[] = {
      M1(u"N", u""),
      M1(u"S", u"111111111111111", u"1111131", u"11131", u"1"),
      M1(u"P", u"111111111111111", u"1111131", u"11131", u"1"),
      M1(u"P", u"1", u"1", u"", u"1"),
      M2(u"S", u"<general>" + Row(u"prevDoc", u"required") + Row(u"discounts", u"3") + Row(u"nd", u"4") +
                   u"</general><acr>" + Row(u"creditLimit", u"validate") + u"</acr><inventory>Y</inventory>"
                   u"<portfolio>Y</portfolio><prtf>" + Row(u"balance", u"Y") + Row(u"tax", u"Y") +
                   Row(u"multiBranch", u"Y") + u"</prtf>"),
  };
  TempDir dir;
  int n = 0;
  for (const Str& d : defs) {
    const Str page = Gen(d);
    // Stops at the first page that fails the in-process check, with its number, before a file is
    // written for it.
    ASSERT_EQ(Check(page), "") << n;
    // UTF-16LE with a byte-order mark, as page files are written.
    std::string bytes = "\xFF\xFE";
    // Each 16-bit unit is written low byte first, so the opening bracket 0x003C gives 3C 00. This
    // must match the mark FF FE at the start, from which the reader takes the byte order.
    for (zchar ch : page) {
      bytes.push_back(static_cast<char>(ch & 0xFF));
      bytes.push_back(static_cast<char>(ch >> 8));
    }
    const std::string name = "p" + std::to_string(n++) + ".zpl";
    dir.Write(name, bytes);
    const std::string cmd = "xmllint --noout " + dir.Sys(name) + " 2>&1";
    // The exit code is 0 just when the tool accepts the file, so a machine without xmllint fails
    // this test too.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << name;
  }
}

}  // namespace
