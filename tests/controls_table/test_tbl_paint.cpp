// The table's layout and painting: pixels of a 3x3 table drawn by the platform's context
// into an image surface, what it asks a recording context for, the column letters and the
// HTML tree.
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "shared/ztext.h"
#include "support/RecordingDevCon.h"
#include "tests/controls_table/TblFixture.h"
#include "zapi/draw/DeCon2.h"

namespace {

using Kids = std::vector<RecordingObjBs::Child>;

// A canvas of the platform's drawing context over an image surface, painted a colour no
// table paints first.
class Canvas {
public:
  static constexpr uint32_t kPaper = 0x123456;
  Canvas(int w, int h) : w_(w), h_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface_);
    // The components are the three bytes of kPaper, divided by 255 because cairo takes colours
    // from 0 to 1.
    cairo_set_source_rgb(cr, 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    dc_ = std::make_unique<DeCon2>(surface_);
  }
  ~Canvas() {
    // The context draws on the surface, so it must go first. Left to the member's own destructor,
    // it would be released only after this body had already destroyed the surface.
    dc_.reset();
    cairo_surface_destroy(surface_);
  }
  DevCon* dc() { return dc_.get(); }
  // 0xRRGGBB of a pixel; ~0 outside.
  uint32_t At(int x, int y) {
    dc_->GetHdc();
    // Cairo may hold drawing back, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface_);
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return ~0u;
    const unsigned char* d = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // The stride is in bytes, so the row is found on the byte pointer before the cast to pixels.
    // RGB24 leaves the top byte undefined; the mask removes it, which also keeps a real pixel from
    // equalling the ~0 returned for outside.
    return reinterpret_cast<const uint32_t*>(d + y * stride)[x] & 0xFFFFFF;
  }

private:
  int w_, h_;
  cairo_surface_t* surface_ = nullptr;
  std::unique_ptr<DeCon2> dc_;
};

constexpr uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>((r << 16) | (g << 8) | b); }

class TblPaintTest : public TblTest {
public:
  static constexpr int kW = 400, kH = 220;
  // Three columns a, b, c and three rows of texts (with the appendable fourth row).
  void Make3x3(RecordingObjBs::Atts atts = {}, Kids cols = {}) {
    if (cols.empty()) cols = {Col({{u"id", u"a"}}), Col({{u"id", u"b"}}), Col({{u"id", u"c"}})};
    Apply(cols, atts);
    // In paintDim the third and fourth numbers are the position and the next two the size. The
    // table starts at 10,10, so a painter that ignored its offset would miss the sampled pixels.
    host.paintDim = {0, 0, 10, 10, kW - 20, kH - 20, 0};
    Load(u"<d><r a='one' b='two' c='three'/><r a='four' b='five' c='six'/><r a='seven' b='eight' c='nine'/></d>");
  }
  // Measures and paints into the canvas, focused or not.
  void PaintOn(DevCon* dc, bool focus) {
    host.focused = focus ? 1 : 0;
    // Focus comes before measuring and painting, as both work on the state it leaves. X, Y, W and
    // H are read after this call, when the widths and heights they add up have been measured.
    if (focus) ctl->SetFocusState(1, 0, 0);
    ctl->MeasureContent(nullptr, nullptr, dc, 1);
    ctl->Paint(focus, 0, dc, 0, 0, kW - 1, kH - 1);
  }
  // Left edge of display column c and top of display row r on the canvas.
  int X(int c) { return F(TblPeek::kFrameLeft) + host.paintDim.x + ctl->GetColsWidth(0, c); }
  // Display row 0 is the header and display column 0 the row captions, so data row r is Y(r + 1)
  // and data column c is X(c + 1). The scroll offset is taken off, so a scrolled row is looked up
  // where it now appears.
  int Y(int r) { return F(TblPeek::kFrameTop) + host.paintDim.y + ctl->GetRowsHeight(0, r) - host.scroll.vOff; }
  int W(int c) { return ctl->GetColsWidth(c, 1); }
  int H(int r) { return ctl->GetRowsHeight(r, 1); }
};

// ---- Pixels ---------------------------------------------------------------------------------------

TEST_F(TblPaintTest, HeaderCellsHaveTheirEdgesAndTheFocusedOneItsMarks) {
  Make3x3({{u"bclr", u"250,240,230"}});
  Canvas cv(kW, kH);
  PaintOn(cv.dc(), true);
  const uint32_t back = Rgb(250, 240, 230), grey = Rgb(128, 128, 128);
  // The header of column b (display column 2): not the current column.
  const int x = X(2), y = Y(0), w = W(2), h = H(0);
  // The samples lie 3 pixels from one edge and 1 or 2 from the other, so a smaller cell would make
  // them fall on the wrong edge.
  ASSERT_GT(w, 10);
  ASSERT_GT(h, 6);
  EXPECT_EQ(cv.At(x + 3, y), back) << "background pen above";
  EXPECT_EQ(cv.At(x, y + 3), back) << "and on the left";
  EXPECT_EQ(cv.At(x + 3, y + h - 1), grey) << "grey below";
  EXPECT_EQ(cv.At(x + w - 1, y + 3), grey) << "and on the right";
  // The current column's header (a) while focused.
  const int fx = X(1), fw = W(1);
  // The focus marks lie one pixel inside the grey edges, at h - 2 and w - 2, so they do not
  // replace the grey line sampled above.
  EXPECT_EQ(cv.At(fx, y + h - 2), Rgb(215, 210, 210));
  EXPECT_EQ(cv.At(fx + fw - 2, y), Rgb(215, 210, 210));
  EXPECT_EQ(cv.At(x, y + h - 2), back) << "the other headers have no such mark";
}

TEST_F(TblPaintTest, CurrentCellIsFramedWithDarkCorners) {
  Make3x3();
  // The model counts from 0 without the header and captions, so column 1 and row 1 are the cell at
  // X(2), Y(2).
  Field(ctl, TblPeek::kCurCol) = 1;
  Field(ctl, TblPeek::kCurRow) = 1;
  Canvas cv(kW, kH);
  PaintOn(cv.dc(), true);
  const uint32_t dark = Rgb(63, 63, 63);
  const int x = X(2), y = Y(2), w = W(2), h = H(2);
  EXPECT_EQ(cv.At(x + w - 1, y + h - 1), dark) << "its own bottom-right corner";
  EXPECT_EQ(cv.At(x + w - 1, y + 3), dark) << "its right edge";
  EXPECT_EQ(cv.At(x + 3, y + h - 1), dark) << "its bottom edge";
  // The frame reaches beyond its own cell: two pixels above and two to the left belong to the
  // neighbours, which have to paint their share of it.
  EXPECT_EQ(cv.At(x + w - 1, y - 2), dark) << "the cell above carries its corner on";
  EXPECT_EQ(cv.At(x - 2, y + h - 1), dark) << "so does the cell on the left";
  EXPECT_EQ(cv.At(x - 2, y - 2), 0u) << "the black corner of the cell above-left";
}

TEST_F(TblPaintTest, AlternateRowsCountFromTheFirstPaintedRow) {
  // clrCur is set to white so that the colour of the current row cannot pass for the alternate
  // one. The samples are taken 4 pixels from the right edge, away from the short texts and inside
  // the grid line.
  Make3x3({{u"alternClr", u"255,230,200"}, {u"clrCur", u"255,255,255"}});
  const uint32_t alt = Rgb(255, 230, 200);
  // A point right of every text in column b.
  {
    Canvas cv(kW, kH);
    PaintOn(cv.dc(), false);
    // Data rows 1..4 (the fourth is the appendable one); the current row is row 1.
    EXPECT_NE(cv.At(X(2) + W(2) - 4, Y(1) + 2), alt);
    EXPECT_EQ(cv.At(X(2) + W(2) - 4, Y(2) + 2), alt) << "the second painted row";
    EXPECT_NE(cv.At(X(2) + W(2) - 4, Y(3) + 2), alt);
    EXPECT_EQ(cv.At(X(2) + W(2) - 4, Y(4) + 2), alt) << "the fourth painted row";
  }
  // Scrolled by one row: row 2 is painted first now, row 3 second.
  Field(ctl, TblPeek::kCurRow) = 3;
  // The offset in pixels and the position in rows describe the same scroll and must agree: one row
  // up is the height of display row 1.
  host.scroll.vOff = H(1);
  host.scroll.vPos = 1;
  Canvas cv(kW, kH);
  ctl->Paint(0, 0, cv.dc(), 0, 0, kW - 1, kH - 1);
  EXPECT_NE(cv.At(X(2) + W(2) - 4, Y(2) + 2), alt) << "the first painted row";
  EXPECT_EQ(cv.At(X(2) + W(2) - 4, Y(3) + 2), alt) << "the second painted row follows the view";
}

TEST_F(TblPaintTest, TheCurrentRowIsPaintedInClrCurAcrossEveryColumn) {
  Make3x3({{u"clrCur", u"200,230,255"}},
          {Col({{u"id", u"a"}}), Col({{u"id", u"b"}, {u"modify", u"N"}}), Col({{u"id", u"c"}})});
  Field(ctl, TblPeek::kCurRow) = 2;
  Canvas cv(kW, kH);
  PaintOn(cv.dc(), true);
  const uint32_t cur = Rgb(200, 230, 255);
  for (int c = 1; c <= 3; ++c) {
    SCOPED_TRACE(c);
    // Column b cannot be modified and would be shaded on its own; in the current row clrCur wins
    // over that shade. The checks after the loop sample b in another row, where the shade does
    // appear.
    EXPECT_EQ(cv.At(X(c) + W(c) - 4, Y(3) + 2), cur) << "greyed column b too";
  }
  EXPECT_NE(cv.At(X(2) + W(2) - 4, Y(1) + 2), cur) << "another row";
  EXPECT_NE(cv.At(X(2) + W(2) - 4, Y(1) + 2), Rgb(255, 255, 255)) << "greyed: the shade";
}

TEST_F(TblPaintTest, AHiddenColumnTakesNoPixels) {
  Make3x3({}, {Col({{u"id", u"a"}}), Col({{u"id", u"b"}, {u"visible", u"n"}}), Col({{u"id", u"c"}})});
  Canvas cv(kW, kH);
  PaintOn(cv.dc(), false);
  EXPECT_EQ(W(2), 0) << "neither measured";
  // Column c starts where a ends: its header's grey right edge lies at its own width.
  const int x = X(1) + W(1);
  EXPECT_EQ(cv.At(x + W(3) - 1, Y(0) + 3), Rgb(128, 128, 128));
  EXPECT_EQ(cv.At(x - 1, Y(0) + 3), Rgb(128, 128, 128)) << "a's right edge right before it";
}

// ---- What the table asks of a context -------------------------------------------------------------

TEST_F(TblPaintTest, FrameKindFollowsBrdrAndFocus) {
  struct Case {
    const char16_t* brdr;
    bool focus;
    int kind;
    const char* note;
  };
  const Case cases[] = {
      {u"2,1", false, 11, "raised"},
      {u"2,1", true, 12, "raised and focused"},
      {u"3", false, 4, "no second number"},
      {u"2,5", true, 2, "any other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Make3x3({{u"brdr", c.brdr}});
    RecordingDevCon dc;
    PaintOn(&dc, c.focus);
    ASSERT_FALSE(dc.ctls.empty());
    // The frame is looked for as the last control drawn, so anything drawn in this way after it
    // would change what is compared.
    EXPECT_EQ(dc.ctls.back().kind, c.kind);
    EXPECT_EQ(dc.ctls.back().draw, 1);
  }
}

TEST_F(TblPaintTest, NumbersAreDrawnInTheirFormatOnePixelFromTheRight) {
  struct Case {
    const char16_t* fmt;
    const char16_t* shown;
  };
  for (const Case& c : {Case{u"1", u"1.234,50"}, Case{u"", u"1,234.50"}}) {
    SCOPED_TRACE(ToUtf8(c.shown));
    RecordingObjBs::Atts col = {{u"id", u"n"}, {u"type", u"number"}, {u"nd", u"2"}, {u"name", u"Amount"}};
    if (*c.fmt) col[u"fmt"] = c.fmt;
    Apply({Col(col), Col({{u"id", u"t"}, {u"name", u"Name"}})});
    host.paintDim = {0, 0, 0, 0, kW, kH, 0};
    Load(u"<d><r n='1234.5' t='x'/></d>");
    RecordingDevCon dc;
    PaintOn(&dc, false);
    const RecordingDevCon::Text* num = nullptr;
    const RecordingDevCon::Text* head = nullptr;
    for (const auto& t : dc.texts) {
      if (t.text == c.shown) num = &t;
      if (t.text == u"Amount") head = &t;
    }
    ASSERT_NE(num, nullptr);
    // W includes the grid line, so this is its pixel. The eight characters of "1.234,50" at
    // kCharWidth each must end one pixel before it, and the six of "Amount" as well.
    const int cellRight = X(1) + W(1) - 1;  // the grid line
    EXPECT_EQ(num->x + static_cast<int>(num->text.size()) * RecordingDevCon::kCharWidth, cellRight - 1);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->x + 6 * RecordingDevCon::kCharWidth, cellRight - 1) << "a number column's header";
    for (const auto& t : dc.texts)
      if (t.text == u"Name") {
        EXPECT_EQ(t.x, X(2) + 2) << "a text header from the left";
      }
  }
}

TEST_F(TblPaintTest, ACommentRowsCaptionSpansTheWidth) {
  Apply({Col({{u"id", u"a"}}), Rec({{u"id", u"x"}, {u"name", u"Note"}, {u"type", u"comment"}}),
         Rec({{u"id", u"y"}, {u"name", u"Row"}})});
  host.paintDim = {0, 0, 0, 0, kW, kH, 0};
  RecordingDevCon dc;
  PaintOn(&dc, false);
  bool spans = false;
  // The comment record is the first row, so its top lies at Y(1). The table is kW wide from 0, and
  // a line of kW - 1 therefore crosses all of it instead of stopping at the caption column.
  for (const auto& l : dc.lines)
    if (l.horizontal && l.y == Y(1) && l.length == kW - 1) spans = true;
  EXPECT_TRUE(spans) << "the caption's top edge runs over the whole width";
  for (const auto& t : dc.texts) EXPECT_NE(t.text, u"(null)");
}

TEST_F(TblPaintTest, APositionSetFromOutsideScrollsIntoViewOnce) {
  Apply({Col({{u"id", u"a"}})});
  host.paintDim = {0, 0, 0, 0, 200, 120, 0};
  std::u16string xml = u"<d>";
  for (int i = 0; i < 30; ++i) xml += u"<r a='v" + FromUtf8(std::to_string(i)) + u"'/>";
  Load(xml + u"</d>");
  RecordingDevCon dc;
  ctl->MeasureContent(nullptr, nullptr, &dc, 1);
  Field(ctl, TblPeek::kCurRow) = 25;
  // The flag asks the next Paint to bring the current row into view. Painting clears it, so a
  // later repaint does not pull the view back after the user has scrolled away.
  Field(ctl, TblPeek::kPosSet) = 1;
  host.calls.clear();
  ctl->Paint(0, 0, &dc, 0, 0, 199, 119);
  EXPECT_EQ(host.Count(u"ScrollIntoView"), 1);
  EXPECT_EQ(F(TblPeek::kPosSet), 0) << "consumed";
  ctl->Paint(0, 0, &dc, 0, 0, 199, 119);
  EXPECT_EQ(host.Count(u"ScrollIntoView"), 1) << "once";
}

TEST_F(TblPaintTest, LayoutTakesItsHeightFromDimAndTheFont) {
  Apply({Col({{u"id", u"a"}})});
  // "dim" changes after Apply, so the expected 20 columns show that CalcLayout reads it from the
  // element when called. The height is 5 lines plus a margin of 2 above and below.
  host.atts[u"dim"] = u"20,5";
  RecordingDevCon dc;
  int l = 0, t = 0, r = 0, b = 0, cols = 0, h = 0, kept = 0;
  ctl->CalcLayout(&l, &t, &r, &b, &cols, &h, &kept, &dc);
  EXPECT_EQ(cols, 20);
  EXPECT_EQ(l, 2);
  EXPECT_EQ(h, 2 + 5 * F(TblPeek::kLineH) + 2);
  EXPECT_EQ(ctl->GetTxtHeight(), h);
  EXPECT_GT(F(TblPeek::kLineH), 0);
}

// ---- Titles and HTML ------------------------------------------------------------------------------

TEST_F(TblTest, ColumnTitlesAreBase26Letters) {
  // Without captions the header row shows the letters: 0, 25, 26, 27 give A, Z, BA, BB.
  Kids cols;
  for (int i = 0; i < 28; ++i) cols.push_back(Col({{u"id", u"c" + FromUtf8(std::to_string(i))}}));
  Apply(cols);
  XmlPtr html(LinkedXml().NvoElm());
  ctl->WriteHtml(0, 0, html.get());
  EXml* tbl = html->GetChild(u"tbl", 0, 0, 0);
  ASSERT_NE(tbl, nullptr);
  EXml* head = tbl->GetChildAt(0);
  ASSERT_NE(head, nullptr);
  // A counts as 0 and B as 1, so 26 = 1 * 26 + 0 gives BA. This differs from spreadsheet letters,
  // where AA follows Z.
  const struct {
    int col;
    const char16_t* title;
  } rows[] = {{0, u"A"}, {25, u"Z"}, {26, u"BA"}, {27, u"BB"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.col);
    // Cell 0 of the header row belongs to the row captions, so column n is child n + 1.
    EXPECT_EQ(Str(head->GetChildAt(static_cast<size_t>(r.col) + 1)->GetVal()), r.title);
  }
}

TEST_F(TblTest, HtmlHoldsTheVisibleTextsWithoutTheFillerRow) {
  Apply({Col({{u"id", u"a"}, {u"name", u"First"}}), Col({{u"id", u"b"}, {u"visible", u"0"}}),
         Col({{u"id", u"c"}})},
        {{u"id", u"t1"}, {u"nren", u"fixed"}});
  host.paintDim = {0, 0, 5, 6, 70, 80, 0};
  Load(u"<d><r a='x' b='hidden' c='y'/><r a='z' c='w'/></d>");
  XmlPtr html(LinkedXml().NvoElm());
  EXPECT_EQ(ctl->WriteHtml(0, 0, html.get()), 1);
  EXml* tbl = html->GetChild(u"tbl", 0, 0, 0);
  ASSERT_NE(tbl, nullptr);
  EXPECT_EQ(Str(tbl->GetVal()), u"t1");
  EXPECT_EQ(Str(tbl->GetAttVal(u"w")), u"70");
  EXPECT_EQ(Str(tbl->GetAttVal(u"y")), u"6");
  std::vector<std::vector<std::u16string>> got;
  for (size_t r = 0; r < tbl->GetChildCount(nullptr); ++r) {
    got.emplace_back();
    EXml* row = tbl->GetChildAt(r);
    EXPECT_EQ(Str(row->GetName()), u"r");
    for (size_t c = 0; c < row->GetChildCount(nullptr); ++c) got.back().push_back(row->GetChildAt(c)->GetVal());
  }
  // The first cell of each row is its caption, empty in the header. The last column has no caption
  // and is titled C, not B: letters follow the index among all columns, the hidden one included.
  const std::vector<std::vector<std::u16string>> want = {
      {u"", u"First", u"C"}, {u"1", u"x", u"y"}, {u"2", u"z", u"w"}};
  EXPECT_EQ(got, want) << "\"visible\" \"0\" leaves column b out, the filler row is not written";
}

}  // namespace
