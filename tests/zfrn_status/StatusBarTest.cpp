// The status bar: loading its items, the caption, the width rules of the row, texts by id,
// the clock, the message's painting, the size grip and the progress nesting count.
#include <string>
#include <vector>

#include "zfrn/pages/status/GrpStts.h"
#include "zfrn/pages/status/ObjStt.h"
#include "zfrn/windows/progress/VntProg.h"
#include "zfrn/xml/TxtBuf.h"
#include "zfrn_elements/ElmFixture.h"

namespace {

// Each test builds its own bar on the recording window. The configuration texts, the counted
// repaints and the fixed clock time come from the doubles of the base fixture.
class StatusBarTest : public ElmTest {
protected:
  // A bar of the width and 17 pixels, loaded from a "statusBar" text and laid out twice, as
  // a window lays its content out once the items have widths.
  std::unique_ptr<GrpStts> Bar(const std::u16string& xml, int width) {
    auto bar = std::make_unique<GrpStts>(nullptr, &wnd, nullptr);
    XmlDct doc;
    EXPECT_TRUE(doc.Parse(xml.c_str(), 1)) << "bad test bar";
    // The bar is looked up by its name among the top nodes, so other nodes around it in the text
    // do no harm.
    for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
      if (U16(doc.GetChild(i)->GetName()) == u"statusBar") bar->LoadXml(doc.GetChild(i), 0);
    }
    bar->W = width;
    bar->H = 17;
    bar->Layout(nullptr);
    // In the first pass the message does not yet know the widths of the items after it; the second
    // pass gives it what they leave.
    bar->Layout(nullptr);
    return bar;
  }
  // The order fixes the indexes used by the width test: 0 message, 1 note, 2 progress, 3 size
  // grip.
  static constexpr const char16_t* kAll =
      u"<statusBar dim='-1,1,10,17'><sttMnsj/><sttNote id='time'/><sttProgress/><sttFig/></statusBar>";
};

// The text mixes in a grp and an sttfig in lower case. Both are skipped, so tags are matched with
// their case and four children remain, in the order of the text.
TEST_F(StatusBarTest, LoadMakesTheFourKindsAndSkipsOtherTags) {
  auto bar = Bar(u"<statusBar dim='-1,1,10,17' bclr='1,2,3'>\n  <sttMnsj/><grp/><sttNote id='n'/><sttProgress/>"
                 u"<sttfig/><sttFig/></statusBar>", 600);
  // This stops the test on a wrong count, because the checks below index the children directly.
  ASSERT_EQ(bar->GetChildCnt(), 4u);
  EXPECT_NE(dynamic_cast<MensajeDePie*>(bar->GetChildAt(0)), nullptr);
  EXPECT_NE(dynamic_cast<NotaDePie*>(bar->GetChildAt(1)), nullptr);
  EXPECT_NE(dynamic_cast<ProgressBar*>(bar->GetChildAt(2)), nullptr);
  EXPECT_NE(dynamic_cast<FigDePie*>(bar->GetChildAt(3)), nullptr);
  // The white space before an item is kept with it, which is what lets the bar be written back
  // exactly as it was read.
  EXPECT_EQ(U16(bar->GetChildAt(0)->GetStr(kSlotWsStart)), u"\n  ");
  EXPECT_EQ(U16(bar->GetName()), u"statusBar");
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bar->GetChildAt(i)->GetElmType(), kKindStatus);
    EXPECT_EQ(U16(static_cast<ObjStt*>(bar->GetChildAt(i))->Bclr()), u"1,2,3") << "inherited";
  }
}

// The text mixes both kinds of quotes, tabs and CR LF line ends, and every one of them must come
// back. A time is set before writing and does not appear in the output: a text shown at run time
// is no part of the page.
TEST_F(StatusBarTest, PageTextBuildsTheBarAndWritesItBackUnchanged) {
  const std::u16string text =
      u"<pag dim=\"0,0,10,20\">\r\n"
      u"\t<grp dim='-1,1,10,20'/>\r\n"
      u"\t<statusBar dim='-1,1,10,17' bclr='1,2,3'>\r\n"
      u"\t\t<sttMnsj/>\r\n\t\t<sttNote id='time'/><sttProgress/><sttFig/>\r\n"
      u"\t</statusBar>\r\n"
      u"</pag>";
  auto pag = ZPage(text);
  ASSERT_EQ(pag->GetChildCnt(), 2u);
  auto* bar = dynamic_cast<GrpStts*>(pag->GetChildAt(1));
  ASSERT_NE(bar, nullptr) << "appended after the group";
  ASSERT_EQ(bar->GetChildCnt(), 4u);
  EXPECT_NE(dynamic_cast<MensajeDePie*>(bar->GetChildAt(0)), nullptr);
  EXPECT_NE(dynamic_cast<FigDePie*>(bar->GetChildAt(3)), nullptr);
  bar->SetSttTxt(u"time", u"12:00");
  EXPECT_EQ(U16(static_cast<NotaDePie*>(bar->GetChildAt(1))->GetTxt()), u"12:00");
  TxtBuf buf;
  Elm::WriteXml(pag.get(), 0, &buf);
  EXPECT_EQ(U16(buf.GetTxt()), text);
}

// Order is company, user, language, source, with the version text at the end. A value that is
// missing or empty drops out along with its dash: with only ana and srv1 set the result is "ana -
// srv1 v95 ", and with nothing set " v95 " stands alone.
TEST_F(StatusBarTest, CaptionJoinsTheSetValuesWithDashes) {
  const struct {
    const char16_t *emp, *user, *lang, *src;
    const char16_t* caption;
  } rows[] = {
      {u"Acme", u"ana", u"es", u"srv1", u"Acme - ana - es - srv1 v95 "},
      {nullptr, u"ana", nullptr, u"srv1", u"ana - srv1 v95 "},
      {nullptr, nullptr, nullptr, nullptr, u" v95 "},
      {u"Acme", nullptr, u"", u"srv1", u"Acme - srv1 v95 "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(ToUtf8(r.caption));
    // Without this a value from the row before would show up where the current row leaves it
    // unset.
    wnd.cfg.clear();
    if (r.emp) wnd.cfg[u"emp/name"] = r.emp;
    if (r.user) wnd.cfg[u"user/name"] = r.user;
    if (r.lang) wnd.cfg[u"user/language"] = r.lang;
    if (r.src) wnd.cfg[u"server/source"] = r.src;
    auto bar = Bar(u"<statusBar dim='-1,1,10,17'><sttMnsj/></statusBar>", 600);
    EXPECT_EQ(U16(static_cast<MensajeDePie*>(bar->GetChildAt(0))->GetInfo()), r.caption);
  }
  // A changed company shows after the rebuild.
  auto bar = Bar(u"<statusBar dim='-1,1,10,17'><sttMnsj/></statusBar>", 600);
  // The last row left Acme, an empty language and srv1 in the configuration. Changing the company
  // alone therefore gives "New - srv1 v95 " once SetInfoTxt builds the caption again.
  wnd.cfg[u"emp/name"] = u"New";
  bar->SetInfoTxt();
  EXPECT_EQ(U16(static_cast<MensajeDePie*>(bar->GetChildAt(0))->GetInfo()), u"New - srv1 v95 ");
}

// At 600 pixels the message gets 600 - 20 - 130 - 13 = 437, so the others start at 437, 457 and
// 587. At 299 the note and the progress item shrink to 0 and the message takes 286, with the grip
// still 13 wide.
TEST_F(StatusBarTest, ItemWidthsFollowTheBarsWidth) {
  // "x" is 8 pixels wide in the recording context: the note takes 8 + 6 + 6.
  const struct {
    int bar;
    int msg, nte, progress, fig;
    const char* note;
  } rows[] = {
      {600, 600 - 20 - 130 - 13, 20, 130, 13, "every item has room"},
      {300, 300 - 20 - 130 - 13, 20, 130, 13, "300 is wide enough"},
      {299, 299 - 13, 0, 0, 13, "below 300 notes and progress take no room"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto bar = Bar(kAll, r.bar);
    // No Layout call follows, yet the widths and places checked below already count the note's 20
    // pixels. Setting a text must therefore lay the row out again by itself.
    bar->SetSttTxt(u"time", u"x");
    const int want[4] = {r.msg, r.nte, r.progress, r.fig};
    int x = 0;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(bar->GetChildAt(i)->W, want[i]) << i;
      EXPECT_EQ(bar->GetChildAt(i)->X, x) << i;
      x += want[i];
    }
  }
}

// The bar is built by hand because the helper lays out twice and would hide the first pass. There
// the progress item and the grip still have width 0, so the message takes all 600 pixels and asks
// for a paint. The second pass leaves it 457.
TEST_F(StatusBarTest, MessageTakesTheWholeBarUntilTheOthersHaveWidths) {
  auto bar = std::make_unique<GrpStts>(nullptr, &wnd, nullptr);
  XmlDct doc;
  ASSERT_TRUE(doc.Parse(u"<statusBar dim='-1,1,10,17'><sttMnsj/><sttProgress/><sttFig/></statusBar>", 1));
  bar->LoadXml(doc.GetChild(0), 0);
  bar->W = 600;
  bar->H = 17;
  // Drops the repaints that loading may have asked for, so only those of the layout count.
  wnd.zwnd.Clear();
  bar->Layout(nullptr);
  EXPECT_EQ(bar->GetChildAt(0)->W, 600);
  EXPECT_GE(wnd.zwnd.Count(RecordingZwnd::kInvalidate), 1) << "it asks for another paint";
  bar->Layout(nullptr);
  EXPECT_EQ(bar->GetChildAt(0)->W, 600 - 130 - 13);
}

// A window lays its content out at each paint that asks for it: a message item that asked
// for a paint at every layout would keep an idle window painting for ever.
TEST_F(StatusBarTest, AMessageAloneOrBesideEmptyItemsAsksForAPaintOnceAtMost) {
  // In the second row the bar is narrower than 300, so the note keeps width 0 however often the
  // row is laid out. The message may ask once in the hope of a width, but not again when nothing
  // has changed.
  const struct {
    const char16_t* bar;
    int width;
    int asks;
    const char* note;
  } rows[] = {
      {u"<statusBar dim='-1,1,10,17'><sttMnsj/></statusBar>", 600, 0, "alone: nothing waits"},
      {u"<statusBar dim='-1,1,10,17'><sttMnsj/><sttNote id='n'/></statusBar>", 250, 1,
       "a note without room stays empty: asked once"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.note);
    auto bar = std::make_unique<GrpStts>(nullptr, &wnd, nullptr);
    XmlDct doc;
    ASSERT_TRUE(doc.Parse(r.bar, 1));
    bar->LoadXml(doc.GetChild(0), 0);
    bar->W = r.width;
    bar->H = 17;
    wnd.zwnd.Clear();
    // Five passes stand for a window that keeps painting; asking at each would count 5 and not 0
    // or 1.
    for (int i = 0; i < 5; ++i) bar->Layout(nullptr);
    EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kInvalidate), r.asks);
    EXPECT_EQ(bar->GetChildAt(0)->W, r.width);
  }
}

// The width is chosen to hit the limit: 113 less the 13 of the grip leaves the message exactly
// 100, the widest size that still shows nothing. Neither the message nor the caption may be
// written.
TEST_F(StatusBarTest, NarrowMessageWritesNothing) {
  auto bar = Bar(u"<statusBar dim='-1,1,10,17'><sttMnsj/><sttFig/></statusBar>", 113);
  auto* msg = static_cast<MensajeDePie*>(bar->GetChildAt(0));
  msg->SetTxt(u"hello");
  bar->Layout(nullptr);
  ASSERT_EQ(msg->W, 100);
  RecordingDevCon dc;
  bar->Paint(0, 0, &dc, 0, 0, 999, 999);
  EXPECT_TRUE(dc.texts.empty()) << "100 pixels or less show no text";
}

TEST_F(StatusBarTest, HighlightedMessageIsWhiteOnNavy) {
  auto bar = Bar(u"<statusBar dim='-1,1,10,17' clr='1,1,1' bclr='9,9,9'><sttMnsj/><sttFig/></statusBar>", 400);
  auto* msg = static_cast<MensajeDePie*>(bar->GetChildAt(0));
  // The same item is painted plain first and then highlighted, so the bar's own colours must not
  // have been lost in between.
  for (int hilite : {0, 1}) {
    SCOPED_TRACE(hilite);
    msg->SetTxt(u"Wait");
    msg->Hilite = hilite;
    bar->Layout(nullptr);
    RecordingDevCon dc;
    bar->Paint(0, 0, &dc, 0, 0, 999, 999);
    ASSERT_FALSE(dc.texts.empty());
    EXPECT_EQ(dc.texts[0].text, u"Wait");
    EXPECT_EQ(dc.texts[0].x, 6);
    EXPECT_EQ(dc.texts[0].y, 3);
    EXPECT_EQ(dc.texts[0].fg, hilite ? u"255,255,255" : u"1,1,1");
    EXPECT_EQ(dc.texts[0].bg, hilite ? u"0,0,128" : u"9,9,9");
    // The caption ends at the item's right edge.
    const auto& cap = dc.texts[1];
    // The message is 400 - 13 = 387 pixels wide, so the caption must start 8 pixels per character
    // before 387.
    EXPECT_EQ(cap.x + static_cast<int>(cap.text.size()) * RecordingDevCon::kCharWidth, msg->W);
  }
}

// The stripes run diagonally, each a light pixel followed by two dark ones, with a gap of one
// between stripes. In row r the first begins at column 17 - r, so row 5 has it at 12 and row 16 at
// 1. The next two follow four columns apart and appear from rows 9 and 13.
TEST_F(StatusBarTest, SizeGripDrawsThreeStripesInTheCorner) {
  auto bar = Bar(u"<statusBar dim='-1,1,10,17' bclr='246,246,246'><sttMnsj/><sttFig/></statusBar>", 300);
  Base* fig = bar->GetChildAt(1);
  // The picture below has exactly 13 columns and 17 rows, so another size would make the
  // comparison meaningless.
  ASSERT_EQ(fig->W, 13);
  ASSERT_EQ(fig->H, 17);
  RecordingDevCon dc;
  fig->Paint(0, 0, &dc, 0, 0, 999, 999);
  // Both shades are derived from the bar's own background by the same scaling that the grip is
  // expected to use, so they are not written down as fixed numbers.
  color2 dark(u"246,246,246"), light(u"246,246,246");
  dark.ScalePct(60);
  light.ScalePct(-80);
  // Packs the three parts into one number in the form that Pixel returns, red highest.
  auto rgb = [](color2& c) {
    int r, g, b;
    c.GetRgb(&r, &g, &b);
    return (r << 16) | (g << 8) | b;
  };
  const std::vector<std::u16string> want = {
      u".............", u".............", u".............", u".............",
      u".............", u"............L", u"...........LD", u"..........LDD",
      u".........LDD.", u"........LDD.L", u".......LDD.LD", u"......LDD.LDD",
      u".....LDD.LDD.", u"....LDD.LDD.L", u"...LDD.LDD.LD", u"..LDD.LDD.LDD",
      u".LDD.LDD.LDD.",
  };
  std::vector<std::u16string> got;
  for (int r = 0; r < 17; ++r) {
    std::u16string row;
    for (int i = 0; i < 13; ++i) {
      const int p = dc.Pixel(fig->X + i, r);
      // Any colour that is neither shade nor the background 246,246,246 (0xF6F6F6) becomes a
      // question mark, so a wrong shade shows in the picture at its place.
      row += p == rgb(light) ? u'L' : p == rgb(dark) ? u'D' : p == 0xF6F6F6 ? u'.' : u'?';
    }
    got.push_back(row);
  }
  EXPECT_EQ(got, want);
}

TEST_F(StatusBarTest, TextsByIdAndTheClock) {
  auto bar = Bar(u"<statusBar dim='-1,1,10,17'><sttMnsj id='m'/><sttNote/><sttNote id='time'/>"
                 u"<sttNote id='coord'/></statusBar>", 600);
  auto* time = static_cast<NotaDePie*>(bar->GetChildAt(2));
  // The time is one millisecond short of 09:06. The clock must cut the seconds off without
  // rounding, and fill hour and minute to two digits.
  api.fixedTime = ApiTblDouble::Time{2024, 3, 4, 1, 9, 5, 59, 999};
  bar->ShowClock();
  EXPECT_EQ(U16(time->GetTxt()), u"09:05");

  // An id that no item has must change nothing and do no harm.
  bar->SetSttTxt(u"nobody", u"x");
  bar->SetSttTxt(u"coord", u"1,2");
  EXPECT_EQ(U16(static_cast<NotaDePie*>(bar->GetChildAt(3))->GetTxt()), u"1,2");
  EXPECT_EQ(static_cast<NotaDePie*>(bar->GetChildAt(1))->GetTxt(), nullptr)
      << "an item without id never matches";
  // The message item is reached by its id just like the notes; the text goes to its message and
  // not to the caption.
  bar->SetSttTxt(u"m", u"msg");
  EXPECT_EQ(U16(static_cast<MensajeDePie*>(bar->GetChildAt(0))->GetMsg()), u"msg");
}

// A note starts without a text, and null and empty both count as that, so neither is a change at
// the start. Setting "3:4" twice changes it once, and going back to empty is a change again. The
// clock and the caret place can thus be set often without repainting.
TEST_F(StatusBarTest, ANoteRepaintsOnlyWhenItsTextChanges) {
  auto bar = Bar(u"<statusBar dim='-1,1,10,17'><sttMnsj/><sttNote id='c'/></statusBar>", 600);
  auto* note = static_cast<NotaDePie*>(bar->GetChildAt(1));
  const struct {
    const char16_t* text;
    int changed;
  } rows[] = {{nullptr, 0}, {u"", 0}, {u"3:4", 1}, {u"3:4", 0}, {u"", 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text ? ToUtf8(r.text) : "null");
    wnd.zwnd.Clear();
    EXPECT_EQ(note->SetTxt(r.text), r.changed);
    EXPECT_EQ(wnd.zwnd.Count(RecordingZwnd::kInvalidate) > 0, r.changed == 1);
  }
  // The width follows the text at once; the bar's box is the window's repaint box.
  note->SetTxt(u"abc");
  // Three characters of 8 pixels and 6 on either side make 36.
  EXPECT_EQ(note->W, 3 * RecordingDevCon::kCharWidth + 12);
  EXPECT_EQ(wnd.GetPaintRect()[2], 600);
}

// Code 1 adds a start, 2 takes one away but not below 0, and 3 drops to 0 at once, as the last
// step from 2 shows. Code 7 is unknown and leaves the count alone. The rows run on one item, so
// each depends on the count before it.
TEST_F(StatusBarTest, ProgressCountsNestedStarts) {
  auto bar = Bar(u"<statusBar dim='-1,1,10,17'><sttMnsj/><sttProgress/></statusBar>", 600);
  auto* p = static_cast<ProgressBar*>(bar->GetChildAt(1));
  const struct {
    int code, busy;
  } rows[] = {{2, 0}, {1, 1}, {1, 2}, {2, 1}, {7, 1}, {2, 0}, {1, 1}, {1, 2}, {3, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "code " << r.code);
    p->SetState(r.code);
    EXPECT_EQ(p->Busy, r.busy);
  }
  ASSERT_NE(p->Wnd_, nullptr) << "made on the first showing";
  EXPECT_EQ(p->Wnd_->GetZwnd(), nullptr) << "a window without platform window shows nothing";

  // Busy, the window covers the item, which paints nothing; idle, it fills its box.
  auto fillsItem = [&]() {
    RecordingDevCon dc;
    bar->Paint(0, 0, &dc, 0, 0, 999, 999);
    for (const auto& f : dc.fills) {
      if (f.x == p->X && f.w == 130) return true;
    }
    return false;
  };
  // The rows above ended with a count of 0, so one start is enough to make the item busy and one
  // stop to make it idle.
  p->SetState(1);
  EXPECT_FALSE(fillsItem());
  p->SetState(2);
  EXPECT_TRUE(fillsItem());
}

}  // namespace
