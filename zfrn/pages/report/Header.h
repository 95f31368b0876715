// Header: the group a page's "header" element makes.
#pragma once

#include "zfrn/pages/group/Grupo.h"

// A group of cells 10 x 10 through which no exit script runs.
class Header : public Grupo {
public:
  Header(EvntLst* lst, Vnt2* wnd, Base* parent) : Grupo(lst, wnd, parent, 10, 10) {}
  ~Header() override = default;

  int ExecOnExit() override { return 0; }                                      // 108
};
