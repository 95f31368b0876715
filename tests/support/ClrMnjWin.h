// ClrMnjWin: the recording window manager with real colours and recording drawing contexts,
// for benchmarks and tests that build elements which read their colours.
#pragma once

#include "support/RecordingDevCon.h"
#include "support/RecordingMnjWin.h"
#include "zapi/draw/color2.h"

// Users link zapi_draw for the colours.
class ClrMnjWin : public RecordingMnjWin {
public:
  DevCon* NvoDevCon(HWND) override { return new RecordingDevCon; }
  void DelDevCon(DevCon* dc) override { delete dc; }
  color* NvoClrTxt(const zchar* text) override { return text ? new color2(text) : nullptr; }
  color* NvoClrRgb(int r, int g, int b) override { return new color2(r, g, b); }
  color* NvoClrCopy(color* c) override {
    if (!c) return nullptr;
    int r, g, b;
    c->GetRgb(&r, &g, &b);
    return new color2(r, g, b);
  }
  void DelClr(color* c) override { delete c; }
  // Every picture has the size given here.
  int imgW = 0, imgH = 0;
  int GetImgDim(HIMG, int* w, int* h) override {
    if (w) *w = imgW;
    if (h) *h = imgH;
    return 1;
  }
};
