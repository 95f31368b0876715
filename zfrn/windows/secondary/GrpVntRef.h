// GrpVntRef: the root group of the reference window: bars, the reference tree of the owner's
// page and the status bar.
#pragma once

#include "zfrn/windows/secondary/GrpVntSec.h"

// What makes the reference tree (editable 1 lets the user change labels): the real tree
// unless another maker is installed; with none the window shows an empty group in its place.
using RefTreeMaker = Base* (*)(int editable, EvntLst* lst, Vnt2* wnd, Base* parent);
void SetRefTreeMaker(RefTreeMaker make);

class GrpVntRef : public GrpVntSec {
public:
  GrpVntRef(Vnt2* wnd, int editable, const zchar* clr, const zchar* bclr);
  ~GrpVntRef() override;

  // Bars and tree as the secondary windows route keys.
  int HandleKey(VnEvntK* key, int design, Base** out) override;                // 24
  // The tree's command with the code; its zoom codes are its own.
  int ExecCmd(int code, int arg, const zchar* text) override;                  // 41

  Base* GetTree() const { return Content; }
  int IsEditable() const { return editable_; }

private:
  int editable_ = 0;
};
