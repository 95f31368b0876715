// Text-entry controls on pages: their libraries loaded by the element factory from the
// program folder and hosted by the real plug-in element with its real text editor. Keys come
// as the window's page keys do (a source event whose copy the control gets, kept keys handed
// out again), scripts are queued for the page.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "HostCtx.h"
#include "ctl/TxtEdt.h"
#include "support/CtlPlugin.h"
#include "support/LivePagWnd.h"
#include "support/XmlTree.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/windows/base/VnEvnt2.h"
#include "zfrn_elements/ElmFixture.h"
#include "zfrn_windows/WndFixture.h"

using Queue = std::vector<std::string>;

class EntryHostTest : public ElmTest {
protected:
  void SetUp() override {
    ElmTest::SetUp();
    Frn().xml = &LinkedXml();
    // The context the plug-in hosts hand the control libraries, with their XML table.
    ctx_.Xml = &LinkedXml();
    Frn().host = &ctx_;
    wnd.progDir = FromUtf8(TestProgramDir());
  }
  // The page goes before the libraries its controls came from.
  void TearDown() override {
    wnd.root = nullptr;
    root_.reset();
    ElmTest::TearDown();
  }
  // The page of these elements in a window root that has the keyboard focus, laid out, its
  // script known to the window.
  PagZ* Page(const std::u16string& content) {
    wnd.root = nullptr;
    root_ = std::make_unique<LivePagRoot>(&wnd);
    XmlDct doc;
    EXPECT_TRUE(doc.Parse((u"<pag dim=\"0,0,10,20\">" + content + u"</pag>").c_str(), 1));
    auto* pag = new PagZ(0, nullptr, &wnd, root_.get());
    root_->InsChild(0, pag);
    pag->LoadXml(doc.GetChild(0), 0);
    pag->ScrObj = reinterpret_cast<Objeto*>(7);
    wnd.root = root_.get();
    wnd.SetFocusMark(1);
    root_->W = pag->W = 300;
    root_->H = pag->H = 200;
    pag->Layout(nullptr);
    return pag;
  }
  // The page with one field "f" of these attributes, focused.
  ObjetoX* Field(const std::u16string& atts) {
    ObjetoX* h = Elm(Page(u"<inp id=\"f\" " + atts + u"/>"), u"f");
    if (h) h->SetFocus(1, 0, 0);
    return h;
  }
  static ObjetoX* Elm(Base* pag, const zchar* id) { return ObjetoX::From(Base::FindElmById(pag, id)); }
  // One key as the window hands it to the element: again while the control keeps it.
  int Type(ObjetoX* h, int code, int kind, int shift = 0, int ctrl = 0, int alt = 0) {
    VnEvntK2 key(code, kind, shift, ctrl, alt);
    Base* out = nullptr;
    for (int i = 0; i < 8; ++i) {
      key.Keep = 0;
      h->HandleKey(&key, 0, &out);
      if (!key.Keep) break;
    }
    return key.State == kEvntDone;
  }
  static std::u16string Text(ObjetoX* h) {
    TxtEdt* ed = h->GetTxtEdt(0);
    return ed && ed->GetTxt() ? ed->GetTxt() : u"";
  }
  std::unique_ptr<LivePagRoot> root_;
  HostCtx ctx_{};
};

inline std::u16string ReadExample(const char* name) {
  std::ifstream in(std::string(ZELV_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return FromUtf8(s.str());
}


