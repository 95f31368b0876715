// A stand-in for the framework library: its Principal opens a frame with a menu, paints it
// through the drawing context, takes a wake-up, closes on the menu's command and returns
// once the message loop has ended, as the real framework's does.
#include "FrameStandin.h"
#include "api/Entry.h"
#include "draw/DevCon.h"
#include "win/Menu.h"
#include "win/MnjWin.h"
#include "win/VntZ.h"
#include "win/Zwnd.h"

namespace {

// Principal resets this record at entry, the FrameSink handlers fill it while the message loop
// runs, and FrameStandinReport hands out its address.
FrameReport report;
FramePaintedFn paintedHook = nullptr;

// Receives the frame's events. OnPaint, OnUser and OnCommand use the pointers below unchecked, so
// Principal sets all three before it shows the frame and runs the loop.
class FrameSink final : public VntZ {
public:
  MnjWin* mgr = nullptr;
  Zwnd* frame = nullptr;  // not owned
  Menu* menu = nullptr;   // not owned
  bool told = false;

  int GetKind() override { return 0; }
  int OnPaint(DevCon* dc, int l, int t, int r, int b) override {
    if (!dc) {
      ++report.nullContexts;
      return 0;
    }
    ++report.paints;
    dc->SelBrush(dc->GetBrushRgb(0, 0, 255));
    // The right and bottom edges are exclusive, so the size is r - l by b - t while the last two
    // arguments name the last pixel: for 0, 0, 240, 160 that is a size of 240 by 160, ending at
    // 239, 159.
    dc->FillRect(l, t, r - l, b - t, l, t, r - 1, b - 1);
    dc->SelBrush(dc->GetBrushRgb(255, 0, 0));
    // Drawn second so that the red block lies on top of the blue; the bounds stay those of the
    // paint area.
    dc->FillRect(20, 20, 40, 30, l, t, r - 1, b - 1);
    frame->Wake(0);  // the screen shows it once the loop has run
    return 0;
  }
  int OnUser(int*, ZWParam, ZLParam) override {
    ++report.users;
    // A wake-up that comes before any counted paint leaves told false, so a later one can still
    // run the hook.
    if (!told && report.paints > 0 && paintedHook) {
      // Set before the call, so that a wake-up handled while the hook is still running cannot
      // start it again.
      told = true;
      paintedHook(frame->GetHnd(), mgr->GetMenuHnd(menu));
    }
    return 0;
  }
  int OnCommand(int id, ZWParam, ZLParam) override {
    report.commandId = id;
    mgr->CloseVnt(frame);  // the frame's destruction ends the loop
    return 0;
  }
  int OnDestroy(unsigned, ZWParam, ZLParam) override {
    ++report.destroyed;
    return 1;
  }
  int OnClose(unsigned, ZWParam, ZLParam) override { return 0; }

  int OnChar(int, int, ZLParam) override { return 0; }
  int OnSetFocus(unsigned, ZWParam, ZLParam) override { return 0; }
  int OnKillFocus(unsigned, ZWParam, ZLParam) override { return 0; }
  int OnVkDown(int, int, ZLParam) override { return 0; }
  int OnVkUp(int, int, ZLParam) override { return 0; }
  int OnSysVkDown(int, int, ZLParam) override { return 0; }
  int OnSysVkUp(int, int, ZLParam) override { return 0; }
  int OnLButtonDown(int, int) override { return 1; }
  int OnLButtonUp(int, int) override { return 1; }
  int OnLButtonDblClk(int, int) override { return 1; }
  int OnRButtonDown(int, int) override { return 1; }
  int OnRButtonUp(int, int) override { return 1; }
  int OnMouseMove(int, int) override { return 0; }
  int OnMouseWheel(int, int) override { return 0; }
  int OnNcButtonDown(int, int, ZLParam) override { return 0; }
  int OnScroll(int, int, int) override { return 0; }
  int OnSize(unsigned, ZWParam, ZLParam) override { return 0; }
  int OnMove(int, int, ZLParam) override { return 1; }
  int OnTimer(int, int, ZLParam) override { return 0; }
  int OnInitMenuPopup(HMENU, ZWParam, ZLParam) override { return 0; }
  int OnMenuSelect(int, HMENU, ZLParam) override { return 0; }
  int SetMenuLock() override { return 0; }
  int ClrMenuLock() override { return 0; }
  int FocusOnKey(int) override { return 0; }
  int Reserved28() override { return 0; }
};

}  // namespace

ZEXPORT int Param(int) { return 1; }

ZEXPORT int Principal(HostQryFn hostQuery, MnjWin* mgr, ApiTbl*, CncTbl*) {
  // Reset ahead of the null check: a run without a manager returns 0 and leaves the defaults, such
  // as commandId -1, while a full run returns 7.
  report = FrameReport{};
  hostQuery(1);
  hostQuery(0);
  if (!mgr) return 0;
  Menu* menu = mgr->NvoMenu(0, 0);
  menu->AddItemKey(u"Close", 'C', u"F4");
  auto* sink = new FrameSink;
  sink->mgr = mgr;
  sink->menu = menu;
  Zwnd* frame = mgr->NvoVntFrm(0, u"  stand-in", 30, 30, 240, 160, menu, sink, nullptr);
  sink->frame = frame;
  frame->GetClientDim(&report.clientWidth, &report.clientHeight);
  frame->Show(1);
  frame->SetFocus();
  report.loopResult = mgr->RunMsgLoop();
  // The frame was given both the menu and the sink, so it goes before either of them.
  mgr->DelVnt(frame);
  mgr->DelMenu(menu);
  delete sink;  // the framework deletes its frame's owner itself
  return 7;
}

// The hook outlasts a run, since Principal resets only the report; null turns it off.
ZEXPORT void FrameStandinSetup(FramePaintedFn painted) { paintedHook = painted; }

// Points at the live record, not a copy, so the next Principal call overwrites what the caller
// sees.
ZEXPORT const FrameReport* FrameStandinReport() { return &report; }
