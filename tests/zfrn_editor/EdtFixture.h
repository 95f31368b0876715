// Source editor tests: an editor element in a stand-in group of a recording editor window,
// whose owner (the page window) hands out the page source, its breakpoints, name and path;
// drawing contexts with fixed metrics (8 pixels a character, 16 a line).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/FrnRestore.h"
#include "support/RecordingDevCon.h"
#include "support/XmlTree.h"
#include "support/TestEvnt.h"
#include "support/TestGrp.h"
#include "xml/EXml.h"
#include "zfrn/windows/editor/EdtX.h"
#include "zfrn/windows/editor/SrcDoc.h"
#include "zfrn_elements/ElmFixture.h"

// The page window the editor was opened from.
class OwnerWnd : public RecordingVnt2 {
public:
  std::u16string src;          // GetXmlTxt; an empty text answers null
  std::vector<int> breaks;     // GetBreaks
  std::u16string name = u"sales/order", path = u"//127.0.0.1/sales/order.zpl";
  const zchar* GetXmlTxt(int, int) override { return src.empty() ? nullptr : src.c_str(); }
  int* GetBreaks(int, int* count) override {
    if (count) *count = static_cast<int>(breaks.size());
    return breaks.empty() ? nullptr : breaks.data();
  }
  const zchar* GetPagName(int what, int) override {
    return what == 0 ? name.c_str() : what == 1 ? path.c_str() : u"";
  }
};

// The window manager of the editor tests: what the help puts on the clipboard and the beeps.
class EdtTestWin : public ElmTestWin {
public:
  std::u16string clip;
  int clipFormat = -1;
  std::vector<int> beeps;  // the kinds, in order
  // What the drawing contexts made from now on list as fonts and sizes.
  std::vector<std::u16string> fontNames;
  std::vector<int> fontSizes;
  int SetClipTxt(const void* data, int length, int format) override {
    const zchar* t = static_cast<const zchar*>(data);
    clip = !t ? u"" : length < 0 ? std::u16string(t) : std::u16string(t, static_cast<size_t>(length));
    clipFormat = format;
    return 1;
  }
  int PlayBeep(int kind) override {
    beeps.push_back(kind);
    return 1;
  }
  DevCon* NvoDevCon(HWND) override {
    ++liveDcs;
    auto* dc = new RecordingDevCon;
    dc->fontNames = fontNames;
    dc->fontSizes = fontSizes;
    return dc;
  }
};

class EdtTest : public ::testing::Test {
protected:
  static constexpr int kCw = RecordingDevCon::kCharWidth;
  static constexpr int kLh = RecordingDevCon::kLineHeight;
  enum : int {
    kBack = 8, kEnter = 13, kShiftKey = 16, kPgUp = 33, kPgDn = 34, kEnd = 35, kHome = 36,
    kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kIns = 45, kDel = 46, kF2 = 113, kF3 = 114,
    kF9 = 120,
  };

  void SetUp() override {
    saved_ = Frn();
    Frn().api = api.Tbl();
    Frn().win = &win;
    Frn().xml = xml_;
    wnd.SetOwner(&owner);
    host = std::make_unique<TestGrp>(nullptr, &wnd, nullptr, 10, 20);
    host->W = 2000;
    host->H = 2000;
  }
  void TearDown() override {
    edt.reset();
    host.reset();
    wnd.SetOwner(nullptr);
    RestoreFrn(saved_);
  }

  // An editor of the owner's source (or of a named page), placed at (0, 0) with the size.
  EdtX* Open(const std::u16string& text, int mode = 0, int w = 400, int h = 160,
             const zchar* id = nullptr, ScrDebug* dbg = nullptr) {
    owner.src = text;
    edt.reset();
    auto* e = new EdtX(mode, dbg, nullptr, id, host->Evnts, &wnd, host.get());
    edt.reset(e);
    Place(w, h);
    return e;
  }
  void Place(int w, int h) {
    edt->X = 0;
    edt->Y = 0;
    edt->W = w;
    edt->H = h;
    edt->Layout(nullptr);
  }
  int Key(int key, int kind = kKeyDown, int shift = 0, int ctrl = 0, int alt = 0) {
    TestKeyEvnt e(key, kind, shift, ctrl, alt);
    return edt->HandleKey(&e, 0, nullptr);
  }
  void Type(const std::u16string& s) {
    for (zchar c : s) Key(c, kKeyChar);
  }
  std::u16string Txt() {
    const zchar* t = edt->GetDoc()->GetText();
    return t ? t : u"";
  }
  int Caret() { return edt->GetDoc2()->Caret(); }
  // A mouse event of the kind with Shift, Ctrl and Alt.
  class Mouse : public TestMouseEvnt {
  public:
    Mouse(int kind, int x, int y, int s = 0, int c = 0, int a = 0)
        : TestMouseEvnt(kind, x, y), s_(s), c_(c), a_(a) {}
    void GetMouseAll(int* kind, int* x, int* y, int* shift, int* ctrl, int* alt) override {
      GetMouse(kind, x, y);
      *shift = s_;
      *ctrl = c_;
      *alt = a_;
    }

  private:
    int s_, c_, a_;
  };
  // The point of a column and line of the unscrolled text.
  static int Px(int col) { return 1 + EdtX::kGutter + col * kCw + kCw / 2; }
  static int Py(int line) { return 1 + line * kLh + kLh / 2; }

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api is the current one
  ApiTblDouble api;
  EdtTestWin win;
  OwnerWnd owner;
  RecordingVnt2 wnd;  // the editor window
  std::unique_ptr<TestGrp> host;
  std::unique_ptr<EdtX> edt;

private:
  FrnCtx saved_;
};
