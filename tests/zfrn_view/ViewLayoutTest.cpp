// The catalogue form under the measuring double: field widths, labels, heights, aligned
// columns, group sizes, the dim forms; and the view model's layout tree, keys and styles.
#include <algorithm>
#include <memory>

#include "zfrn/wizards/WzrdDef.h"
#include "zfrn/wizards/WzrdOut.h"
#include "zfrn/wizards/catalogue/WzrdObj.h"
#include "zfrn_view/ViewFixture.h"

namespace {

// Form parses a layout and a style tree, builds the page object over them and writes it once,
// because widths, heights and positions are worked out during that write. The tests then read the
// measured fields of the children directly or compare the dim text they write.
class ViewLayout : public ViewTest {
protected:
  // The form over a layout tree given as XML (its root is the layout root), measured and
  // arranged as WritePag does; the text written is kept in `xml`.
  std::unique_ptr<WzrdPag> Form(const std::u16string& layout, const std::u16string& styles = u"<s/>") {
    // Both trees are kept in members so that they outlive this call. The next call replaces them,
    // so finish checking one form before building another.
    layout_ = XmlOf(layout);
    styles_ = XmlOf(styles);
    auto f = std::make_unique<WzrdPag>(layout_->GetChildAt(0), styles_->GetChildAt(0));
    WzrdOut out;
    f->WritePag(out);
    xml = out.Txt();
    return f;
  }
  static std::u16string Dim(WzrdObj& o) {
    WzrdOut out;
    o.WriteDim(out);
    return out.Txt();
  }
  XmlPtr layout_, styles_;
  std::u16string xml;
};

// The character count is settled first, from nc or the type, and then scaled by the width of
// "OPQLK" against 45 px: 20 x 90 / 45 = 40, and 20 x 30 / 45 = 13 with the remainder dropped.
TEST_F(ViewLayout, FieldWidthsFollowTheCharacterCountTypeAndReferenceText) {
  struct Row {
    std::u16string att;
    int ref;  // width of "OPQLK"
    int width;
    const char* note;
  } rows[] = {
      {u"nc=\"100\"", 45, 60, "nc 100 is cut to 60"},
      {u"nc=\"1\"", 45, 2, "nc 1 gives 2"},
      {u"nc=\"-3\"", 45, 8, "a negative nc gives 8"},
      {u"nc=\"0\"", 45, 0, "nc 0 stays 0"},
      {u"nc=\"30\" type=\"2\"", 45, 10, "type 2 overrides nc"},
      {u"nc=\"30\" type=\"3\"", 45, 15, "type 3 overrides nc"},
      {u"nc=\"-3\" type=\"1\"", 45, 8, "type 1 keeps the nc rules"},
      {u"nc=\"20\"", 90, 40, "twice the reference width doubles"},
      {u"nc=\"20\"", 30, 13, "scaled with whole-number division"},
      {u"nc=\"20\"", 0, 20, "an unmeasurable reference keeps the count"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    api.msrTexts[u"OPQLK"] = r.ref;
    // The width per character is set to 0 too, so that the reference text measures nothing at all.
    // It is put back to 8 below because the rows share the double.
    if (r.ref == 0) api.msrCharWidth = 0;
    auto f = Form(u"<l><a id=\"a\" obj=\"inp\" " + r.att + u"/></l>");
    ASSERT_EQ(f->count, 1);
    EXPECT_EQ(f->children[0]->width, r.width);
    api.msrCharWidth = 8;
  }
}

// Label widths agree with pixels divided by 10, rounded up, plus 2: 95 gives 12 and 101 gives 13.
// A plain field is one text row of 16 px plus 2, and a border b adds 2b. The cmb row adds 4 for
// its kind and 2 for its border of 1, so 18 + 4 + 2 = 24.
TEST_F(ViewLayout, LabelsHeightsAndKindsMeasureAsTheyShould) {
  api.msrTexts[u"L95"] = 95;
  api.msrTexts[u"L100"] = 100;
  api.msrTexts[u"L101"] = 101;
  api.msrHeight = 16;
  auto f = Form(
      u"<l><a obj=\"inp\" name=\"L95\"/><b obj=\"inp\" name=\"L100\"/><c obj=\"inp\" name=\"L101\"/>"
      u"<d obj=\"inp\" objParams=\"1;3;5\"/><e obj=\"inp\" objParams=\"1;1;5\"/><f obj=\"inp\" brdr=\"2\"/>"
      u"<g obj=\"edt\" nc=\"10\"/><h obj=\"cmb\" nc=\"10\" brdr=\"1,4\"/><i obj=\"img\" objParams=\"pic.png;120;40\" brdr=\"2\"/>"
      u"<j obj=\"chck\"/><k obj=\"tbl\"/><m/><n obj=\"but\"/><o obj=\"bot\"/><p obj=\"ratio\"/></l>");
  // Fifteen elements are given and two make no object, so children after the tbl entry have lower
  // indexes than their place in the text suggests. The indexes used below, 0 to 9, lie before it.
  ASSERT_EQ(f->count, 13) << "no object for kind tbl nor for a column without obj";
  struct Row {
    int index, labelW, width, height, rows;
    const char* note;
  } rows[] = {
      {0, 12, 0, 18, 1, "95 px label: 12 columns"},
      {1, 12, 0, 18, 1, "100 px label: 12"},
      {2, 13, 0, 18, 1, "101 px label: 13"},
      {3, 0, 0, 50, 3, "three text rows: 3 x 16 + 2"},
      {4, 0, 0, 18, 1, "a second part of 1 keeps one row"},
      {5, 0, 0, 22, 1, "a border of 2 adds 4"},
      {6, 0, 12, 22, 1, "edt: 2 columns and 4 px more"},
      {7, 0, 12, 24, 1, "cmb: the border's leading number counts"},
      {8, 0, 12, 46, 1, "image 120 by 40: 12 columns, 40 + 2b + 2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    WzrdObj& o = *f->children[static_cast<size_t>(r.index)];
    EXPECT_EQ(o.labelW, r.labelW);
    EXPECT_EQ(o.width, r.width);
    EXPECT_EQ(o.height, r.height);
    EXPECT_EQ(o.rows, r.rows);
  }
  EXPECT_EQ(Dim(*f->children[3]), u" dim=\"0,3\"");
  // An image writes its own pixel size here, although its measured width is 12 columns and its
  // measured height includes the border.
  EXPECT_EQ(Dim(*f->children[8]), u" dim=\"120,40\"");
  EXPECT_EQ(Dim(*f->children[9]), u" dim=\"2,16\"");
  EXPECT_EQ(Dim(*f), u" dim=\"1,-1,10,20\"");
  auto* img = dynamic_cast<WzrdImg*>(f->children[8].get());
  ASSERT_NE(img, nullptr);
  ASSERT_TRUE(img->image);
  EXPECT_EQ(*img->image, u"pic.png");
  // Fonts: the element's own, else the style entry's, else Arial 16.
  EXPECT_NE(std::find(api.msrLog.begin(), api.msrLog.end(), u"font:Arial,16"), api.msrLog.end());
}

// Groups are sized in two steps: each from its own content, then all widened to the widest.
// Heights stay their own: g2 has one row of 18 px, (20 + 18 + 1) / 20 rounded up + 1 = 3.
TEST_F(ViewLayout, InputsOfAGroupAlignAndEveryGroupEndsEqualWide) {
  api.msrTexts[u"Short"] = 30;
  api.msrTexts[u"Longer"] = 95;
  auto f = Form(u"<l><g1 id=\"g1\" obj=\"grp\"><a obj=\"inp\" nc=\"10\" name=\"Short\"/><b obj=\"inp\" nc=\"10\" name=\"Longer\"/></g1>"
                u"<g2 id=\"g2\" obj=\"grp\"><c obj=\"inp\" nc=\"50\"/></g2><g3 obj=\"grp\"><d obj=\"img\" objParams=\";50;10\"/></g3></l>",
                u"<s><IntGrp hSpace=\"0\"/></s>");
  ASSERT_EQ(f->count, 3);
  auto& g1 = static_cast<WzrdGrp&>(*f->children[0]);
  ASSERT_EQ(g1.count, 2);
  for (auto& c : g1.children) {
    EXPECT_EQ(c->labelX, 6);
    // Labels start at column 6 and the wider one, 95 px, takes 12 columns, so both inputs start at
    // 6 + 12 = 18, the one with the short label too.
    EXPECT_EQ(c->inputX, 18) << "every input after the widest label end";
  }
  // g1: inputs 10 wide at column 18, two rows of 18 px: (10 x (10 + 18) + 41) / 10 = 32,
  // (20 + 36 + 1) / 20 rounded up + 1 = 4. g2 is wider: (10 x (50 + 6) + 41) / 10 = 60.
  EXPECT_EQ(Dim(g1), u" dim=\"60,4,10,20\"");
  EXPECT_EQ(Dim(*f->children[1]), u" dim=\"60,3,10,20\"");
  // The image is 10 px high plus 2, so (20 + 12 + 1) / 20 rounded up + 1 = 3. Its 50 px would need
  // far less than 60 columns; the width comes from g2.
  EXPECT_EQ(Dim(*f->children[2]), u" dim=\"60,3,10,20\"") << "a nameless image: no label";
  EXPECT_FALSE(static_cast<WzrdImg&>(*static_cast<WzrdGrp&>(*f->children[2]).children[0]).image) << "name empty before ';'";
  // Spacing and border and margin widen and heighten a group.
  auto spaced = Form(u"<l><g obj=\"\" brdr=\"2,5\"><a obj=\"inp\" nc=\"10\"/><b obj=\"inp\" nc=\"10\"/></g></l>",
                     u"<s><IntGrp hSpace=\"30\"/></s>");
  // The form wants the kind "grp" written out. Turning an entry with an empty obj into a group is
  // the work of the view model, as the last row of the model test shows.
  EXPECT_EQ(spaced->count, 0) << "obj \"\" is no group of the parent";
  // width (10 x (10 + 6) + 10 + 41) / 10 = 21; height 20 + 2 x (18 + 30) + 5 = 121 -> 7 + 1.
  auto g = Form(u"<l><g obj=\"grp\" brdr=\"2,5\"><a obj=\"inp\" nc=\"10\"/><b obj=\"inp\" nc=\"10\"/></g></l>",
                u"<s><IntGrp hSpace=\"30\"/></s>");
  ASSERT_EQ(g->count, 1);
  EXPECT_EQ(Dim(*g->children[0]), u" dim=\"21,8,10,20\"");
}

TEST_F(ViewLayout, TheModelBuildsGroupsThePeriodInputKeysAndStyles) {
  // The layout and keys are compared as text: a name, its attributes in square brackets and its
  // children in braces. In the keys a value after the name is the column's type, so b=1 is a key
  // of type 1.
  struct Row {
    std::u16string cols, more, layout, keys;
    // Keys are taken in the order pk 1, 2, 3 and stop at the first number not found, so pk 1 and 3
    // give one key. The period input goes once, to the front of the first group that holds a
    // field; an empty group is passed over.
    const char* note;
  } rows[] = {
      {Col(u"a", u"inp", u"<pk>1</pk>") + Col(u"g", u"grp", u"<name>G</name>") + Col(u"b", u"inp") + Col(u"h", u"grp") + Col(u"c", u"cmb"),
       u"",
       u"[dscr=Things]{a[id=a][obj=inp][pk=1],g[id=g][obj=grp][name=G]{b[id=b][obj=inp]},h[id=h][obj=grp]{c[id=c][obj=cmb]}}",
       u"{a[obj=inp]}", "fields before the first group lie in the root; groups do not nest"},
      {Col(u"g", u"grp") + Col(u"a", u"inp", u"<pk>1</pk>") + Col(u"b", u"inp"), u"<per>2</per>",
       u"[dscr=Things]{g[id=g][obj=grp]{z_per[id=z_per][obj=inp][name=Year Month][type=1][nc=4][nd=0]"
       u"[dscr=Specify the date period you want to work][style=Bold][fmt=5][evnts=OnChange=Srch(ini)],"
       u"a[id=a][obj=inp][pk=1],b[id=b][obj=inp]}}",
       u"{a[obj=inp]}", "per 2: Year Month of 4 first in the first group"},
      {Col(u"a", u"inp", u"<pk>1</pk>") + Col(u"g", u"grp") + Col(u"h", u"grp") + Col(u"b", u"inp", u"<pk>2</pk><type>1</type>"),
       u"<per>1</per>",
       u"[dscr=Things]{a[id=a][obj=inp][pk=1],g[id=g][obj=grp],h[id=h][obj=grp]{z_per[id=z_per][obj=inp][name=Year][type=1][nc=2]"
       u"[nd=0][dscr=Specify the date period you want to work][style=Bold][fmt=5][evnts=OnChange=Srch(ini)],"
       u"b[id=b][obj=inp][pk=2][type=1]}}",
       u"{a[obj=inp],b=1[obj=inp]}", "per 1: in the first group that holds a field"},
      {Col(u"a", u"inp", u"<pk>1</pk>") + Col(u"b", u"inp"), u"<per>1</per>",
       u"[dscr=Things]{a[id=a][obj=inp][pk=1],b[id=b][obj=inp]}", u"{a[obj=inp]}", "no groups: no period input"},
      {Col(u"x", u"inp", u"<pk>1</pk>") + Col(u"y", u"cmb", u"<pk>1</pk>") + Col(u"z", u"cmb", u"<pk>3</pk>"), u"",
       u"[dscr=Things]{x[id=x][obj=inp][pk=1],y[id=y][obj=cmb][pk=1],z[id=z][obj=cmb][pk=3]}", u"{x[obj=inp]}",
       "two pk 1: the first; a gap ends the keys"},
      {u"<c><id>g</id><obj/></c>" + Col(u"a", u"inp", u"<pk>2</pk>") + Col(u"b", u"edt", u"<pk>1</pk>"), u"",
       u"[dscr=Things]{g[id=g][obj=grp]{a[id=a][obj=inp][pk=2],b[id=b][obj=edt][pk=1]}}", u"{b[obj=edt],a[obj=inp]}",
       "obj without a value opens a group; keys in key order"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    XmlPtr def = XmlOf(View(r.cols, r.more));
    WzrdViewCtx ctx;
    WzrdViewLoad(&ctx, def->GetChildAt(0), nullptr);
    ctx.cols = ctx.view->GetChild(u"cols", 0, 0, 0);
    // The period setting and the column index are passed by address, so the nested calls that fill
    // the groups work on the same two values.
    int per = WzrdChildVal(ctx.view, u"per");
    size_t index = 0;
    ctx.BuildLayout(0, ctx.layout, &index, ctx.cols, &per);
    ctx.BuildKeys();
    EXPECT_EQ(ToUtf8(Compact(ctx.layout)), ToUtf8(r.layout));
    EXPECT_EQ(ToUtf8(Compact(ctx.keys)), ToUtf8(r.keys));
    // These three trees are not held by an XmlPtr, so each row has to delete them itself.
    for (EXml* e : {ctx.layout, ctx.styles, ctx.keys}) LinkedXml().DelElm(e);
  }
}

// Repeated entries are merged attribute by attribute: the second MainGrp changes hSpace from 4 to
// 6 and the fnt of the first stays. Inside IntGrp only the txt and inp entries are taken up, as
// styles of their own; cmb and the unknown id Other leave no entry.
TEST_F(ViewLayout, TheStyleMapTakesTheKnownStylesAndLaterOnesWin) {
  const zchar* page =
      u"<pag><css><c id=\"MainGrp\" fnt=\"Times,12\" hSpace=\"4\"/><c id=\"IntGrp\" fnt=\"Arial,14b\">"
      u"<k obj=\"txt\" fnt=\"Arial,10\"/><k obj=\"inp\" fnt=\"Courier,12\"/><k obj=\"cmb\" fnt=\"X,1\"/></c>"
      u"<c id=\"Other\" fnt=\"Y,2\"/><c id=\"MainGrp\" hSpace=\"6\"/><c id=\"IntGrp\"><k obj=\"inp\" fnt=\"\"/></c></css></pag>";
  XmlPtr def = XmlOf(View(Col(u"a", u"inp", u"<pk>1</pk>")));
  WzrdViewCtx ctx;
  WzrdViewLoad(&ctx, def->GetChildAt(0), page);
  EXPECT_EQ(ToUtf8(Compact(ctx.styles->GetChild(u"MainGrp", 0, 0, 0))), "MainGrp[fnt=Times,12][hSpace=6]");
  EXPECT_EQ(ToUtf8(Compact(ctx.styles->GetChild(u"IntGrp", 0, 0, 0))), "IntGrp[fnt=Arial,14b]");
  EXPECT_EQ(ToUtf8(Compact(ctx.styles->GetChild(u"txt", 0, 0, 0))), "txt[fnt=Arial,10]");
  EXPECT_EQ(ToUtf8(Compact(ctx.styles->GetChild(u"inp", 0, 0, 0))), "inp[fnt=Courier,12]") << "an empty fnt keeps the old one";
  EXPECT_EQ(ctx.styles->GetChild(u"cmb", 0, 0, 0), nullptr);
  EXPECT_EQ(ctx.styles->GetChild(u"Other", 0, 0, 0), nullptr);
  // The style text above has no line break in it, and the line end then comes out as a single
  // carriage return.
  EXPECT_EQ(ctx.eol, u"\r");
  for (EXml* e : {ctx.layout, ctx.styles, ctx.keys}) LinkedXml().DelElm(e);
  // Fonts come from the element, then the kind's entry (input) or txt (label).
  styles_ = XmlOf(u"<s><inp fnt=\"Courier,12\"/><txt fnt=\"Arial,10\"/></s>");
  layout_ = XmlOf(u"<l><a obj=\"inp\"/><b obj=\"inp\" fnt=\"Own,9\"/><c obj=\"edt\"/></l>");
  // No WritePag is needed here, since fonts can be asked for before anything is measured.
  // GetFnt(0) is the input's font and GetFnt(1) the label's.
  WzrdPag f(layout_->GetChildAt(0), styles_->GetChildAt(0));
  EXPECT_EQ(f.children[0]->GetFnt(0), u"Courier,12");
  EXPECT_EQ(f.children[0]->GetFnt(1), u"Arial,10");
  EXPECT_EQ(f.children[1]->GetFnt(1), u"Own,9");
  // The styles have no entry for edt, and the input font doesn't fall back to the one for txt, so
  // the default is used.
  EXPECT_EQ(f.children[2]->GetFnt(0), u"Arial,16");
}

}  // namespace
