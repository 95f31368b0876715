// The table's keys and clicks through the real host: events queued on a window whose page,
// built by the element factory, holds a "tbl" hosted by ZOtbl.so; one window step at a
// time, scripts queued for the page and run by the step, as the program serves them.
#include <string>
#include <vector>

#include "support/LivePagWnd.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingMnjScr.h"
#include "support/XmlTree.h"
#include "tests/controls_table/TblHostFixture.h"
#include "tests/controls_table/TblPeek.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/xml/XmlDct.h"

namespace {

using Texts = std::vector<std::u16string>;

enum : int { kVkUp = 38, kVkDown = 40, kVkDel = 46 };
constexpr int kPageW = 600, kPageH = 400;

class TblInputHostTest : public TblHostTest {
protected:
  void SetUp() override {
    TblHostTest::SetUp();
    Frn().scr = &mgr;
    wnd.pageInput = true;
  }
  // The page goes before the library its table came from.
  void TearDown() override {
    Drop();
    TblHostTest::TearDown();
  }
  void Drop() {
    wnd.root = nullptr;
    if (pag) pag->DelScrObjs();
    pag = nullptr;
    root_.reset();
  }

  // A page holding the table, with the rows a = Alpha, Beta, bed, in a window root that has
  // the keyboard focus; laid out and painted once, so that the table has measured its rows;
  // the table focused unless told not to.
  void Make(const std::u16string& tbl, bool focus = true) {
    Drop();
    root_ = std::make_unique<LivePagRoot>(&wnd);
    XmlDct doc;
    ASSERT_TRUE(doc.Parse((u"<pag dim='0,0,10,20'>" + tbl + u"</pag>").c_str(), 1));
    pag = new PagZ(0, nullptr, &wnd, root_.get());
    root_->InsChild(0, pag);
    pag->LoadXml(doc.GetChild(0), 0);
    pag->ScrObj = reinterpret_cast<Objeto*>(0x5C12);  // calls of the page queue for it
    wnd.root = root_.get();
    wnd.SetFocusMark(1);
    host = FirstHost(pag);
    ASSERT_NE(host, nullptr);
    ctl = host->GetCtl();
    ASSERT_NE(ctl, nullptr);
    XmlPtr data(LinkedXml().NvoElm());
    ASSERT_TRUE(ParseInto(data.get(), u"<d><r a='Alpha' b='1'/><r a='Beta' b='2'/><r a='bed' b='3'/></d>"));
    ctl->SetValXml(data.get());
    root_->W = pag->W = kPageW;
    root_->H = pag->H = kPageH;
    RecordingDevCon dc;
    pag->Layout(&dc);
    pag->Paint(0, 0, &dc, 0, 0, kPageW, kPageH);
    if (focus) {
      static_cast<ObjBs*>(host)->SetFocus();
      host->SetFocus(1, 0, 0);
      ASSERT_EQ(static_cast<ObjBs*>(host)->IsFocused(), 1);
    }
    mgr.execs.clear();
  }

  // What one event did: how often the window served it before it was finished, and the
  // scripts that ran meanwhile, in their order.
  struct Served {
    int deliveries = 0;
    Texts scripts;
  };
  // Steps the window until its queue is empty (a bound of 12 steps: a hang fails).
  Served Run(const char* service) {
    const size_t served0 = wnd.CallsOf(service).size(), execs0 = mgr.execs.size();
    for (int i = 0; i < 12 && wnd.GetEvnts()->GetFirst(); ++i) {
      int result = -1;
      wnd.OnUser(&result, 0, 0);
    }
    EXPECT_EQ(wnd.GetEvnts()->GetFirst(), nullptr) << "every event finished";
    Served s;
    s.deliveries = static_cast<int>(wnd.CallsOf(service).size() - served0);
    for (size_t i = execs0; i < mgr.execs.size(); ++i) s.scripts.push_back(mgr.execs[i].call);
    return s;
  }
  Served Key(int code, int kind, int shift = 0, int ctrl = 0) {
    wnd.GetEvnts()->AddKey(code, kind, shift, ctrl, 0);
    return Run("OnKeyEvnt");
  }
  void Type(const char* text) {
    for (const char* c = text; *c; ++c) Key(*c, kKeyChar);
  }
  Served Mouse(int kind, int x, int y) {
    wnd.GetEvnts()->AddMouse(kind, x, y, 0, 0, 0);
    return Run("OnMouseEvnt");
  }
  // A point inside display column c and display row r (0: the captions and the header).
  int X(int c) {
    int px = 0;
    static_cast<ObjBs*>(host)->GetPaintDim(nullptr, nullptr, &px, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return px + Field(ctl, TblPeek::kFrameLeft) + ctl->GetColsWidth(0, c) + 2;
  }
  int Y(int r) {
    int py = 0;
    static_cast<ObjBs*>(host)->GetPaintDim(nullptr, nullptr, nullptr, &py, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return py + Field(ctl, TblPeek::kFrameTop) + ctl->GetRowsHeight(0, r) + 2;
  }
  int Row() { return Field(ctl, TblPeek::kCurRow); }
  int Col() { return Field(ctl, TblPeek::kCurCol); }
  std::u16string Stored(const zchar* key, const zchar* col) {
    EXml* r = Store(ctl, TblPeek::kRows)->GetChild(key, 0, 0, 0);
    const zchar* v = r ? r->GetAttValOrNull(col) : nullptr;
    return v ? v : u"(null)";
  }

  RecordingMnjScr mgr;
  std::unique_ptr<LivePagRoot> root_;
  PagZ* pag = nullptr;  // owned by root_
  ObjetoX* host = nullptr;
  BotonVrt* ctl = nullptr;
};

// ---- Keys ------------------------------------------------------------------------------------

// The deliveries are those of the key copy's stages: the script that Ctrl+Delete starts runs
// between the first and the second, and the key finishes at the last one only.
TEST_F(TblInputHostTest, CtrlDeleteRunsItsScriptBetweenTheDeliveries) {
  struct Case {
    const char16_t* atts;
    int deliveries;
    Texts scripts;
    const char16_t* first;
    const char* note;
  };
  const Case cases[] = {
      {u"OnCtrDel='Del()'", 3, {u"Del()"}, u"Beta", "the script first, the row on re-delivery"},
      {u"", 2, {}, u"Beta", "without it the row goes in the first delivery"},
      {u"insdel='N'", 1, {}, u"Alpha", "insdel N: nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Make(u"<tbl " + std::u16string(c.atts) + u"><col id='a'/><col id='b'/></tbl>");
    const Served s = Key(kVkDel, kKeyDown, 0, 1);
    EXPECT_EQ(s.deliveries, c.deliveries);
    EXPECT_EQ(s.scripts, c.scripts);
    EXPECT_EQ(Stored(u"0", u"a"), c.first);
    EXPECT_EQ(Row(), 0);
    EXPECT_EQ(Col(), 0);
  }
}

TEST_F(TblInputHostTest, TypedLettersSearchAReadOnlyColumn) {
  Make(u"<tbl><col id='a' modify='N'/><col id='b'/></tbl>");
  const struct {
    char code;
    int row;
  } steps[] = {{'b', 1}, {'e', 1}, {'d', 2}, {'x', 2}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.code);
    EXPECT_EQ(Key(s.code, kKeyChar).deliveries, 1);
    EXPECT_EQ(Row(), s.row);
  }
  win.calls.clear();
  for (int i = 0; i < 4; ++i) Key(8, kKeyChar);
  EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep), 0);
  Key(8, kKeyChar);
  EXPECT_EQ(win.Count(RecordingMnjWin::kPlayBeep), 1) << "the fifth Backspace beeps";
  EXPECT_TRUE(mgr.execs.empty());
}

// Typed into the host's own editor, then Enter with "ActiveEnter".
TEST_F(TblInputHostTest, ActiveEnterCommitsThenMovesOrRunsOnEnterTwice) {
  struct Case {
    const char16_t* atts;
    int posByScr;
    int deliveries;
    Texts scripts;
    int col;
    const char* note;
  };
  const Case cases[] = {
      {u"", 0, 1, {}, 1, "no OnEnter: committed, the next column"},
      {u"OnEnter='Ent()'", 0, 2, {u"Ent()", u"Ent()"}, 0, "the exit script, then the Enter script; no move"},
      {u"", 1, 1, {}, 0, "positioned by a script: only the commit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Make(u"<tbl ActiveEnter='Y' " + std::u16string(c.atts) + u"><col id='a'/><col id='b'/></tbl>");
    pag->PosByScr = c.posByScr;
    Type("new");
    const Served s = Key(13, kKeyChar);
    EXPECT_EQ(s.deliveries, c.deliveries);
    EXPECT_EQ(s.scripts, c.scripts);
    EXPECT_EQ(Stored(u"0", u"a"), u"new");
    EXPECT_EQ(Row(), 0);
    EXPECT_EQ(Col(), c.col);
  }
}

// The edit-left mark lives on the control's copy of the window's key: set when the exit
// script kept the key, read when it comes back, where auto append adds a row.
TEST_F(TblInputHostTest, AKeyKeptByAnExitScriptComesBackMarkedAndAppendsARow) {
  Make(u"<tbl OnChange='Chg()'><col id='a'/><col id='b'/></tbl>");
  const int last = Field(ctl, TblPeek::kRowCount) - 1;  // the appendable row
  Field(ctl, TblPeek::kCurRow) = last;
  Type("n");
  const Served s = Key(kVkDown, kKeyDown);
  EXPECT_EQ(s.deliveries, 2);
  EXPECT_EQ(s.scripts, Texts{u"Chg()"});
  EXPECT_EQ(Field(ctl, TblPeek::kRowCount), last + 2) << "the row after the current one";
  EXPECT_EQ(Row(), last + 1);

  // The same on the window's own key class, without the host in between.
  Make(u"<tbl OnChange='Chg()'><col id='a'/><col id='b'/></tbl>");
  Field(ctl, TblPeek::kCurRow) = last;
  Type("n");
  VnEvntK2 src(kVkDown, kKeyDown, 0, 0, 0);
  VnEvntK* copy = src.GetCopy();
  ctl->OnKey(copy, 0, nullptr);
  ASSERT_EQ(copy->Keep, 1) << "kept for the exit script";
  EXPECT_EQ(copy->Flags[0], 1) << "the edit-left mark";
  EXPECT_EQ(src.GetCopy(), copy) << "the copy stays while its source does";
  ctl->OnKey(copy, 0, nullptr);
  EXPECT_EQ(Field(ctl, TblPeek::kRowCount), last + 2);
}

// ---- Mouse -------------------------------------------------------------------------------------

// The host runs the table's own "OnMouseL" after the press; the table adds none of its own,
// whether the click also had to focus the table first or not.
TEST_F(TblInputHostTest, AHeaderClickQueuesTheTablesScriptOnce) {
  for (bool focused : {true, false}) {
    SCOPED_TRACE(focused ? "focused" : "focused by the click");
    Make(u"<tbl OnMouseL='TL()'><col id='a'/><col id='b'/></tbl>", focused);
    Field(ctl, TblPeek::kCurRow) = 1;
    const Served s = Mouse(kMouseLDown, X(2), Y(0));
    EXPECT_EQ(s.scripts, Texts{u"TL()"});
    EXPECT_EQ(Row(), 1) << "a header click keeps the row";
    EXPECT_EQ(Col(), 1);
  }
}

TEST_F(TblInputHostTest, ARightClickSortsUnlessTheTableHasItsScript) {
  Make(u"<tbl OnMouseR='R()'><col id='a'/><col id='b'/></tbl>");
  Served s = Mouse(kMouseRDown, X(1), Y(2));
  EXPECT_EQ(s.scripts, Texts{u"R()"});
  EXPECT_EQ(Stored(u"0", u"a"), u"Alpha") << "no sort";
  EXPECT_EQ(Row(), 1);
  Make(u"<tbl><col id='a'/><col id='b'/></tbl>");
  s = Mouse(kMouseRDown, X(1), Y(2));
  EXPECT_TRUE(s.scripts.empty());
  EXPECT_EQ(Stored(u"1", u"a"), u"bed") << "sorted without case: Alpha, bed, Beta";
}

}  // namespace
