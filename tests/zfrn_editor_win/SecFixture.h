// Secondary window tests: the editor and reference windows opened by a recording page
// window whose program folder is a fresh temporary folder (the windows' own configuration
// files and the frame pages live there), over platform windows that keep their placement.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ApiTblDouble.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingMnjScr.h"
#include "support/RecordingVnt2.h"
#include "support/TempDir.h"
#include "support/XmlTree.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/debug/ScrDebug2.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn_editor/EdtFixture.h"
#include "zfrn_elements/ElmFixture.h"

// A platform window without a native one that keeps what it is placed at and answers it.
class PlaceZwnd : public RecordingZwnd {
public:
  int max = 0, l = 0, t = 0, r = 0, b = 0;
  int shows = 0, shownAs = 0, closed = 0;
  int clientW = 800, clientH = 600;
  std::u16string text;
  VntZ* sink = nullptr;  // not owned
  int SetPlace(int m, int left, int top, int right, int bottom) override {
    max = m;
    l = left;
    t = top;
    r = right;
    b = bottom;
    return 1;
  }
  int GetPlace(int* m, int* left, int* top, int* right, int* bottom) override {
    *m = max;
    *left = l;
    *top = t;
    *right = r;
    *bottom = b;
    return 1;
  }
  int Show(int mode) override {
    ++shows;
    shownAs = mode;
    return 1;
  }
  int SetTxt(const zchar* s) override {
    text = s ? s : u"";
    return 1;
  }
  int GetClientDim(int* w, int* h) override {
    *w = clientW;
    *h = clientH;
    return 1;
  }
  int GetSize(int* w, int* h) override {
    *w = r - l;
    *h = b - t;
    return 1;
  }
  // The native window goes: the sink hears of it, as the platform tells it.
  int CloseHnd() override {
    closed = 1;
    if (sink) sink->OnDestroy(0, 0, 0);
    return 1;
  }
};

// The window manager: the screen of the tests and platform windows deleted with their owners.
class SecTestWin : public ElmTestWin {
public:
  int screenW = 1920, screenH = 1080;
  std::vector<int> beeps;
  std::u16string clip;
  int GetScreenDim(int which) override { return which == 1 ? screenH : screenW; }
  void DelVnt(Zwnd* wnd) override { delete wnd; }
  int PlayBeep(int kind) override {
    beeps.push_back(kind);
    return 1;
  }
  int SetClipTxt(const void* data, int length, int) override {
    const zchar* t = static_cast<const zchar*>(data);
    clip = !t ? u"" : length < 0 ? std::u16string(t) : std::u16string(t, static_cast<size_t>(length));
    return 1;
  }
};

// The page window that opens the secondary windows: its page (editable unless told), the
// page source of the editor tests' owner, and captioned windows that keep their placement.
class SecOwner : public OwnerWnd {
public:
  SecOwner();
  ~SecOwner() override;
  std::unique_ptr<PagZ> pag;
  std::vector<PlaceZwnd*> made;  // not owned: the platform windows handed out, in order
  // RunDebug: the modes asked for, and the line a run stops at (-1: it runs to its end).
  std::vector<int> runs;
  int stopAt = -1;

  // The window base's openers, not the recording ones.
  int OpenEdt(int mode, const zchar* id, ScrDebug* dbg) override { return Vnt2::OpenEdt(mode, id, dbg); }
  int OpenRef() override { return Vnt2::OpenRef(); }
  Base* GetPag(int) override { return pag.get(); }
  Zwnd* NvoWndDlg(int mode, const zchar* caption, int x, int y, int width, int height,
                  VntZ* sink) override;
  int RunDebug(int mode, ScrDebug* dbg, int flag) override;
  // The actions queued on this window, by code, in order; the queue is emptied.
  std::vector<int> TakeActions();
  // Destroys an open source editor or reference window, as the exit does.
  void DestroyEdt() { DestroySecondary(); }
  PlaceZwnd* LastZwnd() const { return made.empty() ? nullptr : made.back(); }
};

class SecTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file of the program folder as UTF-16LE with a byte-order mark.
  void WriteFile(const std::string& name, const std::u16string& text);
  // The frame pages of the two windows with a menu, two tools, a status bar with the "coord"
  // item and the tips of one function.
  void WriteFramePages();
  std::u16string ReadCfg(const std::string& name);

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api is the current one
  ApiTblDouble api;
  SecTestWin win;
  TempDir dir;
  std::unique_ptr<SecOwner> owner;
  RecordingMnjScr scr;  // the page check compiles scripts through it

private:
  FrnCtx saved_;
};

// A page text that passes the page check: a group, and a script of three lines from line 2.
std::u16string SamplePage();
