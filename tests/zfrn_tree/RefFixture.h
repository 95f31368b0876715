// Reference tree tests: a test window whose sessions are real page-and-file sessions of the
// server client talking to the tests' server over TCP, the window that opened it, and a page
// that keeps the part holding the input.
#pragma once

#include <memory>
#include <string>

#include "HostCtx.h"
#include "TreeFixture.h"
#include "Zdb8s2.h"
#include "common/DbEnv.h"
#include "support/NetCnc.h"
#include "support/SrvPeer.h"
#include "zfrn/elements/tree/Ref2.h"

// The tests' server with real page-and-file sessions of the server client over TCP, and the
// XML library that speaks over real connections, installed in the framework's context (the
// window manager is the test's); a window it serves hands out its sessions.
class RefSrv {
public:
  RefSrv();
  ~RefSrv();
  RefSrv(const RefSrv&) = delete;
  RefSrv& operator=(const RefSrv&) = delete;

  // The window's sessions come from here and its server page is the peer.
  void Serve(RecordingVnt2* w);
  // Waits until the peer saw every session end.
  bool AllEnded();

  SrvPeer srv;
  XmlTbl xml{};
  HostCtx host{};
  ApiTblDouble api;
  MnjZdb8s2 mgr;
  int made = 0, released = 0;  // sessions handed out and given back
  bool noSession = false;      // the window hands out no session

private:
  FrnCtx saved_;
};

// A reply tree from a compact text: nodes "label" (id "id-label") separated by ",", children
// in brackets: "A[a1,a2],B".
PeerTree RefNodes(const std::u16string& text);

class RefTest : public ::testing::Test, public RefSrv {
public:
  RefTest();
  ~RefTest() override;

  // The reference tree the window builds against the peer (edit permission as given), the
  // page's only child at (0, 0) size w x h, laid out.
  Ref2* Make(int edit, int w = 300, int h = 400);
  static PeerTree Nodes(const std::u16string& text) { return RefNodes(text); }
  // The labels of the shown entries, the current one in brackets.
  std::u16string Rows();
  RefTre* Node(const std::u16string& label);
  int Key(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0);
  int Down(int vk, int shift = 0, int ctrl = 0) { return Key(vk, kKeyDown, shift, ctrl); }
  int Char(char16_t c) { return Key(c, kKeyChar); }
  void Activate() {
    pag->focus = ref;
    ref->SetFocus(1, 0, 0);
  }

  ElmTestWin win;
  std::unique_ptr<RecordingVnt2> owner;
  std::unique_ptr<RecordingVnt2> wnd;
  std::unique_ptr<FocusPag> pag;
  Ref2* ref = nullptr;  // owned by the page
};
