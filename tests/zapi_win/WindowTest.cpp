// Platform windows: kinds, geometry, closing and destruction, timers, carets, painting, MDI.
#include <gdk/gdk.h>

#include <cstdlib>
#include <cstring>

#include "WinTest.h"
#include "draw/DevCon.h"
#include "win/Menu.h"
#include "zapi/win/KeyMap.h"
#include "zapi/win/WndProc.h"
#include "support/ScreenPixel.h"

namespace {

using S = RecordingVntZ;

// The cast is not checked at run time. It reaches the Zwnd2 members the tests need beyond the
// interface, such as Kind, Widget and OwnTop.
Zwnd2* Z(Zwnd* w) { return static_cast<Zwnd2*>(w); }

// Four numbers compared as a whole. Mostly x, y, width and height, but the paint and placement
// tests store left, top, right and bottom in the same fields.
struct Rect {
  int x, y, w, h;
  bool operator==(const Rect&) const = default;
};
// Lets a failed comparison print readable numbers. A rectangle of edges prints in the same form,
// so (30,40 330x240) from a placement check means right 330 and bottom 240.
std::ostream& operator<<(std::ostream& o, const Rect& r) {
  return o << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
}

// Gives the rectangle as GetDim reports it, with width and height one more than the size asked
// for: a window made 300 by 200 reads 301 by 201.
Rect DimOf(Zwnd* w) {
  Rect r{};
  w->GetDim(&r.x, &r.y, &r.w, &r.h);
  return r;
}

// GetClientDim fills in only a size, so x and y stay 0 and expected values are written {0, 0, w,
// h}. No 1 is added here, unlike in DimOf.
Rect ClientOf(Zwnd* w) {
  Rect r{};
  w->GetClientDim(&r.w, &r.h);
  return r;
}

// The colour of one pixel of a window's client area as the screen shows it.
guint32 PixelAt(Zwnd2* w, int x, int y) { return WindowPixel(gtk_widget_get_window(w->Widget()), x, y); }

class WindowTest : public WinTest {};

// ---- Creation ------------------------------------------------------------------------------

TEST_F(WindowTest, Creation_EveryKindGetsItsNativeWindowAndKindCode) {
  Zwnd* frame = mgr_->NvoVntFrm(0, u"frame", 10, 10, 400, 300, nullptr, NewSink(), nullptr);
  // The MDI client area has to exist before the table below makes its MDI child.
  ASSERT_TRUE(frame->NvoMdiArea());
  Zwnd* popup = mgr_->NvoVntPopup(u"popup", 20, 20, 200, 150, NewSink(), frame);
  struct Row {
    Zwnd* wnd;
    int kind;
    const char* note;
  };
  // The entries of a braced list are evaluated in order, so the windows are made from top to
  // bottom. Kind codes are shared: frame, bare popup and child popup all give 0, toolbar and tree
  // both give 7.
  const Row rows[] = {
      {frame, 0, "frame"},
      {mgr_->NvoVntBare(u"bare", 0, 0, 50, 50, NewSink(), frame), 0, "bare popup"},
      {popup, 1, "popup"},
      {mgr_->NvoVntTool(u"tool", 0, 0, 50, 50, NewSink(), frame), 1, "tool window"},
      {mgr_->NvoVntChild(u"child", 0, 0, 50, 50, NewSink(), popup), 1, "child of the manager"},
      {frame->NvoVntMdi(u"mdi", 0, 0, 100, 100, NewSink()), 2, "MDI child"},
      {popup->NvoChild(0, 0, 20, 20, NewSink()), 3, "plain child"},
      {popup->NvoChildLite(0, 0, 20, 20, NewSink()), 3, "light child"},
      {popup->NvoChildPopup(0, 0, 20, 20, 0, NewSink()), 0, "child popup"},
      {popup->NvoEdt(u"text", 0, 0, 0, 80, 20, 0, NewSink()), 4, "edit"},
      {popup->NvoStsBar(NewSink()), 4, "status bar"},
      {popup->NvoScrollBar(1, 0, 0, 20, 100, NewSink()), 5, "scroll bar"},
      {popup->NvoToolBar(NewSink()), 7, "toolbar"},
      {popup->NvoTree(0, 0, 100, 100, NewSink()), 7, "tree view"},
      {popup->NvoBtn(0, u"OK", 0, 0, 60, 24, NewSink()), 9, "button"},
      {popup->NvoUpDown(0, 0, 16, 24, NewSink()), 9, "up-down"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    ASSERT_NE(r.wnd, nullptr);
    EXPECT_NE(r.wnd->GetHnd(), nullptr);
    EXPECT_EQ(Z(r.wnd)->Kind(), r.kind);
  }
  // Index 9 is the edit, counting from 0. A row added above it moves the index.
  Zwnd* edt = rows[9].wnd;
  Zwnd* hdr = edt->NvoHdr(NewSink());
  ASSERT_NE(hdr, nullptr) << "laid out over the edit's parent";
  EXPECT_EQ(Z(hdr)->Kind(), 8);
  Zwnd* lone = mgr_->NvoVntPopup(u"lone", 0, 0, 50, 50, NewSink(), nullptr);
  // Can live on the stack because the call is expected to make no window, so nothing keeps a
  // pointer to it.
  RecordingVntZ hdrSink;
  EXPECT_EQ(lone->NvoHdr(&hdrSink), nullptr) << "a top level has no parent to lay it out over";
}

TEST_F(WindowTest, Creation_FailedNativeWindowsActOnNothing) {
  // A failed creation still returns an object, not null. It has no handle and its calls answer 0,
  // so callers can go on without checking each one.
  Zwnd* orphan = mgr_->NvoVntChild(u"child", 0, 0, 50, 50, NewSink(), nullptr);
  EXPECT_EQ(orphan->GetHnd(), nullptr) << "a child needs a parent";
  EXPECT_EQ(orphan->SetDim(0, 0, 10, 10), 0);
  EXPECT_EQ(orphan->Show(1), 0);
  EXPECT_EQ(orphan->StartTimer(4, 10), 0);
  // Failure passes down: a child asked of a window without a handle is again an object without a
  // handle.
  EXPECT_EQ(orphan->NvoChild(0, 0, 5, 5, NewSink())->GetHnd(), nullptr);
  Zwnd* noArea = mgr_->NvoVntFrm(0, u"f", 0, 0, 100, 100, nullptr, NewSink(), nullptr);
  // The area is held in process-wide state, so one left by another frame would let the creation
  // below succeed. It is destroyed first if there is one.
  if (Ctx().mdiArea) gtk_widget_destroy(Ctx().mdiArea);
  EXPECT_EQ(noArea->NvoVntMdi(u"m", 0, 0, 10, 10, NewSink())->GetHnd(), nullptr)
      << "an MDI child needs the MDI client area";

  // A copy of the class table, put back at the end because later windows of the process need it.
  // The check in between is an EXPECT, which does not return early and so cannot skip the
  // restoring.
  auto saved = Ctx().classes;
  Ctx().classes.clear();
  EXPECT_EQ(mgr_->NvoVntPopup(u"p", 0, 0, 10, 10, NewSink(), nullptr)->GetHnd(), nullptr)
      << "an unregistered class makes no window";
  Ctx().classes = saved;
}

// ---- Geometry ------------------------------------------------------------------------------

TEST_F(WindowTest, Geometry_ScreenRectanglesAreInclusive) {
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 100, 120, 300, 200, NewSink(), nullptr);
  // The window covers x 100 to 400 when both ends are counted, hence 301 for a width of 300.
  // GetSize and GetClientDim below give the plain 300 by 200.
  EXPECT_EQ(DimOf(popup), (Rect{100, 120, 301, 201}));
  int w = 0, h = 0;
  popup->GetSize(&w, &h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  EXPECT_EQ(ClientOf(popup), (Rect{0, 0, 300, 200}));
  Zwnd* child = popup->NvoChild(10, 20, 100, 50, NewSink());
  // Parent origin plus child offset: 100 + 10 = 110 and 120 + 20 = 140. The size gets the same
  // extra 1 as a top level.
  EXPECT_EQ(DimOf(child), (Rect{110, 140, 101, 51})) << "children in screen coordinates";

  ASSERT_TRUE(ShowAndFocus(Z(popup)));
  RunFor(50);
  EXPECT_EQ(DimOf(popup), (Rect{100, 120, 301, 201})) << "the shown window kept its place";
  int ox = 0, oy = 0;
  // Asks GDK for the same origin, so the computed position is checked against the real window and
  // not only against itself.
  gdk_window_get_origin(gtk_widget_get_window(Z(child)->Widget()), &ox, &oy);
  EXPECT_EQ(ox, 110);
  EXPECT_EQ(oy, 140);

  int wx, wy, ww, wh;
  int r = popup->GetWorkArea(&wx, &wy, &ww, &wh);
  GdkRectangle area;
  // (250, 220) is the middle of the popup: 100 + 150 and 120 + 100. It picks the monitor whose
  // work area is compared, and that size too is reported with 1 added.
  gdk_monitor_get_workarea(gdk_display_get_monitor_at_point(gdk_display_get_default(), 250, 220), &area);
  EXPECT_EQ(ww, area.width + 1);
  EXPECT_EQ(wh, area.height + 1);
  EXPECT_EQ(r, wh);
}

TEST_F(WindowTest, Geometry_MovingAndSizingTellsTheOwner) {
  auto* sink = NewSink();
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 10, 10, 300, 200, sink, nullptr);
  ASSERT_TRUE(ShowAndFocus(Z(popup)));
  // Showing the window may have reported sizes already; only those caused by the calls below
  // should count.
  sink->Clear();
  EXPECT_EQ(popup->SetDim(50, 60, 400, 250), 1);
  // Checked before the main loop runs again, so the owner must have been told from inside SetDim.
  ASSERT_EQ(sink->Count(S::kOnSize), 1);
  EXPECT_EQ(sink->Of(S::kOnSize)[0].c, MakeLParam(400, 250)) << "the new client size";
  EXPECT_EQ(DimOf(popup), (Rect{50, 60, 401, 251}));
  // Gives GTK's own size event time to arrive. It repeats a size the owner already knows and must
  // not lead to a second OnSize.
  RunFor(100);
  EXPECT_EQ(sink->Count(S::kOnSize), 1) << "GTK's answer to our own request is no news";
  EXPECT_EQ(DimOf(popup), (Rect{50, 60, 401, 251}));

  sink->Clear();
  popup->SetDimEx(70, 80, 400, 250, 0, 1, 0);
  EXPECT_EQ(sink->Count(S::kOnSize), 0) << "a move alone keeps the size";
  EXPECT_EQ(DimOf(popup), (Rect{70, 80, 401, 251}));
}

// The X window's size as an outside program reads it; (0, 0) when xwininfo has no answer.
Rect XSizeOf(Zwnd2* w) {
  // The main loop has to keep running while xwininfo asks about a window of this same process,
  // hence the served form.
  std::string out = RunToolServed({"xwininfo", "-id", std::to_string(XidOf(w))});
  Rect r{};
  auto field = [&](const char* name) {
    size_t at = out.find(name);
    // atoi skips the blanks after the label and stops at the first character that is no digit, so
    // "Width: 180" gives 180. A missing label gives 0.
    return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + std::strlen(name));
  };
  r.w = field("Width:");
  r.h = field("Height:");
  return r;
}

// A tool window has no sizing frame, but it has the size it is given, at creation and on
// every later sizing.
TEST_F(WindowTest, Geometry_ToolWindowsTakeTheSizeTheyAreGiven) {
  if (!HaveTool("xwininfo")) GTEST_SKIP() << "xwininfo is missing";
  Zwnd2* tool = Z(mgr_->NvoVntTool(u"tool", 60, 70, 180, 120, NewSink(), nullptr));
  ASSERT_TRUE(ShowAndFocus(tool));
  RunFor(50);
  // The X server counts plain pixels, so this is 180 by 120 where DimOf would say 181 by 121.
  EXPECT_EQ(XSizeOf(tool), (Rect{0, 0, 180, 120})) << "as created";
  EXPECT_EQ(ClientOf(tool), (Rect{0, 0, 180, 120}));

  EXPECT_EQ(tool->SetDim(60, 70, 260, 140), 1);
  RunFor(100);
  EXPECT_EQ(XSizeOf(tool), (Rect{0, 0, 260, 140})) << "after SetDim";
  std::string hints = RunToolServed({"xprop", "-id", std::to_string(XidOf(tool)), "WM_NORMAL_HINTS"});
  // Equal minimum and maximum sizes are what keeps the user from resizing the window. They must
  // follow each SetDim, or the window manager would hold the window at its former size.
  EXPECT_NE(hints.find("minimum size: 260 by 140"), std::string::npos) << hints;
  EXPECT_NE(hints.find("maximum size: 260 by 140"), std::string::npos) << "no sizing frame";
  EXPECT_EQ(DimOf(tool), (Rect{60, 70, 261, 141}));

  // Shrinking is checked apart from growing because it needs the minimum lowered: with 260 by 140
  // left in the hints, 90 by 50 could not take effect.
  EXPECT_EQ(tool->SetDim(60, 70, 90, 50), 1);
  RunFor(100);
  EXPECT_EQ(XSizeOf(tool), (Rect{0, 0, 90, 50})) << "smaller again";
  EXPECT_EQ(ClientOf(tool), (Rect{0, 0, 90, 50}));
}

TEST_F(WindowTest, Geometry_PlacementKeepsTheRestoredRectangle) {
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 30, 40, 300, 200, NewSink(), nullptr);
  ASSERT_TRUE(ShowAndFocus(Z(popup)));
  int m, l, t, r, b;
  ASSERT_TRUE(popup->GetPlace(&m, &l, &t, &r, &b));
  EXPECT_EQ(m, 0);
  // GetPlace gives edges, not a size: 30 + 300 = 330 and 40 + 200 = 240, without the extra 1 that
  // GetDim adds.
  EXPECT_EQ((Rect{l, t, r, b}), (Rect{30, 40, 330, 240})) << "right and bottom exclusive";

  popup->Show(2);
  EXPECT_EQ(popup->IsMax(), 1);
  popup->GetPlace(&m, &l, &t, &r, &b);
  EXPECT_EQ(m, 1);
  EXPECT_EQ((Rect{l, t, r, b}), (Rect{30, 40, 330, 240})) << "the restored one, not the maximized";

  // A first argument of 0 does not restore a maximized window. The new rectangle is only stored
  // and takes effect when Show(3) restores it, as 205 - 5 + 1 = 201 by 106 - 6 + 1 = 101.
  popup->SetPlace(0, 5, 6, 205, 106);
  EXPECT_EQ(popup->IsMax(), 1) << "the maximized state is kept";
  popup->Show(3);
  EXPECT_EQ(popup->IsMax(), 0);
  EXPECT_EQ(DimOf(popup), (Rect{5, 6, 201, 101}));

  // A first argument of 1 maximizes a window that was not, and the rectangle passed with it
  // becomes the one to restore later.
  popup->SetPlace(1, 10, 20, 110, 120);
  EXPECT_EQ(popup->IsMax(), 1);
  popup->GetPlace(&m, &l, &t, &r, &b);
  EXPECT_EQ((Rect{l, t, r, b}), (Rect{10, 20, 110, 120}));
}

TEST_F(WindowTest, Geometry_OffScreenWindowsComeBackIntoTheWorkArea) {
  // Wholly off screen to the upper left: the right edge is at -900 + 300 = -600. Such a window
  // goes to the top left corner of the work area with its size unchanged.
  Zwnd* popup = mgr_->NvoVntPopup(u"p", -900, -700, 300, 200, NewSink(), nullptr);
  EXPECT_EQ(popup->FitWorkArea(), 1);
  int wx, wy, ww, wh;
  popup->GetWorkArea(&wx, &wy, &ww, &wh);
  EXPECT_EQ(DimOf(popup), (Rect{wx, wy, 301, 201}));

  popup->SetDim(5000, 10, 300, 200);
  popup->FitWorkArea();
  // ww is one more than the real width, so 1 comes off again before the window's 300. On a work
  // area from 0 and 1280 wide, ww is 1281 and x becomes 980.
  EXPECT_EQ(DimOf(popup).x, wx + ww - 1 - 300) << "the right edge on the work area's";

  Zwnd* seen = mgr_->NvoVntPopup(u"q", -100, 10, 300, 200, NewSink(), nullptr);
  // From -100 to 200 the window still shows 200 pixels, so it is left alone. From -400 to -100
  // nothing shows, and SetDimEx itself moves it back without a call to FitWorkArea.
  seen->SetDimEx(-100, 10, 300, 200, 0, 1, 0);
  EXPECT_EQ(DimOf(seen).x, -100) << "a window partly on screen stays where it is";
  seen->SetDimEx(-400, 10, 300, 200, 0, 1, 0);
  EXPECT_EQ(DimOf(seen).x, wx) << "one wholly off screen is moved back";
}

TEST_F(WindowTest, Geometry_ADisplayChangeBringsLostWindowsBack) {
  Zwnd* lost = mgr_->NvoVntPopup(u"lost", -900, -700, 300, 200, NewSink(), nullptr);
  Zwnd* kept = mgr_->NvoVntPopup(u"kept", 100, 100, 300, 200, NewSink(), nullptr);
  // Emitted by hand instead of changing the display. Handlers run inside the emission, so the
  // positions can be read at once without running the loop.
  g_signal_emit_by_name(gdk_screen_get_default(), "monitors-changed");
  int wx, wy, ww, wh;
  lost->GetWorkArea(&wx, &wy, &ww, &wh);
  EXPECT_EQ(DimOf(lost).x, wx);
  EXPECT_EQ(DimOf(lost).y, wy);
  EXPECT_EQ(DimOf(kept), (Rect{100, 100, 301, 201}));
}

TEST_F(WindowTest, Show_ModesAndPreviousVisibility) {
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 100, 100, NewSink(), nullptr);
  GtkWidget* top = GTK_WIDGET(Z(popup)->OwnTop());
  EXPECT_FALSE(gtk_widget_get_visible(top)) << "the manager's windows are shown by their owners";
  // Show answers whether the window was visible before the call, not whether the call worked: 0
  // for the first showing, then 1 for the repeat and 1 again for the hiding.
  EXPECT_EQ(popup->Show(1), 0);
  EXPECT_TRUE(gtk_widget_get_visible(top));
  EXPECT_EQ(popup->Show(1), 1);
  EXPECT_EQ(popup->Show(0), 1);
  EXPECT_FALSE(gtk_widget_get_visible(top)) << "0 hides";
  Zwnd* child = popup->NvoChild(0, 0, 10, 10, NewSink());
  EXPECT_TRUE(gtk_widget_get_visible(Z(child)->Widget())) << "plain children are shown";
  Zwnd* bar = popup->NvoScrollBar(0, 0, 0, 100, 20, NewSink());
  EXPECT_FALSE(gtk_widget_get_visible(Z(bar)->Widget())) << "the scroll bar is made hidden";
}

TEST_F(WindowTest, Frame_MenuBarTakesPartOfTheOuterSize) {
  Menu* menu = mgr_->NvoMenu(0, 0);
  menu->AddItemKey(u"File", 'F', nullptr);
  // The size given is that of the whole frame. The menu bar takes its height out of the 300, so
  // the client area is lower while GetDim still reports the full 301.
  TestFrame f(mgr_.get(), u"f", 0, 0, 400, 300, menu);
  Zwnd* frame = f.wnd;
  Rect c = ClientOf(frame);
  EXPECT_EQ(c.w, 400);
  EXPECT_GT(c.h, 0);
  EXPECT_LT(c.h, 300) << "the menu bar is outside the client area";
  EXPECT_EQ(DimOf(frame), (Rect{0, 0, 401, 301}));
  mgr_->DelMenu(menu);
}

// ---- Closing and destruction ---------------------------------------------------------------

TEST_F(WindowTest, Close_NonZeroFromOnCloseKeepsTheWindow) {
  bool deleted = false;
  auto* sink = NewSink(&deleted);
  sink->closeResult = 1;
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 100, 100, sink, nullptr);
  ASSERT_TRUE(ShowAndFocus(Z(popup)));
  // The request is only queued here and reaches OnClose once the loop runs, hence the wait.
  gtk_window_close(Z(popup)->OwnTop());
  ASSERT_TRUE(RunUntil([&] { return sink->Count(S::kOnClose) == 1; }));
  // A wrong destruction could come after the callback, so the loop runs a little longer before the
  // window is found still there.
  RunFor(30);
  EXPECT_NE(popup->GetHnd(), nullptr);
  EXPECT_EQ(sink->Count(S::kOnDestroy), 0);

  sink->closeResult = 0;
  gtk_window_close(Z(popup)->OwnTop());
  ASSERT_TRUE(RunUntil([&] { return deleted; })) << "closed: destroyed, and its sink deleted";
  EXPECT_EQ(popup->GetHnd(), nullptr);
  // Closing destroys the native window, not the object. The object stays, with a null handle,
  // until the manager deletes it.
  mgr_->DelVnt(popup);
}

TEST_F(WindowTest, Close_FrameEndsTheMessageLoopAndKeepsItsSink) {
  bool deleted = false;
  auto* sink = NewSink(&deleted);
  Zwnd* frame = mgr_->NvoVntFrm(0, u"f", 0, 0, 200, 100, nullptr, sink, nullptr);
  frame->Show(1);
  // RunMsgLoop does not return until the frame is gone, so the close has to come from a timer
  // inside the loop. G_SOURCE_REMOVE makes it fire once.
  g_timeout_add(50, [](gpointer top) { gtk_window_close(GTK_WINDOW(top)); return G_SOURCE_REMOVE; },
                Z(frame)->OwnTop());
  EXPECT_EQ(mgr_->RunMsgLoop(), 0);
  EXPECT_EQ(sink->Count(S::kOnDestroy), 1);
  EXPECT_FALSE(deleted) << "the framework deletes its frame itself";
  EXPECT_EQ(frame->GetHnd(), nullptr);
  // The window object goes before its sink, so nothing can call the sink after it is deleted.
  mgr_->DelVnt(frame);
  delete sink;

  auto* earlySink = NewSink();
  Zwnd* early = mgr_->NvoVntFrm(0, u"f", 0, 0, 200, 100, nullptr, earlySink, nullptr);
  // The destruction comes before any loop is there to be ended. It has to be remembered, or
  // RunMsgLoop would wait for a frame that no longer exists.
  early->CloseHnd();
  EXPECT_EQ(mgr_->RunMsgLoop(), 0) << "a frame destroyed before the loop ends it at once";
  mgr_->DelVnt(early);
  delete earlySink;
}

TEST_F(WindowTest, Close_CloseVntDetachesAllButKindZero) {
  bool popupGone = false, bareGone = false;
  auto* popupSink = NewSink(&popupGone);
  auto* bareSink = NewSink(&bareGone);
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 100, 100, popupSink, nullptr);
  Zwnd* bare = mgr_->NvoVntBare(u"b", 0, 0, 100, 100, bareSink, nullptr);
  // A popup has kind 1, so it is cut off from its owner first and then closed. The owner hears
  // nothing and stays the test's to delete.
  mgr_->CloseVnt(popup);
  EXPECT_EQ(popup->GetHnd(), nullptr);
  EXPECT_FALSE(popupGone) << "a detached window does not call or delete its owner";
  EXPECT_EQ(popupSink->Count(S::kOnDestroy), 0);
  mgr_->CloseVnt(bare);
  EXPECT_TRUE(bareGone) << "a bare popup stays attached: destroyed, it deletes its owner";
  mgr_->CloseVnt(bare);  // nothing left to close
  mgr_->DelVnt(popup);
  mgr_->DelVnt(bare);
  // Only this sink is left to delete; the bare popup's sink went with its window.
  delete popupSink;
}

// Owners delete their platform window while it is being destroyed: from the destruction
// callback, or from their own destructor, which the window runs last.
TEST_F(WindowTest, Destroy_OwnerMayDeleteItsWindowWhileItIsDestroyed) {
  struct Owner : RecordingVntZ {
    using RecordingVntZ::RecordingVntZ;
    MnjWin* mgr = nullptr;
    Zwnd* wnd = nullptr;  // deleted by the destructor when still set
    ~Owner() override {
      if (wnd) mgr->DelVnt(wnd);
    }
  };
  // In the first pass the callback deletes the window and clears wnd, so the destructor finds
  // nothing to do. In the second the callback does nothing and the destructor deletes it.
  for (bool fromCallback : {true, false}) {
    SCOPED_TRACE(fromCallback ? "from OnDestroy" : "from the owner's destructor");
    bool gone = false;
    auto* owner = new Owner(&gone);
    owner->mgr = mgr_.get();
    owner->wnd = mgr_->NvoVntBare(u"b", 0, 0, 50, 50, owner, nullptr);
    if (fromCallback) {
      owner->onAny = [owner](const VntCall& c) {
        if (c.slot == S::kOnDestroy) {
          owner->mgr->DelVnt(owner->wnd);
          owner->wnd = nullptr;
        }
      };
    }
    // The window object is asked to go while this call is still running on it, so the deletion
    // must not pull it away before the destruction is finished. Afterwards only the local flag is
    // read, since owner is gone too.
    owner->wnd->CloseHnd();
    EXPECT_TRUE(gone) << "the owner was deleted once, after its window";
  }
}

TEST_F(WindowTest, Callbacks_ExceptionsAreDropped) {
  bool deleted = false;
  auto* sink = NewSink(&deleted);
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 100, 100, sink, nullptr);
  sink->throwOnCall = true;
  // Normally 1 keeps the window open. Since the callback throws before its answer counts, the
  // window closing shows that the 1 was not used.
  sink->closeResult = 1;
  EXPECT_EQ(popup->SendMsg(kWmKeyDown, 'A', 0), 0);
  popup->SendMsg(kWmClose, 0, 0);
  EXPECT_TRUE(deleted) << "a throwing OnClose counts as 0: the window goes";
  mgr_->DelVnt(popup);
}

// ---- Timers --------------------------------------------------------------------------------

TEST_F(WindowTest, Timers_TimerOneNeedsTheStartFlag) {
  auto* sink = NewSink();
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 100, 100, sink, nullptr);
  Ctx().startFlag = 0;
  // Starting succeeds even without the flag. StartTimer answers with the timer's id, StartTimer2
  // with 1.
  EXPECT_EQ(popup->StartTimer(1, 10), 1);
  EXPECT_EQ(popup->StartTimer(4, 10), 4);
  EXPECT_EQ(popup->StartTimer2(12, 10), 1);
  auto count = [&](int id) {
    int n = 0;
    for (const VntCall& c : sink->Of(S::kOnTimer)) n += c.a == id;
    return n;
  };
  // All three timers have the same 10 ms period, so once the other two have fired twice, timer 1
  // has had its chance as well.
  ASSERT_TRUE(RunUntil([&] { return count(4) >= 2 && count(12) >= 2; }));
  EXPECT_EQ(count(1), 0) << "timer 1 is the clock, wanted only with the start flag";
  // Timer 1 is not started again. Its ticks arriving now show that the flag is looked at on each
  // tick and not when the timer starts.
  Ctx().startFlag = 1;
  ASSERT_TRUE(RunUntil([&] { return count(1) >= 1; }));

  EXPECT_EQ(popup->StopTimer(4), 1);
  EXPECT_EQ(popup->StopTimer(4), 0) << "no such timer any more";
  EXPECT_EQ(popup->StopTimer2(99), 0);
  int before = count(4);
  RunFor(60);
  EXPECT_EQ(count(4), before);
}

TEST_F(WindowTest, Timers_LightWindowsIgnoreThemAndDestructionStopsThem) {
  auto* sink = NewSink();
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 100, 100, NewSink(), nullptr);
  Zwnd* lite = popup->NvoChildLite(0, 0, 50, 50, sink);
  lite->StartTimer(5, 10);
  RunFor(60);
  EXPECT_EQ(sink->Count(S::kOnTimer), 0) << "light windows leave timers to default processing";

  auto* popupSink = NewSink();
  Zwnd* other = mgr_->NvoVntPopup(u"q", 0, 0, 100, 100, popupSink, nullptr);
  other->StartTimer(6, 10);
  ASSERT_TRUE(RunUntil([&] { return popupSink->Count(S::kOnTimer) > 0; }));
  // DelVnt leaves the sink alone, so its count can still be read and must not grow.
  mgr_->DelVnt(other);  // the object goes, and its timers with it
  int before = popupSink->Count(S::kOnTimer);
  RunFor(60);
  EXPECT_EQ(popupSink->Count(S::kOnTimer), before);
  delete popupSink;  // its window no longer reaches it
  (void)popup;
}

// ---- Caret ---------------------------------------------------------------------------------

TEST_F(WindowTest, Caret_StateRules) {
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 100, 100, NewSink(), nullptr);
  EXPECT_EQ(popup->HideCaret(), 0) << "no caret";
  EXPECT_EQ(popup->ShowCaret(), 0);
  EXPECT_EQ(popup->DelCaret(), 0);
  EXPECT_EQ(popup->NvoCaret(2, 14), 1);
  // The answer is 1 although nothing new is made; the width staying 2 instead of becoming 5 shows
  // that the first caret was kept.
  EXPECT_EQ(popup->NvoCaret(5, 5), 1) << "a second caret is not made";
  EXPECT_EQ(Ctx().caret.width, 2);
  EXPECT_EQ(popup->HideCaret(), 0) << "made hidden";
  // Show and hide answer 1 only when they change the state, and 0 when the caret is already so.
  EXPECT_EQ(popup->ShowCaret(), 1);
  EXPECT_EQ(popup->ShowCaret(), 0) << "already shown";
  EXPECT_EQ(popup->MoveCaret(7, 9), 1);
  int x = 0, y = 0;
  popup->GetCaretXY(&x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  EXPECT_EQ(popup->HideCaret(), 1);
  EXPECT_EQ(popup->HideCaret(), 0);
  EXPECT_EQ(popup->DelCaret(), 1);
  EXPECT_EQ(popup->DelCaret(), 0);
}

TEST_F(WindowTest, Caret_IsDrawnInvertedOverThePaintedContents) {
  auto* sink = NewSink();
  sink->onPaint = [](DevCon* dc, int l, int t, int r, int b) {
    dc->SelBrush(dc->GetBrushRgb(255, 255, 255));
    dc->FillRect(l, t, r - l, b - t, l, t, r, b);
  };
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 100, 100, sink, nullptr);
  ASSERT_TRUE(ShowAndFocus(Z(popup)));
  ASSERT_TRUE(RunUntil([&] { return sink->Count(S::kOnPaint) > 0; }));
  popup->NvoCaret(3, 10);
  popup->MoveCaret(20, 30);
  popup->ShowCaret();
  RunFor(50);
  // The caret covers x 20 to 22 and y 30 to 39, so (21, 35) lies inside it and (25, 35) just
  // beside it.
  EXPECT_EQ(PixelAt(Z(popup), 21, 35), 0x000000u) << "white inverted";
  EXPECT_EQ(PixelAt(Z(popup), 25, 35), 0xFFFFFFu) << "beside the caret";
  popup->HideCaret();
  RunFor(50);
  EXPECT_EQ(PixelAt(Z(popup), 21, 35), 0xFFFFFFu);
}

// ---- Painting ------------------------------------------------------------------------------

TEST_F(WindowTest, Paint_OwnerPaintsTheInvalidAreaThroughADrawingContext) {
  auto* sink = NewSink();
  std::vector<Rect> updates;
  sink->onPaint = [&](DevCon* dc, int l, int t, int r, int b) {
    ASSERT_NE(dc, nullptr);
    // The callback receives edges, which is why the width passed to FillRect is r - l.
    updates.push_back({l, t, r, b});
    dc->SelBrush(dc->GetBrushRgb(200, 10, 20));
    dc->FillRect(l, t, r - l, b - t, l, t, r, b);
  };
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 120, 80, sink, nullptr);
  ASSERT_TRUE(ShowAndFocus(Z(popup)));
  ASSERT_TRUE(RunUntil([&] { return !updates.empty(); }));
  EXPECT_EQ(updates[0], (Rect{0, 0, 120, 80})) << "a window shown is painted whole";
  RunFor(50);
  // 200, 10 and 20 are C8, 0A and 14 in hexadecimal.
  EXPECT_EQ(PixelAt(Z(popup), 60, 40), 0xC80A14u);

  updates.clear();
  popup->Invalidate(5, 6, 10, 20);
  popup->PaintNow();
  ASSERT_EQ(updates.size(), 1u) << "PaintNow paints at once";
  // Invalidate takes a corner and a size, the callback gets edges: 5 + 10 = 15 and 6 + 20 = 26.
  EXPECT_EQ(updates[0], (Rect{5, 6, 15, 26}));
  popup->PaintNow();
  EXPECT_EQ(updates.size(), 1u) << "nothing pending";

  updates.clear();
  popup->Invalidate(-1, 50, 1, 1);
  popup->PaintNow();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0], (Rect{0, 0, 120, 80})) << "x -1 is the whole client area";
}

TEST_F(WindowTest, Paint_ScrollingMovesThePixelsAndRepaintsTheRest) {
  auto* sink = NewSink();
  int band = 0;
  std::vector<Rect> updates;
  sink->onPaint = [&](DevCon* dc, int l, int t, int r, int b) {
    updates.push_back({l, t, r, b});
    dc->SelBrush(dc->GetBrushRgb(255, 255, 255));
    dc->FillRect(l, t, r - l, b - t, l, t, r, b);
    dc->SelBrush(dc->GetBrushRgb(0, 0, 255));
    dc->FillRect(0, band, 100, 10, l, t, r, b);  // a blue band at the top
  };
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 100, 100, sink, nullptr);
  ASSERT_TRUE(ShowAndFocus(Z(popup)));
  ASSERT_TRUE(RunUntil([&] { return !updates.empty(); }));
  updates.clear();
  // The first painting put the band at y 0 to 9. Scrolled by 30 it lies at 30 to 39, outside the
  // strip from 0 to 30 that is repainted, so blue at y 35 can only come from moved pixels.
  band = 30;  // what the owner now paints where pixels are uncovered
  EXPECT_EQ(popup->ScrollArea(0, 30, 0, 0, 100, 100), 2) << "one uncovered rectangle";
  popup->PaintNow();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0], (Rect{0, 0, 100, 30})) << "only the uncovered strip";
  RunFor(50);
  EXPECT_EQ(PixelAt(Z(popup), 50, 35), 0x0000FFu) << "the band moved down with the pixels";
  EXPECT_EQ(PixelAt(Z(popup), 50, 5), 0xFFFFFFu);
}

// ---- Keys ----------------------------------------------------------------------------------

TEST_F(WindowTest, Keys_KeyCodesFollowTheCtrlState) {
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 100, 100, NewSink(), nullptr);
  // Sets the recorded key state directly, so no real key press is needed. Both -2 and the Ctrl
  // code itself read it.
  Ctx().keys[kVkControl] = 1;
  EXPECT_EQ(popup->IsKeyDown(-2), 0xFF);
  EXPECT_EQ(popup->IsKeyDown(kVkControl), 0xFF);
  // The same key gives a different code with Ctrl held than without it, and a letter gives 0.
  EXPECT_EQ(popup->GetKeyCode(kVkPrior), 1132);
  Ctx().keys[kVkControl] = 0;
  EXPECT_EQ(popup->IsKeyDown(-2), 0);
  EXPECT_EQ(popup->GetKeyCode(kVkPrior), 1073);
  EXPECT_EQ(popup->GetKeyCode('A'), 0);
  EXPECT_EQ(popup->IsKeyDown(300), 0);
}

// ---- MDI -----------------------------------------------------------------------------------

TEST_F(WindowTest, Mdi_ChildrenAreMaximizedAndTheCommandsLayThemOut) {
  Zwnd* frame = mgr_->NvoVntFrm(0, u"f", 0, 0, 400, 300, nullptr, NewSink(), nullptr);
  ASSERT_TRUE(frame->NvoMdiArea());
  bool deleted = false;
  int destroyCalls = 0;
  auto* aSink = NewSink(&deleted);
  aSink->onAny = [&](const VntCall& c) { destroyCalls += c.slot == S::kOnDestroy; };
  Zwnd* a = frame->NvoVntMdi(u"a", 10, 10, 100, 80, aSink);
  Zwnd* b = frame->NvoVntMdi(u"b", 20, 20, 120, 90, NewSink());
  // The child is maximized although it was created with a size of 100 by 80, so its client area is
  // the frame's 400 by 300.
  EXPECT_EQ(a->IsMax(), 1);
  EXPECT_EQ(ClientOf(a), (Rect{0, 0, 400, 300})) << "maximized: the whole client area";

  frame->SetDim(0, 0, 500, 360);
  EXPECT_EQ(ClientOf(b), (Rect{0, 0, 500, 360})) << "maximized children follow the frame";

  mgr_->ExecMdiCmd(3);
  // Two children share the frame's 500 pixels, 250 each, at full height.
  EXPECT_EQ(ClientOf(a), (Rect{0, 0, 250, 360})) << "tiled side by side";
  EXPECT_EQ(DimOf(b).x - DimOf(a).x, 250);
  mgr_->ExecMdiCmd(2);
  EXPECT_EQ(DimOf(b).x - DimOf(a).x, 24) << "cascaded";
  // b was created last and is therefore on top, so it is the one that commands 1 and 0 act on.
  mgr_->ExecMdiCmd(1);
  EXPECT_EQ(b->IsMax(), 1) << "the top child is maximized";
  mgr_->ExecMdiCmd(0);
  EXPECT_EQ(b->IsMax(), 0);

  a->CloseHnd();
  EXPECT_TRUE(deleted) << "an MDI child deletes its owner";
  // The count is kept in a local variable because the sink itself has been deleted by now.
  EXPECT_EQ(destroyCalls, 0) << "without a destruction callback";
}

// ---- Controls ------------------------------------------------------------------------------

TEST_F(WindowTest, Controls_EditKindsFilterAndTheParentIsToldOfTheFocus) {
  auto* parentSink = NewSink();
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 200, 100, parentSink, nullptr);
  struct Row {
    int kind;
    const char* typed;
    const char16_t* text;
    const char* note;
  };
  const Row rows[] = {
      {0, "a1b", u"xa1b", "plain"},
      {1, "a1b", u"XA1B", "upper case"},
      {2, "a1b", u"1", "digits only"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    parentSink->Clear();
    // The digits-only row starts empty, so its result shows the filter alone. The other rows start
    // with x, which the upper-case kind also turns into X.
    Zwnd* e = popup->NvoEdt(r.kind == 2 ? u"" : u"x", r.kind, 0, 0, 100, 20, 0, NewSink());
    EXPECT_EQ(parentSink->Count(S::kOnSetFocus), 1);
    GtkEditable* ed = GTK_EDITABLE(Z(e)->Widget());
    int pos = gtk_editable_get_position(ed);
    EXPECT_EQ(pos, r.kind == 2 ? 0 : 1) << "the caret after the text";
    // Goes through GTK's insertion like typed text, so the edit's filter sees it. The -1 means the
    // text runs to its terminating zero.
    gtk_editable_insert_text(ed, r.typed, -1, &pos);
    zchar buf[32];
    e->GetTxt(buf, 32);
    EXPECT_EQ(std::u16string(buf), std::u16string(r.text));
  }
  Zwnd* pw = popup->NvoEdt(u"secret", 3, 0, 0, 100, 20, 0, NewSink());
  EXPECT_FALSE(gtk_entry_get_visibility(GTK_ENTRY(Z(pw)->Widget())));
  Zwnd* ro = popup->NvoEdt(u"fixed", 4, 0, 0, 100, 20, 0, NewSink());
  EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(Z(ro)->Widget())));
}

TEST_F(WindowTest, Controls_ScrollPositionsAreClampedToTheRange) {
  auto* sink = NewSink();
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 200, 100, sink, nullptr);
  struct Row {
    int min, max, page, pos, want;
    const char* note;
  };
  // The highest position is max - page + 1, so that the last page ends on max: 100 - 10 + 1 = 91.
  // Without a page it is max itself. For 0 to 5 with a page of 50 it would be -44, and the minimum
  // wins.
  const Row rows[] = {
      {0, 100, 10, 50, 50, "inside"},
      {0, 100, 10, 95, 91, "the last page"},
      {0, 100, 0, 150, 100, "no page"},
      {10, 20, 1, 0, 10, "below the range"},
      {0, 5, 50, 3, 0, "a page larger than the range"},
  };
  Zwnd* bar = popup->NvoScrollBar(1, 0, 0, 20, 100, NewSink());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.note);
    EXPECT_EQ(popup->SetScroll(1, r.min, r.max, r.page, r.pos), r.want) << "the window's own bar";
    EXPECT_EQ(bar->SetScroll(-1, r.min, r.max, r.page, r.pos), r.want) << "a scroll-bar control";
  }
  // The control tells its parent what the user did, and the parent moves the thumb.
  gboolean handled = FALSE;
  // Stands for a user's click on the arrow. A handled signal keeps GTK from moving the thumb, and
  // the value 3 travels on to the parent's OnScroll.
  g_signal_emit_by_name(Z(bar)->Widget(), "change-value", GTK_SCROLL_STEP_FORWARD, 3.0, &handled);
  EXPECT_TRUE(handled) << "the thumb waits for the parent";
  auto scrolls = sink->Of(S::kOnScroll);
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].a, 1) << "vertical";
  EXPECT_EQ(scrolls[0].b, kSbLineDown);
  EXPECT_EQ(scrolls[0].c, 3);
}

TEST_F(WindowTest, Controls_TreeDemoAndButtons) {
  Zwnd* popup = mgr_->NvoVntPopup(u"p", 0, 0, 200, 200, NewSink(), nullptr);
  Zwnd* tree = popup->NvoTree(0, 0, 200, 150, NewSink());
  ASSERT_NE(tree->LoadTreeDemo(), nullptr);
  GtkWidget* sw = Z(tree)->Widget();
  // The tree's widget is a container, and the view that holds the model is its child.
  GtkTreeModel* m = gtk_tree_view_get_model(GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(sw))));
  std::vector<std::string> names;
  // Visits the rows depth first, each parent before its children, so one flat list checks both
  // content and order. Returning FALSE goes on to the next row; column 1 holds the text, handed
  // out as a copy to be freed.
  gtk_tree_model_foreach(
      m,
      [](GtkTreeModel* model, GtkTreePath*, GtkTreeIter* it, gpointer out) {
        gchar* t = nullptr;
        gtk_tree_model_get(model, it, 1, &t, -1);
        static_cast<std::vector<std::string>*>(out)->push_back(t ? t : "");
        g_free(t);
        return FALSE;
      },
      &names);
  EXPECT_EQ(names, (std::vector<std::string>{"Ventas", "Venta1", "Venta3", "Venta4", "Venta2",
                                             "Compra", "Compr1", "Compr2"}));
  void* item = tree->AddTreeItem(u"extra", 0, nullptr, nullptr);
  EXPECT_EQ(tree->SetTreeItemImg(tree->GetHnd(), item, 2), 1);
  EXPECT_EQ(tree->SetTreeItemImg(tree->GetHnd(), nullptr, 2), 0);

  Zwnd* check = popup->NvoBtn(3, u"check", 0, 160, 80, 20, NewSink());
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Z(check)->Widget()), TRUE);
  EXPECT_EQ(check->GetBtnCheck(), 1);
  // The 0 here is the call's answer, not the former state, which was checked.
  EXPECT_EQ(check->SetBtnCheck(), 0);
  EXPECT_EQ(check->GetBtnCheck(), 0) << "set to unchecked";
}

}  // namespace
