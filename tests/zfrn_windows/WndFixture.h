// Framework windows for tests: the process-wide context pointed at a platform double, the
// linked XML library and a recording window manager for as long as the fixture lives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ApiTblDouble.h"
#include "support/FrnRestore.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/XmlTree.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn/windows/base/VntEvntGrp2.h"
#include "zfrn/windows/frame/FrnCtx.h"

class WndTest : public ::testing::Test {
public:
  WndTest() {
    saved_ = Frn();
    Frn().api = api.Tbl();
    Frn().win = &win;
    Frn().xml = xml_;
  }
  ~WndTest() override { RestoreFrn(saved_); }

  // The queued events of a window as texts: "key <code> <kind> <shift><ctrl><alt>",
  // "mouse <kind> <x> <y>", "scr <call>", "action <code> <text 1>", "closedlg",
  // "closerep", "file <name> <size>".
  static std::vector<std::string> Queued(Vnt2& w);

  XmlTbl* xml_ = &LinkedXml();  // its platform double first, so that api is the current one
  ApiTblDouble api;
  RecordingMnjWin win;

private:
  FrnCtx saved_;
};
