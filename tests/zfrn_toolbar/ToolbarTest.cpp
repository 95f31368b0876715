// The toolbar and its icon tools: merging definitions, placement, painting, the shortcut,
// hover, press and release, the action, and pictures.
#include <algorithm>

#include "support/RecordingDevCon.h"
#include "support/TestEvnt.h"
#include "tests/zfrn_toolbar/ToolFixture.h"
#include "zfrn/windows/base/VnEvnt.h"

namespace {

// A script-call queue that writes into the window's record, so that calls and actions
// show in one order.
class QueueLog : public VnEvntGrp {
public:
  // The window is only pointed to, never owned, and must live as long as the log.
  explicit QueueLog(RecordingVnt2* w) : w_(w) {}
  // An empty queue, so a recorded script call is never fetched from here and run.
  VnEvnt* GetFirst() override { return nullptr; }
  void DelEvnt(VnEvnt*) override {}
  void AddKey(int, int, int, int, int) override {}
  void AddMouse(int, int, int, int, int, int) override {}
  void AddScr(Objeto*, const zchar* call, int bpCount, const int*) override {
    // Records the call text and the number of values, not the values: two of them give
    // "AddScr|Pressed|2".
    w_->calls.push_back(u"AddScr|" + std::u16string(call ? call : u"") + u"|" +
                        FromUtf8(std::to_string(bpCount)));
  }
  void AddAction(int, int, const zchar*, const zchar*, const zchar*, const zchar*, const zchar*,
                 const zchar*, const zchar*, const zchar*, void*, EXml*) override {}
  void AddCloseDlg() override {}
  void AddCloseRep() override {}
  void AddFileData(const zchar*, int, const void*) override {}

private:
  RecordingVnt2* w_;
};

// A window whose queue is the log while it lives; its own queue comes back at the end.
class QueueWnd : public RecordingVnt2 {
public:
  // The window's own queue is saved in the initializer, before the body replaces it; the other way
  // round own_ would hold the log.
  QueueWnd() : own_(evnts_) { evnts_ = &log_; }
  // Runs before the log member and the base class are destroyed, so the base finds its own queue
  // again and not a dead log.
  ~QueueWnd() override { evnts_ = own_; }

private:
  QueueLog log_{this};
  VnEvntGrp* own_;
};

class Toolbar : public ToolTest {
protected:
  int Key(Tool* t, int key, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    TestKeyEvnt e(key, kind, shift, ctrl, alt);
    t->HandleKey(&e, 0, nullptr);
    return e.State == kEvntDone;
  }
  // The slot picks the handler and the kind goes into the event, so the caller must pass two that
  // match.
  int Mouse(Tool* t, int (Base::*slot)(VnEvntM*), int kind, int x, int y) {
    TestMouseEvnt e(kind, x, y);
    (t->*slot)(&e);
    return e.State == kEvntDone;
  }
  // Counts every action since the window was made; tests that act more than once compare with an
  // earlier count.
  size_t Fires() { return wnd.CallsOf("PostAction").size(); }
};

TEST_F(Toolbar, DefinitionsMergeByNameAndSeparatorsNeverDouble) {
  Load(u"<tool name='A'/><tool name='line'/><x name='line'/><tool name='B'/>");
  ASSERT_EQ(bar->GetChildCnt(), 3u) << "A, one separator, B";
  EXPECT_EQ(Name(0), u"A");
  EXPECT_EQ(Name(1), u"line");
  EXPECT_EQ(Name(2), u"B");
  Tool* a = At(0);
  // Without clearing, A is reused in place while the bar still ends with B. The separator
  // therefore follows B, not another separator, and is added along with C: 3 + 2 = 5.
  Load(u"<tool name='A' tooltip='again'/><tool name='line'/><tool name='C'/>", 0);
  ASSERT_EQ(bar->GetChildCnt(), 5u);
  EXPECT_EQ(At(0), a) << "the existing A is loaded again, not added";
  EXPECT_EQ(std::u16string(a->OwnAtt(u"tooltip")), u"again");
  EXPECT_EQ(Name(3), u"line") << "a separator after a reused tool";
  EXPECT_EQ(Name(4), u"C");
  Load(u"<tool name='D'/>");
  ASSERT_EQ(bar->GetChildCnt(), 1u) << "clearing first";
  EXPECT_EQ(Name(0), u"D");
}

TEST_F(Toolbar, EachDefinitionMakesItsKindOfTool) {
  Load(u"<tool name='address' txt='Page'/><tool/><tool name='save'/>");
  ASSERT_EQ(bar->GetChildCnt(), 3u);
  EXPECT_NE(dynamic_cast<ToolA*>(At(0)), nullptr);
  EXPECT_NE(dynamic_cast<ToolG*>(At(1)), nullptr) << "a definition without a name";
  EXPECT_NE(dynamic_cast<ToolG*>(At(2)), nullptr);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(At(i)->GetElmType(), kKindTool);
    EXPECT_EQ(At(i)->ToggleFlag, 1);
    EXPECT_EQ(std::u16string(At(i)->GetName()), u"tool");
  }
  EXPECT_EQ(std::u16string(bar->GetName()), u"toolBar");
}

TEST_F(Toolbar, IconToolsTakeTheirWidthsInOneRow) {
  // The test window reports a picture's byte count as its width, so these files stand for pictures
  // 40 and 12 pixels wide.
  Put("img/wide.png", std::string(40, 'w'));
  Put("img/small.png", std::string(12, 's'));
  // The third number is the cell width, which cuts the 40 pixel picture to 30.
  bar->SetAtt(u"dim", u"0,0,30");
  Load(u"<tool name='new'/><tool/><tool name='line'/><tool name='x' img='_wide.png'/>"
       u"<tool img='_small.png'/><tool name='home'/>");
  LayOut();
  struct Want {
    int x, w;
    const char* note;
  } want[] = {{0, 23, "an icon"}, {23, 15, "no name"}, {38, 15, "a separator"},
              {53, 30, "a picture wider than the cell width is cut to it"},
              {83, 12, "a picture narrower keeps its width"}, {95, 23, "an icon"}};
  ASSERT_EQ(bar->GetChildCnt(), std::size(want));
  // Each x is the sum of the widths before it: 23, then 23 + 15 = 38, 38 + 15 = 53, 53 + 30 = 83
  // and 83 + 12 = 95.
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(want[i].note);
    EXPECT_EQ(At(i)->X, want[i].x);
    EXPECT_EQ(At(i)->W, want[i].w);
    EXPECT_EQ(At(i)->Row, 0);
    EXPECT_EQ(At(i)->Col, static_cast<int>(i));
  }
}

TEST_F(Toolbar, PaintingSeparatorsBlanksIconsAndHover) {
  bar->SetAtt(u"bclr", u"1,2,3");
  bar->SetAtt(u"clr", u"9,8,7");
  Load(u"<tool name='line'/><tool name=''/><tool name='home'/>");
  LayOut(1000, 30);
  RecordingDevCon dc;
  for (size_t i = 0; i < 3; ++i) At(i)->Paint(0, 0, &dc, 0, 0, 999, 29);
  int dots = 0;
  for (const auto& l : dc.lines) {
    // Picks out the separator's dots: vertical lines one pixel long at x 7, the middle of its 15
    // pixel cell.
    if (!l.horizontal && l.length == 1 && l.x == 7) {
      ++dots;
      EXPECT_EQ((l.r << 16) | (l.g << 8) | l.b, 0x090807) << "in the icon colour";
    }
  }
  EXPECT_EQ(dots, 10) << "ten dots from y 5 to 50";
  int bx, by, bw, bh;
  Base::GetWndBox(At(1), &bx, &by, &bw, &bh);
  EXPECT_EQ(bx, 15);
  EXPECT_EQ(bw, 15) << "a blank cell is narrow";
  int blankFills = 0;
  for (const auto& f : dc.fills) {
    // All three tools paint into one recorder, so fills are sorted by where they start; this keeps
    // those in the blank cell, x 15 to 29.
    if (f.x >= bx && f.x < bx + bw) {
      ++blankFills;
      EXPECT_TRUE(f.x == bx && f.y == by && f.w == bw && f.h == bh && f.brush == u"1,2,3");
    }
  }
  EXPECT_EQ(blankFills, 1) << "a blank cell is its background and nothing else";
  // The home icon's base line H(1, 15, 12), the icon's origin at x + 3, middle of 30 - 6.
  auto hasBase = [&](const RecordingDevCon& d, int x, int y) {
    return std::any_of(d.lines.begin(), d.lines.end(), [&](const RecordingDevCon::Line& l) {
      return l.horizontal && l.length == 12 && l.x == x && l.y == y;
    });
  };
  // The home tool starts at 15 + 15 = 30, which puts the line at x 34 and y 24; under the mouse it
  // moves to 35 and 25.
  EXPECT_TRUE(hasBase(dc, 30 + 3 + 1, 15 - 6 + 15));
  Mouse(At(2), &Base::HandleMouseMove, kMouseMove, 35, 5);
  ASSERT_EQ(At(2)->Hover, 1);
  // A fresh recorder, so that the unshifted line painted before cannot be found again.
  RecordingDevCon lit;
  At(2)->Paint(0, 0, &lit, 0, 0, 999, 29);
  EXPECT_TRUE(hasBase(lit, 30 + 3 + 1 + 1, 15 - 6 + 15 + 1)) << "hover shifts it one pixel";
}

TEST_F(Toolbar, ShortcutFiresOnLettersAndDigitsOnly) {
  // The tools are neither laid out nor under the mouse, so the shortcut depends on the key event
  // alone.
  Load(u"<tool name='s' scut='Ctrl+S' macro='12'/><tool name='f' scut='Ctrl+F5' macro='5'/>"
       u"<tool name='n' scut='Alt+1' macro='7'/>");
  Tool* s = At(0);
  struct Case {
    Tool* tool;
    int key, kind, shift, ctrl, alt;
    bool fires;
    const char* note;
  } cases[] = {
      {s, 'S', kKeyDown, 0, 1, 0, true, "Ctrl+S"},
      {s, 'S', kKeyUp, 0, 1, 0, true, "any kind of key event"},
      {s, 1083, kKeyDown, 0, 1, 0, true, "codes above 1000 lose 1000"},
      {s, 's', kKeyChar, 1, 1, 0, false, "a shifted letter is upper-cased; Shift must match"},
      {s, 'S', kKeyDown, 1, 1, 0, false, "modifiers match exactly"},
      {s, 's', kKeyChar, 0, 1, 0, false, "a lower-case letter without Shift is no key"},
      {s, 17, kKeyDown, 0, 1, 0, false, "Ctrl alone"},
      {At(1), 116, kKeyDown, 0, 1, 0, false, "a function key never fires"},
      {At(2), 3049, kKeySysDown, 0, 0, 1, true, "codes above 3000 lose 3000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // The count grows from case to case, so only the difference shows whether this key fired. The
    // handler's result must agree with it: a key that fires nothing is left for others.
    const size_t before = Fires();
    EXPECT_EQ(Key(c.tool, c.key, c.kind, c.shift, c.ctrl, c.alt), c.fires ? 1 : 0);
    EXPECT_EQ(Fires() - before, c.fires ? 1u : 0u);
  }
}

TEST_F(Toolbar, ActionRunsDialogThenMacroThenScriptAndToggles) {
  // Declared before the page, so the page and its tools are destroyed first, while their window
  // still exists.
  QueueWnd qw;
  qw.SetFocusMark(1);
  FocusRoot page(nullptr, &qw, nullptr, 10, 20);
  qw.root = &page;
  int scriptObject = 0;
  // The address of a local number serves as the script object; it is passed along but never used
  // as one. The two numbers beside it make the 2 at the end of the AddScr record.
  qw.scripts[&page] = {reinterpret_cast<Objeto*>(&scriptObject), {4, 9}};
  GrpTool* b = new GrpTool(page.Evnts, &qw, &page);
  page.InsChild(0, b);
  XmlDct doc;
  ASSERT_TRUE(doc.Parse(u"<t><tool name='x' dialog='dlgPag' macro='31abc' OnMouseL='Pressed'/></t>", 1));
  GrpTool::LoadTools(b, 1, doc.GetChild(0));
  Tool* t = dynamic_cast<Tool*>(b->GetChildAt(0));
  ASSERT_NE(t, nullptr);
  // Drops what loading recorded, so that the list below holds only what Fire causes.
  qw.calls.clear();
  EXPECT_EQ(t->Fire(), 1);
  std::vector<std::u16string> order;
  for (const auto& c : qw.calls) {
    // Keeps the records that start with one of the three names, in the order they came. Other
    // window calls may lie between them without failing the test.
    if (c.rfind(u"OpenDlg", 0) == 0 || c.rfind(u"PostAction", 0) == 0 || c.rfind(u"AddScr", 0) == 0)
      order.push_back(c);
  }
  // The macro "31abc" is posted as 31: the digits in front count and the letters are ignored.
  EXPECT_EQ(order, (std::vector<std::u16string>{u"OpenDlg|dlgPag|(null)|0|null",
                                                u"PostAction|0|31|(null)|(null)|(null)",
                                                u"AddScr|Pressed|2"}));
  EXPECT_EQ(qw.zwnd.Count(RecordingZwnd::kWake), 1) << "the page's window is woken";
  EXPECT_EQ(t->ToggleState, 1);
  // Each run flips the toggle, so the second one brings it back to 0.
  t->Fire();
  EXPECT_EQ(t->ToggleState, 0);
}

TEST_F(Toolbar, HoverCapturesPressAndReleaseFire) {
  Load(u"<tool name='save' macro='3'/><tool name='line'/>");
  LayOut();
  Tool* t = At(0);
  EXPECT_EQ(Mouse(t, &Base::HandleMouseMove, kMouseMove, 5, 5), 1);
  EXPECT_EQ(t->Hover, 1);
  EXPECT_EQ(wnd.captured, t);
  // The tool still holds the mouse, so it gets a move far outside its cell. It drops the highlight
  // and the capture but leaves the event for others.
  EXPECT_EQ(Mouse(t, &Base::HandleMouseMove, kMouseMove, 500, 5), 0) << "leaving is not taken";
  EXPECT_EQ(t->Hover, 0);
  EXPECT_EQ(wnd.releases, 1);
  EXPECT_EQ(Mouse(t, &Base::HandleMouseLDown, kMouseLDown, 5, 5), 1);
  EXPECT_EQ(t->Pressed, 1);
  EXPECT_EQ(Fires(), 0u) << "the press alone runs nothing";
  EXPECT_EQ(Mouse(t, &Base::HandleMouseLUp, kMouseLUp, 5, 5), 1);
  EXPECT_EQ(Fires(), 1u);
  EXPECT_EQ(t->Pressed, 0);
  // No press comes before this release; the tool fires all the same.
  EXPECT_EQ(Mouse(t, &Base::HandleMouseLUp, kMouseLUp, 5, 5), 1);
  EXPECT_EQ(Fires(), 2u) << "every release that reaches the tool";
  // The save icon takes x 0 to 22, so 25 falls on the separator. It takes the move without
  // lighting up.
  EXPECT_EQ(Mouse(At(1), &Base::HandleMouseMove, kMouseMove, 25, 5), 1) << "a separator takes moves";
  EXPECT_EQ(At(1)->Hover, 0);
  // The fixture switches the focus mark on; without it the same move over the tool has no effect
  // on Hover.
  wnd.SetFocusMark(0);
  Mouse(t, &Base::HandleMouseMove, kMouseMove, 5, 5);
  EXPECT_EQ(t->Hover, 0) << "without the keyboard focus nothing lights up";
}

TEST_F(Toolbar, AltReleaseClearsTheHighlight) {
  Load(u"<tool name='save'/><tool name='open'/>");
  LayOut();
  // The second icon starts at x 23, so 30 is on it.
  Mouse(At(1), &Base::HandleMouseMove, kMouseMove, 30, 5);
  ASSERT_EQ(At(1)->Hover, 1);
  TestKeyEvnt alt(18, kKeySysUp);
  // The key goes to the bar and not to the tool, so the bar has to find the highlighted child
  // itself.
  bar->HandleKey(&alt, 0, nullptr);
  EXPECT_EQ(At(1)->Hover, 0);
  EXPECT_EQ(At(1)->Pressed, 0);
  EXPECT_EQ(alt.State, 0) << "the event goes on";
}

TEST_F(Toolbar, PicturesComeFromTheirFolderOrTheServer) {
  Put("img/have.png", "PNG");
  Load(u"<tool name='a' img='_have.png'/><tool name='b' img='_gone.png'/><tool name='c' img='srv.png'/>");
  // Only b and c are asked for. The leading underscore selects the img folder and is not part of
  // the name, so "_gone.png" is requested as "gone.png".
  ASSERT_EQ(wnd.fileReads.size(), 2u) << "a built-in picture found is not asked for";
  EXPECT_EQ(wnd.fileReads[0].name, u"gone.png");
  EXPECT_EQ(wnd.fileReads[0].crc, 0u);
  EXPECT_EQ(wnd.fileReads[1].name, u"srv.png");
  ToolG* c = dynamic_cast<ToolG*>(At(2));
  EXPECT_EQ(c->Img, nullptr);
  // Data under another name is refused, so a reply meant for a different tool does not become this
  // one's picture.
  EXPECT_EQ(c->SetImgData(u"other.png", 3, "abc"), 0);
  EXPECT_EQ(c->SetImgData(u"srv.png", 3, "abc"), 1);
  EXPECT_EQ(dir.Read("temp/srv.png"), "abc");
  EXPECT_NE(c->Img, nullptr) << "loaded again from the temporary folder";
  ToolG* b = dynamic_cast<ToolG*>(At(1));
  EXPECT_EQ(b->SetImgData(u"gone.png", 2, "xy"), 1);
  // The picture defined with an underscore is stored in img, the plain one above in temp.
  EXPECT_EQ(dir.Read("img/gone.png"), "xy");
  // Earlier steps may have released pictures too, so only the growth from here on is checked.
  const int released = tw.released;
  // Loading without clearing finds b by its name and changes it in place, so the pointer still
  // holds; the empty img takes its picture away.
  Load(u"<tool name='b' img=''/>", 0);
  EXPECT_EQ(b->Img, nullptr);
  EXPECT_EQ(tw.released, released + 1) << "the old picture is released";
}

}  // namespace
