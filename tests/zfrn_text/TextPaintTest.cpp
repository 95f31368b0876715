// Painting and export of styled texts: the text boxes drawn, visibility and alignment,
// password inputs, attribute defaults, the plain text, and "Hello" on a real surface.
#include <cairo.h>

#include <algorithm>

#include "TextFixture.h"
#include "support/TestPlugins.h"
#include "support/XmlTree.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/xml/TxtBuf.h"
#include "zapi_draw/Canvas.h"

namespace {

// Paints laid-out texts into a recording context and checks the boxes that arrive there, then does
// the same kind of check on exported HTML and plain text. PaintAll draws whatever group grp points
// to, so a test sets it first, through TextPage or by hand. The context dc collects boxes until
// Clear, so tests that paint more than once clear it in between. The last test paints on a real
// cairo image and examines pixels instead of boxes.
class TextPaintTest : public TextTest {
protected:
  RecordingDevCon dc;
  // The area reaches far beyond the 400 x 200 test page, so no box is lost to clipping. The
  // leading 0 paints in normal colours; 1 would be inverse.
  void PaintAll() { grp->Paint(0, 0, &dc, 0, 0, 3999, 999); }
};

TEST_F(TextPaintTest, EachRunPartIsOneTextBox) {
  auto pag = TextPage(u"<txt fnt='Arial,16' clr='1,2,3'>ab</txt><txt fnt='Times,16b'>cd</txt>");
  Texto* t = Txt();
  // After the join the first text holds both runs. The second element is removed and the page laid
  // out again, so the pieces fit the joined text before it is painted.
  Texto::JoinTxt(t, Txt(1));
  grp->DelElm(1);
  pag->Layout(nullptr);
  PaintAll();
  ASSERT_EQ(dc.boxes.size(), 2u);
  EXPECT_EQ(dc.boxes[0].text, u"ab");
  EXPECT_EQ(dc.boxes[0].face, u"Arial");
  EXPECT_EQ(dc.boxes[0].fg, u"1,2,3");
  EXPECT_EQ(dc.boxes[0].bg, u"246,246,246");
  EXPECT_EQ(dc.boxes[1].text, u"cd");
  EXPECT_EQ(dc.boxes[1].face, u"Times");
  EXPECT_EQ(dc.boxes[1].bold, 1);
  EXPECT_EQ(dc.boxes[1].x, dc.boxes[0].x + 16);
  // The run itself reaches 3 pixels below the baseline; whatever the row needs beyond that becomes
  // padding under the box.
  EXPECT_EQ(dc.boxes[0].padBottom, 0 - 3 + t->RowDepth + t->CellB);  // shared baseline
  dc.Clear();
  // The selection 1 to 3 covers "b" and "c". Each box counts from its own first character, which
  // gives 1 to 2 in "ab" and 0 to 1 in "cd".
  t->Anchor = 1;
  t->CaretIdx = 3;
  PaintAll();
  EXPECT_EQ(dc.boxes[0].selStart, 1);
  EXPECT_EQ(dc.boxes[0].selEnd, 2);
  EXPECT_EQ(dc.boxes[1].selStart, 0);  // a selection running on from the first run
  EXPECT_EQ(dc.boxes[1].selEnd, 1);
  dc.Clear();
  grp->Paint(1, 0, &dc, 0, 0, 3999, 999);  // inverse: colours swapped, no selection
  EXPECT_EQ(dc.boxes[0].fg, u"246,246,246");
  EXPECT_EQ(dc.boxes[0].selStart, -1);
}

TEST_F(TextPaintTest, VisibilityAndBoxAlignmentComeFromTheFirstRunThatSaysSo) {
  const struct {
    const char16_t* atts;
    const char16_t* drawn;
    int align;
  } rows[] = {
      {u"visible='N'", u"", 0},
      {u"visible='Yes'", u"ab", 0},
      {u"align='R'", u"ab", 1},
      {u"align='r'", u"ab", 0},
      {u"align='Right'", u"ab", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.atts));
    auto pag = TextPage(u"<txt " + std::u16string(r.atts) + u">ab</txt>");
    dc.Clear();
    PaintAll();
    // A hidden text still yields one box, only without characters, so the count is 1 in every row.
    // For alignment just the exact value "R" gives 1.
    ASSERT_EQ(dc.boxes.size(), 1u);
    EXPECT_EQ(dc.boxes[0].text, r.drawn);
    EXPECT_EQ(dc.boxes[0].align, r.align);
  }
  auto pag = TextPage(u"<txt visible='N'>ab</txt>");
  XmlPtr out(LinkedXml().NvoElm());
  HtmlArgs args;
  args.node = out.get();
  // The return value is 1 even though no node is added, so it does not tell whether anything was
  // written.
  EXPECT_EQ(Txt()->WriteHtml(&args), 1);
  EXPECT_EQ(out->GetChildCount(nullptr), 0u);  // a hidden text writes nothing
}

TEST_F(TextPaintTest, CentredTextSplitsTheFreeWidth) {
  // "ab" is 16 pixels in three 7-pixel columns: 5 pixels free, 2 before and 3 after.
  auto pag = GLaidOut(u"<pag><grp dim='-1,8,7,20'><txt>ab</txt></grp></pag>", 400, 200);
  grp = static_cast<Grupo*>(pag->GetChildAt(0));
  Texto* t = Txt();
  // The mode is set after layout and no new layout follows, so the free width is split while
  // painting.
  t->AlignMode = 2;
  PaintAll();
  ASSERT_EQ(dc.boxes.size(), 1u);
  // The box spans all three columns, 21 pixels; the 2 pixels before the text also join the left
  // padding.
  EXPECT_EQ(dc.boxes[0].w, 16 + 2 + 3);
  EXPECT_EQ(dc.boxes[0].padL, t->CellL + 2);
}

TEST_F(TextPaintTest, HtmlHoldsOneFontElementPerPart) {
  auto pag = TextPage(u"<txt fnt='Arial,16' clr='1,2,3'>ab</txt>");
  XmlPtr out(LinkedXml().NvoElm());
  HtmlArgs args;
  args.node = out.get();
  Txt()->WriteHtml(&args);
  ASSERT_EQ(out->GetChildCount(nullptr), 1u);
  EXPECT_EQ(U16(out->GetChildAt(0)->GetName()), u"font");
  EXPECT_EQ(U16(out->GetChildAt(0)->GetVal()), u"ab");
  EXPECT_EQ(U16(out->GetChildAt(0)->GetAttValOrNull(u"w")), u"20");
  EXPECT_NE(out->GetChildAt(0)->GetAttValOrNull(u"style"), nullptr);
}

TEST_F(TextPaintTest, PasswordInputsShowOnlyStars) {
  Frn().xml = &LinkedXml();
  // The plug-ins have to be in place before NvoCtl, which creates a control of one of their
  // classes.
  UseTestPlugins(api);
  auto pag = GPage(u"<pag/>");
  // A password control of the test plug-in, with its text-entry group.
  auto* host = static_cast<ObjetoX*>(pag->NvoCtl(0, u"zt", u"ZOzt"));
  ASSERT_NE(host, nullptr);
  // The qualified call runs Elm's own SetAtt, even if ObjetoX overrides it.
  host->Elm::SetAtt(u"type", u"password");
  host->Elm::SetAtt(u"fnt", u"Courier,12");
  ASSERT_NE(host->GetTxtEdt(0), nullptr);
  Grupo* inner = host->GetTxtGrp();
  auto* t = new Texto(pag->Evnts, &wnd, inner, u"secret", nullptr, -1, -1, -1, -1, 0, nullptr,
                      nullptr);
  inner->InsChild(0, t);
  // The page is never laid out here, so the inner group gets its size by hand and its own Layout
  // call.
  inner->W = 200;
  inner->H = 20;
  inner->Layout(nullptr);
  // Every character is equally wide in the recording context, so this fixes only the count of six;
  // the drawn text below shows that they are stars.
  EXPECT_EQ(t->Run(0)->W, 6 * RecordingDevCon::kCharWidth);
  inner->Paint(0, 0, &dc, 0, 0, 399, 99);
  // Without this check an empty list would let the loop pass with nothing tested.
  ASSERT_FALSE(dc.boxes.empty());
  for (const auto& b : dc.boxes) {
    EXPECT_EQ(b.text, u"******");
    EXPECT_EQ(b.face, u"Courier");  // the control's font
    EXPECT_EQ(b.size, 12);
  }
  XmlPtr out(LinkedXml().NvoElm());
  HtmlArgs args;
  args.node = out.get();
  t->WriteHtml(&args);
  ASSERT_EQ(out->GetChildCount(nullptr), 1u);
  EXPECT_EQ(U16(out->GetChildAt(0)->GetVal()), u"******");
  EXPECT_EQ(U16(t->GetTxt()), u"secret");  // the value itself is kept
  // The group inside the control inherits the control's font.
  const zchar* face = nullptr;
  int size = 0, bold, italic, underline;
  inner->GetDefFnt(&face, &size, &bold, &italic, &underline);
  EXPECT_EQ(U16(face), u"Courier");
  EXPECT_EQ(size, 12);
}

TEST_F(TextPaintTest, AttributeDefaultsAndPlainText) {
  auto pag = TextPage(u"<txt>abc</txt>", nullptr);
  Texto* t = Txt();
  EXPECT_EQ(U16(t->GetAtt(u"bclr")), u"246,246,246");
  EXPECT_EQ(U16(t->GetAtt(u"other")), u"");
  TxtBuf buf;
  t->WriteTxt(&buf, 1);
  EXPECT_EQ(buf.TxtChars(), 0u);  // no anchor: nothing selected
  // This sets TxtOff to the text's end offset, 3 for "abc" in a still empty buffer.
  // SetCaretAtOffset measures against it, so the call has to come first.
  t->WriteTxtIdx(&buf);
  EXPECT_EQ(t->TxtOff, 3);
  EXPECT_EQ(t->SetCaretAtOffset(4), 0);  // beyond the text's end offset
  EXPECT_EQ(t->SetCaretAtOffset(2), 1);
  EXPECT_EQ(t->CaretIdx, 2);
}

TEST_F(TextPaintTest, HelloOnAnImageSurfaceInksOnlyItsBox) {
  // Page and group are both white, so a pixel of another colour can only be ink of the text.
  auto pag = GPage(u"<pag bclr='255,255,255'><grp dim='-1,3,10,20' unfont='0' bclr='255,255,255'>"
                   u"<txt fnt='Arial,16' clr='0,0,0'>Hello</txt></grp></pag>");
  Canvas cv(200, 60);
  pag->W = 200;
  pag->H = 60;
  // Layout measures with the same context that paints, so the piece's box fits the glyphs really
  // drawn.
  pag->Layout(&cv.dc());
  pag->Paint(0, 0, &cv.dc(), 0, 0, 199, 59);
  grp = static_cast<Grupo*>(pag->GetChildAt(0));
  Texto* t = Txt();
  ASSERT_EQ(t->Pieces.Count(), 1);
  int ox, oy;
  Origin(t, &ox, &oy);
  const ElemTxtImp* p = t->Pieces.Get(0);
  const int x0 = p->X + ox, y0 = p->Y + oy;
  int inked = 0, outside = 0;
  cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 60);
  unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      const int c = cv.At(x, y);
      // The canvas keeps red in the lowest byte, while RGB24 wants it in bits 16 to 23, so the
      // channels are taken apart and packed again.
      const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = (r << 16) | (g << 8) | b;
      if (c == kWhite) continue;
      // The right and bottom edges are exclusive: a pixel at x0 + W already counts as outside.
      const bool in = x >= x0 && x < x0 + p->W && y >= y0 && y < y0 + p->H;
      inked += in;
      outside += !in;
    }
  }
  // The pixels were written directly into the memory, so cairo must be told before it uses the
  // surface again.
  cairo_surface_mark_dirty(png);
  cairo_surface_write_to_png(png, "TextHello.png");  // kept beside the test as its picture
  cairo_surface_destroy(png);
  // A blank image would also have no ink outside the box, so a minimum of ink inside is required
  // too.
  EXPECT_GT(inked, 40);
  EXPECT_EQ(outside, 0);
}

}  // namespace
