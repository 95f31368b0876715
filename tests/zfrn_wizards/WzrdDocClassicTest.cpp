// The classic document page: its header rows, grids and panels read back from the parsed
// tree, every page of the switch matrix valid with its script compiled, and the fixed lines
// of the classic script.
#include "DocFixture.h"
#include "DocScrFixture.h"

#include <cctype>

namespace {

using Str = std::u16string;

// The definition these tests vary. Gender and the five digit strings are the arguments, in the
// order z_pg, z_pgcode, z_pginv, z_pgprt, z_pgacc, while type, group and grand stay fixed. A
// switch is chosen by its position in its string, so M1(N, "", "", "1") turns on only the first
// z_pginv digit. The values go in unescaped and must already be valid element text.
Str M1(const Str& gender, const Str& pg, const Str& code = u"", const Str& inv = u"", const Str& prt = u"",
       const Str& acc = u"") {
  return u"<gender>" + gender + u"</gender><type>Invoice</type><group>Sales</group><typeCode>FAC</typeCode>"
         u"<grand>V</grand><z_pg>" + pg + u"</z_pg><z_pgcode>" + code + u"</z_pgcode><z_pginv>" + inv +
         u"</z_pginv><z_pgprt>" + prt + u"</z_pgprt><z_pgacc>" + acc + u"</z_pgacc>";
}

// One id and value pair of a mode 2 section. The caller wraps the rows in the section's own
// element, such as inv or general, and the text is not escaped here either.
Str Row(const Str& id, const Str& val) { return u"<r><id>" + id + u"</id><val>" + val + u"</val></r>"; }

// A digit string with one digit set.
Str Digit(int pos, zchar d = u'1') {
  // The position counts from zero and must not be negative. Digit(13) gives thirteen zeros and a
  // 1, fourteen characters in all, with nothing written after the digit that was set.
  Str s(static_cast<size_t>(pos) + 1, u'0');
  s[static_cast<size_t>(pos)] = d;
  return s;
}

// The elements of a group as lines of the page: each element as its tag, "#id" and ":n",
// a br ending the line.
std::vector<std::string> Lines(EXml* grp) {
  // Starting with one empty line keeps back() valid from the first element on. A null group
  // therefore gives a single empty line instead of failing, and a br at the very end of the group
  // leaves an empty last entry.
  std::vector<std::string> out(1);
  for (size_t i = 0; grp && i < grp->GetChildCount(nullptr); ++i) {
    EXml* k = grp->GetChildAt(i);
    const std::string tag = ToUtf8(k->GetName());
    // The br leaves no mark of its own, so two in a row show up as an empty string between two
    // lines. The expected blocks below rely on that to check blank lines.
    if (tag == "br") {
      out.emplace_back();
      continue;
    }
    // The id comes before the n, and other attributes and the element's text are left out, so a
    // tab with n 4 reads tab:4 and an input with the id status reads inp#status.
    std::string t = tag;
    if (const zchar* id = k->GetAttValOrNull(u"id")) t += "#" + ToUtf8(id);
    if (const zchar* n = k->GetAttValOrNull(u"n")) t += ":" + ToUtf8(n);
    out.back() += (out.back().empty() ? "" : " ") + t;
  }
  return out;
}

// The first line holding an element of that id, "(none)" when there is none.
std::string LineWith(const std::vector<std::string>& lines, const std::string& id) {
  // The mark must end at a space or at the end of the line, so an id that only begins with the
  // wanted one is passed over. Looking for code in "sp txt#code2 sp edt#code but#c" first hits
  // txt#code2, sees the 2 and goes on to edt#code.
  const std::string mark = "#" + id;
  for (const std::string& l : lines) {
    for (size_t at = l.find(mark); at != std::string::npos; at = l.find(mark, at + 1)) {
      const size_t end = at + mark.size();
      if (end == l.size() || l[end] == ' ') return l;
    }
  }
  return "(none)";
}

// Wraps the base fixture so that a test goes from a definition to the group's elements or lines in
// one call, while the page's source stays in text for searches the tree can't answer, such as
// script functions.
class ClassicTest : public DocTest {
protected:
  // The classic group of the page written for the definition (checked on the way).
  EXml* Grp(const Str& def) {
    // Each call replaces text, so a search in it sees only the page generated last. Tests that
    // call Gen directly leave it alone.
    text = Gen(def);
    EXPECT_EQ(Check(text), "");
    EXml* pag = Tree(text);
    // The OnPgUp attribute is what tells the classic group here. The checks are EXPECT because
    // gtest's ASSERT macros can't be used in a function that returns a value, so a null group can
    // reach the caller. Lines and Cols accept null for that reason.
    EXml* g = pag ? pag->GetChild(u"grp", 0, 0, 0) : nullptr;
    EXPECT_NE(g, nullptr);
    EXPECT_NE(g ? g->GetAttValOrNull(u"OnPgUp") : nullptr, nullptr) << "the classic group";
    return g;
  }
  std::vector<std::string> LinesOf(const Str& def) { return Lines(Grp(def)); }
  // The column ids of a grid.
  static std::vector<std::string> Cols(EXml* tbl) {
    // A null grid gives an empty list, so a missing grid shows up as a failed comparison with the
    // expected columns. Children without an id are skipped.
    std::vector<std::string> out;
    for (size_t i = 0; tbl && i < tbl->GetChildCount(nullptr); ++i)
      if (const zchar* id = tbl->GetChildAt(i)->GetAttValOrNull(u"id")) out.push_back(ToUtf8(id));
    return out;
  }
  // Source of the last page made through Grp or LinesOf.
  Str text;
};

// ==== Header rows ==============================================================================

TEST_F(ClassicTest, HeaderRowsStandOnTheirLinesAsTheSwitchesSay) {
  // Each row generates its own page and compares the whole line around the id, so a neighbour that
  // is added, lost or moved fails too. The digits are read by position: "000009" puts 9 at
  // position 5 of z_pg, the discount count, and still only three discount fields are expected.
  struct Case {
    Str def;
    std::string id, line;
    const char* note;
  } cases[] = {
      {M1(u"S", u""), "branch", "sp txt sp cmb#branch sp but#stored", "row 1 after an empty line"},
      {M1(u"S", u""), "date", "sp txt sp cmb#group sp txt sp edt#date", "row 2"},
      {M1(u"S", u""), "document", "sp txt sp cmb#type sp inp#typecode sp inp#document", "row 3"},
      {M1(u"S", u""), "status", "sp txt#foliotxt sp edt#folio tab:4 inp#status", "row 4"},
      {M1(u"N", u"", u"", u"1"), "store", "sp txt sp cmb#store", "the store with items"},
      {M1(u"S", u"000000000000001"), "deststore", "sp txt sp cmb#deststore", "transfer"},
      {M1(u"S", u"00000000001"), "bank", "sp txt sp cmb#bank", "bank"},
      {M1(u"S", u"", u"1"), "code", "sp txt#code2 sp edt#code but#c", "the party code"},
      {M1(u"S", u"", u"1001"), "NameAddr", "tab:3 sp:2 inp#NameAddr", "name and address"},
      {M1(u"S", u"", u"111"), "tin", "sp txt sp cmb#trader sp txt#tin2 sp inp#tin", "the tax id continues the trader's line"},
      {M1(u"S", u"", u"11"), "trader", "sp txt sp cmb#trader", "the trader alone"},
      {M1(u"S", u"", u"101"), "tin", "tab:6 sp txt#tin2 sp inp#tin", "the tax id alone is led by tab 6"},
      {M1(u"S", u"", u"011"), "tin", "(none)", "trader and tax id only with the party code"},
      {M1(u"S", u"1"), "rate", "sp txt sp cmb#currency sp txt tab:2 sp:2 inp#rate but#p sp:3", "the currency row"},
      {M1(u"N", u"00001", u"", u"1"), "prvDoc", "sp txt sp but#d inp#prvDoc tab:4 but#prvItems",
       "previous document with items"},
      {M1(u"S", u"00001"), "prvDoc", "sp txt sp but#d inp#prvDoc", "previous document without items"},
      {M1(u"S", u"0000000000001"), "requests", "sp txt tab sp:2 inp#requests", "requests"},
      {M1(u"N", u"", u"", u"", u"", u"1"), "mask", "sp txt sp tab sp:2 cmb#jtype inp#num tab:3 cmb#mask", "entry"},
      {M1(u"N", u"01", u"", u"", u"", u"1"), "month13", "sp txt sp inp#reference tab:5 txt sp chck#month13",
       "Month 13 with accounts"},
      {M1(u"S", u"011"), "reference", "sp txt sp inp#reference tab:5 txt sp inp#refDate", "the reference date"},
      {M1(u"S", u"010002"), "discount2", "sp txt sp inp#reference tab:5 txt sp inp#discount1 inp#discount2",
       "two discounts on the reference line"},
      {M1(u"S", u"011001"), "discount1", "sp txt sp inp#discount1", "after a reference date the discounts have a line"},
      {M1(u"S", u"000001000001"), "discount1", "sp txt sp inp#reference2 tab:2 txt sp inp#discount1",
       "customs leads the discounts with tab 2"},
      {M1(u"S", u"000000000001"), "reference2", "sp txt sp inp#reference2", "customs without discounts"},
      {M1(u"S", u"000009"), "discount3", "sp txt sp inp#discount1 inp#discount2 inp#discount3", "at most three"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    EXPECT_EQ(LineWith(LinesOf(k.def), k.id), k.line);
  }
  // This part checks lines next to each other, which the table can't do since it looks at one line
  // per id.
  const auto lines = LinesOf(M1(u"S", u"0000000000001"));
  // The range starts one line before the addressee and ends one line after authorizes; the + 2 is
  // there because the end of a range is exclusive. Both ids have to be on the page, with a line
  // before the first, for the iterator arithmetic to hold.
  const std::vector<std::string> block(std::find(lines.begin(), lines.end(), LineWith(lines, "addressee")) - 1,
                                       std::find(lines.begin(), lines.end(), LineWith(lines, "authorizes")) + 2);
  // The line that follows the block carries a lone sp, so it reads "sp" here, while the one before
  // has no elements at all and reads as an empty string.
  EXPECT_EQ(block, (std::vector<std::string>{"", "sp txt tab sp:2 inp#addressee", "sp txt tab sp:2 inp#requests",
                                             "sp txt tab sp:2 inp#authorizes", "sp"}))
      << "an empty line before, an empty one after";
}

TEST_F(ClassicTest, TheCurrencyRowMovesBelowTheReferencesWithoutItems) {
  // Keeps only four marker ids, one for each movable row, in the order Ids returns them, so the
  // comparison is about the order of the rows and not about what else is on the page.
  auto ids = [&](const Str& def) {
    std::vector<std::string> out;
    for (const Str& id : Ids(Grp(def)))
      if (id == u"currency" || id == u"prvDoc" || id == u"reference2" || id == u"discount1") out.push_back(ToUtf8(id));
    return out;
  };
  // The same z_pg is used on both sides: position 0 gives the currency, 4 the previous document, 5
  // the discounts and 11 the second reference. Only the items digit and the gender differ. With
  // items the currency comes first; without them it falls between the second reference and the
  // discounts.
  EXPECT_EQ(ids(M1(u"N", u"100011000001", u"", u"1")),
            (std::vector<std::string>{"currency", "prvDoc", "reference2", "discount1"}));
  EXPECT_EQ(ids(M1(u"S", u"100011000001")), (std::vector<std::string>{"prvDoc", "reference2", "currency", "discount1"}));
}

TEST_F(ClassicTest, AttributesStandInTheirOrder) {
  // Set before any page is generated. Texts with no entry come out as they are, which is why the
  // table still expects Save and Update in English next to Sucursal and Guardado.
  wnd.translations = {{u"Branch", u"Sucursal"}, {u"Supplier", u"Proveedor"}, {u"Stored document", u"Guardado"}};
  // The expected string is the element's full attribute list in written order, so an attribute
  // that is extra, missing or out of place fails the row. Several rows differ from a sibling by
  // one attribute only, such as nc=3 on the first discount but not on the third.
  struct Case {
    Str def, id, atts;
    const char* note;
  } cases[] = {
      {M1(u"S", u""), u"branch",
       u"id=branch dim=24,47 brdr=2,1 bclr=255,255,255 tooltip=Sucursal OnChange=Group() modify=Y", "translated tooltip"},
      {M1(u"S", u""), u"stored", u"id=stored dim=24,0 brdr=5 step=1 text=Guardado OnEnter=Stored() clr=0,0,0", ""},
      {M1(u"S", u""), u"date",
       u"id=date dim=14,1 brdr=2,1 bclr=255,255,255 type=date page=_zs_fecha,date OnF9=Window(_zs_date,date) "
       u"OnEnter=Date()", ""},
      {M1(u"S", u""), u"folio",
       u"id=folio dim=14,1 type=folio brdr=2,1 bclr=255,255,255 OnButton=FolioSearch() OnEnter=Folio() visible=N nc=8",
       ""},
      {M1(u"P", u"", u"1"), u"code",
       u"id=code dim=14,1 type=string brdr=2,1 bclr=255,255,255 OnButton=SearchCode() "
       u"OnF9=Window(zd_acpSupplier,code,max) OnEnter=Code()", "the supplier table"},
      {M1(u"P", u"", u"1"), u"c", u"id=c dim=1,0 brdr=2,0 text=! OnEnter=Window(zd_acpSupplier,code,Code)", ""},
      {M1(u"S", u"", u"11"), u"trader",
       u"id=trader dim=24,0 type=capital brdr=2,1 bclr=255,255,255 OnF9=Window(zd_acrSeller,trader)", ""},
      {M1(u"S", u"1"), u"currency",
       u"id=currency dim=24,47 brdr=2,1 bclr=255,255,255 OnF9=Window(zd_orgCurrency,currency) OnEnter=CurrencyRate() "
       u"Null=N", ""},
      {M1(u"S", u"1"), u"rate",
       u"id=rate dim=6,1 bclr=213,210,210 type=number link=currency,z_rate available=N OnEnter=CurrencyRate()", ""},
      {M1(u"S", u"000003"), u"discount1", u"id=discount1 dim=3,1 brdr=2,1 bclr=255,255,255 type=number OnEnter=Total() nc=3",
       ""},
      {M1(u"S", u"000003"), u"discount3", u"id=discount3 dim=3,1 brdr=2,1 bclr=255,255,255 type=number OnEnter=Total()",
       "no nc past the first"},
      {M1(u"N", u"", u"", u"1"), u"items",
       u"id=items dim=59,8 brdr=1,0 bclr=255,255,255 clrCur=255,255,0 OnChange=Total() fixed=2 Reorder=Y", ""},
      {M1(u"N", u"", u"", u"1"), u"z_q",
       u"name=Qty id=z_q type=number nd=-1 OnF9=Window(auxiliary,items,Total) OnMouseL=Window(auxiliary,items,Total) "
       u"OnEnter=Quantity() OnActive=Quantity()", ""},
      {M1(u"N", u"", u"", u"", u"", u"1"), u"accnt",
       u"id=accnt dim=59,15 brdr=1,0 hk=z bclr=255,255,255 Reorder=N OnChange=Total()", ""},
      {M1(u"N", u"", u"", u"", u"", u"1"), u"sum", u"name=Sum id=sum fixed=Y", "the fixed row"},
      {M1(u"N", u"", u"000011", u"1"), u"crdLimit", u"id=crdLimit dim=14,1 bclr=213,210,210 type=number nd=2 available=N",
       "left kind 2, not available"},
      {M1(u"N", u"", u"00001", u"1"), u"dueDays",
       u"id=dueDays dim=3,1 brdr=2,1 bclr=255,255,255 type=number nd=0 OnEnter=DueDate()", "left kind 3"},
      {M1(u"N", u"", u"0000001", u"1"), u"a",
       u"id=a dim=1,0 bclr=213,210,210 brdr=2,0 text=! OnEnter=Advance()", "right kind 2's button"},
      {M1(u"N", u"", u"0000001", u"1"), u"advance",
       u"id=advance dim=13,1 bclr=213,210,210 type=number nd=2 available=N OnEnter=Advance()", "right kind 2"},
      {M1(u"N", u"", u"", u"", u"1"), u"amount",
       u"id=amount dim=14,1 brdr=2,1 bclr=255,255,255 type=number nd=2 OnEnter=Amount()", "right kind 1, available"},
      {M1(u"S", Digit(13)), u"interestp",
       u"id=interestp dim=14,1 brdr=2,1 bclr=255,255,255 type=number nd=2 OnEnter=Total()", "interest"},
      {M1(u"S", u"0001"), u"comment", u"id=comment dim=49,3 brdr=2,1 bclr=255,255,255 hk=n", "comment without items"},
      {M1(u"S", u""), u"save", u"id=save dim=11,0 brdr=5 text=Save OnEnter=Save() hk=v tooltip=", "empty tooltip"},
      {M1(u"N", u"", u"", u"", u"1"), u"save", u"id=save dim=6,0 brdr=5 text=Save OnEnter=Save() hk=v", "portfolio"},
      {M1(u"N", u"", u"", u"", u"1"), u"chargeAll", u"id=chargeAll dim=8,0 brdr=5 text=Charge all OnEnter=ChargeAll() hk=T",
       ""},
      {M1(u"S", u""), u"update", u"id=update dim=13,0 brdr=5 text=Update OnEnter=Save() visible=N hk=U", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    EXPECT_EQ(ToUtf8(Atts(Find(Grp(k.def), k.id))), ToUtf8(k.atts));
  }
  // Supplier was given a translation above, and gender P uses it as the label of the party code.
  // With z_pgprt left empty there is no portfolio, so its buttons must be absent as well.
  EXml* g = Grp(M1(u"P", u"", u"11"));
  EXPECT_EQ(Str(Find(g, u"code2")->GetVal()), u"Proveedor") << "the party label, translated";
  EXPECT_EQ(Find(g, u"chargeAll"), nullptr) << "no portfolio buttons";
}

// ==== Grids and panels =========================================================================

TEST_F(ClassicTest, PanelsPairTheirRowsAndPadTheShorterList) {
  // The number of entries in lines decides how many page lines are compared. The closing empty
  // string in a case is part of the check: it requires a blank line straight after the panel.
  struct Case {
    Str def;
    std::string first;  // the id of the first panel line
    std::vector<std::string> lines;
    const char* note;
  } cases[] = {
      {M1(u"N", u"000000001", u"000011", u"1"), "crdLimit",
       {"sp txt sp inp#crdLimit tab:3 tab txt sp inp#amount", "sp txt sp inp#balance tab:3",
        "sp txt sp inp#available tab:3", "sp txt sp inp#dueDays sp txt sp inp#dueDate", "sp txt sp inp#terms", ""},
       "a longer left list pads the right with br"},
      {M1(u"N", u"", u"", u"", u"1"), "total",
       {"tab:11 tab txt sp inp#total", "tab:11 tab txt sp inp#toassign", "tab:11 tab txt sp inp#amount", ""},
       "a longer right list pads the left with tab 11"},
      {M1(u"S", Digit(13)), "interestp",
       {"sp txt sp inp#interestp tab:3 tab txt sp inp#total", "tab:11 tab txt sp inp#interest",
        "tab:11 tab txt sp inp#amount", ""},
       "the totals panel with interest"},
      {M1(u"S", u""), "comment", {"(none)"}, "no panel rows, no panel"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    const auto lines = LinesOf(k.def);
    const auto at = std::find(lines.begin(), lines.end(), LineWith(lines, k.first));
    // LineWith answers "(none)" for an id that isn't there, and no page line has that text, so the
    // search reaches the end. A case that expects no panel says so with "(none)"; one that
    // expected real lines fails here instead of reading past the end.
    if (at == lines.end()) {
      EXPECT_EQ(k.lines, std::vector<std::string>{"(none)"});
      continue;
    }
    EXPECT_EQ(std::vector<std::string>(at, std::min(lines.end(), at + static_cast<long>(k.lines.size()))), k.lines);
  }
}

TEST_F(ClassicTest, ItemsAndPortfolioEachWriteOnlyTheirOwnPanelRows) {
  EXml* g = Grp(M1(u"N", u"0000001", u"", u"1", u"1"));
  std::vector<std::string> seen;
  // Goes true at the first grid and stays true through the second, so inputs of the header rows
  // are left out and those of both panels are recorded, in page order, behind the grid they
  // follow.
  bool inItems = false;
  Each(g, [&](EXml* k) {
    const Str tag = k->GetName();
    const zchar* id = k->GetAttValOrNull(u"id");
    if (tag == u"tbl") {
      seen.push_back("tbl#" + ToUtf8(id));
      inItems = true;
    } else if (inItems && tag == u"inp" && id) {
      seen.push_back(ToUtf8(id));
    }
  });
  // The tax appears twice because position 6 of z_pg gives it to the items panel and to the
  // portfolio panel alike. The grid names in the list show which panel each input belongs to.
  EXPECT_EQ(seen, (std::vector<std::string>{"tbl#items", "total", "subt2", "tax", "amount", "tbl#portfolio", "tax",
                                            "total", "toassign", "amount"}));
  // With both grids on, the script carries the functions of one grid only, and the portfolio wins
  // over the items. Both searches read the page that Grp stored in text.
  EXPECT_NE(text.find(u"fun ChargeAll()"), Str::npos) << "the portfolio's grid functions";
  EXPECT_EQ(text.find(u"fun Quantity()"), Str::npos) << "not the items'";
}

TEST_F(ClassicTest, GridColumnsComeFromTheRawDigitStrings) {
  // In z_pginv position 3 is a count and the others are switches. "10021" has zeros for unit and
  // price, 2 for the discounts and 1 for the description, so z_discount1 and z_discount2 follow
  // z_q directly and z_dscr closes the list after z_amount. The mode 2 rows set the same options
  // through sections, without digit strings, and get only the base columns.
  struct Case {
    Str def, grid;
    std::vector<std::string> cols;
    const char* note;
  } cases[] = {
      {M1(u"N", u"", u"", u"1"), u"items", {"z_item", "z_q", "z_amount"}, "digit 0 alone"},
      {M1(u"N", u"", u"", u"11131"), u"items",
       {"z_item", "z_q", "z_unit", "z_price", "z_discount1", "z_discount2", "z_discount3", "z_amount", "z_dscr"},
       "every column"},
      {M1(u"N", u"", u"", u"10021"), u"items", {"z_item", "z_q", "z_discount1", "z_discount2", "z_amount", "z_dscr"},
       "two discounts"},
      {M1(u"N", u"", u"", u"", u"1"), u"portfolio", {"z_type", "z_folio", "z_balance", "z_amount", "z_duedate"}, ""},
      {M1(u"N", u"", u"", u"", u"111"), u"portfolio",
       {"z_type", "z_folio", "z_balance", "z_amount", "z_duedate", "z_currency", "z_balancec", "z_rate", "z_tax"}, ""},
      {M1(u"N", u"", u"", u"", u"", u"1"), u"accnt",
       {"z_acc", "z_conc", "z_sub", "z_debit", "z_credit", "z_proj", "z_dept", "z_refer", "z_dscr", "sum"}, ""},
      {M1(u"N", u"0000001", u"", u"", u"", u"100001"), u"accnt",
       {"z_acc", "z_conc", "z_sub", "z_debit", "z_credit", "z_proj", "z_dept", "z_refer", "z_dscr", "z_refer2", "z_tax",
        "sum"},
       "digit 5 and tax"},
      {u"<gender>N</gender><type>T</type><group>G</group><rootDoc>R</rootDoc><inventory>Y</inventory>"
       u"<portfolio>Y</portfolio><inv>" + Row(u"unit", u"Y") + Row(u"price", u"Y") + Row(u"discounts", u"3") +
           Row(u"dscr", u"Y") + u"</inv><prtf>" + Row(u"tax", u"Y") + u"</prtf>",
       u"items", {"z_item", "z_q", "z_amount"}, "mode 2: the section switches give no columns"},
      {u"<gender>N</gender><type>T</type><group>G</group><rootDoc>R</rootDoc><inventory>Y</inventory>"
       u"<portfolio>Y</portfolio><prtf>" + Row(u"tax", u"Y") + u"</prtf>",
       u"portfolio", {"z_type", "z_folio", "z_balance", "z_amount", "z_duedate"}, "mode 2 portfolio"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    EXPECT_EQ(Cols(Find(Grp(k.def), k.grid)), k.cols);
  }
}

TEST_F(ClassicTest, TheCommentRowNamesItsUseAndEveryPageEndsWithTheButtons) {
  wnd.translations = {{u"Ship to", u"Enviar a"}};
  // LinesOf also refreshes text, which the search for the label below depends on. Position 3 of
  // z_pg gives the comment row: with items its label is the translatable "Ship to", without them
  // "Comment:" with a hot key.
  const auto items = LinesOf(M1(u"N", u"0001", u"", u"1"));
  EXPECT_EQ(LineWith(items, "comment"), "sp txt sp inp#comment");
  EXPECT_NE(text.find(u"<txt dim=\"9\">Enviar a</txt>"), Str::npos);
  // Called only to put the new page into text; the returned group isn't needed.
  Grp(M1(u"S", u"0001"));
  EXPECT_NE(text.find(u"<txt dim=\"9\" hk=\"n\">Comment:</txt>"), Str::npos);
  const auto plain = LinesOf(M1(u"S", u""));
  // An ASSERT because the indexes below subtract from an unsigned size, which would wrap round on
  // a shorter list.
  ASSERT_GE(plain.size(), 3u);
  // The button line is the last but one because the br that ends it opens one more entry in the
  // list.
  EXPECT_EQ(plain[plain.size() - 2], "but#save sp but#delete sp but#cancel sp but#update") << "after one empty line";
  EXPECT_EQ(plain[plain.size() - 3], "");
  // A portfolio puts two more buttons in front of the same four.
  const auto prtf = LinesOf(M1(u"N", u"", u"", u"", u"1"));
  EXPECT_EQ(prtf[prtf.size() - 2],
            "but#chargeAll sp but#antiquity sp but#save sp but#delete sp but#cancel sp but#update");
}

// ==== The script's fixed lines =================================================================

// The names of the class's functions in the order they are written.
std::vector<std::string> Functions(const Str& text) {
  std::vector<std::string> out;
  // Lines of the script end in a carriage return, and functions of the class are indented by
  // exactly three tabs. The mark holds both, so the word fun deeper in a body or in the middle of
  // a line isn't taken for a definition.
  const std::u16string mark = u"\r\t\t\tfun ";
  for (size_t at = text.find(mark); at != std::u16string::npos; at = text.find(mark, at + 1)) {
    size_t end = at + mark.size();
    while (end < text.size() && (std::isalnum(text[end]) || text[end] == u'_')) ++end;
    out.push_back(ToUtf8(text.substr(at + mark.size(), end - at - mark.size())));
  }
  return out;
}

TEST_F(ClassicTest, ScriptFunctionsStandInTheirOrder) {
  // The blocks that the expected lists are joined from. Optional functions slot in between them at
  // fixed places: the mask functions after Main, Bank before the party block, the grid's own
  // functions after it, and Advance between the documents block and the saving one.
  const std::vector<std::string> head = {"Main"}, frame = {"Date", "Group"},
                                 party = {"Stored", "DoctoModif", "Code", "SearchCode", "FolioSearch", "Window"},
                                 docs = {"Documents", "DataDelete", "DocumentsExe", "PrvItems"};
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const std::vector<std::string> save = {"Folio", "Save", "Delete", "XmlToPag", "XmlToPag2", "getTrade", "PagToXml",
                                         "setTrade"};
  // The whole list is compared, so a function too many fails just like a missing one. In the
  // second case position 0 of z_pg brings CurrencyRate and RateSearch, position 10 brings Bank,
  // and position 4 of z_pgcode brings DueDate.
  struct Case {
    Str def;
    std::vector<std::string> fns;
    const char* note;
  } cases[] = {
      {M1(u"S", u""),
       join({head, frame, party, {"Account", "Concept", "Project", "Department", "Amount", "Total"}, docs, save}),
       "the totals panel"},
      {M1(u"N", u"10000000001", u"00001", u"1", u"", u""),
       join({head, frame, {"Bank"}, party, {"Product", "Quantity", "Unit", "Price", "Amount", "Total"}, {"DueDate"},
             {"CurrencyRate", "RateSearch"}, docs, save}),
       "the customer's items, bank, due date and currency"},
      {M1(u"N", u"", u"0000001", u"", u"1"),
       join({head, frame, party, {"Total", "Amount", "Sum", "ChargeAll", "Antiquity"}, docs, {"Advance"}, save}),
       "the portfolio with advance"},
      {M1(u"N", u"", u"", u"", u"", u"1"),
       join({head, {"setMask", "setG", "Mask"}, frame, party,
             {"Account", "Concept", "Project", "Department", "Amount", "Total"}, docs, save}),
       "the journal"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    // Uses Gen and not Grp, since only the script's source matters here and the tree isn't read.
    const auto fns = Functions(Gen(k.def));
    EXPECT_EQ(fns, k.fns);
  }
}

TEST_F(ClassicTest, TheScriptFrameAndTheTradeHelpersAreExact) {
  // The expected pieces include carriage returns, tabs and spacing, so a change of layout in the
  // generated script fails as surely as a change of code. The group "V" comes from the grand
  // element that M1 writes.
  const Str t = Gen(M1(u"S", u""));
  EXPECT_NE(t.find(u"\t</grp>\r\t<script><![CDATA[\r\t\tInstallDriver(\"ZDB8\");\r\t\tclass Main {\r"
                   u"\t\t\tvar frn,frP,zdb,sys,DatIns,pGroup;\r\t\t\tfun Main() {\r\t\t\t\tfrn=new FRNT; frP=new FRNTP; "
                   u"zdb=new ZDB; sys=new SYS;\r\t\t\t\tzdb.connect();\r\t\t\t\tpGroup=\"V\";\r"),
            Str::npos);
  EXPECT_NE(t.find(u"\r\t\t\tfun getTrade(cmp1,cmp2,att) { var a=zdb.get(\"datDoc\",cmp1); if (strlen(att)>0) { "
                   u"frn.setX(a,cmp2,-2,att);} else frn.set(cmp2,a);}\r"),
            Str::npos);
  // The match runs on through the closing tags, which proves that setTrade is the last function
  // and that nothing stands between the end of the class and the end of the page.
  EXPECT_NE(t.find(u"\r\t\t\tfun setTrade(cmp1,cmp2,att) { var a=strlen(att)>0?frn.get(cmp2,-1,att):frn.get(cmp2); "
                   u"setXml(DatIns,cmp1,a);}\r\t\t}\r\t]]></script>\r</pag>\r"),
            Str::npos)
      << "setTrade closes the class and the page";
  // The extra variable bAssign is declared on a page with the portfolio; the page above, without
  // it, ends the list at pGroup.
  EXPECT_NE(Gen(M1(u"N", u"", u"", u"", u"1")).find(u"\t\t\tvar frn,frP,zdb,sys,DatIns,pGroup,bAssign;\r"), Str::npos);
  // Mode 2 takes the root document as the group; definition texts are script literals.
  const Str m2 = Gen(u"<gender>S</gender><type>In\"v</type><group>G\\1</group><rootDoc>R\"x</rootDoc>");
  EXPECT_NE(m2.find(u"pGroup=\"R\\\"x\";"), Str::npos);
  EXPECT_NE(m2.find(u"frn.set(\"group\",\"G\\\\1\",\"type\",\"In\\\"v\");"), Str::npos);
  // The classic texts are dictionary keys: never translated, typos kept.
  wnd.translations = {{u"Document not found", u"No encontrado"}, {u"Error", u"Fallo"}};
  const Str prtf = Gen(M1(u"N", u"", u"", u"", u"1"));
  for (const Str& s : {Str(u"\"Refereced Document\""), Str(u"\"Negative amount no allowed\""),
                       Str(u"\"Document not found\""), Str(u"\"toassign can not be negative\",\"Error\"")})
    EXPECT_NE(prtf.find(s), Str::npos) << ToUtf8(s);
  EXPECT_NE(Gen(M1(u"N", u"", u"", u"", u"", u"1")).find(u"setG(1,\"by Proyect\",1,2,0,1,0);"), Str::npos);
}

// ==== Every page valid, every script compiled ===================================================

class ClassicScrTest : public DocScrTest {};

TEST_F(ClassicScrTest, EverySwitchOnAloneGivesAValidPageWhoseScriptCompiles) {
  // Bases that take the classic layout: both sides without grids, gender N with each grid,
  // another gender, and gender N with every grid at once.
  struct Base {
    // One starting point for the sweep: a gender with the grid strings it is combined with. The
    // fields are joined into the trace text, so a failure names its base.
    Str gender, inv, prt, acc;
  } bases[] = {{u"S", u"", u"", u""}, {u"P", u"", u"", u""},     {u"N", u"1", u"", u""}, {u"N", u"", u"1", u""},
               {u"N", u"", u"", u"1"}, {u"X", u"11131", u"11", u"100001"}, {u"P", u"", u"", u"1"}};
  // Counts the pages tried, for the check on the total at the end.
  int pages = 0;
  for (const Base& b : bases) {
    // Sweeps the fifteen z_pg positions one at a time. Position 5 is set to 3 instead of 1 because
    // it is the discount count, and 3 brings out all three fields.
    for (int i = 0; i < 15; ++i) {
      SCOPED_TRACE(ToUtf8(b.gender + b.inv + b.prt + b.acc + u" z_pg " + Digit(i)));
      const Str text = Gen(M1(b.gender, Digit(i, i == 5 ? u'3' : u'1'), u"", b.inv, b.prt, b.acc));
      // Guards the table of bases: if one stopped taking the classic layout, the sweep would be
      // compiling some other page and proving nothing about this one. As an ASSERT it ends the
      // test at once, whereas a script that fails to compile is reported and the sweep goes on.
      ASSERT_NE(text.find(u"OnPgUp"), Str::npos) << "classic";
      EXPECT_EQ(Compile(text), "");
      ++pages;
    }
    for (int i = 0; i < 7; ++i) {
      for (zchar d : {u'1', u'2', u'3'}) {
        // Positions other than 5 are tried with 1 only, so the seven z_pgcode positions give nine
        // pages for each base.
        if (d != u'1' && i != 5) continue;  // levels only for the credit limit
        SCOPED_TRACE(ToUtf8(b.gender + b.inv + b.prt + b.acc + u" z_pgcode " + Digit(i, d)));
        EXPECT_EQ(Compile(Gen(M1(b.gender, u"", Digit(i, d), b.inv, b.prt, b.acc))), "");
        ++pages;
      }
    }
  }
  // Everything on at once, on both sides.
  for (const Str& g : {Str(u"N"), Str(u"P"), Str(u"X")}) {
    SCOPED_TRACE(ToUtf8(g + u" all"));
    EXPECT_EQ(Compile(Gen(M1(g, u"111131111111111", u"1111121", g == u"P" ? u"" : u"11131", g == u"P" ? u"" : u"11",
                             u"100001"))),
              "");
    ++pages;
  }
  // Mode 2 sections.
  for (const Str& g : {Str(u"N"), Str(u"P"), Str(u"Q")}) {
    SCOPED_TRACE(ToUtf8(g + u" mode 2"));
    EXPECT_EQ(Compile(Gen(u"<gender>" + g + u"</gender><type>T</type><group>G</group><rootDoc>R</rootDoc>"
                          u"<accounts>Y</accounts><acrCode>Y</acrCode><general>" +
                          Row(u"discounts", u"2") + Row(u"prevDoc", u"required") + Row(u"interest", u"Y") +
                          Row(u"tax", u"Y") + u"</general><acr>" + Row(u"creditLimit", u"warning") +
                          Row(u"dueDate", u"Y") + Row(u"advance", u"Y") + u"</acr>")),
              "");
    ++pages;
  }
  // The tables give 7 bases with 15 + 9 pages each, 168, plus 3 and 3 from the last two loops, 174
  // in all. The bound lies a little below that, so a loop that silently stops running is noticed
  // while small changes to the tables are not.
  EXPECT_GT(pages, 150);
}

TEST_F(ClassicScrTest, AnEmptyTypeWritesTheGroupWithNoScriptOnEveryGender) {
  for (const Str& g : {Str(u"N"), Str(u"P"), Str(u"S"), Str(u"Other"), Str(u"")}) {
    SCOPED_TRACE(ToUtf8(g));
    // The type element is left out altogether, while the accounts digit is on. Even so the page
    // must carry the inactive notice and no script, so the missing type outweighs the switches.
    const Str text = Gen(u"<gender>" + g + u"</gender><group>G</group><z_pgacc>1</z_pgacc>");
    EXPECT_NE(text.find(u"Inactive document"), Str::npos);
    EXPECT_EQ(text.find(u"<script"), Str::npos);
    XmlDct doc;
    // There is no script to compile, so the page is parsed and validated directly. Parsing is an
    // ASSERT because the validation works on the parsed document.
    ASSERT_TRUE(doc.Parse(text.c_str(), 1));
    EXPECT_TRUE(XmlDct::Validate(&doc));
  }
}

}  // namespace
