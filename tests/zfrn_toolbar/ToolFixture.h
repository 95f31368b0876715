// Toolbar tests: a toolbar in a root that records which part holds the window's input, a
// window manager whose pictures have sizes, and a folder for picture files.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "support/TempDir.h"
#include "support/TestGrp.h"
#include "zfrn/elements/toolbar/GrpTool.h"
#include "zfrn/elements/toolbar/ToolA.h"
#include "zfrn/elements/toolbar/ToolG.h"
#include "zfrn/xml/XmlDct.h"
#include "zfrn_elements/ElmFixture.h"

// Pictures decode into handles 1, 2, ...; their widths are the decoded byte counts.
class ToolWin : public ElmTestWin {
public:
  int GetImgDim(HIMG img, int* width, int* height) override {
    const auto i = reinterpret_cast<uintptr_t>(img);
    if (i == 0 || i > decoded.size()) return 0;
    if (width) *width = static_cast<int>(decoded[i - 1]);
    if (height) *height = 20;
    return 1;
  }
  int DelImg(HIMG img) override {
    ++released;
    return img != nullptr;
  }
  int released = 0;
};

// The page root of the tests: one element at a time holds the input.
class FocusRoot : public TestGrp {
public:
  using TestGrp::TestGrp;
  Base* holder = nullptr;
  int IsFocusChild(Base* child, int, int) override { return child && child == holder; }
  void SetFocusChild(Base* child, int on, Base*) override {
    if (on) holder = child;
    else if (holder == child) holder = nullptr;
  }
  void KillFocusChild(Base* child, int, Base*) override {
    if (!child || child == holder) holder = nullptr;
  }
};

class ToolTest : public ElmTest {
protected:
  void SetUp() override {
    ElmTest::SetUp();
    Frn().win = &tw;
    wnd.progDir = FromUtf8(dir.Path());
    wnd.SetFocusMark(1);
    root = std::make_unique<FocusRoot>(nullptr, &wnd, nullptr, 10, 20);
    root->W = 1000;
    root->H = 40;
    bar = new GrpTool(root->Evnts, &wnd, root.get());
    root->InsChild(0, bar);
    wnd.root = root.get();
  }
  void TearDown() override {
    root.reset();
    ElmTest::TearDown();
  }

  // The children of a "tools" element written as XML, loaded into the toolbar.
  void Load(const std::u16string& defs, int clear = 1) {
    XmlDct doc;
    ASSERT_TRUE(doc.Parse((u"<tools>" + defs + u"</tools>").c_str(), 1)) << "bad definitions";
    GrpTool::LoadTools(bar, clear, doc.GetChild(0));
  }
  // Lays the toolbar out at the given width and height.
  void LayOut(int w = 1000, int h = 30) {
    bar->W = w;
    bar->H = h;
    bar->Layout(nullptr);
  }
  // A file below the test folder, its folders made.
  void Put(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir.Sys(name)).parent_path());
    dir.Write(name, bytes);
  }
  Tool* At(size_t i) { return dynamic_cast<Tool*>(bar->GetChildAt(i)); }
  std::u16string Name(size_t i) {
    Tool* t = At(i);
    const zchar* n = t ? t->OwnAtt(u"name") : nullptr;
    return n ? n : u"";
  }

  ToolWin tw;
  TempDir dir;
  std::unique_ptr<FocusRoot> root;
  GrpTool* bar = nullptr;  // owned by the root
};
