// The chart under test: ZOgrf.so opened from the program folder, one chart on a recording
// host with real colour objects, values made from XML text by the XML library linked into
// the test, and paints into a recording drawing context.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HostCtx.h"
#include "support/ClrMnjWin.h"
#include "support/CtlPlugin.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingObjBs.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/xml/XmlDct.h"

// The first element of an XML text.
inline XmlPtr Tree(const std::u16string& xml) {
  XmlPtr all(LinkedXml().NvoElm());
  ParseTxtExml(xml.c_str(), all.get());
  return XmlPtr(LinkedXml().NvoElmCopy(all->GetChildAt(0)));
}

class GrfTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(lib().ok()) << lib().path();
    ctx.Xml = &LinkedXml();
    host.tag = u"grf";
    host.xml = &LinkedXml();
    Make();
  }
  void TearDown() override { Drop(); }

  // A new chart on the host, as NvoObjDLL makes it (the previous one is deleted).
  BotonVrt* Make() {
    Drop();
    ctl = lib().Nvo(u"grf", &host, &win, &ctx);
    host.control = ctl;
    return ctl;
  }
  void Drop() {
    if (ctl) lib().Del(ctl);
    ctl = nullptr;
    host.control = nullptr;
  }
  static const CtlPlugin& lib() {
    static CtlPlugin p("ZOgrf");
    return p;
  }

  // The value handed to the chart by a record command.
  void Give(const std::u16string& xml) {
    XmlPtr v = Tree(xml);
    ctl->ReadValRec(0, 0, 0, 0, 0, v.get(), 0, 0, 1, nullptr, 0, -1);
  }
  // The chart's value as a record reads it.
  XmlPtr Back() {
    XmlPtr rec(LinkedXml().NvoElm());
    ctl->WriteValRec(rec.get(), nullptr, 0, 2, nullptr);
    return rec;
  }
  // Lays the chart out and paints it at (0, 0) in a row of its own size, as the host does.
  void Paint(int width, int focused = 0, int state = 0) {
    int l, t, r, b, cols, height, descent;
    ctl->CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, &dc);
    host.paintDim.w = width;
    host.paintDim.h = height;
    dc.Clear();
    ctl->Paint(focused, state, &dc, 0, 0, 10000, 10000);
  }

  ClrMnjWin win;
  HostCtx ctx;
  RecordingObjBs host;
  RecordingDevCon dc;
  BotonVrt* ctl = nullptr;
};

inline std::u16string Str(const zchar* s) { return s ? s : u"(null)"; }

// A value of the type with categories named by the letters of cats (no names when empty)
// and one series per text of values: its numbers separated by blanks.
inline std::u16string Value(const std::u16string& type, int categories,
                            std::initializer_list<std::u16string> series,
                            const std::u16string& extra = u"") {
  std::u16string v = u"<v type=\"" + type + u"\"" + extra + u"><categories>";
  for (int i = 0; i < categories; ++i) v += u"<c name=\"" + std::u16string(1, u'A' + i) + u"\"/>";
  v += u"</categories><series>";
  for (const std::u16string& s : series) {
    v += u"<s>";
    size_t at = 0;
    while (at < s.size()) {
      size_t blank = s.find(u' ', at);
      if (blank == std::u16string::npos) blank = s.size();
      v += u"<n>" + s.substr(at, blank - at) + u"</n>";
      at = blank + 1;
    }
    v += u"</s>";
  }
  return v + u"</series></v>";
}
