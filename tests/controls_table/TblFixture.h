// The table control under test: ZOtbl.so opened from the program folder, one control on a
// recording host, its trees made by the XML library linked into the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HostCtx.h"
#include "support/CtlPlugin.h"
#include "support/ClrMnjWin.h"
#include "support/RecordingObjBs.h"
#include "support/XmlTree.h"
#include "tests/controls_table/TblPeek.h"
#include "zapi/tables/Slots.h"

inline std::u16string Str(const zchar* s) { return s ? s : u"(null)"; }

// Cell c of line i of a store, "(null)" when missing.
inline std::u16string LineCell(EXml* store, int line, int cell) {
  EXml* l = store ? store->GetChildAt(static_cast<size_t>(line)) : nullptr;
  EXml* c = l ? l->GetChildAt(static_cast<size_t>(cell)) : nullptr;
  return c ? c->GetVal() : u"(null)";
}

// The window manager of the table tests: real colours, recording contexts, counted, and
// the platform's printers.
struct TblWin : ClrMnjWin {
  int devCons = 0;  // NvoDevCon calls
  int printers = 0;  // NvoPrnDevCon calls
  DevCon* NvoDevCon(HWND owner) override {
    ++devCons;
    return ClrMnjWin::NvoDevCon(owner);
  }
  DevCon* NvoPrnDevCon(Zwnd* w, const zchar* printer, int setup, int landscape, int paper, int width,
                       int length, int reserved, int color, int collate, int copies, int lastPage,
                       int* ok) override {
    ++printers;
    return zapi::PrnNvoDevCon(w, printer, setup, landscape, paper, width, length, reserved, color,
                              collate, copies, lastPage, ok);
  }
};

class TblTest : public ::testing::Test {
public:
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
    host.atts.clear();
    host.children.clear();
    host.calls.clear();
    ctl = lib().Nvo(u"tbl", &host, &win, &ctx);
    host.control = ctl;
    return ctl;
  }
  // A control configured from the element's attributes and child elements, as the host
  // reads a page: the children replace the constructor's defaults before ApplyAtts.
  BotonVrt* Apply(std::vector<RecordingObjBs::Child> kids,
                  RecordingObjBs::Atts atts = {}) {
    if (!Make()) return nullptr;
    host.children = std::move(kids);
    for (auto& [k, v] : atts) host.atts[k] = v;
    ctl->ApplyAtts();
    return ctl;
  }
  static RecordingObjBs::Child Col(RecordingObjBs::Atts atts) { return {u"col", u"", std::move(atts)}; }
  static RecordingObjBs::Child Rec(RecordingObjBs::Atts atts) { return {u"rec", u"", std::move(atts)}; }
  // Loads rows from an XML text through SetValXml (stored forms, no conversion).
  void Load(const std::u16string& xml) {
    XmlPtr data(LinkedXml().NvoElm());
    ASSERT_TRUE(ParseInto(data.get(), xml));
    ctl->SetValXml(data.get());
  }
  int F(TblPeek::M m) { return Field(ctl, m); }
  EXml* Lines() { return Store(ctl, TblPeek::kLines); }
  EXml* Rows() { return Store(ctl, TblPeek::kRows); }
  // The stored attribute of a row element, "(null)" when either is missing.
  std::u16string Stored(const zchar* key, const zchar* col) {
    EXml* r = Rows()->GetChild(key, 0, 0, 0);
    const zchar* v = r ? r->GetAttValOrNull(col) : nullptr;
    return v ? v : u"(null)";
  }
  // The current cell's text (display or stored).
  std::u16string Cur(int display) { return Str(ctl->GetVal(display, 0, 0)); }

  void Drop() {
    if (ctl) lib().Del(ctl);
    ctl = nullptr;
    host.control = nullptr;
  }
  static const CtlPlugin& lib() {
    static CtlPlugin p("ZOtbl");
    return p;
  }

  TblWin win;
  HostCtx ctx;
  RecordingObjBs host;
  BotonVrt* ctl = nullptr;
};
