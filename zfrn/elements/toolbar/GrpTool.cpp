// The toolbar: the Alt release, loading from a toolbar element, and merging tool definitions.
#include "zfrn/elements/toolbar/GrpTool.h"

#include "shared/ztext.h"
#include "zfrn/elements/toolbar/ToolA.h"
#include "zfrn/elements/toolbar/ToolG.h"
#include "zfrn/windows/base/VnEvnt.h"

namespace {

// The value of an element's own attribute; null when absent or empty.
const zchar* OwnVal(Elm* e, const zchar* name) {
  Att* a = e ? e->FindAtt(name) : nullptr;
  const zchar* v = a ? a->GetStr(kSlotText) : nullptr;
  return v && *v ? v : nullptr;
}

bool Is(const zchar* v, const zchar* what) { return v && TxtCmp(v, what) == 0; }

// Children of a definition list that are elements (not text, comments or instructions).
bool IsDefinition(Elm* d) {
  const zchar* tag = d ? d->GetName() : nullptr;
  return tag && *tag && *tag != u'!' && *tag != u'?';
}

}  // namespace

GrpTool::GrpTool(EvntLst* lst, Vnt2* wnd, Base* parent) : Grupo(lst, wnd, parent, 10, -1) {
  SetStr(kSlotName, u"toolBar");
}

int GrpTool::HandleKey(VnEvntK* key, int design, Base** out) {
  if (!key) return 0;
  int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
  key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  if (code == 18 && kind == kKeySysUp) {
    bool lit = false;
    for (size_t i = 0; i < GetChildCnt(); ++i) {
      if (auto* t = dynamic_cast<Tool*>(GetChildAt(i))) lit |= t->Hover != 0;
    }
    if (lit) {
      for (size_t i = 0; i < GetChildCnt(); ++i) {
        if (auto* t = dynamic_cast<Tool*>(GetChildAt(i))) t->Pressed = t->Hover = 0;
      }
      Invalidate(this);
      return 0;
    }
  }
  // Design mode reaches the tools only while the toolbar holds the design caret.
  return Grupo::HandleKey(key, design, out);
}

void GrpTool::LoadXml(Elm* src, int) {
  DelChildren();
  Elm::Clear();
  if (!src) return;
  Obj::Copy(src);
  CopyAtts(src);
}

Tool* GrpTool::FindTool(const zchar* name) {
  if (!name) return nullptr;
  for (size_t i = 0; i < GetChildCnt(); ++i) {
    auto* t = dynamic_cast<Tool*>(GetChildAt(i));
    if (t && Is(t->Val(u"name"), name)) return t;
  }
  return nullptr;
}

void GrpTool::LoadTools(GrpTool* bar, int clear, Elm* src) {
  if (!bar) return;
  if (clear) bar->DelChildren();
  if (!src) return;
  bool lastLine = false;  // the tool this call made last is a separator
  for (size_t i = 0; i < src->GetChildCnt(); ++i) {
    Elm* d = src->GetChild(i);
    if (!IsDefinition(d)) continue;
    const zchar* name = OwnVal(d, u"name");
    const bool line = Is(name, u"line");
    if (name && !line) {
      if (Tool* t = bar->FindTool(name)) {
        t->LoadXml(d, 0);
        t->ParseScut();
        t->ApplyAtts();
        continue;
      }
    }
    if (line && lastLine) continue;
    Tool* t = Is(name, u"address") ? static_cast<Tool*>(new ToolA(bar->Evnts, bar->Wnd, bar))
                                   : static_cast<Tool*>(new ToolG(bar->Evnts, bar->Wnd, bar));
    bar->InsChild(bar->GetChildCnt(), t);
    t->LoadXml(d, 0);
    t->ParseScut();
    t->ApplyAtts();
    lastLine = line;
  }
}
