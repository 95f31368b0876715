// Report tests: a page on a recording window that owns a report group built from a short
// definition text.
#pragma once

#include <memory>
#include <string>

#include "support/TestText.h"
#include "support/XmlTree.h"
#include "zfrn/pages/report/GrpR.h"
#include "zfrn/xml/SchemaText.h"
#include "zfrn_elements/ElmFixture.h"

class RepTest : public ElmTest {
protected:
  void SetUp() override {
    ElmTest::SetUp();
    Frn().xml = &LinkedXml();
    owner = std::make_unique<PagZ>(0, nullptr, &wnd, nullptr);
    wnd.root = owner.get();
  }
  void TearDown() override {
    owner.reset();
    ElmTest::TearDown();
  }
  // A page text in the page namespace around the body.
  static std::u16string Def(const std::u16string& body, const std::u16string& atts = u" scale='50' dim='0,0,10,20'") {
    return u"<pag xmlns='" + std::u16string(kPageNamespace) + u"'" + atts + u">" + body + u"</pag>";
  }
  // The owner page's new report group, built from the body.
  GrpR* NewRep(const std::u16string& body, const std::u16string& atts = u" scale='50' dim='0,0,10,20'") {
    delete owner->RepGrp;
    owner->RepGrp = new GrpR(Def(body, atts).c_str(), &wnd, owner.get());
    return owner->RepGrp;
  }

  std::unique_ptr<PagZ> owner;
};
