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
#include "controls/textentry/ObjCmbBx.h"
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

// The host, the editor and the window manager of one text-entry control; keys go to target.
class EntryTest : public ::testing::Test {
protected:
  EntryTest() {
    ctx.Xml = &LinkedXml();
    host.xml = &LinkedXml();
    host.txtEdt = &ed;
    host.focused = 1;
    host.pageFocus = 1;
    CtlSetGlobals(&win, &ctx);
  }
  // The host's attributes and children as a new control finds them.
  void Reset() {
    host.atts.clear();
    host.styles.clear();
    host.children.clear();
    host.linked.clear();
  }
  void Ready(BotonVrt* c, const Atts& atts) {
    for (const auto& [name, value] : atts) host.atts[name] = value;
    host.control = target = c;
    host.calls.clear();
    ed.calls.clear();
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
      target->OnKey(&e, 0, nullptr);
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
  std::u16string Stored() { return Str(target->GetVal(0, 0, 0)); }

  ClrMnjWin win;
  HostCtx ctx{};
  RecordingObjBs host;
  TxtEdtDouble ed;
  BotonVrt* target = nullptr;  // not owned
};

class InpTest : public EntryTest {
protected:
  InpTest() { host.tag = u"inp"; }
  // A new field with these own attributes after its constructor's; the records start empty.
  ObjInp& Make(const Atts& atts = {}) {
    inp.reset();
    Reset();
    inp = std::make_unique<ObjInp>(&host);
    Ready(inp.get(), atts);
    return *inp;
  }
  std::unique_ptr<ObjInp> inp;
};

using Texts = std::vector<std::u16string>;

// An edit or combo box whose "elmn" items the host hands it as its page does, focused.
class CmbTest : public EntryTest {
protected:
  ObjCmbBx& Combo(const Texts& items, const Atts& atts = {}) { return Make(0, items, atts); }
  ObjCmbBx& Edit(const Texts& items, const Atts& atts = {}) { return Make(1, items, atts); }
  ObjCmbBx& Make(int editMode, const Texts& items, const Atts& atts) {
    cmb.reset();
    Reset();
    host.tag = editMode ? u"edt" : u"cmb";
    cmb = std::make_unique<ObjCmbBx>(&host, editMode);
    for (const std::u16string& t : items) host.children.push_back({u"rec", u"", {{u"txt", t}}});
    for (const auto& [name, value] : atts) host.atts[name] = value;
    host.control = cmb.get();
    cmb->ApplyAtts();
    cmb->SetFocusState(1, 0, 0);
    Ready(cmb.get(), {});
    return *cmb;
  }
  EXml* items() { return cmb->Items(); }
  std::unique_ptr<ObjCmbBx> cmb;
};

// Runs a program in the system's Python (the Debian packages' one) and gives its standard
// output; empty when it fails.
std::string RunPython(const std::string& program);
