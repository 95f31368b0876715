// VntProg: the small borderless child window that shows the animated busy picture over a
// status item while work runs.
#pragma once

#include "ZHandles.h"
#include "zfrn/windows/dialogs/VntSmall.h"

// Made by the progress item of a status bar as a child of the item's window: a light child
// platform window at 10, 20, 100 x 20 and the picture "gifprogress.gif" of the program's
// folder (the window's command-line word 0; the bare name without one). The item moves it
// over its own box and hides it when the work ends. Without a parent platform window there is
// no platform window and nothing shows. The window takes no input and has no content: its
// services are those of the small windows that only show something, as a tool tip does.
class VntProg : public VntSmall {
public:
  static constexpr int kKind = 9;
  static constexpr int kX = 10;
  static constexpr int kY = 20;
  static constexpr int kW = 100;
  static constexpr int kH = 20;
  static constexpr const zchar* kPicture = u"gifprogress.gif";

  // holder, when given, is the owner's pointer to this window: it is cleared when the window
  // goes, also when the platform deletes it with its destroyed native window.
  VntProg(Vnt2* parent, VntProg** holder);
  // Deletes the picture, closes and deletes the platform window, then the window base.
  ~VntProg() override;

  HIMG GetImg() const { return img_; }

  // ORDER VntZ
  int GetKind() override { return kKind; }
  // The picture stretched over the whole client area.
  int OnPaint(DevCon* dc, int left, int top, int right, int bottom) override;
  // The native window is going: the platform deletes this window next.
  int OnDestroy(unsigned msg, ZWParam wParam, ZLParam lParam) override;

private:
  HIMG img_ = nullptr;           // owned: released through the window manager
  VntProg** holder_ = nullptr;   // not owned: the owner's pointer to this window
  int nativeGone_ = 0;           // the platform destroyed the native window already
};
