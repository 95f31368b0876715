// The report's data statements.
#include "zfrn/wizards/report/WzrdRepStmt.h"

#include <string>

#include "xml/EXml.h"
#include "zfrn/wizards/report/WzrdRepCtx.h"

void WzrdRepStmtTree(WzrdRepCtx& ctx, EXml* level, EXml* out, EXml* padres) {
  for (size_t i = 0; level && out && i < level->GetChildCount(nullptr); ++i) {
    EXml* src = level->GetChildAt(i);
    const std::u16string key = src->GetName();
    EXml* e = out->GetChildByCode(u'r', static_cast<int>(i), 0, 1, 0);
    e->SetAttVal(u"stmt", src->GetAttVal(u"stmt"));
    e->SetAttVal(u"data", key.c_str());
    e->SetAttVal(u"source", src->GetAttVal(u"source"));
    EXml* hijos = e->GetChild(u"hijos", 0, 1, 0);
    EXml* own = e->GetChild(u"padres", 0, 1, 0);
    if (padres) own->CopyChildren(padres);
    own->AddChildByCode(u'r', static_cast<int>(own->GetChildCount(nullptr)), key.c_str());
    if (EXml* sub = src->GetChild(u"hijos", 0, 0, 0)) WzrdRepStmtTree(ctx, sub, hijos, own);
  }
}
