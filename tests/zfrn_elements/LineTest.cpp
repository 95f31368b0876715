// Line elements: placement and painting of the bar, deletion in the editor, script
// properties and the HTML elements they write.
#include "ElmFixture.h"
#include "support/TestEvnt.h"
#include "support/XmlTree.h"
#include "zfrn/elements/Evento.h"
#include "zfrn/elements/Line.h"

namespace {

// The fixture lays a small page out, picks single lines from it by child index and checks their
// geometry, recorded fills, written HTML, script properties and undo records. Tests that need
// positions use GLaidOut with a page size, while the property test only needs GPage because it
// reads and writes attributes.
class LineTest : public ElmTest {
protected:
  // Breaks and spaces count as children too, so the index is the element's place in the markup. A
  // child that is not a Line gives null, which the callers dereference unchecked.
  Line* LineAt(Base* pag, size_t i) { return dynamic_cast<Line*>(pag->GetChildAt(i)); }
  // The buffer is filled with start before the call, so the returned text shows whether the
  // property appended to it, replaced it or left it alone.
  std::u16string Prop(Line* l, const zchar* name, const zchar* part, const zchar* start = u"") {
    zchar buf[64];
    TxtCpy(buf, start);
    EXPECT_EQ(l->GetScrProp(name, part, buf, 64, nullptr, nullptr), 1);
    return buf;
  }
};

TEST_F(LineTest, PlacementFollowsDimAndThickness) {
  // Children 0, 2, 5 and 7 are the lines. One dim unit is 10 pixels wide here: dim 10 gives W 100,
  // and the space of 3 puts the following line at X 30.
  auto pag = GLaidOut(u"<pag><hLine g='3' dim='10,1'/><br/><hLine dim='0,0'/><br/><sp n='3'/>"
                      u"<hLine/><br/><vLine/></pag>", 200, 200);
  Line* thick = LineAt(pag.get(), 0);
  EXPECT_EQ(thick->Rows, 3);  // raised to the thickness
  EXPECT_EQ(thick->W, 100);
  EXPECT_EQ(pag->Rows.Get(0)->mSize, 3);
  EXPECT_EQ(pag->Rows.Get(1)->mSize, kMeasureUnset);  // "0,0" asks for no height
  Line* rest = LineAt(pag.get(), 5);
  EXPECT_EQ(rest->X, 30);
  EXPECT_GE(rest->X + rest->W, 200);  // grows to the end of its row
  Line* v = LineAt(pag.get(), 7);
  EXPECT_EQ(v->GetElmType(), kKindVLine);
  EXPECT_EQ(v->W, 10);
  EXPECT_EQ(thick->GetElmType(), kKindHLine);
}

TEST_F(LineTest, BarIsCentredAndZeroDimPaintsNothing) {
  auto pag = GLaidOut(u"<pag><hLine g='3' dim='10,1' clr='1,1,1' bclr='2,2,2'/><br/>"
                      u"<hLine dim='0' clr='1,1,1'/></pag>", 200, 200);
  Line* l = LineAt(pag.get(), 0);
  // Overrides the laid out height so the centring has room to show: a 3 pixel bar in 21 pixels
  // starts at (21 - 3) / 2 = 9.
  l->H = 21;
  RecordingDevCon dc;
  l->Paint(0, 0, &dc, 0, 0, 199, 199);
  bool bar = false;
  // Looks for one matching fill among all recorded ones, so other fills and their order do not
  // matter.
  for (const auto& f : dc.fills) bar = bar || (f.brush == u"1,1,1" && f.y == 9 && f.h == 3);
  EXPECT_TRUE(bar);
  RecordingDevCon sel;
  l->Paint(1, 0, &sel, 0, 0, 199, 199);  // selected: the colours trade places
  bool swapped = false;
  for (const auto& f : sel.fills) swapped = swapped || (f.brush == u"2,2,2" && f.y == 9 && f.h == 3);
  EXPECT_TRUE(swapped);
  RecordingDevCon none;
  LineAt(pag.get(), 2)->Paint(0, 0, &none, 0, 0, 199, 199);
  EXPECT_TRUE(none.fills.empty());
}

TEST_F(LineTest, HtmlRulesForBothDirections) {
  auto pag = GLaidOut(u"<pag><hLine clr='1,2,3'/><br/><vLine clr='4,5,6'/><br/>"
                      u"<vLine clr='#0A0B0C'/></pag>", 200, 200);
  // XmlPtr owns the output node; args.node only borrows it, so out has to outlive the WriteHtml
  // calls.
  XmlPtr out(LinkedXml().NvoElm());
  HtmlArgs args;
  args.node = out.get();
  // Each line adds one child to the shared node, in call order, so output children 0, 1 and 2
  // stand for page children 0, 2 and 4.
  for (size_t i : {0u, 2u, 4u}) LineAt(pag.get(), i)->WriteHtml(&args);
  ASSERT_EQ(out->GetChildCount(nullptr), 3u);
  EXPECT_EQ(U16(out->GetChildAt(0)->GetName()), u"hr");
  EXPECT_EQ(U16(out->GetChildAt(0)->GetAttVal(u"_style")), u"height:1px; ");
  EXPECT_NE(out->GetChildAt(0)->GetAttValOrNull(u"style"), nullptr);
  EXml* vr = out->GetChildAt(1);
  EXPECT_EQ(U16(vr->GetName()), u"_vr");
  EXPECT_EQ(U16(vr->GetVal()), u"&nbsp;");
  EXPECT_EQ(U16(vr->GetAttVal(u"w")), u"1");
  EXPECT_EQ(U16(vr->GetAttVal(u"_style")),
            u"border-color:rgb(4,5,6); border-left-style:solid; border-left-width:1px ");
  // A comma separated colour is wrapped in rgb(), while a # colour goes into the style unchanged.
  EXPECT_EQ(U16(out->GetChildAt(2)->GetAttVal(u"_style")),
            u"border-color:#0A0B0C; border-left-style:solid; border-left-width:1px ");
}

TEST_F(LineTest, ScriptPropertiesReadAndWriteWithUndoRecords) {
  auto pag = GPage(u"<pag><hLine dim='20' bclr='10,20,30' clr='0,0,0' fnt='Arial,12b' g='2'/></pag>");
  Line* l = LineAt(pag.get(), 0);
  // dim='20' holds only a width, so the height reads as 1.
  EXPECT_EQ(Prop(l, u"ObjSize", u"h"), u"1");
  EXPECT_EQ(Prop(l, u"ObjSize", u"w", u"n="), u"n=20");  // appended
  EXPECT_EQ(Prop(l, u"ObjColor", u"gBk", u"old"), u"20");  // replaced
  // An unknown suffix after the g still answers with -1, but an unknown first letter, as in zBk
  // below, leaves the buffer untouched. Both calls return 1.
  EXPECT_EQ(Prop(l, u"ObjColor", u"gXx"), u"-1");
  EXPECT_EQ(Prop(l, u"ObjColor", u"zBk", u"keep"), u"keep");
  EXPECT_EQ(Prop(l, u"ObjFont", u"font"), u"Arial");
  EXPECT_EQ(Prop(l, u"ObjFont", u"fb"), u"1");
  EXPECT_EQ(Prop(l, u"ObjPrm", u"g"), u"2");
  EXPECT_EQ(Prop(l, u"ObjPrm", u"id", u"x"), u"");  // absent: an empty buffer
  zchar buf[8] = u"";
  EXPECT_EQ(l->GetScrProp(u"Other", u"", buf, 8, nullptr, nullptr), 0);

  // Set before the first change, whose record is then read as child 0 of UndoChain.
  pag->Evnts->NewAction = 1;
  l->SetScrProp(u"setObjSize", u"h", u"3", nullptr);
  EXPECT_EQ(U16(l->OwnAtt(u"dim")), u"20,3");
  // The record holds the whole attribute text before and after, not just the changed part: setting
  // h to 3 turns "20" into "20,3".
  auto* ev = dynamic_cast<EvntCStr*>(pag->Evnts->UndoChain->GetChild(0));
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(ev->Code, 1);
  EXPECT_EQ(U16(ev->NewTxt), u"20,3");
  EXPECT_EQ(U16(ev->OldTxt), u"20");
  // Pn addresses clr and Bk addresses bclr; only the red component changes, so 0,0,0 becomes
  // 200,0,0.
  l->SetScrProp(u"setObjColor", u"rPn", u"200", nullptr);
  EXPECT_EQ(U16(l->OwnAtt(u"clr")), u"200,0,0");
  // Trailing spaces of the font name are dropped, inner ones stay, and the size part "12b" is
  // kept.
  l->SetScrProp(u"setObjFont", u"font", u"Two Words  ", nullptr);
  EXPECT_EQ(U16(l->OwnAtt(u"fnt")), u"Two Words,12b");
  // Here the part itself is the attribute name, even one the line did not have before.
  l->SetScrProp(u"setObjPrm", u"anything", u"v", nullptr);
  EXPECT_EQ(U16(l->OwnAtt(u"anything")), u"v");
}

TEST_F(LineTest, CtrlDeleteBeforeTheLineDeletesItWithAnEvent) {
  auto pag = GLaidOut(u"<pag><hLine/></pag>", 200, 100);
  Line* l = LineAt(pag.get(), 0);
  l->SetCaretPos(0);
  TestKeyEvnt k(46, kKeyDown, 0, 1);
  EXPECT_EQ(l->HandleKey(&k, 1, nullptr), 1);
  // The deleted line is emptied but its object stays alive, which is why l can still be used
  // below.
  EXPECT_EQ(l->IsEmpty(), 1);
  ASSERT_NE(pag->Evnts->UndoChain, nullptr);
  EXPECT_EQ(dynamic_cast<Evento*>(pag->Evnts->UndoChain->GetChild(0))->Kind, kKindHLine);
  EXPECT_EQ(U16(l->GetEdtPagName()), u"_zs_edtLiH");
  l->SetCaretPos(-1);
  TestKeyEvnt after(46, kKeyDown, 0, 1);
  EXPECT_EQ(l->HandleKey(&after, 1, nullptr), 0);  // only with the caret before it
}

}  // namespace
