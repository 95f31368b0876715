// Catalogue wizard tests: views written as short XML texts, the wizard run through its
// slots under the platform double's measurer ("OPQLK" measures 45 px, so widths are
// character counts), and the pages' lines.
#pragma once

#include <string>

#include "zfrn/wizards/catalogue/WzrdViewCtx.h"
#include "zfrn_table/TableFixture.h"

// A view of table t with the given column entries and further settings.
inline std::u16string View(const std::u16string& cols, const std::u16string& more = u"", const std::u16string& tbl = u"t") {
  return u"<view><tbl>" + tbl + u"</tbl><dscr>Things</dscr><cols>" + cols + u"</cols>" + more + u"</view>";
}
// A column entry from its fields: "id", "obj" and then name=value pairs.
inline std::u16string Col(const std::u16string& id, const std::u16string& obj, const std::u16string& fields = u"") {
  return u"<c><id>" + id + u"</id><obj>" + obj + u"</obj>" + fields + u"</c>";
}

class ViewTest : public WzrdTest {
protected:
  void SetUp() override {
    WzrdTest::SetUp();
    api.msrTexts[u"OPQLK"] = 45;
  }
  // The page for the view and style text; "(refused)" when the wizard gave 0 and left
  // the result untouched.
  std::u16string Run(const std::u16string& view, const zchar* style = nullptr) {
    XmlPtr def = XmlOf(view);
    XmlPtr result(LinkedXml().NvoElm());
    result->SetVal(u"(untouched)");
    auto* ctx = static_cast<WzrdViewCtx*>(WzrdViewNew(def->GetChildAt(0), style));
    const int r = WzrdView(ctx, result.get());
    WzrdViewDel(ctx);
    if (!r) return result->GetVal() == std::u16string(u"(untouched)") ? u"(refused)" : u"(touched)";
    return result->GetVal();
  }
  // The script element's text of a page as the page parser reads it.
  static std::u16string Script(const std::u16string& page) {
    XmlPtr holder = XmlOf(page);
    EXml* pag = holder->GetChild(u"pag", 0, 0, 0);
    EXml* s = pag ? pag->GetChild(u"script", 0, 0, 0) : nullptr;
    return s ? s->GetVal() : u"(no script)";
  }
};
