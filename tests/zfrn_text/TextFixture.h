// Styled-text tests: pages whose texts sit in a group with the uniform font on or off,
// and readers of a text's runs.
#pragma once

#include <string>
#include <vector>

#include "zfrn_elements/ElmFixture.h"

class TextTest : public ElmTest {
protected:
  // A page whose first child is a group holding the given content; unfont "0" lets the runs
  // keep their own fonts and colours. The page is 400 x 200 and laid out.
  std::unique_ptr<GrpPag> TextPage(const std::u16string& content, const char16_t* unfont = u"0",
                                   int w = 400) {
    std::u16string xml = u"<pag><grp dim='-1,8,10,20'";
    if (unfont) xml += std::u16string(u" unfont='") + unfont + u"'";
    xml += u">" + content + u"</grp></pag>";
    auto pag = GLaidOut(xml, w, 200);
    grp = static_cast<Grupo*>(pag->GetChildAt(0));
    return pag;
  }
  Texto* Txt(size_t i = 0) { return grp ? dynamic_cast<Texto*>(grp->GetChildAt(i)) : nullptr; }

  // The window position of a text's content origin (its group's origin less its scroll and
  // centring): what piece positions are relative to.
  static void Origin(Texto* t, int* x, int* y) {
    BaseP* p = t->ParentP();
    BaseP::GetOrigin(p, x, y);
    *x -= p->NetScrollX();
    *y -= p->NetScrollY();
  }

  // The runs of a text as "text|fnt" entries.
  static std::vector<std::u16string> Runs(Texto* t) {
    std::vector<std::u16string> out;
    for (int i = 0; t && i < t->RunCnt(); ++i) {
      ElemTxt* r = t->Run(i);
      const zchar* f = r->OwnAtt(u"fnt");
      out.push_back(U16(r->GetTxt()) + u"|" + U16(f));
    }
    return out;
  }

  Grupo* grp = nullptr;
};
