// CtlSmall: the shared slots of the chart and the colour picker.
#include "controls/common/CtlSmall.h"

#include "ctl/ObjBs.h"
#include "win/VnEvnt.h"
#include "xml/EXml.h"

CtlSmall::CtlSmall(ObjBs* host, const zchar* typeName, const CtlAttDefault* defaults,
                   size_t count)
    : CtlBase(host, typeName, defaults, count) {
  ElemIsAtt = true;
}

int CtlSmall::OnKey(VnEvntK* key, int, Base**) {
  if (key) {
    int code = 0, kind = 0, shift = 0, ctrl = 0, alt = 0;
    key->GetKeyAll(&code, &kind, &shift, &ctrl, &alt);
  }
  return 0;
}

void CtlSmall::AddFormVal(EXml* form, int, int) {
  if (!form || !Host) return;
  const zchar* id = Host->GetAtt(u"id", 0, 0);
  const zchar* val = GetVal(0, 0, 0);
  if (id && *id && val && *val) form->AddChild(id, val);
}
