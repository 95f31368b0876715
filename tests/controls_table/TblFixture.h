// The table control under test: ZOtbl.so opened from the program folder, one control on a
// recording host, its trees made by the XML library linked into the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HostCtx.h"
#include "support/CtlPlugin.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingObjBs.h"
#include "support/XmlTree.h"

class TblTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(lib().ok()) << lib().path();
    ctx.Xml = &LinkedXml();
    host.tag = u"tbl";
    host.xml = &LinkedXml();
  }
  void TearDown() override { Drop(); }

  // A new control on the host, as NvoObjDLL makes it (the previous one is deleted).
  BotonVrt* Make() {
    Drop();
    ctl = lib().Nvo(u"tbl", &host, &win, &ctx);
    host.control = ctl;
    return ctl;
  }
  void Drop() {
    if (ctl) lib().Del(ctl);
    ctl = nullptr;
    host.control = nullptr;
  }
  static const CtlPlugin& lib() {
    static CtlPlugin p("ZOtbl");
    return p;
  }

  RecordingMnjWin win;
  HostCtx ctx;
  RecordingObjBs host;
  BotonVrt* ctl = nullptr;
};

inline std::u16string Str(const zchar* s) { return s ? s : u"(null)"; }
