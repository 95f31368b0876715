// Element tests: a framework window, a window manager with real colours and recording
// drawing contexts, the platform table, and pages built from short XML texts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "support/ApiTblDouble.h"
#include "support/FrnRestore.h"
#include "support/RecordingDevCon.h"
#include "support/RecordingMnjWin.h"
#include "support/RecordingVnt2.h"
#include "support/TestEvnt.h"
#include "support/TestGrp.h"
#include "support/TestText.h"
#include "zapi/draw/color2.h"
#include "zfrn/elements/Flow.h"
#include "zfrn/elements/Line.h"
#include "zfrn/elements/host/ObjetoX.h"
#include "zfrn/elements/text/ElemTxt.h"
#include "zfrn/elements/text/Texto.h"
#include "zfrn/pages/group/Grupo.h"
#include "zfrn/pages/page/PagZ.h"
#include "zfrn/windows/frame/FrnCtx.h"
#include "zfrn/xml/XmlDct.h"

// A window manager whose colours are real and whose drawing contexts record; pictures are
// "decoded" into the byte counts they were given.
class ElmTestWin : public RecordingMnjWin {
public:
  std::vector<unsigned> decoded;  // byte counts handed to NvoImgFromBuf
  std::vector<std::u16string> decodedNames;
  int liveDcs = 0;

  DevCon* NvoDevCon(HWND) override {
    ++liveDcs;
    return new RecordingDevCon;
  }
  void DelDevCon(DevCon* dc) override {
    --liveDcs;
    delete dc;
  }
  color* NvoClrTxt(const zchar* text) override { return text ? new color2(text) : nullptr; }
  color* NvoClrRgb(int r, int g, int b) override { return new color2(r, g, b); }
  color* NvoClrCopy(color* c) override {
    if (!c) return nullptr;
    int r, g, b;
    c->GetRgb(&r, &g, &b);
    return new color2(r, g, b);
  }
  void DelClr(color* c) override { delete c; }
  HIMG NvoImgFromBuf(const void*, unsigned length, const zchar* name) override {
    decoded.push_back(length);
    decodedNames.push_back(name ? name : u"");
    return reinterpret_cast<HIMG>(static_cast<uintptr_t>(decoded.size()));
  }
};

// A page built on the real group: the page and edit-root flags and the tag "pag".
class GrpPag : public Grupo {
public:
  GrpPag(Vnt2* wnd, int cellW, int cellH) : Grupo(nullptr, wnd, nullptr, cellW, cellH) {
    SetStr(kSlotName, u"pag");
    PageFlag = 1;
    EdtRootFlag = 1;
  }
};

// How many nodes of each marked class a walk met.
struct MarkCounts {
  int elements = 0, leaves = 0, positioned = 0, hosts = 0, texts = 0, cells = 0, edits = 0,
      groups = 0, scrolling = 0, runs = 0, others = 0;
};

// Walks the tree under root and expects every navigation mark to agree with the run-time
// type: GetChildAt, ParentP, the class marks (Base::As, AsCtlHost), the style sheet's mark
// and the text runs' mark.
inline MarkCounts ExpectMarksAgree(Elm* root) {
  MarkCounts n;
  std::vector<Elm*> todo{root};
  while (!todo.empty()) {
    Elm* node = todo.back();
    todo.pop_back();
    auto* b = dynamic_cast<Base*>(node);
    SCOPED_TRACE(ToUtf8(U16(node->GetName())));
    EXPECT_EQ(node->IsPagElm(), b != nullptr);
    EXPECT_EQ(node->IsTxtRun(), dynamic_cast<ElemTxt*>(node) != nullptr);
    n.runs += node->IsTxtRun();
    if (b) {
      ++n.elements;
      EXPECT_EQ(Base::AsE(b), dynamic_cast<BaseE*>(b));
      EXPECT_EQ(Base::AsP(b), dynamic_cast<BaseP*>(b));
      EXPECT_EQ(Base::As<ObjetoX>(b), dynamic_cast<ObjetoX*>(b));
      EXPECT_EQ(AsCtlHost(b), dynamic_cast<ObjBs*>(b));
      EXPECT_EQ(Base::As<Texto>(b), dynamic_cast<Texto*>(b));
      EXPECT_EQ(Base::As<CellElm>(b), dynamic_cast<CellElm*>(b));
      EXPECT_EQ(Base::As<GrupoEdit>(b), dynamic_cast<GrupoEdit*>(b));
      EXPECT_EQ(Base::As<Grupo>(b), dynamic_cast<Grupo*>(b));
      EXPECT_EQ(Base::As<BaseScr>(b), dynamic_cast<BaseScr*>(b));
      if (BaseP* p = Base::AsP(b)) {
        EXPECT_EQ(p->Css, dynamic_cast<PagCss*>(b)) << "the style sheet's mark";
      }
      n.leaves += Base::AsE(b) && !Base::AsP(b);
      n.positioned += Base::AsP(b) != nullptr;
      n.hosts += AsCtlHost(b) != nullptr;
      n.texts += Base::As<Texto>(b) != nullptr;
      n.cells += Base::As<CellElm>(b) != nullptr;
      n.edits += Base::As<GrupoEdit>(b) != nullptr;
      n.groups += Base::As<Grupo>(b) != nullptr;
      n.scrolling += Base::As<BaseScr>(b) != nullptr;
      for (size_t i = 0; i < node->GetChildCnt(); ++i) {
        EXPECT_EQ(b->GetChildAt(i), dynamic_cast<Base*>(node->GetChild(i)));
        if (Base* c = b->GetChildAt(i)) {
          EXPECT_EQ(c->ParentP(), dynamic_cast<BaseP*>(c->Parent));
        }
      }
    } else {
      ++n.others;
    }
    for (size_t i = 0; i < node->GetChildCnt(); ++i) todo.push_back(node->GetChild(i));
  }
  return n;
}

class ElmTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = Frn();
    Frn().api = api.Tbl();
    Frn().win = &win;
  }
  void TearDown() override { RestoreFrn(saved_); }

  // A page (cell width 10, cell height 20 unless the text's "dim" says otherwise) built
  // from a "pag" text: "grp" children become groups, "sp", "br", "tab", "txt", "hLine"
  // and "vLine" their elements, anything else an Invisible element.
  std::unique_ptr<TestPag> Page(const std::u16string& xml);
  // The same page laid out at the given size.
  std::unique_ptr<TestPag> LaidOut(const std::u16string& xml, int w, int h);
  // The same pages made of real groups.
  std::unique_ptr<GrpPag> GPage(const std::u16string& xml);
  // A page element built from the text by the element factory.
  std::unique_ptr<PagZ> ZPage(const std::u16string& xml);
  std::unique_ptr<GrpPag> GLaidOut(const std::u16string& xml, int w, int h);

  ApiTblDouble api;
  ElmTestWin win;
  RecordingVnt2 wnd;

private:
  // Builds the children of src into a group whose nested groups are of class G.
  template <class G>
  void Build(Elm* src, BaseE* into);
  template <class P>
  std::unique_ptr<P> Make(const std::u16string& xml, std::unique_ptr<P> pag);
  FrnCtx saved_;
};

template <class G>
inline void ElmTest::Build(Elm* src, BaseE* into) {
  for (size_t i = 0; i < src->GetChildCnt(); ++i) {
    Elm* c = src->GetChild(i);
    const std::u16string tag = U16(c->GetName());
    if (tag.empty() || tag[0] == u'?' || tag[0] == u'!') continue;
    if (tag == u"grp") {
      auto* g = new G(into->Evnts, &wnd, into, 0, 0);
      into->InsChild(into->GetChildCnt(), g);
      g->Obj::Copy(c);
      g->CopyAtts(c);
      Build<G>(c, g);
    } else if (tag == u"txt") {
      into->NvoTexto(-1)->LoadXml(c, 0);
    } else if (tag == u"hLine" || tag == u"vLine") {
      into->InsChild(into->GetChildCnt(), NvoLine(tag == u"vLine", into->Evnts, &wnd, into))
          ->LoadXml(c, 0);
    } else if (tag == u"sp" || tag == u"br" || tag == u"tab") {
      BaseE* e = tag == u"sp" ? static_cast<BaseE*>(new Blanco(into->Evnts, &wnd, into, 1))
               : tag == u"br" ? static_cast<BaseE*>(new CR_LF(into->Evnts, &wnd, into))
                              : static_cast<BaseE*>(new Tab(into->Evnts, &wnd, into, 1));
      into->InsChild(into->GetChildCnt(), e);
      e->LoadXml(c, 0);
    } else {
      into->InsChild(into->GetChildCnt(), new Invisible(c, into->Evnts, &wnd, into));
    }
  }
}

template <class P>
inline std::unique_ptr<P> ElmTest::Make(const std::u16string& xml, std::unique_ptr<P> pag) {
  XmlDct doc;
  EXPECT_TRUE(doc.Parse(xml.c_str(), 1)) << "bad test page";
  for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
    Elm* root = doc.GetChild(i);
    if (U16(root->GetName()) != u"pag") continue;
    pag->CopyAtts(root);
    if (!pag->FindAtt(u"dim")) pag->SetDim(0, 0, 10, 20);
    if constexpr (std::is_base_of_v<Grupo, P>) Build<Grupo>(root, pag.get());
    else Build<TestGrp>(root, pag.get());
  }
  wnd.root = pag.get();
  return pag;
}

inline std::unique_ptr<TestPag> ElmTest::Page(const std::u16string& xml) {
  return Make(xml, std::make_unique<TestPag>(nullptr, &wnd, nullptr, 10, 20));
}

inline std::unique_ptr<GrpPag> ElmTest::GPage(const std::u16string& xml) {
  return Make(xml, std::make_unique<GrpPag>(&wnd, 10, 20));
}

inline std::unique_ptr<PagZ> ElmTest::ZPage(const std::u16string& xml) {
  XmlDct doc;
  EXPECT_TRUE(doc.Parse(xml.c_str(), 1)) << "bad test page";
  auto pag = std::make_unique<PagZ>(0, nullptr, &wnd, nullptr);
  for (size_t i = 0; i < doc.GetChildCnt(); ++i) {
    Elm* root = doc.GetChild(i);
    if (U16(root->GetName()) == u"pag") pag->LoadXml(root, 0);
  }
  wnd.root = pag.get();
  return pag;
}

inline std::unique_ptr<GrpPag> ElmTest::GLaidOut(const std::u16string& xml, int w, int h) {
  auto pag = GPage(xml);
  pag->W = w;
  pag->H = h;
  pag->Layout(nullptr);
  return pag;
}

inline std::unique_ptr<TestPag> ElmTest::LaidOut(const std::u16string& xml, int w, int h) {
  auto pag = Page(xml);
  pag->W = w;
  pag->H = h;
  pag->Layout(nullptr);
  return pag;
}
