// The print page of a document defined with sections: where it goes, the blocks the
// switches give, the decimals, the footer heights and the section markers.
#include "DocFixture.h"

namespace {

using Str = std::u16string;

// A switch is a pair of id and value. The same form is used inside general, inv and acr, and the
// enclosing element decides which block it belongs to.
Str Row(const Str& id, const Str& val) { return u"<r><id>" + id + u"</id><val>" + val + u"</val></r>"; }

// A mode 2 definition titled "Invoice print" with the body given.
Str M2(const Str& body) {
  // The rootDoc element makes the definition mode 2 and supplies the title of the print page. The
  // mode 1 definition in the first test has the same gender, type and group without it.
  return u"<gender>N</gender><type>T</type><group>G</group><rootDoc>Invoice print</rootDoc>" + body;
}

class PrintTest : public DocTest {
protected:
  // The print page of the definition, checked to parse and validate.
  EXml* Print(const Str& body) {
    // Gen returns the normal page, which is not needed here, and leaves the print page in fmt. A
    // second Gen overwrites fmt.
    Gen(M2(body));
    EXPECT_EQ(Check(fmt), "") << ToUtf8(fmt);
    return Tree(fmt);
  }
  // The exe names of the markers in document order.
  std::vector<Str> Markers(EXml* pag) {
    std::vector<Str> out;
    Each(pag, [&](EXml* e) {
      // Plain line breaks have no exe attribute and are passed over.
      if (Str(e->GetName()) == u"br" && e->GetAttValOrNull(u"exe")) out.push_back(e->GetAttVal(u"exe"));
    });
    return out;
  }
};

TEST_F(PrintTest, OnlyModeTwoAddsThePrintPageAsFmt) {
  // WzrdDoc is called directly to see how its output element is filled: the page becomes the
  // element's value and the print page the value of a child. Both are pages stored as text, so
  // each is checked by itself.
  XmlPtr out(LinkedXml().NvoElm());
  EXml* def = Def(M2(u"<inventory>Y</inventory>"));
  EXPECT_NE(WzrdDoc(&wnd, out.get(), nullptr, def), 0);
  ASSERT_EQ(out->GetChildCount(nullptr), 1u);
  EXPECT_EQ(Str(out->GetChildAt(0)->GetName()), u"Fmt");
  EXPECT_EQ(Check(out->GetVal()), "") << "the page is the value";
  EXPECT_EQ(Check(out->GetChildAt(0)->GetVal()), "");
  // A fresh output element keeps the Fmt child of the first call out of the count.
  XmlPtr out1(LinkedXml().NvoElm());
  WzrdDoc(&wnd, out1.get(), nullptr, Def(u"<gender>N</gender><type>T</type><group>G</group>"));
  EXPECT_EQ(out1->GetChildCount(nullptr), 0u) << "mode 1 has no print page";
}

TEST_F(PrintTest, AnAllOffDefinitionGivesHeaderTotalsLineJournalAndClosing) {
  EXml* pag = Print(u"");
  EXPECT_EQ(Atts(pag), u"xmlns=http://www.zelvarine.com/2003/ZSchema dim=0,0,10,10 tit=Invoice print scale=57");
  // The complete list is compared, repeats included: two header markers and ten jouHeader markers,
  // one for each line of their block. A line added to the page has to be added here as well.
  EXPECT_EQ(Markers(pag), (std::vector<Str>{u"header", u"header", u"totalDscrLine", u"jouHeader", u"jouHeader",
                                            u"jouHeader", u"jouHeader", u"jouHeader", u"jouHeader", u"jouHeader",
                                            u"jouHeader", u"jouHeader", u"jouHeader", u"jouRec", u"jouEnd", u"line",
                                            u"empty"}));
  EXPECT_EQ(Find(pag, u"store"), nullptr);
  EXPECT_EQ(Find(pag, u"z_q"), nullptr);
  EXPECT_EQ(Find(pag, u"total"), nullptr) << "no footer";
  EXPECT_NE(Find(pag, u"jouTotalCredit"), nullptr);
  EXPECT_EQ(Str(pag->GetChild(u"css", 0, 0, 0)->GetAttVal(u"pag")), u"cssRep.zpl");
}

TEST_F(PrintTest, MarkersCarryTheirRemarksInThreeForms) {
  EXml* pag = Print(u"<inventory>Y</inventory>");
  // The remark can't be derived from exe by one rule. The first two have a short dash lead,
  // endItems a longer one, and empty reads as "empty line".
  struct Case {
    Str exe, rem;
  } cases[] = {
      {u"header", u"----- header ----------------------"},
      {u"items", u"----- items ----------------------"},
      {u"endItems", u"-------- endItems --------------------------"},
      {u"empty", u"-------- empty line --------------------------"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(ToUtf8(k.exe));
    EXml* m = Find(pag, k.exe, u"exe");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Str(m->GetAttVal(u"rem")), k.rem);
  }
}

TEST_F(PrintTest, AmountsTakeTheDecimalsTextAndTheFooterGrowsWithItsRows) {
  // An nd of 0 gives the same 2 decimals as no nd, while -1 and 4 are taken over. The footer is
  // one higher than the amounts named in the notes: two amounts give 3, and four with the tax give
  // 5.
  struct Case {
    Str body, nd, right;
    const char* note;
  } cases[] = {
      {u"<inventory>Y</inventory>", u"2", u"30,3,10,20", "items alone: subtotal and amount"},
      {u"<inventory>Y</inventory><general>" + Row(u"nd", u"0") + Row(u"tax", u"Y") + u"</general>", u"2",
       u"30,5,10,20", "with tax: total, subtotal, tax and amount"},
      {u"<inventory>Y</inventory><general>" + Row(u"nd", u"-1") + u"</general>", u"-1", u"30,3,10,20",
       "the automatic form"},
      {u"<inventory>Y</inventory><general>" + Row(u"nd", u"4") + u"</general>", u"4", u"30,3,10,20", "four"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    EXml* pag = Print(k.body);
    EXPECT_EQ(Str(Find(pag, u"z_amount")->GetAttVal(u"nd")), k.nd);
    EXml* amount = Find(pag, u"amount");
    ASSERT_NE(amount, nullptr);
    EXml* group = nullptr;
    Each(pag, [&](EXml* e) {
      // The group has no name to search for, so it is found through its content: a bordered group
      // in which the search for amount ends at the same element. When such groups are nested, the
      // last one visited is kept.
      if (Str(e->GetName()) == u"grp" && Find(e, u"amount") == amount && Str(e->GetAttVal(u"brdr")) == u"2,6") group = e;
    });
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Str(group->GetAttVal(u"dim")), k.right);
  }
}

TEST_F(PrintTest, ItemColumnsFollowTheInventorySwitches) {
  auto cols = [&](const Str& inv) {
    EXml* pag = Print(u"<inventory>Y</inventory><inv>" + inv + u"</inv>");
    std::vector<Str> ids;
    // The ids are tried in this fixed order, so the result tells which columns exist and not how
    // they are arranged on the page.
    for (const zchar* id : {u"z_q", u"z_unit", u"z_item", u"z_dscr", u"z_price", u"z_disc", u"z_amount"})
      if (Find(pag, id)) ids.push_back(id);
    return ids;
  };
  EXPECT_EQ(cols(u""), (std::vector<Str>{u"z_q", u"z_item", u"z_amount"}));
  EXPECT_EQ(cols(Row(u"discounts", u"2")), (std::vector<Str>{u"z_q", u"z_item", u"z_amount"}))
      << "discounts without price add no column";
  // With the price switched on, discounts adds the z_disc column that was missing in the case
  // before.
  EXPECT_EQ(cols(Row(u"unit", u"Y") + Row(u"dscr", u"Y") + Row(u"price", u"Y") + Row(u"discounts", u"1")),
            (std::vector<Str>{u"z_q", u"z_unit", u"z_item", u"z_dscr", u"z_price", u"z_disc", u"z_amount"}));
}

TEST_F(PrintTest, ADetailOfOnePrintFieldKeepsBothGroupsOneRowHigh) {
  // The one field is on the right, so the left group has no field of its own. It still has to be
  // one row high to keep the two groups level.
  EXml* pag = Print(u"<extraInputs><i><id>x</id><frnSect>detailRight</frnSect><print>Y</print><txt>X</txt></i>"
                    u"</extraInputs>");
  std::vector<Str> dims;
  Each(pag, [&](EXml* e) {
    if (Str(e->GetName()) == u"grp" && Str(e->GetAttVal(u"brdr")) == u"2,6") dims.push_back(e->GetAttVal(u"dim"));
  });
  EXPECT_EQ(dims, (std::vector<Str>{u"60,1,10,20", u"30,1,10,20"}));
  EXPECT_NE(Find(pag, u"x"), nullptr);
}

TEST_F(PrintTest, SwitchesOfOtherBlocksLeaveThePrintPageAlone) {
  // The general element is left open here, so that each definition can add its own switches before
  // closing it.
  const Str base = u"<inventory>Y</inventory><general>" + Row(u"tax", u"Y");
  Gen(M2(base + u"</general>"));
  // This must be a copy, because the next Gen replaces fmt and the comparison would otherwise be
  // of the text with itself.
  const Str plain = fmt;
  Gen(M2(base + Row(u"prevDoc", u"required") + Row(u"authorizes", u"Y") + Row(u"interest", u"Y") +
         Row(u"transfer", u"Y") + u"</general><accounts>Y</accounts><acr>" + Row(u"creditLimit", u"validate") +
         u"</acr>"));
  EXPECT_EQ(fmt, plain);
}

}  // namespace
