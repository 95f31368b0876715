// ZOclr.so: the colour picker's HLS arithmetic, picking, records, layout and painting.
//
// A picker with the default "brdr" has a 1-pixel face: its inner box starts at (1, 1), the
// square covers x and y 1 to 181, the luminance bar x 196 to 210, the pointer x 211 to 215.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "controls/small/clr/Hls.h"
#include "shared/ztext.h"
#include "support/SmallCtl.h"
#include "support/TestEvnt.h"
#include "zapi_draw/Canvas.h"

namespace {

// The corner of the inner box inside the 1-pixel face. Positions below are written as an offset
// from it, so that kOx + 120 reads directly as hue 120.
constexpr int kOx = 1, kOy = 1;

class ClrTest : public SmallCtlTest {
protected:
  ClrTest() : SmallCtlTest("ZOclr", u"clr") {}
  // Reads the colour by way of the record value, because GetVal of this control returns null.
  std::u16string Rgb() { return Str(Back()->GetVal()); }
  // A left press at the point, through the control.
  TestMouseEvnt Press(int x, int y) {
    TestMouseEvnt m(kMouseLDown, x, y);
    int l, t, r, b, cols, height, descent;
    // The layout comes first and its height is handed to the host, so that the press meets the
    // geometry a painted picker would have. The event is returned so that a test can see whether
    // it was consumed.
    ctl->CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, &dc);
    host.paintDim.w = 250;
    host.paintDim.h = height;
    ctl->OnMouseDown(&m);
    return m;
  }
};

std::string Hex(int rgb) {
  // Room for any int: even a negative one takes eight hex digits and the end mark.
  char b[16];
  snprintf(b, sizeof b, "%06X", rgb);
  return b;
}

// Hue, luminance and saturation all run from 0 to 180, so 180 is a full round of hue and 90 the
// middle luminance. For 90, 90, 90 the components lie at a quarter and three quarters of 255, that
// is 64 and 191, and hue 90, half round from red, makes red the low one.
TEST(ClrHls, ConversionsOnTheScaleOf180) {
  struct Row {
    int h, l, s;
    int r, g, b;
    const char* note;
  } rows[] = {
      {0, 90, 180, 255, 0, 0, "the square's top-left: red"},
      {60, 90, 180, 0, 255, 0, "a third round: green"},
      {120, 90, 180, 0, 0, 255, "two thirds: blue"},
      {180, 90, 180, 255, 0, 0, "all round: red again"},
      {77, 90, 0, 127, 127, 127, "the bottom row: 90 * 255 / 180 grey, whatever the hue"},
      {33, 180, 100, 255, 255, 255, "luminance 180: white"},
      {33, 0, 100, 0, 0, 0, "luminance 0: black"},
      {90, 90, 90, 64, 191, 191, "the picker's first colour"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    int red, green, blue;
    clr::HlsToRgb(r.h, r.l, r.s, &red, &green, &blue);
    EXPECT_EQ(red, r.r);
    EXPECT_EQ(green, r.g);
    EXPECT_EQ(blue, r.b);
  }
  int h, l, s;
  // The way back gives exactly the 90, 90, 90 it came from, so the starting colour survives being
  // written to a record and read again.
  clr::RgbToHls(64, 191, 191, &h, &l, &s);
  EXPECT_EQ(h, 90);
  EXPECT_EQ(l, 90);
  EXPECT_EQ(s, 90);
  clr::RgbToHls(100, 100, 100, &h, &l, &s);
  EXPECT_EQ(h, 120) << "a grey has the undefined hue";
  EXPECT_EQ(s, 0);
  // Blue is slightly above green, which puts the hue just below 0, at about -1.2. It is wrapped to
  // the upper end of the scale and rounds to 179 instead of going negative.
  clr::RgbToHls(255, 0, 10, &h, &l, &s);
  EXPECT_EQ(h, 179) << "just short of all round";
}

TEST_F(ClrTest, LibraryDefinesOnlyItsExportsAndTheInterfacesTypeInfo) {
  EXPECT_FALSE(DefinedDynSymbols(lib().path()).empty()) << "nm reads the library";
  EXPECT_EQ(StrayCtlSymbols(lib().path()), std::vector<std::string>{});
}

TEST_F(ClrTest, NewPickerSetsItsDefaultsAndStartsTeal) {
  EXPECT_EQ(Str(host.Att(u"id")), u"clrPicker");
  EXPECT_EQ(Str(host.Att(u"dim")), u"23,185");
  EXPECT_EQ(Str(ctl->GetTypeName()), u"clr");
  EXPECT_EQ(Str(ctl->GetEdtPagName()), u"_zs_edtclr");
  EXPECT_EQ(ctl->GetVal(0, 0, 0), nullptr);
  EXPECT_EQ(Str(ctl->GetAtt(u"clr")), u"10,40,100");
  EXPECT_EQ(Str(ctl->GetAtt(u"brdr")), u"1,0");
  EXPECT_EQ(Str(ctl->GetAtt(u"clrSet")), u"");
  // The starting hue, luminance and saturation are 90 each, which the table above turns into these
  // components.
  EXPECT_EQ(Rgb(), u"64,191,191");
  XmlPtr form(LinkedXml().NvoElm());
  ctl->AddFormVal(form.get(), 0, 0);
  EXPECT_EQ(form->GetChildCount(nullptr), 0u) << "no text value for forms";
  EXPECT_EQ(ctl->WriteHtml(0, 0, nullptr), 1);
}

// Each number is held to 0 to 255, also one too long for an int, which becomes 255. Missing or
// unreadable numbers count as 0, blanks around a number do no harm, and a fourth number is
// dropped: "10,20,30,40" reads as 10,20,30.
TEST_F(ClrTest, RecordTextsReadUpToFourNumbersClampedToAComponent) {
  struct Row {
    const zchar* text;
    const zchar* want;
  } rows[] = {{u"300,-5,20", u"255,0,20"}, {u"", u"0,0,0"},           {u"200,100", u"200,100,0"},
              {u"10,20,30,40", u"10,20,30"}, {u" 7, 8 ,x9", u"7,8,0"}, {u"99999999999,1,2", u"255,1,2"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(ToUtf8(r.text));
    host.calls.clear();
    GiveTxt(r.text);
    EXPECT_EQ(Rgb(), r.want);
    EXPECT_EQ(host.Count(u"Redraw"), 1);
  }
}

// In the square the column is the hue and the row counts saturation down from 180; on the bar the
// row counts luminance down from 180. The square's rows run while the luminance is still the
// starting 90. Presses on the pointer's strip count as the bar, up to offset 215.
TEST_F(ClrTest, PicksInTheSquareAndOnTheLuminanceBar) {
  struct Row {
    int x, y;
    const zchar* want;
    const char* note;
  } rows[] = {
      {kOx, kOy, u"255,0,0", "top-left: hue 0, saturation 180"},
      {kOx + 120, kOy, u"0,0,255", "hue 120 on the top row"},
      {kOx + 77, kOy + 180, u"127,127,127", "the bottom row is grey"},
      {kOx + 195, kOy, u"255,255,255", "the bar's top: white"},
      {kOx + 215, kOy + 180, u"0,0,0", "the bar's bottom, at the pointer's edge: black"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    host.calls.clear();
    TestMouseEvnt m = Press(r.x, r.y);
    EXPECT_EQ(Rgb(), r.want);
    EXPECT_EQ(m.State, kEvntDone);
    EXPECT_EQ(m.dones, 1);
    EXPECT_EQ(host.Count(u"Redraw"), 1);
  }
  // The bar keeps hue and saturation: red, then the bar's middle, gives red again.
  Press(kOx, kOy);
  Press(kOx + 200, kOy + 90);
  EXPECT_EQ(Rgb(), u"255,0,0");
  // Row 45 is luminance 180 - 45 = 135, three quarters of the scale. At full saturation that
  // leaves red at 255 and lifts the other two to half, rounded up to 128.
  Press(kOx + 200, kOy + 45);
  EXPECT_EQ(Rgb(), u"255,128,128") << "luminance 135 of the same hue and saturation";
}

TEST_F(ClrTest, APressElsewherePicksNothingAndTheScriptIsTheHosts) {
  host.atts[u"OnMouseL"] = u"Picked()";
  // Offset 185 lies in the gap between the square, which ends at 180, and the bar, which begins at
  // 195. Offset 230 is past the pointer, whose strip ends at 215.
  for (int x : {kOx + 185, kOx + 230}) {
    SCOPED_TRACE(x);
    host.calls.clear();
    TestMouseEvnt m = Press(x, kOy + 50);
    EXPECT_EQ(m.State, kEvntDone) << "the press is taken";
    EXPECT_EQ(Rgb(), u"64,191,191");
    EXPECT_EQ(host.Count(u"Redraw"), 0);
  }
  Press(kOx, kOy);
  EXPECT_EQ(Rgb(), u"255,0,0");
  EXPECT_EQ(host.Count(u"RunScr"), 0) << "the host runs OnMouseL once after the press";
}

TEST_F(ClrTest, FocusComesFromAClickOnlyWhenNotModifiableAndNeverWithoutCanFocus) {
  Press(kOx, kOy);
  EXPECT_EQ(ctl->GetFocusState(), 0);
  EXPECT_EQ(host.Count(u"SetFocus"), 0);
  // The only change is that the host no longer allows edits: now the click takes the focus, and
  // the pick goes through as before. Offset 60 on the top row is hue 60, pure green.
  host.modifiable = 0;
  Press(kOx + 60, kOy);
  EXPECT_EQ(ctl->GetFocusState(), 1);
  EXPECT_EQ(host.Count(u"SetFocus"), 1);
  EXPECT_EQ(Rgb(), u"0,255,0") << "it picks in every case";
  host.atts[u"available"] = u"N";
  host.calls.clear();
  // The corner would give red, so the green that stays shows that the press was consumed without a
  // pick.
  TestMouseEvnt m = Press(kOx, kOy);
  EXPECT_EQ(m.State, kEvntDone);
  EXPECT_EQ(Rgb(), u"0,255,0") << "a control that cannot take the focus picks nothing";
  EXPECT_EQ(host.Count(u"SetFocus"), 0);
}

// The steps build on each other and must keep their order. Once the focus state is non-zero,
// another non-zero one changes nothing, so 2 and -1 leave 1 in place. From 0 the given number is
// kept as it is, here 3. Only a real change redraws, and the OnLeave set here stays silent even on
// the step from 1 to 0.
TEST_F(ClrTest, FocusStateRunsNoScript) {
  host.atts[u"OnLeave"] = u"Left()";
  struct Step {
    int state, want, redraws;
  } steps[] = {{1, 1, 1}, {2, 1, 0}, {-1, 1, 0}, {0, 0, 1}, {0, 0, 0}, {3, 3, 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.state);
    host.calls.clear();
    EXPECT_EQ(ctl->SetFocusState(s.state, 0, 0), 1);
    EXPECT_EQ(ctl->GetFocusState(), s.want);
    EXPECT_EQ(host.Count(u"Redraw"), s.redraws);
    EXPECT_EQ(host.Count(u"RunScr"), 0);
  }
  EXPECT_EQ(ctl->PasteTxt(u"x"), 1);
}

TEST_F(ClrTest, LayoutKeeps181RowsWhateverDimSays) {
  // The 100 is smaller than the square's 181 rows, so the two heights can be told apart: the
  // layout gives 181 plus two borders of 2, or 185, while the text height is 100 + 4. The descent
  // is 185 / 6 + 2 = 32.
  host.atts[u"dim"] = u"23,100";
  host.atts[u"brdr"] = u"2,1";
  int l, t, r, b, cols, height, descent;
  ctl->CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, &dc);
  ASSERT_EQ(dc.ctls.size(), 1u);
  EXPECT_EQ(dc.ctls[0].kind, 11);
  EXPECT_EQ(cols, 23);
  EXPECT_EQ(height, 181 + 4);
  EXPECT_EQ(descent, height / 6 + 2);
  EXPECT_EQ(ctl->GetTxtHeight(), 100 + 4) << "the text height follows dim";
}

TEST_F(ClrTest, PaintsTheSquareTheBarTheCrossAndThePointer) {
  Paint(250);
  // The square, pixel by pixel (the gap's strip then covers its last column).
  size_t square = 0;
  // Pixels are kept by position, so one drawn twice counts once, and the total proves that the
  // square has no holes.
  for (const auto& [at, rgb] : dc.pixels) square += at.first <= kOx + 180 && at.second <= kOy + 180;
  EXPECT_EQ(square, 181u * 181u);
  for (int i = 0; i <= 180; i += 30)
    for (int j = 0; j <= 180; j += 30) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      int r, g, b;
      // Row j stands for saturation 180 - j, full at the top and grey at the bottom, at the middle
      // luminance of 90.
      clr::HlsToRgb(i, 90, 180 - j, &r, &g, &b);
      EXPECT_EQ(Hex(dc.Pixel(kOx + i, kOy + j)), Hex((r << 16) | (g << 8) | b));
    }
  // The gap's strip covers x 181 to 195, and so runs over the square's last column at 181. The
  // right part covers x 211 to 248, which leaves the 1-pixel border of the 250-wide face
  // untouched.
  EXPECT_EQ(CallsOf({u"PaintBkgnd"}),
            (std::vector<std::u16string>{u"PaintBkgnd|181|1|15|181|0", u"PaintBkgnd|211|1|38|181|0"}))
      << "the gap, then the right part of the inner box";
  // The luminance bar: 181 lines of 15 from white down to black, in the colour's hue.
  std::vector<RecordingDevCon::Line> bar, pointer;
  // The bar is drawn in horizontal lines and the pointer in vertical ones, so the direction is
  // enough to separate the two.
  for (const auto& l : dc.lines) (l.horizontal ? bar : pointer).push_back(l);
  ASSERT_EQ(bar.size(), 181u);
  EXPECT_EQ(bar[0].x, kOx + 195);
  EXPECT_EQ(bar[0].length, 15);
  EXPECT_EQ((bar[0].r << 16) | (bar[0].g << 8) | bar[0].b, 0xFFFFFF);
  EXPECT_EQ((bar[90].r << 16) | (bar[90].g << 8) | bar[90].b, 0x40BFBF) << "the colour itself";
  EXPECT_EQ((bar[180].r << 16) | (bar[180].g << 8) | bar[180].b, 0);
  // The pointer: a small triangle right of the bar at luminance 90.
  ASSERT_EQ(pointer.size(), 5u);
  // The tip is the single pixel next to the bar, in the row of the luminance. Each further column
  // is two pixels longer and starts one higher, so the lengths are 1, 3, 5, 7 and 9.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pointer[i].x, kOx + 210 + i);
    EXPECT_EQ(pointer[i].y, kOy + 90 - i);
    EXPECT_EQ(pointer[i].length, 2 * i + 1);
    EXPECT_EQ(pointer[i].r + pointer[i].g + pointer[i].b, 0);
  }
  // The cross around hue 90, saturation 90.
  std::vector<std::string> cross;
  for (const auto& f : dc.fills)
    if (f.brush == u"0,0,0")
      cross.push_back(std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.w) +
                      "x" + std::to_string(f.h));
  const int cx = kOx + 90, cy = kOy + 90;
  auto at = [](int x, int y, int w, int h) {
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
  };
  // Each arm is 5 long and 3 thick and begins 5 pixels from the centre, so the picked colour stays
  // visible in a clear 9 by 9 field between them.
  EXPECT_EQ(cross, (std::vector<std::string>{at(cx - 9, cy - 1, 5, 3), at(cx + 5, cy - 1, 5, 3),
                                             at(cx - 1, cy - 9, 3, 5), at(cx - 1, cy + 5, 3, 5)}));
}

// The arms are clipped to the square, and one that falls wholly outside is not drawn. For red the
// centre is (1, 1): the right arm would be 3 high from y 0 and keeps 2 rows from y 1, and the left
// and upper arms vanish. For hue 179 the centre is x 180, so the right arm would start at 185,
// past the edge at 181.
TEST_F(ClrTest, TheCrossIsCutAtTheSquaresEdges) {
  struct Row {
    const zchar* colour;
    std::vector<std::string> fills;
    const char* note;
  } rows[] = {
      {u"255,0,0", {"6,1 5x2", "1,6 2x5"}, "hue 0, saturation 180: the top-left corner"},
      {u"128,128,128", {"112,180 5x2", "126,180 5x2", "120,172 3x5"}, "a grey: hue 120 on the bottom row"},
      {u"255,0,8", {"171,1 5x2", "179,6 3x5"}, "hue 179: no right arm"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    GiveTxt(r.colour);
    Paint(250);
    std::vector<std::string> got;
    for (const auto& f : dc.fills)
      if (f.brush == u"0,0,0")
        got.push_back(std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.w) +
                      "x" + std::to_string(f.h));
    EXPECT_EQ(got, r.fills);
  }
}

TEST_F(ClrTest, AReadOnlyPickerShadesOnlyItsStandardBoxColours) {
  Paint(250, 0, 1);
  EXPECT_EQ(CallsOf({u"PaintStdBox"}), (std::vector<std::u16string>{u"PaintStdBox|0|0|10,40,100|255,255,255"}));
  EXPECT_TRUE(dc.pixels.empty()) << "a paint mode draws no square";
  // Only the background changes, from 255,255,255 to 240,240,240; the text colour passed to the
  // host stays the same.
  host.modifiable = 0;
  host.calls.clear();
  Paint(250, 0, 1);
  EXPECT_EQ(CallsOf({u"PaintStdBox"}), (std::vector<std::u16string>{u"PaintStdBox|0|0|10,40,100|240,240,240"}));
}

// The square painted by the platform's context: pixels of the HLS function, which Python's
// colorsys confirms to within 1 at the sampled points.
TEST_F(ClrTest, TheSquareInAnImageSurfaceMatchesTheHlsFunction) {
  Canvas canvas(250, 200);
  int l, t, r, b, cols, height, descent;
  // The real context replaces the recording one for the layout as well, and the height it gives is
  // what the paint is told.
  ctl->CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, &canvas.dc());
  host.paintDim.w = 250;
  host.paintDim.h = height;
  ctl->Paint(0, 0, &canvas.dc(), 0, 0, 249, 199);
  std::string script = "import colorsys\nfor i, j in [";
  std::vector<std::pair<int, int>> samples;
  // The step of 10 also keeps the samples clear of the cross. Its arms lie 5 to 9 pixels from the
  // centre at 90, 90, while the nearest samples are 0 and 10 away; another step could land on a
  // black arm.
  for (int i = 0; i <= 180; i += 10)
    for (int j = 0; j <= 180; j += 10) {
      if (i == 180) continue;  // the gap's strip covers the last column
      samples.push_back({i, j});
      script += "(" + std::to_string(i) + "," + std::to_string(j) + "),";
    }
  // One Python run prints a line for each sample, in the order they were stored, so the loop below
  // can read both in step. colorsys works from 0 to 1, hence the divisions by 180 and the 0.5 for
  // luminance 90.
  script += "]:\n print(' '.join(str(round(c * 255)) for c in colorsys.hls_to_rgb(i / 180, 0.5, (180 - j) / 180)))\n";
  const std::string py = PythonOut(script);
  std::istringstream oracle(py);
  for (const auto& [i, j] : samples) {
    SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
    int r, g, b;
    clr::HlsToRgb(i, 90, 180 - j, &r, &g, &b);
    EXPECT_EQ(canvas.At(kOx + i, kOy + j), Rgb3(r, g, b));
    int pr, pg, pb;
    // The canvas must match HlsToRgb exactly, but Python only to within 1, since the rounding
    // differs: the grey row is 127 here and 128 there. If Python prints nothing, these comparisons
    // are skipped and the check after the loop fails instead.
    if (oracle >> pr >> pg >> pb) {
      EXPECT_NEAR(r, pr, 1);
      EXPECT_NEAR(g, pg, 1);
      EXPECT_NEAR(b, pb, 1);
    }
  }
  EXPECT_FALSE(py.empty()) << "python3 with colorsys";
}

}  // namespace
