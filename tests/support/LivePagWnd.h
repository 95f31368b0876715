// LivePagWnd: the page window, standing in through the recording window over a real platform
// window: it paints its page over the whole client area and hands keys and mouse events to
// it. The platform deletes it when its platform window is destroyed.
#pragma once

#include <vector>

#include "draw/DevCon.h"
#include "support/RecordingVnt2.h"
#include "win/Zwnd.h"
#include "zfrn/elements/Base.h"
#include "zfrn/pages/root/GrpBaseP2.h"
#include "zfrn/windows/base/MouseTo.h"
#include "zfrn/windows/base/VnEvnt.h"

class LivePagWnd : public RecordingVnt2 {
public:
  void Attach(Zwnd* z) { zwnd_ = z; }
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override {
    if (!root || !dc || !zwnd_) return 0;
    int w = 0, h = 0;
    zwnd_->GetClientDim(&w, &h);
    root->X = root->Y = 0;
    root->W = w;
    root->H = h;
    root->Layout(dc);
    root->Paint(0, 0, dc, left, top, right, bottom);
    ++paints;
    return 0;
  }
  // Keys go to the page as the page window hands them on; the record keeps what came.
  int OnKeyEvnt(VnEvntK* e) override {
    int kind = 0;
    keys.push_back(e ? e->GetKey(&kind) : 0);
    return e ? PagKeyEvnt(e) : 0;
  }
  // A mouse event goes to the page's handler of its kind.
  int OnMouseEvnt(VnEvntM* e) override {
    if (!e || !root) return 0;
    int kind = 0, x = 0, y = 0;
    e->GetMouse(&kind, &x, &y);
    MouseTo(root, e, kind);
    MarkDone(e);
    return 1;
  }
  int paints = 0;
  std::vector<int> keys;  // the codes of the key events served
};

// The page window with the keyboard focus state its platform window reports.
class FocusPagWnd : public LivePagWnd {
public:
  int OnSetFocus(unsigned, ZWParam, ZLParam) override {
    focus_ = 1;
    return 0;
  }
  int OnKillFocus(unsigned, ZWParam, ZLParam) override {
    focus_ = 0;
    return 0;
  }
};

// The window's content root over one page, as the page window has it: the page is the part
// that holds the input while the window has the keyboard focus.
class LivePagRoot : public GrpBaseP2 {
public:
  using GrpBaseP2::GrpBaseP2;
  Base* GetPagHolder() override { return GetChildCnt() ? GetChildAt(0) : nullptr; }
};
