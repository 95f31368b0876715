// The small drawn button: pressing and releasing it, the split toggle inside a book, and its
// bevel and close mark on a real image surface.
#include "ElmFixture.h"
#include "support/TestEvnt.h"
#include "zapi_draw/Canvas.h"
#include "zfrn/elements/Boton2.h"

namespace {

// A group standing in for a book: the kind is all the button asks.
class BookGrp : public Grupo {
public:
  BookGrp(Vnt2* wnd) : Grupo(nullptr, wnd, nullptr, 10, 20) {}
  int GetElmType() override { return kKindBook; }
};

class ButtonTest : public ElmTest {
protected:
  // A button of 12 x 12 at (5, 5) of a holder inside the parent.
  Boton2* Make(Grupo* parent) {
    auto* holder = new Grupo(parent->Evnts, &wnd, parent, 10, 20);
    parent->InsChild(0, holder);
    auto* b = new Boton2(&wnd, holder);
    holder->InsChild(0, b);
    b->Glyph = 1;
    b->X = b->Y = 5;
    b->W = b->H = 12;
    return b;
  }
  int Toggles() { return static_cast<int>(wnd.CallsOf("ToggleSplit").size()); }
};

TEST_F(ButtonTest, PressInsideReleaseAnywhere) {
  BookGrp book(&wnd);
  Boton2* b = Make(&book);
  TestMouseEvnt outside(kMouseLDown, 1, 1);
  EXPECT_EQ(b->HandleMouseLDown(&outside), 0);
  EXPECT_EQ(b->Pressed, 0);
  EXPECT_NE(outside.State, kEvntDone);
  TestMouseEvnt inside(kMouseLDown, 8, 8);
  EXPECT_EQ(b->HandleMouseLDown(&inside), 1);
  EXPECT_EQ(b->Pressed, 1);
  EXPECT_EQ(inside.State, kEvntDone);
  wnd.zwnd.Clear();
  TestMouseEvnt up(kMouseLUp, 50, 50);
  EXPECT_EQ(b->HandleMouseLUp(&up), 1);
  EXPECT_EQ(b->Pressed, 0);
  EXPECT_EQ(up.State, kEvntDone);
  EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kInvalidate), 1);
  EXPECT_EQ(Toggles(), 1);  // the grandparent is a book
  Grupo plain(nullptr, &wnd, nullptr, 10, 20);
  Boton2* other = Make(&plain);
  TestMouseEvnt up2(kMouseLUp, 8, 8);
  other->HandleMouseLUp(&up2);
  EXPECT_EQ(Toggles(), 1);  // elsewhere it only redraws
}

TEST_F(ButtonTest, BevelAndCloseMarkPixels) {
  Boton2 b(&wnd, nullptr);
  b.Glyph = 1;
  b.W = b.H = 12;
  b.SetAtt(u"bclr", u"200,200,200");
  auto shade = [](int pct) {
    color2 c(200, 200, 200);
    c.ScalePct(pct);
    int r, g, bl;
    c.GetRgb(&r, &g, &bl);
    return Rgb3(r, g, bl);
  };
  const int B = Rgb3(200, 200, 200), s67 = shade(67), s33 = shade(33), s80 = shade(-80);
  const struct {
    int pressed, x, y, colour;
    const char* note;
  } px[] = {
      {0, 0, 0, s80, "outer ring, top left"},   {0, 11, 11, s33, "outer ring, bottom right"},
      {0, 1, 1, B, "inner ring, top left"},     {0, 10, 10, s67, "inner ring, bottom right"},
      {0, 3, 3, s33, "the mark's first stroke"}, {0, 5, 5, s33, "its middle"},
      {0, 8, 7, s33, "its last stroke"},        {0, 2, 2, B, "the face above it"},
      {0, 5, 3, B, "the face between"},          {0, 2, 8, B, "the rows below"},
      {1, 0, 0, s33, "pressed: the outer ring turns"}, {1, 1, 1, s67, "and the inner one"},
  };
  for (const auto& p : px) {
    SCOPED_TRACE(p.note);
    Canvas cv(20, 20);
    b.Pressed = p.pressed;
    b.Paint(0, 0, &cv.dc(), 0, 0, 19, 19);
    EXPECT_EQ(cv.At(p.x, p.y), p.colour);
  }
}

}  // namespace
