// CtlSmall: the slots of the small controls that show a value without a text of their own
// (the chart, the colour picker): the chart's forms of AddFormVal, OnKey and the "elem"
// script property, over the common behaviour of CtlBase.
#pragma once

#include "controls/common/CtlBase.h"

// GetMaxChars, GetToolTip, CanFocus, SelectFnt and the designer operations of these
// controls are CtlBase's common forms.
class CtlSmall : public CtlBase {
public:
  CtlSmall(ObjBs* host, const zchar* typeName, const CtlAttDefault* defaults, size_t count);

  // The key is read and left as it came: these controls take no keys.
  int OnKey(VnEvntK* key, int flag, Base** out) override;                       // 14
  // A child named by "id" holding the control's text value, when both are non-empty.
  void AddFormVal(EXml* form, int a, int b) override;                           // 51

protected:
  ~CtlSmall() = default;
};
