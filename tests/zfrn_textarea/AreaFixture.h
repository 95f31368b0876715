// Text-area tests: an area whose host is a stand-in group, driven only through its
// text-editing interface, with recording drawing contexts of fixed metrics (8 pixels a
// character, 16 a line) and a recording platform window for the caret and the clipboard.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/RecordingDevCon.h"
#include "support/TestEvnt.h"
#include "support/TestGrp.h"
#include "zapi/draw/color2.h"
#include "zfrn/elements/textarea/ATxt.h"
#include "zfrn_elements/ElmFixture.h"

class AreaTest : public ElmTest {
protected:
  static constexpr int kCw = RecordingDevCon::kCharWidth;
  static constexpr int kLh = RecordingDevCon::kLineHeight;
  enum : int {
    kEnter = 13, kBack = 8, kPgUp = 33, kPgDn = 34, kEnd = 35, kHome = 36, kLeft = 37,
    kUp = 38, kRight = 39, kDown = 40, kIns = 45, kDel = 46,
  };

  void SetUp() override {
    ElmTest::SetUp();
    host = std::make_unique<TestGrp>(nullptr, &wnd, nullptr, 10, 20);
    host->W = 2000;
    host->H = 2000;
    area = std::make_unique<ATxt>(host->Evnts, &wnd, host.get());
    ed = area->GetTxtEdt();
  }
  void TearDown() override {
    area.reset();
    host.reset();
    ElmTest::TearDown();
  }

  // A wrap width of the given number of characters (no scroll bar while the text fits).
  static int WidthFor(int chars) { return chars * kCw + 3; }
  // Places the area with the text and starts editing (the caret at the end of line 0).
  void Start(const std::u16string& text, int width = 400, int height = 300) {
    ed->SetTxt(text.c_str());
    Place(width, height);
    ed->SetCaretState(1);
  }
  void Place(int width, int height) {
    width_ = width;
    height_ = height;
    ed->Place(0, 0, 0, 0, width, height, 0, 0, 0, 0, 0, nullptr);
  }
  int Key(int key, int kind = kKeyDown, int shift = 0, int ctrl = 0, int alt = 0) {
    TestKeyEvnt e(key, kind, shift, ctrl, alt);
    return ed->HandleKey(&e, 0, nullptr);
  }
  void Keys(int key, int times, int shift = 0, int ctrl = 0) {
    for (int i = 0; i < times; ++i) Key(key, kKeyDown, shift, ctrl);
  }
  void Type(const std::u16string& s) {
    for (zchar c : s) Key(c, kKeyChar);
  }
  // The caret to a position: Ctrl+Home, then Right.
  void At(int pos) {
    Key(kHome, kKeyDown, 0, 1);
    Keys(kRight, pos);
  }
  // Where the caret stands: a marker typed there and taken back.
  std::u16string WithCaret() {
    Type(u"|");
    const std::u16string t = Txt();
    Key(kBack, kKeyChar);
    return t;
  }
  std::u16string Txt() { return ed->GetTxt(); }
  // What Ctrl+C puts on the clipboard: the selection.
  std::u16string Sel() {
    wnd.zwnd.hasClip = false;
    wnd.zwnd.clip.clear();
    Key('C', kKeyDown, 0, 1);
    return wnd.zwnd.hasClip ? wnd.zwnd.clip : u"";
  }
  // Paints the whole area at (0, 0); the lines drawn, by line number (runs joined).
  std::vector<std::u16string> Paint(RecordingDevCon* dc = nullptr) {
    RecordingDevCon own;
    if (!dc) dc = &own;
    color2 fg(0, 0, 0), bg(255, 255, 255);
    ed->PaintArea(0, 0, width_, height_, &fg, &bg, dc, 0, 0, width_ - 1, height_ - 1);
    int x, y, w, h;
    ed->GetRect(&x, &y, &w, &h);
    std::map<int, std::u16string> byLine;
    for (const auto& t : dc->texts) byLine[(t.y - 1 - y) / kLh] += t.text;
    const int lines = h / kLh;
    std::vector<std::u16string> out(static_cast<size_t>(lines));
    for (auto& [i, s] : byLine) {
      if (i >= 0 && i < lines) out[static_cast<size_t>(i)] = s;
    }
    return out;
  }
  int Mouse(int (TxtEdt::*slot)(VnEvntM*), int kind, int x, int y, TestMouseEvnt** keep = nullptr) {
    auto* e = new TestMouseEvnt(kind, x, y);
    const int r = (ed->*slot)(e);
    if (keep) *keep = e;
    else delete e;
    return r;
  }

  std::unique_ptr<TestGrp> host;
  std::unique_ptr<ATxt> area;
  TxtEdt* ed = nullptr;
  int width_ = 400;
  int height_ = 300;
};
