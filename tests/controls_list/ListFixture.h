// The list box under test: one ObjListBx on a recording host with real colours, laid out
// with a recording context (lines of 16 pixels), and keys and clicks delivered as the host
// delivers them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostCtx.h"
#include "controls/common/CtlLib.h"
#include "controls/small/list/ObjListBx.h"
#include "support/ClrMnjWin.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingObjBs.h"
#include "support/TestEvnt.h"
#include "support/XmlTree.h"

using Atts = std::vector<std::pair<std::u16string, std::u16string>>;

inline std::u16string U(const zchar* s) { return s ? s : u"(null)"; }

enum : int {
  kChBack = 8, kChEnter = 13, kChSpace = 32,
  kVkPgUp = 33, kVkPgDn = 34, kVkEnd = 35, kVkHome = 36, kVkUp = 38, kVkDown = 40,
};

class ListTest : public ::testing::Test {
protected:
  ListTest() {
    ctx.Xml = &LinkedXml();
    host.xml = &LinkedXml();
    host.pageFocus = 1;
    CtlSetGlobals(&win, &ctx);
  }
  // A focused list of the items with the page's attributes, its "elmn" children read; the
  // box is 100 wide and "dim"'s rows high, at (10, 20).
  void Make(std::initializer_list<const zchar*> items, const Atts& atts = {}) {
    host.atts.clear();
    list = std::make_unique<ObjListBx>(&host);
    host.control = list.get();
    for (const auto& [name, value] : atts) host.atts[name] = value;
    host.children.clear();
    for (const zchar* t : items) host.children.push_back({u"rec", u"", {{u"txt", t}}});
    list->ApplyAtts();
    host.paintDim.x = 10, host.paintDim.y = 20, host.paintDim.w = 100;
    int l, t, r, b, cols, height, kept;
    list->CalcLayout(&l, &t, &r, &b, &cols, &height, &kept, &dc);
    host.paintDim.h = height;
    margin = t;
    list->SetFocusState(1, 0, 0);
    host.calls.clear();
  }
  // The key as the host hands it over; 1 when consumed.
  int Key(int code, int kind, int ctrl = 0) {
    TestKeyEvnt e(code, kind, 0, ctrl, 0);
    return list->OnKey(&e, 0, nullptr) && e.State == kEvntDone;
  }
  int Type(const std::u16string& text) {
    int taken = 0;
    for (zchar c : text) taken += Key(c, kKeyChar);
    return taken;
  }
  void Click(int y) {
    TestMouseEvnt m(kMouseLDown, 30, y);
    list->OnMouseDown(&m);
  }
  // The y of row i's middle in the box.
  int RowY(int i) const { return 20 + margin + i * RecordingDevCon::kLineHeight + 8; }
  std::u16string Cell(int row, int col = 0) { return U(list->GetItemTxt(row, nullptr, col)); }
  int Scripts() { return host.Count(u"RunScr"); }

  ClrMnjWin win;
  HostCtx ctx{};
  RecordingObjBs host;
  RecordingDevCon dc;
  std::unique_ptr<ObjListBx> list;
  int margin = 0;
};
