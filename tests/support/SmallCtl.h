// SmallCtlTest: a small control under test: its library opened from the program folder,
// one control on a recording host with real colour objects, trees made by the XML library
// linked into the test, and paints into a recording drawing context.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "HostCtx.h"
#include "support/ClrMnjWin.h"
#include "support/CtlPlugin.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingObjBs.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/xml/XmlDct.h"

// Users link zfrn_xml (for ParseTxtExml), zxml_core and zapi_draw (for the colours).

// The first element of an XML text.
inline XmlPtr Tree(const std::u16string& xml) {
  XmlPtr all(LinkedXml().NvoElm());
  ParseTxtExml(xml.c_str(), all.get());
  return XmlPtr(LinkedXml().NvoElmCopy(all->GetChildAt(0)));
}

inline std::u16string Str(const zchar* s) { return s ? s : u"(null)"; }

// What a Python script prints, run by python3 from a file of its own in the test's temporary
// folder (test programs run side by side); empty when there is no python3.
inline std::string PythonOut(const std::string& script) {
  if (system("python3 -c '' 2>/dev/null") != 0) return "";
  std::string path = testing::TempDir() + "oracle_XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return "";
  FILE* f = fdopen(fd, "w");
  if (!f) {
    close(fd);
    remove(path.c_str());
    return "";
  }
  fputs(script.c_str(), f);
  fclose(f);
  std::string out;
  if (FILE* p = popen(("python3 '" + path + "'").c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  remove(path.c_str());
  return out;
}

class SmallCtlTest : public ::testing::Test {
protected:
  SmallCtlTest(const char* library, const zchar* tag) : library_(library), tag_(tag) {}
  void SetUp() override {
    ASSERT_TRUE(lib().ok()) << lib().path();
    ctx.Xml = &LinkedXml();
    host.tag = tag_;
    host.xml = &LinkedXml();
    Make();
  }
  void TearDown() override { Drop(); }

  // A new control on the host, as NvoObjDLL makes it (the previous one is deleted).
  BotonVrt* Make() {
    Drop();
    ctl = lib().Nvo(tag_.c_str(), &host, &win, &ctx);
    host.control = ctl;
    return ctl;
  }
  void Drop() {
    if (ctl) lib().Del(ctl);
    ctl = nullptr;
    host.control = nullptr;
  }
  const CtlPlugin& lib() const { return SharedCtlPlugin(library_); }

  // The value handed to the control by a record command.
  void Give(EXml* value) { ctl->ReadValRec(0, 0, 0, 0, 0, value, 0, 0, 1, nullptr, 0, -1); }
  void Give(const std::u16string& xml) {
    XmlPtr v = Tree(xml);
    Give(v.get());
  }
  // A record element with that text, handed to the control.
  void GiveTxt(const std::u16string& text) {
    XmlPtr v(LinkedXml().NvoElm());
    v->SetVal(text.c_str());
    Give(v.get());
  }
  // The control's value as a record reads it.
  XmlPtr Back() {
    XmlPtr rec(LinkedXml().NvoElm());
    ctl->WriteValRec(rec.get(), nullptr, 0, 2, nullptr);
    return rec;
  }
  // Lays the control out and paints it at (0, 0) in a row of its own size, as the host does.
  void Paint(int width, int focused = 0, int state = 0) {
    int l, t, r, b, cols, height, descent;
    ctl->CalcLayout(&l, &t, &r, &b, &cols, &height, &descent, &dc);
    host.paintDim.w = width;
    host.paintDim.h = height;
    dc.Clear();
    ctl->Paint(focused, state, &dc, 0, 0, 10000, 10000);
  }
  // Calls whose name (the text before the first "|") is one of those given, in order.
  std::vector<std::u16string> CallsOf(std::initializer_list<std::u16string> names) const {
    std::vector<std::u16string> out;
    for (const auto& c : host.calls)
      for (const auto& n : names)
        if (c.compare(0, n.size(), n) == 0 && (c.size() == n.size() || c[n.size()] == u'|'))
          out.push_back(c);
    return out;
  }

  ClrMnjWin win;
  HostCtx ctx;
  RecordingObjBs host;
  RecordingDevCon dc;
  BotonVrt* ctl = nullptr;

private:
  std::string library_;
  std::u16string tag_;
};
