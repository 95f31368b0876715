// Menu tests: a window whose popups get recording platform windows with a place and a size,
// a window manager with real colours and recording drawing contexts, menu trees merged from
// short XML texts, and the window's queued actions as texts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/FrnRestore.h"
#include "support/RecordingZwnd.h"
#include "support/XmlTree.h"
#include "zfrn_elements/ElmFixture.h"
#include "zfrn/pages/menu/GrpMenu.h"
#include "zfrn/pages/menu/menu.h"

// A platform window that keeps the place and size it is given: GetDim answers them and the
// client area is the whole size.
class PlacedZwnd : public RecordingZwnd {
public:
  int shown = 0;
  VntZ* bareSink = nullptr;  // a borderless popup's sink, which its destruction deletes
  int GetClientDim(int* w, int* h) override {
    RecordingZwnd::GetClientDim(w, h);
    if (w) *w = dim[2];
    if (h) *h = dim[3];
    return 1;
  }
  int SetDimEx(int x, int y, int w, int h, int hide, int noActivate, int topmost) override {
    RecordingZwnd::SetDimEx(x, y, w, h, hide, noActivate, topmost);
    dim[0] = x;
    dim[1] = y;
    dim[2] = w;
    dim[3] = h;
    return 1;
  }
  int Show(int mode) override {
    RecordingZwnd::Show(mode);
    shown = mode;
    return 1;
  }
};

// The window manager of menu tests: platform windows it made are deleted by DelVnt and
// counted while they live. CloseVnt records, and deletes the sink of a borderless popup as
// the platform does when it destroys one.
class MenuTestWin : public ElmTestWin {
public:
  int liveWnds = 0;
  int closed = 0;
  PlacedZwnd* Make(int x, int y, int w, int h, VntZ* bareSink = nullptr) {
    auto* z = new PlacedZwnd;
    z->dim[0] = x;
    z->dim[1] = y;
    z->dim[2] = w;
    z->dim[3] = h;
    z->bareSink = bareSink;
    ++liveWnds;
    made.push_back(z);
    return z;
  }
  Zwnd* NvoVntBare(const zchar* title, int x, int y, int w, int h, VntZ* sink,
                   Zwnd* parent) override {
    ElmTestWin::NvoVntBare(title, x, y, w, h, sink, parent);
    return Make(x, y, w, h, sink);
  }
  void DelVnt(Zwnd* w) override {
    ElmTestWin::DelVnt(w);
    for (auto& m : made) {
      if (m == w) {
        m = nullptr;
        --liveWnds;
        delete w;
      }
    }
  }
  void CloseVnt(Zwnd* w) override {
    ElmTestWin::CloseVnt(w);
    ++closed;
    for (PlacedZwnd* m : made) {
      if (m != w || !m->bareSink) continue;
      VntZ* sink = m->bareSink;
      m->bareSink = nullptr;
      delete sink;  // its destructor may delete w through DelVnt
      return;
    }
  }
  std::vector<PlacedZwnd*> made;  // null once deleted
};

// A window whose popups and captioned windows are platform windows of the test's window
// manager, and whose openers and macro commands are the window base's.
class MenuWnd : public RecordingVnt2 {
public:
  explicit MenuWnd(MenuTestWin* win) : win_(win) {}
  Zwnd* NvoWndPopup(const zchar* title, int x, int y, int w, int h, VntZ* sink) override {
    RecordingVnt2::NvoWndPopup(title, x, y, w, h, sink);
    popups.push_back({x, y});
    return win_->Make(x, y, w, h, sink);  // borderless, as a page window makes them
  }
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int w, int h,
                  VntZ* sink) override {
    RecordingVnt2::NvoWndDlg(mode, caption, x, y, w, h, sink);
    dialogs.push_back({x, y});
    return win_->Make(x, y, w, h);
  }
  // The window base's own openers, recorded as well.
  int OpenMsgBox(const zchar* t1, const zchar* t2, const zchar* t3, const zchar* t4,
                 const zchar* t5) override {
    RecordingVnt2::OpenMsgBox(t1, t2, t3, t4, t5);
    return Vnt2::OpenMsgBox(t1, t2, t3, t4, t5);
  }
  int StartMacro(const zchar* name, int record) override {
    RecordingVnt2::StartMacro(name, record);
    return Vnt2::StartMacro(name, record);
  }
  int SaveMacro(const zchar* name) override {
    RecordingVnt2::SaveMacro(name);
    return Vnt2::SaveMacro(name);
  }
  int RunMacroCmd(int kind, const zchar* name, int delay, int repeat) override {
    RecordingVnt2::RunMacroCmd(kind, name, delay, repeat);
    return Vnt2::RunMacroCmd(kind, name, delay, repeat);
  }
  struct At {
    int x, y;
  };
  std::vector<At> popups;   // where each popup was asked for
  std::vector<At> dialogs;  // and each captioned window

private:
  MenuTestWin* win_;
};

// Points the process-wide context at the test's doubles for as long as it lives.
class FrnScope {
public:
  FrnScope(ApiTbl* api, MnjWin* win) : saved_(Frn()) {
    Frn().api = api;
    Frn().win = win;
    Frn().xml = &LinkedXml();
  }
  ~FrnScope() { RestoreFrn(saved_); }

private:
  FrnCtx saved_;
};

class MenuTest : public ::testing::Test {
protected:
  // Pauses are recorded instead of slept.
  MenuTest() {
    wnd.SetFocusMark(1);
    Sleeps().clear();
    api.tbl.ThrSleep = [](int ms) { Sleeps().push_back(ms); };
  }
  static std::vector<int>& Sleeps() {
    static std::vector<int> s;
    return s;
  }

  // The "menu" elements of a "pag" text merged into the tree, in order.
  static void Merge(menu* tree, const std::u16string& xml);
  // A node's subtree as "name(child child ...)", "-" for an item without a name.
  static std::string Dump(Elm* node);
  // The window's queued actions: "<code> <text 1> <text 2>" (number actions show the number
  // as text 1).
  static std::vector<std::string> Actions(Vnt2& w);
  // A bar under a root group of the window, its tree merged from the text and its items
  // built and laid out at 600 by 25.
  GrpMenu* Bar(const std::u16string& xml);

  XmlTbl* xml_ = &LinkedXml();  // its platform double first
  ApiTblDouble api;
  MenuTestWin win;
  FrnScope scope{api.Tbl(), &win};
  MenuWnd wnd{&win};
  std::unique_ptr<Grupo> root;
};

// A key event through the window's queue type, so that copies work as in the window.
std::unique_ptr<VnEvntK> Key(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0);
