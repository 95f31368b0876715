// Tree tests: a recording window over a page that keeps track of the part holding the
// input, a window manager with real colours and recording contexts, the linked XML library,
// and menu trees built from short XML texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ApiTblDouble.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingVnt2.h"
#include "support/TempDir.h"
#include "support/TestEvnt.h"
#include "support/TestText.h"
#include "support/XmlTree.h"
#include "xml/EXml.h"
#include "zfrn/elements/tree/TreeV2.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"
#include "zfrn_elements/ElmFixture.h"

// A page whose input bookkeeping is a field, and which records what its children ask of it.
class FocusPag : public Grupo {
public:
  explicit FocusPag(Vnt2* wnd) : Grupo(nullptr, wnd, nullptr, 10, 20) {
    SetStr(kSlotName, u"pag");
    PageFlag = 1;
    EdtRootFlag = 1;
  }
  int IsFocusChild(Base* child, int, int) override { return child && child == focus; }
  void SetFocusChild(Base* child, int on, Base*) override { focus = on ? child : nullptr; }
  void KillFocusChild(Base* child, int, Base*) override {
    if (!child || child == focus) focus = nullptr;
  }
  int OpenPag(const zchar* pag, const zchar* param, Elm* doc, int show) override {
    std::u16string line = U16(pag) + u"|" + U16(param) + u"|" +
                          (doc ? U16(doc->GetStr(kSlotText)) : u"-") + u"|" + (show ? u"1" : u"0");
    opened.push_back(line);
    return 1;
  }
  void SyncBookPart(int showIdx) override { syncs.push_back(showIdx); }
  int ExecOnExit() override { return exitRan; }

  Base* focus = nullptr;               // not owned: the part holding the input
  std::vector<std::u16string> opened;  // "pag|param|doc|show" ("-" without a document)
  std::vector<int> syncs;              // SyncBookPart arguments
  int exitRan = 0;                     // ExecOnExit's answer
};

// A tree whose search editors record the texts they are given.
class RecTreeV2 : public TreeV2 {
public:
  using TreeV2::TreeV2;
  Grupo* NvoSearchEdt() override;
  std::vector<std::u16string> edtTexts;  // every SetTxt of every editor, in order
};

class TreeTest : public ::testing::Test {
public:
  TreeTest() {
    saved_ = Frn();
    Frn().api = api.Tbl();
    Frn().win = &win;
    Frn().xml = &LinkedXml();
    wnd = std::make_unique<RecordingVnt2>();
    wnd->progDir = FromUtf8(dir.Path());
    pag = std::make_unique<FocusPag>(wnd.get());
    pag->W = 300;
    pag->H = 600;
    wnd->root = pag.get();
  }
  ~TreeTest() override {
    pag.reset();
    wnd.reset();
    Frn() = saved_;
  }

  // A tree from a "tree" text, the page's only child, placed at (0, 0) size w x h and laid
  // out with a recording context.
  RecTreeV2* Make(const std::u16string& xml, int w = 240, int h = 400);
  // The session's roles in the top window's role list.
  void Roles(std::initializer_list<const char16_t*> names);
  // Writes a file below the test folder, making its folders.
  void Put(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir.Sys(name)).parent_path());
    dir.Write(name, bytes);
  }
  // Lays the tree out with its own borrowed context.
  void Relayout() { tree->Layout(nullptr); }
  // The labels of the shown rows, joined by ",", the current one in brackets.
  std::u16string Rows();
  // The labels of every node that the role filter left visible (closed branches opened for
  // the walk), in tree order; the logo as "@".
  std::u16string Visible();
  arbol2* Node(const std::u16string& label);
  // Key and mouse events, handed to the tree.
  int Key(int code, int kind, int shift = 0, int ctrl = 0, int alt = 0);
  int Char(char16_t c) { return Key(c, kKeyChar); }
  int Down(int vk, int shift = 0, int ctrl = 0) { return Key(vk, kKeyDown, shift, ctrl); }
  int Click(int x, int y);
  int DblClick(int x, int y);
  // Makes the tree the active part.
  void Activate() {
    pag->focus = tree;
    tree->SetFocus(1, 0, 0);
  }

  TempDir dir;
  ApiTblDouble api;
  ElmTestWin win;
  std::unique_ptr<RecordingVnt2> wnd;
  std::unique_ptr<FocusPag> pag;
  RecTreeV2* tree = nullptr;  // owned by the page

private:
  FrnCtx saved_;
};
