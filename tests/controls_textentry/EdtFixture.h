// The text-entry controls under test: one input field (the engine's code linked into the
// test) on a recording host with a recording editor, and keys delivered as the host does.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostCtx.h"
#include "controls/common/CtlLib.h"
#include "controls/textentry/ObjInp.h"
#include "support/ClrMnjWin.h"
#include "support/RecordingObjBs.h"
#include "support/TestEvnt.h"
#include "support/XmlTree.h"

using Atts = std::vector<std::pair<std::u16string, std::u16string>>;

inline std::u16string Str(const zchar* s) { return s ? s : u"(null)"; }

// One key as typed: code, kind and the modifiers.
struct Key {
  int code, kind, shift = 0, ctrl = 0, alt = 0;
};
inline Key Ch(int c) { return {c, kKeyChar}; }
inline Key Down(int vk, int ctrl = 0) { return {vk, kKeyDown, 0, ctrl, 0}; }
enum : int { kEnter = 13, kEsc = 27, kTab = 9, kBack = 8, kF5 = 116, kVkDel = 46, kVkLeft = 37 };

// What became of a key: its last state, how often it was kept and came back.
struct KeyRun {
  int state = 0;
  int keeps = 0;
  bool Taken() const { return state == kEvntDone; }
};

class InpTest : public ::testing::Test {
protected:
  InpTest() {
    ctx.Xml = &LinkedXml();
    host.tag = u"inp";
    host.xml = &LinkedXml();
    host.txtEdt = &ed;
    host.focused = 1;
    host.pageFocus = 1;
    CtlSetGlobals(&win, &ctx);
  }
  // A new field with these own attributes after its constructor's; the records start empty.
  ObjInp& Make(const Atts& atts = {}) {
    inp.reset();
    host.atts.clear();
    host.styles.clear();
    host.children.clear();
    inp = std::make_unique<ObjInp>(&host);
    for (const auto& [name, value] : atts) host.atts[name] = value;
    host.control = inp.get();
    host.calls.clear();
    ed.calls.clear();
    return *inp;
  }
  // The editor's text as the user left it, editing or not, with the caret at the end.
  void Text(const std::u16string& t, int editing = 0) {
    ed.text = t;
    ed.editing = editing;
    ed.caret = static_cast<int>(t.size());
    ed.calls.clear();
  }
  // The key delivered as the host does: a kept key comes back (after its script) until it
  // is taken or left; at most a few times.
  KeyRun Type(const Key& k) {
    TestKeyEvnt e(k.code, k.kind, k.shift, k.ctrl, k.alt);
    KeyRun run;
    for (int i = 0; i < 8; ++i) {
      e.Keep = 0;
      inp->OnKey(&e, 0, nullptr);
      if (!e.Keep) break;
      ++run.keeps;
    }
    run.state = e.State;
    return run;
  }
  KeyRun TypeAll(std::initializer_list<Key> keys) {
    KeyRun last;
    for (const Key& k : keys) last = Type(k);
    return last;
  }
  std::vector<std::u16string> Scripts() const {
    std::vector<std::u16string> out;
    for (const std::u16string& c : host.calls)
      if (c.rfind(u"RunScr|", 0) == 0) out.push_back(c.substr(7));
    return out;
  }
  int Beeps() const { return win.Count(RecordingMnjWin::kPlayBeep); }
  std::u16string Stored() { return Str(inp->GetVal(0, 0, 0)); }

  ClrMnjWin win;
  HostCtx ctx{};
  RecordingObjBs host;
  TxtEdtDouble ed;
  std::unique_ptr<ObjInp> inp;
};

// Runs a program in the system's Python (the Debian packages' one) and gives its standard
// output; empty when it fails.
std::string RunPython(const std::string& program);
